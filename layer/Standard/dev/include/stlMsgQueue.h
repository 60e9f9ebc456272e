/*
 * stlMsgQueue.h: System V message queues, message buffers and the start-up
 * handshake of programs started with stlExecuteProcAndWait.
 *
 * A started program finds "--msgqkey=N" as its last argument and reports
 * once with stlWakeupExecProc( N, its error stack ): an empty message of
 * type 1 when its start-up succeeded, or the 6600-byte image of its error
 * stack when it failed.
 */
#ifndef _STL_MSG_QUEUE_H_
#define _STL_MSG_QUEUE_H_ 1

#include <cstddef>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <stlDef.h>
#include <stlError.h>

typedef struct stlMsgQueue
{
    stlInt32 mKey;
    stlInt32 mQueueId;
} stlMsgQueue;

/*
 * A message as the system sends it: the type (the system's long) and the
 * payload right after it.  Allocated with room for the payload only.
 */
typedef struct stlMsgBuffer
{
    stlInt64 mType;
    stlChar  mText[];
} stlMsgBuffer;

static_assert( sizeof( long ) == sizeof( stlInt64 ) );
static_assert( offsetof( stlMsgBuffer, mText ) == 8 );

/* Receive flags: the system's own. */
#define STL_MSGQ_FLAG_NOWAIT   IPC_NOWAIT
#define STL_MSGQ_FLAG_NOERROR  MSG_NOERROR
#define STL_MSGQ_FLAG_EXCEPT   MSG_EXCEPT

/* Start-up handshake */
#define STL_MSGQ_STARTUP_FIRST_KEY      22581
#define STL_MSGQ_STARTUP_MSG_TYPE       1
#define STL_MSGQ_STARTUP_KEY_FORMAT     "--msgqkey=%d"
#define STL_MSGQ_STARTUP_MAX_ARGUMENTS  18
#define STL_MSGQ_STARTUP_REPORT_SIZE    ( (stlInt64)sizeof( stlErrorStack ) )

static_assert( sizeof( stlErrorStack ) == 6600 );

/* Message buffers */
stlStatus stlAllocMsgBuffer( stlInt64        aPayloadSize,
                             stlMsgBuffer ** aBuffer,
                             stlErrorStack * aErrorStack );
stlStatus stlCopyToMsgBuffer( stlMsgBuffer  * aBuffer,
                              const void    * aSource,
                              stlInt64        aLength,
                              stlInt64        aMsgType,
                              stlErrorStack * aErrorStack );
void      stlFreeMsgBuffer( stlMsgBuffer * aBuffer );

/* Queues */
stlStatus stlCreateMsgQueue( stlMsgQueue * aMsgQueue, stlInt32 aKey, stlErrorStack * aErrorStack );
stlStatus stlGetMsgQueue( stlMsgQueue * aMsgQueue, stlInt32 aKey, stlErrorStack * aErrorStack );
stlStatus stlCreateMsgQueue4Startup( stlMsgQueue   * aMsgQueue,
                                     stlInt32      * aKey,
                                     stlErrorStack * aErrorStack );
stlStatus stlSendMsgQueue( const stlMsgQueue * aMsgQueue,
                           stlMsgBuffer      * aBuffer,
                           stlInt64            aPayloadLength,
                           stlErrorStack     * aErrorStack );
stlStatus stlRecvMsgQueue( const stlMsgQueue * aMsgQueue,
                           stlMsgBuffer      * aBuffer,
                           stlInt64            aPayloadCapacity,
                           stlInt64            aMsgType,
                           stlInt32            aFlags,
                           stlInt64          * aReceivedLength,
                           stlErrorStack     * aErrorStack );
stlStatus stlDestroyMsgQueue( const stlMsgQueue * aMsgQueue, stlErrorStack * aErrorStack );

/* Start-up handshake */
stlStatus stlExecuteProcAndWait( stlChar * const aArgv[], stlErrorStack * aErrorStack );
stlStatus stlWakeupExecProc( stlInt32 aKey, stlErrorStack * aErrorStack );

#endif /* _STL_MSG_QUEUE_H_ */
