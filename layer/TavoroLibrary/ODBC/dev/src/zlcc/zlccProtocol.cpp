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
    zlccForgetOwed( aDbc );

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
