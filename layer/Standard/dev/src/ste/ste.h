/*
 * ste.h: internals of the error stack and of the fatal path.
 */
#ifndef _STE_H_
#define _STE_H_ 1

#include <stlError.h>

/* Frames written by the fatal path's call stack. */
#define STE_MAX_FATAL_CALLSTACK_FRAMES  100

#define STE_CALLSTACK_BANNER  "=================================================\n"

/* Rendering of a 6-bit group that is neither a digit nor a capital letter. */
#define STE_SQLSTATE_BAD_CHAR  '?'

/*
 * The SQLSTATE that an entry prints with: empty for 10000, the local table
 * row's for a code that has a row, else the entry's own (a code that a peer
 * knows and this process does not).  aSqlState holds at least 6 bytes.
 */
void steGetSqlStateOfErrorData( const stlErrorData * aErrorData, stlChar * aSqlState );

/* The default fatal handler: prints, then ends the thread or the process. */
void steDefaultFatalHandler( stlFatalInfo * aFatalInfo );

/*
 * Call-stack helpers shared by the error stack and the fatal path.
 * steBacktraceSymbolsToFd writes through backtrace_symbols_fd and takes no
 * heap memory, so the fatal path may use it.
 */
stlInt32 steBacktrace( void ** aFrames, stlInt32 aMaxFrames );
void     steBacktraceSymbolsToFd( void * const * aFrames, stlInt32 aFrameCount, stlInt32 aFd );
void     steBacktraceSymbolsToStr( void * const * aFrames,
                                   stlInt32       aFrameCount,
                                   stlChar      * aBuffer,
                                   stlInt32       aBufferSize );

/* Ends the process by abort, with SIGABRT back to its default action first. */
[[noreturn]] void steAbortProcess();

/* Best-effort write of a whole string to a descriptor (no formatting, no heap). */
void steWriteFd( stlInt32 aFd, const stlChar * aText );

#endif /* _STE_H_ */
