/*
 * ztqNamedStmtNotBuilt.cpp: the stand-ins of ztqNamedStmt until the module
 * lands; it deletes this file. Each has the module's own name and
 * signature, so a slip in either fails to link.
 */
#include <ztqNamedStmt.h>

/* No named statement is ever made, so there is none to free. */
stlStatus ztqDestAllNamedStmt( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdExecSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrepareSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdDynamicSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdExecPrepared )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdAllocStmt )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdFreeStmt )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdUseStmtExecSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdUseStmtPrepareSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdUseStmtExecPrepared )
