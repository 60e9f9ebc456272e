/*
 * zlcsStmt.cpp: a statement's exchanges with the server: FreeStmt and
 * the statement attributes kept there.  A failed exchange (or a FreeStmt
 * that cannot be queued) runs the connection's failover once and is
 * repeated once when that succeeds.
 */
#include <zlDef.h>
#include <zlcs.h>
#include <zlc.h>
#include <zlcc.h>

stlStatus zlcsAlloc( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    (void)aDbc;

    /* the server learns of the statement with its first command */
    return stlCreateRegionAllocator( &aStmt->mCsRegionMem,
                                     ZLS_REGION_CHUNK_SIZE,
                                     ZLS_REGION_CHUNK_SIZE,
                                     aErrorStack );
}

/*
 * No answer of a FreeStmt is waited for: it travels at the head of the
 * connection's next message (zlccDeferFreeStmt).  A reset when the server
 * holds no parameters of the statement sends nothing.
 */
stlStatus zlcsFree( zlcDbc        * aDbc,
                    zlsStmt       * aStmt,
                    SQLUSMALLINT    aOption,
                    stlBool         aSkipServer,
                    stlErrorStack * aErrorStack )
{
    stlStatus sStatus = STL_SUCCESS;
    stlInt32  sFailovers = 0;

    /* a statement the server never saw, or a lost link: nothing to tell */
    while( ( aSkipServer == STL_FALSE ) &&
           ( aStmt->mStmtId != CML_STATEMENT_ID_UNDEFINED ) &&
           ( ( aOption != SQL_RESET_PARAMS ) || ( aStmt->mServerHasParams == STL_TRUE ) ) )
    {
        if( zlccDeferFreeStmt( aDbc, aStmt->mStmtId, (stlInt16)aOption, aErrorStack ) == STL_SUCCESS )
        {
            break;
        }
        if( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_FALSE )
        {
            sStatus = STL_FAILURE;
            break;
        }
    }
    aStmt->mServerHasParams = STL_FALSE;

    if( aOption == SQL_DROP )
    {
        STL_IGNORE( stlDestroyRegionAllocator( &aStmt->mCsRegionMem ) );
    }

    return sStatus;
}

static stlStatus zlcsExchangeSetAttr( zlcDbc        * aDbc,
                                      zlsStmt       * aStmt,
                                      stlInt32        aAttribute,
                                      stlInt32        aValue,
                                      stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlBool     sIsSkipped = STL_FALSE;
    stlInt64    sStmtId = aStmt->mStmtId;

    STL_TRY( cmlWriteSetStmtAttrCommand( sHandle,
                                         CML_CONTROL_ALONE,
                                         aStmt->mStmtId,
                                         aAttribute,
                                         CML_VALUE_KIND_INTEGER,
                                         &aValue,
                                         STL_SIZEOF( aValue ),
                                         aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadSetStmtAttrResult( sHandle, &sIsSkipped, &sStmtId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlcsTakeStatementId( aDbc, aStmt, sStmtId, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlcsSetAttr( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlInt32        aAttribute,
                       stlInt32        aValue,
                       stlErrorStack * aErrorStack )
{
    stlInt32 sFailovers = 0;

    while( zlcsExchangeSetAttr( aDbc, aStmt, aAttribute, aValue, aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Integer attributes come back widened to 64 bits into aValue; the plan
 * text (attribute 7) into aValue as a terminated text of at most
 * aBufferLength bytes, its full length in aStringLength.
 */
static stlStatus zlcsExchangeGetAttr( zlcDbc        * aDbc,
                                      zlsStmt       * aStmt,
                                      stlInt32        aAttribute,
                                      void          * aValue,
                                      stlInt32        aBufferLength,
                                      stlInt32      * aStringLength,
                                      stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlBool     sIsSkipped = STL_FALSE;
    stlInt64    sStmtId = aStmt->mStmtId;
    stlInt32    sAttribute = 0;
    stlInt32    sKind = 0;
    stlInt32    sInteger = 0;
    stlInt32    sCopied = 0;
    stlInt32    sLength = 0;
    stlBool     sIsText = ( aAttribute == ZLS_SERVER_ATTR_EXPLAIN_PLAN_TEXT ) ? STL_TRUE : STL_FALSE;
    stlInt32    sRoom = ( ( sIsText == STL_TRUE ) && ( aValue != NULL ) && ( aBufferLength > 0 ) ) ?
                        aBufferLength - 1 : 0;

    STL_TRY( cmlWriteGetStmtAttrCommand( sHandle,
                                         CML_CONTROL_ALONE,
                                         aStmt->mStmtId,
                                         aAttribute,
                                         ( sIsText == STL_TRUE ) ? sRoom : STL_SIZEOF( sInteger ),
                                         aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadGetStmtAttrResult( sHandle,
                                       &sIsSkipped,
                                       &sStmtId,
                                       &sAttribute,
                                       &sKind,
                                       ( sIsText == STL_TRUE ) ? aValue : (void *)&sInteger,
                                       ( sIsText == STL_TRUE ) ? sRoom : STL_SIZEOF( sInteger ),
                                       &sCopied,
                                       &sLength,
                                       aErrorStack ) == STL_SUCCESS );

    /* the answer is about what was asked: this statement, this attribute, a value of its kind */
    STL_TRY( zlcsTakeStatementId( aDbc, aStmt, sStmtId, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sAttribute == aAttribute, RAMP_ERR_ANSWER );
    STL_TRY_THROW( ( sKind == CML_VALUE_KIND_INTEGER ) == ( sIsText == STL_FALSE ), RAMP_ERR_ANSWER );
    STL_TRY_THROW( ( sIsText == STL_FALSE ) || ( sLength >= sCopied ), RAMP_ERR_ANSWER );

    if( sIsText == STL_TRUE )
    {
        if( ( aValue != NULL ) && ( aBufferLength > 0 ) )
        {
            ( (stlChar *)aValue )[STL_MIN( STL_MAX( sCopied, 0 ), sRoom )] = '\0';
        }
        if( aStringLength != NULL )
        {
            *aStringLength = sLength;
        }
    }
    else if( aValue != NULL )
    {
        *(stlInt64 *)aValue = sInteger;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ANSWER )
    {
        STL_IGNORE( cmlProtocolError( &aDbc->mCmlHandle, "a statement attribute answer to another question",
                                      aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlcsGetAttr( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlInt32        aAttribute,
                       void          * aValue,
                       stlInt32        aBufferLength,
                       stlInt32      * aStringLength,
                       stlErrorStack * aErrorStack )
{
    stlInt32 sFailovers = 0;

    while( zlcsExchangeGetAttr( aDbc, aStmt, aAttribute, aValue, aBufferLength, aStringLength, aErrorStack )
           != STL_SUCCESS )
    {
        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlcsTakeStatementId( zlcDbc        * aDbc,
                               zlsStmt       * aStmt,
                               stlInt64        aAnsweredId,
                               stlErrorStack * aErrorStack )
{
    /* commands name their statement: only one the server has not named yet takes the answer's id */
    STL_TRY_THROW( ( aStmt->mStmtId == CML_STATEMENT_ID_UNDEFINED ) || ( aAnsweredId == aStmt->mStmtId ),
                   RAMP_ERR_OTHER_STATEMENT );

    aStmt->mStmtId = aAnsweredId;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OTHER_STATEMENT )
    {
        STL_IGNORE( cmlProtocolError( &aDbc->mCmlHandle, "a result about another statement", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}
