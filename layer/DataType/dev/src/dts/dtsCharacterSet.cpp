/*
 * dtsCharacterSet.cpp: character length, maximum length, validation of
 * one character and character count for SQL_ASCII, UTF8, UHC and GB18030.
 */
#include <dts.h>

static stlStatus dtsPushInvalidCharacter( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Length of a UTF-8 character by its lead byte; 0 for a byte that cannot lead. */
static stlInt8 dtsUtf8LeadLength( stlUInt8 aLead )
{
    if( aLead < 0x80 )
    {
        return 1;
    }
    if( ( aLead & 0xE0 ) == 0xC0 )
    {
        return 2;
    }
    if( ( aLead & 0xF0 ) == 0xE0 )
    {
        return 3;
    }
    if( ( aLead & 0xF8 ) == 0xF0 )
    {
        return 4;
    }
    return 0;
}

static stlInt8 dtsUhcLeadLength( stlUInt8 aLead )
{
    return ( ( aLead <= 0x80 ) || ( aLead == 0xFF ) ) ? 1 : 2;
}

/* GB18030 structure over at most aAvailable bytes; 0 when invalid or cut. */
static stlInt8 dtsGb18030Length( const stlUInt8 * aBytes, stlInt64 aAvailable )
{
    if( aAvailable < 1 )
    {
        return 0;
    }
    if( aBytes[0] < 0x80 )
    {
        return 1;
    }
    if( ( aBytes[0] < 0x81 ) || ( aBytes[0] > 0xFE ) || ( aAvailable < 2 ) )
    {
        return 0;
    }
    if( ( ( aBytes[1] >= 0x40 ) && ( aBytes[1] <= 0x7E ) ) || ( ( aBytes[1] >= 0x80 ) && ( aBytes[1] <= 0xFE ) ) )
    {
        return 2;
    }
    if( ( aBytes[1] >= 0x30 ) && ( aBytes[1] <= 0x39 ) && ( aAvailable >= 4 ) &&
        ( aBytes[2] >= 0x81 ) && ( aBytes[2] <= 0xFE ) &&
        ( aBytes[3] >= 0x30 ) && ( aBytes[3] <= 0x39 ) )
    {
        return 4;
    }
    return 0;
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

/* The caller vouches for four readable bytes (the front-end has no length). */
static stlStatus dtsGetGb18030MbLength( const stlChar * aString, stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    stlInt8          sLength;

    /* never look past a NUL: a short text ends there */
    sLength = dtsGb18030Length( sBytes, ( sBytes[0] == 0 ) ? 1 : ( sBytes[1] == 0 ) ? 2 : ( sBytes[2] == 0 ) ? 3 : 4 );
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
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    stlInt8          sLength;
    stlUInt8         sLow = 0x80;
    stlUInt8         sHigh = 0xBF;
    stlInt32         i;

    if( aAvailableLength < 1 )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    sLength = dtsUtf8LeadLength( sBytes[0] );
    if( ( sLength == 0 ) || ( sLength > aAvailableLength ) ||
        ( sBytes[0] == 0xC0 ) || ( sBytes[0] == 0xC1 ) || ( sBytes[0] > 0xF4 ) )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }

    switch( sBytes[0] )
    {
        case 0xE0: sLow = 0xA0; break;
        case 0xED: sHigh = 0x9F; break;
        case 0xF0: sLow = 0x90; break;
        case 0xF4: sHigh = 0x8F; break;
        default: break;
    }

    for( i = 1; i < sLength; i++ )
    {
        if( ( i == 1 ) ? ( ( sBytes[i] < sLow ) || ( sBytes[i] > sHigh ) )
                       : ( ( sBytes[i] < 0x80 ) || ( sBytes[i] > 0xBF ) ) )
        {
            return dtsPushInvalidCharacter( aErrorStack );
        }
    }

    *aLength = sLength;
    return STL_SUCCESS;
}

static stlStatus dtsUhcVerify( const stlChar * aString, stlInt64 aAvailableLength,
                               stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    stlInt8          sLength;

    if( aAvailableLength < 1 )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    sLength = dtsUhcLeadLength( sBytes[0] );
    if( sLength > aAvailableLength )
    {
        return dtsPushInvalidCharacter( aErrorStack );
    }
    if( sBytes[0] >= 0x80 )
    {
        if( ( sLength != 2 ) ||
            !( ( ( sBytes[1] >= 0x41 ) && ( sBytes[1] <= 0x5A ) ) ||
               ( ( sBytes[1] >= 0x61 ) && ( sBytes[1] <= 0x7A ) ) ||
               ( ( sBytes[1] >= 0x81 ) && ( sBytes[1] <= 0xFE ) ) ) )
        {
            return dtsPushInvalidCharacter( aErrorStack );
        }
    }
    *aLength = sLength;
    return STL_SUCCESS;
}

static stlStatus dtsGb18030Verify( const stlChar * aString, stlInt64 aAvailableLength,
                                   stlInt8 * aLength, stlErrorStack * aErrorStack )
{
    stlInt8 sLength = dtsGb18030Length( (const stlUInt8 *)aString, STL_MIN( aAvailableLength, (stlInt64)4 ) );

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
        sLength = dtsGb18030Length( sBytes + sPos, STL_MIN( sLeft, (stlInt64)4 ) );
        if( sLength == 0 )
        {
            /* a lead byte whose character is cut by the end still counts once */
            if( ( sBytes[sPos] >= 0x81 ) && ( sBytes[sPos] <= 0xFE ) &&
                ( ( sLeft == 1 ) ||
                  ( ( sLeft < 4 ) && ( sBytes[sPos + 1] >= 0x30 ) && ( sBytes[sPos + 1] <= 0x39 ) ) ) )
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

const dtsGetMbstrlenWithLenFunc dtsGetMbstrlenWithLenFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsGetAsciiMbstrlenWithLen, dtsGetUtf8MbstrlenWithLen, dtsGetUhcMbstrlenWithLen, dtsGetGb18030MbstrlenWithLen
};
