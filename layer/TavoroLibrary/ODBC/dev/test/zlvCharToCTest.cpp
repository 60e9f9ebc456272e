/*
 * zlvCharToCTest.cpp: server character values into C buffers: piecewise
 * text, wide text and binary delivery with their lengths and warnings,
 * OUT parameters fitted to their declared column, numbers, BOOLEAN,
 * datetimes and intervals parsed from text.
 *
 * Multi-byte expectations come from Python's codecs (cp949 is UHC); the
 * UHC and GB18030 cases need the conversion libraries of the build.
 */
#include <algorithm>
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
using zlvtest::Hex;
using zlvtest::RunPython;
using zlvtest::SplitRows;

namespace
{

// Copies the first sizeof( T ) bytes at aBytes into a T. The tests use it to read an integer of 1,
// 2 or 4 bytes from the start of an 8-byte target, and to see a double or a float as its bit
// pattern. A cast of the pointer instead would break the aliasing rules, so T has to be a type
// that memcpy may copy.
template <typename T> T Read( const void * aBytes )
{
    T sValue;

    std::memcpy( &sValue, aBytes, sizeof( sValue ) );
    return sValue;
}

/* One entry of the error stack, oldest first. */
struct Pushed
{
    // Code, level and detail are copied out of mErrorStack, so an entry stays readable after the
    // next Run has cleared the stack.
    stlInt32    mCode;
    stlInt32    mLevel;
    std::string mDetail;
};

// Holds everything one conversion needs: the statement, a value with its bytes, an ARD and an IPD
// record, and the results. A test sets the character sets and the descriptor fields, calls Run,
// then compares mReturn, mIndicator, the read offset and Errors(). Descriptor fields and the
// offset survive from one Run to the next, so a test that loops over cases sets the fields again
// and calls Restart.
class CharToCTest : public ConnectedFixture
{
protected:
    // The base SetUp has to come first, because the statement handle is read right after it. Both
    // character sets start as UTF-8, so a test that needs a conversion between sets has to ask for
    // it. The zeroed descriptors mean no declared column size, no padding and no precision until a
    // test sets them.
    void SetUp() override
    {
        ConnectedFixture::SetUp();
        mS = (zlsStmt *)mStmt;
        SetCharsets( DTL_UTF8, DTL_UTF8 );
        std::memset( &mArd, 0, sizeof( mArd ) );
        std::memset( &mIpd, 0, sizeof( mIpd ) );
    }

    // Changes the client and the database set of the statement's connection. The convert functions
    // are chosen last, because the chooser is given nothing but the connection and so has to find
    // both new sets there. Assigning the two fields without that call would leave the functions
    // chosen for the former pair in use.
    void SetCharsets( dtlCharacterSetID aClient, dtlCharacterSetID aDb )
    {
        zlcDbc * sDbc = mS->mDbc;

        sDbc->mClientCharset = aClient;
        sDbc->mDbCharset = aDb;
        zlcChooseConvertFuncVector( sDbc );
    }

    bool UseConversionLibraries()
    {
        // The namespace is spelled out because the plain name would find this method, which hides
        // the function of the same name and takes no argument. The tests with UHC or GB18030 skip
        // themselves when the result is false.
        return zltest::UseConversionLibraries( "libvellumbasecvtUHC_64.so" );
    }

    /* The next Run reads a value from its start. */
    void Restart()
    {
        // Two pieces of state say how far a value has been read: the offset into its bytes and the
        // part already delivered of a split character. Both are cleared, since a leftover of
        // either would make the next case start in the middle of its value.
        mS->mGetDataOffset = 0;
        mS->mGetDataSplit.mDelivered = 0;
    }

    /*
     * Runs one conversion of aValue (a CHARACTER value) from SQLGetData's
     * read offset, which alone carries a character split between pieces.
     */
    stlStatus Run( zlvSqlToCFunc aFunc, const std::string & aValue, void * aTarget,
                   SQLLEN aOctetLength, zldDescRec * aIpdRec = NULL )
    {
        // The bytes are copied into the fixture because mValue only points at its data. The
        // pointer stays good after Run returns, up to the next Run that assigns mValueBytes, even
        // when the caller passed a temporary string.
        mValueBytes = aValue;
        // The type is CHAR whichever member is called, so the tests that pass a VARCHAR or
        // LONGVARCHAR member through Run show that member on the same value.
        mValue.mType = DTL_TYPE_CHAR;
        mValue.mBufferSize = (stlInt32)mValueBytes.size();
        mValue.mLength = (stlInt64)mValueBytes.size();
        mValue.mValue = mValueBytes.data();
        mArd.mOctetLength = aOctetLength;
        // The stack is emptied for each call, so Errors() shows what this conversion pushed and
        // nothing older. mIndicator is left as it was: a test that wants to prove it untouched
        // sets it to -999 beforehand.
        STL_INIT_ERROR_STACK( &mErrorStack );
        // 12345 is no return code that a test expects, so a member that forgets to set its result
        // fails the comparison instead of passing with the value of the previous call.
        mReturn = 12345;
        // The statement's own offset is passed by address and the member advances it. Calling Run
        // again with the same value therefore continues where the last piece ended, just as
        // repeated SQLGetData calls do; Restart begins anew.
        return aFunc( mS, NULL, &mValue, &mS->mGetDataOffset, aTarget, &mIndicator, &mArd, aIpdRec,
                      &mReturn, &mErrorStack );
    }

    std::vector<Pushed> Errors()
    {
        std::vector<Pushed> sErrors;

        // mTop is the index of the newest entry, hence the inclusive bound. With one entry it is 0
        // and the loop runs once; for an empty stack it lies below 0 and the result is an empty
        // vector.
        for( stlInt32 i = 0; i <= mErrorStack.mTop; i++ )
        {
            sErrors.push_back( { mErrorStack.mErrorData[i].mErrorCode,
                                 mErrorStack.mErrorData[i].mErrorLevel,
                                 mErrorStack.mErrorData[i].mDetailErrorMessage } );
        }
        return sErrors;
    }

    /* Exactly one entry with this code. */
    void ExpectOnly( stlInt32 aCode, const char * aDetail = NULL )
    {
        std::vector<Pushed> sErrors = Errors();

        // The assertion protects the access to entry 0 below. In a helper it ends just the helper,
        // so the calling test records the failure and carries on with its next line.
        ASSERT_EQ( sErrors.size(), 1u );
        EXPECT_EQ( sErrors[0].mCode, aCode );
        // Truncated text (19033) and a truncated fraction (19035) still deliver a value and are
        // warnings. Any other code passed here stands for a refused conversion and has to be at
        // the abort level.
        EXPECT_EQ( sErrors[0].mLevel,
                   ( aCode == 19033 || aCode == 19035 ) ? STL_ERROR_LEVEL_WARNING : STL_ERROR_LEVEL_ABORT );
        if( aDetail != NULL )
        {
            EXPECT_EQ( sErrors[0].mDetail, aDetail );
        }
    }

    zlsStmt       * mS = NULL;
    zldDescRec      mArd;
    zldDescRec      mIpd;
    // Backing store of mValue; see Run for how long the pointer into it holds.
    std::string     mValueBytes;
    dtlDataValue    mValue;
    // -999 is neither a length nor an indicator that a test expects, so it shows whether a member
    // wrote here at all.
    SQLLEN          mIndicator = -999;
    SQLRETURN       mReturn = 0;
    stlErrorStack   mErrorStack;
};

/*
 * SQL_C_CHAR
 */

TEST_F( CharToCTest, CharDeliversWholeValueWithTerminatorWhenBufferExceedsIt )
{
    std::string sValue( "abcdefghijklmnopqrstuvwxy" );   /* 25 bytes */
    char        sBuffer[32];

    std::memset( sBuffer, 'Z', sizeof( sBuffer ) );
    // 26 is the smallest length that takes all 25 bytes and the zero byte, so nothing is cut and
    // no warning is due. One byte less gives the next test.
    ASSERT_EQ( Run( zlvSqlCharToCChar, sValue, sBuffer, 26 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_STREQ( sBuffer, sValue.c_str() );
    EXPECT_EQ( mIndicator, 25 );
    EXPECT_EQ( mS->mGetDataOffset, 25 );
    EXPECT_TRUE( Errors().empty() );
}

TEST_F( CharToCTest, CharCutsToBufferMinusOneAndWarnsWhenLengthReachesBuffer )
{
    std::string sValue( "abcdefghijklmnopqrstuvwxy" );
    char        sBuffer[32];

    std::memset( sBuffer, 'Z', sizeof( sBuffer ) );
    // Of 25 bytes one goes to the terminator, which leaves 24 for text. The indicator still
    // reports the 25 bytes that were available before the call, while the offset stops at 24, so a
    // further call would deliver the remaining "y".
    ASSERT_EQ( Run( zlvSqlCharToCChar, sValue, sBuffer, 25 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::string( sBuffer ), sValue.substr( 0, 24 ) );
    EXPECT_EQ( mIndicator, 25 );
    EXPECT_EQ( mS->mGetDataOffset, 24 );
    ExpectOnly( 19033, ZLV_DETAIL_TEXT_TRUNCATED );
}

TEST_F( CharToCTest, CharBufferOfOneGetsOnlyTheTerminatorAndKeepsTheOffset )
{
    char sBuffer[4] = { 'Z', 'Z', 'Z', 'Z' };

    // With room for the terminator alone no text is consumed. The offset has to stay at 0, or a
    // caller that probes the length with a tiny buffer would lose the beginning of the value in
    // its next call.
    ASSERT_EQ( Run( zlvSqlCharToCChar, std::string( 25, 'q' ), sBuffer, 1 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( sBuffer[0], '\0' );
    EXPECT_EQ( sBuffer[1], 'Z' );
    EXPECT_EQ( mIndicator, 25 );
    EXPECT_EQ( mS->mGetDataOffset, 0 );
    ExpectOnly( 19033 );
}

TEST_F( CharToCTest, CharBufferOfZeroReceivesNothingNotEvenTheTerminator )
{
    char sBuffer[4] = { 'Z', 'Z', 'Z', 'Z' };

    // A length of 0 leaves no room even for the zero byte, so the target may not be touched. The
    // caller still learns the length, 5, and gets the truncation warning.
    ASSERT_EQ( Run( zlvSqlCharToCChar, "hello", sBuffer, 0 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( sBuffer[0], 'Z' );
    EXPECT_EQ( mIndicator, 5 );
    EXPECT_EQ( mS->mGetDataOffset, 0 );
    ExpectOnly( 19033 );
}

/* GetData with 11 bytes on 25: 10, 10 and 5 bytes, lengths 25, 15, 5, then no data. */
TEST_F( CharToCTest, CharPiecewiseRetrievalContinuesAtTheOffsetUntilNoData )
{
    std::string sValue( "0123456789ABCDEFGHIJklmno" );
    struct { const char * mText; SQLLEN mIndicator; SQLRETURN mReturn; } sPieces[] =
    {
        { "0123456789", 25, SQL_SUCCESS_WITH_INFO },
        { "ABCDEFGHIJ", 15, SQL_SUCCESS_WITH_INFO },
        { "klmno",       5, SQL_SUCCESS },
    };
    char sBuffer[11];

    for( auto & sPiece : sPieces )
    {
        // No Restart between the pieces: the offset runs 0, 10, 20, 25, and each indicator is 25
        // minus the offset before the call. The last piece of 5 bytes fits together with its
        // terminator, so it returns plain success.
        ASSERT_EQ( Run( zlvSqlCharToCChar, sValue, sBuffer, 11 ), STL_SUCCESS );
        EXPECT_EQ( mReturn, sPiece.mReturn );
        EXPECT_STREQ( sBuffer, sPiece.mText );
        EXPECT_EQ( mIndicator, sPiece.mIndicator );
    }

    // Buffer and indicator are marked first to show that a call after the end writes neither. The
    // end is reported in mReturn alone; the member's own status is still STL_SUCCESS and the error
    // stack stays empty.
    std::memset( sBuffer, 'Z', sizeof( sBuffer ) );
    mIndicator = -999;
    ASSERT_EQ( Run( zlvSqlCharToCChar, sValue, sBuffer, 11 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_NO_DATA );
    EXPECT_EQ( sBuffer[0], 'Z' );
    EXPECT_EQ( mIndicator, -999 );
    EXPECT_EQ( mS->mGetDataOffset, 25 );
    EXPECT_TRUE( Errors().empty() );
}

/* Database UTF-8, client ASCII: a character without counterpart becomes "?". */
TEST_F( CharToCTest, CharConvertsToTheClientSetAndReportsTheConvertedLength )
{
    char sBuffer[4];

    SetCharsets( DTL_SQL_ASCII, DTL_UTF8 );
    // The text is 7 bytes in the database set and 5 for the client, "ab?cd". The indicator counts
    // client bytes, so it is 5, while the offset counts database bytes: 2 for "ab" and 3 for the
    // euro sign, also 5. The literal is written in two parts because a hex escape takes every hex
    // digit that follows, and "cd" would become part of it.
    ASSERT_EQ( Run( zlvSqlCharToCChar, "ab\xE2\x82\xAC" "cd", sBuffer, 4 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_STREQ( sBuffer, "ab?" );
    EXPECT_EQ( mIndicator, 5 );
    EXPECT_EQ( mS->mGetDataOffset, 5 );

    // The second call starts at database byte 5, behind the whole euro sign, and finds 2 client
    // bytes left. Had the offset been advanced by the 3 delivered client bytes, it would start
    // inside the character.
    ASSERT_EQ( Run( zlvSqlCharToCChar, "ab\xE2\x82\xAC" "cd", sBuffer, 4 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_STREQ( sBuffer, "cd" );
    EXPECT_EQ( mIndicator, 2 );
}

/*
 * A buffer of one byte between the pieces of a split character: only the
 * zero byte, the whole remaining length, and the next piece as it would
 * have been.
 */
TEST_F( CharToCTest, CharBufferOfOneInsideASplitCharacterMovesNothing )
{
    char sBuffer[4];

    if( UseConversionLibraries() == false )
    {
        GTEST_SKIP() << "the UHC and GB18030 conversion libraries are not built";
    }

    /* 한a in cp949: ed 95 9c 61 in UTF-8 */
    SetCharsets( DTL_UTF8, DTL_UHC );
    // Two bytes hold one byte of text and the terminator, so the first of the three UTF-8 bytes of
    // the character goes out alone. The indicator is 4, the length of the whole converted text.
    ASSERT_EQ( Run( zlvSqlCharToCChar, FromHex( "c7d161" ), sBuffer, 2 ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer ), FromHex( "ed" ) );
    EXPECT_EQ( mIndicator, 4 );
    // Done twice to show that such a call changes no state: both report the same 3 remaining
    // bytes, 95 9c 61. A member that counted the character as delivered would report 1.
    for( int i = 0; i < 2; i++ )
    {
        std::memset( sBuffer, 'Z', sizeof( sBuffer ) );
        ASSERT_EQ( Run( zlvSqlCharToCChar, FromHex( "c7d161" ), sBuffer, 1 ), STL_SUCCESS );
        EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( sBuffer[0], '\0' );
        EXPECT_EQ( sBuffer[1], 'Z' );
        EXPECT_EQ( mIndicator, 3 );
    }
    // Four bytes fit the remaining three and the terminator exactly, so the rest of the split
    // character and the "a" arrive together and the result is plain success.
    ASSERT_EQ( Run( zlvSqlCharToCChar, FromHex( "c7d161" ), sBuffer, 4 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer ), FromHex( "959c61" ) );
    EXPECT_EQ( mIndicator, 3 );
}

/*
 * The fetch's shortcut for common cells writes exactly what the member
 * would, indicator included, or leaves the cell untouched for the member
 * (a value cut by its buffer, converted text).
 */
TEST_F( CharToCTest, CommonCellShortcutWritesWhatTheMemberWrites )
{
    // One to eight bytes of text, with characters of one, three and four bytes. The buffer lengths
    // 0 to 12 below therefore cover no room, a cut, an exact fit and spare room for each value;
    // "abcdefgh", for one, is cut at 8 and whole from 9 on.
    const char * const sValues[] = { "a", "abcdefgh", "ab\xE2\x82\xAC" "cd", "\xED\x95\x9C\xEA\xB5\xAD",
                                     "x\xF0\x9F\x98\x80" };
    const struct
    {
        dtlDataType   mType;
        zlvSqlToCFunc mFunc;
    } sMembers[] = { { DTL_TYPE_CHAR, zlvSqlCharToCChar }, { DTL_TYPE_VARCHAR, zlvSqlVarCharToCChar } };
    int sTaken = 0;
    int sLeft = 0;

    if( UseConversionLibraries() == false )
    {
        GTEST_SKIP() << "the UHC and GB18030 conversion libraries are not built";
    }

    for( dtlCharacterSetID sClient : { DTL_UTF8, DTL_UHC } )
    {
        SetCharsets( sClient, DTL_UTF8 );
        for( const auto & sMember : sMembers )
        {
            for( const char * sText : sValues )
            {
                for( SQLLEN sBufferLength = 0; sBufferLength <= 12; sBufferLength++ )
                {
                    SCOPED_TRACE( ::testing::Message() << sClient << " " << sMember.mType << " "
                                                       << zlvtest::Hex( sText, std::strlen( sText ) ) << " in "
                                                       << sBufferLength );
                    std::string       sBytes( sText );
                    dtlDataValue      sValue = { sMember.mType, (stlInt32)sBytes.size(), (stlInt64)sBytes.size(),
                                                 sBytes.data() };
                    // Shortcut and member write into separate cells filled alike. Comparing all 16
                    // bytes also catches a byte that one of them writes behind the terminator.
                    std::vector<char> sShort( 16, 'Z' );
                    std::vector<char> sMemberCell( 16, 'Z' );
                    SQLLEN            sShortLength = -999;
                    // A local offset that starts at 0 for every cell, so this test neither needs
                    // Restart nor disturbs the statement's own offset.
                    stlInt64          sOffset = 0;

                    // The shortcut takes no function argument, so the ARD record has to name the
                    // member that would otherwise convert the cell, along with the buffer length.
                    mArd.mSqlToCFunc = sMember.mFunc;
                    mArd.mOctetLength = sBufferLength;
                    // When the shortcut declines, the fetch still has to run the member on the
                    // same cell. Both the cell and the length must then be exactly as before, or a
                    // half-written result could show through.
                    if( zlvConvertCommonCell( mS, &mArd, &sValue, sShort.data(), &sShortLength ) == STL_FALSE )
                    {
                        sLeft++;
                        EXPECT_EQ( sShort, std::vector<char>( 16, 'Z' ) );
                        EXPECT_EQ( sShortLength, -999 );
                        continue;
                    }
                    sTaken++;
                    // This test calls the member directly instead of through Run, so it has to
                    // empty the error stack itself.
                    STL_INIT_ERROR_STACK( &mErrorStack );
                    ASSERT_EQ( sMember.mFunc( mS, NULL, &sValue, &sOffset, sMemberCell.data(), &mIndicator, &mArd,
                                              NULL, &mReturn, &mErrorStack ), STL_SUCCESS );
                    // The shortcut answers just yes or no and has no way to pass on a warning. It
                    // may therefore take a cell only where the member would return plain success
                    // with an empty error stack.
                    EXPECT_EQ( mReturn, SQL_SUCCESS );
                    EXPECT_TRUE( Errors().empty() );
                    EXPECT_EQ( sShort, sMemberCell );
                    EXPECT_EQ( sShortLength, mIndicator );
                }
            }
        }
    }
    // Without these two counts the test would also pass if the shortcut declined every cell, or if
    // the branch for declined cells were never reached.
    EXPECT_GT( sTaken, 0 );
    EXPECT_GT( sLeft, 0 );
}

/* The three character source types are one family. */
TEST_F( CharToCTest, VaryingAndLongVaryingSourcesBehaveAsCharacter )
{
    zlvSqlToCFunc sFuncs[] = { zlvSqlCharToCChar, zlvSqlVarCharToCChar, zlvSqlLongVarCharToCChar };

    for( zlvSqlToCFunc sFunc : sFuncs )
    {
        char sBuffer[8];

        // Each function leaves the offset at 7, so the next one has to be sent back to the start
        // of the value.
        Restart();
        ASSERT_EQ( Run( sFunc, "0123456789", sBuffer, 8 ), STL_SUCCESS );
        EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
        EXPECT_STREQ( sBuffer, "0123456" );
        EXPECT_EQ( mIndicator, 10 );
        EXPECT_EQ( mS->mGetDataOffset, 7 );
    }
}

/*
 * OUT parameters: padded or cut to the declared column size; a cut value
 * reports its whole length and 01004, never a plain success.
 */
struct OutTextCase
{
    const char  * mName;
    stlInt32      mUnits;        /* SQL_CLU_OCTETS or SQL_CLU_CHARACTERS */
    stlInt8       mFixed;
    // Counted in bytes or in characters, as mUnits says. The buffer length below is in bytes in
    // either case.
    stlInt64      mColumnSize;
    const char  * mValue;
    SQLLEN        mBufferLength;
    const char  * mExpected;
    // In bytes. For a padded value it is the padded length that was written; for a cut one it is
    // the length of the whole value before the cut.
    SQLLEN        mIndicator;
    SQLRETURN     mReturn;
};

// The declared column is applied first, the buffer second. Four two-byte characters in a fixed
// column of 6 characters get 2 blanks, which makes 10 bytes, whereas "abc" in a fixed column of 10
// and a buffer of 6 gets only the 2 blanks that fit before the terminator. Missing padding is no
// loss and returns plain success; losing value bytes gives the warning. A column cut does not
// split a character: 5 bytes cut to 4 octets leave "ab".
TEST_F( CharToCTest, OutParameterTextIsFittedToItsDeclaredColumn )
{
    /* \xC3\xA9 is é (2 bytes), \xE2\x82\xAC the euro sign (3 bytes) */
    OutTextCase sCases[] =
    {
        { "fixed octets pads with blanks", SQL_CLU_OCTETS, 1, 10, "abc", 20, "abc       ", 10, SQL_SUCCESS },
        { "varying octets keeps the value", SQL_CLU_OCTETS, 0, 10, "abc", 20, "abc", 3, SQL_SUCCESS },
        { "longer value is cut to the size", SQL_CLU_OCTETS, 0, 10, "abcdefghijkl", 20, "abcdefghij", 12,
          SQL_SUCCESS_WITH_INFO },
        { "value of exactly the size is whole", SQL_CLU_OCTETS, 0, 3, "abc", 4, "abc", 3, SQL_SUCCESS },
        { "one more than the size is cut", SQL_CLU_OCTETS, 0, 3, "abcd", 20, "abc", 4, SQL_SUCCESS_WITH_INFO },
        { "fixed size beyond the buffer pads to it", SQL_CLU_OCTETS, 1, 10, "abc", 6, "abc  ", 5, SQL_SUCCESS },
        { "octet cut keeps whole characters", SQL_CLU_OCTETS, 0, 4, "ab\xE2\x82\xAC", 20, "ab", 5,
          SQL_SUCCESS_WITH_INFO },
        { "fixed characters pad per missing character", SQL_CLU_CHARACTERS, 1, 6,
          "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 20, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9  ", 10, SQL_SUCCESS },
        { "characters cut one by one", SQL_CLU_CHARACTERS, 1, 6,
          "a\xC3\xA9" "b\xE2\x82\xAC" "cdef", 30, "a\xC3\xA9" "b\xE2\x82\xAC" "cd", 11, SQL_SUCCESS_WITH_INFO },
        { "character padding stops inside the buffer", SQL_CLU_CHARACTERS, 1, 10, "\xC3\xA9", 6,
          "\xC3\xA9   ", 5, SQL_SUCCESS },
        { "a cut value is not padded", SQL_CLU_OCTETS, 1, 10, "abcdefgh", 5, "abcd", 8, SQL_SUCCESS_WITH_INFO },
    };

    for( const OutTextCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        std::vector<char> sBuffer( 64, 'Z' );

        // The three IPD fields are set for every case because the record outlives the iteration; a
        // field left over from the previous case would change how this value is fitted.
        mIpd.mCharLengthUnits = sCase.mUnits;
        mIpd.mFixedLength = sCase.mFixed;
        mIpd.mOutColumnSize = sCase.mColumnSize;
        Restart();
        ASSERT_EQ( Run( zlvSqlCharToCChar, sCase.mValue, sBuffer.data(), sCase.mBufferLength, &mIpd ),
                   STL_SUCCESS );
        EXPECT_EQ( mReturn, sCase.mReturn );
        EXPECT_EQ( std::string( sBuffer.data() ), sCase.mExpected );
        EXPECT_EQ( mIndicator, sCase.mIndicator );
        // The first byte behind the announced buffer has to keep its mark. The vector has 64 bytes
        // and the longest announced length is 30, so the index stays inside it.
        EXPECT_EQ( sBuffer[sCase.mBufferLength], 'Z' ) << "written past the buffer";
    }
}

/*
 * SQL_C_LONGVARCHAR and SQL_C_LONGVARBINARY: the buffer and its length
 * come from the application's SQL_LONG_VARYING_BUFFER.
 */
TEST_F( CharToCTest, LongVaryingTargetsUseTheApplicationsBufferRecord )
{
    char                    sData[8];
    // The record announces 6 bytes although the array has 8, which leaves two bytes to detect an
    // overrun.
    SQL_LONG_VARYING_BUFFER sTarget = { 6, (SQLCHAR *)sData };

    std::memset( sData, 'Z', sizeof( sData ) );
    // The 1000 passed as octet length is a decoy. A member that used it instead of the 6 in the
    // record would deliver all eight letters and write past the array; the expected text is 5
    // letters and the zero byte.
    ASSERT_EQ( Run( zlvSqlCharToCLongVarChar, "abcdefgh", &sTarget, 1000 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_STREQ( sData, "abcde" );
    EXPECT_EQ( mIndicator, 8 );
    EXPECT_EQ( sData[6], 'Z' );

    Restart();
    std::memset( sData, 'Z', sizeof( sData ) );
    // Binary has no terminator, so the same 6 bytes take 6 letters and the offset ends at 6
    // instead of 5.
    ASSERT_EQ( Run( zlvSqlCharToCLongVarBinary, "abcdefgh", &sTarget, 1000 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::string( sData, 8 ), "abcdefZZ" );
    EXPECT_EQ( mIndicator, 8 );
    EXPECT_EQ( mS->mGetDataOffset, 6 );
}

/*
 * SQL_C_BINARY
 */
TEST_F( CharToCTest, BinaryCopiesRawBytesPiecewiseWithoutTerminator )
{
    std::string sValue( "\xE2\x82\xAC" "abcd", 7 );
    char        sBuffer[8];

    std::memset( sBuffer, 'Z', sizeof( sBuffer ) );
    // Four bytes take the euro sign's three and the "a". The fifth byte keeps its mark, which
    // shows that no zero byte is added.
    ASSERT_EQ( Run( zlvSqlCharToCBinary, sValue, sBuffer, 4 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::string( sBuffer, 5 ), std::string( "\xE2\x82\xAC" "aZ" ) );
    EXPECT_EQ( mIndicator, 7 );
    ExpectOnly( 19033 );

    // Three bytes are left, so the second piece is the last one and succeeds without a warning.
    ASSERT_EQ( Run( zlvSqlCharToCBinary, sValue, sBuffer, 4 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, 3 ), "bcd" );
    EXPECT_EQ( mIndicator, 3 );
    EXPECT_EQ( mS->mGetDataOffset, 7 );

    ASSERT_EQ( Run( zlvSqlCharToCBinary, sValue, sBuffer, 4 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_NO_DATA );
}

TEST_F( CharToCTest, BinaryOutParameterIsPaddedWithZeroBytesInsideTheBuffer )
{
    char sBuffer[8];

    std::memset( sBuffer, 'Z', sizeof( sBuffer ) );
    mIpd.mFixedLength = 1;
    mIpd.mOutColumnSize = 8;
    // The value is padded to the smaller of column size and buffer, here 6 of 8. As with text,
    // padding that does not fit is not a truncation, so the result is success and the indicator is
    // the padded length.
    ASSERT_EQ( Run( zlvSqlCharToCBinary, "abc", sBuffer, 6, &mIpd ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    // The expected string is built with an explicit length because it contains zero bytes; from
    // the literal alone it would end after "abc".
    EXPECT_EQ( std::string( sBuffer, 7 ), std::string( "abc\0\0\0Z", 7 ) );
    EXPECT_EQ( mIndicator, 6 );

    /* varying: a value longer than the column keeps its whole length, with 01004 */
    Restart();
    mIpd.mFixedLength = 0;
    mIpd.mOutColumnSize = 2;
    ASSERT_EQ( Run( zlvSqlCharToCBinary, "abc", sBuffer, 6, &mIpd ), STL_SUCCESS );
    EXPECT_EQ( mIndicator, 3 );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
}

/*
 * SQL_C_WCHAR: capacity in code units is half the buffer length, lengths in bytes.
 */
TEST_F( CharToCTest, WcharCapacityIsHalfTheBufferLengthInCodeUnits )
{
    // An odd length is rounded down to whole units: 21 bytes are 10 units, 9 letters and the zero
    // unit. At 3 bytes only the zero unit fits, and at 1 or 0 bytes not even that, so the buffer
    // stays untouched.
    struct Case
    {
        SQLLEN   mBufferLength;
        size_t   mWritten;        /* code units before the zero unit; npos: nothing written */
        stlInt64 mOffset;
        SQLRETURN mReturn;
    } sCases[] =
    {
        { 22, 10, 10, SQL_SUCCESS },
        { 21, 9, 9, SQL_SUCCESS_WITH_INFO },     /* 10 units of capacity: room for 9 */
        { 10, 4, 4, SQL_SUCCESS_WITH_INFO },
        { 3, 0, 0, SQL_SUCCESS_WITH_INFO },      /* one unit: only the zero unit */
        { 1, std::string::npos, 0, SQL_SUCCESS_WITH_INFO },
        { 0, std::string::npos, 0, SQL_SUCCESS_WITH_INFO },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mBufferLength );
        SQLWCHAR sBuffer[16];

        for( SQLWCHAR & sUnit : sBuffer )
        {
            sUnit = 0x5A5A;
        }
        Restart();
        ASSERT_EQ( Run( zlvSqlCharToCWchar, "abcdefghij", sBuffer, sCase.mBufferLength ), STL_SUCCESS );
        EXPECT_EQ( mReturn, sCase.mReturn );
        // The indicator is the length of the whole text in bytes, 10 units of 2, whatever the
        // buffer holds. The offset below counts database bytes; it equals the number of units here
        // because the text is ASCII.
        EXPECT_EQ( mIndicator, 20 );
        EXPECT_EQ( mS->mGetDataOffset, sCase.mOffset );
        if( sCase.mWritten == std::string::npos )
        {
            EXPECT_EQ( sBuffer[0], 0x5A5A );
        }
        else
        {
            for( size_t i = 0; i < sCase.mWritten; i++ )
            {
                EXPECT_EQ( sBuffer[i], (SQLWCHAR)( 'a' + i ) );
            }
            EXPECT_EQ( sBuffer[sCase.mWritten], 0 );
        }
    }
}

/* Python's codec of a character set. */
const char * PythonCodec( dtlCharacterSetID aSet )
{
    // The default stands for UTF-8. A test that uses a further character set needs its own case
    // here, or Python would silently encode the expectation as UTF-8.
    switch( aSet )
    {
        case DTL_SQL_ASCII:
            return "ascii";
        case DTL_UHC:
            return "cp949";
        case DTL_GB18030:
            return "gb18030";
        default:
            return "utf-8";
    }
}

/*
 * Every buffer length, as SQL_C_CHAR in the client set and as SQL_C_WCHAR:
 * a piece is the buffer's capacity in code units less one and a zero unit
 * (a character or a surrogate pair may be split between pieces),
 * StrLen_or_Ind the bytes left, and the pieces joined are the whole text
 * as Python encodes it ("?" for what the client set lacks).
 */
TEST_F( CharToCTest, PiecesOfEveryLengthJoinToTheClientText )
{
    struct Case
    {
        zlvSqlToCFunc     mFunc;
        size_t            mUnit;     /* bytes of a code unit of the C type */
        dtlCharacterSetID mClient;
        dtlCharacterSetID mDb;
        const char      * mText;     /* UTF-8 */
    };
    const size_t W = sizeof( SQLWCHAR );
    /* ab€cd, 한글ab and 中文€x as CHAR; a😀b, 😀😀, 한😀, 한글ab and 中文€x as WCHAR */
    const Case   sCases[] =
    {
        { zlvSqlCharToCChar, 1, DTL_UTF8, DTL_UTF8, "ab\xE2\x82\xAC" "cd" },
        { zlvSqlCharToCChar, 1, DTL_SQL_ASCII, DTL_UTF8, "ab\xE2\x82\xAC" "cd" },
        { zlvSqlCharToCChar, 1, DTL_UTF8, DTL_UHC, "\xED\x95\x9C\xEA\xB8\x80" "ab" },
        { zlvSqlCharToCChar, 1, DTL_UHC, DTL_UTF8, "\xED\x95\x9C\xEA\xB8\x80" "ab" },
        { zlvSqlCharToCChar, 1, DTL_UTF8, DTL_GB18030, "\xE4\xB8\xAD\xE6\x96\x87\xE2\x82\xAC" "x" },
        { zlvSqlCharToCChar, 1, DTL_GB18030, DTL_UTF8, "\xE4\xB8\xAD\xE6\x96\x87\xE2\x82\xAC" "x" },
        { zlvSqlCharToCWchar, W, DTL_UTF8, DTL_UTF8, "a\xF0\x9F\x98\x80" "b" },
        { zlvSqlCharToCWchar, W, DTL_UTF8, DTL_UTF8, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80" },
        { zlvSqlCharToCWchar, W, DTL_UTF8, DTL_UTF8, "\xED\x95\x9C\xF0\x9F\x98\x80" },
        { zlvSqlCharToCWchar, W, DTL_UTF8, DTL_UHC, "\xED\x95\x9C\xEA\xB8\x80" "ab" },
        { zlvSqlCharToCWchar, W, DTL_UTF8, DTL_GB18030, "\xE4\xB8\xAD\xE6\x96\x87\xE2\x82\xAC" "x" },
    };
    // Python turns each case's text into two hex columns, the value in the database set and the
    // expected client text. The byte order is named explicitly because the plain "utf-16" codec
    // would put a byte order mark in front, and the expectation has to match SQLWCHAR as it lies
    // in memory.
    std::string  sScript = "import sys\n"
                           "utf16 = 'utf-16-le' if sys.byteorder == 'little' else 'utf-16-be'\n"
                           "for text, db, client in [\n";
    std::string  sOutput;

    if( UseConversionLibraries() == false )
    {
        GTEST_SKIP() << "the UHC and GB18030 conversion libraries are not built";
    }

    /* each case's value in the database set and its text in the client set or in UTF-16 */
    for( const Case & sCase : sCases )
    {
        // A character codec goes into the script as a quoted name. For wide text the bare word
        // utf16 is written instead, which refers to the variable set at the top of the script.
        std::string sClient = ( sCase.mUnit == 1 ) ? "'" + std::string( PythonCodec( sCase.mClient ) ) + "'" : "utf16";

        sScript += "    ('" + Hex( sCase.mText, std::strlen( sCase.mText ) ) + "', '" + PythonCodec( sCase.mDb ) +
                   "', " + sClient + "),\n";
    }
    // The client text is encoded with "replace", which yields "?" for a character the set lacks.
    // The database value is encoded strictly, so a case whose text does not exist in its database
    // set stops the script instead of testing a different value.
    sScript += "]:\n"
               "    text = bytes.fromhex(text).decode('utf-8')\n"
               "    print(text.encode(db).hex() + '|' + text.encode(client, 'replace').hex())\n";
    sOutput = RunPython( sScript, true );
    auto sRows = SplitRows( sOutput );
    // The rows are matched to the cases by position, so a missing row has to stop the test before
    // any of them is used.
    ASSERT_EQ( sRows.size(), STL_ARRAY_SIZE( sCases ) ) << sOutput;

    for( size_t i = 0; i < STL_ARRAY_SIZE( sCases ); i++ )
    {
        ASSERT_EQ( sRows[i].size(), 2u ) << sOutput;
        const Case & sCase = sCases[i];
        std::string  sValue = FromHex( sRows[i][0] );
        std::string  sText = FromHex( sRows[i][1] );
        SQLLEN       sUnit = (SQLLEN)sCase.mUnit;

        SetCharsets( sCase.mClient, sCase.mDb );
        // Starts at two units because one unit holds just the zero unit and the loop below would
        // make no progress. It ends one unit beyond the exact fit. The step is one byte even for
        // wide text, so odd lengths are covered as well.
        for( SQLLEN sBufferLength = 2 * sUnit; sBufferLength <= (SQLLEN)sText.size() + 2 * sUnit; sBufferLength++ )
        {
            SCOPED_TRACE( ::testing::Message() << sRows[i][0] << " to " << sRows[i][1] << " in " << sBufferLength
                                               << " bytes" );
            SQLLEN      sCapacity = sBufferLength / sUnit;
            std::string sJoined;

            Restart();
            // Piece sizes come from the expected text, not from what the member reports. "ab?cd"
            // in 3 bytes goes out as 2, 2 and 1 bytes with indicators 5, 3 and 1. As the capacity
            // is at least 2, every round adds a unit and the loop ends.
            while( sJoined.size() < sText.size() )
            {
                // One unit more than the capacity, as a marker for writes behind it. For an odd
                // length in wide text this unit also covers the unusable last byte.
                std::vector<char> sBuffer( ( sCapacity + 1 ) * sUnit, 'Z' );
                size_t            sLeft = ( sText.size() - sJoined.size() ) / sUnit;
                size_t            sPiece = std::min( sLeft, (size_t)sCapacity - 1 );

                ASSERT_EQ( Run( sCase.mFunc, sValue, sBuffer.data(), sBufferLength ), STL_SUCCESS );
                EXPECT_EQ( mIndicator, (SQLLEN)( sLeft * sUnit ) );
                // The piece needs room for the zero unit too, so text as long as the capacity is
                // already cut. In the example, 3 bytes left in a buffer of 3 still warn.
                EXPECT_EQ( mReturn, ( sLeft >= (size_t)sCapacity ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS );
                EXPECT_EQ( std::string( &sBuffer[sPiece * sUnit], sUnit ), std::string( sUnit, '\0' ) );
                EXPECT_EQ( std::string( &sBuffer[sCapacity * sUnit], sUnit ), std::string( sUnit, 'Z' ) )
                    << "written past the capacity";
                sJoined.append( sBuffer.data(), sPiece * sUnit );
            }
            EXPECT_EQ( sJoined, sText );
            // There is nothing left to deliver, so the member has to answer before it touches the
            // target; a NULL pointer proves that.
            ASSERT_EQ( Run( sCase.mFunc, sValue, NULL, sBufferLength ), STL_SUCCESS );
            EXPECT_EQ( mReturn, SQL_NO_DATA );
        }
    }
}

/* A buffer of four or five bytes before an emoji: its high surrogate, then its low one. */
TEST_F( CharToCTest, WcharBufferOfOneUnitTakesASurrogatePairInTwoPieces )
{
    const std::string sValue( "\xF0\x9F\x98\x80" "b" );
    // UTF-16 form of the value: the emoji takes the first two units and "b" the third.
    const SQLWCHAR    sUnits[] = { 0xD83D, 0xDE00, 0x0062 };

    // Four and five bytes are both two units, one for text and one for the zero unit. Three calls
    // therefore deliver one unit each, with 6, 4 and 2 bytes left, and a fourth finds no data.
    for( SQLLEN sBufferLength : { 4, 5 } )
    {
        SCOPED_TRACE( sBufferLength );
        SQLWCHAR sBuffer[3];

        Restart();
        for( size_t i = 0; i < 3; i++ )
        {
            ASSERT_EQ( Run( zlvSqlCharToCWchar, sValue, sBuffer, sBufferLength ), STL_SUCCESS );
            EXPECT_EQ( sBuffer[0], sUnits[i] );
            EXPECT_EQ( sBuffer[1], 0 );
            EXPECT_EQ( mIndicator, (SQLLEN)( 2 * ( 3 - i ) ) );
            EXPECT_EQ( mReturn, ( i < 2 ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS );
        }
        ASSERT_EQ( Run( zlvSqlCharToCWchar, sValue, sBuffer, sBufferLength ), STL_SUCCESS );
        EXPECT_EQ( mReturn, SQL_NO_DATA );
    }
}

// The same text stored in different database sets has to give the same UTF-16: the first two cases
// differ in their stored bytes, 8 against 6, but share one expectation. The client set plays no
// part in the expected units.
TEST_F( CharToCTest, WcharConvertsFromTheDatabaseSetsAsPythonDoes )
{
    struct Case
    {
        dtlCharacterSetID mDb;
        const char      * mValueHex;
        const char      * mUtf16Hex;   /* Python: text.encode( 'utf-16-le' ) */
    } sCases[] =
    {
        { DTL_UTF8, "ed959ceab8806162", "5cd500ae61006200" },
        { DTL_UHC, "c7d1b1db6162", "5cd500ae61006200" },
        { DTL_GB18030, "d6d0cec4a2e378", "2d4e8765ac207800" },
    };

    if( UseConversionLibraries() == false )
    {
        GTEST_SKIP() << "the UHC and GB18030 conversion libraries are not built";
    }

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mValueHex );
        std::string sExpected = FromHex( sCase.mUtf16Hex );
        SQLWCHAR    sBuffer[16];

        SetCharsets( DTL_UTF8, sCase.mDb );
        Restart();
        ASSERT_EQ( Run( zlvSqlCharToCWchar, FromHex( sCase.mValueHex ), sBuffer, sizeof( sBuffer ) ),
                   STL_SUCCESS );
        EXPECT_EQ( mReturn, SQL_SUCCESS );
        EXPECT_EQ( mIndicator, (SQLLEN)sExpected.size() );
        EXPECT_EQ( std::memcmp( sBuffer, sExpected.data(), sExpected.size() ), 0 );
        // sExpected counts bytes and sBuffer units. Eight bytes are four units, so the zero unit
        // is expected at index 4.
        EXPECT_EQ( sBuffer[sExpected.size() / 2], 0 );
    }
}

TEST_F( CharToCTest, WcharOutParameterIsPaddedWithBlankUnitsOrCut )
{
    SQLWCHAR sBuffer[16];

    for( SQLWCHAR & sUnit : sBuffer )
    {
        sUnit = 0x5A5A;
    }
    mIpd.mFixedLength = 1;
    mIpd.mOutColumnSize = 5;
    // Three letters in a fixed column of 5 get two blank units, which makes 10 bytes before the
    // zero unit. The buffer of 20 bytes has room for 10 units and does not limit anything.
    ASSERT_EQ( Run( zlvSqlCharToCWchar, "abc", sBuffer, 20, &mIpd ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_EQ( mIndicator, 10 );
    EXPECT_EQ( sBuffer[3], (SQLWCHAR)' ' );
    EXPECT_EQ( sBuffer[4], (SQLWCHAR)' ' );
    EXPECT_EQ( sBuffer[5], 0 );

    /* padding stops at the capacity: 4 units, so 3 and the zero unit */
    for( SQLWCHAR & sUnit : sBuffer )
    {
        sUnit = 0x5A5A;
    }
    Restart();
    mIpd.mOutColumnSize = 10;
    // A column of 10 would ask for eight blanks, but after two letters and the zero unit only one
    // unit is free. The indicator is 6, the three units written without the terminator.
    ASSERT_EQ( Run( zlvSqlCharToCWchar, "ab", sBuffer, 8, &mIpd ), STL_SUCCESS );
    EXPECT_EQ( mIndicator, 6 );
    EXPECT_EQ( sBuffer[2], (SQLWCHAR)' ' );
    EXPECT_EQ( sBuffer[3], 0 );
    EXPECT_EQ( sBuffer[4], 0x5A5A ) << "written past the capacity";

    Restart();
    mIpd.mFixedLength = 0;
    mIpd.mOutColumnSize = 2;
    // The varying column of 2 cuts the value although the buffer could hold it. The indicator is
    // the uncut length, 4 units or 8 bytes, and the warning tells the application that something
    // is missing.
    ASSERT_EQ( Run( zlvSqlCharToCWchar, "abcd", sBuffer, 20, &mIpd ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( mIndicator, 8 );
    EXPECT_EQ( sBuffer[2], 0 );
}

/*
 * Numbers from text.  Trailing blanks are CHARACTER padding; any other
 * character after the literal makes it invalid.
 */
struct IntegerCase
{
    const char    * mName;
    zlvSqlToCFunc   mFunc;
    const char    * mText;
    stlInt32        mCode;       /* 0, 19035 (warning), 19032 or 19034 */
    // An unsigned 8-byte maximum appears here as -1, since the field is signed and has the same
    // bits.
    stlInt64        mValue;      /* read back in the target's width */
    // Size of the C type in bytes, which is also the expected indicator on success.
    stlInt32        mWidth;
    bool            mUnsigned;
};

TEST_F( CharToCTest, IntegerTargetsParseDecimalTextWithinTheirRange )
{
    // Three outcomes are kept apart. A fraction is dropped with a warning only if it loses
    // something: "12.5" warns, "12.00" does not. A well-formed number outside the target's range
    // is 19032, as "128" for a signed byte or "-1" for any unsigned type. Text that is no number
    // is 19034. The limits are tried on both sides, 255 and 256 for instance, because an error of
    // one in a range check shows only there.
    IntegerCase sCases[] =
    {
        { "plain", zlvSqlCharToCSLong, "123", 0, 123, 4, false },
        { "blank padded", zlvSqlCharToCSLong, "123   ", 0, 123, 4, false },
        { "leading blanks and sign", zlvSqlCharToCSShort, "  -7", 0, -7, 2, false },
        { "plus sign", zlvSqlCharToCSShort, "+7", 0, 7, 2, false },
        { "fraction dropped", zlvSqlCharToCSLong, "12.5", 19035, 12, 4, false },
        { "fraction dropped, then padding", zlvSqlCharToCSLong, "12.5  ", 19035, 12, 4, false },
        { "zero fraction loses nothing", zlvSqlCharToCSLong, "12.00", 0, 12, 4, false },
        { "letters after the number", zlvSqlCharToCSLong, "12abc", 19034, 0, 4, false },
        { "blank inside", zlvSqlCharToCSLong, "12 3", 19034, 0, 4, false },
        { "no digit", zlvSqlCharToCSLong, "abc", 19034, 0, 4, false },
        { "only blanks", zlvSqlCharToCSLong, "   ", 19034, 0, 4, false },
        { "sign alone", zlvSqlCharToCSLong, "-", 19034, 0, 4, false },
        { "STINYINT low", zlvSqlCharToCSTinyInt, "-128", 0, -128, 1, false },
        { "STINYINT over", zlvSqlCharToCSTinyInt, "128", 19032, 0, 1, false },
        { "UTINYINT high", zlvSqlCharToCUTinyInt, "255", 0, 255, 1, true },
        { "UTINYINT over", zlvSqlCharToCUTinyInt, "256", 19032, 0, 1, true },
        { "UTINYINT negative", zlvSqlCharToCUTinyInt, "-1", 19032, 0, 1, true },
        { "SSHORT over", zlvSqlCharToCSShort, "32768", 19032, 0, 2, false },
        { "SSHORT low", zlvSqlCharToCSShort, "-32768", 0, -32768, 2, false },
        { "USHORT high", zlvSqlCharToCUShort, "65535", 0, 65535, 2, true },
        { "USHORT over", zlvSqlCharToCUShort, "65536", 19032, 0, 2, true },
        { "SLONG over", zlvSqlCharToCSLong, "2147483648", 19032, 0, 4, false },
        { "SLONG low", zlvSqlCharToCSLong, "-2147483648", 0, -2147483648LL, 4, false },
        { "ULONG high", zlvSqlCharToCULong, "4294967295", 0, 4294967295LL, 4, true },
        { "ULONG negative", zlvSqlCharToCULong, "-1", 19032, 0, 4, true },
        { "SBIGINT low", zlvSqlCharToCSBigInt, "-9223372036854775808", 0, INT64_MIN, 8, false },
        { "SBIGINT of 20 digits", zlvSqlCharToCSBigInt, "12345678901234567890", 19032, 0, 8, false },
        { "UBIGINT high", zlvSqlCharToCUBigInt, "18446744073709551615", 0, -1, 8, true },
        { "UBIGINT negative", zlvSqlCharToCUBigInt, "-1", 19032, 0, 8, true },
        { "BIT one", zlvSqlCharToCBit, "1", 0, 1, 1, true },
        { "BIT two", zlvSqlCharToCBit, "2", 19032, 0, 1, true },
        { "BIT negative", zlvSqlCharToCBit, "-1", 19032, 0, 1, true },
        { "TINYINT alias goes the same way", zlvSqlVarCharToCSTinyInt, " 5 ", 0, 5, 1, false },
    };

    for( const IntegerCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        stlInt64 sTarget = 0x5A5A5A5A5A5A5A5ALL;
        stlInt64 sRead = 0;

        Restart();
        mIndicator = -999;
        // The buffer length is 0 here and the conversions still succeed: the size of a fixed-size
        // target follows from its C type, not from the ARD's octet length.
        stlStatus sStatus = Run( sCase.mFunc, sCase.mText, &sTarget, 0 );
        if( sCase.mCode == 19032 || sCase.mCode == 19034 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( mReturn, SQL_ERROR );
            // A refused conversion consumes nothing and leaves the indicator alone, so the caller
            // can read the same value again as another C type.
            EXPECT_EQ( mS->mGetDataOffset, 0 );
            EXPECT_EQ( mIndicator, -999 );
            ExpectOnly( sCase.mCode, sCase.mCode == 19032 ? ZLV_DETAIL_WHOLE_TRUNCATED : ZLV_DETAIL_INVALID_LITERAL );
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS );
        EXPECT_EQ( mReturn, sCase.mCode == 0 ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( mIndicator, sCase.mWidth );
        // Success moves the offset behind the whole text, padding blanks included, for "123   " to
        // 6. That is how a second call knows that there is no more data.
        EXPECT_EQ( mS->mGetDataOffset, (stlInt64)std::strlen( sCase.mText ) );
        switch( sCase.mWidth )
        {
            case 1: sRead = sCase.mUnsigned ? (stlInt64)Read<stlUInt8>( &sTarget ) : Read<stlInt8>( &sTarget ); break;
            case 2: sRead = sCase.mUnsigned ? (stlInt64)Read<stlUInt16>( &sTarget ) : Read<stlInt16>( &sTarget ); break;
            // The cast on the unsigned branch matters most here. Without it both branches would
            // meet in the unsigned 32-bit type, and -2147483648 would be widened to +2147483648
            // before the comparison.
            case 4: sRead = sCase.mUnsigned ? (stlInt64)Read<stlUInt32>( &sTarget ) : Read<stlInt32>( &sTarget ); break;
            default: sRead = sTarget; break;
        }
        EXPECT_EQ( sRead, sCase.mValue );
        // The byte behind a narrower value has to keep its mark. An 8-byte target fills the whole
        // variable, so there is no such byte to look at.
        if( sCase.mWidth < 8 )
        {
            EXPECT_EQ( ( (unsigned char *)&sTarget )[sCase.mWidth], 0x5A ) << "written past the target";
        }
        if( sCase.mCode == 19035 )
        {
            ExpectOnly( 19035, ZLV_DETAIL_FRACTION_TRUNCATED );
        }
        else
        {
            EXPECT_TRUE( Errors().empty() );
        }
    }
}

TEST_F( CharToCTest, FixedSizeTargetGivesNoDataOnTheSecondCall )
{
    stlInt32 sTarget = 0;

    ASSERT_EQ( Run( zlvSqlCharToCSLong, "42", &sTarget, 0 ), STL_SUCCESS );
    EXPECT_EQ( sTarget, 42 );
    sTarget = 0;
    // The first call moved the offset to the end of "42". The target is reset before this one to
    // show that a call without data does not store the number again.
    ASSERT_EQ( Run( zlvSqlCharToCSLong, "42", &sTarget, 0 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_NO_DATA );
    EXPECT_EQ( sTarget, 0 );
}

TEST_F( CharToCTest, FloatAndDoubleParseTheWholeLiteral )
{
    // 1e400 is beyond double and 1e39 beyond float, whose largest value is about 3.4e38; both are
    // range errors and not infinity. The float values that succeed are exact in binary, so
    // comparing them as double brings in no rounding difference.
    struct Case { zlvSqlToCFunc mFunc; const char * mText; stlInt32 mCode; double mValue; } sCases[] =
    {
        { zlvSqlCharToCDouble, "3.5", 0, 3.5 },
        { zlvSqlCharToCDouble, "  -1.25e2  ", 0, -125.0 },
        { zlvSqlCharToCDouble, "1e400", 19032, 0 },
        { zlvSqlCharToCDouble, "3.5xyz", 19034, 0 },
        { zlvSqlCharToCDouble, "abc", 19034, 0 },
        { zlvSqlCharToCFloat, "0.25", 0, 0.25 },
        { zlvSqlCharToCFloat, "1e39", 19032, 0 },
        { zlvSqlCharToCFloat, "7 ", 0, 7.0 },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        double sDouble = 0;
        float  sFloat = 0;
        // The function decides which of the two variables is passed and read back. Handing a float
        // to the double member would let it write 8 bytes into 4.
        bool   sSingle = ( sCase.mFunc == zlvSqlCharToCFloat );

        Restart();
        stlStatus sStatus = Run( sCase.mFunc, sCase.mText, sSingle ? (void *)&sFloat : (void *)&sDouble, 0 );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            ExpectOnly( sCase.mCode );
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS );
        EXPECT_EQ( mReturn, SQL_SUCCESS );
        EXPECT_EQ( mIndicator, sSingle ? 4 : 8 );
        EXPECT_DOUBLE_EQ( sSingle ? (double)sFloat : sDouble, sCase.mValue );
    }
}

TEST_F( CharToCTest, BooleanAcceptsOnlyTheTwoWordsInAnyCase )
{
    // -1 marks text that has to be refused. Trailing blanks are accepted as CHARACTER padding, but
    // a leading blank is not, unlike in the numeric conversions.
    struct Case { const char * mText; int mValue; } sCases[] =
    {
        { "true", 1 }, { "False", 0 }, { "TRUE   ", 1 }, { "fAlSe ", 0 },
        { " TRUE", -1 }, { "T", -1 }, { "TRUEX", -1 }, { "1", -1 }, { "FALSE.", -1 },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        // The second byte is a guard: the target is a single byte and the indicator says 1.
        unsigned char sTarget[2] = { 0x5A, 0x5A };

        Restart();
        stlStatus sStatus = Run( zlvSqlCharToCBoolean, sCase.mText, sTarget, 0 );
        if( sCase.mValue < 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            ExpectOnly( 19034, ZLV_DETAIL_INVALID_LITERAL );
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS );
        EXPECT_EQ( sTarget[0], sCase.mValue );
        EXPECT_EQ( sTarget[1], 0x5A );
        EXPECT_EQ( mIndicator, 1 );
    }
}

/*
 * Datetimes from text, in the session's default formats.
 */
TEST_F( CharToCTest, TimeTextIntoTimeDropsTheFractionWithAWarning )
{
    SQL_TIME_STRUCT sTime = {};

    // SQL_TIME_STRUCT has no field for a fraction, so the half second is lost and reported. The
    // hour stays 12 as written; the time zone in the text does not shift it, and dropping the zone
    // gives no warning of its own.
    ASSERT_EQ( Run( zlvSqlCharToCTime, "12:30:45.5 +09:00", &sTime, 0 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( sTime.hour, 12 );
    EXPECT_EQ( sTime.minute, 30 );
    EXPECT_EQ( sTime.second, 45 );
    EXPECT_EQ( mIndicator, 6 );
    ExpectOnly( 19035, ZLV_DETAIL_FRACTION_TRUNCATED );
}

TEST_F( CharToCTest, TimeTextIntoTimestampLeavesTheDateZero )
{
    SQL_TIMESTAMP_STRUCT sTimestamp;

    // The structure is filled with a pattern, so the date fields are 0 afterwards only if the
    // member writes them.
    std::memset( &sTimestamp, 0x5A, sizeof( sTimestamp ) );
    ASSERT_EQ( Run( zlvSqlCharToCTimestamp, "12:30:45.5 +09:00", &sTimestamp, 0 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_EQ( sTimestamp.year, 0 );
    EXPECT_EQ( sTimestamp.month, 0 );
    EXPECT_EQ( sTimestamp.day, 0 );
    EXPECT_EQ( sTimestamp.hour, 12 );
    // The fraction field counts billionths of a second, so .5 becomes 500000000. Nothing but the
    // time zone is dropped here, and the call returns plain success.
    EXPECT_EQ( sTimestamp.fraction, 500000000u );
    EXPECT_EQ( mIndicator, 16 );
}

TEST_F( CharToCTest, TimestampTextIntoDateWarnsWhenTheTimeIsDropped )
{
    SQL_DATE_STRUCT sDate = {};

    // A time of day other than midnight is lost in a date and gives the fraction warning. The
    // second text below has midnight, where nothing is lost, and succeeds without an entry.
    ASSERT_EQ( Run( zlvSqlCharToCDate, "2020-02-29 10:00:00.000000 +00:00", &sDate, 0 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( sDate.year, 2020 );
    EXPECT_EQ( sDate.month, 2 );
    EXPECT_EQ( sDate.day, 29 );
    EXPECT_EQ( mIndicator, 6 );
    ExpectOnly( 19035 );

    Restart();
    ASSERT_EQ( Run( zlvSqlCharToCDate, "2020-02-29 00:00:00.000000 +00:00", &sDate, 0 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_TRUE( Errors().empty() );
}

/* The timestamp text fails as a time first: that attempt leaves no error behind. */
TEST_F( CharToCTest, TimestampTextReadByTheTimeMembersLeavesNoErrorOfTheFirstAttempt )
{
    const char * sText = "2021-07-04 23:59:58.250000 -05:30";
    zlvSqlToCFunc sFuncs[] = { zlvSqlCharToCTime, zlvSqlCharToCTimestamp, zlvSqlCharToCTimeTz,
                               zlvSqlCharToCTimestampTz };

    for( zlvSqlToCFunc sFunc : sFuncs )
    {
        // Larger than any of the four structures, the biggest of which takes 20 bytes, so one
        // buffer serves them all.
        unsigned char sTarget[32];

        Restart();
        ASSERT_EQ( Run( sFunc, sText, sTarget, 0 ), STL_SUCCESS );
        for( const Pushed & sPushed : Errors() )
        {
            // Warnings are allowed because some of these targets have no room for a part of the
            // text, such as the .25 seconds. An entry of another level could only be left over
            // from an attempt that failed before the one that succeeded.
            EXPECT_EQ( sPushed.mLevel, STL_ERROR_LEVEL_WARNING ) << sPushed.mCode;
        }
    }

    SQL_TIMESTAMP_TZ_STRUCT sTimestampTz;
    Restart();
    ASSERT_EQ( Run( zlvSqlCharToCTimestampTz, sText, &sTimestampTz, 0 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_EQ( sTimestampTz.year, 2021 );
    EXPECT_EQ( sTimestampTz.month, 7 );
    EXPECT_EQ( sTimestampTz.day, 4 );
    EXPECT_EQ( sTimestampTz.hour, 23 );
    EXPECT_EQ( sTimestampTz.minute, 59 );
    EXPECT_EQ( sTimestampTz.second, 58 );
    EXPECT_EQ( sTimestampTz.fraction, 250000000u );
    // Both zone fields carry the sign: -05:30 is -5 hours and -30 minutes, together -330 minutes.
    // A positive minute beside the negative hour would mean -04:30.
    EXPECT_EQ( sTimestampTz.timezone_hour, -5 );
    EXPECT_EQ( sTimestampTz.timezone_minute, -30 );
    EXPECT_EQ( mIndicator, 20 );

    SQL_TIME_TZ_STRUCT sTimeTz;
    Restart();
    ASSERT_EQ( Run( zlvSqlCharToCTimeTz, "01:02:03.000004 +05:45", &sTimeTz, 0 ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_SUCCESS );
    EXPECT_EQ( sTimeTz.hour, 1 );
    EXPECT_EQ( sTimeTz.second, 3 );
    // .000004 seconds are 4000 billionths, which shows that the leading zeros of the fraction
    // count.
    EXPECT_EQ( sTimeTz.fraction, 4000u );
    EXPECT_EQ( sTimeTz.timezone_hour, 5 );
    EXPECT_EQ( sTimeTz.timezone_minute, 45 );
    EXPECT_EQ( mIndicator, 14 );
}

TEST_F( CharToCTest, TextThatIsNoDatetimeFailsWithOneError )
{
    zlvSqlToCFunc sFuncs[] = { zlvSqlCharToCDate, zlvSqlCharToCTime, zlvSqlCharToCTimestamp,
                               zlvSqlCharToCTimeTz, zlvSqlCharToCTimestampTz };

    for( zlvSqlToCFunc sFunc : sFuncs )
    {
        unsigned char sTarget[32];

        Restart();
        EXPECT_EQ( Run( sFunc, "not a time", sTarget, 0 ), STL_FAILURE );
        EXPECT_EQ( mReturn, SQL_ERROR );
        // One entry is expected however many formats a member tries on the text, so a failed
        // attempt may not add an error of its own to the final one.
        ExpectOnly( 19034, ZLV_DETAIL_INVALID_LITERAL );
    }
}

/*
 * Intervals from text.
 */
struct IntervalCase
{
    const char    * mName;
    zlvSqlToCFunc   mFunc;
    const char    * mText;
    stlInt16        mCode;              /* the ARD's interval code */
    // Goes into mDatetimeIntervalPrecision: how many digits the leading field may have.
    stlInt32        mLeading;
    // Goes into mPrecision: the number of fractional digits of the seconds.
    stlInt16        mFractional;
    // -1 stands for any error: the conversion has to fail with one entry, but its code is not
    // compared.
    stlInt32        mError;             /* 0, 19035 (warning), or an error code */
    // Compared byte by byte on success and ignored in the failing cases, which leave it empty.
    SQL_INTERVAL_STRUCT mExpected;
};

// Clears the structure before filling it, because the test compares with memcmp: the parts of the
// union that a year-month interval does not use, and any padding, need known contents. A sign of 1
// means negative and the fields themselves stay unsigned.
SQL_INTERVAL_STRUCT YearMonth( SQLINTERVAL aType, SQLSMALLINT aSign, SQLUINTEGER aYear, SQLUINTEGER aMonth )
{
    SQL_INTERVAL_STRUCT sInterval;

    std::memset( &sInterval, 0, sizeof( sInterval ) );
    sInterval.interval_type = aType;
    sInterval.interval_sign = aSign;
    sInterval.intval.year_month.year = aYear;
    sInterval.intval.year_month.month = aMonth;
    return sInterval;
}

// Cleared first for the same reason as in YearMonth. The caller passes 0 for the fields its
// interval type does not have, and aFraction is in billionths of a second.
SQL_INTERVAL_STRUCT DaySecond( SQLINTERVAL aType, SQLSMALLINT aSign, SQLUINTEGER aDay, SQLUINTEGER aHour,
                               SQLUINTEGER aMinute, SQLUINTEGER aSecond, SQLUINTEGER aFraction )
{
    SQL_INTERVAL_STRUCT sInterval;

    std::memset( &sInterval, 0, sizeof( sInterval ) );
    sInterval.interval_type = aType;
    sInterval.interval_sign = aSign;
    sInterval.intval.day_second.day = aDay;
    sInterval.intval.day_second.hour = aHour;
    sInterval.intval.day_second.minute = aMinute;
    sInterval.intval.day_second.second = aSecond;
    sInterval.intval.day_second.fraction = aFraction;
    return sInterval;
}

TEST_F( CharToCTest, IntervalTargetsTakeTheLiteralOfTheirInterval )
{
    // The two failing years differ in where they stop: "123" does not fit the two digits of the
    // parser and gives 12050, while "12" is read but exceeds the ARD's leading precision of 1 and
    // gives 19031. A leading field is not limited by the next larger unit, so -26:03:04 keeps 26
    // hours and does not become a day and 2 hours.
    IntervalCase sCases[] =
    {
        { "minute of three digits", zlvSqlCharToCIntervalMinute, "100", SQL_IS_MINUTE, 3, 6, 0,
          DaySecond( SQL_IS_MINUTE, 0, 0, 0, 100, 0, 0 ) },
        { "year beyond the parser's precision", zlvSqlCharToCIntervalYear, "123", SQL_IS_YEAR, 2, 6, 12050, {} },
        { "year beyond the leading precision", zlvSqlCharToCIntervalYear, "12", SQL_IS_YEAR, 1, 6, 19031, {} },
        { "year within it", zlvSqlCharToCIntervalYear, "12", SQL_IS_YEAR, 2, 6, 0,
          YearMonth( SQL_IS_YEAR, 0, 12, 0 ) },
        { "negative year to month", zlvSqlCharToCIntervalYearToMonth, "-3-4", SQL_IS_YEAR_TO_MONTH, 2, 6, 0,
          YearMonth( SQL_IS_YEAR_TO_MONTH, 1, 3, 4 ) },
        { "day to second", zlvSqlCharToCIntervalDayToSecond, "1 02:03:04.5", SQL_IS_DAY_TO_SECOND, 2, 6, 0,
          DaySecond( SQL_IS_DAY_TO_SECOND, 0, 1, 2, 3, 4, 500000000 ) },
        { "hour to second", zlvSqlCharToCIntervalHourToSecond, "-26:03:04", SQL_IS_HOUR_TO_SECOND, 2, 6, 0,
          DaySecond( SQL_IS_HOUR_TO_SECOND, 1, 0, 26, 3, 4, 0 ) },
        { "not a literal", zlvSqlCharToCIntervalDay, "abc", SQL_IS_DAY, 2, 6, -1, {} },
    };

    for( const IntervalCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        SQL_INTERVAL_STRUCT sTarget;

        // The pattern makes the comparison strict: the member has to write all 28 bytes, including
        // zeros in the fields that its interval lacks, or memcmp finds the 0x5A.
        std::memset( &sTarget, 0x5A, sizeof( sTarget ) );
        Restart();
        // The interval code and both precisions are read from the ARD, so they are set again for
        // every case before Run.
        mArd.mDatetimeIntervalCode = sCase.mCode;
        mArd.mDatetimeIntervalPrecision = sCase.mLeading;
        mArd.mPrecision = sCase.mFractional;
        stlStatus sStatus = Run( sCase.mFunc, sCase.mText, &sTarget, 0 );
        if( sCase.mError != 0 && sCase.mError != 19035 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( mReturn, SQL_ERROR );
            ASSERT_EQ( Errors().size(), 1u );
            if( sCase.mError > 0 )
            {
                EXPECT_EQ( Errors()[0].mCode, sCase.mError );
            }
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << ( Errors().empty() ? "" : Errors()[0].mDetail );
        EXPECT_EQ( mReturn, sCase.mError == 0 ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( mIndicator, 28 );
        EXPECT_EQ( std::memcmp( &sTarget, &sCase.mExpected, sizeof( sTarget ) ), 0 )
            << sTarget.interval_type << " " << sTarget.interval_sign << " "
            << sTarget.intval.day_second.day << " " << sTarget.intval.day_second.hour << " "
            << sTarget.intval.day_second.minute << " " << sTarget.intval.day_second.second << " "
            << sTarget.intval.day_second.fraction;
    }
}

/*
 * SQL_C_NUMERIC: the structure's value is the text's value cut toward
 * zero at the requested scale, as Python's decimal quantizes it with
 * ROUND_DOWN (expectations normalised: trailing zeros moved into the scale).
 */
TEST_F( CharToCTest, NumericTargetHoldsTheTextsValueAtTheRequestedScale )
{
    // mSign is 1 for positive and 0 for negative. mDigits and mNormalScale describe the value
    // without trailing zeros: 1.5e3 at scale 0 is 1500, normalised to 15 with scale -2, and -0.007
    // at scale 5 is 700, normalised to 7 with scale 3. Cutting toward zero shows in 123.4500 at
    // scale 1, which gives 123.4 and not 123.5.
    struct Case
    {
        const char * mText;
        stlInt16     mScale;
        int          mSign;
        const char * mDigits;
        int          mNormalScale;
        bool         mTruncated;
    } sCases[] =
    {
        { "123.4500", 2, 1, "12345", 2, false },
        { "123.4500", 1, 1, "1234", 1, true },
        { "1.5e3", 0, 1, "15", -2, false },
        { "-0.007", 5, 0, "7", 3, false },
        { "  42   ", 0, 1, "42", 0, false },
        { "-98765432109876543210.123456789", 4, 0, "987654321098765432101234", 4, true },
        { "0.000", 2, 1, "0", 0, false },
        { "99999999999999999999999999999999999999", 0, 1, "99999999999999999999999999999999999999", 0, false },
        { "1.99", 0, 1, "1", 0, true },
        { "+.5", 1, 1, "5", 1, false },
        { "2.50", 4, 1, "25", 1, false },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        SQL_NUMERIC_STRUCT sNumeric;
        unsigned __int128  sMagnitude = 0;
        std::string        sDigits;
        int                sScale;

        std::memset( &sNumeric, 0x5A, sizeof( sNumeric ) );
        Restart();
        mArd.mScale = sCase.mScale;
        mArd.mPrecision = 5;   /* not used: the structure always says 38 */
        ASSERT_EQ( Run( zlvSqlCharToCNumeric, sCase.mText, &sNumeric, 0 ), STL_SUCCESS )
            << ( Errors().empty() ? "" : Errors()[0].mDetail );
        EXPECT_EQ( mReturn, sCase.mTruncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS );
        // One byte each for precision, scale and sign, and 16 for the value.
        EXPECT_EQ( mIndicator, 19 );
        EXPECT_EQ( sNumeric.precision, 38 );
        EXPECT_EQ( sNumeric.sign, sCase.mSign );

        // val holds the magnitude with its lowest byte first, so the loop starts at the highest
        // byte, val[15], and shifts each further one in.
        for( int i = 15; i >= 0; i-- )
        {
            sMagnitude = ( sMagnitude << 8 ) | sNumeric.val[i];
        }
        // Digits come out from the right and are inserted at the front. Testing at the end makes a
        // magnitude of 0 give the single digit "0" rather than an empty string.
        do
        {
            sDigits.insert( sDigits.begin(), (char)( '0' + (int)( sMagnitude % 10 ) ) );
            sMagnitude /= 10;
        } while( sMagnitude != 0 );
        sScale = sNumeric.scale;
        // Moves trailing zeros into the scale, so 12345 at scale 2 stays as it is and 25000 at
        // scale 4 becomes 25 at scale 1. The size check keeps the last digit, which for zero would
        // otherwise be removed as well.
        while( sDigits.size() > 1 && sDigits.back() == '0' )
        {
            sDigits.pop_back();
            sScale--;
        }
        // Zero has the same value at every scale, so its scale is set to 0 to match the
        // expectation.
        if( sDigits == "0" )
        {
            sScale = 0;
        }
        EXPECT_EQ( sDigits, sCase.mDigits );
        EXPECT_EQ( sScale, sCase.mNormalScale );
        if( sCase.mTruncated )
        {
            ExpectOnly( 19035, ZLV_DETAIL_FRACTION_TRUNCATED );
        }
    }
}

TEST_F( CharToCTest, NumericTargetRefusesBadScalesAndInvalidText )
{
    // The structure stores the scale in a signed byte, -128 to 127, so 200 and -129 cannot be held
    // and are refused even though the number itself is fine. The last text has 39 digits. It would
    // still fit into 128 bits, but the limit is 38 decimal digits, so it is refused too.
    struct Case { const char * mText; stlInt16 mScale; stlInt32 mCode; const char * mDetail; } sCases[] =
    {
        { "123", 200, 19032, ZLV_DETAIL_SCALE_OUT_OF_RANGE },
        { "123", -129, 19032, ZLV_DETAIL_SCALE_OUT_OF_RANGE },
        { "12x", 0, 19034, ZLV_DETAIL_INVALID_LITERAL },
        { "12 x", 0, 19034, ZLV_DETAIL_INVALID_LITERAL },
        { "1e12345", 0, 19032, ZLV_DETAIL_WHOLE_TRUNCATED },
        { "123456789012345678901234567890123456789", 0, 19032, ZLV_DETAIL_WHOLE_TRUNCATED },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        SQL_NUMERIC_STRUCT sNumeric;

        Restart();
        mArd.mScale = sCase.mScale;
        EXPECT_EQ( Run( zlvSqlCharToCNumeric, sCase.mText, &sNumeric, 0 ), STL_FAILURE );
        EXPECT_EQ( mReturn, SQL_ERROR );
        // As with the integer targets, a refusal leaves the value unread.
        EXPECT_EQ( mS->mGetDataOffset, 0 );
        ExpectOnly( sCase.mCode, sCase.mDetail );
    }
}

/*
 * Literals read bit for bit as the nearest double (Python's float) and the
 * nearest single, every digit counting.
 */
TEST_F( CharToCTest, DoubleAndFloatTextsMatchPythonsFloat )
{
    struct Case { const char * mText; stlUInt64 mDoubleBits; stlUInt32 mFloatBits; } sCases[] =
    {
        /* struct.pack( '<d', float( t ) ); the single rounded once from the exact fraction of t */
        { "0.1", 4591870180066957722ULL, 1036831949U },
        { "123.456", 4638387860618067575ULL, 1123477881U },
        { "-2.5e-3", 13791283066904122491ULL, 3139688202U },
        { "6.02214076e23", 4962933279127225623ULL, 1727990830U },
        { "3.14159265358979", 4614256656552045841ULL, 1078530011U },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        double sDouble = 0;
        float  sFloat = 0;

        Restart();
        ASSERT_EQ( Run( zlvSqlCharToCDouble, sCase.mText, &sDouble, 0 ), STL_SUCCESS );
        // Comparing the bits allows no tolerance: a result off by one in the last place fails
        // here, where a comparison with EXPECT_DOUBLE_EQ would accept it.
        EXPECT_EQ( Read<stlUInt64>( &sDouble ), sCase.mDoubleBits );
        // The first conversion has moved the offset to the end of the text. Without a restart the
        // float member would report no data and sFloat would stay 0.
        Restart();
        ASSERT_EQ( Run( zlvSqlCharToCFloat, sCase.mText, &sFloat, 0 ), STL_SUCCESS );
        EXPECT_EQ( Read<stlUInt32>( &sFloat ), sCase.mFloatBits );
    }
}

} // namespace
