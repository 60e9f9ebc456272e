/*
 * dtfNumericDivide.cpp: NUMERIC division.
 *
 * The road is chosen by the two images:
 *   - operands in the normal form (1 to 20 digits, not zero, no leading
 *     zero digit, every byte in range): binary words, 16 quotient digits a
 *     step, by one hardware division or by a product with a reciprocal
 *     (dtfDivideWords), finished by the rounding writer of products;
 *   - any other: limbs of four digits (dtfReadLimbs).  A divisor of zero
 *     fails, a dividend of zero gives zero and a refused image gets the
 *     general decoder's error; otherwise a divisor below 10^16 takes eight
 *     quotient digits a hardware division, a longer one divides in limbs of
 *     16 digits, finished by the limb writer.
 * Both writers round at the 21st digit.
 * Instructions per quotient on the operands of dtfNumericArithmeticBench
 * (callgrind; its digit counts are decimal digits): the binary words take
 * 545 at 10 digits, 787 at 19 and 870 at 38.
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
 * The same quotient for operands in the normal form (1 to 20 digits, not
 * zero, no leading zero digit, every byte in range), in binary words: the
 * divisor as one to three words, the dividend's first divisor + 5 digits
 * as the first remainder (so that the first quotient limb has 5 or 6
 * digits) and its next 16 digits as two pieces of eight that come in after
 * it.  A divisor of up to nine digits fits a word: one hardware division
 * a quotient limb of 16 digits.  A longer one takes, a limb, a product of
 * the remainder's top bits by a reciprocal of its own top 64 bits, worked
 * out once: an estimate never above the limb, mended by the remainder.
 */
#define DTF_QUOTIENT_EXTRA   5     /* the first remainder's digits beyond the divisor's */
#define DTF_PADDED_WORDS     10    /* digit places -32 to 47 of an operand, eight a word */

/*
 * The digit values of an image's digits (1 to 20 of them, at aDigits) in
 * words of eight, the first digit in the lowest byte of aWords[4] and zero
 * at every other place of places -32 to 47; a refused byte sets *aBad.  No
 * byte outside the image is read, and the words are stored whole, so that
 * a read of one of them takes it straight from its store.
 */
static inline void dtfPadDigitValues( const stlUInt8 * aDigits,
                                      stlInt32         aCount,
                                      stlBool          aIsPositive,
                                      stlUInt64      * aWords,
                                      stlUInt64      * aBad )
{
    stlUInt64 sZero = aIsPositive ? DTF_BYTE_ONES : ( DTF_BYTE_ONES * 101 );    /* the zero digit in every byte */
    stlUInt64 sFirst = sZero;
    stlUInt64 sSecond = sZero;
    stlUInt64 sThird = sZero;
    stlUInt64 sWord;
    stlUInt32 sHead;
    stlUInt32 sTail;

    /* the last bytes read with those before them and moved down; two shifts where a count could make one 64 */
    if( aCount > 16 )
    {
        DTD_COPY_BYTES( &sFirst, aDigits, 8 );
        DTD_COPY_BYTES( &sSecond, aDigits + 8, 8 );
        DTD_COPY_BYTES( &sWord, aDigits + aCount - 8, 8 );
        sThird = ( sWord >> ( 8 * ( 24 - aCount ) ) ) | ( sZero << ( 8 * ( aCount - 16 ) ) );
    }
    else if( aCount > 8 )
    {
        DTD_COPY_BYTES( &sFirst, aDigits, 8 );
        DTD_COPY_BYTES( &sWord, aDigits + aCount - 8, 8 );
        sSecond = ( sWord >> ( 8 * ( 16 - aCount ) ) ) | ( ( sZero << 1 ) << ( 8 * ( aCount - 8 ) - 1 ) );
    }
    else if( aCount >= 4 )
    {
        /* two overlapping reads: the bytes they share land in the same places */
        DTD_COPY_BYTES( &sHead, aDigits, 4 );
        DTD_COPY_BYTES( &sTail, aDigits + aCount - 4, 4 );
        sFirst = sHead | ( (stlUInt64)sTail << ( 8 * ( aCount - 4 ) ) ) | ( ( sZero << 1 ) << ( 8 * aCount - 1 ) );
    }
    else
    {
        sFirst = aDigits[0] | ( (stlUInt64)aDigits[aCount >> 1] << ( 8 * ( aCount >> 1 ) ) ) |
            ( (stlUInt64)aDigits[aCount - 1] << ( 8 * ( aCount - 1 ) ) ) | ( sZero << ( 8 * aCount ) );
    }
    aWords[0] = 0;
    aWords[1] = 0;
    aWords[2] = 0;
    aWords[3] = 0;
    aWords[4] = dtfDigitValues( sFirst, aIsPositive, aBad );
    aWords[5] = ( aCount > 8 ) ? dtfDigitValues( sSecond, aIsPositive, aBad ) : 0;
    aWords[6] = ( aCount > 16 ) ? dtfDigitValues( sThird, aIsPositive, aBad ) : 0;
    aWords[7] = 0;
    aWords[8] = 0;
    aWords[9] = 0;
}

/* The value (below 10^16) of the eight digits from place aPlace (-32 to 40) of padded digit values. */
static inline stlUInt64 dtfPaddedPiece( const stlUInt64 * aWords, stlInt32 aPlace )
{
    stlUInt32         sFrom = (stlUInt32)( aPlace + 32 );
    stlUInt32         sShift = 8 * ( sFrom & 7 );
    const stlUInt64 * sWord = &aWords[sFrom >> 3];

    /* the next word's part in two steps, so that a shift of 0 takes none of it */
    return dtfHalvesValue( dtfPairDigits( ( sWord[0] >> sShift ) | ( ( sWord[1] << 1 ) << ( 63 - sShift ) ) ) );
}

/* ( aTop x 10^16 + aMiddle ) x 10^16 + aLow (aTop below 2^64, the others below 10^16) in three words. */
static inline void dtfChunkWords( stlUInt64 aTop, stlUInt64 aMiddle, stlUInt64 aLow, stlUInt64 * aWords )
{
    dtfUInt128 sHigh = (dtfUInt128)aTop * DTF_NUMERIC_CHUNK + aMiddle;
    dtfUInt128 sLowPart = (dtfUInt128)(stlUInt64)sHigh * DTF_NUMERIC_CHUNK + aLow;
    dtfUInt128 sHighPart = (dtfUInt128)(stlUInt64)( sHigh >> 64 ) * DTF_NUMERIC_CHUNK + (stlUInt64)( sLowPart >> 64 );

    aWords[0] = (stlUInt64)sLowPart;
    aWords[1] = (stlUInt64)sHighPart;
    aWords[2] = (stlUInt64)( sHighPart >> 64 );
}

/*
 * Divisors of 10 to 16 digits take two words, of 17 to 20 three (the top
 * one may be zero: the road goes by the count of digits, not by the value,
 * so that divisors of one length take one road).  A remainder (below
 * divisor x 10^16) shifted down by DTF_WINDOW_BASE(W) bits fits 128 bits
 * wherever the divisor's top bit stands.
 */
#define DTF_WINDOW_BASE( W )  ( ( (W) == 2 ) ? 50 : 96 )
#define DTF_REST_WORDS        3     /* a remainder is below 10^56 < 2^192 */

/*
 * A remainder that the estimate left at or above the divisor (of W words):
 * the divisor taken off while it goes, the times it went returned.  Out of
 * line, as it is seldom wanted and would crowd the registers of a step.
 */
template <stlInt32 W>
static __attribute__( ( noinline ) ) stlUInt64 dtfQuotientMend( const stlUInt64 * aDivisor, stlUInt64 * aRest )
{
    stlUInt64  sTemp[DTF_REST_WORDS];
    stlUInt64  sTimes = 0;
    stlUInt64  sBorrow;
    dtfUInt128 sDifference;
    stlInt32   i;

    for( ;; )
    {
        sBorrow = 0;
        for( i = 0; i < DTF_REST_WORDS; i++ )
        {
            sDifference = (dtfUInt128)aRest[i] - ( ( i < W ) ? aDivisor[i] : 0 ) - sBorrow;
            sTemp[i] = (stlUInt64)sDifference;
            sBorrow = (stlUInt64)( sDifference >> 64 ) & 1;
        }
        if( sBorrow != 0 )
        {
            return sTimes;
        }
        for( i = 0; i < DTF_REST_WORDS; i++ )
        {
            aRest[i] = sTemp[i];
        }
        sTimes++;
    }
}

/*
 * One quotient limb: the remainder (three words, below divisor x 10^16)
 * divided by the divisor of W words, the remainder left in it.
 * aReciprocal is 2^127 over one more than the divisor's top 64 bits; the
 * remainder's 64 bits it multiplies start 54 bits above those (a limb is
 * below 2^54), aPlace bits above bit DTF_WINDOW_BASE(W).
 */
template <stlInt32 W>
static inline stlUInt64 dtfQuotientStep( const stlUInt64 * aDivisor,
                                         stlUInt64         aReciprocal,
                                         stlInt32          aPlace,
                                         stlUInt64       * aRest )
{
    stlInt32   sWord = DTF_WINDOW_BASE( W ) / 64;
    stlInt32   sBit = DTF_WINDOW_BASE( W ) % 64;
    stlUInt64  sLow = ( aRest[sWord] >> sBit ) | ( aRest[sWord + 1] << ( 64 - sBit ) );
    stlUInt64  sHigh = ( aRest[sWord + 1] >> sBit ) |
        ( ( sWord + 2 < DTF_REST_WORDS ) ? ( aRest[sWord + 2 < DTF_REST_WORDS ? sWord + 2 : 0] << ( 64 - sBit ) ) : 0 );
    stlUInt64  sEstimate;
    stlUInt64  sCarry;
    dtfUInt128 sProduct;
    stlInt32   i;

    /*
     * Those bits times the reciprocal: never above the limb, and short of it
     * by two at most (under one for the divisor's bits below its top 64, as
     * the limb is below 2^54, and under one for the bits dropped).  The
     * high word's part in two steps, so that a place of 0 takes none of it.
     */
    sEstimate = (stlUInt64)( ( (dtfUInt128)( ( sLow >> aPlace ) | ( ( sHigh << 1 ) << ( 63 - aPlace ) ) ) *
                               aReciprocal ) >> 64 ) >> 9;

    /* the remainder less estimate x divisor: the borrow of each word joins the product's carry */
    sCarry = 0;
    for( i = 0; i < W; i++ )
    {
        sProduct = (dtfUInt128)sEstimate * aDivisor[i] + sCarry;
        sCarry = (stlUInt64)( sProduct >> 64 ) + ( ( aRest[i] < (stlUInt64)sProduct ) ? 1 : 0 );
        aRest[i] -= (stlUInt64)sProduct;
    }
    if( W < DTF_REST_WORDS )
    {
        /* with three words the product stays below the remainder: no carry out */
        aRest[W < DTF_REST_WORDS ? W : 0] -= sCarry;
    }

    /* short: the top two words of a remainder below the divisor nearly always tell so */
    if( ( ( W < DTF_REST_WORDS ) && ( aRest[W < DTF_REST_WORDS ? W : 0] != 0 ) ) ||
        ( ( ( (dtfUInt128)aRest[W - 1] << 64 ) | aRest[W - 2] ) >= ( ( (dtfUInt128)aDivisor[W - 1] << 64 ) | aDivisor[W - 2] ) ) )
    {
        sEstimate += dtfQuotientMend<W>( aDivisor, aRest );
    }
    return sEstimate;
}

/* The remainder (below the divisor) times 10^16 plus aPiece: below 2^192 still. */
static inline void dtfQuotientFeed( stlUInt64 * aRest, stlUInt64 aPiece )
{
    dtfUInt128 sProduct;
    stlUInt64  sCarry = aPiece;
    stlInt32   i;

    for( i = 0; i < DTF_REST_WORDS; i++ )
    {
        sProduct = (dtfUInt128)aRest[i] * DTF_NUMERIC_CHUNK + sCarry;
        aRest[i] = (stlUInt64)sProduct;
        sCarry = (stlUInt64)( sProduct >> 64 );
    }
}

/* The three quotient limbs by a divisor of W words (two or three), the first remainder in aRest. */
template <stlInt32 W>
static inline void dtfQuotientLimbs( const stlUInt64 * aDivisor,
                                     stlUInt64       * aRest,
                                     stlUInt64         aSecond,
                                     stlUInt64         aThird,
                                     stlUInt64       * aLimbs )
{
    dtfUInt128 sUpper = ( (dtfUInt128)aDivisor[W - 1] << 64 ) | aDivisor[W - 2];
    stlInt32   sLead;
    stlUInt64  sTop;
    stlUInt64  sReciprocal;
    stlUInt64  sUnused;

    /* the divisor's top 64 bits: it is at least 10^18 (two words) or 10^32 (three), so they lie in its top two */
    sLead = ( aDivisor[W - 1] != 0 ) ? __builtin_clzll( aDivisor[W - 1] ) : 64 + __builtin_clzll( aDivisor[W - 2] );
    sTop = (stlUInt64)( ( sUpper << sLead ) >> 64 );
    if( ( W == 3 ) && ( sLead > 64 ) )
    {
        /* a top word of zero: the lowest word's top bits come in too */
        sTop |= aDivisor[0] >> ( 128 - sLead );
    }

    /* 2^127 / ( top + 1 ), between 2^63 and 2^64; a top of all ones makes it 2^63 */
    sReciprocal = ( sTop == ~STL_UINT64_C( 0 ) ) ? ( STL_UINT64_C( 1 ) << 63 ) :
        dtfDivideWide( (dtfUInt128)1 << 127, sTop + 1, &sUnused );

    /* the divisor has 64 W - sLead bits: its top 64 start 64 below, the remainder's multiplied bits 54 above them */
    sLead = 64 * W - 10 - sLead - DTF_WINDOW_BASE( W );
    aLimbs[2] = dtfQuotientStep<W>( aDivisor, sReciprocal, sLead, aRest );
    dtfQuotientFeed( aRest, aSecond );
    aLimbs[1] = dtfQuotientStep<W>( aDivisor, sReciprocal, sLead, aRest );
    dtfQuotientFeed( aRest, aThird );
    aLimbs[0] = dtfQuotientStep<W>( aDivisor, sReciprocal, sLead, aRest );
}

/* The quotient of two images in the normal form; STL_FALSE (the general way) for anything else. */
static inline stlBool dtfDivideWords( const dtlDataValue * aDividend,
                                      const dtlDataValue * aDivisor,
                                      dtlDataValue       * aResult,
                                      stlErrorStack      * aErrorStack,
                                      stlStatus          * aStatus )
{
    const stlUInt8 * sDividendImage = (const stlUInt8 *)aDividend->mValue;
    const stlUInt8 * sDivisorImage = (const stlUInt8 *)aDivisor->mValue;
    stlInt64         sDividendCount = aDividend->mLength - 1;
    stlInt64         sDivisorCount = aDivisor->mLength - 1;
    stlUInt64        sDividendWords[DTF_PADDED_WORDS];
    dtfNumericWide   sDivisorWide;
    stlUInt64        sRemainder;
    stlUInt64        sRestTop;
    stlUInt64        sRestMiddle;
    stlUInt64        sRestLow;
    stlUInt64        sSecond;
    stlUInt64        sThird;
    stlUInt64        sDivisor[3];
    stlUInt64        sRest[DTF_REST_WORDS];
    stlUInt64        sLimbs[3 + 3] = { 0, 0, 0 };    /* the writer's three zero limbs below the quotient */
    stlUInt64        sBad = 0;
    stlBool          sDividendPositive;
    stlBool          sDivisorPositive;
    stlInt32         sPlace;

    if( ( (stlUInt64)( sDividendCount - 1 ) >= DTL_NUMERIC_MAX_DIGIT_COUNT ) ||
        ( (stlUInt64)( sDivisorCount - 1 ) >= DTL_NUMERIC_MAX_DIGIT_COUNT ) ||
        ( sDividendImage == NULL ) || ( sDivisorImage == NULL ) )
    {
        /* zero or a bad length */
        return STL_FALSE;
    }
    sDividendPositive = DTL_NUMERIC_IS_POSITIVE( sDividendImage[0] );
    sDivisorPositive = DTL_NUMERIC_IS_POSITIVE( sDivisorImage[0] );
    if( ( sDividendImage[1] == ( sDividendPositive ? 1 : 101 ) ) || ( sDivisorImage[1] == ( sDivisorPositive ? 1 : 101 ) ) )
    {
        /* a leading zero digit */
        return STL_FALSE;
    }

    dtfPadDigitValues( sDividendImage + 1, (stlInt32)sDividendCount, sDividendPositive, sDividendWords, &sBad );
    if( ( sBad != 0 ) || ( dtfLoadWide( aDivisor, &sDivisorWide ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }

    /* the divisor from its limbs of eight digits */
    dtfChunkWords( sDivisorWide.mLimbs[2], sDivisorWide.mLimbs[1], sDivisorWide.mLimbs[0], sDivisor );

    /*
     * The first remainder: the dividend's first divisor + 5 digits, in pieces
     * of eight ending there (the first of them, before place 0 unless the
     * divisor has 20 digits, at most the dividend's first digit).  The two
     * pieces after it are zero unless the dividend reaches them.
     */
    sPlace = (stlInt32)sDivisorCount + DTF_QUOTIENT_EXTRA;
    sRestTop = ( sDivisorCount == DTL_NUMERIC_MAX_DIGIT_COUNT ) ? ( sDividendWords[4] & 0xFF ) : 0;
    sRestMiddle = 0;
    sRestLow = 0;
    if( sPlace > 8 )
    {
        sRestLow = dtfPaddedPiece( sDividendWords, sPlace - 16 );
        if( sPlace > 16 )
        {
            sRestMiddle = dtfPaddedPiece( sDividendWords, sPlace - 24 );
        }
    }
    dtfChunkWords( sRestTop * DTF_NUMERIC_CHUNK + sRestMiddle, sRestLow, dtfPaddedPiece( sDividendWords, sPlace - 8 ),
                   sRest );
    sSecond = 0;
    sThird = 0;
    if( sDividendCount > sPlace )
    {
        sSecond = dtfPaddedPiece( sDividendWords, sPlace );
        if( sDividendCount > sPlace + 8 )
        {
            sThird = dtfPaddedPiece( sDividendWords, sPlace + 8 );
        }
    }

    if( sDivisorCount > 16 )
    {
        dtfQuotientLimbs<3>( sDivisor, sRest, sSecond, sThird, &sLimbs[3] );
    }
    else if( sDivisorCount > 9 )
    {
        dtfQuotientLimbs<2>( sDivisor, sRest, sSecond, sThird, &sLimbs[3] );
    }
    else
    {
        /* a divisor below 10^18, one word: the remainder stays below it, one division a limb */
        sLimbs[5] = dtfDivideWide( ( (dtfUInt128)sRest[1] << 64 ) | sRest[0], sDivisor[0], &sRemainder );
        sLimbs[4] = dtfDivideWide( (dtfUInt128)sRemainder * DTF_NUMERIC_CHUNK + sSecond, sDivisor[0], &sRemainder );
        sLimbs[3] = dtfDivideWide( (dtfUInt128)sRemainder * DTF_NUMERIC_CHUNK + sThird, sDivisor[0], &sRemainder );
    }

    /* 21 or 22 digits, the last 21 places below the dividend's lead less the divisor's */
    *aStatus = dtfFinishProduct( ( sDividendPositive == sDivisorPositive ) ? STL_FALSE : STL_TRUE, &sLimbs[3], 2,
                                 dtlNumericExponent( sDividendImage[0] ) - dtlNumericExponent( sDivisorImage[0] ) -
                                 ( DTF_NUMERIC_KEEP_DIGITS + 1 ), aResult, aErrorStack );
    return STL_TRUE;
}

/* Any pair of images: the general way, in limbs of four digits; zero and a refused image come here. */
static __attribute__( ( noinline ) ) stlStatus dtfDivideLimbs( dtlDataValue  * aDividend,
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

/* The road is chosen by the two images: see the head of this file. */
stlStatus dtfNumericDivision( dtlDataValue  * aDividend,
                              dtlDataValue  * aDivisor,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack )
{
    stlStatus sStatus;

    if( dtfDivideWords( aDividend, aDivisor, aResult, aErrorStack, &sStatus ) == STL_TRUE )
    {
        return sStatus;
    }
    return dtfDivideLimbs( aDividend, aDivisor, aResult, aErrorStack );
}
