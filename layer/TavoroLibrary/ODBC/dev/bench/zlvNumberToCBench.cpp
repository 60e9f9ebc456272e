/*
 * zlvNumberToCBench.cpp: the per-row cost of the number conversions a
 * fetch runs for every bound column: NUMBER to text, to SQL_NUMERIC_STRUCT
 * and to a 32-bit integer, DOUBLE to text, beside snprintf of the same
 * double.  Reported as values per second.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <zlDef.h>
#include <zlvConvert.h>

namespace
{

/* A statement with the connection parts the number conversions read. */
struct Fixture
{
    Fixture()
    {
        // The function-local static runs dtlInitialize once for the process, at the first Fixture,
        // however many times the benchmark library calls the functions that build one.
        static bool sInitialized = ( dtlInitialize() == STL_SUCCESS );
        (void)sInitialized;
        mDbc = new zlcDbc();
        mStmt = new zlsStmt();
        mDbc->mClientFuncVector = gDtlNoNLSVector;
        mStmt->mDbc = mDbc;
        memset( &mBlock, 0, sizeof( mBlock ) );
        // The same precision and scale that MakeNumbers passes when it builds the images, so the
        // block describes the column as the values were made.
        mBlock.mPrecision = 38;
        mBlock.mScale = DTL_NOT_APPLICABLE;
        // mNode points into this same object and the destructor deletes two raw pointers, so a
        // Fixture must not be copied: the copy would refer to the first one's block and both would
        // delete mDbc and mStmt.
        mNode.mBlock = &mBlock;
        mNode.mNext = NULL;
        memset( &mArd, 0, sizeof( mArd ) );
    }

    ~Fixture()
    {
        delete mStmt;
        delete mDbc;
    }

    zlcDbc            * mDbc;
    zlsStmt           * mStmt;
    zlcValueBlock       mBlock;
    zlcValueBlockNode   mNode;
    zldDescRec          mArd;
};

/* NUMBER images of a spread of magnitudes and digit counts. */
std::vector<dtlNumericValue> MakeNumbers( std::vector<stlInt64> * aLengths )
{
    const char * sTexts[] = { "0", "1", "-42", "123.45", "99999.999", "-0.000123", "3.14159265358979323846",
                              "1234567890123", "150000000000000000000", "-987654321.123456789" };
    // Sized once up front, because each sValue holds the address of its element; growing the
    // vector later would leave such addresses dangling.
    std::vector<dtlNumericValue> sImages( sizeof( sTexts ) / sizeof( sTexts[0] ) );
    stlErrorStack                sStack;

    for( size_t i = 0; i < sImages.size(); i++ )
    {
        // The length starts at 0 and is filled in by the conversion; it is pushed to aLengths at
        // the same index as the image.
        dtlDataValue sValue = { DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, 0, &sImages[i] };
        STL_INIT_ERROR_STACK( &sStack );
        (void)dtlGetNumericFromString( sTexts[i], (stlInt64)strlen( sTexts[i] ), 38, DTL_NOT_APPLICABLE,
                                       &sValue, &sStack );
        aLengths->push_back( sValue.mLength );
    }
    return sImages;
}

// Builds everything the conversion needs before the timed loop, so that an iteration costs only
// the ten calls and the resetting of their offset and error stack. The caller owns aTarget and
// must make it at least aBufferLength bytes.
void RunNumber( benchmark::State & aState, zlvSqlToCFunc aFunc, void * aTarget, stlInt64 aBufferLength )
{
    Fixture                      sFixture;
    std::vector<stlInt64>        sLengths;
    std::vector<dtlNumericValue> sImages = MakeNumbers( &sLengths );
    std::vector<dtlDataValue>    sValues;
    stlErrorStack                sStack;
    SQLLEN                       sIndicator;
    SQLRETURN                    sReturn;

    for( size_t i = 0; i < sImages.size(); i++ )
    {
        // The descriptors borrow the images, so sImages must stay alive and unresized for as long
        // as sValues is used.
        sValues.push_back( dtlDataValue{ DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, sLengths[i], &sImages[i] } );
    }
    sFixture.mArd.mOctetLength = aBufferLength;
    sFixture.mArd.mScale = 4;

    for( auto _ : aState )
    {
        for( dtlDataValue & sValue : sValues )
        {
            // Offset and error stack start afresh for each call, so no conversion sees what the
            // one before it left.
            stlInt64 sOffset = 0;
            STL_INIT_ERROR_STACK( &sStack );
            (void)aFunc( sFixture.mStmt, &sFixture.mNode, &sValue, &sOffset, aTarget, &sIndicator,
                         &sFixture.mArd, NULL, &sReturn, &sStack );
            benchmark::DoNotOptimize( sIndicator );
        }
    }
    // One iteration converts the whole set: 1000 iterations over the 10 images count as 10000
    // values.
    aState.SetItemsProcessed( aState.iterations() * (int64_t)sValues.size() );
}

void BM_NumberToChar( benchmark::State & aState )
{
    char sBuffer[64];
    RunNumber( aState, zlvSqlNumericToCChar, sBuffer, sizeof( sBuffer ) );
}

void BM_NumberToNumericStruct( benchmark::State & aState )
{
    SQL_NUMERIC_STRUCT sNumeric;
    RunNumber( aState, zlvSqlNumericToCNumeric, &sNumeric, sizeof( sNumeric ) );
}

void BM_NumberToSLong( benchmark::State & aState )
{
    stlInt64 sLong;
    RunNumber( aState, zlvSqlNumericToCSLong, &sLong, sizeof( sLong ) );
}

// Follows the texts of MakeNumbers in order and magnitude, so the two sets compare. The count must
// stay 10: sImages, the memcpy size and both item counts in the double benchmarks depend on it.
const double gDoubles[] = { 0.0, 1.0, -42.0, 123.45, 99999.999, -0.000123, 3.14159265358979,
                            1234567890123.0, 1.5e20, -987654321.123456 };

void BM_DoubleToChar( benchmark::State & aState )
{
    Fixture       sFixture;
    // A writable copy, since the value descriptor takes a pointer to non-const data and gDoubles
    // is const.
    double        sImages[10];
    char          sBuffer[64];
    stlErrorStack sStack;
    SQLLEN        sIndicator;
    SQLRETURN     sReturn;

    memcpy( sImages, gDoubles, sizeof( sImages ) );
    sFixture.mArd.mOctetLength = sizeof( sBuffer );
    for( auto _ : aState )
    {
        for( double & sImage : sImages )
        {
            // Unlike in RunNumber, the descriptor is built inside the timed loop, so its small
            // cost is part of the result.
            dtlDataValue sValue = { DTL_TYPE_NATIVE_DOUBLE, 8, 8, &sImage };
            stlInt64     sOffset = 0;
            STL_INIT_ERROR_STACK( &sStack );
            (void)zlvSqlDoubleToCChar( sFixture.mStmt, &sFixture.mNode, &sValue, &sOffset, sBuffer, &sIndicator,
                                       &sFixture.mArd, NULL, &sReturn, &sStack );
            benchmark::DoNotOptimize( sIndicator );
        }
    }
    aState.SetItemsProcessed( aState.iterations() * 10 );
}

/* The C library's rendering of the same doubles, for scale. */
void BM_SnprintfDouble( benchmark::State & aState )
{
    char sBuffer[64];

    for( auto _ : aState )
    {
        for( double sValue : gDoubles )
        {
            // Fifteen significant digits, with an exponent once the value needs it: 1.5e20 gives
            // 1.5E+20, while 1234567890123.0 is written out in full.
            benchmark::DoNotOptimize( snprintf( sBuffer, sizeof( sBuffer ), "%.15G", sValue ) );
        }
    }
    aState.SetItemsProcessed( aState.iterations() * 10 );
}

BENCHMARK( BM_NumberToChar );
BENCHMARK( BM_NumberToNumericStruct );
BENCHMARK( BM_NumberToSLong );
BENCHMARK( BM_DoubleToChar );
BENCHMARK( BM_SnprintfDouble );

} // namespace
