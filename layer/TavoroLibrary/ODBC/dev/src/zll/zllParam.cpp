/*
 * zllParam.cpp: SQLBindParameter, SQLBindParam, SQLSetParam, SQLParamData,
 * SQLPutData, SQLNumParams, SQLDescribeParam and zllExtendedDescribeParam:
 * binding parameters, handing values over at execution, and describing
 * parameters.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtCall.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zli.h>
#include <zlx.h>

// Binds application buffers to a statement's parameters, takes over values during execution and
// describes parameters. The entry points at the end go through zllSerializedCall to static
// helpers, which clear the old diagnostics, check session and state, then the arguments, and only
// then call the zli layer. Data at execution is a loop kept in the statement: SQLParamData hands
// out a bound pointer and moves to S9, SQLPutData takes the value and moves to S10, and
// SQLParamData executes once no parameter is left. mDaeApdRec and mSavedState carry that loop from
// call to call, and mParamCount keeps the parameter count once it is known.
#define ZLL_DETAIL_PARAM_NUMBER_ZERO \
    "The value specified for the argument ParameterNumber was less than 1."
// Nearly the same text as above, used by the describing entries, while the one above belongs to
// binding.
#define ZLL_DETAIL_DESCRIBE_NUMBER_ZERO \
    "The value specified for the argument ParameterNumber is less than 1."
#define ZLL_DETAIL_DESCRIBE_NUMBER_HIGH \
    "The value specified for the argument ParameterNumber was greater than the number of parameters in the associated SQL statement."
#define ZLL_DETAIL_GUID_PARAM \
    "The driver or data source does not support the conversion specified by the combination of the value specified for the argument ValueType and the driver-specific value specified for the argument ParameterType."
#define ZLL_DETAIL_VALUE_TYPE_INVALID \
    "The value specified by the argument ValueType was not a valid C data type or SQL_C_DEFAULT."
#define ZLL_DETAIL_SQL_TYPE_NOT_SUPPORTED \
    "The value specified for the argument ParameterType was a valid ODBC SQL data type identifier for the version of ODBC supported by the driver but was not supported by the driver or data source."
#define ZLL_DETAIL_SQL_TYPE_INVALID \
    "The value specified for the argument ParameterType was neither a valid ODBC SQL data type identifier nor a driver-specific SQL data type identifier supported by the driver."
#define ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE \
    "The value in BufferLength was less than 0."
#define ZLL_DETAIL_BOTH_POINTERS_NULL \
    "The argument ParameterValuePtr was a null pointer, the argument StrLen_or_IndPtr was a null pointer, and the argument InputOutputType was not SQL_PARAM_OUTPUT."
#define ZLL_DETAIL_OUTPUT_BUFFER_NULL \
    "SQL_PARAM_OUTPUT, where the argument ParameterValuePtr was a null pointer, the C type was char or binary, and the BufferLength was greater than 0."
#define ZLL_DETAIL_IO_TYPE_INVALID \
    "The value specified for the argument InputOutputType was invalid."
#define ZLL_DETAIL_PUT_NULL_POINTER \
    "The argument DataPtr was a null pointer, and the argument StrLen_or_Ind was not 0, SQL_DEFAULT_PARAM, or SQL_NULL_DATA."
#define ZLL_DETAIL_PUT_LENGTH_NEGATIVE \
    "The argument DataPtr was not a null pointer, and the argument StrLen_or_Ind was less than 0 but not equal to SQL_NTS or SQL_NULL_DATA."

/* What SQLBindParameter, SQLBindParam and SQLSetParam check alike. */
static SQLRETURN zllCheckBindArgs( zlsStmt       * aStmt,
                                   SQLUSMALLINT    aParameterNumber,
                                   SQLSMALLINT     aValueType,
                                   SQLSMALLINT     aParameterType,
                                   stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    // The checks go from the connection to the statement to the arguments, and the first failure
    // ends the call. A wrong type on a lost connection is therefore reported as the lost
    // connection.
    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }
    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_BIND_PARAM, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // Parameters are numbered from 1, and the type is unsigned, so 0 is the only value below the
    // range. No upper limit is tested, as ODBC allows binding before a statement is prepared, when
    // the number of parameters is not known.
    if( aParameterNumber == 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_PARAM_NUMBER_ZERO, aErrorStack );
    }

    // Only asks whether the C type is one the driver knows. Whether it fits the SQL type given
    // with it is not decided in this function.
    switch( aValueType )
    {
        case SQL_C_CHAR:
        case SQL_C_NUMERIC:
        case SQL_C_LONG:
        case SQL_C_SHORT:
        case SQL_C_FLOAT:
        case SQL_C_DOUBLE:
        case SQL_C_BOOLEAN:
        case SQL_C_DEFAULT:
        case SQL_C_UTINYINT:
        case SQL_C_UBIGINT:
        case SQL_C_STINYINT:
        case SQL_C_SBIGINT:
        case SQL_C_ULONG:
        case SQL_C_USHORT:
        case SQL_C_SLONG:
        case SQL_C_SSHORT:
        case SQL_C_WCHAR:
        case SQL_C_BIT:
        case SQL_C_TINYINT:
        case SQL_C_LONGVARBINARY:
        case SQL_C_BINARY:
        case SQL_C_LONGVARCHAR:
            break;
        // A valid ODBC type that the driver does not convert, so it gets the error for an optional
        // feature and not the one for an invalid buffer type.
        case SQL_C_GUID:
            return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_GUID_PARAM, aErrorStack );
        default:
            // The date and time codes and the interval codes are each tested as a range. For
            // example SQL_C_INTERVAL_DAY_TO_SECOND, 110, lies between SQL_C_INTERVAL_YEAR, 101,
            // and SQL_C_INTERVAL_MINUTE_TO_SECOND, 113, and so passes without a case of its own.
            if( ( ( aValueType >= SQL_C_TYPE_DATE ) && ( aValueType <= SQL_C_TIMESTAMP_TZ ) ) ||
                ( ( aValueType >= SQL_C_INTERVAL_YEAR ) && ( aValueType <= SQL_C_INTERVAL_MINUTE_TO_SECOND ) ) )
            {
                // Leaves the switch like the types listed above, so the SQL type is checked next.
                break;
            }
            return zllError( ZLE_ERRCODE_INVALID_APPLICATION_BUFFER_TYPE, ZLL_DETAIL_VALUE_TYPE_INVALID,
                             aErrorStack );
    }

    // The same three-way split for the SQL type: supported, known but refused, and unknown. Each
    // refusal has its own error code, so the application can tell the last two apart.
    switch( aParameterType )
    {
        case SQL_ROWID:
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_BIGINT:
        case SQL_LONGVARBINARY:
        case SQL_VARBINARY:
        case SQL_BINARY:
        case SQL_LONGVARCHAR:
        case SQL_CHAR:
        case SQL_NUMERIC:
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
        case SQL_VARCHAR:
        case SQL_BOOLEAN:
            break;
        // These are valid ODBC types that the driver refuses. SQL_C_WCHAR is accepted as a C type
        // above, so a wide buffer can be bound, but only with one of the other SQL types.
        case SQL_DECIMAL:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_SQL_TYPE_NOT_SUPPORTED,
                             aErrorStack );
        default:
            // Ranges again, this time over the SQL codes. A code that falls outside both and has
            // no case above is reported as invalid.
            if( ( ( aParameterType >= SQL_TYPE_DATE ) && ( aParameterType <= SQL_TIMESTAMP_TZ ) ) ||
                ( ( aParameterType >= SQL_INTERVAL_YEAR ) && ( aParameterType <= SQL_INTERVAL_MINUTE_TO_SECOND ) ) )
            {
                break;
            }
            return zllError( ZLE_ERRCODE_INVALID_SQL_DATA_TYPE, ZLL_DETAIL_SQL_TYPE_INVALID, aErrorStack );
    }

    return SQL_SUCCESS;
}

static SQLRETURN zllBind( zlsStmt       * aStmt,
                          SQLUSMALLINT    aParameterNumber,
                          SQLSMALLINT     aInputOutputType,
                          SQLSMALLINT     aValueType,
                          SQLSMALLINT     aParameterType,
                          SQLULEN         aColumnSize,
                          SQLSMALLINT     aDecimalDigits,
                          SQLPOINTER      aParameterValuePtr,
                          SQLLEN          aBufferLength,
                          SQLLEN        * aStrLenOrIndPtr,
                          stlErrorStack * aErrorStack )
{
    // The one place where a binding is handed to the zli layer, shared by the three binding
    // entries. By now the arguments have passed the checks of the caller.
    if( zliBindParameter( aStmt, aParameterNumber, aInputOutputType, aValueType, aParameterType, aColumnSize,
                          aDecimalDigits, aParameterValuePtr, aBufferLength, aStrLenOrIndPtr,
                          aErrorStack ) != STL_SUCCESS )
    {
        // Failures of the lower layers leave through zllEnsureDiag, here and in the rest of the
        // file, while the argument checks made here push their own error with zllError.
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    return SQL_SUCCESS;
}

static SQLRETURN zllBindParameter( zlsStmt       * aStmt,
                                   SQLUSMALLINT    aParameterNumber,
                                   SQLSMALLINT     aInputOutputType,
                                   SQLSMALLINT     aValueType,
                                   SQLSMALLINT     aParameterType,
                                   SQLULEN         aColumnSize,
                                   SQLSMALLINT     aDecimalDigits,
                                   SQLPOINTER      aParameterValuePtr,
                                   SQLLEN          aBufferLength,
                                   SQLLEN        * aStrLenOrIndPtr,
                                   stlErrorStack * aErrorStack )
{
    // The checks shared with the old calls come first, then the two that only SQLBindParameter
    // needs, on length and direction. The binding is not handed on until all have passed.
    SQLRETURN sReturn = zllCheckBindArgs( aStmt, aParameterNumber, aValueType, aParameterType, aErrorStack );

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // A length of 0 passes. SQLSetParam's length of -1 would fail here, which is why that call
    // goes through zllBindOldStyle.
    if( aBufferLength < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE, aErrorStack );
    }

    /* the stream directions have no BindType form: they are refused here, not met later */
    switch( aInputOutputType )
    {
        case SQL_PARAM_INPUT:
        case SQL_PARAM_INPUT_OUTPUT:
            // One of the two pointers is enough for an input. Without a value pointer the
            // indicator can still say SQL_NULL_DATA, but with neither there is nothing from which
            // a value could be taken.
            if( ( aParameterValuePtr == NULL ) && ( aStrLenOrIndPtr == NULL ) )
            {
                return zllError( ZLE_ERRCODE_INVALID_ARGUMENT_VALUE, ZLL_DETAIL_BOTH_POINTERS_NULL, aErrorStack );
            }
            break;
        case SQL_PARAM_OUTPUT:
            // A missing output buffer is refused only where it contradicts the other arguments.
            // With a null pointer, SQL_C_CHAR and BufferLength 10 fail, SQL_C_CHAR and 0 pass,
            // SQL_C_LONGVARCHAR fails at whatever length, and SQL_C_LONG passes.
            if( ( aParameterValuePtr == NULL ) &&
                ( ( ( ( aValueType == SQL_C_CHAR ) || ( aValueType == SQL_C_BINARY ) || ( aValueType == SQL_C_WCHAR ) ) &&
                    ( aBufferLength > 0 ) ) ||
                  ( aValueType == SQL_C_LONGVARCHAR ) || ( aValueType == SQL_C_LONGVARBINARY ) ) )
            {
                return zllError( ZLE_ERRCODE_INVALID_ARGUMENT_VALUE, ZLL_DETAIL_OUTPUT_BUFFER_NULL, aErrorStack );
            }
            break;
        default:
            return zllError( ZLE_ERRCODE_INVALID_PARAMETER_TYPE, ZLL_DETAIL_IO_TYPE_INVALID, aErrorStack );
    }

    return zllBind( aStmt, aParameterNumber, aInputOutputType, aValueType, aParameterType, aColumnSize,
                    aDecimalDigits, aParameterValuePtr, aBufferLength, aStrLenOrIndPtr, aErrorStack );
}

/* SQLBindParam (INPUT, BufferLength 0) and SQLSetParam (INPUT_OUTPUT, BufferLength -1). */
static SQLRETURN zllBindOldStyle( zlsStmt       * aStmt,
                                  SQLUSMALLINT    aParameterNumber,
                                  SQLSMALLINT     aInputOutputType,
                                  SQLSMALLINT     aValueType,
                                  SQLSMALLINT     aParameterType,
                                  SQLULEN         aColumnSize,
                                  SQLSMALLINT     aDecimalDigits,
                                  SQLPOINTER      aParameterValuePtr,
                                  SQLLEN          aBufferLength,
                                  SQLLEN        * aStrLenOrIndPtr,
                                  stlErrorStack * aErrorStack )
{
    // The direction and the buffer length are constants supplied by the two entry points and not
    // by the application, so they are not checked here.
    SQLRETURN sReturn = zllCheckBindArgs( aStmt, aParameterNumber, aValueType, aParameterType, aErrorStack );

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // Holds for both callers, since each of them binds a parameter that is at least an input.
    if( ( aParameterValuePtr == NULL ) && ( aStrLenOrIndPtr == NULL ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_ARGUMENT_VALUE, ZLL_DETAIL_BOTH_POINTERS_NULL, aErrorStack );
    }

    return zllBind( aStmt, aParameterNumber, aInputOutputType, aValueType, aParameterType, aColumnSize,
                    aDecimalDigits, aParameterValuePtr, aBufferLength, aStrLenOrIndPtr, aErrorStack );
}

/*
 * Data at execution
 */
static SQLRETURN zllParamData( zlsStmt * aStmt, SQLPOINTER * aValuePtr, stlErrorStack * aErrorStack )
{
    stlBool   sFound = STL_FALSE;
    stlInt64  sRowCount = -1;
    stlBool   sWithInfo = STL_FALSE;
    stlStatus sStatus;
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // This check decides whether the call fits the data-at-execution loop at all. The code below
    // relies on it and treats each state other than S8 as a request for the next parameter.
    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_PARAM_DATA, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The statement's state has not been touched yet, so the application can repeat the call with
    // a proper pointer and carry on.
    if( aValuePtr == NULL )
    {
        return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, NULL, aErrorStack );
    }

    // In S8 the execution has just asked for data and mDaeApdRec already stands on the first
    // parameter, so its pointer is handed out without a search. Searching here would step past
    // that parameter.
    if( aStmt->mStmtState == ZLS_STATE_S8 )
    {
        *aValuePtr = aStmt->mDaeApdRec->mDataPtr;
        // In S9 a parameter has been handed out and its value is awaited from SQLPutData.
        aStmt->mStmtState = ZLS_STATE_S9;
        return SQL_NEED_DATA;
    }

    // Looks for the next parameter whose value comes at execution, and sFound alone tells the
    // outcome. With two such parameters, the first call answers from S8, the second finds the
    // other one here and returns SQL_NEED_DATA again, and the third finds none and goes on to
    // execute.
    STL_IGNORE( zliProecessDataAtExec( aStmt, &sFound ) );
    if( sFound == STL_TRUE )
    {
        *aValuePtr = aStmt->mDaeApdRec->mDataPtr;
        aStmt->mStmtState = ZLS_STATE_S9;
        return SQL_NEED_DATA;
    }

    // All values are in. The state saved before the loop is put back first, so that zlxExecute
    // works from that state and not from S9 or S10. The saved value is then reset, as nothing is
    // pending any more.
    aStmt->mStmtState = aStmt->mSavedState;
    aStmt->mSavedState = 0;
    // This is the execution that was held up while values were missing, so its errors are reported
    // by SQLParamData and not by the call that began it.
    sStatus = zlxExecute( aStmt, &sRowCount, &sWithInfo, aErrorStack );

    if( sStatus != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    // The row count and the with-info flag go into the return code, so SQLParamData can end with
    // more than a plain SQL_SUCCESS.
    return zllExecutionReturn( aStmt, sRowCount, sWithInfo );
}

static SQLRETURN zllPutData( zlsStmt * aStmt, SQLPOINTER aData, SQLLEN aStrLenOrInd, stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_PUT_DATA, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // Without a pointer only length 0 or SQL_NULL_DATA is accepted, since there are no bytes to
    // read. With a pointer, 0 and positive lengths pass, and of the negative ones only
    // SQL_NULL_DATA, -1, and SQL_NTS, -3. A length of -2 is refused.
    if( aData == NULL )
    {
        if( ( aStrLenOrInd != 0 ) && ( aStrLenOrInd != SQL_NULL_DATA ) )
        {
            return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLL_DETAIL_PUT_NULL_POINTER, aErrorStack );
        }
    }
    else if( ( aStrLenOrInd < 0 ) && ( aStrLenOrInd != SQL_NTS ) && ( aStrLenOrInd != SQL_NULL_DATA ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_PUT_LENGTH_NEGATIVE, aErrorStack );
    }

    // The application may send a long value in several pieces, so this can run more than once for
    // one parameter.
    if( zliPutData( aStmt, aData, aStrLenOrInd, aErrorStack ) != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    // Set here only after the piece has been taken. S10 means that the current parameter has
    // received data, so the next call may bring another piece or be SQLParamData to move on.
    aStmt->mStmtState = ZLS_STATE_S10;

    return SQL_SUCCESS;
}

/*
 * Describing parameters
 */

/*
 * The start of the describing entries: SQL_SUCCESS once a statement text
 * is in hand and the statement is in a state aFunc describes in.
 */
static SQLRETURN zllCheckPrepared( zlsStmt * aStmt, zllStmtFunc aFunc, stlErrorStack * aErrorStack )
{
    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The result goes back unchanged, SQL_INVALID_HANDLE included. aFunc names the calling entry,
    // so each one can have its own set of allowed states.
    return zllCheckStmtState( aStmt, aFunc, aErrorStack );
}

/* The state and the two ParameterNumber checks of the entries describing one parameter. */
static SQLRETURN zllCheckParamNumber( zlsStmt       * aStmt,
                                      SQLUSMALLINT    aParameterNumber,
                                      zllStmtFunc     aFunc,
                                      stlErrorStack * aErrorStack )
{
    // The state comes first, because the number can only be compared with a count once there is a
    // statement text to count in.
    SQLRETURN sReturn = zllCheckPrepared( aStmt, aFunc, aErrorStack );

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }
    if( aParameterNumber == 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_DESCRIBE_NUMBER_ZERO, aErrorStack );
    }
    // The cast widens the unsigned 16-bit number to the signed type before the comparison, so
    // large numbers do not turn negative. With a count of 3, number 3 passes and number 4 is
    // refused.
    if( (stlInt32)aParameterNumber > aStmt->mParamCount )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_DESCRIBE_NUMBER_HIGH, aErrorStack );
    }

    return SQL_SUCCESS;
}

static SQLRETURN zllNumParams( zlsStmt * aStmt, SQLSMALLINT * aCount, stlErrorStack * aErrorStack )
{
    stlInt16  sCount = 0;
    SQLRETURN sReturn = zllCheckPrepared( aStmt, ZLL_FUNC_NUM_PARAMS, aErrorStack );

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // With nowhere to store the count, the call succeeds once the state check has passed. It does
    // not ask for the count, so mParamCount stays as it is.
    if( aCount == NULL )
    {
        return SQL_SUCCESS;
    }

    // The value -1 marks a count that has not been asked for yet. The answer is kept in the
    // statement, so later calls do not ask again. A statement without parameters keeps 0, which
    // differs from -1 and so also counts as known.
    if( aStmt->mParamCount == -1 )
    {
        if( zliNumParams( aStmt, &sCount, aErrorStack ) != STL_SUCCESS )
        {
            return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
        }
        // zllCheckParamNumber compares against this same field, so the value stored here also sets
        // the upper limit for describing parameters.
        aStmt->mParamCount = sCount;
    }

    *aCount = aStmt->mParamCount;

    return SQL_SUCCESS;
}

static SQLRETURN zllDescribeParam( zlsStmt       * aStmt,
                                   SQLUSMALLINT    aParameterNumber,
                                   SQLSMALLINT   * aDataType,
                                   SQLULEN       * aParameterSize,
                                   SQLSMALLINT   * aDecimalDigits,
                                   SQLSMALLINT   * aNullable,
                                   stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn = zllCheckParamNumber( aStmt, aParameterNumber, ZLL_FUNC_DESCRIBE_PARAM, aErrorStack );

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // A setting of the connection decides whether the call is offered, and only the value 1 turns
    // it on. It is tested after the number, so parameter number 0 is reported as such even where
    // the call is turned off.
    if( aStmt->mDbc->mEnableDescribeParam != 1 )
    {
        return zllError( ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION, NULL, aErrorStack );
    }

    // Receives neither the statement nor the parameter number, so the answer cannot depend on
    // which parameter was asked for. The number has only been checked for range. There is no
    // result to test.
    zliDescribeParam( aDataType, aParameterSize, aDecimalDigits, aNullable );

    return SQL_SUCCESS;
}

/* SQLDescribeParam's values and the direction the server has for the parameter, before any execution. */
static SQLRETURN zllExtendedDescribeParamImpl( zlsStmt       * aStmt,
                                               SQLUSMALLINT    aParameterNumber,
                                               SQLSMALLINT   * aInputOutputType,
                                               SQLSMALLINT   * aDataType,
                                               SQLULEN       * aParameterSize,
                                               SQLSMALLINT   * aDecimalDigits,
                                               SQLSMALLINT   * aNullable,
                                               stlErrorStack * aErrorStack )
{
    // The same number checks as for SQLDescribeParam, under its own function code.
    // mEnableDescribeParam is not consulted, so this call works whatever that setting says.
    SQLRETURN sReturn = zllCheckParamNumber( aStmt, aParameterNumber, ZLL_FUNC_EXTENDED_DESCRIBE_PARAM, aErrorStack );

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // Unlike zliDescribeParam, this gets the statement, the number and the error stack, so it can
    // answer for the one parameter and can fail.
    if( zliExtendedDescribeParam( aStmt, aParameterNumber, aInputOutputType, aDataType, aParameterSize,
                                  aDecimalDigits, aNullable, aErrorStack ) != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    return SQL_SUCCESS;
}

extern "C" {

SQLRETURN SQL_API SQLBindParameter( SQLHSTMT       StatementHandle,
                                    SQLUSMALLINT   ParameterNumber,
                                    SQLSMALLINT    InputOutputType,
                                    SQLSMALLINT    ValueType,
                                    SQLSMALLINT    ParameterType,
                                    SQLULEN        ColumnSize,
                                    SQLSMALLINT    DecimalDigits,
                                    SQLPOINTER     ParameterValuePtr,
                                    SQLLEN         BufferLength,
                                    SQLLEN       * StrLen_or_IndPtr )
{
    // The lambda is run within this call, so capturing the arguments by reference is enough. The
    // same holds for the entries below.
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllBindParameter( aStmt, ParameterNumber, InputOutputType, ValueType, ParameterType, ColumnSize,
                                 DecimalDigits, ParameterValuePtr, BufferLength, StrLen_or_IndPtr, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLBindParam( SQLHSTMT       StatementHandle,
                                SQLUSMALLINT   ParameterNumber,
                                SQLSMALLINT    ValueType,
                                SQLSMALLINT    ParameterType,
                                SQLULEN        ColumnSize,
                                SQLSMALLINT    DecimalDigits,
                                SQLPOINTER     ParameterValuePtr,
                                SQLLEN       * StrLen_or_IndPtr )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        // This call has no argument for direction or buffer length, so both are fixed here.
        return zllBindOldStyle( aStmt, ParameterNumber, SQL_PARAM_INPUT, ValueType, ParameterType, ColumnSize,
                                DecimalDigits, ParameterValuePtr, 0, StrLen_or_IndPtr, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetParam( SQLHSTMT       StatementHandle,
                               SQLUSMALLINT   ParameterNumber,
                               SQLSMALLINT    ValueType,
                               SQLSMALLINT    ParameterType,
                               SQLULEN        LengthPrecision,
                               SQLSMALLINT    ParameterScale,
                               SQLPOINTER     ParameterValue,
                               SQLLEN       * StrLen_or_Ind )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        // LengthPrecision and ParameterScale stand where the newer calls have ColumnSize and
        // DecimalDigits, and are passed on in those places.
        return zllBindOldStyle( aStmt, ParameterNumber, SQL_PARAM_INPUT_OUTPUT, ValueType, ParameterType,
                                LengthPrecision, ParameterScale, ParameterValue, SQL_SETPARAM_VALUE_MAX,
                                StrLen_or_Ind, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLParamData( SQLHSTMT StatementHandle, SQLPOINTER * Value )
{
    // Called after an execution has returned SQL_NEED_DATA, and again after each value, until it
    // returns something other than SQL_NEED_DATA. The pointer it stores is the one given when the
    // parameter was bound, by which the application knows which value to send.
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllParamData( aStmt, Value, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLPutData( SQLHSTMT StatementHandle, SQLPOINTER Data, SQLLEN StrLen_or_Ind )
{
    // The call names no parameter: the value belongs to the one that SQLParamData handed out last.
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllPutData( aStmt, Data, StrLen_or_Ind, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLNumParams( SQLHSTMT StatementHandle, SQLSMALLINT * ParameterCountPtr )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllNumParams( aStmt, ParameterCountPtr, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLDescribeParam( SQLHSTMT       StatementHandle,
                                    SQLUSMALLINT   ParameterNumber,
                                    SQLSMALLINT  * DataTypePtr,
                                    SQLULEN      * ParameterSizePtr,
                                    SQLSMALLINT  * DecimalDigitsPtr,
                                    SQLSMALLINT  * NullablePtr )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllDescribeParam( aStmt, ParameterNumber, DataTypePtr, ParameterSizePtr, DecimalDigitsPtr,
                                 NullablePtr, aErrorStack );
    } );
}

// SQLDescribeParam has no output for the direction, so this entry adds InputOutputTypePtr and
// otherwise takes the same arguments in the same order.
SQLRETURN SQL_API zllExtendedDescribeParam( SQLHSTMT       StatementHandle,
                                            SQLUSMALLINT   ParameterNumber,
                                            SQLSMALLINT  * InputOutputTypePtr,
                                            SQLSMALLINT  * DataTypePtr,
                                            SQLULEN      * ParameterSizePtr,
                                            SQLSMALLINT  * DecimalDigitsPtr,
                                            SQLSMALLINT  * NullablePtr )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllExtendedDescribeParamImpl( aStmt, ParameterNumber, InputOutputTypePtr, DataTypePtr,
                                             ParameterSizePtr, DecimalDigitsPtr, NullablePtr, aErrorStack );
    } );
}

} /* extern "C" */
