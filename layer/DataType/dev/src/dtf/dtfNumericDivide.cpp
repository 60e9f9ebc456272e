/*
 * dtfNumericDivide.cpp: NUMERIC division.
 *
 * The road is chosen by the two images:
 *   - operands in the normal form (1 to 20 digits, not zero, no leading
 *     zero digit, every byte in range): binary words, one hardware division
 *     per 16 quotient digits (dtfDivideWords);
 *   - any other: limbs of four digits (dtfReadLimbs).  A divisor of zero
 *     fails, a dividend of zero gives zero and a refused image gets the
 *     general decoder's error; otherwise a divisor below 10^16 takes eight
 *     quotient digits a hardware division, a longer one divides in limbs of
 *     16 digits.
 * Both finish through the limb writer, which rounds the 21st digit.
 * Instructions per quotient on the operands of dtfNumericArithmeticBench
 * (callgrind; its digit counts are decimal digits): the binary words take
 * 799 at 10 digits and 966 at 19, against 965 and 1465 through the limbs.
 */
#include <dtfNumericInternal.h>

/* Exponent of the leading digit of a value that is not zero. */
static inline stlInt32 dtfLeadExponent( const dtfNumericLimbs * aLimbs )
{
    return aLimbs->mUnit + DTF_NUMERIC_LIMB_DIGITS * ( aLimbs->mCount - 1 ) +
        dtfLimbDigits( aLimbs->mLimbs[aLimbs->mCount - 1] ) - 1;
}

/*
 * Division: the dividend's limbs, shifted up by whole zero limbs so that
 * the integer quotient has at least 21 significant digits, are divided by
 * the divisor's (one hardware division per eight quotient digits for a
 * divisor below 10^16; otherwise the limbs paired into limbs of 16 digits,
 * each quotient limb estimated from the top two and corrected, the divisor
 * scaled first so its top limb is at least half the base).  The quotient
 * is exact and truncated, so its 21st digit decides the rounding.
 */
#define DTF_NUMERIC_DIVIDEND_LIMBS  18    /* five limbs, ten zero limbs, one for the scaling or pairing, and room */

/*
 * The same quotient in binary words, for operands in the normal form: the
 * divisor (at most 20 digits, below 2^133) as up to three words, the
 * dividend's digits fed into the remainder, and each quotient limb of 16
 * digits taken by one hardware division of the remainder's top words by
 * the divisor's (both shifted once so the divisor's top bit is set),
 * checked against the next word and at most one add-back (Knuth's
 * algorithm D).  Its three limbs hold the 21 or 22 digits of the quotient
 * the limb division takes.
 */
#define DTF_DIVISOR_WORDS    3
#define DTF_QUOTIENT_EXTRA   5     /* the first remainder's digits beyond the divisor's: a first limb of 5 or 6 */

typedef struct dtfQuotientWords
{
    stlUInt64 mDivisor[DTF_DIVISOR_WORDS];      /* least significant first */
    stlUInt64 mRest[DTF_DIVISOR_WORDS + 1];     /* below divisor x 10^16 */
    stlInt32  mShift;                           /* of both, to set the divisor's top bit */
} dtfQuotientWords;

/* aWords (aCount of them in use) = aWords x aFactor + aAdd; a carry out takes the next word.  The new count. */
static inline stlInt32 dtfWordsFeed( stlUInt64 * aWords, stlInt32 aCount, stlUInt64 aFactor, stlUInt64 aAdd )
{
    dtfUInt128 sProduct;
    stlUInt64  sCarry = aAdd;
    stlInt32   i;

    for( i = 0; i < aCount; i++ )
    {
        sProduct = (dtfUInt128)aWords[i] * aFactor + sCarry;
        aWords[i] = (stlUInt64)sProduct;
        sCarry = (stlUInt64)( sProduct >> 64 );
    }
    if( sCarry != 0 )
    {
        aWords[aCount++] = sCarry;
    }
    return aCount;
}

/*
 * The value of digits aFrom to aFrom + aCount - 1 (aCount at most eight) of
 * aLength digit bytes followed by zero digits; a refused byte marks *aBadWord or *aBad.
 */
static inline stlUInt64 dtfDigitPiece( const stlUInt8 * aDigits,
                                       stlInt32         aLength,
                                       stlBool          aIsPositive,
                                       stlInt32         aFrom,
                                       stlInt32         aCount,
                                       stlUInt64      * aBadWord,
                                       stlUInt32      * aBad )
{
    stlInt32  sTake = STL_MIN( aCount, aLength - aFrom );
    stlUInt64 sValue;

    if( sTake <= 0 )
    {
        return 0;
    }
    sValue = ( sTake == 8 ) ? dtfEightDigits( aDigits + aFrom, aIsPositive, aBadWord ) :
        dtfDigitRun( gDtfDigitValue.mRows[aIsPositive ? 1 : 0], aDigits + aFrom, sTake, aBad );
    return sValue * (stlUInt64)gDtfPow100Wide.mPowers[aCount - sTake];
}

/*
 * One quotient limb: the remainder (below divisor x 10^16) divided by the
 * divisor of N words, left in it; both are shifted so the divisor's top bit is set.
 */
template <stlInt32 N>
static inline stlUInt64 dtfQuotientStep( dtfQuotientWords * aWords )
{
    stlUInt64       * sRest = aWords->mRest;
    const stlUInt64 * sDivisor = aWords->mDivisor;
    stlUInt64         sEstimate;
    stlUInt64         sRemainder;
    stlUInt64         sCarry;
    dtfUInt128        sProduct;
    stlInt32          i;

    /* the remainder's top word is below the divisor's, so the quotient fits a word */
    sEstimate = dtfDivideWide( ( (dtfUInt128)sRest[N] << 64 ) | sRest[N - 1], sDivisor[N - 1], &sRemainder );
    if constexpr( N == 1 )
    {
        sRest[0] = sRemainder;
    }
    else
    {
        /* the divisor's next word takes the estimate down to the quotient or one above it */
        while( (dtfUInt128)sEstimate * sDivisor[N - 2] > ( ( (dtfUInt128)sRemainder << 64 ) | sRest[N - 2] ) )
        {
            sEstimate--;
            sRemainder += sDivisor[N - 1];
            if( sRemainder < sDivisor[N - 1] )
            {
                break;
            }
        }

        sCarry = 0;
        for( i = 0; i < N; i++ )
        {
            sProduct = (dtfUInt128)sEstimate * sDivisor[i] + sCarry;
            sCarry = (stlUInt64)( sProduct >> 64 ) + ( ( sRest[i] < (stlUInt64)sProduct ) ? 1 : 0 );
            sRest[i] -= (stlUInt64)sProduct;
        }
        if( sRest[N] < sCarry )
        {
            /* one too many: the divisor goes back, the carry out clearing the top word */
            sEstimate--;
            sCarry = 0;
            for( i = 0; i < N; i++ )
            {
                sProduct = (dtfUInt128)sRest[i] + sDivisor[i] + sCarry;
                sRest[i] = (stlUInt64)sProduct;
                sCarry = (stlUInt64)( sProduct >> 64 );
            }
        }
    }
    sRest[N] = 0;
    return sEstimate;
}

/*
 * The three quotient limbs, the later two each after the next eight
 * dividend digits come in (shifted as the remainder is: below 2^118 with it).
 */
template <stlInt32 N>
static inline void dtfQuotientLimbs( dtfQuotientWords * aWords, const stlUInt64 * aPieces, stlUInt64 * aLimbs )
{
    dtfUInt128 sProduct;
    dtfUInt128 sCarry;
    stlUInt64  sLimb;
    stlInt32   i;
    stlInt32   j;

    for( i = 2; i >= 0; i-- )
    {
        if( i < 2 )
        {
            /* a product, not a wide shift: the shift is below 64 */
            sCarry = (dtfUInt128)aPieces[1 - i] * ( STL_UINT64_C( 1 ) << aWords->mShift );
            for( j = 0; j < N; j++ )
            {
                sProduct = (dtfUInt128)aWords->mRest[j] * DTF_NUMERIC_CHUNK + sCarry;
                aWords->mRest[j] = (stlUInt64)sProduct;
                sCarry = sProduct >> 64;
            }
            aWords->mRest[N] = (stlUInt64)sCarry;
        }
        sLimb = dtfQuotientStep<N>( aWords );
        aLimbs[2 * i] = sLimb % DTF_NUMERIC_LIMB_BASE;
        aLimbs[2 * i + 1] = sLimb / DTF_NUMERIC_LIMB_BASE;
    }
}

/* aWords (aCount of them) shifted left by aShift (0 to 63) into the word above. */
static inline void dtfWordsShift( stlUInt64 * aWords, stlInt32 aCount, stlInt32 aShift )
{
    stlInt32 i;

    for( i = aCount; i > 0; i-- )
    {
        /* the lower word's part in two steps, so that a shift of 0 takes none of it */
        aWords[i] = ( aWords[i] << aShift ) | ( ( aWords[i - 1] >> 1 ) >> ( 63 - aShift ) );
    }
    aWords[0] <<= aShift;
}

/* The quotient of two images in the normal form; STL_FALSE (the general way) for anything else. */
static inline stlBool dtfDivideWords( const dtlDataValue * aDividend,
                                      const dtlDataValue * aDivisor,
                                      dtlDataValue       * aResult,
                                      stlErrorStack      * aErrorStack,
                                      stlStatus          * aStatus )
{
    dtfNumericShort  sDividend;
    dtfNumericShort  sDivisor;
    dtfQuotientWords sWords;
    const stlUInt8 * sDividendDigits;
    const stlUInt8 * sDivisorDigits;
    stlUInt64        sLimbs[DTF_NUMERIC_IMAGE_LIMBS + 1];
    stlUInt64        sPieces[2];
    stlUInt64        sBadWord = 0;
    stlUInt32        sBad = 0;
    stlInt32         sTopDigits;
    stlInt32         sWordCount;
    stlInt32         sRestCount;
    stlInt32         sCount;
    stlInt32         i;

    if( ( dtfShortHeader( aDividend, DTL_NUMERIC_MAX_DIGIT_COUNT, &sDividend ) == STL_FALSE ) ||
        ( dtfShortHeader( aDivisor, DTL_NUMERIC_MAX_DIGIT_COUNT, &sDivisor ) == STL_FALSE ) )
    {
        /* zero or a bad length */
        return STL_FALSE;
    }
    sDividendDigits = (const stlUInt8 *)aDividend->mValue + 1;
    sDivisorDigits = (const stlUInt8 *)aDivisor->mValue + 1;
    if( ( gDtfDigitValue.mRows[sDividend.mIsPositive ? 1 : 0][sDividendDigits[0]] == 0 ) ||
        ( gDtfDigitValue.mRows[sDivisor.mIsPositive ? 1 : 0][sDivisorDigits[0]] == 0 ) )
    {
        /* a leading zero digit */
        return STL_FALSE;
    }

    sWords.mDivisor[1] = 0;
    sWords.mDivisor[2] = 0;
    sCount = STL_MIN( 8, sDivisor.mCount );
    sWords.mDivisor[0] = dtfDigitPiece( sDivisorDigits, sDivisor.mCount, sDivisor.mIsPositive, 0, sCount,
                                        &sBadWord, &sBad );
    sWordCount = 1;
    for( i = 8; i < sDivisor.mCount; i += 8 )
    {
        sCount = STL_MIN( 8, sDivisor.mCount - i );
        sWordCount = dtfWordsFeed( sWords.mDivisor, sWordCount, (stlUInt64)gDtfPow100Wide.mPowers[sCount],
                                   dtfDigitPiece( sDivisorDigits, sDivisor.mCount, sDivisor.mIsPositive, i, sCount,
                                                  &sBadWord, &sBad ) );
    }

    /*
     * The dividend scaled to 21 digits more than the divisor: its first
     * divisor + 5 digits make the first remainder, two pieces of eight follow.
     */
    sTopDigits = sDivisor.mCount + DTF_QUOTIENT_EXTRA;
    sWords.mRest[1] = 0;
    sWords.mRest[2] = 0;
    sWords.mRest[3] = 0;
    sCount = STL_MIN( 8, sTopDigits );
    sWords.mRest[0] = dtfDigitPiece( sDividendDigits, sDividend.mCount, sDividend.mIsPositive, 0, sCount,
                                     &sBadWord, &sBad );
    sRestCount = 1;
    for( i = sCount; i < sTopDigits; i += sCount )
    {
        /* past the dividend's digits, the zeros at most eight a step (100^8 fits a word) */
        sCount = STL_MIN( 8, sTopDigits - i );
        sRestCount = dtfWordsFeed( sWords.mRest, sRestCount, (stlUInt64)gDtfPow100Wide.mPowers[sCount],
                                   dtfDigitPiece( sDividendDigits, sDividend.mCount, sDividend.mIsPositive, i, sCount,
                                                  &sBadWord, &sBad ) );
    }
    sPieces[0] = dtfDigitPiece( sDividendDigits, sDividend.mCount, sDividend.mIsPositive, sTopDigits, 8, &sBadWord, &sBad );
    sPieces[1] = dtfDigitPiece( sDividendDigits, sDividend.mCount, sDividend.mIsPositive, sTopDigits + 8, 8,
                                &sBadWord, &sBad );
    /* checked only now: a refused byte's piece is below 2^64 like any, so the words above had room */
    if( ( sBadWord != 0 ) || ( ( sBad & DTF_INVALID_DIGIT ) != 0 ) )
    {
        return STL_FALSE;
    }

    if( sWordCount == 1 )
    {
        /* one word needs no shift: the remainder's top word is below the divisor already */
        sWords.mShift = 0;
        dtfQuotientLimbs<1>( &sWords, sPieces, sLimbs );
    }
    else
    {
        sWords.mShift = __builtin_clzll( sWords.mDivisor[sWordCount - 1] );
        dtfWordsShift( sWords.mDivisor, sWordCount - 1, sWords.mShift );
        dtfWordsShift( sWords.mRest, sWordCount, sWords.mShift );
        if( sWordCount == 2 )
        {
            dtfQuotientLimbs<2>( &sWords, sPieces, sLimbs );
        }
        else
        {
            dtfQuotientLimbs<3>( &sWords, sPieces, sLimbs );
        }
    }

    *aStatus = dtfFinishLimbs( ( sDividend.mIsPositive == sDivisor.mIsPositive ) ? STL_FALSE : STL_TRUE,
                               sLimbs, 6, sDividend.mUnit - sDivisor.mUnit -
                               ( DTF_NUMERIC_KEEP_DIGITS + 1 + sDivisor.mCount - sDividend.mCount ),
                               DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, aResult, aErrorStack );
    return STL_TRUE;
}

stlStatus dtfNumericDivision( dtlDataValue  * aDividend,
                              dtlDataValue  * aDivisor,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack )
{
    dtfNumericLimbs sDividend;
    dtfNumericLimbs sDivisor;
    stlUInt64       sRemainder[DTF_NUMERIC_DIVIDEND_LIMBS];
    stlUInt64       sQuotient[DTF_NUMERIC_DIVIDEND_LIMBS + 1];
    stlUInt64     * sDivisorLimbs = sDivisor.mLimbs;
    stlUInt64       sNext;
    stlUInt64       sFactor;
    stlUInt64       sEstimate;
    stlUInt64       sRest;
    stlUInt64       sCarry;
    stlUInt64       sValue;
    stlUInt64       sBorrow;
    stlInt64        sDiff;
    stlInt32        sShift;
    stlInt32        sLength;
    stlInt32        n;
    stlInt32        i;
    stlInt32        j;
    stlStatus       sStatus;

    if( dtfDivideWords( aDividend, aDivisor, aResult, aErrorStack, &sStatus ) == STL_TRUE )
    {
        return sStatus;
    }
    STL_TRY( dtfReadLimbs( aDividend, &sDividend, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfReadLimbs( aDivisor, &sDivisor, aErrorStack ) == STL_SUCCESS );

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

    /*
     * 21 digits more in the dividend than in the divisor: whole zero limbs
     * below it and, for the rest, its limbs taken times 100, 10^4 or 10^6.
     */
    sShift = DTF_NUMERIC_KEEP_DIGITS + 1 + ( dtfLeadExponent( &sDivisor ) - sDivisor.mUnit ) -
        ( dtfLeadExponent( &sDividend ) - sDividend.mUnit );
    sLength = sShift / DTF_NUMERIC_LIMB_DIGITS;
    for( i = 0; i < sLength; i++ )
    {
        sRemainder[i] = 0;
    }
    sFactor = gDtfPow100[sShift % DTF_NUMERIC_LIMB_DIGITS];
    sCarry = 0;
    for( i = 0; i < sDividend.mCount; i++ )
    {
        sValue = sDividend.mLimbs[i] * sFactor + sCarry;
        sCarry = sValue / DTF_NUMERIC_LIMB_BASE;
        sRemainder[sLength++] = sValue - sCarry * DTF_NUMERIC_LIMB_BASE;
    }
    if( sCarry != 0 )
    {
        sRemainder[sLength++] = sCarry;
    }
    n = sDivisor.mCount;

    if( n <= 2 )
    {
        /* a divisor below 10^16: eight digits of quotient a step, the remainder staying below the divisor */
        sValue = ( n == 2 ) ? sDivisorLimbs[1] * DTF_NUMERIC_LIMB_BASE + sDivisorLimbs[0] : sDivisorLimbs[0];
        sRemainder[sLength] = 0;
        sRest = 0;
        for( i = ( sLength - 1 ) & ~1; i >= 0; i -= 2 )
        {
            sEstimate = dtfDivideWide( (dtfUInt128)sRest * ( DTF_NUMERIC_LIMB_BASE * DTF_NUMERIC_LIMB_BASE ) +
                                       sRemainder[i + 1] * DTF_NUMERIC_LIMB_BASE + sRemainder[i], sValue, &sRest );
            sQuotient[i] = sEstimate % DTF_NUMERIC_LIMB_BASE;
            sQuotient[i + 1] = sEstimate / DTF_NUMERIC_LIMB_BASE;
        }
        sLength = ( sLength + 1 ) & ~1;
    }
    else
    {
        /*
         * Limbs of 16 digits: each quotient limb is estimated by one hardware
         * division of the top two limbs by the divisor's top one, corrected by
         * the next limb and at most once more after the subtraction (the
         * divisor scaled first so that its top limb is at least half the base).
         */
        stlUInt64 sWideDivisor[DTF_NUMERIC_IMAGE_LIMBS / 2];
        stlUInt64 sWide[DTF_NUMERIC_DIVIDEND_LIMBS / 2 + 2];
        stlUInt64 sLowPart;
        stlUInt64 sMultiple;
        dtfUInt128 sProduct;
        stlInt32  sWideCount = ( n + 1 ) / 2;
        stlInt32  sWideLength = ( sLength + 1 ) / 2;

        for( i = 0; i < sWideCount; i++ )
        {
            sWideDivisor[i] = ( ( 2 * i + 1 < n ) ? sDivisorLimbs[2 * i + 1] * DTF_NUMERIC_LIMB_BASE : 0 ) +
                sDivisorLimbs[2 * i];
        }
        sRemainder[sLength] = 0;
        for( i = 0; i < sWideLength; i++ )
        {
            sWide[i] = sRemainder[2 * i + 1] * DTF_NUMERIC_LIMB_BASE + sRemainder[2 * i];
        }

        sFactor = DTF_NUMERIC_CHUNK / ( sWideDivisor[sWideCount - 1] + 1 );
        /* each product splits on its own, so the divisions do not wait on one another; only a carry of one runs */
        sCarry = 0;
        for( i = 0; i < sWideCount; i++ )
        {
            sMultiple = dtfDivideWide( (dtfUInt128)sWideDivisor[i] * sFactor, DTF_NUMERIC_CHUNK, &sLowPart );
            sValue = sLowPart + sCarry;
            sBorrow = ( sValue >= DTF_NUMERIC_CHUNK ) ? 1 : 0;
            sWideDivisor[i] = sValue - sBorrow * DTF_NUMERIC_CHUNK;
            sCarry = sMultiple + sBorrow;
        }
        sCarry = 0;
        for( i = sShift / ( 2 * DTF_NUMERIC_LIMB_DIGITS ); i < sWideLength; i++ )    /* the limbs below are zero */
        {
            sMultiple = dtfDivideWide( (dtfUInt128)sWide[i] * sFactor, DTF_NUMERIC_CHUNK, &sLowPart );
            sValue = sLowPart + sCarry;
            sBorrow = ( sValue >= DTF_NUMERIC_CHUNK ) ? 1 : 0;
            sWide[i] = sValue - sBorrow * DTF_NUMERIC_CHUNK;
            sCarry = sMultiple + sBorrow;
        }
        sWide[sWideLength] = sCarry;
        n = sWideCount;

        for( j = sWideLength - n; j >= 0; j-- )
        {
            if( sWide[j + n] >= sWideDivisor[n - 1] )
            {
                sEstimate = DTF_NUMERIC_CHUNK - 1;
                sProduct = (dtfUInt128)sWide[j + n] * DTF_NUMERIC_CHUNK + sWide[j + n - 1] -
                    (dtfUInt128)sEstimate * sWideDivisor[n - 1];
            }
            else
            {
                sEstimate = dtfDivideWide( (dtfUInt128)sWide[j + n] * DTF_NUMERIC_CHUNK + sWide[j + n - 1],
                                           sWideDivisor[n - 1], &sRest );
                sProduct = sRest;
            }
            while( ( sProduct < DTF_NUMERIC_CHUNK ) &&
                   ( (dtfUInt128)sEstimate * sWideDivisor[n - 2] > sProduct * DTF_NUMERIC_CHUNK + sWide[j + n - 2] ) )
            {
                sEstimate--;
                sProduct += sWideDivisor[n - 1];
            }

            if( sEstimate == 0 )
            {
                /* the top limbs are below the divisor (the first step, mostly): nothing to subtract */
                sQuotient[2 * j] = 0;
                sQuotient[2 * j + 1] = 0;
                continue;
            }

            /*
             * Subtract estimate x divisor.  The products split on their own; only the
             * borrow (0, 1 or 2) runs from limb to limb.  Limbs are below 2^54, so a
             * signed difference shows it.
             */
            sNext = 0;
            sBorrow = 0;
            for( i = 0; i < n; i++ )
            {
                sMultiple = dtfDivideWide( (dtfUInt128)sEstimate * sWideDivisor[i], DTF_NUMERIC_CHUNK, &sLowPart );
                sDiff = (stlInt64)sWide[j + i] - (stlInt64)sLowPart - (stlInt64)sNext - (stlInt64)sBorrow;
                sBorrow = ( sDiff < 0 ) + ( sDiff < -(stlInt64)DTF_NUMERIC_CHUNK );
                sWide[j + i] = (stlUInt64)( sDiff + (stlInt64)( sBorrow * DTF_NUMERIC_CHUNK ) );
                sNext = sMultiple;
            }
            if( sWide[j + n] < sNext + sBorrow )
            {
                /* one too many: add the divisor back (the top limb ends at zero) */
                sEstimate--;
                sCarry = 0;
                for( i = 0; i < n; i++ )
                {
                    sValue = sWide[j + i] + sWideDivisor[i] + sCarry;
                    sCarry = ( sValue >= DTF_NUMERIC_CHUNK ) ? 1 : 0;
                    sWide[j + i] = sValue - sCarry * DTF_NUMERIC_CHUNK;
                }
            }
            sWide[j + n] = 0;
            sQuotient[2 * j] = sEstimate % DTF_NUMERIC_LIMB_BASE;
            sQuotient[2 * j + 1] = sEstimate / DTF_NUMERIC_LIMB_BASE;
        }
        sLength = 2 * ( sWideLength - n + 1 );
    }

    return dtfFinishLimbs( ( sDividend.mIsPositive == sDivisor.mIsPositive ) ? STL_FALSE : STL_TRUE,
                           sQuotient, sLength, sDividend.mUnit - sDivisor.mUnit - sShift,
                           DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, aResult, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}
