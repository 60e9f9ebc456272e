/*
 * zlo.h: the XA operations of a connection, above the wire commands;
 * the XA codes follow the rules of zlco.h.
 */
#ifndef _ZLO_H_
#define _ZLO_H_ 1

#include <zlDef.h>

/* Work in a global transaction is never committed on its own: autocommit goes off first. */
stlStatus zloStart( zlcDbc        * aDbc,
                    const XID     * aXid,
                    stlInt32        aRmId,
                    stlInt64        aFlags,
                    stlInt32      * aXaCode,
                    stlErrorStack * aErrorStack );
stlStatus zloEnd( zlcDbc        * aDbc,
                  const XID     * aXid,
                  stlInt32        aRmId,
                  stlInt64        aFlags,
                  stlInt32      * aXaCode,
                  stlErrorStack * aErrorStack );
stlStatus zloPrepare( zlcDbc        * aDbc,
                      const XID     * aXid,
                      stlInt32        aRmId,
                      stlInt64        aFlags,
                      stlInt32      * aXaCode,
                      stlErrorStack * aErrorStack );
stlStatus zloCommit( zlcDbc        * aDbc,
                     const XID     * aXid,
                     stlInt32        aRmId,
                     stlInt64        aFlags,
                     stlInt32      * aXaCode,
                     stlErrorStack * aErrorStack );
stlStatus zloRollback( zlcDbc        * aDbc,
                       const XID     * aXid,
                       stlInt32        aRmId,
                       stlInt64        aFlags,
                       stlInt32      * aXaCode,
                       stlErrorStack * aErrorStack );
stlStatus zloForget( zlcDbc        * aDbc,
                     const XID     * aXid,
                     stlInt32        aRmId,
                     stlInt64        aFlags,
                     stlInt32      * aXaCode,
                     stlErrorStack * aErrorStack );
stlStatus zloRecover( zlcDbc        * aDbc,
                      XID           * aXids,
                      stlInt64        aCount,
                      stlInt32        aRmId,
                      stlInt64        aFlags,
                      stlInt64      * aFound,
                      stlInt32      * aXaCode,
                      stlErrorStack * aErrorStack );
stlStatus zloClose( zlcDbc * aDbc, stlInt32 * aXaCode, stlErrorStack * aErrorStack );

#endif /* _ZLO_H_ */
