/*
 * zlxExec.cpp: executing a statement: the statement-state part of an
 * execution (its exchange is zlcx's), and the texts an exchange pushes
 * after the connection failed over.
 */
#include <zlDef.h>
#include <zls.h>
#include <zlx.h>
#include <zlcx.h>
#include <zlp.h>
#include <zld.h>
#include <zli.h>

// Executes a statement, directly or from its prepared form, by handing the exchange to the zlcx
// functions and then settling the statement's state and cursor properties from what came back. The
// other half deals with a failover: zlxNoteFailover compares a statement's earlier state with its
// present one and leaves a note on the statement, and zlxTakeFailoverNote later turns that note
// into an error and drops it. An execution forgets a note nobody took before it starts its
// exchange. Two predicates classify an error stack by the SQLSTATE of its last error.
#define ZLX_FAILOVER_TEXT_SIZE  256

/*
 * Failover texts
 */
/* The text a failover's error carries: the server now in use, and what became of the work of aKind. */
static void zlxFailoverError( zlcDbc        * aDbc,
                              stlInt32        aErrorCode,
                              stlInt32        aKind,
                              stlErrorStack * aErrorStack )
{
    stlChar              sText[ZLX_FAILOVER_TEXT_SIZE];
    // A null mCurAltServer means the connection is on its primary server. The address and the
    // wording are chosen by the same test, so they cannot disagree.
    zlcAlternateServer * sServer = ( aDbc->mCurAltServer != NULL ) ? aDbc->mCurAltServer : &aDbc->mPrimaryServer;
    const stlChar      * sWhere = ( aDbc->mCurAltServer != NULL ) ?
        "the next available AlternateServer" : "the primary database server";
    const stlChar      * sTail = "";

    // A kind without a case here, such as ZLX_FAILOVER_RECONNECTED, adds no sentence, and the text
    // ends after the server's address. Each sentence starts with a blank because it follows the
    // period directly.
    switch( aKind )
    {
        case ZLX_FAILOVER_ROLLED_BACK:
            sTail = " All active transactions have been rolled back.";
            break;
        case ZLX_FAILOVER_REISSUE:
            sTail = " You must reissue the select statement.";
            break;
        case ZLX_FAILOVER_COMMIT_UNKNOWN:
            sTail = " Whether the transaction was committed is unknown.";
            break;
        default:
            break;
    }

    // The result is ignored on purpose: the error is pushed whatever the formatting returned. A
    // server db2 on port 5000 reads 'HOST=db2:PORT=5000'.
    STL_IGNORE( stlSnprintf( sText, STL_SIZEOF( sText ),
                             "Your connection has been terminated. However, you have been successfully "
                             "connected to %s: 'HOST=%s:PORT=%d'.%s",
                             sWhere,
                             ( sServer->mHost == NULL ) ? "" : sServer->mHost,
                             sServer->mPort,
                             sTail ) );

    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, sText, aErrorStack );
}

void zlxPushFailoverError( zlcDbc        * aDbc,
                           stlInt32        aErrorCode,
                           stlInt32        aKind,
                           stlErrorStack * aErrorStack )
{
    zlxFailoverError( aDbc, aErrorCode, aKind, aErrorStack );
    // The rollback has now been told, so the flag is cleared here; while it stays set,
    // zlxNoteFailover reports the lost transaction for each statement it notes.
    if( aErrorCode == ZLE_ERRCODE_TRANSACTION_ROLLBACK )
    {
        aDbc->mTransactionLost = STL_FALSE;
    }
}

/*
 * What the failover did to a statement, as a call on it would have been
 * told: the transaction it worked in is gone, or the cursor it had open
 * must be opened again, or the result it had is no longer there.
 */
void zlxNoteFailover( zlsStmt * aStmt, stlInt16 aOldState )
{
    zlcDbc * sDbc = aStmt->mDbc;

    // The old note goes even when the check below returns early, so a statement the failover did
    // not touch carries none.
    zlsForgetFailover( aStmt );
    // Only a statement that was in S4 to S7 and has since left that state lost something. One that
    // was in S5 and still is in S5 gets no note.
    if( ( aOldState < ZLS_STATE_S4 ) || ( aOldState > ZLS_STATE_S7 ) || ( aStmt->mStmtState == aOldState ) )
    {
        return;
    }

    // The lost transaction is tested first and outranks the cursor: a statement that was in S5 is
    // told of the rollback, not to reissue its select.
    if( sDbc->mTransactionLost == STL_TRUE )
    {
        zlsNoteFailover( aStmt, ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK );
    }
    else if( aOldState >= ZLS_STATE_S5 )
    {
        zlsNoteFailover( aStmt, ZLE_ERRCODE_STATEMENT_COMPLETION_UNKNOWN, ZLX_FAILOVER_REISSUE );
    }
    else
    {
        // Only S4 is left here, since the range check removed the states outside S4 to S7 and the
        // branch above took S5 and up.
        zlsNoteFailover( aStmt, ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLX_FAILOVER_RECONNECTED );
    }
}

// Pushes whatever code and kind the statement holds, without testing for a note, so the caller
// must know that there is one. Unlike zlxPushFailoverError it leaves mTransactionLost alone.
void zlxTakeFailoverNote( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    /* the connection's lost transaction is told by its own road: this only says what the statement lost */
    zlxFailoverError( aStmt->mDbc, aStmt->mReports.mFailoverCode, aStmt->mReports.mFailoverKind, aErrorStack );
    // Comes after the push, which reads the note's code and kind from the statement; from here on
    // the note is not told twice.
    zlsForgetFailover( aStmt );
}

static void zlxLastSqlState( stlErrorStack * aErrorStack, stlChar * aSqlState )
{
    stlErrorData * sData = stlGetLastErrorData( aErrorStack );

    // Terminated before the lookup, so a stack without an error yields a text that neither
    // predicate below matches.
    aSqlState[0] = '\0';
    if( sData != NULL )
    {
        stlMakeSqlState( stlGetExternalErrorCode( sData ), aSqlState );
    }
}

stlBool zlxIsRollbackError( stlErrorStack * aErrorStack )
{
    stlChar sSqlState[ZLD_SQLSTATE_SIZE];

    zlxLastSqlState( aErrorStack, sSqlState );

    // Accepts 40000 to 40004. With no error on the stack the first comparison fails and ends the
    // test, so the bytes after the terminator are not read.
    return ( ( sSqlState[0] == '4' ) && ( sSqlState[1] == '0' ) && ( sSqlState[2] == '0' ) &&
             ( sSqlState[3] == '0' ) && ( sSqlState[4] >= '0' ) && ( sSqlState[4] <= '4' ) ) ?
        STL_TRUE : STL_FALSE;
}

stlBool zlxIsLinkFailure( stlErrorStack * aErrorStack )
{
    stlChar sSqlState[ZLD_SQLSTATE_SIZE];

    zlxLastSqlState( aErrorStack, sSqlState );

    return ( stlStrcmp( sSqlState, "08S01" ) == 0 ) ? STL_TRUE : STL_FALSE;
}

/*
 * The statement-state part
 */
stlStatus zlxExecDirect( zlsStmt       * aStmt,
                         stlChar       * aSql,
                         stlInt32        aMarkers,
                         stlInt64      * aRowCount,
                         stlBool       * aWithInfo,
                         stlErrorStack * aErrorStack )
{
    zlcDbc   * sDbc = aStmt->mDbc;
    stlInt8    sHasResultSet = 0;
    stlInt8    sWithoutHold = 0;
    stlInt8    sUpdatable = 0;
    stlInt32   sSensitivity = SQL_INSENSITIVE;
    stlBool    sChanged = STL_FALSE;

    zlsStmtInvariantGuard sInvariant( aStmt );

    *aWithInfo = STL_FALSE;
    // A note still here belongs to an earlier call and must not be told as the outcome of this
    // one.
    zlsForgetFailover( aStmt );

    aStmt->mDescribeNeeded = STL_TRUE;
    // Cleared before the exchange, so a prepared form is given up even if the execution fails.
    aStmt->mPrepared = STL_FALSE;
    zliUseParams( aStmt, aMarkers );
    // Keeps the three properties as they were before the execution; zlpApplyCursorProperties works
    // on the statement after the exchange.
    aStmt->mSavedConcurrency = aStmt->mConcurrency;
    aStmt->mSavedSensitivity = aStmt->mSensitivity;
    aStmt->mSavedHoldability = aStmt->mHoldability;

    if( zlcxExecDirect( sDbc, aStmt, aSql, &sHasResultSet, &sWithoutHold, &sUpdatable, &sSensitivity,
                        aRowCount, aWithInfo, aErrorStack ) != STL_SUCCESS )
    {
        // There is no prepared form to fall back to, so a failure ends in S1, where zlxExecute
        // would return to S2.
        aStmt->mStmtState = ZLS_STATE_S1;
        STL_TRY( STL_FALSE );
    }

    if( sHasResultSet == 1 )
    {
        zlpApplyCursorProperties( aStmt, sWithoutHold, sUpdatable, sSensitivity, &sChanged );
        // Read after the properties were applied, so the cursor's own holdability decides and not
        // the one asked for.
        if( aStmt->mHoldability != 0 )
        {
            aStmt->mStmtState = ZLS_STATE_S5;
        }
        else
        {
            // With autocommit on, the commit closes a cursor without hold, so the statement counts
            // as executed without an open cursor (S4). With autocommit off the cursor stays open
            // (S5).
            aStmt->mStmtState = ( sDbc->mAutocommit == STL_TRUE ) ? ZLS_STATE_S4 : ZLS_STATE_S5;
        }
    }
    else
    {
        aStmt->mStmtState = ZLS_STATE_S4;
    }

    if( sChanged == STL_TRUE )
    {
        *aWithInfo = STL_TRUE;
        // A changed option is only a warning: the call still succeeds, and aWithInfo tells the
        // caller that there is something to read.
        stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_OPTION_VALUE_CHANGED, NULL, aErrorStack );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlxExecute4Imp( zlsStmt       * aStmt,
                          stlInt16        aValue16,
                          stlInt64        aValue64,
                          stlErrorStack * aErrorStack )
{
    if( zlcxExecute4Imp( aStmt->mDbc, aStmt, aValue16, aValue64, aErrorStack ) != STL_SUCCESS )
    {
        // A failed execution takes S4 back to the prepared state S2; a statement in another state
        // stays where it is. On success this function leaves the state alone.
        if( aStmt->mStmtState == ZLS_STATE_S4 )
        {
            aStmt->mStmtState = ZLS_STATE_S2;
        }
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

stlStatus zlxExecute( zlsStmt       * aStmt,
                      stlInt64      * aRowCount,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack )
{
    zlcDbc   * sDbc = aStmt->mDbc;
    stlInt8    sHasResultSet = 0;
    stlBool    sChanged = STL_FALSE;
    stlBool    sWithInfo = STL_FALSE;

    zlsStmtInvariantGuard sInvariant( aStmt );

    zlsForgetFailover( aStmt );
    // The marker count comes from the prepared statement, where zlxExecDirect is given it by its
    // caller.
    zliUseParams( aStmt, aStmt->mParamCount );

    if( zlcxExecute( sDbc, aStmt, &sHasResultSet, aRowCount, &sWithInfo, aErrorStack ) != STL_SUCCESS )
    {
        if( aStmt->mStmtState == ZLS_STATE_S4 )
        {
            aStmt->mStmtState = ZLS_STATE_S2;
        }
        STL_TRY( STL_FALSE );
    }

    if( sHasResultSet == 1 )
    {
        // A holdability of -1 is replaced without a warning. Each property is compared before it
        // is overwritten, or the change could not be seen.
        if( ( aStmt->mHoldability != -1 ) && ( aStmt->mHoldability != aStmt->mPreparedHoldability ) )
        {
            sChanged = STL_TRUE;
        }
        aStmt->mHoldability = aStmt->mPreparedHoldability;
        // Only a swap between sensitive and insensitive counts as a change; another value asked
        // for is replaced silently.
        if( ( ( aStmt->mPreparedSensitivity == SQL_INSENSITIVE ) && ( aStmt->mSensitivity == SQL_SENSITIVE ) ) ||
            ( ( aStmt->mPreparedSensitivity == SQL_SENSITIVE ) && ( aStmt->mSensitivity == SQL_INSENSITIVE ) ) )
        {
            sChanged = STL_TRUE;
        }
        aStmt->mSensitivity = aStmt->mPreparedSensitivity;
        // A concurrency of 0 is likewise replaced without a warning.
        if( ( aStmt->mConcurrency != 0 ) && ( aStmt->mConcurrency != aStmt->mPreparedConcurrency ) )
        {
            sChanged = STL_TRUE;
        }
        aStmt->mConcurrency = aStmt->mPreparedConcurrency;

        /* the commit of autocommit closes a cursor without hold */
        if( ( aStmt->mHoldability == 0 ) && ( sDbc->mAutocommit == STL_TRUE ) )
        {
            sHasResultSet = 0;
        }
    }

    // The state before the execution picks the next one: S3 goes to S5 and S2 to S4. A statement
    // executed before, as one in S4, goes by sHasResultSet, so 1 takes it to S5.
    switch( aStmt->mStmtState )
    {
        case ZLS_STATE_S3:
            aStmt->mStmtState = ZLS_STATE_S5;
            break;
        case ZLS_STATE_S2:
            aStmt->mStmtState = ZLS_STATE_S4;
            break;
        default:
            aStmt->mStmtState = ( sHasResultSet == 1 ) ? ZLS_STATE_S5 : ZLS_STATE_S4;
            break;
    }

    if( sChanged == STL_TRUE )
    {
        sWithInfo = STL_TRUE;
        stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_OPTION_VALUE_CHANGED, NULL, aErrorStack );
    }
    // The caller may pass null here, which is why the flag is gathered in a local first. A failed
    // execution leaves the caller's flag unwritten.
    if( aWithInfo != NULL )
    {
        *aWithInfo = sWithInfo;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
