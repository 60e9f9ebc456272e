/*
 * zlcFailoverBench.cpp: what a failover to a live alternate costs beside a
 * fresh connect to that server.  With a retry count of 0 a failover is one
 * reconnect to the first alternate; its overhead over SQLDriverConnect
 * should stay small (at most half as much again).  Both run against two
 * listeners of the test peer on 127.0.0.1.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "velPeer.h"
#include <zlDef.h>
#include <zlc.h>

namespace
{

/* One peer with a primary and an alternate listener for the whole program. */
velPeer & Peer()
{
    static velPeer sPeer;
    static bool    sStarted = sPeer.start( { "--user", "U1=secret", "--server", "OPEN" } );
    (void)sStarted;
    return sPeer;
}

std::string ConnectionString( int aPort, const std::string & aRest = "" )
{
    return "HOST=127.0.0.1;PORT=" + std::to_string( aPort ) + ";UID=u1;PWD=secret;" + aRest;
}

struct Handles
{
    Handles()
    {
        SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv );
        SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 );
        SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &mDbc );
    }
    ~Handles()
    {
        SQLFreeHandle( SQL_HANDLE_DBC, mDbc );
        SQLFreeHandle( SQL_HANDLE_ENV, mEnv );
    }
    bool Connect( const std::string & aText )
    {
        SQLRETURN sRet = SQLDriverConnect( mDbc, NULL, (SQLCHAR *)aText.c_str(), SQL_NTS, NULL, 0, NULL,
                                           SQL_DRIVER_NOPROMPT );
        return SQL_SUCCEEDED( sRet );
    }

    SQLHENV mEnv = SQL_NULL_HENV;
    SQLHDBC mDbc = SQL_NULL_HDBC;
};

void BM_FreshConnectToAlternate( benchmark::State & aState )
{
    Handles     sHandles;
    std::string sText = ConnectionString( Peer().serverPort( 0 ) );

    for( auto _ : aState )
    {
        if( sHandles.Connect( sText ) == false )
        {
            aState.SkipWithError( "connect failed" );
            break;
        }
        aState.PauseTiming();
        SQLDisconnect( sHandles.mDbc );
        aState.ResumeTiming();
    }
}
BENCHMARK( BM_FreshConnectToAlternate )->Unit( benchmark::kMicrosecond );

/* The session on the primary is given up and the alternate takes it; the reconnect is timed. */
void BM_FailoverToLiveAlternate( benchmark::State & aState )
{
    Handles       sHandles;
    zlcDbc      * sDbc = (zlcDbc *)sHandles.mDbc;
    std::string   sText = ConnectionString( Peer().port(), "FAILOVER_TYPE=SESSION;CONNECTION_RETRY_COUNT=0;"
                                            "ALTERNATE_SERVERS=(HOST=127.0.0.1:PORT=" +
                                            std::to_string( Peer().serverPort( 0 ) ) + ")" );
    stlErrorStack sErrorStack;

    for( auto _ : aState )
    {
        aState.PauseTiming();
        if( sHandles.Connect( sText ) == false )
        {
            aState.SkipWithError( "connect failed" );
            break;
        }
        STL_INIT_ERROR_STACK( &sErrorStack );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, &sErrorStack );
        aState.ResumeTiming();

        if( zlcFailover( sDbc, &sErrorStack ) != STL_SUCCESS )
        {
            aState.SkipWithError( "failover failed" );
            break;
        }

        aState.PauseTiming();
        SQLDisconnect( sHandles.mDbc );
        aState.ResumeTiming();
    }
}
BENCHMARK( BM_FailoverToLiveAlternate )->Unit( benchmark::kMicrosecond );

}  // namespace
