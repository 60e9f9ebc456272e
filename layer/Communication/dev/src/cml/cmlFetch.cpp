/*
 * cmlFetch.cpp: the Fetch command and its result, which carries blocks of
 * rows straight into the caller's value blocks.
 */
#include <cmpProtocol.h>

// Writes the request for rows as a statement id, a position and a count, and decodes the reply row
// by row into a list of column blocks that share one row index. The reply reader can work with
// blocks of fixed size or enlarge them through a callback while rows arrive. New rows go after
// those the first block already counts, and that block's row count moves forward once the reply
// has been read through. A reply that ends in a server error still keeps the rows that came before
// it.
stlStatus cmlWriteFetchCommand( cmlHandle     * aHandle,
                                stlInt8         aControl,
                                stlInt64        aStatementId,
                                stlInt64        aPosition,
                                stlInt32        aCount,
                                stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, CML_COMMAND_FETCH, aControl, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aPosition, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aCount, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Rows every column's block can take: the smallest value count. */
static stlInt32 cmlFetchCapacity( zlcValueBlockNode * aColumnNode )
{
    // Starting at the maximum lets the first block set the value; with no columns the loop does
    // not run, so the answer must already be 0. Blocks of 100 and 80 values give 80.
    stlInt32 sCapacity = ( aColumnNode == NULL ) ? 0 : STL_INT32_MAX;

    for( zlcValueBlockNode * sNode = aColumnNode; sNode != NULL; sNode = sNode->mNext )
    {
        sCapacity = STL_MIN( sCapacity, sNode->mBlock->mValueCount );
    }

    // A negative value count becomes 0, so callers can compare row indexes with the result without
    // a sign check.
    return STL_MAX( sCapacity, 0 );
}

// Fixed-size variant: with no growth callback the row limit is the capacity the blocks have now,
// and a reply with more rows than that fails.
stlStatus cmlReadFetchResult( cmlHandle                 * aHandle,
                              stlBool                   * aIsSkipped,
                              zlcValueBlockNode         * aColumnNode,
                              stlInt64                  * aFirstRowIdx,
                              stlInt64                  * aLastRowIdx,
                              stlInt8                   * aRowStatus,
                              stlInt8                   * aIsCursorClosed,
                              cmlReallocLongVaryingFunc   aReallocFunc,
                              void                      * aCallbackContext,
                              stlErrorStack             * aErrorStack )
{
    return cmlReadFetchResultGrowing( aHandle, aIsSkipped, aColumnNode, cmlFetchCapacity( aColumnNode ), NULL,
                                      aFirstRowIdx, aLastRowIdx, aRowStatus, aIsCursorClosed, aReallocFunc,
                                      aCallbackContext, aErrorStack );
}

// Reads the reply as a first row number, then blocks of rows, each led by its row count. A count
// of 0 ends the rows normally and a negative one announces a server error. The grow callback may
// move a block's values, which are looked up again for each row, but it must leave the first block
// itself in place because its address is kept from the start. aRowStatus is not enlarged here, so
// it needs room for as many rows as the blocks may grow to.
stlStatus cmlReadFetchResultGrowing( cmlHandle                 * aHandle,
                                     stlBool                   * aIsSkipped,
                                     zlcValueBlockNode         * aColumnNode,
                                     stlInt32                    aAskedRows,
                                     cmlGrowBlocksFunc           aGrowFunc,
                                     stlInt64                  * aFirstRowIdx,
                                     stlInt64                  * aLastRowIdx,
                                     stlInt8                   * aRowStatus,
                                     stlInt8                   * aIsCursorClosed,
                                     cmlReallocLongVaryingFunc   aReallocFunc,
                                     void                      * aCallbackContext,
                                     stlErrorStack             * aErrorStack )
{
    cmpCursor           sCursor;
    stlBool             sIsDone     = STL_FALSE;
    stlInt32            sIgnored    = 0;
    stlInt64            sFirstRow   = 0;
    // The first block alone carries the row count for the whole column list.
    zlcValueBlock     * sFirstBlock = ( aColumnNode == NULL ) ? NULL : aColumnNode->mBlock;
    stlInt32            sCapacity;
    stlInt32            sLimit;
    stlInt32            sWanted;
    stlInt32            sRowIdx;
    stlInt32            sBlockRows  = 0;
    stlInt8             sStatus     = 0;
    stlInt8             sCount      = 0;
    stlStatus           sOutcome    = STL_SUCCESS;
    zlcValueBlockNode * sNode;
    stlInt32            i;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // When there is nothing further to read the call succeeds, with the row numbers, statuses and
    // row count left as they were.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    sCapacity = cmlFetchCapacity( aColumnNode );
    /* without columns no row has a place, however many were asked for */
    sLimit    = ( ( aGrowFunc == NULL ) || ( aColumnNode == NULL ) ) ? sCapacity : STL_MAX( aAskedRows, sCapacity );
    // Reading resumes after the rows already held: a row count of 20 puts the next row at index
    // 20.
    sRowIdx   = ( sFirstBlock == NULL ) ? 0 : sFirstBlock->mRowCount;
    STL_TRY_THROW( ( sRowIdx >= 0 ) && ( sRowIdx <= sCapacity ), RAMP_ERR_ROW_COUNT );

    // This number has to be consumed to reach the first row number behind it; its value is not
    // used.
    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, &sIgnored, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt64( aHandle, &sCursor, &sFirstRow, aErrorStack ) == STL_SUCCESS );
    /* rows count from 1, and every row the arrays can take has a number */
    STL_TRY_THROW( ( sFirstRow >= 0 ) && ( sFirstRow <= STL_INT64_MAX - sLimit ), RAMP_ERR_FIRST_ROW );
    *aFirstRowIdx = sFirstRow;

    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, &sBlockRows, aErrorStack ) == STL_SUCCESS );

    while( sBlockRows > 0 )
    {
        /* the block's count says how many rows come: room for them, doubling, up to what was asked for */
        if( ( sCapacity < sLimit ) && ( (stlInt64)sRowIdx + sBlockRows > sCapacity ) )
        {
            // With 100 values, 100 rows held and a limit of 1000, a block of 50 needs 150, so
            // doubling wins and 200 is asked for; a block of 250 asks for 350. The limit caps
            // both.
            sWanted = (stlInt32)STL_MIN( (stlInt64)sLimit,
                                         STL_MAX( (stlInt64)sRowIdx + sBlockRows, 2 * (stlInt64)sCapacity ) );
            STL_TRY_THROW( aGrowFunc( aColumnNode, sWanted, aCallbackContext, aErrorStack ) == STL_SUCCESS,
                           RAMP_ERR_GROW );
            // The capacity is measured again from the blocks, since a callback that reports
            // success may still have left one column short.
            sCapacity = cmlFetchCapacity( aColumnNode );
            STL_TRY_THROW( sCapacity >= sWanted, RAMP_ERR_GROWN );
        }

        for( i = 0; i < sBlockRows; i++ )
        {
            STL_TRY( cmpReadByte( aHandle, &sCursor, &sStatus, aErrorStack ) == STL_SUCCESS );

            STL_TRY_THROW( ( sStatus >= CML_ROW_STATUS_SUCCESS ) && ( sStatus <= CML_ROW_STATUS_DELETED ),
                           RAMP_ERR_ROW_STATUS );
            /* the arrays hold as many rows as the Fetch asked for */
            STL_TRY_THROW( sRowIdx < sCapacity, RAMP_ERR_TOO_MANY_ROWS );

            /* every row keeps its own status: a deleted row is never taken for a valid one */
            if( aRowStatus != NULL )
            {
                aRowStatus[sRowIdx] = sStatus;
            }

            // A deleted row sends its status byte and no values. It still takes up an index, and
            // its cells keep whatever they held before.
            if( sStatus != CML_ROW_STATUS_DELETED )
            {
                for( sNode = aColumnNode; sNode != NULL; sNode = sNode->mNext )
                {
                    STL_TRY( cmpReadValue( aHandle,
                                           &sCursor,
                                           &sNode->mBlock->mValues[sRowIdx],
                                           STL_TRUE,
                                           aReallocFunc,
                                           aCallbackContext,
                                           aErrorStack ) == STL_SUCCESS );
                }
            }

            sRowIdx++;
        }

        STL_TRY( cmpReadVarInt32( aHandle, &sCursor, &sBlockRows, aErrorStack ) == STL_SUCCESS );
    }

    // The last row number and the closed flag are set only on this normal ending, so a caller must
    // not rely on them after a failure.
    if( sBlockRows == 0 )
    {
        STL_TRY( cmpReadVarInt64( aHandle, &sCursor, aLastRowIdx, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadByte( aHandle, &sCursor, aIsCursorClosed, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        /* the fetch failed part-way: the rows before stay, the reasons follow */
        STL_TRY( cmpReadByte( aHandle, &sCursor, &sCount, aErrorStack ) == STL_SUCCESS );
        // The count is a signed byte, and a negative one is taken as no diagnostics.
        sCount = STL_MAX( sCount, 0 );
        STL_TRY( cmpReadDiagnostics( aHandle, &sCursor, sCount, aErrorStack ) == STL_SUCCESS );
        if( sCount == 0 )
        {
            // Without this the caller would get a failure with no reason on the stack.
            cmpPushFailureWithoutDiagnostics( aErrorStack );
        }
        // The failure is only noted here, because the row count must still be stored and the
        // reading closed before returning.
        sOutcome = STL_FAILURE;
    }

    if( sFirstBlock != NULL )
    {
        // The count is stored only now, so an error that jumps out earlier leaves the block
        // counting the rows it had before the call, even if later cells were overwritten.
        sFirstBlock->mRowCount = sRowIdx;
    }

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    return sOutcome;

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ROW_COUNT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "the first column block's row count is outside its values",
                      aErrorStack );
        /* the result stays unread */
        aHandle->mIsBroken = STL_TRUE;
    }

    STL_CATCH( RAMP_ERR_GROW )
    {
        /* the rows stay unread */
        aHandle->mIsBroken = STL_TRUE;
    }

    STL_CATCH( RAMP_ERR_GROWN )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "the column blocks did not grow to the rows asked for",
                      aErrorStack );
        aHandle->mIsBroken = STL_TRUE;
    }

    STL_CATCH( RAMP_ERR_FIRST_ROW )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a first row number outside the result", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_ROW_STATUS )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "an unknown row status", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_TOO_MANY_ROWS )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "more rows than the fetch asked for", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}
