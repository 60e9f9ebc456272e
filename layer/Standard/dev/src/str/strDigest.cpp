/*
 * strDigest.cpp: SHA-1 and SHA-2 (FIPS 180): contexts, padding and the
 * portable compression functions.
 */
#include <cstring>
#include <cpuid.h>
#include <strDigest.h>

/*
 * Big-endian loads and stores
 */

static inline stlUInt32 strLoadBe32( const stlUInt8 * aBytes )
{
    // memcpy lets aBytes sit at any address, so blocks can be read straight from caller memory
    // without an alignment rule. The swap assumes a little-endian host, which x86 is: bytes 01 02
    // 03 04 load as 0x04030201 and become 0x01020304.
    stlUInt32 sValue;

    memcpy( &sValue, aBytes, sizeof( sValue ) );
    return __builtin_bswap32( sValue );
}

static inline stlUInt64 strLoadBe64( const stlUInt8 * aBytes )
{
    stlUInt64 sValue;

    memcpy( &sValue, aBytes, sizeof( sValue ) );
    return __builtin_bswap64( sValue );
}

static inline void strStoreBe32( stlUInt8 * aBytes, stlUInt32 aValue )
{
    aValue = __builtin_bswap32( aValue );
    memcpy( aBytes, &aValue, sizeof( aValue ) );
}

static inline void strStoreBe64( stlUInt8 * aBytes, stlUInt64 aValue )
{
    aValue = __builtin_bswap64( aValue );
    memcpy( aBytes, &aValue, sizeof( aValue ) );
}

// aBits must stay within 1..31, because 0 would shift by 32, which is undefined for a 32-bit
// value. The callers here pass the constants 1, 5 and 30.
static inline stlUInt32 strRotl32( stlUInt32 aValue, stlInt32 aBits )
{
    return ( aValue << aBits ) | ( aValue >> ( 32 - aBits ) );
}

static inline stlUInt32 strRotr32( stlUInt32 aValue, stlInt32 aBits )
{
    return ( aValue >> aBits ) | ( aValue << ( 32 - aBits ) );
}

// Here aBits must stay within 1..63, for the same reason as in the 32-bit rotates.
static inline stlUInt64 strRotr64( stlUInt64 aValue, stlInt32 aBits )
{
    return ( aValue >> aBits ) | ( aValue << ( 64 - aBits ) );
}

/*
 * Processor features, looked up once.
 */

stlBool strHasShaExtensions( void )
{
    /* read from CPUID itself: not every compiler's feature query knows the SHA extensions */
    static const stlBool sHasSha = []() -> stlBool
    {
        unsigned int sEax = 0;
        unsigned int sEbx = 0;
        unsigned int sEcx = 0;
        unsigned int sEdx = 0;
        stlBool      sHasSse;

        // __get_cpuid returns 0 when the processor does not offer the leaf. The answer is then
        // "no", and callers fall back to the portable code.
        if( __get_cpuid( 1, &sEax, &sEbx, &sEcx, &sEdx ) == 0 )
        {
            return STL_FALSE;
        }
        // The hardware block functions are compiled for SSE4.1 and SSSE3 as well as SHA, so all
        // three must be present. This result has to be saved now, because the leaf 7 query below
        // overwrites sEcx.
        sHasSse = ( ( ( sEcx & bit_SSE4_1 ) != 0 ) && ( ( sEcx & bit_SSSE3 ) != 0 ) ) ? STL_TRUE : STL_FALSE;

        if( __get_cpuid_count( 7, 0, &sEax, &sEbx, &sEcx, &sEdx ) == 0 )
        {
            return STL_FALSE;
        }

        return ( ( sHasSse == STL_TRUE ) && ( ( sEbx & bit_SHA ) != 0 ) ) ? STL_TRUE : STL_FALSE;
    }();

    return sHasSha;
}

// SHA-1 and SHA-256 can share one pointer type because both keep their state in 32-bit words and
// take whole 64-byte blocks. The number of state words differs (5 against 8), so a pointer must
// only be used with the context of its own algorithm.
typedef void (*strSha32BlockFunc)( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount );

static inline strSha32BlockFunc strSha1BlockFunc( void )
{
    // Both forms take and leave the state in the same layout, so the choice affects speed and not
    // the digest.
    return ( strHasShaExtensions() == STL_TRUE ) ? strSha1BlocksShaNi : strSha1BlocksPortable;
}

static inline strSha32BlockFunc strSha256BlockFunc( void )
{
    return ( strHasShaExtensions() == STL_TRUE ) ? strSha256BlocksShaNi : strSha256BlocksPortable;
}

/*
 * SHA-1: 80 rounds, unrolled; the message schedule is kept in a rolling
 * window of 16 words.
 */

#define STR_SHA1_K0  0x5A827999U
#define STR_SHA1_K1  0x6ED9EBA1U
#define STR_SHA1_K2  0x8F1BBCDCU
#define STR_SHA1_K3  0xCA62C1D6U

// Each bit of aB picks the matching bit of aC when it is 1 and of aD when it is 0.
#define STR_SHA1_CH( aB, aC, aD )      ( ( (aB) & (aC) ) | ( ~(aB) & (aD) ) )
#define STR_SHA1_PARITY( aB, aC, aD )  ( (aB) ^ (aC) ^ (aD) )
// A result bit is 1 when at least two of the three input bits are 1.
#define STR_SHA1_MAJ( aB, aC, aD )     ( ( (aB) & (aC) ) | ( (aB) & (aD) ) | ( (aC) & (aD) ) )

// Word t depends on words t-3, t-8, t-14 and t-16, which modulo 16 are the offsets 13, 8, 2 and 0.
// Index 16, for example, reads slots 13, 8, 2 and 0 and overwrites slot 0, whose old word is not
// needed again. The macro changes sW, so each index from 16 on must be expanded exactly once and
// in ascending order.
#define STR_SHA1_W( aIdx )                                                  \
    ( sW[(aIdx) & 15] = strRotl32( sW[( (aIdx) + 13 ) & 15] ^               \
                                   sW[( (aIdx) + 8 ) & 15] ^                \
                                   sW[( (aIdx) + 2 ) & 15] ^                \
                                   sW[(aIdx) & 15], 1 ) )

// The new A is built up in aE and B is rotated in place, so the next round passes the same
// variables shifted by one position. The sum must come first, since aF needs aB before its
// rotation. aWord appears once in the body, which lets STR_SHA1_W with its side effect be passed
// in.
#define STR_SHA1_ROUND( aA, aB, aC, aD, aE, aF, aK, aWord )                 \
    do {                                                                    \
        (aE) += strRotl32( (aA), 5 ) + aF( (aB), (aC), (aD) ) + (aK) + (aWord); \
        (aB) = strRotl32( (aB), 30 );                                       \
    } while( 0 )

/* Five rounds with the variables rotated, so that no copies are made. */
#define STR_SHA1_FIVE_LOAD( aIdx )                                                   \
    STR_SHA1_ROUND( sA, sB, sC, sD, sE, STR_SHA1_CH, STR_SHA1_K0, sW[(aIdx) + 0] );  \
    STR_SHA1_ROUND( sE, sA, sB, sC, sD, STR_SHA1_CH, STR_SHA1_K0, sW[(aIdx) + 1] );  \
    STR_SHA1_ROUND( sD, sE, sA, sB, sC, STR_SHA1_CH, STR_SHA1_K0, sW[(aIdx) + 2] );  \
    STR_SHA1_ROUND( sC, sD, sE, sA, sB, STR_SHA1_CH, STR_SHA1_K0, sW[(aIdx) + 3] );  \
    STR_SHA1_ROUND( sB, sC, sD, sE, sA, STR_SHA1_CH, STR_SHA1_K0, sW[(aIdx) + 4] )

// Five rounds bring the five names back to their starting roles, so these groups can follow one
// another with no shuffling between them. It expands to several statements and must not be the
// body of an unbraced if or loop.
#define STR_SHA1_FIVE( aIdx, aF, aK )                                                \
    STR_SHA1_ROUND( sA, sB, sC, sD, sE, aF, aK, STR_SHA1_W( (aIdx) + 0 ) );          \
    STR_SHA1_ROUND( sE, sA, sB, sC, sD, aF, aK, STR_SHA1_W( (aIdx) + 1 ) );          \
    STR_SHA1_ROUND( sD, sE, sA, sB, sC, aF, aK, STR_SHA1_W( (aIdx) + 2 ) );          \
    STR_SHA1_ROUND( sC, sD, sE, sA, sB, aF, aK, STR_SHA1_W( (aIdx) + 3 ) );          \
    STR_SHA1_ROUND( sB, sC, sD, sE, sA, aF, aK, STR_SHA1_W( (aIdx) + 4 ) )

// Folds aBlockCount consecutive 64-byte blocks into the five words of aState. It knows nothing of
// padding or message length, which the update and final functions handle. A count of 0 leaves the
// state as it was.
void strSha1BlocksPortable( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount )
{
    stlUInt32 sW[16];
    stlUInt32 sA;
    stlUInt32 sB;
    stlUInt32 sC;
    stlUInt32 sD;
    stlUInt32 sE;
    stlInt32  i;

    for( ; aBlockCount > 0; aBlockCount--, aData += STR_SHA1_BLOCK_SIZE )
    {
        for( i = 0; i < 16; i++ )
        {
            sW[i] = strLoadBe32( aData + 4 * i );
        }

        sA = aState[0];
        sB = aState[1];
        sC = aState[2];
        sD = aState[3];
        sE = aState[4];

        /* Rounds 0..15 take the block's words, 16..19 the first
         * scheduled ones. */
        STR_SHA1_FIVE_LOAD( 0 );
        STR_SHA1_FIVE_LOAD( 5 );
        STR_SHA1_FIVE_LOAD( 10 );
        // Round 15 still takes a word of the block itself, so it is written out apart from the
        // scheduled rounds 16..19. The roles start again at sA because 15 is a multiple of 5.
        STR_SHA1_ROUND( sA, sB, sC, sD, sE, STR_SHA1_CH, STR_SHA1_K0, sW[15] );
        STR_SHA1_ROUND( sE, sA, sB, sC, sD, STR_SHA1_CH, STR_SHA1_K0, STR_SHA1_W( 16 ) );
        STR_SHA1_ROUND( sD, sE, sA, sB, sC, STR_SHA1_CH, STR_SHA1_K0, STR_SHA1_W( 17 ) );
        STR_SHA1_ROUND( sC, sD, sE, sA, sB, STR_SHA1_CH, STR_SHA1_K0, STR_SHA1_W( 18 ) );
        STR_SHA1_ROUND( sB, sC, sD, sE, sA, STR_SHA1_CH, STR_SHA1_K0, STR_SHA1_W( 19 ) );

        STR_SHA1_FIVE( 20, STR_SHA1_PARITY, STR_SHA1_K1 );
        STR_SHA1_FIVE( 25, STR_SHA1_PARITY, STR_SHA1_K1 );
        STR_SHA1_FIVE( 30, STR_SHA1_PARITY, STR_SHA1_K1 );
        STR_SHA1_FIVE( 35, STR_SHA1_PARITY, STR_SHA1_K1 );

        STR_SHA1_FIVE( 40, STR_SHA1_MAJ, STR_SHA1_K2 );
        STR_SHA1_FIVE( 45, STR_SHA1_MAJ, STR_SHA1_K2 );
        STR_SHA1_FIVE( 50, STR_SHA1_MAJ, STR_SHA1_K2 );
        STR_SHA1_FIVE( 55, STR_SHA1_MAJ, STR_SHA1_K2 );

        STR_SHA1_FIVE( 60, STR_SHA1_PARITY, STR_SHA1_K3 );
        STR_SHA1_FIVE( 65, STR_SHA1_PARITY, STR_SHA1_K3 );
        STR_SHA1_FIVE( 70, STR_SHA1_PARITY, STR_SHA1_K3 );
        STR_SHA1_FIVE( 75, STR_SHA1_PARITY, STR_SHA1_K3 );

        // After 80 rounds, a multiple of five, each variable is back in its own role and can be
        // added to its own state word. This addition chains the blocks: the sums are the starting
        // values for the next one.
        aState[0] += sA;
        aState[1] += sB;
        aState[2] += sC;
        aState[3] += sD;
        aState[4] += sE;
    }
}

stlStatus strSha1Init( strSha1Context * aContext, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // These are the starting values of FIPS 180. mBuffer needs no clearing, because a zero count
    // means that none of its bytes are pending.
    aContext->mState[0] = 0x67452301U;
    aContext->mState[1] = 0xEFCDAB89U;
    aContext->mState[2] = 0x98BADCFEU;
    aContext->mState[3] = 0x10325476U;
    aContext->mState[4] = 0xC3D2E1F0U;
    aContext->mCountLow  = 0;
    aContext->mCountHigh = 0;

    return STL_SUCCESS;
}

// Input passes through three stages: top up a partly filled block, compress whole blocks directly
// from aData, and keep the rest in mBuffer. On return fewer than 64 bytes are pending, which
// strSha1Final relies on. With 60 bytes pending and 100 arriving, 4 complete the block, 64 are
// compressed in place and 32 are kept.
stlStatus strSha1Update( strSha1Context  * aContext,
                         const stlUInt8  * aData,
                         stlUInt64         aLength,
                         stlErrorStack   * aErrorStack )
{
    strSha32BlockFunc sBlocks;
    stlUInt32         sPending;
    stlUInt32         sOldLow;
    stlUInt64         sTake;

    (void)aErrorStack;

    // Leaving here means aData is not touched for an empty update, so it may be null when aLength
    // is 0.
    if( aLength == 0 )
    {
        return STL_SUCCESS;
    }

    // The fill level of mBuffer is not stored but derived from the bit count, so it must be read
    // before the count is advanced. A count of 480 bits gives 60 pending bytes.
    sPending = ( aContext->mCountLow >> 3 ) & ( STR_SHA1_BLOCK_SIZE - 1 );

    /* Bit count, with the carry into the high word. */
    sOldLow = aContext->mCountLow;
    // The byte length times 8 is split over two words: the low 32 bits go here and the bits above
    // them are aLength >> 29. For 0x20000000 bytes the low word gains 0 and the high word gains 1.
    aContext->mCountLow  += (stlUInt32)( aLength << 3 );
    aContext->mCountHigh += (stlUInt32)( aLength >> 29 );
    // Unsigned addition wraps, so a sum smaller than the old value means that a carry was lost and
    // has to go to the high word.
    if( aContext->mCountLow < sOldLow )
    {
        aContext->mCountHigh++;
    }

    sBlocks = strSha1BlockFunc();

    if( sPending > 0 )
    {
        sTake = STL_MIN( aLength, (stlUInt64)( STR_SHA1_BLOCK_SIZE - sPending ) );
        memcpy( aContext->mBuffer + sPending, aData, sTake );
        aData   += sTake;
        aLength -= sTake;
        // The block is still not full, so the bytes wait in mBuffer for the next update or for
        // strSha1Final.
        if( sPending + sTake < STR_SHA1_BLOCK_SIZE )
        {
            return STL_SUCCESS;
        }
        sBlocks( aContext->mState, aContext->mBuffer, 1 );
    }

    // Whole blocks go to the compressor in one call without passing through mBuffer. This requires
    // mBuffer to hold nothing pending, which the stage above has ensured.
    if( aLength >= STR_SHA1_BLOCK_SIZE )
    {
        sBlocks( aContext->mState, aData, aLength / STR_SHA1_BLOCK_SIZE );
        // Masking off the low six bits gives the length of the whole blocks just consumed. It must
        // be computed before aLength is cut down to the remainder.
        aData   += aLength & ~(stlUInt64)( STR_SHA1_BLOCK_SIZE - 1 );
        aLength &= STR_SHA1_BLOCK_SIZE - 1;
    }

    // Nothing is pending at this point, so the remaining 1..63 bytes start at offset 0, where the
    // next call will expect them.
    if( aLength > 0 )
    {
        memcpy( aContext->mBuffer, aData, aLength );
    }

    return STL_SUCCESS;
}

// Pads and compresses the last one or two blocks, then writes 20 bytes to aDigest. The count is
// not reset and the state now includes the padding, so the context needs strSha1Init before it
// takes another message.
stlStatus strSha1Final( strSha1Context * aContext,
                        stlUInt8       * aDigest,
                        stlErrorStack  * aErrorStack )
{
    strSha32BlockFunc sBlocks = strSha1BlockFunc();
    stlUInt32         sPending;
    stlInt32          i;

    (void)aErrorStack;

    sPending = ( aContext->mCountLow >> 3 ) & ( STR_SHA1_BLOCK_SIZE - 1 );

    /* 0x80, zeros up to 448 bits modulo 512, then the bit count. */
    aContext->mBuffer[sPending++] = 0x80;
    // The length field needs the last 8 bytes of a block. With 55 pending bytes the 0x80 makes 56
    // and the length still fits; with 56 it makes 57, so this block is zero-filled and compressed
    // and the length goes into a second one.
    if( sPending > STR_SHA1_BLOCK_SIZE - 8 )
    {
        memset( aContext->mBuffer + sPending, 0, STR_SHA1_BLOCK_SIZE - sPending );
        sBlocks( aContext->mState, aContext->mBuffer, 1 );
        sPending = 0;
    }
    memset( aContext->mBuffer + sPending, 0, STR_SHA1_BLOCK_SIZE - 8 - sPending );
    // High word first, so that the two words together form one big-endian 64-bit bit count.
    strStoreBe32( aContext->mBuffer + STR_SHA1_BLOCK_SIZE - 8, aContext->mCountHigh );
    strStoreBe32( aContext->mBuffer + STR_SHA1_BLOCK_SIZE - 4, aContext->mCountLow );
    sBlocks( aContext->mState, aContext->mBuffer, 1 );

    for( i = 0; i < 5; i++ )
    {
        strStoreBe32( aDigest + 4 * i, aContext->mState[i] );
    }

    return STL_SUCCESS;
}

/*
 * SHA-224 / SHA-256
 */

const stlUInt32 gStrSha256K[64] =
{
    0x428A2F98U, 0x71374491U, 0xB5C0FBCFU, 0xE9B5DBA5U, 0x3956C25BU, 0x59F111F1U, 0x923F82A4U, 0xAB1C5ED5U,
    0xD807AA98U, 0x12835B01U, 0x243185BEU, 0x550C7DC3U, 0x72BE5D74U, 0x80DEB1FEU, 0x9BDC06A7U, 0xC19BF174U,
    0xE49B69C1U, 0xEFBE4786U, 0x0FC19DC6U, 0x240CA1CCU, 0x2DE92C6FU, 0x4A7484AAU, 0x5CB0A9DCU, 0x76F988DAU,
    0x983E5152U, 0xA831C66DU, 0xB00327C8U, 0xBF597FC7U, 0xC6E00BF3U, 0xD5A79147U, 0x06CA6351U, 0x14292967U,
    0x27B70A85U, 0x2E1B2138U, 0x4D2C6DFCU, 0x53380D13U, 0x650A7354U, 0x766A0ABBU, 0x81C2C92EU, 0x92722C85U,
    0xA2BFE8A1U, 0xA81A664BU, 0xC24B8B70U, 0xC76C51A3U, 0xD192E819U, 0xD6990624U, 0xF40E3585U, 0x106AA070U,
    0x19A4C116U, 0x1E376C08U, 0x2748774CU, 0x34B0BCB5U, 0x391C0CB3U, 0x4ED8AA4AU, 0x5B9CCA4FU, 0x682E6FF3U,
    0x748F82EEU, 0x78A5636FU, 0x84C87814U, 0x8CC70208U, 0x90BEFFFAU, 0xA4506CEBU, 0xBEF9A3F7U, 0xC67178F2U
};

#define STR_SHA256_BSIG0( aX )  ( strRotr32( (aX), 2 ) ^ strRotr32( (aX), 13 ) ^ strRotr32( (aX), 22 ) )
#define STR_SHA256_BSIG1( aX )  ( strRotr32( (aX), 6 ) ^ strRotr32( (aX), 11 ) ^ strRotr32( (aX), 25 ) )
#define STR_SHA256_SSIG0( aX )  ( strRotr32( (aX), 7 ) ^ strRotr32( (aX), 18 ) ^ ( (aX) >> 3 ) )
#define STR_SHA256_SSIG1( aX )  ( strRotr32( (aX), 17 ) ^ strRotr32( (aX), 19 ) ^ ( (aX) >> 10 ) )
// Gives the same result as choosing aY where aX is 1 and aZ where it is 0: a 1 bit leaves aY ^ aZ
// ^ aZ, which is aY, and a 0 bit leaves aZ. The expression has no constants or widths in it, so
// the 32-bit and 64-bit rounds share it.
#define STR_SHA_CH( aX, aY, aZ )   ( ( (aX) & ( (aY) ^ (aZ) ) ) ^ (aZ) )
#define STR_SHA_MAJ( aX, aY, aZ )  ( ( (aX) & (aY) ) | ( (aZ) & ( (aX) | (aY) ) ) )

// Only two variables change: aD becomes the new E and aH the new A, and the next round passes the
// names shifted by one. sT1 must be formed before aH is overwritten. aIdx is expanded twice and so
// must have no side effects.
#define STR_SHA256_ROUND( aA, aB, aC, aD, aE, aF, aG, aH, aIdx )                   \
    do {                                                                           \
        stlUInt32 sT1 = (aH) + STR_SHA256_BSIG1( aE ) + STR_SHA_CH( (aE), (aF), (aG) ) \
            + gStrSha256K[aIdx] + sW[aIdx];                                        \
        (aD) += sT1;                                                               \
        (aH) = sT1 + STR_SHA256_BSIG0( aA ) + STR_SHA_MAJ( (aA), (aB), (aC) );     \
    } while( 0 )

// Works on whole blocks like the SHA-1 form, but over eight state words and with the full schedule
// of 64 words computed before the rounds begin.
void strSha256BlocksPortable( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount )
{
    stlUInt32 sW[64];
    stlUInt32 sA;
    stlUInt32 sB;
    stlUInt32 sC;
    stlUInt32 sD;
    stlUInt32 sE;
    stlUInt32 sF;
    stlUInt32 sG;
    stlUInt32 sH;
    stlInt32  i;

    for( ; aBlockCount > 0; aBlockCount--, aData += STR_SHA256_BLOCK_SIZE )
    {
        for( i = 0; i < 16; i++ )
        {
            sW[i] = strLoadBe32( aData + 4 * i );
        }
        for( i = 16; i < 64; i++ )
        {
            // Each word needs those 2, 7, 15 and 16 places back, so the loop must run upward from
            // 16. Word 16, for instance, is built from words 14, 9, 1 and 0.
            sW[i] = STR_SHA256_SSIG1( sW[i - 2] ) + sW[i - 7] + STR_SHA256_SSIG0( sW[i - 15] ) + sW[i - 16];
        }

        sA = aState[0];
        sB = aState[1];
        sC = aState[2];
        sD = aState[3];
        sE = aState[4];
        sF = aState[5];
        sG = aState[6];
        sH = aState[7];

        /* Eight rounds per pass with the variables rotated. */
        for( i = 0; i < 64; i += 8 )
        {
            STR_SHA256_ROUND( sA, sB, sC, sD, sE, sF, sG, sH, i + 0 );
            STR_SHA256_ROUND( sH, sA, sB, sC, sD, sE, sF, sG, i + 1 );
            STR_SHA256_ROUND( sG, sH, sA, sB, sC, sD, sE, sF, i + 2 );
            STR_SHA256_ROUND( sF, sG, sH, sA, sB, sC, sD, sE, i + 3 );
            STR_SHA256_ROUND( sE, sF, sG, sH, sA, sB, sC, sD, i + 4 );
            STR_SHA256_ROUND( sD, sE, sF, sG, sH, sA, sB, sC, i + 5 );
            STR_SHA256_ROUND( sC, sD, sE, sF, sG, sH, sA, sB, i + 6 );
            STR_SHA256_ROUND( sB, sC, sD, sE, sF, sG, sH, sA, i + 7 );
        }

        // Eight rounds restore the roles of the eight names and 64 is a multiple of eight, so each
        // variable matches its state word here. Without this addition the earlier blocks would not
        // be chained in the way the standard requires.
        aState[0] += sA;
        aState[1] += sB;
        aState[2] += sC;
        aState[3] += sD;
        aState[4] += sE;
        aState[5] += sF;
        aState[6] += sG;
        aState[7] += sH;
    }
}

// SHA-224 and SHA-256 differ only in the table passed as aInitial and in the number of words
// written at the end. aInitial must have eight entries, since the copy takes its size from mState.
// A null context is ignored.
static void strSha256InitState( strSha256Context * aContext, const stlUInt32 * aInitial )
{
    if( aContext == NULL )
    {
        return;
    }

    memcpy( aContext->mState, aInitial, sizeof( aContext->mState ) );
    aContext->mByteCount = 0;
}

// Same three stages as strSha1Update, with the length held as a single 64-bit byte count, so no
// carry handling is needed. Both SHA-224 and SHA-256 come through here.
static void strSha256UpdateState( strSha256Context * aContext, const stlUInt8 * aData, stlUInt64 aLength )
{
    strSha32BlockFunc sBlocks;
    stlUInt32         sPending;
    stlUInt64         sTake;

    if( aLength == 0 )
    {
        return;
    }

    // The low six bits of the byte count are the fill level of mBuffer. They must be taken before
    // the new length is added: a count of 130 means that 2 bytes are pending.
    sPending = (stlUInt32)( aContext->mByteCount & ( STR_SHA256_BLOCK_SIZE - 1 ) );
    aContext->mByteCount += aLength;
    sBlocks = strSha256BlockFunc();

    if( sPending > 0 )
    {
        sTake = STL_MIN( aLength, (stlUInt64)( STR_SHA256_BLOCK_SIZE - sPending ) );
        memcpy( aContext->mBuffer + sPending, aData, sTake );
        aData   += sTake;
        aLength -= sTake;
        if( sPending + sTake < STR_SHA256_BLOCK_SIZE )
        {
            return;
        }
        // mBuffer is now full and must be compressed before the blocks in aData, because the
        // digest depends on block order.
        sBlocks( aContext->mState, aContext->mBuffer, 1 );
    }

    if( aLength >= STR_SHA256_BLOCK_SIZE )
    {
        sBlocks( aContext->mState, aData, aLength / STR_SHA256_BLOCK_SIZE );
        aData   += aLength & ~(stlUInt64)( STR_SHA256_BLOCK_SIZE - 1 );
        aLength &= STR_SHA256_BLOCK_SIZE - 1;
    }

    if( aLength > 0 )
    {
        memcpy( aContext->mBuffer, aData, aLength );
    }
}

// aWords sets the digest length: 7 words give the 28 bytes of SHA-224 and 8 give the 32 bytes of
// SHA-256. aDigest must have room for 4 * aWords bytes.
static void strSha256FinalState( strSha256Context * aContext, stlUInt8 * aDigest, stlInt32 aWords )
{
    strSha32BlockFunc sBlocks = strSha256BlockFunc();
    stlUInt32         sPending;
    stlInt32          i;

    sPending = (stlUInt32)( aContext->mByteCount & ( STR_SHA256_BLOCK_SIZE - 1 ) );

    // There is room for this byte because an update leaves at most 63 bytes pending.
    aContext->mBuffer[sPending++] = 0x80;
    // More than 56 bytes used leaves no room for the 8-byte length, so the padding runs over into
    // one more block.
    if( sPending > STR_SHA256_BLOCK_SIZE - 8 )
    {
        memset( aContext->mBuffer + sPending, 0, STR_SHA256_BLOCK_SIZE - sPending );
        sBlocks( aContext->mState, aContext->mBuffer, 1 );
        sPending = 0;
    }
    memset( aContext->mBuffer + sPending, 0, STR_SHA256_BLOCK_SIZE - 8 - sPending );
    // The field holds bits, hence the shift by 3: a 3-byte message stores 24. The shift keeps the
    // full count for messages shorter than 2^61 bytes.
    strStoreBe64( aContext->mBuffer + STR_SHA256_BLOCK_SIZE - 8, aContext->mByteCount << 3 );
    sBlocks( aContext->mState, aContext->mBuffer, 1 );

    for( i = 0; i < aWords; i++ )
    {
        strStoreBe32( aDigest + 4 * i, aContext->mState[i] );
    }
}

// Separate starting values keep a SHA-224 digest from being simply the first 28 bytes of the
// SHA-256 digest of the same input.
static const stlUInt32 gStrSha224Initial[8] =
{
    0xC1059ED8U, 0x367CD507U, 0x3070DD17U, 0xF70E5939U,
    0xFFC00B31U, 0x68581511U, 0x64F98FA7U, 0xBEFA4FA4U
};

static const stlUInt32 gStrSha256Initial[8] =
{
    0x6A09E667U, 0xBB67AE85U, 0x3C6EF372U, 0xA54FF53AU,
    0x510E527FU, 0x9B05688CU, 0x1F83D9ABU, 0x5BE0CD19U
};

void strSha224Init( strSha256Context * aContext )
{
    strSha256InitState( aContext, gStrSha224Initial );
}

void strSha224Update( strSha256Context * aContext, const stlUInt8 * aData, stlUInt64 aLength )
{
    strSha256UpdateState( aContext, aData, aLength );
}

// The eighth state word takes part in every round but is left out of the output.
void strSha224Final( strSha256Context * aContext, stlUInt8 * aDigest )
{
    strSha256FinalState( aContext, aDigest, 7 );
}

void strSha256Init( strSha256Context * aContext )
{
    strSha256InitState( aContext, gStrSha256Initial );
}

void strSha256Update( strSha256Context * aContext, const stlUInt8 * aData, stlUInt64 aLength )
{
    strSha256UpdateState( aContext, aData, aLength );
}

void strSha256Final( strSha256Context * aContext, stlUInt8 * aDigest )
{
    strSha256FinalState( aContext, aDigest, 8 );
}

/*
 * SHA-384 / SHA-512
 */

static const stlUInt64 gStrSha512K[80] =
{
    0x428A2F98D728AE22ULL, 0x7137449123EF65CDULL, 0xB5C0FBCFEC4D3B2FULL, 0xE9B5DBA58189DBBCULL,
    0x3956C25BF348B538ULL, 0x59F111F1B605D019ULL, 0x923F82A4AF194F9BULL, 0xAB1C5ED5DA6D8118ULL,
    0xD807AA98A3030242ULL, 0x12835B0145706FBEULL, 0x243185BE4EE4B28CULL, 0x550C7DC3D5FFB4E2ULL,
    0x72BE5D74F27B896FULL, 0x80DEB1FE3B1696B1ULL, 0x9BDC06A725C71235ULL, 0xC19BF174CF692694ULL,
    0xE49B69C19EF14AD2ULL, 0xEFBE4786384F25E3ULL, 0x0FC19DC68B8CD5B5ULL, 0x240CA1CC77AC9C65ULL,
    0x2DE92C6F592B0275ULL, 0x4A7484AA6EA6E483ULL, 0x5CB0A9DCBD41FBD4ULL, 0x76F988DA831153B5ULL,
    0x983E5152EE66DFABULL, 0xA831C66D2DB43210ULL, 0xB00327C898FB213FULL, 0xBF597FC7BEEF0EE4ULL,
    0xC6E00BF33DA88FC2ULL, 0xD5A79147930AA725ULL, 0x06CA6351E003826FULL, 0x142929670A0E6E70ULL,
    0x27B70A8546D22FFCULL, 0x2E1B21385C26C926ULL, 0x4D2C6DFC5AC42AEDULL, 0x53380D139D95B3DFULL,
    0x650A73548BAF63DEULL, 0x766A0ABB3C77B2A8ULL, 0x81C2C92E47EDAEE6ULL, 0x92722C851482353BULL,
    0xA2BFE8A14CF10364ULL, 0xA81A664BBC423001ULL, 0xC24B8B70D0F89791ULL, 0xC76C51A30654BE30ULL,
    0xD192E819D6EF5218ULL, 0xD69906245565A910ULL, 0xF40E35855771202AULL, 0x106AA07032BBD1B8ULL,
    0x19A4C116B8D2D0C8ULL, 0x1E376C085141AB53ULL, 0x2748774CDF8EEB99ULL, 0x34B0BCB5E19B48A8ULL,
    0x391C0CB3C5C95A63ULL, 0x4ED8AA4AE3418ACBULL, 0x5B9CCA4F7763E373ULL, 0x682E6FF3D6B2B8A3ULL,
    0x748F82EE5DEFB2FCULL, 0x78A5636F43172F60ULL, 0x84C87814A1F0AB72ULL, 0x8CC702081A6439ECULL,
    0x90BEFFFA23631E28ULL, 0xA4506CEBDE82BDE9ULL, 0xBEF9A3F7B2C67915ULL, 0xC67178F2E372532BULL,
    0xCA273ECEEA26619CULL, 0xD186B8C721C0C207ULL, 0xEADA7DD6CDE0EB1EULL, 0xF57D4F7FEE6ED178ULL,
    0x06F067AA72176FBAULL, 0x0A637DC5A2C898A6ULL, 0x113F9804BEF90DAEULL, 0x1B710B35131C471BULL,
    0x28DB77F523047D84ULL, 0x32CAAB7B40C72493ULL, 0x3C9EBE0A15C9BEBCULL, 0x431D67C49C100D4CULL,
    0x4CC5D4BECB3E42B6ULL, 0x597F299CFC657E2AULL, 0x5FCB6FAB3AD6FAECULL, 0x6C44198C4A475817ULL
};

// These follow the pattern of the SHA-256 functions but with distances for 64-bit words, so the
// two sets cannot be interchanged.
#define STR_SHA512_BSIG0( aX )  ( strRotr64( (aX), 28 ) ^ strRotr64( (aX), 34 ) ^ strRotr64( (aX), 39 ) )
#define STR_SHA512_BSIG1( aX )  ( strRotr64( (aX), 14 ) ^ strRotr64( (aX), 18 ) ^ strRotr64( (aX), 41 ) )
#define STR_SHA512_SSIG0( aX )  ( strRotr64( (aX), 1 ) ^ strRotr64( (aX), 8 ) ^ ( (aX) >> 7 ) )
#define STR_SHA512_SSIG1( aX )  ( strRotr64( (aX), 19 ) ^ strRotr64( (aX), 61 ) ^ ( (aX) >> 6 ) )

#define STR_SHA512_ROUND( aA, aB, aC, aD, aE, aF, aG, aH, aIdx )                   \
    do {                                                                           \
        stlUInt64 sT1 = (aH) + STR_SHA512_BSIG1( aE ) + STR_SHA_CH( (aE), (aF), (aG) ) \
            + gStrSha512K[aIdx] + sW[aIdx];                                        \
        (aD) += sT1;                                                               \
        (aH) = sT1 + STR_SHA512_BSIG0( aA ) + STR_SHA_MAJ( (aA), (aB), (aC) );     \
    } while( 0 )

// SHA-384 and SHA-512 call this directly, with no processor check. It has the shape of the SHA-256
// form, with 64-bit words, 128-byte blocks and 80 rounds.
static void strSha512Blocks( stlUInt64 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount )
{
    stlUInt64 sW[80];
    stlUInt64 sA;
    stlUInt64 sB;
    stlUInt64 sC;
    stlUInt64 sD;
    stlUInt64 sE;
    stlUInt64 sF;
    stlUInt64 sG;
    stlUInt64 sH;
    stlInt32  i;

    for( ; aBlockCount > 0; aBlockCount--, aData += STR_SHA512_BLOCK_SIZE )
    {
        for( i = 0; i < 16; i++ )
        {
            sW[i] = strLoadBe64( aData + 8 * i );
        }
        for( i = 16; i < 80; i++ )
        {
            sW[i] = STR_SHA512_SSIG1( sW[i - 2] ) + sW[i - 7] + STR_SHA512_SSIG0( sW[i - 15] ) + sW[i - 16];
        }

        sA = aState[0];
        sB = aState[1];
        sC = aState[2];
        sD = aState[3];
        sE = aState[4];
        sF = aState[5];
        sG = aState[6];
        sH = aState[7];

        // Ten passes of eight rounds. Each round line shifts the names by one, and after the
        // eighth they are back in place for the next pass.
        for( i = 0; i < 80; i += 8 )
        {
            STR_SHA512_ROUND( sA, sB, sC, sD, sE, sF, sG, sH, i + 0 );
            STR_SHA512_ROUND( sH, sA, sB, sC, sD, sE, sF, sG, i + 1 );
            STR_SHA512_ROUND( sG, sH, sA, sB, sC, sD, sE, sF, i + 2 );
            STR_SHA512_ROUND( sF, sG, sH, sA, sB, sC, sD, sE, i + 3 );
            STR_SHA512_ROUND( sE, sF, sG, sH, sA, sB, sC, sD, i + 4 );
            STR_SHA512_ROUND( sD, sE, sF, sG, sH, sA, sB, sC, i + 5 );
            STR_SHA512_ROUND( sC, sD, sE, sF, sG, sH, sA, sB, i + 6 );
            STR_SHA512_ROUND( sB, sC, sD, sE, sF, sG, sH, sA, i + 7 );
        }

        aState[0] += sA;
        aState[1] += sB;
        aState[2] += sC;
        aState[3] += sD;
        aState[4] += sE;
        aState[5] += sF;
        aState[6] += sG;
        aState[7] += sH;
    }
}

// Shared by SHA-384 and SHA-512, which differ here only in aInitial. A zero byte count marks
// mBuffer as empty, so its old contents do not matter.
static void strSha512InitState( strSha512Context * aContext, const stlUInt64 * aInitial )
{
    if( aContext == NULL )
    {
        return;
    }

    memcpy( aContext->mState, aInitial, sizeof( aContext->mState ) );
    aContext->mByteCount = 0;
}

// Follows the same stages as strSha256UpdateState with 128-byte blocks. With 100 bytes pending and
// 300 arriving, 28 complete the block, 256 are compressed from aData as two blocks and 16 are
// kept.
static void strSha512UpdateState( strSha512Context * aContext, const stlUInt8 * aData, stlUInt64 aLength )
{
    stlUInt32 sPending;
    stlUInt64 sTake;

    if( aLength == 0 )
    {
        return;
    }

    // The mask is 127 here, so the fill level is the low seven bits of the count before this input
    // is added.
    sPending = (stlUInt32)( aContext->mByteCount & ( STR_SHA512_BLOCK_SIZE - 1 ) );
    aContext->mByteCount += aLength;

    if( sPending > 0 )
    {
        sTake = STL_MIN( aLength, (stlUInt64)( STR_SHA512_BLOCK_SIZE - sPending ) );
        memcpy( aContext->mBuffer + sPending, aData, sTake );
        aData   += sTake;
        aLength -= sTake;
        if( sPending + sTake < STR_SHA512_BLOCK_SIZE )
        {
            return;
        }
        strSha512Blocks( aContext->mState, aContext->mBuffer, 1 );
    }

    if( aLength >= STR_SHA512_BLOCK_SIZE )
    {
        strSha512Blocks( aContext->mState, aData, aLength / STR_SHA512_BLOCK_SIZE );
        aData   += aLength & ~(stlUInt64)( STR_SHA512_BLOCK_SIZE - 1 );
        aLength &= STR_SHA512_BLOCK_SIZE - 1;
    }

    if( aLength > 0 )
    {
        memcpy( aContext->mBuffer, aData, aLength );
    }
}

// Pads the last block or two and writes the first aWords state words, 8 bytes each. As with the
// other final functions, the context must be initialised again before it is reused.
static void strSha512FinalState( strSha512Context * aContext, stlUInt8 * aDigest, stlInt32 aWords )
{
    stlUInt32 sPending;
    stlInt32  i;

    sPending = (stlUInt32)( aContext->mByteCount & ( STR_SHA512_BLOCK_SIZE - 1 ) );

    /* 0x80, zeros up to 896 bits modulo 1024, then the 128-bit bit count. */
    aContext->mBuffer[sPending++] = 0x80;
    // The length field takes 16 bytes, which moves the limit to 112. With 111 pending bytes the
    // 0x80 still leaves room for it; with 112 a second block is needed.
    if( sPending > STR_SHA512_BLOCK_SIZE - 16 )
    {
        memset( aContext->mBuffer + sPending, 0, STR_SHA512_BLOCK_SIZE - sPending );
        strSha512Blocks( aContext->mState, aContext->mBuffer, 1 );
        sPending = 0;
    }
    memset( aContext->mBuffer + sPending, 0, STR_SHA512_BLOCK_SIZE - 16 - sPending );
    // Multiplying the byte count by 8 can overflow 64 bits by three bits. Those top three bits go
    // into the high half of the 128-bit field and the rest into the low half below.
    strStoreBe64( aContext->mBuffer + STR_SHA512_BLOCK_SIZE - 16, aContext->mByteCount >> 61 );
    strStoreBe64( aContext->mBuffer + STR_SHA512_BLOCK_SIZE - 8, aContext->mByteCount << 3 );
    strSha512Blocks( aContext->mState, aContext->mBuffer, 1 );

    for( i = 0; i < aWords; i++ )
    {
        strStoreBe64( aDigest + 8 * i, aContext->mState[i] );
    }
}

static const stlUInt64 gStrSha384Initial[8] =
{
    0xCBBB9D5DC1059ED8ULL, 0x629A292A367CD507ULL, 0x9159015A3070DD17ULL, 0x152FECD8F70E5939ULL,
    0x67332667FFC00B31ULL, 0x8EB44A8768581511ULL, 0xDB0C2E0D64F98FA7ULL, 0x47B5481DBEFA4FA4ULL
};

static const stlUInt64 gStrSha512Initial[8] =
{
    0x6A09E667F3BCC908ULL, 0xBB67AE8584CAA73BULL, 0x3C6EF372FE94F82BULL, 0xA54FF53A5F1D36F1ULL,
    0x510E527FADE682D1ULL, 0x9B05688C2B3E6C1FULL, 0x1F83D9ABFB41BD6BULL, 0x5BE0CD19137E2179ULL
};

void strSha384Init( strSha512Context * aContext )
{
    strSha512InitState( aContext, gStrSha384Initial );
}

void strSha384Update( strSha512Context * aContext, const stlUInt8 * aData, stlUInt64 aLength )
{
    strSha512UpdateState( aContext, aData, aLength );
}

// Writes six of the eight state words, so aDigest needs 48 bytes.
void strSha384Final( strSha512Context * aContext, stlUInt8 * aDigest )
{
    strSha512FinalState( aContext, aDigest, 6 );
}

void strSha512Init( strSha512Context * aContext )
{
    strSha512InitState( aContext, gStrSha512Initial );
}

void strSha512Update( strSha512Context * aContext, const stlUInt8 * aData, stlUInt64 aLength )
{
    strSha512UpdateState( aContext, aData, aLength );
}

// Writes all eight state words, so aDigest needs 64 bytes.
void strSha512Final( strSha512Context * aContext, stlUInt8 * aDigest )
{
    strSha512FinalState( aContext, aDigest, 8 );
}
