/*
 * dtsCharacterSet.cpp: character length, maximum length, validation of
 * one character, display width and character count for SQL_ASCII, UTF8,
 * UHC and GB18030.
 */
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

/* Wide code points of the basic plane, as sorted {first, last} intervals. */
static const stlUInt16 DTS_WIDE_INTERVALS[][2] =
{
    { 0x1100, 0x115F },     /* Hangul Jamo initial consonants */
    { 0x2E80, 0x3009 },     /* CJK radicals .. CJK punctuation, */
    { 0x300C, 0x3019 },     /* but the angle and white brackets */
    { 0x301C, 0x303E },     /* and the half-fill space are narrow */
    { 0x3040, 0xA4CF },     /* kana .. CJK ideographs .. Yi */
    { 0xAC00, 0xD7A3 },     /* Hangul syllables */
    { 0xF900, 0xFAFF },     /* CJK compatibility ideographs */
    { 0xFE30, 0xFE6F },     /* CJK compatibility forms, small forms */
    { 0xFF00, 0xFF5F },     /* full-width forms */
    { 0xFFE0, 0xFFE6 },     /* full-width signs */
};

#define DTS_WIDE_INTERVAL_MAX  ( (stlInt32)STL_ARRAY_SIZE( DTS_WIDE_INTERVALS ) - 1 )

stlBool dtsMbIntervalBinarySearch( stlUInt32 aUcs, const stlUInt16 (*aTable)[2], stlInt32 aMax )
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
    if( ( aUcs >= 0x20000 ) && ( aUcs <= 0x2FFFF ) )
    {
        return 2;
    }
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

const dtsGetMbDisplayLengthFunc dtsGetMbDisplayLengthFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsGetAsciiDisplayLength, dtsGetUtf8DisplayLength, dtsGetUhcDisplayLength, dtsGetGb18030DisplayLength
};

const dtsGetMbstrlenWithLenFunc dtsGetMbstrlenWithLenFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsGetAsciiMbstrlenWithLen, dtsGetUtf8MbstrlenWithLen, dtsGetUhcMbstrlenWithLen, dtsGetGb18030MbstrlenWithLen
};
