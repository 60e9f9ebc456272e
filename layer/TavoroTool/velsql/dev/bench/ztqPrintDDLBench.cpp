/*
 * ztqPrintDDLBench.cpp: building the CREATE TABLE text of a wide table, at
 * two widths, so that the cost of one more column shows as constant (the
 * statement grows by appending at its end); ordering the grants of a chain
 * stored last link first, at two lengths, so that the cost of one more
 * grant shows as constant too; and \ddl_db over a dictionary of two sizes
 * served by the test peer, so that the cost of one more table does too.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqPrintDDL.h>
#include "velPeer.h"

namespace
{

void BM_CreateTableText( benchmark::State & aState )
{
    stlErrorStack sErrorStack;
    stlRegionMem  sRegion;
    ztqDdlBuffer  sBuffer;
    stlInt64      sColumns = aState.range( 0 );

    STL_INIT_ERROR_STACK( &sErrorStack );
    STL_IGNORE( dtlInitialize() );
    STL_IGNORE( stlCreateRegionAllocator( &sRegion, 1024 * 1024, 8192, &sErrorStack ) );
    gZtqDdlSize = ZTQ_MAX_DDL_SIZE;
    gZtqPrintResult = STL_FALSE;
    STL_IGNORE( ztqAllocDdlBuffer( &sBuffer, &sRegion, &sErrorStack ) );

    for( auto _ : aState )
    {
        ztqDdlStart( &sBuffer, "OWNER" );
        ztqDdlAppend( &sBuffer, "\nCREATE TABLE \"%s\".\"%s\" \n    ( ", "SCHEMA", "WIDE" );
        for( stlInt64 i = 0; i < sColumns; i++ )
        {
            char sName[32];
            stlSnprintf( sName, sizeof( sName ), "COLUMN_%ld", i );
            ztqDdlAppend( &sBuffer, ( i == 0 ) ? "\n        \"%s\"" : "\n      , \"%s\"", sName );
            STL_IGNORE( ztqAppendColumnType( &sBuffer, sName, DTL_TYPE_VARCHAR, 1, 100, 0, 0, 0, 0, 0,
                                             &sErrorStack ) );
        }
        ztqDdlAppend( &sBuffer, "\n    ) " );
        STL_IGNORE( ztqFinishPrintDDL( &sBuffer, &sErrorStack ) );
        benchmark::DoNotOptimize( sBuffer.mText );
    }

    aState.counters["bytes"] = (double)sBuffer.mLength;
    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
}

BENCHMARK( BM_CreateTableText )->Arg( 500 )->Arg( 1000 );

/* Gathers and orders a chain of grants, each grantee granting on to the next, fetched last link first. */
void BM_GrantChainOrder( benchmark::State & aState )
{
    stlErrorStack sErrorStack;
    stlRegionMem  sRegion;
    stlRegionMark sMark;
    ztqPrivOrder  sList;
    stlInt64      sGrants = aState.range( 0 );
    stlInt32      sLast   = -1;

    STL_INIT_ERROR_STACK( &sErrorStack );
    STL_IGNORE( stlCreateRegionAllocator( &sRegion, 1024 * 1024, 1024 * 1024, &sErrorStack ) );
    STL_IGNORE( stlMarkRegionMem( &sRegion, &sMark ) );

    for( auto _ : aState )
    {
        ztqInitPrivOrder( &sList );
        for( stlInt64 i = sGrants - 1; i >= 0; i-- )
        {
            STL_IGNORE( ztqAddPrivItem( &sList, 100 + i, "GRANTOR", 101 + i, "GRANTEE", "NO", "YES", &sRegion,
                                        &sErrorStack ) );
        }
        ztqBuildPrivOrder( &sList, 100 );
        sLast = sList.mOrderTail->mOrder;
        benchmark::DoNotOptimize( sLast );
        STL_IGNORE( stlRestoreRegionMem( &sRegion, &sMark, STL_FALSE ) );
    }

    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
}

BENCHMARK( BM_GrantChainOrder )->Arg( 1000 )->Arg( 2000 );

/*
 * A test peer serving the sample dictionary with aTables more tables of
 * schema SALES, each with a key, a comment and a grant passed on once, and
 * without the sample objects the script cannot spell.
 */
bool StartDictionaryPeer( velPeer & aPeer, int aTables, std::string & aDir )
{
    char sDir[] = "/tmp/ztqPrintDDLBenchXXXXXX";
    if( mkdtemp( sDir ) == nullptr )
    {
        return false;
    }
    aDir = sDir;

    std::string sTables;
    std::string sGrants;
    for( int i = 0; i < aTables; i++ )
    {
        std::string sName = "SALES.B" + std::to_string( i );
        if( i > 0 )
        {
            sTables += ", ";
            sGrants += ", ";
        }
        sTables += "{\"schema\": \"SALES\", \"name\": \"";
        sTables += sName.substr( 6 );
        sTables += "\", \"comment\": \"one of many\", \"primary_key\": [\"ID\"], \"columns\": "
                   "[[\"ID\", \"NATIVE_BIGINT\", false], [\"V\", \"VARCHAR(20)\"]]}";
        sGrants += "{\"on\": \"TABLE\", \"object\": \"";
        sGrants += sName;
        sGrants += "\", \"privilege\": \"SELECT\", \"grantor\": \"U2\", \"grantee\": \"U3\"}, "
                   "{\"on\": \"TABLE\", \"object\": \"";
        sGrants += sName;
        sGrants += "\", \"privilege\": \"SELECT\", \"grantor\": \"U1\", \"grantee\": \"U2\", "
                   "\"grantable\": true}";
    }

    std::string sRules = aDir + "/rules.json";
    FILE * sFile = fopen( sRules.c_str(), "w" );
    if( sFile == nullptr )
    {
        return false;
    }
    fprintf( sFile, "{\"dictionary\": {\"leave_out\": {\"tables\": [\"ENVOY\"], \"profiles\": [\"EMPTY\"]}, "
             "\"tables\": [%s], \"grants\": [%s]}}", sTables.c_str(), sGrants.c_str() );
    fclose( sFile );

    if( aPeer.start( { "--user", "U1=secret", "--dictionary", "--rules", sRules } ) == false )
    {
        return false;
    }

    std::string sIni = aDir + "/odbc.ini";
    sFile = fopen( sIni.c_str(), "w" );
    if( sFile == nullptr )
    {
        return false;
    }
    fprintf( sFile, "[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%d\n", aPeer.port() );
    fclose( sFile );
    setenv( "ODBCINI", sIni.c_str(), 1 );
    return true;
}

void BM_DatabaseScript( benchmark::State & aState )
{
    velPeer        sPeer;
    std::string    sDir;
    stlRegionMem   sAllocator;
    stlErrorStack  sErrorStack;
    stlDsoHandle   sLibrary = nullptr;
    ztqCmdDDLTree  sTree = { ZTQ_CMD_TYPE_DDL_DB, NULL, 1 };

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( ( StartDictionaryPeer( sPeer, (int)aState.range( 0 ), sDir ) == false ) ||
        ( dtlInitialize() != STL_SUCCESS ) ||
        ( stlCreateRegionAllocator( &sAllocator, ZTQ_REGION_INIT_SIZE, ZTQ_REGION_NEXT_SIZE, &sErrorStack )
          != STL_SUCCESS ) ||
        ( ztqOpenDriver( "", &sLibrary, &sErrorStack ) != STL_SUCCESS ) )
    {
        aState.SkipWithError( "the test peer or the driver did not start" );
        return;
    }
    stlStrncpy( gZtqDsn, "VELLUMBASE", sizeof( gZtqDsn ) );
    stlStrncpy( gZtqUserName, "U1", sizeof( gZtqUserName ) );
    stlStrncpy( gZtqPassword, "secret", sizeof( gZtqPassword ) );
    if( ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_FALSE, STL_FALSE, &sAllocator,
                         &sErrorStack ) != STL_SUCCESS )
    {
        aState.SkipWithError( "the session did not open" );
        return;
    }
    gZtqDdlSize = ZTQ_DEFAULT_DDL_SIZE;
    gZtqPrintResult = STL_FALSE;

    for( auto _ : aState )
    {
        STL_INIT_ERROR_STACK( &sErrorStack );
        if( ztqCmdPrintDatabaseDDL( (ztqCmdTree *)&sTree, (stlChar *)"", &sAllocator, &sErrorStack ) != STL_SUCCESS )
        {
            aState.SkipWithError( "the script failed" );
            break;
        }
        STL_IGNORE( stlClearRegionMem( &sAllocator ) );
    }

    STL_IGNORE( ztqCloseDatabase( &sErrorStack ) );
    STL_IGNORE( stlDestroyRegionAllocator( &sAllocator ) );
}

BENCHMARK( BM_DatabaseScript )->Arg( 200 )->Arg( 400 )->Unit( benchmark::kSecond )->UseRealTime()->Iterations( 1 );

}  // namespace
