/*
 * zlcrGetData.cpp: the exchanges of SQLGetData, SQLSetPos and the cursor
 * names: a block re-fetched at the current row, a SetPos, SetCursorName
 * and GetCursorName, each repeated after a failover.
 */
#include <zlDef.h>
#include <zlcr.h>
#include <zlci.h>
#include <zlc.h>
#include <zlcc.h>
#include <zlcs.h>

/* A block starting at the current row, for a row of a block cursor outside the cache. */
stlStatus zlcrGetData( zlcDbc * aDbc, zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    // Stays false unless the reader reports the command as skipped. The assignments after the loop
    // depend on it.
    stlBool     sSkipped = STL_FALSE;
    // Lives outside the loop so that failovers are counted for the whole call, not afresh for each
    // attempt.
    stlInt32    sFailovers = 0;
    stlInt64    sFirstRow = 0;
    stlInt64    sResultSize = -1;
    stlInt8     sClosed = 0;

    *aNoData = STL_FALSE;

    while( STL_TRUE )
    {
        if( aStmt->mColumnBlocks != NULL )
        {
            // Cleared before every attempt, because the row count and start index are taken from
            // this block after the loop: rows left by an earlier fetch or a failed attempt must
            // not pass for this answer's.
            aStmt->mColumnBlocks->mBlock->mRowCount = 0;
            aStmt->mColumnBlocks->mBlock->mStartIndex = 0;
        }

        // Write, send and read run strictly in this order, and the first failure skips the rest.
        // The request starts at mCurrentRow, and the reader is given the same zlcrFetchCount limit
        // that was asked for.
        if( ( cmlWriteFetchCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId, aStmt->mCurrentRow,
                                    zlcrFetchCount( aStmt ), aErrorStack ) == STL_SUCCESS ) &&
            ( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS ) &&
            ( cmlReadFetchResultGrowing( sHandle, &sSkipped, aStmt->mColumnBlocks, zlcrFetchCount( aStmt ),
                                         zlciGrowColumnBlocks, &sFirstRow, &sResultSize, aStmt->mCacheRowStatus,
                                         &sClosed, zlcrReallocLongVaryingMem, aStmt, aErrorStack ) == STL_SUCCESS ) )
        {
            break;
        }

        // The order matters: zlcrCanRetry is asked only once the failover has succeeded, and both
        // must agree before the fetch is repeated.
        if( ( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_FALSE ) ||
            ( zlcrCanRetry( aDbc, aStmt, aErrorStack ) == STL_FALSE ) )
        {
            // No row is current any more. The index is set past any possible cached row, the same
            // pair of values zlcxAnswerFetch leaves after a dropped prefetch.
            aStmt->mRowStatus = 0;
            aStmt->mCacheIndex = STL_INT64_MAX;
            return STL_FAILURE;
        }
    }

    // A skipped command says nothing about the cursor, so the statement keeps its earlier values
    // instead of taking the initial 0 and -1 above.
    if( sSkipped == STL_FALSE )
    {
        aStmt->mCacheFirstRow = sFirstRow;
        // Anything below -1 is stored as -1: -5 becomes -1, while 0 and 120 stay as they are.
        aStmt->mResultSize = ( sResultSize < -1 ) ? -1 : sResultSize;
        aStmt->mServerCursorClosed = ( sClosed != 0 ) ? 1 : 0;
    }

    aStmt->mCacheIndex = ( aStmt->mColumnBlocks == NULL ) ? 0 : aStmt->mColumnBlocks->mBlock->mStartIndex;
    aStmt->mCacheRowCount = ( aStmt->mColumnBlocks == NULL ) ? 0 : aStmt->mColumnBlocks->mBlock->mRowCount;
    // An empty block is still STL_SUCCESS, so the caller has to look at aNoData to learn that no
    // row came.
    if( aStmt->mCacheRowCount == 0 )
    {
        *aNoData = STL_TRUE;
    }

    return STL_SUCCESS;
}

/*
 * Positioning
 */
stlStatus zlcrSetPos( zlcDbc * aDbc, zlsStmt * aStmt, stlInt64 aRow, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlBool     sSkipped = STL_FALSE;
    stlInt32    sFailovers = 0;
    stlInt64    sStmtId = aStmt->mStmtId;

    while( STL_TRUE )
    {
        // The id check comes last: a statement without an id adopts the answered one, and a
        // different id fails the attempt just as a lost link does.
        if( ( cmlWriteSetPosCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId, aRow, SQL_POSITION,
                                     aErrorStack ) == STL_SUCCESS ) &&
            ( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS ) &&
            ( cmlReadSetPosResult( sHandle, &sSkipped, &sStmtId, aErrorStack ) == STL_SUCCESS ) &&
            ( zlcsTakeStatementId( aDbc, aStmt, sStmtId, aErrorStack ) == STL_SUCCESS ) )
        {
            break;
        }

        // Unlike the cursor name calls below, a new session alone is not enough to repeat this:
        // zlcrCanRetry must allow it too.
        if( ( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_FALSE ) ||
            ( zlcrCanRetry( aDbc, aStmt, aErrorStack ) == STL_FALSE ) )
        {
            return STL_FAILURE;
        }
    }

    return STL_SUCCESS;
}

/*
 * Cursor names
 */
stlStatus zlcrSetCursorName( zlcDbc * aDbc, zlsStmt * aStmt, stlChar * aName, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlBool     sSkipped = STL_FALSE;
    stlInt32    sFailovers = 0;
    stlInt64    sStmtId = aStmt->mStmtId;

    while( STL_TRUE )
    {
        // mStmtId is read again on each pass, so a repeat names the statement by the id it has
        // then. The name goes to the server only; mCursorName is not changed here.
        if( ( cmlWriteSetCursorNameCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId, aName,
                                            aErrorStack ) == STL_SUCCESS ) &&
            ( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS ) &&
            ( cmlReadSetCursorNameResult( sHandle, &sSkipped, &sStmtId, aErrorStack ) == STL_SUCCESS ) &&
            ( zlcsTakeStatementId( aDbc, aStmt, sStmtId, aErrorStack ) == STL_SUCCESS ) )
        {
            break;
        }

        // When no retry is possible this jumps to STL_FINISH, and the call returns STL_FAILURE
        // with the errors gathered so far.
        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Asks the server for the cursor name and leaves it in aStmt->mCursorName. After a failure the
// name stored before is still there.
stlStatus zlcrGetCursorName( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlBool     sSkipped = STL_FALSE;
    stlInt32    sFailovers = 0;
    stlInt64    sStmtId = aStmt->mStmtId;
    // The answer is collected here first, so an attempt that fails halfway leaves the statement
    // untouched.
    stlChar     sName[ZLS_CURSOR_NAME_SIZE];

    while( STL_TRUE )
    {
        if( ( cmlWriteGetCursorNameCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId,
                                            aErrorStack ) == STL_SUCCESS ) &&
            ( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS ) &&
            ( cmlReadGetCursorNameResult( sHandle, &sSkipped, &sStmtId, sName, ZLS_CURSOR_NAME_SIZE,
                                          aErrorStack ) == STL_SUCCESS ) &&
            ( zlcsTakeStatementId( aDbc, aStmt, sStmtId, aErrorStack ) == STL_SUCCESS ) )
        {
            break;
        }

        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );
    }

    /* the name is the statement's only once the answer is known to be about it */
    sName[ZLS_CURSOR_NAME_SIZE - 1] = '\0';
    // Copies the full fixed size whatever the name's length, so mCursorName must hold at least
    // ZLS_CURSOR_NAME_SIZE bytes.
    stlMemmove( aStmt->mCursorName, sName, ZLS_CURSOR_NAME_SIZE );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
