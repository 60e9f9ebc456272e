/*
 * steBacktrace.cpp: call-stack capture and symbolised output.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>
#include <stlError.h>
#include <ste.h>

// Turns the current call stack into addresses, then into text on a descriptor or in a caller's
// buffer. steBacktrace fills the frame array, and its count is passed to one of the two symbol
// functions. The string path borrows a heap block and cuts its output to fit.
void steWriteFd( stlInt32 aFd, const stlChar * aText )
{
    size_t  sLeft;
    ssize_t sWritten;

    if( aText == NULL )
    {
        return;
    }

    sLeft = strlen( aText );
    while( sLeft > 0 )
    {
        // write may take only part of the text: if it accepts 20 of 50 bytes, the next pass sends
        // the other 30.
        sWritten = write( aFd, aText, sLeft );
        if( sWritten < 0 )
        {
            // An interrupted call is retried; another error drops the rest silently.
            if( errno == EINTR )
            {
                continue;
            }
            return;
        }
        aText += sWritten;
        sLeft -= (size_t)sWritten;
    }
}

stlInt32 steBacktrace( void ** aFrames, stlInt32 aMaxFrames )
{
    if( aMaxFrames <= 0 )
    {
        return 0;
    }

    return backtrace( aFrames, aMaxFrames );
}

void steBacktraceSymbolsToFd( void * const * aFrames, stlInt32 aFrameCount, stlInt32 aFd )
{
    if( aFrameCount > 0 )
    {
        backtrace_symbols_fd( aFrames, aFrameCount, aFd );
    }
}

/* Appends aText to a NUL-terminated buffer of aBufferSize bytes, cutting it. */
static void steAppendBounded( stlChar       * aBuffer,
                              stlInt32        aBufferSize,
                              const stlChar * aText )
{
    size_t sUsed = strnlen( aBuffer, (size_t)aBufferSize );
    size_t sRoom;
    size_t sLength;

    // With size 8 and 7 bytes used, only the NUL fits. Without a NUL sUsed would be 8, and the
    // unsigned subtraction below would wrap.
    if( sUsed + 1 >= (size_t)aBufferSize )
    {
        return;
    }

    sRoom   = (size_t)aBufferSize - 1 - sUsed;
    sLength = strnlen( aText, sRoom );
    memcpy( aBuffer + sUsed, aText, sLength );
    aBuffer[sUsed + sLength] = '\0';
}

void steBacktraceSymbolsToStr( void * const * aFrames,
                               stlInt32       aFrameCount,
                               stlChar      * aBuffer,
                               stlInt32       aBufferSize )
{
    stlChar ** sSymbols = NULL;

    if( aBufferSize <= 0 )
    {
        return;
    }

    // Set before the count check, so an empty stack gives an empty string and appending finds a
    // terminator.
    aBuffer[0] = '\0';

    if( aFrameCount <= 0 )
    {
        return;
    }

    /* one C-heap block; NULL when it cannot be had, and every frame is then unknown */
    sSymbols = backtrace_symbols( aFrames, aFrameCount );

    for( stlInt32 i = 0; i < aFrameCount; i++ )
    {
        if( ( sSymbols != NULL ) && ( sSymbols[i] != NULL ) )
        {
            steAppendBounded( aBuffer, aBufferSize, sSymbols[i] );
        }
        else
        {
            steAppendBounded( aBuffer, aBufferSize, "UNKNOWN" );
        }
        steAppendBounded( aBuffer, aBufferSize, "\n" );
    }

    // The strings lie inside this block, so they are not freed singly; NULL is allowed.
    free( sSymbols );
}
