/*
 * ztqNamedStmt.h: named statements (\alloc, \free, \use) and the statement
 * commands \exec sql, \prepare sql, \dynamic sql and \exec.
 */
#ifndef _ZTQ_NAMED_STMT_H_
#define _ZTQ_NAMED_STMT_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

stlStatus ztqDestAllNamedStmt( stlErrorStack * aErrorStack );

ZTQ_DECLARE_CMD_FUNC( ztqCmdExecSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrepareSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdDynamicSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdExecPrepared );
ZTQ_DECLARE_CMD_FUNC( ztqCmdAllocStmt );
ZTQ_DECLARE_CMD_FUNC( ztqCmdFreeStmt );
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtExecSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtPrepareSql );
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtExecPrepared );

#endif /* _ZTQ_NAMED_STMT_H_ */
