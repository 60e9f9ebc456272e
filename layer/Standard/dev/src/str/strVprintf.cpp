/*
 * strVprintf.cpp: the printf engine.
 *
 * A conversion is "%" [flags] [width] [.precision] [l|h] letter.  When the
 * character after "%" is a lower-case letter no flags, width or precision
 * are looked for.  The engine keeps all state on the caller's stack.
 */
#include <cmath>
#include <cstring>
#include <strPrintf.h>
#include <stlCtype.h>

namespace
{

// Caps only the zeros that a precision adds to an integer: "%.600d" of 42 gives 509 zeros and the
// two digits, 511 characters in all. Digits themselves are not cut.
#define STR_MAX_INT_PRECISION  511
// The cast makes comparisons and arithmetic against it 64-bit, so a saturated width times ten plus
// a digit still fits.
#define STR_MAX_FIELD          ( (stlInt64)STL_INT32_MAX )
// Must hold the longest %g text: STR_CVT_MAX_DIGITS digits, a point, and either a short exponent
// or the few zeros that strWriteGeneralForm allows in the fixed form.
#define STR_GFORM_BUF_SIZE     512
// The longest lists in strEmitDouble have five pieces, for example integer digits, zeros, point,
// fraction digits and zeros for %f.
#define STR_MAX_PIECES         8
// Large enough that the cut does not show: a value near 5e-324 has its decimal point at -323, so
// 1024 places still ask for 701 digits, more than the 328 that can be produced.
#define STR_MAX_CVT_PRECISION  1024

// The two digits of n, from 0 to 99, stand at index 2 * n: 47 is read at 94 and 95. One division
// by 100 then yields two characters.
const stlChar gStrDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Entry i is 10 to the power i. The last one, 10^19, is the largest power of ten that fits 64
// bits, and strCountDigits reaches index 19 for 64-bit wide values.
const stlUInt64 gStrPowersOf10[20] =
{
    STL_UINT64_C( 1 ), STL_UINT64_C( 10 ), STL_UINT64_C( 100 ), STL_UINT64_C( 1000 ),
    STL_UINT64_C( 10000 ), STL_UINT64_C( 100000 ), STL_UINT64_C( 1000000 ),
    STL_UINT64_C( 10000000 ), STL_UINT64_C( 100000000 ), STL_UINT64_C( 1000000000 ),
    STL_UINT64_C( 10000000000 ), STL_UINT64_C( 100000000000 ), STL_UINT64_C( 1000000000000 ),
    STL_UINT64_C( 10000000000000 ), STL_UINT64_C( 100000000000000 ),
    STL_UINT64_C( 1000000000000000 ), STL_UINT64_C( 10000000000000000 ),
    STL_UINT64_C( 100000000000000000 ), STL_UINT64_C( 1000000000000000000 ),
    STL_UINT64_C( 10000000000000000000 )
};

const stlChar gStrLowerHex[] = "0123456789abcdef";
const stlChar gStrUpperHex[] = "0123456789ABCDEF";

// Working state of one strVformatter call. The position and end are copies of those in mBuffer;
// the two are brought into step only around a flush and at the end of the call.
typedef struct strOutput
{
    // NULL means that nothing is stored and only mCount moves.
    stlChar          * mCur;
    // Exclusive end: the byte at mEnd is not written here, which leaves it free for the caller's
    // NUL.
    stlChar          * mEnd;
    strVformatBuffer * mBuffer;
    strFlushFunc       mFlushFunc;
    void             * mFlushContext;
    // Characters produced so far, whether or not they were stored. It is raised before the write,
    // so after a stop it may be too high; strFormat then returns -1 instead.
    stlInt64           mCount;
} strOutput;

// One parsed conversion. Formatting and the overlap search both fill it through strParseSpec, so
// they agree on how many "*" arguments a conversion takes.
typedef struct strSpec
{
    // Set by the "-" flag and also by a negative "*" width.
    stlBool  mLeftAdjust;
    stlBool  mPlus;
    stlBool  mBlank;
    stlBool  mAlternate;
    // Takes effect only where strEmitField is told that the field is a number; strings,
    // characters, pointers, "nan" and "inf" pad with blanks.
    stlBool  mZeroPad;
    // Tells a precision of 0 from none at all: "%.0f" prints no fraction while "%f" prints six
    // places.
    stlBool  mHasPrecision;
    stlChar  mLength;        /* 'l', 'h' or 0 */
    stlInt64 mWidth;
    stlInt64 mPrecision;
} strSpec;

/* A piece of a field: mLen bytes of mText, or mLen zeros when mText is NULL. */
typedef struct strPiece
{
    // Not NUL-terminated as a rule; mLen alone bounds it.
    const stlChar * mText;
    stlInt64        mLen;
} strPiece;

/* The buffer is full: flush it, or stop when there is no flush function. */
bool strFlushOutput( strOutput * aOut )
{
    // Without a flush function a full buffer ends the run, and the false travels up until
    // strFormat returns -1.
    if( aOut->mFlushFunc == NULL )
    {
        return false;
    }
    // The callback learns from mCurPos how much has been written, so the private position has to
    // be stored before the call.
    aOut->mBuffer->mCurPos = aOut->mCur;
    if( aOut->mFlushFunc( aOut->mBuffer, aOut->mFlushContext ) != 0 )
    {
        return false;
    }
    // Both ends are read again because the callback may hand back a different position and a
    // different end.
    aOut->mCur = aOut->mBuffer->mCurPos;
    aOut->mEnd = aOut->mBuffer->mEndPos;
    /* A flush that freed nothing would loop for ever. */
    return ( aOut->mCur != NULL ) && ( aOut->mCur < aOut->mEnd );
}

/* Most pieces are a few bytes: overlapping fixed-size moves beat a call. */
inline void strCopyBytes( stlChar * aDest, const stlChar * aSource, stlInt64 aLen )
{
    // Head and tail are both loaded before either is stored. Source and destination must still not
    // overlap, since longer texts go through memcpy.
    stlUInt64 sHead;
    stlUInt64 sTail;
    stlUInt32 sHead4;
    stlUInt32 sTail4;

    if( aLen > 16 )
    {
        memcpy( aDest, aSource, aLen );
    }
    else if( aLen >= 8 )
    {
        // Covers 8 to 16 bytes with two moves: for 11 bytes they are 0 to 7 and 3 to 10, and bytes
        // 3 to 7 are simply written twice with the same content.
        memcpy( &sHead, aSource, 8 );
        memcpy( &sTail, aSource + aLen - 8, 8 );
        memcpy( aDest, &sHead, 8 );
        memcpy( aDest + aLen - 8, &sTail, 8 );
    }
    else if( aLen >= 4 )
    {
        // The same for 4 to 7 bytes: a length of 5 moves bytes 0 to 3 and then 1 to 4.
        memcpy( &sHead4, aSource, 4 );
        memcpy( &sTail4, aSource + aLen - 4, 4 );
        memcpy( aDest, &sHead4, 4 );
        memcpy( aDest + aLen - 4, &sTail4, 4 );
    }
    else if( aLen > 0 )
    {
        // First, middle and last byte cover lengths 1 to 3: for 3 they are 0, 1 and 2, for 2 they
        // are 0, 1 and 1, for 1 all three are byte 0.
        aDest[0] = aSource[0];
        aDest[aLen >> 1] = aSource[aLen >> 1];
        aDest[aLen - 1] = aSource[aLen - 1];
    }
}

// Appends text, flushing as often as needed. False means that the output was stopped, and callers
// must give up at once.
inline bool strPut( strOutput * aOut, const stlChar * aText, stlInt64 aLen )
{
    stlInt64 sRoom;

    // Counted before the NULL test so that a run that only measures gets the full length.
    aOut->mCount += aLen;
    if( aOut->mCur == NULL )
    {
        return true;
    }
    for( ; ; )
    {
        sRoom = aOut->mEnd - aOut->mCur;
        // An exact fit leaves mCur at mEnd without a flush; the buffer is emptied only when
        // another byte needs room. What is left in it at the end is therefore the caller's to deal
        // with.
        if( aLen <= sRoom )
        {
            strCopyBytes( aOut->mCur, aText, aLen );
            aOut->mCur += aLen;
            return true;
        }
        // Fills the buffer to its end and carries the rest over: 10 bytes with room for 4 store 4,
        // flush, and go round again with 6.
        memcpy( aOut->mCur, aText, sRoom );
        aOut->mCur += sRoom;
        aText += sRoom;
        aLen -= sRoom;
        // Success guarantees room for at least one byte, so every further round shortens the
        // remaining text and the loop ends.
        if( strFlushOutput( aOut ) == false )
        {
            return false;
        }
    }
}

// The counterpart of strPut for a run of one character. Padding may be as long as STR_MAX_FIELD,
// so it is written in buffer-sized stretches and not built up in memory first.
inline bool strFill( strOutput * aOut, stlChar aChar, stlInt64 aLen )
{
    stlInt64 sRoom;

    aOut->mCount += aLen;
    if( aOut->mCur == NULL )
    {
        return true;
    }
    for( ; ; )
    {
        sRoom = aOut->mEnd - aOut->mCur;
        if( aLen <= sRoom )
        {
            memset( aOut->mCur, aChar, aLen );
            aOut->mCur += aLen;
            return true;
        }
        memset( aOut->mCur, aChar, sRoom );
        aOut->mCur += sRoom;
        aLen -= sRoom;
        if( strFlushOutput( aOut ) == false )
        {
            return false;
        }
    }
}

/*
 * Writes prefix and pieces padded to the width.  Numbers pad with "0"
 * under the "0" flag: after the prefix when right-adjusted, on the right
 * when left-adjusted.
 */
bool strEmitField( strOutput      * aOut,
                   const strSpec  * aSpec,
                   stlBool          aIsNumber,
                   const stlChar  * aPrefix,
                   stlInt64         aPrefixLen,
                   const strPiece * aPieces,
                   stlInt32         aPieceCount )
{
    stlInt64 sLen = aPrefixLen;
    stlInt64 sPad = 0;
    stlBool  sZero = ( ( aIsNumber == STL_TRUE ) && ( aSpec->mZeroPad == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
    stlInt32 i;

    for( i = 0; i < aPieceCount; i++ )
    {
        // The whole length has to be known before the first byte goes out, because blanks on the
        // left come first.
        sLen += aPieces[i].mLen;
    }
    // The width is a minimum: a longer field is written in full, with sPad left at 0.
    if( aSpec->mWidth > sLen )
    {
        sPad = aSpec->mWidth - sLen;
    }

    // At most one of the three padding steps runs. For -42 in a width of 6 they give "   -42"
    // here, "-00042" after the prefix, or "-42   " behind the pieces.
    if( ( sPad > 0 ) && ( aSpec->mLeftAdjust == STL_FALSE ) && ( sZero == STL_FALSE ) )
    {
        if( strFill( aOut, ' ', sPad ) == false )
        {
            return false;
        }
    }
    if( aPrefixLen > 0 )
    {
        if( strPut( aOut, aPrefix, aPrefixLen ) == false )
        {
            return false;
        }
    }
    // Must follow the prefix, or the zeros would stand before the sign or the "0x".
    if( ( sPad > 0 ) && ( aSpec->mLeftAdjust == STL_FALSE ) && ( sZero == STL_TRUE ) )
    {
        if( strFill( aOut, '0', sPad ) == false )
        {
            return false;
        }
    }
    for( i = 0; i < aPieceCount; i++ )
    {
        // Callers list pieces without checking whether they are empty, so zero lengths are normal
        // here.
        if( aPieces[i].mLen <= 0 )
        {
            continue;
        }
        if( aPieces[i].mText == NULL )
        {
            if( strFill( aOut, '0', aPieces[i].mLen ) == false )
            {
                return false;
            }
        }
        else
        {
            if( strPut( aOut, aPieces[i].mText, aPieces[i].mLen ) == false )
            {
                return false;
            }
        }
    }
    if( ( sPad > 0 ) && ( aSpec->mLeftAdjust == STL_TRUE ) )
    {
        if( strFill( aOut, ( sZero == STL_TRUE ) ? '0' : ' ', sPad ) == false )
        {
            return false;
        }
    }
    return true;
}

/* Decimal digits written backwards, ending at aEnd; returns the first digit. */
inline stlChar * strFormatDecimal( stlUInt64 aValue, stlChar * aEnd )
{
    // Works from the right, two digits at a time: 12345 stores "45", then "23", then "1". The
    // caller provides enough room below aEnd; no NUL is written.
    stlChar * sPos = aEnd;

    while( aValue >= 100 )
    {
        stlUInt32 sPair = (stlUInt32)( aValue % 100 ) * 2;
        aValue /= 100;
        sPos -= 2;
        sPos[0] = gStrDigitPairs[sPair];
        sPos[1] = gStrDigitPairs[sPair + 1];
    }
    // One or two digits remain. The single-digit branch also serves 0, which comes out as "0" and
    // not as an empty text.
    if( aValue >= 10 )
    {
        sPos -= 2;
        sPos[0] = gStrDigitPairs[aValue * 2];
        sPos[1] = gStrDigitPairs[aValue * 2 + 1];
    }
    else
    {
        *--sPos = (stlChar)( '0' + aValue );
    }
    return sPos;
}

inline stlChar * strFormatHex( stlUInt64 aValue, stlChar * aEnd, const stlChar * aDigits )
{
    stlChar * sPos = aEnd;

    // The test comes last so that 0 still yields one digit.
    do
    {
        *--sPos = aDigits[aValue & 0xF];
        aValue >>= 4;
    } while( aValue != 0 );
    return sPos;
}

inline stlChar * strFormatOctal( stlUInt64 aValue, stlChar * aEnd )
{
    stlChar * sPos = aEnd;

    // Three bits a digit, tested last for the same reason; a full 64-bit value takes 22 digits.
    do
    {
        *--sPos = (stlChar)( '0' + ( aValue & 0x7 ) );
        aValue >>= 3;
    } while( aValue != 0 );
    return sPos;
}

/* Number of digits of a value in base 10, 16 or 8. */
inline stlInt64 strCountDigits( stlUInt64 aValue, stlChar aConversion )
{
    // The count of significant bits. The builtin is undefined for 0, which "| 1" avoids; the value
    // 0 then counts as one bit wide.
    stlInt32 sBits = 64 - __builtin_clzll( aValue | 1 );
    stlInt64 sCount;

    switch( aConversion )
    {
        case 'x':
        case 'X':
            // Four bits a digit, rounded up: 0x1F has 5 bits and needs 2 digits.
            return ( sBits + 3 ) / 4;
        case 'o':
            return ( sBits + 2 ) / 3;
        // 1233 / 4096 is close to log10 of 2. Both 999 and 1000 have 10 bits, which gives sCount
        // 3; 999 is below 10^3 and gets 3 digits, 1000 is not and gets 4.
        default:
            /* log10 from log2, corrected by one comparison. */
            sCount = ( sBits * 1233 ) >> 12;
            /* "| 1" gives 0 its one digit and changes no other comparison. */
            return sCount + 1 - ( ( aValue | 1 ) < gStrPowersOf10[sCount] ? 1 : 0 );
    }
}

/* Writes exactly the digits of the value backwards, ending at aEnd. */
inline stlChar * strFormatDigits( stlUInt64 aValue, stlChar aConversion, stlChar * aEnd )
{
    // Has to produce as many characters as strCountDigits reports for the same letter, since
    // strEmitInteger reserves the place by that count before the digits are written.
    switch( aConversion )
    {
        case 'x':
            return strFormatHex( aValue, aEnd, gStrLowerHex );
        case 'X':
            return strFormatHex( aValue, aEnd, gStrUpperHex );
        case 'o':
            return strFormatOctal( aValue, aEnd );
        default:
            return strFormatDecimal( aValue, aEnd );
    }
}

/* Integer conversions: d i u o x X. */
bool strEmitInteger( strOutput     * aOut,
                     const strSpec * aSpec,
                     stlChar         aConversion,
                     stlUInt64       aMagnitude,
                     stlBool         aNegative )
{
    // Enough for the longest case, 22 octal digits. Precision zeros are not stored here but
    // described by a piece.
    stlChar    sBuffer[32];
    stlChar  * sDigits;
    // The longest prefix is "0x"; a sign takes one byte.
    stlChar    sPrefix[2];
    stlInt64   sPrefixLen = 0;
    stlInt64   sDigitLen = strCountDigits( aMagnitude, aConversion );
    stlInt64   sZeros = 0;
    strPiece   sPieces[2];

    // The precision is a minimum count of digits: "%.5d" of 42 needs 3 zeros. A precision no
    // longer than the number changes nothing.
    if( ( aSpec->mHasPrecision == STL_TRUE ) && ( aSpec->mPrecision > sDigitLen ) )
    {
        sZeros = STL_MIN( aSpec->mPrecision, STR_MAX_INT_PRECISION ) - sDigitLen;
    }

    switch( aConversion )
    {
        case 'd':
        case 'i':
            // A minus sign wins over "+", and "+" wins over the blank. The unsigned letters do not
            // come here, so they ignore both flags.
            if( aNegative == STL_TRUE )
            {
                sPrefix[sPrefixLen++] = '-';
            }
            else if( aSpec->mPlus == STL_TRUE )
            {
                sPrefix[sPrefixLen++] = '+';
            }
            else if( aSpec->mBlank == STL_TRUE )
            {
                sPrefix[sPrefixLen++] = ' ';
            }
            break;
        case 'o':
            /* "#": a leading "0" unless the digits already start with one. */
            if( ( aSpec->mAlternate == STL_TRUE ) && ( sZeros == 0 ) && ( aMagnitude != 0 ) )
            {
                // For "%#o", 8 becomes "010". Zeros from the precision already provide the leading
                // "0", and the value 0 is one itself.
                sZeros = 1;
            }
            break;
        case 'x':
        case 'X':
            // Zero is printed without "0x".
            if( ( aSpec->mAlternate == STL_TRUE ) && ( aMagnitude != 0 ) )
            {
                sPrefix[sPrefixLen++] = '0';
                // The letter doubles as the second prefix character, so "%#X" writes "0X".
                sPrefix[sPrefixLen++] = aConversion;
            }
            break;
        default:
            break;
    }

    // The common case, in which the digits can be written in place without a copy. Precision zeros
    // or a wider field need strEmitField.
    if( ( sZeros == 0 ) && ( aSpec->mWidth <= sPrefixLen + sDigitLen ) )
    {
        /* No padding: straight into the output when it has the room. */
        if( aOut->mCur == NULL )
        {
            aOut->mCount += sPrefixLen + sDigitLen;
            return true;
        }
        // The text must fit in one stretch. Otherwise control falls through to the general path,
        // which can split it across a flush.
        if( aOut->mEnd - aOut->mCur >= sPrefixLen + sDigitLen )
        {
            if( sPrefixLen > 0 )
            {
                // Storing the first and the last byte covers both prefix lengths without a loop;
                // for a one-byte prefix the two stores hit the same byte.
                aOut->mCur[0] = sPrefix[0];
                aOut->mCur[sPrefixLen - 1] = sPrefix[sPrefixLen - 1];
            }
            // The position moves first because the digits are written backwards from the new end.
            // They stop right behind the prefix since sDigitLen is exact.
            aOut->mCur += sPrefixLen + sDigitLen;
            aOut->mCount += sPrefixLen + sDigitLen;
            (void)strFormatDigits( aMagnitude, aConversion, aOut->mCur );
            return true;
        }
    }

    sDigits = strFormatDigits( aMagnitude, aConversion, sBuffer + sizeof( sBuffer ) );
    // Zeros and digits are separate pieces, so strEmitField can put width padding between the
    // prefix and both of them.
    sPieces[0].mText = NULL;
    sPieces[0].mLen  = sZeros;
    sPieces[1].mText = sDigits;
    sPieces[1].mLen  = sDigitLen;
    return strEmitField( aOut, aSpec, STL_TRUE, sPrefix, sPrefixLen, sPieces, 2 );
}

/* The exponent of %e: "e", a sign and at least two digits. */
stlInt32 strWriteExponent( stlChar * aOut, stlChar aLetter, stlInt32 aExponent )
{
    // Ample for a double, whose decimal exponent has at most three digits.
    stlChar   sDigits[8];
    stlChar * sEnd = sDigits + sizeof( sDigits );
    stlChar * sStart;
    stlInt32  sLen = 0;

    aOut[sLen++] = aLetter;
    if( aExponent < 0 )
    {
        aOut[sLen++] = '-';
        aExponent = -aExponent;
    }
    else
    {
        aOut[sLen++] = '+';
    }
    sStart = strFormatDecimal( (stlUInt64)aExponent, sEnd );
    // Pads to two digits: 5 gives "e+05", while 123 stays "e+123".
    if( sEnd - sStart < 2 )
    {
        aOut[sLen++] = '0';
    }
    memcpy( &aOut[sLen], sStart, sEnd - sStart );
    return sLen + (stlInt32)( sEnd - sStart );
}

/* The general form of %g with P significant digits. */
stlInt32 strWriteGeneralForm( const stlChar * aDigits,
                              stlInt32        aDigitCount,
                              stlInt32        aDecimalPoint,
                              stlBool         aAlternate,
                              stlChar       * aOut )
{
    // The digits stand for 0.DIGITS times 10 to the power aDecimalPoint: "125" with a point of 1
    // is 1.25. The result is not NUL-terminated; its length is returned.
    stlInt32 sDigitCount = aDigitCount;
    stlInt32 sDecimalPoint = aDecimalPoint;
    stlInt32 sLen = 0;
    stlInt32 sExponent;
    stlInt32 i;

    // Trailing zeros go first, since the choice of form below depends on the digits that remain.
    // One digit is kept so that zero does not become an empty text.
    while( ( sDigitCount > 1 ) && ( aDigits[sDigitCount - 1] == '0' ) )
    {
        sDigitCount--;
    }

    // The fixed form may add at most four zeros on the right or three after the point. 10000 is
    // "1" with a point of 5 and stays "10000"; 100000 has a point of 6 and becomes "1.e+5".
    // Likewise 0.0001 has a point of -3 and stays fixed.
    if( ( ( sDecimalPoint >= 0 ) && ( sDecimalPoint - sDigitCount > 4 ) ) || ( sDecimalPoint < -3 ) )
    {
        /* 1.e+5, 1.25e-7: the exponent without leading zeros. */
        sExponent = sDecimalPoint - 1;
        aOut[sLen++] = aDigits[0];
        aOut[sLen++] = '.';
        for( i = 1; i < sDigitCount; i++ )
        {
            aOut[sLen++] = aDigits[i];
        }
        aOut[sLen++] = 'e';
        if( sExponent < 0 )
        {
            aOut[sLen++] = '-';
            sExponent = -sExponent;
        }
        else
        {
            aOut[sLen++] = '+';
        }
        // Leading zeros are left out, yet an inner one is kept: 105 passes both tests and gives
        // "1", "0" and "5".
        if( sExponent >= 100 )
        {
            aOut[sLen++] = (stlChar)( '0' + sExponent / 100 );
        }
        if( sExponent >= 10 )
        {
            aOut[sLen++] = (stlChar)( '0' + ( sExponent % 100 ) / 10 );
        }
        aOut[sLen++] = (stlChar)( '0' + sExponent % 10 );
    }
    else
    {
        if( sDecimalPoint <= 0 )
        {
            /* ".0001": no "0" before the point. */
            if( aDigits[0] != '0' )
            {
                // A first digit of "0" means the value zero, which is written without a point.
                aOut[sLen++] = '.';
            }
            // Zeros between the point and the first digit: "125" with a point of -1 gives ".0125".
            for( ; sDecimalPoint < 0; sDecimalPoint++ )
            {
                aOut[sLen++] = '0';
            }
        }
        // i counts digits from 1, so it equals sDecimalPoint just after the last integer digit:
        // "125" with a point of 1 gives "1.25".
        for( i = 1; i <= sDigitCount; i++ )
        {
            aOut[sLen++] = aDigits[i - 1];
            if( i == sDecimalPoint )
            {
                aOut[sLen++] = '.';
            }
        }
        // The number reaches beyond its digits: "1" with a point of 3 gets two zeros and then the
        // point.
        if( sDigitCount < sDecimalPoint )
        {
            for( i = sDigitCount; i < sDecimalPoint; i++ )
            {
                aOut[sLen++] = '0';
            }
            aOut[sLen++] = '.';
        }
    }

    // A point with nothing behind it stays only under "#". In the exponent form the last character
    // is a digit, so the point of "1.e+5" is untouched.
    if( ( aOut[sLen - 1] == '.' ) && ( aAlternate == STL_FALSE ) )
    {
        sLen--;
    }
    return sLen;
}

/* Floating conversions: e E f F g G. */
bool strEmitDouble( strOutput     * aOut,
                    const strSpec * aSpec,
                    stlChar         aConversion,
                    stlFloat64      aValue )
{
    stlChar    sDigits[STR_CVT_BUF_SIZE];
    // Holds the whole text for %g, but only the exponent part for %e.
    stlChar    sText[STR_GFORM_BUF_SIZE];
    stlChar    sPrefix[1];
    stlInt64   sPrefixLen = 0;
    strPiece   sPieces[STR_MAX_PIECES];
    stlInt32   sPieceCount = 0;
    stlInt64   sPrecision;
    stlInt32   sCvtPrecision;
    stlInt32   sDigitCount;
    stlInt32   sDecimalPoint;
    stlInt64   sIntDigits;
    stlInt64   sFracDigits;
    stlInt64   sLeadZeros;
    stlInt32   sLen;

    // Handled before the sign, so "nan" carries neither "-" nor "+".
    if( std::isnan( aValue ) )
    {
        sPieces[0].mText = "nan";
        sPieces[0].mLen  = 3;
        return strEmitField( aOut, aSpec, STL_FALSE, NULL, 0, sPieces, 1 );
    }

    // signbit and not a comparison with 0, so that -0.0 keeps its minus. The value is then made
    // non-negative, as strConvertDouble requires.
    if( std::signbit( aValue ) )
    {
        sPrefix[sPrefixLen++] = '-';
        aValue = -aValue;
    }
    else if( aSpec->mPlus == STL_TRUE )
    {
        sPrefix[sPrefixLen++] = '+';
    }
    else if( aSpec->mBlank == STL_TRUE )
    {
        sPrefix[sPrefixLen++] = ' ';
    }

    // Has to be settled before the conversion, which takes finite values only.
    if( std::isinf( aValue ) )
    {
        /* The sign stays: -inf is not inf.  Blank padding: "00inf" is no number. */
        sPieces[0].mText = "inf";
        sPieces[0].mLen  = 3;
        return strEmitField( aOut, aSpec, STL_FALSE, sPrefix, sPrefixLen, sPieces, 1 );
    }

    sPrecision = ( aSpec->mHasPrecision == STL_TRUE ) ? aSpec->mPrecision : 6;
    /* Beyond this every wanted digit count exceeds STR_CVT_MAX_DIGITS, even
     * for %f of the smallest double; zeros stand for the digits cut off. */
    sCvtPrecision = (stlInt32)STL_MIN( sPrecision, (stlInt64)STR_MAX_CVT_PRECISION );

    switch( aConversion )
    {
        case 'f':
        case 'F':
            sDigitCount = strConvertDouble( aValue, sCvtPrecision, STL_FALSE, sDigits, &sDecimalPoint );
            if( sDecimalPoint > 0 )
            {
                // Fewer digits than integer places may come back; the zeros piece after this one
                // fills up to the point. Three digits with a point of 5 print as the three digits
                // and two zeros.
                sIntDigits = STL_MIN( (stlInt64)sDecimalPoint, (stlInt64)sDigitCount );
                sPieces[sPieceCount].mText = sDigits;
                sPieces[sPieceCount++].mLen = sIntDigits;
                sPieces[sPieceCount].mText = NULL;
                sPieces[sPieceCount++].mLen = sDecimalPoint - sIntDigits;
                if( ( sPrecision > 0 ) || ( aSpec->mAlternate == STL_TRUE ) )
                {
                    sPieces[sPieceCount].mText = ".";
                    sPieces[sPieceCount++].mLen = 1;
                }
                // Fraction digits and the zeros after them add up to sPrecision. When 328 digits
                // come back for "%.400f" of a value with one integer digit, 327 stand after the
                // point and 73 zeros follow.
                sFracDigits = STL_MIN( (stlInt64)sDigitCount - sIntDigits, sPrecision );
                sPieces[sPieceCount].mText = sDigits + sIntDigits;
                sPieces[sPieceCount++].mLen = sFracDigits;
                sPieces[sPieceCount].mText = NULL;
                sPieces[sPieceCount++].mLen = sPrecision - sFracDigits;
            }
            else
            {
                // Unlike %g, %f writes a "0" before the point.
                sPieces[sPieceCount].mText = "0";
                sPieces[sPieceCount++].mLen = 1;
                if( sPrecision > 0 )
                {
                    // For "%.3f", digits "50" with a point of -1 give one leading zero, two digits
                    // and no zeros behind: "0.050". The limit matters when the first digit lies
                    // beyond the precision: a point of -3 at precision 2 leaves two zeros and no
                    // digits.
                    sLeadZeros = STL_MIN( (stlInt64)-sDecimalPoint, sPrecision );
                    sFracDigits = STL_MIN( (stlInt64)sDigitCount, sPrecision - sLeadZeros );
                    sPieces[sPieceCount].mText = ".";
                    sPieces[sPieceCount++].mLen = 1;
                    sPieces[sPieceCount].mText = NULL;
                    sPieces[sPieceCount++].mLen = sLeadZeros;
                    sPieces[sPieceCount].mText = sDigits;
                    sPieces[sPieceCount++].mLen = sFracDigits;
                    sPieces[sPieceCount].mText = NULL;
                    sPieces[sPieceCount++].mLen = sPrecision - sLeadZeros - sFracDigits;
                }
                else if( aSpec->mAlternate == STL_TRUE )
                {
                    sPieces[sPieceCount].mText = ".";
                    sPieces[sPieceCount++].mLen = 1;
                }
            }
            break;

        case 'e':
        case 'E':
            sDigitCount = strConvertDouble( aValue, sCvtPrecision, STL_TRUE, sDigits, &sDecimalPoint );
            sPieces[sPieceCount].mText = sDigits;
            sPieces[sPieceCount++].mLen = 1;
            if( ( sPrecision > 0 ) || ( aSpec->mAlternate == STL_TRUE ) )
            {
                sPieces[sPieceCount].mText = ".";
                sPieces[sPieceCount++].mLen = 1;
            }
            // One digit already stands before the point. What the precision wants beyond the
            // digits produced is made up with zeros, ahead of the exponent.
            sFracDigits = STL_MIN( (stlInt64)sDigitCount - 1, sPrecision );
            sPieces[sPieceCount].mText = sDigits + 1;
            sPieces[sPieceCount++].mLen = sFracDigits;
            sPieces[sPieceCount].mText = NULL;
            sPieces[sPieceCount++].mLen = sPrecision - sFracDigits;
            /* Zero has the decimal exponent 0, hence "e-01". */
            sLen = strWriteExponent( sText, ( aConversion == 'E' ) ? 'E' : 'e', sDecimalPoint - 1 );
            sPieces[sPieceCount].mText = sText;
            sPieces[sPieceCount++].mLen = sLen;
            break;

        default: /* g G */
            if( aSpec->mHasPrecision == STL_FALSE )
            {
                sCvtPrecision = 6;
            }
            else if( sPrecision == 0 )
            {
                sCvtPrecision = 1;
            }
            else
            {
                // The limit keeps the text within sText. No zeros stand in for the digits cut off,
                // unlike in the %f and %e forms.
                sCvtPrecision = (stlInt32)STL_MIN( sPrecision, (stlInt64)STR_CVT_MAX_DIGITS );
            }
            // The exponent form of strConvertDouble yields one digit more than its precision,
            // hence the minus one.
            sDigitCount = strConvertDouble( aValue, sCvtPrecision - 1, STL_TRUE, sDigits, &sDecimalPoint );
            sLen = strWriteGeneralForm( sDigits, sDigitCount, sDecimalPoint, aSpec->mAlternate, sText );
            // Only zero arrives here without a point, as strWriteGeneralForm writes it as a bare
            // "0"; "%#g" turns it into "0.".
            if( ( aSpec->mAlternate == STL_TRUE ) && ( memchr( sText, '.', sLen ) == NULL ) )
            {
                sText[sLen++] = '.';
            }
            if( aConversion == 'G' )
            {
                // The text holds at most one "e", that of the exponent; the fixed form has none.
                stlChar * sExp = (stlChar *)memchr( sText, 'e', sLen );
                if( sExp != NULL )
                {
                    *sExp = 'E';
                }
            }
            sPieces[sPieceCount].mText = sText;
            sPieces[sPieceCount++].mLen = sLen;
            break;
    }

    return strEmitField( aOut, aSpec, STL_TRUE, sPrefix, sPrefixLen, sPieces, sPieceCount );
}

/* The next "%" or the NUL; formats are mostly short runs between conversions. */
inline const stlChar * strFindPercent( const stlChar * aFormat )
{
    stlInt32 i;

    // Looks at one byte at a time and stops at the NUL, so a format shorter than 16 bytes is not
    // read past its end.
    for( i = 0; i < 16; i++ )
    {
        if( ( aFormat[i] == '%' ) || ( aFormat[i] == '\0' ) )
        {
            return aFormat + i;
        }
    }
    // The first 16 bytes held no NUL, so the search may start behind them. Like the loop,
    // strchrnul returns the position of the NUL when there is no "%", so the result is not NULL.
    return strchrnul( aFormat + 16, '%' );
}

/* Decimal digits of a width or precision, saturated at STR_MAX_FIELD. */
inline const stlChar * strParseNumber( const stlChar * aFormat, stlInt64 * aValue )
{
    stlInt64 sValue = 0;

    while( stlIsAsciiDigit( *aFormat ) == STL_TRUE )
    {
        sValue = sValue * 10 + ( *aFormat - '0' );
        // Clamped after every digit, so the next multiplication cannot overflow however long the
        // number is. The remaining digits are still consumed: "99999999999" gives 2147483647.
        if( sValue > STR_MAX_FIELD )
        {
            sValue = STR_MAX_FIELD;
        }
        aFormat++;
    }
    *aValue = sValue;
    return aFormat;
}

/*
 * Reads flags, width, precision and length of the conversion starting
 * after "%"; "*" takes its int from the arguments.  Returns the position
 * of the conversion letter.
 */
inline const stlChar * strParseSpec( const stlChar * aFormat, strSpec * aSpec, va_list * aArgs )
{
    // Wider than int, so negating the smallest int in the width branch does not overflow.
    stlInt64 sStar;

    // The caller reuses one strSpec for all conversions of a format, so everything is reset here.
    aSpec->mLeftAdjust   = STL_FALSE;
    aSpec->mPlus         = STL_FALSE;
    aSpec->mBlank        = STL_FALSE;
    aSpec->mAlternate    = STL_FALSE;
    aSpec->mZeroPad      = STL_FALSE;
    aSpec->mHasPrecision = STL_FALSE;
    aSpec->mLength       = 0;
    aSpec->mWidth        = 0;
    aSpec->mPrecision    = 0;

    if( stlIsAsciiLower( *aFormat ) == STL_FALSE )
    {
        for( ; ; aFormat++ )
        {
            // "continue" belongs to the for loop and goes on to the next flag; any other character
            // leaves the switch and then the loop. Flags may come in any order and repeat. "0" is
            // taken here, so "%010d" is the flag "0" with a width of 10.
            switch( *aFormat )
            {
                case '-': aSpec->mLeftAdjust = STL_TRUE; continue;
                case '+': aSpec->mPlus = STL_TRUE; continue;
                case ' ': aSpec->mBlank = STL_TRUE; continue;
                case '#': aSpec->mAlternate = STL_TRUE; continue;
                case '0': aSpec->mZeroPad = STL_TRUE; continue;
                default: break;
            }
            break;
        }

        if( stlIsAsciiDigit( *aFormat ) == STL_TRUE )
        {
            aFormat = strParseNumber( aFormat, &aSpec->mWidth );
        }
        else if( *aFormat == '*' )
        {
            sStar = va_arg( *aArgs, int );
            // A negative width argument means left-adjusted: -8 acts like "-" with a width of 8.
            if( sStar < 0 )
            {
                aSpec->mLeftAdjust = STL_TRUE;
                sStar = -sStar;
            }
            aSpec->mWidth = STL_MIN( sStar, STR_MAX_FIELD );
            aFormat++;
        }

        if( *aFormat == '.' )
        {
            // Set before any digits are seen, so a lone "." counts as a precision of 0.
            aSpec->mHasPrecision = STL_TRUE;
            aFormat++;
            if( stlIsAsciiDigit( *aFormat ) == STL_TRUE )
            {
                aFormat = strParseNumber( aFormat, &aSpec->mPrecision );
            }
            else if( *aFormat == '*' )
            {
                sStar = va_arg( *aArgs, int );
                aSpec->mPrecision = ( sStar < 0 ) ? 0 : sStar;
                aFormat++;
            }
        }
    }

    // Stands outside the block above because "l" and "h" are lower-case letters: "%ld" skips the
    // flags and still needs its length read.
    if( ( *aFormat == 'l' ) || ( *aFormat == 'h' ) )
    {
        aSpec->mLength = *aFormat;
        aFormat++;
    }
    return aFormat;
}

inline const stlChar * strSourceOf( const stlChar * aText, const strSourceCopy * aSourceCopy )
{
    // Compared as integers, because the order of pointers into unrelated objects is not defined.
    // With mLow at 1000 and mCopy at 5000, an address of 1010 is read at 5010.
    if( ( aSourceCopy != NULL ) &&
        ( (stlVarUInt)aText >= (stlVarUInt)aSourceCopy->mLow ) &&
        ( (stlVarUInt)aText < (stlVarUInt)aSourceCopy->mHigh ) )
    {
        return aSourceCopy->mCopy + ( (stlVarUInt)aText - (stlVarUInt)aSourceCopy->mLow );
    }
    return aText;
}

stlInt64 strFormat( strOutput           * aOut,
                    const stlChar       * aFormat,
                    va_list             * aArgs,
                    const strSourceCopy * aSourceCopy )
{
    // The format may itself lie in the destination and be overwritten by the output, so it is
    // redirected just like a "%s" argument.
    const stlChar * sFormat = strSourceOf( aFormat, aSourceCopy );
    const stlChar * sPercent;
    const stlChar * sText;
    strSpec         sSpec;
    strPiece        sPiece;
    stlChar         sChar[2];
    stlInt64        sSigned;
    stlUInt64       sUnsigned;
    void          * sPointer;
    // The 16 hexadecimal digits of a 64-bit address fit with room to spare.
    stlChar         sHex[24];

    for( ; ; )
    {
        sPercent = strFindPercent( sFormat );
        // Text between conversions goes out in one piece; two conversions in a row leave nothing
        // to write.
        if( sPercent != sFormat )
        {
            if( strPut( aOut, sFormat, sPercent - sFormat ) == false )
            {
                return -1;
            }
        }
        if( *sPercent == '\0' )
        {
            break;
        }

        sFormat = strParseSpec( sPercent + 1, &sSpec, aArgs );

        switch( *sFormat )
        {
            case '\0':
                /* The format ended inside a conversion: so does the output. */
                return aOut->mCount;

            case 'd':
            case 'i':
                if( sSpec.mLength == 'l' )
                {
                    sSigned = va_arg( *aArgs, stlInt64 );
                }
                else if( sSpec.mLength == 'h' )
                {
                    // A short arrives promoted to int, and the cast cuts it back: 65537 under
                    // "%hd" prints as 1.
                    sSigned = (stlInt16)va_arg( *aArgs, int );
                }
                else
                {
                    sSigned = va_arg( *aArgs, int );
                }
                // Negating in unsigned arithmetic also handles the smallest value, whose magnitude
                // 2^63 does not fit the signed type.
                sUnsigned = ( sSigned < 0 ) ? ( ~(stlUInt64)sSigned + 1 ) : (stlUInt64)sSigned;
                if( strEmitInteger( aOut, &sSpec, *sFormat, sUnsigned,
                                    ( sSigned < 0 ) ? STL_TRUE : STL_FALSE ) == false )
                {
                    return -1;
                }
                break;

            case 'u':
            case 'o':
            case 'x':
            case 'X':
                if( sSpec.mLength == 'l' )
                {
                    sUnsigned = va_arg( *aArgs, stlUInt64 );
                }
                else if( sSpec.mLength == 'h' )
                {
                    // The same cut for unsigned values: 65537 under "%hu" prints as 1.
                    sUnsigned = (stlUInt16)va_arg( *aArgs, unsigned int );
                }
                else
                {
                    sUnsigned = va_arg( *aArgs, unsigned int );
                }
                if( strEmitInteger( aOut, &sSpec, *sFormat, sUnsigned, STL_FALSE ) == false )
                {
                    return -1;
                }
                break;

            case 'c':
                sChar[0] = (stlChar)va_arg( *aArgs, int );
                sPiece.mText = sChar;
                // The length is fixed, so a character of value 0 is written as a byte and does not
                // end the output.
                sPiece.mLen  = 1;
                if( strEmitField( aOut, &sSpec, STL_FALSE, NULL, 0, &sPiece, 1 ) == false )
                {
                    return -1;
                }
                break;

            case 's':
                sText = va_arg( *aArgs, const stlChar * );
                if( sText == NULL )
                {
                    // The replacement is treated like any other text: "%.3s" of NULL prints "(nu".
                    sText = "(null)";
                }
                else
                {
                    sText = strSourceOf( sText, aSourceCopy );
                }
                sPiece.mText = sText;
                // With a precision no more than that many bytes are examined, so such an argument
                // needs no NUL.
                sPiece.mLen  = ( sSpec.mHasPrecision == STL_TRUE ) ?
                    (stlInt64)strnlen( sText, sSpec.mPrecision ) : (stlInt64)strlen( sText );
                // The plain "%s" needs no padding and skips the work of strEmitField.
                if( ( sSpec.mWidth == 0 ) && ( sSpec.mLeftAdjust == STL_FALSE ) )
                {
                    if( strPut( aOut, sPiece.mText, sPiece.mLen ) == false )
                    {
                        return -1;
                    }
                }
                else if( strEmitField( aOut, &sSpec, STL_FALSE, NULL, 0, &sPiece, 1 ) == false )
                {
                    return -1;
                }
                break;

            case 'p':
            case 'P':
                sPointer = va_arg( *aArgs, void * );
                // Bare hexadecimal digits without "0x"; a null pointer prints as "0".
                sPiece.mText = strFormatHex( (stlVarUInt)sPointer, sHex + sizeof( sHex ),
                                             ( *sFormat == 'p' ) ? gStrLowerHex : gStrUpperHex );
                sPiece.mLen  = sHex + sizeof( sHex ) - sPiece.mText;
                if( strEmitField( aOut, &sSpec, STL_FALSE, NULL, 0, &sPiece, 1 ) == false )
                {
                    return -1;
                }
                break;

            case 'n':
                sPointer = va_arg( *aArgs, void * );
                // The length letter selects the type behind the pointer, and the count covers
                // everything produced so far, stored or not. Nothing is printed.
                if( sSpec.mLength == 'l' )
                {
                    *(stlInt64 *)sPointer = aOut->mCount;
                }
                else if( sSpec.mLength == 'h' )
                {
                    *(stlInt16 *)sPointer = (stlInt16)aOut->mCount;
                }
                else
                {
                    *(stlInt32 *)sPointer = (stlInt32)aOut->mCount;
                }
                break;

            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
                // A float argument arrives as a double, and the length letter has no effect here.
                if( strEmitDouble( aOut, &sSpec, *sFormat, va_arg( *aArgs, double ) ) == false )
                {
                    return -1;
                }
                break;

            case '%':
                sPiece.mText = "%";
                sPiece.mLen  = 1;
                if( strEmitField( aOut, &sSpec, STL_FALSE, NULL, 0, &sPiece, 1 ) == false )
                {
                    return -1;
                }
                break;

            default:
                /* Unknown letters (also "z", "j", "L", "q", a second "l") print themselves. */
                sChar[0] = '%';
                // No argument is taken for an unknown letter. strFindOverlappingSources relies on
                // the same rule to stay in step with the argument list.
                sChar[1] = *sFormat;
                sPiece.mText = sChar;
                sPiece.mLen  = 2;
                if( strEmitField( aOut, &sSpec, STL_FALSE, NULL, 0, &sPiece, 1 ) == false )
                {
                    return -1;
                }
                break;
        }
        sFormat++;
    }
    return aOut->mCount;
}

/* Length of a "%s" argument as the engine will read it, at most aLimit. */
inline stlSize strSourceLength( const stlChar * aText, const strSpec * aSpec, stlSize aLimit )
{
    // The precision can only tighten the limit given by the caller, so the scan ends at whichever
    // comes first.
    if( aSpec->mHasPrecision == STL_TRUE )
    {
        aLimit = STL_MIN( aLimit, (stlSize)aSpec->mPrecision );
    }
    return strnlen( aText, aLimit );
}

/* Adds [aLow, aHigh) to the span when it overlaps [aDestLow, aDestHigh). */
inline void strAddOverlap( stlVarUInt    aLow,
                           stlVarUInt    aHigh,
                           stlVarUInt    aDestLow,
                           stlVarUInt    aDestHigh,
                           stlBool     * aFound,
                           stlVarUInt  * aSpanLow,
                           stlVarUInt  * aSpanHigh )
{
    // Both ranges are half-open, so ranges that merely touch do not overlap: [10, 20) and [20, 30)
    // are apart.
    if( ( aLow < aDestHigh ) && ( aHigh > aDestLow ) )
    {
        // The first hit sets the span and later ones widen it. It stays one range, so it may also
        // take in bytes that lie between two sources.
        if( *aFound == STL_FALSE )
        {
            *aSpanLow  = aLow;
            *aSpanHigh = aHigh;
            *aFound    = STL_TRUE;
        }
        else
        {
            *aSpanLow  = STL_MIN( *aSpanLow, aLow );
            *aSpanHigh = STL_MAX( *aSpanHigh, aHigh );
        }
    }
}

} /* namespace */

// Loads the caller's buffer into a strOutput, runs strFormat on it and stores the position back.
// It writes no NUL and does not flush what remains at the end; both are left to the caller.
stlInt64 strVformatter( strFlushFunc          aFlushFunc,
                        void                * aFlushContext,
                        strVformatBuffer    * aBuffer,
                        const stlChar       * aFormat,
                        va_list               aArgs,
                        const strSourceCopy * aSourceCopy )
{
    strOutput sOut;
    stlInt64  sResult;
    va_list   sArgs;

    /* Two plain loads: a merged wide load would stall on the caller's two stores. */
    sOut.mCur          = aBuffer->mCurPos;
    // Emits no instruction, but the memory clobber keeps the compiler from joining the loads
    // before and after it.
    __asm__ volatile( "" ::: "memory" );
    sOut.mEnd          = aBuffer->mEndPos;
    sOut.mBuffer       = aBuffer;
    sOut.mFlushFunc    = aFlushFunc;
    sOut.mFlushContext = aFlushContext;
    sOut.mCount        = 0;

    // Where va_list is an array type, a parameter of it is really a pointer and its address has
    // the wrong type for strFormat. The local copy has the right one.
    va_copy( sArgs, aArgs );
    sResult = strFormat( &sOut, aFormat, &sArgs, aSourceCopy );
    va_end( sArgs );

    // Tells the caller where the output ends.
    aBuffer->mCurPos = sOut.mCur;
    return sResult;
}

// Walks the format as strFormat does, but only to take the arguments and look at the strings. Both
// switches must take the same argument types for each letter; if they drifted apart, a later "%s"
// here would read the wrong argument.
stlBool strFindOverlappingSources( const stlChar  * aFormat,
                                   va_list          aArgs,
                                   const stlChar  * aLow,
                                   const stlChar  * aHigh,
                                   const stlChar ** aSpanLow,
                                   const stlChar ** aSpanHigh )
{
    stlVarUInt      sDestLow  = (stlVarUInt)aLow;
    stlVarUInt      sDestHigh = (stlVarUInt)aHigh;
    stlVarUInt      sSpanLow  = 0;
    stlVarUInt      sSpanHigh = 0;
    stlBool         sFound    = STL_FALSE;
    const stlChar * sFormat   = aFormat;
    const stlChar * sText;
    stlVarUInt      sAddr;
    stlSize         sLen;
    strSpec         sSpec;
    va_list         sArgs;

    // Works on a copy, so the caller can still pass its own list to strVformatter afterwards.
    va_copy( sArgs, aArgs );
    for( ; ; )
    {
        sFormat = strFindPercent( sFormat );
        if( *sFormat == '\0' )
        {
            break;
        }
        sFormat = strParseSpec( sFormat + 1, &sSpec, &sArgs );
        if( *sFormat == '\0' )
        {
            break;
        }
        switch( *sFormat )
        {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                // Shorts are passed as int, so "h" and no length are alike here; the value is
                // dropped, so its sign does not matter.
                if( sSpec.mLength == 'l' )
                {
                    (void)va_arg( sArgs, stlInt64 );
                }
                else
                {
                    (void)va_arg( sArgs, int );
                }
                break;
            case 'c':
                (void)va_arg( sArgs, int );
                break;
            case 'p':
            case 'P':
            case 'n':
                (void)va_arg( sArgs, void * );
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
                (void)va_arg( sArgs, double );
                break;
            case 's':
                sText = va_arg( sArgs, const stlChar * );
                sAddr = (stlVarUInt)sText;
                // NULL is printed from a literal, and a text that begins at or above the end of
                // the destination cannot reach back into it.
                if( ( sText == NULL ) || ( sAddr >= sDestHigh ) )
                {
                    break;
                }
                if( sAddr < sDestLow )
                {
                    /* Below the destination: does the text run into it? */
                    sLen = strSourceLength( sText, &sSpec, sDestLow - sAddr );
                    // The scan stops at the destination. With the destination at 1000 and a text
                    // at 990, a length of 9 has its NUL at 999 and stays clear; a length of 10
                    // touches 1000 and needs the full check.
                    if( sLen < sDestLow - sAddr )
                    {
                        break;
                    }
                }
                // Now the whole text is measured, limited by the precision alone, because the copy
                // must cover all of it and not just the part inside the destination.
                sLen = strSourceLength( sText, &sSpec, (stlSize)-1 );
                /* The NUL is read too unless the precision stopped the text. */
                if( ( sSpec.mHasPrecision == STL_FALSE ) || ( sLen < (stlSize)sSpec.mPrecision ) )
                {
                    // "%.3s" of "abcdef" reads 3 bytes, while "%.9s" of "abc" reads 4, the NUL
                    // among them.
                    sLen++;
                }
                strAddOverlap( sAddr, sAddr + sLen, sDestLow, sDestHigh,
                               &sFound, &sSpanLow, &sSpanHigh );
                break;
            default:
                // "%%" and unknown letters take no argument.
                break;
        }
        sFormat++;
    }
    va_end( sArgs );

    // Done after the loop because only now is the format's end known: both exits leave sFormat at
    // its NUL, and the added 1 includes that byte.
    strAddOverlap( (stlVarUInt)aFormat, (stlVarUInt)sFormat + 1, sDestLow, sDestHigh,
                   &sFound, &sSpanLow, &sSpanHigh );

    *aSpanLow  = (const stlChar *)sSpanLow;
    *aSpanHigh = (const stlChar *)sSpanHigh;
    // When nothing overlaps, both span ends have been set to NULL.
    return sFound;
}
