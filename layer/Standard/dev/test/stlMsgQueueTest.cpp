/*
 * stlMsgQueueTest.cpp: message buffers, System V queues with their error
 * codes, and the start-up handshake of stlExecuteProcAndWait with the
 * started program's stlWakeupExecProc.
 *
 * Every test runs in a private IPC namespace, so that the fixed start-up
 * keys neither meet other processes' queues nor each other's when tests
 * run in parallel.  The started programs are this test program itself:
 * run with MQ_CHILD_FLAG and a mode, it plays the child before main().
 */
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <stq.h>

namespace
{

// First argument that turns this program into the started child; a normal test run must not be
// given it.
#define MQ_CHILD_FLAG         "--stl-mq-test-child"
#define MQ_KEY_PREFIX         "--msgqkey="
// Exit status for a report that could not be sent. It differs from the 0, 1 and 3 the modes end
// with and from the 96 to 99 used for set-up problems, so a failed test shows which step went
// wrong.
#define MQ_CHILD_WAKEUP_FAIL  100

/* The key the started program finds as its last argument. */
stlInt32 mqChildKey( int aArgc, char ** aArgv )
{
    stlErrorStack sErrorStack;
    stlInt64      sKey = 0;
    // The launcher appends the key after the caller's own arguments, for example
    // "--msgqkey=22581".
    const char  * sLast = aArgv[aArgc - 1];

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( strncmp( sLast, MQ_KEY_PREFIX, strlen( MQ_KEY_PREFIX ) ) != 0 )
    {
        // _exit ends the process at once without running exit handlers or static destructors,
        // which suits code that runs before main().
        _exit( 98 );
    }
    if( stlStrToInt64( sLast + strlen( MQ_KEY_PREFIX ), -1, NULL, 10, &sKey, &sErrorStack ) != STL_SUCCESS )
    {
        _exit( 99 );
    }
    return (stlInt32)sKey;
}

// Pushes the two errors that the launcher tests look for, oldest first: an open failure with
// detail "a.txt" and "x" as the file name, then a memory error without detail. Changing either
// breaks the expected codes and texts of the handshake tests.
void mqPushChildErrors( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, "a.txt", aErrorStack, "x" );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
}

// Sends the stack as the report, then exits. An empty stack reports success and a filled one
// failure, so aStatus must be chosen to match; it is the status the parent later reaps.
[[noreturn]] void mqChildReport( stlInt32 aKey, stlErrorStack * aErrorStack, int aStatus )
{
    _exit( ( stlWakeupExecProc( aKey, aErrorStack ) == STL_SUCCESS ) ? aStatus : MQ_CHILD_WAKEUP_FAIL );
}

/*
 * Another process of ours sends a fake success report first; the real
 * report follows once the launcher has taken the fake one off the queue.
 */
[[noreturn]] void mqChildAfterForeignReport( stlInt32 aKey, stlErrorStack * aErrorStack )
{
    struct msqid_ds sStat;
    // A bare long is a complete message here, because the size given to msgsnd excludes the type
    // and is 0.
    long            sFake = STL_MSGQ_STARTUP_MSG_TYPE;
    pid_t           sSender;
    int             sQueueId;
    int             i;

    // Without IPC_CREAT this opens the launcher's queue and fails if it is gone.
    sQueueId = msgget( aKey, 0 );
    // The fake has to come from a different process id than the one the launcher started, hence a
    // further fork.
    sSender  = fork();
    if( sSender == 0 )
    {
        _exit( ( msgsnd( sQueueId, &sFake, 0, 0 ) == 0 ) ? 0 : 1 );
    }
    // Waiting for the sender guarantees that the fake is already queued before the polling starts;
    // otherwise an empty queue could be mistaken for a consumed fake.
    if( ( sSender == -1 ) || ( waitpid( sSender, NULL, 0 ) != sSender ) )
    {
        _exit( 97 );
    }

    // Polls for up to 20000 steps of 1 ms, about 20 seconds. The real report must not join the
    // fake in the queue, since the wait refuses a queue that holds messages of two senders, as the
    // StartupWaitTest cases show.
    for( i = 0; i < 20000; i++ )
    {
        if( ( msgctl( sQueueId, IPC_STAT, &sStat ) == 0 ) && ( sStat.msg_qnum == 0 ) )
        {
            break;
        }
        usleep( 1000 );
    }

    mqPushChildErrors( aErrorStack );
    mqChildReport( aKey, aErrorStack, 1 );
}

/* A failure report whose stack image is broken (top index 9). */
[[noreturn]] void mqChildMalformedReport( stlInt32 aKey, stlErrorStack * aErrorStack )
{
    stlMsgQueue    sQueue;
    stlMsgBuffer * sBuffer = NULL;
    stlErrorStack  sImage;

    memset( &sImage, 0x00, sizeof( sImage ) );
    // The accepted top indexes run from -1 to 3, so 9 makes the launcher refuse the image although
    // its size is right.
    sImage.mTop   = 9;
    sQueue.mKey     = aKey;
    // The queue structure is filled by hand, because the report is to bypass stlWakeupExecProc and
    // its correct image.
    sQueue.mQueueId = msgget( aKey, 0 );

    // Runs left to right and stops at the first failure, so the buffer is not filled or sent
    // unless it was allocated. The message has type 1, like a genuine report.
    if( ( stlAllocMsgBuffer( sizeof( sImage ), &sBuffer, aErrorStack ) != STL_SUCCESS )
        || ( stlCopyToMsgBuffer( sBuffer, &sImage, sizeof( sImage ), 1, aErrorStack ) != STL_SUCCESS )
        || ( stlSendMsgQueue( &sQueue, sBuffer, sizeof( sImage ), aErrorStack ) != STL_SUCCESS ) )
    {
        _exit( MQ_CHILD_WAKEUP_FAIL );
    }
    _exit( 1 );
}

/* Runs before main() in every process of this program; acts only in the started one. */
__attribute__(( constructor )) void mqChildMain( int aArgc, char ** aArgv, char ** aEnvp )
{
    stlErrorStack sErrorStack;
    std::string   sMode;
    std::string   sArgs;
    stlInt32      sKey;
    int           i;

    (void)aEnvp;

    // The constructor gets the program's arguments from the C library. In the test process this
    // returns and main() runs as usual; a child needs at least program, flag and mode, with the
    // key last.
    if( ( aArgc < 3 ) || ( strcmp( aArgv[1], MQ_CHILD_FLAG ) != 0 ) )
    {
        return;
    }

    sMode = aArgv[2];
    // The key is read before the mode is looked at, so even the modes that send nothing end with
    // 98 or 99 when the launcher did not pass it.
    sKey  = mqChildKey( aArgc, aArgv );
    STL_INIT_ERROR_STACK( &sErrorStack );

    if( sMode == "started" )
    {
        // Nothing was pushed, so the report is the empty one that means started.
        mqChildReport( sKey, &sErrorStack, 0 );
    }
    else if( sMode == "failed" )
    {
        mqPushChildErrors( &sErrorStack );
        mqChildReport( sKey, &sErrorStack, 1 );
    }
    else if( sMode == "echo-args" )
    {
        /* the arguments come back as the detail of a failure */
        for( i = 1; i < aArgc; i++ )
        {
            // Puts a blank between arguments but not before the first. The loop starts at 1, which
            // leaves out the program's path.
            sArgs += ( i > 1 ) ? " " : "";
            sArgs += aArgv[i];
        }
        // The detail text is the one channel by which the parent can see the arguments, so this
        // mode reports a failure by design.
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, sArgs.c_str(), &sErrorStack );
        mqChildReport( sKey, &sErrorStack, 1 );
    }
    else if( sMode == "exit" )
    {
        // Ends without a report; the status 3 must show up in the launcher's error text.
        _exit( 3 );
    }
    else if( sMode == "killed" )
    {
        // SIGKILL cannot be caught, so the process ends here by signal instead of by an exit
        // status.
        raise( SIGKILL );
    }
    else if( sMode == "foreign-first" )
    {
        mqChildAfterForeignReport( sKey, &sErrorStack );
    }
    else if( sMode == "malformed" )
    {
        mqChildMalformedReport( sKey, &sErrorStack );
    }

    // Reached for an unknown mode. A started child must not return from here, or it would go on to
    // main() and run the tests itself.
    _exit( 96 );
}

std::string mqSelfPath()
{
    char    sPath[4096];
    // readlink does not terminate its result, so the string is built from the returned length. A
    // failure gives -1 and thus an empty path.
    ssize_t sLength = readlink( "/proc/self/exe", sPath, sizeof( sPath ) - 1 );

    return std::string( sPath, ( sLength > 0 ) ? (size_t)sLength : 0 );
}

/* Removes every queue of the (private) namespace. */
void mqRemoveAllQueues()
{
    struct msginfo  sInfo;
    struct msqid_ds sStat;
    int             sMaxIndex;
    int             sQueueId;

    // On Linux MSG_INFO returns the highest index in use in the kernel's queue array, not a number
    // of queues; hence the inclusive loop bound.
    sMaxIndex = msgctl( 0, MSG_INFO, (struct msqid_ds *)&sInfo );
    for( int i = 0; i <= sMaxIndex; i++ )
    {
        // MSG_STAT takes such an array index and returns the queue's id. An unused slot gives -1
        // and is passed over.
        sQueueId = msgctl( i, MSG_STAT, &sStat );
        if( sQueueId >= 0 )
        {
            msgctl( sQueueId, IPC_RMID, NULL );
        }
    }
}

bool mqQueueExists( int aKey )
{
    // Opens without IPC_CREAT, so asking does not create the queue. The key must not be
    // IPC_PRIVATE, for which msgget makes a new queue in any case.
    return msgget( aKey, 0 ) != -1;
}

// Builds the detail text expected for a failed system call, for example "stqRecv() returned
// errno(7)".
std::string mqDetail( stlInt32 aErrNo, const char * aFunction )
{
    return std::string( aFunction ) + "() returned errno(" + std::to_string( aErrNo ) + ")";
}

/* The system call a thread of this process is blocked in (-1 when running). */
long mqBlockedSyscall( pid_t aTid )
{
    char  sPath[64];
    char  sText[256] = { 0 };
    int   sFd;

    // Linux shows a blocked thread here with the number of its system call first, and the word
    // "running" otherwise.
    snprintf( sPath, sizeof( sPath ), "/proc/self/task/%d/syscall", (int)aTid );
    sFd = open( sPath, O_RDONLY );
    if( sFd == -1 )
    {
        return -1;
    }
    if( read( sFd, sText, sizeof( sText ) - 1 ) <= 0 )
    {
        sText[0] = '\0';
    }
    close( sFd );

    // A text that does not start with a digit, including the empty one after a failed read, counts
    // as not blocked. strtol stops at the blank after the number.
    return ( sText[0] >= '0' && sText[0] <= '9' ) ? strtol( sText, NULL, 10 ) : -1;
}

// Does nothing, but has to be a real handler: an ignored signal would not interrupt the waiting
// call.
void mqIgnoreSignal( int )
{
}

// Fixture shared under several alias names, one per group of tests. It gives each test an empty
// private namespace, a fresh error stack and a buffer made on first use.
class MsgQueueTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // googletest calls this once for each alias suite. The static flag keeps it to one attempt
        // per process, and the outcome then holds for the suites that follow.
        if( gTried == false )
        {
            gTried = true;
            // Moves the process into its own System V namespace, which needs privilege. Children
            // forked later inherit it, which is how the launcher's child finds the same queue.
            if( unshare( CLONE_NEWIPC ) == 0 )
            {
                gPrivateIpc = true;
            }
            else
            {
                // Saved at once because later calls may overwrite errno before SetUp prints it.
                gUnshareErrno = errno;
            }
        }
    }

    void SetUp() override
    {
        if( gPrivateIpc == false )
        {
            // A skip in SetUp keeps the test body from running, so no test creates queues in the
            // shared system namespace.
            GTEST_SKIP() << "cannot enter a private IPC namespace (unshare: "
                         << strerror( gUnshareErrno ) << ")";
        }
        // Tests in one process share the namespace, and several need the fixed start-up keys to be
        // free.
        mqRemoveAllQueues();
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    void TearDown() override
    {
        // TearDown also runs after a skip. Without this condition it would remove the queues of
        // other programs when the private namespace could not be entered.
        if( gPrivateIpc == true )
        {
            mqRemoveAllQueues();
        }
    }

    /* A queue of the test's own, and a buffer of 8 KiB for its messages. */
    void MakeQueue( stlMsgQueue * aQueue, stlInt32 aKey )
    {
        // A failed ASSERT in a helper leaves the helper and not the calling test, which then goes
        // on with an unset queue.
        ASSERT_EQ( stlCreateMsgQueue( aQueue, aKey, &mErrorStack ), STL_SUCCESS );
    }

    stlMsgBuffer * Buffer()
    {
        // Allocated on first use and reused for the rest of the test, so a receive overwrites the
        // type and text of the message before it. The fixture owns it; tests must not free it.
        if( mBuffer == NULL )
        {
            EXPECT_EQ( stlAllocMsgBuffer( 8192, &mBuffer, &mErrorStack ), STL_SUCCESS );
        }
        return mBuffer;
    }

    ~MsgQueueTest() override
    {
        // Tests that did not ask for the buffer have nothing to free.
        if( mBuffer != NULL )
        {
            stlFreeMsgBuffer( mBuffer );
        }
    }

    stlErrorStack  mErrorStack;
    stlMsgBuffer * mBuffer = NULL;

    // Static because the alias suites create a new object for each test, while the namespace
    // belongs to the process.
    static bool gTried;
    static bool gPrivateIpc;
    static int  gUnshareErrno;
};

bool MsgQueueTest::gTried        = false;
bool MsgQueueTest::gPrivateIpc   = false;
int  MsgQueueTest::gUnshareErrno = 0;

/*
 * Message buffers
 */
using MsgBufferTest = MsgQueueTest;

TEST_F( MsgBufferTest, CopySetsTheTypeAndCopiesOnlyPositiveLengths )
{
    stlMsgBuffer * sBuffer = NULL;

    ASSERT_EQ( stlAllocMsgBuffer( 4, &sBuffer, &mErrorStack ), STL_SUCCESS );
    // Known filler, so that the next two copies can be seen to leave the text alone.
    memcpy( sBuffer->mText, "....", 4 );

    // Length 0 still sets the type. That is what an empty report needs: a type and no payload.
    EXPECT_EQ( stlCopyToMsgBuffer( sBuffer, "abcd", 0, 7, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sBuffer->mType, 7 );
    EXPECT_EQ( std::string( sBuffer->mText, 4 ), "...." );

    // A negative length is treated like 0 here and succeeds, unlike in stlAllocMsgBuffer and
    // stlSendMsgQueue, which refuse it.
    EXPECT_EQ( stlCopyToMsgBuffer( sBuffer, "abcd", -5, 8, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sBuffer->mType, 8 );
    EXPECT_EQ( std::string( sBuffer->mText, 4 ), "...." );

    EXPECT_EQ( stlCopyToMsgBuffer( sBuffer, "abcd", 4, 9, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer->mText, 4 ), "abcd" );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );

    stlFreeMsgBuffer( sBuffer );
}

TEST_F( MsgBufferTest, EmptyPayloadIsAllowedNegativeIsInvalid )
{
    stlMsgBuffer * sBuffer = NULL;

    // A buffer without payload still carries the type field, so it is a real allocation that has
    // to be freed.
    ASSERT_EQ( stlAllocMsgBuffer( 0, &sBuffer, &mErrorStack ), STL_SUCCESS );
    ASSERT_NE( sBuffer, nullptr );
    stlFreeMsgBuffer( sBuffer );

    sBuffer = NULL;
    EXPECT_EQ( stlAllocMsgBuffer( -1, &sBuffer, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    // The caller's pointer stays null after the failure, so there is nothing to free.
    EXPECT_EQ( sBuffer, nullptr );
}

/*
 * Queues
 */
TEST_F( MsgQueueTest, MessagesTravelByTypeWithTheirLengths )
{
    stlMsgQueue sQueue;
    stlInt64    sLength = -1;

    MakeQueue( &sQueue, 7001 );
    EXPECT_EQ( sQueue.mKey, 7001 );

    // The queue receives type 1, then 2, then 3, so the receive order below can differ from the
    // send order only through the type argument.
    stlCopyToMsgBuffer( Buffer(), "one", 3, 1, &mErrorStack );
    ASSERT_EQ( stlSendMsgQueue( &sQueue, Buffer(), 3, &mErrorStack ), STL_SUCCESS );
    stlCopyToMsgBuffer( Buffer(), "second", 6, 2, &mErrorStack );
    ASSERT_EQ( stlSendMsgQueue( &sQueue, Buffer(), 6, &mErrorStack ), STL_SUCCESS );
    stlCopyToMsgBuffer( Buffer(), "", 0, 3, &mErrorStack );
    ASSERT_EQ( stlSendMsgQueue( &sQueue, Buffer(), 0, &mErrorStack ), STL_SUCCESS );

    /* the type selects; 0 takes the oldest of any type */
    ASSERT_EQ( stlRecvMsgQueue( &sQueue, Buffer(), 8192, 2, 0, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( Buffer()->mType, 2 );
    EXPECT_EQ( std::string( Buffer()->mText, (size_t)sLength ), "second" );

    // Type 0 takes the oldest message left. "second" is already gone, so this is "one" with type
    // 1.
    ASSERT_EQ( stlRecvMsgQueue( &sQueue, Buffer(), 8192, 0, 0, &sLength, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( Buffer()->mType, 1 );
    EXPECT_EQ( std::string( Buffer()->mText, (size_t)sLength ), "one" );

    ASSERT_EQ( stlRecvMsgQueue( &sQueue, Buffer(), 8192, 3, 0, &sLength, &mErrorStack ), STL_SUCCESS );
    // An empty message is received successfully with length 0; that is not the same as finding no
    // message.
    EXPECT_EQ( sLength, 0 );

    /* a longer message is cut only when the caller says so */
    stlCopyToMsgBuffer( Buffer(), "truncated", 9, 4, &mErrorStack );
    ASSERT_EQ( stlSendMsgQueue( &sQueue, Buffer(), 9, &mErrorStack ), STL_SUCCESS );
    // The nine bytes of "truncated" are cut to the limit of 5, and the remainder is lost with the
    // message instead of staying queued.
    ASSERT_EQ( stlRecvMsgQueue( &sQueue, Buffer(), 5, 4, STL_MSGQ_FLAG_NOERROR, &sLength, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( Buffer()->mText, (size_t)sLength ), "trunc" );

    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
    EXPECT_EQ( stlDestroyMsgQueue( &sQueue, &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( mqQueueExists( 7001 ) );
}

TEST_F( MsgQueueTest, GetOpensTheExistingQueueOrCreatesOne )
{
    stlMsgQueue sCreated;
    stlMsgQueue sOpened;
    stlMsgQueue sNew;

    MakeQueue( &sCreated, 7002 );
    ASSERT_EQ( stlGetMsgQueue( &sOpened, 7002, &mErrorStack ), STL_SUCCESS );
    // Equal ids show that the existing queue was opened and not replaced.
    EXPECT_EQ( sOpened.mQueueId, sCreated.mQueueId );

    EXPECT_FALSE( mqQueueExists( 7003 ) );
    ASSERT_EQ( stlGetMsgQueue( &sNew, 7003, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( mqQueueExists( 7003 ) );
    EXPECT_NE( sNew.mQueueId, sCreated.mQueueId );
}

TEST_F( MsgQueueTest, NewQueuesAreOwnerAndGroupReadWriteLessTheUmask )
{
    struct Case
    {
        mode_t   mUmask;
        unsigned mMode;
    };
    // The expected mode is 0660 with the umask bits cleared: 022 and 027 both leave 0640, 077
    // leaves 0600, and 0666 leaves nothing.
    const Case sCases[] = { { 0, 0660 }, { 022, 0640 }, { 027, 0640 }, { 077, 0600 }, { 0666, 0 } };
    stlInt32   sKey = 7100;

    for( const Case & sCase : sCases )
    {
        stlMsgQueue     sCreated;
        stlMsgQueue     sGot;
        struct msqid_ds sStat;
        // The umask belongs to the whole process. It is put back before the ASSERTs below, as one
        // of those could leave the test early with the changed mask still set.
        mode_t          sSaved = umask( sCase.mUmask );

        SCOPED_TRACE( sCase.mUmask );
        // The key moves on with each call, so both functions create a new queue; opening an
        // existing one would show the mode from an earlier case.
        EXPECT_EQ( stlCreateMsgQueue( &sCreated, sKey++, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( stlGetMsgQueue( &sGot, sKey++, &mErrorStack ), STL_SUCCESS );
        umask( sSaved );

        ASSERT_EQ( msgctl( sCreated.mQueueId, IPC_STAT, &sStat ), 0 );
        EXPECT_EQ( sStat.msg_perm.mode & 0777, sCase.mMode );
        ASSERT_EQ( msgctl( sGot.mQueueId, IPC_STAT, &sStat ), 0 );
        EXPECT_EQ( sStat.msg_perm.mode & 0777, sCase.mMode );
    }
}

/* One failing call on a fresh stack: one entry, its code and the system error suffix. */
struct MsgQueueErrorCase
{
    const char                                  * mName;
    // Receives the fresh stack to report on. The lambdas capture queues and buffers by reference,
    // so those must outlive the check.
    std::function<stlStatus( stlErrorStack * )>   mCall;
    stlInt32                                      mErrorCode;
    stlInt32                                      mErrNo;
    // The stq function named in the detail text, which is not the stl function that the case
    // calls.
    const char                                  * mFunction;
};

// Runs the cases in list order, so one case may rely on the state an earlier one left. The depth
// is asserted before the entry is read, since an empty stack has no last entry.
void mqCheckErrorCases( const std::vector<MsgQueueErrorCase> & aCases )
{
    for( const MsgQueueErrorCase & sCase : aCases )
    {
        stlErrorStack sErrorStack;

        SCOPED_TRACE( sCase.mName );
        STL_INIT_ERROR_STACK( &sErrorStack );
        EXPECT_EQ( sCase.mCall( &sErrorStack ), STL_FAILURE );
        ASSERT_EQ( stlGetErrorStackDepth( &sErrorStack ), 1 );
        EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), sCase.mErrorCode );
        EXPECT_EQ( stlGetLastErrorData( &sErrorStack )->mErrorLevel, STL_ERROR_LEVEL_ABORT );
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &sErrorStack ),
                      mqDetail( sCase.mErrNo, sCase.mFunction ).c_str() );
    }
}

TEST_F( MsgQueueTest, FailuresMapTheSystemErrorAndNameTheModuleFunction )
{
    stlMsgQueue    sQueue;
    stlMsgQueue    sOther;
    stlMsgQueue    sGone;
    stlInt64       sLength = -1;
    stlMsgBuffer * sBuffer = Buffer();

    MakeQueue( &sQueue, 7201 );
    MakeQueue( &sGone, 7202 );
    // The structure keeps the old id after the queue is destroyed, which gives the later cases an
    // id the kernel no longer knows.
    ASSERT_EQ( stlDestroyMsgQueue( &sGone, &mErrorStack ), STL_SUCCESS );

    stlCopyToMsgBuffer( sBuffer, "0123456789", 10, 1, &mErrorStack );
    // One message of type 1 and 10 bytes waits in the queue: too long for the 4-byte receive, and
    // of the wrong type for the receive of type 5.
    ASSERT_EQ( stlSendMsgQueue( &sQueue, sBuffer, 10, &mErrorStack ), STL_SUCCESS );

    // The cases share sBuffer, so those that send set its type just before the call; otherwise
    // they would inherit the 0 that an earlier case put there and fail for the wrong reason.
    mqCheckErrorCases( {
        { "exclusive create of an existing key",
          [&]( stlErrorStack * aStack ) { return stlCreateMsgQueue( &sOther, 7201, aStack ); },
          STL_ERRCODE_MESSAGE_QUEUE_EXISTS, EEXIST, "stqOpen" },
        { "receive into a smaller buffer",
          [&]( stlErrorStack * aStack ) { return stlRecvMsgQueue( &sQueue, sBuffer, 4, 1, 0, &sLength, aStack ); },
          STL_ERRCODE_RECEIVE_MESSAGE, E2BIG, "stqRecv" },
        { "no message of the type with no-wait",
          [&]( stlErrorStack * aStack )
          { return stlRecvMsgQueue( &sQueue, sBuffer, 8192, 5, STL_MSGQ_FLAG_NOWAIT, &sLength, aStack ); },
          STL_ERRCODE_NO_MESSAGE, ENOMSG, "stqRecv" },
        { "send of type 0",
          [&]( stlErrorStack * aStack )
          { sBuffer->mType = 0; return stlSendMsgQueue( &sQueue, sBuffer, 1, aStack ); },
          STL_ERRCODE_INVALID_ARGUMENT, EINVAL, "stqSend" },
        { "send of a negative length",
          [&]( stlErrorStack * aStack )
          { sBuffer->mType = 1; return stlSendMsgQueue( &sQueue, sBuffer, -1, aStack ); },
          STL_ERRCODE_INVALID_ARGUMENT, EINVAL, "stqSend" },
        { "send to a removed queue's id",
          [&]( stlErrorStack * aStack )
          { sBuffer->mType = 1; return stlSendMsgQueue( &sGone, sBuffer, 1, aStack ); },
          STL_ERRCODE_INVALID_ARGUMENT, EINVAL, "stqSend" },
        { "receive from a removed queue's id",
          [&]( stlErrorStack * aStack ) { return stlRecvMsgQueue( &sGone, sBuffer, 8192, 0, 0, &sLength, aStack ); },
          STL_ERRCODE_INVALID_ARGUMENT, EINVAL, "stqRecv" },
        { "destroy of a removed queue's id",
          [&]( stlErrorStack * aStack ) { return stlDestroyMsgQueue( &sGone, aStack ); },
          STL_ERRCODE_INVALID_ARGUMENT, EINVAL, "stqClose" },
    } );

    /* the message that did not fit is still there */
    ASSERT_EQ( stlRecvMsgQueue( &sQueue, sBuffer, 8192, 1, 0, &sLength, &mErrorStack ), STL_SUCCESS );
    // System V leaves a message in the queue when the receive fails with E2BIG, so the full text
    // can still be fetched.
    EXPECT_EQ( std::string( sBuffer->mText, (size_t)sLength ), "0123456789" );
}

TEST_F( MsgQueueTest, AnotherUserIsDeniedEveryOperation )
{
    struct Result
    {
        // Plain values and a fixed array, so that the child can write the structures through the
        // pipe as bytes.
        stlInt32 mErrorCode;
        char     mDetail[128];
    };
    stlMsgQueue sQueue;
    Result      sResults[4];
    int         sPipe[2];
    int         sStatus = 0;
    pid_t       sChild;

    if( geteuid() != 0 )
    {
        GTEST_SKIP() << "needs root to act as another user";
    }

    // A start-up queue is used because its mode is 0600, which shuts out other users whatever the
    // umask. The key found is stored straight into the queue's own field.
    ASSERT_EQ( stlCreateMsgQueue4Startup( &sQueue, &sQueue.mKey, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( pipe( sPipe ), 0 );

    sChild = fork();
    ASSERT_NE( sChild, -1 );
    if( sChild == 0 )
    {
        stlErrorStack  sErrorStack;
        stlMsgQueue    sOpened;
        stlMsgBuffer * sBuffer = NULL;
        stlInt64       sLength = 0;
        stlStatus      sOutcome[4];

        close( sPipe[0] );
        // The group is changed first: once the user id is no longer root, the process may not
        // change its group.
        if( ( setgid( 65534 ) != 0 ) || ( setuid( 65534 ) != 0 ) )
        {
            // Status 2 tells the parent to skip the test; the other non-zero statuses make it
            // fail.
            _exit( 2 );
        }
        STL_INIT_ERROR_STACK( &sErrorStack );
        if( stlAllocMsgBuffer( 16, &sBuffer, &sErrorStack ) != STL_SUCCESS )
        {
            _exit( 3 );
        }
        stlCopyToMsgBuffer( sBuffer, "x", 1, 1, &sErrorStack );

        sOutcome[0] = stlGetMsgQueue( &sOpened, sQueue.mKey, &sErrorStack );
        sResults[0] = { stlGetLastErrorCode( &sErrorStack ), "" };
        strcpy( sResults[0].mDetail, stlGetLastDetailErrorMessage( &sErrorStack ) );

        // The stack is emptied before each further call, so that the last entry is that call's
        // own.
        STL_INIT_ERROR_STACK( &sErrorStack );
        sOutcome[1] = stlSendMsgQueue( &sQueue, sBuffer, 1, &sErrorStack );
        sResults[1] = { stlGetLastErrorCode( &sErrorStack ), "" };
        strcpy( sResults[1].mDetail, stlGetLastDetailErrorMessage( &sErrorStack ) );

        STL_INIT_ERROR_STACK( &sErrorStack );
        sOutcome[2] = stlRecvMsgQueue( &sQueue, sBuffer, 16, 0, STL_MSGQ_FLAG_NOWAIT, &sLength, &sErrorStack );
        sResults[2] = { stlGetLastErrorCode( &sErrorStack ), "" };
        strcpy( sResults[2].mDetail, stlGetLastDetailErrorMessage( &sErrorStack ) );

        STL_INIT_ERROR_STACK( &sErrorStack );
        sOutcome[3] = stlDestroyMsgQueue( &sQueue, &sErrorStack );
        sResults[3] = { stlGetLastErrorCode( &sErrorStack ), "" };
        strcpy( sResults[3].mDetail, stlGetLastDetailErrorMessage( &sErrorStack ) );

        for( stlStatus sEach : sOutcome )
        {
            // Checked after the four calls have run, so that an operation that unexpectedly
            // succeeded ends the child with status 4.
            if( sEach != STL_FAILURE )
            {
                _exit( 4 );
            }
        }
        // The results take 4 * (4 + 128) = 528 bytes, which fits into the pipe's buffer. The child
        // can therefore write and exit although the parent reads only after waiting for it.
        _exit( ( write( sPipe[1], sResults, sizeof( sResults ) ) == (ssize_t)sizeof( sResults ) ) ? 0 : 5 );
    }

    // With the parent's write end closed, a read from an empty pipe returns at once instead of
    // waiting.
    close( sPipe[1] );
    ASSERT_EQ( waitpid( sChild, &sStatus, 0 ), sChild );
    if( WIFEXITED( sStatus ) && ( WEXITSTATUS( sStatus ) == 2 ) )
    {
        close( sPipe[0] );
        GTEST_SKIP() << "cannot change to another user";
    }
    ASSERT_TRUE( WIFEXITED( sStatus ) && ( WEXITSTATUS( sStatus ) == 0 ) ) << "child status " << sStatus;
    ASSERT_EQ( read( sPipe[0], sResults, sizeof( sResults ) ), (ssize_t)sizeof( sResults ) );
    close( sPipe[0] );

    // Opening, sending and receiving fail on permission with EACCES (13). Removing a queue is
    // reserved for its owner or creator and fails with EPERM (1), yet maps to the same error code.
    const char * sExpected[4] = { "stqOpen() returned errno(13)",
                                  "stqSend() returned errno(13)",
                                  "stqRecv() returned errno(13)",
                                  "stqClose() returned errno(1)" };
    for( int i = 0; i < 4; i++ )
    {
        SCOPED_TRACE( sExpected[i] );
        EXPECT_EQ( sResults[i].mErrorCode, STL_ERRCODE_ACCESS_MESSAGE_QUEUE );
        EXPECT_STREQ( sResults[i].mDetail, sExpected[i] );
    }
    // The refused destroy must have left the queue in place.
    EXPECT_TRUE( mqQueueExists( sQueue.mKey ) );
}

/* Lowers the namespace's queue limit for one test and puts it back. */
class MsgQueueLimit
{
public:
    explicit MsgQueueLimit( int aLimit )
    {
        int  sFd = open( "/proc/sys/kernel/msgmni", O_RDWR );
        char sText[32] = { 0 };

        // The old value is read first; if that fails, nothing is written and mSet stays false.
        if( ( sFd != -1 ) && ( read( sFd, sText, sizeof( sText ) - 1 ) > 0 ) )
        {
            mSaved = sText;
            std::string sNew = std::to_string( aLimit );
            // Written at offset 0 with pwrite because the read has already moved the file
            // position. A partial write counts as not set.
            mSet = ( pwrite( sFd, sNew.c_str(), sNew.size(), 0 ) == (ssize_t)sNew.size() );
        }
        if( sFd != -1 )
        {
            close( sFd );
        }
    }

    // Restoring in the destructor also covers a test that leaves early by a skip or a failed
    // ASSERT.
    ~MsgQueueLimit()
    {
        int sFd = open( "/proc/sys/kernel/msgmni", O_WRONLY );

        if( sFd != -1 )
        {
            // Writes back the saved text only after a successful change; otherwise mSaved may be
            // empty.
            if( mSet == true )
            {
                (void)!write( sFd, mSaved.c_str(), mSaved.size() );
            }
            close( sFd );
        }
    }

    bool        mSet = false;
    std::string mSaved;
};

TEST_F( MsgQueueTest, TheSystemQueueLimitIsInsufficientResourceAndEndsTheKeySearch )
{
    stlMsgQueue sQueue;
    stlInt32    sKey = 0;

    // This queue must exist before the limit drops to 1: it then uses up the allowance, and the
    // next creation fails with ENOSPC.
    MakeQueue( &sQueue, 7301 );
    MsgQueueLimit sLimit( 1 );
    if( sLimit.mSet == false )
    {
        GTEST_SKIP() << "cannot lower the queue limit";
    }

    // In the third case the key search must stop at the first ENOSPC and leave one entry. Going on
    // to further keys, as it does for a key in use, could not help.
    mqCheckErrorCases( {
        { "exclusive create",
          [&]( stlErrorStack * aStack ) { return stlCreateMsgQueue( &sQueue, 7302, aStack ); },
          STL_ERRCODE_INSUFFICIENT_RESOURCE, ENOSPC, "stqOpen" },
        { "open or create",
          [&]( stlErrorStack * aStack ) { return stlGetMsgQueue( &sQueue, 7303, aStack ); },
          STL_ERRCODE_INSUFFICIENT_RESOURCE, ENOSPC, "stqOpen" },
        { "start-up queue",
          [&]( stlErrorStack * aStack ) { return stlCreateMsgQueue4Startup( &sQueue, &sKey, aStack ); },
          STL_ERRCODE_INSUFFICIENT_RESOURCE, ENOSPC, "stqOpen" },
    } );
}

/*
 * Calls that wait: a queue removed under them, or a signal.  System V
 * calls are never restarted, whatever the handler's flags.
 */
struct BlockedCase
{
    const char * mName;
    // True waits in a send on a full queue, false in a receive from an empty one.
    bool         mSend;
    // True ends the wait by destroying the queue, false by a signal to the waiting thread.
    bool         mRemove;
    stlInt32     mErrorCode;
    stlInt32     mErrNo;
    const char * mFunction;
};

TEST_F( MsgQueueTest, AWaitingCallEndsWhenTheQueueIsRemovedOrASignalComes )
{
    const BlockedCase sCases[] =
    {
        { "receive, queue removed",  false, true,  STL_ERRCODE_MESSAGE_QUEUE_REMOVED, EIDRM, "stqRecv" },
        { "send, queue removed",     true,  true,  STL_ERRCODE_MESSAGE_QUEUE_REMOVED, EIDRM, "stqSend" },
        { "receive, interrupted",    false, false, STL_ERRCODE_RECEIVE_MESSAGE,       EINTR, "stqRecv" },
        { "send, interrupted",       true,  false, STL_ERRCODE_SEND_MESSAGE,          EINTR, "stqSend" },
    };
    struct sigaction sAction;
    struct sigaction sSaved;
    stlInt32         sKey = 7400;

    memset( &sAction, 0x00, sizeof( sAction ) );
    sAction.sa_handler = mqIgnoreSignal;
    // SA_RESTART is set deliberately, to show that the waiting calls still return with EINTR.
    sAction.sa_flags   = SA_RESTART;
    sigemptyset( &sAction.sa_mask );
    ASSERT_EQ( sigaction( SIGUSR1, &sAction, &sSaved ), 0 );

    for( const BlockedCase & sCase : sCases )
    {
        stlMsgQueue         sQueue;
        stlMsgBuffer      * sBuffer = NULL;
        stlErrorStack       sThreadStack;
        // Written by the thread and polled by the test, hence atomic; 0 means that the thread has
        // not started yet.
        std::atomic<pid_t>  sTid{ 0 };
        stlStatus           sResult = STL_SUCCESS;
        stlInt64            sLength = 0;
        long                sSyscall = sCase.mSend ? SYS_msgsnd : SYS_msgrcv;

        SCOPED_TRACE( sCase.mName );
        MakeQueue( &sQueue, sKey++ );
        ASSERT_EQ( stlAllocMsgBuffer( 1024, &sBuffer, &mErrorStack ), STL_SUCCESS );
        stlCopyToMsgBuffer( sBuffer, "", 0, 1, &mErrorStack );

        /* a full queue makes a sender wait */
        while( sCase.mSend && ( msgsnd( sQueue.mQueueId, sBuffer, 1024, IPC_NOWAIT ) == 0 ) )
        {
        }

        // The thread gets a stack of its own, as the test may push to mErrorStack while the call
        // is waiting.
        STL_INIT_ERROR_STACK( &sThreadStack );
        std::thread sThread( [&]()
        {
            // The kernel's thread id is needed for the path under /proc; the pthread handle would
            // not do.
            sTid = (pid_t)syscall( SYS_gettid );
            sResult = sCase.mSend ? stlSendMsgQueue( &sQueue, sBuffer, 1024, &sThreadStack )
                                  : stlRecvMsgQueue( &sQueue, sBuffer, 1024, 0, 0, &sLength, &sThreadStack );
        } );

        // Waits up to 10000 steps of about 1 ms until the thread is really blocked in the call.
        // Acting sooner would test something else: a removed id gives EINVAL instead of EIDRM, and
        // an early signal would interrupt nothing.
        for( int i = 0; ( i < 10000 ) && ( ( sTid == 0 ) || ( mqBlockedSyscall( sTid ) != sSyscall ) ); i++ )
        {
            usleep( 1000 );
        }
        EXPECT_EQ( mqBlockedSyscall( sTid ), sSyscall );

        if( sCase.mRemove )
        {
            EXPECT_EQ( stlDestroyMsgQueue( &sQueue, &mErrorStack ), STL_SUCCESS );
        }
        else
        {
            // Aimed at the waiting thread; a signal to the process could be delivered to another
            // one.
            pthread_kill( sThread.native_handle(), SIGUSR1 );
        }
        // The result, the length and the thread's stack may be read only after the join.
        sThread.join();

        EXPECT_EQ( sResult, STL_FAILURE );
        EXPECT_EQ( stlGetErrorStackDepth( &sThreadStack ), 1 );
        EXPECT_EQ( stlGetLastErrorCode( &sThreadStack ), sCase.mErrorCode );
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &sThreadStack ),
                      mqDetail( sCase.mErrNo, sCase.mFunction ).c_str() );
        stlFreeMsgBuffer( sBuffer );
    }

    // Restores the previous handling for the tests that run later in this process.
    sigaction( SIGUSR1, &sSaved, NULL );
}

/*
 * Start-up queue
 */
using StartupQueueTest = MsgQueueTest;

TEST_F( StartupQueueTest, KeysInUseAreSkippedWithoutATraceAndTheQueueIsPrivate )
{
    stlMsgQueue     sUsed1;
    stlMsgQueue     sUsed2;
    stlMsgQueue     sQueue;
    stlInt32        sKey = 0;
    struct msqid_ds sStat;

    // Occupies the first two keys of the search, 22581 and 22582, so 22583 is the first free one.
    MakeQueue( &sUsed1, STL_MSGQ_STARTUP_FIRST_KEY );
    MakeQueue( &sUsed2, STL_MSGQ_STARTUP_FIRST_KEY + 1 );

    /* the caller's own "exists" entry on top must survive the skipped ones */
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_MESSAGE_QUEUE_EXISTS, "caller's", &mErrorStack );

    ASSERT_EQ( stlCreateMsgQueue4Startup( &sQueue, &sKey, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sKey, 22583 );
    EXPECT_EQ( sQueue.mKey, 22583 );
    // The refused attempts at the two used keys must leave no entries, while the caller's entry
    // with the same error code stays. Clearing by code alone would lose it.
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "caller's" );

    /* other users may not send reports, whatever the umask */
    ASSERT_EQ( msgctl( sQueue.mQueueId, IPC_STAT, &sStat ), 0 );
    EXPECT_EQ( sStat.msg_perm.mode & 0777, 0600u );
}

/* An error stack with two entries, as a started program sends it. */
void mqMakeImage( stlErrorStack * aImage )
{
    // Zeroing the whole structure first gives the unused entries defined, terminated texts, so
    // cases that raise the top index see valid strings there.
    memset( aImage, 0x00, sizeof( *aImage ) );
    STL_INIT_ERROR_STACK( aImage );
    mqPushChildErrors( aImage );
}

struct ImageCase
{
    const char                        * mName;
    // Changes one thing in an otherwise valid image, so a refusal can have no other cause.
    std::function<void( stlErrorStack * )> mBreak;
    bool                                mValid;
};

TEST_F( StartupQueueTest, AReceivedStackImageIsCheckedBeforeItIsUsed )
{
    // The pairs mark the limits: top index -1 to 3, frame count up to 50, and error levels above
    // -1 and below 3. The image has two entries, so texts at index 0 and 1 are checked, while
    // index 2 lies above the top and may hold anything.
    const ImageCase sCases[] =
    {
        { "two entries",               []( stlErrorStack * ) {},                              true },
        { "empty",                     []( stlErrorStack * s ) { s->mTop = -1; },             true },
        { "four entries",              []( stlErrorStack * s ) { s->mTop = 3; },              true },
        { "fifty frames",              []( stlErrorStack * s ) { s->mCallStackFrameCount = 50; }, true },
        { "top index 4",               []( stlErrorStack * s ) { s->mTop = 4; },              false },
        { "top index -2",              []( stlErrorStack * s ) { s->mTop = -2; },             false },
        { "huge top index",            []( stlErrorStack * s ) { s->mTop = 0x7FFFFFFF; },     false },
        { "51 frames",                 []( stlErrorStack * s ) { s->mCallStackFrameCount = 51; }, false },
        { "negative frame count",      []( stlErrorStack * s ) { s->mCallStackFrameCount = -1; }, false },
        { "unterminated message",
          []( stlErrorStack * s ) { memset( s->mErrorData[1].mErrorMessage, 'm', STL_MAX_ERROR_MESSAGE ); },
          false },
        { "unterminated detail",
          []( stlErrorStack * s ) { memset( s->mErrorData[0].mDetailErrorMessage, 'd', STL_MAX_ERROR_DETAIL ); },
          false },
        { "unterminated text above the top is not read",
          []( stlErrorStack * s ) { memset( s->mErrorData[2].mErrorMessage, 'm', STL_MAX_ERROR_MESSAGE ); },
          true },
        { "level 3",                   []( stlErrorStack * s ) { s->mErrorData[0].mErrorLevel = 3; }, false },
        { "level -1",                  []( stlErrorStack * s ) { s->mErrorData[1].mErrorLevel = -1; }, false },
    };

    for( const ImageCase & sCase : sCases )
    {
        stlErrorStack sImage;

        SCOPED_TRACE( sCase.mName );
        // Built anew for each case, so no change carries over into the next one.
        mqMakeImage( &sImage );
        sCase.mBreak( &sImage );
        EXPECT_EQ( stqIsValidErrorStackImage( &sImage ), sCase.mValid ? STL_TRUE : STL_FALSE );
    }
}

/*
 * The started program's report
 */
using WakeupTest = MsgQueueTest;

TEST_F( WakeupTest, AnEmptyStackReportsStartedWithAnEmptyMessageOfType1 )
{
    stlMsgQueue sQueue;
    stlInt64    sLength = -1;

    MakeQueue( &sQueue, 7501 );
    ASSERT_EQ( stlWakeupExecProc( 7501, &mErrorStack ), STL_SUCCESS );

    // With no-wait a missing report fails at once instead of hanging the test. Type 0 takes
    // whatever was sent, and the type is checked afterwards.
    ASSERT_EQ( stlRecvMsgQueue( &sQueue, Buffer(), 8192, 0, STL_MSGQ_FLAG_NOWAIT, &sLength, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( Buffer()->mType, 1 );
    EXPECT_EQ( sLength, 0 );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( WakeupTest, AStackWithErrorsReportsItsWhole6600ByteImage )
{
    stlMsgQueue sQueue;
    stlInt64    sLength = -1;

    MakeQueue( &sQueue, 7502 );
    // The whole structure is sent, unused entries included, so its bytes are given defined values
    // first.
    memset( &mErrorStack, 0x00, sizeof( mErrorStack ) );
    STL_INIT_ERROR_STACK( &mErrorStack );
    mqPushChildErrors( &mErrorStack );
    ASSERT_EQ( stlWakeupExecProc( 7502, &mErrorStack ), STL_SUCCESS );
    // Reporting must leave the sender's own stack as it was.
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 2 );

    ASSERT_EQ( stlRecvMsgQueue( &sQueue, Buffer(), 8192, 0, STL_MSGQ_FLAG_NOWAIT, &sLength, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( Buffer()->mType, 1 );
    // The image travels as raw bytes between two processes, so both must agree on its size. A
    // change to stlErrorStack alters this number.
    ASSERT_EQ( sLength, 6600 );
    EXPECT_EQ( memcmp( Buffer()->mText, &mErrorStack, 6600 ), 0 );
}

TEST_F( WakeupTest, AQueueThatIsGoneIsNotCreatedAgain )
{
    // Opening a missing queue gives ENOENT, which is reported as a removed queue: for the started
    // program it means that the launcher is no longer waiting.
    mqCheckErrorCases( {
        { "no queue of the key",
          []( stlErrorStack * aStack ) { return stlWakeupExecProc( 7503, aStack ); },
          STL_ERRCODE_MESSAGE_QUEUE_REMOVED, ENOENT, "stqOpen" },
    } );
    EXPECT_FALSE( mqQueueExists( 7503 ) );

    /* the private key would create a queue that nobody reads */
    EXPECT_EQ( stlWakeupExecProc( IPC_PRIVATE, &mErrorStack ), STL_FAILURE );
    // The key is refused before any system call, as an argument error.
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    struct msginfo sInfo;
    // With MSG_INFO the msgpool field holds the number of existing queues, so 0 proves that the
    // refused private key created none.
    msgctl( 0, MSG_INFO, (struct msqid_ds *)&sInfo );
    EXPECT_EQ( sInfo.msgpool, 0 ) << "a queue was created";
}

/*
 * Waiting for the report: who sent what
 */
enum class MqSender { CHILD, OTHER };

struct MqMessage
{
    // The wait tells messages apart by the process that sent them, so the test has to send from
    // the right one.
    MqSender mSender;
    long     mType;
    // Bytes after the type field, as msgsnd counts them.
    size_t   mSize;
};

struct WaitCase
{
    const char           * mName;
    std::vector<MqMessage> mMessages;     /* in the order they are sent */
    stlStatus              mStatus;
    stlInt64               mLength;       /* of the report taken */
    stlInt32               mErrorCode;
    const char           * mDetail;       /* the failure's detail */
};

/*
 * Sends the messages in order, those of the child from a child process
 * that then exits; returns that process's id, not yet reaped.
 */
pid_t mqSendInOrder( const stlMsgQueue * aQueue, const std::vector<MqMessage> & aMessages )
{
    // Room for the type and 8192 bytes of text, enough for the largest message in the cases, 8000
    // bytes.
    std::vector<char> sBuffer( sizeof( long ) + 8192, 'r' );
    // Two pipes make the processes take turns: sGo tells the child to send its next message, sDone
    // tells the parent that it has been sent.
    int               sGo[2];
    int               sDone[2];
    char              sByte = 0;
    pid_t             sChild;
    siginfo_t         sInfo;

    if( ( pipe( sGo ) != 0 ) || ( pipe( sDone ) != 0 ) )
    {
        return -1;
    }

    sChild = fork();
    if( sChild == 0 )
    {
        close( sGo[1] );
        close( sDone[0] );
        for( const MqMessage & sMessage : aMessages )
        {
            // Both processes walk the same list, and the child passes over the messages that the
            // parent sends.
            if( sMessage.mSender != MqSender::CHILD )
            {
                continue;
            }
            // Blocks until it is the child's turn. A closed pipe gives 0 and ends the child
            // instead of letting it send out of order.
            if( read( sGo[0], &sByte, 1 ) != 1 )
            {
                _exit( 2 );
            }
            memcpy( sBuffer.data(), &sMessage.mType, sizeof( long ) );
            sByte = ( msgsnd( aQueue->mQueueId, sBuffer.data(), sMessage.mSize, 0 ) == 0 ) ? 1 : 0;
            (void)!write( sDone[1], &sByte, 1 );
        }
        _exit( 0 );
    }
    // Each side closes the ends it does not use, so that a read notices when the other process is
    // gone.
    close( sGo[0] );
    close( sDone[1] );

    for( const MqMessage & sMessage : aMessages )
    {
        if( sMessage.mSender == MqSender::CHILD )
        {
            EXPECT_EQ( write( sGo[1], &sByte, 1 ), 1 );
            // Waiting for the answer before going on is what keeps the queue in list order across
            // the two processes.
            EXPECT_EQ( read( sDone[0], &sByte, 1 ), 1 );
            EXPECT_EQ( sByte, 1 ) << "the child could not send";
        }
        else
        {
            memcpy( sBuffer.data(), &sMessage.mType, sizeof( long ) );
            EXPECT_EQ( msgsnd( aQueue->mQueueId, sBuffer.data(), sMessage.mSize, 0 ), 0 );
        }
    }
    close( sGo[1] );
    close( sDone[0] );

    /* ended, and left for the wait to find */
    EXPECT_EQ( waitid( P_PID, (id_t)sChild, &sInfo, WEXITED | WNOWAIT ), 0 );

    // WNOWAIT above left the exit status in place, so the wait under test can still see it and the
    // caller must reap the child.
    return sChild;
}

using StartupWaitTest = MsgQueueTest;

TEST_F( StartupWaitTest, OnlyTheChildsLoneReportIsTaken )
{
    // The receive limit is 6600 bytes. A stack image just fits, while 8000 bytes from the child
    // fail with E2BIG (7); the same size from another sender is discarded without that error. Two
    // messages of different senders are refused in either order.
    const WaitCase sCases[] =
    {
        { "the child's empty report",
          { { MqSender::CHILD, 1, 0 } },
          STL_SUCCESS, 0, 0, "" },
        { "the child's stack image",
          { { MqSender::CHILD, 1, 6600 } },
          STL_SUCCESS, 6600, 0, "" },
        { "another sender's lone report is dropped",
          { { MqSender::OTHER, 1, 0 } },
          STL_FAILURE, 0, STL_ERRCODE_RECEIVE_MESSAGE, "exited with status 0 before reporting its start-up" },
        { "another sender's oversized message is dropped",
          { { MqSender::OTHER, 1, 8000 } },
          STL_FAILURE, 0, STL_ERRCODE_RECEIVE_MESSAGE, "exited with status 0 before reporting its start-up" },
        { "the child's message of another type is no report",
          { { MqSender::CHILD, 2, 0 } },
          STL_FAILURE, 0, STL_ERRCODE_RECEIVE_MESSAGE, "exited with status 0 before reporting its start-up" },
        { "the child's oversized report does not fit",
          { { MqSender::CHILD, 1, 8000 } },
          STL_FAILURE, 0, STL_ERRCODE_RECEIVE_MESSAGE, "stqRecv() returned errno(7)" },
        { "the child's report, then another sender's: refused",
          { { MqSender::CHILD, 1, 0 }, { MqSender::OTHER, 1, 6600 } },
          STL_FAILURE, 0, STL_ERRCODE_RECEIVE_MESSAGE, "holds messages of unknown senders" },
        { "another sender's report, then the child's: refused",
          { { MqSender::OTHER, 1, 0 }, { MqSender::CHILD, 1, 6600 } },
          STL_FAILURE, 0, STL_ERRCODE_RECEIVE_MESSAGE, "holds messages of unknown senders" },
    };

    for( const WaitCase & sCase : sCases )
    {
        stlMsgQueue sQueue;
        stlInt32    sKey    = 0;
        stlInt64    sLength = -1;
        pid_t       sChild;
        int         sStatus = 0;

        SCOPED_TRACE( sCase.mName );
        STL_INIT_ERROR_STACK( &mErrorStack );
        // A new queue for each case, as a refused case may leave messages behind.
        ASSERT_EQ( stlCreateMsgQueue4Startup( &sQueue, &sKey, &mErrorStack ), STL_SUCCESS );

        sChild = mqSendInOrder( &sQueue, sCase.mMessages );
        // Must stop here on -1: waitpid with -1 further down would wait for whatever child exists.
        ASSERT_GT( sChild, 0 );

        // The child has already ended and its messages are queued, so the outcome does not depend
        // on timing.
        EXPECT_EQ( stqWaitStartupReport( &sQueue, (stlInt32)sChild, Buffer(), 6600, &sLength, &mErrorStack ),
                   sCase.mStatus );
        if( sCase.mStatus == STL_SUCCESS )
        {
            EXPECT_EQ( sLength, sCase.mLength );
            EXPECT_EQ( Buffer()->mType, 1 );
            EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
        }
        else
        {
            EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), sCase.mErrorCode );
            // Looks for a part of the text, because the detail may hold more around it.
            EXPECT_NE( std::string( stlGetLastDetailErrorMessage( &mErrorStack ) ).find( sCase.mDetail ),
                       std::string::npos )
                << stlGetLastDetailErrorMessage( &mErrorStack );
        }

        /* the wait leaves the process to its parent */
        EXPECT_EQ( waitpid( sChild, &sStatus, 0 ), sChild );
        EXPECT_EQ( stlDestroyMsgQueue( &sQueue, &mErrorStack ), STL_SUCCESS );
    }
}

/*
 * The whole handshake, with this program started as the child
 */
struct StartupCase
{
    // Shown in the failure trace.
    const char          * mName;
    const char          * mMode;          /* NULL: a program that does not exist */
    stlStatus             mStatus;
    std::vector<stlInt32> mCodes;         /* the caller's stack afterwards, oldest first */
    const char          * mDetail;        /* part of the newest entry's detail */
    // Checked with the status the test reaps itself, independently of what the launcher reported.
    int                   mExitCode;      /* -1: killed */
};

// Entry 0 is the oldest. The depth is asserted first, so the loop does not read entries above the
// top.
void mqCheckStack( const stlErrorStack * aErrorStack, const std::vector<stlInt32> & aCodes )
{
    ASSERT_EQ( stlGetErrorStackDepth( aErrorStack ), (stlInt32)aCodes.size() );
    for( size_t i = 0; i < aCodes.size(); i++ )
    {
        EXPECT_EQ( aErrorStack->mErrorData[i].mErrorCode, aCodes[i] ) << "entry " << i;
    }
}

using ExecuteProcAndWaitTest = MsgQueueTest;

TEST_F( ExecuteProcAndWaitTest, TheChildsReportDecidesAndADeadChildIsAFailure )
{
    // The first code in each list is the caller's own entry, pushed before the call; the codes
    // after it are what the launcher added.
    const StartupCase sCases[] =
    {
        { "started", "started", STL_SUCCESS,
          { STL_ERRCODE_INSUFFICIENT_RESOURCE }, "", 0 },
        { "failed: its errors are appended", "failed", STL_FAILURE,
          { STL_ERRCODE_INSUFFICIENT_RESOURCE, STL_ERRCODE_OPEN_FILE, STL_ERRCODE_NOT_ENOUGH_MEMORY }, "", 1 },
        { "a fake success from another process is ignored", "foreign-first", STL_FAILURE,
          { STL_ERRCODE_INSUFFICIENT_RESOURCE, STL_ERRCODE_OPEN_FILE, STL_ERRCODE_NOT_ENOUGH_MEMORY }, "", 1 },
        { "exited without a report", "exit", STL_FAILURE,
          { STL_ERRCODE_INSUFFICIENT_RESOURCE, STL_ERRCODE_RECEIVE_MESSAGE },
          "exited with status 3 before reporting its start-up", 3 },
        { "killed before its report", "killed", STL_FAILURE,
          { STL_ERRCODE_INSUFFICIENT_RESOURCE, STL_ERRCODE_RECEIVE_MESSAGE },
          "was terminated by signal 9 before reporting its start-up", -1 },
        { "a broken stack image", "malformed", STL_FAILURE,
          { STL_ERRCODE_INSUFFICIENT_RESOURCE, STL_ERRCODE_RECEIVE_MESSAGE },
          "malformed error stack in the start-up report", 1 },
        { "a program that cannot be executed", NULL, STL_FAILURE,
          { STL_ERRCODE_INSUFFICIENT_RESOURCE, STL_ERRCODE_MESSAGE_QUEUE_REMOVED }, "", 255 },
    };
    std::string sSelf = mqSelfPath();

    for( const StartupCase & sCase : sCases )
    {
        std::string sMode    = ( sCase.mMode != NULL ) ? sCase.mMode : "";
        std::string sProgram = ( sCase.mMode != NULL ) ? sSelf : "/nonexistent/stl-mq-program";
        std::string sFlag    = MQ_CHILD_FLAG;
        // The array points into the strings declared just above, which must live until the call
        // returns. NULL ends the list.
        stlChar   * sArgv[]  = { sProgram.data(), sFlag.data(), sMode.data(), NULL };
        int         sStatus  = 0;

        SCOPED_TRACE( sCase.mName );
        STL_INIT_ERROR_STACK( &mErrorStack );
        // An existing entry shows that results are appended to the caller's stack and do not
        // replace it.
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INSUFFICIENT_RESOURCE, "caller's", &mErrorStack );

        EXPECT_EQ( stlExecuteProcAndWait( sArgv, &mErrorStack ), sCase.mStatus );
        mqCheckStack( &mErrorStack, sCase.mCodes );
        EXPECT_NE( std::string( stlGetLastDetailErrorMessage( &mErrorStack ) ).find( sCase.mDetail ),
                   std::string::npos )
            << stlGetLastDetailErrorMessage( &mErrorStack );
        EXPECT_STREQ( mErrorStack.mErrorData[0].mDetailErrorMessage, "caller's" );

        // Three entries mean the caller's one plus the two from the child, so this picks the cases
        // in which a stack image was taken over.
        if( sCase.mCodes.size() == 3 )
        {
            /* the child's entries as it pushed them */
            EXPECT_STREQ( mErrorStack.mErrorData[1].mErrorMessage, "Unable to open the file 'x'" );
            EXPECT_STREQ( mErrorStack.mErrorData[1].mDetailErrorMessage, "a.txt" );
            EXPECT_STREQ( mErrorStack.mErrorData[2].mErrorMessage, "Not enough memory" );
        }

        /* the queue is gone on every path; the child is left to its parent */
        EXPECT_FALSE( mqQueueExists( STL_MSGQ_STARTUP_FIRST_KEY ) );
        // The launcher does not hand back the process id, so any child is accepted; no other is
        // running at this point. Reaping it here also keeps it out of the next case.
        ASSERT_GT( waitpid( -1, &sStatus, 0 ), 0 );
        if( sCase.mExitCode >= 0 )
        {
            EXPECT_TRUE( WIFEXITED( sStatus ) );
            EXPECT_EQ( WEXITSTATUS( sStatus ), sCase.mExitCode );
        }
        else
        {
            EXPECT_TRUE( WIFSIGNALED( sStatus ) && ( WTERMSIG( sStatus ) == SIGKILL ) );
        }
    }
}

TEST_F( ExecuteProcAndWaitTest, TheProgramGetsItsArgumentsAndTheFirstFreeKeyLast )
{
    stlMsgQueue sUsed1;
    stlMsgQueue sUsed2;
    std::string sSelf  = mqSelfPath();
    std::string sFlag  = MQ_CHILD_FLAG;
    std::string sMode  = "echo-args";
    std::string sA     = "a b";
    std::string sEmpty = "";
    stlChar   * sArgv[] = { sSelf.data(), sFlag.data(), sMode.data(), sA.data(), sEmpty.data(), NULL };
    int         sStatus = 0;

    // With 22581 and 22582 taken, the key passed to the program must be 22583.
    MakeQueue( &sUsed1, STL_MSGQ_STARTUP_FIRST_KEY );
    MakeQueue( &sUsed2, STL_MSGQ_STARTUP_FIRST_KEY + 1 );

    EXPECT_EQ( stlExecuteProcAndWait( sArgv, &mErrorStack ), STL_FAILURE );
    // The child echoes its arguments from index 1, so the key has to stand after the caller's own
    // arguments.
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ),
                  MQ_CHILD_FLAG " echo-args a b  --msgqkey=22583" );
    EXPECT_GT( waitpid( -1, &sStatus, 0 ), 0 );
    // The queue of the other user of the key stays, while the launcher's own is removed.
    EXPECT_TRUE( mqQueueExists( STL_MSGQ_STARTUP_FIRST_KEY ) );
    EXPECT_FALSE( mqQueueExists( STL_MSGQ_STARTUP_FIRST_KEY + 2 ) );
}

TEST_F( ExecuteProcAndWaitTest, EighteenArgumentsAreTheMostAndNothingStartsBeyond )
{
    std::string              sSelf = mqSelfPath();
    std::vector<std::string> sWords = { sSelf, MQ_CHILD_FLAG, "echo-args" };
    std::vector<stlChar *>   sArgv;
    std::string              sExpected = MQ_CHILD_FLAG " echo-args";
    int                      sStatus = 0;

    // Adds w3 to w17, 15 words, to the three already there, which makes 18.
    for( int i = 3; i < 18; i++ )
    {
        sWords.push_back( "w" + std::to_string( i ) );
        sExpected += " w" + std::to_string( i );
    }
    sExpected += " --msgqkey=22581";
    for( std::string & sWord : sWords )
    {
        // These pointers lead into the strings, and short texts are stored inside the string
        // objects. sWords must therefore not grow any more once they are taken.
        sArgv.push_back( sWord.data() );
    }
    sArgv.push_back( NULL );

    /* 18 before the NULL */
    EXPECT_EQ( stlExecuteProcAndWait( sArgv.data(), &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
    // The whole text must match, which shows that the eighteenth word and the key both arrived.
    EXPECT_EQ( stlGetLastDetailErrorMessage( &mErrorStack ), sExpected );
    EXPECT_GT( waitpid( -1, &sStatus, 0 ), 0 );

    /* 19: refused before anything is created or started */
    std::string sExtra = "w18";
    // The extra word replaces the old NULL as the nineteenth argument, and a new NULL is added
    // after it.
    sArgv.back() = sExtra.data();
    sArgv.push_back( NULL );
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlExecuteProcAndWait( sArgv.data(), &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    // With WNOHANG, -1 and ECHILD mean that there is no child at all; a running one would give 0.
    // The earlier child has to be reaped above for this to hold.
    EXPECT_EQ( waitpid( -1, &sStatus, WNOHANG ), -1 );
    EXPECT_EQ( errno, ECHILD );
    EXPECT_FALSE( mqQueueExists( STL_MSGQ_STARTUP_FIRST_KEY ) );

    /* no program at all */
    stlChar * sNone[] = { NULL };
    // Emptied again so that the code read below comes from this call and not from the one before.
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlExecuteProcAndWait( sNone, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    STL_INIT_ERROR_STACK( &mErrorStack );
    // A missing argument list is refused in the same way as one without a program.
    EXPECT_EQ( stlExecuteProcAndWait( NULL, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
}

}  // namespace
