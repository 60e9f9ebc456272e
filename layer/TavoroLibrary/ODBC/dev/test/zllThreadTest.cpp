/*
 * zllThreadTest.cpp: the driver used from several threads at once: the
 * client character set looked up without touching the application's
 * locale, and one connection shared by threads, each call on it waiting
 * for the connection's API lock and giving the answer it gives alone.
 */
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "zlsPeerFixture.h"
#include <zld.h>

namespace
{

using namespace zltest;

/*
 * Client character set
 */

/* An environment variable set (or removed, with NULL) for one test and put back afterwards. */
class ScopedEnv
{
public:
    ScopedEnv( const char * aName, const char * aValue ) : mName( aName )
    {
        const char * sOld = getenv( aName );

        mOld = ( sOld == NULL ) ? std::nullopt : std::optional<std::string>( sOld );
        Put( aValue );
    }
    ~ScopedEnv() { Put( mOld.has_value() ? mOld->c_str() : NULL ); }
private:
    void Put( const char * aValue )
    {
        ( aValue == NULL ) ? unsetenv( mName.c_str() ) : setenv( mName.c_str(), aValue, 1 );
    }
    std::string                mName;
    std::optional<std::string> mOld;
};

/* The C library's name of the environment's codeset, from its locale program. */
std::string OracleCodeset()
{
    FILE *      sPipe = popen( "locale charmap 2>/dev/null", "r" );
    char        sLine[128] = { 0 };
    std::string sName;

    if( sPipe == NULL )
    {
        ADD_FAILURE() << "locale charmap";
        return "";
    }
    if( fgets( sLine, sizeof( sLine ), sPipe ) != NULL )
    {
        sName = sLine;
    }
    EXPECT_EQ( pclose( sPipe ), 0 );
    while( ( sName.empty() == false ) && ( sName.back() == '\n' ) )
    {
        sName.pop_back();
    }
    return sName;
}

/*
 * The character set is taken from the locale the environment names, the
 * same in every test of this program: the lookup is made once.
 */
class DefaultCharacterSetTest : public ::testing::Test
{
protected:
    DefaultCharacterSetTest()
        : mNoFixedCharset( "VELLUMBASE_NLS_CHARACTERSET", NULL ),
          mLocale( "LC_ALL", "C.UTF-8" )
    {
    }

    void SetUp() override
    {
        mProcessLocale = setlocale( LC_ALL, NULL );
        ASSERT_NE( setlocale( LC_ALL, "C" ), nullptr );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );

        std::string sName = OracleCodeset();
        stlErrorStack sErrorStack;
        STL_INIT_ERROR_STACK( &sErrorStack );
        ASSERT_EQ( dtlGetCharacterSet( sName.c_str(), &mExpected, &sErrorStack ), STL_SUCCESS ) << sName;
    }

    void TearDown() override
    {
        SQLFreeHandle( SQL_HANDLE_ENV, mEnv );
        setlocale( LC_ALL, mProcessLocale.c_str() );
    }

    ScopedEnv         mNoFixedCharset;
    ScopedEnv         mLocale;
    std::string       mProcessLocale;
    SQLHENV           mEnv = SQL_NULL_HENV;
    dtlCharacterSetID mExpected = DTL_CHARACTERSET_MAX;
};

TEST_F( DefaultCharacterSetTest, AConnectionTakesTheEnvironmentsCodesetAndLeavesTheProcessLocale )
{
    SQLHDBC sDbc = SQL_NULL_HDBC;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &sDbc ), SQL_SUCCESS );
    EXPECT_STREQ( setlocale( LC_CTYPE, NULL ), "C" );
    EXPECT_STREQ( setlocale( LC_ALL, NULL ), "C" );
    EXPECT_EQ( ( (zlcDbc *)sDbc )->mClientCharset, mExpected );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ), SQL_SUCCESS );
}

TEST_F( DefaultCharacterSetTest, ConnectionsAllocatedByManyThreadsAtOnceAllGetIt )
{
    const int             sThreads = 4;
    const int             sRounds = 25;
    std::atomic<int>      sWrong( 0 );
    std::vector<std::thread> sWorkers;

    for( int t = 0; t < sThreads; t++ )
    {
        sWorkers.emplace_back( [&]()
        {
            for( int i = 0; i < sRounds; i++ )
            {
                SQLHDBC sDbc = SQL_NULL_HDBC;

                if( ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &sDbc ) != SQL_SUCCESS ) ||
                    ( ( (zlcDbc *)sDbc )->mClientCharset != mExpected ) ||
                    ( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ) != SQL_SUCCESS ) )
                {
                    sWrong++;
                }
            }
        } );
    }
    for( std::thread & sWorker : sWorkers )
    {
        sWorker.join();
    }

    EXPECT_EQ( sWrong.load(), 0 );
    EXPECT_STREQ( setlocale( LC_ALL, NULL ), "C" );
}

/*
 * One connection shared by threads
 */
class SharedConnectionTest : public StmtPeerTest
{
protected:
    /* Gives a handle an error record, leaving its state as it is. */
    void PlantRecord( SQLSMALLINT aHandleType, SQLHANDLE aHandle )
    {
        if( aHandleType == SQL_HANDLE_DBC )
        {
            ASSERT_EQ( SQLSetConnectAttr( aHandle, 9999, NULL, 0 ), SQL_ERROR );
        }
        else
        {
            ASSERT_EQ( SQLSetStmtAttr( aHandle, 9999, NULL, 0 ), SQL_ERROR );
        }
        ASSERT_EQ( RecordCount( aHandleType, aHandle ), 1 );
    }

    /* Read from the area itself: the entry points would wait for the lock. */
    static stlInt32 RecordCount( SQLSMALLINT aHandleType, SQLHANDLE aHandle )
    {
        return zldDiagGetArea( aHandleType, aHandle )->mRecCount;
    }

    /* The message text of mStmt's first record as SQLGetDiagRec gives it. */
    std::string FirstRecordText()
    {
        SQLCHAR     sState[6];
        SQLCHAR     sMessage[512] = { 0 };
        SQLINTEGER  sNative = 0;
        SQLSMALLINT sLength = 0;

        EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 1, sState, &sNative, sMessage, sizeof( sMessage ),
                                  &sLength ), SQL_SUCCESS );
        return (char *)sMessage;
    }

    /* A statement of its own with the open cursor of a two-row query. */
    SQLHSTMT OpenCursor( const std::string & aFirst, const std::string & aSecond )
    {
        SQLHSTMT    sStmt = SQL_NULL_HSTMT;
        std::string sSql = "SELECT '" + aFirst + "' AS X UNION ALL SELECT '" + aSecond + "'";

        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS ), SQL_SUCCESS );
        return sStmt;
    }
};

TEST_F( SharedConnectionTest, EveryCallWaitsForTheConnectionAndLeavesItsDiagnosticsToTheHolder )
{
    zlcDbc    * sDbc = (zlcDbc *)mDbc;
    SQLHSTMT    sSpare = SQL_NULL_HSTMT;
    SQLCHAR     sText[512];
    SQLCHAR     sState[6];
    SQLWCHAR    sWide[64];
    SQLSMALLINT sLength = 0;
    SQLINTEGER  sValue = 0;
    SQLLEN      sIndicator = 0;
    SQLUSMALLINT sSupported = 0;

    struct Case
    {
        const char               * mName;
        int                        mState;        /* of mStmt, see FreshStatementInState */
        SQLSMALLINT                mClearedType;  /* whose diagnostics the call clears; 0: none */
        std::function<SQLRETURN()> mCall;
        SQLRETURN                  mReturn;
    };
    const std::vector<Case> sCases =
    {
        { "SQLGetConnectAttr", 1, SQL_HANDLE_DBC,
          [&]{ return SQLGetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, &sValue, 0, NULL ); }, SQL_SUCCESS },
        { "SQLGetInfo", 1, SQL_HANDLE_DBC,
          [&]{ return SQLGetInfo( mDbc, SQL_DRIVER_NAME, sText, sizeof( sText ), &sLength ); }, SQL_SUCCESS },
        { "SQLGetInfoW", 1, SQL_HANDLE_DBC,
          [&]{ return SQLGetInfoW( mDbc, SQL_DRIVER_NAME, sWide, sizeof( sWide ), &sLength ); }, SQL_SUCCESS },
        { "SQLGetFunctions", 1, SQL_HANDLE_DBC,
          [&]{ return SQLGetFunctions( mDbc, SQL_API_SQLFETCH, &sSupported ); }, SQL_SUCCESS },
        { "SQLAllocHandle", 1, SQL_HANDLE_DBC,
          [&]{ return SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sSpare ); }, SQL_SUCCESS },
        { "SQLEndTran", 1, SQL_HANDLE_DBC,
          [&]{ return SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ); }, SQL_SUCCESS },
        { "SQLGetDiagRec on the connection", 1, 0,
          [&]{ SQLINTEGER n; return SQLGetDiagRec( SQL_HANDLE_DBC, mDbc, 1, sState, &n, sText, sizeof( sText ),
                                                   &sLength ); },
          SQL_SUCCESS },
        { "SQLGetDiagField on the connection", 1, 0,
          [&]{ return SQLGetDiagField( SQL_HANDLE_DBC, mDbc, 0, SQL_DIAG_NUMBER, &sValue, 0, NULL ); }, SQL_SUCCESS },
        { "SQLFetch", 5, SQL_HANDLE_STMT, [&]{ return SQLFetch( mStmt ); }, SQL_SUCCESS },
        { "SQLGetData", 6, SQL_HANDLE_STMT,
          [&]{ return SQLGetData( mStmt, 1, SQL_C_CHAR, sText, sizeof( sText ), &sIndicator ); }, SQL_SUCCESS },
        { "SQLCloseCursor", 5, SQL_HANDLE_STMT, [&]{ return SQLCloseCursor( mStmt ); }, SQL_SUCCESS },
        { "SQLFreeStmt", 5, SQL_HANDLE_STMT, [&]{ return SQLFreeStmt( mStmt, SQL_CLOSE ); }, SQL_SUCCESS },
        { "SQLRowCount", 4, SQL_HANDLE_STMT, [&]{ SQLLEN n; return SQLRowCount( mStmt, &n ); }, SQL_SUCCESS },
        { "SQLExecDirect", 1, SQL_HANDLE_STMT,
          [&]{ return SQLExecDirect( mStmt, (SQLCHAR *)"SELECT 'q' AS X", SQL_NTS ); }, SQL_SUCCESS },
        { "SQLPrepareW", 1, SQL_HANDLE_STMT,
          [&]{ SQLWCHAR sSql[] = { 'S', 'E', 'L', 'E', 'C', 'T', ' ', '1', 0 };
               return SQLPrepareW( mStmt, sSql, SQL_NTS ); }, SQL_SUCCESS },
        { "SQLGetDiagRec on the statement", 5, 0,
          [&]{ SQLINTEGER n; return SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 1, sState, &n, sText, sizeof( sText ),
                                                   &sLength ); },
          SQL_SUCCESS },
        { "SQLFreeHandle", 5, 0, [&]{ SQLRETURN r = SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
                                      mStmt = SQL_NULL_HSTMT;
                                      return r; }, SQL_SUCCESS },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        FreshStatementInState( sCase.mState );
        PlantRecord( SQL_HANDLE_DBC, mDbc );
        PlantRecord( SQL_HANDLE_STMT, mStmt );

        SQLHANDLE         sCleared = ( sCase.mClearedType == SQL_HANDLE_DBC ) ? (SQLHANDLE)mDbc : (SQLHANDLE)mStmt;
        std::atomic<bool> sStarted( false );
        std::atomic<bool> sDone( false );
        SQLRETURN         sReturn = SQL_INVALID_HANDLE;

        /* another call holds the connection: this one neither ends nor touches what that call owns */
        zllAcquireLock( &sDbc->mApiLock );
        std::thread sThread( [&]{ sStarted = true; sReturn = sCase.mCall(); sDone = true; } );
        while( sStarted.load() == false )
        {
            std::this_thread::yield();
        }
        for( int i = 0; ( i < 2000 ) && ( sDone.load() == false ); i++ )
        {
            std::this_thread::yield();
        }
        EXPECT_FALSE( sDone.load() );
        if( sCase.mClearedType != 0 )
        {
            EXPECT_EQ( RecordCount( sCase.mClearedType, sCleared ), 1 );
        }
        zllReleaseLock( &sDbc->mApiLock );
        sThread.join();

        EXPECT_EQ( sReturn, sCase.mReturn ) << FirstSqlState( SQL_HANDLE_DBC, mDbc );
        if( sSpare != SQL_NULL_HSTMT )
        {
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sSpare ), SQL_SUCCESS );
            sSpare = SQL_NULL_HSTMT;
        }
    }
}

TEST_F( SharedConnectionTest, ThreadsOnOneConnectionEachGetTheirOwnResults )
{
    const int   sThreads = 4;
    const int   sRounds = 20;
    SQLCHAR     sDriverName[64] = { 0 };
    SQLWCHAR    sDriverNameW[64] = { 0 };
    SQLINTEGER  sAutocommit = 0;
    SQLCHAR     sDateFormat[64] = { 0 };

    /* what the calls answer on one thread */
    ASSERT_EQ( SQLGetInfo( mDbc, SQL_DRIVER_NAME, sDriverName, sizeof( sDriverName ), NULL ), SQL_SUCCESS );
    ASSERT_EQ( SQLGetInfoW( mDbc, SQL_DRIVER_NAME, sDriverNameW, sizeof( sDriverNameW ), NULL ), SQL_SUCCESS );
    ASSERT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, &sAutocommit, 0, NULL ), SQL_SUCCESS );
    ASSERT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, sDateFormat, sizeof( sDateFormat ), NULL ),
               SQL_SUCCESS );

    std::vector<std::string> sFailures[sThreads];
    std::vector<std::thread> sWorkers;

    for( int t = 0; t < sThreads; t++ )
    {
        sWorkers.emplace_back( [&, t]()
        {
            std::vector<std::string> & sFailed = sFailures[t];

            for( int i = 0; i < sRounds; i++ )
            {
                SQLCHAR     sName[64] = { 0 };
                SQLWCHAR    sNameW[64] = { 0 };
                SQLCHAR     sFormat[64] = { 0 };
                SQLINTEGER  sValue = -1;
                std::string sFirst = "t" + std::to_string( t ) + "r" + std::to_string( i );

                if( ( SQLGetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, &sValue, 0, NULL ) != SQL_SUCCESS ) ||
                    ( sValue != sAutocommit ) )
                {
                    sFailed.push_back( sFirst + " autocommit" );
                }
                if( ( SQLGetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, sFormat, sizeof( sFormat ), NULL )
                      != SQL_SUCCESS ) ||
                    ( std::string( (char *)sFormat ) != (char *)sDateFormat ) )
                {
                    sFailed.push_back( sFirst + " date format" );
                }
                if( ( SQLGetInfo( mDbc, SQL_DRIVER_NAME, sName, sizeof( sName ), NULL ) != SQL_SUCCESS ) ||
                    ( std::string( (char *)sName ) != (char *)sDriverName ) )
                {
                    sFailed.push_back( sFirst + " driver name" );
                }
                if( ( SQLGetInfoW( mDbc, SQL_DRIVER_NAME, sNameW, sizeof( sNameW ), NULL ) != SQL_SUCCESS ) ||
                    ( memcmp( sNameW, sDriverNameW, sizeof( sNameW ) ) != 0 ) )
                {
                    sFailed.push_back( sFirst + " wide driver name" );
                }

                SQLHSTMT sStmt = OpenCursor( sFirst, "second" );
                std::vector<std::string> sRows = FetchFirstColumn( sStmt );
                if( sRows != std::vector<std::string>{ sFirst, "second" } )
                {
                    sFailed.push_back( sFirst + " rows" );
                }
                if( SQLCloseCursor( sStmt ) != SQL_SUCCESS )
                {
                    sFailed.push_back( sFirst + " close" );
                }
                if( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ) != SQL_SUCCESS )
                {
                    sFailed.push_back( sFirst + " free" );
                }
            }
        } );
    }
    for( std::thread & sWorker : sWorkers )
    {
        sWorker.join();
    }

    for( int t = 0; t < sThreads; t++ )
    {
        EXPECT_TRUE( sFailures[t].empty() ) << t << ": " << sFailures[t].front();
    }

    /* only the fixture's statement is left, and the connection works on */
    EXPECT_EQ( Scalar( "SELECT 'after' AS X" ), "after" );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
    mStmt = SQL_NULL_HSTMT;
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mState, ZLC_STATE_CONNECTED );
}

TEST_F( SharedConnectionTest, DiagnosticsReadWhileAnotherThreadClosesTheCursorAreWholeRecords )
{
    const int         sRounds = 200;
    std::atomic<bool> sStop( false );
    std::atomic<int>  sBadRecords( 0 );
    std::string       sExpected;
    std::string       sFirstBad;

    /* the record a close without a cursor leaves */
    ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_ERROR );
    sExpected = FirstRecordText();
    ASSERT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "24000" );

    std::thread sReader( [&]()
    {
        while( sStop.load() == false )
        {
            SQLCHAR     sState[6] = { 0 };
            SQLCHAR     sMessage[512] = { 0 };
            SQLINTEGER  sNative = 0;
            SQLSMALLINT sLength = 0;
            SQLRETURN   sReturn = SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 1, sState, &sNative,
                                                 sMessage, sizeof( sMessage ), &sLength );

            if( sReturn == SQL_SUCCESS )
            {
                if( ( std::string( (char *)sState ) != "24000" ) || ( sExpected != (char *)sMessage ) )
                {
                    if( sBadRecords++ == 0 )
                    {
                        sFirstBad = std::string( (char *)sState ) + " " + (char *)sMessage;
                    }
                }
            }
            else if( sReturn != SQL_NO_DATA )
            {
                if( sBadRecords++ == 0 )
                {
                    sFirstBad = "return " + std::to_string( sReturn );
                }
            }
        }
    } );

    int sWrongReturns = 0;
    for( int i = 0; i < sRounds; i++ )
    {
        /* with a cursor the close succeeds and clears; without one it records 24000 */
        if( SQLExecDirect( mStmt, (SQLCHAR *)"SELECT 'x' AS X", SQL_NTS ) != SQL_SUCCESS )
        {
            sWrongReturns++;
        }
        if( SQLCloseCursor( mStmt ) != SQL_SUCCESS )
        {
            sWrongReturns++;
        }
        if( SQLCloseCursor( mStmt ) != SQL_ERROR )
        {
            sWrongReturns++;
        }
    }
    sStop = true;
    sReader.join();

    EXPECT_EQ( sWrongReturns, 0 );
    EXPECT_EQ( sBadRecords.load(), 0 ) << sFirstBad;
    /* the area ends as the last close left it */
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "24000" );
    EXPECT_EQ( FirstRecordText(), sExpected );
}

/*
 * One connection shared by threads, failing over: what one thread's call
 * did to the statements another thread holds reaches that thread, on the
 * statement it belongs to.
 */
class SharedFailoverTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if( mDbc != SQL_NULL_HDBC )
        {
            /* a cursor left open keeps a transaction that would refuse the disconnect */
            SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_ROLLBACK );
            EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, mDbc ), SQL_SUCCESS );
            mDbc = SQL_NULL_HDBC;
        }
        if( mEnv != SQL_NULL_HENV )
        {
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, mEnv ), SQL_SUCCESS );
            mEnv = SQL_NULL_HENV;
        }
        mPeer.stop();
    }

    /* A connection to listener 1, failing over to listener 0, with the peer's listener 1 given aServer. */
    void Connect( const std::string & aServer, const std::vector<std::string> & aMore = {} )
    {
        std::vector<std::string> sArgs = { "--user", "U1=secret", "--server", aServer };

        sArgs.insert( sArgs.end(), aMore.begin(), aMore.end() );
        ASSERT_TRUE( mPeer.start( sArgs ) );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &mDbc ), SQL_SUCCESS );
        std::string sText = "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.serverPort( 0 ) ) +
            ";UID=u1;PWD=secret;FAILOVER_TYPE=SESSION;CONNECTION_RETRY_COUNT=0;CONNECTION_RETRY_DELAY=0;"
            "ALTERNATE_SERVERS=(HOST=127.0.0.1:PORT=" + std::to_string( mPeer.port() ) + ")";
        ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
    }

    /* A statement with the open cursor of a two-row query, read to its first row; prefetch 1 keeps it open. */
    SQLHSTMT OpenCursor()
    {
        SQLHSTMT sStmt = SQL_NULL_HSTMT;

        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT 'a' AS X UNION ALL SELECT 'b'", SQL_NTS ), SQL_SUCCESS );
        EXPECT_EQ( SQLFetch( sStmt ), SQL_SUCCESS );
        return sStmt;
    }

    /*
     * The commands aWork sends on a connection of its own, run once without
     * a cut: a cut after as many more one falls on the command after it.
     */
    template <typename F> size_t CommandsOf( F aWork )
    {
        std::string sLog = "/tmp/zllfailoverlogXXXXXX";
        int         sFd = mkstemp( sLog.data() );

        EXPECT_GE( sFd, 0 );
        close( sFd );
        Connect( "OPEN", { "--log", sLog } );
        OnOtherThread( aWork );
        size_t sCommands = ReadPeerLog( sLog ).size();
        unlink( sLog.c_str() );
        TearDown();
        return sCommands;
    }

    /*
     * An executed statement a failover took back: its row count is still
     * aCount, and the next call its state refuses (a fetch) says where the
     * connection is now (aServer), once.
     */
    void ExpectCountKeptAndTheFailoverToldOnce( SQLHSTMT aStmt, SQLLEN aCount, const std::string & aServer )
    {
        SQLLEN sCount = -7;

        EXPECT_EQ( SQLRowCount( aStmt, &sCount ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, aStmt );
        EXPECT_EQ( sCount, aCount );
        EXPECT_EQ( SQLFetch( aStmt ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, aStmt ), "HY010" );
        EXPECT_NE( FirstMessage( SQL_HANDLE_STMT, aStmt ).find( "successfully connected to the next available "
                                                                "AlternateServer: " + aServer ),
                   std::string::npos ) << FirstMessage( SQL_HANDLE_STMT, aStmt );
        EXPECT_EQ( SQLFetch( aStmt ), SQL_ERROR );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, aStmt ).find( "successfully connected" ), std::string::npos );
    }

    /* Runs aBody on a thread of its own and waits for it: the other thread of the application. */
    template <typename F> void OnOtherThread( F aBody )
    {
        std::thread sThread( aBody );
        sThread.join();
    }

    velPeer  mPeer;
    SQLHENV  mEnv = SQL_NULL_HENV;
    SQLHDBC  mDbc = SQL_NULL_HDBC;
};

/*
 * The other thread's cursor went with the old session: its next fetch says
 * to reissue the query.  The DELETE's count stays answerable, and the next
 * call its state refuses names the server now in use, where the state
 * alone would give a bare sequence error.
 */
TEST_F( SharedFailoverTest, AFailoverRunByOneThreadIsToldToTheOthersStatements )
{
    SQLHSTMT sCursor = SQL_NULL_HSTMT;
    SQLHSTMT sUpdate = SQL_NULL_HSTMT;
    SQLHSTMT sOwn = SQL_NULL_HSTMT;
    auto     sOtherThreadsWork = [&] {
        sCursor = OpenCursor();
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sUpdate ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sUpdate, (SQLCHAR *)"DELETE FROM DUAL WHERE 1 = 0", SQL_NTS ), SQL_NO_DATA );
    };

    /* the command after the other thread's work is this thread's query */
    Connect( "OPEN,close-after=" + std::to_string( CommandsOf( sOtherThreadsWork ) + 1 ) );
    OnOtherThread( sOtherThreadsWork );

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOwn ), SQL_SUCCESS );
    /* a query outside a transaction runs again on the new session, quietly */
    EXPECT_EQ( SQLExecDirect( sOwn, (SQLCHAR *)"SELECT 'q' AS X", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, sOwn );
    std::string sServer = "'HOST=127.0.0.1:PORT=" + std::to_string( mPeer.port() ) + "'.";

    OnOtherThread( [&] {
        EXPECT_EQ( SQLFetch( sCursor ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sCursor ), "40003" );
        EXPECT_NE( FirstMessage( SQL_HANDLE_STMT, sCursor ).find( sServer + " You must reissue the select statement." ),
                   std::string::npos ) << FirstMessage( SQL_HANDLE_STMT, sCursor );
        ExpectCountKeptAndTheFailoverToldOnce( sUpdate, 0, sServer );

        /* told once: after that the state speaks for itself */
        EXPECT_EQ( SQLFetch( sCursor ), SQL_ERROR );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, sCursor ).find( "successfully connected" ), std::string::npos );
        EXPECT_EQ( SQLExecDirect( sCursor, (SQLCHAR *)"SELECT 'again' AS X", SQL_NTS ), SQL_SUCCESS );
    } );

    for( SQLHSTMT sStmt : { sCursor, sUpdate, sOwn } )
    {
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    }
}

/*
 * A successful execution's row count is answerable whatever another
 * thread's failover did to the connection after it, also when a call that
 * reads what the statement holds comes first (as pyodbc asks for the
 * column count before the row count).  The failover's word waits for the
 * next call the statement's state refuses, and is given there once.
 */
TEST_F( SharedFailoverTest, ARowCountOutlivesAFailoverAnotherThreadRan )
{
    struct Case
    {
        const char * mWhat;
        bool         mColumnsFirst;
    };
    const Case sCases[] = {
        { "right after the execution", false },
        { "after the column count", true },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mWhat );
        SQLHSTMT    sInsert = SQL_NULL_HSTMT;
        SQLHSTMT    sOwn = SQL_NULL_HSTMT;
        SQLINTEGER  sValues[3] = { 11, 12, 13 };
        auto        sOtherThreadsWork = [&] {
            SQLHSTMT sDdl = SQL_NULL_HSTMT;

            EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sDdl ), SQL_SUCCESS );
            /* DDL changes no row: SQL_NO_DATA under ODBC 3 */
            EXPECT_EQ( SQLExecDirect( sDdl, (SQLCHAR *)"CREATE TABLE RC_KEPT (A INTEGER)", SQL_NTS ), SQL_NO_DATA );
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sDdl ), SQL_SUCCESS );
            EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sInsert ), SQL_SUCCESS );
            EXPECT_EQ( SQLPrepare( sInsert, (SQLCHAR *)"INSERT INTO RC_KEPT VALUES (?)", SQL_NTS ), SQL_SUCCESS );
            EXPECT_EQ( SQLSetStmtAttr( sInsert, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
            EXPECT_EQ( SQLBindParameter( sInsert, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues, 0,
                                         NULL ), SQL_SUCCESS );
            EXPECT_EQ( SQLExecute( sInsert ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, sInsert );
        };

        /* the command after the other thread's work is this thread's query */
        size_t sCommands = CommandsOf( sOtherThreadsWork );

        Connect( "OPEN,close-after=" + std::to_string( sCommands + 1 ) );
        OnOtherThread( sOtherThreadsWork );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOwn ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sOwn, (SQLCHAR *)"SELECT 'q' AS X", SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sOwn );
        std::string sServer = "'HOST=127.0.0.1:PORT=" + std::to_string( mPeer.port() ) + "'.";

        OnOtherThread( [&] {
            SQLSMALLINT sColumns = -1;
            SQLLEN      sCount = -7;

            if( sCase.mColumnsFirst )
            {
                EXPECT_EQ( SQLNumResultCols( sInsert, &sColumns ), SQL_SUCCESS );
                EXPECT_EQ( sColumns, 0 );
            }
            /* a fetch the re-prepared INSERT refuses tells where the connection is now */
            ExpectCountKeptAndTheFailoverToldOnce( sInsert, 3, sServer );
            /* executed again, the count is the new execution's own */
            EXPECT_EQ( SQLExecute( sInsert ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, sInsert );
            EXPECT_EQ( SQLRowCount( sInsert, &sCount ), SQL_SUCCESS );
            EXPECT_EQ( sCount, 3 );
        } );

        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sInsert ), SQL_SUCCESS );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sOwn ), SQL_SUCCESS );
        TearDown();
    }
}

/*
 * A refused CloseCursor that another thread's call carried belongs to the
 * statement whose cursor it closed: that statement's next call reports
 * it, and the carrying call reports nothing of it.
 */
TEST_F( SharedFailoverTest, ARefusedCloseCarriedByAnotherThreadsCallStaysWithItsStatement )
{
    Connect( "OPEN,refuse=CloseCursor" );
    SQLHSTMT sCursor = SQL_NULL_HSTMT;
    SQLHSTMT sOwn = SQL_NULL_HSTMT;

    OnOtherThread( [&] {
        sCursor = OpenCursor();
        EXPECT_EQ( SQLCloseCursor( sCursor ), SQL_SUCCESS );
    } );

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOwn ), SQL_SUCCESS );
    EXPECT_EQ( SQLExecDirect( sOwn, (SQLCHAR *)"SELECT 'c' AS Y", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, sOwn );

    OnOtherThread( [&] {
        EXPECT_EQ( SQLExecDirect( sCursor, (SQLCHAR *)"SELECT 'd' AS Y", SQL_NTS ), SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sCursor ), "HY000" );
        EXPECT_NE( FirstMessage( SQL_HANDLE_STMT, sCursor ).find( "command CloseCursor refused by the peer" ),
                   std::string::npos ) << FirstMessage( SQL_HANDLE_STMT, sCursor );
        /* and only once */
        EXPECT_EQ( SQLCloseCursor( sCursor ), SQL_SUCCESS );
    } );

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sCursor ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sOwn ), SQL_SUCCESS );
}

} // namespace
