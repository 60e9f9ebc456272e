/*
 * zlsPrepareTest.cpp: SQLPrepare against the test peer: the round trip
 * that learns the statement's kind, cursor properties and counts, the
 * states it leaves, cursor attributes the server changes, and server
 * answers outside the protocol's values, which close the link.
 */
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

// Each test drives the prepare path against a scripted peer and compares three views of one call:
// the return code and diagnostic the application gets, the fields of the statement and connection
// behind the handles, and the commands the peer logged. Rules scripts the peer's answers for texts
// that need unusual cursor properties or notices. To measure traffic, a test takes LogSize as a
// mark and later asks for the names logged since, so anything sent between mark and check is
// counted too. Broken links do not heal: a test that breaks one has to reconnect before it goes
// on.
class PrepareTest : public StmtPeerTest
{
protected:
    std::string Rules() override
    {
        // The values outside the protocol are 7 for the sensitivity, 9 for the hold flag, and -5
        // and 199 as character set numbers, one negative and one positive. The texts are matched
        // by the tests below, so a text changed here must be changed there as well.
        return R"({"statements": [
            {"match": "SELECT WITHOUT HOLD", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
             "rows": [["h"]], "without_hold": 1},
            {"match": "SELECT ODD SENSITIVITY", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
             "rows": [["s"]], "sensitivity": 7},
            {"match": "SELECT ODD HOLD FLAG", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
             "rows": [["f"]], "without_hold": 9},
            {"match": "SELECT UPDATABLE", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
             "rows": [["u"]], "updatable": 1},
            {"match": "UPDATE NEGATIVE CHARSET", "row_count": 1, "notices": [{"kind": 3, "number": -5}]},
            {"match": "UPDATE UNKNOWN CHARSET", "row_count": 1, "notices": [{"kind": 3, "number": 199}]}
        ]})";
    }


    // The cast holds because the handle is the address of the driver's own struct; a handle handed
    // out by a driver manager could not be read this way.
    zlsStmt * Stmt() { return (zlsStmt *)mStmt; }
    zlcDbc  * Dbc()  { return (zlcDbc *)mDbc; }
};

TEST_F( PrepareTest, PrepareInAutocommitLearnsTheCountsAndCommitsAfterwards )
{
    size_t sBefore = LogSize();

    ASSERT_EQ( Prepare( "SELECT 'a' AS X, 'b' AS Y FROM DUAL WHERE 1 = ?" ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The counts are fetched before the Transaction command. With autocommit off the same kind of
    // prepare logs the first three names and stops there.
    EXPECT_EQ( NamesSince( sBefore ),
               ( std::vector<std::string>{ "Prepare", "NumResultCols", "NumParams", "Transaction" } ) );
    // S3 is the prepared state of a statement with a result; one without a result lands in S2.
    EXPECT_EQ( StmtState(), ZLS_STATE_S3 );
    EXPECT_EQ( Stmt()->mPrepared, STL_TRUE );
    EXPECT_EQ( Stmt()->mParamCount, 1 );
    // The commit that ended the prepare leaves the connection outside a transaction.
    EXPECT_EQ( Dbc()->mState, ZLC_STATE_STATEMENT );

    /* the counts came with the prepare: no further exchange */
    SQLSMALLINT sCount = -1;
    // The mark moves behind the prepare and is not renewed below, so the later checks cover
    // SQLNumResultCols and both describe calls together.
    sBefore = LogSize();
    EXPECT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 2 );
    EXPECT_EQ( LogSize(), sBefore );

    /* the description is read once, in one message for both columns */
    SQLCHAR     sName[16];
    SQLSMALLINT sNameLength = 0;
    SQLSMALLINT sType = 0;
    // Column 2 is asked for first: the driver still fetches both descriptions, which gives two
    // DescribeCol entries from one call.
    EXPECT_EQ( SQLDescribeCol( mStmt, 2, sName, sizeof( sName ), &sNameLength, &sType, NULL, NULL, NULL ),
               SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_STREQ( (char *)sName, "Y" );
    EXPECT_EQ( sType, SQL_VARCHAR );
    EXPECT_EQ( NamesSince( sBefore ), ( std::vector<std::string>{ "DescribeCol", "DescribeCol" } ) );
    EXPECT_EQ( SQLDescribeCol( mStmt, 1, sName, sizeof( sName ), &sNameLength, &sType, NULL, NULL, NULL ),
               SQL_SUCCESS );
    EXPECT_STREQ( (char *)sName, "X" );
    // Still two entries since the mark: column 1 was answered from what the call for column 2 had
    // brought.
    EXPECT_EQ( NamesSince( sBefore ).size(), 2u );
}

TEST_F( PrepareTest, StatementWithoutResultIsPreparedInStateTwo )
{
    EXPECT_EQ( Prepare( "DELETE FROM DUAL WHERE 1 = 0" ), SQL_SUCCESS );
    EXPECT_EQ( StmtState(), ZLS_STATE_S2 );

    SQLSMALLINT sCount = -1;
    EXPECT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 0 );

    // The condition 1 = 0 matches no row, and ODBC 3 reports a searched delete that touches
    // nothing as SQL_NO_DATA. It counts as executed all the same, hence S4 and not an error state.
    EXPECT_EQ( SQLExecute( mStmt ), SQL_NO_DATA );
    EXPECT_EQ( StmtState(), ZLS_STATE_S4 );
}

TEST_F( PrepareTest, CursorWithoutHoldInAutocommitLeavesNoOpenCursor )
{
    ASSERT_EQ( Prepare( "SELECT WITHOUT HOLD" ), SQL_SUCCESS );
    // There is one result column, yet the state is S2 and not S3: in autocommit a cursor that does
    // not outlive the commit cannot be left open for fetching.
    EXPECT_EQ( StmtState(), ZLS_STATE_S2 );
    EXPECT_EQ( Stmt()->mHoldability, 0 );

    SQLSMALLINT sCount = -1;
    EXPECT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 1 );

    EXPECT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( StmtState(), ZLS_STATE_S4 );
    // Execution ended in S4, without a cursor, so the fetch is refused as an invalid cursor state.
    EXPECT_EQ( SQLFetch( mStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "24000" );
}

TEST_F( PrepareTest, ConcurrencyTheServerCannotGiveIsReportedAndTheApplicationsValueKept )
{
    SQLULEN sConcurrency = 0;

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_LOCK, 0 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );

    // The second round proves that the wish survives the first. Had the server's read-only value
    // overwritten the saved SQL_CONCUR_LOCK, round 1 would ask for read-only, get it, and return
    // plain SQL_SUCCESS.
    for( int sRound = 0; sRound < 2; sRound++ )
    {
        SCOPED_TRACE( sRound );
        EXPECT_EQ( Prepare( "SELECT 'r' AS R" ), SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01S02" );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), "Option value changed" );
        EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_CONCURRENCY, &sConcurrency, 0, NULL ), SQL_SUCCESS );
        EXPECT_EQ( sConcurrency, (SQLULEN)SQL_CONCUR_READ_ONLY );
        // Two fields are at work: SQLGetStmtAttr shows the value in force, while mSavedConcurrency
        // keeps what the application set for the next prepare.
        EXPECT_EQ( Stmt()->mSavedConcurrency, SQL_CONCUR_LOCK );
    }

    /* an updatable cursor is what was asked for: no warning */
    EXPECT_EQ( Prepare( "SELECT UPDATABLE" ), SQL_SUCCESS );
    EXPECT_EQ( Stmt()->mConcurrency, SQL_CONCUR_LOCK );
}

/* A value outside the protocol from the server: the statement fails, the link is closed, the process goes on. */
TEST_F( PrepareTest, ValuesOutsideTheProtocolBreakTheLinkNotTheProcess )
{
    const char * const sFlag = "Invalid communication protocol : a cursor property outside the values the protocol defines";
    const char * const sCharset = "Invalid communication protocol : a character set notice outside the catalogue";
    // mPrepare selects the entry point, Prepare or ExecDirect. The cursor property cases run
    // through both, since either call learns the properties; the notice cases run through
    // ExecDirect.
    const struct
    {
        const char * mSql;
        bool         mPrepare;
        const char * mMessage;
    } sCases[] = {
        { "SELECT ODD SENSITIVITY", true, sFlag },
        { "SELECT ODD SENSITIVITY", false, sFlag },
        { "SELECT ODD HOLD FLAG", true, sFlag },
        { "SELECT ODD HOLD FLAG", false, sFlag },
        { "UPDATE NEGATIVE CHARSET", false, sCharset },
        { "UPDATE UNKNOWN CHARSET", false, sCharset },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( std::string( sCase.mSql ) + ( sCase.mPrepare ? " prepared" : " executed" ) );
        // The case before left its link closed, so without a new connection this one would fail
        // with 08S01 for the wrong reason.
        Reconnect();

        EXPECT_EQ( sCase.mPrepare ? Prepare( sCase.mSql ) : ExecDirect( sCase.mSql ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sCase.mMessage );
        EXPECT_EQ( StmtState(), ZLS_STATE_S1 );

        /* the link is closed: the next call learns it without a word to the server */
        EXPECT_EQ( Dbc()->mBroken, STL_TRUE );
        size_t sBefore = LogSize();
        EXPECT_EQ( Prepare( "SELECT 'ok' AS K" ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
        EXPECT_EQ( LogSize(), sBefore );
    }

    /* a new connection goes on */
    Reconnect();
    EXPECT_EQ( Prepare( "SELECT 'ok' AS K" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( SQLExecute( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
}

TEST_F( PrepareTest, ServerErrorLeavesTheStatementAllocatedAndTheLinkInStep )
{
    // A good prepare comes first so that the failing one has something to undo: the statement must
    // fall from S3 back to S1, not merely stay there.
    ASSERT_EQ( Prepare( "SELECT 'a' AS A" ), SQL_SUCCESS );
    EXPECT_EQ( StmtState(), ZLS_STATE_S3 );

    EXPECT_EQ( Prepare( "SELEC nothing" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "42000" );
    EXPECT_EQ( StmtState(), ZLS_STATE_S1 );
    // The text of the failed prepare is kept, not the one of the last prepare that worked.
    EXPECT_STREQ( Stmt()->mSqlText, "SELEC nothing" );

    // If part of the failed exchange were left unread, this prepare would take it for its own
    // answer. Success and a count of 1 show that the replies still match the requests.
    EXPECT_EQ( Prepare( "SELECT 'b' AS B" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    SQLSMALLINT sCount = -1;
    EXPECT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 1 );
}

TEST_F( PrepareTest, ManualCommitPrepareSendsNoCommit )
{
    // Autocommit is switched off before the mark is taken, so whatever that call sends stays out
    // of the comparison.
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    ASSERT_EQ( Prepare( "SELECT 'a' AS A" ), SQL_SUCCESS );
    EXPECT_EQ( NamesSince( sBefore ), ( std::vector<std::string>{ "Prepare", "NumResultCols", "NumParams" } ) );
}

TEST_F( PrepareTest, WidePrepareTakesCharactersOrTheTerminator )
{
    std::u16string sSql = u"SELECT 'x\u00fc' AS W";

    ASSERT_EQ( SQLPrepareW( mStmt, (SQLWCHAR *)sSql.c_str(), SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The peer gets UTF-8: the single UTF-16 unit 00FC arrives as the two bytes C3 BC.
    EXPECT_EQ( Accounts( "Prepare" ).back(), "SELECT 'x\xc3\xbc' AS W" );

    /* a length in characters cuts the text there */
    ASSERT_EQ( SQLPrepareW( mStmt, (SQLWCHAR *)u"SELECT 1 garbage", 8 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // Six letters, a blank and a digit make 8 characters. A length taken as bytes would have cut
    // the UTF-16 text after four characters, at SELE.
    EXPECT_EQ( Accounts( "Prepare" ).back(), "SELECT 1" );

    // Zero is refused as a length, not taken as an empty text, and it has its own state: HY090 for
    // the length, HY009 for the missing pointer below.
    EXPECT_EQ( SQLPrepareW( mStmt, (SQLWCHAR *)u"SELECT 1", 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY090" );
    EXPECT_EQ( SQLPrepareW( mStmt, NULL, SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY009" );
}

} // namespace
