/*
 * benchstop against real System V segments. Every test runs in a private IPC
 * namespace of its own, so the machine's key 1234 segment is never touched;
 * without one the tests skip.
 */

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// These five constants repeat values from benchStop.cpp, which has no header to share them. A
// change to the key, the size or the flag's position there must be made here too.
const key_t        BENCH_KEY         = 1234;
const std::size_t  BENCH_SIZE        = 76;
const std::size_t  BENCH_FLAG_OFFSET = 8;
// Both numbers are non-zero, since an mUser of 0 means "stay root". They differ so that neither
// user is owner or group of the other's segment and only the "others" permission bits decide.
const uid_t        BENCH_USER        = 65534;
const uid_t        BENCH_OTHER_USER  = 65533;

const char * const BENCH_BANNER =
    "*******************************\n"
    "*** set shutdown flag => ok ***\n"
    "*******************************\n";

struct benchRunResult
{
    // Stays -1 when a pipe or the fork fails. 125 means the child could not change user and 127
    // that execv failed; in both cases benchstop never ran.
    int         mStatus;  /* exit status, or 128 + signal */
    std::string mOut;
    std::string mErr;
};

struct benchRunOptions
{
    uid_t                    mUser = 0;           /* 0: stay root */
    mode_t                   mUmask = 022;
    // Path of a library to load ahead of libc in benchstop; null leaves its environment alone.
    const char             * mPreload = nullptr;
    std::vector<std::string> mArgs;
};

/* Drops root for aUser (group of the same number, no supplementary ones). */
bool benchBecome( uid_t aUser )
{
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. Setting real, effective and saved ids together leaves no way back to root.
    return ( setgroups( 0, nullptr ) == 0 ) &&
           ( setresgid( aUser, aUser, aUser ) == 0 ) &&
           ( setresuid( aUser, aUser, aUser ) == 0 );
}

int benchWaitStatus( pid_t aPid )
{
    int sStatus = 0;

    while( waitpid( aPid, &sStatus, 0 ) == -1 )
    {
        if( errno != EINTR )
        {
            return -1;
        }
    }
    // Without WUNTRACED, waitpid reports only ended children, so one that did not exit was killed
    // by a signal: SIGABRT, number 6, gives 134.
    return WIFEXITED( sStatus ) ? WEXITSTATUS( sStatus ) : 128 + WTERMSIG( sStatus );
}

std::string benchReadAll( int aFd )
{
    std::string sText;
    char        sChunk[512];
    ssize_t     sRead;

    // read() returns 0 only after every write end of the pipe is closed, so the caller must close
    // its own copy before calling this.
    while( ( sRead = read( aFd, sChunk, sizeof( sChunk ) ) ) != 0 )
    {
        if( sRead < 0 )
        {
            if( errno == EINTR )
            {
                continue;
            }
            break;
        }
        sText.append( sChunk, (std::size_t)sRead );
    }
    close( aFd );
    return sText;
}

// Runs benchstop in a forked child with both outputs sent into pipes, reads them to the end, then
// collects the exit status. Umask, environment and user change in the child only, so the test
// process stays root with its own settings.
benchRunResult benchRunStop( const benchRunOptions & aOptions = {} )
{
    benchRunResult sResult = { -1, "", "" };
    int            sOut[2];
    int            sErr[2];
    pid_t          sPid;

    if( ( pipe( sOut ) != 0 ) || ( pipe( sErr ) != 0 ) )
    {
        return sResult;
    }

    sPid = fork();
    if( sPid == 0 )
    {
        std::vector<char *> sArgv;

        dup2( sOut[1], STDOUT_FILENO );
        dup2( sErr[1], STDERR_FILENO );
        close( sOut[0] );
        close( sOut[1] );
        close( sErr[0] );
        close( sErr[1] );

        umask( aOptions.mUmask );
        if( aOptions.mPreload != nullptr )
        {
            /* The sanitizer runtime insists on coming first; here it cannot. */
            std::string sAsan = getenv( "ASAN_OPTIONS" ) ? getenv( "ASAN_OPTIONS" ) : "";
            // Appended after a colon, so options already present in the environment are kept.
            sAsan += ":verify_asan_link_order=0";
            setenv( "ASAN_OPTIONS", sAsan.c_str(), 1 );
            setenv( "LD_PRELOAD", aOptions.mPreload, 1 );
        }
        // Comes last among the preparations. _exit is used instead of exit so that the child does
        // not flush output buffers copied from the test process.
        if( ( aOptions.mUser != 0 ) && !benchBecome( aOptions.mUser ) )
        {
            _exit( 125 );
        }

        sArgv.push_back( const_cast<char *>( BENCH_STOP_PATH ) );
        for( const std::string & sArg : aOptions.mArgs )
        {
            sArgv.push_back( const_cast<char *>( sArg.c_str() ) );
        }
        // execv finds the end of the argument list by this null pointer.
        sArgv.push_back( nullptr );
        execv( BENCH_STOP_PATH, sArgv.data() );
        // Reached only when execv fails, since a successful call does not return.
        _exit( 127 );
    }

    // While the parent holds these write ends, benchReadAll would wait forever for the end of the
    // output.
    close( sOut[1] );
    close( sErr[1] );
    if( sPid < 0 )
    {
        close( sOut[0] );
        close( sErr[0] );
        return sResult;
    }

    /* The outputs are a few lines: far below a pipe's capacity. */
    sResult.mOut    = benchReadAll( sOut[0] );
    sResult.mErr    = benchReadAll( sErr[0] );
    sResult.mStatus = benchWaitStatus( sPid );
    return sResult;
}

/* Runs aBody as aUser in a child; its exit status comes back. */
int benchRunAs( uid_t aUser, const std::function<int()> & aBody )
{
    pid_t sPid = fork();

    if( sPid == 0 )
    {
        if( !benchBecome( aUser ) )
        {
            _exit( 125 );
        }
        // Only the low eight bits of the result reach the parent, so aBody should return small
        // non-negative codes, and not 125, which marks a failed user change.
        _exit( aBody() );
    }
    return ( sPid < 0 ) ? -1 : benchWaitStatus( sPid );
}

int benchShmFind()
{
    // Size 0 without IPC_CREAT only looks the key up: it gives -1 when there is no segment and
    // never makes one.
    return shmget( BENCH_KEY, 0, 0 );
}

int benchShmCreate( std::size_t aSize, mode_t aMode )
{
    // IPC_EXCL makes the call fail if the key is taken, so a test cannot mistake a leftover
    // segment for its own.
    return shmget( BENCH_KEY, aSize, IPC_CREAT | IPC_EXCL | (int)aMode );
}

/* The whole segment as bytes (read as root). */
std::vector<std::uint8_t> benchShmBytes( int aShmId )
{
    struct shmid_ds           sStat;
    std::vector<std::uint8_t> sBytes;
    void                    * sAddr;

    // shm_segsz is the size asked for at creation, not rounded up to a page, so a 76-byte segment
    // yields exactly 76 bytes. On failure the result is empty, which makes the callers'
    // comparisons fail.
    if( shmctl( aShmId, IPC_STAT, &sStat ) != 0 )
    {
        return sBytes;
    }
    sAddr = shmat( aShmId, nullptr, SHM_RDONLY );
    if( sAddr == (void *)-1 )
    {
        return sBytes;
    }
    sBytes.assign( static_cast<std::uint8_t *>( sAddr ),
                   static_cast<std::uint8_t *>( sAddr ) + sStat.shm_segsz );
    shmdt( sAddr );
    return sBytes;
}

void benchShmFill( int aShmId, std::uint8_t aByte, std::int32_t aFlag )
{
    struct shmid_ds sStat;
    void          * sAddr;

    // ASSERT macros need a void function and leave only this helper; the calling test goes on.
    ASSERT_EQ( shmctl( aShmId, IPC_STAT, &sStat ), 0 );
    sAddr = shmat( aShmId, nullptr, 0 );
    ASSERT_NE( sAddr, (void *)-1 ) << strerror( errno );
    memset( sAddr, aByte, sStat.shm_segsz );
    memcpy( static_cast<char *>( sAddr ) + BENCH_FLAG_OFFSET, &aFlag, sizeof( aFlag ) );
    shmdt( sAddr );
}

std::int32_t benchFlagOf( const std::vector<std::uint8_t> & aBytes )
{
    // -1 means the bytes do not reach offset 12, the end of the flag. It differs from both 0 and
    // 1, so a missing segment fails either expectation.
    std::int32_t sFlag = -1;

    if( aBytes.size() >= BENCH_FLAG_OFFSET + sizeof( sFlag ) )
    {
        memcpy( &sFlag, aBytes.data() + BENCH_FLAG_OFFSET, sizeof( sFlag ) );
    }
    return sFlag;
}

/* aBytes with the flag set to aFlag. */
std::vector<std::uint8_t> benchWithFlag( std::vector<std::uint8_t> aBytes, std::int32_t aFlag )
{
    // aBytes is a copy, so the caller's vector stays as it was. It must hold at least 12 bytes.
    memcpy( aBytes.data() + BENCH_FLAG_OFFSET, &aFlag, sizeof( aFlag ) );
    return aBytes;
}

// The suite enters its IPC namespace once, before the first test, and children forked later
// inherit it, so benchstop and the tests see the same key. Each test starts and ends with no
// segment under that key.
class BenchStop : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if( unshare( CLONE_NEWIPC ) == 0 )
        {
            gPrivateIpc = true;
        }
        else
        {
            // Saved at once, because later calls may overwrite errno before SetUp prints it.
            gUnshareErrno = errno;
        }
    }

    void SetUp() override
    {
        if( !gPrivateIpc )
        {
            GTEST_SKIP() << "cannot enter a private IPC namespace (unshare: "
                         << strerror( gUnshareErrno )
                         << "); not touching the machine's key 1234 segment";
        }
        benchRemove();
    }

    void TearDown() override
    {
        // TearDown runs even after SetUp has skipped the test, so without this check it would
        // remove the machine's real segment.
        if( gPrivateIpc )
        {
            benchRemove();
        }
    }

    static void benchRemove()
    {
        int sShmId = benchShmFind();

        if( sShmId != -1 )
        {
            shmctl( sShmId, IPC_RMID, nullptr );
        }
    }

    static bool gPrivateIpc;
    static int  gUnshareErrno;
};

bool BenchStop::gPrivateIpc   = false;
int  BenchStop::gUnshareErrno = 0;

TEST_F( BenchStop, MissingSegmentIsCreatedZeroFilledWithFlagSetForAnyone )
{
    benchRunOptions sOptions;
    struct shmid_ds sStat;
    int             sShmId;

    /* A restrictive umask must not narrow the mode: System V ignores it. */
    sOptions.mUmask = 077;
    benchRunResult sRun = benchRunStop( sOptions );

    // If the umask of 077 did apply, the mode checked below would be 0600 instead of 0666.
    EXPECT_EQ( sRun.mStatus, 0 );
    EXPECT_EQ( sRun.mOut, BENCH_BANNER );
    EXPECT_EQ( sRun.mErr, "" );

    sShmId = benchShmFind();
    ASSERT_NE( sShmId, -1 ) << "no segment left behind";
    ASSERT_EQ( shmctl( sShmId, IPC_STAT, &sStat ), 0 );
    EXPECT_EQ( sStat.shm_segsz, BENCH_SIZE );
    // The mask drops status bits that the kernel keeps in the same field.
    EXPECT_EQ( sStat.shm_perm.mode & 0777, 0666u );
    EXPECT_EQ( sStat.shm_nattch, 0u ) << "benchstop stayed attached";

    std::vector<std::uint8_t> sZero( BENCH_SIZE, 0 );
    EXPECT_EQ( benchShmBytes( sShmId ), benchWithFlag( sZero, 1 ) );
}

TEST_F( BenchStop, ArgumentsAreIgnored )
{
    benchRunOptions sOptions;

    sOptions.mArgs = { "--help", "-x", "extra" };
    benchRunResult sRun = benchRunStop( sOptions );

    EXPECT_EQ( sRun.mStatus, 0 );
    EXPECT_EQ( sRun.mOut, BENCH_BANNER );
    EXPECT_EQ( sRun.mErr, "" );
    EXPECT_EQ( benchFlagOf( benchShmBytes( benchShmFind() ) ), 1 );
}

TEST_F( BenchStop, DriverSegmentGetsOnlyItsFlagSet )
{
    /* The driver's own segment: exactly 76 bytes, or larger. */
    const std::size_t sSizes[] = { BENCH_SIZE, 4096 };

    // shmget accepts an existing segment at least as large as the size requested, so benchstop's
    // 76 bytes fit both cases.
    for( std::size_t sSize : sSizes )
    {
        SCOPED_TRACE( sSize );
        int sShmId = benchShmCreate( sSize, 0600 );
        ASSERT_NE( sShmId, -1 ) << strerror( errno );
        // A non-zero pattern exposes stray writes of zeros too, and the flag starts at 0 so that
        // raising it is visible.
        benchShmFill( sShmId, 0xA5, 0 );
        std::vector<std::uint8_t> sBefore = benchShmBytes( sShmId );

        benchRunResult sRun = benchRunStop();

        EXPECT_EQ( sRun.mStatus, 0 );
        EXPECT_EQ( sRun.mOut, BENCH_BANNER );
        EXPECT_EQ( sRun.mErr, "" );
        EXPECT_EQ( benchShmFind(), sShmId ) << "segment replaced";
        EXPECT_EQ( benchShmBytes( sShmId ), benchWithFlag( sBefore, 1 ) );

        // The next round creates the same key with IPC_EXCL, which would fail if this segment
        // remained.
        shmctl( sShmId, IPC_RMID, nullptr );
    }
}

TEST_F( BenchStop, SmallerSegmentIsShmgetError )
{
    // 40 bytes is less than the 76 benchstop asks for, so shmget refuses. The flag's bytes 8 to 11
    // would still fit, which is why the contents are compared as well.
    int sShmId = benchShmCreate( 40, 0666 );

    ASSERT_NE( sShmId, -1 ) << strerror( errno );
    benchRunResult sRun = benchRunStop();

    EXPECT_EQ( sRun.mStatus, 1 );
    EXPECT_EQ( sRun.mOut, "" );
    EXPECT_EQ( sRun.mErr, "shmget error\n" );
    EXPECT_EQ( benchShmBytes( sShmId ), std::vector<std::uint8_t>( 40, 0 ) );
}

TEST_F( BenchStop, SecondRunKeepsFlagAndPrintsBannerAgain )
{
    int i;

    // The first run creates the segment and the second finds it with the flag already raised.
    for( i = 0; i < 2; i++ )
    {
        SCOPED_TRACE( i );
        benchRunResult sRun = benchRunStop();
        EXPECT_EQ( sRun.mStatus, 0 );
        EXPECT_EQ( sRun.mOut, BENCH_BANNER );
        EXPECT_EQ( sRun.mErr, "" );
        EXPECT_EQ( benchFlagOf( benchShmBytes( benchShmFind() ) ), 1 );
    }
}

TEST_F( BenchStop, UserDeniedBySegmentModeGetsShmgetError )
{
    /* Root's segment, not writable by others. */
    const mode_t sModes[] = { 0600, 0640, 0644, 0660, 0444 };

    // benchstop asks for read and write, and BENCH_USER falls under the last digit, which is 0 or
    // 4 here. Mode 0444 shows that reading alone is not enough.
    for( mode_t sMode : sModes )
    {
        SCOPED_TRACE( testing::Message() << std::oct << sMode );
        int sShmId = benchShmCreate( BENCH_SIZE, sMode );
        ASSERT_NE( sShmId, -1 ) << strerror( errno );

        benchRunOptions sOptions;
        sOptions.mUser = BENCH_USER;
        benchRunResult sRun = benchRunStop( sOptions );

        EXPECT_EQ( sRun.mStatus, 1 );
        EXPECT_EQ( sRun.mOut, "" );
        EXPECT_EQ( sRun.mErr, "shmget error\n" );
        EXPECT_EQ( benchFlagOf( benchShmBytes( sShmId ) ), 0 );

        shmctl( sShmId, IPC_RMID, nullptr );
    }
}

TEST_F( BenchStop, SegmentLeftBehindIsSeenByDriverOfAnotherUser )
{
    benchRunOptions sOptions;
    struct shmid_ds sStat;
    int             sShmId;

    sOptions.mUser = BENCH_USER;
    benchRunResult sRun = benchRunStop( sOptions );
    ASSERT_EQ( sRun.mStatus, 0 ) << sRun.mErr;
    EXPECT_EQ( sRun.mOut, BENCH_BANNER );

    sShmId = benchShmFind();
    ASSERT_NE( sShmId, -1 );
    ASSERT_EQ( shmctl( sShmId, IPC_STAT, &sStat ), 0 );
    // With this owner, the driver below gets in only through the bits for others.
    EXPECT_EQ( sStat.shm_perm.uid, BENCH_USER );

    /* A driver of another user gets the segment the way it asks for it,
     * finds the flag raised and can write its own fields. */
    int sDriver = benchRunAs( BENCH_OTHER_USER, []() {
        int sId = shmget( BENCH_KEY, BENCH_SIZE, IPC_CREAT | 0666 );
        if( sId == -1 )
        {
            return 2;
        }
        char * sAddr = static_cast<char *>( shmat( sId, nullptr, 0 ) );
        if( sAddr == (char *)-1 )
        {
            return 3;
        }
        std::int32_t sFlag;
        memcpy( &sFlag, sAddr + BENCH_FLAG_OFFSET, sizeof( sFlag ) );
        sAddr[0] = 'D';
        shmdt( sAddr );
        // Each failure has its own code, so the message below can tell which step went wrong.
        return ( sFlag == 1 ) ? 0 : 4;
    } );
    EXPECT_EQ( sDriver, 0 ) << "2: shmget refused, 3: shmat refused, 4: flag not 1";
    EXPECT_EQ( benchShmBytes( sShmId ).at( 0 ), 'D' );
}

TEST_F( BenchStop, RefusedAttachIsShmatError )
{
    benchRunOptions sOptions;
    int             sShmId;

    // The replacement shmat is loaded into benchstop only; this process keeps the real one and can
    // still read the segment afterwards.
    sOptions.mPreload = BENCH_SHMAT_FAIL_PATH;
    benchRunResult sRun = benchRunStop( sOptions );

    EXPECT_EQ( sRun.mStatus, 1 );
    EXPECT_EQ( sRun.mOut, "" );
    EXPECT_EQ( sRun.mErr, "shmat error\n" );

    // shmget ran before the refused attach, so the segment exists, but its flag was never raised.
    sShmId = benchShmFind();
    ASSERT_NE( sShmId, -1 );
    EXPECT_EQ( benchFlagOf( benchShmBytes( sShmId ) ), 0 );
}

} // namespace
