/*
 * dtlNumericTest.cpp: the NUMERIC image: text, integers and doubles into
 * it (with precision and scale), back to numbers, NUMBER and FLOAT
 * operations, and images from outside that break the format.  Python's
 * decimal module is the oracle for the random cases.
 */
#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <dtlNumericTestSupport.h>

using namespace dtltest;

namespace
{

// Passed as the scale, this selects significant-digit rounding: the precision counts digits from
// the first nonzero one and no fixed decimal place applies. 12345 with precision 4 and NA becomes
// 12350, while with precision 5 and scale -2 it becomes 12300.
#define NA DTL_NOT_APPLICABLE

/*
 * Text to the image
 */
struct TextCase
{
    // The length is taken with strlen, so a text cannot hold a NUL. Blanks and signs are passed on
    // as written, because skipping or refusing them is part of what is tested.
    const char * mText;
    stlInt64     mPrecision;   /* decimal digits */
    // Places kept after the point. A negative scale rounds to the left of it: -2 rounds to
    // hundreds. NA means that there is no fixed place.
    stlInt64     mScale;
    stlInt32     mCode;        /* 0: converts */
    const char * mHex;         /* image, or NULL to check only the text */
    // The text NumericText gives back for the image. NULL where the row fails, or where the bytes
    // alone are compared.
    const char * mPlain;
};

// The images are base 100. After a leading byte that carries sign and exponent, a positive digit
// is stored as digit + 1 and a negative one as 101 - digit. So 12 is C1 0D, and -12.34 is 3E 59
// 43, because 101 - 12 = 89 = 0x59 and 101 - 34 = 67 = 0x43. The range rows depend on order:
// 999.995 in (5,2) first rounds to 1000.00, which needs four integer digits where 5 - 2 = 3 are
// allowed, so it is refused, while 999.994 rounds to 999.99 and fits.
const TextCase TEXT_CASES[] =
{
    /* the examples of the image's description */
    { "-0012.3400", 5, 2, 0, "3E5943", "-12.34" },
    { "0.005", 3, 2, 0, "C002", ".01" },
    { "1E3", 3, 0, 12060, NULL, NULL },
    { ".", 38, NA, 0, "80", "0" },
    /* zero in every spelling */
    { "0", 38, NA, 0, "80", "0" },
    { "-0", 38, NA, 0, "80", "0" },
    { "+000", 38, NA, 0, "80", "0" },
    { "0.000", 38, NA, 0, "80", "0" },
    { "0E5", 38, NA, 0, "80", "0" },
    { ".0E3", 38, NA, 0, "80", "0" },
    { "0.E5", 38, NA, 0, "80", "0" },
    /* not numbers */
    { "E5", 38, NA, 12006, NULL, NULL },
    { ".E1", 38, NA, 12006, NULL, NULL },
    { "1E", 38, NA, 12006, NULL, NULL },
    { "1E+", 38, NA, 12006, NULL, NULL },
    { "--1", 38, NA, 12006, NULL, NULL },
    { "1 2", 38, NA, 12006, NULL, NULL },
    { "1.2.3", 38, NA, 12006, NULL, NULL },
    { "", 38, NA, 12006, NULL, NULL },
    { "  ", 38, NA, 12006, NULL, NULL },
    { "-", 38, NA, 12006, NULL, NULL },
    { "1E5x", 38, NA, 12006, NULL, NULL },
    { "1e 5", 38, NA, 12006, NULL, NULL },
    /* blanks around the sign and the number */
    { " + 12 ", 38, NA, 0, "C10D", "12" },
    { "\t-  7\n", 38, NA, 0, "3E5E", "-7" },
    /* rounding to the scale, and the range checked after it */
    { "123.456", 5, 2, 0, "C202182F", "123.46" },
    { "999.995", 5, 2, 12060, NULL, NULL },
    { "999.994", 5, 2, 0, NULL, "999.99" },
    { "0.0049", 3, 2, 0, "80", "0" },
    { "-0.005", 3, 2, 0, NULL, "-.01" },
    { "9.99", 2, 1, 12060, NULL, NULL },
    { "12345", 5, -2, 0, NULL, "12300" },
    { "12350", 5, -2, 0, NULL, "12400" },
    /* FLOAT: significant digits, values below 10^126 */
    { "12345", 4, NA, 0, "C3021833", "12350" },
    { "1E126", 38, NA, 12060, NULL, NULL },
    { "9.9E125", 38, NA, 0, "FF64", NULL },
    { "99999999999999999999999999999999999999999", 38, NA, 0, NULL,
      "100000000000000000000000000000000000000000" },
    /* the exponent is bounded; tiny values are zero */
    { "1E65535", 38, NA, 12060, NULL, NULL },
    { "1E65536", 38, NA, 12060, NULL, NULL },
    { "1E-65536", 38, NA, 12060, NULL, NULL },
    { "1E-131", 38, NA, 0, "80", "0" },
    { "1E-130", 38, NA, 0, "8002", NULL },
    { "1e-000003", 38, NA, 0, NULL, ".001" },
    /* more than 39 digits: the dropped ones still count for the point */
    { "1234567890123456789012345678901234567890123.5", 38, NA, 0, NULL,
      "1234567890123456789012345678901234567900000" },
};

// Failing rows compare the status and the error code and leave the value alone. Converting rows
// compare the bytes, the text read back, or both, so a fault in the setter can be told from one in
// the printing.
TEST( NumericTextTest, TextBecomesTheImageWithPrecisionAndScale )
{
    for( const TextCase & sCase : TEXT_CASES )
    {
        // Value and errors are new for each row, so a code or an image left by an earlier row
        // cannot satisfy a later one.
        Numeric sValue;
        Errors  sErrors;
        stlStatus sStatus = dtdToNumericFromString( sCase.mText, (stlInt64)strlen( sCase.mText ), sCase.mPrecision,
                                                    sCase.mScale, &sValue, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( STL_FAILURE, sStatus ) << sCase.mText;
            EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mText;
            continue;
        }
        // An ASSERT, since the image means nothing after a failed conversion. It also ends the
        // test, so the rows after the first unexpected failure are not tried.
        ASSERT_EQ( STL_SUCCESS, sStatus ) << sCase.mText << " " << sErrors.Message();
        if( sCase.mHex != NULL )
        {
            // The exact bytes matter, not just the value. 12350 must be C3021833, with the digits
            // 1, 23 and 50 as 02, 18 and 33.
            EXPECT_EQ( sCase.mHex, sValue.Hex() ) << sCase.mText;
        }
        if( sCase.mPlain != NULL )
        {
            EXPECT_EQ( sCase.mPlain, NumericText( sValue ) ) << sCase.mText;
        }
    }
}

TEST( NumericTextTest, WideTextTakesWholeAsciiCodeUnitsOnly )
{
    // The lengths given to the wide setters are bytes, not code units. These seven units are 14
    // bytes, and the call passes 15, which still makes seven whole units. The odd byte lies
    // outside the array.
    const stlUInt16 sUtf16[] = { ' ', '-', '1', '2', '.', '5', ' ' };
    // 99E-1, so the UTF-32 road has to handle an exponent as well as digits. The value is 9.9.
    const stlUInt32 sUtf32[] = { '9', '9', 'E', '-', '1' };
    // U+0662 is a decimal digit in Unicode but not in ASCII. A converter that asked for any
    // Unicode digit would read 12 here; the test wants the text refused as not a number.
    const stlUInt16 sArabicDigit[] = { '1', 0x0662 };
    Numeric         sValue;
    Errors          sErrors;

    /* a trailing half code unit is ignored */
    ASSERT_EQ( STL_SUCCESS, dtdToNumericFromUtf16WCharString( sUtf16, sizeof( sUtf16 ) + 1, 38, NA, &sValue,
                                                              &sErrors ) );
    EXPECT_EQ( "-12.5", NumericText( sValue ) );
    ASSERT_EQ( STL_SUCCESS, dtdToNumericFromUtf32WCharString( sUtf32, sizeof( sUtf32 ), 38, NA, &sValue,
                                                              &sErrors ) );
    EXPECT_EQ( "9.9", NumericText( sValue ) );
    EXPECT_EQ( STL_FAILURE, dtdToNumericFromUtf16WCharString( sArabicDigit, sizeof( sArabicDigit ), 38, NA,
                                                              &sValue, &sErrors ) );
    EXPECT_EQ( 12006, sErrors.Code() );
}

/* The random texts, in the spellings a client may send, against Python's exact rounding. */
TEST( NumericTextTest, RandomTextMatchesPythonDecimal )
{
    // The helper text comes first because the script uses random, Decimal, rand_decimal, enc and
    // plain without defining them. Each row holds the text, precision, scale or NA, image or
    // ERR12060, and plain text, parted by tabs. A value is refused when its integer digits after
    // rounding exceed p - s, or 126 without a scale: 123.456 in (5,2) becomes 123.46, whose three
    // integer digits just fit. The plain text follows the image: a nonzero value too small for the
    // format has image 80 and must print as 0. The fixed seed makes a failing row repeatable.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(20240611)
def spell(d, rng):
    sign, digits, exp = d.as_tuple()
    c = "".join(map(str, digits))
    s = '-' if sign else rng.choice(['', '+'])
    k = rng.randint(0, 4)
    if k == 0:
        body = c + rng.choice('Ee') + str(exp)
    elif k == 1:
        x = exp + len(c) - 1
        body = c[0] + '.' + c[1:] + rng.choice('Ee') + (rng.choice(['', '+']) if x >= 0 else '') + str(x)
    elif k == 2:
        body = rng.choice(['', '0', '000']) + format(abs(d), 'f')
    elif k == 3:
        body = format(abs(d), 'f') + ('.' if '.' not in format(abs(d), 'f') else '') + '0' * rng.randint(0, 3)
    else:
        body = format(abs(d), 'f')
        if body.startswith('0.'):
            body = body[1:]
    return rng.choice(['', ' ', '   ']) + s + body + rng.choice(['', ' ', '  '])
for i in range(4000):
    d = rand_decimal(rng, 45, -140, 130)
    text = spell(d, rng)
    if rng.random() < 0.3:
        p, s = rng.randint(1, 38), None
    else:
        p, s = rng.randint(1, 38), rng.choice([rng.randint(-84, 127), rng.randint(-5, 10)])
    if s is None:
        q = d.quantize(Decimal(1).scaleb(d.adjusted() - p + 1), rounding=ROUND_HALF_UP)
        bad = q.adjusted() + 1 > 126
    else:
        q = d.quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP)
        bad = q != 0 and q.adjusted() + 1 > p - s
    if bad:
        print("%s\t%d\t%s\tERR12060\t" % (text, p, "NA" if s is None else s))
        continue
    h = enc(q)
    print("%s\t%d\t%s\t%s\t%s" % (text, p, "NA" if s is None else s, h, plain(q) if h != "80" else "0"))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );
    stlInt32 sChecked = 0;

    // Without a working Python the output is short or empty, and the loop below would then pass
    // without having compared anything.
    ASSERT_GE( sRows.size(), 4000u ) << "python3 with decimal is needed";
    for( auto & sRow : sRows )
    {
        // A row without its five fields is skipped so that the indexes below stay in range. The
        // count after the loop turns such a loss into a failure.
        if( sRow.size() < 5 )
        {
            continue;
        }
        stlInt64 sPrecision = std::stoll( sRow[1] );
        stlInt64 sScale = ( sRow[2] == "NA" ) ? NA : std::stoll( sRow[2] );
        Numeric  sValue;
        Errors   sErrors;
        // The text goes in with its own length and with the blanks the script put around it; they
        // are part of the spelling under test.
        stlStatus sStatus = dtdToNumericFromString( sRow[0].c_str(), (stlInt64)sRow[0].size(), sPrecision,
                                                    sScale, &sValue, &sErrors );
        // rfind from position 0 can match only at the start, so this is a prefix test. The number
        // after the three letters is the expected code, as in ERR12060.
        if( sRow[3].rfind( "ERR", 0 ) == 0 )
        {
            EXPECT_EQ( STL_FAILURE, sStatus ) << "'" << sRow[0] << "' " << sRow[1] << "," << sRow[2];
            EXPECT_EQ( std::stoi( sRow[3].substr( 3 ) ), sErrors.Code() ) << sRow[0];
        }
        else
        {
            ASSERT_EQ( STL_SUCCESS, sStatus ) << "'" << sRow[0] << "' " << sErrors.Message();
            // Image and text are both compared: the bytes catch an image that is not in its normal
            // form but still prints correctly.
            EXPECT_EQ( sRow[3], sValue.Hex() ) << "'" << sRow[0] << "' " << sRow[1] << "," << sRow[2];
            EXPECT_EQ( sRow[4], NumericText( sValue ) ) << "'" << sRow[0] << "'";
        }
        sChecked++;
    }
    // Exactly the number of rows the script prints, so rows that were skipped or lost cannot go
    // unnoticed.
    EXPECT_EQ( 4000, sChecked );
}

/*
 * Integers
 */
struct IntegerCase
{
    // Kept as a 64-bit integer all the way to the call. A detour through a double would lose the
    // last digit of values such as 9007199254740993, which is 2^53 + 1.
    stlInt64     mInteger;
    stlInt64     mPrecision;
    // A negative scale rounds the integer and also widens the range, to precision - scale integer
    // digits. Precision 18 with scale -1 admits 19 digits.
    stlInt64     mScale;
    // 0 when the row converts. A value that does not fit gives 12023 here, not the 12060 that the
    // text setters give.
    stlInt32     mCode;
    const char * mPlain;
};

// The rows around 995 show the order of the steps. In (2,-1) up to 2 + 1 = 3 integer digits fit.
// 994 rounds to 990 and passes, but 995 rounds half up to 1000, four digits, and is refused
// although 995 itself has three. With NA the carry is harmless: 99 at one digit becomes 100. The
// minimum stands here because its magnitude, 2^63, has no positive counterpart in a signed 64-bit
// integer.
const IntegerCase INTEGER_CASES[] =
{
    /* exact: no detour through a double */
    { STL_INT64_C( 999999999999999999 ), 18, 0, 0, "999999999999999999" },
    { STL_INT64_C( 1000000000000000000 ), 18, 0, 12023, NULL },
    { STL_INT64_C( 1234567890123456789 ), 19, -1, 0, "1234567890123456790" },
    { STL_INT64_C( 1234567890123456785 ), 18, -1, 0, "1234567890123456790" },
    { STL_INT64_C( 9007199254740993 ), 16, 0, 0, "9007199254740993" },
    { STL_INT64_MIN, 38, NA, 0, "-9223372036854775808" },
    { STL_INT64_MAX, 19, 0, 0, "9223372036854775807" },
    { STL_INT64_MAX, 18, 0, 12023, NULL },
    /* rounding to a negative scale comes before the precision check */
    { 994, 2, -1, 0, "990" },
    { 995, 2, -1, 12023, NULL },
    { -995, 3, -1, 0, "-1000" },
    { 12345, 4, 0, 12023, NULL },
    { 49, 1, -2, 0, "0" },
    { 50, 1, -2, 0, "100" },
    /* FLOAT: significant digits */
    { 123, 2, NA, 0, "120" },
    { 125, 2, NA, 0, "130" },
    { 99, 1, NA, 0, "100" },
    { -1234567, 3, NA, 0, "-1230000" },
    { 0, 1, NA, 0, "0" },
};

// The results are compared as text, not bytes. The random test further down checks the images of
// integers byte by byte.
TEST( NumericIntegerTest, IntegersConvertExactlyRoundingBeforeThePrecisionCheck )
{
    for( const IntegerCase & sCase : INTEGER_CASES )
    {
        Numeric   sValue;
        Errors    sErrors;
        stlStatus sStatus = dtdToNumericFromInt64( sCase.mInteger, sCase.mPrecision, sCase.mScale, &sValue,
                                                   &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( STL_FAILURE, sStatus ) << sCase.mInteger;
            EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mInteger;
            continue;
        }
        // Stops at the first integer that fails unexpectedly, since no image exists to print.
        ASSERT_EQ( STL_SUCCESS, sStatus ) << sCase.mInteger << " " << sErrors.Message();
        EXPECT_EQ( sCase.mPlain, NumericText( sValue ) ) << sCase.mInteger;
    }
}

TEST( NumericIntegerTest, UnsignedAndUntrimmedIntegerImages )
{
    Numeric sValue;
    Errors  sErrors;
    // Starts as true so that the check for false below proves the setter wrote it.
    stlBool sWithInfo = STL_TRUE;

    // 2^64 - 1 has 20 digits, so precision 20 is the smallest that takes it, and 19 must be
    // refused. The value also lies above the signed range, so a setter that passed it through a
    // signed integer would give -1.
    ASSERT_EQ( STL_SUCCESS, dtdToNumericFromUInt64( STL_UINT64_MAX, 20, 0, &sValue, &sErrors ) );
    EXPECT_EQ( "18446744073709551615", NumericText( sValue ) );
    EXPECT_EQ( STL_FAILURE, dtdToNumericFromUInt64( STL_UINT64_MAX, 19, 0, &sValue, &sErrors ) );
    EXPECT_EQ( 12023, sErrors.Code() );

    ASSERT_EQ( STL_SUCCESS, dtlNumericSetValueFromUInt64Integer( STL_UINT64_C( 18446744073709551600 ), 38, 0, 0, 0,
                                                                 21, &sValue, &sWithInfo, NULL, NULL, &sErrors ) );
    EXPECT_FALSE( sWithInfo );
    // Trailing zero pairs are trimmed by this setter. The value splits into 18 44 67 44 07 37 09
    // 55 16 00; the last pair is left out and the other nine are stored plus one, from 0x13 for 18
    // to 0x11 for 16. The leading byte CA still counts ten pairs, nine more than C1, so the value
    // is unchanged.
    EXPECT_EQ( "CA132D442D08260A3811", sValue.Hex() );

    /* every base-100 digit is kept, trailing zero digits too */
    dtlInt64ToNumeric( 100, &sValue );
    // 100 is the pairs 1 and 0, stored as 02 and 01. A trimmed image would be C202. Both stand for
    // the same number, so code that compares such images byte by byte would see a difference.
    EXPECT_EQ( "C20201", sValue.Hex() );
    EXPECT_EQ( "100", NumericText( sValue ) );
    dtlInt64ToNumeric( -10000, &sValue );
    // Negative digits are stored as 101 - digit: 1 gives 0x64 and each of the two zero pairs gives
    // 0x65.
    EXPECT_EQ( "3C646565", sValue.Hex() );
    EXPECT_EQ( "-10000", NumericText( sValue ) );
    dtlInt64ToNumeric( 0, &sValue );
    // Zero is the one-byte image even here, where zero digits are otherwise kept.
    EXPECT_EQ( "80", sValue.Hex() );
    // Negating the minimum as a signed integer would overflow, so its magnitude has to be formed
    // as an unsigned value.
    dtlInt64ToNumeric( STL_INT64_MIN, &sValue );
    EXPECT_EQ( "-9223372036854775808", NumericText( sValue ) );
}

TEST( NumericIntegerTest, RandomIntegersMatchPythonDecimal )
{
    // The bit count is drawn first, so short integers turn up as often as long ones; a plain
    // 64-bit draw would give almost nothing but 18 to 20 digits. The values are then clamped to
    // the signed range. A scale of zero or more cannot change an integer but still narrows the
    // range: 12345 in (6,2) may have only four integer digits and is refused. Scales down to -25
    // round even the largest values to zero, which must always fit.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(7)
for i in range(3000):
    bits = rng.randint(1, 64)
    v = rng.getrandbits(bits)
    if rng.random() < 0.5:
        v = -v
    v = max(min(v, 2**63 - 1), -2**63)
    if rng.random() < 0.3:
        p, s = rng.randint(1, 38), None
        d = Decimal(v)
        q = d.quantize(Decimal(1).scaleb(d.adjusted() - p + 1), rounding=ROUND_HALF_UP) if v != 0 else d
        bad = False
    else:
        p, s = rng.randint(1, 38), rng.randint(-25, 5)
        q = Decimal(v).quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP) if s < 0 else Decimal(v)
        bad = q != 0 and q.adjusted() + 1 > p - s
    print("%d\t%d\t%s\t%s" % (v, p, "NA" if s is None else s, "ERR12023" if bad else enc(q)))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );
    stlInt32 sChecked = 0;

    ASSERT_GE( sRows.size(), 3000u );
    for( auto & sRow : sRows )
    {
        if( sRow.size() < 4 )
        {
            continue;
        }
        // stoll cannot overflow here, because the script clamps its values to the signed 64-bit
        // range.
        stlInt64  sInteger = std::stoll( sRow[0] );
        stlInt64  sScale = ( sRow[2] == "NA" ) ? NA : std::stoll( sRow[2] );
        Numeric   sValue;
        Errors    sErrors;
        stlStatus sStatus = dtdToNumericFromInt64( sInteger, std::stoll( sRow[1] ), sScale, &sValue, &sErrors );

        if( sRow[3] == "ERR12023" )
        {
            EXPECT_EQ( STL_FAILURE, sStatus ) << sRow[0] << " " << sRow[1] << "," << sRow[2];
            EXPECT_EQ( 12023, sErrors.Code() );
        }
        else
        {
            ASSERT_EQ( STL_SUCCESS, sStatus ) << sRow[0];
            // Compared as bytes, so trailing zero pairs that should have been trimmed show up as a
            // mismatch.
            EXPECT_EQ( sRow[3], sValue.Hex() ) << sRow[0] << " " << sRow[1] << "," << sRow[2];
        }
        sChecked++;
    }
    // The loop skips rows with too few fields; this makes sure that none of the 3000 were.
    EXPECT_EQ( 3000, sChecked );
}

/*
 * A 128-bit magnitude with a sign and a scale of its own: Python's decimal
 * for the value, and the text setter on "[-]digitsE-scale" for every byte
 * and error code (the two roads must not part).
 */
struct UInt128Case
{
    // Text, because C++ has no literal for a 128-bit integer. The same digits are also used as
    // they stand in the exponent text and in the line for Python, so the three roads start from
    // one value.
    const char * mMagnitude;   /* decimal, below 2^128 */
    stlBool      mNegative;
    // The scale of the incoming value, separate from the target's mScale. 12345 with 2 is 123.45,
    // and 1 with -5 is 100000.
    stlInt32     mValueScale;  /* value = magnitude x 10^-mValueScale */
    dtlDataType  mType;
    // For FLOAT this goes to the setters in bits and is translated to decimal digits only for
    // Python.
    stlInt64     mPrecision;   /* FLOAT: binary */
    stlInt64     mScale;
    // Bytes the caller offers for the image. 12345 needs four, the leading byte and the pairs 1,
    // 23 and 45, so a room of 3 is refused.
    stlInt64     mRoom;
    // 0 does not promise success. It hands the row to Python, whose answer may itself be ERR12060.
    stlInt32     mCode;        /* an attribute or room error the oracle does not model, else 0 */
};

// Many rows come in pairs around a limit. 999.5 in (3,0) rounds to 1000 and is refused, while
// -999.5 in (4,0) becomes -1000. 123456789 in (5,-4) becomes 123460000, nine digits where 5 + 4 =
// 9 are allowed; with scale -3 only eight are allowed and it fails. 38 nines at value scale 38 lie
// just below 1: in (38,37) they round up to 1, and the one integer digit allowed there takes it.
// The rows with a code come last and are left out of the lines for Python.
const UInt128Case UINT128_CASES[] =
{
    /* zero of either sign at any scale */
    { "0", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "0", STL_TRUE, 0, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "0", STL_TRUE, -128, DTL_TYPE_NUMBER, 1, -84, 21, 0 },
    { "0", STL_FALSE, 127, DTL_TYPE_FLOAT, 126, NA, 21, 0 },
    /* positive, zero and negative scales */
    { "1", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "1", STL_TRUE, 5, DTL_TYPE_NUMBER, 38, 5, 21, 0 },
    { "1", STL_FALSE, 5, DTL_TYPE_NUMBER, 38, 4, 21, 0 },
    { "1", STL_FALSE, -5, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "12345", STL_TRUE, 2, DTL_TYPE_NUMBER, 38, NA, 21, 0 },
    { "123", STL_TRUE, 6, DTL_TYPE_NUMBER, 10, 6, 21, 0 },
    { "15", STL_FALSE, -19, DTL_TYPE_NUMBER, 38, NA, 21, 0 },
    { "1", STL_FALSE, 127, DTL_TYPE_NUMBER, 38, NA, 21, 0 },
    { "1", STL_FALSE, 127, DTL_TYPE_NUMBER, 38, 127, 21, 0 },
    { "1", STL_FALSE, -128, DTL_TYPE_NUMBER, 38, NA, 21, 0 },
    { "1", STL_FALSE, -125, DTL_TYPE_FLOAT, 126, NA, 21, 0 },
    { "1", STL_FALSE, -126, DTL_TYPE_FLOAT, 126, NA, 21, 0 },
    { "100", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "1000000000000000000000000000000000000", STL_TRUE, 30, DTL_TYPE_NUMBER, 38, 2, 21, 0 },
    /* 10^38 - 1, 2^64 and its neighbours, 2^128 - 1 */
    { "99999999999999999999999999999999999999", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "99999999999999999999999999999999999999", STL_TRUE, 0, DTL_TYPE_NUMBER, 37, 0, 21, 0 },
    { "99999999999999999999999999999999999999", STL_FALSE, 38, DTL_TYPE_NUMBER, 38, 38, 21, 0 },
    { "99999999999999999999999999999999999999", STL_FALSE, 38, DTL_TYPE_NUMBER, 38, 37, 21, 0 },
    { "99999999999999999999999999999999999999", STL_TRUE, 1, DTL_TYPE_NUMBER, 38, -1, 21, 0 },
    { "99999999999999999999999999999999999999", STL_FALSE, 0, DTL_TYPE_FLOAT, 126, NA, 21, 0 },
    { "99999999999999999999999999999999999999", STL_FALSE, 0, DTL_TYPE_FLOAT, 10, NA, 21, 0 },
    { "18446744073709551615", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "18446744073709551616", STL_TRUE, 0, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "18446744073709551617", STL_FALSE, 10, DTL_TYPE_NUMBER, 38, 5, 21, 0 },
    { "10000000000000000000", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, 0, 21, 0 },
    { "340282366920938463463374607431768211455", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, NA, 21, 0 },
    { "340282366920938463463374607431768211455", STL_TRUE, 39, DTL_TYPE_NUMBER, 38, 38, 21, 0 },
    /* rounding half away from zero, carries through nines and past the precision */
    { "5", STL_FALSE, 1, DTL_TYPE_NUMBER, 1, 0, 21, 0 },
    { "5", STL_TRUE, 1, DTL_TYPE_NUMBER, 1, 0, 21, 0 },
    { "4", STL_TRUE, 1, DTL_TYPE_NUMBER, 1, 0, 21, 0 },
    { "995", STL_FALSE, 1, DTL_TYPE_NUMBER, 3, 0, 21, 0 },
    { "9995", STL_FALSE, 1, DTL_TYPE_NUMBER, 3, 0, 21, 0 },
    { "9995", STL_TRUE, 1, DTL_TYPE_NUMBER, 4, 0, 21, 0 },
    { "1999999", STL_FALSE, 6, DTL_TYPE_NUMBER, 5, 4, 21, 0 },
    { "123456789", STL_FALSE, 0, DTL_TYPE_NUMBER, 5, -4, 21, 0 },
    { "123456789", STL_FALSE, 0, DTL_TYPE_NUMBER, 5, -3, 21, 0 },
    { "49", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, -2, 21, 0 },
    { "50", STL_TRUE, 0, DTL_TYPE_NUMBER, 38, -2, 21, 0 },
    { "987654321123456789", STL_TRUE, 9, DTL_TYPE_FLOAT, 1, NA, 21, 0 },
    { "314159265358979323846", STL_FALSE, 20, DTL_TYPE_FLOAT, 20, NA, 21, 0 },
    /* precision, scale and room refused as the text setter refuses them */
    { "1", STL_FALSE, 0, DTL_TYPE_NUMBER, 39, 0, 21, DTL_ERRCODE_PRECISION_OUT_OF_RANGE },
    { "0", STL_FALSE, 0, DTL_TYPE_NUMBER, 0, 0, 21, DTL_ERRCODE_PRECISION_OUT_OF_RANGE },
    { "1", STL_FALSE, 0, DTL_TYPE_FLOAT, 127, NA, 21, DTL_ERRCODE_PRECISION_OUT_OF_RANGE },
    { "1", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, 128, 21, DTL_ERRCODE_SCALE_OUT_OF_RANGE },
    { "1", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, -85, 21, DTL_ERRCODE_SCALE_OUT_OF_RANGE },
    { "12345", STL_FALSE, 0, DTL_TYPE_NUMBER, 38, 0, 3, DTL_ERRCODE_STRING_LENGTH_GREATER },
    /* an exponent the text could not spell, even for zero */
    { "1", STL_FALSE, 65536, DTL_TYPE_NUMBER, 38, NA, 21, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE },
    { "0", STL_TRUE, -65536, DTL_TYPE_FLOAT, 126, NA, 21, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE },
};

stlUInt128 UInt128FromText( const char * aText )
{
    // Expects nothing but decimal digits for a value below 2^128. A sign or a point would be taken
    // as a digit, and a larger value would wrap without notice.
    unsigned __int128 sValue = 0;

    for( const char * c = aText; *c != '\0'; c++ )
    {
        sValue = sValue * 10 + (unsigned)( *c - '0' );
    }
    // The high 64 bits go in first and the low ones second; swapped halves would turn 2^64 into 1.
    return stlUInt128{ (stlUInt64)( sValue >> 64 ), (stlUInt64)sValue };
}

/* "ERR<code>" or the image's hex. */
std::string SetFromUInt128( const UInt128Case & aCase )
{
    Numeric sValue;
    Errors  sErrors;

    // Errors and images come back through the same string, so a single comparison covers both:
    // where one road fails and the other converts, the strings differ.
    if( dtlNumericSetValueFromUInt128( aCase.mType, UInt128FromText( aCase.mMagnitude ), aCase.mNegative,
                                       aCase.mValueScale, aCase.mPrecision, aCase.mScale, aCase.mRoom, &sValue,
                                       &sErrors ) != STL_SUCCESS )
    {
        return "ERR" + std::to_string( sErrors.Code() );
    }
    return sValue.Hex();
}

/* The same value through its text and the target's text setter. */
std::string SetFromExponentText( const UInt128Case & aCase )
{
    // The value scale changes its sign to become the exponent: 12345 with scale 2 is written
    // 12345E-2. A negative zero keeps its minus sign here, so that spelling is tried too.
    std::string sText = std::string( aCase.mNegative ? "-" : "" ) + aCase.mMagnitude + "E" +
                         std::to_string( -aCase.mValueScale );
    Numeric     sValue;
    Errors      sErrors;
    stlBool     sWithInfo = STL_FALSE;
    // The text has to go through the setter of the same type, since FLOAT takes its precision in
    // bits and NUMBER in decimal digits.
    auto        sSetter = ( aCase.mType == DTL_TYPE_FLOAT ) ? dtlFloatSetValueFromString :
                                                              dtlNumericSetValueFromString;

    // Precision, scale and room are those of the 128-bit call. Any other value here would make the
    // two roads differ for a reason that is not under test.
    if( sSetter( sText.c_str(), (stlInt64)sText.size(), aCase.mPrecision, aCase.mScale,
                 DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA, aCase.mRoom, &sValue, &sWithInfo, NULL,
                 NULL, NULL, NULL, &sErrors ) != STL_SUCCESS )
    {
        return "ERR" + std::to_string( sErrors.Code() );
    }
    return sValue.Hex();
}

/* One line per case for Python: magnitude, sign, value scale, decimal precision, scale or NA, FLOAT or not. */
std::string UInt128OracleLine( const UInt128Case & aCase )
{
    // The binary precision indexes the table directly, so it must be in range. Callers build lines
    // just for cases whose mCode is 0, which keeps the row with FLOAT precision 127 away from it.
    stlInt64 sDecimal = ( aCase.mType == DTL_TYPE_FLOAT ) ? dtlBinaryToDecimalPrecision[aCase.mPrecision] :
                                                            aCase.mPrecision;
    // Six fields parted by blanks, and a newline at the end. The script splits on white space, so
    // no field may be empty; that is why the missing scale is written as NA.
    return std::string( aCase.mMagnitude ) + " " + ( aCase.mNegative ? "1" : "0" ) + " " +
           std::to_string( aCase.mValueScale ) + " " + std::to_string( sDecimal ) + " " +
           ( ( aCase.mScale == NA ) ? std::string( "NA" ) : std::to_string( aCase.mScale ) ) + " " +
           ( ( aCase.mType == DTL_TYPE_FLOAT ) ? "F" : "N" ) + "\n";
}

/* Python's image (or ERR12060) of each oracle line. */
std::vector<std::string> UInt128Oracle( const std::string & aLines )
{
    // scaleb moves the point by the value scale without rounding, so the one rounding is the
    // quantize that follows. With a scale s the result may have p - s integer digits: 12345 at
    // value scale 2 in (5,1) becomes 123.5, three digits where four are allowed. Zero is answered
    // before that, since it has no first significant digit to count from.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
for line in LINES.strip().split('\n'):
    mag, neg, vs, p, s, kind = line.split()
    d = Decimal(int(mag)).scaleb(-int(vs))
    if neg == '1':
        d = -d
    p = int(p)
    if d == 0:
        print("80")
        continue
    if s == 'NA':
        # p significant digits; no value of 10^126 or more
        q = d.quantize(Decimal(1).scaleb(d.adjusted() - min(p, 39) + 1), rounding=ROUND_HALF_UP)
        bad = q.adjusted() + 1 > 126
    else:
        s = int(s)
        q = d.quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP)
        bad = q != 0 and q.adjusted() + 1 > p - s
    r = None if bad else enc(q)
    print("ERR12060" if r is None else r)
)PY";
    // Puts the lines into the script as a triple-quoted Python string. Only the first LINES is
    // replaced, counted from the start of the helper text, so the helpers must not contain that
    // word.
    sScript.replace( sScript.find( "LINES" ), 5, "'''" + aLines + "'''" );
    std::vector<std::string> sOut;
    for( auto & sRow : SplitLines( RunPython( sScript ) ) )
    {
        // One answer for each line, in the order of the input. The callers match answers to cases
        // by position alone.
        sOut.push_back( sRow[0] );
    }
    return sOut;
}

TEST( NumericUInt128Test, MagnitudeAndScaleGiveTheImageOfTheirExponentText )
{
    // The lines are gathered before anything is checked, so that Python is started once for the
    // whole table.
    std::string sLines;
    for( const UInt128Case & sCase : UINT128_CASES )
    {
        if( sCase.mCode == 0 )
        {
            sLines += UInt128OracleLine( sCase );
        }
    }
    std::vector<std::string> sExpected = UInt128Oracle( sLines );
    // Moves on only at rows with mCode 0. Both loops must therefore walk the table in the same
    // order with the same condition, or the answers shift to the wrong cases.
    size_t                   sNext = 0;

    for( const UInt128Case & sCase : UINT128_CASES )
    {
        std::string sGot = SetFromUInt128( sCase );
        std::string sWhat = std::string( sCase.mNegative ? "-" : "" ) + sCase.mMagnitude + "E" +
                            std::to_string( -sCase.mValueScale ) + " into " +
                            ( ( sCase.mType == DTL_TYPE_FLOAT ) ? "FLOAT(" : "NUMBER(" ) +
                            std::to_string( sCase.mPrecision ) + "," + std::to_string( sCase.mScale ) + ")";

        // Done for the rows with a code as well: both roads must refuse a bad precision, scale or
        // room with the same error.
        EXPECT_EQ( SetFromExponentText( sCase ), sGot ) << sWhat;
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( "ERR" + std::to_string( sCase.mCode ), sGot ) << sWhat;
            continue;
        }
        // Guards the index on the next line when Python gave fewer answers than there are cases.
        ASSERT_LT( sNext, sExpected.size() ) << "python3 is needed for the oracle";
        EXPECT_EQ( sExpected[sNext++], sGot ) << sWhat;
    }
}

TEST( NumericUInt128Test, RandomMagnitudesMatchPythonAndTheTextSetter )
{
    // The standard fixes the output of this generator, so a fixed seed gives the same draws with
    // any library.
    std::mt19937_64          sRandom( 22 );
    std::vector<std::string> sMagnitudes;
    std::vector<UInt128Case> sCases;
    std::string              sLines;

    for( int i = 0; i < 3000; i++ )
    {
        // Drawing a width of 1 to 128 bits first spreads the cases over short and long magnitudes.
        // Uniform 128-bit values would nearly all have 38 or 39 digits.
        int               sBits = 1 + (int)( sRandom() % 128 );
        unsigned __int128 sValue = ( (unsigned __int128)sRandom() << 64 ) | sRandom();
        // The full width is handled apart, because shifting a 128-bit integer by 128 is undefined.
        // With 8 bits the mask is 255.
        sValue = ( sBits == 128 ) ? sValue : ( sValue & ( ( (unsigned __int128)1 << sBits ) - 1 ) );
        std::string sText;
        // A do-while, so that zero still yields the digit 0 and not an empty text. The digits come
        // out lowest first and are therefore put in at the front.
        do
        {
            sText.insert( sText.begin(), (char)( '0' + (int)( sValue % 10 ) ) );
            sValue /= 10;
        } while( sValue != 0 );
        sMagnitudes.push_back( sText );
    }
    for( int i = 0; i < 3000; i++ )
    {
        UInt128Case sCase;
        // Points into sMagnitudes, which was filled completely in the loop above. Adding strings
        // after this could move them and leave the cases with dangling pointers, so the two loops
        // must not be merged.
        sCase.mMagnitude = sMagnitudes[i].c_str();
        sCase.mNegative = ( sRandom() & 1 ) ? STL_TRUE : STL_FALSE;
        // One case in four takes any scale from -128 to 127; the others stay within -10 to 30,
        // where the value more often fits the target and real digits are compared.
        sCase.mValueScale = ( sRandom() % 4 == 0 ) ? ( (stlInt32)( sRandom() % 256 ) - 128 ) :
                                                     ( (stlInt32)( sRandom() % 41 ) - 10 );
        sCase.mType = ( sRandom() % 5 == 0 ) ? DTL_TYPE_FLOAT : DTL_TYPE_NUMBER;
        if( sCase.mType == DTL_TYPE_FLOAT )
        {
            // 1 to 126 bits, which are also valid indexes for the table that UInt128OracleLine
            // reads.
            sCase.mPrecision = 1 + (stlInt64)( sRandom() % 126 );
            sCase.mScale = NA;
        }
        else
        {
            sCase.mPrecision = 1 + (stlInt64)( sRandom() % 38 );
            // One in four has no scale; the rest run from -20 to 39, past both ends of what most
            // of the magnitudes need.
            sCase.mScale = ( sRandom() % 4 == 0 ) ? NA : ( (stlInt64)( sRandom() % 60 ) - 20 );
        }
        sCase.mRoom = DTL_NUMERIC_MAX_SIZE;
        // Precision, scale and room are drawn within their limits, so a refusal can come only from
        // the size of the value, which Python models.
        sCase.mCode = 0;
        sCases.push_back( sCase );
        sLines += UInt128OracleLine( sCase );
    }

    std::vector<std::string> sExpected = UInt128Oracle( sLines );
    // The answers are matched by index below, so a single missing line would shift the ones after
    // it. Nothing is compared unless the counts agree.
    ASSERT_EQ( sCases.size(), sExpected.size() ) << "python3 is needed for the oracle";
    for( size_t i = 0; i < sCases.size(); i++ )
    {
        std::string sGot = SetFromUInt128( sCases[i] );
        // Two independent checks: Python's arithmetic finds an error that the two setters share,
        // and the text setter finds a place where the roads part.
        EXPECT_EQ( sExpected[i], sGot ) << UInt128OracleLine( sCases[i] );
        EXPECT_EQ( SetFromExponentText( sCases[i] ), sGot ) << UInt128OracleLine( sCases[i] );
    }
}

/*
 * Back to integers
 */
struct ToIntegerCase
{
    const char * mText;
    stlInt32     mCode;
    stlInt64     mResult;
    // Whether a nonzero fraction was cut off: true for 123.99, false for 1200.
    stlBool      mDropped;
    // The unsigned conversion has its own outcome, since a value may fit one type and not the
    // other: -1 fits signed only, 18446744073709551615 unsigned only.
    stlInt32     mUnsignedCode;
    stlUInt64    mUnsigned;
};

// Truncation comes before the range check: -0.7 becomes 0 and is accepted as unsigned, while
// -123.99 becomes -123 and is refused. The limits are met exactly and missed by one on both sides.
// Values such as 9223372036854775800 and 1200 end in a zero pair that the image need not store, so
// the conversion has to restore it from the exponent.
const ToIntegerCase TO_INTEGER_CASES[] =
{
    { "-9223372036854775808", 0, STL_INT64_MIN, STL_FALSE, 12075, 0 },
    { "9223372036854775807", 0, STL_INT64_MAX, STL_FALSE, 0, STL_UINT64_C( 9223372036854775807 ) },
    { "9223372036854775800", 0, STL_INT64_C( 9223372036854775800 ), STL_FALSE, 0, STL_UINT64_C( 9223372036854775800 ) },
    { "9223372036854775808", 12075, 0, STL_FALSE, 0, STL_UINT64_C( 9223372036854775808 ) },
    { "-9223372036854775809", 12075, 0, STL_FALSE, 12075, 0 },
    { "18446744073709551600", 12075, 0, STL_FALSE, 0, STL_UINT64_C( 18446744073709551600 ) },
    { "18446744073709551615", 12075, 0, STL_FALSE, 0, STL_UINT64_MAX },
    { "18446744073709551616", 12075, 0, STL_FALSE, 12075, 0 },
    { "1E20", 12075, 0, STL_FALSE, 12075, 0 },
    { "0.7", 0, 0, STL_TRUE, 0, 0 },
    { "-0.7", 0, 0, STL_TRUE, 0, 0 },
    { "-1", 0, -1, STL_FALSE, 12075, 0 },
    { "123.99", 0, 123, STL_TRUE, 0, 123 },
    { "-123.99", 0, -123, STL_TRUE, 12075, 0 },
    { "1200", 0, 1200, STL_FALSE, 0, 1200 },
    { "0", 0, 0, STL_FALSE, 0, 0 },
};

TEST( NumericIntegerTest, ImageToIntegersTruncatesAndChecksTheRangeExactly )
{
    for( const ToIntegerCase & sCase : TO_INTEGER_CASES )
    {
        // Goes through the text setter, so these are images in normal form. Broken ones have a
        // test of their own at the end.
        Numeric   sValue = NumericFromText( sCase.mText );
        Errors    sErrors;
        stlInt64  sResult = 0;
        stlUInt64 sUnsigned = 0;
        stlBool   sDropped = STL_FALSE;

        if( sCase.mCode == 0 )
        {
            ASSERT_EQ( STL_SUCCESS, dtlNumericToInt64( &sValue, &sResult, &sDropped, &sErrors ) ) << sCase.mText;
            EXPECT_EQ( sCase.mResult, sResult ) << sCase.mText;
            // The flag is compared for the signed conversion; the unsigned one below is judged by
            // its status, its value and its code.
            EXPECT_EQ( sCase.mDropped, sDropped ) << sCase.mText;
        }
        else
        {
            // After a failure just the status and the code are compared, which is why the table
            // has 0 as the result in such rows.
            EXPECT_EQ( STL_FAILURE, dtlNumericToInt64( &sValue, &sResult, &sDropped, &sErrors ) ) << sCase.mText;
            EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mText;
        }
        if( sCase.mUnsignedCode == 0 )
        {
            ASSERT_EQ( STL_SUCCESS, dtlNumericToUInt64( &sValue, &sUnsigned, &sDropped, &sErrors ) ) << sCase.mText;
            EXPECT_EQ( sCase.mUnsigned, sUnsigned ) << sCase.mText;
        }
        else
        {
            EXPECT_EQ( STL_FAILURE, dtlNumericToUInt64( &sValue, &sUnsigned, &sDropped, &sErrors ) ) << sCase.mText;
            EXPECT_EQ( sCase.mUnsignedCode, sErrors.Code() ) << sCase.mText;
        }
    }
}

/*
 * Binary floating point
 */
struct DoubleCase
{
    // The double nearest to the literal, not the decimal itself. For 2.675 it lies slightly below,
    // and the expected text depends on how that is handled.
    stlFloat64   mReal;
    stlInt64     mPrecision;
    stlInt64     mScale;
    // As for integers, a value that does not fit gives 12023, and so do NaN and the infinities.
    stlInt32     mCode;
    const char * mPlain;
};

// There are two roundings, the second working on the result of the first. 2.675 is a little less
// in binary; at 15 digits it is 2.67500000000000, and rounding that to two places gives 2.68,
// where the exact binary value would give 2.67. The range is checked after both: 9.996 in (3,2)
// becomes 10.00, two integer digits where one is allowed. Doubles below the smallest image, such
// as 5e-324, become zero without an error.
const DoubleCase DOUBLE_CASES[] =
{
    { 0.1, 38, NA, 0, ".1" },
    { 1.0 / 3.0, 38, NA, 0, ".333333333333333" },
    { 2.0 / 3.0, 38, NA, 0, ".666666666666667" },
    { 1e126, 38, NA, 12023, NULL },
    { 9.99999999999999e125, 38, NA, 0, NULL },
    { 0.1, 38, 0, 0, "0" },
    { 0.5, 38, 0, 0, "1" },
    { -0.5, 38, 0, 0, "-1" },
    { 3.14159, 4, NA, 0, "3.142" },
    /* rounding to the scale reaches a new digit: checked after rounding */
    { 9.996, 3, 2, 12023, NULL },
    { 9.994, 3, 2, 0, "9.99" },
    { 0.006, 3, 2, 0, ".01" },
    { 0.004, 3, 2, 0, "0" },
    /* a double is its 15-digit decimal before it rounds to the scale: 2.675 and 0.015
       lie just below their halves in binary, yet round up */
    { 0.125, 2, NA, 0, ".13" },
    { 2.675, 38, 2, 0, "2.68" },
    { 2.675, 3, NA, 0, "2.68" },
    { 0.015, 38, 2, 0, ".02" },
    { -0.015, 5, 2, 0, "-.02" },
    { 1.005, 38, 2, 0, "1.01" },
    { 0.285, 2, 2, 0, ".29" },
    { 1234.5, 38, -1, 0, "1230" },
    /* 1000000000000005 has 16 digits: the 15-digit step rounds its half up */
    { 1000000000000005.0, 38, 0, 0, "1000000000000010" },
    /* 9.999999999999998 is 10 at 15 digits, too wide for NUMBER(3,2) */
    { 9.999999999999998, 3, 2, 12023, NULL },
    { 1e-131, 38, NA, 0, "0" },
    { 123456789012345678.0, 38, NA, 0, "123456789012346000" },
    { 5e-324, 38, NA, 0, "0" },
    { 1.7976931348623157e308, 38, NA, 12023, NULL },
    { -0.0, 38, NA, 0, "0" },
    { NAN, 38, NA, 12023, NULL },
    { INFINITY, 38, NA, 12023, NULL },
};

TEST( NumericDoubleTest, DoublesRoundToFifteenDigitsThenToTheTarget )
{
    for( const DoubleCase & sCase : DOUBLE_CASES )
    {
        Numeric   sValue;
        Errors    sErrors;
        // Rows without a plain text, such as the one just below 10^126, still prove that the value
        // is accepted.
        stlStatus sStatus = dtdToNumericFromFloat64( sCase.mReal, sCase.mPrecision, sCase.mScale, &sValue, &sErrors );

        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( STL_FAILURE, sStatus ) << sCase.mReal;
            EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mReal;
            continue;
        }
        ASSERT_EQ( STL_SUCCESS, sStatus ) << sCase.mReal << " " << sErrors.Message();
        if( sCase.mPlain != NULL )
        {
            EXPECT_EQ( sCase.mPlain, NumericText( sValue ) ) << sCase.mReal;
        }
    }
}

TEST( NumericDoubleTest, FloatsKeepSixDigits )
{
    Numeric sValue;
    Errors  sErrors;

    ASSERT_EQ( STL_SUCCESS, dtdToNumericFromFloat32( 0.1f, 38, NA, &sValue, &sErrors ) );
    EXPECT_EQ( ".1", NumericText( sValue ) );
    /* a float's exact value decides: 2.675f is 2.67499995... */
    ASSERT_EQ( STL_SUCCESS, dtdToNumericFromFloat32( 2.675f, 38, 2, &sValue, &sErrors ) );
    // Here six digits do not come first. At six digits 2.675f would be 2.67500 and round up to
    // 2.68, so 2.67 shows that rounding to a scale starts from more digits than that. Doubles
    // behave the other way and give 2.68.
    EXPECT_EQ( "2.67", NumericText( sValue ) );
    // 2^24 + 1 has no float of its own and the literal becomes 16777216. Six digits of it are
    // 167772, and the other two places are filled with zeros.
    ASSERT_EQ( STL_SUCCESS, dtdToNumericFromFloat32( 16777217.0f, 38, NA, &sValue, &sErrors ) );
    EXPECT_EQ( "16777200", NumericText( sValue ) );
    // The largest float. Its 39 integer digits are far more than its six significant ones, so the
    // rest must be zeros and not leftovers of the binary value.
    ASSERT_EQ( STL_SUCCESS, dtdToNumericFromFloat32( 3.4028235e38f, 38, NA, &sValue, &sErrors ) );
    EXPECT_EQ( "340282000000000000000000000000000000000", NumericText( sValue ) );
    EXPECT_EQ( STL_FAILURE, dtdToNumericFromFloat32( INFINITY, 38, NA, &sValue, &sErrors ) );
    EXPECT_EQ( 12023, sErrors.Code() );
}

TEST( NumericDoubleTest, RandomDoublesMatchPythonDecimal )
{
    // Half of the doubles are random bit patterns, which reach all exponents and the subnormals;
    // the non-finite ones are drawn again, so the count still comes to 4000. The others are
    // decimals within the range of the image, since most random patterns lie outside it.
    // Decimal(x) is exact, so both roundings are modelled without error: first 15 digits, then the
    // target's place, but no finer than the 15th digit. Each double is printed as its 64 bits, so
    // nothing is lost in passing it on.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
import struct, math
rng = random.Random(99)
count = 0
while count < 4000:
    if rng.random() < 0.5:
        x = struct.unpack('<d', struct.pack('<Q', rng.getrandbits(64)))[0]
        if not math.isfinite(x):
            continue
    else:
        x = float(rand_decimal(rng, 17, -140, 130))
    if rng.random() < 0.3:
        p, s = rng.randint(1, 38), None
    else:
        p, s = rng.randint(1, 38), rng.randint(-84, 127)
    d = Decimal(x)
    if d != 0:
        # the double's 15 significant digits, then the target's rounding
        d = d.quantize(Decimal(1).scaleb(d.adjusted() - 14), rounding=ROUND_HALF_UP)
    if d == 0:
        out = "80"
    else:
        adj = d.adjusted()
        if s is None:
            bad = adj + 1 > 126
            q = d.quantize(Decimal(1).scaleb(adj - min(p, 15) + 1), rounding=ROUND_HALF_UP)
            bad = bad or q.adjusted() + 1 > 126
        else:
            bad = adj + 1 > p - s
            q = d.quantize(Decimal(1).scaleb(max(adj - 14, -s)), rounding=ROUND_HALF_UP)
            bad = bad or (q != 0 and q.adjusted() + 1 > p - s)
        out = "ERR12023" if bad else enc(q)
    print("%d\t%d\t%s\t%s" % (struct.unpack('<Q', struct.pack('<d', x))[0], p, "NA" if s is None else s, out))
    count += 1
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );
    stlInt32 sChecked = 0;

    ASSERT_GE( sRows.size(), 4000u );
    for( auto & sRow : sRows )
    {
        if( sRow.size() < 4 )
        {
            continue;
        }
        // Rebuilds the very double Python used from its bits. Reading a decimal text would bring
        // another conversion into the test.
        stlFloat64 sReal = std::bit_cast<stlFloat64>( (stlUInt64)std::stoull( sRow[0] ) );
        stlInt64   sScale = ( sRow[2] == "NA" ) ? NA : std::stoll( sRow[2] );
        Numeric    sValue;
        Errors     sErrors;
        stlStatus  sStatus = dtdToNumericFromFloat64( sReal, std::stoll( sRow[1] ), sScale, &sValue, &sErrors );

        if( sRow[3] == "ERR12023" )
        {
            EXPECT_EQ( STL_FAILURE, sStatus ) << sReal << " " << sRow[1] << "," << sRow[2];
            EXPECT_EQ( 12023, sErrors.Code() );
        }
        else
        {
            ASSERT_EQ( STL_SUCCESS, sStatus ) << sReal << " " << sErrors.Message();
            // Printed in hexadecimal floating form, which shows the exact double; the default six
            // digits could not tell neighbours apart.
            EXPECT_EQ( sRow[3], sValue.Hex() ) << std::hexfloat << sReal << " " << sRow[1] << "," << sRow[2];
        }
        sChecked++;
    }
    // Also shows that the script filled its quota in spite of the patterns it threw away.
    EXPECT_EQ( 4000, sChecked );
}

/*
 * Images back to binary floating point: the nearest double and the nearest
 * float, ties to even, every one of the image's digits counting.  Python's
 * decimal gives the double; glibc's strtod and strtof read the same digits.
 */
void ExpectNearestBinary( Numeric & aValue, const std::string & aDecimal, const std::string & aWhat )
{
    Errors     sErrors;
    // Both outputs start at a value that no caller expects, so a conversion that reports success
    // without writing is caught.
    stlFloat64 sDouble = 7.0;
    stlFloat32 sFloat = 7.0f;
    // Read straight from the decimal. Narrowing the result of strtod would round twice and could
    // give the wrong neighbour near a halfway point.
    stlFloat32 sExpectedFloat = std::strtof( aDecimal.c_str(), NULL );

    // A failed ASSERT leaves this helper only; the caller goes on with its next value.
    ASSERT_EQ( STL_SUCCESS, dtlNumericToFloat64( &aValue, &sDouble, &sErrors ) ) << aWhat;
    // Compared as bits, so one unit in the last place counts, and so does the sign of a zero,
    // which == would overlook.
    EXPECT_EQ( std::bit_cast<stlUInt64>( std::strtod( aDecimal.c_str(), NULL ) ), std::bit_cast<stlUInt64>( sDouble ) )
        << aWhat << " " << std::hexfloat << sDouble;

    // strtof answers infinity when the decimal is past the float's range. The conversion must then
    // fail with 12007 and leave the output as it was.
    if( std::isinf( sExpectedFloat ) )
    {
        EXPECT_EQ( STL_FAILURE, dtlNumericToFloat32( &aValue, &sFloat, &sErrors ) ) << aWhat;
        EXPECT_EQ( 12007, sErrors.Code() ) << aWhat;
        EXPECT_EQ( 7.0f, sFloat ) << aWhat;
    }
    else
    {
        ASSERT_EQ( STL_SUCCESS, dtlNumericToFloat32( &aValue, &sFloat, &sErrors ) ) << aWhat << " " << sErrors.Message();
        EXPECT_EQ( std::bit_cast<stlUInt32>( sExpectedFloat ), std::bit_cast<stlUInt32>( sFloat ) )
            << aWhat << " " << std::hexfloat << sFloat;
    }
}

TEST( NumericDoubleTest, RandomImagesGiveTheNearestDoubleAndFloat )
{
    // Each row has the image, the decimal and the bits of the nearest double. Up to 40 digits are
    // drawn, far more than a double's 17, so a conversion that looks only at the leading digits
    // fails on some rows. The three groups cover the float's range, short numbers near one, and
    // the whole range of the image.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
import struct
rng = random.Random(5)
for i in range(9000):
    # every digit count, and exponents across the image's range and the float's; one in
    # three short, near one, where a product of exact parts answers
    if i % 3 == 0:
        d = rand_image_value(rng, rng.randint(1, 40), -50, 45)
    elif i % 3 == 1:
        d = rand_image_value(rng, rng.randint(1, 17), -24, 24)
    else:
        d = rand_image_value(rng, rng.randint(1, 40), -130, 125)
    print("%s\t%s\t%d" % (enc(d), str(d), struct.unpack('<Q', struct.pack('<d', float(d)))[0]))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );
    stlInt32 sChecked = 0;

    ASSERT_GE( sRows.size(), 9000u );
    for( auto & sRow : sRows )
    {
        if( sRow.size() < 3 )
        {
            continue;
        }
        Numeric    sValue;
        Errors     sErrors;
        stlFloat64 sResult = 0.0;

        // The bytes are set directly, so a fault in the text setter cannot hide or cause a failure
        // here.
        sValue.Set( sRow[0] );
        ASSERT_EQ( STL_SUCCESS, dtlNumericToFloat64( &sValue, &sResult, &sErrors ) ) << sRow[1];
        // Checked against Python's double; the helper below repeats it against strtod and adds the
        // float, so the two references also check each other.
        EXPECT_EQ( (stlUInt64)std::stoull( sRow[2] ), std::bit_cast<stlUInt64>( sResult ) ) << sRow[1];
        ExpectNearestBinary( sValue, sRow[1], sRow[1] );
        sChecked++;
    }
    EXPECT_EQ( 9000, sChecked );
}

/* Decimals just off a halfway point between two doubles or two floats, where rounding a digit prefix or
 * rounding twice lands on the wrong neighbour, and the ends of the float's range. */
const char * const NEAREST_BINARY_TEXTS[] =
{
    "16777217.0000000001",                      /* just above the float halfway 2^24 + 1 */
    "16777216.9999999999",
    "16777217",                                 /* the halfway itself: ties to even */
    "9007199254740993.00000001",                /* just above the double halfway 2^53 + 1 */
    "9007199254740992.99999999",
    "9007199254740993",
    "1.00000005960464477550",                   /* just above the float halfway 1 + 2^-24 */
    "0.100000001490116119384765625",            /* the float nearest to 0.1, exactly */
    "123456789012345678901234567890123456.78",  /* 38 digits */
    "-0.0000000000000000000000000000000000000012345678901234567890123456789012345678",
    "3.4028235677973366163753939545814256E38",  /* below the float's rounding edge: its largest value */
    "3.4028235677973366163753939545814257E38",  /* above it: no float */
    "-3.4028235677973366163753939545814257E38",
    "3.40282357E38",
    "1E-45",                                    /* the float's subnormals, and below them zero */
    "7E-46",
    "1E-50",
    "1.17549435E-38",
    "9.9999999999999999999999999999999999999E125",
    "1E-130",
    "-2.2250738585072014E-128",
};

// Near a halfway point the last digits decide. 16777217 lies exactly between two floats and goes
// to the even one, 16777216, but 16777217.0000000001 must go up to 16777218. Rounding to a double
// first would drop that final 1 and turn the value into the tie.
TEST( NumericDoubleTest, NearHalfwayDecimalsGiveTheNearestDoubleAndFloat )
{
    for( const char * sText : NEAREST_BINARY_TEXTS )
    {
        Numeric sValue = NumericFromText( sText );
        // The same text goes to the reference, so a text added to the table must fit the image
        // without rounding. Otherwise strtod would read digits that the image does not hold.
        ExpectNearestBinary( sValue, sText, sText );
    }
}

/* An image from outside whose digit bytes are all zero reads as a zero of its sign. */
TEST( NumericDoubleTest, AllZeroDigitBytesGiveZero )
{
    // A digit of zero is 01 in a positive image and 65 in a negative one. The setters write zero
    // as 80, so these forms can only come from outside, and a conversion that looks for a first
    // nonzero digit finds none.
    const char * const sImages[] = { "C101", "C10101", "3E65", "A00101" };

    for( const char * sHex : sImages )
    {
        Numeric    sValue;
        Errors     sErrors;
        stlFloat64 sDouble = 7.0;
        stlFloat32 sFloat = 7.0f;

        sValue.Set( sHex );
        ASSERT_EQ( STL_SUCCESS, dtlNumericToFloat64( &sValue, &sDouble, &sErrors ) ) << sHex;
        // == treats both zeros as equal, so this accepts a zero of either sign.
        EXPECT_EQ( 0.0, sDouble ) << sHex;
        ASSERT_EQ( STL_SUCCESS, dtlNumericToFloat32( &sValue, &sFloat, &sErrors ) ) << sHex;
        EXPECT_EQ( 0.0f, sFloat ) << sHex;
    }
}

TEST( NumericDoubleTest, ImageToFloatFailsWhenNotFinite )
{
    // 10^39 is a valid image but lies above the largest float, about 3.4 x 10^38.
    Numeric    sValue = NumericFromText( "1E39" );
    Errors     sErrors;
    stlFloat32 sReal = 7.0f;
    stlFloat64 sDouble = 0.0;

    EXPECT_EQ( STL_FAILURE, dtlNumericToFloat32( &sValue, &sReal, &sErrors ) );
    EXPECT_EQ( 12007, sErrors.Code() );
    // A failed conversion must leave the caller's variable untouched.
    EXPECT_EQ( 7.0f, sReal );

    sValue = NumericFromText( "-2.5" );
    ASSERT_EQ( STL_SUCCESS, dtlNumericToFloat32( &sValue, &sReal, &sErrors ) );
    EXPECT_EQ( -2.5f, sReal );
    sValue = NumericFromText( "0.1" );
    ASSERT_EQ( STL_SUCCESS, dtlNumericToFloat64( &sValue, &sDouble, &sErrors ) );
    // Exact equality: the image of 0.1 has to give the same double as the literal.
    EXPECT_EQ( 0.1, sDouble );
    sValue = NumericFromText( "1E-130" );
    ASSERT_EQ( STL_SUCCESS, dtlNumericToFloat64( &sValue, &sDouble, &sErrors ) );
    // This comparison allows a few units in the last place, unlike the bitwise ones in
    // ExpectNearestBinary.
    EXPECT_DOUBLE_EQ( 1e-130, sDouble );
}

/*
 * NUMBER and FLOAT operations through the type's tables
 */
TEST( NumericOperationTest, SettersRoundSilentlyAndSizeByPrecision )
{
    Numeric  sValue;
    Errors   sErrors;
    // Starts as true, so finding it false later shows that the setter cleared it.
    stlBool  sWithInfo = STL_TRUE;
    stlInt64 sSize = 0;
    stlChar  sText[64];
    stlInt64 sLength = 0;

    ASSERT_EQ( STL_SUCCESS, dtlSetValueFromString( DTL_TYPE_NUMBER, "123.456", 7, 5, 2, 0, 0, 21, &sValue,
                                                   &sWithInfo, NULL, NULL, NULL, NULL, &sErrors ) );
    EXPECT_EQ( "123.46", NumericText( sValue ) );
    // The third decimal was lost, yet no information is reported: rounding to the scale is normal
    // for NUMBER.
    EXPECT_FALSE( sWithInfo );

    /* FLOAT(10) keeps 4 decimal digits */
    ASSERT_EQ( STL_SUCCESS, dtlFloatSetValueFromString( "12345", 5, 10, NA, 0, 0, 21, &sValue, &sWithInfo,
                                                        NULL, NULL, NULL, NULL, &sErrors ) );
    EXPECT_EQ( "12350", NumericText( sValue ) );
    ASSERT_EQ( STL_SUCCESS, dtlFloatSetValueFromReal( 3.14159, 10, NA, 0, 0, 21, &sValue, &sWithInfo, NULL, NULL,
                                                      &sErrors ) );
    EXPECT_EQ( "3.142", NumericText( sValue ) );
    // The same room of 21 bytes as above, which is the size reported below for the widest
    // precision; the integer needs far less.
    ASSERT_EQ( STL_SUCCESS, dtlNumericSetValueFromInteger( -42, 5, 0, 0, 0, 21, &sValue, &sWithInfo, NULL, NULL,
                                                           &sErrors ) );
    EXPECT_EQ( "-42", NumericText( sValue ) );

    /* the room the caller gives is respected */
    EXPECT_EQ( STL_FAILURE, dtlNumericSetValueFromString( "123.45", 6, 5, 2, 0, 0, 2, &sValue, &sWithInfo,
                                                          NULL, NULL, NULL, NULL, &sErrors ) );
    // 123.45 needs four bytes, the leading one and the pairs 1, 23 and 45, so a room of 2 must
    // fail before anything is written past it.
    EXPECT_EQ( 12002, sErrors.Code() );
    /* attributes outside the domain */
    EXPECT_EQ( STL_FAILURE, dtlNumericSetValueFromString( "1", 1, 39, 0, 0, 0, 21, &sValue, &sWithInfo,
                                                          NULL, NULL, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 12179, sErrors.Code() );
    EXPECT_EQ( STL_FAILURE, dtlNumericSetValueFromString( "1", 1, 10, 128, 0, 0, 21, &sValue, &sWithInfo,
                                                          NULL, NULL, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 12181, sErrors.Code() );

    // The size follows from the precision, for the worst position of the point. 38 digits may
    // start and end in the middle of a pair: 1 + 18 + 1 = 20 pairs, and the leading byte makes 21.
    // One digit takes one pair, so 2 bytes.
    ASSERT_EQ( STL_SUCCESS, dtlGetDataValueBufferSize( DTL_TYPE_NUMBER, 38, 0, &sSize, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 21, sSize );
    ASSERT_EQ( STL_SUCCESS, dtlGetDataValueBufferSize( DTL_TYPE_NUMBER, 1, 0, &sSize, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 2, sSize );
    ASSERT_EQ( STL_SUCCESS, dtlGetDataValueBufferSize( DTL_TYPE_FLOAT, 126, 0, &sSize, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 21, sSize );
    ASSERT_EQ( STL_SUCCESS, dtlGetDataValueBufferSizeFromString( DTL_TYPE_FLOAT, 53, NA, 0, "1.5", 3, &sSize,
                                                                 NULL, NULL, &sErrors ) );
    // The size comes from the precision and not from the text, which would need just three bytes.
    // 53 bits are 16 decimal digits, at worst 1 + 7 + 1 = 9 pairs, plus the leading byte.
    EXPECT_EQ( 10, sSize );
    ASSERT_EQ( STL_SUCCESS, dtlGetDataValueBufferSizeFromInteger( DTL_TYPE_NUMBER, 5, 0, 123456789, &sSize,
                                                                  &sErrors ) );
    // 123456789 does not fit precision 5, yet the call succeeds: it sizes the buffer for the type
    // and leaves the range to the setter. Five digits take three pairs at most, plus the leading
    // byte.
    EXPECT_EQ( 4, sSize );

    /* ToString falls back to the exponent form; ToStringForAvailableSize cuts */
    sValue = NumericFromText( "12345678" );
    // Four characters cannot hold the eight digits. The exponent form is rounded until it fits,
    // which leaves one digit and keeps the magnitude.
    ASSERT_EQ( STL_SUCCESS, dtlToStringDataValue( &sValue, 38, 0, 4, sText, &sLength, NULL, NULL, &sErrors ) );
    EXPECT_EQ( "1E+7", std::string( sText, (size_t)sLength ) );
    ASSERT_EQ( STL_SUCCESS, dtlToStringForAvailableSizeDataValue( &sValue, 38, 0, 4, sText, &sLength, NULL, NULL,
                                                                  &sErrors ) );
    // The result is the first four characters and no longer the value: 1234 for 12345678. It suits
    // display, not reading the number back.
    EXPECT_EQ( "1234", std::string( sText, (size_t)sLength ) );
    // The call takes no type argument, so the type is set in the value itself. The image stays as
    // it is.
    sValue.mValue.mType = DTL_TYPE_FLOAT;
    ASSERT_EQ( STL_SUCCESS, dtlToStringDataValue( &sValue, 126, NA, 64, sText, &sLength, NULL, NULL, &sErrors ) );
    EXPECT_EQ( "12345678", std::string( sText, (size_t)sLength ) );
}

/* A UTF-16 unit is classified whole: one whose low byte is a digit or a blank is neither. */
TEST( NumericOperationTest, WideUnitsAreNotReadByTheirLowByte )
{
    static const struct
    {
        const char * mName;
        // sizeof passes all four units, so a new row has to fill them; a shorter one would hand
        // zero units to the setter.
        stlUInt16    mText[4];
        bool         mValid;
    } sCases[] = {
        { "digits",                  { '1', '2', '3', '4' },       true },
        { "ASCII blanks around",     { ' ', '1', '2', '\t' },      true },
        { "U+0131 holds a '1'",      { '1', 0x0131, '2', '3' },    false },
        { "U+0120 leads: a ' '",     { 0x0120, '1', '2', '3' },    false },
        { "U+0120 trails: a ' '",    { '1', '2', '3', 0x0120 },    false },
        { "U+0109 trails: a tab",    { '1', '2', '3', 0x0109 },    false },
        { "U+0130 after the point",  { '1', '.', 0x0130, '5' },    false },
    };

    for( const auto & sCase : sCases )
    {
        Numeric  sValue;
        Errors   sErrors;
        stlBool  sWithInfo = STL_FALSE;

        SCOPED_TRACE( sCase.mName );
        // Just the status is compared. The valid rows guard against a setter that refuses
        // everything, the others against one that cuts a unit to its low byte: 0x0131 would become
        // 0x31, the digit 1.
        EXPECT_EQ( dtlNumericSetValueFromWCharString( DTL_UNICODE_UTF16, sCase.mText, sizeof( sCase.mText ), 38,
                                                      DTL_NOT_APPLICABLE, 0, 0, DTL_NUMERIC_MAX_SIZE, &sValue,
                                                      &sWithInfo, NULL, NULL, &sErrors ),
                   sCase.mValid ? STL_SUCCESS : STL_FAILURE ) << sErrors.Message();
    }
}

TEST( NumericOperationTest, WideTextSettersAndLengthCheck )
{
    const stlUInt16 sUtf16[] = { '1', '.', '2', '5' };
    Numeric         sValue;
    Errors          sErrors;
    stlBool         sWithInfo = STL_TRUE;
    stlInt64        sSize = 0;

    ASSERT_EQ( STL_SUCCESS, dtlNumericSetValueFromWCharString( DTL_UNICODE_UTF16, sUtf16, sizeof( sUtf16 ), 3, 1, 0,
                                                               0, 21, &sValue, &sWithInfo, NULL, NULL, &sErrors ) );
    // 1.25 is rounded half up to one decimal, as in the narrow setters.
    EXPECT_EQ( "1.3", NumericText( sValue ) );
    EXPECT_EQ( STL_FAILURE, dtlFloatSetValueFromWCharString( DTL_UNICODE_NONE, sUtf16, sizeof( sUtf16 ), 3, NA, 0,
                                                             0, 21, &sValue, &sWithInfo, NULL, NULL, &sErrors ) );
    // The encoding is checked, not assumed: with DTL_UNICODE_NONE the text is refused although its
    // units would read as 1.25.
    EXPECT_EQ( 12001, sErrors.Code() );

    /* the length check reads the shape only: E5 passes, a lone point does not */
    EXPECT_EQ( STL_SUCCESS, dtlGetDataValueBufferSizeFromString( DTL_TYPE_NUMBER, 5, 0, 0, "E5", 2, &sSize, NULL,
                                                                 NULL, &sErrors ) );
    // The reverse of the conversion, where a lone point gives zero and E5 is refused. A pass here
    // therefore does not mean that the setter will take the text, nor the other way round.
    EXPECT_EQ( STL_FAILURE, dtlGetDataValueBufferSizeFromString( DTL_TYPE_NUMBER, 5, 0, 0, ".", 1, &sSize, NULL,
                                                                 NULL, &sErrors ) );
    EXPECT_EQ( 12006, sErrors.Code() );
    // The exponent is weighed together with the digits. 1E94 is refused, but 0.001E93 below is
    // only 1E90 and passes, although precision 5 could hold neither.
    EXPECT_EQ( STL_FAILURE, dtlGetDataValueBufferSizeFromString( DTL_TYPE_NUMBER, 5, 0, 0, "1E94", 4, &sSize, NULL,
                                                                 NULL, &sErrors ) );
    EXPECT_EQ( 12060, sErrors.Code() );
    EXPECT_EQ( STL_SUCCESS, dtlGetDataValueBufferSizeFromString( DTL_TYPE_NUMBER, 5, 0, 0, "0.001E93", 8, &sSize,
                                                                 NULL, NULL, &sErrors ) );
    // Zero stays zero under any power, so a large exponent does no harm.
    EXPECT_EQ( STL_SUCCESS, dtlGetDataValueBufferSizeFromString( DTL_TYPE_NUMBER, 5, 0, 0, "0E999", 5, &sSize,
                                                                 NULL, NULL, &sErrors ) );
    // This exponent does not fit 32 bits. It must come out as too large and not wrap to a small
    // number that would pass.
    EXPECT_EQ( STL_FAILURE, dtlGetDataValueBufferSizeFromString( DTL_TYPE_NUMBER, 5, 0, 0, "1E9999999999", 12,
                                                                 &sSize, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 12060, sErrors.Code() );
}

/*
 * Images from outside: a length or a digit byte out of range is refused
 * before it indexes any table.
 */
struct BadImageCase
{
    const char * mHex;
    stlInt32     mCode;
};

// Valid digit bytes are 1 to 100 in a positive image and 2 to 101 in a negative one, since they
// store digit + 1 and 101 - digit. The rows take the values just outside: 0 and 101, then 1 and
// 102. The lengths are tried the same way, with no bytes at all and with 22, one more than the 21
// of the longest image.
const BadImageCase BAD_IMAGE_CASES[] =
{
    { "", 12029 },
    { "C1020304050607080910111213141516171819202122", 12029 },   /* 22 bytes */
    { "C1", 12006 },               /* a positive value without digits */
    { "3E", 12006 },
    { "C100", 12006 },             /* positive digit 0 */
    { "C165", 12006 },             /* positive digit 101 */
    { "C1FF", 12006 },
    { "3E01", 12006 },             /* negative digit 1 */
    { "3E66", 12006 },             /* negative digit 102 */
};

TEST( NumericImageTest, ImagesThatBreakTheFormatAreRefused )
{
    for( const BadImageCase & sCase : BAD_IMAGE_CASES )
    {
        Numeric    sValue;
        Numeric    sResult;
        // A good operand for the arithmetic, so a failure there can come only from the broken one.
        Numeric    sOne = NumericFromText( "1" );
        Errors     sErrors;
        stlChar    sText[64];
        stlInt64   sLength;
        stlInt64   sInteger;
        stlFloat64 sReal;
        stlBool    sDropped;
        stlInt64   sMin, sPlain, sExp;

        // Sets the bytes directly; no setter would produce such an image.
        sValue.Set( sCase.mHex );
        EXPECT_EQ( STL_FAILURE, dtdToStringFromNumeric( &sValue, sizeof( sText ), sText, &sLength, &sErrors ) );
        EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mHex;
        EXPECT_EQ( STL_FAILURE, dtlNumericToInt64( &sValue, &sInteger, &sDropped, &sErrors ) );
        EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mHex;
        EXPECT_EQ( STL_FAILURE, dtlNumericToFloat64( &sValue, &sReal, &sErrors ) );
        EXPECT_EQ( STL_FAILURE, dtdCastNumericToString( &sValue, 4, sText, &sLength, &sErrors ) );
        // The broken image stands on the left here and on the right in the multiplication and
        // division, so an operation that checked just one operand would be found out.
        EXPECT_EQ( STL_FAILURE, dtfNumericAddition( &sValue, &sOne, &sResult, &sErrors ) );
        EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mHex;
        EXPECT_EQ( STL_FAILURE, dtfNumericMultiplication( &sOne, &sValue, &sResult, &sErrors ) );
        EXPECT_EQ( STL_FAILURE, dtfNumericDivision( &sOne, &sValue, &sResult, &sErrors ) );
        EXPECT_EQ( STL_FAILURE, dtfNumericRounding( &sValue, 2, &sResult, &sErrors ) );

        /* the lengths never fail: they read no table through the bytes */
        dtlGetStringLengthFromNumeric( &sValue, &sMin, &sPlain, &sExp );
    }
}

} // namespace
