/*
 * dtfNumberToChar.cpp: the TO_CHAR renderers of compiled number format
 * models (plain, V, EEEE, RN and X) for REAL, DOUBLE and NUMBER values.
 *
 * Every renderer first reduces its value to one decimal view (significant
 * digits and the place of the point), so the three renderers of a model
 * kind write the same text for the same decimal value.
 */
#include <cmath>
#include <dtfNumberFormat.h>

/* Significant digits of a decimal view: NUMBER images hold 40 at most. */
#define DTF_DECIMAL_MAX_DIGITS   ( 2 * DTL_NUMERIC_MAX_DIGIT_COUNT )
// Both limits are the decimal digits that the IEEE type is sure to preserve, 15 for a double and 6
// for a float. Asking for more would print conversion noise, such as 0.100000001 for the float
// 0.1.
#define DTF_DOUBLE_DIGITS        15
#define DTF_REAL_DIGITS          6
// The longest numeral below 4000 is MMMDCCCLXXXVIII (3888) with 15 characters, so this is the
// padded width and also the exact size of the buffer in dtfRenderRoman.
#define DTF_ROMAN_OUTPUT_LENGTH  15
#define DTF_INFINITY_TEXT        "INFINITY"
// Must stay equal to the length of DTF_INFINITY_TEXT, because the copy uses this count and no
// terminator.
#define DTF_INFINITY_LENGTH      8
/* The widest body a model of 64 characters can ask for, with room to spare. */
#define DTF_BODY_MAX             160

/* The value is +-0.d1d2...dn x 10^mPointPos; zero has no digits. */
typedef struct dtfDecimal
{
    // Rounding does not clear the sign. A value that rounds to nothing is still negative, which is
    // why -0.3 under a model without decimals comes out as "-0".
    stlBool  mIsNegative;
    stlBool  mIsNativeZero;    /* a REAL or DOUBLE that is exactly zero */
    // Digits in use. A count of 0 is the test for zero throughout the renderers, so whatever
    // shortens the digits must bring a vanished value down to exactly 0.
    stlInt32 mCount;
    // The number of digits before the point, which may be negative or exceed mCount. 123.45 has 5
    // digits and position 3, 0.00123 has digits 123 and position -2, and 1200 can be held as
    // digits 12 and position 4.
    stlInt32 mPointPos;
    // Characters '0' to '9' without a terminator; places from mCount on are undefined and must be
    // read through dtfDecimalDigit.
    stlChar  mDigits[DTF_DECIMAL_MAX_DIGITS];
} dtfDecimal;

/*
 * Decimal views
 */
static stlStatus dtfDecimalFromNumber( const dtlDataValue * aValue, dtfDecimal * aDecimal, stlErrorStack * aErrorStack )
{
    dtdNumericDecimalText sText;

    /* the image may come from the wire: its bytes index digit tables */
    STL_TRY( dtdCheckNumericImage( aValue, aErrorStack ) == STL_SUCCESS );

    // A NUMBER zero is deliberately not marked as native. dtfRenderPlain writes the two kinds of
    // zero differently in fill mode.
    aDecimal->mIsNativeZero = STL_FALSE;
    if( dtlNumericIsZero( aValue ) )
    {
        aDecimal->mIsNegative = STL_FALSE;
        aDecimal->mCount = 0;
        aDecimal->mPointPos = 0;
        return STL_SUCCESS;
    }
    dtdNumericToDecimalText( (const stlUInt8 *)aValue->mValue, aValue->mLength, &sText );
    aDecimal->mIsNegative = sText.mIsNegative;
    aDecimal->mCount = sText.mDigitCount;
    // The exponent in the text belongs to the first digit, while the view puts the point in front
    // of that digit, hence the one extra. For 123.45 the exponent 2 becomes position 3.
    aDecimal->mPointPos = sText.mExponent + 1;
    stlMemmove( aDecimal->mDigits, sText.mDigits, (stlSize)sText.mDigitCount );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* aMagnitude / 10^aPower with powers beyond the table applied in two steps. */
static stlFloat64 dtfDivideByPow10( stlFloat64 aMagnitude, stlInt32 aPower )
{
    // The table is indexed by exponent from its smallest entry, so a power outside it would read
    // past the array. The smallest subnormal double, near 5e-324, has point position -323 and asks
    // for power -338 at 15 digits. 10 to that power is no double at all, so it has to be split.
    // One step is taken off here and the division below does the rest.
    if( aPower > STL_POW10_MAX_EXPONENT )
    {
        aMagnitude /= stlPredefined10PowValues[STL_POW10_MAX_EXPONENT - STL_POW10_MIN_EXPONENT];
        aPower -= STL_POW10_MAX_EXPONENT;
    }
    else if( aPower < STL_POW10_MIN_EXPONENT )
    {
        aMagnitude /= stlPredefined10PowValues[0];
        aPower -= STL_POW10_MIN_EXPONENT;
    }
    // Entry 0 holds the smallest power, so the exponent is shifted by that minimum. Dividing by a
    // negative power scales the value up.
    return aMagnitude / stlPredefined10PowValues[aPower - STL_POW10_MIN_EXPONENT];
}

/*
 * A finite binary value cut to aDigits significant digits; aLog10 is the
 * logarithm of the magnitude (the float one for REAL).
 */
static void dtfDecimalFromBinary( stlFloat64 aValue, stlFloat64 aLog10, stlInt32 aDigits, dtfDecimal * aDecimal )
{
    stlFloat64 sMagnitude = std::fabs( aValue );
    stlInt32   sPointPos;
    stlUInt64  sSignificant;
    stlInt32   i;

    aDecimal->mIsNegative = ( aValue < 0.0 ) ? STL_TRUE : STL_FALSE;
    aDecimal->mIsNativeZero = STL_FALSE;
    // Zero has to leave here. The loop that scales a short significand up to aDigits digits would
    // multiply 0 by 10 without end. Negative zero also arrives here and loses its sign.
    if( sMagnitude == 0.0 )
    {
        aDecimal->mIsNegative = STL_FALSE;
        aDecimal->mIsNativeZero = STL_TRUE;
        aDecimal->mCount = 0;
        aDecimal->mPointPos = 0;
        return;
    }

    if( sMagnitude >= 1.0 )
    {
        // The cast drops the fraction of the logarithm, so 123.45 with logarithm 2.09 gives 2 + 1
        // = 3 digits before the point.
        sPointPos = (stlInt32)aLog10 + 1;
    }
    else
    {
        // For a negative logarithm the cast moves toward zero, which already yields the position:
        // 0.00123 has logarithm -2.91 and gives -2, that is 0.123 x 10^-2.
        sPointPos = (stlInt32)aLog10;
        // An exact power of ten has no fraction to drop and would end one place too low. 0.01 has
        // logarithm -2 but is 0.1 x 10^-1. The range test comes first because a subnormal value
        // can have a position below the start of the table.
        if( ( sPointPos >= STL_POW10_MIN_EXPONENT ) &&
            ( sMagnitude == stlPredefined10PowValues[sPointPos - STL_POW10_MIN_EXPONENT] ) )
        {
            sPointPos++;
        }
    }

    // Scales the value so that its first aDigits digits form an integer, and adds one half so that
    // the cast rounds instead of cutting. 123.45 at 6 digits is divided by 10^-3 and becomes
    // 123450. At most about 10^15 is reached, which a double still holds exactly.
    sSignificant = (stlUInt64)( dtfDivideByPow10( sMagnitude, sPointPos - aDigits ) + 0.5 );
    /* the logarithm may be one off near a power of ten */
    while( sSignificant >= gPreDefinedPow[aDigits] )
    {
        // Also reached when rounding carries into a new digit. 9.999999 at 6 digits becomes
        // 1000000, which is reduced to 100000 while the position goes from 1 to 2, giving 10.
        sSignificant = ( sSignificant + 5 ) / 10;
        sPointPos++;
    }
    while( sSignificant < gPreDefinedPow[aDigits - 1] )
    {
        // The opposite case, where the estimated position was one too high. The significand is not
        // zero here, so the loop ends.
        sSignificant *= 10;
        sPointPos--;
    }

    // Filled from the last place backwards, since the remainder by ten yields the lowest digit
    // first.
    for( i = aDigits - 1; i >= 0; i-- )
    {
        aDecimal->mDigits[i] = (stlChar)( '0' + sSignificant % 10 );
        sSignificant /= 10;
    }
    aDecimal->mCount = aDigits;
    // Trailing zeros carry no value in this view. The loop needs no lower bound because the
    // significand has exactly aDigits digits, so the first digit is not '0'.
    while( aDecimal->mDigits[aDecimal->mCount - 1] == '0' )
    {
        aDecimal->mCount--;
    }
    aDecimal->mPointPos = sPointPos;
}

static void dtfDecimalFromDouble( stlFloat64 aValue, dtfDecimal * aDecimal )
{
    // The logarithm of zero is minus infinity, and converting that to an integer is undefined, so
    // 0.0 is passed in its place.
    dtfDecimalFromBinary( aValue, ( aValue == 0.0 ) ? 0.0 : std::log10( std::fabs( aValue ) ), DTF_DOUBLE_DIGITS,
                          aDecimal );
}

static void dtfDecimalFromReal( stlFloat32 aValue, dtfDecimal * aDecimal )
{
    // The argument is a stlFloat32, so the single precision overload of log10 is used and its
    // result widened afterwards. A result slightly off near a power of ten is corrected in
    // dtfDecimalFromBinary.
    dtfDecimalFromBinary( aValue, ( aValue == 0.0f ) ? 0.0 : (stlFloat64)std::log10( std::fabs( aValue ) ),
                          DTF_REAL_DIGITS, aDecimal );
}

/* Keeps aKeep digits from the first, the first dropped one rounding half away from zero. */
static void dtfDecimalRound( dtfDecimal * aDecimal, stlInt32 aKeep )
{
    stlBool  sRoundUp;
    stlInt32 i;

    // Nothing is dropped in these cases, so the digits and position stay as they are, including
    // any shift the caller made before.
    if( ( aDecimal->mCount == 0 ) || ( aKeep >= aDecimal->mCount ) )
    {
        return;
    }
    // The first dropped place lies in front of the first digit and therefore holds a zero, so
    // nothing can round up. 0.0009 at two decimals has position -3 and keeps -1 digits, which is
    // zero.
    if( aKeep < 0 )
    {
        aDecimal->mCount = 0;
        return;
    }
    // With aKeep equal to 0 this looks at the first digit itself. 0.006 at two decimals keeps no
    // digit, but the 6 rounds up and produces 0.01. 0.004 becomes zero.
    sRoundUp = ( aDecimal->mDigits[aKeep] >= '5' ) ? STL_TRUE : STL_FALSE;
    aDecimal->mCount = aKeep;
    if( sRoundUp == STL_TRUE )
    {
        // Finds the digit that takes the carry, walking back over nines, which would all turn to
        // zero.
        for( i = aKeep - 1; ( i >= 0 ) && ( aDecimal->mDigits[i] == '9' ); i-- )
        {
        }
        // Either every kept digit was a nine or none was kept, so the result is a single 1 one
        // place higher. 99.96 at one decimal keeps 999, rounds up and becomes digit 1 at position
        // 3, which is 100. Callers have to look at mPointPos again after rounding.
        if( i < 0 )
        {
            aDecimal->mDigits[0] = '1';
            aDecimal->mCount = 1;
            aDecimal->mPointPos++;
        }
        else
        {
            // The nines behind this digit became zeros and are cut off with the count: 12.996 at
            // two decimals turns 1299 into 13.
            aDecimal->mDigits[i]++;
            aDecimal->mCount = i + 1;
        }
    }
    // Rounding down can expose zeros, as when 1.2004 at three decimals keeps 1200 and ends as 12.
    // If the loop uses up all digits, the value counts as zero for the callers.
    while( ( aDecimal->mCount > 0 ) && ( aDecimal->mDigits[aDecimal->mCount - 1] == '0' ) )
    {
        aDecimal->mCount--;
    }
}

/* The digit at index aIndex from the first significant one ('0' outside the digits). */
static inline stlChar dtfDecimalDigit( const dtfDecimal * aDecimal, stlInt32 aIndex )
{
    // Both kinds of padding come from this one rule. Negative indexes supply leading zeros and
    // indexes from mCount on supply trailing ones, so callers can walk over places the value does
    // not have.
    return ( ( aIndex >= 0 ) && ( aIndex < aDecimal->mCount ) ) ? aDecimal->mDigits[aIndex] : '0';
}

/*
 * Output
 */
static stlStatus dtfCheckRoom( stlInt64 aNeeded, stlInt64 aAvailableSize, stlErrorStack * aErrorStack )
{
    // The writers call this before they touch the output, so a result that does not fit is
    // reported with aResult and aLength unchanged and no part of it written.
    if( aNeeded > aAvailableSize )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_WHOLE_DIGITS_GREATER_THAN_BUFFER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

static stlStatus dtfFill( stlChar         aChar,
                          stlInt64        aCount,
                          stlInt64        aAvailableSize,
                          stlChar       * aResult,
                          stlInt64      * aLength,
                          stlErrorStack * aErrorStack )
{
    // A count of 0 is valid and gives an empty result. The blank models use that for zero in fill
    // mode.
    STL_TRY( dtfCheckRoom( aCount, aAvailableSize, aErrorStack ) == STL_SUCCESS );
    stlMemset( aResult, aChar, (stlSize)aCount );
    *aLength = aCount;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

static stlStatus dtfWriteInfinity( stlInt64        aAvailableSize,
                                   stlChar       * aResult,
                                   stlInt64      * aLength,
                                   stlErrorStack * aErrorStack )
{
    // Format and sign play no part in this text: it is neither padded to the width of the model
    // nor preceded by a minus.
    STL_TRY( dtfCheckRoom( DTF_INFINITY_LENGTH, aAvailableSize, aErrorStack ) == STL_SUCCESS );
    stlMemmove( aResult, DTF_INFINITY_TEXT, DTF_INFINITY_LENGTH );
    *aLength = DTF_INFINITY_LENGTH;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Puts the sign elements around a body and pads it to the model's width
 * (nothing is padded in fill mode).
 */
static stlStatus dtfWriteSignedBody( const dtfNumberFormatInfo * aInfo,
                                     stlBool                     aIsNegative,
                                     const stlChar             * aBody,
                                     stlInt32                    aBodyLength,
                                     stlInt64                    aAvailableSize,
                                     stlChar                   * aResult,
                                     stlInt64                  * aLength,
                                     stlErrorStack             * aErrorStack )
{
    stlBool     sFillMode = ( aInfo->mFlags & DTF_NUMBER_FLAG_FM ) ? STL_TRUE : STL_FALSE;
    const char * sPrefix = "";
    const char * sSuffix = "";
    stlInt64    sPrefixLength;
    stlInt64    sSuffixLength;
    stlInt64    sTotal;
    stlInt64    sPad;

    // The order of the tests decides which element wins if several flags are set: PR, then MI,
    // then S, and finally a plain leading minus.
    if( aInfo->mFlags & DTF_NUMBER_FLAG_PR )
    {
        sPrefix = aIsNegative ? "<" : "";
        // The blank keeps the column of the closing bracket, so 12 and <12> line up in padded
        // output. No blank is needed in front because the padding fills that side. Fill mode drops
        // it.
        sSuffix = aIsNegative ? ">" : ( sFillMode ? "" : " " );
    }
    else if( aInfo->mFlags & DTF_NUMBER_FLAG_MI )
    {
        sSuffix = aIsNegative ? "-" : ( sFillMode ? "" : " " );
    }
    else if( aInfo->mFlags & DTF_NUMBER_FLAG_SIGN )
    {
        // A negative position means the sign stands in front, anything else behind. Unlike the
        // other elements, S also writes a plus, even in fill mode.
        if( aInfo->mSignPosition < 0 )
        {
            sPrefix = aIsNegative ? "-" : "+";
        }
        else
        {
            sSuffix = aIsNegative ? "-" : "+";
        }
    }
    else
    {
        // A positive value gets no prefix. Its sign place, where the width of the model has one,
        // is filled by the padding.
        sPrefix = aIsNegative ? "-" : "";
    }

    sPrefixLength = (stlInt64)stlStrlen( sPrefix );
    sSuffixLength = (stlInt64)stlStrlen( sSuffix );
    sTotal = sPrefixLength + aBodyLength + sSuffixLength;
    // With an output length of 5, the body "12" of a negative value makes a total of 3 and gets 2
    // blanks, giving "  -12". A text that is longer than the output length is not shortened, so
    // the room check uses the full total.
    sPad = ( ( sFillMode == STL_FALSE ) && ( sTotal < aInfo->mOutputLen ) ) ? ( aInfo->mOutputLen - sTotal ) : 0;

    STL_TRY( dtfCheckRoom( sPad + sTotal, aAvailableSize, aErrorStack ) == STL_SUCCESS );
    stlMemset( aResult, ' ', (stlSize)sPad );
    stlMemmove( aResult + sPad, sPrefix, (stlSize)sPrefixLength );
    stlMemmove( aResult + sPad + sPrefixLength, aBody, (stlSize)aBodyLength );
    stlMemmove( aResult + sPad + sPrefixLength + aBodyLength, sSuffix, (stlSize)sSuffixLength );
    *aLength = sPad + sTotal;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Plain and V models
 */

/* How many "," elements follow each integer digit position (1-based) of the model. */
static void dtfCountCommas( const dtfNumberFormatInfo * aInfo, stlUInt8 aCommasAfter[DTF_NUMBER_FORMAT_MAX_LENGTH + 1] )
{
    // The positions start at 1, so slot 0 collects commas that stand before the first digit.
    // dtfRenderPlain starts reading at slot 1 and never writes those.
    stlInt32 sPosition = 0;
    stlInt32 i;

    stlMemset( aCommasAfter, 0, DTF_NUMBER_FORMAT_MAX_LENGTH + 1 );
    // Only the part before the point is counted. The digits after a V do count as integer
    // positions, which matches the shifted value.
    for( i = 0; ( i < aInfo->mFormatLen ) && ( aInfo->mFormat[i] != '.' ); i++ )
    {
        if( ( aInfo->mFormat[i] == '0' ) || ( aInfo->mFormat[i] == '9' ) )
        {
            sPosition++;
        }
        else if( aInfo->mFormat[i] == ',' )
        {
            // In "9,999" the comma is met after one digit and goes to slot 1. It is thus written
            // only if the first position is written: 1234 gives "1,234", but 12 has no comma.
            aCommasAfter[sPosition]++;
        }
    }
}

static stlStatus dtfRenderPlain( const dtfNumberFormatInfo * aInfo,
                                 dtfDecimal                * aDecimal,
                                 stlInt32                    aVDigits,
                                 stlInt64                    aAvailableSize,
                                 stlChar                   * aResult,
                                 stlInt64                  * aLength,
                                 stlErrorStack             * aErrorStack )
{
    stlInt32 sIntDigits = aInfo->mIntDigitCount;
    stlInt32 sFracDigits = aInfo->mFracDigitCount;
    stlInt32 sLeadingZero = aInfo->mLeadingZeroPos;
    stlBool  sFillMode = ( aInfo->mFlags & DTF_NUMBER_FLAG_FM ) ? STL_TRUE : STL_FALSE;
    stlUInt8 sCommasAfter[DTF_NUMBER_FORMAT_MAX_LENGTH + 1];
    stlChar  sBody[DTF_BODY_MAX];
    stlInt32 sBodyLength = 0;
    stlInt32 sWholeDigits;
    stlInt32 sWritten;
    stlInt32 sFracWritten;
    stlInt32 sPosition;
    stlInt32 i;

    if( aDecimal->mCount > 0 )
    {
        // Multiplies the value by a power of ten without touching the digits. With one V digit,
        // 1.2 goes from position 1 to 2 and is rendered as 12.
        aDecimal->mPointPos += aVDigits;
    }
    // Has to come after the V shift and before whole digits are counted. The shift decides which
    // digits lie behind the point, and a carry can add a whole digit, as when 99.96 becomes 100.
    dtfDecimalRound( aDecimal, aDecimal->mPointPos + sFracDigits );

    if( aDecimal->mCount == 0 )
    {
        // Tests the rounded value, so a small value that rounds to nothing is blanked as well.
        if( aInfo->mFlags & DTF_NUMBER_FLAG_BLANK )
        {
            return dtfFill( ' ', sFillMode ? 0 : aInfo->mOutputLen, aAvailableSize, aResult, aLength, aErrorStack );
        }
        sWholeDigits = 0;
    }
    else
    {
        // A value below one has a position of zero or less and thus no whole digits of its own.
        sWholeDigits = ( aDecimal->mPointPos > 0 ) ? aDecimal->mPointPos : 0;
    }
    // Judged on the rounded value: 99.96 under "99.9" has become 100.0 and needs three places
    // where two exist. The marks fill the whole output length, even in fill mode.
    if( sWholeDigits > sIntDigits )
    {
        return dtfFill( '#', aInfo->mOutputLen, aAvailableSize, aResult, aLength, aErrorStack );
    }

    /* integer digits written: the value's, every place from the first "0", and the V digits */
    sWritten = sWholeDigits;
    // Every position from the first "0" of the model to the point is written. With "9099" there
    // are 4 positions and the first zero is the second, so 5 is written with 4 - 2 + 1 = 3 digits
    // as "005".
    if( ( sLeadingZero > 0 ) && ( sIntDigits - sLeadingZero + 1 > sWritten ) )
    {
        sWritten = sIntDigits - sLeadingZero + 1;
    }
    // The shifted digits are shown even when they are zeros, so 0.01 under "9V99" becomes 1 and is
    // written as "01".
    if( aVDigits > sWritten )
    {
        sWritten = aVDigits;
    }
    // Without whole digits, 0.5 under "9.9" is just ".5", but a model without decimals must show
    // at least one digit. In fill mode a zero would shrink to a lone point under "9.9", so it
    // becomes "0.". Under "9.0" a NUMBER zero stays ".0", while an exactly zero REAL or DOUBLE
    // becomes "0.0".
    if( ( sWritten == 0 ) && ( sIntDigits > 0 ) )
    {
        if( sFracDigits == 0 )
        {
            sWritten = 1;
        }
        else if( ( sFillMode == STL_TRUE ) && ( aDecimal->mCount == 0 ) &&
                 ( ( aInfo->mLastFracZeroPos == 0 ) || ( aDecimal->mIsNativeZero == STL_TRUE ) ) )
        {
            sWritten = 1;
        }
    }

    if( aInfo->mFlags & DTF_NUMBER_FLAG_DOLLAR )
    {
        // The currency mark belongs to the body, so a leading sign or bracket ends up before it,
        // as in "-$12".
        sBody[sBodyLength++] = '$';
    }
    if( sWritten > 0 )
    {
        dtfCountCommas( aInfo, sCommasAfter );
        for( i = 0; i < sWritten; i++ )
        {
            // Starts below 0 when leading zeros are due. For the value 5 with three digits to
            // write, the indexes are -2, -1 and 0 and yield "005".
            sBody[sBodyLength++] = dtfDecimalDigit( aDecimal, aDecimal->mPointPos - sWritten + i );
            // Digits are aligned to the right end of the model, so the position is counted back
            // from its last integer digit. It stays at 1 or above as long as sWritten does not
            // exceed mIntDigitCount, which the comma table depends on.
            sPosition = sIntDigits - sWritten + 1 + i;
            stlMemset( &sBody[sBodyLength], ',', sCommasAfter[sPosition] );
            sBodyLength += sCommasAfter[sPosition];
        }
    }
    if( aInfo->mFlags & DTF_NUMBER_FLAG_DECIMAL )
    {
        // The point is written whenever the model has one, even if fill mode then removes every
        // decimal: 12 under "99.9" becomes "12.".
        sBody[sBodyLength++] = '.';
        sFracWritten = sFracDigits;
        if( sFillMode == STL_TRUE )
        {
            // Zeros are removed from the end, but not those up to the last "0" of the model. In
            // fill mode under "9.099" the value 1.25 stays "1.25", and 1 becomes "1.0".
            while( ( sFracWritten > aInfo->mLastFracZeroPos ) &&
                   ( dtfDecimalDigit( aDecimal, aDecimal->mPointPos + sFracWritten - 1 ) == '0' ) )
            {
                sFracWritten--;
            }
        }
        for( i = 0; i < sFracWritten; i++ )
        {
            // The place after the point is index mPointPos, which may be negative. 0.05 has
            // position -1, so the first decimal is a supplied zero and the second is the 5.
            sBody[sBodyLength++] = dtfDecimalDigit( aDecimal, aDecimal->mPointPos + i );
        }
    }

    return dtfWriteSignedBody( aInfo, aDecimal->mIsNegative, sBody, sBodyLength, aAvailableSize, aResult, aLength,
                               aErrorStack );
}

/*
 * EEEE models
 */
stlStatus dtfNumberFmtSetEEEEExp( const dtfNumberFormatInfo * aFormatInfo,
                                  stlInt32                    aExponent,
                                  stlChar                   * aPosition,
                                  stlInt32                  * aLength )
{
    // The text has two digits at least and three when needed, so 7 gives "E+07", -7 gives "E-07"
    // and 308 gives "E+308". The magnitude must stay below 1000, or the hundreds place is no
    // longer a digit.
    stlInt32 sMagnitude = ( aExponent < 0 ) ? -aExponent : aExponent;
    stlInt32 sLength = 0;

    (void)aFormatInfo;
    aPosition[sLength++] = 'E';
    aPosition[sLength++] = ( aExponent < 0 ) ? '-' : '+';
    if( sMagnitude >= 100 )
    {
        aPosition[sLength++] = (stlChar)( '0' + sMagnitude / 100 );
    }
    aPosition[sLength++] = (stlChar)( '0' + ( sMagnitude / 10 ) % 10 );
    aPosition[sLength++] = (stlChar)( '0' + sMagnitude % 10 );
    *aLength = sLength;
    return STL_SUCCESS;
}

/* The same exponent text, ending at the end of the output or before a trailing sign. */
stlStatus dtfNumberFmtSetEEEEExpForTempNumber( const dtfNumberFormatInfo * aFormatInfo,
                                               stlChar                   * aOutput,
                                               stlInt32                    aOutputLength,
                                               stlInt32                    aUnused,
                                               stlInt32                    aExponent,
                                               stlInt32                  * aExpLength )
{
    stlChar  sText[8];
    stlInt32 sEnd = aOutputLength;

    (void)aUnused;
    (void)dtfNumberFmtSetEEEEExp( aFormatInfo, aExponent, sText, aExpLength );
    // The last output place is kept free for the closing bracket or the trailing sign. In PR
    // models this also holds for positive values. With 10 places, "E+05" begins at index 6, or at
    // index 5 when that place is reserved.
    if( ( aFormatInfo->mFlags & DTF_NUMBER_FLAG_PR ) || ( aFormatInfo->mSignPosition > 0 ) )
    {
        sEnd--;
    }
    stlMemmove( &aOutput[sEnd - *aExpLength], sText, (stlSize)*aExpLength );
    return STL_SUCCESS;
}

/* The sign character of the padded form at the sign's own place. */
static stlChar dtfSignChar( const dtfNumberFormatInfo * aFormatInfo, stlBool aIsPositive )
{
    // The padded form needs a character in the sign place in every case, so a positive value
    // without S yields a blank instead of nothing. dtfNumberFmtSetSignForFM takes that blank as
    // the signal to leave the place out.
    if( aIsPositive == STL_FALSE )
    {
        return '-';
    }
    return ( aFormatInfo->mFlags & DTF_NUMBER_FLAG_SIGN ) ? '+' : ' ';
}

stlStatus dtfNumberFmtSetSignForNormal( const dtfNumberFormatInfo * aFormatInfo,
                                        stlChar                   * aOutput,
                                        stlInt32                    aOutputLength,
                                        stlInt32                    aIsPositive,
                                        stlChar                   * aPosition,
                                        stlChar                  ** aNextPosition )
{
    // The argument is a plain integer, so any non-zero value is first turned into STL_TRUE before
    // dtfSignChar compares it with STL_FALSE.
    stlBool sIsPositive = aIsPositive ? STL_TRUE : STL_FALSE;

    // Both bracket places are filled, with blanks for a positive value, so the width does not
    // depend on the sign. aNextPosition moves on by one.
    if( aFormatInfo->mFlags & DTF_NUMBER_FLAG_PR )
    {
        *aPosition++ = sIsPositive ? ' ' : '<';
        aOutput[aOutputLength - 1] = sIsPositive ? ' ' : '>';
    }
    else if( aFormatInfo->mSignPosition > 0 )
    {
        // A sign at the back goes to the last output place, so the write position at the front
        // does not move.
        aOutput[aOutputLength - 1] = dtfSignChar( aFormatInfo, sIsPositive );
    }
    else
    {
        *aPosition++ = dtfSignChar( aFormatInfo, sIsPositive );
    }
    *aNextPosition = aPosition;
    return STL_SUCCESS;
}

stlStatus dtfNumberFmtSetSignForFM( const dtfNumberFormatInfo * aFormatInfo,
                                    stlChar                   * aOutput,
                                    stlInt32                    aOutputLength,
                                    stlInt32                    aIsPositive,
                                    stlBool                     aIsFront,
                                    stlInt32                  * aResultLength,
                                    stlChar                   * aPosition,
                                    stlChar                  ** aNextPosition )
{
    stlBool sIsPositive = aIsPositive ? STL_TRUE : STL_FALSE;
    // Each call deals with one end of the output, chosen by aIsFront. aNextPosition advances only
    // when a character is put at the front, and aResultLength shrinks by one only when this end
    // has no character to show.
    stlBool sAtBack = ( aFormatInfo->mSignPosition > 0 ) ? STL_TRUE : STL_FALSE;
    stlChar sSign;

    *aResultLength = aOutputLength;
    // Both ends belong to PR, so a positive value loses one place in a front call and another in a
    // back call.
    if( aFormatInfo->mFlags & DTF_NUMBER_FLAG_PR )
    {
        if( sIsPositive == STL_FALSE )
        {
            if( aIsFront == STL_TRUE )
            {
                *aPosition++ = '<';
            }
            else
            {
                aOutput[aOutputLength - 1] = '>';
            }
        }
        else
        {
            *aResultLength = aOutputLength - 1;
        }
    }
    else if( sAtBack != aIsFront )
    {
        /* the sign stands at this end */
        sSign = dtfSignChar( aFormatInfo, sIsPositive );
        if( sSign == ' ' )
        {
            *aResultLength = aOutputLength - 1;
        }
        else if( aIsFront == STL_TRUE )
        {
            *aPosition++ = sSign;
        }
        else
        {
            aOutput[aOutputLength - 1] = sSign;
        }
    }
    *aNextPosition = aPosition;
    return STL_SUCCESS;
}

static stlStatus dtfRenderEEEE( const dtfNumberFormatInfo * aInfo,
                                dtfDecimal                * aDecimal,
                                stlInt64                    aAvailableSize,
                                stlChar                   * aResult,
                                stlInt64                  * aLength,
                                stlErrorStack             * aErrorStack )
{
    stlInt32 sVDigits = aInfo->mVDigitCount;
    stlInt32 sFracDigits = aInfo->mFracDigitCount;
    stlBool  sFillMode = ( aInfo->mFlags & DTF_NUMBER_FLAG_FM ) ? STL_TRUE : STL_FALSE;
    stlChar  sBody[DTF_BODY_MAX];
    stlInt32 sBodyLength = 0;
    stlInt32 sExponent = 0;
    stlInt32 sIntWritten;
    stlInt32 sFracWritten;
    stlInt32 sExpLength;
    stlInt32 i;

    // Zero has no leading digit to normalise to, so its exponent stays 0 and only the number of
    // integer zeros has to be chosen.
    if( aDecimal->mCount == 0 )
    {
        if( aInfo->mFlags & DTF_NUMBER_FLAG_BLANK )
        {
            return dtfFill( ' ', sFillMode ? 0 : aInfo->mOutputLen, aAvailableSize, aResult, aLength, aErrorStack );
        }
        // A "0" in the model forces the full mantissa width, otherwise V digits are shown. One
        // zero is added if the number would be left without digits. Under "9.9EEEE" none of these
        // apply and padded zero is written as ".0E+00".
        if( aInfo->mLeadingZeroPos > 0 )
        {
            sIntWritten = 1 + sVDigits;
        }
        else if( sVDigits > 0 )
        {
            sIntWritten = sVDigits;
        }
        else if( ( sFracDigits == 0 ) || ( ( sFillMode == STL_TRUE ) && ( aInfo->mLastFracZeroPos == 0 ) ) )
        {
            sIntWritten = 1;
        }
        else
        {
            sIntWritten = 0;
        }
        aDecimal->mPointPos = sIntWritten;
    }
    else
    {
        /* the mantissa has 1 + V integer digits; a carry out of them raises the exponent */
        sExponent = aDecimal->mPointPos - 1;
        // Placing the point behind 1 + V digits scales the mantissa while the exponent was taken
        // from the original position. 12345 has position 5 and exponent 4.
        aDecimal->mPointPos = 1 + sVDigits;
        dtfDecimalRound( aDecimal, 1 + sVDigits + sFracDigits );
        // 9.96 with one decimal rounds to digit 1 at position 2. The position is put back to 1 and
        // the exponent goes from 0 to 1, giving "1.0E+01" instead of "10.0E+00".
        if( aDecimal->mPointPos > 1 + sVDigits )
        {
            aDecimal->mPointPos = 1 + sVDigits;
            sExponent++;
        }
        sIntWritten = 1 + sVDigits;
    }

    if( aInfo->mFlags & DTF_NUMBER_FLAG_DOLLAR )
    {
        sBody[sBodyLength++] = '$';
    }
    for( i = 0; i < sIntWritten; i++ )
    {
        // Index 0 is the first mantissa digit, because the position was set to the number of
        // integer digits. For zero, or when the value has fewer digits than the mantissa, '0' is
        // supplied.
        sBody[sBodyLength++] = dtfDecimalDigit( aDecimal, i );
    }
    if( aInfo->mFlags & DTF_NUMBER_FLAG_DECIMAL )
    {
        sBody[sBodyLength++] = '.';
        sFracWritten = sFracDigits;
        if( sFillMode == STL_TRUE )
        {
            // The same rule as in dtfRenderPlain: zeros at the end go in fill mode, except up to
            // the last "0" of the model.
            while( ( sFracWritten > aInfo->mLastFracZeroPos ) &&
                   ( dtfDecimalDigit( aDecimal, aDecimal->mPointPos + sFracWritten - 1 ) == '0' ) )
            {
                sFracWritten--;
            }
        }
        for( i = 0; i < sFracWritten; i++ )
        {
            sBody[sBodyLength++] = dtfDecimalDigit( aDecimal, aDecimal->mPointPos + i );
        }
    }
    (void)dtfNumberFmtSetEEEEExp( aInfo, sExponent, &sBody[sBodyLength], &sExpLength );
    // Four or five characters, depending on whether the exponent has a third digit. The sign
    // elements are placed around the exponent as well, since it is part of the body.
    sBodyLength += sExpLength;

    return dtfWriteSignedBody( aInfo, aDecimal->mIsNegative, sBody, sBodyLength, aAvailableSize, aResult, aLength,
                               aErrorStack );
}

/*
 * RN models
 */
#define DTF_ROMAN_ROW( aText )  { aText, (stlUInt8)( sizeof( aText ) - 1 ) }
// The arguments must be string literals: adjacent ones join, so aI aV becomes "iv" and its size is
// known at compile time. dtfRenderRoman computes the row number, so each group needs ten rows in
// digit order. The empty thousands rows for 4 to 9 hold no numeral and only keep each letter case
// at 40 rows.
#define DTF_ROMAN_GROUPS( aI, aV, aX, aL, aC, aD, aM )                                                               \
    DTF_ROMAN_ROW( "" ), DTF_ROMAN_ROW( aI ), DTF_ROMAN_ROW( aI aI ), DTF_ROMAN_ROW( aI aI aI ),                      \
    DTF_ROMAN_ROW( aI aV ), DTF_ROMAN_ROW( aV ), DTF_ROMAN_ROW( aV aI ), DTF_ROMAN_ROW( aV aI aI ),                   \
    DTF_ROMAN_ROW( aV aI aI aI ), DTF_ROMAN_ROW( aI aX ),                                                            \
    DTF_ROMAN_ROW( "" ), DTF_ROMAN_ROW( aX ), DTF_ROMAN_ROW( aX aX ), DTF_ROMAN_ROW( aX aX aX ),                      \
    DTF_ROMAN_ROW( aX aL ), DTF_ROMAN_ROW( aL ), DTF_ROMAN_ROW( aL aX ), DTF_ROMAN_ROW( aL aX aX ),                   \
    DTF_ROMAN_ROW( aL aX aX aX ), DTF_ROMAN_ROW( aX aC ),                                                            \
    DTF_ROMAN_ROW( "" ), DTF_ROMAN_ROW( aC ), DTF_ROMAN_ROW( aC aC ), DTF_ROMAN_ROW( aC aC aC ),                      \
    DTF_ROMAN_ROW( aC aD ), DTF_ROMAN_ROW( aD ), DTF_ROMAN_ROW( aD aC ), DTF_ROMAN_ROW( aD aC aC ),                   \
    DTF_ROMAN_ROW( aD aC aC aC ), DTF_ROMAN_ROW( aC aM ),                                                            \
    DTF_ROMAN_ROW( "" ), DTF_ROMAN_ROW( aM ), DTF_ROMAN_ROW( aM aM ), DTF_ROMAN_ROW( aM aM aM ),                      \
    DTF_ROMAN_ROW( "" ), DTF_ROMAN_ROW( "" ), DTF_ROMAN_ROW( "" ), DTF_ROMAN_ROW( "" ), DTF_ROMAN_ROW( "" ),          \
    DTF_ROMAN_ROW( "" )

/* [case x 40 + group x 10 + digit], case 0 lower and 1 upper, group 0 units .. 3 thousands */
const dtfRomanNumeral dtfRomanNumeralStringList[80] =
{
    DTF_ROMAN_GROUPS( "i", "v", "x", "l", "c", "d", "m" ),
    DTF_ROMAN_GROUPS( "I", "V", "X", "L", "C", "D", "M" )
};

// Rounds to a whole number, rebuilds it as an integer and takes one table row for each decimal
// digit. Anything outside 1 to 3999 becomes a row of "#". The width is fixed at 15 and does not
// come from the model's output length.
static stlStatus dtfRenderRoman( const dtfNumberFormatInfo * aInfo,
                                 dtfDecimal                * aDecimal,
                                 stlInt64                    aAvailableSize,
                                 stlChar                   * aResult,
                                 stlInt64                  * aLength,
                                 stlErrorStack             * aErrorStack )
{
    stlChar  sBody[DTF_ROMAN_OUTPUT_LENGTH];
    stlInt32 sBodyLength = 0;
    stlInt32 sInteger = 0;
    stlInt32 sDigit;
    stlInt32 sGroup;
    stlInt64 sPad;
    const dtfRomanNumeral * sRow;

    dtfDecimalRound( aDecimal, aDecimal->mPointPos );
    // Values that fail this test leave sInteger at 0 and so end in the "#" branch. The limit of
    // four places also keeps the integer at 9999 or less, so it cannot overflow.
    if( ( aDecimal->mIsNegative == STL_FALSE ) && ( aDecimal->mCount > 0 ) && ( aDecimal->mPointPos <= 4 ) )
    {
        for( sGroup = 0; sGroup < aDecimal->mPointPos; sGroup++ )
        {
            // Places beyond the stored digits count as zero: digits 12 at position 4 give 1200.
            sInteger = sInteger * 10 + ( dtfDecimalDigit( aDecimal, sGroup ) - '0' );
        }
    }
    // Rounding comes first, so 0.5 is accepted as 1 while 0.4 and 3999.5 are rejected. The marks
    // are written at full width even in fill mode.
    if( ( sInteger < 1 ) || ( sInteger > 3999 ) )
    {
        return dtfFill( '#', DTF_ROMAN_OUTPUT_LENGTH, aAvailableSize, aResult, aLength, aErrorStack );
    }

    for( sGroup = 3; sGroup >= 0; sGroup-- )
    {
        // Goes from thousands down to units, so 1994 yields M, CM, XC and IV, that is MCMXCIV with
        // 7 characters and 8 blanks in front.
        sDigit = ( sInteger / (stlInt32)gPreDefinedPow[sGroup] ) % 10;
        sRow = &dtfRomanNumeralStringList[( aInfo->mIsUpper ? 40 : 0 ) + sGroup * 10 + sDigit];
        stlMemmove( &sBody[sBodyLength], sRow->mText, sRow->mLength );
        sBodyLength += sRow->mLength;
    }
    sPad = ( aInfo->mFlags & DTF_NUMBER_FLAG_FM ) ? 0 : ( DTF_ROMAN_OUTPUT_LENGTH - sBodyLength );

    STL_TRY( dtfCheckRoom( sPad + sBodyLength, aAvailableSize, aErrorStack ) == STL_SUCCESS );
    stlMemset( aResult, ' ', (stlSize)sPad );
    stlMemmove( aResult + sPad, sBody, (stlSize)sBodyLength );
    *aLength = sPad + sBodyLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * X models
 */
const stlChar dtfHexaToString[33] = "0123456789abcdef0123456789ABCDEF";

// Long multiplication by one 64-bit digit, starting at the least significant word, which is the
// last one. When it returns false the accumulator has already been overwritten and holds only the
// low 256 bits.
stlBool _dtfMulUInt64ToUInt256( stlUInt64 aAccumulator[DTF_UINT256_WORDS], stlUInt64 aFactor )
{
    stlUInt128 sProduct;
    stlUInt64  sCarry = 0;
    stlInt32   i;

    for( i = DTF_UINT256_WORDS - 1; i >= 0; i-- )
    {
        (void)stlMulUInt64( aAccumulator[i], aFactor, &sProduct );
        // The sum may wrap around, and then it is smaller than the carry just added. That is how
        // the next line detects it.
        aAccumulator[i] = sProduct.mLowDigit + sCarry;
        // Adding 1 cannot overflow, because the high half of a product of two 64-bit values is at
        // most 2^64 - 2.
        sCarry = sProduct.mHighDigit + ( ( aAccumulator[i] < sCarry ) ? 1 : 0 );
    }
    return ( sCarry == 0 ) ? STL_TRUE : STL_FALSE;
}

// Adds at the last word and then reuses aValue as the carry, so the loop stops at the first word
// that does not wrap. A false result leaves the wrapped sum in the accumulator.
stlBool _dtfAddUInt64ToUInt256( stlUInt64 aAccumulator[DTF_UINT256_WORDS], stlUInt64 aValue )
{
    stlInt32 i;

    for( i = DTF_UINT256_WORDS - 1; ( i >= 0 ) && ( aValue != 0 ); i-- )
    {
        aAccumulator[i] += aValue;
        // After a wrap the sum is smaller than the value added: 2^64 - 1 plus 1 gives 0, which is
        // below 1, so 1 is carried on.
        aValue = ( aAccumulator[i] < aValue ) ? 1 : 0;
    }
    return ( aValue == 0 ) ? STL_TRUE : STL_FALSE;
}

/* The integer of a rounded decimal view; false when it does not fit 256 bits. */
#define DTF_X_CHUNK_DIGITS  18
// 2^256 has 78 decimal digits, so a longer integer cannot fit. For one of exactly 78 digits the
// carries decide.
#define DTF_X_MAX_DECIMALS  78

static stlBool dtfDecimalToUInt256( const dtfDecimal * aDecimal, stlUInt64 aAccumulator[DTF_UINT256_WORDS] )
{
    // Splits the integer into stored digits and the zeros that the view leaves out: 1200 has 2
    // digits and 2 zeros. The caller must have rounded the view to a whole number, since digits
    // behind the point are ignored here.
    stlInt32  sDigits = ( aDecimal->mCount < aDecimal->mPointPos ) ? aDecimal->mCount : aDecimal->mPointPos;
    stlInt32  sZeros = aDecimal->mPointPos - sDigits;
    stlInt32  sChunk;
    stlUInt64 sValue;
    stlInt32  i = 0;
    stlInt32  j;

    stlMemset( aAccumulator, 0, DTF_UINT256_WORDS * sizeof( stlUInt64 ) );
    if( aDecimal->mPointPos > DTF_X_MAX_DECIMALS )
    {
        return STL_FALSE;
    }
    while( i < sDigits )
    {
        // Up to 18 digits fit a 64-bit word, so a whole chunk costs one multiplication and one
        // addition. A 20-digit number is taken as 18 digits, then multiplied by 100, and the last
        // two are added.
        sChunk = ( sDigits - i < DTF_X_CHUNK_DIGITS ) ? ( sDigits - i ) : DTF_X_CHUNK_DIGITS;
        sValue = 0;
        for( j = 0; j < sChunk; j++ )
        {
            sValue = sValue * 10 + (stlUInt64)( aDecimal->mDigits[i + j] - '0' );
        }
        if( ( _dtfMulUInt64ToUInt256( aAccumulator, gPreDefinedPow[sChunk] ) == STL_FALSE ) ||
            ( _dtfAddUInt64ToUInt256( aAccumulator, sValue ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
        i += sChunk;
    }
    // The omitted zeros still have to be multiplied in, and this can overflow even though the
    // digits alone did fit.
    while( sZeros > 0 )
    {
        sChunk = ( sZeros < DTF_X_CHUNK_DIGITS ) ? sZeros : DTF_X_CHUNK_DIGITS;
        if( _dtfMulUInt64ToUInt256( aAccumulator, gPreDefinedPow[sChunk] ) == STL_FALSE )
        {
            return STL_FALSE;
        }
        sZeros -= sChunk;
    }
    return STL_TRUE;
}

// Rounds to a whole number, converts it to 256 bits and writes the nibbles from the first non-zero
// one. Negative, oversized and too wide values become "#" at the model's output length, also in
// fill mode.
static stlStatus dtfRenderHexa( const dtfNumberFormatInfo * aInfo,
                                dtfDecimal                * aDecimal,
                                stlBool                     aNegativeZeroIsZero,
                                stlInt64                    aAvailableSize,
                                stlChar                   * aResult,
                                stlInt64                  * aLength,
                                stlErrorStack             * aErrorStack )
{
    stlUInt64       sWords[DTF_UINT256_WORDS];
    stlChar         sHexa[DTF_UINT256_WORDS * 16];
    const stlChar * sDigitChars = &dtfHexaToString[aInfo->mIsUpper ? 16 : 0];
    stlInt32        sMaxDigits = aInfo->mIntDigitCount + aInfo->mXCount;
    stlInt32        sHexaCount = 0;
    stlInt32        sNibble;
    stlInt32        sWidth;
    stlInt64        sPad;
    stlInt32        i;

    dtfDecimalRound( aDecimal, aDecimal->mPointPos );
    if( aDecimal->mIsNegative == STL_TRUE )
    {
        // A negative value that rounds to zero is accepted for NUMBER but not for REAL and DOUBLE.
        // -0.3 thus gives 0 for the one and "#" for the others.
        if( ( aNegativeZeroIsZero == STL_FALSE ) || ( aDecimal->mCount > 0 ) )
        {
            return dtfFill( '#', aInfo->mOutputLen, aAvailableSize, aResult, aLength, aErrorStack );
        }
    }
    if( ( aDecimal->mCount > 0 ) && ( dtfDecimalToUInt256( aDecimal, sWords ) == STL_FALSE ) )
    {
        return dtfFill( '#', aInfo->mOutputLen, aAvailableSize, aResult, aLength, aErrorStack );
    }
    // The conversion is skipped for zero, so the words have to be cleared here before they are
    // read.
    if( aDecimal->mCount == 0 )
    {
        stlMemset( sWords, 0, sizeof( sWords ) );
    }

    /* hexadecimal digits, most significant first, from the first non-zero one */
    for( i = 0; ( i < DTF_UINT256_WORDS - 1 ) && ( sWords[i] == 0 ); i++ )
    {
    }
    // Each nibble covers 4 bits, so the leading zero bits divided by 4 give the nibbles to skip.
    // 255 has 56 of them, which skips 14 and leaves "ff". A zero word is treated apart because the
    // builtin is undefined for 0; starting at 15 writes a single "0".
    sNibble = ( sWords[i] == 0 ) ? 15 : ( __builtin_clzll( sWords[i] ) / 4 );
    // Only the first word may start in the middle. The words behind it are written with all 16
    // nibbles, since their leading zeros are significant.
    for( ; i < DTF_UINT256_WORDS; i++, sNibble = 0 )
    {
        for( ; sNibble < 16; sNibble++ )
        {
            sHexa[sHexaCount++] = sDigitChars[( sWords[i] >> ( 60 - 4 * sNibble ) ) & 0xF];
        }
    }
    if( sHexaCount > sMaxDigits )
    {
        return dtfFill( '#', aInfo->mOutputLen, aAvailableSize, aResult, aLength, aErrorStack );
    }

    // A model with digits before the X elements asks for leading zeros up to its full width. With
    // one such digit and three X, 255 becomes "00ff"; without it the width is just that of the
    // value.
    sWidth = ( aInfo->mIntDigitCount > 0 ) ? sMaxDigits : sHexaCount;
    // Not limited to zero or more, so it relies on an output length of at least sWidth.
    sPad = ( aInfo->mFlags & DTF_NUMBER_FLAG_FM ) ? 0 : ( aInfo->mOutputLen - sWidth );

    STL_TRY( dtfCheckRoom( sPad + sWidth, aAvailableSize, aErrorStack ) == STL_SUCCESS );
    stlMemset( aResult, ' ', (stlSize)sPad );
    stlMemset( aResult + sPad, '0', (stlSize)( sWidth - sHexaCount ) );
    stlMemmove( aResult + sPad + sWidth - sHexaCount, sHexa, (stlSize)sHexaCount );
    *aLength = sPad + sWidth;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * The renderers: each obtains the decimal view of its value type and hands
 * it to the model kind's writer.
 */
typedef enum dtfModelKind
{
    DTF_MODEL_PLAIN,
    // V shares the plain writer and differs only in the number of digits by which the value is
    // shifted.
    DTF_MODEL_V,
    DTF_MODEL_EEEE,
    DTF_MODEL_RN,
    DTF_MODEL_X
} dtfModelKind;

static stlStatus dtfRenderDecimal( dtfModelKind                aKind,
                                   stlBool                     aIsNumber,
                                   const dtfNumberFormatInfo * aInfo,
                                   dtfDecimal                * aDecimal,
                                   stlInt64                    aAvailableSize,
                                   stlChar                   * aResult,
                                   stlInt64                  * aLength,
                                   stlErrorStack             * aErrorStack )
{
    // The view belongs to the caller but is used up here, since the writers round and shift it in
    // place. It cannot be rendered a second time.
    switch( aKind )
    {
        case DTF_MODEL_PLAIN:
            return dtfRenderPlain( aInfo, aDecimal, 0, aAvailableSize, aResult, aLength, aErrorStack );
        case DTF_MODEL_V:
            return dtfRenderPlain( aInfo, aDecimal, aInfo->mVDigitCount, aAvailableSize, aResult, aLength,
                                   aErrorStack );
        case DTF_MODEL_EEEE:
            return dtfRenderEEEE( aInfo, aDecimal, aAvailableSize, aResult, aLength, aErrorStack );
        case DTF_MODEL_RN:
            return dtfRenderRoman( aInfo, aDecimal, aAvailableSize, aResult, aLength, aErrorStack );
        case DTF_MODEL_X:
        // A new model kind without its own case would be rendered as hexadecimal.
        default:
            return dtfRenderHexa( aInfo, aDecimal, aIsNumber, aAvailableSize, aResult, aLength, aErrorStack );
    }
}

/* REAL (aIsReal, the value widened exactly) and DOUBLE: "INFINITY" for what is not finite. */
static stlStatus dtfRenderBinaryFloat( dtfModelKind                aKind,
                                       stlFloat64                  aValue,
                                       stlBool                     aIsReal,
                                       const dtfNumberFormatInfo * aInfo,
                                       stlInt64                    aAvailableSize,
                                       stlChar                   * aResult,
                                       stlInt64                  * aLength,
                                       stlErrorStack             * aErrorStack )
{
    dtfDecimal sDecimal;

    // Has to come before the decimal view is built, because the logarithm and the integer
    // conversion need a finite value. NaN takes this way too.
    if( !std::isfinite( aValue ) )
    {
        return dtfWriteInfinity( aAvailableSize, aResult, aLength, aErrorStack );
    }
    if( aIsReal == STL_TRUE )
    {
        // Narrowing returns the original float, since it was only widened on the way in. This
        // selects 6 digits, so the float 0.1 is shown as 0.1 and not as 0.100000001490116.
        dtfDecimalFromReal( (stlFloat32)aValue, &sDecimal );
    }
    else
    {
        dtfDecimalFromDouble( aValue, &sDecimal );
    }
    return dtfRenderDecimal( aKind, STL_FALSE, aInfo, &sDecimal, aAvailableSize, aResult, aLength, aErrorStack );
}

static stlStatus dtfRenderReal( dtfModelKind                aKind,
                                dtlDataValue              * aValue,
                                const dtfNumberFormatInfo * aInfo,
                                stlInt64                    aAvailableSize,
                                stlChar                   * aResult,
                                stlInt64                  * aLength,
                                stlErrorStack             * aErrorStack )
{
    stlFloat32 sValue;

    // Copying the bytes avoids any demand on the alignment of the value buffer.
    stlMemmove( &sValue, aValue->mValue, sizeof( sValue ) );
    return dtfRenderBinaryFloat( aKind, sValue, STL_TRUE, aInfo, aAvailableSize, aResult, aLength, aErrorStack );
}

static stlStatus dtfRenderDouble( dtfModelKind                aKind,
                                  dtlDataValue              * aValue,
                                  const dtfNumberFormatInfo * aInfo,
                                  stlInt64                    aAvailableSize,
                                  stlChar                   * aResult,
                                  stlInt64                  * aLength,
                                  stlErrorStack             * aErrorStack )
{
    stlFloat64 sValue;

    stlMemmove( &sValue, aValue->mValue, sizeof( sValue ) );
    return dtfRenderBinaryFloat( aKind, sValue, STL_FALSE, aInfo, aAvailableSize, aResult, aLength, aErrorStack );
}

static stlStatus dtfRenderNumber( dtfModelKind                aKind,
                                  dtlDataValue              * aValue,
                                  const dtfNumberFormatInfo * aInfo,
                                  stlInt64                    aAvailableSize,
                                  stlChar                   * aResult,
                                  stlInt64                  * aLength,
                                  stlErrorStack             * aErrorStack )
{
    dtfDecimal sDecimal;

    // A rejected image ends here, before any output has been written.
    STL_TRY( dtfDecimalFromNumber( aValue, &sDecimal, aErrorStack ) == STL_SUCCESS );
    return dtfRenderDecimal( aKind, STL_TRUE, aInfo, &sDecimal, aAvailableSize, aResult, aLength, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Produces public functions with one common signature, so a caller can pick any of them through
// the same pointer type. The vector arguments are part of that signature but have no effect here.
#define DTF_DEFINE_RENDERER( aName, aSource, aKind )                                                  \
    stlStatus aName( dtlDataValue              * aValue,                                              \
                     const dtfNumberFormatInfo * aFormatInfo,                                         \
                     stlInt64                    aAvailableSize,                                      \
                     stlChar                   * aResult,                                             \
                     stlInt64                  * aLength,                                             \
                     dtlFuncVector             * aVectorFunc,                                         \
                     void                      * aVectorArg,                                          \
                     stlErrorStack             * aErrorStack )                                        \
    {                                                                                                 \
        (void)aVectorFunc; (void)aVectorArg;                                                          \
        return aSource( aKind, aValue, aFormatInfo, aAvailableSize, aResult, aLength, aErrorStack );  \
    }

// One function for each pair of three value types and five model kinds. The source function must
// match the stored type, because it determines how the bytes of the value are read.
DTF_DEFINE_RENDERER( dtfToCharRealToFormatString, dtfRenderReal, DTF_MODEL_PLAIN )
DTF_DEFINE_RENDERER( dtfToCharDoubleToFormatString, dtfRenderDouble, DTF_MODEL_PLAIN )
DTF_DEFINE_RENDERER( dtfToCharNumberToFormatString, dtfRenderNumber, DTF_MODEL_PLAIN )
DTF_DEFINE_RENDERER( dtfToCharRealToVFormatString, dtfRenderReal, DTF_MODEL_V )
DTF_DEFINE_RENDERER( dtfToCharDoubleToVFormatString, dtfRenderDouble, DTF_MODEL_V )
DTF_DEFINE_RENDERER( dtfToCharNumberToVFormatString, dtfRenderNumber, DTF_MODEL_V )
DTF_DEFINE_RENDERER( dtfToCharRealToEEEEFormatString, dtfRenderReal, DTF_MODEL_EEEE )
DTF_DEFINE_RENDERER( dtfToCharDoubleToEEEEFormatString, dtfRenderDouble, DTF_MODEL_EEEE )
DTF_DEFINE_RENDERER( dtfToCharNumberToEEEEFormatString, dtfRenderNumber, DTF_MODEL_EEEE )
DTF_DEFINE_RENDERER( dtfToCharRealToRNFormatString, dtfRenderReal, DTF_MODEL_RN )
DTF_DEFINE_RENDERER( dtfToCharDoubleToRNFormatString, dtfRenderDouble, DTF_MODEL_RN )
DTF_DEFINE_RENDERER( dtfToCharNumberToRNFormatString, dtfRenderNumber, DTF_MODEL_RN )
DTF_DEFINE_RENDERER( dtfToCharRealToXFormatString, dtfRenderReal, DTF_MODEL_X )
DTF_DEFINE_RENDERER( dtfToCharDoubleToXFormatString, dtfRenderDouble, DTF_MODEL_X )
DTF_DEFINE_RENDERER( dtfToCharNumberToXFormatString, dtfRenderNumber, DTF_MODEL_X )
