/*
 * dtdBinary.cpp: BINARY values (zero-padded to the declared length) and
 * the hexadecimal text every binary type travels as.
 */
#include <dtd.h>

// Converts between raw bytes and hexadecimal text, and builds BINARY values on top of that
// conversion. Text of every supported unit width passes through one decoder, which looks digits up
// in a table computed at compile time; the entry points differ in the unit size and buffer they
// hand it. In the other direction each byte is split into two nibbles that index the upper-case
// digits below. BINARY setters decode first and then pad to the precision, while the output
// methods check the value's length before they format it. Failures push an error onto the caller's
// stack and return STL_FAILURE.
const stlChar dtdHexTable[17] = "0123456789ABCDEF";

namespace
{

// Wraps the array in a struct because a function cannot return a plain array, and the table has to
// come out of a constexpr function.
struct dtdHexLookupTable
{
    stlUInt8 mValue[256];
};

// Maps a character code to its nibble, with 255 marking a code that is not a hex digit; real
// nibbles stop at 15, so the two cannot collide. Both letter cases are entered: 'B' and 'b' each
// give 10 + 1 = 11.
constexpr dtdHexLookupTable dtdMakeHexLookup()
{
    // The braces matter: before C++20 a constexpr function may not leave a local uninitialized.
    dtdHexLookupTable sTable{};
    for( stlInt32 i = 0; i < 256; i++ )
    {
        sTable.mValue[i] = 255;
    }
    for( stlInt32 i = 0; i < 10; i++ )
    {
        sTable.mValue['0' + i] = (stlUInt8)i;
    }
    for( stlInt32 i = 0; i < 6; i++ )
    {
        sTable.mValue['A' + i] = (stlUInt8)( 10 + i );
        sTable.mValue['a' + i] = (stlUInt8)( 10 + i );
    }
    return sTable;
}

// Being constexpr, the table is complete before any run-time initializer could use it.
constexpr dtdHexLookupTable gDtdHexLookup = dtdMakeHexLookup();

// Returns STL_FAILURE itself, so a caller can report and leave in a single return statement;
// dtdPushTooLong works the same way.
stlStatus dtdPushInvalidHex( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_HEX_VALUE, NULL, aErrorStack );
    return STL_FAILURE;
}

stlStatus dtdPushTooLong( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
    return STL_FAILURE;
}

/*
 * Decodes hex given as units of 1, 2 or 4 bytes (native order); white
 * space is skipped anywhere.  Without a buffer nothing is written and the
 * bytes are only counted.
 */
stlStatus dtdDecodeHex( const void    * aString,
                        stlInt64        aStringLength,
                        stlInt32        aUnitSize,
                        stlInt64        aAvailableSize,
                        stlInt8       * aBuffer,
                        stlInt64      * aLength,
                        stlErrorStack * aErrorStack )
{
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    // The length is in bytes, so it is divided by the unit size and an incomplete trailing unit is
    // dropped: 7 bytes of 2-byte units give 3 units. Zero or negative lengths give no units, which
    // succeeds with a decoded length of 0.
    stlInt64         sUnits = ( aStringLength > 0 ) ? aStringLength / aUnitSize : 0;
    stlInt64         sCount = 0;
    stlBool          sHaveHigh = STL_FALSE;
    stlUInt8         sHigh = 0;
    stlUInt32        sUnit = 0;
    stlUInt16        sUnit16;
    stlUInt8         sNibble;
    stlInt64         i;

    for( i = 0; i < sUnits; i++ )
    {
        switch( aUnitSize )
        {
            case 1:
                sUnit = sBytes[i];
                break;
            case 2:
                // Copied rather than read through a cast pointer, because the input is a void
                // pointer with no promised alignment.
                stlMemmove( &sUnit16, sBytes + i * 2, 2 );
                sUnit = sUnit16;
                break;
            default:
                stlMemmove( &sUnit, sBytes + i * 4, 4 );
                break;
        }

        // Skipping happens before the pairing state is touched, so a blank may even split a digit
        // pair: "4 1" still decodes to the single byte 0x41.
        if( stlIsAsciiBlank( sUnit ) )
        {
            continue;
        }
        // Must come before the lookup: a 2- or 4-byte unit can exceed 255 and would index past the
        // end of the 256-entry table.
        if( sUnit > 127 )
        {
            return dtdPushInvalidHex( aErrorStack );
        }
        sNibble = gDtdHexLookup.mValue[sUnit];
        if( sNibble == 255 )
        {
            return dtdPushInvalidHex( aErrorStack );
        }

        // The first digit of a pair is only remembered; the second one completes the byte. For
        // "4F", sHigh becomes 4, then ( 4 << 4 ) | 15 gives 0x4F.
        if( !sHaveHigh )
        {
            sHigh = sNibble;
            sHaveHigh = STL_TRUE;
            continue;
        }

        if( aBuffer != NULL )
        {
            // Checked for each byte just before it is stored, so output that fills the buffer
            // exactly is accepted. On failure the bytes decoded so far stay in the buffer and
            // aLength is not set.
            if( sCount >= aAvailableSize )
            {
                return dtdPushTooLong( aErrorStack );
            }
            aBuffer[sCount] = (stlInt8)( ( sHigh << 4 ) | sNibble );
        }
        sCount++;
        sHaveHigh = STL_FALSE;
    }

    if( sHaveHigh )
    {
        /* an odd number of digits */
        return dtdPushInvalidHex( aErrorStack );
    }

    *aLength = sCount;
    return STL_SUCCESS;
}

} // namespace

// The same values as the compile-time table, laid out as a plain array. Each DTD_H16 covers 16
// consecutive entries, so the sixteen starting points 0 to 240 fill indexes 0 to 255.
const stlUInt8 dtdHexLookup[256] =
{
#define DTD_H( i ) gDtdHexLookup.mValue[i]
#define DTD_H16( i ) DTD_H( i ), DTD_H( i + 1 ), DTD_H( i + 2 ), DTD_H( i + 3 ), DTD_H( i + 4 ), DTD_H( i + 5 ), \
                     DTD_H( i + 6 ), DTD_H( i + 7 ), DTD_H( i + 8 ), DTD_H( i + 9 ), DTD_H( i + 10 ),       \
                     DTD_H( i + 11 ), DTD_H( i + 12 ), DTD_H( i + 13 ), DTD_H( i + 14 ), DTD_H( i + 15 )
    DTD_H16( 0 ), DTD_H16( 16 ), DTD_H16( 32 ), DTD_H16( 48 ), DTD_H16( 64 ), DTD_H16( 80 ),
    DTD_H16( 96 ), DTD_H16( 112 ), DTD_H16( 128 ), DTD_H16( 144 ), DTD_H16( 160 ), DTD_H16( 176 ),
    DTD_H16( 192 ), DTD_H16( 208 ), DTD_H16( 224 ), DTD_H16( 240 )
#undef DTD_H16
#undef DTD_H
};

// Writes two upper-case digits per byte and no terminator, so callers must rely on aLength. The
// room is checked before anything is written: 3 bytes need 6 characters, and with 5 available the
// call fails with the buffer untouched.
stlStatus dtdToStringFromBinaryString( const stlInt8 * aBinary, stlInt64 aBinaryLength,
                                       stlInt64 aAvailableSize, stlChar * aBuffer,
                                       stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    stlInt64 i;

    if( aBinaryLength * 2 > aAvailableSize )
    {
        return dtdPushTooLong( aErrorStack );
    }
    for( i = 0; i < aBinaryLength; i++ )
    {
        // The unsigned cast keeps bytes from 0x80 up from shifting as negative numbers and giving
        // a negative index.
        aBuffer[i * 2]     = dtdHexTable[( (stlUInt8)aBinary[i] ) >> 4];
        aBuffer[i * 2 + 1] = dtdHexTable[( (stlUInt8)aBinary[i] ) & 0x0F];
    }
    *aLength = ( aBinaryLength > 0 ) ? aBinaryLength * 2 : 0;
    return STL_SUCCESS;
}

stlStatus dtdToBinaryStringFromString( const stlChar * aString, stlInt64 aStringLength,
                                       stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                       stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    return dtdDecodeHex( aString, aStringLength, 1, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// Here aStringLength counts bytes, not characters: the four digits "0A0B" are passed as 8 and
// decode to 2 bytes.
stlStatus dtdToBinaryStringFromUtf16WCharString( const void * aString, stlInt64 aStringLength,
                                                 stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                                 stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    return dtdDecodeHex( aString, aStringLength, 2, aAvailableSize, aBuffer, aLength, aErrorStack );
}

stlStatus dtdToBinaryStringFromUtf32WCharString( const void * aString, stlInt64 aStringLength,
                                                 stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                                 stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    return dtdDecodeHex( aString, aStringLength, 4, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// Runs the full decoder without a buffer, so it rejects exactly the malformed text a real
// conversion would. The available size of 0 has no effect, since it is only tested when there is a
// buffer.
stlStatus dtdGetLengthOfDecodedHex( const stlChar * aString, stlInt64 aStringLength,
                                    stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    return dtdDecodeHex( aString, aStringLength, 1, 0, NULL, aLength, aErrorStack );
}

/* Each source byte as four (UTF-16) or eight (UTF-32) bytes of hex digits; bounded by the room given. */
template <typename UNIT>
static stlStatus dtdToWideHex( const stlInt8 * aBinary, stlInt64 aBinaryLength,
                               stlInt64 aAvailableSize, void * aBuffer,
                               stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    UNIT     sUnits[2];
    stlInt64 i;

    // Both the room and the resulting length are in bytes: 3 source bytes need 3 * 2 * 2 = 12 for
    // UTF-16 and 24 for UTF-32.
    if( aBinaryLength * 2 * (stlInt64)sizeof( UNIT ) > aAvailableSize )
    {
        return dtdPushTooLong( aErrorStack );
    }
    for( i = 0; i < aBinaryLength; i++ )
    {
        sUnits[0] = (UNIT)dtdHexTable[( (stlUInt8)aBinary[i] ) >> 4];
        sUnits[1] = (UNIT)dtdHexTable[( (stlUInt8)aBinary[i] ) & 0x0F];
        // The pair is assembled locally and copied as bytes, so aBuffer needs no particular
        // alignment.
        stlMemmove( (stlChar *)aBuffer + i * 2 * sizeof( UNIT ), sUnits, sizeof( sUnits ) );
    }
    *aLength = ( aBinaryLength > 0 ) ? aBinaryLength * 2 * (stlInt64)sizeof( UNIT ) : 0;
    return STL_SUCCESS;
}

DTD_DECLARE_WCHAR_FROM_BINARY( dtdToUtf16WCharStringFromBinaryString )
{
    return dtdToWideHex<stlUInt16>( aBinary, aBinaryLength, aAvailableSize, aBuffer, aLength, aErrorStack );
}

DTD_DECLARE_WCHAR_FROM_BINARY( dtdToUtf32WCharStringFromBinaryString )
{
    return dtdToWideHex<stlUInt32>( aBinary, aBinaryLength, aAvailableSize, aBuffer, aLength, aErrorStack );
}

stlStatus dtdGetNumberFromHex( stlChar aChar, stlUInt8 * aValue, stlErrorStack * aErrorStack )
{
    // The cast keeps the index within 0 to 255 even where the character type is signed.
    stlUInt8 sValue = dtdHexLookup[(stlUInt8)aChar];

    if( sValue == 255 )
    {
        return dtdPushInvalidHex( aErrorStack );
    }
    *aValue = sValue;
    return STL_SUCCESS;
}

// True when every byte is 0x00, which includes a length of zero.
stlBool dtdIsBinaryPadding( const stlInt8 * aBinary, stlInt64 aLength )
{
    stlInt64 i;

    for( i = 0; i < aLength; i++ )
    {
        if( aBinary[i] != 0 )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

// Gives the length without trailing blanks and leaves the value itself unchanged. It strips the
// space character, not the 0x00 used to pad BINARY: "AB  " gives 2, and a value of blanks only
// gives 0.
stlInt64 dtdGetLenTrimPadding( const dtlDataValue * aValue )
{
    const stlChar * sText = (const stlChar *)aValue->mValue;
    stlInt64        sLength = aValue->mLength;

    while( ( sLength > 0 ) && ( sText[sLength - 1] == ' ' ) )
    {
        sLength--;
    }
    return sLength;
}

stlStatus dtlGetStringFromBinaryString( const stlInt8 * aBinary,
                                        stlInt64        aBinaryLength,
                                        stlInt64        aAvailableSize,
                                        stlChar       * aBuffer,
                                        stlInt64      * aLength,
                                        stlErrorStack * aErrorStack )
{
    return dtdToStringFromBinaryString( aBinary, aBinaryLength, aAvailableSize, aBuffer, aLength, aErrorStack );
}

stlStatus dtlToBinaryStringFromString( const stlChar * aString,
                                       stlInt64        aStringLength,
                                       stlInt64        aAvailableSize,
                                       stlInt8       * aBuffer,
                                       stlInt64      * aLength,
                                       stlErrorStack * aErrorStack )
{
    return dtdToBinaryStringFromString( aString, aStringLength, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// Malformed text is an answer here, not a failure: the status is STL_SUCCESS either way and the
// verdict is in aIsValid. aLength receives the decoded byte count, so "0A FF" gives 2, and an
// empty string is valid with length 0. The text must be null-terminated, because its length is
// measured.
stlStatus dtlValidateBitString( const stlChar * aString,
                                stlBool       * aIsValid,
                                stlInt64      * aLength,
                                stlErrorStack * aErrorStack )
{
    if( dtdGetLengthOfDecodedHex( aString, stlStrlen( aString ), aLength, aErrorStack ) == STL_SUCCESS )
    {
        *aIsValid = STL_TRUE;
    }
    else
    {
        *aIsValid = STL_FALSE;
        *aLength = 0;
    }
    return STL_SUCCESS;
}

/*
 * Binary operations shared by the three binary types
 */
stlStatus dtdBinaryValueToString( dtlDataValue * aValue, stlInt64 aAvailableSize, void * aBuffer,
                                  stlInt64 * aLength, stlErrorStack * aErrorStack )
{
    if( dtdCheckValueLength( aValue, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    return dtdToStringFromBinaryString( (const stlInt8 *)aValue->mValue, aValue->mLength, aAvailableSize,
                                        (stlChar *)aBuffer, aLength, aErrorStack );
}

// Cuts the output to whole bytes instead of failing when room is short. With 5 bytes and room for
// 7 characters, 10 > 7 reduces the count to 7 / 2 = 3, and 6 digits are written; half a byte is
// never shown.
stlStatus dtdBinaryValueToStringForAvailableSize( dtlDataValue * aValue, stlInt64 aAvailableSize,
                                                  void * aBuffer, stlInt64 * aLength,
                                                  stlErrorStack * aErrorStack )
{
    stlInt64 sCount = aValue->mLength;

    if( dtdCheckValueLength( aValue, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    if( sCount * 2 > aAvailableSize )
    {
        sCount = ( aAvailableSize > 0 ) ? aAvailableSize / 2 : 0;
    }
    return dtdToStringFromBinaryString( (const stlInt8 *)aValue->mValue, sCount, aAvailableSize,
                                        (stlChar *)aBuffer, aLength, aErrorStack );
}

/*
 * BINARY operations
 */
DTD_DECLARE_GET_LENGTH( dtdBinaryGetLength )
{
    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = aPrecision;
    return STL_SUCCESS;
}

// Validates the text and its decoded size, but reports the precision rather than that size,
// because the stored value is padded. With precision 4, "0A0B" decodes to 2 bytes and still asks
// for 4, while five decoded bytes are refused.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdBinaryGetLengthFromString )
{
    stlInt64 sCount;

    (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    STL_TRY( dtdGetLengthOfDecodedHex( aString, aStringLength, &sCount, aErrorStack ) == STL_SUCCESS );
    if( sCount > aPrecision )
    {
        return dtdPushTooLong( aErrorStack );
    }
    *aBufferSize = aPrecision;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* The bytes, then 0x00 up to the precision; the padding stays within the available size. */
DTL_DECLARE_SET_FROM_STRING( dtdBinarySetValueFromString )
{
    stlInt64 sCount;

    (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aSourceVectorFunc;
    (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    *aSuccessWithInfo = STL_FALSE;

    STL_TRY( dtdToBinaryStringFromString( aString, aStringLength, aAvailableSize, (stlInt8 *)aValue->mValue,
                                          &sCount, aErrorStack ) == STL_SUCCESS );
    // The first test keeps the padding size below from going negative, and the second keeps the
    // padding inside the buffer. Decoding has already written to the value's buffer by now, so a
    // failure here can leave changed bytes behind with mLength as it was.
    if( ( sCount > aPrecision ) || ( aPrecision > aAvailableSize ) )
    {
        return dtdPushTooLong( aErrorStack );
    }
    // With precision 4, "0A0B" becomes 0A 0B 00 00, and the length is then set to 4, not 2.
    stlMemset( (stlChar *)aValue->mValue + sCount, 0, aPrecision - sCount );
    aValue->mLength = aPrecision;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Passes its arguments on to the VARBINARY setter, bypassing the zero fill in
// dtdBinarySetValueFromString.
DTL_DECLARE_SET_FROM_STRING( dtdBinarySetValueFromStringWithoutPaddNull )
{
    return dtdVarbinarySetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit,
                                           aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                           aSourceVectorFunc, aSourceVectorArg, aDestVectorFunc, aDestVectorArg,
                                           aErrorStack );
}

// Formats the value's stored length, not the precision, and fails if the digits do not fit; the
// ForAvailableSize variant shortens them instead.
DTD_DECLARE_TO_STRING( dtdBinaryToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdBinaryValueToString( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdBinaryToStringForAvailableSize )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdBinaryValueToStringForAvailableSize( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// The value is a sequence of single bytes with no multi-byte number in it, so nothing needs
// swapping, whatever the endianness.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdBinaryReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}
