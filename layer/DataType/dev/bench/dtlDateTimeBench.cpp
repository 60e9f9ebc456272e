/*
 * dtlDateTimeBench.cpp: a TIMESTAMP rendered by the compiled model
 * 'YYYY-MM-DD HH24:MI:SS.FF6' and read back by it, beside glibc's strftime
 * (plus the fraction) and strptime.  Each side starts from its own stored
 * form: the image (microseconds from Julian day 0) here, a time_t there.
 * Also the bare breakdown of an image into its fields beside gmtime_r.
 */
#include <cstdio>
#include <cstring>
#include <ctime>
#include <benchmark/benchmark.h>
#include <dtfDateTime.h>

namespace
{

// Measures rendering, parsing and breaking down timestamps, each beside a glibc routine doing
// similar work. Samples builds one table holding the same instants as images, as time_t with
// microseconds, and as text, and GetSamples shares it among the benchmarks. Format compiles the
// model once per benchmark, outside the timed loop. The benchmarks walk the table cyclically, one
// entry per iteration, so that the timing covers varied dates rather than one. The Value variants
// go through the general data value functions instead, which need dtlInitialize and a function
// vector first.
const char * const BENCH_MODEL = "YYYY-MM-DD HH24:MI:SS.FF6";

/* Timestamps spread over four centuries, as images and as time_t with microseconds. */
struct Samples
{
    // Must stay a power of two: the loops wrap their index with & ( COUNT - 1 ).
    static const int COUNT = 1024;
    stlInt64 mImage[COUNT];
    time_t   mSeconds[COUNT];
    int      mMicro[COUNT];
    // Each text is 26 characters plus the NUL: 19 for date and time, then a point and six digits.
    // The parsing benchmarks pass that 26 as a constant.
    char     mText[COUNT][32];

    Samples()
    {
        stlUInt64 sSeed = 88172645463325252ULL;
        for( int i = 0; i < COUNT; i++ )
        {
            // An xorshift step; from a nonzero seed it never reaches zero, and the fixed seed
            // gives the same samples on each run.
            sSeed ^= sSeed << 13; sSeed ^= sSeed >> 7; sSeed ^= sSeed << 17;
            // The modulus is 146100 days in microseconds. The result is never negative, so the
            // division and remainder below split it into whole seconds and 0..999999 microseconds.
            stlInt64 sUnix = (stlInt64)( sSeed % STL_UINT64_C( 12623040000000000 ) );   /* 1970 .. 2370 */
            // Moves the count from the Unix epoch to the image's own starting point.
            mImage[i]   = sUnix + DTL_EPOCH_TIMESTAMP;
            mSeconds[i] = (time_t)( sUnix / 1000000 );
            mMicro[i]   = (int)( sUnix % 1000000 );

            struct tm sTm;
            gmtime_r( &mSeconds[i], &sTm );
            size_t sLength = strftime( mText[i], sizeof( mText[i] ), "%Y-%m-%d %H:%M:%S", &sTm );
            snprintf( mText[i] + sLength, sizeof( mText[i] ) - sLength, ".%06d", mMicro[i] );
        }
    }
};

const Samples & GetSamples()
{
    // Built on the first call, which the benchmarks make before their timed loop.
    static Samples sSamples;
    return sSamples;
}

struct Format
{
    // The buffer is used as a dtlDateTimeFormatInfo through a cast, so it needs an alignment that
    // a plain character array does not promise.
    alignas( 8 ) stlChar mBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];

    Format()
    {
        stlErrorStack sErrorStack;
        STL_INIT_ERROR_STACK( &sErrorStack );
        // Both calls write the same buffer, the one for parsing last; Info() hands out what it
        // holds after the two.
        dtlGetDateTimeFormatInfoForToChar( DTL_TYPE_TIMESTAMP, BENCH_MODEL, strlen( BENCH_MODEL ), mBuffer,
                                           sizeof( mBuffer ), NULL, NULL, &sErrorStack );
        dtlGetDateTimeFormatInfoForToDateTime( DTL_TYPE_TIMESTAMP, BENCH_MODEL, strlen( BENCH_MODEL ), STL_TRUE,
                                               mBuffer, sizeof( mBuffer ), NULL, NULL, &sErrorStack );
    }
    // Points into this object, so it is valid only as long as the Format lives.
    dtlDateTimeFormatInfo * Info() { return (dtlDateTimeFormatInfo *)mBuffer; }
};

// A session offset of zero, in line with the sample texts, which gmtime_r produced in UTC.
stlInt32 BenchGmtOffset( void * ) { return 0; }

} // namespace

/* Image -> broken-down time -> text. */
static void BM_RenderTimestamp( benchmark::State & aState )
{
    const Samples & sSamples = GetSamples();
    Format          sFormat;
    stlErrorStack   sErrorStack;
    stlChar         sText[64];
    stlInt64        sLength = 0;
    int             i = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        dtlExpTime sExpTime;
        stlInt32   sFraction;

        // Splits the image into calendar fields and a separate fraction; the renderer then takes
        // both.
        dtdTimestamp2dtlExpTime( sSamples.mImage[i], &sExpTime, &sFraction, &sErrorStack );
        dtfDateTimeToChar( sFormat.Info(), &sExpTime, sFraction, NULL, sizeof( sText ), sText, &sLength, NULL, NULL,
                           &sErrorStack );
        benchmark::DoNotOptimize( sText );
        benchmark::DoNotOptimize( sLength );
        // Steps through the samples and wraps: 1023 + 1 = 1024, and 1024 & 1023 is 0.
        i = ( i + 1 ) & ( Samples::COUNT - 1 );
    }
}
BENCHMARK( BM_RenderTimestamp );

/* time_t -> gmtime_r -> strftime, then the fraction. */
static void BM_RenderTimestampStrftime( benchmark::State & aState )
{
    const Samples & sSamples = GetSamples();
    char            sText[64];
    int             i = 0;

    for( auto _ : aState )
    {
        struct tm sTm;
        gmtime_r( &sSamples.mSeconds[i], &sTm );
        size_t sLength = strftime( sText, sizeof( sText ), "%Y-%m-%d %H:%M:%S", &sTm );
        // strftime has no conversion for microseconds, so they are appended where its 19
        // characters end.
        snprintf( sText + sLength, sizeof( sText ) - sLength, ".%06d", sSamples.mMicro[i] );
        benchmark::DoNotOptimize( sText );
        i = ( i + 1 ) & ( Samples::COUNT - 1 );
    }
}
BENCHMARK( BM_RenderTimestampStrftime );

/* The whole value operation: the vector's format through the type's ToString. */
static void BM_RenderTimestampValue( benchmark::State & aState )
{
    const Samples & sSamples = GetSamples();
    Format          sFormat;
    stlErrorStack   sErrorStack;
    stlChar         sText[64];
    stlInt64        sLength = 0;
    stlInt64        sImage;
    // The record points at sImage, so storing a new image there changes the value without
    // rebuilding the record.
    dtlDataValue    sValue = { DTL_TYPE_TIMESTAMP, 8, 8, &sImage };
    dtlFuncVector   sVector = {};
    int             i = 0;

    dtlInitialize();
    // This is a copy, so it has to be taken after dtlInitialize; later changes to the global would
    // not reach it.
    sVector = gDtlNoNLSVector;
    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        sImage = sSamples.mImage[i];
        dtlToStringDataValue( &sValue, 6, 0, sizeof( sText ), sText, &sLength, &sVector, NULL, &sErrorStack );
        benchmark::DoNotOptimize( sText );
        i = ( i + 1 ) & ( Samples::COUNT - 1 );
    }
}
BENCHMARK( BM_RenderTimestampValue );

/* Text -> broken-down time -> image. */
static void BM_ParseTimestamp( benchmark::State & aState )
{
    const Samples & sSamples = GetSamples();
    Format          sFormat;
    stlErrorStack   sErrorStack;
    dtlFuncVector   sVector = {};
    int             i = 0;

    // The only callback supplied; the other members stay zero from the initializer.
    sVector.mGetGMTOffsetFunc = BenchGmtOffset;
    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        // Cleared on each pass, so no field is carried over from the previous sample.
        dtlExpTime sExpTime = {};
        stlInt32   sFraction = 0;
        stlInt32   sZone = 0;
        stlInt64   sImage;

        dtfToDateTimeFromString( DTL_TYPE_TIMESTAMP, sSamples.mText[i], 26, sFormat.Info(), &sExpTime, &sFraction,
                                 &sZone, &sVector, NULL, &sErrorStack );
        // The second half of the work: the parsed fields and the fraction are put back together as
        // one image.
        dtdDtlExpTime2Timestamp( &sExpTime, sFraction, 6, &sImage, &sErrorStack );
        benchmark::DoNotOptimize( sImage );
        i = ( i + 1 ) & ( Samples::COUNT - 1 );
    }
}
BENCHMARK( BM_ParseTimestamp );

/* Text -> strptime -> timegm, then the fraction. */
static void BM_ParseTimestampStrptime( benchmark::State & aState )
{
    const Samples & sSamples = GetSamples();
    int             i = 0;

    for( auto _ : aState )
    {
        // strptime sets only the fields its format covers, while timegm reads the structure
        // afterwards, so it must start from zero.
        struct tm    sTm = {};
        const char * sRest = strptime( sSamples.mText[i], "%Y-%m-%d %H:%M:%S", &sTm );
        long         sMicro = 0;

        // strptime returns NULL on a mismatch, which must be ruled out before looking for the
        // point.
        if( ( sRest != NULL ) && ( *sRest == '.' ) )
        {
            for( sRest++; ( *sRest >= '0' ) && ( *sRest <= '9' ); sRest++ )
            {
                // The sum is in microseconds only because the samples have exactly six digits:
                // ".000042" gives 42.
                sMicro = sMicro * 10 + ( *sRest - '0' );
            }
        }
        // Reads the fields as UTC, as the samples were written; mktime would apply the local time
        // zone.
        time_t sSeconds = timegm( &sTm );
        benchmark::DoNotOptimize( sSeconds );
        benchmark::DoNotOptimize( sMicro );
        i = ( i + 1 ) & ( Samples::COUNT - 1 );
    }
}
BENCHMARK( BM_ParseTimestampStrptime );

/* The whole value operation from text. */
static void BM_ParseTimestampValue( benchmark::State & aState )
{
    const Samples & sSamples = GetSamples();
    Format          sFormat;
    stlErrorStack   sErrorStack;
    stlInt64        sImage;
    // The parsed image lands in sImage through this pointer, which is why sImage is what the loop
    // keeps alive.
    dtlDataValue    sValue = { DTL_TYPE_TIMESTAMP, 8, 0, &sImage };
    dtlFuncVector   sVector;
    stlBool         sWithInfo;
    int             i = 0;

    dtlInitialize();
    sVector = gDtlNoNLSVector;
    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        dtlSetValueFromString( DTL_TYPE_TIMESTAMP, sSamples.mText[i], 26, 6, DTL_NOT_APPLICABLE, 0, 0, 8, &sValue,
                               &sWithInfo, &sVector, NULL, &sVector, NULL, &sErrorStack );
        benchmark::DoNotOptimize( sImage );
        i = ( i + 1 ) & ( Samples::COUNT - 1 );
    }
}
BENCHMARK( BM_ParseTimestampValue );

/* Image -> year, month and day (and the time of day), as a fetch into a date structure does. */
static void BM_DateBreakdown( benchmark::State & aState )
{
    const Samples & sSamples = GetSamples();
    int             i = 0;

    for( auto _ : aState )
    {
        stlInt32 sYear, sMonth, sDay, sHour, sMinute, sSecond;
        dtlGetTimeInfoFromDate( &sSamples.mImage[i], &sYear, &sMonth, &sDay, &sHour, &sMinute, &sSecond, NULL );
        // Adding all six fields makes each of them needed, so none of the breakdown can be
        // optimized away.
        benchmark::DoNotOptimize( sYear + sMonth + sDay + sHour + sMinute + sSecond );
        i = ( i + 1 ) & ( Samples::COUNT - 1 );
    }
}
BENCHMARK( BM_DateBreakdown );

/* time_t -> gmtime_r, the same breakdown in glibc. */
static void BM_DateBreakdownGmtime( benchmark::State & aState )
{
    const Samples & sSamples = GetSamples();
    int             i = 0;

    for( auto _ : aState )
    {
        struct tm sTm;
        gmtime_r( &sSamples.mSeconds[i], &sTm );
        // The whole structure is kept, so glibc's side also has to deliver its fields.
        benchmark::DoNotOptimize( sTm );
        i = ( i + 1 ) & ( Samples::COUNT - 1 );
    }
}
BENCHMARK( BM_DateBreakdownGmtime );
