/*
 * zlvDayTimeToC.cpp: server INTERVAL DAY TO SECOND values (indicators DAY
 * to MINUTE TO SECOND) to C text, binary, integers, SQL_C_NUMERIC and the
 * ten day-time SQL_INTERVAL_STRUCT types.
 *
 * The image, its indicator and the column's precisions come from the
 * server: all of them are checked before they size a text, choose a field
 * or fill a structure.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <dtl.h>

namespace
{

/* The longest text: sign, six day digits, " hh:mm:ss", ".", six fraction digits. */
#define ZLV_DAY_TIME_TEXT_MAX  ( 1 + DTL_INTERVAL_MAX_LEADING_PRECISION + 9 + 1 + DTL_FRACTIONAL_SECOND_MAX_PRECISION )

/* The value split into magnitudes, with the column's precisions. */
typedef struct zlvDayTimeFields
{
    stlInt32 mDay;
    stlInt32 mHour;
    stlInt32 mMinute;
    stlInt32 mSecond;
    stlInt32 mFraction;              /* microseconds */
    stlBool  mIsNegative;
    stlInt64 mLeadingPrecision;      /* 1..6, the not-applicable marker taken as 6 */
    stlInt64 mFractionalPrecision;   /* 0..6 for the indicators with seconds, else 0 */
} zlvDayTimeFields;

stlBool zlvHasSeconds( dtlIntervalIndicator aIndicator )
{
    return ( ( aIndicator == DTL_INTERVAL_INDICATOR_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_DAY_TO_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND ) ) ? STL_TRUE : STL_FALSE;
}

/* The microseconds every value of an indicator is a whole multiple of. */
stlInt64 zlvLastFieldUnit( dtlIntervalIndicator aIndicator )
{
    switch( aIndicator )
    {
        case DTL_INTERVAL_INDICATOR_DAY:
            return DTL_USECS_PER_DAY;
        case DTL_INTERVAL_INDICATOR_HOUR:
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
            return DTL_USECS_PER_HOUR;
        case DTL_INTERVAL_INDICATOR_MINUTE:
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
            return DTL_USECS_PER_MINUTE;
        default:
            return 1;
    }
}

/*
 * A value of the member's own indicator, of the image's size, with a time
 * part under one day of the same sign as the day count, nothing below the
 * indicator's last field, and precisions an interval column can have.
 */
stlStatus zlvSplitDayTime( zlcValueBlockNode    * aValueBlock,
                           dtlIntervalIndicator   aIndicator,
                           dtlDataValue         * aDataValue,
                           zlvDayTimeFields     * aFields,
                           stlErrorStack        * aErrorStack )
{
    dtlIntervalDayToSecondType sInterval;
    stlInt64                   sPrecision = DTL_NOT_APPLICABLE;
    stlInt64                   sScale = DTL_NOT_APPLICABLE;

    STL_TRY_THROW( ( aDataValue->mType == DTL_TYPE_INTERVAL_DAY_TO_SECOND ) &&
                   ( aDataValue->mLength == DTL_INTERVAL_DAY_TO_SECOND_SIZE ) &&
                   ( aDataValue->mValue != NULL ), RAMP_ERR_LENGTH );

    stlMemmove( &sInterval, aDataValue->mValue, DTL_INTERVAL_DAY_TO_SECOND_SIZE );
    STL_TRY_THROW( sInterval.mIndicator == aIndicator, RAMP_ERR_NOT_CONVERTIBLE );

    STL_TRY_THROW( ( sInterval.mTime > -DTL_USECS_PER_DAY ) && ( sInterval.mTime < DTL_USECS_PER_DAY ) &&
                   ( sInterval.mDay != STL_INT32_MIN ) &&
                   ( ( sInterval.mDay >= 0 ) || ( sInterval.mTime <= 0 ) ) &&
                   ( ( sInterval.mDay <= 0 ) || ( sInterval.mTime >= 0 ) ) &&
                   ( sInterval.mTime % zlvLastFieldUnit( aIndicator ) == 0 ), RAMP_ERR_INVALID );

    if( ( aValueBlock != NULL ) && ( aValueBlock->mBlock != NULL ) )
    {
        sPrecision = aValueBlock->mBlock->mPrecision;
        sScale     = aValueBlock->mBlock->mScale;
    }
    if( sPrecision == DTL_NOT_APPLICABLE )
    {
        sPrecision = DTL_INTERVAL_MAX_LEADING_PRECISION;
    }
    if( sScale == DTL_NOT_APPLICABLE )
    {
        sScale = DTL_FRACTIONAL_SECOND_MAX_PRECISION;
    }
    STL_TRY_THROW( ( sPrecision >= 1 ) && ( sPrecision <= DTL_INTERVAL_MAX_LEADING_PRECISION ),
                   RAMP_ERR_PRECISION );
    if( zlvHasSeconds( aIndicator ) == STL_TRUE )
    {
        STL_TRY_THROW( ( sScale >= 0 ) && ( sScale <= DTL_FRACTIONAL_SECOND_MAX_PRECISION ), RAMP_ERR_SCALE );
    }
    else
    {
        sScale = 0;
    }

    dtlGetTimeInfoFromDaySecondInterval( &sInterval, &aFields->mDay, &aFields->mHour, &aFields->mMinute,
                                         &aFields->mSecond, &aFields->mFraction, &aFields->mIsNegative );
    aFields->mLeadingPrecision    = sPrecision;
    aFields->mFractionalPrecision = sScale;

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

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_INVALID, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_PRECISION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LEADING_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[DTL_TYPE_INTERVAL_DAY_TO_SECOND], sPrecision, (stlInt64)1,
                      (stlInt64)DTL_INTERVAL_MAX_LEADING_PRECISION );
    }

    STL_CATCH( RAMP_ERR_SCALE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_FRACTIONAL_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[DTL_TYPE_INTERVAL_DAY_TO_SECOND], sScale, (stlInt64)0,
                      (stlInt64)DTL_FRACTIONAL_SECOND_MAX_PRECISION );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Text: sign, the days over p digits, " hh:mm:ss" and, with seconds and f
 * above 0, "." and f fraction digits.  The whole part always fits or the
 * member fails; only fraction digits are ever cut, with 01004.
 */
stlStatus zlvDayTimeToText( zlsStmt              * aStmt,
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
    zlvDayTimeFields   sFields;
    stlChar            sText[ZLV_DAY_TIME_TEXT_MAX + 1];
    void             * sTarget = NULL;
    stlChar          * sBuffer;
    stlInt64           sBufferLength = 0;
    stlInt64           sWidth;
    stlInt64           sLength = 0;
    stlInt64           sCopied;
    stlBool            sCut = STL_FALSE;
    stlInt64           i;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvSplitDayTime( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, ( aCType == SQL_C_LONGVARCHAR ) ? STL_TRUE : STL_FALSE,
                        &sTarget, &sBufferLength );
    sBuffer = (stlChar *)sTarget;
    sWidth  = sFields.mLeadingPrecision + 10;

    if( aCType == SQL_C_WCHAR )
    {
        STL_TRY_THROW( sBufferLength >= 2 * ( sWidth + 1 ), RAMP_ERR_WHOLE_TRUNCATED );
    }
    else
    {
        STL_TRY_THROW( sBufferLength > sWidth, RAMP_ERR_WHOLE_TRUNCATED );
    }

    STL_TRY( dtlToStringDataValue( aDataValue, sFields.mLeadingPrecision, sFields.mFractionalPrecision,
                                   ZLV_DAY_TIME_TEXT_MAX, sText, &sLength, &aStmt->mDbc->mClientFuncVector,
                                   aStmt, aErrorStack ) == STL_SUCCESS );

    if( aCType == SQL_C_WCHAR )
    {
        sCopied = STL_MIN( sLength, ( sBufferLength - 2 ) / 2 );
        /* ASCII text: each character its own code unit, written bytewise (the buffer need not be aligned) */
        for( i = 0; i <= sCopied; i++ )
        {
            SQLWCHAR sUnit = ( i < sCopied ) ? (SQLWCHAR)(stlUInt8)sText[i] : 0;
            stlMemmove( sBuffer + i * 2, &sUnit, 2 );
        }
    }
    else
    {
        sCopied = STL_MIN( sLength, sBufferLength - 1 );
        stlMemmove( sBuffer, sText, sCopied );
        sBuffer[sCopied] = '\0';
    }
    sCut = ( sCopied < sLength ) ? STL_TRUE : STL_FALSE;

    if( sCut == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING, ZLV_DETAIL_TEXT_TRUNCATED,
                               aErrorStack );
    }

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr,
                       (SQLLEN)( ( aCType == SQL_C_WCHAR ) ? sLength * 2 : sLength ), sCut, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE_TRUNCATED )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_WHOLE_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The 16-byte image as the client holds it. */
stlStatus zlvDayTimeToBinary( zlcValueBlockNode    * aValueBlock,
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
    zlvDayTimeFields   sFields;
    void             * sBuffer = NULL;
    stlInt64           sBufferLength = 0;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvSplitDayTime( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, ( aCType == SQL_C_LONGVARBINARY ) ? STL_TRUE : STL_FALSE,
                        &sBuffer, &sBufferLength );
    STL_TRY_THROW( sBufferLength >= DTL_INTERVAL_DAY_TO_SECOND_SIZE, RAMP_ERR_WHOLE_TRUNCATED );

    stlMemmove( sBuffer, aDataValue->mValue, DTL_INTERVAL_DAY_TO_SECOND_SIZE );

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr, DTL_INTERVAL_DAY_TO_SECOND_SIZE, STL_FALSE, aReturn );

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
 * The count in the family's unit (days, hours, minutes or whole seconds,
 * the higher fields folded in) into an integer or SQL_C_NUMERIC.  The
 * fraction of a SECOND value is cut first (01S07) and the range checked
 * after: -0.5 seconds is 0 in any type, while a negative interval of a
 * whole unit or more has no value in an unsigned type (22003).
 */
stlStatus zlvDayTimeToNumber( zlsStmt              * aStmt,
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
    zlvDayTimeFields sFields;
    stlInt64         sCount;
    stlInt64         sValue;
    stlInt64         sMin = 0;
    stlInt64         sMax = 0;
    SQLLEN           sLength = 0;
    stlBool          sTruncated = STL_FALSE;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    if( aCType == SQL_C_NUMERIC )
    {
        STL_TRY_THROW( ( aArdRec->mScale >= -128 ) && ( aArdRec->mScale <= 127 ), RAMP_ERR_SCALE );
    }

    STL_TRY( zlvSplitDayTime( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    /* at most 2^31 days: every count fits 64 bits */
    sCount = sFields.mDay;
    if( aIndicator != DTL_INTERVAL_INDICATOR_DAY )
    {
        sCount = sCount * 24 + sFields.mHour;
    }
    if( ( aIndicator == DTL_INTERVAL_INDICATOR_MINUTE ) || ( aIndicator == DTL_INTERVAL_INDICATOR_SECOND ) )
    {
        sCount = sCount * 60 + sFields.mMinute;
    }
    if( aIndicator == DTL_INTERVAL_INDICATOR_SECOND )
    {
        sCount = sCount * 60 + sFields.mSecond;
    }

    if( aCType == SQL_C_NUMERIC )
    {
        if( aIndicator == DTL_INTERVAL_INDICATOR_SECOND )
        {
            /* the builder reports dropped fraction digits itself */
            STL_TRY( zlvMakeCNumericFromSecond( aStmt, (SQL_NUMERIC_STRUCT *)aTargetValuePtr, (stlUInt64)sCount,
                                                (stlUInt32)sFields.mFraction, aArdRec->mScale,
                                                sFields.mIsNegative, &sTruncated, aErrorStack ) == STL_SUCCESS );
        }
        else
        {
            STL_TRY( zlvMakeCNumericFromInteger( aStmt, (SQL_NUMERIC_STRUCT *)aTargetValuePtr, (stlUInt64)sCount,
                                                 aArdRec->mScale, 6, sFields.mIsNegative,
                                                 aErrorStack ) == STL_SUCCESS );
        }
        zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr, ZLV_LENGTH_NUMERIC, sTruncated, aReturn );
        STL_THROW( RAMP_NO_DATA );
    }

    sValue = ( sFields.mIsNegative == STL_TRUE ) ? -sCount : sCount;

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

    sTruncated = ( sFields.mFraction != 0 ) ? STL_TRUE : STL_FALSE;
    if( sTruncated == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_FRACTIONAL_TRUNCATION, ZLV_DETAIL_FRACTION_TRUNCATED, aErrorStack );
    }

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicatorPtr, sLength, sTruncated, aReturn );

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
 * Into SQL_INTERVAL_STRUCT: cleared first; fields above the target's
 * leading field folded into it, fields below its last field dropped with
 * 01S07, fraction digits beyond the ARD precision cut (never rounded)
 * before the leading field is checked against the ARD leading precision.
 */
stlStatus zlvDayTimeToInterval( zlcValueBlockNode    * aValueBlock,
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
    zlvDayTimeFields      sFields;
    stlInt32              sFraction = 0;
    stlBool               sTruncated = STL_FALSE;
    stlInt64              sDay;
    stlInt64              sHours;
    stlInt64              sMinutes;
    stlInt64              sSeconds;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    stlMemset( sInterval, 0x00, STL_SIZEOF( SQL_INTERVAL_STRUCT ) );

    STL_TRY( zlvSplitDayTime( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    sFraction = sFields.mFraction;
    STL_TRY( dtlAdjustIntervalDayToSecond( aTargetIndicator, aArdRec->mDatetimeIntervalPrecision,
                                           aArdRec->mPrecision, sFields.mDay, sFields.mHour, sFields.mMinute,
                                           sFields.mSecond, &sFraction, &sTruncated,
                                           aErrorStack ) == STL_SUCCESS );

    /* the leading-field check keeps every folded field below 1000000 */
    sDay     = sFields.mDay;
    sHours   = sDay * 24 + sFields.mHour;
    sMinutes = sHours * 60 + sFields.mMinute;
    sSeconds = sMinutes * 60 + sFields.mSecond;

    sInterval->interval_type = (SQLINTERVAL)aTargetIndicator;
    sInterval->interval_sign = ( sFields.mIsNegative == STL_TRUE ) ? SQL_TRUE : SQL_FALSE;

    switch( aTargetIndicator )
    {
        case DTL_INTERVAL_INDICATOR_DAY:
            sInterval->intval.day_second.day = (SQLUINTEGER)sDay;
            break;
        case DTL_INTERVAL_INDICATOR_HOUR:
            sInterval->intval.day_second.hour = (SQLUINTEGER)sHours;
            break;
        case DTL_INTERVAL_INDICATOR_MINUTE:
            sInterval->intval.day_second.minute = (SQLUINTEGER)sMinutes;
            break;
        case DTL_INTERVAL_INDICATOR_SECOND:
            sInterval->intval.day_second.second = (SQLUINTEGER)sSeconds;
            break;
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
            sInterval->intval.day_second.day  = (SQLUINTEGER)sDay;
            sInterval->intval.day_second.hour = (SQLUINTEGER)sFields.mHour;
            break;
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_DAY_TO_SECOND:
            sInterval->intval.day_second.day    = (SQLUINTEGER)sDay;
            sInterval->intval.day_second.hour   = (SQLUINTEGER)sFields.mHour;
            sInterval->intval.day_second.minute = (SQLUINTEGER)sFields.mMinute;
            break;
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND:
            sInterval->intval.day_second.hour   = (SQLUINTEGER)sHours;
            sInterval->intval.day_second.minute = (SQLUINTEGER)sFields.mMinute;
            break;
        default:
            /* MINUTE TO SECOND */
            sInterval->intval.day_second.minute = (SQLUINTEGER)sMinutes;
            break;
    }

    if( ( aTargetIndicator != DTL_INTERVAL_INDICATOR_SECOND ) && ( zlvHasSeconds( aTargetIndicator ) == STL_TRUE ) )
    {
        sInterval->intval.day_second.second = (SQLUINTEGER)sFields.mSecond;
    }
    if( zlvHasSeconds( aTargetIndicator ) == STL_TRUE )
    {
        sInterval->intval.day_second.fraction = (SQLUINTEGER)sFraction * 1000;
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
 * (the member's source word) and the C type or the target's indicator.
 */
#define ZLV_DAY_TIME_MEMBER( aName, aWorkerCall )                          \
    ZLV_DECLARE_SQL_TO_C( aName )                                           \
    {                                                                       \
        (void)aStmt;                                                        \
        (void)aIpdRec;                                                      \
        return aWorkerCall;                                                 \
    }

#define ZLV_DAY_TIME_TEXT( aName, aSource, aCType )                                               \
    ZLV_DAY_TIME_MEMBER( aName, zlvDayTimeToText( aStmt, aValueBlock, aSource, aCType, aDataValue,       \
                                                  aOffset, aTargetValuePtr, aIndicator, aArdRec,        \
                                                  aReturn, aErrorStack ) )
#define ZLV_DAY_TIME_BINARY( aName, aSource, aCType )                                             \
    ZLV_DAY_TIME_MEMBER( aName, zlvDayTimeToBinary( aValueBlock, aSource, aCType, aDataValue,            \
                                                    aOffset, aTargetValuePtr, aIndicator, aArdRec,      \
                                                    aReturn, aErrorStack ) )
#define ZLV_DAY_TIME_NUMBER( aName, aSource, aCType )                                             \
    ZLV_DAY_TIME_MEMBER( aName, zlvDayTimeToNumber( aStmt, aValueBlock, aSource, aCType, aDataValue,     \
                                                    aOffset, aTargetValuePtr, aIndicator, aArdRec,      \
                                                    aReturn, aErrorStack ) )
#define ZLV_DAY_TIME_INTERVAL( aName, aSource, aTarget )                                          \
    ZLV_DAY_TIME_MEMBER( aName, zlvDayTimeToInterval( aValueBlock, aSource, aTarget, aDataValue,         \
                                                      aOffset, aTargetValuePtr, aIndicator, aArdRec,    \
                                                      aReturn, aErrorStack ) )

/* The fifteen members of every source word: text, binary and the ten interval structures. */
#define ZLV_DAY_TIME_COMMON_MEMBERS( aWord, aSource )                                                          \
    ZLV_DAY_TIME_TEXT( zlvSql##aWord##ToCChar, aSource, SQL_C_CHAR )                                           \
    ZLV_DAY_TIME_TEXT( zlvSql##aWord##ToCWchar, aSource, SQL_C_WCHAR )                                         \
    ZLV_DAY_TIME_TEXT( zlvSql##aWord##ToCLongVarChar, aSource, SQL_C_LONGVARCHAR )                             \
    ZLV_DAY_TIME_BINARY( zlvSql##aWord##ToCBinary, aSource, SQL_C_BINARY )                                     \
    ZLV_DAY_TIME_BINARY( zlvSql##aWord##ToCLongVarBinary, aSource, SQL_C_LONGVARBINARY )                       \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalDay, aSource, DTL_INTERVAL_INDICATOR_DAY )                \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalHour, aSource, DTL_INTERVAL_INDICATOR_HOUR )              \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalMinute, aSource, DTL_INTERVAL_INDICATOR_MINUTE )          \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalSecond, aSource, DTL_INTERVAL_INDICATOR_SECOND )          \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalDayToHour, aSource, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR )  \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalDayToMinute, aSource,                                     \
                           DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE )                                              \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalDayToSecond, aSource,                                     \
                           DTL_INTERVAL_INDICATOR_DAY_TO_SECOND )                                              \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalHourToMinute, aSource,                                    \
                           DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE )                                             \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalHourToSecond, aSource,                                    \
                           DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND )                                             \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalMinuteToSecond, aSource,                                  \
                           DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND )

/* The nine number members of the single-field words. */
#define ZLV_DAY_TIME_NUMBER_MEMBERS( aWord, aSource )                                  \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCNumeric, aSource, SQL_C_NUMERIC )           \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCUTinyInt, aSource, SQL_C_UTINYINT )         \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCSTinyInt, aSource, SQL_C_STINYINT )         \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCUShort, aSource, SQL_C_USHORT )             \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCSShort, aSource, SQL_C_SSHORT )             \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCULong, aSource, SQL_C_ULONG )               \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCSLong, aSource, SQL_C_SLONG )               \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCUBigInt, aSource, SQL_C_UBIGINT )           \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCSBigInt, aSource, SQL_C_SBIGINT )

ZLV_DAY_TIME_COMMON_MEMBERS( IntervalDay, DTL_INTERVAL_INDICATOR_DAY )
ZLV_DAY_TIME_NUMBER_MEMBERS( IntervalDay, DTL_INTERVAL_INDICATOR_DAY )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalHour, DTL_INTERVAL_INDICATOR_HOUR )
ZLV_DAY_TIME_NUMBER_MEMBERS( IntervalHour, DTL_INTERVAL_INDICATOR_HOUR )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalMinute, DTL_INTERVAL_INDICATOR_MINUTE )
ZLV_DAY_TIME_NUMBER_MEMBERS( IntervalMinute, DTL_INTERVAL_INDICATOR_MINUTE )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalSecond, DTL_INTERVAL_INDICATOR_SECOND )
ZLV_DAY_TIME_NUMBER_MEMBERS( IntervalSecond, DTL_INTERVAL_INDICATOR_SECOND )

ZLV_DAY_TIME_COMMON_MEMBERS( IntervalDayToHour, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalDayToMinute, DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalDayToSecond, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalHourToMinute, DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalHourToSecond, DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalMinuteToSecond, DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND )
