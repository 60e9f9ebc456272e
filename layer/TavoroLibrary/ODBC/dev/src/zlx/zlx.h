/*
 * zlx.h: executing statements, directly or after a prepare: the
 * statement-state part, and the failover texts every exchange pushes.
 */
#ifndef _ZLX_H_
#define _ZLX_H_ 1

#include <zlDef.h>

/* aMarkers: the markers zliCountMarkers finds in aSql, which the caller has read already. */
stlStatus zlxExecDirect( zlsStmt       * aStmt,
                         stlChar       * aSql,
                         stlInt32        aMarkers,
                         stlInt64      * aRowCount,
                         stlBool       * aWithInfo,
                         stlErrorStack * aErrorStack );
stlStatus zlxExecute( zlsStmt       * aStmt,
                      stlInt64      * aRowCount,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack );

/* The bulk-import execution: nothing in the system serves it, so it always fails with IM001. */
stlStatus zlxExecute4Imp( zlsStmt       * aStmt,
                          stlInt16        aValue16,
                          stlInt64        aValue64,
                          stlErrorStack * aErrorStack );

/*
 * The texts a statement's exchange pushes after the connection failed over:
 * which server the connection is now attached to, and what became of the
 * work in hand.
 */
#define ZLX_FAILOVER_RECONNECTED   0   /* ReconnectedAlternate / ReconnectedPrimary */
#define ZLX_FAILOVER_ROLLED_BACK   1   /* RolledBackAlternate / RolledBackPrimary */
#define ZLX_FAILOVER_REISSUE       2   /* ReissueAlternate / ReissuePrimary */
#define ZLX_FAILOVER_COMMIT_UNKNOWN 3  /* a commit whose answer the old session never gave */

void zlxPushFailoverError( zlcDbc        * aDbc,
                           stlInt32        aErrorCode,
                           stlInt32        aKind,
                           stlErrorStack * aErrorStack );

/*
 * A failover left aStmt below the state it was in (aOldState): its next
 * call that the state refuses gives what the failover did to it instead
 * of a bare sequence error (the statement's reports keep it).
 */
void    zlxNoteFailover( zlsStmt * aStmt, stlInt16 aOldState );
/* Pushes the note of zlxNoteFailover, which waits, and forgets it. */
void    zlxTakeFailoverNote( zlsStmt * aStmt, stlErrorStack * aErrorStack );

/* Whether the newest error of the stack has an SQLSTATE of class 40 (transaction rolled back). */
stlBool zlxIsRollbackError( stlErrorStack * aErrorStack );
/* Whether the newest error of the stack is a communication link failure (08S01). */
stlBool zlxIsLinkFailure( stlErrorStack * aErrorStack );

#endif /* _ZLX_H_ */
