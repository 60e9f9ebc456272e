/*
 * zloXa.cpp: the XA operations of a connection.
 */
#include <zlDef.h>
#include <zlo.h>
#include <zlco.h>
#include <zlc.h>

ZLCO_XA_BRANCH_FUNC( zloStart )
{
    *aXaCode = XAER_RMERR;
    STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0, aErrorStack )
             == STL_SUCCESS );

    return zlcoStart( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/* The other branch operations are their wire commands. */
#define ZLO_XA_FORWARD( aName, aCommandFunc )                                                \
    ZLCO_XA_BRANCH_FUNC( aName )                                                             \
    {                                                                                        \
        return aCommandFunc( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );              \
    }

ZLO_XA_FORWARD( zloEnd,      zlcoEnd )
ZLO_XA_FORWARD( zloPrepare,  zlcoPrepare )
ZLO_XA_FORWARD( zloCommit,   zlcoCommit )
ZLO_XA_FORWARD( zloRollback, zlcoRollback )
ZLO_XA_FORWARD( zloForget,   zlcoForget )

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
