/*
 * zlcFetchBench.cpp: bound columns (INTEGER, VARCHAR(32), DOUBLE, DATE)
 * fetched with SQLFetch from a server that replays a recorded session, at
 * row-array sizes 1 and 1000, with 1 KiB and 64 KiB packets.
 *
 * Each configuration's session is recorded once through the test peer
 * (replay.py record) and then served by replay.py serve, which only sends
 * the recorded bytes back: the figures are the driver's.  An iteration is a
 * whole session (connect, execute, fetch every row, disconnect); reported as
 * rows per second of wall time and the client's CPU nanoseconds per row.
 * Beside it, a small result many times over (BM_SmallResultReplayedSession).
 */
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "velPeer.h"
#include <zlDef.h>
#include <zlc.h>

namespace
{

const int         ROW_COUNT   = 200000;
const char *      USER        = "BENCH";
const char *      PASSWORD    = "bench-pw";
const char *      QUERY       = "SELECT I, V, D, DT FROM BENCH";
const SQLULEN     MAX_ARRAY   = 1000;
const SQLLEN      VARCHAR_BUF = 33;

std::string ConnectionString( int aPort )
{
    return "HOST=127.0.0.1;PORT=" + std::to_string( aPort ) + ";UID=" + USER + ";PWD=" + PASSWORD + ";";
}

/* Column-wise buffers for up to MAX_ARRAY rows. */
struct Columns
{
    SQLINTEGER           mInt[MAX_ARRAY];
    SQLLEN               mIntInd[MAX_ARRAY];
    SQLCHAR              mText[MAX_ARRAY][VARCHAR_BUF];
    SQLLEN               mTextInd[MAX_ARRAY];
    SQLDOUBLE            mDouble[MAX_ARRAY];
    SQLLEN               mDoubleInd[MAX_ARRAY];
    SQL_DATE_STRUCT      mDate[MAX_ARRAY];
    SQLLEN               mDateInd[MAX_ARRAY];
    SQLULEN              mFetched;
};

/* One whole session against aPort: the rows fetched, or -1 when a call failed. */
long FetchAll( int aPort, SQLULEN aArraySize, Columns * aColumns )
{
    SQLHENV  sEnv  = SQL_NULL_HENV;
    SQLHDBC  sDbc  = SQL_NULL_HDBC;
    SQLHSTMT sStmt = SQL_NULL_HSTMT;
    long     sRows = -1;

    SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sEnv );
    SQLSetEnvAttr( sEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 );
    SQLAllocHandle( SQL_HANDLE_DBC, sEnv, &sDbc );
    std::string sText = ConnectionString( aPort );
    if( SQL_SUCCEEDED( SQLDriverConnect( sDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                         SQL_DRIVER_NOPROMPT ) ) )
    {
        SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt );
        SQLSetStmtAttr( sStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)aArraySize, 0 );
        SQLSetStmtAttr( sStmt, SQL_ATTR_ROWS_FETCHED_PTR, &aColumns->mFetched, 0 );
        SQLBindCol( sStmt, 1, SQL_C_SLONG, aColumns->mInt, 0, aColumns->mIntInd );
        SQLBindCol( sStmt, 2, SQL_C_CHAR, aColumns->mText, VARCHAR_BUF, aColumns->mTextInd );
        SQLBindCol( sStmt, 3, SQL_C_DOUBLE, aColumns->mDouble, 0, aColumns->mDoubleInd );
        SQLBindCol( sStmt, 4, SQL_C_TYPE_DATE, aColumns->mDate, 0, aColumns->mDateInd );
        if( SQL_SUCCEEDED( SQLExecDirect( sStmt, (SQLCHAR *)QUERY, SQL_NTS ) ) )
        {
            SQLRETURN sRet;
            sRows = 0;
            while( SQL_SUCCEEDED( sRet = SQLFetch( sStmt ) ) )
            {
                sRows += (long)aColumns->mFetched;
            }
            if( sRet != SQL_NO_DATA )
            {
                sRows = -1;
            }
        }
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        SQLDisconnect( sDbc );
    }
    SQLFreeHandle( SQL_HANDLE_DBC, sDbc );
    SQLFreeHandle( SQL_HANDLE_ENV, sEnv );

    return sRows;
}

/* A directory of this program's own for the store and the recordings, removed at exit. */
const std::string & WorkDir()
{
    static std::string sDir = []()
    {
        char sTemplate[] = "/tmp/zlcFetchBench-XXXXXX";
        std::string sPath = mkdtemp( sTemplate ) != nullptr ? sTemplate : "";
        if( sPath.empty() == false )
        {
            static std::string sRemove = "rm -rf '" + sPath + "'";
            std::atexit( []() { (void)std::system( sRemove.c_str() ); } );
        }
        return sPath;
    }();
    return sDir;
}

/* The store of ROW_COUNT rows, made once. */
const std::string & Store()
{
    static std::string sStore = []()
    {
        std::string sPeer    = VEL_PEER_SCRIPT;
        std::string sReplay  = sPeer.substr( 0, sPeer.rfind( '/' ) + 1 ) + "replay.py";
        std::string sPath    = WorkDir() + "/store.db";
        std::string sCommand = VEL_PEER_PYTHON " '" + sReplay + "' store --rows " + std::to_string( ROW_COUNT ) +
                               " --out '" + sPath + "'";
        return std::system( sCommand.c_str() ) == 0 ? sPath : std::string();
    }();
    return sStore;
}

/*
 * A replay server of the session aRun plays against a peer started with
 * aPeerArgs, recorded under aName on first use; its port, or -1.
 */
int RecordedPort( const std::string & aName, const std::vector<std::string> & aPeerArgs,
                  const std::function<bool( int )> & aRun )
{
    static std::map<std::string, std::unique_ptr<velPeer>> sServers;
    auto sIt = sServers.find( aName );
    if( sIt != sServers.end() )
    {
        return sIt->second->port();
    }

    int sPort = -1;
    if( WorkDir().empty() == false )
    {
        std::string sRecording = WorkDir() + "/session-" + aName + ".rec";
        velPeer sPeer;
        velPeer sRecorder;
        if( sPeer.start( aPeerArgs ) &&
            sRecorder.startScript( "replay.py", { "record", "--upstream", std::to_string( sPeer.port() ), "--out",
                                                  sRecording } ) &&
            aRun( sRecorder.port() ) && sRecorder.wait() == 0 )
        {
            auto sServer = std::make_unique<velPeer>();
            if( sServer->startScript( "replay.py", { "serve", sRecording } ) )
            {
                sPort = sServer->port();
                sServers[aName] = std::move( sServer );
            }
        }
    }
    return sPort;
}

/* A replay server per (packet size, array size). */
int ReplayPort( int aPacketSize, SQLULEN aArraySize, Columns * aColumns )
{
    if( Store().empty() == true )
    {
        return -1;
    }
    return RecordedPort( std::to_string( aPacketSize ) + "-" + std::to_string( aArraySize ),
                         { "--db", Store(), "--user", std::string( USER ) + "=" + PASSWORD, "--packet-size",
                           std::to_string( aPacketSize ) },
                         [&]( int aPort ) { return FetchAll( aPort, aArraySize, aColumns ) == ROW_COUNT; } );
}

double ProcessCpuNanos()
{
    struct timespec sNow;
    clock_gettime( CLOCK_PROCESS_CPUTIME_ID, &sNow );
    return (double)sNow.tv_sec * 1e9 + (double)sNow.tv_nsec;
}

/* Args: packet size, row-array size. */
void BM_FetchReplayedSession( benchmark::State & aState )
{
    static Columns sColumns;
    int     sPacketSize = (int)aState.range( 0 );
    SQLULEN sArraySize  = (SQLULEN)aState.range( 1 );
    int     sPort       = ReplayPort( sPacketSize, sArraySize, &sColumns );
    double  sCpu        = 0;
    double  sRows       = 0;

    if( sPort < 0 )
    {
        aState.SkipWithError( "the session could not be recorded (python3 and the test peer are needed)" );
        return;
    }

    for( auto _ : aState )
    {
        double sStart = ProcessCpuNanos();
        long   sGot   = FetchAll( sPort, sArraySize, &sColumns );
        sCpu += ProcessCpuNanos() - sStart;
        if( sGot != ROW_COUNT )
        {
            aState.SkipWithError( "the replayed session did not give every row" );
            break;
        }
        sRows += (double)sGot;
    }

    aState.counters["rows/s"]     = benchmark::Counter( sRows, benchmark::Counter::kIsRate );
    aState.counters["cpu_ns/row"] = benchmark::Counter( sRows > 0 ? sCpu / sRows : 0 );
}
BENCHMARK( BM_FetchReplayedSession )
    ->ArgNames( { "packet", "array" } )
    ->Args( { 1024, 1 } )
    ->Args( { 1024, 1000 } )
    ->Args( { 65536, 1 } )
    ->Args( { 65536, 1000 } )
    ->UseRealTime()
    ->Unit( benchmark::kMillisecond );

/*
 * A query that answers one row of one VARCHAR(128) column (the instance
 * status), SMALL_QUERIES times in one session, on one statement handle or
 * on a handle of its own each time: the client's CPU per query, where
 * setting up a result weighs more than its rows.
 */
const int    SMALL_QUERIES = 200;
const char * SMALL_QUERY   = "SELECT STATUS FROM FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL";

/* One query on aStmt fetched to the end: the rows, or -1 when a call failed. */
long RunSmallQuery( SQLHSTMT aStmt )
{
    SQLCHAR   sStatus[600];
    SQLLEN    sIndicator = 0;
    SQLRETURN sRet;
    long      sRows = 0;

    if( ( SQL_SUCCEEDED( SQLBindCol( aStmt, 1, SQL_C_CHAR, sStatus, sizeof( sStatus ), &sIndicator ) ) == false ) ||
        ( SQL_SUCCEEDED( SQLExecDirect( aStmt, (SQLCHAR *)SMALL_QUERY, SQL_NTS ) ) == false ) )
    {
        return -1;
    }
    while( SQL_SUCCEEDED( sRet = SQLFetch( aStmt ) ) )
    {
        sRows++;
    }
    SQLFreeStmt( aStmt, SQL_CLOSE );

    return ( sRet == SQL_NO_DATA ) ? sRows : -1;
}

/* One whole session: SMALL_QUERIES small queries, on one handle or a handle each; the rows, or -1. */
long RunSmallSession( int aPort, bool aHandleEach )
{
    SQLHENV  sEnv  = SQL_NULL_HENV;
    SQLHDBC  sDbc  = SQL_NULL_HDBC;
    SQLHSTMT sStmt = SQL_NULL_HSTMT;
    long     sRows = -1;
    long     sGot;

    SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sEnv );
    SQLSetEnvAttr( sEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 );
    SQLAllocHandle( SQL_HANDLE_DBC, sEnv, &sDbc );
    std::string sText = ConnectionString( aPort );
    if( SQL_SUCCEEDED( SQLDriverConnect( sDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                         SQL_DRIVER_NOPROMPT ) ) )
    {
        sRows = 0;
        for( int i = 0; ( i < SMALL_QUERIES ) && ( sRows >= 0 ); i++ )
        {
            if( sStmt == SQL_NULL_HSTMT )
            {
                SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt );
            }
            sGot  = RunSmallQuery( sStmt );
            sRows = ( sGot < 0 ) ? -1 : sRows + sGot;
            if( aHandleEach == true )
            {
                SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
                sStmt = SQL_NULL_HSTMT;
            }
        }
        if( sStmt != SQL_NULL_HSTMT )
        {
            SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        }
        SQLDisconnect( sDbc );
    }
    SQLFreeHandle( SQL_HANDLE_DBC, sDbc );
    SQLFreeHandle( SQL_HANDLE_ENV, sEnv );

    return sRows;
}

/* Arg: 0 one statement handle for every query, 1 a handle of its own per query. */
void BM_SmallResultReplayedSession( benchmark::State & aState )
{
    bool   sHandleEach = aState.range( 0 ) != 0;
    int    sPort       = RecordedPort( sHandleEach ? "small-each" : "small-one",
                                       { "--user", std::string( USER ) + "=" + PASSWORD },
                                       [&]( int aPort )
                                       { return RunSmallSession( aPort, sHandleEach ) == SMALL_QUERIES; } );
    double sCpu        = 0;
    double sQueries    = 0;

    if( sPort < 0 )
    {
        aState.SkipWithError( "the session could not be recorded (python3 and the test peer are needed)" );
        return;
    }

    for( auto _ : aState )
    {
        double sStart = ProcessCpuNanos();
        long   sGot   = RunSmallSession( sPort, sHandleEach );
        sCpu += ProcessCpuNanos() - sStart;
        if( sGot != SMALL_QUERIES )
        {
            aState.SkipWithError( "the replayed session did not give every row" );
            break;
        }
        sQueries += SMALL_QUERIES;
    }

    aState.counters["cpu_ns/query"] = benchmark::Counter( sQueries > 0 ? sCpu / sQueries : 0 );
}
BENCHMARK( BM_SmallResultReplayedSession )
    ->ArgNames( { "handle_each" } )
    ->Arg( 0 )
    ->Arg( 1 )
    ->UseRealTime()
    ->Unit( benchmark::kMillisecond );

}  // namespace
