/*
 * zlsFailover.cpp: re-establishing a statement on the session a failover
 * has just opened: its attributes again, its prepare again and, with
 * failover type SELECT outside a transaction, its open cursor again at the
 * row the application had reached.
 */
#include <zlDef.h>
#include <zls.h>
#include <zld.h>
#include <zlp.h>
#include <zlr.h>
#include <zlcr.h>
#include <zli.h>
#include <zlx.h>
#include <zlv.h>

/* Stores the failure in the statement's diagnostics, as a call on it would. */
static void zlsRecordFailure( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    zldDiagSetRetCode( SQL_HANDLE_STMT, aStmt, SQL_ERROR );
    STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, -1, -1, aErrorStack ) );
}

static stlStatus zlsApplyAttr( zlsStmt * aStmt, SQLINTEGER aAttribute, stlInt64 aValue, stlErrorStack * aErrorStack )
{
    stlBool sWithInfo = STL_FALSE;

    return zlsSetAttr( aStmt, aAttribute, (SQLPOINTER)(stlVarInt)aValue, 0, &sWithInfo, aErrorStack );
}

stlStatus zlsFailover( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    zlcDbc     * sDbc = aStmt->mDbc;
    zldDescRec * sRec;
    stlInt16     sOldState = aStmt->mStmtState;
    stlInt16     sOldAtomic = aStmt->mAtomicExecution;
    stlInt64     sCurrentRow;
    stlInt64     sCacheIndex;
    stlInt64     sRowsetStart;
    stlInt64     sResultSize;
    stlInt64     sLastRowsetSize;
    stlInt64     sRowCount = 0;
    stlBool      sWithInfo = STL_FALSE;
    stlBool      sNoData = STL_FALSE;

    aStmt->mParamsChanged = STL_TRUE;
    aStmt->mDescribeNeeded = STL_TRUE;
    aStmt->mStmtId = CML_STATEMENT_ID_UNDEFINED;
    /* the new session holds no cursor nor parameters of it */
    aStmt->mServerCursorOpen = STL_FALSE;
    aStmt->mServerHasParams = STL_FALSE;
    aStmt->mParamCount = -1;
    aStmt->mStmtState = ZLS_STATE_S1;
    aStmt->mAtomicExecution = 0;
    aStmt->mCurApd->mChanged = STL_TRUE;
    ZLL_RING_FOREACH( &aStmt->mCurApd->mRecRing, zldDescRec, sRec )
    {
        sRec->mSqlToCFunc = zlvInvalidSqlToC;
    }

    /* what the application had set, in the order the server takes it */
    if( ( ( aStmt->mCursorNameSet == STL_TRUE ) &&
          ( zlrSetCursorName( aStmt, aStmt->mCursorName, stlStrlen( aStmt->mCursorName ), aErrorStack ) != STL_SUCCESS ) ) ||
        ( ( aStmt->mConcurrency != 0 ) &&
          ( zlsApplyAttr( aStmt, SQL_ATTR_CONCURRENCY, aStmt->mConcurrency, aErrorStack ) != STL_SUCCESS ) ) ||
        ( ( aStmt->mCursorType != 0 ) &&
          ( zlsApplyAttr( aStmt, SQL_ATTR_CURSOR_TYPE, aStmt->mCursorType, aErrorStack ) != STL_SUCCESS ) ) ||
        ( ( aStmt->mHoldability != -1 ) &&
          ( zlsApplyAttr( aStmt, SQL_ATTR_CURSOR_HOLDABLE, aStmt->mHoldability, aErrorStack ) != STL_SUCCESS ) ) ||
        ( ( aStmt->mScrollable != 0 ) &&
          ( zlsApplyAttr( aStmt, SQL_ATTR_CURSOR_SCROLLABLE, aStmt->mScrollable, aErrorStack ) != STL_SUCCESS ) ) ||
        ( ( aStmt->mSensitivity != SQL_INSENSITIVE ) &&
          ( zlsApplyAttr( aStmt, SQL_ATTR_CURSOR_SENSITIVITY, aStmt->mSensitivity, aErrorStack ) != STL_SUCCESS ) ) ||
        ( ( sOldAtomic == 1 ) &&
          ( zlsApplyAttr( aStmt, SQL_ATTR_ATOMIC_EXECUTION, 1, aErrorStack ) != STL_SUCCESS ) ) ||
        ( ( aStmt->mAutoTrace != 0 ) &&
          ( zlsApplyAttr( aStmt, SQL_ATTR_AUTOTRACE, aStmt->mAutoTrace, aErrorStack ) != STL_SUCCESS ) ) )
    {
        zlsRecordFailure( aStmt, aErrorStack );
        return STL_FAILURE;
    }

    if( aStmt->mPrepared == STL_TRUE )
    {
        if( zlpPrepare( aStmt, aStmt->mSqlText, &sWithInfo, aErrorStack ) != STL_SUCCESS )
        {
            zlsRecordFailure( aStmt, aErrorStack );
            return ( sDbc->mFailoverGranularity == 0 ) ? STL_SUCCESS : STL_FAILURE;
        }
    }

    /* a query of a lost transaction or branch must not read again outside it */
    if( ( sDbc->mTransactionLost == STL_TRUE ) || ( sDbc->mFailoverType != ZLC_FAILOVER_TYPE_SELECT ) )
    {
        return STL_SUCCESS;
    }

    if( ( sOldState < ZLS_STATE_S5 ) || ( sOldState > ZLS_STATE_S7 ) )
    {
        return STL_SUCCESS;
    }

    /*
     * The position reached is kept; the rows themselves come from the new
     * execution's blocks, since laying them out clears the old ones.
     */
    sCurrentRow = aStmt->mCurrentRow;
    sCacheIndex = aStmt->mCacheIndex;
    sRowsetStart = aStmt->mRowsetStart;
    sResultSize = aStmt->mResultSize;
    sLastRowsetSize = aStmt->mLastRowsetSize;

    if( ( ( aStmt->mPrepared == STL_TRUE ) &&
          ( zlxExecute( aStmt, &sRowCount, &sWithInfo, aErrorStack ) != STL_SUCCESS ) ) ||
        ( ( aStmt->mPrepared == STL_FALSE ) &&
          ( zlxExecDirect( aStmt, aStmt->mSqlText, zliCountMarkers( aStmt->mSqlText ), &sRowCount, &sWithInfo,
                           aErrorStack ) != STL_SUCCESS ) ) )
    {
        zlsRecordFailure( aStmt, aErrorStack );
        return ( sDbc->mFailoverGranularity == 2 ) ? STL_FAILURE : STL_SUCCESS;
    }

    if( ( sCacheIndex != STL_INT64_MIN ) && ( aStmt->mRowStatus != 0 ) )
    {
        aStmt->mCurrentRow = sCurrentRow;
        aStmt->mRowsetStart = sRowsetStart;
        aStmt->mLastRowsetSize = sLastRowsetSize;
        if( aStmt->mResultSize == -1 )
        {
            aStmt->mResultSize = sResultSize;
        }

        if( sCacheIndex == STL_INT64_MAX )
        {
            aStmt->mCacheIndex = STL_INT64_MAX;
        }
        else if( ( aStmt->mCacheFirstRow != 0 ) && ( aStmt->mCacheFirstRow <= sCurrentRow ) &&
                 ( sCurrentRow - aStmt->mCacheFirstRow < aStmt->mCacheRowCount ) )
        {
            aStmt->mCacheIndex = sCurrentRow - aStmt->mCacheFirstRow;
            zlcrTakeRowStatus( aStmt );
        }
        else
        {
            /* the current row lies beyond the new prefetch: its block is asked for now */
            if( ( zlcrGetData( sDbc, aStmt, &sNoData, aErrorStack ) != STL_SUCCESS ) || ( sNoData == STL_TRUE ) )
            {
                zlsRecordFailure( aStmt, aErrorStack );
                return ( sDbc->mFailoverGranularity == 2 ) ? STL_FAILURE : STL_SUCCESS;
            }
            zlcrTakeRowStatus( aStmt );
        }
    }
    aStmt->mStmtState = sOldState;

    return STL_SUCCESS;
}
