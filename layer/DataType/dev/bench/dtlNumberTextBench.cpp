/*
 * dtlNumberTextBench.cpp: integer and floating-point text in both
 * directions, beside the C library's equivalents.
 */
#include <cstdio>
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <dtd.h>

// Times single conversions between text and 64-bit integers or doubles, calling the dtd functions
// directly and, for three of the four, snprintf or strtod on the same input. Each benchmark stands
// alone and prepares its values and error stack before the loop.
static void BM_Int64ToString( benchmark::State & aState )
{
    stlChar  sText[DTD_INT64_STRING_MAX_SIZE + 1];
    stlInt64 sLength;
    stlInt64 sValue = STL_INT64_C( -1234567890123456 );

    for( auto _ : aState )
    {
        // The value changes on each pass so that the result cannot be reused; counting up towards
        // zero, it keeps its 16 digits for any practical run.
        dtdInt64ToString( sValue++, sText, &sLength );
        benchmark::DoNotOptimize( sText );
    }
}
BENCHMARK( BM_Int64ToString );

static void BM_Int64ToStringSnprintf( benchmark::State & aState )
{
    char      sText[32];
    long long sValue = -1234567890123456LL;

    for( auto _ : aState )
    {
        // Starts from the same value as the benchmark above and steps the same way, so both write
        // texts of equal length.
        benchmark::DoNotOptimize( snprintf( sText, sizeof( sText ), "%lld", sValue++ ) );
    }
}
BENCHMARK( BM_Int64ToStringSnprintf );

static void BM_Int64FromString( benchmark::State & aState )
{
    stlErrorStack sErrorStack;
    stlInt64      sValue;

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        // The input has blanks at both ends and a fraction, so more than plain digits is parsed.
        // The length is passed explicitly and must match the literal: 18 characters including the
        // blanks.
        benchmark::DoNotOptimize( dtdToInt64FromString( " -1234567890123.5 ", 18, &sValue, &sErrorStack ) );
    }
}
BENCHMARK( BM_Int64FromString );

static void BM_DoubleFromString( benchmark::State & aState )
{
    stlErrorStack sErrorStack;
    stlFloat64    sValue;

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        // 14 is the literal's length without its NUL; strtod below gets no length and finds the
        // end itself.
        benchmark::DoNotOptimize( dtdToFloat64FromString( "-123.456789e-3", 14, &sValue, &sErrorStack ) );
    }
}
BENCHMARK( BM_DoubleFromString );

static void BM_DoubleFromStringStrtod( benchmark::State & aState )
{
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( strtod( "-123.456789e-3", NULL ) );
    }
}
BENCHMARK( BM_DoubleFromStringStrtod );

static void BM_DoubleToString( benchmark::State & aState )
{
    stlErrorStack sErrorStack;
    // One third has no finite binary or decimal form, so rendering has to produce a full run of
    // digits and round.
    stlFloat64    sValue = 1.0 / 3.0;
    dtlDataValue  sDataValue = { DTL_TYPE_NATIVE_DOUBLE, 8, 8, &sValue };
    stlChar       sText[32];
    stlInt64      sLength;

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( dtdDoubleToString( &sDataValue, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, 22,
                                                     sText, &sLength, NULL, NULL, &sErrorStack ) );
    }
}
BENCHMARK( BM_DoubleToString );

static void BM_DoubleToStringSnprintf( benchmark::State & aState )
{
    char   sText[32];
    double sValue = 1.0 / 3.0;

    for( auto _ : aState )
    {
        // Gives 0.333333333333333, 15 significant digits.
        benchmark::DoNotOptimize( snprintf( sText, sizeof( sText ), "%.15G", sValue ) );
    }
}
BENCHMARK( BM_DoubleToStringSnprintf );
