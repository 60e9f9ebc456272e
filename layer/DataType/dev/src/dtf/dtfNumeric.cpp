/*
 * dtfNumeric.cpp: NUMERIC arithmetic on the encoded images: addition,
 * subtraction, multiplication, division, rounding to decimal places and
 * the in-place sums.
 *
 * Operands are decoded into base-100 digit values (0..99); the exact
 * result (at most 41 digits for a sum, 40 for a product, 22 quotient
 * digits for a division) is then cut to 20 digits, the 21st rounding half
 * away from zero.  Images are checked as they are decoded: a digit byte
 * outside its range would otherwise steer the arithmetic out of bounds.
 */
#include <dtdNumeric.h>

#define DTF_NUMERIC_KEEP_DIGITS   DTL_NUMERIC_MAX_DIGIT_COUNT
#define DTF_NUMERIC_LIMB_BASE     STL_UINT64_C( 100000000 )   /* four base-100 digits */
#define DTF_NUMERIC_LIMB_DIGITS   4
#define DTF_NUMERIC_MAX_LIMBS     5
#define DTF_NUMERIC_RESULT_LIMBS  7
#define DTF_NUMERIC_QUOTIENT_DIGITS  ( DTF_NUMERIC_KEEP_DIGITS + 2 )

typedef struct dtfNumericOperand
{
    const stlUInt8 * mImage;
    stlInt64         mLength;
    stlBool          mIsZero;
    stlBool          mIsPositive;      /* bit 7 of byte 0 */
    stlInt32         mExponent;        /* of mDigits[0] */
    stlInt32         mCount;
    stlUInt8         mDigits[DTL_NUMERIC_MAX_DIGIT_COUNT];
} dtfNumericOperand;

/* Decodes and checks an operand; leading zero digits (never written by this layer) are dropped. */
static stlStatus dtfDecodeOperand( const dtlDataValue * aValue, dtfNumericOperand * aOperand, stlErrorStack * aErrorStack )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;
    stlInt64         sLength = aValue->mLength;
    stlInt32         sBias;
    stlInt32         sSign;
    stlInt32         sFirst = 0;
    stlInt32         sDigit;
    stlInt64         i;

    if( ( sLength < 1 ) || ( sLength > DTL_NUMERIC_MAX_SIZE ) || ( sImage == NULL ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
        return STL_FAILURE;
    }

    aOperand->mImage = sImage;
    aOperand->mLength = sLength;
    aOperand->mIsPositive = DTL_NUMERIC_IS_POSITIVE( sImage[0] );
    aOperand->mExponent = dtlNumericExponent( sImage[0] );
    aOperand->mCount = 0;

    if( sLength == 1 )
    {
        STL_TRY_THROW( sImage[0] == DTL_NUMERIC_ZERO_BYTE, RAMP_ERR_INVALID_IMAGE );
        aOperand->mIsZero = STL_TRUE;
        return STL_SUCCESS;
    }

    /* positive: d = b - 1; negative: d = 101 - b */
    sBias = aOperand->mIsPositive ? -1 : 101;
    sSign = aOperand->mIsPositive ? 1 : -1;
    for( i = 1; i < sLength; i++ )
    {
        sDigit = sBias + sSign * (stlInt32)sImage[i];
        STL_TRY_THROW( (stlUInt32)sDigit <= 99, RAMP_ERR_INVALID_IMAGE );
        aOperand->mDigits[i - 1] = (stlUInt8)sDigit;
    }
    aOperand->mCount = (stlInt32)sLength - 1;

    while( ( sFirst < aOperand->mCount ) && ( aOperand->mDigits[sFirst] == 0 ) )
    {
        sFirst++;
    }
    if( sFirst > 0 )
    {
        aOperand->mCount -= sFirst;
        aOperand->mExponent -= sFirst;
        stlMemmove( aOperand->mDigits, &aOperand->mDigits[sFirst], (stlSize)aOperand->mCount );
    }
    aOperand->mIsZero = ( aOperand->mCount == 0 ) ? STL_TRUE : STL_FALSE;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_IMAGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

static void dtfSetZero( dtlDataValue * aResult )
{
    ( (stlUInt8 *)aResult->mValue )[0] = DTL_NUMERIC_ZERO_BYTE;
    aResult->mLength = 1;
}

/* Copies an operand's image into the result, negated on request. */
static void dtfCopyOperand( const dtfNumericOperand * aOperand, stlBool aNegate, dtlDataValue * aResult )
{
    stlUInt8 sImage[DTL_NUMERIC_MAX_SIZE];
    stlInt64 i;

    if( aOperand->mIsZero )
    {
        dtfSetZero( aResult );
        return;
    }
    if( aNegate )
    {
        sImage[0] = (stlUInt8)~aOperand->mImage[0];
        for( i = 1; i < aOperand->mLength; i++ )
        {
            sImage[i] = (stlUInt8)( 102 - aOperand->mImage[i] );
        }
    }
    else
    {
        stlMemmove( sImage, aOperand->mImage, (stlSize)aOperand->mLength );
    }
    stlMemmove( aResult->mValue, sImage, (stlSize)aOperand->mLength );
    aResult->mLength = aOperand->mLength;
}

/*
 * The common result rule: digits (0..99, the first standing at 100^aExponent,
 * leading zeros allowed) cut to 20 significant digits, the 21st rounding
 * half away from zero, trailing zeros dropped, the exponent checked.
 */
static stlStatus dtfFinishResult( stlBool          aIsNegative,
                                  const stlUInt8 * aDigits,
                                  stlInt32         aCount,
                                  stlInt32         aExponent,
                                  stlInt32         aOverflowCode,
                                  dtlDataValue   * aResult,
                                  stlErrorStack  * aErrorStack )
{
    stlUInt8 * sImage = (stlUInt8 *)aResult->mValue;
    stlUInt8   sKept[DTF_NUMERIC_KEEP_DIGITS];
    stlInt32   sFirst = 0;
    stlInt32   sKeep;
    stlInt32   i;

    while( ( sFirst < aCount ) && ( aDigits[sFirst] == 0 ) )
    {
        sFirst++;
    }
    if( sFirst == aCount )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }
    aExponent -= sFirst;
    sKeep = STL_MIN( aCount - sFirst, DTF_NUMERIC_KEEP_DIGITS );
    stlMemmove( sKept, &aDigits[sFirst], (stlSize)sKeep );

    if( ( aCount - sFirst > DTF_NUMERIC_KEEP_DIGITS ) && ( aDigits[sFirst + DTF_NUMERIC_KEEP_DIGITS] >= 50 ) )
    {
        for( i = sKeep - 1; ( i >= 0 ) && ( sKept[i] == 99 ); i-- )
        {
            sKept[i] = 0;
        }
        if( i < 0 )
        {
            sKept[0] = 1;
            sKeep = 1;
            aExponent++;
        }
        else
        {
            sKept[i]++;
        }
    }
    while( sKept[sKeep - 1] == 0 )
    {
        sKeep--;
    }

    if( aExponent > DTL_NUMERIC_MAX_EXPONENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, aOverflowCode, NULL, aErrorStack );
        return STL_FAILURE;
    }
    if( aExponent < DTL_NUMERIC_MIN_EXPONENT )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }

    if( aIsNegative )
    {
        sImage[0] = (stlUInt8)( DTL_NUMERIC_MAX_EXPONENT - aExponent );
        for( i = 0; i < sKeep; i++ )
        {
            sImage[i + 1] = (stlUInt8)( 101 - sKept[i] );
        }
    }
    else
    {
        sImage[0] = (stlUInt8)( 0x80 | ( aExponent + DTL_NUMERIC_EXPONENT_BIAS ) );
        for( i = 0; i < sKeep; i++ )
        {
            sImage[i + 1] = (stlUInt8)( sKept[i] + 1 );
        }
    }
    aResult->mLength = 1 + sKeep;
    return STL_SUCCESS;
}

/* -1, 0 or 1 as |A| is below, equal to or above |B|; neither is zero. */
static stlInt32 dtfCompareMagnitude( const dtfNumericOperand * aA, const dtfNumericOperand * aB )
{
    stlInt32 sCommon = STL_MIN( aA->mCount, aB->mCount );
    stlInt32 i;

    if( aA->mExponent != aB->mExponent )
    {
        return ( aA->mExponent < aB->mExponent ) ? -1 : 1;
    }
    for( i = 0; i < sCommon; i++ )
    {
        if( aA->mDigits[i] != aB->mDigits[i] )
        {
            return ( aA->mDigits[i] < aB->mDigits[i] ) ? -1 : 1;
        }
    }
    return ( aA->mCount == aB->mCount ) ? 0 : ( ( aA->mCount < aB->mCount ) ? -1 : 1 );
}

/* Left + right, or left - right when aSubtract; both decoded and not zero. */
static stlStatus dtfAddOperands( const dtfNumericOperand * aLeft,
                                 const dtfNumericOperand * aRight,
                                 stlBool                   aSubtract,
                                 dtlDataValue            * aResult,
                                 stlErrorStack           * aErrorStack )
{
    const dtfNumericOperand * sBig;
    const dtfNumericOperand * sSmall;
    stlUInt8                  sSum[2 * DTL_NUMERIC_MAX_DIGIT_COUNT + 2];
    stlUInt8                  sAligned[2 * DTL_NUMERIC_MAX_DIGIT_COUNT + 2];
    stlBool                   sLeftPositive = aLeft->mIsPositive;
    stlBool                   sRightPositive = aSubtract ? !aRight->mIsPositive : aRight->mIsPositive;
    stlBool                   sBigPositive;
    stlInt32                  sOrder;
    stlInt32                  sShift;
    stlInt32                  sWidth;
    stlInt32                  sCarry = 0;
    stlInt32                  sValue;
    stlInt32                  p;

    sOrder = dtfCompareMagnitude( aLeft, aRight );
    if( sOrder >= 0 )
    {
        sBig = aLeft;
        sSmall = aRight;
        sBigPositive = sLeftPositive;
    }
    else
    {
        sBig = aRight;
        sSmall = aLeft;
        sBigPositive = sRightPositive;
    }

    if( sLeftPositive != sRightPositive )
    {
        if( sOrder == 0 )
        {
            dtfSetZero( aResult );
            return STL_SUCCESS;
        }
    }

    /* an operand more than 20 places below the other is not looked at */
    sShift = sBig->mExponent - sSmall->mExponent;
    if( sShift > DTF_NUMERIC_KEEP_DIGITS )
    {
        dtfCopyOperand( sBig, ( sBig == aRight ) ? aSubtract : STL_FALSE, aResult );
        return STL_SUCCESS;
    }

    /* sSum[0] takes the carry; sSum[1 + i] stands at 100^(big exponent - i) */
    sWidth = STL_MIN( STL_MAX( sBig->mCount, sShift + sSmall->mCount ), 2 * DTL_NUMERIC_MAX_DIGIT_COUNT );
    stlMemset( &sSum[1], 0, (stlSize)sWidth );
    stlMemmove( &sSum[1], sBig->mDigits, (stlSize)sBig->mCount );

    stlMemset( &sAligned[1], 0, (stlSize)sWidth );
    stlMemmove( &sAligned[1 + sShift], sSmall->mDigits, (stlSize)sSmall->mCount );

    if( sLeftPositive == sRightPositive )
    {
        for( p = sWidth; p >= 1; p-- )
        {
            sValue = sSum[p] + sAligned[p] + sCarry;
            sCarry = ( sValue >= 100 ) ? 1 : 0;
            sSum[p] = (stlUInt8)( sValue - 100 * sCarry );
        }
    }
    else
    {
        for( p = sWidth; p >= 1; p-- )
        {
            sValue = sSum[p] - sAligned[p] - sCarry;
            sCarry = ( sValue < 0 ) ? 1 : 0;
            sSum[p] = (stlUInt8)( sValue + 100 * sCarry );
        }
        sCarry = 0;
    }
    sSum[0] = (stlUInt8)sCarry;

    return dtfFinishResult( sBigPositive ? STL_FALSE : STL_TRUE, sSum, sWidth + 1, sBig->mExponent + 1,
                            DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, aResult, aErrorStack );
}

static stlStatus dtfNumericAddOrSubtract( dtlDataValue  * aLeft,
                                          dtlDataValue  * aRight,
                                          stlBool         aSubtract,
                                          dtlDataValue  * aResult,
                                          stlErrorStack * aErrorStack )
{
    dtfNumericOperand sLeft;
    dtfNumericOperand sRight;

    STL_TRY( dtfDecodeOperand( aLeft, &sLeft, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfDecodeOperand( aRight, &sRight, aErrorStack ) == STL_SUCCESS );

    if( sLeft.mIsZero )
    {
        dtfCopyOperand( &sRight, aSubtract, aResult );
        return STL_SUCCESS;
    }
    if( sRight.mIsZero )
    {
        dtfCopyOperand( &sLeft, STL_FALSE, aResult );
        return STL_SUCCESS;
    }
    return dtfAddOperands( &sLeft, &sRight, aSubtract, aResult, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtfNumericAddition( dtlDataValue  * aLeft,
                              dtlDataValue  * aRight,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack )
{
    return dtfNumericAddOrSubtract( aLeft, aRight, STL_FALSE, aResult, aErrorStack );
}

stlStatus dtfNumericSubtraction( dtlDataValue  * aLeft,
                                 dtlDataValue  * aRight,
                                 dtlDataValue  * aResult,
                                 stlErrorStack * aErrorStack )
{
    return dtfNumericAddOrSubtract( aLeft, aRight, STL_TRUE, aResult, aErrorStack );
}

/*
 * The in-place sums: the accumulator takes accumulator + addend.  The three
 * entries share one body, so a dispatch by the wrong sign pair still adds
 * correctly.
 */
stlStatus dtfNumericSumNegaNega( dtlDataValue * aAccumulator, dtlDataValue * aAddend, stlErrorStack * aErrorStack )
{
    return dtfNumericAddOrSubtract( aAccumulator, aAddend, STL_FALSE, aAccumulator, aErrorStack );
}

stlStatus dtfNumericSumPosPos( dtlDataValue * aAccumulator, dtlDataValue * aAddend, stlErrorStack * aErrorStack )
{
    return dtfNumericAddOrSubtract( aAccumulator, aAddend, STL_FALSE, aAccumulator, aErrorStack );
}

stlStatus dtfNumericSum( dtlDataValue * aAccumulator, dtlDataValue * aAddend, stlErrorStack * aErrorStack )
{
    return dtfNumericAddOrSubtract( aAccumulator, aAddend, STL_FALSE, aAccumulator, aErrorStack );
}

const dtfNumericSumFunc gDtlNumericSum[4] =
{
    dtfNumericSumNegaNega,
    dtfNumericSum,
    dtfNumericSum,
    dtfNumericSumPosPos
};

/*
 * Multiplication in limbs of four base-100 digits (below 10^8), so every
 * partial product fits in 64 bits and a limb sums at most five of them.
 * The limbs are read straight from the image bytes, checking every digit
 * byte on the way; a leading zero digit changes nothing here (the
 * exponent of the last digit does not depend on it).
 */
/* Digit value of a stored byte by sign bit; bytes outside the sign's range carry DTF_INVALID_DIGIT. */
#define DTF_INVALID_DIGIT  0x80

struct dtfDigitValueTable
{
    stlUInt8 mRows[2][256];
};

static constexpr dtfDigitValueTable dtfMakeDigitValues()
{
    dtfDigitValueTable sTable{};

    for( stlInt32 b = 0; b < 256; b++ )
    {
        sTable.mRows[0][b] = ( ( b >= 2 ) && ( b <= 101 ) ) ? (stlUInt8)( 101 - b ) : DTF_INVALID_DIGIT;
        sTable.mRows[1][b] = ( ( b >= 1 ) && ( b <= 100 ) ) ? (stlUInt8)( b - 1 ) : DTF_INVALID_DIGIT;
    }
    return sTable;
}

static constexpr dtfDigitValueTable gDtfDigitValue = dtfMakeDigitValues();

typedef struct dtfNumericLimbs
{
    stlBool   mIsZero;
    stlBool   mIsPositive;
    stlInt32  mUnitExponent;                  /* of the last digit */
    stlInt32  mCount;
    stlUInt64 mLimbs[DTF_NUMERIC_MAX_LIMBS];  /* least significant first */
} dtfNumericLimbs;

static stlStatus dtfImageToLimbs( dtlDataValue * aValue, dtfNumericLimbs * aLimbs, stlErrorStack * aErrorStack )
{
    const stlUInt8  * sImage = (const stlUInt8 *)aValue->mValue;
    stlInt64          sLength = aValue->mLength;
    const stlUInt8  * sValues;
    stlUInt32         sBad = 0;
    stlInt32          i;
    stlInt32          k = 0;
    dtfNumericOperand sOperand;

    if( ( sLength < 2 ) || ( sLength > DTL_NUMERIC_MAX_SIZE ) || ( sImage == NULL ) )
    {
        /* zero, or a length the general decoder reports */
        STL_TRY( dtfDecodeOperand( aValue, &sOperand, aErrorStack ) == STL_SUCCESS );
        aLimbs->mIsZero = STL_TRUE;
        return STL_SUCCESS;
    }

    aLimbs->mIsZero = STL_FALSE;
    aLimbs->mIsPositive = DTL_NUMERIC_IS_POSITIVE( sImage[0] );
    aLimbs->mUnitExponent = dtlNumericExponent( sImage[0] ) - (stlInt32)( sLength - 1 ) + 1;
    sValues = gDtfDigitValue.mRows[aLimbs->mIsPositive ? 1 : 0];

#define DTF_DIGIT( aIndex )  ( sDigit = sValues[sImage[aIndex]], sBad |= sDigit, sDigit & 0x7F )

    {
        stlUInt32 sDigit;

        for( i = (stlInt32)sLength - 1; i >= 4; i -= 4 )
        {
            stlUInt64 sLimb = DTF_DIGIT( i - 3 );
            sLimb = sLimb * 100 + DTF_DIGIT( i - 2 );
            sLimb = sLimb * 100 + DTF_DIGIT( i - 1 );
            sLimb = sLimb * 100 + DTF_DIGIT( i );
            aLimbs->mLimbs[k++] = sLimb;
        }
        if( i >= 1 )
        {
            stlUInt64 sLimb = 0;
            stlInt32  j;
            for( j = 1; j <= i; j++ )
            {
                sLimb = sLimb * 100 + DTF_DIGIT( j );
            }
            aLimbs->mLimbs[k++] = sLimb;
        }
    }
#undef DTF_DIGIT

    aLimbs->mCount = k;
    if( ( sBad & DTF_INVALID_DIGIT ) != 0 )
    {
        /* the general decoder names the fault */
        STL_TRY( dtfDecodeOperand( aValue, &sOperand, aErrorStack ) == STL_SUCCESS );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtfNumericMultiplication( dtlDataValue  * aLeft,
                                    dtlDataValue  * aRight,
                                    dtlDataValue  * aResult,
                                    stlErrorStack * aErrorStack )
{
    dtfNumericLimbs   sLeft;
    dtfNumericLimbs   sRight;
    stlUInt64         sProduct[2 * DTF_NUMERIC_MAX_LIMBS];
    stlUInt8          sDigits[2 * DTF_NUMERIC_MAX_LIMBS * DTF_NUMERIC_LIMB_DIGITS];
    stlInt32          sProductCount;
    stlInt32          sDigitCount;
    stlInt32          sFirstLimb;
    stlUInt32         sSmall;
    stlUInt64         sCarry = 0;
    stlUInt64         sLimb;
    stlUInt32         sHigh;
    stlUInt32         sLow;
    stlInt32          i;
    stlInt32          j;

    STL_TRY( dtfImageToLimbs( aLeft, &sLeft, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfImageToLimbs( aRight, &sRight, aErrorStack ) == STL_SUCCESS );

    if( sLeft.mIsZero || sRight.mIsZero )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }

    /* fixed bounds over zero-padded limbs: the loops unroll */
    sProductCount = sLeft.mCount + sRight.mCount;
    for( i = sLeft.mCount; i < DTF_NUMERIC_MAX_LIMBS; i++ )
    {
        sLeft.mLimbs[i] = 0;
    }
    for( i = sRight.mCount; i < DTF_NUMERIC_MAX_LIMBS; i++ )
    {
        sRight.mLimbs[i] = 0;
    }
    for( i = 0; i < 2 * DTF_NUMERIC_MAX_LIMBS; i++ )
    {
        sProduct[i] = 0;
    }
    for( i = 0; i < DTF_NUMERIC_MAX_LIMBS; i++ )
    {
        for( j = 0; j < DTF_NUMERIC_MAX_LIMBS; j++ )
        {
            sProduct[i + j] += sLeft.mLimbs[i] * sRight.mLimbs[j];
        }
    }

    /* every limb's quotient moves up at once (no chain of divisions), then the small carries */
    for( i = 2 * DTF_NUMERIC_MAX_LIMBS - 1; i > 0; i-- )
    {
        sCarry = sProduct[i - 1] / DTF_NUMERIC_LIMB_BASE;
        sProduct[i - 1] -= sCarry * DTF_NUMERIC_LIMB_BASE;
        sProduct[i] += sCarry;
    }
    /* a limb is now below 6 x 10^8: its carry is at most 5 */
    sCarry = 0;
    for( i = 0; i < 2 * DTF_NUMERIC_MAX_LIMBS; i++ )
    {
        sSmall = (stlUInt32)sProduct[i] + sCarry;
        sCarry = sSmall / (stlUInt32)DTF_NUMERIC_LIMB_BASE;
        sProduct[i] = sSmall - sCarry * (stlUInt32)DTF_NUMERIC_LIMB_BASE;
    }

    /*
     * Only the top limbs reach the result: 20 digits and the one that rounds,
     * after at most one zero limb and three zero digits, lie in the top 7.
     */
    sFirstLimb = STL_MAX( sProductCount - DTF_NUMERIC_RESULT_LIMBS, 0 );
    sDigitCount = ( sProductCount - sFirstLimb ) * DTF_NUMERIC_LIMB_DIGITS;
    for( i = sFirstLimb; i < sProductCount; i++ )
    {
        sLimb = sProduct[i];
        sHigh = (stlUInt32)( sLimb / 10000 );
        sLow = (stlUInt32)( sLimb - (stlUInt64)sHigh * 10000 );
        j = ( sProductCount - 1 - i ) * DTF_NUMERIC_LIMB_DIGITS;
        sDigits[j]     = (stlUInt8)( sHigh / 100 );
        sDigits[j + 1] = (stlUInt8)( sHigh % 100 );
        sDigits[j + 2] = (stlUInt8)( sLow / 100 );
        sDigits[j + 3] = (stlUInt8)( sLow % 100 );
    }

    /* the last digit of the whole product stands at the sum of the operands' unit exponents */
    return dtfFinishResult( ( sLeft.mIsPositive == sRight.mIsPositive ) ? STL_FALSE : STL_TRUE,
                            sDigits, sDigitCount,
                            sLeft.mUnitExponent + sRight.mUnitExponent +
                            sProductCount * DTF_NUMERIC_LIMB_DIGITS - 1,
                            DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, aResult, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Division: long division in base 100 (the divisor normalised so its first
 * digit is 50 or more), developing 22 quotient digits: enough for 20
 * significant digits and the one that rounds, even when the first is 0.
 */
stlStatus dtfNumericDivision( dtlDataValue  * aDividend,
                              dtlDataValue  * aDivisor,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack )
{
    dtfNumericOperand sDividend;
    dtfNumericOperand sDivisor;
    stlInt32          sRemainder[DTL_NUMERIC_MAX_DIGIT_COUNT + DTF_NUMERIC_QUOTIENT_DIGITS + 2];
    stlInt32          sDivisorDigits[DTL_NUMERIC_MAX_DIGIT_COUNT];
    stlUInt8          sQuotient[DTF_NUMERIC_QUOTIENT_DIGITS];
    stlInt32          sLength;
    stlInt32          sFactor;
    stlInt32          sCarry;
    stlInt32          sBorrow;
    stlInt32          sValue;
    stlInt32          sEstimate;
    stlInt32          sRest;
    stlInt32          m;
    stlInt32          i;
    stlInt32          j;

    STL_TRY( dtfDecodeOperand( aDividend, &sDividend, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfDecodeOperand( aDivisor, &sDivisor, aErrorStack ) == STL_SUCCESS );

    if( sDivisor.mIsZero )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DIVISOR_IS_ZERO, NULL, aErrorStack );
        STL_TRY( STL_FALSE );
    }
    if( sDividend.mIsZero )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }

    m = sDivisor.mCount;
    sLength = m + DTF_NUMERIC_QUOTIENT_DIGITS - 1;   /* dividend digits, zero-padded */
    sFactor = 100 / ( sDivisor.mDigits[0] + 1 );

    sCarry = 0;
    for( i = m - 1; i >= 0; i-- )
    {
        sValue = sDivisor.mDigits[i] * sFactor + sCarry;
        sDivisorDigits[i] = sValue % 100;
        sCarry = sValue / 100;
    }

    /* sRemainder[0] takes the carry of the scaling */
    sCarry = 0;
    for( i = sLength; i >= 1; i-- )
    {
        sValue = ( ( i - 1 < sDividend.mCount ) ? sDividend.mDigits[i - 1] : 0 ) * sFactor + sCarry;
        sRemainder[i] = sValue % 100;
        sCarry = sValue / 100;
    }
    sRemainder[0] = sCarry;
    sRemainder[sLength + 1] = 0;

    for( j = 0; j < DTF_NUMERIC_QUOTIENT_DIGITS; j++ )
    {
        sValue = sRemainder[j] * 100 + sRemainder[j + 1];
        sEstimate = sValue / sDivisorDigits[0];
        sRest = sValue % sDivisorDigits[0];
        if( m > 1 )
        {
            while( ( sEstimate >= 100 ) ||
                   ( sEstimate * sDivisorDigits[1] > sRest * 100 + sRemainder[j + 2] ) )
            {
                sEstimate--;
                sRest += sDivisorDigits[0];
                if( sRest >= 100 )
                {
                    break;
                }
            }
        }

        /* subtract estimate x divisor from the window sRemainder[j .. j + m] */
        sCarry = 0;
        sBorrow = 0;
        for( i = m - 1; i >= 0; i-- )
        {
            sValue = sEstimate * sDivisorDigits[i] + sCarry;
            sCarry = sValue / 100;
            sValue = sRemainder[j + 1 + i] - ( sValue % 100 ) - sBorrow;
            sBorrow = ( sValue < 0 ) ? 1 : 0;
            sRemainder[j + 1 + i] = sValue + 100 * sBorrow;
        }
        sValue = sRemainder[j] - sCarry - sBorrow;
        sBorrow = ( sValue < 0 ) ? 1 : 0;
        sRemainder[j] = sValue + 100 * sBorrow;

        if( sBorrow != 0 )
        {
            /* the estimate was one too large: add the divisor back */
            sEstimate--;
            sCarry = 0;
            for( i = m - 1; i >= 0; i-- )
            {
                sValue = sRemainder[j + 1 + i] + sDivisorDigits[i] + sCarry;
                sCarry = ( sValue >= 100 ) ? 1 : 0;
                sRemainder[j + 1 + i] = sValue - 100 * sCarry;
            }
            sRemainder[j] = ( sRemainder[j] + sCarry ) % 100;
        }
        sQuotient[j] = (stlUInt8)sEstimate;
    }

    return dtfFinishResult( ( sDividend.mIsPositive == sDivisor.mIsPositive ) ? STL_FALSE : STL_TRUE,
                            sQuotient, DTF_NUMERIC_QUOTIENT_DIGITS, sDividend.mExponent - sDivisor.mExponent,
                            DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, aResult, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Rounding to aScale decimal places (left of the point when negative), on
 * the value's decimal digits.
 */
stlStatus dtfNumericRounding( dtlDataValue  * aValue,
                              stlInt32        aScale,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack )
{
    dtfNumericOperand     sOperand;
    dtdNumericDecimalText sText;
    stlUInt8              sDigits[2 * DTL_NUMERIC_MAX_DIGIT_COUNT];
    stlUInt8              sImage[DTL_NUMERIC_MAX_SIZE];
    stlInt64              sImageLength;
    stlInt64              sPointPos;
    stlInt64              sKeep;
    stlInt32              sCount;
    stlInt32              i;

    STL_TRY( dtfDecodeOperand( aValue, &sOperand, aErrorStack ) == STL_SUCCESS );
    if( sOperand.mIsZero )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }

    dtdNumericToDecimalText( sOperand.mImage, sOperand.mLength, &sText );
    sPointPos = (stlInt64)sText.mExponent + 1;
    sKeep = (stlInt64)aScale + sPointPos;

    if( sKeep < 0 )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }
    if( sKeep >= sText.mDigitCount )
    {
        if( aResult != aValue )
        {
            stlMemmove( aResult->mValue, sOperand.mImage, (stlSize)sOperand.mLength );
            aResult->mLength = sOperand.mLength;
        }
        return STL_SUCCESS;
    }

    for( i = 0; i < sKeep; i++ )
    {
        sDigits[i] = (stlUInt8)( sText.mDigits[i] - '0' );
    }
    sCount = (stlInt32)sKeep;
    if( sText.mDigits[sKeep] >= '5' )
    {
        for( i = sCount - 1; ( i >= 0 ) && ( sDigits[i] == 9 ); i-- )
        {
            sDigits[i] = 0;
        }
        if( i < 0 )
        {
            sDigits[0] = 1;
            sCount = 1;
            sPointPos++;
        }
        else
        {
            sDigits[i]++;
        }
    }

    STL_TRY( dtdPackNumericDigits( sText.mIsNegative, sDigits, sCount, sPointPos, sImage, &sImageLength,
                                   DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, aErrorStack ) == STL_SUCCESS );
    stlMemmove( aResult->mValue, sImage, (stlSize)sImageLength );
    aResult->mLength = sImageLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}
