/*
 * stlMsgQueue.h: System V message queues and message buffers.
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

/* Start-up queues take the first free key from here on. */
#define STL_MSGQ_STARTUP_FIRST_KEY      22581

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

#endif /* _STL_MSG_QUEUE_H_ */
