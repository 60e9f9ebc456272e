/*
 * zlctTran.cpp: the Transaction command.  In autocommit mode the
 * execution commits on its own, so an explicit end sends nothing unless
 * the server reported an open transaction.
 */
#include <zlDef.h>
#include <zlct.h>
#include <zlc.h>
#include <zlcc.h>
#include <zlx.h>

/*
 * aMayHaveSent tells whether the command may have reached the server: once
 * the send is tried on a link not known to be broken, nobody can tell.
 * The warnings of a successful end are not reported; those of a refused
 * CloseCursor sent ahead of it are, as the call's own.
 */
static stlStatus zlctExchangeEndTran( zlcDbc        * aDbc,
                                      SQLSMALLINT     aCompletionType,
                                      stlBool       * aMayHaveSent,
                                      stlErrorStack * aErrorStack )
{
    cmlHandle     * sHandle = &aDbc->mCmlHandle;
    stlErrorStack   sAnswer;

    *aMayHaveSent = STL_FALSE;
    STL_INIT_ERROR_STACK( &sAnswer );

    /* the Transaction stands alone: cursor closes and drops that wait go first, in a message of their own */
    if( zlccAllSent( aDbc ) == STL_FALSE )
    {
        STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( cmlWriteTransactionCommand( sHandle,
                                         CML_CONTROL_ALONE,
                                         ( aCompletionType == SQL_COMMIT ) ?
                                         CML_TRANSACTION_COMMIT : CML_TRANSACTION_ROLLBACK,
                                         aErrorStack ) == STL_SUCCESS );
    *aMayHaveSent = ( sHandle->mIsBroken == STL_FALSE ) ? STL_TRUE : STL_FALSE;
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    if( cmlReadTransactionResult( sHandle, &sAnswer ) != STL_SUCCESS )
    {
        stlAppendErrors( aErrorStack, &sAnswer );
        STL_TRY( STL_FALSE );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlctEndTran( zlcDbc * aDbc, SQLSMALLINT aCompletionType, stlErrorStack * aErrorStack )
{
    stlBool       sMayHaveSent = STL_FALSE;
    stlBool       sUnknown = STL_FALSE;
    stlErrorStack sIgnored;

    /*
     * A cut call may have committed the transaction or lost it: no commit
     * can claim it, and the end discards whatever the new session holds.
     */
    if( aDbc->mTransactionUnknown == STL_TRUE )
    {
        STL_INIT_ERROR_STACK( &sIgnored );
        STL_IGNORE( zlctExchangeEndTran( aDbc, SQL_ROLLBACK, &sMayHaveSent, &sIgnored ) );
        aDbc->mTransactionUnknown = STL_FALSE;
        aDbc->mTransactionLost = STL_FALSE;
        if( aCompletionType == SQL_COMMIT )
        {
            zlxPushFailoverError( aDbc, ZLE_ERRCODE_CONNECTION_FAILURE_DURING_TRANSACTION,
                                  ZLX_FAILOVER_COMMIT_UNKNOWN, aErrorStack );
            STL_TRY( STL_FALSE );
        }
        return STL_SUCCESS;
    }

    /* a failover already took the transaction: what ran since on the new session is no part of one to commit */
    if( aDbc->mTransactionLost == STL_TRUE )
    {
        STL_INIT_ERROR_STACK( &sIgnored );
        STL_IGNORE( zlctExchangeEndTran( aDbc, SQL_ROLLBACK, &sMayHaveSent, &sIgnored ) );
        aDbc->mTransactionLost = STL_FALSE;
        if( aCompletionType == SQL_COMMIT )
        {
            zlxPushFailoverError( aDbc, ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK, aErrorStack );
            STL_TRY( STL_FALSE );
        }
        return STL_SUCCESS;
    }

    if( ( aDbc->mAutocommit == STL_TRUE ) && ( aDbc->mTransactionPending == STL_FALSE ) )
    {
        return STL_SUCCESS;
    }

    if( zlctExchangeEndTran( aDbc, aCompletionType, &sMayHaveSent, aErrorStack ) == STL_SUCCESS )
    {
        return STL_SUCCESS;
    }

    /* the link went after the commit may have reached the server: it may have taken effect */
    sUnknown = ( ( aCompletionType == SQL_COMMIT ) && ( sMayHaveSent == STL_TRUE ) &&
                 ( zlxIsLinkFailure( aErrorStack ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;

    /* without a new session the lost link stays recorded and the connection broken; the commit's end is unknown */
    STL_TRY_THROW( aDbc->mInFailover == STL_FALSE, RAMP_ERR_NO_SESSION );
    STL_TRY_THROW( zlcFailover( aDbc, aErrorStack ) == STL_SUCCESS, RAMP_ERR_NO_SESSION );

    /* on the new session the old one's end is unknown, not rolled back */
    if( sUnknown == STL_TRUE )
    {
        zlxPushFailoverError( aDbc, ZLE_ERRCODE_CONNECTION_FAILURE_DURING_TRANSACTION, ZLX_FAILOVER_COMMIT_UNKNOWN,
                              aErrorStack );
        STL_TRY( STL_FALSE );
    }

    /* the transaction went with the old session before the commit left: it cannot have happened */
    if( aCompletionType == SQL_COMMIT )
    {
        zlxPushFailoverError( aDbc, ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK, aErrorStack );
        STL_TRY( STL_FALSE );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_SESSION )
    {
        if( sUnknown == STL_TRUE )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT,
                          ZLE_ERRCODE_CONNECTION_FAILURE_DURING_TRANSACTION,
                          "The connection was lost before the commit was answered. "
                          "Whether the transaction was committed is unknown.",
                          aErrorStack );
        }
    }

    STL_FINISH;

    return STL_FAILURE;
}
