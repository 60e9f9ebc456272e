/*
 * stlInitialize.h: once-per-process set-up of the standard layer (fatal
 * signals, locale), the flags of the layers that are set up, call stacks,
 * a line to standard error, and process exit.
 */
#ifndef _STL_INITIALIZE_H_
#define _STL_INITIALIZE_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlFile.h>
#include <stlSignal.h>

/* Layers named by gLayerString and flagged in gStlProcessInitialized. */
#define STL_LAYER_NONE                  0
#define STL_LAYER_STANDARD              1
#define STL_LAYER_DATATYPE              2
#define STL_LAYER_COMMUNICATION         3
#define STL_LAYER_KERNEL                4
#define STL_LAYER_SERVER_COMMUNICATION  5
#define STL_LAYER_STORAGE_MANAGER       6
#define STL_LAYER_EXECUTION_LIBRARY     7
#define STL_LAYER_CLUSTER               8
#define STL_LAYER_QUERY_PROCESSOR       9
#define STL_LAYER_PSM_PROCESSOR         10
#define STL_LAYER_SESSION_MANAGER       11
#define STL_LAYER_SERVER_LIBRARY        12
#define STL_LAYER_TAVORO_LIBRARY        13
#define STL_LAYER_TAVORO_TOOL           14
#define STL_LAYER_VELLUMBASE_LIBRARY    15
#define STL_LAYER_VELLUMBASE_TOOL       16
#define STL_LAYER_MAX                   17

extern const stlChar * const gLayerString[STL_LAYER_MAX];

/* Set to 1 by a successful stlInitialize, lowered by stlTerminate. */
extern stlInt32 gStlInitialized;
/* A set flag: that layer's once-per-process set-up is done. */
extern stlBool  gStlProcessInitialized[STL_LAYER_MAX];

/*
 * Installs the default fatal handler, takes the locale from the
 * environment, routes SIGABRT, SIGSEGV, SIGFPE, SIGILL and SIGBUS to the
 * fatal handler and ignores SIGTSTP and SIGPIPE.  Fails only when a handler
 * cannot be installed; the process then counts as not initialised, so a
 * later call tries again.
 */
stlStatus stlInitialize();
/* Lowers the counter; handlers and flags stay. */
stlStatus stlTerminate();

/* Layers outside 0..STL_LAYER_MAX-1 are never set. */
void    stlSetProcessInitialized( stlInt32 aLayer );
stlBool stlGetProcessInitialized( stlInt32 aLayer );

/* The SIGSEGV handler in place before stlInitialize. */
stlSignalExFunc stlGetOriginalSegvHandler();

/* At most 511 characters to standard error; no newline is added. */
void stlLogMessage( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );

/*
 * Call stacks; the signal information and context are accepted and not
 * used.  Frames are written symbolised, one per line.
 */
stlInt32 stlBacktrace( void ** aFrames, stlInt32 aMaxFrames, void * aSigInfo, void * aContext );
stlInt32 stlBacktraceToFile( stlFile * aFile,
                             void   ** aFrames,
                             stlInt32  aMaxFrames,
                             void    * aSigInfo,
                             void    * aContext );
void stlBacktraceSymbolsToFile( void ** aFrames, stlInt32 aFrameCount, stlFile * aFile );
/* One line per frame ("UNKNOWN" when it cannot be resolved), cut to the buffer. */
void stlBacktraceSymbolsToStr( void    ** aFrames,
                               stlChar  * aBuffer,
                               stlInt32   aFrameCount,
                               stlInt32   aBufferSize );

/* Fails, pushing nothing, when the registration is refused. */
stlStatus stlAtExit( void (* aFunc)() );
[[noreturn]] void stlExit( stlInt32 aStatus );

#endif /* _STL_INITIALIZE_H_ */
