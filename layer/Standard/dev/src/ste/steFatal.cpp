/*
 * steFatal.cpp: the fatal-signal handler and the default fatal handler.
 *
 * Both run after a fatal signal or a failed assertion, when the heap may be
 * broken (the crash may be inside malloc with its lock held): they allocate
 * nothing, and write with write(2) and backtrace_symbols_fd only.
 */
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <stlError.h>
#include <stlStrings.h>
#include <stlSignal.h>
#include <stlThreadProc.h>
#include <ste.h>
#include <steFatal.h>

namespace
{

/* "SIGNAL(%d) recieved" fits many times over. */
constexpr stlInt32 STE_FATAL_MESSAGE_SIZE = 512;

/* The fatal signals, in the order they are installed. */
constexpr stlInt32 STE_FATAL_SIGNALS[] = { SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS };
constexpr stlInt32 STE_FATAL_SIGNAL_COUNT = STL_ARRAY_SIZE( STE_FATAL_SIGNALS );

/* Handlers replaced by steFatalHandler; all start as the default action. */
stlSignalExFunc gSteFatalPrevHandler[STE_FATAL_SIGNAL_COUNT];

stlInt32 steFatalSignalIndex( stlInt32 aSignalNo )
{
    for( stlInt32 i = 0; i < STE_FATAL_SIGNAL_COUNT; i++ )
    {
        if( STE_FATAL_SIGNALS[i] == aSignalNo )
        {
            return i;
        }
    }

    return -1;
}

}  // namespace

/*
 * Installed from the start, so that an assertion that fails before the
 * process initialisation still prints and ends the process.
 */
stlFatalHandler gStlFatalHandler = steDefaultFatalHandler;

steSetSignalHandlerExFunc gSteSetSignalHandlerEx = stlSetSignalHandlerEx;

/*
 * The first backtrace() of a process loads the unwinder, which allocates;
 * doing it once at load time keeps that out of the fatal path.
 */
static void * gSteBacktracePrimeFrame[1];
static const stlInt32 gSteBacktracePrimed = steBacktrace( gSteBacktracePrimeFrame, 1 );

void steAbortProcess()
{
    stlAbort();
}

stlStatus steInstallFatalSignalHandler( stlInt32 aSignalNo, stlErrorStack * aErrorStack )
{
    stlSignalExFunc sOldFunc = STL_SIGNAL_EX_DEFAULT;
    stlInt32        sIndex   = steFatalSignalIndex( aSignalNo );

    STL_TRY( gSteSetSignalHandlerEx( aSignalNo, steFatalHandler, &sOldFunc, aErrorStack ) == STL_SUCCESS );

    if( ( sIndex >= 0 ) && ( sOldFunc != steFatalHandler ) )
    {
        gSteFatalPrevHandler[sIndex] = sOldFunc;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlSignalExFunc steGetPreviousSignalHandler( stlInt32 aSignalNo )
{
    stlInt32 sIndex = steFatalSignalIndex( aSignalNo );

    return ( sIndex >= 0 ) ? gSteFatalPrevHandler[sIndex] : STL_SIGNAL_EX_DEFAULT;
}

void steFatalHandler( stlInt32 aSignalNo, void * aSigInfo, void * aContext )
{
    stlChar         sMessage[STE_FATAL_MESSAGE_SIZE];
    stlFatalInfo    sInfo;
    stlFatalHandler sHandler = gStlFatalHandler;

    (void)stlSnprintf( sMessage, sizeof( sMessage ), "SIGNAL(%d) recieved", aSignalNo );

    sInfo.mSignalNo = aSignalNo;
    sInfo.mMessage  = sMessage;
    sInfo.mSigInfo  = aSigInfo;
    sInfo.mContext  = aContext;
    sInfo.mFlags    = STL_FATAL_FLAG_EXIT_PROCESS | STL_FATAL_FLAG_ABORT;

    if( sHandler == NULL )
    {
        sHandler = steDefaultFatalHandler;
    }
    sHandler( &sInfo );

    /* a handler that returns does not make the signal survivable */
    stlAbort();
}

void steDefaultFatalHandler( stlFatalInfo * aFatalInfo )
{
    volatile stlInt32 * sFlags = &aFatalInfo->mFlags;
    stlSignalExFunc     sPrevHandler;

    (void)gSteBacktracePrimed;

    if( ( *sFlags & STL_FATAL_FLAG_SILENT ) == 0 )
    {
        steWriteFd( STDERR_FILENO, aFatalInfo->mMessage );
        steWriteFd( STDERR_FILENO, "\n" );
        stlLogCallstack( aFatalInfo->mSigInfo, aFatalInfo->mContext );
    }

    if( ( *sFlags & STL_FATAL_FLAG_EXIT_PROCESS ) == 0 )
    {
        stlNativeExitThread();
    }

    /* a handler that was there before this layer gets its turn */
    sPrevHandler = steGetPreviousSignalHandler( aFatalInfo->mSignalNo );
    if( ( sPrevHandler != STL_SIGNAL_EX_DEFAULT ) &&
        ( sPrevHandler != STL_SIGNAL_EX_IGNORE ) &&
        ( sPrevHandler != steFatalHandler ) )
    {
        sPrevHandler( aFatalInfo->mSignalNo, aFatalInfo->mSigInfo, aFatalInfo->mContext );

        if( ( *sFlags & STL_FATAL_FLAG_EXIT_PROCESS ) == 0 )
        {
            stlNativeExitThread();
        }
    }

    if( ( *sFlags & STL_FATAL_FLAG_ABORT ) != 0 )
    {
        stlAbort();
    }

    /* no exit handlers: the process state is not to be trusted */
    _exit( 1 );
}
