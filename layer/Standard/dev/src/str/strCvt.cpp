/*
 * strCvt.cpp: exact decimal digits of a double for %e, %f and %g.
 *
 * A double is m * 2^e with a 53-bit m, so its integer part and its fraction
 * have finite decimal expansions.  Both are produced exactly (the fraction
 * nine digits at a time by multiplying it by 10^9), so every digit printed
 * is the value's own and the rounding at the wanted digit sees the true
 * next digit.
 */
#include <cstring>
#include <strPrintf.h>

namespace
{

#define STR_BIG_LIMBS      40
#define STR_CHUNK_DIGITS   9
#define STR_CHUNK_BASE     1000000000U
/* Fractions of at most this many bits are multiplied in 128-bit integers. */
#define STR_SMALL_FRACTION_BITS  98

/* Unsigned integer of 32-bit limbs, least significant first. */
typedef struct strBigInt
{
    stlUInt32 mLimb[STR_BIG_LIMBS];
    stlInt32  mCount;
} strBigInt;

/* The fraction f / 2^mShift, 0 <= f < 2^mShift. */
typedef struct strFraction
{
    stlInt32          mShift;
    stlBool           mIsBig;
    unsigned __int128 mSmall;
    strBigInt         mBig;
} strFraction;

void strSetBigInt( strBigInt * aBig, stlUInt64 aValue, stlInt32 aShift )
{
    stlInt32  sLimb = aShift / 32;
    stlInt32  sBit  = aShift % 32;
    unsigned __int128 sWide = ( (unsigned __int128)aValue ) << sBit;

    memset( aBig->mLimb, 0, sizeof( aBig->mLimb ) );
    aBig->mLimb[sLimb]     = (stlUInt32)sWide;
    aBig->mLimb[sLimb + 1] = (stlUInt32)( sWide >> 32 );
    aBig->mLimb[sLimb + 2] = (stlUInt32)( sWide >> 64 );
    aBig->mCount = sLimb + 3;
    while( ( aBig->mCount > 0 ) && ( aBig->mLimb[aBig->mCount - 1] == 0 ) )
    {
        aBig->mCount--;
    }
}

/* Divides by 10^9 in place and returns the remainder. */
stlUInt32 strDivideBigInt( strBigInt * aBig )
{
    stlUInt64 sRemainder = 0;
    stlInt32  i;

    for( i = aBig->mCount - 1; i >= 0; i-- )
    {
        stlUInt64 sCur = ( sRemainder << 32 ) | aBig->mLimb[i];
        aBig->mLimb[i] = (stlUInt32)( sCur / STR_CHUNK_BASE );
        sRemainder = sCur % STR_CHUNK_BASE;
    }
    while( ( aBig->mCount > 0 ) && ( aBig->mLimb[aBig->mCount - 1] == 0 ) )
    {
        aBig->mCount--;
    }
    return (stlUInt32)sRemainder;
}

/* The next nine decimal digits of the fraction, as a number below 10^9. */
stlUInt32 strNextFractionChunk( strFraction * aFraction )
{
    stlUInt32 sChunk;

    if( aFraction->mIsBig == STL_FALSE )
    {
        unsigned __int128 sProduct = aFraction->mSmall * STR_CHUNK_BASE;
        sChunk = (stlUInt32)( sProduct >> aFraction->mShift );
        aFraction->mSmall = sProduct & ( ( ( (unsigned __int128)1 ) << aFraction->mShift ) - 1 );
    }
    else
    {
        strBigInt * sBig   = &aFraction->mBig;
        stlUInt64   sCarry = 0;
        stlInt32    sLimb  = aFraction->mShift / 32;
        stlInt32    sBit   = aFraction->mShift % 32;
        stlUInt64   sHigh;
        stlInt32    i;

        for( i = 0; i < sBig->mCount; i++ )
        {
            stlUInt64 sCur = (stlUInt64)sBig->mLimb[i] * STR_CHUNK_BASE + sCarry;
            sBig->mLimb[i] = (stlUInt32)sCur;
            sCarry = sCur >> 32;
        }
        if( sCarry != 0 )
        {
            sBig->mLimb[sBig->mCount] = (stlUInt32)sCarry;
            sBig->mCount++;
        }
        /* f * 10^9 < 2^(shift + 30): the chunk is the bits from shift up. */
        sHigh = (stlUInt64)sBig->mLimb[sLimb] >> sBit;
        if( sLimb + 1 < sBig->mCount )
        {
            sHigh |= (stlUInt64)sBig->mLimb[sLimb + 1] << ( 32 - sBit );
        }
        sChunk = (stlUInt32)sHigh;
        sBig->mLimb[sLimb] &= (stlUInt32)( ( ( (stlUInt64)1 ) << sBit ) - 1 );
        for( i = sLimb + 1; i < sBig->mCount; i++ )
        {
            sBig->mLimb[i] = 0;
        }
        sBig->mCount = sLimb + 1;
    }
    return sChunk;
}

/* Writes the nine digits of a chunk, leading zeros included. */
void strWriteChunk( stlUInt32 aChunk, stlChar * aOut )
{
    stlInt32 i;

    for( i = STR_CHUNK_DIGITS - 1; i >= 0; i-- )
    {
        aOut[i] = (stlChar)( '0' + aChunk % 10 );
        aChunk /= 10;
    }
}

/* Writes the integer part's digits; returns their count (0 for 0). */
stlInt32 strWriteIntegerPart( stlUInt64 aMantissa, stlInt32 aExponent, stlChar * aDigits )
{
    stlChar   sTemp[STR_CVT_BUF_SIZE + STR_CHUNK_DIGITS];
    stlInt32  sPos = sizeof( sTemp );
    stlUInt64 sValue;
    strBigInt sBig;
    stlInt32  sCount;

    if( aExponent <= 11 )
    {
        /* m < 2^53: m << 11 still fits 64 bits. */
        sValue = ( aExponent >= 0 ) ? ( aMantissa << aExponent ) : ( aMantissa >> -aExponent );
        while( sValue != 0 )
        {
            sTemp[--sPos] = (stlChar)( '0' + sValue % 10 );
            sValue /= 10;
        }
    }
    else
    {
        strSetBigInt( &sBig, aMantissa, aExponent );
        while( sBig.mCount > 0 )
        {
            stlUInt32 sChunk = strDivideBigInt( &sBig );
            sPos -= STR_CHUNK_DIGITS;
            strWriteChunk( sChunk, &sTemp[sPos] );
        }
        while( ( sPos < (stlInt32)sizeof( sTemp ) ) && ( sTemp[sPos] == '0' ) )
        {
            sPos++;
        }
    }

    sCount = (stlInt32)sizeof( sTemp ) - sPos;
    memcpy( aDigits, &sTemp[sPos], sCount );
    return sCount;
}

} /* namespace */

stlInt32 strConvertDouble( stlFloat64  aValue,
                           stlInt32    aPrecision,
                           stlBool     aExpForm,
                           stlChar   * aDigits,
                           stlInt32  * aDecimalPoint )
{
    stlUInt64   sBits;
    stlUInt64   sMantissa;
    stlInt32    sExponent;
    stlInt32    sTrailing;
    stlInt32    sCount;
    stlInt32    sWanted;
    stlInt32    sDecimalPoint;
    strFraction sFraction;
    stlBool     sHasFraction;
    stlChar     sChunkText[STR_CHUNK_DIGITS];
    stlInt32    sChunkPos = STR_CHUNK_DIGITS;
    stlInt32    i;

    if( aValue == 0.0 )
    {
        /* Zero has the decimal exponent 0 and only zero digits. */
        sWanted = aExpForm ? aPrecision + 1 : aPrecision;
        sWanted = STL_MIN( sWanted, STR_CVT_MAX_DIGITS );
        memset( aDigits, '0', sWanted );
        aDigits[sWanted] = '\0';
        *aDecimalPoint = 0;
        return sWanted;
    }

    memcpy( &sBits, &aValue, sizeof( sBits ) );
    sMantissa = sBits & ( ( STL_UINT64_C( 1 ) << 52 ) - 1 );
    sExponent = (stlInt32)( ( sBits >> 52 ) & 0x7FF );
    if( sExponent == 0 )
    {
        sExponent = -1074;
    }
    else
    {
        sMantissa |= STL_UINT64_C( 1 ) << 52;
        sExponent -= 1075;
    }
    if( sExponent < 0 )
    {
        /* Fewer fraction bits, cheaper digits. */
        sTrailing = __builtin_ctzll( sMantissa );
        sTrailing = STL_MIN( sTrailing, -sExponent );
        sMantissa >>= sTrailing;
        sExponent += sTrailing;
    }

    /* Integer part */
    if( sExponent > -64 )
    {
        sCount = strWriteIntegerPart( sMantissa, sExponent, aDigits );
    }
    else
    {
        sCount = 0;
    }
    sDecimalPoint = sCount;

    /* Fraction */
    sHasFraction = ( sExponent < 0 ) ? STL_TRUE : STL_FALSE;
    if( sHasFraction == STL_TRUE )
    {
        sFraction.mShift = -sExponent;
        if( sFraction.mShift <= STR_SMALL_FRACTION_BITS )
        {
            sFraction.mIsBig = STL_FALSE;
            sFraction.mSmall = (unsigned __int128)sMantissa
                & ( ( ( (unsigned __int128)1 ) << sFraction.mShift ) - 1 );
        }
        else
        {
            sFraction.mIsBig = STL_TRUE;
            sFraction.mSmall = 0;
            strSetBigInt( &sFraction.mBig, sMantissa, 0 );
        }
    }

    if( sCount == 0 )
    {
        /* Below 1: the decimal exponent counts the zeros after the point. */
        for( ; ; )
        {
            stlUInt32 sChunk = strNextFractionChunk( &sFraction );
            if( sChunk != 0 )
            {
                strWriteChunk( sChunk, sChunkText );
                sChunkPos = 0;
                while( sChunkText[sChunkPos] == '0' )
                {
                    sChunkPos++;
                }
                sDecimalPoint -= sChunkPos;
                break;
            }
            sDecimalPoint -= STR_CHUNK_DIGITS;
        }
    }

    sWanted = aExpForm ? aPrecision + 1 : aPrecision + sDecimalPoint;
    if( sWanted < 0 )
    {
        /* Rounds to zero at this precision. */
        aDigits[0] = '\0';
        *aDecimalPoint = -aPrecision;
        return 0;
    }
    sWanted = STL_MIN( sWanted, STR_CVT_MAX_DIGITS );

    /* Digits up to one past the wanted ones. */
    while( sCount <= sWanted )
    {
        if( sHasFraction == STL_FALSE )
        {
            aDigits[sCount++] = '0';
            continue;
        }
        if( sChunkPos == STR_CHUNK_DIGITS )
        {
            strWriteChunk( strNextFractionChunk( &sFraction ), sChunkText );
            sChunkPos = 0;
        }
        aDigits[sCount++] = sChunkText[sChunkPos++];
    }

    /* Round half up at the wanted digit. */
    if( aDigits[sWanted] >= '5' )
    {
        for( i = sWanted - 1; ( i >= 0 ) && ( aDigits[i] == '9' ); i-- )
        {
            aDigits[i] = '0';
        }
        if( i >= 0 )
        {
            aDigits[i]++;
        }
        else
        {
            /* Carried out of the first digit: 99.9 became 100.0. */
            aDigits[0] = '1';
            sDecimalPoint++;
            if( aExpForm == STL_FALSE )
            {
                if( sWanted > 0 )
                {
                    aDigits[sWanted] = '0';
                }
                sWanted++;
            }
        }
    }

    aDigits[sWanted] = '\0';
    *aDecimalPoint = sDecimalPoint;
    return sWanted;
}
