/*
 * cmgMemory.cpp: a connection's memory manager: one region allocator for
 * the two packet buffers and the operation memory that result readers
 * borrow.
 */
#include <cstring>
#include <cmpProtocol.h>

// Carves a connection's receive buffer, send buffer and operation memory out of one region, so a
// single destroy releases all three. The packet buffers are allocated first and a mark is taken
// behind them. cmgAllocOperationMem rewinds to that mark whenever it needs a larger block, which
// leaves the packet buffers in place but ends the life of operation memory handed out earlier.
// Initialization must therefore succeed before any packet is received or operation memory is
// requested.
stlStatus cmlInitializeMemoryManager( cmlMemoryManager * aMemoryManager,
                                      stlInt64           aPacketSize,
                                      stlInt64           aOperationMemSize,
                                      stlErrorStack    * aErrorStack )
{
    stlBool sIsCreated = STL_FALSE;
    void  * sAddr      = NULL;

    STL_TRY_THROW( ( aPacketSize >= CML_MIN_PACKET_SIZE ) && ( aPacketSize <= CML_MAX_PACKET_SIZE ),
                   RAMP_ERR_ARGUMENT );
    STL_TRY_THROW( ( aOperationMemSize >= 0 ) && ( aOperationMemSize <= STL_REGION_MAX_ALLOC_SIZE ),
                   RAMP_ERR_ARGUMENT );

    // The first size covers both packet buffers: receive takes aPacketSize + CML_RECV_AHEAD_SIZE
    // and send takes aPacketSize.
    STL_TRY( stlCreateRegionAllocator( &aMemoryManager->mRegionMem,
                                       STL_ALIGN_DEFAULT( 2 * aPacketSize ) + CML_RECV_AHEAD_SIZE,
                                       STL_ALIGN_DEFAULT( STL_MAX( aOperationMemSize, 8 ) ),
                                       aErrorStack ) == STL_SUCCESS );
    sIsCreated = STL_TRUE;

    aMemoryManager->mPacketSize     = aPacketSize;
    // cmgRecv hands packets out in place and moves kept bytes to the front once less than
    // mPacketSize remains behind the packet start. The extra room lets that start advance by
    // CML_RECV_AHEAD_SIZE before a move is needed.
    aMemoryManager->mRecvBufferSize = aPacketSize + CML_RECV_AHEAD_SIZE;

    STL_TRY( stlAllocRegionMem( &aMemoryManager->mRegionMem,
                                (stlInt32)aMemoryManager->mRecvBufferSize,
                                &sAddr,
                                aErrorStack ) == STL_SUCCESS );
    aMemoryManager->mRecvBuffer = (stlChar *)sAddr;

    STL_TRY( stlAllocRegionMem( &aMemoryManager->mRegionMem,
                                (stlInt32)aPacketSize,
                                &sAddr,
                                aErrorStack ) == STL_SUCCESS );
    aMemoryManager->mSendBuffer = (stlChar *)sAddr;
    // cmgSend can pad a short packet up to this length, so these bytes must be set even if no
    // payload was written there.
    memset( aMemoryManager->mSendBuffer, 0x00, CML_MIN_PACKET_ON_STREAM );

    aMemoryManager->mOperationMemSize = aOperationMemSize;
    aMemoryManager->mOperationMem     = NULL;

    /* the mark is taken in any case, so operation memory always has a place to return to */
    STL_TRY( stlMarkRegionMem( &aMemoryManager->mRegionMem,
                               &aMemoryManager->mOperationMark ) == STL_SUCCESS );

    if( aOperationMemSize > 0 )
    {
        STL_TRY( stlAllocRegionMem( &aMemoryManager->mRegionMem,
                                    (stlInt32)aOperationMemSize,
                                    &aMemoryManager->mOperationMem,
                                    aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "packet or operation memory size out of range",
                      aErrorStack );
    }

    STL_FINISH;

    // A rejected argument or failed creation arrives here with no region to destroy.
    if( sIsCreated == STL_TRUE )
    {
        STL_IGNORE( stlDestroyRegionAllocator( &aMemoryManager->mRegionMem ) );
    }

    return STL_FAILURE;
}

stlStatus cmlFinalizeMemoryManager( cmlMemoryManager * aMemoryManager, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    if( aMemoryManager->mRecvBuffer != NULL )
    {
        // cmgRecv leaves all but the current packet poisoned; the marking must be lifted while the
        // buffer still belongs to this region.
        CMP_UNPOISON( aMemoryManager->mRecvBuffer, aMemoryManager->mRecvBufferSize );
    }
    STL_IGNORE( stlDestroyRegionAllocator( &aMemoryManager->mRegionMem ) );

    aMemoryManager->mSendBuffer       = NULL;
    aMemoryManager->mRecvBuffer       = NULL;
    aMemoryManager->mRecvBufferSize   = 0;
    aMemoryManager->mOperationMem     = NULL;
    aMemoryManager->mOperationMemSize = 0;

    return STL_SUCCESS;
}

stlStatus cmgAllocOperationMem( cmlHandle     * aHandle,
                                stlInt64        aSize,
                                void         ** aMemory,
                                stlErrorStack * aErrorStack )
{
    cmlMemoryManager * sManager = aHandle->mSentence->mMemoryManager;

    // With 4096 bytes held, a request for 100 returns the same block, still holding its earlier
    // contents; 5000 goes on to reallocate.
    if( ( sManager->mOperationMem != NULL ) && ( sManager->mOperationMemSize >= aSize ) )
    {
        *aMemory = sManager->mOperationMem;
        return STL_SUCCESS;
    }

    // Checked before the rewind, so a refused size leaves the current block valid.
    STL_TRY_THROW( ( aSize >= 0 ) && ( aSize <= STL_REGION_MAX_ALLOC_SIZE ), RAMP_ERR_SIZE );

    /* what was handed out before is given up here */
    STL_TRY( stlRestoreRegionMem( &sManager->mRegionMem, &sManager->mOperationMark, STL_TRUE ) == STL_SUCCESS );
    // Cleared first so that a failed allocation leaves no pointer to released memory, and the next
    // call allocates again.
    sManager->mOperationMem     = NULL;
    sManager->mOperationMemSize = 0;

    STL_TRY( stlAllocRegionMem( &sManager->mRegionMem,
                                (stlInt32)STL_MAX( aSize, 8 ),
                                &sManager->mOperationMem,
                                aErrorStack ) == STL_SUCCESS );
    // Records the requested size, not the 8-byte minimum: after a request for 3, one for 5
    // reallocates.
    sManager->mOperationMemSize = aSize;

    *aMemory = sManager->mOperationMem;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_NOT_ENOUGH_MEMORY,
                      NULL,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
