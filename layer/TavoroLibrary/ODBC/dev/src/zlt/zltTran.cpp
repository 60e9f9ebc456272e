/*
 * zltTran.cpp: the end of a transaction closes the cursors that were not
 * opened with hold; a serialization failure of the server ends it too, and
 * so does a commit lost with its link (committed or not, it is over).
 */
#include <zlDef.h>
#include <zlt.h>
#include <zlct.h>
#include <zlr.h>

#define ZLT_DETAIL_IN_BRANCH \
    "The connection is enlisted in a distributed transaction: " \
    "its work ends with the transaction manager's commit or rollback."

/* The SQLSTATE class of the newest entry is "40" (40000 to 40004). */
static stlBool zltIsRollbackClass( stlErrorStack * aErrorStack )
{
    stlErrorData * sErrorData = stlGetLastErrorData( aErrorStack );
    stlChar        sSqlState[6];

    if( sErrorData == NULL )
    {
        return STL_FALSE;
    }

    stlMakeSqlState( stlGetExternalErrorCode( sErrorData ), sSqlState );

    return ( ( sSqlState[0] == '4' ) && ( sSqlState[1] == '0' ) ) ? STL_TRUE : STL_FALSE;
}

stlStatus zltEndTran( zlcDbc * aDbc, SQLSMALLINT aCompletionType, stlErrorStack * aErrorStack )
{
    /* an XA branch's work ends only with the branch's commands: nothing is sent, nothing changes */
    if( aDbc->mXaAssociation != ZLC_XA_NONE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_TRANSACTION_STATE,
                      ZLT_DETAIL_IN_BRANCH,
                      aErrorStack );
        return STL_FAILURE;
    }

    STL_TRY( zlctEndTran( aDbc, aCompletionType, aErrorStack ) == STL_SUCCESS );

    aDbc->mTransactionPending = STL_FALSE;
    aDbc->mTransactionLost = STL_FALSE;
    STL_IGNORE( zlrCloseWithoutHold( aDbc, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    if( ( zltIsRollbackClass( aErrorStack ) == STL_TRUE ) ||
        ( stlGetLastErrorCode( aErrorStack ) == ZLE_ERRCODE_CONNECTION_FAILURE_DURING_TRANSACTION ) )
    {
        STL_IGNORE( zlrCloseWithoutHold( aDbc, aErrorStack ) );
        aDbc->mTransactionPending = STL_FALSE;
        aDbc->mTransactionLost = STL_FALSE;
        aDbc->mState = ZLC_STATE_STATEMENT;
    }

    return STL_FAILURE;
}
