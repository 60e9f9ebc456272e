/*
 * zlcrCursor.cpp: closing a statement's cursor on the server.
 */
#include <zlDef.h>
#include <zlcr.h>
#include <zlc.h>

static stlStatus zlcrExchangeClose( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlBool     sIsSkipped = STL_FALSE;

    STL_TRY( cmlWriteCloseCursorCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadCloseCursorResult( sHandle, &sIsSkipped, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlcrClose( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    stlInt32 sFailovers = 0;

    if( ( aStmt->mServerCursorClosed == STL_TRUE ) || ( aStmt->mStmtId == CML_STATEMENT_ID_UNDEFINED ) )
    {
        return STL_SUCCESS;
    }

    while( zlcrExchangeClose( aDbc, aStmt, aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
