/*
 * stw.h: poll module (poll sets and the one-shot wait).  The public poll
 * functions enter these with their arguments unchanged.
 */
#ifndef _STW_H_
#define _STW_H_ 1

#include <stl.h>

/* Microseconds (-1: no limit) to the milliseconds a wait takes. */
stlInt32 stwToMilliSeconds( stlInt64 aTimeout );

stlStatus stwCreatePollSet( stlInt8         aIoKind,
                            stlPollSet    * aPollSet,
                            stlInt32        aCapacity,
                            stlErrorStack * aErrorStack );
stlStatus stwDestroyPollSet( stlPollSet * aPollSet, stlErrorStack * aErrorStack );
stlStatus stwAddSockPollSet( stlPollSet      * aPollSet,
                             const stlPollFd * aPollFd,
                             stlErrorStack   * aErrorStack );
stlStatus stwRemoveSockPollSet( stlPollSet    * aPollSet,
                                stlInt32        aSocket,
                                stlErrorStack * aErrorStack );
stlStatus stwPollPollSet( stlPollSet    * aPollSet,
                          stlInt64        aTimeout,
                          stlInt32      * aReadyCount,
                          stlPollFd    ** aResults,
                          stlBool       * aIsTimedOut,
                          stlErrorStack * aErrorStack );
stlStatus stwPoll( struct pollfd * aPollFds,
                   stlInt8         aIoKind,
                   stlInt32        aCount,
                   stlInt32      * aReadyCount,
                   stlInt64        aTimeout,
                   stlBool       * aIsTimedOut,
                   stlErrorStack * aErrorStack );

#endif /* _STW_H_ */
