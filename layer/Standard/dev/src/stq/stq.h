/*
 * stq.h: message queue module (System V queues and the start-up handshake).
 */
#ifndef _STQ_H_
#define _STQ_H_ 1

#include <stl.h>

/* Modes of new queues: shared with the group (less the umask), or private. */
#define STQ_SHARED_MODE   0660
#define STQ_STARTUP_MODE  0600

/* Longest and shortest naps between looks at the start-up queue (us). */
#define STQ_STARTUP_MIN_NAP  1000
#define STQ_STARTUP_MAX_NAP  32000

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

/* Start-up handshake */
stlStatus stqExecuteProcAndWait( stlChar * const aArgv[], stlErrorStack * aErrorStack );
stlStatus stqWakeupExecProc( stlInt32 aKey, stlErrorStack * aErrorStack );

/*
 * Waits on the start-up queue for the report of process aProcID: succeeds
 * with the report's payload in aBuffer and its length in aReportLength.
 * Messages of other senders are dropped while they can be told apart and
 * refused when they cannot; a queue that disappears or a process that ends
 * without reporting fails the wait.
 */
stlStatus stqWaitStartupReport( const stlMsgQueue * aMsgQueue,
                                stlInt32            aProcID,
                                stlMsgBuffer      * aBuffer,
                                stlInt64            aPayloadCapacity,
                                stlInt64          * aReportLength,
                                stlErrorStack     * aErrorStack );

/* Whether a received error-stack image may be appended to a local stack. */
stlBool   stqIsValidErrorStackImage( const stlErrorStack * aImage );

#endif /* _STQ_H_ */
