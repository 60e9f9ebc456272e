/*
 * stm.h: communication-context module.  The public context functions enter
 * these with their arguments unchanged.
 */
#ifndef _STM_H_
#define _STM_H_ 1

#include <stl.h>

/* aAddress is required. It is the peer's address for a stream that does not listen, and the
   endpoint's own for a listener or a datagram socket. aBacklog counts only for a listener. */
stlStatus stmInitializeContext( stlContext    * aContext,
                                stlInt8         aIoKind,
                                stlInt32        aFamily,
                                stlInt32        aType,
                                stlInt32        aProtocol,
                                stlBool         aIsListen,
                                stlInt32        aBacklog,
                                const stlChar * aAddress,
                                stlInt32        aPort,
                                stlErrorStack * aErrorStack );
/* Needs a context that stmInitializeContext set up as a stream without aIsListen. */
stlStatus stmConnectContext( stlContext * aContext, stlInt64 aTimeout, stlErrorStack * aErrorStack );
/* May be called again on a finalized context: with mSocket at -1 it does nothing and succeeds. */
stlStatus stmFinalizeContext( stlContext * aContext, stlErrorStack * aErrorStack );
/* aContext must be listening; on success aNewContext owns the accepted socket and needs its own
   finalize. */
stlStatus stmPollContext( stlContext    * aContext,
                          stlContext    * aNewContext,
                          stlInt64        aTimeout,
                          stlErrorStack * aErrorStack );
/* aContexts must have room for two contexts. */
stlStatus stmCreateContextPair( stlInt32        aFamily,
                                stlInt32        aType,
                                stlInt32        aProtocol,
                                stlContext    * aContexts,
                                stlInt8         aIoKind,
                                stlErrorStack * aErrorStack );
/* aPeerAddr may be NULL for a connected socket, and aData may be NULL when only the descriptor
   matters. */
stlStatus stmSendContext( stlContext        * aContext,
                          const stlSockAddr * aPeerAddr,
                          const stlContext  * aPassContext,
                          const void        * aData,
                          stlSize             aDataLength,
                          stlErrorStack     * aErrorStack );
/* The number of data bytes received is not handed back, so both sides have to agree on it. */
stlStatus stmRecvContext( stlContext    * aContext,
                          stlContext    * aNewContext,
                          void          * aBuffer,
                          stlSize         aBufferLength,
                          stlErrorStack * aErrorStack );
stlStatus stmWritePacket( stlContext    * aContext,
                          const void    * aData,
                          stlUInt32       aLength,
                          stlErrorStack * aErrorStack );
/* Call this before stmReadPacket: it consumes the frame's header and yields the length to read
   next. */
stlStatus stmGetPacketLength( stlContext    * aContext,
                              stlUInt8      * aFirstByte,
                              stlUInt32     * aLength,
                              stlErrorStack * aErrorStack );
/* aBuffer must hold aLength bytes. */
stlStatus stmReadPacket( stlContext    * aContext,
                         void          * aBuffer,
                         stlUInt32       aLength,
                         stlErrorStack * aErrorStack );
stlStatus stmRecvBlocked( stlContext    * aContext,
                          void          * aBuffer,
                          stlSize         aLength,
                          stlInt64        aTimeout,
                          stlErrorStack * aErrorStack );
/* Success does not mean that all was sent; *aRemaining tells what is left. */
stlStatus stmSendNonBlocked( stlContext    * aContext,
                             const void    * aData,
                             stlSize         aLength,
                             stlSize       * aRemaining,
                             stlErrorStack * aErrorStack );
/* Has no time limit: it returns once all bytes are taken or a send fails. */
stlStatus stmSendBlocked( stlContext    * aContext,
                          const void    * aData,
                          stlSize         aLength,
                          stlErrorStack * aErrorStack );

#endif /* _STM_H_ */
