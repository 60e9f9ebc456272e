/*
 * ztqPrintDDLBench.cpp: building the CREATE TABLE text of a wide table, at
 * two widths, so that the cost of one more column shows as constant (the
 * statement grows by appending at its end).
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

}  // namespace
