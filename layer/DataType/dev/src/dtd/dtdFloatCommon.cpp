/*
 * dtdFloatCommon.cpp: floating-point text in both directions for
 * NATIVE_REAL (6 significant digits) and NATIVE_DOUBLE (15).
 */
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <dtdFloatCommon.h>

// Parses decimal text into binary floating-point values and renders such values as plain or
// exponent text within a given room. On the way in, a scanner checks the grammar and the standard
// layer's parser then converts the bare number. On the way out, a value first becomes a
// dtdFloatDigits: digits without trailing zeros, a sign and two exponents. It comes from 128-bit
// arithmetic, from formatted text or from the shortest round-trip form. The length functions and
// the writers both work from that record and must agree, because the writers do not check the room
// themselves. Non-finite values and zero are handled before any digits are used.
static stlStatus dtdPushNotNumeric( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_NUMERIC_LITERAL, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Floating-point text that passed the literal grammar: the number without
 * the blanks and the sign, for the standard layer's parser. */
typedef struct dtdFloatLiteral
{
    const stlChar * mNumber;      /* digits, point and exponent, inside the caller's text */
    stlInt64        mLength;
    stlBool         mIsNegative;
    stlBool         mIsZero;      /* no significant digit: zero at any exponent */
} dtdFloatLiteral;

/* Checks the text against the literal grammar; 12059 when it is no number. */
static stlStatus dtdScanFloatLiteral( const stlChar   * aString,
                                      stlInt64          aStringLength,
                                      dtdFloatLiteral * aLiteral,
                                      stlErrorStack   * aErrorStack )
{
    const stlChar * sPos = aString;
    // A negative length counts as zero, so it ends as empty text, which is refused below.
    const stlChar * sEnd = aString + ( aStringLength > 0 ? aStringLength : 0 );
    stlBool         sIsNegative = STL_FALSE;
    stlInt64        sLeadingZeros = 0;
    stlInt64        sPointZeros = 0;
    stlBool         sPointSeen = STL_FALSE;
    stlBool         sPointInMantissa = STL_FALSE;
    stlInt64        sSignificant = 0;
    stlBool         sHasExponent = STL_FALSE;

    while( ( sEnd > sPos ) && stlIsAsciiBlank( sEnd[-1] ) )
    {
        sEnd--;
    }
    while( ( sPos < sEnd ) && stlIsAsciiBlank( *sPos ) )
    {
        sPos++;
    }
    // Empty or all-blank text is no number. Past this point sPos can be read.
    STL_TRY( sPos < sEnd );

    if( ( *sPos == '+' ) || ( *sPos == '-' ) )
    {
        sIsNegative = ( *sPos == '-' );
        sPos++;
        // Blanks between the sign and the number are accepted, so "- 5" reads as -5. A sign with
        // nothing after it fails, and a second sign, as in "+-5", fails later at the exponent
        // check.
        while( ( sPos < sEnd ) && stlIsAsciiBlank( *sPos ) )
        {
            sPos++;
        }
        STL_TRY( sPos < sEnd );
    }

    // Set before the zeros are skipped, so the parser gets the whole number with its leading
    // zeros, while the sign stays outside and is applied at the end.
    aLiteral->mNumber = sPos;

    /* leading zeros, and the zeros right after a point that is not the last character */
    while( ( sPos < sEnd ) && ( *sPos == '0' ) )
    {
        sPos++;
        sLeadingZeros++;
    }
    // The look-ahead leaves a point that ends the text to the loop below. That is how "0." and
    // ".0" are told apart.
    if( ( sPos + 1 < sEnd ) && ( *sPos == '.' ) )
    {
        sPos++;
        sPointSeen = STL_TRUE;
        while( ( sPos < sEnd ) && ( *sPos == '0' ) )
        {
            sPos++;
            sPointZeros++;
        }
    }

    /* the significant digits with at most one point among them */
    while( sPos < sEnd )
    {
        if( ( *sPos >= '0' ) && ( *sPos <= '9' ) )
        {
            sSignificant++;
        }
        else if( ( *sPos == '.' ) && !sPointSeen )
        {
            sPointSeen = STL_TRUE;
            // True only when a point turns up before any significant digit. After the block above
            // this can only be a point at the very end, as in "." or "0.". In "5." a digit came
            // first, so that text is accepted.
            sPointInMantissa = ( sSignificant == 0 );
        }
        else
        {
            break;
        }
        sPos++;
    }

    if( sPos < sEnd )
    {
        // Whatever stopped the digit loop must start an exponent. Text such as "12x", "1.2.3" or
        // "inf" is refused here and never reaches the parser.
        STL_TRY( ( *sPos == 'e' ) || ( *sPos == 'E' ) );
        sHasExponent = STL_TRUE;
        sPos++;
        if( ( sPos < sEnd ) && ( ( *sPos == '+' ) || ( *sPos == '-' ) ) )
        {
            sPos++;
        }
        // At least one exponent digit is required, so "1E" and "1E+" fail. The check after the
        // loop refuses anything behind the exponent, as in "1E5x".
        STL_TRY( ( sPos < sEnd ) && ( *sPos >= '0' ) && ( *sPos <= '9' ) );
        while( ( sPos < sEnd ) && ( *sPos >= '0' ) && ( *sPos <= '9' ) )
        {
            sPos++;
        }
        STL_TRY( sPos == sEnd );
    }

    if( sSignificant == 0 )
    {
        /* zeros only: 0, 000, .0, 0.00, 0E5 and 0.E5, but not ".", "0.", ".E5" or "E5" */
        STL_TRY( !sPointInMantissa );
        if( sHasExponent )
        {
            // With an exponent, a zero is needed in front of the point: "0E5" and "0.E5" pass,
            // ".0E5" does not.
            STL_TRY( sLeadingZeros > 0 );
        }
        else
        {
            STL_TRY( sLeadingZeros + sPointZeros > 0 );
        }
    }

    // sEnd already excludes the trailing blanks, so the length covers exactly the text the parser
    // has to consume.
    aLiteral->mLength     = sEnd - aLiteral->mNumber;
    aLiteral->mIsNegative = sIsNegative;
    aLiteral->mIsZero     = ( sSignificant == 0 );

    return STL_SUCCESS;

    STL_FINISH;

    return dtdPushNotNumeric( aErrorStack );
}

// Converts text in two stages, grammar first and conversion second. aResult is written only on
// success. Errors appear on aErrorStack as either "not numeric" or "out of range", whichever stage
// found them.
stlStatus dtdParseFloatText( const stlChar * aString,
                             stlInt64        aStringLength,
                             stlBool         aSingle,
                             stlFloat64    * aResult,
                             stlErrorStack * aErrorStack )
{
    dtdFloatLiteral sLiteral;
    stlErrorStack   sParserStack;
    stlChar       * sParsedEnd = NULL;
    stlFloat32      sSingle = 0.0f;
    stlFloat64      sValue = 0.0;
    stlStatus       sStatus;

    STL_TRY( dtdScanFloatLiteral( aString, aStringLength, &sLiteral, aErrorStack ) == STL_SUCCESS );

    // Zero skips the parser and keeps the initial sValue, so "0E999" is simply 0 whatever its
    // exponent. The sign is still applied below, so "-0" gives a negative zero, which the text
    // writers print as "0".
    if( sLiteral.mIsZero == STL_FALSE )
    {
        /* the parser's errors become this layer's */
        STL_INIT_ERROR_STACK( &sParserStack );
        // Single precision is parsed straight into a stlFloat32 and then widened, which is exact.
        // Parsing to a double and narrowing afterwards would round twice and could end on a
        // neighbouring float.
        if( aSingle == STL_TRUE )
        {
            sStatus = stlStrToFloat32( sLiteral.mNumber, sLiteral.mLength, &sParsedEnd, &sSingle, &sParserStack );
            sValue  = sSingle;
        }
        else
        {
            sStatus = stlStrToFloat64( sLiteral.mNumber, sLiteral.mLength, &sParsedEnd, &sValue, &sParserStack );
        }

        if( sStatus == STL_SUCCESS )
        {
            // A successful parse must also have used up the whole number. A parser that stopped
            // early would otherwise pass off a prefix as the value.
            STL_TRY_THROW( sParsedEnd == sLiteral.mNumber + sLiteral.mLength, RAMP_ERR_NOT_NUMERIC );
        }
        else
        {
            /* the float parser takes an underflow as zero; the double parser refuses it */
            STL_TRY_THROW( stlGetLastErrorCode( &sParserStack ) == STL_ERRCODE_OUT_OF_RANGE, RAMP_ERR_NOT_NUMERIC );
            STL_THROW( RAMP_ERR_OUT_OF_RANGE );
        }
    }

    *aResult = ( sLiteral.mIsNegative == STL_TRUE ) ? -sValue : sValue;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NOT_NUMERIC )
    {
        (void)dtdPushNotNumeric( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Takes apart the scientific text of a magnitude, "d.ddd" then 'e' or 'E',
 * the exponent's sign and digits: the digits without the point, at most
 * aMaxDigits of them, and trailing zeros dropped.  A text without an
 * exponent ("inf") is all digits, of exponent 0.
 */
static void dtdTakeApartSciText( const stlChar * aText, stlInt32 aMaxDigits, dtdFloatDigits * aFloatDigits )
{
    // For "1.500000E+03" the digits are 1500000, cut to "15" once the zeros are dropped.
    // mSciExponent is 3 and mExponent is 3 - 1 = 2, so the value reads 15 * 10^2.
    const stlChar * sPos = aText;
    stlInt32        sCount = 0;
    stlInt32        sExponent = 0;
    stlBool         sExpNegative = STL_FALSE;

    for( ; ( *sPos != 'e' ) && ( *sPos != 'E' ) && ( *sPos != '\0' ); sPos++ )
    {
        // Digits beyond aMaxDigits are dropped without rounding, which keeps the write inside
        // mDigits. The loop still runs on to find the exponent.
        if( ( *sPos != '.' ) && ( sCount < aMaxDigits ) )
        {
            aFloatDigits->mDigits[sCount++] = *sPos;
        }
    }
    if( *sPos != '\0' )
    {
        sPos++;
        sExpNegative = ( *sPos == '-' );
        // Steps over the exponent's sign, which this text is expected to carry, as in "E+03". The
        // test keeps the scan from running past the terminator.
        sPos += ( *sPos != '\0' ) ? 1 : 0;
        for( ; ( *sPos >= '0' ) && ( *sPos <= '9' ); sPos++ )
        {
            sExponent = sExponent * 10 + ( *sPos - '0' );
        }
    }

    // At least one digit stays, so the digit text is not emptied even when it is all zeros.
    while( ( sCount > 1 ) && ( aFloatDigits->mDigits[sCount - 1] == '0' ) )
    {
        sCount--;
    }
    aFloatDigits->mDigits[sCount] = '\0';
    aFloatDigits->mDigitCount  = sCount;
    aFloatDigits->mSciExponent = sExpNegative ? -sExponent : sExponent;
    aFloatDigits->mExponent    = aFloatDigits->mSciExponent - ( sCount - 1 );
}

/*
 * The digits come from the layer's formatter, which rounds the exact
 * binary value half up: the same digits "%.*E" gives.
 */
void dtdGetFloatDigitsByText( stlFloat64 aValue, stlInt32 aDigits, dtdFloatDigits * aFloatDigits )
{
    // The magnitude is formatted without its sign, which is stored separately. The precision of %E
    // counts the digits after the point, hence aDigits - 1.
    stlChar sText[64];

    aFloatDigits->mIsNegative = std::signbit( aValue ) ? STL_TRUE : STL_FALSE;
    (void)stlSnprintf( sText, sizeof( sText ), "%.*E", aDigits - 1, std::fabs( aValue ) );
    dtdTakeApartSciText( sText, DTD_FLOAT_MAX_DIGITS, aFloatDigits );
}

namespace
{

/* Powers of ten up to 10^22, the largest that times a 53-bit mantissa stays within 128 bits. */
#define DTD_FLOAT_MAX_SCALE  22

// Powers 10^0 to 10^19. 10^19 is the largest power of ten that fits 64 bits, and the wrapped
// product after the last entry is not stored.
constexpr std::array<stlUInt64, 20> DTD_POW10_64 = []()
{
    std::array<stlUInt64, 20> sTable{};
    stlUInt64                 sValue = 1;
    for( size_t i = 0; i < sTable.size(); i++ )
    {
        sTable[i] = sValue;
        sValue *= 10;
    }
    return sTable;
}();

// Valid for 0 to 38: above 19 the power is split into 10^19 and the rest, so 10^25 is 10^19 *
// 10^6. A larger argument would index past the table.
unsigned __int128 dtdPow10Wide( stlInt32 aPower )
{
    return ( aPower < 20 ) ? (unsigned __int128)DTD_POW10_64[aPower]
                           : (unsigned __int128)DTD_POW10_64[19] * DTD_POW10_64[aPower - 19];
}

// Zero counts as one digit. The bound of 20 stops the loop before it would index past the table
// for values of 10^19 and more.
stlInt32 dtdCountDigits64( stlUInt64 aValue )
{
    stlInt32 sCount = 1;
    while( ( sCount < 20 ) && ( aValue >= DTD_POW10_64[sCount] ) )
    {
        sCount++;
    }
    return sCount;
}

/*
 * Rounds the aCount-digit integer aValue (of the exact value aValue +
 * aFraction, 0 <= aFraction < 1, given as aFractionHalfUp: at least one half)
 * to aDigits digits, half up, and stores them with the exponent of the
 * first digit aSciExponent (before any carry).
 */
void dtdStoreRoundedDigits( stlUInt64        aValue,
                            stlInt32         aCount,
                            stlBool          aFractionHalfUp,
                            stlInt32         aDigits,
                            stlInt32         aSciExponent,
                            dtdFloatDigits * aFloatDigits )
{
    // Callers must pass aDigits no larger than aCount, since digits are only taken away here,
    // never padded.
    stlInt32  sDrop = aCount - aDigits;
    stlUInt64 sKept = aValue;
    stlBool   sUp   = aFractionHalfUp;
    stlInt32  sCount;
    stlInt32  i;

    // When whole digits are dropped, they alone decide the rounding and the fraction flag is
    // overruled. With 12344.9 cut to four digits, the dropped 4 is below 5, so the result is 1234
    // whatever follows.
    if( sDrop > 0 )
    {
        sKept = aValue / DTD_POW10_64[sDrop];
        sUp   = ( aValue % DTD_POW10_64[sDrop] >= 5 * DTD_POW10_64[sDrop - 1] ) ? STL_TRUE : STL_FALSE;
    }
    if( sUp == STL_TRUE )
    {
        sKept++;
        // A carry can add a digit. 9996 to three digits keeps 999, the dropped 6 makes it 1000,
        // and this is stored as 100 with the exponent raised by one.
        if( sKept == DTD_POW10_64[aDigits] )
        {
            /* 9.99..95 became 10.0 */
            sKept = DTD_POW10_64[aDigits - 1];
            aSciExponent++;
        }
    }

    sCount = aDigits;
    while( ( sCount > 1 ) && ( sKept % 10 == 0 ) )
    {
        sKept /= 10;
        sCount--;
    }
    // Filled from the right because the remainder by ten yields the last digit first.
    for( i = sCount - 1; i >= 0; i-- )
    {
        aFloatDigits->mDigits[i] = (stlChar)( '0' + sKept % 10 );
        sKept /= 10;
    }
    aFloatDigits->mDigits[sCount] = '\0';
    aFloatDigits->mDigitCount     = sCount;
    aFloatDigits->mSciExponent    = aSciExponent;
    // Two exponents are kept: mSciExponent belongs to the first digit, mExponent to the last. For
    // 1500 the digits are "15" with exponents 3 and 2.
    aFloatDigits->mExponent       = aSciExponent - ( sCount - 1 );
}

/*
 * The digits in 128-bit integers, exact, for values whose scaled mantissa
 * fits: integers below 2^127 and values down to about 10^-7.  STL_FALSE
 * leaves the value to the formatter.
 */
stlBool dtdGetFloatDigitsFast( stlFloat64 aValue, stlInt32 aDigits, dtdFloatDigits * aFloatDigits )
{
    stlUInt64         sBits;
    stlUInt64         sMantissa;
    stlInt32          sExponent;
    stlInt32          sTrailing;
    stlInt32          sScale;
    stlInt32          sCount;
    unsigned __int128 sScaled;
    unsigned __int128 sFraction;
    stlUInt64         sWhole;

    memcpy( &sBits, &aValue, sizeof( sBits ) );
    sMantissa = sBits & ( ( STL_UINT64_C( 1 ) << 52 ) - 1 );
    sExponent = (stlInt32)( ( sBits >> 52 ) & 0x7FF );
    if( ( sExponent == 0x7FF ) || ( sExponent == 0 ) )
    {
        /* not finite, zero or subnormal */
        return STL_FALSE;
    }
    // Restores the implicit leading bit of a normal double. The 1075 subtracted next is the
    // exponent bias 1023 plus the 52 fraction bits, so the value is now sMantissa * 2^sExponent
    // exactly.
    sMantissa |= STL_UINT64_C( 1 ) << 52;
    sExponent -= 1075;
    // Shifting out the trailing zero bits makes the mantissa odd, so a non-negative exponent means
    // an integer. 1.5 becomes 3 * 2^-1 and 8 becomes 1 * 2^3.
    sTrailing = __builtin_ctzll( sMantissa );
    sMantissa >>= sTrailing;
    sExponent += sTrailing;

    aFloatDigits->mIsNegative = std::signbit( aValue ) ? STL_TRUE : STL_FALSE;

    if( sExponent >= 0 )
    {
        /* an integer: below 2^64 in a machine word, below 2^127 in two */
        if( sExponent <= 11 )
        {
            sWhole = sMantissa << sExponent;
            sCount = dtdCountDigits64( sWhole );
            // The smaller of the two counts is used because a short integer has fewer digits than
            // asked for. 1234567 to six digits drops the 7, rounds up to 123457 and has the
            // exponent 6.
            dtdStoreRoundedDigits( sWhole, sCount, STL_FALSE, STL_MIN( aDigits, sCount ), sCount - 1,
                                   aFloatDigits );
            return STL_TRUE;
        }
        // Limits the shift so that the product stays within 126 bits. The test looks at the
        // exponent and not at the value: 2^100 is mantissa 1 with exponent 100 and so goes to the
        // formatter.
        if( sExponent > 126 - 53 )
        {
            return STL_FALSE;
        }
        sScaled = (unsigned __int128)sMantissa << sExponent;
        sCount  = 1;
        // The bound of 39 keeps dtdPow10Wide at 10^38 or less, the largest power it can build from
        // its table.
        while( ( sCount < 39 ) && ( sScaled >= dtdPow10Wide( sCount ) ) )
        {
            sCount++;
        }
        if( sCount <= aDigits )
        {
            dtdStoreRoundedDigits( (stlUInt64)sScaled, sCount, STL_FALSE, sCount, sCount - 1, aFloatDigits );
            return STL_TRUE;
        }
        // The quotient holds exactly aDigits leading digits. The remainder is compared with half
        // of the divisor, written as 5 * 10^(dropped - 1), which is where half up is decided.
        sFraction = sScaled % dtdPow10Wide( sCount - aDigits );
        dtdStoreRoundedDigits( (stlUInt64)( sScaled / dtdPow10Wide( sCount - aDigits ) ),
                               aDigits,
                               ( sFraction >= 5 * dtdPow10Wide( sCount - aDigits - 1 ) ) ? STL_TRUE : STL_FALSE,
                               aDigits,
                               sCount - 1,
                               aFloatDigits );
        return STL_TRUE;
    }

    /* m / 2^k: scaled by 10^p so that the whole part has at least aDigits digits */
    sExponent = -sExponent;
    // The shifts and the fraction mask below need the exponent to stay within the 128-bit type.
    if( sExponent >= 127 )
    {
        return STL_FALSE;
    }
    /* log10(2) below 0.30103: an estimate of the first digit's exponent, never too high by more than one */
    sScale = aDigits - ( ( ( 64 - __builtin_clzll( sMantissa ) ) - sExponent ) * 30103 ) / 100000;
    // Large values with a fraction need no scaling. 123456789.5 to six digits is used as it
    // stands, and the dropped 789 rounds it to 123457.
    sScale = STL_MAX( sScale, 0 );
    for( ; ; )
    {
        // Checked on each round, before the multiplication, because a higher scale could overflow
        // 128 bits and lose the exactness this path relies on.
        if( sScale > DTD_FLOAT_MAX_SCALE )
        {
            return STL_FALSE;
        }
        sScaled   = (unsigned __int128)sMantissa * dtdPow10Wide( sScale );
        sFraction = sScaled & ( ( ( (unsigned __int128)1 ) << sExponent ) - 1 );
        // The whole part must fit 64 bits before it is narrowed below.
        if( ( sScaled >> sExponent ) >> 64 != 0 )
        {
            return STL_FALSE;
        }
        sWhole = (stlUInt64)( sScaled >> sExponent );
        sCount = dtdCountDigits64( sWhole );
        if( ( sWhole != 0 ) && ( sCount >= aDigits ) )
        {
            break;
        }
        // The estimate came out one digit short or more, so the value is scaled by another factor
        // of ten and tried again.
        sScale++;
    }

    // The top bit of the fraction is set exactly when the fraction is at least one half. The digit
    // count less 1 less the scale undoes the scaling: 7 - 1 - 6 = 0 for 1.5.
    dtdStoreRoundedDigits( sWhole,
                           sCount,
                           ( sFraction >> ( sExponent - 1 ) ) != 0 ? STL_TRUE : STL_FALSE,
                           aDigits,
                           sCount - 1 - sScale,
                           aFloatDigits );
    return STL_TRUE;
}

}  // namespace

// Expects a finite, non-zero value, which the callers in this file ensure. The fast path may give
// up after writing just the sign, and the text path then fills in the whole record again.
void dtdGetFloatDigits( stlFloat64 aValue, stlInt32 aDigits, dtdFloatDigits * aFloatDigits )
{
    if( dtdGetFloatDigitsFast( aValue, aDigits, aFloatDigits ) == STL_FALSE )
    {
        dtdGetFloatDigitsByText( aValue, aDigits, aFloatDigits );
    }
}

// Counts the digits of an exponent without its sign. Zero has one digit, and there is no padding,
// so the exponent 5 takes one place and not two.
static stlInt32 dtdDecimalDigitCount( stlInt32 aValue )
{
    stlInt32 sCount = 1;

    aValue = ( aValue < 0 ) ? -aValue : aValue;
    while( aValue >= 10 )
    {
        aValue /= 10;
        sCount++;
    }
    return sCount;
}

static stlInt64 dtdSignLength( const dtdFloatDigits * aDigits )
{
    return aDigits->mIsNegative ? 1 : 0;
}

// The length dtdWritePlain will produce, in the same three cases. Digits "15" give "1500" for
// mExponent 2 (four places), ".015" for -3 (four) and "1.5" for -1 (three). No zero is put in
// front of the point.
static stlInt64 dtdPlainLength( const dtdFloatDigits * aDigits )
{
    stlInt64 sN = aDigits->mDigitCount;
    stlInt64 sE = aDigits->mExponent;

    if( sE >= 0 )
    {
        return dtdSignLength( aDigits ) + sN + sE;
    }
    if( sN <= -sE )
    {
        return dtdSignLength( aDigits ) + 1 - sE;
    }
    return dtdSignLength( aDigits ) + sN + 1;
}

/* Exponent form with the first aCount digits. */
static stlInt64 dtdExponentLength( const dtdFloatDigits * aDigits, stlInt32 aCount, stlInt32 aSciExponent )
{
    // The 2 stands for 'E' and the exponent's sign, and a point is counted only when a second
    // digit follows. "-1.5E+10" is 1 + 2 + 1 + 2 + 2 = 8. The exponent is a parameter of its own
    // because rounding can change it.
    return dtdSignLength( aDigits ) + aCount + ( aCount > 1 ? 1 : 0 ) + 2 +
        dtdDecimalDigitCount( aSciExponent );
}

/* The plain form; the caller has checked that it fits. */
static stlInt64 dtdWritePlain( const dtdFloatDigits * aDigits, stlChar * aBuffer )
{
    stlInt64 sN = aDigits->mDigitCount;
    stlInt64 sE = aDigits->mExponent;
    stlInt64 sPos = 0;
    stlInt64 i;

    if( aDigits->mIsNegative )
    {
        aBuffer[sPos++] = '-';
    }

    // These branches must match dtdPlainLength case by case, since the caller's room check rests
    // on that length.
    if( sE >= 0 )
    {
        stlMemmove( aBuffer + sPos, aDigits->mDigits, sN );
        sPos += sN;
        stlMemset( aBuffer + sPos, '0', sE );
        sPos += sE;
    }
    else if( sN <= -sE )
    {
        aBuffer[sPos++] = '.';
        // Zeros between the point and the first digit: digits "15" with mExponent -3 need 3 - 2 =
        // 1, giving ".015".
        for( i = 0; i < -sE - sN; i++ )
        {
            aBuffer[sPos++] = '0';
        }
        stlMemmove( aBuffer + sPos, aDigits->mDigits, sN );
        sPos += sN;
    }
    else
    {
        stlMemmove( aBuffer + sPos, aDigits->mDigits, sN + sE );
        sPos += sN + sE;
        aBuffer[sPos++] = '.';
        stlMemmove( aBuffer + sPos, aDigits->mDigits + sN + sE, -sE );
        sPos += -sE;
    }

    return sPos;
}

// aDigits supplies only the sign. The digit text, count and exponent come separately, so a caller
// can pass a rounded copy or fewer digits. The room must have been checked with dtdExponentLength
// for the same count and exponent.
static stlInt64 dtdWriteExponent( const dtdFloatDigits * aDigits,
                                  const stlChar        * aDigitText,
                                  stlInt32               aCount,
                                  stlInt32               aSciExponent,
                                  stlChar              * aBuffer )
{
    stlInt64 sPos = 0;
    stlInt64 sLength;

    if( aDigits->mIsNegative )
    {
        aBuffer[sPos++] = '-';
    }
    aBuffer[sPos++] = aDigitText[0];
    if( aCount > 1 )
    {
        aBuffer[sPos++] = '.';
        stlMemmove( aBuffer + sPos, aDigitText + 1, aCount - 1 );
        sPos += aCount - 1;
    }
    aBuffer[sPos++] = 'E';
    aBuffer[sPos++] = ( aSciExponent < 0 ) ? '-' : '+';
    // Only the magnitude is passed on, because the sign has been written already and '+' is always
    // shown.
    dtdInt64ToString( ( aSciExponent < 0 ) ? -(stlInt64)aSciExponent : aSciExponent,
                      aBuffer + sPos,
                      &sLength );

    return sPos + sLength;
}

// Pushes the error and returns STL_FAILURE, so that callers can hand the result straight back.
static stlStatus dtdPushNoRoom( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_WHOLE_DIGITS_GREATER_THAN_BUFFER, NULL, aErrorStack );
    return STL_FAILURE;
}

/* "INFINITY" and "0": the texts every rendering shares. */
static stlBool dtdWriteSpecial( stlFloat64      aValue,
                                stlInt64        aAvailableSize,
                                stlChar       * aBuffer,
                                stlInt64      * aLength,
                                stlStatus     * aStatus,
                                stlErrorStack * aErrorStack )
{
    // Each value that is not finite gets the same eight characters, without a sign. They are
    // written whole or not at all.
    if( !std::isfinite( aValue ) )
    {
        if( aAvailableSize < 8 )
        {
            *aStatus = dtdPushNoRoom( aErrorStack );
        }
        else
        {
            stlMemmove( aBuffer, "INFINITY", 8 );
            *aLength = 8;
            *aStatus = STL_SUCCESS;
        }
        // STL_TRUE means the value is dealt with, whether written or failed, and the caller has to
        // return aStatus as it is.
        return STL_TRUE;
    }
    // Tested for ordinary values too, so after STL_FALSE the caller knows that it has room for at
    // least one character.
    if( aAvailableSize < 1 )
    {
        *aStatus = dtdPushNoRoom( aErrorStack );
        return STL_TRUE;
    }
    // Negative zero compares equal to 0.0, so it also prints as "0".
    if( aValue == 0.0 )
    {
        aBuffer[0] = '0';
        *aLength = 1;
        *aStatus = STL_SUCCESS;
        return STL_TRUE;
    }
    return STL_FALSE;
}

/*
 * The standard library's shortest form is the inverse of the from_chars
 * the parser reads with: the fewest digits that parse back to the value,
 * the nearest to it when several do.  Its scientific text "d.ddde-XX" is
 * taken apart into digits and exponent; a value a float cannot hold
 * prints as "inf", without an exponent.
 */
void dtdGetRoundTripDigits( stlFloat64 aValue, stlBool aSingle, dtdFloatDigits * aFloatDigits )
{
    // Seventeen digits, a point and "e-308" make 23 characters, so the buffer suffices. One byte
    // is held back because to_chars writes no terminator.
    stlChar              sText[32];
    std::to_chars_result sResult;

    if( aSingle == STL_TRUE )
    {
        // The float overload looks for the shortest text that identifies the float. Run on the
        // widened double, 0.1 in single precision would come out as 0.10000000149011612.
        sResult = std::to_chars( sText, sText + sizeof( sText ) - 1, std::fabs( (stlFloat32)aValue ),
                                 std::chars_format::scientific );
    }
    else
    {
        sResult = std::to_chars( sText, sText + sizeof( sText ) - 1, std::fabs( aValue ),
                                 std::chars_format::scientific );
    }
    STL_ASSERT( sResult.ec == std::errc() );
    *sResult.ptr = '\0';

    dtdTakeApartSciText( sText, DTL_FLOAT_ROUND_TRIP_DIGITS, aFloatDigits );
    // The text was made from the magnitude, so the sign has to be taken from the value itself.
    aFloatDigits->mIsNegative = std::signbit( aValue ) ? STL_TRUE : STL_FALSE;
}

void dtdMakeRoundTripFloatText( stlFloat64 aValue, stlBool aSingle, dtlFloatText * aText )
{
    aText->mValue     = aValue;
    // mDigits is filled only when this flag is set. For zero and non-finite values it stays
    // untouched, and readers must go by mValue.
    aText->mHasDigits = ( std::isfinite( aValue ) && ( aValue != 0.0 ) ) ? STL_TRUE : STL_FALSE;
    if( aText->mHasDigits == STL_TRUE )
    {
        dtdGetRoundTripDigits( aValue, aSingle, &aText->mDigits );
    }
}

// The counterpart with a fixed digit count: it rounds to aDigits digits instead of looking for the
// shortest text that reads back. The flag follows the same rule.
void dtdMakeFloatText( stlFloat64 aValue, stlInt32 aDigits, dtlFloatText * aText )
{
    aText->mValue     = aValue;
    aText->mHasDigits = ( std::isfinite( aValue ) && ( aValue != 0.0 ) ) ? STL_TRUE : STL_FALSE;
    if( aText->mHasDigits == STL_TRUE )
    {
        dtdGetFloatDigits( aValue, aDigits, &aText->mDigits );
    }
}

stlStatus dtdFloatToString( stlFloat64      aValue,
                            stlInt32        aDigits,
                            stlInt64        aAvailableSize,
                            stlChar       * aBuffer,
                            stlInt64      * aLength,
                            stlErrorStack * aErrorStack )
{
    dtlFloatText sText;

    dtdMakeFloatText( aValue, aDigits, &sText );
    return dtlFloatTextToString( &sText, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// Tries the forms in order of preference: whole plain, whole exponent, then a shortened form of
// one or the other. Shortening cuts digits and does not round or report it. It fails only if an
// integer part, or the shortest exponent form chosen, has no room.
stlStatus dtlFloatTextToString( const dtlFloatText * aText,
                                stlInt64             aAvailableSize,
                                stlChar            * aBuffer,
                                stlInt64           * aLength,
                                stlErrorStack      * aErrorStack )
{
    const dtdFloatDigits & sDigits = aText->mDigits;
    stlFloat64     sValue  = aText->mValue;
    stlStatus      sStatus = STL_SUCCESS;
    stlInt64       sSign;
    stlInt64       sShortest;
    stlInt64       sIntDigits;
    stlInt64       sRoom;
    stlInt64       sZeros;
    stlInt64       sCount;
    stlInt64       sPos;
    stlBool        sUseExponent;
    stlInt32       sX;

    if( dtdWriteSpecial( sValue, aAvailableSize, aBuffer, aLength, &sStatus, aErrorStack ) )
    {
        return sStatus;
    }

    sSign = dtdSignLength( &sDigits );
    sX    = sDigits.mSciExponent;

    if( dtdPlainLength( &sDigits ) <= aAvailableSize )
    {
        *aLength = dtdWritePlain( &sDigits, aBuffer );
        return STL_SUCCESS;
    }

    if( dtdExponentLength( &sDigits, sDigits.mDigitCount, sX ) <= aAvailableSize )
    {
        *aLength = dtdWriteExponent( &sDigits, sDigits.mDigits, sDigits.mDigitCount, sX, aBuffer );
        return STL_SUCCESS;
    }

    // Length with a single digit, the least that an exponent form can take. sZeros is the number
    // of zeros between the point and the first digit in plain form.
    sShortest  = dtdExponentLength( &sDigits, 1, sX );
    sIntDigits = ( sX >= 0 ) ? sX + 1 : 0;
    sZeros     = ( sX < 0 ) ? -sX - 1 : 0;

    if( sX >= 0 )
    {
        // Integer digits cannot be cut without changing the magnitude, so a plain form is possible
        // only if all of them fit.
        sUseExponent = ( sSign + sIntDigits > aAvailableSize );
    }
    else
    {
        // For small values the exponent form is used once it costs no more than the point and
        // zeros. 0.0000012345 compares "1E-6" (4) with 5 + 1 and takes the exponent; 0.0012345
        // compares 4 with 2 + 1 and stays plain.
        sUseExponent = ( sShortest <= sZeros + 1 );
    }

    if( sUseExponent )
    {
        /* a shortened exponent form: the digits are cut, not rounded */
        STL_TRY_THROW( sShortest <= aAvailableSize, RAMP_ERR_NO_ROOM );
        // The point uses one of the spare places, so a single spare place gains nothing.
        // 1.23957E+20 in eight places has a shortest form of 5 and 3 spare, so three digits are
        // written: "1.23E+20".
        sCount = ( aAvailableSize - sShortest >= 2 ) ? ( aAvailableSize - sShortest ) : 1;
        *aLength = dtdWriteExponent( &sDigits, sDigits.mDigits, (stlInt32)sCount, sX, aBuffer );
        return STL_SUCCESS;
    }

    /* a plain form cut to the room after the sign */
    sRoom = aAvailableSize - sSign;
    sPos  = 0;
    if( sX >= 0 )
    {
        if( sSign > 0 )
        {
            aBuffer[sPos++] = '-';
        }
        // The digits cover the whole integer part here. A value without a fraction would have had
        // a plain length of just sign and integer digits, and would have been written above.
        stlMemmove( aBuffer + sPos, sDigits.mDigits, sIntDigits );
        sPos += sIntDigits;
        // 123.456 becomes "123.4" in five places, "123." in four and "123" in three.
        if( sRoom > sIntDigits )
        {
            aBuffer[sPos++] = '.';
            sCount = STL_MIN( sRoom - sIntDigits - 1, sDigits.mDigitCount - sIntDigits );
            stlMemmove( aBuffer + sPos, sDigits.mDigits + sIntDigits, sCount );
            sPos += sCount;
        }
    }
    else if( sZeros + 2 <= sRoom )
    {
        // The sign is written inside the branches because the last case, a bare "0", carries none.
        // With room for at least one digit after the zeros, 0.0012345 in five places gives
        // ".0012"; in three places it ends as "0".
        if( sSign > 0 )
        {
            aBuffer[sPos++] = '-';
        }
        aBuffer[sPos++] = '.';
        stlMemset( aBuffer + sPos, '0', sZeros );
        sPos += sZeros;
        sCount = STL_MIN( sRoom - 1 - sZeros, (stlInt64)sDigits.mDigitCount );
        stlMemmove( aBuffer + sPos, sDigits.mDigits, sCount );
        sPos += sCount;
    }
    else
    {
        /* not even the first significant digit fits */
        aBuffer[sPos++] = '0';
    }

    *aLength = sPos;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_ROOM )
    {
        (void)dtdPushNoRoom( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Writes the exponent form with all its digits or fails; nothing is cut or rounded to make it fit.
stlStatus dtdFloatToNonTruncateExponentString( stlFloat64      aValue,
                                               stlInt32        aDigits,
                                               stlInt64        aAvailableSize,
                                               stlChar       * aBuffer,
                                               stlInt64      * aLength,
                                               stlErrorStack * aErrorStack )
{
    dtdFloatDigits sDigits;
    stlStatus      sStatus = STL_SUCCESS;

    if( dtdWriteSpecial( aValue, aAvailableSize, aBuffer, aLength, &sStatus, aErrorStack ) )
    {
        return sStatus;
    }

    dtdGetFloatDigits( aValue, aDigits, &sDigits );
    if( dtdExponentLength( &sDigits, sDigits.mDigitCount, sDigits.mSciExponent ) > aAvailableSize )
    {
        return dtdPushNoRoom( aErrorStack );
    }

    *aLength = dtdWriteExponent( &sDigits, sDigits.mDigits, sDigits.mDigitCount, sDigits.mSciExponent, aBuffer );

    return STL_SUCCESS;
}

// Writes the exponent form and, if it is too long, rounds the digits to the room, where
// dtlFloatTextToString would cut them. aIsTruncated becomes true only when a shortened text was
// written; on an error it stays false.
stlStatus dtdFloatToExponentString( stlFloat64      aValue,
                                    stlInt32        aDigits,
                                    stlInt64        aAvailableSize,
                                    stlChar       * aBuffer,
                                    stlInt64      * aLength,
                                    stlBool       * aIsTruncated,
                                    stlErrorStack * aErrorStack )
{
    dtdFloatDigits sDigits;
    // Rounding works on a copy, so the original digits remain available for the look at the first
    // dropped one.
    stlChar        sRounded[DTD_FLOAT_MAX_DIGITS + 2];
    stlStatus      sStatus = STL_SUCCESS;
    stlInt64       sShortest;
    stlInt32       sCount;
    stlInt32       sX;
    stlInt32       i;

    *aIsTruncated = STL_FALSE;

    if( dtdWriteSpecial( aValue, aAvailableSize, aBuffer, aLength, &sStatus, aErrorStack ) )
    {
        return sStatus;
    }

    dtdGetFloatDigits( aValue, aDigits, &sDigits );
    sX = sDigits.mSciExponent;

    if( dtdExponentLength( &sDigits, sDigits.mDigitCount, sX ) <= aAvailableSize )
    {
        *aLength = dtdWriteExponent( &sDigits, sDigits.mDigits, sDigits.mDigitCount, sX, aBuffer );
        return STL_SUCCESS;
    }

    sShortest = dtdExponentLength( &sDigits, 1, sX );
    // From here on more than one digit exists: with one digit the full form equals the shortest,
    // and it would have been written above or refused here.
    if( sShortest > aAvailableSize )
    {
        return dtdPushNoRoom( aErrorStack );
    }
    /* the point takes one place */
    sCount = ( aAvailableSize - sShortest >= 2 ) ? (stlInt32)( aAvailableSize - sShortest ) : 1;

    /* round half up at the first digit dropped (there is one: the full form did not fit) */
    stlMemmove( sRounded, sDigits.mDigits, sCount );
    // 1.23957E+20 in eight places keeps 123; the next digit is 9, so the text becomes "1.24E+20".
    if( sDigits.mDigits[sCount] >= '5' )
    {
        // The carry runs leftwards through nines, turning each to zero, and stops at the first
        // digit it can raise. If it leaves with i at -1, all kept digits were nines.
        for( i = sCount - 1; i >= 0; i-- )
        {
            if( sRounded[i] == '9' )
            {
                sRounded[i] = '0';
            }
            else
            {
                sRounded[i]++;
                break;
            }
        }
        if( i < 0 )
        {
            /* carried into a new digit */
            sRounded[0] = '1';
            sX++;
            // The carry can lengthen the exponent. 9.6E+9 in four places starts with room for
            // "9E+9", rounds up to "1E+10" and then needs five.
            if( dtdExponentLength( &sDigits, 1, sX ) > aAvailableSize )
            {
                return dtdPushNoRoom( aErrorStack );
            }
        }
    }
    // Rounding can leave zeros at the end, which are dropped as in the unrounded digits: 1.96
    // rounded to two digits is "2", not "2.0".
    while( ( sCount > 1 ) && ( sRounded[sCount - 1] == '0' ) )
    {
        sCount--;
    }
    while( ( sCount > 1 ) && ( dtdExponentLength( &sDigits, sCount, sX ) > aAvailableSize ) )
    {
        sCount--;
    }

    *aIsTruncated = STL_TRUE;
    *aLength = dtdWriteExponent( &sDigits, sRounded, sCount, sX, aBuffer );

    return STL_SUCCESS;
}

// Gives the places needed for the sign and the integer part; fraction digits are not counted. 1500
// gives 4, 123.456 gives 3, and a value below one gives 1, plus one more for a negative sign.
void dtdGetFloatValidNumberLength( stlFloat64 aValue, stlInt32 aDigits, stlInt64 * aLength )
{
    dtdFloatDigits sDigits;
    stlInt64       sN;
    stlInt64       sE;

    if( !std::isfinite( aValue ) )
    {
        *aLength = 8;
        return;
    }
    if( aValue == 0.0 )
    {
        *aLength = 1;
        return;
    }

    // The digits are rounded first, because rounding can add an integer digit: 999.9996 to six
    // digits becomes 1000 and needs 4.
    dtdGetFloatDigits( aValue, aDigits, &sDigits );
    sN = sDigits.mDigitCount;
    sE = sDigits.mExponent;

    if( sE >= 0 )
    {
        /* every integer digit counts, the trailing zeros too */
        *aLength = dtdSignLength( &sDigits ) + sN + sE;
    }
    else if( sN <= -sE )
    {
        *aLength = dtdSignLength( &sDigits ) + 1;
    }
    else
    {
        *aLength = dtdSignLength( &sDigits ) + sN + sE;
    }
}

// Goes through the same digit record as dtdFloatToString, so for the same aDigits the lengths
// describe the text that function writes.
void dtdGetFloatStringLength( stlFloat64 aValue,
                              stlInt32   aDigits,
                              stlInt64 * aMinLength,
                              stlInt64 * aPlainLength,
                              stlInt64 * aExponentLength )
{
    dtlFloatText sText;

    dtdMakeFloatText( aValue, aDigits, &sText );
    dtlGetStringLengthFromFloatText( &sText, aMinLength, aPlainLength, aExponentLength );
}

// Reports three sizes for one value: the integer part alone, the whole plain form and the whole
// exponent form. For 1234.5 they are 4, 6 and 9, the last one for "1.2345E+3".
void dtlGetStringLengthFromFloatText( const dtlFloatText * aText,
                                      stlInt64           * aMinLength,
                                      stlInt64           * aPlainLength,
                                      stlInt64           * aExponentLength )
{
    const dtdFloatDigits & sDigits = aText->mDigits;

    if( !std::isfinite( aText->mValue ) )
    {
        *aMinLength = 8;
        *aPlainLength = 8;
        *aExponentLength = 8;
        return;
    }
    // Non-finite values have returned already, so a record without digits can only be zero here,
    // with the one-character text "0".
    if( aText->mHasDigits == STL_FALSE )
    {
        *aMinLength = 1;
        *aPlainLength = 1;
        *aExponentLength = 1;
        return;
    }

    *aMinLength = dtdSignLength( &sDigits ) +
        ( ( sDigits.mSciExponent >= 0 ) ? sDigits.mSciExponent + 1 : 1 );
    *aPlainLength = dtdPlainLength( &sDigits );
    *aExponentLength = dtdExponentLength( &sDigits, sDigits.mDigitCount, sDigits.mSciExponent );
}
