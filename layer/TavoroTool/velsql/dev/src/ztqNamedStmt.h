/*
 * ztqNamedStmt.h: named statements (\alloc, \free, \use) and the statement
 * commands \exec sql, \prepare sql, \dynamic sql and \exec.
 */
#ifndef _ZTQ_NAMED_STMT_H_
#define _ZTQ_NAMED_STMT_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqExecute.h>

/*
 * The "no statement" state of a named statement: one past the last
 * statement type and one past the last object type.
 */
#define ZTQ_NAMED_STMT_NO_STMT_TYPE    ZTQ_STMT_MAX
#define ZTQ_NAMED_STMT_NO_OBJECT_TYPE  ( ZTQ_OBJECT_NONE + 1 )

/* One named statement, on the heap from \alloc to \free or the connection's end. */
typedef struct ztqNamedStmt ztqNamedStmt;
struct ztqNamedStmt
{
    stlChar        mName[ZTQ_MAX_OBJECT_NAME];  /* in capitals */
    stlInt32       mIsPrepared;                 /* 1 after a successful \use ... prepare sql */
    ztqSqlStmt     mSqlStmt;                    /* its own handle; heap copies of the references */
    ztqNamedStmt * mNext;
};

/* The named statements, the newest first. */
extern ztqNamedStmt * gZtqNamedStmt;

void      ztqInitNamedStmt( ztqNamedStmt * aNamedStmt );
stlStatus ztqAllocNamedStmt( stlChar * aName, stlErrorStack * aErrorStack );
stlStatus ztqFindNamedStmt( stlChar * aName, ztqNamedStmt ** aNamedStmt, stlErrorStack * aErrorStack );
stlStatus ztqResetNamedStmt( ztqNamedStmt * aNamedStmt, stlErrorStack * aErrorStack );
stlStatus ztqFreeNamedStmt( stlChar * aName, stlErrorStack * aErrorStack );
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
