/*
 * zlcrCursor.cpp: closing a statement's cursor on the server.
 */
#include <zlDef.h>
#include <zlcr.h>
#include <zlc.h>
#include <zlcc.h>

/*
 * No answer of a CloseCursor is waited for: it travels at the head of the
 * connection's next message (zlccDeferCloseCursor, which says where a
 * refusal is reported).  Nothing is sent when no execution opened a cursor
 * or the server closed it after its last row.
 */
stlStatus zlcrClose( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    stlInt32 sFailovers = 0;

    while( ( aStmt->mServerCursorOpen == STL_TRUE ) &&
           ( aStmt->mServerCursorClosed == STL_FALSE ) &&
           ( aStmt->mStmtId != CML_STATEMENT_ID_UNDEFINED ) )
    {
        if( zlccDeferCloseCursor( aDbc, aStmt->mStmtId, aErrorStack ) == STL_SUCCESS )
        {
            break;
        }
        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );
    }
    aStmt->mServerCursorOpen = STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
