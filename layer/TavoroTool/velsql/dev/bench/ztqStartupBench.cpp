/*
 * ztqStartupBench.cpp: \cstartup of a cluster of eight members beside
 * \startup of one server, against the test peer (one process serving every
 * member on a port of its own).  The members are started in parallel, so
 * the cluster's time should stay a small multiple of the single server's.
 * Each start-up is followed, untimed, by a shut-down ABORT.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqStartup.h>
#include "velPeer.h"

namespace
{

constexpr int gMemberCount = 8;

/* A peer whose listeners are the members M1..Mn of one cluster, all down at first. */
struct ClusterPeer
{
    velPeer     mPeer;
    std::string mDir;
    bool        mStarted = false;

    bool Start( int aMembers )
    {
        char sDir[] = "/tmp/ztqStartupBenchXXXXXX";
        if( mkdtemp( sDir ) == nullptr )
        {
            return false;
        }
        mDir = sDir;

        std::string sRules = "{\"cluster\": {\"members\": [";
        std::string sLocator = "\"locator\": {\"members\": {";
        for( int i = 0; i < aMembers; i++ )
        {
            std::string sName = "M" + std::to_string( i + 1 );
            sRules += std::string( i > 0 ? "," : "" ) + "{\"name\": \"" + sName + "\", \"group\": 1, \"id\": " +
                      std::to_string( i + 1 ) + ", \"listener\": " + std::to_string( i ) + ", \"scn\": \"7.1\"}";
            sLocator += std::string( i > 0 ? "," : "" ) + "\"" + sName + "\": {\"host\": \"127.0.0.1\", \"port\": \"@" +
                        std::to_string( i ) + "\"}";
        }
        sRules += "]}, " + sLocator + "}}}";
        std::string sRulesPath = mDir + "/rules.json";
        FILE * sFile = fopen( sRulesPath.c_str(), "w" );
        if( sFile == nullptr )
        {
            return false;
        }
        fputs( sRules.c_str(), sFile );
        fclose( sFile );

        std::vector<std::string> sArgs = { "--user", "U1=secret", "--state", "DOWN", "--rules", sRulesPath,
                                           "--lp-member", "M1=127.0.0.1:@0", "--lp-service", "SVC=M1" };
        for( int i = 1; i < aMembers; i++ )
        {
            sArgs.push_back( "--server" );
            sArgs.push_back( "DOWN" );
        }
        if( mPeer.start( sArgs, true ) == false )
        {
            return false;
        }

        std::string sIni = mDir + "/odbc.ini";
        sFile = fopen( sIni.c_str(), "w" );
        if( sFile == nullptr )
        {
            return false;
        }
        fprintf( sFile, "[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%d\n[LOCATOR]\nHOST=127.0.0.1\nPORT=%d\nSERVICE=SVC\n"
                 "[CLUSTER]\nLOCATOR_DSN=LOCATOR\n", mPeer.port(), mPeer.locatorPort() );
        fclose( sFile );
        setenv( "ODBCINI", sIni.c_str(), 1 );
        setenv( "ODBCSYSINI", mDir.c_str(), 1 );
        mStarted = true;
        return true;
    }
};

/* The tool's session as velsql sets it up, administrator of the given data source. */
struct Session
{
    stlRegionMem  mAllocator;
    stlErrorStack mErrorStack;
    stlDsoHandle  mLibrary = nullptr;

    bool Open( const char * aDsn )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        if( ( dtlInitialize() != STL_SUCCESS ) ||
            ( stlCreateRegionAllocator( &mAllocator, ZTQ_REGION_INIT_SIZE, ZTQ_REGION_NEXT_SIZE, &mErrorStack )
              != STL_SUCCESS ) ||
            ( ztqOpenDriver( "", &mLibrary, &mErrorStack ) != STL_SUCCESS ) )
        {
            return false;
        }
        gZtqAdmin = STL_TRUE;
        stlStrncpy( gZtqDsn, aDsn, sizeof( gZtqDsn ) );
        stlStrncpy( gZtqUserName, "U1", sizeof( gZtqUserName ) );
        stlStrncpy( gZtqPassword, "secret", sizeof( gZtqPassword ) );
        return ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_FALSE, STL_FALSE, &mAllocator,
                                &mErrorStack ) == STL_SUCCESS;
    }

    void Close()
    {
        STL_IGNORE( ztqCloseDatabase( &mErrorStack ) );
        STL_IGNORE( stlDestroyRegionAllocator( &mAllocator ) );
    }

    bool Run( ztqCmdFunc aFunc, ztqCmdTree * aTree )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        bool sOk = aFunc( aTree, (stlChar *)"", &mAllocator, &mErrorStack ) == STL_SUCCESS;
        STL_IGNORE( stlClearRegionMem( &mAllocator ) );
        return sOk;
    }
};

void RunStartups( benchmark::State & aState, int aMembers, stlInt32 aTarget )
{
    ClusterPeer sPeer;
    Session     sSession;

    if( ( sPeer.Start( aMembers ) == false ) || ( sSession.Open( "CLUSTER" ) == false ) )
    {
        aState.SkipWithError( "the test peer or the session did not start" );
        return;
    }

    ztqCmdStartupTree  sStartup  = { ZTQ_CMD_TYPE_STARTUP, ZTQ_STARTUP_PHASE_OPEN,
                                     ( aTarget == ZTQ_TARGET_CLUSTER ) ? ZTQ_STARTUP_OPEN_GLOBAL
                                                                       : ZTQ_STARTUP_OPEN_LOCAL, aTarget };
    ztqCmdShutdownTree sShutdown = { ZTQ_CMD_TYPE_SHUTDOWN, ZTQ_SHUTDOWN_ABORT, aTarget };

    for( auto _ : aState )
    {
        if( sSession.Run( ztqCmdStartup, (ztqCmdTree *)&sStartup ) == false )
        {
            aState.SkipWithError( "the start-up failed" );
            break;
        }
        aState.PauseTiming();
        if( sSession.Run( ztqCmdShutdown, (ztqCmdTree *)&sShutdown ) == false )
        {
            aState.SkipWithError( "the shut-down failed" );
            break;
        }
        aState.ResumeTiming();
    }

    sSession.Close();
}

void BM_StartupOneServer( benchmark::State & aState )
{
    RunStartups( aState, 1, ZTQ_TARGET_SERVER );
}

void BM_ClusterStartupEightMembers( benchmark::State & aState )
{
    RunStartups( aState, gMemberCount, ZTQ_TARGET_CLUSTER );
}

BENCHMARK( BM_StartupOneServer )->Unit( benchmark::kMillisecond )->UseRealTime();
BENCHMARK( BM_ClusterStartupEightMembers )->Unit( benchmark::kMillisecond )->UseRealTime();

} // namespace
