/*
 * strNumber.cpp: scanners of integers and floating-point numbers.
 *
 * All reads go through strPeek, which answers NUL at and beyond the given
 * length; since NUL is neither white space, sign, digit nor letter, every
 * loop stops there, and the same code serves NUL-terminated text.
 */
#include <cmath>
#include <cstring>
#include <strNumber.h>

#define STR_NOT_A_DIGIT  99

/* Exponents beyond this are out of every range; saturating here keeps the
 * exponent arithmetic from overflowing on absurd inputs. */
#define STR_EXPONENT_LIMIT  STL_INT64_C( 1000000000 )

/* The smallest power of ten the table answers for. */
#define STR_MIN_TABLE_POWER  (-308)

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
 */

typedef struct strFloatText
{
    stlBool    mIsNegative;
    stlBool    mIsInfinity;
    stlBool    mIsNaN;
    stlFloat64 mMantissa;   /* the first significant digits, rounded */
    stlInt64   mExponent;   /* value = mantissa * 10^exponent */
    stlInt64   mUsed;
} strFloatText;

/*
 * Splits the text into sign, mantissa of aDigits significant digits and
 * decimal exponent.  aSingle rounds each step of the mantissa to single
 * precision.
 */
static stlInt32 strScanFloatText( const stlChar * aString,
                                  stlInt64        aLength,
                                  stlInt32        aDigits,
                                  stlBool         aSingle,
                                  strFloatText  * aText )
{
    strCursor  sCursor;
    stlInt64   sPos;
    stlInt64   sEnd;
    stlChar    sChar;
    stlFloat64 sMantissa     = 0.0;
    stlInt64   sExponent     = 0;
    stlInt32   sSignificant  = 0;
    stlInt64   sDigitCount   = 0;
    stlBool    sRounded      = STL_FALSE;
    stlInt64   sExpValue     = 0;
    stlBool    sExpNegative  = STL_FALSE;

    strInitCursor( &sCursor, aString, aLength );

    aText->mIsNegative = STL_FALSE;
    aText->mIsInfinity = STL_FALSE;
    aText->mIsNaN      = STL_FALSE;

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

    /* Integer part: after aDigits significant digits the next one rounds
     * and every further one raises the exponent. */
    while( ( ( sChar = strPeek( &sCursor, sPos ) ) >= '0' ) && ( sChar <= '9' ) )
    {
        if( sSignificant < aDigits )
        {
            if( ( sChar != '0' ) || ( sSignificant > 0 ) )
            {
                sMantissa = sMantissa * 10.0 + ( sChar - '0' );
                if( aSingle == STL_TRUE )
                {
                    sMantissa = (stlFloat32)sMantissa;
                }
                sSignificant++;
            }
        }
        else
        {
            if( ( sRounded == STL_FALSE ) && ( sChar > '4' ) )
            {
                sMantissa += 1.0;
            }
            sRounded = STL_TRUE;
            sExponent++;
        }
        sDigitCount++;
        sPos++;
    }

    /* Fraction: digits among the first aDigits (and the zeros before the
     * first significant one) lower the exponent; the next one rounds. */
    if( strPeek( &sCursor, sPos ) == '.' )
    {
        sPos++;
        while( ( ( sChar = strPeek( &sCursor, sPos ) ) >= '0' ) && ( sChar <= '9' ) )
        {
            if( sSignificant < aDigits )
            {
                if( ( sChar != '0' ) || ( sSignificant > 0 ) )
                {
                    sMantissa = sMantissa * 10.0 + ( sChar - '0' );
                    if( aSingle == STL_TRUE )
                    {
                        sMantissa = (stlFloat32)sMantissa;
                    }
                    sSignificant++;
                }
                sExponent--;
            }
            else
            {
                if( ( sRounded == STL_FALSE ) && ( sChar > '4' ) )
                {
                    sMantissa += 1.0;
                }
                sRounded = STL_TRUE;
            }
            sDigitCount++;
            sPos++;
        }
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

    aText->mMantissa = sMantissa;
    aText->mExponent = sExponent;
    aText->mUsed     = sPos;

    return STL_ERROR_NONE;
}

/*
 * M * 10^E, or STL_ERRCODE_OUT_OF_RANGE.  Below the table's range the C
 * library's power of ten is subnormal and has lost most of its digits, so
 * such a power is split: M * 10^(E + 308) * 10^-308.  A product that is
 * infinite, or zero from a non-zero mantissa, is out of range.
 */
static stlInt32 strScaleMantissa( stlFloat64      aMantissa,
                                  stlInt64        aExponent,
                                  stlFloat64    * aValue,
                                  stlErrorStack * aErrorStack )
{
    stlFloat64 sPow      = 0.0;
    stlFloat64 sTablePow = 0.0;
    stlFloat64 sValue;
    stlInt32   sExponent;

    /* A zero mantissa is zero at any exponent. */
    if( aMantissa == 0.0 )
    {
        *aValue = 0.0;
        return STL_ERROR_NONE;
    }

    sExponent = (stlInt32)STL_MAX( STL_MIN( aExponent, STR_EXPONENT_LIMIT ), -STR_EXPONENT_LIMIT );

    if( sExponent < STR_MIN_TABLE_POWER )
    {
        if( ( stlGet10Pow( sExponent - STR_MIN_TABLE_POWER, &sPow, aErrorStack ) == STL_FALSE ) ||
            ( stlGet10Pow( STR_MIN_TABLE_POWER, &sTablePow, aErrorStack ) == STL_FALSE ) )
        {
            return STL_ERRCODE_OUT_OF_RANGE;
        }
        sValue = aMantissa * sPow * sTablePow;
    }
    else
    {
        if( stlGet10Pow( sExponent, &sPow, aErrorStack ) == STL_FALSE )
        {
            return STL_ERRCODE_OUT_OF_RANGE;
        }
        sValue = aMantissa * sPow;
    }

    if( std::isinf( sValue ) || ( sValue == 0.0 ) )
    {
        return STL_ERRCODE_OUT_OF_RANGE;
    }

    *aValue = sValue;

    return STL_ERROR_NONE;
}

#define STR_FLOAT64_NAN_BITS  STL_UINT64_C( 0x7FF8000000000000 )
#define STR_FLOAT32_NAN_BITS  UINT32_C( 0x7FC00000 )

stlInt32 strScanFloat64( const stlChar * aString,
                         stlInt64        aLength,
                         stlFloat64    * aValue,
                         stlInt64      * aUsed,
                         stlErrorStack * aErrorStack )
{
    strFloatText sText;
    stlFloat64   sValue = 0.0;
    stlUInt64    sNaNBits = STR_FLOAT64_NAN_BITS;
    stlInt32     sCode;

    sCode = strScanFloatText( aString, aLength, STR_FLOAT64_DIGITS, STL_FALSE, &sText );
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
        sCode = strScaleMantissa( sText.mMantissa, sText.mExponent, &sValue, aErrorStack );
        if( sCode != STL_ERROR_NONE )
        {
            return sCode;
        }
        sValue = ( sText.mIsNegative == STL_TRUE ) ? -sValue : sValue;
    }

    *aValue = sValue;
    *aUsed  = sText.mUsed;

    return STL_ERROR_NONE;
}

stlInt32 strScanFloat32( const stlChar * aString,
                         stlInt64        aLength,
                         stlFloat32    * aValue,
                         stlInt64      * aUsed,
                         stlErrorStack * aErrorStack )
{
    strFloatText sText;
    stlFloat64   sProduct = 0.0;
    stlFloat32   sValue   = 0.0f;
    stlUInt32    sNaNBits = STR_FLOAT32_NAN_BITS;
    stlInt32     sCode;

    sCode = strScanFloatText( aString, aLength, STR_FLOAT32_DIGITS, STL_TRUE, &sText );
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
        sCode = strScaleMantissa( sText.mMantissa, sText.mExponent, &sProduct, aErrorStack );
        if( sCode != STL_ERROR_NONE )
        {
            return sCode;
        }
        sValue = (stlFloat32)sProduct;
        if( std::isinf( sValue ) )
        {
            return STL_ERRCODE_OUT_OF_RANGE;
        }
        sValue = ( sText.mIsNegative == STL_TRUE ) ? -sValue : sValue;
    }

    *aValue = sValue;
    *aUsed  = sText.mUsed;

    return STL_ERROR_NONE;
}
