/*
 * stfFileInfoUnix.cpp: file status, existence checks, removal, links and
 * the current directory.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <stlErrorCode.h>
#include <stlStrings.h>
#include <stf.h>

namespace
{

/* The current directory is at most this long (with its NUL). */
constexpr stlInt32 STF_CUR_PATH_BUFFER_SIZE = 2048;

// S_IFMT isolates the type bits of st_mode, which are one code and not separate flags, so they are
// compared as a whole; testing them bit by bit would confuse types that share bits. A mode of
// 0100644 masks to S_IFREG and gives STL_FTYPE_REG. STL_FTYPE_LNK can come out only for a status
// taken with lstat(), because stat() follows the link and fstat() looks at an opened file.
stlInt32 stfFileTypeOf( mode_t aMode )
{
    switch( aMode & S_IFMT )
    {
        case S_IFREG:  return STL_FTYPE_REG;
        case S_IFDIR:  return STL_FTYPE_DIR;
        case S_IFCHR:  return STL_FTYPE_CHR;
        case S_IFBLK:  return STL_FTYPE_BLK;
        case S_IFIFO:  return STL_FTYPE_PIPE;
        case S_IFLNK:  return STL_FTYPE_LNK;
        case S_IFSOCK: return STL_FTYPE_SOCK;
        default:       return STL_FTYPE_UNKFILE;
    }
}

// Shared by stfGetStat and stfGetFileInfo, so a path and an open file are described in the same
// way. Each field set here is overwritten without regard to what the caller asked for;
// stfCheckWanted compares the request afterwards.
void stfFillFileInfo( stlFileInfo * aFileInfo, const struct stat * aStat )
{
    // stfCheckWanted reads mValid to decide whether a request was met, so this value has to match
    // the fields filled below.
    aFileInfo->mValid         = STL_FINFO_NORM;
    // The whole st_mode can be passed, since the conversion picks out only the permission bits
    // that it has a row for and ignores the type bits.
    aFileInfo->mProtection    = stfUnixMode2Perms( aStat->st_mode );
    aFileInfo->mFileType      = stfFileTypeOf( aStat->st_mode );
    aFileInfo->mUserID        = (stlInt32)aStat->st_uid;
    aFileInfo->mGroupID       = (stlInt32)aStat->st_gid;
    aFileInfo->mINode         = (stlInt64)aStat->st_ino;
    aFileInfo->mDevice        = (stlInt64)aStat->st_dev;
    aFileInfo->mLinks         = (stlInt64)aStat->st_nlink;
    aFileInfo->mSize          = (stlInt64)aStat->st_size;
    // st_blocks counts units of 512 bytes on Linux, whatever the block size of the file system. 8
    // blocks give 4096 bytes, and a sparse file can therefore show less here than in mSize.
    aFileInfo->mAllocatedSize = (stlInt64)aStat->st_blocks * 512;
    // The three times are taken in whole seconds and scaled to microseconds, so the fraction of a
    // second is always zero. Two changes within the same second cannot be told apart by these
    // fields.
    aFileInfo->mAccessTime    = (stlTime)aStat->st_atime * STL_USEC_PER_SEC;
    aFileInfo->mModifyTime    = (stlTime)aStat->st_mtime * STL_USEC_PER_SEC;
    aFileInfo->mChangeTime    = (stlTime)aStat->st_ctime * STL_USEC_PER_SEC;
}

/* Bits a caller may want that a filled info cannot give: 11001, the info stays filled. */
stlStatus stfCheckWanted( const stlFileInfo * aFileInfo, stlInt32 aWanted, stlErrorStack * aErrorStack )
{
    // STL_FINFO_LINK is a way of asking, not a piece of information, so it is added to the valid
    // bits and never counts as missing. Any other wanted bit outside mValid makes the call fail.
    if( ( aWanted & ~( aFileInfo->mValid | STL_FINFO_LINK ) ) != 0 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INCOMPLETE, NULL, aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// The errno comes in as a value, so the callers' errno is read before stlPushError runs and
// nothing done there can change what is reported.
void stfPushStatError( stlInt32 aErrNo, const stlChar * aFunction, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_GET_STATUS_FILE, NULL, aErrorStack );
    steSetSystemError( aErrNo, aFunction, aErrorStack );
}

}  // namespace

// A failed stat leaves aFileInfo untouched, but a failure from stfCheckWanted comes after the info
// has been filled. A caller that gets STL_FAILURE must look at the error code to know which of the
// two it has.
stlStatus stfGetStat( stlFileInfo   * aFileInfo,
                      const stlChar * aPath,
                      stlInt32        aWanted,
                      stlErrorStack * aErrorStack )
{
    struct stat sStat;
    stlInt32    sResult;

    // With STL_FINFO_LINK a symbolic link is described itself; without it the file that the link
    // points to is described, and a dangling link fails with ENOENT.
    if( ( aWanted & STL_FINFO_LINK ) != 0 )
    {
        sResult = lstat( aPath, &sStat );
    }
    else
    {
        sResult = stat( aPath, &sStat );
    }

    if( sResult != 0 )
    {
        stfPushStatError( errno, "stfGetStat", aErrorStack );
        return STL_FAILURE;
    }

    stfFillFileInfo( aFileInfo, &sStat );

    return stfCheckWanted( aFileInfo, aWanted, aErrorStack );
}

// Works on the open descriptor, so the answer concerns the file that was opened even if its path
// has since been renamed or removed. STL_FINFO_LINK makes no difference here, since there is no
// path left to follow.
stlStatus stfGetFileInfo( stlFileInfo   * aFileInfo,
                          stlInt32        aWanted,
                          stlFile       * aFile,
                          stlErrorStack * aErrorStack )
{
    struct stat sStat;

    if( fstat( aFile->mFileDesc, &sStat ) != 0 )
    {
        stfPushStatError( errno, "stfGetFileInfo", aErrorStack );
        return STL_FAILURE;
    }

    stfFillFileInfo( aFileInfo, &sStat );

    return stfCheckWanted( aFileInfo, aWanted, aErrorStack );
}

// The answer is in aExist and the return value says only whether the question could be settled. A
// missing file is STL_SUCCESS with STL_FALSE; on STL_FAILURE aExist is STL_FALSE too, so the
// status has to be checked first. The check follows links, so a dangling link counts as not
// existing.
stlStatus stfExist( const stlChar * aPath, stlBool * aExist, stlErrorStack * aErrorStack )
{
    struct stat sStat;
    stlInt32    sErrNo;

    *aExist = STL_FALSE;

    if( stat( aPath, &sStat ) == 0 )
    {
        *aExist = STL_TRUE;
        return STL_SUCCESS;
    }

    // errno is kept at once, because the calls that push the error may change it before
    // steSetSystemError needs it.
    sErrNo = errno;
    // Only ENOENT means "no". Other errors, such as ENOTDIR when a middle part of the path is a
    // plain file, are reported as failures.
    if( sErrNo == ENOENT )
    {
        return STL_SUCCESS;
    }

    if( ( sErrNo == EACCES ) || ( sErrNo == EPERM ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_PERMISSION_DENIED, NULL, aErrorStack, aPath );
    }
    else
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_CHECK_FILE, NULL, aErrorStack, aPath );
    }
    steSetSystemError( sErrNo, "stfExist", aErrorStack );

    return STL_FAILURE;
}

// Asks for more than existence: the path must be both readable and writable, so a read-only
// directory fails with STL_ERRCODE_PERMISSION_DENIED. access() judges by the real user and group
// IDs, not the effective ones that open() uses.
stlStatus stfExistPath( const stlChar * aPath, stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;

    // An empty path is accepted without asking the system, which would answer ENOENT for it.
    if( aPath[0] == '\0' )
    {
        return STL_SUCCESS;
    }

    if( access( aPath, R_OK | W_OK ) == 0 )
    {
        return STL_SUCCESS;
    }

    sErrNo = errno;
    if( ( sErrNo == EACCES ) || ( sErrNo == EPERM ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_PERMISSION_DENIED, NULL, aErrorStack, aPath );
    }
    else
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_PATH_NOT_EXIST, NULL, aErrorStack, aPath );
    }
    steSetSystemError( sErrNo, "stfExistPath", aErrorStack );

    return STL_FAILURE;
}

/* The error of a failed unlink or rmdir of aPath. */
static void stfPushRemoveError( stlInt32        aErrNo,
                                const stlChar * aPath,
                                const stlChar * aFunction,
                                stlErrorStack * aErrorStack )
{
    // The common causes get their own codes, and the rest fall to STL_ERRCODE_REMOVE_FILE. A
    // directory that is not empty ends there, and the kept errno tells the cause.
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
        case ENAMETOOLONG:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, aPath );
            break;
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_REMOVE_FILE, NULL, aErrorStack );
            break;
    }
    steSetSystemError( aErrNo, aFunction, aErrorStack );
}

// unlink() removes the name, not necessarily the data: the file lives on while another hard link
// or an open descriptor refers to it. A symbolic link is removed itself, not its target.
stlStatus stfRemove( const stlChar * aPath, stlErrorStack * aErrorStack )
{
    if( unlink( aPath ) == 0 )
    {
        return STL_SUCCESS;
    }

    stfPushRemoveError( errno, aPath, "stfRemove", aErrorStack );

    return STL_FAILURE;
}

// mkdtemp() writes the chosen name into aTemplate, so the buffer must be writable and its text
// must end in XXXXXX. "/tmp/aXXXXXX" comes back with the six X's replaced, and the directory
// exists with mode 0700. A template without that ending fails with EINVAL and is reported as
// STL_ERRCODE_OPEN_FILE.
stlStatus stfMakeTempDir( stlChar * aTemplate, stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;

    if( mkdtemp( aTemplate ) != NULL )
    {
        return STL_SUCCESS;
    }

    sErrNo = errno;
    switch( sErrNo )
    {
        case EACCES:
        case EPERM:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_PERMISSION_DENIED, NULL, aErrorStack, aTemplate );
            break;
        case ENOENT:
        case ENOTDIR:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NO_SUCH_OBJECT, NULL, aErrorStack, aTemplate );
            break;
        case ENAMETOOLONG:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, aTemplate );
            break;
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPEN_FILE, NULL, aErrorStack, aTemplate );
            break;
    }
    steSetSystemError( sErrNo, "stfMakeTempDir", aErrorStack );

    return STL_FAILURE;
}

// Removes only an empty directory; the contents have to be removed first, for instance with
// stfRemove.
stlStatus stfRemoveDir( const stlChar * aPath, stlErrorStack * aErrorStack )
{
    if( rmdir( aPath ) == 0 )
    {
        return STL_SUCCESS;
    }

    stfPushRemoveError( errno, aPath, "stfRemoveDir", aErrorStack );

    return STL_FAILURE;
}

stlStatus stfLink( const stlChar * aFromPath, const stlChar * aToPath, stlErrorStack * aErrorStack )
{
    const stlChar * sLongPath = NULL;
    stlInt32        sErrNo    = 0;

    // strnlen() stops at the limit, so an overlong path is never scanned to its end. A length
    // equal to STL_MAX_FILE_PATH_LENGTH is already too long, which leaves room for the NUL within
    // that size. The first offending path is remembered for the message.
    if( strnlen( aFromPath, STL_MAX_FILE_PATH_LENGTH ) >= STL_MAX_FILE_PATH_LENGTH )
    {
        sLongPath = aFromPath;
    }
    else if( strnlen( aToPath, STL_MAX_FILE_PATH_LENGTH ) >= STL_MAX_FILE_PATH_LENGTH )
    {
        sLongPath = aToPath;
    }
    STL_TRY_THROW( sLongPath == NULL, RAMP_ERR_NAME_TOO_LONG );

    // link() makes a second name for the same file and never replaces an existing aToPath; that
    // case gives EEXIST and ends as STL_ERRCODE_LINK_FILE.
    if( link( aFromPath, aToPath ) == 0 )
    {
        return STL_SUCCESS;
    }

    sErrNo = errno;
    switch( sErrNo )
    {
        case EACCES:
        case EPERM:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_PERMISSION_DENIED, NULL, aErrorStack, aToPath );
            break;
        case ENOENT:
            // ENOENT is reported with the source path, although a missing directory in aToPath
            // gives the same errno.
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NO_SUCH_OBJECT, NULL, aErrorStack, aFromPath );
            break;
        case ENOMEM:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
            break;
        case ENOSPC:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_DISK_FULL, NULL, aErrorStack );
            break;
        // EMLINK means the file already has as many links as its file system allows.
        case EMLINK:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INSUFFICIENT_RESOURCE, NULL, aErrorStack );
            break;
        case ENAMETOOLONG:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, aToPath );
            break;
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_LINK_FILE, NULL, aErrorStack );
            break;
    }
    steSetSystemError( sErrNo, "stfLink", aErrorStack );

    return STL_FAILURE;

    STL_CATCH( RAMP_ERR_NAME_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, sLongPath );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stfGetCurFilePath( stlChar * aBuffer, stlInt32 aSize, stlErrorStack * aErrorStack )
{
    stlChar  sPath[STF_CUR_PATH_BUFFER_SIZE];
    stlInt32 sErrNo = 0;

    // The path is built in a local buffer first, so aBuffer stays untouched on every failure. A
    // directory too long for the local buffer fails with ERANGE and takes the default case below.
    if( getcwd( sPath, sizeof( sPath ) ) == NULL )
    {
        sErrNo = errno;
        STL_THROW( RAMP_ERR_GETCWD );
    }

    // The NUL needs a place as well: "/tmp" has length 4 and fits from aSize 5 on. Testing aSize >
    // 0 first keeps a negative size from reaching the cast.
    STL_TRY_THROW( ( aSize > 0 ) && ( strlen( sPath ) < (stlSize)aSize ), RAMP_ERR_NAME_TOO_LONG );

    memcpy( aBuffer, sPath, strlen( sPath ) + 1 );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_GETCWD )
    {
        switch( sErrNo )
        {
            case EACCES:
                stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_ACCESS, NULL, aErrorStack, "" );
                break;
            case ENOENT:
                stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NO_SUCH_OBJECT, NULL, aErrorStack, "" );
                break;
            default:
                stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_GET_CURRENT_FILE_PATH, NULL, aErrorStack );
                break;
        }
        steSetSystemError( sErrNo, "stfGetCurFilePath", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NAME_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, sPath );
    }
    STL_FINISH;

    return STL_FAILURE;
}
