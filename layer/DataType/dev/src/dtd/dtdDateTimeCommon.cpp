/*
 * dtdDateTimeCommon.cpp: Julian days, the broken-down time, assembling
 * and exploding datetime images, rounding to a precision, conversions
 * between the datetime types and from stlTime, and ISO 8601 weeks.
 *
 * Images may come from a server, and broken-down fields from an
 * application; all arithmetic on them is checked for 64-bit overflow so
 * that an impossible input fails with the type's range error instead of
 * wrapping.
 */
#include <dtdDateTime.h>

// Indexed by precision 0 to 6, in microseconds: the entry is 10 to the power of (6 - precision),
// so precision 3 keeps multiples of 1000. The index is used unchecked, so a precision has to be
// within 0 to DTL_FRACTIONAL_SECOND_MAX_PRECISION before it gets here.
const stlInt64 dtlTimestampTypeScale[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1] =
    { 1000000, 100000, 10000, 1000, 100, 10, 1 };
// Half of the matching scale, added before the division so that a half rounds up. At precision 6
// it is 0 because the scale is a single microsecond and nothing is lost.
const stlInt64 dtlTimestampTypeOffset[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1] =
    { 500000, 50000, 5000, 500, 50, 5, 0 };
// dtdRound reads the timestamp pair for time-of-day values too, so these two tables have to keep
// the same numbers as that pair.
const stlInt64 dtlTimeTypeScale[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1] =
    { 1000000, 100000, 10000, 1000, 100, 10, 1 };
const stlInt64 dtlTimeTypeOffset[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1] =
    { 500000, 50000, 5000, 500, 50, 5, 0 };

// Row 0 is a common year, row 1 a leap year. The month index starts at 0 for January, and the
// thirteenth entry is a zero filler.
const stlInt32 dtlDayTab[2][13] =
{
    { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0 },
    { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0 }
};

// Days that precede a month, with the same row and month index as dtlDayTab: March (index 2) of a
// leap year has 60 days before it. Entry 12 is the length of the whole year.
const stlInt32 dtlSumDayOfYear[2][13] =
{
    { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365 },
    { 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366 }
};

namespace
{

// Returns STL_FAILURE itself, so a caller can push the error and leave in one return statement.
stlStatus dtdPushOverflow( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATETIME_FIELD_OVERFLOW, NULL, aErrorStack );
    return STL_FAILURE;
}

stlStatus dtdPushError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Julian day in 64 bits: fields from outside may be far out of range. */
stlInt64 dtdJulianDate64( stlInt64 aYear, stlInt64 aMonth, stlInt64 aDay )
{
    stlInt64 sYear;
    stlInt64 sMonth;
    stlInt64 sCentury;

    // The year is taken to start in March, which puts the leap day at its end. January and
    // February therefore count as months 14 and 15 of the year before, hence 4799 instead of 4800;
    // March to December become 4 to 13.
    if( aMonth > 2 )
    {
        sMonth = aMonth + 1;
        sYear  = aYear + 4800;
    }
    else
    {
        sMonth = aMonth + 13;
        sYear  = aYear + 4799;
    }
    sCentury = sYear / 100;

    // 7834 / 256 is about 30.6 days a month, and its truncation reproduces the 30 and 31 day
    // pattern. For 2000-01-01: month 14, year 6799, century 67, so 2481635 - 32167 + 1699 - 67 +
    // 16 + 428 + 1 = 2451545. The quarter, century and 400-year terms are the Gregorian leap rule.
    return sYear * 365 - 32167 + sYear / 4 - sCentury + sCentury / 4 + 7834 * sMonth / 256 + aDay;
}

/* round to p: scale[p] * ((v + offset[p]) / scale[p]); false when the sum overflows. */
stlBool dtdRound( stlInt64 aValue, stlInt32 aPrecision, stlInt64 * aResult )
{
    stlInt64 sSum;

    // With precision 3, 1234567 becomes 1235067 and then 1235000. The sum is tested because a
    // value from an image can lie within half a unit of the 64-bit limit.
    if( __builtin_add_overflow( aValue, dtlTimestampTypeOffset[aPrecision], &sSum ) )
    {
        return STL_FALSE;
    }
    *aResult = dtlTimestampTypeScale[aPrecision] * ( sSum / dtlTimestampTypeScale[aPrecision] );
    return STL_TRUE;
}

/* v + zone * 1000000 (aSign 1) or v - zone * 1000000 (aSign -1); false on overflow. */
stlBool dtdShiftByZone( stlInt64 aValue, stlInt32 aTimeZone, stlInt32 aSign, stlInt64 * aResult )
{
    // The zone is kept in seconds with the sign opposite to a GMT offset: nine hours east is
    // -32400. Hence UTC is local plus zone (aSign 1) and local is UTC minus zone (aSign -1). The
    // product of a 32-bit zone and 1000000 fits in 64 bits, so just the addition needs a test.
    stlInt64 sShift = (stlInt64)aTimeZone * DTL_USECS_PER_SEC * aSign;

    return __builtin_add_overflow( aValue, sShift, aResult ) ? STL_FALSE : STL_TRUE;
}

/* (hour * 3600 + minute * 60 + second) * 1000000 + fraction, in 64 bits. */
stlBool dtdTimeOfDay( const dtlExpTime * aDtlExpTime, stlInt64 aFraction, stlInt64 * aResult )
{
    // The fields are not range-checked here. Hour 25 simply gives 90000 seconds; it carries into
    // the next day in dtdLocalMicroseconds and wraps to 01:00 in dtdDtlExpTime2Time. Each operand
    // is widened before it is multiplied, since an unvalidated hour times 3600 can exceed 32 bits.
    stlInt64 sSeconds = (stlInt64)aDtlExpTime->mHour * DTL_SECS_PER_HOUR +
                        (stlInt64)aDtlExpTime->mMinute * DTL_SECS_PER_MINUTE +
                        (stlInt64)aDtlExpTime->mSecond;
    stlInt64 sMicro;

    if( __builtin_mul_overflow( sSeconds, DTL_USECS_PER_SEC, &sMicro ) )
    {
        return STL_FALSE;
    }
    return __builtin_add_overflow( sMicro, aFraction, aResult ) ? STL_FALSE : STL_TRUE;
}

/* The Julian range test every assembling function makes first. */
stlBool dtdIsYearInRange( const dtlExpTime * aDtlExpTime )
{
    if( aDtlExpTime->mYear > DTL_MAX_YEAR )
    {
        return STL_FALSE;
    }
    if( aDtlExpTime->mYear > DTL_MIN_YEAR )
    {
        return STL_TRUE;
    }
    // The lowest year is accepted from 24 November on. dtdJulianDate64 gives day 0 for 24 November
    // of year -4713, the origin from which the images count. Outside this year the month and day
    // are not looked at.
    if( aDtlExpTime->mYear == DTL_MIN_YEAR )
    {
        if( aDtlExpTime->mMonth == 12 )
        {
            return STL_TRUE;
        }
        if( ( aDtlExpTime->mMonth == 11 ) && ( aDtlExpTime->mDay >= 24 ) )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

/* Local microseconds from Julian day 0 of a broken-down time plus a fraction. */
stlBool dtdLocalMicroseconds( const dtlExpTime * aDtlExpTime, stlInt64 aFraction, stlInt64 * aResult )
{
    // The 64-bit day number is used directly, not dtdDate2JulianDate, whose narrowing could turn
    // an impossible date into a plausible one before the overflow tests see it.
    stlInt64 sDays = dtdJulianDate64( aDtlExpTime->mYear, aDtlExpTime->mMonth, aDtlExpTime->mDay );
    stlInt64 sDayMicro;
    stlInt64 sTime;

    if( __builtin_mul_overflow( sDays, DTL_USECS_PER_DAY, &sDayMicro ) )
    {
        return STL_FALSE;
    }
    if( dtdTimeOfDay( aDtlExpTime, aFraction, &sTime ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // 2000-01-01 01:00:00 gives 2451545 * 86400000000 + 3600000000 = 211813491600000000. Callers
    // must still compare the sum with the maximum of their type.
    return __builtin_add_overflow( sDayMicro, sTime, aResult ) ? STL_FALSE : STL_TRUE;
}

/* Splits a local count into the record; false outside days 0..5373484. */
stlBool dtdExplode( stlInt64 aLocal, dtlExpTime * aDtlExpTime, stlInt32 * aFraction )
{
    // Division truncates toward zero, so a count just below zero gives day 0 with a negative
    // remainder: -1 gives sDays 0 and sRest -1. That is why the remainder is tested as well as the
    // day.
    stlInt64 sDays = aLocal / DTL_USECS_PER_DAY;
    stlInt64 sRest = aLocal - sDays * DTL_USECS_PER_DAY;
    stlInt32 sFraction;

    // This test comes before the first write, so a rejected image leaves the record as it was. It
    // also keeps the day within what dtdJulianDate2Date is meant for, and lets the cast to 32 bits
    // lose nothing.
    if( ( sRest < 0 ) || ( sDays < 0 ) || ( sDays > DTL_MAX_JULIAN_DAY ) )
    {
        return STL_FALSE;
    }

    (void)dtdJulianDate2Date( (stlInt32)sDays, &aDtlExpTime->mYear, &aDtlExpTime->mMonth,
                              &aDtlExpTime->mDay, NULL );
    dtdTimestamp2Time( sRest, &aDtlExpTime->mHour, &aDtlExpTime->mMinute, &aDtlExpTime->mSecond, &sFraction );
    aDtlExpTime->mReserved1 = 0;
    aDtlExpTime->mReserved2 = 0;
    aDtlExpTime->mReserved3 = 0;

    // DATE has no fractional part to return, so its caller passes NULL.
    if( aFraction != NULL )
    {
        *aFraction = sFraction;
    }
    return STL_TRUE;
}

/* Time of day of a local count, rounded to p and reduced modulo a day (the sign follows). */
stlBool dtdRoundTimeOfDay( stlInt64 aTime, stlInt32 aPrecision, stlInt64 * aResult )
{
    stlInt64 sRounded;

    // Rounding comes before the reduction so that a carry to midnight wraps: 23:59:59.999999 at
    // precision 3 becomes 86400000000 and then 0. The day it passes into is not reported. A
    // negative result is left for the callers, whose unsigned comparisons reject it.
    if( dtdRound( aTime, aPrecision, &sRounded ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    *aResult = sRounded % DTL_USECS_PER_DAY;
    return STL_TRUE;
}

/* Reduces into 0 .. one day - 1. */
stlInt64 dtdIntoDay( stlInt64 aTime )
{
    // The remainder takes the sign of the dividend, so negative values need one day added:
    // -3600000000, one hour before midnight, becomes 82800000000, which is 23:00.
    stlInt64 sTime = aTime % DTL_USECS_PER_DAY;
    return ( sTime < 0 ) ? sTime + DTL_USECS_PER_DAY : sTime;
}

stlStatus dtdStoreImage( dtlDataValue * aValue, const void * aImage, stlInt64 aSize, stlErrorStack * aErrorStack )
{
    // The size is checked before anything is written, so a buffer that is too small leaves both
    // the bytes and mLength unchanged. aImage must hold at least aSize bytes.
    if( aValue->mBufferSize < aSize )
    {
        return dtdPushError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }
    DTD_COPY_BYTES( aValue->mValue, aImage, (stlSize)aSize );
    aValue->mLength = aSize;
    return STL_SUCCESS;
}

/* The local DATE or TIMESTAMP microseconds of a stlTime at a GMT offset; false beyond the range. */
stlBool dtdStlTimeToLocal( stlTime aStlTime, stlInt32 aGMTOffset, stlInt64 * aLocal )
{
    // Compared as unsigned, a negative stlTime becomes a huge number, so one test covers both ends
    // of the range. The same form is used for the type limits throughout.
    if( (stlUInt64)aStlTime > (stlUInt64)DTL_MAX_STL_TIME )
    {
        return STL_FALSE;
    }
    /* both terms are small next to the int64 range once the stlTime is checked */
    *aLocal = aStlTime + (stlInt64)aGMTOffset * DTL_USECS_PER_SEC + DTL_EPOCH_TIMESTAMP;
    return STL_TRUE;
}

} // namespace

/*
 * Day arithmetic
 */
stlInt32 dtdDate2JulianDate( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay )
{
    // The result is narrowed to 32 bits, so this is for dates of sensible size; unvalidated fields
    // go through dtdLocalMicroseconds, which keeps 64 bits.
    return (stlInt32)dtdJulianDate64( aYear, aMonth, aDay );
}

/*
 * Days to the proleptic Gregorian calendar in straight-line integer
 * arithmetic, without a branch: days are counted from 1 March -4800, the
 * start of a 400-year cycle, and years start in March so that the leap
 * day falls last.  Each quotient is a multiplication and a shift
 * (Neri and Schneider's Euclidean affine forms).  Meant for days 0 to
 * DTL_MAX_JULIAN_DAY.
 */
stlStatus dtdJulianDate2Date( stlInt32        aJulianDate,
                              stlInt32      * aYear,
                              stlInt32      * aMonth,
                              stlInt32      * aDay,
                              stlErrorStack * aErrorStack )
{
    // 32044 is the number of days from 1 March -4800 to Julian day 0. Counting in quarter days
    // makes the average century a whole number: 146097 / 4 = 36524.25 days. Day 2451545 gives
    // 9934359, which is century 67 with day 36465 inside it.
    stlUInt32 sQuarterDays = 4 * ( (stlUInt32)aJulianDate + 32044 ) + 3;
    stlUInt32 sCentury     = sQuarterDays / 146097;
    stlUInt32 sInCentury   = ( sQuarterDays % 146097 ) / 4;
    // 2939745 is 2^32 / 1461 rounded up, and 1461 is the number of days in four years. The high
    // half of the product is therefore the year of the century, and the low half is the scaled
    // remainder from which the day of the year is recovered. Day 36465 gives year 99 and day 306.
    // The product needs 64 bits.
    stlUInt64 sProduct     = (stlUInt64)2939745 * ( 4 * sInCentury + 3 );
    stlUInt32 sYearOfCent  = (stlUInt32)( sProduct >> 32 );
    stlUInt32 sDayOfYear   = (stlUInt32)sProduct / 2939745 / 4;
    // The upper 16 bits hold the month counted from March as 3, and the lower 16 bits divided by
    // 2141 hold the day less one. For day 306: 2141 * 306 + 197913 = 853059, which is month 13 and
    // day 0, so 1 January after the corrections below.
    stlUInt32 sMonthDay    = 2141 * sDayOfYear + 197913;
    // Days 306 and later of a year that starts in March are January and February, which belong to
    // the next calendar year. Months 13 and 14 lose 12 and the year gains 1: 6700 + 99 + 1 - 4800
    // = 2000.
    stlUInt32 sNextYear    = ( sDayOfYear >= 306 ) ? 1 : 0;

    (void)aErrorStack;

    *aYear  = (stlInt32)( 100 * sCentury + sYearOfCent + sNextYear ) - 4800;
    *aMonth = (stlInt32)( ( sMonthDay >> 16 ) - 12 * sNextYear );
    *aDay   = (stlInt32)( ( sMonthDay & 0xFFFF ) / 2141 + 1 );

    return STL_SUCCESS;
}

// Peels off the largest unit first: 45296789012 gives 12, 34, 56 and 789012. The hour is not
// reduced to a day, so the caller takes whole days off first, as dtdExplode does. A negative input
// gives fields that are negative or zero.
void dtdTimestamp2Time( stlInt64   aTime,
                        stlInt32 * aHour,
                        stlInt32 * aMinute,
                        stlInt32 * aSecond,
                        stlInt32 * aFraction )
{
    stlInt64 sTime = aTime;
    stlInt64 sHour;
    stlInt64 sMinute;
    stlInt64 sSecond;

    sHour   = sTime / DTL_USECS_PER_HOUR;
    sTime  -= sHour * DTL_USECS_PER_HOUR;
    sMinute = sTime / DTL_USECS_PER_MINUTE;
    sTime  -= sMinute * DTL_USECS_PER_MINUTE;
    sSecond = sTime / DTL_USECS_PER_SEC;

    *aHour     = (stlInt32)sHour;
    *aMinute   = (stlInt32)sMinute;
    *aSecond   = (stlInt32)sSecond;
    *aFraction = (stlInt32)( sTime - sSecond * DTL_USECS_PER_SEC );
}

/* Formed in 64 bits: the fields need not have been validated. */
void dtdTime2TimeOffset( stlInt32 aHour, stlInt32 aMinute, stlInt32 aSecond, stlInt32 aFraction,
                         stlInt64 * aResult )
{
    *aResult = ( ( (stlInt64)aHour * 60 + aMinute ) * 60 + aSecond ) * DTL_USECS_PER_SEC + aFraction;
}

// Uses the zone sign explained at dtdShiftByZone, but without an overflow test, so the local value
// has to be within its type's range already.
void dtdTimestamp2Utc( stlInt64 aLocal, stlInt32 aTimeZone, stlInt64 * aUtc )
{
    *aUtc = aLocal + (stlInt64)aTimeZone * DTL_USECS_PER_SEC;
}

// The result is deliberately not brought back into one day. Local 01:00 in zone -32400 becomes
// -28800 seconds; subtracting the zone again restores exactly 01:00.
void dtdTime2Utc( stlInt64 aLocal, stlInt32 aTimeZone, stlInt64 * aUtc )
{
    *aUtc = aLocal + (stlInt64)aTimeZone * DTL_USECS_PER_SEC;
}

/*
 * Image to broken-down time
 */
stlStatus dtdDate2dtlExpTime( dtlDateType aDate, dtlExpTime * aDtlExpTime, stlErrorStack * aErrorStack )
{
    // The time of day is filled in as well, since a DATE counts microseconds from Julian day 0
    // just as a TIMESTAMP does. On failure the record is not changed.
    if( dtdExplode( aDate, aDtlExpTime, NULL ) == STL_FALSE )
    {
        return dtdPushError( DTL_ERRCODE_NOT_A_VALID_DATE, aErrorStack );
    }
    return STL_SUCCESS;
}

stlStatus dtdTimestamp2dtlExpTime( dtlTimestampType   aTimestamp,
                                   dtlExpTime       * aDtlExpTime,
                                   stlInt32         * aFractionalSecond,
                                   stlErrorStack    * aErrorStack )
{
    if( dtdExplode( aTimestamp, aDtlExpTime, aFractionalSecond ) == STL_FALSE )
    {
        return dtdPushError( DTL_ERRCODE_NOT_A_VALID_TIMESTAMP, aErrorStack );
    }
    return STL_SUCCESS;
}

stlStatus dtdTimestampTz2dtlExpTime( stlInt64        aUtc,
                                     stlInt32        aTimeZone,
                                     stlInt32      * aOutTimeZone,
                                     dtlExpTime    * aDtlExpTime,
                                     stlInt32      * aFractionalSecond,
                                     stlErrorStack * aErrorStack )
{
    stlInt64 sLocal;

    // The record receives the local time, and the range test in dtdExplode applies to that, not to
    // the UTC count. The shift must come first because sLocal has no usable value for dtdExplode
    // if it overflows.
    if( ( dtdShiftByZone( aUtc, aTimeZone, -1, &sLocal ) == STL_FALSE ) ||
        ( dtdExplode( sLocal, aDtlExpTime, aFractionalSecond ) == STL_FALSE ) )
    {
        return dtdPushError( DTL_ERRCODE_NOT_A_VALID_TIMESTAMP, aErrorStack );
    }
    *aOutTimeZone = aTimeZone;
    return STL_SUCCESS;
}

// Sets the hour, minute, second and fraction alone. The date and reserved fields keep what the
// caller had in them. aFractionalSecond is written without a test, so it must not be NULL.
void dtdTime2dtlExpTime( dtlTimeType aTime, dtlExpTime * aDtlExpTime, stlInt32 * aFractionalSecond )
{
    dtdTimestamp2Time( aTime, &aDtlExpTime->mHour, &aDtlExpTime->mMinute, &aDtlExpTime->mSecond,
                       aFractionalSecond );
}

// Like dtdTime2dtlExpTime it leaves the date fields alone. mTime is UTC and can be negative or
// longer than a day; taking the zone off gives the local time of day for a well-formed image.
void dtdTimeTz2dtlExpTime( const dtlTimeTzType * aTimeTz,
                           dtlExpTime          * aDtlExpTime,
                           stlInt32            * aFractionalSecond,
                           stlInt32            * aTimeZone )
{
    stlInt64 sUtc  = aTimeTz->mTime;
    stlInt32 sZone = aTimeTz->mTimeZone;
    stlInt64 sLocal;

    /* an image from outside may be anything: wrap instead of overflowing */
    sLocal = (stlInt64)( (stlUInt64)sUtc - (stlUInt64)( (stlInt64)sZone * DTL_USECS_PER_SEC ) );
    dtdTimestamp2Time( sLocal, &aDtlExpTime->mHour, &aDtlExpTime->mMinute, &aDtlExpTime->mSecond,
                       aFractionalSecond );
    *aTimeZone = sZone;
}

/*
 * Broken-down time to image
 */
stlBool dtdExpTimeToDate( const dtlExpTime * aDtlExpTime, dtlDateType * aDate )
{
    stlInt64 sLocal;
    stlInt64 sDate;

    // Reports failure by its result and pushes no error; dtdDtlExpTime2Date adds that. The order
    // matters, because sLocal is set by the second test and read after it.
    if( ( dtdIsYearInRange( aDtlExpTime ) == STL_FALSE ) ||
        ( dtdLocalMicroseconds( aDtlExpTime, 0, &sLocal ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    sDate = ( sLocal / DTL_USECS_PER_SEC ) * DTL_USECS_PER_SEC;
    // The final range test also catches what the year test lets through, such as an hour count
    // that carries the date past the end of the last year. *aDate is written just on success.
    if( (stlUInt64)sDate > (stlUInt64)DTL_DATE_MAX )
    {
        return STL_FALSE;
    }
    *aDate = sDate;
    return STL_TRUE;
}

stlStatus dtdDtlExpTime2Date( const dtlExpTime * aDtlExpTime, dtlDateType * aDate, stlErrorStack * aErrorStack )
{
    return ( dtdExpTimeToDate( aDtlExpTime, aDate ) == STL_TRUE ) ? STL_SUCCESS : dtdPushOverflow( aErrorStack );
}

// aPrecision is used as a table index as it stands, so the caller must have it within 0 to 6, for
// example through dtdCheckFractionalSecondPrecision.
stlStatus dtdDtlExpTime2Timestamp( const dtlExpTime * aDtlExpTime,
                                   stlInt32           aFractionalSecond,
                                   stlInt32           aPrecision,
                                   dtlTimestampType * aTimestamp,
                                   stlErrorStack    * aErrorStack )
{
    stlInt64 sLocal;
    stlInt64 sRounded;

    // The tests run left to right, each using the value set by the one before. The maximum is
    // compared after rounding, because a time in the last half unit of the range can be rounded up
    // past it.
    if( ( dtdIsYearInRange( aDtlExpTime ) == STL_FALSE ) ||
        ( dtdLocalMicroseconds( aDtlExpTime, aFractionalSecond, &sLocal ) == STL_FALSE ) ||
        ( dtdRound( sLocal, aPrecision, &sRounded ) == STL_FALSE ) ||
        ( (stlUInt64)sRounded > (stlUInt64)DTL_TIMESTAMP_MAX ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aTimestamp = sRounded;
    return STL_SUCCESS;
}

stlStatus dtdDtlExpTime2TimestampTz( const dtlExpTime   * aDtlExpTime,
                                     stlInt32             aFractionalSecond,
                                     stlInt32             aPrecision,
                                     stlInt32             aTimeZone,
                                     dtlTimestampTzType * aTimestampTz,
                                     stlErrorStack      * aErrorStack )
{
    stlInt64 sLocal;
    stlInt64 sUtc;

    // Rounding and the range test are done on the local time. The UTC value stored afterwards is
    // not tested and may lie outside 0 to DTL_TIMESTAMP_MAX near either end.
    if( dtdDtlExpTime2Timestamp( aDtlExpTime, aFractionalSecond, aPrecision, &sLocal, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    (void)dtdShiftByZone( sLocal, aTimeZone, 1, &sUtc );
    aTimestampTz->mTimestamp = sUtc;
    aTimestampTz->mTimeZone  = aTimeZone;
    return STL_SUCCESS;
}

stlStatus dtdDtlExpTime2Time( const dtlExpTime * aDtlExpTime,
                              stlInt32           aFractionalSecond,
                              stlInt32           aPrecision,
                              dtlTimeType      * aTime,
                              stlErrorStack    * aErrorStack )
{
    stlInt64 sTime;

    // The value is reduced modulo a day before the comparison, so 24:00:00 is stored as 0 and is
    // no error. What the comparison stops is a negative remainder, from negative fields.
    if( ( dtdTimeOfDay( aDtlExpTime, aFractionalSecond, &sTime ) == STL_FALSE ) ||
        ( dtdRoundTimeOfDay( sTime, aPrecision, &sTime ) == STL_FALSE ) ||
        ( (stlUInt64)sTime > (stlUInt64)DTL_TIME_MAX ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aTime = sTime;
    return STL_SUCCESS;
}

stlStatus dtdDtlExpTime2TimeTz( const dtlExpTime * aDtlExpTime,
                                stlInt32           aFractionalSecond,
                                stlInt32           aPrecision,
                                stlInt32           aTimeZone,
                                dtlTimeTzType    * aTimeTz,
                                stlErrorStack    * aErrorStack )
{
    stlInt64 sTime;
    stlInt64 sUtc;

    if( dtdDtlExpTime2Time( aDtlExpTime, aFractionalSecond, aPrecision, &sTime, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    (void)dtdShiftByZone( sTime, aTimeZone, 1, &sUtc );
    // Stored without reduction to one day, so it can be negative or exceed a day. Code that reads
    // it must subtract mTimeZone before treating it as a time of day.
    aTimeTz->mTime     = sUtc;
    aTimeTz->mTimeZone = aTimeZone;
    return STL_SUCCESS;
}

// Keeps the full microseconds: there is no precision, no rounding and no comparison with
// DTL_TIMESTAMP_MAX, just the year and overflow tests.
stlStatus dtdDtlExpTime2DateTimeOffset( const dtlExpTime * aDtlExpTime,
                                        stlInt32           aFractionalSecond,
                                        stlInt64         * aOffset,
                                        stlErrorStack    * aErrorStack )
{
    stlInt64 sLocal;

    if( ( dtdIsYearInRange( aDtlExpTime ) == STL_FALSE ) ||
        ( dtdLocalMicroseconds( aDtlExpTime, aFractionalSecond, &sLocal ) == STL_FALSE ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aOffset = sLocal;
    return STL_SUCCESS;
}

/*
 * Precision
 */
stlStatus dtdCheckFractionalSecondPrecision( dtlDataType     aDataType,
                                             stlInt64        aPrecision,
                                             stlInt32      * aResult,
                                             stlErrorStack * aErrorStack )
{
    // An unspecified precision means the maximum of 6, at which rounding changes nothing. This is
    // tested ahead of the range so that the marker value is not reported as an error.
    if( aPrecision == DTL_NOT_APPLICABLE )
    {
        *aResult = DTL_FRACTIONAL_SECOND_MAX_PRECISION;
        return STL_SUCCESS;
    }
    if( ( aPrecision < 0 ) || ( aPrecision > DTL_FRACTIONAL_SECOND_MAX_PRECISION ) )
    {
        // The type is used here just to name it in the message. The index is limited because a
        // type number of DTL_TYPE_MAX or more has no entry in dtlDataTypeName; such a type is
        // reported as TIMESTAMP.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_FRACTIONAL_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[aDataType < DTL_TYPE_MAX ? aDataType : DTL_TYPE_TIMESTAMP],
                      aPrecision, (stlInt64)0, (stlInt64)DTL_FRACTIONAL_SECOND_MAX_PRECISION );
        return STL_FAILURE;
    }
    *aResult = (stlInt32)aPrecision;
    return STL_SUCCESS;
}

/*
 * Rounding in place
 */
stlStatus dtdAdjustTimestamp( dtlTimestampType * aTimestamp, stlInt32 aPrecision, stlErrorStack * aErrorStack )
{
    stlInt32 sPrecision;
    stlInt64 sRounded;

    // The precision must be resolved first: DTL_NOT_APPLICABLE is a legal argument here but not a
    // legal table index.
    if( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP, aPrecision, &sPrecision,
                                           aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    if( dtdRound( *aTimestamp, sPrecision, &sRounded ) == STL_FALSE )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aTimestamp = sRounded;
    // The rounded value has already been stored at this point, so a range failure leaves the
    // argument changed, while a bad precision or an overflow in dtdRound does not.
    if( (stlUInt64)sRounded > (stlUInt64)DTL_TIMESTAMP_MAX )
    {
        return dtdPushOverflow( aErrorStack );
    }
    return STL_SUCCESS;
}

stlStatus dtdAdjustDate( dtlDateType * aDate, stlErrorStack * aErrorStack )
{
    // A DATE holds whole seconds, and the fraction is cut off and not rounded: 12:00:00.9 becomes
    // 12:00:00.
    stlInt64 sDate = ( *aDate / DTL_USECS_PER_SEC ) * DTL_USECS_PER_SEC;

    if( (stlUInt64)sDate > (stlUInt64)DTL_DATE_MAX )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aDate = sDate;
    return STL_SUCCESS;
}

stlStatus dtdAdjustTime( dtlTimeType * aTime, stlInt32 aPrecision, stlErrorStack * aErrorStack )
{
    stlInt32 sPrecision;
    stlInt64 sTime;

    if( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME, aPrecision, &sPrecision, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // Rounding up to midnight wraps to 0, so 23:59:59.6 at precision 0 becomes 00:00:00 without an
    // error.
    if( dtdRoundTimeOfDay( *aTime, sPrecision, &sTime ) == STL_FALSE )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aTime = sTime;
    if( (stlUInt64)sTime > (stlUInt64)DTL_TIME_MAX )
    {
        return dtdPushOverflow( aErrorStack );
    }
    return STL_SUCCESS;
}

stlStatus dtdAdjustTimestampTz( dtlTimestampTzType * aTimestampTz, stlInt32 aPrecision, stlErrorStack * aErrorStack )
{
    stlInt32 sPrecision;
    stlInt32 sZone = aTimestampTz->mTimeZone;
    stlInt64 sLocal;

    if( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                           aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // The image holds UTC, but the limits apply to the local time, so the zone is taken off, the
    // value rounded and tested, and the zone put back. Unlike dtdAdjustTimestamp, a failure leaves
    // the image untouched.
    if( ( dtdShiftByZone( aTimestampTz->mTimestamp, sZone, -1, &sLocal ) == STL_FALSE ) ||
        ( dtdRound( sLocal, sPrecision, &sLocal ) == STL_FALSE ) ||
        ( (stlUInt64)sLocal > (stlUInt64)DTL_TIMESTAMP_MAX ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    aTimestampTz->mTimestamp = sLocal + (stlInt64)sZone * DTL_USECS_PER_SEC;
    return STL_SUCCESS;
}

stlStatus dtdAdjustTimeTz( dtlTimeTzType * aTimeTz, stlInt32 aPrecision, stlErrorStack * aErrorStack )
{
    stlInt32 sPrecision;
    stlInt32 sZone = aTimeTz->mTimeZone;
    stlInt64 sLocal;

    if( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                           aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // Here local time is essential: midnight is a local boundary, and the stored UTC value may be
    // negative. In zone -32400, local 23:59:59.6 at precision 0 wraps to 0 and is stored as
    // -32400000000.
    if( ( dtdShiftByZone( aTimeTz->mTime, sZone, -1, &sLocal ) == STL_FALSE ) ||
        ( dtdRoundTimeOfDay( sLocal, sPrecision, &sLocal ) == STL_FALSE ) ||
        ( (stlUInt64)sLocal > (stlUInt64)DTL_TIME_MAX ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    aTimeTz->mTime = sLocal + (stlInt64)sZone * DTL_USECS_PER_SEC;
    return STL_SUCCESS;
}

/*
 * Conversions
 */
stlStatus dtdTimestampTzToDate( const dtlTimestampTzType * aTimestampTz,
                                dtlDateType              * aDate,
                                stlErrorStack            * aErrorStack )
{
    stlInt64 sLocal;

    // The date wanted is the one on the clock of the value's own zone, so the conversion to local
    // time precedes the cut to whole seconds. The time of day is kept.
    if( dtdShiftByZone( aTimestampTz->mTimestamp, aTimestampTz->mTimeZone, -1, &sLocal ) == STL_FALSE )
    {
        return dtdPushOverflow( aErrorStack );
    }
    sLocal = ( sLocal / DTL_USECS_PER_SEC ) * DTL_USECS_PER_SEC;
    if( (stlUInt64)sLocal > (stlUInt64)DTL_DATE_MAX )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aDate = sLocal;
    return STL_SUCCESS;
}

stlStatus dtdTimestampTzToTimestamp( const dtlTimestampTzType * aTimestampTz,
                                     stlInt32                   aPrecision,
                                     dtlTimestampType         * aTimestamp,
                                     stlErrorStack            * aErrorStack )
{
    stlInt32 sPrecision;
    stlInt64 sLocal;

    if( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP, aPrecision, &sPrecision,
                                           aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // Passing sLocal as both input and output works because dtdRound takes its input by value. The
    // zone itself is dropped from the result.
    if( ( dtdShiftByZone( aTimestampTz->mTimestamp, aTimestampTz->mTimeZone, -1, &sLocal ) == STL_FALSE ) ||
        ( dtdRound( sLocal, sPrecision, &sLocal ) == STL_FALSE ) ||
        ( (stlUInt64)sLocal > (stlUInt64)DTL_TIMESTAMP_MAX ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aTimestamp = sLocal;
    return STL_SUCCESS;
}

stlStatus dtdTimestampTzToTime( const dtlTimestampTzType * aTimestampTz,
                                stlInt32                   aPrecision,
                                dtlTimeType              * aTime,
                                stlErrorStack            * aErrorStack )
{
    stlInt32 sPrecision;
    stlInt64 sLocal;

    if( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME, aPrecision, &sPrecision, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    if( dtdShiftByZone( aTimestampTz->mTimestamp, aTimestampTz->mTimeZone, -1, &sLocal ) == STL_FALSE )
    {
        return dtdPushOverflow( aErrorStack );
    }
    // Whole days are dropped, leaving the time since local midnight. Rounding then works on a
    // small number, and a carry to midnight wraps to 0 in dtdRoundTimeOfDay.
    sLocal -= ( sLocal / DTL_USECS_PER_DAY ) * DTL_USECS_PER_DAY;
    if( ( dtdRoundTimeOfDay( sLocal, sPrecision, &sLocal ) == STL_FALSE ) ||
        ( (stlUInt64)sLocal > (stlUInt64)DTL_TIME_MAX ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    *aTime = sLocal;
    return STL_SUCCESS;
}

stlStatus dtdTimestampTzToTimeTz( const dtlTimestampTzType * aTimestampTz,
                                  stlInt32                   aPrecision,
                                  dtlTimeTzType            * aTimeTz,
                                  stlErrorStack            * aErrorStack )
{
    stlInt64 sTime;
    stlInt32 sZone = aTimestampTz->mTimeZone;

    if( dtdTimestampTzToTime( aTimestampTz, aPrecision, &sTime, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // The time of day is found in local time and then shifted back, which gives the same form as
    // dtdDtlExpTime2TimeTz. Reducing the UTC timestamp modulo a day instead could give an image
    // that differs by one day: local 01:00 in zone -32400 is -8 hours here, not 16.
    aTimeTz->mTime     = sTime + (stlInt64)sZone * DTL_USECS_PER_SEC;
    aTimeTz->mTimeZone = sZone;
    return STL_SUCCESS;
}

// Both types count microseconds from Julian day 0, so the value is copied unchanged and no range
// or precision test is made.
stlStatus dtdDateToTimestamp( dtlDateType aDate, dtlTimestampType * aTimestamp )
{
    *aTimestamp = aDate;
    return STL_SUCCESS;
}

stlStatus dtdDateToTimestampTz( dtlDateType          aDate,
                                dtlTimestampTzType * aTimestampTz,
                                dtlFuncVector      * aVectorFunc,
                                void               * aVectorArg,
                                stlErrorStack      * aErrorStack )
{
    // The callback returns a GMT offset, positive to the east, and the image wants the opposite
    // sign. aVectorFunc is used without a NULL test, so it and its mGetGMTOffsetFunc must be set.
    stlInt32 sZone = -aVectorFunc->mGetGMTOffsetFunc( aVectorArg );
    stlInt64 sUtc;

    // The date is read as local time in the zone just obtained: midnight at an offset of 32400 is
    // stored as 15:00 UTC of the previous day.
    if( dtdShiftByZone( aDate, sZone, 1, &sUtc ) == STL_FALSE )
    {
        return dtdPushError( DTL_ERRCODE_INVALID_DATE, aErrorStack );
    }
    aTimestampTz->mTimestamp = sUtc;
    aTimestampTz->mTimeZone  = sZone;
    return STL_SUCCESS;
}

/*
 * From a stlTime
 */
stlStatus dtdDateSetValueFromStlTimeAndTimeZone( stlTime         aStlTime,
                                                 stlInt32        aGMTOffset,
                                                 dtlDataValue  * aValue,
                                                 stlErrorStack * aErrorStack )
{
    stlInt64 sLocal;
    stlInt64 sDate;

    if( dtdStlTimeToLocal( aStlTime, aGMTOffset, &sLocal ) == STL_FALSE )
    {
        return dtdPushOverflow( aErrorStack );
    }
    sDate = ( sLocal / DTL_USECS_PER_SEC ) * DTL_USECS_PER_SEC;
    // The offset can move a valid stlTime out of range, so the local value is held to the stlTime
    // limits too. An stlTime of 0 with an offset of -3600 falls one hour before the epoch and is
    // rejected.
    if( ( (stlUInt64)sDate > (stlUInt64)DTL_DATE_MAX ) ||
        ( sDate - DTL_EPOCH_TIMESTAMP < 0 ) || ( sDate - DTL_EPOCH_TIMESTAMP > DTL_MAX_STL_TIME_DATE ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    return dtdStoreImage( aValue, &sDate, DTL_DATE_SIZE, aErrorStack );
}

stlStatus dtdTimestampTzSetValueFromStlTimeAndTimeZone( stlTime         aStlTime,
                                                        stlInt32        aGMTOffset,
                                                        stlInt32        aPrecision,
                                                        dtlDataValue  * aValue,
                                                        stlErrorStack * aErrorStack )
{
    dtlTimestampTzType sImage;
    stlInt32           sPrecision;
    stlInt64           sLocal;

    if( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                           aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // Rounding precedes the range tests because it can push the value past either maximum. The
    // limits are checked on local time, before the zone is added back.
    if( ( dtdStlTimeToLocal( aStlTime, aGMTOffset, &sLocal ) == STL_FALSE ) ||
        ( dtdRound( sLocal, sPrecision, &sLocal ) == STL_FALSE ) ||
        ( (stlUInt64)sLocal > (stlUInt64)DTL_TIMESTAMP_MAX ) ||
        ( sLocal - DTL_EPOCH_TIMESTAMP < 0 ) || ( sLocal - DTL_EPOCH_TIMESTAMP > DTL_MAX_STL_TIME ) )
    {
        return dtdPushOverflow( aErrorStack );
    }
    sImage.mTimeZone  = -aGMTOffset;
    // The zone is the negated offset, so this undoes the shift made by dtdStlTimeToLocal, and the
    // image holds UTC, rounded and counted from Julian day 0.
    sImage.mTimestamp = sLocal + (stlInt64)sImage.mTimeZone * DTL_USECS_PER_SEC;
    return dtdStoreImage( aValue, &sImage, DTL_TIMESTAMPTZ_SIZE, aErrorStack );
}

stlStatus dtdTimeTzSetValueFromStlTimeAndTimeZone( stlTime         aStlTime,
                                                   stlInt32        aGMTOffset,
                                                   stlInt32        aPrecision,
                                                   dtlDataValue  * aValue,
                                                   stlErrorStack * aErrorStack )
{
    dtlTimeTzType sImage;
    stlInt32      sPrecision;
    stlInt64      sLocal;

    if( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                           aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // Tested here because dtdStlTimeToLocal is not used: a time of day needs no epoch added. It
    // also excludes negative values before the remainder is taken below.
    if( (stlUInt64)aStlTime > (stlUInt64)DTL_MAX_STL_TIME )
    {
        return dtdPushOverflow( aErrorStack );
    }
    // Taking the day off first keeps the sum small, less than a day plus the offset, so the
    // rounding below cannot overflow. An stlTime at 20:00 with an offset of 32400 gives 104400
    // seconds, which dtdIntoDay turns into 18000, or 05:00.
    sLocal = aStlTime % DTL_USECS_PER_DAY + (stlInt64)aGMTOffset * DTL_USECS_PER_SEC;
    (void)dtdRound( sLocal, sPrecision, &sLocal );
    /* a western offset makes it the previous day's time, an eastern one may pass midnight */
    sLocal = dtdIntoDay( sLocal );

    sImage.mTimeZone = -aGMTOffset;
    // Not reduced again after the shift: the 05:00 of the example is stored as 18000 - 32400 =
    // -14400 seconds, the same form that dtdDtlExpTime2TimeTz produces.
    sImage.mTime     = sLocal + (stlInt64)sImage.mTimeZone * DTL_USECS_PER_SEC;
    return dtdStoreImage( aValue, &sImage, DTL_TIMETZ_SIZE, aErrorStack );
}

/*
 * ISO 8601 weeks.  The Monday on or before a day floors toward the past,
 * so the weeks of 4713 BC (negative day numbers) come out right too.
 */
namespace
{

/* Week number and ISO year of a date. */
void dtdISOWeekAndYear( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay, stlInt32 * aWeek, stlInt32 * aISOYear )
{
    stlInt32 sDay   = dtdDate2JulianDate( aYear, aMonth, aDay );
    // ISO week 1 is the week that contains 4 January, so its Monday is the start of the ISO year.
    // That Monday can fall between 29 December and 4 January.
    stlInt32 sStart = dtdMondayOnOrBefore( dtdDate2JulianDate( aYear, 1, 4 ) );
    stlInt32 sNext;
    stlInt32 sWeek;
    stlInt32 sISOYear = aYear;

    // Days before that Monday belong to the last week of the previous ISO year. For 2021-01-01 the
    // start moves from 2021-01-04 to 2019-12-30; the difference is 368 days, so the week is 368 /
    // 7 + 1 = 53 of 2020.
    if( sDay < sStart )
    {
        sStart   = dtdMondayOnOrBefore( dtdDate2JulianDate( aYear - 1, 1, 4 ) );
        sISOYear = aYear - 1;
    }
    sWeek = ( sDay - sStart ) / 7 + 1;

    // The next ISO year starts 52 or 53 weeks after this one, so days in earlier weeks cannot
    // belong to it and the extra day calculation is skipped. 2024-12-30 first counts as week 53,
    // but it is the Monday that starts 2025, so it becomes week 1 of 2025.
    if( sWeek >= 52 )
    {
        sNext = dtdMondayOnOrBefore( dtdDate2JulianDate( aYear + 1, 1, 4 ) );
        if( sDay >= sNext )
        {
            sWeek    = ( sDay - sNext ) / 7 + 1;
            sISOYear = aYear + 1;
        }
    }

    *aWeek    = sWeek;
    *aISOYear = sISOYear;
}

} // namespace

void dtdDate2ISOWeek( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay, stlInt32 * aWeek )
{
    stlInt32 sISOYear;
    dtdISOWeekAndYear( aYear, aMonth, aDay, aWeek, &sISOYear );
}

void dtdDate2ISOYear( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay, stlInt32 * aISOYear )
{
    stlInt32 sWeek;
    dtdISOWeekAndYear( aYear, aMonth, aDay, &sWeek, aISOYear );
}

// Gives the Monday of a week. *aYear and *aMonth are inputs as well: they carry the calendar year
// and month of the date the week was taken from. *aDay is output alone. On failure all three keep
// their values.
stlStatus dtdISOWeek2Date( stlInt32        aWeek,
                           stlInt32      * aYear,
                           stlInt32      * aMonth,
                           stlInt32      * aDay,
                           stlErrorStack * aErrorStack )
{
    stlInt64 sJulian;
    stlInt32 sYear = *aYear;

    // Turns the calendar year into the ISO year. Week 1 seen in December belongs to the next year,
    // and week 52 or 53 seen in January to the previous one.
    if( ( aWeek == 1 ) && ( *aMonth == 12 ) )
    {
        sYear++;
    }
    else if( ( aWeek >= 52 ) && ( *aMonth == 1 ) )
    {
        sYear--;
    }

    // Week 53 with January 2021 uses 2020: the Monday on or before 2020-01-04 is 2019-12-30, and
    // 52 * 7 = 364 days later is 2020-12-28.
    sJulian = (stlInt64)( aWeek - 1 ) * 7 + dtdMondayOnOrBefore( dtdDate2JulianDate( sYear, 1, 4 ) );
    // aWeek itself is not checked, and the Monday of a week at the very start of the calendar can
    // fall before day 0, so the resulting day is tested before dtdJulianDate2Date, which makes no
    // test of its own.
    if( ( sJulian < 0 ) || ( sJulian > DTL_MAX_JULIAN_DAY ) )
    {
        return dtdPushError( DTL_ERRCODE_NOT_A_VALID_DATE, aErrorStack );
    }
    return dtdJulianDate2Date( (stlInt32)sJulian, aYear, aMonth, aDay, aErrorStack );
}
