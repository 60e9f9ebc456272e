/*
 * dtlIntegerTest.cpp: integers from numeric text (rounded and truncated),
 * integers as decimal text, and the native integer types.
 */
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <dtd.h>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

// Passed for a precision or scale argument that has no meaning for the type under test.
#define NA DTL_NOT_APPLICABLE

// One text carries two expectations because the two readers can disagree: "9223372036854775807.5"
// overflows when rounded up, yet truncates to STL_INT64_MAX.
struct ParseCase
{
    const char * mText;
    stlInt32     mRoundCode;    /* 0: parses */
    // Looked at only when the matching code is 0; failing rows put 0 here as a filler.
    stlInt64     mRounded;
    stlInt32     mTruncCode;
    stlInt64     mTruncated;
};

// Code 12005 marks a number that does not fit and 12006 a text that is not a number. "15E-1" is
// 1.5, so it gives 2 rounded and 1 truncated. "E5" and "+E5" read as 0, while ".E5" and "1E" are
// refused. The huge exponents are chosen to expose wrapping: 18446744073709551617 is 2^64 + 1,
// which would wrap to 1 and turn "1E18446744073709551617" into 10. A zero mantissa gives 0
// whatever its exponent.
const ParseCase PARSE_CASES[] =
{
    { "12.5", 0, 13, 0, 12 },
    { "-12.5", 0, -13, 0, -12 },
    { "12.49", 0, 12, 0, 12 },
    { "0.5", 0, 1, 0, 0 },
    { "0.49", 0, 0, 0, 0 },
    { "-0.5", 0, -1, 0, 0 },
    { "1.5E1", 0, 15, 0, 15 },
    { "15E-1", 0, 2, 0, 1 },
    { "1E19", 12005, 0, 12005, 0 },
    { "9223372036854775807", 0, STL_INT64_MAX, 0, STL_INT64_MAX },
    { "9223372036854775808", 12005, 0, 12005, 0 },
    { "-9223372036854775808", 0, STL_INT64_MIN, 0, STL_INT64_MIN },
    { "-9223372036854775809", 12005, 0, 12005, 0 },
    { "9223372036854775807.5", 12005, 0, 0, STL_INT64_MAX },
    { "E5", 0, 0, 0, 0 },
    { "+E5", 0, 0, 0, 0 },
    { " + 7 ", 0, 7, 0, 7 },
    { "\t-  42\n\r\v\f", 0, -42, 0, -42 },
    { "007", 0, 7, 0, 7 },
    { ".5", 0, 1, 0, 0 },
    { "5.", 0, 5, 0, 5 },
    { "123E-5", 0, 0, 0, 0 },
    { "0.0005E4", 0, 5, 0, 5 },
    { "9.5E-1", 0, 1, 0, 0 },
    { "1000000000000000000E-18", 0, 1, 0, 1 },
    { "0E25", 0, 0, 0, 0 },
    { "0.000E99999999999999999999", 0, 0, 0, 0 },
    /* exponents far beyond 64 bits saturate instead of wrapping around */
    { "1E99999999999999999999", 12005, 0, 12005, 0 },
    { "1E18446744073709551617", 12005, 0, 12005, 0 },
    { "1E-99999999999999999999", 0, 0, 0, 0 },
    { "5E-18446744073709551615", 0, 0, 0, 0 },
    { "1E", 12006, 0, 12006, 0 },
    { "1.2.3", 12006, 0, 12006, 0 },
    { "1 2", 12006, 0, 12006, 0 },
    { ".", 12006, 0, 12006, 0 },
    { ".E5", 12006, 0, 12006, 0 },
    { "", 12006, 0, 12006, 0 },
    { "   ", 12006, 0, 12006, 0 },
    { "-", 12006, 0, 12006, 0 },
    { "0x10", 12006, 0, 12006, 0 },
    { "1e+", 12006, 0, 12006, 0 },
};

TEST( IntegerTextTest, TextReadsRoundedHalfAwayAndTruncated )
{
    for( const ParseCase & sCase : PARSE_CASES )
    {
        // The parsers take an explicit length, so the text is not required to end at a NUL.
        stlInt64 sLength = (stlInt64)strlen( sCase.mText );
        stlInt64 sValue = 0;
        Errors   sErrors;

        SCOPED_TRACE( sCase.mText );

        stlStatus sStatus = dtdToInt64FromString( sCase.mText, sLength, &sValue, &sErrors );
        if( sCase.mRoundCode == 0 )
        {
            // ASSERT leaves the whole test on the first unexpected failure, so the value is
            // compared only after a successful parse.
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( sValue, sCase.mRounded );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mRoundCode );
        }

        // The error object is shared by both calls, so it is emptied here; otherwise a code left
        // by the rounding reader could satisfy the check on the truncating one.
        sErrors.Clear();
        sStatus = dtdToInt64FromStringWithoutRound( sCase.mText, sLength, &sValue, &sErrors );
        if( sCase.mTruncCode == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( sValue, sCase.mTruncated );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mTruncCode );
        }
    }
}

// The table above checks codes from the dtd functions; this test goes through the dtlGetInteger
// functions and compares the message text, one malformed input and one that is too large.
TEST( IntegerTextTest, ErrorMessagesAreTheLayersOwn )
{
    stlInt64 sValue;
    Errors   sErrors;

    /* trailing NULs within the length are trimmed like blanks */
    ASSERT_EQ( dtdToInt64FromString( "42\0\0", 4, &sValue, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sValue, 42 );

    EXPECT_EQ( dtlGetIntegerFromString( "abc", 3, &sValue, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "data value is not a numeric literal" );
    EXPECT_EQ( dtlGetIntegerFromStringWithoutRound( "1E30", 4, &sValue, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "conversion of data would result in loss of whole digits" );
}

/* Random texts in the grammar against Python's decimal: half-up and toward-zero integers. */
TEST( IntegerTextTest, ValuesMatchPythonDecimalRounding )
{
    // Each output row holds the text, the half-up integer and the truncated integer, with E
    // standing for a result outside the signed 64-bit range. A precision of 200 keeps Decimal from
    // rounding the number itself, and the fixed seed makes failures repeatable. When both digit
    // runs come out empty, the text becomes ".5", so there is at least one digit. Python's
    // ROUND_HALF_UP sends ties away from zero, so -2.5 becomes -3, as the layer does.
    const std::string sScript = R"PY(
import random
from decimal import Decimal, ROUND_HALF_UP, ROUND_DOWN, getcontext
getcontext().prec = 200
random.seed(20261214)
lo, hi = -2**63, 2**63 - 1
for i in range(3000):
    ip = ''.join(random.choice('0123456789') for _ in range(random.randint(0, 21)))
    fp = ''.join(random.choice('0123456789') for _ in range(random.randint(0, 12)))
    text = random.choice(['', '-', '+']) + ip
    if fp or not ip:
        text += '.' + (fp or '5')
    if random.random() < 0.4:
        text += random.choice('eE') + random.choice(['', '+', '-']) + str(random.randint(0, 25))
    d = Decimal(text)
    out = [text]
    for mode in (ROUND_HALF_UP, ROUND_DOWN):
        v = int(d.to_integral_value(rounding=mode))
        out.append(str(v) if lo <= v <= hi else 'E')
    print('\t'.join(out))
)PY";
    std::string sOutput = RunPython( sScript );
    stlInt32    sChecked = 0;

    ASSERT_FALSE( sOutput.empty() ) << "python3 is needed for the oracle";
    for( const std::vector<std::string> & sRow : SplitLines( sOutput ) )
    {
        // The row is indexed up to column 2 below, so a malformed line has to stop the test here.
        ASSERT_EQ( sRow.size(), 3u );
        for( stlInt32 sMode = 0; sMode < 2; sMode++ )
        {
            stlInt64 sValue = 0;
            Errors   sErrors;
            // Mode 0 is the rounding reader and is compared with column 1; mode 1 is the
            // truncating reader and is compared with column 2.
            stlStatus sStatus = ( sMode == 0 ) ?
                dtdToInt64FromString( sRow[0].c_str(), sRow[0].size(), &sValue, &sErrors ) :
                dtdToInt64FromStringWithoutRound( sRow[0].c_str(), sRow[0].size(), &sValue, &sErrors );
            if( sRow[1 + sMode] == "E" )
            {
                EXPECT_EQ( sStatus, STL_FAILURE ) << sRow[0];
                EXPECT_EQ( sErrors.Code(), 12005 ) << sRow[0];
            }
            else
            {
                ASSERT_EQ( sStatus, STL_SUCCESS ) << sRow[0] << ": " << sErrors.Message();
                // The comparison is made as decimal text, so the expected column never has to be
                // parsed by C++ code that could have the same errors.
                EXPECT_EQ( std::to_string( sValue ), sRow[1 + sMode] ) << sRow[0] << " mode " << sMode;
            }
            sChecked++;
        }
    }
    // 3000 rows times two readers. The count catches a script that stopped early but still printed
    // some correct rows.
    EXPECT_EQ( sChecked, 6000 );
}

TEST( IntegerTextTest, UnsignedTextReadsTwentyDigitsAndRefusesMinus )
{
    struct Case { const char * mText; stlInt32 mCode; stlUInt64 mValue; };
    // The first rows sit on both sides of 2^64 - 1. A fraction on the maximum does not push it
    // over: "18446744073709551615.9" still reads as the maximum, whereas the signed reader fails
    // on its own maximum plus .5. Away from that limit rounding applies, so "12.5" gives 13. A
    // minus sign is accepted when the result is zero, as in "-0.4", but "-1" is out of range.
    const Case sCases[] =
    {
        { "18446744073709551615", 0, STL_UINT64_MAX },
        { "18446744073709551615.9", 0, STL_UINT64_MAX },
        { "18446744073709551616", 12005, 0 },
        { "99999999999999999999", 12005, 0 },
        { "1E20", 12005, 0 },
        { "9223372036854775808", 0, STL_UINT64_C( 9223372036854775808 ) },
        { "12.5", 0, 13 },
        { "-0.4", 0, 0 },
        { "-1", 12005, 0 },
        { "x", 12006, 0 },
    };

    for( const Case & sCase : sCases )
    {
        stlUInt64 sValue = 0;
        Errors    sErrors;

        stlStatus sStatus = dtdToUInt64FromString( sCase.mText, strlen( sCase.mText ), &sValue, &sErrors );
        if( sCase.mCode == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mText;
            EXPECT_EQ( sValue, sCase.mValue ) << sCase.mText;
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mText;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mText;
        }
    }
}

/* Every digit-group boundary and random values against the C library's %lld / %llu. */
TEST( IntegerTextTest, DecimalTextMatchesTheCLibrary )
{
    std::vector<stlInt64> sValues = { 0, 1, -1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 10001, -1234567,
                                      STL_INT64_MAX, STL_INT64_MIN, STL_INT64_MIN + 1, 100000000, 99990000 };
    // The generator is a xorshift, which would stay at 0 for good if it were seeded with 0.
    stlUInt64 sSeed = 0x9E3779B97F4A7C15ULL;
    stlChar   sText[DTD_INT64_STRING_MAX_SIZE + 1];
    char      sExpected[32];
    stlInt64  sLength;

    for( stlInt32 i = 0; i < 5000; i++ )
    {
        sSeed ^= sSeed << 13; sSeed ^= sSeed >> 7; sSeed ^= sSeed << 17;
        // Shifting by 0 to 63 bits spreads the values over all digit counts instead of bunching
        // them near 19 digits. The negation cannot overflow: it is applied to odd seeds, whose
        // shift is then odd and at least 1, so the shifted value is below 2^63.
        sValues.push_back( (stlInt64)( sSeed >> ( sSeed % 64 ) ) * ( ( sSeed & 1 ) ? -1 : 1 ) );
    }

    for( stlInt64 sValue : sValues )
    {
        // The filler replaces the digits of the previous value, so a converter that writes too
        // little cannot pass on leftovers.
        memset( sText, 'x', sizeof( sText ) );
        dtdInt64ToString( sValue, sText, &sLength );
        snprintf( sExpected, sizeof( sExpected ), "%" PRId64, sValue );
        // The string is built from the returned length, so this checks the length as well as the
        // digits and does not depend on a terminator.
        ASSERT_EQ( std::string( sText, sLength ), sExpected );

        // The same 64 bits are read as unsigned, so negative inputs exercise the large end: -1
        // becomes 18446744073709551615, the longest case with 20 digits.
        dtdUInt64ToString( (stlUInt64)sValue, sText, &sLength );
        snprintf( sExpected, sizeof( sExpected ), "%" PRIu64, (stlUInt64)sValue );
        ASSERT_EQ( std::string( sText, sLength ), sExpected );
        ASSERT_LE( sLength, DTD_INT64_STRING_MAX_SIZE );
    }
}

/*
 * The native integer types
 */
struct NativeCase
{
    // Shown through SCOPED_TRACE, since the double alone would not say which rule a row is about.
    const char * mWhat;
    dtlDataType  mType;
    stlFloat64   mReal;
    stlInt32     mCode;      /* 0: stored */
    stlInt64     mStored;
};

// The range test comes before rounding. 32767.4 would round to a valid 32767 but is refused
// because the double is already above the limit, while -32767.5 lies inside and then rounds to
// -32768. NaN and the infinities are refused with the same code. Doubles between 2^62 and 2^63 are
// 1024 apart, so 9223372036854774784, which is 2^63 - 1024, is the largest one that fits a BIGINT.
const NativeCase REAL_CASES[] =
{
    { "32767.4 is checked before rounding", DTL_TYPE_NATIVE_SMALLINT, 32767.4, 12023, 0 },
    { "32766.6 rounds up", DTL_TYPE_NATIVE_SMALLINT, 32766.6, 0, 32767 },
    { "-32768.4 is out", DTL_TYPE_NATIVE_SMALLINT, -32768.4, 12023, 0 },
    { "-32767.5 rounds away", DTL_TYPE_NATIVE_SMALLINT, -32767.5, 0, -32768 },
    { "NaN", DTL_TYPE_NATIVE_SMALLINT, NAN, 12023, 0 },
    { "2147483647.0", DTL_TYPE_NATIVE_INTEGER, 2147483647.0, 0, 2147483647 },
    { "2147483647.2 is out", DTL_TYPE_NATIVE_INTEGER, 2147483647.2, 12023, 0 },
    { "-2.5 rounds away", DTL_TYPE_NATIVE_INTEGER, -2.5, 0, -3 },
    { "2^63 is out", DTL_TYPE_NATIVE_BIGINT, 9223372036854775808.0, 12023, 0 },
    { "-2^63 fits", DTL_TYPE_NATIVE_BIGINT, -9223372036854775808.0, 0, STL_INT64_MIN },
    { "largest double below 2^63", DTL_TYPE_NATIVE_BIGINT, 9223372036854774784.0, 0, STL_INT64_C( 9223372036854774784 ) },
    { "1e300 is out", DTL_TYPE_NATIVE_BIGINT, 1e300, 12023, 0 },
    { "-inf is out", DTL_TYPE_NATIVE_BIGINT, -INFINITY, 12023, 0 },
    { "0.5 rounds up", DTL_TYPE_NATIVE_BIGINT, 0.5, 0, 1 },
};

// Reads just the width of the type and widens it with its sign. Copying avoids any alignment
// demand on the image. Types other than SMALLINT and INTEGER take the default branch, which reads
// 8 bytes.
stlInt64 LoadNative( dtlDataType aType, const void * aImage )
{
    stlInt16 s16; stlInt32 s32; stlInt64 s64;
    switch( aType )
    {
        case DTL_TYPE_NATIVE_SMALLINT: memcpy( &s16, aImage, 2 ); return s16;
        case DTL_TYPE_NATIVE_INTEGER:  memcpy( &s32, aImage, 4 ); return s32;
        default:                       memcpy( &s64, aImage, 8 ); return s64;
    }
}

TEST( NativeIntegerTest, DoublesAreRangeCheckedThenRoundedHalfAwayFromZero )
{
    for( const NativeCase & sCase : REAL_CASES )
    {
        // A non-zero pattern makes sure that a stored value really came from the setter; an image
        // of zeros could hide a missing write.
        stlInt64     sImage = 0x5555555555555555LL;
        dtlDataValue sValue = { sCase.mType, 8, 0, &sImage };
        // Starts as STL_TRUE so that the later EXPECT_FALSE shows the setter cleared it.
        stlBool      sWithInfo = STL_TRUE;
        stlInt64     sSize = 0;
        Errors       sErrors;

        SCOPED_TRACE( sCase.mWhat );
        stlStatus sStatus = dtlSetValueFromReal( sCase.mType, sCase.mReal, NA, NA, 0, 0, 8, &sValue, &sWithInfo,
                                                 NULL, NULL, &sErrors );
        // The size query is given the same value and has to accept whatever the setter stores; its
        // status is not compared for rows that are refused.
        stlStatus sSizeStatus = dtlGetDataValueBufferSizeFromReal( sCase.mType, sCase.mReal, NA, NA, &sSize, &sErrors );
        if( sCase.mCode == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( LoadNative( sCase.mType, &sImage ), sCase.mStored );
            EXPECT_FALSE( sWithInfo );
            EXPECT_EQ( sSizeStatus, STL_SUCCESS );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mCode );
            // A refused value must leave the length at its initial 0, so the caller does not see
            // stale bytes as data.
            EXPECT_EQ( sValue.mLength, 0 );
        }
    }
}

TEST( NativeIntegerTest, RangeErrorsDifferBySource )
{
    struct Case { dtlDataType mType; const char * mText; stlInt64 mInteger; stlInt32 mTextCode; stlInt32 mIntegerCode; };
    // The text and integer columns are separate inputs, not two forms of one number. Text is
    // rounded before the range check, so "32767.4" is stored here although the double 32767.4 is
    // refused, and "32767.5" becomes 32768 and fails. Narrow types report 12007 for text and 12023
    // for integers. For BIGINT the text already fails while being parsed, hence 12005 for overflow
    // and 12006 for "1x".
    const Case sCases[] =
    {
        { DTL_TYPE_NATIVE_SMALLINT, "32767.4", 32767, 0, 0 },
        { DTL_TYPE_NATIVE_SMALLINT, "32767.5", 32768, 12007, 12023 },
        { DTL_TYPE_NATIVE_SMALLINT, "-32768", -32769, 0, 12023 },
        { DTL_TYPE_NATIVE_INTEGER, "2147483648", 2147483648LL, 12007, 12023 },
        { DTL_TYPE_NATIVE_INTEGER, "-2147483648", -2147483648LL, 0, 0 },
        { DTL_TYPE_NATIVE_BIGINT, "9223372036854775808", STL_INT64_MAX, 12005, 0 },
        { DTL_TYPE_NATIVE_BIGINT, "1x", STL_INT64_MIN, 12006, 0 },
    };

    for( const Case & sCase : sCases )
    {
        stlInt64     sImage = 0;
        dtlDataValue sValue = { sCase.mType, 8, 0, &sImage };
        stlBool      sWithInfo;
        stlInt64     sSize;
        Errors       sErrors;

        SCOPED_TRACE( sCase.mText );
        EXPECT_EQ( dtlSetValueFromString( sCase.mType, sCase.mText, strlen( sCase.mText ), NA, NA, 0, 0, 8, &sValue,
                                          &sWithInfo, NULL, NULL, NULL, NULL, &sErrors ),
                   sCase.mTextCode == 0 ? STL_SUCCESS : STL_FAILURE );
        if( sCase.mTextCode != 0 )
        {
            EXPECT_EQ( sErrors.Code(), sCase.mTextCode );
        }
        sErrors.Clear();
        // Asking for the size must succeed or fail on the same texts as the setter does.
        EXPECT_EQ( dtlGetDataValueBufferSizeFromString( sCase.mType, NA, NA, 0, sCase.mText, strlen( sCase.mText ),
                                                        &sSize, NULL, NULL, &sErrors ),
                   sCase.mTextCode == 0 ? STL_SUCCESS : STL_FAILURE );
        sErrors.Clear();
        EXPECT_EQ( dtlSetValueFromInteger( sCase.mType, sCase.mInteger, NA, NA, 0, 0, 8, &sValue, &sWithInfo,
                                           NULL, NULL, &sErrors ),
                   sCase.mIntegerCode == 0 ? STL_SUCCESS : STL_FAILURE );
        if( sCase.mIntegerCode != 0 )
        {
            EXPECT_EQ( sErrors.Code(), sCase.mIntegerCode );
        }
        else
        {
            // The image was overwritten by the integer setter, so this compares the integer column
            // and not the result of the text.
            EXPECT_EQ( LoadNative( sCase.mType, &sImage ), sCase.mInteger );
        }
    }
}

TEST( NativeIntegerTest, TextOutputIsWholeOrCutButNeverPastTheRoom )
{
    stlInt64     sImage = STL_INT64_MIN;
    dtlDataValue sValue = { DTL_TYPE_NATIVE_BIGINT, 8, 8, &sImage };
    stlChar      sBuffer[32];
    stlInt64     sLength = -1;
    Errors       sErrors;

    // The smallest BIGINT takes 20 characters with its sign, so a room of exactly 20 must be
    // enough, with nothing kept for a terminator.
    ASSERT_EQ( dtlToStringDataValue( &sValue, NA, NA, 20, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "-9223372036854775808" );

    // The filler shows which bytes get written. With a room of 19, one short, the call has to fail
    // before it touches the first byte.
    memset( sBuffer, '#', sizeof( sBuffer ) );
    EXPECT_EQ( dtlToStringDataValue( &sValue, NA, NA, 19, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
    EXPECT_EQ( sBuffer[0], '#' );

    // This variant cuts instead of failing: five bytes hold "-9223", and the byte after them must
    // still be the filler.
    ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, NA, NA, 5, sBuffer, &sLength, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "-9223" );
    EXPECT_EQ( sBuffer[5], '#' );

    stlInt16 sSmall = -32768;
    dtlDataValue sSmallValue = { DTL_TYPE_NATIVE_SMALLINT, 2, 2, &sSmall };
    ASSERT_EQ( dtlToStringDataValue( &sSmallValue, NA, NA, 6, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "-32768" );
}

TEST( NativeIntegerTest, SettersNeverWritePastTheAvailableSize )
{
    stlUInt8     sImage[8];
    // The value claims 8 bytes while the call below offers 3, fewer than the 4 an INTEGER needs.
    // The available size passed in is the limit that counts, so nothing may be written.
    dtlDataValue sValue = { DTL_TYPE_NATIVE_INTEGER, 8, 0, sImage };
    stlBool      sWithInfo;
    Errors       sErrors;

    memset( sImage, 0xEE, sizeof( sImage ) );
    EXPECT_EQ( dtlIntegerSetValueFromReal( 5.0, NA, NA, 0, 0, 3, &sValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
    EXPECT_EQ( sImage[0], 0xEE );
    EXPECT_EQ( sValue.mLength, 0 );
}

/* Unsigned integers as text: stored whole or not at all. */
TEST( UnsignedCharacterTest, UnsignedTextFitsPrecisionAndRoomOrFailsByUnit )
{
    stlChar      sBuffer[32];
    dtlDataValue sValue = { DTL_TYPE_VARCHAR, 32, 0, sBuffer };
    stlBool      sWithInfo = STL_TRUE;
    Errors       sErrors;

    // Six digits do not fit a precision of 5. The unit picks the code: octets give 12002 here, and
    // characters give 12003 further down.
    EXPECT_EQ( dtlVarcharSetValueFromUInt64Integer( 123456, 5, NA, DTL_STRING_LENGTH_UNIT_OCTETS, 0, 32, &sValue,
                                                    &sWithInfo, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
    // Precision 10 would hold the digits, but a room of 4 bytes does not, and the text is not cut
    // to fit.
    EXPECT_EQ( dtlVarcharSetValueFromUInt64Integer( 123456, 10, NA, DTL_STRING_LENGTH_UNIT_OCTETS, 0, 4, &sValue,
                                                    &sWithInfo, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( dtlCharSetValueFromUInt64IntegerWithoutPaddNull( 123456, 5, NA, DTL_STRING_LENGTH_UNIT_CHARACTERS, 0,
                                                                32, &sValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12003 );
    EXPECT_EQ( sValue.mLength, 0 );

    // The maximum has 20 digits and fills the precision exactly.
    ASSERT_EQ( dtlVarcharSetValueFromUInt64Integer( STL_UINT64_MAX, 20, NA, DTL_STRING_LENGTH_UNIT_OCTETS, 0, 32,
                                                    &sValue, &sWithInfo, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sValue.mLength ), "18446744073709551615" );
    // The flag started as STL_TRUE and is still set after a complete store, so callers cannot read
    // it here as a sign of loss.
    EXPECT_TRUE( sWithInfo );

    dtlDataValue sLong = { DTL_TYPE_LONGVARCHAR, 8192, 0, sBuffer };
    // Precision 1 does not limit this type: both digits of 42 are stored.
    ASSERT_EQ( dtlLongvarcharSetValueFromUInt64Integer( 42, 1, NA, DTL_STRING_LENGTH_UNIT_OCTETS, 0, 32, &sLong,
                                                        &sWithInfo, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLong.mLength ), "42" );
}

} // namespace
