/*
 * dtdReal.cpp: NATIVE_REAL values (host float, 6 significant digits).
 */
#include <cmath>
#include <dtdFloatCommon.h>

// Converts single-precision values between text, integers, doubles and their stored image in a
// dtlDataValue. Incoming values are narrowed to stlFloat32 and written by dtdRealStore, which sets
// both bytes and length. On the way out the image length is checked, dtdRealLoad widens the float
// to double, and the shared dtdFloat routines format it. The length functions report one fixed
// size, and those for text and doubles also reject input that cannot be converted. No state is
// kept between calls, so results depend only on the arguments.
#define DTD_REAL_DIGITS  6

// Parses into a double first and narrows it only after the parse succeeds, so *aResult is not
// written on failure. Callers must not read it then.
stlStatus dtdToFloat32FromString( const stlChar * aString,
                                  stlInt64        aStringLength,
                                  stlFloat32    * aResult,
                                  stlErrorStack * aErrorStack )
{
    stlFloat64 sValue;

    STL_TRY( dtdParseFloatText( aString, aStringLength, STL_TRUE, &sValue, aErrorStack ) == STL_SUCCESS );

    /* exact: the value is a float's */
    *aResult = (stlFloat32)sValue;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Common last step of the setters. The size is checked before anything is written, so a buffer
// that is too small leaves both the bytes and mLength of aValue as they were.
static stlStatus dtdRealStore( stlFloat32      aReal,
                               stlInt64        aAvailableSize,
                               dtlDataValue  * aValue,
                               stlErrorStack * aErrorStack )
{
    if( aAvailableSize < DTL_NATIVE_REAL_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // A byte copy puts no alignment or type demands on the memory behind mValue.
    stlMemmove( aValue->mValue, &aReal, DTL_NATIVE_REAL_SIZE );
    aValue->mLength = DTL_NATIVE_REAL_SIZE;
    return STL_SUCCESS;
}

static stlStatus dtdRealPushOutOfRange( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_VALUE_OUT_OF_RANGE, NULL, aErrorStack );
    return STL_FAILURE;
}

// Copies a full float without looking at mLength, so callers run dtdCheckImageLength first.
// Widening float to double is exact, so no digits are lost here.
static stlFloat64 dtdRealLoad( const dtlDataValue * aValue )
{
    stlFloat32 sReal;
    stlMemmove( &sReal, aValue->mValue, DTL_NATIVE_REAL_SIZE );
    return (stlFloat64)sReal;
}

DTD_DECLARE_GET_LENGTH( dtdRealGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_NATIVE_REAL_SIZE;
    return STL_SUCCESS;
}

DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdRealGetLengthFromString )
{
    // The parsed number is discarded. Parsing serves only to report bad text at this stage, since
    // the size does not depend on the value.
    stlFloat32 sReal;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    STL_TRY( dtdToFloat32FromString( aString, aStringLength, &sReal, aErrorStack ) == STL_SUCCESS );
    *aBufferSize = DTL_NATIVE_REAL_SIZE;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdRealGetLengthFromInteger )
{
    (void)aPrecision; (void)aScale; (void)aInteger; (void)aErrorStack;
    *aBufferSize = DTL_NATIVE_REAL_SIZE;
    return STL_SUCCESS;
}

DTD_DECLARE_GET_LENGTH_FROM_REAL( dtdRealGetLengthFromReal )
{
    (void)aPrecision; (void)aScale;
    // The test is made on the narrowed value, so a finite double such as 1e39 becomes infinite as
    // a float and is refused. Infinite and NaN input is refused here too. A tiny value such as
    // 1e-50 narrows to zero and is accepted.
    if( !std::isfinite( (stlFloat32)aReal ) )
    {
        return dtdRealPushOutOfRange( aErrorStack );
    }
    *aBufferSize = DTL_NATIVE_REAL_SIZE;
    return STL_SUCCESS;
}

DTL_DECLARE_SET_FROM_STRING( dtdRealSetValueFromString )
{
    // Parsing goes to a local, so text that fails to parse leaves aValue untouched.
    stlFloat32 sReal;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aSourceVectorFunc; (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    STL_TRY( dtdToFloat32FromString( aString, aStringLength, &sReal, aErrorStack ) == STL_SUCCESS );
    return dtdRealStore( sReal, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// No range check is needed: even the largest 64-bit integer, about 9.2e18, is far below the float
// limit of about 3.4e38. Precision can still be lost, because a float holds 24 significant bits:
// 16777217 is stored as 16777216, and aSuccessWithInfo stays STL_FALSE.
DTL_DECLARE_SET_FROM_INTEGER( dtdRealSetValueFromInteger )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    return dtdRealStore( (stlFloat32)aInteger, aAvailableSize, aValue, aErrorStack );
}

/* Infinities and NaN pass as they are; a finite double too large for a float does not. */
DTL_DECLARE_SET_FROM_REAL( dtdRealSetValueFromReal )
{
    stlFloat32 sReal;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    sReal = (stlFloat32)aReal;
    // Both tests are needed to tell overflow from a genuine infinity. 1e39 is finite but narrows
    // to infinity, so it is an error; an infinite aReal fails the second test and NaN fails the
    // first, so both are stored.
    if( std::isinf( sReal ) && std::isfinite( aReal ) )
    {
        return dtdRealPushOutOfRange( aErrorStack );
    }
    return dtdRealStore( sReal, aAvailableSize, aValue, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdRealToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    // Must come before dtdRealLoad, which would otherwise read a full float from an image of
    // another length.
    if( dtdCheckImageLength( aValue, DTL_NATIVE_REAL_SIZE, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    return dtdFloatToString( dtdRealLoad( aValue ), DTD_REAL_DIGITS, aAvailableSize,
                             (stlChar *)aBuffer, aLength, aErrorStack );
}

// Variant for buffers that may be too short for the whole text: it formats into a local buffer and
// copies over what fits, so *aLength is the length dtdCopyCut returns.
DTD_DECLARE_TO_STRING( dtdRealToStringForAvailableSize )
{
    stlChar  sText[DTD_REAL_STRING_SIZE];
    stlInt64 sLength;

    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;

    STL_TRY( dtdCheckImageLength( aValue, DTL_NATIVE_REAL_SIZE, aErrorStack ) == STL_SUCCESS );

    // With at least DTD_REAL_STRING_SIZE available, the text is written straight to the caller's
    // buffer and the extra copy is avoided.
    if( aAvailableSize >= DTD_REAL_STRING_SIZE )
    {
        return dtdFloatToString( dtdRealLoad( aValue ), DTD_REAL_DIGITS, aAvailableSize,
                                 (stlChar *)aBuffer, aLength, aErrorStack );
    }

    STL_TRY( dtdFloatToString( dtdRealLoad( aValue ), DTD_REAL_DIGITS, DTD_REAL_STRING_SIZE,
                               sText, &sLength, aErrorStack ) == STL_SUCCESS );
    *aLength = dtdCopyCut( sText, sLength, aAvailableSize, aBuffer );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_REVERSE_BYTE_ORDER( dtdRealReverseByteOrder )
{
    (void)aErrorStack;
    // Data already in the host's byte order is left alone. Otherwise the swap is done in place,
    // with aValue as both source and target.
    if( !aIsSameEndian )
    {
        dtdReverseByteOrder( aValue, DTL_NATIVE_REAL_SIZE, aValue );
    }
    return STL_SUCCESS;
}

stlStatus dtdRealToNonTruncateExponentString( stlFloat32 aValue, stlInt64 aAvailableSize,
                                              stlChar * aBuffer, stlInt64 * aLength,
                                              dtlFuncVector * aVectorFunc, void * aVectorArg,
                                              stlErrorStack * aErrorStack )
{
    (void)aVectorFunc; (void)aVectorArg;
    return dtdFloatToNonTruncateExponentString( (stlFloat64)aValue, DTD_REAL_DIGITS, aAvailableSize,
                                                aBuffer, aLength, aErrorStack );
}

// Unlike the non-truncating variant, this one passes aIsTruncated through so the caller can learn
// that the text was shortened.
stlStatus dtdRealToExponentString( stlFloat32 aValue, stlInt64 aAvailableSize,
                                   stlChar * aBuffer, stlInt64 * aLength,
                                   dtlFuncVector * aVectorFunc, void * aVectorArg,
                                   stlBool * aIsTruncated, stlErrorStack * aErrorStack )
{
    (void)aVectorFunc; (void)aVectorArg;
    return dtdFloatToExponentString( (stlFloat64)aValue, DTD_REAL_DIGITS, aAvailableSize,
                                     aBuffer, aLength, aIsTruncated, aErrorStack );
}

// Reads *aValue directly, so the pointer must be valid. The status is always STL_SUCCESS; the
// result comes back through aLength.
stlStatus dtdGetValidNumberLengthFromFloat32( const stlFloat32 * aValue, stlInt64 * aLength,
                                              stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    dtdGetFloatValidNumberLength( (stlFloat64)*aValue, DTD_REAL_DIGITS, aLength );
    return STL_SUCCESS;
}

// Fills three lengths for the same value at six digits, so a caller can compare the text forms
// before choosing one. It always returns STL_SUCCESS.
stlStatus dtdGetStringLengthFromFloat32( const stlFloat32 * aValue, stlInt64 * aMinLength,
                                         stlInt64 * aPlainLength, stlInt64 * aExponentLength,
                                         stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    dtdGetFloatStringLength( (stlFloat64)*aValue, DTD_REAL_DIGITS, aMinLength, aPlainLength, aExponentLength );
    return STL_SUCCESS;
}

// Six digits hide the noise that widening exposes: 0.1 as a float widens to about 0.100000001490,
// which still reads as 0.1 at this precision.
void dtlMakeFloat32Text( stlFloat32 aValue, dtlFloatText * aText )
{
    dtdMakeFloatText( (stlFloat64)aValue, DTD_REAL_DIGITS, aText );
}

// Does not use DTD_REAL_DIGITS, because six digits cannot tell all floats apart: 16777215 and
// 16777216 both round to 1.67772E7. STL_TRUE takes the place of a digit count.
void dtlMakeRoundTripFloat32Text( stlFloat32 aValue, dtlFloatText * aText )
{
    dtdMakeRoundTripFloatText( (stlFloat64)aValue, STL_TRUE, aText );
}

stlStatus dtlGetValidNumberLengthFromFloat32( const stlFloat32 * aValue,
                                              stlInt64         * aLength,
                                              stlErrorStack    * aErrorStack )
{
    return dtdGetValidNumberLengthFromFloat32( aValue, aLength, aErrorStack );
}

stlStatus dtlGetStringLengthFromFloat32( const stlFloat32 * aValue,
                                         stlInt64         * aMinLength,
                                         stlInt64         * aPlainLength,
                                         stlInt64         * aExponentLength,
                                         stlErrorStack    * aErrorStack )
{
    return dtdGetStringLengthFromFloat32( aValue, aMinLength, aPlainLength, aExponentLength, aErrorStack );
}
