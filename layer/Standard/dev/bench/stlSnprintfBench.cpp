/*
 * stlSnprintfBench.cpp: stlSnprintf against glibc's snprintf on the same
 * formats and values, in one run.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdint>

#include <stl.h>

namespace
{

// Times stlVsnprintf and stlSnprintf against the C library's versions by formatting values taken
// in rotation from tables of eight. STL_BENCH_PAIR makes two benchmarks for a format, and both run
// the loop in BenchFormat, which receives the formatter as a template argument; the two therefore
// differ only in the engine behind the variadic wrapper. The mixed and append cases have loops of
// their own. The tables must keep eight entries, because indexes are masked with 7.
const int gInts[8] = { 0, 7, -42, 1234, 987654321, -2147483647, 65535, 31337 };
const int64_t gLongs[8] = { 0, -1, INT64_MIN, INT64_MAX, 1234567890123LL, -98765, 42, 1LL << 40 };
const double gDoubles[8] = { 0.0, 3.14159265358979, -2.5e-7, 6.02214076e23, 123.456, -1.0, 1e100, 0.1 };
const char * const gStrings[8] = { "", "a", "SELECT", "velsql", "a somewhat longer text",
                                   "x", "VELLUMBASE", "table_name" };

template <typename T, int (*Format)( char *, size_t, const char *, ... )>
void BenchFormat( benchmark::State & aState, const char * aFormat, const T * aValues )
{
    char   sBuffer[512];
    size_t i = 0;

    for( auto _ : aState )
    {
        // The mask wraps the counter, so i = 9 reads entry 1. The value passes through "...", so T
        // has to match the conversion in aFormat.
        int sLen = Format( sBuffer, sizeof( sBuffer ), aFormat, aValues[i++ & 7] );
        benchmark::DoNotOptimize( sLen );
        // Marking the buffer as used keeps the compiler from dropping the stores into it.
        benchmark::DoNotOptimize( sBuffer );
    }
}

// Wraps the va_list engine so that both sides pay the same va_start and va_end cost.
int StlFormat( char * aBuffer, size_t aSize, const char * aFormat, ... )
{
    va_list sArgs;
    va_start( sArgs, aFormat );
    int sLen = stlVsnprintf( aBuffer, aSize, aFormat, sArgs );
    va_end( sArgs );
    return sLen;
}

int GlibcFormat( char * aBuffer, size_t aSize, const char * aFormat, ... )
{
    va_list sArgs;
    va_start( sArgs, aFormat );
    int sLen = vsnprintf( aBuffer, aSize, aFormat, sArgs );
    va_end( sArgs );
    return sLen;
}

#define STL_BENCH_PAIR( aName, aType, aFormat, aValues )                                   \
    void BM_Stl_##aName( benchmark::State & aState )                                      \
    {                                                                                     \
        BenchFormat<aType, StlFormat>( aState, aFormat, aValues );                        \
    }                                                                                     \
    void BM_Glibc_##aName( benchmark::State & aState )                                    \
    {                                                                                     \
        BenchFormat<aType, GlibcFormat>( aState, aFormat, aValues );                      \
    }                                                                                     \
    BENCHMARK( BM_Stl_##aName );                                                          \
    BENCHMARK( BM_Glibc_##aName )

STL_BENCH_PAIR( Int_d, int, "%d", gInts );
STL_BENCH_PAIR( Int_5d_text, int, "row %5d done", gInts );
STL_BENCH_PAIR( Long_ld, int64_t, "%ld", gLongs );
STL_BENCH_PAIR( Hex_x, int, "%x", gInts );
STL_BENCH_PAIR( Hex_08X, int, "%08X", gInts );
STL_BENCH_PAIR( String_s, const char *, "%s", gStrings );
// The 22-character entry is wider than 20, so it is written whole and unpadded.
STL_BENCH_PAIR( String_left20s, const char *, "%-20s", gStrings );
// The longest result is 1e100: 101 integer digits, the point and 6 decimals, 108 characters.
STL_BENCH_PAIR( Double_f, double, "%f", gDoubles );
STL_BENCH_PAIR( Double_e, double, "%e", gDoubles );
STL_BENCH_PAIR( Double_g, double, "%g", gDoubles );
STL_BENCH_PAIR( Double_17e, double, "%.17e", gDoubles );

/* Several conversions in one format, as error messages have them. */
void BM_Stl_Mixed( benchmark::State & aState )
{
    char   sBuffer[512];
    size_t i = 0;
    for( auto _ : aState )
    {
        int sLen = stlSnprintf( sBuffer, sizeof( sBuffer ), "ERR-%s(%d): %s: %ld",
                                "HY000", gInts[i & 7], gStrings[i & 7], gLongs[i & 7] );
        // Three arguments read i, so it advances after the call; an i++ among the arguments would
        // be unsequenced with the other reads.
        i++;
        benchmark::DoNotOptimize( sLen );
        benchmark::DoNotOptimize( sBuffer );
    }
}

void BM_Glibc_Mixed( benchmark::State & aState )
{
    char   sBuffer[512];
    size_t i = 0;
    for( auto _ : aState )
    {
        int sLen = snprintf( sBuffer, sizeof( sBuffer ), "ERR-%s(%d): %s: %ld",
                             "HY000", gInts[i & 7], gStrings[i & 7], (long)gLongs[i & 7] );
        i++;
        benchmark::DoNotOptimize( sLen );
        benchmark::DoNotOptimize( sBuffer );
    }
}

BENCHMARK( BM_Stl_Mixed );
BENCHMARK( BM_Glibc_Mixed );

/* Appending to the destination itself: the engine copies the old text first. */
void BM_Stl_AppendOwnBuffer( benchmark::State & aState )
{
    char sBuffer[256];
    for( auto _ : aState )
    {
        // Without this reset the text would grow across iterations and end up truncated.
        sBuffer[0] = '\0';
        for( int i = 0; i < 8; i++ )
        {
            // The destination is also the first %s argument, which standard snprintf leaves
            // undefined, so this case has no glibc twin. One round ends at 72 characters: 56 of
            // text and 8 separators of 2.
            stlSnprintf( sBuffer, sizeof( sBuffer ), "%s%s, ", sBuffer, gStrings[i] );
        }
        benchmark::DoNotOptimize( sBuffer );
    }
}

BENCHMARK( BM_Stl_AppendOwnBuffer );

} /* namespace */
