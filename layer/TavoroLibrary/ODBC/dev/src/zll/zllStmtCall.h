/*
 * zllStmtCall.h: what the statement entry points share besides their
 * frame (zllFrame.h): wide text narrowed into the statement's region, the
 * diagnostic an SQL_ERROR must leave, an execution's return code, and the
 * prepare and direct-execution workers.
 */
#ifndef _ZLL_STMT_CALL_H_
#define _ZLL_STMT_CALL_H_ 1

#include <zlDef.h>
#include <zllFrame.h>

/*
 * A wide text argument in the client character set, from the statement's
 * region: a null text stays null, an empty one becomes "" with length 0.
 */
stlStatus zllNarrowText( zlsStmt        * aStmt,
                         SQLWCHAR       * aText,
                         stlInt64         aLength,
                         stlChar       ** aNarrow,
                         stlInt64       * aNarrowLength,
                         stlErrorStack  * aErrorStack );

/* The same for a statement's text, which holds no NUL within a given length (HY090). */
stlStatus zllNarrowStatementText( zlsStmt        * aStmt,
                                  SQLWCHAR       * aText,
                                  stlInt64         aLength,
                                  stlChar       ** aNarrow,
                                  stlInt64       * aNarrowLength,
                                  stlErrorStack  * aErrorStack );

/* Makes sure an SQL_ERROR of a statement leaves a diagnostic record. */
SQLRETURN zllEnsureDiag( zlsStmt * aStmt, SQLRETURN aReturn, stlErrorStack * aErrorStack );

/* An execution's return: SQL_NO_DATA for exactly 0 rows under ODBC 3, else the warning decides. */
SQLRETURN zllExecutionReturn( zlsStmt * aStmt, stlInt64 aRowCount, stlBool aWithInfo );

/* The zll workers of the statement entry points. */
SQLRETURN zllPrepare( zlsStmt       * aStmt,
                      SQLCHAR       * aText,
                      stlInt64        aTextLength,
                      stlErrorStack * aErrorStack );
SQLRETURN zllExecDirect( zlsStmt       * aStmt,
                         SQLCHAR       * aText,
                         stlInt64        aTextLength,
                         stlErrorStack * aErrorStack );

#endif /* _ZLL_STMT_CALL_H_ */
