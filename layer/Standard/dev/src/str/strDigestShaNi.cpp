/*
 * strDigestShaNi.cpp: SHA-1 and SHA-256 block compression on the x86 SHA
 * extensions.  Compiled for those instructions function by function, and
 * called only after strHasShaExtensions() said yes.
 */
#include <immintrin.h>
#include <strDigest.h>

#define STR_SHA_NI_TARGET  __attribute__(( target( "sha,sse4.1,ssse3" ) ))

/*
 * SHA-1.  The state sits as ABCD (A in the top lane) and E (top lane of
 * its own register); message words are kept with the first word in the top
 * lane.  Group i does rounds 4i..4i+3 with the words of MSG[i % 4]; the
 * schedule for later groups is prepared alongside (msg1 three groups
 * ahead, xor two ahead, msg2 one ahead).
 */

#define STR_SHA1_NI_GROUP( aI, aEIn, aEOut, aWord, aNext, aPrev1, aPrev2 )        \
    do {                                                                         \
        aEIn  = _mm_sha1nexte_epu32( aEIn, aWord );                              \
        aEOut = sABCD;                                                           \
        if( ( (aI) >= 3 ) && ( (aI) <= 18 ) )                                    \
        {                                                                        \
            aNext = _mm_sha1msg2_epu32( aNext, aWord );                          \
        }                                                                        \
        sABCD = _mm_sha1rnds4_epu32( sABCD, aEIn, (aI) / 5 );                    \
        if( (aI) <= 16 )                                                         \
        {                                                                        \
            aPrev1 = _mm_sha1msg1_epu32( aPrev1, aWord );                        \
        }                                                                        \
        if( ( (aI) >= 2 ) && ( (aI) <= 17 ) )                                    \
        {                                                                        \
            aPrev2 = _mm_xor_si128( aPrev2, aWord );                             \
        }                                                                        \
    } while( 0 )

/* Odd groups take the E value from sE1, even ones from sE0. */
#define STR_SHA1_NI_ODD( aI, aW, aN, aP1, aP2 )   STR_SHA1_NI_GROUP( aI, sE1, sE0, aW, aN, aP1, aP2 )
#define STR_SHA1_NI_EVEN( aI, aW, aN, aP1, aP2 )  STR_SHA1_NI_GROUP( aI, sE0, sE1, aW, aN, aP1, aP2 )

STR_SHA_NI_TARGET
void strSha1BlocksShaNi( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount )
{
    const __m128i sMask = _mm_set_epi64x( 0x0001020304050607LL, 0x08090A0B0C0D0E0FLL );
    __m128i sABCD;
    __m128i sABCDSave;
    __m128i sE0;
    __m128i sE0Save;
    __m128i sE1;
    __m128i sMsg0;
    __m128i sMsg1;
    __m128i sMsg2;
    __m128i sMsg3;

    sABCD = _mm_loadu_si128( (const __m128i *)aState );
    sABCD = _mm_shuffle_epi32( sABCD, 0x1B );
    sE0   = _mm_set_epi32( (stlInt32)aState[4], 0, 0, 0 );

    for( ; aBlockCount > 0; aBlockCount--, aData += STR_SHA1_BLOCK_SIZE )
    {
        sABCDSave = sABCD;
        sE0Save   = sE0;

        sMsg0 = _mm_shuffle_epi8( _mm_loadu_si128( (const __m128i *)( aData + 0 ) ), sMask );
        sMsg1 = _mm_shuffle_epi8( _mm_loadu_si128( (const __m128i *)( aData + 16 ) ), sMask );
        sMsg2 = _mm_shuffle_epi8( _mm_loadu_si128( (const __m128i *)( aData + 32 ) ), sMask );
        sMsg3 = _mm_shuffle_epi8( _mm_loadu_si128( (const __m128i *)( aData + 48 ) ), sMask );

        /* Group 0: E enters by a plain add. */
        sE0   = _mm_add_epi32( sE0, sMsg0 );
        sE1   = sABCD;
        sABCD = _mm_sha1rnds4_epu32( sABCD, sE0, 0 );

        STR_SHA1_NI_ODD(   1, sMsg1, sMsg2, sMsg0, sMsg3 );
        STR_SHA1_NI_EVEN(  2, sMsg2, sMsg3, sMsg1, sMsg0 );
        STR_SHA1_NI_ODD(   3, sMsg3, sMsg0, sMsg2, sMsg1 );
        STR_SHA1_NI_EVEN(  4, sMsg0, sMsg1, sMsg3, sMsg2 );
        STR_SHA1_NI_ODD(   5, sMsg1, sMsg2, sMsg0, sMsg3 );
        STR_SHA1_NI_EVEN(  6, sMsg2, sMsg3, sMsg1, sMsg0 );
        STR_SHA1_NI_ODD(   7, sMsg3, sMsg0, sMsg2, sMsg1 );
        STR_SHA1_NI_EVEN(  8, sMsg0, sMsg1, sMsg3, sMsg2 );
        STR_SHA1_NI_ODD(   9, sMsg1, sMsg2, sMsg0, sMsg3 );
        STR_SHA1_NI_EVEN( 10, sMsg2, sMsg3, sMsg1, sMsg0 );
        STR_SHA1_NI_ODD(  11, sMsg3, sMsg0, sMsg2, sMsg1 );
        STR_SHA1_NI_EVEN( 12, sMsg0, sMsg1, sMsg3, sMsg2 );
        STR_SHA1_NI_ODD(  13, sMsg1, sMsg2, sMsg0, sMsg3 );
        STR_SHA1_NI_EVEN( 14, sMsg2, sMsg3, sMsg1, sMsg0 );
        STR_SHA1_NI_ODD(  15, sMsg3, sMsg0, sMsg2, sMsg1 );
        STR_SHA1_NI_EVEN( 16, sMsg0, sMsg1, sMsg3, sMsg2 );
        STR_SHA1_NI_ODD(  17, sMsg1, sMsg2, sMsg0, sMsg3 );
        STR_SHA1_NI_EVEN( 18, sMsg2, sMsg3, sMsg1, sMsg0 );
        STR_SHA1_NI_ODD(  19, sMsg3, sMsg0, sMsg2, sMsg1 );

        /* After group 19 sE0 holds the A of round 75: E of round 80. */
        sE0   = _mm_sha1nexte_epu32( sE0, sE0Save );
        sABCD = _mm_add_epi32( sABCD, sABCDSave );
    }

    sABCD = _mm_shuffle_epi32( sABCD, 0x1B );
    _mm_storeu_si128( (__m128i *)aState, sABCD );
    aState[4] = (stlUInt32)_mm_extract_epi32( sE0, 3 );
}

/*
 * SHA-256.  The state sits as ABEF and CDGH; each rnds2 does two rounds.
 * Group i does rounds 4i..4i+3 with W[4i..4i+3] in MSG[i % 4] and prepares
 * the words of group i + 1 (msg2) and of group i + 3 (msg1).
 */

#define STR_SHA256_NI_GROUP( aI, aWord, aNext, aPrev )                            \
    do {                                                                         \
        sMsg   = _mm_add_epi32( aWord,                                           \
                                _mm_loadu_si128( (const __m128i *)&gStrSha256K[4 * (aI)] ) ); \
        sState1 = _mm_sha256rnds2_epu32( sState1, sState0, sMsg );               \
        if( ( (aI) >= 3 ) && ( (aI) <= 14 ) )                                    \
        {                                                                        \
            sTmp  = _mm_alignr_epi8( aWord, aPrev, 4 );                          \
            aNext = _mm_add_epi32( aNext, sTmp );                                \
            aNext = _mm_sha256msg2_epu32( aNext, aWord );                        \
        }                                                                        \
        sMsg    = _mm_shuffle_epi32( sMsg, 0x0E );                               \
        sState0 = _mm_sha256rnds2_epu32( sState0, sState1, sMsg );               \
        if( ( (aI) >= 1 ) && ( (aI) <= 12 ) )                                    \
        {                                                                        \
            aPrev = _mm_sha256msg1_epu32( aPrev, aWord );                        \
        }                                                                        \
    } while( 0 )

STR_SHA_NI_TARGET
void strSha256BlocksShaNi( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount )
{
    const __m128i sMask = _mm_set_epi64x( 0x0C0D0E0F08090A0BLL, 0x0405060700010203LL );
    __m128i sState0;
    __m128i sState1;
    __m128i sSave0;
    __m128i sSave1;
    __m128i sMsg;
    __m128i sTmp;
    __m128i sMsg0;
    __m128i sMsg1;
    __m128i sMsg2;
    __m128i sMsg3;

    /* {A,B,C,D} {E,F,G,H} to {A,B,E,F} {C,D,G,H}. */
    sTmp    = _mm_loadu_si128( (const __m128i *)&aState[0] );
    sState1 = _mm_loadu_si128( (const __m128i *)&aState[4] );
    sTmp    = _mm_shuffle_epi32( sTmp, 0xB1 );
    sState1 = _mm_shuffle_epi32( sState1, 0x1B );
    sState0 = _mm_alignr_epi8( sTmp, sState1, 8 );
    sState1 = _mm_blend_epi16( sState1, sTmp, 0xF0 );

    for( ; aBlockCount > 0; aBlockCount--, aData += STR_SHA256_BLOCK_SIZE )
    {
        sSave0 = sState0;
        sSave1 = sState1;

        sMsg0 = _mm_shuffle_epi8( _mm_loadu_si128( (const __m128i *)( aData + 0 ) ), sMask );
        sMsg1 = _mm_shuffle_epi8( _mm_loadu_si128( (const __m128i *)( aData + 16 ) ), sMask );
        sMsg2 = _mm_shuffle_epi8( _mm_loadu_si128( (const __m128i *)( aData + 32 ) ), sMask );
        sMsg3 = _mm_shuffle_epi8( _mm_loadu_si128( (const __m128i *)( aData + 48 ) ), sMask );

        /* Arguments: group, its words, the next group's, the previous
         * group's (which msg1 turns toward group + 3). */
        STR_SHA256_NI_GROUP(  0, sMsg0, sMsg1, sMsg3 );
        STR_SHA256_NI_GROUP(  1, sMsg1, sMsg2, sMsg0 );
        STR_SHA256_NI_GROUP(  2, sMsg2, sMsg3, sMsg1 );
        STR_SHA256_NI_GROUP(  3, sMsg3, sMsg0, sMsg2 );
        STR_SHA256_NI_GROUP(  4, sMsg0, sMsg1, sMsg3 );
        STR_SHA256_NI_GROUP(  5, sMsg1, sMsg2, sMsg0 );
        STR_SHA256_NI_GROUP(  6, sMsg2, sMsg3, sMsg1 );
        STR_SHA256_NI_GROUP(  7, sMsg3, sMsg0, sMsg2 );
        STR_SHA256_NI_GROUP(  8, sMsg0, sMsg1, sMsg3 );
        STR_SHA256_NI_GROUP(  9, sMsg1, sMsg2, sMsg0 );
        STR_SHA256_NI_GROUP( 10, sMsg2, sMsg3, sMsg1 );
        STR_SHA256_NI_GROUP( 11, sMsg3, sMsg0, sMsg2 );
        STR_SHA256_NI_GROUP( 12, sMsg0, sMsg1, sMsg3 );
        STR_SHA256_NI_GROUP( 13, sMsg1, sMsg2, sMsg0 );
        STR_SHA256_NI_GROUP( 14, sMsg2, sMsg3, sMsg1 );
        STR_SHA256_NI_GROUP( 15, sMsg3, sMsg0, sMsg2 );

        sState0 = _mm_add_epi32( sState0, sSave0 );
        sState1 = _mm_add_epi32( sState1, sSave1 );
    }

    /* Back to {A,B,C,D} {E,F,G,H}. */
    sTmp    = _mm_shuffle_epi32( sState0, 0x1B );
    sState1 = _mm_shuffle_epi32( sState1, 0xB1 );
    sState0 = _mm_blend_epi16( sTmp, sState1, 0xF0 );
    sState1 = _mm_alignr_epi8( sState1, sTmp, 8 );

    _mm_storeu_si128( (__m128i *)&aState[0], sState0 );
    _mm_storeu_si128( (__m128i *)&aState[4], sState1 );
}
