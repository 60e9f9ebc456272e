/*
 * cmgSocket.cpp: packets on the connection's stream socket: sending a run
 * of bytes whole, receiving packets through a read-ahead buffer, and the
 * serving side's resumable receive of a request packet.
 */
#include <cmpProtocol.h>

stlStatus cmgSend( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   const stlChar * aBuffer,
                   stlInt64        aLength,
                   stlInt32        aPad,
                   stlErrorStack * aErrorStack )
{
    stlInt64 sTotal = aLength;
    stlInt64 sSent  = 0;
    stlSize  sSize;
    stlBool  sIsWouldBlock;

    if( ( aPad == 1 ) && ( sTotal < CML_MIN_PACKET_ON_STREAM ) )
    {
        sTotal = CML_MIN_PACKET_ON_STREAM;
    }

    while( sSent < sTotal )
    {
        sSize = (stlSize)( sTotal - sSent );
        STL_TRY( stlSend( aSocket,
                          aIoKind,
                          aBuffer + sSent,
                          &sSize,
                          &sIsWouldBlock,
                          aErrorStack ) == STL_SUCCESS );
        /* a full socket buffer is simply tried again */
        sSent += (stlInt64)sSize;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Waits for bytes up to the handle's deadline, when it has one: a read must not block past it. */
static stlStatus cmgWaitUntilDeadline( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    struct pollfd sPollFd;
    stlInt32      sReady = 0;

    if( aHandle->mRecvDeadline == 0 )
    {
        return STL_SUCCESS;
    }

    sPollFd.fd      = aHandle->mContext->mSocket;
    sPollFd.events  = POLLIN;
    sPollFd.revents = 0;

    /* no timed-out flag: a wait that runs out is the error 11039 */
    return stlPoll( &sPollFd,
                    aHandle->mContext->mIoKind,
                    1,
                    &sReady,
                    STL_MAX( aHandle->mRecvDeadline - stlNow(), 0 ),
                    NULL,
                    aErrorStack );
}

/*
 * Receives until aPacket has aWanted bytes behind it, taking whatever else
 * the socket holds at once; the caller leaves room for a whole packet.
 */
static stlStatus cmgRecvAhead( cmlHandle     * aHandle,
                               stlChar       * aPacket,
                               stlInt64        aWanted,
                               stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence = aHandle->mSentence;
    cmlMemoryManager    * sManager  = sSentence->mMemoryManager;
    stlChar             * sLimit    = sManager->mRecvBuffer + sManager->mRecvBufferSize;
    stlSize               sSize;
    stlBool               sIsWouldBlock;

    while( sSentence->mAheadEnd - aPacket < aWanted )
    {
        sSize = (stlSize)( sLimit - sSentence->mAheadEnd );
        STL_TRY( cmgWaitUntilDeadline( aHandle, aErrorStack ) == STL_SUCCESS );
        STL_TRY( stlRecv( aHandle->mContext->mSocket,
                          aHandle->mContext->mIoKind,
                          sSentence->mAheadEnd,
                          &sSize,
                          0,
                          &sIsWouldBlock,
                          aErrorStack ) == STL_SUCCESS );
        sSentence->mAheadEnd += sSize;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

void cmgDropReadAhead( cmlProtocolSentence * aSentence )
{
    aSentence->mAheadStart = aSentence->mMemoryManager->mRecvBuffer;
    aSentence->mAheadEnd   = aSentence->mMemoryManager->mRecvBuffer;
}

stlStatus cmgRecv( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence   = aHandle->mSentence;
    cmlMemoryManager    * sManager    = sSentence->mMemoryManager;
    stlChar             * sBase       = sManager->mRecvBuffer;
    stlChar             * sLimit      = sBase + sManager->mRecvBufferSize;
    stlInt64              sPacketSize = sManager->mPacketSize;
    stlChar             * sPacket;
    stlInt64              sKept;
    stlInt64              sOnStream;
    stlInt32              sLength;

    CMP_UNPOISON( sBase, sManager->mRecvBufferSize );

    /* the packet is handed out in place, so the largest one must fit behind its start */
    if( sLimit - sSentence->mAheadStart < sPacketSize )
    {
        sKept = sSentence->mAheadEnd - sSentence->mAheadStart;
        stlMemmove( sBase, sSentence->mAheadStart, sKept );
        sSentence->mAheadStart = sBase;
        sSentence->mAheadEnd   = sBase + sKept;
    }
    sPacket = sSentence->mAheadStart;

    STL_TRY( cmgRecvAhead( aHandle, sPacket, CML_MIN_PACKET_ON_STREAM, aErrorStack ) == STL_SUCCESS );

    sLength = cmpGetInt32( aHandle, sPacket );

    /* checked before a byte past the first 32 is awaited: a packet is at most the agreed size */
    STL_TRY_THROW( ( sLength >= 0 ) && ( sLength <= sPacketSize - CML_PACKET_HEADER_SIZE ), RAMP_ERR_LENGTH );

    /* a packet of up to 24 payload bytes is followed by filler up to 32 */
    sOnStream = STL_MAX( (stlInt64)sLength + CML_PACKET_HEADER_SIZE, CML_MIN_PACKET_ON_STREAM );

    STL_TRY( cmgRecvAhead( aHandle, sPacket, sOnStream, aErrorStack ) == STL_SUCCESS );

    sSentence->mRecvBuffer    = sPacket;
    sSentence->mAheadStart    = sPacket + sOnStream;
    sSentence->mPayloadLength = sLength;
    sSentence->mEndOfMessage  = (stlInt8)( (stlUInt8)sPacket[4] & CML_PACKET_LAST );

    if( sSentence->mEndOfMessage != 0 )
    {
        aHandle->mRecvSequence = ( aHandle->mRecvSequence + 1 ) & CML_SEQUENCE_MASK;
    }

    /* only the current packet is anything a reader may look at: not the one before, the filler or the next */
    CMP_POISON( sBase, sPacket - sBase );
    CMP_POISON( sPacket + CML_PACKET_HEADER_SIZE + sLength,
                sLimit - ( sPacket + CML_PACKET_HEADER_SIZE + sLength ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a packet length outside the agreed packet size", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmgRecvRequestAsync( stlContext    * aContext,
                               stlChar       * aBuffer,
                               stlInt32        aBufferSize,
                               stlInt32      * aReceived,
                               stlInt32      * aPayloadLength,
                               stlInt8       * aEndFlag,
                               stlBool       * aIsComplete,
                               stlErrorStack * aErrorStack )
{
    stlSize sSize;
    stlBool sIsWouldBlock = STL_FALSE;

    *aIsComplete = STL_FALSE;

    STL_TRY_THROW( aBufferSize >= CML_MIN_PACKET_ON_STREAM, RAMP_ERR_LENGTH );

    while( *aReceived < CML_MIN_PACKET_ON_STREAM )
    {
        sSize = (stlSize)( CML_MIN_PACKET_ON_STREAM - *aReceived );
        STL_TRY( stlRecv( aContext->mSocket,
                          aContext->mIoKind,
                          aBuffer + *aReceived,
                          &sSize,
                          0,
                          &sIsWouldBlock,
                          aErrorStack ) == STL_SUCCESS );
        STL_TRY_THROW( sIsWouldBlock == STL_FALSE, RAMP_LATER );

        *aReceived += (stlInt32)sSize;
        if( *aReceived == CML_MIN_PACKET_ON_STREAM )
        {
            stlCopy4Bytes( aPayloadLength, aBuffer );
            *aEndFlag = (stlInt8)( (stlUInt8)aBuffer[4] & CML_PACKET_LAST );
        }
    }

    /* the length comes from the peer: it must fit the caller's buffer */
    STL_TRY_THROW( ( *aPayloadLength >= 0 ) &&
                   ( *aPayloadLength <= aBufferSize - CML_PACKET_HEADER_SIZE ),
                   RAMP_ERR_LENGTH );

    while( *aReceived < *aPayloadLength + CML_PACKET_HEADER_SIZE )
    {
        sSize = (stlSize)( *aPayloadLength + CML_PACKET_HEADER_SIZE - *aReceived );
        STL_TRY( stlRecv( aContext->mSocket,
                          aContext->mIoKind,
                          aBuffer + *aReceived,
                          &sSize,
                          0,
                          &sIsWouldBlock,
                          aErrorStack ) == STL_SUCCESS );
        STL_TRY_THROW( sIsWouldBlock == STL_FALSE, RAMP_LATER );

        *aReceived += (stlInt32)sSize;
    }

    *aIsComplete = STL_TRUE;

    STL_RAMP( RAMP_LATER );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL,
                      "a packet length outside the receive buffer",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
