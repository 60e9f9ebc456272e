/*
 * ztqCommandLoop.h: the command loop over an input stream, and the runners
 * of a complete tool command and of a complete SQL statement.
 */
#ifndef _ZTQ_COMMAND_LOOP_H_
#define _ZTQ_COMMAND_LOOP_H_ 1

#include <ztqDef.h>
#include <ztqSqlParser.h>

/*
 * The reader of a script or of standard input.  A regular file is read in
 * blocks of ZTQ_READ_BLOCK_SIZE from the region; anything else (a terminal,
 * a pipe) a byte at a time, so that a program the tool starts on it reads
 * exactly what the tool has not.
 */
stlStatus ztqInitInputReader( stlLineReader * aReader,
                              stlFile       * aFile,
                              stlRegionMem  * aAllocator,
                              stlErrorStack * aErrorStack );

/*
 * Standard input's reader while it reads ahead (a regular file), else NULL.
 * Before another program runs, ztqGiveBackStdinReadAhead moves the file
 * back to the first byte the tool has not taken: the child shares its
 * position.
 */
extern stlLineReader * gZtqStdinReader;
stlStatus ztqGiveBackStdinReadAhead( stlErrorStack * aErrorStack );

/*
 * Re-entrant: \import and the login scripts run a stream inside a command;
 * the caller's line number and PSM flag come back as they were, and the
 * stream's last output count adds to the caller's.
 */
stlStatus ztqProcessCommandStream( stlLineReader * aInFile,
                                   stlBool         aShowPrompt,
                                   stlBool         aEcho,
                                   stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack );

/*
 * The same over a named file (\import, a login script), without prompts:
 * a command the file leaves unfinished is reported with the file's name.
 */
stlStatus ztqProcessCommandFile( stlLineReader * aInFile,
                                 const stlChar * aName,
                                 stlBool         aEcho,
                                 stlRegionMem  * aAllocator,
                                 stlErrorStack * aErrorStack );

/* What the text read so far ends inside. */
#define ZTQ_SCAN_NORMAL         1
#define ZTQ_SCAN_SINGLE_QUOTE   2   /* a string */
#define ZTQ_SCAN_DOUBLE_QUOTE   3   /* a quoted identifier */
#define ZTQ_SCAN_LINE_COMMENT   4   /* a "--" or "//" comment */
#define ZTQ_SCAN_BLOCK_COMMENT  5   /* a block comment or a hint */

/*
 * The reading of one command's text.  It is read with the classifier's
 * own scanner rules (ztqSqlReadPiece), so that a ";" ends a command just
 * where the classifier reads one: not inside a comment, a hint, a string
 * or a quoted identifier.  What the text read so far ends inside waits for
 * the next line.
 */
typedef struct ztqScanState
{
    stlInt32    mQuote;         /* what the text read so far ends inside: ZTQ_SCAN_ */
    stlInt32    mOpened;        /* the state last entered from the normal state (PSM rules) */
    stlBool     mSemicolon;     /* a PSM line that counted ended a statement with ";" */
    stlInt32    mCommentLine;   /* the input line on which the open comment, string or name began */
    stlInt32    mHintLine;      /* the input line on which the open hint began */
    stlBool     mInHint;        /* between a hint's start and its end */
    stlInt64    mPosition;      /* the command text before it is read */
    ztqSqlPiece mPiece;         /* the piece at mPosition, when more text may change it */
} ztqScanState;

void    ztqResetScanState( ztqScanState * aState );

/*
 * Reads the command text aText on from where the last call stopped;
 * answers whether a ";" ended a statement.  SQL stops just after that ";"
 * (mPosition is past it); a PSM block is read to the end of the text.
 * aLineNo is the input line the text's end belongs to.
 */
stlBool ztqScanCommandText( const stlChar * aText, stlInt32 aLineNo, ztqScanState * aState, stlBool aToEnd );

stlStatus ztqProcessCommand( stlChar       * aCmdStr,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack );
stlStatus ztqProcessSql( stlChar       * aSqlString,
                         stlRegionMem  * aAllocator,
                         stlBool         aPrint,
                         stlChar         aTerminator,
                         stlErrorStack * aErrorStack );

/*
 * Runs a whole statement text as if it had been typed: a PSM block ends at
 * "/", other SQL at ";", and the PSM flag is the text's own while it runs.
 * The text is changed in place.
 */
stlStatus ztqProcessSqlText( stlChar       * aSqlString,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack );

#endif /* _ZTQ_COMMAND_LOOP_H_ */
