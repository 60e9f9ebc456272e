/*
 * stfOpenUnix.cpp: opening and closing descriptors, duplicates and pipes.
 *
 * Every descriptor opened here carries close-on-exec: the editor and the
 * shell that the tool starts must not inherit the tool's files.
 */
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stlErrorCode.h>
#include <stf.h>

namespace
{

/* One row per permission bit: the layer's bit and the system's. */
struct stfPermRow
{
    stlInt32 mPerm;
    mode_t   mMode;
};

// Both conversions walk this one table, so a new row works in both directions. Bits without a row
// are dropped silently.
constexpr stfPermRow STF_PERM_TABLE[] =
{
    { STL_FPERM_USETID,   S_ISUID },
    { STL_FPERM_GSETID,   S_ISGID },
    { STL_FPERM_WSTICKY,  S_ISVTX },
    { STL_FPERM_UREAD,    S_IRUSR },
    { STL_FPERM_UWRITE,   S_IWUSR },
    { STL_FPERM_UEXECUTE, S_IXUSR },
    { STL_FPERM_GREAD,    S_IRGRP },
    { STL_FPERM_GWRITE,   S_IWGRP },
    { STL_FPERM_GEXECUTE, S_IXGRP },
    { STL_FPERM_WREAD,    S_IROTH },
    { STL_FPERM_WWRITE,   S_IWOTH },
    { STL_FPERM_WEXECUTE, S_IXOTH },
};

// The table of causes for stfOpen. Codes about the file carry aPath; those about the process or
// system, such as too many open descriptors, do not. A link refused by O_NOFOLLOW gives ELOOP and
// lands in the default case.
void stfPushOpenError( stlInt32 aErrNo, const stlChar * aPath, stlErrorStack * aErrorStack )
{
    switch( aErrNo )
    {
        case EACCES:
        case EPERM:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_PERMISSION_DENIED, NULL, aErrorStack, aPath );
            break;
        case ENOENT:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NO_SUCH_OBJECT, NULL, aErrorStack, aPath );
            break;
        case ENOMEM:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
            break;
        case EMFILE:
        case ENFILE:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INSUFFICIENT_RESOURCE, NULL, aErrorStack );
            break;
        case ENOSPC:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_DISK_FULL, NULL, aErrorStack );
            break;
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, NULL, aErrorStack, aPath );
            break;
    }
    steSetSystemError( aErrNo, "stfOpen", aErrorStack );
}

/*
 * After a non-blocking open: 0 when aFd is a regular file, now blocking
 * again; otherwise the errno to report (a FIFO or a directory is refused).
 */
stlInt32 stfKeepRegularBlocking( stlInt32 aFd )
{
    // The check uses the open descriptor and not the path, so the file examined is the one that
    // will be used even if the path is replaced in the meantime.
    struct stat sStat;
    stlInt32    sFlags;

    if( fstat( aFd, &sStat ) != 0 )
    {
        return errno;
    }
    if( !S_ISREG( sStat.st_mode ) )
    {
        // These errno values are made up here, as no system call has failed; stfOpen reports them
        // as if open() had.
        return S_ISDIR( sStat.st_mode ) ? EISDIR : EINVAL;
    }

    // The flags are read first and written back without O_NONBLOCK, so the others, such as
    // O_APPEND, survive.
    sFlags = fcntl( aFd, F_GETFL );
    if( ( sFlags < 0 ) || ( fcntl( aFd, F_SETFL, sFlags & ~O_NONBLOCK ) != 0 ) )
    {
        return errno;
    }

    return 0;
}

}  // namespace

// For example, STL_FPERM_UREAD | STL_FPERM_UWRITE | STL_FPERM_GREAD gives 0640.
// STL_FPERM_OS_DEFAULT is not handled here; stfOpen deals with it before calling.
mode_t stfUnixPerms2Mode( stlInt32 aPerms )
{
    mode_t sMode = 0;

    for( const stfPermRow & sRow : STF_PERM_TABLE )
    {
        if( ( aPerms & sRow.mPerm ) != 0 )
        {
            sMode |= sRow.mMode;
        }
    }

    return sMode;
}

// The reverse of stfUnixPerms2Mode. A full st_mode may be passed: 0100640 gives the same result as
// 0640, because no row matches the file type.
stlInt32 stfUnixMode2Perms( mode_t aMode )
{
    stlInt32 sPerms = 0;

    for( const stfPermRow & sRow : STF_PERM_TABLE )
    {
        if( ( aMode & sRow.mMode ) != 0 )
        {
            sPerms |= sRow.mPerm;
        }
    }

    return sPerms;
}

// Translates the layer's flags to those of open(), opens, and sets mFileDesc only once everything
// has succeeded. On failure aFile keeps its old value and no descriptor stays open.
stlStatus stfOpen( stlFile       * aFile,
                   const stlChar * aPath,
                   stlInt32        aFlags,
                   stlInt32        aPerms,
                   stlErrorStack * aErrorStack )
{
    stlInt32 sOsFlags = O_CLOEXEC;
    mode_t   sMode;
    stlInt32 sFd;
    stlInt32 sErrNo = 0;

    // At least one of read and write is required. Without this test a call with neither would fall
    // to the last branch below and open the file for writing.
    STL_TRY_THROW( ( aFlags & ( STL_FOPEN_READ | STL_FOPEN_WRITE ) ) != 0, RAMP_ERR_PERMISSION );
    // STL_FOPEN_EXCL has a meaning only together with STL_FOPEN_CREATE, since it says that the
    // file must not exist yet; O_EXCL without O_CREAT is undefined for ordinary files.
    STL_TRY_THROW( ( ( aFlags & STL_FOPEN_EXCL ) == 0 ) || ( ( aFlags & STL_FOPEN_CREATE ) != 0 ),
                   RAMP_ERR_PERMISSION );

    // The access modes of open() are values, not flags to be combined: O_RDONLY | O_WRONLY is not
    // O_RDWR. Reading and writing together therefore needs its own case, tested first.
    if( ( aFlags & ( STL_FOPEN_READ | STL_FOPEN_WRITE ) ) == ( STL_FOPEN_READ | STL_FOPEN_WRITE ) )
    {
        sOsFlags |= O_RDWR;
    }
    else if( ( aFlags & STL_FOPEN_READ ) != 0 )
    {
        sOsFlags |= O_RDONLY;
    }
    else
    {
        sOsFlags |= O_WRONLY;
    }

    if( ( aFlags & STL_FOPEN_CREATE ) != 0 )
    {
        sOsFlags |= O_CREAT;
    }
    if( ( aFlags & STL_FOPEN_APPEND ) != 0 )
    {
        sOsFlags |= O_APPEND;
    }
    if( ( aFlags & STL_FOPEN_TRUNCATE ) != 0 )
    {
        sOsFlags |= O_TRUNC;
    }
    if( ( aFlags & STL_FOPEN_EXCL ) != 0 )
    {
        sOsFlags |= O_EXCL;
    }
    if( ( aFlags & STL_FOPEN_DIRECT ) != 0 )
    {
        // O_DIRECT asks the system to go round the page cache, and typically demands aligned
        // buffers, offsets and lengths in later reads and writes. O_SYNC makes each write wait
        // until the data has reached storage.
        sOsFlags |= O_DIRECT | O_SYNC;
    }
    if( ( aFlags & STL_FOPEN_NOFOLLOW_NONBLOCK ) != 0 )
    {
        // O_NOFOLLOW refuses a symbolic link as the last part of the path. O_NONBLOCK keeps the
        // open of a FIFO without a writer from waiting forever, so that stfKeepRegularBlocking
        // gets the chance to refuse it.
        sOsFlags |= O_NOFOLLOW | O_NONBLOCK;
    }

    // The mode matters only when the call creates the file, and the process's umask still takes
    // bits away: 0666 under umask 022 becomes 0644.
    sMode = ( aPerms == STL_FPERM_OS_DEFAULT ) ? (mode_t)0600 : stfUnixPerms2Mode( aPerms );

    do
    {
        sFd = open( aPath, sOsFlags, sMode );
    } while( ( sFd < 0 ) && ( errno == EINTR ) );

    if( sFd < 0 )
    {
        sErrNo = errno;
        STL_THROW( RAMP_ERR_OPEN );
    }

    if( ( aFlags & STL_FOPEN_NOFOLLOW_NONBLOCK ) != 0 )
    {
        // The result is held in sErrNo before close() runs, so the close cannot overwrite the
        // cause.
        sErrNo = stfKeepRegularBlocking( sFd );
        if( sErrNo != 0 )
        {
            (void)close( sFd );
            STL_THROW( RAMP_ERR_OPEN );
        }
    }

    aFile->mFileDesc = sFd;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PERMISSION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_PERMISSION_DENIED, NULL, aErrorStack, aPath );
    }
    STL_CATCH( RAMP_ERR_OPEN )
    {
        stfPushOpenError( sErrNo, aPath, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stfClose( stlFile * aFile, stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;

    /*
     * Linux releases the descriptor even when close() is interrupted, so an
     * interrupted close is done; closing again could close a descriptor
     * another thread has just been given.
     */
    if( ( close( aFile->mFileDesc ) != 0 ) && ( errno != EINTR ) )
    {
        sErrNo = errno;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_CLOSE_FILE, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfClose", aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// STL_FDUP_NEW ignores the old content of aNewFile and gives it a fresh descriptor.
// STL_FDUP_TARGET reads aNewFile->mFileDesc as the number to replace, so it must be set
// beforehand. Either way both descriptors then share one file offset and one set of status flags.
stlStatus stfDuplicate( stlFile       * aNewFile,
                        stlFile       * aOldFile,
                        stlInt32        aKind,
                        stlErrorStack * aErrorStack )
{
    stlInt32 sFd     = -1;
    stlInt32 sFdFlag = 0;
    stlInt32 sErrNo  = 0;

    STL_TRY_THROW( ( aKind == STL_FDUP_NEW ) || ( aKind == STL_FDUP_TARGET ), RAMP_ERR_KIND );

    if( aKind == STL_FDUP_NEW )
    {
        do
        {
            // Takes the lowest free descriptor and sets close-on-exec in the same step, so a
            // program started by another thread in between cannot inherit it.
            sFd = fcntl( aOldFile->mFileDesc, F_DUPFD_CLOEXEC, 0 );
        } while( ( sFd < 0 ) && ( errno == EINTR ) );
    }
    else if( aNewFile->mFileDesc == aOldFile->mFileDesc )
    {
        /* a copy onto itself changes nothing, but the source must be open */
        sFd = ( fcntl( aOldFile->mFileDesc, F_GETFD ) < 0 ) ? -1 : aNewFile->mFileDesc;
    }
    else
    {
        /*
         * The target keeps its own close-on-exec setting: redirecting a
         * standard stream must still reach a started program, a descriptor
         * of the layer must not.  A target that is not open counts as one
         * of the layer's unless it is a standard stream.
         */
        sFdFlag = fcntl( aNewFile->mFileDesc, F_GETFD );
        // F_GETFD fails when the target is not open. A closed descriptor 1 then gets 0 and is
        // inherited, while a closed 7 gets FD_CLOEXEC.
        if( sFdFlag < 0 )
        {
            sFdFlag = ( aNewFile->mFileDesc > STL_STDERR_FILENO ) ? FD_CLOEXEC : 0;
        }

        do
        {
            // dup3() closes an open target and puts the copy there in one step. It refuses equal
            // descriptors with EINVAL, which is why that case is handled above.
            sFd = dup3( aOldFile->mFileDesc,
                        aNewFile->mFileDesc,
                        ( ( sFdFlag & FD_CLOEXEC ) != 0 ) ? O_CLOEXEC : 0 );
        } while( ( sFd < 0 ) && ( errno == EINTR ) );
    }

    // All three branches meet here: each leaves -1 in sFd and the cause in errno when it fails.
    if( sFd < 0 )
    {
        sErrNo = errno;
        STL_THROW( RAMP_ERR_DUPLICATE );
    }

    aNewFile->mFileDesc = sFd;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_KIND )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_DUPLICATE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_DUPLICATE_FILE, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfDuplicate", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Both ends are close-on-exec from the start. To hand one to a started program, copy it onto a
// standard stream with stfDuplicate and STL_FDUP_TARGET. Neither file is changed when pipe2()
// fails.
stlStatus stfCreatePipe( stlFile       * aReadFile,
                         stlFile       * aWriteFile,
                         stlErrorStack * aErrorStack )
{
    stlInt32 sFds[2];
    stlInt32 sErrNo;

    if( pipe2( sFds, O_CLOEXEC ) != 0 )
    {
        sErrNo = errno;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_CREATE_PIPE, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfCreatePipe", aErrorStack );
        return STL_FAILURE;
    }

    aReadFile->mFileDesc  = sFds[0];
    aWriteFile->mFileDesc = sFds[1];

    return STL_SUCCESS;
}
