/*
 * zllODBC.cpp: the entry points that allocate and free handles, the
 * environment attributes, and the small statement entry points.
 *
 * An invalid handle is reported only by SQL_INVALID_HANDLE; nothing is
 * recorded anywhere.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zln.h>
#include <zlc.h>
#include <zls.h>

// Allocates, configures and frees the environment, connection and statement handles, and answers a
// few small statement calls. The calls that take a handle type check the handle themselves, while
// the others forward to them or let zllDirectCall or zllSerializedCall pass the typed handle and
// an error stack to a lambda. The static helpers test state and session and push errors on that
// stack, which zllFinish takes together with the return code. The order of use is fixed: an
// environment needs its ODBC version before it gives out connections, a connection must be open
// before it gives out statements, and an environment is freed only after its connections.
#define ZLL_DETAIL_OUTPUT_HANDLE_NULL  "The OutputHandlePtr argument was a null pointer."
// SQLAllocConnect and SQLAllocStmt name their output argument differently from SQLAllocHandle, so
// the shared helpers take this text as a parameter.
#define ZLL_DETAIL_CONNECTION_HANDLE_NULL  "The ConnectionHandle argument was a null pointer."
#define ZLL_DETAIL_STATEMENT_HANDLE_NULL  "The StatementHandle argument was a null pointer."
#define ZLL_DETAIL_VERSION_NOT_SET \
    "The HandleType argument was SQL_HANDLE_DBC, and SQLSetEnvAttr has not been called to set the SQL_ODBC_VERSION environment attribute."
#define ZLL_DETAIL_HANDLE_NOT_OPEN \
    "The HandleType argument was SQL_HANDLE_STMT or SQL_HANDLE_DESC, but the connection specified by the InputHandle argument was not open. The connection process must be completed successfully (and the connection must be open) for the driver to allocate a statement or descriptor handle."
// The same condition as the text above, worded for SQLAllocStmt, whose input argument is called
// ConnectionHandle.
#define ZLL_DETAIL_CONNECTION_NOT_OPEN \
    "The HandleType argument was SQL_HANDLE_STMT or SQL_HANDLE_DESC, but the connection specified by the ConnectionHandle argument was not open. The connection process must be completed successfully (and the connection must be open) for the driver to allocate a statement or descriptor handle."
#define ZLL_DETAIL_NO_DESC_ALLOC \
    "The HandleType argument was SQL_HANDLE_DESC, and the driver does not support allocating a descriptor handle."
#define ZLL_DETAIL_DBC_NOT_DISCONNECTED \
    "The HandleType argument was SQL_HANDLE_DBC, and the function was called before calling SQLDisconnect for the connection."
#define ZLL_DETAIL_ENV_HAS_CONNECTIONS \
    "The HandleType argument was SQL_HANDLE_ENV, and at least one connection was in an allocated or connected state. SQLDisconnect and SQLFreeHandle with a HandleType of SQL_HANDLE_DBC must be called for each connection before calling SQLFreeHandle with a HandleType of SQL_HANDLE_ENV."
#define ZLL_DETAIL_ENV_ATTR_NOT_SUPPORTED \
    "The value specified for the argument Attribute was a valid ODBC environment attribute for the version of ODBC supported by the driver, but was not supported by the driver."
#define ZLL_DETAIL_INVALID_ATTRIBUTE \
    "The value specified for the argument Attribute was not valid for the version of ODBC supported by the driver."
#define ZLL_DETAIL_VERSION_NOT_YET_SET \
    "SQL_ATTR_ODBC_VERSION has not yet been set via SQLSetEnvAttr. You do not need to set SQL_ATTR_ODBC_VERSION explicitly if you are using SQLAllocHandleStd."
#define ZLL_DETAIL_FREE_STMT_OPTION \
    "The value specified for the argument Option was not: SQL_CLOSE SQL_DROP SQL_UNBIND SQL_RESET_PARAMS."
#define ZLL_DETAIL_STMT_NOT_SUPPORTED \
    "The driver associated with the StatementHandle does not support the function."
#define ZLL_DETAIL_HANDLE_NOT_SUPPORTED \
    "The driver associated with the Handle does not support the function."

/*
 * Allocation
 */
static SQLRETURN zllAllocConnection( zlnEnv        * aEnv,
                                     SQLHANDLE     * aOutputHandle,
                                     const stlChar * aNullDetail,
                                     stlErrorStack * aErrorStack )
{
    // Receives the new connection and is copied to the output only on success, so a failed call
    // leaves the application's variable as it was.
    zlcDbc * sDbc = NULL;

    // The old diagnostics go before the first check, so that what the application reads after a
    // failure belongs to this call. A failure to clear them does not stop the call.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_ENV, aEnv, aErrorStack ) );

    if( aOutputHandle == NULL )
    {
        return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, aNullDetail, aErrorStack );
    }

    // Until the environment holds an ODBC version that zlnIsValidOdbcVersion accepts, asking for a
    // connection is a sequence error. The application sets it with SQLSetEnvAttr.
    if( zlnIsValidOdbcVersion( aEnv->mOdbcVersion ) == STL_FALSE )
    {
        return zllError( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_VERSION_NOT_SET, aErrorStack );
    }

    // zlcAlloc is given the error stack itself, so no second error is pushed here.
    if( zlcAlloc( aEnv, &sDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    *aOutputHandle = sDbc;

    return SQL_SUCCESS;
}

/*
 * States 2 and 3 of the connection are not open; 0 and 1 are no handle at all.
 * The caller holds the API lock.
 */
static SQLRETURN zllAllocStatement( zlcDbc        * aDbc,
                                    SQLHANDLE     * aOutputHandle,
                                    const stlChar * aNullDetail,
                                    const stlChar * aNotOpenDetail,
                                    stlErrorStack * aErrorStack )
{
    zlsStmt   * sStmt = NULL;
    stlStatus   sStatus;

    // The states are ordered numbers, so one comparison covers 0 and 1. It comes before the
    // diagnostics are cleared, so that nothing is touched in a connection that does not count as a
    // handle.
    if( aDbc->mState <= ZLC_STATE_C1 )
    {
        return SQL_INVALID_HANDLE;
    }

    STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );

    // Comes before the session check, because a connection that is not open has no session to ask
    // about.
    if( ( aDbc->mState == ZLC_STATE_ALLOCATED ) || ( aDbc->mState == ZLC_STATE_NEED_DATA ) )
    {
        return zllError( ZLE_ERRCODE_CONNECTION_NOT_OPEN, aNotOpenDetail, aErrorStack );
    }

    // The session is checked only in the open states up to ZLC_STATE_TRANSACTION. In a higher
    // state the left side is false, zlcCheckSession is not called, and the allocation goes on.
    if( ( aDbc->mState <= ZLC_STATE_TRANSACTION ) &&
        ( zlcCheckSession( aDbc, aErrorStack ) != STL_SUCCESS ) )
    {
        return SQL_ERROR;
    }

    // Comes after the state and session checks, so on a closed or lost connection a null output
    // pointer is reported as the connection's error and not as this one.
    if( aOutputHandle == NULL )
    {
        return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, aNullDetail, aErrorStack );
    }

    // zlsAlloc gets the connection because the statement belongs to it. This is why the caller
    // must hold the API lock: the connection's state tested above has to stay true until the
    // statement exists.
    sStatus = zlsAlloc( aDbc, &sStmt, aErrorStack );

    if( sStatus != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    *aOutputHandle = sStmt;

    return SQL_SUCCESS;
}

/* Descriptors are never allocated by the application here. */
static SQLRETURN zllRefuseDescriptor( zlcDbc * aDbc, SQLHANDLE * aOutputHandle, stlErrorStack * aErrorStack )
{
    // Each path from here ends in an error, and the order of the tests only decides which one:
    // first the null output pointer, then the lost session, then the unsupported function. The
    // output handle is not written.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );
    if( aOutputHandle == NULL )
    {
        // This helper finishes its own result, unlike zllAllocStatement, whose callers do it. A
        // caller must therefore return the value as it is and not pass it to zllFinish again.
        return zllFinish( SQL_HANDLE_DBC, aDbc, aDbc,
                          zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER,
                                    ZLL_DETAIL_OUTPUT_HANDLE_NULL,
                                    aErrorStack ),
                          aErrorStack );
    }
    if( zlcCheckSession( aDbc, aErrorStack ) != STL_SUCCESS )
    {
        return zllFinish( SQL_HANDLE_DBC, aDbc, aDbc, SQL_ERROR, aErrorStack );
    }
    return zllFinish( SQL_HANDLE_DBC, aDbc, aDbc,
                      zllError( ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION,
                                ZLL_DETAIL_NO_DESC_ALLOC,
                                aErrorStack ),
                      aErrorStack );
}

extern "C" {

/* Not on the entry frame: the input handle's kind depends on HandleType, and an environment needs none. */
SQLRETURN SQL_API SQLAllocHandle( SQLSMALLINT   HandleType,
                                  SQLHANDLE     InputHandle,
                                  SQLHANDLE   * OutputHandlePtr )
{
    // Local to the call, so calls running at the same time do not mix their errors. It must be
    // initialised before a helper may push on it.
    stlErrorStack   sErrorStack;
    zlnEnv        * sEnv = NULL;
    zlcDbc        * sDbc;

    STL_INIT_ERROR_STACK( &sErrorStack );

    switch( HandleType )
    {
        case SQL_HANDLE_ENV:
            // An environment has no parent, so the only input handle accepted is a null one.
            if( InputHandle != NULL )
            {
                return SQL_INVALID_HANDLE;
            }
            // No handle exists yet that could hold a diagnostic, so a null output pointer, like a
            // failed zlnAlloc below, gives a bare SQL_ERROR without a text to read.
            if( OutputHandlePtr == NULL )
            {
                return SQL_ERROR;
            }
            if( zlnAlloc( &sEnv, 0, &sErrorStack ) != STL_SUCCESS )
            {
                return SQL_ERROR;
            }
            *OutputHandlePtr = sEnv;
            return SQL_SUCCESS;

        case SQL_HANDLE_DBC:
            // A SQLHANDLE carries no type of its own, so the kind is checked before the cast. With
            // a statement handle in its place, the cast would read another structure's memory as
            // an environment.
            if( zllIsHandle( InputHandle, ZLL_HANDLE_TYPE_ENV ) == STL_FALSE )
            {
                return SQL_INVALID_HANDLE;
            }
            // The helper call is an argument, so it has run and filled sErrorStack before
            // zllFinish starts. The third argument is the connection involved, which is NULL for
            // an environment.
            return zllFinish( SQL_HANDLE_ENV, InputHandle, NULL,
                              zllAllocConnection( (zlnEnv *)InputHandle,
                                                  OutputHandlePtr,
                                                  ZLL_DETAIL_OUTPUT_HANDLE_NULL,
                                                  &sErrorStack ),
                              &sErrorStack );

        case SQL_HANDLE_STMT:
            if( zllIsHandle( InputHandle, ZLL_HANDLE_TYPE_DBC ) == STL_FALSE )
            {
                return SQL_INVALID_HANDLE;
            }
            sDbc = (zlcDbc *)InputHandle;
            {
                // The guard lives to the end of the block, and the return expression is evaluated
                // before it goes. The allocation and zllFinish therefore both run under the API
                // lock.
                zllApiLockGuard sLock( sDbc );

                return zllFinish( SQL_HANDLE_DBC, sDbc, sDbc,
                                  zllAllocStatement( sDbc,
                                                     OutputHandlePtr,
                                                     ZLL_DETAIL_OUTPUT_HANDLE_NULL,
                                                     ZLL_DETAIL_HANDLE_NOT_OPEN,
                                                     &sErrorStack ),
                                  &sErrorStack );
            }

        case SQL_HANDLE_DESC:
            if( zllIsHandle( InputHandle, ZLL_HANDLE_TYPE_DBC ) == STL_FALSE )
            {
                return SQL_INVALID_HANDLE;
            }
            sDbc = (zlcDbc *)InputHandle;
            {
                zllApiLockGuard sLock( sDbc );

                // Returned directly, because zllRefuseDescriptor has already called zllFinish.
                return zllRefuseDescriptor( sDbc, OutputHandlePtr, &sErrorStack );
            }

        default:
            break;
    }

    // With an unknown handle type there is no kind to check InputHandle against, so it is not
    // touched and no diagnostic is recorded.
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLAllocEnv( SQLHENV * EnvironmentHandle )
{
    return ( EnvironmentHandle == NULL ) ?
        SQL_ERROR : SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, EnvironmentHandle );
}

SQLRETURN SQL_API SQLAllocConnect( SQLHENV EnvironmentHandle, SQLHDBC * ConnectionHandle )
{
    // The same helper as for SQL_HANDLE_DBC in SQLAllocHandle, differing only in the detail text
    // for a null pointer. It does not finish its own result, which is left to the frame around the
    // lambda.
    return zllDirectCall< zlnEnv >( EnvironmentHandle, [&]( zlnEnv * aEnv, stlErrorStack * aErrorStack ) {
        return zllAllocConnection( aEnv, ConnectionHandle, ZLL_DETAIL_CONNECTION_HANDLE_NULL, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLAllocStmt( SQLHDBC ConnectionHandle, SQLHSTMT * StatementHandle )
{
    // zllAllocStatement needs the API lock held. Here zllSerializedCall provides it, where
    // SQLAllocHandle sets its own guard.
    return zllSerializedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        return zllAllocStatement( aDbc,
                                  StatementHandle,
                                  ZLL_DETAIL_STATEMENT_HANDLE_NULL,
                                  ZLL_DETAIL_CONNECTION_NOT_OPEN,
                                  aErrorStack );
    } );
}

/*
 * Release
 */
static SQLRETURN zllFreeEnv( zlnEnv * aEnv, stlErrorStack * aErrorStack )
{
    STL_IGNORE( zldDiagClear( SQL_HANDLE_ENV, aEnv, aErrorStack ) );

    // The ring holds the connections of this environment. With two connections allocated, both
    // must be freed before this test passes. Until then the environment stays alive, so the error
    // can be recorded in it.
    if( zllRingIsEmpty( &aEnv->mDbcRing ) == STL_FALSE )
    {
        return zllFinish( SQL_HANDLE_ENV, aEnv, NULL,
                          zllError( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR,
                                    ZLL_DETAIL_ENV_HAS_CONNECTIONS,
                                    aErrorStack ),
                          aErrorStack );
    }

    // From here on the environment is gone, so the success below is returned without zllFinish,
    // which would write to it.
    STL_IGNORE( zlnFree( aEnv, aErrorStack ) );

    return SQL_SUCCESS;
}

static SQLRETURN zllFreeConnection( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );

    if( aDbc->mState <= ZLC_STATE_C1 )
    {
        return SQL_INVALID_HANDLE;
    }

    // Only ZLC_STATE_ALLOCATED can be freed. A connection still in ZLC_STATE_NEED_DATA, connected,
    // or holding statements or a transaction gets a sequence error and stays allocated, so the
    // application can disconnect and try again.
    if( aDbc->mState != ZLC_STATE_ALLOCATED )
    {
        return zllFinish( SQL_HANDLE_DBC, aDbc, aDbc,
                          zllError( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR,
                                    ZLL_DETAIL_DBC_NOT_DISCONNECTED,
                                    aErrorStack ),
                          aErrorStack );
    }

    // As with the environment, the handle must not be used after this line, so the return below
    // goes without zllFinish.
    STL_IGNORE( zlcFree( aDbc, aErrorStack ) );

    return SQL_SUCCESS;
}

static SQLRETURN zllFreeStatement( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    // Read before the statement is freed, because the lock and the state changes at the end still
    // need the connection.
    zlcDbc    * sDbc = aStmt->mDbc;
    stlBool     sSkipServer;
    SQLRETURN   sReturn;

    /* the statement list and the connection's state are shared with its other threads */
    zllApiLockGuard sLock( sDbc );

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    // A connection below ZLC_STATE_STATEMENT counts as having no statements, so the handle is
    // refused as invalid and nothing is finished in it.
    if( sDbc->mState < ZLC_STATE_STATEMENT )
    {
        return SQL_INVALID_HANDLE;
    }

    // There are three outcomes. An invalid handle is returned bare, since nothing may be recorded
    // in it. Another failure is finished in the statement, which stays alive. Only SQL_SUCCESS
    // goes on to the free.
    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_FREE_STMT, aErrorStack );
    if( sReturn == SQL_INVALID_HANDLE )
    {
        return sReturn;
    }
    if( sReturn != SQL_SUCCESS )
    {
        return zllFinish( SQL_HANDLE_STMT, aStmt, sDbc, sReturn, aErrorStack );
    }

    /* a lost link: the statement goes without a word to the server */
    sSkipServer = ( zlcCheckSession( sDbc, aErrorStack ) != STL_SUCCESS ) ? STL_TRUE : STL_FALSE;
    // Drops the errors that the session check may have pushed. A lost link only changes how the
    // statement is freed and is not a failure of this call, so zlsFree starts with an empty stack.
    STL_INIT_ERROR_STACK( aErrorStack );

    STL_IGNORE( zlsFree( aStmt, sSkipServer, aErrorStack ) );

    // Tested after the free, so the ring shows the statements that are left. In
    // ZLC_STATE_TRANSACTION with autocommit on, freeing the last statement leads to
    // ZLC_STATE_CONNECTED, while freeing one of two leads to ZLC_STATE_STATEMENT. With autocommit
    // off the state stays, because the transaction can outlive its statements.
    if( zllRingIsEmpty( &sDbc->mStmtRing ) == STL_TRUE )
    {
        // With no transaction state to consider, the last statement's end alone takes the
        // connection back, whatever the autocommit setting.
        if( sDbc->mState == ZLC_STATE_STATEMENT )
        {
            sDbc->mState = ZLC_STATE_CONNECTED;
        }
        else if( ( sDbc->mState == ZLC_STATE_TRANSACTION ) && ( sDbc->mAutocommit == STL_TRUE ) )
        {
            sDbc->mState = ZLC_STATE_CONNECTED;
        }
    }
    else if( ( sDbc->mState == ZLC_STATE_TRANSACTION ) && ( sDbc->mAutocommit == STL_TRUE ) )
    {
        sDbc->mState = ZLC_STATE_STATEMENT;
    }

    // The statement no longer exists, so the result is not passed to zllFinish.
    return SQL_SUCCESS;
}

/* Not on the entry frame: the handle's kind depends on HandleType, and a freed handle must not be finished. */
SQLRETURN SQL_API SQLFreeHandle( SQLSMALLINT HandleType, SQLHANDLE Handle )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    switch( HandleType )
    {
        case SQL_HANDLE_ENV:
            if( zllIsHandle( Handle, ZLL_HANDLE_TYPE_ENV ) == STL_FALSE )
            {
                return SQL_INVALID_HANDLE;
            }
            // The three helpers finish their own errors, because only they know whether the handle
            // still exists when they return.
            return zllFreeEnv( (zlnEnv *)Handle, &sErrorStack );
        case SQL_HANDLE_DBC:
            if( zllIsHandle( Handle, ZLL_HANDLE_TYPE_DBC ) == STL_FALSE )
            {
                return SQL_INVALID_HANDLE;
            }
            return zllFreeConnection( (zlcDbc *)Handle, &sErrorStack );
        case SQL_HANDLE_STMT:
            if( zllIsHandle( Handle, ZLL_HANDLE_TYPE_STMT ) == STL_FALSE )
            {
                return SQL_INVALID_HANDLE;
            }
            return zllFreeStatement( (zlsStmt *)Handle, &sErrorStack );
        // SQL_HANDLE_DESC also ends here, in keeping with SQLAllocHandle, which gives out no
        // descriptors.
        default:
            break;
    }

    return SQL_ERROR;
}

SQLRETURN SQL_API SQLFreeEnv( SQLHENV EnvironmentHandle )
{
    return SQLFreeHandle( SQL_HANDLE_ENV, EnvironmentHandle );
}

SQLRETURN SQL_API SQLFreeConnect( SQLHDBC ConnectionHandle )
{
    return SQLFreeHandle( SQL_HANDLE_DBC, ConnectionHandle );
}

/* Not on the entry frame: SQL_DROP frees the handle mid-call, so nothing may be recorded in it after. */
SQLRETURN SQL_API SQLFreeStmt( SQLHSTMT StatementHandle, SQLUSMALLINT Option )
{
    stlErrorStack   sErrorStack;
    zlsStmt       * sStmt = (zlsStmt *)StatementHandle;
    zlcDbc        * sDbc;
    stlStatus       sStatus;
    SQLRETURN       sReturn;

    STL_INIT_ERROR_STACK( &sErrorStack );

    // The cast above reads no memory. The statement's fields, starting with mDbc, are used only
    // after this check has passed.
    if( zllIsHandle( sStmt, ZLL_HANDLE_TYPE_STMT ) == STL_FALSE )
    {
        return SQL_INVALID_HANDLE;
    }
    sDbc = sStmt->mDbc;

    // Built on the connection and not on the statement, because the guard is still in place when
    // SQL_DROP has freed the statement.
    zllApiLockGuard sLock( sDbc );

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, sStmt, &sErrorStack ) );

    // A lost session ends the call here for each option, SQL_DROP included, and the statement
    // stays allocated. SQLFreeHandle differs: it frees the statement without the server.
    if( zlcCheckSession( sDbc, &sErrorStack ) != STL_SUCCESS )
    {
        return zllFinish( SQL_HANDLE_STMT, sStmt, sDbc, SQL_ERROR, &sErrorStack );
    }

    // The state check does not know Option, so an option out of range is reported only if the
    // statement's state allows SQLFreeStmt at all.
    sReturn = zllCheckStmtState( sStmt, ZLL_FUNC_FREE_STMT, &sErrorStack );
    if( sReturn == SQL_INVALID_HANDLE )
    {
        return sReturn;
    }
    if( sReturn != SQL_SUCCESS )
    {
        return zllFinish( SQL_HANDLE_STMT, sStmt, sDbc, sReturn, &sErrorStack );
    }

    switch( Option )
    {
        case SQL_DROP:
            // STL_FALSE means that the server is not skipped, which is possible because the
            // session check above has passed.
            STL_IGNORE( zlsFree( sStmt, STL_FALSE, &sErrorStack ) );
            /* the handle is gone: nothing is stored in it */
            return SQL_SUCCESS;
        // These three leave the handle alive, so the result can be recorded in it. zlsClear
        // receives Option and tells them apart itself.
        case SQL_CLOSE:
        case SQL_UNBIND:
        case SQL_RESET_PARAMS:
            sStatus = zlsClear( sStmt, Option, &sErrorStack );
            return zllFinish( SQL_HANDLE_STMT, sStmt, sDbc,
                              ( sStatus == STL_SUCCESS ) ? SQL_SUCCESS : SQL_ERROR,
                              &sErrorStack );
        default:
            break;
    }

    return zllFinish( SQL_HANDLE_STMT, sStmt, sDbc,
                      zllError( ZLE_ERRCODE_OPTION_TYPE_OUT_OF_RANGE, ZLL_DETAIL_FREE_STMT_OPTION, &sErrorStack ),
                      &sErrorStack );
}

} /* extern "C" */

/*
 * Environment attributes
 */
static SQLRETURN zllSetEnvAttr( zlnEnv        * aEnv,
                                 SQLINTEGER      aAttribute,
                                 SQLPOINTER      aValue,
                                 SQLINTEGER      aStringLength,
                                 stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_ENV, aEnv, aErrorStack ) );

    // No ODBC version is demanded first, unlike in zllGetEnvAttr, because this is the call that
    // sets it.
    switch( aAttribute )
    {
        case SQL_ATTR_ODBC_VERSION:
            sReturn = ( zlnSetAttr( aEnv, aAttribute, aValue, aStringLength, aErrorStack ) == STL_SUCCESS ) ?
                SQL_SUCCESS : SQL_ERROR;
            break;
        // ODBC knows these attributes but the driver does not offer them. They have their own case
        // so that the application can tell an unsupported attribute from an unknown one, which
        // goes to the default.
        case SQL_ATTR_CONNECTION_POOLING:
        case SQL_ATTR_CP_MATCH:
        case SQL_ATTR_OUTPUT_NTS:
            sReturn = zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED,
                                ZLL_DETAIL_ENV_ATTR_NOT_SUPPORTED,
                                aErrorStack );
            break;
        default:
            sReturn = zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                                ZLL_DETAIL_INVALID_ATTRIBUTE,
                                aErrorStack );
            break;
    }

    return sReturn;
}

static SQLRETURN zllGetEnvAttr( zlnEnv        * aEnv,
                                 SQLINTEGER      aAttribute,
                                 SQLPOINTER      aValue,
                                 SQLINTEGER      aBufferLength,
                                 SQLINTEGER    * aStringLength,
                                 stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_ENV, aEnv, aErrorStack ) );

    // Comes before the attribute is looked at, so without a version even an unknown attribute
    // gives the sequence error.
    if( zlnIsValidOdbcVersion( aEnv->mOdbcVersion ) == STL_FALSE )
    {
        sReturn = zllError( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_VERSION_NOT_YET_SET, aErrorStack );
    }
    else
    {
        switch( aAttribute )
        {
            case SQL_ATTR_ODBC_VERSION:
                sReturn = ( zlnGetAttr( aEnv, aAttribute, aValue, aBufferLength, aStringLength, aErrorStack )
                            == STL_SUCCESS ) ? SQL_SUCCESS : SQL_ERROR;
                // The version is an integer and not a string, so the length reported for it is 0.
                // This is stored after zlnGetAttr, which was given the same pointer, and replaces
                // what it may have left there.
                if( ( sReturn == SQL_SUCCESS ) && ( aStringLength != NULL ) )
                {
                    *aStringLength = 0;
                }
                break;
            case SQL_ATTR_CONNECTION_POOLING:
            case SQL_ATTR_CP_MATCH:
            case SQL_ATTR_OUTPUT_NTS:
                sReturn = zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED,
                                    ZLL_DETAIL_ENV_ATTR_NOT_SUPPORTED,
                                    aErrorStack );
                break;
            default:
                sReturn = zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                                    ZLL_DETAIL_INVALID_ATTRIBUTE,
                                    aErrorStack );
                break;
        }
    }

    return sReturn;
}

extern "C" {

SQLRETURN SQL_API SQLSetEnvAttr( SQLHENV     EnvironmentHandle,
                                 SQLINTEGER  Attribute,
                                 SQLPOINTER  Value,
                                 SQLINTEGER  StringLength )
{
    return zllDirectCall< zlnEnv >( EnvironmentHandle, [&]( zlnEnv * aEnv, stlErrorStack * aErrorStack ) {
        return zllSetEnvAttr( aEnv, Attribute, Value, StringLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetEnvAttr( SQLHENV      EnvironmentHandle,
                                 SQLINTEGER   Attribute,
                                 SQLPOINTER   Value,
                                 SQLINTEGER   BufferLength,
                                 SQLINTEGER * StringLength )
{
    // BufferLength and StringLength go through unchanged. Whether StringLength may be null is
    // settled in zllGetEnvAttr, which tests it before writing.
    return zllDirectCall< zlnEnv >( EnvironmentHandle, [&]( zlnEnv * aEnv, stlErrorStack * aErrorStack ) {
        return zllGetEnvAttr( aEnv, Attribute, Value, BufferLength, StringLength, aErrorStack );
    } );
}

/*
 * Small statement entry points
 */
SQLRETURN SQL_API SQLRowCount( SQLHSTMT StatementHandle, SQLLEN * RowCount )
{
    // The return type is spelled out because the lambda returns both the plain constant SQL_ERROR
    // and an SQLRETURN variable. Their types differ, so the compiler could not deduce one.
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) -> SQLRETURN {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

        if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
        {
            return SQL_ERROR;
        }

        SQLRETURN sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_ROW_COUNT, aErrorStack );
        /* a failover another call ran since the execution took the state back, not the count: it is answered */
        if( aStmt->mReports.mRefused == STL_TRUE )
        {
            // The flag is used up here, so it excuses one SQLRowCount. The next one is judged by
            // the statement's state again, unless the flag has been set anew.
            aStmt->mReports.mRefused = STL_FALSE;
            sReturn = SQL_SUCCESS;
        }
        if( sReturn != SQL_SUCCESS )
        {
            return sReturn;
        }

        // A null RowCount is allowed: the checks still run and the call succeeds, but nothing is
        // stored.
        if( RowCount != NULL )
        {
            *RowCount = aStmt->mRowCount;
        }
        return SQL_SUCCESS;
    } );
}

static SQLRETURN zllStatementNotSupported( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    // The common body of SQLCancel and SQLBulkOperations, which ends in SQL_ERROR on each path.
    // With a live session the reason given is the unsupported function. With a lost one that text
    // is left out, so the session's error is not mixed with it.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) == STL_SUCCESS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION,
                      ZLL_DETAIL_STMT_NOT_SUPPORTED,
                      aErrorStack );
    }

    return SQL_ERROR;
}

SQLRETURN SQL_API SQLCancel( SQLHSTMT StatementHandle )
{
    // The helper has the parameters that the frame passes to its lambdas, so it can be handed over
    // by name.
    return zllSerializedCall< zlsStmt >( StatementHandle, zllStatementNotSupported );
}

SQLRETURN SQL_API SQLBulkOperations( SQLHSTMT StatementHandle, SQLSMALLINT Operation )
{
    (void)Operation;

    // Operation plays no part in the answer, so even an invalid value is reported as the
    // unsupported function.
    return zllSerializedCall< zlsStmt >( StatementHandle, zllStatementNotSupported );
}

/* Not on the entry frame: the handle's kind depends on HandleType. */
SQLRETURN SQL_API SQLCancelHandle( SQLSMALLINT HandleType, SQLHANDLE InputHandle )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    switch( HandleType )
    {
        case SQL_HANDLE_DBC:
            if( zllIsHandle( InputHandle, ZLL_HANDLE_TYPE_DBC ) == STL_FALSE )
            {
                return SQL_INVALID_HANDLE;
            }
            break;
        case SQL_HANDLE_STMT:
            if( zllIsHandle( InputHandle, ZLL_HANDLE_TYPE_STMT ) == STL_FALSE )
            {
                return SQL_INVALID_HANDLE;
            }
            break;
        default:
            // Returns before the lock is taken, since zllGetDbc below needs a type it can turn
            // into a connection.
            return SQL_ERROR;
    }

    // Both kinds of handle lead to one connection, whose lock is taken. The switch has already
    // checked the handle against its type, which must come first because finding a statement's
    // connection means reading the statement.
    zllApiLockGuard sLock( zllGetDbc( HandleType, InputHandle ) );

    STL_IGNORE( zldDiagClear( HandleType, InputHandle, &sErrorStack ) );

    // Unlike zllStatementNotSupported, this does not ask for the session, so the answer is the
    // same on a lost link.
    return zllFinish( HandleType, InputHandle, zllGetDbc( HandleType, InputHandle ),
                      zllError( ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION,
                                ZLL_DETAIL_HANDLE_NOT_SUPPORTED,
                                &sErrorStack ),
                      &sErrorStack );
}

} /* extern "C" */
