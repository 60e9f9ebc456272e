/*
 * zlpPrepare.cpp: preparing a statement: the state changes,
 * and the cursor properties the server reports for it (the exchange
 * itself is zlcpPrepare's).
 */
#include <zlDef.h>
#include <zls.h>
#include <zlp.h>
#include <zlcp.h>
#include <zld.h>
#include <zlc.h>
#include <zli.h>

stlBool zlpIsFlagValid( stlInt8 aFlag )
{
    return ( ( aFlag == 0 ) || ( aFlag == 1 ) ) ? STL_TRUE : STL_FALSE;
}

stlBool zlpIsSensitivityValid( stlInt32 aSensitivity )
{
    return ( ( aSensitivity == SQL_INSENSITIVE ) || ( aSensitivity == SQL_SENSITIVE ) ) ?
        STL_TRUE : STL_FALSE;
}

/* A server value outside the protocol: the stream it came in is no longer to be trusted. */
stlStatus zlpBadFlagError( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    return cmlProtocolError( &aDbc->mCmlHandle, "a cursor property outside the values the protocol defines",
                             aErrorStack );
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

    zlsStmtInvariantGuard sInvariant( aStmt );

    *aWithInfo = STL_FALSE;
    /* a new text: what a failover left of the old one's execution is no more */
    zlsForgetFailover( aStmt );

    /* the callers have checked the state: S1 to S4 */
    if( aStmt->mStmtState == ZLS_STATE_S1 )
    {
        aStmt->mSavedConcurrency = aStmt->mConcurrency;
        aStmt->mSavedSensitivity = aStmt->mSensitivity;
        aStmt->mSavedHoldability = aStmt->mHoldability;
    }
    else
    {
        /* the current values are the server's of the last prepare or execution */
        aStmt->mConcurrency = aStmt->mSavedConcurrency;
        aStmt->mSensitivity = aStmt->mSavedSensitivity;
        aStmt->mHoldability = aStmt->mSavedHoldability;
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

    zliUseParams( aStmt, aStmt->mParamCount );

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

    STL_FINISH;

    return STL_FAILURE;
}
