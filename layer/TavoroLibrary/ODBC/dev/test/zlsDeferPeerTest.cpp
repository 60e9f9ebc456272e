/*
 * zlsDeferPeerTest.cpp: a statement that needs one exchange with the
 * server makes one message.  Closing a cursor, resetting parameters and
 * dropping a statement wait for no answer: they travel at the head of the
 * connection's next message, and nothing is sent where nothing is open.
 * The peer numbers the messages in its command log; the commands and
 * their order are those the server saw before, bar the CloseCursors that
 * had nothing to close.  A refused CloseCursor shows as a warning of the
 * call whose message carried it; a refused FreeStmt shows nowhere.
 */
#include <set>
#include <zlsPeerFixture.h>
#include <zlDef.h>
#include <zlcc.h>
#include <zllExtension.h>

using namespace zltest;

namespace
{

class DeferTest : public StmtPeerTest
{
public:
    using StmtPeerTest::FetchFirstColumn;

protected:
    std::vector<std::string> PeerArgs() override { return { "--log-messages" }; }

    /* The log lines from aSkip on. */
    std::vector<std::vector<std::string>> LinesSince( size_t aSkip )
    {
        std::vector<std::vector<std::string>> sLines = Lines();

        return std::vector<std::vector<std::string>>( sLines.begin() + std::min( aSkip, sLines.size() ),
                                                      sLines.end() );
    }

    /* Messages (connection and number) that carried the commands logged from aSkip on. */
    size_t MessagesSince( size_t aSkip )
    {
        std::set<std::string> sMessages;

        for( const std::vector<std::string> & sLine : LinesSince( aSkip ) )
        {
            EXPECT_EQ( sLine.size(), 8u );
            if( sLine.size() == 8 )
            {
                sMessages.insert( sLine[0] + "/" + sLine[7] );
            }
        }
        return sMessages.size();
    }

    /* Command names from aSkip on, one message a line, commands parted by blanks. */
    std::vector<std::string> MessageNamesSince( size_t aSkip )
    {
        return GroupPeerMessages( LinesSince( aSkip ) );
    }

public:
    void Run( const std::string & aSql )
    {
        SQLHSTMT sStmt = SQL_NULL_HSTMT;

        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        SQLRETURN sReturn = SQLExecDirect( sStmt, (SQLCHAR *)aSql.c_str(), SQL_NTS );
        EXPECT_TRUE( ( sReturn == SQL_SUCCESS ) || ( sReturn == SQL_NO_DATA ) )
            << aSql << ": " << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    }
};

/* The calls an application makes per statement, and the messages the server sees for them. */
struct PatternCase
{
    const char                                      * mName;
    const char                                      * mSetUp;   /* run once before, not counted */
    std::function<void( DeferTest &, SQLHSTMT, int )> mOnce;    /* before the rows, counted */
    std::function<void( DeferTest &, SQLHSTMT, int )> mRow;     /* the i-th repetition */
    size_t                                            mOnceMessages;
    size_t                                            mRowMessages;
    std::vector<std::string>                          mLastRow;  /* the messages of the last row and the next call */
};

/* SQLBindParameter of an integer, as an application binds a row's value. */
void BindInteger( SQLHSTMT aStmt, SQLUSMALLINT aNumber, SQLINTEGER * aValue )
{
    EXPECT_EQ( SQLBindParameter( aStmt, aNumber, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, aValue, 0, NULL ),
               SQL_SUCCESS );
}

SQLINTEGER gValue[2];

const PatternCase PATTERN_CASES[] = {
    /* a driver manager's row-by-row executemany: bind, execute, reset, close */
    { "PreparedInsertRowByRow", "CREATE TABLE DF1 (ID INTEGER, N INTEGER)",
      []( DeferTest &, SQLHSTMT aStmt, int ) {
          EXPECT_EQ( SQLPrepare( aStmt, (SQLCHAR *)"INSERT INTO DF1 VALUES (?, ?)", SQL_NTS ), SQL_SUCCESS );
      },
      []( DeferTest &, SQLHSTMT aStmt, int aRow ) {
          gValue[0] = aRow;
          gValue[1] = aRow * 10;
          BindInteger( aStmt, 1, &gValue[0] );
          BindInteger( aStmt, 2, &gValue[1] );
          EXPECT_EQ( SQLExecute( aStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, aStmt );
          EXPECT_EQ( SQLFreeStmt( aStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
          EXPECT_EQ( SQLFreeStmt( aStmt, SQL_CLOSE ), SQL_SUCCESS );
      },
      2, 1,
      { "FreeStmt BindType BindType BindData Execute Transaction", "FreeStmt ExecDirect NumParams TargetTypeWithName Fetch Transaction" } },
    /* the tool's import: a literal INSERT on a statement of its own, dropped after */
    { "LiteralInsertOnItsOwnStatement", "CREATE TABLE DF2 (ID INTEGER, T VARCHAR(8))",
      []( DeferTest &, SQLHSTMT, int ) {},
      []( DeferTest & aTest, SQLHSTMT, int aRow ) {
          aTest.Run( "INSERT INTO DF2 VALUES (" + std::to_string( aRow ) + ", 'r')" );
      },
      0, 1,
      { "FreeStmt ExecDirect NumParams TargetTypeWithName Fetch Transaction", "FreeStmt ExecDirect NumParams TargetTypeWithName Fetch Transaction" } },
    /* a prepared query re-executed with a new parameter and read to its end, then closed */
    { "PreparedQueryReexecuted", "CREATE TABLE DF3 (ID INTEGER)",
      []( DeferTest & aTest, SQLHSTMT aStmt, int ) {
          aTest.Run( "INSERT INTO DF3 VALUES (1)" );
          aTest.Run( "INSERT INTO DF3 VALUES (2)" );
          aTest.Run( "INSERT INTO DF3 VALUES (3)" );
          EXPECT_EQ( SQLPrepare( aStmt, (SQLCHAR *)"SELECT ID FROM DF3 WHERE ID > ? ORDER BY ID", SQL_NTS ),
                     SQL_SUCCESS );
          BindInteger( aStmt, 1, &gValue[0] );
      },
      []( DeferTest &, SQLHSTMT aStmt, int aRow ) {
          gValue[0] = aRow % 3;
          EXPECT_EQ( SQLExecute( aStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, aStmt );
          EXPECT_EQ( DeferTest::FetchFirstColumn( aStmt ).size(), (size_t)( 3 - aRow % 3 ) );
          EXPECT_EQ( SQLCloseCursor( aStmt ), SQL_SUCCESS );
      },
      5, 1,
      { "CloseCursor BindData Execute TargetTypeWithName Fetch Transaction", "CloseCursor ExecDirect NumParams TargetTypeWithName Fetch Transaction" } },
    /* the same over five rows in blocks of two: the two refills are the only other messages */
    { "PreparedQueryReexecutedInRefills", "CREATE TABLE DF5 (ID INTEGER)",
      []( DeferTest & aTest, SQLHSTMT aStmt, int ) {
          for( int i = 1; i <= 5; i++ )
          {
              aTest.Run( "INSERT INTO DF5 VALUES (" + std::to_string( i ) + ")" );
          }
          EXPECT_EQ( SQLSetStmtAttr( aStmt, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)2, 0 ), SQL_SUCCESS );
          EXPECT_EQ( SQLPrepare( aStmt, (SQLCHAR *)"SELECT ID FROM DF5 WHERE ID > ? ORDER BY ID", SQL_NTS ),
                     SQL_SUCCESS );
          BindInteger( aStmt, 1, &gValue[0] );
      },
      []( DeferTest &, SQLHSTMT aStmt, int aRow ) {
          gValue[0] = -( aRow % 2 );
          EXPECT_EQ( SQLExecute( aStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, aStmt );
          EXPECT_EQ( DeferTest::FetchFirstColumn( aStmt ).size(), 5u );
          EXPECT_EQ( SQLCloseCursor( aStmt ), SQL_SUCCESS );
      },
      7, 3,
      { "CloseCursor BindData Execute TargetTypeWithName Fetch Transaction", "Fetch", "Fetch",
        "CloseCursor ExecDirect NumParams TargetTypeWithName Fetch Transaction" } },
    /* a query run directly, read to its end and closed */
    { "DirectQueryReadToTheEnd", "CREATE TABLE DF4 (ID INTEGER)",
      []( DeferTest & aTest, SQLHSTMT, int ) { aTest.Run( "INSERT INTO DF4 VALUES (7)" ); },
      []( DeferTest &, SQLHSTMT aStmt, int ) {
          EXPECT_EQ( SQLExecDirect( aStmt, (SQLCHAR *)"SELECT ID FROM DF4", SQL_NTS ), SQL_SUCCESS );
          EXPECT_EQ( DeferTest::FetchFirstColumn( aStmt ), std::vector<std::string>( { "7" } ) );
          EXPECT_EQ( SQLFreeStmt( aStmt, SQL_CLOSE ), SQL_SUCCESS );
      },
      1, 1,
      { "CloseCursor ExecDirect NumParams TargetTypeWithName Fetch Transaction", "CloseCursor ExecDirect NumParams TargetTypeWithName Fetch Transaction" } },
};

class DeferPatternTest : public DeferTest, public ::testing::WithParamInterface<PatternCase>
{
};

TEST_P( DeferPatternTest, EachStatementIsOneMessage )
{
    const PatternCase & sCase = GetParam();
    const int           sRows = 6;
    SQLHSTMT            sStmt = SQL_NULL_HSTMT;

    Run( sCase.mSetUp );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );

    size_t sStart = LogSize();
    sCase.mOnce( *this, sStmt, 0 );
    EXPECT_EQ( MessagesSince( sStart ), sCase.mOnceMessages );

    for( int i = 1; i < sRows; i++ )
    {
        size_t sBefore = LogSize();
        sCase.mRow( *this, sStmt, i );
        EXPECT_EQ( MessagesSince( sBefore ), sCase.mRowMessages ) << "row " << i;
    }

    /* the last row's deferred commands ride on the next exchange */
    size_t sLast = LogSize();
    sCase.mRow( *this, sStmt, sRows );
    Run( "DELETE FROM DUAL WHERE 1 = 0" );
    EXPECT_EQ( MessageNamesSince( sLast ), sCase.mLastRow );

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}

INSTANTIATE_TEST_SUITE_P( Patterns, DeferPatternTest, ::testing::ValuesIn( PATTERN_CASES ),
                          []( const ::testing::TestParamInfo<PatternCase> & aInfo ) { return aInfo.param.mName; } );

/* What goes to the server, per closing call, for what the statement holds there. */
struct CloseCase
{
    const char * mName;
    int          mState;      /* FreshStatementInState */
    SQLUSMALLINT mOption;     /* SQLFreeStmt option, or SQL_DROP + 100 for SQLCloseCursor */
    const char * mDeferred;   /* what the next message carries before its own commands; "" nothing */
};

const SQLUSMALLINT CLOSE_CURSOR = SQL_DROP + 100;

const CloseCase CLOSE_CASES[] = {
    { "CloseAfterAnUpdate", 4, SQL_CLOSE, "" },
    { "CloseOfAPreparedStatement", 3, SQL_CLOSE, "" },
    { "CloseOfAnOpenCursor", 5, SQL_CLOSE, "CloseCursor" },
    { "CloseCursorAfterAFetch", 6, CLOSE_CURSOR, "CloseCursor" },
    { "ResetWithoutParameters", 4, SQL_RESET_PARAMS, "" },
    { "UnbindSendsNothing", 6, SQL_UNBIND, "" },
};

class DeferCloseTest : public DeferTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P( DeferCloseTest, OnlyWhatIsOpenIsClosedAndThatWithTheNextMessage )
{
    const CloseCase & sCase = GetParam();

    FreshStatementInState( sCase.mState );
    size_t sBefore = LogSize();
    if( sCase.mOption == CLOSE_CURSOR )
    {
        EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    }
    else
    {
        EXPECT_EQ( SQLFreeStmt( mStmt, sCase.mOption ), SQL_SUCCESS );
    }
    EXPECT_EQ( LogSize(), sBefore ) << "nothing goes out by itself";

    Run( "DELETE FROM DUAL WHERE 1 = 0" );
    std::string sWant = std::string( sCase.mDeferred ) + ( ( sCase.mDeferred[0] != '\0' ) ? " " : "" ) +
                        "ExecDirect NumParams TargetTypeWithName Fetch Transaction";
    EXPECT_EQ( MessageNamesSince( sBefore ), std::vector<std::string>( { sWant } ) );
}

INSTANTIATE_TEST_SUITE_P( Closes, DeferCloseTest, ::testing::ValuesIn( CLOSE_CASES ),
                          []( const ::testing::TestParamInfo<CloseCase> & aInfo ) { return aInfo.param.mName; } );

TEST_F( DeferTest, AFreedStatementsDropNamesItsIdAfterTheHandleIsGone )
{
    SQLHSTMT sStmt = SQL_NULL_HSTMT;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
    ASSERT_EQ( SQLPrepare( sStmt, (SQLCHAR *)"SELECT 'a' AS X", SQL_NTS ), SQL_SUCCESS );
    std::string sId = std::to_string( ( (zlsStmt *)sStmt )->mStmtId );
    size_t      sBefore = LogSize();

    /* the handle's memory is given back at once; the queue holds only the id */
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    EXPECT_EQ( LogSize(), sBefore );
    SQLHSTMT sOther = SQL_NULL_HSTMT;
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOther ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sOther ), SQL_SUCCESS );

    Run( "DELETE FROM DUAL WHERE 1 = 0" );
    std::vector<std::vector<std::string>> sLines = LinesSince( sBefore );
    ASSERT_GE( sLines.size(), 2u );
    EXPECT_EQ( sLines[0][2], "FreeStmt" );
    EXPECT_EQ( sLines[0][4], sId );
    EXPECT_EQ( sLines[0][5].find( "1" ) != std::string::npos, true ) << sLines[0][5];
    EXPECT_EQ( MessagesSince( sBefore ), 1u );
}

TEST_F( DeferTest, ManyDropsWithoutAnExchangeGoOutInBoundedMessages )
{
    std::vector<SQLHSTMT> sStmts( ZLCC_DEFERRED_MAX * 2 + 3 );

    for( SQLHSTMT & sStmt : sStmts )
    {
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        ASSERT_EQ( SQLPrepare( sStmt, (SQLCHAR *)"SELECT 'a' AS X", SQL_NTS ), SQL_SUCCESS );
    }
    size_t sBefore = LogSize();
    for( SQLHSTMT & sStmt : sStmts )
    {
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    }
    Run( "DELETE FROM DUAL WHERE 1 = 0" );

    std::vector<std::string> sNames = NamesSince( sBefore );
    EXPECT_EQ( std::count( sNames.begin(), sNames.end(), "FreeStmt" ), (long)sStmts.size() );
    EXPECT_EQ( MessagesSince( sBefore ), 3u );
    /* only the drop of the last statement waits */
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mOwed.mDeferred, 1 );
}

/*
 * An ExecDirect says BindType commands precede it only in the message that
 * carries them: a statement that never had a parameter, and one whose
 * parameters the server holds already, say 0.
 */
TEST_F( DeferTest, AnExecDirectSaysParameterTypesOnlyWithTheBindTypesOfItsMessage )
{
    SQLINTEGER sValue = 4;
    size_t     sBefore = LogSize();

    EXPECT_EQ( ExecDirect( "SELECT 1 AS X FROM DUAL" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT 2 AS X FROM DUAL" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValue, 0, NULL ),
               SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT ? AS X FROM DUAL" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT ? AS X FROM DUAL" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );

    std::vector<std::string> sMessages = MessageNamesSince( sBefore );
    ASSERT_EQ( sMessages.size(), 4u );
    EXPECT_NE( sMessages[2].find( "BindType BindData ExecDirect" ), std::string::npos ) << sMessages[2];
    EXPECT_EQ( sMessages[3].find( "BindType" ), std::string::npos ) << sMessages[3];
    /* the peer holds each flag to the BindType commands of its message */
    EXPECT_EQ( mPeer.violations(), std::vector<std::string>() );
}

/*
 * A Disconnect stands alone in its message; the drops of the statements the
 * server knows go before it, in a message of their own.
 */
TEST_F( DeferTest, ADisconnectGoesAloneAfterAMessageOfTheDropsThatWait )
{
    SQLHSTMT sStmt = SQL_NULL_HSTMT;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
    ASSERT_EQ( SQLPrepare( sStmt, (SQLCHAR *)"SELECT 'a' AS X", SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
    mStmt = SQL_NULL_HSTMT;
    size_t sBefore = LogSize();

    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
    /* the peer logs the Disconnect before it closes: wait for the line */
    for( int i = 0; ( i < 500 ) && ( LogSize() == sBefore ); i++ )
    {
        usleep( 10000 );
    }
    EXPECT_EQ( MessageNamesSince( sBefore ), std::vector<std::string>( { "FreeStmt", "Disconnect" } ) );
    ConnectWithStatement();
}

/* A link cut at a carried drop, without an alternate: the carrier fails, and a new session hears nothing of it. */
class DeferCutTest : public DeferTest
{
protected:
    /* the login's three commands and the prepare's four: the carried FreeStmt is the eighth */
    std::vector<std::string> PeerArgs() override { return { "--log-messages", "--fault", "close-after=8" }; }
};

TEST_F( DeferCutTest, QueuedWorkOfALostLinkIsDroppedWithIt )
{
    SQLHSTMT sStmt = SQL_NULL_HSTMT;
    SQLHSTMT sCarrier = SQL_NULL_HSTMT;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
    ASSERT_EQ( SQLPrepare( sStmt, (SQLCHAR *)"SELECT 'a' AS X", SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
    EXPECT_EQ( LogSize(), 7u );

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sCarrier ), SQL_SUCCESS );
    EXPECT_EQ( SQLExecDirect( sCarrier, (SQLCHAR *)"SELECT 'b' AS Y", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sCarrier ), "08S01" );
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mOwed.mDeferred, 0 );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sCarrier ), SQL_SUCCESS );

    /* the new session: its log holds the login and the one command asked for */
    Reconnect();
    size_t sBefore = LogSize();
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)5, 0 ), SQL_SUCCESS );
    std::vector<std::vector<std::string>> sLines = Lines();
    ASSERT_EQ( sLines.size(), sBefore + 1 );
    std::vector<std::string> sSecond;
    for( const std::vector<std::string> & sLine : sLines )
    {
        if( sLine[0] != sLines.front()[0] )
        {
            sSecond.push_back( sLine[2] );
        }
    }
    EXPECT_EQ( sSecond, ( std::vector<std::string>{ "PreHandshake", "Handshake", "Connect", "SetStmtAttr" } ) );
}

/*
 * The autocommit's commit after a prepare follows in a message of its own.
 * A refused one fails the prepare: a rollback follows in a message of its
 * own, whatever it gives, and no transaction is left open.
 */
struct PrepareCase
{
    const char *             mName;
    const char *             mRefused;    /* the peer's refuse fault, "" none */
    SQLRETURN                mReturn;
    const char *             mSqlState;   /* first record, nullptr none */
    std::vector<std::string> mMessages;   /* the messages the prepare sends */
    std::vector<std::string> mEnds;       /* what its Transaction commands ask */
};

const PrepareCase PREPARE_CASES[] = {
    { "CommitInAMessageOfItsOwn", "", SQL_SUCCESS, nullptr,
      { "Prepare NumResultCols NumParams", "Transaction" }, { "commit" } },
    { "RefusedCommitIsFollowedByARollbackAlone", "Transaction", SQL_ERROR, "HY000",
      { "Prepare NumResultCols NumParams", "Transaction", "Transaction" }, { "commit", "rollback" } },
};

class DeferPrepareTest : public DeferTest, public ::testing::WithParamInterface<PrepareCase>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        std::vector<std::string> sArgs = { "--log-messages" };
        if( GetParam().mRefused[0] != '\0' )
        {
            sArgs.push_back( "--fault" );
            sArgs.push_back( std::string( "refuse=" ) + GetParam().mRefused );
        }
        return sArgs;
    }
};

TEST_P( DeferPrepareTest, PrepareIsOneMessage )
{
    const PrepareCase & sCase = GetParam();
    size_t              sBefore = LogSize();
    zlcDbc            * sDbc = (zlcDbc *)mDbc;

    /* a transaction the server holds open, as a prepare's first flag byte may say */
    sDbc->mTransactionPending = STL_TRUE;
    EXPECT_EQ( Prepare( "SELECT 'a' AS X FROM DUAL WHERE 1 = ?" ), sCase.mReturn );
    EXPECT_EQ( MessageNamesSince( sBefore ), sCase.mMessages );
    std::vector<std::string> sEnds;
    for( const std::vector<std::string> & sLine : LinesSince( sBefore ) )
    {
        if( sLine[2] == "Transaction" )
        {
            sEnds.push_back( sLine[5] );
        }
    }
    EXPECT_EQ( sEnds, sCase.mEnds );
    EXPECT_EQ( sDbc->mTransactionPending, STL_FALSE );
    if( sCase.mSqlState != nullptr )
    {
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
        EXPECT_NE( FirstMessage( SQL_HANDLE_STMT, mStmt ).find( "command Transaction refused by the peer" ),
                   std::string::npos ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    }
    else
    {
        EXPECT_EQ( StmtState(), ZLS_STATE_S3 );
        EXPECT_EQ( ( (zlsStmt *)mStmt )->mParamCount, 1 );
    }
    EXPECT_EQ( sDbc->mBroken, STL_FALSE );
}

INSTANTIATE_TEST_SUITE_P( Prepares, DeferPrepareTest, ::testing::ValuesIn( PREPARE_CASES ),
                          []( const ::testing::TestParamInfo<PrepareCase> & aInfo ) { return aInfo.param.mName; } );

/* A refused deferred command, the call that carries it, and what that call reports. */
struct RefusalCase
{
    const char * mName;
    const char * mRefused;     /* the peer's refuse fault */
    bool         mCursor;      /* defer a CloseCursor only (else a CloseCursor and a reset of parameters) */
    SQLRETURN    mCarrier;     /* what the carrying call returns */
    const char * mSqlState;    /* its first record; nullptr none */
};

const RefusalCase REFUSAL_CASES[] = {
    { "RefusedCloseIsAWarningOfTheCarrier", "CloseCursor", true, SQL_SUCCESS_WITH_INFO, "HY000" },
    { "RefusedResetIsNotReported", "FreeStmt", false, SQL_SUCCESS, nullptr },
    { "RefusedCloseBeforeAnAcceptedReset", "CloseCursor", false, SQL_SUCCESS_WITH_INFO, "HY000" },
};

class DeferRefusalTest : public DeferTest, public ::testing::WithParamInterface<RefusalCase>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        return { "--log-messages", "--fault", std::string( "refuse=" ) + GetParam().mRefused };
    }
};

TEST_P( DeferRefusalTest, TheCallWhoseMessageCarriedItReportsItAsDocumented )
{
    const RefusalCase & sCase = GetParam();
    SQLINTEGER          sValue = 4;
    SQLHSTMT            sCarrier = SQL_NULL_HSTMT;

    if( sCase.mCursor == true )
    {
        ASSERT_EQ( ExecDirect( "SELECT 'a' AS X UNION ALL SELECT 'b'" ), SQL_SUCCESS );
        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
        EXPECT_EQ( StmtState(), ZLS_STATE_S1 );
    }
    else
    {
        ASSERT_EQ( Prepare( "SELECT 'a' AS X FROM DUAL WHERE 4 = ?" ), SQL_SUCCESS );
        BindInteger( mStmt, 1, &sValue );
        ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
        /* the close went with nothing yet; the reset follows it in the same queue */
        EXPECT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    }

    size_t sBefore = LogSize();
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sCarrier ), SQL_SUCCESS );
    EXPECT_EQ( SQLExecDirect( sCarrier, (SQLCHAR *)"SELECT 'c' AS Y", SQL_NTS ), sCase.mCarrier );
    if( sCase.mSqlState != nullptr )
    {
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sCarrier ), sCase.mSqlState );
        EXPECT_NE( FirstMessage( SQL_HANDLE_STMT, sCarrier ).find( "command CloseCursor refused by the peer" ),
                   std::string::npos ) << FirstMessage( SQL_HANDLE_STMT, sCarrier );
    }
    else
    {
        SQLCHAR     sState[6];
        SQLINTEGER  sNative = 0;
        SQLCHAR     sText[256];
        SQLSMALLINT sLength = 0;
        EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, sCarrier, 1, sState, &sNative, sText, sizeof( sText ), &sLength ),
                   SQL_NO_DATA );
    }
    /* the carrier's own work is whole: its row is there */
    EXPECT_EQ( DeferTest::FetchFirstColumn( sCarrier ), std::vector<std::string>( { "c" } ) );
    EXPECT_EQ( MessagesSince( sBefore ), 1u );

    /* the warning was the carrier's alone: the next call (carrying a drop) reports nothing */
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sCarrier ), SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT 'd' AS Y" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mBroken, STL_FALSE );
}

/*
 * The end of a transaction sends what waits in a message of its own first, its
 * Transaction alone after it; a refused close sent so is that call's warning.
 */
class DeferEndTranTest : public DeferTest
{
protected:
    std::vector<std::string> PeerArgs() override { return { "--log-messages", "--fault", "refuse=CloseCursor" }; }
};

TEST_F( DeferEndTranTest, ACommitSendsAheadARefusedCloseAndSaysSo )
{
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "SELECT 'a' AS X UNION ALL SELECT 'b'" ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( MessageNamesSince( sBefore ), std::vector<std::string>( { "CloseCursor", "Transaction" } ) );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY000" );
    EXPECT_NE( FirstMessage( SQL_HANDLE_DBC, mDbc ).find( "command CloseCursor refused by the peer" ),
               std::string::npos ) << FirstMessage( SQL_HANDLE_DBC, mDbc );

    /* the end's own warnings stay unreported: a commit with nothing carried says nothing */
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ), SQL_SUCCESS );
}

INSTANTIATE_TEST_SUITE_P( Refusals, DeferRefusalTest, ::testing::ValuesIn( REFUSAL_CASES ),
                          []( const ::testing::TestParamInfo<RefusalCase> & aInfo ) { return aInfo.param.mName; } );

/*
 * An ExecDirect on a new statement that fails its parameter check after
 * its BindType went out leaves a statement on the server.  The failure
 * keeps the id the BindType's answer gave, so the statement is freed as
 * any other: by its drop, or before the Disconnect at the latest.
 */
TEST_F( DeferTest, TheStatementAFailedExecutionsBindTypeMadeIsFreed )
{
    struct Case
    {
        const char * mName;
        SQLSMALLINT  mCType;
        SQLLEN       mIndicator;
        const char * mSqlState;
        bool         mDrop;       /* the application drops the statement before it disconnects */
    };
    const Case sCases[] = {
        { "an invalid length, dropped", SQL_C_CHAR, -7, "HY090", true },
        { "an invalid length, left to the disconnect", SQL_C_CHAR, -7, "HY090", false },
        { "a pair without a conversion, dropped", SQL_C_TYPE_DATE, 0, "07006", true },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        SQLHSTMT        sStmt = SQL_NULL_HSTMT;
        SQL_DATE_STRUCT sValue = { 2024, 1, 2 };
        SQLLEN          sIndicator = sCase.mIndicator;
        size_t          sBefore = LogSize();

        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, sCase.mCType, SQL_INTEGER, 0, 0, &sValue,
                                     sizeof( sValue ), &sIndicator ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT 'a' AS X FROM DUAL WHERE 1 = ?", SQL_NTS ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), sCase.mSqlState ) << FirstMessage( SQL_HANDLE_STMT, sStmt );

        std::string sMade;
        for( const std::vector<std::string> & sLine : LinesSince( sBefore ) )
        {
            if( sLine[2] == "BindType" )
            {
                sMade = sLine[4];
            }
        }
        ASSERT_NE( sMade, "" );

        if( sCase.mDrop == true )
        {
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
        }
        SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
        mStmt = SQL_NULL_HSTMT;
        EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
        for( int i = 0; ( i < 500 ) && ( Names().back() != "Disconnect" ); i++ )
        {
            usleep( 10000 );
        }

        std::vector<std::string> sFreed;
        for( const std::vector<std::string> & sLine : LinesSince( sBefore ) )
        {
            if( sLine[2] == "FreeStmt" )
            {
                sFreed.push_back( sLine[4] );
            }
        }
        EXPECT_NE( std::find( sFreed.begin(), sFreed.end(), sMade ), sFreed.end() ) << "statement " << sMade;
        /* the disconnect took a statement left allocated with it */
        ConnectWithStatement();
    }
}

} // namespace
