/*
 * stnIbImpl.cpp: binding of the InfiniBand shim library into the
 * process-wide function table.
 *
 * The table is filled on the first use of the InfiniBand kind and never
 * emptied; the library is never closed.  A binding that fails leaves the
 * slots it filled and is tried again, from the first name, by the next
 * operation that finds its slot empty.
 */
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <stnIb.h>

// Every shim call in the transport below goes through this table, which is shared by the whole
// process and read with acquire loads. stnIbGetFunc binds it when the slot asked for is empty,
// while the two create operations bind it through stnRcNewResource before their first shim call. A
// connection then goes from create, through an exchange of window sizes, to stnRcSend and
// stnRcRecv, and ends in stnRcClose. These later calls take the table as filled, because a
// resource exists only after a complete binding.
void * gIbCallback[STN_IB_SLOT_COUNT];

// Read anew at each binding attempt, so a change to this pointer matters only to bindings that
// start after it.
const stlChar * gStnIbLibraryName = STN_IB_LIBRARY_NAME;

namespace
{

// Room for a symbol name of 31 characters and its terminator. A longer entry in STN_IB_SLOTS needs
// a larger buffer, or the lookup would ask for a name that is cut short.
#define STN_IB_SYMBOL_BUFFER_SIZE  32

// Turns each entry of STN_IB_SLOTS into its own spelling as a string, so the name list follows the
// slot list and the symbol looked up for an index belongs to the same index of gIbCallback.
#define STN_IB_SLOT_NAME( aName )  #aName,
constexpr const stlChar * STN_IB_SLOT_NAMES[STN_IB_SLOT_COUNT] =
{
    STN_IB_SLOTS( STN_IB_SLOT_NAME )
};
#undef STN_IB_SLOT_NAME

/* The three send names are looked up before the two read names. */
constexpr stlInt32 STN_IB_LOOKUP_ORDER_SWAP_FIRST = STN_IB_SLOT_stnRRead;

// Maps a lookup step to a slot without changing the slot numbers. With F as the slot of stnRRead,
// steps F, F+1 and F+2 give slots F+2, F+3 and F+4, and steps F+3 and F+4 give slots F and F+1.
// The five steps cover the five slots once each, so no slot is left out. This relies on the two
// read slots and the three send slots being neighbours in that order.
stlInt32 stnIbLookupSlot( stlInt32 aStep )
{
    if( ( aStep >= STN_IB_LOOKUP_ORDER_SWAP_FIRST ) && ( aStep < STN_IB_LOOKUP_ORDER_SWAP_FIRST + 3 ) )
    {
        return aStep + 2;    /* stnRSend, stnRSendTo, stnRSendMsg */
    }
    if( ( aStep >= STN_IB_LOOKUP_ORDER_SWAP_FIRST + 3 ) && ( aStep < STN_IB_LOOKUP_ORDER_SWAP_FIRST + 5 ) )
    {
        return aStep - 3;    /* stnRRead, stnRReadV */
    }
    return aStep;
}

/* Two threads that need the table at once bind it one after the other. */
pthread_mutex_t gStnIbBindLock = PTHREAD_MUTEX_INITIALIZER;

}  // namespace

// Opens the library and fills the slots one at a time under the bind lock. The table is not looked
// at again once the lock is held, so a thread that had to wait goes through the whole lookup
// itself and stores over the slots. Readers take no lock, so they may see a table that is partly
// filled.
stlStatus stnIbInitCallback( stlErrorStack * aErrorStack )
{
    stlDsoHandle    sLibrary = NULL;
    stlDsoSymHandle sSymbol  = NULL;
    stlChar         sName[STN_IB_SYMBOL_BUFFER_SIZE];
    stlInt32        sStep;
    stlInt32        sSlot;
    stlBool         sLocked  = STL_FALSE;

    (void)pthread_mutex_lock( &gStnIbBindLock );
    // Both failure jumps below happen with the lock held. The flag carries that fact to the shared
    // failure exit, which must release the lock or the next binding would wait forever.
    sLocked = STL_TRUE;

    STL_TRY( stlOpenLibrary( gStnIbLibraryName, &sLibrary, aErrorStack ) == STL_SUCCESS );

    for( sStep = 0; sStep < STN_IB_SLOT_COUNT; sStep++ )
    {
        sSlot = stnIbLookupSlot( sStep );
        (void)stlSnprintf( sName, sizeof( sName ), "%s", STN_IB_SLOT_NAMES[sSlot] );
        // The first name that is not found ends the binding. Slots stored in earlier steps keep
        // their values, which is why stnIbIsBound has to look at the whole table and not at a
        // single slot.
        STL_TRY( stlGetSymbol( sLibrary, sName, &sSymbol, aErrorStack ) == STL_SUCCESS );
        // The release store pairs with the acquire loads elsewhere: a thread that reads a non-null
        // pointer without the lock also sees the memory effects that came before the store.
        __atomic_store_n( &gIbCallback[sSlot], sSymbol, __ATOMIC_RELEASE );
    }

    sLocked = STL_FALSE;
    (void)pthread_mutex_unlock( &gStnIbBindLock );

    return STL_SUCCESS;

    STL_FINISH;

    if( sLocked == STL_TRUE )
    {
        (void)pthread_mutex_unlock( &gStnIbBindLock );
    }

    return STL_FAILURE;
}

// Returns the function of one slot, binding the whole table if that slot is still empty. aSlot is
// used as an index as it comes, so it must be below STN_IB_SLOT_COUNT. On failure *aFunc is left
// untouched. A slot filled by a binding that later failed is handed out without a new attempt.
stlStatus stnIbGetFunc( stnIbSlot aSlot, void ** aFunc, stlErrorStack * aErrorStack )
{
    void * sFunc = __atomic_load_n( &gIbCallback[aSlot], __ATOMIC_ACQUIRE );

    if( sFunc == NULL )
    {
        STL_TRY( stnIbInitCallback( aErrorStack ) == STL_SUCCESS );
        // The first load saw an empty slot, so the pointer has to be read again after the binding
        // has stored it.
        sFunc = __atomic_load_n( &gIbCallback[aSlot], __ATOMIC_ACQUIRE );
    }

    *aFunc = sFunc;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Reliable-connection transport: messages move through fixed windows of
 * registered memory; every window is registered once per connection.
 */
namespace
{

#define STN_RC_DETAIL_SIZE  256

// Loads a slot and casts it to the type named after the function with Func added. It neither binds
// nor tests for null, so it may be used only once the table is complete, which stnRcNewResource
// makes sure of before a resource exists.
#define STN_RC_FUNC( aName )  ( (aName##Func)__atomic_load_n( &gIbCallback[STN_IB_SLOT_##aName], __ATOMIC_ACQUIRE ) )

/* The connection parameters both sides use. */
void stnRcFillConnParam( stnRdmaConnParam * aParam )
{
    memset( aParam, 0, sizeof( *aParam ) );
    aParam->mResponderResources = 1;
    aParam->mInitiatorDepth     = 1;
    // Both retry counts are three-bit fields in InfiniBand connection setup, so 7 is the largest
    // value they hold. For the receiver-not-ready count, 7 means retrying without limit: a message
    // that arrives while the peer has no receive window posted is tried again and does not break
    // the connection.
    aParam->mRetryCount         = 7;
    aParam->mRnrRetryCount      = 7;
}

// Tells whether the table is complete. One empty slot is enough for the answer to be no, since a
// failed binding can leave any number of leading steps done.
stlBool stnIbIsBound()
{
    for( stlInt32 i = 0; i < STN_IB_SLOT_COUNT; i++ )
    {
        if( __atomic_load_n( &gIbCallback[i], __ATOMIC_ACQUIRE ) == NULL )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

void stnRcPushIbError( stlInt32 aErrorCode, const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, aDetail, aErrorStack );
}

/* A wait that timed out after some bytes moved ends the call with them: the timeout is taken off. */
stlBool stnRcEndsOnTimeout( stlInt64 aMoved, stlErrorStack * aErrorStack )
{
    // Both conditions are needed. With nothing moved the timeout must reach the caller as a
    // failure, and any other error must stay on the stack even when bytes have moved. Only the
    // last error is looked at and taken off, so the timeout has to be the newest entry.
    if( ( aMoved > 0 ) && ( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_OPERATION_TIMED_OUT ) )
    {
        (void)stlPopError( aErrorStack );
        return STL_TRUE;
    }
    return STL_FALSE;
}

/* The client's details carry errno; the server's get the system-error suffix. */
void stnRcPushStepError( stlBool         aIsServer,
                         const stlChar * aClientFormat,
                         const stlChar * aServerDetail,
                         stlInt32        aErrNo,
                         stlErrorStack * aErrorStack )
{
    // Only one of the two texts is used per call, so callers that serve one side pass NULL for the
    // other. aClientFormat must hold exactly one integer conversion, for errno. errno comes in as
    // an argument because the calls made here could change it.
    stlChar sDetail[STN_RC_DETAIL_SIZE];

    if( aIsServer == STL_TRUE )
    {
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, aServerDetail, aErrorStack );
        steSetSystemError( aErrNo, "stnRcCreateForServer", aErrorStack );
    }
    else
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), aClientFormat, aErrNo );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
}

// Reports an event of the wrong kind by name and number. The event is passed by value, so nothing
// here touches the event record, which stays with the caller for acknowledgement.
void stnRcPushWrongEvent( stlInt32        aErrorCode,
                          const stlChar * aExpected,
                          stlInt32        aEvent,
                          stlErrorStack * aErrorStack )
{
    stlChar         sDetail[STN_RC_DETAIL_SIZE];
    const stlChar * sName = STN_RC_FUNC( stnRdmaCmEventStr )( aEvent );

    (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma event: expect %s, received %s(%d)",
                       aExpected, sName, aEvent );
    stnRcPushIbError( aErrorCode, sDetail, aErrorStack );
}

/* What a create operation has made so far, released in one place on failure. */
typedef struct stnRcBuild
{
    // The caller zeroes the whole record first, so a null member means not made yet and
    // stnRcReleaseBuild can run after a failure at any step. Once a create succeeds the record is
    // dropped and ownership goes to the resource.
    stnRcResource       * mResource;
    stnRdmaEventChannel * mChannel;
    // Used by the server side only. The id of the connection itself is kept in mResource->mCmId on
    // both sides.
    stnRdmaCmId         * mListenId;
    stnRdmaCmEvent      * mEvent;      /* taken and not yet acknowledged */
    // The buffers are tracked here because each exists before its memory region does. After a
    // successful create they are reached through the mAddr of mSendMr and mRecvMr, which is how
    // stnRcClose finds them.
    void                * mSendBuffer;
    void                * mRecvBuffer;
    stlBool               mQpCreated;
} stnRcBuild;

/*
 * Releases a failed create's resources: the queue pair goes first, so that
 * the device no longer writes into a window buffer when it is freed.
 */
void stnRcReleaseBuild( stnRcBuild * aBuild )
{
    stnRcResource * sRes = aBuild->mResource;

    // An event still held is acknowledged before any id is destroyed, because rdma_destroy_id
    // waits until the events of its id have been acknowledged.
    if( aBuild->mEvent != NULL )
    {
        (void)STN_RC_FUNC( stnRdmaCmAckCmEvent )( aBuild->mEvent );
    }
    if( sRes != NULL )
    {
        if( ( aBuild->mQpCreated == STL_TRUE ) && ( sRes->mCmId != NULL ) )
        {
            STN_RC_FUNC( stnRdmaCmDestroyQp )( sRes->mCmId );
        }
        // Regions are deregistered before their buffers are freed, since the device may use the
        // memory for as long as it is registered. A buffer whose registration failed has no region
        // and is still freed below.
        if( sRes->mSendMr != NULL )
        {
            (void)STN_RC_FUNC( stnIbvDeregMr )( sRes->mSendMr );
        }
        if( sRes->mRecvMr != NULL )
        {
            (void)STN_RC_FUNC( stnIbvDeregMr )( sRes->mRecvMr );
        }
        if( sRes->mCmId != NULL )
        {
            (void)STN_RC_FUNC( stnRdmaCmDestroyId )( sRes->mCmId );
        }
    }
    if( aBuild->mSendBuffer != NULL )
    {
        stlFreeHeap( aBuild->mSendBuffer );
    }
    if( aBuild->mRecvBuffer != NULL )
    {
        stlFreeHeap( aBuild->mRecvBuffer );
    }
    if( aBuild->mListenId != NULL )
    {
        (void)STN_RC_FUNC( stnRdmaCmDestroyId )( aBuild->mListenId );
    }
    if( sRes != NULL )
    {
        stlFreeHeap( sRes );
    }
    // The channel goes last because both the connection id and the listening id report through it
    // and must be gone before it is destroyed.
    if( aBuild->mChannel != NULL )
    {
        STN_RC_FUNC( stnRdmaCmDestroyEventChannel )( aBuild->mChannel );
    }
}

/* Takes the next connection-manager event, which must be aExpected. */
stlStatus stnRcExpectEvent( stnRcBuild    * aBuild,
                            stlBool         aIsServer,
                            stlInt32        aExpected,
                            const stlChar * aExpectedName,
                            stlInt32        aWrongCode,
                            stlErrorStack * aErrorStack )
{
    // Takes the event into aBuild->mEvent, where it stays until stnRcAckEvent. Each successful
    // call must be followed by that acknowledgement before the next event is taken, because the
    // next one overwrites the pointer.
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmGetCmEvent )( aBuild->mChannel, &aBuild->mEvent ) == 0, RAMP_ERR_GET );

    if( aBuild->mEvent->mEvent != aExpected )
    {
        // The unexpected event is not acknowledged here. It stays in aBuild->mEvent, and the
        // release that follows a failed create acknowledges it.
        stnRcPushWrongEvent( aWrongCode, aExpectedName, aBuild->mEvent->mEvent, aErrorStack );
        STL_TRY( STL_FALSE );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_GET )
    {
        // No event was delivered, so the pointer is cleared to keep stnRcReleaseBuild from
        // acknowledging one.
        aBuild->mEvent = NULL;
        stnRcPushStepError( aIsServer, "rdma_get_cm_event returns errno [%d]", "rdma_get_cm_event", errno,
                            aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stnRcAckEvent( stnRcBuild * aBuild, stlBool aIsServer, stlErrorStack * aErrorStack )
{
    /* an event whose acknowledgement failed is still held: the release acknowledges it */
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmAckCmEvent )( aBuild->mEvent ) == 0, RAMP_ERR_ACK );
    // Acknowledging frees the event, so its contents must not be read after this point. Clearing
    // the pointer also stops the release from acknowledging it twice.
    aBuild->mEvent = NULL;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ACK )
    {
        stnRcPushStepError( aIsServer, "rdma_ack_cm_event returns errno [%d]", "rdma_ack_cm_event", errno,
                            aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Refuses a window size equal to STN_RC_MIN_WINDOW_SIZE as well as smaller ones. The window counts
// are not looked at here. It runs before anything is allocated, so its failure leaves nothing to
// release.
stlStatus stnRcCheckWindowSizes( stlUInt32 aSendWindowSize, stlUInt32 aRecvWindowSize, stlErrorStack * aErrorStack )
{
    stlChar sDetail[STN_RC_DETAIL_SIZE];

    if( ( aSendWindowSize <= STN_RC_MIN_WINDOW_SIZE ) || ( aRecvWindowSize <= STN_RC_MIN_WINDOW_SIZE ) )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma invalid param: aSendWindowSize[%u], aRecvWindowSize[%u]",
                           aSendWindowSize, aRecvWindowSize );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, sDetail, aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

/* Takes the record from the heap, zeroed, with the windows and the default times. */
stlStatus stnRcNewResource( stnRcBuild    * aBuild,
                            stlUInt32       aSendWindowSize,
                            stlUInt32       aSendWindowsCount,
                            stlUInt32       aRecvWindowSize,
                            stlUInt32       aRecvWindowsCount,
                            stlErrorStack * aErrorStack )
{
    stnRcResource * sRes = NULL;

    // The whole table is checked because the transport calls the shim through STN_RC_FUNC, which
    // cannot bind a missing slot by itself.
    if( stnIbIsBound() == STL_FALSE )
    {
        STL_TRY( stnIbInitCallback( aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( stlAllocHeap( (void **)&sRes, sizeof( stnRcResource ), aErrorStack ) == STL_SUCCESS );
    memset( sRes, 0, sizeof( *sRes ) );
    sRes->mSendWindowSize   = aSendWindowSize;
    sRes->mSendWindowsCount = aSendWindowsCount;
    sRes->mRecvWindowSize   = aRecvWindowSize;
    sRes->mRecvWindowsCount = aRecvWindowsCount;
    // The spin times stay zero from the memset, so until they are set a wait polls once and then
    // blocks.
    sRes->mSendTimeout      = STN_RC_DEFAULT_TIMEOUT;
    sRes->mRecvTimeout      = STN_RC_DEFAULT_TIMEOUT;
    // Stored as the last step: a failure of this function leaves nothing in aBuild, and for that
    // reason the create operations jump past stnRcReleaseBuild when it fails.
    aBuild->mResource       = sRes;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Queue pair, window regions and the posted receive windows (steps shared by both sides). */
stlStatus stnRcPrepareWindows( stnRcBuild * aBuild, stlBool aIsServer, stlErrorStack * aErrorStack )
{
    // The id must already belong to a device, because the queue pair and both regions are made in
    // its protection domain. That is why the client calls this after resolving the route and the
    // server after taking the id from the connect request.
    stnRcResource  * sRes = aBuild->mResource;
    stnRdmaCmId    * sId  = sRes->mCmId;
    stnIbvQpInitAttr sAttr;
    stlChar        * sWindow;
    stlUInt32        i;

    memset( &sAttr, 0, sizeof( sAttr ) );
    // Each window is one work request with one piece of memory. Since stnRcSend never has more
    // windows in use than mSendWindowsCount, the send queue has room for each post.
    sAttr.mMaxSendWr  = sRes->mSendWindowsCount;
    sAttr.mMaxRecvWr  = sRes->mRecvWindowsCount;
    sAttr.mMaxSendSge = 1;
    sAttr.mMaxRecvSge = 1;
    sAttr.mQpType     = STN_IBV_QPT_RC;
    // Sends complete visibly only if they ask for it. stnRcSend sets STN_IBV_SEND_SIGNALED on each
    // post, as its window accounting depends on the completions.
    sAttr.mSqSigAll   = 0;
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmCreateQp )( sId, sId->mPd, &sAttr ) == 0, RAMP_ERR_QP );
    aBuild->mQpCreated   = STL_TRUE;
    sRes->mMaxInlineData = sAttr.mMaxInlineData;

    // One operand is widened before the multiplication. In 32 bits, 65536 windows of 65536 bytes
    // would wrap to 0 instead of giving 4294967296.
    STL_TRY( stlAllocHeap( &aBuild->mSendBuffer,
                           (stlUInt64)sRes->mSendWindowsCount * sRes->mSendWindowSize,
                           aErrorStack ) == STL_SUCCESS );
    sRes->mSendMr = STN_RC_FUNC( stnIbvRegMr )( sId->mPd, aBuild->mSendBuffer,
                                                (stlSize)sRes->mSendWindowsCount * sRes->mSendWindowSize,
                                                STN_IBV_ACCESS_LOCAL_WRITE );
    STL_TRY_THROW( sRes->mSendMr != NULL, RAMP_ERR_REG );

    STL_TRY( stlAllocHeap( &aBuild->mRecvBuffer,
                           (stlUInt64)sRes->mRecvWindowsCount * sRes->mRecvWindowSize,
                           aErrorStack ) == STL_SUCCESS );
    sRes->mRecvMr = STN_RC_FUNC( stnIbvRegMr )( sId->mPd, aBuild->mRecvBuffer,
                                                (stlSize)sRes->mRecvWindowsCount * sRes->mRecvWindowSize,
                                                STN_IBV_ACCESS_LOCAL_WRITE );
    STL_TRY_THROW( sRes->mRecvMr != NULL, RAMP_ERR_REG );

    // All receive windows are posted before the connection is opened or accepted, so the peer's
    // first message finds a place to land. With windows of 4096 bytes, window 3 starts at offset
    // 12288.
    for( i = 0; i < sRes->mRecvWindowsCount; i++ )
    {
        sWindow = (stlChar *)aBuild->mRecvBuffer + (stlSize)i * sRes->mRecvWindowSize;
        // The window address is passed twice: once as the request's context, which comes back as
        // mWrId in the completion and tells stnRcRecv which window was filled, and once as the
        // memory to write to.
        STL_TRY_THROW( STN_RC_FUNC( stnRdmaPostRecv )( sId, sWindow, sWindow, sRes->mRecvWindowSize,
                                                       sRes->mRecvMr ) == 0, RAMP_ERR_POST );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_QP )
    {
        stnRcPushStepError( aIsServer, "rdma_create_qp returns errno [%d]", "rdma_create_qp", errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_REG )
    {
        stnRcPushStepError( aIsServer, "ibv_reg_mr returns errno [%d]", "ibv_reg_mr", errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_POST )
    {
        stnRcPushStepError( aIsServer, "rdma_post_recv returns errno [%d]", "rdma_post_recv", errno, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* Sends own window sizes and compares the peer's with them. */
stlStatus stnRcExchangeWindowSizes( stnRcResource * aResource, stlBool aIsServer, stlErrorStack * aErrorStack )
{
    // Both sides send first and then receive. This cannot lock up, because each side has posted
    // its receive windows before the connection is established. The message goes through stnRcSend
    // and stnRcRecv, so it uses a window on each side and runs under the default timeouts.
    stlUInt8  sMessage[STN_RC_EXCHANGE_SIZE];
    stlInt64  sLength;
    stlUInt32 sPeerSend;
    stlUInt32 sPeerRecv;
    stlChar   sDetail[STN_RC_DETAIL_SIZE];

    // The sizes are packed by hand with the highest byte first, so hosts of different byte order
    // agree. A size of 65536 travels as 0, 1, 0, 0.
    sMessage[0] = (stlUInt8)( aResource->mSendWindowSize >> 24 );
    sMessage[1] = (stlUInt8)( aResource->mSendWindowSize >> 16 );
    sMessage[2] = (stlUInt8)( aResource->mSendWindowSize >> 8 );
    sMessage[3] = (stlUInt8)aResource->mSendWindowSize;
    sMessage[4] = (stlUInt8)( aResource->mRecvWindowSize >> 24 );
    sMessage[5] = (stlUInt8)( aResource->mRecvWindowSize >> 16 );
    sMessage[6] = (stlUInt8)( aResource->mRecvWindowSize >> 8 );
    sMessage[7] = (stlUInt8)aResource->mRecvWindowSize;

    sLength = STN_RC_EXCHANGE_SIZE;
    STL_TRY( stnRcSend( aResource, sMessage, &sLength, aErrorStack ) == STL_SUCCESS );
    // A short transfer is an error of its own only on the client. The server goes on to the
    // comparison of sizes.
    STL_TRY_THROW( ( aIsServer == STL_TRUE ) || ( sLength == STN_RC_EXCHANGE_SIZE ), RAMP_ERR_SHORT );

    // Bytes that do not arrive then read as zero and not as the sizes this side has just sent.
    memset( sMessage, 0, sizeof( sMessage ) );
    sLength = STN_RC_EXCHANGE_SIZE;
    STL_TRY( stnRcRecv( aResource, sMessage, &sLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( aIsServer == STL_TRUE ) || ( sLength == STN_RC_EXCHANGE_SIZE ), RAMP_ERR_SHORT );

    sPeerSend = ( (stlUInt32)sMessage[0] << 24 ) | ( (stlUInt32)sMessage[1] << 16 ) |
                ( (stlUInt32)sMessage[2] << 8 ) | sMessage[3];
    sPeerRecv = ( (stlUInt32)sMessage[4] << 24 ) | ( (stlUInt32)sMessage[5] << 16 ) |
                ( (stlUInt32)sMessage[6] << 8 ) | sMessage[7];

    // The sizes are compared crosswise: what one side sends must fit exactly what the other
    // receives. If this side sends 4096 and receives 8192, the peer must send 8192 and receive
    // 4096. The window counts are not exchanged and may differ.
    STL_TRY_THROW( ( sPeerRecv == aResource->mSendWindowSize ) && ( sPeerSend == aResource->mRecvWindowSize ),
                   RAMP_ERR_MISMATCH );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SHORT )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma window size exchange moved %ld of %d bytes",
                           sLength, STN_RC_EXCHANGE_SIZE );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_MISMATCH )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma wrong window size: My[%u]->Peer[%u], Peer[%u]->My[%u]",
                           aResource->mSendWindowSize, sPeerRecv, sPeerSend, aResource->mRecvWindowSize );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_MISMATCH, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

}  // namespace

// Connects to a listening peer and returns a resource that is ready for use. Address resolution,
// route resolution and connecting are each started by one call and finished by an event, which is
// checked and acknowledged before the next step. *aResource is written only on success. A failure
// after the record is made releases what exists so far, and a failure before that has nothing to
// release.
stlStatus stnRcCreateForClient( stnRcResource ** aResource,
                                const stlChar  * aLocalHost,
                                const stlChar  * aPeerHost,
                                stlInt32         aPeerPort,
                                stlUInt32        aSendWindowSize,
                                stlUInt32        aSendWindowsCount,
                                stlUInt32        aRecvWindowSize,
                                stlUInt32        aRecvWindowsCount,
                                stlErrorStack  * aErrorStack )
{
    stnRcBuild       sBuild;
    stnRcResource  * sRes;
    stlSockAddr      sLocal;
    stlSockAddr      sPeer;
    stnRdmaConnParam sParam;
    stlChar          sDetail[STN_RC_DETAIL_SIZE];

    memset( &sBuild, 0, sizeof( sBuild ) );

    STL_TRY_THROW( stnRcCheckWindowSizes( aSendWindowSize, aRecvWindowSize, aErrorStack ) == STL_SUCCESS,
                   RAMP_FINISH_NOTHING );
    STL_TRY_THROW( stnRcNewResource( &sBuild, aSendWindowSize, aSendWindowsCount, aRecvWindowSize,
                                     aRecvWindowsCount, aErrorStack ) == STL_SUCCESS, RAMP_FINISH_NOTHING );
    sRes = sBuild.mResource;

    sBuild.mChannel = STN_RC_FUNC( stnRdmaCmCreateEventChannel )();
    STL_TRY_THROW( sBuild.mChannel != NULL, RAMP_ERR_CHANNEL );

    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmCreateId )( sBuild.mChannel, &sRes->mCmId, NULL, STN_RDMA_PS_TCP ) == 0,
                   RAMP_ERR_ID );

    memset( &sLocal, 0, sizeof( sLocal ) );
    // Port 0 leaves the choice of the local port to the system, while the local host fixes the
    // address the connection leaves from.
    STL_TRY( stlSetSockAddr( &sLocal, AF_INET, aLocalHost, 0, NULL, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmBindAddr )( sRes->mCmId, &sLocal.mSa ) == 0, RAMP_ERR_BIND );

    memset( &sPeer, 0, sizeof( sPeer ) );
    STL_TRY( stlSetSockAddr( &sPeer, AF_INET, aPeerHost, aPeerPort, NULL, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmResolveAddr )( sRes->mCmId, NULL, &sPeer.mSa,
                                                        STN_RC_RESOLVE_TIMEOUT_MS ) == 0, RAMP_ERR_RESOLVE_ADDR );
    STL_TRY( stnRcExpectEvent( &sBuild, STL_FALSE, STN_RDMA_CM_EVENT_ADDR_RESOLVED,
                               "RDMA_CM_EVENT_ADDR_RESOLVED", STL_ERRCODE_IB_VERBS, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stnRcAckEvent( &sBuild, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmResolveRoute )( sRes->mCmId, STN_RC_RESOLVE_TIMEOUT_MS ) == 0,
                   RAMP_ERR_RESOLVE_ROUTE );
    STL_TRY( stnRcExpectEvent( &sBuild, STL_FALSE, STN_RDMA_CM_EVENT_ROUTE_RESOLVED,
                               "RDMA_CM_EVENT_ROUTE_RESOLVED", STL_ERRCODE_IB_VERBS, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stnRcAckEvent( &sBuild, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    // Must come before rdma_connect: the queue pair takes part in the connection, and the receive
    // windows have to be waiting when the peer starts to send.
    STL_TRY( stnRcPrepareWindows( &sBuild, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    stnRcFillConnParam( &sParam );
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmConnect )( sRes->mCmId, &sParam ) == 0, RAMP_ERR_CONNECT );
    // Here an unexpected event is reported as STL_ERRCODE_CONNECT, so a refused or unreachable
    // peer can be told from failures in the earlier steps, which use STL_ERRCODE_IB_VERBS.
    STL_TRY( stnRcExpectEvent( &sBuild, STL_FALSE, STN_RDMA_CM_EVENT_ESTABLISHED,
                               "RDMA_CM_EVENT_ESTABLISHED", STL_ERRCODE_CONNECT, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stnRcAckEvent( &sBuild, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    STL_TRY( stnRcExchangeWindowSizes( sRes, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    *aResource = sRes;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CHANNEL )
    {
        stnRcPushStepError( STL_FALSE, "rdma_create_event_channel returns errno [%d]", NULL, errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_ID )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma_create_id returns cmid[%p], errno [%d]",
                           (void *)sRes->mCmId, errno );
        // The id was not created, so the field is cleared after it has been printed, and the
        // release will not try to destroy it.
        sRes->mCmId = NULL;
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_BIND )
    {
        stnRcPushStepError( STL_FALSE, "rdma_bind_addr returns errno[%d]", NULL, errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_RESOLVE_ADDR )
    {
        stnRcPushStepError( STL_FALSE, "rdma_resolve_addr returns errno [%d]", NULL, errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_RESOLVE_ROUTE )
    {
        stnRcPushStepError( STL_FALSE, "rdma_resolve_route returns errno [%d]", NULL, errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_CONNECT )
    {
        stnRcPushStepError( STL_FALSE, "rdma_connect returns errno [%d]", NULL, errno, aErrorStack );
    }
    STL_FINISH;

    stnRcReleaseBuild( &sBuild );

    STL_RAMP( RAMP_FINISH_NOTHING );

    return STL_FAILURE;
}

// Waits for one client, accepts it and returns the connection. A listening id takes the request,
// the request's event brings a second id for the connection, and the listening id is destroyed
// once the connection stands. So a call serves a single client, and the next one needs a new call.
// Failures are handled as in stnRcCreateForClient.
stlStatus stnRcCreateForServer( stnRcResource ** aResource,
                                const stlChar  * aHost,
                                stlInt32         aPort,
                                stlUInt32        aSendWindowSize,
                                stlUInt32        aSendWindowsCount,
                                stlUInt32        aRecvWindowSize,
                                stlUInt32        aRecvWindowsCount,
                                stlInt64         aAcceptTimeout,
                                stlErrorStack  * aErrorStack )
{
    stnRcBuild       sBuild;
    stnRcResource  * sRes;
    stnRdmaCmId    * sListenId = NULL;
    stlSockAddr      sAddr;
    stnRdmaConnParam sParam;
    struct pollfd    sPollFd;
    stlChar          sDetail[STN_RC_DETAIL_SIZE];

    memset( &sBuild, 0, sizeof( sBuild ) );

    STL_TRY_THROW( stnRcCheckWindowSizes( aSendWindowSize, aRecvWindowSize, aErrorStack ) == STL_SUCCESS,
                   RAMP_FINISH_NOTHING );
    STL_TRY_THROW( stnRcNewResource( &sBuild, aSendWindowSize, aSendWindowsCount, aRecvWindowSize,
                                     aRecvWindowsCount, aErrorStack ) == STL_SUCCESS, RAMP_FINISH_NOTHING );
    sRes = sBuild.mResource;

    sBuild.mChannel = STN_RC_FUNC( stnRdmaCmCreateEventChannel )();
    STL_TRY_THROW( sBuild.mChannel != NULL, RAMP_ERR_CHANNEL );

    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmCreateId )( sBuild.mChannel, &sListenId, NULL, STN_RDMA_PS_TCP ) == 0,
                   RAMP_ERR_ID );
    sBuild.mListenId = sListenId;

    memset( &sAddr, 0, sizeof( sAddr ) );
    STL_TRY( stlSetSockAddr( &sAddr, AF_INET, aHost, aPort, NULL, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmBindAddr )( sListenId, &sAddr.mSa ) == 0, RAMP_ERR_BIND );
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmListen )( sListenId, 0 ) == 0, RAMP_ERR_LISTEN );

    // rdma_get_cm_event would block with no limit, so the channel's descriptor is polled first.
    // aAcceptTimeout covers this wait for the connect request, not the steps after it.
    sPollFd.fd      = sBuild.mChannel->mFd;
    sPollFd.events  = POLLIN;
    sPollFd.revents = 0;
    STL_TRY( stlPoll( &sPollFd, STL_IO_KIND_SOCKET, 1, NULL, aAcceptTimeout, NULL, aErrorStack ) == STL_SUCCESS );

    STL_TRY( stnRcExpectEvent( &sBuild, STL_TRUE, STN_RDMA_CM_EVENT_CONNECT_REQUEST,
                               "RDMA_CM_EVENT_CONNECT_REQUEST", STL_ERRCODE_IB_VERBS, aErrorStack ) == STL_SUCCESS );
    // The id has to be copied out before the acknowledgement frees the event. From here on the
    // resource owns it, so a failure in a later step destroys it together with the resource.
    sRes->mCmId = sBuild.mEvent->mId;
    STL_TRY( stnRcAckEvent( &sBuild, STL_TRUE, aErrorStack ) == STL_SUCCESS );

    STL_TRY( stnRcPrepareWindows( &sBuild, STL_TRUE, aErrorStack ) == STL_SUCCESS );

    stnRcFillConnParam( &sParam );
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmAccept )( sRes->mCmId, &sParam ) == 0, RAMP_ERR_ACCEPT );
    STL_TRY( stnRcExpectEvent( &sBuild, STL_TRUE, STN_RDMA_CM_EVENT_ESTABLISHED,
                               "RDMA_CM_EVENT_ESTABLISHED", STL_ERRCODE_IB_VERBS, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stnRcAckEvent( &sBuild, STL_TRUE, aErrorStack ) == STL_SUCCESS );

    // Cleared before the destroy, so that a failure there or in the exchange below does not make
    // the release destroy the listening id a second time. The local sListenId still holds it for
    // the call.
    sBuild.mListenId = NULL;
    STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmDestroyId )( sListenId ) == 0, RAMP_ERR_DESTROY_LISTEN );

    STL_TRY( stnRcExchangeWindowSizes( sRes, STL_TRUE, aErrorStack ) == STL_SUCCESS );

    *aResource = sRes;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CHANNEL )
    {
        stnRcPushStepError( STL_TRUE, NULL, "rdma_create_event_channel", errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_ID )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma_create_id returns cmid[%p]", (void *)sListenId );
        stnRcPushStepError( STL_TRUE, NULL, sDetail, errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_BIND )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma_bind_addr(%s)", aHost );
        stnRcPushStepError( STL_TRUE, NULL, sDetail, errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_LISTEN )
    {
        stnRcPushStepError( STL_TRUE, NULL, "rdma_listen", errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_ACCEPT )
    {
        stnRcPushStepError( STL_TRUE, NULL, "rdma_accept", errno, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_DESTROY_LISTEN )
    {
        stnRcPushStepError( STL_TRUE, NULL, "rdma_destroy_id", errno, aErrorStack );
    }
    STL_FINISH;

    stnRcReleaseBuild( &sBuild );

    STL_RAMP( RAMP_FINISH_NOTHING );

    return STL_FAILURE;
}

void stnRcSetSendTimeout( stnRcResource * aResource, stlUInt64 aTimeout, stlUInt64 aSpinTime )
{
    aResource->mSendTimeout  = aTimeout;
    // The spin time is capped at the timeout because stnRcGainWindow subtracts one from the other
    // as unsigned values. A timeout of 1000 with a spin time of 5000 is kept as 1000 and 1000,
    // which means that a wait spins for its whole length and never blocks.
    aResource->mSendSpinTime = STL_MIN( aSpinTime, aTimeout );
}

void stnRcSetRecvTimeout( stnRcResource * aResource, stlUInt64 aTimeout, stlUInt64 aSpinTime )
{
    aResource->mRecvTimeout  = aTimeout;
    // Capped for the same subtraction as on the send side.
    aResource->mRecvSpinTime = STL_MIN( aSpinTime, aTimeout );
}

// Takes at most one completion without waiting. *aCount is 1 with aWc filled in, or 0 when the
// queue is empty, which is a success too. On failure *aCount is 0, and a completion that carries a
// bad status has already been taken off the queue.
stlStatus stnRcPollCq( stnRcResource * aResource,
                       void          * aCq,
                       stlInt32      * aCount,
                       stnIbvWc      * aWc,
                       stlErrorStack * aErrorStack )
{
    stlInt32 sCount;
    stlChar  sDetail[STN_RC_DETAIL_SIZE];

    (void)aResource;

    *aCount = 0;
    sCount  = STN_RC_FUNC( stnIbvPollCq )( aCq, 1, aWc );
    STL_TRY_THROW( sCount >= 0, RAMP_ERR_POLL );
    // The status is tested only when a completion came back, because aWc is not filled in for an
    // empty queue.
    STL_TRY_THROW( ( sCount == 0 ) || ( aWc->mStatus == STN_IBV_WC_SUCCESS ), RAMP_ERR_STATUS );

    *aCount = sCount;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_POLL )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "ibv_poll_cq returns errno [%d]", errno );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_STATUS )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "ibv_poll_cq returns status [%s]%d",
                           STN_RC_FUNC( stnIbvWcStatusStr )( aWc->mStatus ), aWc->mStatus );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Waits for one completion: spins on the queue for the spin time, then
 * blocks on the completion channel for the rest of the timeout.
 */
stlStatus stnRcGainWindow( stnRcResource     * aResource,
                           void              * aCq,
                           stnIbvCompChannel * aChannel,
                           stnIbvWc          * aWc,
                           stlInt32          * aCount,
                           stlUInt64           aTimeout,
                           stlUInt64           aSpinTime,
                           stlErrorStack     * aErrorStack )
{
    // Starting one unit back makes the elapsed time at least 1, provided the clock does not step
    // back, so a spin time of 0 or 1 gives exactly one poll.
    stlTime       sStart = stlNow() - 1;
    void        * sEventCq;
    void        * sEventContext;
    struct pollfd sPollFd;
    stlChar       sDetail[STN_RC_DETAIL_SIZE];

    *aCount = 0;

    while( STL_TRUE )
    {
        STL_TRY( stnRcPollCq( aResource, aCq, aCount, aWc, aErrorStack ) == STL_SUCCESS );
        // Leaves through the success exit with *aCount at 1. The poll comes before the time check,
        // so a completion that is already there is found even with a spin time of zero.
        STL_TRY_THROW( *aCount == 0, RAMP_SUCCESS );
        if( (stlUInt64)( stlNow() - sStart ) >= aSpinTime )
        {
            break;
        }
    }

    // Setting the spin time equal to the timeout leaves no time for blocking, so the wait ends
    // here. The test also keeps the subtraction below above zero.
    STL_TRY_THROW( aSpinTime < aTimeout, RAMP_ERR_TIMEOUT );

    // Arms the queue for one event. The 0 asks for an event on any completion, not just on
    // solicited ones.
    STL_TRY_THROW( STN_RC_FUNC( stnIbvReqNotifyCq )( aCq, 0 ) == 0, RAMP_ERR_NOTIFY );

    /* a completion that landed between the last poll and the arming raises no event */
    STL_TRY( stnRcPollCq( aResource, aCq, aCount, aWc, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( *aCount == 0, RAMP_SUCCESS );

    sPollFd.fd      = aChannel->mFd;
    sPollFd.events  = POLLIN;
    sPollFd.revents = 0;
    // Blocks for what spinning has left over: a timeout of 1000 with a spin time of 200 leaves
    // 800. The timeout belongs to this one call, so a caller that comes back after an empty result
    // starts a new one.
    STL_TRY( stlPoll( &sPollFd, STL_IO_KIND_SOCKET, 1, NULL, (stlInt64)( aTimeout - aSpinTime ), NULL,
                      aErrorStack ) == STL_SUCCESS );

    STL_TRY_THROW( STN_RC_FUNC( stnIbvGetCqEvent )( aChannel, &sEventCq, &sEventContext ) == 0, RAMP_ERR_EVENT );
    // Each event taken must be acknowledged, since destroying a completion queue waits for its
    // outstanding events.
    STN_RC_FUNC( stnIbvAckCqEvents )( sEventCq, 1 );

    // This may find nothing and still succeed. If an earlier call armed the queue and then found
    // its completion by polling, the event of that completion can still be in the channel and wake
    // a later wait. Callers therefore have to test *aCount and wait again when it is 0.
    STL_TRY( stnRcPollCq( aResource, aCq, aCount, aWc, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TIMEOUT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPERATION_TIMED_OUT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NOTIFY )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "ibv_req_notify_cq returns errno [%d]", errno );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_EVENT )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "ibv_get_cq_event returns errno [%d]", errno );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Cuts the data into pieces of at most one send window, copies each into the next window of a ring
// and posts it. With windows of 4096 bytes, 10000 bytes go out as 4096, 4096 and 1808. Success
// means that the data is copied and posted, not that the peer has it, so the caller may reuse
// aBuffer at once. *aLength returns the bytes posted, which is less than asked after a timeout; a
// length of zero or less sends nothing and returns 0. On failure *aLength is not changed.
stlStatus stnRcSend( stnRcResource * aResource,
                     const void    * aBuffer,
                     stlInt64      * aLength,
                     stlErrorStack * aErrorStack )
{
    stnRdmaCmId * sId     = aResource->mCmId;
    stlChar     * sRegion = (stlChar *)aResource->mSendMr->mAddr;
    stlChar     * sWindow;
    stlInt64      sSent   = 0;
    stlInt64      sPiece;
    stlInt32      sCount  = 0;
    stnIbvWc      sWc;
    stlChar       sDetail[STN_RC_DETAIL_SIZE];

    while( sSent < *aLength )
    {
        // With all windows in use, the one at mSendWindowNext may still be read by the device, so
        // one completion has to arrive before it can be overwritten.
        if( aResource->mSendWindowUsedCount == aResource->mSendWindowsCount )
        {
            if( stnRcGainWindow( aResource, sId->mSendCq, sId->mSendCqChannel, &sWc, &sCount,
                                 aResource->mSendTimeout, aResource->mSendSpinTime, aErrorStack ) != STL_SUCCESS )
            {
                // With pieces already posted, a timeout ends the loop as a short send. In all
                // other cases the error goes to the caller.
                STL_TRY( stnRcEndsOnTimeout( sSent, aErrorStack ) == STL_TRUE );
                break;
            }
            /* the shim's completions are outside input: one too many is an error, not an assertion */
            STL_TRY_THROW( aResource->mSendWindowUsedCount >= (stlUInt32)sCount, RAMP_ERR_EXTRA_COMPLETION );
            aResource->mSendWindowUsedCount -= sCount;
            // A wake-up without a completion frees no window, so the loop goes back to the full
            // check and waits again.
            if( sCount == 0 )
            {
                continue;
            }
        }

        // Completions of a reliable connection's send queue come in posting order, so the windows
        // in use are the ones posted last and the next one in the ring is free. This is why a
        // plain count is enough and mWrId is not read here.
        sWindow = sRegion + (stlSize)aResource->mSendWindowNext * aResource->mSendWindowSize;
        STL_ASSERT( ( sWindow >= sRegion ) &&
                    ( sWindow + aResource->mSendWindowSize <=
                      sRegion + (stlSize)aResource->mSendWindowsCount * aResource->mSendWindowSize ) );
        // With three windows the index runs 0, 1, 2 and back to 0.
        aResource->mSendWindowNext = ( aResource->mSendWindowNext + 1 ) % aResource->mSendWindowsCount;
        aResource->mSendWindowUsedCount++;

        sPiece = STL_MIN( (stlInt64)aResource->mSendWindowSize, *aLength - sSent );
        memcpy( sWindow, (const stlChar *)aBuffer + sSent, sPiece );
        // The signalled flag is what makes the completion appear. Without it the used count would
        // never come down and the ring would stay full.
        STL_TRY_THROW( STN_RC_FUNC( stnRdmaPostSend )( sId, sWindow, sWindow, (stlSize)sPiece, aResource->mSendMr,
                                                       STN_IBV_SEND_SIGNALED ) == 0, RAMP_ERR_POST );

        /* reap the sends that have finished */
        while( STL_TRUE )
        {
            // Polls without waiting until the queue is empty, which frees windows early and often
            // spares the next piece a wait.
            STL_TRY( stnRcPollCq( aResource, sId->mSendCq, &sCount, &sWc, aErrorStack ) == STL_SUCCESS );
            if( sCount == 0 )
            {
                break;
            }
            // Tested before the decrement because the count is unsigned and would wrap from 0 to
            // its largest value.
            STL_TRY_THROW( aResource->mSendWindowUsedCount > 0, RAMP_ERR_EXTRA_COMPLETION );
            aResource->mSendWindowUsedCount--;
        }

        sSent += sPiece;
    }

    *aLength = sSent;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_POST )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma_post_send returns errno [%d]", errno );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_EXTRA_COMPLETION )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma send completion with %u send windows in use",
                           aResource->mSendWindowUsedCount );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Collects whole messages until *aLength bytes are there, the next message does not fit, or a wait
// times out. A caller that asks for 200 bytes when the peer has sent 100 waits for the receive
// timeout and then gets 100. *aLength returns the bytes copied and is not changed on failure.
stlStatus stnRcRecv( stnRcResource * aResource,
                     void          * aBuffer,
                     stlInt64      * aLength,
                     stlErrorStack * aErrorStack )
{
    stnRdmaCmId * sId       = aResource->mCmId;
    stlChar     * sRegion   = (stlChar *)aResource->mRecvMr->mAddr;
    stlSize       sRegionSz = (stlSize)aResource->mRecvWindowsCount * aResource->mRecvWindowSize;
    stlChar     * sWindow;
    stlInt64      sReceived = 0;
    stlInt64      sMessage;
    stlInt32      sCount    = 0;
    stnIbvWc      sWc;
    stlChar       sDetail[STN_RC_DETAIL_SIZE];

    while( sReceived < *aLength )
    {
        // A message left over from an earlier call comes first, which keeps the order of the
        // stream. Its window and length passed the checks below before they were stored, so they
        // are not checked again.
        if( aResource->mRecvPendingWindow != NULL )
        {
            sWindow  = aResource->mRecvPendingWindow;
            sMessage = aResource->mRecvPendingLength;
        }
        else
        {
            if( stnRcGainWindow( aResource, sId->mRecvCq, sId->mRecvCqChannel, &sWc, &sCount,
                                 aResource->mRecvTimeout, aResource->mRecvSpinTime, aErrorStack ) != STL_SUCCESS )
            {
                // A timeout after some messages have been copied returns those as a short receive;
                // with nothing copied it is a failure.
                STL_TRY( stnRcEndsOnTimeout( sReceived, aErrorStack ) == STL_TRUE );
                break;
            }
            if( sCount == 0 )
            {
                continue;
            }

            /* the completion names its window and sizes the copy: both are checked */
            sWindow  = (stlChar *)(stlVarUInt)sWc.mWrId;
            sMessage = sWc.mByteLen;
            // The address must lie in the region and on a window boundary, and the length must not
            // exceed a window. With windows of 4096 bytes, offset 8192 passes and offset 6000
            // fails, since 6000 % 4096 is 1904. Otherwise the copy could read outside the region,
            // or the repost could let the device write across two windows.
            STL_TRY_THROW( ( sWindow >= sRegion ) && ( sWindow < sRegion + sRegionSz ) &&
                           ( (stlSize)( sWindow - sRegion ) % aResource->mRecvWindowSize == 0 ) &&
                           ( sMessage <= (stlInt64)aResource->mRecvWindowSize ), RAMP_ERR_COMPLETION );
        }

        // With room for 5000 bytes and messages of 4096 and 2048, the first is copied, the second
        // would make 6144 and is kept, and the call returns 4096. The next call starts with the
        // kept message.
        if( sReceived + sMessage > *aLength )
        {
            /* a message is never split nor dropped: it waits for a receive that can take it whole */
            aResource->mRecvPendingWindow = sWindow;
            aResource->mRecvPendingLength = (stlUInt32)sMessage;
            // If not even the first message fits, the call fails, yet the message stays pending.
            // The caller can try again with a buffer large enough for it. Until then its window is
            // not posted again.
            STL_TRY_THROW( sReceived > 0, RAMP_ERR_SIZE );
            break;
        }
        aResource->mRecvPendingWindow = NULL;

        // The copy has to come before the repost, because the device may write the next message
        // into the window as soon as it is posted.
        memcpy( (stlChar *)aBuffer + sReceived, sWindow, sMessage );
        STL_TRY_THROW( STN_RC_FUNC( stnRdmaPostRecv )( sId, sWindow, sWindow, aResource->mRecvWindowSize,
                                                       aResource->mRecvMr ) == 0, RAMP_ERR_POST );
        sReceived += sMessage;
    }

    *aLength = sReceived;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_COMPLETION )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma recv completion out of the windows: [%p] %ld bytes",
                           (void *)sWindow, sMessage );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_SIZE )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ),
                           "rdma recv size wrong: param len[%ld] >= received[%ld] + receive[%ld]",
                           *aLength, sReceived, sMessage );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_POST )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma_post_recv returns errno [%d]", errno );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Releases the connection.  The queue pair goes first so that the device no
 * longer writes into the receive windows when their buffer is freed.
 */
stlStatus stnRcClose( stnRcResource * aResource, stlErrorStack * aErrorStack )
{
    stnRdmaEventChannel * sChannel;
    void                * sBuffer;
    stlChar               sDetail[STN_RC_DETAIL_SIZE];

    // A null queue pair is skipped, so a resource whose queue pair is already gone can still be
    // closed.
    if( ( aResource->mCmId != NULL ) && ( aResource->mCmId->mQp != NULL ) )
    {
        STN_RC_FUNC( stnRdmaCmDestroyQp )( aResource->mCmId );
    }

    if( aResource->mSendMr != NULL )
    {
        // The address is read first because deregistering frees the region record, the one place
        // where the resource keeps its buffer address.
        sBuffer = aResource->mSendMr->mAddr;
        STL_TRY_THROW( STN_RC_FUNC( stnIbvDeregMr )( aResource->mSendMr ) == 0, RAMP_ERR_DEREG );
        // Each part is cleared once it has been released. When a later step fails, the resource
        // stays allocated and with the caller, and another close skips the parts already cleared.
        aResource->mSendMr = NULL;
        stlFreeHeap( sBuffer );
    }
    if( aResource->mRecvMr != NULL )
    {
        sBuffer = aResource->mRecvMr->mAddr;
        STL_TRY_THROW( STN_RC_FUNC( stnIbvDeregMr )( aResource->mRecvMr ) == 0, RAMP_ERR_DEREG );
        aResource->mRecvMr = NULL;
        stlFreeHeap( sBuffer );
    }

    if( aResource->mCmId != NULL )
    {
        // The channel is reachable only through the id, so it is fetched before the id is
        // destroyed, and destroyed after it because an id must not outlive its channel.
        sChannel = aResource->mCmId->mChannel;
        STL_TRY_THROW( STN_RC_FUNC( stnRdmaCmDestroyId )( aResource->mCmId ) == 0, RAMP_ERR_DESTROY );
        aResource->mCmId = NULL;
        if( sChannel != NULL )
        {
            STN_RC_FUNC( stnRdmaCmDestroyEventChannel )( sChannel );
        }
    }

    // Reached only when all steps have succeeded. After that the caller's pointer is no longer
    // valid.
    stlFreeHeap( aResource );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_DEREG )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "ibv_dereg_mr returns errno [%d]", errno );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_DESTROY )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "rdma_destroy_event_channel returns errno [%d]", errno );
        stnRcPushIbError( STL_ERRCODE_IB_VERBS, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
