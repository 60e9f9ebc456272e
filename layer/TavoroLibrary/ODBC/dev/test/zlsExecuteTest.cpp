/*
 * zlsExecuteTest.cpp: SQLExecDirect and SQLExecute against the test peer:
 * the chain of commands one execution writes, row counts, autocommit and
 * manual commit, failures inside a chain, and the state and argument
 * checks.
 */
#include <algorithm>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

// The scripted answers come from Rules(), which the base SetUp writes to a file before it starts
// the peer, so they cannot change within a test. A statement that no rule matches is run for real:
// rows inserted by one test statement come back in a later SELECT of the same test.
class ExecuteTest : public StmtPeerTest
{
protected:
    std::string Rules() override
    {
        // A notice's kind decides what the tests expect of the connection: 1 with number 0 ends
        // the transaction, 2 sets mGmtOffset, 3 changes the character sets, 4 marks the link
        // broken, and 5 serves as filler between the others. The rule UPDATE MOVING ZONE is also
        // the beginning of UPDATE MOVING ZONE FIFTH, yet the two must give different offsets, so
        // take care when renaming or reordering them.
        return R"({"statements": [
            {"match": "SELECT FAILING", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
             "fail_at": "execute",
             "error": [{"sqlstate": "42000", "code": 777, "message": "scripted failure", "detail": ""}]},
            {"match": "SELECT BROKEN FETCH", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
             "rows": [["r1"], ["r2"], ["r3"]],
             "fetch_error": {"after_rows": 2,
                             "records": [{"sqlstate": "22012", "code": 778, "message": "row failed", "detail": ""}]}},
            {"match": "UPDATE ENDING SESSION", "row_count": 1, "notices": [{"kind": 4, "number": 0}]},
            {"match": "UPDATE MOVING ZONE", "row_count": 1, "notices": [{"kind": 2, "number": 32400}]},
            {"match": "UPDATE MOVING ZONE FIFTH", "row_count": 1,
             "notices": [{"kind": 5, "text": "a"}, {"kind": 2, "number": 3600}, {"kind": 5, "text": "b"},
                         {"kind": 5, "text": "c"}, {"kind": 2, "number": -18000}, {"kind": 5, "text": "d"}]},
            {"match": "UPDATE CHANGING CHARSET SIXTH", "row_count": 1,
             "notices": [{"kind": 3, "number": 101}, {"kind": 2, "number": 7200}, {"kind": 5, "text": "a"},
                         {"kind": 5, "text": "b"}, {"kind": 5, "text": "c"}, {"kind": 3, "number": 202}]},
            {"match": "UPDATE STARTING TXN", "row_count": 1, "txn_started": 1},
            {"match": "UPDATE ENDING TXN FIFTH", "row_count": 1,
             "notices": [{"kind": 5, "text": "a"}, {"kind": 5, "text": "b"}, {"kind": 5, "text": "c"},
                         {"kind": 5, "text": "d"}, {"kind": 1, "number": 0}]},
            {"match": "UPDATE WARNED", "row_count": 1,
             "warnings": [{"sqlstate": "01000", "code": 779, "message": "scripted warning", "detail": ""}]}
        ]})";
    }

    // The ODBC handle is the address of the driver's own connection structure, so the cast lets a
    // test read fields that no ODBC call reports.
    zlcDbc * Dbc() { return (zlcDbc *)mDbc; }

    /* Fetches every row of a one-column text result. */
    std::vector<std::string> FetchAll() { return FetchFirstColumn( mStmt ); }
};

TEST_F( ExecuteTest, SelectInAutocommitIsOneMessageClosedByACommit )
{
    // The login has already been logged by SetUp. Taking the size here lets NamesSince return just
    // the commands that the execution adds.
    size_t sBefore = LogSize();

    ASSERT_EQ( ExecDirect( "SELECT 'a' AS X" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The first fetch travels with the execution, and in autocommit the commit follows as the last
    // command of the same chain. The exact order is compared, so a command added to the chain
    // breaks this test.
    EXPECT_EQ( NamesSince( sBefore ),
               ( std::vector<std::string>{ "ExecDirect", "NumParams", "TargetTypeWithName", "Fetch", "Transaction" } ) );
    // The first fetch asks for up to 1000 rows starting at row 1, although this query has one row.
    // The driver cannot know the size of the result when it writes the chain.
    EXPECT_EQ( Accounts( "Fetch" ).back(), "position=1 count=1000" );
    EXPECT_EQ( StmtState(), ZLS_STATE_S5 );

    SQLSMALLINT sCount = -1;
    EXPECT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 1 );
    EXPECT_EQ( FetchAll(), std::vector<std::string>{ "a" } );
}

TEST_F( ExecuteTest, TargetTypeWithoutNamesWhenTheConnectionAsksForIt )
{
    // The statement goes before its connection, and mStmt is cleared at once so that TearDown does
    // not free it a second time if an assertion below ends the test early.
    SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
    mStmt = SQL_NULL_HSTMT;
    SQLDisconnect( mDbc );
    // SetUp has already connected with the default setting, so the string is built here with the
    // extra keyword instead of going through ConnectWithStatement.
    std::string sIn = "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) +
                      ";UID=u1;PWD=secret;USE_TARGETTYPE_WITH_NAME=0";
    ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT ),
               SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &mStmt ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    ASSERT_EQ( ExecDirect( "SELECT 'a' AS X" ), SQL_SUCCESS );
    // Index 2 is the third command of the chain, after ExecDirect and NumParams, where the default
    // connection sends TargetTypeWithName.
    EXPECT_EQ( NamesSince( sBefore )[2], "TargetType" );
    EXPECT_EQ( FetchAll(), std::vector<std::string>{ "a" } );
}

TEST_F( ExecuteTest, RowCountsAndNoDataForStatementsWithoutResult )
{
    // The start value -5 is none of the counts expected below, so a call that leaves the variable
    // untouched is noticed.
    SQLLEN sCount = -5;

    /* DDL reports no rows: SQL_NO_DATA under ODBC 3 */
    EXPECT_EQ( ExecDirect( "CREATE TABLE T1 (A INTEGER, B VARCHAR(10))" ), SQL_NO_DATA );
    // SQL_NO_DATA is not a failure here: the statement counts as executed without a result set,
    // which is S4, and the next ExecDirect may follow without closing anything.
    EXPECT_EQ( StmtState(), ZLS_STATE_S4 );

    EXPECT_EQ( ExecDirect( "INSERT INTO T1 VALUES (1, 'x'), (2, 'y')" ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( SQLRowCount( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 2 );

    SQLSMALLINT sColumns = -1;
    EXPECT_EQ( SQLNumResultCols( mStmt, &sColumns ), SQL_SUCCESS );
    EXPECT_EQ( sColumns, 0 );

    // The table holds A = 1 and A = 2, so no row matches A = 9. An update of zero rows reports
    // SQL_NO_DATA just as the DDL did, and both rows are still there for the SELECT.
    EXPECT_EQ( ExecDirect( "UPDATE T1 SET A = 3 WHERE A = 9" ), SQL_NO_DATA );
    EXPECT_EQ( ExecDirect( "SELECT B FROM T1" ), SQL_SUCCESS );
    EXPECT_EQ( SQLRowCount( mStmt, &sCount ), SQL_SUCCESS );
    // For a query the number of rows is not known at execution, and ODBC lets the driver say so
    // with -1. The 2 left in sCount by the INSERT must be overwritten.
    EXPECT_EQ( sCount, -1 );
    EXPECT_EQ( FetchAll(), ( std::vector<std::string>{ "x", "y" } ) );
}

TEST_F( ExecuteTest, ManualCommitSendsNoCommitAndKeepsTheTransactionOpen )
{
    // Autocommit is switched off before the first statement, so both the DDL and the INSERT fall
    // into one open transaction.
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    EXPECT_EQ( ExecDirect( "CREATE TABLE T2 (A VARCHAR(5))" ), SQL_NO_DATA );
    EXPECT_EQ( ExecDirect( "INSERT INTO T2 VALUES ('k')" ), SQL_SUCCESS );
    // The loop looks at each command of both executions, so a commit at the end of either chain
    // would be found.
    for( const std::string & sName : NamesSince( sBefore ) )
    {
        EXPECT_NE( sName, "Transaction" );
    }
    EXPECT_EQ( Dbc()->mState, ZLC_STATE_TRANSACTION );
    EXPECT_EQ( Dbc()->mTransactionPending, STL_TRUE );

    // The row is visible before the commit because the query runs on the same connection and in
    // the same transaction as the INSERT.
    EXPECT_EQ( ExecDirect( "SELECT A FROM T2" ), SQL_SUCCESS );
    EXPECT_EQ( FetchAll(), std::vector<std::string>{ "k" } );
    EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );

    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ), SQL_SUCCESS );
    // The explicit commit brings the connection back to the state it has outside a transaction,
    // which leaves nothing for the rollback in TearDown to undo.
    EXPECT_EQ( Dbc()->mState, ZLC_STATE_STATEMENT );
}

TEST_F( ExecuteTest, ServerErrorInsideAChainLeavesTheLinkInStepForTheNextStatement )
{
    // A null mMessage means that the text is not compared. NO_SUCH_TABLE has no rule, so its
    // message is not scripted, and just the SQLSTATE is fixed.
    struct Case
    {
        const char * mSql;
        const char * mSqlState;
        const char * mMessage;
    };
    const Case sCases[] =
    {
        { "SELECT FAILING", "42000", "scripted failure" },
        { "SELECT * FROM NO_SUCH_TABLE", "42000", nullptr },
        { "SELECT BROKEN FETCH", "22012", "row failed" },
    };

    // The cases fail at different points of the chain. BROKEN FETCH executes well and fails after
    // two of its three rows, yet ExecDirect itself returns the error because the first fetch
    // belongs to its chain. In each case the answers to the remaining commands must still be
    // consumed, or the next statement would read them as its own.
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mSql );
        EXPECT_EQ( ExecDirect( sCase.mSql ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
        if( sCase.mMessage != nullptr )
        {
            EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sCase.mMessage );
        }
        // A failed direct execution leaves neither a prepared statement nor a cursor, so the
        // statement is back in S1 and can be used again without a close.
        EXPECT_EQ( StmtState(), ZLS_STATE_S1 );
        // An error reported by the server is kept apart from a lost link: the connection must stay
        // usable.
        EXPECT_EQ( Dbc()->mBroken, STL_FALSE );

        /* the next statement reads its own answers, not the ones left over */
        ASSERT_EQ( ExecDirect( "SELECT 'next' AS N UNION ALL SELECT 'after'" ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( FetchAll(), ( std::vector<std::string>{ "next", "after" } ) );
        // FetchAll bound column 1 to a buffer that lives only as long as that call. Unbinding
        // keeps the next round from having a column bound to it.
        EXPECT_EQ( SQLFreeStmt( mStmt, SQL_UNBIND ), SQL_SUCCESS );
        EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    }
}

TEST_F( ExecuteTest, ServerWarningMakesSuccessWithInfoWithTheServersRecord )
{
    SQLLEN sCount = 0;

    EXPECT_EQ( ExecDirect( "UPDATE WARNED" ), SQL_SUCCESS_WITH_INFO );
    // The diagnostics are read before SQLRowCount, because an ODBC call other than the diagnostic
    // ones replaces the records held by the handle.
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01000" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), "scripted warning" );
    // The warning does not change the outcome: the statement is executed and its row count of 1 is
    // kept.
    EXPECT_EQ( StmtState(), ZLS_STATE_S4 );
    EXPECT_EQ( SQLRowCount( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 1 );
}

TEST_F( ExecuteTest, NoticesOfTheExecutionAreApplied )
{
    EXPECT_EQ( ExecDirect( "UPDATE MOVING ZONE" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The offset takes the number of the notice as it stands, and it is in place by the time
    // ExecDirect returns.
    EXPECT_EQ( Dbc()->mGmtOffset, 32400 );

    /* the server ends the session: this call succeeds, the next one finds the link gone */
    EXPECT_EQ( ExecDirect( "UPDATE ENDING SESSION" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Dbc()->mBroken, STL_TRUE );
    // The broken mark set by the previous call is enough to make this one fail with 08S01, the
    // communication link failure. TearDown ignores the results of its rollback and disconnect, so
    // the dead link does not disturb the end of the test.
    EXPECT_EQ( ExecDirect( "SELECT 'x' AS X" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
}

/* Nothing serves bulk import or export: past the checks of SQLExecute and SQLFetch they fail with IM001. */
TEST_F( ExecuteTest, BulkImportAndExportEntriesFailAfterTheChecksOfExecuteAndFetch )
{
    // One row of the table: the state to start from, which entry to call, and the return code,
    // SQLSTATE and state it must leave behind.
    struct Case
    {
        const char * mName;
        int          mState;
        bool         mIsExport;
        SQLRETURN    mReturn;
        const char * mSqlState;
        // This is compared directly with the driver's mStmtState, so the table relies on the
        // ZLS_STATE constants having the same numbers as the states of FreshStatementInState.
        int          mStateAfter;
    };
    // HY010 and 24000 come from the checks, and IM001 shows that the checks were passed. The
    // import from state 4 is the one row whose state changes: the check for a new execution first
    // takes the executed statement back to prepared, 4 to 2, and the refusal comes after that.
    const Case sCases[] = {
        { "import before prepare", 1, false, SQL_ERROR, "HY010", 1 },
        { "import prepared", 2, false, SQL_ERROR, "IM001", 2 },
        { "import prepared query", 3, false, SQL_ERROR, "IM001", 3 },
        { "import executed goes back to prepared", 4, false, SQL_ERROR, "IM001", 2 },
        { "import with a cursor open", 5, false, SQL_ERROR, "24000", 5 },
        { "export before execute", 3, true, SQL_ERROR, "HY010", 3 },
        { "export without result set", 4, true, SQL_ERROR, "24000", 4 },
        { "export on an open cursor", 5, true, SQL_ERROR, "IM001", 5 },
        { "export on a row", 6, true, SQL_ERROR, "IM001", 6 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // Each case gets a new statement, so neither the state nor the records of the case before
        // can make it pass.
        FreshStatementInState( sCase.mState );
        SQLRETURN sReturn = sCase.mIsExport ? zllFetch4Exp( mStmt ) : zllExecute4Imp( mStmt, 1, 1 );
        EXPECT_EQ( sReturn, sCase.mReturn );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
        EXPECT_EQ( StmtState(), sCase.mStateAfter );
    }

    // With a null handle there is no statement to hold diagnostics, so just the return code can be
    // checked.
    EXPECT_EQ( zllExecute4Imp( SQL_NULL_HSTMT, 0, 0 ), SQL_INVALID_HANDLE );
    EXPECT_EQ( zllFetch4Exp( SQL_NULL_HSTMT ), SQL_INVALID_HANDLE );

    /* after the last row there is nothing left to export */
    FreshStatementInState( 5 );
    // State 5 has a cursor over two rows, so the loop reads a and b and stops at the third fetch.
    // An error would stop it too, but then the expectation below would not find SQL_NO_DATA.
    while( SQLFetch( mStmt ) == SQL_SUCCESS )
    {
    }
    EXPECT_EQ( zllFetch4Exp( mStmt ), SQL_NO_DATA ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
}

/* Only four notices are kept, but every one of them changes the session. */
TEST_F( ExecuteTest, NoticesAfterTheFourthAreAppliedToo )
{
    EXPECT_EQ( ExecDirect( "UPDATE MOVING ZONE FIFTH" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The zone notices stand second and fifth, 3600 and then -18000. If just the first four were
    // applied the offset would stay at 3600.
    EXPECT_EQ( Dbc()->mGmtOffset, -18000 );

    /* the server ends the transaction: the connection leaves its transaction state */
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
    // With autocommit off no commit follows, so the transaction that the peer reports as started
    // stays open for the next step.
    EXPECT_EQ( ExecDirect( "UPDATE STARTING TXN" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( Dbc()->mState, ZLC_STATE_TRANSACTION );
    // Four filler notices come first, so the notice that ends the transaction is the fifth and
    // would be lost if the four kept ones were all that counted.
    EXPECT_EQ( ExecDirect( "UPDATE ENDING TXN FIFTH" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Dbc()->mState, ZLC_STATE_STATEMENT );
    EXPECT_EQ( Dbc()->mTransactionPending, STL_FALSE );

    /* last: later statements would need the new database set's conversion library */
    EXPECT_EQ( ExecDirect( "UPDATE CHANGING CHARSET SIXTH" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The second notice of this rule sets 7200. The character set notices stand first and sixth,
    // 101 and then 202, and both fields below must show the outcome of the last one.
    EXPECT_EQ( Dbc()->mGmtOffset, 7200 );
    EXPECT_EQ( Dbc()->mDbCharset, 2 );
    EXPECT_EQ( Dbc()->mServerCharset2, 2 );
}

TEST_F( ExecuteTest, ParameterArrayWithoutParametersExecutesEachRowAndSumsTheCounts )
{
    // SQL_PARAM_SUCCESS is 0, so the array starts with 9. A zeroed array would pass the checks
    // even if the driver wrote nothing to it.
    SQLUSMALLINT sStatus[3] = { 9, 9, 9 };
    SQLULEN      sProcessed = 0;
    SQLLEN       sCount = 0;

    // The table is created before the array size is set, because the size holds for each later
    // execution on this statement and would run the DDL three times.
    EXPECT_EQ( ExecDirect( "CREATE TABLE T3 (A VARCHAR(5))" ), SQL_NO_DATA );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &sProcessed, 0 ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    EXPECT_EQ( ExecDirect( "INSERT INTO T3 VALUES ('z')" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // Without parameters there are no values to send, so each of the three rows becomes an
    // ExecDirect and NumParams pair of its own. A single commit closes them all instead of one
    // commit per row.
    EXPECT_EQ( NamesSince( sBefore ),
               ( std::vector<std::string>{ "ExecDirect", "NumParams", "ExecDirect", "NumParams", "ExecDirect",
                                           "NumParams", "Transaction" } ) );
    EXPECT_EQ( SQLRowCount( mStmt, &sCount ), SQL_SUCCESS );
    // Each execution inserts one row, and the driver adds them up: 1 + 1 + 1 = 3.
    EXPECT_EQ( sCount, 3 );
    EXPECT_EQ( sProcessed, 3u );
    EXPECT_EQ( sStatus[0], SQL_PARAM_SUCCESS );
    EXPECT_EQ( sStatus[2], SQL_PARAM_SUCCESS );
}

TEST_F( ExecuteTest, AtomicArrayIsOneExecutionThatFailsAsAWhole )
{
    SQLUSMALLINT sStatus[3] = { 9, 9, 9 };

    EXPECT_EQ( ExecDirect( "CREATE TABLE T5 (A VARCHAR(5))" ), SQL_NO_DATA );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    // The macro also accepts SQL_SUCCESS_WITH_INFO, so the test does not depend on whether the
    // driver adds a record when it sets this attribute.
    ASSERT_TRUE( SQL_SUCCEEDED( SQLSetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)1, 0 ) ) )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );

    size_t sBefore = LogSize();
    EXPECT_EQ( ExecDirect( "INSERT INTO T5 VALUES ('z')" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The array size is 3 as in the test before, but atomic execution sends one ExecDirect instead
    // of three. The status entries are still filled as if each row had succeeded.
    EXPECT_EQ( NamesSince( sBefore ), ( std::vector<std::string>{ "ExecDirect", "NumParams", "Transaction" } ) );
    EXPECT_EQ( sStatus[0], SQL_PARAM_SUCCESS );
    EXPECT_EQ( sStatus[2], SQL_PARAM_SUCCESS );

    EXPECT_EQ( ExecDirect( "INSERT INTO NO_SUCH_TABLE VALUES ('z')" ), SQL_ERROR );
    std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_STMT, mStmt );
    // Exactly one record is expected. The 42000 that a missing table gives in an ordinary
    // execution must not show up beside or instead of the general HY000.
    ASSERT_EQ( sRecords.size(), 1u );
    EXPECT_EQ( sRecords[0].mSqlState, "HY000" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), "Failed to atomic execution" );

    /* the link is in step */
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT A FROM T5" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // One row, not three, proves that the atomic INSERT ran once and that the failed one added
    // nothing.
    EXPECT_EQ( FetchAll(), std::vector<std::string>{ "z" } );
}

TEST_F( ExecuteTest, PreparedStatementExecutesTwiceWithOnePrepare )
{
    ASSERT_EQ( Prepare( "SELECT 'p' AS P UNION ALL SELECT 'q'" ), SQL_SUCCESS );
    // The prepare already tells a query from other statements: with a result set to come the state
    // is S3, otherwise it would be S2.
    EXPECT_EQ( StmtState(), ZLS_STATE_S3 );

    for( int sRound = 0; sRound < 2; sRound++ )
    {
        SCOPED_TRACE( sRound );
        ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( StmtState(), ZLS_STATE_S5 );
        EXPECT_EQ( FetchAll(), ( std::vector<std::string>{ "p", "q" } ) );
        // Closing the cursor goes back to S3 and not to S1, which is what lets the second round
        // execute without a new prepare.
        EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
        EXPECT_EQ( StmtState(), ZLS_STATE_S3 );
    }

    // The counts cover the whole log since the peer was started, so one Prepare and two Execute
    // commands are all that the connection has sent of these.
    EXPECT_EQ( Accounts( "Prepare" ).size(), 1u );
    EXPECT_EQ( Accounts( "Execute" ).size(), 2u );
}

TEST_F( ExecuteTest, WideExecDirectConvertsTheText )
{
    // The accented letter is one UTF-16 unit here and must reach the peer as the two UTF-8 bytes
    // c3 a9. The cast below needs SQLWCHAR to be two bytes wide, like char16_t.
    std::u16string sSql = u"SELECT 'w\u00e9' AS W";

    ASSERT_EQ( SQLExecDirectW( mStmt, (SQLWCHAR *)sSql.c_str(), SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Accounts( "ExecDirect" ).back(), "SELECT 'w\xc3\xa9' AS W" );
    EXPECT_EQ( FetchAll(), std::vector<std::string>{ "w\xc3\xa9" } );
}

TEST_F( ExecuteTest, RefusedCallsReportTheirStateAndText )
{
    // The lambdas capture this and read mStmt when they are called, not when the table is built.
    // They must, because CheckRefusedCalls replaces the statement before each case. A null
    // SQLSTATE marks the calls on a bad handle, where no diagnostics are compared.
    const std::vector<RefusedCall> sCases =
    {
        { "ExecDirect null text", 1, [this]{ return SQLExecDirect( mStmt, NULL, SQL_NTS ); }, SQL_ERROR, "HY009",
          "Invalid use of null pointer : StatementText was a null pointer." },
        { "ExecDirect zero length", 1, [this]{ return SQLExecDirect( mStmt, (SQLCHAR *)"SELECT 1", 0 ); },
          SQL_ERROR, "HY090",
          "Invalid string or buffer length : The argument TextLength was less than or equal to 0 but not equal to SQL_NTS." },
        { "ExecDirect with a cursor open", 5, [this]{ return ExecDirect( "SELECT 'x'" ); }, SQL_ERROR, "24000",
          "Invalid cursor state : A cursor was open on the StatementHandle." },
        { "ExecDirect after a fetch", 6, [this]{ return ExecDirect( "SELECT 'x'" ); }, SQL_ERROR, "24000",
          "Invalid cursor state : A cursor was open on the StatementHandle." },
        { "Execute unprepared", 1, [this]{ return SQLExecute( mStmt ); }, SQL_ERROR, "HY010",
          "Function sequence error : The StatementHandle was not prepared." },
        { "Execute with a cursor open", 5, [this]{ return SQLExecute( mStmt ); }, SQL_ERROR, "24000",
          "Invalid cursor state : A cursor was open on the StatementHandle." },
        { "Prepare null text", 1, [this]{ return SQLPrepare( mStmt, NULL, SQL_NTS ); }, SQL_ERROR, "HY009",
          "Invalid use of null pointer : StatementText was a null pointer." },
        { "Prepare zero length", 1, [this]{ return SQLPrepare( mStmt, (SQLCHAR *)"SELECT 1", 0 ); },
          SQL_ERROR, "HY090",
          "Invalid string or buffer length : The argument TextLength was less than or equal to 0 but not equal to SQL_NTS." },
        { "Prepare with a cursor open", 5, [this]{ return Prepare( "SELECT 'x'" ); }, SQL_ERROR, "24000",
          "Invalid cursor state : A cursor was open on the StatementHandle." },
        { "Execute with a bad handle", 1, []{ return SQLExecute( NULL ); }, SQL_INVALID_HANDLE, nullptr, nullptr },
        { "ExecDirect with a bad handle", 1, []{ return SQLExecDirect( NULL, (SQLCHAR *)"x", 1 ); },
          SQL_INVALID_HANDLE, nullptr, nullptr },
    };

    CheckRefusedCalls( sCases );

    /* the refused prepare left the open cursor as it was */
    FreshStatementInState( 5 );
    // The cursor of state 5 has the rows a and b, and none was fetched yet. Both must still come
    // after the refusal.
    EXPECT_EQ( Prepare( "SELECT 'x'" ), SQL_ERROR );
    EXPECT_EQ( FetchAll(), ( std::vector<std::string>{ "a", "b" } ) );
}

/*
 * A text given with its length that holds a NUL inside it is refused
 * (HY090) with nothing sent, narrow or wide, executed or prepared: run up
 * to the NUL it would do something else than the whole (the rows after it
 * untouched, a marker after it unseen).
 */
TEST_F( ExecuteTest, ATextWithANulWithinItsLengthIsRefusedAndNothingIsSent )
{
    ASSERT_EQ( ExecDirect( "CREATE TABLE TNUL (A INTEGER)" ), SQL_NO_DATA ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( ExecDirect( "INSERT INTO TNUL VALUES (1)" ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "INSERT INTO TNUL VALUES (2)" ), SQL_SUCCESS );
    // The value is chosen so that any run of the texts would show. The first text as a whole
    // deletes rows 1 and 2, and cut at its NUL it deletes row 1 alone, so the final SELECT would
    // miss at least one row.
    SQLINTEGER sValue = 2;
    SQLLEN     sIndicator = 0;
    // The parameter is bound beforehand, so a missing binding cannot be the reason for a refusal.
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValue, 0, &sIndicator ),
               SQL_SUCCESS );

    static const char sComment[] = "DELETE FROM TNUL WHERE A = 1 -- a comment holding \0\n OR A = ?";
    static const char sMarker[] = "DELETE FROM TNUL WHERE A = 1 \0 OR A = ?";
    // The length is passed explicitly because a string built from the pointer alone would stop at
    // the first NUL. Taking 1 from sizeof drops the terminator of the literal but keeps the NUL
    // inside.
    const std::string sTexts[] = { std::string( sComment, sizeof( sComment ) - 1 ),
                                   std::string( sMarker, sizeof( sMarker ) - 1 ) };
    struct Call
    {
        const char * mName;
        SQLRETURN ( *mRun )( SQLHSTMT, const std::string & );
    };
    const Call sCalls[] = {
        { "SQLExecDirect", []( SQLHSTMT aStmt, const std::string & aText ) {
              return SQLExecDirect( aStmt, (SQLCHAR *)aText.data(), (SQLINTEGER)aText.size() ); } },
        { "SQLPrepare", []( SQLHSTMT aStmt, const std::string & aText ) {
              return SQLPrepare( aStmt, (SQLCHAR *)aText.data(), (SQLINTEGER)aText.size() ); } },
        { "SQLExecDirectW", []( SQLHSTMT aStmt, const std::string & aText ) {
              // Copying byte by byte into 16-bit units is enough because the texts are ASCII, and
              // the NUL stays a unit of its own. The length passed on is then in characters, not
              // bytes.
              std::u16string sWide( aText.begin(), aText.end() );
              return SQLExecDirectW( aStmt, (SQLWCHAR *)sWide.data(), (SQLINTEGER)sWide.size() ); } },
        { "SQLPrepareW", []( SQLHSTMT aStmt, const std::string & aText ) {
              std::u16string sWide( aText.begin(), aText.end() );
              return SQLPrepareW( aStmt, (SQLWCHAR *)sWide.data(), (SQLINTEGER)sWide.size() ); } },
    };
    for( const std::string & sText : sTexts )
    {
        // These two checks guard the test data itself. A NUL at the very end would fall under the
        // other rule, where it merely ends the text and the statement is accepted.
        ASSERT_NE( sText.find( '\0' ), std::string::npos );
        ASSERT_NE( sText.back(), '\0' );
        for( const Call & sCall : sCalls )
        {
            SCOPED_TRACE( std::string( sCall.mName ) + " of a text of " + std::to_string( sText.size() ) + " bytes" );
            size_t sBefore = LogSize();
            EXPECT_EQ( sCall.mRun( mStmt, sText ), SQL_ERROR );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY090" );
            EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
                       "Invalid string or buffer length : "
                       "The argument StatementText held a null character within its TextLength." );
            // An empty list means that the refusal came from the driver before anything was
            // written to the peer.
            EXPECT_EQ( NamesSince( sBefore ), std::vector<std::string>{} );
        }
    }

    /* nothing of the texts ran */
    ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "SELECT A FROM TNUL ORDER BY A" ), SQL_SUCCESS );
    EXPECT_EQ( FetchAll(), ( std::vector<std::string>{ "1", "2" } ) );
}

/*
 * A length that counts the text's terminator (sizeof of a literal, a
 * common habit) ends the text there: the NUL bytes at the end of the
 * length are no part of it, narrow or wide, executed or prepared; the
 * statement sent is the text before them.  A length of NUL bytes alone
 * is an empty text (HY090, nothing sent).
 */
TEST_F( ExecuteTest, NulBytesEndingTheGivenLengthEndTheText )
{
    ASSERT_EQ( ExecDirect( "CREATE TABLE TEND (A INTEGER)" ), SQL_NO_DATA ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    struct Call
    {
        const char * mName;
        // Set for the calls that merely prepare. Their row is inserted by the SQLExecute that the
        // loop adds.
        bool         mPrepared;
        SQLRETURN ( *mRun )( SQLHSTMT, const std::string & );
    };
    const Call sCalls[] = {
        { "SQLExecDirect", false, []( SQLHSTMT aStmt, const std::string & aText ) {
              return SQLExecDirect( aStmt, (SQLCHAR *)aText.data(), (SQLINTEGER)aText.size() ); } },
        { "SQLPrepare", true, []( SQLHSTMT aStmt, const std::string & aText ) {
              return SQLPrepare( aStmt, (SQLCHAR *)aText.data(), (SQLINTEGER)aText.size() ); } },
        { "SQLExecDirectW", false, []( SQLHSTMT aStmt, const std::string & aText ) {
              std::u16string sWide( aText.begin(), aText.end() );
              return SQLExecDirectW( aStmt, (SQLWCHAR *)sWide.data(), (SQLINTEGER)sWide.size() ); } },
        { "SQLPrepareW", true, []( SQLHSTMT aStmt, const std::string & aText ) {
              std::u16string sWide( aText.begin(), aText.end() );
              return SQLPrepareW( aStmt, (SQLWCHAR *)sWide.data(), (SQLINTEGER)sWide.size() ); } },
    };
    std::vector<std::string> sInserted;
    std::vector<std::string> sSent;
    // The counter gives each round a row of its own: four calls with two lengths each insert the
    // values 1 to 8.
    int                      sValue = 0;
    for( const Call & sCall : sCalls )
    {
        for( size_t sNuls : { (size_t)1, (size_t)3 } )
        {
            SCOPED_TRACE( std::string( sCall.mName ) + " with " + std::to_string( sNuls ) + " NUL bytes" );
            const std::string sStatement = "INSERT INTO TEND VALUES (" + std::to_string( ++sValue ) + ")";
            // The NUL bytes are part of the string's size, so the length given to the driver
            // counts them: for one NUL it is the length of the statement plus 1.
            ASSERT_EQ( sCall.mRun( mStmt, sStatement + std::string( sNuls, '\0' ) ), SQL_SUCCESS )
                << FirstMessage( SQL_HANDLE_STMT, mStmt );
            if( sCall.mPrepared == true )
            {
                ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            }
            sInserted.push_back( std::to_string( sValue ) );
            sSent.push_back( sStatement );
        }

        /* NUL bytes alone: nothing is left of the text */
        size_t sBefore = LogSize();
        // Once the trailing NUL bytes are taken off, the length of 2 becomes 0, so the call fails
        // with the same message as an explicit zero length.
        EXPECT_EQ( sCall.mRun( mStmt, std::string( 2, '\0' ) ), SQL_ERROR ) << sCall.mName;
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY090" ) << sCall.mName;
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
                   "Invalid string or buffer length : "
                   "The argument TextLength was less than or equal to 0 but not equal to SQL_NTS." ) << sCall.mName;
        EXPECT_EQ( NamesSince( sBefore ), std::vector<std::string>{} ) << sCall.mName;
    }

    /* the peer was given each text as it stands before its NUL bytes */
    std::vector<std::string> sGiven;
    // Direct and prepared texts are logged under different command names, so both lists are
    // joined. The joined order is not the order of sending, and the CREATE TABLE is in it too,
    // which is why each statement is searched for instead of comparing the lists.
    for( const std::string & sText : Accounts( "ExecDirect" ) )
    {
        sGiven.push_back( sText );
    }
    for( const std::string & sText : Accounts( "Prepare" ) )
    {
        sGiven.push_back( sText );
    }
    for( const std::string & sStatement : sSent )
    {
        EXPECT_NE( std::find( sGiven.begin(), sGiven.end(), sStatement ), sGiven.end() ) << sStatement;
    }

    ASSERT_EQ( ExecDirect( "SELECT A FROM TEND ORDER BY A" ), SQL_SUCCESS );
    // The rows 1 to 8 appear once each, so each accepted text ran exactly once and the refused
    // ones added nothing.
    EXPECT_EQ( FetchAll(), sInserted );
}

} // namespace

#include <zls.h>
#include <zlcc.h>

namespace
{

// Tests that a statement can be set up again after its server side is gone. The peer and the
// connection stay the same throughout, so one log shows the commands from before and after the
// failover, and the tests can count what was sent again.
class StatementFailoverTest : public StmtPeerTest
{
protected:
    std::string ConnectExtra() override { return "FAILOVER_TYPE=SELECT;"; }

    /*
     * zlsFailover on the session it was made on, as the connection's failover
     * calls it once the new session is up: the lost session's statement is
     * dropped on the server first, as the cut would have dropped it.
     */
    void FailOver()
    {
        stlErrorStack sErrorStack;

        STL_INIT_ERROR_STACK( &sErrorStack );
        // The id is read from the statement before zlsFailover runs, while it still names the old
        // statement on the server.
        ASSERT_EQ( zlccDeferFreeStmt( (zlcDbc *)mDbc, ( (zlsStmt *)mStmt )->mStmtId, SQL_DROP, &sErrorStack ),
                   STL_SUCCESS );
        ASSERT_EQ( zlsFailover( (zlsStmt *)mStmt, &sErrorStack ), STL_SUCCESS );
    }

    // Gives the text the query produces for a row, padded to five digits: row 5 is 00005.
    std::string NumberAt( int aRow )
    {
        char sText[16];
        snprintf( sText, sizeof( sText ), "%05d", aRow );
        return sText;
    }
};

TEST_F( StatementFailoverTest, ReestablishedCursorGoesOnFromTheRowReached )
{
    // The recursive query counts from 1 to 2500, so the value of each row is its own position, and
    // a skipped or repeated row shows at once. The result is also longer than a single fetch of
    // 1000 rows.
    const std::string sQuery = "WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 2500) "
                               "SELECT printf('%05d', X) AS N FROM C";
    SQLCHAR       sNumber[8];
    SQLLEN        sLength = 0;

    // Row 5 lies within the first 1000 rows asked for with the execution. Row 1500 lies beyond
    // them, so the cursor must be brought back to a place that the first fetch of the new
    // execution does not reach.
    for( int sStop : { 5, 1500 } )
    {
        SCOPED_TRACE( sStop );
        FreshStatementInState( 1 );
        ASSERT_EQ( ExecDirect( sQuery ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        // The column is bound once, before the failover. The fetches after it write to sNumber
        // without a new SQLBindCol, so the binding has to survive.
        ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sNumber, sizeof( sNumber ), &sLength ), SQL_SUCCESS );
        for( int sRow = 1; sRow <= sStop; sRow++ )
        {
            ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
        }

        // Counted anew in each round, because the log also holds the executions of the round
        // before.
        size_t sBefore = Accounts( "ExecDirect" ).size();
        // The assertions inside FailOver end just that method, so the macro is needed to stop the
        // test when one of them fails.
        ASSERT_NO_FATAL_FAILURE( FailOver() );
        EXPECT_EQ( Accounts( "ExecDirect" ).size(), sBefore + 1 );
        EXPECT_EQ( StmtState(), ZLS_STATE_S6 );

        /* the current row reads as before, and the fetch goes on after it */
        SQLCHAR sCurrent[8];
        // The row is read into a buffer of its own. sNumber still holds this row's text from
        // before the failover and would prove nothing.
        EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sCurrent, sizeof( sCurrent ), &sLength ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( std::string( (char *)sCurrent ), NumberAt( sStop ) );
        // For a stop at 1500 the first fetch must give 01501: the current row is not delivered
        // again and none is left out.
        for( int sRow = sStop + 1; sRow <= 2500; sRow++ )
        {
            ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << sRow;
            ASSERT_EQ( std::string( (char *)sNumber ), NumberAt( sRow ) );
        }
        EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
    }
}

TEST_F( StatementFailoverTest, PreparedStatementIsPreparedAgain )
{
    ASSERT_EQ( Prepare( "SELECT 'p' AS P" ), SQL_SUCCESS );
    ASSERT_NO_FATAL_FAILURE( FailOver() );
    // The whole log is counted: one Prepare from the test and one from the failover.
    EXPECT_EQ( Accounts( "Prepare" ).size(), 2u );
    // The statement had not been executed, so the failover stops at the prepared state and opens
    // no cursor.
    EXPECT_EQ( StmtState(), ZLS_STATE_S3 );
    EXPECT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
}

} // namespace
