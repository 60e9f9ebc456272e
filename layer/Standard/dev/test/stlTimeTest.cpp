/*
 * stlTimeTest.cpp: the clock and broken-down times against the C library
 * (localtime_r, gmtime_r, mktime) in several zones, across DST changes and
 * before 1970; time strings, sleeps and periodic timers.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>

namespace
{

// Checks times counted in microseconds since 1970 against the C library. The zone tests switch TZ,
// break a time down with stl and with localtime_r() or gmtime_r(), and compare the results field
// by field; the interesting moments are the offset changes, which are searched for with the C
// library itself. Fixed tables cover dates before 1970, time strings and overflow. The clock and
// sleep tests measure against clock_gettime(), and the timer tests take the ticks with
// sigtimedwait() while the signal is blocked. TZ and the signal mask outlive a single test, so the
// fixtures restore them.
constexpr stlInt64 USEC = 1000000;

/* Sets TZ for one test and puts the previous zone back afterwards. */
class TimeZoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char * sOld = getenv( "TZ" );

        // An unset TZ and an empty one mean different things, so the absence is remembered apart
        // from the text.
        mHadTz = ( sOld != NULL );
        if( mHadTz )
        {
            // Copies the text, because the pointer from getenv() may no longer hold after
            // setenv().
            mOldTz = sOld;
        }
    }

    void TearDown() override
    {
        if( mHadTz )
        {
            setenv( "TZ", mOldTz.c_str(), 1 );
        }
        else
        {
            unsetenv( "TZ" );
        }
        // The C library keeps the zone it read last, so changing the variable is not enough to
        // bring the old zone back.
        tzset();
    }

    /* Named zones need the zone files; rule strings never do. */
    static bool HasZone( const char * aZone )
    {
        std::string sPath = std::string( "/usr/share/zoneinfo/" ) + aZone;

        // A name without a slash is taken to be a rule string, which the C library can read
        // without a file.
        if( strchr( aZone, '/' ) == NULL || access( sPath.c_str(), R_OK ) == 0 )
        {
            return true;
        }
        printf( "zone %s is not installed: skipped\n", aZone );
        return false;
    }

    // tzset() has to follow the change, because localtime_r() is not required to look at TZ again.
    static void UseZone( const char * aZone )
    {
        setenv( "TZ", aZone, 1 );
        tzset();
    }

    bool        mHadTz = false;
    std::string mOldTz;
};

/* Whole seconds below the time (floor), as the C library counts them. */
time_t FloorSeconds( stlTime aTime )
{
    stlInt64 sSeconds = aTime / USEC;

    // Division cuts toward zero, so a negative remainder means the quotient is one too high. For
    // -1 the quotient is 0 and the remainder -1, giving second -1. For -1000000 the remainder is 0
    // and the quotient -1 stays.
    if( ( aTime % USEC ) < 0 )
    {
        sSeconds--;
    }
    return (time_t)sSeconds;
}

// The microseconds come separately because struct tm has no field for them. The other fields
// compare directly, so stlExpTime counts months from 0 and years from 1900 as struct tm does.
void ExpectSameAsTm( const stlExpTime & aExp, const struct tm & aTm, stlInt64 aMicro, stlTime aTime )
{
    SCOPED_TRACE( "time " + std::to_string( aTime ) );
    EXPECT_EQ( aExp.mMicroSecond, aMicro );
    EXPECT_EQ( aExp.mSecond, aTm.tm_sec );
    EXPECT_EQ( aExp.mMinute, aTm.tm_min );
    EXPECT_EQ( aExp.mHour, aTm.tm_hour );
    EXPECT_EQ( aExp.mDay, aTm.tm_mday );
    EXPECT_EQ( aExp.mMonth, aTm.tm_mon );
    EXPECT_EQ( aExp.mYear, aTm.tm_year );
    EXPECT_EQ( aExp.mWeekDay, aTm.tm_wday );
    EXPECT_EQ( aExp.mYearDay, aTm.tm_yday );
    EXPECT_EQ( aExp.mIsDst, aTm.tm_isdst );
    EXPECT_EQ( aExp.mGMTOffset, aTm.tm_gmtoff );
}

/* Local breakdown equals localtime_r, and mktime of it gives the second back. */
void CheckLocal( stlTime aTime )
{
    stlExpTime sExp;
    struct tm  sTm;
    time_t     sSeconds = FloorSeconds( aTime );

    stlMakeExpTimeByLocalTz( &sExp, aTime );
    ASSERT_NE( localtime_r( &sSeconds, &sTm ), nullptr );
    // With the seconds rounded down, the rest lies between 0 and 999999 also before 1970: for -1
    // it is -1 + 1000000 = 999999.
    ExpectSameAsTm( sExp, sTm, aTime - (stlInt64)sSeconds * USEC, aTime );

    struct tm sBack;
    memset( &sBack, 0, sizeof( sBack ) );
    sBack.tm_sec   = sExp.mSecond;
    sBack.tm_min   = sExp.mMinute;
    sBack.tm_hour  = sExp.mHour;
    sBack.tm_mday  = sExp.mDay;
    sBack.tm_mon   = sExp.mMonth;
    sBack.tm_year  = sExp.mYear;
    // When clocks go back, one hour of local time occurs twice. The DST flag tells mktime() which
    // of the two is meant; without it the way back could land on the other one.
    sBack.tm_isdst = sExp.mIsDst;
    EXPECT_EQ( mktime( &sBack ), sSeconds ) << "time " << aTime;
}

void CheckGmt( stlTime aTime )
{
    stlExpTime sExp;
    struct tm  sTm;
    time_t     sSeconds = FloorSeconds( aTime );

    stlMakeExpTimeByGMT( &sExp, aTime );
    ASSERT_NE( gmtime_r( &sSeconds, &sTm ), nullptr );
    ExpectSameAsTm( sExp, sTm, aTime - (stlInt64)sSeconds * USEC, aTime );
    // ExpectSameAsTm() only shows that both sides agree, so the offset is also checked against 0
    // itself.
    EXPECT_EQ( sExp.mGMTOffset, 0 );
}

/* Seconds where the zone's UTC offset changes in [aFrom, aTo), found by the C library. */
std::vector<time_t> FindOffsetChanges( time_t aFrom, time_t aTo )
{
    std::vector<time_t> sChanges;
    struct tm           sTm;
    long                sPrev;

    localtime_r( &aFrom, &sTm );
    sPrev = sTm.tm_gmtoff;
    // Samples the offset once an hour, so a change is noticed if the offset still differs at the
    // next sample.
    for( time_t sHour = aFrom + 3600; sHour < aTo; sHour += 3600 )
    {
        localtime_r( &sHour, &sTm );
        if( sTm.tm_gmtoff == sPrev )
        {
            continue;
        }
        /* the change lies in (sHour - 3600, sHour]: bisect to the second */
        time_t sLow = sHour - 3600;
        time_t sHigh = sHour;
        // sLow keeps the old offset and sHigh a different one. Each pass halves the gap, so the
        // 3600 seconds are down to one after at most 12 passes, and sHigh is the first second
        // after the change.
        while( sHigh - sLow > 1 )
        {
            time_t    sMid = sLow + ( sHigh - sLow ) / 2;
            struct tm sMidTm;
            localtime_r( &sMid, &sMidTm );
            if( sMidTm.tm_gmtoff == sPrev )
            {
                sLow = sMid;
            }
            else
            {
                sHigh = sMid;
            }
        }
        sChanges.push_back( sHigh );
        // sTm still holds the sample at sHour, because the search used its own sMidTm.
        sPrev = sTm.tm_gmtoff;
    }
    return sChanges;
}

// In rule strings the sign is the reverse of the usual one: EST5 lies five hours west of UTC and
// gives -18000 seconds, while <+1030>-10:30 lies east and gives 37800.
const char * const gZones[] =
{
    "UTC0",
    "EST5EDT,M3.2.0,M11.1.0",        /* rule string: needs no zone files */
    "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
    "America/New_York",
    "Europe/Berlin",
    "Europe/London",
    "Australia/Lord_Howe",            /* half-hour DST */
    "Asia/Kolkata",
    "Pacific/Chatham",
    "America/Sao_Paulo",
    "Pacific/Apia",                   /* skipped a whole day in 2011 */
};

TEST_F( TimeZoneTest, LocalBreakdownMatchesLocaltimeAtEveryOffsetChange )
{
    for( const char * sZone : gZones )
    {
        SCOPED_TRACE( sZone );
        if( !HasZone( sZone ) )
        {
            continue;
        }
        UseZone( sZone );

        /* 1960 to 1963, 1969 to 1971, 2011 to 2012 and 2021 to 2022 */
        const time_t sRanges[][2] =
        {
            { -315619200, -220924800 },
            { -31536000, 31536000 },
            { 1293840000, 1356998400 },
            { 1609459200, 1672531200 },
        };
        // Counts the checked times so that a zone in which the search found no change does not
        // pass unnoticed.
        stlInt32 sChecked = 0;

        for( const auto & sRange : sRanges )
        {
            for( time_t sChange : FindOffsetChanges( sRange[0], sRange[1] ) )
            {
                // The steps sit one microsecond and one second around the change. For a change at
                // second 1615705200, -1 gives 1615705199999999, the last microsecond with the old
                // offset, and 0 the first with the new one.
                for( stlInt64 sDelta : { -USEC - 1, -USEC, -1L, 0L, 1L, USEC - 1, USEC } )
                {
                    CheckLocal( (stlTime)sChange * USEC + sDelta );
                    sChecked++;
                }
            }
        }
        // These two zones keep one offset through the ranges above, so for them an empty result is
        // right.
        if( strcmp( sZone, "UTC0" ) != 0 && strcmp( sZone, "Asia/Kolkata" ) != 0 )
        {
            /* a DST zone must have given edges to check */
            EXPECT_GT( sChecked, 0 );
        }
    }
}

TEST_F( TimeZoneTest, LocalAndGmtBreakdownsMatchTheCLibraryOverCenturies )
{
    /* from 1901 to 2106 in uneven steps, so hours, days and microseconds vary */
    const stlTime sFrom = (stlTime)-2145916800 * USEC;
    // This bound lies above 2^32 seconds, 4294967296, so a count of seconds kept in 32 bits would
    // give wrong dates near the end.
    const stlTime sTo   = (stlTime)4354819200 * USEC;
    // One step is 88633.123457 seconds. The loop takes 23 of them at once, about 23.6 days, which
    // makes roughly 3200 times for each zone.
    const stlTime sStep = (stlTime)( 86400 + 37 * 60 + 13 ) * USEC + 123457;

    for( const char * sZone : gZones )
    {
        SCOPED_TRACE( sZone );
        if( !HasZone( sZone ) )
        {
            continue;
        }
        UseZone( sZone );

        for( stlTime sTime = sFrom; sTime < sTo; sTime += sStep * 23 )
        {
            CheckLocal( sTime );
            CheckGmt( sTime );
            // One fault would tend to repeat at thousands of times, so the test stops at the first
            // time that fails.
            if( HasFailure() )
            {
                return;
            }
        }
    }
}

struct GmtCase
{
    stlTime  mTime;
    stlInt32 mYear;     /* since 1900 */
    stlInt32 mMonth;    /* 0 .. 11 */
    stlInt32 mDay;
    stlInt32 mHour;
    stlInt32 mMinute;
    stlInt32 mSecond;
    stlInt32 mMicro;
    stlInt32 mWeekDay;
    stlInt32 mYearDay;
};

TEST( stlMakeExpTimeByGMT, BreaksTimesOnBothSidesOf1970DownWithMicrosecondsInRange )
{
    // 86400000001 is one day and one microsecond, so it falls on 2 January. -1000001 rounds down
    // to second -2 and leaves 999999 microseconds, hence 23:59:58.999999. The year 2000 has a 29
    // February because it divides by 400. The last entry is the final microsecond of the year
    // 9999, which is 8099 + 1900.
    const GmtCase sCases[] =
    {
        { 0,                      70, 0, 1, 0, 0, 0, 0, 4, 0 },
        { 86400000001LL,          70, 0, 2, 0, 0, 0, 1, 5, 1 },
        { -1,                     69, 11, 31, 23, 59, 59, 999999, 3, 364 },
        { -999999,                69, 11, 31, 23, 59, 59, 1, 3, 364 },
        { -1000000,               69, 11, 31, 23, 59, 59, 0, 3, 364 },
        { -1000001,               69, 11, 31, 23, 59, 58, 999999, 3, 364 },
        { 951782400LL * USEC,     100, 1, 29, 0, 0, 0, 0, 2, 59 },   /* 2000-02-29 */
        { -2208988800LL * USEC,   0, 0, 1, 0, 0, 0, 0, 1, 0 },       /* 1900-01-01 */
        { 253402300799999999LL,   8099, 11, 31, 23, 59, 59, 999999, 5, 364 },
    };

    for( const GmtCase & sCase : sCases )
    {
        stlExpTime sExp;

        SCOPED_TRACE( "time " + std::to_string( sCase.mTime ) );
        stlMakeExpTimeByGMT( &sExp, sCase.mTime );
        EXPECT_EQ( sExp.mYear, sCase.mYear );
        EXPECT_EQ( sExp.mMonth, sCase.mMonth );
        EXPECT_EQ( sExp.mDay, sCase.mDay );
        EXPECT_EQ( sExp.mHour, sCase.mHour );
        EXPECT_EQ( sExp.mMinute, sCase.mMinute );
        EXPECT_EQ( sExp.mSecond, sCase.mSecond );
        EXPECT_EQ( sExp.mMicroSecond, sCase.mMicro );
        EXPECT_EQ( sExp.mWeekDay, sCase.mWeekDay );
        EXPECT_EQ( sExp.mYearDay, sCase.mYearDay );
        EXPECT_EQ( sExp.mIsDst, 0 );
        EXPECT_EQ( sExp.mGMTOffset, 0 );
    }
}

TEST_F( TimeZoneTest, TimeStringIsLocalTimeCutTo26Characters )
{
    struct Case
    {
        const char * mZone;
        stlTime      mTime;
        const char * mText;
    };
    // Second 1615705200 is 07:00 UTC, which would be 02:00 in the EST5EDT zone. Clocks go forward
    // at that moment, so the text jumps from 01:59:59.999999 to 03:00:00.000000.
    const Case sCases[] =
    {
        { "UTC0",                   0,                         "1970-01-01 00:00:00.000000" },
        { "UTC0",                   -1,                        "1969-12-31 23:59:59.999999" },
        { "UTC0",                   1234567890123456LL,        "2009-02-13 23:31:30.123456" },
        { "EST5EDT,M3.2.0,M11.1.0", 0,                         "1969-12-31 19:00:00.000000" },
        { "EST5EDT,M3.2.0,M11.1.0", 1615705200LL * USEC - 1,   "2021-03-14 01:59:59.999999" },
        { "EST5EDT,M3.2.0,M11.1.0", 1615705200LL * USEC,       "2021-03-14 03:00:00.000000" },
        /* a five-digit year does not fit: the text is cut, never overrun */
        { "UTC0",                   253402300800LL * USEC,     "10000-01-01 00:00:00.00000" },
    };

    for( const Case & sCase : sCases )
    {
        stlChar sBuffer[STL_TIME_STRING_SIZE + 8];

        SCOPED_TRACE( std::string( sCase.mZone ) + " " + std::to_string( sCase.mTime ) );
        UseZone( sCase.mZone );
        // Filling the buffer first makes a write past STL_TIME_STRING_SIZE visible: the byte right
        // behind it must still be 'Z'.
        memset( sBuffer, 'Z', sizeof( sBuffer ) );
        stlMakeTimeString( sCase.mTime, sBuffer );
        EXPECT_STREQ( sBuffer, sCase.mText );
        EXPECT_EQ( sBuffer[STL_TIME_STRING_SIZE], 'Z' );
    }
}

TEST( stlPutAnsiTime, ScalesSecondsToMicrosecondsAndRefusesOverflow )
{
    struct Case
    {
        stlInt64  mSeconds;
        stlStatus mStatus;
        stlTime   mTime;
    };
    // The largest 64-bit value is 9223372036854775807. 9223372036854 seconds times 1000000 stays
    // below it, and one second more goes above it.
    const Case sCases[] =
    {
        { 1,                        STL_SUCCESS, 1000000 },
        { 0,                        STL_SUCCESS, 0 },
        { -1,                       STL_SUCCESS, -1000000 },
        { 9223372036854LL,          STL_SUCCESS, 9223372036854000000LL },
        { 9223372036855LL,          STL_FAILURE, 0 },
        { -9223372036855LL,         STL_FAILURE, 0 },
        { STL_INT64_MAX,            STL_FAILURE, 0 },
    };

    for( const Case & sCase : sCases )
    {
        stlErrorStack sErrorStack;
        // 77 is no expected result, so the check also shows that a refused value sets the output
        // to 0 instead of leaving it alone.
        stlTime       sTime = 77;

        SCOPED_TRACE( sCase.mSeconds );
        STL_INIT_ERROR_STACK( &sErrorStack );
        EXPECT_EQ( stlPutAnsiTime( &sTime, sCase.mSeconds, &sErrorStack ), sCase.mStatus );
        EXPECT_EQ( sTime, sCase.mTime );
        if( sCase.mStatus == STL_FAILURE )
        {
            EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), STL_ERRCODE_OUT_OF_RANGE );
        }
    }
}

TEST( stlNow, IsTheWallClockInMicroseconds )
{
    struct timespec sBefore;
    struct timespec sAfter;

    clock_gettime( CLOCK_REALTIME, &sBefore );
    stlTime sNow = stlNow();
    clock_gettime( CLOCK_REALTIME, &sAfter );

    // The two readings enclose the call. Nanoseconds are cut to whole microseconds, so equal
    // values are allowed on both sides. A clock set back in between would break the order.
    EXPECT_GE( sNow, (stlTime)sBefore.tv_sec * USEC + sBefore.tv_nsec / 1000 );
    EXPECT_LE( sNow, (stlTime)sAfter.tv_sec * USEC + sAfter.tv_nsec / 1000 );
}

TEST( stlSleep, WaitsAtLeastTheGivenTime )
{
    struct timespec sBefore;
    struct timespec sAfter;

    // The monotonic clock is used because a change of the wall clock must not alter the measured
    // time.
    clock_gettime( CLOCK_MONOTONIC, &sBefore );
    EXPECT_EQ( stlSleep( 20000 ), 0 );
    clock_gettime( CLOCK_MONOTONIC, &sAfter );

    // The nanosecond part may be negative and still adds up: from 1.99 to 2.01 seconds it is
    // 1000000 - 980000 = 20000 microseconds.
    stlInt64 sElapsed = ( sAfter.tv_sec - sBefore.tv_sec ) * USEC +
                        ( sAfter.tv_nsec - sBefore.tv_nsec ) / 1000;
    EXPECT_GE( sElapsed, 20000 );

    // This call has no result to compare, so the test shows only that it returns.
    stlBusyWait();
    stlUInt64 sTick = stlGetCpuTick();
    EXPECT_GT( stlGetCpuTick(), sTick );
}

/* Blocks a real-time signal in this thread so that sigtimedwait can take the timer's ticks. */
class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SIGRTMIN is looked up at run time, so the number is worked out here and not as a
        // constant.
        mSignalNo = SIGRTMIN + 2;
        sigemptyset( &mSet );
        sigaddset( &mSet, mSignalNo );
        // The block must be in place before a timer starts, since the default action of a
        // real-time signal ends the process.
        pthread_sigmask( SIG_BLOCK, &mSet, &mOldMask );
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    void TearDown() override
    {
        struct timespec sNoWait = { 0, 0 };

        // Takes the ticks still pending, without waiting, before the old mask returns. A leftover
        // one would be delivered as soon as the signal is unblocked and would end the test
        // program.
        while( sigtimedwait( &mSet, NULL, &sNoWait ) > 0 )
        {
        }
        pthread_sigmask( SIG_SETMASK, &mOldMask, NULL );
    }

    stlInt32      mSignalNo;
    sigset_t      mSet;
    sigset_t      mOldMask;
    stlErrorStack mErrorStack;
};

TEST_F( TimerTest, PeriodicTimerSignalsRepeatedlyWithTheTimerAddress )
{
    stlTimer        sTimer;
    siginfo_t       sInfo;
    // Each wait gives up after five seconds, so a timer that never fires fails the test instead of
    // hanging it.
    struct timespec sLimit = { 5, 0 };

    ASSERT_EQ( stlCreateTimer( mSignalNo, 5 * 1000 * 1000, &sTimer, &mErrorStack ), STL_SUCCESS );

    for( stlInt32 i = 0; i < 3; i++ )
    {
        ASSERT_EQ( sigtimedwait( &mSet, &sInfo, &sLimit ), mSignalNo );
        EXPECT_EQ( sInfo.si_code, SI_TIMER );
        // The signal carries the address of the timer variable, so the variable has to stay in
        // place as long as the timer runs.
        EXPECT_EQ( sInfo.si_value.sival_ptr, (void *)&sTimer );
    }

    EXPECT_EQ( stlDestroyTimer( sTimer, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( TimerTest, InvalidPeriodFailsAndLeavesTheTimerToDestroy )
{
    stlTimer sTimer;

    // The negative period is refused only after the timer has been created. The first destroy
    // below therefore succeeds, and a caller has to destroy the timer although the creation
    // reported failure.
    ASSERT_EQ( stlCreateTimer( mSignalNo, -1, &sTimer, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "sttCreateTimer() returned errno(22)" );

    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlDestroyTimer( sTimer, &mErrorStack ), STL_SUCCESS );

    /* destroyed once, the id is no longer valid */
    EXPECT_EQ( stlDestroyTimer( sTimer, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "sttDestroyTimer() returned errno(22)" );
}

TEST_F( TimerTest, InvalidSignalFailsToCreate )
{
    stlTimer sTimer;

    // 4096 is not a signal number, so the creation itself fails, with a different code than for a
    // bad period. No timer comes into being and the test destroys none.
    ASSERT_EQ( stlCreateTimer( 4096, 1000000, &sTimer, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_CREATE_TIMER );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to create timer." );
}

}  // namespace
