/*
 * steFatal.cpp: the default fatal handler.
 *
 * The handler runs after a failed assertion or a fatal signal, when the heap
 * may be broken: it formats nothing and allocates nothing, and writes with
 * write(2) and backtrace_symbols_fd only.
 */
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>
#include <stlError.h>
#include <ste.h>

/*
 * Installed from the start, so that an assertion that fails before the
 * process initialisation still prints and ends the process.
 */
stlFatalHandler gStlFatalHandler = steDefaultFatalHandler;

/*
 * The first backtrace() of a process loads the unwinder, which allocates;
 * doing it once at load time keeps that out of the fatal path.
 */
static void * gSteBacktracePrimeFrame[1];
static const stlInt32 gSteBacktracePrimed = steBacktrace( gSteBacktracePrimeFrame, 1 );

/* SIGABRT goes back to its default so that no installed handler catches it again. */
void steAbortProcess()
{
    struct sigaction sAction;

    sAction.sa_handler = SIG_DFL;
    sAction.sa_flags   = 0;
    sigemptyset( &sAction.sa_mask );
    (void)sigaction( SIGABRT, &sAction, NULL );

    abort();
}

void steDefaultFatalHandler( stlFatalInfo * aFatalInfo )
{
    (void)gSteBacktracePrimed;

    if( ( aFatalInfo->mFlags & STL_FATAL_FLAG_SILENT ) == 0 )
    {
        steWriteFd( STDERR_FILENO, aFatalInfo->mMessage );
        steWriteFd( STDERR_FILENO, "\n" );
        stlLogCallstack( aFatalInfo->mSigInfo, aFatalInfo->mContext );
    }

    if( ( aFatalInfo->mFlags & STL_FATAL_FLAG_EXIT_PROCESS ) == 0 )
    {
        pthread_exit( NULL );
    }

    if( ( aFatalInfo->mFlags & STL_FATAL_FLAG_ABORT ) != 0 )
    {
        steAbortProcess();
    }

    /* no exit handlers: the process state is not to be trusted */
    _exit( 1 );
}
