/*
 * zlpPrepare.cpp: preparing a statement on the server, learning in the
 * same round trip its kind, its cursor properties and its result-column
 * and parameter counts.
 */
#include <zlDef.h>
#include <zlp.h>
#include <zld.h>
#include <zlc.h>

#define ZLP_DETAIL_CURSOR_OPEN  "A cursor was open on the StatementHandle."
#define ZLP_DETAIL_BAD_FLAG \
    "The server answered with a cursor property outside the values the protocol defines."

/* The function code a Prepare result is read into before the read. */
#define ZLP_DEFAULT_FUNCTION_CODE  29

stlBool zlpIsFlagValid( stlInt8 aFlag )
{
    return ( ( aFlag == 0 ) || ( aFlag == 1 ) ) ? STL_TRUE : STL_FALSE;
}

stlBool zlpIsSensitivityValid( stlInt32 aSensitivity )
{
    return ( ( aSensitivity == SQL_INSENSITIVE ) || ( aSensitivity == SQL_SENSITIVE ) ) ?
        STL_TRUE : STL_FALSE;
}

/* A server value outside the protocol fails the statement, not the process. */
stlStatus zlpPushBadFlag( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_GENERAL_ERROR, ZLP_DETAIL_BAD_FLAG, aErrorStack );

    return STL_FAILURE;
}

void zlpApplyCursorProperties( zlsStmt  * aStmt,
                               stlInt8    aWithoutHold,
                               stlInt8    aUpdatable,
                               stlInt32   aSensitivity,
                               stlBool  * aChanged )
{
    stlInt8 sConcurrency;

    *aChanged = STL_FALSE;

    if( aWithoutHold == 1 )
    {
        aStmt->mDbc->mCursorOpened = STL_TRUE;
        if( aStmt->mHoldability == 1 )
        {
            *aChanged = STL_TRUE;
        }
        aStmt->mHoldability = 0;
    }
    else
    {
        if( aStmt->mHoldability == 0 )
        {
            *aChanged = STL_TRUE;
        }
        aStmt->mHoldability = 1;
    }

    if( ( ( aSensitivity == SQL_INSENSITIVE ) && ( aStmt->mSensitivity == SQL_SENSITIVE ) ) ||
        ( ( aSensitivity == SQL_SENSITIVE ) && ( aStmt->mSensitivity == SQL_INSENSITIVE ) ) )
    {
        *aChanged = STL_TRUE;
    }
    aStmt->mSensitivity = (stlInt8)aSensitivity;

    sConcurrency = ( aUpdatable == 1 ) ? SQL_CONCUR_LOCK : SQL_CONCUR_READ_ONLY;
    if( ( aStmt->mConcurrency != 0 ) && ( aStmt->mConcurrency != sConcurrency ) )
    {
        *aChanged = STL_TRUE;
    }
    aStmt->mConcurrency = sConcurrency;
}

/* One Transaction command alone in a message; its outcome is the caller's to judge. */
static stlStatus zlcpEndTransaction( zlcDbc * aDbc, stlInt16 aOperation, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    STL_TRY( cmlWriteTransactionCommand( sHandle, CML_CONTROL_ALONE, aOperation, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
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
    stlInt32        sFunctionCode = ZLP_DEFAULT_FUNCTION_CODE;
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
    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );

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
        STL_IGNORE( zlpPushBadFlag( aErrorStack ) );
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

    while( zlcpExchange( aDbc, aStmt, aSql, aHasResultSet, aWithoutHold, aUpdatable,
                         aSensitivity, aWithInfo, &sIsSkipped, aErrorStack ) != STL_SUCCESS )
    {
        if( ( aDbc->mState == ZLC_STATE_STATEMENT ) && ( aDbc->mAutocommit == STL_TRUE ) )
        {
            STL_INIT_ERROR_STACK( &sIgnoredStack );
            STL_IGNORE( zlcpEndTransaction( aDbc, CML_TRANSACTION_ROLLBACK, &sIgnoredStack ) );
            aDbc->mTransactionPending = STL_FALSE;
        }

        STL_TRY( aDbc->mInFailover == STL_FALSE );
        STL_TRY( zlcFailover( aDbc, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY_THROW( sIsSkipped == STL_FALSE, RAMP_SUCCESS );

    aStmt->mPrepared = STL_TRUE;

    if( aDbc->mState == ZLC_STATE_STATEMENT )
    {
        if( aDbc->mAutocommit == STL_TRUE )
        {
            STL_TRY( zlcpEndTransaction( aDbc, CML_TRANSACTION_COMMIT, aErrorStack ) == STL_SUCCESS );
            aDbc->mTransactionPending = STL_FALSE;
        }
        else if( aDbc->mTransactionPending == STL_TRUE )
        {
            aDbc->mState = ZLC_STATE_TRANSACTION;
        }
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlpPrepare( zlsStmt       * aStmt,
                      stlChar       * aSql,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack )
{
    zlcDbc   * sDbc = aStmt->mDbc;
    stlInt8    sHasResultSet = 0;
    stlInt8    sWithoutHold = 0;
    stlInt8    sUpdatable = 0;
    stlInt32   sSensitivity = 3;
    stlBool    sChanged = STL_FALSE;

    *aWithInfo = STL_FALSE;

    switch( aStmt->mStmtState )
    {
        case ZLS_STATE_S1:
            aStmt->mSavedConcurrency = aStmt->mConcurrency;
            aStmt->mSavedSensitivity = aStmt->mSensitivity;
            aStmt->mSavedHoldability = aStmt->mHoldability;
            break;
        case ZLS_STATE_S2:
        case ZLS_STATE_S3:
        case ZLS_STATE_S4:
            /* the current values are the server's of the last prepare or execution */
            aStmt->mConcurrency = aStmt->mSavedConcurrency;
            aStmt->mSensitivity = aStmt->mSavedSensitivity;
            aStmt->mHoldability = aStmt->mSavedHoldability;
            break;
        case ZLS_STATE_S5:
        case ZLS_STATE_S6:
        case ZLS_STATE_S7:
            STL_THROW( RAMP_ERR_CURSOR_OPEN );
            break;
        default:
            STL_THROW( RAMP_ERR_SEQUENCE );
            break;
    }

    aStmt->mDescribeNeeded = STL_TRUE;
    aStmt->mParamCount = -1;

    if( zlcpPrepare( sDbc, aStmt, aSql, &sHasResultSet, &sWithoutHold, &sUpdatable,
                     &sSensitivity, aWithInfo, aErrorStack ) != STL_SUCCESS )
    {
        if( ( aStmt->mStmtState >= ZLS_STATE_S2 ) && ( aStmt->mStmtState <= ZLS_STATE_S4 ) )
        {
            aStmt->mStmtState = ZLS_STATE_S1;
        }
        STL_TRY( STL_FALSE );
    }

    if( sHasResultSet == 1 )
    {
        zlpApplyCursorProperties( aStmt, sWithoutHold, sUpdatable, sSensitivity, &sChanged );
        aStmt->mPreparedHoldability = aStmt->mHoldability;
        aStmt->mPreparedSensitivity = aStmt->mSensitivity;
        aStmt->mPreparedConcurrency = aStmt->mConcurrency;
    }

    if( ( aStmt->mHoldability != 0 ) || ( sHasResultSet == 0 ) )
    {
        aStmt->mStmtState = ( sHasResultSet == 1 ) ? ZLS_STATE_S3 : ZLS_STATE_S2;
    }
    else
    {
        /* the commit after every statement would close a cursor without hold */
        aStmt->mStmtState = ( sDbc->mAutocommit == STL_TRUE ) ? ZLS_STATE_S2 : ZLS_STATE_S3;
    }

    if( sChanged == STL_TRUE )
    {
        *aWithInfo = STL_TRUE;
        stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_OPTION_VALUE_CHANGED, NULL, aErrorStack );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CURSOR_OPEN )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLP_DETAIL_CURSOR_OPEN, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_SEQUENCE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
