/*
 * zlsStmtTest.cpp: statement states, SQLFreeStmt, SQLRowCount, the
 * unsupported statement calls, and the statement attributes kept on the
 * client.
 */
#include <zlTestSupport.h>
#include <zld.h>
#include <zls.h>

using namespace zltest;

namespace
{

using StatementTest = ConnectedFixture;

// These tests reach behind the handles: they store a state or field straight into the driver's
// statement or connection, call an ODBC entry point, and check the return code, the diagnostic and
// the fields left behind. That way a state such as need-data or an open cursor can be tried
// without running the SQL that leads to it. The stored state is then a claim with no real cursor
// or parameter exchange behind it. For that reason many tests put the statement back to S1, or the
// connection back to its statement state, before they end.
zlsStmt * Stmt( SQLHSTMT aStmt )
{
    return (zlsStmt *)aStmt;
}

TEST_F( StatementTest, NewStatementTakesItsDefaultsFromTheConnection )
{
    SQLHSTMT   sStmt;
    // None of the expected values is 99, so a first read that returned success without writing
    // sValue would be noticed.
    SQLULEN    sValue = 99;
    zlcDbc   * sDbc = (zlcDbc *)mDbc;

    // The connection's fields are set before AllocStmt because a statement takes its defaults when
    // it is allocated.
    sDbc->mMaxRows = 25;
    sDbc->mPrefetchRows = 77;
    sDbc->mMetadataId = SQL_TRUE;
    sStmt = AllocStmt();

    struct Case { SQLINTEGER mAttribute; SQLULEN mValue; };
    // The first three values come from the connection fields set above; the others are the
    // driver's own defaults for a new statement.
    const Case sCases[] = {
        { SQL_ATTR_MAX_ROWS, 25 }, { SQL_ATTR_PREFETCH_ROWS, 77 }, { SQL_ATTR_METADATA_ID, SQL_TRUE },
        { SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY }, { SQL_ATTR_CONCURRENCY, SQL_CONCUR_READ_ONLY },
        { SQL_ATTR_CURSOR_SCROLLABLE, SQL_NONSCROLLABLE }, { SQL_ATTR_CURSOR_SENSITIVITY, SQL_INSENSITIVE },
        { SQL_ATTR_CURSOR_HOLDABLE, SQL_HOLDABLE }, { SQL_ROWSET_SIZE, 1 }, { SQL_ATTR_ROW_ARRAY_SIZE, 1 },
        { SQL_ATTR_PARAMSET_SIZE, 1 }, { SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN },
    };
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mAttribute );
        EXPECT_EQ( SQLGetStmtAttr( sStmt, sCase.mAttribute, &sValue, 0, NULL ), SQL_SUCCESS );
        EXPECT_EQ( sValue, sCase.mValue );
    }
    EXPECT_EQ( Stmt( sStmt )->mStmtState, ZLS_STATE_S1 );
    // No command has gone to the server for this statement, so it has no id yet.
    EXPECT_EQ( Stmt( sStmt )->mStmtId, -1 );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

TEST_F( StatementTest, InvariantCheckRejectsEachBrokenField )
{
    SQLHSTMT sStmt = AllocStmt();
    zldDesc  sOther;

    // The untouched statement has to pass first, or the rejections below would prove nothing.
    EXPECT_EQ( zlsCheckStmtInvariant( Stmt( sStmt ) ), STL_TRUE );

    // mBreak damages one aspect of a good statement. The lambdas capture nothing, which is what
    // lets them convert to a plain function pointer; the foreign descriptor is therefore passed in
    // as an argument.
    struct Case { const char * mName; void ( *mBreak )( zlsStmt *, zldDesc * ); };
    // The last two cases show the rule for data-at-execution states: mSavedState must name the
    // state to return to, and a cursor state such as S5 does not qualify. S12 + 1 and
    // ZLS_STATE_NONE lie just outside the two ends of the state range.
    const Case sCases[] = {
        { "state 0", []( zlsStmt * aStmt, zldDesc * ) { aStmt->mStmtState = ZLS_STATE_NONE; } },
        { "state 13", []( zlsStmt * aStmt, zldDesc * ) { aStmt->mStmtState = ZLS_STATE_S12 + 1; } },
        { "no connection", []( zlsStmt * aStmt, zldDesc * ) { aStmt->mDbc = NULL; } },
        { "other ARD", []( zlsStmt * aStmt, zldDesc * aOther ) { aStmt->mCurArd = aOther; } },
        { "other APD", []( zlsStmt * aStmt, zldDesc * aOther ) { aStmt->mCurApd = aOther; } },
        { "IRD of another", []( zlsStmt * aStmt, zldDesc * ) { aStmt->mIrd.mStmt = NULL; } },
        { "IPD typed APD", []( zlsStmt * aStmt, zldDesc * ) { aStmt->mIpd.mDescType = ZLD_DESC_TYPE_APD; } },
        { "need data without a saved state", []( zlsStmt * aStmt, zldDesc * )
          { aStmt->mStmtState = ZLS_STATE_S8; aStmt->mSavedState = 0; } },
        { "can put saved in a cursor state", []( zlsStmt * aStmt, zldDesc * )
          { aStmt->mStmtState = ZLS_STATE_S10; aStmt->mSavedState = ZLS_STATE_S5; } },
    };
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        zlsStmt sCopy;

        // The damage is done to a byte copy, so the real statement stays whole and can be freed at
        // the end.
        stlMemmove( &sCopy, Stmt( sStmt ), STL_SIZEOF( zlsStmt ) );
        /* the copy's descriptors still name the original as their owner */
        sCopy.mCurArd = &sCopy.mArd;
        // The current descriptor pointers were copied as addresses inside the original. They must
        // point into the copy, and each descriptor's mStmt back at it, or the check would fail
        // before anything was broken.
        sCopy.mCurApd = &sCopy.mApd;
        sCopy.mArd.mStmt = &sCopy;
        sCopy.mApd.mStmt = &sCopy;
        sCopy.mIrd.mStmt = &sCopy;
        sCopy.mIpd.mStmt = &sCopy;
        // With the copy known to be good here, a refusal after mBreak can come from that one
        // change alone.
        ASSERT_EQ( zlsCheckStmtInvariant( &sCopy ), STL_TRUE );

        sCase.mBreak( &sCopy, &sOther );
        EXPECT_EQ( zlsCheckStmtInvariant( &sCopy ), STL_FALSE );
    }

    /* a statement id is the server's to choose: any value holds */
    for( stlInt64 sId : { STL_INT64_MIN, (stlInt64)STL_UINT64_C( 0xFFFF000000000000 ), STL_INT64_C( -2 ),
                          CML_STATEMENT_ID_UNDEFINED, STL_INT64_C( 0 ), STL_INT64_MAX } )
    {
        SCOPED_TRACE( sId );
        Stmt( sStmt )->mStmtId = sId;
        EXPECT_EQ( zlsCheckStmtInvariant( Stmt( sStmt ) ), STL_TRUE );
    }
    // The loop leaves STL_INT64_MAX behind; the undefined marker is restored so that the statement
    // again counts as one the server has not named.
    Stmt( sStmt )->mStmtId = CML_STATEMENT_ID_UNDEFINED;

    /* a data-at-execution state with the state it came from holds */
    Stmt( sStmt )->mStmtState = ZLS_STATE_S9;
    // The counterpart of the two need-data cases in the table: S9 with S2 saved is accepted, where
    // S8 with 0 and S10 with S5 were not.
    Stmt( sStmt )->mSavedState = ZLS_STATE_S2;
    EXPECT_EQ( zlsCheckStmtInvariant( Stmt( sStmt ) ), STL_TRUE );
    // State and saved state go back together, since the pair is what the invariant looks at.
    Stmt( sStmt )->mStmtState = ZLS_STATE_S1;
    Stmt( sStmt )->mSavedState = 0;

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

TEST_F( StatementTest, FreeStmtRefusesUnknownOptions )
{
    // The four known options have the values 0 to 3, so 4 is the first unknown one and 65535 the
    // largest the argument's type can carry.
    for( SQLUSMALLINT sOption : { (SQLUSMALLINT)4, (SQLUSMALLINT)65535 } )
    {
        SCOPED_TRACE( sOption );
        EXPECT_EQ( SQLFreeStmt( mStmt, sOption ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY092" );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
                   "Option type out of range : The value specified for the argument Option was not: "
                   "SQL_CLOSE SQL_DROP SQL_UNBIND SQL_RESET_PARAMS." );
    }
}

TEST_F( StatementTest, CloseReturnsToPreparedOrAllocatedState )
{
    struct Case { stlInt16 mState; stlInt8 mPrepared; stlInt16 mAfter; };
    // Closing maps the state by two facts. A prepared statement goes back to S2 if it had no
    // result (S4) and to S3 if it had a cursor (S5 to S7); one that was not prepared goes to S1.
    // In S1 to S3 there is nothing to close, and the call succeeds and changes nothing.
    const Case sCases[] = {
        { ZLS_STATE_S1, 0, ZLS_STATE_S1 }, { ZLS_STATE_S2, 1, ZLS_STATE_S2 }, { ZLS_STATE_S3, 1, ZLS_STATE_S3 },
        { ZLS_STATE_S4, 1, ZLS_STATE_S2 }, { ZLS_STATE_S4, 0, ZLS_STATE_S1 },
        { ZLS_STATE_S5, 1, ZLS_STATE_S3 }, { ZLS_STATE_S6, 1, ZLS_STATE_S3 }, { ZLS_STATE_S7, 1, ZLS_STATE_S3 },
        { ZLS_STATE_S5, 0, ZLS_STATE_S1 }, { ZLS_STATE_S6, 0, ZLS_STATE_S1 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( ::testing::Message() << sCase.mState << "/" << (int)sCase.mPrepared );
        // State and mPrepared are stored as a pair because S4 and S5 lead to different states
        // depending on the flag.
        Stmt( mStmt )->mStmtState = sCase.mState;
        Stmt( mStmt )->mPrepared = sCase.mPrepared;
        EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
        EXPECT_EQ( Stmt( mStmt )->mStmtState, sCase.mAfter );
    }
}

TEST_F( StatementTest, CloseRestoresTheApplicationsCursorAttributes )
{
    // The saved values differ from the defaults of a new statement (read only, insensitive,
    // holdable), so the live fields can show them afterwards only if the close copied them over.
    Stmt( mStmt )->mSavedConcurrency = SQL_CONCUR_LOCK;
    Stmt( mStmt )->mSavedSensitivity = SQL_UNSPECIFIED;
    Stmt( mStmt )->mSavedHoldability = SQL_NONHOLDABLE;
    // S5 makes the statement look as if a cursor were open, which gives SQL_CLOSE something to
    // end.
    Stmt( mStmt )->mStmtState = ZLS_STATE_S5;

    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
    EXPECT_EQ( Stmt( mStmt )->mConcurrency, SQL_CONCUR_LOCK );
    EXPECT_EQ( Stmt( mStmt )->mSensitivity, SQL_UNSPECIFIED );
    EXPECT_EQ( Stmt( mStmt )->mHoldability, SQL_NONHOLDABLE );
}

TEST_F( StatementTest, ClosingTheLastOpenCursorEndsAnAutocommitTransactionState )
{
    zlcDbc * sDbc = (zlcDbc *)mDbc;
    SQLHSTMT sOther = AllocStmt();

    // The connection is put into a transaction with two statements in cursor states, S5 and S6, so
    // that the first close is not the last one.
    sDbc->mState = ZLC_STATE_TRANSACTION;
    Stmt( mStmt )->mStmtState = ZLS_STATE_S5;
    Stmt( sOther )->mStmtState = ZLS_STATE_S6;

    // The other statement still holds a cursor in S6, so the connection must stay in its
    // transaction; ending it here would pull that cursor's transaction away.
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
    EXPECT_EQ( sDbc->mState, ZLC_STATE_TRANSACTION );
    EXPECT_EQ( SQLFreeStmt( sOther, SQL_CLOSE ), SQL_SUCCESS );
    // No cursor is left on the connection now, and under autocommit that ends the transaction
    // state.
    EXPECT_EQ( sDbc->mState, ZLC_STATE_STATEMENT );

    /* without autocommit the transaction stays */
    sDbc->mState = ZLC_STATE_TRANSACTION;
    sDbc->mAutocommit = STL_FALSE;
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_UNBIND ), SQL_SUCCESS );
    EXPECT_EQ( sDbc->mState, ZLC_STATE_TRANSACTION );
    // Nothing above ended this transaction state, so it is taken back by hand.
    sDbc->mState = ZLC_STATE_STATEMENT;
}

TEST_F( StatementTest, UnbindAndResetParamsFreeTheirRecords )
{
    zlsStmt * sStmt = Stmt( mStmt );

    // The records are made directly in the descriptors, without binding anything. NULL as the last
    // argument means that no error context is passed.
    ASSERT_EQ( zldDescReallocRec( &sStmt->mArd, 3, NULL ), STL_SUCCESS );
    ASSERT_EQ( zldDescReallocRec( &sStmt->mApd, 2, NULL ), STL_SUCCESS );
    ASSERT_EQ( zldDescReallocRec( &sStmt->mIpd, 2, NULL ), STL_SUCCESS );
    // Both flags start as true so that the reset has something visible to clear.
    sStmt->mHasInParams = STL_TRUE;
    sStmt->mHasOutParams = STL_TRUE;

    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_UNBIND ), SQL_SUCCESS );
    EXPECT_EQ( sStmt->mArd.mCount, 0 );
    // SQL_UNBIND concerns the columns alone: the two parameter records must survive it.
    EXPECT_EQ( sStmt->mApd.mCount, 2 );

    // Resetting empties both sides of the parameters, the application's APD and the driver's IPD,
    // because a record left in one would describe a parameter the other no longer has.
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    EXPECT_EQ( sStmt->mApd.mCount, 0 );
    EXPECT_EQ( sStmt->mIpd.mCount, 0 );
    // Dropping the parameters counts as a change to them, so the flag is raised while the two
    // direction flags are lowered.
    EXPECT_EQ( sStmt->mParamsChanged, STL_TRUE );
    EXPECT_EQ( sStmt->mHasInParams, STL_FALSE );
    EXPECT_EQ( sStmt->mHasOutParams, STL_FALSE );
}

TEST_F( StatementTest, RowCountNeedsAnExecution )
{
    struct Case { stlInt16 mState; SQLRETURN mReturn; const char * mMessage; };
    // S1 and S2 have not been executed and get the long explanation; S9 waits for parameter data
    // and gets the bare sequence error. S4 and S7 come after an execution, without and with a
    // cursor.
    const Case sCases[] = {
        { ZLS_STATE_S1, SQL_ERROR, "Function sequence error : The function was called prior to calling SQLExecute, "
                                   "SQLExecDirect, SQLBulkOperations, or SQLSetPos for the StatementHandle." },
        { ZLS_STATE_S2, SQL_ERROR, "Function sequence error : The function was called prior to calling SQLExecute, "
                                   "SQLExecDirect, SQLBulkOperations, or SQLSetPos for the StatementHandle." },
        { ZLS_STATE_S4, SQL_SUCCESS, "" }, { ZLS_STATE_S7, SQL_SUCCESS, "" },
        { ZLS_STATE_S9, SQL_ERROR, "Function sequence error" },
    };

    // With -1 in the statement and 0 in sCount, reading -1 back shows that the value was really
    // handed over, and that a negative count is passed on unchanged.
    Stmt( mStmt )->mRowCount = -1;
    for( const Case & sCase : sCases )
    {
        SQLLEN sCount = 0;

        SCOPED_TRACE( sCase.mState );
        Stmt( mStmt )->mStmtState = sCase.mState;
        EXPECT_EQ( SQLRowCount( mStmt, &sCount ), sCase.mReturn );
        // The S4 case follows a failed one, so its empty message also shows that a new call clears
        // the diagnostics of the call before.
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sCase.mMessage );
        if( sCase.mReturn == SQL_SUCCESS )
        {
            EXPECT_EQ( sCount, -1 );
        }
    }
    Stmt( mStmt )->mStmtState = ZLS_STATE_S1;
}

TEST_F( StatementTest, CancelBulkOperationsAndCancelHandleAreNotOffered )
{
    const std::string sStatementText =
        "Driver does not support this function : The driver associated with the StatementHandle does not "
        "support the function.";

    EXPECT_EQ( SQLCancel( mStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "IM001" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sStatementText );
    EXPECT_EQ( SQLBulkOperations( mStmt, SQL_ADD ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sStatementText );

    // SQLCancelHandle takes handles of several types, so its text speaks of the Handle where the
    // statement calls speak of the StatementHandle.
    EXPECT_EQ( SQLCancelHandle( SQL_HANDLE_DBC, mDbc ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Driver does not support this function : The driver associated with the Handle does not support "
               "the function." );
    // The type says statement but the handle is a connection. The mismatch is caught before
    // anything else, and SQL_INVALID_HANDLE leaves no diagnostic to read.
    EXPECT_EQ( SQLCancelHandle( SQL_HANDLE_STMT, mDbc ), SQL_INVALID_HANDLE );
    // An environment handle is refused as well, but with a bare SQL_ERROR: no record is posted on
    // it.
    EXPECT_EQ( SQLCancelHandle( SQL_HANDLE_ENV, mEnv ), SQL_ERROR );
    EXPECT_TRUE( GetDiagRecords( SQL_HANDLE_ENV, mEnv ).empty() );
}

TEST_F( StatementTest, CursorAttributesAreRefusedOncePreparedOrExecuted )
{
    struct Case { stlInt16 mState; const char * mState5; };
    // The reason for the refusal follows the state: prepared but not executed gives HY011,
    // executed gives 24000 even without a cursor (S4), and waiting for data gives HY010.
    const Case sCases[] = {
        { ZLS_STATE_S2, "HY011" }, { ZLS_STATE_S3, "HY011" }, { ZLS_STATE_S4, "24000" },
        { ZLS_STATE_S5, "24000" }, { ZLS_STATE_S7, "24000" }, { ZLS_STATE_S8, "HY010" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mState );
        Stmt( mStmt )->mStmtState = sCase.mState;
        for( SQLINTEGER sAttribute : { SQL_ATTR_CONCURRENCY, SQL_ATTR_CURSOR_TYPE, SQL_ATTR_SIMULATE_CURSOR,
                                       SQL_ATTR_USE_BOOKMARKS, SQL_ATTR_CURSOR_SCROLLABLE,
                                       SQL_ATTR_CURSOR_SENSITIVITY } )
        {
            // The state is checked before the attribute itself. SQL_ATTR_SIMULATE_CURSOR and
            // SQL_ATTR_USE_BOOKMARKS give HYC00 on a fresh statement, as the next test shows, but
            // here the state's answer comes first.
            EXPECT_EQ( SQLSetStmtAttr( mStmt, sAttribute, (SQLPOINTER)1, 0 ), SQL_ERROR );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mState5 );
        }
        /* other attributes pass the state check but in the need-data states */
        EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_MAX_ROWS, (SQLPOINTER)3, 0 ),
                   ( sCase.mState == ZLS_STATE_S8 ) ? SQL_ERROR : SQL_SUCCESS );
    }
    // The loop ended in S8, so a prepared state is stored again to get at the full HY011 text.
    Stmt( mStmt )->mStmtState = ZLS_STATE_S3;
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)1, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Attribute cannot be set now : The Attribute was SQL_ATTR_CONCURRENCY, SQL_ ATTR_CURSOR_TYPE, "
               "SQL_ ATTR_SIMULATE_CURSOR, SQL_ ATTR_USE_BOOKMARKS, SQL_ATTR_CURSOR_SCROLLABLE, or "
               "SQL_ATTR_CURSOR_SENSITIVITY, and the statement was prepared." );
    Stmt( mStmt )->mStmtState = ZLS_STATE_S1;
}

TEST_F( StatementTest, AttributeClassesOfSetAndGet )
{
    struct Case { SQLINTEGER mAttribute; const char * mSetState; const char * mGetState; };
    // An empty string means that the call leaves no diagnostic. HYC00 marks an attribute that is
    // known but not offered, HY092 one that is not accepted at all. Some are one-way:
    // SQL_ATTR_RETRIEVE_DATA can be set but not read, the descriptor handles can be read but not
    // set.
    const Case sCases[] = {
        { SQL_ATTR_NOSCAN, "HYC00", "HYC00" }, { SQL_ATTR_MAX_LENGTH, "HYC00", "HYC00" },
        { SQL_ATTR_ASYNC_ENABLE, "HYC00", "HYC00" }, { SQL_ATTR_KEYSET_SIZE, "HYC00", "HYC00" },
        { SQL_ATTR_SIMULATE_CURSOR, "HYC00", "HYC00" }, { SQL_ATTR_USE_BOOKMARKS, "HYC00", "HYC00" },
        { SQL_ATTR_ENABLE_AUTO_IPD, "HYC00", "HYC00" }, { SQL_ATTR_FETCH_BOOKMARK_PTR, "HYC00", "HYC00" },
        { SQL_ATTR_ROW_OPERATION_PTR, "HYC00", "HYC00" },
        { SQL_ATTR_RETRIEVE_DATA, "", "HYC00" },
        { SQL_ATTR_APP_ROW_DESC, "HYC00", "" }, { SQL_ATTR_IMP_PARAM_DESC, "HYC00", "" },
        { SQL_ATTR_ROW_NUMBER, "HYC00", "24000" },
        { SQL_ATTR_EXPLAIN_PLAN_TEXT, "HY092", "" },
        { 12345, "HY092", "HY092" }, { -7, "HY092", "HY092" },
    };

    for( const Case & sCase : sCases )
    {
        // The buffer is larger than a single value because the attributes differ in what they
        // write: an integer, a pointer or a handle.
        SQLLEN sValue[16] = { 0 };

        SCOPED_TRACE( sCase.mAttribute );
        // The return code is not looked at; the diagnostic alone tells the classes apart. The
        // value 1 is a valid setting for SQL_ATTR_RETRIEVE_DATA, the one attribute here that
        // accepts it.
        SQLSetStmtAttr( mStmt, sCase.mAttribute, (SQLPOINTER)1, 0 );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSetState );
        // The plan text is asked from the server and needs a statement there, so its empty
        // mGetState is not tried on this fresh one.
        if( sCase.mAttribute != SQL_ATTR_EXPLAIN_PLAN_TEXT )
        {
            SQLGetStmtAttr( mStmt, sCase.mAttribute, sValue, sizeof( sValue ), NULL );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mGetState );
        }
    }
}

TEST_F( StatementTest, ArrayAndPointerAttributesLiveInTheDescriptorHeaders )
{
    zlsStmt    * sStmt = Stmt( mStmt );
    SQLULEN      sProcessed = 0;
    SQLUSMALLINT sStatus[4];
    SQLLEN       sOffset = 0;
    SQLHDESC     sIpd = SQL_NULL_HDESC;
    SQLPOINTER   sRead = NULL;

    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &sProcessed, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_OPERATION_PTR, sStatus, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_BIND_OFFSET_PTR, &sOffset, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, &sOffset, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROWS_FETCHED_PTR, &sProcessed, 0 ), SQL_SUCCESS );
    // Integer attributes travel inside the pointer argument: the 4 is the value itself, not an
    // address, unlike the buffers passed above.
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)4, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_BIND_TYPE, (SQLPOINTER)32, 0 ), SQL_SUCCESS );

    // The checks follow one split. What the application lays out (offsets, bind type, array size,
    // the operation array) belongs to the APD and ARD; where the driver reports back (status
    // arrays, processed and fetched counts) belongs to the IPD and IRD.
    EXPECT_EQ( sStmt->mIpd.mRowsProcessedPtr, &sProcessed );
    EXPECT_EQ( sStmt->mIpd.mArrayStatusPtr, (void *)sStatus );
    EXPECT_EQ( sStmt->mApd.mArrayStatusPtr, (void *)sStatus );
    EXPECT_EQ( sStmt->mApd.mBindOffsetPtr, &sOffset );
    EXPECT_EQ( sStmt->mArd.mBindOffsetPtr, &sOffset );
    EXPECT_EQ( sStmt->mIrd.mArrayStatusPtr, (void *)sStatus );
    EXPECT_EQ( sStmt->mIrd.mRowsProcessedPtr, &sProcessed );
    EXPECT_EQ( sStmt->mArd.mArraySize, 4 );
    EXPECT_EQ( sStmt->mApd.mBindType, 32 );

    /* the same pointer read back through the IPD handle the statement hands out */
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_IMP_PARAM_DESC, &sIpd, 0, NULL ), SQL_SUCCESS );
    // The handle is the address of the descriptor embedded in the statement, not of a copy, so
    // what is set through the statement is seen through the handle.
    EXPECT_EQ( sIpd, (SQLHDESC)&sStmt->mIpd );
    // The pointer is a header field of the descriptor, hence record number 0.
    EXPECT_EQ( SQLGetDescField( sIpd, 0, SQL_DESC_ROWS_PROCESSED_PTR, &sRead, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sRead, (SQLPOINTER)&sProcessed );
}

TEST_F( StatementTest, SizesBelowOneAndOutOfRangeSwitchesAreInvalidValues )
{
    struct Case { SQLINTEGER mAttribute; SQLLEN mValue; };
    // Sizes start at 1, so 0 is refused. The -2 shows that the size is judged as a signed number:
    // read as unsigned it would be a huge but positive count. Among the switches, 2 lies just past
    // a 0/1 pair and 3 just past the sensitivities 0 to 2.
    const Case sCases[] = {
        { SQL_ATTR_PARAMSET_SIZE, 0 }, { SQL_ATTR_PARAMSET_SIZE, -2 }, { SQL_ATTR_ROW_ARRAY_SIZE, 0 },
        { SQL_ROWSET_SIZE, 0 }, { SQL_ATTR_RETRIEVE_DATA, 2 }, { SQL_ATTR_METADATA_ID, 2 },
        { SQL_ATTR_AUTOTRACE, 4 }, { SQL_ATTR_AUTOTRACE, -1 }, { SQL_ATTR_ATOMIC_EXECUTION, 2 },
        { SQL_ATTR_CURSOR_TYPE, 5 }, { SQL_ATTR_CONCURRENCY, 9 }, { SQL_ATTR_CURSOR_HOLDABLE, 2 },
        { SQL_ATTR_CURSOR_SENSITIVITY, 3 }, { SQL_ATTR_CURSOR_SCROLLABLE, 2 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( ::testing::Message() << sCase.mAttribute << "=" << sCase.mValue );
        // The statement is in S1, where the cursor attributes pass the state check, so the refusal
        // is about the value.
        EXPECT_EQ( SQLSetStmtAttr( mStmt, sCase.mAttribute, (SQLPOINTER)sCase.mValue, 0 ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY024" );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
                   "Invalid attribute value : Given the specified Attribute value, an invalid value was "
                   "specified in ValuePtr." );
    }
}

TEST_F( StatementTest, ParameterArraySizeChangesOnlyTheApplicationDescriptorWithoutAtomicExecution )
{
    zlsStmt * sStmt = Stmt( mStmt );

    /* the current size: nothing changes */
    sStmt->mParamsChanged = STL_FALSE;
    // 1 is the size a new statement starts with, so this call sets what is already there and must
    // not mark the parameters as changed.
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    EXPECT_EQ( sStmt->mParamsChanged, STL_FALSE );

    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)10, 0 ), SQL_SUCCESS );
    EXPECT_EQ( sStmt->mApd.mArraySize, 10 );
    // The new size stays on the application's side: the APD goes from 1 to 10 while the IPD
    // remains at 1.
    EXPECT_EQ( sStmt->mIpd.mArraySize, 1 );
    EXPECT_EQ( sStmt->mApd.mChanged, STL_TRUE );
    EXPECT_EQ( sStmt->mParamsChanged, STL_TRUE );

    /* the ODBC 2 form sets the size and the processed-rows pointer together */
    SQLULEN sProcessed = 0;
    // The single call does the work of SQL_ATTR_PARAMSET_SIZE and SQL_ATTR_PARAMS_PROCESSED_PTR:
    // the size goes from 10 to 3 in the APD and the pointer into the IPD.
    EXPECT_EQ( SQLParamOptions( mStmt, 3, &sProcessed ), SQL_SUCCESS );
    EXPECT_EQ( sStmt->mApd.mArraySize, 3 );
    EXPECT_EQ( sStmt->mIpd.mRowsProcessedPtr, &sProcessed );
}

TEST_F( StatementTest, RowNumberIsReadOnlyOnAPositionedCursor )
{
    SQLULEN sRow = 0;

    // The loop counts through the states, so it relies on S1 to S5 being consecutive numbers. S5
    // is included although its cursor is open: nothing has been fetched yet, so there is no
    // current row.
    for( stlInt16 sState = ZLS_STATE_S1; sState <= ZLS_STATE_S5; sState++ )
    {
        Stmt( mStmt )->mStmtState = sState;
        EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_ROW_NUMBER, &sRow, 0, NULL ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "24000" );
    }
    // This is the text left by the last round, the one in S5.
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Invalid cursor state : The argument Attribute was SQL_ATTR_ROW_NUMBER and the cursor was not open, "
               "or the cursor was positioned before the start of the result set or after the end of the result set." );

    Stmt( mStmt )->mStmtState = ZLS_STATE_S6;
    // In S6 the row number is simply the statement's mCurrentRow, so a value stored here comes
    // back unchanged.
    Stmt( mStmt )->mCurrentRow = 12;
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_ROW_NUMBER, &sRow, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sRow, 12u );
    Stmt( mStmt )->mStmtState = ZLS_STATE_S1;
}

TEST_F( StatementTest, StatementOptionsOfOdbcTwo )
{
    SQLULEN sValue = 0;

    // The ODBC 2 calls go by the same rules as the attribute calls: HYC00 for an attribute not
    // offered, HY024 for a value out of range, and a stored value that can be read back.
    EXPECT_EQ( SQLSetStmtOption( mStmt, SQL_ATTR_SIMULATE_CURSOR, 1 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HYC00" );
    EXPECT_EQ( SQLSetStmtOption( mStmt, SQL_ATTR_AUTOTRACE, 4 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY024" );
    EXPECT_EQ( SQLSetStmtOption( mStmt, SQL_ATTR_MAX_ROWS, 9 ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetStmtOption( mStmt, SQL_ATTR_MAX_ROWS, &sValue ), SQL_SUCCESS );
    EXPECT_EQ( sValue, 9u );

    // S4 is executed but has no cursor, so there is no row to number.
    Stmt( mStmt )->mStmtState = ZLS_STATE_S4;
    EXPECT_EQ( SQLGetStmtOption( mStmt, SQL_ATTR_ROW_NUMBER, &sValue ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "24000" );
    Stmt( mStmt )->mStmtState = ZLS_STATE_S10;
    // The same attribute was read without trouble a few lines above. In S10, one of the need-data
    // states, the call is out of sequence whatever it asks for.
    EXPECT_EQ( SQLGetStmtOption( mStmt, SQL_ATTR_MAX_ROWS, &sValue ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
    Stmt( mStmt )->mStmtState = ZLS_STATE_S1;
}

} // namespace
