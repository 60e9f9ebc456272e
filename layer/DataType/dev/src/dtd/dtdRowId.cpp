/*
 * dtdRowId.cpp: ROWID values: 16 bytes of four big-endian parts (64, 16,
 * 32 and 16 bits), written as 23 digits of a 64-letter alphabet in groups
 * of 11, 3, 6 and 3 that follow the part boundaries.
 */
#include <dtd.h>

// Turns a row id image into its text and back through one table of part layouts, so both
// directions share the same offsets, widths and digit counts. On the way out, dtdRowIdToDigits
// splits the image into 6-bit digits that index the alphabet, and the wide forms widen that narrow
// text. On the way in, the three setters differ in unit size alone: dtdRowIdSetFromText checks the
// lengths and gathers the units, then dtdRowIdFromUnits validates and packs them. The value is
// written after the last digit has passed, so a rejected text leaves it unchanged. dtdRowIdBuild
// stores the four parts directly, without any text.
const stlChar dtdBase64[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace
{

struct dtdBase64LookupTable
{
    // Indexed by character code: 0 to 63 for a letter of the alphabet, 255 for every other code.
    stlUInt8 mValue[256];
};

// Inverts the alphabet at compile time, so the table needs no start-up code and can feed the
// constant initialisers of dtdBase64lookup below.
constexpr dtdBase64LookupTable dtdMakeBase64Lookup()
{
    dtdBase64LookupTable sTable{};
    // Repeats the literal of dtdBase64, whose elements are const but not constexpr and so cannot
    // be read during constant evaluation. The two must stay identical, or text written with one
    // would be read back wrongly with the other.
    const stlChar sAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for( stlInt32 i = 0; i < 256; i++ )
    {
        // The fill must come before the alphabet is entered, since it covers all 256 codes. 255
        // cannot be mistaken for a digit, as those end at 63.
        sTable.mValue[i] = 255;
    }
    for( stlInt32 i = 0; i < 64; i++ )
    {
        // For example 'A' (code 65) gets 0, 'a' (97) gets 26, '0' (48) gets 52 and '/' (47) gets
        // 63.
        sTable.mValue[(stlUInt8)sAlphabet[i]] = (stlUInt8)i;
    }
    return sTable;
}

constexpr dtdBase64LookupTable gDtdBase64Lookup = dtdMakeBase64Lookup();

/* One part: its width in bytes, its offset in the image, its digits and the first digit's largest value. */
struct dtdRowIdGroup
{
    // The initialisers below give the offset first, then the width.
    stlInt32 mOffset;
    stlInt32 mBytes;
    stlInt32 mDigits;
    // The digits after the first carry 6 bits each and the first takes what is left: 64 - 10 * 6 =
    // 4 bits give 15, 16 - 2 * 6 = 4 bits give 15, and 32 - 5 * 6 = 2 bits give 3.
    stlUInt8 mFirstMax;
};

// Row order is digit order in the text. The rows cover the image without gaps (8 + 2 + 4 + 2 = 16
// bytes) and their digits add up to 23; the loops rely on both, as they keep a running digit
// position and do no check of their own.
constexpr dtdRowIdGroup DTD_ROWID_GROUPS[] =
{
    { 0, 8, 11, 15 },
    { 8, 2, 3, 15 },
    { 10, 4, 6, 3 },
    { 14, 2, 3, 15 }
};

// Hands back STL_FAILURE so that a caller can report and leave in one return statement.
stlStatus dtdPushInvalidRowId( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_ROWID, NULL, aErrorStack );
    return STL_FAILURE;
}

/* 23 digit values, most significant first in each group. */
void dtdRowIdToDigits( const dtlRowId * aRowId, stlUInt8 * aDigits )
{
    stlInt32  sPos = 0;
    stlUInt64 sPart;
    stlInt32  g;
    stlInt32  i;

    for( g = 0; g < STL_ARRAY_SIZE( DTD_ROWID_GROUPS ); g++ )
    {
        sPart = 0;
        for( i = 0; i < DTD_ROWID_GROUPS[g].mBytes; i++ )
        {
            // Shifting the bytes in one at a time reads the part as big-endian whatever the byte
            // order of the host.
            sPart = ( sPart << 8 ) | aRowId->mDigits[DTD_ROWID_GROUPS[g].mOffset + i];
        }
        // Digits come off the low end, so the group is filled from its last position backwards. A
        // 16-bit part of 258 gives 2, then 258 >> 6 = 4, then 0: the digits 0, 4, 2, written
        // "AEC".
        for( i = DTD_ROWID_GROUPS[g].mDigits - 1; i >= 0; i-- )
        {
            aDigits[sPos + i] = (stlUInt8)( sPart & 0x3F );
            sPart >>= 6;
        }
        sPos += DTD_ROWID_GROUPS[g].mDigits;
    }
}

/* The image from 23 code units; each checked before it indexes the alphabet. */
stlStatus dtdRowIdFromUnits( const stlUInt32 * aUnits, dtlDataValue * aValue, stlErrorStack * aErrorStack )
{
    // The image is built here and copied out at the end, so a bad digit in a late group cannot
    // leave a half-written value behind.
    stlUInt8  sImage[DTL_ROWID_SIZE];
    stlInt32  sPos = 0;
    stlUInt64 sPart;
    stlUInt8  sDigit;
    stlInt32  g;
    stlInt32  i;

    for( g = 0; g < STL_ARRAY_SIZE( DTD_ROWID_GROUPS ); g++ )
    {
        sPart = 0;
        for( i = 0; i < DTD_ROWID_GROUPS[g].mDigits; i++ )
        {
            // A wide unit can hold far more than 255, which would index past the table, so the
            // range test has to come before the lookup.
            if( aUnits[sPos + i] > 127 )
            {
                return dtdPushInvalidRowId( aErrorStack );
            }
            sDigit = gDtdBase64Lookup.mValue[aUnits[sPos + i]];
            // The limit on the first digit rejects text whose part would need more bits than it
            // has. In a 3-digit group 'P' (15) is accepted, while 'Q' (16) would mean 16 << 12 =
            // 65536, one more than 16 bits can hold. Without the test the extra bits would be
            // dropped and several texts would name the same row id.
            if( ( sDigit == 255 ) || ( ( i == 0 ) && ( sDigit > DTD_ROWID_GROUPS[g].mFirstMax ) ) )
            {
                return dtdPushInvalidRowId( aErrorStack );
            }
            sPart = ( sPart << 6 ) | sDigit;
        }
        // Unpacks from the low end, the reverse of the packing in dtdRowIdToDigits: "AEC" gives 4
        // * 64 + 2 = 258, stored as the bytes 1 and 2.
        for( i = DTD_ROWID_GROUPS[g].mBytes - 1; i >= 0; i-- )
        {
            sImage[DTD_ROWID_GROUPS[g].mOffset + i] = (stlUInt8)( sPart & 0xFF );
            sPart >>= 8;
        }
        sPos += DTD_ROWID_GROUPS[g].mDigits;
    }

    stlMemmove( aValue->mValue, sImage, DTL_ROWID_SIZE );
    aValue->mLength = DTL_ROWID_SIZE;
    return STL_SUCCESS;
}

/* Units of 1, 2 or 4 bytes: exactly 23 whole units, a trailing partial unit ignored. */
stlStatus dtdRowIdSetFromText( const void    * aString,
                               stlInt64        aStringLength,
                               stlInt32        aUnitSize,
                               stlInt64        aAvailableSize,
                               dtlDataValue  * aValue,
                               stlBool       * aSuccessWithInfo,
                               stlErrorStack * aErrorStack )
{
    const stlUInt8 * sText = (const stlUInt8 *)aString;
    stlUInt32        sUnits[DTL_ROWID_TO_STRING_LENGTH];
    stlUInt16        sUnit16;
    stlInt32         i;

    // The length is in bytes and the division drops the remainder: with 2-byte units 46 and 47
    // both give 23 units, while 45 gives 22 and fails. The with-info flag is still untouched on
    // this failure, but is already cleared on the later ones.
    if( ( aStringLength < 0 ) || ( aStringLength / aUnitSize != DTL_ROWID_TO_STRING_LENGTH ) )
    {
        return dtdPushInvalidRowId( aErrorStack );
    }
    *aSuccessWithInfo = STL_FALSE;

    // The room needed is that of the binary image, not of the text, and is the same for all three
    // unit sizes.
    if( aAvailableSize < DTL_ROWID_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }

    for( i = 0; i < DTL_ROWID_TO_STRING_LENGTH; i++ )
    {
        // Narrow units are widened to 32 bits so that one validator serves the three encodings.
        // Wide units are taken in host byte order.
        switch( aUnitSize )
        {
            case 1:
                sUnits[i] = sText[i];
                break;
            case 2:
                // Copied bytewise because the text arrives as a plain byte address that need not
                // be aligned for a 16-bit read; the 4-byte case does the same.
                stlMemmove( &sUnit16, sText + i * 2, 2 );
                sUnits[i] = sUnit16;
                break;
            default:
                stlMemmove( &sUnits[i], sText + i * 4, 4 );
                break;
        }
    }

    return dtdRowIdFromUnits( sUnits, aValue, aErrorStack );
}

} // namespace

// Same contents as gDtdBase64Lookup, as a plain array. The macros spell out 16 runs of 16 entries
// because an array cannot be initialised from another array; each entry is a constant expression,
// so the table is ready before any dynamic initialisation.
const stlUInt8 dtdBase64lookup[256] =
{
#define DTD_B( i ) gDtdBase64Lookup.mValue[i]
#define DTD_B16( i ) DTD_B( i ), DTD_B( i + 1 ), DTD_B( i + 2 ), DTD_B( i + 3 ), DTD_B( i + 4 ), DTD_B( i + 5 ), \
                     DTD_B( i + 6 ), DTD_B( i + 7 ), DTD_B( i + 8 ), DTD_B( i + 9 ), DTD_B( i + 10 ),       \
                     DTD_B( i + 11 ), DTD_B( i + 12 ), DTD_B( i + 13 ), DTD_B( i + 14 ), DTD_B( i + 15 )
    DTD_B16( 0 ), DTD_B16( 16 ), DTD_B16( 32 ), DTD_B16( 48 ), DTD_B16( 64 ), DTD_B16( 80 ),
    DTD_B16( 96 ), DTD_B16( 112 ), DTD_B16( 128 ), DTD_B16( 144 ), DTD_B16( 160 ), DTD_B16( 176 ),
    DTD_B16( 192 ), DTD_B16( 208 ), DTD_B16( 224 ), DTD_B16( 240 )
#undef DTD_B16
#undef DTD_B
};

// Writes exactly 23 characters and no terminator, so the buffer needs room for 23 and the caller
// must carry the length itself. The digits are masked to 6 bits, which keeps the index inside the
// alphabet.
void dtdToStringFromDtlRowId( const dtlRowId * aRowId, stlChar * aBuffer )
{
    stlUInt8 sDigits[DTL_ROWID_TO_STRING_LENGTH];
    stlInt32 i;

    dtdRowIdToDigits( aRowId, sDigits );
    for( i = 0; i < DTL_ROWID_TO_STRING_LENGTH; i++ )
    {
        aBuffer[i] = dtdBase64[sDigits[i]];
    }
}

// Needs 46 bytes of room and adds no terminator. The alphabet is ASCII, so widening a character
// gives its UTF-16 unit directly.
void dtdToUtf16WCharStringFromDtlRowId( const dtlRowId * aRowId, stlUInt16 * aBuffer )
{
    stlChar   sText[DTL_ROWID_TO_STRING_LENGTH];
    stlUInt16 sUnit;
    stlInt32  i;

    dtdToStringFromDtlRowId( aRowId, sText );
    for( i = 0; i < DTL_ROWID_TO_STRING_LENGTH; i++ )
    {
        sUnit = (stlUInt16)sText[i];
        // Goes through a byte address so that aBuffer need not be aligned for 16-bit writes.
        stlMemmove( (stlChar *)aBuffer + i * 2, &sUnit, 2 );
    }
}

// As the UTF-16 form, but with 4 bytes a character: 92 bytes in all, in host byte order.
void dtdToUtf32WCharStringFromDtlRowId( const dtlRowId * aRowId, stlUInt32 * aBuffer )
{
    stlChar   sText[DTL_ROWID_TO_STRING_LENGTH];
    stlUInt32 sUnit;
    stlInt32  i;

    dtdToStringFromDtlRowId( aRowId, sText );
    for( i = 0; i < DTL_ROWID_TO_STRING_LENGTH; i++ )
    {
        sUnit = (stlUInt32)sText[i];
        stlMemmove( (stlChar *)aBuffer + i * 4, &sUnit, 4 );
    }
}

static stlStatus dtdRowIdNoRoom( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
    return STL_FAILURE;
}

// The image has a fixed size, so precision and length unit play no part.
DTD_DECLARE_GET_LENGTH( dtdRowIdGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_ROWID_SIZE;
    return STL_SUCCESS;
}

// Answers without looking at the text; a malformed row id is reported when the value is set.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdRowIdGetLengthFromString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aString; (void)aStringLength;
    (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_ROWID_SIZE;
    return STL_SUCCESS;
}

DTL_DECLARE_SET_FROM_STRING( dtdRowIdSetValueFromString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aSourceVectorFunc;
    (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    return dtdRowIdSetFromText( aString, aStringLength, 1, aAvailableSize, aValue, aSuccessWithInfo, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdRowIdSetValueFromUtf16WCharString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc;
    (void)aVectorArg;
    return dtdRowIdSetFromText( aString, aStringLength, 2, aAvailableSize, aValue, aSuccessWithInfo, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdRowIdSetValueFromUtf32WCharString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc;
    (void)aVectorArg;
    return dtdRowIdSetFromText( aString, aStringLength, 4, aAvailableSize, aValue, aSuccessWithInfo, aErrorStack );
}

/* The whole text; a buffer too small for it fails instead of being overrun. */
DTD_DECLARE_TO_STRING( dtdRowIdToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    if( dtdCheckImageLength( aValue, DTL_ROWID_SIZE, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // Checked before anything is written, so on failure both the buffer and *aLength are left as
    // they were.
    if( aAvailableSize < DTL_ROWID_TO_STRING_LENGTH )
    {
        return dtdRowIdNoRoom( aErrorStack );
    }
    dtdToStringFromDtlRowId( (const dtlRowId *)aValue->mValue, (stlChar *)aBuffer );
    *aLength = DTL_ROWID_TO_STRING_LENGTH;
    return STL_SUCCESS;
}

// Unlike dtdRowIdToString, a short buffer is no error here: the full text is made locally first
// and dtdCopyCut then places what the available size allows.
DTD_DECLARE_TO_STRING( dtdRowIdToStringForAvailableSize )
{
    stlChar sText[DTL_ROWID_TO_STRING_LENGTH];

    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    if( dtdCheckImageLength( aValue, DTL_ROWID_SIZE, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    dtdToStringFromDtlRowId( (const dtlRowId *)aValue->mValue, sText );
    *aLength = dtdCopyCut( sText, DTL_ROWID_TO_STRING_LENGTH, aAvailableSize, aBuffer );
    return STL_SUCCESS;
}

DTD_DECLARE_TO_STRING( dtdRowIdToUtf16WCharString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    if( dtdCheckImageLength( aValue, DTL_ROWID_SIZE, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // The available size is in bytes, hence twice the character count; *aLength is set in bytes
    // too.
    if( aAvailableSize < DTL_ROWID_TO_STRING_LENGTH * 2 )
    {
        return dtdRowIdNoRoom( aErrorStack );
    }
    dtdToUtf16WCharStringFromDtlRowId( (const dtlRowId *)aValue->mValue, (stlUInt16 *)aBuffer );
    *aLength = DTL_ROWID_TO_STRING_LENGTH * 2;
    return STL_SUCCESS;
}

DTD_DECLARE_TO_STRING( dtdRowIdToUtf32WCharString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    if( dtdCheckImageLength( aValue, DTL_ROWID_SIZE, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    if( aAvailableSize < DTL_ROWID_TO_STRING_LENGTH * 4 )
    {
        return dtdRowIdNoRoom( aErrorStack );
    }
    dtdToUtf32WCharStringFromDtlRowId( (const dtlRowId *)aValue->mValue, (stlUInt32 *)aBuffer );
    *aLength = DTL_ROWID_TO_STRING_LENGTH * 4;
    return STL_SUCCESS;
}

// Nothing to swap: the parts are stored big-endian byte by byte, so the image is the same on every
// host.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdRowIdReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}

// Lays out the same image that dtdRowIdFromUnits produces from text. No size is passed in, so
// mValue must already have room for 16 bytes.
static void dtdRowIdBuild( stlUInt64 aFirst, stlInt32 aSecond, stlInt32 aThird, stlInt32 aFourth,
                           dtlDataValue * aValue )
{
    stlUInt8 * sImage = (stlUInt8 *)aValue->mValue;
    stlInt32   i;

    for( i = 7; i >= 0; i-- )
    {
        sImage[i] = (stlUInt8)( aFirst & 0xFF );
        aFirst >>= 8;
    }
    // The second and fourth parts keep their low 16 bits: 65537 is stored as 0, 1 and -1 as 255,
    // 255. The cast to unsigned makes the shifts bring in zeros instead of copies of the sign.
    sImage[8]  = (stlUInt8)( ( (stlUInt32)aSecond >> 8 ) & 0xFF );
    sImage[9]  = (stlUInt8)( (stlUInt32)aSecond & 0xFF );
    sImage[10] = (stlUInt8)( ( (stlUInt32)aThird >> 24 ) & 0xFF );
    sImage[11] = (stlUInt8)( ( (stlUInt32)aThird >> 16 ) & 0xFF );
    sImage[12] = (stlUInt8)( ( (stlUInt32)aThird >> 8 ) & 0xFF );
    sImage[13] = (stlUInt8)( (stlUInt32)aThird & 0xFF );
    sImage[14] = (stlUInt8)( ( (stlUInt32)aFourth >> 8 ) & 0xFF );
    sImage[15] = (stlUInt8)( (stlUInt32)aFourth & 0xFF );
    aValue->mLength = DTL_ROWID_SIZE;
}

stlStatus dtlRowIdSetValueFromRowIdInfo( stlUInt64      aFirstPart,
                                         stlInt32       aSecondPart,
                                         stlInt32       aThirdPart,
                                         stlInt32       aFourthPart,
                                         dtlDataValue * aValue )
{
    dtdRowIdBuild( aFirstPart, aSecondPart, aThirdPart, aFourthPart, aValue );
    return STL_SUCCESS;
}

// Stores the parts in the same layout as dtlRowIdSetValueFromRowIdInfo, so the two give equal
// images for equal arguments.
stlStatus dtlRowIdSetValueFromGridInfo( stlUInt64      aFirstPart,
                                        stlInt32       aSecondPart,
                                        stlInt32       aThirdPart,
                                        stlInt32       aFourthPart,
                                        dtlDataValue * aValue )
{
    dtdRowIdBuild( aFirstPart, aSecondPart, aThirdPart, aFourthPart, aValue );
    return STL_SUCCESS;
}
