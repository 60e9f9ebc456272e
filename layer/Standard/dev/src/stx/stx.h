/*
 * stx.h: process module (processes, threads and signals).
 */
#ifndef _STX_H_
#define _STX_H_ 1

#include <cstdarg>
#include <stl.h>

/* Processes */
stlStatus stxForkProc( stlProc * aProc, stlBool * aIsChild, stlErrorStack * aErrorStack );
/* Runs execvp, so a path without a slash is looked up in PATH and aArgv must end with a NULL
   entry. On success the new program replaces the caller and nothing returns; a return therefore
   means STL_FAILURE. */
stlStatus stxExecuteProc( const stlChar * aPath,
                          stlChar * const aArgv[],
                          stlErrorStack * aErrorStack );
/* Forks, executes in the child and blocks until that child ends. A failed exec is not reported as
   STL_FAILURE: the child leaves with STL_PROC_EXEC_FAILURE_STATUS, which arrives in aExitStatus
   beside STL_SUCCESS, so callers must look at both. */
stlStatus stxCreateProc( const stlChar * aPath,
                         stlChar * const aArgv[],
                         stlInt32      * aExitStatus,
                         stlErrorStack * aErrorStack );
/* A stopped child ends the wait too, with its stopping signal as the status. A child killed by
   signal 9 gives STL_FAILURE and exit status 137 (128 + 9). */
stlStatus stxWaitProc( stlProc * aProc, stlInt32 * aExitStatus, stlErrorStack * aErrorStack );
/* Takes whichever child of the caller's process group changes state first; its id is not handed
   back. */
stlStatus stxWaitAnyProc( stlInt32 * aExitStatus, stlErrorStack * aErrorStack );
/* Probes with signal 0, which delivers nothing. A child that has ended but has not been waited for
   still counts as active. */
stlBool   stxIsActiveProc( stlProc aProc );
void      stxGetCurrentProc( stlProc * aProc );
void      stxGetParentProc( stlProc * aProc );
/* Goes through exit(), so atexit handlers run and stdio buffers are flushed. */
[[noreturn]] void stxExitProc( stlInt32 aStatus );
/* Opens /proc/PID/stat for reading (close-on-exec); the caller closes it. */
stlStatus stxOpenProcStat( stlProc aProc, stlFile * aFile, stlErrorStack * aErrorStack );
/* A name longer than aNameSize - 1 is cut and still terminated: size 4 turns "server" into "ser". */
stlStatus stxGetProcName( stlProc         aProc,
                          stlChar       * aName,
                          stlInt32        aNameSize,
                          stlErrorStack * aErrorStack );
/* Overwrites the chosen arguments with spaces in place, keeping their length, so a caller that
   still needs a value must copy it first. aIndexes must supply aCount values of type stlInt32. */
void      stxHideArgument( stlInt32 aArgc, stlChar * aArgv[], stlInt32 aCount, va_list aIndexes );
/* The id goes to kill unchanged, so 0 or a negative id addresses a group of processes. */
stlStatus stxKillProc( stlProc aProc, stlInt32 aSignalNo, stlErrorStack * aErrorStack );

/* Threads */
stlStatus stxInitThreadAttr( stlThreadAttr * aAttr, stlErrorStack * aErrorStack );
stlStatus stxSetThreadAttrStackSize( stlThreadAttr * aAttr,
                                     stlSize         aStackSize,
                                     stlErrorStack * aErrorStack );
stlStatus stxCreateThread( stlThread     * aThread,
                           stlThreadAttr * aAttr,
                           stlThreadFunc   aThreadFunc,
                           void          * aArgs,
                           stlErrorStack * aErrorStack );
stlStatus stxJoinThread( stlThread * aThread, stlInt32 * aExitStatus, stlErrorStack * aErrorStack );
[[noreturn]] void stxExitThread( stlThread * aThread, stlInt32 aStatus );
[[noreturn]] void stxNativeExitThread();
void      stxCancelThread( stlThread * aThread, stlInt32 aStatus );
stlStatus stxDetachThread( stlThreadHandle aHandle, stlErrorStack * aErrorStack );
void      stxThreadSelf( stlThread * aThread );
stlBool   stxIsEqualThread( const stlThread * aLeft, const stlThread * aRight );
stlThreadHandle stxThreadSelfHandle();
stlBool   stxIsEqualThreadHandle( stlThreadHandle aLeft, stlThreadHandle aRight );
void      stxYieldThread();
void      stxInitThreadOnce( stlThreadOnce * aOnce );
stlStatus stxSetThreadOnce( stlThreadOnce * aOnce,
                            void         (* aFunc)(),
                            stlErrorStack * aErrorStack );
stlStatus stxSetThreadAffinity( stlThreadHandle   aHandle,
                                stlSize           aCpuSetSize,
                                const stlCpuSet * aCpuSet,
                                stlErrorStack   * aErrorStack );

/* Signals */
stlStatus stxSetSignalHandler( stlInt32        aSignalNo,
                               stlSignalFunc   aNewFunc,
                               stlSignalFunc * aOldFunc,
                               stlErrorStack * aErrorStack );
stlStatus stxSetSignalHandlerEx( stlInt32          aSignalNo,
                                 stlSignalExFunc   aNewFunc,
                                 stlSignalExFunc * aOldFunc,
                                 stlErrorStack   * aErrorStack );
stlStatus stxBlockSignal( stlInt32 aSignalNo, stlErrorStack * aErrorStack );
stlStatus stxUnblockSignal( stlInt32 aSignalNo, stlErrorStack * aErrorStack );
stlStatus stxBlockControllableSignals( stlInt32 aExceptSignalNo, stlErrorStack * aErrorStack );
stlStatus stxUnblockControllableSignals( stlInt32 aExceptSignalNo, stlErrorStack * aErrorStack );
stlStatus stxBlockThreadSignals( const stlInt32 * aSignalNo,
                                 stlInt32         aSignalCount,
                                 stlErrorStack  * aErrorStack );
stlStatus stxUnblockThreadSignals( const stlInt32 * aSignalNo,
                                   stlInt32         aSignalCount,
                                   stlErrorStack  * aErrorStack );
stlStatus stxBlockControllableThreadSignals( stlErrorStack * aErrorStack );
stlStatus stxUnblockControllableThreadSignals( stlErrorStack * aErrorStack );
stlStatus stxBlockRealtimeThreadSignals( stlErrorStack * aErrorStack );
stlStatus stxUnblockRealtimeThreadSignals( stlErrorStack * aErrorStack );
void      stxGetSignalOriginProcess( const void * aSigInfo, stlInt32 * aProcID );
[[noreturn]] void stxAbort();

#endif /* _STX_H_ */
