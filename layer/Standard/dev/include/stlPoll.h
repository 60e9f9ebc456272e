/*
 * stlPoll.h: poll sets (registered entries waited on together) and the
 * one-shot wait on an array of entries.
 *
 * Waits take microseconds, -1 meaning no limit; they are made in whole
 * milliseconds (rounded down, at most 2147483647).  A wait that runs out
 * fails with 11039 unless the caller passed a timed-out flag, which is then
 * set instead.
 */
#ifndef _STL_POLL_H_
#define _STL_POLL_H_ 1

#include <poll.h>
#include <stlDef.h>
#include <stlError.h>

#define STL_POLLIN   POLLIN
#define STL_POLLPRI  POLLPRI
#define STL_POLLOUT  POLLOUT
#define STL_POLLERR  POLLERR
#define STL_POLLHUP  POLLHUP

/* One registered entry of a poll set and one row of its results. */
typedef struct stlPollFd
{
    stlInt32 mSocket;
    stlInt16 mEvents;
    stlInt16 mRevents;
    void   * mUserData;
} stlPollFd;

/* The first three fields are a struct pollfd. */
static_assert( offsetof( stlPollFd, mSocket ) == offsetof( struct pollfd, fd ) );
static_assert( offsetof( stlPollFd, mEvents ) == offsetof( struct pollfd, events ) );
static_assert( offsetof( stlPollFd, mRevents ) == offsetof( struct pollfd, revents ) );

struct epoll_event;

typedef struct stlPollSet
{
    struct pollfd      * mPollFds;      /* InfiniBand kind: the entries waited on */
    stlPollFd          * mRows;         /* registered entries; socket -1 is a free row */
    stlPollFd          * mResults;      /* ready rows of the last wait */
    stlInt32             mCapacity;
    stlInt32             mCount;
    stlInt8              mIoKind;
    stlInt32             mEpoll;
    struct epoll_event * mEpollEvents;
} stlPollSet;

typedef stlStatus (*stlPollSetHandler)( stlPollFd * aPollFd, stlErrorStack * aErrorStack );

stlStatus stlCreatePollSet( stlInt8         aIoKind,
                            stlPollSet    * aPollSet,
                            stlInt32        aCapacity,
                            stlErrorStack * aErrorStack );
stlStatus stlDestroyPollSet( stlPollSet * aPollSet, stlErrorStack * aErrorStack );
stlStatus stlAddSockPollSet( stlPollSet      * aPollSet,
                             const stlPollFd * aPollFd,
                             stlErrorStack   * aErrorStack );
stlStatus stlRemoveSockPollSet( stlPollSet    * aPollSet,
                                stlInt32        aSocket,
                                stlErrorStack * aErrorStack );
/* aResults receives the set's own result rows, valid until the next wait. */
stlStatus stlPollPollSet( stlPollSet    * aPollSet,
                          stlInt64        aTimeout,
                          stlInt32      * aReadyCount,
                          stlPollFd    ** aResults,
                          stlBool       * aIsTimedOut,
                          stlErrorStack * aErrorStack );
stlStatus stlDispatchPollSet( stlPollSet        * aPollSet,
                              stlInt64            aTimeout,
                              stlPollSetHandler   aHandler,
                              stlBool           * aIsTimedOut,
                              stlErrorStack     * aErrorStack );
stlStatus stlPoll( struct pollfd * aPollFds,
                   stlInt8         aIoKind,
                   stlInt32        aCount,
                   stlInt32      * aReadyCount,
                   stlInt64        aTimeout,
                   stlBool       * aIsTimedOut,
                   stlErrorStack * aErrorStack );

#endif /* _STL_POLL_H_ */
