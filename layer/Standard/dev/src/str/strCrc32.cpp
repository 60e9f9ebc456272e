/*
 * strCrc32.cpp: CRC-32 (reflected polynomial 0xEDB88320) without initial or
 * final inversion.
 *
 * Three forms give the same value:
 *  - bytewise: one table lookup per byte (the reference);
 *  - portable: sixteen bytes per step through sixteen derived tables;
 *  - carry-less multiply: four 16-byte lanes folded forward 64 bytes at a
 *    time, then folded into one lane whose bytes, taken as message bytes,
 *    have the same remainder as everything before them.
 */
#include <cstring>
#include <immintrin.h>
#include <strDigest.h>

#define STR_CRC32_POLY_REFLECTED  0xEDB88320U
#define STR_CRC32_POLY_NORMAL     STL_UINT64_C( 0x104C11DB7 )

/* The folding form starts from one whole 64-byte stripe. */
#define STR_CRC32_FOLD_MIN_LENGTH 64

static constexpr strCrc32Tables strMakeCrc32Tables()
{
    strCrc32Tables sTables{};
    stlUInt32      sCrc;
    stlInt32       i;
    stlInt32       j;

    for( i = 0; i < 256; i++ )
    {
        sCrc = (stlUInt32)i;
        for( j = 0; j < 8; j++ )
        {
            sCrc = ( sCrc & 1 ) ? ( ( sCrc >> 1 ) ^ STR_CRC32_POLY_REFLECTED ) : ( sCrc >> 1 );
        }
        sTables.mTable[0][i] = sCrc;
    }

    /* Table k carries a byte through k further zero bytes. */
    for( j = 1; j < STR_CRC32_SLICES; j++ )
    {
        for( i = 0; i < 256; i++ )
        {
            sCrc = sTables.mTable[j - 1][i];
            sTables.mTable[j][i] = ( sCrc >> 8 ) ^ sTables.mTable[0][sCrc & 0xFF];
        }
    }

    return sTables;
}

/* Computed by the compiler: constant data. */
alignas( 64 ) constexpr strCrc32Tables gStrCrc32Tables = strMakeCrc32Tables();

static inline stlUInt32 strLoadLe32( const stlUInt8 * aBytes )
{
    stlUInt32 sValue;

    memcpy( &sValue, aBytes, sizeof( sValue ) );
    return sValue;
}

stlUInt32 strCrc32UpdateBytewise( stlUInt32 aCrc, const stlUInt8 * aData, stlUInt64 aLength )
{
    for( ; aLength > 0; aLength--, aData++ )
    {
        aCrc = ( aCrc >> 8 ) ^ gStrCrc32Tables.mTable[0][( aCrc ^ *aData ) & 0xFF];
    }

    return aCrc;
}

stlUInt32 strCrc32UpdatePortable( stlUInt32 aCrc, const stlUInt8 * aData, stlUInt64 aLength )
{
    const stlUInt32 ( * sT )[256] = gStrCrc32Tables.mTable;
    stlUInt32              sWord0;
    stlUInt32              sWord1;
    stlUInt32              sWord2;
    stlUInt32              sWord3;

    for( ; aLength >= STR_CRC32_SLICES; aLength -= STR_CRC32_SLICES, aData += STR_CRC32_SLICES )
    {
        sWord0 = strLoadLe32( aData ) ^ aCrc;
        sWord1 = strLoadLe32( aData + 4 );
        sWord2 = strLoadLe32( aData + 8 );
        sWord3 = strLoadLe32( aData + 12 );

        aCrc = sT[15][sWord0 & 0xFF] ^ sT[14][( sWord0 >> 8 ) & 0xFF]
            ^ sT[13][( sWord0 >> 16 ) & 0xFF] ^ sT[12][sWord0 >> 24]
            ^ sT[11][sWord1 & 0xFF] ^ sT[10][( sWord1 >> 8 ) & 0xFF]
            ^ sT[9][( sWord1 >> 16 ) & 0xFF] ^ sT[8][sWord1 >> 24]
            ^ sT[7][sWord2 & 0xFF] ^ sT[6][( sWord2 >> 8 ) & 0xFF]
            ^ sT[5][( sWord2 >> 16 ) & 0xFF] ^ sT[4][sWord2 >> 24]
            ^ sT[3][sWord3 & 0xFF] ^ sT[2][( sWord3 >> 8 ) & 0xFF]
            ^ sT[1][( sWord3 >> 16 ) & 0xFF] ^ sT[0][sWord3 >> 24];
    }

    return strCrc32UpdateBytewise( aCrc, aData, aLength );
}

/*
 * Folding constants.  A 16-byte lane A, first byte holding the highest
 * powers, is A_lo(x) x^64 + A_hi(x).  Moving it T bits forward (modulo the
 * polynomial) is A_lo K_lo + A_hi K_hi with K_lo = x^(T+32) mod P and
 * K_hi = x^(T-32) mod P, the 32 being the offset of a reflected 64 x 33 bit
 * carry-less product within the lane.  Each constant is stored reflected
 * and shifted left by one.
 */
static constexpr stlUInt64 strCrc32FoldConstant( stlInt32 aPower )
{
    stlUInt64 sRemainder = 1;
    stlUInt64 sReflected = 0;
    stlInt32  i;

    for( i = 0; i < aPower; i++ )
    {
        sRemainder <<= 1;
        if( sRemainder & STL_UINT64_C( 0x100000000 ) )
        {
            sRemainder ^= STR_CRC32_POLY_NORMAL;
        }
    }

    for( i = 0; i < 32; i++ )
    {
        if( sRemainder & ( STL_UINT64_C( 1 ) << i ) )
        {
            sReflected |= STL_UINT64_C( 1 ) << ( 31 - i );
        }
    }

    return sReflected << 1;
}

static constexpr stlUInt64 STR_CRC32_K_FOLD4_LO = strCrc32FoldConstant( 512 + 32 );
static constexpr stlUInt64 STR_CRC32_K_FOLD4_HI = strCrc32FoldConstant( 512 - 32 );
static constexpr stlUInt64 STR_CRC32_K_FOLD1_LO = strCrc32FoldConstant( 128 + 32 );
static constexpr stlUInt64 STR_CRC32_K_FOLD1_HI = strCrc32FoldConstant( 128 - 32 );

#define STR_CRC32_CLMUL_TARGET  __attribute__(( target( "pclmul,sse4.1" ) ))

STR_CRC32_CLMUL_TARGET
static inline __m128i strCrc32Fold( __m128i aLane, __m128i aConstants, __m128i aInto )
{
    __m128i sLow  = _mm_clmulepi64_si128( aLane, aConstants, 0x00 );
    __m128i sHigh = _mm_clmulepi64_si128( aLane, aConstants, 0x11 );

    return _mm_xor_si128( _mm_xor_si128( sLow, sHigh ), aInto );
}

/* aLength >= STR_CRC32_FOLD_MIN_LENGTH */
STR_CRC32_CLMUL_TARGET
static stlUInt32 strCrc32UpdateClmul( stlUInt32 aCrc, const stlUInt8 * aData, stlUInt64 aLength )
{
    const __m128i sFold4 = _mm_set_epi64x( (stlInt64)STR_CRC32_K_FOLD4_HI, (stlInt64)STR_CRC32_K_FOLD4_LO );
    const __m128i sFold1 = _mm_set_epi64x( (stlInt64)STR_CRC32_K_FOLD1_HI, (stlInt64)STR_CRC32_K_FOLD1_LO );
    __m128i       sLane0;
    __m128i       sLane1;
    __m128i       sLane2;
    __m128i       sLane3;
    stlUInt8      sFolded[16];

    /* The running value enters as if xored into the first four bytes. */
    sLane0 = _mm_xor_si128( _mm_loadu_si128( (const __m128i *)( aData + 0 ) ),
                            _mm_cvtsi32_si128( (stlInt32)aCrc ) );
    sLane1 = _mm_loadu_si128( (const __m128i *)( aData + 16 ) );
    sLane2 = _mm_loadu_si128( (const __m128i *)( aData + 32 ) );
    sLane3 = _mm_loadu_si128( (const __m128i *)( aData + 48 ) );
    aData   += 64;
    aLength -= 64;

    for( ; aLength >= 64; aLength -= 64, aData += 64 )
    {
        sLane0 = strCrc32Fold( sLane0, sFold4, _mm_loadu_si128( (const __m128i *)( aData + 0 ) ) );
        sLane1 = strCrc32Fold( sLane1, sFold4, _mm_loadu_si128( (const __m128i *)( aData + 16 ) ) );
        sLane2 = strCrc32Fold( sLane2, sFold4, _mm_loadu_si128( (const __m128i *)( aData + 32 ) ) );
        sLane3 = strCrc32Fold( sLane3, sFold4, _mm_loadu_si128( (const __m128i *)( aData + 48 ) ) );
    }

    sLane1 = strCrc32Fold( sLane0, sFold1, sLane1 );
    sLane2 = strCrc32Fold( sLane1, sFold1, sLane2 );
    sLane3 = strCrc32Fold( sLane2, sFold1, sLane3 );

    for( ; aLength >= 16; aLength -= 16, aData += 16 )
    {
        sLane3 = strCrc32Fold( sLane3, sFold1, _mm_loadu_si128( (const __m128i *)aData ) );
    }

    _mm_storeu_si128( (__m128i *)sFolded, sLane3 );

    aCrc = strCrc32UpdatePortable( 0, sFolded, sizeof( sFolded ) );

    return strCrc32UpdateBytewise( aCrc, aData, aLength );
}

static stlBool strHasCarrylessMultiply( void )
{
    static const stlBool sHasClmul = []() -> stlBool
    {
        __builtin_cpu_init();
        return ( __builtin_cpu_supports( "pclmul" ) &&
                 __builtin_cpu_supports( "sse4.1" ) ) ? STL_TRUE : STL_FALSE;
    }();

    return sHasClmul;
}

stlUInt32 strCrc32Update( stlUInt32 aCrc, const stlUInt8 * aData, stlUInt64 aLength )
{
    if( ( aLength >= STR_CRC32_FOLD_MIN_LENGTH ) && ( strHasCarrylessMultiply() == STL_TRUE ) )
    {
        return strCrc32UpdateClmul( aCrc, aData, aLength );
    }

    return strCrc32UpdatePortable( aCrc, aData, aLength );
}
