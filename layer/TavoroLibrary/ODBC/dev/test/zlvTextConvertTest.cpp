/*
 * zlvTextConvertTest.cpp: the wide-character helpers and the connection's
 * three text conversions (SQL text, result text, messages), passing text
 * through or converting between the client and database character sets.
 *
 * Multi-byte expectations come from Python's codecs (cp949 is UHC).
 */
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>
#include <zlTestSupport.h>
#include <zlc.h>
#include <zlvConvert.h>
#include <zlvTestSupport.h>

using namespace zltest;
using zlvtest::FromHex;

namespace
{

// Checks how text is cut, sized, terminated and reported on its way between application buffers
// and the database character set. Tests call the zlv functions directly, mostly with the fixture's
// connected statement, and compare the bytes, lengths and errors that come back. SetCharsets
// alters the connection behind mS to stand for a client and database pair, and tests that need a
// conversion library skip when UseConversionLibraries returns false. One error stack serves a
// whole test and is cleared only in SetUp, so a second expected failure needs it cleared again by
// hand.
class TextConvertTest : public ConnectedFixture
{
protected:
    void SetUp() override
    {
        ConnectedFixture::SetUp();
        // mStmt is ready only once the base SetUp has run, so this cast has to follow it.
        mS = (zlsStmt *)mStmt;
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    void SetCharsets( dtlCharacterSetID aClient, dtlCharacterSetID aDb )
    {
        mS->mDbc->mClientCharset = aClient;
        mS->mDbc->mDbCharset = aDb;
        // Chosen again after both sets are stored, because the call receives only the connection
        // and can see the new pair nowhere else.
        zlcChooseConvertFuncVector( mS->mDbc );
    }

    bool UseConversionLibraries()
    {
        // The qualifier is needed: inside the class the bare name would find this member and
        // recurse.
        return zltest::UseConversionLibraries( "libvellumbasecvtUHC_64.so" );
    }

    bool OnlyError( stlInt32 aCode, const char * aDetail )
    {
        // An mTop of 0 means exactly one entry, so an error left on the stack by an earlier call
        // also makes this false.
        return mErrorStack.mTop == 0 && mErrorStack.mErrorData[0].mErrorCode == aCode &&
               std::strcmp( mErrorStack.mErrorData[0].mDetailErrorMessage, aDetail ) == 0;
    }

    zlsStmt       * mS = NULL;
    stlErrorStack   mErrorStack;
};

/*
 * zlvCharToWchar
 */
TEST_F( TextConvertTest, CharToWcharFillsAllButOneUnitAndReportsTheFullLength )
{
    SQLWCHAR sBuffer[8];
    stlInt64 sOffset = 0;
    stlInt64 sLength = -1;

    // The fill value marks units the conversion did not touch, which lets the checks below detect
    // a write past the given capacity.
    for( SQLWCHAR & sUnit : sBuffer )
    {
        sUnit = 0x5A5A;
    }
    // A capacity of 5 leaves four units for text and one for the zero, so "abcd" is written and
    // the offset advances to 4, while the length still reports all 10.
    ASSERT_EQ( zlvCharToWchar( DTL_UTF8, "abcdefghij", 10, sBuffer, 5, &sOffset, &sLength, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sLength, 10 );
    EXPECT_EQ( sOffset, 4 );
    EXPECT_EQ( sBuffer[3], (SQLWCHAR)'d' );
    EXPECT_EQ( sBuffer[4], 0 );
    EXPECT_EQ( sBuffer[5], 0x5A5A );

    sOffset = 0;
    sBuffer[0] = 0x5A5A;
    // With a capacity of 0 not even the terminator may be written, yet the full length is still
    // reported. The offset is put back to 0 first because the previous call left 4 in it.
    ASSERT_EQ( zlvCharToWchar( DTL_UTF8, "abcdefghij", SQL_NTS, sBuffer, 0, &sOffset, &sLength, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sLength, 10 );
    EXPECT_EQ( sOffset, 0 );
    EXPECT_EQ( sBuffer[0], 0x5A5A );

    // A NULL text counts as empty: the length is 0 and the buffer still gets its terminator. The
    // offset pointer may be NULL too.
    ASSERT_EQ( zlvCharToWchar( DTL_UTF8, NULL, SQL_NTS, sBuffer, 8, NULL, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sLength, 0 );
    EXPECT_EQ( sBuffer[0], 0 );

    // SQL_NTS is -3, so -2 is neither that marker nor a length and has to be refused.
    EXPECT_EQ( zlvCharToWchar( DTL_UTF8, "a", -2, sBuffer, 8, NULL, &sLength, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( OnlyError( 19007, ZLV_DETAIL_NEGATIVE_LENGTH ) );
}

/* A cut ends at a whole character; the zero unit follows the last unit written. */
TEST_F( TextConvertTest, CharToWcharCutLeavesNoStaleUnitBeforeTheTerminator )
{
    SQLWCHAR sBuffer[4] = { 0x5A5A, 0x5A5A, 0x5A5A, 0x5A5A };
    stlInt64 sOffset = 0;
    stlInt64 sLength = 0;

    /* a, U+1F600 (two units): room for two units besides the zero */
    ASSERT_EQ( zlvCharToWchar( DTL_UTF8, "a\xF0\x9F\x98\x80", 5, sBuffer, 3, &sOffset, &sLength, &mErrorStack ),
               STL_SUCCESS );
    // The letter takes one of the two usable units, and the surrogate pair needs two more, so it
    // is left out whole. The zero then belongs at index 1, directly after the letter, not at the
    // last index of the capacity. The reported length stays 1 + 2 = 3.
    EXPECT_EQ( sBuffer[0], (SQLWCHAR)'a' );
    EXPECT_EQ( sBuffer[1], 0 );
    EXPECT_EQ( sLength, 3 );
    EXPECT_EQ( sOffset, 1 );
}

/*
 * zlvWcharToChar and the buffer sizers
 */
TEST_F( TextConvertTest, WcharToCharCutsInsideTheBufferAtWholeCharacters )
{
    const SQLWCHAR sText[] = { 'a', 0x00E9, 0x20AC, 'b', 0 };   /* a, e acute, euro sign, b */
    char           sBuffer[8];
    stlInt64       sLength = 0;

    std::memset( sBuffer, 'Z', sizeof( sBuffer ) );
    // The characters take 1, 2, 3 and 1 bytes in UTF-8, 7 together. A capacity of 5 leaves 4 for
    // text: the first two use 3, and the euro sign would reach 6, so the cut falls at 3 and one
    // byte goes unused.
    ASSERT_EQ( zlvWcharToChar( sText, SQL_NTS, DTL_UTF8, sBuffer, 5, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sLength, 7 );
    EXPECT_STREQ( sBuffer, "a\xC3\xA9" );
    // Index 5 is the first byte beyond the stated capacity and must keep its fill.
    EXPECT_EQ( sBuffer[5], 'Z' );

    // A capacity of 8 is the exact fit, 7 bytes and the terminator. The expected literal is split
    // before the b because a hex escape would otherwise take that letter as another digit.
    ASSERT_EQ( zlvWcharToChar( sText, SQL_NTS, DTL_UTF8, sBuffer, 8, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer ), "a\xC3\xA9\xE2\x82\xAC" "b" );

    const SQLWCHAR sEmpty[] = { 0 };
    ASSERT_EQ( zlvWcharToChar( sEmpty, SQL_NTS, DTL_UTF8, sBuffer, 8, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sLength, 0 );
    EXPECT_EQ( sBuffer[0], '\0' );

    EXPECT_EQ( zlvWcharToChar( sText, -5, DTL_UTF8, sBuffer, 8, &sLength, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( OnlyError( 19007, ZLV_DETAIL_NEGATIVE_LENGTH ) );
}

TEST_F( TextConvertTest, BufferSizersHoldTheConvertedTextAndItsTerminator )
{
    stlRegionMem sRegion;
    SQLWCHAR   * sWide = NULL;
    stlChar    * sNarrow = NULL;
    stlInt64     sSize = -1;
    const SQLWCHAR sThree[] = { 'x', 'y', 'z', 0 };
    const SQLWCHAR sEmpty[] = { 0 };

    ASSERT_EQ( stlCreateRegionAllocator( &sRegion, 4096, 4096, &mErrorStack ), STL_SUCCESS );

    // The size is in bytes: three characters and a terminator at two bytes each make 8.
    ASSERT_EQ( zlvAllocWcharBuffer( "abc", 3, &sWide, &sSize, &sRegion, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sSize, 8 );
    // The narrow size assumes the widest character of the target set for each unit and for the
    // terminator, hence 4 times the maximum and not the length this text really needs.
    ASSERT_EQ( zlvAllocCharBuffer( sThree, 3, DTL_UHC, &sNarrow, &sSize, &sRegion, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sSize, 4 * dtlGetMbMaxLength( DTL_UHC ) );
    ASSERT_EQ( zlvAllocCharBuffer( sThree, SQL_NTS, DTL_GB18030, &sNarrow, &sSize, &sRegion, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sSize, 4 * dtlGetMbMaxLength( DTL_GB18030 ) );

    // Cleared because the calls above left a pointer in it; otherwise the NULL check below could
    // not show that empty text allocates nothing.
    sNarrow = NULL;
    ASSERT_EQ( zlvAllocCharBuffer( sEmpty, SQL_NTS, DTL_UTF8, &sNarrow, &sSize, &sRegion, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sSize, 0 );
    EXPECT_EQ( sNarrow, nullptr );

    EXPECT_EQ( zlvAllocWcharBuffer( "abc", -4, &sWide, &sSize, &sRegion, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( OnlyError( 19007, ZLV_DETAIL_NEGATIVE_LENGTH ) );

    // The buffers were taken from this region and are not released one by one, so they must not be
    // used after this.
    EXPECT_EQ( stlDestroyRegionAllocator( &sRegion ), STL_SUCCESS );
}

/*
 * The SQL-text slot
 */
TEST_F( TextConvertTest, EmptySqlTextIsRefusedByBothSlots )
{
    stlChar * sOut = NULL;

    // The two calls reach zero length differently: here SQL_NTS measures an empty string, below an
    // explicit 0 comes with text that is not empty.
    EXPECT_EQ( zlvNonConvertSQL( mS, (stlChar *)"", SQL_NTS, &sOut, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( OnlyError( 19007, ZLV_DETAIL_BAD_TEXT_LENGTH ) );

    // Without this the first failure would still be on the stack and OnlyError would not see a
    // single entry.
    STL_INIT_ERROR_STACK( &mErrorStack );
    SetCharsets( DTL_UTF8, DTL_SQL_ASCII );
    EXPECT_EQ( zlvConvertSQL( mS, (stlChar *)"SELECT 1", 0, &sOut, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( OnlyError( 19007, ZLV_DETAIL_BAD_TEXT_LENGTH ) );
}

TEST_F( TextConvertTest, SqlTextBufferIsReusedForShorterTextAndReplacedForLonger )
{
    stlChar * sOut = NULL;
    stlChar * sFirst;

    ASSERT_EQ( zlvNonConvertSQL( mS, (stlChar *)"SELECT 1 FROM DUAL", SQL_NTS, &sOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sOut, "SELECT 1 FROM DUAL" );
    sFirst = sOut;
    // The length 8 stops before "xxx", and the slot adds its own terminator. The text fits the
    // earlier buffer, so the same address comes back and what sFirst points to is overwritten: a
    // returned text lasts only until the next call.
    ASSERT_EQ( zlvNonConvertSQL( mS, (stlChar *)"SELECT 2xxx", 8, &sOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sOut, sFirst );
    EXPECT_STREQ( sOut, "SELECT 2" );
    ASSERT_EQ( zlvNonConvertSQL( mS, (stlChar *)"SELECT 3 FROM DUAL WHERE 1 = 1", SQL_NTS, &sOut, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_STREQ( sOut, "SELECT 3 FROM DUAL WHERE 1 = 1" );
    // The last statement has 30 characters, so the buffer needs at least 31 bytes with the
    // terminator.
    EXPECT_GT( mS->mSqlTextSize, 30 );
}

TEST_F( TextConvertTest, SqlTextIsConvertedToTheDatabaseSetAsPythonDoes )
{
    stlChar * sOut = NULL;

    if( UseConversionLibraries() == false )
    {
        GTEST_SKIP() << "the UHC conversion library is not built";
    }

    /* "SELECT '한글' FROM DUAL": Python's cp949 gives the expected bytes */
    SetCharsets( DTL_UTF8, DTL_UHC );
    ASSERT_EQ( zlvConvertSQL( mS, (stlChar *)"SELECT '\xED\x95\x9C\xEA\xB8\x80' FROM DUAL", SQL_NTS, &sOut,
                              &mErrorStack ), STL_SUCCESS );
    // Each syllable shrinks from three UTF-8 bytes to two, c7d1 and b1db, while the ASCII around
    // them is unchanged: 25 bytes become 23.
    EXPECT_EQ( std::string( sOut ), FromHex( "53454c4543542027c7d1b1db272046524f4d204455414c" ) );
}

/*
 * The result-set slot
 */
TEST_F( TextConvertTest, PassThroughResultWithOneByteGetsOnlyTheTerminator )
{
    std::string  sBytes( "hello" );
    dtlDataValue sValue = { DTL_TYPE_VARCHAR, 5, 5, sBytes.data() };
    stlInt64     sOffset = 0;
    stlInt64     sLength = 0;
    char         sBuffer[2] = { 'Z', 'Z' };

    // The single byte goes to the terminator, so no text is delivered and the offset stays 0; a
    // later call would begin at the first character again. The length still tells the caller that
    // 5 bytes are waiting.
    ASSERT_EQ( zlvNonConvertResultSet( mS, &sOffset, &sValue, sBuffer, 1, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sBuffer[0], '\0' );
    EXPECT_EQ( sBuffer[1], 'Z' );
    EXPECT_EQ( sOffset, 0 );
    EXPECT_EQ( sLength, 5 );

    sBuffer[0] = 'Z';
    // With no room at all the buffer is left alone, but the length is still reported, so a caller
    // can ask for the size first.
    ASSERT_EQ( zlvNonConvertResultSet( mS, &sOffset, &sValue, sBuffer, 0, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sBuffer[0], 'Z' );
    EXPECT_EQ( sLength, 5 );
}

/*
 * The message slot
 */
TEST_F( TextConvertTest, MessagesCarryThePrefixTheDetailAndTheNewline )
{
    stlErrorData sError;
    zldDiagRec   sRec;

    // Zeroing leaves the detail empty, and the first message below therefore ends without the " :
    // " separator.
    std::memset( &sError, 0, sizeof( sError ) );
    std::memset( &sRec, 0, sizeof( sRec ) );
    std::strcpy( sError.mErrorMessage, "Numeric value out of range" );

    ASSERT_EQ( zlvNonConvertError( mS, &sError, NULL, &mS->mDiag, &sRec, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sRec.mMessageText, "[BRISKWARE][ODBC][VELLUMBASE]Numeric value out of range\n" );

    std::strcpy( sError.mDetailErrorMessage, "D" );
    ASSERT_EQ( zlvNonConvertError( mS, &sError, NULL, &mS->mDiag, &sRec, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sRec.mMessageText, "[BRISKWARE][ODBC][VELLUMBASE]Numeric value out of range : D\n" );

    /* converting: client UTF-8, database ASCII */
    SetCharsets( DTL_UTF8, DTL_SQL_ASCII );
    std::strcpy( sError.mDetailErrorMessage, ZLV_DETAIL_TEXT_TRUNCATED );
    // The converting slot must build the same layout as the pass-through one: prefix, message,
    // separator, detail, newline.
    ASSERT_EQ( zlvConvertError( mS, &sError, NULL, &mS->mDiag, &sRec, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sRec.mMessageText ),
               std::string( "[BRISKWARE][ODBC][VELLUMBASE]Numeric value out of range : " ) +
               ZLV_DETAIL_TEXT_TRUNCATED + "\n" );
}

/*
 * Cutting text to a byte limit never splits a character: the cut is the
 * last character boundary at or before the limit.  Boundaries from
 * Python's codecs of a, e acute, euro sign, U+1F600, b, U+4E2D (UHC: a,
 * two Hangul syllables, b).
 */
TEST_F( TextConvertTest, CutToByteLimitFallsOnTheLastCharacterBoundary )
{
    struct Case
    {
        dtlCharacterSetID mCharset;
        const char      * mHex;
        std::vector<int>  mBoundaries;
    } sCases[] =
    {
        { DTL_UTF8, "61c3a9e282acf09f988062e4b8ad", { 0, 1, 3, 6, 10, 11, 14 } },
        { DTL_GB18030, "61a8a6a2e39439fc3662d6d0", { 0, 1, 3, 5, 9, 10, 12 } },
        { DTL_UHC, "61c7d1b1db62", { 0, 1, 3, 5, 6 } },
        { DTL_SQL_ASCII, "61626364", { 0, 1, 2, 3, 4 } },
    };

    for( const auto & sCase : sCases )
    {
        std::string sText = FromHex( sCase.mHex );

        // The range runs from 0 to one past the end, so it also checks that a limit beyond the
        // text returns the text's size and not the limit.
        for( int sLimit = 0; sLimit <= (int)sText.size() + 1; sLimit++ )
        {
            int sExpected = 0;
            for( int sBoundary : sCase.mBoundaries )
            {
                // The boundaries are listed in ascending order, so the last one that passes is the
                // largest. For the UTF-8 text a limit of 5 falls inside the euro sign, which spans
                // 3 to 6, and 3 is expected.
                if( sBoundary <= sLimit )
                {
                    sExpected = sBoundary;
                }
            }
            EXPECT_EQ( zlvGetWholeCharBytes( sCase.mCharset, sText.data(), (stlInt64)sText.size(), sLimit ),
                       sExpected ) << sCase.mHex << " limit " << sLimit;
        }
    }
}

/*
 * A detail that grows in the client set (GB18030 to UTF-8: two bytes
 * become three) is cut to the message's size at a whole character, with
 * nothing of a half-written character before the terminator.
 */
TEST_F( TextConvertTest, ConvertedMessageCutsTheDetailAtAWholeCharacter )
{
    stlErrorData sError;
    zldDiagRec   sRec;
    /* Python: ( '中文錯誤訊息' * 4 ).encode( 'gb18030' ) and .encode( 'utf-8' ) */
    std::string  sDetail = FromHex( "d6d0cec4e565d560d38dcfa2d6d0cec4e565d560d38dcfa2d6d0cec4e565d560d38dcfa2"
                                    "d6d0cec4e565d560d38dcfa2" );
    std::string  sUtf8 = FromHex( "e4b8ade69687e98cafe8aaa4e8a88ae681afe4b8ade69687e98cafe8aaa4e8a88ae681af"
                                  "e4b8ade69687e98cafe8aaa4e8a88ae681afe4b8ade69687e98cafe8aaa4e8a88ae681af" );
    std::string  sFull = std::string( "[BRISKWARE][ODBC][VELLUMBASE]E : " ) + sUtf8 + "\n";

    if( UseConversionLibraries() == false )
    {
        GTEST_SKIP() << "the GB18030 conversion library is not built";
    }

    std::memset( &sError, 0, sizeof( sError ) );
    std::memset( &sRec, 0, sizeof( sRec ) );
    std::strcpy( sError.mErrorMessage, "E" );
    // Copied without a terminator; the zeroed record supplies it. The 48 bytes here grow to 72 in
    // UTF-8.
    std::memcpy( sError.mDetailErrorMessage, sDetail.data(), sDetail.size() );

    SetCharsets( DTL_UTF8, DTL_GB18030 );
    ASSERT_EQ( zlvConvertError( mS, &sError, NULL, &mS->mDiag, &sRec, &mErrorStack ), STL_SUCCESS );

    std::string sMessage( sRec.mMessageText );
    // A cut message may still end in a newline, which would not match the full text at that
    // position, so it is dropped before the prefix comparison. A message equal to the full text is
    // kept whole, so that the size check below fails for it.
    if( !sMessage.empty() && sMessage.back() == '\n' && sMessage != sFull )
    {
        sMessage.pop_back();
    }
    // Proves that a cut really happened, and stops the test before the last check would index at
    // or past the end of the full text.
    ASSERT_LT( sMessage.size(), sFull.size() ) << "the detail was expected not to fit";
    EXPECT_EQ( sFull.compare( 0, sMessage.size(), sMessage ), 0 ) << sMessage;
    // The first byte left out must not be a UTF-8 continuation byte, which has 10 as its top bits.
    // A cut before e4 passes, as e4 & c0 is c0; a cut before b8 fails, as b8 & c0 is 80.
    EXPECT_NE( (unsigned char)sFull[sMessage.size()] & 0xC0, 0x80 ) << "cut inside a character";
}

} // namespace
