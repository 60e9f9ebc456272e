/*
 * zlvNumericStructTest.cpp: the SQL_NUMERIC_STRUCT builders.  The structure
 * always carries the requested scale, val being the value times 10^scale
 * truncated toward zero; the expected values come from Python's decimal.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <zlvTestSupport.h>

namespace
{

using zlvtest::RunPython;
using zlvtest::SplitRows;
using zlvtest::ValText;

/* What a builder left: status, top SQLSTATE, warning flag and the structure as text. */
struct Built
{
    stlStatus   mStatus;
    std::string mState;
    // STL_TRUE when the builder reported that fraction digits were dropped. FromInteger passes a
    // constant STL_FALSE here, because its builder has no such output.
    stlBool     mTruncated;
    std::string mVal;
    int         mScale;
    int         mSign;
    // Still 0xAB when the builder wrote nothing, since the helpers fill the structure with that
    // byte before the call.
    int         mPrecision;
};

// Flattens one builder call into plain values, so that the tests compare strings and integers
// instead of SQL_NUMERIC_STRUCT bytes. The initializers in the return follow the declaration order
// of Built, so a new field has to be added at the same position in both.
Built Finish( stlStatus aStatus, stlErrorStack * aStack, stlBool aTruncated, const SQL_NUMERIC_STRUCT & aNumeric )
{
    return Built{ aStatus, zlvtest::TopSqlState( aStack ), aTruncated, ValText( aNumeric ),
                  aNumeric.scale, aNumeric.sign, aNumeric.precision };
}

// Runs the text builder once on a fresh stack and structure. The scale stays an int up to the call
// and is narrowed to 16 bits there, so that 128 and -129 reach the builder unchanged instead of
// wrapping to a valid byte.
Built FromString( const std::string & aText, int aScale, stlUInt8 aPrecision = 38 )
{
    SQL_NUMERIC_STRUCT sNumeric;
    stlErrorStack      sStack;
    // Starts as STL_TRUE so that a builder that forgets to clear the flag is caught by the rows
    // that expect no truncation.
    stlBool            sTruncated = STL_TRUE;

    STL_INIT_ERROR_STACK( &sStack );
    // A nonzero filler makes any field or trailing val byte that the builder leaves unset show up
    // as a wrong value.
    memset( &sNumeric, 0xAB, sizeof( sNumeric ) );
    stlStatus sStatus = zlvMakeCNumericFromString( NULL, &sNumeric, aText.data(), (stlInt32)aText.size(),
                                                   aPrecision, (stlInt16)aScale, &sTruncated, &sStack );
    return Finish( sStatus, &sStack, sTruncated, sNumeric );
}

/*
 * Text to the structure
 */
struct TextCase
{
    const char * mText;
    int          mScale;
    const char * mState;   /* "" success, "01S07" success with the warning, else the error */
    const char * mVal;
    // 1 for positive and zero, 0 for negative. The error table fills it, like mVal, but its loop
    // does not compare either.
    int          mSign;
};

// Covers exact values, truncation and odd spellings. For example "123.4500" at scale 1 is 1234.5,
// so val is 1234 with 01S07, while at scale 2 it is exactly 12345 with no warning. "1200.5" at
// scale -1 is 120.05 and keeps 120 with the warning, because the integer digit dropped is a zero.
TEST( zlvNumericStruct, TextKeepsTheRequestedScale )
{
    /* expected values: int( Decimal( text ).scaleb( scale ) ) */
    const TextCase sCases[] = {
        { "123.4500", 2, "", "12345", 1 },
        { "123.4500", 1, "01S07", "1234", 1 },
        { "1.5e3", 0, "", "1500", 1 },
        { "-0.007", 5, "", "700", 0 },
        { "2.50", 4, "", "25000", 1 },
        { "0.000", 2, "", "0", 1 },
        { "   ", 3, "", "0", 1 },
        { " + ", 0, "", "0", 1 },
        { "  -  42  ", 0, "", "42", 0 },
        { "-0.001", 2, "01S07", "0", 1 },
        { "1200.5", -1, "01S07", "120", 1 },
        { "1200", -2, "", "12", 1 },
        { "99999999999999999999999999999999999999", 0, "", "99999999999999999999999999999999999999", 1 },
        { "0.12345678901234567890123456789012345678901234567890", 2, "01S07", "12", 1 },
        { "1e-999", 5, "01S07", "0", 1 },
        { "-1E+37", 0, "", "10000000000000000000000000000000000000", 0 },
        { "12345678901234567890.123456789", 18, "", "12345678901234567890123456789000000000", 1 },
        { ".5", 1, "", "5", 1 },
        { "5.", 0, "", "5", 1 },
    };

    for( const TextCase & sCase : sCases )
    {
        Built sBuilt = FromString( sCase.mText, sCase.mScale );
        SCOPED_TRACE( std::string( "'" ) + sCase.mText + "' scale " + std::to_string( sCase.mScale ) );
        // Truncation is still a success: the 01S07 entry sits on the stack while the status stays
        // STL_SUCCESS.
        EXPECT_EQ( sBuilt.mStatus, STL_SUCCESS );
        EXPECT_EQ( sBuilt.mState, sCase.mState );
        EXPECT_EQ( sBuilt.mTruncated, ( sCase.mState[0] != '\0' ) ? STL_TRUE : STL_FALSE );
        EXPECT_EQ( sBuilt.mVal, sCase.mVal );
        EXPECT_EQ( sBuilt.mScale, sCase.mScale );
        // The sign follows the stored value, not the text: "-0.001" at scale 2 truncates to 0 and
        // must come back as 1, so that no negative zero is produced.
        EXPECT_EQ( sBuilt.mSign, sCase.mSign );
        // The precision is the one passed in, whatever the number of digits: val 5 still reports
        // 38.
        EXPECT_EQ( sBuilt.mPrecision, 38 );
    }
}

// Separates numbers that are valid but do not fit (22003) from text that is no number (22018).
// "15" at scale -1 would be 1.5 and lose the integer digit 5, so it is an error and not a
// truncation warning. The 43 digit text at scale -5 would leave 38 digits, yet it fails because
// the dropped 90123 is not zero.
TEST( zlvNumericStruct, TextErrorsTellOverflowFromBadLiteral )
{
    const TextCase sCases[] = {
        /* 39 digits at the requested scale */
        { "99999999999999999999999999999999999999", 1, "22003", "", 1 },
        { "1E+38", 0, "22003", "", 1 },
        { "12345678901234567890.123456789", 19, "22003", "", 1 },
        /* a negative scale would drop nonzero integer digits */
        { "1200.5", -3, "22003", "", 1 },
        { "15", -1, "22003", "", 1 },
        /* exponent of more than four characters */
        { "1e12345", 0, "22003", "", 1 },
        /* digits beyond the kept ones that the integer part needs */
        { "1234567890123456789012345678901234567890123", -5, "22003", "", 1 },
        { "12x", 0, "22018", "", 1 },
        { "1.2.3", 0, "22018", "", 1 },
        { "1e5x", 0, "22018", "", 1 },
        { ".", 0, "22018", "", 1 },
        { "--1", 0, "22018", "", 1 },
        { "1 2", 0, "22018", "", 1 },
    };

    for( const TextCase & sCase : sCases )
    {
        Built sBuilt = FromString( sCase.mText, sCase.mScale );
        SCOPED_TRACE( std::string( "'" ) + sCase.mText + "' scale " + std::to_string( sCase.mScale ) );
        EXPECT_EQ( sBuilt.mStatus, STL_FAILURE );
        EXPECT_EQ( sBuilt.mState, sCase.mState );
    }

    /* an exponent marker with nothing after it: the number parser's own error */
    Built sEmpty = FromString( "1e", 0 );
    // Just the status is compared here; the SQLSTATE is left open.
    EXPECT_EQ( sEmpty.mStatus, STL_FAILURE );
}

TEST( zlvNumericStruct, ScaleOutsideTheByteFails )
{
    // 128 and -129 are the first values on either side of the signed byte that holds the scale.
    // The limit 127 itself works for "0", since zero needs no further digits at any scale.
    EXPECT_EQ( FromString( "1", 128 ).mState, "22003" );
    EXPECT_EQ( FromString( "1", -129 ).mState, "22003" );
    EXPECT_EQ( FromString( "0", 127 ).mStatus, STL_SUCCESS );
    EXPECT_EQ( FromString( "100", -2 ).mVal, "1" );
}

/* Random texts against Python's decimal, with blanks, signs, points and exponents. */
TEST( zlvNumericStruct, TextMatchesPythonDecimal )
{
    // The fixed seed gives the same texts on each run. The raised decimal precision keeps scaleb
    // exact, as the default of 28 digits would round the longer inputs. A scale below zero is
    // checked for lost integer digits first, then the 38 digit limit, and a nonzero remainder
    // after int() means 01S07.
    const std::string sScript = R"PY(
import random
from decimal import Decimal, getcontext
getcontext().prec = 400
random.seed(20261214)
for _ in range(4000):
    n = random.randint(1, 50)
    digits = ''.join(random.choice('0123456789') for _ in range(n))
    if random.random() < 0.3:
        digits = '0' * random.randint(1, 5) + digits
    point = random.randint(0, len(digits))
    body = digits[:point] + ('.' if random.random() < 0.7 else '') + digits[point:]
    if body == '.':
        body = '0.'
    exp = ''
    if random.random() < 0.3:
        exp = random.choice('eE') + random.choice(['', '+', '-']) + str(random.randint(0, 60))
    sign = random.choice(['', '-', '+'])
    text = random.choice(['', ' ', '  ']) + sign + body + exp + random.choice(['', ' '])
    scale = random.randint(-12, 45)
    value = Decimal(sign + body + exp)
    scaled = value.scaleb(scale)
    whole = int(scaled)
    if scale < 0 and int(value) % (10 ** -scale) != 0:
        print(f'{text}|{scale}|22003')
    elif abs(whole) >= 10 ** 38:
        print(f'{text}|{scale}|22003')
    else:
        state = '01S07' if scaled != whole else 'OK'
        print(f'{text}|{scale}|{state}|{abs(whole)}|{0 if whole < 0 else 1}')
)PY";
    // Fields of a row: text, scale, outcome, val, sign. Rows with 22003 end after the outcome, so
    // the last two may be read in the success branch alone.
    auto sRows = SplitRows( RunPython( sScript ) );
    int  sChecked = 0;

    ASSERT_GE( sRows.size(), 4000u ) << "python3 with decimal is needed";
    for( const auto & sRow : sRows )
    {
        Built sBuilt = FromString( sRow[0], std::stoi( sRow[1] ) );
        SCOPED_TRACE( "'" + sRow[0] + "' scale " + sRow[1] );
        if( sRow[2] == "22003" )
        {
            EXPECT_EQ( sBuilt.mStatus, STL_FAILURE );
            EXPECT_EQ( sBuilt.mState, "22003" );
        }
        else
        {
            ASSERT_EQ( sBuilt.mStatus, STL_SUCCESS ) << sBuilt.mState;
            // The script prints OK for a clean result because the builder's empty SQLSTATE is
            // compared as an empty string.
            EXPECT_EQ( sBuilt.mState, ( sRow[2] == "OK" ) ? "" : sRow[2] );
            EXPECT_EQ( sBuilt.mVal, sRow[3] );
            EXPECT_EQ( sBuilt.mSign, std::stoi( sRow[4] ) );
            EXPECT_EQ( sBuilt.mScale, std::stoi( sRow[1] ) );
        }
        sChecked++;
    }
    EXPECT_EQ( sChecked, 4000 );
}

/*
 * Integers and seconds
 */
Built FromInteger( stlUInt64 aMagnitude, int aScale, stlBool aNegative = STL_FALSE )
{
    SQL_NUMERIC_STRUCT sNumeric;
    stlErrorStack      sStack;

    STL_INIT_ERROR_STACK( &sStack );
    memset( &sNumeric, 0xAB, sizeof( sNumeric ) );
    // The precision 10 is an arbitrary mark that the test expects back unchanged; it does not
    // limit val, as 18446744073709551615 at scale 18 gives 38 digits. There is no truncation
    // output: an integer that cannot be scaled exactly is an error.
    stlStatus sStatus = zlvMakeCNumericFromInteger( NULL, &sNumeric, aMagnitude, (stlInt16)aScale, 10,
                                                    aNegative, &sStack );
    return Finish( sStatus, &sStack, STL_FALSE, sNumeric );
}

TEST( zlvNumericStruct, IntegerAtTheRequestedScale )
{
    struct Case
    {
        stlUInt64    mMagnitude;
        int          mScale;
        const char * mState;
        const char * mVal;
    };
    // 12300 at scale -2 is exactly 123, but at -3 it would be 12.3 and fails. Zero passes at -60
    // and 127 because it has no digits to lose or to overflow, while 200 lies outside the scale
    // byte.
    const Case sCases[] = {
        { 12300, 2, "", "1230000" },
        { 12300, -2, "", "123" },
        { 12300, -3, "22003", "" },
        { 1000, 0, "", "1000" },
        { 1000, -4, "22003", "" },
        { 0, 0, "", "0" },
        { 0, -60, "", "0" },
        { 0, 127, "", "0" },
        /* 20 digits: scale 18 gives 38 digits, 19 gives 39 */
        { 18446744073709551615ULL, 18, "", "18446744073709551615000000000000000000" },
        { 18446744073709551615ULL, 19, "22003", "" },
        { 10000000000000000000ULL, -19, "", "1" },
        { 10000000000000000000ULL, -20, "22003", "" },
        { 7, 200, "22003", "" },
    };

    for( const Case & sCase : sCases )
    {
        Built sBuilt = FromInteger( sCase.mMagnitude, sCase.mScale );
        SCOPED_TRACE( std::to_string( sCase.mMagnitude ) + " scale " + std::to_string( sCase.mScale ) );
        EXPECT_EQ( sBuilt.mState, sCase.mState );
        if( sCase.mState[0] == '\0' )
        {
            EXPECT_EQ( sBuilt.mStatus, STL_SUCCESS );
            EXPECT_EQ( sBuilt.mVal, sCase.mVal );
            EXPECT_EQ( sBuilt.mScale, sCase.mScale );
            EXPECT_EQ( sBuilt.mPrecision, 10 );
        }
        else
        {
            EXPECT_EQ( sBuilt.mStatus, STL_FAILURE );
            /* nothing written on failure */
            EXPECT_EQ( sBuilt.mPrecision, 0xAB );
        }
    }

    // The negative flag becomes sign 0, except for a zero magnitude, which stays positive.
    EXPECT_EQ( FromInteger( 5, 0, STL_TRUE ).mSign, 0 );
    EXPECT_EQ( FromInteger( 0, 0, STL_TRUE ).mSign, 1 );
}

// Builds from whole seconds plus a fraction in millionths, so 90 and 500000 mean 90.5. The value
// is passed as negative, which is why the successful rows expect sign 0.
Built FromSecond( stlUInt64 aSecond, stlUInt32 aFraction, int aScale )
{
    SQL_NUMERIC_STRUCT sNumeric;
    stlErrorStack      sStack;
    stlBool            sTruncated = STL_FALSE;

    STL_INIT_ERROR_STACK( &sStack );
    memset( &sNumeric, 0xAB, sizeof( sNumeric ) );
    stlStatus sStatus = zlvMakeCNumericFromSecond( NULL, &sNumeric, aSecond, aFraction, (stlInt16)aScale,
                                                   STL_TRUE, &sTruncated, &sStack );
    return Finish( sStatus, &sStack, sTruncated, sNumeric );
}

TEST( zlvNumericStruct, SecondsWithFractionAtTheRequestedScale )
{
    struct Case
    {
        stlUInt64    mSecond;
        stlUInt32    mFraction;
        int          mScale;
        const char * mState;
        const char * mVal;
    };
    // 0.12 at scale 1 is 1.2, so val is 1 with 01S07. 125 at scale -1 would lose the integer digit
    // 5 and fails. 999999999.999999 at scale 30 needs 39 digits, and a fraction of 1000000 is
    // already a full second, so both are refused.
    const Case sCases[] = {
        { 90, 500000, 3, "", "90500" },
        { 90, 500000, 0, "01S07", "90" },
        { 0, 120000, 1, "01S07", "1" },
        { 0, 120000, 2, "", "12" },
        { 12, 345678, 6, "", "12345678" },
        { 12, 345678, 9, "", "12345678000" },
        { 120, 0, -1, "", "12" },
        { 125, 0, -1, "22003", "" },
        { 999999999, 999999, 30, "22003", "" },
        { 1, 1000000, 0, "22003", "" },
    };

    for( const Case & sCase : sCases )
    {
        Built sBuilt = FromSecond( sCase.mSecond, sCase.mFraction, sCase.mScale );
        SCOPED_TRACE( std::to_string( sCase.mSecond ) + "." + std::to_string( sCase.mFraction ) + " scale " +
                      std::to_string( sCase.mScale ) );
        EXPECT_EQ( sBuilt.mState, sCase.mState );
        // A state starting with 0 is the 01S07 warning and counts as success; the errors in this
        // table start with 2.
        if( ( sCase.mState[0] == '\0' ) || ( sCase.mState[0] == '0' ) )
        {
            EXPECT_EQ( sBuilt.mStatus, STL_SUCCESS );
            EXPECT_EQ( sBuilt.mVal, sCase.mVal );
            EXPECT_EQ( sBuilt.mScale, sCase.mScale );
            // The caller passes no precision to this builder, so 12 is its own value, the same for
            // each successful row.
            EXPECT_EQ( sBuilt.mPrecision, 12 );
            EXPECT_EQ( sBuilt.mSign, ( sCase.mVal == std::string( "0" ) ) ? 1 : 0 );
            EXPECT_EQ( sBuilt.mTruncated, ( sCase.mState[0] == '0' ) ? STL_TRUE : STL_FALSE );
        }
        else
        {
            EXPECT_EQ( sBuilt.mStatus, STL_FAILURE );
        }
    }
}

// The expected estimates are digit counts rounded up to an even number: 100 has three digits and
// gives 4, 12345 has five and gives 6. Zero counts as one digit and gives 2. Both sides of 10^18
// are tested, where the estimate steps from 18 to 20.
TEST( zlvNumericStruct, PrecisionEstimates )
{
    EXPECT_EQ( zlvGetNumericPrecisionuFromUInt64( 0 ), 2 );
    EXPECT_EQ( zlvGetNumericPrecisionuFromUInt64( 99 ), 2 );
    EXPECT_EQ( zlvGetNumericPrecisionuFromUInt64( 100 ), 4 );
    EXPECT_EQ( zlvGetNumericPrecisionuFromUInt64( 999999999999999999ULL ), 18 );
    EXPECT_EQ( zlvGetNumericPrecisionuFromUInt64( 1000000000000000000ULL ), 20 );
    EXPECT_EQ( zlvGetNumericPrecision( 5.0 ), 2 );
    EXPECT_EQ( zlvGetNumericPrecision( 12345.0 ), 6 );
    EXPECT_EQ( zlvGetNumericPrecision( 0.0 ), 2 );
}

} // namespace
