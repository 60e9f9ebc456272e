/*
 * ztqQueryHistoryTest.cpp: the history ring against a model of it (adding,
 * resizing, clearing, finding), its listing, and re-running entries.
 */
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <velStdoutCapture.h>
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqHostVariable.h>
#include <ztqQueryHistory.h>

namespace
{

// Checks the command history by doing the same steps on the tool's ring and on a simple model,
// then comparing what each holds. Other tests compare the printed listing byte for byte, count the
// writes it leaves in, and run stored entries again. The ring, its size and its next number are
// globals, so the fixture builds the ring before each test and destroys it afterwards. Printed
// text is gathered by running a body with standard output captured.
std::string Capture( const std::function<void()> & aBody )
{
    testing::internal::CaptureStdout();
    aBody();
    // The tool gathers its output in a buffer of its own, so it is flushed while the capture is
    // still on. Without this the text could be missing here and turn up in a later capture.
    ztqFlushOutput();
    return testing::internal::GetCapturedStdout();
}

/* What the ring must hold: the newest entries that fit, by number. */
class RingModel
{
public:
    // A number is used up only when an entry is stored. With size 0 the text is dropped and mTop
    // stays, so after two adds, a size of 0 and two more adds, the first entry stored in a new
    // ring is number 3.
    void Add( const std::string & aText )
    {
        if( mSize > 0 )
        {
            mEntries.emplace_back( mTop, aText );
            while( (stlInt64)mEntries.size() > mSize )
            {
                mEntries.pop_front();
            }
            mTop++;
        }
    }
    // Only the oldest entries go, and mTop is left alone, so the entries that stay keep their
    // numbers. Five entries cut to a size of 2 leave 4 and 5, and the next one added is 6.
    void Resize( stlInt64 aSize )
    {
        mSize = aSize;
        while( (stlInt64)mEntries.size() > mSize )
        {
            mEntries.pop_front();
        }
    }
    void Clear()
    {
        mEntries.clear();
        mTop = 1;
    }

    stlInt64 mSize = ZTQ_DEFAULT_HISTORY_SIZE;
    stlInt64 mTop  = 1;
    std::deque<std::pair<stlInt64, std::string>> mEntries;
};

class QueryHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 65536, 65536, &mErrorStack ), STL_SUCCESS );
        mPageSize = gZtqPageSize;
        gZtqPrintTryCount = 1;
        ASSERT_EQ( ztqInitHistory( &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        ztqDestHistory();
        gZtqHistorySize = ZTQ_DEFAULT_HISTORY_SIZE;
        gZtqPageSize = mPageSize;
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    void Add( const std::string & aText )
    {
        // This copy is gone when the helper returns, so an entry found later has to come from
        // storage that the history keeps itself.
        std::string sText = aText;
        ASSERT_EQ( ztqAddHistory( sText.data(), &mErrorStack ), STL_SUCCESS );
    }

    /* Every number from 0 to past the top finds exactly what the model holds. */
    void ExpectLike( const RingModel & aModel )
    {
        // The range takes in numbers already pushed out, those still held, and three not yet given
        // out, mTop to mTop + 2. A ring that maps a number to a slot without checking its age
        // would return a wrong text for some of them.
        for( stlInt64 n = 1; n <= aModel.mTop + 2; n++ )
        {
            stlChar   * sText = NULL;
            std::string sExpected;
            bool        sHeld = false;
            for( const auto & sEntry : aModel.mEntries )
            {
                if( sEntry.first == n )
                {
                    sHeld = true;
                    sExpected = sEntry.second;
                }
            }
            ztqGetCommandFromHistoryByNum( n, &sText );
            ASSERT_EQ( sText != NULL, sHeld ) << "entry " << n;
            if( sHeld )
            {
                EXPECT_EQ( std::string( sText ), sExpected ) << "entry " << n;
            }
        }

        stlChar * sLatest = NULL;
        // Number 0 asks for the latest entry, which is mTop - 1. It finds nothing once the ring
        // has been cleared or its size set to 0.
        ztqGetCommandFromHistoryByNum( 0, &sLatest );
        if( aModel.mEntries.empty() || ( aModel.mEntries.back().first != aModel.mTop - 1 ) )
        {
            EXPECT_EQ( sLatest, nullptr );
        }
        else
        {
            ASSERT_NE( sLatest, nullptr );
            EXPECT_EQ( std::string( sLatest ), aModel.mEntries.back().second );
        }
        EXPECT_EQ( gZtqHistoryTop, aModel.mTop );
    }

    stlErrorStack mErrorStack;
    stlRegionMem  mRegion;
    stlInt32      mPageSize;
};

TEST_F( QueryHistoryTest, TheRingKeepsTheNewestEntriesThroughAddsResizesAndClears )
{
    /* an action: >= 0 resize to it, -1 clear, -2 add one entry */
    struct Case
    {
        const char           * mName;
        std::vector<stlInt64>  mSteps;
    };
    const Case sCases[] = {
        { "130 adds in 128 slots keep 3 to 130", { std::vector<stlInt64>( 130, -2 ) } },
        { "shrinking to 2 keeps the last two", { -2, -2, -2, -2, -2, 2, -2 } },
        { "growing keeps every entry and their numbers", { -2, -2, -2, 2, -2, 200, -2, -2 } },
        { "clearing restarts the numbers, size stays", { -2, -2, -2, -1, -2, -2 } },
        { "size 0 adds nothing, then a new ring starts empty", { -2, -2, 0, -2, -2, 3, -2 } },
        { "resizing to the same size changes nothing", { -2, -2, -2, 128, -2 } },
        { "a ring of one holds the latest", { 1, -2, -2, -2, -1, -2 } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        RingModel sModel;
        // The model starts with the default size and number 1, so the ring is initialised again
        // for each case. The case before may have left it with another size, such as 2 or 200.
        ASSERT_EQ( ztqInitHistory( &mErrorStack ), STL_SUCCESS );
        stlInt32 sCounter = 0;

        for( stlInt64 sStep : sCase.mSteps )
        {
            if( sStep == -2 )
            {
                // The counter makes each text different, so an entry returned from the wrong slot
                // cannot match by chance.
                std::string sText = "select " + std::to_string( ++sCounter ) + " from dual";
                Add( sText );
                sModel.Add( sText );
            }
            else if( sStep == -1 )
            {
                ztqClearHistoryBuffer();
                sModel.Clear();
            }
            else
            {
                ASSERT_EQ( ztqSetHistoryBufferSize( sStep, &mErrorStack ), STL_SUCCESS );
                sModel.Resize( sStep );
            }
            EXPECT_EQ( gZtqHistorySize, sModel.mSize );
            // The whole ring is compared after each step and not just at the end, so a fault that
            // a later add or clear would cover up still shows.
            ExpectLike( sModel );
        }
    }
}

TEST_F( QueryHistoryTest, AnEntryLongerThanAFirstBufferIsKeptWhole )
{
    const std::string sLong = "select '" + std::string( 20000, 'x' ) + "' from dual";
    stlChar         * sText = NULL;

    Add( "select 1 from dual" );
    Add( sLong );
    Add( "select 2 from dual" );
    // Three entries cut to a size of 2 leave numbers 2 and 3, so the long text, over 20000 bytes,
    // also has to survive the resize.
    ASSERT_EQ( ztqSetHistoryBufferSize( 2, &mErrorStack ), STL_SUCCESS );

    ztqGetCommandFromHistoryByNum( 2, &sText );
    ASSERT_NE( sText, nullptr );
    EXPECT_EQ( std::string( sText ), sLong );
}

TEST_F( QueryHistoryTest, TheListingRunsOldestToNewestInPagesWithHeaders )
{
    gZtqPageSize = 2;
    ASSERT_EQ( ztqSetHistoryBufferSize( 4, &mErrorStack ), STL_SUCCESS );
    for( const char * sText : { "one", "two", "three", "four", "five" } )
    {
        Add( sText );
    }

    std::string sOut = Capture( [&]() { ASSERT_EQ( ztqPrintHistory( &mRegion, &mErrorStack ), STL_SUCCESS ); } );
    // Five entries in four slots leave 2 to 5, shown as two pages of two. The SQL column is as
    // wide as the longest text on its own page: five cells for "three", then four for "four" and
    // "five". Each full page ends with an empty line, the last one too.
    EXPECT_EQ( sOut,
               "ID SQL  \n"
               "-- -----\n"
               " 2 two  \n"
               " 3 three\n"
               "\n"
               "ID SQL \n"
               "-- ----\n"
               " 4 four\n"
               " 5 five\n"
               "\n" );

    /* a page left short ends the listing without the empty line */
    Add( "six" );
    gZtqPageSize = 3;
    sOut = Capture( [&]() { ASSERT_EQ( ztqPrintHistory( &mRegion, &mErrorStack ), STL_SUCCESS ); } );
    EXPECT_EQ( sOut,
               "ID SQL  \n"
               "-- -----\n"
               " 3 three\n"
               " 4 four \n"
               " 5 five \n"
               "\n"
               "ID SQL\n"
               "-- ---\n"
               " 6 six\n" );

    ASSERT_EQ( ztqSetHistoryBufferSize( 0, &mErrorStack ), STL_SUCCESS );
    sOut = Capture( [&]() { ASSERT_EQ( ztqPrintHistory( &mRegion, &mErrorStack ), STL_SUCCESS ); } );
    // With a size of 0 nothing is held, and then not even the header is printed.
    EXPECT_EQ( sOut, "" );
}

/* A listing leaves as a result's rows do: its pages gathered, never a write for a page's closing line. */
TEST_F( QueryHistoryTest, PagesOfTheListingLeaveInOneWriteWhenTheyFitTheBuffer )
{
    gZtqPageSize = 20;
    for( stlInt32 i = 1; i <= 50; i++ )
    {
        Add( "select " + std::to_string( i ) + " from dual" );
    }
    // This first listing is the reference: the writes recorded below, joined together, must give
    // the same text, so nothing is lost or repeated by gathering the pages.
    std::string sWhole = Capture( [&]() { ASSERT_EQ( ztqPrintHistory( &mRegion, &mErrorStack ), STL_SUCCESS ); } );

    veltest::StdoutCapture sCapture;
    ASSERT_TRUE( sCapture.Ready() );
    ASSERT_EQ( ztqPrintHistory( &mRegion, &mErrorStack ), STL_SUCCESS );
    // The pages are still in the tool's buffer at this point, and this flush sends them out. It
    // has to come before the records are read.
    ztqFlushOutput();
    std::vector<std::string> sWrites = sCapture.Records();

    std::string sJoined;
    for( const std::string & sWrite : sWrites )
    {
        sJoined += sWrite;
    }
    EXPECT_EQ( sJoined, sWhole );
    /* three pages, each with its header, in the one write */
    ASSERT_EQ( sWrites.size(), 1u ) << sJoined;
    EXPECT_NE( sWrites[0].find( "select 50 from dual" ), std::string::npos );
}

/*
 * The recogniser puts a backslash in front of a bare tool word: the entry
 * runs from a copy with room for it, and stays as it was.
 */
TEST_F( QueryHistoryTest, ReRunningABareToolWordLeavesTheEntryAsItWas )
{
    ztqHostVarType sType = { SQL_INTEGER, 10, 0, ZTQ_LENGTH_UNIT_NA, 0 };
    stlChar      * sText = NULL;

    ASSERT_EQ( ztqDeclareHostVariable( (stlChar *)"hv", &sType, &mErrorStack ), STL_SUCCESS );
    Add( "print hv" );

    // Number 0 runs the latest entry, here "print hv". The variable's name in upper case in the
    // output shows that the command really ran.
    std::string sOut = Capture( [&]() { ASSERT_EQ( ztqExecHistory( 0, &mRegion, &mErrorStack ), STL_SUCCESS ); } );
    EXPECT_NE( sOut.find( "HV" ), std::string::npos ) << sOut;

    ztqGetCommandFromHistoryByNum( 1, &sText );
    ASSERT_NE( sText, nullptr );
    EXPECT_EQ( std::string( sText ), "print hv" );
    // One entry was added, so the next number is 2. It would be 3 if running an entry again stored
    // it once more.
    EXPECT_EQ( gZtqHistoryTop, 2 );
    // Host variables are not part of what TearDown cleans up, so the one declared here is dropped
    // by the test itself.
    ztqDestHostVariables();
}

TEST_F( QueryHistoryTest, AnEntryThatRunsHistoryIsRefusedAndAMissingOneDoesNothing )
{
    const char * sEntries[] = { "\\\\", "\\1", "hi" };
    stlBool      sConnected = gZtqConnectionEstablished;

    /* the history commands touch no connection; the rule only asks for one */
    gZtqConnectionEstablished = STL_TRUE;

    // The ring is still empty, so number 7 does not exist. The call succeeds and leaves the error
    // stack empty.
    ASSERT_EQ( ztqExecHistory( 7, &mRegion, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );

    for( const char * sEntry : sEntries )
    {
        SCOPED_TRACE( sEntry );
        Add( sEntry );
        STL_INIT_ERROR_STACK( &mErrorStack );
        stlStatus sStatus = STL_SUCCESS;
        std::string sOut = Capture( [&]() { sStatus = ztqExecHistory( 0, &mRegion, &mErrorStack ); } );
        // The entries that begin with a backslash, two backslashes and a backslash with 1, would
        // run an entry from inside an entry and could go on without end, so they are refused.
        if( sEntry[0] == '\\' )
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
        }
        else
        {
            /* a listing from inside an entry is no loop */
            EXPECT_EQ( sStatus, STL_SUCCESS );
            EXPECT_NE( sOut.find( "hi" ), std::string::npos );
        }
    }

    /* the refusal leaves the next run free */
    ztqClearHistoryBuffer();
    Add( "hi" );
    STL_INIT_ERROR_STACK( &mErrorStack );
    std::string sOut = Capture( [&]() { EXPECT_EQ( ztqExecHistory( 1, &mRegion, &mErrorStack ), STL_SUCCESS ); } );
    EXPECT_NE( sOut.find( " 1 hi" ), std::string::npos ) << sOut;
    gZtqConnectionEstablished = sConnected;
}

}  // namespace
