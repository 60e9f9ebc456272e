/*
 * dtlDateTime.h: datetime and interval images, the broken-down time every
 * datetime conversion goes through, compiled datetime format models and
 * the public datetime and interval entry points.
 */
#ifndef _DTL_DATE_TIME_H_
#define _DTL_DATE_TIME_H_ 1

#include <dtlDef.h>
#include <dtlDataType.h>
#include <dtlFunction.h>

/*
 * Calendar and clock constants (microsecond counts are signed 64-bit).
 */
#define DTL_USECS_PER_SEC          STL_INT64_C( 1000000 )
/* Products with the microsecond constants are computed in 64 bits even when the other operand is
   an stlInt32, because the constants themselves are 64-bit. An hour count times DTL_USECS_PER_HOUR
   needs no cast for that reason, while 3600000000 alone is already past the 32-bit signed range. */
#define DTL_USECS_PER_MINUTE       STL_INT64_C( 60000000 )
#define DTL_USECS_PER_HOUR         STL_INT64_C( 3600000000 )
/* Dividing a DATE or TIMESTAMP image by this gives the Julian day, and the remainder is the
   microsecond of that day, counted from midnight. For example, 210866803200000000 / 86400000000 is
   2440588 with remainder 0, which is 1970-01-01 00:00:00. */
#define DTL_USECS_PER_DAY          STL_INT64_C( 86400000000 )
/* The constants in seconds are plain int, unlike the microsecond ones. Multiplying this by a
   32-bit day count overflows from 24856 days on, so widen the day count first when it may be a
   Julian day, which runs into the millions. */
#define DTL_SECS_PER_DAY           86400
#define DTL_SECS_PER_HOUR          3600
#define DTL_SECS_PER_MINUTE        60

/* Julian day of 1970-01-01, and the stlTime epoch in TIMESTAMP microseconds. */
#define DTL_EPOCH_JULIAN_DAY       2440588
/* This is 2440588 days times 86400000000 microseconds. Adding it to an stlTime gives the TIMESTAMP
   image of the same UTC moment, and subtracting it goes back, so stlTime 0 corresponds to
   210866803200000000. */
#define DTL_EPOCH_TIMESTAMP        STL_INT64_C( 210866803200000000 )

/* Largest stlTime accepted: 9999-12-31 23:59:59.999999 UTC. */
#define DTL_MAX_STL_TIME           STL_INT64_C( 253402300799999999 )
/* The same last second with its fraction cleared, for DATE, whose largest image also ends on a
   whole second. Added to DTL_EPOCH_TIMESTAMP it gives exactly DTL_DATE_MAX, just as
   DTL_MAX_STL_TIME gives DTL_TIMESTAMP_MAX, so the limits must be changed together. */
#define DTL_MAX_STL_TIME_DATE      STL_INT64_C( 253402300799000000 )

/* The day number of 9999-12-31: 253402300799 seconds after the epoch is 2932896 whole days, and
   2932896 + 2440588 = 5373484. */
#define DTL_MAX_JULIAN_DAY         5373484
/* An astronomical year is 1 minus the BC year, so 4714 BC becomes -4713. By the Gregorian leap
   rule used here, Julian day 0 falls on 24 November of that year, so a date that passes the year
   limit can still lie before day 0, and its day number has to be checked as well. */
#define DTL_MIN_YEAR               ( -4713 )   /* astronomical: 4714 BC */
#define DTL_MAX_YEAR               9999

/* A DATE image holds a time of day as well as a date, in microseconds but ending on a whole
   second. The limit is day 5373484 times 86400 seconds plus 86399 seconds, or 464269103999
   seconds, scaled to microseconds. */
#define DTL_DATE_MAX               STL_INT64_C( 464269103999000000 )
/* Differs from DTL_DATE_MAX by the last 999999 microseconds of the same second. Rounding a value
   this close to the limit up to a lower precision carries it past the limit. */
#define DTL_TIMESTAMP_MAX          STL_INT64_C( 464269103999999999 )
/* One microsecond less than DTL_USECS_PER_DAY. A time of day runs from 0 to this value, and
   24:00:00 lies just outside it. */
#define DTL_TIME_MAX               STL_INT64_C( 86399999999 )

/* Zones are the negated GMT offset in seconds, within +-14:00. */
#define DTL_TIME_ZONE_MAX_OFFSET   50400

/* Six digits is the resolution of the images, which count microseconds, so rounding to precision 6
   changes nothing. Tables indexed by precision need one entry more than this, for precision 0. */
#define DTL_FRACTIONAL_SECOND_MAX_PRECISION  6

/*
 * Images.  The zone types are 12 bytes on the wire and in value buffers:
 * packed, so that a value never takes the 4 bytes of tail padding.
 */
typedef stlInt64 dtlDateType;
/* The three plain images are aliases of the same 64-bit integer, so the compiler will not notice a
   TIME passed where a TIMESTAMP is wanted. This one counts from midnight and stays below one day;
   the other two count from Julian day 0. */
typedef stlInt64 dtlTimeType;
/* Counts microseconds from Julian day 0 and carries no zone. Values order chronologically as plain
   integers, including BC dates, because the count starts below any date accepted here and so does
   not go negative. */
typedef stlInt64 dtlTimestampType;

/* Packing also lowers the alignment of the structure to 1. Work on the members through the
   structure: an ordinary stlInt64 pointer to mTime may be misaligned, since values sit in buffers
   at 12-byte steps. */
typedef struct __attribute__(( packed )) dtlTimeTzType
{
    /* The local time is mTime minus mTimeZone, folded back into one day. For 08:30 at +09:00 the
       fields are 84600000000 (23:30 UTC) and -32400: 84600 + 32400 = 117000 seconds, less 86400
       gives 30600, which is 08:30. */
    stlInt64 mTime;       /* UTC microseconds of the day */
    /* The sign is opposite to the written one: +09:00 is stored as -32400 and -05:00 as 18000.
       Adding the field to a local time therefore gives UTC, and subtracting it from UTC gives
       local time. */
    stlInt32 mTimeZone;   /* negated GMT offset in seconds */
} dtlTimeTzType;

/* Packed for the same reason as dtlTimeTzType, with the same care needed about pointers to the
   members. */
typedef struct __attribute__(( packed )) dtlTimestampTzType
{
    /* Two values that name the same moment in different zones have the same mTimestamp and differ
       only in mTimeZone. Unlike the time of day in dtlTimeTzType, the count spans days, so
       applying the zone moves the date along with the time and needs no folding. */
    stlInt64 mTimestamp;  /* UTC microseconds from Julian day 0 */
    /* Kept so that the value can be shown in its own zone. The moment itself is fully given by
       mTimestamp. */
    stlInt32 mTimeZone;
} dtlTimestampTzType;

typedef struct dtlIntervalYearToMonthType
{
    /* Years and months are held as one total, with the sign in the number: 1 year 2 months is 14
       and its negative is -14. mIndicator tells which interval type the total belongs to; it does
       not carry the sign. */
    stlInt32             mMonth;
    dtlIntervalIndicator mIndicator;
} dtlIntervalYearToMonthType;

/* Days are kept apart from the time part and not folded into one microsecond count. The 64-bit
   member comes first so that the two smaller ones can follow without padding between them;
   reordering the members would change the size asserted below. */
typedef struct dtlIntervalDayToSecondType
{
    /* Together with mDay this carries the sign, as there is no separate sign field. An interval of
       minus three hours has mDay 0 and mTime -10800000000, so looking at mDay alone is not enough
       to tell whether an interval is negative. */
    stlInt64             mTime;   /* microseconds of the time part */
    stlInt32             mDay;
    dtlIntervalIndicator mIndicator;
} dtlIntervalDayToSecondType;

/* These four asserts tie the structures to the sizes declared for the data types. Dropping the
   packed attribute, adding a member or widening one stops the build here instead of changing the
   stored form unnoticed. */
static_assert( sizeof( dtlTimeTzType ) == DTL_TIMETZ_SIZE );
static_assert( sizeof( dtlTimestampTzType ) == DTL_TIMESTAMPTZ_SIZE );
static_assert( sizeof( dtlIntervalYearToMonthType ) == DTL_INTERVAL_YEAR_TO_MONTH_SIZE );
static_assert( sizeof( dtlIntervalDayToSecondType ) == DTL_INTERVAL_DAY_TO_SECOND_SIZE );

/*
 * Broken-down date and time.  The year is astronomical (0 is 1 BC).
 * Microseconds and the zone travel beside it.
 */
typedef struct dtlExpTime
{
    /* The fraction is not part of this structure, so a carry out of rounded microseconds has to be
       settled before the fields are filled, or it is lost: .999999 at precision 3 rounds to a
       whole extra second. */
    stlInt32 mSecond;
    stlInt32 mMinute;
    stlInt32 mHour;
    stlInt32 mDay;        /* 1 .. 31 */
    stlInt32 mMonth;      /* 1 .. 12 */
    /* BC years written without a year 0 must be converted first. The written year -1 (1 BC) is 0
       here and -4714 is -4713, so a negative written year goes up by one and a positive one stays
       as it is. */
    stlInt32 mYear;
    /* Because rendering fills in this member and mYearDay, dtlGetToCharDateTime takes the
       structure as non-const. Do not share one broken-down time between threads that render it,
       and do not expect these two to be meaningful in a structure that has just been initialised. */
    stlInt32 mWeekDay;    /* 0 = Sunday; written by the renderer and the parser */
    stlInt32 mYearDay;    /* 1-based; written by the renderer */
    stlInt32 mReserved1;  /* kept zero */
    stlInt64 mReserved2;
    stlInt64 mReserved3;
} dtlExpTime;

/* Sets every member to zero, the reserved ones included. Zero is outside the valid range of mDay
   and mMonth, so a structure fresh from this macro is not yet a date and needs at least those two
   filled before it is converted. The argument must be a modifiable object, since it is assigned
   to. */
#define DTL_INIT_DTLEXPTIME( aExpTime )  ( (aExpTime) = dtlExpTime{} )

/* Rounding of fractional seconds by precision 0..6. */
extern const stlInt64 dtlTimestampTypeScale[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1];
/* Each of these tables is indexed directly by the precision, so a precision must be known to lie
   within 0..6 before it is used as a subscript. As an example of the rounding, a fraction of
   345678 microseconds at precision 3 goes to the nearest thousand, 346000. */
extern const stlInt64 dtlTimestampTypeOffset[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1];
/* TIME, TIMESTAMP and interval seconds each have their own pair of tables. A change to the
   rounding of one type does not reach the others, so keep the three pairs in step when they are
   meant to agree. */
extern const stlInt64 dtlTimeTypeScale[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1];
extern const stlInt64 dtlTimeTypeOffset[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1];
extern const stlInt64 dtlIntervalSecondScale[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1];
extern const stlInt64 dtlIntervalSecondOffset[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1];

/* Days of each month and days before each month, by leap year (0, 1). */
extern const stlInt32 dtlDayTab[2][13];
/* The row is the result of DTL_IS_LEAP, which is 0 or 1. Year 1900 gives row 0, being divisible by
   100 but not by 400, while 2000 and year 0 give row 1. Negative years work too, because the macro
   only compares remainders with zero: -4712 is a leap year and -4713 is not. */
extern const stlInt32 dtlSumDayOfYear[2][13];

/* The leap rule on an astronomical year (1 BC, year 0, is a leap year). */
#define DTL_IS_LEAP( aYear )  \
    ( ( ( (aYear) % 4 ) == 0 ) && ( ( ( (aYear) % 100 ) != 0 ) || ( ( (aYear) % 400 ) == 0 ) ) )

/*
 * Compiled datetime format model.
 *
 * The compiler lays the parts out in the caller's buffer in this order:
 * the header, the format record, the NUL-terminated copy of the text and
 * the elements.  They refer to one another by byte offsets (the header
 * to the record from the header, the record to the text and the elements
 * from the record), so a byte copy of mUsedSize bytes is a complete,
 * independent compiled format.
 */
#define DTL_DATETIME_FORMAT_MAX_SIZE         80
/* A text of 80 bytes yields at most one element per byte, and the closing end element takes the
   extra place. */
#define DTL_DATETIME_FORMAT_MAX_ELEMENTS     ( DTL_DATETIME_FORMAT_MAX_SIZE + 1 )

/* No element count is stored in the format record, so this element is what stops a walk over the
   list. Its value is not zero, which means that cleared memory does not read as the end of a list. */
#define DTL_DATETIME_FORMAT_ELEMENT_END      1
#define DTL_DATETIME_FORMAT_ELEMENT_KEYWORD  2
#define DTL_DATETIME_FORMAT_ELEMENT_LITERAL  3

/* Left incomplete here, so users of this header can hold and compare keyword pointers but cannot
   look inside an entry. */
typedef struct dtfDateTimeKeyword dtfDateTimeKeyword;

/* An element does not hold text of its own; it points into the text copy by position and length.
   For YYYY-MM the elements are a keyword at 0 of length 4, a literal at 4 of length 1, a keyword
   at 5 of length 2, and the end. */
typedef struct dtlDateTimeFormatElement
{
    stlInt32                   mType;      /* end, keyword or literal */
    /* This is a real address, not an offset like the other references in a compiled format. A byte
       copy keeps the same address, so keyword entries must outlive every compiled format that
       refers to them, and a compiled format has no meaning in another process. */
    const dtfDateTimeKeyword * mKeyword;   /* null for literals and the end */
    /* One byte is enough for the position and the length because a format text has at most 80
       bytes. Raising DTL_DATETIME_FORMAT_MAX_SIZE above 255 would need wider members here. */
    stlUInt8                   mPosition;  /* first byte in the text copy */
    stlUInt8                   mLength;    /* bytes (a quoted literal: between the quotes) */
} dtlDateTimeFormatElement;

typedef struct dtlDateTimeFormat
{
    /* Counted from this record and not from the header, unlike mFormatOffset. Mixing up the two
       bases gives an address wrong by the distance between header and record. */
    stlInt64  mFormatStrOffset;     /* the text copy, from this record */
    stlUInt16 mFormatStrLen;
    /* The elements follow the text copy, rounded up to a multiple of 8 because they hold a
       pointer. In the full 80-byte case the text starts 24 bytes after the record and takes 88
       bytes, so the first element is at offset 112. */
    stlInt64  mFirstElementOffset;  /* the first element, from this record */
} dtlDateTimeFormat;

/* The header sits at the very start of the caller's buffer, so the buffer address doubles as the
   header address. That buffer, and any buffer a compiled format is copied to, needs 8-byte
   alignment, since the accessors below reach structures with 64-bit members through plain casts. */
struct dtlDateTimeFormatInfo
{
    stlInt64  mFormatOffset;        /* the format record */
    /* The flags summarise the element list, so that code using the format can tell which fields
       take part without walking the elements. They describe the compiled text and must be kept in
       agreement with it if elements are ever changed. */
    stlUInt8  mHasFractionalSecond;
    stlUInt8  mHasSecond;
    stlUInt8  mHasMinute;
    stlUInt8  mHasHour;
    stlUInt8  mHasDayOfMonth;
    stlUInt8  mHasMonth;
    stlUInt8  mHasYear;
    stlUInt8  mHasDayOfWeek;
    stlUInt8  mHasDayOfYear;
    stlUInt8  mHasSecondsInDay;
    stlUInt8  mHasJulianDay;
    stlUInt8  mHasEra;
    stlUInt8  mHasMeridian;
    stlUInt8  mHasTimeZoneHour;
    stlUInt8  mHasTimeZoneMinute;
    /* The two mNeed flags speak of values that the format text itself does not supply, whereas the
       mHas flags speak of what the text contains. */
    stlUInt8  mNeedCurrentDate;
    stlUInt8  mNeedDefaultTimeZone;
    stlUInt16 mMaxResultLength;
    /* Covers the header, the record, the text copy and the elements, so it is the number of bytes
       to copy and is usually much less than the full buffer size. Copying fewer bytes would cut
       off the end element, and a walk over the copy would run on. */
    stlInt32  mUsedSize;
};

/* A buffer of this size holds any accepted format, so callers can reserve it without looking at
   the text first. */
#define DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE  2088

/* The worst case (80 bytes compiled for parsing: 80 elements and the end) fills the buffer exactly. */
static_assert( sizeof( dtlDateTimeFormatInfo ) == 32 );
/* These sizes assume 8-byte pointers and 8-byte alignment. The element is 4 bytes of type, 4 of
   padding, an 8-byte pointer, 2 bytes of position and length, and 6 of padding, which makes 24. */
static_assert( sizeof( dtlDateTimeFormat ) == 24 );
static_assert( sizeof( dtlDateTimeFormatElement ) == 24 );
/* The sum is 32 for the header, 24 for the record, 88 for 80 bytes of text with its NUL rounded up
   to 8, and 81 * 24 = 1944 for the elements, 2088 in all. A new member or a longer text limit must
   come with a new buffer size, or the build stops here. */
static_assert( sizeof( dtlDateTimeFormatInfo ) + sizeof( dtlDateTimeFormat ) +
               STL_ALIGN( DTL_DATETIME_FORMAT_MAX_SIZE + 1, 8 ) +
               DTL_DATETIME_FORMAT_MAX_ELEMENTS * sizeof( dtlDateTimeFormatElement ) ==
               DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE );

/* The parts of a compiled format (the record's offsets count from the record). */
inline dtlDateTimeFormat * dtlGetDateTimeFormat( const dtlDateTimeFormatInfo * aInfo )
{
    /* The address is worked out afresh from the header at each call, which is what keeps copies
       independent: a copied header leads to the copied record. The cast drops const, so treat the
       result as read-only unless the format is your own to change. */
    return (dtlDateTimeFormat *)( (stlChar *)aInfo + aInfo->mFormatOffset );
}

/* Takes the record, not the header, because the offset counts from the record.
   dtlGetDateTimeFormatString below is the form for callers that hold the header. */
inline const stlChar * dtlGetDateTimeFormatText( const dtlDateTimeFormat * aFormat )
{
    return (const stlChar *)aFormat + aFormat->mFormatStrOffset;
}

/* Goes from header to record and from record to text, applying each offset to its own base. The
   result points into the compiled format, so it stays valid only as long as that buffer does. */
inline const stlChar * dtlGetDateTimeFormatString( const dtlDateTimeFormatInfo * aInfo )
{
    return dtlGetDateTimeFormatText( dtlGetDateTimeFormat( aInfo ) );
}

/* Gives the start of the list; step through it with ordinary pointer increments until an element
   of type DTL_DATETIME_FORMAT_ELEMENT_END. An element's position is then applied to the text from
   dtlGetDateTimeFormatText. */
inline dtlDateTimeFormatElement * dtlGetDateTimeFormatFirstElement( const dtlDateTimeFormatInfo * aInfo )
{
    dtlDateTimeFormat * sFormat = dtlGetDateTimeFormat( aInfo );
    /* The sum is made on a stlChar pointer because the offset is in bytes; adding it to the record
       pointer directly would scale it by 24. */
    return (dtlDateTimeFormatElement *)( (stlChar *)sFormat + sFormat->mFirstElementOffset );
}

/*
 * Format models: compilation (the vector is not used).
 */
stlStatus dtlGetDateTimeFormatInfoForToChar( dtlDataType     aDataType,
                                             const stlChar * aFormatString,
                                             stlInt64        aFormatStringLength,
                                             void          * aFormatInfoBuffer,
                                             stlInt32        aFormatInfoBufferSize,
                                             dtlFuncVector * aVectorFunc,
                                             void          * aVectorArg,
                                             stlErrorStack * aErrorStack );
/* The counterpart for reading text into a datetime. This is the kind of compilation that can
   produce one element per byte, and so the one that sets the buffer size. Since the compiled form
   has its own copy of the text, aFormatString need not outlive the call. */
stlStatus dtlGetDateTimeFormatInfoForToDateTime( dtlDataType     aDataType,
                                                 const stlChar * aFormatString,
                                                 stlInt64        aFormatStringLength,
                                                 stlBool         aKeepResultLength,
                                                 void          * aFormatInfoBuffer,
                                                 stlInt32        aFormatInfoBufferSize,
                                                 dtlFuncVector * aVectorFunc,
                                                 void          * aVectorArg,
                                                 stlErrorStack * aErrorStack );
/* There is no buffer or other output among the arguments, so what this builds is kept outside the
   call. Run it before anything that relies on that state. */
stlStatus dtlBuildNLSDateTimeFormatInfoForODBC( stlErrorStack * aErrorStack );

/* Renders a broken-down datetime by a compiled format with no session vector. */
stlStatus dtlGetToCharDateTime( dtlDataType             aDataType,
                                dtlExpTime            * aDtlExpTime,
                                stlInt32                aFractionalSecond,
                                stlInt32              * aTimeZone,
                                dtlDateTimeFormatInfo * aFormatInfo,
                                stlInt64                aAvailableSize,
                                stlChar               * aResult,
                                stlInt64              * aLength,
                                stlErrorStack         * aErrorStack );

/* Whether a typed literal's text carries a zone part after its time. */
stlBool dtlIsExistTimeZoneStr( const stlChar * aString, stlInt64 aStringLength, stlInt8 aHasDatePart );

/*
 * Validity checks of ODBC date/time fields (the year counts BC years as
 * negative numbers without a year 0).
 */
stlBool dtlIsValidateDate( stlInt32 aYear, stlInt32 aMonth, stlInt32 aDay );
/* Like the other checks here, it answers with a truth value and takes no error stack, so it is up
   to the caller to raise the error. */
stlBool dtlIsValidateTime( stlInt32 aHour, stlInt32 aMinute, stlInt32 aSecond );
/* Takes the year in written form, where 1 BC is -1, not in the astronomical form of dtlExpTime.
   Passing an mYear here unconverted shifts each BC date by a year. */
stlBool dtlIsValidateTimestamp( stlInt32 aYear,
                                stlInt32 aMonth,
                                stlInt32 aDay,
                                stlInt32 aHour,
                                stlInt32 aMinute,
                                stlInt32 aSecond,
                                stlInt32 aFraction );
/* Hour and minute come without a separate sign, so for an offset of less than an hour, such as
   -00:30, the sign can be carried only by the minute. The limit for zones in this header is 14:00
   either way. */
stlBool dtlIsValidateTimeZone( stlInt32 aTimeZoneHour, stlInt32 aTimeZoneMinute );

/*
 * Values from and to the fields of ODBC date/time structures.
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
                                       stlErrorStack * aErrorStack );
/* Takes a fraction and a precision, which the DATE form does not have because DATE keeps whole
   seconds. Rounding the fraction can carry: 23:59:59.999999 at precision 0 rounds to 24:00:00, one
   past DTL_TIME_MAX, so the status has to be checked. */
stlStatus dtlTimeSetValueFromTimeInfo( stlInt32        aHour,
                                       stlInt32        aMinute,
                                       stlInt32        aSecond,
                                       stlInt32        aFraction,
                                       stlInt64        aPrecision,
                                       stlInt64        aAvailableSize,
                                       dtlDataValue  * aValue,
                                       dtlFuncVector * aVectorFunc,
                                       void          * aVectorArg,
                                       stlErrorStack * aErrorStack );
/* A rounding carry here can run through all the fields: 1999-12-31 23:59:59.999999 at precision 0
   rounds to 2000-01-01 00:00:00. It must therefore be applied to the whole value and not to the
   second alone. */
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
                                            stlErrorStack * aErrorStack );
/* The time fields and the zone are given as written, while the image holds UTC and a negated
   offset. For 08:30 at +09:00 the zone is stored as -32400 and the time becomes 23:30 UTC. */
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
                                         stlErrorStack * aErrorStack );
/* Moving to UTC can change the date: 2000-01-01 08:30 at +09:00 is stored as 1999-12-31 23:30.
   Near the ends of the calendar, a date whose fields are each in range can thus leave the range
   once the zone is applied. */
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
                                              stlErrorStack * aErrorStack );

/* Has no fraction output, as a DATE value ends on a whole second. It does return a time of day,
   since DATE carries one here. */
stlStatus dtlGetTimeInfoFromDate( const dtlDateType * aDate,
                                  stlInt32          * aYear,
                                  stlInt32          * aMonth,
                                  stlInt32          * aDay,
                                  stlInt32          * aHour,
                                  stlInt32          * aMinute,
                                  stlInt32          * aSecond,
                                  stlErrorStack     * aErrorStack );
stlStatus dtlGetTimeInfoFromTime( const dtlTimeType * aTime,
                                  stlInt32          * aHour,
                                  stlInt32          * aMinute,
                                  stlInt32          * aSecond,
                                  stlInt32          * aFraction,
                                  stlErrorStack     * aErrorStack );
/* Splits the image into a Julian day and a microsecond of the day, and only then into calendar and
   clock fields. The status is there for the calendar part, so read the outputs only after it
   reports success. */
stlStatus dtlGetTimeInfoFromTimestamp( const dtlTimestampType * aTimestamp,
                                       stlInt32               * aYear,
                                       stlInt32               * aMonth,
                                       stlInt32               * aDay,
                                       stlInt32               * aHour,
                                       stlInt32               * aMinute,
                                       stlInt32               * aSecond,
                                       stlInt32               * aFraction,
                                       stlErrorStack          * aErrorStack );
/* Returns nothing, so unlike its neighbours it has no failure to check for. The zone sign comes
   out on its own because an offset such as -00:30 has hour 0, which cannot show a sign. */
void      dtlGetTimeInfoFromTimeTz( const dtlTimeTzType * aTimeTz,
                                    stlInt32            * aHour,
                                    stlInt32            * aMinute,
                                    stlInt32            * aSecond,
                                    stlInt32            * aFraction,
                                    stlInt32            * aTimeZoneSign,
                                    stlInt32            * aTimeZoneHour,
                                    stlInt32            * aTimeZoneMinute );
/* The zone is reported in written form, split into sign, hour and minute, so a stored -32400
   stands for a positive offset of 9 hours and 0 minutes. */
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
                                         stlErrorStack            * aErrorStack );

/* Rounding in place to a fractional-second precision. */
stlStatus dtlAdjustTimestamp( dtlTimestampType * aTimestamp, stlInt32 aPrecision, stlErrorStack * aErrorStack );
/* Works on the caller's value, so keep a copy if the unrounded one is still needed. A time in the
   last half unit of the day rounds up to 86400000000, which is no longer a time of day. */
stlStatus dtlAdjustTime( dtlTimeType * aTime, stlInt32 aPrecision, stlErrorStack * aErrorStack );
/* The zone plays no part in the rounding: offsets are whole seconds, so the fraction is the same
   in UTC and in local time. */
stlStatus dtlAdjustTimestampTz( dtlTimestampTzType * aTimestampTz, stlInt32 aPrecision, stlErrorStack * aErrorStack );
/* As with dtlAdjustTime, the UTC time of day can round up to a full day. Midnight in UTC need not
   be midnight in the value's own zone. */
stlStatus dtlAdjustTimeTz( dtlTimeTzType * aTimeTz, stlInt32 aPrecision, stlErrorStack * aErrorStack );

/* Conversions out of TIMESTAMP WITH TIME ZONE. */
stlStatus dtlTimestampTzToDate( const dtlTimestampTzType * aTimestampTz,
                                dtlDateType              * aDate,
                                stlErrorStack            * aErrorStack );
/* The result has no zone member, so the offset is gone afterwards and the original value cannot be
   rebuilt from it. Precision 6 keeps all the microseconds. */
stlStatus dtlTimestampTzToTimestamp( const dtlTimestampTzType * aTimestampTz,
                                     stlInt32                   aPrecision,
                                     dtlTimestampType         * aTimestamp,
                                     stlErrorStack            * aErrorStack );
/* Drops the date along with the zone. If rounding carries past midnight there is no date left to
   take up the extra day. */
stlStatus dtlTimestampTzToTime( const dtlTimestampTzType * aTimestampTz,
                                stlInt32                   aPrecision,
                                dtlTimeType              * aTime,
                                stlErrorStack            * aErrorStack );
/* The target has a zone member of its own, so this is the conversion here that can keep the offset
   while giving up the date. */
stlStatus dtlTimestampTzToTimeTz( const dtlTimestampTzType * aTimestampTz,
                                  stlInt32                   aPrecision,
                                  dtlTimeTzType            * aTimeTz,
                                  stlErrorStack            * aErrorStack );

/* Values from a stlTime (the scale and the available size are not used). */
#define DTL_DECLARE_SET_FROM_STL_TIME( aName )                                \
    stlStatus aName( stlTime          aStlTime,                               \
                     stlInt64         aPrecision,                             \
                     stlInt64         aScale,                                 \
                     stlInt64         aAvailableSize,                         \
                     dtlDataValue   * aValue,                                 \
                     dtlFuncVector  * aVectorFunc,                            \
                     void           * aVectorArg,                             \
                     stlErrorStack  * aErrorStack )

/* The macro writes only the prototype. As the available size is not used, the caller must make
   sure beforehand that aValue has room for the type's full image. */
DTL_DECLARE_SET_FROM_STL_TIME( dtlDateSetValueFromStlTime );
DTL_DECLARE_SET_FROM_STL_TIME( dtlTimeSetValueFromStlTime );
/* The epochs differ by DTL_EPOCH_TIMESTAMP, so stlTime 1000000, one second after the epoch, is
   210866803201000000 as a UTC count. */
DTL_DECLARE_SET_FROM_STL_TIME( dtlTimestampSetValueFromStlTime );
/* An stlTime has no zone, so the mTimeZone of the result has to come from somewhere other than
   aStlTime. */
DTL_DECLARE_SET_FROM_STL_TIME( dtlTimeTzSetValueFromStlTime );
DTL_DECLARE_SET_FROM_STL_TIME( dtlTimestampTzSetValueFromStlTime );
DTL_DECLARE_SET_FROM_STL_TIME( dtlSysTimestampTzSetValueFromStlTime );

/* The opposite direction, which takes the function vector although the plain field readers above
   do not. A count below DTL_EPOCH_TIMESTAMP lies before 1970 and gives a negative difference. */
stlStatus dtlFromTimestampToStlTime( const dtlTimestampType * aTimestamp,
                                     stlTime                * aStlTime,
                                     dtlFuncVector          * aVectorFunc,
                                     void                   * aVectorArg,
                                     stlErrorStack          * aErrorStack );

/*
 * One-call setters of the datetime and interval types.
 */
DTL_DECLARE_SET_FROM_STRING( dtlDateSetValueFromString );
/* All these declarations get their argument list from one macro, so a change to the list is made
   there and each definition has to follow. */
DTL_DECLARE_SET_FROM_STRING( dtlTimeSetValueFromString );
DTL_DECLARE_SET_FROM_STRING( dtlTimestampSetValueFromString );
DTL_DECLARE_SET_FROM_STRING( dtlTimeTzSetValueFromString );
DTL_DECLARE_SET_FROM_STRING( dtlTimestampTzSetValueFromString );
DTL_DECLARE_SET_FROM_STRING( dtlIntervalYearToMonthSetValueFromString );
DTL_DECLARE_SET_FROM_STRING( dtlIntervalDayToSecondSetValueFromString );

/*
 * DATE text read per value once the caller has checked its model per
 * column: with the default DATE model, the plain shapes of the text go
 * straight into the value (aAvailableSize bytes of room).  STL_FALSE
 * leaves the value as it was for dtlDateSetValueFromString, which gives
 * the same value wherever this one succeeds, and every error and warning.
 */
stlBool dtlIsDefaultDateFormat( const dtlDateTimeFormatInfo * aFormatInfo );
/* It has no format argument and so cannot verify the model itself: call it only for columns where
   dtlIsDefaultDateFormat has answered true, or text could be read by the wrong model. With no
   error stack either, STL_FALSE means only that the slower setter must decide, not that the text
   is bad. */
stlBool dtlDateSetValueFromDefaultText( const stlChar * aString,
                                        stlInt64        aStringLength,
                                        stlInt64        aAvailableSize,
                                        dtlDataValue  * aValue );

/* Among the types in this header, only the two intervals have an integer setter, since a single
   number can stand for the one field of an interval such as a count of days. */
DTL_DECLARE_SET_FROM_INTEGER( dtlIntervalYearToMonthSetValueFromInteger );
DTL_DECLARE_SET_FROM_INTEGER( dtlIntervalDayToSecondSetValueFromInteger );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlDateSetValueFromWCharString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlTimeSetValueFromWCharString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlTimestampSetValueFromWCharString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlTimeTzSetValueFromWCharString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlTimestampTzSetValueFromWCharString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlIntervalYearToMonthSetValueFromWCharString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlIntervalDayToSecondSetValueFromWCharString );

/*
 * Intervals
 */
#define DTL_INTERVAL_MAX_LEADING_PRECISION  6

/* Text of broken-down intervals (year/month fields in mYear/mMonth, day to second in mDay..mSecond). */
stlStatus dtlIntervalYearToMonthToFormatString( dtlExpTime    * aDtlExpTime,
                                                stlInt64        aLeadingPrecision,
                                                stlChar       * aBuffer,
                                                stlInt64      * aLength,
                                                stlErrorStack * aErrorStack );
/* Like the other interval text functions, it takes no buffer size. The caller must allow for the
   longest text that the precision permits before calling. */
stlStatus dtlIntervalYearToMonthToFormatUtf16String( dtlExpTime    * aDtlExpTime,
                                                     stlInt64        aLeadingPrecision,
                                                     void          * aBuffer,
                                                     stlInt64      * aLength,
                                                     stlErrorStack * aErrorStack );
stlStatus dtlIntervalYearToMonthToFormatUtf32String( dtlExpTime    * aDtlExpTime,
                                                     stlInt64        aLeadingPrecision,
                                                     void          * aBuffer,
                                                     stlInt64      * aLength,
                                                     stlErrorStack * aErrorStack );
/* Takes the indicator because the fields to write depend on the interval type, for instance days
   only or hours to seconds. The fraction is passed beside the structure, as dtlExpTime has no
   place for it. */
stlStatus dtlIntervalDayToSecondToFormatString( dtlIntervalIndicator   aIndicator,
                                                dtlExpTime           * aDtlExpTime,
                                                stlInt32               aFractionalSecond,
                                                stlInt64               aLeadingPrecision,
                                                stlInt64               aFractionalSecondPrecision,
                                                stlChar              * aBuffer,
                                                stlInt64             * aLength,
                                                stlErrorStack        * aErrorStack );
/* The buffer is untyped here, so the compiler cannot catch a buffer meant for the UTF-32 form,
   whose characters take up to twice the room. */
stlStatus dtlIntervalDayToSecondToFormatUtf16String( dtlIntervalIndicator   aIndicator,
                                                     dtlExpTime           * aDtlExpTime,
                                                     stlInt32               aFractionalSecond,
                                                     stlInt64               aLeadingPrecision,
                                                     stlInt64               aFractionalSecondPrecision,
                                                     void                 * aBuffer,
                                                     stlInt64             * aLength,
                                                     stlErrorStack        * aErrorStack );
stlStatus dtlIntervalDayToSecondToFormatUtf32String( dtlIntervalIndicator   aIndicator,
                                                     dtlExpTime           * aDtlExpTime,
                                                     stlInt32               aFractionalSecond,
                                                     stlInt64               aLeadingPrecision,
                                                     stlInt64               aFractionalSecondPrecision,
                                                     void                 * aBuffer,
                                                     stlInt64             * aLength,
                                                     stlErrorStack        * aErrorStack );

/* Besides the status there is aSuccessWithInfo, so a call can succeed and still have something to
   report. Callers need to look at both. */
stlStatus dtlIntervalYearToMonthSetNotTruncatedValueFromString( const stlChar        * aString,
                                                                stlInt64               aStringLength,
                                                                stlInt64               aPrecision,
                                                                stlInt64               aScale,
                                                                dtlStringLengthUnit    aStringUnit,
                                                                dtlIntervalIndicator   aIntervalIndicator,
                                                                stlInt64               aAvailableSize,
                                                                dtlDataValue         * aValue,
                                                                stlBool              * aSuccessWithInfo,
                                                                dtlFuncVector        * aVectorFunc,
                                                                void                 * aVectorArg,
                                                                stlErrorStack        * aErrorStack );
stlStatus dtlIntervalDayToSecondSetNotTruncatedValueFromString( const stlChar        * aString,
                                                                stlInt64               aStringLength,
                                                                stlInt64               aPrecision,
                                                                stlInt64               aScale,
                                                                dtlStringLengthUnit    aStringUnit,
                                                                dtlIntervalIndicator   aIntervalIndicator,
                                                                stlInt64               aAvailableSize,
                                                                dtlDataValue         * aValue,
                                                                stlBool              * aSuccessWithInfo,
                                                                dtlFuncVector        * aVectorFunc,
                                                                void                 * aVectorArg,
                                                                stlErrorStack        * aErrorStack );

/* The fields are passed by value and the only result besides the status is aIsTruncated. The
   function can judge the fields against the indicator and the precision, but it cannot change them
   for the caller. */
stlStatus dtlAdjustIntervalYearToMonth( dtlIntervalIndicator   aIndicator,
                                        stlInt64               aLeadingPrecision,
                                        stlInt32               aYear,
                                        stlInt32               aMonth,
                                        stlBool              * aIsTruncated,
                                        stlErrorStack        * aErrorStack );
/* aFraction is the one field passed by address and so the one that can be altered; the rest are
   only examined. Use the fraction as it stands after the call when building the interval. */
stlStatus dtlAdjustIntervalDayToSecond( dtlIntervalIndicator   aIndicator,
                                        stlInt64               aLeadingPrecision,
                                        stlInt64               aFractionalSecondPrecision,
                                        stlInt32               aDay,
                                        stlInt32               aHour,
                                        stlInt32               aMinute,
                                        stlInt32               aSecond,
                                        stlInt32             * aFraction,
                                        stlBool              * aIsTruncated,
                                        stlErrorStack        * aErrorStack );

/* The sign comes separately from the fields because a zero year cannot show it. One year and two
   months with aIsNegative set becomes a total of -14 months. */
stlStatus dtlIntervalYearToMonthSetValueFromTimeInfo( stlInt32               aYear,
                                                      stlInt32               aMonth,
                                                      stlBool                aIsNegative,
                                                      stlInt64               aLeadingPrecision,
                                                      dtlIntervalIndicator   aIndicator,
                                                      stlInt64               aAvailableSize,
                                                      dtlDataValue         * aValue,
                                                      stlBool              * aSuccessWithInfo,
                                                      stlErrorStack        * aErrorStack );
/* One sign applies to all the fields. Three hours with aIsNegative set and no days gives mDay 0
   and mTime -10800000000. */
stlStatus dtlIntervalDayToSecondSetValueFromTimeInfo( stlInt32               aDay,
                                                      stlInt32               aHour,
                                                      stlInt32               aMinute,
                                                      stlInt32               aSecond,
                                                      stlInt32               aFraction,
                                                      stlBool                aIsNegative,
                                                      stlInt64               aLeadingPrecision,
                                                      stlInt64               aFractionalSecondPrecision,
                                                      dtlIntervalIndicator   aIndicator,
                                                      stlInt64               aAvailableSize,
                                                      dtlDataValue         * aValue,
                                                      stlBool              * aSuccessWithInfo,
                                                      stlErrorStack        * aErrorStack );

/* The reverse of the month total: 14 is 14 / 12 = 1 year and 14 % 12 = 2 months. The sign has its
   own output, so an interval of minus two months is not mistaken for a positive one because its
   year is 0. */
void dtlGetTimeInfoFromYearMonthInterval( const dtlIntervalYearToMonthType * aInterval,
                                          stlInt32                         * aYear,
                                          stlInt32                         * aMonth,
                                          stlBool                          * aIsNegative );
/* Days come from mDay and the clock fields from mTime, so 10800000000 microseconds read back as 3
   hours. Both members have to be considered for aIsNegative. */
void dtlGetTimeInfoFromDaySecondInterval( const dtlIntervalDayToSecondType * aInterval,
                                          stlInt32                         * aDay,
                                          stlInt32                         * aHour,
                                          stlInt32                         * aMinute,
                                          stlInt32                         * aSecond,
                                          stlInt32                         * aFraction,
                                          stlBool                          * aIsNegative );

/* Splits a decimal number of seconds into a whole part and a fraction, with the sign apart: -0.5
   has a whole part of 0, which could not carry it. aIsTruncated reports lost digits separately
   from the status. */
stlStatus dtlGetIntervalSecondInfoFromDtlNumericValue( const dtlDataValue   * aNumericValue,
                                                       dtlIntervalIndicator   aIndicator,
                                                       stlInt64               aLeadingPrecision,
                                                       stlInt64               aFractionalSecondPrecision,
                                                       stlInt32             * aSecond,
                                                       stlInt32             * aFraction,
                                                       stlBool              * aIsNegative,
                                                       stlBool              * aIsTruncated,
                                                       stlErrorStack        * aErrorStack );

/*
 * Format-argument built-ins (the built-in call form of the operator
 * library): the compiled format of a TO_CHAR, TO_NUMBER or TO_DATE model
 * argument, written into the result value.
 */
#define DTL_DECLARE_BUILT_IN( aName )                                          \
    stlStatus aName( stlInt32          aArgumentCount,                         \
                     dtlDataValue   ** aArguments,                             \
                     dtlDataValue    * aResult,                                \
                     dtlDataTypeAttr * aArgumentAttrs,                         \
                     dtlFuncVector   * aVectorFunc,                            \
                     void            * aVectorArg,                             \
                     stlErrorStack   * aErrorStack )

/* aResult receives a whole compiled format and not a short text, so for the datetime models it
   needs room for up to DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE bytes. */
DTL_DECLARE_BUILT_IN( dtlDateToCharFormat );
DTL_DECLARE_BUILT_IN( dtlTimeToCharFormat );
DTL_DECLARE_BUILT_IN( dtlTimeWithTimeZoneToCharFormat );
DTL_DECLARE_BUILT_IN( dtlTimestampToCharFormat );
DTL_DECLARE_BUILT_IN( dtlTimestampWithTimeZoneToCharFormat );
/* One function serves the reading direction for the datetime types, whereas the rendering
   direction has one per type. */
DTL_DECLARE_BUILT_IN( dtlToDateTimeFormat );
DTL_DECLARE_BUILT_IN( dtlRealToCharFormat );
DTL_DECLARE_BUILT_IN( dtlDoubleToCharFormat );
DTL_DECLARE_BUILT_IN( dtlNumericToCharFormat );
DTL_DECLARE_BUILT_IN( dtlToNumberFormat );
DTL_DECLARE_BUILT_IN( dtlCharStringToCharFormat );
DTL_DECLARE_BUILT_IN( dtlIntervalYearToMonthToCharFormat );
DTL_DECLARE_BUILT_IN( dtlIntervalDayToSecondToCharFormat );

/* Number of the TIMESTAMP for a NUMBER of microseconds since 1970-01-01 00:00:00 UTC. */
DTL_DECLARE_BUILT_IN( dtfFromUnixTime );

/* The signature lists the format-argument resolvers match against. */
extern const stlChar          dtlFuncToCharFormatInfo[DTL_FUNC_MAX_ARGUMENT_COUNT];
/* The number of entries is part of the declaration, so adding a signature means changing the bound
   here as well as the definition. */
extern const dtlFuncListEntry dtlFuncToCharFormatList[3];
/* Sized by the largest argument count, one character for each argument position. Treat it as a
   fixed array and not as a NUL-terminated string. */
extern const stlChar          dtlFuncToNumberFormatInfo[DTL_FUNC_MAX_ARGUMENT_COUNT];
extern const dtlFuncListEntry dtlFuncToNumberFormatList[3];
extern const stlChar          dtlFuncToDateTimeFormatInfo[DTL_FUNC_MAX_ARGUMENT_COUNT];
extern const dtlFuncListEntry dtlFuncToDateTimeFormatList[3];

/* The two arguments are untyped, so the compiler cannot check what is passed. All three resolvers
   have the same signature, which makes it easy to pass one where another is meant. */
stlStatus dtlGetFuncInfoToCharFormat( dtlFuncInfo * aFuncInfo, void * aArg1, void * aArg2, stlErrorStack * aErrorStack );
stlStatus dtlGetFuncInfoToNumberFormat( dtlFuncInfo * aFuncInfo, void * aArg1, void * aArg2,
                                        stlErrorStack * aErrorStack );
stlStatus dtlGetFuncInfoToDateTimeFormat( dtlFuncInfo * aFuncInfo, void * aArg1, void * aArg2,
                                          stlErrorStack * aErrorStack );

/* stlTime plus a NUMERIC number of days (fractional microseconds dropped). */
stlStatus dtlFuncStlTimeAddNumber( stlTime         aStlTime,
                                   dtlDataValue  * aDays,
                                   stlTime       * aResult,
                                   dtlFuncVector * aVectorFunc,
                                   void          * aVectorArg,
                                   stlErrorStack * aErrorStack );

#endif /* _DTL_DATE_TIME_H_ */
