/*
 * stlDigest.cpp: the public digest entries.
 */
#include <cstring>
#include <stl.h>
#include <strDigest.h>

// Computes SHA digests, running CRC-32 values and the hex form of a password's SHA-1 digest on top
// of the str functions. The SHA work follows one order: init, update with the whole input, then
// final into the output. Contexts live on the stack, so calls share no state.
#define STL_DIGEST_DETAIL_SIZE  64

// aDigest must have room for the chosen algorithm, from 20 bytes for SHA-1 to 64 for SHA-512, as
// no size is passed to check. *aDigestLength is set only on success.
stlStatus stlDigest( const stlUInt8 * aData,
                     stlUInt64        aLength,
                     stlInt32         aAlgorithm,
                     stlUInt8       * aDigest,
                     stlInt32       * aDigestLength,
                     stlErrorStack  * aErrorStack )
{
    strSha1Context   sSha1;
    strSha256Context sSha256;
    strSha512Context sSha512;
    stlChar          sDetail[STL_DIGEST_DETAIL_SIZE];

    switch( aAlgorithm )
    {
        case STL_DIGEST_SHA1:
            // The SHA-1 steps return a status and can fail; the SHA-2 steps below are called
            // without one.
            STL_TRY( strSha1Init( &sSha1, aErrorStack ) == STL_SUCCESS );
            STL_TRY( strSha1Update( &sSha1, aData, aLength, aErrorStack ) == STL_SUCCESS );
            STL_TRY( strSha1Final( &sSha1, aDigest, aErrorStack ) == STL_SUCCESS );
            *aDigestLength = STL_DIGEST_SHA1_LENGTH;
            break;
        case STL_DIGEST_SHA224:
            // SHA-224 uses the SHA-256 context type, as SHA-384 uses that of SHA-512, so init,
            // update and final must come from the same variant.
            strSha224Init( &sSha256 );
            strSha224Update( &sSha256, aData, aLength );
            strSha224Final( &sSha256, aDigest );
            *aDigestLength = STL_DIGEST_SHA224_LENGTH;
            break;
        case STL_DIGEST_SHA256:
            strSha256Init( &sSha256 );
            strSha256Update( &sSha256, aData, aLength );
            strSha256Final( &sSha256, aDigest );
            *aDigestLength = STL_DIGEST_SHA256_LENGTH;
            break;
        case STL_DIGEST_SHA384:
            strSha384Init( &sSha512 );
            strSha384Update( &sSha512, aData, aLength );
            strSha384Final( &sSha512, aDigest );
            *aDigestLength = STL_DIGEST_SHA384_LENGTH;
            break;
        case STL_DIGEST_SHA512:
            strSha512Init( &sSha512 );
            strSha512Update( &sSha512, aData, aLength );
            strSha512Final( &sSha512, aDigest );
            *aDigestLength = STL_DIGEST_SHA512_LENGTH;
            break;
        default:
            STL_THROW( RAMP_ERR_UNSUPPORTED );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_UNSUPPORTED )
    {
        (void)stlSnprintf( sDetail, STL_SIZEOF( sDetail ), "Unsupported SHA Bit Number(%d)", aAlgorithm );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, sDetail, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Continues from the value already in *aCrc, so the caller must set it first and can feed data in
// pieces.
void stlCrc32( const void * aData, stlInt32 aLength, stlUInt32 * aCrc )
{
    // Also keeps a negative length from becoming a huge unsigned one in the cast below.
    if( aLength <= 0 )
    {
        return;
    }

    *aCrc = strCrc32Update( *aCrc, (const stlUInt8 *)aData, (stlUInt64)aLength );
}

// Writes 40 lowercase hex digits and a terminator, 41 bytes in all. The password is taken by
// length and needs no terminator.
stlStatus stlMakeEncryptedPassword( const stlChar * aPassword,
                                    stlInt32        aLength,
                                    stlChar       * aBuffer,
                                    stlInt32        aBufferSize,
                                    stlErrorStack * aErrorStack )
{
    static const stlChar sHexDigits[] = "0123456789abcdef";
    strSha1Context       sContext;
    stlUInt8             sDigest[STL_DIGEST_SHA1_LENGTH];
    // Becomes 1 once the context and digest may hold password data, which tells the failure path
    // to wipe them.
    stlInt32             sState = 0;
    stlInt32             i;

    STL_TRY_THROW( ( aLength >= 0 ) && ( aBufferSize >= STL_ENCRYPTED_PASSWORD_SIZE ),
                   RAMP_ERR_INVALID_ARGUMENT );

    sState = 1;
    STL_TRY( strSha1Init( &sContext, aErrorStack ) == STL_SUCCESS );
    STL_TRY( strSha1Update( &sContext,
                            (const stlUInt8 *)aPassword,
                            (stlUInt64)aLength,
                            aErrorStack ) == STL_SUCCESS );
    STL_TRY( strSha1Final( &sContext, sDigest, aErrorStack ) == STL_SUCCESS );

    for( i = 0; i < STL_DIGEST_SHA1_LENGTH; i++ )
    {
        // The high half comes first: byte 0xA7 gives 'a', then '7'.
        aBuffer[2 * i]     = sHexDigits[sDigest[i] >> 4];
        aBuffer[2 * i + 1] = sHexDigits[sDigest[i] & 0x0F];
    }
    aBuffer[2 * STL_DIGEST_SHA1_LENGTH] = '\0';

    /* The context and the raw digest stand for the password: leave no copy
     * on the stack. */
    explicit_bzero( &sContext, sizeof( sContext ) );
    explicit_bzero( sDigest, sizeof( sDigest ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }

    STL_FINISH;

    // After a rejected argument sState is still 0 and there is nothing to wipe.
    if( sState == 1 )
    {
        explicit_bzero( &sContext, sizeof( sContext ) );
        explicit_bzero( sDigest, sizeof( sDigest ) );
    }

    return STL_FAILURE;
}
