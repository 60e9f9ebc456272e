/*
 * stb.h: call-stack capture and output behind the public stlBacktrace
 * functions.  The work is done by the error module's helpers, which the
 * fatal path shares.
 */
#ifndef _STB_H_
#define _STB_H_ 1

#include <stlDef.h>
#include <stlFile.h>

stlInt32 stbBacktrace( void ** aFrames, stlInt32 aMaxFrames, void * aSigInfo, void * aContext );
stlInt32 stbBacktraceToFile( stlFile * aFile,
                             void   ** aFrames,
                             stlInt32  aMaxFrames,
                             void    * aSigInfo,
                             void    * aContext );
void stbBacktraceSymbolsToFile( void ** aFrames, stlInt32 aFrameCount, stlFile * aFile );
void stbBacktraceSymbolsToStr( void    ** aFrames,
                               stlChar  * aBuffer,
                               stlInt32   aFrameCount,
                               stlInt32   aBufferSize );

#endif /* _STB_H_ */
