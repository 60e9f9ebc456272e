/*
 * cmlHandshake.cpp: the version exchange, the PreHandshake (byte order)
 * and the Handshake (packet size), with the serving side's readers and
 * writer of the first two.
 */
#include <cmpProtocol.h>

/*
 * Client side
 */

stlStatus cmlWriteVersion( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence = aHandle->mSentence;
    stlChar             * sPos;

    (void)aErrorStack;

    /* a new session on this handle: the old link's state is gone, packets it queued too */
    aHandle->mWireByteOrder = CML_WIRE_BYTE_ORDER_NATIVE;
    aHandle->mIsBroken      = STL_FALSE;
    cmgDropReadAhead( sSentence );
    cmlResetSendArea( sSentence );
    sSentence->mPartLeft    = STL_FALSE;
    sSentence->mLastStatementId = CML_STATEMENT_ID_UNDEFINED;
    // The version is put straight into the send buffer, without a cursor, behind the room kept for
    // the packet header. Three 2-byte numbers make 6 bytes, which is where mWritePos ends.
    sPos = sSentence->mSendBuffer + CML_PACKET_HEADER_SIZE;

    // These numbers travel before a PreHandshake result has told the server's byte order, hence
    // the return to native order above.
    cmpPutInt16( aHandle, sPos + 0, CML_PROTOCOL_MAJOR_VERSION );
    cmpPutInt16( aHandle, sPos + 2, CML_PROTOCOL_MINOR_VERSION );
    cmpPutInt16( aHandle, sPos + 4, CML_PROTOCOL_PATCH_VERSION );

    sSentence->mWritePos = sPos + 6;

    return STL_SUCCESS;
}

// The mode is a fixed 4-byte integer, not a varint: with a one-byte type and the control byte the
// payload comes to 1 + 1 + 4 = 6 bytes, the only length cmlReadPreHandshake accepts.
stlStatus cmlWritePreHandshakeCommand( cmlHandle * aHandle, stlInt32 aMode, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_PREHANDSHAKE,
                                    CML_CONTROL_ALONE,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt32( aHandle, &sCursor, aMode, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Adopts the server's byte order for what follows on this handle. mWireByteOrder changes only
// after the whole result was read without a diagnostic, so a failed set-up keeps the order it had.
stlStatus cmlReadPreHandshakeResult( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlInt16  sType        = 0;
    stlInt32  sPushedCount = 0;
    stlInt8   sByteOrder   = 0;

    STL_TRY( cmpReadResultHeader( aHandle, &sCursor, &sType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadErrorResultWithCount( aHandle,
                                          NULL,
                                          &sCursor,
                                          STL_FALSE,
                                          NULL,
                                          &sPushedCount,
                                          aErrorStack ) == STL_SUCCESS );

    /*
     * Any diagnostic of this result fails the set-up; entries that were on
     * the caller's stack before (a locator lookup's warnings) do not.
     */
    STL_TRY_THROW( sPushedCount == 0, RAMP_ERR_DIAGNOSTICS );

    STL_TRY( cmpReadByte( aHandle, &sCursor, &sByteOrder, aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    aHandle->mWireByteOrder = (stlUInt8)sByteOrder;

    return STL_SUCCESS;

    // The diagnostics are already on the stack, so nothing is pushed here; the reading is closed
    // with the byte-order byte left unread.
    STL_CATCH( RAMP_ERR_DIAGNOSTICS )
    {
        STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// aRole is the command's only field and follows the header as text; cmlReadHandshakeResult reads
// the answer.
stlStatus cmlWriteHandshakeCommand( cmlHandle     * aHandle,
                                    const stlChar * aRole,
                                    stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_HANDSHAKE,
                                    CML_CONTROL_ALONE,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteText( aHandle, &sCursor, aRole, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reading is ended before the size is judged, so a size out of range fails with the result already
// consumed. aPacketSize is written only for a size within the limits, both limits included.
stlStatus cmlReadHandshakeResult( cmlHandle * aHandle, stlInt32 * aPacketSize, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlInt16  sType       = 0;
    stlInt32  sPacketSize = 0;

    STL_TRY( cmpReadResultHeader( aHandle, &sCursor, &sType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadErrorResult( aHandle, NULL, &sCursor, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, &sPacketSize, aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    /* the size sizes both packet buffers: a packet must hold its 32 bytes on the stream */
    STL_TRY_THROW( ( sPacketSize >= CML_MIN_PACKET_SIZE ) && ( sPacketSize <= CML_MAX_PACKET_SIZE ),
                   RAMP_ERR_PACKET_SIZE );

    *aPacketSize = sPacketSize;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PACKET_SIZE )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a packet size outside the supported range", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Serving side
 */

static void cmlPushRequestRefused( const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    // Pushed as a warning, though the callers still return failure. aDetail may be NULL, as
    // cmlReadPreHandshake passes it.
    stlPushError( STL_ERROR_LEVEL_WARNING,
                  CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL,
                  aDetail,
                  aErrorStack );
}

// Takes six raw bytes at mReadPos, with no packet header in front, and keeps the peer's version on
// the handle as well as in the outputs. If 8 bytes are there, 2 stay for the next reader; if only
// 5 are, none is consumed and the outputs stay as they were.
stlStatus cmlReadVersion( cmlHandle     * aHandle,
                          stlInt16      * aMajorVersion,
                          stlInt16      * aMinorVersion,
                          stlInt16      * aPatchVersion,
                          stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence = aHandle->mSentence;
    stlChar             * sPos      = sSentence->mReadPos;

    aHandle->mWireByteOrder = CML_WIRE_BYTE_ORDER_NATIVE;

    STL_TRY_THROW( sSentence->mReadEnd - sPos >= 6, RAMP_ERR_SHORT );

    *aMajorVersion = cmpGetInt16( aHandle, sPos + 0 );
    *aMinorVersion = cmpGetInt16( aHandle, sPos + 2 );
    *aPatchVersion = cmpGetInt16( aHandle, sPos + 4 );
    sSentence->mReadPos = sPos + 6;

    aHandle->mPeerMajorVersion = *aMajorVersion;
    aHandle->mPeerMinorVersion = *aMinorVersion;
    aHandle->mPeerPatchVersion = *aPatchVersion;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SHORT )
    {
        cmlPushRequestRefused( "fewer than six version bytes", aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Parses the packet by hand from the bytes already received and accepts just one shape: a last
// packet with a 6-byte payload whose type is PreHandshake. On refusal mReadPos and aMode are
// unchanged.
stlStatus cmlReadPreHandshake( cmlHandle * aHandle, stlInt32 * aMode, stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence = aHandle->mSentence;
    stlChar             * sPos      = sSentence->mReadPos;
    stlInt64              sLeft     = sSentence->mReadEnd - sPos;
    stlInt32              sLength;
    stlUInt8              sFlags;
    stlInt32              sType;
    stlInt32              sTypeSize;

    aHandle->mWireByteOrder = CML_WIRE_BYTE_ORDER_NATIVE;

    /* header, a one-byte type, control and the mode's first byte at least */
    STL_TRY_THROW( sLeft >= CML_PACKET_HEADER_SIZE + 3, RAMP_ERR_REFUSED );

    sLength = cmpGetInt32( aHandle, sPos );
    STL_TRY_THROW( sLength == 6, RAMP_ERR_REFUSED );

    sFlags = (stlUInt8)sPos[4];
    STL_TRY_THROW( ( sFlags & CML_PACKET_LAST ) != 0, RAMP_ERR_REFUSED );
    // The packet counts in the receive sequence even if its type is refused below; the mask makes
    // the counter wrap.
    aHandle->mRecvSequence = ( aHandle->mRecvSequence + 1 ) & CML_SEQUENCE_MASK;

    sPos += CML_PACKET_HEADER_SIZE;
    if( (stlUInt8)sPos[0] == CMP_VARINT_16 )
    {
        // The longer form needs two bytes more: the tag, 2 type bytes, control and the mode's
        // first byte make 5. The test must precede the read of the type bytes. After the tag, 0x01
        // 0x02 gives type 0x0102, which is 258.
        STL_TRY_THROW( sLeft >= CML_PACKET_HEADER_SIZE + 5, RAMP_ERR_REFUSED );
        sType     = (stlInt16)(stlUInt16)cmpGetBigEndian( sPos + 1, 2 );
        sTypeSize = 3;
    }
    else
    {
        sType     = (stlInt8)sPos[0];
        sTypeSize = 1;
    }
    STL_TRY_THROW( sType == CML_COMMAND_PREHANDSHAKE, RAMP_ERR_REFUSED );

    /* the control byte is skipped; the mode's low byte comes first from a native writer */
    sPos += sTypeSize + 1;
    *aMode = (stlUInt8)sPos[0];
    sSentence->mReadPos = sPos + 1;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_REFUSED )
    {
        cmlPushRequestRefused( NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// The fields come in the order cmlReadPreHandshakeResult expects, with no control byte after the
// type. The byte order is written after the error result in every case, but the client stops
// before it when that result carried a diagnostic.
stlStatus cmlWritePreHandshakeResult( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, CML_COMMAND_PREHANDSHAKE, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteErrorResult( aHandle, &sCursor, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, CML_WIRE_BYTE_ORDER_NATIVE, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
