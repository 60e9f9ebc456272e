/*
 * dtlNumericBench.cpp: NUMERIC addition, multiplication, division and text
 * rendering, and numeric text -> image -> text beside the C library doing
 * the same job for doubles (strtod, then snprintf "%.15g").
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <benchmark/benchmark.h>
#include <dtd.h>

namespace
{

// Times NUMERIC arithmetic and text conversion on fixed operands. Each BenchNumeric couples a
// value record with the bytes it points to and is filled from text before the timed loop. The
// arithmetic benchmarks share one template and pick an operand pair by the benchmark argument. The
// round trips instead run through all of TEXTS on each iteration, once with NUMERIC images and
// once with doubles.
struct BenchNumeric
{
    dtlDataValue mValue;
    stlUInt8     mBytes[DTL_NUMERIC_MAX_SIZE];

    // The default "0" gives result and scratch records a valid image from the start.
    explicit BenchNumeric( const char * aText = "0" )
    {
        stlErrorStack sErrorStack;

        STL_INIT_ERROR_STACK( &sErrorStack );
        dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &mValue );
        // Set after the record is initialized and before the parse, which writes through it. It
        // points into this same object, so a copied BenchNumeric would still refer to the
        // original's bytes.
        mValue.mValue = mBytes;
        (void)dtdToNumericFromString( aText, (stlInt64)strlen( aText ), DTL_NUMERIC_MAX_PRECISION,
                                      DTL_NOT_APPLICABLE, &mValue, &sErrorStack );
    }
};

/* Operand pairs: short money amounts, mixed signs, and full 38-digit values. */
const char * const LEFT_OPERANDS[] =
{
    "12345.67", "-98765.4321", "0.000123456789", "1234567890123456789012345678901234.5678",
};
// Paired with LEFT_OPERANDS by index: both arrays need the same length, and the DenseRange bounds
// below must follow it.
const char * const RIGHT_OPERANDS[] =
{
    "890.12", "4567.89", "-0.00000987654321", "9876543210987654321098765432109876.5432",
};

// No entry has more than 15 significant digits, so the "%.15g" of the double version can show each
// value in full.
const char * const TEXTS[] =
{
    "12345.67", "-98765.4321", "0.000123456789", "3.14159265358979", "-1.5E-7", "987654321012345",
    "100", "-0.5",
};
constexpr stlInt32 TEXT_COUNT = sizeof( TEXTS ) / sizeof( TEXTS[0] );

// The operation is a template argument, so each instance has its target fixed at compile time
// instead of fetching a pointer in the loop.
template <stlStatus ( *OP )( dtlDataValue *, dtlDataValue *, dtlDataValue *, stlErrorStack * )>
void BM_NumericBinary( benchmark::State & aState )
{
    BenchNumeric  sLeft( LEFT_OPERANDS[aState.range( 0 )] );
    BenchNumeric  sRight( RIGHT_OPERANDS[aState.range( 0 )] );
    BenchNumeric  sResult;
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        // The result has its own record, so the operands stay unchanged and each iteration does
        // the same work.
        benchmark::DoNotOptimize( OP( &sLeft.mValue, &sRight.mValue, &sResult.mValue, &sErrorStack ) );
        benchmark::DoNotOptimize( sResult.mBytes );
    }
}

void BM_NumericAddition( benchmark::State & aState ) { BM_NumericBinary<dtfNumericAddition>( aState ); }
void BM_NumericMultiplication( benchmark::State & aState ) { BM_NumericBinary<dtfNumericMultiplication>( aState ); }
void BM_NumericDivision( benchmark::State & aState ) { BM_NumericBinary<dtfNumericDivision>( aState ); }

// DenseRange includes both ends: 0, 1, 2 and 3, one run per operand pair.
BENCHMARK( BM_NumericAddition )->DenseRange( 0, 3 );
BENCHMARK( BM_NumericMultiplication )->DenseRange( 0, 3 );
BENCHMARK( BM_NumericDivision )->DenseRange( 0, 3 );

void BM_NumericToString( benchmark::State & aState )
{
    BenchNumeric  sValue( LEFT_OPERANDS[aState.range( 0 )] );
    stlErrorStack sErrorStack;
    stlChar       sText[DTL_NUMERIC_STRING_MAX_SIZE];
    stlInt64      sLength;

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( dtdToStringFromNumeric( &sValue.mValue, sizeof( sText ), sText, &sLength,
                                                          &sErrorStack ) );
        benchmark::DoNotOptimize( sText );
    }
}
BENCHMARK( BM_NumericToString )->DenseRange( 0, 3 );

/* One pass over the texts: parse each into an image and render it back. */
void BM_NumericTextRoundTrip( benchmark::State & aState )
{
    BenchNumeric  sValue;
    stlErrorStack sErrorStack;
    stlChar       sText[DTL_NUMERIC_STRING_MAX_SIZE];
    stlInt64      sLength;
    // Measured ahead of the loop because the parser needs a length; strlen is thus not part of the
    // time.
    stlInt64      sTextLengths[TEXT_COUNT];

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( stlInt32 i = 0; i < TEXT_COUNT; i++ )
    {
        sTextLengths[i] = (stlInt64)strlen( TEXTS[i] );
    }
    for( auto _ : aState )
    {
        for( stlInt32 i = 0; i < TEXT_COUNT; i++ )
        {
            (void)dtdToNumericFromString( TEXTS[i], sTextLengths[i], DTL_NUMERIC_MAX_PRECISION, DTL_NOT_APPLICABLE,
                                          &sValue.mValue, &sErrorStack );
            (void)dtdToStringFromNumeric( &sValue.mValue, sizeof( sText ), sText, &sLength, &sErrorStack );
            benchmark::DoNotOptimize( sText );
        }
    }
    // Counts texts, not passes: 1000 iterations report 8000 items. The double version counts the
    // same way, so the item rates compare directly.
    aState.SetItemsProcessed( aState.iterations() * TEXT_COUNT );
}
BENCHMARK( BM_NumericTextRoundTrip );

/* The same job for doubles with the C library. */
void BM_DoubleTextRoundTripStrtodSnprintf( benchmark::State & aState )
{
    char sText[32];

    for( auto _ : aState )
    {
        for( stlInt32 i = 0; i < TEXT_COUNT; i++ )
        {
            // No length is passed here, so finding the end of the text is part of the measured
            // time.
            double sReal = strtod( TEXTS[i], NULL );
            benchmark::DoNotOptimize( snprintf( sText, sizeof( sText ), "%.15g", sReal ) );
            benchmark::DoNotOptimize( sText );
        }
    }
    aState.SetItemsProcessed( aState.iterations() * TEXT_COUNT );
}
BENCHMARK( BM_DoubleTextRoundTripStrtodSnprintf );

} // namespace
