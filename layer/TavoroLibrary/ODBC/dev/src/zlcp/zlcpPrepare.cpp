/*
 * zlcpPrepare.cpp: the Prepare exchange with the server: Prepare,
 * NumResultCols and NumParams in one message, the autocommit transaction
 * around it, and the repeat after a failover.
 */
#include <zlDef.h>
#include <zlcp.h>
#include <zlp.h>
#include <zld.h>
#include <zlc.h>
#include <zlcc.h>

/* the readers hold the counts to what the 16-bit record counter and parameter count take */
static_assert( ( CML_MAX_COLUMN_COUNT <= STL_INT16_MAX ) && ( CML_MAX_PARAMETER_COUNT <= STL_INT16_MAX ) );

/* The function code a Prepare result is read into before the read. */
#define ZLCP_DEFAULT_FUNCTION_CODE  29

/* One Transaction command alone in a message; its outcome is the caller's to judge. */
static stlStatus zlcpEndTransaction( zlcDbc * aDbc, stlInt16 aOperation, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    STL_TRY( cmlWriteTransactionCommand( sHandle, CML_CONTROL_ALONE, aOperation, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadTransactionResult( sHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * One Prepare/NumResultCols/NumParams message and its three results.  A
 * failed read still reads the results after it, so the link stays in step.
 */
static stlStatus zlcpExchange( zlcDbc        * aDbc,
                               zlsStmt       * aStmt,
                               stlChar       * aSql,
                               stlInt8       * aHasResultSet,
                               stlInt8       * aWithoutHold,
                               stlInt8       * aUpdatable,
                               stlInt32      * aSensitivity,
                               stlBool       * aWithInfo,
                               stlBool       * aIsSkipped,
                               stlErrorStack * aErrorStack )
{
    cmlHandle     * sHandle = &aDbc->mCmlHandle;
    stlErrorStack   sIgnoredStack;
    stlInt32        sFunctionCode = ZLCP_DEFAULT_FUNCTION_CODE;
    stlInt8         sTxnStarted = 0;
    stlInt8         sSensitivity = (stlInt8)*aSensitivity;
    stlInt32        sColumnCount = 0;
    stlInt32        sParamCount = 0;
    stlBool         sColsSkipped = STL_FALSE;
    stlBool         sParamsSkipped = STL_FALSE;
    stlInt32        sStage = 0;

    STL_INIT_ERROR_STACK( &sIgnoredStack );

    STL_TRY( cmlWritePrepareCommand( sHandle, CML_CONTROL_HEAD, aStmt->mStmtId, aSql,
                                     stlStrlen( aSql ), aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlWriteNumResultColsCommand( sHandle, CML_CONTROL_NONE, aStmt->mStmtId,
                                           aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlWriteNumParamsCommand( sHandle, CML_CONTROL_TAIL, aStmt->mStmtId,
                                       aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );

    sStage = 1;
    STL_TRY( cmlReadPrepareResult( sHandle, aIsSkipped, &aStmt->mStmtId, &sFunctionCode, &sTxnStarted,
                                   aHasResultSet, aWithoutHold, aUpdatable, &sSensitivity,
                                   aErrorStack ) == STL_SUCCESS );

    if( *aIsSkipped == STL_FALSE )
    {
        STL_TRY_THROW( ( zlpIsFlagValid( sTxnStarted ) == STL_TRUE ) &&
                       ( zlpIsFlagValid( *aHasResultSet ) == STL_TRUE ) &&
                       ( zlpIsFlagValid( *aWithoutHold ) == STL_TRUE ) &&
                       ( zlpIsFlagValid( *aUpdatable ) == STL_TRUE ) &&
                       ( ( *aHasResultSet == 0 ) || ( zlpIsSensitivityValid( sSensitivity ) == STL_TRUE ) ),
                       RAMP_ERR_BAD_FLAG );

        if( sTxnStarted == 1 )
        {
            aDbc->mTransactionPending = STL_TRUE;
        }
        if( stlGetLastErrorData( aErrorStack ) != NULL )
        {
            STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, -1, -1, aErrorStack ) );
            *aWithInfo = STL_TRUE;
        }
        *aSensitivity = sSensitivity;
        zldDiagSetDynamicFunctionCode( &aStmt->mDiag, sFunctionCode );
    }

    sStage = 2;
    STL_TRY( cmlReadNumResultColsResult( sHandle, &sColsSkipped, &sColumnCount, aErrorStack ) == STL_SUCCESS );
    if( sColsSkipped == STL_FALSE )
    {
        STL_TRY( zldDescReallocRec( &aStmt->mIrd, sColumnCount, aErrorStack ) == STL_SUCCESS );
    }

    sStage = 3;
    STL_TRY( cmlReadNumParamsResult( sHandle, &sParamsSkipped, &sParamCount, aErrorStack ) == STL_SUCCESS );
    if( sParamsSkipped == STL_FALSE )
    {
        aStmt->mParamCount = (stlInt16)sParamCount;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_BAD_FLAG )
    {
        STL_IGNORE( zlpBadFlagError( aDbc, aErrorStack ) );
    }

    STL_FINISH;

    /* the results not read yet: read and dropped */
    if( ( sStage >= 1 ) && ( sStage < 2 ) )
    {
        STL_IGNORE( cmlReadNumResultColsResult( sHandle, &sColsSkipped, &sColumnCount, &sIgnoredStack ) );
    }
    if( ( sStage >= 1 ) && ( sStage < 3 ) )
    {
        STL_IGNORE( cmlReadNumParamsResult( sHandle, &sParamsSkipped, &sParamCount, &sIgnoredStack ) );
    }

    return STL_FAILURE;
}

stlStatus zlcpPrepare( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlChar       * aSql,
                       stlInt8       * aHasResultSet,
                       stlInt8       * aWithoutHold,
                       stlInt8       * aUpdatable,
                       stlInt32      * aSensitivity,
                       stlBool       * aWithInfo,
                       stlErrorStack * aErrorStack )
{
    stlErrorStack sIgnoredStack;
    stlBool       sIsSkipped = STL_FALSE;
    stlInt32      sFailovers = 0;
    stlStatus     sStatus;

    while( STL_TRUE )
    {
        sStatus = zlcpExchange( aDbc, aStmt, aSql, aHasResultSet, aWithoutHold, aUpdatable,
                                aSensitivity, aWithInfo, &sIsSkipped, aErrorStack );
        if( ( sStatus == STL_SUCCESS ) && ( sIsSkipped == STL_FALSE ) &&
            ( aDbc->mState == ZLC_STATE_STATEMENT ) && ( aDbc->mAutocommit == STL_TRUE ) )
        {
            /* a Transaction stands alone: the autocommit's commit follows in a message of its own */
            sStatus = zlcpEndTransaction( aDbc, CML_TRANSACTION_COMMIT, aErrorStack );
            if( sStatus == STL_SUCCESS )
            {
                aDbc->mTransactionPending = STL_FALSE;
            }
        }
        if( sStatus == STL_SUCCESS )
        {
            break;
        }

        /* whatever failed, the commit's refusal too: what the server began is rolled back, alone */
        if( ( aDbc->mState == ZLC_STATE_STATEMENT ) && ( aDbc->mAutocommit == STL_TRUE ) )
        {
            STL_INIT_ERROR_STACK( &sIgnoredStack );
            STL_IGNORE( zlcpEndTransaction( aDbc, CML_TRANSACTION_ROLLBACK, &sIgnoredStack ) );
            aDbc->mTransactionPending = STL_FALSE;
        }

        /* a lost link prepares again on the new session; the server's refusal fails the prepare */
        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );
    }

    STL_TRY_THROW( sIsSkipped == STL_FALSE, RAMP_SUCCESS );

    aStmt->mPrepared = STL_TRUE;

    if( aDbc->mState == ZLC_STATE_STATEMENT )
    {
        if( ( aDbc->mAutocommit == STL_FALSE ) && ( aDbc->mTransactionPending == STL_TRUE ) )
        {
            aDbc->mState = ZLC_STATE_TRANSACTION;
        }
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
