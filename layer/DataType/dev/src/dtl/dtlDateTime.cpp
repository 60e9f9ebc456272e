/*
 * dtlDateTime.cpp: the datetime entry points of the ODBC value
 * conversions: field checks, values from and to the fields of ODBC
 * date/time structures, rounding, conversions out of TIMESTAMP WITH TIME
 * ZONE, and the one-call setters from text.
 *
 * ODBC structures count the years before Christ as negative numbers
 * without a year 0; images hold astronomical years (0 is 1 BC).
 */
#include <dtdDateTimeValue.h>

namespace
{

/* An ODBC year as the astronomical year of the images: -1 (1 BC) and 0 both become 0. */
inline stlInt32 dtlToAstronomicalYear( stlInt32 aYear )
{
    // Only negative years shift, so -1 becomes 0, -5 becomes -4 and 2024 stays as it is. Adding 1
    // to a negative number cannot overflow.
    return ( aYear < 0 ) ? aYear + 1 : aYear;
}

/* The way back: 0 becomes -1. */
inline stlInt32 dtlFromAstronomicalYear( stlInt32 aYear )
{
    // Not an exact inverse of dtlToAstronomicalYear: -5 goes to -4 and returns as -5, but a
    // caller's year 0 is stored as 0 and comes back as -1. Years read from an image are therefore
    // never 0.
    return ( aYear <= 0 ) ? aYear - 1 : aYear;
}

// Last step of the five setters from time info. They build the image in a local variable and pass
// it here, so the caller's buffer is written only after the conversion has succeeded.
stlStatus dtlStoreImage( dtlDataValue * aValue, const void * aImage, stlInt64 aSize, stlErrorStack * aErrorStack )
{
    // The limit is the capacity recorded in the value itself. When the image does not fit, an
    // error is pushed and neither the bytes nor mLength change, so the old value stays whole.
    if( aValue->mBufferSize < aSize )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    DTD_COPY_BYTES( aValue->mValue, aImage, aSize );
    // The length is set together with the bytes, so it matches the image size of the type just
    // stored and not that of an earlier value.
    aValue->mLength = aSize;
    return STL_SUCCESS;
}

// Gathers the caller's fields into the broken-down form that the dtd conversions take. Only the
// year is translated; the other fields are copied unchecked, so out-of-range input travels on to
// the conversion that follows.
dtlExpTime dtlMakeExpTime( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay,
                           stlInt32 aHour, stlInt32 aMinute, stlInt32 aSecond )
{
    // Zeroing first gives a defined value to any member that is not assigned below.
    dtlExpTime sDtlExpTime = {};

    // The full year is stored here and the month below keeps its 1 to 12 numbering, unlike struct
    // tm with its 1900 offset and months from 0.
    sDtlExpTime.mYear   = dtlToAstronomicalYear( aYear );
    sDtlExpTime.mMonth  = aMonth;
    sDtlExpTime.mDay    = aDay;
    sDtlExpTime.mHour   = aHour;
    sDtlExpTime.mMinute = aMinute;
    sDtlExpTime.mSecond = aSecond;
    return sDtlExpTime;
}

/* An encoding from the caller, checked before it indexes a table: others take the filler's slot. */
inline dtlUnicodeEncoding dtlCheckedEncoding( dtlUnicodeEncoding aEncoding )
{
    return ( ( aEncoding == DTL_UNICODE_UTF16 ) || ( aEncoding == DTL_UNICODE_UTF32 ) ) ? aEncoding : DTL_UNICODE_NONE;
}

/* The zone of ODBC zone fields (hour and minute of the GMT offset). */
inline stlInt32 dtlZoneOf( stlInt32 aTimeZoneHour, stlInt32 aTimeZoneMinute )
{
    // The stored zone has the opposite sign of the GMT offset: +9:00 gives -32400 and -3:30,
    // passed as -3 and -30, gives 12600. Both fields must carry the same sign, because they are
    // simply added. The sum is formed in 64 bits so that the multiplication cannot overflow before
    // the result is narrowed.
    return (stlInt32)-( (stlInt64)aTimeZoneHour * DTL_SECS_PER_HOUR + (stlInt64)aTimeZoneMinute * DTL_SECS_PER_MINUTE );
}

/* Sign (1 plus, 0 minus) and magnitudes of a zone. */
void dtlSplitZone( stlInt32 aTimeZone, stlInt32 * aSign, stlInt32 * aHour, stlInt32 * aMinute )
{
    // Undoes the sign convention of dtlZoneOf. A zone of -19800 gives sign 1, hour 5, minute 30;
    // 12600 gives sign 0, hour 3, minute 30; and 0 counts as plus. Negating in 64 bits keeps the
    // lowest 32-bit value from overflowing. Seconds beyond a whole minute are dropped, so -19815
    // also reads as 5:30.
    stlInt64 sMagnitude = ( aTimeZone <= 0 ) ? -(stlInt64)aTimeZone : (stlInt64)aTimeZone;

    *aSign   = ( aTimeZone <= 0 ) ? 1 : 0;
    *aHour   = (stlInt32)( sMagnitude / DTL_SECS_PER_HOUR );
    *aMinute = (stlInt32)( ( sMagnitude % DTL_SECS_PER_HOUR ) / DTL_SECS_PER_MINUTE );
}

} // namespace

/*
 * Field checks.  The leap and range tests apply to the astronomical year
 * the fields stand for (1 BC, given as -1 or 0, is a leap year).
 */
stlBool dtlIsValidateDate( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay )
{
    // The tests below use this converted year, so year -1 with month 2 and day 29 passes the day
    // test: it becomes year 0, which is a leap year.
    stlInt32 sYear = dtlToAstronomicalYear( aYear );

    // This test has to come first, because the month indexes dtlDayTab in the next one and a month
    // of 0 or 13 would read outside its row.
    if( ( aMonth < 1 ) || ( aMonth > 12 ) || ( aDay < 1 ) || ( aDay > 31 ) )
    {
        return STL_FALSE;
    }
    // The first index picks the leap or common year row and the second the month counted from 0,
    // so February is column 1.
    if( aDay > dtlDayTab[DTL_IS_LEAP( sYear ) ? 1 : 0][aMonth - 1] )
    {
        return STL_FALSE;
    }
    // Years strictly above the minimum are valid in full, up to and including DTL_MAX_YEAR. The
    // minimum year is left out because only its end is in range.
    if( ( sYear > DTL_MIN_YEAR ) && ( sYear <= DTL_MAX_YEAR ) )
    {
        return STL_TRUE;
    }
    // In the lowest year the range starts on November 24: November 23 is refused, while November
    // 24 and every day of December are accepted. The day was already checked against the length of
    // the month.
    if( sYear == DTL_MIN_YEAR )
    {
        return ( ( aMonth == 12 ) || ( ( aMonth == 11 ) && ( aDay >= 24 ) ) ) ? STL_TRUE : STL_FALSE;
    }
    return STL_FALSE;
}

stlBool dtlIsValidateTime( stlInt32 aHour, stlInt32 aMinute, stlInt32 aSecond )
{
    // Hour 24 and second 60 are refused, so neither 24:00:00 nor a leap second counts as a valid
    // time.
    return ( ( aHour >= 0 ) && ( aHour <= 23 ) && ( aMinute >= 0 ) && ( aMinute <= 59 ) &&
             ( aSecond >= 0 ) && ( aSecond <= 59 ) ) ? STL_TRUE : STL_FALSE;
}

stlBool dtlIsValidateTimestamp( stlInt32 aYear,
                                stlInt32 aMonth,
                                stlInt32 aDay,
                                stlInt32 aHour,
                                stlInt32 aMinute,
                                stlInt32 aSecond,
                                stlInt32 aFraction )
{
    // The fraction is in microseconds, 0 to 999999. The unsigned cast covers both ends with one
    // comparison: -1 turns into 4294967295 and fails the upper limit.
    return ( dtlIsValidateDate( aYear, aMonth, aDay ) && dtlIsValidateTime( aHour, aMinute, aSecond ) &&
             ( (stlUInt32)aFraction < 1000000 ) ) ? STL_TRUE : STL_FALSE;
}

/* Hour and minute of one sign; the minute alone is not limited to 0..59. */
stlBool dtlIsValidateTimeZone( stlInt32 aTimeZoneHour, stlInt32 aTimeZoneMinute )
{
    stlInt64 sOffset;

    // A zero in either field goes with both signs, so 0 and -30 is accepted as an offset of minus
    // half an hour, while 5 and -30 is refused as ambiguous.
    if( ( ( aTimeZoneHour > 0 ) && ( aTimeZoneMinute < 0 ) ) || ( ( aTimeZoneHour < 0 ) && ( aTimeZoneMinute > 0 ) ) )
    {
        return STL_FALSE;
    }
    // Only the total counts: hour 1 with minute 90 gives 9000 seconds, the same as 2:30, and
    // passes if that lies within the limit. The 64-bit sum keeps extreme arguments from wrapping
    // round into the accepted range.
    sOffset = (stlInt64)aTimeZoneHour * DTL_SECS_PER_HOUR + (stlInt64)aTimeZoneMinute * DTL_SECS_PER_MINUTE;
    // Both limits are inclusive, so the largest offset itself is valid in either direction.
    return ( ( sOffset >= -DTL_TIME_ZONE_MAX_OFFSET ) && ( sOffset <= DTL_TIME_ZONE_MAX_OFFSET ) ) ?
        STL_TRUE : STL_FALSE;
}

/*
 * Values from time info (the available size, the vector and its argument are not used)
 */
stlStatus dtlDateSetValueFromTimeInfo( stlInt32        aYear,
                                       stlInt32        aMonth,
                                       stlInt32        aDay,
                                       stlInt32        aHour,
                                       stlInt32        aMinute,
                                       stlInt32        aSecond,
                                       stlInt64        aAvailableSize,
                                       dtlDataValue  * aValue,
                                       dtlFuncVector * aVectorFunc,
                                       void          * aVectorArg,
                                       stlErrorStack * aErrorStack )
{
    // The clock fields go into the breakdown along with the date, although the result is a date
    // image.
    dtlExpTime  sDtlExpTime = dtlMakeExpTime( aYear, aMonth, aDay, aHour, aMinute, aSecond );
    dtlDateType sDate;

    (void)aAvailableSize; (void)aVectorFunc; (void)aVectorArg;

    // A failed STL_TRY continues at STL_FINISH and returns STL_FAILURE, with aValue still
    // untouched.
    STL_TRY( dtdDtlExpTime2Date( &sDtlExpTime, &sDate, aErrorStack ) == STL_SUCCESS );
    return dtlStoreImage( aValue, &sDate, DTL_DATE_SIZE, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlTimeSetValueFromTimeInfo( stlInt32        aHour,
                                       stlInt32        aMinute,
                                       stlInt32        aSecond,
                                       stlInt32        aFraction,
                                       stlInt64        aPrecision,
                                       stlInt64        aAvailableSize,
                                       dtlDataValue  * aValue,
                                       dtlFuncVector * aVectorFunc,
                                       void          * aVectorArg,
                                       stlErrorStack * aErrorStack )
{
    // A time has no date part, so year, month and day are passed as 0. The year conversion leaves
    // 0 as it is.
    dtlExpTime  sDtlExpTime = dtlMakeExpTime( 0, 0, 0, aHour, aMinute, aSecond );
    dtlTimeType sTime;
    stlInt32    sPrecision;

    (void)aAvailableSize; (void)aVectorFunc; (void)aVectorArg;

    // This has to precede the conversion: it checks the caller's 64-bit precision for the type and
    // delivers the 32-bit sPrecision that the next call uses.
    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME, aPrecision, &sPrecision, aErrorStack ) == STL_SUCCESS );
    // The fraction travels beside the breakdown, not inside it, because dtlMakeExpTime does not
    // take one. The timestamp setters pass it the same way.
    STL_TRY( dtdDtlExpTime2Time( &sDtlExpTime, aFraction, sPrecision, &sTime, aErrorStack ) == STL_SUCCESS );
    return dtlStoreImage( aValue, &sTime, DTL_TIME_SIZE, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlTimestampSetValueFromTimeInfo( stlInt32        aYear,
                                            stlInt32        aMonth,
                                            stlInt32        aDay,
                                            stlInt32        aHour,
                                            stlInt32        aMinute,
                                            stlInt32        aSecond,
                                            stlInt32        aFraction,
                                            stlInt64        aPrecision,
                                            stlInt64        aAvailableSize,
                                            dtlDataValue  * aValue,
                                            dtlFuncVector * aVectorFunc,
                                            void          * aVectorArg,
                                            stlErrorStack * aErrorStack )
{
    // Years before Christ are given in the ODBC count here, so year -1 reaches the conversion as
    // 0.
    dtlExpTime       sDtlExpTime = dtlMakeExpTime( aYear, aMonth, aDay, aHour, aMinute, aSecond );
    dtlTimestampType sTimestamp;
    stlInt32         sPrecision;

    (void)aAvailableSize; (void)aVectorFunc; (void)aVectorArg;

    // The precision is checked against the type named here, so the type constant must agree with
    // the conversion called next.
    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdDtlExpTime2Timestamp( &sDtlExpTime, aFraction, sPrecision, &sTimestamp,
                                      aErrorStack ) == STL_SUCCESS );
    return dtlStoreImage( aValue, &sTimestamp, DTL_TIMESTAMP_SIZE, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlTimeTzSetValueFromTimeInfo( stlInt32        aHour,
                                         stlInt32        aMinute,
                                         stlInt32        aSecond,
                                         stlInt32        aFraction,
                                         stlInt32        aTimeZoneHour,
                                         stlInt32        aTimeZoneMinute,
                                         stlInt64        aPrecision,
                                         stlInt64        aAvailableSize,
                                         dtlDataValue  * aValue,
                                         dtlFuncVector * aVectorFunc,
                                         void          * aVectorArg,
                                         stlErrorStack * aErrorStack )
{
    dtlExpTime    sDtlExpTime = dtlMakeExpTime( 0, 0, 0, aHour, aMinute, aSecond );
    dtlTimeTzType sTimeTz;
    stlInt32      sPrecision;

    (void)aAvailableSize; (void)aVectorFunc; (void)aVectorArg;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    // The zone is passed in the stored sign, the negative of the GMT offset, which dtlZoneOf works
    // out from the two fields. Passing the raw offset would turn zones east of Greenwich into
    // zones west of it.
    STL_TRY( dtdDtlExpTime2TimeTz( &sDtlExpTime, aFraction, sPrecision, dtlZoneOf( aTimeZoneHour, aTimeZoneMinute ),
                                   &sTimeTz, aErrorStack ) == STL_SUCCESS );
    // The length is the image constant and not sizeof. dtlGetTimeInfoFromTimeTz copies the same
    // number of bytes back, so the two must stay in step.
    return dtlStoreImage( aValue, &sTimeTz, DTL_TIMETZ_SIZE, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlTimestampTzSetValueFromTimeInfo( stlInt32        aYear,
                                              stlInt32        aMonth,
                                              stlInt32        aDay,
                                              stlInt32        aHour,
                                              stlInt32        aMinute,
                                              stlInt32        aSecond,
                                              stlInt32        aFraction,
                                              stlInt32        aTimeZoneHour,
                                              stlInt32        aTimeZoneMinute,
                                              stlInt64        aPrecision,
                                              stlInt64        aAvailableSize,
                                              dtlDataValue  * aValue,
                                              dtlFuncVector * aVectorFunc,
                                              void          * aVectorArg,
                                              stlErrorStack * aErrorStack )
{
    // The fields are taken over as the caller gave them, without applying the zone; the offset is
    // handed to the conversion separately.
    dtlExpTime         sDtlExpTime = dtlMakeExpTime( aYear, aMonth, aDay, aHour, aMinute, aSecond );
    dtlTimestampTzType sTimestampTz;
    stlInt32           sPrecision;

    (void)aAvailableSize; (void)aVectorFunc; (void)aVectorArg;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    // Fields, fraction and zone are combined into one image here. dtlGetTimeInfoFromTimestampTz
    // takes such an image apart into timestamp and zone again.
    STL_TRY( dtdDtlExpTime2TimestampTz( &sDtlExpTime, aFraction, sPrecision,
                                        dtlZoneOf( aTimeZoneHour, aTimeZoneMinute ), &sTimestampTz,
                                        aErrorStack ) == STL_SUCCESS );
    return dtlStoreImage( aValue, &sTimestampTz, DTL_TIMESTAMPTZ_SIZE, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Time info from images
 */
stlStatus dtlGetTimeInfoFromDate( const dtlDateType * aDate,
                                  stlInt32          * aYear,
                                  stlInt32          * aMonth,
                                  stlInt32          * aDay,
                                  stlInt32          * aHour,
                                  stlInt32          * aMinute,
                                  stlInt32          * aSecond,
                                  stlErrorStack     * aErrorStack )
{
    dtlExpTime sDtlExpTime;   /* the breakdown sets every field read below */

    // A date image is read as a single 64-bit integer. The outputs are assigned only after the
    // breakdown succeeds, so on failure the caller's variables keep their old values.
    STL_TRY( dtdDate2dtlExpTime( dtdReadInt64( aDate ), &sDtlExpTime, aErrorStack ) == STL_SUCCESS );

    *aYear   = dtlFromAstronomicalYear( sDtlExpTime.mYear );
    *aMonth  = sDtlExpTime.mMonth;
    *aDay    = sDtlExpTime.mDay;
    *aHour   = sDtlExpTime.mHour;
    *aMinute = sDtlExpTime.mMinute;
    *aSecond = sDtlExpTime.mSecond;
    // The year handed out is back in the ODBC count, so an image of year 0 reports -1.
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlGetTimeInfoFromTime( const dtlTimeType * aTime,
                                  stlInt32          * aHour,
                                  stlInt32          * aMinute,
                                  stlInt32          * aSecond,
                                  stlInt32          * aFraction,
                                  stlErrorStack     * aErrorStack )
{
    (void)aErrorStack;
    // The timestamp helper serves here because a time image is also read as one 64-bit integer. It
    // fills the caller's variables directly and reports no status, which is why this function has
    // no failure path and leaves the error stack alone.
    dtdTimestamp2Time( dtdReadInt64( aTime ), aHour, aMinute, aSecond, aFraction );
    return STL_SUCCESS;
}

stlStatus dtlGetTimeInfoFromTimestamp( const dtlTimestampType * aTimestamp,
                                       stlInt32               * aYear,
                                       stlInt32               * aMonth,
                                       stlInt32               * aDay,
                                       stlInt32               * aHour,
                                       stlInt32               * aMinute,
                                       stlInt32               * aSecond,
                                       stlInt32               * aFraction,
                                       stlErrorStack          * aErrorStack )
{
    dtlExpTime sDtlExpTime = {};

    // The fraction goes straight into the caller's variable, while the other outputs are copied
    // after success. On failure aFraction may therefore already have been changed, and its content
    // should not be used.
    STL_TRY( dtdTimestamp2dtlExpTime( dtdReadInt64( aTimestamp ), &sDtlExpTime, aFraction,
                                      aErrorStack ) == STL_SUCCESS );

    *aYear   = dtlFromAstronomicalYear( sDtlExpTime.mYear );
    *aMonth  = sDtlExpTime.mMonth;
    *aDay    = sDtlExpTime.mDay;
    *aHour   = sDtlExpTime.mHour;
    *aMinute = sDtlExpTime.mMinute;
    *aSecond = sDtlExpTime.mSecond;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Returns nothing because the breakdown reports no status. The zone comes out as a sign and two
// magnitudes, so an offset of -0:30 remains distinct from +0:30 even though its hour is 0.
void dtlGetTimeInfoFromTimeTz( const dtlTimeTzType * aTimeTz,
                               stlInt32            * aHour,
                               stlInt32            * aMinute,
                               stlInt32            * aSecond,
                               stlInt32            * aFraction,
                               stlInt32            * aTimeZoneSign,
                               stlInt32            * aTimeZoneHour,
                               stlInt32            * aTimeZoneMinute )
{
    dtlExpTime    sDtlExpTime = {};
    dtlTimeTzType sTimeTz;
    stlInt32      sTimeZone;

    // The image is copied into a local structure first, and only its DTL_TIMETZ_SIZE bytes are
    // read from the caller's memory. The breakdown then works on the local copy.
    DTD_COPY_BYTES( &sTimeTz, aTimeTz, DTL_TIMETZ_SIZE );
    dtdTimeTz2dtlExpTime( &sTimeTz, &sDtlExpTime, aFraction, &sTimeZone );

    *aHour   = sDtlExpTime.mHour;
    *aMinute = sDtlExpTime.mMinute;
    *aSecond = sDtlExpTime.mSecond;
    // For a stored zone of -32400 the caller gets sign 1, hour 9 and minute 0. To feed these back
    // into dtlTimeTzSetValueFromTimeInfo, the sign must first be applied to both hour and minute.
    dtlSplitZone( sTimeZone, aTimeZoneSign, aTimeZoneHour, aTimeZoneMinute );
}

stlStatus dtlGetTimeInfoFromTimestampTz( const dtlTimestampTzType * aTimestampTz,
                                         stlInt32                 * aYear,
                                         stlInt32                 * aMonth,
                                         stlInt32                 * aDay,
                                         stlInt32                 * aHour,
                                         stlInt32                 * aMinute,
                                         stlInt32                 * aSecond,
                                         stlInt32                 * aFraction,
                                         stlInt32                 * aTimeZoneSign,
                                         stlInt32                 * aTimeZoneHour,
                                         stlInt32                 * aTimeZoneMinute,
                                         stlErrorStack            * aErrorStack )
{
    dtlExpTime         sDtlExpTime = {};
    dtlTimestampTzType sTimestampTz;
    stlInt32           sTimeZone;

    // As for the time with zone, only the image bytes are copied, here DTL_TIMESTAMPTZ_SIZE of
    // them, before the two members are used separately.
    DTD_COPY_BYTES( &sTimestampTz, aTimestampTz, DTL_TIMESTAMPTZ_SIZE );
    // The stored zone goes in as a value and sTimeZone comes back as an output. The split below
    // uses the returned one, so it must not run before this call has succeeded.
    STL_TRY( dtdTimestampTz2dtlExpTime( sTimestampTz.mTimestamp, sTimestampTz.mTimeZone, &sTimeZone,
                                        &sDtlExpTime, aFraction, aErrorStack ) == STL_SUCCESS );

    *aYear   = dtlFromAstronomicalYear( sDtlExpTime.mYear );
    *aMonth  = sDtlExpTime.mMonth;
    *aDay    = sDtlExpTime.mDay;
    *aHour   = sDtlExpTime.mHour;
    *aMinute = sDtlExpTime.mMinute;
    *aSecond = sDtlExpTime.mSecond;
    // Sign 0 means an offset west of Greenwich: a zone of 12600 is reported as 0, 3 and 30. The
    // magnitudes themselves are never negative.
    dtlSplitZone( sTimeZone, aTimeZoneSign, aTimeZoneHour, aTimeZoneMinute );
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Rounding and conversions
 */
stlStatus dtlAdjustTimestamp( dtlTimestampType * aTimestamp, stlInt32 aPrecision, stlErrorStack * aErrorStack )
{
    // Works in place: the caller's image is handed on for modification, so a caller that still
    // needs the unrounded value must keep a copy. The other three adjust functions do the same for
    // their types.
    return dtdAdjustTimestamp( aTimestamp, aPrecision, aErrorStack );
}

stlStatus dtlAdjustTime( dtlTimeType * aTime, stlInt32 aPrecision, stlErrorStack * aErrorStack )
{
    return dtdAdjustTime( aTime, aPrecision, aErrorStack );
}

stlStatus dtlAdjustTimestampTz( dtlTimestampTzType * aTimestampTz, stlInt32 aPrecision, stlErrorStack * aErrorStack )
{
    // The whole structure is passed, not just its timestamp member, so the zone is at hand for the
    // rounding.
    return dtdAdjustTimestampTz( aTimestampTz, aPrecision, aErrorStack );
}

stlStatus dtlAdjustTimeTz( dtlTimeTzType * aTimeTz, stlInt32 aPrecision, stlErrorStack * aErrorStack )
{
    return dtdAdjustTimeTz( aTimeTz, aPrecision, aErrorStack );
}

stlStatus dtlTimestampTzToDate( const dtlTimestampTzType * aTimestampTz,
                                dtlDateType              * aDate,
                                stlErrorStack            * aErrorStack )
{
    // The one conversion of this group without a precision, since a date holds no fractional
    // seconds.
    return dtdTimestampTzToDate( aTimestampTz, aDate, aErrorStack );
}

stlStatus dtlTimestampTzToTimestamp( const dtlTimestampTzType * aTimestampTz,
                                     stlInt32                   aPrecision,
                                     dtlTimestampType         * aTimestamp,
                                     stlErrorStack            * aErrorStack )
{
    // The source is const and the result goes to a separate image, unlike the in-place adjust
    // functions. The precision is that of the target, and it is passed on without a check here.
    return dtdTimestampTzToTimestamp( aTimestampTz, aPrecision, aTimestamp, aErrorStack );
}

stlStatus dtlTimestampTzToTime( const dtlTimestampTzType * aTimestampTz,
                                stlInt32                   aPrecision,
                                dtlTimeType              * aTime,
                                stlErrorStack            * aErrorStack )
{
    return dtdTimestampTzToTime( aTimestampTz, aPrecision, aTime, aErrorStack );
}

stlStatus dtlTimestampTzToTimeTz( const dtlTimestampTzType * aTimestampTz,
                                  stlInt32                   aPrecision,
                                  dtlTimeTzType            * aTimeTz,
                                  stlErrorStack            * aErrorStack )
{
    // Unlike the three conversions above, the target type has a zone of its own, so aTimeTz
    // receives a zone as well as a time.
    return dtdTimestampTzToTimeTz( aTimestampTz, aPrecision, aTimeTz, aErrorStack );
}

/*
 * One-call setters from text and wide text
 */
#define DTL_DEFINE_DATETIME_SETTERS( aStem, aType )                                                    \
    DTL_DECLARE_SET_FROM_STRING( dtl##aStem##SetValueFromString )                                      \
    {                                                                                                  \
        return dtd##aStem##SetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit,\
                                               aIntervalIndicator, aAvailableSize, aValue,             \
                                               aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,  \
                                               aDestVectorFunc, aDestVectorArg, aErrorStack );         \
    }                                                                                                  \
                                                                                                       \
    DTL_DECLARE_SET_FROM_WCHAR_STRING( dtl##aStem##SetValueFromWCharString )                           \
    {                                                                                                  \
        return dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( aType, dtlCheckedEncoding( aEncoding ) )]( \
            aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,               \
            aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );          \
    }

stlBool dtlIsDefaultDateFormat( const dtlDateTimeFormatInfo * aFormatInfo )
{
    // A missing format description is answered with STL_FALSE here, so dtfIsDefaultDateFormat is
    // never called with a null pointer.
    return ( aFormatInfo != NULL ) ? dtfIsDefaultDateFormat( aFormatInfo ) : STL_FALSE;
}

// Reads a date from text without an error stack: STL_FALSE is the only sign of failure, and no
// message is pushed by this function. aValue is left unchanged in that case, so the caller can
// still try another way of reading the text.
stlBool dtlDateSetValueFromDefaultText( const stlChar * aString,
                                        stlInt64        aStringLength,
                                        stlInt64        aAvailableSize,
                                        dtlDataValue  * aValue )
{
    /* the fields the text leaves out are zero, as the setter starts them */
    dtlExpTime  sDtlExpTime = {};
    dtlDateType sDate;

    // The order matters, because each step relies on the one before: the size test is cheapest and
    // stops everything else, the reader fills the breakdown, and only a breakdown that was read
    // successfully is converted to a date.
    if( ( aAvailableSize < DTL_DATE_SIZE ) ||
        ( dtfReadDefaultDate( aString, aStringLength, &sDtlExpTime ) == STL_FALSE ) ||
        ( dtdExpTimeToDate( &sDtlExpTime, &sDate ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }

    // The copy relies on aAvailableSize, tested above, and does not look at mBufferSize as
    // dtlStoreImage does. The caller must therefore pass a size that mValue really has.
    DTD_COPY_BYTES( aValue->mValue, &sDate, DTL_DATE_SIZE );
    aValue->mLength = DTL_DATE_SIZE;
    return STL_TRUE;
}

// Each line defines two functions. Date, for example, yields dtlDateSetValueFromString, which
// forwards to dtdDateSetValueFromString, and dtlDateSetValueFromWCharString, which calls the table
// entry for the type and the checked encoding. Stem and type constant must belong together: a
// wrong constant would still compile but send wide text to another type's setter. No semicolon
// follows because the macro expands to complete function bodies.
DTL_DEFINE_DATETIME_SETTERS( Date, DTL_TYPE_DATE )
DTL_DEFINE_DATETIME_SETTERS( Time, DTL_TYPE_TIME )
DTL_DEFINE_DATETIME_SETTERS( Timestamp, DTL_TYPE_TIMESTAMP )
DTL_DEFINE_DATETIME_SETTERS( TimeTz, DTL_TYPE_TIME_WITH_TIME_ZONE )
DTL_DEFINE_DATETIME_SETTERS( TimestampTz, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE )
