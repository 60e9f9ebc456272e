/*
 * dtsCharacterSet.cpp: character length, maximum length, validation of
 * one character, display width and character count for SQL_ASCII, UTF8,
 * UHC and GB18030.
 */
#include <bit>
#include <dts.h>

static stlStatus dtsPushInvalidCharacter( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER, NULL, aErrorStack );
    return STL_FAILURE;
}

static stlInt8 dtsUhcLeadLength( stlUInt8 aLead )
{
    return ( ( aLead <= 0x80 ) || ( aLead == 0xFF ) ) ? 1 : 2;
}

/*
 * One-character length
 */
static stlStatus dtsGetAsciiMbLength( const stlChar * aString, stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    (void)aString; (void)aErrorStack;
    *aLength = 1;
    return STL_SUCCESS;
}

static stlStatus dtsGetUtf8MbLength( const stlChar * aString, stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    stlInt8 sLength = dtsUtf8LeadLength( (stlUInt8)aString[0] );

    if( sLength == 0 )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    *aLength = sLength;
    return STL_SUCCESS;
}

static stlStatus dtsGetUhcMbLength( const stlChar * aString, stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    *aLength = dtsUhcLeadLength( (stlUInt8)aString[0] );
    return STL_SUCCESS;
}

/*
 * The front-end has no length: the trail bytes are read up to the first
 * byte that cannot continue the character, so a text that ends (NUL or
 * otherwise) inside a character is never read past that point.
 */
static stlStatus dtsGetGb18030MbLength( const stlChar * aString, stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    stlInt64         sAvailable = 1;
    stlInt8          sLength;

    if( ( sBytes[0] >= 0x81 ) && ( sBytes[0] <= 0xFE ) )
    {
        sAvailable = 2;
        if( ( sBytes[1] >= 0x30 ) && ( sBytes[1] <= 0x39 ) )
        {
            sAvailable = 3;
            if( ( sBytes[2] >= 0x81 ) && ( sBytes[2] <= 0xFE ) )
            {
                sAvailable = 4;
            }
        }
    }
    sLength = dtsGb18030CharLength( sBytes, sAvailable );
    if( sLength == 0 )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    *aLength = sLength;
    return STL_SUCCESS;
}

/*
 * Maximum length
 */
static stlInt8 dtsGetAsciiMbMaxLength( void )   { return 1; }
static stlInt8 dtsGetUtf8MbMaxLength( void )    { return 4; }
static stlInt8 dtsGetUhcMbMaxLength( void )     { return 2; }
static stlInt8 dtsGetGb18030MbMaxLength( void ) { return 4; }

/*
 * Validation of one whole character within aAvailableLength bytes
 */
static stlStatus dtsAsciiVerify( const stlChar * aString, stlInt64 aAvailableLength,
                                 stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    (void)aString;
    if( aAvailableLength < 1 )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    *aLength = 1;
    return STL_SUCCESS;
}

static stlStatus dtsUtf8Verify( const stlChar * aString, stlInt64 aAvailableLength,
                                stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    stlInt8 sLength = dtsUtf8CharLength( (const stlUInt8 *)aString, aAvailableLength );

    if( sLength == 0 )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    *aLength = sLength;
    return STL_SUCCESS;
}

stlStatus dtsUtf8Validate( const stlChar * aString, stlInt64 aAvailableLength,
                           stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    return dtsUtf8Verify( aString, aAvailableLength, aLength, aErrorStack );
}

static stlStatus dtsUhcVerify( const stlChar * aString, stlInt64 aAvailableLength,
                               stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    stlInt8 sLength = dtsUhcCharLength( (const stlUInt8 *)aString, aAvailableLength );

    if( sLength == 0 )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    *aLength = sLength;
    return STL_SUCCESS;
}

static stlStatus dtsGb18030Verify( const stlChar * aString, stlInt64 aAvailableLength,
                                   stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    stlInt8 sLength = dtsGb18030CharLength( (const stlUInt8 *)aString, STL_MIN( aAvailableLength, (stlInt64)4 ) );

    if( sLength == 0 )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    *aLength = sLength;
    return STL_SUCCESS;
}

/*
 * Validation of a whole text, with the answers of the one-character rules
 * above character after character.  Runs of ASCII (one character of every
 * set) are skipped a word at a time.  No byte past aLength is read.
 */
#define DTS_HIGH_BITS  0x8080808080808080ULL

/* The first byte of a word read from memory whose high bit is set (aHighBits != 0). */
static inline stlInt64 dtsFirstHighByte( stlUInt64 aHighBits )
{
    if constexpr( std::endian::native == std::endian::little )
    {
        return std::countr_zero( aHighBits ) >> 3;
    }
    else
    {
        return std::countl_zero( aHighBits ) >> 3;
    }
}

/* The first byte at or after aPos that is not ASCII, aLength when none is. */
static inline stlInt64 dtsSkipAscii( const stlUInt8 * aBytes, stlInt64 aPos, stlInt64 aLength )
{
    stlUInt64 sWords[2];

    while( aPos + 16 <= aLength )
    {
        memcpy( sWords, aBytes + aPos, 16 );
        if( ( ( sWords[0] | sWords[1] ) & DTS_HIGH_BITS ) != 0 )
        {
            break;
        }
        aPos += 16;
    }
    while( aPos + 8 <= aLength )
    {
        memcpy( sWords, aBytes + aPos, 8 );
        if( ( sWords[0] & DTS_HIGH_BITS ) != 0 )
        {
            return aPos + dtsFirstHighByte( sWords[0] & DTS_HIGH_BITS );
        }
        aPos += 8;
    }
    while( ( aPos < aLength ) && ( aBytes[aPos] < 0x80 ) )
    {
        aPos++;
    }
    return aPos;
}

template <stlInt8 (*aCharLength)( const stlUInt8 *, stlInt64 )>
static stlStatus dtsMbStrVerifyAll( const stlChar * aString, stlInt64 aLength,
                                    stlInt64 * aVerifiedLength, stlErrorStack * aErrorStack )
{
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    stlInt64         sPos = 0;
    stlInt8          sLength;

    while( ( sPos = dtsSkipAscii( sBytes, sPos, aLength ) ) < aLength )
    {
        sLength = aCharLength( sBytes + sPos, aLength - sPos );
        if( sLength == 0 )
        {
            *aVerifiedLength = sPos;
            return dtsPushInvalidCharacter( aErrorStack );
        }
        sPos += sLength;
    }
    *aVerifiedLength = ( aLength > 0 ) ? aLength : 0;
    return STL_SUCCESS;
}

/*
 * UTF-8 takes eight bytes a step while they are ASCII and two-byte
 * characters: a lead 110xxxxx that is not C0 or C1 (never overlong),
 * followed by exactly one continuation byte, which for a lead at a word's
 * end is the next word's first byte.  A word with anything else is gone
 * through a character at a time: the plain two- and three-byte forms (a
 * lead C2..DF, or E1..EC or EE..EF, with continuation bytes: never
 * overlong, a surrogate or above U+10FFFF) in the loop, every other
 * sequence and every one the end cuts by dtsUtf8CharLength.
 */
static inline stlUInt64 dtsLittleEndianWord( const stlUInt8 * aBytes )
{
    stlUInt64 sWord;

    memcpy( &sWord, aBytes, 8 );
    if constexpr( std::endian::native == std::endian::big )
    {
        sWord = __builtin_bswap64( sWord );
    }
    return sWord;
}

/* aCarry: 0x80 when the word before ended with a lead, and so on for the next word. */
static inline stlBool dtsUtf8IsTwoByteWord( stlUInt64 aWord, stlUInt64 * aCarry )
{
    stlUInt64 sHigh = aWord & DTS_HIGH_BITS;
    stlUInt64 sLead = sHigh & ( aWord << 1 );     /* bits 7 and 6 set */
    stlUInt64 sTrail = sHigh ^ sLead;             /* bit 7 set, bit 6 clear */
    /* a lead refused: bit 5 set (three bytes or more), or bits 1..4 clear (C0, C1) */
    stlUInt64 sBadLead = sLead & ( ( aWord << 2 ) | ~( ( aWord & 0x1E1E1E1E1E1E1E1EULL ) + 0x7F7F7F7F7F7F7F7FULL ) );

    if( ( sBadLead | ( sTrail ^ ( ( sLead << 8 ) | *aCarry ) ) ) != 0 )
    {
        return STL_FALSE;
    }
    *aCarry = sLead >> 56;
    return STL_TRUE;
}

static inline stlBool dtsUtf8IsTrail( stlUInt8 aByte )
{
    return ( aByte & 0xC0 ) == 0x80;
}

static stlStatus dtsUtf8VerifyAll( const stlChar * aString, stlInt64 aLength,
                                   stlInt64 * aVerifiedLength, stlErrorStack * aErrorStack )
{
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    stlInt64         sPos = 0;
    stlInt64         sUntil;
    stlUInt64        sCarry;
    stlUInt64        sWords[2];
    stlInt8          sLength;
    stlUInt8         sLead;

    while( sPos < aLength )
    {
        sCarry = 0;
        while( sPos + 8 <= aLength )
        {
            if( ( sCarry == 0 ) && ( sPos + 16 <= aLength ) )
            {
                memcpy( sWords, sBytes + sPos, 16 );
                if( ( ( sWords[0] | sWords[1] ) & DTS_HIGH_BITS ) == 0 )
                {
                    sPos += 16;
                    continue;
                }
            }
            if( dtsUtf8IsTwoByteWord( dtsLittleEndianWord( sBytes + sPos ), &sCarry ) == STL_FALSE )
            {
                break;
            }
            sPos += 8;
        }
        if( sCarry != 0 )
        {
            /* back to the lead whose continuation is still to be seen */
            sPos--;
        }

        /* past the word refused, or to the end */
        sUntil = STL_MIN( sPos + 9, aLength );
        while( sPos < sUntil )
        {
            sLead = sBytes[sPos];
            if( sLead < 0x80 )
            {
                sPos++;
            }
            else if( ( sLead >= 0xC2 ) && ( sLead <= 0xDF ) && ( sPos + 2 <= aLength ) &&
                     dtsUtf8IsTrail( sBytes[sPos + 1] ) )
            {
                sPos += 2;
            }
            else if( ( sLead >= 0xE1 ) && ( sLead <= 0xEF ) && ( sLead != 0xED ) && ( sPos + 3 <= aLength ) &&
                     dtsUtf8IsTrail( sBytes[sPos + 1] ) && dtsUtf8IsTrail( sBytes[sPos + 2] ) )
            {
                sPos += 3;
            }
            else
            {
                sLength = dtsUtf8CharLength( sBytes + sPos, aLength - sPos );
                if( sLength == 0 )
                {
                    *aVerifiedLength = sPos;
                    return dtsPushInvalidCharacter( aErrorStack );
                }
                sPos += sLength;
            }
        }
    }
    *aVerifiedLength = ( aLength > 0 ) ? aLength : 0;
    return STL_SUCCESS;
}

/* As dtsGb18030Verify: no more than one character's bytes are offered. */
static inline stlInt8 dtsGb18030CharLengthWithin( const stlUInt8 * aBytes, stlInt64 aAvailable )
{
    return dtsGb18030CharLength( aBytes, STL_MIN( aAvailable, (stlInt64)4 ) );
}

/* Every byte is a character of SQL_ASCII. */
static stlStatus dtsAsciiVerifyAll( const stlChar * aString, stlInt64 aLength,
                                    stlInt64 * aVerifiedLength, stlErrorStack * aErrorStack )
{
    (void)aString; (void)aErrorStack;
    *aVerifiedLength = ( aLength > 0 ) ? aLength : 0;
    return STL_SUCCESS;
}

/*
 * Character count; no byte past aStringLength is read
 */
static stlStatus dtsGetAsciiMbstrlenWithLen( const stlChar * aString, stlInt64 aStringLength,
                                             stlInt64 * aCharacterCount, dtlFuncVector * aVectorFunc,
                                             void * aVectorArg, stlErrorStack * aErrorStack )
{
    (void)aString; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aCharacterCount = ( aStringLength > 0 ) ? aStringLength : 0;
    return STL_SUCCESS;
}

static stlStatus dtsGetUtf8MbstrlenWithLen( const stlChar * aString, stlInt64 aStringLength,
                                            stlInt64 * aCharacterCount, dtlFuncVector * aVectorFunc,
                                            void * aVectorArg, stlErrorStack * aErrorStack )
{
    stlInt64 sCount = 0;
    stlInt64 sPos = 0;
    stlInt8  sLength;

    (void)aVectorFunc; (void)aVectorArg;
    while( sPos < aStringLength )
    {
        sLength = dtsUtf8LeadLength( (stlUInt8)aString[sPos] );
        if( sLength == 0 )
        {
            return dtsPushInvalidCharacter( aErrorStack );
        }
        sCount++;
        sPos += sLength;
    }
    *aCharacterCount = sCount;
    return STL_SUCCESS;
}

static stlStatus dtsGetUhcMbstrlenWithLen( const stlChar * aString, stlInt64 aStringLength,
                                           stlInt64 * aCharacterCount, dtlFuncVector * aVectorFunc,
                                           void * aVectorArg, stlErrorStack * aErrorStack )
{
    stlInt64 sCount = 0;
    stlInt64 sPos = 0;

    (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    while( sPos < aStringLength )
    {
        sCount++;
        sPos += dtsUhcLeadLength( (stlUInt8)aString[sPos] );
    }
    *aCharacterCount = sCount;
    return STL_SUCCESS;
}

/* A character whose trail bytes would lie past the end counts as one. */
static stlStatus dtsGetGb18030MbstrlenWithLen( const stlChar * aString, stlInt64 aStringLength,
                                               stlInt64 * aCharacterCount, dtlFuncVector * aVectorFunc,
                                               void * aVectorArg, stlErrorStack * aErrorStack )
{
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    stlInt64         sCount = 0;
    stlInt64         sPos = 0;
    stlInt64         sLeft;
    stlInt8          sLength;

    (void)aVectorFunc; (void)aVectorArg;
    while( sPos < aStringLength )
    {
        sLeft = aStringLength - sPos;
        sLength = dtsGb18030CharLength( sBytes + sPos, STL_MIN( sLeft, (stlInt64)4 ) );
        if( sLength == 0 )
        {
            /* a lead byte whose character is cut by the end still counts once */
            if( dtsGb18030IsCutCharacter( sBytes + sPos, sLeft ) )
            {
                sCount++;
                break;
            }
            return dtsPushInvalidCharacter( aErrorStack );
        }
        sCount++;
        sPos += sLength;
    }
    *aCharacterCount = sCount;
    return STL_SUCCESS;
}

/*
 * Display width of one character on a terminal
 */

/*
 * Code points a terminal draws in two cells, as sorted {first, last}
 * intervals: East Asian Width W and F, with the circled numbers and the
 * hexagrams that sit among the CJK ideographs (the C library counts them
 * wide too).  Unassigned code points between two wide ones count wide.
 */
static const stlUInt32 DTS_WIDE_INTERVALS[][2] =
{
    { 0x1100, 0x115F }, { 0x231A, 0x231B }, { 0x2329, 0x232A }, { 0x23E9, 0x23EC },
    { 0x23F0, 0x23F0 }, { 0x23F3, 0x23F3 }, { 0x25FD, 0x25FE }, { 0x2614, 0x2615 },
    { 0x2648, 0x2653 }, { 0x267F, 0x267F }, { 0x2693, 0x2693 }, { 0x26A1, 0x26A1 },
    { 0x26AA, 0x26AB }, { 0x26BD, 0x26BE }, { 0x26C4, 0x26C5 }, { 0x26CE, 0x26CE },
    { 0x26D4, 0x26D4 }, { 0x26EA, 0x26EA }, { 0x26F2, 0x26F3 }, { 0x26F5, 0x26F5 },
    { 0x26FA, 0x26FA }, { 0x26FD, 0x26FD }, { 0x2705, 0x2705 }, { 0x270A, 0x270B },
    { 0x2728, 0x2728 }, { 0x274C, 0x274C }, { 0x274E, 0x274E }, { 0x2753, 0x2755 },
    { 0x2757, 0x2757 }, { 0x2795, 0x2797 }, { 0x27B0, 0x27B0 }, { 0x27BF, 0x27BF },
    { 0x2B1B, 0x2B1C }, { 0x2B50, 0x2B50 }, { 0x2B55, 0x2B55 }, { 0x2E80, 0x303E },
    { 0x3041, 0xA4C6 }, { 0xA960, 0xA97C }, { 0xAC00, 0xD7A3 }, { 0xF900, 0xFAD9 },
    { 0xFE10, 0xFE19 }, { 0xFE30, 0xFE6B }, { 0xFF01, 0xFF60 }, { 0xFFE0, 0xFFE6 },
    { 0x16FE0, 0x1B2FB }, { 0x1F004, 0x1F004 }, { 0x1F0CF, 0x1F0CF }, { 0x1F18E, 0x1F18E },
    { 0x1F191, 0x1F19A }, { 0x1F200, 0x1F320 }, { 0x1F32D, 0x1F335 }, { 0x1F337, 0x1F37C },
    { 0x1F37E, 0x1F393 }, { 0x1F3A0, 0x1F3CA }, { 0x1F3CF, 0x1F3D3 }, { 0x1F3E0, 0x1F3F0 },
    { 0x1F3F4, 0x1F3F4 }, { 0x1F3F8, 0x1F43E }, { 0x1F440, 0x1F440 }, { 0x1F442, 0x1F4FC },
    { 0x1F4FF, 0x1F53D }, { 0x1F54B, 0x1F54E }, { 0x1F550, 0x1F567 }, { 0x1F57A, 0x1F57A },
    { 0x1F595, 0x1F596 }, { 0x1F5A4, 0x1F5A4 }, { 0x1F5FB, 0x1F64F }, { 0x1F680, 0x1F6C5 },
    { 0x1F6CC, 0x1F6CC }, { 0x1F6D0, 0x1F6D2 }, { 0x1F6D5, 0x1F6DF }, { 0x1F6EB, 0x1F6EC },
    { 0x1F6F4, 0x1F6FC }, { 0x1F7E0, 0x1F7F0 }, { 0x1F90C, 0x1F93A }, { 0x1F93C, 0x1F945 },
    { 0x1F947, 0x1F9FF }, { 0x1FA70, 0x1FAF6 }, { 0x20000, 0x3FFFD },
};

#define DTS_WIDE_INTERVAL_MAX  ( (stlInt32)STL_ARRAY_SIZE( DTS_WIDE_INTERVALS ) - 1 )

stlBool dtsMbIntervalBinarySearch( stlUInt32 aUcs, const stlUInt32 (*aTable)[2], stlInt32 aMax )
{
    stlInt32 sLow = 0;
    stlInt32 sHigh = aMax;
    stlInt32 sMid;

    if( ( aMax < 0 ) || ( aUcs < aTable[0][0] ) || ( aUcs > aTable[aMax][1] ) )
    {
        return STL_FALSE;
    }
    while( sLow <= sHigh )
    {
        sMid = ( sLow + sHigh ) / 2;
        if( aUcs > aTable[sMid][1] )
        {
            sLow = sMid + 1;
        }
        else if( aUcs < aTable[sMid][0] )
        {
            sHigh = sMid - 1;
        }
        else
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

/* Every code point is 1 or 2 columns: controls and combining marks count 1. */
stlInt32 dtsUcsWcWidth( stlUInt32 aUcs )
{
    return dtsMbIntervalBinarySearch( aUcs, DTS_WIDE_INTERVALS, DTS_WIDE_INTERVAL_MAX ) ? 2 : 1;
}

/*
 * The trail bytes contribute their low six bits unchecked, but the decoding
 * stops at a byte that cannot be a trail byte (a NUL ending the text among
 * them), so it never reads past the end of a cut character.
 */
stlUInt32 dtsUtf2Ucs( const stlUInt8 * aString )
{
    static const stlUInt8 sLeadMask[5] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    stlInt8   sLength = dtsUtf8LeadLength( aString[0] );
    stlUInt32 sUcs;
    stlInt32  i;

    if( sLength == 0 )
    {
        return 0xFFFFFFFF;
    }
    sUcs = aString[0] & sLeadMask[sLength];
    for( i = 1; i < sLength; i++ )
    {
        if( ( aString[i] & 0xC0 ) != 0x80 )
        {
            return 0xFFFFFFFF;
        }
        sUcs = ( sUcs << 6 ) | ( aString[i] & 0x3F );
    }
    return sUcs;
}

static stlInt32 dtsGetAsciiDisplayLength( const stlChar * aString )
{
    (void)aString;
    return 1;
}

static stlInt32 dtsGetUtf8DisplayLength( const stlChar * aString )
{
    stlUInt32 sUcs = dtsUtf2Ucs( (const stlUInt8 *)aString );

    return ( sUcs == 0xFFFFFFFF ) ? 1 : dtsUcsWcWidth( sUcs );
}

/* UHC and GB18030: every character of two or more bytes takes two columns. */
static stlInt32 dtsGetUhcDisplayLength( const stlChar * aString )
{
    return ( (stlUInt8)aString[0] >= 0x80 ) ? 2 : 1;
}

static stlInt32 dtsGetGb18030DisplayLength( const stlChar * aString )
{
    return ( (stlUInt8)aString[0] >= 0x80 ) ? 2 : 1;
}

const dtsGetMbLengthFunc dtsGetMbLengthFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsGetAsciiMbLength, dtsGetUtf8MbLength, dtsGetUhcMbLength, dtsGetGb18030MbLength
};

const dtsGetMbMaxLengthFunc dtsGetMbMaxLengthFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsGetAsciiMbMaxLength, dtsGetUtf8MbMaxLength, dtsGetUhcMbMaxLength, dtsGetGb18030MbMaxLength
};

const dtsMbVerifyFunc dtsMbVerifyFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsAsciiVerify, dtsUtf8Verify, dtsUhcVerify, dtsGb18030Verify
};

const dtsMbStrVerifyAllFunc dtsMbStrVerifyAllFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsAsciiVerifyAll,
    dtsUtf8VerifyAll,
    dtsMbStrVerifyAll<dtsUhcCharLength>,
    dtsMbStrVerifyAll<dtsGb18030CharLengthWithin>
};

const dtsGetMbDisplayLengthFunc dtsGetMbDisplayLengthFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsGetAsciiDisplayLength, dtsGetUtf8DisplayLength, dtsGetUhcDisplayLength, dtsGetGb18030DisplayLength
};

const dtsGetMbstrlenWithLenFunc dtsGetMbstrlenWithLenFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsGetAsciiMbstrlenWithLen, dtsGetUtf8MbstrlenWithLen, dtsGetUhcMbstrlenWithLen, dtsGetGb18030MbstrlenWithLen
};
