/*
 * dtdBoolean.cpp: BOOLEAN values: one byte, 1 true and 0 false; text
 * "TRUE" and "FALSE" in any letter case.
 */
#include <dtd.h>

// Parses, stores and prints BOOLEAN values through functions of the shape the operation tables
// expect. Text from every source goes through dtdParseBoolean, told only how wide one unit is, and
// each setter then writes the byte through dtdBooleanStore. Integers skip the parser but pass a
// range check and end in the same store. For output, both string forms check the value's length,
// fetch the word from dtdBooleanText and differ in what a small buffer leads to. Nothing here
// changes shared state, so calls need no order among themselves.
const dtlBooleanType dtlTrueValue  = DTL_BOOLEAN_TRUE;
const dtlBooleanType dtlFalseValue = DTL_BOOLEAN_FALSE;

// The value points at the constant above and not at a buffer of its own, so it must not be the
// target of a setter: the write would land in a const object.
const dtlDataValue dtlBooleanTrue  = { DTL_TYPE_BOOLEAN, DTL_BOOLEAN_SIZE, DTL_BOOLEAN_SIZE, (void *)&dtlTrueValue };
const dtlDataValue dtlBooleanFalse = { DTL_TYPE_BOOLEAN, DTL_BOOLEAN_SIZE, DTL_BOOLEAN_SIZE, (void *)&dtlFalseValue };
// Null has length 0 and no data pointer. The string forms turn it away in dtdCheckImageLength,
// before dtdBooleanText would follow that pointer.
const dtlDataValue dtlBooleanNull  = { DTL_TYPE_BOOLEAN, 0, 0, NULL };

static stlStatus dtdPushNotBoolean( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_BOOLEAN_LITERAL, NULL, aErrorStack );
    return STL_FAILURE;
}

// Wide units are copied into a local instead of being read through a cast pointer, so the text
// needs no 2 or 4 byte alignment. They are taken in the machine's own byte order.
static stlUInt32 dtdReadUnit( const stlUInt8 * aText, stlInt64 aIndex, stlInt32 aUnitSize )
{
    stlUInt16 sUnit16;
    stlUInt32 sUnit32;

    switch( aUnitSize )
    {
        case 1:
            return aText[aIndex];
        case 2:
            stlMemmove( &sUnit16, aText + aIndex * 2, 2 );
            return sUnit16;
        default:
            stlMemmove( &sUnit32, aText + aIndex * 4, 4 );
            return sUnit32;
    }
}

/*
 * The literal of a text of units of 1, 2 or 4 bytes: blanks trimmed, then
 * exactly TRUE or FALSE with every unit compared whole.
 */
static stlStatus dtdParseBoolean( const void    * aString,
                                  stlInt64        aStringLength,
                                  stlInt32        aUnitSize,
                                  dtlBooleanType * aBoolean,
                                  stlErrorStack * aErrorStack )
{
    static const stlChar * const sWords[] = { "FALSE", "TRUE" };
    const stlUInt8 * sText = (const stlUInt8 *)aString;
    stlInt64         sBegin = 0;
    // The length counts bytes: "TRUE" in UTF-16 has length 8, which gives 8 / 2 = 4 units. A zero
    // or negative length gives an empty range, which matches neither word and fails.
    stlInt64         sEnd = ( aStringLength > 0 ) ? aStringLength / aUnitSize : 0;
    stlUInt32        sUnit;
    stlInt32         sWord;
    stlInt64         i;

    while( ( sBegin < sEnd ) && stlIsAsciiBlank( dtdReadUnit( sText, sBegin, aUnitSize ) ) )
    {
        sBegin++;
    }
    // Stopping at sBegin turns all-blank text into an empty range instead of running past its
    // front.
    while( ( sEnd > sBegin ) && stlIsAsciiBlank( dtdReadUnit( sText, sEnd - 1, aUnitSize ) ) )
    {
        sEnd--;
    }

    for( sWord = 0; sWord < STL_ARRAY_SIZE( sWords ); sWord++ )
    {
        // Comparing lengths first keeps the loop below inside the word and makes both "TRU" and
        // "TRUE1" fail.
        if( sEnd - sBegin != (stlInt64)stlStrlen( sWords[sWord] ) )
        {
            continue;
        }
        for( i = 0; i < sEnd - sBegin; i++ )
        {
            sUnit = dtdReadUnit( sText, sBegin + i, aUnitSize );
            // Accepts either case of the letter: 'T' is 84, and 84 + 97 - 65 = 116 is 't'. As the
            // whole unit is compared, a wide unit 0x0154 does not pass for 'T' although its low
            // byte is 0x54.
            if( ( sUnit != (stlUInt32)sWords[sWord][i] ) && ( sUnit != (stlUInt32)( sWords[sWord][i] + 'a' - 'A' ) ) )
            {
                break;
            }
        }
        // Only a loop that met no differing unit gets this far. Index 1 stands for TRUE, so the
        // order of sWords matters.
        if( i == sEnd - sBegin )
        {
            *aBoolean = ( sWord == 1 ) ? DTL_BOOLEAN_TRUE : DTL_BOOLEAN_FALSE;
            return STL_SUCCESS;
        }
    }

    return dtdPushNotBoolean( aErrorStack );
}

static stlStatus dtdBooleanStore( dtlBooleanType  aBoolean,
                                  stlInt64        aAvailableSize,
                                  dtlDataValue  * aValue,
                                  stlErrorStack * aErrorStack )
{
    // The check comes before the write, so on failure both the buffer and mLength stay as they
    // were.
    if( aAvailableSize < DTL_BOOLEAN_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    *(dtlBooleanType *)aValue->mValue = aBoolean;
    aValue->mLength = DTL_BOOLEAN_SIZE;
    return STL_SUCCESS;
}

DTD_DECLARE_GET_LENGTH( dtdBooleanGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_BOOLEAN_SIZE;
    return STL_SUCCESS;
}

DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdBooleanGetLengthFromString )
{
    dtlBooleanType sBoolean;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    // Parsing serves only to reject bad literals early; sBoolean is dropped because both values
    // have the same size.
    STL_TRY( dtdParseBoolean( aString, aStringLength, 1, &sBoolean, aErrorStack ) == STL_SUCCESS );
    *aBufferSize = DTL_BOOLEAN_SIZE;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdBooleanGetLengthFromInteger )
{
    (void)aPrecision; (void)aScale;
    // The unsigned cast covers both ends with one comparison: -1 becomes the largest 64-bit number
    // and is refused just as 2 is.
    if( (stlUInt64)aInteger > 1 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_BOOLEAN_OUT_OF_RANGE, NULL, aErrorStack );
        return STL_FAILURE;
    }
    *aBufferSize = DTL_BOOLEAN_SIZE;
    return STL_SUCCESS;
}

DTL_DECLARE_SET_FROM_STRING( dtdBooleanSetValueFromString )
{
    dtlBooleanType sBoolean;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aSourceVectorFunc;
    (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    STL_TRY( dtdParseBoolean( aString, aStringLength, 1, &sBoolean, aErrorStack ) == STL_SUCCESS );
    return dtdBooleanStore( sBoolean, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_INTEGER( dtdBooleanSetValueFromInteger )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc;
    (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    if( (stlUInt64)aInteger > 1 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_BOOLEAN_OUT_OF_RANGE, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return dtdBooleanStore( (dtlBooleanType)aInteger, aAvailableSize, aValue, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdBooleanSetValueFromUtf16WCharString )
{
    dtlBooleanType sBoolean;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc;
    (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    STL_TRY( dtdParseBoolean( aString, aStringLength, 2, &sBoolean, aErrorStack ) == STL_SUCCESS );
    return dtdBooleanStore( sBoolean, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdBooleanSetValueFromUtf32WCharString )
{
    dtlBooleanType sBoolean;

    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc;
    (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    STL_TRY( dtdParseBoolean( aString, aStringLength, 4, &sBoolean, aErrorStack ) == STL_SUCCESS );
    return dtdBooleanStore( sBoolean, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

static void dtdBooleanText( const dtlDataValue * aValue, const stlChar ** aText, stlInt64 * aLength )
{
    // Any stored byte other than DTL_BOOLEAN_TRUE prints as FALSE. The caller must have checked
    // the length first.
    stlBool sIsTrue = ( *(const dtlBooleanType *)aValue->mValue == DTL_BOOLEAN_TRUE );

    *aText   = sIsTrue ? "TRUE" : "FALSE";
    *aLength = sIsTrue ? 4 : 5;
}

/* The whole word; a buffer too small for it fails instead of being overrun. */
DTD_DECLARE_TO_STRING( dtdBooleanToString )
{
    const stlChar * sText;
    stlInt64        sLength;

    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    if( dtdCheckImageLength( aValue, DTL_BOOLEAN_SIZE, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    dtdBooleanText( aValue, &sText, &sLength );
    if( sLength > aAvailableSize )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // No terminator is added, so *aLength is the only mark of where the word ends.
    stlMemmove( aBuffer, sText, sLength );
    *aLength = sLength;
    return STL_SUCCESS;
}

DTD_DECLARE_TO_STRING( dtdBooleanToStringForAvailableSize )
{
    const stlChar * sText;
    stlInt64        sLength;

    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    if( dtdCheckImageLength( aValue, DTL_BOOLEAN_SIZE, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // A small buffer is no error here: with 3 bytes available "FALSE" comes out as "FAL" with
    // length 3.
    dtdBooleanText( aValue, &sText, &sLength );
    *aLength = dtdCopyCut( sText, sLength, aAvailableSize, aBuffer );
    return STL_SUCCESS;
}

// A single byte reads the same in either byte order, so there is nothing to swap.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdBooleanReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}
