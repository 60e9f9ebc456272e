/*
 * zlcSession.cpp: the session checks every entry point makes, and
 * disconnect.
 */
#include <zlDef.h>
#include <zlc.h>
#include <zls.h>
#include <zlcc.h>
#include <zllDbcHash.h>
#include <zlo.h>

stlStatus zlcCheckSession( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( aDbc != NULL, RAMP_ERR_LINK_FAILURE );
    STL_TRY_THROW( aDbc->mSessionId != -1, RAMP_ERR_LINK_FAILURE );
    STL_TRY_THROW( aDbc->mBroken == STL_FALSE, RAMP_ERR_LINK_FAILURE );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LINK_FAILURE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_COMMUNICATION_LINK_FAILURE,
                      NULL,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlBool zlcTransactionOpen( zlcDbc * aDbc )
{
    return ( ( aDbc->mTransactionPending == STL_TRUE ) || ( zloInBranch( aDbc ) == STL_TRUE ) ) ?
        STL_TRUE : STL_FALSE;
}

/*
 * A lost link ends any transaction with it, so a broken connection leaves
 * the in-transaction state and can be disconnected.
 */
void zlcCheckSessionAndCleanup( zlcDbc * aDbc )
{
    if( ( aDbc == NULL ) || ( aDbc->mSessionId == -1 ) || ( aDbc->mBroken == STL_FALSE ) )
    {
        return;
    }

    aDbc->mState = ( zllRingIsEmpty( &aDbc->mStmtRing ) == STL_TRUE ) ?
        ZLC_STATE_CONNECTED : ZLC_STATE_STATEMENT;
}

stlStatus zlcDisconnect( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    zlsStmt * sStmt;

    while( ( sStmt = (zlsStmt *)zllRingGetFirst( &aDbc->mStmtRing ) ) != NULL )
    {
        STL_TRY( zlsFree( sStmt, aDbc->mBroken, aErrorStack ) == STL_SUCCESS );
    }

    /* the server rolls back what the session held of a branch; no later call may count on it */
    zloLoseBranches( aDbc );
    aDbc->mXaAssociation = ZLC_XA_NONE;
    zllReleaseDbcName( aDbc );
    if( aDbc->mDsnName != NULL )
    {
        stlFreeHeap( aDbc->mDsnName );
        aDbc->mDsnName = NULL;
    }

    if( aDbc->mBroken == STL_FALSE )
    {
        STL_TRY( zlccDisconnect( aDbc, aErrorStack ) == STL_SUCCESS );
    }

    if( aDbc->mLinkKind == 1 )
    {
        zlccCloseContext( aDbc );
    }

    aDbc->mSessionId = -1;
    aDbc->mState = ZLC_STATE_ALLOCATED;
    aDbc->mBroken = STL_TRUE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
