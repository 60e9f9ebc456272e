/*
 * zlrFetch.cpp: a statement's cursor fields and row-status array around a
 * fetch, and the transaction a fetch finds rolled back (the cache loop
 * itself is zlcrFetch's).
 */
#include <zlDef.h>
#include <zlr.h>
#include <zlcr.h>
#include <zli.h>
#include <zld.h>
#include <zlc.h>
#include <zlv.h>
#include <zlx.h>
#include <zlvConvert.h>

// Keeps the statement's side of a fetch, while zlcrFetch moves the rows. A new result starts from
// zlrResetCursor, and zlrInitRowStatusArray blanks the application's row-status array and row
// count. zlrFetch passes the call on and then looks for a rollback in the error stack, in which
// case it brings the connection's cursors and transaction state into line.
#define ZLR_DETAIL_NULL_WITHOUT_INDICATOR \
    "NULL data was fetched into a column whose aStrLen_or_IndPtr set by SQLBindCol (or SQL_DESC_INDICATOR_PTR set by SQLSetDescField or SQLSetDescRec) was a null pointer. "

// STL_INT64_MIN in mCacheIndex stands for a position before the first row, which zlrGetData
// refuses. A mCacheFirstRow of 0 says no cached range is known, so zlrGetData cannot match a row
// against it.
void zlrResetCursor( zlsStmt * aStmt )
{
    aStmt->mCurrentRow = 0;
    aStmt->mCacheIndex = STL_INT64_MIN;
    aStmt->mCacheRowCount = STL_INT64_MIN;
    aStmt->mRowsetStart = STL_INT64_MIN;
    aStmt->mCacheFirstRow = 0;
    aStmt->mResultSize = -1;
    aStmt->mRowStatus = 1;
    aStmt->mServerCursorClosed = 0;
    aStmt->mLastRowsetSize = 0;
    zlrRestartGetData( aStmt );
}

void zlrInitRowStatusArray( zlsStmt * aStmt, stlInt64 aRowsetSize )
{
    SQLUSMALLINT * sStatus = (SQLUSMALLINT *)aStmt->mIrd.mArrayStatusPtr;
    stlInt64       i;

    if( sStatus != NULL )
    {
        for( i = 0; i < aRowsetSize; i++ )
        {
            // The array must have room for aRowsetSize entries. Rows the fetch does not reach keep
            // this value.
            sStatus[i] = SQL_ROW_NOROW;
        }
    }
    if( aStmt->mIrd.mRowsProcessedPtr != NULL )
    {
        *aStmt->mIrd.mRowsProcessedPtr = 0;
    }
    zlrRestartGetData( aStmt );
}

stlStatus zlrAddNullIndicatorError( zlsStmt       * aStmt,
                                    stlInt64        aRow,
                                    stlInt32        aColumn,
                                    stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INDICATOR_VARIABLE_REQUIRED,
                  ZLR_DETAIL_NULL_WITHOUT_INDICATOR, aErrorStack );
    STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, aRow, aColumn, aErrorStack ) );
    // aRow counts from 1, so row 3 marks entry 2; without an array nothing is written.
    zlrSetRowStatus( aStmt, aRow, SQL_ROW_ERROR );

    return STL_SUCCESS;
}

stlStatus zlrFetch( zlsStmt       * aStmt,
                    stlInt64        aRowsetSize,
                    stlInt64        aPosition,
                    stlBool       * aNoData,
                    stlBool       * aWithInfo,
                    stlErrorStack * aErrorStack )
{
    zlcDbc        * sDbc = aStmt->mDbc;
    stlStatus       sStatus;
    stlErrorStack   sIgnored;

    sStatus = zlcrFetch( sDbc, aStmt, aRowsetSize, aPosition, aNoData, aWithInfo, aErrorStack );

    // The stack is searched on no-data too, because a rollback can be reported there while the
    // status is still success.
    if( ( ( sStatus != STL_SUCCESS ) || ( *aNoData == STL_TRUE ) ) && ( zlxIsRollbackError( aErrorStack ) == STL_TRUE ) )
    {
        // A stack of its own keeps the fetch's records in aErrorStack untouched for the caller.
        STL_INIT_ERROR_STACK( &sIgnored );
        STL_IGNORE( zlrCloseWithoutHold( sDbc, &sIgnored ) );
        sDbc->mTransactionPending = STL_FALSE;
        sDbc->mState = ZLC_STATE_STATEMENT;
    }

    return sStatus;
}

stlStatus zlrFetch4Imp( zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack )
{
    return zlcrFetch4Imp( aStmt->mDbc, aStmt, aNoData, aErrorStack );
}
