/*
 * zllStmtAttr.cpp: SQLSetStmtAttr, SQLGetStmtAttr, their wide forms and
 * the ODBC 2 calls SQLSetStmtOption, SQLGetStmtOption and SQLParamOptions.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zls.h>
#include <zlvConvert.h>

// Checks and carries out the reading and writing of statement attributes for the ODBC 3 calls and
// the older option calls. An entry point passes its handle to zllLockedCall, whose callback runs a
// worker on the zlsStmt. The worker clears the old diagnostics, checks the session, checks the
// statement's state, and sorts the attribute into supported, not supported or not valid. An
// attribute that passes goes to zlsSetAttr, zlsGetAttr or zlsGetAttrW. The order matters: where
// several checks would refuse a call, the first one decides what the caller sees.
#define ZLL_DETAIL_STMT_ATTR_NOT_SUPPORTED \
    "The value specified for the argument Attribute was a valid ODBC connection or statement attribute for the version of ODBC supported by the driver but was not supported by the driver."
#define ZLL_DETAIL_STMT_ATTR_NOT_VALID \
    "The value specified for the argument Attribute was not valid for the version of ODBC supported by the driver."

// SQLGetStmtOption has no length argument, so this size stands in for BufferLength. A caller's
// buffer for a text option must therefore hold this many bytes.
#define ZLL_STMT_OPTION_BUFFER_LENGTH  256

// The class decides the diagnostic: not supported gives the "optional feature" error, not valid
// gives the "invalid attribute" error. Setting and reading classify separately, because some
// attributes work in one direction alone.
typedef enum zllStmtAttrClass
{
    ZLL_STMT_ATTR_SUPPORTED,
    ZLL_STMT_ATTR_NOT_SUPPORTED,
    ZLL_STMT_ATTR_NOT_VALID
} zllStmtAttrClass;

// Picks the attributes that have the stricter state row ZLL_FUNC_SET_STMT_ATTR_CURSOR, which
// refuses a change once the statement is prepared or executed. SQL_ATTR_CURSOR_HOLDABLE is not
// among them, so its change passes the state check in S1 to S7.
static stlBool zllIsCursorAttr( SQLINTEGER aAttribute, stlBool aOdbc2 )
{
    switch( aAttribute )
    {
        case SQL_ATTR_CONCURRENCY:
        case SQL_ATTR_CURSOR_TYPE:
        case SQL_ATTR_SIMULATE_CURSOR:
        case SQL_ATTR_USE_BOOKMARKS:
            return STL_TRUE;
        case SQL_ATTR_CURSOR_SCROLLABLE:
        case SQL_ATTR_CURSOR_SENSITIVITY:
            // For SQLSetStmtOption these two follow the ordinary row. In S2,
            // SQL_ATTR_CURSOR_SCROLLABLE gets HY011 from SQLSetStmtAttr but passes the state check
            // when it comes through the option call.
            return ( aOdbc2 == STL_TRUE ) ? STL_FALSE : STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

// Takes no ODBC version, so SQLSetStmtAttr and SQLSetStmtOption share one list. An attribute added
// here must also be known to zlsSetAttr, which receives everything classed as supported.
static zllStmtAttrClass zllGetSetClass( SQLINTEGER aAttribute )
{
    switch( aAttribute )
    {
        case SQL_ATTR_QUERY_TIMEOUT:
        case SQL_ATTR_MAX_ROWS:
        case SQL_ATTR_ROW_BIND_TYPE:
        case SQL_ATTR_CURSOR_TYPE:
        case SQL_ATTR_CONCURRENCY:
        case SQL_ROWSET_SIZE:
        case SQL_ATTR_RETRIEVE_DATA:
        case SQL_ATTR_PARAM_BIND_OFFSET_PTR:
        case SQL_ATTR_PARAM_BIND_TYPE:
        case SQL_ATTR_PARAM_OPERATION_PTR:
        case SQL_ATTR_PARAM_STATUS_PTR:
        case SQL_ATTR_PARAMS_PROCESSED_PTR:
        case SQL_ATTR_PARAMSET_SIZE:
        case SQL_ATTR_ROW_BIND_OFFSET_PTR:
        case SQL_ATTR_ROW_STATUS_PTR:
        case SQL_ATTR_ROWS_FETCHED_PTR:
        case SQL_ATTR_ROW_ARRAY_SIZE:
        case SQL_ATTR_METADATA_ID:
        case SQL_ATTR_AUTOTRACE:
        case SQL_ATTR_EXPLAIN_PLAN_TEXT:
        case SQL_ATTR_ATOMIC_EXECUTION:
        case SQL_ATTR_PREFETCH_ROWS:
        case SQL_ATTR_CURSOR_SCROLLABLE:
        case SQL_ATTR_CURSOR_SENSITIVITY:
        case SQL_ATTR_CURSOR_HOLDABLE:
            return ZLL_STMT_ATTR_SUPPORTED;
        case SQL_ATTR_NOSCAN:
        case SQL_ATTR_MAX_LENGTH:
        case SQL_ATTR_ASYNC_ENABLE:
        case SQL_ATTR_KEYSET_SIZE:
        case SQL_ATTR_SIMULATE_CURSOR:
        case SQL_ATTR_USE_BOOKMARKS:
        case SQL_ATTR_ROW_NUMBER:
        case SQL_ATTR_ENABLE_AUTO_IPD:
        case SQL_ATTR_FETCH_BOOKMARK_PTR:
        case SQL_ATTR_ROW_OPERATION_PTR:
        case SQL_ATTR_APP_ROW_DESC:
        case SQL_ATTR_APP_PARAM_DESC:
        case SQL_ATTR_IMP_ROW_DESC:
        case SQL_ATTR_IMP_PARAM_DESC:
            // Known to ODBC but refused for setting. The four descriptor handles and
            // SQL_ATTR_ROW_NUMBER stand here although zllGetGetClass lets them be read.
            return ZLL_STMT_ATTR_NOT_SUPPORTED;
        default:
            break;
    }

    return ZLL_STMT_ATTR_NOT_VALID;
}

// Differs from the setting list in both directions: SQL_ATTR_RETRIEVE_DATA can be set but not
// read, while the row number and the descriptor handles can be read but not set.
static zllStmtAttrClass zllGetGetClass( SQLINTEGER aAttribute, stlBool aOdbc2 )
{
    switch( aAttribute )
    {
        case SQL_ATTR_QUERY_TIMEOUT:
        case SQL_ATTR_MAX_ROWS:
        case SQL_ATTR_ROW_BIND_TYPE:
        case SQL_ATTR_CURSOR_TYPE:
        case SQL_ATTR_CONCURRENCY:
        case SQL_ROWSET_SIZE:
        case SQL_ATTR_PARAM_BIND_OFFSET_PTR:
        case SQL_ATTR_PARAM_BIND_TYPE:
        case SQL_ATTR_PARAM_OPERATION_PTR:
        case SQL_ATTR_PARAM_STATUS_PTR:
        case SQL_ATTR_PARAMS_PROCESSED_PTR:
        case SQL_ATTR_PARAMSET_SIZE:
        case SQL_ATTR_ROW_BIND_OFFSET_PTR:
        case SQL_ATTR_ROW_STATUS_PTR:
        case SQL_ATTR_ROWS_FETCHED_PTR:
        case SQL_ATTR_ROW_ARRAY_SIZE:
        case SQL_ATTR_APP_ROW_DESC:
        case SQL_ATTR_APP_PARAM_DESC:
        case SQL_ATTR_IMP_ROW_DESC:
        case SQL_ATTR_IMP_PARAM_DESC:
        case SQL_ATTR_METADATA_ID:
        case SQL_ATTR_AUTOTRACE:
        case SQL_ATTR_EXPLAIN_PLAN_TEXT:
        case SQL_ATTR_ATOMIC_EXECUTION:
        case SQL_ATTR_PREFETCH_ROWS:
        case SQL_ATTR_ROW_NUMBER:
            return ZLL_STMT_ATTR_SUPPORTED;
        case SQL_ATTR_CURSOR_SCROLLABLE:
        case SQL_ATTR_CURSOR_SENSITIVITY:
        case SQL_ATTR_CURSOR_HOLDABLE:
            // These three are answered as unknown attributes to SQLGetStmtOption and as supported
            // ones to SQLGetStmtAttr.
            return ( aOdbc2 == STL_TRUE ) ? ZLL_STMT_ATTR_NOT_VALID : ZLL_STMT_ATTR_SUPPORTED;
        case SQL_ATTR_NOSCAN:
        case SQL_ATTR_MAX_LENGTH:
        case SQL_ATTR_ASYNC_ENABLE:
        case SQL_ATTR_KEYSET_SIZE:
        case SQL_ATTR_SIMULATE_CURSOR:
        case SQL_ATTR_RETRIEVE_DATA:
        case SQL_ATTR_USE_BOOKMARKS:
        case SQL_ATTR_ENABLE_AUTO_IPD:
        case SQL_ATTR_FETCH_BOOKMARK_PTR:
        case SQL_ATTR_ROW_OPERATION_PTR:
            return ZLL_STMT_ATTR_NOT_SUPPORTED;
        default:
            break;
    }

    return ZLL_STMT_ATTR_NOT_VALID;
}

/* The state checks and attribute classes of setting; aOdbc2 for SQLSetStmtOption. */
static SQLRETURN zllCheckSetStmtAttr( zlsStmt       * aStmt,
                                      SQLINTEGER      aAttribute,
                                      stlBool         aOdbc2,
                                      stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;

    // Records of the previous call must go before any check can add its own, or the caller would
    // read old and new ones together. The outcome of the clearing does not stop the call.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The state is judged before the attribute's class. SQL_ATTR_SIMULATE_CURSOR in S2 therefore
    // gets HY011, because the statement is prepared, and the "not supported" error appears only
    // where the state allows the change, as in S1.
    sReturn = zllCheckStmtState( aStmt,
                                 ( zllIsCursorAttr( aAttribute, aOdbc2 ) == STL_TRUE ) ? ZLL_FUNC_SET_STMT_ATTR_CURSOR
                                                                                       : ZLL_FUNC_SET_STMT_ATTR,
                                 aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        // Passed on unchanged, since the refusal need not be SQL_ERROR: a statement in state NONE
        // gives SQL_INVALID_HANDLE.
        return sReturn;
    }

    switch( zllGetSetClass( aAttribute ) )
    {
        case ZLL_STMT_ATTR_SUPPORTED:
            return SQL_SUCCESS;
        case ZLL_STMT_ATTR_NOT_SUPPORTED:
            return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_STMT_ATTR_NOT_SUPPORTED,
                             aErrorStack );
        default:
            break;
    }

    // Reached for ZLL_STMT_ATTR_NOT_VALID, as both other classes have returned inside the switch.
    return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, ZLL_DETAIL_STMT_ATTR_NOT_VALID, aErrorStack );
}

// Serves both SQLSetStmtAttr and SQLSetStmtAttrW. Nothing is stored until zllCheckSetStmtAttr has
// returned SQL_SUCCESS.
SQLRETURN zllSetStmtAttr( zlsStmt       * aStmt,
                          SQLINTEGER      aAttribute,
                          SQLPOINTER      aValue,
                          SQLINTEGER      aStringLength,
                          stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn = zllCheckSetStmtAttr( aStmt, aAttribute, STL_FALSE, aErrorStack );
    stlBool   sWithInfo = STL_FALSE;

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    if( zlsSetAttr( aStmt, aAttribute, aValue, aStringLength, &sWithInfo, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // zlsSetAttr can succeed and still raise sWithInfo. The ODBC 3 caller is told of it by the
    // return code, whereas zllSetStmtOption hides it.
    return ( sWithInfo == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// One reader for three entry points. aOdbc2 selects the option rules for class and truncation, and
// aWide selects the wide getter. The checks come in the same order as for setting, and aValue is
// not handed to a getter before they pass.
static SQLRETURN zllGetStmtAttr( zlsStmt       * aStmt,
                                 SQLINTEGER      aAttribute,
                                 SQLPOINTER      aValue,
                                 SQLINTEGER      aBufferLength,
                                 SQLINTEGER    * aStringLength,
                                 stlBool         aOdbc2,
                                 stlBool         aWide,
                                 stlErrorStack * aErrorStack )
{
    // Receives the length in place of the caller's pointer, which may be NULL, so the truncation
    // tests below can rely on it.
    SQLINTEGER sLength = 0;
    stlStatus  sStatus;
    SQLRETURN  sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The row number has its own row because it needs a fetched row: it is allowed in S6 and S7
    // and gets 24000 in S1 to S5. Other attributes can be read in all of S1 to S7.
    sReturn = zllCheckStmtState( aStmt,
                                 ( aAttribute == SQL_ATTR_ROW_NUMBER ) ? ZLL_FUNC_GET_STMT_ATTR_ROW_NUMBER
                                                                       : ZLL_FUNC_GET_STMT_ATTR,
                                 aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    switch( zllGetGetClass( aAttribute, aOdbc2 ) )
    {
        case ZLL_STMT_ATTR_SUPPORTED:
            break;
        case ZLL_STMT_ATTR_NOT_SUPPORTED:
            return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_STMT_ATTR_NOT_SUPPORTED,
                             aErrorStack );
        default:
            return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, ZLL_DETAIL_STMT_ATTR_NOT_VALID,
                             aErrorStack );
    }

    {
        // The inner block ends the guard's scope as soon as the getter returns. Nothing the getter
        // took from mRegionMem under this mark may be used below, which is why only sStatus and
        // sLength, declared outside, carry results out.
        stlRegionMarkGuard sMark( &aStmt->mRegionMem, STL_TRUE );

        sStatus = ( aWide == STL_TRUE ) ?
            zlsGetAttrW( aStmt, aAttribute, aValue, aBufferLength, &sLength, aErrorStack ) :
            zlsGetAttr( aStmt, aAttribute, aValue, aBufferLength, &sLength, aErrorStack );
    }

    if( sStatus != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The plan text is the one attribute here whose length is handled. For the others
    // *aStringLength is left as the caller had it.
    if( aAttribute == SQL_ATTR_EXPLAIN_PLAN_TEXT )
    {
        if( aOdbc2 == STL_TRUE )
        {
            /* the option reads at most its fixed buffer */
            if( sLength > ZLL_STMT_OPTION_BUFFER_LENGTH )
            {
                // No length is handed back on this path, so the warning is the caller's sole sign
                // that the text was cut.
                stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                              ZLV_DETAIL_TEXT_TRUNCATED, aErrorStack );
                return SQL_SUCCESS_WITH_INFO;
            }
        }
        else
        {
            if( aStringLength != NULL )
            {
                *aStringLength = sLength;
            }
            /* the wide text was told cut as it was widened */
            if( ( aWide == STL_FALSE ) && ( sLength >= aBufferLength ) )
            {
                // Equal lengths count as cut because the terminating NUL needs a place too. With a
                // buffer of 10, a text of 9 fits without a warning, while a text of 10 leaves no
                // room for the NUL and warns.
                stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                              ZLV_DETAIL_TEXT_TRUNCATED, aErrorStack );
            }
            // One test covers both character forms: it finds the warning pushed just above for
            // narrow text and the one left by the widening for wide text.
            if( stlGetLastErrorData( aErrorStack ) != NULL )
            {
                return SQL_SUCCESS_WITH_INFO;
            }
        }
    }

    return SQL_SUCCESS;
}

// The option number is unsigned and 16 bits wide, so it widens to the SQLINTEGER of the shared
// check without becoming negative.
static SQLRETURN zllSetStmtOption( zlsStmt       * aStmt,
                                   SQLUSMALLINT    aOption,
                                   SQLULEN         aValue,
                                   stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn = zllCheckSetStmtAttr( aStmt, aOption, STL_TRUE, aErrorStack );
    stlBool   sWithInfo = STL_FALSE;

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The option's single value argument carries integers and addresses alike, so it travels as a
    // pointer, and the string length is 0 because the ODBC 2 call has none to give.
    if( zlsSetAttr( aStmt, aOption, (SQLPOINTER)aValue, 0, &sWithInfo, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    /* an ODBC 2 caller is not told that a value was changed */
    STL_INIT_ERROR_STACK( aErrorStack );

    return SQL_SUCCESS;
}

// Maps the ODBC 2 call onto two statement attributes, the parameter set size and the pointer to
// the processed count. It has its own state row and skips the class lists, since both attributes
// are fixed here.
static SQLRETURN zllParamOptions( zlsStmt       * aStmt,
                                  SQLULEN         aRowCount,
                                  SQLULEN       * aRowsProcessed,
                                  stlErrorStack * aErrorStack )
{
    stlBool   sWithInfo = STL_FALSE;
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }
    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_PARAM_OPTIONS, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The || stops at the first failure, so the processed pointer is set only after the row count
    // was accepted. A failure of the second write leaves the row count already set.
    if( ( zlsSetAttr( aStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)aRowCount, 0, &sWithInfo, aErrorStack )
          != STL_SUCCESS ) ||
        ( zlsSetAttr( aStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, aRowsProcessed, 0, &sWithInfo, aErrorStack )
          != STL_SUCCESS ) )
    {
        return SQL_ERROR;
    }

    return SQL_SUCCESS;
}

extern "C" {

// The lambda holds the arguments by reference, so it has to finish before this function returns.
// The same holds for each entry point below.
SQLRETURN SQL_API SQLSetStmtAttr( SQLHSTMT   StatementHandle,
                                  SQLINTEGER Attribute,
                                  SQLPOINTER Value,
                                  SQLINTEGER StringLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllSetStmtAttr( aStmt, Attribute, Value, StringLength, aErrorStack );
    } );
}

// Uses the same worker as the narrow form with nothing converted; Value and StringLength arrive at
// zlsSetAttr as given.
SQLRETURN SQL_API SQLSetStmtAttrW( SQLHSTMT   StatementHandle,
                                   SQLINTEGER Attribute,
                                   SQLPOINTER Value,
                                   SQLINTEGER StringLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllSetStmtAttr( aStmt, Attribute, Value, StringLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetStmtAttr( SQLHSTMT     StatementHandle,
                                  SQLINTEGER   Attribute,
                                  SQLPOINTER   Value,
                                  SQLINTEGER   BufferLength,
                                  SQLINTEGER * StringLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllGetStmtAttr( aStmt, Attribute, Value, BufferLength, StringLength, STL_FALSE, STL_FALSE, aErrorStack );
    } );
}

// Differs from the narrow form in aWide alone, which leads to zlsGetAttrW and leaves the
// truncation warning to the widening.
SQLRETURN SQL_API SQLGetStmtAttrW( SQLHSTMT     StatementHandle,
                                   SQLINTEGER   Attribute,
                                   SQLPOINTER   Value,
                                   SQLINTEGER   BufferLength,
                                   SQLINTEGER * StringLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllGetStmtAttr( aStmt, Attribute, Value, BufferLength, StringLength, STL_FALSE, STL_TRUE, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetStmtOption( SQLHSTMT StatementHandle, SQLUSMALLINT Option, SQLULEN Value )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllSetStmtOption( aStmt, Option, Value, aErrorStack );
    } );
}

// Passes NULL for the length pointer, which the worker tolerates: its ODBC 2 branch does not touch
// it.
SQLRETURN SQL_API SQLGetStmtOption( SQLHSTMT StatementHandle, SQLUSMALLINT Option, SQLPOINTER Value )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllGetStmtAttr( aStmt, Option, Value, ZLL_STMT_OPTION_BUFFER_LENGTH, NULL, STL_TRUE, STL_FALSE, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLParamOptions( SQLHSTMT StatementHandle, SQLULEN RowCount, SQLULEN * RowsProcessed )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllParamOptions( aStmt, RowCount, RowsProcessed, aErrorStack );
    } );
}

} /* extern "C" */
