/*
 * zllExecute.cpp: SQLExecDirect, SQLExecDirectW and SQLExecute.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtCall.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zlx.h>
#include <zli.h>
#include <zlp.h>

// Runs SQL text directly or executes a prepared statement, with the whole body inside
// zllLockedCall, so the connection's API lock is already held when the checks start. Both paths
// keep one order: old diagnostics cleared, session and state checked, markers matched against
// bound parameters, then a look for values the application hands over after the call. Such values
// end the call with SQL_NEED_DATA and state S8, the former state kept in mSavedState. Otherwise
// the zlx module executes, and zllExecutionReturn turns its row count and warning flag into the
// return code.
#define ZLL_DETAIL_STATEMENT_TEXT_NULL  "StatementText was a null pointer."

// Forgets how far the collecting of late values had got. It is called only once the state check
// has passed, so a refused call leaves these fields as they were.
static void zllResetDataAtExec( zlsStmt * aStmt )
{
    aStmt->mDaeApdRec = NULL;
    aStmt->mDaeIpdRec = NULL;
    aStmt->mDaeParamNo = 0;
    aStmt->mDaeRowNo = 0;
    aStmt->mSavedState = 0;
}

// The zero-row test comes first, so under ODBC 3 a count of 0 gives SQL_NO_DATA even with
// aWithInfo set; with another version the same count gives success. A count of -1, the callers'
// starting value, is not taken for zero rows.
SQLRETURN zllExecutionReturn( zlsStmt * aStmt, stlInt64 aRowCount, stlBool aWithInfo )
{
    if( ( aStmt->mDbc->mEnv->mOdbcVersion == SQL_OV_ODBC3 ) && ( aRowCount == 0 ) )
    {
        return SQL_NO_DATA;
    }

    return ( aWithInfo == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN zllExecDirect( zlsStmt       * aStmt,
                         SQLCHAR       * aText,
                         stlInt64        aTextLength,
                         stlErrorStack * aErrorStack )
{
    zlcDbc   * sDbc = aStmt->mDbc;
    stlChar  * sSql = NULL;
    stlInt64   sRowCount = -1;
    stlBool    sWithInfo = STL_FALSE;
    stlBool    sFound = STL_FALSE;
    stlInt32   sMarkers;
    SQLRETURN  sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    STL_TRY( zlcCheckSession( sDbc, aErrorStack ) == STL_SUCCESS );

    // SQL_INVALID_HANDLE goes back with no error pushed, and zllFinish leaves the diagnostics area
    // alone for it.
    if( sDbc->mState <= ZLC_STATE_CONNECTED )
    {
        return SQL_INVALID_HANDLE;
    }

    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_EXEC_DIRECT, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    STL_TRY_THROW( aText != NULL, RAMP_ERR_NULL_TEXT );

    // The length is clamped to 32 bits rather than cut: 3000000000 becomes 2147483647, and a
    // negative code such as SQL_NTS (-3) passes unchanged.
    STL_TRY( sDbc->mConvertFuncVector.mConvertSQLFunc( aStmt,
                                                       (stlChar *)aText,
                                                       (stlInt32)STL_MAX( STL_MIN( aTextLength, STL_INT32_MAX ),
                                                                          STL_INT32_MIN ),
                                                       &sSql,
                                                       aErrorStack ) == STL_SUCCESS );

    // -1 marks the server's marker count as unknown, so that a count left by earlier text is not
    // used below; the markers counted in the converted text serve instead.
    aStmt->mParamCount = -1;
    sMarkers = zliCountMarkers( sSql );
    zliUseParams( aStmt, sMarkers );
    zllResetDataAtExec( aStmt );

    /* a marker with no value: nothing is sent, and the text is no longer the prepared one */
    if( zliCheckParamsBound( aStmt, sMarkers, aErrorStack ) != STL_SUCCESS )
    {
        aStmt->mPrepared = STL_FALSE;
        aStmt->mStmtState = ZLS_STATE_S1;
        STL_TRY( STL_FALSE );
    }

    /* values handed over after the call need a prepared statement to execute once they are in */
    STL_IGNORE( zliHasDataAtExecIndicator( aStmt, &sFound ) );
    if( sFound == STL_TRUE )
    {
        // The prepare comes before any value is asked for, so the next test can use the server's
        // count. With a count of 2 and mDaeParamNo 3 nothing is asked for; a count still negative
        // rules nothing out, so the search runs.
        STL_TRY( zlpPrepare( aStmt, sSql, &sWithInfo, aErrorStack ) == STL_SUCCESS );
        sFound = STL_FALSE;
        if( ( aStmt->mParamCount < 0 ) || ( aStmt->mDaeParamNo <= aStmt->mParamCount ) )
        {
            STL_TRY( zliReadyDataAtExec( aStmt, &sFound, aErrorStack ) == STL_SUCCESS );
        }
        if( sFound == STL_TRUE )
        {
            aStmt->mSavedState = aStmt->mStmtState;
            aStmt->mStmtState = ZLS_STATE_S8;
            return SQL_NEED_DATA;
        }
        // No value is awaited after all: the position is dropped and the text runs directly. The
        // prepare's warning flag is cleared so that it does not pass for one of the execution.
        zllResetDataAtExec( aStmt );
        sWithInfo = STL_FALSE;
    }

    STL_TRY( zlxExecDirect( aStmt, sSql, sMarkers, &sRowCount, &sWithInfo, aErrorStack ) == STL_SUCCESS );

    return zllExecutionReturn( aStmt, sRowCount, sWithInfo );

    STL_CATCH( RAMP_ERR_NULL_TEXT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER,
                      ZLL_DETAIL_STATEMENT_TEXT_NULL, aErrorStack );
    }

    STL_FINISH;

    return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
}

static SQLRETURN zllExecDirectW( zlsStmt * aStmt, SQLWCHAR * aText, SQLINTEGER aTextLength, stlErrorStack * aErrorStack )
{
    stlChar  * sText = NULL;
    stlInt64   sLength = 0;

    // zllExecDirect clears the old records itself, but a failed conversion never gets there, so
    // this branch clears them; zllFinish later records what is on the error stack.
    if( zllNarrowStatementText( aStmt, aText, aTextLength, &sText, &sLength, aErrorStack ) != STL_SUCCESS )
    {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );
        return SQL_ERROR;
    }

    return zllExecDirect( aStmt, (SQLCHAR *)sText, sLength, aErrorStack );
}

/* The checks of SQLExecute before the lock; SQL_SUCCESS when the execution may go on. */
static SQLRETURN zllCheckExecute( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    zlcDbc    * sDbc = aStmt->mDbc;
    SQLRETURN   sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( sDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    if( sDbc->mState <= ZLC_STATE_CONNECTED )
    {
        return SQL_INVALID_HANDLE;
    }

    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_EXECUTE, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    zllResetDataAtExec( aStmt );

    return SQL_SUCCESS;
}

/* Asks for values at execution when a bound row wants them; SQL_NEED_DATA then. */
static SQLRETURN zllReadyExecute( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    stlBool sFound = STL_FALSE;

    if( zliReadyDataAtExec( aStmt, &sFound, aErrorStack ) != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }
    if( sFound == STL_TRUE )
    {
        // zllCheckExecute has zeroed mSavedState, so the present state is noted here, before S8
        // replaces it.
        aStmt->mSavedState = aStmt->mStmtState;
        aStmt->mStmtState = ZLS_STATE_S8;
        return SQL_NEED_DATA;
    }

    return SQL_SUCCESS;
}

/* SQLExecute: the checks, then the execution under the API lock. */
static SQLRETURN zllExecute( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;
    stlInt64  sRowCount = -1;
    stlBool   sWithInfo = STL_FALSE;
    stlStatus sStatus;

    sReturn = zllCheckExecute( aStmt, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }
    /* the server's count of markers decides; a marker with no value sends nothing */
    if( zliCheckParamsBound( aStmt, aStmt->mParamCount, aErrorStack ) != STL_SUCCESS )
    {
        // S4 (executed, no result set) falls back to S2 (prepared, no result set), since this
        // execution never took place; other states stay. The statement remains prepared, unlike in
        // zllExecDirect, where the prepared text is given up.
        if( aStmt->mStmtState == ZLS_STATE_S4 )
        {
            aStmt->mStmtState = ZLS_STATE_S2;
        }
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }
    sReturn = zllReadyExecute( aStmt, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    sStatus = zlxExecute( aStmt, &sRowCount, &sWithInfo, aErrorStack );

    if( sStatus != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    return zllExecutionReturn( aStmt, sRowCount, sWithInfo );
}

extern "C" {

SQLRETURN SQL_API SQLExecDirect( SQLHSTMT StatementHandle, SQLCHAR * StatementText, SQLINTEGER TextLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllExecDirect( aStmt, StatementText, TextLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLExecDirectW( SQLHSTMT StatementHandle, SQLWCHAR * StatementText, SQLINTEGER TextLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllExecDirectW( aStmt, StatementText, TextLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLExecute( SQLHSTMT StatementHandle )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllExecute( aStmt, aErrorStack );
    } );
}

/* Bulk import: exported for a loader that the system does not have; it always fails. */
SQLRETURN SQL_API zllExecute4Imp( SQLHSTMT StatementHandle, SQLSMALLINT aValue16, SQLBIGINT aValue64 )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        // These are the checks of SQLExecute, so a refused state answers first and the late-value
        // fields are cleared before zlxExecute4Imp is tried.
        SQLRETURN sReturn = zllCheckExecute( aStmt, aErrorStack );

        if( sReturn == SQL_SUCCESS )
        {
            sReturn = ( zlxExecute4Imp( aStmt, aValue16, aValue64, aErrorStack ) == STL_SUCCESS ) ? SQL_SUCCESS
                                                                                                  : SQL_ERROR;
        }
        return sReturn;
    } );
}

} /* extern "C" */
