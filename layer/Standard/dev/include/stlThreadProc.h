/*
 * stlThreadProc.h: processes and threads.
 */
#ifndef _STL_THREAD_PROC_H_
#define _STL_THREAD_PROC_H_ 1

#include <pthread.h>
#include <sched.h>
#include <stlDef.h>
#include <stlError.h>

/*
 * Processes
 */
typedef struct stlProc
{
    stlInt32 mProcID;
} stlProc;

/* The exit status a child that failed to start the program ends with. */
#define STL_PROC_EXEC_FAILURE_STATUS  255

/* Longest command name text read from /proc/PID/stat. */
#define STL_PROC_STAT_READ_SIZE  4095

/* The parent gets the child's id, the child its own; aIsChild may be NULL. */
stlStatus stlForkProc( stlProc * aProc, stlBool * aIsChild, stlErrorStack * aErrorStack );
stlStatus stlExecuteProc( const stlChar * aPath,
                          stlChar * const aArgv[],
                          stlErrorStack * aErrorStack );
stlStatus stlCreateProc( const stlChar * aPath,
                         stlChar * const aArgv[],
                         stlInt32      * aExitStatus,
                         stlErrorStack * aErrorStack );
/*
 * The exit status is the child's exit code, or the signal that stopped it.
 * A child killed by a signal fails the wait with 11018 (detail naming the
 * signal) and gives 128 + the signal as its exit status.
 */
stlStatus stlWaitProc( stlProc * aProc, stlInt32 * aExitStatus, stlErrorStack * aErrorStack );
stlStatus stlWaitAnyProc( stlInt32 * aExitStatus, stlErrorStack * aErrorStack );
stlBool   stlIsActiveProc( stlProc aProc );
stlBool   stlIsEqualProc( stlProc aLeft, stlProc aRight );
stlStatus stlGetCurrentProc( stlProc * aProc, stlErrorStack * aErrorStack );
stlStatus stlGetParentProc( stlProc * aProc, stlErrorStack * aErrorStack );
[[noreturn]] void stlExitProc( stlInt32 aStatus );
stlStatus stlGetProcName( stlProc         aProc,
                          stlChar       * aName,
                          stlInt32        aNameSize,
                          stlErrorStack * aErrorStack );
/* Blanks the arguments at the aCount int32 indexes that follow. */
stlStatus stlHideArgument( stlInt32        aArgc,
                           stlChar       * aArgv[],
                           stlErrorStack * aErrorStack,
                           stlInt32        aCount,
                           ... );
stlStatus stlKillProc( stlProc aProc, stlInt32 aSignalNo, stlErrorStack * aErrorStack );

/*
 * Threads
 */
typedef struct stlThread stlThread;

/* The function's own result is not used: a joiner sees mExitStatus. */
typedef void * (*stlThreadFunc)( stlThread * aThread, void * aArg );

struct stlThread
{
    pthread_t     mHandle;
    stlInt32      mProcID;
    stlInt32      mExitStatus;
    void        * mArgs;
    stlThreadFunc mThreadFunc;
};

typedef pthread_t      stlThreadHandle;
typedef pthread_once_t stlThreadOnce;
typedef cpu_set_t      stlCpuSet;

typedef struct stlThreadAttr
{
    pthread_attr_t mAttr;
} stlThreadAttr;

#define STL_THREAD_ONCE_INIT  PTHREAD_ONCE_INIT

stlStatus stlInitThreadAttr( stlThreadAttr * aAttr, stlErrorStack * aErrorStack );
stlStatus stlSetThreadAttrStackSize( stlThreadAttr * aAttr,
                                     stlSize         aStackSize,
                                     stlErrorStack * aErrorStack );
stlStatus stlCreateThread( stlThread     * aThread,
                           stlThreadAttr * aAttr,
                           stlThreadFunc   aThreadFunc,
                           void          * aArgs,
                           stlErrorStack * aErrorStack );
stlStatus stlJoinThread( stlThread * aThread, stlInt32 * aExitStatus, stlErrorStack * aErrorStack );
[[noreturn]] void stlExitThread( stlThread * aThread, stlInt32 aStatus );
[[noreturn]] void stlNativeExitThread();
void      stlCancelThread( stlThread * aThread, stlInt32 aStatus );
stlStatus stlDetachThread( stlThreadHandle aHandle, stlErrorStack * aErrorStack );
stlStatus stlThreadSelf( stlThread * aThread, stlErrorStack * aErrorStack );
stlBool   stlIsEqualThread( const stlThread * aLeft, const stlThread * aRight );
/* The calling thread's handle alone, with no system call: tells the threads of one process apart. */
stlThreadHandle stlThreadSelfHandle();
stlBool   stlIsEqualThreadHandle( stlThreadHandle aLeft, stlThreadHandle aRight );
void      stlYieldThread();
void      stlInitThreadOnce( stlThreadOnce * aOnce );
stlStatus stlSetThreadOnce( stlThreadOnce * aOnce,
                            void         (* aFunc)(),
                            stlErrorStack * aErrorStack );
stlStatus stlSetThreadAffinity( stlThreadHandle   aHandle,
                                stlSize           aCpuSetSize,
                                const stlCpuSet * aCpuSet,
                                stlErrorStack   * aErrorStack );

#endif /* _STL_THREAD_PROC_H_ */
