/*
 * zlcoXa.cpp: the XA commands on the wire.
 */
#include <zlDef.h>
#include <zlco.h>
#include <zlcc.h>

/*
 * Each XA command stands alone in its message: deferred commands that
 * wait go out before it, in a message of their own.
 *
 * A failed read whose result said XA_OK carried no usable code: the
 * resource manager could not be heard properly, which is XAER_RMFAIL.
 */
static stlStatus zlcoFailed( stlInt32 * aXaCode )
{
    if( *aXaCode == XA_OK )
    {
        *aXaCode = XAER_RMFAIL;
    }

    return STL_FAILURE;
}

/*
 * A command that spans packets sends its first ones while it is written:
 * a write that failed on a lost link is a resource manager not heard, as
 * it is when the link is found lost at the send, whatever the packet size.
 */
static stlStatus zlcoWriteFailed( cmlHandle * aHandle, stlInt32 * aXaCode )
{
    if( aHandle->mIsBroken == STL_TRUE )
    {
        *aXaCode = XAER_RMFAIL;
    }

    return STL_FAILURE;
}

static stlStatus zlcoReadResult( zlcDbc * aDbc, stlInt32 * aXaCode, stlErrorStack * aErrorStack )
{
    stlInt16 sResultType = 0;

    *aXaCode = XAER_RMFAIL;
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadXaResult( &aDbc->mCmlHandle, &sResultType, aXaCode, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return zlcoFailed( aXaCode );
}

static stlStatus zlcoBranchCommand( zlcDbc        * aDbc,
                                    stlInt16        aCommand,
                                    const XID     * aXid,
                                    stlInt32        aRmId,
                                    stlInt64        aFlags,
                                    stlInt32      * aXaCode,
                                    stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    *aXaCode = XAER_RMFAIL;
    STL_TRY( zlccSendDeferredAlone( aDbc, aErrorStack ) == STL_SUCCESS );
    *aXaCode = XAER_RMERR;
    STL_TRY( cmlWriteXaCommand( sHandle, aCommand, aXid, aRmId, aFlags, aErrorStack ) == STL_SUCCESS );

    return zlcoReadResult( aDbc, aXaCode, aErrorStack );

    STL_FINISH;

    return zlcoWriteFailed( &aDbc->mCmlHandle, aXaCode );
}

#define ZLCO_XA_BRANCH_COMMAND( aName, aCommand )                                            \
    ZLCO_XA_BRANCH_FUNC( aName )                                                             \
    {                                                                                        \
        return zlcoBranchCommand( aDbc, aCommand, aXid, aRmId, aFlags, aXaCode, aErrorStack ); \
    }

ZLCO_XA_BRANCH_COMMAND( zlcoStart,    CML_COMMAND_XA_START )
ZLCO_XA_BRANCH_COMMAND( zlcoEnd,      CML_COMMAND_XA_END )
ZLCO_XA_BRANCH_COMMAND( zlcoPrepare,  CML_COMMAND_XA_PREPARE )
ZLCO_XA_BRANCH_COMMAND( zlcoCommit,   CML_COMMAND_XA_COMMIT )
ZLCO_XA_BRANCH_COMMAND( zlcoRollback, CML_COMMAND_XA_ROLLBACK )
ZLCO_XA_BRANCH_COMMAND( zlcoForget,   CML_COMMAND_XA_FORGET )

stlStatus zlcoRecover( zlcDbc        * aDbc,
                       XID           * aXids,
                       stlInt64        aCount,
                       stlInt32        aRmId,
                       stlInt64        aFlags,
                       stlInt64      * aFound,
                       stlInt32      * aXaCode,
                       stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    *aFound = 0;
    *aXaCode = XAER_RMFAIL;
    STL_TRY( zlccSendDeferredAlone( aDbc, aErrorStack ) == STL_SUCCESS );
    *aXaCode = XAER_RMERR;
    STL_TRY( cmlWriteXaRecoverCommand( sHandle, aCount, aRmId, aFlags, aErrorStack ) == STL_SUCCESS );

    *aXaCode = XAER_RMFAIL;
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadXaRecoverResult( sHandle, aFound, aXids, aCount, aXaCode, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    *aFound = 0;

    return ( *aXaCode == XAER_RMERR ) ? zlcoWriteFailed( sHandle, aXaCode ) : zlcoFailed( aXaCode );
}

stlStatus zlcoClose( zlcDbc * aDbc, stlInt32 * aXaCode, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    *aXaCode = XAER_RMFAIL;
    STL_TRY( zlccSendDeferredAlone( aDbc, aErrorStack ) == STL_SUCCESS );
    *aXaCode = XAER_RMERR;
    STL_TRY( cmlWriteXaCloseCommand( sHandle, aErrorStack ) == STL_SUCCESS );

    return zlcoReadResult( aDbc, aXaCode, aErrorStack );

    STL_FINISH;

    return zlcoWriteFailed( &aDbc->mCmlHandle, aXaCode );
}
