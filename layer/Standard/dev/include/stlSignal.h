/*
 * stlSignal.h: signal handlers, signal masks, sending signals and abort.
 */
#ifndef _STL_SIGNAL_H_
#define _STL_SIGNAL_H_ 1

#include <signal.h>
#include <stlDef.h>
#include <stlError.h>

/* Stands for no signal: the mask functions do nothing with it. */
#define STL_SIGNAL_UNKNOWN  0xFFFFFFF

/* The controllable signals: blocked while a handler of this layer runs. */
#define STL_SIGNAL_HUP   SIGHUP
#define STL_SIGNAL_TERM  SIGTERM
#define STL_SIGNAL_QUIT  SIGQUIT
#define STL_SIGNAL_ABRT  SIGABRT

typedef void (*stlSignalFunc)( stlInt32 aSignalNo );
/* Same argument order as a POSIX SA_SIGINFO handler: signal number, signal information,
   interrupted context. The last two are untyped here. */
typedef void (*stlSignalExFunc)( stlInt32 aSignalNo, void * aSigInfo, void * aContext );

/* The system's default and ignore values in both handler types. */
#define STL_SIGNAL_DEFAULT     ( (stlSignalFunc)SIG_DFL )
/* A marker value for the system, not a real function: it may be installed or compared, but never
   called. */
#define STL_SIGNAL_IGNORE      ( (stlSignalFunc)SIG_IGN )
/* SIG_DFL has the one-argument handler type. The step through void (*)() converts it to the
   three-argument type without a direct cast between mismatched function types, which compilers may
   warn about. */
#define STL_SIGNAL_EX_DEFAULT  ( (stlSignalExFunc)(void (*)())SIG_DFL )
#define STL_SIGNAL_EX_IGNORE   ( (stlSignalExFunc)(void (*)())SIG_IGN )

stlStatus stlSetSignalHandler( stlInt32        aSignalNo,
                               stlSignalFunc   aNewFunc,
                               stlSignalFunc * aOldFunc,
                               stlErrorStack * aErrorStack );
stlStatus stlSetSignalHandlerEx( stlInt32          aSignalNo,
                                 stlSignalExFunc   aNewFunc,
                                 stlSignalExFunc * aOldFunc,
                                 stlErrorStack   * aErrorStack );

/* The process's mask */
stlStatus stlBlockSignal( stlInt32 aSignalNo, stlErrorStack * aErrorStack );
/* A signal that arrived while blocked stays pending and is delivered once unblocked. Standard
   signals do not queue, so several arrivals of one number can collapse into a single delivery. */
stlStatus stlUnblockSignal( stlInt32 aSignalNo, stlErrorStack * aErrorStack );
/* The exception is one of the four numbers above; STL_SIGNAL_UNKNOWN equals none of them. */
stlStatus stlBlockControllableSignals( stlInt32 aExceptSignalNo, stlErrorStack * aErrorStack );
stlStatus stlUnblockControllableSignals( stlInt32 aExceptSignalNo, stlErrorStack * aErrorStack );

/* The calling thread's mask */
stlStatus stlBlockThreadSignals( const stlInt32 * aSignalNo,
                                 stlInt32         aSignalCount,
                                 stlErrorStack  * aErrorStack );
stlStatus stlUnblockThreadSignals( const stlInt32 * aSignalNo,
                                   stlInt32         aSignalCount,
                                   stlErrorStack  * aErrorStack );
/* A new thread inherits the mask of the thread that creates it, so a mask set before thread
   creation carries over to the new thread. */
stlStatus stlBlockControllableThreadSignals( stlErrorStack * aErrorStack );
stlStatus stlUnblockControllableThreadSignals( stlErrorStack * aErrorStack );
/* The realtime range is bounded by SIGRTMIN and SIGRTMAX, which may be run-time values rather than
   constants. */
stlStatus stlBlockRealtimeThreadSignals( stlErrorStack * aErrorStack );
stlStatus stlUnblockRealtimeThreadSignals( stlErrorStack * aErrorStack );

stlStatus stlGetSignalOriginProcess( void          * aSigInfo,
                                     stlInt32      * aProcID,
                                     stlErrorStack * aErrorStack );
/* The compiler may discard whatever follows a call, so any cleanup has to come before it. */
[[noreturn]] void stlAbort();

#endif /* _STL_SIGNAL_H_ */
