/*
 * zlvYearMonthToC.cpp: server INTERVAL YEAR TO MONTH values (indicators
 * YEAR, MONTH and YEAR TO MONTH) to C.
 *
 * The indicator and the leading precision come from the server: both are
 * checked before they shape a text or choose a field.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>
#include <dtl.h>

namespace
{

/* The value split into magnitudes, with the column's leading precision. */
typedef struct zlvYearMonthFields
{
    stlInt32 mYear;
    // Months beyond the whole years, so the full count of months is mYear * 12 + mMonth, for a
    // MONTH value as well.
    stlInt32 mMonth;
    // One sign for both fields: minus 1 year 2 months is held as 1, 2 and true.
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

    // The copy below reads a fixed number of bytes, so type, length and pointer are all settled
    // first; a shorter value would be read past its end.
    STL_TRY_THROW( ( aDataValue->mType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) &&
                   ( aDataValue->mLength == DTL_INTERVAL_YEAR_TO_MONTH_SIZE ) &&
                   ( aDataValue->mValue != NULL ), RAMP_ERR_LENGTH );

    // Copied into a local instead of being read through a cast pointer, so the alignment of mValue
    // does not matter.
    stlMemmove( &sInterval, aDataValue->mValue, DTL_INTERVAL_YEAR_TO_MONTH_SIZE );
    // The image names its own fields, and they must be the ones this member was built for. A YEAR
    // TO MONTH image reaching a YEAR member is refused as a restricted conversion instead of being
    // read as years.
    STL_TRY_THROW( sInterval.mIndicator == aIndicator, RAMP_ERR_NOT_CONVERTIBLE );

    STL_TRY( zlvGetLeadingPrecision( aValueBlock, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, &sPrecision, aErrorStack )
             == STL_SUCCESS );

    dtlGetTimeInfoFromYearMonthInterval( &sInterval, &aFields->mYear, &aFields->mMonth, &aFields->mIsNegative );
    // Only zlvYearMonthToText uses the precision, but fetching it above also makes the other
    // workers fail on a bad one.
    aFields->mLeadingPrecision = sPrecision;

    // A YEAR image holding 2 years 3 months fails here. zlvYearMonthToNumber relies on this, as it
    // counts only mYear for a YEAR value and would otherwise lose the months silently. aFields is
    // already filled by now, so its contents count only when the call succeeds.
    STL_TRY_THROW( ( aIndicator != DTL_INTERVAL_INDICATOR_YEAR ) || ( aFields->mMonth == 0 ),
                   RAMP_ERR_INVALID );

    return STL_SUCCESS;

    // Each handler pushes the error for its own check and then ends in STL_FAILURE. A failed
    // zlvGetLeadingPrecision skips all three, as it was given the error stack itself.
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
    zlvYearMonthFields sFields;

    // Not an error path: when there is nothing to convert, control jumps to RAMP_NO_DATA, just
    // ahead of the success return, and the outcome is what zlvBeginSqlToC left in aReturn. The
    // other workers start the same way.
    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // The characters are built from aDataValue, not from sFields; the split supplies the checks
    // and the precision. The whole length passed below is sign, P year digits, hyphen and two
    // month digits: P = 2 gives 6, as in +01-02.
    STL_TRY( zlvSplitYearMonth( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    /* the text is never longer than its whole part, so it is never cut */
    STL_TRY( zlvIntervalToText( aStmt, aCType, sFields.mLeadingPrecision, DTL_NOT_APPLICABLE,
                                sFields.mLeadingPrecision + 4, aDataValue, aOffset, aTargetValuePtr,
                                aIndicatorPtr, aArdRec, aReturn, aErrorStack ) == STL_SUCCESS );

    // The normal path runs through this label as well, so both ways end in STL_SUCCESS.
    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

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
    zlvYearMonthFields sFields;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // sFields is not read afterwards. The split is called for its checks, so an image with the
    // wrong indicator or stray months is refused before a byte is delivered.
    STL_TRY( zlvSplitYearMonth( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    // The C type matters only for telling the long binary target from the plain one; the bytes
    // come from aDataValue unchanged.
    STL_TRY( zlvImageToBinary( ( aCType == SQL_C_LONGVARBINARY ) ? STL_TRUE : STL_FALSE, aDataValue, aOffset,
                               aTargetValuePtr, aIndicatorPtr, aArdRec, aReturn, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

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
    // Holds a magnitude; the sign travels separately in sFields.mIsNegative.
    stlInt64           sCount;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // Only SQL_C_NUMERIC uses the descriptor's scale. It is tested before the value is split, so a
    // bad scale is reported ahead of a bad value, but not when there is no data to convert.
    if( aCType == SQL_C_NUMERIC )
    {
        STL_TRY( zlvCheckNumericScale( aArdRec->mScale, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( zlvSplitYearMonth( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    // A YEAR value of 3 years counts 3; a MONTH value split into 2 years and 5 months counts 29.
    // The cast comes before the multiplication so that the product is formed in 64 bits. A
    // two-field value would be counted in months here, but no number member is generated for that
    // source word.
    sCount = ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR ) ? (stlInt64)sFields.mYear :
        (stlInt64)sFields.mYear * 12 + sFields.mMonth;

    // Magnitude and sign are handed over apart, which lets an unsigned target refuse a negative
    // interval instead of storing its magnitude.
    STL_TRY( zlvIntervalCountToC( aStmt, aCType, sCount, sFields.mIsNegative, STL_FALSE, 0, aDataValue, aOffset,
                                  aTargetValuePtr, aIndicatorPtr, aArdRec, aReturn, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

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
    // Points straight at the application's memory, so whatever is written through it is seen by
    // the application even if a later step fails.
    SQL_INTERVAL_STRUCT * sInterval = (SQL_INTERVAL_STRUCT *)aTargetValuePtr;
    zlvYearMonthFields    sFields;
    // Set by dtlAdjustIntervalYearToMonth and carried to the closing call, which reports the lost
    // months.
    stlBool               sTruncated = STL_FALSE;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // Comes after the no-data jump and before the checks: without data this function leaves the
    // structure alone, while a failed conversion leaves it zeroed. The cases below rely on it for
    // the field they do not set.
    stlMemset( sInterval, 0x00, STL_SIZEOF( SQL_INTERVAL_STRUCT ) );

    STL_TRY( zlvSplitYearMonth( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );
    // The year and month go in by value, so this call can only refuse them or flag a loss; it does
    // not change what is stored. It stands before the first field is written, so a leading field
    // too long for the descriptor's precision never reaches the application.
    STL_TRY( dtlAdjustIntervalYearToMonth( aTargetIndicator, aArdRec->mDatetimeIntervalPrecision, sFields.mYear,
                                           sFields.mMonth, &sTruncated, aErrorStack ) == STL_SUCCESS );

    // The cast carries the driver's indicator over as the ODBC interval code, so the two sets of
    // numbers must agree. The sign goes in here once, and the fields below are plain magnitudes.
    zlvInitInterval( sInterval, (SQLINTERVAL)aTargetIndicator, sFields.mIsNegative );
    switch( aTargetIndicator )
    {
        // For 2 years 5 months, year becomes 2, month keeps the zero from the clearing, and the 5
        // months are reported through sTruncated.
        case DTL_INTERVAL_INDICATOR_YEAR:
            sInterval->intval.year_month.year  = (SQLUINTEGER)sFields.mYear;
            break;
        case DTL_INTERVAL_INDICATOR_MONTH:
            // Years are folded into months, so nothing is lost: 2 years 5 months become 29.
            sInterval->intval.year_month.month = (SQLUINTEGER)sFields.mYear * 12 + (SQLUINTEGER)sFields.mMonth;
            break;
        // Serves YEAR TO MONTH, the one remaining target the members pass. A MONTH value of 14
        // months arrives split and is stored as year 1, month 2.
        default:
            sInterval->intval.year_month.year  = (SQLUINTEGER)sFields.mYear;
            sInterval->intval.year_month.month = (SQLUINTEGER)sFields.mMonth;
            break;
    }

    // Its result is not tested: lost months are a warning that goes out through aReturn and the
    // error stack, and the function still returns STL_SUCCESS.
    zlvEndFractionSqlToC( aDataValue, aOffset, aIndicatorPtr, ZLV_LENGTH_INTERVAL, sTruncated, aReturn,
                          aErrorStack );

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
#define ZLV_YEAR_MONTH_TEXT( aName, aSource, aCType )                                             \
    ZLV_SQL_TO_C_WORKER( aName, zlvYearMonthToText( aStmt, aValueBlock, aSource, aCType, aDataValue,     \
                                                    aOffset, aTargetValuePtr, aIndicator, aArdRec,      \
                                                    aReturn, aErrorStack ) )
// In these macros aIndicator is the member's own parameter, the application's length pointer, and
// goes to the worker's aIndicatorPtr. The value's interval indicator is aSource. The names in the
// call must match the parameters that ZLV_SQL_TO_C_WORKER declares.
#define ZLV_YEAR_MONTH_BINARY( aName, aSource, aCType )                                           \
    ZLV_SQL_TO_C_WORKER( aName, zlvYearMonthToBinary( aValueBlock, aSource, aCType, aDataValue,          \
                                                      aOffset, aTargetValuePtr, aIndicator, aArdRec,    \
                                                      aReturn, aErrorStack ) )
// Passes aStmt on, as the text macro does and the binary and interval ones do not, because
// zlvIntervalCountToC needs it.
#define ZLV_YEAR_MONTH_NUMBER( aName, aSource, aCType )                                           \
    ZLV_SQL_TO_C_WORKER( aName, zlvYearMonthToNumber( aStmt, aValueBlock, aSource, aCType, aDataValue,   \
                                                      aOffset, aTargetValuePtr, aIndicator, aArdRec,    \
                                                      aReturn, aErrorStack ) )
// The last argument is an interval indicator for the target structure, not a C type as in the
// other three macros.
#define ZLV_YEAR_MONTH_INTERVAL( aName, aSource, aTarget )                                        \
    ZLV_SQL_TO_C_WORKER( aName, zlvYearMonthToInterval( aValueBlock, aSource, aTarget, aDataValue,       \
                                                        aOffset, aTargetValuePtr, aIndicator, aArdRec,   \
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

// The two single-field words get 17 members each, such as zlvSqlIntervalYearToCChar.
// IntervalYearToMonth gets only the common eight, because two fields have no single count to put
// into a number. The indicator passed must fit the word, since zlvSplitYearMonth refuses each
// value whose image carries another one.
ZLV_YEAR_MONTH_COMMON_MEMBERS( IntervalYear, DTL_INTERVAL_INDICATOR_YEAR )
ZLV_YEAR_MONTH_NUMBER_MEMBERS( IntervalYear, DTL_INTERVAL_INDICATOR_YEAR )

ZLV_YEAR_MONTH_COMMON_MEMBERS( IntervalMonth, DTL_INTERVAL_INDICATOR_MONTH )
ZLV_YEAR_MONTH_NUMBER_MEMBERS( IntervalMonth, DTL_INTERVAL_INDICATOR_MONTH )

ZLV_YEAR_MONTH_COMMON_MEMBERS( IntervalYearToMonth, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH )
