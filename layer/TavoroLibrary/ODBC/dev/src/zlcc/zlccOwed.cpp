/*
 * zlccOwed.cpp: the connection's ledger of owed answers (zlcOwedQueue):
 * what every command written into the message owes, the deferred
 * commands and their answers, and the sending of a message.  The answers
 * of an execution's commands are the execution's to read (zlcx): the
 * ledger only tells which one comes next.
 */
#include <zlDef.h>
#include <zlcc.h>
#include <zls.h>

/*
 * The ledger
 */

stlBool zlccIsOwedSound( const zlcOwedQueue * aQueue )
{
    return ( ( aQueue->mNext >= 0 ) &&
             ( aQueue->mNext <= aQueue->mSent ) &&
             ( aQueue->mSent <= aQueue->mCount ) &&
             ( aQueue->mCount <= aQueue->mCapacity ) &&
             ( ( aQueue->mCapacity == 0 ) || ( aQueue->mEntries != NULL ) ) &&
             /* one message in flight: nothing more is written while answers of the last one are owed */
             ( ( aQueue->mNext == aQueue->mSent ) || ( aQueue->mSent == aQueue->mCount ) ) &&
             ( aQueue->mDeferred >= 0 ) &&
             ( aQueue->mDeferred <= aQueue->mCount - aQueue->mSent ) &&
             ( aQueue->mDeferred <= ZLCC_DEFERRED_MAX ) ) ? STL_TRUE : STL_FALSE;
}

#define ZLCC_ASSERT_OWED( aDbc )  ZLL_SELF_CHECK( zlccIsOwedSound( &( aDbc )->mOwed ) == STL_TRUE )

stlStatus zlccReserveOwed( zlcDbc * aDbc, stlInt64 aCount, stlErrorStack * aErrorStack )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;
    zlcOwed      * sEntries = NULL;
    stlInt64       sCapacity;

    /* answers already read are owed no more: their room is taken again */
    if( sQueue->mNext > 0 )
    {
        stlMemmove( sQueue->mEntries, &sQueue->mEntries[sQueue->mNext],
                    ( sQueue->mCount - sQueue->mNext ) * STL_SIZEOF( zlcOwed ) );
        sQueue->mCount -= sQueue->mNext;
        sQueue->mSent -= sQueue->mNext;
        sQueue->mNext = 0;
    }

    ZLCC_ASSERT_OWED( aDbc );

    if( sQueue->mCount + aCount <= sQueue->mCapacity )
    {
        return STL_SUCCESS;
    }

    sCapacity = STL_MAX( STL_MAX( sQueue->mCapacity * 2, sQueue->mCount + aCount ), ZLCC_DEFERRED_MAX );
    STL_TRY( stlAllocHeap( (void **)&sEntries, sCapacity * STL_SIZEOF( zlcOwed ), aErrorStack ) == STL_SUCCESS );
    if( sQueue->mCount > 0 )
    {
        stlMemmove( sEntries, sQueue->mEntries, sQueue->mCount * STL_SIZEOF( zlcOwed ) );
    }
    if( sQueue->mEntries != NULL )
    {
        stlFreeHeap( sQueue->mEntries );
    }
    sQueue->mEntries = sEntries;
    sQueue->mCapacity = sCapacity;
    ZLCC_ASSERT_OWED( aDbc );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

void zlccShrinkOwed( zlcDbc * aDbc )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;

    /* a large array's room is not kept for the connection's life once nothing is owed */
    if( ( sQueue->mNext == sQueue->mCount ) && ( sQueue->mCapacity > ZLCC_OWED_KEPT ) )
    {
        stlFreeHeap( sQueue->mEntries );
        stlMemset( sQueue, 0, STL_SIZEOF( zlcOwedQueue ) );
    }
    ZLCC_ASSERT_OWED( aDbc );
}

void zlccOwe( zlcDbc * aDbc, zlcOwedKind aKind, stlInt64 aRow )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;
    zlcOwed      * sEntry;

    STL_ASSERT( sQueue->mCount < sQueue->mCapacity );

    sEntry = &sQueue->mEntries[sQueue->mCount];
    sEntry->mKind = aKind;
    sEntry->mRow = aRow;
    sQueue->mCount++;
    ZLCC_ASSERT_OWED( aDbc );
}

zlcOwed * zlccNextOwed( zlcDbc * aDbc )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;

    return ( sQueue->mNext < sQueue->mSent ) ? &sQueue->mEntries[sQueue->mNext] : NULL;
}

void zlccTakeOwed( zlcDbc * aDbc )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;

    STL_ASSERT( sQueue->mNext < sQueue->mSent );

    sQueue->mNext++;
    ZLCC_ASSERT_OWED( aDbc );
}

stlBool zlccAllSent( zlcDbc * aDbc )
{
    return ( aDbc->mOwed.mSent == aDbc->mOwed.mCount ) ? STL_TRUE : STL_FALSE;
}

stlBool zlccCommitOwedNext( zlcDbc * aDbc )
{
    zlcOwed * sEntry = zlccNextOwed( aDbc );

    return ( ( sEntry != NULL ) && ( sEntry->mKind == ZLC_OWED_COMMIT ) ) ? STL_TRUE : STL_FALSE;
}

void zlccForgetOwed( zlcDbc * aDbc )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;

    sQueue->mCount = 0;
    sQueue->mNext = 0;
    sQueue->mSent = 0;
    sQueue->mDeferred = 0;
    ZLCC_ASSERT_OWED( aDbc );
}

stlInt64 zlccPlainRowRun( zlcDbc * aDbc, stlInt64 aMost )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;
    zlcOwed      * sPending = &sQueue->mEntries[sQueue->mNext];
    stlInt64       sPairs = 0;
    stlInt64       sLeft = sQueue->mSent - sQueue->mNext;

    while( ( sPairs < aMost ) && ( sLeft >= 2 ) && ( sPending[0].mKind == ZLC_OWED_BIND_DATA ) &&
           ( sPending[1].mKind == ZLC_OWED_EXECUTE ) && ( sPending[0].mRow == sPending[1].mRow ) )
    {
        sPairs++;
        sPending += 2;
        sLeft -= 2;
    }

    return sPairs;
}

stlInt64 zlccPlainRowOf( zlcDbc * aDbc, stlInt64 aPair )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;

    return sQueue->mEntries[sQueue->mNext + 2 * aPair].mRow;
}

void zlccTakePlainRows( zlcDbc * aDbc, stlInt64 aPairs )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;

    STL_ASSERT( sQueue->mNext + 2 * aPairs <= sQueue->mSent );

    sQueue->mNext += 2 * aPairs;
    ZLCC_ASSERT_OWED( aDbc );
}

/*
 * Deferred commands are written into the message at once, so they travel
 * ahead of whatever the next exchange writes, in the order they were made,
 * and what is queued is the server's statement id, never a handle.  Their
 * answers:
 * - a FreeStmt's is not looked at: a drop or a reset of parameters never
 *   failed the application's call;
 * - a CloseCursor the server refuses is reported on the call whose message
 *   carried it: its records become warnings on that call's error stack,
 *   so it returns SQL_SUCCESS_WITH_INFO where it would have returned
 *   SQL_SUCCESS, and they join its errors when it fails.  When that call
 *   is another thread's, cannot report (an XA command) or is dropping what
 *   a failure left owed, the records wait in the reports of the statement
 *   that closed its cursor, for its next call;
 * - a link lost on the way fails the carrying exchange, which goes through
 *   its own failover rule, knowing that its message left; the new session
 *   starts with an empty message.
 */
static stlStatus zlccDefer( zlcDbc        * aDbc,
                            zlcOwedKind     aKind,
                            stlInt64        aStmtId,
                            stlInt16        aOption,
                            stlErrorStack * aErrorStack )
{
    cmlHandle     * sHandle = &aDbc->mCmlHandle;
    zlcOwedQueue  * sQueue = &aDbc->mOwed;
    zlcOwed       * sEntry;

    /* a full queue goes out by itself first */
    if( sQueue->mDeferred >= ZLCC_DEFERRED_MAX )
    {
        STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    }
    STL_TRY( zlccReserveOwed( aDbc, 1, aErrorStack ) == STL_SUCCESS );

    switch( aKind )
    {
        case ZLC_OWED_CLOSE_CURSOR:
            STL_TRY( cmlWriteCloseCursorCommand( sHandle, CML_CONTROL_ALONE, aStmtId, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_OWED_FREE_STMT:
            STL_TRY( cmlWriteFreeStmtCommand( sHandle, CML_CONTROL_ALONE, aStmtId, aOption, aErrorStack )
                     == STL_SUCCESS );
            break;
        default:
            /* only the two above wait for another exchange */
            STL_ASSERT( STL_FALSE );
            break;
    }

    zlccOwe( aDbc, aKind, 0 );
    sEntry = &sQueue->mEntries[sQueue->mCount - 1];
    sEntry->mStmtId = aStmtId;
    /* the identity of the thread is all the owner test needs: no process id, no system call */
    sEntry->mOwner = stlThreadSelfHandle();
    sQueue->mDeferred++;
    ZLCC_ASSERT_OWED( aDbc );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlccDeferFreeStmt( zlcDbc * aDbc, stlInt64 aStmtId, stlInt16 aOption, stlErrorStack * aErrorStack )
{
    return zlccDefer( aDbc, ZLC_OWED_FREE_STMT, aStmtId, aOption, aErrorStack );
}

stlStatus zlccDeferCloseCursor( zlcDbc * aDbc, stlInt64 aStmtId, stlErrorStack * aErrorStack )
{
    return zlccDefer( aDbc, ZLC_OWED_CLOSE_CURSOR, aStmtId, 0, aErrorStack );
}

/* The server's records of a refused CloseCursor, as warnings of the carrying call or of their statement. */
static void zlccReportRefusedClose( zlcDbc        * aDbc,
                                    const zlcOwed * aEntry,
                                    stlBool         aCarrierReports,
                                    stlErrorStack * aAnswer,
                                    stlErrorStack * aErrorStack )
{
    zlsStmt      * sStmt;
    stlErrorData * sData;
    stlErrorData   sWarning;
    stlInt16       sIterator = 0;

    if( ( aCarrierReports == STL_TRUE ) &&
        ( stlIsEqualThreadHandle( stlThreadSelfHandle(), aEntry->mOwner ) == STL_TRUE ) )
    {
        for( sData = stlGetFirstErrorData( aAnswer, &sIterator );
             sData != NULL;
             sData = stlGetNextErrorData( aAnswer, &sIterator ) )
        {
            sWarning = *sData;
            sWarning.mErrorLevel = STL_ERROR_LEVEL_WARNING;
            stlPushErrorData( &sWarning, aErrorStack );
        }
        return;
    }

    /* a statement freed since has nobody left to tell */
    ZLL_RING_FOREACH( &aDbc->mStmtRing, zlsStmt, sStmt )
    {
        if( sStmt->mStmtId == aEntry->mStmtId )
        {
            zlsHoldWarnings( sStmt, aAnswer );
            break;
        }
    }
}

stlBool zlccIsDeferred( const zlcOwed * aEntry )
{
    return ( ( aEntry->mKind == ZLC_OWED_CLOSE_CURSOR ) || ( aEntry->mKind == ZLC_OWED_FREE_STMT ) ) ?
        STL_TRUE : STL_FALSE;
}

stlStatus zlccAnswerDeferred( zlcDbc        * aDbc,
                              const zlcOwed * aEntry,
                              stlBool         aCarrierReports,
                              stlErrorStack * aErrorStack )
{
    cmlHandle     * sHandle = &aDbc->mCmlHandle;
    stlBool         sIsSkipped = STL_FALSE;
    stlErrorStack   sAnswer;
    stlStatus       sStatus;

    STL_INIT_ERROR_STACK( &sAnswer );
    if( aEntry->mKind == ZLC_OWED_CLOSE_CURSOR )
    {
        sStatus = cmlReadCloseCursorResult( sHandle, &sIsSkipped, &sAnswer );
    }
    else
    {
        /* the driver alone chooses the kinds: no answer of the server names one */
        STL_ASSERT( aEntry->mKind == ZLC_OWED_FREE_STMT );
        sStatus = cmlReadFreeStmtResult( sHandle, &sIsSkipped, &sAnswer );
    }

    if( sStatus != STL_SUCCESS )
    {
        if( sHandle->mIsBroken == STL_TRUE )
        {
            stlAppendErrors( aErrorStack, &sAnswer );
            return STL_FAILURE;
        }
        if( aEntry->mKind == ZLC_OWED_CLOSE_CURSOR )
        {
            zlccReportRefusedClose( aDbc, aEntry, aCarrierReports, &sAnswer, aErrorStack );
        }
    }

    return STL_SUCCESS;
}

/*
 * Sending
 */
void zlccOwedSending( zlcDbc * aDbc )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;
    stlInt64       sUnsent = sQueue->mCount - sQueue->mSent;

    if( ( sUnsent > 0 ) && ( sQueue->mSent > 0 ) )
    {
        stlMemmove( sQueue->mEntries, &sQueue->mEntries[sQueue->mSent], sUnsent * STL_SIZEOF( zlcOwed ) );
    }
    sQueue->mCount = sUnsent;
    sQueue->mNext = 0;
    sQueue->mSent = 0;
    ZLCC_ASSERT_OWED( aDbc );
}

void zlccOwedSent( zlcDbc * aDbc )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;

    sQueue->mSent = sQueue->mCount;
    sQueue->mDeferred = 0;
    ZLCC_ASSERT_OWED( aDbc );
}

static stlStatus zlccSend( zlcDbc * aDbc, stlBool aCarrierReports, stlErrorStack * aErrorStack )
{
    cmlHandle    * sHandle = &aDbc->mCmlHandle;
    zlcOwedQueue * sQueue = &aDbc->mOwed;
    zlcOwed      * sEntry;

    /* answers of an earlier message left unread: the link can no longer be read in step */
    if( ( sQueue->mNext < sQueue->mSent ) && ( sHandle->mIsBroken == STL_FALSE ) )
    {
        STL_IGNORE( cmlProtocolError( sHandle, "answers of an earlier message were left unread", aErrorStack ) );
    }
    zlccOwedSending( aDbc );

    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    /* from here on the server may run all of it, whatever happens to the answers */
    zlccOwedSent( aDbc );

    while( ( ( sEntry = zlccNextOwed( aDbc ) ) != NULL ) && ( zlccIsDeferred( sEntry ) == STL_TRUE ) )
    {
        zlccTakeOwed( aDbc );
        STL_TRY( zlccAnswerDeferred( aDbc, sEntry, aCarrierReports, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlccSendMessage( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    return zlccSend( aDbc, STL_TRUE, aErrorStack );
}

stlStatus zlccSendDeferredAlone( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    if( zlccAllSent( aDbc ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    return zlccSend( aDbc, STL_FALSE, aErrorStack );
}
