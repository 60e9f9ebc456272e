/*
 * stxSignal.cpp: signal handlers, masks, sending and abort.
 *
 * Handlers run with the other controllable signals (HUP, TERM, QUIT, ABRT)
 * blocked, and without SA_RESTART: a system call that a signal interrupts
 * fails with EINTR, so loops that wait can notice the signal.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <stx.h>

namespace
{

// Drives both the masks given to handlers and the calls that block or unblock the controllable
// signals. The thread variants pass its length as a literal 4, so adding or removing an entry
// means changing that count as well.
const stlInt32 STX_CONTROLLABLE_SIGNALS[] = { SIGHUP, SIGTERM, SIGQUIT, SIGABRT };

// Starts from an empty set and adds the listed signals except aSignalNo, which the system blocks
// by itself while its handler runs. For SIGTERM the mask is HUP, QUIT and ABRT; for a signal
// outside the list, such as SIGUSR1, it is all four.
void stxMakeHandlerMask( stlInt32 aSignalNo, sigset_t * aMask )
{
    (void)sigemptyset( aMask );

    for( stlInt32 sSignalNo : STX_CONTROLLABLE_SIGNALS )
    {
        if( sSignalNo != aSignalNo )
        {
            (void)sigaddset( aMask, sSignalNo );
        }
    }
}

// Shared end of both handler setters. The caller fills in the function and the flags first; only
// sa_mask is set here. aOld holds the former action only if the call succeeds.
stlStatus stxInstallHandler( stlInt32             aSignalNo,
                             struct sigaction   * aNew,
                             struct sigaction   * aOld,
                             const stlChar      * aFunction,
                             stlErrorStack      * aErrorStack )
{
    stxMakeHandlerMask( aSignalNo, &aNew->sa_mask );

    // SIGKILL and SIGSTOP cannot be caught, so asking for either ends in the error branch.
    if( sigaction( aSignalNo, aNew, aOld ) != 0 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SET_SIGNAL_HANDLER, NULL, aErrorStack );
        steSetSystemError( errno, aFunction, aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// Returns STL_FAILURE in every case so that callers can report and leave in one statement. The
// error number is a parameter because sigprocmask leaves it in errno while pthread_sigmask returns
// it.
stlStatus stxPushBlockError( stlInt32 aErrNo, const stlChar * aFunction, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_BLOCK_SIGNAL, NULL, aErrorStack );
    steSetSystemError( aErrNo, aFunction, aErrorStack );
    return STL_FAILURE;
}

/* One signal in the process's mask (aHow: SIG_BLOCK or SIG_UNBLOCK). */
stlStatus stxChangeProcessMask( stlInt32        aHow,
                                stlInt32        aSignalNo,
                                const stlChar * aFunction,
                                stlErrorStack * aErrorStack )
{
    sigset_t sSet;

    // The no-signal value is accepted as a request to change nothing, so callers need not test for
    // it.
    if( aSignalNo == STL_SIGNAL_UNKNOWN )
    {
        return STL_SUCCESS;
    }

    (void)sigemptyset( &sSet );
    // A number that is no valid signal is refused here, before the mask is touched.
    if( sigaddset( &sSet, aSignalNo ) != 0 )
    {
        return stxPushBlockError( errno, aFunction, aErrorStack );
    }
    if( sigprocmask( aHow, &sSet, NULL ) != 0 )
    {
        return stxPushBlockError( errno, aFunction, aErrorStack );
    }

    return STL_SUCCESS;
}

// Changes one signal per call, in list order, and stops at the first failure; signals handled
// before that keep their new state, as nothing is rolled back.
stlStatus stxChangeControllableSignals( stlInt32        aHow,
                                        stlInt32        aExceptSignalNo,
                                        const stlChar * aFunction,
                                        stlErrorStack * aErrorStack )
{
    for( stlInt32 sSignalNo : STX_CONTROLLABLE_SIGNALS )
    {
        // The excepted signal keeps its present state rather than being set the opposite way. With
        // SIGTERM excepted, HUP, QUIT and ABRT change; a value that is not in the list excepts
        // nothing and all four change.
        if( sSignalNo == aExceptSignalNo )
        {
            continue;
        }
        if( stxChangeProcessMask( aHow, sSignalNo, aFunction, aErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
    }

    return STL_SUCCESS;
}

/*
 * The listed signals in the calling thread's mask, all at once.  The
 * no-signal value stands for nothing and is skipped; the others apply.
 */
stlStatus stxChangeThreadMask( stlInt32         aHow,
                               const stlInt32 * aSignalNo,
                               stlInt32         aSignalCount,
                               const stlChar  * aFunction,
                               stlErrorStack  * aErrorStack )
{
    sigset_t sSet;
    stlInt32 sRc;

    (void)sigemptyset( &sSet );
    // The set is completed before the mask is changed, so an invalid number anywhere in the list
    // leaves the thread's mask as it was. A count of 0 gives an empty set, which blocks or
    // unblocks nothing and succeeds.
    for( stlInt32 i = 0; i < aSignalCount; i++ )
    {
        if( aSignalNo[i] == STL_SIGNAL_UNKNOWN )
        {
            continue;
        }
        if( sigaddset( &sSet, aSignalNo[i] ) != 0 )
        {
            return stxPushBlockError( errno, aFunction, aErrorStack );
        }
    }

    // SIG_BLOCK adds to the mask and SIG_UNBLOCK removes from it, so signals outside the set keep
    // their state. Threads created later by this thread inherit the result.
    sRc = pthread_sigmask( aHow, &sSet, NULL );
    if( sRc != 0 )
    {
        return stxPushBlockError( sRc, aFunction, aErrorStack );
    }

    return STL_SUCCESS;
}

}  // namespace

// Installs a handler that receives only the signal number. SIG_DFL and SIG_IGN are accepted as
// well, and either may come back through aOldFunc. Only the function is handed back, not the
// former flags or mask.
stlStatus stxSetSignalHandler( stlInt32        aSignalNo,
                               stlSignalFunc   aNewFunc,
                               stlSignalFunc * aOldFunc,
                               stlErrorStack * aErrorStack )
{
    struct sigaction sNew;
    struct sigaction sOld;

    memset( &sNew, 0, sizeof( sNew ) );
    sNew.sa_handler = aNewFunc;
    sNew.sa_flags   = 0;

    // sOld is filled only on success, so a failure must leave before it is read; aOldFunc then
    // stays untouched.
    STL_TRY( stxInstallHandler( aSignalNo, &sNew, &sOld, "stxSetSignalHandler", aErrorStack )
             == STL_SUCCESS );

    if( aOldFunc != NULL )
    {
        *aOldFunc = sOld.sa_handler;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stxSetSignalHandlerEx( stlInt32          aSignalNo,
                                 stlSignalExFunc   aNewFunc,
                                 stlSignalExFunc * aOldFunc,
                                 stlErrorStack   * aErrorStack )
{
    struct sigaction sNew;
    struct sigaction sOld;

    memset( &sNew, 0, sizeof( sNew ) );
    /* the system passes siginfo_t *: the same pointer as the layer's void * */
    sNew.sa_sigaction = reinterpret_cast<void (*)( int, siginfo_t *, void * )>(
        reinterpret_cast<void (*)()>( aNewFunc ) );
    // Selects the three-argument form of the handler. Without this flag the system would not
    // promise the siginfo pointer that stxGetSignalOriginProcess needs.
    sNew.sa_flags     = SA_SIGINFO;

    STL_TRY( stxInstallHandler( aSignalNo, &sNew, &sOld, "stxSetSignalHandlerEx", aErrorStack )
             == STL_SUCCESS );

    if( aOldFunc != NULL )
    {
        *aOldFunc = reinterpret_cast<stlSignalExFunc>(
            reinterpret_cast<void (*)()>( sOld.sa_sigaction ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stxBlockSignal( stlInt32 aSignalNo, stlErrorStack * aErrorStack )
{
    return stxChangeProcessMask( SIG_BLOCK, aSignalNo, "stxBlockSignal", aErrorStack );
}

stlStatus stxUnblockSignal( stlInt32 aSignalNo, stlErrorStack * aErrorStack )
{
    return stxChangeProcessMask( SIG_UNBLOCK, aSignalNo, "stxUnblockSignal", aErrorStack );
}

stlStatus stxBlockControllableSignals( stlInt32 aExceptSignalNo, stlErrorStack * aErrorStack )
{
    return stxChangeControllableSignals( SIG_BLOCK,
                                         aExceptSignalNo,
                                         "stxBlockControllableSignals",
                                         aErrorStack );
}

stlStatus stxUnblockControllableSignals( stlInt32 aExceptSignalNo, stlErrorStack * aErrorStack )
{
    return stxChangeControllableSignals( SIG_UNBLOCK,
                                         aExceptSignalNo,
                                         "stxUnblockControllableSignals",
                                         aErrorStack );
}

stlStatus stxBlockThreadSignals( const stlInt32 * aSignalNo,
                                 stlInt32         aSignalCount,
                                 stlErrorStack  * aErrorStack )
{
    return stxChangeThreadMask( SIG_BLOCK, aSignalNo, aSignalCount, "stxBlockThreadSignals", aErrorStack );
}

stlStatus stxUnblockThreadSignals( const stlInt32 * aSignalNo,
                                   stlInt32         aSignalCount,
                                   stlErrorStack  * aErrorStack )
{
    return stxChangeThreadMask( SIG_UNBLOCK, aSignalNo, aSignalCount, "stxUnblockThreadSignals", aErrorStack );
}

// Uses one pthread_sigmask call for the whole list, so unlike stxBlockControllableSignals it
// cannot stop halfway, and it takes no exception.
stlStatus stxBlockControllableThreadSignals( stlErrorStack * aErrorStack )
{
    return stxChangeThreadMask( SIG_BLOCK,
                                STX_CONTROLLABLE_SIGNALS,
                                4,
                                "stxBlockControllableThreadSignals",
                                aErrorStack );
}

stlStatus stxUnblockControllableThreadSignals( stlErrorStack * aErrorStack )
{
    return stxChangeThreadMask( SIG_UNBLOCK,
                                STX_CONTROLLABLE_SIGNALS,
                                4,
                                "stxUnblockControllableThreadSignals",
                                aErrorStack );
}

stlStatus stxBlockRealtimeThreadSignals( stlErrorStack * aErrorStack )
{
    // SIGRTMIN may be worked out at run time, so it is read on each call instead of being kept in
    // a constant table. Only this first realtime signal is blocked; higher ones are unaffected.
    stlInt32 sSignalNo = SIGRTMIN;

    return stxChangeThreadMask( SIG_BLOCK, &sSignalNo, 1, "stxBlockRealtimeThreadSignals", aErrorStack );
}

stlStatus stxUnblockRealtimeThreadSignals( stlErrorStack * aErrorStack )
{
    // Must name the same signal as stxBlockRealtimeThreadSignals, or the pair would no longer undo
    // each other.
    stlInt32 sSignalNo = SIGRTMIN;

    return stxChangeThreadMask( SIG_UNBLOCK, &sSignalNo, 1, "stxUnblockRealtimeThreadSignals", aErrorStack );
}

// Meant for the siginfo pointer that a handler set by stxSetSignalHandlerEx receives. The result
// is 0 when no process sent the signal, for example a fault or a timer, since si_pid has meaning
// only for some codes.
void stxGetSignalOriginProcess( const void * aSigInfo, stlInt32 * aProcID )
{
    const siginfo_t * sInfo = (const siginfo_t *)aSigInfo;

    *aProcID = 0;

    if( sInfo == NULL )
    {
        return;
    }

    /* codes of signals sent by a process: kill, sigqueue, tkill/tgkill */
    if( ( sInfo->si_code == SI_USER ) ||
        ( sInfo->si_code == SI_QUEUE ) ||
        ( sInfo->si_code == SI_TKILL ) )
    {
        *aProcID = (stlInt32)sInfo->si_pid;
    }
}

// Puts SIGABRT back to its default action first, so a handler installed earlier does not run and
// the process ends by the signal itself.
void stxAbort()
{
    struct sigaction sDefault;

    memset( &sDefault, 0, sizeof( sDefault ) );
    sDefault.sa_handler = SIG_DFL;
    (void)sigemptyset( &sDefault.sa_mask );

    if( sigaction( SIGABRT, &sDefault, NULL ) != 0 )
    {
        // Keeps the promise not to return, and skips exit handlers and stdio flushing just as
        // abort would.
        _exit( 1 );
    }

    abort();
}
