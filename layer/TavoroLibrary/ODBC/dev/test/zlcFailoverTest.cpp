/*
 * zlcFailoverTest.cpp: connecting through the location service and failing
 * over between several listeners of one test peer.  Every listener writes
 * its port on its command-log lines, so the log tells which server each
 * attempt reached and in what order.
 */
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include "velPeer.h"
#include <zlTestSupport.h>
#include <zlc.h>

using namespace zltest;

namespace
{

zlcDbc * Dbc( SQLHDBC aDbc )
{
    return (zlcDbc *)aDbc;
}

struct LogLine
{
    std::string mName;
    std::string mText;
    int         mPort;
};

/* A peer with listeners 0 (the first) and 1.. (--server), and one connection made after it. */
class FailoverTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if( mDbc != SQL_NULL_HDBC )
        {
            if( Dbc( mDbc )->mState >= ZLC_STATE_CONNECTED )
            {
                Dbc( mDbc )->mState = ZLC_STATE_CONNECTED;
                SQLDisconnect( mDbc );
            }
            SQLFreeHandle( SQL_HANDLE_DBC, mDbc );
        }
        if( mEnv != SQL_NULL_HENV )
        {
            SQLFreeHandle( SQL_HANDLE_ENV, mEnv );
        }
        mPeer.stop();
        unlink( mLogPath.c_str() );
        /* a case table starts its next case afresh */
        mDbc = SQL_NULL_HDBC;
        mEnv = SQL_NULL_HENV;
    }

    /* Starts the peer; aDsnFile (after the ports are known) is the user data-source file. */
    void Start( const std::vector<std::string> & aArgs, bool aLocator = false )
    {
        char sTemplate[] = "/tmp/zlfailoverXXXXXX";
        int  sFd = mkstemp( sTemplate );

        ASSERT_GE( sFd, 0 );
        close( sFd );
        mLogPath = sTemplate;

        std::vector<std::string> sArgs = { "--user", "U1=secret", "--log", mLogPath };
        sArgs.insert( sArgs.end(), aArgs.begin(), aArgs.end() );
        ASSERT_TRUE( mPeer.start( sArgs, aLocator ) );
    }

    /* The environment reads the data-source files when it is made. */
    void MakeHandles( const std::string & aDsnFile = "" )
    {
        WriteUserDsnFile( aDsnFile );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &mDbc ), SQL_SUCCESS );
        RemoveDsnFiles();
    }

    int Port( int aListener ) { return ( aListener == 0 ) ? mPeer.port() : mPeer.serverPort( aListener - 1 ); }

    std::string Address( int aListener )
    {
        return "HOST=127.0.0.1:PORT=" + std::to_string( Port( aListener ) );
    }

    SQLRETURN DriverConnect( const std::string & aRest )
    {
        std::string sText = "HOST=127.0.0.1;PORT=" + std::to_string( Port( 0 ) ) + ";UID=u1;PWD=secret;" + aRest;
        return SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                 SQL_DRIVER_NOPROMPT );
    }

    std::vector<LogLine> Log()
    {
        std::vector<LogLine> sLines;

        for( const std::vector<std::string> & sFields : ReadPeerLog( mLogPath ) )
        {
            if( sFields.size() == 7 )
            {
                sLines.push_back( { sFields[2], sFields[5], std::stoi( sFields[6] ) } );
            }
        }
        return sLines;
    }

    /* The listeners that took each Connect command, in order. */
    std::vector<int> ConnectListeners()
    {
        std::vector<int> sOut;
        for( const LogLine & sLine : Log() )
        {
            if( sLine.mName == "Connect" )
            {
                for( int i = 0; i < 8; i++ )
                {
                    if( Port( i ) == sLine.mPort )
                    {
                        sOut.push_back( i );
                        break;
                    }
                }
            }
        }
        return sOut;
    }

    std::vector<std::string> Accounts( const std::string & aName, int aListener )
    {
        std::vector<std::string> sOut;
        for( const LogLine & sLine : Log() )
        {
            if( ( sLine.mName == aName ) && ( sLine.mPort == Port( aListener ) ) )
            {
                sOut.push_back( sLine.mText );
            }
        }
        return sOut;
    }

    /* The last command each of the first two listeners took. */
    std::vector<std::string> LastCommands()
    {
        std::vector<std::string> sLast( 2 );
        for( const LogLine & sLine : Log() )
        {
            sLast[( sLine.mPort == Port( 0 ) ) ? 0 : 1] = sLine.mName;
        }
        return sLast;
    }

    size_t CommandsOn( int aListener )
    {
        size_t sCount = 0;
        for( const LogLine & sLine : Log() )
        {
            sCount += ( sLine.mPort == Port( aListener ) ) ? 1 : 0;
        }
        return sCount;
    }

    velPeer     mPeer;
    std::string mLogPath;
    SQLHENV     mEnv = SQL_NULL_HENV;
    SQLHDBC     mDbc = SQL_NULL_HDBC;
};

std::string Locators( zlcDbc * aDbc )
{
    std::string          sOut;
    zlcAlternateServer * sServer;
    ZLL_RING_FOREACH( &aDbc->mAltServerRing, zlcAlternateServer, sServer )
    {
        sOut += std::string( sServer->mHost ) + ":" + std::to_string( sServer->mPort ) +
            ( sServer->mFromLocator ? "L " : " " );
    }
    return sOut;
}

/*
 * The service's first member takes the connection; the others become
 * alternates after the data source's own, and a second connect asks
 * afresh instead of adding them again.
 */
TEST_F( FailoverTest, LocatorDataSourceConnectsToTheFirstMemberAndKeepsTheOthersAsAlternates )
{
    for( const char * sOrder : { "little", "big" } )
    {
        SCOPED_TRACE( sOrder );
        Start( { "--server", "OPEN", "--server", "OPEN", "--lp-byte-order", sOrder,
                 "--lp-member", "M1=127.0.0.1:@1:/db/one", "--lp-member", "M2=127.0.0.1:@2",
                 "--lp-member", "M3=127.0.0.1:@0", "--lp-service", "SVC=M1,M2,M3" }, true );
        MakeHandles( "[LOC]\nHOST=127.0.0.1\nPORT=" + std::to_string( mPeer.locatorPort() ) + "\nSERVICE=SVC\n"
                     "[CLUSTER]\nLOCATOR_DSN=LOC\nHOST=127.0.0.1\nPORT=" + std::to_string( Port( 0 ) ) +
                     "\nUID=u1\nPWD=secret\nALTERNATE_SERVERS=(HOST=127.0.0.9:PORT=7)\n" );

        std::string sExpected = "127.0.0.9:7 127.0.0.1:" + std::to_string( Port( 2 ) ) + "L 127.0.0.1:" +
            std::to_string( Port( 0 ) ) + "L ";
        for( int sRound = 0; sRound < 2; sRound++ )
        {
            ASSERT_EQ( SQLConnect( mDbc, (SQLCHAR *)"CLUSTER", SQL_NTS, NULL, 0, NULL, 0 ), SQL_SUCCESS )
                << FirstMessage( SQL_HANDLE_DBC, mDbc );
            EXPECT_EQ( Locators( Dbc( mDbc ) ), sExpected ) << sRound;
            EXPECT_EQ( Dbc( mDbc )->mCurAltServer, nullptr );
            EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
        }
        EXPECT_EQ( ConnectListeners(), ( std::vector<int>{ 1, 1 } ) );
        size_t sLookups = 0;
        for( const LogLine & sLine : Log() )
        {
            sLookups += ( sLine.mName == "LP:GET_SERVICE" && sLine.mPort == mPeer.locatorPort() ) ? 1 : 0;
        }
        EXPECT_EQ( sLookups, 2u );
        TearDown();
    }
}

/*
 * A service may number its answer as it likes: whatever sequence the reply
 * carries, its member takes the connection of a data source that names no
 * host of its own.
 */
TEST_F( FailoverTest, LocatorReplyIsTakenWhateverItsSequence )
{
    for( const char * sFault : { "lp-wrong-sequence", "lp-sequence=0", "lp-sequence=2", "lp-sequence=-5",
                                 "lp-sequence=987654321" } )
    {
        SCOPED_TRACE( sFault );
        Start( { "--server", "OPEN", "--fault", sFault, "--lp-member", "M1=127.0.0.1:@1",
                 "--lp-service", "SVC=M1" }, true );
        MakeHandles( "[LOC]\nHOST=127.0.0.1\nPORT=" + std::to_string( mPeer.locatorPort() ) + "\nSERVICE=SVC\n"
                     "[CLUSTER]\nLOCATOR_DSN=LOC\nUID=u1\nPWD=secret\n" );

        EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"CLUSTER", SQL_NTS, NULL, 0, NULL, 0 ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_DBC, mDbc );
        EXPECT_EQ( ConnectListeners(), ( std::vector<int>{ 1 } ) );
        EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
        TearDown();
    }
}

/* A locator that never answers: after its wait (10 s, fixed) the data source's host takes the connection. */
TEST_F( FailoverTest, SilentLocatorFallsBackToTheDataSourceHostWithInformation )
{
    Start( { "--fault", "lp-silence", "--lp-member", "M1=127.0.0.1:@0", "--lp-service", "SVC=M1" }, true );
    MakeHandles( "[LOC]\nHOST=127.0.0.1\nPORT=" + std::to_string( mPeer.locatorPort() ) + "\nSERVICE=SVC\n"
                 "[CLUSTER]\nLOCATOR_DSN=LOC\nHOST=127.0.0.1\nPORT=" + std::to_string( Port( 0 ) ) +
                 "\nUID=u1\nPWD=secret\n" );

    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"CLUSTER", SQL_NTS, NULL, 0, NULL, 0 ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08S01" );
    EXPECT_EQ( ConnectListeners(), ( std::vector<int>{ 0 } ) );
}

/*
 * A first connect whose primary is down: the connect itself, then the
 * current server again (retry count 1), then each alternate twice.
 */
TEST_F( FailoverTest, FirstConnectTriesPrimaryThenEachAlternateInOrder )
{
    struct Case
    {
        const char *     mName;
        const char *     mStateB;
        SQLRETURN        mResult;
        std::vector<int> mListeners;
    };
    const Case sCases[] = {
        { "everything down", "DOWN", SQL_ERROR, { 0, 0, 1, 1, 2, 2 } },
        { "second alternate up", "OPEN", SQL_SUCCESS, { 0, 0, 1, 1, 2 } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        Start( { "--state", "DOWN", "--server", "DOWN", "--server", sCase.mStateB } );
        MakeHandles();
        EXPECT_EQ( DriverConnect( "CONNECTION_RETRY_COUNT=1;CONNECTION_RETRY_DELAY=0;ALTERNATE_SERVERS=(" +
                                  Address( 1 ) + "," + Address( 2 ) + ")" ), sCase.mResult )
            << FirstMessage( SQL_HANDLE_DBC, mDbc );
        EXPECT_EQ( ConnectListeners(), sCase.mListeners );
        EXPECT_EQ( Dbc( mDbc )->mInFailover, STL_FALSE );
        if( sCase.mResult == SQL_SUCCESS )
        {
            ASSERT_NE( Dbc( mDbc )->mCurAltServer, nullptr );
            EXPECT_EQ( Dbc( mDbc )->mCurAltServer->mPort, Port( 2 ) );
        }
        TearDown();
    }
}

/*
 * A session whose link drops at its first statement: with CONNECTION only
 * a first connect fails over and the statement reports the lost link; with
 * SELECT the driver reconnects to the alternate and runs the query there.
 */
TEST_F( FailoverTest, LostLinkFailsOverOnlyWhenTheTypeAsksForIt )
{
    struct Case
    {
        const char *     mType;
        SQLRETURN        mResult;
        const char *     mSqlState;
        std::vector<int> mListeners;
    };
    const Case sCases[] = {
        { "CONNECTION", SQL_ERROR, "08S01", { 0 } },
        { "SELECT", SQL_SUCCESS, "", { 0, 1 } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mType );
        /* PreHandshake, Handshake and Connect come first: the fourth command is the statement's */
        Start( { "--fault", "close-after=4", "--server", "OPEN" } );
        MakeHandles();
        ASSERT_EQ( DriverConnect( std::string( "FAILOVER_TYPE=" ) + sCase.mType + ";ALTERNATE_SERVERS=(" +
                                  Address( 1 ) + ")" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
        ASSERT_EQ( CommandsOn( 0 ), 3u );

        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT DUMMY FROM DUAL", SQL_NTS ), sCase.mResult );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), sCase.mSqlState );
        EXPECT_EQ( ConnectListeners(), sCase.mListeners );
        EXPECT_EQ( Dbc( mDbc )->mInFailover, STL_FALSE );
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        TearDown();
    }
}

TEST_F( FailoverTest, IsolationLevelAndTimeZoneSurviveASessionFailover )
{
    /* PreHandshake, Handshake, Connect and the two settings: the sixth command is the query's */
    Start( { "--fault", "close-after=6", "--server", "OPEN" } );
    MakeHandles();
    ASSERT_EQ( DriverConnect( "FAILOVER_TYPE=SESSION;ALTERNATE_SERVERS=(" + Address( 1 ) + ")" ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, (SQLPOINTER)SQL_TXN_SERIALIZABLE, 0 ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TIMEZONE, (SQLPOINTER) "+05:30", SQL_NTS ), SQL_SUCCESS );
    ASSERT_EQ( CommandsOn( 0 ), 5u );
    std::vector<std::string> sSettings = Accounts( "SetConnAttr", 0 );
    ASSERT_EQ( sSettings.size(), 2u );

    SQLHSTMT sStmt = SQL_NULL_HSTMT;
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT DUMMY FROM DUAL", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, sStmt );
    EXPECT_EQ( ConnectListeners(), ( std::vector<int>{ 0, 1 } ) );
    EXPECT_EQ( Accounts( "SetConnAttr", 1 ), sSettings );

    SQLUINTEGER sIsolation = 0;
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, &sIsolation, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sIsolation, (SQLUINTEGER)SQL_TXN_SERIALIZABLE );
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
}

/*
 * The answer to an autocommitted INSERT is cut off after the server ran
 * it: the reconnect succeeds, but the INSERT is not sent again, and the
 * call says its completion is unknown.
 */
TEST_F( FailoverTest, InsertWhoseAnswerWasLostIsNotRunTwice )
{
    /* the fourth command is the INSERT; the table is made through the alternate beforehand */
    Start( { "--fault", "close-mid-result=4", "--server", "OPEN" } );
    MakeHandles();
    {
        std::string sText = "HOST=127.0.0.1;PORT=" + std::to_string( Port( 1 ) ) + ";UID=u1;PWD=secret;";
        ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );
        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        ASSERT_NE( SQLExecDirect( sStmt, (SQLCHAR *)"CREATE TABLE ONCE (A INTEGER)", SQL_NTS ), SQL_ERROR );
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        ASSERT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
    }

    ASSERT_EQ( DriverConnect( "FAILOVER_TYPE=SESSION;ALTERNATE_SERVERS=(" + Address( 1 ) + ")" ), SQL_SUCCESS );
    SQLHSTMT sStmt = SQL_NULL_HSTMT;
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO ONCE VALUES (1)", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), "40003" );
    EXPECT_EQ( ConnectListeners(), ( std::vector<int>{ 1, 0, 1 } ) );

    /* the reconnected session counts the rows */
    SQLINTEGER sCount = -1;
    ASSERT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT COUNT(*) FROM ONCE", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, sStmt );
    ASSERT_EQ( SQLBindCol( sStmt, 1, SQL_C_SLONG, &sCount, 0, NULL ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( sStmt ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 1 );
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
}

/*
 * A server that takes every reconnect but drops the link at the same
 * command each time: a stand-alone parameter exchange fails over once,
 * repeats itself once on the new server, and then ends with the lost
 * link instead of going round the servers for ever.
 */
TEST_F( FailoverTest, ParameterExchangesFailOverOnceWhenEveryServerDropsThem )
{
    struct Case
    {
        const char                           * mName;
        std::function<SQLRETURN( SQLHSTMT )>   mCall;
        const char                           * mCommand;
    };
    const Case sCases[] = {
        { "NumParams", []( SQLHSTMT aStmt ) {
              SQLSMALLINT sCount = -1;
              /* an unknown count is asked of the server */
              ( (zlsStmt *)aStmt )->mParamCount = -1;
              return SQLNumParams( aStmt, &sCount ); }, "NumParams" },
        { "ParameterType", []( SQLHSTMT aStmt ) {
              SQLSMALLINT sDirection = 0;
              return zllExtendedDescribeParam( aStmt, 1, &sDirection, NULL, NULL, NULL, NULL ); }, "ParameterType" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        /*
         * PreHandshake, Handshake, Connect, the two statement attributes a failover sets again, then
         * Prepare, NumResultCols, NumParams and the autocommit: the exchange is the tenth command on
         * every connection.
         */
        Start( { "--fault", "close-after=10", "--server", "OPEN,close-after=10" } );
        MakeHandles();
        ASSERT_EQ( DriverConnect( "FAILOVER_TYPE=SESSION;ALTERNATE_SERVERS=(" + Address( 1 ) + ")" ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_DBC, mDbc );

        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_READ_ONLY, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_CURSOR_HOLDABLE, (SQLPOINTER)SQL_HOLDABLE, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLPrepare( sStmt, (SQLCHAR *)"SELECT DUMMY FROM DUAL WHERE DUMMY = ?", SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        ASSERT_EQ( CommandsOn( 0 ), 9u );

        EXPECT_EQ( sCase.mCall( sStmt ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), "08S01" );
        EXPECT_EQ( ConnectListeners(), ( std::vector<int>{ 0, 1 } ) );
        /* the exchange was the last command each server saw */
        EXPECT_EQ( LastCommands(), std::vector<std::string>( 2, sCase.mCommand ) );
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        TearDown();
    }
}


/*
 * A CloseCursor or a FreeStmt waits for the connection's next message and
 * is lost with the link that message meets: the call that queued it
 * succeeds at once, the carrying exchange fails over once and goes on on
 * the alternate, and the alternate never hears of the old session's
 * statement.
 */
TEST_F( FailoverTest, DeferredCommandOfALostLinkStaysWithIt )
{
    struct Case
    {
        const char                           * mName;
        bool                                   mExecuted;  /* the SELECT executed, its cursor open */
        int                                    mDropAt;    /* the deferred command on the first server */
        std::function<SQLRETURN( SQLHSTMT )>   mCall;
        const char                           * mCommand;
    };
    /* as above: the login, the two attributes, the prepare and its autocommit; the execution's four */
    const Case sCases[] = {
        { "CloseCursor", true, 14, []( SQLHSTMT aStmt ) { return SQLCloseCursor( aStmt ); }, "CloseCursor" },
        { "FreeStmt", false, 10, []( SQLHSTMT aStmt ) { return SQLFreeHandle( SQL_HANDLE_STMT, aStmt ); },
          "FreeStmt" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        Start( { "--fault", "close-after=" + std::to_string( sCase.mDropAt ), "--fault", "logins=1",
                 "--server", "OPEN,logins=1" } );
        MakeHandles();
        ASSERT_EQ( DriverConnect( "FAILOVER_TYPE=SESSION;ALTERNATE_SERVERS=(" + Address( 1 ) + ")" ),
                   SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );

        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        SQLHSTMT sCarrier = SQL_NULL_HSTMT;
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sCarrier ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_READ_ONLY, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_CURSOR_HOLDABLE, (SQLPOINTER)SQL_HOLDABLE, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLPrepare( sStmt, (SQLCHAR *)"SELECT DUMMY FROM DUAL", SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        if( sCase.mExecuted )
        {
            ASSERT_EQ( SQLExecute( sStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, sStmt );
        }
        ASSERT_EQ( CommandsOn( 0 ), (size_t)( sCase.mDropAt - 1 ) );

        /* nothing goes out by itself */
        EXPECT_EQ( sCase.mCall( sStmt ), SQL_SUCCESS );
        EXPECT_EQ( CommandsOn( 0 ), (size_t)( sCase.mDropAt - 1 ) );

        /* the next exchange carries it into the cut, fails over and is answered on the alternate */
        EXPECT_EQ( SQLExecDirect( sCarrier, (SQLCHAR *)"SELECT DUMMY FROM DUAL", SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sCarrier );
        EXPECT_EQ( ConnectListeners(), ( std::vector<int>{ 0, 1 } ) );
        EXPECT_EQ( Accounts( sCase.mCommand, 0 ).size(), 1u );
        EXPECT_EQ( Accounts( sCase.mCommand, 1 ).size(), 0u );
        EXPECT_EQ( Accounts( "ExecDirect", 1 ).size(), 1u );
        EXPECT_EQ( ( (zlcDbc *)mDbc )->mOwed.mDeferred, 0 );

        SQLFreeHandle( SQL_HANDLE_STMT, sCarrier );
        if( sCase.mExecuted )
        {
            SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        }
        TearDown();
    }
}

/*
 * Every exchange that repeats itself after a failover does so once: with
 * a server that drops it every time the call fails over once and ends
 * with the lost link; with a server that drops it once it succeeds on the
 * alternate.  Each listener takes one session only, so an exchange that
 * went on failing over would meet a refused login instead of hanging.
 */
TEST_F( FailoverTest, EveryRepeatedExchangeFailsOverOnceWhenEveryServerDropsIt )
{
    struct Case
    {
        const char                           * mName;
        bool                                   mPrepared;    /* SELECT prepared before the call */
        bool                                   mExecuted;    /* and executed, its cursor open */
        int                                    mDropAt;      /* the call's command on the first server */
        int                                    mDropAgainAt; /* and on the alternate */
        std::function<SQLRETURN( SQLHSTMT )>   mCall;
        const char                           * mCommand;
        SQLRETURN                              mLostResult;
    };
    /*
     * PreHandshake, Handshake, Connect and the two statement attributes come first on each
     * connection; a prepared statement adds Prepare, NumResultCols, NumParams and the autocommit.
     */
    const Case sCases[] = {
        { "Prepare", false, false, 6, 6, []( SQLHSTMT aStmt ) {
              return SQLPrepare( aStmt, (SQLCHAR *)"SELECT DUMMY FROM DUAL", SQL_NTS ); },
          "Prepare", SQL_ERROR },
        { "ExecDirect", false, false, 6, 6, []( SQLHSTMT aStmt ) {
              return SQLExecDirect( aStmt, (SQLCHAR *)"SELECT DUMMY FROM DUAL", SQL_NTS ); },
          "ExecDirect", SQL_ERROR },
        { "Execute", true, false, 10, 10, []( SQLHSTMT aStmt ) { return SQLExecute( aStmt ); },
          "Execute", SQL_ERROR },
        { "DescribeCol", true, false, 10, 10, []( SQLHSTMT aStmt ) {
              SQLCHAR     sName[32];
              SQLSMALLINT sNameLength = 0;
              SQLSMALLINT sType = 0;
              SQLULEN     sSize = 0;
              SQLSMALLINT sDigits = 0;
              SQLSMALLINT sNullable = 0;
              return SQLDescribeCol( aStmt, 1, sName, sizeof( sName ), &sNameLength, &sType, &sSize, &sDigits,
                                     &sNullable ); },
          "DescribeCol", SQL_ERROR },
        /* CloseCursor and FreeStmt are no exchanges of their own: DeferredCommandOfALostLinkStaysWithIt */
    };

    for( const Case & sCase : sCases )
    {
        for( bool sEveryTime : { true, false } )
        {
            SCOPED_TRACE( std::string( sCase.mName ) + ( sEveryTime ? " dropped every time" : " dropped once" ) );
            std::string sAgain = sEveryTime ? ",close-after=" + std::to_string( sCase.mDropAgainAt ) : "";
            Start( { "--fault", "close-after=" + std::to_string( sCase.mDropAt ), "--fault", "logins=1",
                     "--server", "OPEN,logins=1" + sAgain } );
            MakeHandles();
            ASSERT_EQ( DriverConnect( "FAILOVER_TYPE=SESSION;ALTERNATE_SERVERS=(" + Address( 1 ) + ")" ),
                       SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );

            SQLHSTMT sStmt = SQL_NULL_HSTMT;
            ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_READ_ONLY, 0 ),
                       SQL_SUCCESS );
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_CURSOR_HOLDABLE, (SQLPOINTER)SQL_HOLDABLE, 0 ), SQL_SUCCESS );
            if( sCase.mPrepared )
            {
                ASSERT_EQ( SQLPrepare( sStmt, (SQLCHAR *)"SELECT DUMMY FROM DUAL", SQL_NTS ), SQL_SUCCESS )
                    << FirstMessage( SQL_HANDLE_STMT, sStmt );
            }
            if( sCase.mExecuted )
            {
                ASSERT_EQ( SQLExecute( sStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, sStmt );
            }
            ASSERT_EQ( CommandsOn( 0 ), (size_t)( sCase.mDropAt - 1 ) );

            SQLRETURN sResult = sCase.mCall( sStmt );
            if( sEveryTime )
            {
                EXPECT_EQ( sResult, sCase.mLostResult );
                EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), "08S01" );
                /* the call's command was the last each server saw */
                EXPECT_EQ( LastCommands(), std::vector<std::string>( 2, sCase.mCommand ) );
            }
            else
            {
                EXPECT_EQ( sResult, SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, sStmt );
                EXPECT_EQ( Accounts( sCase.mCommand, 1 ).size(), 1u );
            }
            EXPECT_EQ( ConnectListeners(), ( std::vector<int>{ 0, 1 } ) );
            SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
            TearDown();
        }
    }
}

}  // namespace
