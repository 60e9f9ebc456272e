/*
 * zlsExecuteTest.cpp: SQLExecDirect and SQLExecute against the test peer:
 * the chain of commands one execution writes, row counts, autocommit and
 * manual commit, errors inside a chain, and the state and argument checks.
 */
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

class ExecuteTest : public StmtPeerTest
{
};

TEST_F( ExecuteTest, SelectInAutocommitWritesOneChainClosedByACommit )
{
    size_t sBefore = LogSize();

    ASSERT_EQ( ExecDirect( "SELECT 'a' AS X" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( NamesSince( sBefore ),
               ( std::vector<std::string>{ "ExecDirect", "NumParams", "TargetTypeWithName", "Fetch", "Transaction" } ) );
    EXPECT_EQ( ( (zlsStmt *)mStmt )->mStmtState, ZLS_STATE_S5 );

    SQLSMALLINT sCount = -1;
    EXPECT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 1 );
}

} // namespace
