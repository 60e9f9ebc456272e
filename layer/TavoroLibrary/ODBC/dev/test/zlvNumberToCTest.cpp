/*
 * zlvNumberToCTest.cpp: server NUMBER, FLOAT, DOUBLE and REAL values to C.
 * Integer and NUMERIC results are compared with Python's decimal and
 * struct; text results with the forms the data-type layer renders.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <zlvTestSupport.h>

namespace
{

using zlvtest::Call;
using zlvtest::Hex;
using zlvtest::RunPython;
using zlvtest::SplitRows;
using zlvtest::ValText;

// Number, Double and Real each fill mImage and point mValue at it, and Run converts whatever
// mValue then holds. A builder therefore has to be called before Run, and the next builder call
// replaces the value. Settings put into mArd stay there until they are set again, so a test that
// converts several times carries them from one call to the next.
class NumberToC : public zlvtest::ConvertFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the two figures below are laid over whatever it
        // leaves in mBlock.
        zlvtest::ConvertFixture::SetUp();
        // Precision 38 with no scale describes the same unscaled NUMBER that Number() asks the
        // data-type layer to build.
        mBlock.mPrecision = 38;
        mBlock.mScale = DTL_NOT_APPLICABLE;
    }

    /* A NUMBER value from its text, through the data-type layer. */
    dtlDataValue * Number( const std::string & aText )
    {
        stlErrorStack sStack;

        STL_INIT_ERROR_STACK( &sStack );
        // The whole image is cleared, so a short value does not keep the tail bytes of a longer
        // one built before it in the same test.
        memset( mImage, 0x00, sizeof( mImage ) );
        mValue.mType = DTL_TYPE_NUMBER;
        mValue.mValue = mImage;
        mValue.mBufferSize = DTL_NUMERIC_MAX_SIZE;
        // The data-type layer puts the image's real length here. Tests read it back as the
        // expected indicator of a binary copy and as the offset that marks a value as read.
        mValue.mLength = 0;
        // EXPECT is used because a fatal assertion can only stand in a function returning void.
        // After a failure the test goes on with whatever the image holds, and aText in the message
        // names the culprit.
        EXPECT_EQ( dtlGetNumericFromString( aText.data(), (stlInt64)aText.size(), 38,
                                            DTL_NOT_APPLICABLE, &mValue, &sStack ), STL_SUCCESS ) << aText;
        return &mValue;
    }

    // The eight bytes are copied in the host's own order, with no parsing in between, so
    // infinities, NaN and subnormals arrive exactly as given. Bytes of mImage past the eighth are
    // left as they were; mLength of 8 keeps them out of the value.
    dtlDataValue * Double( stlFloat64 aDouble )
    {
        memcpy( mImage, &aDouble, 8 );
        mValue.mType = DTL_TYPE_NATIVE_DOUBLE;
        mValue.mValue = mImage;
        mValue.mBufferSize = sizeof( mImage );
        mValue.mLength = 8;
        return &mValue;
    }

    // Works as Double() does with four bytes. The length of 4 is also used on its own account:
    // ImpossibleImagesAreErrors relabels such a value as a DOUBLE to get one that is too short.
    dtlDataValue * Real( stlFloat32 aReal )
    {
        memcpy( mImage, &aReal, 4 );
        mValue.mType = DTL_TYPE_NATIVE_REAL;
        mValue.mValue = mImage;
        mValue.mBufferSize = sizeof( mImage );
        mValue.mLength = 4;
        return &mValue;
    }

    // aOffset is a copy, so each Run starts at the offset it is given, 0 by default, however far
    // the last conversion advanced. The advanced offset comes back only in the returned Call.
    // Passing mValue.mLength stands for a value that was already read.
    Call Run( zlvSqlToCFunc aFunc, void * aTarget, stlInt64 aOffset = 0 )
    {
        return zlvtest::RunSqlToC( aFunc, mStmt, &mNode, &mValue, &aOffset, aTarget, &mArd, NULL );
    }

    /* Text through SQL_C_CHAR into a buffer of aLength bytes. */
    Call Text( zlvSqlToCFunc aFunc, stlInt64 aLength, std::string * aText )
    {
        char sBuffer[256];

        // The fill shows whether a failed conversion wrote anything. On failure only the first
        // byte is returned, so an untouched buffer reads as "x". On success the text ends at its
        // zero byte, and strnlen stops at the buffer's end if there is none.
        memset( sBuffer, 'x', sizeof( sBuffer ) );
        // The length stays in mArd after the call, which is why tests that go on to a wide or
        // binary target set it anew.
        mArd.mOctetLength = aLength;
        Call sCall = Run( aFunc, sBuffer );
        *aText = ( sCall.mStatus == STL_SUCCESS ) ? std::string( sBuffer, strnlen( sBuffer, sizeof( sBuffer ) ) ) :
                                                    std::string( sBuffer, 1 );
        return sCall;
    }

    // Storage behind mValue.mValue, which holds a pointer and not a copy. It has to take the 24
    // bytes that ImpossibleImagesAreErrors copies in directly, as well as the images the builders
    // make.
    stlUInt8 mImage[32];
};

/*
 * Text
 */
struct TextCase
{
    // One row of the text tables: a value, the buffer it has to fit, and the expected outcome.
    const char * mSource;       /* NUMBER text, or a double for the DOUBLE rows */
    stlInt64     mLength;       /* SQL_DESC_OCTET_LENGTH */
    // The empty string stands for no diagnostic at all.
    const char * mState;
    // Rows that fail expect "x", the fill byte that Text() hands back when nothing was written.
    const char * mText;
    // Length of the whole text in characters, without the zero byte and regardless of any cut.
    // Rows that fail expect -999 instead of a length.
    SQLLEN       mIndicator;
};

// The zero byte takes one place of the buffer, so length 4 leaves 3 characters: 123.45 becomes
// "123" with 01004, and the indicator still says 6. Length 3 leaves 2, which cannot hold the three
// integer digits, so the result is 22003 and no text.
TEST_F( NumberToC, NumberTextKeepsWholeDigitsAndNeverCutsTheExponent )
{
    // An integer may change form but not lose a digit. 150000000000000000000 needs 21 characters
    // plain and 7 as 1.5E+20, so length 22 gives the first, length 8 the second and length 7 an
    // error. A small fraction may be rounded: 1.23456789E-30 in 10 usable characters becomes
    // 1.2346E-30. Its indicator is 14 and not 39, because for NUMBER the shorter of the two forms
    // counts as the whole text.
    const TextCase sCases[] = {
        { "123.45", 7, "", "123.45", 6 },
        /* fraction digits may go, with 01004 and the whole length */
        { "123.45", 4, "01004", "123", 6 },
        { "123.45", 6, "01004", "123.4", 6 },
        { "123.45", 3, "22003", "x", -999 },
        { "-0.5", 10, "", "-.5", 3 },
        /* cut before the first digit: the value truncated toward zero, never a bare point */
        { "-0.5", 3, "01004", "0", 3 },
        { "0.25", 2, "01004", "0", 3 },
        { "1.5", 3, "01004", "1.", 3 },
        { "-12.5", 5, "01004", "-12.", 5 },
        { "0", 2, "", "0", 1 },
        { "0", 1, "22003", "x", -999 },
        /* an integer keeps all its digits, plain or in exponent form */
        { "150000000000000000000", 22, "", "150000000000000000000", 21 },
        { "150000000000000000000", 8, "", "1.5E+20", 7 },
        { "150000000000000000000", 7, "22003", "x", -999 },
        { "1500", 5, "", "1500", 4 },
        /* one significant digit needs no point */
        { "100000000000000000000", 6, "", "1E+20", 5 },
        { "100000000000000000000", 5, "22003", "x", -999 },
        { "-0.000000000000000000000000000001", 7, "", "-1E-30", 6 },
        { "0.000000000000000000000000000007", 6, "", "7E-30", 5 },
        { "1500", 4, "22003", "x", -999 },
        { "-12345678901234567890123456789012345678", 40, "", "-12345678901234567890123456789012345678", 39 },
        { "-12345678901234567890123456789012345678", 39, "22003", "x", -999 },
        /* a small value: the exponent form rounded to fit, or nothing */
        { "0.00000000000000000000000000000123456789", 48, "", ".00000000000000000000000000000123456789", 39 },
        { "0.00000000000000000000000000000123456789", 15, "", "1.23456789E-30", 14 },
        { "0.00000000000000000000000000000123456789", 11, "01004", "1.2346E-30", 14 },
        { "0.00000000000000000000000000000123456789", 6, "01004", "1E-30", 14 },
        { "0.00000000000000000000000000000123456789", 5, "22003", "x", -999 },
        /* a buffer of 200 bytes still gets at most 46 characters */
        { "1234567890.1234567890123456789012345678", 200, "", "1234567890.1234567890123456789012345678", 39 },
    };

    for( const TextCase & sCase : sCases )
    {
        std::string sText;
        // The trace names value and length, since the same source text stands in several rows.
        SCOPED_TRACE( std::string( sCase.mSource ) + " in " + std::to_string( sCase.mLength ) );
        Number( sCase.mSource );
        Call sCall = Text( zlvSqlNumericToCChar, sCase.mLength, &sText );
        EXPECT_EQ( sCall.mState, sCase.mState );
        EXPECT_EQ( sText, sCase.mText );
        EXPECT_EQ( sCall.mIndicator, sCase.mIndicator );
        // The expected return code follows from the first character of the state. An empty state
        // means success, "01004" starts with 0 and means success with information, and "22003"
        // starts with 2 and means an error.
        EXPECT_EQ( sCall.mReturn, ( sCase.mState[0] == '\0' ) ? SQL_SUCCESS :
                                  ( ( sCase.mState[0] == '0' ) ? SQL_SUCCESS_WITH_INFO : SQL_ERROR ) );
        /* never an exponent without its digits */
        if( sText.find( 'E' ) != std::string::npos )
        {
            // A text cut to "1.5E+" or "1.5E" would show up here, because its last character is
            // not a digit.
            EXPECT_TRUE( isdigit( (unsigned char)sText.back() ) ) << sText;
        }
    }
}

/*
 * A DOUBLE or REAL reads as the fewest digits that give it back (a REAL's
 * as a float): 0.1 + 0.2 is .30000000000000004, never .3; the usable
 * length holds the longest such text, 24 characters (REAL: 15).  A buffer
 * too small for it gets the 15 (6) digits as before, with 01004.
 */
TEST_F( NumberToC, DoubleAndRealText )
{
    // The longest text, -2.2250738585072014E-308, has 24 characters and needs length 25. At 24 the
    // value falls back to 15 digits, the last of which is a zero and is dropped, giving
    // -2.2250738585072E-308. Unlike NUMBER, the indicator counts the plain form whenever that fits
    // 24 characters: 1.5e-20 reports 22 even where the buffer got the exponent form.
    const TextCase sCases[] = {
        { "1.5", 10, "", "1.5", 3 },
        { "0", 2, "", "0", 1 },
        { "-0.25", 10, "", "-.25", 4 },
        { "1.5e20", 100, "", "150000000000000000000", 21 },
        { "1.5e20", 8, "", "1.5E+20", 7 },
        { "1.5e20", 7, "22003", "x", -999 },
        /* a large integer: its exponent form when the plain one needs more than 24 characters */
        { "1e25", 100, "", "1E+25", 5 },
        { "1.5e-20", 100, "", ".000000000000000000015", 22 },
        { "1.5e-20", 8, "", "1.5E-20", 7 },
        { "1.5e-20", 6, "01004", "1E-20", 22 },
        { "1.5e-20", 5, "22003", "x", -999 },
        { "3.14159265358979", 5, "01004", "3.14", 16 },
        { "123456.5", 7, "01004", "123456", 8 },
        { "123456.5", 6, "22003", "x", -999 },
        { "0.30000000000000004", 100, "", ".30000000000000004", 18 },
        { "0.3333333333333333", 100, "", ".3333333333333333", 17 },
        { "4.9406564584124654e-324", 100, "", "5E-324", 6 },
        { "1.7976931348623157e308", 100, "", "1.7976931348623157E+308", 23 },
        { "-2.2250738585072014e-308", 25, "", "-2.2250738585072014E-308", 24 },
        /* one place short: the type's own 15 digits as before, told as cut, and the whole length */
        { "-2.2250738585072014e-308", 24, "01004", "-2.2250738585072E-308", 24 },
        { "0.30000000000000004", 18, "01004", ".3", 18 },
        { "123456789012345680", 100, "", "123456789012345680", 18 },
        { "1234567890.1234567", 100, "", "1234567890.1234567", 18 },
    };

    // Sources are rounded to the nearest float before any text is made. 16777217 is 2^24 + 1,
    // which a float cannot hold, so it reads 16777216. 123456789 is stored as 123456792, and the
    // fewest digits that read back give 123456790. In 12 usable characters 1.2345679E+23 is one
    // too long, so six digits remain: 1.23457E+23.
    const TextCase sRealCases[] = {
        { "0.1", 20, "", ".1", 2 },
        { "123456789", 20, "", "123456790", 9 },
        { "16777217", 20, "", "16777216", 8 },
        { "3.4028235e38", 20, "", "3.4028235E+38", 13 },
        { "-1.17549435e-38", 16, "", "-1.1754944E-38", 14 },
        { "1.4e-45", 20, "", "1E-45", 5 },
        { "0.33333334", 20, "", ".33333334", 9 },
        /* a buffer of the display size, 12 characters: the six digits as before, told as cut */
        { "1.2345678901234568e23", 13, "01004", "1.23457E+23", 13 },
        { "0.33333334", 9, "01004", ".333333", 9 },
    };

    for( bool sReal : { false, true } )
    {
        // The two tables differ in length and so in type, which the conditional operator cannot
        // join; copying both into vectors gives it one type. The temporary vector lives until the
        // loop ends, so the reference to the row stays valid.
        for( const TextCase & sCase : sReal ? std::vector<TextCase>( std::begin( sRealCases ), std::end( sRealCases ) )
                                            : std::vector<TextCase>( std::begin( sCases ), std::end( sCases ) ) )
        {
            std::string sText;
            SCOPED_TRACE( std::string( sReal ? "REAL " : "" ) + sCase.mSource + " in " +
                          std::to_string( sCase.mLength ) );
            if( sReal )
            {
                // strtof rounds the decimal text once. Going through strtod and a cast would round
                // twice and could give a neighbouring float.
                Real( strtof( sCase.mSource, NULL ) );
            }
            else
            {
                Double( strtod( sCase.mSource, NULL ) );
            }
            Call sCall = Text( sReal ? zlvSqlRealToCChar : zlvSqlDoubleToCChar, sCase.mLength, &sText );
            EXPECT_EQ( sCall.mState, sCase.mState );
            EXPECT_EQ( sText, sCase.mText );
            EXPECT_EQ( sCall.mIndicator, sCase.mIndicator );
        }
    }
}

// Infinity of either sign and NaN are refused for narrow and wide text even with ample room, so
// 22003 here is about the value and not about the buffer.
TEST_F( NumberToC, InfinityAndNanHaveNoText )
{
    for( stlFloat64 sValue : { HUGE_VAL, -HUGE_VAL, std::nan( "" ) } )
    {
        std::string sText;
        Double( sValue );
        Call sCall = Text( zlvSqlDoubleToCChar, 100, &sText );
        EXPECT_EQ( sCall.mState, "22003" );
        EXPECT_EQ( sText, "x" );
        SQLWCHAR sWide[64];
        // Text() has just left 100 in this field. The wide call counts bytes, so it gets the size
        // of the whole array.
        mArd.mOctetLength = sizeof( sWide );
        EXPECT_EQ( Run( zlvSqlDoubleToCWchar, sWide ).mState, "22003" );
        // The cast to float keeps infinities and NaN what they are, so one loop serves both types.
        Real( (stlFloat32)sValue );
        EXPECT_EQ( Text( zlvSqlRealToCChar, 100, &sText ).mState, "22003" );
    }
}

// Lengths and indicators for wide text are in bytes, two for each character, while the choice
// between plain form, exponent form and cut follows the same rules as narrow text.
TEST_F( NumberToC, WideTextCountsCodeUnits )
{
    SQLWCHAR sWide[64];

    Number( "150000000000000000000" );
    mArd.mOctetLength = 16;   /* 7 characters and the zero unit */
    Call sCall = Run( zlvSqlNumericToCWchar, sWide );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    // Seven characters of two bytes, without the zero unit.
    EXPECT_EQ( sCall.mIndicator, 14 );
    const char * sExpected = "1.5E+20";
    // Units are compared one at a time because SQLWCHAR is wider than char and the expected text
    // is a plain char string.
    for( int i = 0; i < 7; i++ )
    {
        EXPECT_EQ( sWide[i], (SQLWCHAR)sExpected[i] );
    }
    EXPECT_EQ( sWide[7], 0 );

    // Fifteen bytes hold seven whole units. One goes to the zero unit, and the six left are one
    // short of 1.5E+20.
    mArd.mOctetLength = 15;
    EXPECT_EQ( Run( zlvSqlNumericToCWchar, sWide ).mState, "22003" );
    // A single byte does not hold even the zero unit.
    mArd.mOctetLength = 1;
    EXPECT_EQ( Run( zlvSqlNumericToCWchar, sWide ).mState, "22003" );

    /* buffer length 10: at most 4 characters */
    Number( "123.45" );
    // Ten bytes are five units, so four characters and the zero: "123." is what fits. The
    // indicator of 12 is the whole "123.45" at two bytes each.
    mArd.mOctetLength = 10;
    sCall = Run( zlvSqlNumericToCWchar, sWide );
    EXPECT_EQ( sCall.mState, "01004" );
    EXPECT_EQ( sCall.mIndicator, 12 );
    EXPECT_EQ( sWide[3], (SQLWCHAR)'.' );
    EXPECT_EQ( sWide[4], 0 );
}

// The limit has to come from the length in the record. Its 5 bytes leave four characters and the
// zero byte, so "-123.456" is cut to "-123", and the indicator gives all 8 characters.
TEST_F( NumberToC, LongVaryingTextUsesTheApplicationRecord )
{
    char                    sBuffer[64];
    SQL_LONG_VARYING_BUFFER sVarying = { 5, (SQLCHAR *)sBuffer };

    Number( "-123.456" );
    // Far more than the record allows and more than sBuffer holds. If the conversion went by this
    // length, no cut and no 01004 would result.
    mArd.mOctetLength = 1000;
    Call sCall = Run( zlvSqlNumericToCLongVarChar, &sVarying );
    EXPECT_EQ( sCall.mState, "01004" );
    EXPECT_STREQ( sBuffer, "-123" );
    EXPECT_EQ( sCall.mIndicator, 8 );
}

/*
 * Integer targets: truncation toward zero (01S07), then the range test.
 */
const char * gFormats[9] = { "B", "b", "H", "h", "I", "i", "Q", "q", "BIT" };
// Bytes written for each target. gFormats, gWidths and the three function tables below share one
// index, so an entry added or moved in one has to be added or moved in all. Index 4, for example,
// is format "I", 4 bytes and the ULong functions; the ODBC C type is four bytes wide even where a
// C long has eight.
const int    gWidths[9] = { 1, 1, 2, 2, 4, 4, 8, 8, 1 };

// The order follows gFormats, where the capital letter, the unsigned type in Python's struct,
// comes before the signed one.
const zlvSqlToCFunc gNumberTargets[9] = {
    zlvSqlNumericToCUTinyInt, zlvSqlNumericToCSTinyInt, zlvSqlNumericToCUShort, zlvSqlNumericToCSShort,
    zlvSqlNumericToCULong, zlvSqlNumericToCSLong, zlvSqlNumericToCUBigInt, zlvSqlNumericToCSBigInt,
    zlvSqlNumericToCBit };
const zlvSqlToCFunc gDoubleTargets[9] = {
    zlvSqlDoubleToCUTinyInt, zlvSqlDoubleToCSTinyInt, zlvSqlDoubleToCUShort, zlvSqlDoubleToCSShort,
    zlvSqlDoubleToCULong, zlvSqlDoubleToCSLong, zlvSqlDoubleToCUBigInt, zlvSqlDoubleToCSBigInt,
    zlvSqlDoubleToCBit };
const zlvSqlToCFunc gRealTargets[9] = {
    zlvSqlRealToCUTinyInt, zlvSqlRealToCSTinyInt, zlvSqlRealToCUShort, zlvSqlRealToCSShort,
    zlvSqlRealToCULong, zlvSqlRealToCSLong, zlvSqlRealToCUBigInt, zlvSqlRealToCSBigInt,
    zlvSqlRealToCBit };

/* value|kind|format|packed hex or ERR|01S07 or OK */
const char * gIntegerScript = R"PY(
import struct, math
from decimal import Decimal
texts = ['0', '0.5', '-0.5', '-0.9', '1', '1.0', '-1', '-1.5', '1.5', '2', '126.5', '127.5', '-128.5', '-129',
         '255', '255.9', '256', '-32768.7', '32767.99', '65535.5', '65536', '2147483647.5', '2147483648',
         '-2147483648.5', '-2147483649', '4294967295.5', '4294967296', '9223372036854775807',
         '9223372036854775808', '-9223372036854775808', '-9223372036854775809', '18446744073709551615',
         '18446744073709551616', '1e30', '-1e30', '1234.5678']
def emit(kind, text, exact, whole):
    for f in 'BbHhIiQq':
        try:
            packed = struct.pack('<' + f, whole).hex()
        except struct.error:
            packed = 'ERR'
        print(f'{text}|{kind}|{f}|{packed}|{"OK" if exact else "01S07"}')
    print(f'{text}|{kind}|BIT|{struct.pack("<B", whole).hex() if whole in (0, 1) else "ERR"}|{"OK" if exact else "01S07"}')
for t in texts:
    d = Decimal(t)
    emit('N', t, d == int(d), int(d))
    x = float(t)
    emit('D', t, x == math.trunc(x), math.trunc(x))
    r = struct.unpack('<f', struct.pack('<f', x))[0] if abs(x) < 3e38 else x
    emit('R', t, r == math.trunc(r), math.trunc(r))
)PY";

// The fraction goes first and the range is tested on what is left. -128.5 becomes -128, which fits
// a signed byte with 01S07, and fails as 22003 for an unsigned one. -0.5 becomes 0 and so suits
// even the unsigned types and BIT, with 01S07. BIT takes only 0 and 1.
TEST_F( NumberToC, IntegerTargetsTruncateThenCheckTheRange )
{
    auto sRows = SplitRows( RunPython( gIntegerScript, true ) );
    int  sChecked = 0;

    // 36 source texts, each as NUMBER, DOUBLE and REAL, into nine targets each. An empty result
    // from Python stops the test here, where the loop would otherwise pass without checking
    // anything.
    ASSERT_GE( sRows.size(), 36u * 27u ) << "python3 is needed for the oracle";
    for( const auto & sRow : sRows )
    {
        int sIndex = 0;
        // The script prints only the spellings listed in gFormats, and that ends the search. A new
        // format in the script needs its entry there too.
        while( sRow[2] != gFormats[sIndex] )
        {
            sIndex++;
        }
        // The expected value differs by source type as well. 2147483647.5 is 2147483647 with 01S07
        // as a NUMBER, but as a REAL it is stored as 2147483648, which is exact and too large for
        // a signed four-byte target.
        const zlvSqlToCFunc * sTargets = ( sRow[1] == "N" ) ? gNumberTargets :
                                         ( sRow[1] == "D" ) ? gDoubleTargets : gRealTargets;
        if( sRow[1] == "N" )
        {
            Number( sRow[0] );
        }
        else if( sRow[1] == "D" )
        {
            Double( strtod( sRow[0].c_str(), NULL ) );
        }
        else
        {
            Real( strtof( sRow[0].c_str(), NULL ) );
        }

        stlUInt8 sTarget[8];
        // Eight bytes suit the widest target. The fill lets the failure branch prove that nothing
        // was written.
        memset( sTarget, 0xEE, sizeof( sTarget ) );
        Call sCall = Run( sTargets[sIndex], sTarget );

        SCOPED_TRACE( sRow[1] + " " + sRow[0] + " to " + sRow[2] );
        if( sRow[3] == "ERR" )
        {
            EXPECT_EQ( sCall.mStatus, STL_FAILURE );
            EXPECT_EQ( sCall.mState, "22003" );
            EXPECT_EQ( sCall.mIndicator, -999 );
            // A failed conversion must not mark the value as read.
            EXPECT_EQ( sCall.mOffset, 0 );
            EXPECT_EQ( Hex( sTarget, 8 ), "eeeeeeeeeeeeeeee" );
        }
        else
        {
            // A fatal check, since bytes and indicator mean nothing after an unexpected failure.
            // The rest of the rows are then not run.
            ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
            // The script packs in little-endian order, so the raw bytes match on a little-endian
            // host. Only the target's own width is compared.
            EXPECT_EQ( Hex( sTarget, gWidths[sIndex] ), sRow[3] );
            EXPECT_EQ( sCall.mIndicator, gWidths[sIndex] );
            EXPECT_EQ( sCall.mState, ( sRow[4] == "OK" ) ? "" : sRow[4] );
            EXPECT_EQ( sCall.mReturn, ( sRow[4] == "OK" ) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO );
            // The offset moves to the end of the value, which is how a later call can tell that it
            // was already read.
            EXPECT_EQ( sCall.mOffset, mValue.mLength );
        }
        sChecked++;
    }
    EXPECT_EQ( sChecked, (int)sRows.size() );
}

TEST_F( NumberToC, NonFiniteValuesHaveNoInteger )
{
    // One eight-byte target serves the BIT conversion too, which writes a single byte.
    stlInt64 sBig = 0;

    for( stlFloat64 sValue : { HUGE_VAL, -HUGE_VAL, std::nan( "" ) } )
    {
        Double( sValue );
        EXPECT_EQ( Run( zlvSqlDoubleToCSBigInt, &sBig ).mState, "22003" );
        EXPECT_EQ( Run( zlvSqlDoubleToCBit, &sBig ).mState, "22003" );
        Real( (stlFloat32)sValue );
        EXPECT_EQ( Run( zlvSqlRealToCUBigInt, &sBig ).mState, "22003" );
    }

    /* NUMBER beyond 64 bits: the data-type layer's own error */
    Number( "9223372036854775808" );
    // The value is 2^63, one more than the largest signed 64-bit integer. The state is the same as
    // for the refusals above, so the code is what tells the source of the error.
    Call sCall = Run( zlvSqlNumericToCSBigInt, &sBig );
    EXPECT_EQ( sCall.mState, "22003" );
    EXPECT_EQ( sCall.mCode, 12075 );
}

// Only a finite value too large for a float is an error. One too small becomes 0 without any
// warning, and infinity and NaN pass through as themselves, unlike in the text and integer
// conversions.
TEST_F( NumberToC, FloatingTargets )
{
    stlFloat32 sReal = 0.0f;
    stlFloat64 sDouble = 0.0;

    Double( 1e300 );
    EXPECT_EQ( Run( zlvSqlDoubleToCFloat, &sReal ).mState, "22003" );
    Double( 1e-300 );
    Call sCall = Run( zlvSqlDoubleToCFloat, &sReal );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sReal, 0.0f );
    Double( HUGE_VAL );
    EXPECT_EQ( Run( zlvSqlDoubleToCFloat, &sReal ).mReturn, SQL_SUCCESS );
    EXPECT_TRUE( std::isinf( sReal ) );
    Double( std::nan( "" ) );
    EXPECT_EQ( Run( zlvSqlDoubleToCFloat, &sReal ).mReturn, SQL_SUCCESS );
    EXPECT_TRUE( std::isnan( sReal ) );
    Double( 1.1 );
    EXPECT_EQ( Run( zlvSqlDoubleToCFloat, &sReal ).mIndicator, 4 );
    // Rounding 1.1 to the nearest float is not reported as a loss; the plain result is expected.
    EXPECT_EQ( sReal, 1.1f );
    EXPECT_EQ( Run( zlvSqlDoubleToCDouble, &sDouble ).mIndicator, 8 );
    EXPECT_EQ( sDouble, 1.1 );

    Real( 1.1f );
    EXPECT_EQ( Run( zlvSqlRealToCDouble, &sDouble ).mIndicator, 8 );
    // Widening keeps the float's exact value, about 1.10000002, so the comparison is with the
    // widened 1.1f and not with 1.1.
    EXPECT_EQ( sDouble, (stlFloat64)1.1f );

    Number( "-2.5" );
    EXPECT_EQ( Run( zlvSqlNumericToCDouble, &sDouble ).mReturn, SQL_SUCCESS );
    EXPECT_EQ( sDouble, -2.5 );
    EXPECT_EQ( Run( zlvSqlNumericToCFloat, &sReal ).mReturn, SQL_SUCCESS );
    EXPECT_EQ( sReal, -2.5f );
    // The largest float is about 3.4e38, so 1e39 is out of range although it is a valid NUMBER.
    Number( "1e39" );
    sCall = Run( zlvSqlNumericToCFloat, &sReal );
    EXPECT_EQ( sCall.mState, "22003" );
    EXPECT_EQ( sCall.mCode, 12007 );
}

/*
 * SQL_NUMERIC_STRUCT
 */
TEST_F( NumberToC, NumberToNumericMatchesPythonDecimal )
{
    // The script multiplies by ten to the scale and truncates. Losing fraction digits gives 01S07,
    // but losing non-zero integer digits is an error: at scale -2, 1200.5 gives 12 with 01S07
    // while 1234 gives 22003. A result of 39 digits or more fails too. A negative value truncated
    // to 0 is expected with sign 1, the positive one. The fixed seed repeats the same rows on each
    // run.
    const std::string sScript = R"PY(
import random
from decimal import Decimal, getcontext
getcontext().prec = 400
random.seed(1214)
for _ in range(3000):
    n = random.randint(1, 38)
    digits = str(random.randint(1, 9)) + ''.join(random.choice('0123456789') for _ in range(n - 1))
    value = Decimal(random.choice(['', '-']) + digits).scaleb(random.randint(-60, 40))
    text = format(value, 'E')
    scale = random.randint(-30, 45)
    scaled = value.scaleb(scale)
    whole = int(scaled)
    if scale < 0 and int(value) % (10 ** -scale) != 0:
        print(f'{text}|{scale}|22003')
    elif abs(whole) >= 10 ** 38:
        print(f'{text}|{scale}|22003')
    else:
        print(f'{text}|{scale}|{"OK" if scaled == whole else "01S07"}|{abs(whole)}|{0 if whole < 0 else 1}')
)PY";
    auto sRows = SplitRows( RunPython( sScript, true ) );

    ASSERT_GE( sRows.size(), 3000u ) << "python3 with decimal is needed";
    for( const auto & sRow : sRows )
    {
        SQL_NUMERIC_STRUCT sNumeric;

        Number( sRow[0] );
        // The scale is a setting of the application's record and has nothing to do with how the
        // NUMBER was stored.
        mArd.mScale = (stlInt16)std::stoi( sRow[1] );
        memset( &sNumeric, 0xEE, sizeof( sNumeric ) );
        Call sCall = Run( zlvSqlNumericToCNumeric, &sNumeric );

        SCOPED_TRACE( sRow[0] + " scale " + sRow[1] );
        if( sRow[2] == "22003" )
        {
            EXPECT_EQ( sCall.mStatus, STL_FAILURE );
            EXPECT_EQ( sCall.mState, "22003" );
        }
        else
        {
            ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
            EXPECT_EQ( sCall.mState, ( sRow[2] == "OK" ) ? "" : sRow[2] );
            EXPECT_EQ( sCall.mReturn, ( sRow[2] == "OK" ) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO );
            EXPECT_EQ( ValText( sNumeric ), sRow[3] );
            EXPECT_EQ( sNumeric.sign, std::stoi( sRow[4] ) );
            EXPECT_EQ( sNumeric.scale, mArd.mScale );
            // The precision is the full 38, however few digits the value has.
            EXPECT_EQ( sNumeric.precision, 38 );
            // The size of SQL_NUMERIC_STRUCT: one byte each for precision, scale and sign, and 16
            // for the value.
            EXPECT_EQ( sCall.mIndicator, 19 );
        }
    }
}

// The scale field of SQL_NUMERIC_STRUCT is a signed byte, so 200 cannot be stored there. The two
// source types check in a different order: NUMBER looks at the scale before the offset, DOUBLE at
// the offset first.
TEST_F( NumberToC, NumericScaleOutsideTheByteFailsFirst )
{
    SQL_NUMERIC_STRUCT sNumeric;

    Number( "1" );
    mArd.mScale = 200;
    Call sCall = Run( zlvSqlNumericToCNumeric, &sNumeric );
    EXPECT_EQ( sCall.mState, "22003" );
    EXPECT_EQ( sCall.mDetail, "Specified scale value is out of range( -128 to 127)" );
    /* even when the value was already read */
    sCall = Run( zlvSqlNumericToCNumeric, &sNumeric, mValue.mLength );
    EXPECT_EQ( sCall.mState, "22003" );

    Double( 1.0 );
    sCall = Run( zlvSqlDoubleToCNumeric, &sNumeric );
    // This text has a blank before the closing bracket and the NUMBER one has none. Both are
    // compared to the letter.
    EXPECT_EQ( sCall.mDetail, "Specified scale value is out of range( -128 to 127 )" );
    // With all 8 bytes read, DOUBLE reports no more data before it ever looks at the scale, which
    // is still 200.
    sCall = Run( zlvSqlDoubleToCNumeric, &sNumeric, 8 );
    EXPECT_EQ( sCall.mReturn, SQL_NO_DATA );
}

// The value is first taken to 15 significant digits (6 for a REAL), then scaled and truncated as a
// NUMBER would be. The precision field reports that digit count and not 38.
TEST_F( NumberToC, DoubleToNumericGoesThroughFifteenDigits )
{
    SQL_NUMERIC_STRUCT sNumeric;

    Double( 0.0 );
    mArd.mScale = 5;
    Call sCall = Run( zlvSqlDoubleToCNumeric, &sNumeric );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sNumeric.precision, 15 );
    EXPECT_EQ( sNumeric.scale, 5 );
    EXPECT_EQ( sNumeric.sign, 1 );
    EXPECT_EQ( ValText( sNumeric ), "0" );

    /* 0.1 is 1.00000000000000E-01 at 15 digits, not the binary value's expansion */
    Double( 0.1 );
    // Scale 20 reaches past the fifteen digits. The binary value of 0.1 would give
    // 10000000000000000555 here, where the rounded one gives a 1 and nineteen zeros.
    mArd.mScale = 20;
    sCall = Run( zlvSqlDoubleToCNumeric, &sNumeric );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( ValText( sNumeric ), "10000000000000000000" );

    Double( -1234.5678 );
    // 1234.5678 at scale 2 is 123456.78, and the .78 is dropped with 01S07. The value itself is
    // stored without a sign; sign 0 marks it as negative.
    mArd.mScale = 2;
    sCall = Run( zlvSqlDoubleToCNumeric, &sNumeric );
    EXPECT_EQ( sCall.mState, "01S07" );
    EXPECT_EQ( ValText( sNumeric ), "123456" );
    EXPECT_EQ( sNumeric.sign, 0 );

    Real( 2.5f );
    mArd.mScale = 1;
    sCall = Run( zlvSqlRealToCNumeric, &sNumeric );
    EXPECT_EQ( sNumeric.precision, 6 );
    EXPECT_EQ( ValText( sNumeric ), "25" );

    Double( std::nan( "" ) );
    EXPECT_EQ( Run( zlvSqlDoubleToCNumeric, &sNumeric ).mState, "22003" );
    Double( 1e300 );
    // The scale is still 1 from the REAL above. 1e301 has far more than the 38 digits the
    // structure may carry.
    EXPECT_EQ( Run( zlvSqlDoubleToCNumeric, &sNumeric ).mState, "22003" );
}

/*
 * Intervals
 */
TEST_F( NumberToC, NumberToSingleFieldIntervals )
{
    SQL_INTERVAL_STRUCT sInterval;

    Number( "12345" );
    // The leading field may have this many digits, so the five of 12345 are one too many here and
    // just fit after the change to 5 below.
    mArd.mDatetimeIntervalPrecision = 4;
    memset( &sInterval, 0xEE, sizeof( sInterval ) );
    EXPECT_EQ( Run( zlvSqlNumericToCIntervalHour, &sInterval ).mState, "22015" );
    /* a failed conversion leaves the structure cleared */
    EXPECT_EQ( Hex( &sInterval, 4 ), "00000000" );
    mArd.mDatetimeIntervalPrecision = 5;
    Call sCall = Run( zlvSqlNumericToCIntervalHour, &sInterval );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    // The size of SQL_INTERVAL_STRUCT: eight bytes for type and sign with padding, and five
    // four-byte fields.
    EXPECT_EQ( sCall.mIndicator, 28 );
    EXPECT_EQ( sInterval.interval_type, SQL_IS_HOUR );
    EXPECT_EQ( sInterval.intval.day_second.hour, 12345u );
    EXPECT_EQ( sInterval.interval_sign, SQL_FALSE );

    Number( "-3.5" );
    // The interval fields are unsigned, so the day count is 3 and the minus goes to interval_sign.
    // A day has no place for the .5, which is lost with 01S07.
    sCall = Run( zlvSqlNumericToCIntervalDay, &sInterval );
    EXPECT_EQ( sCall.mState, "01S07" );
    EXPECT_EQ( sInterval.intval.day_second.day, 3u );
    EXPECT_EQ( sInterval.interval_sign, SQL_TRUE );

    mArd.mDatetimeIntervalPrecision = 2;
    // For seconds mPrecision is the number of fraction digits kept, while
    // mDatetimeIntervalPrecision still limits the whole seconds.
    mArd.mPrecision = 6;
    Number( "12.345678" );
    sCall = Run( zlvSqlNumericToCIntervalSecond, &sInterval );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sInterval.interval_type, SQL_IS_SECOND );
    EXPECT_EQ( sInterval.intval.day_second.second, 12u );
    // The fraction is counted in billionths of a second, so .345678 is stored as 345678000
    // whatever the precision.
    EXPECT_EQ( sInterval.intval.day_second.fraction, 345678000u );
    Number( "0.25" );
    sCall = Run( zlvSqlNumericToCIntervalSecond, &sInterval );
    EXPECT_EQ( sInterval.intval.day_second.second, 0u );
    EXPECT_EQ( sInterval.intval.day_second.fraction, 250000000u );
    // Without fraction digits the half second is cut away, not rounded up to 13, and reported with
    // 01S07.
    mArd.mPrecision = 0;
    Number( "12.5" );
    sCall = Run( zlvSqlNumericToCIntervalSecond, &sInterval );
    EXPECT_EQ( sCall.mState, "01S07" );
    EXPECT_EQ( sInterval.intval.day_second.second, 12u );
    EXPECT_EQ( sInterval.intval.day_second.fraction, 0u );
}

// A single number cannot be split over several fields, so even 1 is refused. The detail text
// depends on the source type: NUMBER and REAL name the missing representation, DOUBLE gives none.
TEST_F( NumberToC, MultiFieldIntervalsFail )
{
    SQL_INTERVAL_STRUCT sInterval;

    memset( &sInterval, 0xEE, sizeof( sInterval ) );
    Number( "1" );
    Call sCall = Run( zlvSqlNumericToCIntervalDayToSecond, &sInterval );
    EXPECT_EQ( sCall.mState, "22015" );
    EXPECT_EQ( sCall.mDetail, ZLV_DETAIL_NO_INTERVAL_REPRESENTATION );
    // The fill is still there, so the refusal comes before the structure is cleared. The
    // single-field conversions clear it first and fail afterwards.
    EXPECT_EQ( Hex( &sInterval, 4 ), "eeeeeeee" );

    Double( 1.0 );
    sCall = Run( zlvSqlDoubleToCIntervalDayToSecond, &sInterval );
    EXPECT_EQ( sCall.mState, "22015" );
    EXPECT_EQ( sCall.mDetail, "" );

    Real( 1.0f );
    sCall = Run( zlvSqlRealToCIntervalYearToMonth, &sInterval );
    EXPECT_EQ( sCall.mDetail, ZLV_DETAIL_NO_INTERVAL_REPRESENTATION );
    EXPECT_EQ( sCall.mIndicator, -999 );
}

/*
 * Binary images
 */
TEST_F( NumberToC, BinaryTargetsCopyTheImage )
{
    // A binary target gets the stored image or nothing. One that does not fit is 22003, never a
    // cut copy with a warning, because part of an image would be a different value.
    stlUInt8 sBuffer[32];

    Number( "0" );
    mArd.mOctetLength = 0;
    EXPECT_EQ( Run( zlvSqlNumericToCBinary, sBuffer ).mState, "22003" );
    mArd.mOctetLength = 1;
    Call sCall = Run( zlvSqlNumericToCBinary, sBuffer );
    EXPECT_EQ( sCall.mIndicator, 1 );
    // Zero is an image of a single byte, so one byte of room is enough and none is an error.
    EXPECT_EQ( sBuffer[0], 0x80 );

    Number( "-123.456" );
    mArd.mOctetLength = 2;
    EXPECT_EQ( Run( zlvSqlNumericToCBinary, sBuffer ).mState, "22003" );
    mArd.mOctetLength = 32;
    sCall = Run( zlvSqlNumericToCBinary, sBuffer );
    // The builder's own length and bytes serve as the expected result, so the test does not depend
    // on how this value is laid out.
    EXPECT_EQ( sCall.mIndicator, mValue.mLength );
    EXPECT_EQ( memcmp( sBuffer, mImage, (size_t)mValue.mLength ), 0 );

    // As with long varying text, the room comes from the record: exactly the 8 bytes of a DOUBLE.
    SQL_LONG_VARYING_BUFFER sVarying = { 8, (SQLCHAR *)sBuffer };
    Double( -2.0 );
    sCall = Run( zlvSqlDoubleToCLongVarBinary, &sVarying );
    EXPECT_EQ( sCall.mIndicator, 8 );
    // The bytes of -2.0 in little-endian order, with sign and exponent last.
    EXPECT_EQ( Hex( sBuffer, 8 ), "00000000000000c0" );
}

/*
 * The fetched value is never changed: converting it again gives the same answer.
 */
TEST_F( NumberToC, ConvertingTheSameValueTwiceGivesTheSameAnswer )
{
    // One conversion to be run twice. mLength and mScale are 0 where the target makes no use of
    // them.
    struct Case
    {
        const char    * mSource;
        zlvSqlToCFunc   mMember;
        stlInt64        mLength;
        stlInt16        mScale;
    };
    const Case sCases[] = {
        { "0.00000000000000000000000000000123456789", zlvSqlNumericToCChar, 11, 0 },
        { "199.999", zlvSqlNumericToCChar, 4, 0 },
        { "1234.5678", zlvSqlNumericToCNumeric, 0, 2 },
        { "-0.999", zlvSqlNumericToCSLong, 0, 0 },
        { "99.95", zlvSqlNumericToCWchar, 8, 0 },
        { "7.5", zlvSqlNumericToCIntervalSecond, 0, 0 },
    };

    for( const Case & sCase : sCases )
    {
        stlUInt8 sFirst[128];
        stlUInt8 sSecond[128];
        stlUInt8 sImage[32];

        SCOPED_TRACE( sCase.mSource );
        Number( sCase.mSource );
        // The copy is taken before the first conversion, so a change made by either run is found,
        // bytes behind the value included.
        memcpy( sImage, mImage, sizeof( sImage ) );
        stlInt64 sLength = mValue.mLength;
        mArd.mOctetLength = sCase.mLength;
        mArd.mScale = sCase.mScale;
        mArd.mDatetimeIntervalPrecision = 2;
        // No fraction digits are allowed, so 7.5 as seconds goes through the path that has to drop
        // part of the value.
        mArd.mPrecision = 0;

        // Both targets start out equal, so bytes that a conversion does not write cannot make the
        // comparison below fail.
        memset( sFirst, 0, sizeof( sFirst ) );
        memset( sSecond, 0, sizeof( sSecond ) );
        Call sOne = Run( sCase.mMember, sFirst );
        // The second Run starts at offset 0 again; it converts the same value afresh and does not
        // continue the first.
        Call sTwo = Run( sCase.mMember, sSecond );
        EXPECT_EQ( sOne.mState, sTwo.mState );
        EXPECT_EQ( sOne.mIndicator, sTwo.mIndicator );
        EXPECT_EQ( memcmp( sFirst, sSecond, sizeof( sFirst ) ), 0 );
        EXPECT_EQ( memcmp( sImage, mImage, sizeof( sImage ) ), 0 );
        EXPECT_EQ( mValue.mLength, sLength );
    }

    Double( 2.675 );
    stlUInt8 sImage[8];
    memcpy( sImage, mImage, 8 );
    std::string sText;
    // Three usable characters are too few for 2.675, so each call has to shorten the digits. Only
    // the image is checked afterwards: the shortening must work on a copy.
    Text( zlvSqlDoubleToCChar, 4, &sText );
    Text( zlvSqlDoubleToCChar, 4, &sText );
    EXPECT_EQ( memcmp( sImage, mImage, 8 ), 0 );
}

/*
 * Images the server should never send: an error, never a read past them.
 */
TEST_F( NumberToC, ImpossibleImagesAreErrors )
{
    // Each image below is put through all of these, as every conversion has to detect a bad image
    // by itself. The multi-field intervals are left out.
    const zlvSqlToCFunc sMembers[] = {
        zlvSqlNumericToCChar, zlvSqlNumericToCWchar, zlvSqlNumericToCLongVarChar, zlvSqlNumericToCBinary,
        zlvSqlNumericToCLongVarBinary, zlvSqlNumericToCNumeric, zlvSqlNumericToCBit, zlvSqlNumericToCSTinyInt,
        zlvSqlNumericToCUTinyInt, zlvSqlNumericToCSShort, zlvSqlNumericToCUShort, zlvSqlNumericToCSLong,
        zlvSqlNumericToCULong, zlvSqlNumericToCSBigInt, zlvSqlNumericToCUBigInt, zlvSqlNumericToCFloat,
        zlvSqlNumericToCDouble, zlvSqlNumericToCIntervalYear, zlvSqlNumericToCIntervalMonth,
        zlvSqlNumericToCIntervalDay, zlvSqlNumericToCIntervalHour, zlvSqlNumericToCIntervalMinute,
        zlvSqlNumericToCIntervalSecond,
    };
    /* {length, bytes}: too long, a digit byte out of range, zero with a digit, a negative digit of 1 */
    const struct
    {
        // Goes into mValue.mLength as it stands, so it may disagree with what the bytes describe.
        // Bytes not listed are zero.
        stlInt64 mLength;
        stlUInt8 mBytes[24];
    } sImages[] = {
        { 22, { 0xC1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 } },
        { 3, { 0xC1, 0, 5 } },
        { 3, { 0xC1, 5, 0xFF } },
        { 1, { 0x7F } },
        { 2, { 0x3E, 1 } },
    };

    for( const auto & sImage : sImages )
    {
        for( zlvSqlToCFunc sMember : sMembers )
        {
            stlUInt8 sTarget[256];
            SQL_LONG_VARYING_BUFFER sVarying = { 200, (SQLCHAR *)sTarget + 64 };

            // The image is copied in directly because Number() goes through the data-type layer,
            // which builds only proper ones.
            memcpy( mImage, sImage.mBytes, sizeof( sImage.mBytes ) );
            mValue.mType = DTL_TYPE_NUMBER;
            mValue.mValue = mImage;
            mValue.mLength = sImage.mLength;
            mArd.mOctetLength = 64;
            mArd.mScale = 0;
            mArd.mDatetimeIntervalPrecision = 9;
            // All members get the same pointer. The two long varying ones expect a record there,
            // so one is laid over the start of the target; the others simply use those bytes as
            // output.
            memcpy( sTarget, &sVarying, sizeof( sVarying ) );

            Call sCall = Run( sMember, sTarget );
            EXPECT_EQ( sCall.mStatus, STL_FAILURE ) << "length " << sImage.mLength;
            EXPECT_EQ( sCall.mReturn, SQL_ERROR );
            EXPECT_EQ( sCall.mIndicator, -999 );
        }
    }

    /* digit pairs of 0 at either end (not normalised): whatever the answer, nothing outside is touched */
    const stlUInt8 sOddImages[][21] = {
        { 0xC1, 1, 5 }, { 0xC1, 5, 1 }, { 0x3E, 101, 96 },
        { 0xFF, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 1 },
        { 0x80 + 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2 },
    };
    // Lengths of the rows of sOddImages, by the same index. A row added there needs its length
    // here and a higher bound in the loop.
    const stlInt64 sOddLengths[] = { 3, 3, 3, 21, 21 };
    for( int k = 0; k < 5; k++ )
    {
        for( zlvSqlToCFunc sMember : sMembers )
        {
            stlUInt8                sTarget[256];
            SQL_LONG_VARYING_BUFFER sVarying = { 100, (SQLCHAR *)sTarget + 64 };

            memcpy( mImage, sOddImages[k], sizeof( sOddImages[k] ) );
            mValue.mType = DTL_TYPE_NUMBER;
            mValue.mValue = mImage;
            mValue.mLength = sOddLengths[k];
            mArd.mOctetLength = 64;
            mArd.mScale = 3;
            // The fill has to come before the record is laid down, or it would wipe out the
            // pointer that the long varying members follow.
            memset( sTarget, 0xEE, sizeof( sTarget ) );
            memcpy( sTarget, &sVarying, sizeof( sVarying ) );

            Call sCall = Run( sMember, sTarget );
            // Either outcome will do, but status and return code have to agree on it.
            EXPECT_TRUE( ( ( sCall.mStatus == STL_SUCCESS ) && ( sCall.mReturn != SQL_ERROR ) ) ||
                         ( ( sCall.mStatus == STL_FAILURE ) && ( sCall.mReturn == SQL_ERROR ) ) );
            // The varying data ends at byte 64 + 100 = 164 and other targets are told of 64 bytes,
            // so byte 200 lies beyond anything a conversion may write.
            EXPECT_EQ( sTarget[200], 0xEE );
        }
    }

    /* a DOUBLE of 4 bytes is not read as 8 */
    stlFloat64 sDouble;
    Real( 1.0f );
    // The length stays 4 while the type now says DOUBLE, which is the mismatch the conversion has
    // to notice.
    mValue.mType = DTL_TYPE_NATIVE_DOUBLE;
    EXPECT_EQ( Run( zlvSqlDoubleToCDouble, &sDouble ).mStatus, STL_FAILURE );
}

} // namespace

namespace
{

/* The lookup hands these families their cells; pairs without a cell fail there with 07006. */
TEST_F( NumberToC, LookupChoosesTheseConversions )
{
    zlvSqlToCFunc sFunc = NULL;
    stlErrorStack sStack;
    stlChar       sState[6];

    STL_INIT_ERROR_STACK( &sStack );
    Number( "1.5" );
    // A fatal check, since sFunc is of no use after a failed lookup.
    ASSERT_EQ( zlvGetSqlToCFunc( (zlsStmt *)mStmt, &mValue, SQL_C_NUMERIC, &sFunc, &sStack ), STL_SUCCESS );
    EXPECT_EQ( sFunc, zlvSqlNumericToCNumeric );
    ASSERT_EQ( zlvGetSqlToCFunc( (zlsStmt *)mStmt, &mValue, SQL_C_TINYINT, &sFunc, &sStack ), STL_SUCCESS );
    // The C type without a sign in its name is treated as the signed one.
    EXPECT_EQ( sFunc, zlvSqlNumericToCSTinyInt );

    /* accepted by the lookup, refused by every value */
    SQL_INTERVAL_STRUCT sInterval;
    ASSERT_EQ( zlvGetSqlToCFunc( (zlsStmt *)mStmt, &mValue, SQL_C_INTERVAL_DAY_TO_SECOND, &sFunc, &sStack ),
               STL_SUCCESS );
    // The function found is really called here: the lookup succeeds, and the refusal with 22015
    // comes only at conversion.
    EXPECT_EQ( Run( sFunc, &sInterval ).mState, "22015" );

    /* FLOAT has no single-field interval cell */
    mValue.mType = DTL_TYPE_FLOAT;
    // Only the type was changed and the image is still that of the NUMBER, so the lookup decides
    // by type and never needs a valid FLOAT.
    EXPECT_EQ( zlvGetSqlToCFunc( (zlsStmt *)mStmt, &mValue, SQL_C_INTERVAL_YEAR, &sFunc, &sStack ), STL_FAILURE );
    // The newest error is the one at mTop. Its code is turned into the five characters of the
    // state and a zero byte, hence the six of sState.
    stlMakeSqlState( sStack.mErrorData[sStack.mTop].mExternalErrorCode, sState );
    EXPECT_STREQ( sState, "07006" );
    // A failed lookup replaces the function from the previous one, so a caller cannot go on with a
    // conversion meant for another pair.
    EXPECT_EQ( sFunc, zlvInvalidSqlToC );

    /* a binary value reads only as bytes or text */
    stlUInt8 sBytes[2] = { 1, 2 };
    dtlDataValue sBinary = { DTL_TYPE_VARBINARY, 2, 2, sBytes };
    // The stack still holds the 07006 from the FLOAT lookup. Starting afresh makes sure that the
    // state read below belongs to this one.
    STL_INIT_ERROR_STACK( &sStack );
    EXPECT_EQ( zlvGetSqlToCFunc( (zlsStmt *)mStmt, &sBinary, SQL_C_SLONG, &sFunc, &sStack ), STL_FAILURE );
    stlMakeSqlState( sStack.mErrorData[sStack.mTop].mExternalErrorCode, sState );
    EXPECT_STREQ( sState, "07006" );
    ASSERT_EQ( zlvGetSqlToCFunc( (zlsStmt *)mStmt, &sBinary, SQL_C_WCHAR, &sFunc, &sStack ), STL_SUCCESS );
    EXPECT_EQ( sFunc, zlvSqlVarBinaryToCWchar );

    Double( 1.0 );
    ASSERT_EQ( zlvGetSqlToCFunc( (zlsStmt *)mStmt, &mValue, SQL_C_FLOAT, &sFunc, &sStack ), STL_SUCCESS );
    EXPECT_EQ( sFunc, zlvSqlDoubleToCFloat );
}

} // namespace

namespace
{

/*
 * Text against Python's decimal over random values and buffer sizes: a text
 * without warning is the value (NUMBER), the digits of Python's repr, the
 * fewest that read back as the double (DOUBLE), or the fewest that read
 * back as the float, the nearest of them, found by exact decimal bounds
 * (REAL); random magnitudes and bit patterns, subnormals included.  With
 * 01004 it keeps every integer digit (of the 15 a DOUBLE, 6 a REAL keeps in
 * text when the whole does not fit, rounded half up) and the indicator is
 * the whole text's length; 22003 only when not even the integer digits
 * fit.  SQL_C_WCHAR gives a DOUBLE or REAL the same text.
 */
TEST_F( NumberToC, TextKeepsItsPromisesAgainstPythonDecimal )
{
    // Rows are kind, value and buffer length. Taking only 52 random bits for a double, or 23 for a
    // float, leaves the exponent at zero and so gives subnormals; NaN, infinity and zero are
    // replaced by a power of two. A REAL is printed in hexadecimal, which strtof reads exactly, so
    // both sides start from the same float.
    const std::string sGenerate = R"PY(
import random
from decimal import Decimal
random.seed(77)
for _ in range(1500):
    n = random.randint(1, 38)
    digits = str(random.randint(1, 9)) + ''.join(random.choice('0123456789') for _ in range(n - 1))
    value = Decimal(random.choice(['', '-']) + digits).scaleb(random.randint(-70, 50))
    print(f'N|{value:E}|{random.randint(0, 50)}')
for _ in range(1500):
    x = random.choice([1, -1]) * random.random() * 10 ** random.randint(-40, 40)
    print(f'D|{x!r}|{random.randint(0, 28)}')
import struct
for _ in range(1500):
    x = struct.unpack('<d', struct.pack('<Q', random.getrandbits(random.choice([52, 64]))))[0]
    if x != x or abs(x) == float('inf') or x == 0:
        x = 2.0 ** random.randint(-1074, 1023)
    print(f'D|{x!r}|{random.randint(0, 28)}')
for _ in range(1500):
    if random.random() < 0.5:
        x = random.choice([1, -1]) * random.random() * 10 ** random.randint(-46, 38)
        bits = struct.unpack('<I', struct.pack('<f', x))[0]
    else:
        bits = random.getrandbits(random.choice([23, 32]))
    x = struct.unpack('<f', struct.pack('<I', bits))[0]
    if x != x or abs(x) == float('inf') or x == 0:
        x = struct.unpack('<f', struct.pack('<f', 2.0 ** random.randint(-149, 127)))[0]
    print(f'R|{x.hex()}|{random.randint(0, 19)}')
)PY";
    auto sRows = SplitRows( RunPython( sGenerate, true ) );
    // 1500 NUMBER rows, 3000 DOUBLE rows from two generators, and 1500 REAL rows.
    ASSERT_EQ( sRows.size(), 6000u ) << "python3 with decimal is needed";

    /* kind|source|buffer length|state|indicator|text */
    std::string sResults;
    for( const auto & sRow : sRows )
    {
        std::string sText;
        const bool  sReal = ( sRow[0] == "R" );
        if( sRow[0] == "N" )
        {
            Number( sRow[1] );
        }
        else if( sReal )
        {
            Real( strtof( sRow[1].c_str(), NULL ) );
        }
        else
        {
            Double( strtod( sRow[1].c_str(), NULL ) );
        }
        Call sCall = Text( ( sRow[0] == "N" ) ? zlvSqlNumericToCChar :
                           ( sReal ? zlvSqlRealToCChar : zlvSqlDoubleToCChar ),
                           std::stoll( sRow[2] ), &sText );
        // NUMBER rows have no wide check here, and a length of 0 is tried with narrow text only.
        if( ( sRow[0] != "N" ) && ( std::stoll( sRow[2] ) > 0 ) )
        {
            // The generator's lengths go up to 28 for these two types, so 32 units are enough.
            SQLWCHAR sWide[32];

            // Twice the bytes give the same number of characters, so state and text have to match
            // the narrow result and the indicator has to be double.
            mArd.mOctetLength = 2 * std::stoll( sRow[2] );
            Call sWideCall = Run( sReal ? zlvSqlRealToCWchar : zlvSqlDoubleToCWchar, sWide );
            EXPECT_EQ( sWideCall.mState, sCall.mState ) << sRow[1];
            // After a failure sWide may hold nothing, so there the states alone are compared.
            if( sWideCall.mStatus == STL_SUCCESS )
            {
                EXPECT_EQ( sWideCall.mIndicator, 2 * sCall.mIndicator ) << sRow[1];
                // Each unit is narrowed to a char. That loses nothing, as number text is plain
                // ASCII.
                EXPECT_EQ( std::string( sWide, sWide + sText.size() ), sText ) << sRow[1];
            }
        }
        // An empty state is written as OK, and a failed row carries the "x" from Text().
        sResults += sRow[0] + "|" + sRow[1] + "|" + sRow[2] + "|" + ( sCall.mState.empty() ? "OK" : sCall.mState ) +
                    "|" + std::to_string( (long long)sCall.mIndicator ) + "|" + sText + "\n";
    }

    // The results go into the script as a triple-quoted string, which works because the fields
    // hold no quotes or backslashes. The usable room is the smaller of length - 1 and the type's
    // own limit, 46, 24 or 15. For a REAL, a decimal reads back as the float if it lies within
    // half the gap to each neighbour. The end points count only when the float's bit pattern is
    // even, because a tie is read to the even one.
    const std::string sCheck = std::string( "rows = '''" ) + sResults + "'''\n" + R"PY(
import struct
from decimal import Decimal, Context, getcontext, ROUND_FLOOR, ROUND_CEILING, ROUND_HALF_UP
getcontext().prec = 400
def f32(bits):
    return struct.unpack('<f', struct.pack('<I', bits))[0]
def reads_as_float(d, bits):
    v = Decimal(f32(bits))
    lo = (v + Decimal(f32(bits - 1))) / 2 if bits > 1 else Decimal(f32(1)) / 2
    hi = (v + Decimal(f32(bits + 1))) / 2 if bits < 0x7F7FFFFF else v + Decimal(2) ** 103
    return lo <= d <= hi if bits % 2 == 0 else lo < d < hi
def float_shortest(x):
    # of the decimals of p digits either side of the float, the nearest that reads back, a tie to the even
    bits = struct.unpack('<I', struct.pack('<f', abs(x)))[0]
    v = Decimal(f32(bits))
    for p in range(1, 10):
        near = [c for c in (Context(prec=p, rounding=r).plus(v) for r in (ROUND_FLOOR, ROUND_CEILING))
                if reads_as_float(c, bits)]
        if near:
            best = min(near, key=lambda c: (abs(c - v), c.as_tuple().digits[-1] % 2))
            return -best if x < 0 else best
    raise AssertionError(x)
def forms(v):
    # the plain text and the exponent form of a value, in the layer's spelling
    if v == 0:
        return '0', '0'
    sign, digits, exp = v.as_tuple()
    ds = ''.join(map(str, digits)).rstrip('0') or '0'
    top = len(digits) + exp - 1
    plain = format(v.normalize(), 'f')
    if plain.startswith('0.'):
        plain = plain[1:]
    elif plain.startswith('-0.'):
        plain = '-' + plain[2:]
    mant = ds[0] + ('.' + ds[1:] if len(ds) > 1 else '')
    expo = ('-' if sign else '') + mant + 'E' + ('-' if top < 0 else '+') + str(abs(top))
    return plain, expo
bad = 0
for line in rows.strip().split('\n'):
    kind, source, size, state, ind, text = line.split('|')
    size, ind = int(size), int(ind)
    x = float.fromhex(source) if kind == 'R' else float(source) if kind == 'D' else None
    v = Decimal(source) if kind == 'N' else Decimal(repr(x)) if kind == 'D' else float_shortest(x)
    room = {'N': 46, 'D': 24, 'R': 15}[kind]
    usable = min(size - 1, room)
    plain, expo = forms(v)
    whole = min(len(plain), len(expo)) if kind == 'N' else (len(plain) if len(plain) <= room else len(expo))
    if kind != 'N' and state != 'OK':
        # no room for every digit: the 15 a DOUBLE (6 a REAL) keeps in text decide
        v = Context(prec=15 if kind == 'D' else 6, rounding=ROUND_HALF_UP).plus(Decimal(x))
        plain, expo = forms(v)
    integer = v == v.to_integral_value()
    needed = min(len(plain), len(expo)) if integer else len(plain.split('.')[0] or '0') if not plain.startswith(('.', '-.')) else (2 if plain.startswith('-') else 1)
    ok = True
    if state == '22003':
        ok = needed > usable or (not integer and min(len(plain), len(expo)) > usable)
    elif state == 'OK':
        ok = Decimal(text) == v and len(text) <= usable and ind == len(text)
    elif state == '01004':
        ok = (len(text) <= usable and int(Decimal(text)) == int(v) and ind == whole
              and not text.endswith(('E', '+', '-')))
    else:
        ok = False
    if not ok:
        bad += 1
        if bad < 20:
            print('BAD', line, needed, usable, plain, expo)
print('CHECKED', len(rows.strip().split('\n')))
)PY";
    std::string sVerdict = RunPython( sCheck, true );
    // The last line proves that the script ran to its end over every row. Without this check a
    // script that broke off early would print no BAD and pass.
    EXPECT_NE( sVerdict.find( "CHECKED 6000" ), std::string::npos ) << sVerdict;
    // The script prints no more than 19 failing rows, each with the room it needed, the room it
    // had and both forms of the value.
    EXPECT_EQ( sVerdict.find( "BAD" ), std::string::npos ) << sVerdict;
}

} // namespace
