/*
 * stlNumberBench.cpp: stlStrToFloat64 and stlStrToFloat32 against glibc's
 * strtod and strtof on the same texts, in one run.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include <stl.h>

namespace
{

/* Short, 17-digit, long, subnormal and overflowing texts. */
const char * const gTexts[8] = { "0.3", "-123.456789e-3", "1.7976931348623157e308", "2.2250738585072014e-308",
                                 "3.14159265358979323846264338327950288", "4.9406564584124654e-324", "1234567",
                                 "  +6.02214076e23" };

template <typename tValue>
using StlParse = stlStatus (*)( const stlChar *, stlInt64, stlChar **, tValue *, stlErrorStack * );

template <typename tValue>
using LibcParse = tValue (*)( const char *, char ** );

template <typename tValue, StlParse<tValue> aParse>
void BM_Stl( benchmark::State & aState )
{
    stlErrorStack sErrorStack;
    stlInt64      sLengths[8];
    tValue        sValue = 0;
    size_t        i = 0;

    for( size_t j = 0; j < 8; j++ )
    {
        sLengths[j] = (stlInt64)strlen( gTexts[j] );
    }
    for( auto _ : aState )
    {
        size_t sIndex = i++ & 7;
        /* the largest double overflows a float: its error goes on the stack, emptied here */
        STL_INIT_ERROR_STACK( &sErrorStack );
        benchmark::DoNotOptimize( aParse( gTexts[sIndex], sLengths[sIndex], NULL, &sValue, &sErrorStack ) );
        benchmark::DoNotOptimize( sValue );
    }
}

template <typename tValue, LibcParse<tValue> aParse>
void BM_Glibc( benchmark::State & aState )
{
    size_t i = 0;

    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( aParse( gTexts[i++ & 7], NULL ) );
    }
}

BENCHMARK_TEMPLATE( BM_Stl, stlFloat64, stlStrToFloat64 );
BENCHMARK_TEMPLATE( BM_Glibc, double, strtod );
BENCHMARK_TEMPLATE( BM_Stl, stlFloat32, stlStrToFloat32 );
BENCHMARK_TEMPLATE( BM_Glibc, float, strtof );

} // namespace
