/*
 * zllPrepare.cpp: SQLPrepare and SQLPrepareW, and the helpers the
 * statement entry points share.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtCall.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zlv.h>
#include <zlp.h>

// Takes statement text from the application and prepares it on a statement handle. Both exported
// functions run under zllLockedCall; the wide one narrows its text to the connection's client
// character set and then joins the narrow path in zllPrepare. There the order is fixed: clear
// diagnostics, check session and connection state, convert the text, check the statement state,
// and hand the result to zlpPrepare.
#define ZLL_DETAIL_STATEMENT_TEXT_NULL  "StatementText was a null pointer."
#define ZLL_DETAIL_ERROR_WITHOUT_REASON "The call failed without a further reason."

// A null text is a success with a null result, so the null check in zllPrepare reports it. The
// narrow copy is allocated from the statement's mRegionMem, and nothing here frees it, on failure
// either.
stlStatus zllNarrowText( zlsStmt        * aStmt,
                         SQLWCHAR       * aText,
                         stlInt64         aLength,
                         stlChar       ** aNarrow,
                         stlInt64       * aNarrowLength,
                         stlErrorStack  * aErrorStack )
{
    dtlCharacterSetID   sCharset = aStmt->mDbc->mClientCharset;
    stlChar           * sBuffer = NULL;
    stlInt64            sSize = 0;
    stlInt64            sConverted = 0;

    *aNarrow = NULL;
    *aNarrowLength = 0;

    if( aText == NULL )
    {
        return STL_SUCCESS;
    }

    STL_TRY( zlvAllocCharBuffer( aText, aLength, sCharset, &sBuffer, &sSize,
                                 &aStmt->mRegionMem, aErrorStack ) == STL_SUCCESS );
    if( sSize == 0 )
    {
        /* an empty text: the text checks judge its length */
        *aNarrow = (stlChar *)"";
        *aNarrowLength = ( aLength == SQL_NTS ) ? SQL_NTS : 0;
        return STL_SUCCESS;
    }

    // The length is measured on the converted copy because one wide unit can become several bytes,
    // so aLength does not describe the result.
    STL_TRY( zlvWcharToChar( aText, aLength, sCharset, sBuffer, sSize, &sConverted, aErrorStack ) == STL_SUCCESS );

    *aNarrow = sBuffer;
    *aNarrowLength = (stlInt64)stlStrlen( sBuffer );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Checks an explicit length before narrowing. Units "AB", 0, 0 with length 4 are trimmed to length
// 2, while "A", 0, "B" with length 3 is refused. SQL_NTS is negative, so both loops are skipped
// and the text runs to its terminator.
stlStatus zllNarrowStatementText( zlsStmt        * aStmt,
                                  SQLWCHAR       * aText,
                                  stlInt64         aLength,
                                  stlChar       ** aNarrow,
                                  stlInt64       * aNarrowLength,
                                  stlErrorStack  * aErrorStack )
{
    /* zero units at the end of the length are the text's end, as in the narrow functions */
    while( ( aLength > 0 ) && ( aText != NULL ) && ( aText[aLength - 1] == 0 ) )
    {
        aLength--;
    }

    /* the narrowed copy is read up to its terminator: a NUL inside would run a text cut short */
    for( stlInt64 i = 0; ( aText != NULL ) && ( i < aLength ); i++ )
    {
        if( aText[i] == 0 )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT,
                          ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                          ZLV_DETAIL_NUL_IN_TEXT,
                          aErrorStack );
            return STL_FAILURE;
        }
    }

    return zllNarrowText( aStmt, aText, aLength, aNarrow, aNarrowLength, aErrorStack );
}

// Gives a failed call at least one diagnostic. The general error is added only if both the error
// stack and the statement's own records are empty, so a more precise reason is not buried.
SQLRETURN zllEnsureDiag( zlsStmt * aStmt, SQLRETURN aReturn, stlErrorStack * aErrorStack )
{
    if( ( aReturn == SQL_ERROR ) &&
        ( stlGetLastErrorData( aErrorStack ) == NULL ) &&
        ( aStmt->mDiag.mRecCount == 0 ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_GENERAL_ERROR,
                      ZLL_DETAIL_ERROR_WITHOUT_REASON, aErrorStack );
    }

    return aReturn;
}

SQLRETURN zllPrepare( zlsStmt       * aStmt,
                      SQLCHAR       * aText,
                      stlInt64        aTextLength,
                      stlErrorStack * aErrorStack )
{
    zlcDbc  * sDbc = aStmt->mDbc;
    stlChar * sSql = NULL;
    stlBool   sWithInfo = STL_FALSE;
    SQLRETURN sReturn;

    // Clearing comes first so that the record count zllEnsureDiag looks at belongs to this call.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    STL_TRY( zlcCheckSession( sDbc, aErrorStack ) == STL_SUCCESS );

    if( sDbc->mState < ZLC_STATE_STATEMENT )
    {
        return SQL_INVALID_HANDLE;
    }

    STL_TRY_THROW( aText != NULL, RAMP_ERR_NULL_TEXT );

    // The conversion takes a 32-bit length, so the value is clamped rather than cut by the cast:
    // 3000000000 becomes 2147483647, and SQL_NTS passes unchanged.
    STL_TRY( sDbc->mConvertFuncVector.mConvertSQLFunc( aStmt,
                                                       (stlChar *)aText,
                                                       (stlInt32)STL_MAX( STL_MIN( aTextLength, STL_INT32_MAX ),
                                                                          STL_INT32_MIN ),
                                                       &sSql,
                                                       aErrorStack ) == STL_SUCCESS );

    // The state check's return code goes back as it is, not folded into SQL_ERROR.
    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_PREPARE, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    STL_TRY( zlpPrepare( aStmt, sSql, &sWithInfo, aErrorStack ) == STL_SUCCESS );

    return ( sWithInfo == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;

    STL_CATCH( RAMP_ERR_NULL_TEXT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER,
                      ZLL_DETAIL_STATEMENT_TEXT_NULL, aErrorStack );
    }

    STL_FINISH;

    return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
}

static SQLRETURN zllPrepareW( zlsStmt * aStmt, SQLWCHAR * aText, SQLINTEGER aTextLength, stlErrorStack * aErrorStack )
{
    stlChar  * sText = NULL;
    stlInt64   sLength = 0;

    // When narrowing fails, zllPrepare is not reached, so the records of the previous call have to
    // be cleared here.
    if( zllNarrowStatementText( aStmt, aText, aTextLength, &sText, &sLength, aErrorStack ) != STL_SUCCESS )
    {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );
        return SQL_ERROR;
    }

    return zllPrepare( aStmt, (SQLCHAR *)sText, sLength, aErrorStack );
}

extern "C" {

SQLRETURN SQL_API SQLPrepare( SQLHSTMT StatementHandle, SQLCHAR * StatementText, SQLINTEGER TextLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllPrepare( aStmt, StatementText, TextLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLPrepareW( SQLHSTMT StatementHandle, SQLWCHAR * StatementText, SQLINTEGER TextLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllPrepareW( aStmt, StatementText, TextLength, aErrorStack );
    } );
}

} /* extern "C" */
