/*
 * stlThreadProcTest.cpp: processes (fork, exec, wait and their exit
 * statuses, names, argument hiding) and threads (create, join, exit status,
 * cancel, once, attributes, affinity).
 */
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <stx.h>

namespace
{

// Runs the process and thread calls of stl against real children and threads and compares the
// results with what the operating system reports. Process tests fork, let the child end in a
// chosen way, and check status, exit status and error stack in the parent. Thread tests hand a
// shared argument to a thread body, join it and then read what it recorded. A child has to be
// reaped before its test ends, because a later wait for any child would otherwise pick up the
// stray one. The error stack belongs to the fixture, and tests that need a clean one after an
// expected failure reset it themselves.
class ErrorStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    stlErrorStack mErrorStack;
};

/*
 * Processes
 */
using ProcTest = ErrorStackTest;

// SIGNAL and STOP take the same path in the child, through raise(). They are kept apart because a
// stopped child is still alive after the wait and the parent has to end it.
enum class ChildEnd { EXIT, SIGNAL, STOP };

struct WaitCase
{
    const char * mName;
    ChildEnd     mEnd;
    stlInt32     mValue;        /* exit code or signal */
    stlStatus    mStatus;
    // For a killed child this is 128 plus the signal number, as shells report it: SIGKILL is 9 and
    // gives 137. For a stopped child it is the bare signal number.
    stlInt32     mExitStatus;
};

TEST_F( ProcTest, WaitGivesTheExitCodeAndReportsAKilledChildAsFailure )
{
    // An exit status has eight bits, so 255 is the largest code a child can hand back. The stopped
    // child shows that the wait also returns for a child that has not ended, and counts that as
    // success.
    const WaitCase sCases[] =
    {
        { "exit 0",           ChildEnd::EXIT,   0,       STL_SUCCESS, 0 },
        { "exit 42",          ChildEnd::EXIT,   42,      STL_SUCCESS, 42 },
        { "exit 255",         ChildEnd::EXIT,   255,     STL_SUCCESS, 255 },
        { "killed by KILL",   ChildEnd::SIGNAL, SIGKILL, STL_FAILURE, 128 + SIGKILL },
        { "killed by TERM",   ChildEnd::SIGNAL, SIGTERM, STL_FAILURE, 128 + SIGTERM },
        { "killed by USR1",   ChildEnd::SIGNAL, SIGUSR1, STL_FAILURE, 128 + SIGUSR1 },
        { "stopped",          ChildEnd::STOP,   SIGSTOP, STL_SUCCESS, SIGSTOP },
    };

    for( const WaitCase & sCase : sCases )
    {
        stlProc  sProc;
        stlBool  sIsChild   = STL_FALSE;
        // No case expects -1, so a wait that leaves the exit status unwritten is noticed.
        stlInt32 sExitStatus = -1;

        SCOPED_TRACE( sCase.mName );
        // The killed cases leave an entry behind, and the stopped case after them expects a depth
        // of 0.
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlForkProc( &sProc, &sIsChild, &mErrorStack ), STL_SUCCESS );

        if( sIsChild == STL_TRUE )
        {
            if( sCase.mEnd == ChildEnd::EXIT )
            {
                // The child leaves with _exit() so that it neither runs the rest of the loop nor
                // flushes stdio buffers copied from the parent.
                _exit( sCase.mValue );
            }
            // An ignored signal or a handler inherited from the parent would keep the child alive.
            // For SIGKILL and SIGSTOP this call fails without harm, since their action cannot be
            // changed.
            signal( sCase.mValue, SIG_DFL );
            raise( sCase.mValue );
            // Reached only if the signal did not end the child. 99 matches no expected status, so
            // the parent would see the difference.
            _exit( 99 );
        }

        // The wait gets a copy, so the id it leaves there can be compared with the one the fork
        // returned.
        stlProc sWaited = sProc;
        EXPECT_EQ( stlWaitProc( &sWaited, &sExitStatus, &mErrorStack ), sCase.mStatus );
        EXPECT_EQ( sWaited.mProcID, sProc.mProcID );
        EXPECT_EQ( sExitStatus, sCase.mExitStatus );

        if( sCase.mStatus == STL_FAILURE )
        {
            std::string sDetail = "process " + std::to_string( sProc.mProcID ) +
                                  " was terminated by signal " + std::to_string( sCase.mValue );
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_WAIT_PROCESS );
            // sDetail is a std::string, so this compares the text and not two pointers.
            EXPECT_EQ( stlGetLastDetailErrorMessage( &mErrorStack ), sDetail );
        }
        else
        {
            EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
        }

        if( sCase.mEnd == ChildEnd::STOP )
        {
            // SIGKILL ends a stopped process too. The waitpid() after it removes the zombie, which
            // WaitAnyTakesAChildOfTheGroup could otherwise collect in place of its own child.
            kill( sProc.mProcID, SIGKILL );
            waitpid( sProc.mProcID, NULL, 0 );
        }
    }
}

// Depends on there being no other child: a leftover one could be taken first, and the second wait
// would then find a child where it has to fail.
TEST_F( ProcTest, WaitAnyTakesAChildOfTheGroup )
{
    stlProc  sProc;
    stlBool  sIsChild = STL_FALSE;
    stlInt32 sExitStatus = -1;

    ASSERT_EQ( stlForkProc( &sProc, &sIsChild, &mErrorStack ), STL_SUCCESS );
    if( sIsChild == STL_TRUE )
    {
        _exit( 5 );
    }
    EXPECT_EQ( stlWaitAnyProc( &sExitStatus, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sExitStatus, 5 );

    /* no child left */
    EXPECT_EQ( stlWaitAnyProc( &sExitStatus, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_WAIT_PROCESS );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Unable to wait for the given process" );
    // errno 10 is ECHILD on Linux: the caller has no child to wait for.
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stxWaitAnyProc() returned errno(10)" );
}

TEST_F( ProcTest, ForkTellsChildFromParentAndMayOmitTheFlag )
{
    stlProc sProc;
    stlProc sSelf;
    stlInt32 sExitStatus;

    // Without the flag the record alone tells the sides apart. In the child it holds the child's
    // own id, which equals getpid(); in the parent it holds the id of the child, which does not.
    ASSERT_EQ( stlForkProc( &sProc, NULL, &mErrorStack ), STL_SUCCESS );
    if( sProc.mProcID == getpid() )
    {
        /* the child sees its own id */
        _exit( 0 );
    }
    ASSERT_EQ( stlGetCurrentProc( &sSelf, &mErrorStack ), STL_SUCCESS );
    EXPECT_NE( sProc.mProcID, sSelf.mProcID );
    EXPECT_EQ( stlWaitProc( &sProc, &sExitStatus, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sExitStatus, 0 );
}

struct RunCase
{
    const char *              mName;
    // Holds the arguments without the closing NULL, which the test appends when it builds the real
    // vector.
    std::vector<const char *> mArgv;
    stlStatus                 mStatus;
    stlInt32                  mExitStatus;
};

TEST_F( ProcTest, CreateProcRunsAProgramAndWaitsForIt )
{
    // A program that cannot be started still gives STL_SUCCESS: the fork and the wait worked, and
    // the failed exec shows only in the exit status. In the last two cases $$ expands to the
    // shell's own id, so the shell kills itself and the wait sees a signal instead of an exit
    // code.
    const RunCase sCases[] =
    {
        { "true",            { "true" },                            STL_SUCCESS, 0 },
        { "exit 3",          { "sh", "-c", "exit 3" },              STL_SUCCESS, 3 },
        { "missing program", { "no-such-program-x9" },              STL_SUCCESS, STL_PROC_EXEC_FAILURE_STATUS },
        { "killed by KILL",  { "sh", "-c", "kill -KILL $$" },       STL_FAILURE, 128 + SIGKILL },
        { "killed by INT",   { "sh", "-c", "kill -INT $$" },        STL_FAILURE, 128 + SIGINT },
    };

    for( const RunCase & sCase : sCases )
    {
        std::vector<stlChar *> sArgv;
        stlInt32               sExitStatus = -1;

        SCOPED_TRACE( sCase.mName );
        STL_INIT_ERROR_STACK( &mErrorStack );
        for( const char * sArg : sCase.mArgv )
        {
            // The argument vector takes non-const pointers although these point at string
            // literals, so nothing may write through them.
            sArgv.push_back( const_cast<stlChar *>( sArg ) );
        }
        // The vector has to end with NULL, as exec requires. data() is taken only after this,
        // since push_back() may move the elements.
        sArgv.push_back( NULL );

        // The names carry no slash, so these cases also need the program to be looked up in PATH.
        EXPECT_EQ( stlCreateProc( sArgv[0], sArgv.data(), &sExitStatus, &mErrorStack ), sCase.mStatus );
        EXPECT_EQ( sExitStatus, sCase.mExitStatus );
        if( sCase.mStatus == STL_FAILURE )
        {
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_WAIT_PROCESS );
        }
    }
}

// A successful exec would replace the test program itself, so only paths that cannot be executed
// may be listed here.
TEST_F( ProcTest, ExecuteProcFailuresNameTheProgram )
{
    struct Case
    {
        const char * mPath;
        stlInt32     mCode;
        const char * mMessage;
        const char * mDetail;
    };
    // errno 2 is ENOENT and 13 is EACCES. The password file exists but has no execute permission,
    // which is refused even for root.
    const Case sCases[] =
    {
        { "no-such-program-x9", STL_ERRCODE_NO_SUCH_OBJECT, "No such object (no-such-program-x9)",
          "stxExecuteProc() returned errno(2)" },
        { "/etc/passwd",        STL_ERRCODE_ACCESS,         "Permission denied '/etc/passwd'",
          "stxExecuteProc() returned errno(13)" },
    };

    for( const Case & sCase : sCases )
    {
        stlChar * sArgv[] = { const_cast<stlChar *>( sCase.mPath ), NULL };

        SCOPED_TRACE( sCase.mPath );
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( stlExecuteProc( sCase.mPath, sArgv, &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), sCase.mCode );
        EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), sCase.mMessage );
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), sCase.mDetail );
    }
}

TEST_F( ProcTest, ActiveProcessesAreThoseThatExist )
{
    stlProc sSelf;
    stlProc sParent;
    stlProc sGone;
    stlBool sIsChild = STL_FALSE;
    stlInt32 sExitStatus;

    ASSERT_EQ( stlGetCurrentProc( &sSelf, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetParentProc( &sParent, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sSelf.mProcID, getpid() );
    EXPECT_EQ( sParent.mProcID, getppid() );
    EXPECT_TRUE( stlIsEqualProc( sSelf, sSelf ) );
    EXPECT_FALSE( stlIsEqualProc( sSelf, sParent ) );

    ASSERT_EQ( stlForkProc( &sGone, &sIsChild, &mErrorStack ), STL_SUCCESS );
    if( sIsChild == STL_TRUE )
    {
        _exit( 0 );
    }
    // The child must be reaped before the table is checked: until then it is a zombie, and a
    // zombie still holds its process id.
    ASSERT_EQ( stlWaitProc( &sGone, &sExitStatus, &mErrorStack ), STL_SUCCESS );

    struct Case
    {
        const char * mName;
        stlInt32     mProcID;
        stlBool      mActive;
    };
    // For kill() the ids 0 and -1 stand for groups of processes, so they must not count as one
    // active process. Process 1 usually belongs to another user, yet it exists and must be active.
    // 999999999 lies above the largest id Linux hands out, 4194304.
    const Case sCases[] =
    {
        { "process id 0",     0,                STL_FALSE },
        { "init",             1,                STL_TRUE },
        { "self",             sSelf.mProcID,    STL_TRUE },
        { "parent",           sParent.mProcID,  STL_TRUE },
        { "reaped child",     sGone.mProcID,    STL_FALSE },
        { "negative (group)", -1,               STL_FALSE },
        { "beyond pid_max",   999999999,        STL_FALSE },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        EXPECT_EQ( stlIsActiveProc( { sCase.mProcID } ), sCase.mActive );
    }
}

// Gives the first line without its newline, or an empty string if the file cannot be read.
std::string ReadComm( const std::string & aPath )
{
    std::ifstream sFile( aPath );
    std::string   sLine;

    std::getline( sFile, sLine );
    return sLine;
}

TEST_F( ProcTest, ProcNameIsTheCommandNameCutToTheBuffer )
{
    stlProc     sSelf;
    // Linux keeps at most 15 characters of a command name, so 64 bytes hold it uncut.
    stlChar     sName[64];
    std::string sComm = ReadComm( "/proc/self/comm" );

    ASSERT_EQ( stlGetCurrentProc( &sSelf, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetProcName( sSelf, sName, sizeof( sName ), &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sName, sComm );

    // The size counts the terminator: 4 bytes leave room for three characters, so a command called
    // "sleep" would come back as "sle".
    ASSERT_EQ( stlGetProcName( sSelf, sName, 4, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sName, sComm.substr( 0, 3 ) );

    // With size 0 nothing may be written, so a NULL buffer is accepted and the call succeeds.
    EXPECT_EQ( stlGetProcName( sSelf, NULL, 0, &mErrorStack ), STL_SUCCESS );

    // The name comes from the process's stat file under /proc, so a missing process shows up as a
    // failed open with errno 2, ENOENT.
    ASSERT_EQ( stlGetProcName( { 999999999 }, sName, sizeof( sName ), &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NO_SUCH_OBJECT );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "No such object (/proc/999999999/stat)" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stfOpen() returned errno(2)" );
}

TEST_F( ProcTest, ProcStatDescriptorIsCloseOnExec )
{
    stlFile sFile;

    ASSERT_EQ( stxOpenProcStat( { getpid() }, &sFile, &mErrorStack ), STL_SUCCESS );
    ASSERT_GE( sFile.mFileDesc, 0 );
    // Without the close-on-exec flag, a program started by another thread while the file is open
    // would inherit the descriptor.
    EXPECT_NE( fcntl( sFile.mFileDesc, F_GETFD ) & FD_CLOEXEC, 0 );
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
}

// The stat file puts the name in parentheses without escaping it. For "a) b (c)" the line reads
// like "123 (a) b (c)) S ...", so the name ends at the last closing parenthesis and not at the
// first.
TEST_F( ProcTest, ProcNameMayHoldParentheses )
{
    const char * sNames[] = { "a) b (c)", "x)", "((", "plain" };

    for( const char * sWanted : sNames )
    {
        stlProc sChild;
        stlBool sIsChild = STL_FALSE;
        stlChar sName[64];
        int     sPipe[2];
        char    sByte;

        SCOPED_TRACE( sWanted );
        ASSERT_EQ( pipe( sPipe ), 0 );
        ASSERT_EQ( stlForkProc( &sChild, &sIsChild, &mErrorStack ), STL_SUCCESS );
        if( sIsChild == STL_TRUE )
        {
            // PR_SET_NAME keeps 15 characters; the names in the list are shorter and stay whole.
            prctl( PR_SET_NAME, sWanted, 0, 0, 0 );
            (void)!write( sPipe[1], "x", 1 );
            // Keeps the child alive, and with it its entry under /proc, until the parent has read
            // the name and kills it.
            pause();
            _exit( 0 );
        }
        // The byte is written after the name is set. Without this wait the parent could still read
        // the name that the child inherited from it.
        ASSERT_EQ( read( sPipe[0], &sByte, 1 ), 1 );

        EXPECT_EQ( stlGetProcName( sChild, sName, sizeof( sName ), &mErrorStack ), STL_SUCCESS );
        EXPECT_STREQ( sName, sWanted );

        kill( sChild.mProcID, SIGKILL );
        waitpid( sChild.mProcID, NULL, 0 );
        // Both ends are closed on each pass so that descriptors do not pile up over the names.
        close( sPipe[0] );
        close( sPipe[1] );
    }
}

// Blanking overwrites an argument in place with as many spaces as it had characters, so "user"
// becomes four spaces and keeps its length.
TEST_F( ProcTest, HideArgumentBlanksOnlyListedIndexesInsideTheVector )
{
    struct Case
    {
        const char *             mName;
        std::vector<stlInt32>    mIndexes;
        std::vector<std::string> mExpected;
    };
    // Indexes outside the three arguments, such as 5, 3 and -1, are skipped, and the valid ones of
    // the same list still take effect.
    const Case sCases[] =
    {
        { "0, 1 and 5 over three", { 0, 1, 5 },  { "prog", "    ", "secret" } },
        { "2, -1 and 3",           { 2, -1, 3 }, { "prog", "user", "      " } },
        { "none",                  {},           { "prog", "user", "secret" } },
    };

    for( const Case & sCase : sCases )
    {
        // These are arrays and not pointers to literals, because the call writes into them.
        char  sArg0[] = "prog";
        char  sArg1[] = "user";
        char  sArg2[] = "secret";
        char* sArgv[] = { sArg0, sArg1, sArg2, NULL };
        // The call below passes three numbers in all cases, and the count before them says how
        // many are meant. With an empty list the count is 0, so the zeros here must not blank
        // argument 0. A case may hold at most three indexes.
        stlInt32 i[3] = { 0, 0, 0 };

        SCOPED_TRACE( sCase.mName );
        for( size_t k = 0; k < sCase.mIndexes.size(); k++ )
        {
            i[k] = sCase.mIndexes[k];
        }
        EXPECT_EQ( stlHideArgument( 3, sArgv, &mErrorStack, (stlInt32)sCase.mIndexes.size(), i[0], i[1], i[2] ),
                   STL_SUCCESS );
        for( size_t k = 0; k < 3; k++ )
        {
            EXPECT_EQ( std::string( sArgv[k] ), sCase.mExpected[k] ) << "argument " << k;
        }
    }
}

TEST_F( ProcTest, KillSendsTheSignalAndFailsForAMissingProcess )
{
    stlProc  sChild;
    stlBool  sIsChild = STL_FALSE;
    stlInt32 sExitStatus = -1;

    ASSERT_EQ( stlForkProc( &sChild, &sIsChild, &mErrorStack ), STL_SUCCESS );
    if( sIsChild == STL_TRUE )
    {
        pause();
        _exit( 0 );
    }
    // The result does not depend on timing: SIGTERM ends the child by its default action, whether
    // it has reached pause() or not.
    EXPECT_EQ( stlKillProc( sChild, SIGTERM, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlWaitProc( &sChild, &sExitStatus, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sExitStatus, 128 + SIGTERM );

    // The wait above failed as expected and left its entry, so the stack is cleared before the
    // next error is checked.
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlKillProc( { 999999999 }, SIGTERM, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_SEND_SIGNAL );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Unable to send signal to given process" );
    // errno 3 is ESRCH: there is no process with that id.
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stxKillProc() returned errno(3)" );
}

TEST( stlExitProcDeathTest, EndsTheProcessWithTheStatus )
{
    // gtest runs the statement in a child process, so the exit ends that child and not the test
    // program.
    EXPECT_EXIT( stlExitProc( 9 ), ::testing::ExitedWithCode( 9 ), "" );
}

/*
 * Threads
 */
using ThreadTest = ErrorStackTest;

enum class ThreadEnd { RETURN, EXIT, CANCEL };

// Carries orders to the thread and observations back. mEnd and mStatus are set before the thread
// is created, and the observations are read after the join; only mStarted is read while the thread
// runs, which is why it is atomic.
struct ThreadArg
{
    ThreadEnd            mEnd;
    stlInt32             mStatus;
    std::atomic<bool>    mStarted{ false };
    stlThread *          mSeenThread = NULL;
    bool                 mSelfIsRecord = false;
    stlInt32             mSeenProcID = 0;
    stlThreadHandle      mSelfHandle = {};
};

// Records what the thread sees of itself and then ends the way mEnd asks. It uses its own error
// stack because the fixture's one is in use by the creating thread.
void * ThreadBody( stlThread * aThread, void * aArg )
{
    ThreadArg *   sArg = (ThreadArg *)aArg;
    stlThread     sSelf;
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    sArg->mSeenThread = aThread;
    (void)stlThreadSelf( &sSelf, &sErrorStack );
    // Compares the identity the thread finds for itself with the record its creator passed in.
    sArg->mSelfIsRecord = ( stlIsEqualThread( &sSelf, aThread ) == STL_TRUE );
    sArg->mSeenProcID = aThread->mProcID;
    sArg->mSelfHandle = stlThreadSelfHandle();
    // Set last: a creator that sees true knows that the fields above are filled, and a cancel sent
    // from then on cannot lose them.
    sArg->mStarted = true;

    switch( sArg->mEnd )
    {
        case ThreadEnd::RETURN:
            return (void *)99;   /* not seen by the joiner */
        case ThreadEnd::EXIT:
            // The thread ends inside this call, so no break follows. If it came back, control
            // would run on into the endless loop below.
            stlExitThread( aThread, sArg->mStatus );
        case ThreadEnd::CANCEL:
            // The loop has no way out of its own. The thread ends when the cancel takes effect,
            // which relies on the sleep letting it through.
            for( ;; )
            {
                (void)stlSleep( 1000 );
            }
    }
    return NULL;
}

TEST_F( ThreadTest, JoinerSeesTheStatusTheThreadEndedWith )
{
    struct Case
    {
        const char * mName;
        ThreadEnd    mEnd;
        stlInt32     mStatus;
        stlInt32     mJoined;
    };
    // A plain return joins with 0 although the body returns 99, so the joined status is not taken
    // from the return value. It comes from the status given to stlExitThread() or
    // stlCancelThread().
    const Case sCases[] =
    {
        { "returns",              ThreadEnd::RETURN, 0, 0 },
        { "exits with 7",         ThreadEnd::EXIT,   7, 7 },
        { "exits with 1",         ThreadEnd::EXIT,   1, 1 },
        { "cancelled with 3",     ThreadEnd::CANCEL, 3, 3 },
    };

    for( const Case & sCase : sCases )
    {
        stlThread sThread;
        ThreadArg sArg;
        stlInt32  sJoined = -1;

        SCOPED_TRACE( sCase.mName );
        sArg.mEnd    = sCase.mEnd;
        sArg.mStatus = sCase.mStatus;

        ASSERT_EQ( stlCreateThread( &sThread, NULL, ThreadBody, &sArg, &mErrorStack ), STL_SUCCESS );
        if( sCase.mEnd == ThreadEnd::CANCEL )
        {
            // A cancel sent too early could end the thread before it recorded what is checked
            // below.
            while( !sArg.mStarted )
            {
                stlYieldThread();
            }
            stlCancelThread( &sThread, sCase.mStatus );
        }
        // The join has to come before the checks: it makes the thread's plain writes to sArg
        // visible here, and sThread and sArg must outlive the thread.
        ASSERT_EQ( stlJoinThread( &sThread, &sJoined, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sJoined, sCase.mJoined );

        /* the function got the record and argument; the record knows the process */
        EXPECT_EQ( sArg.mSeenThread, &sThread );
        EXPECT_TRUE( sArg.mSelfIsRecord );
        EXPECT_EQ( sArg.mSeenProcID, getpid() );
    }
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( ThreadTest, SelfDiffersBetweenThreads )
{
    stlThread sMain;
    stlThread sAgain;
    stlThread sOther;
    ThreadArg sArg;
    stlInt32  sJoined;

    sArg.mEnd = ThreadEnd::RETURN;
    ASSERT_EQ( stlThreadSelf( &sMain, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlThreadSelf( &sAgain, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( stlIsEqualThread( &sMain, &sAgain ) );
    EXPECT_EQ( sMain.mProcID, getpid() );

    ASSERT_EQ( stlCreateThread( &sOther, NULL, ThreadBody, &sArg, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlJoinThread( &sOther, &sJoined, &mErrorStack ), STL_SUCCESS );
    // A handle may be given to a new thread once its owner has been joined. No thread is created
    // between the join and these comparisons, so the old handle still tells the two apart.
    EXPECT_FALSE( stlIsEqualThread( &sMain, &sOther ) );

    /* the handle alone tells the threads of the process apart */
    EXPECT_TRUE( stlIsEqualThreadHandle( stlThreadSelfHandle(), sMain.mHandle ) );
    EXPECT_TRUE( stlIsEqualThreadHandle( sArg.mSelfHandle, sOther.mHandle ) );
    EXPECT_FALSE( stlIsEqualThreadHandle( stlThreadSelfHandle(), sArg.mSelfHandle ) );

    /* same handle, another process id: not the same thread */
    sAgain.mProcID++;
    EXPECT_FALSE( stlIsEqualThread( &sMain, &sAgain ) );
}

// The once function takes no argument, so it can report its runs only through a variable at this
// scope.
std::atomic<stlInt32> gOnceCount{ 0 };

void OnceBody()
{
    gOnceCount++;
}

// One control shared by the threads of the test. It must be set up before the first of them
// starts.
stlThreadOnce gOnce;

// Turns a failed call into exit status 1, so the joiner finds it without sharing an error stack
// between threads.
void * OnceThread( stlThread * aThread, void * aArg )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( stlSetThreadOnce( &gOnce, OnceBody, &sErrorStack ) != STL_SUCCESS )
    {
        stlExitThread( aThread, 1 );
    }
    (void)aArg;
    return NULL;
}

// Eight threads race for one control, and one of them may run the function. The count is read
// after they are joined, so a late second run cannot slip past.
TEST_F( ThreadTest, OnceRunsTheFunctionOncePerControl )
{
    stlThread sThreads[8];
    stlInt32  sJoined;

    // Both the count and the control outlive the test, so they are reset here for a repeated run
    // in the same process.
    gOnceCount = 0;
    stlInitThreadOnce( &gOnce );
    for( stlThread & sThread : sThreads )
    {
        ASSERT_EQ( stlCreateThread( &sThread, NULL, OnceThread, NULL, &mErrorStack ), STL_SUCCESS );
    }
    for( stlThread & sThread : sThreads )
    {
        ASSERT_EQ( stlJoinThread( &sThread, &sJoined, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sJoined, 0 );
    }
    EXPECT_EQ( gOnceCount, 1 );

    ASSERT_EQ( stlSetThreadOnce( &gOnce, OnceBody, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( gOnceCount, 1 );

    /* a control set up again runs again */
    stlInitThreadOnce( &gOnce );
    ASSERT_EQ( stlSetThreadOnce( &gOnce, OnceBody, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( gOnceCount, 2 );
}

// Reports the stack size that the running thread really has, not the one that was asked for.
void * StackSizeThread( stlThread * aThread, void * aArg )
{
    pthread_attr_t sAttr;
    size_t         sSize = 0;

    pthread_getattr_np( pthread_self(), &sAttr );
    pthread_attr_getstacksize( &sAttr, &sSize );
    // pthread_getattr_np() may allocate memory for the attribute, which has to be released here.
    pthread_attr_destroy( &sAttr );
    *(size_t *)aArg = sSize;
    (void)aThread;
    return NULL;
}

TEST_F( ThreadTest, AttributesSetTheStackSizeAndRefuseATooSmallOne )
{
    stlThreadAttr sAttr;
    stlThread     sThread;
    size_t        sSeen = 0;
    stlInt32      sJoined;

    ASSERT_EQ( stlInitThreadAttr( &sAttr, &mErrorStack ), STL_SUCCESS );

    // One byte is below the smallest stack the system allows, so the call is refused with errno
    // 22, EINVAL. The same attribute is used again below and must still take a valid size.
    EXPECT_EQ( stlSetThreadAttrStackSize( &sAttr, 1, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_SET_THREAD_ATTRIBUTE );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Unable to set thread attribute" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stxSetThreadAttrStackSize() returned errno(22)" );

    STL_INIT_ERROR_STACK( &mErrorStack );
    ASSERT_EQ( stlSetThreadAttrStackSize( &sAttr, 4 * 1024 * 1024, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlCreateThread( &sThread, &sAttr, StackSizeThread, &sSeen, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlJoinThread( &sThread, &sJoined, &mErrorStack ), STL_SUCCESS );
    // 4 * 1024 * 1024 is 4194304 bytes. The check is a lower bound because the system may give
    // more.
    EXPECT_GE( sSeen, (size_t)4 * 1024 * 1024 );
    pthread_attr_destroy( &sAttr.mAttr );
}

TEST_F( ThreadTest, DetachedThreadRunsToItsEnd )
{
    stlThread         sThread;
    std::atomic<bool> sDone{ false };

    // A lambda without captures converts to the plain function pointer needed here, so the flag
    // travels through the argument.
    ASSERT_EQ( stlCreateThread( &sThread,
                                NULL,
                                []( stlThread *, void * aArg ) -> void *
                                {
                                    ( (std::atomic<bool> *)aArg )->store( true );
                                    return NULL;
                                },
                                &sDone,
                                &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlDetachThread( sThread.mHandle, &mErrorStack ), STL_SUCCESS );
    // A detached thread cannot be joined, so the flag is the only sign that it ran. The wait also
    // keeps sDone alive until the thread has written to it.
    while( !sDone )
    {
        stlYieldThread();
    }
}

TEST_F( ThreadTest, AffinityTakesAValidSetAndRefusesAnEmptyOne )
{
    stlCpuSet sSaved;
    stlCpuSet sOne;
    stlCpuSet sEmpty;
    stlCpuSet sRead;
    stlInt32  sCpu = -1;

    // The mask is a property of this thread, which goes on to run later tests, so it is saved here
    // and put back at the end.
    ASSERT_EQ( pthread_getaffinity_np( pthread_self(), sizeof( sSaved ), &sSaved ), 0 );
    // Takes the first CPU this process may use. CPU 0 need not be among them, for example in a
    // container with a restricted set.
    for( stlInt32 i = 0; i < CPU_SETSIZE; i++ )
    {
        if( CPU_ISSET( i, &sSaved ) )
        {
            sCpu = i;
            break;
        }
    }
    ASSERT_GE( sCpu, 0 );

    CPU_ZERO( &sOne );
    CPU_SET( sCpu, &sOne );
    ASSERT_EQ( stlSetThreadAffinity( pthread_self(), sizeof( sOne ), &sOne, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( pthread_getaffinity_np( pthread_self(), sizeof( sRead ), &sRead ), 0 );
    EXPECT_TRUE( CPU_EQUAL( &sRead, &sOne ) );

    // A thread needs at least one CPU to run on, so an empty set is refused with errno 22, EINVAL.
    CPU_ZERO( &sEmpty );
    EXPECT_EQ( stlSetThreadAffinity( pthread_self(), sizeof( sEmpty ), &sEmpty, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stxSetThreadAffinity() returned errno(22)" );

    ASSERT_EQ( pthread_setaffinity_np( pthread_self(), sizeof( sSaved ), &sSaved ), 0 );
}

}  // namespace
