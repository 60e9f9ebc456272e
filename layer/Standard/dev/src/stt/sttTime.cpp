/*
 * sttTime.cpp: the clock, broken-down times, sleeps and periodic timers.
 */
#include <cerrno>
#include <cstring>
#include <sys/select.h>
#include <sys/time.h>
#include <signal.h>
#include <time.h>
#include <x86intrin.h>
#include <stt.h>

namespace
{

/*
 * Splits a time into whole seconds and microseconds 0..999999.  The seconds
 * are rounded towards minus infinity so that a time before 1970 breaks down
 * to the second it lies in (-1 us is 23:59:59.999999 of the day before).
 */
void sttSplitTime( stlTime aTime, time_t * aSeconds, stlInt32 * aMicroSecond )
{
    // Division truncates towards zero, so a negative time leaves a negative remainder. -1,500,000
    // us first gives -1 s and -500,000 us; the correction below makes it -2 s and 500,000 us,
    // which is the same instant.
    stlInt64 sSeconds = aTime / STL_USEC_PER_SEC;
    stlInt64 sMicro   = aTime % STL_USEC_PER_SEC;

    if( sMicro < 0 )
    {
        sMicro   += STL_USEC_PER_SEC;
        sSeconds -= 1;
    }

    *aSeconds     = (time_t)sSeconds;
    *aMicroSecond = (stlInt32)sMicro;
}

// Copies the fields with the conventions of struct tm unchanged: months count from 0 and years
// from 1900. Code that prints them has to add the offsets, as sttMakeTimeString does.
void sttFillExpTime( stlExpTime * aExpTime, const struct tm * aTm, stlInt32 aMicroSecond )
{
    aExpTime->mMicroSecond = aMicroSecond;
    aExpTime->mSecond      = aTm->tm_sec;
    aExpTime->mMinute      = aTm->tm_min;
    aExpTime->mHour        = aTm->tm_hour;
    aExpTime->mDay         = aTm->tm_mday;
    aExpTime->mMonth       = aTm->tm_mon;
    aExpTime->mYear        = aTm->tm_year;
    aExpTime->mWeekDay     = aTm->tm_wday;
    aExpTime->mYearDay     = aTm->tm_yday;
    aExpTime->mIsDst       = aTm->tm_isdst;
    aExpTime->mGMTOffset   = aTm->tm_gmtoff;
}

}  // namespace

// Microseconds since 1970 from the wall clock. The value can jump in either direction when the
// system time is set, so the difference of two calls is not a strict measure of elapsed time.
stlTime sttNow()
{
    struct timespec sNow;

    (void)clock_gettime( CLOCK_REALTIME, &sNow );

    // Nanoseconds below a full microsecond are dropped: 5 s and 123,456,789 ns become 5,123,456.
    return (stlTime)sNow.tv_sec * STL_USEC_PER_SEC + sNow.tv_nsec / STL_NSEC_PER_USEC;
}

// Converts seconds since 1970 to a time in microseconds; negative seconds are accepted and give
// times before 1970.
stlStatus sttPutAnsiTime( stlTime * aTime, stlInt64 aSeconds, stlErrorStack * aErrorStack )
{
    /* the product must stay within 64 bits (about 292,000 years) */
    STL_TRY_THROW( __builtin_mul_overflow( aSeconds, STL_USEC_PER_SEC, aTime ) == false,
                   RAMP_ERR_OUT_OF_RANGE );

    return STL_SUCCESS;

    // The overflow builtin stores the wrapped product even when it reports an overflow, so the
    // result is reset to 0 and no meaningless time reaches the caller.
    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        *aTime = 0;
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_OUT_OF_RANGE,
                      NULL,
                      aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Breaks a time down in the process's local time zone, including its daylight saving flag and its
// offset from GMT.
void sttMakeExpTimeByLocalTz( stlExpTime * aExpTime, stlTime aTime )
{
    time_t    sSeconds;
    stlInt32  sMicro;
    struct tm sTm;

    // Fields that the conversion does not write then read as zero instead of stack garbage.
    memset( &sTm, 0, sizeof( sTm ) );
    sttSplitTime( aTime, &sSeconds, &sMicro );
    (void)localtime_r( &sSeconds, &sTm );

    sttFillExpTime( aExpTime, &sTm, sMicro );
}

// The same steps as sttMakeExpTimeByLocalTz, but in GMT, so the result does not depend on the time
// zone setting.
void sttMakeExpTimeByGMT( stlExpTime * aExpTime, stlTime aTime )
{
    time_t    sSeconds;
    stlInt32  sMicro;
    struct tm sTm;

    memset( &sTm, 0, sizeof( sTm ) );
    sttSplitTime( aTime, &sSeconds, &sMicro );
    (void)gmtime_r( &sSeconds, &sTm );

    sttFillExpTime( aExpTime, &sTm, sMicro );
    aExpTime->mGMTOffset = 0;
}

// Formats a time in local time. aBuffer must hold STL_TIME_STRING_SIZE characters, because that
// constant and not the caller's real size bounds the output. An mYear of 100 with an mMonth of 0
// prints as 2000-01.
void sttMakeTimeString( stlTime aTime, stlChar * aBuffer )
{
    stlExpTime sExpTime;

    sttMakeExpTimeByLocalTz( &sExpTime, aTime );

    (void)stlSnprintf( aBuffer,
                       STL_TIME_STRING_SIZE,
                       "%04d-%02d-%02d %02d:%02d:%02d.%06d",
                       sExpTime.mYear + 1900,
                       sExpTime.mMonth + 1,
                       sExpTime.mDay,
                       sExpTime.mHour,
                       sExpTime.mMinute,
                       sExpTime.mSecond,
                       sExpTime.mMicroSecond );
}

// Returns what select returns: 0 once the time has passed, -1 with errno set otherwise. A signal
// ends the sleep early with EINTR and the rest is not slept, so a caller who needs the full time
// has to check the result.
stlInt32 sttSleep( stlInt64 aMicroSeconds )
{
    struct timeval sTimeout;

    // 2,500,000 us split into 2 s and 500,000 us. A negative argument gives negative parts, which
    // select refuses with EINVAL.
    sTimeout.tv_sec  = aMicroSeconds / STL_USEC_PER_SEC;
    sTimeout.tv_usec = aMicroSeconds % STL_USEC_PER_SEC;

    return select( 0, NULL, NULL, NULL, &sTimeout );
}

// Gives up the processor for a moment inside a spin loop.
void sttBusyWait()
{
    // One nanosecond is the shortest non-zero sleep that can be asked for; the real pause is
    // longer, as timer slack and scheduling add to it.
    struct timespec sNap = { 0, 1 };

    (void)nanosleep( &sNap, NULL );
}

// Raw time stamp counter of the processor. It counts ticks and not time, and the instruction does
// not wait for earlier ones to finish, so very short measurements are blurred.
stlUInt64 sttGetCpuTick()
{
    return (stlUInt64)__rdtsc();
}

// Creates a timer that sends aSignalNo to the process after the first period and then once per
// period. The signal's handler or blocking has to be in place before the call, since the default
// action of many signals ends the process.
stlStatus sttCreateTimer( stlInt32        aSignalNo,
                          stlInt64        aPeriodNanoSeconds,
                          stlTimer      * aTimer,
                          stlErrorStack * aErrorStack )
{
    struct sigevent   sEvent;
    struct itimerspec sSpec;
    stlInt32          sErrNo = 0;

    memset( &sEvent, 0, sizeof( sEvent ) );
    sEvent.sigev_notify          = SIGEV_SIGNAL;
    sEvent.sigev_signo           = aSignalNo;
    // The signal carries the address of the caller's timer variable, not the id itself. A handler
    // that follows it needs that variable to be still alive.
    sEvent.sigev_value.sival_ptr = aTimer;

    if( timer_create( CLOCK_REALTIME, &sEvent, aTimer ) != 0 )
    {
        // errno is saved at once, since later calls may overwrite it before the error is recorded.
        sErrNo = errno;
        STL_TRY_THROW( sErrNo != ENOMEM, RAMP_ERR_NOMEM );
        STL_THROW( RAMP_ERR_CREATE );
    }

    // The divisor is 1,000,000,000, so a period of 1,500,000,000 ns becomes 1 s and 500,000,000
    // ns. A period of 0 leaves the timer disarmed: it is created but sends nothing.
    sSpec.it_value.tv_sec     = aPeriodNanoSeconds / ( STL_USEC_PER_SEC * STL_NSEC_PER_USEC );
    sSpec.it_value.tv_nsec    = aPeriodNanoSeconds % ( STL_USEC_PER_SEC * STL_NSEC_PER_USEC );
    sSpec.it_interval         = sSpec.it_value;

    /* a timer whose arming fails stays created: the caller holds its id */
    if( timer_settime( *aTimer, 0, &sSpec, NULL ) != 0 )
    {
        // EINVAL here means that the period did not give a valid time, for example because it was
        // negative.
        sErrNo = errno;
        STL_TRY_THROW( sErrNo != EINVAL, RAMP_ERR_INVALID );
        STL_THROW( RAMP_ERR_SET );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOMEM )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
        steSetSystemError( sErrNo, "sttCreateTimer", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_CREATE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_CREATE_TIMER, NULL, aErrorStack );
        steSetSystemError( sErrNo, "sttCreateTimer", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
        steSetSystemError( sErrNo, "sttCreateTimer", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_SET )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SET_TIMER, NULL, aErrorStack );
        steSetSystemError( sErrNo, "sttCreateTimer", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Deletes the timer and disarms it if it is running. An id that is not a valid timer is reported
// as an invalid argument, other failures as STL_ERRCODE_DESTROY_TIMER.
stlStatus sttDestroyTimer( stlTimer aTimer, stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo = 0;

    if( timer_delete( aTimer ) != 0 )
    {
        sErrNo = errno;
        STL_TRY_THROW( sErrNo != EINVAL, RAMP_ERR_INVALID );
        STL_THROW( RAMP_ERR_DESTROY );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
        steSetSystemError( sErrNo, "sttDestroyTimer", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_DESTROY )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_DESTROY_TIMER, NULL, aErrorStack );
        steSetSystemError( sErrNo, "sttDestroyTimer", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
