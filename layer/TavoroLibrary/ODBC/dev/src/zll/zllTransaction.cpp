/*
 * zllTransaction.cpp: SQLEndTran and SQLTransact.  Only a connection's
 * transaction can be ended; environment-wide ends are not offered.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zld.h>
#include <zlc.h>
#include <zlt.h>

// Ends a transaction by routing each call to one of two helpers, chosen by the kind of handle
// given. The environment helper refuses every request with a recorded error. The connection helper
// works in a fixed order under the connection's lock: state, session, completion type, then the
// end itself through zltEndTran. Once a handle has been accepted, errors gather on a local stack
// that zllFinish receives with the return code.
#define ZLL_DETAIL_NOT_A_CONNECTION \
    "The value specified for the argument HandleType was not SQL_HANDLE_DBC."
#define ZLL_DETAIL_NOT_CONNECTED \
    "The HandleType was SQL_HANDLE_DBC, and the Handle was not in a connected state."
#define ZLL_DETAIL_COMPLETION_TYPE \
    "The value specified for the argument aCompletionType was neither SQL_COMMIT nor SQL_ROLLBACK."

// Takes no completion type, so a valid environment gets the same refusal for SQL_COMMIT,
// SQL_ROLLBACK or any other value.
static SQLRETURN zllEndTranEnv( SQLHENV aEnvironmentHandle )
{
    stlErrorStack   sErrorStack;
    zlnEnv        * sEnv = (zlnEnv *)aEnvironmentHandle;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( zllIsHandle( sEnv, ZLL_HANDLE_TYPE_ENV ) == STL_FALSE )
    {
        return SQL_INVALID_HANDLE;
    }

    STL_IGNORE( zldDiagClear( SQL_HANDLE_ENV, sEnv, &sErrorStack ) );

    return zllFinish( SQL_HANDLE_ENV, sEnv, NULL,
                      zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                                ZLL_DETAIL_NOT_A_CONNECTION,
                                &sErrorStack ),
                      &sErrorStack );
}

static SQLRETURN zllEndTranDbc( SQLHDBC aConnectionHandle, SQLSMALLINT aCompletionType )
{
    stlErrorStack   sErrorStack;
    zlcDbc        * sDbc = (zlcDbc *)aConnectionHandle;
    stlStatus       sStatus;

    STL_INIT_ERROR_STACK( &sErrorStack );

    // Must come before the lock, which is taken through the connection itself.
    if( zllIsHandle( sDbc, ZLL_HANDLE_TYPE_DBC ) == STL_FALSE )
    {
        return SQL_INVALID_HANDLE;
    }

    /* the connection's state and diagnostics are shared with its other threads */
    zllApiLockGuard sLock( sDbc );

    switch( sDbc->mState )
    {
        // These states answer as a bad handle, leaving the connection's diagnostics untouched.
        case ZLC_STATE_NONE:
        case ZLC_STATE_C1:
            return SQL_INVALID_HANDLE;
        case ZLC_STATE_ALLOCATED:
        case ZLC_STATE_NEED_DATA:
            STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, sDbc, &sErrorStack ) );
            return zllFinish( SQL_HANDLE_DBC, sDbc, sDbc,
                              zllError( ZLE_ERRCODE_CONNECTION_NOT_OPEN, ZLL_DETAIL_NOT_CONNECTED, &sErrorStack ),
                              &sErrorStack );
        default:
            // Cleared before the session check, so that an error from that check is not wiped with
            // the old records.
            STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, sDbc, &sErrorStack ) );
            if( zlcCheckSession( sDbc, &sErrorStack ) != STL_SUCCESS )
            {
                return zllFinish( SQL_HANDLE_DBC, sDbc, sDbc, SQL_ERROR, &sErrorStack );
            }
            break;
    }

    // Tested after the state: a bad completion type on an unconnected handle reports the closed
    // connection, not the type.
    if( ( aCompletionType != SQL_COMMIT ) && ( aCompletionType != SQL_ROLLBACK ) )
    {
        return zllFinish( SQL_HANDLE_DBC, sDbc, sDbc,
                          zllError( ZLE_ERRCODE_INVALID_TRANSACTION_OPERATION_CODE,
                                    ZLL_DETAIL_COMPLETION_TYPE,
                                    &sErrorStack ),
                          &sErrorStack );
    }

    sStatus = zltEndTran( sDbc, aCompletionType, &sErrorStack );

    // On failure mState stays as it was, so a connection in ZLC_STATE_TRANSACTION still counts as
    // having work open.
    if( sStatus != STL_SUCCESS )
    {
        return zllFinish( SQL_HANDLE_DBC, sDbc, sDbc, SQL_ERROR, &sErrorStack );
    }

    if( sDbc->mState == ZLC_STATE_TRANSACTION )
    {
        sDbc->mState = ZLC_STATE_STATEMENT;
    }

    /* the end's own warnings were left unread; what remains is a refused close its message carried */
    return zllFinish( SQL_HANDLE_DBC, sDbc, sDbc, SQL_SUCCESS, &sErrorStack );
}

extern "C" {

/* Not on the entry frame: the handle's kind depends on HandleType. */
SQLRETURN SQL_API SQLEndTran( SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT CompletionType )
{
    switch( HandleType )
    {
        case SQL_HANDLE_ENV:
            return zllEndTranEnv( Handle );
        case SQL_HANDLE_DBC:
            return zllEndTranDbc( Handle, CompletionType );
        default:
            break;
    }

    // No diagnostic is recorded, as neither helper ran.
    return SQL_ERROR;
}

/* Not on the entry frame: it works on a connection or, without one, on the environment. */
SQLRETURN SQL_API SQLTransact( SQLHENV EnvironmentHandle, SQLHDBC ConnectionHandle, SQLUSMALLINT CompletionType )
{
    // A connection handle wins when both are given; the environment is then not looked at.
    if( ConnectionHandle != SQL_NULL_HDBC )
    {
        // The cast keeps 0 (SQL_COMMIT) and 1 (SQL_ROLLBACK); 65535 becomes -1 and is still
        // refused as neither.
        return zllEndTranDbc( ConnectionHandle, (SQLSMALLINT)CompletionType );
    }

    return zllEndTranEnv( EnvironmentHandle );
}

} /* extern "C" */
