/*
 * dtfNumericAdd.cpp: NUMERIC addition and subtraction, and the in-place
 * sums, on the digit bytes themselves held in machine words.
 *
 * The road is chosen by the span of the two operands once they stand at
 * their leads (dtfNumericAddOrSubtract):
 *   - up to 8 places: one word, exact (dtfAddExact<1>);
 *   - up to 16 places: two words, exact (dtfAddExact<2>);
 *   - 17 to 20 places where one operand alone reaches past the 16th: two
 *     words and that operand's last digits (dtfAddTail);
 *   - any other pair of 1 to 20 digits whose leads stand at most 20 places
 *     apart: three words, the 21st digit rounding (dtfAddRounded);
 *   - zero, a leading zero digit, operands further apart and any image a
 *     word reader refuses: the digit register (dtfNumericAddGeneral), whose
 *     refusal gets the general decoder's error.
 * Instructions per sum on the operands of dtfNumericArithmeticBench
 * (callgrind; its digit counts are decimal digits): the words of one or two
 * take 209 at 10 digits, against 359 had the rounding road taken them and
 * 712 through the digit register; the tail road takes 353 at 30 digits
 * against the rounding road's 382.
 */
#include <type_traits>
#include <dtfNumericInternal.h>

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

/*
 * A sum of two operands of 1 to 20 digits whose leads are at most 20 places
 * apart goes through the register of the words its span needs; every other
 * one, and an image the register's reader refuses, the general way.
 */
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
