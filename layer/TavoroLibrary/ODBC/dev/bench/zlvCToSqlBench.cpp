/*
 * zlvCToSqlBench.cpp: the per-value cost of sending a parameter beside the
 * cost of fetching the same value back: C TIMESTAMP to TIMESTAMP and
 * back, SQL_NUMERIC_STRUCT to NUMBER and back, C DOUBLE to VARCHAR beside
 * DOUBLE to C text.  Each pair runs over the same values; reported as
 * values per second.
 */
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include <zlDef.h>
#include <zlvConvert.h>

namespace
{

/* A statement with the connection parts the conversions read, and an APD and an IPD record. */
struct Fixture
{
    // The function-local static runs dtlInitialize once per process, however many fixtures are
    // made. The conversions receive only the statement, so mStmt->mDbc has to be set for them to
    // reach the connection's function vectors. mNode points at mBlock inside this same object, so
    // a fixture is used in place and not copied.
    Fixture()
    {
        static bool sInitialized = ( dtlInitialize() == STL_SUCCESS );
        (void)sInitialized;
        mDbc = new zlcDbc();
        mStmt = new zlsStmt();
        mDbc->mClientFuncVector = gDtlNoNLSVector;
        mDbc->mDbFuncVector = gDtlNoNLSVector;
        mStmt->mDbc = mDbc;
        memset( &mBlock, 0, sizeof( mBlock ) );
        mBlock.mPrecision = 38;
        mBlock.mScale = 6;
        mNode.mBlock = &mBlock;
        mNode.mNext = NULL;
        memset( &mApd, 0, sizeof( mApd ) );
        memset( &mIpd, 0, sizeof( mIpd ) );
        // For timestamps, six fractional digits hold every entry of gTimestamps, whose nanoseconds
        // are all multiples of 1000. NUMBER runs replace this value through SetNumberTarget.
        mIpd.mPrecision = 6;
        mIpd.mLength = 64;
        mIpd.mOctetLength = 64;
    }

    ~Fixture()
    {
        // The statement goes first because it holds a pointer to the connection.
        delete mStmt;
        delete mDbc;
    }

    zlcDbc            * mDbc;
    zlsStmt           * mStmt;
    zlcValueBlock       mBlock;
    zlcValueBlockNode   mNode;
    zldDescRec          mApd;
    zldDescRec          mIpd;
};

// Edge dates are mixed with plain ones: leap days in 2024 and 2000, the day after a February
// without a 29th (2100), years 1 and 9999, the first Gregorian day (1582-10-15) and the last
// second of a signed 32-bit time_t (2038). The last field is the fraction in nanoseconds.
const SQL_TIMESTAMP_STRUCT gTimestamps[] =
{
    { 2024, 2, 29, 13, 45, 7, 123456000 }, { 1970, 1, 1, 0, 0, 0, 0 }, { 1999, 12, 31, 23, 59, 59, 999999000 },
    { 2038, 1, 19, 3, 14, 7, 0 }, { 1, 1, 1, 0, 0, 0, 1000 }, { 9999, 12, 31, 12, 0, 0, 500000000 },
    { 2000, 2, 29, 6, 30, 0, 0 }, { 1582, 10, 15, 1, 2, 3, 4000 }, { 2100, 3, 1, 23, 0, 0, 0 },
    { 1900, 1, 1, 0, 0, 1, 999000 }
};

const double gDoubles[] = { 0.0, 1.0, -42.0, 123.45, 99999.999, -0.000123, 3.14159265358979,
                            1234567890123.0, 1.5e20, -987654321.123456 };

/* 12345.678901, -0.5, 10^37, ... as SQL_NUMERIC_STRUCT with their APD scale. */
struct NumericSource
{
    // Decimal digits only, without sign or point, because MakeNumeric subtracts '0' from each
    // character unchecked. Up to 38 digits fit its 128-bit accumulator.
    const char * mMagnitude;
    // As in SQL_NUMERIC_STRUCT, 1 is positive and 0 is negative: { "42", 0, 0 } is -42.
    stlUInt8     mSign;
    // The value is the magnitude divided by 10^mScale, so "12345" with 2 is 123.45, and a negative
    // scale multiplies: "15" with -19 is 1.5e20.
    stlInt16     mScale;
};

// These follow gDoubles entry by entry, with more digits in the seventh and the last than the
// doubles there are written with.
const NumericSource gNumerics[] =
{
    { "0", 1, 0 }, { "1", 1, 0 }, { "42", 0, 0 }, { "12345", 1, 2 }, { "99999999", 1, 3 }, { "123", 0, 6 },
    { "314159265358979323846", 1, 20 }, { "1234567890123", 1, 0 }, { "15", 1, -19 }, { "987654321123456789", 0, 9 }
};

// Builds the magnitude as one integer and stores it lowest byte first, as SQL_NUMERIC_STRUCT
// requires: 12345 is 0x3039, giving val[0] = 0x39 and val[1] = 0x30. A 64-bit accumulator would
// overflow on "314159265358979323846". The struct's own scale stays 0; the real one travels
// separately in the APD record.
SQL_NUMERIC_STRUCT MakeNumeric( const NumericSource & aSource )
{
    SQL_NUMERIC_STRUCT sNumeric;
    unsigned __int128  sValue = 0;

    memset( &sNumeric, 0, sizeof( sNumeric ) );
    for( const char * c = aSource.mMagnitude; *c != '\0'; c++ )
    {
        sValue = sValue * 10 + (unsigned)( *c - '0' );
    }
    for( int i = 0; i < 16; i++ )
    {
        sNumeric.val[i] = (SQLCHAR)( sValue >> ( 8 * i ) );
    }
    sNumeric.sign = aSource.mSign;
    return sNumeric;
}

/* NUMBER(38,10): every NUMERIC source converts, so the pair compares values, not error reports. */
void SetNumberTarget( Fixture * aFixture )
{
    // Scale 10 leaves 28 digits before the point, enough for 1.5e20, which needs 21.
    aFixture->mIpd.mPrecision = 38;
    aFixture->mIpd.mScale = 10;
}

/* Sends every source through the member into a value of aType with room aSize. */
template <typename aSource>
void RunCToSql( benchmark::State & aState, zlvCToSqlFunc aFunc, const std::vector<aSource> & aSources,
                const std::vector<stlInt16> & aScales, dtlDataType aType, stlInt32 aSize )
{
    Fixture             sFixture;

    if( aType == DTL_TYPE_NUMBER )
    {
        SetNumberTarget( &sFixture );
    }
    std::vector<char>   sBuffer( aSize );
    // All sources are written into this one buffer, each over the one before; only the cost of
    // making them matters here.
    dtlDataValue        sValue = { aType, aSize, 0, sBuffer.data() };
    stlErrorStack       sStack;
    stlBool             sWithInfo;

    for( auto _ : aState )
    {
        for( size_t i = 0; i < aSources.size(); i++ )
        {
            // aScales is either empty, meaning scale 0 throughout, or parallel to aSources with
            // one scale per source.
            sFixture.mApd.mScale = aScales.empty() ? 0 : aScales[i];
            // The stack and the flag are reset for each value so that nothing reported for one
            // carries into the next; the reset is part of the timed cost.
            STL_INIT_ERROR_STACK( &sStack );
            sWithInfo = STL_FALSE;
            (void)aFunc( sFixture.mStmt, (void *)&aSources[i], NULL, &sFixture.mApd, &sFixture.mIpd, &sValue,
                         &sWithInfo, &sStack );
            benchmark::DoNotOptimize( sValue.mLength );
        }
    }
    // One iteration converts the whole set, so 1,000 iterations over 10 sources count as 10,000
    // items.
    aState.SetItemsProcessed( aState.iterations() * (int64_t)aSources.size() );
}

/* The server values the C-to-server direction makes, fetched back through the member into aTarget. */
template <typename aSource>
void RunSqlToC( benchmark::State & aState, zlvCToSqlFunc aMake, zlvSqlToCFunc aFunc,
                const std::vector<aSource> & aSources, const std::vector<stlInt16> & aScales, dtlDataType aType,
                stlInt32 aSize, void * aTarget, stlInt64 aTargetLength )
{
    Fixture                        sFixture;
    // Each value needs its own buffer, as all of them are kept for the timed loop. The buffers are
    // allocated in full up front, so the pointers stored in sValues stay valid while that vector
    // grows.
    std::vector<std::vector<char>> sBuffers( aSources.size(), std::vector<char>( aSize ) );
    std::vector<dtlDataValue>      sValues;
    stlErrorStack                  sStack;
    stlBool                        sWithInfo = STL_FALSE;
    SQLLEN                         sIndicator;
    SQLRETURN                      sReturn;

    if( aType == DTL_TYPE_NUMBER )
    {
        SetNumberTarget( &sFixture );
    }
    // The server values are made before timing starts, so only the fetch direction is measured.
    for( size_t i = 0; i < aSources.size(); i++ )
    {
        sValues.push_back( dtlDataValue{ aType, aSize, 0, sBuffers[i].data() } );
        sFixture.mApd.mScale = aScales.empty() ? 0 : aScales[i];
        STL_INIT_ERROR_STACK( &sStack );
        (void)aMake( sFixture.mStmt, (void *)&aSources[i], NULL, &sFixture.mApd, &sFixture.mIpd, &sValues[i],
                     &sWithInfo, &sStack );
    }
    // From here the same record describes the C target instead of the source. Without the reset,
    // the scale of the last source would remain, 9 in the case of gNumerics.
    sFixture.mApd.mOctetLength = aTargetLength;
    sFixture.mApd.mScale = 6;
    sFixture.mApd.mPrecision = 38;

    for( auto _ : aState )
    {
        for( dtlDataValue & sValue : sValues )
        {
            // The conversion takes the offset by pointer, so it starts at 0 for each value to read
            // that value from its beginning.
            stlInt64 sOffset = 0;
            STL_INIT_ERROR_STACK( &sStack );
            (void)aFunc( sFixture.mStmt, &sFixture.mNode, &sValue, &sOffset, aTarget, &sIndicator,
                         &sFixture.mApd, NULL, &sReturn, &sStack );
            benchmark::DoNotOptimize( sIndicator );
        }
    }
    aState.SetItemsProcessed( aState.iterations() * (int64_t)sValues.size() );
}

std::vector<SQL_TIMESTAMP_STRUCT> Timestamps()
{
    return std::vector<SQL_TIMESTAMP_STRUCT>( std::begin( gTimestamps ), std::end( gTimestamps ) );
}

// Scales are appended in the order of the returned values. The caller passes an empty vector,
// otherwise aScales[i] would no longer belong to value i.
std::vector<SQL_NUMERIC_STRUCT> Numerics( std::vector<stlInt16> * aScales )
{
    std::vector<SQL_NUMERIC_STRUCT> sNumerics;
    for( const NumericSource & sSource : gNumerics )
    {
        sNumerics.push_back( MakeNumeric( sSource ) );
        aScales->push_back( sSource.mScale );
    }
    return sNumerics;
}

void BM_CTimestampToTimestamp( benchmark::State & aState )
{
    RunCToSql( aState, zlvCTimestampToSqlTimestamp, Timestamps(), {}, DTL_TYPE_TIMESTAMP, DTL_TIMESTAMP_SIZE );
}

void BM_TimestampToCTimestamp( benchmark::State & aState )
{
    SQL_TIMESTAMP_STRUCT sTarget;
    RunSqlToC( aState, zlvCTimestampToSqlTimestamp, zlvSqlTimestampToCTimestamp, Timestamps(), {},
               DTL_TYPE_TIMESTAMP, DTL_TIMESTAMP_SIZE, &sTarget, sizeof( sTarget ) );
}

void BM_CNumericToNumber( benchmark::State & aState )
{
    std::vector<stlInt16> sScales;
    auto                  sNumerics = Numerics( &sScales );
    RunCToSql( aState, zlvCNumericToSqlNumeric, sNumerics, sScales, DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE );
}

void BM_NumberToCNumeric( benchmark::State & aState )
{
    std::vector<stlInt16> sScales;
    auto                  sNumerics = Numerics( &sScales );
    SQL_NUMERIC_STRUCT    sTarget;
    RunSqlToC( aState, zlvCNumericToSqlNumeric, zlvSqlNumericToCNumeric, sNumerics, sScales, DTL_TYPE_NUMBER,
               DTL_NUMERIC_MAX_SIZE, &sTarget, sizeof( sTarget ) );
}

void BM_CDoubleToVarChar( benchmark::State & aState )
{
    // The room of 64 bytes matches the mLength and mOctetLength the fixture puts in its IPD
    // record.
    RunCToSql( aState, zlvCDoubleToSqlVarChar,
               std::vector<double>( std::begin( gDoubles ), std::end( gDoubles ) ), {}, DTL_TYPE_VARCHAR, 64 );
}

void BM_DoubleToCChar( benchmark::State & aState )
{
    char sTarget[64];
    // The values are made as native doubles, not as the VARCHAR of the benchmark above, so each
    // half of this pair formats a binary double as text.
    RunSqlToC( aState, zlvCDoubleToSqlDouble, zlvSqlDoubleToCChar,
               std::vector<double>( std::begin( gDoubles ), std::end( gDoubles ) ), {}, DTL_TYPE_NATIVE_DOUBLE,
               DTL_NATIVE_DOUBLE_SIZE, sTarget, sizeof( sTarget ) );
}

// Benchmarks run in registration order, so each conversion is reported right before its
// counterpart.
BENCHMARK( BM_CTimestampToTimestamp );
BENCHMARK( BM_TimestampToCTimestamp );
BENCHMARK( BM_CNumericToNumber );
BENCHMARK( BM_NumberToCNumeric );
BENCHMARK( BM_CDoubleToVarChar );
BENCHMARK( BM_DoubleToCChar );

} // namespace
