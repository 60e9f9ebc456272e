/*
 * dtdIntegerString.cpp: signed and unsigned 64-bit integers from numeric
 * text and as decimal text.
 */
#include <dtd.h>

namespace
{

// Reads decimal text into signed and unsigned 64-bit integers and writes such integers back as
// text. Reading takes two steps: dtdSplitNumber checks the syntax and records where the digits lie
// in the caller's text, then dtdGetMagnitude turns these parts into an unsigned magnitude, to
// which the calling function applies the sign and its own range. Writing cuts the value into
// groups of four digits and copies their text from digit tables built at compile time. The parts
// point into the input, so the text must stay in place until the magnitude is taken. The result is
// stored on success alone.
template <stlInt32 ROWS, stlInt32 WIDTH, stlInt32 DIGITS>
struct dtdDigitTable
{
    stlChar mRows[ROWS][WIDTH];
};

// Fills each row with its own number, zero-padded to DIGITS characters, at compile time: row 7 of
// the two-digit table is "07".
template <stlInt32 ROWS, stlInt32 WIDTH, stlInt32 DIGITS>
constexpr dtdDigitTable<ROWS, WIDTH, DIGITS> dtdMakeDigitTable()
{
    // The empty braces zero the cells past DIGITS, so a row narrower than WIDTH ends in NUL bytes.
    dtdDigitTable<ROWS, WIDTH, DIGITS> sTable{};
    for( stlInt32 sRow = 0; sRow < ROWS; sRow++ )
    {
        stlInt32 sValue = sRow;
        // Works from the last digit to the first, because the remainder by 10 yields the lowest
        // digit first.
        for( stlInt32 sPos = DIGITS - 1; sPos >= 0; sPos-- )
        {
            sTable.mRows[sRow][sPos] = (stlChar)( '0' + sValue % 10 );
            sValue /= 10;
        }
    }
    return sTable;
}

constexpr auto gDtdTable1 = dtdMakeDigitTable<10, 4, 1>();
constexpr auto gDtdTable2 = dtdMakeDigitTable<100, 4, 2>();
constexpr auto gDtdTable3 = dtdMakeDigitTable<1000, 4, 3>();
constexpr auto gDtdTable4 = dtdMakeDigitTable<10000, 8, 4>();

/* Beyond this an exponent decides the outcome alone; saturate instead of wrapping. */
constexpr stlInt64 DTD_EXPONENT_LIMIT = STL_INT64_C( 1000000000000000 );

/* The parts of numeric text: digits of the integer and fraction parts and the exponent. */
struct dtdNumberParts
{
    // Can be set for a value of zero too, as in "-0"; the callers check the sign against the
    // finished magnitude.
    stlBool         mIsNegative;
    // Both point into the caller's text and have no terminator; mDigitCount bounds them, and
    // either part may be empty.
    const stlChar * mDigits[2];      /* integer part, fraction part */
    stlInt64        mDigitCount[2];
    // Signed power of ten written after the E, 0 when there is none.
    stlInt64        mExponent;
};

enum dtdRoundMode
{
    // Works on the magnitude, so halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
    DTD_ROUND_HALF_UP,
    // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    DTD_ROUND_NONE
};

/*
 * Splits numeric text: blanks, sign, blanks, digits [. digits] [E [sign] digits], blanks.
 */
stlStatus dtdSplitNumber( const stlChar  * aString,
                          stlInt64         aStringLength,
                          dtdNumberParts * aParts,
                          stlErrorStack  * aErrorStack )
{
    const stlChar * sPos = aString;
    // A negative length counts as empty text, which is then refused as an invalid literal.
    const stlChar * sEnd = aString + ( aStringLength > 0 ? aStringLength : 0 );
    stlBool         sExpNegative = STL_FALSE;
    stlInt64        sExponent = 0;

    // Trailing NULs go as well as blanks, so text from a padded or terminated buffer is accepted.
    while( ( sEnd > sPos ) && ( stlIsAsciiBlank( sEnd[-1] ) || ( sEnd[-1] == '\0' ) ) )
    {
        sEnd--;
    }
    while( ( sPos < sEnd ) && stlIsAsciiBlank( *sPos ) )
    {
        sPos++;
    }
    STL_TRY_THROW( sPos < sEnd, RAMP_ERR_INVALID );

    aParts->mIsNegative = STL_FALSE;
    if( ( *sPos == '+' ) || ( *sPos == '-' ) )
    {
        aParts->mIsNegative = ( *sPos == '-' );
        sPos++;
        while( ( sPos < sEnd ) && stlIsAsciiBlank( *sPos ) )
        {
            sPos++;
        }
        // Trailing blanks are already gone, so a sign with nothing behind it ends up here.
        STL_TRY_THROW( sPos < sEnd, RAMP_ERR_INVALID );
    }

    aParts->mDigits[0] = sPos;
    while( ( sPos < sEnd ) && ( *sPos >= '0' ) && ( *sPos <= '9' ) )
    {
        sPos++;
    }
    aParts->mDigitCount[0] = sPos - aParts->mDigits[0];

    // Set even without a point, so that the fraction part is a valid empty range.
    aParts->mDigits[1] = sPos;
    aParts->mDigitCount[1] = 0;
    if( ( sPos < sEnd ) && ( *sPos == '.' ) )
    {
        sPos++;
        aParts->mDigits[1] = sPos;
        while( ( sPos < sEnd ) && ( *sPos >= '0' ) && ( *sPos <= '9' ) )
        {
            sPos++;
        }
        aParts->mDigitCount[1] = sPos - aParts->mDigits[1];
        /* a point needs a digit on one side */
        STL_TRY_THROW( aParts->mDigitCount[0] + aParts->mDigitCount[1] > 0, RAMP_ERR_INVALID );
    }

    // With an exponent the mantissa may be empty: "E5" splits into no digits, which
    // dtdGetMagnitude turns into 0.
    if( ( sPos < sEnd ) && ( ( *sPos == 'E' ) || ( *sPos == 'e' ) ) )
    {
        sPos++;
        if( ( sPos < sEnd ) && ( ( *sPos == '+' ) || ( *sPos == '-' ) ) )
        {
            sExpNegative = ( *sPos == '-' );
            sPos++;
        }
        // An E must be followed by a digit, after its sign if there is one: "1E" and "1E+" are
        // refused.
        STL_TRY_THROW( ( sPos < sEnd ) && ( *sPos >= '0' ) && ( *sPos <= '9' ), RAMP_ERR_INVALID );
        while( ( sPos < sEnd ) && ( *sPos >= '0' ) && ( *sPos <= '9' ) )
        {
            // Stops growing once the limit is reached, so the exponent stays below ten times the
            // limit and cannot overflow; the remaining digits are still consumed, which keeps the
            // syntax check complete.
            if( sExponent < DTD_EXPONENT_LIMIT )
            {
                sExponent = sExponent * 10 + ( *sPos - '0' );
            }
            sPos++;
        }
    }
    else
    {
        /* without an exponent the mantissa needs a digit */
        STL_TRY_THROW( aParts->mDigitCount[0] + aParts->mDigitCount[1] > 0, RAMP_ERR_INVALID );
    }

    // Whatever is left over makes the text invalid, such as the second number in "12 3".
    STL_TRY_THROW( sPos == sEnd, RAMP_ERR_INVALID );

    aParts->mExponent = sExpNegative ? -sExponent : sExponent;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Magnitude of the parts as an unsigned integer of at most aMaxDigits
 * integer digits.  The significant digits S (integer digits without
 * leading zeros, then fraction digits without trailing zeros) stand for
 * 0.S x 10^D; digit D of S, when present, is the rounding digit.
 */
stlStatus dtdGetMagnitude( const dtdNumberParts * aParts,
                           dtdRoundMode           aRoundMode,
                           stlInt64               aMaxDigits,
                           stlUInt64            * aMagnitude,
                           stlErrorStack        * aErrorStack )
{
    const stlChar * sInt       = aParts->mDigits[0];
    stlInt64        sIntCount  = aParts->mDigitCount[0];
    const stlChar * sFrac      = aParts->mDigits[1];
    stlInt64        sFracCount = aParts->mDigitCount[1];
    stlInt64        sExponent  = aParts->mExponent;
    stlInt64        sDigitPos;
    stlInt64        sTotal;
    stlInt64        sUsed;
    stlUInt64       sMagnitude = 0;
    stlUInt64       sNext;
    stlInt32        sDigit;
    stlInt64        i;

    // Leading zeros must not count as integer digits, or "0000000000000000000012" would fail the
    // digit limit.
    while( ( sIntCount > 0 ) && ( *sInt == '0' ) )
    {
        sInt++;
        sIntCount--;
    }
    while( ( sFracCount > 0 ) && ( sFrac[sFracCount - 1] == '0' ) )
    {
        sFracCount--;
    }
    // With no integer digits left, each leading zero of the fraction is traded for one power of
    // ten. "0.0012E4" becomes the digits 12 with exponent 2, so D is 2 and the result 12.
    if( sIntCount == 0 )
    {
        while( ( sFracCount > 0 ) && ( *sFrac == '0' ) )
        {
            sFrac++;
            sFracCount--;
            sExponent--;
        }
    }

    sTotal = sIntCount + sFracCount;
    if( sTotal == 0 )
    {
        /* every digit zero: the value is 0 whatever the exponent says */
        *aMagnitude = 0;
        return STL_SUCCESS;
    }

    sDigitPos = sExponent + sIntCount;   /* D: integer digits of the value */
    // Refusing large values here also bounds the loop that appends zeros below to aMaxDigits
    // rounds, whatever the exponent.
    STL_TRY_THROW( sDigitPos <= aMaxDigits, RAMP_ERR_WHOLE_DIGITS );

    // Below zero the value is less than 0.1 and rounds to 0 in either mode. D equal to 0 must go
    // on: "0.5" has no integer digit, but its first digit still rounds it up to 1.
    if( sDigitPos < 0 )
    {
        *aMagnitude = 0;
        return STL_SUCCESS;
    }

    // D may exceed the digits at hand; the missing ones are zeros added further down.
    sUsed = STL_MIN( sDigitPos, sTotal );
    for( i = 0; i < sUsed; i++ )
    {
        sDigit = ( i < sIntCount ) ? ( sInt[i] - '0' ) : ( sFrac[i - sIntCount] - '0' );
        // Twenty digits can pass the limit of an unsigned 64-bit integer, so both the
        // multiplication and the addition are checked.
        STL_TRY_THROW( !__builtin_mul_overflow( sMagnitude, (stlUInt64)10, &sNext ), RAMP_ERR_WHOLE_DIGITS );
        STL_TRY_THROW( !__builtin_add_overflow( sNext, (stlUInt64)sDigit, &sMagnitude ), RAMP_ERR_WHOLE_DIGITS );
    }

    if( sDigitPos < sTotal )
    {
        /* twenty integer digits (unsigned) are taken as they are */
        if( ( aRoundMode == DTD_ROUND_HALF_UP ) && ( sDigitPos < 20 ) )
        {
            // The first dropped digit settles half-up rounding alone. It may lie in either part:
            // in "1234E-2" D is 2 and the digit is the integer part's 3, giving 12.
            sDigit = ( sDigitPos < sIntCount ) ?
                ( sInt[sDigitPos] - '0' ) : ( sFrac[sDigitPos - sIntCount] - '0' );
            if( sDigit >= 5 )
            {
                STL_TRY_THROW( !__builtin_add_overflow( sMagnitude, (stlUInt64)1, &sMagnitude ),
                               RAMP_ERR_WHOLE_DIGITS );
            }
        }
    }
    else
    {
        // Supplies the zeros the exponent asks for: "12E3" has two digits and D 5, so three rounds
        // make 12000.
        for( i = sTotal; i < sDigitPos; i++ )
        {
            STL_TRY_THROW( !__builtin_mul_overflow( sMagnitude, (stlUInt64)10, &sMagnitude ),
                           RAMP_ERR_WHOLE_DIGITS );
        }
    }

    *aMagnitude = sMagnitude;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE_DIGITS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LOSS_OF_WHOLE_DIGITS, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Allows 19 integer digits, the length of the largest signed 64-bit value, and leaves the exact
// bound to the checks by sign below.
stlStatus dtdToInt64FromStringInternal( const stlChar * aString,
                                        stlInt64        aStringLength,
                                        dtdRoundMode    aRoundMode,
                                        stlInt64      * aResult,
                                        stlErrorStack * aErrorStack )
{
    dtdNumberParts sParts;
    stlUInt64      sMagnitude;

    // Both helpers push their own error, so a failure here is passed on without a second one.
    STL_TRY( dtdSplitNumber( aString, aStringLength, &sParts, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdGetMagnitude( &sParts, aRoundMode, 19, &sMagnitude, aErrorStack ) == STL_SUCCESS );

    if( sParts.mIsNegative )
    {
        // The negative side reaches one further than the positive. That magnitude has no positive
        // signed counterpart to negate, so it is mapped to STL_INT64_MIN directly.
        STL_TRY_THROW( sMagnitude <= (stlUInt64)STL_INT64_MAX + 1, RAMP_ERR_WHOLE_DIGITS );
        *aResult = ( sMagnitude == (stlUInt64)STL_INT64_MAX + 1 ) ?
            STL_INT64_MIN : -(stlInt64)sMagnitude;
    }
    else
    {
        // Rounding can cross this bound: "9223372036854775807.5" is refused, while the same text
        // with a minus gives STL_INT64_MIN.
        STL_TRY_THROW( sMagnitude <= (stlUInt64)STL_INT64_MAX, RAMP_ERR_WHOLE_DIGITS );
        *aResult = (stlInt64)sMagnitude;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE_DIGITS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LOSS_OF_WHOLE_DIGITS, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

} // namespace

// Names the rows for code outside the unnamed namespace without copying them. The first index is
// the number, the second the character position.
const stlChar (&dtdTable1)[10][4]    = gDtdTable1.mRows;
const stlChar (&dtdTable2)[100][4]   = gDtdTable2.mRows;
const stlChar (&dtdTable3)[1000][4]  = gDtdTable3.mRows;
const stlChar (&dtdTable4)[10000][8] = gDtdTable4.mRows;

// Rounds halves away from zero, so "1.5" gives 2.
stlStatus dtdToInt64FromString( const stlChar * aString,
                                stlInt64        aStringLength,
                                stlInt64      * aResult,
                                stlErrorStack * aErrorStack )
{
    return dtdToInt64FromStringInternal( aString, aStringLength, DTD_ROUND_HALF_UP, aResult, aErrorStack );
}

// Cuts the fraction off, so "1.5" gives 1; syntax and range errors are those of the rounding form.
stlStatus dtdToInt64FromStringWithoutRound( const stlChar * aString,
                                            stlInt64        aStringLength,
                                            stlInt64      * aResult,
                                            stlErrorStack * aErrorStack )
{
    return dtdToInt64FromStringInternal( aString, aStringLength, DTD_ROUND_NONE, aResult, aErrorStack );
}

// Reads up to 20 integer digits. At that length the fraction is dropped instead of rounded, so
// "18446744073709551615.9" gives the largest value and no error.
stlStatus dtdToUInt64FromString( const stlChar * aString,
                                 stlInt64        aStringLength,
                                 stlUInt64     * aResult,
                                 stlErrorStack * aErrorStack )
{
    dtdNumberParts sParts;
    stlUInt64      sMagnitude;

    STL_TRY( dtdSplitNumber( aString, aStringLength, &sParts, aErrorStack ) == STL_SUCCESS );
    /* twenty integer digits are taken whole; the overflow check bounds them */
    STL_TRY( dtdGetMagnitude( &sParts, DTD_ROUND_HALF_UP, 20, &sMagnitude, aErrorStack ) == STL_SUCCESS );

    // Tested after rounding: "-0.4" is accepted as 0, while "-0.5" rounds to a magnitude of 1 and
    // is refused.
    STL_TRY_THROW( !sParts.mIsNegative || ( sMagnitude == 0 ), RAMP_ERR_WHOLE_DIGITS );

    *aResult = sMagnitude;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE_DIGITS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LOSS_OF_WHOLE_DIGITS, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Differs from dtdToInt64FromString in its 32-bit length alone; the result still has the full
// 64-bit range.
stlStatus dtlGetIntegerFromString( const stlChar * aString,
                                   stlInt32        aStringLength,
                                   stlInt64      * aResult,
                                   stlErrorStack * aErrorStack )
{
    return dtdToInt64FromString( aString, (stlInt64)aStringLength, aResult, aErrorStack );
}

stlStatus dtlGetIntegerFromStringWithoutRound( const stlChar * aString,
                                               stlInt32        aStringLength,
                                               stlInt64      * aResult,
                                               stlErrorStack * aErrorStack )
{
    return dtdToInt64FromStringWithoutRound( aString, (stlInt64)aStringLength, aResult, aErrorStack );
}

/*
 * Decimal text: the highest four-digit group without leading zeros, every
 * lower group as four digits.
 */
void dtdUInt64ToString( stlUInt64 aValue, stlChar * aBuffer, stlInt64 * aLength )
{
    // An unsigned 64-bit value has at most 20 digits, hence five groups of four, stored lowest
    // first.
    stlUInt32 sGroups[5];
    stlInt32  sGroupCount = 0;
    stlInt64  sLength = 0;
    stlUInt32 sTop;
    stlInt32  i;

    // The test comes last so that 0 still yields one group and prints as "0".
    do
    {
        sGroups[sGroupCount++] = (stlUInt32)( aValue % 10000 );
        aValue /= 10000;
    } while( aValue > 0 );

    sTop = sGroups[sGroupCount - 1];
    if( sTop < 10 )
    {
        aBuffer[sLength++] = dtdTable1[sTop][0];
    }
    else if( sTop < 100 )
    {
        // Copies the digits without the NUL cells behind them. The text gets no terminator, and
        // its length is reported through aLength.
        stlMemmove( aBuffer + sLength, dtdTable2[sTop], 2 );
        sLength += 2;
    }
    else if( sTop < 1000 )
    {
        stlMemmove( aBuffer + sLength, dtdTable3[sTop], 3 );
        sLength += 3;
    }
    else
    {
        stlMemmove( aBuffer + sLength, dtdTable4[sTop], 4 );
        sLength += 4;
    }

    // Lower groups keep their zeros: 120034 splits into 34 and 12 and prints as "12" followed by
    // "0034".
    for( i = sGroupCount - 2; i >= 0; i-- )
    {
        stlMemmove( aBuffer + sLength, dtdTable4[sGroups[i]], 4 );
        sLength += 4;
    }

    *aLength = sLength;
}

// The buffer must hold up to 20 characters: a sign and 19 digits for STL_INT64_MIN, or 19 digits
// for the largest value.
void dtdInt64ToString( stlInt64 aValue, stlChar * aBuffer, stlInt64 * aLength )
{
    stlInt64 sLength;

    if( aValue < 0 )
    {
        aBuffer[0] = '-';
        /* the magnitude of INT64_MIN fits an unsigned 64-bit integer */
        dtdUInt64ToString( (stlUInt64)0 - (stlUInt64)aValue, aBuffer + 1, &sLength );
        *aLength = sLength + 1;
    }
    else
    {
        dtdUInt64ToString( (stlUInt64)aValue, aBuffer, aLength );
    }
}
