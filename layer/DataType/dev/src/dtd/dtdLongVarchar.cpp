/*
 * dtdLongVarchar.cpp: CHARACTER LONG VARYING values, up to 104857600
 * bytes, in a buffer that grows through slot 2 of the value's vector.
 */
#include <dtd.h>

// Stores long character text in a growable buffer, converting it to the destination's character
// set on the way. The text setters estimate the converted size, grow the buffer, convert straight
// into it and set the length last, so a failed conversion leaves the old length in place. Integers
// and reals are first formed in a local array and then stored by dtdStoreFormedText, with no
// growth step here. Output copies the value whole or cuts it to the space available.
static stlStatus dtdPushTooLong( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
    return STL_FAILURE;
}

// A starting size, independent of the precision; longer text is accommodated when a setter grows
// the buffer.
DTD_DECLARE_GET_LENGTH( dtdLongvarcharGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_LONGVARYING_INIT_STRING_SIZE;
    return STL_SUCCESS;
}

// Reports the source length as it stands. Any expansion caused by a character set conversion is
// allowed for later, in the setter's own estimate.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdLongvarcharGetLengthFromString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aString; (void)aVectorFunc; (void)aVectorArg;
    if( aStringLength > DTL_LONGVARYING_MAX_PRECISION )
    {
        return dtdPushTooLong( aErrorStack );
    }
    *aBufferSize = aStringLength;
    return STL_SUCCESS;
}

// Source and destination each bring a vector: both are asked for their character set, but the
// buffer grows through the destination's.
DTL_DECLARE_SET_FROM_STRING( dtdLongvarcharSetValueFromString )
{
    dtlCharacterSetID sSourceSet;
    dtlCharacterSetID sDestSet;
    stlInt64          sNeeded;
    stlInt64          sRoom;
    stlInt64          sLength;
    stlInt8           sMaxLength;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;

    // Applies to the source bytes, before conversion. It also keeps the multiplication below far
    // from overflowing 64 bits.
    if( aStringLength > DTL_LONGVARYING_MAX_PRECISION )
    {
        return dtdPushTooLong( aErrorStack );
    }
    *aSuccessWithInfo = STL_FALSE;

    STL_TRY( dtdGetCharSetID( aSourceVectorFunc, aSourceVectorArg, &sSourceSet, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdGetCharSetID( aDestVectorFunc, aDestVectorArg, &sDestSet, aErrorStack ) == STL_SUCCESS );

    sMaxLength = dtlGetMbMaxLength( sDestSet );
    // Estimate of the converted size: 10 bytes going to a set with up to 3 bytes per character
    // give 3 * (10 / 2 + 1) = 18. The + 1 keeps very short text from asking for nothing: 1 byte at
    // up to 4 gives 4 * (0 + 1) = 4. For sets with 2 or more bytes the result is at least the
    // source length, so an unconverted copy is covered too.
    sNeeded = ( sMaxLength == 1 ) ? aStringLength : sMaxLength * ( aStringLength / 2 + 1 );
    // Growth stops at the type's limit: a source of 104857600 bytes at up to 4 bytes per character
    // would otherwise ask for 209715204.
    sNeeded = STL_MIN( sNeeded, (stlInt64)DTL_LONGVARYING_MAX_PRECISION );

    STL_TRY( dtdGrowLongVarying( aValue, sNeeded, aAvailableSize, &sRoom, aDestVectorFunc, aDestVectorArg,
                                 aErrorStack ) == STL_SUCCESS );

    // Equal sets need no conversion, so the bytes are copied unchanged and are not examined.
    if( sSourceSet == sDestSet )
    {
        if( aStringLength > sRoom )
        {
            return dtdPushTooLong( aErrorStack );
        }
        // Empty text skips the copy, so aString is not used at all, and the value ends up with
        // length 0.
        if( aStringLength > 0 )
        {
            stlMemmove( aValue->mValue, aString, aStringLength );
        }
        sLength = aStringLength;
    }
    else
    {
        STL_TRY( dtlMbConversion( sSourceSet, sDestSet, aString, aStringLength, (stlChar *)aValue->mValue,
                                  sRoom, NULL, &sLength, aErrorStack ) == STL_SUCCESS );
        // Both bounds are needed: the first keeps mLength within the buffer, the second holds the
        // type's limit even when the buffer is larger than that.
        if( ( sLength > sRoom ) || ( sLength > DTL_LONGVARYING_MAX_PRECISION ) )
        {
            return dtdPushTooLong( aErrorStack );
        }
    }

    aValue->mLength = sLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// The digits are formed locally and passed on with the caller's precision, string unit and
// available size, so the fit is decided in dtdStoreFormedText.
DTL_DECLARE_SET_FROM_INTEGER( dtdLongvarcharSetValueFromInteger )
{
    stlChar  sText[DTD_INT64_STRING_MAX_SIZE + 1];
    stlInt64 sLength;

    (void)aScale; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    dtdInt64ToString( aInteger, sText, &sLength );
    return dtdStoreFormedText( sText, sLength, DTL_TYPE_LONGVARCHAR, aPrecision, aStringUnit, aAvailableSize,
                               aValue, aErrorStack );
}

// Same path as for integers; what differs is the function that forms the text and the size of the
// local array.
DTL_DECLARE_SET_FROM_REAL( dtdLongvarcharSetValueFromReal )
{
    stlChar  sText[DTD_REAL_TEXT_SIZE];
    stlInt64 sLength;

    (void)aScale; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    dtdRealToCharacterText( aReal, sText, &sLength );
    return dtdStoreFormedText( sText, sLength, DTL_TYPE_LONGVARCHAR, aPrecision, aStringUnit, aAvailableSize,
                               aValue, aErrorStack );
}

// Shared by the UTF-16 and UTF-32 setters. The encoding is named by the caller, so a single vector
// is enough: it gives the destination's character set and serves the growth.
static stlStatus dtdLongvarcharSetValueFromWCharString( dtlUnicodeEncoding   aEncoding,
                                                        const void         * aString,
                                                        stlInt64             aStringLength,
                                                        stlInt64             aAvailableSize,
                                                        dtlDataValue       * aValue,
                                                        stlBool            * aSuccessWithInfo,
                                                        dtlFuncVector      * aVectorFunc,
                                                        void               * aVectorArg,
                                                        stlErrorStack      * aErrorStack )
{
    dtlCharacterSetID sDestSet;
    stlInt64          sUnitSize;
    stlInt64          sMaxLength;
    stlInt64          sNeeded;
    stlInt64          sRoom;
    stlInt64          sLength;

    if( aStringLength > DTL_LONGVARYING_MAX_PRECISION )
    {
        return dtdPushTooLong( aErrorStack );
    }
    // Stops any other encoding early, because the unit size below treats everything that is not
    // UTF-16 as 4 bytes wide.
    if( ( aEncoding != DTL_UNICODE_UTF16 ) && ( aEncoding != DTL_UNICODE_UTF32 ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack,
                      "dtdLongvarcharSetValueFromWCharString()" );
        return STL_FAILURE;
    }
    *aSuccessWithInfo = STL_FALSE;

    STL_TRY( dtdGetCharSetID( aVectorFunc, aVectorArg, &sDestSet, aErrorStack ) == STL_SUCCESS );

    sUnitSize  = ( aEncoding == DTL_UNICODE_UTF16 ) ? 2 : 4;
    sMaxLength = dtlGetMbMaxLength( sDestSet );
    // Scales the length by how many times the unit fits into the widest character: with a maximum
    // of 4, a length of 10 becomes 20 for UTF-16 and stays 10 for UTF-32. The cap on the next line
    // is the same as for narrow text.
    sNeeded    = ( sUnitSize < sMaxLength ) ? aStringLength * ( sMaxLength / sUnitSize ) : aStringLength;
    sNeeded    = STL_MIN( sNeeded, (stlInt64)DTL_LONGVARYING_MAX_PRECISION );

    STL_TRY( dtdGrowLongVarying( aValue, sNeeded, aAvailableSize, &sRoom, aVectorFunc, aVectorArg,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtlUnicodeToMbConversion( aEncoding, sDestSet, aString, aStringLength, (stlChar *)aValue->mValue,
                                       sRoom, NULL, &sLength, aErrorStack ) == STL_SUCCESS );
    // A converted length beyond the room or the limit is an error, not a truncation, so mLength is
    // not updated.
    if( ( sLength > sRoom ) || ( sLength > DTL_LONGVARYING_MAX_PRECISION ) )
    {
        return dtdPushTooLong( aErrorStack );
    }

    aValue->mLength = sLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdLongvarcharSetValueFromUtf16WCharString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    return dtdLongvarcharSetValueFromWCharString( DTL_UNICODE_UTF16, aString, aStringLength, aAvailableSize,
                                                  aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdLongvarcharSetValueFromUtf32WCharString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    return dtdLongvarcharSetValueFromWCharString( DTL_UNICODE_UTF32, aString, aStringLength, aAvailableSize,
                                                  aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdLongvarcharToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdCopyWholeValue( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// Unlike the whole copy, the cut receives the vector, through which the value's character set can
// be looked up.
DTD_DECLARE_TO_STRING( dtdLongvarcharToStringForAvailableSize )
{
    (void)aPrecision; (void)aScale;
    return dtdCharStringToStringForAvailableSize( aValue, aAvailableSize, aBuffer, aLength,
                                                  aVectorFunc, aVectorArg, aErrorStack );
}

// Character data is stored byte by byte, so there is nothing to swap.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdLongvarcharReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}
