/*
 * stlBacktrace.cpp: call stacks and lines written to standard error.
 *
 * stlLogCallstack is on the fatal path, which may run with the heap
 * broken: it formats nothing and allocates nothing.
 */
#include <unistd.h>
#include <stlError.h>
#include <stlStrings.h>
#include <stlInitialize.h>
#include <ste.h>
#include <stb.h>

/* stlLogMessage writes at most this many characters. */
#define STL_LOG_MESSAGE_SIZE  512

// Writes a banner and the stack of the calling thread straight to the standard error descriptor.
// Both arguments are ignored, so the trace starts from this call, not from a saved signal context.
void stlLogCallstack( void * aSigInfo, void * aContext )
{
    // A fixed array on the stack, so that collecting the frames needs no heap.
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

// Formats into a stack buffer and writes the result in one call. No newline is added, so the
// format must carry its own.
void stlLogMessage( const stlChar * aFormat, ... )
{
    stlChar sMessage[STL_LOG_MESSAGE_SIZE];
    va_list sArgs;

    va_start( sArgs, aFormat );
    (void)stlVsnprintf( sMessage, sizeof( sMessage ), aFormat, sArgs );
    va_end( sArgs );

    steWriteFd( STDERR_FILENO, sMessage );
}

// Passes the signal information and context on, unlike stlLogCallstack, which drops them.
stlInt32 stlBacktrace( void ** aFrames, stlInt32 aMaxFrames, void * aSigInfo, void * aContext )
{
    return stbBacktrace( aFrames, aMaxFrames, aSigInfo, aContext );
}

stlInt32 stlBacktraceToFile( stlFile * aFile,
                             void   ** aFrames,
                             stlInt32  aMaxFrames,
                             void    * aSigInfo,
                             void    * aContext )
{
    return stbBacktraceToFile( aFile, aFrames, aMaxFrames, aSigInfo, aContext );
}

void stlBacktraceSymbolsToFile( void ** aFrames, stlInt32 aFrameCount, stlFile * aFile )
{
    stbBacktraceSymbolsToFile( aFrames, aFrameCount, aFile );
}

// The frame count and the buffer size are both stlInt32, so swapping them would compile without an
// error.
void stlBacktraceSymbolsToStr( void    ** aFrames,
                               stlChar  * aBuffer,
                               stlInt32   aFrameCount,
                               stlInt32   aBufferSize )
{
    stbBacktraceSymbolsToStr( aFrames, aBuffer, aFrameCount, aBufferSize );
}
