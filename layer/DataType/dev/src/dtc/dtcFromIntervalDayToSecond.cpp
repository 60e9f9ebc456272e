/*
 * dtcFromIntervalDayToSecond.cpp: casts from INTERVAL DAY TO SECOND.
 */
#include <dtc.h>

// Turns a day-to-second interval into an integer, a NUMERIC, a text or an interval with another
// indicator. Each cast defined at the end passes its argument to one conversion step. Integer
// targets go through the shared dtcIntervalCast, text targets through dtcValueToText with the size
// defined here, and the two remaining kinds through the static functions below. Both of those copy
// the stored image into a local before they look at its fields, and a failed check ends in
// STL_FAILURE.
#define DTC_INTERVAL_DAY_TO_SECOND_TEXT_SIZE  23

// An interval in plain seconds is written as decimal text with six fraction digits, and that text
// is parsed into the NUMERIC. One day and 2.5 seconds is 86402500000 microseconds, which becomes
// 86402.500000.
static stlStatus dtcIntervalDayToSecondToNumeric( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                                  dtlDataValue * aResult, dtlFuncVector * aVectorFunc,
                                                  void * aVectorArg, stlErrorStack * aErrorStack )
{
    dtlIntervalDayToSecondType sInterval;
    dtlDataType                sTarget = dtcNumericType( aResult );
    // A 64-bit total would overflow at roughly 106 million days of microseconds, so days and time
    // are summed in 128 bits.
    __int128                   sTotal;
    unsigned __int128          sMagnitude;
    stlChar                    sText[48];
    stlInt64                   sLength = 0;
    stlInt64                   sDigits;
    stlUInt64                  sMicro;
    stlInt32                   i;
    stlInt64                   sPrecision;
    stlInt64                   sScale;

    STL_TRY( dtcReadImage( aSource, DTL_INTERVAL_DAY_TO_SECOND_SIZE, &sInterval, aErrorStack ) == STL_SUCCESS );
    // Any indicator other than SECOND is left to dtcIntervalCast, which gets the untouched source
    // and not the local copy.
    if( sInterval.mIndicator != DTL_INTERVAL_INDICATOR_SECOND )
    {
        return dtcIntervalCast( sTarget, aSource, aAttr, aResult, aVectorFunc, aVectorArg,
                                                aErrorStack );
    }
    STL_TRY( dtcNumericTarget( sTarget, aAttr, &sPrecision, &sScale, aErrorStack ) == STL_SUCCESS );
    sTotal = (__int128)sInterval.mTime + (__int128)sInterval.mDay * DTL_USECS_PER_DAY;
    // The sign is taken off before dividing because a negative remainder would give characters
    // below '0', and a quotient of zero would lose the sign: -500000 microseconds must give
    // -0.500000.
    sMagnitude = (unsigned __int128)( ( sTotal < 0 ) ? -sTotal : sTotal );
    if( sTotal < 0 )
    {
        sText[sLength++] = '-';
    }
    dtdUInt64ToString( (stlUInt64)( sMagnitude / DTL_USECS_PER_SEC ), &sText[sLength], &sDigits );
    sLength += sDigits;
    sText[sLength++] = '.';
    sMicro = (stlUInt64)( sMagnitude % DTL_USECS_PER_SEC );
    // Filling from the right keeps the leading zeros: 2500 microseconds gives 002500. Without them
    // the value would be read as a quarter of a second.
    for( i = 5; i >= 0; i-- )
    {
        sText[sLength + i] = (stlChar)( '0' + sMicro % 10 );
        sMicro /= 10;
    }
    sLength += 6;
    return dtdToNumericFromString( sText, sLength, sPrecision, sScale, aResult, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Gives the interval the indicator, precision and scale of the target; aResult is written only
// after every check has passed.
static stlStatus dtcIntervalDayToSecondToInterval( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                                   dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlIntervalDayToSecondType sInterval;
    dtlExpTime                 sDtlExpTime = {};
    stlInt32                   sFraction = 0;
    stlBool                    sIsNegative;
    dtlIntervalIndicator       sIndicator = aAttr->mIntervalIndicator;

    // The target must be one of the indicators from DAY up to, but not including, MAX.
    // YEAR_TO_MONTH is refused by name as well.
    if( ( sIndicator < DTL_INTERVAL_INDICATOR_DAY ) || ( sIndicator >= DTL_INTERVAL_INDICATOR_MAX ) ||
        ( sIndicator == DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CONVERSION_NOT_APPLICABLE, NULL, aErrorStack,
                      "INTERVAL DAY TO SECOND", "INTERVAL YEAR TO MONTH" );
        return STL_FAILURE;
    }
    STL_TRY( dtcReadImage( aSource, DTL_INTERVAL_DAY_TO_SECOND_SIZE, &sInterval, aErrorStack ) == STL_SUCCESS );
    dtlGetTimeInfoFromDaySecondInterval( &sInterval, &sDtlExpTime.mDay, &sDtlExpTime.mHour, &sDtlExpTime.mMinute,
                                         &sDtlExpTime.mSecond, &sFraction, &sIsNegative );
    // This check needs the fields as they were in the source, so it runs before the adjustment
    // changes sInterval.
    STL_TRY( dtdIntervalValueTruncatedCheck( &sDtlExpTime, sIndicator, sFraction, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdAdjustIntervalDayToSecond( &sInterval, sIndicator, aAttr->mPrecision, aAttr->mScale,
                                           aErrorStack ) == STL_SUCCESS );
    // The image carries its own indicator, so the source's must be replaced before the write.
    sInterval.mIndicator = sIndicator;
    dtcWriteImage( &sInterval, DTL_INTERVAL_DAY_TO_SECOND_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Works only inside a cast body, where these names exist. Precision and scale come from the source
// argument's attributes, while sAttr describes the target text.
#define DTC_INTERVAL_DAY_TO_SECOND_TO_TEXT( aTarget )                                              \
    dtcValueToText( sSource, aArgumentAttrs[0].mPrecision, aArgumentAttrs[0].mScale,               \
                    DTC_INTERVAL_DAY_TO_SECOND_TEXT_SIZE, aTarget, sAttr, aResult, aVectorFunc,     \
                    aVectorArg, aErrorStack )

DTC_DEFINE_CAST( IntervalDayToSecondToSmallInt,
                 dtcIntervalCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntervalDayToSecondToInteger,
                 dtcIntervalCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntervalDayToSecondToBigInt,
                 dtcIntervalCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntervalDayToSecondToNumeric,
                 dtcIntervalDayToSecondToNumeric( DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntervalDayToSecondToChar, DTC_INTERVAL_DAY_TO_SECOND_TO_TEXT( DTL_TYPE_CHAR ) )
DTC_DEFINE_CAST( IntervalDayToSecondToVarchar, DTC_INTERVAL_DAY_TO_SECOND_TO_TEXT( DTL_TYPE_VARCHAR ) )
DTC_DEFINE_CAST( IntervalDayToSecondToLongvarchar, DTC_INTERVAL_DAY_TO_SECOND_TO_TEXT( DTL_TYPE_LONGVARCHAR ) )
DTC_DEFINE_CAST( IntervalDayToSecondToIntervalDayToSecond,
                 dtcIntervalDayToSecondToInterval( sSource, sAttr, aResult, aErrorStack ) )
