/*
 * zlcxExecute.cpp: one execution of a statement on the server, directly
 * (ExecDirect) or after a prepare (Execute).  Everything the execution needs goes into one
 * message per chunk of at most 1000 parameter rows; the results are read
 * back in the order written, and after a failure the results still
 * outstanding are read and dropped, so the link stays in step.
 */
#include <zlDef.h>
#include <zlci.h>
#include <zlcx.h>
#include <zlx.h>
#include <zlp.h>
#include <zli.h>
#include <zlr.h>
#include <zlcr.h>
#include <zld.h>
#include <zlc.h>
#include <zlcc.h>
#include <zlv.h>
#include <zlo.h>

#define ZLCX_CHUNK_ROWS          1000

/*
 * Every command an execution writes owes one result, owed in the
 * connection's queue (zlcOwedQueue) in the order written.  The queue
 * tells which answer comes next; the execution reads it (zlcxAnswer), for
 * reading or dropping, so after a failure exactly what is still
 * outstanding is dropped and the link stays in step.
 */
typedef struct zlcxExchange
{
    /* what the last execute result read reported */
    stlInt8            mDescChanged;    /* the result description changed */
    stlInt8            mHasResultSet;   /* it opened a result set */
    stlInt8            mWithoutHold;    /* the cursor is not holdable */
    stlInt8            mUpdatable;      /* the cursor is updatable */
    stlInt8            mTxnStarted;     /* the server began a transaction */
    stlInt32           mSensitivity;    /* SQL_INSENSITIVE or SQL_SENSITIVE */
    stlInt8            mNoticeCount;    /* entries of mNotices */
    cmlSessionNotice   mNotices[CML_NOTICE_MAX_COUNT];  /* session notices of that result */
    cmlLaterNotices    mLaterNotices;   /* what the notices past those four change */
    stlBool            mSessionEnded;   /* a notice ended the session */
    stlBool            mTxnEnded;       /* a notice ended the transaction */
    stlBool            mExecSkipped;    /* the server skipped the execute */
    /*
     * What the message's rows did to the transaction, row after row: the
     * per-result flags above are the last row's only, and a transaction
     * is begun by the first row of an array, not by the rows after it.
     */
    stlBool            mTxnBegun;       /* a row began a transaction no later row ended */
    stlBool            mTxnClosed;      /* a row's notice ended the transaction */
    stlBool            mCommitLost;     /* the commit left whole and the link went before its answer */
} zlcxExchange;

/* Counts of one call over all its messages, for the row count and the return code. */
typedef struct zlcxTally
{
    stlInt64 mTotal;        /* rows affected, summed; -1 when one count was unknown */
    stlInt64 mErrors;       /* rows that failed */
    stlInt64 mWarnings;     /* rows that warned */
    stlInt64 mSkipped;      /* rows the server skipped */
    stlInt64 mRows;         /* parameter rows of the execution */
    stlInt64 mProcessed;    /* rows processed, for SQL_ATTR_PARAMS_PROCESSED_PTR */
    stlInt64 mStoppedAt;    /* an atomic array stopped by this row's conversion, nothing sent; 0 none */
    stlBool  mExecuted;     /* an Execute of the call is written: the next one says it is not the first */
    stlInt64 mWritten;      /* rows of the call whose execution was written, in any message */
    stlInt64 mStarted;      /* the last row the call gave a status, rows from 1 */
    stlInt64 mRanHeld;      /* rows the server ran that no rollback has taken back since */
} zlcxTally;

/* The execution the owed answers are read for (zlcxReadOwed, zlcxDropOwed). */
typedef struct zlcxReading
{
    zlsStmt      * mStmt;
    zlcxExchange * mExchange;
    zlcxTally    * mTally;
    stlInt32       mBindTypeCount;  /* BindType commands of this message, -1 when it carries none */
    stlInt32       mBindTypesRead;  /* their answers read */
} zlcxReading;

static stlStatus zlcxReadOwed( zlcxReading * aReading, stlErrorStack * aErrorStack );

/* A new message of the execution: room in the connection's queue for the results it will owe. */
static stlStatus zlcxInitExchange( zlcDbc        * aDbc,
                                  zlcxExchange   * aExchange,
                                  stlInt64        aCapacity,
                                  stlErrorStack * aErrorStack )
{
    stlMemset( aExchange, 0, STL_SIZEOF( zlcxExchange ) );
    aExchange->mSensitivity = SQL_INSENSITIVE;

    return zlccReserveOwed( aDbc, aCapacity, aErrorStack );
}

/* Adds one execute result's transaction flags to the message's, in the order the result carries them. */
static void zlcxNoteTransaction( zlcxExchange * aExchange, stlInt8 aStarted, stlBool aEnded )
{
    if( aStarted == 1 )
    {
        aExchange->mTxnBegun = STL_TRUE;
    }
    if( aEnded == STL_TRUE )
    {
        aExchange->mTxnClosed = STL_TRUE;
        aExchange->mTxnBegun = STL_FALSE;
    }
}

/*
 * The autocommit's commit, once per message: a commit whose answer was
 * lost counts as read, since it left and may have committed; a failover
 * after it must not say the transaction was rolled back.  Nothing owed:
 * none was written, or its message never left, or it was read.
 */
static stlStatus zlcxReadCommit( zlsStmt * aStmt, zlcxExchange * aExchange, stlErrorStack * aErrorStack )
{
    zlcxReading sReading = { aStmt, aExchange, NULL, -1, 0 };

    if( zlccNextOwed( aStmt->mDbc ) == NULL )
    {
        return STL_SUCCESS;
    }

    /* the readers before stop at the commit and leave nothing else owed */
    STL_ASSERT( zlccCommitOwedNext( aStmt->mDbc ) == STL_TRUE );

    return zlcxReadOwed( &sReading, aErrorStack );
}

/*
 * The connection's transaction after a message: the commit of autocommit,
 * notices of a transaction the server ended, a transaction begun.
 */
static stlStatus zlcxEndTransaction( zlcDbc        * aDbc,
                                    zlsStmt       * aStmt,
                                    zlcxExchange   * aExchange,
                                    stlBool         aIsExecute,
                                    stlErrorStack * aErrorStack )
{
    stlErrorStack sIgnored;

    if( aExchange->mTxnBegun == STL_TRUE )
    {
        aDbc->mTransactionPending = STL_TRUE;
    }

    if( aExchange->mSessionEnded == STL_TRUE )
    {
        STL_INIT_ERROR_STACK( &sIgnored );
        STL_IGNORE( zlcxReadCommit( aStmt, aExchange, &sIgnored ) );
        aDbc->mTransactionPending = STL_FALSE;
        aDbc->mBroken = STL_TRUE;
        aDbc->mState = ZLC_STATE_STATEMENT;
        return STL_SUCCESS;
    }

    if( aDbc->mState == ZLC_STATE_STATEMENT )
    {
        if( aDbc->mAutocommit == STL_TRUE )
        {
            STL_TRY( zlcxReadCommit( aStmt, aExchange, aErrorStack ) == STL_SUCCESS );
            STL_TRY( zlrCloseWithoutHold( aDbc, aErrorStack ) == STL_SUCCESS );
            aDbc->mTransactionPending = STL_FALSE;
            if( aExchange->mHasResultSet == 1 )
            {
                if( ( ( aIsExecute == STL_FALSE ) && ( aExchange->mWithoutHold == 0 ) ) ||
                    ( ( aIsExecute == STL_TRUE ) && ( aStmt->mPreparedHoldability == 1 ) ) )
                {
                    aDbc->mState = ZLC_STATE_TRANSACTION;
                }
            }
        }
        else if( aExchange->mTxnBegun == STL_TRUE )
        {
            aDbc->mState = ZLC_STATE_TRANSACTION;
        }
        else if( aExchange->mTxnClosed == STL_TRUE )
        {
            aDbc->mTransactionPending = STL_FALSE;
        }
    }
    else if( aDbc->mState == ZLC_STATE_TRANSACTION )
    {
        if( aDbc->mAutocommit == STL_TRUE )
        {
            STL_TRY( zlcxReadCommit( aStmt, aExchange, aErrorStack ) == STL_SUCCESS );
            STL_TRY( zlrCloseWithoutHold( aDbc, aErrorStack ) == STL_SUCCESS );
            /* the commit ended the server's transaction; only the holdable cursor keeps the state */
            aDbc->mTransactionPending = STL_FALSE;
        }
        if( aExchange->mTxnClosed == STL_TRUE )
        {
            STL_TRY( zlrCloseWithoutHold( aDbc, aErrorStack ) == STL_SUCCESS );
            /* a later row may have begun the next one */
            if( aExchange->mTxnBegun == STL_FALSE )
            {
                aDbc->mTransactionPending = STL_FALSE;
                aDbc->mState = ZLC_STATE_STATEMENT;
            }
        }
    }
    else
    {
        STL_TRY( zlcxReadCommit( aStmt, aExchange, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* A character-set notice's value: the companion id times 100 plus the database character set id. */
static stlStatus zlcxApplyCharacterSet( zlcDbc * aDbc, stlInt32 aValue, stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( ( aValue >= 0 ) && ( aValue % 100 < DTL_CHARACTERSET_MAX ), RAMP_ERR_CHARSET );
    aDbc->mServerCharset2 = (dtlCharacterSetID)( aValue / 100 );
    aDbc->mDbCharset = (dtlCharacterSetID)( aValue % 100 );
    STL_TRY( zlcSetNlsDTFuncVector( aDbc ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CHARSET )
    {
        STL_IGNORE( cmlProtocolError( &aDbc->mCmlHandle, "a character set notice outside the catalogue",
                                      aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Time-zone and character-set notices of the last row read, the kept four and then those after them. */
static stlStatus zlcxApplyNotices( zlcDbc * aDbc, zlcxExchange * aExchange, stlErrorStack * aErrorStack )
{
    cmlLaterNotices * sLater = &aExchange->mLaterNotices;
    stlInt32          sValue;
    stlInt8           i;

    for( i = 0; ( i < aExchange->mNoticeCount ) && ( i < CML_NOTICE_MAX_COUNT ); i++ )
    {
        sValue = aExchange->mNotices[i].mValue.mNumber;
        switch( aExchange->mNotices[i].mKind )
        {
            case CML_NOTICE_TIME_ZONE:
                aDbc->mGmtOffset = (stlInt16)sValue;
                break;
            case CML_NOTICE_CHARACTER_SET:
                STL_TRY( zlcxApplyCharacterSet( aDbc, sValue, aErrorStack ) == STL_SUCCESS );
                break;
            default:
                break;
        }
    }

    if( sLater->mHasTimeZone == STL_TRUE )
    {
        aDbc->mGmtOffset = (stlInt16)sLater->mTimeZone;
    }
    if( sLater->mHasCharacterSet == STL_TRUE )
    {
        STL_TRY( zlcxApplyCharacterSet( aDbc, sLater->mCharacterSet, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static void zlcxSetParamStatus( zlsStmt * aStmt, stlInt64 aRow, SQLUSMALLINT aStatus )
{
    SQLUSMALLINT * sStatus = (SQLUSMALLINT *)aStmt->mIpd.mArrayStatusPtr;

    /* row 0 is the single execution of an atomic parameter array: it has no status of its own */
    if( ( sStatus != NULL ) && ( aRow > 0 ) )
    {
        sStatus[aRow - 1] = aStatus;
    }
}

/* The diagnostic row of a row's result: -1 for the single execution of an atomic array. */
static stlInt64 zlcxDiagRow( stlInt64 aRow )
{
    return ( aRow > 0 ) ? aRow : -1;
}

static stlBool zlcxIsIgnoredRow( zlsStmt * aStmt, stlInt64 aRow )
{
    SQLUSMALLINT * sOperation = (SQLUSMALLINT *)aStmt->mApd.mArrayStatusPtr;

    return ( ( sOperation != NULL ) && ( sOperation[aRow - 1] == SQL_PARAM_IGNORE ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * An atomic parameter array converts every row before anything of the
 * execution is written: the first row that fails stops it with nothing
 * sent, its status SQL_PARAM_ERROR and every other row's SQL_PARAM_UNUSED
 * (none ran); *aStopped then tells the row (from 1), else it is 0.
 */
static stlStatus zlcxConvertAtomic( zlsStmt            * aStmt,
                                    stlInt64             aRowCount,
                                    const zliParamPlan * aPlan,
                                    stlInt64           * aStopped,
                                    stlErrorStack      * aErrorStack )
{
    stlInt16 sStatus;
    stlInt64 sRow;

    *aStopped = 0;

    for( sRow = 1; sRow <= aRowCount; sRow++ )
    {
        zlcxSetParamStatus( aStmt, sRow, SQL_PARAM_UNUSED );
    }

    for( sRow = 1; sRow <= aRowCount; sRow++ )
    {
        if( aStmt->mHasInParams == STL_TRUE )
        {
            STL_TRY( zliSetParamValueIN( aStmt, aPlan, sRow, &sStatus, aErrorStack ) == STL_SUCCESS );
            if( sStatus == SQL_PARAM_ERROR )
            {
                for( stlInt64 sDone = 1; sDone < sRow; sDone++ )
                {
                    zlcxSetParamStatus( aStmt, sDone, SQL_PARAM_UNUSED );
                }
                zlcxSetParamStatus( aStmt, sRow, SQL_PARAM_ERROR );
                *aStopped = sRow;
                return STL_SUCCESS;
            }
            zlcxSetParamStatus( aStmt, sRow, sStatus );
        }
        else
        {
            zlcxSetParamStatus( aStmt, sRow, SQL_PARAM_SUCCESS );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The converted rows of an atomic parameter array: one BindData for all rows and one execution. */
static stlStatus zlcxWriteAtomic( zlcDbc        * aDbc,
                                 zlsStmt       * aStmt,
                                 stlChar       * aSql,
                                 stlBool         aIsExecute,
                                 stlInt8         aTypesFlag,
                                 const zlciParamBlock * aBlock,
                                 stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    STL_TRY( zlciExecuteParameterBlock( aStmt, aBlock, aErrorStack ) == STL_SUCCESS );
    if( aBlock->mInCount > 0 )
    {
        zlccOwe( aDbc, ZLC_OWED_BIND_DATA, 0 );
    }

    if( aIsExecute == STL_FALSE )
    {
        STL_TRY( cmlWriteExecDirectCommand( sHandle, CML_CONTROL_HEAD, aStmt->mStmtId, aTypesFlag,
                                            aSql, stlStrlen( aSql ), aErrorStack ) == STL_SUCCESS );
        zlccOwe( aDbc, ZLC_OWED_EXEC_DIRECT, 0 );
        STL_TRY( cmlWriteNumParamsCommand( sHandle, CML_CONTROL_TAIL, aStmt->mStmtId, aErrorStack ) == STL_SUCCESS );
        zlccOwe( aDbc, ZLC_OWED_NUM_PARAMS, 0 );
    }
    else
    {
        STL_TRY( cmlWriteExecuteCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId, 1, aErrorStack ) == STL_SUCCESS );
        zlccOwe( aDbc, ZLC_OWED_EXECUTE, 0 );
    }

    if( aDbc->mAutocommit == STL_TRUE )
    {
        STL_TRY( cmlWriteTransactionCommand( sHandle, CML_CONTROL_ALONE, CML_TRANSACTION_COMMIT,
                                             aErrorStack ) == STL_SUCCESS );
        zlccOwe( aDbc, ZLC_OWED_COMMIT, 0 );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Writes one chunk of rows [aFirst, aLast] into the message. */
static stlStatus zlcxWriteChunk( zlcDbc        * aDbc,
                                zlsStmt       * aStmt,
                                stlChar       * aSql,
                                stlBool         aIsExecute,
                                stlInt64        aFirst,
                                stlInt64        aLast,
                                stlInt64        aRowCount,
                                stlBool         aIsLastChunk,
                                stlInt8         aTypesFlag,
                                const zliParamPlan * aPlan,
                                const zlciParamBlock * aBlock,
                                zlcxTally      * aTally,
                                stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlInt32    sTargetIdx = zlciTargetTypeIndex( aDbc );
    stlInt16    sStatus;
    /* one call's first Execute says so, whatever message of the call carries it */
    stlInt8     sFirstFlag;
    stlInt64    sRow;
    stlInt64    sWrittenBefore = aTally->mWritten;

    for( sRow = aFirst; sRow <= aLast; sRow++ )
    {
        zlcxSetParamStatus( aStmt, sRow, SQL_PARAM_UNUSED );
        aTally->mStarted = sRow;

        if( zlcxIsIgnoredRow( aStmt, sRow ) == STL_TRUE )
        {
            aTally->mSkipped++;
            continue;
        }

        if( aStmt->mHasInParams == STL_TRUE )
        {
            STL_TRY( zliSetParamValueIN( aStmt, aPlan, sRow, &sStatus, aErrorStack ) == STL_SUCCESS );
            if( sStatus == SQL_PARAM_ERROR )
            {
                STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, sRow, -1, aErrorStack ) );
                zlcxSetParamStatus( aStmt, sRow, SQL_PARAM_ERROR );
                aTally->mErrors++;
                continue;
            }
            if( sStatus == SQL_PARAM_SUCCESS_WITH_INFO )
            {
                STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, sRow, -1, aErrorStack ) );
                aTally->mWarnings++;
            }
            zlcxSetParamStatus( aStmt, sRow, sStatus );
        }

        STL_TRY( zlciExecuteParameterBlock( aStmt, aBlock, aErrorStack ) == STL_SUCCESS );
        if( aBlock->mInCount > 0 )
        {
            zlccOwe( aDbc, ZLC_OWED_BIND_DATA, sRow );
        }

        if( aIsExecute == STL_FALSE )
        {
            STL_TRY( cmlWriteExecDirectCommand( sHandle, CML_CONTROL_HEAD, aStmt->mStmtId, aTypesFlag,
                                                aSql, stlStrlen( aSql ), aErrorStack ) == STL_SUCCESS );
            zlccOwe( aDbc, ZLC_OWED_EXEC_DIRECT, sRow );
            aStmt->mRowSent[sRow - 1] = 1;

            if( aStmt->mHasOutParams == STL_TRUE )
            {
                STL_TRY( zlciExecuteOutParameterBlock( aStmt, STL_FALSE, aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_GET_OUT, sRow );
            }

            if( aRowCount == 1 )
            {
                STL_TRY( cmlWriteNumParamsCommand( sHandle, CML_CONTROL_NONE, aStmt->mStmtId,
                                                   aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_NUM_PARAMS, sRow );
                STL_TRY( gZlciWriteTargetTypeCommand[sTargetIdx]( sHandle, CML_CONTROL_NONE, aStmt->mStmtId,
                                                                  aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_TARGET_TYPE, sRow );
                STL_TRY( zlcrReqFetch( aStmt, aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_FETCH, sRow );
            }
            else
            {
                STL_TRY( cmlWriteNumParamsCommand( sHandle, CML_CONTROL_TAIL, aStmt->mStmtId,
                                                   aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_NUM_PARAMS, sRow );
            }
        }
        else
        {
            sFirstFlag = ( aTally->mExecuted == STL_TRUE ) ? 0 : 1;
            if( aStmt->mStmtState == ZLS_STATE_S3 )
            {
                STL_TRY( cmlWriteExecuteCommand( sHandle, CML_CONTROL_HEAD, aStmt->mStmtId,
                                                 sFirstFlag, aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_EXECUTE, sRow );
                if( aStmt->mPreparedSensitivity == SQL_SENSITIVE )
                {
                    /* a sensitive cursor is not prefetched */
                    STL_TRY( gZlciWriteTargetTypeCommand[sTargetIdx]( sHandle, CML_CONTROL_TAIL, aStmt->mStmtId,
                                                                      aErrorStack ) == STL_SUCCESS );
                    zlccOwe( aDbc, ZLC_OWED_TARGET_TYPE, sRow );
                }
                else
                {
                    STL_TRY( gZlciWriteTargetTypeCommand[sTargetIdx]( sHandle, CML_CONTROL_NONE, aStmt->mStmtId,
                                                                      aErrorStack ) == STL_SUCCESS );
                    zlccOwe( aDbc, ZLC_OWED_TARGET_TYPE, sRow );
                    STL_TRY( zlcrReqFetch( aStmt, aErrorStack ) == STL_SUCCESS );
                    zlccOwe( aDbc, ZLC_OWED_FETCH, sRow );
                }
            }
            else if( aStmt->mHasOutParams == STL_TRUE )
            {
                STL_TRY( cmlWriteExecuteCommand( sHandle, CML_CONTROL_HEAD, aStmt->mStmtId,
                                                 sFirstFlag, aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_EXECUTE, sRow );
                STL_TRY( zlciExecuteOutParameterBlock( aStmt, STL_TRUE, aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_GET_OUT, sRow );
            }
            else
            {
                STL_TRY( cmlWriteExecuteCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId,
                                                 sFirstFlag, aErrorStack ) == STL_SUCCESS );
                zlccOwe( aDbc, ZLC_OWED_EXECUTE, sRow );
            }
            aStmt->mRowSent[sRow - 1] = 1;
            aTally->mExecuted = STL_TRUE;
        }
        aTally->mWritten++;
    }

    /*
     * The commit closes a message of the call's executions only.  A chunk
     * whose every row failed its conversion executes nothing: with nothing
     * executed before it in the call there is nothing to commit (BindType
     * commands change no data), and rows that earlier messages executed
     * are committed by a message of their own, after the deferred commands
     * that wait are sent.
     */
    if( ( aIsLastChunk == STL_TRUE ) && ( aDbc->mAutocommit == STL_TRUE ) && ( aTally->mWritten > 0 ) )
    {
        if( aTally->mWritten == sWrittenBefore )
        {
            STL_TRY( zlccSendDeferredAlone( aDbc, aErrorStack ) == STL_SUCCESS );
        }
        STL_TRY( cmlWriteTransactionCommand( sHandle, CML_CONTROL_ALONE, CML_TRANSACTION_COMMIT,
                                             aErrorStack ) == STL_SUCCESS );
        zlccOwe( aDbc, ZLC_OWED_COMMIT, 0 );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* What an execute result reports before it is read: nothing. */
static void zlcxClearExecResult( zlcxExchange * aExchange )
{
    aExchange->mDescChanged = 0;
    aExchange->mHasResultSet = 0;
    aExchange->mWithoutHold = 0;
    aExchange->mUpdatable = 0;
    aExchange->mTxnStarted = 0;
    aExchange->mNoticeCount = 0;
    stlMemset( &aExchange->mLaterNotices, 0, STL_SIZEOF( aExchange->mLaterNotices ) );
    aExchange->mSessionEnded = STL_FALSE;
    aExchange->mTxnEnded = STL_FALSE;
}

/*
 * A row refused with class 40: the server rolled its transaction back, and
 * with it the rows of the call before it (the call's rows are one
 * transaction until its commit, and in manual commit the older work goes
 * too).  None of them keeps a success, none counts in the row count; the
 * rows after it run in a new transaction.
 */
static void zlcxRollBackRows( zlsStmt * aStmt, stlInt64 aRow, zlcxExchange * aExchange, zlcxTally * aTally )
{
    SQLUSMALLINT * sStatus = (SQLUSMALLINT *)aStmt->mIpd.mArrayStatusPtr;

    for( stlInt64 sRow = 1; ( sStatus != NULL ) && ( sRow < aRow ); sRow++ )
    {
        if( ( aStmt->mRowSent[sRow - 1] == 1 ) &&
            ( ( sStatus[sRow - 1] == SQL_PARAM_SUCCESS ) || ( sStatus[sRow - 1] == SQL_PARAM_SUCCESS_WITH_INFO ) ) )
        {
            sStatus[sRow - 1] = SQL_PARAM_ERROR;
        }
    }
    aTally->mErrors += aTally->mRanHeld;
    aTally->mRanHeld = 0;
    aTally->mTotal = 0;
    zlcxNoteTransaction( aExchange, 0, STL_TRUE );
}

/* The result of an execute command; a failure of a row other than the link's is the row's. */
static stlStatus zlcxReadExecResult( zlsStmt       * aStmt,
                                    stlBool         aIsExecute,
                                    stlInt64        aRow,
                                    zlcxExchange   * aExchange,
                                    zlcxTally      * aTally,
                                    stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aStmt->mDbc->mCmlHandle;
    stlBool     sSkipped = STL_FALSE;
    stlInt32    sFunction = 0;
    stlInt64    sCount = 0;
    stlInt8     sSensitivity = 0;
    stlStatus   sStatus;

    zlcxClearExecResult( aExchange );

    if( aIsExecute == STL_FALSE )
    {
        sStatus = cmlReadExecDirectResult( sHandle, &sSkipped, &aStmt->mStmtId, &sFunction, &sCount,
                                           &aExchange->mDescChanged, &aExchange->mHasResultSet,
                                           &aExchange->mWithoutHold, &aExchange->mUpdatable, &sSensitivity,
                                           &aExchange->mTxnStarted, &aExchange->mNoticeCount,
                                           aExchange->mNotices, &aExchange->mLaterNotices, &aExchange->mSessionEnded,
                                           &aExchange->mTxnEnded, aErrorStack );
    }
    else
    {
        sStatus = cmlReadExecuteResult( sHandle, &sSkipped, &sCount, &aExchange->mDescChanged,
                                        &aExchange->mHasResultSet, &aExchange->mTxnStarted,
                                        &aExchange->mNoticeCount, aExchange->mNotices, &aExchange->mLaterNotices,
                                        &aExchange->mSessionEnded, &aExchange->mTxnEnded, aErrorStack );
        sSensitivity = aStmt->mPreparedSensitivity;
    }

    if( sStatus != STL_SUCCESS )
    {
        STL_TRY( zlxIsLinkFailure( aErrorStack ) == STL_FALSE );
        if( ( aRow > 0 ) && ( zlxIsRollbackError( aErrorStack ) == STL_TRUE ) )
        {
            zlcxRollBackRows( aStmt, aRow, aExchange, aTally );
        }
        STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, zlcxDiagRow( aRow ), -1, aErrorStack ) );
        zlcxSetParamStatus( aStmt, aRow, SQL_PARAM_ERROR );
        aTally->mErrors++;
        aExchange->mExecSkipped = STL_FALSE;
        aExchange->mHasResultSet = 0;
        return STL_SUCCESS;
    }

    aExchange->mExecSkipped = sSkipped;

    if( ( aIsExecute == STL_TRUE ) && ( sSkipped == STL_TRUE ) )
    {
        aTally->mTotal = ( ( sCount < 0 ) || ( aTally->mTotal < 0 ) ) ? -1 : aTally->mTotal + sCount;
    }

    if( sSkipped == STL_FALSE )
    {
        STL_TRY_THROW( ( zlpIsFlagValid( aExchange->mDescChanged ) == STL_TRUE ) &&
                       ( zlpIsFlagValid( aExchange->mHasResultSet ) == STL_TRUE ) &&
                       ( zlpIsFlagValid( aExchange->mWithoutHold ) == STL_TRUE ) &&
                       ( zlpIsFlagValid( aExchange->mUpdatable ) == STL_TRUE ) &&
                       ( zlpIsFlagValid( aExchange->mTxnStarted ) == STL_TRUE ) &&
                       ( ( aExchange->mHasResultSet == 0 ) ||
                         ( zlpIsSensitivityValid( sSensitivity ) == STL_TRUE ) ),
                       RAMP_ERR_BAD_FLAG );
        zlcxNoteTransaction( aExchange, aExchange->mTxnStarted, aExchange->mTxnEnded );
        if( aExchange->mHasResultSet == 1 )
        {
            aStmt->mServerCursorOpen = STL_TRUE;
        }

        if( stlGetLastErrorData( aErrorStack ) != NULL )
        {
            STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, zlcxDiagRow( aRow ), -1, aErrorStack ) );
            aTally->mWarnings++;
        }
        aExchange->mSensitivity = sSensitivity;
        aTally->mTotal = ( ( sCount < 0 ) || ( aTally->mTotal < 0 ) ) ? -1 : aTally->mTotal + sCount;
        if( aIsExecute == STL_FALSE )
        {
            zldDiagSetDynamicFunctionCode( &aStmt->mDiag, sFunction );
        }
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_BAD_FLAG )
    {
        STL_IGNORE( zlpBadFlagError( aStmt->mDbc, aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The answers of an execution's commands, kind by kind, as the one switch
 * (zlcxAnswer) hands them: read for the execution, or dropped (aDrop: read
 * and discarded, all but what it did to the transaction and to the
 * server's cursor).  A dropped answer never fails.
 */
static void zlcxDropOwed( zlcxReading * aReading, stlInt64 aRow );

/* Where an answer's errors go: a dropped answer's nowhere. */
static stlErrorStack * zlcxAnswerStack( stlBool aDrop, stlErrorStack * aIgnored, stlErrorStack * aErrorStack )
{
    if( aDrop == STL_TRUE )
    {
        STL_INIT_ERROR_STACK( aIgnored );
        return aIgnored;
    }
    return aErrorStack;
}

static stlStatus zlcxAnswerBindType( zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                              stlErrorStack * aErrorStack )
{
    zlsStmt       * sStmt = aReading->mStmt;
    stlBool         sSkipped = STL_FALSE;
    stlInt64        sId = sStmt->mStmtId;
    stlErrorStack   sIgnored;
    stlStatus       sRead;

    (void)aEntry;

    /*
     * The id is taken from a dropped answer too: a new statement the
     * server made for the types is the statement's to free, whatever
     * became of the execution.
     */
    sRead = cmlReadBindTypeResult( &sStmt->mDbc->mCmlHandle, &sSkipped, &sId,
                                   zlcxAnswerStack( aDrop, &sIgnored, aErrorStack ) );
    sStmt->mStmtId = sId;
    if( aDrop == STL_TRUE )
    {
        return STL_SUCCESS;
    }
    STL_TRY( sRead == STL_SUCCESS );

    aReading->mBindTypesRead++;
    if( aReading->mBindTypesRead == aReading->mBindTypeCount )
    {
        STL_IGNORE( zlciSetParameterComplete( sStmt ) );
        sStmt->mParamsChanged = STL_FALSE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlcxAnswerBindData( zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                              stlErrorStack * aErrorStack )
{
    stlBool         sSkipped = STL_FALSE;
    stlErrorStack   sIgnored;
    stlStatus       sRead;

    (void)aEntry;

    sRead = cmlReadBindDataResult( &aReading->mStmt->mDbc->mCmlHandle, &sSkipped,
                                   zlcxAnswerStack( aDrop, &sIgnored, aErrorStack ) );

    return ( aDrop == STL_TRUE ) ? STL_SUCCESS : sRead;
}

/* A dropped execute result: only what it did to the transaction and to the server's cursor counts. */
static void zlcxDropExecution( zlcxReading * aReading, stlBool aIsExecute )
{
    zlsStmt          * sStmt = aReading->mStmt;
    cmlHandle        * sHandle = &sStmt->mDbc->mCmlHandle;
    stlErrorStack      sIgnored;
    stlBool            sSkipped = STL_FALSE;
    stlInt64           sId = sStmt->mStmtId;
    stlInt64           sCount = 0;
    stlInt32           sFunction = 0;
    stlInt8            sBytes[6];
    stlInt8            sNotices = 0;
    cmlSessionNotice   sNotice[CML_NOTICE_MAX_COUNT];
    stlBool            sEnded = STL_FALSE;
    stlBool            sTxnEnded = STL_FALSE;
    stlStatus          sStatus;
    stlInt8            sStarted;

    STL_INIT_ERROR_STACK( &sIgnored );
    if( aIsExecute == STL_FALSE )
    {
        sStatus = cmlReadExecDirectResult( sHandle, &sSkipped, &sId, &sFunction, &sCount, &sBytes[0], &sBytes[1],
                                           &sBytes[2], &sBytes[3], &sBytes[4], &sBytes[5], &sNotices, sNotice, NULL,
                                           &sEnded, &sTxnEnded, &sIgnored );
        sStarted = sBytes[5];
    }
    else
    {
        sStatus = cmlReadExecuteResult( sHandle, &sSkipped, &sCount, &sBytes[0], &sBytes[1], &sBytes[2],
                                        &sNotices, sNotice, NULL, &sEnded, &sTxnEnded, &sIgnored );
        sStarted = sBytes[2];
    }

    if( sStatus == STL_SUCCESS )
    {
        /* a statement the server made for the execution is the statement's to free */
        sStmt->mStmtId = sId;
    }
    if( ( sStatus == STL_SUCCESS ) && ( sSkipped == STL_FALSE ) )
    {
        zlcxNoteTransaction( aReading->mExchange, sStarted, sTxnEnded );
        if( sBytes[1] == 1 )
        {
            sStmt->mServerCursorOpen = STL_TRUE;
        }
    }
}

static stlStatus zlcxAnswerExecution( zlcxReading * aReading, const zlcOwed * aEntry, stlBool aIsExecute, stlBool aDrop,
                               stlErrorStack * aErrorStack )
{
    zlsStmt      * sStmt = aReading->mStmt;
    zlcxExchange * sExchange = aReading->mExchange;
    stlInt64       sErrors = aReading->mTally->mErrors;

    if( aDrop == STL_TRUE )
    {
        zlcxDropExecution( aReading, aIsExecute );
        return STL_SUCCESS;
    }

    STL_TRY( zlcxReadExecResult( sStmt, aIsExecute, aEntry->mRow, sExchange, aReading->mTally, aErrorStack )
             == STL_SUCCESS );
    if( sExchange->mSessionEnded == STL_TRUE )
    {
        /* the session is over: what depends on this row's execution is read and dropped */
        zlcxDropOwed( aReading, aEntry->mRow );
    }
    else if( ( aReading->mTally->mErrors == sErrors ) && ( sExchange->mExecSkipped == STL_FALSE ) )
    {
        aReading->mTally->mRanHeld++;
        /* the row's status stays as its input conversion left it, else success */
        if( sStmt->mHasInParams == STL_FALSE )
        {
            zlcxSetParamStatus( sStmt, aEntry->mRow, SQL_PARAM_SUCCESS );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlcxAnswerGetOut( zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                            stlErrorStack * aErrorStack )
{
    zlsStmt       * sStmt = aReading->mStmt;
    stlBool         sAllIgnored = STL_TRUE;
    stlInt16        sStatus = 0;
    stlErrorStack   sIgnored;
    stlStatus       sRead;

    sRead = zlciGetOutParameterBlock( sStmt, &sAllIgnored, zlcxAnswerStack( aDrop, &sIgnored, aErrorStack ) );
    if( aDrop == STL_TRUE )
    {
        return STL_SUCCESS;
    }
    STL_TRY( sRead == STL_SUCCESS );

    if( sAllIgnored == STL_FALSE )
    {
        STL_TRY( zliSetParamValueOUT( sStmt, aEntry->mRow, &sStatus, aErrorStack ) == STL_SUCCESS );
        /* an output value that did not fit is the row's outcome as much as its execution */
        if( sStatus == SQL_PARAM_ERROR )
        {
            zlcxSetParamStatus( sStmt, aEntry->mRow, SQL_PARAM_ERROR );
            aReading->mTally->mErrors++;
        }
        else if( sStatus == SQL_PARAM_SUCCESS_WITH_INFO )
        {
            zlcxSetParamStatus( sStmt, aEntry->mRow, SQL_PARAM_SUCCESS_WITH_INFO );
            aReading->mTally->mWarnings++;
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlcxAnswerNumParams( zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                               stlErrorStack * aErrorStack )
{
    zlsStmt       * sStmt = aReading->mStmt;
    stlBool         sSkipped = STL_FALSE;
    stlInt32        sCount = 0;
    stlErrorStack   sIgnored;
    stlStatus       sRead;

    (void)aEntry;

    sRead = cmlReadNumParamsResult( &sStmt->mDbc->mCmlHandle, &sSkipped, &sCount,
                                    zlcxAnswerStack( aDrop, &sIgnored, aErrorStack ) );
    if( aDrop == STL_TRUE )
    {
        return STL_SUCCESS;
    }
    STL_TRY( sRead == STL_SUCCESS );

    if( sSkipped == STL_FALSE )
    {
        sStmt->mParamCount = (stlInt16)sCount;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlcxAnswerTargetType( zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                                stlErrorStack * aErrorStack )
{
    zlsStmt           * sStmt = aReading->mStmt;
    stlInt32            sTargetIdx = zlciTargetTypeIndex( sStmt->mDbc );
    stlBool             sSkipped = STL_FALSE;
    stlInt8             sChanged = 0;
    stlInt32            sCount = 0;
    cmlTargetTypeInfo * sTypes = NULL;
    stlErrorStack       sIgnored;

    (void)aEntry;

    if( aDrop == STL_TRUE )
    {
        /* the columns are laid out all the same: the Fetch after it can only be read into them */
        STL_INIT_ERROR_STACK( &sIgnored );
        if( ( gZlciReadTargetTypeCommand[sTargetIdx]( &sStmt->mDbc->mCmlHandle, &sSkipped, &sChanged, &sCount,
                                                      &sTypes, &sIgnored ) == STL_SUCCESS ) &&
            ( sSkipped == STL_FALSE ) && ( sCount > 0 ) )
        {
            STL_IGNORE( gZlciBuildTargetType[sTargetIdx]( sStmt, sCount, sTypes, &sIgnored ) );
        }
        return STL_SUCCESS;
    }

    STL_TRY( gZlciReadTargetTypeCommand[sTargetIdx]( &sStmt->mDbc->mCmlHandle, &sSkipped, &sChanged, &sCount,
                                                     &sTypes, aErrorStack ) == STL_SUCCESS );
    if( sSkipped == STL_FALSE )
    {
        STL_TRY( zlciApplyTargetType( sStmt, sChanged, sCount, sTypes,
                                      ( aReading->mExchange->mHasResultSet == 1 ) ? STL_TRUE : STL_FALSE,
                                      aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlcxAnswerFetch( zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                           stlErrorStack * aErrorStack )
{
    zlsStmt       * sStmt = aReading->mStmt;
    stlErrorStack   sIgnored;
    stlBool         sSkipped = STL_FALSE;
    stlInt64        sFirst = 0;
    stlInt64        sLast = 0;
    stlInt8         sClosed = 0;

    (void)aEntry;

    if( aDrop == STL_TRUE )
    {
        /* the rows of a dropped fetch land in the blocks and are forgotten with the cursor */
        STL_INIT_ERROR_STACK( &sIgnored );
        if( sStmt->mColumnBlocks != NULL )
        {
            sStmt->mColumnBlocks->mBlock->mRowCount = 0;
        }
        STL_IGNORE( cmlReadFetchResultGrowing( &sStmt->mDbc->mCmlHandle, &sSkipped, sStmt->mColumnBlocks,
                                               zlcrFetchCount( sStmt ), zlciGrowColumnBlocks, &sFirst, &sLast,
                                               sStmt->mCacheRowStatus, &sClosed, zlcrReallocLongVaryingMem, sStmt,
                                               &sIgnored ) );
        sStmt->mRowStatus = 0;
        sStmt->mCacheIndex = STL_INT64_MAX;
        return STL_SUCCESS;
    }

    if( aReading->mExchange->mHasResultSet == 1 )
    {
        STL_TRY( zlcrResFetch( sStmt, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        /* a statement without a result set has no rows: what its prefetch answers is dropped */
        STL_INIT_ERROR_STACK( &sIgnored );
        if( ( zlcrResFetch( sStmt, &sIgnored ) != STL_SUCCESS ) && ( zlxIsLinkFailure( &sIgnored ) == STL_TRUE ) )
        {
            stlAppendErrors( aErrorStack, &sIgnored );
            STL_TRY( STL_FALSE );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * How each owed answer is read, or dropped, in one place: an execution's
 * kinds here, a deferred command's by the queue.  An unknown kind is an
 * assertion: the driver alone chooses the kinds, no answer names one.
 */
static stlStatus zlcxAnswer( zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                             stlErrorStack * aErrorStack )
{
    zlcDbc        * sDbc = aReading->mStmt->mDbc;
    stlErrorStack   sIgnored;
    stlErrorStack * sStack;
    stlStatus       sRead;

    switch( (zlcOwedKind)aEntry->mKind )
    {
        case ZLC_OWED_CLOSE_CURSOR:
        case ZLC_OWED_FREE_STMT:
            /* a dropped refusal waits with its statement: the carrier is not reporting */
            return zlccAnswerDeferred( sDbc, aEntry, ( aDrop == STL_TRUE ) ? STL_FALSE : STL_TRUE, aErrorStack );
        case ZLC_OWED_BIND_TYPE:
            return zlcxAnswerBindType( aReading, aEntry, aDrop, aErrorStack );
        case ZLC_OWED_BIND_DATA:
            return zlcxAnswerBindData( aReading, aEntry, aDrop, aErrorStack );
        case ZLC_OWED_EXEC_DIRECT:
            return zlcxAnswerExecution( aReading, aEntry, STL_FALSE, aDrop, aErrorStack );
        case ZLC_OWED_EXECUTE:
            return zlcxAnswerExecution( aReading, aEntry, STL_TRUE, aDrop, aErrorStack );
        case ZLC_OWED_GET_OUT:
            return zlcxAnswerGetOut( aReading, aEntry, aDrop, aErrorStack );
        case ZLC_OWED_NUM_PARAMS:
            return zlcxAnswerNumParams( aReading, aEntry, aDrop, aErrorStack );
        case ZLC_OWED_TARGET_TYPE:
            return zlcxAnswerTargetType( aReading, aEntry, aDrop, aErrorStack );
        case ZLC_OWED_FETCH:
            return zlcxAnswerFetch( aReading, aEntry, aDrop, aErrorStack );
        case ZLC_OWED_COMMIT:
            sStack = zlcxAnswerStack( aDrop, &sIgnored, aErrorStack );
            sRead = cmlReadTransactionResult( &sDbc->mCmlHandle, sStack );
            if( ( sRead != STL_SUCCESS ) && ( zlxIsLinkFailure( sStack ) == STL_TRUE ) )
            {
                aReading->mExchange->mCommitLost = STL_TRUE;
            }
            return ( aDrop == STL_TRUE ) ? STL_SUCCESS : sRead;
    }

    STL_ASSERT( STL_FALSE );

    return STL_FAILURE;
}

/* Reads the next owed answer for the execution; taken first, so a failed read leaves it owed no more. */
static stlStatus zlcxReadOwed( zlcxReading * aReading, stlErrorStack * aErrorStack )
{
    zlcOwed * sEntry = zlccNextOwed( aReading->mStmt->mDbc );

    STL_ASSERT( sEntry != NULL );
    zlccTakeOwed( aReading->mStmt->mDbc );

    return zlcxAnswer( aReading, sEntry, STL_FALSE, aErrorStack );
}

/* Drops the owed answers up to the commit (which the transaction step reads): those of row aRow only, or all (-1). */
static void zlcxDropOwed( zlcxReading * aReading, stlInt64 aRow )
{
    zlcDbc        * sDbc = aReading->mStmt->mDbc;
    zlcOwed       * sEntry;
    stlErrorStack   sIgnored;

    while( ( ( sEntry = zlccNextOwed( sDbc ) ) != NULL ) &&
           ( sEntry->mKind != ZLC_OWED_COMMIT ) &&
           ( ( aRow < 0 ) || ( sEntry->mRow == aRow ) ) )
    {
        zlccTakeOwed( sDbc );
        STL_INIT_ERROR_STACK( &sIgnored );
        STL_IGNORE( zlcxAnswer( aReading, sEntry, STL_TRUE, &sIgnored ) );
    }
}

/*
 * Successful rows read in one pass: what zlcxReadExecResult leaves after a
 * plain Execute result, without its per-row work.  Only while nothing
 * waits on the error stack, where a plain result adds nothing either.  A
 * few at a time, so that rows which stop the plain reader never make the
 * ledger be walked again to its end.
 */
#define ZLCX_PLAIN_ROWS_AT_ONCE  64

static void zlcxReadPlainRows( zlcxReading * aReading, stlErrorStack * aErrorStack )
{
    zlsStmt * sStmt = aReading->mStmt;
    zlcDbc  * sDbc = sStmt->mDbc;
    stlInt64  sPairs;
    stlInt64  sRows = 0;
    stlInt64  sAffected = 0;

    if( stlGetLastErrorData( aErrorStack ) != NULL )
    {
        return;
    }
    sPairs = zlccPlainRowRun( sDbc, ZLCX_PLAIN_ROWS_AT_ONCE );
    if( sPairs == 0 )
    {
        return;
    }

    cmlReadPlainRowResults( &sDbc->mCmlHandle, sPairs, &sRows, &sAffected );
    if( sRows == 0 )
    {
        return;
    }

    /* as after a general Execute result: without input conversions a row that ran is a success */
    if( sStmt->mHasInParams == STL_FALSE )
    {
        for( stlInt64 i = 0; i < sRows; i++ )
        {
            zlcxSetParamStatus( sStmt, zlccPlainRowOf( sDbc, i ), SQL_PARAM_SUCCESS );
        }
    }
    zlccTakePlainRows( sDbc, sRows );
    aReading->mTally->mRanHeld += sRows;
    aReading->mTally->mTotal = ( aReading->mTally->mTotal < 0 ) ? -1 : aReading->mTally->mTotal + sAffected;
    zlcxClearExecResult( aReading->mExchange );
    aReading->mExchange->mExecSkipped = STL_FALSE;
    aReading->mExchange->mSensitivity = sStmt->mPreparedSensitivity;
}

/* Reads the chunk's results up to the commit; a failure leaves the rest owed. */
static stlStatus zlcxReadChunk( zlcxReading * aReading, stlErrorStack * aErrorStack )
{
    zlcDbc * sDbc = aReading->mStmt->mDbc;

    while( zlccNextOwed( sDbc ) != NULL )
    {
        zlcxReadPlainRows( aReading, aErrorStack );
        if( ( zlccNextOwed( sDbc ) == NULL ) || ( zlccCommitOwedNext( sDbc ) == STL_TRUE ) )
        {
            break;
        }
        STL_TRY( zlcxReadOwed( aReading, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * A statement whose running again changes nothing on the server: a prepared
 * one that has a result set, or a text whose first word is SELECT (a WITH
 * may lead a data change).
 */
static stlBool zlcxIsQuery( zlsStmt * aStmt, const stlChar * aSql, stlBool aIsExecute )
{
    if( aIsExecute == STL_TRUE )
    {
        return ( aStmt->mStmtState == ZLS_STATE_S3 ) ? STL_TRUE : STL_FALSE;
    }
    return zliIsSelectText( aSql );
}

/*
 * What a failed execution tells its caller, one row per outcome: the
 * first row whose facts all hold decides.  The facts of the lost session
 * are taken before the failover, which prepares statements again (each
 * with its own autocommit commit) and so cannot be read from after it.
 */
#define ZLCX_FACT_NEW_SESSION     0x01    /* the failover opened a new session */
#define ZLCX_FACT_IN_TRANSACTION  0x02    /* a transaction older than the execution was open on the lost session */
#define ZLCX_FACT_CURSOR_STATE    0x04    /* the statement is no longer in a state 1 to 4 */
#define ZLCX_FACT_MAY_HAVE_COMMITTED 0x08 /* a commit left unanswered: the autocommit's, or the statement's own */

typedef struct zlcxSettlement
{
    stlInt32 mFacts;        /* ZLCX_FACT_*, all of which hold */
    stlInt32 mErrorCode;    /* pushed, with the failover text of mKind; 0 for none */
    stlInt32 mKind;         /* ZLX_FAILOVER_* */
    stlBool  mRunAgain;     /* the whole execution is repeated on the new session */
} zlcxSettlement;

static const zlcxSettlement gZlcxSettlements[] =
{
    /* 40003: it may have committed, and must not run twice */
    { ZLCX_FACT_NEW_SESSION | ZLCX_FACT_MAY_HAVE_COMMITTED,
      ZLE_ERRCODE_STATEMENT_COMPLETION_UNKNOWN, ZLX_FAILOVER_RECONNECTED, STL_FALSE },
    /* 40001: the transaction went with the old session, this execution's rows with it */
    { ZLCX_FACT_NEW_SESSION | ZLCX_FACT_IN_TRANSACTION,
      ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK, STL_FALSE },
    /* HY010: what the statement had open is gone */
    { ZLCX_FACT_NEW_SESSION | ZLCX_FACT_CURSOR_STATE,
      ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLX_FAILOVER_RECONNECTED, STL_FALSE },
    /* nothing of it can have committed: what ran went with the old session, so it runs once more */
    { ZLCX_FACT_NEW_SESSION, 0, 0, STL_TRUE },
    /* no new session (the link held, or no server took it): the call's own error stands, 08S01 for a lost link */
    { 0, 0, 0, STL_FALSE },
};

/*
 * The rows of a failed execution the server does not hold, or may not:
 * none of them ran as far as the application can tell, so none keeps a
 * success.  Rows the server refused stay refused; rows written but never
 * answered, and rows converted but never sent, take aStatus.
 */
static void zlcxSettleRows( zlsStmt * aStmt, const zlcxTally * aTally, SQLUSMALLINT aStatus )
{
    SQLUSMALLINT * sStatus = (SQLUSMALLINT *)aStmt->mIpd.mArrayStatusPtr;

    for( stlInt64 sRow = 1; ( sStatus != NULL ) && ( sRow <= aTally->mStarted ); sRow++ )
    {
        if( ( sStatus[sRow - 1] == SQL_PARAM_SUCCESS ) || ( sStatus[sRow - 1] == SQL_PARAM_SUCCESS_WITH_INFO ) ||
            ( sStatus[sRow - 1] == SQL_PARAM_DIAG_UNAVAILABLE ) ||
            ( ( sStatus[sRow - 1] == SQL_PARAM_UNUSED ) && ( aStmt->mRowSent[sRow - 1] == 1 ) ) )
        {
            sStatus[sRow - 1] = aStatus;
        }
    }
}

/*
 * The settlement of a failed execution: what was written goes out, every
 * owed answer comes back, the transaction step is taken on what they
 * said, the failover runs for a lost link, and the table above says what
 * the call is told.  *aRetry: the whole execution is repeated.
 */
static void zlcxSettle( zlcxReading   * aReading,
                        const stlChar * aSql,
                        stlBool         aIsExecute,
                        stlBool         aOpenBefore,
                        stlBool         aAnySent,
                        stlBool       * aRetry,
                        stlInt32      * aFailovers,
                        stlErrorStack * aErrorStack )
{
    zlsStmt              * sStmt = aReading->mStmt;
    zlcDbc               * sDbc = sStmt->mDbc;
    const zlcxSettlement * sRow = gZlcxSettlements;
    stlErrorStack          sEnd;
    stlBool                sSessionLost;
    stlInt32               sFacts = 0;
    /* the server itself said the transaction was rolled back (class 40) */
    stlBool                sRolledBack = zlxIsRollbackError( aErrorStack );
    /* nothing done in an XA branch commits but the branch's own commit */
    stlBool                sInBranch = zloInBranch( sDbc );

    STL_INIT_ERROR_STACK( &sEnd );
    if( zlccAllSent( sDbc ) == STL_FALSE )
    {
        STL_IGNORE( zlccSendMessage( sDbc, &sEnd ) );
        aAnySent = ( zlccAllSent( sDbc ) == STL_TRUE ) ? STL_TRUE : aAnySent;
    }
    if( zlccAllSent( sDbc ) == STL_TRUE )
    {
        zlcxDropOwed( aReading, -1 );
        STL_INIT_ERROR_STACK( &sEnd );
        STL_IGNORE( zlcxEndTransaction( sDbc, sStmt, aReading->mExchange, aIsExecute, &sEnd ) );
    }
    if( aReading->mExchange->mCommitLost == STL_TRUE )
    {
        /* the commit left unanswered: committed, or rolled back with the session; open it is not */
        sDbc->mTransactionPending = STL_FALSE;
    }
    /* the rows' work is gone with the session, or committed by a commit nobody answered */
    sSessionLost = sDbc->mCmlHandle.mIsBroken;

    if( sRolledBack == STL_TRUE )
    {
        STL_IGNORE( zlrCloseWithoutHold( sDbc, &sEnd ) );
        sDbc->mTransactionPending = STL_FALSE;
        sDbc->mState = ZLC_STATE_STATEMENT;
    }

    if( ( aOpenBefore == STL_TRUE ) && ( zlcTransactionOpen( sDbc ) == STL_TRUE ) )
    {
        sFacts |= ZLCX_FACT_IN_TRANSACTION;
    }
    else if( ( sDbc->mTransactionPending == STL_TRUE ) && ( sSessionLost == STL_TRUE ) )
    {
        /* the execution began the transaction and it held nothing else: it went, and the execution runs again */
        sDbc->mTransactionPending = STL_FALSE;
    }
    /* without a commit that left, what ran on the lost session went with it, and running again stores it once */
    if( ( zlcxIsQuery( sStmt, aSql, aIsExecute ) == STL_FALSE ) && ( sInBranch == STL_FALSE ) &&
        ( ( aReading->mExchange->mCommitLost == STL_TRUE ) ||
          ( ( aAnySent == STL_TRUE ) && ( zliIsLeftToCommitText( aSql ) == STL_FALSE ) ) ) )
    {
        sFacts |= ZLCX_FACT_MAY_HAVE_COMMITTED;
        if( sSessionLost == STL_TRUE )
        {
            /* it ended the transaction, committed or gone with the session; open it is not */
            sDbc->mTransactionPending = STL_FALSE;
        }
    }
    if( zlcRetryAfterFailover( sDbc, aFailovers, aErrorStack ) == STL_TRUE )
    {
        sFacts |= ZLCX_FACT_NEW_SESSION;
        if( ( sStmt->mStmtState < ZLS_STATE_S1 ) || ( sStmt->mStmtState > ZLS_STATE_S4 ) )
        {
            sFacts |= ZLCX_FACT_CURSOR_STATE;
        }
    }

    while( ( sRow->mFacts & sFacts ) != sRow->mFacts )
    {
        sRow++;
    }
    if( sRow->mErrorCode != 0 )
    {
        zlxPushFailoverError( sDbc, sRow->mErrorCode, sRow->mKind, aErrorStack );
    }
    if( ( sRow->mErrorCode == ZLE_ERRCODE_STATEMENT_COMPLETION_UNKNOWN ) &&
        ( ( sDbc->mAutocommit == STL_FALSE ) || ( aOpenBefore == STL_TRUE ) ) )
    {
        /*
         * The call may have committed its transaction, the work of the
         * calls before it with it, or it went with the session: the
         * transaction's fate is unknown, and until the application ends it
         * nothing more runs in it and no commit claims it (zlctEndTran).
         */
        sDbc->mTransactionUnknown = STL_TRUE;
    }
    *aRetry = sRow->mRunAgain;
    if( sRow->mRunAgain == STL_TRUE )
    {
        /* the rows' records come again from the run that counts */
        STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, sStmt, &sEnd ) );
    }

    if( ( sRow->mRunAgain == STL_FALSE ) && ( ( sSessionLost == STL_TRUE ) || ( sRolledBack == STL_TRUE ) ) )
    {
        zlcxSettleRows( sStmt, aReading->mTally,
                        ( ( sFacts & ZLCX_FACT_MAY_HAVE_COMMITTED ) != 0 ) ? SQL_PARAM_DIAG_UNAVAILABLE :
                        SQL_PARAM_ERROR );
    }
}

/* An execution refused before anything of it was written: no row of it ran, whatever an earlier call left. */
static void zlcxRefuseRows( zlsStmt * aStmt, stlInt64 aRows )
{
    if( aStmt->mIpd.mRowsProcessedPtr != NULL )
    {
        *aStmt->mIpd.mRowsProcessedPtr = 0;
    }
    for( stlInt64 sRow = 1; sRow <= aRows; sRow++ )
    {
        zlcxSetParamStatus( aStmt, sRow, SQL_PARAM_UNUSED );
    }
}

/*
 * Before an execution's first message: the cached conversions of the
 * columns forgotten (a new result may bring other types), the cursor
 * reset, and a cleared row-sent byte for each of aRows rows.
 */
static stlStatus zlcxBeginRun( zlsStmt * aStmt, stlInt64 aRows, stlErrorStack * aErrorStack )
{
    zldDescRec * sRec;

    ZLL_RING_FOREACH( &aStmt->mCurArd->mRecRing, zldDescRec, sRec )
    {
        sRec->mSqlToCFunc = zlvInvalidSqlToC;
    }
    zlrResetCursor( aStmt );
    if( aStmt->mIpd.mRowsProcessedPtr != NULL )
    {
        *aStmt->mIpd.mRowsProcessedPtr = 0;
    }
    if( ( aStmt->mRowSent == NULL ) || ( aStmt->mRowSentSize != aRows ) )
    {
        STL_TRY_THROW( aRows <= STL_INT32_MAX, RAMP_ERR_ROWS );
        if( aStmt->mRowSent != NULL )
        {
            stlFreeHeap( aStmt->mRowSent );
            aStmt->mRowSent = NULL;
            aStmt->mRowSentSize = 0;
        }
        STL_TRY( stlAllocHeap( (void **)&aStmt->mRowSent, aRows, aErrorStack ) == STL_SUCCESS );
        aStmt->mRowSentSize = (stlInt32)aRows;
    }
    stlMemset( aStmt->mRowSent, 0, aRows );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ROWS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_ATTRIBUTE_VALUE, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * One execution, every chunk; a failure once a message was begun is
 * settled (zlcxSettle).  aRetry tells the caller to repeat the whole
 * execution after a failover; aFailovers counts the call's failovers.
 */
static stlStatus zlcxRun( zlcDbc        * aDbc,
                         zlsStmt       * aStmt,
                         stlChar       * aSql,
                         stlBool         aIsExecute,
                         zlcxExchange   * aLast,
                         zlcxTally      * aTally,
                         stlBool       * aRetry,
                         stlInt32      * aFailovers,
                         stlErrorStack * aErrorStack )
{
    stlInt64        sRows = STL_MAX( (stlInt64)aStmt->mApd.mArraySize, 1 );
    stlInt64        sFirst;
    stlInt64        sLast;
    stlInt32        sBindTypeCount = 0;
    stlInt8         sTypesFlag;
    stlInt32        i;
    zlcxExchange     sExchange;
    zlcxReading     sReading = { aStmt, &sExchange, aTally, -1, 0 };
    zliParamPlan    sPlan = { NULL, 0 };
    zlciParamBlock  sParamBlock = { NULL, 0, 0 };
    stlBool         sStarted = STL_FALSE;
    stlInt64        sStopped = 0;
    /* some message of this execution left whole: it may have run there */
    stlBool         sAnySent = STL_FALSE;
    /* a transaction was open before the execution: work of other calls is in it */
    stlBool         sOpenBefore = STL_FALSE;
    stlStatus       sSent;
    /* a single row is no array: it keeps the whole chain, result columns and prefetch included */
    stlBool         sAtomic = ( ( aStmt->mAtomicExecution == 1 ) && ( sRows > 1 ) ) ? STL_TRUE : STL_FALSE;

    *aRetry = STL_FALSE;
    stlMemset( aTally, 0, STL_SIZEOF( zlcxTally ) );
    aTally->mRows = sRows;
    aTally->mProcessed = sRows;
    stlMemset( &sExchange, 0, STL_SIZEOF( zlcxExchange ) );

    /* a failover in a call that could not say so took the transaction: this execution says so instead of running */
    STL_TRY_THROW( aDbc->mTransactionLost == STL_FALSE, RAMP_ERR_TRANSACTION_LOST );
    /* a branch lost with its session: what the application would do in it must not run outside it */
    STL_TRY_THROW( zloInLostBranch( aDbc ) == STL_FALSE, RAMP_ERR_BRANCH_LOST );
    /* a transaction whose fate is unknown takes no more work until the application ends it */
    STL_TRY_THROW( aDbc->mTransactionUnknown == STL_FALSE, RAMP_ERR_TRANSACTION_UNKNOWN );
    sOpenBefore = zlcTransactionOpen( aDbc );

    STL_TRY( zlcxBeginRun( aStmt, sRows, aErrorStack ) == STL_SUCCESS );
    if( aStmt->mParamsChanged == STL_TRUE )
    {
        STL_TRY( zlciInitParameterBlock( aStmt, &sBindTypeCount, aErrorStack ) == STL_SUCCESS );
    }
    if( aStmt->mHasInParams == STL_TRUE )
    {
        STL_TRY( zliPlanParamValueIN( aStmt, &sPlan, aErrorStack ) == STL_SUCCESS );
    }
    STL_TRY( zlciPlanParameterBlock( aStmt, &sParamBlock, aErrorStack ) == STL_SUCCESS );

    if( sAtomic == STL_TRUE )
    {
        STL_TRY( zlcxConvertAtomic( aStmt, sRows, &sPlan, &sStopped, aErrorStack ) == STL_SUCCESS );
        if( sStopped > 0 )
        {
            /* nothing was written: the conversion's error is the execution's only one */
            STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, -1, -1, aErrorStack ) );
            aTally->mErrors = 1;
            aTally->mProcessed = sStopped;
            aTally->mStoppedAt = sStopped;
            *aLast = sExchange;
            return STL_SUCCESS;
        }
        aTally->mStarted = sRows;
    }

    for( sFirst = 1; sFirst <= sRows; sFirst = sLast + 1 )
    {
        sLast = ( sAtomic == STL_TRUE ) ? sRows : STL_MIN( sFirst + ZLCX_CHUNK_ROWS - 1, sRows );

        STL_TRY( zlcxInitExchange( aDbc, &sExchange,
                                  sBindTypeCount + 6 * ( sLast - sFirst + 1 ) + 1,
                                  aErrorStack ) == STL_SUCCESS );
        sStarted = STL_TRUE;

        if( sFirst == 1 )
        {
            if( aStmt->mParamsChanged == STL_TRUE )
            {
                STL_TRY( zlciExecuteParameterType( aStmt, aErrorStack ) == STL_SUCCESS );
            }
            for( i = 0; i < sBindTypeCount; i++ )
            {
                zlccOwe( aDbc, ZLC_OWED_BIND_TYPE, 0 );
            }
        }

        /* an ExecDirect says BindType commands precede it only in the message that carries them */
        sTypesFlag = ( ( sFirst == 1 ) && ( sBindTypeCount > 0 ) ) ? 1 : 0;
        if( sAtomic == STL_TRUE )
        {
            STL_TRY( zlcxWriteAtomic( aDbc, aStmt, aSql, aIsExecute, sTypesFlag, &sParamBlock,
                                     aErrorStack ) == STL_SUCCESS );
        }
        else
        {
            STL_TRY( zlcxWriteChunk( aDbc, aStmt, aSql, aIsExecute, sFirst, sLast, sRows,
                                    ( sLast == sRows ) ? STL_TRUE : STL_FALSE, sTypesFlag,
                                    &sPlan, &sParamBlock, aTally, aErrorStack ) == STL_SUCCESS );
        }

        /* the message counts as sent once it left, whatever reading the deferred answers at its head does */
        sSent = zlccSendMessage( aDbc, aErrorStack );
        sAnySent = ( zlccAllSent( aDbc ) == STL_TRUE ) ? STL_TRUE : sAnySent;
        STL_TRY( sSent == STL_SUCCESS );

        sReading.mBindTypeCount = ( sFirst == 1 ) ? sBindTypeCount : -1;
        sReading.mBindTypesRead = 0;
        STL_TRY( zlcxReadChunk( &sReading, aErrorStack ) == STL_SUCCESS );
        if( ( sFirst == 1 ) && ( sBindTypeCount == 0 ) && ( aStmt->mParamsChanged == STL_TRUE ) )
        {
            /* no parameter had a type to tell: the server holds what there is */
            STL_IGNORE( zlciSetParameterComplete( aStmt ) );
            aStmt->mParamsChanged = STL_FALSE;
        }

        STL_TRY( zlcxEndTransaction( aDbc, aStmt, &sExchange, aIsExecute, aErrorStack ) == STL_SUCCESS );

        if( sExchange.mSessionEnded == STL_TRUE )
        {
            break;
        }
    }

    *aLast = sExchange;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TRANSACTION_LOST )
    {
        zlxPushFailoverError( aDbc, ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK, aErrorStack );
        STL_IGNORE( zlrCloseWithoutHold( aDbc, aErrorStack ) );
        aDbc->mTransactionPending = STL_FALSE;
        aDbc->mState = ZLC_STATE_STATEMENT;
        zlcxRefuseRows( aStmt, sRows );
    }

    STL_CATCH( RAMP_ERR_BRANCH_LOST )
    {
        zlxPushFailoverError( aDbc, ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK, aErrorStack );
        zlcxRefuseRows( aStmt, sRows );
    }

    STL_CATCH( RAMP_ERR_TRANSACTION_UNKNOWN )
    {
        zlxPushFailoverError( aDbc, ZLE_ERRCODE_STATEMENT_COMPLETION_UNKNOWN, ZLX_FAILOVER_COMMIT_UNKNOWN,
                              aErrorStack );
        zlcxRefuseRows( aStmt, sRows );
    }

    STL_FINISH;

    *aLast = sExchange;

    if( sStarted == STL_TRUE )
    {
        zlcxSettle( &sReading, aSql, aIsExecute, sOpenBefore, sAnySent, aRetry, aFailovers, aErrorStack );
        /* the rows the call gave a status, every one of them told what became of it */
        if( ( *aRetry == STL_FALSE ) && ( aStmt->mIpd.mRowsProcessedPtr != NULL ) )
        {
            *aStmt->mIpd.mRowsProcessedPtr = aTally->mStarted;
        }
    }

    return STL_FAILURE;
}

/* What an execution reports once its messages are read. */
static stlStatus zlcxConclude( zlsStmt       * aStmt,
                              stlBool         aIsExecute,
                              zlcxExchange   * aExchange,
                              zlcxTally      * aTally,
                              stlInt64      * aRowCount,
                              stlBool       * aWithInfo,
                              stlErrorStack * aErrorStack )
{
    if( ( aExchange->mSessionEnded == STL_TRUE ) || ( aExchange->mExecSkipped == STL_TRUE ) )
    {
        return STL_SUCCESS;
    }

    if( aExchange->mDescChanged == 1 )
    {
        aStmt->mDescribeNeeded = STL_TRUE;
    }
    if( aStmt->mIpd.mRowsProcessedPtr != NULL )
    {
        *aStmt->mIpd.mRowsProcessedPtr = aTally->mProcessed;
    }

    if( ( aStmt->mAtomicExecution == 1 ) && ( aTally->mRows > 1 ) )
    {
        if( aTally->mErrors > 0 )
        {
            stlInt64 sRow;

            /* the array failed as one on the server; a conversion that stopped it set the rows itself */
            for( sRow = 1; ( aTally->mStoppedAt == 0 ) && ( sRow <= aTally->mRows ); sRow++ )
            {
                zlcxSetParamStatus( aStmt, sRow, SQL_PARAM_ERROR );
            }
            /* the array failed as one: one record says so */
            if( aIsExecute == STL_FALSE )
            {
                STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );
            }
            STL_INIT_ERROR_STACK( aErrorStack );
            stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_FAILED_TO_ATOMIC_EXECUTION, NULL, aErrorStack );
            STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, -1, -1, aErrorStack ) );
            aTally->mWarnings = 0;
            aTally->mTotal = -1;
            aTally->mErrors = aTally->mRows;
        }
        else if( aTally->mWarnings > 0 )
        {
            stlInt64 sRow;

            if( aIsExecute == STL_FALSE )
            {
                STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );
            }
            for( sRow = 1; sRow <= aTally->mRows; sRow++ )
            {
                zlcxSetParamStatus( aStmt, sRow, SQL_PARAM_DIAG_UNAVAILABLE );
            }
        }
    }

    /* every row an error or skipped: the errors are already the statement's records */
    STL_TRY( ( aTally->mRows < 1 ) || ( aTally->mErrors + aTally->mSkipped < aTally->mRows ) );

    zldDiagSetRowCount( &aStmt->mDiag, aTally->mTotal );
    aStmt->mRowCount = aTally->mTotal;
    if( aRowCount != NULL )
    {
        *aRowCount = aTally->mTotal;
    }
    if( ( aWithInfo != NULL ) && ( ( aTally->mErrors > 0 ) || ( aTally->mWarnings > 0 ) ) )
    {
        *aWithInfo = STL_TRUE;
    }
    STL_TRY( zlcxApplyNotices( aStmt->mDbc, aExchange, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlcxExecDirect( zlcDbc        * aDbc,
                          zlsStmt       * aStmt,
                          stlChar       * aSql,
                          stlInt8       * aHasResultSet,
                          stlInt8       * aWithoutHold,
                          stlInt8       * aUpdatable,
                          stlInt32      * aSensitivity,
                          stlInt64      * aRowCount,
                          stlBool       * aWithInfo,
                          stlErrorStack * aErrorStack )
{
    zlcxExchange sExchange;
    zlcxTally    sTally;
    stlBool     sRetry = STL_FALSE;
    stlInt32    sFailovers = 0;

    while( zlcxRun( aDbc, aStmt, aSql, STL_FALSE, &sExchange, &sTally, &sRetry, &sFailovers,
                   aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( sRetry == STL_TRUE );
    }

    zlccShrinkOwed( aDbc );

    STL_TRY( zlcxConclude( aStmt, STL_FALSE, &sExchange, &sTally, aRowCount, aWithInfo,
                          aErrorStack ) == STL_SUCCESS );

    *aHasResultSet = sExchange.mHasResultSet;
    *aWithoutHold = sExchange.mWithoutHold;
    *aUpdatable = sExchange.mUpdatable;
    *aSensitivity = sExchange.mSensitivity;

    return STL_SUCCESS;

    STL_FINISH;

    zlccShrinkOwed( aDbc );

    return STL_FAILURE;
}

stlStatus zlcxExecute4Imp( zlcDbc        * aDbc,
                           zlsStmt       * aStmt,
                           stlInt16        aValue16,
                           stlInt64        aValue64,
                           stlErrorStack * aErrorStack )
{
    (void)aDbc;
    (void)aStmt;
    (void)aValue16;
    (void)aValue64;

    stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION, NULL, aErrorStack );

    return STL_FAILURE;
}

stlStatus zlcxExecute( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlInt8       * aHasResultSet,
                       stlInt64      * aRowCount,
                       stlBool       * aWithInfo,
                       stlErrorStack * aErrorStack )
{
    zlcxExchange sExchange;
    zlcxTally    sTally;
    stlBool     sRetry = STL_FALSE;
    stlInt32    sFailovers = 0;

    while( zlcxRun( aDbc, aStmt, aStmt->mSqlText, STL_TRUE, &sExchange, &sTally, &sRetry,
                   &sFailovers, aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( sRetry == STL_TRUE );
    }

    zlccShrinkOwed( aDbc );

    STL_TRY( zlcxConclude( aStmt, STL_TRUE, &sExchange, &sTally, aRowCount, aWithInfo,
                          aErrorStack ) == STL_SUCCESS );

    *aHasResultSet = sExchange.mHasResultSet;

    return STL_SUCCESS;

    STL_FINISH;

    zlccShrinkOwed( aDbc );

    return STL_FAILURE;
}
