/*
 * ibShim.cpp: a stand-in for the InfiniBand shim library in the tests.
 *
 * It exports every name the layer looks up.  The socket-like functions take
 * the system's sockets (so a kind-1 context talks over the loopback) and
 * count their calls, which the tests read with ibShimCallCount(); the verbs
 * and connection-manager functions fail with ENODEV.
 */
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{

const char * const IBSHIM_COUNTED[] =
{
    "stnRSocket", "stnRBind", "stnRListen", "stnRAccept", "stnRConnect", "stnRShutdown", "stnRClose",
    "stnRRecv", "stnRRecvFrom", "stnRRecvMsg", "stnRRead", "stnRReadV", "stnRSend", "stnRSendTo",
    "stnRSendMsg", "stnRWrite", "stnRWriteV", "stnRPoll", "stnRSelect", "stnRGetPeerName",
    "stnRGetSockName", "stnRSetSockOpt", "stnRGetSockOpt", "stnRFntl",
};
constexpr int IBSHIM_COUNTED_SIZE = sizeof( IBSHIM_COUNTED ) / sizeof( IBSHIM_COUNTED[0] );

std::atomic<long> gIbShimCounts[IBSHIM_COUNTED_SIZE];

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

int ibShimFail()
{
    errno = ENODEV;
    return -1;
}

}  // namespace

#define IBSHIM_FAILING( aName ) \
    extern "C" int aName() { return ibShimFail(); }

extern "C"
{

long ibShimCallCount( const char * aName )
{
    for( int i = 0; i < IBSHIM_COUNTED_SIZE; i++ )
    {
        if( strcmp( IBSHIM_COUNTED[i], aName ) == 0 )
        {
            return gIbShimCounts[i].load();
        }
    }
    return -1;
}

/* Verbs and connection manager: no device here. */
void * stnRdmaCmCreateEventChannel()
{
    errno = ENODEV;
    return nullptr;
}
void stnRdmaCmDestroyEventChannel( void * ) {}
void stnRdmaCmDestroyQp( void * ) {}
void stnIbvAckCqEvents( void *, unsigned ) {}
void * stnIbvRegMr( void *, void *, size_t, int )
{
    errno = ENODEV;
    return nullptr;
}
const char * stnIbvWcStatusStr( int ) { return "IBV_WC_GENERAL_ERR"; }
const char * stnRdmaCmEventStr( int ) { return "RDMA_CM_EVENT_UNREACHABLE"; }

}  // extern "C"

IBSHIM_FAILING( stnIbvPollCq )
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
IBSHIM_FAILING( stnIbvDeregMr )
IBSHIM_FAILING( stnIbvCreateQp )
IBSHIM_FAILING( stnIbvDestroyQp )
IBSHIM_FAILING( stnIbvModifyQp )
IBSHIM_FAILING( stnIbvQueryGid )
IBSHIM_FAILING( stnIbvReqNotifyCq )
IBSHIM_FAILING( stnIbvGetCqEvent )
IBSHIM_FAILING( stnRdmaCmCreateId )
IBSHIM_FAILING( stnRdmaCmDestroyId )
IBSHIM_FAILING( stnRdmaCmBindAddr )
IBSHIM_FAILING( stnRdmaCmResolveAddr )
IBSHIM_FAILING( stnRdmaCmResolveRoute )
IBSHIM_FAILING( stnRdmaCmCreateQp )
IBSHIM_FAILING( stnRdmaCmConnect )
IBSHIM_FAILING( stnRdmaCmListen )
IBSHIM_FAILING( stnRdmaCmAccept )
IBSHIM_FAILING( stnRdmaCmReject )
IBSHIM_FAILING( stnRdmaCmNotify )
IBSHIM_FAILING( stnRdmaCmDisconnect )
IBSHIM_FAILING( stnRdmaCmJoinMulticast )
IBSHIM_FAILING( stnRdmaCmLeaveMulticast )
IBSHIM_FAILING( stnRdmaCmGetCmEvent )
IBSHIM_FAILING( stnRdmaCmAckCmEvent )
IBSHIM_FAILING( stnRdmaCmGetDevices )
IBSHIM_FAILING( stnRdmaCmFreeDevices )
IBSHIM_FAILING( stnRdmaPostSend )
IBSHIM_FAILING( stnRdmaPostRecv )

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
