/*
 * stlNetworkIo.cpp: public entries of the socket module.
 */
#include <stl.h>
#include <stn.h>

// Passes the socket calls of the public interface on to the stn functions, which do the work.
// Apart from the keep-alive call at the end, each entry makes one call with its arguments
// unchanged and returns that call's status, so checks, outputs and error entries are decided in
// stn. No state is kept here: the caller holds the descriptor and passes it in again, with its I/O
// kind, for each socket operation. The keep-alive call takes both from a context instead and
// chains several option settings.
stlStatus stlCreateSocket( stlInt32      * aSocket,
                           stlInt8         aIoKind,
                           stlInt32        aFamily,
                           stlInt32        aType,
                           stlInt32        aProtocol,
                           stlErrorStack * aErrorStack )
{
    return stnCreateSocket( aSocket, aIoKind, aFamily, aType, aProtocol, aErrorStack );
}

// The address is only read; stlSetSockAddr is the entry that fills one from text, port or path.
stlStatus stlBind( stlInt32            aSocket,
                   stlInt8             aIoKind,
                   const stlSockAddr * aSockAddr,
                   stlErrorStack     * aErrorStack )
{
    return stnBind( aSocket, aIoKind, aSockAddr, aErrorStack );
}

stlStatus stlListen( stlInt32 aSocket, stlInt8 aIoKind, stlInt32 aBacklog, stlErrorStack * aErrorStack )
{
    return stnListen( aSocket, aIoKind, aBacklog, aErrorStack );
}

// The peer's address is not among the outputs; a caller who needs it asks stlGetPeerName with the
// new socket.
stlStatus stlAccept( stlInt32        aSocket,
                     stlInt8         aIoKind,
                     stlInt32      * aNewSocket,
                     stlErrorStack * aErrorStack )
{
    return stnAccept( aSocket, aIoKind, aNewSocket, aErrorStack );
}

// No default or conversion is applied to aTimeout here, so its unit and any special values are
// those of stnConnect.
stlStatus stlConnect( stlInt32            aSocket,
                      stlInt8             aIoKind,
                      const stlSockAddr * aSockAddr,
                      stlInt64            aTimeout,
                      stlErrorStack     * aErrorStack )
{
    return stnConnect( aSocket, aIoKind, aSockAddr, aTimeout, aErrorStack );
}

stlStatus stlCloseSocket( stlInt32 aSocket, stlInt8 aIoKind, stlErrorStack * aErrorStack )
{
    return stnCloseSocket( aSocket, aIoKind, aErrorStack );
}

// By the socket rules a shutdown ends traffic but does not release the descriptor, so
// stlCloseSocket is still needed afterwards.
stlStatus stlShutdownSocket( stlInt32 aSocket, stlInt8 aIoKind, stlInt32 aHow, stlErrorStack * aErrorStack )
{
    return stnShutdownSocket( aSocket, aIoKind, aHow, aErrorStack );
}

// The length goes in by pointer, so it must be a variable of the caller and not a constant. There
// is no flags parameter, unlike in stlSendTo and stlSendMsg.
stlStatus stlSend( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   const void    * aData,
                   stlSize       * aSize,
                   stlBool       * aIsWouldBlock,
                   stlErrorStack * aErrorStack )
{
    return stnSend( aSocket, aIoKind, aData, aSize, aIsWouldBlock, aErrorStack );
}

// Here aFlags follows the size, while in stlRecvFrom it comes before the buffer; keep the two
// orders apart when changing a call from one to the other.
stlStatus stlRecv( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   void          * aBuffer,
                   stlSize       * aSize,
                   stlInt32        aFlags,
                   stlBool       * aIsWouldBlock,
                   stlErrorStack * aErrorStack )
{
    return stnRecv( aSocket, aIoKind, aBuffer, aSize, aFlags, aIsWouldBlock, aErrorStack );
}

// The destination is given with the call. There is no would-block output as in stlSend, so the
// caller has the status, the error stack and aSize to go by.
stlStatus stlSendTo( stlInt32            aSocket,
                     stlInt8             aIoKind,
                     const stlSockAddr * aSockAddr,
                     stlInt32            aFlags,
                     const void        * aData,
                     stlSize           * aSize,
                     stlErrorStack     * aErrorStack )
{
    return stnSendTo( aSocket, aIoKind, aSockAddr, aFlags, aData, aSize, aErrorStack );
}

// aIsEmptyError is passed by value: it is a choice the caller makes beforehand, not a result like
// aIsWouldBlock in stlRecv.
stlStatus stlRecvFrom( stlInt32        aSocket,
                       stlInt8         aIoKind,
                       stlSockAddr   * aSockAddr,
                       stlInt32        aFlags,
                       void          * aBuffer,
                       stlSize       * aSize,
                       stlBool         aIsEmptyError,
                       stlErrorStack * aErrorStack )
{
    return stnRecvFrom( aSocket, aIoKind, aSockAddr, aFlags, aBuffer, aSize, aIsEmptyError, aErrorStack );
}

stlStatus stlSendMsg( stlInt32              aSocket,
                      stlInt8               aIoKind,
                      const struct msghdr * aMsgHdr,
                      stlInt32              aFlags,
                      stlErrorStack       * aErrorStack )
{
    return stnSendMsg( aSocket, aIoKind, aMsgHdr, aFlags, aErrorStack );
}

// The header is not const because the system's recvmsg writes the address length, control length
// and flags back into it. A caller that reuses a header must set those lengths again before the
// next receive.
stlStatus stlRecvMsg( stlInt32        aSocket,
                      stlInt8         aIoKind,
                      struct msghdr * aMsgHdr,
                      stlInt32        aFlags,
                      stlErrorStack * aErrorStack )
{
    return stnRecvMsg( aSocket, aIoKind, aMsgHdr, aFlags, aErrorStack );
}

// aSockets must have room for two descriptors, one for each end of the pair. The single aIoKind
// covers both ends and comes after the array, not second as in the other socket calls.
stlStatus stlSocketPair( stlInt32        aFamily,
                         stlInt32        aType,
                         stlInt32        aProtocol,
                         stlInt32      * aSockets,
                         stlInt8         aIoKind,
                         stlErrorStack * aErrorStack )
{
    return stnSocketPair( aFamily, aType, aProtocol, aSockets, aIoKind, aErrorStack );
}

stlStatus stlSetSocketOption( stlInt32        aSocket,
                              stlInt8         aIoKind,
                              stlInt32        aOption,
                              stlInt32        aValue,
                              stlErrorStack * aErrorStack )
{
    return stnSetSocketOption( aSocket, aIoKind, aOption, aValue, aErrorStack );
}

// The value comes back as stlInt64 although stlSetSocketOption takes an stlInt32, so the caller
// needs a 64-bit variable even to read back an option it set itself.
stlStatus stlGetSocketOption( stlInt32        aSocket,
                              stlInt8         aIoKind,
                              stlInt32        aOption,
                              stlInt64      * aValue,
                              stlErrorStack * aErrorStack )
{
    return stnGetSocketOption( aSocket, aIoKind, aOption, aValue, aErrorStack );
}

// Address, port and path are all handed over whatever the family; choosing among them is left to
// stnSetSockAddr.
stlStatus stlSetSockAddr( stlSockAddr   * aSockAddr,
                          stlInt32        aFamily,
                          const stlChar * aAddress,
                          stlInt32        aPort,
                          const stlChar * aPath,
                          stlErrorStack * aErrorStack )
{
    return stnSetSockAddr( aSockAddr, aFamily, aAddress, aPort, aPath, aErrorStack );
}

// Each text buffer has its own size, passed by value, so a needed length cannot come back through
// these parameters.
stlStatus stlGetSockAddr( const stlSockAddr * aSockAddr,
                          stlChar           * aAddress,
                          stlSize             aAddressSize,
                          stlInt32          * aPort,
                          stlChar           * aPath,
                          stlSize             aPathSize,
                          stlErrorStack     * aErrorStack )
{
    return stnGetSockAddr( aSockAddr, aAddress, aAddressSize, aPort, aPath, aPathSize, aErrorStack );
}

stlStatus stlGetSockAddrIp( const stlSockAddr * aSockAddr,
                            stlChar           * aAddress,
                            stlSize             aAddressSize,
                            stlErrorStack     * aErrorStack )
{
    return stnGetSockAddrIp( aSockAddr, aAddress, aAddressSize, aErrorStack );
}

stlStatus stlGetStrAddrFromBin( stlInt32        aFamily,
                                const void    * aAddress,
                                stlChar       * aText,
                                stlSize         aTextSize,
                                stlErrorStack * aErrorStack )
{
    return stnGetStrAddrFromBin( aFamily, aAddress, aText, aTextSize, aErrorStack );
}

// No size accompanies aAddress, so the caller must provide room for the binary form of the family:
// 4 bytes for an IPv4 address, 16 for IPv6.
stlStatus stlGetBinAddrFromStr( stlInt32        aFamily,
                                const stlChar * aText,
                                void          * aAddress,
                                stlErrorStack * aErrorStack )
{
    return stnGetBinAddrFromStr( aFamily, aText, aAddress, aErrorStack );
}

// The result is address text, not a stlSockAddr; to connect to the host, the text still has to go
// through stlSetSockAddr.
stlStatus stlResolveHostAddr( const stlChar * aHost,
                              stlInt32        aFamily,
                              stlChar       * aAddress,
                              stlSize         aAddressSize,
                              stlErrorStack * aErrorStack )
{
    return stnResolveHostAddr( aHost, aFamily, aAddress, aAddressSize, aErrorStack );
}

stlStatus stlGetPeerName( stlInt32        aSocket,
                          stlInt8         aIoKind,
                          stlSockAddr   * aSockAddr,
                          stlErrorStack * aErrorStack )
{
    return stnGetPeerName( aSocket, aIoKind, aSockAddr, aErrorStack );
}

// Gives the local end, where stlGetPeerName gives the remote one. After a bind to port 0 this is
// how to learn which port the system chose.
stlStatus stlGetSockName( stlInt32        aSocket,
                          stlInt8         aIoKind,
                          stlSockAddr   * aSockAddr,
                          stlErrorStack * aErrorStack )
{
    return stnGetSockName( aSocket, aIoKind, aSockAddr, aErrorStack );
}

stlStatus stlGetHostName( stlChar * aBuffer, stlSize aSize, stlErrorStack * aErrorStack )
{
    return stnGetHostName( aBuffer, aSize, aErrorStack );
}

/*
 * Keep-alive of a context's socket: idle 0 turns it off and sets nothing
 * else; otherwise it is turned on and the idle time, the probe count and the
 * probe interval are set in that order, the first failure ending the call.
 */
stlStatus stlSetKeepAliveSocketOptions( stlContext    * aContext,
                                        stlInt32        aIdle,
                                        stlInt32        aCount,
                                        stlInt32        aInterval,
                                        stlErrorStack * aErrorStack )
{
    // Only exactly 0 turns keep-alive off, and aCount and aInterval are then ignored. A negative
    // idle time takes the path below and is passed on as given.
    if( aIdle == 0 )
    {
        return stnSetSocketOption( aContext->mSocket, aContext->mIoKind, STL_SOPT_SO_KEEPALIVE, 0, aErrorStack );
    }

    // Nothing is rolled back: if a later step fails, keep-alive stays on with just the earlier
    // values set. With idle 30, count 3 and interval 10, the calls pass 1, 30, 3 and 10 in turn,
    // and a failure at the count leaves 1 and 30 in place.
    STL_TRY( stnSetSocketOption( aContext->mSocket, aContext->mIoKind, STL_SOPT_SO_KEEPALIVE, 1, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stnSetSocketOption( aContext->mSocket, aContext->mIoKind, STL_SOPT_TCP_KEEPIDLE, aIdle, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stnSetSocketOption( aContext->mSocket, aContext->mIoKind, STL_SOPT_TCP_KEEPCNT, aCount, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stnSetSocketOption( aContext->mSocket, aContext->mIoKind, STL_SOPT_TCP_KEEPINTVL, aInterval,
                                 aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    // A failed STL_TRY lands here; no error entry is added to what stnSetSocketOption reported.
    STL_FINISH;

    return STL_FAILURE;
}
