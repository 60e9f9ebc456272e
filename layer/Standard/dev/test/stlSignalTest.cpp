/*
 * stlSignalTest.cpp: handler installation (one- and three-argument forms),
 * the mask a handler runs with, no automatic restart, process and thread
 * masks, the sender of a signal, and abort.
 */
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>

namespace
{

// SetUp and TearDown walk this list by index, in step with mSaved. A test that installs a handler
// for another signal must add it here, or the handler leaks into later tests.
const int gTouchedSignals[] = { SIGUSR1, SIGUSR2, SIGHUP, SIGTERM, SIGQUIT, SIGABRT };
// The signals that the calls for controllable signals are expected to act on. SIGUSR1 is left out
// on purpose and serves as the one that must stay unaffected.
const int gControllable[]   = { SIGHUP, SIGTERM, SIGQUIT, SIGABRT };

/* Saves the handlers and the mask a test changes, and puts them back. */
class SignalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for( size_t i = 0; i < std::size( gTouchedSignals ); i++ )
        {
            // With no new action given, sigaction only reads the current one.
            sigaction( gTouchedSignals[i], NULL, &mSaved[i] );
        }
        pthread_sigmask( SIG_SETMASK, NULL, &mSavedMask );
        STL_INIT_ERROR_STACK( &mErrorStack );
        // The value is static, so a signal number from an earlier test would otherwise look like a
        // handled signal.
        gHandled = 0;
    }

    void TearDown() override
    {
        // The mask goes back before the handlers. A signal still pending is then delivered to the
        // test's handler; in the other order it could meet the restored default action, which for
        // SIGUSR1 ends the process.
        pthread_sigmask( SIG_SETMASK, &mSavedMask, NULL );
        for( size_t i = 0; i < std::size( gTouchedSignals ); i++ )
        {
            sigaction( gTouchedSignals[i], &mSaved[i], NULL );
        }
    }

    // Reads the calling thread's mask without changing it, because the new set is NULL. An invalid
    // signal number gives -1 from sigismember and so counts as not blocked.
    static bool IsBlocked( int aSignalNo )
    {
        sigset_t sMask;

        pthread_sigmask( SIG_SETMASK, NULL, &sMask );
        return sigismember( &sMask, aSignalNo ) == 1;
    }

    struct sigaction mSaved[std::size( gTouchedSignals )];
    sigset_t         mSavedMask;
    stlErrorStack    mErrorStack;

public:
    // Handlers are free functions with no fixture object, so they report through static members.
    // This type may be written from a handler and read by the interrupted code.
    static inline volatile sig_atomic_t gHandled = 0;
    static inline sigset_t              gMaskInHandler;
    // The value -1 means no origin was recorded, which differs from 0, the answer for a signal
    // that no process sent.
    static inline stlInt32              gOriginInHandler = -1;
};

// Saves the mask as it is while the handler runs: the thread's own mask, the installed sa_mask and
// the signal being handled.
void CountingHandler( stlInt32 aSignalNo )
{
    SignalTest::gHandled = aSignalNo;
    pthread_sigmask( SIG_SETMASK, NULL, &SignalTest::gMaskInHandler );
}

// Does nothing; its address is what matters, as a value to compare with, and it returns normally,
// which the abort test needs.
void OtherHandler( stlInt32 aSignalNo )
{
    (void)aSignalNo;
}

// Uses an error stack of its own, since the fixture's is out of reach here. The origin starts at
// -1, so a lookup that writes nothing cannot pass for a real process id.
void InfoHandler( stlInt32 aSignalNo, void * aSigInfo, void * aContext )
{
    stlErrorStack sErrorStack;
    stlInt32      sOrigin = -1;

    STL_INIT_ERROR_STACK( &sErrorStack );
    (void)stlGetSignalOriginProcess( aSigInfo, &sOrigin, &sErrorStack );
    SignalTest::gOriginInHandler = sOrigin;
    SignalTest::gHandled = aSignalNo;
    pthread_sigmask( SIG_SETMASK, NULL, &SignalTest::gMaskInHandler );
    (void)aContext;
}

TEST_F( SignalTest, HandlerRunsWithTheOtherControllableSignalsBlocked )
{
    for( int sSignalNo : { SIGUSR1, SIGHUP, SIGTERM, SIGQUIT } )
    {
        struct sigaction sInstalled;

        SCOPED_TRACE( strsignal( sSignalNo ) );
        ASSERT_EQ( stlSetSignalHandler( sSignalNo, CountingHandler, NULL, &mErrorStack ), STL_SUCCESS );

        ASSERT_EQ( sigaction( sSignalNo, NULL, &sInstalled ), 0 );
        EXPECT_EQ( sInstalled.sa_flags & SA_RESTART, 0 );
        EXPECT_EQ( sInstalled.sa_flags & SA_SIGINFO, 0 );
        for( int sOther : gControllable )
        {
            // The installed mask holds the other controllable signals but not the handled one. For
            // SIGHUP that is SIGTERM, SIGQUIT and SIGABRT; for SIGUSR1, which is not in the group,
            // it is all four.
            EXPECT_EQ( sigismember( &sInstalled.sa_mask, sOther ), sOther == sSignalNo ? 0 : 1 )
                << strsignal( sOther );
        }

        gHandled = 0;
        // raise returns only after the handler has run, so the result can be checked at once.
        raise( sSignalNo );
        ASSERT_EQ( gHandled, sSignalNo );
        for( int sOther : gControllable )
        {
            // Inside the handler all four are blocked even for SIGHUP, because the system adds the
            // signal being handled unless SA_NODEFER is set.
            EXPECT_EQ( sigismember( &gMaskInHandler, sOther ), 1 ) << "while handling: " << strsignal( sOther );
        }
    }
}

TEST_F( SignalTest, PreviousHandlerIsGivenBack )
{
    stlSignalFunc   sOld   = NULL;
    stlSignalExFunc sOldEx = NULL;

    // Sets a known starting point, so the first handler given back does not depend on the test
    // runner.
    ASSERT_EQ( stlSetSignalHandler( SIGUSR1, STL_SIGNAL_DEFAULT, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlSetSignalHandler( SIGUSR1, CountingHandler, &sOld, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sOld, STL_SIGNAL_DEFAULT );
    ASSERT_EQ( stlSetSignalHandler( SIGUSR1, STL_SIGNAL_IGNORE, &sOld, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sOld, CountingHandler );
    ASSERT_EQ( stlSetSignalHandlerEx( SIGUSR1, InfoHandler, &sOldEx, &mErrorStack ), STL_SUCCESS );
    // The ignore setting was made through the one-argument call and is given back here as the
    // matching three-argument constant.
    EXPECT_EQ( sOldEx, STL_SIGNAL_EX_IGNORE );
    ASSERT_EQ( stlSetSignalHandler( SIGUSR1, OtherHandler, &sOld, &mErrorStack ), STL_SUCCESS );
    // The old handler comes back through the one-argument type although it takes three arguments.
    // Only the address is compared; calling it through sOld would be undefined.
    EXPECT_EQ( (void *)sOld, (void *)InfoHandler );
}

TEST_F( SignalTest, ThreeArgumentHandlerLearnsTheSendingProcess )
{
    struct sigaction sInstalled;

    ASSERT_EQ( stlSetSignalHandlerEx( SIGUSR2, InfoHandler, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( sigaction( SIGUSR2, NULL, &sInstalled ), 0 );
    EXPECT_NE( sInstalled.sa_flags & SA_SIGINFO, 0 );
    EXPECT_EQ( sInstalled.sa_flags & SA_RESTART, 0 );
    EXPECT_EQ( sigismember( &sInstalled.sa_mask, SIGHUP ), 1 );

    /* kill, sigqueue and tgkill are sent by a process: its id */
    gOriginInHandler = -1;
    // The signal is not blocked and this is the only thread expected to take it, so it is handled
    // before kill returns.
    ASSERT_EQ( kill( getpid(), SIGUSR2 ), 0 );
    EXPECT_EQ( gHandled, SIGUSR2 );
    EXPECT_EQ( gOriginInHandler, getpid() );

    union sigval sValue;
    sValue.sival_int = 0;
    // Reset before each send, so an id left by the previous one cannot satisfy the check.
    gOriginInHandler = -1;
    ASSERT_EQ( sigqueue( getpid(), SIGUSR2, sValue ), 0 );
    EXPECT_EQ( gOriginInHandler, getpid() );

    gOriginInHandler = -1;
    ASSERT_EQ( raise( SIGUSR2 ), 0 );
    EXPECT_EQ( gOriginInHandler, getpid() );
}

TEST_F( SignalTest, OriginIsZeroWhenNoProcessSentTheSignal )
{
    siginfo_t sInfo;
    stlInt32  sOrigin = -1;

    // Missing signal information is not an error: the call succeeds and gives origin 0.
    ASSERT_EQ( stlGetSignalOriginProcess( NULL, &sOrigin, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sOrigin, 0 );

    for( int sCode : std::initializer_list<int>{ SI_KERNEL, SI_TIMER, SEGV_MAPERR } )
    {
        memset( &sInfo, 0, sizeof( sInfo ) );
        sInfo.si_code = sCode;
        // A plausible id is planted on purpose. For these codes the field does not name a sender,
        // so the result must be 0 and not 1234.
        sInfo.si_pid  = 1234;
        sOrigin = -1;
        ASSERT_EQ( stlGetSignalOriginProcess( &sInfo, &sOrigin, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sOrigin, 0 ) << "code " << sCode;
    }
}

// The sender thread and the reading thread share this object, so the end flag is atomic. It lives
// on the test's stack and must outlast the thread.
struct SenderArg
{
    pthread_t         mTarget;
    int               mWriteFd;
    std::atomic<bool> mReadReturned{ false };
};

// One signal is not enough, as it may arrive before the read has begun and interrupt nothing.
// Sending 500 times with 10 ms pauses gives the 5 s limit.
void * SignalSender( void * aArg )
{
    SenderArg * sArg = (SenderArg *)aArg;

    /* signal until the read has returned; after 5 s a byte ends a restarted read */
    for( stlInt32 i = 0; i < 500 && !sArg->mReadReturned; i++ )
    {
        // Aimed at the reading thread; a signal to the whole process could be taken by this thread
        // and leave the read alone.
        pthread_kill( sArg->mTarget, SIGUSR1 );
        usleep( 10000 );
    }
    if( !sArg->mReadReturned )
    {
        (void)!write( sArg->mWriteFd, "x", 1 );
    }
    return NULL;
}

TEST_F( SignalTest, InterruptedSystemCallsAreNotRestarted )
{
    int       sPipe[2];
    char      sByte;
    pthread_t sSender;
    SenderArg sArg;

    // Must come before the thread starts, because the default action of SIGUSR1 would end the
    // process.
    ASSERT_EQ( stlSetSignalHandler( SIGUSR1, CountingHandler, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( pipe( sPipe ), 0 );
    sArg.mTarget  = pthread_self();
    sArg.mWriteFd = sPipe[1];
    ASSERT_EQ( pthread_create( &sSender, NULL, SignalSender, &sArg ), 0 );

    ssize_t sRead  = read( sPipe[0], &sByte, 1 );
    // Saved at once, since the join and later calls may change errno.
    int     sErrNo = errno;

    // Set before the join, otherwise the sender would go on for its full 5 s. The join then makes
    // sure nobody uses sArg or the pipe after this point.
    sArg.mReadReturned = true;
    pthread_join( sSender, NULL );
    EXPECT_EQ( sRead, -1 );
    EXPECT_EQ( sErrNo, EINTR );
    close( sPipe[0] );
    close( sPipe[1] );
}

TEST_F( SignalTest, InvalidSignalsCannotGetAHandler )
{
    // Both start with a real handler, so the test can tell that a failed call leaves the caller's
    // variable untouched.
    stlSignalFunc   sOld   = OtherHandler;
    stlSignalExFunc sOldEx = InfoHandler;

    // The system lets nobody catch SIGKILL and refuses it with EINVAL, which is 22 on Linux.
    EXPECT_EQ( stlSetSignalHandler( SIGKILL, CountingHandler, &sOld, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sOld, OtherHandler );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_SET_SIGNAL_HANDLER );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Unable to set a signal handler" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stxSetSignalHandler() returned errno(22)" );

    // Clears the first failure, so the message read below belongs to the second call.
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlSetSignalHandlerEx( 0, InfoHandler, &sOldEx, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sOldEx, InfoHandler );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stxSetSignalHandlerEx() returned errno(22)" );
}

TEST_F( SignalTest, BlockedSignalWaitsUntilUnblocked )
{
    ASSERT_EQ( stlSetSignalHandler( SIGUSR1, CountingHandler, NULL, &mErrorStack ), STL_SUCCESS );

    ASSERT_EQ( stlBlockSignal( SIGUSR1, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( IsBlocked( SIGUSR1 ) );
    // The signal is now pending, and the handler count stays 0 until the mask opens.
    ASSERT_EQ( stlKillProc( { getpid() }, SIGUSR1, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( gHandled, 0 );

    ASSERT_EQ( stlUnblockSignal( SIGUSR1, &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( IsBlocked( SIGUSR1 ) );
    // A pending signal is delivered before the unblocking call returns, so no wait is needed.
    EXPECT_EQ( gHandled, SIGUSR1 );
}

TEST_F( SignalTest, NoSignalValueChangesNothingAndBadSignalsFail )
{
    sigset_t sBefore;
    sigset_t sAfter;

    pthread_sigmask( SIG_SETMASK, NULL, &sBefore );
    EXPECT_EQ( stlBlockSignal( STL_SIGNAL_UNKNOWN, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlUnblockSignal( STL_SIGNAL_UNKNOWN, &mErrorStack ), STL_SUCCESS );
    pthread_sigmask( SIG_SETMASK, NULL, &sAfter );
    // Compares the whole mask signal by signal, so a change to any signal would be noticed, not
    // just to the ones this test names.
    for( int sSignalNo = 1; sSignalNo < NSIG; sSignalNo++ )
    {
        EXPECT_EQ( sigismember( &sBefore, sSignalNo ), sigismember( &sAfter, sSignalNo ) );
    }

    EXPECT_EQ( stlBlockSignal( 999, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_BLOCK_SIGNAL );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Unable to block a signal" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stxBlockSignal() returned errno(22)" );
}

TEST_F( SignalTest, ControllableSignalsAreBlockedExceptTheGivenOne )
{
    for( int sExcept : { SIGTERM, SIGHUP, SIGABRT, (int)STL_SIGNAL_UNKNOWN } )
    {
        SCOPED_TRACE( sExcept );
        // Each round starts from the saved mask, so signals blocked in the previous round do not
        // count.
        pthread_sigmask( SIG_SETMASK, &mSavedMask, NULL );

        ASSERT_EQ( stlBlockControllableSignals( sExcept, &mErrorStack ), STL_SUCCESS );
        for( int sSignalNo : gControllable )
        {
            // With SIGTERM as the exception the other three are blocked. With the no-signal value
            // nothing is excepted, and all four are.
            EXPECT_EQ( IsBlocked( sSignalNo ), sSignalNo != sExcept ) << strsignal( sSignalNo );
        }
        EXPECT_FALSE( IsBlocked( SIGUSR1 ) );

        /* unblocking with the same exception leaves only that one as it was */
        ASSERT_EQ( stlBlockSignal( sExcept, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( stlUnblockControllableSignals( sExcept, &mErrorStack ), STL_SUCCESS );
        for( int sSignalNo : gControllable )
        {
            // For SIGTERM, all four are blocked before the unblock and only SIGTERM remains. For
            // the no-signal value the extra block changes nothing, so none remains.
            EXPECT_EQ( IsBlocked( sSignalNo ), sSignalNo == sExcept ) << strsignal( sSignalNo );
        }
    }
}

// Written by the thread and read after the join. Both start false, so a failed block call in the
// thread shows up as a failed test.
struct ThreadMaskResult
{
    bool mUsr1 = false;
    bool mUsr2 = false;
};

// The mask belongs to this thread and ends with it, so it must be read here and handed back
// through the result.
void * BlockInThread( void * aArg )
{
    ThreadMaskResult * sResult = (ThreadMaskResult *)aArg;
    stlErrorStack      sErrorStack;
    const stlInt32     sList[] = { SIGUSR1, STL_SIGNAL_UNKNOWN, SIGUSR2 };
    sigset_t           sMask;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( stlBlockThreadSignals( sList, 3, &sErrorStack ) == STL_SUCCESS )
    {
        pthread_sigmask( SIG_SETMASK, NULL, &sMask );
        sResult->mUsr1 = sigismember( &sMask, SIGUSR1 ) == 1;
        sResult->mUsr2 = sigismember( &sMask, SIGUSR2 ) == 1;
    }
    return NULL;
}

TEST_F( SignalTest, ThreadMasksChangeOnlyTheCallingThread )
{
    ThreadMaskResult sResult;
    pthread_t        sThread;

    /* the no-signal value in a list is skipped; the other signals apply */
    ASSERT_EQ( pthread_create( &sThread, NULL, BlockInThread, &sResult ), 0 );
    pthread_join( sThread, NULL );
    EXPECT_TRUE( sResult.mUsr1 );
    EXPECT_TRUE( sResult.mUsr2 );
    // The other thread blocked both signals, yet this thread's mask is unchanged.
    EXPECT_FALSE( IsBlocked( SIGUSR1 ) );
    EXPECT_FALSE( IsBlocked( SIGUSR2 ) );

    const stlInt32 sList[] = { SIGUSR1, SIGUSR2 };
    ASSERT_EQ( stlBlockThreadSignals( sList, 2, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( IsBlocked( SIGUSR1 ) );
    EXPECT_TRUE( IsBlocked( SIGUSR2 ) );
    ASSERT_EQ( stlUnblockThreadSignals( sList, 2, &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( IsBlocked( SIGUSR1 ) );
    EXPECT_FALSE( IsBlocked( SIGUSR2 ) );

    // The valid signal comes first, so this shows that one bad entry rejects the whole list and
    // not just the entries after it.
    const stlInt32 sBad[] = { SIGUSR1, 999 };
    EXPECT_EQ( stlBlockThreadSignals( sBad, 2, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_BLOCK_SIGNAL );
    EXPECT_FALSE( IsBlocked( SIGUSR1 ) );

    ASSERT_EQ( stlBlockControllableThreadSignals( &mErrorStack ), STL_SUCCESS );
    for( int sSignalNo : gControllable )
    {
        EXPECT_TRUE( IsBlocked( sSignalNo ) ) << strsignal( sSignalNo );
    }
    ASSERT_EQ( stlUnblockControllableThreadSignals( &mErrorStack ), STL_SUCCESS );
    for( int sSignalNo : gControllable )
    {
        EXPECT_FALSE( IsBlocked( sSignalNo ) ) << strsignal( sSignalNo );
    }

    ASSERT_EQ( stlBlockRealtimeThreadSignals( &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( IsBlocked( SIGRTMIN ) );
    // Only the first realtime signal is covered; the next one stays open.
    EXPECT_FALSE( IsBlocked( SIGRTMIN + 1 ) );
    ASSERT_EQ( stlUnblockRealtimeThreadSignals( &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( IsBlocked( SIGRTMIN ) );
}

TEST( stlAbortDeathTest, AbortsEvenWhenAbortWasIgnoredOrHandled )
{
    // The block runs in a child process, so neither the abort nor the changed SIGABRT setting
    // reaches the test program.
    EXPECT_EXIT( {
                     signal( SIGABRT, SIG_IGN );
                     stlAbort();
                 },
                 ::testing::KilledBySignal( SIGABRT ),
                 "" );
    // The handler returns normally, so the abort must still end the process by SIGABRT after it
    // has run or been replaced.
    EXPECT_EXIT( {
                     signal( SIGABRT, OtherHandler );
                     stlAbort();
                 },
                 ::testing::KilledBySignal( SIGABRT ),
                 "" );
}

}  // namespace
