/*
 * cmpProtocol.h: the field encodings every command writer and result
 * reader is made of, each one bounded by the cursor over the current
 * packet.
 *
 * Writers keep the room rules: before an item they make sure the current
 * packet has room for its largest form and flush the packet when it has
 * not; only a byte string's content runs on into later packets.
 *
 * Readers check every length and form against what the current packet
 * holds before they touch a byte.  Whatever the protocol does not define
 * goes through cmpProtocolError, which pushes the protocol error and marks
 * the handle broken.
 */
#ifndef _CMP_PROTOCOL_H_
#define _CMP_PROTOCOL_H_ 1

#include <cstring>
#include <cml.h>

/*
 * Under AddressSanitizer the part of the receive buffer past the current
 * packet is poisoned, so that a reader that strays past its packet is
 * caught even though the buffer itself is larger.
 */
#if defined( __SANITIZE_ADDRESS__ )
#include <sanitizer/asan_interface.h>
#define CMP_POISON( aAddr, aSize )    ASAN_POISON_MEMORY_REGION( ( aAddr ), ( aSize ) )
#define CMP_UNPOISON( aAddr, aSize )  ASAN_UNPOISON_MEMORY_REGION( ( aAddr ), ( aSize ) )
#else
#define CMP_POISON( aAddr, aSize )    ( (void)( aAddr ), (void)( aSize ) )
#define CMP_UNPOISON( aAddr, aSize )  ( (void)( aAddr ), (void)( aSize ) )
#endif

/* Room a writer demands before each kind of item. */
#define CMP_ROOM_BYTE              1
#define CMP_ROOM_VARINT            9
#define CMP_ROOM_STATEMENT_ID      10
#define CMP_ROOM_BYTES_PREFIX      5

/* Var-int forms: first byte, and the bytes that follow it. */
#define CMP_VARINT_64              ( (stlUInt8)0x80 )
#define CMP_VARINT_32              ( (stlUInt8)0x81 )
#define CMP_VARINT_16              ( (stlUInt8)0x82 )
#define CMP_VARINT_1BYTE_MIN       ( -125 )
#define CMP_VARINT_1BYTE_MAX       127

/* Statement id forms. */
#define CMP_SID_UNDEFINED          ( (stlUInt8)0xFF )
#define CMP_SID_REPEAT             ( (stlUInt8)0xFE )
#define CMP_SID_PART_2BYTES        ( (stlUInt8)0xFD )
#define CMP_SID_PART_4BYTES        ( (stlUInt8)0xFE )
#define CMP_SID_PART_6BYTES        ( (stlUInt8)0xFF )
#define CMP_SID_PART_1BYTE_MAX     0xFC

/* Byte-string length prefixes. */
#define CMP_BYTES_1BYTE_MAX        253
#define CMP_BYTES_2BYTES           ( (stlUInt8)0xFE )
#define CMP_BYTES_4BYTES           ( (stlUInt8)0xFF )
#define CMP_BYTES_2BYTES_MAX       32767

/*
 * Failures
 */

/* Pushes the protocol error with aDetail, marks the handle broken, returns failure. */
stlStatus cmpProtocolError( cmlHandle * aHandle, const stlChar * aDetail, stlErrorStack * aErrorStack );
/* Pushes the link failure of a handle already marked broken, returns failure. */
stlStatus cmpBrokenLinkError( stlErrorStack * aErrorStack );

/* Forgets the bytes received past the current packet: the stream they came from is over. */
void cmgDropReadAhead( cmlProtocolSentence * aSentence );

/*
 * Room
 */

/* Writing starts again at the head of the send area; whatever waited there is dropped. */
void cmlResetSendArea( cmlProtocolSentence * aSentence );

/* Ends the current packet (queued, see cmlQueuePacket) when fewer than aRoom bytes are left in it. */
stlStatus cmpFlushForRoom( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aRoom, stlErrorStack * aErrorStack );
/*
 * Receives the next packet when fewer than aNeed bytes are left of the
 * current one (those bytes are dropped); fails when the new packet is
 * shorter than aNeed.
 */
stlStatus cmpRecvForItem( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aNeed, stlErrorStack * aErrorStack );

inline stlStatus cmpWriteRoom( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aRoom, stlErrorStack * aErrorStack )
{
    if( STL_EXPECT_TRUE( aCursor->mEnd - aCursor->mPos >= aRoom ) )
    {
        return STL_SUCCESS;
    }
    return cmpFlushForRoom( aHandle, aCursor, aRoom, aErrorStack );
}

inline stlStatus cmpReadRoom( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aNeed, stlErrorStack * aErrorStack )
{
    if( STL_EXPECT_TRUE( aCursor->mEnd - aCursor->mPos >= aNeed ) )
    {
        return STL_SUCCESS;
    }
    return cmpRecvForItem( aHandle, aCursor, aNeed, aErrorStack );
}

/*
 * Fixed-width integers in the wire byte order
 */

inline stlBool cmpIsNativeOrder( const cmlHandle * aHandle )
{
    return ( aHandle->mWireByteOrder == CML_WIRE_BYTE_ORDER_NATIVE ) ? STL_TRUE : STL_FALSE;
}

inline void cmpPutBigEndian( stlChar * aTarget, stlUInt64 aValue, stlInt32 aWidth )
{
    for( stlInt32 i = aWidth - 1; i >= 0; i-- )
    {
        aTarget[i] = (stlChar)( aValue & 0xFF );
        aValue >>= 8;
    }
}

inline stlUInt64 cmpGetBigEndian( const stlChar * aSource, stlInt32 aWidth )
{
    stlUInt64 sValue = 0;

    for( stlInt32 i = 0; i < aWidth; i++ )
    {
        sValue = ( sValue << 8 ) | (stlUInt8)aSource[i];
    }
    return sValue;
}

inline void cmpPutInt16( const cmlHandle * aHandle, stlChar * aTarget, stlInt16 aValue )
{
    if( cmpIsNativeOrder( aHandle ) == STL_TRUE )
    {
        stlCopy2Bytes( aTarget, &aValue );
    }
    else
    {
        cmpPutBigEndian( aTarget, (stlUInt16)aValue, 2 );
    }
}

inline void cmpPutInt32( const cmlHandle * aHandle, stlChar * aTarget, stlInt32 aValue )
{
    if( cmpIsNativeOrder( aHandle ) == STL_TRUE )
    {
        stlCopy4Bytes( aTarget, &aValue );
    }
    else
    {
        cmpPutBigEndian( aTarget, (stlUInt32)aValue, 4 );
    }
}

inline void cmpPutInt64( const cmlHandle * aHandle, stlChar * aTarget, stlInt64 aValue )
{
    if( cmpIsNativeOrder( aHandle ) == STL_TRUE )
    {
        stlCopy8Bytes( aTarget, &aValue );
    }
    else
    {
        cmpPutBigEndian( aTarget, (stlUInt64)aValue, 8 );
    }
}

inline stlInt16 cmpGetInt16( const cmlHandle * aHandle, const stlChar * aSource )
{
    stlInt16 sValue;

    if( cmpIsNativeOrder( aHandle ) == STL_TRUE )
    {
        stlCopy2Bytes( &sValue, aSource );
        return sValue;
    }
    return (stlInt16)(stlUInt16)cmpGetBigEndian( aSource, 2 );
}

inline stlInt32 cmpGetInt32( const cmlHandle * aHandle, const stlChar * aSource )
{
    stlInt32 sValue;

    if( cmpIsNativeOrder( aHandle ) == STL_TRUE )
    {
        stlCopy4Bytes( &sValue, aSource );
        return sValue;
    }
    return (stlInt32)(stlUInt32)cmpGetBigEndian( aSource, 4 );
}

inline stlInt64 cmpGetInt64( const cmlHandle * aHandle, const stlChar * aSource )
{
    stlInt64 sValue;

    if( cmpIsNativeOrder( aHandle ) == STL_TRUE )
    {
        stlCopy8Bytes( &sValue, aSource );
        return sValue;
    }
    return (stlInt64)cmpGetBigEndian( aSource, 8 );
}

/*
 * Writers
 */

inline stlStatus cmpWriteByte( cmlHandle * aHandle, cmpCursor * aCursor, stlUInt8 aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpWriteRoom( aHandle, aCursor, CMP_ROOM_BYTE, aErrorStack ) == STL_SUCCESS );
    *aCursor->mPos++ = (stlChar)aValue;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Writes the shortest form; returns the bytes it took (at most 9). */
inline stlInt32 cmpEncodeVarInt( stlChar * aTarget, stlInt64 aValue )
{
    if( ( aValue >= CMP_VARINT_1BYTE_MIN ) && ( aValue <= CMP_VARINT_1BYTE_MAX ) )
    {
        aTarget[0] = (stlChar)(stlInt8)aValue;
        return 1;
    }
    if( ( aValue >= STL_INT16_MIN ) && ( aValue <= STL_INT16_MAX ) )
    {
        aTarget[0] = (stlChar)CMP_VARINT_16;
        cmpPutBigEndian( aTarget + 1, (stlUInt16)aValue, 2 );
        return 3;
    }
    if( ( aValue >= STL_INT32_MIN ) && ( aValue <= STL_INT32_MAX ) )
    {
        aTarget[0] = (stlChar)CMP_VARINT_32;
        cmpPutBigEndian( aTarget + 1, (stlUInt32)aValue, 4 );
        return 5;
    }
    aTarget[0] = (stlChar)CMP_VARINT_64;
    cmpPutBigEndian( aTarget + 1, (stlUInt64)aValue, 8 );
    return 9;
}

inline stlStatus cmpWriteVarInt( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpWriteRoom( aHandle, aCursor, CMP_ROOM_VARINT, aErrorStack ) == STL_SUCCESS );
    aCursor->mPos += cmpEncodeVarInt( aCursor->mPos, aValue );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

inline stlStatus cmpWriteInt16( cmlHandle * aHandle, cmpCursor * aCursor, stlInt16 aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpWriteRoom( aHandle, aCursor, 2, aErrorStack ) == STL_SUCCESS );
    cmpPutInt16( aHandle, aCursor->mPos, aValue );
    aCursor->mPos += 2;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

inline stlStatus cmpWriteInt32( cmlHandle * aHandle, cmpCursor * aCursor, stlInt32 aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpWriteRoom( aHandle, aCursor, 4, aErrorStack ) == STL_SUCCESS );
    cmpPutInt32( aHandle, aCursor->mPos, aValue );
    aCursor->mPos += 4;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

inline stlStatus cmpWriteInt64( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpWriteRoom( aHandle, aCursor, 8, aErrorStack ) == STL_SUCCESS );
    cmpPutInt64( aHandle, aCursor->mPos, aValue );
    aCursor->mPos += 8;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* A command header: the type (one byte for every code) and the control byte. */
stlStatus cmpWriteCommandHeader( cmlHandle     * aHandle,
                                 cmpCursor     * aCursor,
                                 stlInt16        aType,
                                 stlInt8         aControl,
                                 stlErrorStack * aErrorStack );
/* -1 as 0xFF, the message's last full id as 0xFE, any other id in full. */
stlStatus cmpWriteStatementId( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               stlInt64        aStatementId,
                               stlErrorStack * aErrorStack );
/* The general form of cmpWriteBytes: long prefixes, flushes and content across packets. */
stlStatus cmpWriteBytesSlow( cmlHandle     * aHandle,
                             cmpCursor     * aCursor,
                             const void    * aData,
                             stlInt64        aLength,
                             stlErrorStack * aErrorStack );

/* A length prefix and aLength bytes; the content runs on into later packets. */
inline stlStatus cmpWriteBytes( cmlHandle     * aHandle,
                                cmpCursor     * aCursor,
                                const void    * aData,
                                stlInt64        aLength,
                                stlErrorStack * aErrorStack )
{
    /* a short run whole in the packet at hand, where the general form would not flush either */
    if( STL_EXPECT_TRUE( ( aLength >= 0 ) && ( aLength <= CMP_BYTES_1BYTE_MAX ) &&
                         ( aCursor->mEnd - aCursor->mPos >= CMP_ROOM_BYTES_PREFIX ) &&
                         ( aCursor->mEnd - aCursor->mPos > aLength ) ) )
    {
        *aCursor->mPos++ = (stlChar)aLength;
        if( aLength > 0 )
        {
            memcpy( aCursor->mPos, aData, aLength );
            aCursor->mPos += aLength;
        }
        return STL_SUCCESS;
    }
    return cmpWriteBytesSlow( aHandle, aCursor, aData, aLength, aErrorStack );
}
/* A NUL-terminated text as a byte string; NULL as length 0. */
stlStatus cmpWriteText( cmlHandle     * aHandle,
                        cmpCursor     * aCursor,
                        const stlChar * aText,
                        stlErrorStack * aErrorStack );

/*
 * Readers
 */

inline stlStatus cmpReadByte( cmlHandle * aHandle, cmpCursor * aCursor, stlInt8 * aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpReadRoom( aHandle, aCursor, 1, aErrorStack ) == STL_SUCCESS );
    *aValue = (stlInt8)*aCursor->mPos++;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* The slow forms of cmpReadVarInt: multi-byte forms and packet ends. */
stlStatus cmpReadVarIntSlow( cmlHandle     * aHandle,
                             cmpCursor     * aCursor,
                             stlInt32        aWidth,
                             stlInt64      * aValue,
                             stlErrorStack * aErrorStack );

/* Whether a var-int's first byte is the whole of it (a value from -125 to 127). */
inline stlBool cmpIsOneByteVarInt( stlUInt8 aFirst )
{
    return ( ( aFirst < CMP_VARINT_64 ) || ( aFirst > CMP_VARINT_16 ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * A var-int of a field aWidth bits wide (16, 32 or 64): the forms that
 * width accepts, every form whole inside the current packet.
 */
inline stlStatus cmpReadVarInt( cmlHandle     * aHandle,
                                cmpCursor     * aCursor,
                                stlInt32        aWidth,
                                stlInt64      * aValue,
                                stlErrorStack * aErrorStack )
{
    stlUInt8 sFirst;

    if( STL_EXPECT_TRUE( aCursor->mPos < aCursor->mEnd ) )
    {
        sFirst = (stlUInt8)*aCursor->mPos;
        if( STL_EXPECT_TRUE( cmpIsOneByteVarInt( sFirst ) == STL_TRUE ) )
        {
            *aValue = (stlInt8)sFirst;
            aCursor->mPos++;
            return STL_SUCCESS;
        }
    }
    return cmpReadVarIntSlow( aHandle, aCursor, aWidth, aValue, aErrorStack );
}

inline stlStatus cmpReadVarInt16( cmlHandle * aHandle, cmpCursor * aCursor, stlInt16 * aValue, stlErrorStack * aErrorStack )
{
    stlInt64 sValue = 0;

    STL_TRY( cmpReadVarInt( aHandle, aCursor, 16, &sValue, aErrorStack ) == STL_SUCCESS );
    *aValue = (stlInt16)sValue;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

inline stlStatus cmpReadVarInt32( cmlHandle * aHandle, cmpCursor * aCursor, stlInt32 * aValue, stlErrorStack * aErrorStack )
{
    stlInt64 sValue = 0;

    STL_TRY( cmpReadVarInt( aHandle, aCursor, 32, &sValue, aErrorStack ) == STL_SUCCESS );
    *aValue = (stlInt32)sValue;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

inline stlStatus cmpReadVarInt64( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 * aValue, stlErrorStack * aErrorStack )
{
    return cmpReadVarInt( aHandle, aCursor, 64, aValue, aErrorStack );
}

inline stlStatus cmpReadInt16( cmlHandle * aHandle, cmpCursor * aCursor, stlInt16 * aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpReadRoom( aHandle, aCursor, 2, aErrorStack ) == STL_SUCCESS );
    *aValue = cmpGetInt16( aHandle, aCursor->mPos );
    aCursor->mPos += 2;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

inline stlStatus cmpReadInt32( cmlHandle * aHandle, cmpCursor * aCursor, stlInt32 * aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpReadRoom( aHandle, aCursor, 4, aErrorStack ) == STL_SUCCESS );
    *aValue = cmpGetInt32( aHandle, aCursor->mPos );
    aCursor->mPos += 4;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

inline stlStatus cmpReadInt64( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 * aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( cmpReadRoom( aHandle, aCursor, 8, aErrorStack ) == STL_SUCCESS );
    *aValue = cmpGetInt64( aHandle, aCursor->mPos );
    aCursor->mPos += 8;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* A result's statement id: full form only, each part inside one packet. */
stlStatus cmpReadStatementId( cmlHandle     * aHandle,
                              cmpCursor     * aCursor,
                              stlInt64      * aStatementId,
                              stlErrorStack * aErrorStack );

/* The slow forms of cmpReadBytesLength: 2- and 4-byte prefixes and packet ends. */
stlStatus cmpReadBytesLengthSlow( cmlHandle     * aHandle,
                                  cmpCursor     * aCursor,
                                  stlInt64      * aLength,
                                  stlErrorStack * aErrorStack );

/* A byte string's length prefix, whole inside the current packet; never negative. */
inline stlStatus cmpReadBytesLength( cmlHandle     * aHandle,
                                     cmpCursor     * aCursor,
                                     stlInt64      * aLength,
                                     stlErrorStack * aErrorStack )
{
    stlUInt8 sFirst;

    if( STL_EXPECT_TRUE( aCursor->mPos < aCursor->mEnd ) )
    {
        sFirst = (stlUInt8)*aCursor->mPos;
        if( STL_EXPECT_TRUE( sFirst <= CMP_BYTES_1BYTE_MAX ) )
        {
            *aLength = sFirst;
            aCursor->mPos++;
            return STL_SUCCESS;
        }
    }
    return cmpReadBytesLengthSlow( aHandle, aCursor, aLength, aErrorStack );
}

/* Steps over aLength bytes of content, receiving packets as needed. */
stlStatus cmpSkipNBytes( cmlHandle * aHandle, cmpCursor * aCursor, stlInt64 aLength, stlErrorStack * aErrorStack );

/*
 * A byte string whose first aBufferSize bytes at most go to aBuffer and
 * the rest is stepped over; aStoredLength (may be NULL) gets the bytes
 * stored, aFullLength (may be NULL) the string's length.  With aTerminate
 * a NUL follows the stored bytes, and only aBufferSize - 1 are stored.
 */
stlStatus cmpReadBytesBounded( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               void          * aBuffer,
                               stlInt64        aBufferSize,
                               stlBool         aTerminate,
                               stlInt64      * aStoredLength,
                               stlInt64      * aFullLength,
                               stlErrorStack * aErrorStack );

/*
 * Results
 */

/* Begins reading and reads the result header's type. */
stlStatus cmpReadResultHeader( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               stlInt16      * aType,
                               stlErrorStack * aErrorStack );

/*
 * Begins reading a statement result: the header and the error result.
 * *aIsDone comes back set when the result has no more fields (skipped);
 * then the position is already stored.  aIsSkipped may be NULL for a
 * command that stands alone, which the server never skips.
 */
stlStatus cmpBeginResult( cmlHandle     * aHandle,
                          cmpCursor     * aCursor,
                          stlBool       * aIsSkipped,
                          stlBool       * aIsDone,
                          stlErrorStack * aErrorStack );

/*
 * The error result with what it did: aPushedCount (may be NULL) gets the
 * number of records pushed.
 */
stlStatus cmpReadErrorResultWithCount( cmlHandle     * aHandle,
                                       stlBool       * aIsSkipped,
                                       cmpCursor     * aCursor,
                                       stlBool         aHasXaCode,
                                       stlInt32      * aXaReturnCode,
                                       stlInt32      * aPushedCount,
                                       stlErrorStack * aErrorStack );

/* aCount diagnostic records, pushed oldest first at the abort level. */
stlStatus cmpReadDiagnostics( cmlHandle     * aHandle,
                              cmpCursor     * aCursor,
                              stlInt32        aCount,
                              stlErrorStack * aErrorStack );

/*
 * Stores the position, receives the next packet that holds any payload,
 * reloads.  Only a result's start may wait for the next message; inside a
 * result the end of the message is a protocol error.
 */
stlStatus cmpRecvNextPacket( cmlHandle     * aHandle,
                             cmpCursor     * aCursor,
                             stlBool         aIsResultStart,
                             stlErrorStack * aErrorStack );
/* The next packet inside a result. */
stlStatus cmpRecvNext( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack );

/* The entry a failure leaves when the server gave no reason. */
void cmpPushFailureWithoutDiagnostics( stlErrorStack * aErrorStack );

/* A result with nothing after its error result. */
stlStatus cmpReadEmptyResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack );

/* A command of a header and, unless aHasStatementId is false, a statement id. */
stlStatus cmpWriteShortCommand( cmlHandle     * aHandle,
                                stlInt16        aType,
                                stlInt8         aControl,
                                stlBool         aHasStatementId,
                                stlInt64        aStatementId,
                                stlErrorStack * aErrorStack );

/* A result of a statement id after its error result. */
stlStatus cmpReadStatementIdResult( cmlHandle     * aHandle,
                                    stlBool       * aIsSkipped,
                                    stlInt64      * aStatementId,
                                    stlErrorStack * aErrorStack );

/* The notice list of an ExecDirect or Execute result. */
stlStatus cmpReadNotices( cmlHandle        * aHandle,
                          cmpCursor        * aCursor,
                          stlInt8          * aNoticeCount,
                          cmlSessionNotice * aNotices,
                          cmlLaterNotices  * aLaterNotices,
                          stlBool          * aIsSessionEnded,
                          stlBool          * aIsTransactionEnded,
                          stlErrorStack    * aErrorStack );

/*
 * Values
 */

/* Image size of a fixed-width type; 0 for a type of varying length. */
stlInt64 cmpFixedImageSize( dtlDataType aType );

/* A type whose values may outgrow the buffer built for their column. */
stlBool cmpIsLongVaryingType( dtlDataType aType );
/* The longest image a value of the type may have; 0 for a type without values. */
stlInt64 cmpMaxImageSize( dtlDataType aType );

/*
 * Reads one value's byte string into aValue (type aValue->mType): checks
 * its length against the type, lets the callback grow the buffer, copies,
 * and turns a fixed-width image into the client's order.  A buffer built
 * for a result column (aIsColumnBuffer) grows only for a long varying
 * type; any other value longer than it is a protocol error, as is a length
 * no value of the type has.  A value that runs on into later packets grows
 * its buffer as its bytes arrive.
 */
stlStatus cmpReadValue( cmlHandle                 * aHandle,
                        cmpCursor                 * aCursor,
                        dtlDataValue              * aValue,
                        stlBool                     aIsColumnBuffer,
                        cmlReallocLongVaryingFunc   aReallocFunc,
                        void                      * aCallbackContext,
                        stlErrorStack             * aErrorStack );

/*
 * A count from the server, read as a var-int32: from 0 to aMax, and, once
 * the last packet of the message is at hand, no more entries of at least
 * aEntrySize bytes each than what is left of it.
 */
stlStatus cmpReadCount( cmlHandle     * aHandle,
                        cmpCursor     * aCursor,
                        stlInt32        aMax,
                        stlInt64        aEntrySize,
                        stlInt32      * aCount,
                        stlErrorStack * aErrorStack );
/* Whether aEntries more entries of at least aEntrySize bytes each can still follow in the message. */
stlStatus cmpCheckEntriesLeft( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               stlInt64        aEntries,
                               stlInt64        aEntrySize,
                               stlErrorStack * aErrorStack );

/*
 * Has the callback give aValue a buffer of at least aSize bytes that keeps
 * the first aKeepLength; a failure leaves the link broken.
 */
stlStatus cmpGrowValueBuffer( cmlHandle                 * aHandle,
                              dtlDataValue              * aValue,
                              stlInt64                    aSize,
                              stlInt64                    aKeepLength,
                              cmlReallocLongVaryingFunc   aReallocFunc,
                              void                      * aCallbackContext,
                              stlErrorStack             * aErrorStack );

/* cmpReadValue after the length prefix, which gave aLength. */
stlStatus cmpReadValueContent( cmlHandle                 * aHandle,
                               cmpCursor                 * aCursor,
                               dtlDataValue              * aValue,
                               stlInt64                    aLength,
                               stlBool                     aIsColumnBuffer,
                               cmlReallocLongVaryingFunc   aReallocFunc,
                               void                      * aCallbackContext,
                               stlErrorStack             * aErrorStack );

/* A type byte from the server: within the catalogue. */
stlStatus cmpCheckDataType( cmlHandle * aHandle, stlInt64 aDataType, stlErrorStack * aErrorStack );
/* A length-unit byte and an interval-indicator byte from the server. */
stlStatus cmpCheckTypeAttributes( cmlHandle     * aHandle,
                                  stlInt64        aLengthUnit,
                                  stlInt64        aIntervalIndicator,
                                  stlErrorStack * aErrorStack );

#endif /* _CMP_PROTOCOL_H_ */
