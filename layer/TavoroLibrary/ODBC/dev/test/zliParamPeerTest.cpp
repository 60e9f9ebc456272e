/*
 * zliParamPeerTest.cpp: parameters against the test peer, in both byte
 * orders and with 64-byte packets: the BindType, BindData and
 * GetOutBindData commands an execution writes, output values in the
 * application's buffers, and describing parameters.
 */
#include <cstring>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

/* How the peer talks: its byte order and packet size. */
struct PeerWire
{
    const char * mName;
    const char * mByteOrder;
    const char * mPacketSize;
};

const PeerWire gWires[] = {
    { "Little", "little", "1024" },
    { "Big", "big", "1024" },
    { "SmallPackets", "little", "64" },
};

class ParamPeerTest : public StmtPeerTest, public ::testing::WithParamInterface<PeerWire>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        return { "--byte-order", GetParam().mByteOrder, "--packet-size", GetParam().mPacketSize };
    }

    void SetUp() override
    {
        StmtPeerTest::SetUp();
        ASSERT_EQ( ExecDirect( "CREATE TABLE T (A INTEGER, B VARCHAR(10), C DOUBLE, D VARCHAR(10))" ), SQL_NO_DATA );
        ASSERT_EQ( ExecDirect( "INSERT INTO T VALUES (7, 'abc', 2.5, NULL)" ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "CREATE TABLE N (A INTEGER, B INTEGER, C INTEGER)" ), SQL_NO_DATA );
    }

    size_t Count( const std::string & aName )
    {
        std::vector<std::string> sNames = Names();

        return (size_t)std::count( sNames.begin(), sNames.end(), aName );
    }

    std::string Scalar( const std::string & aSql )
    {
        SQLHSTMT  sStmt = SQL_NULL_HSTMT;
        SQLCHAR   sBuffer[64] = { 0 };
        SQLLEN    sIndicator = 0;

        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)aSql.c_str(), SQL_NTS ), SQL_SUCCESS );
        EXPECT_EQ( SQLFetch( sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLGetData( sStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sIndicator ), SQL_SUCCESS );
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        return ( sIndicator == SQL_NULL_DATA ) ? "NULL" : (char *)sBuffer;
    }
};

TEST_P( ParamPeerTest, SelectIntoFillsOutputBuffersAndPadsChar )
{
    SQLINTEGER sA = 0;
    SQLCHAR    sB[16];
    SQLDOUBLE  sC = 0;
    SQLCHAR    sD[16] = "untouched";
    SQLLEN     sIndA = 0;
    SQLLEN     sIndB = 0;
    SQLLEN     sIndC = 0;
    SQLLEN     sIndD = 0;

    std::memset( sB, 'z', sizeof( sB ) );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sA, 0, &sIndA ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_CHAR, 8, 0, sB, sizeof( sB ), &sIndB ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_OUTPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &sC, 0, &sIndC ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 4, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, sD, sizeof( sD ),
                                 &sIndD ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    ASSERT_EQ( ExecDirect( "SELECT A, B, C, D INTO ?, ?, ?, ? FROM T" ), SQL_SUCCESS )
        << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    EXPECT_EQ( sA, 7 );
    EXPECT_EQ( std::string( (char *)sB ), "abc     " );
    EXPECT_EQ( sIndB, 8 );
    EXPECT_EQ( sC, 2.5 );
    EXPECT_EQ( sIndD, SQL_NULL_DATA );
    EXPECT_STREQ( (char *)sD, "untouched" );

    std::vector<std::string> sNames = NamesSince( sBefore );
    EXPECT_EQ( std::vector<std::string>( sNames.begin(), sNames.begin() + 4 ),
               std::vector<std::string>( 4, "BindType" ) );
    EXPECT_EQ( Count( "GetOutBindData" ), 4u );
    EXPECT_EQ( Count( "BindData" ), 0u );
    /* a CHAR output goes to the server as a VARCHAR of the largest size */
    EXPECT_EQ( Accounts( "BindType" )[1], "param=2 io=4 type=10 arg1=4000 arg2=-2147483648 unit=1 interval=0" );
}

TEST_P( ParamPeerTest, PreparedSelectIntoReadsOutputsAtEachExecute )
{
    SQLINTEGER sA = 0;
    SQLLEN     sIndA = 0;

    ASSERT_EQ( Prepare( "SELECT A INTO ? FROM T" ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sA, 0, &sIndA ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( sA, 7 );
    EXPECT_EQ( Count( "BindType" ), 1u );

    /* the same binding again, and an unchanged execution: no BindType goes out */
    sA = 0;
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sA, 0, &sIndA ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( sA, 7 );
    EXPECT_EQ( Count( "BindType" ), 1u );
    EXPECT_EQ( Count( "GetOutBindData" ), 2u );
}

TEST_P( ParamPeerTest, NullOutputWithoutIndicatorIsAnError )
{
    SQLCHAR sD[16] = "untouched";

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, sD, sizeof( sD ), NULL ),
               SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT D INTO ? FROM T" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "22002" );
    EXPECT_STREQ( (char *)sD, "untouched" );
}

TEST_P( ParamPeerTest, SelectIntoWithoutRowLeavesOutputs )
{
    SQLINTEGER sA = -3;
    SQLLEN     sIndA = 99;

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sA, 0, &sIndA ),
               SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT A INTO ? FROM T WHERE A = 8" ), SQL_NO_DATA );
    EXPECT_EQ( sA, -3 );
}

TEST_P( ParamPeerTest, InputOutputAndInOutSendThreeSectionsAndTwoGetOuts )
{
    SQLINTEGER sValues[3] = { 0, 0, 0 };
    SQLLEN     sInd[3] = { SQL_NULL_DATA, 0, SQL_NULL_DATA };

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValues[0], 0,
                                 &sInd[0] ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValues[1], 0,
                                 &sInd[1] ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValues[2], 0,
                                 &sInd[2] ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    ASSERT_EQ( ExecDirect( "INSERT INTO N VALUES (?, ?, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( NamesSince( sBefore ),
               ( std::vector<std::string>{ "BindType", "BindType", "BindType", "BindData", "ExecDirect",
                                           "GetOutBindData", "GetOutBindData", "NumParams", "TargetTypeWithName",
                                           "Fetch", "Transaction" } ) );
    EXPECT_EQ( Accounts( "BindData" ).back(), "params=3 rows=1 types=2,-,2" );
    EXPECT_EQ( sInd[1], SQL_NULL_DATA );
    EXPECT_EQ( sInd[2], SQL_NULL_DATA );
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM N WHERE A IS NULL AND B IS NULL AND C IS NULL" ), "1" );
}

TEST_P( ParamPeerTest, ANewArraySizeSendsEveryTypeAgain )
{
    SQLINTEGER   sValues[2] = { 0, 0 };
    SQLLEN       sInd[2] = { SQL_NULL_DATA, SQL_NULL_DATA };
    SQLUSMALLINT sStatus[2] = { 9, 9 };

    ASSERT_EQ( Prepare( "INSERT INTO N (A, B) VALUES (?, ?)" ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues, 0, sInd ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues, 0, sInd ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Count( "BindType" ), 2u );

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Count( "BindType" ), 4u );
    EXPECT_EQ( sStatus[0], SQL_PARAM_SUCCESS );
    EXPECT_EQ( sStatus[1], SQL_PARAM_SUCCESS );
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM N" ), "4" );
}

TEST_P( ParamPeerTest, NumParamsAndDescribeParamAnswerWithoutAnExchange )
{
    SQLSMALLINT sCount = -1;
    SQLSMALLINT sType = 0;
    SQLULEN     sSize = 0;
    SQLSMALLINT sDigits = -1;
    SQLSMALLINT sNullable = -1;

    FreshStatementInState( 1 );
    EXPECT_EQ( SQLNumParams( mStmt, &sCount ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Function sequence error : The function was called prior to calling SQLPrepare or SQLExecDirect for the "
               "StatementHandle." );
    EXPECT_EQ( SQLDescribeParam( mStmt, 1, &sType, &sSize, &sDigits, &sNullable ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );

    ASSERT_EQ( Prepare( "INSERT INTO N (A, B) VALUES (?, ?)" ), SQL_SUCCESS );
    size_t sBefore = LogSize();
    EXPECT_EQ( SQLNumParams( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 2 );
    EXPECT_EQ( SQLNumParams( mStmt, NULL ), SQL_SUCCESS );

    ASSERT_EQ( SQLDescribeParam( mStmt, 2, &sType, &sSize, &sDigits, &sNullable ), SQL_SUCCESS );
    EXPECT_EQ( sType, SQL_VARCHAR );
    EXPECT_EQ( sSize, 4000u );
    EXPECT_EQ( sDigits, 0 );
    EXPECT_EQ( sNullable, SQL_NULLABLE );
    EXPECT_EQ( SQLDescribeParam( mStmt, 1, NULL, NULL, NULL, NULL ), SQL_SUCCESS );
    EXPECT_EQ( LogSize(), sBefore );

    EXPECT_EQ( SQLDescribeParam( mStmt, 3, &sType, &sSize, &sDigits, &sNullable ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Invalid descriptor index : The value specified for the argument ParameterNumber was greater than the "
               "number of parameters in the associated SQL statement." );
    EXPECT_EQ( SQLDescribeParam( mStmt, 0, &sType, &sSize, &sDigits, &sNullable ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Invalid descriptor index : The value specified for the argument ParameterNumber is less than 1." );

    ( (zlsStmt *)mStmt )->mDbc->mEnableDescribeParam = 0;
    EXPECT_EQ( SQLDescribeParam( mStmt, 1, &sType, &sSize, &sDigits, &sNullable ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "IM001" );

    /* an unknown count is asked of the server once */
    ( (zlsStmt *)mStmt )->mParamCount = -1;
    EXPECT_EQ( SQLNumParams( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 2 );
    EXPECT_EQ( NamesSince( sBefore ), std::vector<std::string>{ "NumParams" } );
}

INSTANTIATE_TEST_SUITE_P( Wires, ParamPeerTest, ::testing::ValuesIn( gWires ),
                          []( const ::testing::TestParamInfo<PeerWire> & aInfo ) { return aInfo.param.mName; } );

} // namespace
