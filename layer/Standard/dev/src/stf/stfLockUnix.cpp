/*
 * stfLockUnix.cpp: whole-file record locks, which coordinate processes.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <stlErrorCode.h>
#include <stf.h>

// fcntl() locks belong to the process, not to the descriptor. Two threads of one process do not
// shut each other out, and closing any descriptor of the file drops the process's locks on it. A
// shared lock needs a descriptor open for reading, an exclusive one a descriptor open for writing.
stlStatus stfLock( stlFile * aFile, stlInt32 aLockType, stlErrorStack * aErrorStack )
{
    struct flock sLock;
    stlInt32     sCommand;
    stlInt32     sResult;
    stlInt32     sErrNo;

    memset( &sLock, 0, sizeof( sLock ) );
    // Every type other than STL_FLOCK_SHARED is taken as exclusive.
    sLock.l_type   = ( ( aLockType & STL_FLOCK_TYPEMASK ) == STL_FLOCK_SHARED ) ? F_RDLCK : F_WRLCK;
    sLock.l_whence = SEEK_SET;
    sLock.l_start  = 0;
    sLock.l_len    = 0;   /* to the end, however long the file grows */

    sCommand = ( ( aLockType & STL_FLOCK_NONBLOCK ) != 0 ) ? F_SETLK : F_SETLKW;

    // A signal can interrupt the wait of F_SETLKW, so the request is repeated until it is granted
    // or truly fails.
    do
    {
        sResult = fcntl( aFile->mFileDesc, sCommand, &sLock );
    } while( ( sResult < 0 ) && ( errno == EINTR ) );

    if( sResult < 0 )
    {
        sErrNo = errno;
        // POSIX allows either EAGAIN or EACCES when another process holds a conflicting lock, so
        // both become STL_ERRCODE_AGAIN.
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ( ( sErrNo == EAGAIN ) || ( sErrNo == EACCES ) )
                      ? STL_ERRCODE_AGAIN : STL_ERRCODE_FILE_LOCK_ERROR,
                      NULL,
                      aErrorStack );
        steSetSystemError( sErrNo, "stfLock", aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// Covers the same range as stfLock, from offset 0 to the end, so the whole lock goes. Unlocking a
// file that holds no lock also succeeds.
stlStatus stfUnlock( stlFile * aFile, stlErrorStack * aErrorStack )
{
    struct flock sLock;
    stlInt32     sResult;
    stlInt32     sErrNo;

    memset( &sLock, 0, sizeof( sLock ) );
    sLock.l_type   = F_UNLCK;
    sLock.l_whence = SEEK_SET;
    sLock.l_start  = 0;
    sLock.l_len    = 0;

    do
    {
        sResult = fcntl( aFile->mFileDesc, F_SETLKW, &sLock );
    } while( ( sResult < 0 ) && ( errno == EINTR ) );

    if( sResult < 0 )
    {
        sErrNo = errno;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_FILE_UNLOCK_ERROR, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfUnlock", aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}
