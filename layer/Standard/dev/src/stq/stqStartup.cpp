/*
 * stqStartup.cpp: starting a program and waiting for its start-up report,
 * and the started program's side of that handshake.
 */
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stq.h>

namespace
{

/*
 * Whether process aProcID has ended, without reaping it: the caller may
 * still wait for it.  A process that is no longer our child (reaped
 * elsewhere, or with SIGCHLD ignored) has ended once it cannot be found.
 */
stlBool stqHasEnded( stlInt32 aProcID, stlChar * aDetail, stlInt32 aDetailSize )
{
    siginfo_t sInfo;
    stlInt32  sResult;

    memset( &sInfo, 0x00, sizeof( sInfo ) );

    do
    {
        sResult = waitid( P_PID, (id_t)aProcID, &sInfo, WEXITED | WNOHANG | WNOWAIT );
    } while( ( sResult == -1 ) && ( errno == EINTR ) );

    if( sResult == -1 )
    {
        if( ( kill( (pid_t)aProcID, 0 ) == 0 ) || ( errno == EPERM ) )
        {
            return STL_FALSE;
        }
        (void)stlSnprintf( aDetail,
                           aDetailSize,
                           "process %d ended before reporting its start-up",
                           aProcID );
        return STL_TRUE;
    }

    if( sInfo.si_pid == 0 )
    {
        return STL_FALSE;
    }

    if( sInfo.si_code == CLD_EXITED )
    {
        (void)stlSnprintf( aDetail,
                           aDetailSize,
                           "process %d exited with status %d before reporting its start-up",
                           aProcID,
                           sInfo.si_status );
    }
    else
    {
        (void)stlSnprintf( aDetail,
                           aDetailSize,
                           "process %d was terminated by signal %d before reporting its start-up",
                           aProcID,
                           sInfo.si_status );
    }

    return STL_TRUE;
}

}  // namespace

stlStatus stqWaitStartupReport( const stlMsgQueue * aMsgQueue,
                                stlInt32            aProcID,
                                stlMsgBuffer      * aBuffer,
                                stlInt64            aPayloadCapacity,
                                stlInt64          * aReportLength,
                                stlErrorStack     * aErrorStack )
{
    struct msqid_ds sQueueStat;
    stlChar         sDetail[128];
    stlBool         sEnded      = STL_FALSE;
    stlBool         sFromProc   = STL_FALSE;
    stlInt64        sNap        = STQ_STARTUP_MIN_NAP;
    ssize_t         sLength     = 0;
    stlInt32        sErrNo      = 0;

    /*
     * The system tells only who sent last and how many messages wait, so a
     * message is taken for the process's own report only when it is alone
     * in the queue and the process sent last.  A lone message of another
     * sender is dropped; several at once cannot be told apart and are
     * refused.  The end of the process is looked at before the queue, so
     * that a report sent just before the end is still taken.
     */
    while( STL_TRUE )
    {
        sEnded = stqHasEnded( aProcID, sDetail, sizeof( sDetail ) );

        if( msgctl( aMsgQueue->mQueueId, IPC_STAT, &sQueueStat ) != 0 )
        {
            sErrNo = errno;
            STL_THROW( RAMP_ERR_QUEUE );
        }

        if( sQueueStat.msg_qnum == 0 )
        {
            STL_TRY_THROW( sEnded == STL_FALSE, RAMP_ERR_ENDED );

            (void)stlSleep( sNap );
            sNap = STL_MIN( sNap * 2, STQ_STARTUP_MAX_NAP );
            continue;
        }

        STL_TRY_THROW( sQueueStat.msg_qnum == 1, RAMP_ERR_UNKNOWN_SENDER );

        sFromProc = ( sQueueStat.msg_lspid == (pid_t)aProcID ) ? STL_TRUE : STL_FALSE;

        /* another sender's message is dropped whatever its size */
        sLength = msgrcv( aMsgQueue->mQueueId,
                          aBuffer,
                          (size_t)aPayloadCapacity,
                          0,
                          IPC_NOWAIT | ( ( sFromProc == STL_TRUE ) ? 0 : MSG_NOERROR ) );
        if( sLength == -1 )
        {
            sErrNo = errno;
            if( sErrNo == ENOMSG )
            {
                continue;
            }
            STL_THROW( RAMP_ERR_QUEUE );
        }

        if( ( sFromProc == STL_TRUE ) && ( aBuffer->mType == STL_MSGQ_STARTUP_MSG_TYPE ) )
        {
            *aReportLength = (stlInt64)sLength;
            return STL_SUCCESS;
        }

        sNap = STQ_STARTUP_MIN_NAP;
    }

    STL_CATCH( RAMP_ERR_QUEUE )
    {
        /* the queue was ours a moment ago: an unknown id means it was removed */
        if( ( sErrNo == EINVAL ) || ( sErrNo == EIDRM ) )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_MESSAGE_QUEUE_REMOVED, NULL, aErrorStack );
            steSetSystemError( sErrNo, "stqRecv", aErrorStack );
        }
        else
        {
            stqPushRecvError( sErrNo, aErrorStack );
        }
    }
    STL_CATCH( RAMP_ERR_ENDED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_RECEIVE_MESSAGE, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_UNKNOWN_SENDER )
    {
        (void)stlSnprintf( sDetail,
                           sizeof( sDetail ),
                           "start-up queue %d holds messages of unknown senders",
                           aMsgQueue->mKey );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_RECEIVE_MESSAGE, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlBool stqIsValidErrorStackImage( const stlErrorStack * aImage )
{
    const stlErrorData * sEntry;
    stlInt32             i;

    if( ( aImage->mTop < -1 ) || ( aImage->mTop >= STL_ERROR_STACK_DEPTH ) )
    {
        return STL_FALSE;
    }

    if( ( aImage->mCallStackFrameCount < 0 )
        || ( aImage->mCallStackFrameCount > STL_MAX_CALLSTACK_FRAMES ) )
    {
        return STL_FALSE;
    }

    for( i = 0; i <= aImage->mTop; i++ )
    {
        sEntry = &aImage->mErrorData[i];

        if( ( sEntry->mErrorLevel < STL_ERROR_LEVEL_FATAL )
            || ( sEntry->mErrorLevel > STL_ERROR_LEVEL_WARNING ) )
        {
            return STL_FALSE;
        }

        if( ( memchr( sEntry->mErrorMessage, '\0', sizeof( sEntry->mErrorMessage ) ) == NULL )
            || ( memchr( sEntry->mDetailErrorMessage, '\0', sizeof( sEntry->mDetailErrorMessage ) ) == NULL ) )
        {
            return STL_FALSE;
        }
    }

    return STL_TRUE;
}

stlStatus stqExecuteProcAndWait( stlChar * const aArgv[], stlErrorStack * aErrorStack )
{
    stlChar      * sArgv[STL_MSGQ_STARTUP_MAX_ARGUMENTS + 2];
    stlChar        sKeyArgument[32];
    stlMsgQueue    sQueue;
    stlInt32       sKey         = 0;
    stlInt32       sArgc        = 0;
    stlMsgBuffer * sBuffer      = NULL;
    stlProc        sProc;
    stlBool        sIsChild     = STL_FALSE;
    stlInt64       sLength      = 0;
    stlErrorStack  sImage;
    stlErrorStack  sOwnErrorStack;
    stlInt32       sState       = 0;

    STL_TRY_THROW( ( aArgv != NULL ) && ( aArgv[0] != NULL ), RAMP_ERR_NO_PROGRAM );

    for( sArgc = 0; aArgv[sArgc] != NULL; sArgc++ )
    {
        STL_TRY_THROW( sArgc < STL_MSGQ_STARTUP_MAX_ARGUMENTS, RAMP_ERR_TOO_MANY_ARGUMENTS );
        sArgv[sArgc] = aArgv[sArgc];
    }

    STL_TRY( stqCreateStartup( &sQueue, &sKey, aErrorStack ) == STL_SUCCESS );
    sState = 1;

    (void)stlSnprintf( sKeyArgument, sizeof( sKeyArgument ), STL_MSGQ_STARTUP_KEY_FORMAT, sKey );
    sArgv[sArgc]     = sKeyArgument;
    sArgv[sArgc + 1] = NULL;

    /* before the fork: a program is not started when its report cannot be read */
    STL_TRY( stlAllocMsgBuffer( STL_MSGQ_STARTUP_REPORT_SIZE, &sBuffer, aErrorStack ) == STL_SUCCESS );
    sState = 2;

    STL_TRY( stlForkProc( &sProc, &sIsChild, aErrorStack ) == STL_SUCCESS );

    if( sIsChild == STL_TRUE )
    {
        /* removing the queue wakes the waiting parent */
        STL_INIT_ERROR_STACK( &sOwnErrorStack );
        (void)stlExecuteProc( sArgv[0], sArgv, &sOwnErrorStack );
        (void)stqClose( &sQueue, &sOwnErrorStack );

        /* a copy of the caller: no exit handlers, no flush of copied buffers */
        _exit( STL_PROC_EXEC_FAILURE_STATUS );
    }

    STL_TRY( stqWaitStartupReport( &sQueue,
                                   sProc.mProcID,
                                   sBuffer,
                                   STL_MSGQ_STARTUP_REPORT_SIZE,
                                   &sLength,
                                   aErrorStack ) == STL_SUCCESS );

    if( sLength == STL_MSGQ_STARTUP_REPORT_SIZE )
    {
        memcpy( &sImage, sBuffer->mText, sizeof( sImage ) );
        STL_TRY_THROW( stqIsValidErrorStackImage( &sImage ) == STL_TRUE, RAMP_ERR_MALFORMED_REPORT );
        STL_TRY_THROW( sImage.mTop >= 0, RAMP_ERR_EMPTY_REPORT );

        stlAppendErrors( aErrorStack, &sImage );
        STL_THROW( RAMP_STARTUP_FAILED );
    }

    sState = 1;
    stlFreeMsgBuffer( sBuffer );

    sState = 0;
    STL_TRY( stqClose( &sQueue, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_PROGRAM )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "no program to execute",
                      aErrorStack );
    }
    STL_CATCH( RAMP_ERR_TOO_MANY_ARGUMENTS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "more than 18 arguments",
                      aErrorStack );
    }
    STL_CATCH( RAMP_ERR_MALFORMED_REPORT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_RECEIVE_MESSAGE,
                      "malformed error stack in the start-up report",
                      aErrorStack );
    }
    STL_CATCH( RAMP_ERR_EMPTY_REPORT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_RECEIVE_MESSAGE,
                      "start-up failure reported without errors",
                      aErrorStack );
    }
    STL_CATCH( RAMP_STARTUP_FAILED )
    {
        /* the started program's own errors are on the stack */
    }
    STL_FINISH;

    /* the queue goes on every path; its own errors would hide the cause */
    switch( sState )
    {
        case 2:
            stlFreeMsgBuffer( sBuffer );
            [[fallthrough]];
        case 1:
            STL_INIT_ERROR_STACK( &sOwnErrorStack );
            (void)stqClose( &sQueue, &sOwnErrorStack );
            break;
        default:
            break;
    }

    return STL_FAILURE;
}

stlStatus stqWakeupExecProc( stlInt32 aKey, stlErrorStack * aErrorStack )
{
    stlMsgQueue    sQueue;
    stlMsgBuffer * sBuffer  = NULL;
    stlInt64       sPayload = 0;
    stlInt32       sState   = 0;

    /* the private key would make a new queue that nobody reads */
    STL_TRY_THROW( aKey != IPC_PRIVATE, RAMP_ERR_PRIVATE_KEY );

    /*
     * Opened, never created: a queue that is gone has no reader any more,
     * and a new one would only keep the report until the system stops.
     */
    STL_TRY( stqOpen( &sQueue, aKey, 0, aErrorStack ) == STL_SUCCESS );

    sPayload = ( stlGetErrorStackDepth( aErrorStack ) > 0 ) ? STL_MSGQ_STARTUP_REPORT_SIZE : 0;

    STL_TRY( stlAllocMsgBuffer( sPayload, &sBuffer, aErrorStack ) == STL_SUCCESS );
    sState = 1;

    (void)stlCopyToMsgBuffer( sBuffer, aErrorStack, sPayload, STL_MSGQ_STARTUP_MSG_TYPE, aErrorStack );

    STL_TRY( stqSend( &sQueue, sBuffer, sPayload, aErrorStack ) == STL_SUCCESS );

    sState = 0;
    stlFreeMsgBuffer( sBuffer );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PRIVATE_KEY )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "private message queue key",
                      aErrorStack );
    }
    STL_FINISH;

    if( sState == 1 )
    {
        stlFreeMsgBuffer( sBuffer );
    }

    return STL_FAILURE;
}
