/*
 * stlUInt128.cpp: unsigned 128-bit integers.
 *
 * The arithmetic runs on the compiler's unsigned __int128; the public type
 * stays a plain {high, low} record so that it can travel in value images.
 */
#include <cmath>
#include <stl.h>

typedef unsigned __int128 stlNativeUInt128;

#define STL_UINT64_BITS    64
#define STL_UINT32_MASK    STL_UINT64_C( 0xFFFFFFFF )

const stlUInt64 gPreDefinedPow[STL_PRE_DEFINED_POW_COUNT] =
{
    STL_UINT64_C( 1 ),
    STL_UINT64_C( 10 ),
    STL_UINT64_C( 100 ),
    STL_UINT64_C( 1000 ),
    STL_UINT64_C( 10000 ),
    STL_UINT64_C( 100000 ),
    STL_UINT64_C( 1000000 ),
    STL_UINT64_C( 10000000 ),
    STL_UINT64_C( 100000000 ),
    STL_UINT64_C( 1000000000 ),
    STL_UINT64_C( 10000000000 ),
    STL_UINT64_C( 100000000000 ),
    STL_UINT64_C( 1000000000000 ),
    STL_UINT64_C( 10000000000000 ),
    STL_UINT64_C( 100000000000000 ),
    STL_UINT64_C( 1000000000000000 ),
    STL_UINT64_C( 10000000000000000 ),
    STL_UINT64_C( 100000000000000000 ),
    STL_UINT64_C( 1000000000000000000 ),
    STL_UINT64_C( 10000000000000000000 )
};

const stlUInt128 gPreDefinedPowUInt128[STL_PRE_DEFINED_POW_UINT128_COUNT] =
{
    { STL_UINT64_C( 0 ), STL_UINT64_C( 1 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 10 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 100 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 1000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 10000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 100000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 1000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 10000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 100000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 1000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 10000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 100000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 1000000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 10000000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 100000000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 1000000000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 10000000000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 100000000000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 1000000000000000000 ) },
    { STL_UINT64_C( 0 ), STL_UINT64_C( 10000000000000000000 ) },
    { STL_UINT64_C( 0x5 ), STL_UINT64_C( 0x6BC75E2D63100000 ) },
    { STL_UINT64_C( 0x36 ), STL_UINT64_C( 0x35C9ADC5DEA00000 ) },
    { STL_UINT64_C( 0x21E ), STL_UINT64_C( 0x19E0C9BAB2400000 ) },
    { STL_UINT64_C( 0x152D ), STL_UINT64_C( 0x02C7E14AF6800000 ) },
    { STL_UINT64_C( 0xD3C2 ), STL_UINT64_C( 0x1BCECCEDA1000000 ) },
    { STL_UINT64_C( 0x84595 ), STL_UINT64_C( 0x161401484A000000 ) },
    { STL_UINT64_C( 0x52B7D2 ), STL_UINT64_C( 0xDCC80CD2E4000000 ) },
    { STL_UINT64_C( 0x33B2E3C ), STL_UINT64_C( 0x9FD0803CE8000000 ) },
    { STL_UINT64_C( 0x204FCE5E ), STL_UINT64_C( 0x3E25026110000000 ) },
    { STL_UINT64_C( 0x1431E0FAE ), STL_UINT64_C( 0x6D7217CAA0000000 ) },
    { STL_UINT64_C( 0xC9F2C9CD0 ), STL_UINT64_C( 0x4674EDEA40000000 ) },
    { STL_UINT64_C( 0x7E37BE2022 ), STL_UINT64_C( 0xC0914B2680000000 ) },
    { STL_UINT64_C( 0x4EE2D6D415B ), STL_UINT64_C( 0x85ACEF8100000000 ) },
    { STL_UINT64_C( 0x314DC6448D93 ), STL_UINT64_C( 0x38C15B0A00000000 ) },
    { STL_UINT64_C( 0x1ED09BEAD87C0 ), STL_UINT64_C( 0x378D8E6400000000 ) },
    { STL_UINT64_C( 0x13426172C74D82 ), STL_UINT64_C( 0x2B878FE800000000 ) },
    { STL_UINT64_C( 0xC097CE7BC90715 ), STL_UINT64_C( 0xB34B9F1000000000 ) },
    { STL_UINT64_C( 0x785EE10D5DA46D9 ), STL_UINT64_C( 0x00F436A000000000 ) },
    { STL_UINT64_C( 0x4B3B4CA85A86C47A ), STL_UINT64_C( 0x098A224000000000 ) }
};

const stlInt32 gPreDefinedPowMaxUInt128 = STL_PRE_DEFINED_POW_UINT128_COUNT - 1;

static inline stlNativeUInt128 stlToNative( stlUInt128 aValue )
{
    return ( (stlNativeUInt128)aValue.mHighDigit << STL_UINT64_BITS ) | aValue.mLowDigit;
}

static inline stlUInt128 stlFromNative( stlNativeUInt128 aValue )
{
    stlUInt128 sResult;

    sResult.mHighDigit = (stlUInt64)( aValue >> STL_UINT64_BITS );
    sResult.mLowDigit  = (stlUInt64)aValue;

    return sResult;
}

static inline stlInt32 stlCountLeadingZeros64( stlUInt64 aValue )
{
    return ( aValue == 0 ) ? STL_UINT64_BITS : __builtin_clzll( aValue );
}

/*
 * Conversions
 */

stlBool stlSetToUInt128FromInt64( stlInt64 aValue, stlUInt128 * aResult )
{
    if( aValue < 0 )
    {
        return STL_FALSE;
    }

    aResult->mHighDigit = 0;
    aResult->mLowDigit  = (stlUInt64)aValue;

    return STL_TRUE;
}

stlBool stlGetToInt64FromUInt128( stlUInt128 aValue, stlInt64 * aResult )
{
    if( ( aValue.mHighDigit != 0 ) || ( aValue.mLowDigit > (stlUInt64)STL_INT64_MAX ) )
    {
        return STL_FALSE;
    }

    *aResult = (stlInt64)aValue.mLowDigit;

    return STL_TRUE;
}

stlBool stlGetToUInt64FromUInt128( stlUInt128 aValue, stlUInt64 * aResult )
{
    if( aValue.mHighDigit != 0 )
    {
        return STL_FALSE;
    }

    *aResult = aValue.mLowDigit;

    return STL_TRUE;
}

#define STL_TWO_POW_64_DOUBLE  18446744073709551616.0

stlBool stlGetToDoubleFromUInt128( stlUInt128 aValue, stlFloat64 * aResult )
{
    *aResult = (stlFloat64)aValue.mHighDigit * STL_TWO_POW_64_DOUBLE
        + (stlFloat64)aValue.mLowDigit;

    return STL_TRUE;
}

stlBool stlGetToRealFromUInt128( stlUInt128 aValue, stlFloat32 * aResult )
{
    *aResult = (stlFloat32)aValue.mHighDigit * (stlFloat32)STL_TWO_POW_64_DOUBLE
        + (stlFloat32)aValue.mLowDigit;

    return STL_TRUE;
}

/*
 * The logarithm rounds up to the next integer just below a power of ten
 * (log10(999999999999999) gives 15.0), which would count one digit too
 * many and keep one significant digit too few.
 */
static stlInt32 stlCountIntegerDigits( stlFloat64 aValue, stlInt32 aLogDigits )
{
    if( ( aLogDigits > 1 ) && ( aValue < std::pow( 10.0, aLogDigits - 1 ) ) )
    {
        return aLogDigits - 1;
    }
    return aLogDigits;
}

/*
 * Rounds a non-negative binary floating-point value to aDigits significant
 * decimal digits and stores it as an integer (the fraction rounded half
 * up).  tFloat is the working precision (double or float).
 */
template <typename tFloat>
static stlBool stlSetToUInt128FromFloat( stlUInt128    * aResult,
                                         stlErrorStack * aErrorStack,
                                         tFloat          aValue,
                                         stlInt32        aDigits )
{
    const tFloat     sHalf   = (tFloat)0.5;
    stlFloat64       sPow    = 0.0;
    stlInt32         sIntDigits;
    tFloat           sScale;
    stlUInt64        sMantissa;
    stlNativeUInt128 sProduct;
    stlUInt128       sResult;

    /* NaN and infinities are no integers; an infinity would also make the
     * digit count below undefined. */
    if( std::isnan( aValue ) || std::isinf( aValue ) || ( aValue < 0 ) )
    {
        return STL_FALSE;
    }

    if( aValue == 0 )
    {
        aResult->mHighDigit = 0;
        aResult->mLowDigit  = 0;
        return STL_TRUE;
    }

    if( aValue > (tFloat)STL_TWO_POW_64_DOUBLE )
    {
        sIntDigits = stlCountIntegerDigits( aValue, (stlInt32)std::log10( aValue ) + 1 );
        if( sIntDigits > gPreDefinedPowMaxUInt128 )
        {
            return STL_FALSE;
        }

        if( stlGet10Pow( sIntDigits - aDigits, &sPow, aErrorStack ) == STL_FALSE )
        {
            return STL_FALSE;
        }

        sMantissa = (stlUInt64)( (tFloat)( aValue / (tFloat)sPow ) + sHalf );

        return stlMulUInt128( stlFromNative( sMantissa ),
                              gPreDefinedPowUInt128[sIntDigits - aDigits],
                              aResult );
    }

    if( aValue >= (tFloat)1 )
    {
        sIntDigits = stlCountIntegerDigits( aValue, (stlInt32)std::log10( aValue ) + 1 );
    }
    else
    {
        sIntDigits = (stlInt32)std::log10( aValue );
        if( aValue == (tFloat)std::pow( (tFloat)10, (tFloat)sIntDigits ) )
        {
            sIntDigits += 1;
        }
    }

    if( sIntDigits < 0 )
    {
        sResult.mHighDigit = 0;
        sResult.mLowDigit  = 0;
    }
    else if( sIntDigits > aDigits )
    {
        /* The rounded value may lie above 2^64 - 1 (2^64 itself has 20
         * digits and rounds up), so the product is taken in 128 bits. */
        sScale    = (tFloat)gPreDefinedPow[sIntDigits - aDigits];
        sMantissa = (stlUInt64)( (tFloat)( aValue / sScale ) + sHalf );
        sProduct  = (stlNativeUInt128)sMantissa * gPreDefinedPow[sIntDigits - aDigits];
        sResult   = stlFromNative( sProduct );
    }
    else if( sIntDigits == aDigits )
    {
        sResult.mHighDigit = 0;
        sResult.mLowDigit  = (stlUInt64)( aValue + sHalf );
    }
    else
    {
        /* Round to aDigits significant digits first, then to an integer. */
        sScale = (tFloat)gPreDefinedPow[aDigits - sIntDigits];
        sResult.mHighDigit = 0;
        sResult.mLowDigit  =
            (stlUInt64)( (tFloat)( (tFloat)( aValue * sScale + sHalf ) / sScale ) + sHalf );
    }

    *aResult = sResult;

    return STL_TRUE;
}

stlBool stlSetToUInt128FromDouble( stlUInt128    * aResult,
                                   stlErrorStack * aErrorStack,
                                   stlFloat64      aValue )
{
    return stlSetToUInt128FromFloat<stlFloat64>( aResult, aErrorStack, aValue, 15 );
}

stlBool stlSetToUInt128FromReal( stlUInt128    * aResult,
                                 stlErrorStack * aErrorStack,
                                 stlFloat32      aValue )
{
    return stlSetToUInt128FromFloat<stlFloat32>( aResult, aErrorStack, aValue, 6 );
}

/*
 * Arithmetic
 */

stlBool stlAddUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult )
{
    stlNativeUInt128 sSum;

    if( __builtin_add_overflow( stlToNative( aX ), stlToNative( aY ), &sSum ) )
    {
        return STL_FALSE;
    }

    *aResult = stlFromNative( sSum );

    return STL_TRUE;
}

stlBool stlSubUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult )
{
    stlNativeUInt128 sDiff;

    if( __builtin_sub_overflow( stlToNative( aX ), stlToNative( aY ), &sDiff ) )
    {
        return STL_FALSE;
    }

    *aResult = stlFromNative( sDiff );

    return STL_TRUE;
}

stlBool stlMulUInt64( stlUInt64 aX, stlUInt64 aY, stlUInt128 * aResult )
{
    *aResult = stlFromNative( (stlNativeUInt128)aX * aY );

    return STL_TRUE;
}

stlBool stlMulUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult )
{
    stlNativeUInt128 sProduct;

    if( ( aX.mHighDigit == 0 ) && ( aY.mHighDigit == 0 ) )
    {
        *aResult = stlFromNative( (stlNativeUInt128)aX.mLowDigit * aY.mLowDigit );
        return STL_TRUE;
    }

    if( ( aX.mHighDigit != 0 ) && ( aY.mHighDigit != 0 ) )
    {
        return STL_FALSE;
    }

    if( __builtin_mul_overflow( stlToNative( aX ), stlToNative( aY ), &sProduct ) )
    {
        return STL_FALSE;
    }

    *aResult = stlFromNative( sProduct );

    return STL_TRUE;
}

stlBool stlDivisionUInt128By32( const stlUInt128 * aX,
                                stlUInt32          aDivisor,
                                stlUInt128       * aQuotient,
                                stlUInt32        * aRemainder )
{
    stlUInt32 sLimb[4];
    stlUInt32 sQuotient[4] = { 0, 0, 0, 0 };
    stlUInt64 sRemainder   = 0;
    stlUInt64 sPartial;
    stlInt32  i;

    if( aDivisor == 0 )
    {
        return STL_FALSE;
    }

    /* Most significant limb first. */
    sLimb[0] = (stlUInt32)( aX->mHighDigit >> 32 );
    sLimb[1] = (stlUInt32)( aX->mHighDigit & STL_UINT32_MASK );
    sLimb[2] = (stlUInt32)( aX->mLowDigit >> 32 );
    sLimb[3] = (stlUInt32)( aX->mLowDigit & STL_UINT32_MASK );

    for( i = 0; ( i < 4 ) && ( sLimb[i] == 0 ); i++ )
    {
    }

    for( ; i < 4; i++ )
    {
        sPartial     = ( sRemainder << 32 ) | sLimb[i];
        sQuotient[i] = (stlUInt32)( sPartial / aDivisor );
        sRemainder   = sPartial % aDivisor;
    }

    aQuotient->mHighDigit = ( (stlUInt64)sQuotient[0] << 32 ) | sQuotient[1];
    aQuotient->mLowDigit  = ( (stlUInt64)sQuotient[2] << 32 ) | sQuotient[3];
    *aRemainder = (stlUInt32)sRemainder;

    return STL_TRUE;
}

stlBool stlDivRemUInt128( stlUInt128   aX,
                          stlUInt128   aY,
                          stlUInt128 * aQuotient,
                          stlUInt128 * aRemainder )
{
    stlNativeUInt128 sX;
    stlNativeUInt128 sY;
    stlUInt128       sQuotient;
    stlUInt32        sRemainder32;

    if( ( aY.mHighDigit == 0 ) && ( aY.mLowDigit == 0 ) )
    {
        return STL_FALSE;
    }

    if( ( aY.mHighDigit == 0 ) && ( aY.mLowDigit <= STL_UINT32_MASK ) )
    {
        (void)stlDivisionUInt128By32( &aX, (stlUInt32)aY.mLowDigit, &sQuotient, &sRemainder32 );
        *aQuotient = sQuotient;
        aRemainder->mHighDigit = 0;
        aRemainder->mLowDigit  = sRemainder32;
        return STL_TRUE;
    }

    if( ( aX.mHighDigit == 0 ) && ( aY.mHighDigit == 0 ) )
    {
        sQuotient.mHighDigit   = 0;
        sQuotient.mLowDigit    = aX.mLowDigit / aY.mLowDigit;
        aRemainder->mHighDigit = 0;
        aRemainder->mLowDigit  = aX.mLowDigit % aY.mLowDigit;
        *aQuotient = sQuotient;
        return STL_TRUE;
    }

    sX = stlToNative( aX );
    sY = stlToNative( aY );

    *aQuotient  = stlFromNative( sX / sY );
    *aRemainder = stlFromNative( sX % sY );

    return STL_TRUE;
}

stlBool stlDivUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult )
{
    stlUInt128 sRemainder;

    return stlDivRemUInt128( aX, aY, aResult, &sRemainder );
}

stlBool stlRemUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult )
{
    stlUInt128 sQuotient;

    return stlDivRemUInt128( aX, aY, &sQuotient, aResult );
}

stlBool stlIncUInt128( stlUInt128 * aX )
{
    if( ( aX->mHighDigit == STL_UINT64_MAX ) && ( aX->mLowDigit == STL_UINT64_MAX ) )
    {
        return STL_FALSE;
    }

    *aX = stlFromNative( stlToNative( *aX ) + 1 );

    return STL_TRUE;
}

stlBool stlDecUInt128( stlUInt128 * aX )
{
    if( ( aX->mHighDigit == 0 ) && ( aX->mLowDigit == 0 ) )
    {
        return STL_FALSE;
    }

    *aX = stlFromNative( stlToNative( *aX ) - 1 );

    return STL_TRUE;
}

/*
 * Comparison
 */

stlBool stlIsEqUInt128( stlUInt128 aX, stlUInt128 aY )
{
    return ( ( aX.mHighDigit == aY.mHighDigit ) && ( aX.mLowDigit == aY.mLowDigit ) )
        ? STL_TRUE : STL_FALSE;
}

stlInt32 stlCmpUInt128( stlUInt128 aX, stlUInt128 aY )
{
    if( aX.mHighDigit != aY.mHighDigit )
    {
        return ( aX.mHighDigit < aY.mHighDigit ) ? -1 : 1;
    }

    if( aX.mLowDigit != aY.mLowDigit )
    {
        return ( aX.mLowDigit < aY.mLowDigit ) ? -1 : 1;
    }

    return 0;
}

stlInt32 stlGetFirstBitPosUInt128( stlUInt128 aX )
{
    if( aX.mHighDigit != 0 )
    {
        return stlCountLeadingZeros64( aX.mHighDigit );
    }

    if( aX.mLowDigit != 0 )
    {
        return STL_UINT64_BITS + stlCountLeadingZeros64( aX.mLowDigit );
    }

    return 0;
}

/*
 * Decimal scaling.  Each function splits x at 10^k (k = -scale) into the
 * kept part T = x - (x mod 10^k) and the dropped part x mod 10^k.
 */

typedef enum
{
    STL_SCALE_TRUNC,
    STL_SCALE_ROUND,
    STL_SCALE_CEIL
} stlScaleMode;

static stlBool stlScaleUInt128( stlUInt128   aX,
                                stlInt32     aScale,
                                stlScaleMode aMode,
                                stlUInt128 * aResult )
{
    stlInt64         sDigits;
    stlNativeUInt128 sX;
    stlNativeUInt128 sPow;
    stlNativeUInt128 sDropped;
    stlNativeUInt128 sKept;
    stlBool          sRoundUp;

    if( aScale >= 0 )
    {
        *aResult = aX;
        return STL_TRUE;
    }

    sDigits = -(stlInt64)aScale;
    sX      = stlToNative( aX );

    if( sX == 0 )
    {
        *aResult = stlFromNative( 0 );
        return STL_TRUE;
    }

    if( sDigits > gPreDefinedPowMaxUInt128 )
    {
        /* 10^39 exceeds every value: nothing is kept, and a ceiling would
         * need 10^39 itself, which does not fit. */
        if( aMode == STL_SCALE_CEIL )
        {
            return STL_FALSE;
        }
        *aResult = stlFromNative( 0 );
        return STL_TRUE;
    }

    if( ( aX.mHighDigit == 0 ) && ( sDigits < STL_PRE_DEFINED_POW_COUNT ) )
    {
        sDropped = aX.mLowDigit % gPreDefinedPow[sDigits];
        sPow     = gPreDefinedPow[sDigits];
    }
    else
    {
        sPow     = stlToNative( gPreDefinedPowUInt128[sDigits] );
        sDropped = sX % sPow;
    }
    sKept = sX - sDropped;

    switch( aMode )
    {
        case STL_SCALE_ROUND:
            sRoundUp = ( sDropped >= sPow / 2 ) ? STL_TRUE : STL_FALSE;
            break;
        case STL_SCALE_CEIL:
            sRoundUp = ( sDropped != 0 ) ? STL_TRUE : STL_FALSE;
            break;
        case STL_SCALE_TRUNC:
        default:
            sRoundUp = STL_FALSE;
            break;
    }

    if( sRoundUp == STL_TRUE )
    {
        if( __builtin_add_overflow( sKept, sPow, &sKept ) )
        {
            return STL_FALSE;
        }
    }

    *aResult = stlFromNative( sKept );

    return STL_TRUE;
}

stlBool stlRoundUInt128( stlUInt128 aX, stlInt32 aScale, stlUInt128 * aResult )
{
    return stlScaleUInt128( aX, aScale, STL_SCALE_ROUND, aResult );
}

stlBool stlCeilUInt128( stlUInt128 aX, stlInt32 aScale, stlUInt128 * aResult )
{
    return stlScaleUInt128( aX, aScale, STL_SCALE_CEIL, aResult );
}

stlBool stlTruncUInt128( stlUInt128 aX, stlInt32 aScale, stlUInt128 * aResult )
{
    return stlScaleUInt128( aX, aScale, STL_SCALE_TRUNC, aResult );
}

/*
 * Number theory
 */

static stlNativeUInt128 stlGcfNative( stlNativeUInt128 aX, stlNativeUInt128 aY )
{
    stlNativeUInt128 sRemainder;

    while( aY != 0 )
    {
        sRemainder = aX % aY;
        aX = aY;
        aY = sRemainder;
    }

    return aX;
}

stlBool stlGcfUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult )
{
    stlNativeUInt128 sX = stlToNative( aX );
    stlNativeUInt128 sY = stlToNative( aY );

    if( ( sX == 0 ) || ( sY == 0 ) )
    {
        return STL_FALSE;
    }

    *aResult = stlFromNative( stlGcfNative( sX, sY ) );

    return STL_TRUE;
}

stlBool stlLcmUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult )
{
    stlNativeUInt128 sX = stlToNative( aX );
    stlNativeUInt128 sY = stlToNative( aY );
    stlNativeUInt128 sLcm;

    if( ( sX == 0 ) || ( sY == 0 ) )
    {
        return STL_FALSE;
    }

    if( __builtin_mul_overflow( sX / stlGcfNative( sX, sY ), sY, &sLcm ) )
    {
        return STL_FALSE;
    }

    *aResult = stlFromNative( sLcm );

    return STL_TRUE;
}

/*
 * 256-bit products and quotients.  Internally a 256-bit value is four
 * 64-bit limbs, least significant first.
 */

#define STL_UINT256_LIMBS  4

static void stlSplitUInt256( const stlUInt128 * aHigh,
                             const stlUInt128 * aLow,
                             stlUInt64        * aLimb )
{
    aLimb[0] = aLow->mLowDigit;
    aLimb[1] = aLow->mHighDigit;
    aLimb[2] = aHigh->mLowDigit;
    aLimb[3] = aHigh->mHighDigit;
}

static void stlJoinUInt256( const stlUInt64 * aLimb,
                            stlUInt128      * aHigh,
                            stlUInt128      * aLow )
{
    aLow->mLowDigit   = aLimb[0];
    aLow->mHighDigit  = aLimb[1];
    aHigh->mLowDigit  = aLimb[2];
    aHigh->mHighDigit = aLimb[3];
}

stlBool stlMultiplicationOfUInt128( stlUInt128   aX,
                                    stlUInt128   aY,
                                    stlUInt128 * aHigh,
                                    stlUInt128 * aLow )
{
    stlNativeUInt128 sLL = (stlNativeUInt128)aX.mLowDigit  * aY.mLowDigit;
    stlNativeUInt128 sLH = (stlNativeUInt128)aX.mLowDigit  * aY.mHighDigit;
    stlNativeUInt128 sHL = (stlNativeUInt128)aX.mHighDigit * aY.mLowDigit;
    stlNativeUInt128 sHH = (stlNativeUInt128)aX.mHighDigit * aY.mHighDigit;
    stlNativeUInt128 sMid;
    stlUInt64        sLimb[STL_UINT256_LIMBS];

    /* The middle column: three 64-bit terms, so at most 66 bits. */
    sMid = (stlNativeUInt128)(stlUInt64)( sLL >> 64 )
        + (stlUInt64)sLH
        + (stlUInt64)sHL;

    sLimb[0] = (stlUInt64)sLL;
    sLimb[1] = (stlUInt64)sMid;

    sMid = ( sMid >> 64 )
        + ( sLH >> 64 )
        + ( sHL >> 64 )
        + (stlUInt64)sHH;

    sLimb[2] = (stlUInt64)sMid;
    sLimb[3] = (stlUInt64)( ( sMid >> 64 ) + (stlUInt64)( sHH >> 64 ) );

    stlJoinUInt256( sLimb, aHigh, aLow );

    return STL_TRUE;
}

stlBool stlDivisionUInt256By32( const stlUInt128 * aHigh,
                                const stlUInt128 * aLow,
                                stlUInt32          aDivisor,
                                stlUInt128       * aQuotientHigh,
                                stlUInt128       * aQuotientLow,
                                stlUInt32        * aRemainder )
{
    stlUInt64 sLimb[STL_UINT256_LIMBS];
    stlUInt64 sQuotient[STL_UINT256_LIMBS] = { 0, 0, 0, 0 };
    stlUInt64 sRemainder = 0;
    stlUInt64 sPartial;
    stlUInt32 sHalf;
    stlInt32  i;
    stlInt32  j;

    if( aDivisor == 0 )
    {
        return STL_FALSE;
    }

    stlSplitUInt256( aHigh, aLow, sLimb );

    /* 32-bit limbs from the most significant one that is not zero; each
     * remainder is carried into the next limb. */
    for( i = STL_UINT256_LIMBS - 1; i >= 0; i-- )
    {
        for( j = 1; j >= 0; j-- )
        {
            sHalf = (stlUInt32)( sLimb[i] >> ( 32 * j ) );
            if( ( sRemainder == 0 ) && ( sHalf == 0 ) )
            {
                continue;
            }
            sPartial   = ( sRemainder << 32 ) | sHalf;
            sQuotient[i] |= ( sPartial / aDivisor ) << ( 32 * j );
            sRemainder = sPartial % aDivisor;
        }
    }

    stlJoinUInt256( sQuotient, aQuotientHigh, aQuotientLow );
    *aRemainder = (stlUInt32)sRemainder;

    return STL_TRUE;
}

/*
 * Divides the 256-bit aLimb by a divisor of at least 2^64 (two limbs,
 * aDivisor[1] != 0).  The quotient has at most three limbs.  This is long
 * division in base 2^64: the divisor is normalised so that its top bit is
 * set, each quotient digit is estimated from the top two limbs of the
 * running remainder and corrected against the whole divisor, so that no
 * add-back step is needed.
 */
static void stlDivideLimbsBy2( const stlUInt64 * aLimb,
                               const stlUInt64 * aDivisor,
                               stlUInt64       * aQuotient,
                               stlUInt64       * aRemainder )
{
    const stlNativeUInt128 sBase = (stlNativeUInt128)1 << 64;
    stlInt32         sShift = stlCountLeadingZeros64( aDivisor[1] );
    stlUInt64        sNorm[STL_UINT256_LIMBS + 1];
    stlUInt64        sDiv1;
    stlUInt64        sDiv0;
    stlNativeUInt128 sTop;
    stlNativeUInt128 sQHat;
    stlNativeUInt128 sRHat;
    stlNativeUInt128 sProduct0;
    stlNativeUInt128 sProduct1;
    stlNativeUInt128 sBorrow;
    stlNativeUInt128 sDiff;
    stlUInt64        sProductLimb[3];
    stlInt32         i;
    stlInt32         j;

    /* Normalise: shift divisor and dividend left by sShift bits. */
    if( sShift == 0 )
    {
        sDiv1 = aDivisor[1];
        sDiv0 = aDivisor[0];
        for( i = 0; i < STL_UINT256_LIMBS; i++ )
        {
            sNorm[i] = aLimb[i];
        }
        sNorm[STL_UINT256_LIMBS] = 0;
    }
    else
    {
        sDiv1 = ( aDivisor[1] << sShift ) | ( aDivisor[0] >> ( 64 - sShift ) );
        sDiv0 = aDivisor[0] << sShift;
        sNorm[STL_UINT256_LIMBS] = aLimb[STL_UINT256_LIMBS - 1] >> ( 64 - sShift );
        for( i = STL_UINT256_LIMBS - 1; i > 0; i-- )
        {
            sNorm[i] = ( aLimb[i] << sShift ) | ( aLimb[i - 1] >> ( 64 - sShift ) );
        }
        sNorm[0] = aLimb[0] << sShift;
    }

    for( j = STL_UINT256_LIMBS - 2; j >= 0; j-- )
    {
        /* Estimate from the top two limbs of the window sNorm[j..j+2]. */
        sTop  = ( (stlNativeUInt128)sNorm[j + 2] << 64 ) | sNorm[j + 1];
        sQHat = sTop / sDiv1;
        sRHat = sTop % sDiv1;

        /* Lower the estimate while qhat * divisor exceeds the window; with a
         * two-limb divisor this test sees the whole window, so the final
         * estimate is exact. */
        while( ( sQHat >= sBase ) ||
               ( sQHat * sDiv0 > ( ( sRHat << 64 ) | sNorm[j] ) ) )
        {
            sQHat -= 1;
            sRHat += sDiv1;
            if( sRHat >= sBase )
            {
                break;
            }
        }

        /* window -= qhat * divisor */
        sProduct0 = sQHat * sDiv0;
        sProduct1 = sQHat * sDiv1 + (stlUInt64)( sProduct0 >> 64 );
        sProductLimb[0] = (stlUInt64)sProduct0;
        sProductLimb[1] = (stlUInt64)sProduct1;
        sProductLimb[2] = (stlUInt64)( sProduct1 >> 64 );

        sBorrow = 0;
        for( i = 0; i < 3; i++ )
        {
            sDiff = (stlNativeUInt128)sNorm[j + i] - sProductLimb[i] - sBorrow;
            sNorm[j + i] = (stlUInt64)sDiff;
            sBorrow = ( sDiff >> 64 ) != 0 ? 1 : 0;
        }

        aQuotient[j] = (stlUInt64)sQHat;
    }

    /* The remainder is in the two lowest limbs, still shifted. */
    if( sShift == 0 )
    {
        aRemainder[0] = sNorm[0];
        aRemainder[1] = sNorm[1];
    }
    else
    {
        aRemainder[0] = ( sNorm[0] >> sShift ) | ( sNorm[1] << ( 64 - sShift ) );
        aRemainder[1] = sNorm[1] >> sShift;
    }
}

stlBool stlDivisionUInt256By128( const stlUInt128 * aHigh,
                                 const stlUInt128 * aLow,
                                 stlUInt128         aDivisor,
                                 stlUInt128       * aQuotientHigh,
                                 stlUInt128       * aQuotientLow,
                                 stlUInt128       * aRemainder )
{
    stlUInt64        sLimb[STL_UINT256_LIMBS];
    stlUInt64        sQuotient[STL_UINT256_LIMBS] = { 0, 0, 0, 0 };
    stlUInt64        sDivisor[2];
    stlUInt64        sRemainderLimb[2];
    stlUInt128       sQuotient128;
    stlUInt128       sRemainder;
    stlUInt32        sRemainder32;
    stlNativeUInt128 sPartial;
    stlUInt64        sRemainder64;
    stlInt32         i;

    if( ( aDivisor.mHighDigit == 0 ) && ( aDivisor.mLowDigit == 0 ) )
    {
        return STL_FALSE;
    }

    if( ( aHigh->mHighDigit == 0 ) && ( aHigh->mLowDigit == 0 ) )
    {
        (void)stlDivRemUInt128( *aLow, aDivisor, &sQuotient128, &sRemainder );
        aQuotientHigh->mHighDigit = 0;
        aQuotientHigh->mLowDigit  = 0;
        *aQuotientLow = sQuotient128;
        *aRemainder   = sRemainder;
        return STL_TRUE;
    }

    if( ( aDivisor.mHighDigit == 0 ) && ( aDivisor.mLowDigit <= STL_UINT32_MASK ) )
    {
        (void)stlDivisionUInt256By32( aHigh,
                                      aLow,
                                      (stlUInt32)aDivisor.mLowDigit,
                                      aQuotientHigh,
                                      aQuotientLow,
                                      &sRemainder32 );
        aRemainder->mHighDigit = 0;
        aRemainder->mLowDigit  = sRemainder32;
        return STL_TRUE;
    }

    stlSplitUInt256( aHigh, aLow, sLimb );

    if( aDivisor.mHighDigit == 0 )
    {
        /* One-limb divisor: each step divides a 128-bit partial whose high
         * limb is below the divisor, so its quotient fits one limb. */
        sRemainder64 = 0;
        for( i = STL_UINT256_LIMBS - 1; i >= 0; i-- )
        {
            sPartial     = ( (stlNativeUInt128)sRemainder64 << 64 ) | sLimb[i];
            sQuotient[i] = (stlUInt64)( sPartial / aDivisor.mLowDigit );
            sRemainder64 = (stlUInt64)( sPartial % aDivisor.mLowDigit );
        }
        sRemainderLimb[0] = sRemainder64;
        sRemainderLimb[1] = 0;
    }
    else
    {
        sDivisor[0] = aDivisor.mLowDigit;
        sDivisor[1] = aDivisor.mHighDigit;
        stlDivideLimbsBy2( sLimb, sDivisor, sQuotient, sRemainderLimb );
    }

    stlJoinUInt256( sQuotient, aQuotientHigh, aQuotientLow );
    aRemainder->mLowDigit  = sRemainderLimb[0];
    aRemainder->mHighDigit = sRemainderLimb[1];

    return STL_TRUE;
}

stlBool stlDivUInt256( stlUInt128   aX,
                       stlUInt128   aY,
                       stlUInt128   aZ,
                       stlUInt128 * aResult,
                       stlInt32   * aScaled )
{
    stlUInt128       sProductHigh;
    stlUInt128       sProductLow;
    stlUInt128       sQuotientHigh;
    stlUInt128       sQuotientLow;
    stlUInt128       sRemainder;
    stlUInt128       sTen  = { 0, 10 };
    stlUInt128       sScaledHigh;
    stlUInt128       sScaledLow;
    stlUInt128       sDigit;
    stlNativeUInt128 sRem;
    stlNativeUInt128 sDivisor;

    (void)stlMultiplicationOfUInt128( aX, aY, &sProductHigh, &sProductLow );

    if( stlDivisionUInt256By128( &sProductHigh,
                                 &sProductLow,
                                 aZ,
                                 &sQuotientHigh,
                                 &sQuotientLow,
                                 &sRemainder ) == STL_FALSE )
    {
        return STL_FALSE;
    }

    /* A quotient of more than 38 digits is scaled down by ten.  Adding 5
     * before dividing rounds half up exactly: the dropped fraction R / z
     * is below one and cannot carry across a multiple of ten. */
    if( ( sQuotientHigh.mHighDigit != 0 ) ||
        ( sQuotientHigh.mLowDigit != 0 ) ||
        ( stlCmpUInt128( sQuotientLow,
                         gPreDefinedPowUInt128[gPreDefinedPowMaxUInt128] ) >= 0 ) )
    {
        sRem = stlToNative( sQuotientLow ) + 5;
        if( sRem < 5 )
        {
            /* Carry into the high half; the quotient is at most
             * (2^128 - 1)^2, so the high half cannot be all ones. */
            (void)stlIncUInt128( &sQuotientHigh );
        }
        sQuotientLow = stlFromNative( sRem );

        (void)stlDivisionUInt256By128( &sQuotientHigh,
                                       &sQuotientLow,
                                       sTen,
                                       &sScaledHigh,
                                       &sScaledLow,
                                       &sDigit );

        if( ( sScaledHigh.mHighDigit != 0 ) || ( sScaledHigh.mLowDigit != 0 ) )
        {
            return STL_FALSE;
        }

        *aResult = sScaledLow;
        *aScaled = 1;
        return STL_TRUE;
    }

    /* The next decimal digit (10 R / z) is 5 or more exactly when
     * 2 R >= z, which R >= z - R tells without overflowing 128 bits. */
    sRem     = stlToNative( sRemainder );
    sDivisor = stlToNative( aZ );

    if( ( sRem != 0 ) && ( sRem >= sDivisor - sRem ) )
    {
        (void)stlIncUInt128( &sQuotientLow );
    }

    *aResult = sQuotientLow;
    *aScaled = 0;

    return STL_TRUE;
}
