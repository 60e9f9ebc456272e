/*
 * stlPoll.cpp: public entries of the poll module and the dispatch of a poll
 * set's ready rows to a handler.
 */
#include <stl.h>
#include <stw.h>

// Gives callers the stw poll functions under public names and adds one routine that waits on a
// poll set and runs a handler over the result. The plain entries forward their arguments unchanged
// and return the stw status. A set is created, given sockets, polled or dispatched, and finally
// destroyed, with the caller holding the stlPollSet throughout. stlPoll stands apart: it works on
// a plain pollfd array and needs no set.
stlStatus stlCreatePollSet( stlInt8         aIoKind,
                            stlPollSet    * aPollSet,
                            stlInt32        aCapacity,
                            stlErrorStack * aErrorStack )
{
    return stwCreatePollSet( aIoKind, aPollSet, aCapacity, aErrorStack );
}

stlStatus stlDestroyPollSet( stlPollSet * aPollSet, stlErrorStack * aErrorStack )
{
    return stwDestroyPollSet( aPollSet, aErrorStack );
}

stlStatus stlAddSockPollSet( stlPollSet      * aPollSet,
                             const stlPollFd * aPollFd,
                             stlErrorStack   * aErrorStack )
{
    return stwAddSockPollSet( aPollSet, aPollFd, aErrorStack );
}

stlStatus stlRemoveSockPollSet( stlPollSet    * aPollSet,
                                stlInt32        aSocket,
                                stlErrorStack * aErrorStack )
{
    return stwRemoveSockPollSet( aPollSet, aSocket, aErrorStack );
}

stlStatus stlPollPollSet( stlPollSet    * aPollSet,
                          stlInt64        aTimeout,
                          stlInt32      * aReadyCount,
                          stlPollFd    ** aResults,
                          stlBool       * aIsTimedOut,
                          stlErrorStack * aErrorStack )
{
    return stwPollPollSet( aPollSet, aTimeout, aReadyCount, aResults, aIsTimedOut, aErrorStack );
}

/* Waits once and hands every ready row to the handler, in order. */
stlStatus stlDispatchPollSet( stlPollSet        * aPollSet,
                              stlInt64            aTimeout,
                              stlPollSetHandler   aHandler,
                              stlBool           * aIsTimedOut,
                              stlErrorStack     * aErrorStack )
{
    stlBool     sIsTimedOut = STL_FALSE;
    stlInt32    sReadyCount = 0;
    stlPollFd * sResults    = NULL;
    stlInt32    i;

    // If the wait itself fails, control goes straight to STL_FINISH and *aIsTimedOut is left
    // untouched.
    STL_TRY( stwPollPollSet( aPollSet, aTimeout, &sReadyCount, &sResults, &sIsTimedOut, aErrorStack )
             == STL_SUCCESS );

    // Stored before the handlers run, so the caller has the answer even if one of them fails.
    if( aIsTimedOut != NULL )
    {
        *aIsTimedOut = sIsTimedOut;
    }
    // A timeout is not an error: it skips the loop and returns STL_SUCCESS, so only aIsTimedOut
    // tells it from a served wait.
    STL_TRY_THROW( sIsTimedOut == STL_FALSE, RAMP_SUCCESS );

    for( i = 0; i < sReadyCount; i++ )
    {
        if( sResults[i].mRevents != 0 )
        {
            // The first failing handler ends the dispatch; with three ready rows and a failure on
            // the second, the third is not handed over.
            STL_TRY_THROW( aHandler( &sResults[i], aErrorStack ) == STL_SUCCESS, RAMP_ERR_HANDLER );
        }
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_HANDLER )
    {
        // Added after anything the handler pushed itself, marking that the pass over the rows was
        // cut short.
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INCOMPLETE, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stlPoll( struct pollfd * aPollFds,
                   stlInt8         aIoKind,
                   stlInt32        aCount,
                   stlInt32      * aReadyCount,
                   stlInt64        aTimeout,
                   stlBool       * aIsTimedOut,
                   stlErrorStack * aErrorStack )
{
    return stwPoll( aPollFds, aIoKind, aCount, aReadyCount, aTimeout, aIsTimedOut, aErrorStack );
}
