/*
 * dtlBooleanRowIdTest.cpp: BOOLEAN and ROWID text forms.
 */
#include <cstring>
#include <dtd.h>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

// Fills the same pair of argument places in the conversion and size calls below, for BOOLEAN and
// ROWID alike, and keeps those long argument lists readable.
#define NA DTL_NOT_APPLICABLE

// One input text with its expected outcome. mByte counts only when mCode is 0; the failure branch
// of the test does not look at it.
struct BooleanCase
{
    // A std::string carries its own length, so a case can hold a NUL byte in the middle or at the
    // end.
    std::string mText;
    stlInt32    mCode;     /* 0: parses */
    stlUInt8    mByte;
};

// Blanks, tabs and line breaks are dropped at both ends but not inside the word, so "TRU E" is
// refused. Digits are refused as text, although the integer 1 converts. The last case passes the
// length 5 explicitly: without it the string would end before the NUL and become a valid TRUE.
const BooleanCase BOOLEAN_CASES[] =
{
    { "  true  ", 0, 1 }, { "False", 0, 0 }, { "TRUE\t", 0, 1 }, { "\n\v\f\rfAlSe", 0, 0 },
    { "1", 12123, 0 }, { "", 12123, 0 }, { "   ", 12123, 0 }, { "T", 12123, 0 }, { "YES", 12123, 0 },
    { "TRUE1", 12123, 0 }, { "TRU E", 12123, 0 }, { std::string( "TRUE\0", 5 ), 12123, 0 },
};

// Makes one wide unit from each byte, without decoding, which gives proper UTF-16 or UTF-32 for
// the ASCII texts used here.
template <typename UNIT>
std::vector<UNIT> Widen( const std::string & aText )
{
    std::vector<UNIT> sUnits;
    for( char sChar : aText )
    {
        // The step through unsigned char prevents sign extension where char is signed: byte 0xE9
        // becomes 0x00E9 and not 0xFFE9.
        sUnits.push_back( (UNIT)(unsigned char)sChar );
    }
    return sUnits;
}

// Each text goes through the narrow, UTF-16 and UTF-32 conversions and the size calculation, which
// must agree on whether it parses. The three conversions write to the same sValue, so the byte is
// saved after each of the first two, before the next can overwrite it.
TEST( BooleanValueTest, TextIsTrueOrFalseInAnyCaseBetweenBlanks )
{
    for( const BooleanCase & sCase : BOOLEAN_CASES )
    {
        // 0x55 is neither boolean byte, so the narrow conversion cannot pass by reporting success
        // without storing anything.
        stlUInt8     sByte = 0x55;
        dtlDataValue sValue = { DTL_TYPE_BOOLEAN, 1, 0, &sByte };
        // Starts as true so that the check for false below shows that the flag was really cleared.
        stlBool      sWithInfo = STL_TRUE;
        stlInt64     sSize;
        Errors       sErrors;

        SCOPED_TRACE( sCase.mText );
        std::vector<stlUInt16> sUtf16 = Widen<stlUInt16>( sCase.mText );
        std::vector<stlUInt32> sUtf32 = Widen<stlUInt32>( sCase.mText );

        stlStatus sNarrow = dtlBooleanSetValueFromString( sCase.mText.data(), sCase.mText.size(), NA, NA, 0, 0, 1,
                                                          &sValue, &sWithInfo, NULL, NULL, NULL, NULL, &sErrors );
        stlUInt8 sNarrowByte = sByte;
        // The wide length is in bytes. The one extra byte cannot form a unit and must not change
        // the outcome: "  true  " passes 8 * 2 + 1 = 17 and still parses as 8 units.
        stlStatus sWide16 = dtlBooleanSetValueFromWCharString( DTL_UNICODE_UTF16, sUtf16.data(), sUtf16.size() * 2 + 1,
                                                               NA, NA, 0, 0, 1, &sValue, &sWithInfo, NULL, NULL,
                                                               &sErrors );
        stlUInt8 sWide16Byte = sByte;
        stlStatus sWide32 = dtlBooleanSetValueFromWCharString( DTL_UNICODE_UTF32, sUtf32.data(), sUtf32.size() * 4,
                                                               NA, NA, 0, 0, 1, &sValue, &sWithInfo, NULL, NULL,
                                                               &sErrors );
        stlStatus sSizeStatus = dtlGetDataValueBufferSizeFromString( DTL_TYPE_BOOLEAN, NA, NA, 0, sCase.mText.data(),
                                                                     sCase.mText.size(), &sSize, NULL, NULL,
                                                                     &sErrors );
        // mCode only selects the branch. The statuses use ASSERT because the stored byte means
        // something only after success; a failed ASSERT ends the whole test, not just this case.
        if( sCase.mCode == 0 )
        {
            ASSERT_EQ( sNarrow, STL_SUCCESS );
            ASSERT_EQ( sWide16, STL_SUCCESS );
            ASSERT_EQ( sWide32, STL_SUCCESS );
            EXPECT_EQ( sSizeStatus, STL_SUCCESS );
            EXPECT_EQ( sNarrowByte, sCase.mByte );
            EXPECT_EQ( sWide16Byte, sCase.mByte );
            EXPECT_EQ( sByte, sCase.mByte );
            EXPECT_EQ( sValue.mLength, 1 );
            EXPECT_FALSE( sWithInfo );
        }
        else
        {
            EXPECT_EQ( sNarrow, STL_FAILURE );
            EXPECT_EQ( sWide16, STL_FAILURE );
            EXPECT_EQ( sWide32, STL_FAILURE );
            EXPECT_EQ( sSizeStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), 12123 );
            EXPECT_EQ( sErrors.Message(), "data is not boolean literal" );
            EXPECT_EQ( sValue.mLength, 0 );
        }
    }

    /* a wide unit is compared whole: U+0154 has the low byte of T */
    const stlUInt16 sFake[] = { 0x0154, 'R', 'U', 'E' };
    stlUInt8        sByte;
    dtlDataValue    sValue = { DTL_TYPE_BOOLEAN, 1, 0, &sByte };
    stlBool         sWithInfo;
    Errors          sErrors;
    EXPECT_EQ( dtlBooleanSetValueFromWCharString( DTL_UNICODE_UTF16, sFake, sizeof( sFake ), NA, NA, 0, 0, 1,
                                                  &sValue, &sWithInfo, NULL, NULL, &sErrors ), STL_FAILURE );
}

// The steps build on each other: the byte stored from the integer 1 is the one later turned into
// text, so the order matters.
TEST( BooleanValueTest, IntegersZeroAndOneOnlyAndTextBothWays )
{
    stlUInt8     sByte = 0;
    dtlDataValue sValue = { DTL_TYPE_BOOLEAN, 1, 0, &sByte };
    stlBool      sWithInfo;
    stlChar      sBuffer[8];
    stlInt64     sLength;
    stlInt64     sSize;
    Errors       sErrors;

    ASSERT_EQ( dtlBooleanSetValueFromInteger( 1, NA, NA, 0, 0, 1, &sValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sByte, 1 );
    // The lower bound is tried here and the upper bound, 2, with the size function, so both entry
    // points have to apply the range.
    EXPECT_EQ( dtlBooleanSetValueFromInteger( -1, NA, NA, 0, 0, 1, &sValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12025 );
    EXPECT_EQ( sErrors.Message(), "data is less than 0 or greater than or equal to 2" );
    EXPECT_EQ( dtlGetDataValueBufferSizeFromInteger( DTL_TYPE_BOOLEAN, NA, NA, 2, &sSize, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12025 );

    // This also needs the refused -1 above to have left the value reading as true. The text is
    // built from sLength, so no terminating NUL is relied on.
    ASSERT_EQ( dtlToStringDataValue( &sValue, NA, NA, 5, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "TRUE" );
    // The available-size form cuts the text to fit and still succeeds, unlike the plain form,
    // which fails further down when the buffer is too small.
    ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, NA, NA, 2, sBuffer, &sLength, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "TR" );

    // sValue points at sByte and keeps its length of 1, so changing the byte directly turns the
    // value into false.
    sByte = 0;
    ASSERT_EQ( dtlToStringDataValue( &sValue, NA, NA, 5, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "FALSE" );
    // FALSE needs 5 bytes, so a buffer size of 4 is one short and gives an error instead of
    // "FALS".
    EXPECT_EQ( dtlToStringDataValue( &sValue, NA, NA, 4, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );

    EXPECT_EQ( *(const stlUInt8 *)dtlBooleanTrue.mValue, 1 );
    EXPECT_EQ( *(const stlUInt8 *)dtlBooleanFalse.mValue, 0 );
    // A null value is recognised by its length of 0, not by its byte.
    EXPECT_EQ( dtlBooleanNull.mLength, 0 );
}

/* The text of a ROWID, from its four parts, and back. */
std::string RowIdText( stlUInt64 aFirst, stlInt32 aSecond, stlInt32 aThird, stlInt32 aFourth )
{
    dtlRowId     sRowId;
    dtlDataValue sValue = { DTL_TYPE_ROWID, 16, 0, &sRowId };
    stlChar      sBuffer[32];
    // If the conversion fails without setting a length, the function returns an empty string
    // instead of reading an undefined number of characters.
    stlInt64     sLength = 0;
    Errors       sErrors;

    // EXPECT is required here: the fatal ASSERT forms of GoogleTest return without a value and do
    // not compile in a function that returns a string.
    EXPECT_EQ( dtlRowIdSetValueFromRowIdInfo( aFirst, aSecond, aThird, aFourth, &sValue ), STL_SUCCESS );
    EXPECT_EQ( sValue.mLength, 16 );
    // The text is 11 + 3 + 6 + 3 = 23 characters, with no room counted for a terminator.
    EXPECT_EQ( dtlToStringDataValue( &sValue, NA, NA, 23, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
    return std::string( sBuffer, sLength );
}

// Each digit carries 6 bits, highest first, from A = 0 to / = 63. The leading digit of a group
// gets the bits left over: 64 - 60 = 4 in the first group, 16 - 12 = 4 in the second and fourth,
// and 32 - 30 = 2 in the third. Full groups therefore start with P (15), or D (3) in the third.
TEST( RowIdValueTest, PartsBecomeGroupsOfElevenThreeSixAndThreeDigits )
{
    EXPECT_EQ( RowIdText( 1, 2, 3, 4 ), "AAAAAAAAAAB" "AAC" "AAAAAD" "AAE" );
    // The third part is signed in the call but is written as its 32-bit pattern, so -1 gives the
    // largest group and no sign.
    EXPECT_EQ( RowIdText( STL_UINT64_MAX, 0xFFFF, -1, 0xFFFF ), "P//////////" "P//" "D/////" "P//" );
    EXPECT_EQ( RowIdText( 0, 0, 0, 0 ), "AAAAAAAAAAA" "AAA" "AAAAAA" "AAA" );
    /* only the low 16 bits of the second and fourth parts count */
    EXPECT_EQ( RowIdText( 64, 0x10000 | 63, 64, 0x7FFF0001 ), "AAAAAAAAABA" "AA/" "AAAABA" "AAB" );
}

/* Against an independent rendering in Python of the same grouping. */
TEST( RowIdValueTest, TextMatchesPythonAndParsesBackToTheSameImage )
{
    // Prints one row per ROWID: the 16-byte image in hex, a tab, then the text. The image holds
    // the parts in order, each with its high byte first, whatever the byte order of the machine.
    // The fixed seed makes repeated runs produce the same rows.
    const std::string sScript = R"PY(
import random
random.seed(24)
A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
def group(v, n):
    return ''.join(A[(v >> (6 * (n - 1 - i))) & 63] for i in range(n))
for i in range(500):
    a, b, c, d = random.getrandbits(64), random.getrandbits(16), random.getrandbits(32), random.getrandbits(16)
    img = a.to_bytes(8, 'big') + b.to_bytes(2, 'big') + c.to_bytes(4, 'big') + d.to_bytes(2, 'big')
    print(img.hex() + '\t' + group(a, 11) + group(b, 3) + group(c, 6) + group(d, 3))
)PY";
    std::string sOutput = RunPython( sScript );
    stlInt32    sRows = 0;

    // Without Python the test fails instead of passing with no rows compared.
    ASSERT_FALSE( sOutput.empty() ) << "python3 is needed for the oracle";
    for( const std::vector<std::string> & sRow : SplitLines( sOutput ) )
    {
        stlUInt8     sImage[16];
        stlUInt8     sParsed[16];
        // The length is already 16 because the image is copied in directly, while sBack starts at
        // 0 and has to be filled by the parser.
        dtlDataValue sValue = { DTL_TYPE_ROWID, 16, 16, sImage };
        dtlDataValue sBack = { DTL_TYPE_ROWID, 16, 0, sParsed };
        stlChar      sBuffer[32];
        stlInt64     sLength;
        stlBool      sWithInfo;
        Errors       sErrors;
        std::string  sImageBytes = FromHex( sRow[0] );

        // Guards the copy below, which reads 16 bytes whatever the hex column held.
        ASSERT_EQ( sImageBytes.size(), sizeof( sImage ) );
        memcpy( sImage, sImageBytes.data(), sizeof( sImage ) );
        ASSERT_EQ( dtlToStringDataValue( &sValue, NA, NA, 23, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
        ASSERT_EQ( std::string( sBuffer, sLength ), sRow[1] );
        ASSERT_EQ( dtlRowIdSetValueFromString( sRow[1].data(), sRow[1].size(), NA, NA, 0, 0, 16, &sBack, &sWithInfo,
                                               NULL, NULL, NULL, NULL, &sErrors ), STL_SUCCESS );
        // Comparing images, not texts, shows that the parser restores every bit and does not
        // merely accept the text.
        ASSERT_EQ( memcmp( sImage, sParsed, 16 ), 0 );
        sRows++;
    }
    // Catches output that was cut short, which the loop alone would accept.
    EXPECT_EQ( sRows, 500 );
}

TEST( RowIdValueTest, MalformedTextIsRefusedAndLeavesTheLength )
{
    // The leading digits are refused because the group would overflow its part: Q is 16, and 16 *
    // 64^10 is 2^64; in the third group E is 4, and 4 * 64^5 is 2^32. Text of the wrong length is
    // refused too, including the empty one.
    const char * sBad[] =
    {
        "QAAAAAAAAAB" "AAC" "AAAAAD" "AAE",      /* first digit 16 */
        "AAAAAAAAAAB" "QAC" "AAAAAD" "AAE",
        "AAAAAAAAAAB" "AAC" "EAAAAD" "AAE",      /* third group's first digit above 3 */
        "AAAAAAAAAAB" "AAC" "AAAAAD" "QAE",
        "AAAAAAAAAAB" "AAC" "AAAAAD" "AA*",      /* outside the alphabet */
        "AAAAAAAAAAB" "AAC" "AAAAAD" "AA",       /* 22 characters */
        "AAAAAAAAAAB" "AAC" "AAAAAD" "AAEA",     /* 24 */
        "",
    };

    for( const char * sText : sBad )
    {
        stlUInt8     sImage[16];
        // The length 7 is neither 0 nor 16, so a refused text that reset or set the length would
        // be noticed.
        dtlDataValue sValue = { DTL_TYPE_ROWID, 16, 7, sImage };
        stlBool      sWithInfo;
        Errors       sErrors;

        EXPECT_EQ( dtlRowIdSetValueFromString( sText, strlen( sText ), NA, NA, 0, 0, 16, &sValue, &sWithInfo,
                                               NULL, NULL, NULL, NULL, &sErrors ), STL_FAILURE ) << sText;
        EXPECT_EQ( sErrors.Code(), 12127 );
        EXPECT_EQ( sErrors.Message(), "invalid ROWID" );
        EXPECT_EQ( sValue.mLength, 7 );
    }

    /* a wide unit above 127 whose low byte is a letter of the alphabet */
    std::vector<stlUInt16> sWide = Widen<stlUInt16>( "AAAAAAAAAAB" "AAC" "AAAAAD" "AAE" );
    stlUInt8               sImage[16];
    dtlDataValue           sValue = { DTL_TYPE_ROWID, 16, 0, sImage };
    stlBool                sWithInfo;
    Errors                 sErrors;
    // The low byte of 0x0141 is 0x41, the same A that stood here, so a reader that drops the high
    // byte would accept the text.
    sWide[5] = 0x0141;
    EXPECT_EQ( dtlRowIdSetValueFromWCharString( DTL_UNICODE_UTF16, sWide.data(), 46, NA, NA, 0, 0, 16, &sValue,
                                                &sWithInfo, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12127 );
}

TEST( RowIdValueTest, WideTextBothWaysAndCutText )
{
    std::string            sText = "AAAAAAAAAAB" "AAC" "AAAAAD" "AAE";
    std::vector<stlUInt16> sUtf16 = Widen<stlUInt16>( sText );
    std::vector<stlUInt32> sUtf32 = Widen<stlUInt32>( sText );
    stlUInt8               sImage[16];
    dtlDataValue           sValue = { DTL_TYPE_ROWID, 16, 0, sImage };
    // Holds 96 bytes, enough for 23 UTF-32 units, and also serves as a plain byte area for the
    // UTF-16 output.
    stlUInt32              sWide[24];
    stlChar                sBuffer[32];
    stlInt64               sLength;
    stlBool                sWithInfo;
    Errors                 sErrors;

    // 47 bytes are 23 units and one byte over; the incomplete unit is ignored.
    ASSERT_EQ( dtlRowIdSetValueFromWCharString( DTL_UNICODE_UTF16, sUtf16.data(), 47, NA, NA, 0, 0, 16, &sValue,
                                                &sWithInfo, NULL, NULL, &sErrors ), STL_SUCCESS );
    // Likewise 95 is 23 * 4 + 3, so the three spare bytes do not count.
    ASSERT_EQ( dtlRowIdSetValueFromWCharString( DTL_UNICODE_UTF32, sUtf32.data(), 95, NA, NA, 0, 0, 16, &sValue,
                                                &sWithInfo, NULL, NULL, &sErrors ), STL_SUCCESS );
    // 91 bytes hold only 22 whole units, one digit short. The output checks that follow need this
    // failure to leave the value parsed before it intact.
    EXPECT_EQ( dtlRowIdSetValueFromWCharString( DTL_UNICODE_UTF32, sUtf32.data(), 91, NA, NA, 0, 0, 16, &sValue,
                                                &sWithInfo, NULL, NULL, &sErrors ), STL_FAILURE );

    // Buffer size and returned length are in bytes, not units: 23 * 4 = 92.
    ASSERT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF32, &sValue, NA, NA, 92, sWide, &sLength, NULL, NULL,
                                          &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sLength, 92 );
    // Index 10 is the last digit of the first group and index 22 the last of the whole text, so
    // both show that units sit at the right positions.
    EXPECT_EQ( sWide[10], (stlUInt32)'B' );
    EXPECT_EQ( sWide[22], (stlUInt32)'E' );
    ASSERT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF16, &sValue, NA, NA, 46, sWide, &sLength, NULL, NULL,
                                          &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sLength, 46 );
    // One byte less than the 46 needed is an error; this form does not shorten the text.
    EXPECT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF16, &sValue, NA, NA, 45, sWide, &sLength, NULL, NULL,
                                          &sErrors ), STL_FAILURE );

    // The filler is outside the ROWID alphabet, so the check of sBuffer[10] reveals a write beyond
    // the 10 bytes offered.
    memset( sBuffer, '#', sizeof( sBuffer ) );
    ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, NA, NA, 10, sBuffer, &sLength, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "AAAAAAAAAA" );
    EXPECT_EQ( sBuffer[10], '#' );
    // The plain form refuses 22 bytes for 23 characters, although the available-size form has just
    // accepted 10.
    EXPECT_EQ( dtlToStringDataValue( &sValue, NA, NA, 22, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
}

} // namespace
