/*
 * dtfNumericInternal.h: what the NUMERIC operations share inside the
 * layer: the operand forms that more than one of them reads, the readers
 * of those forms, and the two writers that products and quotients finish
 * through (limbs of four digits, and of eight with the rounding on digit
 * bytes).  Each operation's own forms live in its file.
 *
 * Sums work on the digit bytes themselves, held in machine words;
 * products and quotients read their operands into binary limbs.  Either
 * way the exact result (a truncated quotient for a division) is then cut
 * to 20 digits, the 21st rounding half away from zero.  Images are checked
 * as they are read: a digit byte outside its range would otherwise steer
 * the arithmetic out of bounds or give a wrong result for a refused image.
 *
 * The eight forms of an operand, and who reads each:
 *   dtfNumericOperand   one digit a byte, from the general decoder here.
 *                       Every image a quicker reader refuses comes back to
 *                       it, so that the error names the fault; rounding to
 *                       decimal places reads it (dtfNumericRound.cpp).
 *   dtfNumericLimbs     limbs of four digits, read here: a product with an
 *                       operand of zero or a refused one, and quotients
 *                       outside the binary words' normal form.
 *   dtfNumericShort     the digits as one integer, read here: products of
 *                       operands of one to three digits.
 *   word halves         eight digits as two values below 10^8 in one word
 *                       (dtfWordHalves, here): the word roads of products.
 *   dtfNumericWide      limbs of eight digits, read here: every other
 *                       product of operands of up to 20 digits, and the
 *                       divisor of a quotient in binary words.
 *   padded digit values digit values in words with zero places around them
 *                       (dtfNumericDivide.cpp): the dividend of a quotient
 *                       in binary words, read in pieces of eight digits
 *                       from any place.
 *   top-aligned words   digit bytes from the top of one to three words
 *                       (dtfNumericAdd.cpp): sums of up to 20 digits whose
 *                       leads stand at most 20 places apart.
 *   dtfDigitRegister    32 digit bytes in four words (dtfNumericAdd.cpp):
 *                       every other sum.
 *
 * Everything here has internal linkage, so each operation's file holds its
 * own copy and the compiler decides its inlining there as for a function
 * of the file: there is no link-time optimisation to inline a call into
 * another file.  The readers and the limb writer are inline, as the quick
 * roads need them: when the wide reader was a call, with a frame for each
 * operand, a product of 19 decimal digits took 747 instructions against
 * 710 inlined (callgrind).  The general decoder and the limb reader stay off
 * the quick roads (zero, refused images, rounding to decimal places): they
 * are plain static, and the compiler keeps them out of line but where a
 * file calls one once.
 */
#ifndef _DTF_NUMERIC_INTERNAL_H_
#define _DTF_NUMERIC_INTERNAL_H_ 1

#include <dtdNumeric.h>

#define DTF_NUMERIC_KEEP_DIGITS   DTL_NUMERIC_MAX_DIGIT_COUNT
#define DTF_NUMERIC_LIMB_BASE     STL_UINT64_C( 100000000 )   /* four base-100 digits */
#define DTF_NUMERIC_LIMB_DIGITS   4
#define DTF_NUMERIC_CHUNK         STL_UINT64_C( 10000000000000000 )   /* a wide limb: eight base-100 digits */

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
[[maybe_unused]] static stlStatus dtfDecodeOperand( const dtlDataValue * aValue, dtfNumericOperand * aOperand, stlErrorStack * aErrorStack )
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

static inline void dtfSetZero( dtlDataValue * aResult )
{
    ( (stlUInt8 *)aResult->mValue )[0] = DTL_NUMERIC_ZERO_BYTE;
    aResult->mLength = 1;
}

/*
 * The operations work in limbs of four base-100 digits (below 10^8): a
 * product of two limbs and a sum of a few such products fit 64 bits.
 */
static_assert( __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a written limb's first digit byte is its word's low byte" );

#define DTF_NUMERIC_IMAGE_LIMBS    6     /* 20 digits that may start anywhere in a limb */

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

#define DTF_BYTE_ONES  STL_UINT64_C( 0x0101010101010101 )

/* Bit 7 of a byte set where a byte of aWord is outside the digit range of its sign. */
static inline stlUInt64 dtfBadDigitBytes( stlUInt64 aWord, stlBool aIsPositive )
{
    stlUInt64 sLow = aWord & ( DTF_BYTE_ONES * 0x7F );

    /* byte ranges 1..100 (positive) and 2..101: the low 7 bits plus these set bit 7 at a bound */
    return ( aWord | ( sLow + DTF_BYTE_ONES * ( aIsPositive ? 0x1B : 0x1A ) ) |
             ~( sLow + DTF_BYTE_ONES * ( aIsPositive ? 0x7F : 0x7E ) ) ) & ( DTF_BYTE_ONES * 0x80 );
}

typedef struct dtfNumericLimbs
{
    stlBool   mIsZero;
    stlBool   mIsPositive;
    stlInt32  mUnit;                              /* exponent of the last digit of mLimbs[0] */
    stlInt32  mCount;                             /* up to the highest limb that is not zero */
    stlUInt64 mLimbs[DTF_NUMERIC_IMAGE_LIMBS];    /* least significant first */
} dtfNumericLimbs;

static const stlUInt64 gDtfPow100[DTF_NUMERIC_LIMB_DIGITS + 1] = { 1, 100, 10000, 1000000, 100000000 };

/* Base-100 digits of a limb that is not zero. */
static inline stlInt32 dtfLimbDigits( stlUInt64 aLimb )
{
    return ( aLimb >= 1000000 ) ? 4 : ( ( aLimb >= 10000 ) ? 3 : ( ( aLimb >= 100 ) ? 2 : 1 ) );
}

/* The value of aCount digit bytes (at most nine) through a digit table, marking a refused byte in *aBad. */
static inline stlUInt64 dtfDigitRun( const stlUInt8 * aValues, const stlUInt8 * aBytes, stlInt32 aCount, stlUInt32 * aBad )
{
    stlUInt64 sValue = 0;
    stlUInt32 sDigit;
    stlInt32  i;

    for( i = 0; i < aCount; i++ )
    {
        sDigit = aValues[aBytes[i]];
        *aBad |= sDigit;
        sValue = sValue * 100 + ( sDigit & 0x7F );
    }
    return sValue;
}

/*
 * Reads an image into limbs, a limb's digits from the bytes through the
 * table that checks them; the last digit ends the first limb.  STL_FALSE
 * for an image the general decoder refuses (length, a lone byte, a digit
 * byte outside its sign's range).
 */
static inline stlBool dtfLoadLimbs( const dtlDataValue * aValue, dtfNumericLimbs * aLimbs )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;
    stlInt64         sLength = aValue->mLength;
    const stlUInt8 * sValues;
    stlUInt32        sBad = 0;
    stlUInt64        sBadWord = 0;
    stlUInt32        sWord;
    stlInt32         sCount;
    stlInt32         sLast;
    stlInt32         i;
    stlInt32         k = 0;

    if( ( sLength < 1 ) || ( sLength > DTL_NUMERIC_MAX_SIZE ) || ( sImage == NULL ) )
    {
        return STL_FALSE;
    }
    aLimbs->mIsPositive = DTL_NUMERIC_IS_POSITIVE( sImage[0] );
    if( sLength == 1 )
    {
        aLimbs->mIsZero = STL_TRUE;
        aLimbs->mCount = 0;
        return ( sImage[0] == DTL_NUMERIC_ZERO_BYTE ) ? STL_TRUE : STL_FALSE;
    }

    sCount = (stlInt32)sLength - 1;
    sLast = dtlNumericExponent( sImage[0] ) - sCount + 1;
    aLimbs->mUnit = sLast;
    sValues = gDtfDigitValue.mRows[aLimbs->mIsPositive ? 1 : 0];

    /* from the last byte back: whole limbs, then a top one */
    for( i = sCount; i >= DTF_NUMERIC_LIMB_DIGITS; i -= DTF_NUMERIC_LIMB_DIGITS )
    {
        /* four digit bytes in one word: checked, made digit values, paired, then joined */
        DTD_COPY_BYTES( &sWord, &sImage[i - 3], sizeof( sWord ) );
        /* the upper four bytes a digit byte of either sign */
        sBadWord |= dtfBadDigitBytes( sWord | STL_UINT64_C( 0x0202020200000000 ), aLimbs->mIsPositive );
        sWord = aLimbs->mIsPositive ? ( sWord - UINT32_C( 0x01010101 ) ) : ( UINT32_C( 0x65656565 ) - sWord );
        sWord = ( sWord & UINT32_C( 0x00FF00FF ) ) * 100 + ( ( sWord >> 8 ) & UINT32_C( 0x00FF00FF ) );
        aLimbs->mLimbs[k++] = (stlUInt64)( sWord & 0xFFFF ) * 10000 + ( sWord >> 16 );
    }
    if( i > 0 )
    {
        aLimbs->mLimbs[k++] = dtfDigitRun( sValues, &sImage[1], i, &sBad );
    }

    while( ( k > 0 ) && ( aLimbs->mLimbs[k - 1] == 0 ) )
    {
        k--;
    }
    aLimbs->mCount = k;
    aLimbs->mIsZero = ( k == 0 ) ? STL_TRUE : STL_FALSE;
    return ( ( ( sBad & DTF_INVALID_DIGIT ) == 0 ) && ( sBadWord == 0 ) ) ? STL_TRUE : STL_FALSE;
}

[[maybe_unused]] static stlStatus dtfReadLimbs( const dtlDataValue * aValue,
                                                dtfNumericLimbs    * aLimbs,
                                                stlErrorStack      * aErrorStack )
{
    dtfNumericOperand sOperand;

    if( dtfLoadLimbs( aValue, aLimbs ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }
    /* refused by both: the general decoder pushes the error that names the fault */
    (void)dtfDecodeOperand( aValue, &sOperand, aErrorStack );
    return STL_FAILURE;
}

/*
 * The exponent rule of a result: above 62 fails with aOverflowCode, below
 * -65 gives zero.  STL_TRUE when either happened, *aStatus then the
 * operation's status.
 */
static inline stlBool dtfOutOfRange( stlInt32        aExponent,
                                     stlInt32        aOverflowCode,
                                     dtlDataValue  * aResult,
                                     stlErrorStack * aErrorStack,
                                     stlStatus     * aStatus )
{
    if( aExponent > DTL_NUMERIC_MAX_EXPONENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, aOverflowCode, NULL, aErrorStack );
        *aStatus = STL_FAILURE;
        return STL_TRUE;
    }
    if( aExponent < DTL_NUMERIC_MIN_EXPONENT )
    {
        dtfSetZero( aResult );
        *aStatus = STL_SUCCESS;
        return STL_TRUE;
    }
    return STL_FALSE;
}

/*
 * The common result rule on limbs (least significant first, the last digit
 * of aLimbs[0] at exponent aUnit; aLimbs has room for aCount + 1): cut to
 * 20 significant digits, the 21st rounding half away from zero, trailing
 * zeros dropped, the exponent checked.
 */
static inline stlStatus dtfFinishLimbs( stlBool         aIsNegative,
                                        stlUInt64     * aLimbs,
                                        stlInt32        aCount,
                                        stlInt32        aUnit,
                                        stlInt32        aOverflowCode,
                                        dtlDataValue  * aResult,
                                        stlErrorStack * aErrorStack )
{
    stlUInt8 * sImage = (stlUInt8 *)aResult->mValue;
    stlUInt64  sRound;
    stlStatus  sStatus;
    stlUInt32  sWord;
    stlUInt32  sHigh;
    stlUInt32  sLow;
    stlInt32   sTop = aCount - 1;
    stlInt32   sFirst = 0;
    stlInt32   sLead;
    stlInt32   sCut;
    stlInt32   sPlace;
    stlInt32   sTrail;
    stlInt32   sSkip;
    stlInt32   sBytes;
    stlInt32   sPosition;
    stlInt32   j;
    stlInt32   sStart;
    stlInt32   sEnd;
    stlInt32   sExponent;
    stlInt32   i;

    while( ( sTop >= 0 ) && ( aLimbs[sTop] == 0 ) )
    {
        sTop--;
    }
    if( sTop < 0 )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }

    /* digit positions count from the last digit of aLimbs[0] */
    sLead = DTF_NUMERIC_LIMB_DIGITS * sTop + dtfLimbDigits( aLimbs[sTop] ) - 1;
    if( sLead >= DTF_NUMERIC_KEEP_DIGITS )
    {
        /* the last kept digit, and in its limb the places below it; the digit below it rounds */
        sCut = sLead - DTF_NUMERIC_KEEP_DIGITS + 1;
        sFirst = sCut / DTF_NUMERIC_LIMB_DIGITS;
        sPlace = sCut % DTF_NUMERIC_LIMB_DIGITS;
        /* a digit or a cut by multiplying up to a fixed divisor: no division by a variable */
        sRound = aLimbs[( sCut - 1 ) / DTF_NUMERIC_LIMB_DIGITS] *
            gDtfPow100[DTF_NUMERIC_LIMB_DIGITS - 1 - ( sCut - 1 ) % DTF_NUMERIC_LIMB_DIGITS] / 1000000 % 100;
        aLimbs[sFirst] = aLimbs[sFirst] * gDtfPow100[DTF_NUMERIC_LIMB_DIGITS - sPlace] / DTF_NUMERIC_LIMB_BASE *
            gDtfPow100[sPlace];
        if( sRound >= 50 )
        {
            aLimbs[sFirst] += gDtfPow100[sPlace];
            aLimbs[sTop + 1] = 0;
            for( i = sFirst; aLimbs[i] >= DTF_NUMERIC_LIMB_BASE; i++ )
            {
                aLimbs[i] -= DTF_NUMERIC_LIMB_BASE;
                aLimbs[i + 1]++;
            }
            if( aLimbs[sTop + 1] != 0 )
            {
                sTop++;
            }
            sLead = DTF_NUMERIC_LIMB_DIGITS * sTop + dtfLimbDigits( aLimbs[sTop] ) - 1;
        }
    }

    /* trailing zeros: whole limbs, then digits of the lowest limb kept */
    while( aLimbs[sFirst] == 0 )
    {
        sFirst++;
    }
    sTrail = ( aLimbs[sFirst] % 1000000 == 0 ) ? 3 :
             ( ( aLimbs[sFirst] % 10000 == 0 ) ? 2 : ( ( aLimbs[sFirst] % 100 == 0 ) ? 1 : 0 ) );

    sExponent = aUnit + sLead;
    if( dtfOutOfRange( sExponent, aOverflowCode, aResult, aErrorStack, &sStatus ) == STL_TRUE )
    {
        return sStatus;
    }

    sStart = DTF_NUMERIC_LIMB_DIGITS - 1 - ( sLead % DTF_NUMERIC_LIMB_DIGITS );    /* the top limb's leading zeros */
    sEnd = DTF_NUMERIC_LIMB_DIGITS * ( sTop - sFirst + 1 ) - sTrail;
    sImage[0] = aIsNegative ? (stlUInt8)( DTL_NUMERIC_MAX_EXPONENT - sExponent ) :
                              (stlUInt8)( 0x80 | ( sExponent + DTL_NUMERIC_EXPONENT_BIAS ) );

    /* every limb from the top down as four digit bytes in the result's encoding, stored straight into the image */
    sPosition = 1;
    for( i = sTop; i >= sFirst; i-- )
    {
        sHigh = (stlUInt32)aLimbs[i] / 10000;
        sLow = (stlUInt32)aLimbs[i] - sHigh * 10000;
        sWord = ( sHigh / 100 ) | ( ( sHigh % 100 ) << 8 ) | ( ( sLow / 100 ) << 16 ) | ( ( sLow % 100 ) << 24 );
        sWord = aIsNegative ? ( UINT32_C( 0x65656565 ) - sWord ) : ( sWord + UINT32_C( 0x01010101 ) );
        sSkip = ( i == sTop ) ? sStart : 0;
        sWord >>= 8 * sSkip;
        sBytes = STL_MIN( DTF_NUMERIC_LIMB_DIGITS - sSkip, 1 + sEnd - sStart - sPosition );
        if( sBytes == DTF_NUMERIC_LIMB_DIGITS )
        {
            DTD_COPY_BYTES( &sImage[sPosition], &sWord, sizeof( sWord ) );
        }
        else
        {
            for( j = 0; j < sBytes; j++ )
            {
                sImage[sPosition + j] = (stlUInt8)( sWord >> ( 8 * j ) );
            }
        }
        sPosition += sBytes;
    }
    aResult->mLength = 1 + sEnd - sStart;
    return STL_SUCCESS;
}

/*
 * Products and quotients of operands of at most 18 digits skip the limbs:
 * each operand is one integer, and a product of two of at most nine digits
 * fits 128 bits without rounding.  (Sums have their own word roads.)
 */
#define DTF_NUMERIC_SHORT_DIGITS   18
#define DTF_NUMERIC_WORD_DIGITS    9     /* 100^9 fits 64 bits with room for a carry */

typedef unsigned __int128 dtfUInt128;

/* aValue / aDivisor where the quotient fits a word (aValue's high word is below aDivisor). */
static inline stlUInt64 dtfDivideWide( dtfUInt128 aValue, stlUInt64 aDivisor, stlUInt64 * aRemainder )
{
#if defined( __x86_64__ )
    stlUInt64 sQuotient;
    stlUInt64 sRemainder;

    /* one hardware division; the library's wide division checks and branches around it */
    __asm__( "divq %4" : "=a"( sQuotient ), "=d"( sRemainder ) :
             "a"( (stlUInt64)aValue ), "d"( (stlUInt64)( aValue >> 64 ) ), "rm"( aDivisor ) );
    *aRemainder = sRemainder;
    return sQuotient;
#else
    *aRemainder = (stlUInt64)( aValue % aDivisor );
    return (stlUInt64)( aValue / aDivisor );
#endif
}

struct dtfPow100Table
{
    dtfUInt128 mPowers[DTF_NUMERIC_SHORT_DIGITS + 1];
};

static constexpr dtfPow100Table dtfMakePow100()
{
    dtfPow100Table sTable{};

    sTable.mPowers[0] = 1;
    for( stlInt32 i = 1; i <= DTF_NUMERIC_SHORT_DIGITS; i++ )
    {
        sTable.mPowers[i] = sTable.mPowers[i - 1] * 100;
    }
    return sTable;
}

static constexpr dtfPow100Table gDtfPow100Wide = dtfMakePow100();

typedef struct dtfNumericShort
{
    stlBool    mIsPositive;
    stlInt32   mUnit;      /* exponent of the last digit */
    stlInt32   mCount;     /* digits stored */
    dtfUInt128 mValue;     /* not zero */
} dtfNumericShort;

/* The halves (as dtfWordHalves gives them) of eight digit values in the bytes of a word, the first lowest. */
static inline stlUInt64 dtfPairDigits( stlUInt64 aDigits )
{
    aDigits = ( aDigits & STL_UINT64_C( 0x00FF00FF00FF00FF ) ) * 100 + ( ( aDigits >> 8 ) & STL_UINT64_C( 0x00FF00FF00FF00FF ) );
    return ( aDigits & STL_UINT64_C( 0x0000FFFF0000FFFF ) ) * 10000 + ( ( aDigits >> 16 ) & STL_UINT64_C( 0x0000FFFF0000FFFF ) );
}

/* The digit values of eight digit bytes in a word, each byte to its own; a refused byte sets *aBad. */
static inline stlUInt64 dtfDigitValues( stlUInt64 aWord, stlBool aIsPositive, stlUInt64 * aBad )
{
    *aBad |= dtfBadDigitBytes( aWord, aIsPositive );
    return aIsPositive ? ( aWord - DTF_BYTE_ONES ) : ( DTF_BYTE_ONES * 101 - aWord );
}

/*
 * The values of the first and the last four of eight digit bytes in a
 * word (the first byte lowest): the first four's in the low 32 bits, each
 * below 10^8.  A refused byte sets *aBad.
 */
static inline stlUInt64 dtfWordHalves( stlUInt64 aWord, stlBool aIsPositive, stlUInt64 * aBad )
{
    return dtfPairDigits( dtfDigitValues( aWord, aIsPositive, aBad ) );
}

/* The value of a word of halves from dtfWordHalves, below 10^16. */
static inline stlUInt64 dtfHalvesValue( stlUInt64 aHalves )
{
    return ( aHalves & STL_UINT64_C( 0xFFFFFFFF ) ) * DTF_NUMERIC_LIMB_BASE + ( aHalves >> 32 );
}

/* The value of eight digit bytes in a word (the first byte lowest), below 10^16; a refused byte sets *aBad. */
static inline stlUInt64 dtfWordValue( stlUInt64 aWord, stlBool aIsPositive, stlUInt64 * aBad )
{
    return dtfHalvesValue( dtfWordHalves( aWord, aIsPositive, aBad ) );
}

/* The value of eight digit bytes (below 10^16), checked, paired and joined in one word; a refused byte sets *aBad. */
static inline stlUInt64 dtfEightDigits( const stlUInt8 * aBytes, stlBool aIsPositive, stlUInt64 * aBad )
{
    stlUInt64 sWord;

    DTD_COPY_BYTES( &sWord, aBytes, sizeof( sWord ) );
    return dtfWordValue( sWord, aIsPositive, aBad );
}

/* Sign, digit count and last digit's exponent of a value of 1 to aMaxDigits digits; STL_FALSE otherwise. */
static inline stlBool dtfShortHeader( const dtlDataValue * aValue, stlInt32 aMaxDigits, dtfNumericShort * aShort )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;

    if( ( aValue->mLength < 2 ) || ( aValue->mLength > aMaxDigits + 1 ) || ( sImage == NULL ) )
    {
        return STL_FALSE;
    }
    aShort->mIsPositive = DTL_NUMERIC_IS_POSITIVE( sImage[0] );
    aShort->mCount = (stlInt32)aValue->mLength - 1;
    aShort->mUnit = dtlNumericExponent( sImage[0] ) - aShort->mCount + 1;
    return STL_TRUE;
}

/* The digits of a value whose header was read; STL_FALSE (the general way) for zero or a refused byte. */
static inline stlBool dtfShortDigits( const dtlDataValue * aValue, dtfNumericShort * aShort )
{
    const stlUInt8 * sDigits = (const stlUInt8 *)aValue->mValue + 1;
    const stlUInt8 * sValues = gDtfDigitValue.mRows[aShort->mIsPositive ? 1 : 0];
    stlInt32         sCount = aShort->mCount;
    stlUInt64        sBadWord = 0;
    stlUInt32        sBad = 0;
    stlUInt64        sHead;

    if( sCount < 8 )
    {
        aShort->mValue = dtfDigitRun( sValues, sDigits, sCount, &sBad );
    }
    else if( sCount < 16 )
    {
        sHead = dtfDigitRun( sValues, sDigits, sCount - 8, &sBad );
        aShort->mValue = (dtfUInt128)sHead * ( DTF_NUMERIC_LIMB_BASE * DTF_NUMERIC_LIMB_BASE ) +
            dtfEightDigits( sDigits + sCount - 8, aShort->mIsPositive, &sBadWord );
    }
    else
    {
        sHead = dtfDigitRun( sValues, sDigits, sCount - 16, &sBad );
        aShort->mValue = ( (dtfUInt128)sHead * ( DTF_NUMERIC_LIMB_BASE * DTF_NUMERIC_LIMB_BASE ) +
                           dtfEightDigits( sDigits + sCount - 16, aShort->mIsPositive, &sBadWord ) ) *
            ( DTF_NUMERIC_LIMB_BASE * DTF_NUMERIC_LIMB_BASE ) +
            dtfEightDigits( sDigits + sCount - 8, aShort->mIsPositive, &sBadWord );
    }
    return ( ( ( sBad & DTF_INVALID_DIGIT ) == 0 ) && ( sBadWord == 0 ) && ( aShort->mValue != 0 ) ) ?
        STL_TRUE : STL_FALSE;
}

/* An image of 1 to 20 digits that is not zero as limbs of eight digits; STL_FALSE for anything else. */
typedef struct dtfNumericWide
{
    stlBool   mIsPositive;
    stlInt32  mUnit;          /* exponent of the last digit of mLimbs[0] */
    stlInt32  mCount;         /* up to the highest limb that is not zero */
    stlUInt64 mLimbs[3];      /* least significant first, each below 10^16; zero from mCount up */
    stlUInt64 mHalves;        /* mLimbs[0] as from dtfWordHalves */
} dtfNumericWide;

/*
 * Reads an image into limbs of eight digits, the last digit ending the
 * first limb.  The digit bytes are read eight at a time, the first ones
 * left over padded with zero digits in front, so no loop runs per digit.
 */
static inline __attribute__( ( always_inline ) ) stlBool dtfLoadWide( const dtlDataValue * aValue, dtfNumericWide * aWide )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;
    const stlUInt8 * sDigits;
    stlInt64         sLength = aValue->mLength;
    stlUInt64        sBad = 0;
    stlUInt64        sZero;
    stlUInt64        sWord;
    stlUInt64        sHalves;
    stlUInt32        sFirst;
    stlUInt32        sLast;
    stlInt32         sCount;
    stlBool          sIsPositive;

    if( ( sLength < 2 ) || ( sLength > DTL_NUMERIC_MAX_SIZE ) || ( sImage == NULL ) )
    {
        return STL_FALSE;
    }
    sIsPositive = DTL_NUMERIC_IS_POSITIVE( sImage[0] );
    sDigits = sImage + 1;
    sCount = (stlInt32)sLength - 1;
    /* a byte of the digit 0 in the sign's encoding, in every byte */
    sZero = sIsPositive ? DTF_BYTE_ONES : ( DTF_BYTE_ONES * 101 );
    aWide->mIsPositive = sIsPositive;
    aWide->mUnit = dtlNumericExponent( sImage[0] ) - sCount + 1;
    aWide->mLimbs[1] = 0;
    aWide->mLimbs[2] = 0;

    if( sCount >= 8 )
    {
        /* the first bytes, read with those after them and moved to the top of a word */
        DTD_COPY_BYTES( &sWord, sDigits + sCount - 8, sizeof( sWord ) );
        sHalves = dtfWordHalves( sWord, sIsPositive, &sBad );
        DTD_COPY_BYTES( &sWord, sDigits, sizeof( sWord ) );
        if( sCount >= 16 )
        {
            aWide->mLimbs[1] = dtfEightDigits( sDigits + sCount - 16, sIsPositive, &sBad );
            if( sCount > 16 )
            {
                aWide->mLimbs[2] = dtfWordValue( ( sWord << ( 8 * ( 24 - sCount ) ) ) | ( sZero >> ( 8 * ( sCount - 16 ) ) ),
                                                 sIsPositive, &sBad );
            }
        }
        else if( sCount > 8 )
        {
            aWide->mLimbs[1] = dtfWordValue( ( sWord << ( 8 * ( 16 - sCount ) ) ) | ( sZero >> ( 8 * ( sCount - 8 ) ) ),
                                             sIsPositive, &sBad );
        }
    }
    else if( sCount >= 4 )
    {
        /* two overlapping reads: the bytes they share land in the same places */
        DTD_COPY_BYTES( &sFirst, sDigits, sizeof( sFirst ) );
        DTD_COPY_BYTES( &sLast, sDigits + sCount - 4, sizeof( sLast ) );
        sHalves = dtfWordHalves( ( (stlUInt64)sLast << 32 ) | ( (stlUInt64)sFirst << ( 8 * ( 8 - sCount ) ) ) |
                                 ( sZero >> ( 8 * sCount ) ), sIsPositive, &sBad );
    }
    else
    {
        sHalves = dtfWordHalves( ( (stlUInt64)sDigits[0] << ( 8 * ( 8 - sCount ) ) ) |
                                 ( (stlUInt64)sDigits[sCount >> 1] << ( 8 * ( 8 - sCount + ( sCount >> 1 ) ) ) ) |
                                 ( (stlUInt64)sDigits[sCount - 1] << 56 ) | ( sZero >> ( 8 * sCount ) ),
                                 sIsPositive, &sBad );
    }
    aWide->mHalves = sHalves;
    aWide->mLimbs[0] = dtfHalvesValue( sHalves );
    /* leading zero digits (never written by this layer) may leave top limbs zero */
    aWide->mCount = ( aWide->mLimbs[2] != 0 ) ? 3 : ( ( aWide->mLimbs[1] != 0 ) ? 2 : 1 );
    return ( ( sBad == 0 ) && ( ( sHalves | aWide->mLimbs[1] | aWide->mLimbs[2] ) != 0 ) ) ? STL_TRUE : STL_FALSE;
}

/* The eight base-100 digits of aHigh x 10^8 + aLow (each below 10^8) as the bytes of a word, the leading digit lowest. */
static inline stlUInt64 dtfDigitHalves( stlUInt64 aHigh, stlUInt64 aLow )
{
    stlUInt32 sHigh = (stlUInt32)aHigh;
    stlUInt32 sLow = (stlUInt32)aLow;
    /*
     * Digit i of a half x is q(i) - 100 q(i-1), q(i) being x over 10^(6-2i):
     * the three quotients are taken side by side, not one from another, and
     * one product by 25599 (256 x 100 - 1) takes each from its own byte and
     * 100 times it from the next.  Every digit is exact, so the sum is too.
     */
    stlUInt64 sQuotients = (stlUInt64)( sHigh / 1000000 ) + ( (stlUInt64)( sHigh / 10000 ) << 8 ) +
                           ( (stlUInt64)( sHigh / 100 ) << 16 ) + ( (stlUInt64)( sLow / 1000000 ) << 32 ) +
                           ( (stlUInt64)( sLow / 10000 ) << 40 ) + ( (stlUInt64)( sLow / 100 ) << 48 );

    return ( aHigh << 24 ) + ( aLow << 56 ) - sQuotients * 25599;
}

/* The eight base-100 digits of a value below 10^16 as the bytes of a word, the leading digit lowest. */
static inline stlUInt64 dtfDigitWord( stlUInt64 aValue )
{
    stlUInt64 sHigh = aValue / DTF_NUMERIC_LIMB_BASE;

    return dtfDigitHalves( sHigh, aValue - sHigh * DTF_NUMERIC_LIMB_BASE );
}

/* aLow's bytes from byte aSkip (0 to 7) up, aHigh's following them. */
static inline stlUInt64 dtfJoinBytes( stlUInt64 aLow, stlUInt64 aHigh, stlInt32 aSkip )
{
    /* two shifts for the high word, so that a skip of 0 needs no case of its own */
    return ( aLow >> ( 8 * aSkip ) ) | ( ( aHigh << 1 ) << ( 63 - 8 * aSkip ) );
}

/*
 * Writes the header and aCount (1 to 20) digits taken from the bytes of
 * aFirst, aSecond and aThird (digit values, the first in the lowest byte
 * of aFirst), each store inside the result's bytes.  The words stay in
 * registers: stored and read back whole they would wait on the stores.
 */
static inline void dtfStoreProduct( stlBool    aIsNegative,
                                    stlInt32   aExponent,
                                    stlUInt64  aFirst,
                                    stlUInt64  aSecond,
                                    stlUInt64  aThird,
                                    stlInt32   aCount,
                                    stlUInt8 * aImage )
{
    stlUInt64 sWord;
    stlUInt32 sHalf;

    aFirst = aIsNegative ? ( DTF_BYTE_ONES * 101 - aFirst ) : ( aFirst + DTF_BYTE_ONES );
    aSecond = aIsNegative ? ( DTF_BYTE_ONES * 101 - aSecond ) : ( aSecond + DTF_BYTE_ONES );
    aThird = aIsNegative ? ( DTF_BYTE_ONES * 101 - aThird ) : ( aThird + DTF_BYTE_ONES );
    aImage[0] = aIsNegative ? (stlUInt8)( DTL_NUMERIC_MAX_EXPONENT - aExponent ) :
                              (stlUInt8)( 0x80 | ( aExponent + DTL_NUMERIC_EXPONENT_BIAS ) );
    aImage++;
    /* the first eight or four bytes, then the last ones over them */
    if( aCount >= 16 )
    {
        DTD_COPY_BYTES( aImage, &aFirst, 8 );
        DTD_COPY_BYTES( aImage + 8, &aSecond, 8 );
        sWord = dtfJoinBytes( aSecond, aThird, aCount - 16 );
        DTD_COPY_BYTES( aImage + aCount - 8, &sWord, 8 );
    }
    else if( aCount >= 8 )
    {
        DTD_COPY_BYTES( aImage, &aFirst, 8 );
        sWord = dtfJoinBytes( aFirst, aSecond, aCount - 8 );
        DTD_COPY_BYTES( aImage + aCount - 8, &sWord, 8 );
    }
    else if( aCount >= 4 )
    {
        sHalf = (stlUInt32)aFirst;
        DTD_COPY_BYTES( aImage, &sHalf, 4 );
        sHalf = (stlUInt32)( aFirst >> ( 8 * ( aCount - 4 ) ) );
        DTD_COPY_BYTES( aImage + aCount - 4, &sHalf, 4 );
    }
    else
    {
        aImage[0] = (stlUInt8)aFirst;
        aImage[aCount >> 1] = (stlUInt8)( aFirst >> ( 8 * ( aCount >> 1 ) ) );
        aImage[aCount - 1] = (stlUInt8)( aFirst >> ( 8 * ( aCount - 1 ) ) );
    }
}

/* One past the last digit that is not zero among the 24 bytes of three words, of which the first is not zero. */
static inline stlInt32 dtfDigitsEnd( stlUInt64 aFirst, stlUInt64 aSecond, stlUInt64 aThird )
{
    /* clz counted unsigned: a signed count divided by 8 can become a division */
    return ( aThird != 0 ) ? 24 - (stlInt32)( (stlUInt32)__builtin_clzll( aThird ) >> 3 ) :
           ( ( aSecond != 0 ) ? 16 - (stlInt32)( (stlUInt32)__builtin_clzll( aSecond ) >> 3 ) :
                                8 - (stlInt32)( (stlUInt32)__builtin_clzll( aFirst ) >> 3 ) );
}

/* Adds one to the last of aBytes (4 or 8) digit bytes of a word; STL_TRUE when all were 99 and it carries out. */
static inline stlBool dtfAddOneDigit( stlUInt64 * aWord, stlInt32 aBytes )
{
    /* the digits turned so the last is lowest, a zero byte where one is 99 */
    stlUInt64 sNines = ( __builtin_bswap64( *aWord ) ^ STL_UINT64_C( 0x6363636363636363 ) ) >> ( 8 * ( 8 - aBytes ) );
    stlInt32  sAt;

    if( sNines == 0 )
    {
        *aWord = 0;
        return STL_TRUE;
    }
    /* the byte before the run of 99s takes the one; the run becomes zeros */
    sAt = aBytes - 1 - __builtin_ctzll( sNines ) / 8;
    *aWord = ( *aWord & ( ( STL_UINT64_C( 2 ) << ( 8 * sAt + 7 ) ) - 1 ) ) + ( STL_UINT64_C( 1 ) << ( 8 * sAt ) );
    return STL_FALSE;
}

/*
 * Writes a product or a quotient given as limbs of eight digits (least
 * significant first, the last digit of aLimbs[0] at aUnit, aLimbs[aTop]
 * the highest that is not zero, three zero limbs below aLimbs[0]): cut to
 * 20 digits from the leading one, the 21st rounding half away from zero,
 * trailing zeros dropped, the exponent checked.  The top four limbs hold
 * the 21 digits wherever the lead stands in its limb.
 */
[[maybe_unused]] static stlStatus dtfFinishProduct( stlBool           aIsNegative,
                                   const stlUInt64 * aLimbs,
                                   stlInt32          aTop,
                                   stlInt32          aUnit,
                                   dtlDataValue    * aResult,
                                   stlErrorStack   * aErrorStack )
{
    stlUInt64 sDigits[4];
    stlUInt64 sWords[3];
    stlStatus sStatus;
    stlInt32  sLead;
    stlInt32  sExponent;
    stlInt32  sCount;
    stlInt32  i;

    /* the limbs below the product are zero: no digits to work out */
    for( i = 0; i < 4; i++ )
    {
        sDigits[i] = ( i <= aTop ) ? dtfDigitWord( aLimbs[aTop - i] ) : 0;
    }
    /* 24 digits from the leading one: 0 to 19 kept, 20 rounds (a zero below the product's last digit) */
    sLead = __builtin_ctzll( sDigits[0] ) >> 3;
    sWords[0] = dtfJoinBytes( sDigits[0], sDigits[1], sLead );
    sWords[1] = dtfJoinBytes( sDigits[1], sDigits[2], sLead );
    sWords[2] = dtfJoinBytes( sDigits[2], sDigits[3], sLead );
    sExponent = aUnit + 8 * aTop + 7 - sLead;
    if( ( ( sWords[2] >> 32 ) & 0xFF ) >= 50 )
    {
        sWords[2] &= STL_UINT64_C( 0xFFFFFFFF );
        if( ( dtfAddOneDigit( &sWords[2], 4 ) == STL_TRUE ) && ( dtfAddOneDigit( &sWords[1], 8 ) == STL_TRUE ) &&
            ( dtfAddOneDigit( &sWords[0], 8 ) == STL_TRUE ) )
        {
            /* twenty 99s rounded up: a new leading 1 */
            sWords[0] = 1;
            sExponent++;
        }
    }
    sWords[2] &= STL_UINT64_C( 0xFFFFFFFF );
    sCount = dtfDigitsEnd( sWords[0], sWords[1], sWords[2] );
    if( dtfOutOfRange( sExponent, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, aResult, aErrorStack, &sStatus ) == STL_TRUE )
    {
        return sStatus;
    }
    dtfStoreProduct( aIsNegative, sExponent, sWords[0], sWords[1], sWords[2], sCount, (stlUInt8 *)aResult->mValue );
    aResult->mLength = 1 + sCount;
    return STL_SUCCESS;
}

#endif /* _DTF_NUMERIC_INTERNAL_H_ */
