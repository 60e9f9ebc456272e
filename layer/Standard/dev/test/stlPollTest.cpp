/*
 * stlPollTest.cpp: poll sets and the one-shot wait, on loopback datagram
 * sockets.
 */
#include <cerrno>
#include <cstring>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <stw.h>
#include "stlNetTestUtil.h"

namespace
{

/* A loopback datagram socket bound to a free port. */
struct UdpEndpoint
{
    // A value of -1 means no socket is held, and the destructor then closes nothing.
    int         mSocket = -1;
    stlSockAddr mAddr;

    // The zeroed address leaves the port at 0, so bind picks a free one, and getsockname then
    // writes the chosen port back into mAddr, where another endpoint's SendTo reads it. If socket
    // fails, bind gets -1 and fails too, so one false result covers each step.
    bool Open()
    {
        socklen_t sLength = sizeof( mAddr.mSa4 );

        mSocket = socket( AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0 );
        memset( &mAddr, 0, sizeof( mAddr ) );
        mAddr.mSa4.sin_family      = AF_INET;
        mAddr.mSa4.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
        return ( bind( mSocket, &mAddr.mSa, sLength ) == 0 ) &&
               ( getsockname( mSocket, &mAddr.mSa, &sLength ) == 0 );
    }

    // A fatal assertion here returns from this helper only, so the calling test runs on after a
    // failed send. The text goes out without its terminator, so "ping" is 4 bytes.
    void SendTo( const UdpEndpoint & aOther, const char * aText )
    {
        ASSERT_EQ( sendto( mSocket, aText, strlen( aText ), 0, &aOther.mAddr.mSa, sizeof( aOther.mAddr.mSa4 ) ),
                   (ssize_t)strlen( aText ) );
    }

    // Endpoints are locals of the test body, so their sockets are closed before TearDown destroys
    // the poll set. That destroy must therefore succeed with rows whose sockets are already gone.
    ~UdpEndpoint()
    {
        if( mSocket != -1 )
        {
            close( mSocket );
        }
    }
};

class PollSetTest : public NetTest
{
protected:
    void TearDown() override
    {
        // The flag is set only after a successful create, so a test that stops earlier does not
        // destroy an uninitialised set.
        if( mCreated )
        {
            EXPECT_EQ( stlDestroyPollSet( &mPollSet, &mErrorStack ), STL_SUCCESS );
        }
    }

    void Create( stlInt32 aCapacity )
    {
        ASSERT_EQ( stlCreatePollSet( STL_IO_KIND_SOCKET, &mPollSet, aCapacity, &mErrorStack ), STL_SUCCESS );
        mCreated = true;
    }

    void Add( int aSocket, void * aUserData )
    {
        // The row is a local that is gone once Add returns, so the tests rely on the set keeping
        // its own copy of the socket, events and user data.
        stlPollFd sRow = { aSocket, POLLIN, 0, aUserData };
        ASSERT_EQ( stlAddSockPollSet( &mPollSet, &sRow, &mErrorStack ), STL_SUCCESS );
    }

    stlPollSet mPollSet;
    bool       mCreated = false;
};

TEST( PollTimeoutTest, MicrosecondsBecomeWholeMillisecondsRoundedDown )
{
    // A negative timeout stays -1. Positive values divide by 1000 and drop the remainder, so 999
    // gives 0 and 1500 gives 1, and a result too large for 32 bits stops at the maximum instead of
    // wrapping.
    EXPECT_EQ( stwToMilliSeconds( -1 ), -1 );
    EXPECT_EQ( stwToMilliSeconds( 0 ), 0 );
    EXPECT_EQ( stwToMilliSeconds( 999 ), 0 );
    EXPECT_EQ( stwToMilliSeconds( 1500 ), 1 );
    EXPECT_EQ( stwToMilliSeconds( 2000000 ), 2000 );
    EXPECT_EQ( stwToMilliSeconds( STL_INT64_MAX ), STL_INT32_MAX );
}

TEST_F( PollSetTest, ReadyRowsCarryTheCallersDataAndTheReturnedEvents )
{
    UdpEndpoint sA;
    UdpEndpoint sB;
    UdpEndpoint sSender;
    int         sTagA = 1;
    int         sTagB = 2;
    stlInt32    sReady = -1;
    stlPollFd * sResults = NULL;

    ASSERT_TRUE( sA.Open() && sB.Open() && sSender.Open() );
    Create( 4 );
    Add( sA.mSocket, &sTagA );
    Add( sB.mSocket, &sTagB );
    EXPECT_EQ( mPollSet.mCount, 2 );

    sSender.SendTo( sB, "ping" );
    // With no timeout flag passed, running out of time would be a failure, so this assertion also
    // proves that the datagram arrived within the 2 seconds.
    ASSERT_EQ( stlPollPollSet( &mPollSet, 2000000, &sReady, &sResults, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( sReady, 1 );
    ASSERT_EQ( sResults, mPollSet.mResults ) << "results are the set's own rows";
    // Ready rows are packed from index 0: sB was added second but is the only ready one, so it
    // comes first.
    EXPECT_EQ( sResults[0].mSocket, sB.mSocket );
    EXPECT_EQ( sResults[0].mUserData, &sTagB );
    EXPECT_EQ( sResults[0].mEvents, POLLIN );
    // Only the POLLIN bit is compared, so other returned bits do not matter.
    EXPECT_EQ( sResults[0].mRevents & POLLIN, POLLIN );

    // Nobody has read the first datagram, so sB is still readable and the second wait counts both
    // sockets.
    sSender.SendTo( sA, "ping" );
    ASSERT_EQ( stlPollPollSet( &mPollSet, 2000000, &sReady, &sResults, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sReady, 2 );
}

TEST_F( PollSetTest, ATimeoutSetsTheFlagOrFailsWithoutOne )
{
    UdpEndpoint sA;
    // A count that no wait on this set could return, so an unwanted write shows up.
    stlInt32    sReady   = 77;
    stlBool     sTimedOut = STL_FALSE;
    stlPollFd * sResults = NULL;

    ASSERT_TRUE( sA.Open() );
    Create( 2 );
    Add( sA.mSocket, NULL );

    // 1500 microseconds become a 1 ms wait, and nothing is sent to sA, so the wait must run out.
    ASSERT_EQ( stlPollPollSet( &mPollSet, 1500, &sReady, &sResults, &sTimedOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sTimedOut, STL_TRUE );
    EXPECT_EQ( sReady, 77 ) << "a timed-out wait leaves the ready count";
    EXPECT_EQ( sResults, nullptr );

    // 999 microseconds round down to 0 ms. Without a flag to set, the timeout has to come back as
    // an error.
    EXPECT_EQ( stlPollPollSet( &mPollSet, 999, &sReady, &sResults, NULL, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_OPERATION_TIMED_OUT, "" );
}

TEST_F( PollSetTest, AFullSetRefusesAnAddUntilARowIsRemoved )
{
    UdpEndpoint sA;
    UdpEndpoint sB;
    stlPollFd   sRow;

    ASSERT_TRUE( sA.Open() && sB.Open() );
    Create( 1 );
    Add( sA.mSocket, NULL );

    // This same row is refused now and accepted at the end, so the only thing that changes between
    // the two adds is the free space.
    sRow = { sB.mSocket, POLLIN, 0, NULL };
    EXPECT_EQ( stlAddSockPollSet( &mPollSet, &sRow, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_ENOUGH_MEMORY, "" );

    /* a socket that is not registered is nothing to remove */
    EXPECT_EQ( stlRemoveSockPollSet( &mPollSet, sB.mSocket, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( mPollSet.mCount, 1 );

    EXPECT_EQ( stlRemoveSockPollSet( &mPollSet, sA.mSocket, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( mPollSet.mCount, 0 );
    EXPECT_EQ( stlAddSockPollSet( &mPollSet, &sRow, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( mPollSet.mCount, 1 );
}

TEST_F( PollSetTest, RemovingAnAlreadyClosedSocketStillFreesItsRow )
{
    // A plain descriptor is used because the test closes it by hand; a UdpEndpoint would close the
    // same number again in its destructor.
    int       sSocket = socket( AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0 );
    UdpEndpoint sB;
    stlPollFd sRow;

    // sB is opened while sSocket is still open. Opened after the close, it could be given the same
    // descriptor number, and the removal would no longer concern a dead socket.
    ASSERT_TRUE( sB.Open() );
    Create( 1 );
    Add( sSocket, NULL );
    close( sSocket );

    /* the kernel has dropped the closed socket: its refusal is reported, and
     * the set keeps its capacity */
    EXPECT_EQ( stlRemoveSockPollSet( &mPollSet, sSocket, &mErrorStack ), STL_FAILURE );
    EXPECT_NE( stlGetLastErrorCode( &mErrorStack ), 0 );
    (void)stlPopError( &mErrorStack );
    EXPECT_EQ( mPollSet.mCount, 0 );

    // The capacity is 1, so this add can succeed only if the failed removal really gave the row
    // back.
    sRow = { sB.mSocket, POLLIN, 0, NULL };
    EXPECT_EQ( stlAddSockPollSet( &mPollSet, &sRow, &mErrorStack ), STL_SUCCESS );
}

TEST_F( PollSetTest, ARefusedRegistrationLeavesTheSetAsItWas )
{
    // The number is not a socket this test opened, so the set has room but the registration itself
    // is refused.
    stlPollFd sRow = { 987654, POLLIN, 0, NULL };

    Create( 2 );
    EXPECT_EQ( stlAddSockPollSet( &mPollSet, &sRow, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_CONTROL_POLLSET );
    (void)stlPopError( &mErrorStack );
    EXPECT_EQ( mPollSet.mCount, 0 );
    // A socket of -1 marks a free row, so the refused add must not leave its number behind.
    EXPECT_EQ( mPollSet.mRows[0].mSocket, -1 );
}

// The handler takes no caller context, so what it saw and what it should return are kept in static
// members.
struct DispatchLog
{
    static std::vector<void *> sSeen;
    static bool                sFail;

    static stlStatus Handler( stlPollFd * aPollFd, stlErrorStack * aErrorStack )
    {
        (void)aErrorStack;
        sSeen.push_back( aPollFd->mUserData );
        return sFail ? STL_FAILURE : STL_SUCCESS;
    }
};
std::vector<void *> DispatchLog::sSeen;
bool                DispatchLog::sFail = false;

TEST_F( PollSetTest, DispatchCallsTheHandlerPerReadyRowAndReportsItsFailure )
{
    UdpEndpoint sA;
    UdpEndpoint sSender;
    int         sTag      = 5;
    stlBool     sTimedOut = STL_TRUE;

    ASSERT_TRUE( sA.Open() && sSender.Open() );
    Create( 2 );
    Add( sA.mSocket, &sTag );

    // Static members outlive a test, so both are reset before use.
    DispatchLog::sSeen.clear();
    DispatchLog::sFail = false;
    ASSERT_EQ( stlDispatchPollSet( &mPollSet, 1000, DispatchLog::Handler, &sTimedOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sTimedOut, STL_TRUE );
    EXPECT_TRUE( DispatchLog::sSeen.empty() );

    // The handler never reads the datagram, so the row stays ready for the failing dispatch below
    // without a second send.
    sSender.SendTo( sA, "x" );
    ASSERT_EQ( stlDispatchPollSet( &mPollSet, 2000000, DispatchLog::Handler, &sTimedOut, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sTimedOut, STL_FALSE );
    ASSERT_EQ( DispatchLog::sSeen.size(), 1u );
    EXPECT_EQ( DispatchLog::sSeen[0], &sTag );

    DispatchLog::sFail = true;
    EXPECT_EQ( stlDispatchPollSet( &mPollSet, 2000000, DispatchLog::Handler, &sTimedOut, &mErrorStack ),
               STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INCOMPLETE );
}

using PollTest = NetTest;

TEST_F( PollTest, OneShotWaitCountsReadyEntriesAndReportsATimeout )
{
    UdpEndpoint   sA;
    UdpEndpoint   sB;
    struct pollfd sFds[2];
    stlInt32      sReady    = -1;
    stlBool       sTimedOut = STL_FALSE;

    ASSERT_TRUE( sA.Open() && sB.Open() );
    // The same two entries serve all three waits; each wait reports through revents, while the
    // requested events stay as set here.
    sFds[0] = { sA.mSocket, POLLIN, 0 };
    sFds[1] = { sB.mSocket, POLLIN, 0 };

    ASSERT_EQ( stlPoll( sFds, STL_IO_KIND_SOCKET, 2, &sReady, 2000, &sTimedOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sTimedOut, STL_TRUE );

    EXPECT_EQ( stlPoll( sFds, STL_IO_KIND_SOCKET, 2, &sReady, 0, NULL, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_OPERATION_TIMED_OUT, "" );

    sA.SendTo( sB, "a" );
    sB.SendTo( sA, "b" );
    // A timeout of -1 waits without limit, which is fine because both datagrams were sent first.
    // The flag still holds true from the first wait, so reading false proves that this call wrote
    // it.
    ASSERT_EQ( stlPoll( sFds, STL_IO_KIND_SOCKET, 2, &sReady, -1, &sTimedOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sTimedOut, STL_FALSE );
    EXPECT_EQ( sReady, 2 );
    EXPECT_EQ( sFds[0].revents, POLLIN );
}

}  // namespace
