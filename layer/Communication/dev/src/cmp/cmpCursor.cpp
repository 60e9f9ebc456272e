/*
 * cmpCursor.cpp: the cursor over the current packet: taking it from the
 * sentence and giving it back, carrying runs of bytes across packets, and
 * the field encodings that need more than a few inline lines.
 */
#include <cstring>
#include <cmpProtocol.h>

/*
 * Taking and storing the cursor
 */

stlStatus cmpBeginWriting( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // The cursor works on a copy of the sentence's positions. What is written through it stays
    // unknown to the sentence until cmpEndWriting stores the position back.
    aCursor->mPos = aHandle->mSentence->mWritePos;
    aCursor->mEnd = aHandle->mSentence->mWriteEnd;

    return STL_SUCCESS;
}

// Only the position goes back. The end is a property of the packet and the cursor never moves it,
// so there is nothing to store for it.
stlStatus cmpEndWriting( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    aHandle->mSentence->mWritePos = aCursor->mPos;

    return STL_SUCCESS;
}

// Picks up where the last cmpEndReading left off, so each reader that begins here must be paired
// with a store, or the next one reads the same bytes again.
stlStatus cmpBeginReading( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    aCursor->mPos = aHandle->mSentence->mReadPos;
    aCursor->mEnd = aHandle->mSentence->mReadEnd;

    return STL_SUCCESS;
}

// Stores how far the cursor has read; bytes consumed since cmpBeginReading count as read only from
// here on.
stlStatus cmpEndReading( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    aHandle->mSentence->mReadPos = aCursor->mPos;

    return STL_SUCCESS;
}

/*
 * Room
 */

stlStatus cmpFlushForRoom( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aRoom, stlErrorStack * aErrorStack )
{
    // The order matters: the position is stored first so that the queued packet covers the bytes
    // written through the cursor, and the cursor is taken again afterwards because its old
    // pointers belong to the packet just given up.
    STL_IGNORE( cmpEndWriting( aHandle, aCursor, aErrorStack ) );
    STL_TRY( cmlQueuePacket( aHandle, aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( cmpBeginWriting( aHandle, aCursor, aErrorStack ) );

    /* an empty packet of at least 32 bytes holds the largest item */
    STL_ASSERT( aCursor->mEnd - aCursor->mPos >= aRoom );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Moves the cursor to the next packet that holds any bytes. aIsResultStart says whether the caller
// stands between two results, where crossing the end of a message is allowed, or inside one, where
// it is an error.
stlStatus cmpRecvNextPacket( cmlHandle     * aHandle,
                             cmpCursor     * aCursor,
                             stlBool         aIsResultStart,
                             stlErrorStack * aErrorStack )
{
    // The read position must be in the sentence before the next packet is received, since
    // cmpBeginReading below replaces both pointers of the cursor.
    STL_IGNORE( cmpEndReading( aHandle, aCursor, aErrorStack ) );

    do
    {
        /* a result never runs on past its message: the server sends nothing more, so waiting would never end */
        STL_TRY_THROW( ( aIsResultStart == STL_TRUE ) || ( aHandle->mSentence->mEndOfMessage == 0 ),
                       RAMP_ERR_PAST_MESSAGE );
        STL_TRY( cmlRecvPacket( aHandle, aErrorStack ) == STL_SUCCESS );
        // A packet may arrive with nothing to read, and then the loop goes round again. The
        // end-of-message test is repeated each time, so an empty last packet in the middle of a
        // result ends in the error and not in another wait.
        STL_IGNORE( cmpBeginReading( aHandle, aCursor, aErrorStack ) );
    } while( aCursor->mPos == aCursor->mEnd );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PAST_MESSAGE )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a result reaches past the end of its message", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// The form for readers in the middle of a result: the next packet must belong to the same message.
stlStatus cmpRecvNext( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack )
{
    return cmpRecvNextPacket( aHandle, aCursor, STL_FALSE, aErrorStack );
}

// Used for an item that must lie in one piece. It receives a packet and then insists that aNeed
// bytes are there, because the caller goes on to read them straight from the cursor without a
// further check.
stlStatus cmpRecvForItem( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aNeed, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpRecvNext( aHandle, aCursor, aErrorStack ) == STL_SUCCESS );

    // One packet is all the item gets: it is not put together from the pieces of two, so a short
    // packet is a protocol error.
    STL_TRY_THROW( aCursor->mEnd - aCursor->mPos >= aNeed, RAMP_ERR_SHORT_PACKET );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SHORT_PACKET )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a field reaches past the end of its packet", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Runs of bytes
 */

stlStatus cmpWriteNBytes( cmlHandle     * aHandle,
                          cmpCursor     * aCursor,
                          const void    * aSource,
                          stlInt64        aLength,
                          stlErrorStack * aErrorStack )
{
    const stlChar * sSource = (const stlChar *)aSource;
    stlInt64        sLeft   = aLength;
    stlInt64        sPiece;

    // Copies what fits, queues the full packet and goes on in a fresh one. With 4 bytes left and
    // 10 to write, 4 go into this packet and 6 into the next. A length of zero or less writes
    // nothing.
    while( sLeft > 0 )
    {
        // The piece is 0 when the cursor already stands at the packet's end; the copy is then
        // passed over and the packet is queued first.
        sPiece = STL_MIN( sLeft, (stlInt64)( aCursor->mEnd - aCursor->mPos ) );
        if( sPiece > 0 )
        {
            memcpy( aCursor->mPos, sSource, sPiece );
            aCursor->mPos += sPiece;
            sSource       += sPiece;
            sLeft         -= sPiece;
        }

        if( sLeft == 0 )
        {
            /* the last piece stays in the current packet */
            break;
        }

        // Same sequence as in cmpFlushForRoom, but without a demand for a minimum of room, as a
        // run of bytes may be cut at any point.
        STL_IGNORE( cmpEndWriting( aHandle, aCursor, aErrorStack ) );
        STL_TRY( cmlQueuePacket( aHandle, aErrorStack ) == STL_SUCCESS );
        STL_IGNORE( cmpBeginWriting( aHandle, aCursor, aErrorStack ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads exactly aLength bytes into aTarget, which must have room for them all. The bytes may be
// spread over several packets of one message.
stlStatus cmpReadNBytes( cmlHandle     * aHandle,
                         cmpCursor     * aCursor,
                         void          * aTarget,
                         stlInt64        aLength,
                         stlErrorStack * aErrorStack )
{
    stlChar  * sTarget = (stlChar *)aTarget;
    stlInt64   sLeft   = aLength;
    stlInt64   sPiece;

    /* the common case: a short value wholly in the current packet */
    if( ( aLength >= 0 ) &&
        ( aLength < STL_COPY_FUNC_COUNT ) &&
        ( aCursor->mEnd - aCursor->mPos >= aLength ) )
    {
        // The length is the index into the table, so the tests above must hold before this call. A
        // length of 0 comes this way too, possibly with a NULL target from cmpReadBytesBounded, so
        // entry 0 must not touch its target.
        gCopyFunc[aLength]( sTarget, aCursor->mPos );
        aCursor->mPos += aLength;
        return STL_SUCCESS;
    }

    while( sLeft > 0 )
    {
        // The next packet is asked for only while bytes are still missing. A value that ends
        // exactly at the packet's end therefore leaves the cursor there and does not wait for a
        // packet that may not come.
        if( aCursor->mPos == aCursor->mEnd )
        {
            STL_TRY( cmpRecvNext( aHandle, aCursor, aErrorStack ) == STL_SUCCESS );
        }

        sPiece = STL_MIN( sLeft, (stlInt64)( aCursor->mEnd - aCursor->mPos ) );
        memcpy( sTarget, aCursor->mPos, sPiece );
        aCursor->mPos += sPiece;
        sTarget       += sPiece;
        sLeft         -= sPiece;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Walks over the bytes as cmpReadNBytes does, but without a target. A length of 0 or less leaves
// the cursor where it is, which cmpReadBytesBounded relies on when the whole value was stored.
stlStatus cmpSkipNBytes( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aLength, stlErrorStack * aErrorStack )
{
    stlInt64 sLeft = aLength;
    stlInt64 sPiece;

    while( sLeft > 0 )
    {
        if( aCursor->mPos == aCursor->mEnd )
        {
            STL_TRY( cmpRecvNext( aHandle, aCursor, aErrorStack ) == STL_SUCCESS );
        }

        sPiece = STL_MIN( sLeft, (stlInt64)( aCursor->mEnd - aCursor->mPos ) );
        aCursor->mPos += sPiece;
        sLeft         -= sPiece;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Writers
 */

stlStatus cmpWriteCommandHeader( cmlHandle     * aHandle,
                                 cmpCursor     * aCursor,
                                 stlInt16        aType,
                                 stlInt8         aControl,
                                 stlErrorStack * aErrorStack )
{
    /* the type's room covers the control byte that follows it */
    STL_TRY( cmpWriteVarInt( aHandle, aCursor, aType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, aCursor, (stlUInt8)aControl, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Writes one marker byte for the undefined id or for a repeat of the last id, and otherwise two
// parts, each in the shortest form that holds it.
stlStatus cmpWriteStatementId( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               stlInt64        aStatementId,
                               stlErrorStack * aErrorStack )
{
    cmlProtocolSentence * sSentence = aHandle->mSentence;
    stlUInt64             sHigh;
    stlUInt64             sLow;
    stlChar             * sPos;

    // The room is asked for once, for the longest form: 3 bytes for the high part and 7 for the
    // low part. The writes below go through sPos without further checks, so a longer form would
    // need a larger constant.
    STL_TRY( cmpWriteRoom( aHandle, aCursor, CMP_ROOM_STATEMENT_ID, aErrorStack ) == STL_SUCCESS );

    sPos = aCursor->mPos;

    // This test comes first, and its branch leaves mLastStatementId alone. An id written before
    // the undefined marker can thus still be repeated after it.
    if( aStatementId == CML_STATEMENT_ID_UNDEFINED )
    {
        *sPos++ = (stlChar)CMP_SID_UNDEFINED;
    }
    else if( aStatementId == sSentence->mLastStatementId )
    {
        *sPos++ = (stlChar)CMP_SID_REPEAT;
    }
    else
    {
        // The upper 16 bits and the lower 48 bits travel apart. The shift is done unsigned so that
        // a negative id brings in zeros and not sign bits. For 0x0003000000012345 the high part is
        // 3 and the low part 0x12345.
        sHigh = (stlUInt64)aStatementId >> 48;
        sLow  = (stlUInt64)aStatementId & STL_UINT64_C( 0xFFFFFFFFFFFF );

        if( sHigh <= CMP_SID_PART_1BYTE_MAX )
        {
            *sPos++ = (stlChar)sHigh;
        }
        else
        {
            *sPos++ = (stlChar)CMP_SID_PART_2BYTES;
            cmpPutBigEndian( sPos, sHigh, 2 );
            sPos += 2;
        }

        // The smallest fitting form is chosen from the top down. The low part 0x12345 is above
        // 0xFFFF but fits 32 bits, so it becomes the four-byte marker followed by 00 01 23 45.
        if( sLow <= CMP_SID_PART_1BYTE_MAX )
        {
            *sPos++ = (stlChar)sLow;
        }
        else if( sLow <= STL_UINT16_MAX )
        {
            *sPos++ = (stlChar)CMP_SID_PART_2BYTES;
            cmpPutBigEndian( sPos, sLow, 2 );
            sPos += 2;
        }
        else if( sLow <= STL_UINT32_MAX )
        {
            *sPos++ = (stlChar)CMP_SID_PART_4BYTES;
            cmpPutBigEndian( sPos, sLow, 4 );
            sPos += 4;
        }
        else
        {
            *sPos++ = (stlChar)CMP_SID_PART_6BYTES;
            cmpPutBigEndian( sPos, sLow, 6 );
            sPos += 6;
        }

        // Remembered only after an id was written in full, because the repeat marker carries no id
        // and refers back to this one.
        sSentence->mLastStatementId = aStatementId;
    }

    // The cursor moves in one step once the id is complete.
    aCursor->mPos = sPos;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Writes a length prefix of 1, 3 or 5 bytes and then the content. The prefix is kept whole in one
// packet; the content may run over into the next ones.
stlStatus cmpWriteBytesSlow( cmlHandle     * aHandle,
                             cmpCursor     * aCursor,
                             const void    * aData,
                             stlInt64        aLength,
                             stlErrorStack * aErrorStack )
{
    // Tested before anything is written, so a refused length leaves the cursor and the packet as
    // they were. The longest prefix holds a signed 32-bit length, hence the upper bound.
    STL_TRY_THROW( ( aLength >= 0 ) && ( aLength <= STL_INT32_MAX ), RAMP_ERR_LENGTH );

    STL_TRY( cmpWriteRoom( aHandle, aCursor, CMP_ROOM_BYTES_PREFIX, aErrorStack ) == STL_SUCCESS );

    if( aLength <= CMP_BYTES_1BYTE_MAX )
    {
        *aCursor->mPos++ = (stlChar)aLength;
    }
    else if( aLength <= CMP_BYTES_2BYTES_MAX )
    {
        *aCursor->mPos++ = (stlChar)CMP_BYTES_2BYTES;
        // The length is stored by cmpPutInt16, which takes the handle, and not by cmpPutBigEndian
        // as the parts of a statement id are. cmpReadBytesLengthSlow reads the matching way, and
        // the two must stay alike.
        cmpPutInt16( aHandle, aCursor->mPos, (stlInt16)aLength );
        aCursor->mPos += 2;
    }
    else
    {
        *aCursor->mPos++ = (stlChar)CMP_BYTES_4BYTES;
        cmpPutInt32( aHandle, aCursor->mPos, (stlInt32)aLength );
        aCursor->mPos += 4;
    }

    /* a parameter value mostly fits the packet it starts in */
    if( aLength <= aCursor->mEnd - aCursor->mPos )
    {
        // An empty value may come with a NULL pointer, as a NULL text does in cmpWriteText, and
        // memcpy must not be given NULL even for zero bytes.
        if( aLength > 0 )
        {
            memcpy( aCursor->mPos, aData, aLength );
            aCursor->mPos += aLength;
        }
        return STL_SUCCESS;
    }

    // The prefix already stands in the current packet, so only the content is left to be split.
    STL_TRY( cmpWriteNBytes( aHandle, aCursor, aData, aLength, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        // The error stays with the caller: no byte was written, so the link is not marked broken.
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      CML_ERRCODE_INVALID_STRING_LENGTH,
                      NULL,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// A NULL text is written as an empty one, so the reader cannot tell the two apart.
stlStatus cmpWriteText( cmlHandle     * aHandle,
                        cmpCursor     * aCursor,
                        const stlChar * aText,
                        stlErrorStack * aErrorStack )
{
    return cmpWriteBytes( aHandle,
                          aCursor,
                          aText,
                          ( aText == NULL ) ? 0 : (stlInt64)stlStrlen( aText ),
                          aErrorStack );
}

/*
 * Readers
 */

stlStatus cmpReadVarIntSlow( cmlHandle     * aHandle,
                             cmpCursor     * aCursor,
                             stlInt32        aWidth,
                             stlInt64      * aValue,
                             stlErrorStack * aErrorStack )
{
    stlUInt8 sFirst;
    stlInt32 sExtra;

    // Only the first byte is asked for here, since it alone tells how many more belong to the
    // integer.
    STL_TRY( cmpReadRoom( aHandle, aCursor, 1, aErrorStack ) == STL_SUCCESS );

    sFirst = (stlUInt8)*aCursor->mPos;

    // The first byte is either a marker for a longer form or the value itself. The 16-bit form is
    // accepted for each width; the longer ones only where the field can hold them, so that the
    // caller's narrowing cannot lose bits.
    switch( sFirst )
    {
        case CMP_VARINT_16:
            sExtra = 2;
            break;
        case CMP_VARINT_32:
            STL_TRY_THROW( aWidth >= 32, RAMP_ERR_FORM );
            sExtra = 4;
            break;
        case CMP_VARINT_64:
            STL_TRY_THROW( aWidth >= 64, RAMP_ERR_FORM );
            sExtra = 8;
            break;
        default:
            *aValue = (stlInt8)sFirst;
            // The cast to a signed byte above makes bytes from 0x80 up, other than the markers,
            // come out negative.
            aCursor->mPos++;
            return STL_SUCCESS;
    }

    /* the writer keeps a var-int whole in one packet */
    STL_TRY_THROW( aCursor->mEnd - aCursor->mPos >= 1 + sExtra, RAMP_ERR_CROSSING );

    switch( sExtra )
    {
        // Each form is first narrowed to its own signed type and then widened, which carries the
        // sign over: the bytes FF FE give -2 and not 65534.
        case 2:
            *aValue = (stlInt16)(stlUInt16)cmpGetBigEndian( aCursor->mPos + 1, 2 );
            break;
        case 4:
            *aValue = (stlInt32)(stlUInt32)cmpGetBigEndian( aCursor->mPos + 1, 4 );
            break;
        default:
            *aValue = (stlInt64)cmpGetBigEndian( aCursor->mPos + 1, 8 );
            break;
    }
    // Past the marker and its value together. On the error paths the cursor still stands on the
    // marker.
    aCursor->mPos += 1 + sExtra;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FORM )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a variable-length integer wider than its field", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_CROSSING )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a variable-length integer reaches past its packet", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Reads the prefix that cmpWriteBytesSlow describes and leaves the cursor on the first byte of the
// content, which may already be the packet's end.
stlStatus cmpReadBytesLengthSlow( cmlHandle     * aHandle,
                                  cmpCursor     * aCursor,
                                  stlInt64      * aLength,
                                  stlErrorStack * aErrorStack )
{
    stlUInt8 sFirst;
    stlInt64 sLength;

    STL_TRY( cmpReadRoom( aHandle, aCursor, 1, aErrorStack ) == STL_SUCCESS );

    sFirst = (stlUInt8)*aCursor->mPos;

    if( sFirst <= CMP_BYTES_1BYTE_MAX )
    {
        sLength = sFirst;
        aCursor->mPos++;
    }
    else if( sFirst == CMP_BYTES_2BYTES )
    {
        // Three bytes are the marker and a 16-bit length. The marker is still unread at this point
        // and counts in the test.
        STL_TRY_THROW( aCursor->mEnd - aCursor->mPos >= 3, RAMP_ERR_CROSSING );
        sLength = cmpGetInt16( aHandle, aCursor->mPos + 1 );
        aCursor->mPos += 3;
    }
    else
    {
        STL_TRY_THROW( aCursor->mEnd - aCursor->mPos >= 5, RAMP_ERR_CROSSING );
        sLength = cmpGetInt32( aHandle, aCursor->mPos + 1 );
        aCursor->mPos += 5;
    }

    // The longer forms are read as signed numbers, so a set top bit shows up here. Callers can
    // take the length as zero or more.
    STL_TRY_THROW( sLength >= 0, RAMP_ERR_NEGATIVE );

    *aLength = sLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CROSSING )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a length prefix reaches past its packet", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_NEGATIVE )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a negative byte-string length", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Bytes of a statement id part from its first byte; 0 for a first byte no part takes. */
static stlInt32 cmpStatementIdPartSize( stlUInt8 aFirst, stlBool aIsHighPart )
{
    if( aFirst <= CMP_SID_PART_1BYTE_MAX )
    {
        return 1;
    }
    // A size counts the marker: 1 and 2 bytes make 3 here, and the low part's longer forms below
    // make 1 + 4 = 5 and 1 + 6 = 7.
    if( aFirst == CMP_SID_PART_2BYTES )
    {
        return 3;
    }
    if( aIsHighPart == STL_TRUE )
    {
        /* 0xFE and 0xFF stand for whole ids, which results never carry */
        return 0;
    }
    return ( aFirst == CMP_SID_PART_4BYTES ) ? 5 : 7;
}

/*
 * One part of a result's statement id.  A part that the rest of the
 * packet cannot hold is looked for at the start of the next packet.
 */
static stlStatus cmpReadStatementIdPart( cmlHandle     * aHandle,
                                         cmpCursor     * aCursor,
                                         stlBool         aIsHighPart,
                                         stlUInt64     * aPart,
                                         stlErrorStack * aErrorStack )
{
    // Lets the loop receive one packet at most. A part that does not fit the fresh packet either
    // is an error and not a reason to wait again.
    stlBool  sReceived = STL_FALSE;
    stlInt32 sSize     = 0;

    while( STL_TRUE )
    {
        if( aCursor->mPos < aCursor->mEnd )
        {
            // Worked out anew on each round, as the first byte of the next packet can announce a
            // different size than the byte looked at before.
            sSize = cmpStatementIdPartSize( (stlUInt8)*aCursor->mPos, aIsHighPart );
            STL_TRY_THROW( sSize > 0, RAMP_ERR_FORM );

            if( aCursor->mEnd - aCursor->mPos >= sSize )
            {
                break;
            }
        }

        STL_TRY_THROW( sReceived == STL_FALSE, RAMP_ERR_CROSSING );
        STL_TRY( cmpRecvNext( aHandle, aCursor, aErrorStack ) == STL_SUCCESS );
        sReceived = STL_TRUE;
    }

    // A one-byte part is its own value; a longer one starts with a marker that is left out, so a
    // size of 3 reads 2 bytes.
    if( sSize == 1 )
    {
        *aPart = (stlUInt8)*aCursor->mPos;
    }
    else
    {
        *aPart = cmpGetBigEndian( aCursor->mPos + 1, sSize - 1 );
    }
    aCursor->mPos += sSize;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FORM )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a result's statement id in a short form", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_CROSSING )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a statement id reaches past its packet", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Puts the id together again from its two parts. Unlike the writer it neither uses nor changes
// mLastStatementId, since results name their id in full.
stlStatus cmpReadStatementId( cmlHandle     * aHandle,
                              cmpCursor     * aCursor,
                              stlInt64      * aStatementId,
                              stlErrorStack * aErrorStack )
{
    stlUInt64 sHigh = 0;
    stlUInt64 sLow  = 0;

    // The high part comes first and has at most 16 bits, the low part at most 48, so the two
    // cannot overlap when joined. High 3 and low 0x12345 give back 0x0003000000012345.
    STL_TRY( cmpReadStatementIdPart( aHandle, aCursor, STL_TRUE, &sHigh, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadStatementIdPart( aHandle, aCursor, STL_FALSE, &sLow, aErrorStack ) == STL_SUCCESS );

    /* -1 names a statement the server does not know: no server hands it out */
    STL_TRY_THROW( (stlInt64)( ( sHigh << 48 ) | sLow ) != CML_STATEMENT_ID_UNDEFINED, RAMP_ERR_UNDEFINED );

    *aStatementId = (stlInt64)( ( sHigh << 48 ) | sLow );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_UNDEFINED )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a result's statement id is the undefined marker", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Reads a byte string into a buffer that may be too small and always consumes the whole string on
// success. With 10 bytes, a buffer of 8 and a terminator wanted, 7 are stored, 3 skipped and the
// terminator goes to index 7.
stlStatus cmpReadBytesBounded( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               void          * aBuffer,
                               stlInt64        aBufferSize,
                               stlBool         aTerminate,
                               stlInt64      * aStoredLength,
                               stlInt64      * aFullLength,
                               stlErrorStack * aErrorStack )
{
    stlInt64 sLength = 0;
    stlInt64 sRoom;
    stlInt64 sStored;

    STL_TRY( cmpReadBytesLength( aHandle, aCursor, &sLength, aErrorStack ) == STL_SUCCESS );

    // Without a buffer nothing is stored and the whole value is skipped, which is how a caller
    // passes over a field it does not want.
    sRoom = ( aBuffer == NULL ) ? 0 : aBufferSize;
    if( ( aTerminate == STL_TRUE ) && ( sRoom > 0 ) )
    {
        sRoom--;
    }
    // A negative buffer size counts as no room, so the stored length cannot become negative.
    sRoom   = STL_MAX( sRoom, 0 );
    sStored = STL_MIN( sLength, sRoom );

    STL_TRY( cmpReadNBytes( aHandle, aCursor, aBuffer, sStored, aErrorStack ) == STL_SUCCESS );
    /* what the buffer cannot hold is stepped over, so the next field reads right */
    STL_TRY( cmpSkipNBytes( aHandle, aCursor, sLength - sStored, aErrorStack ) == STL_SUCCESS );

    // The same conditions under which a byte was held back from the room, so index sStored lies
    // inside the buffer even when it was filled.
    if( ( aTerminate == STL_TRUE ) && ( aBuffer != NULL ) && ( aBufferSize > 0 ) )
    {
        ( (stlChar *)aBuffer )[sStored] = '\0';
    }

    // Both lengths are optional. A stored length below the full one tells the caller that the
    // value was cut.
    if( aStoredLength != NULL )
    {
        *aStoredLength = sStored;
    }
    if( aFullLength != NULL )
    {
        *aFullLength = sLength;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
