/*
 * zlcFailover.cpp: reconnecting a connection whose link was lost (or whose
 * first connect failed) to its current server, the alternate servers and
 * the primary, in a fixed order, and re-establishing its session.
 */
#include <zlDef.h>
#include <zlc.h>
#include <zls.h>
#include <zlcc.h>
#include <zln.h>
#include <zlx.h>
#include <zlo.h>

#define ZLC_FAILOVER_DETAIL_SIZE  256
#define ZLC_MICROS_PER_SECOND     STL_INT64_C( 1000000 )

/* A failover is for a lost link: class 08, or a server that is not running. */
static stlBool zlcIsFailoverError( stlErrorStack * aErrorStack )
{
    stlErrorData * sLast = stlGetLastErrorData( aErrorStack );
    stlChar        sSqlState[8];

    if( sLast == NULL )
    {
        return STL_FALSE;
    }
    if( sLast->mErrorCode == ZLC_SERVER_NOT_RUNNING )
    {
        return STL_TRUE;
    }
    stlMakeSqlState( stlGetExternalErrorCode( sLast ), sSqlState );
    return ( ( sSqlState[0] == '0' ) && ( sSqlState[1] == '8' ) ) ? STL_TRUE : STL_FALSE;
}

static void zlcFailoverSleep( zlcDbc * aDbc )
{
    if( aDbc->mRetryDelay > 0 )
    {
        STL_IGNORE( stlSleep( (stlInt64)aDbc->mRetryDelay * ZLC_MICROS_PER_SECOND ) );
    }
}

/*
 * The session settings the application made, on the new session.  The
 * time zone travels with the Connect command, but the server is told
 * again as the application told it.
 */
static stlStatus zlcReapplySession( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    if( aDbc->mTxnIsolation != ZLC_TXN_ISOLATION_READ_COMMITTED )
    {
        STL_TRY( zlccSetAttr( aDbc, ZLCC_SERVER_ATTR_ISOLATION_LEVEL, aDbc->mTxnIsolation, aErrorStack )
                 == STL_SUCCESS );
    }
    if( aDbc->mGmtOffset != gZlcClientTimezone )
    {
        STL_TRY( zlccSetAttr( aDbc, ZLCC_SERVER_ATTR_TIMEZONE, aDbc->mGmtOffset, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* One attempt on one server, with an error stack of its own. */
static stlBool zlcTryServer( zlcDbc              * aDbc,
                             zlcAlternateServer  * aServer,
                             const stlChar       * aModeText,
                             stlBool               aReapply )
{
    stlErrorStack sErrorStack;
    stlBool       sWithInfo = STL_FALSE;

    STL_INIT_ERROR_STACK( &sErrorStack );
    zlccCloseContext( aDbc );

    if( zlcConnect( aDbc,
                    aServer->mHost,
                    aServer->mPort,
                    NULL,
                    0,
                    NULL,
                    STL_TRUE,
                    (stlChar *)aModeText,
                    NULL,
                    aDbc->mUserName,
                    ( aDbc->mUserName == NULL ) ? 0 : stlStrlen( aDbc->mUserName ),
                    aDbc->mPassword,
                    ( aDbc->mPassword == NULL ) ? 0 : stlStrlen( aDbc->mPassword ),
                    &sWithInfo,
                    &sErrorStack ) != STL_SUCCESS )
    {
        return STL_FALSE;
    }

    if( ( aReapply == STL_TRUE ) && ( zlcReapplySession( aDbc, &sErrorStack ) != STL_SUCCESS ) )
    {
        STL_IGNORE( zlccDisconnect( aDbc, &sErrorStack ) );
        zlccCloseContext( aDbc );
        return STL_FALSE;
    }

    return STL_TRUE;
}

/* aAttempts tries on one server; a failed try is followed by the delay. */
static stlBool zlcTryAttempts( zlcDbc             * aDbc,
                               zlcAlternateServer * aServer,
                               stlInt32             aAttempts,
                               const stlChar      * aModeText,
                               stlBool              aReapply )
{
    for( stlInt32 i = 0; i < aAttempts; i++ )
    {
        if( zlcTryServer( aDbc, aServer, aModeText, aReapply ) == STL_TRUE )
        {
            return STL_TRUE;
        }
        zlcFailoverSleep( aDbc );
    }
    return STL_FALSE;
}

/* The alternates from aFirst up to, not including, aStop; each becomes the current one. */
static stlBool zlcTryAlternates( zlcDbc             * aDbc,
                                 zlcAlternateServer * aFirst,
                                 zlcAlternateServer * aStop,
                                 const stlChar      * aModeText,
                                 stlBool              aReapply )
{
    zlcAlternateServer * sServer;

    for( sServer = aFirst;
         ( sServer != NULL ) && ( sServer != aStop );
         sServer = (zlcAlternateServer *)zllRingGetNext( &aDbc->mAltServerRing, sServer ) )
    {
        aDbc->mCurAltServer = sServer;
        if( zlcTryAttempts( aDbc, sServer, aDbc->mRetryCount + 1, aModeText, aReapply ) == STL_TRUE )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

/* Passes over the servers; true when one of them took the connection. */
static stlBool zlcRunPasses( zlcDbc * aDbc, zlcAlternateServer * aStart, const stlChar * aModeText, stlBool aSession )
{
    zlcAlternateServer * sCurrent = ( aStart != NULL ) ? aStart : &aDbc->mPrimaryServer;
    zlcAlternateServer * sFirst = (zlcAlternateServer *)zllRingGetFirst( &aDbc->mAltServerRing );

    /* the current server, each attempt after the delay */
    for( stlInt32 i = 0; i < aDbc->mRetryCount; i++ )
    {
        zlcFailoverSleep( aDbc );
        if( zlcTryServer( aDbc, sCurrent, aModeText, aSession ) == STL_TRUE )
        {
            return STL_TRUE;
        }
    }

    /* the alternates after it */
    if( zlcTryAlternates( aDbc,
                          ( aStart == NULL ) ? sFirst :
                          (zlcAlternateServer *)zllRingGetNext( &aDbc->mAltServerRing, aStart ),
                          NULL,
                          aModeText,
                          aSession ) == STL_TRUE )
    {
        return STL_TRUE;
    }

    if( aStart == NULL )
    {
        return STL_FALSE;
    }

    /* the primary, then the alternates before the one we started on; the session is set up again */
    aDbc->mCurAltServer = NULL;
    if( zlcTryAttempts( aDbc, &aDbc->mPrimaryServer, aDbc->mRetryCount + 1, aModeText, STL_TRUE ) == STL_TRUE )
    {
        return STL_TRUE;
    }
    return zlcTryAlternates( aDbc, sFirst, aStart, aModeText, STL_TRUE );
}

static void zlcPushStatementFailoverError( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    stlChar              sDetail[ZLC_FAILOVER_DETAIL_SIZE];
    zlcAlternateServer * sServer = ( aDbc->mCurAltServer != NULL ) ? aDbc->mCurAltServer : &aDbc->mPrimaryServer;

    if( aDbc->mCurAltServer != NULL )
    {
        STL_IGNORE( stlSnprintf( sDetail, STL_SIZEOF( sDetail ),
                                 "Your connection has been terminated and attempts to complete the failover "
                                 "process to the following Alternate Servers have failed: AlternateServer: "
                                 "'HOST=%s:PORT=%d'. All active transactions have been rolled back.",
                                 sServer->mHost, sServer->mPort ) );
    }
    else
    {
        STL_IGNORE( stlSnprintf( sDetail, STL_SIZEOF( sDetail ),
                                 "Your connection has been terminated and attempts to complete the failover "
                                 "process to the primary database server have failed: 'HOST=%s:PORT=%d'. "
                                 "All active transactions have been rolled back.",
                                 sServer->mHost, sServer->mPort ) );
    }
    stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_FAILOVER_COMMUNICATION_LINK_FAILURE, sDetail, aErrorStack );
}

/*
 * Not re-entrant: mInFailover keeps the exchanges it runs from starting
 * another.  Whatever the outcome, mInFailover is clear on return, so one
 * failed failover does not disable the next; a failover that finds no
 * server leaves the connection on the server it started from.
 */
stlStatus zlcFailover( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    zlcAlternateServer * sStart = aDbc->mCurAltServer;
    zlsStmt            * sStmt;
    stlInt16             sOldState;
    stlBool              sFailed;
    stlBool              sSession;
    const stlChar      * sModeText;

    STL_TRY( ( aDbc->mLinkKind == 1 ) && ( aDbc->mInFailover == STL_FALSE ) );
    STL_TRY( zlcIsFailoverError( aErrorStack ) == STL_TRUE );
    STL_TRY( aDbc->mState >= ZLC_STATE_ALLOCATED );

    sSession = ( aDbc->mState >= ZLC_STATE_CONNECTED ) ? STL_TRUE : STL_FALSE;
    STL_TRY( ( sSession == STL_FALSE ) || ( aDbc->mFailoverType != ZLC_FAILOVER_TYPE_CONNECTION ) );

    sModeText = ( aDbc->mCsMode == ZLC_CS_MODE_DEDICATED ) ? "DEDICATED" :
        ( aDbc->mCsMode == ZLC_CS_MODE_SHARED ) ? "SHARED" : "DEFAULT";

    aDbc->mInFailover = STL_TRUE;

    if( zlcRunPasses( aDbc, sStart, sModeText, sSession ) == STL_FALSE )
    {
        aDbc->mCurAltServer = sStart;
        aDbc->mInFailover = STL_FALSE;
        STL_TRY( STL_FALSE );
    }

    STL_INIT_ERROR_STACK( aErrorStack );
    aDbc->mCursorOpened = STL_FALSE;
    /* a call that goes on quietly after this must not let the next one commit as if nothing was lost */
    if( zlcTransactionOpen( aDbc ) == STL_TRUE )
    {
        aDbc->mTransactionLost = STL_TRUE;
    }

    if( zllRingIsEmpty( &aDbc->mStmtRing ) == STL_FALSE )
    {
        aDbc->mState = ZLC_STATE_STATEMENT;
        ZLL_RING_FOREACH( &aDbc->mStmtRing, zlsStmt, sStmt )
        {
            sOldState = sStmt->mStmtState;
            sFailed = ( zlsFailover( sStmt, aErrorStack ) != STL_SUCCESS ) ? STL_TRUE : STL_FALSE;
            zlxNoteFailover( sStmt, sOldState );
            if( sFailed == STL_TRUE )
            {
                zlcPushStatementFailoverError( aDbc, aErrorStack );
                zloLoseBranches( aDbc );
                aDbc->mInFailover = STL_FALSE;
                STL_TRY( STL_FALSE );
            }
        }
    }

    /* only now: while the statements were set up again the branches counted as open, so none re-ran a query */
    zloLoseBranches( aDbc );
    aDbc->mInFailover = STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Whether a failed exchange may be repeated: only after a successful
 * failover, and at most ZLC_EXCHANGE_FAILOVERS of them for one call
 * (aFailovers, 0 at the call's start, counts them).  Otherwise the
 * exchange's own error stays on the stack for the caller to report.
 */
stlBool zlcRetryAfterFailover( zlcDbc * aDbc, stlInt32 * aFailovers, stlErrorStack * aErrorStack )
{
    if( ( aDbc->mInFailover == STL_TRUE ) || ( *aFailovers >= ZLC_EXCHANGE_FAILOVERS ) )
    {
        return STL_FALSE;
    }

    (*aFailovers)++;

    return ( zlcFailover( aDbc, aErrorStack ) == STL_SUCCESS ) ? STL_TRUE : STL_FALSE;
}
