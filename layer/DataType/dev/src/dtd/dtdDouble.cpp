/*
 * dtdDouble.cpp: NATIVE_DOUBLE values (host double, 15 significant digits).
 */
#include <cmath>
#include <dtdFloatCommon.h>

#define DTD_DOUBLE_DIGITS  15

// Shared by the length and the set function for strings, so both accept and refuse the same text.
stlStatus dtdToFloat64FromString( const stlChar * aString,
                                  stlInt64        aStringLength,
                                  stlFloat64    * aResult,
                                  stlErrorStack * aErrorStack )
{
    return dtdParseFloatText( aString, aStringLength, STL_FALSE, aResult, aErrorStack );
}

// Common end of the three set functions. It checks only the room, not the number, so a caller that
// may hold an infinity or NaN must refuse it first. On failure aValue is unchanged.
static stlStatus dtdDoubleStore( stlFloat64      aReal,
                                 stlInt64        aAvailableSize,
                                 dtlDataValue  * aValue,
                                 stlErrorStack * aErrorStack )
{
    if( aAvailableSize < DTL_NATIVE_DOUBLE_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // Copied as bytes, so mValue need not be aligned for a double. The bytes are in host order,
    // which is why dtdDoubleReverseByteOrder exists.
    stlMemmove( aValue->mValue, &aReal, DTL_NATIVE_DOUBLE_SIZE );
    aValue->mLength = DTL_NATIVE_DOUBLE_SIZE;
    return STL_SUCCESS;
}

// Used by both functions that take a real, so that sizing and setting report a non-finite input
// with the same error.
static stlStatus dtdDoublePushOutOfRange( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_OUT_OF_RANGE, NULL, aErrorStack );
    return STL_FAILURE;
}

// Reads a full double without looking at mLength, so callers must run dtdCheckImageLength first,
// as both string functions do.
static stlFloat64 dtdDoubleLoad( const dtlDataValue * aValue )
{
    stlFloat64 sReal;
    stlMemmove( &sReal, aValue->mValue, DTL_NATIVE_DOUBLE_SIZE );
    return sReal;
}

DTD_DECLARE_GET_LENGTH( dtdDoubleGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_NATIVE_DOUBLE_SIZE;
    return STL_SUCCESS;
}

// The size does not depend on the text. Parsing serves only to refuse bad text already at this
// stage, and the parsed number is thrown away.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdDoubleGetLengthFromString )
{
    stlFloat64 sReal;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    STL_TRY( dtdToFloat64FromString( aString, aStringLength, &sReal, aErrorStack ) == STL_SUCCESS );
    *aBufferSize = DTL_NATIVE_DOUBLE_SIZE;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Cannot fail: every integer is within the range of a double, though a large one may lose low
// digits when it is set.
DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdDoubleGetLengthFromInteger )
{
    (void)aPrecision; (void)aScale; (void)aInteger; (void)aErrorStack;
    *aBufferSize = DTL_NATIVE_DOUBLE_SIZE;
    return STL_SUCCESS;
}

DTD_DECLARE_GET_LENGTH_FROM_REAL( dtdDoubleGetLengthFromReal )
{
    (void)aPrecision; (void)aScale;
    // Refuses infinities and NaN with the same test as dtdDoubleSetValueFromReal, so a real that
    // gets a length here is not refused as out of range later.
    if( !std::isfinite( aReal ) )
    {
        return dtdDoublePushOutOfRange( aErrorStack );
    }
    *aBufferSize = DTL_NATIVE_DOUBLE_SIZE;
    return STL_SUCCESS;
}

DTL_DECLARE_SET_FROM_STRING( dtdDoubleSetValueFromString )
{
    stlFloat64 sReal;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aSourceVectorFunc; (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    // Parsing comes before the room check in dtdDoubleStore, so bad text with too small a buffer
    // is reported as bad text.
    STL_TRY( dtdToFloat64FromString( aString, aStringLength, &sReal, aErrorStack ) == STL_SUCCESS );
    return dtdDoubleStore( sReal, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_INTEGER( dtdDoubleSetValueFromInteger )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    // Integers beyond 2^53 may be rounded by the cast: 9007199254740993 is stored as
    // 9007199254740992. The success-with-info flag stays false in that case.
    return dtdDoubleStore( (stlFloat64)aInteger, aAvailableSize, aValue, aErrorStack );
}

DTL_DECLARE_SET_FROM_REAL( dtdDoubleSetValueFromReal )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    // dtdDoubleStore does not look at the number, so this test is what keeps infinities and NaN
    // from being stored through this function.
    if( !std::isfinite( aReal ) )
    {
        return dtdDoublePushOutOfRange( aErrorStack );
    }
    return dtdDoubleStore( aReal, aAvailableSize, aValue, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdDoubleToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    // Must precede dtdDoubleLoad, which would otherwise read past the end of a shorter image.
    if( dtdCheckImageLength( aValue, DTL_NATIVE_DOUBLE_SIZE, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    return dtdFloatToString( dtdDoubleLoad( aValue ), DTD_DOUBLE_DIGITS, aAvailableSize,
                             (stlChar *)aBuffer, aLength, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdDoubleToStringForAvailableSize )
{
    stlChar  sText[DTD_DOUBLE_STRING_SIZE];
    stlInt64 sLength;

    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;

    STL_TRY( dtdCheckImageLength( aValue, DTL_NATIVE_DOUBLE_SIZE, aErrorStack ) == STL_SUCCESS );

    // With room for the longest text the number is rendered straight into the caller's buffer,
    // which saves the scratch copy.
    if( aAvailableSize >= DTD_DOUBLE_STRING_SIZE )
    {
        return dtdFloatToString( dtdDoubleLoad( aValue ), DTD_DOUBLE_DIGITS, aAvailableSize,
                                 (stlChar *)aBuffer, aLength, aErrorStack );
    }

    // Rendered at full size first, so the available size has no influence on how the number is
    // written. Only the finished text is cut, and aLength receives the result of the cut, not
    // sLength.
    STL_TRY( dtdFloatToString( dtdDoubleLoad( aValue ), DTD_DOUBLE_DIGITS, DTD_DOUBLE_STRING_SIZE,
                               sText, &sLength, aErrorStack ) == STL_SUCCESS );
    *aLength = dtdCopyCut( sText, sLength, aAvailableSize, aBuffer );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_REVERSE_BYTE_ORDER( dtdDoubleReverseByteOrder )
{
    (void)aErrorStack;
    // Source and destination are the same memory, so the bytes are reversed in place. Calling this
    // twice with a differing byte order restores the original image.
    if( !aIsSameEndian )
    {
        dtdReverseByteOrder( aValue, DTL_NATIVE_DOUBLE_SIZE, aValue );
    }
    return STL_SUCCESS;
}

// Fixes the digit count for the common float routine. The vector arguments are accepted but play
// no part in the result.
stlStatus dtdDoubleToNonTruncateExponentString( stlFloat64 aValue, stlInt64 aAvailableSize,
                                                stlChar * aBuffer, stlInt64 * aLength,
                                                dtlFuncVector * aVectorFunc, void * aVectorArg,
                                                stlErrorStack * aErrorStack )
{
    (void)aVectorFunc; (void)aVectorArg;
    return dtdFloatToNonTruncateExponentString( aValue, DTD_DOUBLE_DIGITS, aAvailableSize,
                                                aBuffer, aLength, aErrorStack );
}

// Unlike the non-truncating variant, this one has aIsTruncated, through which the common routine
// can tell the caller about lost digits.
stlStatus dtdDoubleToExponentString( stlFloat64 aValue, stlInt64 aAvailableSize,
                                     stlChar * aBuffer, stlInt64 * aLength,
                                     dtlFuncVector * aVectorFunc, void * aVectorArg,
                                     stlBool * aIsTruncated, stlErrorStack * aErrorStack )
{
    (void)aVectorFunc; (void)aVectorArg;
    return dtdFloatToExponentString( aValue, DTD_DOUBLE_DIGITS, aAvailableSize,
                                     aBuffer, aLength, aIsTruncated, aErrorStack );
}

// The number comes by pointer and is read without a test, so aValue must not be NULL. The common
// routine returns no status, hence the constant success.
stlStatus dtdGetValidNumberLengthFromFloat64( const stlFloat64 * aValue, stlInt64 * aLength,
                                              stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    dtdGetFloatValidNumberLength( *aValue, DTD_DOUBLE_DIGITS, aLength );
    return STL_SUCCESS;
}

// Passes on three lengths for the same 15 digits, so a caller can compare the forms before
// choosing a buffer or a rendering.
stlStatus dtdGetStringLengthFromFloat64( const stlFloat64 * aValue, stlInt64 * aMinLength,
                                         stlInt64 * aPlainLength, stlInt64 * aExponentLength,
                                         stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    dtdGetFloatStringLength( *aValue, DTD_DOUBLE_DIGITS, aMinLength, aPlainLength, aExponentLength );
    return STL_SUCCESS;
}

void dtlMakeFloat64Text( stlFloat64 aValue, dtlFloatText * aText )
{
    dtdMakeFloatText( aValue, DTD_DOUBLE_DIGITS, aText );
}

// No digit count is passed, so the 15-digit limit of dtlMakeFloat64Text does not apply to this
// text.
void dtlMakeRoundTripFloat64Text( stlFloat64 aValue, dtlFloatText * aText )
{
    dtdMakeRoundTripFloatText( aValue, STL_FALSE, aText );
}

stlStatus dtlGetValidNumberLengthFromFloat64( const stlFloat64 * aValue,
                                              stlInt64         * aLength,
                                              stlErrorStack    * aErrorStack )
{
    return dtdGetValidNumberLengthFromFloat64( aValue, aLength, aErrorStack );
}

stlStatus dtlGetStringLengthFromFloat64( const stlFloat64 * aValue,
                                         stlInt64         * aMinLength,
                                         stlInt64         * aPlainLength,
                                         stlInt64         * aExponentLength,
                                         stlErrorStack    * aErrorStack )
{
    return dtdGetStringLengthFromFloat64( aValue, aMinLength, aPlainLength, aExponentLength, aErrorStack );
}

/*
 * The check runs on a stack of its own: the caller's entries, earlier
 * ones included, stay as they were whatever the outcome.
 */
void dtlValidateFloat( const stlChar * aString, stlBool * aIsValid, stlErrorStack * aErrorStack )
{
    stlErrorStack   sLocalStack;
    // The text has no length argument and is scanned up to its terminating zero, so aString must
    // be non-NULL and terminated.
    const stlChar * sPos = aString;
    const stlChar * sEnd;
    stlChar       * sParsedEnd = NULL;
    stlFloat64      sValue = 0.0;

    (void)aErrorStack;
    STL_INIT_ERROR_STACK( &sLocalStack );
    *aIsValid = STL_FALSE;

    while( ( *sPos == ' ' ) || ( *sPos == '\t' ) || ( *sPos == '\r' ) || ( *sPos == '\n' ) )
    {
        sPos++;
    }
    // The sign is stepped over and not remembered, since only validity is asked for. Blanks after
    // it are allowed, so "- 12.5" passes although the sign stands apart from the digits.
    if( ( *sPos == '+' ) || ( *sPos == '-' ) )
    {
        sPos++;
        while( ( *sPos == ' ' ) || ( *sPos == '\t' ) || ( *sPos == '\r' ) || ( *sPos == '\n' ) )
        {
            sPos++;
        }
    }

    // Measured from the first character after blanks and sign. For " - 12.5 " sPos stands at the
    // 1, the loop below moves sEnd back to just behind the 5, and the parser is given 4
    // characters.
    sEnd = sPos + stlStrlen( sPos );
    // The test against sPos comes first so that sEnd[-1] is never read in front of the remaining
    // text.
    while( ( sEnd > sPos ) &&
           ( ( sEnd[-1] == ' ' ) || ( sEnd[-1] == '\t' ) || ( sEnd[-1] == '\r' ) || ( sEnd[-1] == '\n' ) ) )
    {
        sEnd--;
    }
    // Empty text, blanks alone and a lone sign all end here and stay invalid.
    if( sEnd == sPos )
    {
        return;
    }

    // A parse error goes to the local stack and is dropped with it. Success alone does not decide:
    // the parser must also have stopped exactly at sEnd, so "12abc" read only as far as the a is
    // invalid, and the value must be finite.
    if( stlStrToFloat64( sPos, sEnd - sPos, &sParsedEnd, &sValue, &sLocalStack ) != STL_SUCCESS )
    {
        return;
    }

    *aIsValid = ( ( sParsedEnd == sEnd ) && std::isfinite( sValue ) ) ? STL_TRUE : STL_FALSE;
}
