/*
 * ztqCommand.h: the dispatch table of the tool commands, the setting
 * commands and the session commands (\quit, \help, \import, \host).
 */
#ifndef _ZTQ_COMMAND_H_
#define _ZTQ_COMMAND_H_ 1

#include <ztqDef.h>
#include <ztqCmdParser.h>

/* Files that \import may run inside one another before it refuses. */
#define ZTQ_MAX_IMPORT_DEPTH                    32

/* The shell of \host when SHELL is not set, and the room for SHELL's value. */
#define ZTQ_DEFAULT_SHELL                       "/bin/sh"
#define ZTQ_MAX_SHELL_PATH_SIZE                 1024

/*
 * The command table: one row per command id, in id order (checked at
 * compile time).  A row reads as its handler, so gZtqCmdFuncs[id]( ... )
 * dispatches; ids 0 and 1 have no command and no handler.
 */
#define ZTQ_CMD_FLAG_NONE           0x00
#define ZTQ_CMD_FLAG_GATHERED       0x01  /* carries an SQL statement: lines are gathered up to its ";" */
#define ZTQ_CMD_FLAG_NO_CONNECTION  0x02  /* runs without a connection */

typedef struct ztqCmdFuncEntry
{
    stlInt32   mCmdType;    /* the row's command id: its index */
    ztqCmdFunc mFunc;       /* the handler, NULL for ids 0 and 1 */
    stlInt32   mFlags;      /* ZTQ_CMD_FLAG_* */

    constexpr operator ztqCmdFunc() const { return mFunc; }
} ztqCmdFuncEntry;

extern const ztqCmdFuncEntry gZtqCmdFuncs[ZTQ_CMD_TYPE_MAX];

/* Whether the row of aCmdType has aFlag; false for an id outside the table. */
stlBool ztqHasCmdFlag( stlInt32 aCmdType, stlInt32 aFlag );

/* Current nesting of \import. */
extern stlInt32 gZtqImportDepth;

/*
 * Runs aCommand as the user's own command line: the user's shell (SHELL,
 * else /bin/sh) with "-c" and the command; aArgument, when given, reaches
 * the command as "$1", never as part of its text.  A NULL command starts
 * the shell itself.  A command killed by a signal has exit status 128 +
 * the signal.
 */
stlStatus ztqRunShellCommand( stlChar       * aCommand,
                              stlChar       * aArgument,
                              stlInt32      * aExitStatus,
                              stlErrorStack * aErrorStack );

/*
 * Handlers of the setting and session commands
 */
#define ZTQ_DECLARE_CMD_FUNC( aName )                      \
    stlStatus aName( ztqCmdTree    * aCmdTree,              \
                     stlChar       * aCmdStr,               \
                     stlRegionMem  * aAllocator,            \
                     stlErrorStack * aErrorStack )

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetCallstack );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetVertical );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetTime );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetTiming );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetVerbose );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetLinesize );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetPagesize );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetColsize );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetNumsize );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetDdlsize );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetAutocommit );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetAutotrace );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetResult );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetServerOutput );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetColor );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetError );
ZTQ_DECLARE_CMD_FUNC( ztqCmdQuit );
ZTQ_DECLARE_CMD_FUNC( ztqCmdHelp );
ZTQ_DECLARE_CMD_FUNC( ztqCmdImport );
ZTQ_DECLARE_CMD_FUNC( ztqCmdHost );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSpool );

#endif /* _ZTQ_COMMAND_H_ */
