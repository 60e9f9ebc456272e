/*
 * zlo.h: the XA operations of a connection, above the wire commands;
 * the XA codes follow the rules of zlco.h.
 */
#ifndef _ZLO_H_
#define _ZLO_H_ 1

#include <zlDef.h>
#include <zlco.h>

/* Work in a global transaction is never committed on its own: autocommit goes off first. */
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
 * The branches the session holds.  A branch held (active, or ended and not
 * prepared) is an open transaction of the session; a failover loses them
 * all, and a lost active branch refuses its statements until its end.
 */
stlBool zloHoldsBranch( zlcDbc * aDbc );
stlBool zloInBranch( zlcDbc * aDbc );
stlBool zloInLostBranch( zlcDbc * aDbc );
void    zloLoseBranches( zlcDbc * aDbc );

#endif /* _ZLO_H_ */
