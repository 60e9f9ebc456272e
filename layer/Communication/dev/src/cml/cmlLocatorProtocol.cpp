/*
 * cmlLocatorProtocol.cpp: the locator protocol's datagram transport: the
 * endpoint, the 27-byte header, fragments and their reassembly, the
 * sequence test, the field cursors and the LP error result.
 *
 * A reply comes from the network and is checked like any server answer:
 * only the locator's address is heard, fragment numbers are bounded before
 * they size the reassembly buffer, and every field read stays inside the
 * reassembled payload.
 */
#include <sys/random.h>
#include <cmlLocatorProtocol.h>

// Indexed by command type, so the order of the entries is part of the protocol: type 6 gives
// "FAILOVER". Type 0 has no name and yields NULL.
const stlChar * const gCmlLpCommandStr[CML_LP_CMD_COUNT] =
{
    NULL,
    "MEMBER_LOCATION",
    "IMPORT_LOCATION_FILE",
    "EXPORT_LOCATION_FILE",
    "ADD_MEMBER_LOCATION",
    "DROP_MEMBER_LOCATION",
    "FAILOVER",
    "FAILOVER_QUERY",
    "FAILOVER_RESULT",
    "FAILOVER_RESULT_BROADCAST",
    "NOTIFY_SELF_LOCATION",
    "ADD_SERVICE",
    "DROP_SERVICE",
    "GET_SERVICE",
    "LIST_SERVICE"
};

// Under this mark cmlLpDecode copies an integer as its bytes lie; any other mark makes it read the
// most significant byte first.
#define CML_LP_NATIVE_MARK  ( (stlUInt8)0xFF )
// The error code on which cmgSendToLpInternal repeats a send instead of failing.
#define CML_LP_WOULD_BLOCK  11076

/* Header offsets */
#define CML_LP_OFFSET_MARK       0
#define CML_LP_OFFSET_MAJOR      1
#define CML_LP_OFFSET_MINOR      3
#define CML_LP_OFFSET_PATCH      5
#define CML_LP_OFFSET_CMD_TYPE   7
#define CML_LP_OFFSET_LENGTH     9
#define CML_LP_OFFSET_SESSION    11
// This 8-byte word packs three things: the last-fragment flag on top, then the fragment number,
// and the message sequence in the low bits.
#define CML_LP_OFFSET_SEQUENCE   19

// Ties the offsets to the header size: 19 + 8 = 27. The mark takes one byte, so the fields after
// it lie at odd offsets and have to be copied bytewise rather than read through an integer
// pointer.
static_assert( CML_LP_OFFSET_SEQUENCE + 8 == CML_LP_HEADER_SIZE );
// cmgRecvFromLpResult shifts a 64-bit one by the fragment number less 1, so 64 is the highest
// number that still has a bit.
static_assert( CML_LP_MAX_REPLY_FRAGMENTS <= 64, "one bit per fragment in a 64-bit map" );

/*
 * Fixed-width integers in the byte order of a mark
 */

static stlUInt64 cmlLpDecode( const stlChar * aSource, stlInt32 aWidth, stlUInt8 aMark )
{
    // The result is zero-extended, and a caller that wants a signed value narrows it to the
    // field's own type: 0xFFFF cast to stlInt16 is -1. The bytes 01 02 under a mark other than
    // 0xFF give 0x0102, or 258; under 0xFF a little-endian host gets 0x0201, or 513.
    stlUInt64 sValue = 0;
    stlUInt16 s16;
    stlUInt32 s32;

    if( aMark != CML_LP_NATIVE_MARK )
    {
        for( stlInt32 i = 0; i < aWidth; i++ )
        {
            sValue = ( sValue << 8 ) | (stlUInt8)aSource[i];
        }
        return sValue;
    }

    // Widths other than 1, 2 and 4 are taken as 8 here, so a caller must pass one of these four.
    switch( aWidth )
    {
        case 1: sValue = (stlUInt8)aSource[0]; break;
        case 2: stlMemmove( &s16, aSource, 2 ); sValue = s16; break;
        case 4: stlMemmove( &s32, aSource, 4 ); sValue = s32; break;
        default: stlMemmove( &sValue, aSource, 8 ); break;
    }
    return sValue;
}

/* This side always writes its own order, marked 0xFF. */
static void cmlLpEncode( stlChar * aTarget, stlUInt64 aValue, stlInt32 aWidth )
{
    // The value is narrowed first and copied from a variable of the right size. Copying the first
    // bytes of the 64-bit value instead would pick the wrong end on a big-endian host.
    stlUInt8  s8  = (stlUInt8)aValue;
    stlUInt16 s16 = (stlUInt16)aValue;
    stlUInt32 s32 = (stlUInt32)aValue;

    switch( aWidth )
    {
        case 1: stlMemmove( aTarget, &s8, 1 ); break;
        case 2: stlMemmove( aTarget, &s16, 2 ); break;
        case 4: stlMemmove( aTarget, &s32, 4 ); break;
        default: stlMemmove( aTarget, &aValue, 8 ); break;
    }
}

/*
 * Handle
 */

/* A first sequence that a stranger cannot guess makes a forged reply harder. */
static stlInt64 cmlLpFirstSequence()
{
    stlUInt64 sValue = 0;

    // GRND_NONBLOCK keeps start-up from waiting for the kernel's random pool. If the call fails or
    // returns fewer than 8 bytes, the clock, spread by a multiplication, takes its place.
    if( getrandom( &sValue, STL_SIZEOF( sValue ), GRND_NONBLOCK ) != (ssize_t)STL_SIZEOF( sValue ) )
    {
        sValue = (stlUInt64)stlNow() * STL_UINT64_C( 6364136223846793005 );
    }
    /* room below the 48-bit wrap for a long conversation */
    return (stlInt64)( sValue & ( CML_LP_SEQUENCE_MASK >> 1 ) );
}

// Prepares a handle for one conversation. The handle is zeroed first, so it must not be one that
// still owns buffers or a poll set. aContext is kept by pointer and must outlive the handle. The
// peer address is still to be set with cmlSetLpPeerAddr before a send, and cmgRecvFromLpResult
// works only on a handle made with aUsePollSet equal to 1.
stlStatus cmlInitializeLpHandle( cmlLpHandle         * aHandle,
                                 stlContext          * aContext,
                                 stlDynamicAllocator * aAllocator,
                                 stlInt8               aUsePollSet,
                                 stlErrorStack       * aErrorStack )
{
    void   * sSend = NULL;
    void   * sRecv = NULL;
    stlBool  sHasPollSet = STL_FALSE;

    stlMemset( aHandle, 0, STL_SIZEOF( cmlLpHandle ) );
    aHandle->mAllocator = aAllocator;
    aHandle->mContext = aContext;
    aHandle->mCommandSequence = cmlLpFirstSequence();
    aHandle->mSessionId = stlNow();
    aHandle->mUsePollSet = aUsePollSet;

    STL_TRY( stlAllocDynamicMem( aAllocator, CML_LP_DATAGRAM_SIZE, &sSend, aErrorStack ) == STL_SUCCESS );
    // A short message is padded up to the minimum datagram size with what lies in this buffer, so
    // clearing it keeps uninitialised memory off the network.
    stlMemset( sSend, 0, CML_LP_DATAGRAM_SIZE );
    STL_TRY( stlAllocDynamicMem( aAllocator, CML_LP_DATAGRAM_SIZE, &sRecv, aErrorStack ) == STL_SUCCESS );
    stlMemset( sRecv, 0, CML_LP_DATAGRAM_SIZE );

    aHandle->mSendBuffer = (stlChar *)sSend;
    aHandle->mRecvBuffer = (stlChar *)sRecv;
    aHandle->mRecvBufferSize = CML_LP_DATAGRAM_SIZE;
    // Payload starts behind the room for the header, which is filled in only at send time, when
    // the length and fragment number are known.
    aHandle->mWritePos = aHandle->mSendBuffer + CML_LP_HEADER_SIZE;

    // The default timeout is set in this branch alone; without a poll set mTimeout stays 0 until
    // cmlSetLpTimeout.
    if( aUsePollSet == 1 )
    {
        STL_TRY( stlCreatePollSet( aContext->mIoKind, &aHandle->mPollSet, 1, aErrorStack ) == STL_SUCCESS );
        sHasPollSet = STL_TRUE;
        aHandle->mPollFd.mSocket = aContext->mSocket;
        aHandle->mPollFd.mEvents = STL_POLLIN;
        aHandle->mPollFd.mRevents = 0;
        aHandle->mPollFd.mUserData = aContext;
        aHandle->mTimeout = CML_LP_DEFAULT_TIMEOUT;
        STL_TRY( stlAddSockPollSet( &aHandle->mPollSet, &aHandle->mPollFd, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    // Undoes just the steps that succeeded, in reverse order. sHasPollSet matters when the poll
    // set was created but the socket could not be added to it.
    if( sHasPollSet == STL_TRUE )
    {
        STL_IGNORE( stlDestroyPollSet( &aHandle->mPollSet, aErrorStack ) );
    }
    if( sRecv != NULL )
    {
        STL_IGNORE( stlFreeDynamicMem( aAllocator, sRecv ) );
    }
    if( sSend != NULL )
    {
        STL_IGNORE( stlFreeDynamicMem( aAllocator, sSend ) );
    }
    // With these cleared, a cmlFinalizeLpHandle call after a failed start finds nothing to release
    // a second time.
    aHandle->mSendBuffer = NULL;
    aHandle->mRecvBuffer = NULL;
    aHandle->mUsePollSet = 0;

    return STL_FAILURE;
}

// Carries on after a failed step so that one error does not keep the other resources alive, and
// reports failure at the end if a step failed. Each member is cleared as it is released, which
// makes a second call do nothing.
stlStatus cmlFinalizeLpHandle( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    stlStatus sStatus = STL_SUCCESS;

    if( aHandle->mUsePollSet == 1 )
    {
        aHandle->mUsePollSet = 0;
        if( stlDestroyPollSet( &aHandle->mPollSet, aErrorStack ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
    }
    if( aHandle->mRecvBuffer != NULL )
    {
        if( stlFreeDynamicMem( aHandle->mAllocator, aHandle->mRecvBuffer ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
        aHandle->mRecvBuffer = NULL;
    }
    if( aHandle->mSendBuffer != NULL )
    {
        if( stlFreeDynamicMem( aHandle->mAllocator, aHandle->mSendBuffer ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
        aHandle->mSendBuffer = NULL;
    }

    return sStatus;
}

/*
 * Accessors
 */

stlInt64 cmlGetLpCommandSequence( cmlLpHandle * aHandle )
{
    return aHandle->mCommandSequence;
}

// Sets the last sequence used, not the next one. After 41 is set, the next message goes out as 42
// and cmpIsValidSequence then expects a reply with 43.
void cmlSetLpCmdSeq( cmlLpHandle * aHandle, stlInt64 aSequence )
{
    aHandle->mCommandSequence = aSequence;
}

// The mark steers the decoding of payload fields. cmgRecvFromLpResult sets it from the reply, but
// cmlRecvFromLp leaves the handle alone, so its caller has to pass the header's mark on before
// reading fields.
void cmlSetLpReadEndian( cmlLpHandle * aHandle, stlUInt8 aMark )
{
    aHandle->mReadEndian = aMark;
}

void cmlSetLpReadCmdType( cmlLpHandle * aHandle, stlInt16 aCmdType )
{
    aHandle->mReadCmdType = aCmdType;
}

// Points the field readers at a message that is already in memory. They count chunks from aStart,
// so each fragment's payload must begin at a multiple of CML_LP_CHUNK_SIZE. The former buffer is
// not freed here. If a later reply outgrows aStart, cmlLpGrowPayload frees it through the handle's
// allocator, so it must have come from there.
void cmlSetLpPayloadStream( cmlLpHandle * aHandle, stlChar * aStart, stlInt64 aCapacity, stlChar * aEnd )
{
    aHandle->mPayloadBuffer = aStart;
    aHandle->mReadPos = aStart;
    aHandle->mPayloadCapacity = aCapacity;
    aHandle->mReadEnd = aEnd;
}

void cmlSetLpTimeout( cmlLpHandle * aHandle, stlInt64 aTimeout )
{
    aHandle->mTimeout = aTimeout;
}

void cmlSetLpPeerAddr( cmlLpHandle * aHandle, const stlSockAddr * aAddress )
{
    stlMemmove( &aHandle->mPeerAddr, aAddress, STL_SIZEOF( stlSockAddr ) );
}

void cmlGetLpPeerAddr( cmlLpHandle * aHandle, stlSockAddr * aAddress )
{
    stlMemmove( aAddress, &aHandle->mPeerAddr, STL_SIZEOF( stlSockAddr ) );
}

// Returns NULL for a type out of range and also for type 0, so callers need a fallback for both.
const stlChar * cmlGetLpCommandString( stlInt32 aCmdType )
{
    if( ( aCmdType < 0 ) || ( aCmdType >= CML_LP_CMD_COUNT ) )
    {
        return NULL;
    }
    return gCmlLpCommandStr[aCmdType];
}

/*
 * Sending
 */

void cmpBeginWriteLp( cmlLpHandle * aHandle, cmpCursor * aCursor )
{
    aCursor->mPos = aHandle->mWritePos;
    aCursor->mEnd = aHandle->mSendBuffer + CML_LP_DATAGRAM_SIZE;
}

// Must run before cmgSendToLp: the payload length is worked out from mWritePos, and bytes known
// only to the cursor would not be counted.
void cmpEndWriteLp( cmlLpHandle * aHandle, cmpCursor * aCursor )
{
    aHandle->mWritePos = aCursor->mPos;
}

// Sends the buffer as one fragment. The first fragment of a message takes a new sequence and the
// later ones share it: from sequence 41, a message of three fragments goes out as 42/1, 42/2 and
// 42/3, with the last flag on the third. On failure the counters and mWritePos keep their values.
stlStatus cmgSendToLpInternal( cmlLpHandle * aHandle, stlBool aIsLast, stlErrorStack * aErrorStack )
{
    stlChar  * sBuffer = aHandle->mSendBuffer;
    stlInt64   sPayload = aHandle->mWritePos - sBuffer - CML_LP_HEADER_SIZE;
    // Small datagrams are padded, but the header carries the true length: 10 payload bytes make 37
    // with the header, and if that is under the minimum the rest is filler that the receiver
    // ignores.
    stlInt64   sLength = STL_MAX( aHandle->mWritePos - sBuffer, CML_LP_MIN_DATAGRAM_SIZE );
    stlInt64   sSent = 0;
    stlInt64   sSequence = aHandle->mCommandSequence;
    stlUInt16  sFragment = aHandle->mFragmentCount;
    stlUInt64  sWord;
    stlSize    sSize;

    sBuffer[CML_LP_OFFSET_MARK] = (stlChar)CML_LP_NATIVE_MARK;
    cmlLpEncode( sBuffer + CML_LP_OFFSET_MAJOR, CML_LP_MAJOR_VERSION, 2 );
    cmlLpEncode( sBuffer + CML_LP_OFFSET_MINOR, CML_LP_MINOR_VERSION, 2 );
    cmlLpEncode( sBuffer + CML_LP_OFFSET_PATCH, CML_LP_PATCH_VERSION, 2 );
    cmlLpEncode( sBuffer + CML_LP_OFFSET_CMD_TYPE, (stlUInt16)aHandle->mCommandType, 2 );
    cmlLpEncode( sBuffer + CML_LP_OFFSET_LENGTH, (stlUInt16)sPayload, 2 );
    cmlLpEncode( sBuffer + CML_LP_OFFSET_SESSION, (stlUInt64)aHandle->mSessionId, 8 );

    /* the counters move only once the datagram is out, so a failed send can be repeated */
    if( sFragment == 0 )
    {
        sSequence = sSequence + 1;
    }
    sFragment = (stlUInt16)( sFragment + 1 );

    sWord = ( (stlUInt64)( aIsLast == STL_TRUE ? 1 : 0 ) << CML_LP_LAST_SHIFT )
        | ( (stlUInt64)( sFragment & CML_LP_FRAGMENT_MASK ) << CML_LP_FRAGMENT_SHIFT )
        | ( (stlUInt64)sSequence & CML_LP_SEQUENCE_MASK );
    cmlLpEncode( sBuffer + CML_LP_OFFSET_SEQUENCE, sWord, 8 );

    while( sSent < sLength )
    {
        sSize = (stlSize)( sLength - sSent );
        if( stlSendTo( aHandle->mContext->mSocket,
                       aHandle->mContext->mIoKind,
                       &aHandle->mPeerAddr,
                       0,
                       sBuffer + sSent,
                       &sSize,
                       aErrorStack ) != STL_SUCCESS )
        {
            // Would-block is repeated at once, without waiting, and its error is popped so that a
            // send that succeeds later leaves no trace on the stack. Any other error stays there
            // for the caller.
            STL_TRY( stlGetLastErrorCode( aErrorStack ) == CML_LP_WOULD_BLOCK );
            (void)stlPopError( aErrorStack );
            continue;
        }
        sSent += (stlInt64)sSize;
    }

    aHandle->mCommandSequence = sSequence;
    // Zero makes the next send open a new message; otherwise it continues this one.
    aHandle->mFragmentCount = ( aIsLast == STL_TRUE ) ? 0 : sFragment;
    aHandle->mWritePos = sBuffer + CML_LP_HEADER_SIZE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Sends what is buffered as a fragment with more to follow. The message stays open until
// cmgSendToLp sends its last fragment, which may be empty.
stlStatus cmgFlushToLp( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmgSendToLpInternal( aHandle, STL_FALSE, aErrorStack );
}

stlStatus cmgSendToLp( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmgSendToLpInternal( aHandle, STL_TRUE, aErrorStack );
}

/*
 * Receiving
 */

static void cmlLpDecodeHeader( const stlChar * aData, cmlLpHeader * aHeader )
{
    // Reads the full 27 bytes unchecked, so callers test the received size first. The mark must be
    // known before the other fields, since it decides how they are decoded.
    stlUInt8  sMark = (stlUInt8)aData[CML_LP_OFFSET_MARK];
    stlUInt64 sWord = cmlLpDecode( aData + CML_LP_OFFSET_SEQUENCE, 8, sMark );

    aHeader->mEndian = sMark;
    aHeader->mMajorVersion = (stlInt16)cmlLpDecode( aData + CML_LP_OFFSET_MAJOR, 2, sMark );
    aHeader->mMinorVersion = (stlInt16)cmlLpDecode( aData + CML_LP_OFFSET_MINOR, 2, sMark );
    aHeader->mPatchVersion = (stlInt16)cmlLpDecode( aData + CML_LP_OFFSET_PATCH, 2, sMark );
    aHeader->mCmdType = (stlInt16)cmlLpDecode( aData + CML_LP_OFFSET_CMD_TYPE, 2, sMark );
    // As a signed 16-bit value, a length above 32767 turns negative and is then refused by
    // cmlLpIsWellFormed.
    aHeader->mPayloadLength = (stlInt16)cmlLpDecode( aData + CML_LP_OFFSET_LENGTH, 2, sMark );
    aHeader->mSessionId = (stlInt64)cmlLpDecode( aData + CML_LP_OFFSET_SESSION, 8, sMark );
    aHeader->mSequence = (stlInt64)( sWord & CML_LP_SEQUENCE_MASK );
    aHeader->mFragment = (stlUInt16)( ( sWord >> CML_LP_FRAGMENT_SHIFT ) & CML_LP_FRAGMENT_MASK );
    aHeader->mLastFlag = (stlInt8)( sWord >> CML_LP_LAST_SHIFT );
}

/* A datagram the header describes truthfully: whole header, payload inside it. */
static stlBool cmlLpIsWellFormed( const cmlLpHeader * aHeader, stlSize aSize )
{
    // The order counts: the size is known to cover the header before the header size is
    // subtracted, and the length is known not to be negative before it is cast. A datagram of 100
    // bytes may announce at most 73; announcing less is fine, since senders pad.
    return ( ( aSize >= CML_LP_HEADER_SIZE ) &&
             ( aHeader->mPayloadLength >= 0 ) &&
             ( aHeader->mPayloadLength <= CML_LP_CHUNK_SIZE ) &&
             ( (stlSize)aHeader->mPayloadLength <= aSize - CML_LP_HEADER_SIZE ) ) ? STL_TRUE : STL_FALSE;
}

// All three numbers must match exactly, so a change of the patch version alone already separates
// the two sides.
stlStatus cmpCheckLpProtocolVersion( const cmlLpHeader * aHeader, stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( ( aHeader->mMajorVersion == CML_LP_MAJOR_VERSION ) &&
                   ( aHeader->mMinorVersion == CML_LP_MINOR_VERSION ) &&
                   ( aHeader->mPatchVersion == CML_LP_PATCH_VERSION ),
                   RAMP_ERR_VERSION );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_VERSION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Takes one datagram from whoever sent it and reports the sender. Unlike cmgRecvWithPollSet, it
// turns a malformed datagram into an error instead of waiting for the next. aBuffer must hold
// CML_LP_DATAGRAM_SIZE bytes, and the payload stays in it behind the header.
stlStatus cmlRecvFromLp( cmlLpHandle   * aHandle,
                         stlChar       * aBuffer,
                         stlSockAddr   * aSender,
                         cmlLpHeader   * aHeader,
                         stlErrorStack * aErrorStack )
{
    stlSize sSize = CML_LP_DATAGRAM_SIZE;

    STL_TRY( stlRecvFrom( aHandle->mContext->mSocket, aHandle->mContext->mIoKind, aSender, 0,
                          aBuffer, &sSize, STL_FALSE, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sSize >= CML_LP_HEADER_SIZE, RAMP_ERR_PROTOCOL );
    cmlLpDecodeHeader( aBuffer, aHeader );
    STL_TRY_THROW( cmlLpIsWellFormed( aHeader, sSize ) == STL_TRUE, RAMP_ERR_PROTOCOL );
    STL_TRY( cmpCheckLpProtocolVersion( aHeader, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PROTOCOL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Compares family, port and address one by one instead of the whole structure, whose other bytes
// need not agree for the same endpoint. An IPv4 peer does not match its IPv4-mapped IPv6 form,
// because the families differ.
static stlBool cmlLpIsPeer( const stlSockAddr * aPeer, const stlSockAddr * aSender )
{
    if( aPeer->mSa.sa_family != aSender->mSa.sa_family )
    {
        return STL_FALSE;
    }
    if( aPeer->mSa.sa_family == AF_INET )
    {
        return ( ( aPeer->mSa4.sin_port == aSender->mSa4.sin_port ) &&
                 ( aPeer->mSa4.sin_addr.s_addr == aSender->mSa4.sin_addr.s_addr ) ) ? STL_TRUE : STL_FALSE;
    }
    if( aPeer->mSa.sa_family == AF_INET6 )
    {
        return ( ( aPeer->mSa6.sin6_port == aSender->mSa6.sin6_port ) &&
                 ( stlMemcmp( &aPeer->mSa6.sin6_addr, &aSender->mSa6.sin6_addr,
                              STL_SIZEOF( aPeer->mSa6.sin6_addr ) ) == 0 ) ) ? STL_TRUE : STL_FALSE;
    }
    return STL_FALSE;
}

/*
 * Waits for the next datagram from the peer that is well formed; anything
 * else on the socket is dropped.  Returns its size in aSize.
 */
static stlStatus cmgRecvWithPollSet( cmlLpHandle   * aHandle,
                                     cmlLpHeader   * aHeader,
                                     stlErrorStack * aErrorStack )
{
    stlSockAddr   sSender;
    stlSize       sSize;
    stlInt32      sReady = 0;
    stlPollFd   * sResults = NULL;
    stlBool       sTimedOut = STL_FALSE;

    while( STL_TRUE )
    {
        // mTimeout bounds each wait for a datagram, not the whole reply.
        STL_TRY( stlPollPollSet( &aHandle->mPollSet, aHandle->mTimeout, &sReady, &sResults, &sTimedOut,
                                 aErrorStack ) == STL_SUCCESS );
        STL_TRY_THROW( sTimedOut == STL_FALSE, RAMP_ERR_TIMEOUT );

        // stlRecvFrom takes the capacity in sSize and returns the received size in it, so it must
        // be set again on every pass.
        sSize = (stlSize)aHandle->mRecvBufferSize;
        stlMemset( &sSender, 0, STL_SIZEOF( sSender ) );
        STL_TRY( stlRecvFrom( aHandle->mContext->mSocket, aHandle->mContext->mIoKind, &sSender, 0,
                              aHandle->mRecvBuffer, &sSize, STL_FALSE, aErrorStack ) == STL_SUCCESS );

        // The sender is checked before anything is decoded, so a datagram from elsewhere with
        // another version is dropped and cannot fail the wait.
        if( cmlLpIsPeer( &aHandle->mPeerAddr, &sSender ) == STL_FALSE )
        {
            continue;
        }
        if( sSize < CML_LP_HEADER_SIZE )
        {
            continue;
        }
        cmlLpDecodeHeader( aHandle->mRecvBuffer, aHeader );
        if( cmlLpIsWellFormed( aHeader, sSize ) == STL_FALSE )
        {
            continue;
        }
        // A version mismatch from the peer itself ends the wait with an error, as waiting longer
        // would not change it.
        STL_TRY( cmpCheckLpProtocolVersion( aHeader, aErrorStack ) == STL_SUCCESS );
        break;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TIMEOUT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Fragments 1..aCount. */
static stlUInt64 cmlLpFragmentMask( stlUInt16 aCount )
{
    // For 3 the result is binary 111, or 7. A count of 64 is handled apart because shifting a
    // 64-bit value by 64 is undefined.
    return ( aCount >= 64 ) ? ~STL_UINT64_C( 0 ) : ( ( STL_UINT64_C( 1 ) << aCount ) - 1 );
}

// Enlarges the reassembly buffer and keeps the fragments already placed, at the same offsets.
// aCapacity must not be below the present capacity, as the old content is copied whole. A failed
// allocation leaves the old buffer in use. mReadPos and mReadEnd are not moved along;
// cmgRecvFromLpResult sets them anew when the reply is complete.
static stlStatus cmlLpGrowPayload( cmlLpHandle * aHandle, stlInt64 aCapacity, stlErrorStack * aErrorStack )
{
    void * sBuffer = NULL;

    STL_TRY( stlAllocDynamicMem( aHandle->mAllocator, (stlInt32)aCapacity, &sBuffer, aErrorStack ) == STL_SUCCESS );
    stlMemset( sBuffer, 0, aCapacity );
    if( aHandle->mPayloadBuffer != NULL )
    {
        stlMemmove( sBuffer, aHandle->mPayloadBuffer, aHandle->mPayloadCapacity );
        STL_IGNORE( stlFreeDynamicMem( aHandle->mAllocator, aHandle->mPayloadBuffer ) );
    }
    aHandle->mPayloadBuffer = (stlChar *)sBuffer;
    aHandle->mPayloadCapacity = aCapacity;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Reassembly of one reply.  A fragment counts once however often it
 * arrives (one bit each), and the reply is whole only when every fragment
 * from 1 to the last one is there: a duplicate cannot stand in for a lost
 * fragment.  A datagram of an older message is ignored, one of a newer
 * message starts over.
 */
stlStatus cmgRecvFromLpResult( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    cmlLpHeader sHeader;
    stlBool     sStarted = STL_FALSE;
    stlInt64    sSequence = 0;
    stlInt16    sCmdType = 0;
    stlUInt64   sReceived = 0;
    stlUInt16   sLastFragment = 0;
    stlInt16    sLastLength = 0;
    stlUInt64   sBit;
    stlChar   * sChunk;

    // The buffer stays with the handle between replies, so in general only the first or a longer
    // reply allocates.
    if( aHandle->mPayloadBuffer == NULL )
    {
        STL_TRY( cmlLpGrowPayload( aHandle, CML_LP_CHUNK_SIZE, aErrorStack ) == STL_SUCCESS );
    }
    aHandle->mReadPos = aHandle->mPayloadBuffer;
    aHandle->mReadEnd = aHandle->mPayloadBuffer;

    // With fragment 3 known as the last, the mask is 7. Fragments 1 and 3 give binary 101, or 5,
    // and the loop goes on until fragment 2 makes it 7. While no last fragment was seen, the
    // length of the reply is unknown.
    while( ( sLastFragment == 0 ) || ( sReceived != cmlLpFragmentMask( sLastFragment ) ) )
    {
        STL_TRY( cmgRecvWithPollSet( aHandle, &sHeader, aErrorStack ) == STL_SUCCESS );

        // Fragments are numbered from 1. Zero would give a negative shift and a place before the
        // buffer.
        if( sHeader.mFragment == 0 )
        {
            continue;
        }
        if( ( sStarted == STL_TRUE ) && ( sHeader.mSequence < sSequence ) )
        {
            continue;
        }
        // A newer sequence drops all that was gathered: if 42 arrives while 41 is incomplete, only
        // fragments of 42 count from then on. The last-fragment number has to go too, or the new
        // reply would be measured by the old one's length.
        if( ( sStarted == STL_FALSE ) || ( sHeader.mSequence > sSequence ) )
        {
            sStarted = STL_TRUE;
            sSequence = sHeader.mSequence;
            sCmdType = sHeader.mCmdType;
            sReceived = 0;
            sLastFragment = 0;
            sLastLength = 0;
        }

        /* nothing of this message lies beyond its last fragment */
        if( ( sLastFragment != 0 ) && ( sHeader.mFragment > sLastFragment ) )
        {
            continue;
        }
        /* a reply longer than this client takes is refused now, not waited for until the timeout */
        STL_TRY_THROW( sHeader.mFragment <= CML_LP_MAX_REPLY_FRAGMENTS, RAMP_ERR_TOO_LONG );
        sBit = STL_UINT64_C( 1 ) << ( sHeader.mFragment - 1 );
        // A last flag that contradicts what is already known is ignored. If fragment 5 is here and
        // fragment 3 then claims to be the last, bit 4 lies outside the mask 7 and the datagram is
        // dropped. The same goes for a second last fragment with another number.
        if( ( sHeader.mLastFlag != 0 ) &&
            ( ( ( sReceived & ~cmlLpFragmentMask( sHeader.mFragment ) ) != 0 ) ||
              ( ( sLastFragment != 0 ) && ( sLastFragment != sHeader.mFragment ) ) ) )
        {
            continue;
        }

        // The size follows the fragment number, not the count received: if fragment 4 comes first,
        // room for four chunks is made at once. The limit tested above bounds this allocation.
        if( aHandle->mPayloadCapacity < (stlInt64)sHeader.mFragment * CML_LP_CHUNK_SIZE )
        {
            STL_TRY( cmlLpGrowPayload( aHandle, (stlInt64)sHeader.mFragment * CML_LP_CHUNK_SIZE, aErrorStack )
                     == STL_SUCCESS );
        }

        // Each fragment has a fixed place, so the order of arrival does not matter. A fragment
        // shorter than a chunk leaves a gap before the next one, which cmpLpReadRoom steps over.
        sChunk = aHandle->mPayloadBuffer + (stlInt64)( sHeader.mFragment - 1 ) * CML_LP_CHUNK_SIZE;
        stlMemmove( sChunk, aHandle->mRecvBuffer + CML_LP_HEADER_SIZE, sHeader.mPayloadLength );
        /* what a chunk holds past its payload carries nothing, not an older reply's bytes */
        stlMemset( sChunk + sHeader.mPayloadLength, 0, CML_LP_CHUNK_SIZE - sHeader.mPayloadLength );

        aHandle->mReadEndian = sHeader.mEndian;
        sReceived |= sBit;
        if( sHeader.mLastFlag != 0 )
        {
            sLastFragment = sHeader.mFragment;
            sLastLength = sHeader.mPayloadLength;
        }
    }

    // Command type and sequence are published only for a complete reply. Whether it answers the
    // command just sent is not judged here; that is up to cmpIsValidSequence.
    aHandle->mReadCmdType = sCmdType;
    aHandle->mReplySequence = sSequence;
    aHandle->mReadPos = aHandle->mPayloadBuffer;
    // The chunks before the last count in full: with fragment 3 as the last, holding 100 bytes,
    // the message ends at 2 * CML_LP_CHUNK_SIZE + 100.
    aHandle->mReadEnd = aHandle->mPayloadBuffer + (stlInt64)( sLastFragment - 1 ) * CML_LP_CHUNK_SIZE + sLastLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL,
                      "a locator reply of more fragments than the client takes", aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// A reply must carry the command's sequence plus one, so a command sent as 42 is answered by 43.
// The mask applies the same wrap as the header word: after the highest sequence comes 0.
// Meaningful only after cmgRecvFromLpResult has set mReplySequence.
stlBool cmpIsValidSequence( cmlLpHandle * aHandle )
{
    return ( aHandle->mReplySequence ==
             (stlInt64)( ( (stlUInt64)aHandle->mCommandSequence + 1 ) & CML_LP_SEQUENCE_MASK ) ) ?
        STL_TRUE : STL_FALSE;
}

void cmpBeginReadLp( cmlLpHandle * aHandle, cmpCursor * aCursor )
{
    // The cursor ends with its chunk, not with the message. A position 5 bytes into the second
    // chunk gives sChunk 1 and an end at 2 * CML_LP_CHUNK_SIZE; the true end of the data is tested
    // by cmpLpReadRoom.
    stlInt64 sChunk = ( aHandle->mReadPos - aHandle->mPayloadBuffer ) / CML_LP_CHUNK_SIZE;

    aCursor->mPos = aHandle->mReadPos;
    aCursor->mEnd = aHandle->mPayloadBuffer + ( sChunk + 1 ) * CML_LP_CHUNK_SIZE;
}

// Without this the next cmpBeginReadLp would start from an older position and read the same fields
// again.
void cmpEndReadLp( cmlLpHandle * aHandle, cmpCursor * aCursor )
{
    aHandle->mReadPos = aCursor->mPos;
}

// Compares with the end of the message, so it still holds in the gap at the end of a chunk when
// another fragment follows.
stlBool cmpIsReadable( cmlLpHandle * aHandle, cmpCursor * aCursor )
{
    return ( aCursor->mPos < aHandle->mReadEnd ) ? STL_TRUE : STL_FALSE;
}

/*
 * Fields
 */

static stlStatus cmpLpWriteRoom( cmlLpHandle   * aHandle,
                                 cmpCursor     * aCursor,
                                 stlInt64        aSize,
                                 stlErrorStack * aErrorStack )
{
    // An item is not split between fragments: if it does not fit, the datagram goes out as it
    // stands and the item opens the next one. With 3 bytes left, a 4-byte integer moves on whole.
    // The room is not tested again after the flush, so aSize must fit an empty datagram.
    if( aCursor->mEnd - aCursor->mPos >= aSize )
    {
        return STL_SUCCESS;
    }

    // The flush takes its payload length from mWritePos, so the cursor's progress has to be stored
    // first; afterwards the cursor must be set up again.
    aHandle->mWritePos = aCursor->mPos;
    STL_TRY( cmgFlushToLp( aHandle, aErrorStack ) == STL_SUCCESS );
    cmpBeginWriteLp( aHandle, aCursor );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Integers have a fixed width here, without a varint form, so the reader has to ask for the same
// width.
static stlStatus cmpLpWriteInteger( cmlLpHandle   * aHandle,
                                    cmpCursor     * aCursor,
                                    stlUInt64       aValue,
                                    stlInt32        aWidth,
                                    stlErrorStack * aErrorStack )
{
    STL_TRY( cmpLpWriteRoom( aHandle, aCursor, aWidth, aErrorStack ) == STL_SUCCESS );
    cmlLpEncode( aCursor->mPos, aValue, aWidth );
    aCursor->mPos += aWidth;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmpWriteLpInt8( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt8 aValue, stlErrorStack * aErrorStack )
{
    return cmpLpWriteInteger( aHandle, aCursor, (stlUInt8)aValue, 1, aErrorStack );
}

stlStatus cmpWriteLpInt16( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt16 aValue, stlErrorStack * aErrorStack )
{
    return cmpLpWriteInteger( aHandle, aCursor, (stlUInt16)aValue, 2, aErrorStack );
}

stlStatus cmpWriteLpInt32( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt32 aValue, stlErrorStack * aErrorStack )
{
    return cmpLpWriteInteger( aHandle, aCursor, (stlUInt32)aValue, 4, aErrorStack );
}

stlStatus cmpWriteLpInt64( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt64 aValue, stlErrorStack * aErrorStack )
{
    return cmpLpWriteInteger( aHandle, aCursor, (stlUInt64)aValue, 8, aErrorStack );
}

// Writes no length of its own, so the reader must know it from elsewhere to call cmpReadLpBytes.
stlStatus cmpWriteLpBytes( cmlLpHandle   * aHandle,
                           cmpCursor     * aCursor,
                           const stlChar * aBytes,
                           stlInt64        aLength,
                           stlErrorStack * aErrorStack )
{
    /* bytes that travel as one item fit one chunk */
    STL_TRY_THROW( ( aLength >= 0 ) && ( aLength <= CML_LP_CHUNK_SIZE ), RAMP_ERR_LENGTH );

    STL_TRY( cmpLpWriteRoom( aHandle, aCursor, aLength, aErrorStack ) == STL_SUCCESS );
    stlMemmove( aCursor->mPos, aBytes, aLength );
    aCursor->mPos += aLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_STRING_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// An int16 length and then the bytes, without a NUL. A NULL text goes out as length 0, so the
// reader cannot tell it from an empty one. The length is checked before anything is written, which
// leaves no half field behind on refusal. Length and text may land in different fragments.
stlStatus cmpWriteLpString( cmlLpHandle   * aHandle,
                            cmpCursor     * aCursor,
                            const stlChar * aText,
                            stlErrorStack * aErrorStack )
{
    stlInt64 sLength = ( aText == NULL ) ? 0 : stlStrlen( aText );

    /* one string's bytes must fit one chunk, and its length an int16 */
    STL_TRY_THROW( sLength <= CML_LP_CHUNK_SIZE, RAMP_ERR_LENGTH );
    STL_TRY( cmpWriteLpInt16( aHandle, aCursor, (stlInt16)sLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpBytes( aHandle, aCursor, aText, sLength, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_STRING_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Makes aCursor point at aSize bytes of the message: in the current chunk
 * when they fit there, else at the start of the next.  Bytes beyond the
 * reassembled message fail the read.
 */
static stlStatus cmpLpReadRoom( cmlLpHandle   * aHandle,
                                cmpCursor     * aCursor,
                                stlInt64        aSize,
                                stlErrorStack * aErrorStack )
{
    // Mirrors cmpLpWriteRoom: what the writer moved to a new fragment is looked for at the start
    // of the next chunk. With 3 bytes left and a 4-byte integer wanted, those 3 bytes are skipped.
    if( aCursor->mEnd - aCursor->mPos < aSize )
    {
        aCursor->mPos = aCursor->mEnd;
        aCursor->mEnd = aCursor->mEnd + CML_LP_CHUNK_SIZE;
        aHandle->mReadPos = aCursor->mPos;
    }

    // Three separate cases fail here: a negative size, an item larger than one chunk, and an item
    // that runs past the received data. Stepping beyond the last chunk is caught by the third
    // test, before a byte there is read.
    STL_TRY_THROW( ( aSize >= 0 ) && ( aSize <= aCursor->mEnd - aCursor->mPos ) &&
                   ( aSize <= aHandle->mReadEnd - aCursor->mPos ),
                   RAMP_ERR_LENGTH );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_STRING_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Decodes by the sender's mark, not by this host's order. The cursor moves only after the room was
// confirmed, and a failure leaves aValue as it was.
static stlStatus cmpLpReadInteger( cmlLpHandle   * aHandle,
                                   cmpCursor     * aCursor,
                                   stlUInt64     * aValue,
                                   stlInt32        aWidth,
                                   stlErrorStack * aErrorStack )
{
    STL_TRY( cmpLpReadRoom( aHandle, aCursor, aWidth, aErrorStack ) == STL_SUCCESS );
    *aValue = cmlLpDecode( aCursor->mPos, aWidth, aHandle->mReadEndian );
    aCursor->mPos += aWidth;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The zero-extended value gets its sign back in the cast: the byte 0xFF arrives as 255 and becomes
// -1. The wider readers below work the same way.
stlStatus cmpReadLpInt8( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt8 * aValue, stlErrorStack * aErrorStack )
{
    stlUInt64 sValue = 0;

    STL_TRY( cmpLpReadInteger( aHandle, aCursor, &sValue, 1, aErrorStack ) == STL_SUCCESS );
    *aValue = (stlInt8)sValue;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmpReadLpInt16( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt16 * aValue, stlErrorStack * aErrorStack )
{
    stlUInt64 sValue = 0;

    STL_TRY( cmpLpReadInteger( aHandle, aCursor, &sValue, 2, aErrorStack ) == STL_SUCCESS );
    *aValue = (stlInt16)sValue;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmpReadLpInt32( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt32 * aValue, stlErrorStack * aErrorStack )
{
    stlUInt64 sValue = 0;

    STL_TRY( cmpLpReadInteger( aHandle, aCursor, &sValue, 4, aErrorStack ) == STL_SUCCESS );
    *aValue = (stlInt32)sValue;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmpReadLpInt64( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt64 * aValue, stlErrorStack * aErrorStack )
{
    stlUInt64 sValue = 0;

    STL_TRY( cmpLpReadInteger( aHandle, aCursor, &sValue, 8, aErrorStack ) == STL_SUCCESS );
    *aValue = (stlInt64)sValue;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Text of aLength bytes: as much as the buffer holds with its NUL is kept,
 * and the cursor passes the whole text.
 */
static stlStatus cmpLpReadText( cmlLpHandle   * aHandle,
                                cmpCursor     * aCursor,
                                stlInt64        aLength,
                                stlChar       * aBuffer,
                                stlInt64        aBufferSize,
                                stlErrorStack * aErrorStack )
{
    stlInt64 sKept;

    STL_TRY( cmpLpReadRoom( aHandle, aCursor, aLength, aErrorStack ) == STL_SUCCESS );
    // One byte is kept for the NUL, so aBufferSize must be at least 1. A text of 300 bytes in a
    // buffer of 256 keeps 255, while the cursor moves on by 300 to the next field.
    sKept = STL_MIN( aLength, aBufferSize - 1 );
    stlMemmove( aBuffer, aCursor->mPos, sKept );
    aBuffer[sKept] = '\0';
    aCursor->mPos += aLength;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Refuses a text that is too long instead of cutting it. Requiring sLength to be below aBufferSize
// leaves room for the NUL, so cmpLpReadText keeps every byte. On refusal the cursor is already
// past the length.
stlStatus cmpReadLpString( cmlLpHandle   * aHandle,
                           cmpCursor     * aCursor,
                           stlChar       * aBuffer,
                           stlInt64        aBufferSize,
                           stlInt64        aMaxLength,
                           stlErrorStack * aErrorStack )
{
    stlInt16 sLength = 0;

    STL_TRY( cmpReadLpInt16( aHandle, aCursor, &sLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( sLength >= 0 ) && ( sLength <= aMaxLength ) && ( sLength < aBufferSize ), RAMP_ERR_LENGTH );
    STL_TRY( cmpLpReadText( aHandle, aCursor, sLength, aBuffer, aBufferSize, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_STRING_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Returns a copy in region memory, which lives as long as the region and does not depend on the
// next reply. The extra byte holds a NUL that is not part of the message; a length of 0 still
// yields a one-byte block.
stlStatus cmpReadLpBytes( cmlLpHandle   * aHandle,
                          cmpCursor     * aCursor,
                          stlInt64        aLength,
                          stlChar      ** aBytes,
                          stlRegionMem  * aRegionMem,
                          stlErrorStack * aErrorStack )
{
    void * sBlock = NULL;

    /* the bytes are in the message before the length sizes anything */
    STL_TRY( cmpLpReadRoom( aHandle, aCursor, aLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlAllocRegionMem( aRegionMem, (stlInt32)( aLength + 1 ), &sBlock, aErrorStack ) == STL_SUCCESS );
    stlMemmove( sBlock, aCursor->mPos, aLength );
    ( (stlChar *)sBlock )[aLength] = '\0';
    aCursor->mPos += aLength;
    *aBytes = (stlChar *)sBlock;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * LP error result
 */

stlStatus cmpWriteLpErrorResult( cmlLpHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack )
{
    stlInt32       sDepth = stlGetErrorStackDepth( aErrorStack );
    stlErrorData * sData;
    stlInt16       sIterator = 0;
    stlInt64       sLength;

    // An empty stack is a single status byte, with no count after it.
    if( sDepth <= 0 )
    {
        return cmpWriteLpInt8( aHandle, aCursor, CML_LP_RESULT_NO_ERROR, aErrorStack );
    }

    STL_TRY( cmpWriteLpInt8( aHandle, aCursor, CML_LP_RESULT_ERRORS, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt8( aHandle, aCursor, (stlInt8)sDepth, aErrorStack ) == STL_SUCCESS );

    // Each record holds the external code, the error code, the message and the detail. sDepth
    // counts down beside the iterator, which keeps the records within the number announced.
    for( sData = stlGetFirstErrorData( aErrorStack, &sIterator ), sDepth = stlGetErrorStackDepth( aErrorStack );
         ( sData != NULL ) && ( sDepth > 0 );
         sData = stlGetNextErrorData( aErrorStack, &sIterator ), sDepth-- )
    {
        STL_TRY( cmpWriteLpInt32( aHandle, aCursor, sData->mExternalErrorCode, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpWriteLpInt32( aHandle, aCursor, sData->mErrorCode, aErrorStack ) == STL_SUCCESS );
        sLength = stlStrlen( sData->mErrorMessage );
        // The text lengths are int32 here, as cmpReadLpErrorResult reads them; cmpWriteLpString
        // would send an int16 and shift all that follows.
        STL_TRY( cmpWriteLpInt32( aHandle, aCursor, (stlInt32)sLength, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpLpWriteRoom( aHandle, aCursor, sLength, aErrorStack ) == STL_SUCCESS );
        stlMemmove( aCursor->mPos, sData->mErrorMessage, sLength );
        aCursor->mPos += sLength;
        sLength = stlStrlen( sData->mDetailErrorMessage );
        STL_TRY( cmpWriteLpInt32( aHandle, aCursor, (stlInt32)sLength, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpLpWriteRoom( aHandle, aCursor, sLength, aErrorStack ) == STL_SUCCESS );
        stlMemmove( aCursor->mPos, sData->mDetailErrorMessage, sLength );
        aCursor->mPos += sLength;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Zero passes. The error is pushed here, so callers need only hand the failure on.
stlStatus cmlLpCheckCount( stlInt64 aCount, stlErrorStack * aErrorStack )
{
    if( aCount >= 0 )
    {
        return STL_SUCCESS;
    }
    stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL,
                  "a negative count in a locator message", aErrorStack );
    return STL_FAILURE;
}

/*
 * The records are pushed with level abort; a length that the rest of the
 * message cannot hold fails the read (24006) instead of being trusted.  A
 * negative status or count fails it too (24001): taken for "no errors" it
 * would hide what the service reported.
 */
stlStatus cmpReadLpErrorResult( cmlLpHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack )
{
    stlErrorData sData;
    stlInt8      sStatus = 0;
    stlInt8      sCount = 0;
    stlInt32     sLength = 0;

    // Success means the result was read, not that the service reported none: its errors are then
    // on aErrorStack, where the caller must look for them.
    STL_TRY( cmpReadLpInt8( aHandle, aCursor, &sStatus, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlLpCheckCount( sStatus, aErrorStack ) == STL_SUCCESS );
    // Status 0 ends the result after one byte, matching what cmpWriteLpErrorResult writes for an
    // empty stack; a count of 0 ends it after two.
    STL_TRY_THROW( sStatus > 0, RAMP_SUCCESS );
    STL_TRY( cmpReadLpInt8( aHandle, aCursor, &sCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlLpCheckCount( sCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sCount > 0, RAMP_SUCCESS );

    for( stlInt32 i = 0; i < sCount; i++ )
    {
        stlMemset( &sData, 0, STL_SIZEOF( sData ) );
        // The level is not in the message, so it is supplied here. Clearing the record first keeps
        // the previous one's texts out of it.
        sData.mErrorLevel = STL_ERROR_LEVEL_ABORT;
        STL_TRY( cmpReadLpInt32( aHandle, aCursor, &sData.mExternalErrorCode, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadLpInt32( aHandle, aCursor, &sData.mErrorCode, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadLpInt32( aHandle, aCursor, &sLength, aErrorStack ) == STL_SUCCESS );
        // Cuts a text too long for the record but passes all of it, so the next field is still
        // read from the right place.
        STL_TRY( cmpLpReadText( aHandle, aCursor, sLength, sData.mErrorMessage, STL_MAX_ERROR_MESSAGE,
                                aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadLpInt32( aHandle, aCursor, &sLength, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpLpReadText( aHandle, aCursor, sLength, sData.mDetailErrorMessage, STL_MAX_ERROR_DETAIL,
                                aErrorStack ) == STL_SUCCESS );
        // Pushed one by one: when a later record fails to read, the earlier ones stay on the stack
        // along with that error.
        stlPushErrorData( &sData, aErrorStack );
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
