/*
 * ztqQueryHistory.cpp: the numbered ring of the SQL statements and PSM
 * blocks that were run, its listing, re-running an entry and resizing.
 */
#include <ztqDef.h>
#include <ztqQueryHistory.h>
#include <ztqCmdParser.h>
#include <ztqCommandLoop.h>
#include <ztqDisplay.h>
#include <ztqRecognize.h>

ztqHistoryItem * gZtqHistoryQueue = NULL;
stlInt64         gZtqHistoryTop   = 1;

/* Set while an entry runs: an entry that runs entries would never end. */
static stlBool   gZtqHistoryRunning = STL_FALSE;

ztqTargetColumn gZtqHistoryTargetColumn[2] =
{
    {
        "ID",                           /* mName */
        "%*s",                          /* mFormat */
        ZTQ_HISTORY_ID_BUFFER_SIZE,     /* mBufferSize */
        NULL,                           /* mValueBuf: set while printing */
        SQL_VARCHAR,                    /* mSqlType */
        0,                              /* mIndicator */
        ZTQ_ALIGN_RIGHT,                /* mAlign */
        ZTQ_DATETIME_KIND_NONE,         /* mDateTimeKind */
        0,                              /* mLeadingPrecision */
        0,                              /* mSecondPrecision */
        NULL,                           /* mFetchCells: not fetched */
        0,                              /* mFetchCellSize */
        NULL                            /* mFetchIndicators */
    },
    {
        "SQL",
        "%-*s",
        ZTQ_HISTORY_SQL_BUFFER_SIZE,
        NULL,
        SQL_VARCHAR,
        0,
        ZTQ_ALIGN_LEFT,
        ZTQ_DATETIME_KIND_NONE,
        0,
        0,
        NULL,
        0,
        NULL
    }
};

/* Login scripts run before the ring is made: until then there is none. */
static stlInt32 ztqHistorySlots()
{
    return ( gZtqHistoryQueue == NULL ) ? 0 : gZtqHistorySize;
}

/*
 * Slots start empty and without a text buffer: a ring of 100000 entries
 * costs its slots, not 100000 buffers, until it fills.
 */
stlStatus ztqAllocHistoryQueue( ztqHistoryItem ** aQueue, stlInt32 aCount, stlErrorStack * aErrorStack )
{
    ztqHistoryItem * sQueue = NULL;

    *aQueue = NULL;
    STL_TRY( stlAllocHeap( (void **)&sQueue, STL_SIZEOF( ztqHistoryItem ) * aCount, aErrorStack ) == STL_SUCCESS );
    stlMemset( sQueue, 0x00, STL_SIZEOF( ztqHistoryItem ) * aCount );
    *aQueue = sQueue;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

void ztqFreeHistoryQueue( ztqHistoryItem * aQueue, stlInt32 aCount )
{
    stlInt32 i;

    if( aQueue == NULL )
    {
        return;
    }
    for( i = 0; i < aCount; i++ )
    {
        if( aQueue[i].mText != NULL )
        {
            stlFreeHeap( aQueue[i].mText );
        }
    }
    stlFreeHeap( aQueue );
}

stlStatus ztqInitHistory( stlErrorStack * aErrorStack )
{
    ztqDestHistory();
    gZtqHistoryTop  = 1;
    gZtqHistorySize = ZTQ_DEFAULT_HISTORY_SIZE;
    return ztqAllocHistoryQueue( &gZtqHistoryQueue, gZtqHistorySize, aErrorStack );
}

void ztqDestHistory()
{
    ztqFreeHistoryQueue( gZtqHistoryQueue, gZtqHistorySize );
    gZtqHistoryQueue = NULL;
}

/* A slot too small for the text gets a buffer of exactly its size; one that fails leaves the slot empty. */
stlStatus ztqSetHistoryCommand( ztqHistoryItem * aItem,
                                const stlChar  * aCommand,
                                stlInt64         aNum,
                                stlErrorStack  * aErrorStack )
{
    stlInt64 sSize = stlStrlen( aCommand ) + 1;

    if( aItem->mCapacity < sSize )
    {
        if( aItem->mText != NULL )
        {
            stlFreeHeap( aItem->mText );
        }
        aItem->mText     = NULL;
        aItem->mCapacity = 0;
        aItem->mNum      = 0;
        STL_TRY( stlAllocHeap( (void **)&aItem->mText, sSize, aErrorStack ) == STL_SUCCESS );
        aItem->mCapacity = sSize;
    }

    stlMemmove( aItem->mText, aCommand, sSize );
    aItem->mNum = aNum;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus ztqAddHistory( stlChar * aCommand, stlErrorStack * aErrorStack )
{
    if( ztqHistorySlots() == 0 )
    {
        return STL_SUCCESS;
    }

    STL_TRY( ztqSetHistoryCommand( &gZtqHistoryQueue[gZtqHistoryTop % gZtqHistorySize],
                                   aCommand,
                                   gZtqHistoryTop,
                                   aErrorStack ) == STL_SUCCESS );
    gZtqHistoryTop++;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* The text of entry aNum (0: the most recent), or NULL when the ring no longer holds it. */
void ztqGetCommandFromHistoryByNum( stlInt64 aNum, stlChar ** aCommand )
{
    ztqHistoryItem * sItem;

    *aCommand = NULL;

    if( ( ztqHistorySlots() == 0 ) || ( aNum < 0 ) )
    {
        return;
    }
    if( aNum == 0 )
    {
        aNum = gZtqHistoryTop - 1;
    }
    sItem = &gZtqHistoryQueue[aNum % gZtqHistorySize];
    if( ( aNum > 0 ) && ( sItem->mNum == aNum ) )
    {
        *aCommand = sItem->mText;
    }
}

/*
 * Runs a copy of the entry: the recogniser may put a backslash in front of
 * a bare tool word and the runners cut the text in place, and the entry
 * itself may go while it runs (\set history).
 */
stlStatus ztqExecHistory( stlInt64 aNum, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    stlChar  * sEntry = NULL;
    stlChar  * sText  = NULL;
    stlInt64   sLength;
    stlStatus  sStatus;

    STL_TRY_THROW( gZtqHistoryRunning == STL_FALSE, RAMP_ERR_NESTED );

    ztqGetCommandFromHistoryByNum( aNum, &sEntry );
    STL_TRY_THROW( sEntry != NULL, RAMP_FINISH );

    /* one byte more for the backslash, one for the NUL */
    sLength = stlStrlen( sEntry );
    STL_TRY_THROW( sLength + 2 < STL_REGION_MAX_ALLOC_SIZE, RAMP_ERR_TOO_LONG );
    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sLength + 2 ), (void **)&sText, aErrorStack )
             == STL_SUCCESS );
    stlMemmove( sText, sEntry, sLength + 1 );

    gZtqHistoryRunning = STL_TRUE;
    if( ztqIsVELSQLCommand( sText ) == STL_TRUE )
    {
        sStatus = ztqProcessCommand( sText, aAllocator, aErrorStack );
    }
    else
    {
        sStatus = ztqProcessSqlText( sText, aAllocator, aErrorStack );
    }
    gZtqHistoryRunning = STL_FALSE;

    return sStatus;

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NESTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT,
                      "a history entry cannot run history entries", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* Prints the page's rows, its header first. */
static stlStatus ztqPrintHistoryPage( ztqRowBuffer  * aRowBuffer,
                                      stlInt32        aRows,
                                      stlRegionMem  * aAllocator,
                                      stlErrorStack * aErrorStack )
{
    stlInt32 r;

    ztqPrintTableHeader( aRowBuffer, gZtqHistoryTargetColumn );
    for( r = 0; r < aRows; r++ )
    {
        STL_TRY( ztqPrintRowString( aRowBuffer, gZtqHistoryTargetColumn, r, aAllocator, aErrorStack )
                 == STL_SUCCESS );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Oldest to newest, in pages of PAGESIZE rows, each with its header. */
stlStatus ztqPrintHistory( stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    ztqTargetColumn * sColumns   = gZtqHistoryTargetColumn;
    ztqRowBuffer    * sRowBuffer = NULL;
    ztqHistoryItem  * sItem;
    stlChar           sId[ZTQ_HISTORY_ID_BUFFER_SIZE];
    stlChar         * sShown = NULL;
    stlInt64          sLength;
    stlInt32          sRows = 0;
    stlInt32          sColumn;
    stlInt32          i;

    STL_TRY( ztqAllocRowBuffer( &sRowBuffer, STL_ARRAY_SIZE( gZtqHistoryTargetColumn ), gZtqPageSize, sColumns,
                                aAllocator, aErrorStack ) == STL_SUCCESS );

    sColumns[0].mValueBuf = sId;

    for( i = 0; i < ztqHistorySlots(); i++ )
    {
        sItem = &gZtqHistoryQueue[( gZtqHistoryTop + i ) % gZtqHistorySize];
        if( sItem->mNum == 0 )
        {
            continue;
        }

        /* an entry that is a connect is shown as its echo was, on every line it spans */
        sLength = stlStrlen( sItem->mText );
        STL_TRY_THROW( sLength + 1 < STL_REGION_MAX_ALLOC_SIZE, RAMP_ERR_TOO_LONG );
        STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sLength + 1 ), (void **)&sShown, aErrorStack )
                 == STL_SUCCESS );
        stlMemmove( sShown, sItem->mText, sLength + 1 );
        ztqMaskConnectCommand( sShown );

        sColumns[0].mIndicator = stlSnprintf( sId, STL_SIZEOF( sId ), "%ld", sItem->mNum );
        sColumns[1].mValueBuf  = sShown;
        sColumns[1].mIndicator = (SQLLEN)sLength;
        for( sColumn = 0; sColumn < STL_ARRAY_SIZE( gZtqHistoryTargetColumn ); sColumn++ )
        {
            STL_TRY( ztqMakeColString( &sRowBuffer->mColumns[sColumn], sRows, &sColumns[sColumn], aErrorStack )
                     == STL_SUCCESS );
        }
        sRows++;

        if( sRows == sRowBuffer->mRowCapacity )
        {
            STL_TRY( ztqPrintHistoryPage( sRowBuffer, sRows, aAllocator, aErrorStack ) == STL_SUCCESS );
            ztqSetInitRowStringLen( sRowBuffer, sColumns );
            sRows = 0;
            /* gathered with the page, as a result's pages are: one write per page */
            ztqPaintText( NULL, "\n" );
        }
    }

    if( sRows > 0 )
    {
        STL_TRY( ztqPrintHistoryPage( sRowBuffer, sRows, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    sColumns[0].mValueBuf = NULL;
    sColumns[1].mValueBuf = NULL;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
    }
    STL_FINISH;
    sColumns[0].mValueBuf = NULL;
    sColumns[1].mValueBuf = NULL;
    return STL_FAILURE;
}

/* Every entry empty, numbering from 1 again; the size stays. */
void ztqClearHistoryBuffer()
{
    stlInt32 i;

    for( i = 0; i < ztqHistorySlots(); i++ )
    {
        gZtqHistoryQueue[i].mNum = 0;
        if( gZtqHistoryQueue[i].mText != NULL )
        {
            gZtqHistoryQueue[i].mText[0] = '\0';
        }
    }
    gZtqHistoryTop = 1;
}

/*
 * Entries move, oldest first, to slot number modulo the new size, so a
 * smaller ring keeps the newest; their texts move with them and only the
 * new ring is allocated, so a failure leaves the old ring as it was.
 */
stlStatus ztqSetHistoryBufferSize( stlInt64 aSize, stlErrorStack * aErrorStack )
{
    ztqHistoryItem * sQueue = NULL;
    ztqHistoryItem * sFrom;
    ztqHistoryItem * sTo;
    stlInt32         i;

    STL_ASSERT( ( aSize >= 0 ) && ( aSize <= ZTQ_MAX_HISTORY_SIZE ) );

    if( aSize > 0 )
    {
        STL_TRY( ztqAllocHistoryQueue( &sQueue, (stlInt32)aSize, aErrorStack ) == STL_SUCCESS );

        for( i = 0; i < ztqHistorySlots(); i++ )
        {
            sFrom = &gZtqHistoryQueue[( gZtqHistoryTop + i ) % gZtqHistorySize];
            if( sFrom->mNum == 0 )
            {
                continue;
            }
            sTo = &sQueue[sFrom->mNum % aSize];
            if( sTo->mText != NULL )
            {
                stlFreeHeap( sTo->mText );
            }
            *sTo = *sFrom;
            sFrom->mNum      = 0;
            sFrom->mCapacity = 0;
            sFrom->mText     = NULL;
        }
    }

    ztqFreeHistoryQueue( gZtqHistoryQueue, gZtqHistorySize );
    gZtqHistoryQueue = sQueue;
    gZtqHistorySize  = (stlInt32)aSize;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdExecHistory )
{
    (void)aCmdStr;

    return ztqExecHistory( ((ztqCmdNumberTree *)aCmdTree)->mNumber, aAllocator, aErrorStack );
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetHistory )
{
    stlInt64 sSize = ((ztqCmdNumberTree *)aCmdTree)->mNumber;

    (void)aCmdStr;
    (void)aAllocator;

    STL_TRY_THROW( sSize <= ZTQ_MAX_HISTORY_SIZE, RAMP_ERR_RANGE );

    if( sSize < 0 )
    {
        ztqClearHistoryBuffer();
        return STL_SUCCESS;
    }
    return ztqSetHistoryBufferSize( sSize, aErrorStack );

    STL_CATCH( RAMP_ERR_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_HISTORY, NULL, aErrorStack, ZTQ_MAX_HISTORY_SIZE );
    }
    STL_FINISH;
    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintHistory )
{
    (void)aCmdTree;
    (void)aCmdStr;

    return ztqPrintHistory( aAllocator, aErrorStack );
}
