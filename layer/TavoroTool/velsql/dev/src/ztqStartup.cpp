/*
 * ztqStartup.cpp: \startup and \shutdown of the session's server, and their
 * cluster forms \cstartup and \cshutdown.  Both end with the session open
 * again: after a shut-down, to the idle instance.
 */
#include <ztqDef.h>
#include <ztqStartup.h>
#include <ztqCmdParser.h>
#include <ztqCommandLoop.h>
#include <ztqDisplay.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>

/* The closing statement of each shut-down mode. */
static const struct
{
    // One of the ZTQ_SHUTDOWN_ modes, matched against the mode of the parsed command. Each mode
    // has a single row here, and ztqCmdShutdown asserts that a row was found, so a new mode needs
    // its own row.
    stlInt32        mMode;
    // Kept without a scope, because ztqCmdShutdown appends " AT LOCAL" for the single-server form
    // and passes the text on unchanged for the cluster form.
    const stlChar * mStatement;
} gZtqShutdownStmtMap[] =
{
    { ZTQ_SHUTDOWN_ABORT,         "ALTER SYSTEM CLOSE DATABASE ABORT" },
    { ZTQ_SHUTDOWN_OPERATIONAL,   "ALTER SYSTEM CLOSE DATABASE OPERATIONAL" },
    { ZTQ_SHUTDOWN_IMMEDIATE,     "ALTER SYSTEM CLOSE DATABASE IMMEDIATE" },
    { ZTQ_SHUTDOWN_TRANSACTIONAL, "ALTER SYSTEM CLOSE DATABASE TRANSACTIONAL" },
    { ZTQ_SHUTDOWN_NORMAL,        "ALTER SYSTEM CLOSE DATABASE NORMAL" },
};

/* Warnings are shown where they arise and do not stay for the command's own errors. */
static void ztqShowWarnings( stlErrorStack * aWarnings )
{
    if( stlGetErrorStackDepth( aWarnings ) > 0 )
    {
        ztqPrintErrorStack( aWarnings );
        // Emptied after printing so that the caller can go on using the same stack without showing
        // these entries twice.
        STL_INIT_ERROR_STACK( aWarnings );
    }
}

/* Back to the configured server after the cluster start-up moved the session. */
static void ztqReturnToOriginalServer( stlRegionMem * aAllocator )
{
    // A private stack: the function returns nothing, and its errors are printed here rather than
    // mixed into those of the calling command. A failed reconnect therefore does not turn a
    // successful start-up into a failure.
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    STL_IGNORE( ztqCloseDatabase( &sErrorStack ) );
    // Whatever the close reported is dropped, so that only errors of the reopening can be printed
    // below.
    STL_INIT_ERROR_STACK( &sErrorStack );

    if( ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_FALSE, STL_FALSE, aAllocator,
                         &sErrorStack ) != STL_SUCCESS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_RECONNECT_ORIGINAL_FAILED, NULL, &sErrorStack, gZtqDsn );
        ztqPrintErrorStack( &sErrorStack );
    }
}

/* Whether the connected server is open globally; the reason is shown when it cannot be told or is not. */
static void ztqCheckGlobalOpen( stlRegionMem * aAllocator )
{
    stlErrorStack sErrorStack;
    stlBool       sIsOpen = STL_FALSE;

    STL_INIT_ERROR_STACK( &sErrorStack );

    // A failed query is only displayed. The caller gets no result and carries on to its success
    // line.
    if( ztqIsGlobalOpen( gZtqDbcHandle, aAllocator, &sIsOpen, &sErrorStack ) != STL_SUCCESS )
    {
        ztqShowWarnings( &sErrorStack );
    }
    else if( sIsOpen == STL_FALSE )
    {
        stlPushError( STL_ERROR_LEVEL_WARNING, ZTQ_ERRCODE_CONNECTED_NODE_INACTIVE, NULL, &sErrorStack );
        ztqShowWarnings( &sErrorStack );
    }
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdStartup )
{
    ztqCmdStartupTree * sTree = (ztqCmdStartupTree *)aCmdTree;
    ztqParallelJobs   * sJobs = NULL;
    stlErrorStack       sWarnings;
    // Set through ztqStartupCluster when the session has been moved to another server. While it is
    // true, both the normal path and the failure path must bring the session back.
    stlBool             sReconnected = STL_FALSE;
    stlBool             sClusterRan  = STL_FALSE;

    (void)aCmdStr;
    STL_INIT_ERROR_STACK( &sWarnings );

    STL_TRY_THROW( gZtqAdmin == STL_TRUE, RAMP_ERR_PRIVILEGE );

    // The privilege test comes first, so a refused command leaves the current session untouched.
    STL_TRY( ztqCloseDatabase( aErrorStack ) == STL_SUCCESS );

    if( sTree->mTarget == ZTQ_TARGET_CLUSTER )
    {
        STL_TRY( stlAllocRegionMem( aAllocator, sizeof( ztqParallelJobs ), (void **)&sJobs, aErrorStack )
                 == STL_SUCCESS );
        sClusterRan = STL_TRUE;
        STL_TRY( ztqStartupCluster( aAllocator, sTree->mOpenScope, sTree->mPhase, sJobs, &sReconnected,
                                    aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        // This open passes STL_TRUE where the other opens in these commands pass STL_FALSE. If it
        // fails, the ordinary open is tried so the user still has a session, but the command fails
        // all the same: STL_TRY( 0 ) forces the jump to the failure exit.
        if( ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_TRUE, STL_FALSE, aAllocator,
                             aErrorStack ) != STL_SUCCESS )
        {
            STL_IGNORE( ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_FALSE, STL_FALSE,
                                         aAllocator, aErrorStack ) );
            STL_TRY( 0 );
        }

        // The phases build on each other: NOMOUNT runs nothing here, OPEN runs MOUNT and then OPEN
        // LOCAL, and any other phase stops after MOUNT.
        if( sTree->mPhase != ZTQ_STARTUP_PHASE_NOMOUNT )
        {
            STL_TRY( ztqRunSessionStatement( "ALTER SYSTEM MOUNT DATABASE", aAllocator, aErrorStack ) == STL_SUCCESS );
            if( sTree->mPhase == ZTQ_STARTUP_PHASE_OPEN )
            {
                STL_TRY( ztqRunSessionStatement( "ALTER SYSTEM OPEN LOCAL DATABASE", aAllocator, aErrorStack )
                         == STL_SUCCESS );
            }
        }
    }

    // Shared by both targets and run before the session goes back, so after a cluster start-up it
    // executes on the server the session was moved to. A single-server start-up to OPEN with
    // global scope thus issues MOUNT, OPEN LOCAL and OPEN GLOBAL in that order.
    if( ( sTree->mOpenScope == ZTQ_STARTUP_OPEN_GLOBAL ) && ( sTree->mPhase == ZTQ_STARTUP_PHASE_OPEN ) )
    {
        STL_TRY( ztqRunSessionStatement( "ALTER SYSTEM OPEN GLOBAL DATABASE", aAllocator, aErrorStack )
                 == STL_SUCCESS );
    }

    if( sReconnected == STL_TRUE )
    {
        sReconnected = STL_FALSE;
        ztqReturnToOriginalServer( aAllocator );
    }

    // The connection is tested because the return to the configured server may have failed, which
    // is reported only by printing.
    if( ( sTree->mOpenScope == ZTQ_STARTUP_OPEN_GLOBAL ) && ( gZtqConnectionEstablished == STL_TRUE ) )
    {
        ztqCheckGlobalOpen( aAllocator );
    }

    /* a member left out is said by name, never hidden under the success line */
    if( ( sClusterRan == STL_TRUE ) && ( ztqWarnUnreachedMembers( sJobs, &sWarnings ) == STL_TRUE ) )
    {
        ztqShowWarnings( &sWarnings );
    }

    ztqPrintf( "Startup success\n" );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PRIVILEGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INSUFFICIENT_PRIVILEGES, NULL, aErrorStack );
    }
    STL_FINISH;

    // Reached when a step fails after the move, for example OPEN GLOBAL; without this the session
    // would stay on the other server.
    if( sReconnected == STL_TRUE )
    {
        ztqReturnToOriginalServer( aAllocator );
    }

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdShutdown )
{
    ztqCmdShutdownTree * sTree = (ztqCmdShutdownTree *)aCmdTree;
    ztqParallelJobs    * sJobs = NULL;
    stlErrorStack        sWarnings;
    stlChar              sStatement[ZTQ_PARALLEL_STMT_SIZE];
    SQLHSTMT             sStmt       = NULL;
    SQLULEN              sAutocommit = SQL_AUTOCOMMIT_ON;
    SQLRETURN            sRet        = SQL_ERROR;
    stlBool              sValid      = STL_FALSE;
    stlInt32             sOpenStatus = ZTQ_OPEN_STATUS_UNKNOWN;
    stlInt32             sMemberCount = 0;
    // How much the failure exit has to undo: 0 nothing, 1 autocommit was switched off, 2 a
    // statement handle is allocated as well.
    stlInt32             sState      = 0;
    stlInt32             i;

    (void)aCmdStr;
    STL_INIT_ERROR_STACK( &sWarnings );

    STL_TRY_THROW( gZtqAdmin == STL_TRUE, RAMP_ERR_PRIVILEGE );

    sStatement[0] = '\0';
    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZtqShutdownStmtMap ); i++ )
    {
        if( gZtqShutdownStmtMap[i].mMode == sTree->mMode )
        {
            stlStrncpy( sStatement, gZtqShutdownStmtMap[i].mStatement, sizeof( sStatement ) );
        }
    }
    // Still empty only if the mode has no row in the table.
    STL_ASSERT( sStatement[0] != '\0' );

    if( sTree->mTarget == ZTQ_TARGET_SERVER )
    {
        // For example, the abort mode becomes "ALTER SYSTEM CLOSE DATABASE ABORT AT LOCAL".
        stlStrncat( sStatement, " AT LOCAL", sizeof( sStatement ) );
    }
    else
    {
        STL_TRY( ztqGetLocationInfo( aAllocator, &sValid, aErrorStack ) == STL_SUCCESS );
        STL_TRY_THROW( sValid == STL_TRUE, RAMP_ERR_LOCATION );

        STL_TRY( ztqGetOpenStatus( gZtqDbcHandle, aAllocator, &sOpenStatus, aErrorStack ) == STL_SUCCESS );
        // At MOUNTED or below no jobs are built: sJobs stays NULL, sMemberCount stays 0, and only
        // the session's own statement is run.
        if( sOpenStatus > ZTQ_OPEN_STATUS_MOUNTED )
        {
            STL_TRY( stlAllocRegionMem( aAllocator, sizeof( ztqParallelJobs ), (void **)&sJobs, aErrorStack )
                     == STL_SUCCESS );
            // The member jobs are prepared while the database is still open, before the closing
            // statement below is executed.
            STL_TRY( ztqMakeParallelShutdownArgs( aAllocator, sStatement, sJobs, &sMemberCount, aErrorStack )
                     == STL_SUCCESS );
        }
    }

    // The present setting is read first so that the failure exit can put back exactly what the
    // user had.
    STL_TRY( ztqSQLGetConnectAttr( gZtqDbcHandle, SQL_ATTR_AUTOCOMMIT, &sAutocommit, 0, NULL, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( ztqSQLSetConnectAttr( gZtqDbcHandle, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF,
                                   SQL_IS_UINTEGER, aErrorStack ) == STL_SUCCESS );
    sState = 1;

    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sStmt, aErrorStack )
             == STL_SUCCESS );
    sState = 2;
    STL_TRY( ztqSQLExecDirect( sStmt, (SQLCHAR *)sStatement, SQL_NTS, &sRet, aAllocator, aErrorStack )
             == STL_SUCCESS );

    // Lowered before the free, so that a failing free is not repeated at the failure exit.
    // Autocommit is not restored on this path, since the session is closed below.
    sState = 0;
    STL_TRY( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) == STL_SUCCESS );

    // The count also guards sJobs, which is NULL for the single-server form and when the database
    // was not open.
    if( sMemberCount > 0 )
    {
        STL_TRY( ztqShutdownCluster( sJobs->mJob, ztqGetParallelJobCount( sJobs ), aErrorStack ) == STL_SUCCESS );
        if( ztqWarnUnreachedMembers( sJobs, &sWarnings ) == STL_TRUE )
        {
            ztqShowWarnings( &sWarnings );
        }
    }

    STL_TRY( ztqCloseDatabase( aErrorStack ) == STL_SUCCESS );
    ztqPrintf( "Shutdown success\n" );

    // The command's result is that of the reopening, so it can still fail after the success line
    // has been printed.
    return ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_FALSE, STL_FALSE, aAllocator,
                            aErrorStack );

    STL_CATCH( RAMP_ERR_PRIVILEGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INSUFFICIENT_PRIVILEGES, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_LOCATION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_LOCATION, NULL, aErrorStack );
    }
    STL_FINISH;

    // Undone in reverse order: state 2 frees the handle and then falls into the autocommit step,
    // which state 1 also takes.
    if( sState == 2 )
    {
        STL_IGNORE( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) );
    }
    if( sState >= 1 )
    {
        STL_IGNORE( ztqSQLSetConnectAttr( gZtqDbcHandle, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)sAutocommit,
                                          SQL_IS_UINTEGER, aErrorStack ) );
    }

    return STL_FAILURE;
}
