/*
 * zlccProtocol.cpp: the connection's protocol objects, and the exchanges
 * of disconnect and connection attributes.
 */
#include <zlDef.h>
#include <zlcc.h>

stlStatus zlccInitialize( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    stlInt32 sState = 0;

    aDbc->mHasContext = STL_FALSE;
    stlMemset( &aDbc->mOwed, 0, STL_SIZEOF( aDbc->mOwed ) );

    STL_TRY( cmlInitializeMemoryManager( &aDbc->mMemoryManager,
                                         CML_DEFAULT_PACKET_SIZE,
                                         CML_DEFAULT_OPERATION_MEM_SIZE,
                                         aErrorStack ) == STL_SUCCESS );
    sState = 1;

    /* the wire byte order is known only after the PreHandshake */
    STL_TRY( cmlInitializeHandle( &aDbc->mCmlHandle,
                                  &aDbc->mContext,
                                  CML_WIRE_BYTE_ORDER_NATIVE,
                                  0,
                                  0,
                                  0,
                                  aErrorStack ) == STL_SUCCESS );
    sState = 2;

    STL_TRY( cmlInitializeProtocolSentence( &aDbc->mCmlHandle,
                                            &aDbc->mSentence,
                                            &aDbc->mMemoryManager,
                                            aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    switch( sState )
    {
        case 2:
            STL_IGNORE( cmlFinalizeHandle( &aDbc->mCmlHandle, aErrorStack ) );
            /* fall through */
        case 1:
            STL_IGNORE( cmlFinalizeMemoryManager( &aDbc->mMemoryManager, aErrorStack ) );
            break;
        default:
            break;
    }

    return STL_FAILURE;
}

void zlccFinalize( zlcDbc * aDbc )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    STL_IGNORE( cmlFinalizeProtocolSentence( &aDbc->mSentence, &sErrorStack ) );
    STL_IGNORE( cmlFinalizeHandle( &aDbc->mCmlHandle, &sErrorStack ) );
    STL_IGNORE( cmlFinalizeMemoryManager( &aDbc->mMemoryManager, &sErrorStack ) );
    zlccCloseContext( aDbc );

    if( aDbc->mOwed.mEntries != NULL )
    {
        stlFreeHeap( aDbc->mOwed.mEntries );
    }
    stlMemset( &aDbc->mOwed, 0, STL_SIZEOF( aDbc->mOwed ) );
}

void zlccCloseContext( zlcDbc * aDbc )
{
    stlErrorStack sErrorStack;

    /* a failure to close is not the caller's */
    STL_INIT_ERROR_STACK( &sErrorStack );

    if( aDbc->mHasContext == STL_TRUE )
    {
        STL_IGNORE( stlFinalizeContext( &aDbc->mContext, &sErrorStack ) );
        aDbc->mHasContext = STL_FALSE;
    }
}

/* One SetConnAttr command: attribute code 1 isolation level, 2 time zone. */
stlStatus zlccSetAttr( zlcDbc * aDbc, stlInt32 aAttribute, stlInt32 aValue, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlBool     sIsSkipped = STL_FALSE;

    STL_TRY( cmlWriteSetConnAttrCommand( sHandle,
                                         CML_CONTROL_ALONE,
                                         aAttribute,
                                         CML_VALUE_KIND_INTEGER,
                                         &aValue,
                                         STL_SIZEOF( aValue ),
                                         aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadSetConnAttrResult( sHandle, &sIsSkipped, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The owed answers
 */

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
}

stlBool zlccAllSent( zlcDbc * aDbc )
{
    return ( aDbc->mOwed.mSent == aDbc->mOwed.mCount ) ? STL_TRUE : STL_FALSE;
}

void zlccDropOwed( zlcDbc * aDbc )
{
    zlcOwedQueue * sQueue = &aDbc->mOwed;

    sQueue->mCount = 0;
    sQueue->mNext = 0;
    sQueue->mSent = 0;
    sQueue->mDeferred = 0;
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
 *   is another thread's, or cannot report (an XA command), the records
 *   wait with the statement that closed its cursor for its next call;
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
    stlThread       sSelf;

    /* a full queue goes out by itself first */
    if( sQueue->mDeferred >= ZLCC_DEFERRED_MAX )
    {
        STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    }
    STL_TRY( zlccReserveOwed( aDbc, 1, aErrorStack ) == STL_SUCCESS );

    if( aKind == ZLC_OWED_CLOSE_CURSOR )
    {
        STL_TRY( cmlWriteCloseCursorCommand( sHandle, CML_CONTROL_ALONE, aStmtId, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( cmlWriteFreeStmtCommand( sHandle, CML_CONTROL_ALONE, aStmtId, aOption, aErrorStack )
                 == STL_SUCCESS );
    }

    STL_IGNORE( stlThreadSelf( &sSelf, aErrorStack ) );
    zlccOwe( aDbc, aKind, 0 );
    sQueue->mEntries[sQueue->mCount - 1].mStmtId = aStmtId;
    sQueue->mEntries[sQueue->mCount - 1].mOwner = sSelf.mHandle;
    sQueue->mDeferred++;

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

/* Whether the calling thread is the one that deferred an entry. */
static stlBool zlccIsOwnEntry( const zlcOwed * aEntry )
{
    stlErrorStack sIgnored;
    stlThread     sSelf;
    stlThread     sOwner;

    STL_INIT_ERROR_STACK( &sIgnored );
    STL_IGNORE( stlThreadSelf( &sSelf, &sIgnored ) );
    sOwner = sSelf;
    sOwner.mHandle = aEntry->mOwner;

    return stlIsEqualThread( &sSelf, &sOwner );
}

/* The server's records of a refused CloseCursor, as warnings of the carrying call or of their statement. */
static void zlccReportRefusedClose( zlcDbc        * aDbc,
                                    const zlcOwed * aEntry,
                                    stlBool         aCarrierReports,
                                    stlErrorStack * aAnswer,
                                    stlErrorStack * aErrorStack )
{
    stlErrorStack * sTarget = aErrorStack;
    stlErrorData  * sData;
    stlErrorData    sWarning;
    stlInt16        sIterator = 0;
    zlsStmt       * sStmt;
    stlErrorStack   sIgnored;

    if( ( aCarrierReports == STL_FALSE ) || ( zlccIsOwnEntry( aEntry ) == STL_FALSE ) )
    {
        /* a statement freed since has nobody left to tell */
        sTarget = NULL;
        ZLL_RING_FOREACH( &aDbc->mStmtRing, zlsStmt, sStmt )
        {
            if( sStmt->mStmtId == aEntry->mStmtId )
            {
                STL_INIT_ERROR_STACK( &sIgnored );
                if( ( sStmt->mHeldWarnings == NULL ) &&
                    ( stlAllocHeap( (void **)&sStmt->mHeldWarnings, STL_SIZEOF( stlErrorStack ), &sIgnored )
                      == STL_SUCCESS ) )
                {
                    STL_INIT_ERROR_STACK( sStmt->mHeldWarnings );
                }
                sTarget = sStmt->mHeldWarnings;
                break;
            }
        }
    }

    if( sTarget == NULL )
    {
        return;
    }

    for( sData = stlGetFirstErrorData( aAnswer, &sIterator );
         sData != NULL;
         sData = stlGetNextErrorData( aAnswer, &sIterator ) )
    {
        sWarning = *sData;
        sWarning.mErrorLevel = STL_ERROR_LEVEL_WARNING;
        stlPushErrorData( &sWarning, sTarget );
    }
}

/*
 * Reads the answer of one deferred command that left: a failure is the
 * carrying exchange's only when the link went.
 */
static stlStatus zlccReadDeferredAnswer( zlcDbc        * aDbc,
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

stlStatus zlccReadDeferred( zlcDbc * aDbc, const zlcOwed * aEntry, stlErrorStack * aErrorStack )
{
    return zlccReadDeferredAnswer( aDbc, aEntry, STL_TRUE, aErrorStack );
}

static stlStatus zlccSend( zlcDbc * aDbc, stlBool aCarrierReports, stlErrorStack * aErrorStack )
{
    cmlHandle    * sHandle = &aDbc->mCmlHandle;
    zlcOwedQueue * sQueue = &aDbc->mOwed;
    zlcOwed      * sEntry;
    stlInt64       sUnsent = sQueue->mCount - sQueue->mSent;

    /* answers of an earlier message left unread: the link can no longer be read in step */
    if( ( sQueue->mNext < sQueue->mSent ) && ( sHandle->mIsBroken == STL_FALSE ) )
    {
        STL_IGNORE( cmlProtocolError( sHandle, "answers of an earlier message were left unread", aErrorStack ) );
    }
    /* only what waits to be sent is kept, at the front */
    if( ( sUnsent > 0 ) && ( sQueue->mSent > 0 ) )
    {
        stlMemmove( sQueue->mEntries, &sQueue->mEntries[sQueue->mSent], sUnsent * STL_SIZEOF( zlcOwed ) );
    }
    sQueue->mCount = sUnsent;
    sQueue->mNext = 0;
    sQueue->mSent = 0;

    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    /* from here on the server may run all of it, whatever happens to the answers */
    sQueue->mSent = sQueue->mCount;
    sQueue->mDeferred = 0;

    while( ( ( sEntry = zlccNextOwed( aDbc ) ) != NULL ) &&
           ( ( sEntry->mKind == ZLC_OWED_CLOSE_CURSOR ) || ( sEntry->mKind == ZLC_OWED_FREE_STMT ) ) )
    {
        zlccTakeOwed( aDbc );
        STL_TRY( zlccReadDeferredAnswer( aDbc, sEntry, aCarrierReports, aErrorStack ) == STL_SUCCESS );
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

/*
 * The Disconnect stands alone in its message.  The drops of the statements
 * the server knows, deferred by their frees, go first in a message of
 * their own.  Only a command that cannot be written fails: a session on its
 * way out may not answer.
 */
stlStatus zlccDisconnect( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    cmlHandle     * sHandle = &aDbc->mCmlHandle;
    stlErrorStack   sIgnoredStack;

    STL_INIT_ERROR_STACK( &sIgnoredStack );
    STL_IGNORE( zlccSendDeferredAlone( aDbc, &sIgnoredStack ) );
    zlccDropOwed( aDbc );

    STL_TRY( cmlWriteDisconnectCommand( sHandle, aErrorStack ) == STL_SUCCESS );

    STL_INIT_ERROR_STACK( &sIgnoredStack );
    if( zlccSendMessage( aDbc, &sIgnoredStack ) == STL_SUCCESS )
    {
        STL_IGNORE( cmlReadDisconnectResult( sHandle, &sIgnoredStack ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
