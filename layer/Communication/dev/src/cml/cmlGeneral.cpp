/*
 * cmlGeneral.cpp: once-per-process set-up, the protocol handle and its
 * sentence, and sending and receiving whole packets.
 */
#include <cmpProtocol.h>

/*
 * Process
 */

stlStatus cmlInitialize()
{
    // Repeated calls return at once, so the set-up below runs once after it has succeeded.
    if( stlGetProcessInitialized( STL_LAYER_COMMUNICATION ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    STL_TRY( dtlInitialize() == STL_SUCCESS );

    // The mark is set only after the set-up worked; a failed call leaves it clear and can be tried
    // again.
    stlSetProcessInitialized( STL_LAYER_COMMUNICATION );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlTerminate()
{
    return dtlTerminate();
}

/*
 * Handle and sentence
 */

stlStatus cmlInitializeHandle( cmlHandle     * aHandle,
                               stlContext    * aContext,
                               stlUInt8        aWireByteOrder,
                               stlInt16        aMajorVersion,
                               stlInt16        aMinorVersion,
                               stlInt16        aPatchVersion,
                               stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    aHandle->mContext          = aContext;
    aHandle->mPeerMajorVersion = aMajorVersion;
    aHandle->mPeerMinorVersion = aMinorVersion;
    aHandle->mPeerPatchVersion = aPatchVersion;
    aHandle->mWireByteOrder    = aWireByteOrder;
    aHandle->mSendSequence     = 0;
    aHandle->mRecvSequence     = 0;
    // No sentence is attached yet. cmlInitializeProtocolSentence must run before any packet is
    // sent or received, since those functions follow this pointer unchecked.
    aHandle->mSentence         = NULL;
    // The flag goes up when the stream can no longer be followed, and packet sending and receiving
    // then refuse to work. Within these functions only a new initialization clears it.
    aHandle->mIsBroken         = STL_FALSE;
    aHandle->mRecvDeadline     = 0;

    return STL_SUCCESS;
}

void cmlSetRecvDeadline( cmlHandle * aHandle, stlTime aDeadline )
{
    aHandle->mRecvDeadline = aDeadline;
}

stlStatus cmlFinalizeHandle( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // The sentence is detached, not freed; the context and its socket are left alone as well.
    aHandle->mSentence = NULL;

    return STL_SUCCESS;
}

// Points the sentence into the memory manager's buffers without copying or allocating, so the
// manager must outlive the sentence. Sending and receiving each start out empty.
stlStatus cmlInitializeProtocolSentence( cmlHandle           * aHandle,
                                         cmlProtocolSentence * aSentence,
                                         cmlMemoryManager    * aMemoryManager,
                                         stlErrorStack       * aErrorStack )
{
    (void)aErrorStack;

    aSentence->mMemoryManager   = aMemoryManager;
    aSentence->mSendBuffer      = aMemoryManager->mSendBuffer;
    // Writing starts behind the space for the header, which is filled in when the packet is closed
    // and its length is known.
    aSentence->mWritePos        = aMemoryManager->mSendBuffer + CML_PACKET_HEADER_SIZE;
    aSentence->mWriteEnd        = aMemoryManager->mSendBuffer + aMemoryManager->mPacketSize;
    aSentence->mRecvBuffer      = aMemoryManager->mRecvBuffer;
    aSentence->mReadPos         = aMemoryManager->mRecvBuffer + CML_PACKET_HEADER_SIZE;
    // Equal read positions mean an empty packet: there is nothing to read until cmlRecvPacket
    // moves the end.
    aSentence->mReadEnd         = aSentence->mReadPos;
    aSentence->mEndOfMessage    = 0;
    aSentence->mPayloadLength   = 0;
    aSentence->mLastStatementId = CML_STATEMENT_ID_UNDEFINED;
    aSentence->mPartLeft        = STL_FALSE;
    // Start and end are equal, so no bytes count as read ahead.
    aSentence->mAheadStart      = aMemoryManager->mRecvBuffer;
    aSentence->mAheadEnd        = aMemoryManager->mRecvBuffer;

    aHandle->mSentence = aSentence;

    return STL_SUCCESS;
}

// There is nothing to release, as the buffers belong to the memory manager. The handle's pointer
// to the sentence is cleared by cmlFinalizeHandle, not here.
stlStatus cmlFinalizeProtocolSentence( cmlProtocolSentence * aSentence, stlErrorStack * aErrorStack )
{
    (void)aSentence;
    (void)aErrorStack;

    return STL_SUCCESS;
}

/*
 * A result stream outruns the system's small default buffers: the socket's
 * buffers are raised to CML_SOCKET_BUFFER_SIZE, never lowered.
 */
stlStatus cmlInitSockOption( stlContext * aContext, void * aReserved, stlErrorStack * aErrorStack )
{
    static const stlInt32 sOptions[] = { STL_SOPT_SO_RCVBUF, STL_SOPT_SO_SNDBUF };
    stlInt64              sCurrent;
    stlInt32              i;

    (void)aReserved;

    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( sOptions ); i++ )
    {
        STL_TRY( stlGetSocketOption( aContext->mSocket,
                                     aContext->mIoKind,
                                     sOptions[i],
                                     &sCurrent,
                                     aErrorStack ) == STL_SUCCESS );
        if( sCurrent < CML_SOCKET_BUFFER_SIZE )
        {
            STL_TRY( stlSetSocketOption( aContext->mSocket,
                                         aContext->mIoKind,
                                         sOptions[i],
                                         CML_SOCKET_BUFFER_SIZE,
                                         aErrorStack ) == STL_SUCCESS );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Sending
 */

void cmlResetSendArea( cmlProtocolSentence * aSentence )
{
    cmlMemoryManager * sManager = aSentence->mMemoryManager;

    // Returning to the start of the area forgets the open packet and any queued ones, so this may
    // run only after they were written out or when they are to be dropped.
    aSentence->mSendBuffer = sManager->mSendBuffer;
    aSentence->mWritePos   = sManager->mSendBuffer + CML_PACKET_HEADER_SIZE;
    aSentence->mWriteEnd   = sManager->mSendBuffer + sManager->mPacketSize;
}

/*
 * Closes the current packet (header, and blank padding up to the stream's
 * least packet) and either queues it behind the ones before it, when
 * aQueue asks and another whole packet still fits the area, or writes the
 * area out in one piece.  The bytes on the stream are those of sending
 * each packet by itself; only the number of writes changes.
 */
static stlStatus cmlEndPacket( cmlHandle * aHandle, stlUInt8 aFlags, stlBool aQueue, stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence = aHandle->mSentence;
    cmlMemoryManager    * sManager  = sSentence->mMemoryManager;
    // This is the start of the current packet, which lies further into the area than its beginning
    // when packets are queued before it.
    stlChar             * sBuffer   = sSentence->mSendBuffer;
    // For an empty packet the end stays at its start, so the write below covers the queued packets
    // alone, or nothing if there are none.
    stlChar             * sEnd      = sBuffer;
    stlInt64              sLength   = sSentence->mWritePos - sBuffer - CML_PACKET_HEADER_SIZE;

    STL_TRY_THROW( aHandle->mIsBroken == STL_FALSE, RAMP_ERR_BROKEN );

    /* an empty packet is never sent, and an empty message does not count */
    if( sLength > 0 )
    {
        // The length counts the payload only, neither the header nor the padding added below.
        cmpPutInt32( aHandle, sBuffer, (stlInt32)sLength );
        // The sequence number and the flags share one byte; the mask applied when the number
        // advances keeps it within its own bits.
        sBuffer[4] = (stlChar)( aHandle->mSendSequence | aFlags );
        sBuffer[5] = 0;
        sBuffer[6] = 0;
        sBuffer[7] = 0;

        if( ( aFlags & CML_PACKET_LAST ) != 0 )
        {
            // The number moves on only with a last packet, so the packets of one message all carry
            // the same one. The mask makes it wrap around to 0.
            aHandle->mSendSequence = ( aHandle->mSendSequence + 1 ) & CML_SEQUENCE_MASK;
        }

        sEnd = sBuffer + CML_PACKET_HEADER_SIZE + sLength;
        if( sEnd - sBuffer < CML_MIN_PACKET_ON_STREAM )
        {
            stlMemset( sEnd, 0x00, CML_MIN_PACKET_ON_STREAM - ( sEnd - sBuffer ) );
            sEnd = sBuffer + CML_MIN_PACKET_ON_STREAM;
        }

        // Room is required for a full packet, because the next one's size is not yet known. With
        // an area of 32 units and full packets of 10, packets ending at 10 and 20 are queued,
        // while the one ending at 30 makes the area go out, since 40 exceeds 32.
        if( ( aQueue == STL_TRUE ) &&
            ( sEnd + sManager->mPacketSize <= sManager->mSendBuffer + sManager->mSendAreaSize ) )
        {
            // The next packet opens directly behind this one's padding, so the whole area stays
            // one contiguous piece for a single write.
            sSentence->mSendBuffer = sEnd;
            sSentence->mWritePos   = sEnd + CML_PACKET_HEADER_SIZE;
            sSentence->mWriteEnd   = sEnd + sManager->mPacketSize;
            return STL_SUCCESS;
        }
    }
    else if( aQueue == STL_TRUE )
    {
        // Queueing an empty packet changes nothing: its header space stays open and earlier
        // packets go on waiting.
        return STL_SUCCESS;
    }

    if( sEnd > sManager->mSendBuffer )
    {
        // The write starts at the area's beginning, not at the current packet, so queued packets
        // leave first and in order.
        STL_TRY_THROW( cmgSend( aHandle->mContext->mSocket,
                                aHandle->mContext->mIoKind,
                                sManager->mSendBuffer,
                                sEnd - sManager->mSendBuffer,
                                0,
                                aErrorStack ) == STL_SUCCESS,
                       RAMP_ERR_SEND );
        // After a packet without the last flag the peer holds part of a message, and
        // cmlDiscardMessage must then refuse to drop the rest.
        sSentence->mPartLeft = ( ( aFlags & CML_PACKET_LAST ) == 0 ) ? STL_TRUE : STL_FALSE;
    }

    cmlResetSendArea( sSentence );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_BROKEN )
    {
        STL_IGNORE( cmpBrokenLinkError( aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_SEND )
    {
        /* part of the area may have left: the stream is out of step */
        aHandle->mIsBroken = STL_TRUE;
        cmlResetSendArea( sSentence );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Writes out the current packet and any queued before it under the caller's flags. Unlike
// cmlSendPacket it leaves the last statement id as it is.
stlStatus cmlSendPacketInternal( cmlHandle * aHandle, stlUInt8 aFlags, stlErrorStack * aErrorStack )
{
    return cmlEndPacket( aHandle, aFlags, STL_FALSE, aErrorStack );
}

// Pushes out everything written so far but leaves the message open: without the last flag the
// following packets keep the same sequence number.
stlStatus cmlFlushPacket( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlEndPacket( aHandle, 0, STL_FALSE, aErrorStack );
}

// Closes the packet as part of a continuing message and lets it wait in the area; when no further
// full packet would fit, the area is written at once, so this call can fail like a send.
stlStatus cmlQueuePacket( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlEndPacket( aHandle, 0, STL_TRUE, aErrorStack );
}

stlStatus cmlSendPacket( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    // The remembered id belongs to one message and is cleared before the send, so the next message
    // starts without it whether or not the send succeeds.
    aHandle->mSentence->mLastStatementId = CML_STATEMENT_ID_UNDEFINED;

    return cmlEndPacket( aHandle, CML_PACKET_LAST, STL_FALSE, aErrorStack );
}

// Drops a message that is still entirely in the send area, queued packets included. STL_FALSE
// means that part of it has already gone out; nothing is changed then, and the caller has to bring
// the message to an end on the stream.
stlBool cmlDiscardMessage( cmlHandle * aHandle )
{
    cmlProtocolSentence * sSentence = aHandle->mSentence;

    if( sSentence->mPartLeft == STL_TRUE )
    {
        return STL_FALSE;
    }

    /* the sequence moves only with a last packet: nothing else of the message is kept */
    cmlResetSendArea( sSentence );
    sSentence->mLastStatementId = CML_STATEMENT_ID_UNDEFINED;

    return STL_TRUE;
}

stlStatus cmlProtocolError( cmlHandle * aHandle, const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    return cmpProtocolError( aHandle, aDetail, aErrorStack );
}

stlStatus cmlSendVersion( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence = aHandle->mSentence;
    // The bytes go out from behind the header space, so the peer sees them with no packet header,
    // padding or sequence number, and the send sequence does not move.
    stlChar             * sPayload  = sSentence->mSendBuffer + CML_PACKET_HEADER_SIZE;

    STL_TRY_THROW( cmgSend( aHandle->mContext->mSocket,
                            aHandle->mContext->mIoKind,
                            sPayload,
                            sSentence->mWritePos - sPayload,
                            0,
                            aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_SEND );

    // The write position is rewound so that the next packet does not carry these bytes again.
    sSentence->mWritePos = sPayload;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SEND )
    {
        aHandle->mIsBroken = STL_TRUE;
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Works on a bare socket without a handle: it adds no packet header, and a failure does not mark
// any handle broken, so the caller has to keep track of the stream's state.
stlStatus cmlSend( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   const stlChar * aBuffer,
                   stlInt64        aLength,
                   stlInt32        aPad,
                   stlErrorStack * aErrorStack )
{
    return cmgSend( aSocket, aIoKind, aBuffer, aLength, aPad, aErrorStack );
}

/*
 * Receiving
 */

stlStatus cmlRecvPacket( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    // Replaces the current packet with the next one, so the caller must be finished with the old
    // payload before calling.
    cmlProtocolSentence * sSentence = aHandle->mSentence;

    STL_TRY_THROW( aHandle->mIsBroken == STL_FALSE, RAMP_ERR_BROKEN );

    STL_TRY_THROW( cmgRecv( aHandle, aErrorStack ) == STL_SUCCESS, RAMP_ERR_RECV );

    sSentence->mReadPos = sSentence->mRecvBuffer + CML_PACKET_HEADER_SIZE;
    // The readable range ends with the payload length that the receive left in the sentence.
    sSentence->mReadEnd = sSentence->mReadPos + sSentence->mPayloadLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_BROKEN )
    {
        STL_IGNORE( cmpBrokenLinkError( aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_RECV )
    {
        /* nothing of the current packet, nor of what was read ahead, can be trusted any more */
        aHandle->mIsBroken  = STL_TRUE;
        // Both positions are set equal so that a reader finds an empty packet instead of bytes
        // from a half-received one.
        sSentence->mReadPos = sSentence->mRecvBuffer + CML_PACKET_HEADER_SIZE;
        sSentence->mReadEnd = sSentence->mReadPos;
        cmgDropReadAhead( sSentence );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Works on the caller's context and buffer instead of a handle, so neither the broken mark nor the
// sentence's read positions take part. Completion is reported through aIsComplete, apart from the
// returned status.
stlStatus cmlRecvRequestAsync( stlContext    * aContext,
                               stlChar       * aBuffer,
                               stlInt32        aBufferSize,
                               void          * aIgnored,
                               stlInt32      * aReceived,
                               stlInt32      * aPayloadLength,
                               stlInt8       * aEndFlag,
                               stlBool       * aIsComplete,
                               stlErrorStack * aErrorStack )
{
    (void)aIgnored;

    return cmgRecvRequestAsync( aContext,
                                aBuffer,
                                aBufferSize,
                                aReceived,
                                aPayloadLength,
                                aEndFlag,
                                aIsComplete,
                                aErrorStack );
}
