/*
 * dtfNumberToCharTest.cpp: TO_CHAR of REAL, DOUBLE and NUMBER values under
 * plain, V, EEEE, RN and X number format models.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <dtlNumericTestSupport.h>

using namespace dtltest;

namespace
{

// Checks TO_CHAR of numbers by compiling a format model for one value type, running the renderer
// that the compiled record carries and comparing the text. The two case tables go through
// CheckRenderCases, which reads a row's bit mask and calls RenderAs once for each type named
// there; the infinity, buffer and oracle tests call RenderAs themselves. Compiling has to come
// first, because the record supplies both the renderer and the output width. RenderAs hands
// failures back as text, "COMPILE" or "ERR" with the code, so an expected error is compared like a
// rendering. The sign and exponent writers are tested apart from the renderers, on small buffers
// with records from CompileToChar.
enum ValueKind { NUMBER = 1, DOUBLE = 2, REAL = 4, ALL = 7 };

/* Renders aValue (text; for NUMBER parsed exactly) of one type under aModel. */
std::string RenderAs( dtlDataType aType, const std::string & aModel, const std::string & aValue,
                      stlInt64 aAvailableSize = -1 )
{
    dtfNumberFormatInfo sInfo;
    Errors              sErrors;
    Numeric             sNumber;
    // strtod also reads "inf", "-inf" and "nan", which is how the infinity test gets its values
    // through this text parameter.
    stlFloat64          sDouble = strtod( aValue.c_str(), NULL );
    // REAL is parsed straight from the text, not narrowed from sDouble, so it is rounded once. A
    // text beyond its range, such as 1.7976931348623157E308, becomes infinity here and is then
    // rendered as INFINITY.
    stlFloat32          sReal = strtof( aValue.c_str(), NULL );
    dtlDataValue        sValue;
    stlChar             sText[256];
    stlInt64            sLength = -1;

    if( dtfGetNumberFormatInfoForToChar( aType, aModel.c_str(), (stlInt64)aModel.size(), &sInfo, sizeof( sInfo ),
                                         NULL, NULL, &sErrors ) != STL_SUCCESS )
    {
        // The prefix keeps a compile failure apart from a render failure, which begins with "ERR";
        // the buffer test searches for both words.
        return "COMPILE" + std::to_string( sErrors.Code() );
    }
    if( aType == DTL_TYPE_NUMBER )
    {
        sNumber = NumericFromText( aValue );
        sValue = sNumber.mValue;
        // Points the descriptor at the bytes of this sNumber, whatever address the copied record
        // held. sNumber is declared at function scope so that the bytes are still there when the
        // renderer runs after this block.
        sValue.mValue = sNumber.mBytes;
    }
    else
    {
        dtlInitDataValue( aType, 8, &sValue );
        sValue.mValue = ( aType == DTL_TYPE_NATIVE_DOUBLE ) ? (void *)&sDouble : (void *)&sReal;
        // The length has to match the variable chosen on the line before: 8 bytes of sDouble or 4
        // bytes of sReal.
        sValue.mLength = ( aType == DTL_TYPE_NATIVE_DOUBLE ) ? 8 : 4;
    }
    // The '@' fill makes a write past the reported length visible: the byte at sText[sLength] is
    // compared with it after the call. The array is larger than the widest output here, 65
    // characters for a model of 64 nines.
    memset( sText, '@', sizeof( sText ) );
    // A negative size asks for the default room. ".9" has an output width of 3, so NUMBER gets 3
    // bytes while DOUBLE and REAL get 8, enough for the word INFINITY. A caller that passes its
    // own size, such as 7, reaches the renderer's size error instead.
    if( aAvailableSize < 0 )
    {
        /* the documented room: the model's width, and 8 for INFINITY */
        aAvailableSize = ( ( aType != DTL_TYPE_NUMBER ) && ( sInfo.mOutputLen < 8 ) ) ? 8 : sInfo.mOutputLen;
    }
    // The renderer was chosen for aType when the model was compiled, so sValue must be of that
    // same type.
    if( sInfo.mToCharFunc( &sValue, &sInfo, aAvailableSize, sText, &sLength, NULL, NULL, &sErrors ) != STL_SUCCESS )
    {
        return "ERR" + std::to_string( sErrors.Code() );
    }
    /* nothing past what the length says */
    EXPECT_EQ( '@', sText[sLength] ) << aModel << " " << aValue;
    // The length may be below the room, since fill mode drops padding: -12.345 under "FM9999"
    // gives the three characters "-12" in a room of five or eight.
    EXPECT_LE( sLength, aAvailableSize ) << aModel << " " << aValue;
    return std::string( sText, (size_t)sLength );
}

// One rendering that holds for the types in its mask. Where the types differ, the table has a row
// for each side: 0 under "FM99.90" is ".00" for NUMBER but "0.00" for DOUBLE and REAL.
struct RenderCase
{
    // ValueKind bits combined with OR. NUMBER | DOUBLE is 3 and leaves REAL out, as for 1E-100,
    // which a 4-byte float cannot hold.
    int          mKinds;
    const char * mModel;
    // Kept as text so that NUMBER gets the exact decimal value while DOUBLE and REAL get their
    // nearest binary value.
    const char * mValue;
    // The whole output with its padding blanks, so a width that is off by one place fails the row.
    const char * mExpected;
};

// Runs the rows with EXPECT checks, so one wrong rendering is reported and the remaining rows
// still run. The message names type, value and model, because the failing line number is the same
// for a whole table.
void CheckRenderCases( const RenderCase * aCases, size_t aCount )
{
    for( size_t i = 0; i < aCount; i++ )
    {
        const RenderCase & sCase = aCases[i];
        // The three mask tests are independent, not an else chain: ALL is 7 and renders the row
        // three times.
        if( sCase.mKinds & NUMBER )
        {
            // RenderAs returns a std::string, so this compares contents and not pointers, although
            // the expected side is a C string.
            EXPECT_EQ( sCase.mExpected, RenderAs( DTL_TYPE_NUMBER, sCase.mModel, sCase.mValue ) )
                << "NUMBER " << sCase.mValue << " under " << sCase.mModel;
        }
        if( sCase.mKinds & DOUBLE )
        {
            EXPECT_EQ( sCase.mExpected, RenderAs( DTL_TYPE_NATIVE_DOUBLE, sCase.mModel, sCase.mValue ) )
                << "DOUBLE " << sCase.mValue << " under " << sCase.mModel;
        }
        if( sCase.mKinds & REAL )
        {
            EXPECT_EQ( sCase.mExpected, RenderAs( DTL_TYPE_NATIVE_REAL, sCase.mModel, sCase.mValue ) )
                << "REAL " << sCase.mValue << " under " << sCase.mModel;
        }
    }
}

// A plain output is one sign place wider than the digits, commas and point of its model, and PR
// adds one more. Rounding is half away from zero: 1234.5 under "9999" gives " 1235". A value too
// wide fills the width with "#", in fill mode too. A negative value that rounds to zero keeps its
// sign, as in "   -0". V multiplies by ten for each digit after it: 12.345 under "99V99" becomes
// 1234.5 and then " 1235". B turns a value that rounds to zero into blanks, or into an empty text
// with FM.
const RenderCase PLAIN_AND_V_CASES[] =
{
    { ALL, "9999", "0", "    0" },
    { ALL, "9999", "1234.5", " 1235" },
    { ALL, "9999", "-12.345", "  -12" },
    { ALL, "9999", "99999", "#####" },
    { ALL, "9999", "0.004", "    0" },
    { ALL, "9999", "-0.004", "   -0" },
    { ALL, "9,999.99", "0", "      .00" },
    { ALL, "9,999.99", "0.005", "      .01" },
    { ALL, "9,999.99", "1234.5", " 1,234.50" },
    { ALL, "9,999.99", "-0.5", "     -.50" },
    { NUMBER | DOUBLE, "9,999.99", "9999.999", "#########" },
    { ALL, "9,999.99", "-0.001", "     -.00" },
    { ALL, "9999PR", "-0.001", "   <0>" },
    { ALL, "0000", "12.345", " 0012" },
    { ALL, "90,999", "5", "  0,005" },
    { ALL, "9,099", "12", "   012" },
    { ALL, "09,999", "1234", " 01,234" },
    { ALL, "S9999", "0", "   +0" },
    { ALL, "S9999", "-1", "   -1" },
    { ALL, "9999S", "-12.345", "  12-" },
    { ALL, "9999MI", "1", "   1 " },
    { ALL, "9999MI", "-1", "   1-" },
    { ALL, "9999PR", "-12.345", "  <12>" },
    { ALL, "9999PR", "1", "    1 " },
    { ALL, "FM9999", "-12.345", "-12" },
    { ALL, "FM9999", "99999", "#####" },
    { ALL, "FM9,999.99", "1", "1." },
    { ALL, "FM9,999.99", "1234.5", "1,234.5" },
    { ALL, "FM9,999.99", "0", "0." },
    { ALL, "FM9,999.99", "0.5", ".5" },
    { ALL, "FM99.90", "1", "1.00" },
    { ALL, "FM99.90", "0.5", ".50" },
    { NUMBER, "FM99.90", "0", ".00" },
    { DOUBLE | REAL, "FM99.90", "0", "0.00" },
    { ALL, "FM.99", "0", "." },
    { ALL, "FM9999MI", "-5", "5-" },
    { ALL, "FM9999MI", "5", "5" },
    { ALL, "FM9999PR", "-5", "<5>" },
    { ALL, "FM9999PR", "5", "5" },
    { ALL, "FMS9999", "5", "+5" },
    { ALL, "FM9999S", "-5", "5-" },
    { ALL, "B999", "0", "    " },
    { ALL, "B999", "0.004", "    " },
    { ALL, "FMB999", "0.05", "" },
    { ALL, "B9.00", "0.001", "     " },
    { ALL, "$999", "-1", "  -$1" },
    { ALL, "999$", "12", "  $12" },
    { ALL, "9,9$99", "1234", " $1,234" },
    { ALL, "S$999", "5", "  +$5" },
    { ALL, "9.", "0", " 0." },
    { ALL, "9.", "0.5", " 1." },
    { ALL, "99,", "12", " 12," },
    { ALL, "9,9,", "5", "   5," },
    { ALL, ".9", "0.96", "###" },
    { ALL, "99", "0.83", "  1" },
    { ALL, "9,9,9,9,90.0MI", "-0.9911", "         1.0-" },
    { ALL, "99V99", "12.345", " 1235" },
    { ALL, "99V99", "0", "   00" },
    { ALL, "99V99", "0.005", "   01" },
    { ALL, "99V99", "99.999", "#####" },
    { ALL, "9,999V99", "1234.5", " 1,23450" },
    { ALL, "9,999V99", "99.999", "   10000" },
    { ALL, "990,9V99PR", "-749", " <74,900>" },
    { ALL, "S$V999", "0.00975", "+$010" },
    { ALL, "B9V9", "0.04", "   " },
    { ALL, "FM0V00", "0.5", "050" },
    { ALL, "99V", "12", " 12" },
    { DOUBLE, "9.99999999999999999", "0.30000000000000004", "  .30000000000000000" },
    { REAL, "9.99999999999999999", "0.33333334", "  .33333300000000000" },
    { REAL, "FM0,000.0000", "9999.999", "###########" },
    { NUMBER, "9999999999999999999999999999999999999999", "12345678901234567890123456789012345678",
      "   12345678901234567890123456789012345678" },
    { NUMBER, "9.9", "1E-130", "  .0" },
    { NUMBER, "9.9", "-1E-130", " -.0" },
    { DOUBLE, "9.9", "4.9E-324", "  .0" },
    { DOUBLE, "FM9", "1E308", "##" },
    { NUMBER, "", "0", " " },
    { NUMBER, "", "5", "#" },
};

// Binary values are cut to their reliable decimal digits before the model is applied: DOUBLE
// 0.30000000000000004 prints as .3 followed by zeros, and REAL 0.33333334 as .333333 followed by
// zeros. For the same reason REAL 9999.999 becomes 10000.0 at six digits and overflows the four
// integer places of "FM0,000.0000".
TEST( NumberToCharTest, PlainAndVModelsWriteTheirFixedWidthText )
{
    CheckRenderCases( PLAIN_AND_V_CASES, STL_ARRAY_SIZE( PLAIN_AND_V_CASES ) );
}

// Rounding can move the exponent: 9.999 under "9.99EEEE" becomes 10.00 and is written 1.00E+01. A
// three-digit exponent takes a padding place, so the width stays the same. RN accepts 1 to 3999
// after rounding: 0.5 gives I, while 0.4 and 3999.5 give "#". X rounds too, 254.5 to FF, and fills
// with "#" for a negative value; -0.4 is the split case, 0 for NUMBER but "#" for the binary
// types. Lower-case rn and x models write lower-case letters.
const RenderCase EEEE_RN_X_CASES[] =
{
    { ALL, "9.99EEEE", "12.345", "  1.23E+01" },
    { ALL, "9.99EEEE", "-12.345", " -1.23E+01" },
    { ALL, "9.99EEEE", "0.000123", "  1.23E-04" },
    { ALL, "9.99EEEE", "9.999", "  1.00E+01" },
    { ALL, "9.9EEEE", "9.96", "  1.0E+01" },
    { NUMBER | DOUBLE, "9.99EEEE", "1E-100", " 1.00E-100" },
    { NUMBER | DOUBLE, "9.99EEEE", "1E100", " 1.00E+100" },
    { DOUBLE, "9.99EEEE", "4.9E-324", " 4.94E-324" },
    { ALL, "9.99EEEE", "0", "   .00E+00" },
    { ALL, "0.00EEEE", "0", "  0.00E+00" },
    { ALL, "9EEEE", "0", "  0E+00" },
    { ALL, "FM9.99EEEE", "0", "0.E+00" },
    { ALL, "FM9.90EEEE", "0", ".00E+00" },
    { ALL, "FM9.99EEEE", "1", "1.E+00" },
    { NUMBER | DOUBLE, "FM99.09EEEE", "7E-19", "7.0E-19" },
    { ALL, "S9.9EEEE", "1", " +1.0E+00" },
    { ALL, "9.9EEEES", "-1", " 1.0E+00-" },
    { ALL, "9.9EEEEMI", "-1", " 1.0E+00-" },
    { ALL, "9.9EEEEMI", "1", " 1.0E+00 " },
    { ALL, "9.9EEEEPR", "-1", " <1.0E+00>" },
    { ALL, "FM9.9EEEEPR", "-1", "<1.E+00>" },
    { ALL, "FM9.9EEEES", "5", "5.E+00+" },
    { ALL, "9V99EEEE", "12.345", "  123E+01" },
    { ALL, "9V99EEEE", "0", "   00E+00" },
    { ALL, "0V9EEEE", "0", "  00E+00" },
    { ALL, "9V9EEEE", "9.71", "  97E+00" },
    { ALL, "FM0V9EEEE", "9846.48", "98E+03" },
    { ALL, "B9.9EEEE", "0", "         " },
    { ALL, "FMB9.9EEEE", "0", "" },
    { ALL, "$9.9EEEE", "-1", " -$1.0E+00" },
    { ALL, "RN", "0", "###############" },
    { ALL, "RN", "-1", "###############" },
    { ALL, "RN", "0.4", "###############" },
    { ALL, "RN", "4000", "###############" },
    { ALL, "RN", "3999.5", "###############" },
    { ALL, "RN", "3999", "      MMMCMXCIX" },
    { ALL, "RN", "0.5", "              I" },
    { ALL, "RN", "1994", "        MCMXCIV" },
    { ALL, "FMRN", "12.49", "XII" },
    { ALL, "fmrn", "2024", "mmxxiv" },
    { ALL, "rn", "3888", "mmmdccclxxxviii" },
    { ALL, "XXXX", "65535", " FFFF" },
    { ALL, "XXXX", "65536", "#####" },
    { ALL, "XXXX", "254.5", "   FF" },
    { ALL, "xxxx", "10", "    a" },
    { ALL, "X", "16", "##" },
    { ALL, "XXXX", "-1", "#####" },
    { NUMBER, "XXXX", "-0.4", "    0" },
    { DOUBLE | REAL, "XXXX", "-0.4", "#####" },
    { ALL, "XXXX", "0", "    0" },
    { ALL, "0XXX", "0", " 0000" },
    { ALL, "FMXXXX", "0", "0" },
    { ALL, "0XXX", "255", " 00FF" },
    { ALL, "FM0XXX", "255", "00FF" },
    { ALL, "FMXXXX", "255", "FF" },
    { DOUBLE, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "9007199254740992",
      "                   1FFFFFFFFFFFFE" },
    { NUMBER, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "9007199254740992",
      "                   20000000000000" },
    { REAL, "XXXXXXXX", "123456789", "  75BCDE8" },
    { DOUBLE, "XXXXXXXX", "1E300", "#########" },
};

// The hexadecimal rows also show the digit cut of the binary types. DOUBLE 9007199254740992 is
// taken at 15 digits as 9007199254740990, which is 1FFFFFFFFFFFFE, while NUMBER gives
// 20000000000000. REAL 123456789 is taken at six digits as 123457000, which is 75BCDE8.
TEST( NumberToCharTest, EEEERomanAndHexadecimalModelsWriteTheirFixedWidthText )
{
    CheckRenderCases( EEEE_RN_X_CASES, STL_ARRAY_SIZE( EEEE_RN_X_CASES ) );
}

// Negative infinity and NaN give the same unsigned word as positive infinity. Its eight characters
// do not depend on the model: "FM9" compiles to a width of 2, yet the word is written whole when
// the room allows it.
TEST( NumberToCharTest, ValuesThatAreNotFiniteAreWrittenAsInfinity )
{
    // At least one model for each of the plain, V, EEEE, RN and X renderers, so that the
    // non-finite check is tested in each of them.
    const char * sModels[] = { "9999", "99V9", "9.9EEEE", "RN", "XXXX", "FM9" };

    for( const char * sModel : sModels )
    {
        for( const char * sValue : { "inf", "-inf", "nan" } )
        {
            for( dtlDataType sType : { DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_REAL } )
            {
                // The size is passed explicitly because the default for "RN" would be 15 bytes and
                // would miss the limit. Eight bytes are just enough.
                EXPECT_EQ( "INFINITY", RenderAs( sType, sModel, sValue, 8 ) ) << sModel << " " << sValue;
                // One byte less than the word needs must give error 12072, not a shortened text.
                EXPECT_EQ( "ERR12072", RenderAs( sType, sModel, sValue, 7 ) ) << sModel << " " << sValue;
            }
        }
    }
}

/* The longest models with the widest values stay inside a buffer of exactly mOutputLen bytes. */
TEST( NumberToCharTest, EveryRendererStaysWithinItsBuffer )
{
    const std::string sNines( 64, '9' );
    // Most of these are built to the 64 characters a model may have, for example 31 nines, a
    // comma, 30 nines and PR. The hexadecimal ones stop at their own limit of 63. FMRN and ".9"
    // are the short ones; ".9" has a width below the eight bytes of INFINITY.
    const std::string sModels[] =
    {
        sNines, "FM" + std::string( 62, '9' ), "S" + std::string( 63, '0' ), std::string( 31, '9' ) + "," +
        std::string( 30, '9' ) + "PR", "$" + std::string( 30, '9' ) + "." + std::string( 30, '0' ) + "MI",
        "9V" + std::string( 62, '9' ), "9." + std::string( 56, '9' ) + "EEEEPR", "$9V" + std::string( 55, '9' ) +
        "EEEES", "FMRN", std::string( 63, 'X' ), "0" + std::string( 62, 'X' ), "B" + std::string( 63, '0' ), ".9",
    };
    // Picked for width: zero, a fraction that rounds up to 1, 38 nines, the far ends of the NUMBER
    // range, and the largest and smallest DOUBLE magnitudes.
    const std::string sValues[] =
    {
        "0", "-0.5", "1", "-1", "9.5", "99999999999999999999999999999999999999",
        "-99999999999999999999999999999999999999E87", "1E-130", "-1E-130", "0.99999999999999999999999999999999999999",
        "1.7976931348623157E308", "-4.9E-324", "123456789012345678901234567890.123456789",
    };

    for( const std::string & sModel : sModels )
    {
        for( const std::string & sValue : sValues )
        {
            for( dtlDataType sType : { DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_REAL } )
            {
                // NUMBER cannot hold the two DOUBLE extremes, which are recognised by their
                // exponent text. Another value outside the NUMBER range needs its own exponent
                // added here.
                if( ( sType == DTL_TYPE_NUMBER ) && ( sValue.find( "E308" ) != std::string::npos ||
                                                      sValue.find( "E-324" ) != std::string::npos ) )
                {
                    continue;
                }
                // With no size given, RenderAs allows just the compiled width, or 8 for a binary
                // type with a narrower model, and makes the guard byte and length checks itself.
                std::string sText = RenderAs( sType, sModel, sValue );
                // What was rendered is not compared, so "#" and INFINITY both pass; the point is
                // that the documented room is enough.
                EXPECT_EQ( std::string::npos, sText.find( "ERR" ) ) << sModel << " " << sValue;
                EXPECT_EQ( std::string::npos, sText.find( "COMPILE" ) ) << sModel;
            }
        }
    }
}

/*
 * Plain models against Python's decimal: the value rounded half away from
 * zero, grouped with commas, right-aligned with its sign.
 */
TEST( NumberToCharTest, PlainModelsAgreeWithPythonDecimal )
{
    // The script prints model, value and expected text separated by tabs, from a fixed seed so
    // that the rows repeat. The width is the model without FM plus a sign place: "9,999,999.99"
    // gives 13. A zero before the point is dropped, so 0.50 becomes .50, and the minus sign is
    // kept even when the value rounds to zero. In fill mode trailing fraction zeros go, except
    // under ".000", which keeps three. The precision of 200 leaves quantize as the one place where
    // a value is rounded.
    const std::string sOutput = RunPython( R"PY(
import random
from decimal import Decimal, ROUND_HALF_UP, getcontext
getcontext().prec = 200
random.seed(20261214)
models = ['9,999,999.99', '999999.9999', '99,999', '9999999999.999999', 'FM999,999.000']
for i in range(3000):
    model = models[i % len(models)]
    digits = random.randint(1, 20)
    text = str(random.randint(0, 10 ** digits - 1))
    scale = random.randint(0, digits + 3)
    d = Decimal(text).scaleb(-scale)
    if random.random() < 0.5:
        d = -d
    fm = model.startswith('FM')
    body = model[2:] if fm else model
    intpart, _, frac = body.partition('.')
    I = intpart.count('9') + intpart.count('0')
    F = len(frac)
    q = abs(d).quantize(Decimal(1).scaleb(-F), rounding=ROUND_HALF_UP)
    width = len(body) + 1
    whole = int(q)
    if len(str(whole)) > I and whole != 0:
        out = '#' * width
    else:
        s = format(q, ',.%df' % F) if ',' in intpart else format(q, '.%df' % F)
        if s.startswith('0') and (F > 0):
            s = s[1:]
        if fm and F > 0:
            f = s.split('.')[1]
            keep = max(len(f.rstrip('0')), 3 if frac == '000' else 0)
            s = s.split('.')[0] + '.' + f[:keep]
        if d < 0:
            s = '-' + s
        out = s if fm else s.rjust(width)
    print('%s\t%s\t%s' % (model, d, out))
)PY" );
    const auto sRows = SplitLines( sOutput );

    // An exact count, so a script that stopped early cannot pass by leaving fewer rows to check.
    ASSERT_EQ( 3000u, sRows.size() );
    for( const auto & sRow : sRows )
    {
        ASSERT_EQ( 3u, sRow.size() );
        EXPECT_EQ( sRow[2], RenderAs( DTL_TYPE_NUMBER, sRow[0], sRow[1] ) ) << sRow[1] << " under " << sRow[0];
    }
}

// Compiles a model for NUMBER so that the writers can be called without a renderer. It returns a
// value, and GoogleTest's ASSERT macros need a void function, hence EXPECT.
dtfNumberFormatInfo CompileToChar( const char * aModel )
{
    dtfNumberFormatInfo sInfo;
    Errors              sErrors;

    EXPECT_EQ( STL_SUCCESS, dtfGetNumberFormatInfoForToChar( DTL_TYPE_NUMBER, aModel, (stlInt64)strlen( aModel ),
                                                             &sInfo, sizeof( sInfo ), NULL, NULL, &sErrors ) );
    return sInfo;
}

/* The writers on a buffer of dots, the write position at place 1 (place 0 for fill mode's front). */
TEST( NumberToCharTest, SignAndExponentWritersPlaceTheirText )
{
    // One table serves two writers. mFront of -1 selects the padded writer, which sets front and
    // back signs in one call; 1 and 0 select the fill-mode writer, which is called separately for
    // each end.
    struct SignCase
    {
        const char * mModel;
        bool         mPositive;
        int          mFront;      /* -1 padded form, 1 fill-mode front, 0 fill-mode back */
        // The whole buffer after the call; places the writer must leave alone still show their
        // dot.
        const char * mExpected;
        // Places the write position moves: 1 when the front place was used, by a sign or by a
        // padding blank, and 0 when the sign belongs at the back or there is none.
        int          mAdvance;
        int          mLength;     /* fill mode: the output length after the call */
    };
    // "9999PR" with a negative value puts "<" at place 1 and ">" at place 5 and moves on by one.
    // "FM9999PR" with a positive value writes nothing and shortens the length from 6 to 5, since
    // its sign place is not needed. "FM9999MI" with a negative value leaves the front call without
    // effect and writes "-" in the back call.
    const SignCase sCases[] =
    {
        { "9999PR", false, -1, ".<...>", 1, 6 },
        { "9999PR", true, -1, ". ... ", 1, 6 },
        { "S9999", true, -1, ".+....", 1, 6 },
        { "9999S", false, -1, ".....-", 0, 6 },
        { "9999MI", true, -1, "..... ", 0, 6 },
        { "9999", false, -1, ".-....", 1, 6 },
        { "9999", true, -1, ". ....", 1, 6 },
        { "FM9999PR", false, 1, "<.....", 1, 6 },
        { "FM9999PR", false, 0, ".....>", 0, 6 },
        { "FM9999PR", true, 1, "......", 0, 5 },
        { "FM9999MI", true, 0, "......", 0, 5 },
        { "FM9999MI", false, 0, ".....-", 0, 6 },
        { "FM9999MI", false, 1, "......", 0, 6 },
        { "FMS9999", true, 1, "+.....", 1, 6 },
        { "FM9999S", true, 0, ".....+", 0, 6 },
        { "FM9999", true, 1, "......", 0, 5 },
        { "FM9999", false, 1, "-.....", 1, 6 },
    };

    for( const SignCase & sCase : sCases )
    {
        dtfNumberFormatInfo sInfo = CompileToChar( sCase.mModel );
        // Made anew for each row because the writers change it. The six dots are the length passed
        // on; the closing NUL lies outside it and lets EXPECT_STREQ read the result.
        char                sBuffer[] = "......";
        stlChar           * sStart = ( sCase.mFront < 0 ) ? &sBuffer[1] : &sBuffer[0];
        stlChar           * sNext = NULL;
        // The fill-mode writer takes one off when a sign place falls away. The padded writer is
        // not given this variable, so its rows expect 6.
        stlInt32            sLength = 6;

        if( sCase.mFront < 0 )
        {
            ASSERT_EQ( STL_SUCCESS, dtfNumberFmtSetSignForNormal( &sInfo, sBuffer, 6, sCase.mPositive, sStart,
                                                                  &sNext ) );
        }
        else
        {
            ASSERT_EQ( STL_SUCCESS, dtfNumberFmtSetSignForFM( &sInfo, sBuffer, 6, sCase.mPositive,
                                                              sCase.mFront ? STL_TRUE : STL_FALSE, &sLength, sStart,
                                                              &sNext ) );
        }
        EXPECT_STREQ( sCase.mExpected, sBuffer ) << sCase.mModel << " " << sCase.mPositive << " " << sCase.mFront;
        EXPECT_EQ( sCase.mAdvance, sNext - sStart ) << sCase.mModel;
        EXPECT_EQ( sCase.mLength, sLength ) << sCase.mModel;
    }

    struct ExponentCase
    {
        const char * mModel;
        stlInt32     mExponent;
        const char * mExpected;
    };
    // The exponent ends at the right edge, or one place before it when S, MI or PR needs a sign
    // there. Exponent 1 under "9.9EEEE" fills the last four of nine places; exponent 100 needs
    // five and so starts one place earlier.
    const ExponentCase sExponents[] =
    {
        { "9.9EEEE", 1, ".....E+01" },
        { "9.9EEEE", 0, ".....E+00" },
        { "9.9EEEE", -5, ".....E-05" },
        { "9.9EEEE", 100, "....E+100" },
        { "9.9EEEE", -130, "....E-130" },
        { "9.9EEEEMI", 1, "....E+01." },
        { "9.9EEEES", 100, "...E+100." },
        { "9.9EEEEPR", 12, ".....E+12." },
    };
    for( const ExponentCase & sCase : sExponents )
    {
        dtfNumberFormatInfo sInfo = CompileToChar( sCase.mModel );
        // Sized from the compiled record, so the comparison with mExpected also checks the model's
        // width.
        std::string         sBuffer( sInfo.mOutputLen, '.' );
        stlInt32            sLength = 0;

        ASSERT_EQ( STL_SUCCESS, dtfNumberFmtSetEEEEExpForTempNumber( &sInfo, sBuffer.data(), sInfo.mOutputLen, 0,
                                                                     sCase.mExponent, &sLength ) );
        EXPECT_EQ( sCase.mExpected, sBuffer ) << sCase.mModel << " " << sCase.mExponent;
        // The reported length is that of the exponent text alone: "E+01" is 4 and "E+100" is 5,
        // whether or not a sign place follows.
        EXPECT_EQ( ( sCase.mExponent >= 100 || sCase.mExponent <= -100 ) ? 5 : 4, sLength );
    }
}

/*
 * PostgreSQL's to_char as a second oracle for the elements both systems
 * define alike (9, 0, ",", ".", S, MI, PR, FM and RN), run in a
 * single-user backend of its own; skipped where PostgreSQL is not
 * installed.
 */
TEST( NumberToCharTest, PlainAndRomanModelsAgreeWithPostgreSQL )
{
    // Builds 1500 plain and 200 Roman cases, has PostgreSQL render them, and asserts one result
    // per case before pairing them up. Rows where the two systems differ by design are then
    // dropped: a model ending in a bare point, a negative value that rounds to zero, such as -0.3
    // under "99", and a value with more integer digits than the model. RN counts as four places.
    const std::string sOutput = RunPython( R"PY(
import os, random, shutil, subprocess, sys, tempfile
from decimal import Decimal, ROUND_HALF_UP
random.seed(105)
def find(name):
    root = '/usr/lib/postgresql'
    for v in sorted(os.listdir(root), reverse=True) if os.path.isdir(root) else []:
        p = os.path.join(root, v, 'bin', name)
        if os.path.exists(p):
            return p
    return None
def model():
    fm = random.random() < 0.3
    s_first = random.random() < 0.2
    m = ''
    n = random.randint(1, 6)
    for i in range(n):
        m += random.choice('99990')
        if i < n - 1 and random.random() < 0.3:
            m += ','
    if random.random() < 0.6:
        m += '.' + ''.join(random.choice('990') for _ in range(random.randint(0, 4)))
    end = ''
    if not s_first:
        end = random.choice(['', '', 'S', 'MI', 'PR'])
    pre = ('S' if s_first else '')
    if fm:
        pre = pre + 'FM' if random.random() < 0.5 else 'FM' + pre
    return pre + m + end
def value(m):
    digits = random.randint(1, 8)
    d = Decimal(random.randint(0, 10 ** digits - 1)).scaleb(-random.randint(0, 6))
    return -d if random.random() < 0.5 else d
cases = []
for i in range(1500):
    m = model(); v = value(m)
    cases.append((m, v))
for i in range(200):
    m = random.choice(['RN', 'FMRN', 'rn', 'fmrn'])
    cases.append((m, Decimal(random.randint(0, 400000)).scaleb(-2)))
initdb, postgres = find('initdb'), find('postgres')
if not initdb or not postgres:
    print('SKIP'); sys.exit(0)
tmp = tempfile.mkdtemp()
try:
    def as_user(argv):
        # initdb refuses root: the backend runs as an unprivileged user
        if os.geteuid() != 0:
            return argv
        return ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '--'] + argv
    if os.geteuid() == 0:
        os.chmod(tmp, 0o755); shutil.chown(tmp, 'nobody', 'nogroup')
    data = os.path.join(tmp, 'data')
    subprocess.run(as_user([initdb, '-D', data, '--no-sync', '-E', 'UTF8', '--locale', 'C', '-U', 'referee']),
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=tmp)
    sql = ''.join("select to_char(%s::numeric, '%s');\n" % (v, m) for m, v in cases)
    out = subprocess.run(as_user([postgres, '--single', '-D', data, '-j', 'postgres']), input=sql, capture_output=True,
                         text=True, cwd=tmp).stdout
finally:
    shutil.rmtree(tmp, ignore_errors=True)
results = [line.split('= "', 1)[1].rsplit('"\t(typeid', 1)[0] for line in out.splitlines() if 'to_char = "' in line]
assert len(results) == len(cases), (len(results), len(cases))
def rounded(m, v):
    body = m.upper().replace('FM', '').replace('S', '').replace('MI', '').replace('PR', '')
    if 'RN' in body:
        return v.quantize(Decimal(1), rounding=ROUND_HALF_UP), 4
    ints, point, frac = body.partition('.')
    q = v.quantize(Decimal(1).scaleb(-len(frac)), rounding=ROUND_HALF_UP)
    # a point with no fraction digit after it is written here, dropped there
    return q, len(ints.replace(',', '')) if not point or frac else -1
for (m, v), r in zip(cases, results):
    q, places = rounded(m, v)
    # where the systems part ways by design: a negative value rounding to
    # zero keeps its sign here, and a value too wide becomes all "#"
    if (v < 0 and q == 0) or places < 0 or len(str(abs(int(q)))) > places:
        continue
    print('%s\t%s\t%s' % (m, v, r))
)PY" );
    // The script prints this single word and exits when initdb or postgres is not found. It has to
    // be handled before the row count, which it would fail.
    if( sOutput == "SKIP\n" )
    {
        GTEST_SKIP() << "PostgreSQL is not installed";
    }
    const auto sRows = SplitLines( sOutput );

    // The filter removes a varying share of the 1700 cases, so this is a lower bound and not an
    // exact count. It catches a filter that throws away too much.
    ASSERT_GT( sRows.size(), 900u );
    for( const auto & sRow : sRows )
    {
        ASSERT_EQ( 3u, sRow.size() );
        EXPECT_EQ( sRow[2], RenderAs( DTL_TYPE_NUMBER, sRow[0], sRow[1] ) ) << sRow[1] << " under " << sRow[0];
    }
}

} // namespace
