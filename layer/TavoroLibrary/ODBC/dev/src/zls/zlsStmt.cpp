/*
 * zlsStmt.cpp: statement handles with their four implicit descriptors,
 * and closing, unbinding and resetting them.
 */
#include <zlDef.h>
#include <zls.h>
#include <zld.h>
#include <zlcs.h>
#include <zlr.h>

// Statements are built, closed, reset and destroyed here, together with the four descriptors
// embedded in each. zlsAlloc sets up the memory, the server's side and the diagnostics, and puts
// the statement in its connection's ring; zlsFree takes the same things down. In between, zlsClear
// closes the cursor, unbinds columns or resets parameters, and moves the statement and, under
// autocommit, the connection to the state that follows. That last step walks the ring through
// zlsHasOpenCursor, so the states of all statements of a connection matter to it. Warnings and
// failover notes are held in mReports until they are told.
static const stlInt16 gZlsDescTypes[] =
{
    ZLD_DESC_TYPE_ARD, ZLD_DESC_TYPE_APD, ZLD_DESC_TYPE_IRD, ZLD_DESC_TYPE_IPD
};

// The index follows the order of gZlsDescTypes: 0 ARD, 1 APD, 2 IRD, 3 IPD. zlsAlloc pairs the two
// by position, so changing one order without the other would give descriptors the wrong type,
// which zlsCheckStmtInvariant rejects.
static zldDesc * zlsGetDesc( zlsStmt * aStmt, stlInt32 aIndex )
{
    switch( aIndex )
    {
        case 0:
            return &aStmt->mArd;
        case 1:
            return &aStmt->mApd;
        case 2:
            return &aStmt->mIrd;
        default:
            return &aStmt->mIpd;
    }
}

// sState records how far the construction has come, and the failure path undoes just that much.
// *aStmt is written only on success, so after a failure the caller's handle is unchanged.
stlStatus zlsAlloc( zlcDbc * aDbc, zlsStmt ** aStmt, stlErrorStack * aErrorStack )
{
    zlsStmt  * sStmt = NULL;
    stlInt32   sDescCount = 0;
    stlInt32   sState = 0;
    stlInt32   i;

    STL_TRY( stlAllocHeap( (void **)&sStmt, STL_SIZEOF( zlsStmt ), aErrorStack ) == STL_SUCCESS );
    // Fields not named below rely on this zero fill, among them mConcurrency, mCursorType and
    // mAutoTrace, whose zero zlsFailover reads as not set by the application.
    stlMemset( sStmt, 0, STL_SIZEOF( zlsStmt ) );
    sState = 1;

    STL_TRY( zldDiagInit( SQL_HANDLE_STMT, sStmt, aErrorStack ) == STL_SUCCESS );
    sState = 2;

    // The link points to its own statement until zllRingAddLast joins it to the connection's ring.
    sStmt->mStmtLink.mNext = sStmt;
    sStmt->mStmtLink.mPrev = sStmt;
    sStmt->mDbc = aDbc;
    sStmt->mStmtId = -1;
    sStmt->mRowsetSize = 1;
    sStmt->mRowCount = 0;
    sStmt->mParamCount = -1;
    sStmt->mUsedParamCount = -1;
    sStmt->mOutParamCount = -1;
    sStmt->mStmtState = ZLS_STATE_S1;
    // These four are copied from the connection now; a later change there does not reach this
    // statement through them.
    sStmt->mPrefetchRows = aDbc->mPrefetchRows;
    sStmt->mMaxRows = aDbc->mMaxRows;
    sStmt->mLengthUnit = aDbc->mLengthUnit;
    sStmt->mMetadataId = aDbc->mMetadataId;
    sStmt->mDescribeNeeded = STL_TRUE;
    // Zero would be a real choice here, SQL_UNSPECIFIED, so the defaults have to be written out.
    // zlsFailover compares with SQL_INSENSITIVE and -1 to see whether these attributes need
    // applying again.
    sStmt->mSensitivity = SQL_INSENSITIVE;
    sStmt->mHoldability = -1;
    sStmt->mSavedSensitivity = SQL_INSENSITIVE;
    sStmt->mSavedHoldability = -1;
    sStmt->mPreparedSensitivity = SQL_INSENSITIVE;
    sStmt->mPreparedHoldability = -1;
    sStmt->mQueryTimeout = -1;
    sStmt->mRetrieveData = SQL_RD_ON;
    sStmt->mCursorName[0] = '\0';

    for( i = 0; i < STL_ARRAY_SIZE( gZlsDescTypes ); i++ )
    {
        zldDescInit( sStmt, zlsGetDesc( sStmt, i ), gZlsDescTypes[i] );
        STL_TRY( zldDiagInit( SQL_HANDLE_DESC, zlsGetDesc( sStmt, i ), aErrorStack ) == STL_SUCCESS );
        // Counts only descriptors whose diagnostics were set up. If the third one fails, the count
        // is 2 and the cleanup finishes indexes 1 and 0 only.
        sDescCount++;
    }
    sStmt->mCurArd = &sStmt->mArd;
    sStmt->mCurApd = &sStmt->mApd;

    STL_TRY( stlCreateDynamicAllocator( &sStmt->mDynamicMem,
                                        ZLS_DYNAMIC_CHUNK_SIZE,
                                        ZLS_DYNAMIC_CHUNK_SIZE,
                                        aErrorStack ) == STL_SUCCESS );
    sState = 3;

    STL_TRY( stlCreateRegionAllocator( &sStmt->mRegionMem,
                                       ZLS_REGION_CHUNK_SIZE,
                                       ZLS_REGION_CHUNK_SIZE,
                                       aErrorStack ) == STL_SUCCESS );
    sState = 4;

    stlMemset( &sStmt->mGetDataRec, 0, STL_SIZEOF( zldDescRec ) );
    sStmt->mGetDataOffset = 0;
    sStmt->mGetDataColumn = 0;

    // Only a connection without statements so far moves on; one already in the statement or
    // transaction state keeps it.
    if( aDbc->mState == ZLC_STATE_CONNECTED )
    {
        aDbc->mState = ZLC_STATE_STATEMENT;
    }

    STL_TRY( zlcsAlloc( aDbc, sStmt, aErrorStack ) == STL_SUCCESS );

    // Joined to the ring after the last step that can fail, so the failure path never has to
    // unlink it and no walk over the ring meets a half-built statement.
    zllRingAddLast( &aDbc->mStmtRing, sStmt );

    sStmt->mHandleType = ZLL_HANDLE_TYPE_STMT;

    *aStmt = sStmt;

    return STL_SUCCESS;

    STL_FINISH;

    // Each case releases what its stage added and falls through to the earlier ones. At state 3,
    // for instance, the dynamic allocator goes first, then the descriptor and statement
    // diagnostics, then the statement's memory.
    switch( sState )
    {
        case 4:
            STL_IGNORE( stlDestroyRegionAllocator( &sStmt->mRegionMem ) );
            /* fall through */
        case 3:
            STL_IGNORE( stlDestroyDynamicAllocator( &sStmt->mDynamicMem, aErrorStack ) );
            /* fall through */
        case 2:
            for( i = sDescCount - 1; i >= 0; i-- )
            {
                STL_IGNORE( zldDiagFini( SQL_HANDLE_DESC, zlsGetDesc( sStmt, i ), aErrorStack ) );
            }
            STL_IGNORE( zldDiagFini( SQL_HANDLE_STMT, sStmt, aErrorStack ) );
            /* fall through */
        case 1:
            stlFreeHeap( sStmt );
            break;
        default:
            break;
    }

    return STL_FAILURE;
}

/*
 * Never fails: the FreeStmt waits for the connection's next message, and
 * neither a refusal nor a failure to queue it reaches the application.
 */
stlStatus zlsFree( zlsStmt * aStmt, stlBool aSkipServer, stlErrorStack * aErrorStack )
{
    zlcDbc   * sDbc = aStmt->mDbc;
    stlInt32   i;

    // Comes first, while the statement is still whole and in the ring, because the server layer is
    // handed it to build its request.
    STL_IGNORE( zlcsFree( sDbc, aStmt, SQL_DROP, aSkipServer, aErrorStack ) );

    zllRingUnlink( &sDbc->mStmtRing, aStmt );

    if( aStmt->mSqlText != NULL )
    {
        stlFreeHeap( aStmt->mSqlText );
        aStmt->mSqlText = NULL;
        aStmt->mSqlTextSize = 0;
    }
    if( aStmt->mRowSent != NULL )
    {
        stlFreeHeap( aStmt->mRowSent );
        aStmt->mRowSent = NULL;
        aStmt->mRowSentSize = 0;
    }
    if( aStmt->mReports.mWarnings != NULL )
    {
        stlFreeHeap( aStmt->mReports.mWarnings );
        aStmt->mReports.mWarnings = NULL;
    }

    for( i = 0; i < STL_ARRAY_SIZE( gZlsDescTypes ); i++ )
    {
        zldDescFini( zlsGetDesc( aStmt, i ) );
        STL_IGNORE( zldDiagFini( SQL_HANDLE_DESC, zlsGetDesc( aStmt, i ), aErrorStack ) );
    }
    STL_IGNORE( zldDiagFini( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    STL_IGNORE( stlDestroyRegionAllocator( &aStmt->mRegionMem ) );
    STL_IGNORE( stlDestroyDynamicAllocator( &aStmt->mDynamicMem, aErrorStack ) );

    stlMemset( aStmt, 0, STL_SIZEOF( zlsStmt ) );
    stlFreeHeap( aStmt );

    /* a drop never reports: not even a refused close its message may have carried */
    STL_INIT_ERROR_STACK( aErrorStack );

    return STL_SUCCESS;
}

// States S5 to S7 are those with an open cursor. One such statement is enough to answer, and an
// empty ring answers STL_FALSE.
stlBool zlsHasOpenCursor( zlcDbc * aDbc )
{
    zlsStmt * sStmt;

    ZLL_RING_FOREACH( &aDbc->mStmtRing, zlsStmt, sStmt )
    {
        if( ( sStmt->mStmtState >= ZLS_STATE_S5 ) && ( sStmt->mStmtState <= ZLS_STATE_S7 ) )
        {
            return STL_TRUE;
        }
    }

    return STL_FALSE;
}

// Copies the records into a stack owned by the statement, created at first use, appended to by
// later calls and released by zlsFree.
void zlsHoldWarnings( zlsStmt * aStmt, stlErrorStack * aRecords )
{
    stlErrorStack  sIgnored;
    stlErrorData * sData;
    stlErrorData   sWarning;
    stlInt16       sIterator = 0;

    // A stack of its own keeps a failed allocation out of the caller's diagnostics.
    STL_INIT_ERROR_STACK( &sIgnored );
    if( ( aStmt->mReports.mWarnings == NULL ) &&
        ( stlAllocHeap( (void **)&aStmt->mReports.mWarnings, STL_SIZEOF( stlErrorStack ), &sIgnored )
          == STL_SUCCESS ) )
    {
        STL_INIT_ERROR_STACK( aStmt->mReports.mWarnings );
    }
    /* without the room to keep them, they go untold: they never failed anything */
    if( aStmt->mReports.mWarnings == NULL )
    {
        return;
    }

    for( sData = stlGetFirstErrorData( aRecords, &sIterator );
         sData != NULL;
         sData = stlGetNextErrorData( aRecords, &sIterator ) )
    {
        // The level is lowered on a copy, so the records in aRecords keep their own.
        sWarning = *sData;
        sWarning.mErrorLevel = STL_ERROR_LEVEL_WARNING;
        stlPushErrorData( &sWarning, aStmt->mReports.mWarnings );
    }
}

// Keeps one failover at a time: a second note replaces the first.
void zlsNoteFailover( zlsStmt * aStmt, stlInt32 aErrorCode, stlInt32 aKind )
{
    aStmt->mReports.mFailoverCode = aErrorCode;
    aStmt->mReports.mFailoverKind = aKind;
}

// Clears the code and the refusal but leaves mFailoverKind, which is only written together with a
// new code.
void zlsForgetFailover( zlsStmt * aStmt )
{
    aStmt->mReports.mFailoverCode = 0;
    aStmt->mReports.mRefused = STL_FALSE;
}

// An option other than the three handled changes nothing on the statement itself and still reaches
// the connection check at the end.
stlStatus zlsClear( zlsStmt * aStmt, SQLUSMALLINT aOption, stlErrorStack * aErrorStack )
{
    zlcDbc        * sDbc = aStmt->mDbc;
    stlErrorStack   sIgnoredStack;

    zlsStmtInvariantGuard sInvariant( aStmt );

    switch( aOption )
    {
        case SQL_CLOSE:
            zlsForgetFailover( aStmt );
            // If the close fails, the statement state stays as it is, so a cursor still open is
            // not counted as closed.
            STL_TRY( zlrClose( aStmt, aErrorStack ) == STL_SUCCESS );

            // A prepared statement goes back to its prepared state: S2 from S4, where the
            // execution gave no result set, and S3 from S5 to S7, where there was one. An
            // unprepared statement returns to S1, and other states stay.
            if( aStmt->mStmtState == ZLS_STATE_S4 )
            {
                aStmt->mStmtState = ( aStmt->mPrepared == STL_TRUE ) ? ZLS_STATE_S2 : ZLS_STATE_S1;
            }
            else if( ( aStmt->mStmtState >= ZLS_STATE_S5 ) && ( aStmt->mStmtState <= ZLS_STATE_S7 ) )
            {
                aStmt->mStmtState = ( aStmt->mPrepared == STL_TRUE ) ? ZLS_STATE_S3 : ZLS_STATE_S1;
            }
            break;
        case SQL_UNBIND:
            STL_TRY( zldDescFreeRecs( &aStmt->mArd, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_RESET_PARAMS:
            /* the server's answer is not looked at */
            STL_INIT_ERROR_STACK( &sIgnoredStack );
            // Its errors go to a local stack, so a refusal cannot show up beside the success of
            // the local reset that follows.
            STL_IGNORE( zlcsFree( sDbc, aStmt, SQL_RESET_PARAMS, STL_FALSE, &sIgnoredStack ) );
            STL_TRY( zldDescFreeRecs( &aStmt->mApd, aErrorStack ) == STL_SUCCESS );
            STL_TRY( zldDescFreeRecs( &aStmt->mIpd, aErrorStack ) == STL_SUCCESS );
            aStmt->mParamsChanged = STL_TRUE;
            aStmt->mHasInParams = STL_FALSE;
            aStmt->mHasOutParams = STL_FALSE;
            break;
        default:
            break;
    }

    // Under autocommit the transaction state lasts only while a cursor is open. The check has to
    // follow the state change above, or the cursor just closed would still be found in the ring.
    if( ( sDbc->mState == ZLC_STATE_TRANSACTION ) &&
        ( sDbc->mAutocommit == STL_TRUE ) &&
        ( zlsHasOpenCursor( sDbc ) == STL_FALSE ) )
    {
        sDbc->mState = ZLC_STATE_STATEMENT;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlBool zlsIsOwnDesc( const zlsStmt * aStmt, const zldDesc * aDesc, stlInt16 aDescType )
{
    return ( ( aDesc->mHandleType == ZLL_HANDLE_TYPE_DESC ) &&
             ( aDesc->mStmt == aStmt ) &&
             ( aDesc->mDescType == aDescType ) ) ? STL_TRUE : STL_FALSE;
}

// Tests only and changes nothing, giving STL_FALSE at the first rule broken. The handle type comes
// first, as the remaining fields mean nothing unless this is a finished statement.
stlBool zlsCheckStmtInvariant( const zlsStmt * aStmt )
{
    STL_TRY( aStmt->mHandleType == ZLL_HANDLE_TYPE_STMT );
    STL_TRY( aStmt->mDbc != NULL );
    STL_TRY( ( aStmt->mStmtState >= ZLS_STATE_S1 ) && ( aStmt->mStmtState <= ZLS_STATE_S12 ) );

    /* application-allocated descriptors do not exist */
    STL_TRY( ( aStmt->mCurArd == &aStmt->mArd ) && ( aStmt->mCurApd == &aStmt->mApd ) );
    STL_TRY( zlsIsOwnDesc( aStmt, &aStmt->mArd, ZLD_DESC_TYPE_ARD ) == STL_TRUE );
    STL_TRY( zlsIsOwnDesc( aStmt, &aStmt->mApd, ZLD_DESC_TYPE_APD ) == STL_TRUE );
    STL_TRY( zlsIsOwnDesc( aStmt, &aStmt->mIrd, ZLD_DESC_TYPE_IRD ) == STL_TRUE );
    STL_TRY( zlsIsOwnDesc( aStmt, &aStmt->mIpd, ZLD_DESC_TYPE_IPD ) == STL_TRUE );

    /* mStmtId is the server's: every value names a statement, negative ones too */

    /* a data-at-execution sequence returns to the state its execution started from */
    if( ( aStmt->mStmtState >= ZLS_STATE_S8 ) && ( aStmt->mStmtState <= ZLS_STATE_S10 ) )
    {
        STL_TRY( ( aStmt->mSavedState >= ZLS_STATE_S1 ) && ( aStmt->mSavedState <= ZLS_STATE_S4 ) );
    }

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}
