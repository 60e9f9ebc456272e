/*
 * ibShim.cpp: a stand-in for the InfiniBand shim library in the tests.
 *
 * It exports every name the layer looks up.  The socket-like functions take
 * the system's sockets (so a kind-1 context talks over the loopback) and
 * count their calls, which the tests read with ibShimCallCount().
 *
 * The connection-manager and verbs functions carry a reliable connection
 * over a loopback TCP link, between threads of one process or between two
 * processes of this machine.  They take the parameters and follow the
 * return conventions of the like-named verbs and connection-manager calls,
 * and hand out records in those libraries' x86-64 layout.  One thread per
 * link plays the adapter: it reads the link, places each message into the
 * oldest posted receive, acknowledges it, and completes a send when its
 * acknowledgement comes back.  A message goes out only while the peer has
 * announced a posted receive for it, and the send window's memory is read
 * at that moment, as an adapter reads it; so a window written again before
 * its completion arrives corrupted.  Completion and connection events are
 * announced through pipes whose read ends are the channels' descriptors.
 *
 * The ib* functions below the stand-ins let the tests look inside: what
 * went on the link, which objects are alive, what the caller got wrong,
 * and they inject failures and damaged completions.
 */
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{

// The names whose calls are counted. A name's position here is also its index in gIbShimCounts, so
// both arrays follow this one list. The connection set-up calls are not in it, and
// ibShimCallCount() answers -1 for them.
const char * const IBSHIM_COUNTED[] =
{
    "stnRSocket", "stnRBind", "stnRListen", "stnRAccept", "stnRConnect", "stnRShutdown", "stnRClose",
    "stnRRecv", "stnRRecvFrom", "stnRRecvMsg", "stnRRead", "stnRReadV", "stnRSend", "stnRSendTo",
    "stnRSendMsg", "stnRWrite", "stnRWriteV", "stnRPoll", "stnRSelect", "stnRGetPeerName",
    "stnRGetSockName", "stnRSetSockOpt", "stnRGetSockOpt", "stnRFntl",
    "stnIbvPollCq", "stnIbvReqNotifyCq", "stnIbvGetCqEvent", "stnRdmaPostSend", "stnRdmaPostRecv",
};
constexpr int IBSHIM_COUNTED_SIZE = sizeof( IBSHIM_COUNTED ) / sizeof( IBSHIM_COUNTED[0] );

// Atomic because the socket-like calls count without taking gLock, so several threads can raise
// the same counter at once.
std::atomic<long> gIbShimCounts[IBSHIM_COUNTED_SIZE];

// Finds the counter by a linear search over the names. A name missing from IBSHIM_COUNTED is
// passed over silently, so a newly counted function needs an entry there too.
void ibShimCount( const char * aName )
{
    for( int i = 0; i < IBSHIM_COUNTED_SIZE; i++ )
    {
        if( strcmp( IBSHIM_COUNTED[i], aName ) == 0 )
        {
            gIbShimCounts[i]++;
            return;
        }
    }
}

// The common result of the functions made by IBSHIM_FAILING: errno is ENODEV and the value is -1.
int ibShimFail()
{
    errno = ENODEV;
    return -1;
}

/*
 * Records handed to the caller.
 */
struct PubEventChannel
{
    // Read end of the channel's mailbox pipe. The caller may poll it, but a byte read from it
    // directly would break the match between bytes and queued items.
    int fd;
};

struct PubCompChannel
{
    void * context;
    int    fd;
    int    refcnt;
};

/* The leading fields of a completion queue. */
struct PubCq
{
    void           * context;
    PubCompChannel * channel;
    void           * cqContext;
    uint32_t         handle;
    int              cqe;
};

// With 128 bytes for each sockaddr_storage the fields take 128 + 128 + 40 + 8 + 4 = 308 bytes,
// padded to the 312 asserted below.
struct PubRoute
{
    sockaddr_storage src;
    sockaddr_storage dst;
    uint8_t          ibAddr[40];    /* source and destination gid, partition key */
    void           * pathRec;
    int              numPaths;
};

// The caller reads these fields directly at their offsets, so their order and types are fixed. The
// route starts at 32 after four pointers and is 312 bytes long, which puts ps at 344; portNum and
// padding then bring event to 352 and sendCqChannel to 360.
struct PubCmId
{
    void            * verbs;
    PubEventChannel * channel;
    void            * context;
    void            * qp;
    PubRoute          route;
    int               ps;
    uint8_t           portNum;
    void            * event;
    PubCompChannel  * sendCqChannel;
    void            * sendCq;
    PubCompChannel  * recvCqChannel;
    void            * recvCq;
    void            * srq;
    void            * pd;
    int               qpType;
};

// These checks stop the build when a field is added, resized or moved, since the caller would then
// read wrong values without any message.
static_assert( sizeof( PubRoute ) == 312 );
static_assert( offsetof( PubCmId, ps ) == 344 );
static_assert( offsetof( PubCmId, sendCqChannel ) == 360 );
static_assert( offsetof( PubCmId, recvCq ) == 384 );
static_assert( offsetof( PubCmId, pd ) == 400 );
static_assert( sizeof( PubCmId ) == 416 );

// The pointer and the seven single bytes end at 15; one byte of padding puts qpNum at 16, and the
// tail is padded to 24.
struct PubConnParam
{
    const void * privateData;
    uint8_t      privateDataLen;
    uint8_t      responderResources;
    uint8_t      initiatorDepth;
    uint8_t      flowControl;
    uint8_t      retryCount;
    uint8_t      rnrRetryCount;
    uint8_t      srq;
    uint32_t     qpNum;
};

// The union begins at 24 and its 56-byte member sets its size, so the record is 80 bytes even
// though PubConnParam needs only 24 of them.
struct PubCmEvent
{
    PubCmId * id;
    PubCmId * listenId;
    int       event;
    int       status;
    union
    {
        PubConnParam conn;
        uint8_t      ud[56];
    } param;
};

static_assert( sizeof( PubConnParam ) == 24 );
static_assert( offsetof( PubCmEvent, event ) == 16 );
static_assert( sizeof( PubCmEvent ) == 80 );

// The last field ends at byte 46, and the 8-byte alignment of wrId pads the record to 48. Callers
// pass arrays of these to stnIbvPollCq, so the size is also the distance between elements.
struct PubWc
{
    uint64_t wrId;
    int      status;
    int      opcode;
    uint32_t vendorErr;
    uint32_t byteLen;
    uint32_t immData;
    uint32_t qpNum;
    uint32_t srcQp;
    uint32_t wcFlags;
    uint16_t pkeyIndex;
    uint16_t slid;
    uint8_t  sl;
    uint8_t  dlidPathBits;
};

static_assert( offsetof( PubWc, byteLen ) == 20 );
static_assert( sizeof( PubWc ) == 48 );

struct PubMr
{
    void   * context;
    void   * pd;
    void   * addr;
    size_t   length;
    uint32_t handle;
    uint32_t lkey;
    uint32_t rkey;
};

static_assert( sizeof( PubMr ) == 48 );

// Four pointers and five 32-bit fields place qpType at 32 + 20 = 52; sqSigAll ends at 60 and
// padding gives 64.
struct PubQpInitAttr
{
    void   * qpContext;
    void   * sendCq;
    void   * recvCq;
    void   * srq;
    uint32_t maxSendWr;
    uint32_t maxRecvWr;
    uint32_t maxSendSge;
    uint32_t maxRecvSge;
    uint32_t maxInlineData;
    int      qpType;
    int      sqSigAll;
};

static_assert( offsetof( PubQpInitAttr, qpType ) == 52 );
static_assert( sizeof( PubQpInitAttr ) == 64 );

struct PubPd
{
    void   * context;
    uint32_t handle;
};

constexpr int      PS_TCP             = 0x106;
constexpr int      QPT_RC             = 2;
constexpr int      SEND_SIGNALED      = 2;
constexpr int      OPCODE_SEND        = 0;
constexpr int      OPCODE_RECV        = 128;
// Only reported back to the caller by stnRdmaCmCreateQp; no other code here uses it.
constexpr uint32_t MAX_INLINE_DATA    = 64;
// 1073741824 bytes. The limit keeps a message length within the 32-bit length of a frame header
// and of PubWc::byteLen, to which it is cast later.
constexpr uint32_t MAX_MESSAGE        = 1u << 30;

// The values come from the position, so WC_WR_FLUSH_ERR is 5 and WC_RETRY_EXC_ERR is 12.
// WC_STATUS_NAMES is indexed with them and must keep the same order.
enum
{
    WC_SUCCESS, WC_LOC_LEN_ERR, WC_LOC_QP_OP_ERR, WC_LOC_EEC_OP_ERR, WC_LOC_PROT_ERR, WC_WR_FLUSH_ERR,
    WC_MW_BIND_ERR, WC_BAD_RESP_ERR, WC_LOC_ACCESS_ERR, WC_REM_INV_REQ_ERR, WC_REM_ACCESS_ERR, WC_REM_OP_ERR,
    WC_RETRY_EXC_ERR, WC_RNR_RETRY_EXC_ERR, WC_LOC_RDD_VIOL_ERR, WC_REM_INV_RD_REQ_ERR, WC_REM_ABORT_ERR,
    WC_INV_EECN_ERR, WC_INV_EEC_STATE_ERR, WC_FATAL_ERR, WC_RESP_TIMEOUT_ERR, WC_GENERAL_ERR
};

const char * const WC_STATUS_NAMES[] =
{
    "IBV_WC_SUCCESS", "IBV_WC_LOC_LEN_ERR", "IBV_WC_LOC_QP_OP_ERR", "IBV_WC_LOC_EEC_OP_ERR",
    "IBV_WC_LOC_PROT_ERR", "IBV_WC_WR_FLUSH_ERR", "IBV_WC_MW_BIND_ERR", "IBV_WC_BAD_RESP_ERR",
    "IBV_WC_LOC_ACCESS_ERR", "IBV_WC_REM_INV_REQ_ERR", "IBV_WC_REM_ACCESS_ERR", "IBV_WC_REM_OP_ERR",
    "IBV_WC_RETRY_EXC_ERR", "IBV_WC_RNR_RETRY_EXC_ERR", "IBV_WC_LOC_RDD_VIOL_ERR", "IBV_WC_REM_INV_RD_REQ_ERR",
    "IBV_WC_REM_ABORT_ERR", "IBV_WC_INV_EECN_ERR", "IBV_WC_INV_EEC_STATE_ERR", "IBV_WC_FATAL_ERR",
    "IBV_WC_RESP_TIMEOUT_ERR", "IBV_WC_GENERAL_ERR",
};

// The position gives the value, for example EV_CONNECT_REQUEST is 4 and EV_ESTABLISHED is 9.
// EVENT_NAMES is indexed by it, so an entry added here needs its name at the same place there.
enum
{
    EV_ADDR_RESOLVED, EV_ADDR_ERROR, EV_ROUTE_RESOLVED, EV_ROUTE_ERROR, EV_CONNECT_REQUEST, EV_CONNECT_RESPONSE,
    EV_CONNECT_ERROR, EV_UNREACHABLE, EV_REJECTED, EV_ESTABLISHED, EV_DISCONNECTED, EV_DEVICE_REMOVAL,
    EV_MULTICAST_JOIN, EV_MULTICAST_ERROR, EV_ADDR_CHANGE, EV_TIMEWAIT_EXIT
};

const char * const EVENT_NAMES[] =
{
    "RDMA_CM_EVENT_ADDR_RESOLVED", "RDMA_CM_EVENT_ADDR_ERROR", "RDMA_CM_EVENT_ROUTE_RESOLVED",
    "RDMA_CM_EVENT_ROUTE_ERROR", "RDMA_CM_EVENT_CONNECT_REQUEST", "RDMA_CM_EVENT_CONNECT_RESPONSE",
    "RDMA_CM_EVENT_CONNECT_ERROR", "RDMA_CM_EVENT_UNREACHABLE", "RDMA_CM_EVENT_REJECTED",
    "RDMA_CM_EVENT_ESTABLISHED", "RDMA_CM_EVENT_DISCONNECTED", "RDMA_CM_EVENT_DEVICE_REMOVAL",
    "RDMA_CM_EVENT_MULTICAST_JOIN", "RDMA_CM_EVENT_MULTICAST_ERROR", "RDMA_CM_EVENT_ADDR_CHANGE",
    "RDMA_CM_EVENT_TIMEWAIT_EXIT",
};

/*
 * The stand-in's own objects.  Each starts with the record it hands out;
 * the registries map a handed-out record back to its object and refuse
 * records that are not alive.
 */
struct Cq;
struct Qp;
struct Id;
struct Conn;

/*
 * What a channel of either kind holds: the items posted and not yet
 * taken, each announced by a byte on a pipe whose read end is the
 * channel's descriptor.
 */
template<typename T>
struct Mailbox
{
    // Element 0 is the read end, element 1 the write end. Outside a TakeItem() call in progress,
    // the pipe holds exactly one byte for each item in the queue.
    int             fds[2] = { -1, -1 };
    std::deque<T *> queue;
};

// Lives in gEvents from PostEvent() until it is acknowledged or dropped. The retrieved flag
// separates events the caller holds from queued ones, and only the former can be acknowledged.
struct Event
{
    PubCmEvent pub;
    bool       retrieved;
};

struct Channel
{
    PubEventChannel pub;
    Mailbox<Event>  box;
};

struct CompChannel
{
    PubCompChannel pub;
    Mailbox<Cq>    box;
};

// One completion queue, owned by a single queue pair and having a channel to itself. The armed
// flag is good for one event: AddCompletion() clears it when it posts, and stnIbvReqNotifyCq sets
// it again. The unacked count covers events taken from the channel and not yet acknowledged.
struct Cq
{
    PubCq             pub;
    CompChannel     * channel;
    Qp              * qp;
    bool              isRecv;
    bool              armed;
    long              unacked;
    std::deque<PubWc> entries;
    std::deque<PubWc> held;       /* kept back until the queue is next armed */
};

struct Mr
{
    PubMr pub;
};

// A send waits in Qp::sends from its posting until the peer answers it. The address is kept rather
// than the bytes, because the memory is read only in Transmit(). The serial number lets gTamper
// tell requests posted before it was set from later ones.
struct SendWr
{
    uint64_t wrId;
    char   * addr;
    size_t   length;
    PubMr  * mr;
    bool     signaled;
    bool     transmitted;
    uint64_t serial;
};

struct RecvWr
{
    uint64_t wrId;
    char   * addr;
    size_t   length;
    PubMr  * mr;
};

// In sends, the transmitted entries always come before the others, since Transmit() works from the
// oldest and stops at the first it cannot send. Answered() relies on this when it looks only at
// the front.
struct Qp
{
    Id                * id;
    Cq                * sendCq;
    Cq                * recvCq;
    uint32_t            qpNum;
    uint32_t            maxSend;
    uint32_t            maxRecv;
    uint32_t            sendBusy;   /* posted, completion not yet polled */
    uint32_t            recvBusy;
    bool                sqSigAll;
    // Never cleared once set. Later posts still succeed, but complete at once with
    // WC_WR_FLUSH_ERR.
    bool                error;
    std::deque<SendWr>  sends;      /* not yet acknowledged, oldest first */
    std::deque<RecvWr>  recvs;      /* not yet filled, oldest first */
};

enum class Link
{
    Connecting,     /* client: request sent, no reply yet */
    Waiting,        /* server: link accepted, no request yet */
    Requested,      /* server: request announced to the caller */
    Accepted,       /* server: reply sent, waiting for the ready-to-use */
    Established,
    Gone
};

// One TCP link and the thread that serves it. Other threads only append to out and write to the
// wake pipe; the socket is read and written by the thread itself until StopLink() has joined it.
// The in string keeps received bytes that do not yet form a whole frame.
struct Conn
{
    int          fd;
    int          wake[2];
    std::thread  thread;
    bool         stop;
    bool         server;
    Link         state;
    uint32_t     credits;           /* receives the peer has announced and we have not filled */
    std::string  in;
    std::string  out;
    Id         * id;                /* NULL on a server link until its request arrives */
    Id         * listen;
};

// A connection identifier, either listening, connecting or made for an incoming request. The fd
// field holds the socket only until a link takes it over; from then on it is -1 and Conn owns the
// descriptor, so the socket is closed in one place.
struct Id
{
    PubCmId              pub;
    Channel            * channel;
    int                  fd;
    bool                 addrResolved;
    bool                 routeResolved;
    bool                 serverSide;
    bool                 listening;
    int                  listenWake[2];
    std::thread          listener;
    bool                 listenStop;
    std::vector<Conn *>  pending;    /* accepted links whose request has not come */
    Conn               * conn;
    Qp                 * qp;
    // Receives posted while there is no link. They cannot be announced yet, so the connection
    // request carries their number.
    uint32_t             unannounced;
};

// One message put on the link. The identifier's address serves as a key for comparison only and is
// never followed.
struct LogEntry
{
    const void * id;
    long         offset;
    uint32_t     length;
    uint8_t      head[16];
};

struct FailSpec
{
    std::string name;
    int         errnum;
    int         skip;
};

// A change to be applied to one completion and then disarmed. A negative status or byteLen means
// that the field stays as it is.
struct Tamper
{
    bool         armed;
    const void * id;
    bool         recv;
    int          status;
    long long    wrIdShift;
    long long    byteLen;
    int          copies;
    uint64_t     afterSerial;
};

struct Replace
{
    bool armed;
    int  from;
    int  to;
    bool serverSide;
};

// The public functions take this lock and the helpers expect it to be held. It is let go around
// every blocking wait and every thread join, because the link and listener threads need it to make
// progress.
std::mutex gLock;    /* guards everything below */

// Each registry is keyed by the address the caller was given. Their sizes added up are what
// ibShimLiveObjects() reports, so an object must leave its registry when it is deleted.
std::map<const void *, Channel *>     gChannels;
std::map<const void *, CompChannel *> gCompChannels;
std::map<const void *, Cq *>          gCqs;
std::map<const void *, Mr *>          gMrs;
std::map<const void *, Id *>          gIds;
std::map<const void *, Event *>       gEvents;
std::map<const void *, Qp *>          gQps;

char     gDevice[64];    /* stands for the adapter's context; never read */
PubPd    gPd = { gDevice, 1 };
uint32_t gNextKey   = 1;
uint32_t gNextQpNum = 100;
// Rises with each posted send and each completed receive, which gives gTamper a point in time to
// compare with.
uint64_t gSerial    = 0;

std::vector<LogEntry>                    gLog;
std::map<std::string, std::vector<long>> gSettings;
long                                     gMisuses = 0;
std::string                              gLastMisuse;
int                                      gListenPort = 0;
int                                      gListenGeneration = 0;
Tamper                                   gTamper;
Replace                                  gReplace;
const void                             * gHoldId = nullptr;
long                                     gHeld = 0;

// Separate for each thread, so a failure asked for by one test thread cannot be used up by another
// one or by a link thread, and it needs no lock.
thread_local FailSpec tFail;

// Compares addresses without following aPub, so a null or stale pointer from the caller simply
// yields no object.
template<typename T>
T * Find( const std::map<const void *, T *> & aMap, const void * aPub )
{
    auto sIt = aMap.find( aPub );
    return ( sIt == aMap.end() ) ? nullptr : sIt->second;
}

int Refuse( int aErrno )
{
    errno = aErrno;
    return -1;
}

// Counts a broken rule instead of failing the call, so that the test can check at its end. The
// caller holds gLock, as gMisuses and gLastMisuse are shared.
void Misuse( const std::string & aWhat )
{
    gMisuses++;
    gLastMisuse = aWhat;
}

/* Whether this call is to fail as the test asked; errno is set when it is. */
bool Injected( const char * aName )
{
    // With nothing asked for, the name is empty and matches no call.
    if( tFail.name != aName )
    {
        return false;
    }
    // A skip of 2 lets two calls of this name through and fails the third. Calls of other names do
    // not use up the count.
    if( tFail.skip > 0 )
    {
        tFail.skip--;
        return false;
    }
    errno = tFail.errnum;
    // Clearing the name makes the failure happen once.
    tFail.name.clear();
    return true;
}

// Keeps only the latest values for each name. The callers record after their argument checks, so a
// refused or injected call leaves the earlier values in place.
void Record( const char * aName, std::vector<long> aValues )
{
    gSettings[aName] = std::move( aValues );
}

void Signal( int aFd )
{
    char sByte = 1;
    while( ( write( aFd, &sByte, 1 ) == -1 ) && ( errno == EINTR ) )
    {
    }
}

/* Takes one announcement off a descriptor, waiting for it when asked to; false when none came. */
bool TakeSignal( int aFd, bool aWait )
{
    // Without aWait a zero-timeout poll comes first, because the mailbox pipes are blocking and a
    // read on an empty one would not return.
    struct pollfd sFd = { aFd, POLLIN, 0 };
    char          sByte;
    ssize_t       sRead;

    if( !aWait && ( poll( &sFd, 1, 0 ) != 1 ) )
    {
        return false;
    }
    do
    {
        sRead = read( aFd, &sByte, 1 );
    } while( ( sRead == -1 ) && ( errno == EINTR ) );
    return sRead == 1;
}

// The pipe is left blocking on purpose: TakeItem() waits for the next item by reading from it.
template<typename T>
bool OpenMailbox( Mailbox<T> & aBox, int * aPubFd )
{
    if( pipe2( aBox.fds, O_CLOEXEC ) != 0 )
    {
        return false;
    }
    *aPubFd = aBox.fds[0];
    return true;
}

template<typename T>
void CloseMailbox( Mailbox<T> & aBox )
{
    close( aBox.fds[0] );
    close( aBox.fds[1] );
}

// The item goes into the queue before its byte is written, and both happen under the caller's
// gLock, so a reader that got a byte normally finds its item.
template<typename T>
void PostItem( Mailbox<T> & aBox, T * aItem )
{
    aBox.queue.push_back( aItem );
    Signal( aBox.fds[1] );
}

/*
 * Waits on channel aPub of aMap for its next item and hands it to aTaken
 * under the lock; -1 with errno set when the call fails.
 */
template<typename C, typename F>
int TakeItem( const std::map<const void *, C *> & aMap, const void * aPub, const char * aName, F aTaken )
{
    // Works in three steps: look up the descriptor under the lock, wait for a byte without it,
    // then take the item under the lock again. The channel is not looked up a second time, so it
    // must stay alive while a call waits on it.
    C * sChannel;
    int sFd;

    {
        std::lock_guard<std::mutex> sGuard( gLock );
        sChannel = Find( aMap, aPub );
        // The injected failure is tested before anything is taken, so the queue and its
        // announcements stay intact for the next call.
        if( Injected( aName ) )
        {
            return -1;
        }
        if( sChannel == nullptr )
        {
            return Refuse( EINVAL );
        }
        // Only the descriptor is needed for the wait. Holding gLock while reading would keep every
        // other thread from posting the very item waited for.
        sFd = sChannel->box.fds[0];
    }

    if( !TakeSignal( sFd, true ) )
    {
        return -1;
    }

    std::lock_guard<std::mutex> sGuard( gLock );
    // The byte can be read just before DropEventsOf() takes the lock and removes the item that
    // belonged to it. The queue may then be empty, and the call fails with EIO.
    if( sChannel->box.queue.empty() )
    {
        return Refuse( EIO );
    }
    auto sItem = sChannel->box.queue.front();
    sChannel->box.queue.pop_front();
    aTaken( sItem );
    return 0;
}

/*
 * Connection events
 */
void PostEvent( Id * aId, Id * aListen, int aType, int aStatus, const PubConnParam * aParam )
{
    // A connection request goes to the listener's channel, because the caller does not know the
    // new identifier yet; all other events go to the identifier's own channel.
    Channel * sChannel = ( aListen != nullptr ) ? aListen->channel : aId->channel;
    Event   * sEvent   = new Event();

    // Swaps the type of one matching event and disarms. Only the number changes: status and
    // parameters stay those of the original event.
    if( gReplace.armed && ( gReplace.from == aType ) && ( gReplace.serverSide == aId->serverSide ) )
    {
        gReplace.armed = false;
        aType          = gReplace.to;
    }
    sEvent->pub.id       = &aId->pub;
    sEvent->pub.listenId = ( aListen != nullptr ) ? &aListen->pub : nullptr;
    sEvent->pub.event    = aType;
    sEvent->pub.status   = aStatus;
    if( aParam != nullptr )
    {
        // Without parameters the union keeps the zeros that the value-initialised Event starts
        // with.
        sEvent->pub.param.conn = *aParam;
    }
    gEvents[&sEvent->pub] = sEvent;
    PostItem( sChannel->box, sEvent );
}

/* Drops the events of aId that nobody has taken yet. */
void DropEventsOf( Id * aId )
{
    Channel * sChannel = aId->channel;

    for( auto sIt = sChannel->box.queue.begin(); sIt != sChannel->box.queue.end(); )
    {
        // Matches on the event's identifier. One byte is taken off the pipe for each event
        // removed, otherwise the descriptor would stay readable with nothing behind it. Events the
        // caller has already taken are not in this queue and remain valid until acknowledged.
        if( ( *sIt )->pub.id == &aId->pub )
        {
            (void)TakeSignal( sChannel->box.fds[0], false );
            gEvents.erase( &( *sIt )->pub );
            delete *sIt;
            sIt = sChannel->box.queue.erase( sIt );
        }
        else
        {
            ++sIt;
        }
    }
}

/*
 * Completions
 */
void AddCompletion( Cq * aCq, PubWc aWc, const void * aId, uint64_t aSerial )
{
    // Every completion passes through here. A pending change is applied first, then the completion
    // is either held back or queued, and last an armed queue raises its event.
    int sCopies = 0;

    if( gTamper.armed && ( gTamper.id == aId ) && ( gTamper.recv == aCq->isRecv ) &&
        ( aSerial > gTamper.afterSerial ) )
    {
        gTamper.armed = false;
        if( gTamper.status >= 0 )
        {
            aWc.status = gTamper.status;
        }
        // Unsigned arithmetic wraps, so a negative shift works too: an id of 5 with a shift of -1
        // becomes 4.
        aWc.wrId += (uint64_t)gTamper.wrIdShift;
        if( gTamper.byteLen >= 0 )
        {
            aWc.byteLen = (uint32_t)gTamper.byteLen;
        }
        sCopies = gTamper.copies;
    }

    // A held completion is not visible to polling and raises no event, and the queue stays armed.
    // stnIbvReqNotifyCq moves it over later.
    if( aCq->isRecv && ( gHoldId != nullptr ) && ( gHoldId == aId ) )
    {
        gHoldId = nullptr;
        aCq->held.push_back( aWc );
        gHeld++;
        return;
    }

    // The bound is inclusive because the completion itself counts: 0 copies queue one entry, 2
    // copies queue three.
    for( int i = 0; i <= sCopies; i++ )
    {
        aCq->entries.push_back( aWc );
    }
    // One event is raised for each arming, however many completions follow. A caller therefore has
    // to poll until the queue is empty and cannot count on one event per completion.
    if( aCq->armed )
    {
        aCq->armed = false;
        PostItem( aCq->channel->box, aCq );
    }
}

PubWc MakeWc( uint64_t aWrId, int aStatus, int aOpcode, uint32_t aByteLen, const Qp * aQp )
{
    PubWc sWc;

    memset( &sWc, 0, sizeof( sWc ) );
    sWc.wrId    = aWrId;
    sWc.status  = aStatus;
    sWc.opcode  = aOpcode;
    sWc.byteLen = aByteLen;
    sWc.qpNum   = aQp->qpNum;
    return sWc;
}

void CompleteSend( Qp * aQp, const SendWr & aWr, int aStatus )
{
    // Only a successful unsignaled send stays silent. A failed one completes whatever its flag.
    // For sends that do complete, the slot is released in stnIbvPollCq and not here.
    if( ( aStatus == WC_SUCCESS ) && !aWr.signaled && !aQp->sqSigAll )
    {
        aQp->sendBusy--;    /* no completion: the slot is free now */
        return;
    }
    AddCompletion( aQp->sendCq, MakeWc( aWr.wrId, aStatus, OPCODE_SEND, (uint32_t)aWr.length, aQp ),
                   &aQp->id->pub, aWr.serial );
}

void CompleteRecv( Qp * aQp, const RecvWr & aWr, int aStatus, uint32_t aByteLen )
{
    // The serial is drawn at completion time, so a change set by ibShimTamperNextCompletion
    // applies to the next receive that completes, even if it was posted earlier.
    AddCompletion( aQp->recvCq, MakeWc( aWr.wrId, aStatus, OPCODE_RECV, aByteLen, aQp ), &aQp->id->pub,
                   ++gSerial );
}

/*
 * The queue pair enters the error state: the send at aCulprit (when any)
 * completes with aStatus, every other outstanding request is flushed.
 */
void QpError( Qp * aQp, int aCulprit, int aStatus )
{
    // The aCulprit argument is an index into sends, and -1 matches none. With three sends
    // outstanding and aCulprit 1, the first and third complete as flushed and the second with
    // aStatus.
    int sIndex = 0;

    // Only the first failure counts; a later one, such as the link going after a NAK, must not
    // complete requests again.
    if( aQp->error )
    {
        return;
    }
    aQp->error = true;
    for( const SendWr & sWr : aQp->sends )
    {
        CompleteSend( aQp, sWr, ( sIndex == aCulprit ) ? aStatus : WC_WR_FLUSH_ERR );
        sIndex++;
    }
    aQp->sends.clear();
    for( const RecvWr & sWr : aQp->recvs )
    {
        CompleteRecv( aQp, sWr, WC_WR_FLUSH_ERR, 0 );
    }
    aQp->recvs.clear();
}

/* Whether [aAddr, aAddr + aLength) lies in a registered region named by aMr. */
bool InRegion( const PubMr * aMr, const char * aAddr, size_t aLength )
{
    // The region is looked up each time, so one deregistered after the post is noticed. The end
    // may touch the region's end: in a region of 4096 bytes, 96 bytes at offset 4000 fit and 97 do
    // not.
    const Mr * sMr = Find( gMrs, aMr );

    return ( sMr != nullptr ) && ( aAddr >= (const char *)sMr->pub.addr ) &&
           ( aAddr + aLength <= (const char *)sMr->pub.addr + sMr->pub.length );
}

/*
 * The link
 */
enum : uint8_t
{
    // The connection is made by request, reply and ready, in that order; the client sends the
    // first and last, the server the reply. Credits, data and answers travel in both directions.
    FRAME_REQUEST = 'Q', FRAME_REPLY = 'P', FRAME_READY = 'U', FRAME_CREDIT = 'C',
    FRAME_DATA = 'D', FRAME_ACK = 'A', FRAME_NAK = 'N'
};

// One type byte and a 32-bit payload length in the machine's own byte order, which suits a link
// whose two ends are on the same machine. A message of 100 bytes takes 105 bytes on the link.
constexpr size_t FRAME_HEADER = 5;

// The result of the write does not matter: the pipe is non-blocking, and when it is full the bytes
// already in it are enough to wake the thread.
void Poke( Conn * aConn )
{
    char sByte = 1;
    (void)!write( aConn->wake[1], &sByte, 1 );
}

// Only queues the frame; the link thread writes it to the socket. The wake-up is needed because
// that thread may be sleeping in a poll that began with out empty and so does not watch for room
// to write.
void SendFrame( Conn * aConn, uint8_t aType, const void * aPayload, uint32_t aLength )
{
    char sHeader[FRAME_HEADER];

    sHeader[0] = (char)aType;
    memcpy( sHeader + 1, &aLength, sizeof( aLength ) );
    aConn->out.append( sHeader, FRAME_HEADER );
    // For data frames this copy is the moment the caller's memory is read. Changes made to it
    // afterwards do not reach the peer.
    aConn->out.append( (const char *)aPayload, aLength );
    Poke( aConn );
}

/* Request and reply carry the receives posted so far and the connection parameters. */
void SendHello( Conn * aConn, uint8_t aType, uint32_t aCredits, const PubConnParam * aParam )
{
    // Eight bytes in all: four for the credits and one for each of the four parameters. Private
    // data is not carried.
    uint8_t sPayload[8];

    memcpy( sPayload, &aCredits, 4 );
    sPayload[4] = aParam->responderResources;
    sPayload[5] = aParam->initiatorDepth;
    sPayload[6] = aParam->retryCount;
    sPayload[7] = aParam->rnrRetryCount;
    SendFrame( aConn, aType, sPayload, sizeof( sPayload ) );
}

// Expects at least eight payload bytes, which HandleFrame() checks first. Fields that the hello
// does not carry are zero.
PubConnParam ReadHello( const char * aPayload, uint32_t * aCredits )
{
    PubConnParam sParam;

    memset( &sParam, 0, sizeof( sParam ) );
    memcpy( aCredits, aPayload, 4 );
    sParam.responderResources = (uint8_t)aPayload[4];
    sParam.initiatorDepth     = (uint8_t)aPayload[5];
    sParam.retryCount         = (uint8_t)aPayload[6];
    sParam.rnrRetryCount      = (uint8_t)aPayload[7];
    return sParam;
}

void SendCredits( Conn * aConn, uint32_t aCredits )
{
    SendFrame( aConn, FRAME_CREDIT, &aCredits, sizeof( aCredits ) );
}

/* Puts on the link every queued send the peer has a receive for. */
void Transmit( Id * aId )
{
    // Called whenever a send may have become possible: after a post, after new credits and when
    // the link is established. It does nothing before Link::Established, so sends posted earlier
    // simply wait in the queue.
    Conn * sConn = aId->conn;
    Qp   * sQp   = aId->qp;
    int    sIndex = 0;

    if( ( sConn == nullptr ) || ( sConn->state != Link::Established ) || ( sQp == nullptr ) || sQp->error )
    {
        return;
    }
    for( SendWr & sWr : sQp->sends )
    {
        if( sWr.transmitted )
        {
            sIndex++;
            continue;
        }
        // Stops at the first send without a credit instead of looking further, which keeps the
        // messages in posting order.
        if( sConn->credits == 0 )
        {
            break;
        }
        if( !InRegion( sWr.mr, sWr.addr, sWr.length ) )
        {
            // QpError() empties the list this loop walks over, so the function has to return at
            // once. The index names the bad send, and the ones around it are flushed.
            QpError( sQp, sIndex, WC_LOC_PROT_ERR );
            return;
        }
        sConn->credits--;
        sWr.transmitted = true;
        SendFrame( sConn, FRAME_DATA, sWr.addr, (uint32_t)sWr.length );

        LogEntry sEntry;
        memset( &sEntry, 0, sizeof( sEntry ) );
        sEntry.id     = &aId->pub;
        // The region may be read here because InRegion() has just found it alive.
        sEntry.offset = sWr.addr - (const char *)sWr.mr->addr;
        sEntry.length = (uint32_t)sWr.length;
        memcpy( sEntry.head, sWr.addr, ( sWr.length < sizeof( sEntry.head ) ) ? sWr.length : sizeof( sEntry.head ) );
        gLog.push_back( sEntry );
        sIndex++;
    }
}

// The new identifier has no socket and no device. The value -1 marks the missing descriptors,
// since 0 would be a valid one.
Id * NewId( Channel * aChannel, void * aContext, int aPortSpace )
{
    Id * sId = new Id();

    sId->channel     = aChannel;
    sId->pub.channel = &aChannel->pub;
    sId->pub.context = aContext;
    sId->pub.ps      = aPortSpace;
    sId->fd          = -1;
    sId->listenWake[0] = -1;
    sId->listenWake[1] = -1;
    gIds[&sId->pub]  = sId;
    return sId;
}

// Called once an identifier is bound, resolved or created for a request. stnRdmaCmCreateQp refuses
// an identifier whose verbs field is still null, so this has to come before it.
void AttachDevice( Id * aId )
{
    aId->pub.verbs   = gDevice;
    aId->pub.pd      = &gPd;
    aId->pub.portNum = 1;
}

void PlaceMessage( Conn * aConn, const char * aPayload, uint32_t aLength )
{
    Qp * sQp = ( aConn->id != nullptr ) ? aConn->id->qp : nullptr;

    if( ( sQp == nullptr ) || sQp->error )
    {
        return;    /* nobody to take it: the sender hears of it when the link goes */
    }
    // Credits normally rule this out, as the peer spends one for each message. The message is
    // counted as a misuse and gets no answer.
    if( sQp->recvs.empty() )
    {
        Misuse( "a message came with no receive posted for it" );
        return;
    }

    // Copied out before the pop. From here on the request is no longer in recvs, so QpError() will
    // not complete it a second time.
    RecvWr sWr = sQp->recvs.front();
    sQp->recvs.pop_front();
    // The whole posted window is checked, not just the part the message would fill.
    if( !InRegion( sWr.mr, sWr.addr, sWr.length ) )
    {
        CompleteRecv( sQp, sWr, WC_LOC_PROT_ERR, 0 );
        QpError( sQp, -1, 0 );
        SendFrame( aConn, FRAME_NAK, nullptr, 0 );
        return;
    }
    // Nothing is written when the message is too long. The receive completes with the length
    // error, the remaining requests are flushed, and the NAK makes the sender's oldest send fail.
    if( aLength > sWr.length )
    {
        CompleteRecv( sQp, sWr, WC_LOC_LEN_ERR, 0 );
        QpError( sQp, -1, 0 );
        SendFrame( aConn, FRAME_NAK, nullptr, 0 );
        return;
    }
    memcpy( sWr.addr, aPayload, aLength );
    CompleteRecv( sQp, sWr, WC_SUCCESS, aLength );
    // The answer goes out after the data is in place, so a successful send completion means that
    // the peer's memory holds the message.
    SendFrame( aConn, FRAME_ACK, nullptr, 0 );
}

/* The oldest send on the link is answered. */
void Answered( Conn * aConn, bool aAccepted )
{
    // Answers carry no message number. The link keeps its order and messages are handled one by
    // one, so an answer belongs to the oldest transmitted send.
    Qp * sQp = ( aConn->id != nullptr ) ? aConn->id->qp : nullptr;

    // An answer can still arrive after the queue pair failed or was destroyed, and is then
    // ignored.
    if( ( sQp == nullptr ) || sQp->error || sQp->sends.empty() || !sQp->sends.front().transmitted )
    {
        return;
    }
    if( aAccepted )
    {
        SendWr sWr = sQp->sends.front();
        sQp->sends.pop_front();
        CompleteSend( sQp, sWr, WC_SUCCESS );
    }
    else
    {
        QpError( sQp, 0, WC_REM_INV_REQ_ERR );
    }
}

void LinkGone( Conn * aConn )
{
    Id * sId = aConn->id;

    aConn->out.clear();
    if( sId == nullptr )
    {
        aConn->state = Link::Gone;    /* a server link that never asked: its listener drops it */
        return;
    }
    // The event depends on how far the connection had come, so the old state is examined before it
    // is overwritten below.
    switch( aConn->state )
    {
        case Link::Connecting:
            PostEvent( sId, nullptr, EV_REJECTED, ECONNREFUSED, nullptr );
            break;
        case Link::Requested:
        case Link::Accepted:
            PostEvent( sId, nullptr, EV_CONNECT_ERROR, ECONNRESET, nullptr );
            break;
        case Link::Established:
            PostEvent( sId, nullptr, EV_DISCONNECTED, 0, nullptr );
            break;
        default:
            break;
    }
    aConn->state = Link::Gone;
    if( sId->qp != nullptr )
    {
        // If a message was on its way, the oldest send gets WC_RETRY_EXC_ERR and the rest are
        // flushed; if none was, -1 selects no culprit and all of them are flushed.
        bool sInFlight = !sId->qp->sends.empty() && sId->qp->sends.front().transmitted;
        QpError( sId->qp, sInFlight ? 0 : -1, WC_RETRY_EXC_ERR );
    }
}

// Acts on one complete frame under gLock. A handshake frame that does not fit the link's state, or
// is too short, is ignored.
void HandleFrame( Conn * aConn, uint8_t aType, const char * aPayload, uint32_t aLength )
{
    uint32_t     sCredits = 0;
    PubConnParam sParam;

    switch( aType )
    {
        case FRAME_REQUEST:
        {
            Id * sListen = aConn->listen;
            if( ( aConn->state != Link::Waiting ) || ( sListen == nullptr ) || ( aLength < 8 ) )
            {
                break;
            }
            sParam = ReadHello( aPayload, &sCredits );
            // PostEvent() cannot make this replacement itself, because a failed request must not
            // create an identifier. The event therefore names the listener, and disarming first
            // keeps PostEvent() from replacing it again.
            if( gReplace.armed && ( gReplace.from == EV_CONNECT_REQUEST ) && gReplace.serverSide )
            {
                /* a failed request: the listener hears of it and the link is dropped */
                gReplace.armed = false;
                PostEvent( sListen, nullptr, gReplace.to, ECONNRESET, nullptr );
                // Shut down rather than closed, as Conn still owns the descriptor. The link thread
                // then reads the end of the stream and calls LinkGone(); the Conn stays in pending
                // until the listener stops.
                shutdown( aConn->fd, SHUT_RDWR );
                break;
            }
            // The new identifier takes over the listener's channel, context and port space, so its
            // later events arrive on the same channel.
            Id * sChild = NewId( sListen->channel, sListen->pub.context, sListen->pub.ps );
            AttachDevice( sChild );
            sChild->serverSide = true;
            sChild->conn       = aConn;
            sChild->pub.route  = sListen->pub.route;
            // Ownership of the link moves from the listener to the new identifier. If it stayed in
            // pending, StopListening() would stop and delete a link that the identifier still
            // uses.
            for( auto sIt = sListen->pending.begin(); sIt != sListen->pending.end(); ++sIt )
            {
                if( *sIt == aConn )
                {
                    sListen->pending.erase( sIt );
                    break;
                }
            }
            aConn->id      = sChild;
            aConn->listen  = nullptr;
            aConn->credits = sCredits;
            aConn->state   = Link::Requested;
            PostEvent( sChild, sListen, EV_CONNECT_REQUEST, 0, &sParam );
            break;
        }
        case FRAME_REPLY:
            if( ( aConn->state != Link::Connecting ) || ( aLength < 8 ) )
            {
                break;
            }
            sParam = ReadHello( aPayload, &sCredits );
            // Added and not assigned: a server that posts receives before accepting announces them
            // at once in credit frames, which arrive ahead of the reply.
            aConn->credits += sCredits;
            aConn->state    = Link::Established;
            // Queued before Transmit() adds any data, so the server gets its established event
            // ahead of the first message.
            SendFrame( aConn, FRAME_READY, nullptr, 0 );
            PostEvent( aConn->id, nullptr, EV_ESTABLISHED, 0, &sParam );
            Transmit( aConn->id );
            break;
        case FRAME_READY:
            if( aConn->state != Link::Accepted )
            {
                break;
            }
            aConn->state = Link::Established;
            PostEvent( aConn->id, nullptr, EV_ESTABLISHED, 0, nullptr );
            Transmit( aConn->id );
            break;
        case FRAME_CREDIT:
            if( aLength < 4 )
            {
                break;
            }
            // Each credit allows one more message, so sends that stopped for want of credits are
            // tried again right away.
            memcpy( &sCredits, aPayload, 4 );
            aConn->credits += sCredits;
            if( aConn->id != nullptr )
            {
                Transmit( aConn->id );
            }
            break;
        case FRAME_DATA:
            PlaceMessage( aConn, aPayload, aLength );
            break;
        case FRAME_ACK:
        case FRAME_NAK:
            Answered( aConn, aType == FRAME_ACK );
            break;
        default:
            break;
    }
}

/* The adapter of one link.  Runs under gLock except while it waits. */
void LinkLoop( Conn * aConn )
{
    char                         sBuffer[65536];
    bool                         sOpen = true;
    std::unique_lock<std::mutex> sGuard( gLock );

    while( !aConn->stop )
    {
        struct pollfd sFds[2];
        // Once the link is gone, poll skips the entry because of the -1. The thread then sleeps on
        // the wake pipe alone until StopLink() ends it.
        sFds[0].fd      = sOpen ? aConn->fd : -1;
        // Room to write is watched for only while there is something to send; otherwise poll would
        // return at once every time and the loop would spin.
        sFds[0].events  = (short)( POLLIN | ( aConn->out.empty() ? 0 : POLLOUT ) );
        sFds[0].revents = 0;
        sFds[1].fd      = aConn->wake[0];
        sFds[1].events  = POLLIN;
        sFds[1].revents = 0;

        // The lock is free only during the poll, which is when other threads can post requests or
        // set stop. That is why stop is tested again right after relocking.
        sGuard.unlock();
        int sReady = poll( sFds, 2, -1 );
        sGuard.lock();
        if( aConn->stop || ( sReady <= 0 ) )
        {
            continue;
        }
        if( sFds[1].revents != 0 )
        {
            // Empties the pipe, so many wake-ups count as one. The read end is non-blocking, and
            // the loop ends when nothing is left.
            while( read( aConn->wake[0], sBuffer, sizeof( sBuffer ) ) > 0 )
            {
            }
        }
        if( sOpen && ( sFds[0].revents & ( POLLIN | POLLHUP | POLLERR ) ) )
        {
            ssize_t sRead = recv( aConn->fd, sBuffer, sizeof( sBuffer ), MSG_DONTWAIT );
            if( sRead > 0 )
            {
                aConn->in.append( sBuffer, (size_t)sRead );
                // One read may bring several frames or only a part of one. With a length of 8 a
                // frame takes 13 bytes; if 12 have come, they stay in the buffer until the next
                // read.
                while( aConn->in.size() >= FRAME_HEADER )
                {
                    uint32_t sLength;
                    memcpy( &sLength, aConn->in.data() + 1, sizeof( sLength ) );
                    if( aConn->in.size() < FRAME_HEADER + sLength )
                    {
                        break;
                    }
                    std::string sFrame = aConn->in.substr( 0, FRAME_HEADER + sLength );
                    aConn->in.erase( 0, FRAME_HEADER + sLength );
                    HandleFrame( aConn, (uint8_t)sFrame[0], sFrame.data() + FRAME_HEADER, sLength );
                }
            }
            else if( ( sRead == 0 ) || ( ( errno != EAGAIN ) && ( errno != EINTR ) ) )
            {
                sOpen = false;
                LinkGone( aConn );
            }
        }
        if( sOpen && !aConn->out.empty() && ( sFds[0].revents & POLLOUT ) )
        {
            // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. The socket
            // may take only part of the data, and the rest waits for the next round.
            ssize_t sWritten = send( aConn->fd, aConn->out.data(), aConn->out.size(), MSG_DONTWAIT | MSG_NOSIGNAL );
            if( sWritten > 0 )
            {
                aConn->out.erase( 0, (size_t)sWritten );
            }
            else if( ( sWritten == -1 ) && ( errno != EAGAIN ) && ( errno != EINTR ) )
            {
                sOpen = false;
                LinkGone( aConn );
            }
        }
    }
}

// Takes ownership of aFd. The callers hold gLock, so the new thread waits at its first lock until
// they have stored the Conn and, on a client, queued the request.
Conn * StartLink( int aFd, bool aServer, Id * aId, Id * aListen )
{
    Conn * sConn = new Conn();

    sConn->fd     = aFd;
    sConn->server = aServer;
    sConn->state  = aServer ? Link::Waiting : Link::Connecting;
    sConn->id     = aId;
    sConn->listen = aListen;
    int sOne = 1;
    /* the small frames go at once: an adapter does not wait to fill a segment */
    (void)setsockopt( aFd, IPPROTO_TCP, TCP_NODELAY, &sOne, sizeof( sOne ) );
    (void)fcntl( aFd, F_SETFL, fcntl( aFd, F_GETFL ) | O_NONBLOCK );
    (void)!pipe2( sConn->wake, O_CLOEXEC | O_NONBLOCK );
    sConn->thread = std::thread( LinkLoop, sConn );
    return sConn;
}

/*
 * Stops a link's adapter and closes the link; the peer sees it go.  What
 * was already put on the link still reaches the peer.
 */
void StopLink( Conn * aConn, std::unique_lock<std::mutex> & aGuard )
{
    // The caller takes aConn out of its owner before calling, because the lock is released below
    // and the Conn is deleted at the end.
    struct timeval sLimit = { 1, 0 };

    aConn->stop = true;
    Poke( aConn );
    // The link thread needs gLock to see the stop flag and leave its loop, so joining while
    // holding it would never end.
    aGuard.unlock();
    aConn->thread.join();
    aGuard.lock();
    // Frames may still wait in out, for example the acknowledgement of the last message. The
    // socket is made blocking for one last send, with a limit of one second so that a peer that
    // does not read cannot hang the test.
    if( aConn->state != Link::Gone )
    {
        (void)fcntl( aConn->fd, F_SETFL, fcntl( aConn->fd, F_GETFL ) & ~O_NONBLOCK );
        (void)setsockopt( aConn->fd, SOL_SOCKET, SO_SNDTIMEO, &sLimit, sizeof( sLimit ) );
        (void)!send( aConn->fd, aConn->out.data(), aConn->out.size(), MSG_NOSIGNAL );
    }
    close( aConn->fd );
    close( aConn->wake[0] );
    close( aConn->wake[1] );
    delete aConn;
}

void ListenLoop( Id * aId )
{
    std::unique_lock<std::mutex> sGuard( gLock );

    while( !aId->listenStop )
    {
        struct pollfd sFds[2];
        sFds[0].fd      = aId->fd;
        sFds[0].events  = POLLIN;
        sFds[0].revents = 0;
        sFds[1].fd      = aId->listenWake[0];
        sFds[1].events  = POLLIN;
        sFds[1].revents = 0;

        sGuard.unlock();
        int sReady = poll( sFds, 2, -1 );
        sGuard.lock();
        // The wake pipe is written only when listening stops, so there is no need to empty it.
        if( aId->listenStop || ( sReady <= 0 ) )
        {
            continue;
        }
        if( sFds[0].revents & POLLIN )
        {
            int sFd = accept4( aId->fd, nullptr, nullptr, SOCK_CLOEXEC );
            if( sFd >= 0 )
            {
                // The link stays in pending until its request frame arrives; only then does it get
                // an identifier.
                aId->pending.push_back( StartLink( sFd, true, nullptr, aId ) );
            }
        }
    }
}

// Frees the queue pair, both completion queues and their channels together. Requests still
// outstanding vanish without a completion, and nothing happens if there is no queue pair.
void DestroyQp( Id * aId )
{
    Qp * sQp = aId->qp;

    if( sQp == nullptr )
    {
        return;
    }
    for( Cq * sCq : { sQp->sendCq, sQp->recvCq } )
    {
        if( sCq->unacked != 0 )
        {
            Misuse( "completion queue destroyed with completion events not acknowledged" );
        }
        // Held completions disappear with their queue, so they are taken off the total that
        // ibShimHeldCompletions() returns.
        if( !sCq->held.empty() )
        {
            gHeld -= (long)sCq->held.size();
        }
        CompChannel * sChannel = sCq->channel;
        CloseMailbox( sChannel->box );
        gCompChannels.erase( &sChannel->pub );
        delete sChannel;
        gCqs.erase( &sCq->pub );
        delete sCq;
    }
    gQps.erase( sQp );
    delete sQp;
    // The handed-out record is cleared as well, so it does not point at freed queues, and the
    // identifier can be given a new queue pair.
    aId->qp                = nullptr;
    aId->pub.qp            = nullptr;
    aId->pub.sendCq        = nullptr;
    aId->pub.recvCq        = nullptr;
    aId->pub.sendCqChannel = nullptr;
    aId->pub.recvCqChannel = nullptr;
}

// Declared ahead because the two functions call each other: destroying a listener stops it, and
// stopping it destroys the identifiers of requests nobody took.
void DestroyIdLocked( Id * aId, std::unique_lock<std::mutex> & aGuard );

/* Stops listening: the links that have not asked go, and so do requests nobody has taken. */
void StopListening( Id * aId, std::unique_lock<std::mutex> & aGuard )
{
    aId->listenStop = true;
    Signal( aId->listenWake[1] );
    // The listener thread needs the lock to notice listenStop, so it is released for the join.
    // After the join no new links can be added to pending.
    aGuard.unlock();
    aId->listener.join();
    aGuard.lock();
    close( aId->listenWake[0] );
    close( aId->listenWake[1] );
    aId->listening = false;

    // The list is read afresh on each round, since StopLink() releases the lock and another link
    // may meanwhile receive its request and leave pending.
    while( !aId->pending.empty() )
    {
        Conn * sConn = aId->pending.back();
        aId->pending.pop_back();
        StopLink( sConn, aGuard );
    }

    // The identifiers are collected first, because destroying one removes its events from the very
    // queue being walked. Requests the caller has already taken are not in the queue and stay the
    // caller's to destroy.
    std::vector<Id *> sOrphans;
    for( Event * sEvent : aId->channel->box.queue )
    {
        if( ( sEvent->pub.listenId == &aId->pub ) && ( sEvent->pub.event == EV_CONNECT_REQUEST ) )
        {
            sOrphans.push_back( Find( gIds, sEvent->pub.id ) );
        }
    }
    for( Id * sOrphan : sOrphans )
    {
        if( sOrphan != nullptr )
        {
            DestroyIdLocked( sOrphan, aGuard );
        }
    }
}

void DestroyIdLocked( Id * aId, std::unique_lock<std::mutex> & aGuard )
{
    // Counted as a misuse, yet cleaned up all the same so that the queue pair does not outlive the
    // identifier it points to.
    if( aId->qp != nullptr )
    {
        Misuse( "identifier destroyed with its queue pair alive" );
        DestroyQp( aId );
    }
    if( aId->listening )
    {
        StopListening( aId, aGuard );
    }
    if( aId->conn != nullptr )
    {
        Conn * sConn = aId->conn;
        aId->conn = nullptr;
        StopLink( sConn, aGuard );
    }
    else if( aId->fd != -1 )
    {
        // Reached for bound, resolved or listening identifiers, which own their socket. For a
        // listener, its thread has already been joined above.
        close( aId->fd );
    }
    // Has to follow the stopping of the threads, as a link can post events for this identifier
    // until it is joined.
    DropEventsOf( aId );
    // Removes the identifier's messages, because a later identifier may get the same address and
    // would otherwise seem to have sent them.
    for( auto sIt = gLog.begin(); sIt != gLog.end(); )
    {
        sIt = ( sIt->id == &aId->pub ) ? gLog.erase( sIt ) : sIt + 1;
    }
    gIds.erase( &aId->pub );
    delete aId;
}

int NewSocket( int aFamily )
{
    int sFd  = socket( aFamily, SOCK_STREAM | SOCK_CLOEXEC, 0 );
    int sOne = 1;

    if( sFd != -1 )
    {
        (void)setsockopt( sFd, SOL_SOCKET, SO_REUSEADDR, &sOne, sizeof( sOne ) );
    }
    return sFd;
}

socklen_t AddrLength( const struct sockaddr * aAddr )
{
    return ( aAddr->sa_family == AF_INET6 ) ? sizeof( sockaddr_in6 ) : sizeof( sockaddr_in );
}

}  // namespace

// Defines an exported function without parameters that reports ENODEV, so a lookup of the name
// succeeds while a call of it fails.
#define IBSHIM_FAILING( aName ) \
    extern "C" int aName() { return ibShimFail(); }

extern "C"
{

/*
 * What the tests read and set
 */
long ibShimCallCount( const char * aName )
{
    for( int i = 0; i < IBSHIM_COUNTED_SIZE; i++ )
    {
        if( strcmp( IBSHIM_COUNTED[i], aName ) == 0 )
        {
            return gIbShimCounts[i].load();
        }
    }
    // Tells a name that is not counted from one that was never called, which gives 0.
    return -1;
}

/* The port of the latest listening identifier, and how many have listened so far. */
int ibShimListenPort( int * aGeneration )
{
    // The generation lets a test wait for a new listener even when the port number alone would not
    // show the change.
    std::lock_guard<std::mutex> sGuard( gLock );
    *aGeneration = gListenGeneration;
    return gListenPort;
}

/* Message aIndex that identifier aId put on the link: its window's offset in its region, length, first bytes. */
int ibShimSent( const void * aId, int aIndex, long * aOffset, unsigned * aLength, unsigned char * aHead16 )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    for( const LogEntry & sEntry : gLog )
    {
        // The index is lowered only for messages of this identifier, because the second condition
        // is not evaluated for the others. Index 2 thus finds its third message, wherever it
        // stands in the log.
        if( ( sEntry.id == aId ) && ( aIndex-- == 0 ) )
        {
            *aOffset = sEntry.offset;
            *aLength = sEntry.length;
            memcpy( aHead16, sEntry.head, sizeof( sEntry.head ) );
            return 0;
        }
    }
    return -1;
}

// A test can compare this before and after its work to find objects that were not released. Events
// taken but not acknowledged count too; links do not.
long ibShimLiveObjects()
{
    std::lock_guard<std::mutex> sGuard( gLock );
    return (long)( gChannels.size() + gCompChannels.size() + gCqs.size() + gMrs.size() + gIds.size() +
                   gEvents.size() + gQps.size() );
}

/* How often a caller broke a rule of the interface, and the latest such rule. */
long ibShimMisuses( char * aLast, size_t aSize )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    snprintf( aLast, aSize, "%s", gLastMisuse.c_str() );
    return gMisuses;
}

/* The arguments of the latest call of aName that the stand-in keeps. */
int ibShimSettings( const char * aName, long * aValues, int aCount )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    auto sIt = gSettings.find( aName );
    if( sIt == gSettings.end() )
    {
        return -1;
    }
    int sCount = 0;
    // Values beyond aCount are left out, and the result is the number actually stored.
    for( long sValue : sIt->second )
    {
        if( sCount < aCount )
        {
            aValues[sCount++] = sValue;
        }
    }
    return sCount;
}

/* The calling thread's call of aName after aSkip more calls fails with aErrno. */
void ibShimFailNext( const char * aName, int aErrno, int aSkip )
{
    // Takes no lock, as the data belongs to the calling thread. A new request replaces one that
    // has not fired yet.
    tFail.name   = aName;
    tFail.errnum = aErrno;
    tFail.skip   = aSkip;
}

/* The next event aFrom on the given side is posted as aTo. */
void ibShimReplaceEvent( int aFrom, int aTo, int aServerSide )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    gReplace = { true, aFrom, aTo, aServerSide != 0 };
}

/*
 * The next completion of identifier aId on its receive (or send) queue,
 * for a request posted from now on, gets status aStatus (when not
 * negative), its request id moved by aWrIdShift, byte count aByteLen
 * (when not negative), and is queued aCopies more times.
 */
void ibShimTamperNextCompletion( const void * aId, int aRecv, int aStatus, long long aWrIdShift,
                                 long long aByteLen, int aCopies )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    // The current serial is stored, so sends already posted keep their completions unchanged and
    // only a higher serial matches.
    gTamper = { true, aId, aRecv != 0, aStatus, aWrIdShift, aByteLen, aCopies, gSerial };
}

/* Completions waiting on the receive (or send) queue of identifier aId. */
long ibShimCompletionsWaiting( const void * aId, int aRecv )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );
    // An identifier without a queue pair gives -1, which differs from an empty queue. Held
    // completions are not included in the count.
    if( ( sId == nullptr ) || ( sId->qp == nullptr ) )
    {
        return -1;
    }
    return (long)( aRecv ? sId->qp->recvCq : sId->qp->sendCq )->entries.size();
}

/* The next receive completion of aId lands only when its queue is next armed, before the arming. */
void ibShimHoldNextRecv( const void * aId )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    gHoldId = aId;
}

long ibShimHeldCompletions()
{
    std::lock_guard<std::mutex> sGuard( gLock );
    return gHeld;
}

/*
 * Connection manager
 */
void * stnRdmaCmCreateEventChannel()
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Channel * sChannel = new Channel();

    if( Injected( "stnRdmaCmCreateEventChannel" ) || !OpenMailbox( sChannel->box, &sChannel->pub.fd ) )
    {
        // Saves errno over the delete, so the caller sees the reason of the failure itself.
        int sErrno = errno;
        delete sChannel;
        errno = sErrno;
        return nullptr;
    }
    gChannels[&sChannel->pub] = sChannel;
    return &sChannel->pub;
}

void stnRdmaCmDestroyEventChannel( void * aChannel )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Channel * sChannel = Find( gChannels, aChannel );

    if( sChannel == nullptr )
    {
        Misuse( "destroy of an event channel that does not exist" );
        return;
    }
    for( const auto & sEntry : gIds )
    {
        // The misuse is counted once for each identifier still on the channel, and the channel is
        // destroyed nevertheless.
        if( sEntry.second->channel == sChannel )
        {
            Misuse( "event channel destroyed with identifiers on it" );
        }
    }
    for( Event * sEvent : sChannel->box.queue )
    {
        gEvents.erase( &sEvent->pub );
        delete sEvent;
    }
    CloseMailbox( sChannel->box );
    gChannels.erase( aChannel );
    delete sChannel;
}

int stnRdmaCmCreateId( void * aChannel, void ** aId, void * aContext, int aPortSpace )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Channel * sChannel = Find( gChannels, aChannel );

    if( Injected( "stnRdmaCmCreateId" ) )
    {
        return -1;
    }
    if( ( sChannel == nullptr ) || ( aPortSpace != PS_TCP ) )
    {
        return Refuse( EINVAL );    /* this stand-in carries reliable connections only */
    }
    Record( "stnRdmaCmCreateId", { aPortSpace } );
    *aId = &NewId( sChannel, aContext, aPortSpace )->pub;
    return 0;
}

int stnRdmaCmDestroyId( void * aId )
{
    // A unique_lock rather than a lock_guard, because DestroyIdLocked() releases it while it waits
    // for threads to end.
    std::unique_lock<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );

    if( Injected( "stnRdmaCmDestroyId" ) )
    {
        return -1;
    }
    if( sId == nullptr )
    {
        return Refuse( EINVAL );
    }
    DestroyIdLocked( sId, sGuard );
    return 0;
}

int stnRdmaCmBindAddr( void * aId, struct sockaddr * aAddr )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id      * sId = Find( gIds, aId );
    socklen_t sLength;

    if( Injected( "stnRdmaCmBindAddr" ) )
    {
        return -1;
    }
    // An identifier can be bound once: any existing socket, including one made by resolving an
    // address, is refused.
    if( ( sId == nullptr ) || ( aAddr == nullptr ) || ( sId->fd != -1 ) ||
        ( ( aAddr->sa_family != AF_INET ) && ( aAddr->sa_family != AF_INET6 ) ) )
    {
        return Refuse( EINVAL );
    }
    sId->fd = NewSocket( aAddr->sa_family );
    if( ( sId->fd == -1 ) || ( bind( sId->fd, aAddr, AddrLength( aAddr ) ) != 0 ) )
    {
        int sErrno = errno;
        if( sId->fd != -1 )
        {
            close( sId->fd );
        }
        // After a failed bind the identifier is back to having no socket, so the caller may try
        // another address.
        sId->fd = -1;
        return Refuse( sErrno );
    }
    // Reads the address back from the socket, because a bind to port 0 lets the system choose the
    // port.
    sLength = sizeof( sId->pub.route.src );
    (void)getsockname( sId->fd, (struct sockaddr *)&sId->pub.route.src, &sLength );
    AttachDevice( sId );
    return 0;
}

int stnRdmaCmResolveAddr( void * aId, struct sockaddr * aSrc, struct sockaddr * aDst, int aTimeoutMs )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );

    if( Injected( "stnRdmaCmResolveAddr" ) )
    {
        return -1;
    }
    if( ( sId == nullptr ) || ( aDst == nullptr ) || ( aDst->sa_family != AF_INET ) || ( aSrc != nullptr ) )
    {
        return Refuse( EINVAL );    /* the source is bound beforehand here */
    }
    // A socket from an earlier bind is kept, which preserves the source address chosen there.
    if( sId->fd == -1 )
    {
        sId->fd = NewSocket( AF_INET );
        if( sId->fd == -1 )
        {
            return -1;
        }
    }
    Record( "stnRdmaCmResolveAddr", { aTimeoutMs } );
    memcpy( &sId->pub.route.dst, aDst, AddrLength( aDst ) );
    AttachDevice( sId );
    sId->addrResolved = true;
    // The address needs no lookup, so the event is posted before the call returns. The caller
    // still has to fetch it from the channel, as with a real asynchronous resolution.
    PostEvent( sId, nullptr, EV_ADDR_RESOLVED, 0, nullptr );
    return 0;
}

int stnRdmaCmResolveRoute( void * aId, int aTimeoutMs )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );

    if( Injected( "stnRdmaCmResolveRoute" ) )
    {
        return -1;
    }
    if( ( sId == nullptr ) || !sId->addrResolved )
    {
        return Refuse( EINVAL );
    }
    Record( "stnRdmaCmResolveRoute", { aTimeoutMs } );
    // Connecting is refused until this is set, which enforces the order address, route, connect.
    sId->routeResolved = true;
    sId->pub.route.numPaths = 1;
    PostEvent( sId, nullptr, EV_ROUTE_RESOLVED, 0, nullptr );
    return 0;
}

int stnRdmaCmListen( void * aId, int aBacklog )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id      * sId = Find( gIds, aId );
    socklen_t sLength;

    if( Injected( "stnRdmaCmListen" ) )
    {
        return -1;
    }
    if( ( sId == nullptr ) || ( sId->fd == -1 ) || sId->listening || ( sId->conn != nullptr ) )
    {
        return Refuse( EINVAL );
    }
    if( ( listen( sId->fd, ( aBacklog > 0 ) ? aBacklog : 16 ) != 0 ) ||
        ( pipe2( sId->listenWake, O_CLOEXEC | O_NONBLOCK ) != 0 ) )
    {
        return -1;
    }
    Record( "stnRdmaCmListen", { aBacklog } );
    sId->listening  = true;
    sId->serverSide = true;
    // The thread starts with gLock held here, so it cannot accept a link before this function has
    // finished.
    sId->listener   = std::thread( ListenLoop, sId );

    sLength = sizeof( sId->pub.route.src );
    (void)getsockname( sId->fd, (struct sockaddr *)&sId->pub.route.src, &sLength );
    // An IPv6 address keeps its port at the same offset, so the cast serves both families.
    gListenPort = ntohs( ( (struct sockaddr_in *)&sId->pub.route.src )->sin_port );
    gListenGeneration++;
    return 0;
}

int stnRdmaCmConnect( void * aId, PubConnParam * aParam )
{
    std::unique_lock<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );
    int  sFd;

    if( Injected( "stnRdmaCmConnect" ) )
    {
        return -1;
    }
    if( ( sId == nullptr ) || ( aParam == nullptr ) || !sId->routeResolved || ( sId->conn != nullptr ) )
    {
        return Refuse( EINVAL );
    }
    Record( "stnRdmaCmConnect", { aParam->responderResources, aParam->initiatorDepth, aParam->retryCount,
                                  aParam->rnrRetryCount, aParam->privateDataLen } );

    // The descriptor is taken out of the identifier before the lock is released, so from here on
    // this function alone owns it. The identifier must not be destroyed while the connect is
    // running, as it is used again afterwards.
    sFd     = sId->fd;
    sId->fd = -1;
    sGuard.unlock();
    int sResult = connect( sFd, (struct sockaddr *)&sId->pub.route.dst,
                           AddrLength( (struct sockaddr *)&sId->pub.route.dst ) );
    // Kept because locking and the calls after it may change errno before it is put into the
    // event.
    int sErrno  = errno;
    sGuard.lock();

    if( sResult != 0 )
    {
        /* nobody listens there: the request is rejected */
        PostEvent( sId, nullptr, EV_REJECTED, sErrno, nullptr );
        close( sFd );
        return 0;
    }
    sId->conn = StartLink( sFd, false, sId, nullptr );
    // The request announces the receives posted so far. Resetting the count afterwards keeps them
    // from being announced twice; later ones go out as credit frames.
    SendHello( sId->conn, FRAME_REQUEST, sId->unannounced, aParam );
    sId->unannounced = 0;
    return 0;
}

int stnRdmaCmAccept( void * aId, PubConnParam * aParam )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );

    if( Injected( "stnRdmaCmAccept" ) )
    {
        return -1;
    }
    if( ( sId == nullptr ) || ( aParam == nullptr ) || ( sId->conn == nullptr ) || !sId->conn->server )
    {
        return Refuse( EINVAL );
    }
    Record( "stnRdmaCmAccept", { aParam->responderResources, aParam->initiatorDepth, aParam->retryCount,
                                 aParam->rnrRetryCount, aParam->privateDataLen } );
    // The client left before it was accepted. The call itself succeeds, and the caller learns of
    // the failure from the event.
    if( sId->conn->state == Link::Gone )
    {
        PostEvent( sId, nullptr, EV_CONNECT_ERROR, ECONNRESET, nullptr );
        return 0;
    }
    if( sId->conn->state != Link::Requested )
    {
        return Refuse( EINVAL );
    }
    // The count is 0 here, since an identifier made for a request has its link from the start and
    // has sent a credit frame for each posted receive.
    SendHello( sId->conn, FRAME_REPLY, sId->unannounced, aParam );
    sId->unannounced    = 0;
    sId->conn->state    = Link::Accepted;
    return 0;
}

int stnRdmaCmGetCmEvent( void * aChannel, PubCmEvent ** aEvent )
{
    // The function passed in runs under gLock. Marking the event as retrieved is what later
    // permits its acknowledgement.
    return TakeItem( gChannels, aChannel, "stnRdmaCmGetCmEvent", [&]( Event * aTaken )
    {
        aTaken->retrieved = true;
        *aEvent           = &aTaken->pub;
    } );
}

int stnRdmaCmAckCmEvent( PubCmEvent * aEvent )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Event * sEvent = Find( gEvents, aEvent );

    if( Injected( "stnRdmaCmAckCmEvent" ) )
    {
        return -1;
    }
    // An event still in the queue cannot be acknowledged, as deleting it would leave a dangling
    // pointer there.
    if( ( sEvent == nullptr ) || !sEvent->retrieved )
    {
        return Refuse( EINVAL );
    }
    gEvents.erase( aEvent );
    delete sEvent;
    return 0;
}

const char * stnRdmaCmEventStr( int aEvent )
{
    if( ( aEvent < 0 ) || ( aEvent >= (int)( sizeof( EVENT_NAMES ) / sizeof( EVENT_NAMES[0] ) ) ) )
    {
        return "UNKNOWN EVENT";
    }
    return EVENT_NAMES[aEvent];
}

/* Makes the queue pair with its own completion queues and channels, as the connection manager does. */
int stnRdmaCmCreateQp( void * aId, void * aPd, PubQpInitAttr * aAttr )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );

    if( Injected( "stnRdmaCmCreateQp" ) )
    {
        return -1;
    }
    if( ( sId == nullptr ) || ( aAttr == nullptr ) || ( sId->pub.verbs == nullptr ) || ( sId->qp != nullptr ) )
    {
        return Refuse( EINVAL );
    }
    // A null protection domain stands for the identifier's own. Only the one built-in domain
    // exists, so another pointer is refused.
    if( ( ( aPd != nullptr ) ? aPd : sId->pub.pd ) != &gPd )
    {
        return Refuse( EINVAL );
    }
    /* this stand-in carries reliable connections with one gather entry, on queues of its own */
    if( ( aAttr->qpType != QPT_RC ) || ( aAttr->maxSendSge > 1 ) || ( aAttr->maxRecvSge > 1 ) ||
        ( aAttr->srq != nullptr ) || ( aAttr->sendCq != nullptr ) || ( aAttr->recvCq != nullptr ) )
    {
        return Refuse( EINVAL );
    }
    Record( "stnRdmaCmCreateQp", { aAttr->qpType, aAttr->maxSendWr, aAttr->maxRecvWr, aAttr->maxSendSge,
                                   aAttr->maxRecvSge, aAttr->sqSigAll } );

    Qp * sQp = new Qp();
    sQp->id       = sId;
    sQp->qpNum    = gNextQpNum++;
    sQp->maxSend  = aAttr->maxSendWr;
    sQp->maxRecv  = aAttr->maxRecvWr;
    sQp->sqSigAll = ( aAttr->sqSigAll != 0 );
    for( bool sIsRecv : { false, true } )
    {
        CompChannel * sChannel = new CompChannel();
        sChannel->pub.context  = gDevice;
        (void)OpenMailbox( sChannel->box, &sChannel->pub.fd );
        gCompChannels[&sChannel->pub] = sChannel;

        Cq * sCq = new Cq();
        sCq->pub.context   = gDevice;
        sCq->pub.channel   = &sChannel->pub;
        // The identifier is the context that stnIbvGetCqEvent hands back, so the caller can tell
        // whose queue raised the event.
        sCq->pub.cqContext = aId;
        sCq->pub.cqe       = (int)( sIsRecv ? sQp->maxRecv : sQp->maxSend );
        sCq->channel       = sChannel;
        sCq->qp            = sQp;
        sCq->isRecv        = sIsRecv;
        gCqs[&sCq->pub]    = sCq;
        ( sIsRecv ? sQp->recvCq : sQp->sendCq ) = sCq;
    }
    gQps[sQp] = sQp;

    aAttr->maxInlineData   = MAX_INLINE_DATA;
    sId->qp                = sQp;
    sId->pub.qp            = sQp;
    sId->pub.sendCq        = &sQp->sendCq->pub;
    sId->pub.sendCqChannel = &sQp->sendCq->channel->pub;
    sId->pub.recvCq        = &sQp->recvCq->pub;
    sId->pub.recvCqChannel = &sQp->recvCq->channel->pub;
    sId->pub.qpType        = QPT_RC;
    return 0;
}

void stnRdmaCmDestroyQp( void * aId )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );

    if( sId == nullptr )
    {
        Misuse( "destroy of a queue pair of an identifier that does not exist" );
        return;
    }
    DestroyQp( sId );
}

int stnRdmaPostSend( void * aId, void * aContext, void * aAddr, size_t aLength, PubMr * aMr, int aFlags )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );
    Qp * sQp = ( sId != nullptr ) ? sId->qp : nullptr;

    ibShimCount( "stnRdmaPostSend" );
    if( Injected( "stnRdmaPostSend" ) )
    {
        return -1;
    }
    if( ( sQp == nullptr ) || ( ( aFlags & ~SEND_SIGNALED ) != 0 ) || ( aLength > MAX_MESSAGE ) )
    {
        return Refuse( EINVAL );    /* inline data is not carried here */
    }
    // Slots stay taken until the completion is polled. With a maxSend of 2, two acknowledged
    // signaled sends that nobody polled still make a third post fail with ENOMEM.
    if( sQp->sendBusy >= sQp->maxSend )
    {
        return Refuse( ENOMEM );
    }

    SendWr sWr = { (uint64_t)(uintptr_t)aContext, (char *)aAddr, aLength, aMr, ( aFlags & SEND_SIGNALED ) != 0,
                   false, ++gSerial };
    sQp->sendBusy++;
    // As the queue pair has already failed, the post succeeds and the error comes as a completion,
    // which occupies a slot until it is polled like any other.
    if( sQp->error )
    {
        CompleteSend( sQp, sWr, WC_WR_FLUSH_ERR );
        return 0;
    }
    sQp->sends.push_back( sWr );
    // Sends at once if the link is up and a credit is there; otherwise the send waits. The region
    // is checked there and not at the post, so a bad address shows up as a completion.
    Transmit( sId );
    return 0;
}

int stnRdmaPostRecv( void * aId, void * aContext, void * aAddr, size_t aLength, PubMr * aMr )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Id * sId = Find( gIds, aId );
    Qp * sQp = ( sId != nullptr ) ? sId->qp : nullptr;

    ibShimCount( "stnRdmaPostRecv" );
    if( Injected( "stnRdmaPostRecv" ) )
    {
        return -1;
    }
    if( sQp == nullptr )
    {
        return Refuse( EINVAL );
    }
    if( sQp->recvBusy >= sQp->maxRecv )
    {
        return Refuse( ENOMEM );
    }

    RecvWr sWr = { (uint64_t)(uintptr_t)aContext, (char *)aAddr, aLength, aMr };
    sQp->recvBusy++;
    if( sQp->error )
    {
        CompleteRecv( sQp, sWr, WC_WR_FLUSH_ERR, 0 );
        return 0;
    }
    sQp->recvs.push_back( sWr );
    // With a link, the peer hears of this receive at once through a credit frame. Without one, the
    // count is kept for the connection request.
    if( sId->conn != nullptr )
    {
        SendCredits( sId->conn, 1 );
    }
    else
    {
        sId->unannounced++;
    }
    return 0;
}

/*
 * Verbs
 */
void * stnIbvRegMr( void * aPd, void * aAddr, size_t aLength, int aAccess )
{
    std::lock_guard<std::mutex> sGuard( gLock );

    if( Injected( "stnIbvRegMr" ) )
    {
        return nullptr;
    }
    if( ( aPd != &gPd ) || ( aAddr == nullptr ) || ( aLength == 0 ) )
    {
        errno = EINVAL;
        return nullptr;
    }
    Record( "stnIbvRegMr", { aAccess } );
    Mr * sMr = new Mr();
    sMr->pub.context = gDevice;
    sMr->pub.pd      = aPd;
    sMr->pub.addr    = aAddr;
    sMr->pub.length  = aLength;
    sMr->pub.handle  = gNextKey;
    sMr->pub.lkey    = gNextKey;
    sMr->pub.rkey    = gNextKey;
    // Keys are never used twice in a run, and one number serves as handle, local key and remote
    // key.
    gNextKey++;
    gMrs[&sMr->pub] = sMr;
    return &sMr->pub;
}

/* Returns the error number itself, as the verbs call does. */
int stnIbvDeregMr( PubMr * aMr )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Mr * sMr = Find( gMrs, aMr );

    if( Injected( "stnIbvDeregMr" ) )
    {
        return errno;
    }
    if( sMr == nullptr )
    {
        errno = EINVAL;
        return EINVAL;
    }
    // Requests that still name this region are not touched here. They fail later, when InRegion()
    // no longer finds it.
    gMrs.erase( aMr );
    delete sMr;
    return 0;
}

int stnIbvPollCq( void * aCq, int aCount, PubWc * aWc )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Cq * sCq = Find( gCqs, aCq );
    int  sTaken = 0;

    ibShimCount( "stnIbvPollCq" );
    if( Injected( "stnIbvPollCq" ) )
    {
        // Errors are returned as negative numbers, because zero and above mean the number of
        // completions taken.
        return -errno;
    }
    if( ( sCq == nullptr ) || ( aCount < 0 ) )
    {
        return -EINVAL;
    }
    while( ( sTaken < aCount ) && !sCq->entries.empty() )
    {
        aWc[sTaken++] = sCq->entries.front();
        sCq->entries.pop_front();
        uint32_t & sBusy = sCq->isRecv ? sCq->qp->recvBusy : sCq->qp->sendBusy;
        // Duplicated completions made by ibShimTamperNextCompletion can outnumber the posted
        // requests, so the counter is kept from wrapping below zero.
        if( sBusy > 0 )
        {
            sBusy--;
        }
    }
    return sTaken;
}

/* Returns the error number itself, as the verbs call does. */
int stnIbvReqNotifyCq( void * aCq, int aSolicitedOnly )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Cq * sCq = Find( gCqs, aCq );

    (void)aSolicitedOnly;
    ibShimCount( "stnIbvReqNotifyCq" );
    if( Injected( "stnIbvReqNotifyCq" ) )
    {
        return errno;
    }
    if( sCq == nullptr )
    {
        errno = EINVAL;
        return EINVAL;
    }
    /* what lands before the arming raises no event */
    while( !sCq->held.empty() )
    {
        sCq->entries.push_back( sCq->held.front() );
        sCq->held.pop_front();
        gHeld--;
    }
    // Completions that are already queued raise no event when the queue is armed. A caller has to
    // poll once more after arming, or it may wait for something that has already arrived.
    sCq->armed = true;
    return 0;
}

int stnIbvGetCqEvent( PubCompChannel * aChannel, void ** aCq, void ** aCqContext )
{
    ibShimCount( "stnIbvGetCqEvent" );
    return TakeItem( gCompChannels, aChannel, "stnIbvGetCqEvent", [&]( Cq * aTaken )
    {
        // Counted under the lock for each event taken. DestroyQp() reports a misuse if
        // acknowledgements have not brought the count back to 0.
        aTaken->unacked++;
        *aCq        = &aTaken->pub;
        *aCqContext = aTaken->pub.cqContext;
    } );
}

void stnIbvAckCqEvents( void * aCq, unsigned aCount )
{
    std::lock_guard<std::mutex> sGuard( gLock );
    Cq * sCq = Find( gCqs, aCq );

    // Acknowledging more events than were taken is counted as a misuse and leaves the count
    // unchanged.
    if( ( sCq == nullptr ) || ( (long)aCount > sCq->unacked ) )
    {
        Misuse( "acknowledgement of completion events never taken" );
        return;
    }
    sCq->unacked -= aCount;
}

const char * stnIbvWcStatusStr( int aStatus )
{
    if( ( aStatus < 0 ) || ( aStatus >= (int)( sizeof( WC_STATUS_NAMES ) / sizeof( WC_STATUS_NAMES[0] ) ) ) )
    {
        return "IBV_WC_UNKNOWN";
    }
    return WC_STATUS_NAMES[aStatus];
}

}  // extern "C"

/* Not carried by this stand-in. */
IBSHIM_FAILING( stnIbvPostSend )
IBSHIM_FAILING( stnIbvPostRecv )
IBSHIM_FAILING( stnIbvGetDeviceList )
IBSHIM_FAILING( stnIbvFreeDeviceList )
IBSHIM_FAILING( stnIbvGetDeviceName )
IBSHIM_FAILING( stnIbvOpenDevice )
IBSHIM_FAILING( stnIbvCloseDevice )
IBSHIM_FAILING( stnIbvQueryPort )
IBSHIM_FAILING( stnIbvAllocPd )
IBSHIM_FAILING( stnIbvDeallocPd )
IBSHIM_FAILING( stnIbvCreateCq )
IBSHIM_FAILING( stnIbvDestroyCq )
IBSHIM_FAILING( stnIbvCreateQp )
IBSHIM_FAILING( stnIbvDestroyQp )
IBSHIM_FAILING( stnIbvModifyQp )
IBSHIM_FAILING( stnIbvQueryGid )
IBSHIM_FAILING( stnRdmaCmReject )
IBSHIM_FAILING( stnRdmaCmNotify )
IBSHIM_FAILING( stnRdmaCmDisconnect )
IBSHIM_FAILING( stnRdmaCmJoinMulticast )
IBSHIM_FAILING( stnRdmaCmLeaveMulticast )
IBSHIM_FAILING( stnRdmaCmGetDevices )
IBSHIM_FAILING( stnRdmaCmFreeDevices )

/* Socket-like calls: the system's own, counted. */
extern "C"
{

int stnRSocket( int aDomain, int aType, int aProtocol )
{
    ibShimCount( "stnRSocket" );
    return socket( aDomain, aType, aProtocol );
}

int stnRBind( int aSocket, const struct sockaddr * aAddr, socklen_t aLength )
{
    ibShimCount( "stnRBind" );
    return bind( aSocket, aAddr, aLength );
}

#ifndef IBSHIM_OMIT_RLISTEN
// Defining IBSHIM_OMIT_RLISTEN builds the library without this name, so that a lookup of it fails.
int stnRListen( int aSocket, int aBacklog )
{
    ibShimCount( "stnRListen" );
    return listen( aSocket, aBacklog );
}
#endif

int stnRAccept( int aSocket, struct sockaddr * aAddr, socklen_t * aLength )
{
    ibShimCount( "stnRAccept" );
    return accept( aSocket, aAddr, aLength );
}

int stnRConnect( int aSocket, const struct sockaddr * aAddr, socklen_t aLength )
{
    ibShimCount( "stnRConnect" );
    return connect( aSocket, aAddr, aLength );
}

int stnRShutdown( int aSocket, int aHow )
{
    ibShimCount( "stnRShutdown" );
    return shutdown( aSocket, aHow );
}

int stnRClose( int aSocket )
{
    ibShimCount( "stnRClose" );
    return close( aSocket );
}

ssize_t stnRRecv( int aSocket, void * aBuffer, size_t aLength, int aFlags )
{
    ibShimCount( "stnRRecv" );
    return recv( aSocket, aBuffer, aLength, aFlags );
}

ssize_t stnRRecvFrom( int aSocket, void * aBuffer, size_t aLength, int aFlags,
                      struct sockaddr * aAddr, socklen_t * aAddrLength )
{
    ibShimCount( "stnRRecvFrom" );
    return recvfrom( aSocket, aBuffer, aLength, aFlags, aAddr, aAddrLength );
}

ssize_t stnRRecvMsg( int aSocket, struct msghdr * aMsg, int aFlags )
{
    ibShimCount( "stnRRecvMsg" );
    return recvmsg( aSocket, aMsg, aFlags );
}

#ifndef IBSHIM_OMIT_RREAD
// Can be left out of the build with IBSHIM_OMIT_RREAD, in the same way as stnRListen.
ssize_t stnRRead( int aSocket, void * aBuffer, size_t aCount )
{
    ibShimCount( "stnRRead" );
    return read( aSocket, aBuffer, aCount );
}
#endif

ssize_t stnRReadV( int aSocket, const struct iovec * aIov, int aCount )
{
    ibShimCount( "stnRReadV" );
    return readv( aSocket, aIov, aCount );
}

ssize_t stnRSend( int aSocket, const void * aBuffer, size_t aLength, int aFlags )
{
    ibShimCount( "stnRSend" );
    // MSG_NOSIGNAL is added to the caller's flags, so writing to a closed connection returns EPIPE
    // and does not raise SIGPIPE.
    return send( aSocket, aBuffer, aLength, aFlags | MSG_NOSIGNAL );
}

ssize_t stnRSendTo( int aSocket, const void * aBuffer, size_t aLength, int aFlags,
                    const struct sockaddr * aAddr, socklen_t aAddrLength )
{
    ibShimCount( "stnRSendTo" );
    return sendto( aSocket, aBuffer, aLength, aFlags | MSG_NOSIGNAL, aAddr, aAddrLength );
}

ssize_t stnRSendMsg( int aSocket, const struct msghdr * aMsg, int aFlags )
{
    ibShimCount( "stnRSendMsg" );
    return sendmsg( aSocket, aMsg, aFlags | MSG_NOSIGNAL );
}

ssize_t stnRWrite( int aSocket, const void * aBuffer, size_t aCount )
{
    ibShimCount( "stnRWrite" );
    // Uses send instead of write, because write has no flags and could not suppress SIGPIPE. It
    // therefore works on sockets only.
    return send( aSocket, aBuffer, aCount, MSG_NOSIGNAL );
}

ssize_t stnRWriteV( int aSocket, const struct iovec * aIov, int aCount )
{
    ibShimCount( "stnRWriteV" );
    return writev( aSocket, aIov, aCount );
}

int stnRPoll( struct pollfd * aFds, nfds_t aCount, int aTimeout )
{
    ibShimCount( "stnRPoll" );
    return poll( aFds, aCount, aTimeout );
}

int stnRSelect( int aCount, fd_set * aRead, fd_set * aWrite, fd_set * aExcept, struct timeval * aTimeout )
{
    ibShimCount( "stnRSelect" );
    return select( aCount, aRead, aWrite, aExcept, aTimeout );
}

int stnRGetPeerName( int aSocket, struct sockaddr * aAddr, socklen_t * aLength )
{
    ibShimCount( "stnRGetPeerName" );
    return getpeername( aSocket, aAddr, aLength );
}

int stnRGetSockName( int aSocket, struct sockaddr * aAddr, socklen_t * aLength )
{
    ibShimCount( "stnRGetSockName" );
    return getsockname( aSocket, aAddr, aLength );
}

int stnRSetSockOpt( int aSocket, int aLevel, int aName, const void * aValue, socklen_t aLength )
{
    ibShimCount( "stnRSetSockOpt" );
    return setsockopt( aSocket, aLevel, aName, aValue, aLength );
}

int stnRGetSockOpt( int aSocket, int aLevel, int aName, void * aValue, socklen_t * aLength )
{
    ibShimCount( "stnRGetSockOpt" );
    return getsockopt( aSocket, aLevel, aName, aValue, aLength );
}

int stnRFntl( int aSocket, int aCommand, ... )
{
    va_list sArgs;
    int     sArgument;

    ibShimCount( "stnRFntl" );
    // F_GETFL takes no third argument, so none may be read from the list. Every other command is
    // expected to come with an int.
    if( aCommand == F_GETFL )
    {
        return fcntl( aSocket, aCommand );
    }
    va_start( sArgs, aCommand );
    sArgument = va_arg( sArgs, int );
    va_end( sArgs );
    return fcntl( aSocket, aCommand, sArgument );
}

}  // extern "C"
