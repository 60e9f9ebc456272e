/*
 * zllFrame.cpp: ending an entry point's call.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zld.h>
#include <zlc.h>
#include <zlx.h>

SQLRETURN zllFinish( SQLSMALLINT     aHandleType,
                     void          * aHandle,
                     zlcDbc        * aDbc,
                     SQLRETURN       aReturn,
                     stlErrorStack * aErrorStack )
{
    zlsStmt * sStmt = ( aHandleType == SQL_HANDLE_STMT ) ? (zlsStmt *)aHandle : NULL;

    /* what other calls found out for this statement (zlsReports): read here, and only here */
    if( sStmt != NULL )
    {
        /* the state refused the call where a failover's word answers */
        if( sStmt->mReports.mRefused == STL_TRUE )
        {
            zlxTakeFailoverNote( sStmt, aErrorStack );
        }

        /* a refused CloseCursor of this statement that another call carried */
        if( ( sStmt->mReports.mWarnings != NULL ) &&
            ( ( aReturn == SQL_SUCCESS ) || ( aReturn == SQL_SUCCESS_WITH_INFO ) || ( aReturn == SQL_ERROR ) ) )
        {
            stlAppendErrors( aErrorStack, sStmt->mReports.mWarnings );
            stlFreeHeap( sStmt->mReports.mWarnings );
            sStmt->mReports.mWarnings = NULL;
        }
    }

    /* a warning on the stack, such as a refused CloseCursor the call's message carried, is the call's */
    if( ( aReturn == SQL_SUCCESS ) && ( stlHasWarningError( aErrorStack ) == STL_TRUE ) )
    {
        aReturn = SQL_SUCCESS_WITH_INFO;
    }

    switch( aReturn )
    {
        case SQL_SUCCESS:
            zldDiagSetRetCode( aHandleType, aHandle, SQL_SUCCESS );
            break;
        case SQL_SUCCESS_WITH_INFO:
        case SQL_ERROR:
            zldDiagSetRetCode( aHandleType, aHandle, aReturn );
            if( stlGetLastErrorData( aErrorStack ) != NULL )
            {
                STL_IGNORE( zldDiagAdds( aHandleType, aHandle, -1, -1, aErrorStack ) );
            }
            zlcCheckSessionAndCleanup( aDbc );
            break;
        default:
            break;
    }

    return aReturn;
}

SQLRETURN zllError( stlInt32 aErrorCode, const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, aDetail, aErrorStack );

    return SQL_ERROR;
}

zlcDbc * zllGetDbc( SQLSMALLINT aHandleType, void * aHandle )
{
    switch( aHandleType )
    {
        case SQL_HANDLE_DBC:
            return (zlcDbc *)aHandle;
        case SQL_HANDLE_STMT:
            return ( (zlsStmt *)aHandle )->mDbc;
        case SQL_HANDLE_DESC:
            return ( (zldDesc *)aHandle )->mStmt->mDbc;
        default:
            break;
    }

    return NULL;
}

stlInt32 zllGetOdbcVersion( SQLSMALLINT aHandleType, void * aHandle )
{
    zlcDbc * sDbc;

    if( aHandleType == SQL_HANDLE_ENV )
    {
        return ( (zlnEnv *)aHandle )->mOdbcVersion;
    }

    sDbc = zllGetDbc( aHandleType, aHandle );

    return ( sDbc == NULL ) ? 0 : sDbc->mEnv->mOdbcVersion;
}
