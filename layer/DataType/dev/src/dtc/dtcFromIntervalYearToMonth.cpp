/*
 * dtcFromIntervalYearToMonth.cpp: casts from INTERVAL YEAR TO MONTH.
 */
#include <dtc.h>

// Turns a year-to-month interval into an integer, a NUMERIC, a text or an interval with another
// indicator. All numeric targets go through the shared dtcIntervalCast, and text targets go
// through dtcValueToText with the size defined here. Interval targets use the static function
// below, which checks the target indicator first, then reads, checks, adjusts and writes the
// image.
#define DTC_INTERVAL_YEAR_TO_MONTH_TEXT_SIZE  10

// Works on a local copy of the image, so a failure at any step leaves aResult unwritten.
static stlStatus dtcIntervalYearToMonthToInterval( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                                   dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlIntervalYearToMonthType sInterval;
    dtlExpTime                 sDtlExpTime = {};
    stlBool                    sIsNegative;

    // Only YEAR, MONTH and YEAR_TO_MONTH can hold the value; for any other indicator the error
    // names the two interval families.
    if( ( aAttr->mIntervalIndicator != DTL_INTERVAL_INDICATOR_YEAR ) &&
        ( aAttr->mIntervalIndicator != DTL_INTERVAL_INDICATOR_MONTH ) &&
        ( aAttr->mIntervalIndicator != DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CONVERSION_NOT_APPLICABLE, NULL, aErrorStack,
                      "INTERVAL YEAR TO MONTH", "INTERVAL DAY TO SECOND" );
        return STL_FAILURE;
    }
    STL_TRY( dtcReadImage( aSource, DTL_INTERVAL_YEAR_TO_MONTH_SIZE, &sInterval, aErrorStack ) == STL_SUCCESS );
    dtlGetTimeInfoFromYearMonthInterval( &sInterval, &sDtlExpTime.mYear, &sDtlExpTime.mMonth, &sIsNegative );
    // Runs on the unadjusted year and month, before the next step changes sInterval. The fraction
    // is 0 because this interval has no part smaller than a month, and the remaining fields of
    // sDtlExpTime stay zero from its initializer.
    STL_TRY( dtdIntervalValueTruncatedCheck( &sDtlExpTime, aAttr->mIntervalIndicator, 0,
                                             aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdAdjustIntervalYearToMonth( &sInterval, aAttr->mIntervalIndicator, aAttr->mPrecision,
                                           aErrorStack ) == STL_SUCCESS );
    sInterval.mIndicator = aAttr->mIntervalIndicator;
    dtcWriteImage( &sInterval, DTL_INTERVAL_YEAR_TO_MONTH_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Relies on the names that exist inside a cast body. The precision is that of the source argument,
// and the scale is not applicable because there are no fractional seconds.
#define DTC_INTERVAL_YEAR_TO_MONTH_TO_TEXT( aTarget )                                          \
    dtcValueToText( sSource, aArgumentAttrs[0].mPrecision, DTL_NOT_APPLICABLE,                 \
                    DTC_INTERVAL_YEAR_TO_MONTH_TEXT_SIZE, aTarget, sAttr, aResult, aVectorFunc, \
                    aVectorArg, aErrorStack )

DTC_DEFINE_CAST( IntervalYearToMonthToSmallInt,
                 dtcIntervalCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntervalYearToMonthToInteger,
                 dtcIntervalCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntervalYearToMonthToBigInt,
                 dtcIntervalCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntervalYearToMonthToNumeric,
                 dtcIntervalCast( dtcNumericType( aResult ), DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntervalYearToMonthToChar, DTC_INTERVAL_YEAR_TO_MONTH_TO_TEXT( DTL_TYPE_CHAR ) )
DTC_DEFINE_CAST( IntervalYearToMonthToVarchar, DTC_INTERVAL_YEAR_TO_MONTH_TO_TEXT( DTL_TYPE_VARCHAR ) )
DTC_DEFINE_CAST( IntervalYearToMonthToLongvarchar, DTC_INTERVAL_YEAR_TO_MONTH_TO_TEXT( DTL_TYPE_LONGVARCHAR ) )
DTC_DEFINE_CAST( IntervalYearToMonthToIntervalYearToMonth,
                 dtcIntervalYearToMonthToInterval( sSource, sAttr, aResult, aErrorStack ) )
