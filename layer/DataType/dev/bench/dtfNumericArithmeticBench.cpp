/*
 * dtfNumericArithmeticBench.cpp: NUMERIC addition, multiplication and
 * division beside GCC's 128-bit decimal floating point on the same
 * operands.  Each benchmark walks a pool of operand pairs whose
 * coefficients have the argument's number of decimal digits, with random
 * signs and scales.  The decimal type keeps 34 digits, so operands of 35
 * to 38 digits reach it already rounded.
 */
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <benchmark/benchmark.h>
#include <dtd.h>

namespace
{

// Must be a power of two: the loops wrap with & ( POOL_SIZE - 1 ), so 63 is followed by 0.
constexpr stlInt32 POOL_SIZE = 64;

// One random number held in two forms: a NUMBER in mValue, whose bytes lie in mBytes, and the
// coefficient, scale and sign from which ToDecimal128 rebuilds the same number. mValue points into
// its own object, so a copy needs that pointer set again.
struct BenchOperand
{
    dtlDataValue       mValue;
    stlUInt8           mBytes[DTL_NUMERIC_MAX_SIZE];
    unsigned long long mHigh;      /* coefficient digits above the last 19 */
    unsigned long long mLow;       /* the last 19 */
    stlInt32           mScale;
    bool               mNegative;
};

struct BenchPool
{
    BenchOperand mLeft[POOL_SIZE];
    BenchOperand mRight[POOL_SIZE];
};

// Draws digits, scale and sign, then fills both forms from the same digit string. aDigits runs
// from 1 to 38. The order of the draws determines the numbers, so changing it changes every later
// operand from the same generator.
void MakeOperand( std::mt19937_64 & aRandom, stlInt32 aDigits, BenchOperand * aOperand )
{
    // The first digit is 1 to 9, which makes the digit count exact and keeps every operand
    // nonzero, so no division has a zero divisor.
    std::string   sDigits( 1, (char)( '1' + aRandom() % 9 ) );
    std::string   sText;
    stlErrorStack sErrorStack;

    while( (stlInt32)sDigits.size() < aDigits )
    {
        sDigits += (char)( '0' + aRandom() % 10 );
    }
    // Ranges from 0, all digits before the point, to aDigits, all after it.
    aOperand->mScale = (stlInt32)( aRandom() % ( (unsigned)aDigits + 1 ) );
    aOperand->mNegative = ( aRandom() & 1 ) != 0;

    // Nineteen decimal digits always fit an unsigned 64-bit integer, twenty may not. A 38-digit
    // coefficient splits into 19 and 19, a 20-digit one into 1 and 19.
    std::string sHigh = ( aDigits > 19 ) ? sDigits.substr( 0, aDigits - 19 ) : "0";
    std::string sLow = ( aDigits > 19 ) ? sDigits.substr( aDigits - 19 ) : sDigits;
    aOperand->mHigh = std::stoull( sHigh );
    aOperand->mLow = std::stoull( sLow );

    sText = aOperand->mNegative ? "-" : "";
    // "12345" with scale 2 becomes "123.45", with scale 5 ".12345" and with scale 0 "12345.".
    sText += sDigits.substr( 0, aDigits - aOperand->mScale ) + "." + sDigits.substr( aDigits - aOperand->mScale );

    STL_INIT_ERROR_STACK( &sErrorStack );
    dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &aOperand->mValue );
    aOperand->mValue.mValue = aOperand->mBytes;
    if( dtdToNumericFromString( sText.c_str(), (stlInt64)sText.size(), DTL_NUMERIC_MAX_PRECISION,
                                DTL_NOT_APPLICABLE, &aOperand->mValue, &sErrorStack ) != STL_SUCCESS )
    {
        // An operand that fails to parse ends the run, since timings on it would mean nothing.
        abort();
    }
}

/* The same pool for a digit count in every benchmark, so both sides see the same operands. */
const BenchPool & PoolFor( stlInt32 aDigits )
{
    // Indexed directly by digit count, so 38 is the highest allowed. Pools are made on first use
    // without any lock, so benchmarks that call this must run on a single thread.
    static BenchPool sPools[39];
    static bool      sMade[39];

    if( !sMade[aDigits] )
    {
        // The seed depends only on the digit count, so every run of the program draws the same
        // operands.
        std::mt19937_64 sRandom( 1000 + aDigits );
        for( stlInt32 i = 0; i < POOL_SIZE; i++ )
        {
            MakeOperand( sRandom, aDigits, &sPools[aDigits].mLeft[i] );
            MakeOperand( sRandom, aDigits, &sPools[aDigits].mRight[i] );
        }
        sMade[aDigits] = true;
    }
    return sPools[aDigits];
}

// The operation is a template argument, so each instance is bound to one function at compile time.
// It takes non-const operands, while PoolFor returns a const pool, hence the private copy.
template <stlStatus ( *OP )( dtlDataValue *, dtlDataValue *, dtlDataValue *, stlErrorStack * )>
void BM_NumericOp( benchmark::State & aState )
{
    BenchPool     sPool = PoolFor( (stlInt32)aState.range( 0 ) );
    stlUInt8      sBytes[DTL_NUMERIC_MAX_SIZE];
    dtlDataValue  sResult;
    stlErrorStack sErrorStack;
    stlInt32      i = 0;

    for( i = 0; i < POOL_SIZE; i++ )
    {
        // The copied values still point at the bytes of the shared pool; this turns them to the
        // copy's own bytes.
        sPool.mLeft[i].mValue.mValue = sPool.mLeft[i].mBytes;
        sPool.mRight[i].mValue.mValue = sPool.mRight[i].mBytes;
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &sResult );
    sResult.mValue = sBytes;
    i = 0;
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( OP( &sPool.mLeft[i].mValue, &sPool.mRight[i].mValue, &sResult, &sErrorStack ) );
        benchmark::DoNotOptimize( sBytes );
        i = ( i + 1 ) & ( POOL_SIZE - 1 );
    }
}

void BM_NumericAdd( benchmark::State & aState ) { BM_NumericOp<dtfNumericAddition>( aState ); }
void BM_NumericMul( benchmark::State & aState ) { BM_NumericOp<dtfNumericMultiplication>( aState ); }
void BM_NumericDiv( benchmark::State & aState ) { BM_NumericOp<dtfNumericDivision>( aState ); }

// Written to follow an arrow, as in BENCHMARK( ... )->DIGIT_COUNTS. 19 and 20 stand on either side
// of the point where a coefficient needs its high part. Any new count must lie between 1 and 38,
// the range of PoolFor.
#define DIGIT_COUNTS Arg( 1 )->Arg( 5 )->Arg( 10 )->Arg( 19 )->Arg( 20 )->Arg( 30 )->Arg( 38 )

BENCHMARK( BM_NumericAdd )->DIGIT_COUNTS;
BENCHMARK( BM_NumericMul )->DIGIT_COUNTS;
BENCHMARK( BM_NumericDiv )->DIGIT_COUNTS;

#if defined( __GNUC__ ) && !defined( __clang__ )
/* The compiler's 128-bit decimal (BID) type; clang has none. */
typedef float Decimal128 __attribute__( ( mode( TD ) ) );

// Rebuilds high * 10^19 + low, then applies scale and sign. For the digits 12345678901234567890
// the high part is 1 and the low part 2345678901234567890.
Decimal128 ToDecimal128( const BenchOperand & aOperand )
{
    Decimal128 sValue = (Decimal128)aOperand.mHigh * (Decimal128)10000000000000000000ULL +
                        (Decimal128)aOperand.mLow;
    // Powers of ten have a single significant digit, so the product stays exact up to 10^38, and
    // one division then shifts the point.
    Decimal128 sPower = 1;

    for( stlInt32 i = 0; i < aOperand.mScale; i++ )
    {
        sPower *= 10;
    }
    sValue /= sPower;
    return aOperand.mNegative ? -sValue : sValue;
}

enum class Decimal128Op { ADD, MUL, DIV };

// Mirrors BM_NumericOp on the same pool, with OP choosing the operator at compile time.
template <Decimal128Op OP>
void BM_Decimal128Op( benchmark::State & aState )
{
    const BenchPool & sPool = PoolFor( (stlInt32)aState.range( 0 ) );
    Decimal128        sLeft[POOL_SIZE];
    Decimal128        sRight[POOL_SIZE];
    Decimal128        sResult;
    stlInt32          i;

    for( i = 0; i < POOL_SIZE; i++ )
    {
        // Converted before the loop, so only the arithmetic is timed.
        sLeft[i] = ToDecimal128( sPool.mLeft[i] );
        sRight[i] = ToDecimal128( sPool.mRight[i] );
    }
    i = 0;
    for( auto _ : aState )
    {
        Decimal128 sA = sLeft[i];
        Decimal128 sB = sRight[i];
        // Passing the operands through DoNotOptimize stops the compiler from working out the
        // result ahead of time or moving it out of the loop.
        benchmark::DoNotOptimize( sA );
        benchmark::DoNotOptimize( sB );
        sResult = ( OP == Decimal128Op::ADD ) ? sA + sB : ( OP == Decimal128Op::MUL ) ? sA * sB : sA / sB;
        benchmark::DoNotOptimize( sResult );
        i = ( i + 1 ) & ( POOL_SIZE - 1 );
    }
}

void BM_Decimal128Add( benchmark::State & aState ) { BM_Decimal128Op<Decimal128Op::ADD>( aState ); }
void BM_Decimal128Mul( benchmark::State & aState ) { BM_Decimal128Op<Decimal128Op::MUL>( aState ); }
void BM_Decimal128Div( benchmark::State & aState ) { BM_Decimal128Op<Decimal128Op::DIV>( aState ); }

BENCHMARK( BM_Decimal128Add )->DIGIT_COUNTS;
BENCHMARK( BM_Decimal128Mul )->DIGIT_COUNTS;
BENCHMARK( BM_Decimal128Div )->DIGIT_COUNTS;
#endif

} // namespace
