/*
 * ztqCommandLoop.h: the command loop over an input stream, and the runners
 * of a complete tool command and of a complete SQL statement.
 */
#ifndef _ZTQ_COMMAND_LOOP_H_
#define _ZTQ_COMMAND_LOOP_H_ 1

#include <ztqDef.h>
#include <ztqSqlParser.h>
#include <ztqRecognize.h>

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
