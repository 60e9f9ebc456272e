/*
 * stfAsyncUnix.cpp: POSIX asynchronous writes and waiting for them.
 */
#include <cerrno>
#include <cstring>
#include <signal.h>
#include <stlErrorCode.h>
#include <stf.h>

// Starts POSIX asynchronous writes and later collects their results. stfAsyncWrite fills one
// control block and queues it without waiting; SIGEV_NONE means that no signal or thread announces
// the end, so stfAsyncComplete has to ask for it. Success here says only that the request was
// queued, and an error of the write itself surfaces in stfAsyncComplete. The control block and the
// data buffer belong to the request until it has finished, so the caller must neither free nor
// reuse them before then. A non-NULL aio_buf is what marks a control block as used.
stlStatus stfAsyncWrite( stlAioCb      * aAioCb,
                         stlFile       * aFile,
                         void          * aBuffer,
                         stlSize         aBytes,
                         stlInt64        aOffset,
                         stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;

    memset( aAioCb, 0, sizeof( *aAioCb ) );
    aAioCb->aio_fildes                = aFile->mFileDesc;
    aAioCb->aio_buf                   = aBuffer;
    aAioCb->aio_nbytes                = aBytes;
    aAioCb->aio_offset                = (off_t)aOffset;
    aAioCb->aio_sigevent.sigev_notify = SIGEV_NONE;

    if( aio_write( aAioCb ) != 0 )
    {
        // Saved at once, because the calls that push the error may change errno.
        sErrNo = errno;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_WRITE_FILE, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfAsyncWrite", aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// Works in two passes: the first waits until no used request is in progress, the second collects
// each result and frees the request. STL_SUCCESS means only that the waiting worked; failed writes
// are counted in aFailedCount, listed in aFailedIdx and described on aRequestErrorStack, so a
// caller must look at the count as well. aFailedIdx needs room for as many entries as there are
// used control blocks. aErrorStack receives just the errors of the call itself.
stlStatus stfAsyncComplete( stlAioCb      * aAioCbs,
                            stlInt32        aAioCbCount,
                            stlInt32        aWaitMode,
                            stlInt32      * aFailedIdx,
                            stlInt32      * aFailedCount,
                            stlErrorStack * aRequestErrorStack,
                            stlErrorStack * aErrorStack )
{
    const struct aiocb * sWaitList[STL_AIO_MAX_BLOCKS];
    stlInt32             sUsedIdx[STL_AIO_MAX_BLOCKS];
    stlInt32             sUsedCount = 0;
    stlInt32             sPending;
    stlInt32             sRet       = 0;
    stlInt32             sErrNo     = 0;

    // Both local arrays hold STL_AIO_MAX_BLOCKS entries, so a larger count would write past them.
    // When this check fails, aFailedCount is left unset.
    STL_TRY_THROW( ( aAioCbCount >= 0 ) && ( aAioCbCount <= STL_AIO_MAX_BLOCKS ), RAMP_ERR_TOO_MANY );

    for( stlInt32 i = 0; i < aAioCbCount; i++ )
    {
        // Slots with a NULL buffer carry no request and are skipped. sUsedIdx remembers the
        // original position: with slots 0 and 2 in use, sUsedIdx becomes 0, 2 and sUsedCount 2.
        if( aAioCbs[i].aio_buf != NULL )
        {
            sUsedIdx[sUsedCount]  = i;
            sWaitList[sUsedCount] = &aAioCbs[i];
            sUsedCount++;
        }
    }
    *aFailedCount = 0;

    // Each round polls the requests still in the list and counts those in progress. With three
    // requests of which one has finished, its entry becomes NULL, sPending is 2 and another round
    // follows. In suspend mode the thread sleeps in aio_suspend between rounds; in other modes it
    // polls again at once. With no used slot the body runs once and ends.
    do
    {
        if( ( aWaitMode == STL_AIO_WAIT_SUSPEND ) && ( sUsedCount > 0 ) )
        {
            /* finished requests leave the list: their entries become NULL */
            if( aio_suspend( sWaitList, sUsedCount, NULL ) != 0 )
            {
                sErrNo = errno;
                // An interrupting signal is no failure: the poll below runs anyway, and the loop
                // comes back here if requests are still pending.
                STL_TRY_THROW( sErrNo == EINTR, RAMP_ERR_SUSPEND );
            }
        }

        sPending = 0;
        for( stlInt32 i = 0; i < sUsedCount; i++ )
        {
            if( sWaitList[i] == NULL )
            {
                continue;
            }

            sRet = aio_error( sWaitList[i] );
            if( sRet == EINPROGRESS )
            {
                sPending++;
                continue;
            }

            if( aWaitMode == STL_AIO_WAIT_SUSPEND )
            {
                // A negative result, with its reason in errno, or EINVAL ends the whole call as a
                // suspend error. Other error numbers, such as ENOSPC, count as finished and are
                // charged to their own request in the second pass.
                if( ( sRet < 0 ) || ( sRet == EINVAL ) )
                {
                    sErrNo = ( sRet < 0 ) ? errno : sRet;
                    STL_THROW( RAMP_ERR_SUSPEND );
                }
            }
            else
            {
                STL_ASSERT( sRet != ECANCELED );
            }
            sWaitList[i] = NULL;
        }
    } while( sPending > 0 );

    for( stlInt32 i = 0; i < sUsedCount; i++ )
    {
        stlAioCb * sAioCb = &aAioCbs[sUsedIdx[i]];

        // The status has to be read before aio_return, after which POSIX no longer defines it for
        // this control block. aio_return may be called only once for each request.
        sRet = aio_error( sAioCb );
        (void)aio_return( sAioCb );   /* releases the request's resources */

        if( sRet != 0 )
        {
            // Reports the caller's index, not the position in the packed list: if slots 0 and 2
            // are used and slot 2 fails, i is 1 and the value stored is 2.
            aFailedIdx[*aFailedCount] = sUsedIdx[i];
            (*aFailedCount)++;

            stlPushError( STL_ERROR_LEVEL_ABORT,
                          ( sRet == ENOSPC ) ? STL_ERRCODE_DISK_FULL : STL_ERRCODE_WRITE_FILE,
                          NULL,
                          aRequestErrorStack );
            // aio_error hands back the error number itself, so sRet is passed on here and errno is
            // not consulted.
            steSetSystemError( sRet, "stfAsyncComplete", aRequestErrorStack );
        }
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_MANY )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_SUSPEND )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SUSPEND_AIO, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfAsyncComplete", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
