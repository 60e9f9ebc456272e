/*
 * zliMarkerPeerTest.cpp: every value an application binds reaches its
 * marker, against the test peer: texts with optimizer hints and comments
 * run with the statement handle reused, and a marker with no value bound
 * for it is 07002 with nothing sent.
 */
#include <functional>
#include <string>
#include <vector>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

#define ZLI_TEST_UNBOUND_MESSAGE \
    "COUNT field incorrect : The number of parameters specified in SQLBindParameter was less than the number of parameters in the SQL statement."

class MarkerPeerTest : public StmtPeerTest
{
protected:
    void SetUp() override
    {
        StmtPeerTest::SetUp();
        ASSERT_EQ( ExecDirect( "CREATE TABLE MT (A INTEGER, B VARCHAR(8))" ), SQL_NO_DATA );
        for( int i = 1; i <= 4; i++ )
        {
            ASSERT_EQ( ExecDirect( "INSERT INTO MT VALUES (" + std::to_string( i ) + ", 'r" + std::to_string( i ) +
                                   "')" ), SQL_SUCCESS );
        }
    }

    /* The keys left in MT, in order. */
    std::string Keys()
    {
        SQLHSTMT    sStmt = SQL_NULL_HSTMT;
        std::string sKeys;

        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT A FROM MT ORDER BY A", SQL_NTS ), SQL_SUCCESS );
        for( const std::string & sKey : FetchFirstColumn( sStmt ) )
        {
            sKeys += ( sKeys.empty() ? "" : "," ) + sKey;
        }
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        return sKeys;
    }
};

/*
 * An application binds a value, runs a text, binds the next value and runs
 * it again on the same handle: each run deletes the row of its own value,
 * whatever hint and comments the text holds.
 */
TEST_F( MarkerPeerTest, AReusedHandleDeletesTheRowOfItsOwnValueThroughHintsAndComments )
{
    const char * sTexts[] = {
        "DELETE /*+ X *//* why */ FROM MT WHERE A = ?",
        "DELETE /*+ INDEX(MT 'a*/:b') -- */ :x\n */ FROM MT WHERE A = :v",
        "DELETE /*+ INDEX(MT :h) */ FROM MT WHERE A = :v /* c */",
        "DELETE FROM MT /* ? */ WHERE A = ? // :x",
    };
    SQLINTEGER sKey = 0;

    for( const char * sText : sTexts )
    {
        SCOPED_TRACE( sText );
        FreshStatementInState( 1 );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "DELETE FROM MT" ), SQL_SUCCESS );
        for( int i = 1; i <= 3; i++ )
        {
            ASSERT_EQ( ExecDirect( "INSERT INTO MT VALUES (" + std::to_string( i ) + ", 'r')" ), SQL_SUCCESS );
        }

        sKey = 1;
        EXPECT_EQ( ExecDirect( sText ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( Keys(), "2,3" );
        sKey = 2;
        EXPECT_EQ( ExecDirect( sText ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( Keys(), "3" );
    }
}

/* A host variable written in a hint is no parameter: the one value goes to the variable after it. */
TEST_F( MarkerPeerTest, AVariableInAHintTakesNoValue )
{
    SQLINTEGER sKey = 3;

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
               SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "SELECT /*+ INDEX(MT :h) */ B FROM MT WHERE A = :v" ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( FetchFirstColumn( mStmt ), std::vector<std::string>{ "r3" } );
    ASSERT_EQ( SQLFreeStmt( mStmt, SQL_UNBIND ), SQL_SUCCESS );
    ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );

    ASSERT_EQ( Prepare( "SELECT /*+ INDEX(MT \"I:h\") */ B FROM MT WHERE A = :v" ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    SQLSMALLINT sCount = -1;
    ASSERT_EQ( SQLNumParams( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 1 );
    sKey = 2;
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( FetchFirstColumn( mStmt ), std::vector<std::string>{ "r2" } );
}

/*
 * A text with a marker run with no value bound for it: never bound, fewer
 * bound than markers, a hole among them, or after SQL_RESET_PARAMS.  ODBC
 * answers 07002 and nothing goes to the server; an ExecDirect counts the
 * text's markers, a prepared statement the server's count.
 */
TEST_F( MarkerPeerTest, AMarkerWithoutAValueIsRefusedBeforeAnythingIsSent )
{
    SQLINTEGER sKey = 2;
    SQLLEN     sAtExec = SQL_DATA_AT_EXEC;
    struct Case
    {
        const char *                    mName;
        std::function<void()>           mBind;       /* on a fresh statement */
        bool                            mPrepared;   /* SQLPrepare before the binding, SQLExecute after */
        const char *                    mSql;
    };
    const auto sNone = []() {};
    const auto sFirst = [&]() {
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
    };
    const auto sSecond = [&]() {
        ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
    };
    const auto sReset = [&]() {
        sFirst();
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    };
    const auto sFirstAtExecution = [&]() {
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, (SQLPOINTER)1, 0,
                                     &sAtExec ), SQL_SUCCESS );
    };
    const Case sCases[] = {
        { "never bound", sNone, false, "DELETE FROM MT WHERE A = ?" },
        { "never bound, a host variable", sNone, false, "DELETE FROM MT WHERE A = :v" },
        { "never bound, after a hint", sNone, false, "DELETE /*+ X *//* why */ FROM MT WHERE A = ?" },
        { "one of two", sFirst, false, "DELETE FROM MT WHERE A = ? OR B = ?" },
        { "the second of two", sSecond, false, "DELETE FROM MT WHERE A = ? OR A = ?" },
        { "after SQL_RESET_PARAMS", sReset, false, "DELETE FROM MT WHERE A = ?" },
        { "one of two, the first at execution", sFirstAtExecution, false, "DELETE FROM MT WHERE A = ? OR B = ?" },
        { "prepared, never bound", sNone, true, "DELETE FROM MT WHERE A = ?" },
        { "prepared, one of two", sFirst, true, "DELETE FROM MT WHERE A = :v OR A = :w" },
        { "prepared, after SQL_RESET_PARAMS", sReset, true, "DELETE FROM MT WHERE A = ?" },
        { "prepared, one of two, the first at execution", sFirstAtExecution, true,
          "DELETE FROM MT WHERE A = ? OR B = ?" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        FreshStatementInState( 1 );
        if( sCase.mPrepared )
        {
            ASSERT_EQ( Prepare( sCase.mSql ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        }
        sCase.mBind();
        int    sStateBefore = StmtState();
        size_t sSent = LogSize();

        EXPECT_EQ( sCase.mPrepared ? SQLExecute( mStmt ) : ExecDirect( sCase.mSql ), SQL_ERROR );
        EXPECT_EQ( LogSize(), sSent );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "07002" );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), ZLI_TEST_UNBOUND_MESSAGE );
        EXPECT_EQ( StmtState(), sStateBefore );
        EXPECT_EQ( Keys(), "1,2,3,4" );
    }

    /* once every marker has its value, the same statement runs */
    FreshStatementInState( 1 );
    ASSERT_EQ( Prepare( "DELETE FROM MT WHERE A = ?" ), SQL_SUCCESS );
    sFirst();
    EXPECT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Keys(), "1,3,4" );
}

/* A prepared statement that ran with its value runs no more once SQL_RESET_PARAMS dropped it. */
TEST_F( MarkerPeerTest, ResetParamsBetweenTwoExecutionsRefusesTheSecond )
{
    SQLINTEGER sKey = 4;

    ASSERT_EQ( Prepare( "DELETE /*+ X */ FROM MT WHERE A = :v" ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Keys(), "1,2,3" );

    ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    sKey = 1;
    EXPECT_EQ( SQLExecute( mStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "07002" );
    EXPECT_EQ( Keys(), "1,2,3" );
}

} // namespace
