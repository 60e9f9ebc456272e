/*
 * zloXa.cpp: the XA operations of a connection.
 */
#include <zlDef.h>
#include <zlo.h>
#include <zlco.h>
#include <zlc.h>

stlStatus zloStart( zlcDbc        * aDbc,
                    const XID     * aXid,
                    stlInt32        aRmId,
                    stlInt64        aFlags,
                    stlInt32      * aXaCode,
                    stlErrorStack * aErrorStack )
{
    *aXaCode = XAER_RMERR;
    STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0, aErrorStack )
             == STL_SUCCESS );

    return zlcoStart( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zloEnd( zlcDbc        * aDbc,
                  const XID     * aXid,
                  stlInt32        aRmId,
                  stlInt64        aFlags,
                  stlInt32      * aXaCode,
                  stlErrorStack * aErrorStack )
{
    return zlcoEnd( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );
}

stlStatus zloPrepare( zlcDbc        * aDbc,
                      const XID     * aXid,
                      stlInt32        aRmId,
                      stlInt64        aFlags,
                      stlInt32      * aXaCode,
                      stlErrorStack * aErrorStack )
{
    return zlcoPrepare( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );
}

stlStatus zloCommit( zlcDbc        * aDbc,
                     const XID     * aXid,
                     stlInt32        aRmId,
                     stlInt64        aFlags,
                     stlInt32      * aXaCode,
                     stlErrorStack * aErrorStack )
{
    return zlcoCommit( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );
}

stlStatus zloRollback( zlcDbc        * aDbc,
                       const XID     * aXid,
                       stlInt32        aRmId,
                       stlInt64        aFlags,
                       stlInt32      * aXaCode,
                       stlErrorStack * aErrorStack )
{
    return zlcoRollback( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );
}

stlStatus zloForget( zlcDbc        * aDbc,
                     const XID     * aXid,
                     stlInt32        aRmId,
                     stlInt64        aFlags,
                     stlInt32      * aXaCode,
                     stlErrorStack * aErrorStack )
{
    return zlcoForget( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );
}

stlStatus zloRecover( zlcDbc        * aDbc,
                      XID           * aXids,
                      stlInt64        aCount,
                      stlInt32        aRmId,
                      stlInt64        aFlags,
                      stlInt64      * aFound,
                      stlInt32      * aXaCode,
                      stlErrorStack * aErrorStack )
{
    return zlcoRecover( aDbc, aXids, aCount, aRmId, aFlags, aFound, aXaCode, aErrorStack );
}

stlStatus zloClose( zlcDbc * aDbc, stlInt32 * aXaCode, stlErrorStack * aErrorStack )
{
    return zlcoClose( aDbc, aXaCode, aErrorStack );
}
