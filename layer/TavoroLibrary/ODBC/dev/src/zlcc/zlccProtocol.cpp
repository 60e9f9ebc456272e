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
 * Deferred commands are written into the message at once, so they travel
 * ahead of whatever the next exchange writes, in the order they were made,
 * and what is queued is the server's statement id, never a handle.  Their
 * answers:
 * - a FreeStmt's is not looked at: a drop or a reset of parameters never
 *   failed the application's call;
 * - a CloseCursor the server refuses is reported on the call whose message
 *   carried it: its records become warnings of that call, which returns
 *   SQL_SUCCESS_WITH_INFO where it would have returned SQL_SUCCESS
 *   (zllFinish), and joins its errors when it fails;
 * - a link lost on the way fails the carrying exchange, which goes through
 *   its own failover rule; the new session starts with an empty message.
 */
/* one bit of mDeferredCloses per queued command */
static_assert( ZLCC_DEFERRED_MAX <= 64 );

static stlStatus zlccDefer( zlcDbc        * aDbc,
                            stlBool         aIsClose,
                            stlInt64        aStmtId,
                            stlInt16        aOption,
                            stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    /* a full queue goes out by itself first */
    if( aDbc->mDeferredCount >= ZLCC_DEFERRED_MAX )
    {
        STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    }

    if( aIsClose == STL_TRUE )
    {
        STL_TRY( cmlWriteCloseCursorCommand( sHandle, CML_CONTROL_ALONE, aStmtId, aErrorStack ) == STL_SUCCESS );
        aDbc->mDeferredCloses |= ( (stlUInt64)1 ) << aDbc->mDeferredCount;
    }
    else
    {
        STL_TRY( cmlWriteFreeStmtCommand( sHandle, CML_CONTROL_ALONE, aStmtId, aOption, aErrorStack )
                 == STL_SUCCESS );
    }
    aDbc->mDeferredCount++;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlccDeferFreeStmt( zlcDbc * aDbc, stlInt64 aStmtId, stlInt16 aOption, stlErrorStack * aErrorStack )
{
    return zlccDefer( aDbc, STL_FALSE, aStmtId, aOption, aErrorStack );
}

stlStatus zlccDeferCloseCursor( zlcDbc * aDbc, stlInt64 aStmtId, stlErrorStack * aErrorStack )
{
    return zlccDefer( aDbc, STL_TRUE, aStmtId, 0, aErrorStack );
}

/* The server's records of a refused CloseCursor, as warnings of the carrying call. */
static void zlccReportDeferredClose( zlcDbc * aDbc, stlErrorStack * aAnswer, stlErrorStack * aErrorStack )
{
    stlErrorData * sData;
    stlErrorData   sWarning;
    stlInt16       sIterator = 0;

    for( sData = stlGetFirstErrorData( aAnswer, &sIterator );
         sData != NULL;
         sData = stlGetNextErrorData( aAnswer, &sIterator ) )
    {
        sWarning = *sData;
        sWarning.mErrorLevel = STL_ERROR_LEVEL_WARNING;
        stlPushErrorData( &sWarning, aErrorStack );
        aDbc->mDeferredWarning = STL_TRUE;
    }
}

stlStatus zlccSendMessage( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    cmlHandle     * sHandle = &aDbc->mCmlHandle;
    stlInt32        sCount  = aDbc->mDeferredCount;
    stlUInt64       sCloses = aDbc->mDeferredCloses;
    stlBool         sIsSkipped = STL_FALSE;
    stlErrorStack   sAnswer;
    stlStatus       sStatus;
    stlInt32        i;

    /* they leave with this message, or not at all on this link */
    zlccDropDeferred( aDbc );

    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );

    for( i = 0; i < sCount; i++ )
    {
        STL_INIT_ERROR_STACK( &sAnswer );
        if( ( ( sCloses >> i ) & 1 ) != 0 )
        {
            sStatus = cmlReadCloseCursorResult( sHandle, &sIsSkipped, &sAnswer );
        }
        else
        {
            sStatus = cmlReadFreeStmtResult( sHandle, &sIsSkipped, &sAnswer );
        }

        if( sStatus != STL_SUCCESS )
        {
            /* a lost or garbled link fails the exchange that carried them */
            if( sHandle->mIsBroken == STL_TRUE )
            {
                stlAppendErrors( aErrorStack, &sAnswer );
                STL_TRY( STL_FALSE );
            }
            if( ( ( sCloses >> i ) & 1 ) != 0 )
            {
                zlccReportDeferredClose( aDbc, &sAnswer, aErrorStack );
            }
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

void zlccDropDeferred( zlcDbc * aDbc )
{
    aDbc->mDeferredCount = 0;
    aDbc->mDeferredCloses = 0;
}

/* Only a command that cannot be written fails: a session on its way out may not answer. */
stlStatus zlccDisconnect( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    cmlHandle     * sHandle = &aDbc->mCmlHandle;
    stlErrorStack   sIgnoredStack;

    STL_TRY( cmlWriteDisconnectCommand( sHandle, aErrorStack ) == STL_SUCCESS );

    /* what was deferred goes with it, answers unread like the Disconnect's own */
    STL_INIT_ERROR_STACK( &sIgnoredStack );
    if( zlccSendMessage( aDbc, &sIgnoredStack ) == STL_SUCCESS )
    {
        STL_IGNORE( cmlReadDisconnectResult( sHandle, &sIgnoredStack ) );
    }
    aDbc->mDeferredWarning = STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
