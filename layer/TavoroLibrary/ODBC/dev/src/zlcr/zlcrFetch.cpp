/*
 * zlcrFetch.cpp: the prefetch cache of a statement's result: the Fetch
 * request and response of an execution, the refill at a position, and
 * the cache loop that serves a rowset from the column blocks into the
 * bound buffers.  Rows are served from the blocks while the requested
 * row lies in them; otherwise one Fetch command refills them.
 */
#include <zlDef.h>
#include <zlcr.h>
#include <zlci.h>
#include <zlr.h>
#include <zli.h>
#include <zld.h>
#include <zlc.h>
#include <zlcc.h>
#include <zlv.h>
#include <zlx.h>
#include <zlvConvert.h>

// Keeps a window of result rows in column blocks and copies rows from it into the application's
// bound buffers. The request and response of an execution's first Fetch are split, so the request
// must be written and its message sent before the response is read; later refills do all three
// steps themselves. All paths share the statement's cache fields: the position of the first cached
// row, the row count, the index of the current row and the result size. A cache index of
// STL_INT64_MIN stands for before the first row and STL_INT64_MAX for past the end or failed, so
// code that indexes the blocks must set a real index first.
#define ZLCR_AUTOTRACE_TRACEONLY  3

// Gives the row capacity used both to size a Fetch request and to bound an index into the status
// bytes. Existing blocks take precedence because asking for more rows than they were built for
// would not fit them; without blocks the attribute counts, raised to at least 1.
stlInt32 zlcrFetchCount( zlsStmt * aStmt )
{
    /* the blocks were built when the result arrived; a later PREFETCH_ROWS waits for the next result */
    if( aStmt->mColumnBlocks != NULL )
    {
        return aStmt->mColumnBlockRows;
    }

    return STL_MAX( aStmt->mPrefetchRows, 1 );
}

/* The status byte of the row at the cache index: 1 for a result without columns. */
void zlcrTakeRowStatus( zlsStmt * aStmt )
{
    // The range check also catches the two marker values of the cache index, STL_INT64_MIN and
    // STL_INT64_MAX, which would otherwise be used as array subscripts.
    if( ( aStmt->mCacheRowStatus != NULL ) && ( aStmt->mCacheIndex >= 0 ) &&
        ( aStmt->mCacheIndex < zlcrFetchCount( aStmt ) ) )
    {
        aStmt->mRowStatus = (stlUInt8)aStmt->mCacheRowStatus[aStmt->mCacheIndex];
    }
    else
    {
        aStmt->mRowStatus = 1;
    }
}

/*
 * A long value larger than its buffer gets a new buffer before the old one
 * goes back, so a failed allocation leaves the value as it was; the bytes
 * of a value read so far move over.
 */
stlStatus zlcrReallocLongVaryingMem( cmlHandle     * aHandle,
                                     dtlDataValue  * aDataValue,
                                     stlInt64        aKeepLength,
                                     void          * aCallbackContext,
                                     stlErrorStack * aErrorStack )
{
    zlsStmt  * sStmt = (zlsStmt *)aCallbackContext;
    void     * sBuffer = NULL;
    // A length of 0 still asks for one byte, rounded up to the default alignment, so the
    // allocation is never for zero bytes.
    stlInt64   sSize = STL_ALIGN_DEFAULT( STL_MAX( aDataValue->mLength, 1 ) );
    // The bytes to keep are held to what the old buffer can contain, and a negative count becomes
    // 0; the copy below bounds them by the new size as well.
    stlInt64   sKeep = STL_MIN( STL_MAX( aKeepLength, 0 ), (stlInt64)aDataValue->mBufferSize );

    (void)aHandle;

    // The allocator and mBufferSize take 32-bit sizes, so a negative length or an aligned size
    // above STL_INT32_MAX is refused before the casts below could cut it short.
    STL_TRY_THROW( ( aDataValue->mLength >= 0 ) && ( sSize <= STL_INT32_MAX ), RAMP_ERR_SIZE );

    STL_TRY( stlAllocDynamicMem( &sStmt->mDynamicMem, (stlInt32)sSize, &sBuffer, aErrorStack ) == STL_SUCCESS );

    if( aDataValue->mValue != NULL )
    {
        if( sKeep > 0 )
        {
            stlMemmove( sBuffer, aDataValue->mValue, STL_MIN( sKeep, sSize ) );
        }
        // The old buffer is released only after its bytes are copied, and into the same statement
        // pool it is taken to come from: a value handed to this callback must own memory of
        // mDynamicMem.
        STL_IGNORE( stlFreeDynamicMem( &sStmt->mDynamicMem, aDataValue->mValue ) );
    }
    aDataValue->mValue = sBuffer;
    aDataValue->mBufferSize = (stlInt32)sSize;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Writes the execution's first Fetch, from row 1, as the tail of a message whose earlier commands
// the caller has written; it sends nothing itself. It asks by mPrefetchRows and not by
// zlcrFetchCount, so blocks that still exist do not decide the size. zlcrResFetch reads the
// answer.
stlStatus zlcrReqFetch( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    if( cmlWriteFetchCommand( &aStmt->mDbc->mCmlHandle,
                              CML_CONTROL_TAIL,
                              aStmt->mStmtId,
                              1,
                              STL_MAX( aStmt->mPrefetchRows, 1 ),
                              aErrorStack ) != STL_SUCCESS )
    {
        // A failed write leaves the statement as if past the end, so no stale cached row looks
        // current.
        aStmt->mRowStatus = 0;
        aStmt->mCacheIndex = STL_INT64_MAX;
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

/* Reads one Fetch result into the blocks from index 0. */
static stlStatus zlcrReadFetch( zlsStmt * aStmt, stlBool * aIsSkipped, stlErrorStack * aErrorStack )
{
    stlInt64 sFirstRow = 0;
    stlInt64 sResultSize = -1;
    stlInt8  sClosed = 0;

    // Only the first column's block is reset here, because its row count is the one zlcrCachedRows
    // reads for the whole cache. Clearing it before the read keeps the count of the previous fill
    // from passing for the new one.
    if( aStmt->mColumnBlocks != NULL )
    {
        aStmt->mColumnBlocks->mBlock->mRowCount = 0;
        aStmt->mColumnBlocks->mBlock->mStartIndex = 0;
    }

    // The statement is passed as the callback context, which zlcrReallocLongVaryingMem casts back
    // to reach the statement's memory pool; passing anything else here would break that cast.
    STL_TRY( cmlReadFetchResultGrowing( &aStmt->mDbc->mCmlHandle,
                                        aIsSkipped,
                                        aStmt->mColumnBlocks,
                                        zlcrFetchCount( aStmt ),
                                        zlciGrowColumnBlocks,
                                        &sFirstRow,
                                        &sResultSize,
                                        aStmt->mCacheRowStatus,
                                        &sClosed,
                                        zlcrReallocLongVaryingMem,
                                        aStmt,
                                        aErrorStack ) == STL_SUCCESS );

    // A skipped command carries no result, so the cache position, result size and cursor state
    // keep their earlier values and the caller decides what to do with them.
    if( *aIsSkipped == STL_FALSE )
    {
        aStmt->mCacheFirstRow = sFirstRow;
        // Any size below -1 is folded into -1, the one value the fetch loop tests for an unknown
        // size.
        aStmt->mResultSize = ( sResultSize < -1 ) ? -1 : sResultSize;
        // When the server reports the cursor closed, zlcrClose sees this flag and sends no
        // CloseCursor for it.
        aStmt->mServerCursorClosed = ( sClosed != 0 ) ? 1 : 0;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The first column's block speaks for all columns. A result without blocks counts as 0 rows.
static stlInt64 zlcrCachedRows( zlsStmt * aStmt )
{
    return ( aStmt->mColumnBlocks == NULL ) ? 0 : aStmt->mColumnBlocks->mBlock->mRowCount;
}

// Reads the answer to zlcrReqFetch and puts the cursor before the first row. It converts nothing:
// zlcrFetch later finds these rows in the cache and serves them without another exchange.
stlStatus zlcrResFetch( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    stlBool      sSkipped = STL_FALSE;
    zldDescRec * sRec;

    aStmt->mRowStatus = 1;

    if( zlcrReadFetch( aStmt, &sSkipped, aErrorStack ) != STL_SUCCESS )
    {
        aStmt->mRowStatus = 0;
        aStmt->mCacheIndex = STL_INT64_MAX;
        return STL_FAILURE;
    }

    if( sSkipped == STL_TRUE )
    {
        // The conversion chosen for a column depends on the result's type, so each bound record
        // goes back to the unresolved marker and zlcrConvertRow looks it up again at the next
        // value.
        ZLL_RING_FOREACH( &aStmt->mCurArd->mRecRing, zldDescRec, sRec )
        {
            sRec->mSqlToCFunc = zlvInvalidSqlToC;
        }
        aStmt->mCurrentRow = 0;
        aStmt->mCacheIndex = STL_INT64_MIN;
        aStmt->mCacheRowCount = STL_INT64_MIN;
        aStmt->mRowsetStart = STL_INT64_MIN;
        // A first row of 0 marks the cache as holding nothing, since positions start at 1;
        // zlcrFetch tests for it before it trusts the cached range.
        aStmt->mCacheFirstRow = 0;
        aStmt->mResultSize = -1;
        aStmt->mRowStatus = 1;
        aStmt->mServerCursorClosed = 0;
        return STL_SUCCESS;
    }

    aStmt->mRowsetStart = 0;
    aStmt->mCacheIndex = STL_INT64_MIN;
    aStmt->mCacheRowCount = zlcrCachedRows( aStmt );
    if( aStmt->mCacheRowCount == 0 )
    {
        // An empty result starts out past its end, which zlcrFetch4Imp reads as no data.
        aStmt->mCacheIndex = STL_INT64_MAX;
    }

    return STL_SUCCESS;
}

// Decides whether a Fetch may be repeated on the session that replaced a lost one. It may only
// when the transaction was not lost, the failover type is SELECT and the statement is in a state
// from S5 to S7. In the other cases it pushes the error that tells the application why, and marks
// the cursor as having no current row.
stlBool zlcrCanRetry( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    if( aDbc->mTransactionLost == STL_TRUE )
    {
        zlxPushFailoverError( aDbc, ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK, aErrorStack );
    }
    else if( ( aDbc->mFailoverType == ZLC_FAILOVER_TYPE_SELECT ) &&
             ( aStmt->mStmtState >= ZLS_STATE_S5 ) && ( aStmt->mStmtState <= ZLS_STATE_S7 ) )
    {
        return STL_TRUE;
    }
    else
    {
        zlxPushFailoverError( aDbc, ZLE_ERRCODE_STATEMENT_COMPLETION_UNKNOWN, ZLX_FAILOVER_REISSUE, aErrorStack );
    }

    aStmt->mCurrentRow = 0;
    aStmt->mRowStatus = 0;
    aStmt->mCacheIndex = STL_INT64_MAX;

    return STL_FALSE;
}

/* One Fetch command at aPosition, alone in its message, repeated after a successful failover. */
static stlStatus zlcrRefill( zlcDbc * aDbc, zlsStmt * aStmt, stlInt64 aPosition, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlBool     sSkipped = STL_FALSE;
    stlInt32    sFailovers = 0;

    while( STL_TRUE )
    {
        // The three steps run in order and stop at the first failure, so nothing is read unless
        // the message went out.
        if( ( cmlWriteFetchCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId, aPosition,
                                    zlcrFetchCount( aStmt ), aErrorStack ) == STL_SUCCESS ) &&
            ( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS ) &&
            ( zlcrReadFetch( aStmt, &sSkipped, aErrorStack ) == STL_SUCCESS ) )
        {
            break;
        }

        // The order matters: zlcrCanRetry is asked only once the failover has succeeded, since it
        // pushes its own error when it refuses. A failure that is no lost link therefore keeps the
        // server's error alone.
        if( ( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_FALSE ) ||
            ( zlcrCanRetry( aDbc, aStmt, aErrorStack ) == STL_FALSE ) )
        {
            aStmt->mCurrentRow = 0;
            aStmt->mRowStatus = 0;
            aStmt->mCacheIndex = STL_INT64_MAX;
            return STL_FAILURE;
        }
    }

    if( sSkipped == STL_TRUE )
    {
        // A skipped Fetch counts as zero rows, which zlcrFetch turns into no data or a shortened
        // rowset.
        if( aStmt->mColumnBlocks != NULL )
        {
            aStmt->mColumnBlocks->mBlock->mRowCount = 0;
        }
    }

    return STL_SUCCESS;
}

/* Columns whose cell addresses a rowset works out once; the rest are worked out per value. */
#define ZLCR_PLANNED_COLUMNS  32

/*
 * Where a bound column's cells lie: row 1's cell and the step to the next
 * row, for the data and the indicator.  A column bound as SQL_C_DEFAULT
 * takes its type from its first value, so its cells are worked out per value.
 */
typedef struct zlcrCellTarget
{
    stlBool   mPlanned;
    stlChar * mData;
    stlInt64  mDataStep;
    stlChar * mIndicator;        /* NULL: no StrLen_or_Ind buffer */
    stlInt64  mIndicatorStep;
} zlcrCellTarget;

// Works out the cell addresses once per rowset. Every slot is written, with those past the last
// column left unplanned, and an unbound column still uses up its slot, so slot i always belongs to
// column i + 1.
static void zlcrPlanCellTargets( zlsStmt * aStmt, zlcrCellTarget * aTargets )
{
    zldDesc    * sArd = aStmt->mCurArd;
    zldDescRec * sRec = (zldDescRec *)zllRingGetFirst( &sArd->mRecRing );
    stlInt32     i;

    for( i = 0; i < ZLCR_PLANNED_COLUMNS; i++ )
    {
        aTargets[i].mPlanned = STL_FALSE;
        if( sRec == NULL )
        {
            continue;
        }
        if( ( sRec->mDataPtr != NULL ) && ( sRec->mType != SQL_C_DEFAULT ) )
        {
            aTargets[i].mPlanned       = STL_TRUE;
            aTargets[i].mData          = (stlChar *)zliGetDataBuffer( sArd, sRec, 1 );
            // The step is measured as the distance between the cells of rows 1 and 2, so this code
            // need not know whether binding is by row or by column. With cells 8 bytes apart, row
            // 3 lies at 2 * 8 = 16 bytes past row 1.
            aTargets[i].mDataStep      = (stlChar *)zliGetDataBuffer( sArd, sRec, 2 ) - aTargets[i].mData;
            aTargets[i].mIndicator     = (stlChar *)zliGetIndicatorBuffer( sArd, sRec, 1 );
            aTargets[i].mIndicatorStep = (stlChar *)zliGetIndicatorBuffer( sArd, sRec, 2 ) - aTargets[i].mIndicator;
        }
        sRec = (zldDescRec *)zllRingGetNext( &sArd->mRecRing, sRec );
    }
}

/*
 * Converts the row at the cache index into row aRow of the bound buffers.
 * A conversion that fails marks the row; only a failed lookup fails the call.
 */
static stlStatus zlcrConvertRow( zlsStmt              * aStmt,
                                 const zlcrCellTarget * aTargets,
                                 stlInt64               aRow,
                                 stlBool              * aWithInfo,
                                 stlBool              * aIsError,
                                 stlErrorStack        * aErrorStack )
{
    zldDesc              * sArd = aStmt->mCurArd;
    zldDescRec           * sRec = (zldDescRec *)zllRingGetFirst( &sArd->mRecRing );
    zlcValueBlockNode    * sNode = aStmt->mColumnBlocks;
    const zlcrCellTarget * sTarget;
    dtlDataValue         * sValue;
    void                 * sData;
    SQLLEN               * sIndicator;
    stlInt64               sOffset;
    SQLRETURN              sReturn;
    stlInt32               sColumn = 1;

    *aWithInfo = STL_FALSE;
    *aIsError = STL_FALSE;

    // Descriptor records and column blocks are walked side by side, so record n must describe
    // column n. An unbound column is skipped by continue, which still moves both on.
    for( ; ( sRec != NULL ) && ( sNode != NULL );
         sRec = (zldDescRec *)zllRingGetNext( &sArd->mRecRing, sRec ), sNode = sNode->mNext, sColumn++ )
    {
        if( sRec->mDataPtr == NULL )
        {
            continue;
        }

        sValue = &sNode->mBlock->mValues[aStmt->mCacheIndex];
        sTarget = ( sColumn <= ZLCR_PLANNED_COLUMNS ) ? &aTargets[sColumn - 1] : NULL;

        if( ( sTarget != NULL ) && ( sTarget->mPlanned == STL_TRUE ) )
        {
            sData = sTarget->mData + ( aRow - 1 ) * sTarget->mDataStep;
            sIndicator = ( sTarget->mIndicator == NULL ) ?
                NULL : (SQLLEN *)( sTarget->mIndicator + ( aRow - 1 ) * sTarget->mIndicatorStep );
        }
        else
        {
            // The type must be settled before the address is asked for, because the cell size
            // follows from it. Columns past the planned ones also come here with their type
            // already known.
            if( sRec->mType == SQL_C_DEFAULT )
            {
                STL_TRY( zlrGetDefaultCType( aStmt, sValue, sNode, sRec, aErrorStack ) == STL_SUCCESS );
            }
            sData = zliGetDataBuffer( sArd, sRec, aRow );
            sIndicator = zliGetIndicatorBuffer( sArd, sRec, aRow );
        }

        // A length of 0 is how a null value is stored. It is reported through the indicator, the
        // data cell stays untouched, and without an indicator buffer the row is in error.
        if( sValue->mLength == 0 )
        {
            if( sIndicator != NULL )
            {
                *sIndicator = SQL_NULL_DATA;
                continue;
            }
            STL_IGNORE( zlrAddNullIndicatorError( aStmt, aRow, sColumn, aErrorStack ) );
            *aIsError = STL_TRUE;
            break;
        }

        // The function found is kept in the record, so the lookup runs for the first non-null
        // value and later rows reuse it.
        if( sRec->mSqlToCFunc == zlvInvalidSqlToC )
        {
            STL_TRY( zlvGetSqlToCFunc( aStmt, sValue, sRec->mConciseType, &sRec->mSqlToCFunc,
                                       aErrorStack ) == STL_SUCCESS );
        }

        // A quick path for common conversions; STL_TRUE means the cell is done and the general
        // function is not needed.
        if( zlvConvertCommonCell( aStmt, sRec, sValue, sData, sIndicator ) == STL_TRUE )
        {
            continue;
        }

        sOffset = 0;
        sReturn = SQL_ERROR;
        if( sRec->mSqlToCFunc( aStmt, sNode, sValue, &sOffset, sData, sIndicator, sRec, NULL,
                               &sReturn, aErrorStack ) != STL_SUCCESS )
        {
            STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, aRow, sColumn, aErrorStack ) );
            *aIsError = STL_TRUE;
            // The first failing column ends the row: the columns after it are not converted, and
            // those before it keep what was written.
            break;
        }

        if( sReturn == SQL_SUCCESS_WITH_INFO )
        {
            STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, aRow, sColumn, aErrorStack ) );
            *aWithInfo = STL_TRUE;
        }
        else
        {
            STL_ASSERT( sReturn == SQL_SUCCESS );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* MAX_ROWS lowers a known or unknown result size (compared unsigned, 0 for none). */
static stlInt64 zlcrLimit( zlsStmt * aStmt, stlInt64 aSize )
{
    if( ( aStmt->mMaxRows != 0 ) && ( (stlUInt64)aStmt->mMaxRows < (stlUInt64)aSize ) )
    {
        return aStmt->mMaxRows;
    }

    return aSize;
}

// STL_INT64_MIN has no positive counterpart, and negating it would overflow, so it maps to the
// largest value.
static stlInt64 zlcrAbs( stlInt64 aValue )
{
    return ( aValue < 0 ) ? ( ( aValue == STL_INT64_MIN ) ? STL_INT64_MAX : -aValue ) : aValue;
}

// Serves rows one at a time, from the cache or after a refill. A negative aPosition counts back
// from the end of the result. Running out of rows is a success with aNoData set; a rowset that got
// at least one row before the end is returned short.
stlStatus zlcrFetch( zlcDbc        * aDbc,
                     zlsStmt       * aStmt,
                     stlInt64        aRowsetSize,
                     stlInt64        aPosition,
                     stlBool       * aNoData,
                     stlBool       * aWithInfo,
                     stlErrorStack * aErrorStack )
{
    stlInt64 sPosition = aPosition;
    stlInt64 sRows = 0;
    stlInt64 sErrorRows = 0;
    stlBool  sAnyInfo = STL_FALSE;
    stlBool  sRowInfo = STL_FALSE;
    stlBool  sRowError = STL_FALSE;
    stlBool  sEnded = STL_FALSE;
    stlInt64 sLimit;
    stlInt64 sResolved;
    stlInt64 i;

    zlcrCellTarget sTargets[ZLCR_PLANNED_COLUMNS];

    *aNoData = STL_FALSE;

    zlrInitRowStatusArray( aStmt, aRowsetSize );

    // In this trace mode no row is handed over: the call answers no data without touching the
    // cache or the server.
    if( aStmt->mAutoTrace == ZLCR_AUTOTRACE_TRACEONLY )
    {
        *aNoData = STL_TRUE;
        aStmt->mCurrentRow = 0;
        aStmt->mCacheIndex = STL_INT64_MAX;
        return STL_SUCCESS;
    }

    zlcrPlanCellTargets( aStmt, sTargets );

    for( i = 1; ( i <= aRowsetSize ) && ( sEnded == STL_FALSE ); i++ )
    {
        aStmt->mRowStatus = 1;

        // A sensitive cursor refills for each row, as cached values could be out of date. For
        // others, a cache of 100 rows from row 101 serves position 150 at index 49, while position
        // 201 gives 100, which is outside, and causes a refill.
        if( ( aStmt->mSensitivity != SQL_SENSITIVE ) &&
            ( aStmt->mCacheFirstRow != 0 ) &&
            ( aStmt->mCacheFirstRow <= sPosition ) &&
            ( sPosition - aStmt->mCacheFirstRow < aStmt->mCacheRowCount ) )
        {
            aStmt->mCacheIndex = sPosition - aStmt->mCacheFirstRow;
        }
        else
        {
            // A known size saves the exchange for a row past the end. On the first row sRows is
            // still 0, so the check after the loop reports no data.
            if( ( aStmt->mResultSize != -1 ) && ( aStmt->mResultSize < sPosition ) )
            {
                break;
            }

            STL_TRY( zlcrRefill( aDbc, aStmt, sPosition, aErrorStack ) == STL_SUCCESS );

            if( aStmt->mResultSize != -1 )
            {
                sLimit = zlcrLimit( aStmt, aStmt->mResultSize );
                // The size may have become known only with this refill, so the range is tested
                // again, now with MAX_ROWS applied. Position 0 lies before the first row, and a
                // negative one reaching back beyond the limit does too.
                if( ( sLimit < zlcrAbs( sPosition ) ) || ( sPosition == 0 ) )
                {
                    if( sPosition <= 0 )
                    {
                        *aNoData = STL_TRUE;
                        aStmt->mCurrentRow = 0;
                        aStmt->mCacheIndex = STL_INT64_MIN;
                        return STL_SUCCESS;
                    }
                    if( i == 1 )
                    {
                        *aNoData = STL_TRUE;
                        aStmt->mCurrentRow = 0;
                        aStmt->mCacheIndex = STL_INT64_MAX;
                        return STL_SUCCESS;
                    }
                    /* the rows before the limit are the rowset */
                    break;
                }

                if( sPosition < 0 )
                {
                    // Turns a position from the end into one from the start: with 50 rows, -10
                    // becomes -10 + 50 + 1 = 41. When MAX_ROWS does not cut that row off, the rows
                    // just fetched are the right ones.
                    sResolved = sPosition + aStmt->mResultSize + 1;
                    if( ( aStmt->mMaxRows == 0 ) || ( (stlUInt64)aStmt->mMaxRows >= (stlUInt64)sResolved ) )
                    {
                        sPosition = sResolved;
                    }
                    else
                    {
                        // MAX_ROWS moves the end forward, so the rows fetched are the wrong ones:
                        // with a limit of 20, -10 means 20 - 10 + 1 = 11, and a second refill gets
                        // the rows from there.
                        sPosition = aStmt->mMaxRows + sPosition + 1;
                        STL_TRY( zlcrRefill( aDbc, aStmt, sPosition, aErrorStack ) == STL_SUCCESS );
                    }
                }
            }

            aStmt->mCacheIndex = ( aStmt->mColumnBlocks == NULL ) ? 0 : aStmt->mColumnBlocks->mBlock->mStartIndex;
            aStmt->mCacheRowCount = zlcrCachedRows( aStmt );

            if( aStmt->mCacheRowCount == 0 )
            {
                if( i > 1 )
                {
                    break;
                }
                *aNoData = STL_TRUE;
                aStmt->mCurrentRow = 0;
                aStmt->mCacheIndex = ( sPosition >= 0 ) ? STL_INT64_MAX : STL_INT64_MIN;
                return STL_SUCCESS;
            }
        }

        if( i == 1 )
        {
            // Taken after the refill, when a negative position may have been replaced by the
            // resolved one.
            aStmt->mRowsetStart = sPosition;
        }

        zlcrTakeRowStatus( aStmt );

        /* MAX_ROWS met inside the cache */
        if( ( aStmt->mMaxRows != 0 ) && ( aStmt->mMaxRows < aStmt->mCacheIndex + aStmt->mCacheFirstRow ) )
        {
            aStmt->mResultSize = aStmt->mMaxRows;
            if( i == 1 )
            {
                *aNoData = STL_TRUE;
                aStmt->mCurrentRow = 0;
                aStmt->mCacheIndex = STL_INT64_MAX;
                return STL_SUCCESS;
            }
            break;
        }

        sRowInfo = STL_FALSE;
        sRowError = STL_FALSE;
        // A deleted row has no values to hand over, and with SQL_RD_ON not set the cursor only
        // moves; both still count as rows and get a status.
        if( ( aStmt->mRowStatus != CML_ROW_STATUS_DELETED ) && ( aStmt->mRetrieveData == SQL_RD_ON ) )
        {
            STL_TRY( zlcrConvertRow( aStmt, sTargets, i, &sRowInfo, &sRowError, aErrorStack ) == STL_SUCCESS );
        }

        // A row in error does not end the rowset: it is counted and marked, and the next row is
        // tried.
        if( sRowError == STL_TRUE )
        {
            sErrorRows++;
            zlrSetRowStatus( aStmt, i, SQL_ROW_ERROR );
        }
        else
        {
            switch( aStmt->mRowStatus )
            {
                case CML_ROW_STATUS_ADDED:
                    zlrSetRowStatus( aStmt, i, SQL_ROW_ADDED );
                    break;
                case CML_ROW_STATUS_UPDATED:
                    zlrSetRowStatus( aStmt, i, SQL_ROW_UPDATED );
                    break;
                case CML_ROW_STATUS_DELETED:
                    zlrSetRowStatus( aStmt, i, SQL_ROW_DELETED );
                    break;
                // Warnings show in the status array only for an ordinary row; for added, updated
                // or deleted rows that status wins, and sAnyInfo still carries the warning to the
                // caller.
                default:
                    zlrSetRowStatus( aStmt, i, ( sRowInfo == STL_TRUE ) ? SQL_ROW_SUCCESS_WITH_INFO : SQL_ROW_SUCCESS );
                    break;
            }
        }
        if( sRowInfo == STL_TRUE )
        {
            sAnyInfo = STL_TRUE;
        }

        // Error and deleted rows count as well, because they take a place in the buffers.
        sRows = i;
        sPosition++;
        zldDiagSetCursorRowCount( &aStmt->mDiag, sPosition );
    }

    // Stored before the test for an empty rowset, so leaving the loop without a row reports 0.
    if( aStmt->mIrd.mRowsProcessedPtr != NULL )
    {
        *aStmt->mIrd.mRowsProcessedPtr = sRows;
    }

    /* a rowset without a row is the end of the result, never a success */
    if( sRows == 0 )
    {
        *aNoData = STL_TRUE;
        aStmt->mCurrentRow = 0;
        aStmt->mCacheIndex = STL_INT64_MAX;
        return STL_SUCCESS;
    }

    // The call fails when error rows fill the whole requested rowset: 10 out of 10 fail it, while
    // 9 out of 10 give success with info.
    STL_TRY_THROW( sErrorRows < aRowsetSize, RAMP_ERR_ALL_ROWS );

    if( aWithInfo != NULL )
    {
        *aWithInfo = ( ( sAnyInfo == STL_TRUE ) || ( sErrorRows > 0 ) ) ? STL_TRUE : STL_FALSE;
    }
    // The current row becomes the first of the rowset, while the cache index stays where the loop
    // left it.
    aStmt->mCurrentRow = aStmt->mRowsetStart;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ALL_ROWS )
    {
        /* the rows' own records tell why */
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlcrFetch4Imp( zlcDbc * aDbc, zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack )
{
    (void)aDbc;

    *aNoData = STL_FALSE;
    // Past the end there is nothing to move to, so this is answered as no data before any field
    // changes.
    if( aStmt->mCacheIndex == STL_INT64_MAX )
    {
        *aNoData = STL_TRUE;
        return STL_SUCCESS;
    }

    aStmt->mRowsetStart = ( aStmt->mRowsetStart == STL_INT64_MIN ) ? 1
                                                                    : aStmt->mRowsetStart + aStmt->mCacheRowCount;

    stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION, NULL, aErrorStack );

    return STL_FAILURE;
}
