/*
 * stlErrorTest.cpp: error stack push rules, codes, output and assertions.
 */
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <pthread.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <ste.h>
#include <velStdoutCapture.h>

namespace
{

using veltest::StdoutCapture;

// Fixes the behaviour of the error stack: how entries are pushed, rewritten, dropped, appended,
// read, popped, packed into bytes and printed, and how a failed assertion or fatal condition ends
// the process. Tests that need a stack share a fixture that resets it; they push entries, then
// read the fields directly or capture the printed text. The stack keeps up to four entries with
// the oldest at index 0, and the order of pushes decides what is rewritten or lost. Calls that end
// the process run in gtest's death-test child, so the test program itself goes on.
class ErrorStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fills the memory with a pattern before the reset, so the tests cannot pass just because
        // the memory happened to be zero. Whatever the stack functions rely on has to come from
        // the reset macro.
        memset( &mStack, 0x5A, sizeof( mStack ) );
        STL_INIT_ERROR_STACK( &mStack );
    }

    // Lists the codes from the oldest entry to the newest, which lets a test compare the whole
    // stack with one expected list. The depth function sets the bound, so an empty stack gives an
    // empty list.
    std::vector<stlInt32> Codes()
    {
        std::vector<stlInt32> sCodes;
        for( stlInt32 i = 0; i < stlGetErrorStackDepth( &mStack ); i++ )
        {
            sCodes.push_back( mStack.mErrorData[i].mErrorCode );
        }
        return sCodes;
    }

    stlErrorStack mStack;
};

// SQLSTATEs are packed with six bits per character, the first character lowest, each stored as its
// distance from '0'. H is 24 and Y is 41, so HY000 is 24 + 41 * 64 = 2648.
const stlInt32 HY000 = 2648;
// The same packing for 08S01: 8 * 64 + 35 * 4096 + 1 * 16777216 = 16921088.
const stlInt32 S08S01 = 16921088;
// For 2F000 this is 2 + 22 * 64 = 1410.
const stlInt32 S2F000 = 1410;

/*---------------------------------------------------------------------------
 * Push rules
 *-------------------------------------------------------------------------*/

struct PushRuleCase
{
    const char          * mRule;
    std::vector<stlInt32> mPushed;
    std::vector<stlInt32> mExpected;   /* oldest first */
};

// A push whose code equals the top's replaces the top; another code adds an entry, and on a full
// stack the oldest makes room. Pushing 11000 to 11004 therefore leaves 11001 to 11004, while
// repeating 11003 on a full stack loses nothing.
TEST_F( ErrorStackTest, PushRulesRewriteTopKeepFourDropOldest )
{
    const PushRuleCase sCases[] = {
        { "the top code pushed again rewrites the top",
          { 11007, 11007 }, { 11007 } },
        { "only the top is compared: 11007, 11008, 11007 gives three",
          { 11007, 11008, 11007 }, { 11007, 11008, 11007 } },
        { "a fifth push drops the oldest",
          { 11000, 11001, 11002, 11003, 11004 }, { 11001, 11002, 11003, 11004 } },
        { "a rewrite of the top of a full stack drops nothing",
          { 11000, 11001, 11002, 11003, 11003 }, { 11000, 11001, 11002, 11003 } },
        { "a sixth push drops the two oldest",
          { 11000, 11001, 11002, 11003, 11004, 11005 }, { 11002, 11003, 11004, 11005 } },
    };

    for( const PushRuleCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mRule );
        STL_INIT_ERROR_STACK( &mStack );
        for( stlInt32 sCode : sCase.mPushed )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, sCode, NULL, &mStack, "x" );
        }
        EXPECT_EQ( Codes(), sCase.mExpected );
        // The top field is an index and not a count: four entries give 3.
        EXPECT_EQ( mStack.mTop, (stlInt32)sCase.mExpected.size() - 1 );
    }
}

// The two pushes share a code but differ in level, message argument and detail, which shows that
// the code alone decides about the rewrite and that the new push then replaces the whole entry.
TEST_F( ErrorStackTest, RewriteOfTheTopTakesTheSecondPushsLevelMessageAndDetail )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, "first.txt", &mStack, "a" );
    stlPushError( STL_ERROR_LEVEL_WARNING, STL_ERRCODE_OPEN_FILE, NULL, &mStack, "b" );

    ASSERT_EQ( stlGetErrorStackDepth( &mStack ), 1 );
    EXPECT_EQ( mStack.mErrorData[0].mErrorLevel, STL_ERROR_LEVEL_WARNING );
    EXPECT_STREQ( mStack.mErrorData[0].mErrorMessage, "Unable to open the file 'b'" );
    // A NULL detail clears the old one, so "first.txt" does not stay behind beside a message about
    // another file.
    EXPECT_STREQ( mStack.mErrorData[0].mDetailErrorMessage, "" );
}

TEST_F( ErrorStackTest, PushFillsMessageFromTheRowAndDetailFromTheArgument )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, "a.txt", &mStack, "/tmp/a" );
    stlPushError( STL_ERROR_LEVEL_FATAL, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, &mStack );
    // Chosen because its SQLSTATE differs from that of the other two codes, so an external code
    // that was merely constant would be noticed.
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, &mStack );

    EXPECT_STREQ( mStack.mErrorData[0].mErrorMessage, "Unable to open the file '/tmp/a'" );
    EXPECT_STREQ( mStack.mErrorData[0].mDetailErrorMessage, "a.txt" );
    // No argument of the push names an external code; it comes from the table row of the error
    // code.
    EXPECT_EQ( mStack.mErrorData[0].mExternalErrorCode, HY000 );
    EXPECT_EQ( mStack.mErrorData[0].mErrorLevel, STL_ERROR_LEVEL_ABORT );
    EXPECT_STREQ( mStack.mErrorData[1].mErrorMessage, "Not enough memory" );
    EXPECT_STREQ( mStack.mErrorData[1].mDetailErrorMessage, "" );
    EXPECT_EQ( mStack.mErrorData[1].mErrorLevel, STL_ERROR_LEVEL_FATAL );
    EXPECT_EQ( mStack.mErrorData[2].mExternalErrorCode, S08S01 );
}

// The texts are cut to fixed fields, one byte of which is kept for the terminator. The message
// would be 25 + 600 + 1 = 626 characters, so 486 of the 600 letters survive and the closing quote
// is lost.
TEST_F( ErrorStackTest, MessageIsCutTo511AndDetailTo1023Characters )
{
    std::string sLongArgument( 600, 'm' );
    std::string sLongDetail( 2000, 'd' );
    std::string sFullMessage = "Unable to open the file '" + sLongArgument + "'";

    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, sLongDetail.c_str(), &mStack,
                  sLongArgument.c_str() );

    EXPECT_EQ( std::string( mStack.mErrorData[0].mErrorMessage ), sFullMessage.substr( 0, 511 ) );
    EXPECT_EQ( std::string( mStack.mErrorData[0].mDetailErrorMessage ), sLongDetail.substr( 0, 1023 ) );
}

// The second push repeats the code and so overwrites the very entry its detail and argument point
// into. It has to take both texts before it writes the entry, or it would read its own
// half-written result.
TEST_F( ErrorStackTest, DetailOrArgumentTakenFromTheStackItselfSurvivesThePush )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, "kept detail", &mStack, "f" );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE,
                  stlGetLastDetailErrorMessage( &mStack ), &mStack,
                  stlGetLastDetailErrorMessage( &mStack ) );

    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mStack ), "kept detail" );
    EXPECT_STREQ( stlGetLastErrorMessage( &mStack ), "Unable to open the file 'kept detail'" );
}

// Without a row there is no format, so the argument is ignored and the message stays empty, while
// the detail is still kept. Code 20007 lies in the user-defined range and gets 2F000 although it
// has no row either.
TEST_F( ErrorStackTest, PushOfACodeWithoutARowFormatsNothing )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, 13999, "d", &mStack, "unused" );
    stlPushError( STL_ERROR_LEVEL_ABORT, 20007, NULL, &mStack );

    EXPECT_STREQ( mStack.mErrorData[0].mErrorMessage, "" );
    EXPECT_STREQ( mStack.mErrorData[0].mDetailErrorMessage, "d" );
    EXPECT_EQ( mStack.mErrorData[0].mExternalErrorCode, STL_EXT_ERRCODE_NONE );
    EXPECT_EQ( mStack.mErrorData[1].mExternalErrorCode, S2F000 );
}

TEST_F( ErrorStackTest, PushErrorDataCopiesAPeersEntryUnchanged )
{
    stlErrorData sPeer;

    // Clears the bytes behind the terminators as well, because the whole structure is compared
    // with memcmp below.
    memset( &sPeer, 0, sizeof( sPeer ) );
    sPeer.mErrorLevel        = STL_ERROR_LEVEL_WARNING;
    // An arbitrary value that must arrive as it is: entries received from a peer keep their own
    // external code.
    sPeer.mExternalErrorCode = 12345;
    sPeer.mErrorCode         = 16100;
    strcpy( sPeer.mErrorMessage, "server said so" );
    strcpy( sPeer.mDetailErrorMessage, "line 3" );

    stlPushErrorData( &sPeer, &mStack );

    ASSERT_EQ( stlGetErrorStackDepth( &mStack ), 1 );
    EXPECT_EQ( memcmp( &mStack.mErrorData[0], &sPeer, sizeof( sPeer ) ), 0 );
}

TEST_F( ErrorStackTest, PushErrorDataTerminatesUnterminatedPeerTexts )
{
    stlErrorData sPeer;

    // Fills both texts to their last byte without a terminator. The push must place one itself,
    // which leaves 511 and 1023 characters.
    memset( &sPeer, 'z', sizeof( sPeer ) );
    // Set after the fill, which would otherwise have turned the code into a meaningless number.
    sPeer.mErrorCode = 16100;

    stlPushErrorData( &sPeer, &mStack );

    EXPECT_EQ( strlen( mStack.mErrorData[0].mErrorMessage ), 511u );
    EXPECT_EQ( strlen( mStack.mErrorData[0].mDetailErrorMessage ), 1023u );
}

// An empty stack reports the no-error code as its last code. A push that compared codes without
// first checking for emptiness would see a match and rewrite a top that does not exist; a top
// index of 0 shows that an entry was added.
TEST_F( ErrorStackTest, PushOfTheNoErrorCodeOntoAnEmptyStackAddsAnEntry )
{
    stlErrorData sPeer;

    memset( &sPeer, 0, sizeof( sPeer ) );
    sPeer.mErrorCode = STL_ERROR_NONE;

    stlPushErrorData( &sPeer, &mStack );

    EXPECT_EQ( mStack.mTop, 0 );
}

TEST_F( ErrorStackTest, UserDefinedErrorHas2F000AndNoDetail )
{
    std::string sLong( 700, 'u' );

    stlPushUserDefinedError( STL_ERROR_LEVEL_ABORT, 20001, "raised by user", &mStack );
    // A second user-defined code, so it adds an entry and leaves the first one in place for the
    // checks below.
    stlPushUserDefinedError( STL_ERROR_LEVEL_ABORT, 20002, sLong.c_str(), &mStack );

    EXPECT_EQ( mStack.mErrorData[0].mExternalErrorCode, S2F000 );
    EXPECT_EQ( mStack.mErrorData[0].mErrorCode, 20001 );
    EXPECT_STREQ( mStack.mErrorData[0].mErrorMessage, "raised by user" );
    EXPECT_STREQ( mStack.mErrorData[0].mDetailErrorMessage, "" );
    EXPECT_EQ( strlen( mStack.mErrorData[1].mErrorMessage ), 511u );
}

/*---------------------------------------------------------------------------
 * System errors and details
 *-------------------------------------------------------------------------*/

TEST_F( ErrorStackTest, SetSystemErrorAppendsTheErrnoText )
{
    struct Case
    {
        std::string mDetail;
        std::string mExpected;
    };
    // A detail of 1010 characters leaves room for 13 more: the separator takes 3, and "open() ret"
    // is what remains of the errno text.
    const std::string sNearlyFull( 1010, 'p' );
    const std::string sFull( 1023, 'q' );
    // An empty detail gets no separator, a short one gets " : " before the errno text, a nearly
    // full one is cut at 1023 characters, and a full one stays as it was.
    const Case sCases[] = {
        { "", "open() returned errno(2)" },
        { "/tmp/x", "/tmp/x : open() returned errno(2)" },
        { sNearlyFull, ( sNearlyFull + " : open() returned errno(2)" ).substr( 0, 1023 ) },
        { sFull, sFull },
    };

    for( const Case & sCase : sCases )
    {
        // The trace shows the length and not the text, which runs to a thousand characters in two
        // of the cases.
        SCOPED_TRACE( sCase.mDetail.size() );
        STL_INIT_ERROR_STACK( &mStack );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, sCase.mDetail.c_str(), &mStack, "f" );
        steSetSystemError( 2, "open", &mStack );
        EXPECT_EQ( std::string( stlGetLastDetailErrorMessage( &mStack ) ), sCase.mExpected );
    }
}

TEST_F( ErrorStackTest, SetSystemErrorTouchesOnlyTheTopEntry )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, "below", &mStack, "f" );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_CLOSE_FILE, NULL, &mStack );
    // The upper entry was pushed with a NULL detail, so the errno text becomes its whole detail.
    // The lower entry has a text of its own that must not be extended.
    steSetSystemError( 9, "close", &mStack );

    EXPECT_STREQ( mStack.mErrorData[0].mDetailErrorMessage, "below" );
    EXPECT_STREQ( mStack.mErrorData[1].mDetailErrorMessage, "close() returned errno(9)" );
}

// With no top entry there is nothing to extend. Comparing the complete memory before and after
// also covers the unused entries, where a write through a bad index would land.
TEST_F( ErrorStackTest, SetSystemErrorOnAnEmptyStackChangesNothing )
{
    stlErrorStack sBefore;

    memcpy( &sBefore, &mStack, sizeof( sBefore ) );
    steSetSystemError( 2, "open", &mStack );

    EXPECT_EQ( memcmp( &sBefore, &mStack, sizeof( sBefore ) ), 0 );
}

// The first two calls find no entry to change and must not create one. After that the same entry
// takes a new text, then a text cut to 1023 characters, then none.
TEST_F( ErrorStackTest, SetLastDetailReplacesCutsOrEmptiesTheTopDetail )
{
    std::string sLong( 1500, 'r' );

    stlSetLastDetailErrorMessage( &mStack, "ignored on an empty stack" );
    stlSetLastDetailErrorMessage( NULL, "ignored without a stack" );
    EXPECT_EQ( stlGetErrorStackDepth( &mStack ), 0 );

    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, "old", &mStack );
    stlSetLastDetailErrorMessage( &mStack, "new" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mStack ), "new" );

    stlSetLastDetailErrorMessage( &mStack, sLong.c_str() );
    EXPECT_EQ( std::string( stlGetLastDetailErrorMessage( &mStack ) ), sLong.substr( 0, 1023 ) );

    stlSetLastDetailErrorMessage( &mStack, NULL );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mStack ), "" );
}

/*---------------------------------------------------------------------------
 * Appending and the fatal push
 *-------------------------------------------------------------------------*/

TEST_F( ErrorStackTest, AppendRewritesAMatchingTopThenPushesTheRest )
{
    stlErrorStack sOther;

    // The second stack is a plain local that the fixture does not prepare, so it needs its own
    // reset before the first push.
    STL_INIT_ERROR_STACK( &sOther );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_READ_FILE, NULL, &mStack );
    // The newest code here equals the oldest code of the other stack. This is the one place where
    // appending can rewrite instead of add, so two entries plus two entries give three.
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, "mine", &mStack );

    stlPushError( STL_ERROR_LEVEL_WARNING, STL_ERRCODE_EOF, "theirs", &sOther );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_WRITE_FILE, NULL, &sOther );
    // Set by hand to a value other than 0, so that copying the frame count along with the entries
    // would be noticed.
    sOther.mCallStackFrameCount = 3;

    stlAppendErrors( &mStack, &sOther );

    EXPECT_EQ( Codes(), ( std::vector<stlInt32>{ STL_ERRCODE_READ_FILE, STL_ERRCODE_EOF, STL_ERRCODE_WRITE_FILE } ) );
    EXPECT_STREQ( mStack.mErrorData[1].mDetailErrorMessage, "theirs" );
    EXPECT_EQ( mStack.mErrorData[1].mErrorLevel, STL_ERROR_LEVEL_WARNING );
    EXPECT_EQ( mStack.mCallStackFrameCount, 0 ) << "frames are not copied";
}

// A null source adds nothing and a null target is ignored.
TEST_F( ErrorStackTest, AppendWithANullStackOrOntoItselfIsSafe )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_READ_FILE, NULL, &mStack );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, NULL, &mStack );

    stlAppendErrors( &mStack, NULL );
    stlAppendErrors( NULL, &mStack );
    EXPECT_EQ( stlGetErrorStackDepth( &mStack ), 2 );

    // Source and target are the same object, so the number of entries to copy has to be settled
    // before the pushes raise the depth. The top is the end-of-file code and the first one copied
    // is the read code, so no rewrite happens and two entries become four.
    stlAppendErrors( &mStack, &mStack );
    EXPECT_EQ( Codes(), ( std::vector<stlInt32>{ STL_ERRCODE_READ_FILE, STL_ERRCODE_EOF,
                                                 STL_ERRCODE_READ_FILE, STL_ERRCODE_EOF } ) );
}

// The first fatal push finds an empty stack, so it records both the internal error and the current
// call stack. The frame count must lie between 1 and the size of the frame array.
TEST_F( ErrorStackTest, FatalPushCapturesFramesOnlyOnAnEmptyStackAndOnlyOnce )
{
    stlPushFatalErrorCallstack( NULL, NULL, &mStack );

    ASSERT_EQ( stlGetErrorStackDepth( &mStack ), 1 );
    EXPECT_EQ( mStack.mErrorData[0].mErrorCode, STL_ERRCODE_INTERNAL_ERROR );
    EXPECT_EQ( mStack.mErrorData[0].mErrorLevel, STL_ERROR_LEVEL_FATAL );
    EXPECT_EQ( mStack.mErrorData[0].mExternalErrorCode, HY000 );
    EXPECT_STREQ( mStack.mErrorData[0].mErrorMessage, "internal error" );
    EXPECT_GT( mStack.mCallStackFrameCount, 0 );
    EXPECT_LE( mStack.mCallStackFrameCount, STL_MAX_CALLSTACK_FRAMES );

    /* a second call right after does nothing */
    stlErrorStack sBefore;
    memcpy( &sBefore, &mStack, sizeof( sBefore ) );
    // Lowers the level in the stack and in the saved copy alike. A second fatal push that rewrote
    // the top would put the fatal level back, and the memory comparison would then differ.
    mStack.mErrorData[0].mErrorLevel = STL_ERROR_LEVEL_WARNING;
    sBefore.mErrorData[0].mErrorLevel = STL_ERROR_LEVEL_WARNING;
    stlPushFatalErrorCallstack( NULL, NULL, &mStack );
    EXPECT_EQ( memcmp( &sBefore, &mStack, sizeof( sBefore ) ), 0 );
}

TEST_F( ErrorStackTest, FatalPushOnAStackWithErrorsKeepsItsFrames )
{
    // Any recognisable address will do, because it is only stored and compared.
    void * const sKept = (void *)&mStack;

    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, NULL, &mStack );
    mStack.mCallStackFrameCount = 1;
    mStack.mCallStackFrame[0]   = sKept;
    // Lies beyond the frame count of 1. Checking it as well shows that no new call stack was
    // written over the array while the count stayed the same.
    mStack.mCallStackFrame[1]   = sKept;

    stlPushFatalErrorCallstack( NULL, NULL, &mStack );

    // The internal error is still pushed on top of the earlier one; only the capture of frames is
    // left out when the stack already has entries.
    EXPECT_EQ( Codes(), ( std::vector<stlInt32>{ STL_ERRCODE_EOF, STL_ERRCODE_INTERNAL_ERROR } ) );
    EXPECT_EQ( mStack.mCallStackFrameCount, 1 );
    EXPECT_EQ( mStack.mCallStackFrame[0], sKept );
    EXPECT_EQ( mStack.mCallStackFrame[1], sKept );
}

/*---------------------------------------------------------------------------
 * Reading
 *-------------------------------------------------------------------------*/

TEST_F( ErrorStackTest, ReadersTreatNullAndEmptyStacksAsEmpty )
{
    // Starts at a value no call should leave behind, so the -1 checked at the end must have been
    // written.
    stlInt16 sIterator = 99;

    for( stlErrorStack * sStack : { (stlErrorStack *)NULL, &mStack } )
    {
        EXPECT_EQ( stlGetErrorStackDepth( sStack ), 0 );
        EXPECT_EQ( stlGetLastErrorData( sStack ), nullptr );
        EXPECT_EQ( stlPopError( sStack ), nullptr );
        EXPECT_EQ( stlGetErrorDataWithIdx( sStack, 0 ), nullptr );
        EXPECT_EQ( stlGetLastErrorCode( sStack ), STL_ERROR_NONE );
        EXPECT_EQ( stlGetLastExternalErrorCode( sStack ), 0 );
        EXPECT_EQ( stlGetLastErrorMessage( sStack ), nullptr );
        EXPECT_EQ( stlGetLastDetailErrorMessage( sStack ), nullptr );
        // The last code of an empty stack reads as the no-error code, yet searching for that code
        // finds nothing, because there is no entry to match. The check on external code 0 follows
        // the same rule.
        EXPECT_FALSE( stlCheckErrorCode( sStack, STL_ERROR_NONE ) );
        EXPECT_FALSE( stlCheckExternalErrorCode( sStack, 0 ) );
        EXPECT_EQ( stlGetFailureErrorCount( sStack ), 0 );
        EXPECT_FALSE( stlHasWarningError( sStack ) );
        EXPECT_EQ( stlGetFirstErrorData( sStack, &sIterator ), nullptr );
        EXPECT_EQ( stlGetNextErrorData( sStack, &sIterator ), nullptr );
    }

    // Repeated outside the loop because there a call for the next entry follows and may change the
    // iterator. Here the value left by the first call can be read directly.
    EXPECT_EQ( stlGetFirstErrorData( NULL, &sIterator ), nullptr );
    EXPECT_EQ( sIterator, -1 );
}

// The usual loop over a stack: get the first entry, then the next, until null. With three entries
// the iterator passes 0, 1 and 2 and ends at 3.
TEST_F( ErrorStackTest, IteratorWalksOldestToNewestAndStopsOnePastTheTop )
{
    stlInt16             sIterator = 99;
    std::vector<stlInt32> sSeen;

    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_READ_FILE, NULL, &mStack );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_WRITE_FILE, NULL, &mStack );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SYNC_FILE, NULL, &mStack );

    for( stlErrorData * sData = stlGetFirstErrorData( &mStack, &sIterator );
         sData != NULL;
         sData = stlGetNextErrorData( &mStack, &sIterator ) )
    {
        sSeen.push_back( sData->mErrorCode );
    }

    EXPECT_EQ( sSeen, Codes() );
    EXPECT_EQ( sIterator, 3 );

    struct IndexCase { stlInt16 mIndex; stlInt32 mCode; };
    // A code of 0 stands for an expected null pointer. The indexes cover both ends of the stack,
    // one step beyond each, and the largest value the index type can hold.
    const IndexCase sCases[] = {
        { -1, 0 }, { 0, STL_ERRCODE_READ_FILE }, { 2, STL_ERRCODE_SYNC_FILE }, { 3, 0 }, { 32767, 0 },
    };
    for( const IndexCase & sCase : sCases )
    {
        stlErrorData * sData = stlGetErrorDataWithIdx( &mStack, sCase.mIndex );
        EXPECT_EQ( sData == NULL ? 0 : sData->mErrorCode, sCase.mCode ) << sCase.mIndex;
    }
}

// Popping lowers the depth at once but returns the entry itself. Its content is read here before
// anything else is pushed, which is the span for which a caller may rely on it.
TEST_F( ErrorStackTest, PopReturnsTheNewestWhichStaysReadableUntilTheNextPush )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_READ_FILE, NULL, &mStack );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, NULL, &mStack, "p" );

    stlErrorData * sPopped = stlPopError( &mStack );

    ASSERT_NE( sPopped, nullptr );
    EXPECT_EQ( stlGetErrorStackDepth( &mStack ), 1 );
    EXPECT_STREQ( sPopped->mErrorMessage, "Unable to open the file 'p'" );
    EXPECT_EQ( stlGetLastErrorCode( &mStack ), STL_ERRCODE_READ_FILE );
}

TEST_F( ErrorStackTest, PopsToDepthLeaveTheOldestEntriesUpToThatDepth )
{
    const stlInt32              sFive[] = { STL_ERRCODE_READ_FILE, STL_ERRCODE_WRITE_FILE, STL_ERRCODE_SYNC_FILE,
                                            STL_ERRCODE_EOF, STL_ERRCODE_TRUNCATION };
    // The first three codes, which is what remains in the cases where the depth asked for is not
    // below the present one.
    const std::vector<stlInt32> sThree( sFive, sFive + 3 );
    struct Case
    {
        const char          * mRule;
        stlInt32              mPushes;
        stlInt32              mDepth;
        std::vector<stlInt32> mLeft;   /* oldest first */
    };
    // The depth counts entries from the oldest one still held. After five pushes the read code has
    // been dropped, so depth 2 keeps the write and sync codes. Depths at or above the present one
    // change nothing, and zero or less empties the stack.
    const Case sCases[] = {
        { "what was pushed since the depth goes", 3, 1, { STL_ERRCODE_READ_FILE } },
        { "at the depth nothing goes", 3, 3, sThree },
        { "above the depth nothing goes", 3, 4, sThree },
        { "depth 0 empties the stack", 3, 0, {} },
        { "a negative depth empties the stack", 3, -1, {} },
        { "an empty stack stays empty", 0, 0, {} },
        { "a full stack counts from the oldest it kept", 5, 2, { STL_ERRCODE_WRITE_FILE, STL_ERRCODE_SYNC_FILE } },
    };

    for( const Case & sCase : sCases )
    {
        STL_INIT_ERROR_STACK( &mStack );
        for( stlInt32 i = 0; i < sCase.mPushes; i++ )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, sFive[i], NULL, &mStack );
        }

        stlPopErrorsToDepth( &mStack, sCase.mDepth );

        EXPECT_EQ( Codes(), sCase.mLeft ) << sCase.mRule;
    }

    // Nothing to compare afterwards: the call passes by returning normally when there is no stack.
    stlPopErrorsToDepth( NULL, 0 );
}

TEST_F( ErrorStackTest, CodeChecksCountFailuresAndSeeWarnings )
{
    stlPushError( STL_ERROR_LEVEL_WARNING, STL_ERRCODE_TRUNCATION, NULL, &mStack );
    EXPECT_TRUE( stlHasWarningError( &mStack ) );

    stlPushError( STL_ERROR_LEVEL_FATAL, STL_ERRCODE_INTERNAL_ERROR, NULL, &mStack );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, &mStack );

    // The warning is still on the stack, as the code check two lines down confirms, but the answer
    // turns false once failures lie above it.
    EXPECT_FALSE( stlHasWarningError( &mStack ) );
    // The fatal and the abort entry count as failures and the warning does not, hence 2 out of
    // three entries.
    EXPECT_EQ( stlGetFailureErrorCount( &mStack ), 2 );
    // Finds the oldest entry, so the code check searches the whole stack and not just the top.
    EXPECT_TRUE( stlCheckErrorCode( &mStack, STL_ERRCODE_TRUNCATION ) );
    EXPECT_FALSE( stlCheckErrorCode( &mStack, STL_ERRCODE_EOF ) );
    EXPECT_TRUE( stlCheckExternalErrorCode( &mStack, S08S01 ) );
    EXPECT_FALSE( stlCheckExternalErrorCode( &mStack, S2F000 ) );
    EXPECT_EQ( stlGetLastExternalErrorCode( &mStack ), S08S01 );
    EXPECT_EQ( stlGetExternalErrorCode( stlGetLastErrorData( &mStack ) ), S08S01 );
}

TEST_F( ErrorStackTest, ReadersStayInsideTheEntriesWhenTheTopIndexIsOutOfRange )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, NULL, &mStack );
    mStack.mTop = 1000;   /* as a damaged image from another process could hold */

    // A top index of 1000 would mean 1001 entries. The readers limit it to the array, so they
    // report four entries and take index 3 as the newest, and index 4 stays out of reach.
    EXPECT_EQ( stlGetErrorStackDepth( &mStack ), STL_ERROR_STACK_DEPTH );
    EXPECT_EQ( stlGetLastErrorData( &mStack ), &mStack.mErrorData[STL_ERROR_STACK_DEPTH - 1] );
    EXPECT_EQ( stlGetErrorDataWithIdx( &mStack, 4 ), nullptr );
}

/*---------------------------------------------------------------------------
 * The stack image
 *-------------------------------------------------------------------------*/

TEST_F( ErrorStackTest, StackImageHasTheFixedByteOffsets )
{
    // The size adds up as 8 bytes for the top index and frame count, four entries of 1548 bytes,
    // and 400 bytes of frame pointers from offset 6200 on. An entry is three 4-byte integers, a
    // 512-byte message and a 1024-byte detail.
    unsigned char sImage[6600];
    stlInt32      sValue;

    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, NULL, &mStack );
    stlPushError( STL_ERROR_LEVEL_WARNING, STL_ERRCODE_OPEN_FILE, "dd", &mStack, "mm" );
    mStack.mCallStackFrameCount = 7;
    // Eight different bytes, so the position and the byte order of the stored pointer can be read
    // from the image.
    mStack.mCallStackFrame[0] = (void *)(uintptr_t)0x1122334455667788ULL;

    ASSERT_EQ( sizeof( mStack ), sizeof( sImage ) );
    memcpy( sImage, &mStack, sizeof( sImage ) );

    struct Field { size_t mOffset; stlInt32 mValue; };
    // The second entry starts at 8 + 1548 = 1556, with its level at 0, external code at 4 and
    // error code at 8 from there. The last row checks the error code of the first entry, which
    // starts at offset 8.
    const Field sFields[] = {
        { 0, 1 },                          /* top index */
        { 4, 7 },                          /* frame count */
        { 8 + 1548 + 0, STL_ERROR_LEVEL_WARNING },
        { 8 + 1548 + 4, HY000 },
        { 8 + 1548 + 8, STL_ERRCODE_OPEN_FILE },
        { 8 + 8, STL_ERRCODE_EOF },
    };
    for( const Field & sField : sFields )
    {
        // Copied out and not read through a cast pointer, because the byte array need not be
        // aligned for an integer.
        memcpy( &sValue, sImage + sField.mOffset, sizeof( sValue ) );
        EXPECT_EQ( sValue, sField.mValue ) << "offset " << sField.mOffset;
    }
    EXPECT_STREQ( (const char *)sImage + 8 + 1548 + 12, "Unable to open the file 'mm'" );
    EXPECT_STREQ( (const char *)sImage + 8 + 1548 + 524, "dd" );
    // The lowest byte of the pointer comes first, so the expected image is that of a little-endian
    // machine with 8-byte pointers.
    EXPECT_EQ( sImage[6200], 0x88 );
    EXPECT_EQ( sImage[6207], 0x11 );
}

/*---------------------------------------------------------------------------
 * Codes
 *-------------------------------------------------------------------------*/

TEST( SqlStateTest, PackedSqlStatesUnpackToTheirFiveCharacters )
{
    struct Case { const char * mText; stlInt32 mPacked; };
    // Checks packing and unpacking against the same number. For 22000 it is 2 + 2 * 64 = 130; Z is
    // 42 above '0', so five of them give 42 times the sum of the five group weights.
    const Case sCases[] = {
        { "HY000", 2648 },
        { "08S01", 16921088 },
        { "22000", 130 },
        { "2F000", 1410 },
        { "00000", 0 },
        { "ZZZZZ", 42 * ( 1 + 64 + 4096 + 262144 + 16777216 ) },
    };

    for( const Case & sCase : sCases )
    {
        char sBuffer[6];
        EXPECT_EQ( STL_MAKE_SQLSTATE( sCase.mText[0], sCase.mText[1], sCase.mText[2],
                                      sCase.mText[3], sCase.mText[4] ), sCase.mPacked );
        stlMakeSqlState( sCase.mPacked, sBuffer );
        EXPECT_STREQ( sBuffer, sCase.mText );
    }
}

TEST( SqlStateTest, NoErrorValueUnpacksToEmptyAndBadGroupsToQuestionMarks )
{
    struct Case { stlInt32 mPacked; const char * mText; };
    // A group is valid from 0 to 9 for digits and from 17 to 42 for letters; other values show as
    // '?'. The last row has 17 in the first group and 63 in the fifth, hence "A000?". The value
    // 10000 needs its own rule, because its lowest group is 16 and would otherwise come out as
    // '?'.
    const Case sCases[] = {
        { 10000, "" },
        { -1, "?????" },
        { STL_INT32_MIN, "?????" },
        { STL_INT32_MAX, "?????" },
        { 0x3FFFFFFF, "?????" },                       /* every group 63 */
        { 2648 | 0x40000000, "?????" },                /* bits above the five groups */
        { 10, "?0000" },                               /* ':' */
        { 16, "?0000" },                               /* '@' */
        { 43, "?0000" },                               /* '[' */
        { 17 | ( 63 << 24 ), "A000?" },
    };

    for( const Case & sCase : sCases )
    {
        char sBuffer[6];
        stlMakeSqlState( sCase.mPacked, sBuffer );
        EXPECT_STREQ( sBuffer, sCase.mText ) << sCase.mPacked;
    }
}

// Tries the edge values and ten thousand generated ones, and checks each result for its length,
// its characters and the bytes around it.
TEST( SqlStateTest, MakeSqlStateWritesOnlySixBytesForAnyValue )
{
    std::vector<stlInt32> sValues = { 0, 1, -1, 10000, STL_INT32_MIN, STL_INT32_MAX, 0x3FFFFFFF };
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    stlUInt32             sSeed = 12345;

    for( int i = 0; i < 10000; i++ )
    {
        // Unsigned arithmetic wraps by definition, and the cast on the next line then yields
        // negative values as well as positive ones.
        sSeed = sSeed * 1103515245u + 12345u;
        sValues.push_back( (stlInt32)sSeed );
    }

    for( stlInt32 sValue : sValues )
    {
        char sBuffer[16];
        memset( sBuffer, 0x7F, sizeof( sBuffer ) );
        // Writes into the middle of the buffer: indexes 4 to 9 are the six bytes allowed, and the
        // four bytes before and six after them must keep the fill.
        stlMakeSqlState( sValue, sBuffer + 4 );

        size_t sLength = strlen( sBuffer + 4 );
        // The result has five characters, with 10000 as the single exception that gives an empty
        // string.
        ASSERT_TRUE( sLength == 5 || ( sLength == 0 && sValue == 10000 ) ) << sValue;
        for( size_t k = 0; k < sLength; k++ )
        {
            char sChar = sBuffer[4 + k];
            ASSERT_TRUE( ( sChar >= '0' && sChar <= '9' ) || ( sChar >= 'A' && sChar <= 'Z' ) || sChar == '?' )
                << sValue;
        }
        for( int k : { 0, 1, 2, 3, 10, 11, 12, 13, 14, 15 } )
        {
            ASSERT_EQ( sBuffer[k], 0x7F ) << sValue;
        }
    }
}

TEST( ErrorCodeTest, ToExternalErrorCodeGivesTheRowsSqlStateAndIsSafeForAnyCode )
{
    struct Case { stlInt32 mCode; stlInt32 mExpected; };
    // The thousands select a layer and the rest selects a row, so 11141 is row 141 of layer 11 and
    // 11142 lies one past its end. The user-defined range gets its SQLSTATE without a row.
    // Negative and extreme codes check that the range is tested before anything is used as an
    // index.
    const Case sCases[] = {
        { 11141, 16921088 },
        { 11000, 2648 },
        { 11105, 2648 },
        { 13040, 16921088 },
        { 17000, 1410 },
        { 10000, STL_EXT_ERRCODE_NONE },
        { 20005, S2F000 },                   /* user-defined */
        { 11142, STL_EXT_ERRCODE_NONE },     /* past the table's end */
        { 22001, STL_EXT_ERRCODE_NONE },     /* layer without a table */
        { 49000, STL_EXT_ERRCODE_NONE },     /* empty table */
        { 9999, STL_EXT_ERRCODE_NONE },
        { 64000, STL_EXT_ERRCODE_NONE },
        { -1, STL_EXT_ERRCODE_NONE },
        { -20000, STL_EXT_ERRCODE_NONE },
        { STL_INT32_MIN, STL_EXT_ERRCODE_NONE },
        { STL_INT32_MAX, STL_EXT_ERRCODE_NONE },
    };

    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( stlToExternalErrorCode( sCase.mCode ), sCase.mExpected ) << sCase.mCode;
    }
}

// A code is valid when its layer has a table with a row for it, and the pairs such as 13058 and
// 13059 mark the last row and the first code after it. The range from 20000 to 20999 is valid
// without rows, and the no-error code 10000 is not.
TEST( ErrorCodeTest, IsValidErrorCodeFollowsLayersAndRowCounts )
{
    struct Case { stlInt32 mCode; bool mValid; };
    const Case sCases[] = {
        { 10000, false }, { 10001, false },
        { 11000, true }, { 11141, true }, { 11142, false },
        { 20000, true }, { 20001, true }, { 20999, true },
        { 9999, false }, { 64000, false },
        { 49000, false },                     /* a table with only the end row */
        { 22000, false },                     /* no table */
        { 13058, true }, { 13059, false },
        { 16462, true }, { 16463, false },
        { 63008, true }, { 63009, false },
        { 0, false }, { -1, false }, { -20000, false }, { -11000, false },
        { STL_INT32_MIN, false }, { STL_INT32_MAX, false },
    };

    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( stlIsValidErrorCode( sCase.mCode ) == STL_TRUE, sCase.mValid ) << sCase.mCode;
    }
}

/*---------------------------------------------------------------------------
 * Output
 *-------------------------------------------------------------------------*/

stlErrorData MakeEntry( stlInt32 aCode, stlInt32 aExternal, const char * aMessage, const char * aDetail )
{
    stlErrorData sData;

    // Zeroing gives the bytes behind the texts a defined value, since tests push the returned
    // entry or format it as a whole.
    memset( &sData, 0, sizeof( sData ) );
    sData.mErrorLevel        = STL_ERROR_LEVEL_ABORT;
    sData.mErrorCode         = aCode;
    sData.mExternalErrorCode = aExternal;
    // Copied without a length check, so callers have to keep the message below 512 and the detail
    // below 1024 characters.
    strcpy( sData.mErrorMessage, aMessage );
    strcpy( sData.mDetailErrorMessage, aDetail );
    return sData;
}

// Level 2 prints code, message and a non-empty detail, level 1 leaves out the detail, and other
// levels, below or above, print just the code part. An empty detail at level 2 must not leave a
// trailing ": ".
TEST( ErrorOutputTest, MakeErrorMessageFormsByPrintLevel )
{
    struct Case { const char * mDetail; stlInt32 mPrintLevel; const char * mExpected; };
    const Case sCases[] = {
        { "a.txt", 2, "ERR-HY000(11007): Unable to open the file 'x': a.txt" },
        { "", 2, "ERR-HY000(11007): Unable to open the file 'x'" },
        { "a.txt", 1, "ERR-HY000(11007): Unable to open the file 'x'" },
        { "", 1, "ERR-HY000(11007): Unable to open the file 'x'" },
        { "a.txt", 0, "ERR-HY000(11007)" },
        { "a.txt", 3, "ERR-HY000(11007)" },
        { "a.txt", -1, "ERR-HY000(11007)" },
    };

    for( const Case & sCase : sCases )
    {
        stlErrorData sData = MakeEntry( 11007, HY000, "Unable to open the file 'x'", sCase.mDetail );
        char         sBuffer[256];

        // The return value is the length of the text without its terminator.
        EXPECT_EQ( stlMakeErrorMessage( sBuffer, sizeof( sBuffer ), &sData, sCase.mPrintLevel ),
                   (stlInt32)strlen( sCase.mExpected ) );
        EXPECT_STREQ( sBuffer, sCase.mExpected ) << sCase.mPrintLevel;
    }
}

TEST( ErrorOutputTest, MakeErrorMessageIsBoundedByTheBuffer )
{
    stlErrorData sData = MakeEntry( 11042, HY000, "Not enough memory", "" );
    char         sBuffer[12];

    memset( sBuffer, 'x', sizeof( sBuffer ) );
    // The call is told of 10 bytes although the array has 12, so a write past the stated size can
    // be seen. The result is the 9 characters that were stored and not, as with snprintf, the
    // length the full text would have had.
    EXPECT_EQ( stlMakeErrorMessage( sBuffer, 10, &sData, 1 ), 9 );
    EXPECT_STREQ( sBuffer, "ERR-HY000" );
    EXPECT_EQ( sBuffer[10], 'x' );
}

TEST( ErrorOutputTest, SqlStateComesFromTheRowWhenThereIsOneElseFromTheEntry )
{
    struct Case { stlInt32 mCode; stlInt32 mExternal; const char * mExpected; };
    const Case sCases[] = {
        { 11141, HY000, "ERR-08S01(11141): m" },          /* the row wins over the entry */
        { 13040, HY000, "ERR-08S01(13040): m" },
        { 10000, HY000, "ERR-(10000): m" },               /* no error: no SQLSTATE */
        { 20005, S2F000, "ERR-2F000(20005): m" },         /* user-defined, no table */
        { 13059, 130, "ERR-22000(13059): m" },            /* past a table's end */
        { 22001, 2648, "ERR-HY000(22001): m" },           /* layer without a table */
        { 49000, 2648, "ERR-HY000(49000): m" },           /* empty table */
        { 70000, 2648, "ERR-HY000(70000): m" },           /* outside 10000..63999 */
        { -5, 2648, "ERR-HY000(-5): m" },
        { STL_INT32_MIN, -1, "ERR-?????" "(-2147483648): m" },
        { 99999, 10000, "ERR-(99999): m" },
        { 99999, 0x3FFFFFFF, "ERR-?????" "(99999): m" },
    };

    for( const Case & sCase : sCases )
    {
        stlErrorData sData = MakeEntry( sCase.mCode, sCase.mExternal, "m", "" );
        char         sBuffer[128];

        stlMakeErrorMessage( sBuffer, sizeof( sBuffer ), &sData, 2 );
        EXPECT_STREQ( sBuffer, sCase.mExpected ) << sCase.mCode;
    }
}

TEST( ErrorOutputTest, MakeErrorMessageReadsNoFurtherThanTheEntrysFields )
{
    stlErrorData sData;
    char         sBuffer[2048];

    // Leaves both texts without a terminator, so formatting has to stop at the end of each field
    // by itself.
    memset( &sData, 'w', sizeof( sData ) );
    sData.mErrorCode         = 16100;
    sData.mExternalErrorCode = 2648;

    stlMakeErrorMessage( sBuffer, sizeof( sBuffer ), &sData, 2 );

    // The prefix has 18 characters, the message gives 511, the separator 2 and the detail 1023,
    // together 1554. The buffer of 2048 is large enough that the limit seen here is that of the
    // fields.
    EXPECT_EQ( strlen( sBuffer ), strlen( "ERR-HY000(16100): " ) + 511 + 2 + 1023 );
}

// The capture object is created before anything prints and is read afterwards. The entry pushed
// last comes first in the output.
TEST_F( ErrorStackTest, PrintErrorStackPrintsNewestFirstThenAnEmptyLine )
{
    StdoutCapture sCapture;

    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, "a.txt", &mStack, "x" );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, &mStack );
    stlPrintErrorStack( &mStack, NULL );

    EXPECT_EQ( sCapture.Text(),
               "ERR-HY000(11042): Not enough memory\n"
               "ERR-HY000(11007): Unable to open the file 'x': a.txt\n"
               "\n" );
}

TEST_F( ErrorStackTest, PrintErrorStackOfEmptyAndNullStacks )
{
    {
        // Each capture lives in its own block, so the first has ended before the second begins and
        // their texts stay apart.
        StdoutCapture sCapture;
        stlPrintErrorStack( &mStack, NULL );
        // An empty stack still prints the closing empty line, while a null stack prints nothing at
        // all.
        EXPECT_EQ( sCapture.Text(), "\n" );
    }
    {
        StdoutCapture sCapture;
        stlPrintErrorStack( NULL, NULL );
        EXPECT_EQ( sCapture.Text(), "" );
    }
}

TEST_F( ErrorStackTest, PrintErrorStackPrintsAPeersUnknownCodeWithItsOwnSqlState )
{
    StdoutCapture sCapture;
    stlErrorData  sPeer = MakeEntry( 13999, 130, "from the server", "" );
    // Neither the code nor the external code is usable, so the SQLSTATE is shown as five question
    // marks while message and detail still appear.
    stlErrorData  sBad  = MakeEntry( -7, -1, "bad", "d" );

    stlPushErrorData( &sPeer, &mStack );
    stlPushErrorData( &sBad, &mStack );
    stlPrintErrorStack( &mStack, NULL );

    EXPECT_EQ( sCapture.Text(),
               "ERR-?????" "(-7): bad: d\n"
               "ERR-22000(13999): from the server\n"
               "\n" );
}

TEST_F( ErrorStackTest, PrintErrorStackWithAPaintAttributeWrapsEachLine )
{
    StdoutCapture sCapture;
    // With an attribute, each line is wrapped by itself. The reset sequence follows the newline
    // and does not precede it, and the closing empty line is wrapped as well.
    stlPaintAttr  sAttr = { 0, 2, 0 };

    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, &mStack );
    stlPrintErrorStack( &mStack, &sAttr );

    EXPECT_EQ( sCapture.Text(),
               "\033[22;31mERR-HY000(11042): Not enough memory\n\033[0m"
               "\033[22;31m\n\033[0m" );
}

// This form prints the raw fields and no SQLSTATE: the abort level appears as 1 and the warning
// level as 2. The detail line is printed even when it is empty, and the null stack adds nothing
// after the two blocks.
TEST_F( ErrorStackTest, TestPrintErrorStackPrintsOneBlockPerEntryNewestFirst )
{
    StdoutCapture sCapture;

    stlPushError( STL_ERROR_LEVEL_WARNING, STL_ERRCODE_OPEN_FILE, "a.txt", &mStack, "x" );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, &mStack );
    stlTestPrintErrorStack( &mStack );
    stlTestPrintErrorStack( NULL );

    EXPECT_EQ( sCapture.Text(),
               "------------------------------------------------------\n"
               "Error level           : 1\n"
               "Internal error code   : 11042\n"
               "Primary Error message : Not enough memory\n"
               "Detail Error message  : \n"
               "------------------------------------------------------\n"
               "\n"
               "------------------------------------------------------\n"
               "Error level           : 2\n"
               "Internal error code   : 11007\n"
               "Primary Error message : Unable to open the file 'x'\n"
               "Detail Error message  : a.txt\n"
               "------------------------------------------------------\n"
               "\n" );
}

TEST_F( ErrorStackTest, FirstErrorCallstackPrintsOneLinePerKeptFrame )
{
    {
        StdoutCapture sCapture;
        // Neither call has a frame to show, since the fixture's stack is empty and the other
        // argument is null.
        stlPrintFirstErrorCallstack( &mStack );
        stlPrintFirstErrorCallstack( NULL );
        EXPECT_EQ( sCapture.Text(), "" );
    }

    stlPushFatalErrorCallstack( NULL, NULL, &mStack );
    {
        StdoutCapture sCapture;
        stlPrintFirstErrorCallstack( &mStack );
        std::string sText = sCapture.Text();
        // One newline per captured frame. Counting lines keeps the test independent of addresses
        // and function names, which change with the build.
        EXPECT_EQ( (stlInt32)std::count( sText.begin(), sText.end(), '\n' ), mStack.mCallStackFrameCount );
    }

    /* a frame count beyond the frame array is bounded by it */
    mStack.mCallStackFrameCount = 5000;
    {
        StdoutCapture sCapture;
        // The capture may have filled only some of the slots, so printing has to produce a line
        // for whatever value the others contain.
        stlPrintFirstErrorCallstack( &mStack );
        std::string sText = sCapture.Text();
        EXPECT_EQ( std::count( sText.begin(), sText.end(), '\n' ), STL_MAX_CALLSTACK_FRAMES );
    }
}

TEST_F( ErrorStackTest, FirstErrorCallstackToStrIsBoundedByTheBuffer )
{
    char sBuffer[16];
    char sLarge[8192];

    memset( sBuffer, 'k', sizeof( sBuffer ) );
    stlPrintFirstErrorCallstackToStr( &mStack, sBuffer, sizeof( sBuffer ) );
    EXPECT_EQ( sBuffer[0], 'k' ) << "an empty stack leaves the buffer alone";

    stlPushFatalErrorCallstack( NULL, NULL, &mStack );
    // More than one frame makes the complete text longer than the small buffer, which the cut
    // checked below depends on.
    ASSERT_GT( mStack.mCallStackFrameCount, 1 );

    // The large buffer supplies the reference text. The 16-byte buffer must then hold its first 15
    // characters and a terminator.
    stlPrintFirstErrorCallstackToStr( &mStack, sLarge, sizeof( sLarge ) );
    stlPrintFirstErrorCallstackToStr( &mStack, sBuffer, sizeof( sBuffer ) );
    EXPECT_EQ( strlen( sBuffer ), 15u );
    EXPECT_EQ( std::string( sBuffer ), std::string( sLarge ).substr( 0, 15 ) );
}

/*---------------------------------------------------------------------------
 * Assertions and the fatal handler
 *-------------------------------------------------------------------------*/

const char * const CALL_STACK_BLOCK =
    "=================================================\n"
    "CALL STACK\n"
    "=================================================\n";

class FatalPathDeathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In this style gtest starts the test program again for the child and runs it up to the
        // death statement, instead of carrying on in a plain fork of the running process.
        GTEST_FLAG_SET( death_test_style, "threadsafe" );
    }
};

TEST_F( FatalPathDeathTest, FailedAssertionPrintsTextAndCallStackThenAborts )
{
    // The directory part and the line number are left open because they depend on the build. The
    // single dot after the banner demands at least one more character, so a banner without frames
    // does not match.
    EXPECT_EXIT( STL_ASSERT( 1 + 1 == 3 ),
                 ::testing::KilledBySignal( SIGABRT ),
                 std::string( "^ASSERT\\(1 \\+ 1 == 3\\)\nfailed in file [^\n]*stlErrorTest\\.cpp line [0-9]+\n\n" )
                 + CALL_STACK_BLOCK + "." );
}

TEST_F( FatalPathDeathTest, SilentAssertionPrintsNothingAndAborts )
{
    // The pattern matches only empty standard error, so neither the formatted text nor the call
    // stack may appear, while the process still ends through SIGABRT.
    EXPECT_EXIT( stlSilentAssert( "ASSERT(%s)\nfailed in file %s line %d\n", "x", "f.cpp", 1 ),
                 ::testing::KilledBySignal( SIGABRT ),
                 "^$" );
}

// Writes what it receives as one line to standard error, the stream a death test matches. It
// returns normally, which lets the test see what the caller does after a handler comes back.
void RecordingHandler( stlFatalInfo * aInfo )
{
    char sLine[256];

    snprintf( sLine, sizeof( sLine ), "signal=%d flags=0x%x info=%p context=%p message=[%s]\n",
              aInfo->mSignalNo, aInfo->mFlags, aInfo->mSigInfo, aInfo->mContext, aInfo->mMessage );
    steWriteFd( STDERR_FILENO, sLine );
}

TEST_F( FatalPathDeathTest, HookedHandlerGetsTheAssertionAndReturningFromItStillAborts )
{
    // The handler is installed inside the statement and so only in the child. The message arrives
    // already formatted as "value 42". The reported signal is 11 although the process ends through
    // SIGABRT, and "(nil)" is how glibc prints a null pointer.
    EXPECT_EXIT(
        {
            stlHookFatalHandler( RecordingHandler, NULL );
            stlAssert( "value %d", 42 );
        },
        ::testing::KilledBySignal( SIGABRT ),
        "^signal=11 flags=0x11 info=\\(nil\\) context=\\(nil\\) message=\\[value 42\\]\n$" );
}

TEST( FatalPathTest, HookFatalHandlerReturnsThePreviousHandler )
{
    stlFatalHandler sPrevious = NULL;
    stlFatalHandler sRestored = NULL;

    // Runs in the test process itself, so the swap has to be undone.
    stlHookFatalHandler( RecordingHandler, &sPrevious );
    // Puts the first handler back and collects the replaced one, which must be the handler
    // installed a line earlier.
    stlHookFatalHandler( sPrevious, &sRestored );

    EXPECT_EQ( sPrevious, &steDefaultFatalHandler );
    EXPECT_EQ( sRestored, &RecordingHandler );
    // Confirms that the global is back at the default. The test relies on no earlier one having
    // left another handler installed.
    EXPECT_EQ( gStlFatalHandler, &steDefaultFatalHandler );
}

TEST_F( FatalPathDeathTest, DefaultHandlerEndsWithStatusOneWithoutTheAbortFlag )
{
    // Has the flag for ending the process but not the one for aborting, which gives an ordinary
    // exit with status 1 after the message and the call stack have been printed.
    stlFatalInfo sInfo = { 6, "fatal text", NULL, NULL, STL_FATAL_FLAG_EXIT_PROCESS };

    EXPECT_EXIT( steDefaultFatalHandler( &sInfo ),
                 ::testing::ExitedWithCode( 1 ),
                 "^fatal text\n=+\nCALL STACK\n=+\n." );
}

// The silent flag removes the output but not the ending: the first case still exits with status 1
// and the second still aborts.
TEST_F( FatalPathDeathTest, DefaultHandlerWithTheSilentFlagPrintsNothing )
{
    stlFatalInfo sExit  = { 6, "hidden", NULL, NULL, STL_FATAL_FLAG_EXIT_PROCESS | STL_FATAL_FLAG_SILENT };
    stlFatalInfo sAbort = { 6, "hidden", NULL, NULL,
                            STL_FATAL_FLAG_EXIT_PROCESS | STL_FATAL_FLAG_ABORT | STL_FATAL_FLAG_SILENT };

    EXPECT_EXIT( steDefaultFatalHandler( &sExit ), ::testing::ExitedWithCode( 1 ), "^$" );
    EXPECT_EXIT( steDefaultFatalHandler( &sAbort ), ::testing::KilledBySignal( SIGABRT ), "^$" );
}

void * FatalThreadOnly( void * )
{
    // Without the exit flag the handler ends the calling thread only. The silent flag keeps the
    // message and call stack out of the test output.
    stlFatalInfo sInfo = { 11, "thread only", NULL, NULL, STL_FATAL_FLAG_SILENT };

    steDefaultFatalHandler( &sInfo );
    return (void *)1;   /* not reached: the thread ends in the handler */
}

TEST( FatalPathTest, DefaultHandlerWithoutTheExitFlagEndsOnlyTheCallingThread )
{
    pthread_t sThread;
    // Starts as the value the thread would return if the handler came back. Null after the join
    // therefore shows that the thread ended inside the handler.
    void    * sResult = (void *)1;

    ASSERT_EQ( pthread_create( &sThread, NULL, FatalThreadOnly, NULL ), 0 );
    ASSERT_EQ( pthread_join( sThread, &sResult ), 0 );
    EXPECT_EQ( sResult, nullptr );
}

/* Present in sanitizer builds: hooks that see every allocation. */
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void ( *aMallocHook )( const volatile void *, size_t ),
    void ( *aFreeHook )( const volatile void * ) ) __attribute__(( weak ));

// Switches counting on for just the call under test, because gtest and the preparation code
// allocate memory of their own.
volatile bool gCountAllocations = false;
volatile int  gAllocationCount  = 0;

// Runs inside the allocator, so it must not allocate anything itself; it only raises a number.
void CountMalloc( const volatile void *, size_t )
{
    if( gCountAllocations )
    {
        gAllocationCount = gAllocationCount + 1;
    }
}

// Frees do not matter to the test, so this half of the hook pair does nothing.
void IgnoreFree( const volatile void * )
{
}

TEST( FatalPathTest, CallStackOutputAllocatesNoHeapMemory )
{
    // The function is declared weak, so its address is null when no sanitizer runtime is linked
    // in. It must be tested before the call, which would otherwise jump to address 0.
    if( __sanitizer_install_malloc_and_free_hooks == NULL )
    {
        GTEST_SKIP() << "allocation hooks need a sanitizer build";
    }
    ASSERT_NE( __sanitizer_install_malloc_and_free_hooks( CountMalloc, IgnoreFree ), 0 );

    // Opened before counting starts, since creating a stdio stream allocates memory. The copy of
    // standard error is kept so that it can be restored.
    FILE * sFile  = tmpfile();
    int    sSaved = dup( STDERR_FILENO );

    // Sends the call stack to the temporary file, where its text can be checked afterwards.
    dup2( fileno( sFile ), STDERR_FILENO );
    gCountAllocations = true;
    stlLogCallstack( NULL, NULL );
    gCountAllocations = false;
    // Restored only after counting has been switched off, and before the assertions, whose
    // messages need the real standard error.
    dup2( sSaved, STDERR_FILENO );
    close( sSaved );

    char    sText[256] = { 0 };
    ssize_t sRead;

    // The redirected descriptor shares its file position with the stream's own, so after the
    // output it stands at the end and has to go back to the start before reading.
    lseek( fileno( sFile ), 0, SEEK_SET );
    // Reads one byte less than the array holds. The array was zeroed, so the text stays
    // terminated.
    sRead = read( fileno( sFile ), sText, sizeof( sText ) - 1 );
    fclose( sFile );

    EXPECT_EQ( gAllocationCount, 0 );
    // Reading more than the banner proves that frames were printed, so a count of zero allocations
    // cannot come from a call that did nothing.
    ASSERT_GT( sRead, (ssize_t)strlen( CALL_STACK_BLOCK ) ) << "frames follow the banner";
    EXPECT_EQ( std::string( sText, strlen( CALL_STACK_BLOCK ) ), CALL_STACK_BLOCK );
}

} /* namespace */
