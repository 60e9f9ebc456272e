/*
 * stwPoll.cpp: poll sets over epoll (operating-system sockets) or over the
 * InfiniBand shim's poll, and the one-shot wait on an array of entries.
 */
#include <cerrno>
#include <sys/epoll.h>
#include <unistd.h>
#include <stw.h>
#include <stnIb.h>

namespace
{

// Waits for events on sockets, either through a poll set that is created, filled, waited on and
// destroyed, or once on an array the caller supplies. The I/O kind stored in a set selects the
// backend: the InfiniBand kind keeps rows and pollfd entries packed side by side, while the other
// kind gives epoll the address of a row, so that row must not move while its socket is registered.
// Both waits share the deadline and millisecond helpers to resume after a signal. Nothing here
// locks a set, so threads that share one must take turns.
void stwPushSystemError( stlInt32        aErrorCode,
                         const stlChar * aDetail,
                         stlInt32        aErrNo,
                         const stlChar * aFunction,
                         stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, aDetail, aErrorStack, "pollset" );
    steSetSystemError( aErrNo, aFunction, aErrorStack );
}

/* Errors of epoll_ctl, by errno. */
void stwPushControlError( stlInt32 aErrNo, const stlChar * aFunction, stlErrorStack * aErrorStack )
{
    // Codes not listed share the general control error, for example EEXIST for a socket added
    // twice or EBADF for a closed one. The errno is recorded in every branch, so they can still be
    // told apart.
    switch( aErrNo )
    {
        case EPERM:
            stwPushSystemError( STL_ERRCODE_PERMISSION_DENIED, NULL, aErrNo, aFunction, aErrorStack );
            break;
        case ENOENT:
            stwPushSystemError( STL_ERRCODE_NO_SUCH_OBJECT, NULL, aErrNo, aFunction, aErrorStack );
            break;
        case ENOMEM:
            stwPushSystemError( STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrNo, aFunction, aErrorStack );
            break;
        case EINVAL:
            stwPushSystemError( STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrNo, aFunction, aErrorStack );
            break;
        default:
            stwPushSystemError( STL_ERRCODE_CONTROL_POLLSET, NULL, aErrNo, aFunction, aErrorStack );
            break;
    }
}

// Used by both waits. Only a lack of memory has its own code; other failures become the general
// poll error with the errno attached.
void stwPushWaitError( stlInt32 aErrNo, const stlChar * aFunction, stlErrorStack * aErrorStack )
{
    stwPushSystemError( ( aErrNo == ENOMEM ) ? STL_ERRCODE_NOT_ENOUGH_MEMORY : STL_ERRCODE_POLL,
                        NULL, aErrNo, aFunction, aErrorStack );
}

// Turns a relative timeout in microseconds into an absolute time, so that repeated interruptions
// cannot stretch the wait. -1 stands for no limit and is passed on as such by
// stwRemainingMilliSeconds.
stlTime stwDeadline( stlInt64 aTimeout )
{
    return ( aTimeout < 0 ) ? -1 : ( stlNow() + aTimeout );
}

/* Milliseconds left before the deadline, for a wait resumed after EINTR. */
stlInt32 stwRemainingMilliSeconds( stlTime aDeadline )
{
    stlTime sNow;

    if( aDeadline < 0 )
    {
        return -1;
    }

    sNow = stlNow();

    // A deadline already passed must give 0, a last look without waiting. The plain difference
    // would be negative, which means waiting without limit.
    return stwToMilliSeconds( ( sNow >= aDeadline ) ? 0 : ( aDeadline - sNow ) );
}

}  // namespace

// Rounds down: 1,500 us wait 1 ms, and anything below 1,000 us becomes 0, which checks the sockets
// without waiting.
stlInt32 stwToMilliSeconds( stlInt64 aTimeout )
{
    if( aTimeout < 0 )
    {
        return -1;
    }

    // The cap keeps the narrowing cast from producing a negative number, which would turn a very
    // long timeout into an endless wait. The largest result is about 24.8 days.
    return (stlInt32)STL_MIN( aTimeout / 1000, (stlInt64)STL_INT32_MAX );
}

// Builds an empty set for up to aCapacity sockets. The capacity is fixed here, as the arrays are
// never enlarged. After a failure, what was already acquired stays recorded in aPollSet, and
// stwDestroyPollSet is what releases it.
stlStatus stwCreatePollSet( stlInt8         aIoKind,
                            stlPollSet    * aPollSet,
                            stlInt32        aCapacity,
                            stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;
    stlInt32 i;

    // The pointers and the descriptor get their "not there" values before the first step that can
    // fail, so stwDestroyPollSet can tell what has been acquired.
    aPollSet->mPollFds     = NULL;
    aPollSet->mRows        = NULL;
    aPollSet->mResults     = NULL;
    aPollSet->mEpollEvents = NULL;
    aPollSet->mEpoll       = -1;
    aPollSet->mIoKind      = aIoKind;
    aPollSet->mCapacity    = aCapacity;
    aPollSet->mCount       = 0;

    STL_TRY_THROW( aCapacity > 0, RAMP_ERR_CAPACITY );

    // The InfiniBand kind needs a pollfd array and no descriptor; the other kind needs an epoll
    // descriptor and an array for the events it returns.
    if( aIoKind == STL_IO_KIND_IB )
    {
        STL_TRY( stlAllocHeap( (void **)&aPollSet->mPollFds,
                               sizeof( struct pollfd ) * aCapacity,
                               aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        /* the size argument is only a hint; the descriptor is close-on-exec */
        aPollSet->mEpoll = epoll_create1( EPOLL_CLOEXEC );
        STL_TRY_THROW( aPollSet->mEpoll != -1, RAMP_ERR_CREATE );
        STL_TRY( stlAllocHeap( (void **)&aPollSet->mEpollEvents,
                               sizeof( struct epoll_event ) * aCapacity,
                               aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( stlAllocHeap( (void **)&aPollSet->mRows, sizeof( stlPollFd ) * aCapacity, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stlAllocHeap( (void **)&aPollSet->mResults, sizeof( stlPollFd ) * aCapacity, aErrorStack )
             == STL_SUCCESS );

    // A socket of -1 marks a free row. stwAddSockPollSet searches for that mark in an epoll set,
    // so the rows need it before the first add.
    for( i = 0; i < aCapacity; i++ )
    {
        aPollSet->mRows[i].mSocket    = -1;
        aPollSet->mRows[i].mEvents    = 0;
        aPollSet->mRows[i].mRevents   = 0;
        aPollSet->mRows[i].mUserData  = NULL;
        aPollSet->mResults[i]         = aPollSet->mRows[i];
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CAPACITY )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_CREATE )
    {
        sErrNo = errno;
        switch( sErrNo )
        {
            case ENOMEM:
                stwPushSystemError( STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, sErrNo, "stwCreatePollSet", aErrorStack );
                break;
            case EINVAL:
                stwPushSystemError( STL_ERRCODE_INVALID_ARGUMENT, NULL, sErrNo, "stwCreatePollSet", aErrorStack );
                break;
            // The process or the whole system has run out of descriptors, which is reported as a
            // lack of resources and not as a fault of the set.
            case ENFILE:
            case EMFILE:
                stwPushSystemError( STL_ERRCODE_INSUFFICIENT_RESOURCE, NULL, sErrNo, "stwCreatePollSet",
                                    aErrorStack );
                break;
            default:
                stwPushSystemError( STL_ERRCODE_CREATE_POLLSET, NULL, sErrNo, "stwCreatePollSet", aErrorStack );
                break;
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Releases the arrays and the epoll descriptor, but not the sockets, which stay open and belong to
// the caller. A second call finds NULL pointers and -1 and succeeds without doing anything.
stlStatus stwDestroyPollSet( stlPollSet * aPollSet, stlErrorStack * aErrorStack )
{
    stlInt32 sEpoll = aPollSet->mEpoll;

    if( aPollSet->mRows != NULL )
    {
        stlFreeHeap( aPollSet->mRows );
        aPollSet->mRows = NULL;
    }
    if( aPollSet->mResults != NULL )
    {
        stlFreeHeap( aPollSet->mResults );
        aPollSet->mResults = NULL;
    }
    if( aPollSet->mPollFds != NULL )
    {
        stlFreeHeap( aPollSet->mPollFds );
        aPollSet->mPollFds = NULL;
    }
    if( aPollSet->mEpollEvents != NULL )
    {
        stlFreeHeap( aPollSet->mEpollEvents );
        aPollSet->mEpollEvents = NULL;
    }

    // The set is reset before the close, so it no longer refers to the descriptor even when
    // closing reports an error.
    aPollSet->mEpoll  = -1;
    aPollSet->mCount  = 0;
    aPollSet->mIoKind = 0;

    if( sEpoll != -1 )
    {
        // An interrupted close counts as done, because Linux has released the descriptor by then.
        // Repeating it could close a descriptor another thread has just been given.
        STL_TRY_THROW( ( close( sEpoll ) == 0 ) || ( errno == EINTR ), RAMP_ERR_CLOSE );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CLOSE )
    {
        stwPushSystemError( STL_ERRCODE_CONTROL_POLLSET, NULL, errno, "stwDestroyPollSet", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Registers one socket with its events and user data, copying *aPollFd into the set. The
// InfiniBand kind does not look for duplicates, so the same socket can take several rows; epoll
// refuses the second one with EEXIST.
stlStatus stwAddSockPollSet( stlPollSet      * aPollSet,
                             const stlPollFd * aPollFd,
                             stlErrorStack   * aErrorStack )
{
    stlPollFd          * sRow = NULL;
    struct epoll_event   sEvent;
    stlInt32             i;

    STL_TRY_THROW( aPollSet->mCount < aPollSet->mCapacity, RAMP_ERR_FULL );

    if( aPollSet->mIoKind == STL_IO_KIND_IB )
    {
        // Row and pollfd entry share the index mCount. The wait relies on this pairing to find the
        // user data of a ready entry.
        aPollSet->mRows[aPollSet->mCount]            = *aPollFd;
        aPollSet->mPollFds[aPollSet->mCount].fd      = aPollFd->mSocket;
        aPollSet->mPollFds[aPollSet->mCount].events  = aPollFd->mEvents;
        aPollSet->mPollFds[aPollSet->mCount].revents = aPollFd->mRevents;
    }
    else
    {
        // Removal leaves gaps in an epoll set, so the first free row is searched for instead of
        // taking the one at mCount, which may be in use.
        for( i = 0; i < aPollSet->mCapacity; i++ )
        {
            if( aPollSet->mRows[i].mSocket == -1 )
            {
                sRow = &aPollSet->mRows[i];
                break;
            }
        }
        STL_TRY_THROW( sRow != NULL, RAMP_ERR_FULL );

        *sRow = *aPollFd;

        /* the poll bits and the epoll bits have the same values */
        sEvent.events   = (stlUInt16)aPollFd->mEvents;
        // epoll hands this pointer back with each event, which lets the wait reach the row without
        // searching for the socket.
        sEvent.data.ptr = sRow;
        if( epoll_ctl( aPollSet->mEpoll, EPOLL_CTL_ADD, aPollFd->mSocket, &sEvent ) != 0 )
        {
            // Gives the row back. mCount has not been raised yet, so the set is as it was before
            // the call.
            sRow->mSocket = -1;
            STL_THROW( RAMP_ERR_CONTROL );
        }
    }

    aPollSet->mCount++;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FULL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_CONTROL )
    {
        stwPushControlError( errno, "stwAddSockPollSet", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Takes a socket out of the set. The two kinds treat an unknown socket differently: the InfiniBand
// kind fails with STL_ERRCODE_NO_SUCH_OBJECT, the epoll kind succeeds.
stlStatus stwRemoveSockPollSet( stlPollSet    * aPollSet,
                                stlInt32        aSocket,
                                stlErrorStack * aErrorStack )
{
    struct epoll_event sEvent;
    stlInt32           sKept = 0;
    stlInt32           sErrNo;
    stlInt32           i;

    if( aPollSet->mIoKind == STL_IO_KIND_IB )
    {
        // Packs the remaining entries to the front and drops each row of the socket. With sockets
        // 5, 7, 5 and aSocket 5, 7 moves to index 0, sKept ends as 1 and the two rows behind it
        // are marked free.
        for( i = 0; i < aPollSet->mCount; i++ )
        {
            if( aPollSet->mRows[i].mSocket != aSocket )
            {
                aPollSet->mRows[sKept]    = aPollSet->mRows[i];
                aPollSet->mPollFds[sKept] = aPollSet->mPollFds[i];
                sKept++;
            }
        }
        // Nothing was dropped, so each entry was copied onto itself and the set is unchanged.
        STL_TRY_THROW( sKept < aPollSet->mCount, RAMP_ERR_NOT_FOUND );
        for( i = sKept; i < aPollSet->mCount; i++ )
        {
            aPollSet->mRows[i].mSocket = -1;
        }
        aPollSet->mCount = sKept;
    }
    else
    {
        // The search covers the whole capacity and not mCount rows, since used rows may lie behind
        // gaps. Nothing is moved here, because epoll holds the addresses of the other rows.
        for( i = 0; i < aPollSet->mCapacity; i++ )
        {
            if( aPollSet->mRows[i].mSocket == aSocket )
            {
                break;
            }
        }
        /* a socket that is not registered is nothing to remove */
        STL_TRY_THROW( ( aSocket != -1 ) && ( i < aPollSet->mCapacity ), RAMP_SUCCESS );

        /* the row is free from here on, whatever the kernel answers (a closed
         * socket has left the set already): the count follows the rows */
        aPollSet->mRows[i].mSocket = -1;
        aPollSet->mCount--;

        sEvent.events   = 0;
        sEvent.data.ptr = NULL;
        STL_TRY_THROW( epoll_ctl( aPollSet->mEpoll, EPOLL_CTL_DEL, aSocket, &sEvent ) == 0, RAMP_ERR_CONTROL );
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_FOUND )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NO_SUCH_OBJECT, NULL, aErrorStack, "pollset" );
    }
    STL_CATCH( RAMP_ERR_CONTROL )
    {
        sErrNo = errno;
        stwPushControlError( sErrNo, "stwRemoveSockPollSet", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Waits until a socket is ready or the time is up. *aResults points into the set itself, so the
// entries hold until the next wait overwrites them or the set is destroyed. On a time-out
// aReadyCount and aResults are not written, so aIsTimedOut has to be tested first.
stlStatus stwPollPollSet( stlPollSet    * aPollSet,
                          stlInt64        aTimeout,
                          stlInt32      * aReadyCount,
                          stlPollFd    ** aResults,
                          stlBool       * aIsTimedOut,
                          stlErrorStack * aErrorStack )
{
    stlTime      sDeadline = stwDeadline( aTimeout );
    stlInt32     sTimeout  = stwToMilliSeconds( aTimeout );
    stnRPollFunc sRPoll    = NULL;
    stlInt32     sReady;
    stlInt32     sResults  = 0;
    stlInt32     i;

    if( aIsTimedOut != NULL )
    {
        *aIsTimedOut = STL_FALSE;
    }

    if( aPollSet->mIoKind == STL_IO_KIND_IB )
    {
        STL_TRY( STN_IB_GET( stnRPoll, sRPoll, aErrorStack ) == STL_SUCCESS );
    }

    while( STL_TRUE )
    {
        // sRPoll is filled only for the InfiniBand kind, so from here on it also serves as the
        // mark of the backend.
        if( sRPoll != NULL )
        {
            sReady = sRPoll( aPollSet->mPollFds, (nfds_t)aPollSet->mCount, sTimeout );
        }
        else
        {
            /* an empty set still waits its time */
            sReady = epoll_wait( aPollSet->mEpoll,
                                 aPollSet->mEpollEvents,
                                 STL_MAX( aPollSet->mCount, 1 ),
                                 sTimeout );
        }

        // errno has a meaning only when the wait returned -1. A signal is the one failure that
        // leads to another round; a result, a time-out or another error ends the loop.
        if( ( sReady != -1 ) || ( errno != EINTR ) )
        {
            break;
        }
        // Waiting again with the first timeout would start the full time anew after each signal.
        sTimeout = stwRemainingMilliSeconds( sDeadline );
    }

    STL_TRY_THROW( sReady != -1, RAMP_ERR_WAIT );
    STL_TRY_THROW( sReady != 0, RAMP_TIMED_OUT );

    // poll reports only how many entries are ready, not which, so the registered entries are all
    // scanned and those with revents set are gathered at the front of mResults.
    if( sRPoll != NULL )
    {
        for( i = 0; i < aPollSet->mCount; i++ )
        {
            if( aPollSet->mPollFds[i].revents != 0 )
            {
                // The row supplies the user data; socket and events are then taken from the pollfd
                // entry that was really polled.
                aPollSet->mResults[sResults]          = aPollSet->mRows[i];
                aPollSet->mResults[sResults].mSocket  = aPollSet->mPollFds[i].fd;
                aPollSet->mResults[sResults].mEvents  = aPollSet->mPollFds[i].events;
                aPollSet->mResults[sResults].mRevents = aPollSet->mPollFds[i].revents;
                sResults++;
            }
        }
    }
    else
    {
        for( i = 0; i < sReady; i++ )
        {
            // The pointer is the row given to epoll when the socket was added. The result is a
            // copy, so the row in the set keeps its own mRevents.
            aPollSet->mResults[sResults]          = *(stlPollFd *)aPollSet->mEpollEvents[i].data.ptr;
            aPollSet->mResults[sResults].mRevents = (stlInt16)aPollSet->mEpollEvents[i].events;
            sResults++;
        }
    }

    if( aReadyCount != NULL )
    {
        *aReadyCount = sResults;
    }
    if( aResults != NULL )
    {
        *aResults = aPollSet->mResults;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_TIMED_OUT )
    {
        // With aIsTimedOut given, a time-out is a normal outcome and returns success. Without it
        // the caller could not tell a time-out from ready sockets, so it becomes an error.
        if( aIsTimedOut != NULL )
        {
            *aIsTimedOut = STL_TRUE;
            return STL_SUCCESS;
        }
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPERATION_TIMED_OUT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_WAIT )
    {
        stwPushWaitError( errno, "stwPollPollSet", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Polls the caller's array once, with no set to create or destroy. The wait writes the revents of
// the entries in place, so the caller scans the array afterwards; *aReadyCount says how many are
// set.
stlStatus stwPoll( struct pollfd * aPollFds,
                   stlInt8         aIoKind,
                   stlInt32        aCount,
                   stlInt32      * aReadyCount,
                   stlInt64        aTimeout,
                   stlBool       * aIsTimedOut,
                   stlErrorStack * aErrorStack )
{
    stlTime      sDeadline = stwDeadline( aTimeout );
    stlInt32     sTimeout  = stwToMilliSeconds( aTimeout );
    stnRPollFunc sRPoll    = NULL;
    stlInt32     sReady;

    if( aIsTimedOut != NULL )
    {
        *aIsTimedOut = STL_FALSE;
    }

    // aIoKind applies to the whole array, so InfiniBand and operating-system sockets cannot be
    // mixed in one call.
    if( aIoKind == STL_IO_KIND_IB )
    {
        STL_TRY( STN_IB_GET( stnRPoll, sRPoll, aErrorStack ) == STL_SUCCESS );
    }

    while( STL_TRUE )
    {
        if( sRPoll != NULL )
        {
            sReady = sRPoll( aPollFds, (nfds_t)aCount, sTimeout );
        }
        else
        {
            sReady = poll( aPollFds, (nfds_t)aCount, sTimeout );
        }

        if( ( sReady != -1 ) || ( errno != EINTR ) )
        {
            break;
        }
        // Only the time still left is waited after a signal; without a limit it stays -1.
        sTimeout = stwRemainingMilliSeconds( sDeadline );
    }

    STL_TRY_THROW( sReady != -1, RAMP_ERR_WAIT );
    STL_TRY_THROW( sReady != 0, RAMP_TIMED_OUT );

    if( aReadyCount != NULL )
    {
        *aReadyCount = sReady;
    }

    return STL_SUCCESS;

    // Unlike stwPollPollSet, this sets the count to 0 on a time-out, so a caller may loop on the
    // count without testing the flag.
    STL_CATCH( RAMP_TIMED_OUT )
    {
        if( aReadyCount != NULL )
        {
            *aReadyCount = 0;
        }
        if( aIsTimedOut != NULL )
        {
            *aIsTimedOut = STL_TRUE;
            return STL_SUCCESS;
        }
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPERATION_TIMED_OUT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_WAIT )
    {
        // errno is handed over before anything else in this branch runs, so it is still that of
        // the failed wait.
        stwPushWaitError( errno, "stwPoll", aErrorStack );
        if( aReadyCount != NULL )
        {
            *aReadyCount = 0;
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}
