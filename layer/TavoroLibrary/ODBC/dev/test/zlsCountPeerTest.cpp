/*
 * zlsCountPeerTest.cpp: the column and parameter counts a server answers
 * size the descriptors and the target-type records.  Against a peer that
 * answers a count outside what the statement can have, or more entries
 * than its message holds, the call fails with 08S01 at once (no wait for
 * bytes the server never sends), the link is closed, nothing is made from
 * the count and the process goes on.
 */
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

enum CountCall
{
    CALL_PREPARE,
    CALL_EXECDIRECT
};

struct CountCase
{
    const char * mName;
    const char * mFault;      /* the bad-count fault: kind and count */
    CountCall    mCall;
    const char * mSql;
    const char * mDetail;     /* what the protocol error says */
};

const char * const OUT_OF_RANGE = "Invalid communication protocol : a count out of range";
const char * const BEYOND_MESSAGE = "Invalid communication protocol : a count of more entries than its message holds";
const char * const PAST_MESSAGE = "Invalid communication protocol : a result reaches past the end of its message";

const CountCase COUNT_CASES[] = {
    { "ColumnsNegative", "columns:-1", CALL_PREPARE, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "ColumnsPastSixteenBits", "columns:32768", CALL_PREPARE, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "ColumnsSixteenBitsUnsigned", "columns:65536", CALL_PREPARE, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "ColumnsInt32Max", "columns:2147483647", CALL_PREPARE, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "ColumnsInt32Min", "columns:-2147483648", CALL_PREPARE, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "ParamsNegative", "params:-1", CALL_PREPARE, "SELECT 'a' AS X FROM DUAL WHERE 1 = ?", OUT_OF_RANGE },
    { "ParamsPastSixteenBits", "params:32768", CALL_PREPARE, "SELECT 'a' AS X FROM DUAL WHERE 1 = ?",
      OUT_OF_RANGE },
    { "ParamsInt32Max", "params:2147483647", CALL_PREPARE, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "ParamsOfAnExecDirect", "params:-7", CALL_EXECDIRECT, "DELETE FROM DUAL WHERE 1 = 0", OUT_OF_RANGE },
    { "TargetNegative", "target:-1", CALL_EXECDIRECT, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "TargetPastSixteenBits", "target:32768", CALL_EXECDIRECT, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "TargetInt32Max", "target:2147483647", CALL_EXECDIRECT, "SELECT 'a' AS X", OUT_OF_RANGE },
    { "TargetMoreThanTheMessage", "target:100", CALL_EXECDIRECT, "SELECT 'a' AS X", BEYOND_MESSAGE },
    /* the entries after the true one are read from the results behind it, until one runs past the message */
    { "TargetTwoMoreThanTheEntries", "target:3", CALL_EXECDIRECT, "SELECT 'a' AS X", PAST_MESSAGE },
    { "TargetMostColumnsInAShortMessage", "target:32767", CALL_EXECDIRECT, "SELECT 'a' AS X", BEYOND_MESSAGE },
};

class BadCountTest : public StmtPeerTest, public ::testing::WithParamInterface<CountCase>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        return { "--fault", std::string( "bad-count=" ) + GetParam().mFault };
    }
};

TEST_P( BadCountTest, BreaksTheLinkWithoutSizingAnythingByIt )
{
    const CountCase & sCase = GetParam();
    SQLHSTMT          sOther = SQL_NULL_HSTMT;
    zlsStmt         * sStmt = (zlsStmt *)mStmt;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOther ), SQL_SUCCESS );

    EXPECT_EQ( ( sCase.mCall == CALL_PREPARE ) ? Prepare( sCase.mSql ) : ExecDirect( sCase.mSql ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sCase.mDetail );
    EXPECT_EQ( StmtState(), ZLS_STATE_S1 );

    /* no record, parameter or column block was made from the count */
    EXPECT_LE( sStmt->mIrd.mCount, 1 );
    EXPECT_EQ( sStmt->mColumnBlocks, nullptr );
    EXPECT_LE( sStmt->mParamCount, 1 );

    /* the link is closed: the next statement learns it without a word to the server */
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mBroken, STL_TRUE );
    EXPECT_EQ( SQLExecDirect( sOther, (SQLCHAR *)"SELECT 'b' AS Y", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sOther ), "08S01" );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sOther ), SQL_SUCCESS );
    EXPECT_EQ( Accounts( "Prepare" ).size() + Accounts( "ExecDirect" ).size(), 1u );
}

INSTANTIATE_TEST_SUITE_P( Counts, BadCountTest, ::testing::ValuesIn( COUNT_CASES ),
                          []( const ::testing::TestParamInfo<CountCase> & aInfo ) { return aInfo.param.mName; } );

/* The highest counts the driver takes still work, so the bound is not set below them. */
class HighestCountTest : public StmtPeerTest
{
protected:
    std::vector<std::string> PeerArgs() override { return { "--fault", "bad-count=params:32767" }; }
};

TEST_F( HighestCountTest, TheLargestParameterCountIsTaken )
{
    ASSERT_EQ( Prepare( "DELETE FROM DUAL WHERE 1 = 0" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    SQLSMALLINT sCount = 0;
    EXPECT_EQ( SQLNumParams( mStmt, &sCount ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( sCount, 32767 );
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mBroken, STL_FALSE );
}

} // namespace
