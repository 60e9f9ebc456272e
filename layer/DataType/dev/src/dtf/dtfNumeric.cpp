/*
 * dtfNumeric.cpp: NUMERIC arithmetic on the encoded images: addition,
 * subtraction, multiplication, division, rounding to decimal places and
 * the in-place sums.
 *
 * Sums work on the digit bytes themselves, held in machine words;
 * products and quotients read their operands into binary limbs.  Either
 * way the exact result (a truncated quotient for a division) is then cut
 * to 20 digits, the 21st rounding half away from zero.  Images are checked
 * as they are read: a digit byte outside its range would otherwise steer
 * the arithmetic out of bounds or give a wrong result for a refused image.
 */
#include <type_traits>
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

/* Copies an image into the result, negated on request; an image of zero digits gives zero. */
static void dtfCopyImage( const dtlDataValue * aValue, stlBool aIsZero, stlBool aNegate, dtlDataValue * aResult )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aValue->mValue;
    stlUInt8         sImage[DTL_NUMERIC_MAX_SIZE];
    stlInt64         sLength = aValue->mLength;
    stlInt64         i;

    if( aIsZero )
    {
        dtfSetZero( aResult );
        return;
    }
    if( aNegate )
    {
        sImage[0] = (stlUInt8)~sSource[0];
        for( i = 1; i < sLength; i++ )
        {
            sImage[i] = (stlUInt8)( 102 - sSource[i] );
        }
    }
    else
    {
        stlMemmove( sImage, sSource, (stlSize)sLength );
    }
    stlMemmove( aResult->mValue, sImage, (stlSize)sLength );
    aResult->mLength = sLength;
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

static stlStatus dtfReadLimbs( const dtlDataValue * aValue,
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

/* Exponent of the leading digit of a value that is not zero. */
static inline stlInt32 dtfLeadExponent( const dtfNumericLimbs * aLimbs )
{
    return aLimbs->mUnit + DTF_NUMERIC_LIMB_DIGITS * ( aLimbs->mCount - 1 ) +
        dtfLimbDigits( aLimbs->mLimbs[aLimbs->mCount - 1] ) - 1;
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
 * The digit register: 32 base-100 digits, one a byte, the digit at index i
 * in byte i % 8 of word i / 8 (least significant first).  Sums and
 * differences run on it as whole words: each digit byte of one side
 * carries a bias of 156, so a digit sum of 100 or more carries out of its
 * byte by plain binary addition, and the bytes that did not carry take the
 * bias back.  It is built and taken apart in machine words only, never
 * through bytes stored and read back as words.
 */
#define DTF_REGISTER_WORDS   4
#define DTF_DIGIT_BIAS       156
#define DTF_FINISH_LEAD      30    /* where the result rule puts the leading digit */

typedef struct dtfDigitRegister
{
    stlUInt64 mWords[DTF_REGISTER_WORDS];
} dtfDigitRegister;

/* A + B into aSum (which may be either); no carry leaves the top byte. */
static inline void dtfRegisterAdd( const dtfDigitRegister * aA, const dtfDigitRegister * aB, dtfDigitRegister * aSum )
{
    stlUInt64 sCarry = 0;
    stlUInt64 sBiased;
    stlUInt64 sPart;
    stlUInt64 sWord;
    stlUInt64 sCarryOut;
    stlUInt64 sCarried;
    stlInt32  w;

    for( w = 0; w < DTF_REGISTER_WORDS; w++ )
    {
        sBiased = aA->mWords[w] + DTF_BYTE_ONES * DTF_DIGIT_BIAS;
        sPart = sBiased + aB->mWords[w];
        sWord = sPart + sCarry;
        sCarryOut = (stlUInt64)( ( sPart < sBiased ) | ( sWord < sPart ) );
        /* bit 8k of the carry trace is the carry into byte k: shifted down, the carry out of byte k */
        sCarried = ( ( ( sBiased ^ aB->mWords[w] ^ sWord ) >> 8 ) | ( sCarryOut << 56 ) ) & DTF_BYTE_ONES;
        aSum->mWords[w] = sWord - ( sCarried ^ DTF_BYTE_ONES ) * DTF_DIGIT_BIAS;
        sCarry = sCarryOut;
    }
}

/* A - B into aDifference where A >= B: a byte that borrowed holds 156 too many. */
static inline void dtfRegisterSubtract( const dtfDigitRegister * aA,
                                        const dtfDigitRegister * aB,
                                        dtfDigitRegister       * aDifference )
{
    stlUInt64 sBorrow = 0;
    stlUInt64 sPart;
    stlUInt64 sWord;
    stlUInt64 sBorrowOut;
    stlUInt64 sBorrowed;
    stlInt32  w;

    for( w = 0; w < DTF_REGISTER_WORDS; w++ )
    {
        sPart = aA->mWords[w] - aB->mWords[w];
        sWord = sPart - sBorrow;
        sBorrowOut = (stlUInt64)( ( aA->mWords[w] < aB->mWords[w] ) | ( sPart < sBorrow ) );
        sBorrowed = ( ( ( aA->mWords[w] ^ aB->mWords[w] ^ sWord ) >> 8 ) | ( sBorrowOut << 56 ) ) & DTF_BYTE_ONES;
        aDifference->mWords[w] = sWord - sBorrowed * DTF_DIGIT_BIAS;
        sBorrow = sBorrowOut;
    }
}

/* -1, 0 or 1 as A is below, equal to or above B. */
static inline stlInt32 dtfRegisterCompare( const dtfDigitRegister * aA, const dtfDigitRegister * aB )
{
    stlInt32 w;

    for( w = DTF_REGISTER_WORDS - 1; w >= 0; w-- )
    {
        if( aA->mWords[w] != aB->mWords[w] )
        {
            return ( aA->mWords[w] < aB->mWords[w] ) ? -1 : 1;
        }
    }
    return 0;
}

/* Index of the highest digit that is not zero; -1 for zero. */
static inline stlInt32 dtfRegisterLead( const dtfDigitRegister * aRegister )
{
    stlInt32 w;

    for( w = DTF_REGISTER_WORDS - 1; w >= 0; w-- )
    {
        if( aRegister->mWords[w] != 0 )
        {
            return 8 * w + ( 63 - __builtin_clzll( aRegister->mWords[w] ) ) / 8;
        }
    }
    return -1;
}

/* The 64 bits of the four words from bit aBit (0 to 192) up, without indexing the words by a variable. */
static inline stlUInt64 dtfRegisterBits( const dtfDigitRegister * aRegister, stlInt32 aBit )
{
    stlUInt64 sLow;
    stlUInt64 sHigh;
    stlInt32  sWord = aBit >> 6;
    stlInt32  sShift = aBit & 63;

    sLow = ( sWord == 0 ) ? aRegister->mWords[0] : ( sWord == 1 ) ? aRegister->mWords[1] :
           ( sWord == 2 ) ? aRegister->mWords[2] : aRegister->mWords[3];
    sHigh = ( sWord == 0 ) ? aRegister->mWords[1] : ( sWord == 1 ) ? aRegister->mWords[2] :
            ( sWord == 2 ) ? aRegister->mWords[3] : 0;
    /* two shifts for the high word, so that a shift of 0 needs no case of its own */
    return ( sLow >> sShift ) | ( ( sHigh << 1 ) << ( 63 - sShift ) );
}

/*
 * Moves the digits aPlaces up (down when negative).  Digits moved out at
 * the bottom that are not all zero leave a 1 in the lowest byte: every
 * difference keeps its digits above that byte exact.
 */
static inline void dtfRegisterShift( dtfDigitRegister * aRegister, stlInt32 aPlaces )
{
    dtfDigitRegister sFrom = *aRegister;
    stlUInt64        sBelow;
    stlInt32         sBits = 8 * aPlaces;
    stlInt32         sWhole;
    stlInt32         sPart;

    if( sBits >= 0 )
    {
        /* whole words up, then the bits within them */
        sWhole = sBits >> 6;
        sPart = sBits & 63;
        aRegister->mWords[3] = ( sWhole == 0 ) ? sFrom.mWords[3] : ( sWhole == 1 ) ? sFrom.mWords[2] :
                               ( sWhole == 2 ) ? sFrom.mWords[1] : sFrom.mWords[0];
        aRegister->mWords[2] = ( sWhole == 0 ) ? sFrom.mWords[2] : ( sWhole == 1 ) ? sFrom.mWords[1] :
                               ( sWhole == 2 ) ? sFrom.mWords[0] : 0;
        aRegister->mWords[1] = ( sWhole == 0 ) ? sFrom.mWords[1] : ( sWhole == 1 ) ? sFrom.mWords[0] : 0;
        aRegister->mWords[0] = ( sWhole == 0 ) ? sFrom.mWords[0] : 0;
        aRegister->mWords[3] = ( aRegister->mWords[3] << sPart ) | ( ( aRegister->mWords[2] >> 1 ) >> ( 63 - sPart ) );
        aRegister->mWords[2] = ( aRegister->mWords[2] << sPart ) | ( ( aRegister->mWords[1] >> 1 ) >> ( 63 - sPart ) );
        aRegister->mWords[1] = ( aRegister->mWords[1] << sPart ) | ( ( aRegister->mWords[0] >> 1 ) >> ( 63 - sPart ) );
        aRegister->mWords[0] = aRegister->mWords[0] << sPart;
        return;
    }

    sBits = -sBits;
    sWhole = sBits >> 6;
    sPart = sBits & 63;
    sBelow = ( ( sWhole >= 1 ) ? sFrom.mWords[0] : 0 ) | ( ( sWhole >= 2 ) ? sFrom.mWords[1] : 0 ) |
             ( ( sWhole >= 3 ) ? sFrom.mWords[2] : 0 ) |
             ( dtfRegisterBits( &sFrom, 64 * sWhole ) & ( ( STL_UINT64_C( 1 ) << sPart ) - 1 ) );
    aRegister->mWords[0] = dtfRegisterBits( &sFrom, sBits ) | ( ( sBelow != 0 ) ? 1 : 0 );
    aRegister->mWords[1] = ( sBits < 192 ) ? dtfRegisterBits( &sFrom, sBits + 64 ) : 0;
    aRegister->mWords[2] = ( sBits < 128 ) ? dtfRegisterBits( &sFrom, sBits + 128 ) : 0;
    aRegister->mWords[3] = ( sBits < 64 ) ? ( sFrom.mWords[3] >> sPart ) : 0;
}

/*
 * The result rule on a register whose digit at index 0 stands at exponent
 * aUnit and whose leading digit is at most at index DTF_FINISH_LEAD: cut
 * to 20 significant digits, the 21st rounding half away from zero,
 * trailing zeros dropped, the exponent checked, the image written.
 */
static inline stlStatus dtfFinishRegister( stlBool            aIsNegative,
                                    dtfDigitRegister * aRegister,
                                    stlInt32           aUnit,
                                    stlInt32           aOverflowCode,
                                    dtlDataValue     * aResult,
                                    stlErrorStack    * aErrorStack )
{
    stlUInt8       * sImage = (stlUInt8 *)aResult->mValue;
    dtfDigitRegister sOne = { { 0, 0, 0, 0 } };
    stlUInt64        sWord;
    stlUInt32        sHalf;
    stlStatus        sStatus;
    stlInt32         sLead = dtfRegisterLead( aRegister );
    stlInt32         sExponent;
    stlInt32         sTrail;
    stlInt32         sCount;
    stlInt32         sTop;
    stlInt32         w;

    if( sLead < 0 )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }
    /* the lead to index 30: digits kept at 30..11, the one at 10 rounds */
    dtfRegisterShift( aRegister, DTF_FINISH_LEAD - sLead );
    aUnit -= DTF_FINISH_LEAD - sLead;
    sExponent = aUnit + DTF_FINISH_LEAD;
    sHalf = (stlUInt32)( aRegister->mWords[1] >> 16 ) & 0xFF;
    aRegister->mWords[0] = 0;
    aRegister->mWords[1] &= ~STL_UINT64_C( 0xFFFFFF );
    /* added whether it rounds up or not: a 1 or a 0, without a branch that guesses wrong half the time */
    sOne.mWords[1] = (stlUInt64)( sHalf >= 50 ) << 24;
    dtfRegisterAdd( aRegister, &sOne, aRegister );
    sExponent += ( ( aRegister->mWords[3] >> 56 ) != 0 ) ? 1 : 0;
    sTop = DTF_FINISH_LEAD + sExponent - ( aUnit + DTF_FINISH_LEAD );
    /* the lowest digit kept that is not zero: the lead is, so some word from 1 up is not zero */
    sTrail = ( aRegister->mWords[1] != 0 ) ? 8 + __builtin_ctzll( aRegister->mWords[1] ) / 8 :
             ( aRegister->mWords[2] != 0 ) ? 16 + __builtin_ctzll( aRegister->mWords[2] ) / 8 :
             24 + __builtin_ctzll( aRegister->mWords[3] ) / 8;

    if( dtfOutOfRange( sExponent, aOverflowCode, aResult, aErrorStack, &sStatus ) == STL_TRUE )
    {
        return sStatus;
    }

    /* the digits in the result's encoding, each written word taken straight from the register */
    for( w = 0; w < DTF_REGISTER_WORDS; w++ )
    {
        aRegister->mWords[w] = aIsNegative ? ( DTF_BYTE_ONES * 101 - aRegister->mWords[w] ) :
                                             ( aRegister->mWords[w] + DTF_BYTE_ONES );
    }
    sCount = sTop - sTrail + 1;
    sImage[0] = aIsNegative ? (stlUInt8)( DTL_NUMERIC_MAX_EXPONENT - sExponent ) :
                              (stlUInt8)( 0x80 | ( sExponent + DTL_NUMERIC_EXPONENT_BIAS ) );
    sImage++;
    /* image byte j holds the digit at index sTop - j; a run of k bytes from byte j is a word from index sTop - j - k + 1 */
    if( sCount >= 8 )
    {
        sWord = __builtin_bswap64( dtfRegisterBits( aRegister, 8 * ( sTop - 7 ) ) );
        DTD_COPY_BYTES( sImage, &sWord, 8 );
        if( sCount > 16 )
        {
            sWord = __builtin_bswap64( dtfRegisterBits( aRegister, 8 * ( sTop - 15 ) ) );
            DTD_COPY_BYTES( sImage + 8, &sWord, 8 );
        }
        sWord = __builtin_bswap64( dtfRegisterBits( aRegister, 8 * ( sTop - sCount + 1 ) ) );
        DTD_COPY_BYTES( sImage + sCount - 8, &sWord, 8 );
    }
    else if( sCount >= 4 )
    {
        stlUInt32 sHead = __builtin_bswap32( (stlUInt32)dtfRegisterBits( aRegister, 8 * ( sTop - 3 ) ) );
        stlUInt32 sTail = __builtin_bswap32( (stlUInt32)dtfRegisterBits( aRegister, 8 * ( sTop - sCount + 1 ) ) );
        DTD_COPY_BYTES( sImage, &sHead, 4 );
        DTD_COPY_BYTES( sImage + sCount - 4, &sTail, 4 );
    }
    else
    {
        sWord = dtfRegisterBits( aRegister, 8 * ( sTop - sCount + 1 ) );
        sImage[sCount - 1] = (stlUInt8)sWord;
        sImage[sCount >> 1] = (stlUInt8)( sWord >> ( 8 * ( sCount - 1 - ( sCount >> 1 ) ) ) );
        sImage[0] = (stlUInt8)( sWord >> ( 8 * ( sCount - 1 ) ) );
    }
    aResult->mLength = 1 + sCount;
    return STL_SUCCESS;
}

/*
 * The common result rule on limbs (least significant first, the last digit
 * of aLimbs[0] at exponent aUnit; aLimbs has room for aCount + 1): cut to
 * 20 significant digits, the 21st rounding half away from zero, trailing
 * zeros dropped, the exponent checked.
 */
static stlStatus dtfFinishLimbs( stlBool         aIsNegative,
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
 * Operands of at most 18 digits skip the limbs: each is one integer, a sum
 * of two such that aligned span at most 18 places and a product of two of
 * at most nine digits fit 128 bits, and neither needs rounding.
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

/* The aLength (1 to 8) bytes at aBytes as a big-endian number: the last byte lowest, zeros above the first. */
static inline stlUInt64 dtfSumBytes( const stlUInt8 * aBytes, stlInt32 aLength )
{
    stlUInt32 sHead32;
    stlUInt32 sTail32;
    stlUInt16 sHead16;
    stlUInt16 sTail16;

    /* two overlapping reads: the bytes they share land in the same places */
    if( aLength >= 4 )
    {
        DTD_COPY_BYTES( &sHead32, aBytes, 4 );
        DTD_COPY_BYTES( &sTail32, aBytes + aLength - 4, 4 );
        return ( (stlUInt64)__builtin_bswap32( sHead32 ) << ( 8 * ( aLength - 4 ) ) ) | __builtin_bswap32( sTail32 );
    }
    if( aLength == 1 )
    {
        return aBytes[0];
    }
    DTD_COPY_BYTES( &sHead16, aBytes, 2 );
    DTD_COPY_BYTES( &sTail16, aBytes + aLength - 2, 2 );
    return ( (stlUInt64)__builtin_bswap16( sHead16 ) << ( 8 * ( aLength - 2 ) ) ) | __builtin_bswap16( sTail16 );
}

/*
 * An image's digits as a register, the first digit byte at index 23 and
 * the top word free.  STL_FALSE for an image the general decoder refuses.
 */
#define DTF_LOAD_TOP  23

typedef struct dtfNumericDigits
{
    dtfDigitRegister mDigits;
    stlInt32         mUnit;         /* exponent of index 0 */
    stlInt32         mLead;         /* index of the leading digit; -1 for zero */
    stlBool          mIsPositive;
} dtfNumericDigits;

static inline stlBool dtfLoadDigits( const dtlDataValue * aValue, dtfNumericDigits * aDigits )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;
    const stlUInt8 * sBytes = sImage + 1;
    stlInt64         sLength = aValue->mLength;
    stlUInt64        sZero;
    stlUInt64        sBad = 0;
    stlUInt64        sWord;
    stlInt32         sCount;
    stlInt32         sTake;
    stlInt32         k;

    if( ( sLength < 1 ) || ( sLength > DTL_NUMERIC_MAX_SIZE ) || ( sImage == NULL ) )
    {
        return STL_FALSE;
    }
    aDigits->mIsPositive = DTL_NUMERIC_IS_POSITIVE( sImage[0] );
    if( sLength == 1 )
    {
        aDigits->mLead = -1;
        return ( sImage[0] == DTL_NUMERIC_ZERO_BYTE ) ? STL_TRUE : STL_FALSE;
    }

    sCount = (stlInt32)sLength - 1;
    sZero = aDigits->mIsPositive ? DTF_BYTE_ONES : ( DTF_BYTE_ONES * 101 );
    /* word 2 - k holds digit bytes 8k .. 8k + 7 */
    for( k = 0; k < 3; k++ )
    {
        sTake = sCount - 8 * k;
        if( sTake >= 8 )
        {
            DTD_COPY_BYTES( &sWord, &sBytes[8 * k], 8 );
            sWord = __builtin_bswap64( sWord );
        }
        else if( sTake <= 0 )
        {
            sWord = sZero;
        }
        else if( sCount >= 8 )
        {
            /* the last eight bytes, moved up past the ones read already */
            DTD_COPY_BYTES( &sWord, &sBytes[sCount - 8], 8 );
            sWord = ( __builtin_bswap64( sWord ) << ( 8 * ( 8 - sTake ) ) ) | ( sZero >> ( 8 * sTake ) );
        }
        else
        {
            sWord = ( dtfSumBytes( sBytes, sTake ) << ( 8 * ( 8 - sTake ) ) ) | ( sZero >> ( 8 * sTake ) );
        }
        sBad |= dtfBadDigitBytes( sWord, aDigits->mIsPositive );
        aDigits->mDigits.mWords[2 - k] = aDigits->mIsPositive ? ( sWord - DTF_BYTE_ONES ) : ( DTF_BYTE_ONES * 101 - sWord );
    }
    aDigits->mDigits.mWords[3] = 0;
    aDigits->mUnit = dtlNumericExponent( sImage[0] ) - DTF_LOAD_TOP;
    /* a leading zero digit is never written by this layer, but an image may hold one */
    aDigits->mLead = ( ( aDigits->mDigits.mWords[2] >> 56 ) != 0 ) ? DTF_LOAD_TOP : dtfRegisterLead( &aDigits->mDigits );
    return ( sBad == 0 ) ? STL_TRUE : STL_FALSE;
}

/*
 * Sums of two operands of 1 to 20 digits in a top-aligned register: digit
 * values one a byte, the first digit byte at the top.  The operand whose
 * lead stands higher is read as it is; the other moves down by the
 * difference of the leads, so the alignment is one shift and the result is
 * written from the top.  Spans of up to 16 places take one or two words and
 * nothing is cut; three words hold the 20 digits kept, the one that rounds
 * and, for a difference, the places whose borrow reaches them.
 */
#define DTF_SUM_MAX_LEAD_GAP  20    /* an operand further below the other leaves it as it is */

/*
 * A sign's digit byte coding as two words: digit = ( byte ^ flip ) - less,
 * byte = ( digit + less ) ^ flip, for every byte of a word at once (a
 * positive byte is digit + 1, a negative one 101 - digit).
 */
typedef struct dtfSumSign
{
    stlUInt64 mFlip;
    stlUInt64 mLess;
} dtfSumSign;

static inline dtfSumSign dtfSumSignOf( stlUInt64 aIsNegative )
{
    dtfSumSign sSign;

    /* by arithmetic: a branch on the sign guesses wrong half the time */
    sSign.mFlip = 0 - aIsNegative;
    sSign.mLess = DTF_BYTE_ONES + ( sSign.mFlip & ( DTF_BYTE_ONES * 153 ) );
    return sSign;
}

/* Digit values of eight image bytes; a byte outside its sign's range comes out above 99 (or borrows to 255). */
template <stlBool BY_SELECT>
static inline stlUInt64 dtfSumDigits( stlUInt64 aRaw, const dtfSumSign * aSign, stlUInt64 * aBad )
{
    /* by mask, or by choosing between the two codings: which of the two the compiler keeps registers for better */
    stlUInt64 sDigits = BY_SELECT ? ( ( aSign->mFlip != 0 ) ? ( DTF_BYTE_ONES * 101 - aRaw ) : ( aRaw - DTF_BYTE_ONES ) ) :
                                    ( ( aRaw ^ aSign->mFlip ) - aSign->mLess );

    *aBad |= sDigits | ( sDigits + DTF_BYTE_ONES * 28 );
    return sDigits;
}

/*
 * The digits of an image of aCount (1 to 8 * W) digit bytes from the top of
 * W words, zeros below; a byte outside its sign's range marks *aBad.
 */
template <stlInt32 W, stlBool BY_SELECT = STL_FALSE>
static inline void dtfSumLoad( const stlUInt8 * aImage, stlInt32 aCount, stlInt32 aBufferSize, const dtfSumSign * aSign,
                               stlUInt64 * aWords, stlUInt64 * aBad )
{
    const stlUInt8 * sBytes = aImage + 1;
    stlUInt64        sRaw;
    stlUInt64        sLast;
    stlInt32         sRest = aCount & 7;
    stlInt32         w;

    if( ( W == 2 ) && ( aCount > 8 ) )
    {
        /* 9 to 16 digits: the first eight, and the last eight moved up past them */
        DTD_COPY_BYTES( &sRaw, sBytes, 8 );
        aWords[0] = dtfSumDigits<BY_SELECT>( __builtin_bswap64( sRaw ), aSign, aBad );
        DTD_COPY_BYTES( &sRaw, &sBytes[aCount - 8], 8 );
        aWords[W - 1] = dtfSumDigits<BY_SELECT>( __builtin_bswap64( sRaw ), aSign, aBad ) << ( 8 * ( 16 - aCount ) );
        return;
    }
    for( w = 0; w < W; w++ )
    {
        aWords[w] = 0;
    }
    if( ( W == 1 ) && ( aBufferSize > 8 ) )
    {
        /* eight bytes fit the buffer: those past the image are taken for zero digits */
        DTD_COPY_BYTES( &sRaw, sBytes, 8 );
        sLast = ( ~STL_UINT64_C( 0 ) >> 1 ) >> ( 8 * aCount - 1 );
        sRaw = ( __builtin_bswap64( sRaw ) & ~sLast ) | ( ( aSign->mLess ^ aSign->mFlip ) & sLast );
        aWords[0] = dtfSumDigits<BY_SELECT>( sRaw, aSign, aBad );
        return;
    }
    if( aCount < 8 )
    {
        /*
         * a short image read whole as a number, byte 0 above the digits: what the coding does to byte 0
         * and the zeros above it stays there (a borrow only moves up), and is shifted out
         */
        sRaw = ( dtfSumBytes( aImage, aCount + 1 ) ^ aSign->mFlip ) - aSign->mLess;
        *aBad |= ( sRaw | ( sRaw + DTF_BYTE_ONES * 28 ) ) & ~( ~STL_UINT64_C( 0 ) << ( 8 * aCount ) );
        aWords[0] = sRaw << ( 64 - 8 * aCount );
        return;
    }
    /* whole words from the top, then the last eight bytes moved up past the ones read already */
    for( w = 0; w < W; w++ )
    {
        if( 8 * ( w + 1 ) <= aCount )
        {
            DTD_COPY_BYTES( &sRaw, &sBytes[8 * w], 8 );
            aWords[w] = dtfSumDigits<BY_SELECT>( __builtin_bswap64( sRaw ), aSign, aBad );
        }
    }
    if( ( W > 1 ) && ( sRest != 0 ) )
    {
        DTD_COPY_BYTES( &sRaw, &sBytes[aCount - 8], 8 );
        sLast = dtfSumDigits<BY_SELECT>( __builtin_bswap64( sRaw ), aSign, aBad ) << ( 8 * ( 8 - sRest ) );
        if( ( W == 2 ) || ( aCount < 16 ) )
        {
            aWords[W > 1 ? 1 : 0] = sLast;
        }
        else
        {
            aWords[W > 2 ? 2 : 0] = sLast;
        }
    }
}

/* Word aIndex of a top-aligned register, zero past either end. */
template <stlInt32 W>
static inline stlUInt64 dtfTopWord( const stlUInt64 * aWords, stlInt32 aIndex )
{
    return ( aIndex == 0 ) ? aWords[0] : ( ( W > 1 ) && ( aIndex == 1 ) ) ? aWords[W > 1 ? 1 : 0] :
           ( ( W > 2 ) && ( aIndex == 2 ) ) ? aWords[W > 2 ? 2 : 0] : 0;
}

/*
 * Moves the digits aPlaces (0 to 8 * W - 1) down, or up; zeros come in.
 * Digits moved out at the bottom that are not all zero leave a 1 in the
 * last byte.
 */
template <stlInt32 W, stlBool DOWN>
static inline void dtfTopShift( stlUInt64 * aWords, stlInt32 aPlaces )
{
    stlUInt64 sFrom[W];
    stlUInt64 sOut = 0;
    stlInt32  sWhole = aPlaces >> 3;
    stlInt32  sPart = 8 * ( aPlaces & 7 );
    stlInt32  w;

    for( w = 0; w < W; w++ )
    {
        sFrom[w] = aWords[w];
    }
    for( w = 0; w < W; w++ )
    {
        /* two shifts for the neighbouring word, so that a shift of 0 needs no case of its own */
        if constexpr( DOWN )
        {
            aWords[w] = ( dtfTopWord<W>( sFrom, w - sWhole ) >> sPart ) |
                ( ( dtfTopWord<W>( sFrom, w - sWhole - 1 ) << 1 ) << ( 63 - sPart ) );
            sOut |= ( w >= W - sWhole ) ? sFrom[w] : 0;
        }
        else
        {
            aWords[w] = ( dtfTopWord<W>( sFrom, w + sWhole ) << sPart ) |
                ( ( dtfTopWord<W>( sFrom, w + sWhole + 1 ) >> 1 ) >> ( 63 - sPart ) );
        }
    }
    if constexpr( DOWN )
    {
        sOut |= dtfTopWord<W>( sFrom, W - 1 - sWhole ) & ( ( STL_UINT64_C( 1 ) << sPart ) - 1 );
        aWords[W - 1] |= ( sOut != 0 ) ? 1 : 0;
    }
}

/*
 * The bias taken back from every byte whose bit 7 is set (156 to 255, so
 * nothing borrows across a byte).  Two words are done one at a time: no
 * byte's bias reaches the other word, so no 128-bit product is needed.
 */
static inline stlUInt64 dtfTakeBias( stlUInt64 aWord )
{
    return aWord - ( ( aWord >> 7 ) & DTF_BYTE_ONES ) * DTF_DIGIT_BIAS;
}

static inline dtfUInt128 dtfTakeBias( dtfUInt128 aWords )
{
    return ( (dtfUInt128)dtfTakeBias( (stlUInt64)( aWords >> 64 ) ) << 64 ) | dtfTakeBias( (stlUInt64)aWords );
}

/*
 * A + B into aSum (which may be either), the last word first; returns the
 * carry out of the top digit.  Each byte of A is biased by 156: a digit sum
 * of 100 or more carries out of its byte by plain binary addition and
 * leaves 0 to 99; any other leaves 156 to 255 (bit 7 set) and takes the
 * bias back.
 */
template <stlInt32 W>
static inline stlUInt64 dtfTopAdd( const stlUInt64 * aA, const stlUInt64 * aB, stlUInt64 * aSum )
{
    stlUInt64 sCarry = 0;
    stlUInt64 sBiased;
    stlUInt64 sPart;
    stlUInt64 sWord;
    stlInt32  w;

    for( w = W - 1; w >= 0; w-- )
    {
        sBiased = aA[w] + DTF_BYTE_ONES * DTF_DIGIT_BIAS;
        sPart = sBiased + aB[w];
        sWord = sPart + sCarry;
        sCarry = (stlUInt64)( ( sPart < sBiased ) | ( sWord < sPart ) );
        aSum[w] = dtfTakeBias( sWord );
    }
    return sCarry;
}

/* A - B into aDifference; returns the borrow out of the top digit.  A byte that borrowed holds 156 to 255: 156 too many. */
template <stlInt32 W>
static inline stlUInt64 dtfTopSubtract( const stlUInt64 * aA, const stlUInt64 * aB, stlUInt64 * aDifference )
{
    stlUInt64 sBorrow = 0;
    stlUInt64 sPart;
    stlUInt64 sWord;
    stlInt32  w;

    for( w = W - 1; w >= 0; w-- )
    {
        sPart = aA[w] - aB[w];
        sWord = sPart - sBorrow;
        sBorrow = (stlUInt64)( ( aA[w] < aB[w] ) | ( sPart < sBorrow ) );
        aDifference[w] = dtfTakeBias( sWord );
    }
    return sBorrow;
}

/* Zero digit bytes at the bottom of a register (8 * W when it is zero). */
template <stlInt32 W>
static inline stlInt32 dtfTopTrail( const stlUInt64 * aWords )
{
    stlInt32 w;

    for( w = W - 1; w >= 0; w-- )
    {
        if( aWords[w] != 0 )
        {
            return 8 * ( W - 1 - w ) + __builtin_ctzll( aWords[w] ) / 8;
        }
    }
    return 8 * W;
}

/*
 * The result from its top-aligned digits (aCount of them, 0 to 8 * W), a
 * carry digit (0 to 2) above them when not zero, at most 20 digits.  In a
 * buffer without room for whole words byte 0, the carry and the digits are
 * laid out as one big-endian run of words and stored in as few writes as
 * cover the length exactly.
 */
template <stlInt32 W>
static inline stlStatus dtfSumWrite( const dtfSumSign * aSign,
                                     stlUInt64          aCarry,
                                     stlUInt64        * aWords,
                                     stlInt32           aCount,
                                     stlInt32           aExponent,
                                     dtlDataValue     * aResult,
                                     stlErrorStack    * aErrorStack )
{
    stlUInt8 * sImage = (stlUInt8 *)aResult->mValue;
    stlUInt64  sRun[W + 1];
    stlUInt64  sHead;
    stlUInt64  sWord;
    stlStatus  sStatus;
    stlInt32   sLength;
    stlInt32   sShift;
    stlInt32   sTail;
    stlInt32   w;

    aExponent += ( aCarry != 0 ) ? 1 : 0;
    if( dtfOutOfRange( aExponent, DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, aResult, aErrorStack, &sStatus ) == STL_TRUE )
    {
        return sStatus;
    }
    sLength = 1 + ( ( aCarry != 0 ) ? 1 : 0 ) + aCount;
    aResult->mLength = sLength;
    if( aResult->mBufferSize >= DTL_NUMERIC_MAX_SIZE )
    {
        /*
         * room for the longest image: byte 0, the carry digit, then the digits as whole words from
         * behind the carry (over it when there is none); the bytes past the length are left as they
         * fall.  A third word would pass the room: its digits go as the last eight bytes instead.
         */
        sImage[0] = (stlUInt8)( ( 0x80 | ( aExponent + DTL_NUMERIC_EXPONENT_BIAS ) ) ^ aSign->mFlip );
        sImage[1] = (stlUInt8)( ( aCarry + aSign->mLess ) ^ aSign->mFlip );
        sImage += ( aCarry != 0 ) ? 2 : 1;
        /*
         * each word coded as it is stored, never written back: words stored one by one and read back
         * two at a time (as the compiler pairs them) would wait for the stores; the coding is bytewise,
         * so the last eight digits are coded after they are joined
         */
        for( w = 0; w < STL_MIN( W, 2 ); w++ )
        {
            sWord = __builtin_bswap64( ( aWords[w] + aSign->mLess ) ^ aSign->mFlip );
            DTD_COPY_BYTES( sImage + 8 * w, &sWord, 8 );
        }
        if( ( W > 2 ) && ( aCount > 16 ) )
        {
            sTail = aCount - 8;
            sWord = ( dtfTopWord<W>( aWords, sTail >> 3 ) << ( 8 * ( sTail & 7 ) ) ) |
                    ( ( dtfTopWord<W>( aWords, ( sTail >> 3 ) + 1 ) >> 1 ) >> ( 63 - 8 * ( sTail & 7 ) ) );
            sWord = __builtin_bswap64( ( sWord + aSign->mLess ) ^ aSign->mFlip );
            DTD_COPY_BYTES( sImage + sTail, &sWord, 8 );
        }
        return STL_SUCCESS;
    }

    /* byte 0, then the carry digit when there is one: the digits move down one or two bytes under them */
    sHead = ( (stlUInt64)( ( 0x80 | ( aExponent + DTL_NUMERIC_EXPONENT_BIAS ) ) ^ aSign->mFlip ) & 0xFF ) << 56;
    sHead |= ( aCarry != 0 ) ? ( ( ( ( aCarry + aSign->mLess ) ^ aSign->mFlip ) & 0xFF ) << 48 ) : 0;
    sShift = ( aCarry != 0 ) ? 16 : 8;
    for( w = 0; w < W; w++ )
    {
        sWord = ( aWords[w] + aSign->mLess ) ^ aSign->mFlip;
        sRun[w] = sHead | ( sWord >> sShift );
        sHead = sWord << ( 64 - sShift );
    }
    sRun[W] = sHead;

    if( sLength >= 8 )
    {
        sWord = __builtin_bswap64( sRun[0] );
        DTD_COPY_BYTES( sImage, &sWord, 8 );
        if( ( W > 1 ) && ( sLength >= 16 ) )
        {
            sWord = __builtin_bswap64( sRun[1] );
            DTD_COPY_BYTES( sImage + 8, &sWord, 8 );
        }
        /* the last eight bytes, taken across two words of the run */
        sTail = sLength - 8;
        if( sTail > 0 )
        {
            sWord = ( dtfTopWord<W + 1>( sRun, sTail >> 3 ) << ( 8 * ( sTail & 7 ) ) ) |
                ( ( dtfTopWord<W + 1>( sRun, ( sTail >> 3 ) + 1 ) >> 1 ) >> ( 63 - 8 * ( sTail & 7 ) ) );
            sWord = __builtin_bswap64( sWord );
            DTD_COPY_BYTES( sImage + sTail, &sWord, 8 );
        }
    }
    else if( sLength >= 4 )
    {
        stlUInt32 sFirst = __builtin_bswap32( (stlUInt32)( sRun[0] >> 32 ) );
        stlUInt32 sLast = __builtin_bswap32( (stlUInt32)( sRun[0] >> ( 64 - 8 * sLength ) ) );
        DTD_COPY_BYTES( sImage, &sFirst, 4 );
        DTD_COPY_BYTES( sImage + sLength - 4, &sLast, 4 );
    }
    else
    {
        stlUInt16 sFirst = __builtin_bswap16( (stlUInt16)( sRun[0] >> 48 ) );
        stlUInt16 sLast = __builtin_bswap16( (stlUInt16)( sRun[0] >> ( 64 - 8 * sLength ) ) );
        DTD_COPY_BYTES( sImage, &sFirst, 2 );
        DTD_COPY_BYTES( sImage + sLength - 2, &sLast, 2 );
    }
    return STL_SUCCESS;
}

template <stlInt32 W>
using dtfSumWord = std::conditional_t<W == 1, stlUInt64, dtfUInt128>;

static stlStatus dtfNumericAddGeneral( dtlDataValue  * aLeft,
                                       dtlDataValue  * aRight,
                                       stlBool         aSubtract,
                                       dtlDataValue  * aResult,
                                       stlErrorStack * aErrorStack );

/*
 * A sum or difference whose aligned digits span at most 8 * W places (one
 * or two words): exact, at most 17 digits.  A digit byte outside its
 * range or a first digit of zero sends the pair the general way.
 */
template <stlInt32 W>
__attribute__( ( always_inline ) ) static inline stlStatus dtfAddExact( dtlDataValue  * aLeft,
                                     dtlDataValue  * aRight,
                                     stlBool         aSubtract,
                                     stlUInt64       aLeftShift,
                                     stlUInt64       aRightShift,
                                     stlInt32        aExponent,
                                     dtlDataValue  * aResult,
                                     stlErrorStack * aErrorStack )
{
    const stlUInt8 * sLeftImage = (const stlUInt8 *)aLeft->mValue;
    const stlUInt8 * sRightImage = (const stlUInt8 *)aRight->mValue;
    typedef dtfSumWord<W> T;
    constexpr stlInt32 BITS = 64 * W;
    constexpr T        ONES = ~(T)0 / 255;
    stlUInt64          sLeftNegative = ( sLeftImage[0] >> 7 ) ^ 1;
    stlUInt64          sRightNegative = ( sRightImage[0] >> 7 ) ^ 1;
    dtfSumSign         sCoding;
    stlUInt64          sWords[W];
    stlUInt64          sBad = 0;
    stlUInt64          sLeftTop;
    stlUInt64          sNegative = sLeftNegative;
    stlInt32           sExponent = aExponent;
    T                  sLeft;
    T                  sRight;
    T                  sSwap;
    T                  sWork;
    stlUInt64          sCarry = 0;
    stlInt32           sLead;
    stlInt32           sCount;

    sCoding = dtfSumSignOf( sLeftNegative );
    dtfSumLoad<W, W == 2>( sLeftImage, (stlInt32)aLeft->mLength - 1, aLeft->mBufferSize, &sCoding, sWords, &sBad );
    sLeft = ( W == 1 ) ? (T)sWords[0] : (T)( ( (dtfUInt128)sWords[0] << 64 ) | sWords[W - 1] );
    sLeftTop = sWords[0];
    sCoding = dtfSumSignOf( sRightNegative );
    dtfSumLoad<W, W == 2>( sRightImage, (stlInt32)aRight->mLength - 1, aRight->mBufferSize, &sCoding, sWords, &sBad );
    sRight = ( W == 1 ) ? (T)sWords[0] : (T)( ( (dtfUInt128)sWords[0] << 64 ) | sWords[W - 1] );
    /* a first digit of zero (never written by this layer) is refused with the bad bytes: the top word wraps */
    sBad |= ( sWords[0] - ( STL_UINT64_C( 1 ) << 56 ) ) | ( sLeftTop - ( STL_UINT64_C( 1 ) << 56 ) );
    if( ( sBad & ( DTF_BYTE_ONES * 0x80 ) ) != 0 )
    {
        return dtfNumericAddGeneral( aLeft, aRight, aSubtract, aResult, aErrorStack );
    }
    /* one of the two moves, the one whose lead stands lower */
    if( aLeftShift != 0 )
    {
        sLeft >>= 8 * aLeftShift;
    }
    else
    {
        sRight >>= 8 * aRightShift;
    }

    if( sLeftNegative == ( sRightNegative ^ ( aSubtract != STL_FALSE ) ) )
    {
        /*
         * each byte of one side biased by 156: a digit sum of 100 or more carries out of its byte and
         * leaves 0 to 99, any other leaves 156 to 255, bit 7 set, and takes the bias back
         */
        sWork = sLeft + ONES * DTF_DIGIT_BIAS;
        sLeft = sWork + sRight;
        sCarry = ( sLeft < sWork ) ? 1 : 0;
        sLeft = dtfTakeBias( sLeft );
    }
    else
    {
        /* the bigger magnitude less the smaller: a byte that borrowed holds 156 to 255, 156 too many */
        if( sLeft < sRight )
        {
            sSwap = sLeft;
            sLeft = sRight;
            sRight = sSwap;
            sNegative ^= 1;
        }
        sLeft -= sRight;
        sLeft = dtfTakeBias( sLeft );
        if( sLeft == 0 )
        {
            dtfSetZero( aResult );
            return STL_SUCCESS;
        }
        if( ( sLeft >> ( BITS - 8 ) ) == 0 )
        {
            /* the lead cancelled: the first digit that is not zero to the top */
            sLead = ( ( W == 1 ) ? __builtin_clzll( (stlUInt64)sLeft ) :
                      ( ( sLeft >> ( BITS - 64 ) ) != 0 ) ? __builtin_clzll( (stlUInt64)( sLeft >> ( BITS - 64 ) ) ) :
                      64 + __builtin_clzll( (stlUInt64)sLeft ) ) >> 3;
            sLeft <<= 8 * sLead;
            sExponent -= sLead;
        }
    }

    if( W == 1 )
    {
        sCount = ( sLeft == 0 ) ? 0 : 8 - ( __builtin_ctzll( (stlUInt64)sLeft ) >> 3 );
        sWords[0] = (stlUInt64)sLeft;
    }
    else
    {
        sCount = ( (stlUInt64)sLeft != 0 ) ? 16 - ( __builtin_ctzll( (stlUInt64)sLeft ) >> 3 ) :
                 ( ( sLeft >> ( BITS - 64 ) ) != 0 ) ? 8 - ( __builtin_ctzll( (stlUInt64)( sLeft >> ( BITS - 64 ) ) ) >> 3 ) :
                 0;
        sWords[0] = (stlUInt64)( sLeft >> ( BITS - 64 ) );
        sWords[W - 1] = (stlUInt64)sLeft;
    }
    sCoding = dtfSumSignOf( sNegative );
    return dtfSumWrite<W>( &sCoding, sCarry, sWords, sCount, sExponent, aResult, aErrorStack );
}

/*
 * A sum or difference in three words: any two operands of 1 to 20 digits
 * whose leads are at most 20 places apart.  The 21st digit rounds half away
 * from zero; places below the third word that are not all zero leave a 1 in
 * its last byte, which a difference borrows from exactly as from them.
 */
__attribute__( ( noinline ) ) static stlStatus dtfAddRounded( dtlDataValue  * aLeft,
                                                              dtlDataValue  * aRight,
                                                              dtlDataValue  * aResult,
                                                              stlErrorStack * aErrorStack,
                                                              stlUInt64       aPlaces,
                                                              stlBool         aSubtract )
{
    /* aPlaces: the left and right moves down and the biased exponent, a byte each, in six registers of arguments */
    stlInt32         sLeftShift = (stlInt32)( aPlaces & 0xFF );
    stlInt32         sRightShift = (stlInt32)( ( aPlaces >> 8 ) & 0xFF );
    const stlUInt8 * sLeftImage = (const stlUInt8 *)aLeft->mValue;
    const stlUInt8 * sRightImage = (const stlUInt8 *)aRight->mValue;
    stlUInt64      sLeftNegative = ( sLeftImage[0] >> 7 ) ^ 1;
    stlUInt64      sRightNegative = ( sRightImage[0] >> 7 ) ^ 1;
    dtfSumSign     sLeftCoding;
    dtfSumSign     sRightCoding;
    dtfSumSign     sResultSign;
    stlUInt64      sLeft[3];
    stlUInt64      sRight[3];
    stlUInt64      sSum[3];
    stlUInt64      sOne[3] = { 0, 0, 0 };
    stlUInt64      sBad = 0;
    stlUInt64      sCarry = 0;
    stlUInt64      sNegative;
    stlUInt64      sSwap;
    stlUInt64      sWord;
    stlUInt64      sHalf;
    stlInt32       sExponent;
    stlInt32       sLead;
    stlInt32       sKeep;
    stlInt32       sCount;
    stlInt32       w;

    sLeftCoding = dtfSumSignOf( sLeftNegative );
    sRightCoding = dtfSumSignOf( sRightNegative );
    sNegative = sLeftNegative;
    sExponent = (stlInt32)( aPlaces >> 16 ) - DTL_NUMERIC_EXPONENT_BIAS;
    dtfSumLoad<3>( sLeftImage, (stlInt32)aLeft->mLength - 1, aLeft->mBufferSize, &sLeftCoding, sLeft, &sBad );
    dtfSumLoad<3>( sRightImage, (stlInt32)aRight->mLength - 1, aRight->mBufferSize, &sRightCoding, sRight, &sBad );
    sBad |= ( sLeft[0] - ( STL_UINT64_C( 1 ) << 56 ) ) | ( sRight[0] - ( STL_UINT64_C( 1 ) << 56 ) );
    if( ( sBad & ( DTF_BYTE_ONES * 0x80 ) ) != 0 )
    {
        return dtfNumericAddGeneral( aLeft, aRight, aSubtract, aResult, aErrorStack );
    }
    if( sLeftShift > 0 )
    {
        dtfTopShift<3, STL_TRUE>( sLeft, sLeftShift );
    }
    if( sRightShift > 0 )
    {
        dtfTopShift<3, STL_TRUE>( sRight, sRightShift );
    }

    if( sLeftNegative == ( sRightNegative ^ ( aSubtract != STL_FALSE ) ) )
    {
        sCarry = dtfTopAdd<3>( sLeft, sRight, sSum );
    }
    else
    {
        /* the bigger magnitude less the smaller: the two chosen by pointer, not swapped word by word */
        sSwap = 0;
        for( w = 2; w >= 0; w-- )
        {
            sSwap = ( sLeft[w] < sRight[w] ) ? 1 : ( sLeft[w] > sRight[w] ) ? 0 : sSwap;
        }
        sNegative ^= sSwap;
        (void)dtfTopSubtract<3>( ( sSwap != 0 ) ? sRight : sLeft, ( sSwap != 0 ) ? sLeft : sRight, sSum );
        if( sSum[0] < ( STL_UINT64_C( 1 ) << 56 ) )
        {
            /* the lead cancelled: the first digit that is not zero to the top */
            for( w = 0; ( w < 3 ) && ( sSum[w] == 0 ); w++ )
            {
            }
            if( w == 3 )
            {
                dtfSetZero( aResult );
                return STL_SUCCESS;
            }
            sLead = 8 * w + __builtin_clzll( sSum[w] ) / 8;
            dtfTopShift<3, STL_FALSE>( sSum, sLead );
            sExponent -= sLead;
        }
    }

    /* more than 20 digits: the 21st rounds half away from zero, those below it go */
    sKeep = DTL_NUMERIC_MAX_DIGIT_COUNT - (stlInt32)sCarry;
    sCount = 24 - dtfTopTrail<3>( sSum );
    if( sCount > sKeep )
    {
        sHalf = ( sSum[sKeep >> 3] >> ( 56 - 8 * ( sKeep & 7 ) ) ) & 0xFF;
        sSum[sKeep >> 3] &= ~( ~STL_UINT64_C( 0 ) >> ( 8 * ( sKeep & 7 ) ) );
        for( w = ( sKeep >> 3 ) + 1; w < 3; w++ )
        {
            sSum[w] = 0;
        }
        if( sHalf >= 50 )
        {
            /* the last digit kept goes up by one: a carry only from a 99, the whole register then */
            sWord = STL_UINT64_C( 1 ) << ( 56 - 8 * ( ( sKeep - 1 ) & 7 ) );
            if( ( ( sSum[( sKeep - 1 ) >> 3] >> ( 56 - 8 * ( ( sKeep - 1 ) & 7 ) ) ) & 0xFF ) < 99 )
            {
                sSum[( sKeep - 1 ) >> 3] += sWord;
            }
            else
            {
                sOne[( sKeep - 1 ) >> 3] = sWord;
                sCarry += dtfTopAdd<3>( sSum, sOne, sSum );
            }
        }
        sCount = 24 - dtfTopTrail<3>( sSum );
    }
    sResultSign = dtfSumSignOf( sNegative );
    return dtfSumWrite<3>( &sResultSign, sCarry, sSum, sCount, sExponent, aResult, aErrorStack );
}

/* Every other sum: zero, a lead digit of zero, operands far apart; a refused image gets the decoder's error. */
__attribute__( ( noinline ) ) static stlStatus dtfNumericAddGeneral( dtlDataValue  * aLeft,
                                                                    dtlDataValue  * aRight,
                                                                    stlBool         aSubtract,
                                                                    dtlDataValue  * aResult,
                                                                    stlErrorStack * aErrorStack )
{
    dtfNumericDigits   sLeft;
    dtfNumericDigits   sRight;
    dtfNumericDigits * sBig;
    dtfNumericDigits * sSmall;
    dtfNumericOperand  sOperand;
    stlBool            sRightPositive;
    stlInt32           sBigLead;
    stlInt32           sSmallLead;
    stlInt32           sUnit;
    stlUInt64          sSwap;
    stlUInt64          sWord;
    stlBool            sIsNegative;
    stlInt32           w;

    if( dtfLoadDigits( aLeft, &sLeft ) == STL_FALSE )
    {
        (void)dtfDecodeOperand( aLeft, &sOperand, aErrorStack );
        return STL_FAILURE;
    }
    if( dtfLoadDigits( aRight, &sRight ) == STL_FALSE )
    {
        (void)dtfDecodeOperand( aRight, &sOperand, aErrorStack );
        return STL_FAILURE;
    }

    if( sLeft.mLead < 0 )
    {
        dtfCopyImage( aRight, ( sRight.mLead < 0 ) ? STL_TRUE : STL_FALSE, aSubtract, aResult );
        return STL_SUCCESS;
    }
    if( sRight.mLead < 0 )
    {
        dtfCopyImage( aLeft, STL_FALSE, STL_FALSE, aResult );
        return STL_SUCCESS;
    }

    sRightPositive = aSubtract ? !sRight.mIsPositive : sRight.mIsPositive;
    if( sLeft.mUnit + sLeft.mLead >= sRight.mUnit + sRight.mLead )
    {
        sBig = &sLeft;
        sSmall = &sRight;
    }
    else
    {
        sBig = &sRight;
        sSmall = &sLeft;
    }
    sBigLead = sBig->mUnit + sBig->mLead;
    sSmallLead = sSmall->mUnit + sSmall->mLead;

    /* an operand more than 20 places below the other is not looked at */
    if( sBigLead - sSmallLead > DTF_NUMERIC_KEEP_DIGITS )
    {
        dtfCopyImage( ( sBig == &sLeft ) ? aLeft : aRight, STL_FALSE,
                      ( sBig == &sRight ) ? aSubtract : STL_FALSE, aResult );
        return STL_SUCCESS;
    }

    /* the bigger lead at index 23, the other operand placed by it */
    sUnit = sBigLead - DTF_LOAD_TOP;
    dtfRegisterShift( &sLeft.mDigits, sLeft.mUnit - sUnit );
    dtfRegisterShift( &sRight.mDigits, sRight.mUnit - sUnit );

    if( sLeft.mIsPositive == sRightPositive )
    {
        dtfRegisterAdd( &sLeft.mDigits, &sRight.mDigits, &sLeft.mDigits );
        sIsNegative = !sLeft.mIsPositive;
    }
    else
    {
        /* the bigger magnitude less the smaller, the two swapped by a mask rather than a branch */
        sSwap = ( dtfRegisterCompare( &sLeft.mDigits, &sRight.mDigits ) < 0 ) ? ~STL_UINT64_C( 0 ) : 0;
        for( w = 0; w < DTF_REGISTER_WORDS; w++ )
        {
            sWord = ( sLeft.mDigits.mWords[w] ^ sRight.mDigits.mWords[w] ) & sSwap;
            sLeft.mDigits.mWords[w] ^= sWord;
            sRight.mDigits.mWords[w] ^= sWord;
        }
        dtfRegisterSubtract( &sLeft.mDigits, &sRight.mDigits, &sLeft.mDigits );
        sIsNegative = ( sSwap != 0 ) ? !sRightPositive : !sLeft.mIsPositive;
    }
    return dtfFinishRegister( sIsNegative, &sLeft.mDigits, sUnit, DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE,
                              aResult, aErrorStack );
}

/*
 * A sum of two operands of 1 to 20 digits whose leads are at most 20 places
 * apart goes through the register of the words its span needs; every other
 * one, and an image the register's reader refuses, the general way.
 */
/*
 * A sum or difference spanning 17 to 20 places where only one operand, the
 * tail's, reaches past the 16th: the first 16 places are summed in two
 * words as in dtfAddExact<2>, and the tail (one to four digits) is that
 * operand's own digits, or their complement with a borrow from the first
 * 16 when the other operand is the bigger.  Nothing is cut; a carry to a
 * 21st digit, a difference whose first 16 places cancel, or an operand
 * this road does not read take the rounding road instead.
 */
#define DTF_SUM_TOP_PLACES  16

__attribute__( ( always_inline ) ) static inline stlStatus dtfAddTail( dtlDataValue  * aLeft,
                                                                       dtlDataValue  * aRight,
                                                                       dtlDataValue  * aResult,
                                                                       stlErrorStack * aErrorStack,
                                                                       stlUInt64       aPlaces,
                                                                       stlBool         aSubtract )
{
    constexpr dtfUInt128 ONES = ~(dtfUInt128)0 / 255;
    stlInt32             sLeftShift = (stlInt32)( aPlaces & 0xFF );
    stlInt32             sRightShift = (stlInt32)( ( aPlaces >> 8 ) & 0xFF );
    stlBool              sLeftIsTail = ( sLeftShift + aLeft->mLength - 1 > DTF_SUM_TOP_PLACES ) ? STL_TRUE : STL_FALSE;
    dtlDataValue       * sTail = sLeftIsTail ? aLeft : aRight;
    dtlDataValue       * sOther = sLeftIsTail ? aRight : aLeft;
    stlInt32             sTailShift = sLeftIsTail ? sLeftShift : sRightShift;
    stlInt32             sOtherShift = sLeftIsTail ? sRightShift : sLeftShift;
    const stlUInt8     * sTailImage = (const stlUInt8 *)sTail->mValue;
    const stlUInt8     * sOtherImage = (const stlUInt8 *)sOther->mValue;
    stlInt32             sTailCount = (stlInt32)sTail->mLength - 1;
    stlInt32             sTailPlaces = sTailShift + sTailCount - DTF_SUM_TOP_PLACES;    /* 1 to 4 */
    /* the signs as stored, then as they count: a subtracted right operand counts with the other sign */
    stlUInt64            sTailStored = ( sTailImage[0] >> 7 ) ^ 1;
    stlUInt64            sOtherStored = ( sOtherImage[0] >> 7 ) ^ 1;
    stlUInt64            sTailNegative = sTailStored ^ ( ( !sLeftIsTail && aSubtract ) ? 1 : 0 );
    stlUInt64            sOtherNegative = sOtherStored ^ ( ( sLeftIsTail && aSubtract ) ? 1 : 0 );
    stlInt32             sExponent = (stlInt32)( aPlaces >> 16 ) - DTL_NUMERIC_EXPONENT_BIAS;
    dtfSumSign           sCoding;
    stlUInt64            sWords[3];
    stlUInt64            sBad = 0;
    stlUInt64            sOtherTop;
    stlUInt64            sNegative;
    stlUInt64            sCarry = 0;
    stlUInt32            sLast;
    stlUInt64            sRaw;
    stlUInt64            sRest;
    dtfUInt128           sTop;
    dtfUInt128           sOtherWords;
    stlInt32             sLead;
    stlInt32             sCount;

    if( ( sTailShift >= DTF_SUM_TOP_PLACES ) || ( sTailCount < 4 ) )
    {
        return dtfAddRounded( aLeft, aRight, aResult, aErrorStack, aPlaces, aSubtract );
    }
    sCoding = dtfSumSignOf( sOtherStored );
    dtfSumLoad<2, STL_TRUE>( sOtherImage, (stlInt32)sOther->mLength - 1, sOther->mBufferSize, &sCoding, sWords, &sBad );
    sOtherWords = ( (dtfUInt128)sWords[0] << 64 ) | sWords[1];
    sOtherTop = sWords[0];
    sCoding = dtfSumSignOf( sTailStored );
    if( ( sTailShift >= 8 ) && ( sTailCount >= 8 ) )
    {
        /* at most eight of its digits lie above the tail: its first eight read whole, those past them shifted out */
        DTD_COPY_BYTES( &sRaw, sTailImage + 1, 8 );
        sWords[0] = dtfSumDigits<STL_TRUE>( __builtin_bswap64( sRaw ), &sCoding, &sBad );
        sTop = sWords[0] >> ( 8 * ( sTailShift - 8 ) );
    }
    else
    {
        dtfSumLoad<2, STL_TRUE>( sTailImage, DTF_SUM_TOP_PLACES - sTailShift, sTail->mBufferSize, &sCoding, sWords, &sBad );
        sTop = ( ( (dtfUInt128)sWords[0] << 64 ) | sWords[1] ) >> ( 8 * sTailShift );
    }
    /* the last four digit bytes, those of the tail at the top and zero digits below them */
    DTD_COPY_BYTES( &sLast, sTailImage + 1 + sTailCount - 4, 4 );
    sRest = ( ( (stlUInt64)__builtin_bswap32( sLast ) << 32 ) << ( 8 * ( 4 - sTailPlaces ) ) ) |
            ( ( sCoding.mLess ^ sCoding.mFlip ) & ( ~STL_UINT64_C( 0 ) >> ( 8 * sTailPlaces ) ) );
    sRest = dtfSumDigits<STL_FALSE>( sRest, &sCoding, &sBad );
    /* a first digit of zero wraps the top word (the general way refuses it); a last digit of zero is not read here */
    sBad |= ( sWords[0] - ( STL_UINT64_C( 1 ) << 56 ) ) | ( sOtherTop - ( STL_UINT64_C( 1 ) << 56 ) );
    if( ( sBad & ( DTF_BYTE_ONES * 0x80 ) ) != 0 )
    {
        return dtfNumericAddGeneral( aLeft, aRight, aSubtract, aResult, aErrorStack );
    }
    if( ( ( sRest >> ( 64 - 8 * sTailPlaces ) ) & 0xFF ) == 0 )
    {
        return dtfAddRounded( aLeft, aRight, aResult, aErrorStack, aPlaces, aSubtract );
    }
    if( sOtherShift != 0 )
    {
        /* the other operand leads, and stays put, unless both are long */
        sOtherWords >>= 8 * sOtherShift;
    }
    sCount = DTF_SUM_TOP_PLACES + sTailPlaces;

    if( sTailNegative == sOtherNegative )
    {
        /* the other operand has zeros under the tail: nothing carries out of it */
        sNegative = sTailNegative;
        sOtherWords += ONES * DTF_DIGIT_BIAS;
        sTop += sOtherWords;
        sCarry = ( sTop < sOtherWords ) ? 1 : 0;
        sTop = dtfTakeBias( sTop );
        if( ( sCarry != 0 ) && ( sCount == DTL_NUMERIC_MAX_DIGIT_COUNT ) )
        {
            return dtfAddRounded( aLeft, aRight, aResult, aErrorStack, aPlaces, aSubtract );
        }
    }
    else
    {
        if( sTop >= sOtherWords )
        {
            /* equal first places leave the tail's operand the bigger: its tail is not zero */
            sNegative = sTailNegative;
            sTop -= sOtherWords;
        }
        else
        {
            /* the tail from zeros: its complement, and a borrow from the first places */
            sNegative = sOtherNegative;
            sTop = sOtherWords - sTop - 1;
            sRest = 0 - sRest;
            sRest = dtfTakeBias( sRest );
        }
        sTop = dtfTakeBias( sTop );
        if( sTop == 0 )
        {
            return dtfAddRounded( aLeft, aRight, aResult, aErrorStack, aPlaces, aSubtract );
        }
        if( ( sTop >> 120 ) == 0 )
        {
            /* the lead cancelled: the first digit that is not zero to the top, the tail's digits after it */
            sLead = ( ( ( sTop >> 64 ) != 0 ) ? __builtin_clzll( (stlUInt64)( sTop >> 64 ) ) :
                      64 + __builtin_clzll( (stlUInt64)sTop ) ) >> 3;
            sTop = ( sTop << ( 8 * sLead ) ) | ( ( (dtfUInt128)sRest << 64 ) >> ( 128 - 8 * sLead ) );
            sRest = (stlUInt64)( (dtfUInt128)sRest << ( 8 * sLead ) );
            sExponent -= sLead;
            sCount -= sLead;
        }
    }
    sWords[0] = (stlUInt64)( sTop >> 64 );
    sWords[1] = (stlUInt64)sTop;
    sWords[2] = sRest;
    sCoding = dtfSumSignOf( sNegative );
    return dtfSumWrite<3>( &sCoding, sCarry, sWords, sCount, sExponent, aResult, aErrorStack );
}

static inline stlStatus dtfNumericAddOrSubtract( dtlDataValue  * aLeft,
                                                 dtlDataValue  * aRight,
                                                 stlBool         aSubtract,
                                                 dtlDataValue  * aResult,
                                                 stlErrorStack * aErrorStack )
{
    const stlUInt8 * sLeft = (const stlUInt8 *)aLeft->mValue;
    const stlUInt8 * sRight = (const stlUInt8 *)aRight->mValue;
    stlUInt64        sLeftLead;
    stlUInt64        sRightLead;
    stlUInt64        sLead;
    stlUInt64        sSpan;

    if( ( (stlUInt64)( aLeft->mLength - 2 ) > DTL_NUMERIC_MAX_SIZE - 2 ) ||
        ( (stlUInt64)( aRight->mLength - 2 ) > DTL_NUMERIC_MAX_SIZE - 2 ) || ( sLeft == NULL ) || ( sRight == NULL ) )
    {
        return dtfNumericAddGeneral( aLeft, aRight, aSubtract, aResult, aErrorStack );
    }
    /* the exponent plus its bias, from byte 0 of either sign; each operand moves down to the higher lead */
    sLeftLead = sLeft[0] ^ ( 0x7F + ( sLeft[0] >> 7 ) );
    sRightLead = sRight[0] ^ ( 0x7F + ( sRight[0] >> 7 ) );
    sLead = STL_MAX( sLeftLead, sRightLead );
    sSpan = STL_MAX( sLead - sLeftLead + aLeft->mLength, sLead - sRightLead + aRight->mLength ) - 1;
    if( sSpan <= 8 )
    {
        return dtfAddExact<1>( aLeft, aRight, aSubtract, sLead - sLeftLead, sLead - sRightLead,
                               (stlInt32)sLead - DTL_NUMERIC_EXPONENT_BIAS, aResult, aErrorStack );
    }
    if( sSpan <= 16 )
    {
        return dtfAddExact<2>( aLeft, aRight, aSubtract, sLead - sLeftLead, sLead - sRightLead,
                               (stlInt32)sLead - DTL_NUMERIC_EXPONENT_BIAS, aResult, aErrorStack );
    }
    if( ( sSpan <= DTL_NUMERIC_MAX_DIGIT_COUNT ) &&
        ( STL_MIN( sLead - sLeftLead + aLeft->mLength, sLead - sRightLead + aRight->mLength ) - 1 <= DTF_SUM_TOP_PLACES ) )
    {
        return dtfAddTail( aLeft, aRight, aResult, aErrorStack,
                           ( sLead - sLeftLead ) | ( ( sLead - sRightLead ) << 8 ) | ( sLead << 16 ), aSubtract );
    }
    /* an operand more than 20 places below the other leaves it as it is: the general way copies it */
    if( ( sLead - sLeftLead > DTF_SUM_MAX_LEAD_GAP ) || ( sLead - sRightLead > DTF_SUM_MAX_LEAD_GAP ) )
    {
        return dtfNumericAddGeneral( aLeft, aRight, aSubtract, aResult, aErrorStack );
    }
    return dtfAddRounded( aLeft, aRight, aResult, aErrorStack,
                          ( sLead - sLeftLead ) | ( ( sLead - sRightLead ) << 8 ) | ( sLead << 16 ), aSubtract );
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
 * Writes a product given as limbs of eight digits (least significant
 * first, the last digit of aLimbs[0] at aUnit, aLimbs[aTop] the highest
 * that is not zero, three zero limbs below aLimbs[0]): cut to 20 digits
 * from the leading one, the 21st rounding half away from zero, trailing
 * zeros dropped, the exponent checked.  The top four limbs hold the 21
 * digits wherever the lead stands in its limb.
 */
static stlStatus dtfFinishProduct( stlBool           aIsNegative,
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
