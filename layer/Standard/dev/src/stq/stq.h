/*
 * stq.h: message queue module (System V queues).
 */
#ifndef _STQ_H_
#define _STQ_H_ 1

#include <stl.h>

/* Modes of new queues: shared with the group (less the umask), or private. */
#define STQ_SHARED_MODE   0660
#define STQ_STARTUP_MODE  0600

/* Queues */
stlStatus stqOpen( stlMsgQueue   * aMsgQueue,
                   stlInt32        aKey,
                   stlInt32        aFlags,
                   stlErrorStack * aErrorStack );
stlStatus stqCreateStartup( stlMsgQueue * aMsgQueue, stlInt32 * aKey, stlErrorStack * aErrorStack );
stlStatus stqSend( const stlMsgQueue * aMsgQueue,
                   stlMsgBuffer      * aBuffer,
                   stlInt64            aPayloadLength,
                   stlErrorStack     * aErrorStack );
stlStatus stqRecv( const stlMsgQueue * aMsgQueue,
                   stlMsgBuffer      * aBuffer,
                   stlInt64            aPayloadCapacity,
                   stlInt64            aMsgType,
                   stlInt32            aFlags,
                   stlInt64          * aReceivedLength,
                   stlErrorStack     * aErrorStack );
stlStatus stqClose( const stlMsgQueue * aMsgQueue, stlErrorStack * aErrorStack );

/* Pushes the receive error of a system error number ("stqRecv"). */
void      stqPushRecvError( stlInt32 aErrNo, stlErrorStack * aErrorStack );

/* The permission bits of the process's umask; 077 when they cannot be read. */
stlInt32  stqGetUmask();

#endif /* _STQ_H_ */
