/*
 * stlBacktrace.cpp: call stacks written to standard error.
 */
#include <unistd.h>
#include <stlError.h>
#include <ste.h>

void stlLogCallstack( void * aSigInfo, void * aContext )
{
    void   * sFrames[STE_MAX_FATAL_CALLSTACK_FRAMES];
    stlInt32 sFrameCount;

    (void)aSigInfo;
    (void)aContext;

    steWriteFd( STDERR_FILENO, STE_CALLSTACK_BANNER );
    steWriteFd( STDERR_FILENO, "CALL STACK\n" );
    steWriteFd( STDERR_FILENO, STE_CALLSTACK_BANNER );

    sFrameCount = steBacktrace( sFrames, STE_MAX_FATAL_CALLSTACK_FRAMES );
    steBacktraceSymbolsToFd( sFrames, sFrameCount, STDERR_FILENO );
}
