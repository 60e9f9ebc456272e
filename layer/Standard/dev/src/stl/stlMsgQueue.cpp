/*
 * stlMsgQueue.cpp: public entries of the message queue module: message
 * buffers, queues and the start-up handshake.
 */
#include <cstring>
#include <stq.h>

/*
 * Message buffers
 */
stlStatus stlAllocMsgBuffer( stlInt64        aPayloadSize,
                             stlMsgBuffer ** aBuffer,
                             stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( aPayloadSize >= 0, RAMP_ERR_INVALID_SIZE );

    STL_TRY( stlAllocHeap( (void **)aBuffer,
                           (stlUInt64)aPayloadSize + offsetof( stlMsgBuffer, mText ),
                           aErrorStack ) == STL_SUCCESS );
    (*aBuffer)->mType = 0;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "negative payload size",
                      aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stlCopyToMsgBuffer( stlMsgBuffer  * aBuffer,
                              const void    * aSource,
                              stlInt64        aLength,
                              stlInt64        aMsgType,
                              stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    if( aLength > 0 )
    {
        memcpy( aBuffer->mText, aSource, (size_t)aLength );
    }
    aBuffer->mType = aMsgType;

    return STL_SUCCESS;
}

void stlFreeMsgBuffer( stlMsgBuffer * aBuffer )
{
    stlFreeHeap( aBuffer );
}

/*
 * Queues
 */
stlStatus stlCreateMsgQueue( stlMsgQueue * aMsgQueue, stlInt32 aKey, stlErrorStack * aErrorStack )
{
    return stqOpen( aMsgQueue,
                    aKey,
                    IPC_CREAT | IPC_EXCL | ( STQ_SHARED_MODE & ~stqGetUmask() ),
                    aErrorStack );
}

stlStatus stlGetMsgQueue( stlMsgQueue * aMsgQueue, stlInt32 aKey, stlErrorStack * aErrorStack )
{
    return stqOpen( aMsgQueue,
                    aKey,
                    IPC_CREAT | ( STQ_SHARED_MODE & ~stqGetUmask() ),
                    aErrorStack );
}

stlStatus stlCreateMsgQueue4Startup( stlMsgQueue   * aMsgQueue,
                                     stlInt32      * aKey,
                                     stlErrorStack * aErrorStack )
{
    return stqCreateStartup( aMsgQueue, aKey, aErrorStack );
}

stlStatus stlSendMsgQueue( const stlMsgQueue * aMsgQueue,
                           stlMsgBuffer      * aBuffer,
                           stlInt64            aPayloadLength,
                           stlErrorStack     * aErrorStack )
{
    return stqSend( aMsgQueue, aBuffer, aPayloadLength, aErrorStack );
}

stlStatus stlRecvMsgQueue( const stlMsgQueue * aMsgQueue,
                           stlMsgBuffer      * aBuffer,
                           stlInt64            aPayloadCapacity,
                           stlInt64            aMsgType,
                           stlInt32            aFlags,
                           stlInt64          * aReceivedLength,
                           stlErrorStack     * aErrorStack )
{
    return stqRecv( aMsgQueue,
                    aBuffer,
                    aPayloadCapacity,
                    aMsgType,
                    aFlags,
                    aReceivedLength,
                    aErrorStack );
}

stlStatus stlDestroyMsgQueue( const stlMsgQueue * aMsgQueue, stlErrorStack * aErrorStack )
{
    return stqClose( aMsgQueue, aErrorStack );
}

/*
 * Start-up handshake
 */
stlStatus stlExecuteProcAndWait( stlChar * const aArgv[], stlErrorStack * aErrorStack )
{
    return stqExecuteProcAndWait( aArgv, aErrorStack );
}

stlStatus stlWakeupExecProc( stlInt32 aKey, stlErrorStack * aErrorStack )
{
    return stqWakeupExecProc( aKey, aErrorStack );
}
