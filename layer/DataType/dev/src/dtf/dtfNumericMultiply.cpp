/*
 * dtfNumericMultiply.cpp: NUMERIC multiplication.
 *
 * The road is chosen by the operands' lengths, each road a function of its
 * own so that none carries the registers and stack of the others:
 *   - both of four to seven digits: one word of two halves each, the
 *     product in pieces of four digits (dtfMultiplyWords, dtfMultiplyHalves);
 *   - both of four to ten digits: the halves and a piece of the digits
 *     before them, five pieces of four digits (dtfMultiplyPieces);
 *   - both of one to three digits: one integer each, digit by digit, and
 *     the short writer (dtfFinishShort);
 *   - any other pair of up to 20 digits: limbs of eight digits, the columns
 *     split at 10^16 by a reciprocal (dtfMultiplyWide), its rounding writer
 *     (dtfFinishProduct);
 *   - zero or a refused image: the limb reader, for zero or for its error.
 * Instructions per product on the operands of dtfNumericArithmeticBench
 * (callgrind; its digit counts are decimal digits): the word roads take 321
 * at 10 digits and 476 at 19, against 374 and 601 through the limbs of
 * eight digits; the digit-by-digit road takes 153 at 1 digit, against 396
 * through them.
 */
#include <dtfNumericInternal.h>

/* Writes a result of at most 20 digits (nothing to round) whose last digit stands at aUnit. */
static stlStatus dtfFinishShort( stlBool         aIsNegative,
                                 dtfUInt128      aValue,
                                 stlInt32        aUnit,
                                 stlInt32        aOverflowCode,
                                 dtlDataValue  * aResult,
                                 stlErrorStack * aErrorStack )
{
    stlUInt8 * sImage = (stlUInt8 *)aResult->mValue;
    stlUInt64  sLimbs[DTF_NUMERIC_IMAGE_LIMBS + 1];
    stlUInt64  sValue;
    stlStatus  sStatus;
    stlInt32   sCount = 1;
    stlInt32   sExponent;
    stlInt32   i;

    if( aValue >= gDtfPow100Wide.mPowers[DTF_NUMERIC_WORD_DIGITS] )
    {
        /* limbs of 10^8 for the general writer: one wide division (below 2 x 10^36, the quotient fits), then words */
        stlUInt64 sHigh = dtfDivideWide( aValue, (stlUInt64)gDtfPow100Wide.mPowers[DTF_NUMERIC_WORD_DIGITS], &sValue );
        sLimbs[0] = sValue % DTF_NUMERIC_LIMB_BASE;
        sValue /= DTF_NUMERIC_LIMB_BASE;
        sLimbs[1] = sValue % DTF_NUMERIC_LIMB_BASE;
        sLimbs[2] = sValue / DTF_NUMERIC_LIMB_BASE + sHigh % 1000000 * 100;
        sHigh /= 1000000;
        sLimbs[3] = sHigh % DTF_NUMERIC_LIMB_BASE;
        sLimbs[4] = sHigh / DTF_NUMERIC_LIMB_BASE;
        return dtfFinishLimbs( aIsNegative, sLimbs, 5, aUnit, aOverflowCode, aResult, aErrorStack );
    }

    sValue = (stlUInt64)aValue;
    if( sValue == 0 )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }
    while( sValue % 100 == 0 )
    {
        sValue /= 100;
        aUnit++;
    }
    while( ( sCount < DTF_NUMERIC_WORD_DIGITS ) && ( sValue >= (stlUInt64)gDtfPow100Wide.mPowers[sCount] ) )
    {
        sCount++;
    }

    sExponent = aUnit + sCount - 1;
    if( dtfOutOfRange( sExponent, aOverflowCode, aResult, aErrorStack, &sStatus ) == STL_TRUE )
    {
        return sStatus;
    }

    if( aIsNegative )
    {
        sImage[0] = (stlUInt8)( DTL_NUMERIC_MAX_EXPONENT - sExponent );
        for( i = sCount; i >= 1; i-- )
        {
            sImage[i] = (stlUInt8)( 101 - sValue % 100 );
            sValue /= 100;
        }
    }
    else
    {
        sImage[0] = (stlUInt8)( 0x80 | ( sExponent + DTL_NUMERIC_EXPONENT_BIAS ) );
        for( i = sCount; i >= 1; i-- )
        {
            sImage[i] = (stlUInt8)( sValue % 100 + 1 );
            sValue /= 100;
        }
    }
    aResult->mLength = 1 + sCount;
    return STL_SUCCESS;
}

#define DTF_CHUNK_RECIPROCAL  STL_UINT64_C( 64903710731685345 )    /* 2^109 / 10^16, rounded down */

/* aValue (below 2^109) split at 10^16: the quotient, and the remainder in *aLow, without a division. */
static inline stlUInt64 dtfSplitChunk( dtfUInt128 aValue, stlUInt64 * aLow )
{
    stlUInt64 sQuotient = (stlUInt64)( ( (dtfUInt128)(stlUInt64)( aValue >> 45 ) * DTF_CHUNK_RECIPROCAL ) >> 64 );
    stlUInt64 sLow = (stlUInt64)aValue - sQuotient * DTF_NUMERIC_CHUNK;
    stlUInt64 sStep;

    /* the estimate is short by at most two: the bits dropped and the reciprocal rounded down each lose under one */
    sStep = ( sLow >= DTF_NUMERIC_CHUNK ) ? 1 : 0;
    sQuotient += sStep;
    sLow -= sStep * DTF_NUMERIC_CHUNK;
    sStep = ( sLow >= DTF_NUMERIC_CHUNK ) ? 1 : 0;
    sQuotient += sStep;
    *aLow = sLow - sStep * DTF_NUMERIC_CHUNK;
    return sQuotient;
}

/*
 * Writes a product from its digit words (the lowest byte of aFirst first,
 * zero bytes after the last digit), aLead zero digits before the first
 * that is not, the first byte's exponent aExponent: trailing zeros dropped,
 * the exponent checked.
 */
static inline stlStatus dtfWriteProduct( stlBool         aIsNegative,
                                         stlInt32        aExponent,
                                         stlUInt64       aFirst,
                                         stlUInt64       aSecond,
                                         stlUInt64       aThird,
                                         stlInt32        aLead,
                                         dtlDataValue  * aResult,
                                         stlErrorStack * aErrorStack )
{
    stlInt32  sEnd = dtfDigitsEnd( aFirst, aSecond, aThird );
    stlStatus sStatus;

    aExponent -= aLead;
    if( dtfOutOfRange( aExponent, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, aResult, aErrorStack, &sStatus ) == STL_TRUE )
    {
        return sStatus;
    }
    dtfStoreProduct( aIsNegative, aExponent, dtfJoinBytes( aFirst, aSecond, aLead ), dtfJoinBytes( aSecond, aThird, aLead ),
                     aThird >> ( 8 * aLead ), sEnd - aLead, (stlUInt8 *)aResult->mValue );
    aResult->mLength = 1 + sEnd - aLead;
    return STL_SUCCESS;
}

/* Carries what a piece of four digits (below 3 x 10^8) holds over 10^8 into the next piece. */
static inline void dtfCarryPiece( stlUInt64 * aPiece, stlUInt64 * aNext )
{
    stlUInt64 sCarry = ( *aPiece >= DTF_NUMERIC_LIMB_BASE ) ? ( ( *aPiece >= 2 * DTF_NUMERIC_LIMB_BASE ) ? 2 : 1 ) : 0;

    *aPiece -= sCarry * DTF_NUMERIC_LIMB_BASE;
    *aNext += sCarry;
}

/* The leading zero digits of a piece of four digits that is not zero; by sign bits, not by branches on the data. */
static inline stlInt32 dtfPieceLead( stlUInt64 aPiece )
{
    return (stlInt32)( ( ( aPiece - 1000000 ) >> 63 ) + ( ( aPiece - 10000 ) >> 63 ) + ( ( aPiece - 100 ) >> 63 ) );
}

/*
 * Writes the product of two operands of one limb each, given as halves
 * (dtfWordHalves), its last digit at aUnit.  Four products below 10^16
 * split at 10^8 give its pieces of four digits with no wide split, so the
 * digits are worked out sooner.  It is below 10^32 and not zero: 16 digits
 * at most, nothing to round.
 */
static inline stlStatus dtfMultiplyHalves( stlBool         aIsNegative,
                                           stlUInt64       aLeft,
                                           stlUInt64       aRight,
                                           stlInt32        aUnit,
                                           dtlDataValue  * aResult,
                                           stlErrorStack * aErrorStack )
{
    stlUInt64 sLeftHigh = aLeft & STL_UINT64_C( 0xFFFFFFFF );
    stlUInt64 sRightHigh = aRight & STL_UINT64_C( 0xFFFFFFFF );
    stlUInt64 sLow = ( aLeft >> 32 ) * ( aRight >> 32 );
    stlUInt64 sMiddle = sLeftHigh * ( aRight >> 32 ) + ( aLeft >> 32 ) * sRightHigh;    /* below 2 x 10^16 */
    stlUInt64 sHigh = sLeftHigh * sRightHigh;
    stlUInt64 sLowTop = sLow / DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sMiddleTop = sMiddle / DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sHighTop = sHigh / DTF_NUMERIC_LIMB_BASE;
    /* the pieces of 10^8 and 10^16, below 2 x 10^8 and 3 x 10^8 before their carries */
    stlUInt64 sSecond = sLowTop + sMiddle - sMiddleTop * DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sThird = sMiddleTop + sHigh - sHighTop * DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sFirst;
    stlUInt64 sSecondWord;
    stlInt32  sLead;
    stlInt32  sExponent = aUnit + 15;

    dtfCarryPiece( &sSecond, &sThird );
    dtfCarryPiece( &sThird, &sHighTop );
    /* the leading zero digits, from the top pieces' size while their digits are still being worked out */
    sLead = ( sHighTop != 0 ) ? dtfPieceLead( sHighTop ) : 4 + dtfPieceLead( sThird );
    sFirst = dtfDigitHalves( sHighTop, sThird );
    sSecondWord = dtfDigitHalves( sSecond, sLow - sLowTop * DTF_NUMERIC_LIMB_BASE );
    if( sFirst == 0 )
    {
        /* below 10^16: eight digits at most */
        sFirst = sSecondWord;
        sSecondWord = 0;
        sExponent -= 8;
        sLead = __builtin_ctzll( sFirst ) >> 3;
    }
    return dtfWriteProduct( aIsNegative, sExponent, sFirst, sSecondWord, 0, sLead, aResult, aErrorStack );
}

/*
 * Writes the product of two operands of four to ten digits, each given as
 * the halves of its last eight digits (dtfWordHalves) and the value of
 * those before them (below 10^4), its last digit at aUnit.  Its five
 * pieces of four digits come from nine products of pieces with no wide
 * split; it is below 10^40 and not zero, so 20 digits hold it whole.
 */
static inline stlStatus dtfMultiplyPieces( stlBool         aIsNegative,
                                           stlUInt64       aLeft,
                                           stlUInt64       aLeftTop,
                                           stlUInt64       aRight,
                                           stlUInt64       aRightTop,
                                           stlInt32        aUnit,
                                           dtlDataValue  * aResult,
                                           stlErrorStack * aErrorStack )
{
    stlUInt64 sA0 = aLeft >> 32;
    stlUInt64 sA1 = aLeft & STL_UINT64_C( 0xFFFFFFFF );
    stlUInt64 sB0 = aRight >> 32;
    stlUInt64 sB1 = aRight & STL_UINT64_C( 0xFFFFFFFF );
    /* the columns: below 10^16, 2 x 10^16, 10^16 + 2 x 10^12, 2 x 10^12 and 10^8 */
    stlUInt64 sColumn0 = sA0 * sB0;
    stlUInt64 sColumn1 = sA0 * sB1 + sA1 * sB0;
    stlUInt64 sColumn2 = sA0 * aRightTop + sA1 * sB1 + aLeftTop * sB0;
    stlUInt64 sColumn3 = sA1 * aRightTop + aLeftTop * sB1;
    stlUInt64 sTop0 = sColumn0 / DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sTop1 = sColumn1 / DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sTop2 = sColumn2 / DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sTop3 = sColumn3 / DTF_NUMERIC_LIMB_BASE;
    /* the pieces of 10^8 to 10^32 before their carries: below 2, 3, 2 and 1 x 10^8 (plus a little) */
    stlUInt64 sPiece1 = sTop0 + sColumn1 - sTop1 * DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sPiece2 = sTop1 + sColumn2 - sTop2 * DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sPiece3 = sTop2 + sColumn3 - sTop3 * DTF_NUMERIC_LIMB_BASE;
    stlUInt64 sPiece4 = sTop3 + aLeftTop * aRightTop;
    stlUInt64 sFirst;
    stlUInt64 sSecond;
    stlUInt64 sThird;
    stlInt32  sLead;
    stlInt32  sExponent = aUnit + 19;

    dtfCarryPiece( &sPiece1, &sPiece2 );
    dtfCarryPiece( &sPiece2, &sPiece3 );
    dtfCarryPiece( &sPiece3, &sPiece4 );
    sLead = ( sPiece4 != 0 ) ? dtfPieceLead( sPiece4 ) : 4 + dtfPieceLead( sPiece3 );
    sFirst = dtfDigitHalves( sPiece4, sPiece3 );
    sSecond = dtfDigitHalves( sPiece2, sPiece1 );
    sThird = dtfDigitHalves( sColumn0 - sTop0 * DTF_NUMERIC_LIMB_BASE, 0 );
    /* leading zero digits (an operand's may be zero) take whole words off the front */
    if( sFirst == 0 )
    {
        sFirst = sSecond;
        sSecond = sThird;
        sThird = 0;
        sExponent -= 8;
        if( sFirst == 0 )
        {
            sFirst = sSecond;
            sSecond = 0;
            sExponent -= 8;
        }
        sLead = __builtin_ctzll( sFirst ) >> 3;
    }
    return dtfWriteProduct( aIsNegative, sExponent, sFirst, sSecond, sThird, sLead, aResult, aErrorStack );
}

/*
 * The product of two wide operands: the columns of limb products (each
 * below 3 x 10^32) split at 10^16 apart from one another, then the carries
 * run.  Operands of one limb each give a product of at most 16 digits.
 */
static stlStatus dtfMultiplyWide( const dtfNumericWide * aLeft,
                                  const dtfNumericWide * aRight,
                                  dtlDataValue         * aResult,
                                  stlErrorStack        * aErrorStack )
{
    const stlUInt64 * sA = aLeft->mLimbs;
    const stlUInt64 * sB = aRight->mLimbs;
    dtfUInt128        sColumns[5];
    stlUInt64         sLimbs[3 + 6] = { 0, 0, 0 };    /* the writer reads up to three limbs below the product */
    stlUInt64         sHigh[5];
    stlUInt64         sLow[5];
    stlUInt64         sValue;
    stlUInt64         sCarry = 0;
    stlBool           sIsNegative = ( aLeft->mIsPositive == aRight->mIsPositive ) ? STL_FALSE : STL_TRUE;
    stlInt32          sTop = aLeft->mCount + aRight->mCount - 1;
    stlInt32          i;

    if( sTop == 1 )
    {
        return dtfMultiplyHalves( sIsNegative, aLeft->mHalves, aRight->mHalves, aLeft->mUnit + aRight->mUnit,
                                  aResult, aErrorStack );
    }
    /* limbs above an operand's count are zero: the columns are summed whole up to the top one, without a loop per count */
    sColumns[0] = (dtfUInt128)sA[0] * sB[0];
    sColumns[1] = (dtfUInt128)sA[0] * sB[1] + (dtfUInt128)sA[1] * sB[0];
    if( sTop > 2 )
    {
        sColumns[2] = (dtfUInt128)sA[0] * sB[2] + (dtfUInt128)sA[1] * sB[1] + (dtfUInt128)sA[2] * sB[0];
        if( sTop > 3 )
        {
            sColumns[3] = (dtfUInt128)sA[1] * sB[2] + (dtfUInt128)sA[2] * sB[1];
            sColumns[4] = (dtfUInt128)sA[2] * sB[2];
        }
    }
    for( i = 0; i < sTop; i++ )
    {
        sHigh[i] = dtfSplitChunk( sColumns[i], &sLow[i] );
    }
    for( i = 0; i < sTop; i++ )
    {
        /* below 4 x 10^16 + 3: the low part, the column below's high part (under 3 x 10^16) and what it carried */
        sValue = sLow[i] + sCarry;
        /* 0 to 3: compared out rather than divided, the next limb waits on it */
        sCarry = ( sValue < DTF_NUMERIC_CHUNK ) ? 0 : ( ( sValue < 2 * DTF_NUMERIC_CHUNK ) ? 1 :
                                                     ( ( sValue < 3 * DTF_NUMERIC_CHUNK ) ? 2 : 3 ) );
        sLimbs[3 + i] = sValue - sCarry * DTF_NUMERIC_CHUNK;
        sCarry += sHigh[i];
    }
    sLimbs[3 + sTop] = sCarry;
    /* a product of m and n limbs reaches limb m + n - 1 or ends one below it */
    sTop -= ( sLimbs[3 + sTop] == 0 ) ? 1 : 0;
    return dtfFinishProduct( sIsNegative, &sLimbs[3], sTop, aLeft->mUnit + aRight->mUnit, aResult, aErrorStack );
}

#define DTF_NUMERIC_RUN_DIGITS  3    /* operands read quicker digit by digit than as a word */

/* Operands of up to 20 digits in limbs of eight; a refused image or a zero goes the general way. */
static __attribute__( ( noinline ) ) stlStatus dtfMultiplyAny( dtlDataValue  * aLeft,
                                                             dtlDataValue  * aRight,
                                                             dtlDataValue  * aResult,
                                                             stlErrorStack * aErrorStack )
{
    dtfNumericLimbs sLeft;
    dtfNumericLimbs sRight;
    dtfNumericWide  sLeftWide;
    dtfNumericWide  sRightWide;
    dtfNumericShort sLeftShort;
    dtfNumericShort sRightShort;

    if( ( dtfShortHeader( aLeft, DTF_NUMERIC_RUN_DIGITS, &sLeftShort ) == STL_TRUE ) &&
        ( dtfShortHeader( aRight, DTF_NUMERIC_RUN_DIGITS, &sRightShort ) == STL_TRUE ) &&
        ( dtfShortDigits( aLeft, &sLeftShort ) == STL_TRUE ) && ( dtfShortDigits( aRight, &sRightShort ) == STL_TRUE ) )
    {
        /* a product of six digits or fewer is quickest digit by digit */
        return dtfFinishShort( ( sLeftShort.mIsPositive == sRightShort.mIsPositive ) ? STL_FALSE : STL_TRUE,
                               (dtfUInt128)(stlUInt64)sLeftShort.mValue * (stlUInt64)sRightShort.mValue,
                               sLeftShort.mUnit + sRightShort.mUnit, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE,
                               aResult, aErrorStack );
    }
    if( ( dtfLoadWide( aLeft, &sLeftWide ) == STL_TRUE ) && ( dtfLoadWide( aRight, &sRightWide ) == STL_TRUE ) )
    {
        return dtfMultiplyWide( &sLeftWide, &sRightWide, aResult, aErrorStack );
    }
    /* the general reader pushes the error that names a refused image; an image it takes is zero here */
    STL_TRY( dtfReadLimbs( aLeft, &sLeft, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfReadLimbs( aRight, &sRight, aErrorStack ) == STL_SUCCESS );
    dtfSetZero( aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

#define DTF_NUMERIC_HALVES_MIN  5    /* image lengths of operands read as one word of two halves */
#define DTF_NUMERIC_HALVES_MAX  8
#define DTF_NUMERIC_PIECES_MAX  11   /* and of those read as two halves and a piece of two digits */

/* Two operands of four to ten digits, read as words; one that is refused or zero goes the general way. */
template <stlBool PIECES>
static __attribute__( ( noinline ) ) stlStatus dtfMultiplyWords( dtlDataValue  * aLeft,
                                                               dtlDataValue  * aRight,
                                                               dtlDataValue  * aResult,
                                                               stlErrorStack * aErrorStack )
{
    stlInt64       sMax = PIECES ? DTF_NUMERIC_PIECES_MAX : DTF_NUMERIC_HALVES_MAX;
    dtfNumericWide sLeft;
    dtfNumericWide sRight;
    stlBool        sIsNegative;

    /* checked again here, so that the reader drops its cases for other lengths */
    if( ( aLeft->mLength >= DTF_NUMERIC_HALVES_MIN ) && ( aLeft->mLength <= sMax ) &&
        ( aRight->mLength >= DTF_NUMERIC_HALVES_MIN ) && ( aRight->mLength <= sMax ) &&
        ( dtfLoadWide( aLeft, &sLeft ) == STL_TRUE ) && ( dtfLoadWide( aRight, &sRight ) == STL_TRUE ) )
    {
        sIsNegative = ( sLeft.mIsPositive == sRight.mIsPositive ) ? STL_FALSE : STL_TRUE;
        return PIECES ? dtfMultiplyPieces( sIsNegative, sLeft.mHalves, sLeft.mLimbs[1], sRight.mHalves, sRight.mLimbs[1],
                                           sLeft.mUnit + sRight.mUnit, aResult, aErrorStack ) :
                        dtfMultiplyHalves( sIsNegative, sLeft.mHalves, sRight.mHalves, sLeft.mUnit + sRight.mUnit,
                                           aResult, aErrorStack );
    }
    return dtfMultiplyAny( aLeft, aRight, aResult, aErrorStack );
}

/*
 * Operands of four to seven digits take the shortest road, those of up to
 * ten the next; each road is a function of its own, so that none carries
 * the registers and stack of the others.
 */
stlStatus dtfNumericMultiplication( dtlDataValue  * aLeft,
                                    dtlDataValue  * aRight,
                                    dtlDataValue  * aResult,
                                    stlErrorStack * aErrorStack )
{
    stlUInt64 sLeft = (stlUInt64)( aLeft->mLength - DTF_NUMERIC_HALVES_MIN );
    stlUInt64 sRight = (stlUInt64)( aRight->mLength - DTF_NUMERIC_HALVES_MIN );

    if( ( sLeft <= DTF_NUMERIC_HALVES_MAX - DTF_NUMERIC_HALVES_MIN ) &&
        ( sRight <= DTF_NUMERIC_HALVES_MAX - DTF_NUMERIC_HALVES_MIN ) )
    {
        return dtfMultiplyWords<STL_FALSE>( aLeft, aRight, aResult, aErrorStack );
    }
    if( ( sLeft <= DTF_NUMERIC_PIECES_MAX - DTF_NUMERIC_HALVES_MIN ) &&
        ( sRight <= DTF_NUMERIC_PIECES_MAX - DTF_NUMERIC_HALVES_MIN ) )
    {
        return dtfMultiplyWords<STL_TRUE>( aLeft, aRight, aResult, aErrorStack );
    }
    return dtfMultiplyAny( aLeft, aRight, aResult, aErrorStack );
}
