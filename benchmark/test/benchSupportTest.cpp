/*
 * Checks the support routines against fixed tables, properties such as staying in range, and a
 * second computation by strftime. The random tests also compare the seed afterwards, which shows
 * how many draws were made. The timestamp tests use the real clock, so they repeat or skip when a
 * second ends during a call. They share the routine's global cache, which lasts from one test to
 * the next in the same process. Several buffers are allocated at their exact size, so that a
 * memory checker can notice a write past the end.
 */
#include "benchSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace
{

/* ---------------------------------------------------------------- time */

struct benchDiffCase
{
    struct timespec mStart;
    struct timespec mEnd;
    // mDiff is what GetTimespecDiff should give and mDiff2 what GetTimespecDiff2 should give, both
    // in microseconds.
    double          mDiff;
    double          mDiff2;
};

TEST( BenchTimespecDiff, MicrosecondsWithAndWithoutNanoseconds )
{
    // In the first row the seconds differ by 1, or 1000000 us, and the nanoseconds by -500000000,
    // or -500000 us. The sum is 500000, while the version without nanoseconds stays at 1000000. In
    // the fourth row the end precedes the start, so both results are negative.
    const benchDiffCase sCases[] =
    {
        { { 1, 500000000 }, { 2, 0 },         500000.0,    1000000.0 },
        { { 0, 0 },         { 0, 1500 },      1.5,         0.0 },
        { { 10, 0 },        { 10, 999999999 }, 999999.999, 0.0 },
        { { 2, 0 },         { 1, 250000000 }, -750000.0,   -1000000.0 },
        { { 0, 0 },         { 86400, 0 },     86400e6,     86400e6 },
    };

    for( const benchDiffCase & sCase : sCases )
    {
        SCOPED_TRACE( testing::Message() << sCase.mStart.tv_sec << "." << sCase.mStart.tv_nsec
                      << " -> " << sCase.mEnd.tv_sec << "." << sCase.mEnd.tv_nsec );
        // This comparison allows a few units in the last place, which values like 999999.999 need
        // because a double cannot hold them exactly.
        EXPECT_DOUBLE_EQ( GetTimespecDiff( &sCase.mStart, &sCase.mEnd ), sCase.mDiff );
        EXPECT_DOUBLE_EQ( GetTimespecDiff2( &sCase.mStart, &sCase.mEnd ), sCase.mDiff2 );
    }
}

/* The local time of a second as glibc's strftime writes it. */
std::string benchStrftime( time_t aSec )
{
    // Converts afresh on every call and never reads the cache, so a stale cache entry cannot hide
    // in the expected text.
    struct tm sTm;
    char      sText[64];

    localtime_r( &aSec, &sTm );
    strftime( sText, sizeof( sText ), "%Y-%m-%d %H:%M:%S", &sTm );
    return sText;
}

class BenchTimestamp : public testing::Test
{
protected:
    void SetUp() override
    {
        /* A zone off UTC by a fraction of an hour shows local time is used. */
        setenv( "TZ", "XYZ-05:30", 1 );
        // localtime_r need not look at TZ again by itself, so the new zone is loaded here. In
        // POSIX notation a minus sign means east of UTC: midnight UTC reads 05:30.
        tzset();
    }
};

TEST_F( BenchTimestamp, MatchesStrftimeOfLocalTime )
{
    char   sBuffer[BENCH_TIMESTAMP_SIZE];
    time_t sBefore;
    time_t sAfter;
    int    sResult = 0;
    int    i;

    /* Retry when the clock ticks over a second boundary mid-call. */
    for( i = 0; i < 5; i++ )
    {
        sBefore = time( NULL );
        sResult = gettimestamp( sBuffer, sizeof( sBuffer ) );
        sAfter  = time( NULL );
        // Equal readings before and after prove which second gettimestamp saw.
        if( sBefore == sAfter )
        {
            break;
        }
    }
    // Five ticks in a row end the test here instead of comparing texts of different seconds.
    ASSERT_EQ( sBefore, sAfter );
    // Ten characters of date, a space and eight of time; the terminator is not counted.
    EXPECT_EQ( sResult, 19 );
    EXPECT_STREQ( sBuffer, benchStrftime( sBefore ).c_str() );
    EXPECT_EQ( cache_sec, (std::int64_t)sBefore );
}

TEST_F( BenchTimestamp, ShortBufferIsCutAndNeverOverrun )
{
    /* Exactly sized on the heap, so an overrun shows under the sanitizer. */
    const std::size_t sSizes[] = { 1, 10, BENCH_TIMESTAMP_SIZE - 1 };
    std::string       sFull;
    char              sWhole[BENCH_TIMESTAMP_SIZE];
    time_t            sBefore;
    int               i;

    // Size 1 leaves room for the terminator alone, 10 for nine characters, and 19 loses just the
    // last digit of the seconds.
    for( std::size_t sSize : sSizes )
    {
        SCOPED_TRACE( sSize );
        char * sBuffer = static_cast<char *>( malloc( sSize ) );
        for( i = 0; i < 5; i++ )
        {
            sBefore = time( NULL );
            // The result is the length of the full text, however much of it was cut.
            EXPECT_EQ( gettimestamp( sBuffer, sSize ), 19 );
            gettimestamp( sWhole, sizeof( sWhole ) );
            if( time( NULL ) == sBefore )
            {
                break;
            }
        }
        EXPECT_EQ( strlen( sBuffer ), sSize - 1 );
        // The short text must be a prefix of the whole one, which was taken within the same
        // second.
        EXPECT_EQ( std::string( sWhole, sSize - 1 ), sBuffer );
        free( sBuffer );
    }

    // snprintf permits a null buffer when the length is 0 and still returns the full length.
    EXPECT_EQ( gettimestamp( NULL, 0 ), 19 );
}

TEST_F( BenchTimestamp, CallsWithinOneSecondGiveTheSameText )
{
    char   sFirst[BENCH_TIMESTAMP_SIZE];
    char   sSecond[BENCH_TIMESTAMP_SIZE];
    time_t sBefore;
    int    i;

    for( i = 0; i < 5; i++ )
    {
        sBefore = time( NULL );
        gettimestamp( sFirst, sizeof( sFirst ) );
        gettimestamp( sSecond, sizeof( sSecond ) );
        if( time( NULL ) == sBefore )
        {
            break;
        }
    }
    EXPECT_STREQ( sFirst, sSecond );
}

TEST_F( BenchTimestamp, NewSecondIsConvertedAgain )
{
    char   sBuffer[BENCH_TIMESTAMP_SIZE];
    time_t sNow;

    /* A stale cache entry must not survive into a later second. */
    cache_sec = 0;
    // If the cache were wrongly reused, the zeroed fields would print as "1900-01-00 00:00:00",
    // which cannot match the current time.
    memset( &cache_datetime, 0, sizeof( cache_datetime ) );

    sNow = time( NULL );
    gettimestamp( sBuffer, sizeof( sBuffer ) );
    if( time( NULL ) != sNow )
    {
        GTEST_SKIP() << "clock ticked during the call";
    }
    EXPECT_STREQ( sBuffer, benchStrftime( sNow ).c_str() );
}

/* ----------------------------------------------------------- last name */

TEST( BenchLastname, ConcatenatesSyllablesOfHundredsTensUnits )
{
    // 371 splits into 3, 7 and 1, giving PRI, CALLY and OUGHT. Smaller numbers count as three
    // digits with leading zeros: 40 is 0, 4, 0, or BAR, PRES, BAR.
    const struct
    {
        int          mNum;
        const char * mName;
    } sCases[] =
    {
        { 0,   "BARBARBAR" },
        { 371, "PRICALLYOUGHT" },
        { 999, "EINGEINGEING" },
        { 5,   "BARBARESE" },
        { 40,  "BARPRESBAR" },
        { 618, "ANTIOUGHTATION" },
        /* Three five-letter syllables: the longest name fills all 16 bytes. */
        { 178, "OUGHTCALLYATION" },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mNum );
        char * sName = static_cast<char *>( malloc( BENCH_LAST_NAME_SIZE ) );
        EXPECT_EQ( Lastname( sCase.mNum, sName ), sName );
        EXPECT_STREQ( sName, sCase.mName );
        free( sName );
    }
}

TEST( BenchLastname, SyllablesAreTheStandardTen )
{
    const char * sExpected[10] =
    {
        "BAR", "OUGHT", "ABLE", "PRI", "PRES", "ESE", "ANTI", "CALLY", "ATION", "EING"
    };
    int i;

    for( i = 0; i < 10; i++ )
    {
        EXPECT_STREQ( gName[i], sExpected[i] ) << i;
    }
}

TEST( BenchLastname, NumberOutsideZeroTo999GivesEmptyName )
{
    // 1000 is the first number too large: 1000 / 100 is 10, one past the last syllable. For -1 the
    // units digit would be -1.
    const int sNums[] = { -1, -999, 1000, 123456 };

    for( int sNum : sNums )
    {
        // The old text shows that the call really writes an empty name and does not leave the
        // buffer untouched.
        char sName[BENCH_LAST_NAME_SIZE] = "SENTINEL";
        EXPECT_EQ( Lastname( sNum, sName ), sName );
        EXPECT_STREQ( sName, "" ) << sNum;
    }
}

/* -------------------------------------------------------------- random */

/* Expected values come from Python calling glibc's rand_r through ctypes and
 * applying the TPC-C formulas in Python's unbounded integers. */

TEST( BenchRandomNumber, MatchesRandROracle )
{
    // Each value is mMin plus the remainder of one draw by the width of the range. For seed 42 the
    // width is 201 and the remainder 122, so -100 + 122 gives 22. The numbers hold for glibc's
    // rand_r only.
    const struct
    {
        unsigned int mSeed;
        int          mMin;
        int          mMax;
        int          mValue;
        unsigned int mSeedAfter;
    } sCases[] =
    {
        { 0,          1,    6,          3,          2802067423u },
        { 1,          1,    6,          4,          662824084u },
        { 42,         -100, 100,        22,         3148160401u },
        { 123456789,  -100, 100,        -73,        3905459128u },
        { 4294967295u, 0,   2147483646, 1670702726, 646343466u },
    };

    for( const auto & sCase : sCases )
    {
        unsigned int sSeed = sCase.mSeed;
        SCOPED_TRACE( sCase.mSeed );
        EXPECT_EQ( RandomNumber( &sSeed, sCase.mMin, sCase.mMax ), sCase.mValue );
        EXPECT_EQ( sSeed, sCase.mSeedAfter );
    }
}

TEST( BenchRandomNumber, SingleValueRangeAlwaysGivesIt )
{
    unsigned int sSeed = 7;
    int          i;

    for( i = 0; i < 100; i++ )
    {
        // The width is 1, so every remainder is 0.
        EXPECT_EQ( RandomNumber( &sSeed, 5, 5 ), 5 );
    }
}

TEST( BenchRandomNumber, StaysInRangeAndReachesBothEnds )
{
    unsigned int sSeed = 2024;
    bool         sSeen[7] = { false };
    int          sValue;
    int          i;

    for( i = 0; i < 10000; i++ )
    {
        sValue = RandomNumber( &sSeed, -3, 3 );
        ASSERT_GE( sValue, -3 );
        ASSERT_LE( sValue, 3 );
        // Shifts -3..3 to the indexes 0..6. The seed is fixed, so on a given rand_r the outcome is
        // the same in every run.
        sSeen[sValue + 3] = true;
    }
    for( i = 0; i < 7; i++ )
    {
        EXPECT_TRUE( sSeen[i] ) << i - 3;
    }
}

TEST( BenchRandomNumber, ExtremeAndEmptyRangesDoNotTrap )
{
    unsigned int sSeed = 3;
    unsigned int sBefore;
    int          sValue;

    /* The whole int range: its width overflows an int. */
    sValue = RandomNumber( &sSeed, INT32_MIN, INT32_MAX );
    EXPECT_GE( sValue, INT32_MIN );

    /* max = min - 1 would divide by zero; an empty range gives min. */
    sBefore = sSeed;
    // The width is 4 - 5 + 1 = 0 here and -19 in the next call; both count as empty and must leave
    // the seed alone.
    EXPECT_EQ( RandomNumber( &sSeed, 5, 4 ), 5 );
    EXPECT_EQ( RandomNumber( &sSeed, 10, -10 ), 10 );
    EXPECT_EQ( sSeed, sBefore );
}

TEST( BenchNURand, ConstantsPerA )
{
    // These are the starting values of C_255, C_1023 and C_8191. The table in the next test
    // depends on them.
    EXPECT_EQ( GetCValue( 255 ), 1 );
    EXPECT_EQ( GetCValue( 1023 ), 2 );
    EXPECT_EQ( GetCValue( 8191 ), 3 );
}

TEST( BenchNURand, MatchesRandROracle )
{
    const struct
    {
        unsigned int mSeed;
        int          mA;
        int          mX;
        int          mY;
        int          mValue;
        unsigned int mSeedAfter;
    } sCases[] =
    {
        { 1,         255,  0,    999,    908,   2516284547u },
        { 42,        1023, 1,    3000,   2050,  2219150180u },
        { 123456789, 8191, 1,    100000, 31980, 2854729975u },
        { 2024,      255,  0,    0,      0,     3359024434u },
        /* random(x, y) negative: signed arithmetic would leave [x, y]
         * (-17 and -11); the unsigned sum and modulo keep it inside. */
        { 5,         255,  -10,  10,     8,     3849114727u },
        { 7,         255,  -10,  10,     -7,    2368046169u },
        { 99,        8191, -500, -400,   -402,  2958369237u },
    };

    for( const auto & sCase : sCases )
    {
        unsigned int sSeed = sCase.mSeed;
        SCOPED_TRACE( testing::Message() << "seed " << sCase.mSeed << " A " << sCase.mA );
        // For seed 5 the sum of the OR and C is -7. As an unsigned number that is 4294967289,
        // whose remainder by the width 21 is 18, and -10 + 18 gives the table's 8.
        EXPECT_EQ( NURand( &sSeed, sCase.mA, sCase.mX, sCase.mY ), sCase.mValue );
        EXPECT_EQ( sSeed, sCase.mSeedAfter );
    }
}

TEST( BenchNURand, UsesExactlyTwoDraws )
{
    unsigned int sSeed = 31337;
    unsigned int sTwice = 31337;

    // Two bare draws from the same starting seed give the state NURand must leave behind.
    rand_r( &sTwice );
    rand_r( &sTwice );
    NURand( &sSeed, 1023, 1, 3000 );
    EXPECT_EQ( sSeed, sTwice );
}

TEST( BenchNURand, StaysInRangeForEveryA )
{
    const struct
    {
        int mA;
        int mX;
        int mY;
    } sCases[] =
    {
        { 255,  0,   999 },
        { 1023, 1,   3000 },
        { 8191, 1,   100000 },
        { 255,  -50, 50 },
    };
    int i;

    for( const auto & sCase : sCases )
    {
        unsigned int sSeed = 11;
        // The last row has a negative lower bound, so it also covers sums that wrap around as
        // unsigned numbers.
        SCOPED_TRACE( sCase.mA );
        for( i = 0; i < 20000; i++ )
        {
            int sValue = NURand( &sSeed, sCase.mA, sCase.mX, sCase.mY );
            ASSERT_GE( sValue, sCase.mX );
            ASSERT_LE( sValue, sCase.mY );
        }
    }
}

TEST( BenchNURand, EmptyRangeGivesXWithoutDrawing )
{
    unsigned int sSeed = 9;

    // The constant is looked up before the range is checked, so A must be a known value even for
    // an empty range.
    EXPECT_EQ( NURand( &sSeed, 255, 10, 9 ), 10 );
    EXPECT_EQ( sSeed, 9u );
}

using BenchNURandDeathTest = testing::Test;

TEST_F( BenchNURandDeathTest, UnknownAPrintsAndAborts )
{
    unsigned int sSeed = 1;

    // In this style the child process runs the test program again from the start instead of
    // continuing from a plain fork.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    // The pattern is matched against the child's stderr. The parentheses are escaped because they
    // would otherwise form a group.
    EXPECT_DEATH( NURand( &sSeed, 100, 0, 999 ),
                  "^NURand: unexpected value \\(100\\) of A used\n" );
    EXPECT_DEATH( GetCValue( 0 ),
                  "^NURand: unexpected value \\(0\\) of A used\n" );
    // The sign counts: -8191 is not accepted in place of 8191.
    EXPECT_DEATH( GetCValue( -8191 ),
                  "^NURand: unexpected value \\(-8191\\) of A used\n" );
}

} // namespace
