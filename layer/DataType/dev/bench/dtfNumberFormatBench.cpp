/*
 * dtfNumberFormatBench.cpp: TO_CHAR under number format models, TO_NUMBER
 * reading, and NUMERIC-to-BIGINT comparison, each beside the C library
 * (or NUMERIC arithmetic) doing the nearest job.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <benchmark/benchmark.h>
#include <dtd.h>
#include <dtdNumeric.h>

namespace
{

const double DOUBLES[] = { 12345.678, -0.5, 98765.4321, 3.14159265358979, -1234567.891, 0.001234, 42.0, 7e5 };
// Must stay a power of two, because the loops wrap their index with & ( DOUBLE_COUNT - 1 ). With 8
// entries, i = 9 picks entry 1.
constexpr int DOUBLE_COUNT = sizeof( DOUBLES ) / sizeof( DOUBLES[0] );

// A format model parsed once, in the constructor, so that the timed loops measure only its use.
// The error stack lives beside it for the calls that follow.
struct BenchFormat
{
    dtfNumberFormatInfo mInfo;
    stlErrorStack       mErrorStack;

    // aToNumber picks the parser for reading text instead of writing it. Both fill the same mInfo,
    // and the matching functions must then be used with it.
    BenchFormat( dtlDataType aType, const char * aModel, bool aToNumber = false )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        if( aToNumber )
        {
            (void)dtfGetNumberFormatInfoForToNumber( aType, aModel, (stlInt64)strlen( aModel ), &mInfo,
                                                     sizeof( mInfo ), NULL, NULL, &mErrorStack );
        }
        else
        {
            (void)dtfGetNumberFormatInfoForToChar( aType, aModel, (stlInt64)strlen( aModel ), &mInfo,
                                                   sizeof( mInfo ), NULL, NULL, &mErrorStack );
        }
    }
};

// Times the rendering function that the parsed model holds, called directly through mInfo. sData
// points at sValue, so changing sValue is all it takes to present the next number.
void RenderDoubles( benchmark::State & aState, const char * aModel )
{
    BenchFormat  sFormat( DTL_TYPE_NATIVE_DOUBLE, aModel );
    stlFloat64   sValue;
    dtlDataValue sData;
    stlChar      sText[80];
    stlInt64     sLength;
    int          i = 0;

    dtlInitDataValue( DTL_TYPE_NATIVE_DOUBLE, 8, &sData );
    sData.mValue = &sValue;
    sData.mLength = 8;
    for( auto _ : aState )
    {
        sValue = DOUBLES[i++ & ( DOUBLE_COUNT - 1 )];
        benchmark::DoNotOptimize( sFormat.mInfo.mToCharFunc( &sData, &sFormat.mInfo, sizeof( sText ), sText,
                                                             &sLength, NULL, NULL, &sFormat.mErrorStack ) );
        // Makes the compiler treat the text buffer as read, so the writes into it are kept.
        benchmark::DoNotOptimize( sText );
    }
}

// The baseline walks the same values in the same order, but hands snprintf its format on every
// call, whereas RenderDoubles works from a model parsed beforehand.
void SnprintfDoubles( benchmark::State & aState, const char * aFormat )
{
    char sText[80];
    int  i = 0;

    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( snprintf( sText, sizeof( sText ), aFormat, DOUBLES[i++ & ( DOUBLE_COUNT - 1 )] ) );
        benchmark::DoNotOptimize( sText );
    }
}

// Ten integer positions leave space for the longest value in DOUBLES, which has seven integer
// digits. Two decimals match the "%.2f" of the baseline.
void BM_ToCharDoublePlain( benchmark::State & aState ) { RenderDoubles( aState, "9999999999.99" ); }
BENCHMARK( BM_ToCharDoublePlain );

void BM_ToCharDoublePlainSnprintf( benchmark::State & aState ) { SnprintfDoubles( aState, "%.2f" ); }
BENCHMARK( BM_ToCharDoublePlainSnprintf );

// Scientific form with two decimals. The baseline's "%.2E" turns 12345.678 into 1.23E+04.
void BM_ToCharDoubleEEEE( benchmark::State & aState ) { RenderDoubles( aState, "9.99EEEE" ); }
BENCHMARK( BM_ToCharDoubleEEEE );

void BM_ToCharDoubleEEEESnprintf( benchmark::State & aState ) { SnprintfDoubles( aState, "%.2E" ); }
BENCHMARK( BM_ToCharDoubleEEEESnprintf );

/* NUMBER values of up to eight hexadecimal digits under XXXXXXXX. */
const char * const HEXA_NUMBERS[] = { "255", "65535", "123456789", "4000000000", "1", "3735928559", "48879", "7" };
// The values of HEXA_NUMBERS in the same order, so change both arrays together. Each fits eight
// hexadecimal digits: 255 is FF and 3735928559 is DEADBEEF. Eight entries suit the & 7 in the
// loops.
const unsigned long long HEXA_INTEGERS[] = { 255, 65535, 123456789, 4000000000ULL, 1, 3735928559ULL, 48879, 7 };

// Times hexadecimal rendering of NUMBERs. Parsing the decimal strings happens before the loop and
// stays out of the measurement.
void BM_ToCharNumberHexa( benchmark::State & aState )
{
    BenchFormat   sFormat( DTL_TYPE_NUMBER, "XXXXXXXX" );
    dtlDataValue  sValues[8];
    stlUInt8      sBytes[8][DTL_NUMERIC_MAX_SIZE];
    stlChar       sText[16];
    stlInt64      sLength;
    int           i = 0;

    for( int j = 0; j < 8; j++ )
    {
        dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &sValues[j] );
        // Each value gets its own row of sBytes; one shared buffer would leave every entry holding
        // the last number.
        sValues[j].mValue = sBytes[j];
        (void)dtdToNumericFromString( HEXA_NUMBERS[j], (stlInt64)strlen( HEXA_NUMBERS[j] ), 38, DTL_NOT_APPLICABLE,
                                      &sValues[j], &sFormat.mErrorStack );
    }
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( sFormat.mInfo.mToCharFunc( &sValues[i++ & 7], &sFormat.mInfo, sizeof( sText ),
                                                             sText, &sLength, NULL, NULL, &sFormat.mErrorStack ) );
        benchmark::DoNotOptimize( sText );
    }
}
BENCHMARK( BM_ToCharNumberHexa );

// %llX writes upper-case digits without leading zeros, from native integers that need no decimal
// conversion.
void BM_ToCharNumberHexaSnprintf( benchmark::State & aState )
{
    char sText[32];
    int  i = 0;

    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( snprintf( sText, sizeof( sText ), "%llX", HEXA_INTEGERS[i++ & 7] ) );
        benchmark::DoNotOptimize( sText );
    }
}
BENCHMARK( BM_ToCharNumberHexaSnprintf );

/* TO_NUMBER: the text read under its model, then parsed into a NUMBER. */
const char * const NUMBER_TEXTS[] = { "12,345.67", "-98,765.43", "0.12", "3,141.59", "-1.50", "987,654.32",
                                      "100.00", "-0.50" };

// Both steps are timed: the text is first read under the model into sLiteral, then that literal is
// parsed into a NUMBER. sLength carries the literal's length from the first call to the second.
void BM_ToNumberScanAndParse( benchmark::State & aState )
{
    // The model has seven integer positions with group commas and two decimals, enough for
    // "987,654.32", the longest integer part in NUMBER_TEXTS.
    BenchFormat  sFormat( DTL_TYPE_NUMBER, "9,999,999.99", true );
    dtlDataValue sTexts[8];
    stlChar      sLiteral[32];
    stlInt64     sLength;
    stlUInt8     sBytes[DTL_NUMERIC_MAX_SIZE];
    dtlDataValue sResult;
    int          i = 0;

    for( int j = 0; j < 8; j++ )
    {
        dtlInitDataValue( DTL_TYPE_VARCHAR, 32, &sTexts[j] );
        // The values point straight at the constant strings, with no copy made, so these texts may
        // only be read.
        sTexts[j].mValue = (void *)NUMBER_TEXTS[j];
        sTexts[j].mLength = (stlInt64)strlen( NUMBER_TEXTS[j] );
    }
    dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &sResult );
    // One result buffer serves every iteration and is overwritten each time.
    sResult.mValue = sBytes;
    for( auto _ : aState )
    {
        (void)dtfGetNumberLiteralFromString( &sTexts[i++ & 7], &sFormat.mInfo, sLiteral, &sLength, NULL, NULL,
                                             &sFormat.mErrorStack );
        benchmark::DoNotOptimize( dtdToNumericFromString( sLiteral, sLength, 38, DTL_NOT_APPLICABLE, &sResult,
                                                          &sFormat.mErrorStack ) );
    }
}
BENCHMARK( BM_ToNumberScanAndParse );

// The numbers of NUMBER_TEXTS without their commas, in the same order. strtod stops at a comma and
// would read "12,345.67" as 12.
const char * const PLAIN_TEXTS[] = { "12345.67", "-98765.43", "0.12", "3141.59", "-1.50", "987654.32", "100.00",
                                     "-0.50" };

void BM_ToNumberStrtod( benchmark::State & aState )
{
    int i = 0;

    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( strtod( PLAIN_TEXTS[i++ & 7], NULL ) );
    }
}
BENCHMARK( BM_ToNumberStrtod );

/* NUMBER against BIGINT, beside one NUMERIC subtraction of the same pair. */
const char * const COMPARE_NUMBERS[] = { "123456789", "-5000000000000", "42.5", "9223372036854775807",
                                         "-17", "1000000", "3.75", "-999999999999" };
// Paired by index with COMPARE_NUMBERS. Three pairs are equal, and the others differ by one or
// less, so the size of the numbers alone does not decide. The less-than answer is true only for
// 3.75 against 4.
const stlInt64 COMPARE_BIGINTS[] = { 123456789, -5000000000001LL, 42, INT64_MAX, -18, 999999, 4, -999999999999LL };

// The eight pairs in each form the two benchmarks need: NUMBER, BIGINT, and the BIGINT turned into
// a NUMBER. The values point into arrays of the same object, so a copied ComparePairs would still
// refer to the original's storage.
struct ComparePairs
{
    dtlDataValue  mNumbers[8];
    dtlDataValue  mBigIntNumbers[8];
    dtlDataValue  mBigInts[8];
    stlUInt8      mBytes[8][DTL_NUMERIC_MAX_SIZE];
    stlUInt8      mBigIntBytes[8][DTL_NUMERIC_MAX_SIZE];
    stlInt64      mIntegers[8];
    stlErrorStack mErrorStack;

    ComparePairs()
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        for( int j = 0; j < 8; j++ )
        {
            dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &mNumbers[j] );
            mNumbers[j].mValue = mBytes[j];
            (void)dtdToNumericFromString( COMPARE_NUMBERS[j], (stlInt64)strlen( COMPARE_NUMBERS[j] ), 38,
                                          DTL_NOT_APPLICABLE, &mNumbers[j], &mErrorStack );
            dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &mBigIntNumbers[j] );
            // Converted here once, so the subtraction benchmark does not pay for turning a BIGINT
            // into a NUMBER.
            mBigIntNumbers[j].mValue = mBigIntBytes[j];
            (void)dtdToNumericFromInt64( COMPARE_BIGINTS[j], 38, 0, &mBigIntNumbers[j], &mErrorStack );
            mIntegers[j] = COMPARE_BIGINTS[j];
            dtlInitDataValue( DTL_TYPE_NATIVE_BIGINT, 8, &mBigInts[j] );
            // A BIGINT value refers to its integer by pointer, so the integer is kept in mIntegers
            // for as long as the pairs live.
            mBigInts[j].mValue = &mIntegers[j];
            mBigInts[j].mLength = 8;
        }
    }
};

// Times the mixed-type less-than, with no conversion done by the benchmark itself.
void BM_CompareNumberToBigInt( benchmark::State & aState )
{
    ComparePairs   sPairs;
    // The table is indexed by left type, right type and operator. Looking it up before the loop
    // leaves only the call to be timed.
    dtlBuiltInFunc sLessThan = dtlCompOperArg2FuncList[DTL_TYPE_NUMBER][DTL_TYPE_NATIVE_BIGINT]
                                                      [DTL_COMP_OPER_LESS_THAN];
    stlUInt8       sAnswer;
    dtlDataValue   sResult;
    dtlDataValue * sArgs[2];
    int            i = 0;

    dtlInitDataValue( DTL_TYPE_BOOLEAN, 1, &sResult );
    sResult.mValue = &sAnswer;
    for( auto _ : aState )
    {
        sArgs[0] = &sPairs.mNumbers[i & 7];
        // The index moves on only here, after the left operand was taken, so both sides come from
        // the same pair.
        sArgs[1] = &sPairs.mBigInts[i++ & 7];
        benchmark::DoNotOptimize( sLessThan( 2, sArgs, &sResult, NULL, NULL, NULL, &sPairs.mErrorStack ) );
        benchmark::DoNotOptimize( sAnswer );
    }
}
BENCHMARK( BM_CompareNumberToBigInt );

// The yardstick for the comparison: one subtraction per pair, both operands already being NUMBERs.
void BM_CompareNumberToBigIntSubtraction( benchmark::State & aState )
{
    ComparePairs sPairs;
    stlUInt8     sBytes[DTL_NUMERIC_MAX_SIZE];
    dtlDataValue sResult;
    int          i = 0;

    dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &sResult );
    sResult.mValue = sBytes;
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( dtfNumericSubtraction( &sPairs.mNumbers[i & 7], &sPairs.mBigIntNumbers[i & 7],
                                                         &sResult, &sPairs.mErrorStack ) );
        // Advanced in a statement of its own, because the call above uses i in two arguments,
        // whose evaluation order is not fixed.
        i++;
        benchmark::DoNotOptimize( sBytes );
    }
}
BENCHMARK( BM_CompareNumberToBigIntSubtraction );

} // namespace
