/*
 * dtfNumericInternal.h: what the NUMERIC operations share inside the
 * layer: the operand forms that more than one of them reads, the readers
 * of those forms, and the limb writer that products and quotients finish
 * through.  Each operation's own forms live in its file.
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
 *                       operands of one to three digits, and the lengths and
 *                       signs a quotient in binary words starts from.
 *   word halves         eight digits as two values below 10^8 in one word
 *                       (dtfWordHalves, here): the word roads of products.
 *   dtfNumericWide      limbs of eight digits (dtfNumericMultiply.cpp):
 *                       every other product of operands of up to 20 digits.
 *   dtfQuotientWords    binary words (dtfNumericDivide.cpp): quotients of
 *                       operands in the normal form.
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

/*
 * The values of the first and the last four of eight digit bytes in a
 * word (the first byte lowest): the first four's in the low 32 bits, each
 * below 10^8.  A refused byte sets *aBad.
 */
static inline stlUInt64 dtfWordHalves( stlUInt64 aWord, stlBool aIsPositive, stlUInt64 * aBad )
{
    *aBad |= dtfBadDigitBytes( aWord, aIsPositive );
    aWord = aIsPositive ? ( aWord - DTF_BYTE_ONES ) : ( DTF_BYTE_ONES * 101 - aWord );
    aWord = ( aWord & STL_UINT64_C( 0x00FF00FF00FF00FF ) ) * 100 + ( ( aWord >> 8 ) & STL_UINT64_C( 0x00FF00FF00FF00FF ) );
    return ( aWord & STL_UINT64_C( 0x0000FFFF0000FFFF ) ) * 10000 + ( ( aWord >> 16 ) & STL_UINT64_C( 0x0000FFFF0000FFFF ) );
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

#endif /* _DTF_NUMERIC_INTERNAL_H_ */
