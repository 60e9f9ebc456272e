/*
 * stqMsgQueue.cpp: System V message queues: open or create, send, receive
 * and remove, with the system's errors mapped to the layer's codes.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <stq.h>

/* Last key tried for a start-up queue: keys are 32-bit. */
#define STQ_STARTUP_LAST_KEY  STL_INT32_MAX

namespace
{

// Wraps the System V queue calls so that a failure comes back as STL_FAILURE, with a layer error
// code and the system's error number on the caller's stack. stqOpen or stqCreateStartup fills a
// stlMsgQueue with key and queue id; stqSend, stqRecv and stqClose then use only the id. The queue
// lives in the kernel and outlasts the process until stqClose removes it. stqGetUmask stands
// apart: it supplies the mask for the mode bits of a new queue.
void stqPushOpenError( stlInt32 aErrNo, stlErrorStack * aErrorStack )
{
    stlInt32 sErrorCode;

    switch( aErrNo )
    {
        case ENOMEM:
            sErrorCode = STL_ERRCODE_NOT_ENOUGH_MEMORY;
            break;
        case EACCES:
            sErrorCode = STL_ERRCODE_ACCESS_MESSAGE_QUEUE;
            break;
        case EEXIST:
            sErrorCode = STL_ERRCODE_MESSAGE_QUEUE_EXISTS;
            break;
        case ENOSPC:
            sErrorCode = STL_ERRCODE_INSUFFICIENT_RESOURCE;
            break;
        case ENOENT:
            /* only an open without creation: the queue is gone */
            sErrorCode = STL_ERRCODE_MESSAGE_QUEUE_REMOVED;
            break;
        default:
            sErrorCode = STL_ERRCODE_CREATE_MESSAGE_QUEUE;
            break;
    }

    stlPushError( STL_ERROR_LEVEL_ABORT, sErrorCode, NULL, aErrorStack );
    steSetSystemError( aErrNo, "stqOpen", aErrorStack );
}

}  // namespace

// aFlags carries the creation flags and the permission bits together, as msgget() expects.
// aMsgQueue is written only on success, so a failed open leaves the caller's structure as it was.
stlStatus stqOpen( stlMsgQueue   * aMsgQueue,
                   stlInt32        aKey,
                   stlInt32        aFlags,
                   stlErrorStack * aErrorStack )
{
    stlInt32 sQueueId;

    sQueueId = msgget( (key_t)aKey, aFlags );
    if( sQueueId == -1 )
    {
        stqPushOpenError( errno, aErrorStack );
        return STL_FAILURE;
    }

    aMsgQueue->mKey     = aKey;
    aMsgQueue->mQueueId = sQueueId;

    return STL_SUCCESS;
}

// Searches upward from STL_MSGQ_STARTUP_FIRST_KEY for a key without a queue and reports the key it
// took through aKey.
stlStatus stqCreateStartup( stlMsgQueue * aMsgQueue, stlInt32 * aKey, stlErrorStack * aErrorStack )
{
    stlInt32 sKey;
    stlInt32 sQueueId;
    stlInt32 sErrNo = EEXIST;

    /* Keys in use are skipped without a trace on the caller's stack. */
    for( sKey = STL_MSGQ_STARTUP_FIRST_KEY; ; sKey++ )
    {
        // IPC_EXCL makes the test for a free key and the creation one step, so two processes
        // starting at once cannot end up sharing a queue.
        sQueueId = msgget( (key_t)sKey, IPC_CREAT | IPC_EXCL | STQ_STARTUP_MODE );
        if( sQueueId != -1 )
        {
            aMsgQueue->mKey     = sKey;
            aMsgQueue->mQueueId = sQueueId;
            *aKey               = sKey;
            return STL_SUCCESS;
        }

        sErrNo = errno;
        // Only EEXIST moves on to the next key; an error such as ENOSPC would recur for each key,
        // so it ends the search. Testing for the last key here also keeps sKey++ from overflowing.
        // If that key is taken too, the caller gets STL_ERRCODE_MESSAGE_QUEUE_EXISTS.
        if( ( sErrNo != EEXIST ) || ( sKey == STQ_STARTUP_LAST_KEY ) )
        {
            break;
        }
    }

    stqPushOpenError( sErrNo, aErrorStack );

    return STL_FAILURE;
}

stlStatus stqSend( const stlMsgQueue * aMsgQueue,
                   stlMsgBuffer      * aBuffer,
                   stlInt64            aPayloadLength,
                   stlErrorStack     * aErrorStack )
{
    stlInt32 sErrNo;
    stlInt32 sErrorCode;

    // The length leaves out the leading message type, which must be positive or the call fails
    // with EINVAL. With flags 0 the call blocks while the queue is full.
    if( msgsnd( aMsgQueue->mQueueId, aBuffer, (size_t)aPayloadLength, 0 ) == 0 )
    {
        return STL_SUCCESS;
    }

    // Saved at once, because the calls below may change errno before it is recorded.
    sErrNo = errno;
    switch( sErrNo )
    {
        case ENOMEM:
            sErrorCode = STL_ERRCODE_NOT_ENOUGH_MEMORY;
            break;
        case EACCES:
            sErrorCode = STL_ERRCODE_ACCESS_MESSAGE_QUEUE;
            break;
        case EINVAL:
            sErrorCode = STL_ERRCODE_INVALID_ARGUMENT;
            break;
        case EIDRM:
            sErrorCode = STL_ERRCODE_MESSAGE_QUEUE_REMOVED;
            break;
        default:
            sErrorCode = STL_ERRCODE_SEND_MESSAGE;
            break;
    }

    stlPushError( STL_ERROR_LEVEL_ABORT, sErrorCode, NULL, aErrorStack );
    steSetSystemError( sErrNo, "stqSend", aErrorStack );

    return STL_FAILURE;
}

// Takes the error number as an argument instead of reading errno, so a caller that saved it
// earlier can still report it.
void stqPushRecvError( stlInt32 aErrNo, stlErrorStack * aErrorStack )
{
    stlInt32 sErrorCode;

    switch( aErrNo )
    {
        case ENOMSG:
            sErrorCode = STL_ERRCODE_NO_MESSAGE;
            break;
        case EACCES:
            sErrorCode = STL_ERRCODE_ACCESS_MESSAGE_QUEUE;
            break;
        case EINVAL:
            sErrorCode = STL_ERRCODE_INVALID_ARGUMENT;
            break;
        case EIDRM:
            sErrorCode = STL_ERRCODE_MESSAGE_QUEUE_REMOVED;
            break;
        default:
            /* an interrupted wait too */
            sErrorCode = STL_ERRCODE_RECEIVE_MESSAGE;
            break;
    }

    stlPushError( STL_ERROR_LEVEL_ABORT, sErrorCode, NULL, aErrorStack );
    steSetSystemError( aErrNo, "stqRecv", aErrorStack );
}

stlStatus stqRecv( const stlMsgQueue * aMsgQueue,
                   stlMsgBuffer      * aBuffer,
                   stlInt64            aPayloadCapacity,
                   stlInt64            aMsgType,
                   stlInt32            aFlags,
                   stlInt64          * aReceivedLength,
                   stlErrorStack     * aErrorStack )
{
    ssize_t sLength;

    // A message longer than aPayloadCapacity fails with E2BIG unless aFlags has MSG_NOERROR, and
    // is then reported as STL_ERRCODE_RECEIVE_MESSAGE. A length of 0 is a valid empty payload;
    // only -1 is an error.
    sLength = msgrcv( aMsgQueue->mQueueId, aBuffer, (size_t)aPayloadCapacity, (long)aMsgType, aFlags );
    if( sLength == -1 )
    {
        stqPushRecvError( errno, aErrorStack );
        return STL_FAILURE;
    }

    *aReceivedLength = (stlInt64)sLength;

    return STL_SUCCESS;
}

stlStatus stqClose( const stlMsgQueue * aMsgQueue, stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;
    stlInt32 sErrorCode;

    // Removes the queue for all processes, along with its unread messages. Senders and receivers
    // blocked on it wake with EIDRM, which stqSend and stqRecv report as
    // STL_ERRCODE_MESSAGE_QUEUE_REMOVED.
    if( msgctl( aMsgQueue->mQueueId, IPC_RMID, NULL ) == 0 )
    {
        return STL_SUCCESS;
    }

    sErrNo = errno;
    switch( sErrNo )
    {
        case EPERM:
        case EACCES:
            sErrorCode = STL_ERRCODE_ACCESS_MESSAGE_QUEUE;
            break;
        case EINVAL:
            sErrorCode = STL_ERRCODE_INVALID_ARGUMENT;
            break;
        case EIDRM:
            sErrorCode = STL_ERRCODE_MESSAGE_QUEUE_REMOVED;
            break;
        default:
            sErrorCode = STL_ERRCODE_DESTROY_MESSAGE_QUEUE;
            break;
    }

    stlPushError( STL_ERROR_LEVEL_ABORT, sErrorCode, NULL, aErrorStack );
    steSetSystemError( sErrNo, "stqClose", aErrorStack );

    return STL_FAILURE;
}

/*
 * System V ignores the umask, so it is applied by hand.  It is read from
 * /proc rather than with umask() twice: setting it, even for a moment,
 * would widen the files that other threads create meanwhile.
 */
stlInt32 stqGetUmask()
{
    // The leading newline ties the match to the start of a line, so a process name containing the
    // same text is not taken for the field.
    static const stlChar sTag[] = "\nUmask:";
    stlChar         sStatus[4096];
    stlErrorStack   sErrorStack;
    const stlChar * sField;
    // Stays in force when the file has no such field. It is the strict choice: a mode of 0660 less
    // 077 leaves 0600.
    stlInt64        sUmask = 077;
    stlSsize        sRead;
    stlSsize        sTotal = 0;
    stlInt32        sFd;

    do
    {
        sFd = open( "/proc/self/status", O_RDONLY | O_CLOEXEC );
    } while( ( sFd == -1 ) && ( errno == EINTR ) );

    if( sFd == -1 )
    {
        return 077;
    }

    // A read may return less than asked, so reading goes on until end of file, an error or a full
    // buffer; one byte is kept for the terminator.
    while( sTotal < (stlSsize)sizeof( sStatus ) - 1 )
    {
        sRead = read( sFd, sStatus + sTotal, sizeof( sStatus ) - 1 - (size_t)sTotal );
        if( sRead > 0 )
        {
            sTotal += sRead;
        }
        else if( ( sRead == -1 ) && ( errno == EINTR ) )
        {
            continue;
        }
        else
        {
            break;
        }
    }
    (void)close( sFd );
    sStatus[sTotal] = '\0';

    sField = strstr( sStatus, sTag );
    if( sField != NULL )
    {
        // Parsing reports to a local stack, so a malformed field leads to 077 and not to an error
        // for the caller.
        STL_INIT_ERROR_STACK( &sErrorStack );
        if( stlStrToInt64( sField + sizeof( sTag ) - 1,
                           -1,
                           NULL,
                           8,
                           &sUmask,
                           &sErrorStack ) != STL_SUCCESS )
        {
            sUmask = 077;
        }
    }

    // Keeps the nine permission bits. A field of 0022 yields 022, which turns a mode of 0660 into
    // 0640.
    return (stlInt32)( sUmask & 0777 );
}
