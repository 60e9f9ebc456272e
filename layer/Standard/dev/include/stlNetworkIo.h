/*
 * stlNetworkIo.h: sockets, socket addresses and their text forms.
 *
 * Every socket operation takes the descriptor together with an I/O kind:
 * STL_IO_KIND_SOCKET uses the operating system's sockets, STL_IO_KIND_IB the
 * InfiniBand transport of the shim library (bound on first use).  Any other
 * kind value is treated as the operating system's sockets.
 */
#ifndef _STL_NETWORK_IO_H_
#define _STL_NETWORK_IO_H_ 1

#include <sys/types.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <netinet/in.h>
#include <stlDef.h>
#include <stlError.h>

#define STL_IO_KIND_SOCKET  ( (stlInt8)0 )
#define STL_IO_KIND_IB      ( (stlInt8)1 )

/* Family 0 asks for IPv6 with IPv4 as the fallback. */
#define STL_AF_UNSPEC  0
#define STL_AF_UNIX    AF_UNIX
#define STL_AF_INET    AF_INET
#define STL_AF_INET6   AF_INET6

#define STL_SOCK_STREAM  SOCK_STREAM
#define STL_SOCK_DGRAM   SOCK_DGRAM

#define STL_SHUT_RD    SHUT_RD
#define STL_SHUT_WR    SHUT_WR
#define STL_SHUT_RDWR  SHUT_RDWR

/*
 * One socket address of any of the three families, told apart by the
 * family at its start.
 */
#define STL_SOCKADDR_SIZE        112
#define STL_SOCKADDR_IN_SIZE     16
#define STL_SOCKADDR_IN6_SIZE    28
#define STL_SOCKADDR_UN_SIZE     110
/* A UNIX-domain path and its NUL must fit the address. */
#define STL_MAX_UNIX_PATH_LEN    107

typedef union stlSockAddr
{
    struct sockaddr     mSa;
    struct sockaddr_in  mSa4;
    struct sockaddr_in6 mSa6;
    struct sockaddr_un  mSaUn;
    stlChar             mImage[STL_SOCKADDR_SIZE];
} stlSockAddr;

static_assert( sizeof( stlSockAddr ) == STL_SOCKADDR_SIZE );
static_assert( sizeof( struct sockaddr_in ) == STL_SOCKADDR_IN_SIZE );
static_assert( sizeof( struct sockaddr_in6 ) == STL_SOCKADDR_IN6_SIZE );
static_assert( sizeof( struct sockaddr_un ) == STL_SOCKADDR_UN_SIZE );

/* Address texts and the buffers that hold them with their NUL. */
#define STL_MAX_IPV4_TEXT_LEN        15
#define STL_MAX_IPV6_TEXT_LEN        45
#define STL_IPV4_TEXT_BUFFER_SIZE    16
#define STL_IPV6_TEXT_BUFFER_SIZE    46

/* Socket option codes: one bit each, one code per call. */
#define STL_SOPT_SO_LINGER         0x00000001
#define STL_SOPT_SO_KEEPALIVE      0x00000002
#define STL_SOPT_SO_DEBUG          0x00000004
#define STL_SOPT_SO_NONBLOCK       0x00000008
#define STL_SOPT_SO_REUSEADDR      0x00000010
#define STL_SOPT_SO_SNDBUF         0x00000040
#define STL_SOPT_SO_RCVBUF         0x00000080
#define STL_SOPT_TCP_NODELAY       0x00000200
#define STL_SOPT_IPV6_V6ONLY       0x00004000
#define STL_SOPT_TCP_DEFER_ACCEPT  0x00008000
#define STL_SOPT_TCP_KEEPIDLE      0x00010000
#define STL_SOPT_TCP_KEEPCNT       0x00020000
#define STL_SOPT_TCP_KEEPINTVL     0x00040000

/* Seconds a lingering close waits. */
#define STL_SOCKET_LINGER_TIME  30

struct stlContext;

/*
 * Sockets
 */
stlStatus stlCreateSocket( stlInt32      * aSocket,
                           stlInt8         aIoKind,
                           stlInt32        aFamily,
                           stlInt32        aType,
                           stlInt32        aProtocol,
                           stlErrorStack * aErrorStack );
stlStatus stlBind( stlInt32            aSocket,
                   stlInt8             aIoKind,
                   const stlSockAddr * aSockAddr,
                   stlErrorStack     * aErrorStack );
stlStatus stlListen( stlInt32 aSocket, stlInt8 aIoKind, stlInt32 aBacklog, stlErrorStack * aErrorStack );
stlStatus stlAccept( stlInt32        aSocket,
                     stlInt8         aIoKind,
                     stlInt32      * aNewSocket,
                     stlErrorStack * aErrorStack );
/* Waits at most aTimeout microseconds (-1: no limit) for the connection. */
stlStatus stlConnect( stlInt32            aSocket,
                      stlInt8             aIoKind,
                      const stlSockAddr * aSockAddr,
                      stlInt64            aTimeout,
                      stlErrorStack     * aErrorStack );
stlStatus stlCloseSocket( stlInt32 aSocket, stlInt8 aIoKind, stlErrorStack * aErrorStack );
stlStatus stlShutdownSocket( stlInt32 aSocket, stlInt8 aIoKind, stlInt32 aHow, stlErrorStack * aErrorStack );

/*
 * Stream and datagram transfers.  With a would-block flag, a transfer that
 * would block succeeds with size 0 and the flag set; without one it fails
 * with 11076.  A peer that closed the connection gives 11141.
 */
stlStatus stlSend( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   const void    * aData,
                   stlSize       * aSize,
                   stlBool       * aIsWouldBlock,
                   stlErrorStack * aErrorStack );
stlStatus stlRecv( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   void          * aBuffer,
                   stlSize       * aSize,
                   stlInt32        aFlags,
                   stlBool       * aIsWouldBlock,
                   stlErrorStack * aErrorStack );
stlStatus stlSendTo( stlInt32            aSocket,
                     stlInt8             aIoKind,
                     const stlSockAddr * aSockAddr,
                     stlInt32            aFlags,
                     const void        * aData,
                     stlSize           * aSize,
                     stlErrorStack     * aErrorStack );
stlStatus stlRecvFrom( stlInt32        aSocket,
                       stlInt8         aIoKind,
                       stlSockAddr   * aSockAddr,
                       stlInt32        aFlags,
                       void          * aBuffer,
                       stlSize       * aSize,
                       stlBool         aIsEmptyError,
                       stlErrorStack * aErrorStack );
stlStatus stlSendMsg( stlInt32              aSocket,
                      stlInt8               aIoKind,
                      const struct msghdr * aMsgHdr,
                      stlInt32              aFlags,
                      stlErrorStack       * aErrorStack );
stlStatus stlRecvMsg( stlInt32        aSocket,
                      stlInt8         aIoKind,
                      struct msghdr * aMsgHdr,
                      stlInt32        aFlags,
                      stlErrorStack * aErrorStack );
stlStatus stlSocketPair( stlInt32        aFamily,
                         stlInt32        aType,
                         stlInt32        aProtocol,
                         stlInt32      * aSockets,
                         stlInt8         aIoKind,
                         stlErrorStack * aErrorStack );

/*
 * Options (STL_SOPT_ codes).  A value is set as 32 bits and read as 64.
 */
stlStatus stlSetSocketOption( stlInt32        aSocket,
                              stlInt8         aIoKind,
                              stlInt32        aOption,
                              stlInt32        aValue,
                              stlErrorStack * aErrorStack );
stlStatus stlGetSocketOption( stlInt32        aSocket,
                              stlInt8         aIoKind,
                              stlInt32        aOption,
                              stlInt64      * aValue,
                              stlErrorStack * aErrorStack );
/* Idle 0 turns keep-alive off and sets nothing else. */
stlStatus stlSetKeepAliveSocketOptions( struct stlContext * aContext,
                                        stlInt32            aIdle,
                                        stlInt32            aCount,
                                        stlInt32            aInterval,
                                        stlErrorStack     * aErrorStack );

/*
 * Addresses
 */
stlStatus stlSetSockAddr( stlSockAddr   * aSockAddr,
                          stlInt32        aFamily,
                          const stlChar * aAddress,
                          stlInt32        aPort,
                          const stlChar * aPath,
                          stlErrorStack * aErrorStack );
stlStatus stlGetSockAddr( const stlSockAddr * aSockAddr,
                          stlChar           * aAddress,
                          stlSize             aAddressSize,
                          stlInt32          * aPort,
                          stlChar           * aPath,
                          stlSize             aPathSize,
                          stlErrorStack     * aErrorStack );
stlStatus stlGetSockAddrIp( const stlSockAddr * aSockAddr,
                            stlChar           * aAddress,
                            stlSize             aAddressSize,
                            stlErrorStack     * aErrorStack );
stlStatus stlGetStrAddrFromBin( stlInt32        aFamily,
                                const void    * aAddress,
                                stlChar       * aText,
                                stlSize         aTextSize,
                                stlErrorStack * aErrorStack );
stlStatus stlGetBinAddrFromStr( stlInt32        aFamily,
                                const stlChar * aText,
                                void          * aAddress,
                                stlErrorStack * aErrorStack );
/*
 * The first address of the family (AF_INET or AF_INET6) that a host name or
 * address text stands for, as address text; an unknown name fails with
 * 11047 and the name in the detail.
 */
stlStatus stlResolveHostAddr( const stlChar * aHost,
                              stlInt32        aFamily,
                              stlChar       * aAddress,
                              stlSize         aAddressSize,
                              stlErrorStack * aErrorStack );
stlStatus stlGetPeerName( stlInt32        aSocket,
                          stlInt8         aIoKind,
                          stlSockAddr   * aSockAddr,
                          stlErrorStack * aErrorStack );
stlStatus stlGetSockName( stlInt32        aSocket,
                          stlInt8         aIoKind,
                          stlSockAddr   * aSockAddr,
                          stlErrorStack * aErrorStack );
stlStatus stlGetHostName( stlChar * aBuffer, stlSize aSize, stlErrorStack * aErrorStack );

#endif /* _STL_NETWORK_IO_H_ */
