/*
 * ztqPrintDDLBench.cpp: building the CREATE TABLE text of a wide table, at
 * two widths, so that the cost of one more column shows as constant (the
 * statement grows by appending at its end); ordering the grants of a chain
 * stored last link first, at two lengths, so that the cost of one more
 * grant shows as constant too.
 */
#include <benchmark/benchmark.h>

#include <string>

#include <ztqDef.h>
#include <ztqPrintDDL.h>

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

    aState.counters["grants"] = (double)( sLast + 1 );
    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
}

BENCHMARK( BM_GrantChainOrder )->Arg( 1000 )->Arg( 2000 );

}  // namespace
