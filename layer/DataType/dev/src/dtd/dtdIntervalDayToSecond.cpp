/*
 * dtdIntervalDayToSecond.cpp: INTERVAL DAY TO SECOND values: image size, byte order, the literal text
 * (narrow and wide), integers and the canonical text form.
 */
#include <dtdDateTime.h>

// The image has one fixed size, so precision, string unit and vector arguments play no part and
// the call cannot fail.
DTD_DECLARE_GET_LENGTH( dtdIntervalDayToSecondGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
    return STL_SUCCESS;
}

/* Each field reversed on its own: the microseconds, then the days and the indicator. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdIntervalDayToSecondReverseByteOrder )
{
    // The offsets below fix the image layout: 8 bytes of time of day, 4 bytes of days, 4 bytes of
    // indicator. A change to the stored struct has to be matched here.
    stlUInt8 * sBytes = (stlUInt8 *)aValue;

    (void)aErrorStack;
    if( !aIsSameEndian )
    {
        // Source and destination are the same address, so each field is turned in place. Turning
        // the whole image in one go would also make the fields trade places.
        dtdReverseByteOrder( sBytes + 0, 8, sBytes + 0 );
        dtdReverseByteOrder( sBytes + 8, 4, sBytes + 8 );
        dtdReverseByteOrder( sBytes + 12, 4, sBytes + 12 );
    }
    return STL_SUCCESS;
}

namespace
{

// Returns STL_FAILURE every time, so a caller can push the error and leave in one statement. It
// passes no message arguments, so it suits only error codes that need none.
stlStatus dtdPushDaySecondError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Parse, check the fields, fold, round, check the leading field, store. */
stlStatus dtdIntervalDayToSecondSetFromText( dtlUnicodeEncoding     aEncoding,
                                             const void           * aString,
                                             stlInt64               aStringLength,
                                             stlInt64               aPrecision,
                                             stlInt64               aScale,
                                             dtlIntervalIndicator   aIndicator,
                                             stlInt64               aAvailableSize,
                                             dtlDataValue         * aValue,
                                             stlBool              * aSuccessWithInfo,
                                             stlErrorStack        * aErrorStack )
{
    // The parser is handed only the day, hour, minute and second members. The struct then goes
    // whole to the field check and the fold, so the other members must start at zero.
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalDayToSecondType sInterval;
    stlInt32                   sFraction;
    stlBool                    sRounded;

    *aSuccessWithInfo = STL_FALSE;

    // Tested before any parsing, because the copy at the end writes the full image to mValue
    // whatever the text was.
    if( aAvailableSize < DTL_INTERVAL_DAY_TO_SECOND_SIZE )
    {
        return dtdPushDaySecondError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }
    // The fraction comes back in sFraction, apart from the struct, and travels beside it through
    // the next two steps. A failing step jumps to STL_FINISH.
    STL_TRY( dtdParseIntervalDayToSecond( aEncoding, aString, aStringLength, aIndicator, aScale, &sDtlExpTime.mDay,
                                          &sDtlExpTime.mHour, &sDtlExpTime.mMinute, &sDtlExpTime.mSecond,
                                          &sFraction, aErrorStack ) == STL_SUCCESS );
    // This has to come before the fold: afterwards hours, minutes and seconds are merged into one
    // time value and can no longer be checked one by one.
    STL_TRY( dtdIntervalValueTruncatedCheck( &sDtlExpTime, aIndicator, sFraction, aErrorStack ) == STL_SUCCESS );
    // sRounded ends up in aSuccessWithInfo, so a literal that had to be rounded still succeeds,
    // but the caller is told about it.
    STL_TRY( dtdFoldIntervalDayToSecond( &sDtlExpTime, sFraction, aIndicator, aPrecision, aScale, &sInterval,
                                         &sRounded, aErrorStack ) == STL_SUCCESS );

    // The result is built in a local and copied only once every step has passed, so a failure
    // leaves aValue as it was. Copying bytes also asks no alignment of mValue.
    DTD_COPY_BYTES( aValue->mValue, &sInterval, DTL_INTERVAL_DAY_TO_SECOND_SIZE );
    aValue->mLength   = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
    *aSuccessWithInfo = sRounded;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The text into aBuffer of aAvailableSize bytes; a short buffer fails instead of being overrun. */
stlStatus dtdIntervalDayToSecondRender( dtlDataValue  * aValue,
                                        stlInt64        aPrecision,
                                        stlInt64        aScale,
                                        stlInt32        aUnitSize,
                                        stlInt64        aAvailableSize,
                                        void          * aBuffer,
                                        stlInt64      * aLength,
                                        stlErrorStack * aErrorStack )
{
    dtlIntervalDayToSecondType sInterval;
    dtlExpTime                 sDtlExpTime = {};
    stlInt32                   sFraction;
    // A precision that does not apply reserves the widest leading field; any other negative
    // precision counts as zero digits.
    stlInt64                   sLeading = ( aPrecision == DTL_NOT_APPLICABLE ) ? DTL_INTERVAL_MAX_LEADING_PRECISION :
                                          STL_MAX( aPrecision, 0 );
    stlInt64                   sFractionWidth;

    // Must pass before the copy, which reads a full image from mValue regardless of mLength.
    STL_TRY( dtdCheckImageLength( aValue, DTL_INTERVAL_DAY_TO_SECOND_SIZE, aErrorStack ) == STL_SUCCESS );
    DTD_COPY_BYTES( &sInterval, aValue->mValue, DTL_INTERVAL_DAY_TO_SECOND_SIZE );

    // Needs the indicator, hence computed after the copy. The 10 in the test below is the sign,
    // the blank and the eight characters of hh:mm:ss. With precision 2, scale 6 and a shown
    // fraction the text takes 2 + 10 + 7 = 19 characters: 19 bytes narrow, 38 in UTF-16, 76 in
    // UTF-32. With scale 0 the point goes too, leaving 12 characters.
    sFractionWidth = ( dtdIntervalShowsFraction( sInterval.mIndicator ) == STL_FALSE ) ? 0 :
                     ( ( aScale == DTL_NOT_APPLICABLE ) ? DTL_FRACTIONAL_SECOND_MAX_PRECISION : STL_MAX( aScale, 0 ) );

    /* sign, day, blank, hh:mm:ss and, where shown, the point and the fraction */
    if( ( sLeading + 10 + ( ( sFractionWidth > 0 ) ? sFractionWidth + 1 : 0 ) ) * aUnitSize > aAvailableSize )
    {
        // The formatters below receive no buffer size, so the bound has to be enforced here,
        // before anything is written to aBuffer.
        return dtdPushDaySecondError( DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, aErrorStack );
    }

    // Splits the stored days and time back into separate fields, the reverse of the fold done when
    // the value was set.
    dtdIntervalDayToSecond2DtlExpTime( sInterval.mTime, sInterval.mDay, &sDtlExpTime, &sFraction );

    // aUnitSize is the number of bytes per character. The wrappers in this file pass 1, 2 or 4, so
    // the default branch serves UTF-32.
    switch( aUnitSize )
    {
        case 1:
            return dtlIntervalDayToSecondToFormatString( sInterval.mIndicator, &sDtlExpTime, sFraction, aPrecision,
                                                         aScale, (stlChar *)aBuffer, aLength, aErrorStack );
        case 2:
            return dtlIntervalDayToSecondToFormatUtf16String( sInterval.mIndicator, &sDtlExpTime, sFraction,
                                                              aPrecision, aScale, aBuffer, aLength, aErrorStack );
        default:
            return dtlIntervalDayToSecondToFormatUtf32String( sInterval.mIndicator, &sDtlExpTime, sFraction,
                                                              aPrecision, aScale, aBuffer, aLength, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

} // namespace

// The string is not looked at: short or long, valid or not, its image would take the same room.
// Bad text is reported only when the value is set.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdIntervalDayToSecondGetLengthFromString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aString; (void)aStringLength;
    (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
    return STL_SUCCESS;
}

DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdIntervalDayToSecondGetLengthFromInteger )
{
    (void)aPrecision; (void)aScale; (void)aInteger; (void)aErrorStack;
    *aBufferSize = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
    return STL_SUCCESS;
}

// DTL_UNICODE_NONE selects narrow text. The wide variants below differ from this one only in the
// encoding they pass, so all three share the same checks and rounding.
DTL_DECLARE_SET_FROM_STRING( dtdIntervalDayToSecondSetValueFromString )
{
    (void)aStringUnit; (void)aSourceVectorFunc; (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    return dtdIntervalDayToSecondSetFromText( DTL_UNICODE_NONE, aString, aStringLength, aPrecision, aScale,
                                              aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                              aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdIntervalDayToSecondSetValueFromUtf16WCharString )
{
    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalDayToSecondSetFromText( DTL_UNICODE_UTF16, aString, aStringLength, aPrecision, aScale,
                                              aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                              aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdIntervalDayToSecondSetValueFromUtf32WCharString )
{
    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalDayToSecondSetFromText( DTL_UNICODE_UTF32, aString, aStringLength, aPrecision, aScale,
                                              aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                              aErrorStack );
}

// The indicator names the one field the integer fills, and the fold turns that into days and time.
// The per-field check of the text path is not made here, so 90 with the MINUTE indicator reaches
// the fold as 90 minutes.
DTL_DECLARE_SET_FROM_INTEGER( dtdIntervalDayToSecondSetValueFromInteger )
{
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalDayToSecondType sInterval;

    (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;

    // At most six digits of either sign. Testing the wide integer first keeps the casts to
    // stlInt32 below from losing bits: 999999 passes, 1000000 is refused whatever the indicator.
    if( ( aInteger > 999999 ) || ( aInteger < -999999 ) )
    {
        return dtdPushDaySecondError( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_TRUNCATED, aErrorStack );
    }
    *aSuccessWithInfo = STL_FALSE;

    // Only single-field indicators are accepted, since one integer cannot be spread over a range
    // such as MINUTE TO SECOND. The sign stays on the chosen field, so -5 with DAY gives mDay =
    // -5.
    switch( aIntervalIndicator )
    {
        case DTL_INTERVAL_INDICATOR_DAY:
            sDtlExpTime.mDay = (stlInt32)aInteger;
            break;
        case DTL_INTERVAL_INDICATOR_HOUR:
            sDtlExpTime.mHour = (stlInt32)aInteger;
            break;
        case DTL_INTERVAL_INDICATOR_MINUTE:
            sDtlExpTime.mMinute = (stlInt32)aInteger;
            break;
        case DTL_INTERVAL_INDICATOR_SECOND:
            sDtlExpTime.mSecond = (stlInt32)aInteger;
            break;
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERVAL_INDICATOR_OUT_OF_RANGE, NULL, aErrorStack,
                          "INTERVAL", aIntervalIndicator, DTL_INTERVAL_INDICATOR_YEAR,
                          DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND );
            return STL_FAILURE;
    }
    if( aAvailableSize < DTL_INTERVAL_DAY_TO_SECOND_SIZE )
    {
        return dtdPushDaySecondError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }

    // Fraction and scale are both 0, so there is nothing to round; NULL is passed for the flag and
    // aSuccessWithInfo keeps STL_FALSE.
    STL_TRY( dtdFoldIntervalDayToSecond( &sDtlExpTime, 0, aIntervalIndicator, aPrecision, 0, &sInterval, NULL,
                                         aErrorStack ) == STL_SUCCESS );
    DTD_COPY_BYTES( aValue->mValue, &sInterval, DTL_INTERVAL_DAY_TO_SECOND_SIZE );
    aValue->mLength = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

DTD_DECLARE_TO_STRING( dtdIntervalDayToSecondToString )
{
    (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalDayToSecondRender( aValue, aPrecision, aScale, 1, aAvailableSize, aBuffer, aLength,
                                         aErrorStack );
}

// Gives the same text as dtdIntervalDayToSecondToString, with the same demand on the buffer.
DTD_DECLARE_TO_STRING( dtdIntervalDayToSecondToFormatString )
{
    return dtdIntervalDayToSecondToString( aValue, aPrecision, aScale, aAvailableSize, aBuffer, aLength,
                                           aVectorFunc, aVectorArg, aErrorStack );
}

// aAvailableSize is in bytes, not characters; the unit size of 2 doubles the room the renderer
// asks for.
DTD_DECLARE_TO_STRING( dtdIntervalDayToSecondToUtf16WCharString )
{
    (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalDayToSecondRender( aValue, aPrecision, aScale, 2, aAvailableSize, aBuffer, aLength,
                                         aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdIntervalDayToSecondToUtf32WCharString )
{
    (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalDayToSecondRender( aValue, aPrecision, aScale, 4, aAvailableSize, aBuffer, aLength,
                                         aErrorStack );
}

/* Rendered whole into scratch when the buffer is short, then cut. */
DTD_DECLARE_TO_STRING( dtdIntervalDayToSecondToStringForAvailableSize )
{
    stlChar                    sScratch[DTD_INTERVAL_TEXT_SCRATCH_SIZE];
    stlInt64                   sLength;
    dtlIntervalDayToSecondType sInterval;

    // The image is opened here only for its indicator, which the display size depends on. The
    // renderer checks and reads it again for itself.
    STL_TRY( dtdCheckImageLength( aValue, DTL_INTERVAL_DAY_TO_SECOND_SIZE, aErrorStack ) == STL_SUCCESS );
    DTD_COPY_BYTES( &sInterval, aValue->mValue, DTL_INTERVAL_DAY_TO_SECOND_SIZE );

    if( aAvailableSize >= dtdIntervalDayToSecondDisplaySize( sInterval.mIndicator, aPrecision, aScale ) )
    {
        return dtdIntervalDayToSecondToString( aValue, aPrecision, aScale, aAvailableSize, aBuffer, aLength,
                                               aVectorFunc, aVectorArg, aErrorStack );
    }
    // The size passed is that of the scratch array, not of the caller's buffer, so the renderer's
    // own bound protects sScratch. The caller's limit applies only in the cut that follows, and a
    // cut text still returns success.
    STL_TRY( dtdIntervalDayToSecondToString( aValue, aPrecision, aScale, sizeof( sScratch ), sScratch, &sLength,
                                             aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );
    *aLength = dtdCopyCut( sScratch, sLength, aAvailableSize, aBuffer );
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
