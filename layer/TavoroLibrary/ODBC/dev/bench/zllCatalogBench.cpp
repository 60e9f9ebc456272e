/*
 * zllCatalogBench.cpp: what the catalog frame and its text builder add to
 * a query: SQLColumns of a 1,000-column table beside SQLExecDirect of the
 * very text SQLColumns sends, both fetching every row, against the test
 * peer's dictionary fixture.  Compare the client CPU of the two (the peer's
 * time is another process's); real time is mostly the peer's.
 */
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include "velPeer.h"

namespace
{

const char * const gWideTable = "WIDE1000";

/* One peer and one connected statement for the whole program. */
struct CatalogBenchPeer
{
    CatalogBenchPeer()
    {
        char sRules[] = "/tmp/zllbenchrulesXXXXXX";
        int  sFd = mkstemp( sRules );
        close( sFd );
        {
            std::ofstream sFile( sRules, std::ios::trunc );
            sFile << "{\"dictionary\": {\"tables\": [{\"schema\": \"PUBLIC\", \"name\": \"" << gWideTable
                  << "\", \"columns\": [";
            for( int i = 1; i <= 1000; i++ )
            {
                sFile << ( i > 1 ? ", " : "" ) << "[\"C" << i << "\", \""
                      << ( i % 3 == 0 ? "NUMBER(10,2)" : ( i % 3 == 1 ? "VARCHAR(40)" : "TIMESTAMP(6)" ) ) << "\"]";
            }
            sFile << "]}]}}";
        }
        mLogPath = "/tmp/zllbenchlogXXXXXX";
        sFd = mkstemp( mLogPath.data() );
        close( sFd );
        mReady = mPeer.start( { "--user", "U1=secret", "--dictionary", "--rules", sRules, "--log", mLogPath,
                                "--fetch-block-rows", "1000" } );
        unlink( sRules );

        std::string sIn = "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) + ";UID=u1;PWD=secret;";
        mReady = mReady && ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ) == SQL_SUCCESS ) &&
                 ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ) == SQL_SUCCESS ) &&
                 ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &mDbc ) == SQL_SUCCESS ) &&
                 ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ) == SQL_SUCCESS ) &&
                 ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &mStmt ) == SQL_SUCCESS );
    }

    ~CatalogBenchPeer()
    {
        SQLFreeHandle( SQL_HANDLE_STMT, mStmt );
        SQLDisconnect( mDbc );
        SQLFreeHandle( SQL_HANDLE_DBC, mDbc );
        SQLFreeHandle( SQL_HANDLE_ENV, mEnv );
        mPeer.stop();
        unlink( mLogPath.c_str() );
    }

    /*
     * The text of the last ExecDirect the peer logged: the sixth field of
     * its line (the listener's port follows it), with the peer's escapes
     * of backslash, tab and line ends undone.
     */
    std::string LastQuery()
    {
        std::ifstream sFile( mLogPath );
        std::string   sLine;
        std::string   sQuery;

        while( std::getline( sFile, sLine ) )
        {
            size_t sStart = 0;

            if( sLine.find( "\tExecDirect\t" ) == std::string::npos )
            {
                continue;
            }
            for( int i = 0; ( i < 5 ) && ( sStart != std::string::npos ); i++ )
            {
                sStart = sLine.find( '\t', sStart );
                sStart = ( sStart == std::string::npos ) ? sStart : sStart + 1;
            }
            if( sStart != std::string::npos )
            {
                sQuery = Unescape( sLine.substr( sStart, sLine.find( '\t', sStart ) - sStart ) );
            }
        }
        return sQuery;
    }

    static std::string Unescape( const std::string & aText )
    {
        std::string sOut;

        for( size_t i = 0; i < aText.size(); i++ )
        {
            if( ( aText[i] != '\\' ) || ( i + 1 == aText.size() ) )
            {
                sOut += aText[i];
                continue;
            }
            switch( aText[++i] )
            {
                case 'n':
                    sOut += '\n';
                    break;
                case 'r':
                    sOut += '\r';
                    break;
                case 't':
                    sOut += '\t';
                    break;
                default:
                    sOut += aText[i];
                    break;
            }
        }
        return sOut;
    }

    /* Fetches every row and closes the cursor; the number of rows. */
    long FetchAll()
    {
        long sRows = 0;

        while( SQLFetch( mStmt ) == SQL_SUCCESS )
        {
            sRows++;
        }
        SQLCloseCursor( mStmt );
        return sRows;
    }

    velPeer     mPeer;
    std::string mLogPath;
    bool        mReady = false;
    SQLHENV     mEnv = SQL_NULL_HENV;
    SQLHDBC     mDbc = SQL_NULL_HDBC;
    SQLHSTMT    mStmt = SQL_NULL_HSTMT;
};

CatalogBenchPeer & Peer()
{
    static CatalogBenchPeer sPeer;
    return sPeer;
}

void BM_CatalogColumnsOfWideTable( benchmark::State & aState )
{
    CatalogBenchPeer & sPeer = Peer();
    long               sRows = 0;

    /* the statement's first result sizes its row cache, outside the timing as for the other */
    if( ( sPeer.mReady == false ) ||
        ( SQLColumns( sPeer.mStmt, NULL, 0, NULL, 0, (SQLCHAR *)gWideTable, SQL_NTS, NULL, 0 ) != SQL_SUCCESS ) )
    {
        aState.SkipWithError( "the test peer did not answer SQLColumns" );
        return;
    }
    sPeer.FetchAll();
    for( auto _ : aState )
    {
        if( SQLColumns( sPeer.mStmt, NULL, 0, NULL, 0, (SQLCHAR *)gWideTable, SQL_NTS, NULL, 0 ) != SQL_SUCCESS )
        {
            aState.SkipWithError( "SQLColumns failed" );
            return;
        }
        sRows = sPeer.FetchAll();
    }
    aState.counters["rows"] = (double)sRows;
}

void BM_CatalogColumnsTextByExecDirect( benchmark::State & aState )
{
    CatalogBenchPeer & sPeer = Peer();
    std::string        sText;
    long               sRows = 0;

    if( ( sPeer.mReady == false ) ||
        ( SQLColumns( sPeer.mStmt, NULL, 0, NULL, 0, (SQLCHAR *)gWideTable, SQL_NTS, NULL, 0 ) != SQL_SUCCESS ) )
    {
        aState.SkipWithError( "the test peer did not answer SQLColumns" );
        return;
    }
    sPeer.FetchAll();
    sText = sPeer.LastQuery();
    for( auto _ : aState )
    {
        if( SQLExecDirect( sPeer.mStmt, (SQLCHAR *)sText.c_str(), SQL_NTS ) != SQL_SUCCESS )
        {
            aState.SkipWithError( "SQLExecDirect failed" );
            return;
        }
        sRows = sPeer.FetchAll();
    }
    aState.counters["rows"] = (double)sRows;
}

} // namespace

BENCHMARK( BM_CatalogColumnsOfWideTable )->Unit( benchmark::kMillisecond )->Iterations( 20 );
BENCHMARK( BM_CatalogColumnsTextByExecDirect )->Unit( benchmark::kMillisecond )->Iterations( 20 );
