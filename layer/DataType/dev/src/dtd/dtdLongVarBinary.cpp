/*
 * dtdLongVarBinary.cpp: BINARY LONG VARYING values, up to 104857600 bytes
 * of text, in a buffer that grows through slot 2 of the value's vector.
 */
#include <dtd.h>

// Turns hexadecimal text into bytes held in a growable buffer, and back into text. The setters
// differ in the decoder they pass to dtdLongvarbinarySet, which checks the limit, grows the
// buffer, decodes into it and then records the length. The growth needs the value's own vector and
// argument, so these must be handed down by every setter. Output goes through the shared binary
// value functions, one for the whole text and one for a limited buffer.
static stlStatus dtdPushTooLong( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
    return STL_FAILURE;
}

// Gives the starting size whatever the precision, since the setters enlarge the buffer when a
// value needs more.
DTD_DECLARE_GET_LENGTH( dtdLongvarbinaryGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_LONGVARYING_INIT_STRING_SIZE;
    return STL_SUCCESS;
}

// Reports the decoded byte count, not the text length. The limit is compared with that count here,
// whereas dtdLongvarbinarySet compares it with the length of the text.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdLongvarbinaryGetLengthFromString )
{
    stlInt64 sCount;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    STL_TRY( dtdGetLengthOfDecodedHex( aString, aStringLength, &sCount, aErrorStack ) == STL_SUCCESS );
    if( sCount > DTL_LONGVARYING_MAX_PRECISION )
    {
        return dtdPushTooLong( aErrorStack );
    }
    *aBufferSize = sCount;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Common shape of the decoders. The UTF-16 and UTF-32 ones are passed as they are, so a change of
// parameters here must be matched by them.
typedef stlStatus (*dtdHexDecodeFunc)( const void * aString, stlInt64 aStringLength,
                                       stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                       stlInt64 * aLength, stlErrorStack * aErrorStack );

// Adapter for the narrow decoder, which takes a stlChar pointer. Calling it through a function
// pointer of another type would be undefined, so the cast is made inside this function.
static stlStatus dtdNarrowHexDecode( const void * aString, stlInt64 aStringLength,
                                     stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                     stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    return dtdToBinaryStringFromString( (const stlChar *)aString, aStringLength, aAvailableSize,
                                        aBuffer, aLength, aErrorStack );
}

/* The limit applies to the text; the buffer grows to the text's length. */
static stlStatus dtdLongvarbinarySet( dtdHexDecodeFunc   aDecode,
                                      const void       * aString,
                                      stlInt64           aStringLength,
                                      stlInt64           aAvailableSize,
                                      dtlDataValue     * aValue,
                                      stlBool          * aSuccessWithInfo,
                                      dtlFuncVector    * aVectorFunc,
                                      void             * aVectorArg,
                                      stlErrorStack    * aErrorStack )
{
    stlInt64 sRoom;
    stlInt64 sCount;

    // Tested before the growth, so an oversized text neither enlarges the buffer nor touches the
    // value.
    if( aStringLength > DTL_LONGVARYING_MAX_PRECISION )
    {
        return dtdPushTooLong( aErrorStack );
    }
    *aSuccessWithInfo = STL_FALSE;

    // The text length is used as an upper bound that needs no decoding pass: the 4 digits ABCD ask
    // for 4 bytes and fill 2. sRoom receives the space there is afterwards and replaces
    // aAvailableSize as the decoder's limit.
    STL_TRY( dtdGrowLongVarying( aValue, aStringLength, aAvailableSize, &sRoom, aVectorFunc, aVectorArg,
                                 aErrorStack ) == STL_SUCCESS );
    // mValue has to be read after the growth, which may have given the value another buffer.
    STL_TRY( aDecode( aString, aStringLength, sRoom, (stlInt8 *)aValue->mValue, &sCount, aErrorStack )
             == STL_SUCCESS );
    // Set once decoding has succeeded. After a failed decode the old length remains, though the
    // buffer may already have been grown or partly written.
    aValue->mLength = sCount;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// The destination's vector is the one passed on, because the destination's buffer grows. The
// source vector is dropped, as the digits are decoded without a character set conversion.
DTL_DECLARE_SET_FROM_STRING( dtdLongvarbinarySetValueFromString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aSourceVectorFunc; (void)aSourceVectorArg;
    return dtdLongvarbinarySet( dtdNarrowHexDecode, aString, aStringLength, aAvailableSize, aValue,
                                aSuccessWithInfo, aDestVectorFunc, aDestVectorArg, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdLongvarbinarySetValueFromUtf16WCharString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    return dtdLongvarbinarySet( dtdToBinaryStringFromUtf16WCharString, aString, aStringLength, aAvailableSize,
                                aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdLongvarbinarySetValueFromUtf32WCharString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    return dtdLongvarbinarySet( dtdToBinaryStringFromUtf32WCharString, aString, aStringLength, aAvailableSize,
                                aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdLongvarbinaryToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdBinaryValueToString( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdLongvarbinaryToStringForAvailableSize )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdBinaryValueToStringForAvailableSize( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// The value is a plain sequence of bytes, so it reads the same on either byte order and is left
// alone.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdLongvarbinaryReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}
