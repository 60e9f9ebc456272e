/*
 * zlctTran.cpp: the Transaction command.  In autocommit mode the
 * execution commits on its own, so an explicit end sends nothing unless
 * the server reported an open transaction.
 */
#include <zlDef.h>
#include <zlct.h>
#include <zlc.h>

#define ZLCT_DETAIL_ALTERNATE_SERVER \
    "Your connection has been terminated. However, you have been successfully connected to the next available AlternateServer: 'HOST=%s:PORT=%d'. All active transactions have been rolled back."
#define ZLCT_DETAIL_PRIMARY_SERVER \
    "Your connection has been terminated. However, you have been successfully connected to the primary database server: 'HOST=%s:PORT=%d'. All active transactions have been rolled back."
#define ZLCT_DETAIL_SIZE  256

static stlStatus zlctExchangeEndTran( zlcDbc * aDbc, SQLSMALLINT aCompletionType, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    STL_TRY( cmlWriteTransactionCommand( sHandle,
                                         CML_CONTROL_ALONE,
                                         ( aCompletionType == SQL_COMMIT ) ?
                                         CML_TRANSACTION_COMMIT : CML_TRANSACTION_ROLLBACK,
                                         aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadTransactionResult( sHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlctEndTran( zlcDbc * aDbc, SQLSMALLINT aCompletionType, stlErrorStack * aErrorStack )
{
    stlChar              sDetail[ZLCT_DETAIL_SIZE];
    zlcAlternateServer * sServer;

    if( ( aDbc->mAutocommit == STL_TRUE ) && ( aDbc->mTransactionPending == STL_FALSE ) )
    {
        return STL_SUCCESS;
    }

    if( zlctExchangeEndTran( aDbc, aCompletionType, aErrorStack ) == STL_SUCCESS )
    {
        return STL_SUCCESS;
    }

    STL_TRY( aDbc->mInFailover == STL_FALSE );
    STL_TRY( zlcFailover( aDbc, aErrorStack ) == STL_SUCCESS );

    /* the transaction went with the old session: a commit cannot have happened */
    if( aCompletionType == SQL_COMMIT )
    {
        sServer = ( aDbc->mCurAltServer != NULL ) ? aDbc->mCurAltServer : &aDbc->mPrimaryServer;
        stlSnprintf( sDetail,
                     STL_SIZEOF( sDetail ),
                     ( aDbc->mCurAltServer != NULL ) ? ZLCT_DETAIL_ALTERNATE_SERVER : ZLCT_DETAIL_PRIMARY_SERVER,
                     ( sServer->mHost == NULL ) ? "" : sServer->mHost,
                     sServer->mPort );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_TRANSACTION_ROLLBACK, sDetail, aErrorStack );
        STL_TRY( STL_FALSE );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
