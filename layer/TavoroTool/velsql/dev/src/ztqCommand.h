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

/* One handler per command id; slots 0 and 1 stay empty. */
extern ztqCmdFunc gZtqCmdFuncs[ZTQ_CMD_FUNC_COUNT];

/* Current nesting of \import. */
extern stlInt32 gZtqImportDepth;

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

/*
 * Handlers of the other commands.  Those whose modules are not built yet
 * answer with 40001 "feature not supported"; each module's own definition
 * takes the place of that answer.
 */
ZTQ_DECLARE_CMD_FUNC( ztqCmdExecSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrepareSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdDynamicSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdExecPrepared );
ZTQ_DECLARE_CMD_FUNC( ztqCmdExecHistory );
ZTQ_DECLARE_CMD_FUNC( ztqCmdExecAssign );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetHistory );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrint );
ZTQ_DECLARE_CMD_FUNC( ztqCmdDesc );
ZTQ_DECLARE_CMD_FUNC( ztqCmdIdesc );
ZTQ_DECLARE_CMD_FUNC( ztqCmdVar );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintHistory );
ZTQ_DECLARE_CMD_FUNC( ztqCmdAllocStmt );
ZTQ_DECLARE_CMD_FUNC( ztqCmdFreeStmt );
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtExecSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtPrepareSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtExecPrepared );
ZTQ_DECLARE_CMD_FUNC( ztqCmdStartup );
ZTQ_DECLARE_CMD_FUNC( ztqCmdShutdown );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaOpen );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaClose );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaStart );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaEnd );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaCommit );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaRollback );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaPrepare );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaRecover );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaForget );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintClusterDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintDatabaseDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSpaceDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintProfileDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintAuthDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSchemaDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintPublicSynonymDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintTableDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintViewDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSequenceDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintIndexDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintConstraintDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSynonymDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintProcedureDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdEdit );

#endif /* _ZTQ_COMMAND_H_ */
