/*
 * dtdVarBinary.cpp: BINARY VARYING values: the bytes alone.
 */
#include <dtd.h>

// Stores byte strings given as hexadecimal text and writes them back as text, with the value kept
// as raw bytes plus a length. The three setters share dtdVarbinarySet and differ in the decoder
// they pass it. Decoding goes straight into the value's buffer, after which the byte count is held
// against the precision and the length is recorded. Text longer than the precision is an error and
// is not cut.
static stlStatus dtdPushTooLong( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
    return STL_FAILURE;
}

// Precision counts bytes here, so it is the buffer size as it stands.
DTD_DECLARE_GET_LENGTH( dtdVarbinaryGetLength )
{
    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = aPrecision;
    return STL_SUCCESS;
}

DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdVarbinaryGetLengthFromString )
{
    stlInt64 sCount;

    (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    // Measures the text without storing anything, so a caller can size the buffer before it sets
    // the value.
    STL_TRY( dtdGetLengthOfDecodedHex( aString, aStringLength, &sCount, aErrorStack ) == STL_SUCCESS );
    // The limit applies to decoded bytes, not to hex digits. The size returned is the real count,
    // which may be below the precision.
    if( sCount > aPrecision )
    {
        return dtdPushTooLong( aErrorStack );
    }
    *aBufferSize = sCount;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// The shape shared by the narrow and the two wide decoders, which lets dtdVarbinarySet take any of
// them.
typedef stlStatus (*dtdHexDecodeFunc)( const void * aString, stlInt64 aStringLength,
                                       stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                       stlInt64 * aLength, stlErrorStack * aErrorStack );

// Adapts the narrow decoder, which takes a stlChar pointer, to the const void * of
// dtdHexDecodeFunc; the wide decoders fit without a wrapper.
static stlStatus dtdNarrowHexDecode( const void * aString, stlInt64 aStringLength,
                                     stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                     stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    return dtdToBinaryStringFromString( (const stlChar *)aString, aStringLength, aAvailableSize,
                                        aBuffer, aLength, aErrorStack );
}

/* The with-info flag is cleared only once the value is stored. */
static stlStatus dtdVarbinarySet( dtdHexDecodeFunc   aDecode,
                                  const void       * aString,
                                  stlInt64           aStringLength,
                                  stlInt64           aPrecision,
                                  stlInt64           aAvailableSize,
                                  dtlDataValue     * aValue,
                                  stlBool          * aSuccessWithInfo,
                                  stlErrorStack    * aErrorStack )
{
    stlInt64 sCount;

    // The decoder gets the value's own buffer and its size, so the bytes there may already have
    // changed when a later step fails.
    STL_TRY( aDecode( aString, aStringLength, aAvailableSize, (stlInt8 *)aValue->mValue, &sCount, aErrorStack )
             == STL_SUCCESS );
    // Room and precision are separate limits: a buffer of 20 bytes with precision 10 takes 12
    // decoded bytes without overrun, yet the value must still be refused. mLength keeps its
    // earlier value in that case.
    if( sCount > aPrecision )
    {
        return dtdPushTooLong( aErrorStack );
    }
    aValue->mLength = sCount;
    *aSuccessWithInfo = STL_FALSE;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_STRING( dtdVarbinarySetValueFromString )
{
    (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aSourceVectorFunc;
    (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    return dtdVarbinarySet( dtdNarrowHexDecode, aString, aStringLength, aPrecision, aAvailableSize,
                            aValue, aSuccessWithInfo, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdVarbinarySetValueFromUtf16WCharString )
{
    (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdVarbinarySet( dtdToBinaryStringFromUtf16WCharString, aString, aStringLength, aPrecision,
                            aAvailableSize, aValue, aSuccessWithInfo, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdVarbinarySetValueFromUtf32WCharString )
{
    (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdVarbinarySet( dtdToBinaryStringFromUtf32WCharString, aString, aStringLength, aPrecision,
                            aAvailableSize, aValue, aSuccessWithInfo, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdVarbinaryToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdBinaryValueToString( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdVarbinaryToStringForAvailableSize )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdBinaryValueToStringForAvailableSize( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// Single bytes have no byte order, so the value is the same on either kind of host.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdVarbinaryReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}
