/*
 * zlcp.h: the Prepare exchange with the server (Prepare, NumResultCols,
 * NumParams in one message).
 */
#ifndef _ZLCP_H_
#define _ZLCP_H_ 1

#include <zlDef.h>

/*
 * Prepares aSql on the server; the out flags are the result's, untouched
 * when the server skipped the statement.  Repeats after a failover.
 */
stlStatus zlcpPrepare( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlChar       * aSql,
                       stlInt8       * aHasResultSet,
                       stlInt8       * aWithoutHold,
                       stlInt8       * aUpdatable,
                       stlInt32      * aSensitivity,
                       stlBool       * aWithInfo,
                       stlErrorStack * aErrorStack );

#endif /* _ZLCP_H_ */
