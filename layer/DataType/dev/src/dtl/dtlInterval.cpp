/*
 * dtlInterval.cpp: the public interval functions: the canonical text of
 * broken-down intervals, the setters the ODBC conversions use, and the
 * checks and trims of separate fields for a target qualifier.
 */
#include <dtdDateTime.h>

namespace
{

// For errors without message arguments. The result is a constant failure, which the catch blocks
// discard because they go on to the shared failure return.
stlStatus dtlPushIntervalError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

// True for the four qualifiers whose last field is seconds. dtlTruncateFraction uses it to leave
// the fraction alone for the others.
stlBool dtlIsSecondIndicator( dtlIntervalIndicator aIndicator )
{
    return ( ( aIndicator == DTL_INTERVAL_INDICATOR_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_DAY_TO_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND ) ) ? STL_TRUE : STL_FALSE;
}

/* Widens the first aCount bytes of aBuffer to code units of aUnitSize, in place. */
void dtlWiden( void * aBuffer, stlInt64 aCount, stlInt32 aUnitSize )
{
    // The buffer must hold aCount * aUnitSize bytes, although only aCount of them are filled on
    // entry. Zero-extending each byte is enough because the interval text consists of digits,
    // signs and separators.
    stlUInt8 * sBytes = (stlUInt8 *)aBuffer;
    stlUInt16  sUnit16;
    stlUInt32  sUnit32;

    // Runs from the last byte to the first, because each unit lands at or beyond its source byte.
    // With two bytes and unit size 2, byte 1 moves to bytes 2-3 before byte 0 fills bytes 0-1;
    // going upward would overwrite byte 1 before it was read. A count of zero does nothing.
    for( stlInt64 i = aCount - 1; i >= 0; i-- )
    {
        // Any size other than 2 is treated as 4.
        if( aUnitSize == 2 )
        {
            // Goes through a local because at index 0 the unit overlaps its own source byte. The
            // byte copy also frees the buffer from any alignment rule, and the units come out in
            // the machine's byte order.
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

/* A width from a caller's precision (6 when not given); negatives write nothing. */
stlInt32 dtlLeadingWidth( stlInt64 aLeadingPrecision )
{
    if( aLeadingPrecision == DTL_NOT_APPLICABLE )
    {
        return DTL_INTERVAL_MAX_LEADING_PRECISION;
    }
    // Clamped while still 64 bits wide, so that 3000000000 becomes 2147483647 instead of wrapping
    // in the cast.
    return (stlInt32)STL_MAX( STL_MIN( aLeadingPrecision, STL_INT32_MAX ), 0 );
}

/* Fraction digits of the day-time text: 6 when not given; 12182 outside 0..6. */
stlStatus dtlFractionWidth( stlInt64 aFractionalPrecision, stlInt32 * aWidth, stlErrorStack * aErrorStack )
{
    if( aFractionalPrecision == DTL_NOT_APPLICABLE )
    {
        *aWidth = DTL_FRACTIONAL_SECOND_MAX_PRECISION;
        return STL_SUCCESS;
    }
    // The width later indexes dtlIntervalSecondScale, so a value outside the range must not get
    // through. On failure aWidth is left unwritten.
    if( ( aFractionalPrecision < 0 ) || ( aFractionalPrecision > DTL_FRACTIONAL_SECOND_MAX_PRECISION ) )
    {
        // The bounds are passed as 64-bit values to match the precision beside them.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_FRACTIONAL_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      "INTERVAL", aFractionalPrecision, (stlInt64)0,
                      (stlInt64)DTL_FRACTIONAL_SECOND_MAX_PRECISION );
        return STL_FAILURE;
    }
    *aWidth = (stlInt32)aFractionalPrecision;
    return STL_SUCCESS;
}

/* A two-digit field of the day-time text. */
stlStatus dtlWriteTwo( stlInt64 aValue, stlChar ** aCursor, stlErrorStack * aErrorStack )
{
    stlInt64 sLength;

    // The cursor moves by the length reported, not by a fixed two, and stays where it was if the
    // conversion fails. The sign is the caller's business: it is written once at the front of the
    // text.
    STL_TRY( dtdIntegerToLeadingZeroFormatString( aValue, 2, &sLength, *aCursor, aErrorStack ) == STL_SUCCESS );
    *aCursor += sLength;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The fields of a truncated fraction and of separate application fields,
 * for the target-qualifier checks.
 */
void dtlTruncateFraction( dtlIntervalIndicator aIndicator, stlInt64 aFractionalPrecision, stlInt32 * aFraction )
{
    // Cuts toward zero without rounding and keeps the unit in microseconds: at precision 2, 123456
    // becomes 120000. Precision 6 has nothing to cut, and values outside 0 to 5 leave the fraction
    // unchanged.
    if( ( dtlIsSecondIndicator( aIndicator ) == STL_TRUE ) &&
        ( aFractionalPrecision >= 0 ) && ( aFractionalPrecision <= 5 ) )
    {
        *aFraction = (stlInt32)( ( *aFraction / dtlIntervalSecondScale[aFractionalPrecision] ) *
                                 dtlIntervalSecondScale[aFractionalPrecision] );
    }
}

} // namespace

/*
 * Text of broken-down intervals.  The buffer holds the display size of
 * the qualifier (the ToString operations check it).
 */
stlStatus dtlIntervalYearToMonthToFormatString( dtlExpTime    * aDtlExpTime,
                                                stlInt64        aLeadingPrecision,
                                                stlChar       * aBuffer,
                                                stlInt64      * aLength,
                                                stlErrorStack * aErrorStack )
{
    // Writes a sign, the years, a dash and two digits of months: 3 years 4 months at leading
    // precision 2 gives +03-04, length 6. The sign looks at both fields because minus four months
    // has a year of zero. This function adds no terminator, so the caller must rely on aLength,
    // which is set only on success.
    stlChar * sCursor = aBuffer;
    stlInt64  sLength;

    *sCursor++ = ( ( aDtlExpTime->mYear < 0 ) || ( aDtlExpTime->mMonth < 0 ) ) ? '-' : '+';
    // The year is padded to the leading precision. The cursor then advances by the length actually
    // written, so a longer year would not be overwritten by the dash.
    STL_TRY( dtdIntegerToLeadingZeroFormatString( aDtlExpTime->mYear, dtlLeadingWidth( aLeadingPrecision ),
                                                  &sLength, sCursor, aErrorStack ) == STL_SUCCESS );
    sCursor += sLength;
    *sCursor++ = '-';
    STL_TRY( dtlWriteTwo( aDtlExpTime->mMonth, &sCursor, aErrorStack ) == STL_SUCCESS );

    *aLength = sCursor - aBuffer;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Builds the single-byte text in the caller's buffer and widens it there, which avoids a second
// buffer. The buffer must therefore have room for twice the single-byte length.
stlStatus dtlIntervalYearToMonthToFormatUtf16String( dtlExpTime    * aDtlExpTime,
                                                     stlInt64        aLeadingPrecision,
                                                     void          * aBuffer,
                                                     stlInt64      * aLength,
                                                     stlErrorStack * aErrorStack )
{
    STL_TRY( dtlIntervalYearToMonthToFormatString( aDtlExpTime, aLeadingPrecision, (stlChar *)aBuffer, aLength,
                                                   aErrorStack ) == STL_SUCCESS );
    // Must run before aLength is doubled, because it needs the character count. Afterwards aLength
    // is in bytes: the six characters of +03-04 become 12.
    dtlWiden( aBuffer, *aLength, 2 );
    *aLength *= 2;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Same route as the UTF-16 form, with four bytes for each character, so the buffer needs four
// times the single-byte length.
stlStatus dtlIntervalYearToMonthToFormatUtf32String( dtlExpTime    * aDtlExpTime,
                                                     stlInt64        aLeadingPrecision,
                                                     void          * aBuffer,
                                                     stlInt64      * aLength,
                                                     stlErrorStack * aErrorStack )
{
    STL_TRY( dtlIntervalYearToMonthToFormatString( aDtlExpTime, aLeadingPrecision, (stlChar *)aBuffer, aLength,
                                                   aErrorStack ) == STL_SUCCESS );
    // Takes the character count first; aLength becomes a byte count only after this, 24 for
    // +03-04.
    dtlWiden( aBuffer, *aLength, 4 );
    *aLength *= 4;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The qualifier decides only whether a fraction appears; days, hours, minutes and seconds are
// written for every qualifier. One day 02:03:04 with fraction 500000, leading precision 2 and
// fraction precision 2 gives +01 02:03:04.50. As in the year-month text, no terminator is added.
stlStatus dtlIntervalDayToSecondToFormatString( dtlIntervalIndicator   aIndicator,
                                                dtlExpTime           * aDtlExpTime,
                                                stlInt32               aFractionalSecond,
                                                stlInt64               aLeadingPrecision,
                                                stlInt64               aFractionalSecondPrecision,
                                                stlChar              * aBuffer,
                                                stlInt64             * aLength,
                                                stlErrorStack        * aErrorStack )
{
    stlChar * sCursor = aBuffer;
    stlInt64  sLength;
    stlInt32  sFractionWidth = 0;

    // Validated before any byte is written. For a qualifier without a fraction the precision is
    // not looked at, so an out-of-range value causes no error there.
    if( dtdIntervalShowsFraction( aIndicator ) == STL_TRUE )
    {
        STL_TRY( dtlFractionWidth( aFractionalSecondPrecision, &sFractionWidth, aErrorStack ) == STL_SUCCESS );
    }

    *sCursor++ = ( ( aDtlExpTime->mDay < 0 ) || ( aDtlExpTime->mHour < 0 ) || ( aDtlExpTime->mMinute < 0 ) ||
                   ( aDtlExpTime->mSecond < 0 ) || ( aFractionalSecond < 0 ) ) ? '-' : '+';
    // The sign before the days was taken from all five fields, because minus five minutes has zero
    // days and zero hours.
    STL_TRY( dtdIntegerToLeadingZeroFormatString( aDtlExpTime->mDay, dtlLeadingWidth( aLeadingPrecision ),
                                                  &sLength, sCursor, aErrorStack ) == STL_SUCCESS );
    sCursor += sLength;
    *sCursor++ = ' ';
    STL_TRY( dtlWriteTwo( aDtlExpTime->mHour, &sCursor, aErrorStack ) == STL_SUCCESS );
    *sCursor++ = ':';
    STL_TRY( dtlWriteTwo( aDtlExpTime->mMinute, &sCursor, aErrorStack ) == STL_SUCCESS );
    *sCursor++ = ':';
    STL_TRY( dtlWriteTwo( aDtlExpTime->mSecond, &sCursor, aErrorStack ) == STL_SUCCESS );

    // Width 0 drops the point together with the digits, so the text then ends with the seconds.
    if( sFractionWidth > 0 )
    {
        *sCursor++ = '.';
        // The division shifts the microseconds down to the digits that are shown and drops the
        // rest without rounding: 999999 at width 2 is written as 99. Zero padding keeps the places
        // right, so 50000 at width 2 is written as 05.
        STL_TRY( dtdIntegerToLeadingZeroFormatString( aFractionalSecond /
                                                      dtlIntervalSecondScale[sFractionWidth],
                                                      sFractionWidth, &sLength, sCursor,
                                                      aErrorStack ) == STL_SUCCESS );
        sCursor += sLength;
    }

    *aLength = sCursor - aBuffer;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Like the year-month UTF-16 form: the single-byte text is built in place and then widened, so the
// buffer needs two bytes for each character.
stlStatus dtlIntervalDayToSecondToFormatUtf16String( dtlIntervalIndicator   aIndicator,
                                                     dtlExpTime           * aDtlExpTime,
                                                     stlInt32               aFractionalSecond,
                                                     stlInt64               aLeadingPrecision,
                                                     stlInt64               aFractionalSecondPrecision,
                                                     void                 * aBuffer,
                                                     stlInt64             * aLength,
                                                     stlErrorStack        * aErrorStack )
{
    // A precision outside the range is refused in here, and its error is already on the stack when
    // the failure is passed on.
    STL_TRY( dtlIntervalDayToSecondToFormatString( aIndicator, aDtlExpTime, aFractionalSecond, aLeadingPrecision,
                                                   aFractionalSecondPrecision, (stlChar *)aBuffer, aLength,
                                                   aErrorStack ) == STL_SUCCESS );
    // Needs the character count, so the doubling of aLength has to follow it.
    dtlWiden( aBuffer, *aLength, 2 );
    *aLength *= 2;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The four-byte counterpart of the UTF-16 form, with the same in-place widening and a buffer four
// times the single-byte length.
stlStatus dtlIntervalDayToSecondToFormatUtf32String( dtlIntervalIndicator   aIndicator,
                                                     dtlExpTime           * aDtlExpTime,
                                                     stlInt32               aFractionalSecond,
                                                     stlInt64               aLeadingPrecision,
                                                     stlInt64               aFractionalSecondPrecision,
                                                     void                 * aBuffer,
                                                     stlInt64             * aLength,
                                                     stlErrorStack        * aErrorStack )
{
    STL_TRY( dtlIntervalDayToSecondToFormatString( aIndicator, aDtlExpTime, aFractionalSecond, aLeadingPrecision,
                                                   aFractionalSecondPrecision, (stlChar *)aBuffer, aLength,
                                                   aErrorStack ) == STL_SUCCESS );
    // Reads aLength as characters; multiplying it first would make the loop run far past the text.
    dtlWiden( aBuffer, *aLength, 4 );
    *aLength *= 4;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Setters without the truncation check (server text to application structs)
 */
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
                                                                stlErrorStack        * aErrorStack )
{
    // Zeroed so that a field the parser does not set counts as zero in the fold.
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalYearToMonthType sInterval;

    (void)aScale; (void)aStringUnit; (void)aSuccessWithInfo; (void)aVectorFunc; (void)aVectorArg;

    // Checked before parsing, so a short buffer is reported even when the text itself is bad.
    STL_TRY_THROW( aAvailableSize >= DTL_INTERVAL_YEAR_TO_MONTH_SIZE, RAMP_ERR_NO_ROOM );
    // DTL_UNICODE_NONE marks the source as byte text. The qualifier goes in as well, since the
    // same digits mean different fields under different qualifiers.
    STL_TRY( dtdParseIntervalYearToMonth( DTL_UNICODE_NONE, aString, aStringLength, aIntervalIndicator,
                                          &sDtlExpTime.mYear, &sDtlExpTime.mMonth, aErrorStack ) == STL_SUCCESS );
    // Combines the parsed fields into one interval under the qualifier and leading precision. The
    // result goes to a local, so a failure leaves aValue untouched.
    STL_TRY( dtdFoldIntervalYearToMonth( &sDtlExpTime, aIntervalIndicator, aPrecision, &sInterval,
                                         aErrorStack ) == STL_SUCCESS );
    // Copied as bytes because mValue need not be aligned for the interval type. The length is set
    // only after the value is in place.
    DTD_COPY_BYTES( aValue->mValue, &sInterval, DTL_INTERVAL_YEAR_TO_MONTH_SIZE );
    aValue->mLength = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
    return STL_SUCCESS;

    // Entered only by the jump from the room check; the success path has already returned. Control
    // continues to the common failure return.
    STL_CATCH( RAMP_ERR_NO_ROOM )
    {
        (void)dtlPushIntervalError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Follows the year-month setter step by step, with two additions: aScale limits the fraction, and
// rounding is reported through aSuccessWithInfo.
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
                                                                stlErrorStack        * aErrorStack )
{
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalDayToSecondType sInterval;
    // Has no initial value and is read only after the parse has succeeded.
    stlInt32                   sFraction;
    stlBool                    sRounded;

    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;

    STL_TRY_THROW( aAvailableSize >= DTL_INTERVAL_DAY_TO_SECOND_SIZE, RAMP_ERR_NO_ROOM );
    STL_TRY( dtdParseIntervalDayToSecond( DTL_UNICODE_NONE, aString, aStringLength, aIntervalIndicator, aScale,
                                          &sDtlExpTime.mDay, &sDtlExpTime.mHour, &sDtlExpTime.mMinute,
                                          &sDtlExpTime.mSecond, &sFraction, aErrorStack ) == STL_SUCCESS );
    // aScale is applied here as well as in the parse, and sRounded tells whether this step had to
    // round.
    STL_TRY( dtdFoldIntervalDayToSecond( &sDtlExpTime, sFraction, aIntervalIndicator, aPrecision, aScale,
                                         &sInterval, &sRounded, aErrorStack ) == STL_SUCCESS );
    DTD_COPY_BYTES( aValue->mValue, &sInterval, DTL_INTERVAL_DAY_TO_SECOND_SIZE );
    aValue->mLength = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
    // Raises the flag but does not clear it, so a warning set by an earlier step survives. The
    // caller must initialize it.
    if( sRounded == STL_TRUE )
    {
        *aSuccessWithInfo = STL_TRUE;
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_ROOM )
    {
        (void)dtlPushIntervalError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Separate fields checked and trimmed for a target qualifier
 */
stlStatus dtlAdjustIntervalYearToMonth( dtlIntervalIndicator   aIndicator,
                                        stlInt64               aLeadingPrecision,
                                        stlInt32               aYear,
                                        stlInt32               aMonth,
                                        stlBool              * aIsTruncated,
                                        stlErrorStack        * aErrorStack )
{
    // The fold serves only as a check of the fields against the qualifier and leading precision;
    // its result in sInterval is thrown away.
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalYearToMonthType sInterval;

    sDtlExpTime.mYear  = aYear;
    sDtlExpTime.mMonth = aMonth;
    // On failure aIsTruncated is not written. On success it is true only for a YEAR qualifier with
    // non-zero months: 3 years 4 months as YEAR reports a loss, while 3 years 0 months does not.
    STL_TRY( dtdFoldIntervalYearToMonth( &sDtlExpTime, aIndicator, aLeadingPrecision, &sInterval,
                                         aErrorStack ) == STL_SUCCESS );

    *aIsTruncated = ( ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR ) && ( aMonth != 0 ) ) ? STL_TRUE : STL_FALSE;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Only the fraction is handed back; the other fields come in by value and are merely checked. For
// DAY TO SECOND at fraction precision 2, a fraction of 123456 returns as 120000 with aIsTruncated
// true.
stlStatus dtlAdjustIntervalDayToSecond( dtlIntervalIndicator   aIndicator,
                                        stlInt64               aLeadingPrecision,
                                        stlInt64               aFractionalSecondPrecision,
                                        stlInt32               aDay,
                                        stlInt32               aHour,
                                        stlInt32               aMinute,
                                        stlInt32               aSecond,
                                        stlInt32             * aFraction,
                                        stlBool              * aIsTruncated,
                                        stlErrorStack        * aErrorStack )
{
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalDayToSecondType sInterval;
    // A working copy, so that the original fraction is still there for the comparison with the
    // trimmed one. Both outputs stay unwritten if the fold fails.
    stlInt32                   sFraction = *aFraction;
    stlBool                    sNonZeroTail;

    // Done before the fold, which then finds no digits below the precision to round. Otherwise
    // 999999 at precision 2 could carry into the seconds instead of becoming 990000.
    dtlTruncateFraction( aIndicator, aFractionalSecondPrecision, &sFraction );

    sDtlExpTime.mDay    = aDay;
    sDtlExpTime.mHour   = aHour;
    sDtlExpTime.mMinute = aMinute;
    sDtlExpTime.mSecond = aSecond;
    // Again used as a check only: sInterval is discarded, and NULL is passed because the rounding
    // result is not wanted.
    STL_TRY( dtdFoldIntervalDayToSecond( &sDtlExpTime, sFraction, aIndicator, aLeadingPrecision,
                                         aFractionalSecondPrecision, &sInterval, NULL,
                                         aErrorStack ) == STL_SUCCESS );

    // A value is truncated when a field below the last one of the qualifier is non-zero. For 5
    // hours 0 minutes 7 seconds, HOUR and HOUR TO MINUTE both report a loss, while HOUR TO SECOND
    // does not.
    switch( aIndicator )
    {
        // These cases test the original fraction. For qualifiers without seconds it also comes
        // back unchanged, so the flag is the only sign of the loss.
        case DTL_INTERVAL_INDICATOR_DAY:
            sNonZeroTail = ( aHour != 0 ) || ( aMinute != 0 ) || ( aSecond != 0 ) || ( *aFraction != 0 );
            break;
        case DTL_INTERVAL_INDICATOR_HOUR:
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
            sNonZeroTail = ( aMinute != 0 ) || ( aSecond != 0 ) || ( *aFraction != 0 );
            break;
        case DTL_INTERVAL_INDICATOR_MINUTE:
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
            sNonZeroTail = ( aSecond != 0 ) || ( *aFraction != 0 );
            break;
        // All whole fields down to the seconds are covered here, so the only possible loss is what
        // dtlTruncateFraction cut off.
        case DTL_INTERVAL_INDICATOR_SECOND:
        case DTL_INTERVAL_INDICATOR_DAY_TO_SECOND:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND:
        case DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND:
            sNonZeroTail = ( sFraction != *aFraction );
            break;
        // An indicator outside the listed ones reports no loss.
        default:
            sNonZeroTail = STL_FALSE;
            break;
    }

    *aIsTruncated = sNonZeroTail ? STL_TRUE : STL_FALSE;
    *aFraction    = sFraction;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Images from application interval structs
 */
stlStatus dtlIntervalYearToMonthSetValueFromTimeInfo( stlInt32               aYear,
                                                      stlInt32               aMonth,
                                                      stlBool                aIsNegative,
                                                      stlInt64               aLeadingPrecision,
                                                      dtlIntervalIndicator   aIndicator,
                                                      stlInt64               aAvailableSize,
                                                      dtlDataValue         * aValue,
                                                      stlBool              * aSuccessWithInfo,
                                                      stlErrorStack        * aErrorStack )
{
    // The application supplies magnitudes and a separate sign flag; the fields are rewritten below
    // with the sign applied before the fold sees them.
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalYearToMonthType sInterval;

    (void)aAvailableSize; (void)aSuccessWithInfo;

    // Room is judged by the value's own buffer size; aAvailableSize is not consulted.
    STL_TRY_THROW( aValue->mBufferSize >= DTL_INTERVAL_YEAR_TO_MONTH_SIZE, RAMP_ERR_NO_ROOM );

    sDtlExpTime.mYear  = aYear;
    sDtlExpTime.mMonth = aMonth;
    // Has to see the fields as the application gave them, before the month total is split again
    // below.
    STL_TRY( dtdIntervalValueTruncatedCheck( &sDtlExpTime, aIndicator, 0, aErrorStack ) == STL_SUCCESS );
    /* negated in 64 bits: an application field may be -2147483648 */
    {
        // Two years and three months, negative, become 27, then -27, then -2 years and -3 months.
        // Integer division truncates toward zero, so both parts carry the same sign. Months above
        // 11 are carried into the years by the same step.
        stlInt64 sMonths = (stlInt64)aYear * 12 + aMonth;
        sMonths = ( aIsNegative == STL_TRUE ) ? -sMonths : sMonths;
        // Years alone can reach twelve times the 32-bit range, so the total is tested before it is
        // narrowed. After this both casts below are exact.
        STL_TRY_THROW( ( sMonths <= STL_INT32_MAX ) && ( sMonths >= STL_INT32_MIN ), RAMP_ERR_OVERFLOW );
        sDtlExpTime.mYear  = (stlInt32)( sMonths / 12 );
        sDtlExpTime.mMonth = (stlInt32)( sMonths % 12 );
    }
    // Applies the leading precision to the normalized fields, so 1 year 14 months is judged as 2
    // years 2 months.
    STL_TRY( dtdFoldIntervalYearToMonth( &sDtlExpTime, aIndicator, aLeadingPrecision, &sInterval,
                                         aErrorStack ) == STL_SUCCESS );

    // Reached only when all checks have passed, so a failed call does not alter the target value.
    DTD_COPY_BYTES( aValue->mValue, &sInterval, DTL_INTERVAL_YEAR_TO_MONTH_SIZE );
    aValue->mLength = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_ROOM )
    {
        (void)dtlPushIntervalError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }

    // The month total did not fit in 32 bits.
    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        (void)dtlPushIntervalError( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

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
                                                      stlErrorStack        * aErrorStack )
{
    // Holds the fields for the truncation check only. The interval itself is computed directly
    // from the parameters.
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalDayToSecondType sInterval;
    stlInt64                   sBefore;
    stlInt64                   sAfter;
    stlInt64                   sDays;
    stlInt64                   sTime;

    (void)aAvailableSize;

    // As in the year-month version, the value's own buffer size decides, and this is tested before
    // anything is computed.
    STL_TRY_THROW( aValue->mBufferSize >= DTL_INTERVAL_DAY_TO_SECOND_SIZE, RAMP_ERR_NO_ROOM );

    sDtlExpTime.mDay    = aDay;
    sDtlExpTime.mHour   = aHour;
    sDtlExpTime.mMinute = aMinute;
    sDtlExpTime.mSecond = aSecond;
    // Runs on the unnormalized fields, before hours and minutes are carried into days.
    STL_TRY( dtdIntervalValueTruncatedCheck( &sDtlExpTime, aIndicator, aFraction, aErrorStack ) == STL_SUCCESS );

    /* the fold of the magnitudes, negated in 64 bits */
    sTime = ( ( (stlInt64)( aHour % 24 ) * 60 + aMinute ) * 60 + aSecond ) * DTL_USECS_PER_SEC + aFraction;
    // Whole days come from the hours and from any overflow of minutes, seconds and fraction, so
    // sTime must still be unreduced here. One day, 25 hours and 90 minutes: sTime is 150 minutes
    // and the days are 1 + 1 + 0, giving 2 days 02:30.
    sDays = (stlInt64)aDay + aHour / 24 + sTime / DTL_USECS_PER_DAY;
    sTime %= DTL_USECS_PER_DAY;
    // Day and time parts are negated together so that they keep one sign: the example becomes -2
    // days and -02:30.
    if( aIsNegative == STL_TRUE )
    {
        sDays = -sDays;
        sTime = -sTime;
    }
    // The carries can push the days past 32 bits: 2147483647 days plus 24 hours is one too many.
    STL_TRY_THROW( ( sDays <= STL_INT32_MAX ) && ( sDays >= STL_INT32_MIN ), RAMP_ERR_OVERFLOW );

    sInterval.mDay       = (stlInt32)sDays;
    sInterval.mTime      = sTime;
    // The stored image carries its qualifier, so it has to be set along with the two numbers.
    sInterval.mIndicator = aIndicator;
    // Changes sInterval in place for the qualifier and both precisions. sDays and sTime keep the
    // values from before, for the comparison further down.
    STL_TRY( dtdAdjustIntervalDayToSecond( &sInterval, aIndicator, aLeadingPrecision, aFractionalSecondPrecision,
                                           aErrorStack ) == STL_SUCCESS );

    // Comes after the adjustment, so the stored bytes are the adjusted ones and a failed
    // adjustment stores nothing.
    DTD_COPY_BYTES( aValue->mValue, &sInterval, DTL_INTERVAL_DAY_TO_SECOND_SIZE );
    aValue->mLength = DTL_INTERVAL_DAY_TO_SECOND_SIZE;

    /* the value came out smaller than it went in (the leading field now bounds the days) */
    sBefore = sDays * DTL_USECS_PER_DAY + sTime;
    // Both sides are brought to total microseconds, so a change in the days and one in the time of
    // day are covered by a single comparison.
    sAfter  = (stlInt64)sInterval.mDay * DTL_USECS_PER_DAY + sInterval.mTime;
    if( sAfter < sBefore )
    {
        *aSuccessWithInfo = STL_TRUE;
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_ROOM )
    {
        (void)dtlPushIntervalError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }

    // The day count did not fit in 32 bits after the carries.
    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        (void)dtlPushIntervalError( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Splitting images into magnitudes and a sign.  Images may come from a
 * server: the magnitudes are taken without overflowing.
 */
void dtlGetTimeInfoFromYearMonthInterval( const dtlIntervalYearToMonthType * aInterval,
                                          stlInt32                         * aYear,
                                          stlInt32                         * aMonth,
                                          stlBool                          * aIsNegative )
{
    stlInt32 sMonths;

    // Copied as bytes, since the image may sit at any address. Only the month count is read.
    DTD_COPY_BYTES( &sMonths, &aInterval->mMonth, sizeof( sMonths ) );
    *aIsNegative = ( sMonths < 0 ) ? STL_TRUE : STL_FALSE;
    *aYear  = sMonths / 12;
    *aMonth = sMonths % 12;
    // Negated after the split, not before: -2147483648 has no positive 32-bit counterpart, but its
    // parts -178956970 and -8 do.
    if( *aIsNegative == STL_TRUE )
    {
        *aYear  = -*aYear;
        *aMonth = -*aMonth;
    }
}

// Either part being negative makes the whole interval negative, because an interval of less than a
// day has a day part of zero and its sign only in the time.
void dtlGetTimeInfoFromDaySecondInterval( const dtlIntervalDayToSecondType * aInterval,
                                          stlInt32                         * aDay,
                                          stlInt32                         * aHour,
                                          stlInt32                         * aMinute,
                                          stlInt32                         * aSecond,
                                          stlInt32                         * aFraction,
                                          stlBool                          * aIsNegative )
{
    dtlIntervalDayToSecondType sInterval;
    dtlExpTime                 sDtlExpTime = {};
    stlInt64                   sTime;
    stlInt64                   sDays;

    // The whole image is copied to an aligned local before its fields are used.
    DTD_COPY_BYTES( &sInterval, aInterval, sizeof( sInterval ) );
    *aIsNegative = ( ( sInterval.mDay < 0 ) || ( sInterval.mTime < 0 ) ) ? STL_TRUE : STL_FALSE;

    // Widened to 64 bits so that -2147483648 days can be negated. The result, 2147483648, is then
    // limited to 2147483647 in the call below.
    sDays = sInterval.mDay;
    sTime = ( sInterval.mTime == STL_INT64_MIN ) ? STL_INT64_MAX : sInterval.mTime;
    if( *aIsNegative == STL_TRUE )
    {
        sDays = -sDays;
        sTime = -sTime;
    }
    // Splits the time into hours, minutes and seconds. The fraction goes straight to the caller's
    // aFraction, the other fields are copied out afterwards.
    dtdIntervalDayToSecond2DtlExpTime( sTime, (stlInt32)STL_MIN( sDays, (stlInt64)STL_INT32_MAX ), &sDtlExpTime,
                                       aFraction );
    *aDay    = sDtlExpTime.mDay;
    *aHour   = sDtlExpTime.mHour;
    *aMinute = sDtlExpTime.mMinute;
    *aSecond = sDtlExpTime.mSecond;
}

/*
 * A NUMERIC number of seconds as interval seconds.  The image is read
 * digit by digit: its length is checked before any digit byte is read.
 */
stlStatus dtlGetIntervalSecondInfoFromDtlNumericValue( const dtlDataValue   * aNumericValue,
                                                       dtlIntervalIndicator   aIndicator,
                                                       stlInt64               aLeadingPrecision,
                                                       stlInt64               aFractionalSecondPrecision,
                                                       stlInt32             * aSecond,
                                                       stlInt32             * aFraction,
                                                       stlBool              * aIsNegative,
                                                       stlBool              * aIsTruncated,
                                                       stlErrorStack        * aErrorStack )
{
    // The first byte holds the sign in its top bit and a base-100 exponent; each later byte is one
    // base-100 digit. The value is gathered as a positive count of microseconds, and the sign is
    // kept apart and returned in aIsNegative.
    const stlUInt8 * sBytes = (const stlUInt8 *)aNumericValue->mValue;
    stlInt64         sLength = aNumericValue->mLength;
    stlBool          sNegative;
    stlInt32         sExponent;
    stlInt64         sMicro = 0;
    stlInt64         sPower;
    stlInt32         sDigit;
    stlInt32         sDay;
    stlInt32         sHour;
    stlInt32         sMinute;
    stlInt32         sSecond;
    stlInt32         sFraction;
    dtlExpTime       sDtlExpTime = {};
    stlInt64         i;

    // The first byte is read right after this, so an empty value must fail here. The limit of 21
    // is the exponent byte and up to 20 digits, and the length may not exceed the buffer that
    // holds it.
    STL_TRY_THROW( ( sLength >= 1 ) && ( sLength <= 21 ) && ( sLength <= aNumericValue->mBufferSize ),
                   RAMP_ERR_LENGTH );

    // A clear top bit means negative.
    sNegative = ( ( sBytes[0] & 0x80 ) == 0 ) ? STL_TRUE : STL_FALSE;
    // The single byte 0x80 is taken as zero. It has no digits to read, so sMicro keeps its initial
    // 0.
    if( ( sLength == 1 ) && ( sBytes[0] == 0x80 ) )
    {
        sNegative = STL_FALSE;
    }
    else
    {
        // Negative numbers store the exponent in reverse. Byte 0xC1 gives 65 - 65 = 0 for a
        // positive number, and byte 0x3E gives 62 - 62 = 0 for a negative one.
        sExponent = ( sNegative == STL_TRUE ) ? 62 - (stlInt32)sBytes[0] : (stlInt32)( sBytes[0] & 0x7F ) - 65;
        /* 100^3 seconds or more */
        STL_TRY_THROW( sExponent <= 2, RAMP_ERR_TRUNCATED );

        // For 12.5 the exponent is 0 and the digits are 12 and 50. The first has place 3 and adds
        // 12 * 1000000, the second has place 2 and adds 50 * 10000, so sMicro ends at 12500000.
        for( i = 1; i < sLength; i++ )
        {
            stlInt64 sPlace = sExponent - ( i - 1 ) + 3;   /* base-100 place of the digit in microseconds */

            // Places fall by one with each digit, so once a digit is below a microsecond the rest
            // are too. They are dropped without rounding and without a check of their bytes.
            if( sPlace < 0 )
            {
                break;
            }
            // Positive digits are stored plus one, negative ones subtracted from 101: the digit 12
            // is byte 13 or byte 89.
            sDigit = ( sNegative == STL_TRUE ) ? 101 - (stlInt32)sBytes[i] : (stlInt32)sBytes[i] - 1;
            // Accepts bytes 1 to 100 for positive and 2 to 101 for negative numbers. Anything else
            // is reported with the same error as a bad length.
            STL_TRY_THROW( ( sDigit >= 0 ) && ( sDigit <= 99 ), RAMP_ERR_LENGTH );
            // Computes 100 to the power of the place. With the exponent capped at 2 the place is
            // at most 5, so the power stays within 10000000000.
            for( sPower = 1; sPlace > 0; sPlace-- )
            {
                sPower *= 100;
            }
            // The product is formed in 64 bits because sPower is. With at most six digits counted,
            // the total stays below 1000000000000.
            sMicro += sDigit * sPower;
        }
    }

    // The seconds are spread over all fields because the qualifier check works on separate ones:
    // 90061.5 seconds become 1 day 01:01:01 with fraction 500000. The exponent limit keeps the day
    // count at 11 or less.
    sDay = (stlInt32)( sMicro / DTL_USECS_PER_DAY );
    dtdIntervalDayToSecond2DtlExpTime( sMicro % DTL_USECS_PER_DAY, sDay, &sDtlExpTime, &sFraction );
    sHour   = sDtlExpTime.mHour;
    sMinute = sDtlExpTime.mMinute;
    sSecond = sDtlExpTime.mSecond;

    // Checks the magnitudes against the qualifier, cuts sFraction to the precision and sets
    // aIsTruncated. What the caller gets in aSecond afterwards is the total, 90061 in the example,
    // and not the seconds field of 1.
    STL_TRY( dtlAdjustIntervalDayToSecond( aIndicator, aLeadingPrecision, aFractionalSecondPrecision, sDay, sHour,
                                           sMinute, sSecond, &sFraction, aIsTruncated, aErrorStack ) == STL_SUCCESS );

    *aSecond     = (stlInt32)( sMicro / DTL_USECS_PER_SEC );
    *aFraction   = sFraction;
    *aIsNegative = sNegative;
    return STL_SUCCESS;

    // Covers a bad length as well as a digit byte outside its range.
    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)dtlPushIntervalError( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TRUNCATED )
    {
        (void)dtlPushIntervalError( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * One-call setters
 */
namespace
{

// The result takes part in choosing a slot of a function table, so any encoding other than the two
// wide ones is mapped to DTL_UNICODE_NONE instead of being used as given.
inline dtlUnicodeEncoding dtlCheckedIntervalEncoding( dtlUnicodeEncoding aEncoding )
{
    return ( ( aEncoding == DTL_UNICODE_UTF16 ) || ( aEncoding == DTL_UNICODE_UTF32 ) ) ? aEncoding : DTL_UNICODE_NONE;
}

} // namespace

// Generates three public setters for one interval type. The string and integer forms forward to
// the dtd function whose name is built from aStem, while the wide-character form picks its
// function from a table by aType and encoding. The parameter names come from the DTL_DECLARE
// macros, so the bodies have to use exactly those names.
#define DTL_DEFINE_INTERVAL_SETTERS( aStem, aType )                                                        \
    DTL_DECLARE_SET_FROM_STRING( dtl##aStem##SetValueFromString )                                          \
    {                                                                                                      \
        return dtd##aStem##SetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit,    \
                                               aIntervalIndicator, aAvailableSize, aValue,                 \
                                               aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,      \
                                               aDestVectorFunc, aDestVectorArg, aErrorStack );             \
    }                                                                                                      \
                                                                                                           \
    DTL_DECLARE_SET_FROM_INTEGER( dtl##aStem##SetValueFromInteger )                                        \
    {                                                                                                      \
        return dtd##aStem##SetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit,                 \
                                                aIntervalIndicator, aAvailableSize, aValue,                \
                                                aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );  \
    }                                                                                                      \
                                                                                                           \
    DTL_DECLARE_SET_FROM_WCHAR_STRING( dtl##aStem##SetValueFromWCharString )                               \
    {                                                                                                      \
        return dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( aType,                                   \
                                                                  dtlCheckedIntervalEncoding( aEncoding ) )]( \
            aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,                   \
            aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );              \
    }

// Stem and type constant must name the same interval type. A mismatch would still compile, but the
// wide-character setter would then select another type's function than the string and integer
// setters.
DTL_DEFINE_INTERVAL_SETTERS( IntervalYearToMonth, DTL_TYPE_INTERVAL_YEAR_TO_MONTH )
DTL_DEFINE_INTERVAL_SETTERS( IntervalDayToSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND )
