/*
 * stxProc.cpp: fork, exec, wait, process names and argument hiding.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stx.h>

namespace
{

/*
 * Turns a wait status into the caller's exit status: the exit code of a
 * child that exited, the signal of a stopped one.  A child killed by a
 * signal did not end well: that is a failure (exit status 128 + signal, as
 * shells report it), never a status 0 that reads as success.
 */
stlStatus stxMakeExitStatus( stlInt32        aProcID,
                             stlInt32        aWaitStatus,
                             stlInt32      * aExitStatus,
                             stlErrorStack * aErrorStack )
{
    stlChar sDetail[96];

    if( WIFSIGNALED( aWaitStatus ) )
    {
        *aExitStatus = 128 + WTERMSIG( aWaitStatus );
        (void)stlSnprintf( sDetail,
                           sizeof( sDetail ),
                           "process %d was terminated by signal %d",
                           aProcID,
                           WTERMSIG( aWaitStatus ) );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_WAIT_PROCESS, sDetail, aErrorStack );
        return STL_FAILURE;
    }

    /* bits 8 to 15: the exit code, or the stopping signal */
    *aExitStatus = ( aWaitStatus >> 8 ) & 0xFF;

    return STL_SUCCESS;
}

/* Waits for one child (-1 any, 0 any of the process group), retried on EINTR. */
stlStatus stxWaitChild( pid_t           aProcID,
                        stlInt32        aOptions,
                        pid_t         * aWaitedID,
                        stlInt32      * aExitStatus,
                        const stlChar * aFunction,
                        stlErrorStack * aErrorStack )
{
    stlInt32 sWaitStatus = 0;
    pid_t    sWaitedID;

    do
    {
        sWaitedID = waitpid( aProcID, &sWaitStatus, aOptions );
    } while( ( sWaitedID == -1 ) && ( errno == EINTR ) );

    if( sWaitedID == -1 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_WAIT_PROCESS, NULL, aErrorStack );
        steSetSystemError( errno, aFunction, aErrorStack );
        return STL_FAILURE;
    }

    *aWaitedID = sWaitedID;

    return stxMakeExitStatus( sWaitedID, sWaitStatus, aExitStatus, aErrorStack );
}

}  // namespace

stlStatus stxForkProc( stlProc * aProc, stlBool * aIsChild, stlErrorStack * aErrorStack )
{
    pid_t    sProcID;
    stlInt32 sErrNo = 0;

    sProcID = fork();

    if( sProcID == -1 )
    {
        sErrNo = errno;
        STL_TRY_THROW( sErrNo != ENOMEM, RAMP_ERR_NOMEM );
        STL_THROW( RAMP_ERR_RESOURCE );
    }

    if( sProcID == 0 )
    {
        aProc->mProcID = (stlInt32)getpid();
        if( aIsChild != NULL )
        {
            *aIsChild = STL_TRUE;
        }
    }
    else
    {
        aProc->mProcID = (stlInt32)sProcID;
        if( aIsChild != NULL )
        {
            *aIsChild = STL_FALSE;
        }
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOMEM )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stxForkProc", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_RESOURCE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INSUFFICIENT_RESOURCE, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stxForkProc", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stxExecuteProc( const stlChar * aPath,
                          stlChar * const aArgv[],
                          stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;

    (void)execvp( aPath, aArgv );

    /* only a failure comes back */
    sErrNo = errno;

    switch( sErrNo )
    {
        case EACCES:
        case EPERM:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_ACCESS, NULL, aErrorStack, aPath );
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
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EXECUTE_PROGRAM, NULL, aErrorStack );
            break;
    }
    steSetSystemError( sErrNo, "stxExecuteProc", aErrorStack );

    return STL_FAILURE;
}

stlStatus stxCreateProc( const stlChar * aPath,
                         stlChar * const aArgv[],
                         stlInt32      * aExitStatus,
                         stlErrorStack * aErrorStack )
{
    stlProc       sProc;
    stlBool       sIsChild = STL_FALSE;
    stlErrorStack sChildErrorStack;
    pid_t         sWaitedID;

    STL_TRY( stxForkProc( &sProc, &sIsChild, aErrorStack ) == STL_SUCCESS );

    if( sIsChild == STL_TRUE )
    {
        STL_INIT_ERROR_STACK( &sChildErrorStack );
        (void)stxExecuteProc( aPath, aArgv, &sChildErrorStack );

        /*
         * The child is a copy of the caller: leave without the caller's
         * exit handlers and without flushing its copied stdio buffers.
         */
        _exit( STL_PROC_EXEC_FAILURE_STATUS );
    }

    STL_TRY( stxWaitChild( (pid_t)sProc.mProcID,
                           0,
                           &sWaitedID,
                           aExitStatus,
                           "stxCreateProc",
                           aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stxWaitProc( stlProc * aProc, stlInt32 * aExitStatus, stlErrorStack * aErrorStack )
{
    pid_t     sWaitedID = 0;
    stlStatus sStatus;

    sStatus = stxWaitChild( (pid_t)aProc->mProcID,
                            WUNTRACED,
                            &sWaitedID,
                            aExitStatus,
                            "stxWaitProc",
                            aErrorStack );
    if( sWaitedID > 0 )
    {
        aProc->mProcID = (stlInt32)sWaitedID;
    }

    return sStatus;
}

stlStatus stxWaitAnyProc( stlInt32 * aExitStatus, stlErrorStack * aErrorStack )
{
    pid_t sWaitedID = 0;

    return stxWaitChild( 0, WUNTRACED, &sWaitedID, aExitStatus, "stxWaitAnyProc", aErrorStack );
}

stlBool stxIsActiveProc( stlProc aProc )
{
    /* 0 and negative ids would address process groups, not one process */
    if( aProc.mProcID <= 0 )
    {
        return STL_FALSE;
    }

    if( kill( (pid_t)aProc.mProcID, 0 ) == 0 )
    {
        return STL_TRUE;
    }

    /* it exists but may not be signalled by us */
    return ( errno == EPERM ) ? STL_TRUE : STL_FALSE;
}

void stxGetCurrentProc( stlProc * aProc )
{
    aProc->mProcID = (stlInt32)getpid();
}

void stxGetParentProc( stlProc * aProc )
{
    aProc->mProcID = (stlInt32)getppid();
}

void stxExitProc( stlInt32 aStatus )
{
    exit( aStatus );
}

stlStatus stxOpenProcStat( stlProc aProc, stlFile * aFile, stlErrorStack * aErrorStack )
{
    stlChar sPath[64];

    (void)stlSnprintf( sPath, sizeof( sPath ), "/proc/%d/stat", aProc.mProcID );

    /* the file module opens close-on-exec and reports as files do */
    return stlOpenFile( aFile, sPath, STL_FOPEN_READ, 0, aErrorStack );
}

stlStatus stxGetProcName( stlProc         aProc,
                          stlChar       * aName,
                          stlInt32        aNameSize,
                          stlErrorStack * aErrorStack )
{
    stlChar         sStat[STL_PROC_STAT_READ_SIZE + 1];
    stlFile         sFile;
    stlErrorStack   sCloseErrorStack;
    stlSize         sTotal    = 0;
    stlBool         sOpened   = STL_FALSE;
    const stlChar * sBegin    = NULL;
    const stlChar * sEnd      = NULL;
    stlSize         sLength   = 0;

    STL_TRY( stxOpenProcStat( aProc, &sFile, aErrorStack ) == STL_SUCCESS );
    sOpened = STL_TRUE;

    /* a short read is the whole file: the read stops at its end */
    STL_TRY( stlReadFile( &sFile,
                          sStat,
                          STL_PROC_STAT_READ_SIZE,
                          &sTotal,
                          aErrorStack ) == STL_SUCCESS );

    sOpened = STL_FALSE;
    STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );

    sStat[sTotal] = '\0';

    /*
     * The name lies between "(" and the ")" after it.  It may itself hold
     * ")" (a program may name itself so): the last ")" is the closing one,
     * as nothing after the name can hold one.
     */
    sBegin = strchr( sStat, '(' );
    sEnd   = strrchr( sStat, ')' );
    if( ( sBegin != NULL ) && ( sEnd != NULL ) && ( sEnd > sBegin ) )
    {
        sBegin++;
        sLength = (stlSize)( sEnd - sBegin );
    }
    else
    {
        sBegin  = sStat;
        sLength = 0;
    }

    if( ( aName != NULL ) && ( aNameSize > 0 ) )
    {
        sLength = STL_MIN( sLength, (stlSize)aNameSize - 1 );
        memcpy( aName, sBegin, sLength );
        aName[sLength] = '\0';
    }

    return STL_SUCCESS;

    STL_FINISH;

    if( sOpened == STL_TRUE )
    {
        /* the read's error is the one to report */
        STL_INIT_ERROR_STACK( &sCloseErrorStack );
        (void)stlCloseFile( &sFile, &sCloseErrorStack );
    }

    return STL_FAILURE;
}

void stxHideArgument( stlInt32 aArgc, stlChar * aArgv[], stlInt32 aCount, va_list aIndexes )
{
    stlInt32 i;
    stlInt32 sIndex;

    for( i = 0; i < aCount; i++ )
    {
        sIndex = va_arg( aIndexes, stlInt32 );

        /* argument 0 (the program) and indexes outside the vector stay */
        if( ( sIndex > 0 ) && ( sIndex < aArgc ) && ( aArgv[sIndex] != NULL ) )
        {
            memset( aArgv[sIndex], ' ', strlen( aArgv[sIndex] ) );
        }
    }
}

stlStatus stxKillProc( stlProc aProc, stlInt32 aSignalNo, stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo = 0;

    if( kill( (pid_t)aProc.mProcID, aSignalNo ) != 0 )
    {
        sErrNo = errno;
        STL_THROW( RAMP_ERR_KILL );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_KILL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SEND_SIGNAL, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stxKillProc", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
