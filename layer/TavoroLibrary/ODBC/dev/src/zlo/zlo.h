/*
 * zlo.h: the XA operations of a connection, above the wire commands;
 * the XA codes follow the rules of zlco.h.
 */
#ifndef _ZLO_H_
#define _ZLO_H_ 1

#include <zlDef.h>
#include <zlco.h>

/*
 * Work in a global transaction is never committed on its own: autocommit
 * goes off first, and comes back as it was when the start fails.  A
 * branch a connection of the process works in (started, not ended) is
 * not prepared, committed or rolled back: XAER_PROTO, nothing sent.
 */
ZLCO_XA_BRANCH_FUNC( zloStart );
ZLCO_XA_BRANCH_FUNC( zloEnd );
ZLCO_XA_BRANCH_FUNC( zloPrepare );
ZLCO_XA_BRANCH_FUNC( zloCommit );
ZLCO_XA_BRANCH_FUNC( zloRollback );
ZLCO_XA_BRANCH_FUNC( zloForget );
stlStatus zloRecover( zlcDbc        * aDbc,
                      XID           * aXids,
                      stlInt64        aCount,
                      stlInt32        aRmId,
                      stlInt64        aFlags,
                      stlInt64      * aFound,
                      stlInt32      * aXaCode,
                      stlErrorStack * aErrorStack );
stlStatus zloClose( zlcDbc * aDbc, stlInt32 * aXaCode, stlErrorStack * aErrorStack );

/*
 * The branches of the process, whichever XA connection ended them: a
 * branch ends (prepared, committed, rolled back) for every connection that
 * worked in it.  A branch whose session was lost is answered for by the
 * driver: its statements and its end say it is gone, and nothing of it
 * runs on a new session.  A connection works in at most one branch at a
 * time (its association); what it does outside one is local work.
 */
stlBool zloInBranch( zlcDbc * aDbc );
stlBool zloInLostBranch( zlcDbc * aDbc );
/* The session of aDbc is gone (failover, lost link, disconnect): the branches it worked in went with it. */
void    zloLoseBranches( zlcDbc * aDbc );
/* aDbc closed cleanly, its parts ended: the branches it worked in are the others' and the server's to end. */
void    zloLeaveBranches( zlcDbc * aDbc );

/* Connections that work in one branch at once; a start or join beyond it is refused with nothing sent. */
#define ZLO_BRANCH_RUNNERS  16

/* Branches of the process the driver follows now, for tests. */
stlInt64 zloBranchCount( void );

#endif /* _ZLO_H_ */
