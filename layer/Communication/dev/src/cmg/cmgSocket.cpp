/*
 * cmgSocket.cpp: packets on the connection's stream socket: sending a run
 * of bytes whole, receiving one packet, and the serving side's resumable
 * receive of a request packet.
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

/* Receives until aBuffer holds aWanted bytes, from *aReceived on. */
static stlStatus cmgRecvFully( stlContext    * aContext,
                               stlChar       * aBuffer,
                               stlInt64        aWanted,
                               stlInt64      * aReceived,
                               stlErrorStack * aErrorStack )
{
    stlSize sSize;
    stlBool sIsWouldBlock;

    while( *aReceived < aWanted )
    {
        sSize = (stlSize)( aWanted - *aReceived );
        STL_TRY( stlRecv( aContext->mSocket,
                          aContext->mIoKind,
                          aBuffer + *aReceived,
                          &sSize,
                          0,
                          &sIsWouldBlock,
                          aErrorStack ) == STL_SUCCESS );
        *aReceived += (stlInt64)sSize;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmgRecv( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence   = aHandle->mSentence;
    stlChar             * sBuffer     = sSentence->mRecvBuffer;
    stlInt64              sPacketSize = sSentence->mMemoryManager->mPacketSize;
    stlInt64              sReceived   = 0;
    stlInt32              sLength;

    CMP_UNPOISON( sBuffer, sPacketSize );

    STL_TRY( cmgRecvFully( aHandle->mContext,
                           sBuffer,
                           CML_MIN_PACKET_ON_STREAM,
                           &sReceived,
                           aErrorStack ) == STL_SUCCESS );

    sLength = cmpGetInt32( aHandle, sBuffer );

    /* checked before a byte past the first 32 is read: the buffer holds one packet */
    STL_TRY_THROW( ( sLength >= 0 ) && ( sLength <= sPacketSize - CML_PACKET_HEADER_SIZE ), RAMP_ERR_LENGTH );

    sSentence->mPayloadLength = sLength;
    sSentence->mEndOfMessage  = (stlInt8)( (stlUInt8)sBuffer[4] & CML_PACKET_LAST );

    if( sSentence->mEndOfMessage != 0 )
    {
        aHandle->mRecvSequence = ( aHandle->mRecvSequence + 1 ) & CML_SEQUENCE_MASK;
    }

    /* a packet of up to 24 payload bytes came whole with the first 32 */
    STL_TRY( cmgRecvFully( aHandle->mContext,
                           sBuffer,
                           (stlInt64)sLength + CML_PACKET_HEADER_SIZE,
                           &sReceived,
                           aErrorStack ) == STL_SUCCESS );

    /* filler and stale bytes past the payload are nothing a reader may look at */
    CMP_POISON( sBuffer + CML_PACKET_HEADER_SIZE + sLength, sPacketSize - CML_PACKET_HEADER_SIZE - sLength );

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
