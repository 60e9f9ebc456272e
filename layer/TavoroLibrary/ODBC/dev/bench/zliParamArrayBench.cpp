/*
 * zliParamArrayBench.cpp: the client's CPU for a 10,000-row parameter
 * array INSERT of (INTEGER, VARCHAR(32), DOUBLE, DATE given as text)
 * through the test peer, beside the client's CPU to fetch the same rows
 * with a rowset of 1000, the parameters bound again before an
 * execution, an eight-marker INSERT run by SQLExecDirect, and a long text
 * of comments never closed, refused for its unbound marker before anything
 * is sent.  The peer runs in its own process, so the process CPU time
 * measured here is the driver's alone.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "velPeer.h"
#include <zlDef.h>

namespace
{

constexpr SQLULEN gRows = 10000;
constexpr SQLULEN gRowset = 1000;

/* One connection to one peer for the whole program, with the table filled once. */
struct Connection
{
    Connection()
    {
        mReady = mPeer.start( { "--user", "U1=secret" } ) &&
                 ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ) == SQL_SUCCESS ) &&
                 ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ) == SQL_SUCCESS ) &&
                 ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &mDbc ) == SQL_SUCCESS );
        if( mReady )
        {
            std::string sIn = "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) + ";UID=u1;PWD=secret;";
            mReady = ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, NULL, 0, NULL,
                                         SQL_DRIVER_NOPROMPT ) == SQL_SUCCESS ) &&
                     Run( "CREATE TABLE R (A NATIVE_INTEGER, B VARCHAR(32), C NATIVE_DOUBLE, D DATE)" );
        }
    }

    ~Connection()
    {
        SQLDisconnect( mDbc );
        SQLFreeHandle( SQL_HANDLE_DBC, mDbc );
        SQLFreeHandle( SQL_HANDLE_ENV, mEnv );
        mPeer.stop();
    }

    bool Run( const char * aSql )
    {
        SQLHSTMT  sStmt = SQL_NULL_HSTMT;
        SQLRETURN sReturn;

        SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt );
        sReturn = SQLExecDirect( sStmt, (SQLCHAR *)aSql, SQL_NTS );
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        return SQL_SUCCEEDED( sReturn ) || ( sReturn == SQL_NO_DATA );
    }

    velPeer mPeer;
    SQLHENV mEnv = SQL_NULL_HENV;
    SQLHDBC mDbc = SQL_NULL_HDBC;
    bool    mReady = false;
};

Connection & TheConnection()
{
    static Connection sConnection;
    return sConnection;
}

/* The rows, column-wise as an application binds them. */
struct Rows
{
    Rows() : mA( gRows ), mB( gRows * 33 ), mBInd( gRows ), mC( gRows ), mD( gRows * 11 ), mDInd( gRows, SQL_NTS )
    {
        for( SQLULEN i = 0; i < gRows; i++ )
        {
            mA[i] = (SQLINTEGER)i;
            mBInd[i] = std::snprintf( &mB[i * 33], 33, "row %lu of the parameter array", (unsigned long)i );
            mC[i] = (double)i / 8.0;
            std::snprintf( &mD[i * 11], 11, "2024-%02lu-%02lu", (unsigned long)( i % 12 + 1 ),
                           (unsigned long)( i % 28 + 1 ) );
        }
    }

    std::vector<SQLINTEGER> mA;
    std::vector<char>       mB;
    std::vector<SQLLEN>     mBInd;
    std::vector<SQLDOUBLE>  mC;
    std::vector<char>       mD;
    std::vector<SQLLEN>     mDInd;
};

/* aState.range( 0 ) 1: the whole array in one BindData (atomic execution), 0: a BindData and an Execute a row. */
void BM_ParamArrayInsert10000( benchmark::State & aState )
{
    Connection & sConn = TheConnection();
    Rows         sRows;
    SQLHSTMT     sStmt = SQL_NULL_HSTMT;

    if( sConn.mReady == false )
    {
        aState.SkipWithError( "the peer did not start" );
        return;
    }

    SQLAllocHandle( SQL_HANDLE_STMT, sConn.mDbc, &sStmt );
    if( aState.range( 0 ) == 1 )
    {
        SQLSetStmtAttr( sStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_ON, 0 );
    }
    SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)gRows, 0 );
    SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sRows.mA.data(), 0, NULL );
    SQLBindParameter( sStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 32, 0, sRows.mB.data(), 33,
                      sRows.mBInd.data() );
    SQLBindParameter( sStmt, 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, sRows.mC.data(), 0, NULL );
    SQLBindParameter( sStmt, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_DATE, 0, 0, sRows.mD.data(), 11,
                      sRows.mDInd.data() );
    SQLPrepare( sStmt, (SQLCHAR *)"INSERT INTO R VALUES (?, ?, ?, ?)", SQL_NTS );

    /* untimed: the first execution builds the value blocks and faults their pages in */
    sConn.Run( "DELETE FROM R" );
    if( SQLExecute( sStmt ) != SQL_SUCCESS )
    {
        aState.SkipWithError( "the INSERT failed" );
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        return;
    }

    for( auto _ : aState )
    {
        aState.PauseTiming();
        sConn.Run( "DELETE FROM R" );
        aState.ResumeTiming();
        if( SQLExecute( sStmt ) != SQL_SUCCESS )
        {
            aState.SkipWithError( "the INSERT failed" );
            break;
        }
    }
    aState.SetItemsProcessed( aState.iterations() * gRows );
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
}

/* One SELECT of the whole table fetched to its end; what went wrong, empty when all gRows came. */
std::string FetchAll( SQLHSTMT aStmt, const SQLULEN & aFetched )
{
    SQLULEN   sTotal = 0;
    SQLRETURN sReturn = SQLExecDirect( aStmt, (SQLCHAR *)"SELECT A, B, C, D FROM R", SQL_NTS );

    if( sReturn == SQL_SUCCESS )
    {
        while( SQL_SUCCEEDED( sReturn = SQLFetch( aStmt ) ) )
        {
            sTotal += aFetched;
        }
    }
    if( ( sReturn != SQL_NO_DATA ) || ( sTotal != gRows ) )
    {
        SQLCHAR     sState[6] = { 0 };
        SQLCHAR     sText[256] = { 0 };
        SQLINTEGER  sNative = 0;
        SQLSMALLINT sLength = 0;
        SQLGetDiagRec( SQL_HANDLE_STMT, aStmt, 1, sState, &sNative, sText, sizeof( sText ), &sLength );
        return "rows " + std::to_string( sTotal ) + ", last call " + std::to_string( sReturn ) + ": " +
               (char *)sState + " " + (char *)sText;
    }
    SQLCloseCursor( aStmt );
    return std::string();
}

void BM_FetchTheSameRows10000( benchmark::State & aState )
{
    Connection & sConn = TheConnection();
    Rows         sRows;
    SQLHSTMT     sStmt = SQL_NULL_HSTMT;
    SQLLEN       sAInd[gRowset];
    SQLLEN       sCInd[gRowset];
    SQLULEN      sFetched = 0;

    if( sConn.mReady == false )
    {
        aState.SkipWithError( "the peer did not start" );
        return;
    }

    /* the table holds what the INSERT benchmark puts there */
    SQLAllocHandle( SQL_HANDLE_STMT, sConn.mDbc, &sStmt );
    sConn.Run( "DELETE FROM R" );
    SQLSetStmtAttr( sStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)gRows, 0 );
    SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sRows.mA.data(), 0, NULL );
    SQLBindParameter( sStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 32, 0, sRows.mB.data(), 33,
                      sRows.mBInd.data() );
    SQLBindParameter( sStmt, 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, sRows.mC.data(), 0, NULL );
    SQLBindParameter( sStmt, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_DATE, 0, 0, sRows.mD.data(), 11,
                      sRows.mDInd.data() );
    if( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO R VALUES (?, ?, ?, ?)", SQL_NTS ) != SQL_SUCCESS )
    {
        aState.SkipWithError( "the INSERT failed" );
        return;
    }
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );

    SQLAllocHandle( SQL_HANDLE_STMT, sConn.mDbc, &sStmt );
    SQLSetStmtAttr( sStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)gRowset, 0 );
    SQLSetStmtAttr( sStmt, SQL_ATTR_ROWS_FETCHED_PTR, &sFetched, 0 );
    SQLBindCol( sStmt, 1, SQL_C_SLONG, sRows.mA.data(), 0, sAInd );
    SQLBindCol( sStmt, 2, SQL_C_CHAR, sRows.mB.data(), 33, sRows.mBInd.data() );
    SQLBindCol( sStmt, 3, SQL_C_DOUBLE, sRows.mC.data(), 0, sCInd );
    /* a date comes back in the session's format, longer than the text that went in */
    std::vector<char> sDates( gRowset * 32 );
    SQLBindCol( sStmt, 4, SQL_C_CHAR, sDates.data(), 32, sRows.mDInd.data() );

    /* untimed, as for the INSERT: the first fetch sizes the fetch buffers */
    std::string sWhy = FetchAll( sStmt, sFetched );

    for( auto _ : aState )
    {
        if( sWhy.empty() )
        {
            sWhy = FetchAll( sStmt, sFetched );
        }
        if( !sWhy.empty() )
        {
            aState.SkipWithError( sWhy.c_str() );
            break;
        }
    }
    aState.SetItemsProcessed( aState.iterations() * gRows );
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
}

/*
 * What an application that binds its parameters again before each execution
 * costs the client before anything is sent: the records emptied and three
 * parameters bound again.
 */
void BM_RebindThreeParameters( benchmark::State & aState )
{
    Connection & sConn = TheConnection();
    SQLHSTMT     sStmt = SQL_NULL_HSTMT;
    SQLHDESC     sApd = SQL_NULL_HDESC;
    SQLHDESC     sIpd = SQL_NULL_HDESC;
    SQLINTEGER   sNumber = 7;
    char         sText[33] = "an entry of the ledger";
    SQLLEN       sTextLength = SQL_NTS;
    SQLDOUBLE    sAmount = 2.5;

    if( sConn.mReady == false )
    {
        aState.SkipWithError( "the peer did not start" );
        return;
    }

    SQLAllocHandle( SQL_HANDLE_STMT, sConn.mDbc, &sStmt );
    SQLGetStmtAttr( sStmt, SQL_ATTR_APP_PARAM_DESC, &sApd, 0, NULL );
    SQLGetStmtAttr( sStmt, SQL_ATTR_IMP_PARAM_DESC, &sIpd, 0, NULL );

    for( auto _ : aState )
    {
        if( ( SQLSetDescField( sApd, 0, SQL_DESC_COUNT, (SQLPOINTER)0, 0 ) != SQL_SUCCESS ) ||
            ( SQLSetDescField( sIpd, 0, SQL_DESC_COUNT, (SQLPOINTER)0, 0 ) != SQL_SUCCESS ) ||
            ( SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sNumber, 0,
                                NULL ) != SQL_SUCCESS ) ||
            ( SQLBindParameter( sStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 32, 0, sText, sizeof( sText ),
                                &sTextLength ) != SQL_SUCCESS ) ||
            ( SQLBindParameter( sStmt, 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &sAmount, 0,
                                NULL ) != SQL_SUCCESS ) )
        {
            aState.SkipWithError( "a bind failed" );
            break;
        }
    }
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
}

/* An eight-marker INSERT, one row at a time, as an application without arrays runs it. */
void BM_ExecDirectEightMarkerInsert( benchmark::State & aState )
{
    Connection & sConn = TheConnection();
    SQLHSTMT     sStmt = SQL_NULL_HSTMT;
    SQLINTEGER   sNumbers[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };

    if( ( sConn.mReady == false ) ||
        ( sConn.Run( "CREATE TABLE E8 (A INTEGER, B INTEGER, C INTEGER, D INTEGER, E INTEGER, F INTEGER, "
                     "G INTEGER, H INTEGER)" ) == false ) )
    {
        aState.SkipWithError( "no table to insert into" );
        return;
    }

    SQLAllocHandle( SQL_HANDLE_STMT, sConn.mDbc, &sStmt );
    for( SQLUSMALLINT i = 0; i < 8; i++ )
    {
        SQLBindParameter( sStmt, i + 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sNumbers[i], 0, NULL );
    }
    for( auto _ : aState )
    {
        if( SQLExecDirect( sStmt, (SQLCHAR *)"INSERT INTO E8 (A, B, C, D, E, F, G, H) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           SQL_NTS ) != SQL_SUCCESS )
        {
            aState.SkipWithError( "the INSERT failed" );
            break;
        }
        sNumbers[0]++;
    }
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
    sConn.Run( "DROP TABLE E8" );
}

/* "/" "*" and a blank up to the argument's length, then a marker with no value: refused with 07002. */
void BM_ExecDirectOfUnclosedComments( benchmark::State & aState )
{
    Connection & sConn = TheConnection();
    SQLHSTMT     sStmt = SQL_NULL_HSTMT;
    std::string  sText = "SELECT ";
    SQLCHAR      sState[6] = "";

    if( sConn.mReady == false )
    {
        aState.SkipWithError( "the peer did not start" );
        return;
    }
    while( (int64_t)sText.size() < aState.range( 0 ) )
    {
        sText += "/* ";
    }
    sText += "?";

    SQLAllocHandle( SQL_HANDLE_STMT, sConn.mDbc, &sStmt );
    for( auto _ : aState )
    {
        if( ( SQLExecDirect( sStmt, (SQLCHAR *)sText.c_str(), (SQLINTEGER)sText.size() ) != SQL_ERROR ) ||
            ( SQLGetDiagRec( SQL_HANDLE_STMT, sStmt, 1, sState, NULL, NULL, 0, NULL ) == SQL_ERROR ) ||
            ( std::string( (const char *)sState ) != "07002" ) )
        {
            aState.SkipWithError( "not refused for the unbound marker" );
            break;
        }
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sText.size() );
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
}

} // namespace

BENCHMARK( BM_RebindThreeParameters );
BENCHMARK( BM_ParamArrayInsert10000 )->Arg( 0 )->Arg( 1 )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond )->Iterations( 20 );
BENCHMARK( BM_FetchTheSameRows10000 )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond )->Iterations( 20 );
BENCHMARK( BM_ExecDirectEightMarkerInsert )->Unit( benchmark::kMicrosecond )->Iterations( 2000 );
BENCHMARK( BM_ExecDirectOfUnclosedComments )
    ->Arg( 64 << 10 )
    ->Arg( 1 << 20 )
    ->Arg( 4 << 20 )
    ->Unit( benchmark::kMillisecond );
