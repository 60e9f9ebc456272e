/*
 * zlsStmtIdPeerTest.cpp: statement ids are the server's to choose.  Against
 * a peer that hands out negative ids, a statement is prepared, executed,
 * fetched, closed and freed through the ODBC entry points, naming the
 * server's id in every command; a result that hands out the undefined
 * marker itself breaks the link with 08S01 and the process goes on.
 */
#include <set>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

/* A base of the peer's ids and the ids its first two statements get. */
struct IdCase
{
    const char * mName;
    stlInt64     mFirst;
    stlInt64     mSecond;
};

const IdCase ID_CASES[] = {
    { "Smallest", STL_INT64_MIN, STL_INT64_MIN + 1 },
    { "MinusTwo", STL_INT64_C( -2 ), STL_INT64_C( 0 ) },   /* the peer never hands out -1 */
    { "HighPartOnly", (stlInt64)STL_UINT64_C( 0xFFFF000000000000 ), (stlInt64)STL_UINT64_C( 0xFFFF000000000001 ) },
};

class NegativeStmtIdTest : public StmtPeerTest, public ::testing::WithParamInterface<IdCase>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        return { "--stmt-id-base", std::to_string( GetParam().mFirst ) };
    }

    zlsStmt * Stmt( SQLHSTMT aStmt ) { return (zlsStmt *)aStmt; }

    /* The ids (as the commands stood for them) of every logged command of one name. */
    std::vector<std::string> IdsOf( const std::string & aName )
    {
        std::vector<std::string> sIds;

        for( const std::vector<std::string> & sLine : Lines() )
        {
            if( sLine[2] == aName )
            {
                sIds.push_back( sLine[4] );
            }
        }
        return sIds;
    }

    std::set<std::string> IdSet( const std::string & aName )
    {
        std::vector<std::string> sIds = IdsOf( aName );

        return std::set<std::string>( sIds.begin(), sIds.end() );
    }
};

TEST_P( NegativeStmtIdTest, StatementLivesItsWholeLifeUnderTheServersId )
{
    const std::string sFirst = std::to_string( GetParam().mFirst );
    const std::string sSecond = std::to_string( GetParam().mSecond );
    SQLHSTMT          sOther = SQL_NULL_HSTMT;
    SQLINTEGER        sParam = 2;
    SQLLEN            sParamInd = 0;

    ASSERT_EQ( Prepare( "SELECT 'a' AS X UNION ALL SELECT 'b'" ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Stmt( mStmt )->mStmtId, GetParam().mFirst );
    for( int sRound = 0; sRound < 2; sRound++ )
    {
        SCOPED_TRACE( sRound );
        ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( FetchFirstColumn( mStmt ), ( std::vector<std::string>{ "a", "b" } ) );
        EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    }

    /* a second statement, executed directly with a parameter, gets the next id */
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOther ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( sOther, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sParam, 0,
                                 &sParamInd ), SQL_SUCCESS );
    ASSERT_EQ( SQLExecDirect( sOther, (SQLCHAR *)"SELECT 'c' AS Y FROM DUAL WHERE 1 < ?", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, sOther );
    EXPECT_EQ( Stmt( sOther )->mStmtId, GetParam().mSecond );
    EXPECT_EQ( FetchFirstColumn( sOther ), ( std::vector<std::string>{ "c" } ) );
    EXPECT_EQ( SQLFreeStmt( sOther, SQL_CLOSE ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sOther ), SQL_SUCCESS );

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
    mStmt = SQL_NULL_HSTMT;

    EXPECT_EQ( IdsOf( "Execute" ), ( std::vector<std::string>{ sFirst, sFirst } ) );
    EXPECT_EQ( IdSet( "Fetch" ), ( std::set<std::string>{ sFirst, sSecond } ) );

    /* the connection stays whole; its next message carries the two drops */
    EXPECT_EQ( Scalar( "SELECT 'ok' FROM DUAL" ), "ok" );
    EXPECT_EQ( IdSet( "FreeStmt" ), ( std::set<std::string>{ sFirst, sSecond } ) );
}

INSTANTIATE_TEST_SUITE_P( Ids, NegativeStmtIdTest, ::testing::ValuesIn( ID_CASES ),
                          []( const ::testing::TestParamInfo<IdCase> & aInfo ) { return aInfo.param.mName; } );

class UndefinedStmtIdTest : public StmtPeerTest
{
protected:
    std::vector<std::string> PeerArgs() override { return { "--fault", "undefined-sid" }; }

    /*
     * The first call that learns an id breaks the link with 08S01 and leaves
     * the statement without one; a statement allocated before finds the
     * link broken.
     */
    void FirstIdBreaksTheLink( bool aPrepare )
    {
        SQLHSTMT sOther = SQL_NULL_HSTMT;

        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOther ), SQL_SUCCESS );
        EXPECT_EQ( aPrepare ? Prepare( "SELECT 'a' AS X" ) : ExecDirect( "SELECT 'a' AS X" ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
                   "Invalid communication protocol : a result's statement id is the undefined marker" );
        EXPECT_EQ( ( (zlsStmt *)mStmt )->mStmtId, CML_STATEMENT_ID_UNDEFINED );
        EXPECT_EQ( StmtState(), ZLS_STATE_S1 );

        EXPECT_EQ( SQLExecDirect( sOther, (SQLCHAR *)"SELECT 'b' AS Y", SQL_NTS ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sOther ), "08S01" );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sOther ), SQL_SUCCESS );
        EXPECT_EQ( Accounts( aPrepare ? "Prepare" : "ExecDirect" ).size(), 1u );
        EXPECT_EQ( Accounts( aPrepare ? "ExecDirect" : "Prepare" ).size(), 0u );
    }
};

TEST_F( UndefinedStmtIdTest, TheUndefinedMarkerFromAPrepareBreaksTheLinkAndNothingElse )
{
    FirstIdBreaksTheLink( true );
}

TEST_F( UndefinedStmtIdTest, TheUndefinedMarkerFromAnExecDirectBreaksTheLinkAndNothingElse )
{
    FirstIdBreaksTheLink( false );
}

} // namespace
