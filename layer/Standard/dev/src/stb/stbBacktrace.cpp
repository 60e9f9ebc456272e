/*
 * stbBacktrace.cpp: call stacks captured and written symbolised.
 */
#include <ste.h>
#include <stb.h>

// Forwards stack capture and printing to the ste helpers, adding no state of its own. Frames are
// captured into the caller's array first, and the returned count then bounds what the symbol
// functions read. The signal arguments are accepted but have no effect.
stlInt32 stbBacktrace( void ** aFrames, stlInt32 aMaxFrames, void * aSigInfo, void * aContext )
{
    (void)aSigInfo;
    (void)aContext;

    return steBacktrace( aFrames, aMaxFrames );
}

stlInt32 stbBacktraceToFile( stlFile * aFile,
                             void   ** aFrames,
                             stlInt32  aMaxFrames,
                             void    * aSigInfo,
                             void    * aContext )
{
    stlInt32 sFrameCount = stbBacktrace( aFrames, aMaxFrames, aSigInfo, aContext );

    // Only the first sFrameCount entries were filled, so aMaxFrames would be the wrong bound here.
    stbBacktraceSymbolsToFile( aFrames, sFrameCount, aFile );

    return sFrameCount;
}

void stbBacktraceSymbolsToFile( void ** aFrames, stlInt32 aFrameCount, stlFile * aFile )
{
    steBacktraceSymbolsToFd( aFrames, aFrameCount, aFile->mFileDesc );
}

void stbBacktraceSymbolsToStr( void    ** aFrames,
                               stlChar  * aBuffer,
                               stlInt32   aFrameCount,
                               stlInt32   aBufferSize )
{
    // The count goes before the buffer in this call, the reverse of this function's own parameter
    // order.
    steBacktraceSymbolsToStr( aFrames, aFrameCount, aBuffer, aBufferSize );
}
