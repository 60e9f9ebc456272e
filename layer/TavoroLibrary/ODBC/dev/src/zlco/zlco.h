/*
 * zlco.h: the XA commands on the wire: each writes one command, sends it
 * and reads its result.
 *
 * Every function leaves an XA code in *aXaCode, also when it fails: the
 * server's code once a result carried one, else XAER_RMERR when the
 * command could not be written and XAER_RMFAIL when it could not be sent
 * or its result not read.
 */
#ifndef _ZLCO_H_
#define _ZLCO_H_ 1

#include <zlDef.h>

/* The shape of an operation on one transaction branch (start, end, prepare, commit, rollback, forget). */
#define ZLCO_XA_BRANCH_FUNC( aName )                         \
    stlStatus aName( zlcDbc        * aDbc,                   \
                     const XID     * aXid,                   \
                     stlInt32        aRmId,                  \
                     stlInt64        aFlags,                 \
                     stlInt32      * aXaCode,                \
                     stlErrorStack * aErrorStack )

ZLCO_XA_BRANCH_FUNC( zlcoStart );
ZLCO_XA_BRANCH_FUNC( zlcoEnd );
ZLCO_XA_BRANCH_FUNC( zlcoPrepare );
ZLCO_XA_BRANCH_FUNC( zlcoCommit );
ZLCO_XA_BRANCH_FUNC( zlcoRollback );
ZLCO_XA_BRANCH_FUNC( zlcoForget );

/* aXids holds aCount records; *aFound is how many the server returned. */
stlStatus zlcoRecover( zlcDbc        * aDbc,
                       XID           * aXids,
                       stlInt64        aCount,
                       stlInt32        aRmId,
                       stlInt64        aFlags,
                       stlInt64      * aFound,
                       stlInt32      * aXaCode,
                       stlErrorStack * aErrorStack );
stlStatus zlcoClose( zlcDbc * aDbc, stlInt32 * aXaCode, stlErrorStack * aErrorStack );

#endif /* _ZLCO_H_ */
