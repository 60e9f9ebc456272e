/*
 * zlrCursor.cpp: closing a statement's cursor, and the cursors a
 * transaction's end closes.
 */
#include <zlDef.h>
#include <zlr.h>
#include <zlcr.h>
#include <zlc.h>

stlStatus zlrClose( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    STL_TRY( zlcrClose( aStmt->mDbc, aStmt, aErrorStack ) == STL_SUCCESS );

    aStmt->mConcurrency = aStmt->mSavedConcurrency;
    aStmt->mSensitivity = aStmt->mSavedSensitivity;
    aStmt->mHoldability = aStmt->mSavedHoldability;

    /* no cursor: fetching fails until the next execution */
    aStmt->mRowStatus = 0;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The server has closed these cursors with the transaction: nothing is sent. */
stlStatus zlrCloseWithoutHold( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    zlsStmt * sStmt;

    (void)aErrorStack;

    if( aDbc->mCursorOpened == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    ZLL_RING_FOREACH( &aDbc->mStmtRing, zlsStmt, sStmt )
    {
        if( ( sStmt->mStmtState >= ZLS_STATE_S5 ) &&
            ( sStmt->mStmtState <= ZLS_STATE_S7 ) &&
            ( sStmt->mHoldability == 0 ) )
        {
            sStmt->mStmtState = ( sStmt->mPrepared == STL_TRUE ) ? ZLS_STATE_S3 : ZLS_STATE_S1;
        }
    }

    aDbc->mCursorOpened = STL_FALSE;

    return STL_SUCCESS;
}
