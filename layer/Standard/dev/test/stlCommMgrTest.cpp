/*
 * stlCommMgrTest.cpp: communication contexts on the loopback: TCP over IPv4
 * and IPv6 and UDP with a poll set, framed messages, descriptor passing,
 * UNIX-domain endpoints, blocking and non-blocking transfers.
 */
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include "stlNetTestUtil.h"

namespace
{

// Counts the entries of /proc/self/fd, so it works where that Linux directory exists. The total
// includes "." and ".." and the descriptor that opendir() itself holds: with 0, 1 and 2 open it
// gives 6. The absolute figure means little; the tests compare two calls, where the constant extra
// of three cancels out.
int CountOpenDescriptors()
{
    int   sCount = 0;
    DIR * sDir   = opendir( "/proc/self/fd" );

    while( readdir( sDir ) != NULL )
    {
        sCount++;
    }
    closedir( sDir );
    return sCount;
}

// Asks the kernel which port the context's socket is bound to and returns it in host byte order.
// This lets a test initialise a context with port 0, have a free port chosen, and then pass the
// real number to the peer.
stlInt32 LocalPort( const stlContext & aContext )
{
    stlSockAddr sName;
    socklen_t   sLength = sizeof( sName );

    getsockname( aContext.mSocket, &sName.mSa, &sLength );
    // The family filled in by getsockname() picks the IPv4 or IPv6 view of the address; both hold
    // the port in network order.
    return ntohs( sName.mSa.sa_family == AF_INET ? sName.mSa4.sin_port : sName.mSa6.sin6_port );
}

// Fixture for the plain tests and the base of the TCP one. It adds a temporary directory to
// NetTest, made on demand and removed after the test.
class ContextTest : public NetTest
{
protected:
    /* A scratch directory for UNIX-domain socket files. */
    std::string ScratchDir()
    {
        // The directory is made on the first call and the same path is returned afterwards, so
        // several paths built in one test share a parent, and a test that never asks creates
        // nothing.
        if( mDir.empty() )
        {
            // mkdtemp() overwrites the six X characters in place, so this must be a writable array
            // and not a pointer to a literal.
            char sTemplate[] = "/tmp/stlCommMgrTest.XXXXXX";
            mDir = mkdtemp( sTemplate );
        }
        return mDir;
    }

    // Runs even when an ASSERT has left the test early, so socket files that no context removed go
    // away with the directory. It relies on the directory being writable again by then.
    void TearDown() override
    {
        if( mDir.empty() == false )
        {
            std::string sCommand = "rm -rf '" + mDir + "'";
            EXPECT_EQ( system( sCommand.c_str() ), 0 );
        }
    }

    // Empty until ScratchDir() has run; TearDown() takes that to mean there is nothing to remove.
    std::string mDir;
};

/*
 * TCP through contexts
 */
class ContextTcpTest : public ContextTest, public ::testing::WithParamInterface<int>
{
};

// Runs once for each address family. One thread plays both ends: it listens, connects, accepts,
// sends, receives, and then closes the client to see how the server learns of it.
TEST_P( ContextTcpTest, ConnectAcceptTalkAndSeeTheClosedPeer )
{
    int          sFamily = GetParam();
    const char * sHost   = ( sFamily == AF_INET ) ? "127.0.0.1" : "::1";
    stlContext   sListen;
    stlContext   sClient;
    stlContext   sServer;
    stlPollSet   sPollSet;
    stlPollFd    sRow;
    stlPollFd  * sResults = NULL;
    stlInt32     sReady   = 0;
    stlSize      sSize;
    char         sBuffer[64];
    stlInt64     sNoDelay = 0;

    // The check stands before any context is initialised, so a skipped run has nothing to release.
    if( ( sFamily == AF_INET6 ) && ( LoopbackIpv6Available() == false ) )
    {
        GTEST_SKIP() << "::1 is not available on this host";
    }

    // Port 0 lets the kernel choose a free port, which avoids clashes with other programs on the
    // host.
    ASSERT_EQ( stlInitializeContext( &sListen, STL_IO_KIND_SOCKET, sFamily, SOCK_STREAM, 0, STL_TRUE, 8,
                                     sHost, 0, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sListen.mEvents, POLLIN | POLLERR );
    ASSERT_EQ( stlInitializeContext( &sClient, STL_IO_KIND_SOCKET, sFamily, SOCK_STREAM, 0, STL_FALSE, 0,
                                     sHost, LocalPort( sListen ), &mErrorStack ), STL_SUCCESS );
    // Connecting before accepting works in a single thread because the kernel completes the
    // handshake for a listening socket and queues the connection until it is accepted.
    ASSERT_EQ( stlConnectContext( &sClient, 2000000, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlPollContext( &sListen, &sServer, 2000000, &mErrorStack ), STL_SUCCESS );
    // An accepted context also watches for POLLHUP, which the listener's event mask above does not
    // contain.
    EXPECT_EQ( sServer.mEvents, POLLIN | POLLERR | POLLHUP );
    EXPECT_EQ( sServer.mIoKind, STL_IO_KIND_SOCKET );
    EXPECT_EQ( LocalPort( sServer ), LocalPort( sListen ) ) << "an accepted context holds its local name";
    // The test never sets this option itself, so the value 1 has to come from the library's own
    // set-up of the contexts. sNoDelay starts at 0, so a getter that wrote nothing would fail the
    // check.
    ASSERT_EQ( stlGetSocketOption( sServer.mSocket, STL_IO_KIND_SOCKET, STL_SOPT_TCP_NODELAY, &sNoDelay,
                                   &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sNoDelay, 1 );

    /* the server waits on a poll set for the client's bytes */
    ASSERT_EQ( stlCreatePollSet( STL_IO_KIND_SOCKET, &sPollSet, 1, &mErrorStack ), STL_SUCCESS );
    // The row holds the descriptor, the events to wait for, a cleared result field and a user
    // pointer. The pointer comes back with the ready row, which is how a caller finds the context
    // that a descriptor belongs to.
    sRow = { sServer.mSocket, sServer.mEvents, 0, &sServer };
    ASSERT_EQ( stlAddSockPollSet( &sPollSet, &sRow, &mErrorStack ), STL_SUCCESS );

    sSize = 7;
    ASSERT_EQ( stlSend( sClient.mSocket, sClient.mIoKind, "request", &sSize, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlPollPollSet( &sPollSet, 2000000, &sReady, &sResults, NULL, &mErrorStack ), STL_SUCCESS );
    // This has to be an ASSERT: sResults[0] is read next and would not be valid without a ready
    // row.
    ASSERT_EQ( sReady, 1 );
    EXPECT_EQ( sResults[0].mUserData, &sServer );
    ASSERT_EQ( stlRecvBlocked( &sServer, sBuffer, 7, 2000000, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, 7 ), "request" );

    /* the client goes away: the server's next receive is a link failure */
    ASSERT_EQ( stlFinalizeContext( &sClient, &mErrorStack ), STL_SUCCESS );
    // Finalising resets the descriptor to -1, so the context no longer refers to a number that the
    // kernel may hand out again.
    EXPECT_EQ( sClient.mSocket, -1 );
    // End of stream also makes a socket readable. Waiting for it here means that the close has
    // reached the server before the receive below.
    ASSERT_EQ( stlPollPollSet( &sPollSet, 2000000, &sReady, &sResults, NULL, &mErrorStack ), STL_SUCCESS );
    sSize = sizeof( sBuffer );
    // A plain recv() reports an orderly close as 0 bytes; stlRecv turns that into a failure with
    // its own error code, so callers need no separate test for a zero count.
    EXPECT_EQ( stlRecv( sServer.mSocket, sServer.mIoKind, sBuffer, &sSize, 0, NULL, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Communication link failure" );
    (void)stlPopError( &mErrorStack );

    // The poll set goes first, while the descriptor in its row is still open.
    EXPECT_EQ( stlDestroyPollSet( &sPollSet, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sServer, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sListen, &mErrorStack ), STL_SUCCESS );
    // The one expected error was popped above, so a depth of 0 shows that none of the successful
    // calls left anything behind.
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// The lambda gives the two runs readable suffixes, Ipv4 and Ipv6, in place of the numeric index.
INSTANTIATE_TEST_SUITE_P( Loopback, ContextTcpTest, ::testing::Values( AF_INET, AF_INET6 ),
                          []( const ::testing::TestParamInfo<int> & aInfo )
                          { return std::string( aInfo.param == AF_INET ? "Ipv4" : "Ipv6" ); } );

// Covers two ways a connect can fail, with a different error code for each: an active refusal, and
// silence until the time limit.
TEST_F( ContextTest, ARefusedPortAndAnUnansweredListenerFailAsConnectDoes )
{
    stlContext   sClient;
    stlSockAddr  sClosed;
    int          sHolder = -1;
    FullListener sFull;

    // sHolder stays open across the connect attempt and is closed by the test afterwards.
    ASSERT_TRUE( ClosedLoopbackPort( &sClosed, &sHolder ) );
    // Initialising succeeds although nothing listens on the port, since the peer is not contacted
    // until stlConnectContext.
    ASSERT_EQ( stlInitializeContext( &sClient, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", ntohs( sClosed.mSa4.sin_port ), &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlConnectContext( &sClient, 1000000, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_CONNECT );
    (void)stlPopError( &mErrorStack );
    // A failed connect does not release the context. It has to be finalised before sClient is
    // initialised again below, or its socket would leak.
    EXPECT_EQ( stlFinalizeContext( &sClient, &mErrorStack ), STL_SUCCESS );
    close( sHolder );

    ASSERT_TRUE( sFull.Open() );
    ASSERT_EQ( stlInitializeContext( &sClient, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", ntohs( sFull.mAddr.mSa4.sin_port ), &mErrorStack ), STL_SUCCESS );
    stlTime sStart = stlNow();
    EXPECT_EQ( stlConnectContext( &sClient, 1000000, &mErrorStack ), STL_FAILURE );
    stlTime sElapsed = stlNow() - sStart;
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_OPERATION_TIMED_OUT );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Operation timed out" );
    // The limit was 1000000 in the unit of stlNow(). The lower bound allows a tenth for timer
    // slack, while the upper one tolerates a slow host but still catches a connect that ignores
    // the limit.
    EXPECT_GE( sElapsed, 900000 );
    EXPECT_LT( sElapsed, 10000000 );
    EXPECT_EQ( stlFinalizeContext( &sClient, &mErrorStack ), STL_SUCCESS );
}

// Sets the four keep-alive options, reads them back, then passes an idle time of 0 and checks that
// just the on/off switch changes.
TEST_F( ContextTest, KeepAliveIdleZeroTurnsItOffAndLeavesTheTimingAlone )
{
    stlContext sContext;
    stlInt64   sValue = -1;

    // The context is never connected, so nothing has to listen on this port.
    ASSERT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", 9, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlSetKeepAliveSocketOptions( &sContext, 11, 3, 7, &mErrorStack ), STL_SUCCESS );
    // The values 11, 3 and 7 differ from each other, so two arguments passed to the wrong options
    // would show up here.
    struct { stlInt32 mOption; stlInt64 mValue; } sExpected[] =
    {
        { STL_SOPT_SO_KEEPALIVE, 1 }, { STL_SOPT_TCP_KEEPIDLE, 11 },
        { STL_SOPT_TCP_KEEPCNT, 3 }, { STL_SOPT_TCP_KEEPINTVL, 7 },
    };
    for( auto & sRow : sExpected )
    {
        ASSERT_EQ( stlGetSocketOption( sContext.mSocket, STL_IO_KIND_SOCKET, sRow.mOption, &sValue, &mErrorStack ),
                   STL_SUCCESS );
        EXPECT_EQ( sValue, sRow.mValue ) << sRow.mOption;
    }

    // The 9s differ from the earlier 3 and 7. If the call wrote the timing options despite the
    // idle time of 0, the second loop would read 9 where it expects 3 or 7.
    ASSERT_EQ( stlSetKeepAliveSocketOptions( &sContext, 0, 9, 9, &mErrorStack ), STL_SUCCESS );
    // Just the first row changes; the other three keep 11, 3 and 7 as the expected values for the
    // second pass.
    sExpected[0].mValue = 0;
    for( auto & sRow : sExpected )
    {
        ASSERT_EQ( stlGetSocketOption( sContext.mSocket, STL_IO_KIND_SOCKET, sRow.mOption, &sValue, &mErrorStack ),
                   STL_SUCCESS );
        EXPECT_EQ( sValue, sRow.mValue ) << sRow.mOption;
    }
    EXPECT_EQ( stlFinalizeContext( &sContext, &mErrorStack ), STL_SUCCESS );
}

/*
 * UDP through contexts and a poll set, the way a locator lookup waits
 */
TEST_F( ContextTest, DatagramContextsExchangeThroughAPollSetOfOne )
{
    stlContext  sService;
    stlContext  sClient;
    stlPollSet  sPollSet;
    stlPollFd   sRow;
    stlSockAddr sPeer;
    stlSockAddr sFrom;
    stlBool     sTimedOut = STL_FALSE;
    stlInt32    sReady    = 0;
    stlSize     sSize;
    char        sBuffer[64];

    ASSERT_EQ( stlInitializeContext( &sService, STL_IO_KIND_SOCKET, AF_INET, SOCK_DGRAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", 0, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlInitializeContext( &sClient, STL_IO_KIND_SOCKET, AF_INET, SOCK_DGRAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", 0, &mErrorStack ), STL_SUCCESS );
    // With a non-blocking client socket, a receive after a false wake-up would fail at once and
    // not hang the test.
    ASSERT_EQ( stlSetSocketOption( sClient.mSocket, sClient.mIoKind, STL_SOPT_SO_NONBLOCK, 1, &mErrorStack ),
               STL_SUCCESS );
    // Clears the whole address first, so fields that stlSetSockAddr does not fill hold zero and
    // not stack contents.
    memset( &sPeer, 0, sizeof( sPeer ) );
    ASSERT_EQ( stlSetSockAddr( &sPeer, AF_INET, "127.0.0.1", LocalPort( sService ), NULL, &mErrorStack ),
               STL_SUCCESS );

    ASSERT_EQ( stlCreatePollSet( sClient.mIoKind, &sPollSet, 1, &mErrorStack ), STL_SUCCESS );
    sRow = { sClient.mSocket, sClient.mEvents, 0, &sClient };
    ASSERT_EQ( stlAddSockPollSet( &sPollSet, &sRow, &mErrorStack ), STL_SUCCESS );

    /* nothing yet: the wait times out */
    ASSERT_EQ( stlPollPollSet( &sPollSet, 20000, &sReady, NULL, &sTimedOut, &mErrorStack ), STL_SUCCESS );
    // Running out of time is not an error: the status is STL_SUCCESS and this flag tells the two
    // outcomes apart, so a caller has to look at it and not just at the status.
    EXPECT_EQ( sTimedOut, STL_TRUE );

    sSize = 5;
    ASSERT_EQ( stlSendTo( sClient.mSocket, sClient.mIoKind, &sPeer, 0, "where", &sSize, &mErrorStack ),
               STL_SUCCESS );
    // sSize goes in as the room in the buffer and comes back as the number of bytes received, so
    // it must be set again before each call. Here it goes in as 64 and comes back as 5.
    sSize = sizeof( sBuffer );
    // sFrom receives the client's address. The service has no other knowledge of that port and
    // sends its answer to this address.
    ASSERT_EQ( stlRecvFrom( sService.mSocket, sService.mIoKind, &sFrom, 0, sBuffer, &sSize, STL_FALSE,
                            &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sSize ), "where" );
    sSize = 4;
    ASSERT_EQ( stlSendTo( sService.mSocket, sService.mIoKind, &sFrom, 0, "here", &sSize, &mErrorStack ),
               STL_SUCCESS );

    // NULL is passed for the result rows: with a single member in the set, the count alone says
    // who is ready.
    ASSERT_EQ( stlPollPollSet( &sPollSet, 2000000, &sReady, NULL, &sTimedOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sTimedOut, STL_FALSE );
    EXPECT_EQ( sReady, 1 );
    sSize = sizeof( sBuffer );
    ASSERT_EQ( stlRecvFrom( sClient.mSocket, sClient.mIoKind, &sFrom, 0, sBuffer, &sSize, STL_FALSE,
                            &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sSize ), "here" );

    EXPECT_EQ( stlDestroyPollSet( &sPollSet, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sClient, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sService, &mErrorStack ), STL_SUCCESS );
}

/*
 * Initialisation and finalisation
 */
TEST_F( ContextTest, ANullAddressIsRefusedBeforeAnySocketIsMade )
{
    stlContext sContext;
    // Baseline for the two comparisons below; an equal count means the failed call kept no
    // descriptor open.
    int        sOpen = CountOpenDescriptors();

    EXPECT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, STL_FALSE, 0,
                                     NULL, 1, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_ADDRESS_NOT_GIVEN );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "address is not given." );
    EXPECT_EQ( CountOpenDescriptors(), sOpen );

    /* a bad address text closes the socket it made */
    EXPECT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, STL_FALSE, 0,
                                     "localhost", 1, &mErrorStack ), STL_FAILURE );
    // The first error was not popped, so this one lies on top of it; the getter returns the
    // newest. "localhost" is refused because the address must be numeric and names are not looked
    // up.
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_NETWORK_ADDRESS );
    EXPECT_EQ( sContext.mSocket, -1 );
    EXPECT_EQ( CountOpenDescriptors(), sOpen );
}

// A context may be finalised again, or after its socket was closed elsewhere, without an error and
// without closing a descriptor that has since been given to other code.
TEST_F( ContextTest, FinalizingTwiceLeavesNoErrorAndClosesNothingElse )
{
    stlContext sContext;

    ASSERT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_INET, SOCK_DGRAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", 0, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlFinalizeContext( &sContext, &mErrorStack ), STL_SUCCESS );

    /* the old number now belongs to someone else */
    int sOther = socket( AF_INET, SOCK_DGRAM, 0 );
    // The kernel hands out the lowest free number, so sOther normally gets the one the context has
    // just released. Had the context kept that number, this call would close sOther.
    ASSERT_EQ( stlFinalizeContext( &sContext, &mErrorStack ), STL_SUCCESS );
    // F_GETFD returns the descriptor flags, which are 0 for a socket made without close-on-exec,
    // and -1 for a closed descriptor.
    EXPECT_EQ( fcntl( sOther, F_GETFD ), 0 ) << "the other descriptor stays open";
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
    close( sOther );

    /* a socket closed behind the context's back: EBADF is no error */
    ASSERT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_INET, SOCK_DGRAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", 0, &mErrorStack ), STL_SUCCESS );
    close( sContext.mSocket );
    EXPECT_EQ( stlFinalizeContext( &sContext, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// Follows the life of a listener's socket file: a leftover is replaced, clients come and go
// without touching it, and finalising the listener removes it.
TEST_F( ContextTest, UnixListenerReplacesAStaleSocketFileAndOnlyItRemovesIt )
{
    std::string sPath = ScratchDir() + "/listener.sock";
    stlContext  sStale;
    stlContext  sListen;
    stlContext  sClient;
    stlContext  sServer;
    struct stat sStat;

    /* a socket file left behind by an earlier listener */
    ASSERT_EQ( stlInitializeContext( &sStale, STL_IO_KIND_SOCKET, AF_UNIX, SOCK_STREAM, 0, STL_TRUE, 4,
                                     sPath.c_str(), 0, &mErrorStack ), STL_SUCCESS );
    // Closing the raw descriptor leaves the file behind, as a killed process would. sStale is not
    // finalised later: its number may by then belong to sListen, and its path does.
    close( sStale.mSocket );
    ASSERT_EQ( lstat( sPath.c_str(), &sStat ), 0 );

    // bind() fails on a path that already exists, so success here shows that the stale file was
    // removed first.
    ASSERT_EQ( stlInitializeContext( &sListen, STL_IO_KIND_SOCKET, AF_UNIX, SOCK_STREAM, 0, STL_TRUE, 4,
                                     sPath.c_str(), 0, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlInitializeContext( &sClient, STL_IO_KIND_SOCKET, AF_UNIX, SOCK_STREAM, 0, STL_FALSE, 0,
                                     sPath.c_str(), 0, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlConnectContext( &sClient, 1000000, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlPollContext( &sListen, &sServer, 1000000, &mErrorStack ), STL_SUCCESS );

    /* neither the connecting nor the accepted context owns the listener's file */
    ASSERT_EQ( stlFinalizeContext( &sClient, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlFinalizeContext( &sServer, &mErrorStack ), STL_SUCCESS );
    // Both contexts took part in a connection through this path. If finalising either had removed
    // the file, later clients could no longer reach the listener.
    EXPECT_EQ( lstat( sPath.c_str(), &sStat ), 0 );

    ASSERT_EQ( stlFinalizeContext( &sListen, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( lstat( sPath.c_str(), &sStat ), -1 );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// Three refusals: an overlong path, a path held by an ordinary file, and a socket file that cannot
// be unlinked. After each, the descriptor count must return to the baseline.
TEST_F( ContextTest, UnixEndpointsRefuseWhatTheyMayNotTouch )
{
    // A UNIX-domain address on Linux has 108 bytes for the path, so a last component of 120
    // characters is too long whatever the directory is called.
    std::string sLong   = ScratchDir() + "/" + std::string( 120, 'l' );
    std::string sPlain  = ScratchDir() + "/plain-file";
    std::string sLocked = ScratchDir() + "/locked";
    stlContext  sContext;
    int         sOpen = CountOpenDescriptors();

    /* a path the address cannot hold is refused, not cut to another path */
    EXPECT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_UNIX, SOCK_STREAM, 0, STL_TRUE, 4,
                                     sLong.c_str(), 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NAME_TOO_LONG );
    (void)stlPopError( &mErrorStack );
    EXPECT_EQ( CountOpenDescriptors(), sOpen );

    /* a file that is not a socket is not removed to make room */
    FILE * sFile = fopen( sPlain.c_str(), "w" );
    fputs( "data", sFile );
    fclose( sFile );
    EXPECT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_UNIX, SOCK_DGRAM, 0, STL_FALSE, 0,
                                     sPlain.c_str(), 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_ADDRESS_IN_USE );
    (void)stlPopError( &mErrorStack );
    struct stat sStat;
    ASSERT_EQ( stat( sPlain.c_str(), &sStat ), 0 );
    // The four bytes of "data" are still there, so the file was neither removed and recreated nor
    // truncated.
    EXPECT_EQ( sStat.st_size, 4 );

    /* a socket file in a directory without write permission cannot be replaced */
    if( geteuid() != 0 )
    {
        // Skipped for root, who is not held back by directory permissions and would be able to
        // replace the file.
        ASSERT_EQ( mkdir( sLocked.c_str(), 0700 ), 0 );
        std::string sSock = sLocked + "/s.sock";
        ASSERT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_UNIX, SOCK_STREAM, 0, STL_TRUE, 4,
                                         sSock.c_str(), 0, &mErrorStack ), STL_SUCCESS );
        // Leaves the socket file in place, and keeps this descriptor out of the final count.
        close( sContext.mSocket );
        // Removing a file needs write permission on its directory, not on the file, so 0500 is
        // enough to block the replacement.
        ASSERT_EQ( chmod( sLocked.c_str(), 0500 ), 0 );
        EXPECT_EQ( stlInitializeContext( &sContext, STL_IO_KIND_SOCKET, AF_UNIX, SOCK_STREAM, 0, STL_TRUE, 4,
                                         sSock.c_str(), 0, &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( sContext.mSocket, -1 );
        // Without the write permission back, TearDown() could not delete the socket file in this
        // directory and its check would fail.
        ASSERT_EQ( chmod( sLocked.c_str(), 0700 ), 0 );
    }
    EXPECT_EQ( CountOpenDescriptors(), sOpen );
}

/*
 * Framed messages
 */
TEST_F( ContextTest, AFramedMessageIsFourFFBytesABigEndianLengthAndThePayload )
{
    stlContext sPair[2];
    stlUInt8   sWire[16];
    stlUInt8   sFirst  = 0;
    stlUInt32  sLength = 0;
    char       sPayload[8];
    // Four marker bytes, the length 3 as 00 00 00 03, then the payload: 4 + 4 + 3 = 11 bytes.
    static const stlUInt8 sExpected[] = { 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x03, 'a', 'b', 'c' };

    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sPair, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );
    // Unlike an accepted context, the ends of a pair do not have POLLHUP in their event mask.
    EXPECT_EQ( sPair[0].mEvents, POLLIN | POLLERR );

    ASSERT_EQ( stlWritePacket( &sPair[0], "abc", 3, &mErrorStack ), STL_SUCCESS );
    // MSG_PEEK copies the bytes but leaves them queued, so the packet functions below can still
    // read the same message.
    ASSERT_EQ( recv( sPair[1].mSocket, sWire, sizeof( sWire ), MSG_PEEK ), (ssize_t)sizeof( sExpected ) );
    EXPECT_EQ( memcmp( sWire, sExpected, sizeof( sExpected ) ), 0 );

    // Takes the eight header bytes off the stream. It has to come before stlReadPacket, which is
    // told how many payload bytes follow and does not find that out itself.
    ASSERT_EQ( stlGetPacketLength( &sPair[1], &sFirst, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFirst, 0xFF );
    EXPECT_EQ( sLength, 3u );
    ASSERT_EQ( stlReadPacket( &sPair[1], sPayload, sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sPayload, 3 ), "abc" );

    /* an empty payload is a header alone */
    ASSERT_EQ( stlWritePacket( &sPair[0], "", 0, &mErrorStack ), STL_SUCCESS );
    // With a length of 0 the message ends after the header, so no stlReadPacket call follows.
    ASSERT_EQ( stlGetPacketLength( &sPair[1], &sFirst, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sLength, 0u );

    EXPECT_EQ( stlFinalizeContext( &sPair[0], &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sPair[1], &mErrorStack ), STL_SUCCESS );
}

// Sends a message larger than one transfer piece while a second thread reads it, then checks what
// a reader sees once the writer has closed.
TEST_F( ContextTest, ALargeFramedMessageArrivesWholeInPieces )
{
    stlContext        sPair[2];
    // Three full pieces and 12345 bytes more, so the transfer has to be split and the last part
    // handled as well.
    std::vector<char> sSent( 3 * STL_CONTEXT_MAX_PIECE + 12345 );
    std::vector<char> sReceived( sSent.size() );
    // The reader thread reports into a stack of its own, because the main thread uses mErrorStack
    // at the same time.
    stlErrorStack     sReaderStack;
    stlStatus         sReadStatus = STL_FAILURE;
    stlUInt32         sLength     = 0;

    for( size_t i = 0; i < sSent.size(); i++ )
    {
        // i * 7 alone repeats every 256 bytes; i >> 11 shifts the pattern by one every 2048. Byte
        // 0 is 0, while byte 2048 is 14336 + 1, which is 1 after the cut to a char. Neighbouring
        // blocks that were swapped would therefore differ.
        sSent[i] = (char)( i * 7 + ( i >> 11 ) );
    }
    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sPair, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );

    STL_INIT_ERROR_STACK( &sReaderStack );
    // Reading has to run alongside the write: a message that exceeds the socket buffers would
    // otherwise block the writer with nobody to drain them.
    std::thread sReader( [&]()
    {
        stlUInt8 sFirst;
        // If the header cannot be read, sReadStatus keeps its initial STL_FAILURE and the check
        // after the join reports it.
        if( stlGetPacketLength( &sPair[1], &sFirst, &sLength, &sReaderStack ) == STL_SUCCESS )
        {
            sReadStatus = stlReadPacket( &sPair[1], sReceived.data(), sLength, &sReaderStack );
        }
    } );
    EXPECT_EQ( stlWritePacket( &sPair[0], sSent.data(), (stlUInt32)sSent.size(), &mErrorStack ), STL_SUCCESS );
    // The thread writes to locals of this test by reference, so they may be examined once it has
    // ended and not before.
    sReader.join();

    EXPECT_EQ( sReadStatus, STL_SUCCESS );
    EXPECT_EQ( sLength, sSent.size() );
    EXPECT_TRUE( sReceived == sSent );

    /* the peer is gone: reading the next header is a link failure */
    ASSERT_EQ( stlFinalizeContext( &sPair[0], &mErrorStack ), STL_SUCCESS );
    stlUInt8 sFirst;
    // The whole message was consumed above, so the close is met exactly at a message boundary, and
    // this still counts as a failure and not as an empty message.
    EXPECT_EQ( stlGetPacketLength( &sPair[1], &sFirst, &sLength, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );
    (void)stlPopError( &mErrorStack );
    EXPECT_EQ( stlFinalizeContext( &sPair[1], &mErrorStack ), STL_SUCCESS );
}

/*
 * Blocking and non-blocking transfers
 */
TEST_F( ContextTest, ABlockedReceiveGathersPiecesAndGivesUpAtItsTimeout )
{
    stlContext sPair[2];
    char       sBuffer[16];

    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sPair, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );

    // Writes 3 + 4 + 3 = 10 bytes with a pause before each piece, so the receive below is likely
    // to meet several short reads before it has its ten.
    std::thread sWriter( [&]()
    {
        for( const char * sPiece : { "abc", "defg", "hij" } )
        {
            usleep( 20000 );
            EXPECT_EQ( write( sPair[0].mSocket, sPiece, strlen( sPiece ) ), (ssize_t)strlen( sPiece ) );
        }
    } );
    EXPECT_EQ( stlRecvBlocked( &sPair[1], sBuffer, 10, 5000000, &mErrorStack ), STL_SUCCESS );
    sWriter.join();
    EXPECT_EQ( std::string( sBuffer, 10 ), "abcdefghij" );

    /* two bytes come, eight never do */
    ASSERT_EQ( write( sPair[0].mSocket, "xy", 2 ), 2 );
    stlTime sStart = stlNow();
    // Having part of the data does not count as success: the two bytes arrive at once, yet the
    // call waits for the other eight until its limit and then fails.
    EXPECT_EQ( stlRecvBlocked( &sPair[1], sBuffer, 10, 300000, &mErrorStack ), STL_FAILURE );
    stlTime sElapsed = stlNow() - sStart;
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_OPERATION_TIMED_OUT );
    (void)stlPopError( &mErrorStack );
    // The limit was 300000; the lower bound leaves some room for timer slack, the upper one for a
    // busy host.
    EXPECT_GE( sElapsed, 250000 );
    EXPECT_LT( sElapsed, 5000000 );

    /* a context without a socket fails with nothing pushed */
    stlContext sNone = sPair[1];
    // Done on a copy, so that sPair[1] keeps its real descriptor and can still be finalised below.
    sNone.mSocket = -1;
    EXPECT_EQ( stlRecvBlocked( &sNone, sBuffer, 1, 1000, &mErrorStack ), STL_FAILURE );
    // The caller has just the returned status to go by here; reading the last error code would
    // tell it nothing about this failure.
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );

    EXPECT_EQ( stlFinalizeContext( &sPair[0], &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sPair[1], &mErrorStack ), STL_SUCCESS );
}

// First fills the socket with a non-blocking send that stops part way, then checks that a blocked
// send on the same non-blocking socket waits for room and delivers everything.
TEST_F( ContextTest, NonBlockedSendTellsWhatIsLeftAndBlockedSendWritesAll )
{
    stlContext        sPair[2];
    // 4 MiB is meant to exceed what the socket buffers take while nobody reads; the checks on
    // sRemaining fail if it does not.
    std::vector<char> sData( 4 * 1024 * 1024, 'q' );
    stlSize           sRemaining = 0;
    size_t            sDrained   = 0;

    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sPair, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlSetSocketOption( sPair[0].mSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_NONBLOCK, 1, &mErrorStack ),
               STL_SUCCESS );

    // A partial transfer is a success, and sRemaining tells how much the caller still has to send.
    ASSERT_EQ( stlSendNonBlocked( &sPair[0], sData.data(), sData.size(), &sRemaining, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_GT( sRemaining, 0u );
    EXPECT_LT( sRemaining, sData.size() );
    // Bytes already queued by the first send. If 200000 went out, sRemaining is 3994304, and the
    // reader must see 200000 + 4194304 = 4394304 bytes in all.
    size_t sFirst = sData.size() - sRemaining;

    std::thread sReader( [&]()
    {
        char sBuffer[65536];
        // The loop stops on the expected total and not on end of stream, because sPair[0] stays
        // open until after the join.
        while( sDrained < sFirst + sData.size() )
        {
            ssize_t sCount = read( sPair[1].mSocket, sBuffer, sizeof( sBuffer ) );
            if( sCount <= 0 )
            {
                // Leaving on an error or a closed peer keeps the loop from spinning; the total
                // checked after the join is then too small.
                break;
            }
            sDrained += sCount;
        }
    } );
    // The socket is still non-blocking and its buffer full, so the call has to wait for the reader
    // to make room and resume where it stopped.
    EXPECT_EQ( stlSendBlocked( &sPair[0], sData.data(), sData.size(), &mErrorStack ), STL_SUCCESS );
    sReader.join();
    EXPECT_EQ( sDrained, sFirst + sData.size() );

    EXPECT_EQ( stlFinalizeContext( &sPair[0], &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sPair[1], &mErrorStack ), STL_SUCCESS );
}

/*
 * Descriptor passing
 */
TEST_F( ContextTest, APassedSocketArrivesAsAWorkingCloseOnExecContext )
{
    stlContext sChannel[2];
    stlContext sConnection[2];
    stlContext sReceived;
    char       sTag[8];
    char       sBuffer[8];

    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sChannel, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sConnection, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );

    ASSERT_EQ( stlSendContext( &sChannel[0], NULL, &sConnection[1], "tag", 3, &mErrorStack ), STL_SUCCESS );
    // The sender may close its own copy as soon as the message is sent: the descriptor in transit
    // keeps that end of the connection open until it is received.
    ASSERT_EQ( stlFinalizeContext( &sConnection[1], &mErrorStack ), STL_SUCCESS );

    // The three tag bytes are sent without a terminator; the zeros here provide it for the string
    // comparison.
    memset( sTag, 0, sizeof( sTag ) );
    ASSERT_EQ( stlRecvContext( &sChannel[1], &sReceived, sTag, sizeof( sTag ), &mErrorStack ), STL_SUCCESS )
        << stlGetLastErrorMessage( &mErrorStack ) << " / " << stlGetLastDetailErrorMessage( &mErrorStack );
    EXPECT_STREQ( sTag, "tag" );
    EXPECT_EQ( sReceived.mEvents, POLLIN | POLLERR );
    EXPECT_EQ( sReceived.mIoKind, STL_IO_KIND_SOCKET );
    // Close-on-exec belongs to a descriptor and not to the socket behind it, so it does not travel
    // with the message and has to be set on the receiving side.
    EXPECT_NE( fcntl( sReceived.mSocket, F_GETFD ) & FD_CLOEXEC, 0 );

    /* it is the same connection */
    ASSERT_EQ( write( sReceived.mSocket, "via", 3 ), 3 );
    // The bytes come out at the untouched end of the pair, although its original partner was
    // finalised before the receive.
    ASSERT_EQ( read( sConnection[0].mSocket, sBuffer, sizeof( sBuffer ) ), 3 );
    EXPECT_EQ( std::string( sBuffer, 3 ), "via" );

    /* a message without a descriptor is refused */
    ASSERT_EQ( write( sChannel[0].mSocket, "Z", 1 ), 1 );
    stlContext sNothing;
    // The single byte written above is ordinary data with no descriptor attached, so there is
    // nothing to build a context from.
    EXPECT_EQ( stlRecvContext( &sChannel[1], &sNothing, NULL, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_RECV_CONTEXT );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to receive descriptor through communication context" );
    (void)stlPopError( &mErrorStack );

    // sConnection[1] is missing from the list because it was finalised right after it was sent.
    for( stlContext * sContext : { &sChannel[0], &sChannel[1], &sConnection[0], &sReceived } )
    {
        EXPECT_EQ( stlFinalizeContext( sContext, &mErrorStack ), STL_SUCCESS );
    }
}

// A child process changes to user 65534 and sends a descriptor; the parent must refuse it because
// of the sender's user and must not keep the descriptor open.
TEST_F( ContextTest, ADescriptorFromAnotherUserIsRefusedAndClosed )
{
    stlContext sChannel[2];
    stlContext sReceived;
    int        sOn = 1;

    if( geteuid() != 0 )
    {
        GTEST_SKIP() << "sending as another user needs root";
    }

    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sChannel, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );
    /* the credentials travel with messages sent from now on */
    ASSERT_EQ( setsockopt( sChannel[1].mSocket, SOL_SOCKET, SO_PASSCRED, &sOn, sizeof( sOn ) ), 0 );

    // The child inherits both channel ends, so it can send on sChannel[0] without further set-up.
    pid_t sChild = fork();
    if( sChild == 0 )
    {
        stlErrorStack sStack;
        stlContext    sPass;
        int           sPipe[2];

        STL_INIT_ERROR_STACK( &sStack );
        // The group is changed before the user, since after giving up root the process could no
        // longer call setgid() successfully. The pipe just supplies a descriptor to send.
        if( ( pipe( sPipe ) != 0 ) || ( setgid( 65534 ) != 0 ) || ( setuid( 65534 ) != 0 ) )
        {
            // _exit() ends the child without running the exit handlers or flushing the output
            // buffers copied from the test program. Status 2 means the set-up failed, 3 that the
            // send did.
            _exit( 2 );
        }
        sPass.mSocket = sPipe[0];
        _exit( stlSendContext( &sChannel[0], NULL, &sPass, NULL, 0, &sStack ) == STL_SUCCESS ? 0 : 3 );
    }
    int sStatus = -1;
    // Once the child has ended with status 0, the message is queued on the channel, so the receive
    // below has something to read.
    ASSERT_EQ( waitpid( sChild, &sStatus, 0 ), sChild );
    ASSERT_TRUE( WIFEXITED( sStatus ) );
    ASSERT_EQ( WEXITSTATUS( sStatus ), 0 );

    // Counted after the child is done and before the receive. A descriptor still in transit is not
    // in this process's table, so keeping the refused one would raise the count by one.
    int sOpen = CountOpenDescriptors();
    EXPECT_EQ( stlRecvContext( &sChannel[1], &sReceived, NULL, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_RECV_CONTEXT );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "descriptor from an unexpected user(65534)" );
    EXPECT_EQ( sReceived.mSocket, -1 );
    EXPECT_EQ( CountOpenDescriptors(), sOpen ) << "the refused descriptor is closed";

    EXPECT_EQ( stlFinalizeContext( &sChannel[0], &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sChannel[1], &mErrorStack ), STL_SUCCESS );
}

}  // namespace
