#include "benchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::int32_t C_255  = 1;
std::int32_t C_1023 = 2;
std::int32_t C_8191 = 3;

const char gName[10][BENCH_NAME_SYLLABLE_SIZE] =
{
    "BAR", "OUGHT", "ABLE", "PRI", "PRES", "ESE", "ANTI", "CALLY", "ATION", "EING"
};

/* No second converted yet: time() never gives this value. */
std::int64_t cache_sec = INT64_MIN;
struct tm    cache_datetime;

static_assert( BENCH_LAST_NAME_SIZE == 16 );
static_assert( sizeof( "0000-00-00 00:00:00" ) == BENCH_TIMESTAMP_SIZE );

double GetTimespecDiff( const struct timespec * aStart,
                        const struct timespec * aEnd )
{
    return (double)( aEnd->tv_sec - aStart->tv_sec ) * 1000000.0 +
           (double)( aEnd->tv_nsec - aStart->tv_nsec ) / 1000.0;
}

double GetTimespecDiff2( const struct timespec * aStart,
                         const struct timespec * aEnd )
{
    return (double)( aEnd->tv_sec - aStart->tv_sec ) * 1000000.0;
}

int gettimestamp( char * aBuffer, std::size_t aLength )
{
    time_t    sNow = time( NULL );
    struct tm sLocal;

    /* Callers stamp many rows per second: convert each second once.
     * The cache is unlocked on purpose; a racing caller may get the
     * text of a neighbouring second. */
    if( (std::int64_t)sNow != cache_sec )
    {
        if( localtime_r( &sNow, &sLocal ) == NULL )
        {
            if( aLength > 0 )
            {
                aBuffer[0] = '\0';
            }
            return -1;
        }
        cache_datetime = sLocal;
        cache_sec      = (std::int64_t)sNow;
    }

    /* aLength is the whole buffer: snprintf never writes past it. */
    return snprintf( aBuffer,
                     aLength,
                     "%04d-%02d-%02d %02d:%02d:%02d",
                     cache_datetime.tm_year + 1900,
                     cache_datetime.tm_mon + 1,
                     cache_datetime.tm_mday,
                     cache_datetime.tm_hour,
                     cache_datetime.tm_min,
                     cache_datetime.tm_sec );
}

char * Lastname( int aNum, char * aName )
{
    const char * sSyllables[3];
    std::size_t  sOffset = 0;
    std::size_t  sLength;
    int          i;

    /* The digits index gName: anything outside 0..999 has no name. */
    if( ( aNum < 0 ) || ( aNum > 999 ) )
    {
        aName[0] = '\0';
        return aName;
    }

    sSyllables[0] = gName[aNum / 100];
    sSyllables[1] = gName[( aNum / 10 ) % 10];
    sSyllables[2] = gName[aNum % 10];

    for( i = 0; i < 3; i++ )
    {
        sLength = strlen( sSyllables[i] );
        memcpy( aName + sOffset, sSyllables[i], sLength );
        sOffset += sLength;
    }
    aName[sOffset] = '\0';

    return aName;
}

std::int32_t GetCValue( int aA )
{
    switch( aA )
    {
        case 255:
            return C_255;
        case 1023:
            return C_1023;
        case 8191:
            return C_8191;
        default:
            fprintf( stderr, "NURand: unexpected value (%d) of A used\n", aA );
            abort();
    }
}

int RandomNumber( unsigned int * aSeed, int aMin, int aMax )
{
    /* 64 bits: the width of [INT_MIN, INT_MAX] does not fit an int. */
    std::int64_t sRange = (std::int64_t)aMax - aMin + 1;

    if( sRange <= 0 )
    {
        return aMin;
    }

    return (int)( aMin + rand_r( aSeed ) % sRange );
}

int NURand( unsigned int * aSeed, int aA, int aX, int aY )
{
    std::int32_t  sC     = GetCValue( aA );
    std::int64_t  sRange = (std::int64_t)aY - aX + 1;
    std::int32_t  sLow;
    std::int32_t  sHigh;
    std::uint32_t sSum;

    if( sRange <= 0 )
    {
        return aX;
    }

    /* random(0, A) from the first draw, random(x, y) from the second. */
    sLow  = (std::int32_t)( rand_r( aSeed ) % ( (std::int64_t)aA + 1 ) );
    sHigh = (std::int32_t)( aX + rand_r( aSeed ) % sRange );

    /* Unsigned 32-bit sum and modulo keep a negative x inside [x, y]. */
    sSum = (std::uint32_t)( sLow | sHigh ) + (std::uint32_t)sC;

    return (int)( aX + (std::int64_t)( sSum % (std::uint64_t)sRange ) );
}
