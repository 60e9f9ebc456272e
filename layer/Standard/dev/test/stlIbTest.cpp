/*
 * stlIbTest.cpp: the InfiniBand kind through stand-in shim libraries built
 * next to the tests: binding of the function table (a missing library, a
 * missing name, the lookup order), dispatch of the socket operations to
 * the shim with a loopback round trip, and the reliable-connection
 * transport's checks and failure paths.
 *
 * The table is process-wide and is never emptied: the binding test runs
 * first and is skipped when an earlier test in the same process bound it.
 */
#include <cstring>
#include <string>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <stnIb.h>
#include "stlNetTestUtil.h"

namespace
{

const std::string SHIM_DIR = STL_TEST_IBSHIM_DIR;
const std::string SHIM_FULL = SHIM_DIR + "/full/librdmashim.so";
const std::string SHIM_NO_LISTEN = SHIM_DIR + "/nolisten/librdmashim.so";
const std::string SHIM_NO_READ = SHIM_DIR + "/noread/librdmashim.so";

bool IsTableComplete()
{
    for( void * sSlot : gIbCallback )
    {
        if( sSlot == NULL )
        {
            return false;
        }
    }
    return true;
}

/* Calls made so far to a socket-like function of the full stand-in. */
long ShimCalls( const char * aName )
{
    void * sLibrary = dlopen( SHIM_FULL.c_str(), RTLD_LAZY | RTLD_NOLOAD );
    long   sCount   = -1;

    if( sLibrary != NULL )
    {
        auto sFunc = (long (*)( const char * ))dlsym( sLibrary, "ibShimCallCount" );
        sCount = ( sFunc != NULL ) ? sFunc( aName ) : -1;
        dlclose( sLibrary );
    }
    return sCount;
}

class IbTest : public NetTest
{
protected:
    void UseFullShim()
    {
        gStnIbLibraryName = mFullName.c_str();
    }

    void TearDown() override
    {
        gStnIbLibraryName = STN_IB_LIBRARY_NAME;
    }

    std::string mFullName = SHIM_FULL;
};

TEST_F( IbTest, BindingFailsUntilTheWholeShimIsFoundAndThenEverySlotIsFilled )
{
    stlInt32 sSocket = -1;

    if( IsTableComplete() )
    {
        GTEST_SKIP() << "the table was bound by an earlier test of this process";
    }

    /* no library: the triggering operation fails naming it */
    gStnIbLibraryName = STN_IB_LIBRARY_NAME;
    EXPECT_EQ( stlCreateSocket( &sSocket, STL_IO_KIND_IB, AF_INET, SOCK_STREAM, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_OPEN_LIBRARY );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to open library (librdmashim.so)" );
    EXPECT_EQ( sSocket, -1 );
    (void)stlPopError( &mErrorStack );

    /* the next operation tries again: a library without "stnRListen" */
    std::string sNoListen = SHIM_NO_LISTEN;
    gStnIbLibraryName = sNoListen.c_str();
    EXPECT_EQ( stlListen( 0, STL_IO_KIND_IB, 1, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_GET_SYMBOL_ADDRESS );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to get symbol address (stnRListen)" );
    (void)stlPopError( &mErrorStack );
    for( stlInt32 i = 0; i < STN_IB_SLOT_COUNT; i++ )
    {
        EXPECT_EQ( gIbCallback[i] != NULL, i < STN_IB_SLOT_stnRListen ) << "slot " << i;
    }

    /* the send names are looked up before the read names */
    std::string sNoRead = SHIM_NO_READ;
    gStnIbLibraryName = sNoRead.c_str();
    EXPECT_EQ( stlListen( 0, STL_IO_KIND_IB, 1, &mErrorStack ), STL_FAILURE );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to get symbol address (stnRRead)" );
    (void)stlPopError( &mErrorStack );
    EXPECT_NE( gIbCallback[STN_IB_SLOT_stnRListen], nullptr );
    EXPECT_NE( gIbCallback[STN_IB_SLOT_stnRSend], nullptr );
    EXPECT_NE( gIbCallback[STN_IB_SLOT_stnRSendTo], nullptr );
    EXPECT_NE( gIbCallback[STN_IB_SLOT_stnRSendMsg], nullptr );
    EXPECT_EQ( gIbCallback[STN_IB_SLOT_stnRRead], nullptr );
    EXPECT_EQ( gIbCallback[STN_IB_SLOT_stnRReadV], nullptr );
    EXPECT_EQ( gIbCallback[STN_IB_SLOT_stnRWrite], nullptr );

    /* a filled slot is used as it is: no binding for an operation that finds its own */
    UseFullShim();
    ASSERT_EQ( stlCreateSocket( &sSocket, STL_IO_KIND_IB, AF_INET, SOCK_STREAM, 0, &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( IsTableComplete() );
    EXPECT_EQ( stlCloseSocket( sSocket, STL_IO_KIND_IB, &mErrorStack ), STL_SUCCESS );

    /* the first operation that needs an empty slot binds the whole library */
    stlBool sTimedOut = STL_FALSE;
    EXPECT_EQ( stlPoll( NULL, STL_IO_KIND_IB, 0, NULL, 0, &sTimedOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sTimedOut, STL_TRUE );
    EXPECT_TRUE( IsTableComplete() );
    EXPECT_EQ( ShimCalls( "stnRPoll" ), 1 );
    ASSERT_EQ( stlCreateSocket( &sSocket, STL_IO_KIND_IB, AF_INET, SOCK_STREAM, 0, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( IsTableComplete() );
    EXPECT_EQ( ShimCalls( "stnRSocket" ), 1 );
    EXPECT_EQ( stlCloseSocket( sSocket, STL_IO_KIND_IB, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRClose" ), 1 );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( IbTest, KindOneContextsTalkThroughTheShimAndKindZeroDoesNot )
{
    stlContext  sListen;
    stlContext  sClient;
    stlContext  sServer;
    stlPollSet  sPollSet;
    stlPollFd   sRow;
    stlPollFd * sResults = NULL;
    stlInt32    sReady   = 0;
    stlSize     sSize;
    char        sBuffer[16];
    stlUInt8    sFirst;
    stlUInt32   sLength;
    stlSockAddr sName;

    UseFullShim();
    ASSERT_EQ( stlInitializeContext( &sListen, STL_IO_KIND_IB, AF_INET, SOCK_STREAM, 0, STL_TRUE, 4,
                                     "127.0.0.1", 0, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetSockName( sListen.mSocket, STL_IO_KIND_IB, &sName, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlInitializeContext( &sClient, STL_IO_KIND_IB, AF_INET, SOCK_STREAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", ntohs( sName.mSa4.sin_port ), &mErrorStack ), STL_SUCCESS );

    long sConnects = ShimCalls( "stnRConnect" );
    long sFcntls   = ShimCalls( "stnRFntl" );
    ASSERT_EQ( stlConnectContext( &sClient, 2000000, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRConnect" ), sConnects + 1 );
    EXPECT_GE( ShimCalls( "stnRFntl" ), sFcntls + 3 ) << "flags read, set and restored through the shim";

    long sAccepts = ShimCalls( "stnRAccept" );
    ASSERT_EQ( stlPollContext( &sListen, &sServer, 2000000, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRAccept" ), sAccepts + 1 );
    EXPECT_EQ( sServer.mIoKind, STL_IO_KIND_IB );

    /* a poll set of the InfiniBand kind waits through the shim's poll */
    ASSERT_EQ( stlCreatePollSet( STL_IO_KIND_IB, &sPollSet, 2, &mErrorStack ), STL_SUCCESS );
    sRow = { sServer.mSocket, POLLIN, 0, &sServer };
    ASSERT_EQ( stlAddSockPollSet( &sPollSet, &sRow, &mErrorStack ), STL_SUCCESS );

    long sWrites = ShimCalls( "stnRWrite" );
    ASSERT_EQ( stlWritePacket( &sClient, "kind1", 5, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRWrite" ), sWrites + 2 );

    long sPolls = ShimCalls( "stnRPoll" );
    ASSERT_EQ( stlPollPollSet( &sPollSet, 2000000, &sReady, &sResults, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRPoll" ), sPolls + 1 );
    ASSERT_EQ( sReady, 1 );
    EXPECT_EQ( sResults[0].mUserData, &sServer );
    EXPECT_EQ( sResults[0].mRevents & POLLIN, POLLIN );

    long sReads = ShimCalls( "stnRRead" );
    ASSERT_EQ( stlGetPacketLength( &sServer, &sFirst, &sLength, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( sLength, 5u );
    ASSERT_EQ( stlReadPacket( &sServer, sBuffer, sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, 5 ), "kind1" );
    EXPECT_GE( ShimCalls( "stnRRead" ), sReads + 2 );

    /* keep-alive timing does not exist for this kind: nothing reaches the shim */
    long    sSetOpts = ShimCalls( "stnRSetSockOpt" );
    stlInt64 sValue  = -1;
    EXPECT_EQ( stlSetSocketOption( sClient.mSocket, STL_IO_KIND_IB, STL_SOPT_TCP_KEEPIDLE, 30, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( stlGetSocketOption( sClient.mSocket, STL_IO_KIND_IB, STL_SOPT_TCP_KEEPIDLE, &sValue, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sValue, 0 );
    EXPECT_EQ( ShimCalls( "stnRSetSockOpt" ), sSetOpts );
    EXPECT_EQ( stlSetSocketOption( sClient.mSocket, STL_IO_KIND_IB, STL_SOPT_TCP_NODELAY, 1, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRSetSockOpt" ), sSetOpts + 1 );

    /* the operating system's kind never enters the shim */
    long sAllWrites = ShimCalls( "stnRWrite" );
    sSize = 2;
    stlContext sPlain[2];
    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sPlain, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlSend( sPlain[0].mSocket, STL_IO_KIND_SOCKET, "ok", &sSize, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRWrite" ), sAllWrites );

    /* the closed peer is a link failure on this kind too */
    long sCloses = ShimCalls( "stnRClose" );
    ASSERT_EQ( stlFinalizeContext( &sClient, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRClose" ), sCloses + 1 );
    sSize = sizeof( sBuffer );
    EXPECT_EQ( stlRecv( sServer.mSocket, STL_IO_KIND_IB, sBuffer, &sSize, 0, NULL, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );
    (void)stlPopError( &mErrorStack );

    EXPECT_EQ( stlDestroyPollSet( &sPollSet, &mErrorStack ), STL_SUCCESS );
    for( stlContext * sContext : { &sServer, &sListen, &sPlain[0], &sPlain[1] } )
    {
        EXPECT_EQ( stlFinalizeContext( sContext, &mErrorStack ), STL_SUCCESS );
    }
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( IbTest, KindOneConnectRefusedAndPollSetRemovalFollowTheShim )
{
    stlContext  sClient;
    stlSockAddr sClosed;
    int         sHolder = -1;
    stlPollSet  sPollSet;
    stlPollFd   sRow;

    UseFullShim();
    ASSERT_TRUE( ClosedLoopbackPort( &sClosed, &sHolder ) );
    ASSERT_EQ( stlInitializeContext( &sClient, STL_IO_KIND_IB, AF_INET, SOCK_STREAM, 0, STL_FALSE, 0,
                                     "127.0.0.1", ntohs( sClosed.mSa4.sin_port ), &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlConnectContext( &sClient, 1000000, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_CONNECT );
    (void)stlPopError( &mErrorStack );

    /* rows of the InfiniBand kind move up in order when one is removed */
    ASSERT_EQ( stlCreatePollSet( STL_IO_KIND_IB, &sPollSet, 3, &mErrorStack ), STL_SUCCESS );
    for( int sSocket : { 101, 102, 101 } )
    {
        sRow = { sSocket, POLLIN, 0, NULL };
        EXPECT_EQ( stlAddSockPollSet( &sPollSet, &sRow, &mErrorStack ), STL_SUCCESS );
    }
    sRow = { 103, POLLIN, 0, NULL };
    EXPECT_EQ( stlAddSockPollSet( &sPollSet, &sRow, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NOT_ENOUGH_MEMORY );
    (void)stlPopError( &mErrorStack );
    ASSERT_EQ( stlRemoveSockPollSet( &sPollSet, 101, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sPollSet.mCount, 1 );
    EXPECT_EQ( sPollSet.mRows[0].mSocket, 102 );
    EXPECT_EQ( sPollSet.mPollFds[0].fd, 102 );
    EXPECT_EQ( stlRemoveSockPollSet( &sPollSet, 101, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NO_SUCH_OBJECT );
    (void)stlPopError( &mErrorStack );

    EXPECT_EQ( stlDestroyPollSet( &sPollSet, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlFinalizeContext( &sClient, &mErrorStack ), STL_SUCCESS );
    close( sHolder );
}

/*
 * Reliable-connection transport (the stand-in has no device)
 */
TEST_F( IbTest, WindowsOfAHundredBytesOrLessAreRefusedBeforeAnythingIsMade )
{
    stnRcResource * sResource = NULL;

    UseFullShim();
    EXPECT_EQ( stnRcCreateForClient( &sResource, "127.0.0.1", "127.0.0.1", 9, 100, 4, 4096, 4, &mErrorStack ),
               STL_FAILURE );
    ExpectTopError( STL_ERRCODE_INVALID_ARGUMENT, "rdma invalid param: aSendWindowSize[100], aRecvWindowSize[4096]" );
    EXPECT_EQ( stnRcCreateForServer( &sResource, "127.0.0.1", 9, 4096, 4, 100, 4, 1000, &mErrorStack ),
               STL_FAILURE );
    ExpectTopError( STL_ERRCODE_INVALID_ARGUMENT, "rdma invalid param: aSendWindowSize[4096], aRecvWindowSize[100]" );

    /* 101 passes the check and meets the missing device */
    char sExpected[96];
    snprintf( sExpected, sizeof( sExpected ), "rdma_create_event_channel returns errno [%d]", ENODEV );
    EXPECT_EQ( stnRcCreateForClient( &sResource, "127.0.0.1", "127.0.0.1", 9, 101, 4, 101, 4, &mErrorStack ),
               STL_FAILURE );
    ExpectTopError( STL_ERRCODE_IB_VERBS, sExpected );

    snprintf( sExpected, sizeof( sExpected ), "rdma_create_event_channel : stnRcCreateForServer() returned errno(%d)",
              ENODEV );
    EXPECT_EQ( stnRcCreateForServer( &sResource, "127.0.0.1", 9, 101, 4, 101, 4, 1000, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_IB_VERBS, sExpected );
    EXPECT_EQ( sResource, nullptr );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( IbTest, TimeoutSettersKeepTheSpinWithinTheTimeout )
{
    stnRcResource sResource;

    memset( &sResource, 0, sizeof( sResource ) );
    stnRcSetSendTimeout( &sResource, 5000, 9000 );
    EXPECT_EQ( sResource.mSendTimeout, 5000u );
    EXPECT_EQ( sResource.mSendSpinTime, 5000u );
    stnRcSetRecvTimeout( &sResource, 5000, 70 );
    EXPECT_EQ( sResource.mRecvTimeout, 5000u );
    EXPECT_EQ( sResource.mRecvSpinTime, 70u );
}

}  // namespace
