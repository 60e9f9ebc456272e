/*
 * dtlCastBench.cpp: the per-row cost of CAST between NUMBER and BIGINT
 * beside the conversions they are held to: NUMBER to a 64-bit integer as
 * the ODBC fetch reads it, and a NUMBER set from an integer; NUMBER to a
 * double and to a float as the ODBC fetch reads them.
 */
#include <cstring>
#include <benchmark/benchmark.h>
#include <dtd.h>

namespace
{

// Mixes zero, signs, fractions and the largest 64-bit integer. Every integer part fits a BIGINT,
// so the integer conversions are not given an out-of-range value.
const char * const NUMBERS[] = { "0", "1", "-42", "123.45", "99999.999", "-0.000123", "1234567890123",
                                 "-987654321.123456789", "9223372036854775807", "-12.5" };
// Ten is not a power of two, so the loops wrap by comparing with the count instead of masking.
constexpr stlInt32 NUMBER_COUNT = sizeof( NUMBERS ) / sizeof( NUMBERS[0] );

// Holds both ends of the 64-bit range. The smallest is written as a subtraction because
// 9223372036854775808 does not fit a signed 64-bit literal.
const stlInt64 INTEGERS[] = { 0, 1, -42, 12345, 99999999, -1234567890123LL, 9223372036854775807LL,
                              -9223372036854775807LL - 1, 1000000, -7 };
constexpr stlInt32 INTEGER_COUNT = sizeof( INTEGERS ) / sizeof( INTEGERS[0] );

// The NUMBERS parsed once into NUMBER form for the benchmarks that read them. Each mValues entry
// points at the mImages entry of the same index, so the object must stay where it was built and
// not be copied.
struct Images
{
    dtlNumericValue mImages[NUMBER_COUNT];
    dtlDataValue    mValues[NUMBER_COUNT];

    Images()
    {
        stlErrorStack sStack;

        for( stlInt32 i = 0; i < NUMBER_COUNT; i++ )
        {
            STL_INIT_ERROR_STACK( &sStack );
            // Each value is given its own image as storage before the parse writes into it.
            mValues[i] = { DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, 0, &mImages[i] };
            (void)dtdToNumericFromString( NUMBERS[i], (stlInt64)strlen( NUMBERS[i] ), 38, DTL_NOT_APPLICABLE,
                                          &mValues[i], &sStack );
        }
    }
};

/* The core of the ODBC NUMBER to SQL_C_SBIGINT cell. */
void BM_NumberToInt64Conversion( benchmark::State & aState )
{
    Images        sImages;
    stlErrorStack sStack;
    stlInt64      sValue = 0;
    stlBool       sDropped;
    stlInt32      i = 0;

    STL_INIT_ERROR_STACK( &sStack );
    // One conversion an iteration, moving through the whole mix, so the reported time is an
    // average over easy and hard values.
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( dtlNumericToInt64( &sImages.mValues[i], &sValue, &sDropped, &sStack ) );
        benchmark::DoNotOptimize( sValue );
        // Index 9 is followed by 0.
        i = ( i + 1 == NUMBER_COUNT ) ? 0 : i + 1;
    }
    // One item an iteration, which makes the report show conversions per second as well as time.
    aState.SetItemsProcessed( aState.iterations() );
}

/* The cores of the ODBC NUMBER to SQL_C_DOUBLE and SQL_C_FLOAT cells. */
template <typename tValue, stlStatus ( *tConvert )( const dtlDataValue *, tValue *, stlErrorStack * )>
void BM_NumberToBinaryConversion( benchmark::State & aState )
{
    // The converter is a template argument, so the double and float runs share this loop and
    // differ only in the function called and the type of sValue.
    Images        sImages;
    stlErrorStack sStack;
    tValue        sValue = 0;
    stlInt32      i = 0;

    STL_INIT_ERROR_STACK( &sStack );
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( tConvert( &sImages.mValues[i], &sValue, &sStack ) );
        benchmark::DoNotOptimize( sValue );
        i = ( i + 1 == NUMBER_COUNT ) ? 0 : i + 1;
    }
    aState.SetItemsProcessed( aState.iterations() );
}

// Reads into a double; BM_NumberToFloatConversion does the same for a float.
void BM_NumberToDoubleConversion( benchmark::State & aState )
{
    BM_NumberToBinaryConversion<stlFloat64, dtlNumericToFloat64>( aState );
}

void BM_NumberToFloatConversion( benchmark::State & aState )
{
    BM_NumberToBinaryConversion<stlFloat32, dtlNumericToFloat32>( aState );
}

// Goes through the general CAST entry, with its argument array and type attributes, whereas
// BM_NumberToInt64Conversion calls the conversion directly. Both read the same NUMBERS, so the
// difference between the two shows the cost of that route.
void BM_CastNumberToBigInt( benchmark::State & aState )
{
    Images          sImages;
    stlErrorStack   sStack;
    stlInt64        sValue = 0;
    dtlDataValue    sResult = { DTL_TYPE_NATIVE_BIGINT, 8, 0, &sValue };
    dtlDataValue  * sArgs[1];
    // The first entry describes the NUMBER source with precision 38, the second the BIGINT result.
    dtlDataTypeAttr sAttrs[2] = { { 38, DTL_NOT_APPLICABLE, 0, 0 }, { DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, 0, 0 } };
    // The table is indexed by source type, then target type. It is read once, outside the timed
    // loop.
    dtlBuiltInFunc  sCast = dtlCastFunctionList[DTL_TYPE_NUMBER][DTL_TYPE_NATIVE_BIGINT];
    stlInt32        i = 0;

    STL_INIT_ERROR_STACK( &sStack );
    for( auto _ : aState )
    {
        // Only the pointer changes from row to row; the NUMBER itself is not copied.
        sArgs[0] = &sImages.mValues[i];
        benchmark::DoNotOptimize( sCast( 2, sArgs, &sResult, sAttrs, &gDtlNoNLSVector, NULL, &sStack ) );
        benchmark::DoNotOptimize( sValue );
        i = ( i + 1 == NUMBER_COUNT ) ? 0 : i + 1;
    }
    aState.SetItemsProcessed( aState.iterations() );
}

// Passes the integer by value and writes the result into sImage, so no source value or function
// table is involved. This is the direct counterpart of BM_CastBigIntToNumber, over the same
// INTEGERS.
void BM_NumericSetFromInteger( benchmark::State & aState )
{
    dtlNumericValue sImage;
    dtlDataValue    sResult = { DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, 0, &sImage };
    stlErrorStack   sStack;
    stlBool         sWithInfo;
    stlInt32        i = 0;

    STL_INIT_ERROR_STACK( &sStack );
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( dtlNumericSetValueFromInteger( INTEGERS[i], 38, DTL_NOT_APPLICABLE, 0, 0,
                                                                 DTL_NUMERIC_MAX_SIZE, &sResult, &sWithInfo,
                                                                 &gDtlNoNLSVector, NULL, &sStack ) );
        // Keeps the stored NUMBER from being discarded as an unused result.
        benchmark::DoNotOptimize( sImage );
        i = ( i + 1 == INTEGER_COUNT ) ? 0 : i + 1;
    }
    aState.SetItemsProcessed( aState.iterations() );
}

// The reverse direction through the CAST table, with sAttrs in the order source, then target.
void BM_CastBigIntToNumber( benchmark::State & aState )
{
    dtlNumericValue sImage;
    stlInt64        sInteger;
    // The source refers to sInteger by pointer and already has its length of 8, so it is set up
    // once and never touched in the loop.
    dtlDataValue    sSource = { DTL_TYPE_NATIVE_BIGINT, 8, 8, &sInteger };
    dtlDataValue    sResult = { DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, 0, &sImage };
    dtlDataValue  * sArgs[1] = { &sSource };
    dtlDataTypeAttr sAttrs[2] = { { 63, DTL_NOT_APPLICABLE, 0, 0 }, { 38, DTL_NOT_APPLICABLE, 0, 0 } };
    dtlBuiltInFunc  sCast = dtlCastFunctionList[DTL_TYPE_NATIVE_BIGINT][DTL_TYPE_NUMBER];
    stlErrorStack   sStack;
    stlInt32        i = 0;

    STL_INIT_ERROR_STACK( &sStack );
    for( auto _ : aState )
    {
        // Storing the next integer here changes what sSource presents to the cast.
        sInteger = INTEGERS[i];
        benchmark::DoNotOptimize( sCast( 2, sArgs, &sResult, sAttrs, &gDtlNoNLSVector, NULL, &sStack ) );
        benchmark::DoNotOptimize( sImage );
        i = ( i + 1 == INTEGER_COUNT ) ? 0 : i + 1;
    }
    aState.SetItemsProcessed( aState.iterations() );
}

} // namespace

// Registered together after the unnamed namespace, whose names remain visible in this file.
// Benchmarks run in registration order, so each direct conversion is reported ahead of the CAST it
// is compared with.
BENCHMARK( BM_NumberToInt64Conversion );
BENCHMARK( BM_NumberToDoubleConversion );
BENCHMARK( BM_NumberToFloatConversion );
BENCHMARK( BM_CastNumberToBigInt );
BENCHMARK( BM_NumericSetFromInteger );
BENCHMARK( BM_CastBigIntToNumber );
