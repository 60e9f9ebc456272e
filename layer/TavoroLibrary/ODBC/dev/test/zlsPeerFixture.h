/*
 * zlsPeerFixture.h: a statement connected to the test peer, for the
 * prepare, execute, fetch and GetData tests.  The peer's command log
 * tells what the driver sent; a rules file scripts the peer's answers.
 */
#ifndef _ZLS_PEER_FIXTURE_H_
#define _ZLS_PEER_FIXTURE_H_ 1

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include "velPeer.h"
#include <functional>
#include <zlTestSupport.h>
#include <zlDef.h>

namespace zltest
{

class StmtPeerTest : public EnvFixture
{
protected:
    /* Extra peer options and the rules, set by a derived fixture before SetUp. */
    virtual std::string Rules() { return ""; }
    virtual std::vector<std::string> PeerArgs() { return {}; }
    virtual std::string ConnectExtra() { return ""; }

    void SetUp() override
    {
        mLogPath = TempPath( "zlslog" );
        std::vector<std::string> sArgs = { "--user", "U1=secret", "--log", mLogPath };
        std::string sRules = Rules();
        if( sRules.empty() == false )
        {
            mRulesPath = TempPath( "zlsrules" );
            std::ofstream( mRulesPath, std::ios::trunc ) << sRules;
            sArgs.push_back( "--rules" );
            sArgs.push_back( mRulesPath );
        }
        for( const std::string & sArg : PeerArgs() )
        {
            sArgs.push_back( sArg );
        }
        ASSERT_TRUE( mPeer.start( sArgs ) );
        EnvFixture::SetUp();
        ConnectWithStatement();
    }

    void ConnectWithStatement()
    {
        std::string sIn = "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) + ";UID=u1;PWD=secret;" +
                          ConnectExtra();
        ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_DBC, mDbc );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &mStmt ), SQL_SUCCESS );
    }

    /* A new session with a fresh statement, after the link was dropped. */
    void Reconnect()
    {
        if( mStmt != SQL_NULL_HSTMT )
        {
            SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
            mStmt = SQL_NULL_HSTMT;
        }
        SQLDisconnect( mDbc );
        ConnectWithStatement();
    }

    void TearDown() override
    {
        if( mStmt != SQL_NULL_HSTMT )
        {
            SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
            mStmt = SQL_NULL_HSTMT;
        }
        if( mDbc != SQL_NULL_HDBC )
        {
            SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_ROLLBACK );
            SQLDisconnect( mDbc );
        }
        EnvFixture::TearDown();
        mPeer.stop();
        /* the peer logs what the driver sent against the protocol's rules; any of it is a fault */
        ExpectNoProtocolError( mLogPath );
        unlink( mLogPath.c_str() );
        if( mRulesPath.empty() == false )
        {
            unlink( mRulesPath.c_str() );
        }
    }

    static std::string TempPath( const char * aStem )
    {
        std::string sTemplate = std::string( "/tmp/" ) + aStem + "XXXXXX";
        int         sFd = mkstemp( sTemplate.data() );

        EXPECT_GE( sFd, 0 );
        close( sFd );
        return sTemplate;
    }

    SQLRETURN ExecDirect( const std::string & aSql )
    {
        return SQLExecDirect( mStmt, (SQLCHAR *)aSql.c_str(), SQL_NTS );
    }

    SQLRETURN Prepare( const std::string & aSql )
    {
        return SQLPrepare( mStmt, (SQLCHAR *)aSql.c_str(), SQL_NTS );
    }

    /*
     * A fresh statement taken to one of the ODBC states: 1 allocated,
     * 2 prepared without result, 3 prepared query, 4 executed without
     * result, 5 cursor open, 6 positioned on a row.
     */
    void FreshStatementInState( int aState )
    {
        if( mStmt != SQL_NULL_HSTMT )
        {
            SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
            mStmt = SQL_NULL_HSTMT;
        }
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &mStmt ), SQL_SUCCESS );

        switch( aState )
        {
            case 2:
                ASSERT_EQ( Prepare( "DELETE FROM DUAL WHERE 1 = 0" ), SQL_SUCCESS );
                break;
            case 3:
                ASSERT_EQ( Prepare( "SELECT 'a' AS X UNION ALL SELECT 'b'" ), SQL_SUCCESS );
                break;
            case 4:
                ASSERT_EQ( ExecDirect( "DELETE FROM DUAL WHERE 1 = 0" ), SQL_NO_DATA );
                break;
            case 5:
                ASSERT_EQ( ExecDirect( "SELECT 'a' AS X UNION ALL SELECT 'b'" ), SQL_SUCCESS );
                break;
            case 6:
                ASSERT_EQ( ExecDirect( "SELECT 'a' AS X UNION ALL SELECT 'b'" ), SQL_SUCCESS );
                ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
                break;
            default:
                break;
        }
    }

    /* One row of a table of refused calls: the state it starts from, the call and what it reports. */
    struct RefusedCall
    {
        const char                 * mName;
        int                          mState;
        std::function<SQLRETURN()>   mCall;
        SQLRETURN                    mReturn;
        const char                 * mSqlState;
        const char                 * mMessage;
    };

    void CheckRefusedCalls( const std::vector<RefusedCall> & aCases )
    {
        for( const RefusedCall & sCase : aCases )
        {
            SCOPED_TRACE( sCase.mName );
            FreshStatementInState( sCase.mState );
            int sStateBefore = StmtState();
            EXPECT_EQ( sCase.mCall(), sCase.mReturn );
            if( sCase.mSqlState != nullptr )
            {
                EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
                EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sCase.mMessage );
            }
            if( sCase.mReturn == SQL_ERROR )
            {
                EXPECT_EQ( StmtState(), sStateBefore );
            }
        }
    }

    int StmtState();

    /* The first column of the first row of a query, as text on a statement of its own; "NULL" for NULL. */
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

    /* Every row of a one-column text result of aStmt, fetched into a bound buffer. */
    static std::vector<std::string> FetchFirstColumn( SQLHSTMT aStmt )
    {
        std::vector<std::string> sRows;
        SQLCHAR                  sBuffer[64];
        SQLLEN                   sIndicator = 0;
        SQLRETURN                sReturn;

        EXPECT_EQ( SQLBindCol( aStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sIndicator ), SQL_SUCCESS );
        while( ( sReturn = SQLFetch( aStmt ) ) == SQL_SUCCESS )
        {
            sRows.push_back( (char *)sBuffer );
        }
        EXPECT_EQ( sReturn, SQL_NO_DATA ) << FirstSqlState( SQL_HANDLE_STMT, aStmt ) << FirstMessage( SQL_HANDLE_STMT, aStmt );
        return sRows;
    }

    /* The logged command names (and their accounts), in order. */
    std::vector<std::string> Names()
    {
        std::vector<std::string> sNames;

        for( const std::vector<std::string> & sLine : Lines() )
        {
            sNames.push_back( sLine[2] );
        }
        return sNames;
    }

    std::vector<std::string> Accounts( const std::string & aName )
    {
        std::vector<std::string> sTexts;

        for( const std::vector<std::string> & sLine : Lines() )
        {
            if( sLine[2] == aName )
            {
                sTexts.push_back( ( sLine.size() >= 6 ) ? sLine[5] : "" );
            }
        }
        return sTexts;
    }

    /* The names logged after the first aSkip lines (the login). */
    std::vector<std::string> NamesSince( size_t aSkip )
    {
        std::vector<std::string> sNames = Names();

        return std::vector<std::string>( sNames.begin() + std::min( aSkip, sNames.size() ), sNames.end() );
    }

    size_t LogSize() { return Names().size(); }

    std::vector<std::vector<std::string>> Lines()
    {
        std::vector<std::vector<std::string>> sLines;

        for( const std::vector<std::string> & sFields : ReadPeerLog( mLogPath ) )
        {
            if( sFields.size() >= 5 )
            {
                sLines.push_back( sFields );
            }
        }
        return sLines;
    }

    velPeer     mPeer;
    std::string mLogPath;
    std::string mRulesPath;
    SQLHSTMT    mStmt = SQL_NULL_HSTMT;
};

/* How the peer talks: its byte order and packet size; suites of long values run in every form. */
struct PeerWire
{
    const char * mName;
    const char * mByteOrder;
    const char * mPacketSize;
};

inline const std::vector<PeerWire> & PeerWires()
{
    static const std::vector<PeerWire> sWires = {
        { "Little", "little", "1024" },
        { "Big", "big", "1024" },
        { "SmallPackets", "little", "64" },
    };
    return sWires;
}

inline std::string PeerWireName( const ::testing::TestParamInfo<PeerWire> & aInfo )
{
    return aInfo.param.mName;
}

inline int StmtPeerTest::StmtState()
{
    return ( (zlsStmt *)mStmt )->mStmtState;
}

} // namespace zltest

#endif /* _ZLS_PEER_FIXTURE_H_ */
