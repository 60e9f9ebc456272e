/*
 * stnIb.h: the InfiniBand shim's function table and the reliable-connection
 * transport built on it.
 *
 * The shim's functions take the parameters of the like-named functions of
 * the RDMA verbs and connection-manager libraries and hand back those
 * libraries' records.  Only the few record fields the transport reads are
 * declared here, at the offsets of those libraries' x86-64 layout.
 */
#ifndef _STN_IB_H_
#define _STN_IB_H_ 1

#include <poll.h>
#include <sys/select.h>
#include <sys/uio.h>
#include <stl.h>

/* A bare file name without a directory, so the loader looks for it along its own search path. */
#define STN_IB_LIBRARY_NAME  "librdmashim.so"

/* Symbols in slot order. */
#define STN_IB_SLOTS( X )                                                        \
    X( stnIbvPollCq ) X( stnIbvPostSend ) X( stnIbvPostRecv )                    \
    X( stnIbvGetDeviceList ) X( stnIbvFreeDeviceList ) X( stnIbvGetDeviceName )  \
    X( stnIbvOpenDevice ) X( stnIbvCloseDevice ) X( stnIbvQueryPort )            \
    X( stnIbvAllocPd ) X( stnIbvDeallocPd ) X( stnIbvCreateCq )                  \
    X( stnIbvDestroyCq ) X( stnIbvRegMr ) X( stnIbvDeregMr )                     \
    X( stnIbvCreateQp ) X( stnIbvDestroyQp ) X( stnIbvModifyQp )                 \
    X( stnIbvQueryGid ) X( stnIbvReqNotifyCq ) X( stnIbvGetCqEvent )             \
    X( stnIbvAckCqEvents ) X( stnIbvWcStatusStr )                                \
    X( stnRdmaCmCreateEventChannel ) X( stnRdmaCmDestroyEventChannel )           \
    X( stnRdmaCmCreateId ) X( stnRdmaCmDestroyId ) X( stnRdmaCmBindAddr )        \
    X( stnRdmaCmResolveAddr ) X( stnRdmaCmResolveRoute ) X( stnRdmaCmCreateQp )  \
    X( stnRdmaCmDestroyQp ) X( stnRdmaCmConnect ) X( stnRdmaCmListen )           \
    X( stnRdmaCmAccept ) X( stnRdmaCmReject ) X( stnRdmaCmNotify )               \
    X( stnRdmaCmDisconnect ) X( stnRdmaCmJoinMulticast )                         \
    X( stnRdmaCmLeaveMulticast ) X( stnRdmaCmGetCmEvent )                        \
    X( stnRdmaCmAckCmEvent ) X( stnRdmaCmGetDevices ) X( stnRdmaCmFreeDevices )  \
    X( stnRdmaCmEventStr )                                                       \
    X( stnRdmaPostSend ) X( stnRdmaPostRecv )                                    \
    X( stnRSocket ) X( stnRBind ) X( stnRListen ) X( stnRAccept )                \
    X( stnRConnect ) X( stnRShutdown ) X( stnRClose ) X( stnRRecv )              \
    X( stnRRecvFrom ) X( stnRRecvMsg ) X( stnRRead ) X( stnRReadV )              \
    X( stnRSend ) X( stnRSendTo ) X( stnRSendMsg ) X( stnRWrite )                \
    X( stnRWriteV ) X( stnRPoll ) X( stnRSelect ) X( stnRGetPeerName )           \
    X( stnRGetSockName ) X( stnRSetSockOpt ) X( stnRGetSockOpt ) X( stnRFntl )

/* Turns each symbol of the list into an enumerator, for example STN_IB_SLOT_stnRListen. STN_IB_GET
   builds the same name from its aName argument. */
#define STN_IB_SLOT_ENUM( aName )  STN_IB_SLOT_##aName,
/* The position in STN_IB_SLOTS is the slot number and the index into gIbCallback, starting at 0.
   STN_IB_SLOT_COUNT comes last and so is the table size. */
typedef enum stnIbSlot
{
    STN_IB_SLOTS( STN_IB_SLOT_ENUM )
    STN_IB_SLOT_COUNT
} stnIbSlot;
#undef STN_IB_SLOT_ENUM

/* Adding or removing a symbol must be a deliberate change here too. */
static_assert( STN_IB_SLOT_COUNT == 71 );
/* These three catch what the count cannot: a symbol moved within the list, or one added while
   another is dropped. A new symbol before stnRListen would make it 50 and stop the build. */
static_assert( STN_IB_SLOT_stnRListen == 49 );
static_assert( STN_IB_SLOT_stnRRead == 57 );
static_assert( STN_IB_SLOT_stnRFntl == 70 );

/* Read with acquire and written with release: other threads read while one binds. */
extern void * gIbCallback[STN_IB_SLOT_COUNT];

/* File the loader is asked for; the tests point it at their own shims. */
extern const stlChar * gStnIbLibraryName;

stlStatus stnIbInitCallback( stlErrorStack * aErrorStack );

/* The slot's function, binding the table first when the slot is empty. */
stlStatus stnIbGetFunc( stnIbSlot aSlot, void ** aFunc, stlErrorStack * aErrorStack );

/*
 * Records of the RDMA libraries, as far as the transport reads them.
 */
typedef struct stnRdmaEventChannel
{
    /* Descriptor that becomes readable when a connection event waits, so a wait can be limited
       with poll before the event is fetched. */
    stlInt32 mFd;
} stnRdmaEventChannel;

typedef struct stnIbvCompChannel
{
    void   * mContext;
    /* Becomes readable when a completion event waits. This is the descriptor to block on once busy
       polling has found nothing. */
    stlInt32 mFd;
    stlInt32 mRefCount;
} stnIbvCompChannel;

/* Allocated by the library and reached only through the pointer it returns. Field order and sizes
   must follow the library's record; a field added here for the layer's own use would shift all
   that follow. */
typedef struct stnRdmaCmId
{
    void                * mVerbs;
    /* Connection events for this identifier arrive on this channel. */
    stnRdmaEventChannel * mChannel;
    void                * mContext;
    void                * mQp;
    /* Placeholder for the library's route record, which is not read here. It starts at offset 32,
       after four pointers, and its 312 bytes bring the next field to 344. */
    stlUInt8              mRoute[312];
    stlInt32              mPortSpace;
    /* A single byte at 348; the compiler pads to 352 for the pointer that follows. */
    stlUInt8              mPortNum;
    void                * mEvent;
    /* Wakes a waiter for completions in mSendCq; mRecvCqChannel does the same for mRecvCq. The two
       pairs must not be mixed. */
    stnIbvCompChannel   * mSendCqChannel;
    void                * mSendCq;
    stnIbvCompChannel   * mRecvCqChannel;
    void                * mRecvCq;
    void                * mSrq;
    /* Protection domain. Memory must be registered in the same domain as the queue pair that uses
       it. */
    void                * mPd;
    stlInt32              mQpType;
} stnRdmaCmId;

/* A wrong offset would not fail at run time in any clear way, it would read some other field.
   These checks turn such a mistake into a build error. */
static_assert( offsetof( stnRdmaCmId, mChannel ) == 8 );
static_assert( offsetof( stnRdmaCmId, mQp ) == 24 );
static_assert( offsetof( stnRdmaCmId, mPortSpace ) == 344 );
static_assert( offsetof( stnRdmaCmId, mEvent ) == 352 );
static_assert( offsetof( stnRdmaCmId, mSendCqChannel ) == 360 );
static_assert( offsetof( stnRdmaCmId, mSendCq ) == 368 );
static_assert( offsetof( stnRdmaCmId, mRecvCqChannel ) == 376 );
static_assert( offsetof( stnRdmaCmId, mRecvCq ) == 384 );
static_assert( offsetof( stnRdmaCmId, mPd ) == 400 );
/* The last field ends at 412; the size is rounded up to 416 for pointer alignment. */
static_assert( sizeof( stnRdmaCmId ) == 416 );
static_assert( offsetof( stnIbvCompChannel, mFd ) == 8 );

/* Owned by the library until it is acknowledged through stnRdmaCmAckCmEvent, which releases it.
   Copy out what is needed before that call. */
typedef struct stnRdmaCmEvent
{
    stnRdmaCmId * mId;
    /* Set for a connection request: mListenId is then the listening identifier and mId a new one
       for the incoming connection. */
    stnRdmaCmId * mListenId;
    stlInt32      mEvent;
    /* 0 on success; otherwise the reason the step failed. */
    stlInt32      mStatus;
    /* Room for the event's parameters, kept as raw bytes: 24 + 56 gives the full size of 80. */
    stlUInt8      mParam[56];
} stnRdmaCmEvent;

static_assert( offsetof( stnRdmaCmEvent, mEvent ) == 16 );
static_assert( sizeof( stnRdmaCmEvent ) == 80 );

/* The caller provides these records, often as an array, and polling fills them. The size must
   therefore match exactly: a shorter record would let the library write past the end of the array. */
typedef struct stnIbvWc
{
    /* Comes back as it was given when the work was posted, so it can tell which window a
       completion belongs to. */
    stlUInt64 mWrId;
    /* Check this before mOpcode and mByteLen, which are meaningful only for STN_IBV_WC_SUCCESS. */
    stlInt32  mStatus;
    stlInt32  mOpcode;
    stlUInt32 mVendorErr;
    /* For a receive, the number of bytes that arrived, which can be less than the buffer posted. */
    stlUInt32 mByteLen;
    /* Fields not read here. They must stay, since they bring the record from 24 to the 48 bytes
       the library writes. */
    stlUInt8  mRest[24];
} stnIbvWc;

static_assert( offsetof( stnIbvWc, mByteLen ) == 20 );
static_assert( sizeof( stnIbvWc ) == 48 );

/* Returned by registration and released through stnIbvDeregMr. The memory it covers must stay
   allocated until then. */
typedef struct stnIbvMr
{
    void    * mContext;
    void    * mPd;
    /* Start of the registered memory. A window is found from here by its index times the window
       size: window 3 of 4096 bytes starts at mAddr + 12288. */
    void    * mAddr;
    stlSize   mLength;
    stlUInt32 mHandle;
    /* Key that local work requests use for this region; mRkey is the one a peer would need for
       remote access. */
    stlUInt32 mLkey;
    stlUInt32 mRkey;
} stnIbvMr;

static_assert( offsetof( stnIbvMr, mAddr ) == 16 );
static_assert( offsetof( stnIbvMr, mLkey ) == 36 );
/* The last key ends at 44 and the size is padded to 48. */
static_assert( sizeof( stnIbvMr ) == 48 );

/* Filled by the caller for the creation of a queue pair. The capacity fields from mMaxSendWr to
   mMaxInlineData are also outputs: the library writes back the limits it really granted. */
typedef struct stnIbvQpInitAttr
{
    void    * mQpContext;
    void    * mSendCq;
    void    * mRecvCq;
    void    * mSrq;
    /* Limits on work posted and not yet completed. Each window in flight takes one request, so
       these must cover the window counts. */
    stlUInt32 mMaxSendWr;
    stlUInt32 mMaxRecvWr;
    stlUInt32 mMaxSendSge;
    stlUInt32 mMaxRecvSge;
    stlUInt32 mMaxInlineData;
    stlInt32  mQpType;
    /* When 0, a send reports its completion only if it was posted with STN_IBV_SEND_SIGNALED. */
    stlInt32  mSqSigAll;
} stnIbvQpInitAttr;

static_assert( offsetof( stnIbvQpInitAttr, mMaxSendWr ) == 32 );
/* Four pointers take 32 bytes and the five capacity fields 20, which gives 52. */
static_assert( offsetof( stnIbvQpInitAttr, mQpType ) == 52 );
static_assert( sizeof( stnIbvQpInitAttr ) == 64 );

/* Passed to connect and to accept. Zero the whole record first, so that fields left unset do not
   carry stray values to the library. */
typedef struct stnRdmaConnParam
{
    /* Bytes handed to the peer along with the connection request or reply; mPrivateDataLen gives
       their number in a single byte. */
    const void * mPrivateData;
    stlUInt8     mPrivateDataLen;
    stlUInt8     mResponderResources;
    stlUInt8     mInitiatorDepth;
    stlUInt8     mFlowControl;
    stlUInt8     mRetryCount;
    /* Retries when the peer has no receive posted. Both retry counts are three-bit values, and 7
       here means retry without limit. */
    stlUInt8     mRnrRetryCount;
    stlUInt8     mSrq;
    stlUInt32    mQpNum;
} stnRdmaConnParam;

static_assert( offsetof( stnRdmaConnParam, mRetryCount ) == 12 );
static_assert( offsetof( stnRdmaConnParam, mQpNum ) == 16 );
/* Seven single bytes end at 15, one byte of padding puts mQpNum at 16, and the end at 20 is
   rounded up to 24. */
static_assert( sizeof( stnRdmaConnParam ) == 24 );

/* These values are part of the libraries' binary interface and must equal theirs; they are not
   free to be renumbered. */
#define STN_RDMA_PS_TCP                         0x106
#define STN_IBV_QPT_RC                          2
/* Needed on a region the adapter writes into, such as the receive windows. It grants the peer no
   remote access. */
#define STN_IBV_ACCESS_LOCAL_WRITE              1
#define STN_IBV_SEND_SIGNALED                   2
#define STN_IBV_WC_SUCCESS                      0
/* The event numbers are those of the library's own enumeration, so the gaps between them belong to
   other events. A wait for one event must be ready to meet a different number, such as a failure
   or a rejection. */
#define STN_RDMA_CM_EVENT_ADDR_RESOLVED         0
#define STN_RDMA_CM_EVENT_ROUTE_RESOLVED        2
#define STN_RDMA_CM_EVENT_CONNECT_REQUEST       4
#define STN_RDMA_CM_EVENT_ESTABLISHED           9

/* Signatures of the slots the layer calls. */
typedef stlInt32 (*stnIbvPollCqFunc)( void * aCq, stlInt32 aNumEntries, stnIbvWc * aWc );
/* Returns null on failure, not a status code as most of its neighbours do. */
typedef stnIbvMr * (*stnIbvRegMrFunc)( void * aPd, void * aAddr, stlSize aLength, stlInt32 aAccess );
typedef stlInt32 (*stnIbvDeregMrFunc)( stnIbvMr * aMr );
/* Arms the queue for one event only. After arming, the queue must be polled once more before
   blocking, since a completion that arrived just before would raise no event. */
typedef stlInt32 (*stnIbvReqNotifyCqFunc)( void * aCq, stlInt32 aSolicitedOnly );
typedef stlInt32 (*stnIbvGetCqEventFunc)( stnIbvCompChannel * aChannel, void ** aCq, void ** aCqContext );
/* Events taken from the channel must be acknowledged, or destroying the completion queue waits for
   them forever. */
typedef void (*stnIbvAckCqEventsFunc)( void * aCq, stlUInt32 aEventCount );
typedef const stlChar * (*stnIbvWcStatusStrFunc)( stlInt32 aStatus );
typedef stnRdmaEventChannel * (*stnRdmaCmCreateEventChannelFunc)( void );
typedef void (*stnRdmaCmDestroyEventChannelFunc)( stnRdmaEventChannel * aChannel );
typedef stlInt32 (*stnRdmaCmCreateIdFunc)( stnRdmaEventChannel * aChannel,
                                           stnRdmaCmId        ** aId,
                                           void                * aContext,
                                           stlInt32              aPortSpace );
/* The queue pair must be destroyed first and all events of this identifier acknowledged. */
typedef stlInt32 (*stnRdmaCmDestroyIdFunc)( stnRdmaCmId * aId );
typedef stlInt32 (*stnRdmaCmBindAddrFunc)( stnRdmaCmId * aId, struct sockaddr * aAddr );
typedef stlInt32 (*stnRdmaCmResolveAddrFunc)( stnRdmaCmId     * aId,
                                              struct sockaddr * aSrcAddr,
                                              struct sockaddr * aDstAddr,
                                              stlInt32          aTimeoutMs );
typedef stlInt32 (*stnRdmaCmResolveRouteFunc)( stnRdmaCmId * aId, stlInt32 aTimeoutMs );
typedef stlInt32 (*stnRdmaCmCreateQpFunc)( stnRdmaCmId * aId, void * aPd, stnIbvQpInitAttr * aAttr );
typedef void (*stnRdmaCmDestroyQpFunc)( stnRdmaCmId * aId );
typedef stlInt32 (*stnRdmaCmConnectFunc)( stnRdmaCmId * aId, stnRdmaConnParam * aParam );
typedef stlInt32 (*stnRdmaCmListenFunc)( stnRdmaCmId * aId, stlInt32 aBacklog );
typedef stlInt32 (*stnRdmaCmAcceptFunc)( stnRdmaCmId * aId, stnRdmaConnParam * aParam );
/* Blocks until an event arrives unless the channel's descriptor is non-blocking. */
typedef stlInt32 (*stnRdmaCmGetCmEventFunc)( stnRdmaEventChannel * aChannel, stnRdmaCmEvent ** aEvent );
typedef stlInt32 (*stnRdmaCmAckCmEventFunc)( stnRdmaCmEvent * aEvent );
typedef const stlChar * (*stnRdmaCmEventStrFunc)( stlInt32 aEvent );
typedef stlInt32 (*stnRdmaPostSendFunc)( stnRdmaCmId * aId,
                                         void        * aContext,
                                         void        * aAddr,
                                         stlSize       aLength,
                                         stnIbvMr    * aMr,
                                         stlInt32      aFlags );
typedef stlInt32 (*stnRdmaPostRecvFunc)( stnRdmaCmId * aId,
                                         void        * aContext,
                                         void        * aAddr,
                                         stlSize       aLength,
                                         stnIbvMr    * aMr );

/* The socket-like calls follow the conventions of the system calls they mirror: -1 on failure,
   with the reason in errno. The descriptors they use must not be given to the plain system calls. */
typedef stlInt32 (*stnRSocketFunc)( stlInt32 aDomain, stlInt32 aType, stlInt32 aProtocol );
typedef stlInt32 (*stnRBindFunc)( stlInt32 aSocket, const struct sockaddr * aAddr, socklen_t aLength );
typedef stlInt32 (*stnRListenFunc)( stlInt32 aSocket, stlInt32 aBacklog );
typedef stlInt32 (*stnRAcceptFunc)( stlInt32 aSocket, struct sockaddr * aAddr, socklen_t * aLength );
typedef stlInt32 (*stnRConnectFunc)( stlInt32 aSocket, const struct sockaddr * aAddr, socklen_t aLength );
typedef stlInt32 (*stnRShutdownFunc)( stlInt32 aSocket, stlInt32 aHow );
typedef stlInt32 (*stnRCloseFunc)( stlInt32 aSocket );
typedef stlSsize (*stnRRecvFromFunc)( stlInt32          aSocket,
                                      void            * aBuffer,
                                      stlSize           aLength,
                                      stlInt32          aFlags,
                                      struct sockaddr * aAddr,
                                      socklen_t       * aAddrLength );
typedef stlSsize (*stnRRecvMsgFunc)( stlInt32 aSocket, struct msghdr * aMsg, stlInt32 aFlags );
typedef stlSsize (*stnRReadFunc)( stlInt32 aSocket, void * aBuffer, stlSize aCount );
typedef stlSsize (*stnRSendToFunc)( stlInt32                aSocket,
                                    const void            * aBuffer,
                                    stlSize                 aLength,
                                    stlInt32                aFlags,
                                    const struct sockaddr * aAddr,
                                    socklen_t               aAddrLength );
typedef stlSsize (*stnRSendMsgFunc)( stlInt32 aSocket, const struct msghdr * aMsg, stlInt32 aFlags );
typedef stlSsize (*stnRWriteFunc)( stlInt32 aSocket, const void * aBuffer, stlSize aCount );
typedef stlInt32 (*stnRPollFunc)( struct pollfd * aFds, nfds_t aCount, stlInt32 aTimeoutMs );
/* One type for two slots, since asking for the peer's name and for the local name takes the same
   parameters. */
typedef stlInt32 (*stnRGetNameFunc)( stlInt32 aSocket, struct sockaddr * aAddr, socklen_t * aLength );
typedef stlInt32 (*stnRSetSockOptFunc)( stlInt32     aSocket,
                                        stlInt32     aLevel,
                                        stlInt32     aOptName,
                                        const void * aValue,
                                        socklen_t    aLength );
typedef stlInt32 (*stnRGetSockOptFunc)( stlInt32    aSocket,
                                        stlInt32    aLevel,
                                        stlInt32    aOptName,
                                        void      * aValue,
                                        socklen_t * aLength );
/* Must stay variadic like the function behind it: only some commands take a third argument, and
   variadic functions have their own calling rules on x86-64. */
typedef stlInt32 (*stnRFntlFunc)( stlInt32 aSocket, stlInt32 aCommand, ... );

/* The function of slot aName into aFuncVar, binding the table first when the slot is empty. */
#define STN_IB_GET( aName, aFuncVar, aErrorStack )                                 \
    ( stnIbGetFunc( STN_IB_SLOT_##aName, (void **)&(aFuncVar), (aErrorStack) ) )

/*
 * Reliable-connection transport
 */
#define STN_RC_MIN_WINDOW_SIZE        100
/* Microseconds, so 0.1 second; both directions of a new connection start with it. */
#define STN_RC_DEFAULT_TIMEOUT        100000
/* Milliseconds, unlike the timeouts kept in stnRcResource: 3 seconds. */
#define STN_RC_RESOLVE_TIMEOUT_MS     3000
#define STN_RC_EXCHANGE_SIZE          8

/* One reliable connection; from the heap, zeroed by the create operations, freed by stnRcClose. */
typedef struct stnRcResource
{
    /* the connection identifier the shim hands out: its event channel, queue pair, completion queues, domain */
    stnRdmaCmId * mCmId;
    /* registered region of the send windows; its address is the first window's */
    stnIbvMr    * mSendMr;
    /* registered region of the receive windows */
    stnIbvMr    * mRecvMr;
    /* inline-data limit the queue pair's creation reported; kept, not used */
    stlUInt32     mMaxInlineData;
    /* bytes per send window; more than STN_RC_MIN_WINDOW_SIZE */
    stlUInt32     mSendWindowSize;
    /* send windows */
    stlUInt32     mSendWindowsCount;
    /* microseconds of busy polling for a free send window before blocking; 0 at creation */
    stlUInt64     mSendSpinTime;
    /* microseconds a send waits for a free send window in all, spin included; STN_RC_DEFAULT_TIMEOUT at creation */
    stlUInt64     mSendTimeout;
    /* the next send window to fill: 0 to mSendWindowsCount - 1, then 0 again */
    stlUInt32     mSendWindowNext;
    /* send windows posted and not yet seen completed; never above mSendWindowsCount */
    stlUInt32     mSendWindowUsedCount;
    /* bytes per receive window; more than STN_RC_MIN_WINDOW_SIZE */
    stlUInt32     mRecvWindowSize;
    /* receive windows */
    stlUInt32     mRecvWindowsCount;
    /* microseconds of busy polling for a received message before blocking; 0 at creation */
    stlUInt64     mRecvSpinTime;
    /* microseconds a receive waits for a message in all, spin included; STN_RC_DEFAULT_TIMEOUT at creation */
    stlUInt64     mRecvTimeout;
    /* a received message no receive could take whole yet; null when none */
    stlChar     * mRecvPendingWindow;
    /* its length in bytes: the whole message, which waits for a receive that takes it whole */
    stlUInt32     mRecvPendingLength;
} stnRcResource;

/* On success the caller owns *aResource and gives it back through stnRcClose. Both window sizes
   must be above STN_RC_MIN_WINDOW_SIZE. */
stlStatus stnRcCreateForClient( stnRcResource ** aResource,
                                const stlChar  * aLocalHost,
                                const stlChar  * aPeerHost,
                                stlInt32         aPeerPort,
                                stlUInt32        aSendWindowSize,
                                stlUInt32        aSendWindowsCount,
                                stlUInt32        aRecvWindowSize,
                                stlUInt32        aRecvWindowsCount,
                                stlErrorStack  * aErrorStack );
stlStatus stnRcCreateForServer( stnRcResource ** aResource,
                                const stlChar  * aHost,
                                stlInt32         aPort,
                                stlUInt32        aSendWindowSize,
                                stlUInt32        aSendWindowsCount,
                                stlUInt32        aRecvWindowSize,
                                stlUInt32        aRecvWindowsCount,
                                stlInt64         aAcceptTimeout,
                                stlErrorStack  * aErrorStack );
/* Uses the send windows in turn: with 4 of them mSendWindowNext runs 0, 1, 2, 3 and then 0 again.
   When all are in flight, a send has to wait for a completion, for at most mSendTimeout. */
stlStatus stnRcSend( stnRcResource * aResource,
                     const void    * aBuffer,
                     stlInt64      * aLength,
                     stlErrorStack * aErrorStack );
/* A message the caller's buffer cannot take whole is not cut; it stays in mRecvPendingWindow for a
   later call with enough room. */
stlStatus stnRcRecv( stnRcResource * aResource,
                     void          * aBuffer,
                     stlInt64      * aLength,
                     stlErrorStack * aErrorStack );
/* Both values are microseconds, and the spin time is part of the timeout, not added to it: 100000
   with a spin of 2000 leaves at most 98000 for blocking. */
void      stnRcSetSendTimeout( stnRcResource * aResource, stlUInt64 aTimeout, stlUInt64 aSpinTime );
void      stnRcSetRecvTimeout( stnRcResource * aResource, stlUInt64 aTimeout, stlUInt64 aSpinTime );
/* Frees aResource, so the pointer must not be used afterwards. */
stlStatus stnRcClose( stnRcResource * aResource, stlErrorStack * aErrorStack );
/* aChannel must be the one aCq reports to: mSendCqChannel with mSendCq, or mRecvCqChannel with
   mRecvCq. Otherwise the blocking part would wait for events of the other direction. */
stlStatus stnRcGainWindow( stnRcResource     * aResource,
                           void              * aCq,
                           stnIbvCompChannel * aChannel,
                           stnIbvWc          * aWc,
                           stlInt32          * aCount,
                           stlUInt64           aTimeout,
                           stlUInt64           aSpinTime,
                           stlErrorStack     * aErrorStack );
/* Takes aCount before aWc, the other way round than stnRcGainWindow. */
stlStatus stnRcPollCq( stnRcResource * aResource,
                       void          * aCq,
                       stlInt32      * aCount,
                       stnIbvWc      * aWc,
                       stlErrorStack * aErrorStack );

#endif /* _STN_IB_H_ */
