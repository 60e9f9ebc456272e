/*
 * zlvYearMonthToC.cpp: server INTERVAL YEAR TO MONTH values (indicators
 * YEAR, MONTH and YEAR TO MONTH) to C.
 *
 * The indicator and the leading precision come from the server: both are
 * checked before they shape a text or choose a field.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <dtl.h>

namespace
{

/* The longest text: sign, six year digits, "-", two month digits. */
#define ZLV_YEAR_MONTH_TEXT_MAX  ( 1 + DTL_INTERVAL_MAX_LEADING_PRECISION + 3 )

/* The value split into magnitudes, with the column's leading precision. */
typedef struct zlvYearMonthFields
{
    stlInt32 mYear;
    stlInt32 mMonth;
    stlBool  mIsNegative;
    stlInt64 mLeadingPrecision;   /* 1..6, the not-applicable marker taken as 6 */
} zlvYearMonthFields;

/*
 * A value of the member's own indicator, of the image's size, and a
 * leading precision an interval column can have.  A YEAR value holds whole
 * years only.
 */
stlStatus zlvSplitYearMonth( zlcValueBlockNode    * aValueBlock,
                             dtlIntervalIndicator   aIndicator,
                             dtlDataValue         * aDataValue,
                             zlvYearMonthFields   * aFields,
                             stlErrorStack        * aErrorStack )
{
    dtlIntervalYearToMonthType sInterval;
    stlInt64                   sPrecision = DTL_NOT_APPLICABLE;

    STL_TRY_THROW( ( aDataValue->mType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) &&
                   ( aDataValue->mLength == DTL_INTERVAL_YEAR_TO_MONTH_SIZE ) &&
                   ( aDataValue->mValue != NULL ), RAMP_ERR_LENGTH );

    stlMemmove( &sInterval, aDataValue->mValue, DTL_INTERVAL_YEAR_TO_MONTH_SIZE );
    STL_TRY_THROW( sInterval.mIndicator == aIndicator, RAMP_ERR_NOT_CONVERTIBLE );

    if( ( aValueBlock != NULL ) && ( aValueBlock->mBlock != NULL ) )
    {
        sPrecision = aValueBlock->mBlock->mPrecision;
    }
    if( sPrecision == DTL_NOT_APPLICABLE )
    {
        sPrecision = DTL_INTERVAL_MAX_LEADING_PRECISION;
    }
    STL_TRY_THROW( ( sPrecision >= 1 ) && ( sPrecision <= DTL_INTERVAL_MAX_LEADING_PRECISION ),
                   RAMP_ERR_PRECISION );

    dtlGetTimeInfoFromYearMonthInterval( &sInterval, &aFields->mYear, &aFields->mMonth, &aFields->mIsNegative );
    aFields->mLeadingPrecision = sPrecision;

    STL_TRY_THROW( ( aIndicator != DTL_INTERVAL_INDICATOR_YEAR ) || ( aFields->mMonth == 0 ),
                   RAMP_ERR_INVALID );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NOT_CONVERTIBLE )
    {
        zlvPushConvertError( ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION, ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE,
                             aErrorStack );
    }

    STL_CATCH( RAMP_ERR_PRECISION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LEADING_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[DTL_TYPE_INTERVAL_YEAR_TO_MONTH], sPrecision, (stlInt64)1,
                      (stlInt64)DTL_INTERVAL_MAX_LEADING_PRECISION );
    }

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERVAL_FIELD_TRUNCATED, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Text: "+" or "-", the years over P digits, "-", two month digits, whole
 * or not at all.  Wide text is the same characters, one code unit each.
 */
stlStatus zlvYearMonthToText( zlsStmt              * aStmt,
                              zlcValueBlockNode    * aValueBlock,
                              dtlIntervalIndicator   aIndicator,
                              SQLSMALLINT            aCType,
                              dtlDataValue         * aDataValue,
                              stlInt64             * aOffset,
                              void                 * aTargetValuePtr,
                              SQLLEN               * aIndicatorPtr,
                              zldDescRec           * aArdRec,
                              SQLRETURN            * aReturn,
                              stlErrorStack        * aErrorStack )
{
    zlvYearMonthFields   sFields;
    stlChar              sText[ZLV_YEAR_MONTH_TEXT_MAX + 1];
    void               * sTarget = NULL;
    stlChar            * sBuffer;
    stlInt64             sBufferLength = 0;
    stlInt64             sWidth;
    stlInt64             sLength = 0;
    stlInt64             i;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvSplitYearMonth( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, ( aCType == SQL_C_LONGVARCHAR ) ? STL_TRUE : STL_FALSE,
                        &sTarget, &sBufferLength );
    sBuffer = (stlChar *)sTarget;
    sWidth  = sFields.mLeadingPrecision + 4;

    if( aCType == SQL_C_WCHAR )
    {
        STL_TRY_THROW( sBufferLength >= 2 * sWidth + 2, RAMP_ERR_WHOLE_TRUNCATED );
    }
    else
    {
        STL_TRY_THROW( sBufferLength > sWidth, RAMP_ERR_WHOLE_TRUNCATED );
    }

    STL_TRY( dtlToStringDataValue( aDataValue, sFields.mLeadingPrecision, DTL_NOT_APPLICABLE,
                                   ZLV_YEAR_MONTH_TEXT_MAX, sText, &sLength, &aStmt->mDbc->mClientFuncVector,
                                   aStmt, aErrorStack ) == STL_SUCCESS );

    if( aCType == SQL_C_WCHAR )
    {
        /* ASCII text: each character its own code unit, written bytewise (the buffer need not be aligned) */
        for( i = 0; i <= sLength; i++ )
        {
            SQLWCHAR sUnit = ( i < sLength ) ? (SQLWCHAR)(stlUInt8)sText[i] : 0;
            stlMemmove( sBuffer + i * 2, &sUnit, 2 );
        }
        sLength *= 2;
    }
    else
    {
        stlMemmove( sBuffer, sText, sLength );
        sBuffer[sLength] = '\0';
    }

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr, (SQLLEN)sLength, STL_FALSE, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE_TRUNCATED )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_WHOLE_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The 8-byte image as the driver holds it. */
stlStatus zlvYearMonthToBinary( zlcValueBlockNode    * aValueBlock,
                                dtlIntervalIndicator   aIndicator,
                                SQLSMALLINT            aCType,
                                dtlDataValue         * aDataValue,
                                stlInt64             * aOffset,
                                void                 * aTargetValuePtr,
                                SQLLEN               * aIndicatorPtr,
                                zldDescRec           * aArdRec,
                                SQLRETURN            * aReturn,
                                stlErrorStack        * aErrorStack )
{
    zlvYearMonthFields   sFields;
    void               * sBuffer = NULL;
    stlInt64             sBufferLength = 0;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvSplitYearMonth( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, ( aCType == SQL_C_LONGVARBINARY ) ? STL_TRUE : STL_FALSE,
                        &sBuffer, &sBufferLength );
    STL_TRY_THROW( sBufferLength >= DTL_INTERVAL_YEAR_TO_MONTH_SIZE, RAMP_ERR_WHOLE_TRUNCATED );

    stlMemmove( sBuffer, aDataValue->mValue, DTL_INTERVAL_YEAR_TO_MONTH_SIZE );

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr, DTL_INTERVAL_YEAR_TO_MONTH_SIZE, STL_FALSE, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE_TRUNCATED )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_WHOLE_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The count in the family's unit (years of a YEAR value, months of a
 * MONTH value) into an integer or SQL_C_NUMERIC.  A negative interval has
 * no value in an unsigned type: 22003, not its magnitude.
 */
stlStatus zlvYearMonthToNumber( zlsStmt              * aStmt,
                                zlcValueBlockNode    * aValueBlock,
                                dtlIntervalIndicator   aIndicator,
                                SQLSMALLINT            aCType,
                                dtlDataValue         * aDataValue,
                                stlInt64             * aOffset,
                                void                 * aTargetValuePtr,
                                SQLLEN               * aIndicatorPtr,
                                zldDescRec           * aArdRec,
                                SQLRETURN            * aReturn,
                                stlErrorStack        * aErrorStack )
{
    zlvYearMonthFields sFields;
    stlInt64           sCount;
    stlInt64           sValue;
    stlInt64           sMin = 0;
    stlInt64           sMax = 0;
    SQLLEN             sLength = 0;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    if( aCType == SQL_C_NUMERIC )
    {
        STL_TRY_THROW( ( aArdRec->mScale >= -128 ) && ( aArdRec->mScale <= 127 ), RAMP_ERR_SCALE );
    }

    STL_TRY( zlvSplitYearMonth( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    sCount = ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR ) ? (stlInt64)sFields.mYear :
        (stlInt64)sFields.mYear * 12 + sFields.mMonth;
    sValue = ( sFields.mIsNegative == STL_TRUE ) ? -sCount : sCount;

    if( aCType == SQL_C_NUMERIC )
    {
        STL_TRY( zlvMakeCNumericFromInteger( aStmt, (SQL_NUMERIC_STRUCT *)aTargetValuePtr, (stlUInt64)sCount,
                                             aArdRec->mScale, 6, sFields.mIsNegative,
                                             aErrorStack ) == STL_SUCCESS );
        zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr, ZLV_LENGTH_NUMERIC, STL_FALSE, aReturn );
        STL_THROW( RAMP_NO_DATA );
    }

    switch( aCType )
    {
        case SQL_C_UTINYINT:  sMin = 0;            sMax = STL_UINT8_MAX;  sLength = 1; break;
        case SQL_C_STINYINT:
        case SQL_C_TINYINT:   sMin = STL_INT8_MIN;  sMax = STL_INT8_MAX;   sLength = 1; break;
        case SQL_C_USHORT:    sMin = 0;            sMax = STL_UINT16_MAX; sLength = 2; break;
        case SQL_C_SSHORT:
        case SQL_C_SHORT:     sMin = STL_INT16_MIN; sMax = STL_INT16_MAX;  sLength = 2; break;
        case SQL_C_ULONG:     sMin = 0;            sMax = STL_UINT32_MAX; sLength = 4; break;
        case SQL_C_SLONG:
        case SQL_C_LONG:      sMin = STL_INT32_MIN; sMax = STL_INT32_MAX;  sLength = 4; break;
        case SQL_C_UBIGINT:   sMin = 0;            sMax = STL_INT64_MAX;  sLength = 8; break;
        default:              sMin = STL_INT64_MIN; sMax = STL_INT64_MAX;  sLength = 8; break;
    }
    STL_TRY_THROW( ( sValue >= sMin ) && ( sValue <= sMax ), RAMP_ERR_WHOLE_TRUNCATED );

    switch( sLength )
    {
        case 1:
            *(stlInt8 *)aTargetValuePtr = (stlInt8)sValue;
            break;
        case 2:
            *(stlInt16 *)aTargetValuePtr = (stlInt16)sValue;
            break;
        case 4:
            *(stlInt32 *)aTargetValuePtr = (stlInt32)sValue;
            break;
        default:
            *(stlInt64 *)aTargetValuePtr = sValue;
            break;
    }

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr, sLength, STL_FALSE, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SCALE )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_SCALE_OUT_OF_RANGE, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_WHOLE_TRUNCATED )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_WHOLE_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Into SQL_INTERVAL_STRUCT: cleared first, the leading field checked
 * against the application's leading precision, months dropped into a YEAR
 * structure reported with 01S07.
 */
stlStatus zlvYearMonthToInterval( zlcValueBlockNode    * aValueBlock,
                                  dtlIntervalIndicator   aIndicator,
                                  dtlIntervalIndicator   aTargetIndicator,
                                  dtlDataValue         * aDataValue,
                                  stlInt64             * aOffset,
                                  void                 * aTargetValuePtr,
                                  SQLLEN               * aIndicatorPtr,
                                  zldDescRec           * aArdRec,
                                  SQLRETURN            * aReturn,
                                  stlErrorStack        * aErrorStack )
{
    SQL_INTERVAL_STRUCT * sInterval = (SQL_INTERVAL_STRUCT *)aTargetValuePtr;
    zlvYearMonthFields    sFields;
    stlBool               sTruncated = STL_FALSE;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    stlMemset( sInterval, 0x00, STL_SIZEOF( SQL_INTERVAL_STRUCT ) );

    STL_TRY( zlvSplitYearMonth( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtlAdjustIntervalYearToMonth( aTargetIndicator, aArdRec->mDatetimeIntervalPrecision, sFields.mYear,
                                           sFields.mMonth, &sTruncated, aErrorStack ) == STL_SUCCESS );

    sInterval->interval_type = (SQLINTERVAL)aTargetIndicator;
    sInterval->interval_sign = ( sFields.mIsNegative == STL_TRUE ) ? SQL_TRUE : SQL_FALSE;
    switch( aTargetIndicator )
    {
        case DTL_INTERVAL_INDICATOR_YEAR:
            sInterval->intval.year_month.year  = (SQLUINTEGER)sFields.mYear;
            break;
        case DTL_INTERVAL_INDICATOR_MONTH:
            sInterval->intval.year_month.month = (SQLUINTEGER)sFields.mYear * 12 + (SQLUINTEGER)sFields.mMonth;
            break;
        default:
            sInterval->intval.year_month.year  = (SQLUINTEGER)sFields.mYear;
            sInterval->intval.year_month.month = (SQLUINTEGER)sFields.mMonth;
            break;
    }

    if( sTruncated == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_FRACTIONAL_TRUNCATION, ZLV_DETAIL_FRACTION_TRUNCATED, aErrorStack );
    }

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr, ZLV_LENGTH_INTERVAL, sTruncated, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

} // namespace

/*
 * The members: one worker per kind of target, told the value's indicator
 * (the member's source word) and the C type.
 */
#define ZLV_YEAR_MONTH_MEMBER( aName, aWorkerCall )                        \
    ZLV_DECLARE_SQL_TO_C( aName )                                           \
    {                                                                       \
        (void)aStmt;                                                        \
        (void)aIpdRec;                                                      \
        return aWorkerCall;                                                 \
    }

#define ZLV_YEAR_MONTH_TEXT( aName, aSource, aCType )                                             \
    ZLV_YEAR_MONTH_MEMBER( aName, zlvYearMonthToText( aStmt, aValueBlock, aSource, aCType, aDataValue,   \
                                                      aOffset, aTargetValuePtr, aIndicator, aArdRec,    \
                                                      aReturn, aErrorStack ) )
#define ZLV_YEAR_MONTH_BINARY( aName, aSource, aCType )                                           \
    ZLV_YEAR_MONTH_MEMBER( aName, zlvYearMonthToBinary( aValueBlock, aSource, aCType, aDataValue,        \
                                                        aOffset, aTargetValuePtr, aIndicator, aArdRec,  \
                                                        aReturn, aErrorStack ) )
#define ZLV_YEAR_MONTH_NUMBER( aName, aSource, aCType )                                           \
    ZLV_YEAR_MONTH_MEMBER( aName, zlvYearMonthToNumber( aStmt, aValueBlock, aSource, aCType, aDataValue, \
                                                        aOffset, aTargetValuePtr, aIndicator, aArdRec,  \
                                                        aReturn, aErrorStack ) )
#define ZLV_YEAR_MONTH_INTERVAL( aName, aSource, aTarget )                                        \
    ZLV_YEAR_MONTH_MEMBER( aName, zlvYearMonthToInterval( aValueBlock, aSource, aTarget, aDataValue,     \
                                                          aOffset, aTargetValuePtr, aIndicator, aArdRec, \
                                                          aReturn, aErrorStack ) )

/* The eight members of every source word: text, binary and the three interval structures. */
#define ZLV_YEAR_MONTH_COMMON_MEMBERS( aWord, aSource )                                                      \
    ZLV_YEAR_MONTH_TEXT( zlvSql##aWord##ToCChar, aSource, SQL_C_CHAR )                                       \
    ZLV_YEAR_MONTH_TEXT( zlvSql##aWord##ToCWchar, aSource, SQL_C_WCHAR )                                     \
    ZLV_YEAR_MONTH_TEXT( zlvSql##aWord##ToCLongVarChar, aSource, SQL_C_LONGVARCHAR )                         \
    ZLV_YEAR_MONTH_BINARY( zlvSql##aWord##ToCBinary, aSource, SQL_C_BINARY )                                 \
    ZLV_YEAR_MONTH_BINARY( zlvSql##aWord##ToCLongVarBinary, aSource, SQL_C_LONGVARBINARY )                   \
    ZLV_YEAR_MONTH_INTERVAL( zlvSql##aWord##ToCIntervalYear, aSource, DTL_INTERVAL_INDICATOR_YEAR )          \
    ZLV_YEAR_MONTH_INTERVAL( zlvSql##aWord##ToCIntervalMonth, aSource, DTL_INTERVAL_INDICATOR_MONTH )        \
    ZLV_YEAR_MONTH_INTERVAL( zlvSql##aWord##ToCIntervalYearToMonth, aSource,                                 \
                             DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH )

/* The nine number members of the single-field words. */
#define ZLV_YEAR_MONTH_NUMBER_MEMBERS( aWord, aSource )                                  \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCNumeric, aSource, SQL_C_NUMERIC )           \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCUTinyInt, aSource, SQL_C_UTINYINT )         \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCSTinyInt, aSource, SQL_C_STINYINT )         \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCUShort, aSource, SQL_C_USHORT )             \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCSShort, aSource, SQL_C_SSHORT )             \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCULong, aSource, SQL_C_ULONG )               \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCSLong, aSource, SQL_C_SLONG )               \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCUBigInt, aSource, SQL_C_UBIGINT )           \
    ZLV_YEAR_MONTH_NUMBER( zlvSql##aWord##ToCSBigInt, aSource, SQL_C_SBIGINT )

ZLV_YEAR_MONTH_COMMON_MEMBERS( IntervalYear, DTL_INTERVAL_INDICATOR_YEAR )
ZLV_YEAR_MONTH_NUMBER_MEMBERS( IntervalYear, DTL_INTERVAL_INDICATOR_YEAR )

ZLV_YEAR_MONTH_COMMON_MEMBERS( IntervalMonth, DTL_INTERVAL_INDICATOR_MONTH )
ZLV_YEAR_MONTH_NUMBER_MEMBERS( IntervalMonth, DTL_INTERVAL_INDICATOR_MONTH )

ZLV_YEAR_MONTH_COMMON_MEMBERS( IntervalYearToMonth, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH )
