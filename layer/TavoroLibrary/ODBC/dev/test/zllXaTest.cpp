/*
 * zllXaTest.cpp: the XA switch called directly against the test peer: my
 * connection by thread and resource manager id, connection names, flag
 * and XID checks, codes passed through, and the environment the switch
 * allocates on.
 */
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include <sys/wait.h>
#include "velPeer.h"
#include <zlTestSupport.h>
#include <zlDef.h>
#include <zlc.h>
#include <zln.h>
#include <zllDbcHash.h>
#include <zlo.h>

using namespace zltest;

namespace
{

/* Forced answers of the peer, by the XID's format id or the recover count. */
const char * XA_RULES =
    "{\"xa\": [{\"command\": \"commit\", \"format\": 100, \"code\": 100},"
    "          {\"command\": \"prepare\", \"format\": 3, \"code\": 3},"
    "          {\"command\": \"rollback\", \"format\": 6, \"code\": 6},"
    "          {\"command\": \"forget\", \"format\": 4, \"code\": -4},"
    "          {\"command\": \"recover\", \"count\": 7, \"code\": 5},"
    "          {\"command\": \"recover\", \"count\": 8, \"code\": -7},"
    "          {\"command\": \"commit\", \"format\": 41, \"code\": -4},"
    "          {\"command\": \"prepare\", \"format\": 42, \"code\": -4},"
    "          {\"command\": \"rollback\", \"format\": 43, \"code\": -4}]}";

XID MakeXid( long aFormat, const std::string & aGtrid, const std::string & aBqual )
{
    XID sXid;

    std::memset( &sXid, 0, sizeof( sXid ) );
    sXid.formatID = aFormat;
    sXid.gtrid_length = (long)aGtrid.size();
    sXid.bqual_length = (long)aBqual.size();
    std::memcpy( sXid.data, aGtrid.data(), aGtrid.size() );
    std::memcpy( sXid.data + aGtrid.size(), aBqual.data(), aBqual.size() );
    return sXid;
}

/* Connections on an environment's ring. */
int CountConnections( SQLHENV aEnv )
{
    zlnEnv * sEnv = (zlnEnv *)aEnv;
    zlcDbc * sDbc;
    int      sCount = 0;

    ZLL_RING_FOREACH( &sEnv->mDbcRing, zlcDbc, sDbc )
    {
        sCount++;
    }
    return sCount;
}

class XaTest : public EnvFixture
{
protected:
    void SetUp() override
    {
        mRulesPath = "/tmp/zllxarulesXXXXXX";
        int sFd = mkstemp( mRulesPath.data() );
        ASSERT_GE( sFd, 0 );
        ASSERT_EQ( write( sFd, XA_RULES, strlen( XA_RULES ) ), (ssize_t)strlen( XA_RULES ) );
        close( sFd );
        mLogPath = "/tmp/zllxalogXXXXXX";
        sFd = mkstemp( mLogPath.data() );
        ASSERT_GE( sFd, 0 );
        close( sFd );
        ASSERT_TRUE( mPeer.start( PeerArgs() ) );
        EnvFixture::SetUp();
        mSwitch = SQLGetXaSwitch();
        ASSERT_NE( mSwitch, nullptr );
    }

    void TearDown() override
    {
        /* what this thread opened goes before its environment */
        for( int sRmId : { 0, 1, 2 } )
        {
            EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", sRmId, TMNOFLAGS ), XA_OK );
        }
        EnvFixture::TearDown();
        mPeer.stop();
        ExpectNoProtocolError( mLogPath );
        unlink( mRulesPath.c_str() );
        unlink( mLogPath.c_str() );
    }

    /* The commands of the connection that sent aName last, one message a line, commands parted by blanks. */
    std::vector<std::string> MessagesOf( const std::string & aName )
    {
        std::vector<std::vector<std::string>> sLines = ReadPeerLog( mLogPath );
        std::string                           sConnection;

        for( const std::vector<std::string> & sLine : sLines )
        {
            if( ( sLine.size() == 8 ) && ( sLine[2] == aName ) )
            {
                sConnection = sLine[0];
            }
        }
        std::vector<std::vector<std::string>> sOfConnection;
        for( const std::vector<std::string> & sLine : sLines )
        {
            if( ( sLine.size() == 8 ) && ( sLine[0] == sConnection ) )
            {
                sOfConnection.push_back( sLine );
            }
        }
        return GroupPeerMessages( sOfConnection );
    }

    std::string Info( const std::string & aExtra = "" )
    {
        return "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) + ";UID=U1;PWD=secret" + aExtra;
    }

    int Open( int aRmId, const std::string & aExtra = "" )
    {
        std::string sInfo = Info( aExtra );
        return mSwitch->xa_open_entry( sInfo.data(), aRmId, TMNOFLAGS );
    }

    /* The peer's options; a case that stops the peer starts it again with them. */
    std::vector<std::string> PeerArgs()
    {
        return { "--user", "U1=secret", "--rules", mRulesPath, "--log", mLogPath, "--log-messages" };
    }

    /* aSql on an ordinary autocommitted connection. */
    void Run( const std::string & aSql )
    {
        SQLHDBC     sDbc = SQL_NULL_HDBC;
        SQLHSTMT    sStmt = SQL_NULL_HSTMT;
        std::string sIn = Info();

        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &sDbc ), SQL_SUCCESS );
        ASSERT_EQ( SQLDriverConnect( sDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_NE( SQLExecDirect( sStmt, (SQLCHAR *)aSql.c_str(), SQL_NTS ), SQL_ERROR )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        SQLDisconnect( sDbc );
        SQLFreeHandle( SQL_HANDLE_DBC, sDbc );
    }

    /* The values of column A of aTable, ascending, as another session reads them. */
    std::string Values( const std::string & aTable )
    {
        SQLHDBC     sDbc = SQL_NULL_HDBC;
        SQLHSTMT    sStmt = SQL_NULL_HSTMT;
        SQLINTEGER  sValue = 0;
        SQLLEN      sIndicator = 0;
        std::string sIn = Info();
        std::string sSql = "SELECT A FROM " + aTable + " ORDER BY A";
        std::string sOut;

        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &sDbc ), SQL_SUCCESS );
        EXPECT_EQ( SQLDriverConnect( sDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        SQLBindCol( sStmt, 1, SQL_C_SLONG, &sValue, 0, &sIndicator );
        while( SQL_SUCCEEDED( SQLFetch( sStmt ) ) )
        {
            sOut += std::to_string( sValue ) + " ";
        }
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        SQLDisconnect( sDbc );
        SQLFreeHandle( SQL_HANDLE_DBC, sDbc );
        return sOut;
    }

    /* An empty table aTable, then the XA connection of rmid 0 and a statement on it. */
    SQLHSTMT OpenWithTable( const std::string & aTable, SQLHDBC * aDbc )
    {
        SQLINTEGER sRmId = 0;
        SQLHSTMT   sStmt = SQL_NULL_HSTMT;

        Run( "CREATE TABLE " + aTable + " (A INTEGER)" );
        EXPECT_EQ( Open( 0 ), XA_OK );
        *aDbc = SQLGetXaConnectionHandle( &sRmId );
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, *aDbc, &sStmt ), SQL_SUCCESS );
        return sStmt;
    }

    /* A branch of aXid on rmid 0 that runs aSql on aStmt, then commits in one phase or rolls back. */
    void RunBranch( XID & aXid, SQLHSTMT aStmt, const std::string & aSql, bool aCommit )
    {
        EXPECT_EQ( mSwitch->xa_start_entry( &aXid, 0, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( SQLExecDirect( aStmt, (SQLCHAR *)aSql.c_str(), SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, aStmt );
        EXPECT_EQ( mSwitch->xa_end_entry( &aXid, 0, TMSUCCESS ), XA_OK );
        EXPECT_EQ( aCommit ? mSwitch->xa_commit_entry( &aXid, 0, TMONEPHASE ) : mSwitch->xa_rollback_entry( &aXid, 0, TMNOFLAGS ),
                   XA_OK );
    }

    /* The commands of aName the peer has read so far. */
    size_t CountCommands( const std::string & aName )
    {
        size_t sCount = 0;

        for( const std::vector<std::string> & sLine : ReadPeerLog( mLogPath ) )
        {
            sCount += ( ( sLine.size() == 8 ) && ( sLine[2] == aName ) ) ? 1 : 0;
        }
        return sCount;
    }

    /* Runs aBody on a thread of its own and waits for it. */
    template <typename F> void OnOtherThread( F aBody )
    {
        std::thread sThread( aBody );
        sThread.join();
    }

    velPeer              mPeer;
    std::string          mRulesPath;
    std::string          mLogPath;
    struct xa_switch_t * mSwitch = nullptr;
};

TEST_F( XaTest, SwitchRecordNamesTheResourceManagerAndHasNoComplete )
{
    EXPECT_STREQ( mSwitch->name, "VELLUMBASE" );
    EXPECT_EQ( mSwitch->flags, TMNOMIGRATE );
    EXPECT_EQ( mSwitch->version, 0 );
    EXPECT_EQ( mSwitch->xa_complete_entry, nullptr );
    EXPECT_EQ( mSwitch, &vellumbase_xa_switch );
}

TEST_F( XaTest, OpenTwiceOnOneThreadMakesOneConnection )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLINTEGER sRmId = 0;
    SQLHDBC    sFirst = SQLGetXaConnectionHandle( &sRmId );
    ASSERT_NE( sFirst, nullptr );

    EXPECT_EQ( Open( 0 ), XA_OK );
    EXPECT_EQ( SQLGetXaConnectionHandle( &sRmId ), sFirst );
    /* the fixture's own connection and the XA one */
    EXPECT_EQ( CountConnections( mEnv ), 2 );

    /* another resource manager id is another connection */
    EXPECT_EQ( Open( 1 ), XA_OK );
    sRmId = 1;
    EXPECT_NE( SQLGetXaConnectionHandle( &sRmId ), sFirst );
    EXPECT_EQ( CountConnections( mEnv ), 3 );
}

/*
 * X/Open lets any thread end a branch: one thread starts and ends each
 * branch on its connection, another commits or rolls it back on its own.
 * A branch ended elsewhere is over for the connection that ran it: many
 * more branches than a connection could hold open are never refused, and
 * the work the first thread then does outside a branch is its own, which
 * the autocommit switch commits.
 */
TEST_F( XaTest, BranchesAnotherThreadEndsAreOverForTheThreadThatRanThem )
{
    SQLHDBC      sDbc = SQL_NULL_HDBC;
    SQLHSTMT     sStmt = OpenWithTable( "XOTHER", &sDbc );
    WorkerThread sManager;
    std::string  sExpected;
    sManager.Run( [&] { EXPECT_EQ( Open( 0 ), XA_OK ); } );

    for( int i = 1; i <= 40; i++ )
    {
        XID         sXid = MakeXid( 9, "xopen" + std::to_string( i ), "b" );
        std::string sInsert = "INSERT INTO XOTHER VALUES (" + std::to_string( i ) + ")";
        int         sEnd = XAER_RMERR;

        ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK ) << "branch " << i;
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sInsert.c_str(), SQL_NTS ), SQL_SUCCESS );
        ASSERT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
        sManager.Run( [&] {
            switch( i % 3 )
            {
                case 0:
                    sEnd = mSwitch->xa_commit_entry( &sXid, 0, TMONEPHASE );
                    break;
                case 1:
                    EXPECT_EQ( mSwitch->xa_prepare_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
                    sEnd = mSwitch->xa_commit_entry( &sXid, 0, TMNOFLAGS );
                    break;
                default:
                    sEnd = mSwitch->xa_rollback_entry( &sXid, 0, TMNOFLAGS );
                    break;
            }
        } );
        EXPECT_EQ( sEnd, XA_OK ) << "branch " << i;
        sExpected += ( i % 3 != 2 ) ? std::to_string( i ) + " " : "";
    }
    EXPECT_EQ( zloBranchCount(), 0 );

    /* the connection's own work: the switch commits it */
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XOTHER VALUES (100)", SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_DBC, sDbc );
    EXPECT_EQ( Values( "XOTHER" ), sExpected + "100 " );

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    sManager.Run( [&] { EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK ); } );
}

/*
 * Threads that start, end and finish branches at once, each on its own
 * connection, some finishing another thread's: each branch is followed
 * apart, and a finished one leaves nothing behind.
 */
TEST_F( XaTest, BranchesOfThreadsAtOnceAreFollowedApartAndLeaveNothing )
{
    const int                sThreads = 8;
    const int                sRounds = 30;
    std::vector<std::thread> sWorkers;
    std::vector<int>         sFailures( sThreads, 0 );

    for( int t = 0; t < sThreads; t++ )
    {
        sWorkers.emplace_back( [&, t] {
            if( Open( 0 ) != XA_OK )
            {
                sFailures[t]++;
                return;
            }
            for( int i = 0; i < sRounds; i++ )
            {
                XID sXid = MakeXid( 9, "many" + std::to_string( t ) + "-" + std::to_string( i ), "b" );
                sFailures[t] += ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ) != XA_OK ) ? 1 : 0;
                sFailures[t] += ( mSwitch->xa_end_entry( &sXid, 0, TMSUSPEND ) != XA_OK ) ? 1 : 0;
                sFailures[t] += ( mSwitch->xa_start_entry( &sXid, 0, TMRESUME ) != XA_OK ) ? 1 : 0;
                sFailures[t] += ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ) != XA_OK ) ? 1 : 0;
                sFailures[t] += ( mSwitch->xa_commit_entry( &sXid, 0, TMONEPHASE ) != XA_OK ) ? 1 : 0;
            }
            sFailures[t] += ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ) != XA_OK ) ? 1 : 0;
        } );
    }
    for( std::thread & sWorker : sWorkers )
    {
        sWorker.join();
    }
    EXPECT_EQ( sFailures, std::vector<int>( sThreads, 0 ) );
    EXPECT_EQ( zloBranchCount(), 0 );
}

/*
 * Local work open on the connection would be committed or rolled back
 * with the branch: the start is XAER_OUTSIDE and sends nothing, and once
 * the application ended its work the branch starts.
 */
TEST_F( XaTest, AStartOverLocalWorkIsOutsideAndSendsNothing )
{
    SQLHDBC  sDbc = SQL_NULL_HDBC;
    SQLHSTMT sStmt = OpenWithTable( "XLOCAL", &sDbc );
    XID      sXid = MakeXid( 9, "outside", "b" );
    ASSERT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XLOCAL VALUES (1)", SQL_NTS ), SQL_SUCCESS );

    size_t sStarts = CountCommands( "XaStart" );
    EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XAER_OUTSIDE );
    EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMJOIN ), XAER_OUTSIDE );
    EXPECT_EQ( CountCommands( "XaStart" ), sStarts );

    /* the branch rolled back takes nothing of the work committed before it */
    ASSERT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS );
    RunBranch( sXid, sStmt, "INSERT INTO XLOCAL VALUES (2)", false );
    EXPECT_EQ( Values( "XLOCAL" ), "1 " );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

/*
 * Inside a branch its work ends only with the branch's commands: the end
 * of a transaction is 25000 and the autocommit switch HY011, nothing is
 * sent and nothing changes; after the branch's end both work again.
 */
TEST_F( XaTest, EndTranAndTheAutocommitSwitchInsideABranchSendNothing )
{
    SQLHDBC     sDbc = SQL_NULL_HDBC;
    SQLHSTMT    sStmt = OpenWithTable( "XINSIDE", &sDbc );
    SQLUINTEGER sMode = SQL_AUTOCOMMIT_ON;
    XID         sXid = MakeXid( 9, "inside", "b" );

    ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    ASSERT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XINSIDE VALUES (1)", SQL_NTS ), SQL_SUCCESS );
    size_t sEnds = CountCommands( "Transaction" );
    for( SQLSMALLINT sType : { SQL_COMMIT, SQL_ROLLBACK } )
    {
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, sType ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), "25000" );
    }
    EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), "HY011" );
    EXPECT_EQ( SQLGetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, &sMode, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sMode, (SQLUINTEGER)SQL_AUTOCOMMIT_OFF );
    /* still the branch's: no commit closes the execution */
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XINSIDE VALUES (2)", SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( CountCommands( "Transaction" ), sEnds );
    EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
    EXPECT_EQ( mSwitch->xa_rollback_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( Values( "XINSIDE" ), "" );

    EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

/*
 * Two threads' connections work in one branch (X/Open's TMJOIN): each
 * association ends with its own xa_end, in either order, and the branch,
 * idle once both ended, commits the rows of both.
 */
TEST_F( XaTest, AJoinedBranchEndsForEachConnectionInEitherOrder )
{
    SQLHDBC      sDbc = SQL_NULL_HDBC;
    SQLHSTMT     sStmt = OpenWithTable( "XJOIN", &sDbc );
    SQLHDBC      sOtherDbc = SQL_NULL_HDBC;
    SQLHSTMT     sOtherStmt = SQL_NULL_HSTMT;
    WorkerThread sOther;
    sOther.Run( [&] {
        SQLINTEGER sRmId = 0;
        EXPECT_EQ( Open( 0 ), XA_OK );
        sOtherDbc = SQLGetXaConnectionHandle( &sRmId );
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sOtherDbc, &sOtherStmt ), SQL_SUCCESS );
    } );

    struct Case
    {
        const char * mName;
        bool         mStarterFirst;
        const char * mValues;
    };
    const Case sCases[] = { { "the starter ends first", true, "1 2 " }, { "the joiner ends first", false, "1 2 3 4 " } };
    int        sRow = 0;
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        XID         sXid = MakeXid( 9, std::string( "join-" ) + ( sCase.mStarterFirst ? "s" : "j" ), "b" );
        std::string sMine = "INSERT INTO XJOIN VALUES (" + std::to_string( ++sRow ) + ")";
        std::string sTheirs = "INSERT INTO XJOIN VALUES (" + std::to_string( ++sRow ) + ")";
        auto        sEndOther = [&] {
            sOther.Run( [&] {
                EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
                EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sOtherDbc, SQL_ROLLBACK ), SQL_SUCCESS )
                    << FirstMessage( SQL_HANDLE_DBC, sOtherDbc );
            } );
        };

        ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sMine.c_str(), SQL_NTS ), SQL_SUCCESS );
        sOther.Run( [&] {
            EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMJOIN ), XA_OK );
            EXPECT_EQ( SQLExecDirect( sOtherStmt, (SQLCHAR *)sTheirs.c_str(), SQL_NTS ), SQL_SUCCESS );
        } );
        if( sCase.mStarterFirst == false )
        {
            sEndOther();
        }
        EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_ROLLBACK ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
        if( sCase.mStarterFirst == true )
        {
            sEndOther();
        }
        EXPECT_EQ( mSwitch->xa_commit_entry( &sXid, 0, TMONEPHASE ), XA_OK );
        EXPECT_EQ( Values( "XJOIN" ), sCase.mValues );
    }
    EXPECT_EQ( zloBranchCount(), 0 );

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    sOther.Run( [&] {
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sOtherStmt ), SQL_SUCCESS );
        EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    } );
}

/*
 * A branch the server answers XAER_NOTA for (it knows it no more) is over:
 * the driver follows it no longer, whichever command was told so.
 */
TEST_F( XaTest, ABranchTheServerKnowsNoMoreIsFollowedNoLonger )
{
    struct Case
    {
        const char * mName;
        long         mFormat;
        int ( *mEnd )( xa_switch_t *, XID * );
        int ( *mClear )( xa_switch_t *, XID * );
    };
    auto sCommit = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_commit_entry( aXid, 0, TMONEPHASE ); };
    auto sPrepare = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_prepare_entry( aXid, 0, TMNOFLAGS ); };
    auto sRollback = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_rollback_entry( aXid, 0, TMNOFLAGS ); };
    /* the peer's forced answer leaves its branch: the clearing command ends it there */
    const Case sCases[] = { { "commit", 41, sCommit, sRollback },
                            { "prepare", 42, sPrepare, sRollback },
                            { "rollback", 43, sRollback, sCommit } };
    ASSERT_EQ( Open( 0 ), XA_OK );
    stlInt64 sBefore = zloBranchCount();

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        XID sXid = MakeXid( sCase.mFormat, "nota", "b" );
        ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
        ASSERT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
        EXPECT_EQ( sCase.mEnd( mSwitch, &sXid ), XAER_NOTA );
        EXPECT_EQ( zloBranchCount(), sBefore );
        EXPECT_EQ( sCase.mClear( mSwitch, &sXid ), XA_OK );
    }
}

/*
 * While the thread works in a branch, X/Open's xa_close is XAER_PROTO and
 * ODBC's SQLDisconnect 25000: neither sends anything, and the branch goes
 * on to commit.
 */
TEST_F( XaTest, CloseAndDisconnectInsideABranchAreRefusedAndTheBranchGoesOn )
{
    SQLHDBC  sDbc = SQL_NULL_HDBC;
    SQLHSTMT sStmt = OpenWithTable( "XKEEP", &sDbc );
    XID      sXid = MakeXid( 9, "keep", "b" );
    SQLINTEGER sRmId = 0;

    ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    /* a query leaves the connection idle in ODBC's eyes, but it works in the branch */
    ASSERT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT A FROM XKEEP", SQL_NTS ), SQL_SUCCESS );
    ASSERT_EQ( SQLCloseCursor( sStmt ), SQL_SUCCESS );
    size_t sCommands = CountCommands( "XaClose" ) + CountCommands( "Disconnect" );

    EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XAER_PROTO );
    EXPECT_EQ( SQLGetXaConnectionHandle( &sRmId ), sDbc );
    EXPECT_EQ( SQLDisconnect( sDbc ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), "25000" );
    EXPECT_EQ( CountCommands( "XaClose" ) + CountCommands( "Disconnect" ), sCommands );

    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XKEEP VALUES (1)", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, sStmt );
    EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
    EXPECT_EQ( mSwitch->xa_commit_entry( &sXid, 0, TMONEPHASE ), XA_OK );
    EXPECT_EQ( Values( "XKEEP" ), "1 " );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

/*
 * A thread works in one branch at a time: a start, join or resume of
 * another while its connection works in one is XAER_PROTO and sends
 * nothing, and the branch it works in commits its rows alone.
 */
TEST_F( XaTest, AStartWhileWorkingInABranchIsProtoAndSendsNothing )
{
    SQLHDBC  sDbc = SQL_NULL_HDBC;
    SQLHSTMT sStmt = OpenWithTable( "XTWICE", &sDbc );
    XID      sXid = MakeXid( 9, "twice", "b" );
    XID      sOther = MakeXid( 9, "twice-other", "b" );

    ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XTWICE VALUES (1)", SQL_NTS ), SQL_SUCCESS );
    size_t sStarts = CountCommands( "XaStart" );
    struct Case
    {
        const char * mName;
        XID *        mXid;
        long         mFlags;
    };
    const Case sCases[] = { { "another branch", &sOther, TMNOFLAGS },
                            { "a join of another", &sOther, TMJOIN },
                            { "a resume of another", &sOther, TMRESUME } };
    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( mSwitch->xa_start_entry( sCase.mXid, 0, sCase.mFlags ), XAER_PROTO ) << sCase.mName;
    }
    EXPECT_EQ( CountCommands( "XaStart" ), sStarts );

    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XTWICE VALUES (2)", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, sStmt );
    EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
    EXPECT_EQ( mSwitch->xa_commit_entry( &sXid, 0, TMONEPHASE ), XA_OK );
    EXPECT_EQ( Values( "XTWICE" ), "1 2 " );
    EXPECT_EQ( zloBranchCount(), 0 );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

/*
 * X/Open has a branch ended (xa_end) by the threads that work in it before
 * it is prepared, committed or rolled back.  Asked of the connection that
 * works in it, or of another of the process, the driver refuses the call
 * itself (XAER_PROTO) and sends nothing; the branch goes on, and once
 * ended it rolls back, and the connection's own calls work again.
 */
TEST_F( XaTest, ABranchWorkedInIsNotPreparedCommittedOrRolledBackBeforeItsEnd )
{
    SQLHDBC      sDbc = SQL_NULL_HDBC;
    SQLHSTMT     sStmt = OpenWithTable( "XWORKED", &sDbc );
    WorkerThread sOther;
    sOther.Run( [&] { EXPECT_EQ( Open( 0 ), XA_OK ); } );

    struct Case
    {
        const char * mName;
        bool         mOnOther;
        const char * mCommand;
        int ( *mCall )( xa_switch_t *, XID * );
    };
    auto sRollback = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_rollback_entry( aXid, 0, TMNOFLAGS ); };
    auto sCommit = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_commit_entry( aXid, 0, TMONEPHASE ); };
    auto sPrepare = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_prepare_entry( aXid, 0, TMNOFLAGS ); };
    const Case sCases[] = { { "its rollback", false, "XaRollback", sRollback },
                            { "its one-phase commit", false, "XaCommit", sCommit },
                            { "its prepare", false, "XaPrepare", sPrepare },
                            { "its rollback on another thread", true, "XaRollback", sRollback },
                            { "its one-phase commit on another thread", true, "XaCommit", sCommit },
                            { "its prepare on another thread", true, "XaPrepare", sPrepare } };
    int sRow = 0;
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        XID         sXid = MakeXid( 9, "worked-" + std::to_string( sRow ), "b" );
        std::string sInsert = "INSERT INTO XWORKED VALUES (" + std::to_string( ++sRow ) + ")";
        int         sCode = XA_OK;

        ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sInsert.c_str(), SQL_NTS ), SQL_SUCCESS );
        size_t sSent = CountCommands( sCase.mCommand );
        if( sCase.mOnOther == true )
        {
            sOther.Run( [&] { sCode = sCase.mCall( mSwitch, &sXid ); } );
        }
        else
        {
            sCode = sCase.mCall( mSwitch, &sXid );
        }
        EXPECT_EQ( sCode, XAER_PROTO );
        EXPECT_EQ( CountCommands( sCase.mCommand ), sSent );

        /* still the branch's: its work goes on in it, and its end then rolls it back */
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sInsert.c_str(), SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
        EXPECT_EQ( mSwitch->xa_rollback_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
        EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0 ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_DBC, sDbc );
    }
    EXPECT_EQ( Values( "XWORKED" ), "" );
    EXPECT_EQ( zloBranchCount(), 0 );

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    sOther.Run( [&] { EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK ); } );
}

/*
 * The server ends the branch a connection works in, through a connection
 * the driver does not follow it with (another resource manager id): a
 * rollback, whose xa_end then finds the branch gone (XAER_NOTA), or a
 * rollback and a new start of the same XID, whose xa_end the server
 * refuses (XAER_PROTO: the session is no part of it).  A statement between
 * gets the server's error.  Either answer ends the association: a new
 * branch starts, and the ends of work, the autocommit switch, xa_close
 * and SQLDisconnect answer.
 */
TEST_F( XaTest, AnAssociationTheServerEndedEndsInTheDriverToo )
{
    struct Case
    {
        const char * mName;
        bool         mStartAgain;
        int          mEnd;
    };
    const Case sCases[] = { { "rolled back", false, XAER_NOTA },
                            { "rolled back and started again", true, XAER_PROTO } };
    Run( "CREATE TABLE XSERVER (A INTEGER)" );
    int sRow = 0;
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        SQLINTEGER  sRmId = 0;
        SQLHSTMT    sStmt = SQL_NULL_HSTMT;
        XID         sXid = MakeXid( 9, std::string( "server-" ) + ( sCase.mStartAgain ? "a" : "r" ), "b" );
        XID         sNext = MakeXid( 9, std::string( "server-next-" ) + ( sCase.mStartAgain ? "a" : "r" ), "b" );
        std::string sFirst = "INSERT INTO XSERVER VALUES (" + std::to_string( ++sRow ) + ")";
        std::string sLater = "INSERT INTO XSERVER VALUES (" + std::to_string( ++sRow ) + ")";

        ASSERT_EQ( Open( 0 ), XA_OK );
        ASSERT_EQ( Open( 1 ), XA_OK );
        SQLHDBC sDbc = SQLGetXaConnectionHandle( &sRmId );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );

        ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sFirst.c_str(), SQL_NTS ), SQL_SUCCESS );
        EXPECT_EQ( mSwitch->xa_rollback_entry( &sXid, 1, TMNOFLAGS ), XA_OK );
        if( sCase.mStartAgain == true )
        {
            EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 1, TMNOFLAGS ), XA_OK );
        }
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sFirst.c_str(), SQL_NTS ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), "40000" ) << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), sCase.mEnd );
        if( sCase.mStartAgain == true )
        {
            EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 1, TMSUCCESS ), XA_OK );
            EXPECT_EQ( mSwitch->xa_rollback_entry( &sXid, 1, TMNOFLAGS ), XA_OK );
        }

        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_ROLLBACK ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
        EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0 ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_DBC, sDbc );
        RunBranch( sNext, sStmt, sLater, true );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
        if( sCase.mStartAgain == true )
        {
            EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
        }
        else
        {
            EXPECT_EQ( SQLDisconnect( sDbc ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ), SQL_SUCCESS );
        }
        EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 1, TMNOFLAGS ), XA_OK );
    }
    EXPECT_EQ( Values( "XSERVER" ), "2 4 " );
    EXPECT_EQ( zloBranchCount(), 0 );
}

/*
 * A start the server refuses leaves the connection as the application had
 * it, autocommit on: its next statement commits by itself, the close
 * finds nothing open, and the row stays.  A start whose link is lost
 * (XAER_RMFAIL) leaves the mode as well.
 */
TEST_F( XaTest, ARefusedStartLeavesAutocommitAsTheApplicationHadIt )
{
    struct Case
    {
        const char * mName;
        long         mFlags;
        int          mStart;
    };
    const Case sCases[] = { { "a join of an unknown branch", TMJOIN, XAER_NOTA },
                            { "a start of a branch that exists", TMNOFLAGS, XAER_DUPID } };
    Run( "CREATE TABLE XREFUSED (A INTEGER)" );
    int sRow = 0;
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        SQLINTEGER  sRmId = 0;
        SQLHSTMT    sStmt = SQL_NULL_HSTMT;
        SQLUINTEGER sMode = SQL_AUTOCOMMIT_OFF;
        XID         sXid = MakeXid( 9, "refused-" + std::to_string( sRow ), "b" );
        std::string sInsert = "INSERT INTO XREFUSED VALUES (" + std::to_string( ++sRow ) + ")";

        ASSERT_EQ( Open( 0 ), XA_OK );
        ASSERT_EQ( Open( 1 ), XA_OK );
        /* the branch that exists: another resource manager's connection started and ended it */
        ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 1, TMNOFLAGS ), XA_OK );
        ASSERT_EQ( mSwitch->xa_end_entry( &sXid, 1, TMSUCCESS ), XA_OK );
        XID     sAsked = ( sCase.mStart == XAER_NOTA ) ? MakeXid( 9, "refused-unknown", "b" ) : sXid;
        SQLHDBC sDbc = SQLGetXaConnectionHandle( &sRmId );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );

        EXPECT_EQ( mSwitch->xa_start_entry( &sAsked, 0, sCase.mFlags ), sCase.mStart );
        EXPECT_EQ( SQLGetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, &sMode, 0, NULL ), SQL_SUCCESS );
        EXPECT_EQ( sMode, (SQLUINTEGER)SQL_AUTOCOMMIT_ON );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sInsert.c_str(), SQL_NTS ), SQL_SUCCESS );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
        EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( mSwitch->xa_rollback_entry( &sXid, 1, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 1, TMNOFLAGS ), XA_OK );
    }
    EXPECT_EQ( Values( "XREFUSED" ), "1 2 " );

    /* a start the lost link refused */
    SQLINTEGER  sRmId = 0;
    XID         sXid = MakeXid( 9, "refused-lost", "b" );
    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLHDBC sDbc = SQLGetXaConnectionHandle( &sRmId );
    mPeer.stop();
    EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XAER_RMFAIL );
    EXPECT_EQ( ( (zlcDbc *)sDbc )->mAutocommit, STL_TRUE );
    EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XAER_RMFAIL );
    ASSERT_TRUE( mPeer.start( PeerArgs() ) );
}

/*
 * After a branch, autocommit stays off and what the connection runs is
 * work of its own: xa_close does not drop it under XA_OK but refuses, as
 * SQLDisconnect does (25000), sending nothing; once the application
 * committed it, the close closes and the row stays.
 */
TEST_F( XaTest, LocalWorkAfterABranchIsNeverDroppedByTheClose )
{
    SQLHDBC  sDbc = SQL_NULL_HDBC;
    SQLHSTMT sStmt = OpenWithTable( "XAFTER", &sDbc );
    XID      sXid = MakeXid( 9, "after", "b" );

    RunBranch( sXid, sStmt, "INSERT INTO XAFTER VALUES (1)", false );
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XAFTER VALUES (2)", SQL_NTS ), SQL_SUCCESS );
    size_t sCommands = CountCommands( "XaClose" ) + CountCommands( "Disconnect" );

    ASSERT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XAER_PROTO );
    EXPECT_EQ( SQLDisconnect( sDbc ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), "25000" );
    EXPECT_EQ( CountCommands( "XaClose" ) + CountCommands( "Disconnect" ), sCommands );

    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( Values( "XAFTER" ), "2 " );
}

/*
 * A thread joins a branch, ends its part and closes its connection (an
 * order X/Open allows): the branch is the starter's still, and its commit
 * asks the server, which commits the rows of both.
 */
TEST_F( XaTest, AJoinerThatEndsItsPartAndClosesLeavesTheBranchToTheOthers )
{
    SQLHDBC      sDbc = SQL_NULL_HDBC;
    SQLHSTMT     sStmt = OpenWithTable( "XLEFT", &sDbc );
    XID          sXid = MakeXid( 9, "left", "b" );
    WorkerThread sJoiner;

    ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO XLEFT VALUES (1)", SQL_NTS ), SQL_SUCCESS );
    sJoiner.Run( [&] {
        SQLINTEGER sRmId = 0;
        SQLHSTMT   sTheirs = SQL_NULL_HSTMT;
        ASSERT_EQ( Open( 0 ), XA_OK );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, SQLGetXaConnectionHandle( &sRmId ), &sTheirs ), SQL_SUCCESS );
        EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMJOIN ), XA_OK );
        EXPECT_EQ( SQLExecDirect( sTheirs, (SQLCHAR *)"INSERT INTO XLEFT VALUES (2)", SQL_NTS ), SQL_SUCCESS );
        EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sTheirs ), SQL_SUCCESS );
        EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    } );
    size_t sCommits = CountCommands( "XaCommit" );
    EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
    EXPECT_EQ( mSwitch->xa_commit_entry( &sXid, 0, TMONEPHASE ), XA_OK );
    EXPECT_EQ( CountCommands( "XaCommit" ), sCommits + 1 );
    EXPECT_EQ( Values( "XLEFT" ), "1 2 " );
    EXPECT_EQ( zloBranchCount(), 0 );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

/*
 * X/Open keeps a branch its thread ended (idle) whatever becomes of that
 * thread's connection: the starter's xa_close closes and disconnects it,
 * and another thread then prepares and commits, commits in one phase or
 * rolls back the branch, whose work waited for it.
 */
TEST_F( XaTest, AnIdleBranchOutlivesItsStartersClose )
{
    struct Case
    {
        const char * mName;
        bool         mPrepare;
        bool         mCommit;
        const char * mValues;
    };
    const Case sCases[] = { { "a one-phase commit", false, true, "1 " },
                            { "a prepare and a commit", true, true, "1 2 " },
                            { "a rollback", false, false, "1 2 " } };
    Run( "CREATE TABLE XCLOSED (A INTEGER)" );
    ASSERT_EQ( Open( 0 ), XA_OK );
    int sRow = 0;
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        XID         sXid = MakeXid( 9, "closed-" + std::to_string( sRow ), "b" );
        std::string sInsert = "INSERT INTO XCLOSED VALUES (" + std::to_string( ++sRow ) + ")";
        size_t      sDisconnects = CountCommands( "Disconnect" );

        OnOtherThread( [&] {
            SQLINTEGER sRmId = 0;
            SQLHSTMT   sStmt = SQL_NULL_HSTMT;
            ASSERT_EQ( Open( 0 ), XA_OK );
            ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, SQLGetXaConnectionHandle( &sRmId ), &sStmt ), SQL_SUCCESS );
            EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
            EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sInsert.c_str(), SQL_NTS ), SQL_SUCCESS )
                << FirstMessage( SQL_HANDLE_STMT, sStmt );
            EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
            EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
        } );
        /* the server ends the starter's session once it answered its Disconnect */
        ASSERT_EQ( CountCommands( "Disconnect" ), sDisconnects + 1 );
        std::this_thread::sleep_for( std::chrono::milliseconds( 300 ) );

        if( sCase.mPrepare == true )
        {
            EXPECT_EQ( mSwitch->xa_prepare_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
        }
        EXPECT_EQ( ( sCase.mCommit == false ) ? mSwitch->xa_rollback_entry( &sXid, 0, TMNOFLAGS ) :
                   mSwitch->xa_commit_entry( &sXid, 0, ( sCase.mPrepare == true ) ? TMNOFLAGS : TMONEPHASE ),
                   XA_OK );
        EXPECT_EQ( Values( "XCLOSED" ), sCase.mValues );
    }
    EXPECT_EQ( zloBranchCount(), 0 );
}

/*
 * A branch its thread ended with TMFAIL is rollback-only (X/Open): its
 * work is rolled back at once, its lock of the store with it, so that an
 * ordinary connection writes without waiting; its prepare or one-phase
 * commit, asked by another thread, answers XA_RBROLLBACK and its
 * rollback XA_OK, and nothing of it is stored.
 */
TEST_F( XaTest, ARollbackOnlyBranchAnswersXaRbrollbackAndHoldsNoLock )
{
    struct Case
    {
        const char * mName;
        int ( *mCall )( xa_switch_t *, XID * );
        int          mCode;
    };
    auto sPrepare = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_prepare_entry( aXid, 0, TMNOFLAGS ); };
    auto sCommit = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_commit_entry( aXid, 0, TMONEPHASE ); };
    auto sRollback = []( xa_switch_t * aSwitch, XID * aXid ) { return aSwitch->xa_rollback_entry( aXid, 0, TMNOFLAGS ); };
    const Case sCases[] = { { "its prepare", sPrepare, XA_RBROLLBACK },
                            { "its one-phase commit", sCommit, XA_RBROLLBACK },
                            { "its rollback", sRollback, XA_OK } };
    SQLHDBC      sDbc = SQL_NULL_HDBC;
    SQLHSTMT     sStmt = OpenWithTable( "XFAILED", &sDbc );
    WorkerThread sManager;
    sManager.Run( [&] { EXPECT_EQ( Open( 0 ), XA_OK ); } );
    int          sRow = 0;
    std::string  sExpected;

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        XID         sXid = MakeXid( 9, "failed-" + std::to_string( sRow ), "b" );
        std::string sInsert = "INSERT INTO XFAILED VALUES (" + std::to_string( ++sRow ) + ")";
        int         sCode = XAER_RMERR;

        ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sInsert.c_str(), SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMFAIL ), XA_OK );
        Run( "INSERT INTO XFAILED VALUES (" + std::to_string( 100 + sRow ) + ")" );
        sExpected += std::to_string( 100 + sRow ) + " ";
        sManager.Run( [&] { sCode = sCase.mCall( mSwitch, &sXid ); } );
        EXPECT_EQ( sCode, sCase.mCode );
        EXPECT_EQ( Values( "XFAILED" ), sExpected );
    }
    EXPECT_EQ( zloBranchCount(), 0 );

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    sManager.Run( [&] { EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK ); } );
}

TEST_F( XaTest, ConnectionIsFoundOnlyFromTheOpeningThread )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLINTEGER sRmId = 0;
    EXPECT_NE( SQLGetXaConnectionHandle( &sRmId ), nullptr );

    SQLHDBC sOther = (SQLHDBC)1;
    int     sCommit = XA_OK;
    XID     sXid = MakeXid( 1, "g", "b" );
    OnOtherThread( [&] {
        sOther = SQLGetXaConnectionHandle( &sRmId );
        sCommit = mSwitch->xa_commit_entry( &sXid, 0, TMNOFLAGS );
    } );
    EXPECT_EQ( sOther, nullptr );
    EXPECT_EQ( sCommit, XAER_RMFAIL );
}

TEST_F( XaTest, DuplicateConnectionNameFromAnotherThreadIsRefused )
{
    ASSERT_EQ( Open( 0, ";CONN_NAME=BRANCH_A" ), XA_OK );

    int sSameName = XA_OK;
    int sOtherName = XAER_RMERR;
    OnOtherThread( [&] {
        sSameName = Open( 0, ";CONN_NAME=BRANCH_A" );
        sOtherName = Open( 0, ";CONN_NAME=BRANCH_B" );
        EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    } );
    EXPECT_EQ( sSameName, XAER_INVAL );
    EXPECT_EQ( sOtherName, XA_OK );
    /* the refused open left no connection behind */
    EXPECT_EQ( CountConnections( mEnv ), 2 );
}

TEST_F( XaTest, ClosedNameIsFreeAgainAndLeavesNothingInTheHash )
{
    zlcDbc * sFound = (zlcDbc *)1;

    ASSERT_EQ( Open( 0, ";CONN_NAME=REUSED" ), XA_OK );
    ASSERT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    stlErrorStack sErrorStack;
    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( zllFindDbcFromNameHash( &sFound, "REUSED", &sErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFound, nullptr );

    int sAgain = XAER_RMERR;
    OnOtherThread( [&] {
        sAgain = Open( 0, ";CONN_NAME=REUSED" );
        EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    } );
    EXPECT_EQ( sAgain, XA_OK );
}

TEST_F( XaTest, DisconnectOfANamedConnectionTakesItsNameOutOfTheHash )
{
    stlErrorStack sErrorStack;
    zlcDbc      * sFound = NULL;
    SQLINTEGER    sRmId = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( Open( 0, ";CONN_NAME=DROPPED" ), XA_OK );
    SQLHDBC sDbc = SQLGetXaConnectionHandle( &sRmId );
    ASSERT_NE( sDbc, nullptr );
    ASSERT_EQ( zllFindDbcFromNameHash( &sFound, "DROPPED", &sErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFound, (zlcDbc *)sDbc );

    /* an application that disconnects and frees the handle itself */
    EXPECT_EQ( SQLDisconnect( sDbc ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ), SQL_SUCCESS );
    ASSERT_EQ( zllFindDbcFromNameHash( &sFound, "DROPPED", &sErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFound, nullptr );
    EXPECT_EQ( Open( 0, ";CONN_NAME=DROPPED" ), XA_OK );
}

TEST_F( XaTest, OrdinaryConnectionIsNeverAdoptedNorFreed )
{
    std::string sIn = Info();
    ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, NULL, 0, NULL,
                                 SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );
    SQLINTEGER sRmId = 0;
    EXPECT_EQ( SQLGetXaConnectionHandle( &sRmId ), nullptr );

    /* nothing of the switch's to close: the application's connection stays */
    EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mHandleType, ZLL_HANDLE_TYPE_DBC );

    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLHDBC sXaDbc = SQLGetXaConnectionHandle( &sRmId );
    EXPECT_NE( sXaDbc, nullptr );
    EXPECT_NE( sXaDbc, mDbc );

    ASSERT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mHandleType, ZLL_HANDLE_TYPE_DBC );
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mState, ZLC_STATE_CONNECTED );
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
}

TEST_F( XaTest, FreedEnvironmentIsNotUsedByTheNextOpen )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    ASSERT_EQ( gZlXaEnv, (zlnEnv *)mEnv );
    ASSERT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XA_OK );

    /* the application gives its environment back and makes a new one */
    ASSERT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, mDbc ), SQL_SUCCESS );
    ASSERT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, mEnv ), SQL_SUCCESS );
    EXPECT_EQ( gZlXaEnv, nullptr );
    mDbc = SQL_NULL_HDBC;
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );

    ASSERT_EQ( Open( 0 ), XA_OK );
    EXPECT_EQ( gZlXaEnv, (zlnEnv *)mEnv );
    EXPECT_EQ( CountConnections( mEnv ), 1 );
}

TEST_F( XaTest, FlagsAndXidsAreCheckedBeforeAnythingIsSent )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    XID sGood = MakeXid( 1, "gtrid", "b" );
    XID sNoBqual = MakeXid( 1, "gtrid", "" );
    XID sNoGtrid = MakeXid( 1, "", "b" );
    XID sLong = MakeXid( 1, std::string( 65, 'g' ), "b" );

    struct Case
    {
        const char * mWhat;
        int          mResult;
        int          mExpected;
    };
    const Case sCases[] = {
        { "start TMSUSPEND", mSwitch->xa_start_entry( &sGood, 0, TMSUSPEND ), XAER_INVAL },
        { "start TMSUCCESS", mSwitch->xa_start_entry( &sGood, 0, TMSUCCESS ), XAER_INVAL },
        { "start empty bqual", mSwitch->xa_start_entry( &sNoBqual, 0, TMNOFLAGS ), XAER_INVAL },
        { "start empty gtrid", mSwitch->xa_start_entry( &sNoGtrid, 0, TMNOFLAGS ), XAER_INVAL },
        { "start 65-byte gtrid", mSwitch->xa_start_entry( &sLong, 0, TMNOFLAGS ), XAER_INVAL },
        { "start null XID", mSwitch->xa_start_entry( nullptr, 0, TMNOFLAGS ), XAER_INVAL },
        { "end TMJOIN", mSwitch->xa_end_entry( &sGood, 0, TMJOIN ), XAER_INVAL },
        { "prepare TMONEPHASE", mSwitch->xa_prepare_entry( &sGood, 0, TMONEPHASE ), XAER_INVAL },
        { "commit TMFAIL", mSwitch->xa_commit_entry( &sGood, 0, TMFAIL ), XAER_INVAL },
        { "rollback TMNOWAIT", mSwitch->xa_rollback_entry( &sGood, 0, TMNOWAIT ), XAER_INVAL },
        { "forget TMJOIN", mSwitch->xa_forget_entry( &sGood, 0, TMJOIN ), XAER_INVAL },
        { "recover TMJOIN", mSwitch->xa_recover_entry( &sGood, 1, 0, TMJOIN ), XAER_INVAL },
        { "recover negative count", mSwitch->xa_recover_entry( &sGood, -1, 0, TMNOFLAGS ), XAER_INVAL },
        { "recover null array", mSwitch->xa_recover_entry( nullptr, 1, 0, TMNOFLAGS ), XAER_INVAL },
        { "open with flags", mSwitch->xa_open_entry( (char *)"", 0, TMJOIN ), XAER_INVAL },
        { "close with flags", mSwitch->xa_close_entry( (char *)"", 0, TMJOIN ), XAER_INVAL },
        { "start without an open rmid", mSwitch->xa_start_entry( &sGood, 5, TMNOFLAGS ), XAER_RMFAIL },
        { "close without an open rmid", mSwitch->xa_close_entry( (char *)"", 5, TMNOFLAGS ), XA_OK },
    };
    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( sCase.mResult, sCase.mExpected ) << sCase.mWhat;
    }
}

TEST_F( XaTest, BranchCycleAndRecoverGoThroughTheServer )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLINTEGER sRmId = 0;
    zlcDbc   * sDbc = (zlcDbc *)SQLGetXaConnectionHandle( &sRmId );
    ASSERT_NE( sDbc, nullptr );

    XID sXid = MakeXid( 9, "cycle", "01" );
    ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( sDbc->mAutocommit, STL_FALSE );
    EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XAER_DUPID );
    ASSERT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
    ASSERT_EQ( mSwitch->xa_prepare_entry( &sXid, 0, TMNOFLAGS ), XA_OK );

    XID  sFound[4];
    std::memset( sFound, 0, sizeof( sFound ) );
    ASSERT_EQ( mSwitch->xa_recover_entry( sFound, 4, 0, TMSTARTRSCAN | TMENDRSCAN ), 1 );
    EXPECT_EQ( std::memcmp( &sFound[0], &sXid, sizeof( XID ) ), 0 );

    EXPECT_EQ( mSwitch->xa_commit_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( mSwitch->xa_commit_entry( &sXid, 0, TMNOFLAGS ), XAER_NOTA );
    EXPECT_EQ( mSwitch->xa_recover_entry( sFound, 4, 0, TMSTARTRSCAN | TMENDRSCAN ), 0 );
}

TEST_F( XaTest, EndWithStatementsLeavesTheStatementState )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLINTEGER sRmId = 0;
    SQLHDBC    sDbc = SQLGetXaConnectionHandle( &sRmId );
    SQLHSTMT   sStmt = SQL_NULL_HSTMT;
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );

    XID sXid = MakeXid( 9, "stmt", "01" );
    ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    ASSERT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT 1 FROM DUAL", SQL_NTS ), SQL_SUCCESS );
    ASSERT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
    EXPECT_EQ( ( (zlcDbc *)sDbc )->mState, ZLC_STATE_STATEMENT );
    EXPECT_EQ( mSwitch->xa_rollback_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

/*
 * A cursor closed and a statement dropped wait to travel with the next
 * message; an XA command stands alone in its own, so they go before it
 * in a message of their own.
 */
TEST_F( XaTest, QueuedWorkGoesBeforeAnXaCommandInAMessageOfItsOwn )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLINTEGER sRmId = 0;
    SQLHDBC    sDbc = SQLGetXaConnectionHandle( &sRmId );
    SQLHSTMT   sCursor = SQL_NULL_HSTMT;
    SQLHSTMT   sDropped = SQL_NULL_HSTMT;
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sCursor ), SQL_SUCCESS );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sDropped ), SQL_SUCCESS );
    ASSERT_EQ( SQLPrepare( sDropped, (SQLCHAR *)"SELECT 1 FROM DUAL", SQL_NTS ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( sCursor, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLExecDirect( sCursor, (SQLCHAR *)"SELECT 'a' AS X UNION ALL SELECT 'b'", SQL_NTS ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( sCursor ), SQL_SUCCESS );
    ASSERT_EQ( SQLCloseCursor( sCursor ), SQL_SUCCESS );
    ASSERT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sDropped ), SQL_SUCCESS );

    XID sXid = MakeXid( 9, "alone", "01" );
    ASSERT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XA_OK );
    ASSERT_EQ( mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ), XA_OK );
    EXPECT_EQ( mSwitch->xa_rollback_entry( &sXid, 0, TMNOFLAGS ), XA_OK );

    std::vector<std::string> sMessages = MessagesOf( "XaStart" );
    ASSERT_GE( sMessages.size(), 4u );
    EXPECT_EQ( std::vector<std::string>( sMessages.end() - 4, sMessages.end() ),
               ( std::vector<std::string>{ "CloseCursor FreeStmt", "XaStart", "XaEnd", "XaRollback" } ) );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sCursor ), SQL_SUCCESS );
}

TEST_F( XaTest, ServerCodesComeBackUnchanged )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    XID sCommit = MakeXid( 100, "g", "b" );
    XID sPrepare = MakeXid( 3, "g", "b" );
    XID sRollback = MakeXid( 6, "g", "b" );
    XID sForget = MakeXid( 4, "g", "b" );
    XID sFound[8];

    EXPECT_EQ( mSwitch->xa_commit_entry( &sCommit, 0, TMNOFLAGS ), XA_RBROLLBACK );
    EXPECT_EQ( mSwitch->xa_prepare_entry( &sPrepare, 0, TMNOFLAGS ), XA_RDONLY );
    EXPECT_EQ( mSwitch->xa_rollback_entry( &sRollback, 0, TMNOFLAGS ), XA_HEURRB );
    EXPECT_EQ( mSwitch->xa_forget_entry( &sForget, 0, TMNOFLAGS ), XAER_NOTA );
    EXPECT_EQ( mSwitch->xa_recover_entry( sFound, 8, 0, TMNOFLAGS ), XAER_RMFAIL );
    /* a positive code is no count of XIDs: the caller would read records never written */
    EXPECT_EQ( mSwitch->xa_recover_entry( sFound, 7, 0, TMNOFLAGS ), XAER_RMERR );
}

/*
 * A lost link marks the connection broken; its close cannot reach the
 * server, but releases it all the same, so that the transaction manager's
 * next open gives the thread a connection that works.
 */
TEST_F( XaTest, LostLinkMarksTheConnectionBrokenAndItsCloseReleasesIt )
{
    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLINTEGER sRmId = 0;
    zlcDbc   * sDbc = (zlcDbc *)SQLGetXaConnectionHandle( &sRmId );
    ASSERT_NE( sDbc, nullptr );

    mPeer.stop();
    XID sXid = MakeXid( 9, "lost", "01" );
    EXPECT_EQ( mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ), XAER_RMFAIL );
    EXPECT_EQ( sDbc->mBroken, STL_TRUE );
    EXPECT_EQ( mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS ), XAER_RMFAIL );
    EXPECT_EQ( SQLGetXaConnectionHandle( &sRmId ), nullptr );
    EXPECT_EQ( CountConnections( mEnv ), 1 );

    ASSERT_TRUE( mPeer.start( PeerArgs() ) );
    Run( "CREATE TABLE XREOPEN (A INTEGER)" );
    ASSERT_EQ( Open( 0 ), XA_OK );
    SQLHDBC  sNew = SQLGetXaConnectionHandle( &sRmId );
    SQLHSTMT sStmt = SQL_NULL_HSTMT;
    ASSERT_NE( sNew, nullptr );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sNew, &sStmt ), SQL_SUCCESS );
    RunBranch( sXid, sStmt, "INSERT INTO XREOPEN VALUES (1)", true );
    EXPECT_EQ( Values( "XREOPEN" ), "1 " );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

TEST_F( XaTest, OpenWithABadLoginFailsWithoutAConnection )
{
    std::string sInfo = "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) + ";UID=U1;PWD=wrong";
    EXPECT_EQ( mSwitch->xa_open_entry( sInfo.data(), 0, TMNOFLAGS ), XAER_RMERR );
    EXPECT_EQ( CountConnections( mEnv ), 1 );
    EXPECT_EQ( mSwitch->xa_open_entry( (char *)"", 0, TMNOFLAGS ), XAER_RMERR );
    EXPECT_EQ( CountConnections( mEnv ), 1 );
}

/*
 * Threads whose xa_open is the first call of the driver in a process: the
 * driver starts once, before any of them reads the environment list, and
 * each gets a connection of its own (on an environment none of them frees
 * under another: one taken as the process's first is the one kept).  The case runs in a process of its
 * own (this program again, with only the case below); a ThreadSanitizer
 * build fails it on any report there.
 */
TEST( XaStartUp, ThreadsOpeningFirstInAProcessStartTheDriverOnce )
{
    velPeer sPeer;
    ASSERT_TRUE( sPeer.start( { "--user", "U1=secret" } ) );

    for( int sRound = 0; sRound < 6; sRound++ )
    {
        pid_t sChild = fork();
        ASSERT_GE( sChild, 0 );
        if( sChild == 0 )
        {
            /* the whole program is one case here, whatever share of it the parent ran */
            unsetenv( "GTEST_TOTAL_SHARDS" );
            unsetenv( "GTEST_SHARD_INDEX" );
            unsetenv( "GTEST_OUTPUT" );
            setenv( "ZLL_XA_STARTUP_PORT", std::to_string( sPeer.port() ).c_str(), 1 );
            execl( "/proc/self/exe", "zllXaStartUp", "--gtest_filter=XaStartUpChild.*",
                   "--gtest_also_run_disabled_tests", (char *)NULL );
            _exit( 127 );
        }
        int sStatus = 0;
        ASSERT_EQ( waitpid( sChild, &sStatus, 0 ), sChild );
        ASSERT_TRUE( WIFEXITED( sStatus ) ) << "round " << sRound;
        EXPECT_EQ( WEXITSTATUS( sStatus ), 0 ) << "round " << sRound;
    }
}

/* The child of the case above: nothing of the driver ran in its process before. */
TEST( XaStartUpChild, DISABLED_ThreadsOpenFirst )
{
    const char * sPort = getenv( "ZLL_XA_STARTUP_PORT" );
    ASSERT_NE( sPort, nullptr );
    std::string              sInfo = std::string( "HOST=127.0.0.1;PORT=" ) + sPort + ";UID=U1;PWD=secret";
    struct xa_switch_t     * sSwitch = SQLGetXaSwitch();
    const int                sThreads = 8;
    std::vector<std::thread> sWorkers;
    std::vector<int>         sOpens( sThreads, XAER_RMERR );
    std::vector<SQLHDBC>     sDbcs( sThreads, SQL_NULL_HDBC );
    std::vector<int>         sCloses( sThreads, XAER_RMERR );

    for( int t = 0; t < sThreads; t++ )
    {
        sWorkers.emplace_back( [&, t] {
            SQLINTEGER sRmId = 3;
            sOpens[t] = sSwitch->xa_open_entry( sInfo.data(), 3, TMNOFLAGS );
            sDbcs[t] = SQLGetXaConnectionHandle( &sRmId );
            sCloses[t] = sSwitch->xa_close_entry( (char *)"", 3, TMNOFLAGS );
        } );
    }
    for( std::thread & sWorker : sWorkers )
    {
        sWorker.join();
    }
    EXPECT_EQ( sOpens, std::vector<int>( sThreads, XA_OK ) );
    EXPECT_EQ( sCloses, std::vector<int>( sThreads, XA_OK ) );
    EXPECT_EQ( std::count( sDbcs.begin(), sDbcs.end(), (SQLHDBC)SQL_NULL_HDBC ), 0 );
    /* the environment the opens made is the process's; it goes with the program */
}

/* The CONN_NAME of an xa_info text. */
TEST( XaConnName, TakesTheLastNameAndSkipsItemsWithoutEquals )
{
    struct Case
    {
        const char * mInfo;
        stlStatus    mStatus;
        const char * mName;
    };
    const Case sCases[] = {
        { "HOST=h;CONN_NAME=A1;PORT=1", STL_SUCCESS, "A1" },
        { "conn_name=low", STL_SUCCESS, "low" },
        { "CONN_NAME=A;CONN_NAME=B", STL_SUCCESS, "B" },
        { "HOST=h;loose;CONN_NAME=N", STL_SUCCESS, "N" },
        { "HOST=h", STL_SUCCESS, "" },
        { "CONN_NAMEX=A", STL_SUCCESS, "" },
        { "CONN_NAME=", STL_SUCCESS, "" },
        { "CONN_NAME=a=b", STL_SUCCESS, "a=b" },
        { "", STL_FAILURE, "" },
        { ";;", STL_FAILURE, "" },
    };
    for( const Case & sCase : sCases )
    {
        stlErrorStack sErrorStack;
        stlChar       sName[ZLC_XA_INFO_COPY_SIZE + 1];
        stlInt64      sLength = -1;

        STL_INIT_ERROR_STACK( &sErrorStack );
        EXPECT_EQ( zlcGetConnName( sCase.mInfo, SQL_NTS, sName, &sLength, &sErrorStack ), sCase.mStatus )
            << sCase.mInfo;
        EXPECT_EQ( std::string( sName, (size_t)std::max<stlInt64>( sLength, 0 ) ), sCase.mName ) << sCase.mInfo;
    }
}

TEST( XaConnName, LooksAtTheFirst263BytesOnly )
{
    std::string   sInfo = std::string( 250, 'x' ) + "=1;CONN_NAME=ABCDEFGHIJ";
    stlErrorStack sErrorStack;
    stlChar       sName[ZLC_XA_INFO_COPY_SIZE + 1];
    stlInt64      sLength = -1;

    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( zlcGetConnName( sInfo.c_str(), SQL_NTS, sName, &sLength, &sErrorStack ), STL_SUCCESS );
    /* 250 + "=1;" + "CONN_NAME=" is 263: nothing of the value is left */
    EXPECT_EQ( sLength, 0 );
}


} // namespace
