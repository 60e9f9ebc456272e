/*
 * dtlFloatTest.cpp: NATIVE_REAL and NATIVE_DOUBLE text both ways, with
 * Python's decimal and the C library as oracles.
 */
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>
#include <random>
#include <cstring>
#include <dtd.h>
#include <dtdFloatCommon.h>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

// Short form for the pairs of arguments that the calls below pass as not applicable.
#define NA DTL_NOT_APPLICABLE

// One text tried by both parsers. Each parser has its own code and value because the results
// differ: "1e39" parses as a double but gives 12007 as a float. Where a code is not 0 the value
// beside it is ignored.
struct ParseCase
{
    const char * mText;
    stlInt32     mDoubleCode;   /* 0: parses */
    stlFloat64   mDouble;
    // Same convention as mDoubleCode: 0 means the text must parse, and then mReal is the exact
    // value expected.
    stlInt32     mRealCode;
    stlFloat32   mReal;
};

// Code 12007 marks a value out of range and 12059 a text that is not a number. The two types treat
// underflow differently: "1e-400" fails as a double but gives 0 as a float. Boundary rows sit on
// both sides of a rounding limit. 3.4028235e38 rounds to FLT_MAX while 3.4028236e38 lies past the
// halfway point above it. 16777217 is 2^24 + 1, halfway between two floats, and goes to the even
// one, 16777216. "5." and "0.E5" parse, but "0." does not.
const ParseCase PARSE_CASES[] =
{
    { "1.5", 0, 1.5, 0, 1.5f },
    { "-.5", 0, -0.5, 0, -0.5f },
    { "1e3", 0, 1000.0, 0, 1000.0f },
    { "1.E3", 0, 1000.0, 0, 1000.0f },
    { "5.", 0, 5.0, 0, 5.0f },
    { "0.0e0", 0, 0.0, 0, 0.0f },
    { "  +  2.25  ", 0, 2.25, 0, 2.25f },
    { "0", 0, 0.0, 0, 0.0f },
    { "000", 0, 0.0, 0, 0.0f },
    { ".0", 0, 0.0, 0, 0.0f },
    { "0.00", 0, 0.0, 0, 0.0f },
    { "0E5", 0, 0.0, 0, 0.0f },
    { "0.E5", 0, 0.0, 0, 0.0f },
    { "0e99999999999999999999", 0, 0.0, 0, 0.0f },
    { "0.3", 0, 0.3, 0, 0.3f },
    /* every digit counts: the nearest double and the nearest float */
    { "1234567890123456789", 0, 1234567890123456789.0, 0, 1234567890123456789.0f },
    { "0.30000000000000004", 0, 0.30000000000000004, 0, 0.3f },
    { "1234567", 0, 1234567.0, 0, 1234567.0f },
    { "16777217", 0, 16777217.0, 0, 16777216.0f },
    { "1e308", 0, 1e308, 12007, 0 },
    { "1.79769313486231e308", 0, 1.79769313486231e308, 12007, 0 },
    { "1.7976931348623157e308", 0, DBL_MAX, 12007, 0 },
    { "1.7976931348623158e308", 0, DBL_MAX, 12007, 0 },
    { "1.7976931348623159e308", 12007, 0, 12007, 0 },
    { "3.4028235e38", 0, 3.4028235e38, 0, FLT_MAX },
    { "3.4028236e38", 0, 3.4028236e38, 12007, 0 },
    { "4.9406564584124654e-324", 0, DBL_TRUE_MIN, 0, 0.0f },
    { "2.4703282292062327e-324", 12007, 0, 0, 0.0f },
    { "1e309", 12007, 0, 12007, 0 },
    { "1e-400", 12007, 0, 0, 0.0f },
    { "1e39", 0, 1e39, 12007, 0 },
    { "1e-50", 0, 1e-50, 0, 0.0f },
    /* exponents far beyond 32 bits saturate: they overflow or underflow, never wrap to a small number */
    { "1e4294967297", 12007, 0, 12007, 0 },
    { "1e99999999999999999999", 12007, 0, 12007, 0 },
    { "1e-4294967295", 12007, 0, 0, 0.0f },
    { "e5", 12059, 0, 12059, 0 },
    { "E5", 12059, 0, 12059, 0 },
    { ".e5", 12059, 0, 12059, 0 },
    { ".E5", 12059, 0, 12059, 0 },
    { ".", 12059, 0, 12059, 0 },
    { "0.", 12059, 0, 12059, 0 },
    { "1e", 12059, 0, 12059, 0 },
    { "1e+", 12059, 0, 12059, 0 },
    { "1.2.3", 12059, 0, 12059, 0 },
    { "1 2", 12059, 0, 12059, 0 },
    { "", 12059, 0, 12059, 0 },
    { "-", 12059, 0, 12059, 0 },
    { "inf", 12059, 0, 12059, 0 },
    { "1e5x", 12059, 0, 12059, 0 },
};

// Each row goes through the double parser and then the float parser. The signed zero and the
// message texts are checked once after the loop, because the table compares only values and codes.
TEST( FloatTextTest, TextParsesOrGivesTheLiteralOrRangeError )
{
    for( const ParseCase & sCase : PARSE_CASES )
    {
        // 99 is no row's expected value, so a successful parse must have written its result, and a
        // failed double parse must have left the 99 in place.
        stlFloat64 sDouble = 99.0;
        stlFloat32 sReal = 99.0f;
        Errors     sErrors;

        SCOPED_TRACE( sCase.mText );
        // The length is passed explicitly, so the empty row is a call with length 0.
        stlStatus sStatus = dtdToFloat64FromString( sCase.mText, strlen( sCase.mText ), &sDouble, &sErrors );
        if( sCase.mDoubleCode == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            // The comparison is exact, with no tolerance, because the nearest double is required.
            // It cannot tell -0.0 from 0.0, which is why the sign of zero has its own check below.
            EXPECT_EQ( sDouble, sCase.mDouble );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mDoubleCode );
            // A failed conversion must not touch the caller's variable, not even with a partial
            // value.
            EXPECT_EQ( sDouble, 99.0 );
        }

        // Rows such as "1e-400" fail as a double and parse as a float, so the first parser's entry
        // is dropped before the second parser is judged.
        sErrors.Clear();
        sStatus = dtdToFloat32FromString( sCase.mText, strlen( sCase.mText ), &sReal, &sErrors );
        if( sCase.mRealCode == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( sReal, sCase.mReal );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mRealCode );
        }
    }

    // Starts at a positive non-zero value, so the negative sign bit checked below can only come
    // from parsing "-0".
    stlFloat64 sZero = 1.0;
    Errors     sErrors;
    ASSERT_EQ( dtdToFloat64FromString( "-0", 2, &sZero, &sErrors ), STL_SUCCESS );
    EXPECT_TRUE( std::signbit( sZero ) );
    EXPECT_EQ( dtdToFloat64FromString( "x", 1, &sZero, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "data is not numeric literal" );
    // Nothing clears sErrors after the failure on "x", so the message check that follows also
    // relies on Message() giving the newest entry.
    EXPECT_EQ( dtdToFloat64FromString( "1e400", 5, &sZero, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "data is outside the range of the data type to which the number is being converted" );
}

// Copies the bytes instead of casting the pointer, which would break the aliasing rules. Comparing
// the patterns is stricter than ==, since it separates -0.0 from 0.0.
stlUInt64 Bits( stlFloat64 aValue )
{
    stlUInt64 sBits;
    memcpy( &sBits, &aValue, 8 );
    return sBits;
}

/*
 * Random texts: the value is the double (float) nearest to the decimal,
 * ties to even, every digit counting.  Python's float() gives the double,
 * the C library's strtof the float.
 */
TEST( FloatTextTest, ValuesMatchPythonsDoubleAndTheCLibrarysFloat )
{
    // The fixed seed gives the same texts on each run. Either side of the point may have 0 to 20
    // digits, so forms like ".123" occur, and "7" is used when both are empty. Texts worth zero
    // are skipped. Each row holds the text and its double in hexadecimal, which carries the bits
    // across without another decimal rounding.
    const std::string sScript = R"PY(
import random
random.seed(1214)
for i in range(4000):
    ip = ''.join(random.choice('0123456789') for _ in range(random.randint(0, 20)))
    fp = ''.join(random.choice('0123456789') for _ in range(random.randint(0, 20)))
    if not ip and not fp:
        ip = '7'
    text = random.choice(['', '-']) + ip + ('.' + fp if fp else '')
    if random.random() < 0.5:
        text += 'e' + str(random.randint(-60, 60))
    if float(text) == 0:
        continue
    print(text + '\t' + float(text).hex())
)PY";
    std::string sOutput = RunPython( sScript );
    stlInt32    sRows = 0;

    // Without this check a missing interpreter would show up only as a low row count at the end.
    ASSERT_FALSE( sOutput.empty() ) << "python3 is needed for the oracle";
    for( const std::vector<std::string> & sRow : SplitLines( sOutput ) )
    {
        ASSERT_EQ( sRow.size(), 2u );
        // The two expected values come from different columns on purpose. strtod reads the exact
        // hexadecimal form. strtof reads the original decimal text, because narrowing the double
        // would round twice and could miss the nearest float.
        stlFloat64 sExpected = strtod( sRow[1].c_str(), NULL );
        stlFloat32 sExpectedReal = strtof( sRow[0].c_str(), NULL );
        stlFloat64 sDouble = 0;
        stlFloat32 sReal = 0;
        Errors     sErrors;

        // With at most 20 digits on each side and exponents from -60 to 60, magnitudes stay
        // between about 1e-80 and 1e80. No row can leave the range of a double, so success is
        // required for each.
        ASSERT_EQ( dtdToFloat64FromString( sRow[0].c_str(), sRow[0].size(), &sDouble, &sErrors ), STL_SUCCESS )
            << sRow[0];
        EXPECT_EQ( Bits( sDouble ), Bits( sExpected ) ) << sRow[0];

        // Counted before the overflow branch leaves the iteration, so rows too large for a float
        // still count towards the minimum.
        sRows++;
        // strtof reports overflow as infinity, where the layer must refuse the text. Underflow is
        // no error for a float and falls through to the comparison below.
        if( std::isinf( sExpectedReal ) )
        {
            EXPECT_EQ( dtdToFloat32FromString( sRow[0].c_str(), sRow[0].size(), &sReal, &sErrors ), STL_FAILURE )
                << sRow[0];
            EXPECT_EQ( sErrors.Code(), 12007 ) << sRow[0];
            continue;
        }
        ASSERT_EQ( dtdToFloat32FromString( sRow[0].c_str(), sRow[0].size(), &sReal, &sErrors ), STL_SUCCESS )
            << sRow[0];
        // Comparing bytes also checks the sign of zero: a tiny negative text that underflows must
        // give -0.0f.
        EXPECT_EQ( std::memcmp( &sReal, &sExpectedReal, 4 ), 0 ) << sRow[0] << ": " << sReal;
    }
    // Only texts worth zero are dropped from the 4000, so a much lower count means that the script
    // or the line splitting went wrong.
    EXPECT_GT( sRows, 3900 );
}

/* The digits come from the layer's formatter: the same as the C library's %.14E. */
TEST( FloatTextTest, MantissaDigitsMatchTheCLibrary )
{
    // The state of the generator below must not be zero, because shifts and exclusive-ors would
    // keep it at zero for good.
    stlUInt64 sSeed = 0x243F6A8885A308D3ULL;

    for( stlInt32 i = 0; i < 20000; i++ )
    {
        stlFloat64     sValue;
        dtdFloatDigits sDigits;
        char           sExpected[64];
        std::string    sMantissa;

        // A xorshift step. The state is used directly as the bits of a double, so the samples
        // spread over exponents, signs and subnormals instead of clustering in one range of
        // magnitudes.
        sSeed ^= sSeed << 13; sSeed ^= sSeed >> 7; sSeed ^= sSeed << 17;
        memcpy( &sValue, &sSeed, 8 );
        // Infinity and NaN print as words and have no digits to compare. Zero is left out too.
        if( !std::isfinite( sValue ) || ( sValue == 0.0 ) )
        {
            continue;
        }
        dtdGetFloatDigits( sValue, 15, &sDigits );
        // The sign is removed so that the first character is a digit; mIsNegative is checked
        // separately.
        snprintf( sExpected, sizeof( sExpected ), "%.14E", std::fabs( sValue ) );

        // Index 1 holds the point, so the digits are character 0 and the 14 from index 2. For 1.5
        // the text 1.50000000000000E+00 gives 150000000000000, and the loop below trims that to
        // 15.
        sMantissa = std::string( 1, sExpected[0] ) + std::string( sExpected + 2, 14 );
        // The layer's digits carry no trailing zeros, so the expected ones lose theirs. One digit
        // is kept in any case.
        while( ( sMantissa.size() > 1 ) && ( sMantissa.back() == '0' ) )
        {
            sMantissa.pop_back();
        }
        ASSERT_EQ( std::string( sDigits.mDigits, sDigits.mDigitCount ), sMantissa ) << sExpected;
        // atoi accepts the sign and the padding zeros, so "+02" becomes 2.
        ASSERT_EQ( sDigits.mSciExponent, atoi( strchr( sExpected, 'E' ) + 1 ) ) << sExpected;
        ASSERT_EQ( sDigits.mIsNegative == STL_TRUE, std::signbit( sValue ) );
    }
}

/* The exact decimal expansion of |aValue| by the C library: its first digit, then the rest. */
std::string ExactDigits( stlFloat64 aValue )
{
    // One digit, the point, 800 more digits and the exponent fit easily. A double has at most 767
    // significant digits, so 801 show it exactly, padded with zeros. The buffer is shared between
    // calls, but the result is copied out before returning.
    static char sExact[1200];

    snprintf( sExact, sizeof( sExact ), "%.*E", 800, std::fabs( aValue ) );
    return std::string( 1, sExact[0] ) + std::string( sExact + 2, 800 );
}

/* The glibc digits of |aValue| at aDigits; false when the exact value lies halfway (glibc then rounds to even). */
bool CLibraryDigits( stlFloat64          aValue,
                     const std::string & aExact,
                     stlInt32            aDigits,
                     std::string       * aMantissa,
                     stlInt32          * aSciExponent )
{
    char sText[64];

    // aExact[aDigits] is the first digit to be dropped. A 5 followed by nothing but zeros is an
    // exact tie: 2.5 at one digit has the expansion 25000..., so index 1 holds the 5 and only
    // zeros follow.
    if( ( aExact[aDigits] == '5' ) && ( aExact.find_first_not_of( '0', aDigits + 1 ) == std::string::npos ) )
    {
        return false;
    }
    // %E prints one digit before the point, so the precision is one less than the digits wanted.
    // At one digit there is no point at all, as in 1E+02, and the slice from index 2 must be
    // skipped.
    snprintf( sText, sizeof( sText ), "%.*E", aDigits - 1, std::fabs( aValue ) );
    *aMantissa = std::string( 1, sText[0] ) + ( aDigits > 1 ? std::string( sText + 2, aDigits - 1 ) : "" );
    // Rounding can leave zeros as well: 100 at three digits prints 1.00E+02 and is compared as 1
    // with exponent 2. A carry is handled the same way, as 99.5 at one digit prints 1E+02.
    while( ( aMantissa->size() > 1 ) && ( aMantissa->back() == '0' ) )
    {
        aMantissa->pop_back();
    }
    *aSciExponent = atoi( strchr( sText, 'E' ) + 1 );
    return true;
}

/*
 * The integer digit path against the formatter's and the C library's
 * digits, at every digit count up to 15: random mantissas at every binary
 * exponent the path takes and around it, decimal fractions, and the values
 * where rounding carries into a new digit or the path hands over.
 */
TEST( FloatTextTest, DigitsByIntegersMatchTheFormatterAndTheCLibrary )
{
    // Hand-picked edges. 1234567890123455 and 1234567890123445 are exact ties at 15 digits, with
    // an odd and an even digit before the 5. Some literals are not representable and are rounded
    // before the test sees them: 9007199254740993 becomes 2^53 and 18446744073709551615 becomes
    // 2^64. 18446744073709549568 is the largest double below 2^64.
    std::vector<stlFloat64> sValues = {
        1.0, 0.1, 0.5, 9.5, 0.95, 99.5, 9.999999999999995, 9.9999999999999947, 0.30000000000000004,
        123456789012345.0, 1234567890123455.0, 1234567890123445.0, 9999999999999999.0, 9007199254740993.0,
        9007199254740991.0, 18446744073709551615.0, 18446744073709549568.0, 36893488147419103232.0,
        1e-7, 1.5e-7, 9.99999999999999e-8, 1e-8, 2.5e-5, 1e15, 1e16, 1e17, 1e22, 1e23, 4096.0,
        0.1234567890123455, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1.0 / 3.0,
        2.0 / 3.0, 1e21 + 1e6, 123.456, 1.25, 0.001, 100.0
    };
    // The output of this engine is fixed by the C++ standard, so a given seed yields the same
    // values on each platform.
    std::mt19937_64 sRandom( 20261215 );
    for( stlInt32 sBinary = -90; sBinary <= 130; sBinary++ )
    {
        for( stlInt32 i = 0; i < 24; i++ )
        {
            // The shift leaves 53 random bits and the OR sets the highest of them, so the mantissa
            // has the full width of a normal double.
            stlUInt64 sMantissa = ( sRandom() >> 11 ) | ( STL_UINT64_C( 1 ) << 52 );
            // Every third value has its lowest 0 to 51 bits cleared. Bit 52 lies above the mask,
            // so the mantissa cannot become zero and the binary exponent stays as chosen.
            if( i % 3 == 1 )
            {
                /* few significant bits: short decimal expansions and exact halves */
                sMantissa &= ~( ( STL_UINT64_C( 1 ) << ( sRandom() % 52 ) ) - 1 );
            }
            // The mantissa fits in 53 bits, so both the cast and the scaling are exact.
            // Subtracting 52 puts the value in the range from 2^sBinary up to, but not including,
            // 2^(sBinary + 1).
            sValues.push_back( std::ldexp( (stlFloat64)sMantissa, sBinary - 52 ) );
        }
    }
    // Values close to short decimals, for example 122.6, 0.98 and 9.8e-8 for g = 98.
    for( stlInt32 g = 1; g < 20000; g += 97 )
    {
        sValues.push_back( g * 1.25 + 0.1 );
        sValues.push_back( g / 100.0 );
        sValues.push_back( g / 1e9 );
    }

    // Counts only comparisons with the C library; exact ties are not among them.
    stlInt64 sCompared = 0;
    for( stlFloat64 sMagnitude : sValues )
    {
        // Computed once for each magnitude, since printing 801 digits is costly and the result
        // depends on neither the sign nor the digit count.
        std::string sExactDigits = ExactDigits( sMagnitude );
        for( stlFloat64 sValue : { sMagnitude, -sMagnitude } )
        {
            for( stlInt32 sDigitsWanted = 1; sDigitsWanted <= 15; sDigitsWanted++ )
            {
                dtdFloatDigits sFast;
                dtdFloatDigits sText;
                std::string    sMantissa;
                stlInt32       sSciExponent = 0;

                // Both layer functions must agree in every field, ties included. That is the only
                // check a tie gets, because the C library's rounding is not used there.
                dtdGetFloatDigits( sValue, sDigitsWanted, &sFast );
                dtdGetFloatDigitsByText( sValue, sDigitsWanted, &sText );
                std::string sWhere = std::to_string( sDigitsWanted ) + " digits of " + std::to_string( sValue );
                char        sExact[40];
                // to_string prints six decimals, which would show 1e-7 as 0.000000. Seventeen
                // significant digits identify the double exactly in a failure message.
                snprintf( sExact, sizeof( sExact ), "%.17g", sValue );
                sWhere += std::string( " (" ) + sExact + ")";

                // Reads the digits up to a terminating NUL, so both functions must write one. The
                // count is compared separately.
                ASSERT_EQ( std::string( sFast.mDigits ), std::string( sText.mDigits ) ) << sWhere;
                ASSERT_EQ( sFast.mDigitCount, sText.mDigitCount ) << sWhere;
                ASSERT_EQ( sFast.mSciExponent, sText.mSciExponent ) << sWhere;
                ASSERT_EQ( sFast.mExponent, sText.mExponent ) << sWhere;
                ASSERT_EQ( sFast.mIsNegative, sText.mIsNegative ) << sWhere;

                // Checking the fast digits alone is enough here, since they were just found equal
                // to the text path's digits.
                if( CLibraryDigits( sValue, sExactDigits, sDigitsWanted, &sMantissa, &sSciExponent ) )
                {
                    ASSERT_EQ( std::string( sFast.mDigits ), sMantissa ) << sWhere;
                    ASSERT_EQ( sFast.mSciExponent, sSciExponent ) << sWhere;
                    sCompared++;
                }
            }
        }
    }
    // Fails if the tie test were to reject every case, which would leave the C library comparison
    // empty.
    EXPECT_GT( sCompared, 0 );
}

/*
 * Whole renderings against Python: the plain form (no 0 before the point)
 * when the room allows it, else the exponent form without exponent zeros.
 */
TEST( FloatTextTest, RenderingsMatchPythonsPlainAndExponentForms )
{
    // Both forms come from one rounding, at 15 digits for the double and 6 for the float. For 0.05
    // it is 5.00000000000000e-02, which gives the plain form .05 and the exponent form 5E-2.
    // Packing a value too large for a float would raise an error in Python, so 1.5 replaces it,
    // and 0.5 replaces a float that underflowed to zero. Every printed row therefore holds a
    // usable float.
    const std::string sScript = R"PY(
import random, struct
from decimal import Decimal
random.seed(77)
def forms(x, digits):
    s = '%.*e' % (digits - 1, abs(x))
    d = Decimal(s).normalize()
    plain = format(d, 'f')
    if plain.startswith('0.'):
        plain = plain[1:]
    mant, exp = s.split('e')
    mant = mant.rstrip('0').rstrip('.')
    e = int(exp)
    expo = mant + 'E' + ('-' if e < 0 else '+') + str(abs(e))
    sign = '-' if x < 0 else ''
    return sign + plain, sign + expo
for i in range(3000):
    x = random.choice([random.uniform(-1, 1), random.uniform(-1e6, 1e6)]) * 10.0 ** random.randint(-320, 300)
    if x == 0 or x != x or abs(x) == float('inf'):
        continue
    p, e = forms(x, 15)
    f = struct.unpack('f', struct.pack('f', x if abs(x) < 3e38 else 1.5))[0]
    if f == 0:
        f = 0.5
    rp, re = forms(f, 6)
    print('\t'.join([x.hex(), p, e, f.hex(), rp, re]))
)PY";
    std::string sOutput = RunPython( sScript );
    stlInt32    sRows = 0;

    ASSERT_FALSE( sOutput.empty() ) << "python3 is needed for the oracle";
    for( const std::vector<std::string> & sRow : SplitLines( sOutput ) )
    {
        ASSERT_EQ( sRow.size(), 6u );
        // The six columns are two groups of three: value, plain form and exponent form. Kind 0 is
        // the double in columns 0 to 2, kind 1 the float in columns 3 to 5.
        for( stlInt32 sKind = 0; sKind < 2; sKind++ )
        {
            const std::string & sPlain = sRow[1 + sKind * 3];
            const std::string & sExponent = sRow[2 + sKind * 3];
            stlFloat64   sDouble = strtod( sRow[sKind * 3].c_str(), NULL );
            // Used only for kind 1, where the hexadecimal text already holds a float value and the
            // narrowing loses nothing.
            stlFloat32   sReal = (stlFloat32)sDouble;
            dtlDataValue sValue;
            stlChar      sBuffer[400];
            stlInt64     sLength = 0;
            Errors       sErrors;

            if( sKind == 0 )
            {
                sValue = { DTL_TYPE_NATIVE_DOUBLE, 8, 8, &sDouble };
            }
            else
            {
                sValue = { DTL_TYPE_NATIVE_REAL, 4, 4, &sReal };
            }

            // 400 characters hold even the longest plain form, a tiny double with over 300 zeros
            // after the point, so the plain form is expected in each case.
            ASSERT_EQ( dtlToStringDataValue( &sValue, NA, NA, sizeof( sBuffer ), sBuffer, &sLength, NULL, NULL,
                                             &sErrors ), STL_SUCCESS );
            EXPECT_EQ( std::string( sBuffer, sLength ), sPlain ) << sRow[sKind * 3];

            // The exponent form appears only when the plain one does not fit. Offering exactly the
            // exponent form's length rules out the plain form and also shows that nothing has to
            // be shortened.
            if( sPlain.size() > sExponent.size() )
            {
                ASSERT_EQ( dtlToStringDataValue( &sValue, NA, NA, sExponent.size(), sBuffer, &sLength, NULL, NULL,
                                                 &sErrors ), STL_SUCCESS );
                EXPECT_EQ( std::string( sBuffer, sLength ), sExponent ) << sRow[sKind * 3];
            }
        }
        sRows++;
    }
    EXPECT_GT( sRows, 2900 );
}

/*
 * The round-trip digits against Python: repr gives the fewest digits that
 * read back as the double, the nearest of them; for a float the fewest
 * that read back as the float are found by exact decimal bounds.  The C
 * text lays those digits out as "%.*G" does at the precision max(15 or
 * 6, N), which is Python's "%.*G" text itself wherever that reads back as
 * the value (not always so beside a power of two, nor for subnormals); it
 * reads back as the very value.  The layer's own forms carry the same
 * digits.  Random magnitudes and bit patterns, subnormals and extremes.
 */
TEST( FloatTextTest, RoundTripDigitsAreTheShortestAsPythonsReprAndReadBack )
{
    // parts() reduces a text to its digits and scientific exponent; ctext() and forms() lay them
    // out again. 0.1 + 0.2 gives 30000000000000004 with exponent -1, hence 0.30000000000000004,
    // .30000000000000004 and 3.0000000000000004E-1. reads_as_float() takes half the distance to
    // each neighbour and includes the ends only for an even bit pattern, since ties go to even.
    // Above the largest float the half step is 2^103. Nine digits suffice for any float, which
    // bounds the search. The asserts check the script's own texts before they are printed.
    const std::string sScript = R"PY(
import random, struct
from decimal import Decimal, getcontext
getcontext().prec = 400
random.seed(56)

def parts(text):
    mant, exp = text.lower().split('e') if 'e' in text.lower() else (text, '0')
    sign = mant.startswith('-')
    mant = mant.lstrip('-')
    whole, _, frac = mant.partition('.')
    digits = (whole + frac).lstrip('0')
    point = len(whole.lstrip('0')) if whole.strip('0') else -(len(frac) - len(frac.lstrip('0')))
    x = point - 1 + int(exp)
    return digits.rstrip('0'), x

def f32(bits):
    return struct.unpack('<f', struct.pack('<I', bits))[0]

def reads_as_float(text, bits):
    d = abs(Decimal(text))
    v = Decimal(f32(bits))
    lo = (v + Decimal(f32(bits - 1))) / 2 if bits > 1 else Decimal(f32(1)) / 2
    hi = (v + Decimal(f32(bits + 1))) / 2 if bits < 0x7F7FFFFF else v + Decimal(2) ** 103
    return lo <= d <= hi if bits % 2 == 0 else lo < d < hi

def float_shortest(bits):
    x = f32(bits)
    for p in range(1, 10):
        t = '%.*e' % (p - 1, x)
        if reads_as_float(t, bits):
            return t
    raise AssertionError(hex(bits))

def ctext(sign, digits, x, precision):
    n = len(digits)
    if x < -4 or x >= precision:
        return sign + digits[0] + ('.' + digits[1:] if n > 1 else '') + 'E' + ('-' if x < 0 else '+') + '%02d' % abs(x)
    if x < 0:
        return sign + '0.' + '0' * (-x - 1) + digits
    return sign + digits[:x + 1].ljust(x + 1, '0') + ('.' + digits[x + 1:] if n > x + 1 else '')

def forms(sign, digits, x):
    n = len(digits)
    e = x - (n - 1)
    if e >= 0:
        plain = digits + '0' * e
    elif n <= -e:
        plain = '.' + '0' * (-e - n) + digits
    else:
        plain = digits[:n + e] + '.' + digits[n + e:]
    expo = digits[0] + ('.' + digits[1:] if n > 1 else '') + 'E' + ('-' if x < 0 else '+') + str(abs(x))
    return sign + plain, sign + expo

doubles = [0.1, 0.1 + 0.2, 1 / 3, 2.0 ** 53, 2.0 ** 53 + 2, 1e15, 1e16, 1e22, 1e23, 9007199254740993.0,
           5e-324, 2.2250738585072014e-308, 2.225073858507201e-308, 1.7976931348623157e308, 123456789012345678.0,
           0.000123, 100.0, 1e-5, 1.5, 2.5e-3]
doubles += [2.0 ** k for k in range(-1074, 1024, 37)]
for i in range(1500):
    doubles.append(random.uniform(-1, 1) * 10.0 ** random.randint(-323, 308))
    doubles.append(struct.unpack('<d', struct.pack('<Q', random.getrandbits(64)))[0])
    doubles.append(struct.unpack('<d', struct.pack('<Q', random.getrandbits(52)))[0])
floats = [0x3DCCCCCD, 0x7F7FFFFF, 0x00800000, 0x00000001, 0x4B800001, 0x3EAAAAAB, 0x5A000000, 0x4CEB79A3]
floats += [random.getrandbits(31) for i in range(1500)] + [random.getrandbits(23) for i in range(300)]
for d in doubles:
    if d != d or d in (float('inf'), float('-inf')) or d == 0:
        continue
    digits, x = parts(repr(d))
    sign = '-' if d < 0 else ''
    text = ctext(sign, digits, x, max(15, len(digits)))
    g = '%.*G' % (max(15, len(digits)), d)
    assert float(text) == d and (g == text or float(g) != d or abs(d) < 2.2250738585072014e-308), (d, text)
    plain, expo = forms(sign, digits, x)
    print('\t'.join(['D', d.hex(), digits, str(x), text, plain, expo]))
for bits in floats:
    if bits == 0 or bits >= 0x7F800000:
        continue
    bits |= random.choice([0, 0x80000000])
    f = struct.unpack('<f', struct.pack('<I', bits))[0]
    digits, x = parts(float_shortest(bits & 0x7FFFFFFF))
    sign = '-' if f < 0 else ''
    text = ctext(sign, digits, x, max(6, len(digits)))
    g = '%.*G' % (max(6, len(digits)), f)
    assert reads_as_float(text, bits & 0x7FFFFFFF) and (g == text or not reads_as_float(g, bits & 0x7FFFFFFF) or
                                                        abs(f) < 1.1754943508222875e-38), (f, text)
    plain, expo = forms(sign, digits, x)
    print('\t'.join(['F', f.hex(), digits, str(x), text, plain, expo]))
)PY";
    std::string sOutput = RunPython( sScript );
    stlInt32    sRows = 0;

    ASSERT_FALSE( sOutput.empty() ) << "python3 is needed for the oracle";
    for( const std::vector<std::string> & sRow : SplitLines( sOutput ) )
    {
        // Columns: kind, value in hexadecimal, digits, scientific exponent, C text, plain form,
        // exponent form.
        ASSERT_EQ( sRow.size(), 7u );
        const bool   sSingle = ( sRow[0] == "F" );
        stlFloat64   sValue = strtod( sRow[1].c_str(), NULL );
        dtlFloatText sText;
        stlChar      sBuffer[400];
        stlInt64     sLength = 0;
        Errors       sErrors;

        SCOPED_TRACE( sRow[0] + " " + sRow[1] );
        // The type decides how many digits are needed. The float nearest to 0.1 is .1 as a float,
        // but as a double the same value needs 0.10000000149011612.
        if( sSingle )
        {
            dtlMakeRoundTripFloat32Text( (stlFloat32)sValue, &sText );
        }
        else
        {
            dtlMakeRoundTripFloat64Text( sValue, &sText );
        }
        EXPECT_EQ( std::string( sText.mDigits.mDigits ), sRow[2] );
        EXPECT_EQ( sText.mDigits.mSciExponent, std::stoi( sRow[3] ) );

        // No room is passed to this call, so the buffer must be large enough beforehand. The check
        // below holds the length under DTL_ROUND_TRIP_TEXT_SIZE.
        sLength = dtlRealToRoundTripText( sValue, sSingle ? STL_TRUE : STL_FALSE, sBuffer );
        ASSERT_LE( sLength, DTL_ROUND_TRIP_TEXT_SIZE - 1 );
        // Copied now because sBuffer is reused for the layer's own forms further down.
        std::string sCText( sBuffer, sLength );
        EXPECT_EQ( sCText, sRow[4] );
        if( sSingle )
        {
            // Read back with strtof directly; going through a double would round twice and could
            // hide a wrong digit.
            stlFloat32 sBack = strtof( sCText.c_str(), NULL );
            stlFloat32 sWant = (stlFloat32)sValue;
            EXPECT_EQ( std::memcmp( &sBack, &sWant, 4 ), 0 ) << sCText;
        }
        else
        {
            EXPECT_EQ( Bits( strtod( sCText.c_str(), NULL ) ), Bits( sValue ) ) << sCText;
        }

        ASSERT_EQ( dtlFloatTextToString( &sText, sizeof( sBuffer ), sBuffer, &sLength, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( std::string( sBuffer, sLength ), sRow[5] );
        // As in the rendering test, room for just the exponent form forces it. Shortening is not
        // acceptable here, because fewer digits would no longer read back as the value.
        if( sRow[5].size() > sRow[6].size() )
        {
            ASSERT_EQ( dtlFloatTextToString( &sText, sRow[6].size(), sBuffer, &sLength, &sErrors ), STL_SUCCESS );
            EXPECT_EQ( std::string( sBuffer, sLength ), sRow[6] );
        }
        sRows++;
    }
    EXPECT_GT( sRows, 6000 );
}

// One rendering: a value, the room offered for it and the text that must result.
struct RenderCase
{
    const char * mWhat;
    dtlDataType  mType;
    // Kept as a double for both types; REAL rows are narrowed in the test before rendering.
    stlFloat64   mValue;
    stlInt64     mAvailable;
    const char * mText;      /* NULL: 12072 */
};

// Digits are limited to 15 for a double and 6 for a REAL before the room matters: 16777217 is
// stored as 16777216 in a REAL and prints as 16777200. A plain form that is shortened is cut, not
// rounded, so 123.456 in 5 gives 123.4. 1e20 in 4 fails because neither its 21 integer digits nor
// 1E+20 fits. NaN and both infinities give INFINITY without a sign and need all 8 characters.
// Negative zero loses its sign.
const RenderCase RENDER_CASES[] =
{
    { "0.1 + 0.2", DTL_TYPE_NATIVE_DOUBLE, 0.1 + 0.2, 22, ".3" },
    { "1/3", DTL_TYPE_NATIVE_DOUBLE, 1.0 / 3.0, 22, ".333333333333333" },
    { "100", DTL_TYPE_NATIVE_DOUBLE, 100.0, 22, "100" },
    { "1e20 in 21", DTL_TYPE_NATIVE_DOUBLE, 1e20, 21, "100000000000000000000" },
    { "1e20 in 5", DTL_TYPE_NATIVE_DOUBLE, 1e20, 5, "1E+20" },
    { "1e20 in 4", DTL_TYPE_NATIVE_DOUBLE, 1e20, 4, NULL },
    { "0.00001234 in 9", DTL_TYPE_NATIVE_DOUBLE, 0.00001234, 9, ".00001234" },
    { "0.00001234 in 8", DTL_TYPE_NATIVE_DOUBLE, 0.00001234, 8, "1.234E-5" },
    { "0.00001234 in 6: exponent form cut", DTL_TYPE_NATIVE_DOUBLE, 0.00001234, 6, "1.2E-5" },
    { "0.00001234 in 5: one digit", DTL_TYPE_NATIVE_DOUBLE, 0.00001234, 5, "1E-5" },
    { "-2.5", DTL_TYPE_NATIVE_DOUBLE, -2.5, 22, "-2.5" },
    { "-0.05", DTL_TYPE_NATIVE_DOUBLE, -0.05, 22, "-.05" },
    { "NaN", DTL_TYPE_NATIVE_DOUBLE, NAN, 22, "INFINITY" },
    { "-inf", DTL_TYPE_NATIVE_DOUBLE, -INFINITY, 8, "INFINITY" },
    { "inf in 7", DTL_TYPE_NATIVE_DOUBLE, INFINITY, 7, NULL },
    { "123.456 in 4", DTL_TYPE_NATIVE_DOUBLE, 123.456, 4, "123." },
    { "123.456 in 3", DTL_TYPE_NATIVE_DOUBLE, 123.456, 3, "123" },
    { "123.456 in 5", DTL_TYPE_NATIVE_DOUBLE, 123.456, 5, "123.4" },
    { "-123.456 in 5", DTL_TYPE_NATIVE_DOUBLE, -123.456, 5, "-123." },
    { "123456789.123 in 6: integer digits do not fit", DTL_TYPE_NATIVE_DOUBLE, 123456789.123, 6, "1.2E+8" },
    { "0.001234 in 5: cut plain", DTL_TYPE_NATIVE_DOUBLE, 0.001234, 5, ".0012" },
    { "0.001234 in 3: no digit fits", DTL_TYPE_NATIVE_DOUBLE, 0.001234, 3, "0" },
    { "zero", DTL_TYPE_NATIVE_DOUBLE, 0.0, 1, "0" },
    { "negative zero", DTL_TYPE_NATIVE_DOUBLE, -0.0, 5, "0" },
    { "room 0", DTL_TYPE_NATIVE_DOUBLE, 1.0, 0, NULL },
    { "1e-320 (subnormal)", DTL_TYPE_NATIVE_DOUBLE, 1e-320, 22, "9.99988867182683E-321" },
    { "REAL 0.1", DTL_TYPE_NATIVE_REAL, 0.1f, 12, ".1" },
    { "REAL 16777217", DTL_TYPE_NATIVE_REAL, 16777217.0f, 12, "16777200" },
    { "REAL 1/3", DTL_TYPE_NATIVE_REAL, 1.0f / 3.0f, 12, ".333333" },
    { "REAL 3e38", DTL_TYPE_NATIVE_REAL, 3e38f, 12, "3E+38" },
};

TEST( FloatRenderTest, ToStringFollowsPlainExponentShortenedAndCutForms )
{
    for( const RenderCase & sCase : RENDER_CASES )
    {
        stlFloat64   sDouble = sCase.mValue;
        stlFloat32   sReal = (stlFloat32)sCase.mValue;
        stlInt64     sSize = ( sCase.mType == DTL_TYPE_NATIVE_REAL ) ? 4 : 8;
        // The data pointer must match the type, since only the first 4 bytes are meaningful for a
        // REAL.
        dtlDataValue sValue = { sCase.mType, (stlInt32)sSize, sSize,
                                ( sCase.mType == DTL_TYPE_NATIVE_REAL ) ? (void *)&sReal : (void *)&sDouble };
        stlChar      sBuffer[64];
        stlInt64     sLength = -1;
        Errors       sErrors;

        SCOPED_TRACE( sCase.mWhat );
        // The renderings contain no '#', so the filler shows whether the byte just after the room
        // was written.
        memset( sBuffer, '#', sizeof( sBuffer ) );
        stlStatus sStatus = dtlToStringDataValue( &sValue, NA, NA, sCase.mAvailable, sBuffer, &sLength, NULL, NULL,
                                                  &sErrors );
        if( sCase.mText != NULL )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( std::string( sBuffer, sLength ), sCase.mText );
            EXPECT_LE( sLength, sCase.mAvailable );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), 12072 );
            EXPECT_EQ( sErrors.Message(), "number of whole digits is greater than buffer length" );
        }
        // Checked after failures too; with room 0 it means that the first byte stays untouched. It
        // also rules out a terminator beyond a text that fills the room, so callers must go by the
        // returned length.
        EXPECT_EQ( sBuffer[std::max<stlInt64>( sCase.mAvailable, 0 )], '#' ) << "wrote past the room";
    }
}

// Unlike the previous conversion, this one does not look for a form that fits. It cuts the
// finished text at the room and still reports success, even where the rest is no longer a number,
// as with 1E- below.
TEST( FloatRenderTest, AvailableSizeFormRendersThenCuts )
{
    stlFloat64   sDouble = 1.0 / 3.0;
    stlFloat32   sReal = 1e-20f;
    dtlDataValue sValue = { DTL_TYPE_NATIVE_DOUBLE, 8, 8, &sDouble };
    dtlDataValue sRealValue = { DTL_TYPE_NATIVE_REAL, 4, 4, &sReal };
    stlChar      sBuffer[64];
    stlInt64     sLength;
    Errors       sErrors;

    memset( sBuffer, '#', sizeof( sBuffer ) );
    ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, NA, NA, 5, sBuffer, &sLength, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), ".3333" );
    EXPECT_EQ( sBuffer[5], '#' );

    ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sRealValue, NA, NA, 3, sBuffer, &sLength, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "1E-" );

    // With more room than needed the full 16 characters come back and the length is the text's,
    // not the room's.
    ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, NA, NA, 40, sBuffer, &sLength, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), ".333333333333333" );
}

// Two families with different answers to a lack of room: the NonTruncate functions fail with
// 12072, while the others round the mantissa to the digits that fit and report it through
// sTruncated.
TEST( FloatRenderTest, CastRenderingsKeepOrRoundTheMantissa )
{
    stlChar  sBuffer[64];
    stlInt64 sLength;
    stlBool  sTruncated = STL_FALSE;
    Errors   sErrors;

    ASSERT_EQ( dtdDoubleToNonTruncateExponentString( 123.456, 30, sBuffer, &sLength, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "1.23456E+2" );
    // 1.23456E+2 takes 10 characters, so 9 is one too few and no digit may be dropped.
    EXPECT_EQ( dtdDoubleToNonTruncateExponentString( 123.456, 9, sBuffer, &sLength, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12072 );
    ASSERT_EQ( dtdRealToNonTruncateExponentString( 0.5f, 30, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "5E-1" );

    ASSERT_EQ( dtdDoubleToExponentString( 123.456, 30, sBuffer, &sLength, NULL, NULL, &sTruncated, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "1.23456E+2" );
    EXPECT_FALSE( sTruncated );

    // The exponent part E+2 takes three of the seven characters, leaving four for 1.23.
    ASSERT_EQ( dtdDoubleToExponentString( 123.456, 7, sBuffer, &sLength, NULL, NULL, &sTruncated, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "1.23E+2" );
    EXPECT_TRUE( sTruncated );

    // Room for two digits: 1.265 becomes 1.3, which shows that the mantissa is rounded and not
    // cut.
    ASSERT_EQ( dtdDoubleToExponentString( 126.5, 6, sBuffer, &sLength, NULL, NULL, &sTruncated, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "1.3E+2" );

    // One digit fits, and rounding 9.99 to it carries into 10, so the mantissa becomes 1 and the
    // exponent rises from 0 to 1.
    ASSERT_EQ( dtdDoubleToExponentString( 9.99, 4, sBuffer, &sLength, NULL, NULL, &sTruncated, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "1E+1" );
    EXPECT_TRUE( sTruncated );

    // The carry can also lengthen the exponent. 9E+9 would fit in 4, but rounding gives 1E+10,
    // which needs 5, so the call must fail.
    EXPECT_EQ( dtdDoubleToExponentString( 9.99e9, 4, sBuffer, &sLength, NULL, NULL, &sTruncated, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12072 );

    ASSERT_EQ( dtdRealToExponentString( 2.0f / 3.0f, 6, sBuffer, &sLength, NULL, NULL, &sTruncated, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "6.7E-1" );
}

TEST( FloatRenderTest, TextLengthsCountSignAndDigits )
{
    // Expected lengths in characters, sign included. mPlain and mExponent are those of the full
    // forms: -123.45 takes 7, and -1.2345E+2 takes 10. mValid and mMin leave out the fraction, so
    // the same value counts 4 in both. For -0.05 they are 2, the sign and one digit. Infinity and
    // NaN take the 8 letters of INFINITY.
    struct Case { stlFloat64 mValue; stlInt64 mValid; stlInt64 mMin; stlInt64 mPlain; stlInt64 mExponent; };
    const Case sCases[] =
    {
        { 100.0, 3, 3, 3, 4 },              /* every integer digit counts */
        { 123.45, 3, 3, 6, 9 },
        { -0.05, 2, 2, 4, 5 },
        { -123.45, 4, 4, 7, 10 },
        { 1e20, 21, 21, 21, 5 },
        { 0.0, 1, 1, 1, 1 },
        { INFINITY, 8, 8, 8, 8 },
        { NAN, 8, 8, 8, 8 },
    };

    for( const Case & sCase : sCases )
    {
        stlInt64 sValid, sMin, sPlain, sExponent;
        Errors   sErrors;

        ASSERT_EQ( dtlGetValidNumberLengthFromFloat64( &sCase.mValue, &sValid, &sErrors ), STL_SUCCESS );
        ASSERT_EQ( dtlGetStringLengthFromFloat64( &sCase.mValue, &sMin, &sPlain, &sExponent, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( sValid, sCase.mValid ) << sCase.mValue;
        EXPECT_EQ( sMin, sCase.mMin ) << sCase.mValue;
        EXPECT_EQ( sPlain, sCase.mPlain ) << sCase.mValue;
        EXPECT_EQ( sExponent, sCase.mExponent ) << sCase.mValue;
    }

    // All eight integer digits count, although a REAL is rendered with only six significant ones.
    stlFloat32 sReal = 16777217.0f;
    stlInt64   sValid;
    Errors     sErrors;
    ASSERT_EQ( dtlGetValidNumberLengthFromFloat32( &sReal, &sValid, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sValid, 8 );
}

// Validation turns a parse failure into a plain yes or no, so the entry raised by the failed parse
// must not stay on the caller's stack, and entries that were there before must survive. A number
// out of range, such as 1e400, counts as invalid too.
TEST( FloatValidateTest, CheckLeavesTheCallersEntriesAlone )
{
    struct Case { const char * mText; bool mValid; };
    const Case sCases[] =
    {
        { " -1.5e3 \t", true }, { "+ 2", true }, { "1e400", false }, { "inf", false },
        { "nan", false }, { "1.5x", false }, { "", false }, { "   ", false }, { "-", false },
    };

    for( const Case & sCase : sCases )
    {
        Errors  sErrors;
        // Starts as the opposite of the expected answer, so a call that writes nothing fails the
        // test.
        stlBool sValid = sCase.mValid ? STL_FALSE : STL_TRUE;

        // Two entries are in place beforehand. The depth shows that nothing was added or lost, and
        // the code shows that the newest entry is still on top.
        stlPushError( STL_ERROR_LEVEL_ABORT, 12000, NULL, &sErrors );
        stlPushError( STL_ERROR_LEVEL_WARNING, 12127, NULL, &sErrors );
        dtlValidateFloat( sCase.mText, &sValid, &sErrors );
        EXPECT_EQ( sValid == STL_TRUE, sCase.mValid ) << sCase.mText;
        EXPECT_EQ( sErrors.Depth(), 2 ) << sCase.mText;
        EXPECT_EQ( sErrors.Code(), 12127 ) << sCase.mText;
    }
}

// The two types refuse different values with different codes. A REAL takes infinity but refuses a
// finite value beyond its range, with 12023; a double refuses NaN with 12007. The functions that
// compute the buffer size must refuse such values as well, before anything is stored.
TEST( FloatValueTest, SettersRefuseWhatTheImageCannotHold )
{
    stlFloat64   sDouble = 0;
    stlFloat32   sReal = 0;
    dtlDataValue sDoubleValue = { DTL_TYPE_NATIVE_DOUBLE, 8, 0, &sDouble };
    dtlDataValue sRealValue = { DTL_TYPE_NATIVE_REAL, 4, 0, &sReal };
    // Starts true, so the false checked after storing infinity must have been written by the
    // setter.
    stlBool      sWithInfo = STL_TRUE;
    stlInt64     sSize;
    Errors       sErrors;

    EXPECT_EQ( dtlRealSetValueFromReal( 1e39, NA, NA, 0, 0, 4, &sRealValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12023 );
    ASSERT_EQ( dtlRealSetValueFromReal( INFINITY, NA, NA, 0, 0, 4, &sRealValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_TRUE( std::isinf( sReal ) );
    EXPECT_FALSE( sWithInfo );
    EXPECT_EQ( dtlGetDataValueBufferSizeFromReal( DTL_TYPE_NATIVE_REAL, NAN, NA, NA, &sSize, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12023 );

    EXPECT_EQ( dtlDoubleSetValueFromReal( NAN, NA, NA, 0, 0, 8, &sDoubleValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12007 );
    EXPECT_EQ( dtlGetDataValueBufferSizeFromReal( DTL_TYPE_NATIVE_DOUBLE, INFINITY, NA, NA, &sSize, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12007 );

    // 2^63 - 1 has no exact double and rounds up to 2^63. The setter accepts that loss of
    // precision without an error.
    ASSERT_EQ( dtlDoubleSetValueFromInteger( STL_INT64_MAX, NA, NA, 0, 0, 8, &sDoubleValue, &sWithInfo, NULL, NULL,
                                             &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sDouble, 9223372036854775808.0 );
    // The length 8 counts the blanks at both ends, which the parser skips. The mLength checked
    // below is the size of the stored double, not of this text.
    ASSERT_EQ( dtlDoubleSetValueFromString( " 2.5e-3 ", 8, NA, NA, 0, 0, 8, &sDoubleValue, &sWithInfo, NULL, NULL,
                                            NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sDouble, 0.0025 );
    EXPECT_EQ( sDoubleValue.mLength, 8 );
    // The text is fine; the call fails because only 7 bytes are offered for an image that needs 8.
    EXPECT_EQ( dtlDoubleSetValueFromString( "1", 1, NA, NA, 0, 0, 7, &sDoubleValue, &sWithInfo, NULL, NULL,
                                            NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
}

} // namespace
