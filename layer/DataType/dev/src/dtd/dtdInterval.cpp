/*
 * dtdInterval.cpp: what the two interval types share: the literal
 * parsers (over bytes, UTF-16 or UTF-32 code units), the truncation
 * check, the folds into images, rounding and the leading-field check, and
 * zero-padded numbers.
 *
 * Fields parsed from text may hold up to nine digits and fields from an
 * application any int32, so the folds work in 64 bits and check the
 * leading field before the image's 32-bit fields are written: a value out
 * of range is the layer's range error, never a wrapped one.
 */
#include <dtdDateTime.h>

// Converts intervals between literal text, broken-down fields and their stored images: a count of
// months, or days plus microseconds within the day. The literal parsers walk the text through a
// dtdUnits cursor and return signed fields, which the fold functions combine into an image.
// Folding with precisions and adjusting an existing day-time image share dtdAdjustDayTime, which
// rounds the fraction before it checks the leading field, because a rounding carry can add a digit
// there. The fold and adjust functions work on local 64-bit values and write the image after all
// checks have passed. Failures push an error on the caller's stack and return STL_FAILURE.
const stlInt64 dtlIntervalSecondScale[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1] =
    { 1000000, 100000, 10000, 1000, 100, 10, 1 };
// Both tables are indexed by the fractional precision, 0 to 6: the scale is the microseconds in
// one unit of the last kept digit, the offset half of it. At precision 2, 1234567 plus 5000,
// divided by 10000 and multiplied back, gives 1230000. Precision 6 keeps every microsecond, so its
// offset is 0.
const stlInt64 dtlIntervalSecondOffset[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1] =
    { 500000, 50000, 5000, 500, 50, 5, 0 };

namespace
{

// Returns the failure status, so that a caller can push the error and leave in one statement.
stlStatus dtdPushIntervalError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

// Like dtdPushIntervalError, but for states that the input alone should not produce; the function
// name goes into the error as its argument.
stlStatus dtdPushInternal( const stlChar * aFunction, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack, aFunction );
    return STL_FAILURE;
}

/* Code units of interval text: bytes, UTF-16 or UTF-32 units in the machine's order. */
struct dtdUnits
{
    // Held as bytes because the units may be one, two or four bytes wide.
    const stlUInt8 * mText;
    // Counted in units, not bytes.
    stlInt64         mCount;
    stlInt32         mUnitSize;
    // Index of the next unit to read; it moves forward only.
    stlInt64         mPos;

    // Does not check the index, so it must be below mCount. Wider units are copied out byte by
    // byte, which lets the text start at any address.
    stlUInt32 At( stlInt64 aIndex ) const
    {
        stlUInt16 sUnit16;
        stlUInt32 sUnit32;

        switch( mUnitSize )
        {
            case 1:
                return mText[aIndex];
            case 2:
                DTD_COPY_BYTES( &sUnit16, mText + aIndex * 2, 2 );
                return sUnit16;
            default:
                DTD_COPY_BYTES( &sUnit32, mText + aIndex * 4, 4 );
                return sUnit32;
        }
    }
    stlBool   AtEnd() const { return ( mPos >= mCount ) ? STL_TRUE : STL_FALSE; }
    // Valid only before the end; the other members test AtEnd first.
    stlUInt32 Peek() const { return At( mPos ); }
    stlBool   IsDigit() const { return ( !AtEnd() && stlIsAsciiDigit( Peek() ) ) ? STL_TRUE : STL_FALSE; }
    // Skips the space character alone; a tab or line break stays and makes the literal invalid.
    void      SkipBlanks()
    {
        while( !AtEnd() && ( Peek() == ' ' ) )
        {
            mPos++;
        }
    }
    // Consumes the unit if it matches and otherwise leaves the position alone, so the parsers can
    // probe for an optional sign or separator.
    stlBool   Take( stlUInt32 aUnit )
    {
        if( !AtEnd() && ( Peek() == aUnit ) )
        {
            mPos++;
            return STL_TRUE;
        }
        return STL_FALSE;
    }
};

// aStringLength is in bytes: 10 bytes of UTF-16 give 5 units. Division drops an incomplete unit at
// the end, and a negative length gives empty text.
dtdUnits dtdMakeUnits( dtlUnicodeEncoding aEncoding, const void * aString, stlInt64 aStringLength )
{
    dtdUnits sUnits;

    sUnits.mText     = (const stlUInt8 *)aString;
    sUnits.mUnitSize = ( aEncoding == DTL_UNICODE_UTF16 ) ? 2 : ( ( aEncoding == DTL_UNICODE_UTF32 ) ? 4 : 1 );
    sUnits.mCount    = ( aStringLength > 0 ) ? aStringLength / sUnits.mUnitSize : 0;
    sUnits.mPos      = 0;
    return sUnits;
}

/* A field: blanks, leading zeros, at most 9 further digits; false when no digit at all. */
stlBool dtdParseIntervalField( dtdUnits * aUnits, stlInt32 * aValue )
{
    stlBool  sAny = STL_FALSE;
    stlInt32 sValue = 0;
    stlInt32 sDigits = 0;

    aUnits->SkipBlanks();
    // Leading zeros do not count toward the nine digits, yet they make the field present: "0" is a
    // valid field of value 0.
    while( aUnits->Take( '0' ) )
    {
        sAny = STL_TRUE;
    }
    while( aUnits->IsDigit() )
    {
        // Nine digits reach 999999999, which fits 32 bits; a tenth could overflow. On this path
        // the output value is left unwritten.
        if( sDigits == 9 )
        {
            return STL_FALSE;
        }
        sValue = sValue * 10 + (stlInt32)( aUnits->Peek() - '0' );
        sDigits++;
        aUnits->mPos++;
        sAny = STL_TRUE;
    }
    *aValue = sValue;
    return sAny;
}

/* The fraction after the "."; 12019 when not a digit follows, 12176 for an impossible value. */
stlStatus dtdParseIntervalFractionalSecondField( dtdUnits      * aUnits,
                                                 stlInt64        aFractionalPrecision,
                                                 const stlChar * aFunction,
                                                 stlInt32      * aFraction,
                                                 stlErrorStack * aErrorStack )
{
    stlInt64 sStart;
    stlInt64 sCount;
    stlInt64 sValue = 0;
    stlInt64 sTake;
    stlInt64 i;

    aUnits->SkipBlanks();
    *aFraction = 0;
    // A point with nothing but blanks behind it is accepted as a fraction of 0, so "5." reads like
    // "5".
    if( aUnits->AtEnd() )
    {
        return STL_SUCCESS;
    }

    sStart = aUnits->mPos;
    // Finds the whole run first, because the number of digits decides below whether there is one
    // to round with.
    while( aUnits->IsDigit() )
    {
        aUnits->mPos++;
    }
    sCount = aUnits->mPos - sStart;
    if( sCount == 0 )
    {
        return dtdPushIntervalError( DTL_ERRCODE_INVALID_INTERVAL_LITERAL, aErrorStack );
    }

    // Rounding happens here only when all six digits are kept: .1234567 becomes 1234567, then
    // 1234572 / 10 = 123457. Digits after the seventh have no effect. Seven nines give 1000000, a
    // whole second that the caller has to carry.
    if( ( ( aFractionalPrecision == DTL_NOT_APPLICABLE ) || ( aFractionalPrecision == 6 ) ) && ( sCount >= 7 ) )
    {
        /* the seventh digit rounds the sixth */
        for( i = 0; i < 7; i++ )
        {
            sValue = sValue * 10 + ( aUnits->At( sStart + i ) - '0' );
        }
        sValue = ( sValue + 5 ) / 10;
    }
    else
    {
        // Takes the first six digits as they are and fills up with zeros: .5 becomes 500000
        // microseconds. For a precision below 6 the rounding is left to dtdAdjustDayTime, so that
        // the value is not rounded twice.
        sTake = STL_MIN( sCount, 6 );
        for( i = 0; i < sTake; i++ )
        {
            sValue = sValue * 10 + ( aUnits->At( sStart + i ) - '0' );
        }
        for( ; i < 6; i++ )
        {
            sValue *= 10;
        }
    }

    // A full second is allowed, since rounding can produce it; the branches above cannot give
    // more.
    if( sValue > DTL_USECS_PER_SEC )
    {
        return dtdPushInternal( aFunction, aErrorStack );
    }
    *aFraction = (stlInt32)sValue;
    return STL_SUCCESS;
}

// True for the indicators that keep seconds. They are the ones whose fraction is rounded and whose
// fractional precision must be valid.
stlBool dtdIsSecondIndicator( dtlIntervalIndicator aIndicator )
{
    return ( ( aIndicator == DTL_INTERVAL_INDICATOR_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_DAY_TO_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND ) ) ? STL_TRUE : STL_FALSE;
}

/* The leading field of a day-time value in 64 bits; false for an indicator that is not day-time. */
stlBool dtdDayTimeLeadingField( dtlIntervalIndicator aIndicator, stlInt64 aDays, stlInt64 aTime, stlInt64 * aLeading )
{
    // Converts the whole value into the unit of the leading field: 2 days and 3 hours are 51 for
    // the HOUR indicators. Division truncates toward zero, so 90 minutes below zero give -1 hour.
    switch( aIndicator )
    {
        case DTL_INTERVAL_INDICATOR_DAY:
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_DAY_TO_SECOND:
            *aLeading = aTime / DTL_USECS_PER_DAY + aDays;
            return STL_TRUE;
        case DTL_INTERVAL_INDICATOR_HOUR:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND:
            *aLeading = aTime / DTL_USECS_PER_HOUR + 24 * aDays;
            return STL_TRUE;
        case DTL_INTERVAL_INDICATOR_MINUTE:
        case DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND:
            *aLeading = aTime / DTL_USECS_PER_MINUTE + 1440 * aDays;
            return STL_TRUE;
        case DTL_INTERVAL_INDICATOR_SECOND:
            *aLeading = aTime / DTL_USECS_PER_SEC + 86400 * aDays;
            return STL_TRUE;
        default:
            return STL_FALSE;
    }
}

/*
 * Rounding and the leading field of a day-time value held in 64 bits.  A
 * rounding carry to a whole day moves into the days: the text of the value
 * must stay readable by the parser, which refuses 24 hours.
 */
stlStatus dtdAdjustDayTime( stlInt64             * aDays,
                            stlInt64             * aTime,
                            dtlIntervalIndicator   aIndicator,
                            stlInt64               aLeadingPrecision,
                            stlInt64               aFractionalPrecision,
                            stlErrorStack        * aErrorStack )
{
    stlInt64 sTime = *aTime;
    stlInt64 sLeading;
    stlInt32 sPrecision;

    // Without seconds in the indicator nothing is rounded and the fractional precision is ignored.
    if( dtdIsSecondIndicator( aIndicator ) == STL_TRUE )
    {
        // The precision indexes the two rounding tables, so it must be in range before the lookups
        // below.
        if( ( aFractionalPrecision < 0 ) || ( aFractionalPrecision > DTL_FRACTIONAL_SECOND_MAX_PRECISION ) )
        {
            return dtdPushIntervalError( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_INVALID, aErrorStack );
        }
        sPrecision = (stlInt32)aFractionalPrecision;
        // Halves go away from zero on both sides. Integer division truncates toward zero, so a
        // negative time needs the offset subtracted: at precision 2, -1235000 becomes -1240000.
        if( sTime >= 0 )
        {
            sTime = ( ( sTime + dtlIntervalSecondOffset[sPrecision] ) / dtlIntervalSecondScale[sPrecision] ) *
                    dtlIntervalSecondScale[sPrecision];
        }
        else
        {
            sTime = ( ( sTime - dtlIntervalSecondOffset[sPrecision] ) / dtlIntervalSecondScale[sPrecision] ) *
                    dtlIntervalSecondScale[sPrecision];
        }
        // At precision 0, 23:59:59.5 rounds to 24 hours, which becomes one more day and a time of
        // 0. The days are changed before the leading field is checked, so on a later failure the
        // carry is already in *aDays; callers therefore pass locals.
        if( ( sTime == DTL_USECS_PER_DAY ) || ( sTime == -DTL_USECS_PER_DAY ) )
        {
            *aDays += sTime / DTL_USECS_PER_DAY;
            sTime = 0;
        }
    }

    // Uses the rounded time and the carried days: 99 days 23:59:59.5 at leading precision 2 and
    // fractional precision 0 becomes 100 days and is refused.
    if( dtdDayTimeLeadingField( aIndicator, *aDays, sTime, &sLeading ) == STL_FALSE )
    {
        return dtdPushIntervalError( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_INVALID, aErrorStack );
    }
    // The limit is exclusive and applies to both signs: leading precision 2 allows -99 to 99.
    if( ( sLeading >= dtdIntervalLeadingFieldLimit( aLeadingPrecision ) ) ||
        ( -sLeading >= dtdIntervalLeadingFieldLimit( aLeadingPrecision ) ) )
    {
        return dtdPushIntervalError( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_TRUNCATED, aErrorStack );
    }

    *aTime = sTime;
    return STL_SUCCESS;
}

/* The year-month leading field in 64 bits. */
stlInt64 dtdYearMonthLeadingField( dtlIntervalIndicator aIndicator, stlInt64 aMonths )
{
    stlInt64 sLeading;

    // YEAR and YEAR_TO_MONTH lead with whole years, MONTH with all months: 14 months lead with 1
    // or with 14.
    switch( aIndicator )
    {
        case DTL_INTERVAL_INDICATOR_YEAR:
        case DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH:
            sLeading = aMonths / 12;
            break;
        case DTL_INTERVAL_INDICATOR_MONTH:
            sLeading = aMonths;
            break;
        default:
            // For another indicator the leading field counts as 0, which passes the precision
            // check; the fold then still has its 32-bit check.
            sLeading = 0;
            break;
    }
    // Returns the magnitude, so callers compare one side only. In 64 bits the smallest 32-bit
    // month count can be negated without overflow.
    return ( sLeading < 0 ) ? -sLeading : sLeading;
}

/* The day-time fold in 64 bits. */
void dtdFoldDayTime( const dtlExpTime * aDtlExpTime, stlInt32 aFraction, stlInt64 * aDays, stlInt64 * aTime )
{
    // Hours beyond a day go into the days and the rest into microseconds. Minutes and seconds may
    // be any 32-bit value and are carried by the division below: 49 hours 30 minutes give 2 days
    // and 5400000000 microseconds. The fields are widened before multiplying, since the product
    // exceeds 32 bits.
    stlInt64 sTime = ( ( (stlInt64)( aDtlExpTime->mHour % 24 ) * 60 + aDtlExpTime->mMinute ) * 60 +
                       aDtlExpTime->mSecond ) * DTL_USECS_PER_SEC + aFraction;

    *aDays = (stlInt64)aDtlExpTime->mDay + aDtlExpTime->mHour / 24 + sTime / DTL_USECS_PER_DAY;
    *aTime = sTime % DTL_USECS_PER_DAY;
}

} // namespace

// Gives the first leading value that no longer fits, ten to the power of the precision. A
// precision outside 2 to 5 gets the limit for six digits.
stlInt64 dtdIntervalLeadingFieldLimit( stlInt64 aLeadingPrecision )
{
    switch( aLeadingPrecision )
    {
        case 2:
            return 100;
        case 3:
            return 1000;
        case 4:
            return 10000;
        case 5:
            return 100000;
        default:
            return 1000000;
    }
}

/*
 * Broken-down forms and folds
 */
void dtdIntervalYearToMonth2DtlExpTime( stlInt32 aMonths, dtlExpTime * aDtlExpTime )
{
    // Both parts take the sign of the value: -14 months become -1 year and -2 months, which fold
    // back to -14. The day and time fields are left as they were.
    aDtlExpTime->mYear  = aMonths / 12;
    aDtlExpTime->mMonth = aMonths % 12;
}

// Folds without a leading precision, so the one limit is the 32-bit month count of the image.
// dtdFoldIntervalYearToMonth is the form that also checks the precision.
stlStatus dtdDtlExpTime2IntervalYearToMonth( const dtlExpTime           * aDtlExpTime,
                                             dtlIntervalIndicator         aIndicator,
                                             dtlIntervalYearToMonthType * aInterval,
                                             stlErrorStack              * aErrorStack )
{
    // Widened first, because twelve times a 32-bit year can exceed 32 bits.
    stlInt64 sMonths = (stlInt64)aDtlExpTime->mYear * 12 + aDtlExpTime->mMonth;

    if( ( sMonths > STL_INT32_MAX ) || ( sMonths < STL_INT32_MIN ) )
    {
        return dtdPushIntervalError( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }
    aInterval->mMonth     = (stlInt32)sMonths;
    aInterval->mIndicator = aIndicator;
    return STL_SUCCESS;
}

// Splits the time by successive remainders: 3723500000 microseconds give 1 hour, 2 minutes, 3
// seconds and a fraction of 500000. The parts of a negative time are negative or zero. Hours are
// not reduced to a day, so aTime must be less than a day for an hour below 24; year and month are
// not set.
void dtdIntervalDayToSecond2DtlExpTime( stlInt64     aTime,
                                        stlInt32     aDays,
                                        dtlExpTime * aDtlExpTime,
                                        stlInt32   * aFractionalSecond )
{
    aDtlExpTime->mDay    = aDays;
    aDtlExpTime->mHour   = (stlInt32)( aTime / DTL_USECS_PER_HOUR );
    aDtlExpTime->mMinute = (stlInt32)( ( aTime % DTL_USECS_PER_HOUR ) / DTL_USECS_PER_MINUTE );
    aDtlExpTime->mSecond = (stlInt32)( ( aTime % DTL_USECS_PER_MINUTE ) / DTL_USECS_PER_SEC );
    *aFractionalSecond   = (stlInt32)( aTime % DTL_USECS_PER_SEC );
}

// Neither rounds nor checks a precision; it fails only when the days do not fit 32 bits.
// dtdFoldIntervalDayToSecond does the rounding and the leading-field check.
stlStatus dtdDtlExpTime2IntervalDayToSecond( const dtlExpTime           * aDtlExpTime,
                                             stlInt32                     aFractionalSecond,
                                             dtlIntervalIndicator         aIndicator,
                                             dtlIntervalDayToSecondType * aInterval,
                                             stlErrorStack              * aErrorStack )
{
    stlInt64 sDays;
    stlInt64 sTime;

    // Normalizes the fields, so that the stored time is shorter than one day in either direction.
    dtdFoldDayTime( aDtlExpTime, aFractionalSecond, &sDays, &sTime );
    if( ( sDays > STL_INT32_MAX ) || ( sDays < STL_INT32_MIN ) )
    {
        return dtdPushIntervalError( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_TRUNCATED, aErrorStack );
    }
    aInterval->mTime      = sTime;
    aInterval->mDay       = (stlInt32)sDays;
    aInterval->mIndicator = aIndicator;
    return STL_SUCCESS;
}

// Takes years and months as one sum, so the leading field is judged after carrying: 0 years and 14
// months lead with 1 for YEAR_TO_MONTH. The image is untouched on failure.
stlStatus dtdFoldIntervalYearToMonth( const dtlExpTime           * aDtlExpTime,
                                      dtlIntervalIndicator         aIndicator,
                                      stlInt64                     aLeadingPrecision,
                                      dtlIntervalYearToMonthType * aInterval,
                                      stlErrorStack              * aErrorStack )
{
    stlInt64 sMonths = (stlInt64)aDtlExpTime->mYear * 12 + aDtlExpTime->mMonth;

    if( dtdYearMonthLeadingField( aIndicator, sMonths ) >= dtdIntervalLeadingFieldLimit( aLeadingPrecision ) )
    {
        return dtdPushIntervalError( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }
    /* within the limit only MONTH of a year-month indicator can still be too wide for the image */
    if( ( sMonths > STL_INT32_MAX ) || ( sMonths < STL_INT32_MIN ) )
    {
        return dtdPushIntervalError( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }
    aInterval->mMonth     = (stlInt32)sMonths;
    aInterval->mIndicator = aIndicator;
    return STL_SUCCESS;
}

// Folds, rounds to the fractional precision and checks the leading field, in this order.
// aIsRounded may be NULL when the caller does not need to know whether digits were lost.
stlStatus dtdFoldIntervalDayToSecond( const dtlExpTime           * aDtlExpTime,
                                      stlInt32                     aFractionalSecond,
                                      dtlIntervalIndicator         aIndicator,
                                      stlInt64                     aLeadingPrecision,
                                      stlInt64                     aFractionalSecondPrecision,
                                      dtlIntervalDayToSecondType * aInterval,
                                      stlBool                    * aIsRounded,
                                      stlErrorStack              * aErrorStack )
{
    stlInt64 sDays;
    stlInt64 sTime;
    stlInt64 sBefore;

    dtdFoldDayTime( aDtlExpTime, aFractionalSecond, &sDays, &sTime );
    // Kept from before the adjustment, to tell afterwards whether rounding changed the time.
    sBefore = sTime;

    if( dtdAdjustDayTime( &sDays, &sTime, aIndicator, aLeadingPrecision, aFractionalSecondPrecision,
                          aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }

    /* the leading field is within 1000000 here, so the days fit */
    aInterval->mTime      = sTime;
    aInterval->mDay       = (stlInt32)sDays;
    aInterval->mIndicator = aIndicator;
    // A carry into the days counts as rounding too, because it sets the time to 0 from a non-zero
    // value.
    if( aIsRounded != NULL )
    {
        *aIsRounded = ( sTime != sBefore ) ? STL_TRUE : STL_FALSE;
    }
    return STL_SUCCESS;
}

// Fails when the fields hold something that the indicator would drop. Remainders are used so that
// whole multiples pass: 120 minutes lose nothing as HOUR, while 90 minutes do. Fields are tested
// one by one and not summed, so 23 hours with 60 minutes are refused for DAY although they make a
// full day.
stlStatus dtdIntervalValueTruncatedCheck( const dtlExpTime   * aDtlExpTime,
                                          dtlIntervalIndicator aIndicator,
                                          stlInt32             aFractionalSecond,
                                          stlErrorStack      * aErrorStack )
{
    // A day-time indicator has no place for years or months, so any of them is a loss there.
    stlBool sYearMonth = ( ( aDtlExpTime->mYear != 0 ) || ( aDtlExpTime->mMonth != 0 ) ) ? STL_TRUE : STL_FALSE;
    stlBool sTruncated = STL_FALSE;

    switch( aIndicator )
    {
        // Months may stay if they make whole years: 24 pass, 14 do not.
        case DTL_INTERVAL_INDICATOR_YEAR:
            sTruncated = ( aDtlExpTime->mMonth % 12 != 0 ) ? STL_TRUE : STL_FALSE;
            break;
        case DTL_INTERVAL_INDICATOR_DAY:
            sTruncated = ( sYearMonth || ( aDtlExpTime->mHour % 24 != 0 ) || ( aDtlExpTime->mMinute % 1440 != 0 ) ||
                           ( aDtlExpTime->mSecond % 86400 != 0 ) || ( aFractionalSecond != 0 ) ) ? STL_TRUE : STL_FALSE;
            break;
        case DTL_INTERVAL_INDICATOR_HOUR:
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
            sTruncated = ( sYearMonth || ( aDtlExpTime->mMinute % 60 != 0 ) || ( aDtlExpTime->mSecond % 3600 != 0 ) ||
                           ( aFractionalSecond != 0 ) ) ? STL_TRUE : STL_FALSE;
            break;
        case DTL_INTERVAL_INDICATOR_MINUTE:
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
            sTruncated = ( sYearMonth || ( aDtlExpTime->mSecond % 60 != 0 ) || ( aFractionalSecond != 0 ) ) ?
                STL_TRUE : STL_FALSE;
            break;
        case DTL_INTERVAL_INDICATOR_SECOND:
        case DTL_INTERVAL_INDICATOR_DAY_TO_SECOND:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND:
        case DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND:
            // These indicators keep everything down to the fraction, so only years and months can
            // be lost.
            sTruncated = sYearMonth;
            break;
        // MONTH and YEAR_TO_MONTH come here; they keep both the years and the months.
        default:
            break;
    }

    return ( sTruncated == STL_TRUE ) ?
        dtdPushIntervalError( DTL_ERRCODE_INTERVAL_FIELD_TRUNCATED, aErrorStack ) : STL_SUCCESS;
}

// A pure check of an existing image against a leading precision: neither the months nor the stored
// indicator change.
stlStatus dtdAdjustIntervalYearToMonth( dtlIntervalYearToMonthType * aInterval,
                                        dtlIntervalIndicator         aIndicator,
                                        stlInt64                     aLeadingPrecision,
                                        stlErrorStack              * aErrorStack )
{
    if( dtdYearMonthLeadingField( aIndicator, aInterval->mMonth ) >= dtdIntervalLeadingFieldLimit( aLeadingPrecision ) )
    {
        return dtdPushIntervalError( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }
    return STL_SUCCESS;
}

// Rounds an existing image in place. The stored indicator is not replaced by aIndicator, and on
// failure the image keeps its old value.
stlStatus dtdAdjustIntervalDayToSecond( dtlIntervalDayToSecondType * aInterval,
                                        dtlIntervalIndicator         aIndicator,
                                        stlInt64                     aLeadingPrecision,
                                        stlInt64                     aFractionalSecondPrecision,
                                        stlErrorStack              * aErrorStack )
{
    // Works on copies, since dtdAdjustDayTime can change the days and then still fail.
    stlInt64 sDays = aInterval->mDay;
    stlInt64 sTime = aInterval->mTime;

    if( dtdAdjustDayTime( &sDays, &sTime, aIndicator, aLeadingPrecision, aFractionalSecondPrecision,
                          aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    aInterval->mDay  = (stlInt32)sDays;
    aInterval->mTime = sTime;
    return STL_SUCCESS;
}

/*
 * Zero-padded numbers
 */
stlStatus dtdIntegerToLeadingZeroFormatString( stlInt64        aValue,
                                               stlInt32        aWidth,
                                               stlInt64      * aLength,
                                               stlChar       * aBuffer,
                                               stlErrorStack * aErrorStack )
{
    // The sign is not written, so a caller that wants one has to add it. Unsigned subtraction
    // gives the magnitude of the smallest 64-bit value without overflow.
    stlUInt64 sMagnitude = ( aValue < 0 ) ? (stlUInt64)0 - (stlUInt64)aValue : (stlUInt64)aValue;
    stlInt32  i;

    // No room for a digit counts as success with empty text, whatever the value.
    if( aWidth < 1 )
    {
        *aLength = 0;
        return STL_SUCCESS;
    }
    // Filling from the right yields the leading zeros without a separate step: 7 at width 3
    // becomes "007". No terminator is written.
    for( i = aWidth - 1; i >= 0; i-- )
    {
        aBuffer[i] = (stlChar)( '0' + sMagnitude % 10 );
        sMagnitude /= 10;
    }
    // Digits remain when the value is wider than the field. With 1234 at width 3 the buffer
    // already holds "234", so its content must not be used after a failure.
    if( sMagnitude != 0 )
    {
        return dtdPushIntervalError( DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, aErrorStack );
    }
    *aLength = aWidth;
    return STL_SUCCESS;
}

namespace
{

/* Widens the digits written in place at the start of aBuffer to code units of aUnitSize. */
void dtdWidenInPlace( void * aBuffer, stlInt64 aCount, stlInt32 aUnitSize )
{
    stlUInt8 * sBytes = (stlUInt8 *)aBuffer;
    stlUInt16  sUnit16;
    stlUInt32  sUnit32;

    // Runs backward because source and target share the buffer. Unit 1 of UTF-16 goes to bytes 2
    // and 3 while byte 0 is still unread; going forward, unit 0 would overwrite the digit in byte
    // 1.
    for( stlInt64 i = aCount - 1; i >= 0; i-- )
    {
        if( aUnitSize == 2 )
        {
            // The digit is read into a local first, as the target bytes can include the one it
            // came from.
            sUnit16 = sBytes[i];
            DTD_COPY_BYTES( sBytes + i * 2, &sUnit16, 2 );
        }
        else
        {
            sUnit32 = sBytes[i];
            DTD_COPY_BYTES( sBytes + i * 4, &sUnit32, 4 );
        }
    }
}

} // namespace

// Writes the digits as bytes first and then widens them, so the buffer must hold twice aWidth
// bytes. The reported length is in bytes, not units.
stlStatus dtdIntegerToLeadingZeroFormatUtf16String( stlInt64        aValue,
                                                    stlInt32        aWidth,
                                                    stlInt64      * aLength,
                                                    void          * aBuffer,
                                                    stlErrorStack * aErrorStack )
{
    stlInt64 sLength;

    if( dtdIntegerToLeadingZeroFormatString( aValue, aWidth, &sLength, (stlChar *)aBuffer,
                                             aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    dtdWidenInPlace( aBuffer, sLength, 2 );
    *aLength = sLength * 2;
    return STL_SUCCESS;
}

// Same steps as the UTF-16 form with four-byte units: the buffer needs four times aWidth bytes and
// the length is again in bytes.
stlStatus dtdIntegerToLeadingZeroFormatUtf32String( stlInt64        aValue,
                                                    stlInt32        aWidth,
                                                    stlInt64      * aLength,
                                                    void          * aBuffer,
                                                    stlErrorStack * aErrorStack )
{
    stlInt64 sLength;

    if( dtdIntegerToLeadingZeroFormatString( aValue, aWidth, &sLength, (stlChar *)aBuffer,
                                             aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    dtdWidenInPlace( aBuffer, sLength, 4 );
    *aLength = sLength * 4;
    return STL_SUCCESS;
}

/*
 * Literal parsers
 */
stlStatus dtdParseIntervalYearToMonth( dtlUnicodeEncoding     aEncoding,
                                       const void           * aString,
                                       stlInt64               aStringLength,
                                       dtlIntervalIndicator   aIndicator,
                                       stlInt32             * aYear,
                                       stlInt32             * aMonth,
                                       stlErrorStack        * aErrorStack )
{
    dtdUnits sUnits = dtdMakeUnits( aEncoding, aString, aStringLength );
    stlBool  sNegative = STL_FALSE;
    stlBool  sTwo = STL_FALSE;
    stlInt32 sFirst;
    stlInt32 sSecond = 0;

    sUnits.SkipBlanks();
    // One sign in front covers the whole literal. A later '-' is the separator between years and
    // months, not a sign.
    if( sUnits.Take( '-' ) )
    {
        sNegative = STL_TRUE;
    }
    else
    {
        (void)sUnits.Take( '+' );
    }
    sUnits.SkipBlanks();
    // Refuses empty text and a sign on its own.
    STL_TRY_THROW( sUnits.AtEnd() == STL_FALSE, RAMP_ERR_INVALID );

    STL_TRY_THROW( dtdParseIntervalField( &sUnits, &sFirst ), RAMP_ERR_INVALID );
    sUnits.SkipBlanks();
    // Anything after the first number must be a dash and a second number, with blanks allowed
    // around both.
    if( sUnits.AtEnd() == STL_FALSE )
    {
        STL_TRY_THROW( sUnits.Take( '-' ), RAMP_ERR_INVALID );
        STL_TRY_THROW( dtdParseIntervalField( &sUnits, &sSecond ), RAMP_ERR_INVALID );
        sUnits.SkipBlanks();
        STL_TRY_THROW( sUnits.AtEnd(), RAMP_ERR_INVALID );
        sTwo = STL_TRUE;
    }

    switch( aIndicator )
    {
        // A month part is passed on as read; dtdIntervalValueTruncatedCheck refuses it for YEAR
        // unless it makes whole years.
        case DTL_INTERVAL_INDICATOR_YEAR:
            *aYear  = sFirst;
            *aMonth = sSecond;
            break;
        case DTL_INTERVAL_INDICATOR_MONTH:
            // One number is a count of months and may exceed 11: "14" gives 14 months. Two numbers
            // are years and months, and then the months must stay below a full year.
            if( sTwo == STL_TRUE )
            {
                STL_TRY_THROW( sSecond <= 11, RAMP_ERR_INVALID );
                *aYear  = sFirst;
                *aMonth = sSecond;
            }
            else
            {
                *aYear  = 0;
                *aMonth = sFirst;
            }
            break;
        case DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH:
            // Both numbers are required here, so "5" alone is invalid.
            STL_TRY_THROW( ( sTwo == STL_TRUE ) && ( sSecond <= 11 ), RAMP_ERR_INVALID );
            *aYear  = sFirst;
            *aMonth = sSecond;
            break;
        default:
            // An indicator that is not year-month is a caller's error and not bad text, hence the
            // internal error. The outputs are not written.
            return dtdPushInternal( ( aEncoding == DTL_UNICODE_UTF16 ) ?
                                    "dtdParseIntervalYearToMonthFromUtf16WChar()" :
                                    ( ( aEncoding == DTL_UNICODE_UTF32 ) ?
                                      "dtdParseIntervalYearToMonthFromUtf32WChar()" :
                                      "dtdParsetIntervalYearToMonth()" ),
                                    aErrorStack );
    }

    // The sign goes to both parts so that they add up when folded: "-1-2" gives -1 and -2,
    // together -14 months. At most nine digits were read, so negating cannot overflow.
    if( sNegative == STL_TRUE )
    {
        *aYear  = -*aYear;
        *aMonth = -*aMonth;
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtdPushIntervalError( DTL_ERRCODE_INVALID_INTERVAL_LITERAL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Reads an optional sign, one number, optionally a second one after blanks, up to two more numbers
// after colons, and a fraction after a point. The numbers are collected first and given their
// meaning afterwards, because the same text depends on the indicator: "10:20" is hours and
// minutes, or minutes and seconds for MINUTE_TO_SECOND. Outputs are written at the end, when
// nothing can fail any more.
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
                                       stlErrorStack        * aErrorStack )
{
    // Names the reader in an internal error raised while parsing the fraction.
    const stlChar * sFunction = ( aEncoding == DTL_UNICODE_UTF16 ) ?
        "dtdParseIntervalFractionalSecondFieldFromUtf16WChar()" :
        ( ( aEncoding == DTL_UNICODE_UTF32 ) ? "dtdParseIntervalFractionalSecondFieldFromUtf32WChar()" :
          "dtdParseIntervalFractionalSecondField()" );
    dtdUnits sUnits = dtdMakeUnits( aEncoding, aString, aStringLength );
    stlBool  sNegative = STL_FALSE;
    stlBool  sHasFraction = STL_FALSE;
    // Four is the largest count the grammar allows: a day, hours, minutes and seconds.
    stlInt32 sNumbers[4];          /* N1 and the numbers after it */
    stlInt32 sCount = 0;
    stlBool  sDayForm = STL_FALSE; /* N1 then hours after blanks */
    stlBool  sColonForm = STL_FALSE;
    stlInt32 sFraction = 0;
    stlInt32 sDay = 0;
    stlInt32 sHour = 0;
    stlInt32 sMinute = 0;
    stlInt32 sSecond = 0;

    sUnits.SkipBlanks();
    if( sUnits.Take( '-' ) )
    {
        sNegative = STL_TRUE;
    }
    else
    {
        (void)sUnits.Take( '+' );
    }
    sUnits.SkipBlanks();
    STL_TRY_THROW( sUnits.AtEnd() == STL_FALSE, RAMP_ERR_INVALID );

    STL_TRY_THROW( dtdParseIntervalField( &sUnits, &sNumbers[sCount++] ), RAMP_ERR_INVALID );
    sUnits.SkipBlanks();

    // The first field has consumed its digits, so another digit here can only follow blanks.
    if( sUnits.IsDigit() )
    {
        /* a day, then its hours */
        sDayForm = STL_TRUE;
        STL_TRY_THROW( dtdParseIntervalField( &sUnits, &sNumbers[sCount++] ), RAMP_ERR_INVALID );
        sUnits.SkipBlanks();
    }
    if( sUnits.Take( ':' ) )
    {
        sColonForm = STL_TRUE;
        STL_TRY_THROW( dtdParseIntervalField( &sUnits, &sNumbers[sCount++] ), RAMP_ERR_INVALID );
        sUnits.SkipBlanks();
        if( sUnits.Take( ':' ) )
        {
            STL_TRY_THROW( dtdParseIntervalField( &sUnits, &sNumbers[sCount++] ), RAMP_ERR_INVALID );
            sUnits.SkipBlanks();
        }
    }
    // The fraction may follow any of the forms; whether it is allowed without a colon depends on
    // the indicator and is checked below.
    if( sUnits.Take( '.' ) )
    {
        sHasFraction = STL_TRUE;
        // The fraction parser has pushed its own error, so this failure must not add the general
        // literal error.
        STL_TRY( dtdParseIntervalFractionalSecondField( &sUnits, aFractionalSecondPrecision, sFunction, &sFraction,
                                                        aErrorStack ) == STL_SUCCESS );
        sUnits.SkipBlanks();
    }
    // The whole text must be used up; a third colon or a trailing letter ends here.
    STL_TRY_THROW( sUnits.AtEnd(), RAMP_ERR_INVALID );

    // The day leads and may have nine digits, while the parts after it must be in clock range: "3
    // 04:05" gives 3 days, 4 hours and 5 minutes, and "3 24:00" is refused.
    if( sDayForm == STL_TRUE )
    {
        sDay    = sNumbers[0];
        sHour   = sNumbers[1];
        sMinute = ( sCount > 2 ) ? sNumbers[2] : 0;
        sSecond = ( sCount > 3 ) ? sNumbers[3] : 0;
        STL_TRY_THROW( ( sHour <= 23 ) && ( sMinute <= 59 ) && ( sSecond <= 59 ), RAMP_ERR_INVALID );
    }
    else if( sColonForm == STL_TRUE )
    {
        // Hours lead here and may exceed 23: "30:15:00" stays at 30 hours, which the fold later
        // turns into 1 day and 6 hours.
        if( sCount == 3 )
        {
            sHour   = sNumbers[0];
            sMinute = sNumbers[1];
            sSecond = sNumbers[2];
            STL_TRY_THROW( ( sMinute <= 59 ) && ( sSecond <= 59 ), RAMP_ERR_INVALID );
        }
        else if( ( sHasFraction == STL_TRUE ) || ( aIndicator == DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND ) )
        {
            // Two numbers mean minutes and seconds if a fraction follows, as a fraction belongs to
            // seconds. The minutes lead and are not bounded by 59.
            sMinute = sNumbers[0];
            sSecond = sNumbers[1];
            STL_TRY_THROW( sSecond <= 59, RAMP_ERR_INVALID );
        }
        else
        {
            // Otherwise two numbers are hours and minutes, and the leading hours are not bounded
            // by 23.
            sHour   = sNumbers[0];
            sMinute = sNumbers[1];
            STL_TRY_THROW( sMinute <= 59, RAMP_ERR_INVALID );
        }
    }
    else
    {
        /* N1 alone, or N1 "." F as seconds, for the single-field indicators */
        if( sHasFraction == STL_TRUE )
        {
            STL_TRY_THROW( ( aIndicator == DTL_INTERVAL_INDICATOR_DAY ) ||
                           ( aIndicator == DTL_INTERVAL_INDICATOR_HOUR ) ||
                           ( aIndicator == DTL_INTERVAL_INDICATOR_MINUTE ) ||
                           ( aIndicator == DTL_INTERVAL_INDICATOR_SECOND ), RAMP_ERR_INVALID );
            // The number counts as seconds even for DAY, HOUR and MINUTE: "5.5" gives 5 seconds
            // and 500000 microseconds. For those three, dtdIntervalValueTruncatedCheck then
            // refuses what the indicator cannot keep.
            sSecond = sNumbers[0];
        }
        else
        {
            // A lone number takes its unit from the indicator, so the indicators of several fields
            // cannot accept it and end in the default.
            switch( aIndicator )
            {
                case DTL_INTERVAL_INDICATOR_DAY:
                    sDay = sNumbers[0];
                    break;
                case DTL_INTERVAL_INDICATOR_HOUR:
                    sHour = sNumbers[0];
                    break;
                case DTL_INTERVAL_INDICATOR_MINUTE:
                    sMinute = sNumbers[0];
                    break;
                case DTL_INTERVAL_INDICATOR_SECOND:
                    sSecond = sNumbers[0];
                    break;
                default:
                    STL_THROW( RAMP_ERR_INVALID );
            }
        }
    }

    /* a fraction rounded up to a whole second */
    if( ( dtdIsSecondIndicator( aIndicator ) == STL_TRUE ) && ( sFraction == DTL_USECS_PER_SEC ) )
    {
        // Seconds may become 60 this way: "59.9999995" at precision 6 gives 60 seconds and no
        // fraction. The fold accepts that, since it sums all fields before splitting off the days.
        sFraction = 0;
        sSecond++;
    }

    *aDay      = ( sNegative == STL_TRUE ) ? -sDay : sDay;
    *aHour     = ( sNegative == STL_TRUE ) ? -sHour : sHour;
    *aMinute   = ( sNegative == STL_TRUE ) ? -sMinute : sMinute;
    *aSecond   = ( sNegative == STL_TRUE ) ? -sSecond : sSecond;
    *aFraction = ( sNegative == STL_TRUE ) ? -sFraction : sFraction;
    // The five outputs carry the same sign or are zero, so the folds can simply add them.
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtdPushIntervalError( DTL_ERRCODE_INVALID_INTERVAL_LITERAL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Whether the day-time text shows a fraction: all but the indicators without seconds. */
stlBool dtdIntervalShowsFraction( dtlIntervalIndicator aIndicator )
{
    switch( aIndicator )
    {
        case DTL_INTERVAL_INDICATOR_DAY:
        case DTL_INTERVAL_INDICATOR_HOUR:
        case DTL_INTERVAL_INDICATOR_MINUTE:
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
            return STL_FALSE;
        // Year-month indicators come here as well, so the answer has a meaning for day-time text
        // only.
        default:
            return STL_TRUE;
    }
}

/*
 * Display sizes
 */
stlInt64 dtdIntervalYearToMonthDisplaySize( stlInt64 aLeadingPrecision )
{
    // An unstated precision counts as six digits, 6 + 4 = 10. The four extra characters have room
    // for a sign, the dash and two month digits.
    return ( aLeadingPrecision == DTL_NOT_APPLICABLE ) ? 10 : aLeadingPrecision + 4;
}

stlInt64 dtdIntervalDayToSecondDisplaySize( dtlIntervalIndicator aIndicator,
                                            stlInt64             aLeadingPrecision,
                                            stlInt64             aFractionalSecondPrecision )
{
    // Six is the widest leading field that dtdIntervalLeadingFieldLimit lets through.
    stlInt64 sLeading = ( aLeadingPrecision == DTL_NOT_APPLICABLE ) ? 6 : aLeadingPrecision;

    if( dtdIsSecondIndicator( aIndicator ) == STL_FALSE )
    {
        // The ten extra characters have room for a sign, a blank and a clock part like "04:05:06".
        // Indicators that show fewer fields get the same size.
        return sLeading + 10;
    }
    if( aFractionalSecondPrecision == DTL_NOT_APPLICABLE )
    {
        // Equals the result for precision 6: ten as above, one for the point and six digits.
        return sLeading + 17;
    }
    // A fraction adds its digits and the point: leading precision 2 and fractional precision 3
    // give 2 + 3 + 11 = 16. At precision 0 the point goes too, leaving 12.
    return ( aFractionalSecondPrecision > 0 ) ? sLeading + aFractionalSecondPrecision + 11 : sLeading + 10;
}
