/*
 * zltTranFailoverTest.cpp: what an application is told about its
 * transaction when the link to the server is cut under it, and what the
 * table holds afterwards.  The sweep cuts one session at each of its
 * commands in turn, in each way the peer can cut, and holds the table to
 * what the calls reported: a row reported committed is there, a row
 * reported rolled back is not, and only an unknown outcome leaves either.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>
#include "velPeer.h"
#include <zlTestSupport.h>
#include <zlc.h>

using namespace zltest;

namespace
{

/* The rows of the parameter-array INSERT; a single-row INSERT writes the first. */
const std::vector<SQLINTEGER> gArrayRows = { 10, 11, 12, 13, 14 };
const std::vector<SQLINTEGER> gSingleRow = { 10 };
/* The row of the statement after it. */
const std::vector<SQLINTEGER> gNextRow = { 2 };

/* The ways the peer cuts a session at its command K. */
const char * const gCutKinds[] = { "close-after", "close-mid-result", "close-after-run" };

/* What one call reported: its return code and the SQLSTATE of its first record. */
struct Outcome
{
    SQLRETURN   mResult;
    std::string mSqlState;
};

struct LogLine
{
    std::string mConnection;
    std::string mName;
    int         mPort;
};

struct QueuedShape;
struct SweepTally;

class TranFailoverTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if( mEnv != SQL_NULL_HENV )
        {
            SQLFreeHandle( SQL_HANDLE_ENV, mEnv );
            mEnv = SQL_NULL_HENV;
        }
        mPeer.stop();
        if( mLogPath.empty() == false )
        {
            unlink( mLogPath.c_str() );
        }
    }

    /* A peer whose listener 0 is sound; aServers are the --server values of listeners 1 on; aMore other options. */
    void Start( const std::vector<std::string> & aServers, const std::vector<std::string> & aMore = {} )
    {
        TearDown();

        char sTemplate[] = "/tmp/zltranlogXXXXXX";
        int  sFd = mkstemp( sTemplate );

        ASSERT_GE( sFd, 0 );
        close( sFd );
        mLogPath = sTemplate;

        std::vector<std::string> sArgs = { "--user", "U1=secret", "--log", mLogPath };
        sArgs.insert( sArgs.end(), aMore.begin(), aMore.end() );
        for( const std::string & sServer : aServers )
        {
            sArgs.push_back( "--server" );
            sArgs.push_back( sServer );
        }
        ASSERT_TRUE( mPeer.start( sArgs ) );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );
    }

    int Port( int aListener ) { return ( aListener == 0 ) ? mPeer.port() : mPeer.serverPort( aListener - 1 ); }

    /*
     * A peer whose listeners from 1 on each cut a session at one of its
     * commands 4 to aCommands (the login's three are left alone): each kind
     * of aKinds at every such command in turn, all of it aRounds times
     * over.  Each listener L gets an empty table aPrefix + L.  The servers'
     * texts, listener 1 first.
     */
    std::vector<std::string> StartCuts( const char * const * aKinds, size_t aKindCount, size_t aCommands, size_t aRounds,
                                        const std::string & aPrefix, const std::vector<std::string> & aMore = {} )
    {
        std::vector<std::string> sServers;

        for( size_t sRound = 0; sRound < aRounds; sRound++ )
        {
            for( size_t sKind = 0; sKind < aKindCount; sKind++ )
            {
                for( size_t sAt = 4; sAt <= aCommands; sAt++ )
                {
                    sServers.push_back( std::string( "OPEN," ) + aKinds[sKind] + "=" + std::to_string( sAt ) );
                }
            }
        }
        StartWithTables( sServers, aPrefix, aMore );
        return sServers;
    }

    /* A peer whose listeners from 1 on are aServers, each with an empty table aPrefix + L; aMore other options. */
    void StartWithTables( const std::vector<std::string> & aServers, const std::string & aPrefix,
                          const std::vector<std::string> & aMore = {} )
    {
        std::vector<std::string> sCreates;

        for( size_t sListener = 1; sListener <= aServers.size(); sListener++ )
        {
            sCreates.push_back( "CREATE TABLE " + aPrefix + std::to_string( sListener ) + " (A INTEGER)" );
        }
        Start( aServers, aMore );
        RunSound( sCreates );
    }

    /* The length of the answer a close-mid-result cut with a byte count was taken from; 0 when none was cut. */
    size_t CutAnswerLength()
    {
        for( const std::vector<std::string> & sFields : ReadPeerLog( mLogPath ) )
        {
            if( ( sFields.size() >= 6 ) && ( sFields[2] == "CutAnswer" ) )
            {
                /* "N of LENGTH bytes" */
                return std::stoul( sFields[5].substr( sFields[5].find( " of " ) + 4 ) );
            }
        }
        return 0;
    }

    /* A connection to aListener that fails over (as aType allows) to listener 0. */
    SQLHDBC Connect( int aListener, const std::string & aType = "SESSION" )
    {
        SQLHDBC     sDbc = SQL_NULL_HDBC;
        std::string sText = "HOST=127.0.0.1;PORT=" + std::to_string( Port( aListener ) ) +
            ";UID=u1;PWD=secret;FAILOVER_TYPE=" + aType + ";CONNECTION_RETRY_COUNT=0;CONNECTION_RETRY_DELAY=0;"
            "ALTERNATE_SERVERS=(HOST=127.0.0.1:PORT=" + std::to_string( Port( 0 ) ) + ")";

        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &sDbc ), SQL_SUCCESS );
        EXPECT_EQ( SQLDriverConnect( sDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
        return sDbc;
    }

    /* Ends a connection whatever state the case left it in. */
    static void Drop( SQLHDBC aDbc )
    {
        if( ( (zlcDbc *)aDbc )->mState >= ZLC_STATE_CONNECTED )
        {
            SQLEndTran( SQL_HANDLE_DBC, aDbc, SQL_ROLLBACK );
            SQLDisconnect( aDbc );
        }
        SQLFreeHandle( SQL_HANDLE_DBC, aDbc );
    }

    /* Frees a session's statements, then disconnects cleanly and frees the connection. */
    static void EndSession( SQLHDBC aDbc, std::initializer_list<SQLHSTMT> aStmts )
    {
        for( SQLHSTMT sStmt : aStmts )
        {
            SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        }
        EXPECT_EQ( SQLDisconnect( aDbc ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, aDbc );
        SQLFreeHandle( SQL_HANDLE_DBC, aDbc );
    }

    /* Autocommitted statements on listener 0. */
    void RunSound( const std::vector<std::string> & aSqls )
    {
        SQLHDBC  sDbc = Connect( 0 );
        SQLHSTMT sStmt = SQL_NULL_HSTMT;

        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        for( const std::string & sSql : aSqls )
        {
            /* a statement without rows answers SQL_NO_DATA */
            ASSERT_NE( SQLExecDirect( sStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS ), SQL_ERROR )
                << sSql << ": " << FirstMessage( SQL_HANDLE_STMT, sStmt );
        }
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        Drop( sDbc );
    }

    /* The rows of a table, read through listener 0. */
    std::set<SQLINTEGER> Rows( const std::string & aTable )
    {
        std::set<SQLINTEGER> sRows;

        for( const std::pair<const SQLINTEGER, int> & sRow : RowCounts( aTable ) )
        {
            sRows.insert( sRow.first );
        }
        return sRows;
    }

    /* How many times each value of column A is in a table, read through listener 0. */
    std::map<SQLINTEGER, int> RowCounts( const std::string & aTable )
    {
        std::map<SQLINTEGER, int> sCounts;
        SQLHDBC                   sDbc = Connect( 0 );
        SQLHSTMT                  sStmt = SQL_NULL_HSTMT;
        SQLINTEGER                sValue = 0;
        std::string               sSql = "SELECT A FROM " + aTable;

        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( SQLBindCol( sStmt, 1, SQL_C_SLONG, &sValue, 0, NULL ), SQL_SUCCESS );
        while( SQLFetch( sStmt ) == SQL_SUCCESS )
        {
            sCounts[sValue]++;
        }
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        Drop( sDbc );
        return sCounts;
    }

    /* An INSERT of aValues: one row as text, several as a parameter array. */
    static Outcome Insert( SQLHSTMT aStmt, const std::string & aTable, const std::vector<SQLINTEGER> & aValues )
    {
        if( aValues.size() == 1 )
        {
            std::string sSql = "INSERT INTO " + aTable + " VALUES (" + std::to_string( aValues[0] ) + ")";
            SQLRETURN   sResult = SQLExecDirect( aStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
            return { sResult, FirstSqlState( SQL_HANDLE_STMT, aStmt ) };
        }

        std::vector<SQLINTEGER> sValues = aValues;
        std::string             sSql = "INSERT INTO " + aTable + " VALUES (?)";
        Outcome                 sOutcome;

        EXPECT_EQ( SQLSetStmtAttr( aStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(SQLULEN)sValues.size(), 0 ),
                   SQL_SUCCESS );
        EXPECT_EQ( SQLBindParameter( aStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues.data(), 0,
                                     NULL ), SQL_SUCCESS );
        sOutcome.mResult = SQLExecDirect( aStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
        /* taken before the single-row settings come back and clear the records */
        sOutcome.mSqlState = FirstSqlState( SQL_HANDLE_STMT, aStmt );
        EXPECT_EQ( SQLFreeStmt( aStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        EXPECT_EQ( SQLSetStmtAttr( aStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
        return sOutcome;
    }

    /* Autocommit off on aDbc, and a statement whose INSERT of aRows opens the transaction. */
    static SQLHSTMT OpenTransaction( SQLHDBC aDbc, const std::string & aTable, const std::vector<SQLINTEGER> & aRows )
    {
        SQLHSTMT sStmt = SQL_NULL_HSTMT;

        EXPECT_EQ( SQLSetConnectAttr( aDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, aDbc, &sStmt ), SQL_SUCCESS );
        Outcome sInsert = Insert( sStmt, aTable, aRows );
        EXPECT_EQ( sInsert.mResult, SQL_SUCCESS ) << sInsert.mSqlState;
        return sStmt;
    }

    std::vector<LogLine> Log()
    {
        std::vector<LogLine> sLines;

        for( const std::vector<std::string> & sFields : ReadPeerLog( mLogPath ) )
        {
            if( sFields.size() == 7 )
            {
                sLines.push_back( { sFields[0], sFields[2], std::stoi( sFields[6] ) } );
            }
        }
        return sLines;
    }

    /* The commands the first connection to aListener sent, in order. */
    std::vector<std::string> Commands( int aListener )
    {
        std::vector<std::string> sOut;
        std::string              sConnection;

        for( const LogLine & sLine : Log() )
        {
            if( sLine.mPort != Port( aListener ) )
            {
                continue;
            }
            if( sConnection.empty() == true )
            {
                sConnection = sLine.mConnection;
            }
            if( sLine.mConnection == sConnection )
            {
                sOut.push_back( sLine.mName );
            }
        }
        return sOut;
    }

    /*
     * Every command of each shape cut in each way of gQueuedCutKinds, for
     * each failover type of aTypes, in each autocommit mode of aModes;
     * aMore: the peer's other options.  What the calls told goes into aTally.
     */
    void SweepQueuedShapes( const QueuedShape * aShapes, size_t aCount, const std::vector<bool> & aModes,
                            const std::vector<const char *> & aTypes, const std::vector<std::string> & aMore,
                            SweepTally & aTally );

    velPeer     mPeer;
    std::string mLogPath;
    SQLHENV     mEnv = SQL_NULL_HENV;
};

/*
 * What the application may conclude from the calls of one session: the
 * rows that must be in the table, those that may be, and calls that
 * reported what no cut should make them report.
 */
struct Ledger
{
    std::set<SQLINTEGER> mPending;    /* written in the open transaction, as far as the application knows */
    std::set<SQLINTEGER> mMust;
    std::set<SQLINTEGER> mMaybe;
    std::string          mProblems;
    std::string          mCommitState;

    void Insert( const char * aCall, const Outcome & aOutcome, const std::vector<SQLINTEGER> & aRows )
    {
        SQLRETURN           sResult = aOutcome.mResult;
        const std::string & sSqlState = aOutcome.mSqlState;

        if( sResult == SQL_SUCCESS )
        {
            mPending.insert( aRows.begin(), aRows.end() );
        }
        else if( ( sResult == SQL_ERROR ) && ( sSqlState == "40001" ) )
        {
            /* told that the transaction is gone, this statement's rows with it */
            mPending.clear();
        }
        else if( ( sResult == SQL_ERROR ) && ( sSqlState == "40003" ) )
        {
            /* no commit left with it: still in the transaction, so a COMMIT that succeeds must have stored it */
            mMaybe.insert( aRows.begin(), aRows.end() );
            mPending.insert( aRows.begin(), aRows.end() );
        }
        else
        {
            mProblems += std::string( aCall ) + " gave " + std::to_string( sResult ) + " " + sSqlState + "; ";
        }
    }

    void Commit( SQLRETURN aResult, const std::string & aSqlState )
    {
        mCommitState = ( aResult == SQL_SUCCESS ) ? "" : aSqlState;
        if( aResult == SQL_SUCCESS )
        {
            mMust.insert( mPending.begin(), mPending.end() );
        }
        else if( ( aResult == SQL_ERROR ) && ( aSqlState == "08007" ) )
        {
            mMaybe.insert( mPending.begin(), mPending.end() );
        }
        else if( ( aResult != SQL_ERROR ) || ( aSqlState != "40001" ) )
        {
            mProblems += "commit gave " + std::to_string( aResult ) + " " + aSqlState + "; ";
        }
        mPending.clear();
    }
};

std::string Text( const std::set<SQLINTEGER> & aRows )
{
    std::string sOut;
    for( SQLINTEGER sRow : aRows )
    {
        sOut += std::to_string( sRow ) + " ";
    }
    return sOut;
}

/* Whether VEL_FULL_SWEEPS asks for the sweeps whole rather than their default sample. */
bool FullSweeps()
{
    const char * sFull = getenv( "VEL_FULL_SWEEPS" );

    return ( sFull != nullptr ) && ( sFull[0] != '\0' ) && ( std::string( sFull ) != "0" );
}

/* A temporary file holding aText (a rules file for the peer); the caller unlinks it. */
std::string WriteTemporary( const std::string & aText )
{
    char sTemplate[] = "/tmp/zltranrulesXXXXXX";
    int  sFd = mkstemp( sTemplate );

    EXPECT_GE( sFd, 0 );
    EXPECT_EQ( write( sFd, aText.data(), aText.size() ), (ssize_t)aText.size() );
    close( sFd );
    return sTemplate;
}

/*
 * The session the sweep cuts: autocommit off, an INSERT of aFirst, an
 * INSERT of one more row, COMMIT, disconnect.
 */
Ledger RunSession( SQLHDBC aDbc, const std::string & aTable,
                   const std::vector<SQLINTEGER> & aFirst,
                   Outcome ( *aInsert )( SQLHSTMT, const std::string &, const std::vector<SQLINTEGER> & ) )
{
    Ledger   sLedger;
    SQLHSTMT sStmt = SQL_NULL_HSTMT;

    EXPECT_EQ( SQLSetConnectAttr( aDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, aDbc, &sStmt ), SQL_SUCCESS );

    sLedger.Insert( "first INSERT", aInsert( sStmt, aTable, aFirst ), aFirst );
    sLedger.Insert( "next INSERT", aInsert( sStmt, aTable, gNextRow ), gNextRow );
    SQLRETURN sResult = SQLEndTran( SQL_HANDLE_DBC, aDbc, SQL_COMMIT );
    sLedger.Commit( sResult, FirstSqlState( SQL_HANDLE_DBC, aDbc ) );

    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
    sResult = SQLDisconnect( aDbc );
    if( sResult != SQL_SUCCESS )
    {
        sLedger.mProblems += "disconnect gave " + std::to_string( sResult ) + " " +
            FirstSqlState( SQL_HANDLE_DBC, aDbc ) + "; ";
    }
    return sLedger;
}

/*
 * Every command of the session cut in each way, with a single-row and a
 * parameter-array first INSERT.  A cut at the COMMIT leaves its outcome
 * unknown whatever the peer did with it: the application is told 08007,
 * never success and never that the transaction was rolled back.
 */
TEST_F( TranFailoverTest, EveryCutLeavesTheTableAsTheCallsReported )
{
    struct Case
    {
        const char *            mName;
        std::vector<SQLINTEGER> mFirst;
    };
    const Case sCases[] = {
        { "single-row INSERT", gSingleRow },
        { "parameter-array INSERT", gArrayRows },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );

        /* the session once without a cut, on listener 1, gives its commands */
        Start( { "OPEN" } );
        RunSound( { "CREATE TABLE TPLAIN (A INTEGER)" } );
        {
            SQLHDBC sDbc = Connect( 1 );
            Ledger  sLedger = RunSession( sDbc, "TPLAIN", sCase.mFirst, &TranFailoverTest::Insert );
            SQLFreeHandle( SQL_HANDLE_DBC, sDbc );
            EXPECT_EQ( sLedger.mProblems, "" );
            EXPECT_EQ( Text( Rows( "TPLAIN" ) ), Text( sLedger.mMust ) );
        }
        std::vector<std::string> sCommands = Commands( 1 );
        ASSERT_GT( sCommands.size(), 6u );

        /* listener 1 + i * cuts + (K - 4) cuts kind i at command K */
        size_t                   sCuts = sCommands.size() - 3;
        std::vector<std::string> sServers = StartCuts( gCutKinds, STL_ARRAY_SIZE( gCutKinds ), sCommands.size(), 1,
                                                       "T" );

        for( size_t sListener = 1; sListener <= sServers.size(); sListener++ )
        {
            size_t      sAt = 4 + ( sListener - 1 ) % sCuts;
            std::string sCut = sServers[sListener - 1] + " (" + sCommands[sAt - 1] + ")";
            std::string sTable = "T" + std::to_string( sListener );
            SCOPED_TRACE( sCut );

            SQLHDBC sDbc = Connect( (int)sListener );
            Ledger  sLedger = RunSession( sDbc, sTable, sCase.mFirst, &TranFailoverTest::Insert );
            Drop( sDbc );

            EXPECT_EQ( sLedger.mProblems, "" );
            if( sCommands[sAt - 1] == "Transaction" )
            {
                EXPECT_EQ( sLedger.mCommitState, "08007" );
            }

            std::set<SQLINTEGER> sRows = Rows( sTable );
            std::set<SQLINTEGER> sAllowed = sLedger.mMust;
            sAllowed.insert( sLedger.mMaybe.begin(), sLedger.mMaybe.end() );
            for( SQLINTEGER sRow : sLedger.mMust )
            {
                EXPECT_EQ( sRows.count( sRow ), 1u ) << "row " << sRow << " reported committed is missing; table "
                                                     << Text( sRows );
            }
            for( SQLINTEGER sRow : sRows )
            {
                EXPECT_EQ( sAllowed.count( sRow ), 1u ) << "row " << sRow << " is there though not reported; must "
                                                        << Text( sLedger.mMust ) << "maybe " << Text( sLedger.mMaybe );
            }
        }
    }
}

/*
 * What the application was told of each row of a session whose messages
 * carry queued work, in either autocommit mode: a row is committed, rolled
 * back, or of unknown outcome.  A row told committed must be stored once;
 * one told rolled back, or never reported, must not be; one of unknown
 * outcome at most once.
 */
struct RowLedger
{
    bool                 mAutocommit = false;
    bool                 mToldLost = false;   /* a call was told its transaction is gone or of unknown fate */
    std::set<SQLINTEGER> mPending;     /* written in the open transaction (autocommit off) */
    std::set<SQLINTEGER> mCommitted;
    std::set<SQLINTEGER> mUnknown;
    std::string          mProblems;

    /* An INSERT of aRow; aLinkLost: a lost link without failover (08S01) is an unknown outcome too. */
    void Insert( const char * aCall, SQLRETURN aResult, const std::string & aSqlState, SQLINTEGER aRow, bool aLinkLost )
    {
        if( ( aResult == SQL_SUCCESS ) || ( aResult == SQL_SUCCESS_WITH_INFO ) )
        {
            ( mAutocommit ? mCommitted : mPending ).insert( aRow );
        }
        else if( ( aResult == SQL_ERROR ) && ( aSqlState == "40001" ) )
        {
            /* the transaction is gone, this statement's row with it */
            mPending.clear();
            mToldLost = true;
        }
        else if( ( aResult == SQL_ERROR ) && ( aSqlState == "40003" ) && ( mAutocommit == false ) )
        {
            /*
             * No commit left with it: the transaction goes on as far as the application can tell, and a
             * COMMIT that succeeds says that every statement of it, this one too, is stored once.
             */
            mUnknown.insert( aRow );
            mPending.insert( aRow );
            mToldLost = true;
        }
        else if( ( aResult == SQL_ERROR ) && ( ( aSqlState == "40003" ) || ( aLinkLost && ( aSqlState == "08S01" ) ) ) )
        {
            mUnknown.insert( aRow );
            mUnknown.insert( mPending.begin(), mPending.end() );
            mPending.clear();
        }
        else
        {
            mProblems += std::string( aCall ) + " gave " + std::to_string( aResult ) + " " + aSqlState + "; ";
        }
    }

    /* An INSERT of several rows in one call: each row is told what the call was told. */
    void InsertRows( const char * aCall, SQLRETURN aResult, const std::string & aSqlState,
                     const std::vector<SQLINTEGER> & aRows, bool aLinkLost )
    {
        for( SQLINTEGER sRow : aRows )
        {
            Insert( aCall, aResult, aSqlState, sRow, aLinkLost );
        }
    }

    /* A query in the transaction: it writes nothing, but may be the call told that the transaction is gone. */
    void Query( SQLRETURN aResult, const std::string & aSqlState, bool aLinkLost )
    {
        if( ( aResult == SQL_ERROR ) && ( aSqlState == "40001" ) )
        {
            mPending.clear();
        }
        else if( ( aResult == SQL_ERROR ) && aLinkLost && ( aSqlState == "08S01" ) )
        {
            mUnknown.insert( mPending.begin(), mPending.end() );
            mPending.clear();
        }
        else if( ( aResult != SQL_SUCCESS ) && ( aResult != SQL_SUCCESS_WITH_INFO ) )
        {
            mProblems += "query gave " + std::to_string( aResult ) + " " + aSqlState + "; ";
        }
    }

    /*
     * A call that writes no row, every row refused by its conversion (22018) before anything ran; cut, it
     * may be the call told that the transaction is gone, or that its own outcome is unknown.
     */
    void Refused( const char * aCall, SQLRETURN aResult, const std::string & aSqlState, bool aLinkLost )
    {
        if( ( aResult == SQL_ERROR ) && ( aSqlState == "22018" ) )
        {
            return;
        }
        if( ( aResult == SQL_ERROR ) && ( aSqlState == "40003" ) )
        {
            /* it ran nothing and no commit left with it */
            mProblems += std::string( aCall ) + " was told its outcome is unknown though it ran nothing; ";
            return;
        }
        if( ( aResult == SQL_SUCCESS ) || ( aResult == SQL_SUCCESS_WITH_INFO ) )
        {
            mProblems += std::string( aCall ) + " ran though every row was refused; ";
            return;
        }
        Query( aResult, aSqlState, aLinkLost );
    }

    /*
     * A statement that writes no row but acts on the transaction (a
     * savepoint, its release, a call, a COMMIT as text: aCommits).  Cut, it
     * may be told the transaction is gone (40001) or that its fate is
     * unknown (40003): then a later COMMIT that succeeds must still hold
     * every row told done in it once.
     */
    void Control( const char * aCall, SQLRETURN aResult, const std::string & aSqlState, bool aCommits, bool aLinkLost )
    {
        if( ( aResult == SQL_SUCCESS ) || ( aResult == SQL_SUCCESS_WITH_INFO ) || ( aResult == SQL_NO_DATA ) )
        {
            if( aCommits && ( mAutocommit == false ) )
            {
                mCommitted.insert( mPending.begin(), mPending.end() );
                mPending.clear();
            }
        }
        else if( ( aResult == SQL_ERROR ) && ( aSqlState == "40001" ) )
        {
            mPending.clear();
            mToldLost = true;
        }
        else if( ( aResult == SQL_ERROR ) && ( aSqlState == "40003" ) )
        {
            mUnknown.insert( mPending.begin(), mPending.end() );
            mToldLost = true;
        }
        else if( ( aResult == SQL_ERROR ) && aLinkLost && ( aSqlState == "08S01" ) )
        {
            mUnknown.insert( mPending.begin(), mPending.end() );
            mPending.clear();
        }
        else if( ( aResult == SQL_ERROR ) && mToldLost && ( aSqlState == "42000" ) )
        {
            /* a savepoint the lost session took is unknown to the new one: refused, it did nothing */
        }
        else
        {
            mProblems += std::string( aCall ) + " gave " + std::to_string( aResult ) + " " + aSqlState + "; ";
        }
    }

    void Commit( SQLRETURN aResult, const std::string & aSqlState, bool aLinkLost )
    {
        if( ( aResult == SQL_SUCCESS ) || ( aResult == SQL_SUCCESS_WITH_INFO ) )
        {
            mCommitted.insert( mPending.begin(), mPending.end() );
        }
        else if( ( aResult == SQL_ERROR ) && ( ( aSqlState == "08007" ) || ( aLinkLost && ( aSqlState == "08S01" ) ) ) )
        {
            mUnknown.insert( mPending.begin(), mPending.end() );
        }
        else if( ( aResult != SQL_ERROR ) || ( aSqlState != "40001" ) )
        {
            mProblems += "commit gave " + std::to_string( aResult ) + " " + aSqlState + "; ";
        }
        mPending.clear();
    }

    /* What the table holds against what was told; "" when they agree. */
    std::string Check( const std::map<SQLINTEGER, int> & aCounts ) const
    {
        std::string sOut;

        for( SQLINTEGER sRow : mCommitted )
        {
            int sCount = aCounts.count( sRow ) ? aCounts.at( sRow ) : 0;
            if( sCount != 1 )
            {
                sOut += "row " + std::to_string( sRow ) + " told committed is stored " + std::to_string( sCount ) +
                        " times; ";
            }
        }
        for( const std::pair<const SQLINTEGER, int> & sStored : aCounts )
        {
            if( mCommitted.count( sStored.first ) == 1 )
            {
                continue;
            }
            if( mUnknown.count( sStored.first ) == 0 )
            {
                sOut += "row " + std::to_string( sStored.first ) + " is stored though told rolled back or never told; ";
            }
            else if( sStored.second > 1 )
            {
                sOut += "row " + std::to_string( sStored.first ) + " of unknown outcome is stored " +
                        std::to_string( sStored.second ) + " times; ";
            }
        }
        /* a large array says the same of every row: the first few tell it */
        size_t sCut = 0;
        for( int i = 0; ( i < 8 ) && ( sCut != std::string::npos ); i++ )
        {
            sCut = sOut.find( "; ", ( sCut == 0 ) ? 0 : sCut + 2 );
        }
        if( ( sCut == std::string::npos ) || ( sCut + 2 == sOut.size() ) )
        {
            return sOut;
        }
        return sOut.substr( 0, sCut + 2 ) + "...";
    }
};

/* A sweep's cut sessions: each held to the table it left, and what its rows were told, counted. */
struct SweepTally
{
    size_t mSessions = 0;
    size_t mTold[3] = { 0, 0, 0 };   /* rows told committed, of unknown outcome, rolled back or never run */

    /* One session of aRows rows, whose table holds aCounts. */
    void Add( const RowLedger & aLedger, size_t aRows, const std::map<SQLINTEGER, int> & aCounts )
    {
        EXPECT_EQ( aLedger.mProblems, "" );
        EXPECT_EQ( aLedger.Check( aCounts ), "" );
        mSessions++;
        mTold[0] += aLedger.mCommitted.size();
        mTold[1] += aLedger.mUnknown.size();
        mTold[2] += aRows - aLedger.mCommitted.size() - aLedger.mUnknown.size();
    }

    void Print( const char * aHow ) const
    {
        std::printf( "%zu cut sessions%s: rows told committed %zu, of unknown outcome %zu, rolled back or never run %zu\n",
                     mSessions, aHow, mTold[0], mTold[1], mTold[2] );
    }
};

/* One session whose messages carry queued work: its calls, the rows it writes and what it was told. */
struct QueuedShape
{
    const char * mName;
    size_t       mRows;     /* rows an uncut run commits */
    void ( *mRun )( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost );
};

/* A statement of aDbc; none when the connection was lost for good (no failover), as the application finds it. */
SQLHSTMT NewStatement( SQLHDBC aDbc, bool aLinkLost )
{
    SQLHSTMT  sStmt = SQL_NULL_HSTMT;
    SQLRETURN sResult = SQLAllocHandle( SQL_HANDLE_STMT, aDbc, &sStmt );

    EXPECT_TRUE( ( sResult == SQL_SUCCESS ) || aLinkLost ) << FirstMessage( SQL_HANDLE_DBC, aDbc );
    return ( sResult == SQL_SUCCESS ) ? sStmt : SQL_NULL_HSTMT;
}

/* A statement with an open cursor that no row end has closed on the server: its close waits to be carried. */
SQLHSTMT OpenCursor( SQLHDBC aDbc, RowLedger & aLedger, bool aLinkLost )
{
    SQLHSTMT sStmt = NewStatement( aDbc, aLinkLost );
    SQLCHAR  sValue[8];
    SQLLEN   sLength = 0;

    if( sStmt == SQL_NULL_HSTMT )
    {
        return sStmt;
    }
    EXPECT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    SQLRETURN sResult = SQLExecDirect( sStmt, (SQLCHAR *)"SELECT 'a' AS X UNION ALL SELECT 'b'", SQL_NTS );
    aLedger.Query( sResult, FirstSqlState( SQL_HANDLE_STMT, sStmt ), aLinkLost );
    SQLFetch( sStmt );
    SQLGetData( sStmt, 1, SQL_C_CHAR, sValue, sizeof( sValue ), &sLength );
    return sStmt;
}

SQLRETURN InsertText( SQLHSTMT aStmt, const std::string & aTable, SQLINTEGER aRow )
{
    std::string sSql = "INSERT INTO " + aTable + " VALUES (" + std::to_string( aRow ) + ")";

    return SQLExecDirect( aStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
}

/* An INSERT of aRow as text; on no statement it never runs, and the row is told nothing. */
void InsertInto( RowLedger & aLedger, const char * aCall, SQLHSTMT aStmt, const std::string & aTable, SQLINTEGER aRow,
                 bool aLinkLost )
{
    if( aStmt == SQL_NULL_HSTMT )
    {
        return;
    }
    SQLRETURN sResult = InsertText( aStmt, aTable, aRow );

    aLedger.Insert( aCall, sResult, FirstSqlState( SQL_HANDLE_STMT, aStmt ), aRow, aLinkLost );
}

void CommitOf( RowLedger & aLedger, SQLHDBC aDbc, bool aLinkLost )
{
    SQLRETURN sResult = SQLEndTran( SQL_HANDLE_DBC, aDbc, SQL_COMMIT );

    aLedger.Commit( sResult, FirstSqlState( SQL_HANDLE_DBC, aDbc ), aLinkLost );
}

/*
 * Rows 1 to 5 by one parameter array (atomic or not), its parameters
 * reset, then row 6 by text on the same statement, then COMMIT.
 */
void ArrayThenRow( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost, bool aAtomic )
{
    std::vector<SQLINTEGER> sRows = { 1, 2, 3, 4, 5 };
    std::vector<SQLINTEGER> sValues = sRows;
    std::string             sSql = "INSERT INTO " + aTable + " VALUES (?)";
    SQLHSTMT                sStmt = NewStatement( aDbc, aLinkLost );

    if( sStmt == SQL_NULL_HSTMT )
    {
        return;
    }
    if( aAtomic == true )
    {
        SQLSetStmtAttr( sStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_ON, 0 );
    }
    SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(SQLULEN)sValues.size(), 0 );
    SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues.data(), 0, NULL );
    SQLRETURN sResult = SQLExecDirect( sStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
    aLedger.InsertRows( "array INSERT", sResult, FirstSqlState( SQL_HANDLE_STMT, sStmt ), sRows, aLinkLost );
    SQLFreeStmt( sStmt, SQL_RESET_PARAMS );
    SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 );
    InsertInto( aLedger, "INSERT carrying the reset", sStmt, aTable, 6, aLinkLost );
    CommitOf( aLedger, aDbc, aLinkLost );
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
}

/* aRow by an INSERT led by a WITH clause: a change, which a failover must never run again. */
void WithInsertInto( RowLedger & aLedger, const char * aCall, SQLHSTMT aStmt, const std::string & aTable,
                     SQLINTEGER aRow, bool aLinkLost )
{
    if( aStmt == SQL_NULL_HSTMT )
    {
        return;
    }
    std::string sSql = "WITH c AS (SELECT " + std::to_string( aRow ) + " AS A) INSERT INTO " + aTable +
                       " SELECT A FROM c";
    SQLRETURN   sResult = SQLExecDirect( aStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );

    aLedger.Insert( aCall, sResult, FirstSqlState( SQL_HANDLE_STMT, aStmt ), aRow, aLinkLost );
}

const QueuedShape gQueuedShapes[] = {
    /* WITH-led INSERTs, the first carrying a close, and a query led by a comment between them */
    { "WITH-led changes beside a comment-led query", 2,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT sCursor = OpenCursor( aDbc, aLedger, aLinkLost );
          SQLHSTMT sStmt = NewStatement( aDbc, aLinkLost );
          SQLCloseCursor( sCursor );
          WithInsertInto( aLedger, "WITH-led INSERT carrying a close", sStmt, aTable, 1, aLinkLost );
          if( sCursor != SQL_NULL_HSTMT )
          {
              SQLRETURN sResult = SQLExecDirect( sCursor, (SQLCHAR *)"/* lead */ SELECT 'c' AS X", SQL_NTS );
              aLedger.Query( sResult, FirstSqlState( SQL_HANDLE_STMT, sCursor ), aLinkLost );
              SQLCloseCursor( sCursor );
          }
          WithInsertInto( aLedger, "WITH-led INSERT after the query", sStmt, aTable, 2, aLinkLost );
          CommitOf( aLedger, aDbc, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
          SQLFreeHandle( SQL_HANDLE_STMT, sCursor );
      } },
    /* a parameter array whose every row its conversion refuses (no commit may close it), then a row */
    { "array refused by its conversions", 1,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLCHAR     sTexts[2][4] = { "x", "y" };
          SQLLEN      sLengths[2] = { SQL_NTS, SQL_NTS };
          std::string sSql = "INSERT INTO " + aTable + " VALUES (?)";
          SQLHSTMT    sStmt = NewStatement( aDbc, aLinkLost );
          if( sStmt == SQL_NULL_HSTMT )
          {
              return;
          }
          SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2, 0 );
          SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 0, 0, sTexts, 4, sLengths );
          SQLRETURN sResult = SQLExecDirect( sStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
          aLedger.Refused( "refused array", sResult, FirstSqlState( SQL_HANDLE_STMT, sStmt ), aLinkLost );
          SQLFreeStmt( sStmt, SQL_RESET_PARAMS );
          SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 );
          InsertInto( aLedger, "INSERT carrying the reset", sStmt, aTable, 1, aLinkLost );
          CommitOf( aLedger, aDbc, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
      } },
    /* a cursor closed on one statement, its close carried by an INSERT on another */
    { "close carried by an INSERT", 2,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT sCursor = OpenCursor( aDbc, aLedger, aLinkLost );
          SQLHSTMT sStmt = SQL_NULL_HSTMT;
          SQLCloseCursor( sCursor );
          sStmt = NewStatement( aDbc, aLinkLost );
          InsertInto( aLedger, "INSERT carrying a close", sStmt, aTable, 1, aLinkLost );
          InsertInto( aLedger, "INSERT after it", sStmt, aTable, 2, aLinkLost );
          CommitOf( aLedger, aDbc, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
          SQLFreeHandle( SQL_HANDLE_STMT, sCursor );
      } },
    /* a prepared INSERT executed row by row, each execution carrying the reset of the one before */
    { "reset carried by the next execution", 3,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT    sStmt = SQL_NULL_HSTMT;
          SQLINTEGER  sValue = 0;
          std::string sSql = "INSERT INTO " + aTable + " VALUES (?)";
          sStmt = NewStatement( aDbc, aLinkLost );
          if( sStmt == SQL_NULL_HSTMT )
          {
              return;
          }
          SQLPrepare( sStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
          for( SQLINTEGER sRow = 1; sRow <= 3; sRow++ )
          {
              sValue = sRow;
              SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValue, 0, NULL );
              SQLRETURN sResult = SQLExecute( sStmt );
              aLedger.Insert( "execution", sResult, FirstSqlState( SQL_HANDLE_STMT, sStmt ), sRow, aLinkLost );
              SQLFreeStmt( sStmt, SQL_RESET_PARAMS );
          }
          CommitOf( aLedger, aDbc, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
      } },
    /* a statement dropped after its INSERT, the drop carried by an INSERT on another */
    { "drop carried by an INSERT", 2,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT sFirst = SQL_NULL_HSTMT;
          SQLHSTMT sSecond = SQL_NULL_HSTMT;
          sFirst = NewStatement( aDbc, aLinkLost );
          InsertInto( aLedger, "first INSERT", sFirst, aTable, 1, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sFirst );
          sSecond = NewStatement( aDbc, aLinkLost );
          InsertInto( aLedger, "INSERT carrying a drop", sSecond, aTable, 2, aLinkLost );
          CommitOf( aLedger, aDbc, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sSecond );
      } },
    /* a close waiting when the transaction ends: the COMMIT carries it */
    { "queue carried by COMMIT", 2,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT sStmt = SQL_NULL_HSTMT;
          sStmt = NewStatement( aDbc, aLinkLost );
          InsertInto( aLedger, "first INSERT", sStmt, aTable, 1, aLinkLost );
          SQLHSTMT sCursor = OpenCursor( aDbc, aLedger, aLinkLost );
          SQLCloseCursor( sCursor );
          SQLFreeStmt( sStmt, SQL_CLOSE );
          CommitOf( aLedger, aDbc, aLinkLost );
          InsertInto( aLedger, "INSERT after the COMMIT", sStmt, aTable, 2, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sCursor );
          CommitOf( aLedger, aDbc, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
      } },
    /* a cursor kept open while INSERTs run on another statement, then closed */
    { "cursor held open across INSERTs", 2,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT sCursor = OpenCursor( aDbc, aLedger, aLinkLost );
          SQLHSTMT sStmt = NewStatement( aDbc, aLinkLost );
          InsertInto( aLedger, "INSERT beside an open cursor", sStmt, aTable, 1, aLinkLost );
          InsertInto( aLedger, "next INSERT beside it", sStmt, aTable, 2, aLinkLost );
          SQLCloseCursor( sCursor );
          CommitOf( aLedger, aDbc, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
          SQLFreeHandle( SQL_HANDLE_STMT, sCursor );
      } },
    /* a parameter array, its reset carried by the single-row INSERT after it */
    { "parameter array", 6,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          ArrayThenRow( aDbc, aTable, aLedger, aLinkLost, false );
      } },
    /* the same array executed atomically */
    { "atomic parameter array", 6,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          ArrayThenRow( aDbc, aTable, aLedger, aLinkLost, true );
      } },
};

const char * const gFailoverTypes[] = { "CONNECTION", "SESSION", "SELECT" };

/* The peer's three cuts, and a run-then-cut after the answers before it have gone out one by one. */
const char * const gQueuedCutKinds[] = { "close-after", "close-mid-result", "close-after-run",
                                         "split-results,close-after-run" };

/*
 * Every command of every session shape with queued work, cut in each way,
 * for every failover type and both autocommit modes: what was stored is
 * what the calls told.  A message that left counts as sent whatever became
 * of the answers of the queued commands at its head, and a commit that
 * left unanswered may have committed.
 */
void TranFailoverTest::SweepQueuedShapes( const QueuedShape * aShapes, size_t aCount, const std::vector<bool> & aModes,
                                          const std::vector<const char *> & aTypes,
                                          const std::vector<std::string> & aMore, SweepTally & aTally )
{
    SweepTally & sTally = aTally;

    for( const QueuedShape & sShape : std::vector<QueuedShape>( aShapes, aShapes + aCount ) )
    {
        for( bool sAutocommit : aModes )
        {
            SCOPED_TRACE( std::string( sShape.mName ) + ( sAutocommit ? ", autocommit on" : ", autocommit off" ) );

            /* the session once without a cut gives its commands */
            Start( { "OPEN" }, aMore );
            RunSound( { "CREATE TABLE TQPLAIN (A INTEGER)" } );
            {
                SQLHDBC   sDbc = Connect( 1 );
                RowLedger sLedger;
                sLedger.mAutocommit = sAutocommit;
                EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT,
                                              (SQLPOINTER)(SQLULEN)( sAutocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF ),
                                              0 ), SQL_SUCCESS );
                sShape.mRun( sDbc, "TQPLAIN", sLedger, false );
                Drop( sDbc );
                EXPECT_EQ( sLedger.mProblems, "" );
                EXPECT_EQ( sLedger.mCommitted.size(), sShape.mRows );
                EXPECT_EQ( sLedger.Check( RowCounts( "TQPLAIN" ) ), "" );
            }
            std::vector<std::string> sCommands = Commands( 1 );
            ASSERT_GT( sCommands.size(), 6u );

            /* listener 1 + (t * kinds + k) * cuts + (K - 4): failover type t, cut kind k, at command K */
            size_t                   sCuts = sCommands.size() - 3;
            std::vector<std::string> sServers = StartCuts( gQueuedCutKinds, STL_ARRAY_SIZE( gQueuedCutKinds ),
                                                           sCommands.size(), aTypes.size(), "TQ",
                                                           aMore );

            for( size_t sListener = 1; sListener <= sServers.size(); sListener++ )
            {
                size_t       sAt = 4 + ( sListener - 1 ) % sCuts;
                const char * sType = aTypes[( sListener - 1 ) / ( sCuts * STL_ARRAY_SIZE( gQueuedCutKinds ) )];
                bool         sLinkLost = ( std::string( sType ) == "CONNECTION" );
                std::string  sTable = "TQ" + std::to_string( sListener );
                SCOPED_TRACE( std::string( sType ) + " " + sServers[sListener - 1] + " (" + sCommands[sAt - 1] + ")" );

                SQLHDBC   sDbc = Connect( (int)sListener, sType );
                RowLedger sLedger;
                sLedger.mAutocommit = sAutocommit;
                EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT,
                                              (SQLPOINTER)(SQLULEN)( sAutocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF ),
                                              0 ), SQL_SUCCESS );
                sShape.mRun( sDbc, sTable, sLedger, sLinkLost );
                Drop( sDbc );

                sTally.Add( sLedger, sShape.mRows, RowCounts( sTable ) );
            }
            for( const LogLine & sLine : Log() )
            {
                EXPECT_NE( sLine.mName, "ProtocolError" );
            }
        }
    }
}

TEST_F( TranFailoverTest, EveryCutOfASessionWithQueuedWorkLeavesTheTableAsTheCallsReported )
{
    SweepTally sTally;

    SweepQueuedShapes( gQueuedShapes, STL_ARRAY_SIZE( gQueuedShapes ), { false, true },
                       std::vector<const char *>( std::begin( gFailoverTypes ), std::end( gFailoverTypes ) ), {}, sTally );
    sTally.Print( "" );
    /* the cuts reach every outcome a row can be told */
    EXPECT_GT( sTally.mTold[0], 0u );
    EXPECT_GT( sTally.mTold[1], 0u );
    EXPECT_GT( sTally.mTold[2], 0u );
}

/*
 * Without a commit the array INSERT leaves its transaction open exactly as
 * a single row does: a disconnect is refused with 25000, and a rollback
 * then lets the disconnect through with none of the rows kept.
 */
TEST_F( TranFailoverTest, DisconnectIsRefusedAfterAnUncommittedInsertOfAnySize )
{
    const std::vector<SQLINTEGER> sCases[] = { gSingleRow, gArrayRows };

    Start( {} );
    RunSound( { "CREATE TABLE TOPEN (A INTEGER)" } );
    for( const std::vector<SQLINTEGER> & sRows : sCases )
    {
        SCOPED_TRACE( sRows.size() );
        SQLHDBC  sDbc = Connect( 0 );
        SQLHSTMT sStmt = OpenTransaction( sDbc, "TOPEN", sRows );

        SQLRETURN sRefused = SQLDisconnect( sDbc );
        EXPECT_EQ( sRefused, SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), "25000" );

        /* a disconnect that went through took the statement with it */
        if( sRefused != SQL_SUCCESS )
        {
            EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_ROLLBACK ), SQL_SUCCESS );
            SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
            EXPECT_EQ( SQLDisconnect( sDbc ), SQL_SUCCESS );
        }
        SQLFreeHandle( SQL_HANDLE_DBC, sDbc );
        EXPECT_EQ( Text( Rows( "TOPEN" ) ), "" );
    }
}

/*
 * The link is cut at the statement after the INSERT, whatever its size:
 * the INSERT's transaction went with the old session, so the statement
 * says 40001, and the COMMIT after it commits nothing of the INSERT.
 */
TEST_F( TranFailoverTest, StatementAfterAnInsertOfAnySizeReportsTheRollbackAtAFailover )
{
    struct Case
    {
        std::vector<SQLINTEGER> mRows;
        int                     mNextAt;    /* the next INSERT's ExecDirect */
    };
    /*
     * The login's three commands, then ExecDirect, NumParams, TargetType and Fetch for one row;
     * BindType and a BindData, ExecDirect and NumParams per row for the array, and its FreeStmt.
     */
    const Case sCases[] = { { gSingleRow, 8 }, { gArrayRows, 21 } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mRows.size() );
        Start( { "OPEN,close-after=" + std::to_string( sCase.mNextAt ) } );
        RunSound( { "CREATE TABLE TNEXT (A INTEGER)" } );

        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sStmt = OpenTransaction( sDbc, "TNEXT", sCase.mRows );

        Outcome sNext = Insert( sStmt, "TNEXT", gNextRow );
        EXPECT_EQ( sNext.mResult, SQL_ERROR );
        EXPECT_EQ( sNext.mSqlState, "40001" );
        EXPECT_EQ( Commands( 1 ).size(), (size_t)sCase.mNextAt );

        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
        EXPECT_EQ( Text( Rows( "TNEXT" ) ), "" );
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( SQLDisconnect( sDbc ), SQL_SUCCESS );
        SQLFreeHandle( SQL_HANDLE_DBC, sDbc );
    }
}

/*
 * Resetting the parameters sends nothing by itself: its FreeStmt rides at
 * the head of the next message.  A link cut there loses the transaction:
 * the next execution that carries it fails over and says 40001, and so
 * does a COMMIT, which sends it in a message of its own before the
 * Transaction: the commit never left.  Neither commits any of it, nor
 * anything run in between.
 */
TEST_F( TranFailoverTest, QuietFailoverIsReportedByTheNextExecutionOrCommit )
{
    struct Case
    {
        const char * mName;
        bool         mInsertFirst;
        const char * mCommitState;   /* what the COMMIT says */
    };
    const Case sCases[] = { { "next INSERT", true, "" }, { "COMMIT", false, "40001" } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        /* the array's FreeStmt, as above */
        Start( { "OPEN,close-after=20" } );
        RunSound( { "CREATE TABLE TQUIET (A INTEGER)" } );

        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sStmt = OpenTransaction( sDbc, "TQUIET", gArrayRows );
        /* the reset waits for the next message */
        EXPECT_EQ( Commands( 1 ).size(), 19u );

        if( sCase.mInsertFirst == true )
        {
            Outcome sNext = Insert( sStmt, "TQUIET", gNextRow );
            EXPECT_EQ( sNext.mResult, SQL_ERROR );
            EXPECT_EQ( sNext.mSqlState, "40001" );
            EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS );
        }
        else
        {
            EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_ERROR );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), sCase.mCommitState );
        }
        EXPECT_EQ( Text( Rows( "TQUIET" ) ), "" );
        EndSession( sDbc, { sStmt } );
    }
}

/*
 * The link is cut at the COMMIT.  Whether the peer ran it or not, the
 * driver cannot know: after the failover it says 08007, never that the
 * transaction was rolled back; with no alternate it says 08007 too, the
 * lost link recorded after it.  A ROLLBACK cut the same way succeeds, and in every case the
 * connection can be disconnected afterwards.  After a failover the next
 * statement runs: what became of the transaction was told by the end.
 */
TEST_F( TranFailoverTest, CommitCutBeforeItsAnswerHasAnUnknownOutcome )
{
    struct Case
    {
        const char * mCut;
        bool         mAlternate;
        SQLSMALLINT  mCompletion;
        SQLRETURN    mResult;
        const char * mSqlState;
        const char * mRows;      /* what the table holds afterwards */
    };
    /* the login's three commands, ExecDirect, NumParams, TargetType and Fetch: the end is the eighth */
    const Case sCases[] = {
        { "close-after-run=8", true, SQL_COMMIT, SQL_ERROR, "08007", "10 " },
        { "close-mid-result=8", true, SQL_COMMIT, SQL_ERROR, "08007", "10 " },
        { "close-after=8", true, SQL_COMMIT, SQL_ERROR, "08007", "" },
        { "close-after-run=8", false, SQL_COMMIT, SQL_ERROR, "08007", "10 " },
        { "close-after=8", false, SQL_COMMIT, SQL_ERROR, "08007", "" },
        { "close-after-run=8", true, SQL_ROLLBACK, SQL_SUCCESS, "", "" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( std::string( sCase.mCut ) + ( sCase.mAlternate ? " with" : " without" ) + " an alternate, " +
                      ( sCase.mCompletion == SQL_COMMIT ? "commit" : "rollback" ) );
        Start( { std::string( "OPEN," ) + sCase.mCut } );
        RunSound( { "CREATE TABLE TEND (A INTEGER)" } );

        SQLHDBC sDbc = SQL_NULL_HDBC;
        if( sCase.mAlternate == true )
        {
            sDbc = Connect( 1 );
        }
        else
        {
            std::string sText = "HOST=127.0.0.1;PORT=" + std::to_string( Port( 1 ) ) + ";UID=u1;PWD=secret;";
            ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &sDbc ), SQL_SUCCESS );
            ASSERT_EQ( SQLDriverConnect( sDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                         SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );
        }
        SQLHSTMT sStmt = OpenTransaction( sDbc, "TEND", gSingleRow );

        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, sCase.mCompletion ), sCase.mResult );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), sCase.mSqlState );
        if( sCase.mAlternate == false )
        {
            std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_DBC, sDbc );
            EXPECT_TRUE( std::any_of( sRecords.begin(), sRecords.end(),
                                      []( const DiagRecord & aRecord ) { return aRecord.mSqlState == "08S01"; } ) );
        }
        EXPECT_EQ( Commands( 1 ).size(), 8u );
        EXPECT_EQ( Text( Rows( "TEND" ) ), sCase.mRows );

        /* on a new session the end was told once: the next statement runs, in a transaction of its own */
        if( sCase.mAlternate == true )
        {
            Outcome sNext = Insert( sStmt, "TEND", gNextRow );
            EXPECT_EQ( sNext.mResult, SQL_SUCCESS ) << sNext.mSqlState;
            EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
            EXPECT_EQ( Text( Rows( "TEND" ) ), std::string( "2 " ) + sCase.mRows );
        }

        EndSession( sDbc, { sStmt } );
    }
}

/*
 * A text cut after the server ran and committed it runs again on the new
 * session only when its first word, comments passed over, is SELECT: a
 * WITH may lead a data change, stored once and reported of unknown outcome
 * (40003); a SELECT led by a comment is repeated like any other.
 */
TEST_F( TranFailoverTest, OnlyATextWhoseFirstWordIsSelectRunsAgainAfterACutThatRanIt )
{
    struct Case
    {
        const char * mSql;
        SQLRETURN    mResult;
        const char * mSqlState;
        int          mRows;      /* rows of the table afterwards, each once */
    };
    /* the login's three commands, ExecDirect, NumParams, TargetType, Fetch: the commit is the eighth */
    const Case sCases[] = {
        { "WITH c AS (SELECT 5 AS A) INSERT INTO TWITH SELECT A FROM c", SQL_ERROR, "40003", 1 },
        { "/* lead */ SELECT A FROM TWITH", SQL_SUCCESS, "", 0 },
        { "-- lead\nSELECT A FROM TWITH", SQL_SUCCESS, "", 0 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mSql );
        Start( { "OPEN,close-after-run=8" } );
        RunSound( { "CREATE TABLE TWITH (A INTEGER)" } );

        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)sCase.mSql, SQL_NTS ), sCase.mResult )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), sCase.mSqlState );
        EXPECT_EQ( Commands( 1 ).size(), 8u );

        std::map<SQLINTEGER, int> sCounts = RowCounts( "TWITH" );
        EXPECT_EQ( (int)sCounts.size(), sCase.mRows );
        for( const std::pair<const SQLINTEGER, int> & sRow : sCounts )
        {
            EXPECT_EQ( sRow.second, 1 ) << "row " << sRow.first << " stored " << sRow.second << " times";
        }

        EndSession( sDbc, { sStmt } );
    }
}

/* Where an array INSERT stands: on a connection of its own, beside a prepared query, or prepared itself. */
enum Beside { ALONE, BESIDE_A_PREPARED, PREPARED_ITSELF };

/* A session whose first INSERT's message carries its autocommit commit, and whose answer the sweep cuts. */
struct AnswerShape
{
    const char * mName;
    size_t       mRows;         /* rows of the first INSERT; one is a single-row text */
    const char * mPacketSize;   /* the size the peer names: the answer spans packets of it */
    Beside       mBeside;
    bool         mSpreadOnly = false;   /* a sweep cuts a spread of its bytes only, never every one */
};

/*
 * An array INSERT of aRows rows (values 1 to aRows) in autocommit, by
 * ExecDirect or by Execute of its prepared text; aTexts, when not empty,
 * binds the values as text instead, one per row.  aRecords, when given,
 * receives the call's diagnostic records.
 */
Outcome InsertArray( SQLHSTMT aStmt, const std::string & aTable, size_t aRows, bool aPrepared,
                     const std::vector<std::string> & aTexts = {}, std::vector<DiagRecord> * aRecords = nullptr )
{
    std::vector<SQLINTEGER> sValues( aRows );
    std::vector<SQLCHAR>    sTexts( aRows * 8, 0 );
    std::vector<SQLLEN>     sLengths( aRows, SQL_NTS );
    std::string             sSql = "INSERT INTO " + aTable + " VALUES (?)";
    SQLRETURN               sResult;

    for( size_t i = 0; i < aRows; i++ )
    {
        sValues[i] = (SQLINTEGER)( i + 1 );
        if( aTexts.empty() == false )
        {
            std::snprintf( (char *)&sTexts[i * 8], 8, "%s", aTexts[i].c_str() );
        }
    }
    EXPECT_EQ( SQLSetStmtAttr( aStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(SQLULEN)aRows, 0 ), SQL_SUCCESS );
    if( aTexts.empty() == true )
    {
        EXPECT_EQ( SQLBindParameter( aStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues.data(), 0,
                                     NULL ), SQL_SUCCESS );
    }
    else
    {
        EXPECT_EQ( SQLBindParameter( aStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 0, 0, sTexts.data(), 8,
                                     sLengths.data() ), SQL_SUCCESS );
    }
    if( aPrepared == true )
    {
        EXPECT_EQ( SQLPrepare( aStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS ), SQL_SUCCESS );
        sResult = SQLExecute( aStmt );
    }
    else
    {
        sResult = SQLExecDirect( aStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
    }
    if( aRecords != nullptr )
    {
        *aRecords = GetDiagRecords( SQL_HANDLE_STMT, aStmt );
    }
    Outcome sOutcome = { sResult, FirstSqlState( SQL_HANDLE_STMT, aStmt ) };
    /* the values go out of scope here; on a connection lost for good the reset has nobody to tell */
    SQLFreeStmt( aStmt, SQL_RESET_PARAMS );
    SQLSetStmtAttr( aStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 );
    return sOutcome;
}

/*
 * Autocommit: the array's message carries its commit and its answer spans
 * packets; the link is cut after the first part of the answer arrived.
 * The server ran all of it, commit included: the call says the outcome is
 * unknown (40003), never that the rows were rolled back, and the next
 * execution on the connection runs, whatever statement is prepared there.
 */
TEST_F( TranFailoverTest, AnAnswerCutAfterItsCommitLeftHasAnUnknownOutcomeAndTheNextCallRuns )
{
    const AnswerShape sCases[] = {
        { "500 rows, packets of 1024 bytes", 500, "1024", ALONE },
        { "10 rows, packets of 64 bytes", 10, "64", ALONE },
        { "500 rows beside a prepared query", 500, "1024", BESIDE_A_PREPARED },
        { "500 rows, prepared", 500, "1024", PREPARED_ITSELF },
        { "10 rows prepared, packets of 64 bytes", 10, "64", PREPARED_ITSELF },
    };

    for( const AnswerShape & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        /* the login's three commands, then the array's message; a prepare before it is four commands */
        int sFirst = ( sCase.mBeside == ALONE ) ? 4 : 8;
        Start( { "OPEN,close-mid-result=" + std::to_string( sFirst ) }, { "--packet-size", sCase.mPacketSize } );
        RunSound( { "CREATE TABLE TCUT (A INTEGER)" } );

        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sQuery = SQL_NULL_HSTMT;
        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sQuery ), SQL_SUCCESS );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        if( sCase.mBeside == BESIDE_A_PREPARED )
        {
            ASSERT_EQ( SQLPrepare( sQuery, (SQLCHAR *)"SELECT A FROM TCUT WHERE A = ?", SQL_NTS ), SQL_SUCCESS );
        }

        Outcome sArray = InsertArray( sStmt, "TCUT", sCase.mRows, sCase.mBeside == PREPARED_ITSELF );
        EXPECT_EQ( sArray.mResult, SQL_ERROR );
        EXPECT_EQ( sArray.mSqlState, "40003" );

        std::map<SQLINTEGER, int> sCounts = RowCounts( "TCUT" );
        EXPECT_EQ( sCounts.size(), sCase.mRows );
        for( const std::pair<const SQLINTEGER, int> & sRow : sCounts )
        {
            EXPECT_EQ( sRow.second, 1 ) << "row " << sRow.first;
        }

        /* no transaction outlives an autocommitted call: the next one runs */
        SQLRETURN sNext = SQLExecDirect( sQuery, (SQLCHAR *)"INSERT INTO TCUT VALUES (0)", SQL_NTS );
        EXPECT_TRUE( ( sNext == SQL_SUCCESS ) ) << sNext << " " << FirstMessage( SQL_HANDLE_STMT, sQuery );
        EXPECT_EQ( RowCounts( "TCUT" )[0], 1 );

        EndSession( sDbc, { sStmt, sQuery } );
    }
}

/*
 * A non-atomic array with rows its conversion refuses, cut in its last
 * message or in the commit that goes alone after a last chunk whose every
 * row was refused: the unknown outcome is record 1, before the records of
 * the rows, as ODBC orders the records that belong to no row.
 */
TEST_F( TranFailoverTest, TheUnknownOutcomeComesBeforeTheRecordsOfRefusedRows )
{
    struct Case
    {
        const char *       mName;
        size_t             mRows;
        std::set<size_t>   mRefused;     /* rows, from 1, bound as text that is no number */
        const char *       mPacketSize;
        std::string        mCut;
    };
    const Case sCases[] = {
        { "refused rows beside rows the cut message ran", 5, { 2, 4 }, "64", "close-mid-result=4" },
        /* the login's three, BindType, three commands for each of 1000 rows: the commit alone is 3005 */
        { "a last chunk all refused, its commit alone", 1001, { 1001 }, "1024", "close-after-run=3005" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        Start( { "OPEN," + sCase.mCut }, { "--packet-size", sCase.mPacketSize } );
        RunSound( { "CREATE TABLE TBAD (A INTEGER)" } );

        std::vector<std::string> sTexts;
        for( size_t sRow = 1; sRow <= sCase.mRows; sRow++ )
        {
            sTexts.push_back( sCase.mRefused.count( sRow ) ? "x" : std::to_string( sRow ) );
        }
        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );

        std::vector<DiagRecord> sRecords;
        Outcome                 sArray = InsertArray( sStmt, "TBAD", sCase.mRows, false, sTexts, &sRecords );
        EXPECT_EQ( sArray.mResult, SQL_ERROR );
        ASSERT_FALSE( sRecords.empty() );
        EXPECT_EQ( sRecords[0].mSqlState, "40003" ) << sRecords[0].mMessage;
        EXPECT_EQ( (size_t)std::count_if( sRecords.begin(), sRecords.end(),
                                          []( const DiagRecord & aRecord ) { return aRecord.mSqlState == "22018"; } ),
                   sCase.mRefused.size() );

        /* what ran is stored once, what was refused is not */
        std::map<SQLINTEGER, int> sCounts = RowCounts( "TBAD" );
        for( size_t sRow = 1; sRow <= sCase.mRows; sRow++ )
        {
            EXPECT_LE( sCounts[(SQLINTEGER)sRow], sCase.mRefused.count( sRow ) ? 0 : 1 ) << "row " << sRow;
        }

        EndSession( sDbc, { sStmt } );
    }
}

/*
 * A cut execution none of whose commits left: whatever ran went with the
 * old session, so the execution runs once more on the new one and is
 * stored once.  Only where a commit left unanswered is the outcome
 * unknown (40003), and only where a transaction older than the call was
 * open is it rolled back (40001); one the call began held nothing else,
 * and went with the session.  A failed array's rows are never marked succeeded: refused or
 * rolled back they are SQL_PARAM_ERROR, of unknown outcome
 * SQL_PARAM_DIAG_UNAVAILABLE, and the processed count covers them; so
 * too where no failover follows and the call says 08S01.
 */
TEST_F( TranFailoverTest, ACutThatNoCommitLeftWithRunsOnceMoreAndFailedRowsAreNeverMarkedSucceeded )
{
    struct Case
    {
        const char * mName;
        bool         mAutocommit;
        bool         mOpenBefore;   /* row 0 waits uncommitted when the call starts (autocommit off) */
        size_t       mRows;         /* rows 1 to mRows; one is a single-row text */
        std::string  mCut;
        SQLRETURN    mResult;
        const char * mSqlState;
        SQLUSMALLINT mStatus;       /* every processed row's */
        int          mStored;       /* how often each row 1 to mRows is stored */
        size_t       mProcessed = 0;   /* rows given a status; 0: all */
        bool         mAtomic = false;
        const char * mType = "SESSION";   /* CONNECTION: no failover, the link stays lost */
    };
    /*
     * The login's three commands, row 0's ExecDirect, NumParams, TargetType and Fetch (4 to 7) and its
     * commit (8, in the same message in autocommit); the call's first command is 9, or 8 after an
     * uncommitted row 0.  An array sends BindType, then BindData, ExecDirect and NumParams per row, 1000
     * rows a message: row 1001's ExecDirect is command 3011; the commit closes the last message.  An
     * atomic array first tells the server two statement attributes, then sends BindType, one BindData for
     * every row, ExecDirect and NumParams.
     */
    const Case sCases[] = {
        { "first statement of a transaction, nothing ran", false, false, 1, "close-after=9",
          SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1 },
        { "first statement of a transaction, it ran", false, false, 1, "close-after-run=9",
          SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1 },
        { "first statement of a transaction, its answer cut", false, false, 1, "close-mid-result=9",
          SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1 },
        { "array opening a transaction, it ran", false, false, 5, "close-after-run=13",
          SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1 },
        { "1500 rows opening a transaction, the first message's answer cut", false, false, 1500,
          "close-mid-result=9", SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1 },
        { "1500 rows, the second message cut after the first began the transaction", false, false, 1500,
          "close-after-run=3011", SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1 },
        { "array in an open transaction", false, true, 5, "close-after-run=12",
          SQL_ERROR, "40001", SQL_PARAM_ERROR, 0 },
        { "1500 rows in an open transaction, the second message cut", false, true, 1500, "close-after-run=3010",
          SQL_ERROR, "40001", SQL_PARAM_ERROR, 0 },
        { "1500 rows in an open transaction, the first message's answer cut", false, true, 1500,
          "close-mid-result=8", SQL_ERROR, "40001", SQL_PARAM_ERROR, 0, 1000 },
        { "atomic array in an open transaction", false, true, 5, "close-after-run=12",
          SQL_ERROR, "40001", SQL_PARAM_ERROR, 0, 0, true },
        { "atomic array opening a transaction", false, false, 5, "close-after-run=13",
          SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1, 0, true },
        { "autocommit, 1500 rows cut in the first message", true, false, 1500, "close-after-run=11",
          SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1 },
        { "autocommit, 2500 rows cut in the second message", true, false, 2500, "close-after-run=3011",
          SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1 },
        { "autocommit, 1500 rows, the message carrying the commit cut", true, false, 1500, "close-after=3011",
          SQL_ERROR, "40003", SQL_PARAM_DIAG_UNAVAILABLE, 0 },
        { "autocommit, an array whose commit ran, its answer cut", true, false, 5, "close-mid-result=9",
          SQL_ERROR, "40003", SQL_PARAM_DIAG_UNAVAILABLE, 1 },
        { "autocommit, an atomic array whose commit ran, its answer cut", true, false, 5, "close-mid-result=11",
          SQL_ERROR, "40003", SQL_PARAM_DIAG_UNAVAILABLE, 1, 0, true },
        { "no failover: 1500 rows cut in the first message", true, false, 1500, "close-after-run=11",
          SQL_ERROR, "08S01", SQL_PARAM_ERROR, 0, 1000, false, "CONNECTION" },
        { "no failover: an array whose commit ran, its answer cut", true, false, 5, "close-mid-result=9",
          SQL_ERROR, "08S01", SQL_PARAM_DIAG_UNAVAILABLE, 1, 0, false, "CONNECTION" },
        { "no failover: an array opening a transaction", false, false, 5, "close-after-run=13",
          SQL_ERROR, "08S01", SQL_PARAM_ERROR, 0, 0, false, "CONNECTION" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        Start( { "OPEN," + sCase.mCut } );
        RunSound( { "CREATE TABLE TONCE (A INTEGER)" } );

        SQLHDBC  sDbc = Connect( 1, sCase.mType );
        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        bool     sFailsOver = ( std::string( sCase.mType ) != "CONNECTION" );
        ASSERT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT,
                                      (SQLPOINTER)(SQLULEN)( sCase.mAutocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF ),
                                      0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        ASSERT_EQ( InsertText( sStmt, "TONCE", 0 ), SQL_SUCCESS );
        if( sCase.mOpenBefore == false )
        {
            ASSERT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS );
        }

        std::vector<SQLINTEGER>   sValues( sCase.mRows );
        std::vector<SQLUSMALLINT> sStatus( sCase.mRows, 99 );
        SQLULEN                   sProcessed = 99;
        SQLRETURN                 sResult;
        for( size_t i = 0; i < sCase.mRows; i++ )
        {
            sValues[i] = (SQLINTEGER)( i + 1 );
        }
        if( sCase.mRows == 1 )
        {
            sResult = InsertText( sStmt, "TONCE", 1 );
        }
        else
        {
            std::string sSql = "INSERT INTO TONCE VALUES (?)";
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(SQLULEN)sCase.mRows, 0 ), SQL_SUCCESS );
            if( sCase.mAtomic == true )
            {
                ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_ON, 0 ),
                           SQL_SUCCESS );
            }
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus.data(), 0 ), SQL_SUCCESS );
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &sProcessed, 0 ), SQL_SUCCESS );
            ASSERT_EQ( SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues.data(), 0,
                                         NULL ), SQL_SUCCESS );
            sResult = SQLExecDirect( sStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
        }
        EXPECT_EQ( sResult, sCase.mResult ) << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), sCase.mSqlState );
        if( sFailsOver == false )
        {
            std::map<SQLINTEGER, int> sCounts = RowCounts( "TONCE" );
            EXPECT_EQ( sCounts[0], 1 );
            EXPECT_EQ( sCounts[1], sCase.mStored );
            EXPECT_EQ( sProcessed, (SQLULEN)( ( sCase.mProcessed == 0 ) ? sCase.mRows : sCase.mProcessed ) );
            EXPECT_EQ( (size_t)std::count( sStatus.begin(), sStatus.end(), sCase.mStatus ),
                       ( sCase.mProcessed == 0 ) ? sCase.mRows : sCase.mProcessed );
            SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
            Drop( sDbc );
            continue;
        }
        if( sCase.mRows > 1 )
        {
            size_t sProcessedRows = ( sCase.mProcessed == 0 ) ? sCase.mRows : sCase.mProcessed;
            EXPECT_EQ( sProcessed, (SQLULEN)sProcessedRows );
            EXPECT_EQ( (size_t)std::count( sStatus.begin(), sStatus.begin() + sProcessedRows, sCase.mStatus ),
                       sProcessedRows ) << "row 1: " << sStatus[0] << ", last row: " << sStatus[sProcessedRows - 1];
            /* a row never started is left as the application had it */
            EXPECT_EQ( (size_t)std::count( sStatus.begin() + sProcessedRows, sStatus.end(), 99 ),
                       sCase.mRows - sProcessedRows );
            ASSERT_EQ( SQLFreeStmt( sStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_PARAM_STATUS_PTR, NULL, 0 ), SQL_SUCCESS );
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, NULL, 0 ), SQL_SUCCESS );
            ASSERT_EQ( SQLSetStmtAttr( sStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_OFF, 0 ),
                       SQL_SUCCESS );
        }

        /* the transaction goes on, and its COMMIT stores what it says: every statement told a success, once */
        SQLINTEGER sLast = (SQLINTEGER)sCase.mRows + 1;
        EXPECT_EQ( InsertText( sStmt, "TONCE", sLast ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );

        std::map<SQLINTEGER, int> sCounts = RowCounts( "TONCE" );
        EXPECT_EQ( sCounts[0], sCase.mOpenBefore ? 0 : 1 );
        EXPECT_EQ( sCounts[sLast], 1 );
        for( SQLINTEGER sRow = 1; sRow < sLast; sRow++ )
        {
            EXPECT_EQ( sCounts[sRow], sCase.mStored ) << "row " << sRow;
            if( sCounts[sRow] != sCase.mStored )
            {
                break;
            }
        }

        EndSession( sDbc, { sStmt } );
    }
}

/*
 * A COMMIT sent as text in an open transaction, cut after it ran: it
 * committed, so the call says the outcome is unknown (40003), never that
 * the transaction was rolled back; cut before it ran, likewise, since the
 * driver cannot tell the two apart.  It is never run again, and the
 * transaction's fate stays unknown: the next statement is refused and the
 * COMMIT says 08007 (whether or not the row is there), never success; the
 * transaction after it runs as any.
 */
TEST_F( TranFailoverTest, ACommitSentAsTextCutAfterItLeftHasAnUnknownOutcome )
{
    struct Case
    {
        const char * mCut;
        int          mStored;
    };
    /* the login's three, the INSERT's four; the COMMIT's ExecDirect is the eighth */
    const Case sCases[] = { { "close-after-run=8", 1 }, { "close-after=8", 0 } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mCut );
        Start( { std::string( "OPEN," ) + sCase.mCut } );
        RunSound( { "CREATE TABLE TCTEXT (A INTEGER)" } );

        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sStmt = OpenTransaction( sDbc, "TCTEXT", gSingleRow );

        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"COMMIT", SQL_NTS ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), "40003" );
        EXPECT_EQ( RowCounts( "TCTEXT" )[gSingleRow[0]], sCase.mStored );

        Outcome sNext = Insert( sStmt, "TCTEXT", gNextRow );
        EXPECT_EQ( sNext.mResult, SQL_ERROR );
        EXPECT_EQ( sNext.mSqlState, "40003" );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), "08007" );
        EXPECT_EQ( RowCounts( "TCTEXT" )[gSingleRow[0]], sCase.mStored );
        EXPECT_EQ( RowCounts( "TCTEXT" ).count( gNextRow[0] ), 0u );

        EXPECT_EQ( Insert( sStmt, "TCTEXT", gNextRow ).mResult, SQL_SUCCESS );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
        EXPECT_EQ( RowCounts( "TCTEXT" )[gNextRow[0]], 1 );
        EndSession( sDbc, { sStmt } );
    }
}

/*
 * An array run once more after a cut reports its refused rows once, as an
 * uncut run does: the records of the run that was cut go with it.
 */
TEST_F( TranFailoverTest, AnArrayRunOnceMoreReportsEachRefusedRowOnce )
{
    /* the login's three, BindType, then BindData, ExecDirect and NumParams per row: row 1's ExecDirect is 6 */
    Start( { "OPEN,close-after-run=6" } );
    RunSound( { "CREATE TABLE TAGAIN (A INTEGER)", "CREATE TABLE TUNCUT (A INTEGER)" } );

    std::vector<std::string> sTexts;
    for( size_t sRow = 1; sRow <= 1500; sRow++ )
    {
        sTexts.push_back( ( sRow == 3 ) ? "x" : std::to_string( sRow ) );
    }
    SQLHDBC  sDbc = Connect( 1 );
    SQLHSTMT sStmt = SQL_NULL_HSTMT;
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );

    std::vector<DiagRecord> sRecords;
    Outcome                 sArray = InsertArray( sStmt, "TAGAIN", sTexts.size(), false, sTexts, &sRecords );
    EXPECT_EQ( sArray.mResult, SQL_SUCCESS_WITH_INFO ) << sArray.mSqlState;

    SQLHDBC                 sUncutDbc = Connect( 0 );
    SQLHSTMT                sUncutStmt = SQL_NULL_HSTMT;
    std::vector<DiagRecord> sUncutRecords;
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sUncutDbc, &sUncutStmt ), SQL_SUCCESS );
    Outcome sUncut = InsertArray( sUncutStmt, "TUNCUT", sTexts.size(), false, sTexts, &sUncutRecords );
    EXPECT_EQ( sUncut.mResult, SQL_SUCCESS_WITH_INFO );
    ASSERT_EQ( sRecords.size(), sUncutRecords.size() );
    for( size_t i = 0; i < sRecords.size(); i++ )
    {
        EXPECT_EQ( sRecords[i].mSqlState, sUncutRecords[i].mSqlState );
        EXPECT_EQ( sRecords[i].mMessage, sUncutRecords[i].mMessage );
    }
    EXPECT_EQ( sRecords[0].mSqlState, "22018" );
    EndSession( sUncutDbc, { sUncutStmt } );

    std::map<SQLINTEGER, int> sCounts = RowCounts( "TAGAIN" );
    EXPECT_EQ( sCounts.size(), 1499u );
    EXPECT_EQ( sCounts.count( 3 ), 0u );
    for( const std::pair<const SQLINTEGER, int> & sRow : sCounts )
    {
        EXPECT_EQ( sRow.second, 1 ) << "row " << sRow.first;
    }

    EndSession( sDbc, { sStmt } );
}


const AnswerShape gAnswerShapes[] = {
    { "one row, packets of 64 bytes", 1, "64", ALONE },
    { "10 rows, packets of 64 bytes", 10, "64", ALONE },
    { "10 rows beside a prepared query, packets of 64 bytes", 10, "64", BESIDE_A_PREPARED },
    { "10 rows prepared, packets of 64 bytes", 10, "64", PREPARED_ITSELF },
    { "150 rows", 150, "1024", ALONE },
    { "150 rows beside a prepared query", 150, "1024", BESIDE_A_PREPARED },
    { "150 rows prepared", 150, "1024", PREPARED_ITSELF },
    /* its first message holds 1000 rows and no commit */
    { "1500 rows", 1500, "1024", ALONE, true },
};

/*
 * The first INSERT, then one more row on another statement, then COMMIT,
 * in the ledger's autocommit mode.  In autocommit the first INSERT's
 * outcome is told by its own call: the next INSERT is never refused as if
 * a transaction had been rolled back.
 */
void RunAnswerSession( SQLHDBC aDbc, const std::string & aTable, const AnswerShape & aShape, RowLedger & aLedger,
                       bool aLinkLost )
{
    EXPECT_EQ( SQLSetConnectAttr( aDbc, SQL_ATTR_AUTOCOMMIT,
                                  (SQLPOINTER)(SQLULEN)( aLedger.mAutocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF ),
                                  0 ), SQL_SUCCESS );

    std::vector<SQLINTEGER> sRows;
    SQLHSTMT                sQuery = NewStatement( aDbc, aLinkLost );
    SQLHSTMT                sStmt = NewStatement( aDbc, aLinkLost );
    SQLINTEGER              sNextRow = (SQLINTEGER)aShape.mRows + 1;

    if( ( sQuery == SQL_NULL_HSTMT ) || ( sStmt == SQL_NULL_HSTMT ) )
    {
        return;
    }
    if( aShape.mBeside == BESIDE_A_PREPARED )
    {
        std::string sSql = "SELECT A FROM " + aTable + " WHERE A = ?";
        EXPECT_EQ( SQLPrepare( sQuery, (SQLCHAR *)sSql.c_str(), SQL_NTS ), SQL_SUCCESS );
    }
    for( size_t i = 1; i <= aShape.mRows; i++ )
    {
        sRows.push_back( (SQLINTEGER)i );
    }

    if( aShape.mRows == 1 )
    {
        InsertInto( aLedger, "single-row INSERT", sStmt, aTable, 1, aLinkLost );
    }
    else
    {
        Outcome sArray = InsertArray( sStmt, aTable, aShape.mRows, aShape.mBeside == PREPARED_ITSELF );
        aLedger.InsertRows( "array INSERT", sArray.mResult, sArray.mSqlState, sRows, aLinkLost );
    }

    /* only a transaction the application was told is open can be rolled back under the next INSERT */
    bool      sToldOpen = ( aLedger.mAutocommit == false ) && ( aLedger.mPending.empty() == false );
    SQLRETURN sNext = InsertText( sQuery, aTable, sNextRow );
    aLedger.Insert( "next INSERT", sNext, FirstSqlState( SQL_HANDLE_STMT, sQuery ), sNextRow, aLinkLost );
    if( ( sToldOpen == false ) && ( sNext == SQL_ERROR ) && ( FirstSqlState( SQL_HANDLE_STMT, sQuery ) == "40001" ) )
    {
        aLedger.mProblems += "the next INSERT gave " + std::to_string( sNext ) + " " +
            FirstSqlState( SQL_HANDLE_STMT, sQuery ) + "; ";
    }
    CommitOf( aLedger, aDbc, aLinkLost );
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
    SQLFreeHandle( SQL_HANDLE_STMT, sQuery );
}

/*
 * Where a sweep cuts an answer of aLength bytes sent in packets of
 * aPacket: after every byte, or a sample that keeps both ends, both sides
 * of every packet's edge and a spread between them.
 */
std::vector<size_t> CutPositions( size_t aLength, size_t aPacket, bool aFull )
{
    std::set<size_t> sPositions;

    for( size_t sAt = 0; sAt <= aLength; sAt++ )
    {
        bool sEdge = ( sAt < 3 ) || ( sAt + 3 > aLength ) || ( ( sAt + 1 ) % aPacket < 3 );
        bool sSpread = ( sAt % std::max<size_t>( aLength / 16, 1 ) ) == 0;
        if( aFull || sEdge || sSpread )
        {
            sPositions.insert( sAt );
        }
    }
    return std::vector<size_t>( sPositions.begin(), sPositions.end() );
}

/*
 * The answer of an execution's first message, cut after each of its bytes
 * in turn (a sample by default, every byte before a failover with
 * VEL_FULL_SWEEPS): single rows and arrays whose answers span packets,
 * alone, beside a prepared query and prepared themselves, with and without
 * a failover, in both autocommit modes.  In autocommit the message carries
 * its commit, except the first of 1500 rows; without, none does, and the
 * COMMIT at the end is judged by what the table holds.  What was stored is
 * what the calls told: rows the server committed are never told rolled
 * back, a cut that no commit left with runs once more, and after a
 * failover the next INSERT runs.
 */
TEST_F( TranFailoverTest, EveryByteOfAnExecutionsAnswerCutLeavesTheTableAsTheCallsReported )
{
    const char * const sTypes[] = { "SESSION", "CONNECTION" };
    const size_t       sBatch = 200;
    bool               sEveryByte = FullSweeps();
    SweepTally         sTally;

    for( const AnswerShape & sShape : gAnswerShapes )
    {
        for( bool sAutocommit : { true, false } )
        {
            SCOPED_TRACE( std::string( sShape.mName ) + ( sAutocommit ? ", autocommit on" : ", autocommit off" ) );
            const std::vector<std::string> sMore = { "--packet-size", sShape.mPacketSize };
            size_t                         sRows = sShape.mRows + 1;

            /* uncut, it gives the first command of the INSERT's message */
            Start( { "OPEN" }, sMore );
            RunSound( { "CREATE TABLE TAPLAIN (A INTEGER)" } );
            {
                SQLHDBC   sDbc = Connect( 1 );
                RowLedger sLedger;
                sLedger.mAutocommit = sAutocommit;
                RunAnswerSession( sDbc, "TAPLAIN", sShape, sLedger, false );
                Drop( sDbc );
                EXPECT_EQ( sLedger.mProblems, "" );
                EXPECT_EQ( sLedger.mCommitted.size(), sRows );
                EXPECT_EQ( sLedger.Check( RowCounts( "TAPLAIN" ) ), "" );
            }
            std::vector<std::string> sCommands = Commands( 1 );
            size_t sAt = std::find_if( sCommands.begin(), sCommands.end(), []( const std::string & aName ) {
                             return ( aName == "BindType" ) || ( aName == "ExecDirect" ); } ) - sCommands.begin() + 1;
            ASSERT_LE( sAt, sCommands.size() );
            std::string sCut = "OPEN,close-mid-result=" + std::to_string( sAt ) + ":";

            /* cut before its first byte, it gives the answer's length */
            StartWithTables( { sCut + "0" }, "TA", sMore );
            {
                SQLHDBC   sDbc = Connect( 1 );
                RowLedger sLedger;
                sLedger.mAutocommit = sAutocommit;
                RunAnswerSession( sDbc, "TA1", sShape, sLedger, false );
                Drop( sDbc );
            }
            size_t sLength = CutAnswerLength();
            ASSERT_GT( sLength, (size_t)std::stoul( sShape.mPacketSize ) ) << "the answer spans packets";

            for( const char * sType : sTypes )
            {
                bool sLinkLost = ( std::string( sType ) == "CONNECTION" );
                /* without a failover every cut ends alike, in 08S01: a sample of them is enough */
                std::vector<size_t> sPositions =
                    CutPositions( sLength, sShape.mSpreadOnly ? sLength + 1 : std::stoul( sShape.mPacketSize ),
                                  sEveryByte && ( sLinkLost == false ) && ( sShape.mSpreadOnly == false ) );

                for( size_t sFirst = 0; sFirst < sPositions.size(); sFirst += sBatch )
                {
                    std::vector<std::string> sServers;
                    for( size_t i = sFirst; ( i < sPositions.size() ) && ( i < sFirst + sBatch ); i++ )
                    {
                        sServers.push_back( sCut + std::to_string( sPositions[i] ) );
                    }
                    StartWithTables( sServers, "TA", sMore );

                    for( size_t sListener = 1; sListener <= sServers.size(); sListener++ )
                    {
                        std::string sTable = "TA" + std::to_string( sListener );
                        SCOPED_TRACE( std::string( sType ) + " " + sServers[sListener - 1] + " of " +
                                      std::to_string( sLength ) + " bytes" );

                        SQLHDBC   sDbc = Connect( (int)sListener, sType );
                        RowLedger sLedger;
                        sLedger.mAutocommit = sAutocommit;
                        RunAnswerSession( sDbc, sTable, sShape, sLedger, sLinkLost );
                        Drop( sDbc );

                        sTally.Add( sLedger, sRows, RowCounts( sTable ) );
                    }
                    for( const LogLine & sLine : Log() )
                    {
                        EXPECT_NE( sLine.mName, "ProtocolError" );
                    }
                }
            }
        }
    }
    sTally.Print( sEveryByte ? " (every byte)" : " (a sample of the bytes)" );
    EXPECT_GT( sTally.mTold[0], 0u );
    EXPECT_GT( sTally.mTold[1], 0u );
}


/* A statement of the transaction, as text: a row-less one is judged as a control, one of aRow as an INSERT. */
void RunText( RowLedger & aLedger, const char * aCall, SQLHSTMT aStmt, const std::string & aSql, SQLINTEGER aRow,
              bool aCommits, bool aLinkLost )
{
    if( aStmt == SQL_NULL_HSTMT )
    {
        return;
    }
    SQLRETURN   sResult = SQLExecDirect( aStmt, (SQLCHAR *)aSql.c_str(), SQL_NTS );
    std::string sSqlState = FirstSqlState( SQL_HANDLE_STMT, aStmt );

    /* a block counts no rows: that it ran is all its answer says */
    sResult = ( ( sResult == SQL_NO_DATA ) && ( aRow != 0 ) ) ? SQL_SUCCESS : sResult;

    SQLFreeStmt( aStmt, SQL_CLOSE );
    if( aRow == 0 )
    {
        aLedger.Control( aCall, sResult, sSqlState, aCommits, aLinkLost );
    }
    else
    {
        aLedger.Insert( aCall, sResult, sSqlState, aRow, aLinkLost );
    }
}

std::string BlockOf( const std::string & aTable, SQLINTEGER aRow )
{
    return "BEGIN INSERT INTO " + aTable + " VALUES (" + std::to_string( aRow ) + "); END;";
}

/* The transaction's COMMIT, then a transaction of row aRow alone, on aStmt, which goes with it. */
void CommitThenOneMore( SQLHDBC aDbc, SQLHSTMT aStmt, const std::string & aTable, RowLedger & aLedger, SQLINTEGER aRow,
                        bool aLinkLost )
{
    CommitOf( aLedger, aDbc, aLinkLost );
    InsertInto( aLedger, "INSERT of the next transaction", aStmt, aTable, aRow, aLinkLost );
    CommitOf( aLedger, aDbc, aLinkLost );
    if( aStmt != SQL_NULL_HSTMT )
    {
        SQLFreeHandle( SQL_HANDLE_STMT, aStmt );
    }
}

/* Row 1, then aMiddle between it and row 3 (aMiddleRow: the row it writes, 0 none), COMMIT, then row 4 and COMMIT. */
void AroundTheWord( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost,
                    const std::string & aMiddle, SQLINTEGER aMiddleRow, bool aCommits )
{
    SQLHSTMT sStmt = NewStatement( aDbc, aLinkLost );

    InsertInto( aLedger, "INSERT before it", sStmt, aTable, 1, aLinkLost );
    RunText( aLedger, aMiddle.c_str(), sStmt, aMiddle, aMiddleRow, aCommits, aLinkLost );
    InsertInto( aLedger, "INSERT after it", sStmt, aTable, 3, aLinkLost );
    CommitThenOneMore( aDbc, sStmt, aTable, aLedger, 4, aLinkLost );
}

/* A scripted procedure for the CALL shape: it answers, and writes nothing. */
const char * FIRST_WORD_RULES =
    "{\"statements\": [{\"match\": \"CALL KEEP_LEDGER()\", \"row_count\": 0}]}";

const QueuedShape gFirstWordShapes[] = {
    { "SAVEPOINT and its RELEASE inside the transaction", 3,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT sStmt = NewStatement( aDbc, aLinkLost );
          InsertInto( aLedger, "INSERT before the savepoint", sStmt, aTable, 1, aLinkLost );
          RunText( aLedger, "SAVEPOINT", sStmt, "SAVEPOINT KEEP1", 0, false, aLinkLost );
          InsertInto( aLedger, "INSERT after the savepoint", sStmt, aTable, 2, aLinkLost );
          /* in autocommit the statement's commit ended the savepoint with it */
          if( aLedger.mAutocommit == false )
          {
              RunText( aLedger, "RELEASE", sStmt, "RELEASE SAVEPOINT KEEP1", 0, false, aLinkLost );
          }
          CommitThenOneMore( aDbc, sStmt, aTable, aLedger, 3, aLinkLost );
      } },
    { "PSM block inside the transaction", 4,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          AroundTheWord( aDbc, aTable, aLedger, aLinkLost, BlockOf( aTable, 2 ), 2, false );
      } },
    { "prepared PSM block inside the transaction", 4,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT    sStmt = NewStatement( aDbc, aLinkLost );
          SQLHSTMT    sBlock = NewStatement( aDbc, aLinkLost );
          std::string sBlockText = BlockOf( aTable, 2 );
          if( ( sStmt == SQL_NULL_HSTMT ) || ( sBlock == SQL_NULL_HSTMT ) )
          {
              return;
          }
          SQLRETURN sPrepared = SQLPrepare( sBlock, (SQLCHAR *)sBlockText.c_str(), SQL_NTS );
          aLedger.Query( sPrepared, FirstSqlState( SQL_HANDLE_STMT, sBlock ), aLinkLost );
          InsertInto( aLedger, "INSERT before the block", sStmt, aTable, 1, aLinkLost );
          if( sPrepared == SQL_SUCCESS )
          {
              SQLRETURN sResult = SQLExecute( sBlock );
              sResult = ( sResult == SQL_NO_DATA ) ? SQL_SUCCESS : sResult;
              aLedger.Insert( "prepared block", sResult, FirstSqlState( SQL_HANDLE_STMT, sBlock ), 2, aLinkLost );
          }
          InsertInto( aLedger, "INSERT after the block", sStmt, aTable, 3, aLinkLost );
          CommitThenOneMore( aDbc, sStmt, aTable, aLedger, 4, aLinkLost );
          SQLFreeHandle( SQL_HANDLE_STMT, sBlock );
      } },
    { "hint-led INSERTs, first of the transaction and inside it", 3,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          SQLHSTMT sStmt = NewStatement( aDbc, aLinkLost );
          RunText( aLedger, "hint-led first INSERT", sStmt, "/*+ APPEND */ INSERT INTO " + aTable + " VALUES (1)", 1,
                   false, aLinkLost );
          RunText( aLedger, "hint-led INSERT inside", sStmt, "/*+ APPEND */ INSERT INTO " + aTable + " VALUES (2)", 2,
                   false, aLinkLost );
          CommitThenOneMore( aDbc, sStmt, aTable, aLedger, 3, aLinkLost );
      } },
    { "CALL inside the transaction", 3,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          AroundTheWord( aDbc, aTable, aLedger, aLinkLost, "CALL KEEP_LEDGER()", 0, false );
      } },
    { "COMMIT as text inside the transaction", 3,
      []( SQLHDBC aDbc, const std::string & aTable, RowLedger & aLedger, bool aLinkLost ) {
          AroundTheWord( aDbc, aTable, aLedger, aLinkLost, "COMMIT", 0, true );
      } },
};

/*
 * Manual transactions with every kind of first word before, among and
 * after their rows, every command cut in each way, in both autocommit
 * modes, with SESSION failover (every failover type with
 * VEL_FULL_SWEEPS): a COMMIT that succeeds holds every row told done in
 * its transaction once, a transaction told gone leaves nothing, and a
 * call that may have committed what came before it leaves the
 * transaction's fate unknown, which no later COMMIT claims.
 */
TEST_F( TranFailoverTest, EveryCutOfATransactionWithAnyFirstWordLeavesTheTableAsTheCallsReported )
{
    SweepTally                sTally;
    std::string               sRules = WriteTemporary( FIRST_WORD_RULES );
    bool                      sEveryType = FullSweeps();
    std::vector<const char *> sTypes = { "SESSION" };

    if( sEveryType == true )
    {
        sTypes.assign( std::begin( gFailoverTypes ), std::end( gFailoverTypes ) );
    }
    SweepQueuedShapes( gFirstWordShapes, STL_ARRAY_SIZE( gFirstWordShapes ), { false, true }, sTypes,
                       { "--rules", sRules }, sTally );
    unlink( sRules.c_str() );
    sTally.Print( sEveryType ? " (first words, every failover type)" : " (first words, SESSION failover)" );
    EXPECT_GT( sTally.mTold[0], 0u );
    EXPECT_GT( sTally.mTold[1], 0u );
    EXPECT_GT( sTally.mTold[2], 0u );
}

/*
 * A block cut inside an open transaction (INSERT 1; block of 2; cut)
 * may have committed row 1, or lost it with the session: the call says
 * 40003, the next statement is refused the same way, and the COMMIT says
 * 08007, never success; the transaction after it is whole.  This block
 * commits nothing, so the lost session took rows 1 and 2 whether it ran
 * or not.
 */
TEST_F( TranFailoverTest, NoCommitSucceedsWithoutTheRowsOfATransactionACutBlockMayHaveCommitted )
{
    struct Case
    {
        const char * mKind;
        const char * mStored;   /* rows 1 to 3 as the cut leaves them */
    };
    const Case sCases[] = { { "close-after", "" }, { "close-after-run", "" } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mKind );
        Start( { "OPEN" } );
        RunSound( { "CREATE TABLE TBLOCK (A INTEGER)" } );
        {
            SQLHDBC  sDbc = Connect( 1 );
            SQLHSTMT sStmt = OpenTransaction( sDbc, "TBLOCK", { 1 } );
            EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)BlockOf( "TBLOCK", 2 ).c_str(), SQL_NTS ), SQL_NO_DATA );
            EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_ROLLBACK ), SQL_SUCCESS );
            EndSession( sDbc, { sStmt } );
        }
        std::vector<std::string> sCommands = Commands( 1 );
        size_t sAt = std::find( sCommands.rbegin(), sCommands.rend(), "ExecDirect" ).base() - sCommands.begin();

        StartWithTables( { std::string( "OPEN," ) + sCase.mKind + "=" + std::to_string( sAt ) }, "TB" );
        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sStmt = OpenTransaction( sDbc, "TB1", { 1 } );

        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)BlockOf( "TB1", 2 ).c_str(), SQL_NTS ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), "40003" );
        Outcome sNext = Insert( sStmt, "TB1", { 3 } );
        EXPECT_EQ( sNext.mResult, SQL_ERROR );
        EXPECT_EQ( sNext.mSqlState, "40003" );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, sDbc ), "08007" );
        EXPECT_EQ( Text( Rows( "TB1" ) ), sCase.mStored );

        EXPECT_EQ( Insert( sStmt, "TB1", { 4 } ).mResult, SQL_SUCCESS );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
        EXPECT_EQ( Text( Rows( "TB1" ) ), std::string( sCase.mStored ) + "4 " );
        EndSession( sDbc, { sStmt } );
    }
}

/*
 * An INSERT led by a hint, first of a manual transaction and cut before
 * its answer: nothing can have committed it, so it runs once more and
 * the COMMIT holds it and the row after it, each once.
 */
TEST_F( TranFailoverTest, AHintLedInsertCutAsTheFirstOfATransactionRunsOnceMore )
{
    for( const char * sKind : gCutKinds )
    {
        SCOPED_TRACE( sKind );
        /* the login's three; the INSERT's ExecDirect is the fourth */
        StartWithTables( { std::string( "OPEN," ) + sKind + "=4" }, "TH" );
        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sStmt = SQL_NULL_HSTMT;

        EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"/*+ APPEND */ INSERT INTO TH1 VALUES (2)", SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( Insert( sStmt, "TH1", { 3 } ).mResult, SQL_SUCCESS );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, sDbc );
        EXPECT_EQ( Text( Rows( "TH1" ) ), "2 3 " );
        EndSession( sDbc, { sStmt } );
    }
}

/*
 * Switching autocommit on commits the open transaction then and there, as
 * ODBC asks: the rows it reported committed stay whatever a cut does to
 * the statement after it.
 */
TEST_F( TranFailoverTest, TheAutocommitSwitchCommitsTheOpenTransactionBeforeTheNextStatement )
{
    for( const char * sKind : gCutKinds )
    {
        SCOPED_TRACE( sKind );
        Start( { "OPEN" } );
        RunSound( { "CREATE TABLE TSWITCH (A INTEGER)" } );
        {
            SQLHDBC  sDbc = Connect( 1 );
            SQLHSTMT sStmt = OpenTransaction( sDbc, "TSWITCH", { 1 } );
            EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0 ), SQL_SUCCESS );
            EXPECT_EQ( Insert( sStmt, "TSWITCH", { 2 } ).mResult, SQL_SUCCESS );
            EndSession( sDbc, { sStmt } );
        }
        std::vector<std::string> sCommands = Commands( 1 );
        size_t sAt = std::find( sCommands.rbegin(), sCommands.rend(), "ExecDirect" ).base() - sCommands.begin();

        StartWithTables( { std::string( "OPEN," ) + sKind + "=" + std::to_string( sAt ) }, "TS" );
        SQLHDBC  sDbc = Connect( 1 );
        SQLHSTMT sStmt = OpenTransaction( sDbc, "TS1", { 1 } );

        EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0 ), SQL_SUCCESS );
        EXPECT_EQ( Text( Rows( "TS1" ) ), "1 " );
        Outcome sNext = Insert( sStmt, "TS1", { 2 } );
        EXPECT_TRUE( ( sNext.mResult == SQL_SUCCESS ) || ( sNext.mSqlState == "40003" ) ) << sNext.mSqlState;
        std::map<SQLINTEGER, int> sCounts = RowCounts( "TS1" );
        EXPECT_EQ( sCounts[1], 1 );
        EXPECT_LE( sCounts[2], 1 );
        EndSession( sDbc, { sStmt } );
    }
}

/*
 * A class-40 refusal of row 3 of 5 in autocommit: the server rolled its
 * transaction back, rows 1 and 2 with it; rows 4 and 5 ran after it.  No
 * rolled-back row is told it succeeded, and the row count is the rows the
 * server holds.
 */
TEST_F( TranFailoverTest, RowsARollbackOfTheArrayTookBackAreNeverMarkedSucceeded )
{
    const char * sRules =
        "{\"statements\": [{\"match\": \"INSERT INTO TROLL VALUES (?)\", \"params\": 1, \"row_count\": 1,"
        " \"replies\": [{}, {}, {\"error\": [{\"sqlstate\": \"40001\", \"code\": 90016,"
        " \"message\": \"serialization failure\"}]}, {}, {}]}]}";
    std::string sPath = WriteTemporary( sRules );

    Start( {}, { "--rules", sPath } );
    SQLHDBC      sDbc = Connect( 0 );
    SQLHSTMT     sStmt = SQL_NULL_HSTMT;
    SQLINTEGER   sValues[5] = { 1, 2, 3, 4, 5 };
    SQLUSMALLINT sStatus[5] = { 99, 99, 99, 99, 99 };
    SQLULEN      sProcessed = 0;
    SQLLEN       sCount = -7;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
    SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)5, 0 );
    SQLSetStmtAttr( sStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 );
    SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &sProcessed, 0 );
    SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues, 0, NULL );
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO TROLL VALUES (?)", SQL_NTS ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( SQLRowCount( sStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 2 );
    EXPECT_EQ( sProcessed, 5u );
    const SQLUSMALLINT sExpected[5] = { SQL_PARAM_ERROR, SQL_PARAM_ERROR, SQL_PARAM_ERROR, SQL_PARAM_SUCCESS,
                                        SQL_PARAM_SUCCESS };
    for( int i = 0; i < 5; i++ )
    {
        EXPECT_EQ( sStatus[i], sExpected[i] ) << "row " << ( i + 1 );
    }
    EndSession( sDbc, { sStmt } );
    unlink( sPath.c_str() );
}

/*
 * A quiet failover (a prepare on another statement cut) took the open
 * transaction; the prepared array executed before is refused with 40001
 * before anything of it runs, and says so of every row: none keeps the
 * success of the run before it, and none was processed.
 */
TEST_F( TranFailoverTest, AnArrayRefusedBeforeItRanMarksEveryRowUnused )
{
    Start( { "OPEN" } );
    RunSound( { "CREATE TABLE TREF (A INTEGER)" } );
    std::vector<SQLINTEGER> sValues = { 1, 2, 3 };
    SQLUSMALLINT            sStatus[3] = { 99, 99, 99 };
    SQLULEN                 sProcessed = 99;

    auto sRun = [&]( int aListener, const std::string & aTable, bool aCut ) {
        SQLHDBC  sDbc = Connect( aListener );
        SQLHSTMT sArray = SQL_NULL_HSTMT;
        SQLHSTMT sOther = SQL_NULL_HSTMT;
        SQLHSTMT sQuery = SQL_NULL_HSTMT;
        std::string sSql = "INSERT INTO " + aTable + " VALUES (?)";
        std::string sSelect = "SELECT A FROM " + aTable;

        EXPECT_EQ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sArray ), SQL_SUCCESS );
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sOther ), SQL_SUCCESS );
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sQuery ), SQL_SUCCESS );
        SQLSetStmtAttr( sArray, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0 );
        SQLSetStmtAttr( sArray, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 );
        SQLSetStmtAttr( sArray, SQL_ATTR_PARAMS_PROCESSED_PTR, &sProcessed, 0 );
        SQLBindParameter( sArray, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues.data(), 0, NULL );
        EXPECT_EQ( SQLPrepare( sArray, (SQLCHAR *)sSql.c_str(), SQL_NTS ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecute( sArray ), SQL_SUCCESS );
        EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_COMMIT ), SQL_SUCCESS );
        EXPECT_EQ( Insert( sOther, aTable, { 5 } ).mResult, SQL_SUCCESS );
        EXPECT_EQ( SQLPrepare( sQuery, (SQLCHAR *)sSelect.c_str(), SQL_NTS ), SQL_SUCCESS );
        if( aCut == true )
        {
            EXPECT_EQ( SQLExecute( sArray ), SQL_ERROR );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sArray ), "40001" );
            EXPECT_EQ( sProcessed, 0u );
            for( int i = 0; i < 3; i++ )
            {
                EXPECT_EQ( sStatus[i], SQL_PARAM_UNUSED ) << "row " << ( i + 1 );
            }
        }
        SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_ROLLBACK );
        EndSession( sDbc, { sArray, sOther, sQuery } );
    };

    sRun( 1, "TREF", false );
    std::vector<std::string> sCommands = Commands( 1 );
    size_t sAt = std::find( sCommands.rbegin(), sCommands.rend(), "Prepare" ).base() - sCommands.begin();

    StartWithTables( { "OPEN,close-after=" + std::to_string( sAt ) }, "TR" );
    sRun( 1, "TR1", true );
    EXPECT_EQ( Text( Rows( "TR1" ) ), "1 2 3 " );
}

/*
 * XA: the switch driven as a transaction manager drives it, over a
 * connection xa_open made with failover to listener 0, and an application
 * working in each branch through SQLGetXaConnectionHandle.
 */
XID BranchXid( int aBranch, int aRun = 0 )
{
    XID         sXid;
    std::string sGtrid = "ledger-gtx-" + std::to_string( aBranch ) + "-" + std::to_string( aRun );

    std::memset( &sXid, 0, sizeof( sXid ) );
    sXid.formatID = 7707;
    sXid.gtrid_length = (long)sGtrid.size();
    sXid.bqual_length = 2;
    std::memcpy( sXid.data, sGtrid.data(), sGtrid.size() );
    std::memcpy( sXid.data + sGtrid.size(), "b1", 2 );
    return sXid;
}

/*
 * What each global transaction's branch was told: the rows reported done
 * in it, whether it was told gone (a statement's 40001, an XA_RB* answer)
 * or committed (xa_commit XA_OK), or of unknown outcome (a lost link that
 * no failover answered, XAER_RMFAIL).
 */
struct XaLedger
{
    struct Branch
    {
        std::set<SQLINTEGER> mTried;
        std::set<SQLINTEGER> mDone;
        bool                 mGone = false;
        bool                 mUnknown = false;
        bool                 mCommitted = false;
        /* no start of it was answered XA_OK: the server may rightly not know it */
        bool                 mStarted = false;
        /* the transaction manager decided to commit it: its recovery commits it too */
        bool                 mCommitTried = false;
        /* an xa_commit or xa_rollback of it met a lost link: the transaction manager asks again */
        bool                 mEndUnknown = false;
    };
    std::map<int, Branch> mBranches;
    std::string           mProblems;
    size_t                mToldGone = 0;
    size_t                mLockedOut = 0;
    /* every call and its answer, for the message of a failure */
    std::string           mTrace;
    /* branches a thread of the run was told it works in (a start XA_OK, no end since) */
    std::multiset<int>    mWorkedIn;

    void Statement( int aBranch, const char * aCall, SQLRETURN aResult, const std::string & aSqlState, SQLINTEGER aRow )
    {
        Branch & sBranch = mBranches[aBranch];
        mTrace += std::to_string( aBranch ) + ":" + aCall + "=" + std::to_string( aResult ) + aSqlState + " ";
        if( aRow != 0 )
        {
            sBranch.mTried.insert( aRow );
        }
        if( ( aResult == SQL_SUCCESS ) || ( aResult == SQL_SUCCESS_WITH_INFO ) || ( aResult == SQL_NO_DATA ) )
        {
            if( sBranch.mGone == true )
            {
                mProblems += std::string( aCall ) + " ran in a branch told gone; ";
            }
            if( aRow != 0 )
            {
                sBranch.mDone.insert( aRow );
            }
        }
        else if( ( aResult == SQL_ERROR ) && ( aSqlState == "40001" ) )
        {
            sBranch.mGone = true;
        }
        else if( ( aResult == SQL_ERROR ) &&
                 ( ( aSqlState == "08S01" ) || ( aSqlState == "08007" ) || ( aSqlState == "40003" ) ) )
        {
            sBranch.mUnknown = true;
        }
        else if( ( aResult == SQL_ERROR ) && ( aSqlState == "42000" ) )
        {
            /* the store's one writer: another branch's uncommitted rows lock the session's own write out */
            mLockedOut++;
        }
        else
        {
            mProblems += std::string( aCall ) + " gave " + std::to_string( aResult ) + " " + aSqlState + "; ";
        }
    }

    void Xa( int aBranch, const char * aCall, int aCode, bool aIsCommit, bool aIsStart = false )
    {
        Branch & sBranch = mBranches[aBranch];
        mTrace += std::to_string( aBranch ) + ":" + aCall + "=" + std::to_string( aCode ) + " ";
        sBranch.mCommitTried = sBranch.mCommitTried || aIsCommit;
        if( aCode == XA_OK )
        {
            if( sBranch.mGone == true )
            {
                mProblems += std::string( aCall ) + " said XA_OK of a branch told gone; ";
            }
            sBranch.mCommitted = sBranch.mCommitted || aIsCommit;
            sBranch.mStarted = sBranch.mStarted || aIsStart;
        }
        else if( ( aCode >= XA_RBBASE ) && ( aCode <= XA_RBEND ) )
        {
            sBranch.mGone = true;
        }
        else if( aCode == XAER_RMFAIL )
        {
            sBranch.mUnknown = true;
            sBranch.mEndUnknown = sBranch.mEndUnknown || aIsCommit || ( std::strcmp( aCall, "xa_rollback" ) == 0 );
        }
        else if( ( aCode == XAER_OUTSIDE ) && ( aIsStart == true ) )
        {
            /* the connection's own work was open: the branch did not start, nothing of it is sent */
        }
        else if( aCode == XAER_NOTA )
        {
            /*
             * The server knows it no more: never started, or rolled back
             * with a session whose loss no call had met yet, or ended by a
             * call a lost link hid (whose outcome stays unknown).
             */
            sBranch.mGone = sBranch.mGone || ( sBranch.mUnknown == false );
        }
        else if( ( aCode == XAER_PROTO ) && ( sBranch.mStarted == false ) )
        {
        }
        else
        {
            mProblems += std::string( aCall ) + " gave " + std::to_string( aCode ) + "; ";
        }
    }

    /* The autocommit switch that commits a connection's own work (aLocal). */
    void LocalCommit( int aLocal, SQLRETURN aResult, const std::string & aSqlState )
    {
        Branch & sBranch = mBranches[aLocal];
        if( SQL_SUCCEEDED( aResult ) )
        {
            sBranch.mCommitted = true;
        }
        else if( aSqlState == "40001" )
        {
            sBranch.mGone = true;
        }
        else if( ( aSqlState == "08S01" ) || ( aSqlState == "08007" ) )
        {
            sBranch.mUnknown = true;
        }
        else
        {
            mProblems += "the autocommit switch gave " + std::to_string( aResult ) + " " + aSqlState + "; ";
        }
    }

    /* What the table holds against what each branch was told; "" when they agree. */
    std::string Check( const std::map<SQLINTEGER, int> & aCounts )
    {
        std::string          sOut;
        std::set<SQLINTEGER> sKnown;

        for( const std::pair<const int, Branch> & sEntry : mBranches )
        {
            const Branch & sBranch = sEntry.second;
            mToldGone += ( sBranch.mGone == true ) ? 1 : 0;
            for( SQLINTEGER sRow : sBranch.mTried )
            {
                int  sCount = aCounts.count( sRow ) ? aCounts.at( sRow ) : 0;
                bool sMust = ( sBranch.mCommitted == true ) && ( sBranch.mDone.count( sRow ) == 1 );
                bool sMay = ( sBranch.mGone == false ) && ( sBranch.mUnknown == true );
                sKnown.insert( sRow );
                if( ( sMust == true ) && ( sCount != 1 ) )
                {
                    sOut += "row " + std::to_string( sRow ) + " of committed branch " + std::to_string( sEntry.first ) +
                        " is stored " + std::to_string( sCount ) + " times; ";
                }
                else if( ( sMust == false ) && ( sCount > ( sMay ? 1 : 0 ) ) )
                {
                    sOut += "row " + std::to_string( sRow ) + " of branch " + std::to_string( sEntry.first ) +
                        ( sBranch.mGone ? " told gone" : " never committed" ) + " is stored " +
                        std::to_string( sCount ) + " times; ";
                }
            }
        }
        for( const std::pair<const SQLINTEGER, int> & sStored : aCounts )
        {
            if( sKnown.count( sStored.first ) == 0 )
            {
                sOut += "row " + std::to_string( sStored.first ) + " belongs to no branch; ";
            }
        }
        return sOut;
    }
};

/* The cut XA sessions of a sweep: each judged as it ends, counted for the sweep's line. */
struct XaTally
{
    size_t mRuns = 0;
    size_t mGone = 0;
    size_t mCommitted = 0;
    size_t mLockedOut = 0;

    void Add( XaLedger & aLedger, const std::map<SQLINTEGER, int> & aCounts )
    {
        EXPECT_EQ( aLedger.mProblems, "" ) << aLedger.mTrace;
        EXPECT_EQ( aLedger.Check( aCounts ), "" ) << aLedger.mTrace;
        mRuns++;
        mLockedOut += aLedger.mLockedOut;
        mGone += aLedger.mToldGone;
        for( const std::pair<const int, XaLedger::Branch> & sBranch : aLedger.mBranches )
        {
            mCommitted += sBranch.second.mCommitted ? 1 : 0;
        }
    }
};

enum XaStepKind { XA_STEP_START, XA_STEP_INSERT, XA_STEP_QUERY, XA_STEP_END, XA_STEP_PREPARE, XA_STEP_COMMIT,
                  XA_STEP_COMMIT_ONE_PHASE, XA_STEP_SUSPEND, XA_STEP_RESUME, XA_STEP_JOIN, XA_STEP_ROLLBACK,
                  XA_STEP_LOCAL_COMMIT, XA_STEP_REOPEN, XA_STEP_DUAL };

/* A step of a transaction manager and its application; mThread: the thread (and its XA connection) it runs on. */
struct XaStep
{
    XaStepKind mKind;
    int        mBranch;
    SQLINTEGER mRow;
    int        mThread = 0;
};

struct XaShape
{
    const char *        mName;
    std::vector<XaStep> mSteps;
};

const XaShape gXaShapes[] = {
    { "a cursor, then one-phase branches of two rows and one",
      { { XA_STEP_QUERY, 0, 0 }, { XA_STEP_START, 1, 0 }, { XA_STEP_INSERT, 1, 11 }, { XA_STEP_INSERT, 1, 12 },
        { XA_STEP_END, 1, 0 }, { XA_STEP_COMMIT_ONE_PHASE, 1, 0 }, { XA_STEP_START, 2, 0 },
        { XA_STEP_INSERT, 2, 21 }, { XA_STEP_END, 2, 0 }, { XA_STEP_COMMIT_ONE_PHASE, 2, 0 } } },
    { "two-phase branches",
      { { XA_STEP_START, 1, 0 }, { XA_STEP_INSERT, 1, 11 }, { XA_STEP_END, 1, 0 }, { XA_STEP_PREPARE, 1, 0 },
        { XA_STEP_COMMIT, 1, 0 }, { XA_STEP_START, 2, 0 }, { XA_STEP_INSERT, 2, 21 }, { XA_STEP_INSERT, 2, 22 },
        { XA_STEP_END, 2, 0 }, { XA_STEP_PREPARE, 2, 0 }, { XA_STEP_COMMIT, 2, 0 } } },
    { "three branches on one connection, a query in each",
      { { XA_STEP_START, 1, 0 }, { XA_STEP_QUERY, 1, 0 }, { XA_STEP_INSERT, 1, 11 }, { XA_STEP_END, 1, 0 },
        { XA_STEP_COMMIT_ONE_PHASE, 1, 0 }, { XA_STEP_START, 2, 0 }, { XA_STEP_INSERT, 2, 21 },
        { XA_STEP_QUERY, 2, 0 }, { XA_STEP_END, 2, 0 }, { XA_STEP_PREPARE, 2, 0 }, { XA_STEP_COMMIT, 2, 0 },
        { XA_STEP_START, 3, 0 }, { XA_STEP_INSERT, 3, 31 }, { XA_STEP_END, 3, 0 },
        { XA_STEP_COMMIT_ONE_PHASE, 3, 0 } } },
    { "a branch suspended around a query of the connection's own, then resumed",
      { { XA_STEP_START, 1, 0 }, { XA_STEP_INSERT, 1, 11 }, { XA_STEP_SUSPEND, 1, 0 }, { XA_STEP_DUAL, 0, 0 },
        { XA_STEP_RESUME, 1, 0 }, { XA_STEP_INSERT, 1, 12 }, { XA_STEP_END, 1, 0 }, { XA_STEP_PREPARE, 1, 0 },
        { XA_STEP_COMMIT, 1, 0 }, { XA_STEP_START, 2, 0 }, { XA_STEP_INSERT, 2, 21 }, { XA_STEP_END, 2, 0 },
        { XA_STEP_COMMIT_ONE_PHASE, 2, 0 } } },
    { "one thread starts and ends each branch, another commits it; then the first thread's own work",
      { { XA_STEP_START, 1, 0, 0 }, { XA_STEP_INSERT, 1, 11, 0 }, { XA_STEP_END, 1, 0, 0 },
        { XA_STEP_COMMIT_ONE_PHASE, 1, 0, 1 }, { XA_STEP_START, 2, 0, 0 }, { XA_STEP_INSERT, 2, 21, 0 },
        { XA_STEP_END, 2, 0, 0 }, { XA_STEP_PREPARE, 2, 0, 1 }, { XA_STEP_COMMIT, 2, 0, 1 },
        { XA_STEP_INSERT, 0, 91, 0 }, { XA_STEP_LOCAL_COMMIT, 0, 0, 0 } } },
    { "branches joined on another thread's connection, ended on either",
      { { XA_STEP_START, 1, 0, 0 }, { XA_STEP_INSERT, 1, 11, 0 }, { XA_STEP_END, 1, 0, 0 },
        { XA_STEP_JOIN, 1, 0, 1 }, { XA_STEP_INSERT, 1, 12, 1 }, { XA_STEP_END, 1, 0, 1 },
        { XA_STEP_COMMIT_ONE_PHASE, 1, 0, 0 }, { XA_STEP_START, 2, 0, 1 }, { XA_STEP_INSERT, 2, 21, 1 },
        { XA_STEP_END, 2, 0, 1 }, { XA_STEP_ROLLBACK, 2, 0, 0 }, { XA_STEP_START, 3, 0, 0 },
        { XA_STEP_INSERT, 3, 31, 0 }, { XA_STEP_END, 3, 0, 0 }, { XA_STEP_PREPARE, 3, 0, 1 },
        { XA_STEP_COMMIT, 3, 0, 1 } } },
    { "the connection closed and opened again between a branch's end and its commit",
      { { XA_STEP_START, 1, 0 }, { XA_STEP_INSERT, 1, 11 }, { XA_STEP_END, 1, 0 }, { XA_STEP_REOPEN, 0, 0 },
        { XA_STEP_COMMIT_ONE_PHASE, 1, 0 }, { XA_STEP_START, 2, 0 }, { XA_STEP_INSERT, 2, 21 },
        { XA_STEP_END, 2, 0 }, { XA_STEP_PREPARE, 2, 0 }, { XA_STEP_REOPEN, 0, 0 }, { XA_STEP_COMMIT, 2, 0 },
        { XA_STEP_START, 3, 0 }, { XA_STEP_INSERT, 3, 31 }, { XA_STEP_END, 3, 0 },
        { XA_STEP_COMMIT_ONE_PHASE, 3, 0 } } },
    { "a branch two threads work in at once, their parts ended in either order",
      { { XA_STEP_START, 1, 0, 0 }, { XA_STEP_INSERT, 1, 11, 0 }, { XA_STEP_JOIN, 1, 0, 1 },
        { XA_STEP_INSERT, 1, 12, 1 }, { XA_STEP_END, 1, 0, 0 }, { XA_STEP_END, 1, 0, 1 },
        { XA_STEP_COMMIT_ONE_PHASE, 1, 0, 1 }, { XA_STEP_START, 2, 0, 1 }, { XA_STEP_INSERT, 2, 21, 1 },
        { XA_STEP_JOIN, 2, 0, 0 }, { XA_STEP_INSERT, 2, 22, 0 }, { XA_STEP_END, 2, 0, 1 },
        { XA_STEP_END, 2, 0, 0 }, { XA_STEP_PREPARE, 2, 0, 0 }, { XA_STEP_COMMIT, 2, 0, 1 } } },
    { "a branch another thread rolls back while it is active, then once it ended, then the next",
      { { XA_STEP_START, 1, 0, 0 }, { XA_STEP_INSERT, 1, 11, 0 }, { XA_STEP_ROLLBACK, 1, 0, 1 },
        { XA_STEP_END, 1, 0, 0 }, { XA_STEP_ROLLBACK, 1, 0, 1 }, { XA_STEP_START, 2, 0, 0 },
        { XA_STEP_INSERT, 2, 21, 0 }, { XA_STEP_END, 2, 0, 0 }, { XA_STEP_COMMIT_ONE_PHASE, 2, 0, 1 } } },
    { "a branch rolled back by its own thread while it is active, then once it ended, then the next",
      { { XA_STEP_START, 1, 0 }, { XA_STEP_INSERT, 1, 11 }, { XA_STEP_ROLLBACK, 1, 0 }, { XA_STEP_END, 1, 0 },
        { XA_STEP_ROLLBACK, 1, 0 }, { XA_STEP_START, 2, 0 }, { XA_STEP_INSERT, 2, 21 }, { XA_STEP_END, 2, 0 },
        { XA_STEP_COMMIT_ONE_PHASE, 2, 0 } } },
    { "a joiner that ends its part and closes, then the starter's commit",
      { { XA_STEP_START, 1, 0, 0 }, { XA_STEP_INSERT, 1, 11, 0 }, { XA_STEP_JOIN, 1, 0, 1 },
        { XA_STEP_INSERT, 1, 12, 1 }, { XA_STEP_END, 1, 0, 1 }, { XA_STEP_REOPEN, 0, 0, 1 },
        { XA_STEP_END, 1, 0, 0 }, { XA_STEP_COMMIT_ONE_PHASE, 1, 0, 0 }, { XA_STEP_START, 2, 0, 1 },
        { XA_STEP_INSERT, 2, 21, 1 }, { XA_STEP_END, 2, 0, 1 }, { XA_STEP_PREPARE, 2, 0, 0 },
        { XA_STEP_COMMIT, 2, 0, 0 } } },
};

/* The shapes of last round, one thread each; the others came with branches followed process-wide. */
const size_t XA_FIRST_SHAPES = 3;

const int XA_SWEEP_RMID = 5;

/* The ledger's key of a connection's own work: each told loss of it begins another. */
int LocalKey( int aThread, int aEpoch )
{
    return -1 - aThread * 1000 - aEpoch;
}

/* One thread of a shape: its XA connection, a statement, and the branch it works in (0 none). */
struct XaThreadState
{
    WorkerThread mWorker;
    SQLHSTMT     mStmt = SQL_NULL_HSTMT;
    int          mIn = 0;
    int          mLocalEpoch = 0;
    bool         mOpen = false;
};

/* The thread's open: a connection that does not work is a problem of the run (it runs on a thread of its own). */
void OpenXaThread( XaThreadState & aThread, const std::string & aInfo, XaLedger & aLedger )
{
    xa_switch_t * sSwitch = SQLGetXaSwitch();
    SQLINTEGER    sRmId = XA_SWEEP_RMID;
    int           sOpen = sSwitch->xa_open_entry( (char *)aInfo.c_str(), XA_SWEEP_RMID, TMNOFLAGS );
    SQLHDBC       sDbc = SQLGetXaConnectionHandle( &sRmId );

    if( ( sOpen != XA_OK ) || ( sDbc == SQL_NULL_HDBC ) ||
        ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &aThread.mStmt ) != SQL_SUCCESS ) )
    {
        aLedger.mProblems += "xa_open gave " + std::to_string( sOpen ) + " and no connection that works; ";
        return;
    }
    aThread.mOpen = true;
}

/* Whatever the close answers the connection is gone: a lost one is released all the same. */
void CloseXaThread( XaThreadState & aThread, XaLedger & aLedger )
{
    xa_switch_t * sSwitch = SQLGetXaSwitch();
    SQLINTEGER    sRmId = XA_SWEEP_RMID;

    SQLFreeHandle( SQL_HANDLE_STMT, aThread.mStmt );
    aThread.mStmt = SQL_NULL_HSTMT;
    aThread.mOpen = false;
    int     sClose = sSwitch->xa_close_entry( (char *)"", XA_SWEEP_RMID, TMNOFLAGS );
    if( sClose == XAER_PROTO )
    {
        /* the connection's own work is open: the application ends it (never committed, as the ledger has it) */
        SQLHDBC sDbc = SQLGetXaConnectionHandle( &sRmId );
        SQLRETURN sEnd = SQLEndTran( SQL_HANDLE_DBC, sDbc, SQL_ROLLBACK );
        aLedger.mTrace += "local rollback=" + std::to_string( sEnd ) + FirstSqlState( SQL_HANDLE_DBC, sDbc ) + " ";
        sClose = sSwitch->xa_close_entry( (char *)"", XA_SWEEP_RMID, TMNOFLAGS );
    }
    SQLHDBC sKept = SQLGetXaConnectionHandle( &sRmId );
    if( ( ( sClose != XA_OK ) && ( sClose != XAER_RMFAIL ) ) || ( sKept != SQL_NULL_HDBC ) )
    {
        aLedger.mProblems += "xa_close gave " + std::to_string( sClose ) +
            ( ( sKept != SQL_NULL_HDBC ) ? " and kept the connection; " : "; " );
    }
    if( sKept != SQL_NULL_HDBC )
    {
        /* the application ends what the close kept, so the next open is not handed it */
        SQLDisconnect( sKept );
        SQLFreeHandle( SQL_HANDLE_DBC, sKept );
    }
}

void RunXaStep( const XaStep & aStep, XaThreadState & aThread, const std::string & aInfo, const std::string & aTable,
                int aRun, XaLedger & aLedger )
{
    xa_switch_t * sSwitch = SQLGetXaSwitch();
    XID           sXid = BranchXid( aStep.mBranch, aRun );
    int           sLocal = LocalKey( aStep.mThread, aThread.mLocalEpoch );
    SQLINTEGER    sRmId = XA_SWEEP_RMID;
    SQLHDBC       sDbc = SQLGetXaConnectionHandle( &sRmId );
    SQLUINTEGER   sAutocommit = SQL_AUTOCOMMIT_OFF;
    /* a statement runs in the branch only where a start of it was answered XA_OK; else it is local work */
    int           sOwner = ( ( aStep.mBranch != 0 ) && ( aThread.mIn == aStep.mBranch ) ) ? aStep.mBranch : sLocal;

    /* local work in autocommit commits by itself, each statement apart */
    SQLGetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, &sAutocommit, 0, NULL );
    if( ( sOwner == sLocal ) && ( sAutocommit == SQL_AUTOCOMMIT_ON ) &&
        ( ( aStep.mKind == XA_STEP_INSERT ) || ( aStep.mKind == XA_STEP_QUERY ) || ( aStep.mKind == XA_STEP_DUAL ) ) )
    {
        sOwner = -100000 - aStep.mRow;
    }
    std::string   sSql;
    SQLRETURN     sResult;
    int           sCode;

    switch( aStep.mKind )
    {
        case XA_STEP_START:
        case XA_STEP_RESUME:
        case XA_STEP_JOIN:
            sCode = sSwitch->xa_start_entry( &sXid, XA_SWEEP_RMID,
                                             ( aStep.mKind == XA_STEP_START ) ? TMNOFLAGS :
                                             ( aStep.mKind == XA_STEP_RESUME ) ? TMRESUME : TMJOIN );
            aLedger.Xa( aStep.mBranch, "xa_start", sCode, false, true );
            aThread.mIn = ( sCode == XA_OK ) ? aStep.mBranch : 0;
            if( sCode == XA_OK )
            {
                aLedger.mWorkedIn.insert( aStep.mBranch );
            }
            break;
        case XA_STEP_INSERT:
            sSql = "INSERT INTO " + aTable + " VALUES (" + std::to_string( aStep.mRow ) + ")";
            sResult = SQLExecDirect( aThread.mStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
            aLedger.Statement( sOwner, "INSERT", sResult, FirstSqlState( SQL_HANDLE_STMT, aThread.mStmt ),
                               aStep.mRow );
            if( ( sOwner <= -100000 ) && SQL_SUCCEEDED( sResult ) )
            {
                aLedger.mBranches[sOwner].mCommitted = true;
            }
            break;
        case XA_STEP_QUERY:
        case XA_STEP_DUAL:
            /* a suspended branch's rows stay locked from the session's own reads */
            sSql = ( aStep.mKind == XA_STEP_QUERY ) ? "SELECT A FROM " + aTable : std::string( "SELECT 1 FROM DUAL" );
            sResult = SQLExecDirect( aThread.mStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
            aLedger.Statement( sOwner, "query", sResult, FirstSqlState( SQL_HANDLE_STMT, aThread.mStmt ), 0 );
            SQLCloseCursor( aThread.mStmt );
            break;
        case XA_STEP_END:
        case XA_STEP_SUSPEND:
            sCode = sSwitch->xa_end_entry( &sXid, XA_SWEEP_RMID, ( aStep.mKind == XA_STEP_END ) ? TMSUCCESS : TMSUSPEND );
            if( ( sCode == XAER_PROTO ) && ( aThread.mIn != aStep.mBranch ) )
            {
                /* the thread's start of it was refused: it ends nothing */
                aLedger.mTrace += std::to_string( aStep.mBranch ) + ":xa_end=-6 ";
            }
            else
            {
                aLedger.Xa( aStep.mBranch, "xa_end", sCode, false );
            }
            aThread.mIn = 0;
            if( aLedger.mWorkedIn.count( aStep.mBranch ) > 0 )
            {
                aLedger.mWorkedIn.erase( aLedger.mWorkedIn.find( aStep.mBranch ) );
            }
            break;
        case XA_STEP_PREPARE:
            aLedger.Xa( aStep.mBranch, "xa_prepare", sSwitch->xa_prepare_entry( &sXid, XA_SWEEP_RMID, TMNOFLAGS ),
                        false );
            break;
        case XA_STEP_COMMIT:
        case XA_STEP_COMMIT_ONE_PHASE:
            aLedger.Xa( aStep.mBranch, "xa_commit",
                        sSwitch->xa_commit_entry( &sXid, XA_SWEEP_RMID,
                                                  ( aStep.mKind == XA_STEP_COMMIT ) ? TMNOFLAGS : TMONEPHASE ),
                        true );
            break;
        case XA_STEP_ROLLBACK:
            sCode = sSwitch->xa_rollback_entry( &sXid, XA_SWEEP_RMID, TMNOFLAGS );
            if( ( sCode == XAER_PROTO ) && ( aLedger.mWorkedIn.count( aStep.mBranch ) == 1 ) )
            {
                /* a thread works in it: X/Open has it ended first, and it goes on */
                aLedger.mTrace += std::to_string( aStep.mBranch ) + ":xa_rollback=-6 ";
                break;
            }
            /* rolled back, it is gone as told */
            aLedger.Xa( aStep.mBranch, "xa_rollback", ( sCode == XA_OK ) ? XA_RBROLLBACK : sCode, false );
            break;
        case XA_STEP_LOCAL_COMMIT:
        {
            sResult = SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0 );
            aLedger.LocalCommit( sLocal, sResult, FirstSqlState( SQL_HANDLE_DBC, sDbc ) );
            aThread.mLocalEpoch++;
            break;
        }
        case XA_STEP_REOPEN:
            CloseXaThread( aThread, aLedger );
            OpenXaThread( aThread, aInfo, aLedger );
            aThread.mIn = 0;
            aThread.mLocalEpoch++;
            break;
    }
    /* a told loss of the connection's own work ends it: what follows is another */
    if( ( sOwner == sLocal ) && ( aLedger.mBranches[sLocal].mGone == true ) )
    {
        aThread.mLocalEpoch++;
    }
}

/*
 * A transaction manager's recovery after the run: the prepared branches a
 * cut left in doubt are committed where it had decided to commit them,
 * else rolled back; a branch whose commit or rollback met a lost link and
 * that is in no doubt is ended again as decided (the commit in one
 * phase), as the server keeps an ended branch for whoever ends it; so
 * none holds its locks past the run.
 */
void RecoverXaRun( const std::string & aInfo, int aRun, XaLedger & aLedger )
{
    xa_switch_t * sSwitch = SQLGetXaSwitch();
    WorkerThread  sWorker;
    /* through the sound server the run's connections fail over to, which no cut ends */
    const char *  sAlternate = "ALTERNATE_SERVERS=(HOST=127.0.0.1:PORT=";
    size_t        sAt = aInfo.find( sAlternate ) + std::strlen( sAlternate );
    std::string   sSound = "HOST=127.0.0.1;PORT=" + aInfo.substr( sAt, aInfo.find( ')', sAt ) - sAt ) +
        ";UID=u1;PWD=secret";

    sWorker.Run( [&] {
        XID sFound[16];
        ASSERT_EQ( sSwitch->xa_open_entry( (char *)sSound.c_str(), XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        int sCount = sSwitch->xa_recover_entry( sFound, 16, XA_SWEEP_RMID, TMSTARTRSCAN | TMENDRSCAN );
        EXPECT_GE( sCount, 0 );
        for( int b = 1; b <= 9; b++ )
        {
            XID  sXid = BranchXid( b, aRun );
            bool sInDoubt = false;
            for( int i = 0; i < sCount; i++ )
            {
                if( ( sFound[i].gtrid_length != sXid.gtrid_length ) || ( sFound[i].bqual_length != sXid.bqual_length ) ||
                    ( std::memcmp( sFound[i].data, sXid.data, sXid.gtrid_length + sXid.bqual_length ) != 0 ) )
                {
                    continue;
                }
                sInDoubt = true;
                if( aLedger.mBranches[b].mCommitTried == true )
                {
                    aLedger.Xa( b, "recovery's xa_commit", sSwitch->xa_commit_entry( &sXid, XA_SWEEP_RMID, TMNOFLAGS ),
                                true );
                }
                else
                {
                    int sCode = sSwitch->xa_rollback_entry( &sXid, XA_SWEEP_RMID, TMNOFLAGS );
                    aLedger.Xa( b, "recovery's xa_rollback", ( sCode == XA_OK ) ? XA_RBROLLBACK : sCode, false );
                }
            }
            if( ( sInDoubt == false ) && ( aLedger.mBranches.count( b ) == 1 ) && ( aLedger.mBranches[b].mEndUnknown == true ) )
            {
                if( aLedger.mBranches[b].mCommitTried == true )
                {
                    aLedger.Xa( b, "recovery's one-phase xa_commit",
                                sSwitch->xa_commit_entry( &sXid, XA_SWEEP_RMID, TMONEPHASE ), true );
                }
                else
                {
                    int sCode = sSwitch->xa_rollback_entry( &sXid, XA_SWEEP_RMID, TMNOFLAGS );
                    aLedger.Xa( b, "recovery's xa_rollback", ( sCode == XA_OK ) ? XA_RBROLLBACK : sCode, false );
                }
            }
        }
        EXPECT_EQ( sSwitch->xa_close_entry( (char *)"", XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
    } );
}

/*
 * The session of aShape on connections xa_open makes with aInfo, one per
 * thread of the shape; each call's outcome goes into aLedger.
 */
void RunXaShape( const std::string & aInfo, const std::string & aTable, const XaShape & aShape, XaLedger & aLedger )
{
    static int                     sRuns = 0;
    int                            sRun = ++sRuns;
    int                            sThreads = 1;
    std::vector<std::unique_ptr<XaThreadState>> sStates;

    for( const XaStep & sStep : aShape.mSteps )
    {
        sThreads = std::max( sThreads, sStep.mThread + 1 );
    }
    for( int i = 0; i < sThreads; i++ )
    {
        sStates.push_back( std::make_unique<XaThreadState>() );
        XaThreadState & sState = *sStates.back();
        sState.mWorker.Run( [&] { OpenXaThread( sState, aInfo, aLedger ); } );
    }

    for( const XaStep & sStep : aShape.mSteps )
    {
        XaThreadState & sState = *sStates[sStep.mThread];
        if( sState.mOpen == true )
        {
            sState.mWorker.Run( [&] { RunXaStep( sStep, sState, aInfo, aTable, sRun, aLedger ); } );
        }
    }

    for( std::unique_ptr<XaThreadState> & sState : sStates )
    {
        if( sState->mOpen == true )
        {
            sState->mWorker.Run( [&] { CloseXaThread( *sState, aLedger ); } );
        }
    }
    RecoverXaRun( aInfo, sRun, aLedger );
}

std::string XaInfo( int aPort, int aAlternatePort, const std::string & aType )
{
    return "HOST=127.0.0.1;PORT=" + std::to_string( aPort ) + ";UID=u1;PWD=secret;FAILOVER_TYPE=" + aType +
        ";CONNECTION_RETRY_COUNT=0;CONNECTION_RETRY_DELAY=0;ALTERNATE_SERVERS=(HOST=127.0.0.1:PORT=" +
        std::to_string( aAlternatePort ) + ")";
}

/*
 * The cut first statement of a branch: the branch went with the session,
 * so the statement says 40001 and runs nowhere else; xa_end, xa_prepare
 * and xa_commit of it say XA_RBCOMMFAIL; a second statement of it is
 * refused; the next branch commits its own row alone.
 */
TEST_F( TranFailoverTest, ABranchLostWithItsSessionIsToldGoneAndNothingOfItIsCommittedByTheNext )
{
    struct Case
    {
        const char * mName;
        bool         mSecondInsert;
    };
    const Case sCases[] = { { "one INSERT in the branch", false }, { "two INSERTs in the branch", true } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        xa_switch_t * sSwitch = SQLGetXaSwitch();
        XID           sG1 = BranchXid( 1 );
        XID           sG2 = BranchXid( 2 );
        SQLINTEGER    sRmId = XA_SWEEP_RMID;

        /* uncut: a cursor opened and closed, then the branch's INSERT, the second ExecDirect */
        Start( { "OPEN" } );
        RunSound( { "CREATE TABLE TXPLAIN (A INTEGER)" } );
        {
            XaLedger sLedger;
            RunXaShape( XaInfo( Port( 1 ), Port( 0 ), "SESSION" ), "TXPLAIN", gXaShapes[0], sLedger );
            EXPECT_EQ( sLedger.mProblems, "" );
        }
        std::vector<std::string> sCommands = Commands( 1 );
        size_t sAt = std::find( std::find( sCommands.begin(), sCommands.end(), "ExecDirect" ) + 1, sCommands.end(),
                                "ExecDirect" ) - sCommands.begin() + 1;
        ASSERT_LE( sAt, sCommands.size() );

        StartWithTables( { "OPEN,close-after-run=" + std::to_string( sAt ) }, "TX" );
        std::string sInfo = XaInfo( Port( 1 ), Port( 0 ), "SESSION" );
        ASSERT_EQ( sSwitch->xa_open_entry( (char *)sInfo.c_str(), XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        SQLHDBC  sDbc = SQLGetXaConnectionHandle( &sRmId );
        SQLHSTMT sStmt = SQL_NULL_HSTMT;
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT A FROM TX1", SQL_NTS ), SQL_SUCCESS );
        SQLCloseCursor( sStmt );

        EXPECT_EQ( sSwitch->xa_start_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO TX1 VALUES (1)", SQL_NTS ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), "40001" );
        if( sCase.mSecondInsert == true )
        {
            EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO TX1 VALUES (2)", SQL_NTS ), SQL_ERROR );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, sStmt ), "40001" );
        }
        EXPECT_EQ( sSwitch->xa_end_entry( &sG1, XA_SWEEP_RMID, TMSUCCESS ), XA_RBCOMMFAIL );
        EXPECT_EQ( sSwitch->xa_prepare_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_RBCOMMFAIL );
        EXPECT_EQ( sSwitch->xa_commit_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_RBCOMMFAIL );

        EXPECT_EQ( sSwitch->xa_start_entry( &sG2, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO TX1 VALUES (3)", SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( sSwitch->xa_end_entry( &sG2, XA_SWEEP_RMID, TMSUCCESS ), XA_OK );
        EXPECT_EQ( sSwitch->xa_commit_entry( &sG2, XA_SWEEP_RMID, TMONEPHASE ), XA_OK );
        EXPECT_EQ( Text( Rows( "TX1" ) ), "3 " );

        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        EXPECT_EQ( sSwitch->xa_close_entry( (char *)"", XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
    }
}

/*
 * The connection of a case that drives the switch itself, on aListener
 * with failover to listener 0, and two statements on it.
 */
struct XaCase
{
    xa_switch_t * mSwitch = SQLGetXaSwitch();
    SQLHDBC       mDbc = SQL_NULL_HDBC;
    SQLHSTMT      mStmt = SQL_NULL_HSTMT;
    SQLHSTMT      mOther = SQL_NULL_HSTMT;

    int Open( int aPort, int aAlternatePort )
    {
        SQLINTEGER  sRmId = XA_SWEEP_RMID;
        std::string sInfo = XaInfo( aPort, aAlternatePort, "SESSION" );
        int         sCode = mSwitch->xa_open_entry( (char *)sInfo.c_str(), XA_SWEEP_RMID, TMNOFLAGS );

        mDbc = SQLGetXaConnectionHandle( &sRmId );
        if( mDbc != SQL_NULL_HDBC )
        {
            EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &mStmt ), SQL_SUCCESS );
            EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &mOther ), SQL_SUCCESS );
        }
        return sCode;
    }

    SQLRETURN Insert( const std::string & aTable, int aValue )
    {
        std::string sSql = "INSERT INTO " + aTable + " VALUES (" + std::to_string( aValue ) + ")";
        return SQLExecDirect( mStmt, (SQLCHAR *)sSql.c_str(), SQL_NTS );
    }

    /* A branch of one row, committed in one phase: the connection works as a sound one does. */
    void CommitOneRow( XID & aXid, const std::string & aTable, int aValue )
    {
        EXPECT_EQ( mSwitch->xa_start_entry( &aXid, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( Insert( aTable, aValue ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( mSwitch->xa_end_entry( &aXid, XA_SWEEP_RMID, TMSUCCESS ), XA_OK );
        EXPECT_EQ( mSwitch->xa_commit_entry( &aXid, XA_SWEEP_RMID, TMONEPHASE ), XA_OK );
    }

    int Close()
    {
        SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
        SQLFreeHandle( SQL_HANDLE_STMT, mOther );
        return mSwitch->xa_close_entry( (char *)"", XA_SWEEP_RMID, TMNOFLAGS );
    }
};

/* The place of the first aName after the login in the commands listener 1's first connection sent, 1-based. */
size_t CommandAt( const std::vector<std::string> & aCommands, const std::string & aName )
{
    return std::find( aCommands.begin() + 3, aCommands.end(), aName ) - aCommands.begin() + 1;
}

/*
 * A failover in a call that runs nothing (a prepare) while a branch is
 * active: the branch is lost and told at its end; the mark it left ends
 * with it, and the next branch runs its first statement and commits.
 */
TEST_F( TranFailoverTest, TheNextBranchAfterOneLostInAPrepareRunsItsFirstStatement )
{
    XID sG1 = BranchXid( 1, -1 );
    XID sG2 = BranchXid( 2, -1 );
    /* the branch and its row, then the prepare the cut run meets */
    auto sUpToPrepare = [&]( XaCase & aCase ) {
        EXPECT_EQ( aCase.Open( Port( 1 ), Port( 0 ) ), XA_OK );
        EXPECT_EQ( aCase.mSwitch->xa_start_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( aCase.Insert( "TP1", 1 ), SQL_SUCCESS );
        return SQLPrepare( aCase.mOther, (SQLCHAR *)"SELECT A FROM TP1", SQL_NTS );
    };

    /* uncut: where the prepare goes */
    StartWithTables( { "OPEN" }, "TP" );
    {
        XaCase sCase;
        ASSERT_EQ( sUpToPrepare( sCase ), SQL_SUCCESS );
        EXPECT_EQ( sCase.mSwitch->xa_end_entry( &sG1, XA_SWEEP_RMID, TMSUCCESS ), XA_OK );
        EXPECT_EQ( sCase.mSwitch->xa_rollback_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( sCase.Close(), XA_OK );
    }
    size_t sAt = CommandAt( Commands( 1 ), "Prepare" );

    StartWithTables( { "OPEN,close-after=" + std::to_string( sAt ) }, "TP" );
    XaCase sCase;
    sUpToPrepare( sCase );
    EXPECT_EQ( sCase.mSwitch->xa_end_entry( &sG1, XA_SWEEP_RMID, TMSUCCESS ), XA_RBCOMMFAIL );
    EXPECT_EQ( sCase.mSwitch->xa_rollback_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );

    sCase.CommitOneRow( sG2, "TP1", 2 );
    EXPECT_EQ( Text( Rows( "TP1" ) ), "2 " );
    EXPECT_EQ( sCase.Close(), XA_OK );
}

/*
 * A suspended branch lost in a failover: its resume says XA_RBCOMMFAIL,
 * and what the application then runs is the connection's own work, on
 * the new session.  No branch takes it in: the next start is XAER_OUTSIDE
 * until that work is ended, and the next branch commits its own row alone.
 */
TEST_F( TranFailoverTest, WorkAfterTheResumeOfALostBranchIsLocalAndNoBranchCommitsIt )
{
    XID sG1 = BranchXid( 1, -2 );
    XID sG2 = BranchXid( 2, -2 );
    /* the branch, its row and its suspension, then the prepare the cut run meets */
    auto sUpToPrepare = [&]( XaCase & aCase ) {
        EXPECT_EQ( aCase.Open( Port( 1 ), Port( 0 ) ), XA_OK );
        EXPECT_EQ( aCase.mSwitch->xa_start_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( aCase.Insert( "TR1", 1 ), SQL_SUCCESS );
        EXPECT_EQ( aCase.mSwitch->xa_end_entry( &sG1, XA_SWEEP_RMID, TMSUSPEND ), XA_OK );
        return SQLPrepare( aCase.mOther, (SQLCHAR *)"SELECT 1 FROM DUAL", SQL_NTS );
    };

    StartWithTables( { "OPEN" }, "TR" );
    {
        XaCase sCase;
        ASSERT_EQ( sUpToPrepare( sCase ), SQL_SUCCESS );
        EXPECT_EQ( sCase.mSwitch->xa_start_entry( &sG1, XA_SWEEP_RMID, TMRESUME ), XA_OK );
        EXPECT_EQ( sCase.mSwitch->xa_end_entry( &sG1, XA_SWEEP_RMID, TMSUCCESS ), XA_OK );
        EXPECT_EQ( sCase.mSwitch->xa_rollback_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( sCase.Close(), XA_OK );
    }
    size_t sAt = CommandAt( Commands( 1 ), "Prepare" );

    StartWithTables( { "OPEN,close-after=" + std::to_string( sAt ) }, "TR" );
    XaCase sCase;
    sUpToPrepare( sCase );
    EXPECT_EQ( sCase.mSwitch->xa_start_entry( &sG1, XA_SWEEP_RMID, TMRESUME ), XA_RBCOMMFAIL );
    EXPECT_EQ( sCase.Insert( "TR1", 2 ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, sCase.mStmt );
    EXPECT_EQ( sCase.mSwitch->xa_end_entry( &sG1, XA_SWEEP_RMID, TMSUCCESS ), XA_RBCOMMFAIL );
    EXPECT_EQ( sCase.mSwitch->xa_rollback_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );

    EXPECT_EQ( sCase.mSwitch->xa_start_entry( &sG2, XA_SWEEP_RMID, TMNOFLAGS ), XAER_OUTSIDE );
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, sCase.mDbc, SQL_ROLLBACK ), SQL_SUCCESS );
    sCase.CommitOneRow( sG2, "TR1", 3 );
    EXPECT_EQ( Text( Rows( "TR1" ) ), "3 " );
    EXPECT_EQ( sCase.Close(), XA_OK );
}

/*
 * A cut inside each kind of XA command, with no failover for it: the cut
 * command is XAER_RMFAIL; the close releases the lost connection whatever
 * it answers, and on the one the next open makes a branch commits.
 */
TEST_F( TranFailoverTest, AfterACutXaCommandCloseAndOpenGiveAConnectionWhoseBranchCommits )
{
    const char * const sCuts[] = { "XaStart", "XaEnd", "XaPrepare", "XaCommit" };
    XID                sG1 = BranchXid( 1, -3 );

    StartWithTables( { "OPEN" }, "TC" );
    {
        XaCase sCase;
        ASSERT_EQ( sCase.Open( Port( 1 ), Port( 0 ) ), XA_OK );
        ASSERT_EQ( sCase.mSwitch->xa_start_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        ASSERT_EQ( sCase.Insert( "TC1", 1 ), SQL_SUCCESS );
        ASSERT_EQ( sCase.mSwitch->xa_end_entry( &sG1, XA_SWEEP_RMID, TMSUCCESS ), XA_OK );
        ASSERT_EQ( sCase.mSwitch->xa_prepare_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        ASSERT_EQ( sCase.mSwitch->xa_commit_entry( &sG1, XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        EXPECT_EQ( sCase.Close(), XA_OK );
    }
    std::vector<std::string> sCommands = Commands( 1 );
    std::vector<std::string> sServers;
    for( const char * sCut : sCuts )
    {
        sServers.push_back( "OPEN,close-after=" + std::to_string( CommandAt( sCommands, sCut ) ) );
    }

    StartWithTables( sServers, "TC" );
    for( size_t i = 0; i < STL_ARRAY_SIZE( sCuts ); i++ )
    {
        SCOPED_TRACE( sCuts[i] );
        std::string sTable = "TC" + std::to_string( i + 1 );
        XID         sXid = BranchXid( 1, -10 - (int)i );
        XID         sNext = BranchXid( 2, -10 - (int)i );
        XaCase      sCase;
        int         sCode = XA_OK;

        ASSERT_EQ( sCase.Open( Port( (int)i + 1 ), Port( 0 ) ), XA_OK );
        for( int sStep = 0; ( sStep <= (int)i ) && ( sCode == XA_OK ); sStep++ )
        {
            switch( sStep )
            {
                case 0:
                    sCode = sCase.mSwitch->xa_start_entry( &sXid, XA_SWEEP_RMID, TMNOFLAGS );
                    if( sCode == XA_OK )
                    {
                        EXPECT_EQ( sCase.Insert( sTable, 1 ), SQL_SUCCESS );
                    }
                    break;
                case 1:
                    sCode = sCase.mSwitch->xa_end_entry( &sXid, XA_SWEEP_RMID, TMSUCCESS );
                    break;
                case 2:
                    sCode = sCase.mSwitch->xa_prepare_entry( &sXid, XA_SWEEP_RMID, TMNOFLAGS );
                    break;
                default:
                    sCode = sCase.mSwitch->xa_commit_entry( &sXid, XA_SWEEP_RMID, TMNOFLAGS );
                    break;
            }
        }
        EXPECT_EQ( sCode, XAER_RMFAIL );
        int sClose = sCase.Close();
        EXPECT_TRUE( ( sClose == XA_OK ) || ( sClose == XAER_RMFAIL ) ) << sClose;
        /* released: the thread has none until the next open, whose connection may take the old one's memory */
        SQLINTEGER sRmId = XA_SWEEP_RMID;
        EXPECT_EQ( SQLGetXaConnectionHandle( &sRmId ), nullptr );

        XaCase sAgain;
        ASSERT_EQ( sAgain.Open( Port( 0 ), Port( 0 ) ), XA_OK );
        /* the cut branch: a prepared one the commit did not reach is the recovery's to end */
        XID sFound[4];
        if( sAgain.mSwitch->xa_recover_entry( sFound, 4, XA_SWEEP_RMID, TMSTARTRSCAN | TMENDRSCAN ) == 1 )
        {
            EXPECT_EQ( sAgain.mSwitch->xa_rollback_entry( &sFound[0], XA_SWEEP_RMID, TMNOFLAGS ), XA_OK );
        }
        sAgain.CommitOneRow( sNext, sTable, 2 );
        EXPECT_EQ( Text( Rows( sTable ) ), "2 " );
        EXPECT_EQ( sAgain.Close(), XA_OK );
    }
}

/*
 * Every command of every XA shape cut in each way, with SESSION and
 * SELECT failover: an xa_commit that says XA_OK holds every row told done
 * in its branch once, a branch told gone leaves nothing, and no branch's
 * work is committed by another's commit.
 */
TEST_F( TranFailoverTest, EveryCutOfAnXaBranchLeavesTheTableAsTheBranchesWereTold )
{
    const char * const sTypes[] = { "SESSION", "SELECT" };
    XaTally            sTally;

    for( const XaShape & sShape : gXaShapes )
    {
        SCOPED_TRACE( sShape.mName );
        Start( { "OPEN" } );
        RunSound( { "CREATE TABLE TXPLAIN (A INTEGER)" } );
        {
            XaLedger sLedger;
            RunXaShape( XaInfo( Port( 1 ), Port( 0 ), "SESSION" ), "TXPLAIN", sShape, sLedger );
            EXPECT_EQ( sLedger.mProblems, "" );
            EXPECT_EQ( sLedger.Check( RowCounts( "TXPLAIN" ) ), "" );
        }
        std::vector<std::string> sCommands = Commands( 1 );
        size_t                   sCuts = sCommands.size() - 3;
        std::vector<std::string> sServers = StartCuts( gQueuedCutKinds, STL_ARRAY_SIZE( gQueuedCutKinds ),
                                                       sCommands.size(), STL_ARRAY_SIZE( sTypes ), "TX" );

        for( size_t sListener = 1; sListener <= sServers.size(); sListener++ )
        {
            size_t       sAt = 4 + ( sListener - 1 ) % sCuts;
            const char * sType = sTypes[( sListener - 1 ) / ( sCuts * STL_ARRAY_SIZE( gQueuedCutKinds ) )];
            std::string  sTable = "TX" + std::to_string( sListener );
            SCOPED_TRACE( std::string( sType ) + " " + sServers[sListener - 1] + " (" + sCommands[sAt - 1] + ")" );

            XaLedger sLedger;
            RunXaShape( XaInfo( Port( (int)sListener ), Port( 0 ), sType ), sTable, sShape, sLedger );
            sTally.Add( sLedger, RowCounts( sTable ) );
        }
        for( const LogLine & sLine : Log() )
        {
            EXPECT_NE( sLine.mName, "ProtocolError" );
        }
    }
    std::printf( "%zu cut XA sessions: branches committed %zu, told gone %zu, writes locked out %zu\n", sTally.mRuns,
                 sTally.mCommitted, sTally.mGone, sTally.mLockedOut );
    EXPECT_GT( sTally.mGone, 0u );
    EXPECT_GT( sTally.mCommitted, 0u );
}

/*
 * The branch commands after a cut that no failover answered: an XA command
 * longer than a packet starts to go out while it is written, and the lost
 * link it meets there is XAER_RMFAIL as at the send of a one-packet one,
 * never an XAER_RMERR that would tell the transaction manager the branch
 * is known to be gone.
 */
TEST_F( TranFailoverTest, AnXaCommandSpanningPacketsOnALostLinkIsNotHeard )
{
    std::string sOutcomes[2];
    const char * const sSizes[] = { "1024", "32" };

    for( size_t i = 0; i < 2; i++ )
    {
        SCOPED_TRACE( std::string( "packets of " ) + sSizes[i] );
        StartWithTables( { "OPEN,close-mid-result=4:0" }, "TX", { "--packet-size", sSizes[i] } );
        XaLedger sLedger;
        RunXaShape( XaInfo( Port( 1 ), Port( 0 ), "SESSION" ), "TX1", gXaShapes[1], sLedger );
        EXPECT_EQ( sLedger.mProblems, "" );
        EXPECT_EQ( sLedger.Check( RowCounts( "TX1" ) ), "" );
        for( const std::pair<const int, XaLedger::Branch> & sBranch : sLedger.mBranches )
        {
            sOutcomes[i] += std::to_string( sBranch.first ) + ( sBranch.second.mGone ? " gone" : "" ) +
                ( sBranch.second.mUnknown ? " unknown" : "" ) + ( sBranch.second.mCommitted ? " committed" : "" ) +
                "; ";
        }
    }
    EXPECT_EQ( sOutcomes[1], sOutcomes[0] );
}

/*
 * Every command of every XA shape with its answer sent in packets of 32
 * bytes, cut after a byte of it, with SESSION and SELECT failover: a cut
 * may fall inside a packet or between two of a train, and the table
 * still holds what the branches were told.  By default each answer is cut
 * at one end and on both sides of one packet's edge (a different edge and
 * failover type for each command); with VEL_FULL_SWEEPS after every byte,
 * with both types.
 */
TEST_F( TranFailoverTest, EveryByteOfAnXaAnswerInSmallPacketsCutLeavesTheTableAsTheBranchesWereTold )
{
    const char * const             sTypes[] = { "SESSION", "SELECT" };
    const size_t                   sPacket = 32;
    const size_t                   sBatch = 200;
    const std::vector<std::string> sMore = { "--packet-size", std::to_string( sPacket ) };
    bool                           sEveryByte = FullSweeps();
    XaTally                        sTally;
    size_t                         sSpanning = 0;

    for( const XaShape & sShape : gXaShapes )
    {
        SCOPED_TRACE( sShape.mName );
        Start( { "OPEN" }, sMore );
        RunSound( { "CREATE TABLE TXPLAIN (A INTEGER)" } );
        {
            XaLedger sLedger;
            RunXaShape( XaInfo( Port( 1 ), Port( 0 ), "SESSION" ), "TXPLAIN", sShape, sLedger );
            EXPECT_EQ( sLedger.mProblems, "" );
            EXPECT_EQ( sLedger.Check( RowCounts( "TXPLAIN" ) ), "" );
        }
        std::vector<std::string> sCommands = Commands( 1 );

        /* each command's answer cut before its first byte gives the answer's length */
        std::vector<std::string> sProbes;
        for( size_t sAt = 4; sAt <= sCommands.size(); sAt++ )
        {
            sProbes.push_back( "OPEN,close-mid-result=" + std::to_string( sAt ) + ":0" );
        }
        StartWithTables( sProbes, "TX", sMore );
        std::map<int, size_t> sLengthAt;
        for( size_t sListener = 1; sListener <= sProbes.size(); sListener++ )
        {
            XaLedger sLedger;
            RunXaShape( XaInfo( Port( (int)sListener ), Port( 0 ), "SESSION" ),
                        "TX" + std::to_string( sListener ), sShape, sLedger );
        }
        for( const std::vector<std::string> & sFields : ReadPeerLog( mLogPath ) )
        {
            if( ( sFields.size() >= 7 ) && ( sFields[2] == "CutAnswer" ) )
            {
                /* "0 of LENGTH bytes", at the listener that cut it */
                sLengthAt[std::stoi( sFields[6] )] = std::stoul( sFields[5].substr( sFields[5].find( " of " ) + 4 ) );
            }
        }

        std::vector<std::string> sServers;
        std::vector<std::string> sCutTypes;
        for( size_t sAt = 4; sAt <= sCommands.size(); sAt++ )
        {
            int sProbePort = Port( (int)( sAt - 3 ) );
            ASSERT_EQ( sLengthAt.count( sProbePort ), 1u ) << "command " << sAt << " " << sCommands[sAt - 1];
            size_t sLength = sLengthAt[sProbePort];
            sSpanning += ( sLength > sPacket ) ? 1 : 0;

            std::set<size_t> sPositions;
            if( sEveryByte == true )
            {
                for( size_t sByte = 0; sByte < sLength; sByte++ )
                {
                    sPositions.insert( sByte );
                }
            }
            else
            {
                size_t sEdge = sPacket * ( 1 + sAt % std::max<size_t>( sLength / sPacket, 1 ) );
                size_t sEnd = ( sAt % 2 == 0 ) ? 0 : sLength - 1;
                for( size_t sByte : { sEnd, sEdge - 1, sEdge } )
                {
                    if( sByte < sLength )
                    {
                        sPositions.insert( sByte );
                    }
                }
            }
            for( size_t sTypeAt = 0; sTypeAt < STL_ARRAY_SIZE( sTypes ); sTypeAt++ )
            {
                const char * sType = sTypes[sTypeAt];
                if( ( sEveryByte == false ) && ( sTypeAt != sAt % STL_ARRAY_SIZE( sTypes ) ) )
                {
                    continue;
                }
                for( size_t sByte : sPositions )
                {
                    sServers.push_back( "OPEN,close-mid-result=" + std::to_string( sAt ) + ":" +
                                        std::to_string( sByte ) );
                    sCutTypes.push_back( sType );
                }
            }
        }

        for( size_t sFirst = 0; sFirst < sServers.size(); sFirst += sBatch )
        {
            std::vector<std::string> sSome( sServers.begin() + sFirst,
                                            sServers.begin() + std::min( sServers.size(), sFirst + sBatch ) );
            StartWithTables( sSome, "TX", sMore );

            for( size_t sListener = 1; sListener <= sSome.size(); sListener++ )
            {
                const std::string & sType = sCutTypes[sFirst + sListener - 1];
                std::string         sTable = "TX" + std::to_string( sListener );
                SCOPED_TRACE( sType + " " + sSome[sListener - 1] );

                XaLedger sLedger;
                RunXaShape( XaInfo( Port( (int)sListener ), Port( 0 ), sType ), sTable, sShape, sLedger );
                sTally.Add( sLedger, RowCounts( sTable ) );
            }
            for( const LogLine & sLine : Log() )
            {
                EXPECT_NE( sLine.mName, "ProtocolError" );
            }
        }
    }
    std::printf( "%zu XA sessions cut mid-answer in packets of %zu bytes%s: branches committed %zu, told gone %zu, "
                 "answers spanning packets %zu\n",
                 sTally.mRuns, sPacket, sEveryByte ? " (every byte)" : " (a sample of the bytes)", sTally.mCommitted,
                 sTally.mGone, sSpanning );
    EXPECT_GT( sSpanning, 0u );
    EXPECT_GT( sTally.mGone, 0u );
    EXPECT_GT( sTally.mCommitted, 0u );
}

}  // namespace
