/*
 * stlCommMgr.h: communication contexts.  A context bundles a connection
 * endpoint's I/O kind, socket, the events to wait for and its address.
 */
#ifndef _STL_COMM_MGR_H_
#define _STL_COMM_MGR_H_ 1

#include <poll.h>
#include <stlDef.h>
#include <stlError.h>
#include <stlNetworkIo.h>

/* Lays out a connection endpoint so that poll can work on it in place, and declares the calls that
   set up, wait on, transfer through and finalize such endpoints. The calls share state through the
   stlContext they are given and report by status and error stack. Framed reading takes two steps:
   stlGetPacketLength delivers the payload length, which the caller then hands to stlReadPacket
   with a buffer of that size. */
typedef struct stlContext
{
    stlInt8     mIoKind;
    stlInt32    mSocket;     /* -1 when none */
    stlInt16    mEvents;
    /* Output field of poll; the kernel overwrites it on each call, while mEvents stays as the
       caller set it. */
    stlInt16    mRevents;
    stlSockAddr mAddress;    /* peer (connecting), own (listening, datagram), local (accepted) */
} stlContext;

/* mSocket, mEvents and mRevents form a struct pollfd: a context is a poll array of one. */
static_assert( offsetof( stlContext, mEvents ) - offsetof( stlContext, mSocket )
               == offsetof( struct pollfd, events ) );
/* On Linux both distances come out as 4 for the events and 6 for the returned events. A field
   inserted after mSocket, or a wider mEvents, would break the cast below. */
static_assert( offsetof( stlContext, mRevents ) - offsetof( stlContext, mSocket )
               == offsetof( struct pollfd, revents ) );

/* Starts at mSocket, not at the context, because mIoKind lies in front of it. The count given to
   poll must be 1: the next pollfd-sized bytes belong to mAddress. poll skips a negative
   descriptor, so a context with socket -1 reports no events. */
#define STL_GET_CONTEXT_POLLFD( aContext )  ( (struct pollfd *)&(aContext)->mSocket )

/* Framed messages: four 0xFF bytes, the payload length big-endian, the payload. */
#define STL_PACKET_HEADER_SIZE  8
/* Largest piece that one system call of a framed or blocking transfer moves. */
#define STL_CONTEXT_MAX_PIECE   524288

stlStatus stlInitializeContext( stlContext    * aContext,
                                stlInt8         aIoKind,
                                stlInt32        aFamily,
                                stlInt32        aType,
                                stlInt32        aProtocol,
                                stlBool         aIsListen,
                                stlInt32        aBacklog,
                                const stlChar * aAddress,
                                stlInt32        aPort,
                                stlErrorStack * aErrorStack );
stlStatus stlConnectContext( stlContext * aContext, stlInt64 aTimeout, stlErrorStack * aErrorStack );
stlStatus stlFinalizeContext( stlContext * aContext, stlErrorStack * aErrorStack );
stlStatus stlPollContext( stlContext    * aContext,
                          stlContext    * aNewContext,
                          stlInt64        aTimeout,
                          stlErrorStack * aErrorStack );
/* One pointer serves both ends, so aContexts has to address an array of two contexts. */
stlStatus stlCreateContextPair( stlInt32        aFamily,
                                stlInt32        aType,
                                stlInt32        aProtocol,
                                stlContext    * aContexts,
                                stlInt8         aIoKind,
                                stlErrorStack * aErrorStack );
stlStatus stlSendContext( stlContext        * aContext,
                          const stlSockAddr * aPeerAddr,
                          const stlContext  * aPassContext,
                          const void        * aData,
                          stlSize             aDataLength,
                          stlErrorStack     * aErrorStack );
stlStatus stlRecvContext( stlContext    * aContext,
                          stlContext    * aNewContext,
                          void          * aBuffer,
                          stlSize         aBufferLength,
                          stlErrorStack * aErrorStack );
/* The length is 32 bits wide because the header leaves 4 of its 8 bytes for it. A payload of 258
   bytes is preceded by FF FF FF FF 00 00 01 02. */
stlStatus stlWritePacket( stlContext    * aContext,
                          const void    * aData,
                          stlUInt32       aLength,
                          stlErrorStack * aErrorStack );
stlStatus stlGetPacketLength( stlContext    * aContext,
                              stlUInt8      * aFirstByte,
                              stlUInt32     * aLength,
                              stlErrorStack * aErrorStack );
/* Call it after stlGetPacketLength, since the header comes before the payload in the stream. */
stlStatus stlReadPacket( stlContext    * aContext,
                         void          * aBuffer,
                         stlUInt32       aLength,
                         stlErrorStack * aErrorStack );
stlStatus stlRecvBlocked( stlContext    * aContext,
                          void          * aBuffer,
                          stlSize         aLength,
                          stlInt64        aTimeout,
                          stlErrorStack * aErrorStack );
/* A non-blocking send may take only part of the data, which a status alone cannot express;
   aRemaining is the extra output for that. */
stlStatus stlSendNonBlocked( stlContext    * aContext,
                             const void    * aData,
                             stlSize         aLength,
                             stlSize       * aRemaining,
                             stlErrorStack * aErrorStack );
/* With the piece limit above, 1000000 bytes need at least two system calls, for example 524288 and
   475712 bytes. */
stlStatus stlSendBlocked( stlContext    * aContext,
                          const void    * aData,
                          stlSize         aLength,
                          stlErrorStack * aErrorStack );

#endif /* _STL_COMM_MGR_H_ */
