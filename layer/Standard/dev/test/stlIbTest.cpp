/*
 * stlIbTest.cpp: the InfiniBand kind through stand-in shim libraries built
 * next to the tests: binding of the function table (a missing library, a
 * missing name, the lookup order), dispatch of the socket operations to
 * the shim with a loopback round trip, and the reliable-connection
 * transport end to end over the full stand-in's loopback link: data,
 * waits and timeouts, the windows' ring, and its failures.
 *
 * The table is process-wide and is never emptied: the binding test runs
 * first and is skipped when an earlier test in the same process bound it.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>
#include <dlfcn.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <stnIb.h>
#include "stlNetTestUtil.h"

namespace
{

// The directory comes from the build. The paths below are built from this string, so it has to be
// defined before them: objects in one source file are initialised in the order they are written.
const std::string SHIM_DIR = STL_TEST_IBSHIM_DIR;
const std::string SHIM_FULL = SHIM_DIR + "/full/librdmashim.so";
// Lacks "stnRListen", so binding stops at that name; the library in the next constant gets further
// and stops at "stnRRead".
const std::string SHIM_NO_LISTEN = SHIM_DIR + "/nolisten/librdmashim.so";
const std::string SHIM_NO_READ = SHIM_DIR + "/noread/librdmashim.so";

// A single empty slot makes the table incomplete. The binding test uses this both to skip itself
// and to tell a partly bound table from a full one.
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
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking for a
    // count never loads it. The result is -1 when the library is not loaded or has no counter
    // function. Counts grow over the life of the process, so most checks compare a value taken
    // before a step with one taken after it.
    void * sLibrary = dlopen( SHIM_FULL.c_str(), RTLD_LAZY | RTLD_NOLOAD );
    long   sCount   = -1;

    if( sLibrary != NULL )
    {
        auto sFunc = (long (*)( const char * ))dlsym( sLibrary, "ibShimCallCount" );
        sCount = ( sFunc != NULL ) ? sFunc( aName ) : -1;
        // Gives back the reference that the dlopen above took; the library stays loaded through
        // the references held elsewhere.
        dlclose( sLibrary );
    }
    return sCount;
}

// Points the library name at a chosen shim for one test and puts the default back afterwards. The
// name affects later binding attempts; slots that are already filled keep their functions.
class IbTest : public NetTest
{
protected:
    void UseFullShim()
    {
        // The global holds a bare pointer into mFullName, so the string is a member that lives as
        // long as the test.
        gStnIbLibraryName = mFullName.c_str();
    }

    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the global never points into a
        // string that is gone.
        gStnIbLibraryName = STN_IB_LIBRARY_NAME;
    }

    std::string mFullName = SHIM_FULL;
};

// The stages have to run in this order because filled slots stay filled: no library, then one that
// stops at stnRListen, then one that stops at stnRRead, then the complete one. Each stage checks
// how far the table has been filled before the next adds to it.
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
    // A failed create must leave the caller's socket variable as it was.
    EXPECT_EQ( sSocket, -1 );
    (void)stlPopError( &mErrorStack );

    /* a reliable-connection create binds too, and fails the same way */
    stnRcResource * sResource = NULL;
    // The window sizes of 101 are just above the refused limit of 100, so the failure comes from
    // the binding and not from the size check.
    EXPECT_EQ( stnRcCreateForClient( &sResource, "127.0.0.1", "127.0.0.1", 9, 101, 1, 101, 1, &mErrorStack ),
               STL_FAILURE );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to open library (librdmashim.so)" );
    (void)stlPopError( &mErrorStack );

    /* the next operation tries again: a library without "stnRListen" */
    std::string sNoListen = SHIM_NO_LISTEN;
    gStnIbLibraryName = sNoListen.c_str();
    EXPECT_EQ( stnRcCreateForServer( &sResource, "127.0.0.1", 0, 101, 1, 101, 1, 1000, &mErrorStack ), STL_FAILURE );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to get symbol address (stnRListen)" );
    (void)stlPopError( &mErrorStack );
    EXPECT_EQ( sResource, nullptr );
    // The slot for listening is still empty, so this call starts another binding and meets the
    // same absent name. The socket number 0 is never used.
    EXPECT_EQ( stlListen( 0, STL_IO_KIND_IB, 1, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_GET_SYMBOL_ADDRESS );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to get symbol address (stnRListen)" );
    (void)stlPopError( &mErrorStack );
    for( stlInt32 i = 0; i < STN_IB_SLOT_COUNT; i++ )
    {
        // Slots are filled in index order up to the first name that is not found: those below
        // stnRListen are set, and that one and those after it are empty.
        EXPECT_EQ( gIbCallback[i] != NULL, i < STN_IB_SLOT_stnRListen ) << "slot " << i;
    }

    /* the send names are looked up before the read names */
    std::string sNoRead = SHIM_NO_READ;
    gStnIbLibraryName = sNoRead.c_str();
    // "stnRListen" is found this time, yet the listen still fails: an operation that starts a
    // binding needs the whole of it to succeed, not just its own slot.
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
    // The create found its slot filled by an earlier library and called it there, so nothing was
    // bound and the table is still incomplete.
    EXPECT_FALSE( IsTableComplete() );
    EXPECT_EQ( stlCloseSocket( sSocket, STL_IO_KIND_IB, &mErrorStack ), STL_SUCCESS );

    /* the first operation that needs an empty slot binds the whole library */
    stlBool sTimedOut = STL_FALSE;
    // The poll slot is still empty, so this call binds the complete library and then goes through
    // it. With no descriptors and a timeout of 0 it succeeds at once and reports a timeout.
    EXPECT_EQ( stlPoll( NULL, STL_IO_KIND_IB, 0, NULL, 0, &sTimedOut, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sTimedOut, STL_TRUE );
    EXPECT_TRUE( IsTableComplete() );
    EXPECT_EQ( ShimCalls( "stnRPoll" ), 1 );
    ASSERT_EQ( stlCreateSocket( &sSocket, STL_IO_KIND_IB, AF_INET, SOCK_STREAM, 0, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( IsTableComplete() );
    // The count is 1 and not 2 because the first create of this test ran in a library bound
    // earlier; the binding since then replaced that slot. The same holds for the close counted
    // below.
    EXPECT_EQ( ShimCalls( "stnRSocket" ), 1 );
    EXPECT_EQ( stlCloseSocket( sSocket, STL_IO_KIND_IB, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRClose" ), 1 );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// Follows one connection from listen to close and reads the shim's call counters around the steps.
// The counters show that an operation of the InfiniBand kind went through the table, and near the
// end that one of the plain socket kind did not.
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
    // Port 0 lets the system choose a free port; the socket name read next tells the client which
    // one it was.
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
    // Waits on the listening context and accepts in one call. The new context must inherit the
    // InfiniBand kind, or its later reads would bypass the shim.
    ASSERT_EQ( stlPollContext( &sListen, &sServer, 2000000, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRAccept" ), sAccepts + 1 );
    EXPECT_EQ( sServer.mIoKind, STL_IO_KIND_IB );

    /* a poll set of the InfiniBand kind waits through the shim's poll */
    ASSERT_EQ( stlCreatePollSet( STL_IO_KIND_IB, &sPollSet, 2, &mErrorStack ), STL_SUCCESS );
    sRow = { sServer.mSocket, POLLIN, 0, &sServer };
    ASSERT_EQ( stlAddSockPollSet( &sPollSet, &sRow, &mErrorStack ), STL_SUCCESS );

    long sWrites = ShimCalls( "stnRWrite" );
    ASSERT_EQ( stlWritePacket( &sClient, "kind1", 5, &mErrorStack ), STL_SUCCESS );
    // One packet is expected to take exactly two shim writes. The receiving side below likewise
    // takes the length first and the five bytes after it.
    EXPECT_EQ( ShimCalls( "stnRWrite" ), sWrites + 2 );

    long sPolls = ShimCalls( "stnRPoll" );
    ASSERT_EQ( stlPollPollSet( &sPollSet, 2000000, &sReady, &sResults, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRPoll" ), sPolls + 1 );
    ASSERT_EQ( sReady, 1 );
    // The pointer stored with the row comes back unchanged, which is how a caller finds the
    // context that became ready.
    EXPECT_EQ( sResults[0].mUserData, &sServer );
    EXPECT_EQ( sResults[0].mRevents & POLLIN, POLLIN );

    long sReads = ShimCalls( "stnRRead" );
    ASSERT_EQ( stlGetPacketLength( &sServer, &sFirst, &sLength, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( sLength, 5u );
    ASSERT_EQ( stlReadPacket( &sServer, sBuffer, sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, 5 ), "kind1" );
    // A lower bound, since a stream may hand over the bytes in more pieces than two.
    EXPECT_GE( ShimCalls( "stnRRead" ), sReads + 2 );

    /* keep-alive timing does not exist for this kind: nothing reaches the shim */
    long    sSetOpts = ShimCalls( "stnRSetSockOpt" );
    stlInt64 sValue  = -1;
    // The call succeeds without effect: 30 is set, 0 is read back, and the counter of option calls
    // does not move. The no-delay option after it raises the same counter by one, which shows that
    // the counter does react to options that are passed on.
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
    // A plain socket pair in the same process, used while the table is bound, so the unchanged
    // write counter shows that the kind chose the path.
    ASSERT_EQ( stlCreateContextPair( AF_UNIX, SOCK_STREAM, 0, sPlain, STL_IO_KIND_SOCKET, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlSend( sPlain[0].mSocket, STL_IO_KIND_SOCKET, "ok", &sSize, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRWrite" ), sAllWrites );

    /* the closed peer is a link failure on this kind too */
    long sCloses = ShimCalls( "stnRClose" );
    ASSERT_EQ( stlFinalizeContext( &sClient, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ShimCalls( "stnRClose" ), sCloses + 1 );
    sSize = sizeof( sBuffer );
    // With the client closed the receive finds the end of the stream, which is reported as an
    // error rather than as success with zero bytes.
    EXPECT_EQ( stlRecv( sServer.mSocket, STL_IO_KIND_IB, sBuffer, &sSize, 0, NULL, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );
    (void)stlPopError( &mErrorStack );

    EXPECT_EQ( stlDestroyPollSet( &sPollSet, &mErrorStack ), STL_SUCCESS );
    // The client is not in this list because it was finalized above.
    for( stlContext * sContext : { &sServer, &sListen, &sPlain[0], &sPlain[1] } )
    {
        EXPECT_EQ( stlFinalizeContext( sContext, &mErrorStack ), STL_SUCCESS );
    }
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// Covers a refused connection and then the bookkeeping of a poll set. The second half never polls,
// so its descriptor numbers need not belong to open sockets.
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
    // The set is made for three rows and the same socket may be added twice, so 101, 102, 101
    // fills it and the row for 103 is refused for lack of room.
    for( int sSocket : { 101, 102, 101 } )
    {
        sRow = { sSocket, POLLIN, 0, NULL };
        EXPECT_EQ( stlAddSockPollSet( &sPollSet, &sRow, &mErrorStack ), STL_SUCCESS );
    }
    sRow = { 103, POLLIN, 0, NULL };
    EXPECT_EQ( stlAddSockPollSet( &sPollSet, &sRow, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NOT_ENOUGH_MEMORY );
    (void)stlPopError( &mErrorStack );
    // Removal takes out both rows of socket 101. Row 102 moves from position 1 to 0, in the row
    // array and in the array given to poll alike; the two must stay parallel. A second removal
    // finds nothing and fails.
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
 * Reliable-connection transport, carried by the full stand-in over the
 * loopback.  The stand-in's ib* functions show what went on its link and
 * inject failures and damaged completions.
 */
struct ShimApi
{
    // Returns the port and writes a generation number, which changes when something new starts to
    // listen.
    int  (*mListenPort)( int * aGeneration );
    // Describes message aIndex sent on a connection: its offset in the send windows, its length
    // and its first bytes. The result is 0 while such a message exists, which is how callers find
    // the last one.
    int  (*mSent)( const void * aId, int aIndex, long * aOffset, unsigned * aLength, unsigned char * aHead16 );
    long (*mLiveObjects)();
    // Returns the number of broken interface rules and writes a description of the latest into the
    // buffer, used as the failure text.
    long (*mMisuses)( char * aLast, size_t aSize );
    // Copies the values last passed to the named call and returns how many there are.
    int  (*mSettings)( const char * aName, long * aValues, int aCount );
    // Lets aSkip calls of the named function through and makes the next one fail with aErrno.
    void (*mFailNext)( const char * aName, int aErrno, int aSkip );
    void (*mReplaceEvent)( int aFrom, int aTo, int aServerSide );
    // Changes one completion before the transport sees it. A status or length of -1 leaves that
    // value alone, and a shift of 0 keeps the identifier.
    void (*mTamperNextCompletion)( const void * aId, int aRecv, int aStatus, long long aWrIdShift,
                                   long long aByteLen, int aCopies );
    long (*mCompletionsWaiting)( const void * aId, int aRecv );
    // Keeps the next receive completion back from the queue; mHeldCompletions counts it while it
    // is held.
    void (*mHoldNextRecv)( const void * aId );
    long (*mHeldCompletions)();
};

/* The full stand-in's own functions; the library stays loaded. */
const ShimApi & Shim()
{
    // Bound once, on first use. Initialising a local static is safe between threads in C++11 and
    // later, which matters here because server and client threads both reach this function.
    static ShimApi sApi = []
    {
        ShimApi sResult;
        // There is no matching dlclose, since the function pointers taken below must stay valid
        // until the process ends.
        void  * sLibrary = dlopen( SHIM_FULL.c_str(), RTLD_LAZY );
        auto    sBind    = [&]( auto & aFunc, const char * aName )
        {
            // aFunc is a reference, so its declared type includes the reference; stripping it
            // gives the plain function pointer type that the cast needs.
            aFunc = reinterpret_cast<std::remove_reference_t<decltype( aFunc )>>( dlsym( sLibrary, aName ) );
            if( aFunc == nullptr )
            {
                // A non-fatal failure, because a fatal one needs a function that returns nothing.
                // The other names are still looked up.
                ADD_FAILURE() << "the stand-in lacks " << aName;
            }
        };
        sBind( sResult.mListenPort, "ibShimListenPort" );
        sBind( sResult.mSent, "ibShimSent" );
        sBind( sResult.mLiveObjects, "ibShimLiveObjects" );
        sBind( sResult.mMisuses, "ibShimMisuses" );
        sBind( sResult.mSettings, "ibShimSettings" );
        sBind( sResult.mFailNext, "ibShimFailNext" );
        sBind( sResult.mReplaceEvent, "ibShimReplaceEvent" );
        sBind( sResult.mTamperNextCompletion, "ibShimTamperNextCompletion" );
        sBind( sResult.mCompletionsWaiting, "ibShimCompletionsWaiting" );
        sBind( sResult.mHoldNextRecv, "ibShimHoldNextRecv" );
        sBind( sResult.mHeldCompletions, "ibShimHeldCompletions" );
        return sResult;
    }();
    return sApi;
}

// Cuts the text at 511 characters. Callers may pass an argument that the format does not use: C
// evaluates and ignores surplus arguments, and the failure tables rely on this for details without
// "%d".
template<typename... Args>
std::string Format( const char * aFormat, Args... aArgs )
{
    char sBuffer[512];
    snprintf( sBuffer, sizeof( sBuffer ), aFormat, aArgs... );
    return sBuffer;
}

/* Waits until something listens anew; its port, or 0 when nothing does within five seconds. */
int WaitForListener( int aGeneration )
{
    // Up to 5000 rounds of a one-millisecond sleep. Comparing generations rather than ports tells
    // a new listener from an old one even if both have the same port.
    for( int i = 0; i < 5000; i++ )
    {
        int sGeneration;
        int sPort = Shim().mListenPort( &sGeneration );
        if( sGeneration != aGeneration )
        {
            return sPort;
        }
        usleep( 1000 );
    }
    return 0;
}

// Has to be read before the server starts. Read afterwards, it would already include the new
// listener, and WaitForListener would wait in vain and return 0.
int ListenGeneration()
{
    int sGeneration;
    (void)Shim().mListenPort( &sGeneration );
    return sGeneration;
}

/* One side's windows: what it sends through and what it receives into. */
struct RcSide
{
    stlUInt32 mSendSize;
    stlUInt32 mSendCount;
    stlUInt32 mRecvSize;
    stlUInt32 mRecvCount;
};

/* A create's outcome, with the top error when it failed. */
struct Created
{
    // Failure is the default, so a default-made Created can stand for a client that was never
    // started.
    stlStatus       mStatus   = STL_FAILURE;
    stnRcResource * mResource = NULL;
    stlInt32        mCode     = 0;
    std::string     mDetail;
};

// Copies the code and the detail into the result, because the error stack is a local variable of
// the calling create function. The resource is kept on failure too, so that tests can check that
// it stayed NULL.
Created Finish( stlStatus aStatus, stnRcResource * aResource, stlErrorStack * aErrors )
{
    Created sCreated;

    sCreated.mStatus   = aStatus;
    sCreated.mResource = aResource;
    if( aStatus != STL_SUCCESS )
    {
        sCreated.mCode   = stlGetLastErrorCode( aErrors );
        sCreated.mDetail = stlGetLastDetailErrorMessage( aErrors );
    }
    return sCreated;
}

// Uses an error stack of its own, since it may run on a thread beside the client. Port 0 lets the
// system choose; the client learns the port through WaitForListener.
Created CreateServer( const RcSide & aSide, stlInt64 aAcceptTimeout )
{
    stlErrorStack   sErrors;
    stnRcResource * sResource = NULL;

    STL_INIT_ERROR_STACK( &sErrors );
    stlStatus sStatus = stnRcCreateForServer( &sResource, "127.0.0.1", 0, aSide.mSendSize, aSide.mSendCount,
                                              aSide.mRecvSize, aSide.mRecvCount, aAcceptTimeout, &sErrors );
    return Finish( sStatus, sResource, &sErrors );
}

// Runs on the calling thread, which matters to the failure tests: an injected failure applies to
// the thread that asked for it.
Created CreateClient( const RcSide & aSide, int aPort )
{
    stlErrorStack   sErrors;
    stnRcResource * sResource = NULL;

    STL_INIT_ERROR_STACK( &sErrors );
    stlStatus sStatus = stnRcCreateForClient( &sResource, "127.0.0.1", "127.0.0.1", aPort, aSide.mSendSize,
                                              aSide.mSendCount, aSide.mRecvSize, aSide.mRecvCount, &sErrors );
    return Finish( sStatus, sResource, &sErrors );
}

/* A server on a thread of its own and a client here, once the server listens. */
void ConnectPair( const RcSide & aServerSide, const RcSide & aClientSide, Created * aServer, Created * aClient )
{
    // Order matters: note the generation, start the server, then wait for a newer generation. The
    // server blocks until a client arrives, so it needs its own thread, and get() ends that thread
    // before the references it captured go away.
    int  sGeneration = ListenGeneration();
    auto sServer     = std::async( std::launch::async, [&] { return CreateServer( aServerSide, 5000000 ); } );

    *aClient = CreateClient( aClientSide, WaitForListener( sGeneration ) );
    *aServer = sServer.get();
}

/* The client's windows mirrored: what one sends the other receives. */
RcSide Mirror( const RcSide & aSide, stlUInt32 aSendCount, stlUInt32 aRecvCount )
{
    // Sizes must agree between the two sides, while counts are free. A client of 1000 x 3 to send
    // and 1500 x 5 to receive, with server counts 2 and 7, gives a server of 1500 x 2 to send and
    // 1000 x 7 to receive.
    return { aSide.mRecvSize, aSendCount, aSide.mSendSize, aRecvCount };
}

/* Sends or receives the whole buffer, going on after partial results. */
stlStatus SendAll( stnRcResource * aResource, const std::vector<char> & aData, stlErrorStack * aErrors )
{
    stlInt64 sDone = 0;

    while( sDone < (stlInt64)aData.size() )
    {
        // In and out: what is left to send goes in and what was really sent comes out. Progress
        // relies on a successful send having moved at least one byte. An empty buffer succeeds
        // without a call.
        stlInt64 sLength = (stlInt64)aData.size() - sDone;
        if( stnRcSend( aResource, aData.data() + sDone, &sLength, aErrors ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        sDone += sLength;
    }
    return STL_SUCCESS;
}

// The room offered shrinks to what is still expected, and a message that does not fit is not
// handed out. The size of aData therefore has to end where a message ends.
stlStatus RecvAll( stnRcResource * aResource, std::vector<char> * aData, stlErrorStack * aErrors )
{
    stlInt64 sDone = 0;

    while( sDone < (stlInt64)aData->size() )
    {
        stlInt64 sLength = (stlInt64)aData->size() - sDone;
        if( stnRcRecv( aResource, aData->data() + sDone, &sLength, aErrors ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        sDone += sLength;
    }
    return STL_SUCCESS;
}

// Makes the same bytes for the same length and seed, so a receiver can rebuild the expected data
// instead of being given a copy. The byte is taken from bit 16 upwards because the low bits of
// such a generator repeat after a short period.
std::vector<char> Pattern( size_t aLength, unsigned aSeed )
{
    std::vector<char> sData( aLength );
    unsigned          sValue = aSeed;

    for( char & sByte : sData )
    {
        sValue = sValue * 1103515245u + 12345u;
        sByte  = (char)( sValue >> 16 );
    }
    return sData;
}

/* The first message each side put on the link: its two window sizes, big-endian, from window 0. */
void ExpectWindowSizesSentFirst( const stnRcResource * aResource )
{
    long          sOffset = -1;
    unsigned      sLength = 0;
    unsigned char sHead[16];
    unsigned char sExpected[8];

    // Builds both numbers byte by byte, independent of the machine's own byte order. A send size
    // of 4096 gives 00 00 10 00 in bytes 0 to 3, and a receive size of 8192 gives 00 00 20 00 in
    // bytes 4 to 7.
    for( int i = 0; i < 4; i++ )
    {
        sExpected[i]     = (unsigned char)( aResource->mSendWindowSize >> ( 24 - 8 * i ) );
        sExpected[i + 4] = (unsigned char)( aResource->mRecvWindowSize >> ( 24 - 8 * i ) );
    }
    ASSERT_EQ( Shim().mSent( aResource->mCmId, 0, &sOffset, &sLength, sHead ), 0 );
    EXPECT_EQ( sOffset, 0 );
    EXPECT_EQ( sLength, 8u );
    EXPECT_EQ( memcmp( sHead, sExpected, 8 ), 0 );
}

/* Message k after the exchange went from window k mod count, each full but the last. */
void ExpectRingOrder( const stnRcResource * aResource, stlInt64 aTotal )
{
    // Example with windows of 1000 x 3 and 14001 bytes: message 1 is at offset 1000, message 2 at
    // 2000, message 3 back at 0, and message 15 carries the last byte. The loop ends at the first
    // index for which nothing was sent.
    long          sOffset;
    unsigned      sLength;
    unsigned char sHead[16];
    stlInt64      sLeft = aTotal;
    // Message 0 was the size exchange and used window 0, so the data starts with message 1 in
    // window 1, or in window 0 again when there is just one.
    int           k     = 1;

    for( ; Shim().mSent( aResource->mCmId, k, &sOffset, &sLength, sHead ) == 0; k++ )
    {
        ASSERT_EQ( sOffset, (long)( k % aResource->mSendWindowsCount ) * aResource->mSendWindowSize ) << "message " << k;
        ASSERT_EQ( sLength, (unsigned)std::min<stlInt64>( sLeft, aResource->mSendWindowSize ) ) << "message " << k;
        sLeft -= sLength;
    }
    // Nothing left over means that the messages add up to exactly the bytes given.
    EXPECT_EQ( sLeft, 0 );
    EXPECT_GT( k - 1, (int)aResource->mSendWindowsCount ) << "the ring wrapped";
}

/*
 * Every reliable-connection test leaves the stand-in as it found it: what
 * the creations made, the closes and failed creations released, and no
 * rule of its interface was broken.
 */
class IbRcTest : public IbTest
{
protected:
    void SetUp() override
    {
        IbTest::SetUp();
        UseFullShim();
        // The counters belong to the process, so the test compares against their values at its
        // start and not against zero.
        mLiveBefore    = Shim().mLiveObjects();
        mMisusesBefore = Shim().mMisuses( mLastMisuse, sizeof( mLastMisuse ) );
    }

    // The live count must be back where it was, so a test has to close both sides before it ends.
    // An error entry left on the stack fails the test as well.
    void TearDown() override
    {
        EXPECT_EQ( Shim().mLiveObjects(), mLiveBefore ) << "objects of the stand-in left alive";
        EXPECT_EQ( Shim().mMisuses( mLastMisuse, sizeof( mLastMisuse ) ), mMisusesBefore ) << mLastMisuse;
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
        IbTest::TearDown();
    }

    // A fatal check here leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well. The members are set when both sides have succeeded.
    void Connect( const RcSide & aServerSide, const RcSide & aClientSide )
    {
        Created sServer;
        Created sClient;

        ConnectPair( aServerSide, aClientSide, &sServer, &sClient );
        ASSERT_EQ( sServer.mStatus, STL_SUCCESS ) << sServer.mCode << " " << sServer.mDetail;
        ASSERT_EQ( sClient.mStatus, STL_SUCCESS ) << sClient.mCode << " " << sClient.mDetail;
        mServer = sServer.mResource;
        mClient = sClient.mResource;
    }

    // Skips a side that is already NULL, so a test may close one side itself, clear the member and
    // call this for the rest. Clearing the pointer after the close also prevents a second close of
    // the same resource.
    void Close()
    {
        for( stnRcResource ** sResource : { &mClient, &mServer } )
        {
            if( *sResource != NULL )
            {
                EXPECT_EQ( stnRcClose( *sResource, &mErrorStack ), STL_SUCCESS );
                *sResource = NULL;
            }
        }
    }

    /* A message of aLength bytes from the client, waiting in the server's receive queue. */
    void ClientSends( stlInt64 aLength )
    {
        std::vector<char> sData = Pattern( (size_t)aLength, 7 );
        ASSERT_EQ( SendAll( mClient, sData, &mErrorStack ), STL_SUCCESS );
        // Waits up to five seconds for a completion at the server, whether queued or held back by
        // the shim, since sending returns before the message has arrived.
        for( int i = 0; ( i < 5000 ) && ( Shim().mCompletionsWaiting( mServer->mCmId, 1 ) +
                                          Shim().mHeldCompletions() == 0 ); i++ )
        {
            usleep( 1000 );
        }
    }

    stnRcResource * mServer = NULL;
    stnRcResource * mClient = NULL;
    long            mLiveBefore;
    long            mMisusesBefore;
    char            mLastMisuse[256];
};

// Checks both sides of the limit, 100 and 101, and each of the two sizes in turn. The refused
// calls need no peer, as they fail before a connection is tried.
TEST_F( IbRcTest, WindowsOfAHundredBytesOrLessAreRefusedBeforeAnythingIsMade )
{
    stnRcResource * sResource = NULL;

    EXPECT_EQ( stnRcCreateForClient( &sResource, "127.0.0.1", "127.0.0.1", 9, 100, 4, 4096, 4, &mErrorStack ),
               STL_FAILURE );
    ExpectTopError( STL_ERRCODE_INVALID_ARGUMENT, "rdma invalid param: aSendWindowSize[100], aRecvWindowSize[4096]" );
    EXPECT_EQ( stnRcCreateForServer( &sResource, "127.0.0.1", 9, 4096, 4, 100, 4, 1000, &mErrorStack ),
               STL_FAILURE );
    ExpectTopError( STL_ERRCODE_INVALID_ARGUMENT, "rdma invalid param: aSendWindowSize[4096], aRecvWindowSize[100]" );
    EXPECT_EQ( sResource, nullptr );

    /* 101 passes the check and reaches the shim */
    Shim().mFailNext( "stnRdmaCmCreateEventChannel", ENODEV, 0 );
    EXPECT_EQ( stnRcCreateForClient( &sResource, "127.0.0.1", "127.0.0.1", 9, 101, 4, 101, 4, &mErrorStack ),
               STL_FAILURE );
    // Seeing the injected error of the first shim call proves that the size of 101 got through the
    // check.
    ExpectTopError( STL_ERRCODE_IB_VERBS, Format( "rdma_create_event_channel returns errno [%d]", ENODEV ).c_str() );
    EXPECT_EQ( sResource, nullptr );
}

// Needs no connection: the setters are checked on a zeroed structure through the fields they
// write. A spin of 9000 is cut to the timeout of 5000, while 70 is kept.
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

/*
 * Data in both directions, more than one window and more than every
 * window together, with and without spinning before blocking; the ring
 * of send windows is followed in order and wraps.
 */
struct RcDataCase
{
    // The client's windows; the server gets the same sizes mirrored and its own counts from the
    // next two fields.
    RcSide    mClient;
    stlUInt32 mServerSendCount;
    stlUInt32 mServerRecvCount;
    stlUInt64 mSpin;
    stlInt64  mLength;
};

// The lengths make the ring wrap and leave a short last message. 101 * 3 + 17 is 320 bytes, so the
// single window is used four times. 300000 bytes in windows of 65536 make four full messages and
// one of 37856.
const RcDataCase RC_DATA_CASES[] =
{
    { { 101, 1, 101, 1 }, 1, 1, 0, 101 * 3 + 17 },
    { { 4096, 4, 8192, 2 }, 3, 2, 0, 4096 * 4 * 2 + 123 },
    { { 1000, 3, 1500, 5 }, 2, 7, 1000000, 1000 * 7 * 2 + 1 },
    { { 65536, 2, 65536, 3 }, 2, 2, 0, 300000 },
};

TEST_F( IbRcTest, DataLargerThanEveryWindowArrivesWholeAndInOrder )
{
    for( const RcDataCase & sCase : RC_DATA_CASES )
    {
        SCOPED_TRACE( Format( "client send %u x %u, receive %u x %u", sCase.mClient.mSendSize,
                              sCase.mClient.mSendCount, sCase.mClient.mRecvSize, sCase.mClient.mRecvCount ) );
        ASSERT_NO_FATAL_FAILURE( Connect( Mirror( sCase.mClient, sCase.mServerSendCount, sCase.mServerRecvCount ),
                                          sCase.mClient ) );
        ExpectWindowSizesSentFirst( mClient );
        ExpectWindowSizesSentFirst( mServer );

        for( stnRcResource * sResource : { mClient, mServer } )
        {
            // The spin is 0 in three of the cases, which block at once, and 1000000 in the other,
            // which polls for up to half of the timeout before it blocks.
            stnRcSetSendTimeout( sResource, 2000000, sCase.mSpin );
            stnRcSetRecvTimeout( sResource, 2000000, sCase.mSpin );
        }

        /* the server echoes what it received whole */
        std::vector<char> sSent = Pattern( (size_t)sCase.mLength, 1 );
        std::vector<char> sAtServer( sSent.size() );
        std::vector<char> sBack( sSent.size() );
        // The server takes the whole message before it sends it back, so one side is always
        // receiving while the other sends. It needs its own error stack because the fixture's is
        // in use on the main thread.
        auto sEcho = std::async( std::launch::async, [&]
        {
            stlErrorStack sErrors;
            STL_INIT_ERROR_STACK( &sErrors );
            return ( RecvAll( mServer, &sAtServer, &sErrors ) == STL_SUCCESS ) &&
                   ( SendAll( mServer, sAtServer, &sErrors ) == STL_SUCCESS );
        } );
        EXPECT_EQ( SendAll( mClient, sSent, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( RecvAll( mClient, &sBack, &mErrorStack ), STL_SUCCESS );
        // Waiting for the echo thread comes before the comparison below, as that thread writes
        // sAtServer.
        EXPECT_TRUE( sEcho.get() );
        EXPECT_TRUE( sAtServer == sSent );
        EXPECT_TRUE( sBack == sSent );

        ExpectRingOrder( mClient, sCase.mLength );
        ExpectRingOrder( mServer, sCase.mLength );
        Close();
    }
}

// Reads back from the shim what the last successful create passed to it. The send and receive
// counts differ within and between the sides, so a swapped value or the wrong side's value would
// show.
TEST_F( IbRcTest, CreationPassesTheShimTheSettingsOfTheTransport )
{
    long sValues[8];

    ASSERT_NO_FATAL_FAILURE( Connect( { 2048, 3, 1024, 5 }, { 1024, 4, 2048, 6 } ) );

    EXPECT_EQ( Shim().mSettings( "stnRdmaCmCreateId", sValues, 8 ), 1 );
    EXPECT_EQ( sValues[0], 0x106 );
    ASSERT_EQ( Shim().mSettings( "stnRdmaCmResolveAddr", sValues, 8 ), 1 );
    EXPECT_EQ( sValues[0], 3000 );
    ASSERT_EQ( Shim().mSettings( "stnRdmaCmResolveRoute", sValues, 8 ), 1 );
    EXPECT_EQ( sValues[0], 3000 );
    ASSERT_EQ( Shim().mSettings( "stnRdmaCmListen", sValues, 8 ), 1 );
    EXPECT_EQ( sValues[0], 0 );
    ASSERT_EQ( Shim().mSettings( "stnIbvRegMr", sValues, 8 ), 1 );
    EXPECT_EQ( sValues[0], 1 ) << "local write";
    for( const char * sCall : { "stnRdmaCmConnect", "stnRdmaCmAccept" } )
    {
        /* responder resources, initiator depth, retry count, RNR retry count, private data length */
        ASSERT_EQ( Shim().mSettings( sCall, sValues, 8 ), 5 ) << sCall;
        EXPECT_EQ( std::vector<long>( sValues, sValues + 5 ), ( std::vector<long>{ 1, 1, 7, 7, 0 } ) ) << sCall;
    }
    /* the latest queue pair is the server's: type, send and receive requests, gather entries, signal all */
    ASSERT_EQ( Shim().mSettings( "stnRdmaCmCreateQp", sValues, 8 ), 6 );
    // The 3 and 5 are the server's send and receive counts from the Connect call; the client's
    // queue pair would have shown 4 and 6.
    EXPECT_EQ( std::vector<long>( sValues, sValues + 6 ), ( std::vector<long>{ 2, 3, 5, 1, 1, 0 } ) );
    EXPECT_EQ( mServer->mMaxInlineData, 64u );
    // Nothing has set timeouts here, so these are the values that a create leaves in the resource:
    // a timeout of 100000 and no spinning.
    EXPECT_EQ( mClient->mSendTimeout, 100000u );
    EXPECT_EQ( mClient->mRecvSpinTime, 0u );
    Close();
}

TEST_F( IbRcTest, WindowSizesThatDoNotMatchFailTheExchangeOnBothSides )
{
    Created sServer;
    Created sClient;
    // Given to both sides without mirroring, so each sends 4096 into a peer window of 8192. As the
    // two see the same numbers, both must report the same text.
    RcSide  sSame = { 4096, 2, 8192, 2 };

    ConnectPair( sSame, sSame, &sServer, &sClient );
    for( const Created & sSide : { sServer, sClient } )
    {
        EXPECT_EQ( sSide.mStatus, STL_FAILURE );
        EXPECT_EQ( sSide.mCode, STL_ERRCODE_MISMATCH );
        EXPECT_EQ( sSide.mDetail, "rdma wrong window size: My[4096]->Peer[8192], Peer[4096]->My[8192]" );
        EXPECT_EQ( sSide.mResource, nullptr );
    }
}

/* A receive with nothing to take waits its timeout, spinning first for the spin time. */
struct RcWaitCase
{
    stlUInt64 mSpin;
    long      mArms;     /* blocking waits on the completion channel */
};

TEST_F( IbRcTest, AReceiveWithNoMessageWaitsForItsTimeout )
{
    const stlUInt64  sTimeout = 30000;
    // A spin of 0 blocks at once, 10000 spins for a third of the timeout and then blocks, and a
    // spin equal to the timeout leaves no time to block, so the queue is never armed.
    const RcWaitCase sCases[] = { { 0, 1 }, { 10000, 1 }, { sTimeout, 0 } };
    char             sBuffer[64];

    ASSERT_NO_FATAL_FAILURE( Connect( { 512, 2, 512, 2 }, { 512, 2, 512, 2 } ) );
    for( const RcWaitCase & sCase : sCases )
    {
        SCOPED_TRACE( Format( "spin %llu", (unsigned long long)sCase.mSpin ) );
        stnRcSetRecvTimeout( mClient, sTimeout, sCase.mSpin );
        long     sPolls  = ShimCalls( "stnIbvPollCq" );
        long     sArms   = ShimCalls( "stnIbvReqNotifyCq" );
        auto     sStart  = std::chrono::steady_clock::now();
        stlInt64 sLength = sizeof( sBuffer );

        EXPECT_EQ( stnRcRecv( mClient, sBuffer, &sLength, &mErrorStack ), STL_FAILURE );
        ExpectTopError( STL_ERRCODE_OPERATION_TIMED_OUT, "" );
        // Times are in microseconds. One millisecond of slack allows for clock differences; there
        // is no upper bound, since a busy machine may take longer.
        EXPECT_GE( std::chrono::duration_cast<std::chrono::microseconds>( std::chrono::steady_clock::now() -
                                                                          sStart ).count(),
                   (long)sTimeout - 1000 );
        EXPECT_EQ( ShimCalls( "stnIbvReqNotifyCq" ) - sArms, sCase.mArms );
        if( sCase.mSpin == 0 )
        {
            /* one poll, then one more after arming the queue */
            EXPECT_EQ( ShimCalls( "stnIbvPollCq" ) - sPolls, 2 );
        }
    }
    Close();
}

/* A completion that lands between the last poll and the arming raises no event and is still taken. */
TEST_F( IbRcTest, AMessageLandingBeforeTheQueueIsArmedIsNotMissed )
{
    char     sBuffer[64];
    stlInt64 sLength = 40;

    ASSERT_NO_FATAL_FAILURE( Connect( { 512, 2, 512, 2 }, { 512, 2, 512, 2 } ) );
    // Must come before the send, since it applies to the next completion on the server's side.
    Shim().mHoldNextRecv( mServer->mCmId );
    ClientSends( 40 );
    // Confirms the setup: the message has arrived but its completion is held back, so the
    // receive's first poll finds nothing.
    ASSERT_EQ( Shim().mHeldCompletions(), 1 );

    stnRcSetRecvTimeout( mServer, 100000, 0 );
    // No event announces this completion. A receive that armed the queue and blocked without
    // polling once more would end in its timeout.
    EXPECT_EQ( stnRcRecv( mServer, sBuffer, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sLength, 40 );
    EXPECT_EQ( memcmp( sBuffer, Pattern( 40, 7 ).data(), 40 ), 0 );
    Close();
}

/*
 * A peer that posts no further receives: the sender fills what the peer
 * can hold and its own windows, then waits; the send ends with what went,
 * and one that cannot move a byte fails.  Nothing is lost.
 */
TEST_F( IbRcTest, ASendWithEveryWindowInUseWaitsThenEndsWithItsTimeout )
{
    const stlInt64 sWindow = 200;
    stlInt64       sLength;

    ASSERT_NO_FATAL_FAILURE( Connect( { 200, 2, 200, 3 }, { 200, 2, 200, 2 } ) );
    stnRcSetSendTimeout( mClient, 200000, 0 );
    stnRcSetRecvTimeout( mServer, 2000000, 0 );

    std::vector<char> sData = Pattern( 10 * sWindow, 3 );
    sLength = (stlInt64)sData.size();
    EXPECT_EQ( stnRcSend( mClient, sData.data(), &sLength, &mErrorStack ), STL_SUCCESS );
    // 2000 bytes are offered, and 5 windows of 200 take 1000 of them. The call succeeds with the
    // shorter length, because something was sent before the timeout.
    EXPECT_EQ( sLength, ( 3 + 2 ) * sWindow ) << "three in the peer's receive windows, two in the own";

    stlInt64 sMore = (stlInt64)sData.size() - sLength;
    // No window became free since the last send, so not a single byte can go and the timeout is an
    // error this time.
    EXPECT_EQ( stnRcSend( mClient, sData.data() + sLength, &sMore, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_OPERATION_TIMED_OUT, "" );

    // Taking the first 1000 bytes frees the receive windows, so the remaining 1000 fit again and
    // the client can send them before the server starts to receive.
    std::vector<char> sFirst( (size_t)sLength );
    EXPECT_EQ( RecvAll( mServer, &sFirst, &mErrorStack ), STL_SUCCESS );
    std::vector<char> sRest( sData.begin() + sLength, sData.end() );
    EXPECT_EQ( SendAll( mClient, sRest, &mErrorStack ), STL_SUCCESS );
    std::vector<char> sSecond( sRest.size() );
    EXPECT_EQ( RecvAll( mServer, &sSecond, &mErrorStack ), STL_SUCCESS );
    sFirst.insert( sFirst.end(), sSecond.begin(), sSecond.end() );
    // Comparing the joined parts also shows that the failed send in the middle put nothing on the
    // link: bytes sent twice would shift the rest.
    EXPECT_TRUE( sFirst == sData );
    Close();
}

/* A message is handed out whole or not at all; one that does not fit waits for a receive that it fits. */
TEST_F( IbRcTest, AReceiveSmallerThanTheMessageFailsAndTheMessageWaits )
{
    char     sBuffer[64];
    stlInt64 sLength;

    ASSERT_NO_FATAL_FAILURE( Connect( { 512, 2, 512, 2 }, { 512, 2, 512, 2 } ) );
    stnRcSetRecvTimeout( mServer, 2000000, 0 );
    ClientSends( 20 );

    sLength = 10;
    EXPECT_EQ( stnRcRecv( mServer, sBuffer, &sLength, &mErrorStack ), STL_FAILURE );
    // The detail gives the room offered, the bytes already gathered in this call and the size of
    // the message in the way: 10, 0 and 20.
    ExpectTopError( STL_ERRCODE_IB_VERBS, "rdma recv size wrong: param len[10] >= received[0] + receive[20]" );
    sLength = 20;
    EXPECT_EQ( stnRcRecv( mServer, sBuffer, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sLength, 20 );
    EXPECT_EQ( memcmp( sBuffer, Pattern( 20, 7 ).data(), 20 ), 0 );

    /* what came whole before a message that does not fit is handed out */
    ClientSends( 8 );
    ClientSends( 20 );
    sLength = 10;
    // The first message of 8 fits in 10, but adding the one of 20 would need 28. The call
    // therefore ends with 8, and the larger message is kept for the next receive.
    EXPECT_EQ( stnRcRecv( mServer, sBuffer, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sLength, 8 );
    sLength = 20;
    EXPECT_EQ( stnRcRecv( mServer, sBuffer, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sLength, 20 );
    EXPECT_EQ( memcmp( sBuffer, Pattern( 20, 7 ).data(), 20 ), 0 );
    Close();
}

TEST_F( IbRcTest, APeerThatGoesAwayFailsTheReceiveAndTheSend )
{
    char        sBuffer[64];
    stlInt64    sLength = sizeof( sBuffer );
    // The expected text ends in the status number, giving "[IBV_WC_WR_FLUSH_ERR]5".
    std::string sFlushed = Format( "ibv_poll_cq returns status [IBV_WC_WR_FLUSH_ERR]%d", 5 );

    ASSERT_NO_FATAL_FAILURE( Connect( { 512, 2, 512, 2 }, { 512, 2, 512, 2 } ) );
    EXPECT_EQ( stnRcClose( mClient, &mErrorStack ), STL_SUCCESS );
    // Cleared so that the Close at the end handles the server alone.
    mClient = NULL;

    stnRcSetRecvTimeout( mServer, 2000000, 0 );
    EXPECT_EQ( stnRcRecv( mServer, sBuffer, &sLength, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_IB_VERBS, sFlushed.c_str() );
    sLength = sizeof( sBuffer );
    // The send fails with the same flush status as the receive, not with a timeout.
    EXPECT_EQ( stnRcSend( mServer, sBuffer, &sLength, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_IB_VERBS, sFlushed.c_str() );
    Close();
}

/* Completions from the shim are outside input: bad ones fail the call, they never stop the process. */
struct RcBadCompletion
{
    // Selects both the direction and the side that is disturbed: the server's receive completion
    // or the client's send completion.
    bool        mRecv;
    int         mStatus;
    long long   mWrIdShift;
    long long   mByteLen;
    int         mCopies;
    const char * mDetail;    /* the start of the detail */
};

// The receiver has two windows of 512 bytes. A shift of 1024 points past the last one, a large
// negative shift before the first, and a shift of 1 into the middle of one. A length of 513 is one
// byte more than a window holds, and extra copies report a send when no send window is in use.
const RcBadCompletion RC_BAD_COMPLETIONS[] =
{
    { true, 4, 0, -1, 0, "ibv_poll_cq returns status [IBV_WC_LOC_PROT_ERR]4" },
    { false, 10, 0, -1, 0, "ibv_poll_cq returns status [IBV_WC_REM_ACCESS_ERR]10" },
    { true, -1, 2 * 512, -1, 0, "rdma recv completion out of the windows: " },
    { true, -1, -( 1 << 20 ), -1, 0, "rdma recv completion out of the windows: " },
    { true, -1, 1, -1, 0, "rdma recv completion out of the windows: " },
    { true, -1, 0, 513, 0, "rdma recv completion out of the windows: " },
    { false, -1, 0, -1, 2, "rdma send completion with 0 send windows in use" },
};

TEST_F( IbRcTest, ABadCompletionFromTheShimFailsTheCall )
{
    for( const RcBadCompletion & sCase : RC_BAD_COMPLETIONS )
    {
        SCOPED_TRACE( sCase.mDetail );
        char     sBuffer[1024];
        stlInt64 sLength;

        /* one send window: the second message of a send waits for the first's completion */
        ASSERT_NO_FATAL_FAILURE( Connect( { 512, 2, 512, 2 }, { 512, 1, 512, 2 } ) );
        stnRcSetRecvTimeout( mServer, 2000000, 0 );
        stnRcSetSendTimeout( mClient, 2000000, 0 );
        // Set after the connection is made, so the completions of the size exchange are not the
        // ones disturbed.
        Shim().mTamperNextCompletion( sCase.mRecv ? mServer->mCmId : mClient->mCmId, sCase.mRecv, sCase.mStatus,
                                      sCase.mWrIdShift, sCase.mByteLen, sCase.mCopies );
        if( sCase.mRecv )
        {
            ClientSends( 50 );
            sLength = sizeof( sBuffer );
            EXPECT_EQ( stnRcRecv( mServer, sBuffer, &sLength, &mErrorStack ), STL_FAILURE );
        }
        else
        {
            // Two full windows of data with a single send window force the client to take a
            // completion inside this one call. With just one message the call could end without
            // looking at the queue.
            std::vector<char> sTwo = Pattern( 2 * 512, 9 );
            sLength = (stlInt64)sTwo.size();
            EXPECT_EQ( stnRcSend( mClient, sTwo.data(), &sLength, &mErrorStack ), STL_FAILURE );
        }
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_IB_VERBS );
        // A search that may match at position 0 only, which makes it a "starts with" test. The
        // rest of the detail is not compared.
        EXPECT_EQ( std::string( stlGetLastDetailErrorMessage( &mErrorStack ) ).rfind( sCase.mDetail, 0 ), 0u )
            << stlGetLastDetailErrorMessage( &mErrorStack );
        (void)stlPopError( &mErrorStack );
        Close();
    }
}

/*
 * A failed create releases what it made; the detail names the call that
 * failed.  A failure is injected into the creating thread's next call of
 * the named function (after mSkip others), or an event is replaced.
 */
struct RcCreateFailure
{
    // NULL when no call is made to fail; the row then relies on a replaced event or on what
    // happens by itself.
    const char * mCall;
    int          mErrno;
    // Calls that still succeed before the failing one: 1 makes the second memory registration
    // fail, so the first one has to be released.
    int          mSkip;
    // -1 when no event is replaced.
    int          mEventFrom;
    int          mEventTo;
    stlInt32     mCode;
    const char * mDetail;    /* with %d for the errno */
    // Set when the server gets to the failing step just after a client has connected.
    bool         mNeedsPeer;
};

// The rows follow the steps of a client create, so each later row leaves more to release. Skipping
// two events reaches the third, the answer to the connect, after the address and the route. The
// last row injects nothing: nobody listens on the port, so the connection is rejected, under a
// code of its own.
const RcCreateFailure RC_CLIENT_FAILURES[] =
{
    { "stnRdmaCmCreateEventChannel", ENODEV, 0, -1, -1, 11122, "rdma_create_event_channel returns errno [%d]", false },
    { "stnRdmaCmBindAddr", EADDRNOTAVAIL, 0, -1, -1, 11122, "rdma_bind_addr returns errno[%d]", false },
    { "stnRdmaCmResolveAddr", EHOSTUNREACH, 0, -1, -1, 11122, "rdma_resolve_addr returns errno [%d]", false },
    { "stnRdmaCmGetCmEvent", EIO, 0, -1, -1, 11122, "rdma_get_cm_event returns errno [%d]", false },
    { "stnRdmaCmAckCmEvent", EINVAL, 0, -1, -1, 11122, "rdma_ack_cm_event returns errno [%d]", false },
    { NULL, 0, 0, 0, 1, 11122,
      "rdma event: expect RDMA_CM_EVENT_ADDR_RESOLVED, received RDMA_CM_EVENT_ADDR_ERROR(1)", false },
    { "stnRdmaCmResolveRoute", ETIMEDOUT, 0, -1, -1, 11122, "rdma_resolve_route returns errno [%d]", false },
    { NULL, 0, 0, 2, 3, 11122,
      "rdma event: expect RDMA_CM_EVENT_ROUTE_RESOLVED, received RDMA_CM_EVENT_ROUTE_ERROR(3)", false },
    { "stnRdmaCmCreateQp", ENOMEM, 0, -1, -1, 11122, "rdma_create_qp returns errno [%d]", false },
    { "stnIbvRegMr", ENOMEM, 0, -1, -1, 11122, "ibv_reg_mr returns errno [%d]", false },
    { "stnIbvRegMr", ENOMEM, 1, -1, -1, 11122, "ibv_reg_mr returns errno [%d]", false },
    { "stnRdmaPostRecv", ENOMEM, 1, -1, -1, 11122, "rdma_post_recv returns errno [%d]", false },
    { "stnRdmaCmConnect", ECONNREFUSED, 0, -1, -1, 11122, "rdma_connect returns errno [%d]", false },
    { "stnRdmaCmGetCmEvent", EIO, 2, -1, -1, 11122, "rdma_get_cm_event returns errno [%d]", false },
    { NULL, 0, 0, -1, -1, 11067,
      "rdma event: expect RDMA_CM_EVENT_ESTABLISHED, received RDMA_CM_EVENT_REJECTED(8)", false },
};

// Joined to the string literals before it at compile time; its %d is filled in with the row's
// errno.
#define RC_SERVER_SUFFIX  " : stnRcCreateForServer() returned errno(%d)"

// The rows follow the steps of a server create. The row with code 11039 injects nothing and has no
// client, so the wait for a connection runs into its timeout, with an empty detail. Rows that fail
// after that wait need a peer.
const RcCreateFailure RC_SERVER_FAILURES[] =
{
    { "stnRdmaCmCreateEventChannel", ENODEV, 0, -1, -1, 11122, "rdma_create_event_channel" RC_SERVER_SUFFIX, false },
    { "stnRdmaCmBindAddr", EADDRINUSE, 0, -1, -1, 11122, "rdma_bind_addr(127.0.0.1)" RC_SERVER_SUFFIX, false },
    { "stnRdmaCmListen", EADDRINUSE, 0, -1, -1, 11122, "rdma_listen" RC_SERVER_SUFFIX, false },
    { NULL, 0, 0, -1, -1, 11039, "", false },
    { "stnRdmaCmGetCmEvent", EIO, 0, -1, -1, 11122, "rdma_get_cm_event" RC_SERVER_SUFFIX, true },
    { "stnRdmaCmAckCmEvent", EINVAL, 0, -1, -1, 11122, "rdma_ack_cm_event" RC_SERVER_SUFFIX, true },
    { NULL, 0, 0, 4, 6, 11122,
      "rdma event: expect RDMA_CM_EVENT_CONNECT_REQUEST, received RDMA_CM_EVENT_CONNECT_ERROR(6)", true },
    { "stnRdmaCmCreateQp", ENOMEM, 0, -1, -1, 11122, "rdma_create_qp" RC_SERVER_SUFFIX, true },
    { "stnIbvRegMr", ENOMEM, 1, -1, -1, 11122, "ibv_reg_mr" RC_SERVER_SUFFIX, true },
    { "stnRdmaPostRecv", ENOMEM, 0, -1, -1, 11122, "rdma_post_recv" RC_SERVER_SUFFIX, true },
    { "stnRdmaCmAccept", EINVAL, 0, -1, -1, 11122, "rdma_accept" RC_SERVER_SUFFIX, true },
    { "stnRdmaCmGetCmEvent", EIO, 1, -1, -1, 11122, "rdma_get_cm_event" RC_SERVER_SUFFIX, true },
    { NULL, 0, 0, 9, 6, 11122,
      "rdma event: expect RDMA_CM_EVENT_ESTABLISHED, received RDMA_CM_EVENT_CONNECT_ERROR(6)", true },
};

// Has to be called on the thread that will run the create, because the failure is set for the
// calling thread.
void Inject( const RcCreateFailure & aCase, bool aServerSide )
{
    if( aCase.mCall != NULL )
    {
        Shim().mFailNext( aCase.mCall, aCase.mErrno, aCase.mSkip );
    }
    if( aCase.mEventFrom >= 0 )
    {
        Shim().mReplaceEvent( aCase.mEventFrom, aCase.mEventTo, aServerSide );
    }
}

// The errno is passed for every row; a detail without %d simply does not use it.
void ExpectCreateFailure( const Created & aCreated, const RcCreateFailure & aCase )
{
    EXPECT_EQ( aCreated.mStatus, STL_FAILURE );
    EXPECT_EQ( aCreated.mCode, aCase.mCode );
    EXPECT_EQ( aCreated.mDetail, Format( aCase.mDetail, aCase.mErrno ) );
    EXPECT_EQ( aCreated.mResource, nullptr );
}

TEST_F( IbRcTest, AFailedClientCreateNamesTheCallAndReleasesWhatItMade )
{
    stlSockAddr sClosed;
    int         sHolder = -1;

    ASSERT_TRUE( ClosedLoopbackPort( &sClosed, &sHolder ) );
    // One closed port serves the whole table. The live count is compared after each row, so
    // something left alive is reported with the row that left it and not at the end of the test.
    for( const RcCreateFailure & sCase : RC_CLIENT_FAILURES )
    {
        SCOPED_TRACE( sCase.mDetail );
        Inject( sCase, false );
        ExpectCreateFailure( CreateClient( { 512, 2, 512, 3 }, ntohs( sClosed.mSa4.sin_port ) ), sCase );
        EXPECT_EQ( Shim().mLiveObjects(), mLiveBefore );
    }
    close( sHolder );

    /* the identifier's own failure prints the identifier it did not get */
    char sDetail[128];
    // The expected text is built with the library's own formatter because the printed form of a
    // NULL pointer differs between C libraries.
    Shim().mFailNext( "stnRdmaCmCreateId", EINVAL, 0 );
    Created sCreated = CreateClient( { 512, 2, 512, 3 }, 9 );
    (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma_create_id returns cmid[%p], errno [%d]", (void *)NULL, EINVAL );
    EXPECT_EQ( sCreated.mDetail, sDetail );
}

TEST_F( IbRcTest, AFailedServerCreateNamesTheCallAndReleasesWhatItMade )
{
    for( const RcCreateFailure & sCase : RC_SERVER_FAILURES )
    {
        SCOPED_TRACE( Format( sCase.mDetail, sCase.mErrno ) );
        // Taken before the client thread starts, so that thread waits for the listener of this row
        // and not for one from the row before.
        int  sGeneration = ListenGeneration();
        auto sClient     = std::async( std::launch::async, [&]
        {
            if( !sCase.mNeedsPeer )
            {
                // The default result counts as failed, which satisfies the check on the peer
                // below.
                return Created();
            }
            return CreateClient( { 512, 2, 512, 2 }, WaitForListener( sGeneration ) );
        } );

        Inject( sCase, true );
        stlErrorStack   sErrors;
        stnRcResource * sResource = NULL;
        STL_INIT_ERROR_STACK( &sErrors );
        // With a client on its way the wait is long enough for it to connect; without one it is
        // short, so that the timeout row ends soon.
        stlStatus sStatus = stnRcCreateForServer( &sResource, "127.0.0.1", 0, 512, 2, 512, 2,
                                                  sCase.mNeedsPeer ? 5000000 : 50000, &sErrors );
        ExpectCreateFailure( Finish( sStatus, sResource, &sErrors ), sCase );

        // Waits for the client before the live count is read, as its create may still be releasing
        // objects.
        Created sPeer = sClient.get();
        EXPECT_EQ( sPeer.mStatus, STL_FAILURE ) << "the client has nobody to talk to";
        EXPECT_EQ( Shim().mLiveObjects(), mLiveBefore );
    }

    char sDetail[160];
    Shim().mFailNext( "stnRdmaCmCreateId", EINVAL, 0 );
    Created sCreated = CreateServer( { 512, 2, 512, 3 }, 50000 );
    (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma_create_id returns cmid[%p]" RC_SERVER_SUFFIX, (void *)NULL,
                       EINVAL );
    EXPECT_EQ( sCreated.mDetail, sDetail );
}

/* A close that fails keeps what it has not released, and a second close finishes. */
TEST_F( IbRcTest, AFailedCloseKeepsTheRestForTheNextClose )
{
    const std::pair<const char *, const char *> sCases[] =
    {
        { "stnIbvDeregMr", "ibv_dereg_mr returns errno [%d]" },
        { "stnRdmaCmDestroyId", "rdma_destroy_event_channel returns errno [%d]" },
    };

    // The failing close must leave the resource usable for another close. Close() at the end of
    // each round calls it again for the client, and TearDown confirms that nothing is left alive.
    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.first );
        ASSERT_NO_FATAL_FAILURE( Connect( { 512, 2, 512, 2 }, { 512, 2, 512, 2 } ) );
        Shim().mFailNext( sCase.first, EBUSY, 0 );
        EXPECT_EQ( stnRcClose( mClient, &mErrorStack ), STL_FAILURE );
        ExpectTopError( STL_ERRCODE_IB_VERBS, Format( sCase.second, EBUSY ).c_str() );
        Close();
    }
}

/* The server in a child process, the client here. */
TEST_F( IbRcTest, TwoProcessesTalkOverTheLink )
{
    int sPipe[2];

    ASSERT_EQ( pipe( sPipe ), 0 );
    // Read before the fork, so the child starts from the same number and can recognise its own
    // listener as new.
    int   sGeneration = ListenGeneration();
    pid_t sChild      = fork();
    ASSERT_NE( sChild, -1 );
    if( sChild == 0 )
    {
        // The create blocks until the client connects, and the client cannot connect before it
        // knows the port, so a second thread sends the port while the create waits.
        auto sAnnounce = std::thread( [&]
        {
            int sPort = WaitForListener( sGeneration );
            (void)!write( sPipe[1], &sPort, sizeof( sPort ) );
        } );
        Created sServer = CreateServer( { 3000, 2, 1000, 4 }, 5000000 );
        // A thread object that is still joinable when destroyed ends the process, so it is joined
        // first, whether or not the create succeeded.
        sAnnounce.join();
        bool sOk = ( sServer.mStatus == STL_SUCCESS );
        if( sOk )
        {
            stlErrorStack     sErrors;
            std::vector<char> sData( 10000 );
            std::vector<char> sBye( 1 );
            STL_INIT_ERROR_STACK( &sErrors );
            stnRcSetRecvTimeout( sServer.mResource, 5000000, 0 );
            stnRcSetSendTimeout( sServer.mResource, 5000000, 0 );
            /* a send ends when its windows are posted: the close waits for the peer's word */
            sOk = ( RecvAll( sServer.mResource, &sData, &sErrors ) == STL_SUCCESS ) &&
                  ( SendAll( sServer.mResource, sData, &sErrors ) == STL_SUCCESS ) &&
                  ( RecvAll( sServer.mResource, &sBye, &sErrors ) == STL_SUCCESS ) &&
                  ( stnRcClose( sServer.mResource, &sErrors ) == STL_SUCCESS );
        }
        // Leaves without running the test framework's or the parent's exit handlers in the child;
        // the result travels in the exit status.
        _exit( sOk ? 0 : 1 );
    }

    int sPort = 0;
    /* closed first, so a child that dies before it writes ends the read */
    close( sPipe[1] );
    // Blocks until the child has a listener and has sent its port. A short read means that the
    // child ended first.
    ASSERT_EQ( read( sPipe[0], &sPort, sizeof( sPort ) ), (ssize_t)sizeof( sPort ) );
    close( sPipe[0] );
    // The windows mirror the child's: 1000 bytes from client to server and 3000 back, with counts
    // that differ.
    Created sClient = CreateClient( { 1000, 3, 3000, 2 }, sPort );
    ASSERT_EQ( sClient.mStatus, STL_SUCCESS ) << sClient.mDetail;
    mClient = sClient.mResource;
    stnRcSetRecvTimeout( mClient, 5000000, 0 );

    std::vector<char> sSent = Pattern( 10000, 5 );
    std::vector<char> sBack( sSent.size() );
    EXPECT_EQ( SendAll( mClient, sSent, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( RecvAll( mClient, &sBack, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( sBack == sSent );
    ExpectWindowSizesSentFirst( mClient );
    // The single byte the child waits for before it closes. It is sent after the whole echo has
    // arrived, so the child's close cannot cut off data still on its way.
    EXPECT_EQ( SendAll( mClient, std::vector<char>( 1, 'z' ), &mErrorStack ), STL_SUCCESS );

    int sStatus = -1;
    // The child's close belongs to the checked result, so its exit status is collected before this
    // side closes.
    ASSERT_EQ( waitpid( sChild, &sStatus, 0 ), sChild );
    EXPECT_TRUE( WIFEXITED( sStatus ) && ( WEXITSTATUS( sStatus ) == 0 ) );
    Close();
}

}  // namespace
