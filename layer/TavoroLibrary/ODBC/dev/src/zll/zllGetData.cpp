/*
 * zllGetData.cpp: SQLGetData, SQLCloseCursor, SQLSetPos and the cursor
 * name entry points with their wide forms.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtCall.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zli.h>
#include <zlr.h>
#include <zlv.h>

// Validates ODBC calls that work on an open or named cursor, then hands them to the zlr layer.
// Each exported function turns its handle into a zlsStmt inside zllSerializedCall or zllLockedCall
// and runs one static worker there. The workers share an order: clear old diagnostics, check the
// session, check that the statement state permits the function, test the arguments, then act. That
// order decides which error is reported when several apply. The wide cursor name workers convert
// text and reuse the narrow ones, so naming rules live in one place. Closing a cursor also moves
// the statement and connection states.
#define ZLL_DETAIL_TARGET_NULL  "The argument TargetValuePtr was a null pointer."
#define ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE \
    "The value specified for the argument BufferLength was less than 0."
#define ZLL_DETAIL_GUID_NOT_SUPPORTED \
    "The driver or data source does not support the conversion specified by the combination of the TargetType argument and the driver-specific SQL data type of the corresponding column."
#define ZLL_DETAIL_GETDATA_TYPE_INVALID \
    "The argument TargetType was not a valid data type, SQL_C_DEFAULT, SQL_ARD_TYPE (in case of retrieving column data), or SQL_APD_TYPE (in case of retrieving parameter data)."
#define ZLL_DETAIL_FORWARD_ONLY_POSITION \
    "The cursor associated with the StatementHandle was defined as forward-only, so the cursor could not be positioned within the rowset."
#define ZLL_DETAIL_OPERATION_NOT_SUPPORTED \
    "The driver or data source does not support the operation requested in the Operation argument or the LockType argument."
#define ZLL_DETAIL_UPDATE_READ_ONLY \
    "The Operation argument was SQL_UPDATE or SQL_DELETE, and the SQL_ATTR_CONCURRENCY statement attribute was SQL_ATTR_CONCUR_READ_ONLY."
#define ZLL_DETAIL_OPERATION_INVALID \
    "The value specified for the Operation argument was invalid."
#define ZLL_DETAIL_ROW_NUMBER_ZERO \
    "The RowNumber argument was 0, and the Operation argument was SQL_POSITION."
#define ZLL_DETAIL_LOCK_TYPE_INVALID \
    "The value specified for the LockType argument was invalid."
#define ZLL_DETAIL_ROW_NUMBER_TOO_BIG \
    "The value specified for the argument RowNumber was greater than the number of rows in the rowset."
#define ZLL_DETAIL_OUTSIDE_RESULT \
    "A cursor was open on the StatementHandle, and SQLFetch or SQLFetchScroll had been called, but the cursor was positioned before the start of the result set or after the end of the result set."
#define ZLL_DETAIL_CURSOR_NAME_NULL  "The argument CursorName was a null pointer."
#define ZLL_DETAIL_NAME_LENGTH \
    "The argument NameLength was less than 0 but not equal to SQL_NTS."
#define ZLL_DETAIL_CURSOR_NAME_INVALID \
    "The cursor name specified in *CursorName was invalid because it exceeded the maximum length as defined by the driver, or it started with \"SQLCUR\" or \"SQL_CUR\"."
#define ZLL_DETAIL_CURSOR_NAME_TRUNCATED \
    "The buffer *CursorName was not large enough to return the entire cursor name, so the cursor name was truncated. The length of the untruncated cursor name is returned in *NameLengthPtr."

// Scratch space for a cursor name in the client character set, counted in bytes: at most 128 bytes
// of name and the terminator.
#define ZLL_CURSOR_NAME_BUFFER_SIZE  129

/*
 * SQLGetData
 */
static SQLRETURN zllGetData( zlsStmt       * aStmt,
                             SQLUSMALLINT    aColumnNumber,
                             SQLSMALLINT     aTargetType,
                             SQLPOINTER      aTargetValue,
                             SQLLEN          aBufferLength,
                             SQLLEN        * aStrLenOrInd,
                             stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn = SQL_ERROR;
    stlStatus sStatus;

    // ODBC diagnostics describe the latest call on a handle, so records left by the previous call
    // go before anything here can fail. The result of the clearing is ignored and does not stop
    // the call.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The state check comes before the argument checks, so a call made out of sequence is reported
    // as such even when its target pointer is also null. Its return code is passed on unchanged,
    // since it need not be plain SQL_ERROR.
    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_GET_DATA, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // SQL_ARD_TYPE is no C type of its own but tells the driver to take the type from the
    // application row descriptor, so it is let through by name beside the bindable types. Only for
    // these are the pointer and length tested; a length of 0 passes. SQL_C_GUID gets its own
    // branch because it is a valid ODBC type that this driver does not convert, which calls for a
    // different error from an unknown type code.
    if( ( zliIsBindableCType( aTargetType ) == STL_TRUE ) || ( aTargetType == SQL_ARD_TYPE ) )
    {
        if( aTargetValue == NULL )
        {
            return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLL_DETAIL_TARGET_NULL, aErrorStack );
        }
        if( aBufferLength < 0 )
        {
            return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE,
                             aErrorStack );
        }
    }
    else if( aTargetType == SQL_C_GUID )
    {
        return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_GUID_NOT_SUPPORTED, aErrorStack );
    }
    else
    {
        return zllError( ZLE_ERRCODE_INVALID_APPLICATION_BUFFER_TYPE, ZLL_DETAIL_GETDATA_TYPE_INVALID, aErrorStack );
    }

    // Two results come back: sStatus says whether the read failed, and sReturn carries the ODBC
    // code for a read that did not. sReturn still holds SQL_SUCCESS from the state check at this
    // point, so that is what the caller sees unless zlrGetData writes another code.
    sStatus = zlrGetData( aStmt, aColumnNumber, aTargetType, aTargetValue, aBufferLength, aStrLenOrInd,
                          &sReturn, aErrorStack );

    if( sStatus != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    return sReturn;
}

/*
 * SQLCloseCursor
 */
static SQLRETURN zllCloseCursor( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    zlcDbc    * sDbc = aStmt->mDbc;
    stlStatus   sStatus;
    SQLRETURN   sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( sDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The comparison depends on the numeric order of the connection states: whatever ranks below
    // ZLC_STATE_STATEMENT is answered as an invalid handle, with no error pushed here.
    if( sDbc->mState < ZLC_STATE_STATEMENT )
    {
        return SQL_INVALID_HANDLE;
    }

    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_CLOSE_CURSOR, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    sStatus = zlrClose( aStmt, aErrorStack );

    if( sStatus != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    // Both state changes wait until zlrClose has succeeded; after a failed close this function
    // leaves them as they were. A prepared statement goes back to S3, so it can be executed again
    // without a new prepare, and one executed directly goes back to S1.
    aStmt->mStmtState = ( aStmt->mPrepared == STL_TRUE ) ? ZLS_STATE_S3 : ZLS_STATE_S1;
    // Under autocommit no transaction outlives the cursor, so the connection steps back to the
    // statement state. With manual commit the transaction stays open until the application ends
    // it, and the state must keep saying so.
    if( ( sDbc->mState == ZLC_STATE_TRANSACTION ) && ( sDbc->mAutocommit == STL_TRUE ) )
    {
        sDbc->mState = ZLC_STATE_STATEMENT;
    }

    return SQL_SUCCESS;
}

/*
 * SQLSetPos
 */
static SQLRETURN zllSetPos( zlsStmt       * aStmt,
                            SQLSETPOSIROW   aRowNumber,
                            SQLUSMALLINT    aOperation,
                            SQLUSMALLINT    aLockType,
                            stlErrorStack * aErrorStack )
{
    stlStatus sStatus;
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_SET_POS, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // This test precedes the switch on the operation, so on a read-only, non-scrollable cursor
    // even SQL_UPDATE or an unknown operation reports an invalid cursor position. A cursor that is
    // scrollable or not read-only goes on to the later checks.
    if( ( aStmt->mConcurrency == SQL_CONCUR_READ_ONLY ) && ( aStmt->mScrollable == SQL_NONSCROLLABLE ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_CURSOR_POSITION, ZLL_DETAIL_FORWARD_ONLY_POSITION, aErrorStack );
    }

    switch( aOperation )
    {
        // The one operation that leaves the switch; the code below it therefore handles
        // positioning alone.
        case SQL_POSITION:
            break;
        case SQL_REFRESH:
            return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_OPERATION_NOT_SUPPORTED,
                             aErrorStack );
        case SQL_UPDATE:
        case SQL_DELETE:
            // Updates and deletes are refused either way, and the concurrency only picks the
            // error: a read-only cursor makes the request itself invalid, while with other
            // concurrency the feature is not implemented.
            if( aStmt->mConcurrency == SQL_CONCUR_READ_ONLY )
            {
                return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, ZLL_DETAIL_UPDATE_READ_ONLY,
                                 aErrorStack );
            }
            return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_OPERATION_NOT_SUPPORTED,
                             aErrorStack );
        default:
            return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, ZLL_DETAIL_OPERATION_INVALID,
                             aErrorStack );
    }

    if( aRowNumber == 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_CURSOR_POSITION, ZLL_DETAIL_ROW_NUMBER_ZERO, aErrorStack );
    }
    // The ODBC lock types are 0, 1 and 2 and the argument is unsigned, so one upper bound covers
    // the range.
    if( aLockType > SQL_LOCK_UNLOCK )
    {
        return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, ZLL_DETAIL_LOCK_TYPE_INVALID, aErrorStack );
    }
    // Rows are numbered from 1 within the rowset: with an array size of 10, rows 1 to 10 pass and
    // 11 is refused. Both sides are widened to 64 bits because the width of SQLSETPOSIROW depends
    // on the platform.
    if( (stlUInt64)aRowNumber > (stlUInt64)aStmt->mCurArd->mArraySize )
    {
        return zllError( ZLE_ERRCODE_ROW_VALUE_OUT_OF_RANGE, ZLL_DETAIL_ROW_NUMBER_TOO_BIG, aErrorStack );
    }
    // The two extremes of the 64-bit range are markers, not indexes: they stand for a cursor
    // before the start or after the end of the result set, where there is no row to position on.
    // They must be caught before zlrSetPos is called.
    if( ( aStmt->mCacheIndex == STL_INT64_MIN ) || ( aStmt->mCacheIndex == STL_INT64_MAX ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_OUTSIDE_RESULT, aErrorStack );
    }

    sStatus = zlrSetPos( aStmt, (stlInt64)aRowNumber, aErrorStack );

    return ( sStatus == STL_SUCCESS ) ? SQL_SUCCESS : zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
}

/*
 * Cursor names
 */
static SQLRETURN zllSetCursorName( zlsStmt       * aStmt,
                                   SQLCHAR       * aCursorName,
                                   stlInt64        aNameLength,
                                   stlErrorStack * aErrorStack )
{
    stlInt64  sLength = aNameLength;
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_SET_CURSOR_NAME, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    if( aCursorName == NULL )
    {
        return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLL_DETAIL_CURSOR_NAME_NULL, aErrorStack );
    }

    // SQL_NTS is negative, so it has to be replaced by the measured length before the range test
    // below, which would otherwise refuse it.
    if( sLength == SQL_NTS )
    {
        sLength = stlStrlen( (stlChar *)aCursorName );
    }
    // An empty name is refused here too, whether it came as length 0 or as a terminated empty
    // string that measured 0.
    if( sLength <= 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_NAME_LENGTH, aErrorStack );
    }
    // A name must be shorter than ZLS_CURSOR_NAME_SIZE. The prefixes SQLCUR and SQL_CUR are
    // reserved by ODBC for names generated by the driver and are matched without regard to case,
    // so sqlcur7 is refused. The length tests come first because a name passed with an explicit
    // length need not be terminated: for SQLCU with length 5 neither comparison runs.
    if( ( sLength >= ZLS_CURSOR_NAME_SIZE ) ||
        ( ( sLength >= 6 ) && ( stlStrncasecmp( (stlChar *)aCursorName, "SQLCUR", 6 ) == 0 ) ) ||
        ( ( sLength >= 7 ) && ( stlStrncasecmp( (stlChar *)aCursorName, "SQL_CUR", 7 ) == 0 ) ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_CURSOR_NAME, ZLL_DETAIL_CURSOR_NAME_INVALID, aErrorStack );
    }

    if( zlrSetCursorName( aStmt, (stlChar *)aCursorName, sLength, aErrorStack ) != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    return SQL_SUCCESS;
}

// Converts the name to narrow text and leaves the session, state and naming checks to
// zllSetCursorName. Length limits therefore apply to the converted bytes, not to the UTF-16 units
// the caller passed.
static SQLRETURN zllSetCursorNameW( zlsStmt       * aStmt,
                                    SQLWCHAR      * aCursorName,
                                    SQLSMALLINT     aNameLength,
                                    stlErrorStack * aErrorStack )
{
    stlChar  * sName = NULL;
    stlInt64   sLength = 0;

    if( zllNarrowText( aStmt, aCursorName, aNameLength, &sName, &sLength, aErrorStack ) != STL_SUCCESS )
    {
        // The usual clearing happens inside zllSetCursorName, which this path does not reach.
        STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );
        return SQL_ERROR;
    }

    // A converted length equal to SQL_NTS would make zllSetCursorName measure the string again.
    // Setting it to 0 sends the call to the name length error instead. A null name keeps its
    // length, since the null pointer check there answers first.
    if( ( sName != NULL ) && ( sLength == SQL_NTS ) )
    {
        sLength = 0;
    }

    return zllSetCursorName( aStmt, (SQLCHAR *)sName, sLength, aErrorStack );
}

// Copies the cursor name out and reports its full length in bytes without the terminator, also
// when the copy was cut or skipped.
static SQLRETURN zllGetCursorName( zlsStmt       * aStmt,
                                   SQLCHAR       * aCursorName,
                                   SQLSMALLINT     aBufferLength,
                                   SQLSMALLINT   * aNameLength,
                                   stlErrorStack * aErrorStack )
{
    stlInt64  sLength;
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_GET_CURSOR_NAME, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }
    if( aBufferLength < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE,
                         aErrorStack );
    }

    // This has to succeed before mCursorName is read below, as both the length and the copy are
    // taken from that field.
    if( zlrGetCursorName( aStmt, aErrorStack ) != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    sLength = stlStrlen( aStmt->mCursorName );
    // A null buffer or a zero length skips the copy only; the length is still reported, so a
    // caller can ask for the size first.
    if( ( aCursorName != NULL ) && ( aBufferLength > 0 ) )
    {
        stlStrncpy( (stlChar *)aCursorName, aStmt->mCursorName, aBufferLength );
    }
    if( aNameLength != NULL )
    {
        *aNameLength = (SQLSMALLINT)sLength;
    }
    // The terminator needs a byte as well, so equal lengths count as truncation: a name of 10
    // bytes needs a buffer of 11. A zero buffer length ends here whatever the name is.
    if( sLength >= aBufferLength )
    {
        stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                      ZLL_DETAIL_CURSOR_NAME_TRUNCATED, aErrorStack );
        return SQL_SUCCESS_WITH_INFO;
    }

    return SQL_SUCCESS;
}

// Fetches the name through zllGetCursorName into a local buffer and widens it from the client
// character set. Here the buffer length counts characters, unlike the byte count SQLGetInfoW
// takes.
static SQLRETURN zllGetCursorNameW( zlsStmt       * aStmt,
                                    SQLWCHAR      * aCursorName,
                                    SQLSMALLINT     aBufferLength,
                                    SQLSMALLINT   * aNameLength,
                                    stlErrorStack * aErrorStack )
{
    stlChar       sName[ZLL_CURSOR_NAME_BUFFER_SIZE];
    stlErrorStack sNarrowStack;
    stlInt64      sUnits = 0;
    stlBool       sTruncated = STL_FALSE;
    SQLRETURN     sReturn;

    // The narrow call below is given the size of the local buffer, so it would not notice a
    // negative length from the caller. The clearing is repeated because this return comes before
    // that call.
    if( aBufferLength < 0 )
    {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE,
                         aErrorStack );
    }

    // The narrow call gets its own error stack, so a truncation warning about the local buffer
    // does not reach the caller as if it concerned theirs. Errors are moved across only when the
    // call fails.
    STL_INIT_ERROR_STACK( &sNarrowStack );
    sName[0] = '\0';
    sReturn = zllGetCursorName( aStmt, (SQLCHAR *)sName, STL_SIZEOF( sName ), NULL, &sNarrowStack );
    if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
    {
        stlAppendErrors( aErrorStack, &sNarrowStack );
        return sReturn;
    }

    if( zlvWidenAnswer( aStmt->mDbc->mClientCharset, sName, aCursorName, aBufferLength,
                        ZLL_DETAIL_CURSOR_NAME_TRUNCATED, &sUnits, &sTruncated, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The length comes from the conversion, not from the narrow name, because the two can differ:
    // a character of three bytes in UTF-8 is a single UTF-16 unit.
    if( aNameLength != NULL )
    {
        *aNameLength = (SQLSMALLINT)sUnits;
    }

    // Only truncation of the caller's buffer decides the return code; the code from the narrow
    // call is not used again.
    return ( sTruncated == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

extern "C" {

// C linkage keeps the exported name undecorated, so a driver manager can look it up. The lambda
// captures the arguments by reference and must therefore finish before this function returns.
SQLRETURN SQL_API SQLGetData( SQLHSTMT       StatementHandle,
                              SQLUSMALLINT   ColumnNumber,
                              SQLSMALLINT    TargetType,
                              SQLPOINTER     TargetValue,
                              SQLLEN         BufferLength,
                              SQLLEN       * StrLen_or_Ind )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllGetData( aStmt, ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLCloseCursor( SQLHSTMT StatementHandle )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllCloseCursor( aStmt, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetPos( SQLHSTMT        StatementHandle,
                             SQLSETPOSIROW   RowNumber,
                             SQLUSMALLINT    Operation,
                             SQLUSMALLINT    LockType )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllSetPos( aStmt, RowNumber, Operation, LockType, aErrorStack );
    } );
}

// NameLength widens to 64 bits on its way to the worker with its sign kept, so SQL_NTS is still
// recognized there.
SQLRETURN SQL_API SQLSetCursorName( SQLHSTMT StatementHandle, SQLCHAR * CursorName, SQLSMALLINT NameLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllSetCursorName( aStmt, CursorName, NameLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetCursorNameW( SQLHSTMT StatementHandle, SQLWCHAR * CursorName, SQLSMALLINT NameLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllSetCursorNameW( aStmt, CursorName, NameLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetCursorName( SQLHSTMT       StatementHandle,
                                    SQLCHAR      * CursorName,
                                    SQLSMALLINT    BufferLength,
                                    SQLSMALLINT  * NameLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllGetCursorName( aStmt, CursorName, BufferLength, NameLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetCursorNameW( SQLHSTMT       StatementHandle,
                                     SQLWCHAR     * CursorName,
                                     SQLSMALLINT    BufferLength,
                                     SQLSMALLINT  * NameLength )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllGetCursorNameW( aStmt, CursorName, BufferLength, NameLength, aErrorStack );
    } );
}

} /* extern "C" */
