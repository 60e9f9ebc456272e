/*
 * stn.h: socket module.  The public socket functions enter these with
 * their arguments unchanged.
 */
#ifndef _STN_H_
#define _STN_H_ 1

#include <stl.h>

/* The descriptor and aIoKind belong together: the calls below take both, and a context stores them
   side by side. */
stlStatus stnCreateSocket( stlInt32      * aSocket,
                           stlInt8         aIoKind,
                           stlInt32        aFamily,
                           stlInt32        aType,
                           stlInt32        aProtocol,
                           stlErrorStack * aErrorStack );
/* For a UNIX-domain address the bind creates a file at the path, so stmInitializeContext clears an
   old socket file away first. */
stlStatus stnBind( stlInt32            aSocket,
                   stlInt8             aIoKind,
                   const stlSockAddr * aSockAddr,
                   stlErrorStack     * aErrorStack );
/* Comes after the bind. Listening is also the state by which stmOwnsSocketFile recognizes the
   owner of a socket file. */
stlStatus stnListen( stlInt32 aSocket, stlInt8 aIoKind, stlInt32 aBacklog, stlErrorStack * aErrorStack );
/* *aNewSocket is a new descriptor that the caller has to close; aSocket goes on listening. */
stlStatus stnAccept( stlInt32        aSocket,
                     stlInt8         aIoKind,
                     stlInt32      * aNewSocket,
                     stlErrorStack * aErrorStack );
stlStatus stnConnect( stlInt32            aSocket,
                      stlInt8             aIoKind,
                      const stlSockAddr * aSockAddr,
                      stlInt64            aTimeout,
                      stlErrorStack     * aErrorStack );
/* On failure errno has to be that of the close when this returns: stmFinalizeContext reads it to
   treat EBADF as already closed. */
stlStatus stnCloseSocket( stlInt32 aSocket, stlInt8 aIoKind, stlErrorStack * aErrorStack );
/* Shutting a socket down does not release its descriptor; stnCloseSocket is still needed. */
stlStatus stnShutdownSocket( stlInt32 aSocket, stlInt8 aIoKind, stlInt32 aHow, stlErrorStack * aErrorStack );
/* *aSize goes in as the bytes offered and comes back as the bytes taken, which may be fewer, so
   callers loop. With aIsWouldBlock given, a full socket is reported through the flag along with
   success. */
stlStatus stnSend( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   const void    * aData,
                   stlSize       * aSize,
                   stlBool       * aIsWouldBlock,
                   stlErrorStack * aErrorStack );
/* *aSize works as in stnSend. stmRecvBlocked passes NULL for aIsWouldBlock and then expects the
   lack of data as the error STL_ERRCODE_AGAIN. */
stlStatus stnRecv( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   void          * aBuffer,
                   stlSize       * aSize,
                   stlInt32        aFlags,
                   stlBool       * aIsWouldBlock,
                   stlErrorStack * aErrorStack );
stlStatus stnSendTo( stlInt32            aSocket,
                     stlInt8             aIoKind,
                     const stlSockAddr * aSockAddr,
                     stlInt32            aFlags,
                     const void        * aData,
                     stlSize           * aSize,
                     stlErrorStack     * aErrorStack );
stlStatus stnRecvFrom( stlInt32        aSocket,
                       stlInt8         aIoKind,
                       stlSockAddr   * aSockAddr,
                       stlInt32        aFlags,
                       void          * aBuffer,
                       stlSize       * aSize,
                       stlBool         aIsEmptyError,
                       stlErrorStack * aErrorStack );
/* Reports no byte count. The buffers that aMsgHdr points to have to stay valid during the call. */
stlStatus stnSendMsg( stlInt32              aSocket,
                      stlInt8               aIoKind,
                      const struct msghdr * aMsgHdr,
                      stlInt32              aFlags,
                      stlErrorStack       * aErrorStack );
/* aMsgHdr is not const because the system writes the control length and the flags back into it.
   stmRecvContext looks for MSG_CTRUNC there, and a header used again needs its lengths set anew. */
stlStatus stnRecvMsg( stlInt32        aSocket,
                      stlInt8         aIoKind,
                      struct msghdr * aMsgHdr,
                      stlInt32        aFlags,
                      stlErrorStack * aErrorStack );
/* aSockets must have room for two descriptors, and both are the caller's to close. */
stlStatus stnSocketPair( stlInt32        aFamily,
                         stlInt32        aType,
                         stlInt32        aProtocol,
                         stlInt32      * aSockets,
                         stlInt8         aIoKind,
                         stlErrorStack * aErrorStack );
/* aOption is one of the layer's STL_SOPT_ codes, not the system's own constant; a value of 1 turns
   a switch such as STL_SOPT_TCP_NODELAY on. */
stlStatus stnSetSocketOption( stlInt32        aSocket,
                              stlInt8         aIoKind,
                              stlInt32        aOption,
                              stlInt32        aValue,
                              stlErrorStack * aErrorStack );
/* The value comes back in 64 bits although it is set in 32, so a stlInt32 variable cannot receive
   it. */
stlStatus stnGetSocketOption( stlInt32        aSocket,
                              stlInt8         aIoKind,
                              stlInt32        aOption,
                              stlInt64      * aValue,
                              stlErrorStack * aErrorStack );
/* aAddress and aPath are separate here; stmInitializeContext gives its one string as both. */
stlStatus stnSetSockAddr( stlSockAddr   * aSockAddr,
                          stlInt32        aFamily,
                          const stlChar * aAddress,
                          stlInt32        aPort,
                          const stlChar * aPath,
                          stlErrorStack * aErrorStack );
stlStatus stnGetSockAddr( const stlSockAddr * aSockAddr,
                          stlChar           * aAddress,
                          stlSize             aAddressSize,
                          stlInt32          * aPort,
                          stlChar           * aPath,
                          stlSize             aPathSize,
                          stlErrorStack     * aErrorStack );
stlStatus stnGetSockAddrIp( const stlSockAddr * aSockAddr,
                            stlChar           * aAddress,
                            stlSize             aAddressSize,
                            stlErrorStack     * aErrorStack );
/* aAddress comes without a length, so the family has to tell it: 4 bytes for IPv4, 16 for IPv6. As
   text, an IPv6 address needs up to 46 bytes with its terminator. */
stlStatus stnGetStrAddrFromBin( stlInt32        aFamily,
                                const void    * aAddress,
                                stlChar       * aText,
                                stlSize         aTextSize,
                                stlErrorStack * aErrorStack );
/* The size of aAddress is not passed, so the caller has to provide the room the family needs, 16
   bytes for IPv6. */
stlStatus stnGetBinAddrFromStr( stlInt32        aFamily,
                                const stlChar * aText,
                                void          * aAddress,
                                stlErrorStack * aErrorStack );
stlStatus stnResolveHostAddr( const stlChar * aHost,
                              stlInt32        aFamily,
                              stlChar       * aAddress,
                              stlSize         aAddressSize,
                              stlErrorStack * aErrorStack );
/* The name of the other end. stmRecvContext refuses a passed descriptor for which this fails. */
stlStatus stnGetPeerName( stlInt32        aSocket,
                          stlInt8         aIoKind,
                          stlSockAddr   * aSockAddr,
                          stlErrorStack * aErrorStack );
/* The name of the socket's own end; for an accepted UNIX-domain connection that is the listener's
   path. */
stlStatus stnGetSockName( stlInt32        aSocket,
                          stlInt8         aIoKind,
                          stlSockAddr   * aSockAddr,
                          stlErrorStack * aErrorStack );
stlStatus stnGetHostName( stlChar * aBuffer, stlSize aSize, stlErrorStack * aErrorStack );

/* The length the system takes for an address of this family; 0 for another family. */
socklen_t stnGetSockAddrLen( const stlSockAddr * aSockAddr );

#endif /* _STN_H_ */
