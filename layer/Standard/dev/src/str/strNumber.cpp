/*
 * strNumber.cpp: scanners of integers and floating-point numbers.
 *
 * All reads go through strPeek, which answers NUL at and beyond the given
 * length; since NUL is neither white space, sign, digit nor letter, every
 * loop stops there, and the same code serves NUL-terminated text.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <strNumber.h>

#define STR_NOT_A_DIGIT  99

/* Exponents beyond this are out of every range; saturating here keeps the
 * exponent arithmetic from overflowing on absurd inputs. */
#define STR_EXPONENT_LIMIT  STL_INT64_C( 1000000000 )

typedef struct strCursor
{
    const stlChar * mText;
    stlInt64        mLimit;
} strCursor;

static inline void strInitCursor( strCursor * aCursor, const stlChar * aString, stlInt64 aLength )
{
    aCursor->mText  = aString;
    aCursor->mLimit = ( aLength < 0 ) ? STL_INT64_MAX : aLength;
}

static inline stlChar strPeek( const strCursor * aCursor, stlInt64 aPos )
{
    return ( aPos < aCursor->mLimit ) ? aCursor->mText[aPos] : '\0';
}

static inline stlInt32 strDigitValue( stlChar aChar )
{
    if( ( aChar >= '0' ) && ( aChar <= '9' ) )
    {
        return aChar - '0';
    }
    if( ( aChar >= 'A' ) && ( aChar <= 'Z' ) )
    {
        return aChar - 'A' + 10;
    }
    if( ( aChar >= 'a' ) && ( aChar <= 'z' ) )
    {
        return aChar - 'a' + 10;
    }
    return STR_NOT_A_DIGIT;
}

static stlInt64 strSkipSpace( const strCursor * aCursor, stlInt64 aPos )
{
    while( stlIsAsciiBlank( strPeek( aCursor, aPos ) ) == STL_TRUE )
    {
        aPos++;
    }
    return aPos;
}

/* True when the word (upper-case ASCII letters) stands at aPos, in any
 * letter case. */
static stlBool strMatchWord( const strCursor * aCursor, stlInt64 aPos, const stlChar * aWord )
{
    stlInt64 i;
    stlChar  sChar;

    for( i = 0; aWord[i] != '\0'; i++ )
    {
        sChar = strPeek( aCursor, aPos + i );
        if( ( sChar >= 'a' ) && ( sChar <= 'z' ) )
        {
            sChar = (stlChar)( sChar - 'a' + 'A' );
        }
        if( sChar != aWord[i] )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

/*
 * Integers
 */

/*
 * Reads sign, prefix and digits into an unsigned magnitude.  aLimit is the
 * largest magnitude allowed for a positive value, aNegativeLimit for a
 * negative one (0 when a minus sign is itself out of range).
 */
static stlInt32 strScanMagnitude( const stlChar * aString,
                                  stlInt64        aLength,
                                  stlInt32        aBase,
                                  stlUInt64       aLimit,
                                  stlUInt64       aNegativeLimit,
                                  stlUInt64     * aMagnitude,
                                  stlBool       * aIsNegative,
                                  stlInt64      * aUsed )
{
    strCursor sCursor;
    stlInt64  sPos;
    stlBool   sIsNegative = STL_FALSE;
    stlBool   sOverflow   = STL_FALSE;
    stlUInt64 sMagnitude  = 0;
    stlUInt64 sLimit;
    stlInt64  sDigitCount = 0;
    stlInt32  sDigit;
    stlChar   sChar;

    strInitCursor( &sCursor, aString, aLength );

    sPos  = strSkipSpace( &sCursor, 0 );
    sChar = strPeek( &sCursor, sPos );

    if( sChar == '-' )
    {
        if( aNegativeLimit == 0 )
        {
            return STL_ERRCODE_OUT_OF_RANGE;
        }
        sIsNegative = STL_TRUE;
        sPos++;
    }
    else if( sChar == '+' )
    {
        sPos++;
    }

    if( ( aBase == 0 ) || ( aBase == 16 ) )
    {
        if( ( strPeek( &sCursor, sPos ) == '0' ) &&
            ( ( strPeek( &sCursor, sPos + 1 ) == 'x' ) ||
              ( strPeek( &sCursor, sPos + 1 ) == 'X' ) ) )
        {
            sPos += 2;
            aBase = 16;
        }
        else if( aBase == 0 )
        {
            aBase = ( strPeek( &sCursor, sPos ) == '0' ) ? 8 : 10;
        }
    }
    else if( ( aBase < 2 ) || ( aBase > 36 ) )
    {
        return STL_ERRCODE_INVALID_ARGUMENT;
    }

    sLimit = ( sIsNegative == STL_TRUE ) ? aNegativeLimit : aLimit;

    while( ( sDigit = strDigitValue( strPeek( &sCursor, sPos ) ) ) < aBase )
    {
        /* After an overflow the remaining digits are still read. */
        if( sOverflow == STL_FALSE )
        {
            if( sMagnitude > ( sLimit - (stlUInt64)sDigit ) / (stlUInt64)aBase )
            {
                sOverflow = STL_TRUE;
            }
            else
            {
                sMagnitude = sMagnitude * (stlUInt64)aBase + (stlUInt64)sDigit;
            }
        }
        sDigitCount++;
        sPos++;
    }

    if( sDigitCount == 0 )
    {
        return STL_ERRCODE_STRING_IS_NOT_NUMBER;
    }

    if( sOverflow == STL_TRUE )
    {
        return STL_ERRCODE_OUT_OF_RANGE;
    }

    *aMagnitude  = sMagnitude;
    *aIsNegative = sIsNegative;
    *aUsed       = sPos;

    return STL_ERROR_NONE;
}

stlInt32 strScanUInt64( const stlChar * aString,
                        stlInt64        aLength,
                        stlInt32        aBase,
                        stlUInt64     * aValue,
                        stlInt64      * aUsed )
{
    stlUInt64 sMagnitude;
    stlBool   sIsNegative;
    stlInt32  sCode;

    sCode = strScanMagnitude( aString,
                              aLength,
                              aBase,
                              STL_UINT64_MAX,
                              0,
                              &sMagnitude,
                              &sIsNegative,
                              aUsed );
    if( sCode == STL_ERROR_NONE )
    {
        *aValue = sMagnitude;
    }

    return sCode;
}

stlInt32 strScanInt64( const stlChar * aString,
                       stlInt64        aLength,
                       stlInt32        aBase,
                       stlInt64      * aValue,
                       stlInt64      * aUsed )
{
    stlUInt64 sMagnitude;
    stlBool   sIsNegative;
    stlInt32  sCode;

    sCode = strScanMagnitude( aString,
                              aLength,
                              aBase,
                              (stlUInt64)STL_INT64_MAX,
                              (stlUInt64)STL_INT64_MAX + 1,
                              &sMagnitude,
                              &sIsNegative,
                              aUsed );
    if( sCode == STL_ERROR_NONE )
    {
        /* Negating in unsigned arithmetic reaches -2^63 without overflow. */
        *aValue = ( sIsNegative == STL_TRUE )
            ? (stlInt64)( STL_UINT64_C( 0 ) - sMagnitude )
            : (stlInt64)sMagnitude;
    }

    return sCode;
}

/*
 * Floating point
 *
 * The scanner keeps the grammar and the end position to itself and hands
 * the digits, rewritten as "0.<digits>e<exponent>", to the C++ library's
 * from_chars, which rounds a decimal of any length to the nearest value
 * (ties to even) without a locale; out of range it reports and stores
 * nothing.
 */

/* A decimal halfway between two adjacent doubles has at most 767
 * significant digits, so beyond the digits kept here only whether the rest
 * is zero can matter: a non-zero rest is one more digit 1. */
#define STR_FLOAT_KEPT_DIGITS  800

/* "0.", the kept digits and that one, "e", a sign and up to ten exponent digits */
#define STR_FLOAT_TEXT_SIZE  ( STR_FLOAT_KEPT_DIGITS + 16 )

static_assert( STR_FLOAT_TEXT_SIZE >= 2 + STR_FLOAT_KEPT_DIGITS + 1 + 2 + 10 );

typedef struct strFloatText
{
    stlBool  mIsNegative;
    stlBool  mIsInfinity;
    stlBool  mIsNaN;
    stlBool  mIsZero;                        /* digits, none of them significant */
    stlBool  mBelowOne;                      /* the magnitude is below 1: out of range is an underflow */
    stlInt64 mUsed;
    stlInt64 mLength;                        /* of mText */
    stlChar  mText[STR_FLOAT_TEXT_SIZE];     /* the magnitude for from_chars */
} strFloatText;

/* Appends "e" and the exponent, which lies within +-STR_EXPONENT_LIMIT * 2. */
static void strAppendExponent( strFloatText * aText, stlInt64 aExponent )
{
    stlChar   sDigits[20];
    stlInt32  sCount = 0;
    stlUInt64 sMagnitude;

    aText->mText[aText->mLength++] = 'e';
    if( aExponent < 0 )
    {
        aText->mText[aText->mLength++] = '-';
        sMagnitude = (stlUInt64)-aExponent;
    }
    else
    {
        sMagnitude = (stlUInt64)aExponent;
    }

    do
    {
        sDigits[sCount++] = (stlChar)( '0' + sMagnitude % 10 );
        sMagnitude /= 10;
    } while( sMagnitude > 0 );

    while( sCount > 0 )
    {
        aText->mText[aText->mLength++] = sDigits[--sCount];
    }
}

/*
 * Splits the text into sign and magnitude, the magnitude written into
 * aText->mText for the conversion.
 */
static stlInt32 strScanFloatText( const stlChar * aString,
                                  stlInt64        aLength,
                                  strFloatText  * aText )
{
    strCursor sCursor;
    stlInt64  sPos;
    stlInt64  sEnd;
    stlChar   sChar;
    stlInt64  sExponent    = 0;   /* value = 0.<significant digits> * 10^exponent */
    stlInt64  sSignificant = 0;
    stlInt64  sDigitCount  = 0;
    stlBool   sInFraction  = STL_FALSE;
    stlBool   sSticky      = STL_FALSE;
    stlInt64  sExpValue    = 0;
    stlBool   sExpNegative = STL_FALSE;

    strInitCursor( &sCursor, aString, aLength );

    aText->mIsNegative = STL_FALSE;
    aText->mIsInfinity = STL_FALSE;
    aText->mIsNaN      = STL_FALSE;
    aText->mIsZero     = STL_FALSE;
    aText->mBelowOne   = STL_FALSE;

    sPos  = strSkipSpace( &sCursor, 0 );
    sChar = strPeek( &sCursor, sPos );
    if( ( sChar == '-' ) || ( sChar == '+' ) )
    {
        aText->mIsNegative = ( sChar == '-' ) ? STL_TRUE : STL_FALSE;
        sPos++;
    }

    if( strMatchWord( &sCursor, sPos, "INF" ) == STL_TRUE )
    {
        sPos += 3;
        if( strMatchWord( &sCursor, sPos, "INITY" ) == STL_TRUE )
        {
            sPos += 5;
        }
        aText->mIsInfinity = STL_TRUE;
        aText->mUsed       = sPos;
        return STL_ERROR_NONE;
    }

    if( strMatchWord( &sCursor, sPos, "NAN" ) == STL_TRUE )
    {
        sPos += 3;
        if( strPeek( &sCursor, sPos ) == '(' )
        {
            /* Up to and including ")", or to the end of the text. */
            sEnd = sPos + 1;
            while( ( strPeek( &sCursor, sEnd ) != ')' ) && ( strPeek( &sCursor, sEnd ) != '\0' ) )
            {
                sEnd++;
            }
            sPos = ( strPeek( &sCursor, sEnd ) == ')' ) ? sEnd + 1 : sEnd;
        }
        aText->mIsNaN = STL_TRUE;
        aText->mUsed  = sPos;
        return STL_ERROR_NONE;
    }

    aText->mText[0] = '0';
    aText->mText[1] = '.';
    aText->mLength  = 2;

    /* Digits with at most one point among them.  Zeros before the first
     * significant digit only move the exponent in the fraction; every
     * significant digit of the integer part raises it. */
    while( STL_TRUE )
    {
        sChar = strPeek( &sCursor, sPos );
        if( ( sChar == '.' ) && ( sInFraction == STL_FALSE ) )
        {
            sInFraction = STL_TRUE;
            sPos++;
            continue;
        }
        if( ( sChar < '0' ) || ( sChar > '9' ) )
        {
            break;
        }

        if( ( sChar != '0' ) || ( sSignificant > 0 ) )
        {
            if( sSignificant < STR_FLOAT_KEPT_DIGITS )
            {
                aText->mText[aText->mLength++] = sChar;
            }
            else if( sChar != '0' )
            {
                sSticky = STL_TRUE;
            }
            sSignificant++;
            if( sInFraction == STL_FALSE )
            {
                sExponent++;
            }
        }
        else if( sInFraction == STL_TRUE )
        {
            sExponent--;
        }
        sDigitCount++;
        sPos++;
    }

    if( sDigitCount == 0 )
    {
        return STL_ERRCODE_STRING_IS_NOT_NUMBER;
    }

    sChar = strPeek( &sCursor, sPos );
    if( ( sChar == 'e' ) || ( sChar == 'E' ) )
    {
        sPos++;
        sChar = strPeek( &sCursor, sPos );
        if( ( sChar == '-' ) || ( sChar == '+' ) )
        {
            sExpNegative = ( sChar == '-' ) ? STL_TRUE : STL_FALSE;
            sPos++;
        }
        while( ( ( sChar = strPeek( &sCursor, sPos ) ) >= '0' ) && ( sChar <= '9' ) )
        {
            if( sExpValue < STR_EXPONENT_LIMIT )
            {
                sExpValue = sExpValue * 10 + ( sChar - '0' );
            }
            sPos++;
        }
        sExponent += ( sExpNegative == STL_TRUE ) ? -sExpValue : sExpValue;
    }

    if( sSticky == STL_TRUE )
    {
        aText->mText[aText->mLength++] = '1';
    }

    /* Far beyond either end the outcome is decided; the bound keeps the
     * exponent's text within the buffer. */
    sExponent = STL_MAX( STL_MIN( sExponent, 2 * STR_EXPONENT_LIMIT ), -2 * STR_EXPONENT_LIMIT );
    strAppendExponent( aText, sExponent );

    aText->mIsZero   = ( sSignificant == 0 ) ? STL_TRUE : STL_FALSE;
    aText->mBelowOne = ( sExponent <= 0 ) ? STL_TRUE : STL_FALSE;
    aText->mUsed   = sPos;

    return STL_ERROR_NONE;
}

/* The nearest value of the type to the magnitude, or false when that is
 * infinite or zero. */
template <typename tValue>
static stlBool strConvertMagnitude( const strFloatText * aText, tValue * aValue )
{
    tValue                 sValue = 0;
    std::from_chars_result sResult;

    sResult = std::from_chars( aText->mText, aText->mText + aText->mLength, sValue, std::chars_format::general );

    /* the text is this scanner's own: a digit string and an exponent */
    STL_ASSERT( ( sResult.ec == std::errc() ) || ( sResult.ec == std::errc::result_out_of_range ) );
    STL_ASSERT( sResult.ptr == aText->mText + aText->mLength );

    if( sResult.ec != std::errc() )
    {
        return STL_FALSE;
    }

    *aValue = sValue;
    return STL_TRUE;
}

#define STR_FLOAT64_NAN_BITS  STL_UINT64_C( 0x7FF8000000000000 )
#define STR_FLOAT32_NAN_BITS  UINT32_C( 0x7FC00000 )

/* A value that rounds to infinity or, from a non-zero text, to zero is out
 * of range; subnormal values are kept. */
stlInt32 strScanFloat64( const stlChar * aString,
                         stlInt64        aLength,
                         stlFloat64    * aValue,
                         stlInt64      * aUsed )
{
    strFloatText sText;
    stlFloat64   sValue = 0.0;
    stlUInt64    sNaNBits = STR_FLOAT64_NAN_BITS;
    stlInt32     sCode;

    sCode = strScanFloatText( aString, aLength, &sText );
    if( sCode != STL_ERROR_NONE )
    {
        return sCode;
    }

    if( sText.mIsNaN == STL_TRUE )
    {
        memcpy( &sValue, &sNaNBits, sizeof( sValue ) );
    }
    else if( sText.mIsInfinity == STL_TRUE )
    {
        sValue = ( sText.mIsNegative == STL_TRUE ) ? -HUGE_VAL : HUGE_VAL;
    }
    else
    {
        if( ( sText.mIsZero == STL_FALSE ) && ( strConvertMagnitude( &sText, &sValue ) == STL_FALSE ) )
        {
            return STL_ERRCODE_OUT_OF_RANGE;
        }
        sValue = ( sText.mIsNegative == STL_TRUE ) ? -sValue : sValue;
    }

    *aValue = sValue;
    *aUsed  = sText.mUsed;

    return STL_ERROR_NONE;
}

/* A value that rounds to infinity is out of range.  One too small for a
 * float is its zero, however small: the text "1e-400" is no more out of a
 * float's range than "1e-50". */
stlInt32 strScanFloat32( const stlChar * aString,
                         stlInt64        aLength,
                         stlFloat32    * aValue,
                         stlInt64      * aUsed )
{
    strFloatText sText;
    stlFloat32   sValue   = 0.0f;
    stlUInt32    sNaNBits = STR_FLOAT32_NAN_BITS;
    stlInt32     sCode;

    sCode = strScanFloatText( aString, aLength, &sText );
    if( sCode != STL_ERROR_NONE )
    {
        return sCode;
    }

    if( sText.mIsNaN == STL_TRUE )
    {
        memcpy( &sValue, &sNaNBits, sizeof( sValue ) );
    }
    else if( sText.mIsInfinity == STL_TRUE )
    {
        sValue = ( sText.mIsNegative == STL_TRUE ) ? -HUGE_VALF : HUGE_VALF;
    }
    else
    {
        if( ( sText.mIsZero == STL_FALSE ) && ( strConvertMagnitude( &sText, &sValue ) == STL_FALSE ) )
        {
            if( sText.mBelowOne == STL_FALSE )
            {
                return STL_ERRCODE_OUT_OF_RANGE;
            }
            sValue = 0.0f;
        }
        sValue = ( sText.mIsNegative == STL_TRUE ) ? -sValue : sValue;
    }

    *aValue = sValue;
    *aUsed  = sText.mUsed;

    return STL_ERROR_NONE;
}
