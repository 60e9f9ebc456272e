/*
 * stlFilePathTest.cpp: opening, reading, lines, seeking, locks, copies,
 * status, paths and asynchronous writes, with their error codes and texts.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stl.h>
#include <stf.h>
#include "stlFileTestUtil.h"

namespace
{

// Runs the layer's file calls against real files, pipes and devices, and compares the returned
// status, the data and the one error entry left on the stack with fixed expectations. The tests
// share an error stack, a temporary directory and a pinned umask, which the fixture sets up before
// the test body and restores after it. Files are mostly opened through Open, used through the
// layer and then checked by a second road, such as reading the whole file back or asking the
// system directly. A failing call leaves its entry on the shared stack, so ResetStack has to run
// before the next check that expects a single entry or none. The errno numbers in the expected
// details are those of Linux.
class StlFileTest : public ::testing::Test
{
protected:
    // umask returns the mask it replaces, which is kept for TearDown. Pinning it to 022 makes the
    // modes of created files independent of the shell that starts the tests. If the directory
    // could not be made, the assertion leaves before the mask is touched and the test body is
    // skipped.
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_FALSE( mDir.Path().empty() );
        mSavedUmask = umask( 022 );
    }

    // The umask belongs to the whole process, so a mask left changed here would reach the next
    // test. One test sets it to 0 on purpose and relies on this call to undo that. It also runs
    // after a failed SetUp.
    void TearDown() override
    {
        umask( mSavedUmask );
    }

    // Call this after an expected failure and before the next check. Otherwise the old entry would
    // still be there when a test asks for a depth of 0 or for exactly one error.
    void ResetStack()
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    /* Opens aPath with aFlags, failing the test when it cannot. */
    stlFile Open( const std::string & aPath, stlInt32 aFlags, stlInt32 aPerms = STL_FPERM_OS_DEFAULT )
    {
        // The handle starts at -1, so a failed open gives back a number that later calls reject.
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one; the test therefore goes on after a failed open.
        stlFile sFile = { -1 };
        EXPECT_EQ( stlOpenFile( &sFile, aPath.c_str(), aFlags, aPerms, &mErrorStack ), STL_SUCCESS )
            << aPath;
        return sFile;
    }

    // Holds the outcome of the latest calls of a test. Code run through StlRunAsUnprivileged or in
    // a forked child uses a stack of its own instead.
    stlErrorStack mErrorStack;
    StlTempDir    mDir;
    // Starts at 022 because TearDown also runs when SetUp stops before umask was called, and then
    // still has a valid mask to set.
    mode_t        mSavedUmask = 022;
};

// Close-on-exec is a flag of the descriptor, read with F_GETFD, and not of the open file behind
// it, read with F_GETFL. Two duplicates of one file can therefore give different answers. aFd has
// to be an open descriptor.
bool IsCloseOnExec( stlInt32 aFd )
{
    return ( fcntl( aFd, F_GETFD ) & FD_CLOEXEC ) != 0;
}

/*---------------------------------------------------------------------------
 * Opening
 *-------------------------------------------------------------------------*/

TEST_F( StlFileTest, OpenFailuresMapTheSystemErrorToACodeNamingThePath )
{
    // Three paths for three reasons to fail: a file that is there, a name that is absent from a
    // directory that is there, and a name below a directory that is absent.
    std::string sExisting = mDir.Write( "existing", "x" );
    std::string sMissing  = mDir.File( "missing" );
    std::string sInMissingDir = mDir.File( "nodir/file" );

    struct Case
    {
        const char * mName;
        std::string  mPath;
        stlInt32     mFlags;
        stlInt32     mCode;
        std::string  mMessage;
        std::string  mDetail;
    };
    // An empty detail means that no system error is expected, so the first two rows are refused
    // for their flags alone. The others carry the errno of the open: 17 is EEXIST, 2 is ENOENT and
    // 21 is EISDIR. ENOENT has a code of its own, whether the file or its directory is missing,
    // while EEXIST and EISDIR end in the general open error.
    const Case sCases[] = {
        { "neither read nor write", sExisting, 0, STL_ERRCODE_PERMISSION_DENIED,
          "permission denied - '" + sExisting + "'", "" },
        { "exclusive without create", sExisting, STL_FOPEN_WRITE | STL_FOPEN_EXCL, STL_ERRCODE_PERMISSION_DENIED,
          "permission denied - '" + sExisting + "'", "" },
        { "create exclusive on an existing file", sExisting,
          STL_FOPEN_WRITE | STL_FOPEN_CREATE | STL_FOPEN_EXCL, STL_ERRCODE_OPEN_FILE,
          "Unable to open the file '" + sExisting + "'", "stfOpen() returned errno(17)" },
        { "missing file", sMissing, STL_FOPEN_READ, STL_ERRCODE_NO_SUCH_OBJECT,
          "No such object (" + sMissing + ")", "stfOpen() returned errno(2)" },
        { "create in a missing directory", sInMissingDir, STL_FOPEN_WRITE | STL_FOPEN_CREATE,
          STL_ERRCODE_NO_SUCH_OBJECT, "No such object (" + sInMissingDir + ")", "stfOpen() returned errno(2)" },
        { "a directory for writing", mDir.Path(), STL_FOPEN_WRITE, STL_ERRCODE_OPEN_FILE,
          "Unable to open the file '" + mDir.Path() + "'", "stfOpen() returned errno(21)" },
    };

    for( const Case & sCase : sCases )
    {
        ResetStack();
        // 77 is a marker that no case should change: a failed open must leave the caller's handle
        // as it was, which the last check of the loop confirms.
        stlFile sFile = { 77 };
        EXPECT_EQ( stlOpenFile( &sFile, sCase.mPath.c_str(), sCase.mFlags, STL_FPERM_OS_DEFAULT, &mErrorStack ),
                   STL_FAILURE ) << sCase.mName;
        EXPECT_TRUE( StlHasOneError( &mErrorStack, sCase.mCode, sCase.mMessage, sCase.mDetail ) ) << sCase.mName;
        EXPECT_EQ( sFile.mFileDesc, 77 ) << sCase.mName;
    }
}

// The superuser passes permission checks, so the open is tried as an unprivileged user; run as
// root in this process it would succeed.
TEST_F( StlFileTest, OpenWithoutPermissionIsDeniedNamingThePath )
{
    std::string sPath = mDir.Write( "private", "secret" );
    ASSERT_EQ( chmod( sPath.c_str(), 0600 ), 0 );
    // The other user must be able to search the directory. Without this the refusal could come
    // from the directory, and the 0600 of the file itself would not be tested.
    ASSERT_EQ( chmod( mDir.Path().c_str(), 0755 ), 0 );

    // The result comes back as a number: 1 when the open did not fail, 2 when it failed with
    // another error than EACCES (13) under the expected code and text, and 0 when all was as
    // expected.
    int sResult = StlRunAsUnprivileged( [&]() {
        stlErrorStack sStack;
        stlFile       sFile;
        STL_INIT_ERROR_STACK( &sStack );
        if( stlOpenFile( &sFile, sPath.c_str(), STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, &sStack ) != STL_FAILURE )
        {
            return 1;
        }
        if( !StlHasOneError( &sStack, STL_ERRCODE_PERMISSION_DENIED, "permission denied - '" + sPath + "'",
                             "stfOpen() returned errno(13)" ) )
        {
            return 2;
        }
        return 0;
    } );

    EXPECT_EQ( sResult, 0 );
}

// The requested permissions go through the umask 022 set in SetUp. The default asks for 0600 and
// is not widened to the 0666 that many programs request.
TEST_F( StlFileTest, CreatedFilesGetTheTranslatedPermissionsOrModeSixHundred )
{
    struct Case
    {
        stlInt32 mPerms;
        // The mode the file ends up with, after the umask has taken its bits away.
        mode_t   mMode;
    };
    // In the last row the request is 0400 + 0020 + 0002 = 0422, and removing 022 leaves 0400. In
    // the third row 0644 has no bit in common with 022 and stays whole.
    const Case sCases[] = {
        { STL_FPERM_OS_DEFAULT, 0600 },
        { STL_FPERM_UREAD | STL_FPERM_UWRITE, 0600 },
        { STL_FPERM_UREAD | STL_FPERM_UWRITE | STL_FPERM_GREAD | STL_FPERM_WREAD, 0644 },
        { STL_FPERM_UREAD | STL_FPERM_UWRITE | STL_FPERM_UEXECUTE | STL_FPERM_GEXECUTE, 0710 },
        { STL_FPERM_UREAD | STL_FPERM_GWRITE | STL_FPERM_WWRITE, 0400 },   /* umask 022 */
    };

    for( size_t i = 0; i < sizeof( sCases ) / sizeof( sCases[0] ); i++ )
    {
        // Each case needs a new name, because the system applies the permissions of an open only
        // when that open creates the file.
        std::string sPath = mDir.File( "perm" + std::to_string( i ) );
        stlFile     sFile = Open( sPath, STL_FOPEN_WRITE | STL_FOPEN_CREATE, sCases[i].mPerms );
        struct stat sStat;

        ASSERT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( stat( sPath.c_str(), &sStat ), 0 );
        // The mask 07777 drops the file type, which st_mode holds in its higher bits, and keeps
        // the nine permission bits with set-user, set-group and sticky.
        EXPECT_EQ( sStat.st_mode & 07777, sCases[i].mMode ) << "case " << i;
    }
}

// Single bits are converted in both directions first, so a swapped pair shows up by itself. The
// unions then show that the bits add up without disturbing each other.
TEST_F( StlFileTest, PermissionBitsMapOneForOneOntoModeBits )
{
    const std::pair<stlInt32, mode_t> sBits[] = {
        { STL_FPERM_USETID, 04000 }, { STL_FPERM_GSETID, 02000 }, { STL_FPERM_WSTICKY, 01000 },
        { STL_FPERM_UREAD, 0400 },   { STL_FPERM_UWRITE, 0200 },  { STL_FPERM_UEXECUTE, 0100 },
        { STL_FPERM_GREAD, 040 },    { STL_FPERM_GWRITE, 020 },   { STL_FPERM_GEXECUTE, 010 },
        { STL_FPERM_WREAD, 04 },     { STL_FPERM_WWRITE, 02 },    { STL_FPERM_WEXECUTE, 01 },
    };
    // Both sums are collected in the loop and end as all twelve bits, 07777 on the mode side.
    stlInt32 sAllPerms = 0;
    mode_t   sAllModes = 0;

    for( const auto & sBit : sBits )
    {
        EXPECT_EQ( stfUnixPerms2Mode( sBit.first ), sBit.second );
        EXPECT_EQ( stfUnixMode2Perms( sBit.second ), sBit.first );
        sAllPerms |= sBit.first;
        sAllModes |= sBit.second;
    }
    EXPECT_EQ( stfUnixPerms2Mode( sAllPerms ), sAllModes );
    // A mode taken from stat also holds the file type. S_IFREG is added here to show that type
    // bits do not turn into permissions.
    EXPECT_EQ( stfUnixMode2Perms( sAllModes | S_IFREG ), sAllPerms );
}

// The steps work on one file in turn, so the content expected in each depends on the steps before
// it.
TEST_F( StlFileTest, OpenFlagsReadWriteAppendTruncateAndCreate )
{
    std::string sPath = mDir.Write( "flags", "0123456789" );
    char        sBuffer[32] = { 0 };
    stlSize     sCount = 0;

    /* append writes at the end whatever the position */
    stlFile sFile = Open( sPath, STL_FOPEN_WRITE | STL_FOPEN_APPEND );
    // A new descriptor starts at offset 0. Without the append flag these two bytes would replace
    // "01" rather than follow the "9".
    ASSERT_EQ( stlWriteFile( &sFile, "ab", 2, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( StlReadWholeFile( sPath ), "0123456789ab" );

    /* read-write reads and overwrites in place */
    sFile = Open( sPath, STL_FOPEN_READ | STL_FOPEN_WRITE );
    ASSERT_EQ( stlReadFile( &sFile, sBuffer, 3, &sCount, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sCount ), "012" );
    // Reads and writes share one position. The read of three bytes left it at 3, so "XY" replaces
    // "34" and gives 012XY56789ab.
    ASSERT_EQ( stlWriteFile( &sFile, "XY", 2, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( StlReadWholeFile( sPath ), "012XY56789ab" );

    /* truncate empties */
    sFile = Open( sPath, STL_FOPEN_WRITE | STL_FOPEN_TRUNCATE );
    // Nothing is written between the open and this close, so the empty file is the work of the
    // open alone.
    ASSERT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( StlReadWholeFile( sPath ), "" );

    /* read-only refuses writes with the write error */
    sFile = Open( sPath, STL_FOPEN_READ );
    EXPECT_EQ( stlWriteFile( &sFile, "z", 1, &sCount, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_WRITE_FILE, "Unable to write the file",
                                 "stfWrite() returned errno(9)" ) );
    // sCount still held 3 from the earlier read, so a 0 here shows that a failed write sets the
    // count as well.
    EXPECT_EQ( sCount, 0u );
    ResetStack();
    ASSERT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// A FIFO, a link and a directory are refused even though each is readable, and a regular file must
// then behave as after a plain open.
TEST_F( StlFileTest, NoFollowNonBlockOpenTakesOnlyARegularFileAndLeavesItBlocking )
{
    std::string sRegular = mDir.Write( "regular", "line\n" );
    std::string sFifo    = mDir.File( "fifo" );
    std::string sLink    = mDir.File( "link" );
    // No process opens the FIFO for writing, so an open that waits for a writer would hang the
    // whole test run.
    ASSERT_EQ( mkfifo( sFifo.c_str(), 0600 ), 0 );
    ASSERT_EQ( symlink( sRegular.c_str(), sLink.c_str() ), 0 );

    /* without the flag a FIFO with no writer would hold the open for ever */
    const struct
    {
        const char * mName;
        std::string  mPath;
        std::string  mDetail;
    } sRefused[] = {
        { "a FIFO", sFifo, "stfOpen() returned errno(22)" },
        { "a symbolic link to a regular file", sLink, "stfOpen() returned errno(40)" },
        { "a directory", mDir.Path(), "stfOpen() returned errno(21)" },
    };
    // The details are EINVAL (22) for the FIFO, ELOOP (40) for the link and EISDIR (21) for the
    // directory. The last is worth noting, since open(2) by itself does allow a directory to be
    // opened for reading. All three end in the general open error with the path in the message.
    for( const auto & sCase : sRefused )
    {
        ResetStack();
        stlFile sFile = { 77 };
        EXPECT_EQ( stlOpenFile( &sFile, sCase.mPath.c_str(), STL_FOPEN_READ | STL_FOPEN_NOFOLLOW_NONBLOCK,
                                STL_FPERM_OS_DEFAULT, &mErrorStack ), STL_FAILURE ) << sCase.mName;
        EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_OPEN_FILE,
                                     "Unable to open the file '" + sCase.mPath + "'", sCase.mDetail ) )
            << sCase.mName;
        EXPECT_EQ( sFile.mFileDesc, 77 ) << sCase.mName;
    }

    ResetStack();
    stlFile sFile = Open( sRegular, STL_FOPEN_READ | STL_FOPEN_NOFOLLOW_NONBLOCK );
    // Non-blocking mode is wanted only for the open. If it stayed on, later reads through this
    // handle could return EAGAIN instead of waiting.
    EXPECT_EQ( fcntl( sFile.mFileDesc, F_GETFL ) & O_NONBLOCK, 0 );
    EXPECT_TRUE( IsCloseOnExec( sFile.mFileDesc ) );
    char    sBuffer[16] = { 0 };
    stlSize sCount = 0;
    ASSERT_EQ( stlReadFile( &sFile, sBuffer, 5, &sCount, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sCount ), "line\n" );
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );

    /* no descriptor is left behind by a refusal */
    for( const auto & sEntry : std::filesystem::directory_iterator( "/proc/self/fd" ) )
    {
        // The listing contains the descriptor of the iterator itself, and an entry may be gone
        // when its link is read. Passing an error code gives an empty target in that case instead
        // of an exception.
        std::error_code sError;
        std::string     sTarget = std::filesystem::read_symlink( sEntry.path(), sError ).string();
        // rfind with position 0 can match only at the start, so this is a "starts with" test. The
        // regular file was closed above, so a target inside the temporary directory could only be
        // left over from a refused open.
        EXPECT_EQ( sTarget.rfind( mDir.Path(), 0 ), std::string::npos ) << sTarget;
    }
}

// Nothing may be opened between the two closes. The system hands out the lowest free number, so a
// new file could take the old one, and the second close would then succeed on it. Here it meets
// EBADF (9).
TEST_F( StlFileTest, CloseOfAClosedDescriptorFailsWithTheCloseError )
{
    stlFile sFile = Open( mDir.Write( "c", "" ), STL_FOPEN_READ );

    ASSERT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_CLOSE_FILE, "Unable to close the file",
                                 "stfClose() returned errno(9)" ) );
}

/*---------------------------------------------------------------------------
 * Close-on-exec
 *-------------------------------------------------------------------------*/

TEST_F( StlFileTest, EveryDescriptorTheLayerOpensIsCloseOnExec )
{
    // The descriptors come from each way of getting one that is tested here: opening, creating,
    // making a pipe and duplicating. They stay open until after the child has run.
    stlFile sFile  = Open( mDir.Write( "coe", "data" ), STL_FOPEN_READ );
    stlFile sRead  = { -1 };
    stlFile sWrite = { -1 };
    stlFile sDup   = { -1 };
    stlFile sCreated = Open( mDir.File( "created" ), STL_FOPEN_WRITE | STL_FOPEN_CREATE | STL_FOPEN_EXCL );

    ASSERT_EQ( stlCreatePipe( &sRead, &sWrite, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlDuplicateFile( &sDup, &sFile, STL_FDUP_NEW, &mErrorStack ), STL_SUCCESS );

    EXPECT_TRUE( IsCloseOnExec( sFile.mFileDesc ) );
    EXPECT_TRUE( IsCloseOnExec( sCreated.mFileDesc ) );
    EXPECT_TRUE( IsCloseOnExec( sRead.mFileDesc ) );
    EXPECT_TRUE( IsCloseOnExec( sWrite.mFileDesc ) );
    EXPECT_TRUE( IsCloseOnExec( sDup.mFileDesc ) );

    /* a program started from here sees none of them */
    std::string sCheck = "for d in " + std::to_string( sFile.mFileDesc ) + " " +
                         std::to_string( sRead.mFileDesc ) + " " + std::to_string( sWrite.mFileDesc ) + " " +
                         std::to_string( sDup.mFileDesc ) + " " + std::to_string( sCreated.mFileDesc ) +
                         "; do [ -e /proc/self/fd/$d ] && exit 1; done; exit 0";
    // The child starts with copies of all five descriptors, and the ones marked close-on-exec
    // vanish at the exec. The shell then looks for their numbers in its own /proc/self/fd and
    // exits with 1 if it finds one. The command text is built before the fork, so the child has
    // only the exec left to do.
    pid_t sPid = fork();
    if( sPid == 0 )
    {
        // The end marker needs the cast, because execl takes a variable argument list and a bare
        // NULL may be passed as an integer of another size.
        execl( "/bin/sh", "sh", "-c", sCheck.c_str(), (char *)NULL );
        // Reached only when the exec fails. _exit leaves without running the parent's test
        // framework a second time in the child, and 127 makes the status check below fail.
        _exit( 127 );
    }
    int sStatus = 0;
    ASSERT_EQ( waitpid( sPid, &sStatus, 0 ), sPid );
    EXPECT_TRUE( WIFEXITED( sStatus ) && WEXITSTATUS( sStatus ) == 0 ) << "status " << sStatus;

    for( stlFile * sEach : { &sFile, &sRead, &sWrite, &sDup, &sCreated } )
    {
        EXPECT_EQ( stlCloseFile( sEach, &mErrorStack ), STL_SUCCESS );
    }
}

// The system's dup2 gives the target a cleared close-on-exec flag whatever it had before. These
// checks hold only if the target's earlier setting is carried over the duplication.
TEST_F( StlFileTest, DuplicateOntoATargetKeepsTheTargetsCloseOnExecSetting )
{
    stlFile sSource = Open( mDir.Write( "src", "source" ), STL_FOPEN_READ );
    stlFile sLayerTarget = Open( mDir.Write( "t1", "target" ), STL_FOPEN_READ );
    // dup hands out descriptors without the close-on-exec flag, which gives a target with the
    // opposite setting to sLayerTarget.
    stlFile sInherited = { dup( STDERR_FILENO ) };   /* a stream a started program should get */
    char    sBuffer[16];
    stlSize sCount = 0;

    ASSERT_FALSE( IsCloseOnExec( sInherited.mFileDesc ) );

    ASSERT_EQ( stlDuplicateFile( &sLayerTarget, &sSource, STL_FDUP_TARGET, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlDuplicateFile( &sInherited, &sSource, STL_FDUP_TARGET, &mErrorStack ), STL_SUCCESS );
    // Same source and same call for both targets, yet the answers differ, since each follows what
    // its target had before.
    EXPECT_TRUE( IsCloseOnExec( sLayerTarget.mFileDesc ) );
    EXPECT_FALSE( IsCloseOnExec( sInherited.mFileDesc ) );

    /* both now read the source */
    ASSERT_EQ( stlReadFile( &sLayerTarget, sBuffer, 6, &sCount, &mErrorStack ), STL_SUCCESS );
    // The target file contains "target", which has the same length, so only the text can tell that
    // the descriptor was really switched. Duplicates share one position, so this read also moves
    // sSource and sInherited to the end.
    EXPECT_EQ( std::string( sBuffer, sCount ), "source" );

    /* a copy onto itself changes nothing */
    ASSERT_EQ( stlDuplicateFile( &sSource, &sSource, STL_FDUP_TARGET, &mErrorStack ), STL_SUCCESS );
    // Source and target are the same number here, a case that dup2 treats as nothing to do and
    // dup3 refuses with EINVAL. The layer must succeed and leave the flag set.
    EXPECT_TRUE( IsCloseOnExec( sSource.mFileDesc ) );

    for( stlFile * sEach : { &sSource, &sLayerTarget, &sInherited } )
    {
        EXPECT_EQ( stlCloseFile( sEach, &mErrorStack ), STL_SUCCESS );
    }
}

TEST_F( StlFileTest, DuplicateFailures )
{
    stlFile sClosed = Open( mDir.Write( "d", "" ), STL_FOPEN_READ );
    stlFile sTarget = { -1 };

    ASSERT_EQ( stlCloseFile( &sClosed, &mErrorStack ), STL_SUCCESS );

    // The source was closed above, so the system answers EBADF (9), which is reported under the
    // duplication error.
    EXPECT_EQ( stlDuplicateFile( &sTarget, &sClosed, STL_FDUP_NEW, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_DUPLICATE_FILE, "Unable to duplicate a file",
                                 "stfDuplicate() returned errno(9)" ) );

    ResetStack();
    // 3 is not accepted as a way of duplicating. The source is still closed, yet the error is the
    // invalid argument with no errno, so the mode is refused and the bad descriptor is not what
    // gets reported.
    EXPECT_EQ( stlDuplicateFile( &sTarget, &sClosed, 3, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_ARGUMENT, "Invalid argument", "" ) );
    // Neither of the two failures may put a number into the target.
    EXPECT_EQ( sTarget.mFileDesc, -1 );
}

/*---------------------------------------------------------------------------
 * Reading, lines and characters
 *-------------------------------------------------------------------------*/

TEST_F( StlFileTest, ReadReturnsWhatIsLeftThenTheEndOfFileError )
{
    stlFile sFile = Open( mDir.Write( "ten", "0123456789" ), STL_FOPEN_READ );
    char    sBuffer[100];
    // 99 is a marker. It is replaced by 10 after the first read, and set again before the second
    // so that the 0 at the end of the file is seen to be written by the call.
    stlSize sCount = 99;

    // Getting fewer bytes than asked for is a success: 100 are wanted, 10 are there. Callers must
    // use the count and not the size they passed.
    ASSERT_EQ( stlReadFile( &sFile, sBuffer, sizeof( sBuffer ), &sCount, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sCount ), "0123456789" );

    sCount = 99;
    // The end of the file is a failure with a code of its own and no errno, because read(2)
    // reports it as 0 bytes and not as an error.
    EXPECT_EQ( stlReadFile( &sFile, sBuffer, sizeof( sBuffer ), &sCount, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sCount, 0u );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_EOF,
                                 "Standard layer has encountered the end of the file", "" ) );

    /* no count asked for, nothing asked for */
    ResetStack();
    // The file is still at its end, yet a request for no bytes succeeds and is not taken for the
    // end of the file. The count pointer may be NULL.
    EXPECT_EQ( stlReadFile( &sFile, sBuffer, 0, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
}

TEST_F( StlFileTest, ReadErrorsAreTheBadDescriptorOrTheReadError )
{
    stlFile sWriteOnly = Open( mDir.Write( "wo", "abc" ), STL_FOPEN_WRITE );
    // Opened with the system call, so that the read is the first thing the layer does with a
    // directory. It is closed the same way below.
    stlFile sDirectory = { open( mDir.Path().c_str(), O_RDONLY | O_CLOEXEC ) };
    char    sBuffer[8];
    stlSize sCount = 99;

    // Reading a descriptor that is open for writing only gives EBADF (9), which has a code of its
    // own. EISDIR (21) from the directory has none and falls under the general read error.
    EXPECT_EQ( stlReadFile( &sWriteOnly, sBuffer, sizeof( sBuffer ), &sCount, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sCount, 0u );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_FILE_DESCRIPTOR, "invalid file desciptor",
                                 "stfRead() returned errno(9)" ) );

    ResetStack();
    EXPECT_EQ( stlReadFile( &sDirectory, sBuffer, sizeof( sBuffer ), &sCount, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_READ_FILE, "Unable to read the file",
                                 "stfRead() returned errno(21)" ) );

    close( sDirectory.mFileDesc );
    ResetStack();
    EXPECT_EQ( stlCloseFile( &sWriteOnly, &mErrorStack ), STL_SUCCESS );
}

TEST_F( StlFileTest, GetStringReadsOneLineCutToTheBufferKeepingTheNewline )
{
    stlFile sFile = Open( mDir.Write( "lines", "abcdef\n\nlast" ), STL_FOPEN_READ );

    // The steps run in order on one handle, and each starts where the one before stopped. A step
    // added or removed in the middle changes what all later ones should see.
    struct Step
    {
        stlInt32     mSize;
        stlStatus    mStatus;
        const char * mLine;
    };
    const Step sSteps[] = {
        { 5, STL_SUCCESS, "abcd" },     /* size - 1 bytes of a longer line */
        { 5, STL_SUCCESS, "ef\n" },     /* the rest with its newline */
        { 0, STL_SUCCESS, "unchanged" },/* nothing read, nothing written */
        { 1, STL_SUCCESS, "" },         /* room for the NUL only */
        { 64, STL_SUCCESS, "\n" },      /* an empty line */
        { 64, STL_SUCCESS, "last" },    /* the end of the file ends the last line */
        { 64, STL_FAILURE, "" },        /* then there is nothing */
    };

    for( const Step & sStep : sSteps )
    {
        char sLine[64];
        // The known text shows whether the call wrote to the buffer at all. A size of 0 must leave
        // it, while reaching the end of the file with nothing read must replace it with an empty
        // string.
        strcpy( sLine, "unchanged" );
        ResetStack();
        EXPECT_EQ( stlGetStringFile( sLine, sStep.mSize, &sFile, &mErrorStack ), sStep.mStatus ) << sStep.mLine;
        EXPECT_STREQ( sLine, sStep.mLine );
        if( sStep.mStatus == STL_SUCCESS )
        {
            // This matters for the step that returns "last": the call meets the end of the file
            // while looking for a newline, but since it has bytes to give it counts as a success
            // and must not leave an error behind.
            EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 ) << "the end-of-file entry is removed";
        }
        else
        {
            EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_EOF,
                                         "Standard layer has encountered the end of the file", "" ) );
        }
    }
    ResetStack();
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
}

/* Every call until the first failure: its status, last error code and the whole buffer after it. */
struct StlLineCall
{
    stlStatus   mStatus;
    // On success this is what the error stack gives when it has no entry, so both readers must
    // agree on that too.
    stlInt32    mCode;
    // Kept with its full size, so the comparison includes NUL bytes inside a line and the fill
    // bytes behind the end of the string.
    std::string mBuffer;

    // Lets whole vectors of calls be compared in one check, which covers their number and order as
    // well.
    bool operator==( const StlLineCall & aOther ) const
    {
        return ( mStatus == aOther.mStatus ) && ( mCode == aOther.mCode ) && ( mBuffer == aOther.mBuffer );
    }
};

// stlGetStringFile, which has no read-ahead, supplies the expected calls. stlReadLine must then
// give the same status, code and buffer for each combination of input, line buffer and block size.
TEST_F( StlFileTest, LineReaderGivesTheLinesOfGetStringWhateverItsBlock )
{
    // Longer than the smaller line buffers and blocks, so this line has to be cut and joined
    // across refills, while the largest line buffer takes it whole.
    const std::string sLong( 300, 'q' );
    // The inputs put the end of the file, newlines, carriage returns, NUL bytes and bytes above
    // 127 in awkward places. The one with NUL bytes needs its length given, since a std::string
    // made from a plain literal would stop at the first NUL.
    const std::string sInputs[] = {
        "",
        "no final newline",
        "one\n",
        "a\nb\n\nc",
        "crlf\r\nlines\r\n\r\n",
        std::string( "nul\0inside\n\0\nafter", 19 ),
        sLong + "\n" + sLong + sLong + "\nend",
        "\xff\xfe bytes\n\xc3\n\x80",
        "seven!\nseven!\n",    /* lines of exactly a line buffer's size - 1 with their newline */
    };
    // "seven!\n" is 7 bytes long. A buffer of 8 takes it whole with its NUL, a buffer of 7 gives
    // "seven!" and then the lone newline, and a buffer of 2 gives one byte per call.
    const stlInt32 sLineSizes[]  = { 2, 5, 7, 8, 64, 4096 };   /* 0 and 1 read nothing */
    // A block of 1 reads nothing ahead, the small ones end in the middle of lines, and 8192 holds
    // every input whole.
    const stlSize  sBlockSizes[] = { 1, 2, 3, 7, 64, 8192 };
    const char     sFill = 'Z';

    for( size_t sIn = 0; sIn < sizeof( sInputs ) / sizeof( sInputs[0] ); sIn++ )
    {
        std::string sPath = mDir.Write( "lines", sInputs[sIn] );
        for( stlInt32 sLineSize : sLineSizes )
        {
            /* the slow road: a read(2) per byte */
            std::vector<StlLineCall> sExpected;
            stlFile                  sFile = Open( sPath, STL_FOPEN_READ );
            // The first failing call is recorded too and ends the loop, so even the empty input
            // gives one entry.
            while( sExpected.empty() || ( sExpected.back().mStatus == STL_SUCCESS ) )
            {
                // The buffer is one byte longer than the size passed on and filled with a known
                // letter, so a write past the allowed size changes the recorded text.
                std::string sBuffer( sLineSize + 1, sFill );
                ResetStack();
                stlStatus sStatus = stlGetStringFile( sBuffer.data(), sLineSize, &sFile, &mErrorStack );
                sExpected.push_back( { sStatus, stlGetLastErrorCode( &mErrorStack ), sBuffer } );
                // Stops a reader that returns success without moving on. The longest input has 300
                // + 1 + 600 + 1 + 3 = 905 bytes, and with a buffer of 2 it takes 905 calls and a
                // failing one, 906 in all, so 1000 is out of reach for a working reader.
                ASSERT_LT( sExpected.size(), 1000u ) << "a line buffer of " << sLineSize << " makes no progress";
            }
            ResetStack();
            EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );

            for( stlSize sBlockSize : sBlockSizes )
            {
                std::vector<StlLineCall> sGot;
                std::string              sBlock( sBlockSize, '\0' );
                stlLineReader            sReader;
                stlInt32                 sLength = -1;

                sFile = Open( sPath, STL_FOPEN_READ );
                // The file is opened anew for each block size, so the reader starts at offset 0
                // with nothing in its block. The block belongs to the test and has to live as long
                // as the reader is used.
                stlInitLineReader( &sReader, &sFile, sBlock.data(), sBlockSize );
                // Makes exactly as many calls as the expected run and does not look at the status,
                // so a reader that never reports the end cannot loop here.
                while( sGot.size() < sExpected.size() )
                {
                    std::string sBuffer( sLineSize + 1, sFill );
                    ResetStack();
                    stlStatus sStatus = stlReadLine( &sReader, sBuffer.data(), sLineSize, &sLength,
                                                     &mErrorStack );
                    sGot.push_back( { sStatus, stlGetLastErrorCode( &mErrorStack ), sBuffer } );
                    /* the length counts what was kept, NUL bytes among them */
                    if( sLineSize > 0 )
                    {
                        // These two limits must hold before the length is used as an index below,
                        // which is why they are assertions.
                        ASSERT_GE( sLength, 0 );
                        ASSERT_LT( sLength, sLineSize );
                        // The length comes from the reader and not from strlen, which would stop
                        // at a NUL inside the line. The terminator must stand right behind the
                        // kept bytes, and on the failing call that is at index 0.
                        EXPECT_EQ( sBuffer[sLength], '\0' );
                        // Behind the terminator nothing may be touched, even where the reader has
                        // more bytes waiting in its block.
                        EXPECT_EQ( sBuffer.find_first_not_of( sFill, sLength + 1 ), std::string::npos );
                    }
                }
                EXPECT_EQ( sGot, sExpected ) << "input " << sIn << ", line buffer " << sLineSize
                                             << ", block " << sBlockSize;
                ResetStack();
                EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
            }
        }
    }
}

// The read-ahead leaves the file position beyond the lines handed out. Another user of the same
// descriptor can go on at the right place only after stlGiveBackReadAhead.
TEST_F( StlFileTest, GivingBackTheReadAheadMovesTheFileBack )
{
    const std::string sText = "first\nsecond\nthird\n";
    stlFile           sFile = Open( mDir.Write( "script", sText ), STL_FOPEN_READ );
    char              sBlock[64];
    char              sLine[64];
    stlLineReader     sReader;
    stlInt64          sOffset = 0;

    stlInitLineReader( &sReader, &sFile, sBlock, sizeof( sBlock ) );
    /* no room for a byte reads nothing */
    strcpy( sLine, "kept" );
    ASSERT_EQ( stlReadLine( &sReader, sLine, 0, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sLine, "kept" );
    ASSERT_EQ( stlReadLine( &sReader, sLine, 1, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sLine, "" );
    // The two calls above had room for no byte, so the reader must not have filled its block and
    // the file is still at its start.
    EXPECT_EQ( lseek( sFile.mFileDesc, 0, SEEK_CUR ), 0 );

    // The block of 64 bytes is larger than the text of 6 + 7 + 6 = 19 bytes, so this one line
    // costs a read of the whole file and leaves the position at 19.
    ASSERT_EQ( stlReadLine( &sReader, sLine, sizeof( sLine ), NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sLine, "first\n" );
    EXPECT_EQ( lseek( sFile.mFileDesc, 0, SEEK_CUR ), (off_t)sText.size() ) << "the block read ahead";

    ASSERT_EQ( stlGiveBackReadAhead( &sReader, &mErrorStack ), STL_SUCCESS );
    // 13 of the 19 bytes were not yet handed out, and going back by them gives 19 - 13 = 6, the
    // start of "second".
    EXPECT_EQ( lseek( sFile.mFileDesc, 0, SEEK_CUR ), 6 );
    /* nothing left to give back: the position stays */
    ASSERT_EQ( stlGiveBackReadAhead( &sReader, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( lseek( sFile.mFileDesc, 0, SEEK_CUR ), 6 );

    /* someone else takes a line straight from the file; the reader goes on after it */
    char sOther[7];
    // Takes the second line with the system call and leaves the position at 13, without the reader
    // knowing.
    ASSERT_EQ( read( sFile.mFileDesc, sOther, sizeof( sOther ) ), 7 );
    EXPECT_EQ( std::string( sOther, 7 ), "second\n" );
    // Giving back must also have emptied the reader's block. If the old bytes were still in use,
    // this call would return "second" again.
    ASSERT_EQ( stlReadLine( &sReader, sLine, sizeof( sLine ), NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sLine, "third\n" );
    EXPECT_EQ( stlReadLine( &sReader, sLine, sizeof( sLine ), NULL, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_EOF );
    ResetStack();
    // A move by 0 from the current position only asks where the file is. sOffset goes in as the
    // distance and comes back as the absolute offset.
    ASSERT_EQ( stlSeekFile( &sFile, STL_FSEEK_CUR, &sOffset, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sOffset, (stlInt64)sText.size() );
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
}

// A pipe cannot be moved back, so read-ahead taken from it could not be returned. With a block of
// one byte the reader takes no more than the line it gives out.
TEST_F( StlFileTest, AOneByteBlockLeavesTheRestOfAPipeToItsOtherReaders )
{
    stlFile       sRead;
    stlFile       sWrite;
    stlChar       sByte;
    char          sLine[64];
    char          sRest[64];
    stlLineReader sReader;

    ASSERT_EQ( stlCreatePipe( &sRead, &sWrite, &mErrorStack ), STL_SUCCESS );
    // Ten bytes fit into the pipe's own buffer, so the write returns although nobody is reading
    // yet.
    ASSERT_EQ( stlWriteFile( &sWrite, "line\nrest\n", 10, NULL, &mErrorStack ), STL_SUCCESS );
    // With the write end closed, a read that finds nothing left sees the end of the file instead
    // of waiting for ever.
    ASSERT_EQ( stlCloseFile( &sWrite, &mErrorStack ), STL_SUCCESS );

    stlInitLineReader( &sReader, &sRead, &sByte, 1 );
    ASSERT_EQ( stlReadLine( &sReader, sLine, sizeof( sLine ), NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sLine, "line\n" );
    /* nothing is held back, so there is nothing to seek over on a pipe */
    ASSERT_EQ( stlGiveBackReadAhead( &sReader, &mErrorStack ), STL_SUCCESS );
    // The reader took the 5 bytes of "line\n" out of 10, so exactly the other 5 must still be in
    // the pipe.
    ASSERT_EQ( read( sRead.mFileDesc, sRest, sizeof( sRest ) ), 5 );
    EXPECT_EQ( std::string( sRest, 5 ), "rest\n" );
    EXPECT_EQ( stlCloseFile( &sRead, &mErrorStack ), STL_SUCCESS );
}

TEST_F( StlFileTest, CharactersAreReadAndWrittenOneAtATime )
{
    std::string sPath = mDir.File( "chars" );
    stlFile     sFile = Open( sPath, STL_FOPEN_WRITE | STL_FOPEN_CREATE );
    stlChar     sChar = 0;
    stlSize     sCount = 0;

    // The length 3 is given because a string made from the plain literal would end at the NUL.
    // That byte must go through like any other character.
    for( char c : std::string( "x\0y", 3 ) )
    {
        ASSERT_EQ( stlPutCharacterFile( c, &sFile, &mErrorStack ), STL_SUCCESS );
    }
    ASSERT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( StlReadWholeFile( sPath ), std::string( "x\0y", 3 ) );

    sFile = Open( sPath, STL_FOPEN_READ );
    std::string sRead;
    // The status ends the loop and not the character, since a NUL is valid content here. The last
    // call fails with the end of the file and sets the count to 0.
    while( stlGetCharacterFile( &sChar, &sFile, &sCount, &mErrorStack ) == STL_SUCCESS )
    {
        EXPECT_EQ( sCount, 1u );
        sRead += sChar;
    }
    EXPECT_EQ( sRead, std::string( "x\0y", 3 ) );
    EXPECT_EQ( sCount, 0u );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_EOF,
                                 "Standard layer has encountered the end of the file", "" ) );
    ResetStack();
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );

    // Every write to /dev/full fails with ENOSPC (28), which brings about a full disk without
    // filling one.
    stlFile sFull = Open( "/dev/full", STL_FOPEN_WRITE );
    EXPECT_EQ( stlPutCharacterFile( 'z', &sFull, &mErrorStack ), STL_FAILURE );
    // The expected message is read from the stack itself, so this check is really about the code
    // and the detail.
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_DISK_FULL, stlGetLastErrorMessage( &mErrorStack ),
                                 "stfPutCharacter() returned errno(28)" ) );
    ResetStack();
    EXPECT_EQ( stlCloseFile( &sFull, &mErrorStack ), STL_SUCCESS );
}

/*---------------------------------------------------------------------------
 * Seeking, truncating, syncing
 *-------------------------------------------------------------------------*/

TEST_F( StlFileTest, SeekReturnsTheNewAbsoluteOffset )
{
    stlFile sFile = Open( mDir.Write( "seek", "0123456789" ), STL_FOPEN_READ );

    struct Case
    {
        stlInt32  mWhere;
        stlInt64  mOffset;
        stlStatus mStatus;
        stlInt64  mResult;
    };
    // The rows build on each other: the end is 10, then 3 from the start, 3 + 4 = 7, 7 - 2 = 5,
    // and 10 - 1 = 9. In the two failing rows the expected result equals the offset passed in.
    const Case sCases[] = {
        { STL_FSEEK_END, 0, STL_SUCCESS, 10 },   /* the size */
        { STL_FSEEK_SET, 3, STL_SUCCESS, 3 },
        { STL_FSEEK_CUR, 4, STL_SUCCESS, 7 },
        { STL_FSEEK_CUR, -2, STL_SUCCESS, 5 },
        { STL_FSEEK_END, -1, STL_SUCCESS, 9 },
        { STL_FSEEK_SET, -1, STL_FAILURE, -1 },  /* before the start */
        { 7, 0, STL_FAILURE, 0 },                /* no such origin */
    };

    for( const Case & sCase : sCases )
    {
        // A copy is needed because the call takes the distance and returns the new offset in the
        // same variable.
        stlInt64 sOffset = sCase.mOffset;
        ResetStack();
        EXPECT_EQ( stlSeekFile( &sFile, sCase.mWhere, &sOffset, &mErrorStack ), sCase.mStatus );
        EXPECT_EQ( sOffset, sCase.mResult );
        if( sCase.mStatus == STL_FAILURE )
        {
            // Both failures are EINVAL (22): a position before the start of the file, and an
            // origin that does not exist.
            EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_SEEK_FILE, "Unable to seek the file",
                                         "stfSeek() returned errno(22)" ) );
        }
    }

    /* reading follows the position */
    stlInt64 sOffset = 8;
    char     sBuffer[4];
    stlSize  sCount = 0;
    ResetStack();
    ASSERT_EQ( stlSeekFile( &sFile, STL_FSEEK_SET, &sOffset, &mErrorStack ), STL_SUCCESS );
    // Four bytes are asked for at offset 8 of a file of 10, so only "89" comes back.
    ASSERT_EQ( stlReadFile( &sFile, sBuffer, sizeof( sBuffer ), &sCount, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sCount ), "89" );
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
}

TEST_F( StlFileTest, TruncateSetsTheLengthAndMovesThePositionThere )
{
    std::string sPath = mDir.Write( "trunc", "0123456789" );
    stlFile     sFile = Open( sPath, STL_FOPEN_READ | STL_FOPEN_WRITE );

    // The lengths shorten the file, empty it and make it grow again. ftruncate alone does not move
    // the position, so the check after each step is about something the layer adds.
    for( stlInt64 sLength : { (stlInt64)4, (stlInt64)0, (stlInt64)6 } )
    {
        stlInt64 sPosition = 0;
        ASSERT_EQ( stlTruncateFile( &sFile, sLength, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( stlSeekFile( &sFile, STL_FSEEK_CUR, &sPosition, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sPosition, sLength );
        EXPECT_EQ( (stlInt64)StlReadWholeFile( sPath ).size(), sLength );
    }
    // The file was cut to 0 before it grew to 6, so none of the old digits may come back; the
    // system fills the new part with zero bytes.
    EXPECT_EQ( StlReadWholeFile( sPath ), std::string( 6, '\0' ) );
    EXPECT_EQ( stlSyncFile( &sFile, &mErrorStack ), STL_SUCCESS );

    // A negative length is turned down by the system with EINVAL (22).
    EXPECT_EQ( stlTruncateFile( &sFile, -1, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_TRUNCATE_FILE, "Unable to truncate the file",
                                 "stfTruncate() returned errno(22)" ) );
    ResetStack();
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );

    stlFile sRead;
    stlFile sWrite;
    ASSERT_EQ( stlCreatePipe( &sRead, &sWrite, &mErrorStack ), STL_SUCCESS );
    // A pipe has no storage behind it to write to, so syncing it fails with EINVAL (22), a failure
    // that is easy to bring about.
    EXPECT_EQ( stlSyncFile( &sWrite, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_SYNC_FILE, "Unable to sync the file",
                                 "stfSync() returned errno(22)" ) );
    ResetStack();
    EXPECT_EQ( stlCloseFile( &sRead, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseFile( &sWrite, &mErrorStack ), STL_SUCCESS );
}

/*---------------------------------------------------------------------------
 * Locks and pipes
 *-------------------------------------------------------------------------*/

TEST_F( StlFileTest, ANonBlockingLockOnAFileLockedByAnotherProcessFailsWithAgain )
{
    std::string sPath = mDir.Write( "locked", "x" );
    stlFile     sFile = Open( sPath, STL_FOPEN_READ | STL_FOPEN_WRITE );
    // Two pipes keep the processes in step: the child reports through sReady that it holds the
    // lock, and the parent tells it through sDone to end. Both are made before the fork so that
    // the child inherits them.
    int         sReady[2];
    int         sDone[2];

    ASSERT_EQ( pipe( sReady ), 0 );
    ASSERT_EQ( pipe( sDone ), 0 );

    /* the child holds an exclusive lock until told to end */
    pid_t sPid = fork();
    if( sPid == 0 )
    {
        stlErrorStack sStack;
        stlFile       sChildFile;
        char          sByte = 0;
        STL_INIT_ERROR_STACK( &sStack );
        // The child opens the file itself. Its inherited descriptor would share one open file with
        // the parent's, and a lock tied to that open file would not conflict.
        if( ( stlOpenFile( &sChildFile, sPath.c_str(), STL_FOPEN_READ | STL_FOPEN_WRITE,
                           STL_FPERM_OS_DEFAULT, &sStack ) != STL_SUCCESS ) ||
            ( stlLockFile( &sChildFile, STL_FLOCK_EXCLUSIVE, &sStack ) != STL_SUCCESS ) )
        {
            _exit( 1 );
        }
        (void)!write( sReady[1], "r", 1 );
        (void)!read( sDone[0], &sByte, 1 );
        // The lock ends with the process, so no unlock is needed. _exit keeps the child out of the
        // parent's test framework.
        _exit( 0 );
    }

    char sByte = 0;
    // Waits until the child has its lock. Without this the attempts below could come first and
    // succeed.
    ASSERT_EQ( read( sReady[0], &sByte, 1 ), 1 );

    // Against an exclusive lock a shared request has to fail just like an exclusive one. The
    // non-blocking flag turns the wait into EAGAIN (11); without it the parent would wait for a
    // child that is itself waiting for the parent.
    for( stlInt32 sType : { STL_FLOCK_EXCLUSIVE | STL_FLOCK_NONBLOCK, STL_FLOCK_SHARED | STL_FLOCK_NONBLOCK } )
    {
        ResetStack();
        EXPECT_EQ( stlLockFile( &sFile, sType, &mErrorStack ), STL_FAILURE );
        EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_AGAIN, stlGetLastErrorMessage( &mErrorStack ),
                                     "stfLock() returned errno(11)" ) );
    }

    ASSERT_EQ( write( sDone[1], "d", 1 ), 1 );
    int sStatus = 0;
    // The child must have ended before the next lock is tried, because only then is the file sure
    // to be free.
    ASSERT_EQ( waitpid( sPid, &sStatus, 0 ), sPid );
    EXPECT_TRUE( WIFEXITED( sStatus ) && WEXITSTATUS( sStatus ) == 0 );

    /* free again: lock, unlock */
    ResetStack();
    EXPECT_EQ( stlLockFile( &sFile, STL_FLOCK_EXCLUSIVE | STL_FLOCK_NONBLOCK, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlUnlockFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
    for( int sFd : { sReady[0], sReady[1], sDone[0], sDone[1] } )
    {
        close( sFd );
    }
}

TEST_F( StlFileTest, LockFailuresOtherThanBusyAreLockAndUnlockErrors )
{
    stlFile sReadOnly = Open( mDir.Write( "ro", "x" ), STL_FOPEN_READ );

    /* an exclusive lock needs a descriptor open for writing */
    EXPECT_EQ( stlLockFile( &sReadOnly, STL_FLOCK_EXCLUSIVE, &mErrorStack ), STL_FAILURE );
    // EBADF (9) is a mistake in the use of the descriptor and must not look like a busy file,
    // which a caller may want to try again.
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_FILE_LOCK_ERROR, "File lock error",
                                 "stfLock() returned errno(9)" ) );
    ResetStack();
    EXPECT_EQ( stlLockFile( &sReadOnly, STL_FLOCK_SHARED, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlUnlockFile( &sReadOnly, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseFile( &sReadOnly, &mErrorStack ), STL_SUCCESS );

    // The handle was closed just above, so the unlock meets EBADF (9). Locking and unlocking have
    // separate codes.
    EXPECT_EQ( stlUnlockFile( &sReadOnly, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_FILE_UNLOCK_ERROR, "File unlock error",
                                 "stfUnlock() returned errno(9)" ) );
}

TEST_F( StlFileTest, APipeCarriesWhatIsWrittenToItsReadEnd )
{
    stlFile sRead;
    stlFile sWrite;
    char    sBuffer[16];
    stlSize sCount = 0;

    ASSERT_EQ( stlCreatePipe( &sRead, &sWrite, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlPutStringFile( "piped\n", &sWrite, &mErrorStack ), STL_SUCCESS );
    // The second read below can meet the end of the file only when no write end is open any more.
    // With sWrite still open it would block.
    ASSERT_EQ( stlCloseFile( &sWrite, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetStringFile( sBuffer, sizeof( sBuffer ), &sRead, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sBuffer, "piped\n" );
    EXPECT_EQ( stlReadFile( &sRead, sBuffer, sizeof( sBuffer ), &sCount, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_EOF );
    ResetStack();
    EXPECT_EQ( stlCloseFile( &sRead, &mErrorStack ), STL_SUCCESS );
}

/*---------------------------------------------------------------------------
 * Copying
 *-------------------------------------------------------------------------*/

/* Descriptors open in this process. */
int CountOpenDescriptors()
{
    // The walk through the directory needs a descriptor of its own, which is counted too. The
    // number is therefore meant for comparing two counts, where the extra one cancels out.
    int sCount = 0;
    for( const auto & sEntry : std::filesystem::directory_iterator( "/proc/self/fd" ) )
    {
        (void)sEntry;
        sCount++;
    }
    return sCount;
}

TEST_F( StlFileTest, CopyAndAppendMoveEveryByteWithAnyBuffer )
{
    std::string sData;
    for( int i = 0; i < 5000; i++ )
    {
        // 31 and 256 have no common factor, so any 256 bytes in a row contain each value once, NUL
        // and newline among them. A copy that treated the data as text would be found out.
        sData += (char)( ( i * 31 ) % 256 );
    }
    std::string sSource = mDir.Write( "source", sData );
    char        sSmall[7];

    struct Case
    {
        const char * mTarget;
        stlChar    * mBuffer;
        stlSize      mSize;
    };
    // Without a buffer the copy uses its own. With 7 bytes it takes 714 full rounds for 4998 bytes
    // and a last one of 2, so a wrong count in the short round would show.
    const Case sCases[] = {
        { "copy-own-buffer", NULL, 0 },
        { "copy-7-bytes", sSmall, sizeof( sSmall ) },
    };
    for( const Case & sCase : sCases )
    {
        std::string sTarget = mDir.File( sCase.mTarget );
        ASSERT_EQ( stlCopyFile( sSource.c_str(), sTarget.c_str(), STL_FOPEN_WRITE | STL_FOPEN_CREATE,
                                STL_FPERM_OS_DEFAULT, sCase.mBuffer, sCase.mSize, &mErrorStack ),
                   STL_SUCCESS ) << sCase.mTarget;
        // Compared inside EXPECT_TRUE, so a difference prints the name of the case and not 5000
        // bytes of data.
        EXPECT_TRUE( StlReadWholeFile( sTarget ) == sData ) << sCase.mTarget;
    }

    std::string sTarget = mDir.Write( "appended", "head:" );
    // The five bytes of "head:" must survive in front of the data, so the target is opened without
    // being emptied.
    ASSERT_EQ( stlAppendFile( sSource.c_str(), sTarget.c_str(), STL_FPERM_OS_DEFAULT, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_TRUE( StlReadWholeFile( sTarget ) == "head:" + sData );

    /* an empty source makes an empty copy */
    std::string sEmpty = mDir.Write( "empty", "" );
    ASSERT_EQ( stlCopyFile( sEmpty.c_str(), mDir.File( "empty-copy" ).c_str(),
                            STL_FOPEN_WRITE | STL_FOPEN_CREATE, STL_FPERM_OS_DEFAULT, NULL, 0, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( StlReadWholeFile( mDir.File( "empty-copy" ) ), "" );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( StlFileTest, CopyWithTheSourcePermissionFlagTakesTheSourceFilesMode )
{
    std::string sSource = mDir.Write( "mode-source", "m" );
    std::string sTarget = mDir.File( "mode-target" );
    struct stat sStat;

    // chmod is not subject to the umask, so the source really has 0751. The target is a new file
    // and is masked, but 0751 and 022 have no bit in common, so the same mode is expected.
    ASSERT_EQ( chmod( sSource.c_str(), 0751 ), 0 );
    ASSERT_EQ( stlCopyFile( sSource.c_str(), sTarget.c_str(), STL_FOPEN_WRITE | STL_FOPEN_CREATE,
                            STL_FPERM_FILE_SOURCE, NULL, 0, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stat( sTarget.c_str(), &sStat ), 0 );
    EXPECT_EQ( sStat.st_mode & 07777, 0751u & ~022u );
}

TEST_F( StlFileTest, CopyFailuresReportTheStepAndCloseBothFiles )
{
    std::string sSource  = mDir.Write( "cs", "data" );
    std::string sMissing = mDir.File( "no-source" );
    std::string sBadTarget = mDir.File( "nodir/target" );
    char        sBuffer[4];
    // Taken before the first copy and compared at the end, so a file left open by any of the four
    // failures shows up as a higher count.
    int         sOpenBefore = CountOpenDescriptors();

    EXPECT_EQ( stlCopyFile( sMissing.c_str(), mDir.File( "t" ).c_str(), STL_FOPEN_WRITE | STL_FOPEN_CREATE,
                            STL_FPERM_OS_DEFAULT, NULL, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_NO_SUCH_OBJECT, "No such object (" + sMissing + ")",
                                 "stfOpen() returned errno(2)" ) );
    // The source has to be opened before the target is created. In the other order a mistyped
    // source name would leave an empty target behind.
    EXPECT_NE( access( mDir.File( "t" ).c_str(), F_OK ), 0 ) << "no target without a source";

    ResetStack();
    EXPECT_EQ( stlCopyFile( sSource.c_str(), sBadTarget.c_str(), STL_FOPEN_WRITE | STL_FOPEN_CREATE,
                            STL_FPERM_OS_DEFAULT, NULL, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_NO_SUCH_OBJECT, "No such object (" + sBadTarget + ")",
                                 "stfOpen() returned errno(2)" ) );

    /* writing fails: the target was opened for reading only */
    ResetStack();
    std::string sReadOnlyTarget = mDir.Write( "ro-target", "" );
    // The flags given to the copy are those of the target. With read access only, both opens
    // succeed and the first write fails with EBADF (9), so this is the case where two files have
    // to be closed after an error.
    EXPECT_EQ( stlCopyFile( sSource.c_str(), sReadOnlyTarget.c_str(), STL_FOPEN_READ,
                            STL_FPERM_OS_DEFAULT, NULL, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_WRITE_FILE, "Unable to write the file",
                                 "stfWrite() returned errno(9)" ) );

    /* a caller's buffer of no bytes would never reach the end */
    ResetStack();
    // A buffer pointer with a size of 0 is not the same as NULL with 0: the latter asks for the
    // copy's own buffer, the former is refused.
    EXPECT_EQ( stlCopyFile( sSource.c_str(), mDir.File( "t2" ).c_str(), STL_FOPEN_WRITE | STL_FOPEN_CREATE,
                            STL_FPERM_OS_DEFAULT, sBuffer, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_ARGUMENT, "Invalid argument", "" ) );

    EXPECT_EQ( CountOpenDescriptors(), sOpenBefore );
}

/*---------------------------------------------------------------------------
 * Status, existence, removal and links
 *-------------------------------------------------------------------------*/

TEST_F( StlFileTest, StatusAgreesWithTheSystemsStat )
{
    std::string sPath = mDir.Write( "status", std::string( 3000, 's' ) );
    std::string sLink = mDir.File( "status-link" );
    stlFileInfo sInfo;
    struct stat sStat;

    ASSERT_EQ( chmod( sPath.c_str(), 0640 ), 0 );
    ASSERT_EQ( symlink( sPath.c_str(), sLink.c_str() ), 0 );
    ASSERT_EQ( stat( sPath.c_str(), &sStat ), 0 );

    // Asked by the name of the link but without the link flag, so the answer must describe the
    // file it points to. That is why it is compared with stat and not lstat.
    ASSERT_EQ( stlGetFileStatByName( &sInfo, sLink.c_str(), STL_FINFO_NORM, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sInfo.mValid, STL_FINFO_NORM );
    EXPECT_EQ( sInfo.mFileType, STL_FTYPE_REG );
    EXPECT_EQ( sInfo.mProtection, STL_FPERM_UREAD | STL_FPERM_UWRITE | STL_FPERM_GREAD );
    EXPECT_EQ( sInfo.mSize, 3000 );
    // st_blocks counts units of 512 bytes whatever the block size of the file system is.
    EXPECT_EQ( sInfo.mAllocatedSize, (stlInt64)sStat.st_blocks * 512 );
    EXPECT_EQ( sInfo.mINode, (stlInt64)sStat.st_ino );
    EXPECT_EQ( sInfo.mDevice, (stlInt64)sStat.st_dev );
    // A symbolic link does not add to the link count of its target; only hard links do.
    EXPECT_EQ( sInfo.mLinks, 1 );
    EXPECT_EQ( sInfo.mUserID, (stlInt32)sStat.st_uid );
    EXPECT_EQ( sInfo.mGroupID, (stlInt32)sStat.st_gid );
    // The times are in microseconds: seconds times 1000000. The equality also demands that no
    // fraction of a second is passed on. Nothing reads the file between the two status calls, so
    // the access time is stable as well.
    EXPECT_EQ( sInfo.mModifyTime, (stlTime)sStat.st_mtime * 1000000 );
    EXPECT_EQ( sInfo.mAccessTime, (stlTime)sStat.st_atime * 1000000 );
    EXPECT_EQ( sInfo.mChangeTime, (stlTime)sStat.st_ctime * 1000000 );

    /* the link itself */
    ASSERT_EQ( stlGetFileStatByName( &sInfo, sLink.c_str(), STL_FINFO_LINK | STL_FINFO_TYPE, &mErrorStack ),
               STL_SUCCESS );
    // With the link flag the call looks at the link and does not follow it.
    EXPECT_EQ( sInfo.mFileType, STL_FTYPE_LNK );

    /* by handle, and the other types */
    stlFile sFile = Open( sPath, STL_FOPEN_READ );
    // The handle way must agree with the name way on the same file, and here only the size is
    // asked for.
    ASSERT_EQ( stlGetFileStatByHandle( &sInfo, STL_FINFO_SIZE, &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sInfo.mSize, 3000 );
    EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );

    const std::pair<const char *, stlInt32> sTypes[] = {
        { "/tmp", STL_FTYPE_DIR }, { "/dev/null", STL_FTYPE_CHR },
    };
    for( const auto & sType : sTypes )
    {
        ASSERT_EQ( stlGetFileStatByName( &sInfo, sType.first, STL_FINFO_TYPE, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sInfo.mFileType, sType.second ) << sType.first;
    }
    stlFile sRead;
    stlFile sWrite;
    ASSERT_EQ( stlCreatePipe( &sRead, &sWrite, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetFileStatByHandle( &sInfo, STL_FINFO_TYPE, &sRead, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sInfo.mFileType, STL_FTYPE_PIPE );
    EXPECT_EQ( stlCloseFile( &sRead, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseFile( &sWrite, &mErrorStack ), STL_SUCCESS );
}

TEST_F( StlFileTest, StatusFailuresAndWantedBitsTheInfoCannotGive )
{
    std::string sPath = mDir.Write( "st", "abc" );
    stlFileInfo sInfo;

    // Cleared first, so the size of 3 found later can only come from the call.
    memset( &sInfo, 0, sizeof( sInfo ) );
    // 0x2 is a bit the call cannot satisfy. It fills in what it can and then fails, so a caller
    // that sees the incomplete code may still use the fields it did get.
    EXPECT_EQ( stlGetFileStatByName( &sInfo, sPath.c_str(), STL_FINFO_SIZE | 0x2, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INCOMPLETE,
                                 "The operation was incomplete although some processing was performed and the "
                                 "results are partially valid", "" ) );
    EXPECT_EQ( sInfo.mSize, 3 ) << "filled all the same";

    ResetStack();
    EXPECT_EQ( stlGetFileStatByName( &sInfo, mDir.File( "none" ).c_str(), STL_FINFO_NORM, &mErrorStack ),
               STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_GET_STATUS_FILE, "Unable to get the status of the file",
                                 "stfGetStat() returned errno(2)" ) );

    ResetStack();
    // 1 << 20 is 1048576, far above the few descriptors open here, so fstat answers EBADF (9). The
    // detail names another function than the failure by name does, although code and message are
    // the same.
    stlFile sClosed = { 1 << 20 };
    EXPECT_EQ( stlGetFileStatByHandle( &sInfo, STL_FINFO_NORM, &sClosed, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_GET_STATUS_FILE, "Unable to get the status of the file",
                                 "stfGetFileInfo() returned errno(9)" ) );
}

TEST_F( StlFileTest, ExistFileTellsMissingFromUncheckable )
{
    std::string sPath = mDir.Write( "exists", "" );
    std::string sUnder = sPath + "/below";
    stlBool     sExist = STL_FALSE;

    ASSERT_EQ( stlExistFile( sPath.c_str(), &sExist, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( sExist );
    // Absence is an answer and not an error: the call succeeds with false and the stack stays
    // empty.
    ASSERT_EQ( stlExistFile( mDir.File( "absent" ).c_str(), &sExist, &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( sExist );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );

    /* a file used as a directory cannot be checked */
    sExist = STL_TRUE;
    // The path goes through a regular file, which gives ENOTDIR (20). The flag was set to true
    // before, so the false afterwards shows that a failed check does not leave an old answer
    // standing.
    EXPECT_EQ( stlExistFile( sUnder.c_str(), &sExist, &mErrorStack ), STL_FAILURE );
    EXPECT_FALSE( sExist );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_CHECK_FILE, "failed to check file (" + sUnder + ")",
                                 "stfExist() returned errno(20)" ) );

    /* behind a directory that may not be searched */
    std::string sClosedDir = mDir.File( "closed" );
    // Mode 0700 keeps other users from searching the directory. The file is then put into it, so
    // it does exist and the unprivileged user simply may not find out.
    ASSERT_EQ( mkdir( sClosedDir.c_str(), 0700 ), 0 );
    std::string sHidden = sClosedDir + "/f";
    mDir.Write( "closed/f", "" );
    // The outer directory is opened up so that the refusal comes from the closed one inside it.
    ASSERT_EQ( chmod( mDir.Path().c_str(), 0755 ), 0 );
    int sResult = StlRunAsUnprivileged( [&]() {
        stlErrorStack sStack;
        stlBool       sFlag = STL_TRUE;
        STL_INIT_ERROR_STACK( &sStack );
        if( stlExistFile( sHidden.c_str(), &sFlag, &sStack ) != STL_FAILURE )
        {
            return 1;
        }
        return StlHasOneError( &sStack, STL_ERRCODE_PERMISSION_DENIED, "permission denied - '" + sHidden + "'",
                               "stfExist() returned errno(13)" ) ? 0 : 2;
    } );
    EXPECT_EQ( sResult, 0 );
}

TEST_F( StlFileTest, ValidatePathWantsAReadableWritablePath )
{
    std::string sMissing = mDir.File( "absent" );
    std::string sReadOnly = mDir.File( "readonly" );

    // An empty path passes without being looked up; the system would answer ENOENT for it.
    EXPECT_EQ( stlValidatePath( "", &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlValidatePath( mDir.Path().c_str(), &mErrorStack ), STL_SUCCESS );

    EXPECT_EQ( stlValidatePath( sMissing.c_str(), &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_PATH_NOT_EXIST, "path '" + sMissing + "' does not exist",
                                 "stfExistPath() returned errno(2)" ) );

    // 0555 allows reading and searching but not writing, so only the missing write permission can
    // cause the refusal. It has to be tried as an unprivileged user, since root may write
    // regardless of the mode.
    ASSERT_EQ( mkdir( sReadOnly.c_str(), 0555 ), 0 );
    ASSERT_EQ( chmod( mDir.Path().c_str(), 0755 ), 0 );
    int sResult = StlRunAsUnprivileged( [&]() {
        stlErrorStack sStack;
        STL_INIT_ERROR_STACK( &sStack );
        if( stlValidatePath( sReadOnly.c_str(), &sStack ) != STL_FAILURE )
        {
            return 1;
        }
        return StlHasOneError( &sStack, STL_ERRCODE_PERMISSION_DENIED, "permission denied - '" + sReadOnly + "'",
                               "stfExistPath() returned errno(13)" ) ? 0 : 2;
    } );
    EXPECT_EQ( sResult, 0 );
}

TEST_F( StlFileTest, RemoveFailuresNameThePathWhereTheMessageHasRoom )
{
    std::string sPath = mDir.Write( "gone", "" );
    // 300 characters are more than the 255 that common Linux file systems allow for one name,
    // which gives ENAMETOOLONG (36).
    std::string sLongName = mDir.File( std::string( 300, 'n' ) );

    ASSERT_EQ( stlRemoveFile( sPath.c_str(), &mErrorStack ), STL_SUCCESS );
    EXPECT_NE( access( sPath.c_str(), F_OK ), 0 );

    struct Case
    {
        std::string mPath;
        stlInt32    mCode;
        std::string mMessage;
        std::string mDetail;
    };
    // The first row relies on the removal above, which makes sPath a missing file. Removing a
    // directory this way gives EISDIR (21) on Linux, and that general message does not carry the
    // path, so the full text differs from the other two.
    const Case sCases[] = {
        { sPath, STL_ERRCODE_NO_SUCH_OBJECT, "No such object (" + sPath + ")", "stfRemove() returned errno(2)" },
        { mDir.Path(), STL_ERRCODE_REMOVE_FILE, "Unable to remove the file", "stfRemove() returned errno(21)" },
        { sLongName, STL_ERRCODE_NAME_TOO_LONG, "The given name(" + sLongName + ") is too long",
          "stfRemove() returned errno(36)" },
    };
    for( const Case & sCase : sCases )
    {
        ResetStack();
        EXPECT_EQ( stlRemoveFile( sCase.mPath.c_str(), &mErrorStack ), STL_FAILURE );
        EXPECT_TRUE( StlHasOneError( &mErrorStack, sCase.mCode, sCase.mMessage, sCase.mDetail ) );
    }
}

TEST_F( StlFileTest, ATempDirIsNewAndOnlyItsOwnersAndRemovesWhenEmpty )
{
    std::string sTemplate = mDir.File( "edit-XXXXXX" );
    // The call writes the chosen name over the X characters, so it needs memory that may be
    // changed and ends with a NUL, not the result of c_str().
    std::vector<char> sPath( sTemplate.begin(), sTemplate.end() );
    struct stat sStat;

    sPath.push_back( '\0' );
    // With an empty mask any permission bit the call asks for would show in the mode. The 0700
    // found below is therefore the doing of the call and not of the umask. TearDown puts the old
    // mask back.
    umask( 0 );
    ASSERT_EQ( stlMakeTempDir( sPath.data(), &mErrorStack ), STL_SUCCESS );
    EXPECT_NE( std::string( sPath.data() ), sTemplate );
    // Only the last six characters may differ from the template.
    EXPECT_EQ( std::string( sPath.data() ).substr( 0, sTemplate.size() - 6 ), sTemplate.substr( 0, sTemplate.size() - 6 ) );
    ASSERT_EQ( lstat( sPath.data(), &sStat ), 0 );
    EXPECT_TRUE( S_ISDIR( sStat.st_mode ) );
    EXPECT_EQ( sStat.st_mode & 07777, 0700u );

    // mDir.Write takes a name relative to the temporary directory, so the directory's path and the
    // slash behind it are cut off the absolute path first.
    std::string sInside = mDir.Write( std::string( sPath.data() + mDir.Path().size() + 1 ) + "/f", "x" );
    // A directory with a file in it is not emptied but refused with ENOTEMPTY (39). It can be
    // removed once the file is unlinked.
    EXPECT_EQ( stlRemoveDir( sPath.data(), &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_REMOVE_FILE, "Unable to remove the file",
                                 "stfRemoveDir() returned errno(39)" ) );
    ResetStack();
    ASSERT_EQ( unlink( sInside.c_str() ), 0 );
    ASSERT_EQ( stlRemoveDir( sPath.data(), &mErrorStack ), STL_SUCCESS );
    EXPECT_NE( access( sPath.data(), F_OK ), 0 );

    std::string sMissing = mDir.File( "absent/edit-XXXXXX" );
    std::vector<char> sBad( sMissing.begin(), sMissing.end() );
    sBad.push_back( '\0' );
    EXPECT_EQ( stlMakeTempDir( sBad.data(), &mErrorStack ), STL_FAILURE );
    // The expected message is built from the buffer as it is after the failed call, so it holds
    // whatever the call left there.
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_NO_SUCH_OBJECT,
                                 "No such object (" + std::string( sBad.data() ) + ")",
                                 "stfMakeTempDir() returned errno(2)" ) );
}

TEST_F( StlFileTest, LinkMakesASecondNameAndChecksBothLengths )
{
    std::string sFrom = mDir.Write( "from", "linked" );
    std::string sTo   = mDir.File( "to" );
    // One slash and 1023 letters make 1024 characters, which is already too long for a link name
    // on either side.
    std::string sLong = "/" + std::string( 1023, 'l' );
    std::string sMissing = mDir.File( "absent" );

    ASSERT_EQ( stlLinkFile( sFrom.c_str(), sTo.c_str(), &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( StlReadWholeFile( sTo ), "linked" );

    struct Case
    {
        std::string mFrom;
        std::string mTo;
        stlInt32    mCode;
        std::string mMessage;
        std::string mDetail;
    };
    // The first two rows have no errno, so the length is refused before the system is asked, once
    // for each argument. The last row works only because the link made above already exists, which
    // gives EEXIST (17).
    const Case sCases[] = {
        { sLong, sTo, STL_ERRCODE_NAME_TOO_LONG, "The given name(" + sLong + ") is too long", "" },
        { sFrom, sLong, STL_ERRCODE_NAME_TOO_LONG, "The given name(" + sLong + ") is too long", "" },
        { sMissing, mDir.File( "x" ), STL_ERRCODE_NO_SUCH_OBJECT, "No such object (" + sMissing + ")",
          "stfLink() returned errno(2)" },
        { sFrom, sTo, STL_ERRCODE_LINK_FILE, "Unable to link the file", "stfLink() returned errno(17)" },
    };
    for( const Case & sCase : sCases )
    {
        ResetStack();
        EXPECT_EQ( stlLinkFile( sCase.mFrom.c_str(), sCase.mTo.c_str(), &mErrorStack ), STL_FAILURE );
        EXPECT_TRUE( StlHasOneError( &mErrorStack, sCase.mCode, sCase.mMessage, sCase.mDetail ) );
    }
}

/*---------------------------------------------------------------------------
 * Paths
 *-------------------------------------------------------------------------*/

TEST_F( StlFileTest, CurrentPathIsTheWorkingDirectoryWhenItFits )
{
    char sExpected[4096];
    char sBuffer[4096];
    ASSERT_NE( getcwd( sExpected, sizeof( sExpected ) ), nullptr );

    ASSERT_EQ( stlGetCurFilePath( sBuffer, sizeof( sBuffer ), &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sBuffer, sExpected );

    // A size equal to the length leaves no byte for the NUL, so the path just fails to fit. The
    // message still names the whole path.
    EXPECT_EQ( stlGetCurFilePath( sBuffer, (stlInt32)strlen( sExpected ), &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_NAME_TOO_LONG,
                                 std::string( "The given name(" ) + sExpected + ") is too long", "" ) );
}

TEST_F( StlFileTest, MergeJoinsARelativePathToTheBaseAndKeepsAnAbsoluteOne )
{
    // The lengths lie on both sides of the limit. A merged path of 1024 characters is accepted and
    // one of 1025 is not.
    const std::string sLong1023( 1023, 'r' );
    const std::string sLong1024( 1024, 'r' );
    const std::string sAbs1024 = "/" + std::string( 1023, 'a' );
    const std::string sAbs1025 = "/" + std::string( 1024, 'a' );

    struct Case
    {
        std::string mBase;
        std::string mPath;
        stlStatus   mStatus;
        std::string mMerged;
        stlInt32    mLength;
        std::string mMessage;
    };
    // Blanks and tabs around the path are dropped, then base, slash and path are joined: 4 + 1 + 8
    // = 13 for /tmp/data.txt. The slash is added even when the base ends in one, which gives
    // "//a". With an empty base 1 + 1023 = 1024 still fits, while with "/" it is 1025 and fails.
    const Case sCases[] = {
        { "/tmp", " data.txt \t", STL_SUCCESS, "/tmp/data.txt", 13, "" },
        { "/tmp", "/etc/x", STL_SUCCESS, "/etc/x", 6, "" },
        { "/", "a", STL_SUCCESS, "//a", 3, "" },
        { "/b", "", STL_SUCCESS, "/b/", 3, "" },
        { "/b", sAbs1024, STL_SUCCESS, sAbs1024, 1024, "" },
        { "/b", sAbs1025, STL_FAILURE, "", 1025, "The given name(" + sAbs1025 + ") is too long" },
        { "", sLong1023, STL_SUCCESS, "/" + sLong1023, 1024, "" },
        { "/", sLong1023, STL_FAILURE, "", 1025, "The given name(//" + sLong1023 + ") is too long" },
        { "/", sLong1024, STL_FAILURE, "", -7, "The given name(" + sLong1024 + ") is too long" },
    };

    for( const Case & sCase : sCases )
    {
        char     sMerged[STL_MAX_FILE_PATH_LENGTH + 1] = "";
        // -7 marks a length that was never set. A relative path that is too long by itself fails
        // before the merge and leaves it, whereas a result that is too long still reports its
        // length, 1025.
        stlInt32 sLength = -7;

        ResetStack();
        EXPECT_EQ( stlMergeAbsFilePath( sCase.mBase.c_str(), sCase.mPath.c_str(), sMerged, 0, &sLength,
                                        &mErrorStack ), sCase.mStatus ) << sCase.mPath.substr( 0, 20 );
        // On failure the target must still be the empty string it started as.
        EXPECT_EQ( sMerged, sCase.mMerged );
        EXPECT_EQ( sLength, sCase.mLength );
        if( sCase.mStatus == STL_FAILURE )
        {
            EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_NAME_TOO_LONG, sCase.mMessage, "" ) );
        }
    }
}

TEST_F( StlFileTest, MergeNamesATooLongMergedTextCutTo2047Characters )
{
    std::string sBase = "/" + std::string( 3000, 'b' );
    char        sMerged[STL_MAX_FILE_PATH_LENGTH + 1] = "";
    stlInt32    sLength = 0;

    EXPECT_EQ( stlMergeAbsFilePath( sBase.c_str(), "x", sMerged, 0, &sLength, &mErrorStack ), STL_FAILURE );
    // 3001 characters of base, a slash and the "x" make 3003. The reported length is the full one,
    // even though the text in the message is cut.
    EXPECT_EQ( sLength, 3003 );
    /* the message row cuts the name again: its head is what the stack keeps */
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NAME_TOO_LONG );
    // "The given name(" takes 15 of the 20 characters compared, so the slash and the first four
    // letters of the base are checked as well.
    EXPECT_EQ( std::string( stlGetLastErrorMessage( &mErrorStack ) ).substr( 0, 20 ),
               ( "The given name(" + sBase ).substr( 0, 20 ) );
}

TEST_F( StlFileTest, ExtractPathKeepsTheDirectoryUpToItsLastSlash )
{
    // The last slash decides, so "//" stays whole and "dir/" loses nothing. No trailing slash is
    // added when there is none to find.
    const std::pair<std::string, std::string> sCases[] = {
        { "/usr/lib/x.so", "/usr/lib/" },
        { "/x", "/" },
        { "dir/", "dir/" },
        { "a/b", "a/" },
        { "abc", "a" },     /* no slash after the first character: the first character */
        { "/", "/" },
        { "a", "a" },
        { "", "" },
        { "//", "//" },
    };

    for( const auto & sCase : sCases )
    {
        // Prefilled so that the empty path is seen to write an empty string instead of leaving the
        // buffer alone.
        char sDir[STL_MAX_FILE_PATH_LENGTH] = "unchanged";
        EXPECT_EQ( stlExtractPath( sCase.first.c_str(), sDir, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( std::string( sDir ), sCase.second ) << sCase.first;
    }

    /* a longer path than the buffer holds is read only as far as it fits */
    std::string sLong = std::string( 1500, 'p' ) + "/tail";
    // The 64 extra bytes behind the permitted size serve as a guard area.
    std::vector<char> sDir( STL_MAX_FILE_PATH_LENGTH + 64, '#' );
    EXPECT_EQ( stlExtractPath( sLong.c_str(), sDir.data(), &mErrorStack ), STL_SUCCESS );
    // The only slash stands at index 1500, beyond what is read. The part that was read has none,
    // so the rule for paths without a slash applies and gives the first character.
    EXPECT_EQ( std::string( sDir.data() ), "p" );
    // The first byte behind the permitted size must be untouched.
    EXPECT_EQ( sDir[STL_MAX_FILE_PATH_LENGTH], '#' );
}

/*---------------------------------------------------------------------------
 * Asynchronous writes
 *-------------------------------------------------------------------------*/

TEST_F( StlFileTest, AsyncWritesLandAtTheirOffsetsInBothWaitModes )
{
    // The same writes are completed once by suspending and once with another wait mode, and
    // nothing in the result may differ.
    for( stlInt32 sWaitMode : { STL_AIO_WAIT_SUSPEND, 1 } )
    {
        std::string sPath = mDir.File( "aio" + std::to_string( sWaitMode ) );
        stlFile     sFile = Open( sPath, STL_FOPEN_WRITE | STL_FOPEN_CREATE );
        // The blocks and the two data buffers stay in scope until stlAsyncCompleteFile has
        // returned, as writes still under way may be using them.
        stlAioCb    sBlocks[3];
        char        sFirst[] = "first";
        char        sSecond[] = "second";
        stlInt32    sFailed[STL_AIO_MAX_BLOCKS];
        stlInt32    sFailedCount = -1;
        stlErrorStack sRequestStack;

        STL_INIT_ERROR_STACK( &sRequestStack );
        ASSERT_EQ( stlAyncWriteFile( &sBlocks[0], &sFile, sFirst, 5, 0, &mErrorStack ), STL_SUCCESS );
        memset( &sBlocks[1], 0, sizeof( sBlocks[1] ) );   /* no buffer: skipped */
        // The second write starts at offset 10 although the first ends at 5. The five bytes
        // between were never written and read back as zero, for 16 bytes in all.
        ASSERT_EQ( stlAyncWriteFile( &sBlocks[2], &sFile, sSecond, 6, 10, &mErrorStack ), STL_SUCCESS );

        // Failures of single requests go to sRequestStack, while mErrorStack is for the completion
        // call itself.
        ASSERT_EQ( stlAsyncCompleteFile( sBlocks, 3, sWaitMode, sFailed, &sFailedCount, &sRequestStack,
                                         &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sFailedCount, 0 );
        EXPECT_EQ( stlGetErrorStackDepth( &sRequestStack ), 0 );
        EXPECT_EQ( StlReadWholeFile( sPath ), std::string( "first" ) + std::string( 5, '\0' ) + "second" );
        EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
    }
}

TEST_F( StlFileTest, AsyncCompletionReportsFailedRequestsOnTheRequestStack )
{
    stlFile       sReadOnly = Open( mDir.Write( "aio-ro", "" ), STL_FOPEN_READ );
    stlFile       sFull     = Open( "/dev/full", STL_FOPEN_WRITE );
    stlFile       sGood     = Open( mDir.File( "aio-ok" ), STL_FOPEN_WRITE | STL_FOPEN_CREATE );
    stlAioCb      sBlocks[3];
    char          sData[] = "data";
    stlInt32      sFailed[STL_AIO_MAX_BLOCKS];
    stlInt32      sFailedCount = -1;
    stlErrorStack sRequestStack;

    STL_INIT_ERROR_STACK( &sRequestStack );
    // Starting a write on a read-only descriptor still succeeds. The error appears only when the
    // request is completed, so a successful start says nothing about the data.
    ASSERT_EQ( stlAyncWriteFile( &sBlocks[0], &sReadOnly, sData, 4, 0, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlAyncWriteFile( &sBlocks[1], &sGood, sData, 4, 0, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlAyncWriteFile( &sBlocks[2], &sFull, sData, 4, 0, &mErrorStack ), STL_SUCCESS );

    // The call succeeds although two of the three requests fail, so callers have to look at
    // sFailedCount and not only at the status.
    ASSERT_EQ( stlAsyncCompleteFile( sBlocks, 3, STL_AIO_WAIT_SUSPEND, sFailed, &sFailedCount, &sRequestStack,
                                     &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( sFailedCount, 2 );
    // The entries are positions in sBlocks, in ascending order. The good request at 1 is left out,
    // and the error entries below follow the same order.
    EXPECT_EQ( sFailed[0], 0 );
    EXPECT_EQ( sFailed[1], 2 );
    ASSERT_EQ( stlGetErrorStackDepth( &sRequestStack ), 2 );
    EXPECT_EQ( stlGetErrorDataWithIdx( &sRequestStack, 0 )->mErrorCode, STL_ERRCODE_WRITE_FILE );
    EXPECT_STREQ( stlGetErrorDataWithIdx( &sRequestStack, 0 )->mDetailErrorMessage,
                  "stfAsyncComplete() returned errno(9)" );
    // ENOSPC from /dev/full gets the disk full code, as with a direct write, and is not lumped in
    // with the write error of the read-only file.
    EXPECT_EQ( stlGetErrorDataWithIdx( &sRequestStack, 1 )->mErrorCode, STL_ERRCODE_DISK_FULL );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );

    for( stlFile * sEach : { &sReadOnly, &sFull, &sGood } )
    {
        EXPECT_EQ( stlCloseFile( sEach, &mErrorStack ), STL_SUCCESS );
    }
}

TEST_F( StlFileTest, AsyncCompletionTakesAtMostEightBlocks )
{
    stlAioCb sBlocks[9];
    stlInt32 sFailed[9];
    stlInt32 sFailedCount = -1;

    // Zeroed blocks have no buffer and count as nothing to wait for, so the test can pass them
    // without starting a write.
    memset( sBlocks, 0, sizeof( sBlocks ) );
    EXPECT_EQ( stlAsyncCompleteFile( sBlocks, 9, STL_AIO_WAIT_SUSPEND, sFailed, &sFailedCount, &mErrorStack,
                                     &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_ARGUMENT, "Invalid argument", "" ) );

    ResetStack();
    // Eight is the largest number allowed. With only empty blocks the call has nothing to do, and
    // it must still set the count to 0 in place of the -1.
    EXPECT_EQ( stlAsyncCompleteFile( sBlocks, 8, STL_AIO_WAIT_SUSPEND, sFailed, &sFailedCount, &mErrorStack,
                                     &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFailedCount, 0 );
}

} /* namespace */
