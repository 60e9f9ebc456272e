/*
 * dtdDateTime.h: calendar arithmetic, datetime images and the value
 * operations of the datetime and interval types.  Internal to the
 * data-type layer.
 */
#ifndef _DTD_DATE_TIME_H_
#define _DTD_DATE_TIME_H_ 1

#include <dtd.h>

/*
 * Image access.  Value buffers (packet data, value blocks) need not be
 * aligned, so images are moved with memcpy.
 */
inline stlInt64 dtdReadInt64( const void * aAddr )
{
    stlInt64 sValue;
    /* Copying into a local gives a properly aligned value whatever the address of aAddr; a cast
       and dereference would be undefined behaviour on a misaligned packet buffer. Exactly 8 bytes
       are read, so the caller must have that many left. The bytes keep their order: an image from
       a machine of the other endianness has to go through its type's reverse operation first, such
       as dtdDateReverseByteOrder for a DATE. */
    DTD_COPY_BYTES( &sValue, aAddr, sizeof( sValue ) );
    return sValue;
}

/* Counterpart of dtdReadInt64, with the destination first. Nothing is returned and no bounds are
   checked, so the caller must already know that 8 bytes are writable at aAddr. */
inline void dtdWriteInt64( void * aAddr, stlInt64 aValue )
{
    /* The size comes from the parameter's type, so 8 bytes are written however small the value is.
       The parameter is a copy of the caller's value, so aAddr may even be the place that value was
       read from. */
    DTD_COPY_BYTES( aAddr, &aValue, sizeof( aValue ) );
}

inline stlInt32 dtdReadInt32( const void * aAddr )
{
    stlInt32 sValue;
    /* Only 4 bytes are copied. Using this on a 64-bit field would pick up half of it, and which
       half depends on the machine's byte order. */
    DTD_COPY_BYTES( &sValue, aAddr, sizeof( sValue ) );
    return sValue;
}

/*
 * Day arithmetic
 */
stlInt32  dtdDate2JulianDate( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay );
/* Unlike dtdDate2JulianDate, this direction reports a status, so check it before using the year,
   month and day. It can turn a day moved by dtdMondayOnOrBefore back into a calendar date. */
stlStatus dtdJulianDate2Date( stlInt32        aJulianDate,
                              stlInt32      * aYear,
                              stlInt32      * aMonth,
                              stlInt32      * aDay,
                              stlErrorStack * aErrorStack );
/* Hands back only the time-of-day parts; no date part is returned, so a caller that also needs the
   date must get it separately, for example from dtdTimestamp2dtlExpTime. */
void      dtdTimestamp2Time( stlInt64   aTime,
                             stlInt32 * aHour,
                             stlInt32 * aMinute,
                             stlInt32 * aSecond,
                             stlInt32 * aFraction );
/* Has no status and no error stack, so a caller cannot learn from it that a field was out of
   range. dtdDtlExpTime2DateTimeOffset is the variant that starts from a broken-down time and does
   return a status. */
void      dtdTime2TimeOffset( stlInt32 aHour, stlInt32 aMinute, stlInt32 aSecond, stlInt32 aFraction,
                              stlInt64 * aResult );
void      dtdTimestamp2Utc( stlInt64 aLocal, stlInt32 aTimeZone, stlInt64 * aUtc );
/* No date goes in, although a zone shift can cross midnight: 23:00 at five hours west of UTC is
   04:00 UTC on the next day. A caller that needs the date to move along with the time should work
   from a full timestamp and dtdTimestamp2Utc. */
void      dtdTime2Utc( stlInt64 aLocal, stlInt32 aTimeZone, stlInt64 * aUtc );

/* The Monday on or before a Julian day (days that are multiples of 7 are Mondays). */
inline stlInt32 dtdMondayOnOrBefore( stlInt32 aJulianDate )
{
    /* The % operator takes the sign of its left operand, so for days before day 0 the rest lies in
       -6..0 instead of 0..6. */
    stlInt32 sRest = aJulianDate % 7;
    /* Adding 7 to a negative rest makes the step go back to the earlier Monday instead of forward
       to the later one. Day 10 has rest 3 and gives 7; day -3 has rest -3, corrected to 4, and
       gives -7. Without the correction day -3 would give 0, a Monday after it. A day that is
       itself a Monday has rest 0 and comes back unchanged. */
    return aJulianDate - ( ( sRest < 0 ) ? sRest + 7 : sRest );
}

/* Day of week (0 Sunday) of a Julian day. */
inline stlInt32 dtdJulianDateToWeekDay( stlInt32 aJulianDate )
{
    /* Multiples of 7 are Mondays, and adding 1 moves them to 1, so that Sunday becomes 0: day 7
       gives 8 % 7 = 1, day 6 gives 7 % 7 = 0. The addition is done in 32 bits, so the argument
       must be below the largest stlInt32. */
    stlInt32 sDay = ( aJulianDate + 1 ) % 7;
    /* Brings days before day 0 into 0..6 as well: day -3 gives -2 above and 5 here, a Friday, four
       days after the Monday at -7. */
    return ( sDay < 0 ) ? sDay + 7 : sDay;
}

/*
 * Image to broken-down time
 */
stlStatus dtdDate2dtlExpTime( dtlDateType aDate, dtlExpTime * aDtlExpTime, stlErrorStack * aErrorStack );
/* The fraction of a second comes out through its own argument beside aDtlExpTime. Keep the two
   together: the conversions back to an image also take them as a pair, and passing only the
   broken-down time on would lose the fraction. */
stlStatus dtdTimestamp2dtlExpTime( dtlTimestampType   aTimestamp,
                                   dtlExpTime       * aDtlExpTime,
                                   stlInt32         * aFractionalSecond,
                                   stlErrorStack    * aErrorStack );
/* The moment and its zone arrive as two plain integers rather than as a dtlTimestampTzType, so a
   caller with separately held values need not build an image first. The zone also has an output of
   its own, beside the broken-down time. */
stlStatus dtdTimestampTz2dtlExpTime( stlInt64        aUtc,
                                     stlInt32        aTimeZone,
                                     stlInt32      * aOutTimeZone,
                                     dtlExpTime    * aDtlExpTime,
                                     stlInt32      * aFractionalSecond,
                                     stlErrorStack * aErrorStack );
/* Returns no status, unlike the date and timestamp versions above, so there is no failure for the
   caller to handle. */
void      dtdTime2dtlExpTime( dtlTimeType aTime, dtlExpTime * aDtlExpTime, stlInt32 * aFractionalSecond );
void      dtdTimeTz2dtlExpTime( const dtlTimeTzType * aTimeTz,
                                dtlExpTime          * aDtlExpTime,
                                stlInt32            * aFractionalSecond,
                                stlInt32            * aTimeZone );

/*
 * Broken-down time to image
 */
stlStatus dtdDtlExpTime2Date( const dtlExpTime * aDtlExpTime, dtlDateType * aDate, stlErrorStack * aErrorStack );
/* As dtdDtlExpTime2Date without the error: STL_FALSE where it reports an overflow. */
stlBool   dtdExpTimeToDate( const dtlExpTime * aDtlExpTime, dtlDateType * aDate );
/* aPrecision is 32 bits wide, the form in which dtdCheckFractionalSecondPrecision returns a
   checked precision. Pass a 64-bit precision through that check instead of casting it, since a
   cast could turn an out-of-range number into a plausible one. */
stlStatus dtdDtlExpTime2Timestamp( const dtlExpTime * aDtlExpTime,
                                   stlInt32           aFractionalSecond,
                                   stlInt32           aPrecision,
                                   dtlTimestampType * aTimestamp,
                                   stlErrorStack    * aErrorStack );
/* The zone is a separate argument here, next to the broken-down time, just as
   dtdTimestampTz2dtlExpTime hands it out separately. A caller that breaks a value down and
   rebuilds it must carry the zone across itself. */
stlStatus dtdDtlExpTime2TimestampTz( const dtlExpTime   * aDtlExpTime,
                                     stlInt32             aFractionalSecond,
                                     stlInt32             aPrecision,
                                     stlInt32             aTimeZone,
                                     dtlTimestampTzType * aTimestampTz,
                                     stlErrorStack      * aErrorStack );
stlStatus dtdDtlExpTime2Time( const dtlExpTime * aDtlExpTime,
                              stlInt32           aFractionalSecond,
                              stlInt32           aPrecision,
                              dtlTimeType      * aTime,
                              stlErrorStack    * aErrorStack );
stlStatus dtdDtlExpTime2TimeTz( const dtlExpTime * aDtlExpTime,
                                stlInt32           aFractionalSecond,
                                stlInt32           aPrecision,
                                stlInt32           aTimeZone,
                                dtlTimeTzType    * aTimeTz,
                                stlErrorStack    * aErrorStack );
/* Takes no precision, unlike the four conversions before it, and yields a bare 64-bit offset
   instead of a typed image. */
stlStatus dtdDtlExpTime2DateTimeOffset( const dtlExpTime * aDtlExpTime,
                                        stlInt32           aFractionalSecond,
                                        stlInt64         * aOffset,
                                        stlErrorStack    * aErrorStack );

/*
 * Rounding in place
 */
stlStatus dtdAdjustTimestamp( dtlTimestampType * aTimestamp, stlInt32 aPrecision, stlErrorStack * aErrorStack );
/* The only one of these five without a precision. Like the others it overwrites the caller's
   value, so keep a copy if the unrounded value is still needed. */
stlStatus dtdAdjustDate( dtlDateType * aDate, stlErrorStack * aErrorStack );
/* Rounding can carry beyond the fraction: 23:59:59.96 to one digit is 24:00:00.0, past the last
   ordinary second of the day. Check the status instead of assuming that only the fraction has
   changed. */
stlStatus dtdAdjustTime( dtlTimeType * aTime, stlInt32 aPrecision, stlErrorStack * aErrorStack );
stlStatus dtdAdjustTimestampTz( dtlTimestampTzType * aTimestampTz, stlInt32 aPrecision, stlErrorStack * aErrorStack );
stlStatus dtdAdjustTimeTz( dtlTimeTzType * aTimeTz, stlInt32 aPrecision, stlErrorStack * aErrorStack );

/* A fractional-second precision checked before it indexes a rounding table. */
stlStatus dtdCheckFractionalSecondPrecision( dtlDataType     aDataType,
                                             stlInt64        aPrecision,
                                             stlInt32      * aResult,
                                             stlErrorStack * aErrorStack );

/*
 * Conversions
 */
stlStatus dtdTimestampTzToDate( const dtlTimestampTzType * aTimestampTz,
                                dtlDateType              * aDate,
                                stlErrorStack            * aErrorStack );
stlStatus dtdTimestampTzToTimestamp( const dtlTimestampTzType * aTimestampTz,
                                     stlInt32                   aPrecision,
                                     dtlTimestampType         * aTimestamp,
                                     stlErrorStack            * aErrorStack );
/* The source is const and the result goes to a separate image. The date is dropped, so the
   original timestamp cannot be rebuilt from the result. */
stlStatus dtdTimestampTzToTime( const dtlTimestampTzType * aTimestampTz,
                                stlInt32                   aPrecision,
                                dtlTimeType              * aTime,
                                stlErrorStack            * aErrorStack );
stlStatus dtdTimestampTzToTimeTz( const dtlTimestampTzType * aTimestampTz,
                                  stlInt32                   aPrecision,
                                  dtlTimeTzType            * aTimeTz,
                                  stlErrorStack            * aErrorStack );
/* Has no error stack, so the returned status is all a caller has to go on. */
stlStatus dtdDateToTimestamp( dtlDateType aDate, dtlTimestampType * aTimestamp );
/* A date carries no time zone but the result needs one, which is why this takes the session's
   function vector and its argument where dtdDateToTimestamp needs neither. */
stlStatus dtdDateToTimestampTz( dtlDateType          aDate,
                                dtlTimestampTzType * aTimestampTz,
                                dtlFuncVector      * aVectorFunc,
                                void               * aVectorArg,
                                stlErrorStack      * aErrorStack );

/* From a stlTime and a GMT offset in seconds (east positive). */
stlStatus dtdDateSetValueFromStlTimeAndTimeZone( stlTime         aStlTime,
                                                 stlInt32        aGMTOffset,
                                                 dtlDataValue  * aValue,
                                                 stlErrorStack * aErrorStack );
/* The offset counts seconds with east positive: nine hours east is 32400, five hours west is
   -18000. Passing hours or minutes, or a west-positive offset, would give a wrong zone without any
   type error. */
stlStatus dtdTimestampTzSetValueFromStlTimeAndTimeZone( stlTime         aStlTime,
                                                        stlInt32        aGMTOffset,
                                                        stlInt32        aPrecision,
                                                        dtlDataValue  * aValue,
                                                        stlErrorStack * aErrorStack );
stlStatus dtdTimeTzSetValueFromStlTimeAndTimeZone( stlTime         aStlTime,
                                                   stlInt32        aGMTOffset,
                                                   stlInt32        aPrecision,
                                                   dtlDataValue  * aValue,
                                                   stlErrorStack * aErrorStack );

/*
 * ISO 8601 weeks
 */
void      dtdDate2ISOWeek( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay, stlInt32 * aWeek );
/* Use this year, not the calendar year, next to the number from dtdDate2ISOWeek. The two differ
   around New Year: 1 January 2021 lies in week 53 of 2020, and 31 December 2018 in week 1 of 2019. */
void      dtdDate2ISOYear( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay, stlInt32 * aISOYear );
/* A week number alone names no date, so the year has to be set in aYear before the call. Do not
   assume that it still holds the same year afterwards: week 1 of ISO year 2020 begins on Monday,
   30 December 2019. */
stlStatus dtdISOWeek2Date( stlInt32        aWeek,
                           stlInt32      * aYear,
                           stlInt32      * aMonth,
                           stlInt32      * aDay,
                           stlErrorStack * aErrorStack );

/*
 * Datetime value operations (one source file per type).
 */
#define DTD_DECLARE_DATETIME_OPS( aStem )                                          \
    DTD_DECLARE_GET_LENGTH_FROM_STRING( dtd##aStem##GetLengthFromString );         \
    DTL_DECLARE_SET_FROM_STRING( dtd##aStem##SetValueFromString );                 \
    DTD_DECLARE_SET_FROM_WCHAR_STRING( dtd##aStem##SetValueFromUtf16WCharString ); \
    DTD_DECLARE_SET_FROM_WCHAR_STRING( dtd##aStem##SetValueFromUtf32WCharString ); \
    DTD_DECLARE_SET_FROM_TYPED_LITERAL( dtd##aStem##SetValueFromTypedLiteral );    \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToString );                                 \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToUtf16WCharString );                       \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToUtf32WCharString );                       \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToStringForAvailableSize )

/* The stem is pasted into each name, so this line declares nine functions, from
   dtdDateGetLengthFromString to dtdDateToStringForAvailableSize. The macro's last declaration has
   no semicolon; the one here ends it. dtdDateGetLength and dtdDateReverseByteOrder are not part of
   the set, and dtdDate.cpp writes them out by hand. */
DTD_DECLARE_DATETIME_OPS( Date );
DTD_DECLARE_DATETIME_OPS( Time );
DTD_DECLARE_DATETIME_OPS( Timestamp );
DTD_DECLARE_DATETIME_OPS( TimeTz );
/* The stem must be spelled as in the definitions. A mismatch declares a second set of names, and
   the mistake shows up only where those names are used or linked. */
DTD_DECLARE_DATETIME_OPS( TimestampTz );

/* The ToStringForAvailableSize operation of all five datetime types. */
DTD_DECLARE_TO_STRING( dtdDateTimeToStringForAvailableSize );

/*
 * Interval building blocks
 */

/* Leading field limit by leading precision: 10^p for 2..5, else 1000000. */
stlInt64 dtdIntervalLeadingFieldLimit( stlInt64 aLeadingPrecision );

/* A year-to-month interval is a single count of months, and 14 months are 1 year and 2 months. No
   status is returned. */
void      dtdIntervalYearToMonth2DtlExpTime( stlInt32 aMonths, dtlExpTime * aDtlExpTime );
stlStatus dtdDtlExpTime2IntervalYearToMonth( const dtlExpTime           * aDtlExpTime,
                                             dtlIntervalIndicator         aIndicator,
                                             dtlIntervalYearToMonthType * aInterval,
                                             stlErrorStack              * aErrorStack );
/* Days and time of day are separate inputs, and the fraction again leaves through its own
   argument, so all of the outputs are needed to rebuild the interval. */
void      dtdIntervalDayToSecond2DtlExpTime( stlInt64     aTime,
                                             stlInt32     aDays,
                                             dtlExpTime * aDtlExpTime,
                                             stlInt32   * aFractionalSecond );
/* Takes no leading precision, so it cannot apply a limit that depends on one;
   dtdFoldIntervalDayToSecond does take it. */
stlStatus dtdDtlExpTime2IntervalDayToSecond( const dtlExpTime           * aDtlExpTime,
                                             stlInt32                     aFractionalSecond,
                                             dtlIntervalIndicator         aIndicator,
                                             dtlIntervalDayToSecondType * aInterval,
                                             stlErrorStack              * aErrorStack );

/*
 * The folds in 64 bits, checked for their leading field before the
 * image's 32-bit fields are written.
 */
stlStatus dtdFoldIntervalYearToMonth( const dtlExpTime           * aDtlExpTime,
                                      dtlIntervalIndicator         aIndicator,
                                      stlInt64                     aLeadingPrecision,
                                      dtlIntervalYearToMonthType * aInterval,
                                      stlErrorStack              * aErrorStack );
/* Rounding can reach the leading field: 99 hours 59:59.9996 at three fractional digits becomes 100
   hours, which no longer fits a leading precision of 2. aIsRounded is an output separate from the
   status. The 64-bit work matters for the year-to-month fold too: 178956971 years are 2147483652
   months, more than an stlInt32 holds. */
stlStatus dtdFoldIntervalDayToSecond( const dtlExpTime           * aDtlExpTime,
                                      stlInt32                     aFractionalSecond,
                                      dtlIntervalIndicator         aIndicator,
                                      stlInt64                     aLeadingPrecision,
                                      stlInt64                     aFractionalSecondPrecision,
                                      dtlIntervalDayToSecondType * aInterval,
                                      stlBool                    * aIsRounded,
                                      stlErrorStack              * aErrorStack );

/* The value is const and there is no output argument, so the status is the whole answer. Ignoring
   it makes the call pointless. */
stlStatus dtdIntervalValueTruncatedCheck( const dtlExpTime   * aDtlExpTime,
                                          dtlIntervalIndicator aIndicator,
                                          stlInt32             aFractionalSecond,
                                          stlErrorStack      * aErrorStack );
stlStatus dtdAdjustIntervalYearToMonth( dtlIntervalYearToMonthType * aInterval,
                                        dtlIntervalIndicator         aIndicator,
                                        stlInt64                     aLeadingPrecision,
                                        stlErrorStack              * aErrorStack );
/* Changes the interval in place and, unlike dtdFoldIntervalDayToSecond, has no argument that tells
   whether rounding took place. A caller that must know has to compare with a copy made beforehand. */
stlStatus dtdAdjustIntervalDayToSecond( dtlIntervalDayToSecondType * aInterval,
                                        dtlIntervalIndicator         aIndicator,
                                        stlInt64                     aLeadingPrecision,
                                        stlInt64                     aFractionalSecondPrecision,
                                        stlErrorStack              * aErrorStack );

/* No buffer size is passed, so the caller must provide enough room for the text before calling;
   aWidth is not a limit on the buffer. */
stlStatus dtdIntegerToLeadingZeroFormatString( stlInt64        aValue,
                                               stlInt32        aWidth,
                                               stlInt64      * aLength,
                                               stlChar       * aBuffer,
                                               stlErrorStack * aErrorStack );
/* The buffer is untyped and must be sized in bytes: eight digits take 16 bytes in UTF-16, against
   8 in the character version. */
stlStatus dtdIntegerToLeadingZeroFormatUtf16String( stlInt64        aValue,
                                                    stlInt32        aWidth,
                                                    stlInt64      * aLength,
                                                    void          * aBuffer,
                                                    stlErrorStack * aErrorStack );
/* Each digit takes 4 bytes here, so a buffer sized for the UTF-16 version is only half as large as
   needed. */
stlStatus dtdIntegerToLeadingZeroFormatUtf32String( stlInt64        aValue,
                                                    stlInt32        aWidth,
                                                    stlInt64      * aLength,
                                                    void          * aBuffer,
                                                    stlErrorStack * aErrorStack );

/* Interval literal parsers over characters (1 byte), UTF-16 or UTF-32 code units. */
stlStatus dtdParseIntervalYearToMonth( dtlUnicodeEncoding     aEncoding,
                                       const void           * aString,
                                       stlInt64               aStringLength,
                                       dtlIntervalIndicator   aIndicator,
                                       stlInt32             * aYear,
                                       stlInt32             * aMonth,
                                       stlErrorStack        * aErrorStack );
/* aString is untyped, so aEncoding alone decides how wide each code unit is, and a wrong encoding
   would read the text at the wrong width. Unlike the year-to-month parser this one takes a
   fractional precision, because its text can end in fractional seconds. */
stlStatus dtdParseIntervalDayToSecond( dtlUnicodeEncoding     aEncoding,
                                       const void           * aString,
                                       stlInt64               aStringLength,
                                       dtlIntervalIndicator   aIndicator,
                                       stlInt64               aFractionalSecondPrecision,
                                       stlInt32             * aDay,
                                       stlInt32             * aHour,
                                       stlInt32             * aMinute,
                                       stlInt32             * aSecond,
                                       stlInt32             * aFraction,
                                       stlErrorStack        * aErrorStack );

/* Depends on the indicator alone, so the answer belongs to the interval type and is the same for a
   value whose fraction is zero. */
stlBool dtdIntervalShowsFraction( dtlIntervalIndicator aIndicator );

/* Room for any interval text of a leading precision up to 6 (and then some). */
#define DTD_INTERVAL_TEXT_SCRATCH_SIZE  64

/* Display size of an interval text (as dtlGetDisplaySize). */
stlInt64 dtdIntervalYearToMonthDisplaySize( stlInt64 aLeadingPrecision );
/* Takes no value, so the size is that of the type and not of one particular text. The indicator
   and fractional precision matter here because they change which fields and how many digits
   appear; a year-to-month text varies only with its leading precision. */
stlInt64 dtdIntervalDayToSecondDisplaySize( dtlIntervalIndicator aIndicator,
                                            stlInt64             aLeadingPrecision,
                                            stlInt64             aFractionalSecondPrecision );

/*
 * Interval value operations
 */
#define DTD_DECLARE_INTERVAL_OPS( aStem )                                                \
    DTD_DECLARE_GET_LENGTH_FROM_STRING( dtd##aStem##GetLengthFromString );               \
    DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtd##aStem##GetLengthFromInteger );             \
    DTL_DECLARE_SET_FROM_STRING( dtd##aStem##SetValueFromString );                       \
    DTD_DECLARE_SET_FROM_WCHAR_STRING( dtd##aStem##SetValueFromUtf16WCharString );       \
    DTD_DECLARE_SET_FROM_WCHAR_STRING( dtd##aStem##SetValueFromUtf32WCharString );       \
    DTL_DECLARE_SET_FROM_INTEGER( dtd##aStem##SetValueFromInteger );                     \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToString );                                       \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToFormatString );                                 \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToStringForAvailableSize );                       \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToUtf16WCharString );                             \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToUtf32WCharString )

/* Declares eleven functions. Compared with the datetime set there is no typed-literal setter, but
   there are two integer operations, a length and a setter, and ToFormatString. */
DTD_DECLARE_INTERVAL_OPS( IntervalYearToMonth );
DTD_DECLARE_INTERVAL_OPS( IntervalDayToSecond );

#endif /* _DTD_DATE_TIME_H_ */
