/*
 * ztqStartupBench.cpp: \cstartup of a cluster of eight members beside
 * \startup of one server (and \cstartup of a one-member cluster), against
 * test peers.  The members are started in parallel, so the cluster's time
 * should stay a small multiple of the single server's.
 * Each start-up is followed, untimed, by a shut-down ABORT.
 *
 * The CPU column is the client's whole process (the workers included); the
 * peers are processes of their own.  A bench pinned with taskset hands the
 * peers the cores it was not given, so the peers never take the client's
 * cores and the members can run side by side.  The counter peer_cpu_ms is
 * what the peers spent (user and system) per start-up and shut-down pair.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>
#include <dirent.h>
#include <fstream>
#include <sched.h>
#include <sstream>

#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqStartup.h>
#include "velPeer.h"

namespace
{

constexpr int gMemberCount = 8;

/* A process's user and system CPU so far, in clock ticks (0 when it cannot be read). */
long long ProcessTicks( pid_t aPid )
{
    std::ifstream sStat( "/proc/" + std::to_string( aPid ) + "/stat" );
    std::string   sLine;
    long long     sUser = 0;
    long long     sSystem = 0;

    if( !std::getline( sStat, sLine ) )
    {
        return 0;
    }
    /* the fields after the command name, which may hold spaces: state is the third field, utime the 14th */
    std::istringstream sFields( sLine.substr( sLine.rfind( ')' ) + 2 ) );
    std::string        sSkip;
    for( int i = 3; i < 14; i++ )
    {
        sFields >> sSkip;
    }
    sFields >> sUser >> sSystem;
    return sUser + sSystem;
}

/* Moves every thread of a started peer off the bench's own cores (when the bench was pinned). */
void KeepPeerOffBenchCores( pid_t aPeer )
{
    cpu_set_t sBench;
    cpu_set_t sPeer;
    long      sCpus = sysconf( _SC_NPROCESSORS_ONLN );

    CPU_ZERO( &sPeer );
    if( ( sCpus <= 0 ) || ( sched_getaffinity( 0, sizeof( sBench ), &sBench ) != 0 ) ||
        ( CPU_COUNT( &sBench ) >= sCpus ) )
    {
        return;
    }
    for( long i = 0; i < sCpus; i++ )
    {
        if( CPU_ISSET( i, &sBench ) == 0 )
        {
            CPU_SET( i, &sPeer );
        }
    }

    /* the threads made later (one per session) inherit from those that make them */
    std::string sTasks = "/proc/" + std::to_string( aPeer ) + "/task";
    DIR *       sDir   = opendir( sTasks.c_str() );
    if( sDir == nullptr )
    {
        return;
    }
    for( struct dirent * sEntry = readdir( sDir ); sEntry != nullptr; sEntry = readdir( sDir ) )
    {
        pid_t sTid = (pid_t)atoi( sEntry->d_name );
        if( sTid > 0 )
        {
            sched_setaffinity( sTid, sizeof( sPeer ), &sPeer );
        }
    }
    closedir( sDir );
}

/*
 * A cluster of test peers, one process per member as the members of a real
 * cluster are servers of their own (one process serving them all would
 * take their requests one at a time); all down at first.  The first is the
 * session's server and answers the location service.
 */
struct ClusterPeer
{
    std::vector<std::unique_ptr<velPeer>> mPeers;
    std::string                           mDir;

    /* The rules of the member on listener 0; aLocator lists where the others are. */
    bool WriteRules( const std::string & aPath, int aMembers, int aSelf, const std::string & aLocator )
    {
        std::string sRules = "{\"cluster\": {\"members\": [";
        for( int i = 0; i < aMembers; i++ )
        {
            /* a listener number no process has leaves the member to another process */
            sRules += std::string( i > 0 ? "," : "" ) + "{\"name\": \"M" + std::to_string( i + 1 ) +
                      "\", \"group\": 1, \"id\": " + std::to_string( i + 1 ) + ", \"listener\": " +
                      std::to_string( i == aSelf ? 0 : 999 ) + ", \"scn\": \"7.1\"}";
        }
        sRules += "]}" + aLocator + "}";
        FILE * sFile = fopen( aPath.c_str(), "w" );
        if( sFile == nullptr )
        {
            return false;
        }
        fputs( sRules.c_str(), sFile );
        fclose( sFile );
        return true;
    }

    bool Start( int aMembers )
    {
        char sDir[] = "/tmp/ztqStartupBenchXXXXXX";
        if( mkdtemp( sDir ) == nullptr )
        {
            return false;
        }
        mDir = sDir;

        std::string sLocator = ", \"locator\": {\"members\": {\"M1\": {\"host\": \"127.0.0.1\", \"port\": \"@0\"}";
        for( int i = 1; i < aMembers; i++ )
        {
            std::string sRules = mDir + "/rules" + std::to_string( i ) + ".json";
            mPeers.push_back( std::make_unique<velPeer>() );
            if( ( WriteRules( sRules, aMembers, i, "" ) == false ) ||
                ( mPeers.back()->start( { "--user", "U1=secret", "--state", "DOWN", "--rules", sRules } ) == false ) )
            {
                return false;
            }
            KeepPeerOffBenchCores( mPeers.back()->pid() );
            sLocator += ", \"M" + std::to_string( i + 1 ) + "\": {\"host\": \"127.0.0.1\", \"port\": " +
                        std::to_string( mPeers.back()->port() ) + "}";
        }
        sLocator += "}}";

        std::string sRules = mDir + "/rules0.json";
        mPeers.insert( mPeers.begin(), std::make_unique<velPeer>() );
        if( ( WriteRules( sRules, aMembers, 0, sLocator ) == false ) ||
            ( mPeers[0]->start( { "--user", "U1=secret", "--state", "DOWN", "--rules", sRules,
                                  "--lp-service", "SVC=M1" }, true ) == false ) )
        {
            return false;
        }
        KeepPeerOffBenchCores( mPeers[0]->pid() );

        std::string sIni = mDir + "/odbc.ini";
        FILE * sFile = fopen( sIni.c_str(), "w" );
        if( sFile == nullptr )
        {
            return false;
        }
        fprintf( sFile, "[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%d\n[LOCATOR]\nHOST=127.0.0.1\nPORT=%d\nSERVICE=SVC\n"
                 "[CLUSTER]\nLOCATOR_DSN=LOCATOR\n", mPeers[0]->port(), mPeers[0]->locatorPort() );
        fclose( sFile );
        setenv( "ODBCINI", sIni.c_str(), 1 );
        setenv( "ODBCSYSINI", mDir.c_str(), 1 );
        return true;
    }

    long long Ticks() const
    {
        long long sTicks = 0;
        for( const auto & sPeer : mPeers )
        {
            sTicks += ProcessTicks( sPeer->pid() );
        }
        return sTicks;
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

    long long sPeerTicks = sPeer.Ticks();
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
    if( aState.iterations() > 0 )
    {
        aState.counters["peer_cpu_ms"] = (double)( sPeer.Ticks() - sPeerTicks ) * 1000.0 /
                                         (double)sysconf( _SC_CLK_TCK ) / (double)aState.iterations();
    }

    sSession.Close();
}

void BM_StartupOneServer( benchmark::State & aState )
{
    RunStartups( aState, 1, ZTQ_TARGET_SERVER );
}

/* One member and eight: the difference is what the seven more cost, started side by side. */
void BM_ClusterStartup( benchmark::State & aState )
{
    RunStartups( aState, (int)aState.range( 0 ), ZTQ_TARGET_CLUSTER );
}

BENCHMARK( BM_StartupOneServer )->Unit( benchmark::kMillisecond )->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK( BM_ClusterStartup )->Arg( 1 )->Arg( gMemberCount )->Unit( benchmark::kMillisecond )->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
