/*
 * stlInitializeTest.cpp: process initialisation, the layers' flags, fatal
 * signals ending in the fatal handler, the handlers that were there before,
 * call stacks, log lines and exit.
 *
 * Everything that initialises runs in a forked child, so each case starts
 * from a process that was never initialised.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stl.h>
#include <ste.h>
#include <steFatal.h>

/* Present in sanitizer builds: hooks that see every allocation. */
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void ( *aMallocHook )( const volatile void *, size_t ),
    void ( *aFreeHook )( const volatile void * ) ) __attribute__(( weak ));

namespace
{

// Three lines, compared to the last character. The limit on the number of lines in the
// LogCallstack test counts them as well.
const std::string CALL_STACK_BLOCK =
    "=================================================\n"
    "CALL STACK\n"
    "=================================================\n";

/* Exit status of a child that was not a fresh, uninitialised process. */
const int NOT_FRESH_STATUS = 90;

// A child either exits or is killed by a signal, and the two helpers keep these apart. Most crash
// tests expect a death by SIGABRT, whichever signal started it.
struct ChildResult
{
    int         mStatus;   /* as waitpid gives it */
    std::string mStderr;

    bool KilledBy( int aSignalNo ) const { return WIFSIGNALED( mStatus ) && WTERMSIG( mStatus ) == aSignalNo; }
    bool ExitedWith( int aCode ) const { return WIFEXITED( mStatus ) && WEXITSTATUS( mStatus ) == aCode; }
};

/* Runs aBody in a forked child with its standard error captured; the child exits 0 if the body returns. */
ChildResult RunChild( const std::function<void()> & aBody )
{
    ChildResult sResult = { -1, "" };
    int         sPipe[2];
    char        sBuffer[4096];
    ssize_t     sLength;

    if( pipe( sPipe ) != 0 )
    {
        return sResult;
    }
    // Text still buffered at the fork would exist in both processes and could be written twice.
    fflush( stdout );
    fflush( stderr );

    pid_t sPid = fork();
    if( sPid == 0 )
    {
        dup2( sPipe[1], STDERR_FILENO );
        close( sPipe[0] );
        // Once standard error is the pipe, the extra descriptors go. The write end then closes by
        // itself when the child ends, which the parent's read loop waits for.
        close( sPipe[1] );
        // The child inherits the parent's memory. If something had initialised the test program
        // itself, the case would start from the wrong state, so it stops with a status of its own.
        if( ( gStlInitialized != 0 ) || ( gStlProcessInitialized[STL_LAYER_STANDARD] == STL_TRUE ) )
        {
            _exit( NOT_FRESH_STATUS );
        }
        aBody();
        // _exit leaves out the exit functions and buffers inherited from the test program, which
        // belong to the parent.
        _exit( 0 );
    }

    // As long as the parent held this end, read would not report the end of the data after the
    // child had gone.
    close( sPipe[1] );
    // The output is read to its end before waitpid. A child that filled the pipe would block in
    // its write, and a parent already waiting for it would then wait forever.
    while( ( sLength = read( sPipe[0], sBuffer, sizeof( sBuffer ) ) ) != 0 )
    {
        if( sLength < 0 )
        {
            if( errno == EINTR )
            {
                continue;
            }
            break;
        }
        sResult.mStderr.append( sBuffer, (size_t)sLength );
    }
    close( sPipe[0] );
    waitpid( sPid, &sResult.mStatus, 0 );
    return sResult;
}

/* In a child: a failed check ends it with a status that names the check. */
#define CHILD_CHECK( aCondition, aStatus )                                         \
    do {                                                                           \
        if( !( aCondition ) )                                                      \
        {                                                                          \
            fprintf( stderr, "failed: %s\n", #aCondition );                        \
            _exit( aStatus );                                                      \
        }                                                                          \
    } while( 0 )

// SIGTSTP and SIGPIPE are not in the list: initialisation sets them to be ignored and does not
// give them the fatal handler, so they are checked on their own.
const int FATAL_SIGNALS[] = { SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS };

/* The sanitizer's own handlers are not what a real program has: start from the defaults. */
void ResetFatalSignals()
{
    for( int sSignalNo : FATAL_SIGNALS )
    {
        signal( sSignalNo, SIG_DFL );
    }
}

void * HandlerOf( int aSignalNo )
{
    struct sigaction sAction;
    // With no new action, sigaction only reports the current one.
    sigaction( aSignalNo, NULL, &sAction );
    // The flag tells which of the two handler fields is in use, and they may share storage. As a
    // plain pointer the result can be compared with SIG_DFL, SIG_IGN or a three-argument handler.
    if( ( sAction.sa_flags & SA_SIGINFO ) != 0 )
    {
        return reinterpret_cast<void *>( sAction.sa_sigaction );
    }
    return reinterpret_cast<void *>( sAction.sa_handler );
}

void * AsPointer( stlSignalExFunc aFunc )
{
    return reinterpret_cast<void *>( aFunc );
}

size_t CountOf( const std::string & aText, const std::string & aPart )
{
    size_t sCount = 0;
    // The search goes on one character after each hit, so overlapping matches would count as well:
    // "aa" is found twice in "aaa".
    for( size_t sAt = aText.find( aPart ); sAt != std::string::npos; sAt = aText.find( aPart, sAt + 1 ) )
    {
        sCount++;
    }
    return sCount;
}

/*---------------------------------------------------------------------------
 * Initialisation and flags
 *-------------------------------------------------------------------------*/

TEST( StlInitializeTest, LayerNamesAreTheSeventeenFlagNames )
{
    // The position is the layer's number, with "NULL" at 0, so the order matters as much as the
    // spelling. The constant checked at the end has to be 13, the fourteenth entry.
    const char * const sNames[STL_LAYER_MAX] = {
        "NULL", "STANDARD", "DATATYPE", "COMMUNICAION", "KERNEL", "SERVER_COMMUNICATION", "STORAGE_MANAGER",
        "EXECUTION_LIBRARY", "CLUSTER", "QUERY_PROCESSOR", "PSM_PROCESSOR", "SESSION_MANAGER", "SERVER_LIBRARY",
        "TAVORO_LIBRARY", "TAVORO_TOOL", "VELLUMBASE_LIBRARY", "VELLUMBASE_TOOL",
    };

    for( int i = 0; i < STL_LAYER_MAX; i++ )
    {
        EXPECT_STREQ( gLayerString[i], sNames[i] ) << i;
    }
    // 17 bytes for 17 layers: one byte for each flag.
    EXPECT_EQ( sizeof( gStlProcessInitialized ), 17u );
    EXPECT_EQ( STL_LAYER_TAVORO_LIBRARY, 13 );
}

TEST( StlInitializeTest, InitialiseInstallsTheHandlersOnceAndSetsTheStandardFlag )
{
    ChildResult sResult = RunChild( []() {
        ResetFatalSignals();
        // Clears the hook, so the default handler found after initialising was put there by
        // stlInitialize.
        stlHookFatalHandler( NULL, NULL );

        // A gtest failure recorded in the child would not reach the parent, so each check ends the
        // child with its own number, which the parent prints.
        CHILD_CHECK( stlInitialize() == STL_SUCCESS, 1 );
        CHILD_CHECK( gStlInitialized == 1, 2 );
        CHILD_CHECK( stlGetProcessInitialized( STL_LAYER_STANDARD ) == STL_TRUE, 3 );
        CHILD_CHECK( gStlFatalHandler == steDefaultFatalHandler, 4 );
        for( int sSignalNo : FATAL_SIGNALS )
        {
            CHILD_CHECK( HandlerOf( sSignalNo ) == AsPointer( steFatalHandler ), 5 );
        }
        CHILD_CHECK( HandlerOf( SIGTSTP ) == reinterpret_cast<void *>( SIG_IGN ), 6 );
        CHILD_CHECK( HandlerOf( SIGPIPE ) == reinterpret_cast<void *>( SIG_IGN ), 7 );
        CHILD_CHECK( stlGetOriginalSegvHandler() == STL_SIGNAL_EX_DEFAULT, 8 );

        /* a second call, and a call after terminate, install nothing */
        signal( SIGSEGV, SIG_DFL );
        // SIGSEGV was set back to the default by hand just before. If this call installed the
        // handlers again, the default would be gone.
        CHILD_CHECK( stlInitialize() == STL_SUCCESS, 10 );
        CHILD_CHECK( HandlerOf( SIGSEGV ) == reinterpret_cast<void *>( SIG_DFL ), 11 );
        // Two successful calls and one terminate give 0, so gStlInitialized does not count nested
        // calls.
        CHILD_CHECK( stlTerminate() == STL_SUCCESS && gStlInitialized == 0, 12 );
        CHILD_CHECK( stlInitialize() == STL_SUCCESS && gStlInitialized == 1, 13 );
        CHILD_CHECK( HandlerOf( SIGSEGV ) == reinterpret_cast<void *>( SIG_DFL ), 14 );
        // Terminate lowers the count but leaves this flag set, and a set flag is what keeps the
        // next initialise from installing handlers again.
        CHILD_CHECK( stlGetProcessInitialized( STL_LAYER_STANDARD ) == STL_TRUE, 15 );

        /* terminate lowers to 0 and no further */
        CHILD_CHECK( stlTerminate() == STL_SUCCESS && stlTerminate() == STL_SUCCESS, 16 );
        CHILD_CHECK( gStlInitialized == 0, 17 );
    } );

    EXPECT_TRUE( sResult.ExitedWith( 0 ) ) << sResult.mStatus << "\n" << sResult.mStderr;
}

TEST( StlInitializeTest, ProcessFlagsAreSetPerLayerAndOutOfRangeLayersAreNeverSet )
{
    ChildResult sResult = RunChild( []() {
        for( int i = 0; i < STL_LAYER_MAX; i++ )
        {
            CHILD_CHECK( stlGetProcessInitialized( i ) == STL_FALSE, 1 );
        }
        stlSetProcessInitialized( STL_LAYER_TAVORO_LIBRARY );
        // Three layers outside the range, below, just past the end and far past it. The loop that
        // follows shows that no real flag changed with them.
        stlSetProcessInitialized( -1 );
        stlSetProcessInitialized( STL_LAYER_MAX );
        stlSetProcessInitialized( 1 << 20 );
        for( int i = 0; i < STL_LAYER_MAX; i++ )
        {
            CHILD_CHECK( stlGetProcessInitialized( i ) == ( i == STL_LAYER_TAVORO_LIBRARY ), 2 );
        }
        CHILD_CHECK( stlGetProcessInitialized( -1 ) == STL_FALSE, 3 );
        CHILD_CHECK( stlGetProcessInitialized( STL_LAYER_MAX ) == STL_FALSE, 4 );

        /* a layer flagged before: initialise counts without installing */
        ResetFatalSignals();
        stlSetProcessInitialized( STL_LAYER_STANDARD );
        // The count was still 0 here, so it is the layer's flag and not the count that decides
        // whether handlers are installed.
        CHILD_CHECK( stlInitialize() == STL_SUCCESS && gStlInitialized == 1, 5 );
        CHILD_CHECK( HandlerOf( SIGSEGV ) == reinterpret_cast<void *>( SIG_DFL ), 6 );
    } );

    EXPECT_TRUE( sResult.ExitedWith( 0 ) ) << sResult.mStatus << "\n" << sResult.mStderr;
}

/* Installs like stlSetSignalHandlerEx, but refuses SIGFPE. */
stlStatus RefuseFpe( stlInt32 aSignalNo, stlSignalExFunc aNew, stlSignalExFunc * aOld, stlErrorStack * aStack )
{
    // SIGFPE is refused after SIGABRT and SIGSEGV were accepted, so the failure comes in the
    // middle of the installation and leaves it half done.
    if( aSignalNo == SIGFPE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SET_SIGNAL_HANDLER, NULL, aStack );
        return STL_FAILURE;
    }
    return stlSetSignalHandlerEx( aSignalNo, aNew, aOld, aStack );
}

void OwnSegvHandler( int aSignalNo, siginfo_t *, void * )
{
    char sLine[64];
    // Formats into a local buffer and writes straight to the descriptor. The handler also runs in
    // the test that forbids allocation on the fatal path.
    snprintf( sLine, sizeof( sLine ), "own handler %d\n", aSignalNo );
    steWriteFd( STDERR_FILENO, sLine );
}

/* The program's own SIGSEGV handler, installed before the layer. */
void InstallOwnSegvHandler()
{
    struct sigaction sAction;
    memset( &sAction, 0, sizeof( sAction ) );
    sAction.sa_sigaction = OwnSegvHandler;
    // Selects the three-argument form of handler, which is the field filled in above.
    sAction.sa_flags     = SA_SIGINFO;
    sigemptyset( &sAction.sa_mask );
    sigaction( SIGSEGV, &sAction, NULL );
}

TEST( StlInitializeTest, AFailedInitialiseIsNotCountedAndARetryInstallsEveryHandler )
{
    ChildResult sResult = RunChild( []() {
        ResetFatalSignals();
        InstallOwnSegvHandler();

        // The layer installs its handlers through this pointer, so replacing it makes the failure
        // happen without touching the system.
        gSteSetSignalHandlerEx = RefuseFpe;
        CHILD_CHECK( stlInitialize() == STL_FAILURE, 1 );
        CHILD_CHECK( gStlInitialized == 0, 2 );
        CHILD_CHECK( stlGetProcessInitialized( STL_LAYER_STANDARD ) == STL_FALSE, 3 );
        /* what was installed before the failure stays */
        CHILD_CHECK( HandlerOf( SIGABRT ) == AsPointer( steFatalHandler ), 4 );
        // The program's handler has been replaced although the call failed, so the layer must
        // already have stored it in order to call it later.
        CHILD_CHECK( HandlerOf( SIGSEGV ) == AsPointer( steFatalHandler ), 5 );
        CHILD_CHECK( HandlerOf( SIGFPE ) == reinterpret_cast<void *>( SIG_DFL ), 6 );
        CHILD_CHECK( HandlerOf( SIGPIPE ) == reinterpret_cast<void *>( SIG_DFL ), 7 );

        /* the same failure again: still not initialised */
        CHILD_CHECK( stlInitialize() == STL_FAILURE && gStlInitialized == 0, 8 );

        gSteSetSignalHandlerEx = stlSetSignalHandlerEx;
        // On this retry SIGSEGV already has the layer's handler. Saving whatever is found there as
        // the original would make the fatal handler call itself on a crash.
        CHILD_CHECK( stlInitialize() == STL_SUCCESS, 10 );
        CHILD_CHECK( gStlInitialized == 1, 11 );
        CHILD_CHECK( stlGetProcessInitialized( STL_LAYER_STANDARD ) == STL_TRUE, 12 );
        for( int sSignalNo : FATAL_SIGNALS )
        {
            CHILD_CHECK( HandlerOf( sSignalNo ) == AsPointer( steFatalHandler ), 13 );
        }
        CHILD_CHECK( HandlerOf( SIGPIPE ) == reinterpret_cast<void *>( SIG_IGN ), 14 );
        /* the program's handler is still the one kept, not the layer's own */
        CHILD_CHECK( AsPointer( stlGetOriginalSegvHandler() ) == reinterpret_cast<void *>( OwnSegvHandler ), 15 );

        /* and a crash now runs it once, then aborts */
        raise( SIGSEGV );
        // Reached only if the signal did not end the process. The status 20 then tells that apart
        // from a failed check.
        _exit( 20 );
    } );

    EXPECT_TRUE( sResult.KilledBy( SIGABRT ) ) << sResult.mStatus << "\n" << sResult.mStderr;
    // Exactly one of each: a second line would mean that the fatal handler had been entered again
    // through the kept handler.
    EXPECT_EQ( CountOf( sResult.mStderr, "SIGNAL(11) recieved\n" ), 1u ) << sResult.mStderr;
    EXPECT_EQ( CountOf( sResult.mStderr, "own handler 11\n" ), 1u ) << sResult.mStderr;
}

/*---------------------------------------------------------------------------
 * Fatal signals
 *-------------------------------------------------------------------------*/

void CrashBySegv()
{
    /* a real fault: a page that may not be read */
    void * sPage = mmap( NULL, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0 );
    (void)*(volatile char *)sPage;
}

void CrashByIll()
{
    // On x86 this is an illegal instruction, so SIGILL comes from a real fault and not from raise.
    __builtin_trap();
}

void CrashByAbort()
{
    abort();
}

void CrashByRaise( int aSignalNo )
{
    raise( aSignalNo );
}

TEST( StlInitializeTest, ACrashAfterInitialisePrintsTheSignalAndTheCallStackThenAborts )
{
    struct Case
    {
        int                   mSignalNo;
        std::function<void()> mCrash;
    };
    const Case sCases[] = {
        { SIGSEGV, CrashBySegv },
        { SIGILL, CrashByIll },
        { SIGABRT, CrashByAbort },
        { SIGFPE, []() { CrashByRaise( SIGFPE ); } },
        { SIGBUS, []() { CrashByRaise( SIGBUS ); } },
    };

    for( const Case & sCase : sCases )
    {
        ChildResult sResult = RunChild( [&]() {
            ResetFatalSignals();
            CHILD_CHECK( stlInitialize() == STL_SUCCESS, 1 );
            sCase.mCrash();
            // If the crash function returns, the child exits with 2 and the check for SIGABRT
            // fails.
            _exit( 2 );
        } );

        std::string sHead = "SIGNAL(" + std::to_string( sCase.mSignalNo ) + ") recieved\n" + CALL_STACK_BLOCK;
        EXPECT_TRUE( sResult.KilledBy( SIGABRT ) ) << sCase.mSignalNo << ": " << sResult.mStatus;
        // substr accepts output shorter than the head, so an empty output fails the comparison
        // without throwing.
        EXPECT_EQ( sResult.mStderr.substr( 0, sHead.size() ), sHead ) << sResult.mStderr;
        // Every case ends in an abort. It must not print a second report, not even when SIGABRT
        // was the signal that started it.
        EXPECT_EQ( CountOf( sResult.mStderr, "recieved" ), 1u ) << sResult.mStderr;
        /* frames follow, one per line, the crashing function among them */
        EXPECT_GT( CountOf( sResult.mStderr.substr( std::min( sHead.size(), sResult.mStderr.size() ) ), "\n" ), 2u )
            << sResult.mStderr;
    }
}

TEST( StlInitializeTest, AProgramsOwnHandlerRunsAfterThePrintingThenTheProcessAborts )
{
    struct Case
    {
        const char *          mName;
        std::function<void()> mFail;
        std::string           mHead;
    };
    const Case sCases[] = {
        { "a real SIGSEGV", CrashBySegv, "SIGNAL(11) recieved\n" },
        /* an assertion carries signal 11 and reaches the program's SIGSEGV handler too */
        { "a failed assertion", []() { STL_ASSERT( 2 < 1 ); }, "ASSERT(2 < 1)\nfailed in file " },
    };

    for( const Case & sCase : sCases )
    {
        ChildResult sResult = RunChild( [&]() {
            ResetFatalSignals();
            InstallOwnSegvHandler();
            CHILD_CHECK( stlInitialize() == STL_SUCCESS, 1 );
            sCase.mFail();
            _exit( 2 );
        } );

        EXPECT_TRUE( sResult.KilledBy( SIGABRT ) ) << sCase.mName << ": " << sResult.mStatus;
        EXPECT_EQ( sResult.mStderr.substr( 0, sCase.mHead.size() ), sCase.mHead ) << sResult.mStderr;
        size_t sStack = sResult.mStderr.find( CALL_STACK_BLOCK );
        size_t sOwn   = sResult.mStderr.find( "own handler 11\n" );
        // find gives the largest size_t when nothing is found, so a missing handler line would
        // pass the order check below. Both are therefore checked for presence first.
        EXPECT_NE( sStack, std::string::npos ) << sCase.mName;
        EXPECT_NE( sOwn, std::string::npos ) << sCase.mName;
        EXPECT_LT( sStack, sOwn ) << "printing comes first: " << sCase.mName;
        EXPECT_EQ( CountOf( sResult.mStderr, "own handler" ), 1u ) << sCase.mName;
    }
}

TEST( StlInitializeTest, AnIgnoredPreviousHandlerIsNotCalled )
{
    ChildResult sResult = RunChild( []() {
        ResetFatalSignals();
        // SIG_IGN is a marker and not a function, so calling it as the previous handler would
        // crash inside the fatal handler.
        signal( SIGFPE, SIG_IGN );
        CHILD_CHECK( stlInitialize() == STL_SUCCESS, 1 );
        raise( SIGFPE );
        _exit( 2 );
    } );

    EXPECT_TRUE( sResult.KilledBy( SIGABRT ) ) << sResult.mStatus << "\n" << sResult.mStderr;
    EXPECT_EQ( sResult.mStderr.substr( 0, 19 ), "SIGNAL(8) recieved\n" );
}

void * SilentFatalOnThread( void * )
{
    // Silent is the only flag given. Without the exit flag the handler ends the calling thread and
    // leaves the process running.
    stlFatalInfo sInfo = { SIGSEGV, "thread only", NULL, NULL, STL_FATAL_FLAG_SILENT };

    steDefaultFatalHandler( &sInfo );
    return (void *)1;   /* not reached */
}

TEST( StlInitializeTest, WithoutTheExitFlagOnlyTheThreadEndsAndNoPreviousHandlerRuns )
{
    ChildResult sResult = RunChild( []() {
        pthread_t sThread;
        // Starts as 1, the same value the thread function would return, so the NULL after the join
        // shows that the thread was ended inside the handler.
        void *    sReturned = (void *)1;

        ResetFatalSignals();
        InstallOwnSegvHandler();
        CHILD_CHECK( stlInitialize() == STL_SUCCESS, 1 );
        CHILD_CHECK( pthread_create( &sThread, NULL, SilentFatalOnThread, NULL ) == 0, 2 );
        CHILD_CHECK( pthread_join( sThread, &sReturned ) == 0, 3 );
        CHILD_CHECK( sReturned == NULL, 4 );
    } );

    EXPECT_TRUE( sResult.ExitedWith( 0 ) ) << sResult.mStatus << "\n" << sResult.mStderr;
    // Empty output shows two things: the silent flag stopped the report, and the program's own
    // handler did not run.
    EXPECT_EQ( sResult.mStderr, "" );
}

/* Armed in a child: any allocation ends it with status 42. */
volatile bool gFailOnAllocation = false;

void FailOnMalloc( const volatile void *, size_t )
{
    // The hook sees every allocation from the moment it is installed, but acts only once the flag
    // is set.
    if( gFailOnAllocation )
    {
        _exit( 42 );
    }
}

void IgnoreFree( const volatile void * )
{
}

TEST( StlInitializeTest, TheFatalSignalPathAllocatesNothing )
{
    // The function is declared weak, so its address is null in a build without a sanitizer.
    if( __sanitizer_install_malloc_and_free_hooks == NULL )
    {
        GTEST_SKIP() << "allocation hooks need a sanitizer build";
    }

    /* with the default handler alone, and with a program's handler to call as well */
    for( bool sOwnHandler : { false, true } )
    {
        ChildResult sResult = RunChild( [&]() {
            ResetFatalSignals();
            if( sOwnHandler )
            {
                InstallOwnSegvHandler();
            }
            CHILD_CHECK( stlInitialize() == STL_SUCCESS, 1 );
            CHILD_CHECK( __sanitizer_install_malloc_and_free_hooks( FailOnMalloc, IgnoreFree ) != 0, 2 );
            // Set last, just before the crash, so whatever initialising and installing the hooks
            // allocate is not held against the fatal path.
            gFailOnAllocation = true;
            CrashBySegv();
            _exit( 3 );
        } );

        EXPECT_TRUE( sResult.KilledBy( SIGABRT ) )
            << ( sResult.ExitedWith( 42 ) ? "the fatal path allocated" : "" ) << " status " << sResult.mStatus
            << "\n" << sResult.mStderr;
        EXPECT_EQ( sResult.mStderr.substr( 0, 20 ), "SIGNAL(11) recieved\n" );
        EXPECT_EQ( CountOf( sResult.mStderr, "own handler 11\n" ), sOwnHandler ? 1u : 0u );
    }
}

/*---------------------------------------------------------------------------
 * Call stacks, log lines and exit
 *-------------------------------------------------------------------------*/

/* What aBody writes to standard error. */
std::string CaptureStderr( const std::function<void()> & aBody )
{
    // A file and not a pipe: nothing reads while aBody runs, and a full pipe would block it.
    FILE *  sFile  = tmpfile();
    int     sSaved = dup( STDERR_FILENO );
    char    sBuffer[8192];
    ssize_t sLength;
    std::string sText;

    // Anything buffered earlier goes to the real standard error and not into the captured text.
    fflush( stderr );
    dup2( fileno( sFile ), STDERR_FILENO );
    aBody();
    dup2( sSaved, STDERR_FILENO );
    close( sSaved );

    // Descriptors made by dup2 share one file position, which stands at the end after the writes,
    // so it is moved back before reading.
    lseek( fileno( sFile ), 0, SEEK_SET );
    while( ( sLength = read( fileno( sFile ), sBuffer, sizeof( sBuffer ) ) ) > 0 )
    {
        sText.append( sBuffer, (size_t)sLength );
    }
    fclose( sFile );
    return sText;
}

TEST( StlBacktraceTest, CapturedFramesAreWrittenOneLinePerFrame )
{
    void *   sFrames[64];
    stlInt32 sCount = stlBacktrace( sFrames, 64, NULL, NULL );

    ASSERT_GT( sCount, 2 );
    ASSERT_LE( sCount, 64 );
    // The frame count is limited by the room given, and no room gives 0 frames.
    EXPECT_EQ( stlBacktrace( sFrames, 2, NULL, NULL ), 2 );
    EXPECT_EQ( stlBacktrace( sFrames, 0, NULL, NULL ), 0 );

    // Captured again because the call with room for two frames wrote over the start of the array.
    sCount = stlBacktrace( sFrames, 64, NULL, NULL );
    stlFile sStderr;
    stlErrorStack sStack;
    STL_INIT_ERROR_STACK( &sStack );
    // Opened before the capture begins. This works because dup2 changes what the descriptor refers
    // to, not its number.
    ASSERT_EQ( stlOpenStderrFile( &sStderr, &sStack ), STL_SUCCESS );

    std::string sText = CaptureStderr( [&]() { stlBacktraceSymbolsToFile( sFrames, sCount, &sStderr ); } );
    EXPECT_EQ( CountOf( sText, "\n" ), (size_t)sCount );

    stlInt32 sWritten = 0;
    sText = CaptureStderr( [&]() { sWritten = stlBacktraceToFile( &sStderr, sFrames, 64, NULL, NULL ); } );
    EXPECT_GT( sWritten, 2 );
    EXPECT_EQ( CountOf( sText, "\n" ), (size_t)sWritten );
}

TEST( StlBacktraceTest, SymbolsToStrIsOneLinePerFrameCutToTheBuffer )
{
    void *   sFrames[16];
    stlInt32 sCount = stlBacktrace( sFrames, 16, NULL, NULL );
    char     sLarge[16384];
    char     sSmall[16];
    char     sUntouched[4] = "abc";

    ASSERT_GT( sCount, 2 );
    stlBacktraceSymbolsToStr( sFrames, sLarge, sCount, sizeof( sLarge ) );
    EXPECT_EQ( CountOf( sLarge, "\n" ), (size_t)sCount );

    memset( sSmall, '#', sizeof( sSmall ) );
    // 16 bytes hold 15 characters and the terminator, and these must be the first 15 of the full
    // text. The # filling makes a missing terminator show up in the length.
    stlBacktraceSymbolsToStr( sFrames, sSmall, sCount, sizeof( sSmall ) );
    EXPECT_EQ( strlen( sSmall ), 15u );
    EXPECT_EQ( std::string( sSmall ), std::string( sLarge ).substr( 0, 15 ) );

    // A size of 0 leaves the buffer untouched, so not even a terminator is written.
    stlBacktraceSymbolsToStr( sFrames, sUntouched, sCount, 0 );
    EXPECT_STREQ( sUntouched, "abc" );

    // With no frames but some room the result is an empty string, replacing the text left by the
    // call before.
    stlBacktraceSymbolsToStr( sFrames, sSmall, 0, sizeof( sSmall ) );
    EXPECT_STREQ( sSmall, "" );
}

TEST( StlBacktraceTest, LogCallstackWritesTheBannerThenTheFrames )
{
    std::string sText = CaptureStderr( []() { stlLogCallstack( NULL, NULL ); } );

    ASSERT_GT( sText.size(), CALL_STACK_BLOCK.size() );
    EXPECT_EQ( sText.substr( 0, CALL_STACK_BLOCK.size() ), CALL_STACK_BLOCK );
    // Three banner lines and at most 100 frames of one line each.
    EXPECT_LE( CountOf( sText, "\n" ), 3u + 100u );
}

TEST( StlLogTest, LogMessageWritesAtMost511CharactersWithoutANewline )
{
    EXPECT_EQ( CaptureStderr( []() { stlLogMessage( "value %d of %s", 42, "x" ); } ), "value 42 of x" );

    // Longer than the limit, so the end is cut: of 600 letters the first 511 are written.
    std::string sLong( 600, 'm' );
    EXPECT_EQ( CaptureStderr( [&]() { stlLogMessage( "%s", sLong.c_str() ); } ), sLong.substr( 0, 511 ) );
}

void SayBye()
{
    steWriteFd( STDERR_FILENO, "bye\n" );
}

TEST( StlLogTest, AtExitFunctionsRunWhenStlExitEndsTheProcess )
{
    ChildResult sResult = RunChild( []() {
        CHILD_CHECK( stlAtExit( SayBye ) == STL_SUCCESS, 1 );
        // Has to run the registered functions, which the _exit at the end of RunChild would not
        // do. The status 3 shows that the child ended here and did not return from the body.
        stlExit( 3 );
    } );

    EXPECT_TRUE( sResult.ExitedWith( 3 ) ) << sResult.mStatus;
    EXPECT_EQ( sResult.mStderr, "bye\n" );
}

} /* namespace */
