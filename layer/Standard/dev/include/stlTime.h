/*
 * stlTime.h: the clock, broken-down times, sleeps and periodic timers.
 */
#ifndef _STL_TIME_H_
#define _STL_TIME_H_ 1

#include <time.h>
#include <stlDef.h>
#include <stlError.h>

/* Microseconds since 1970-01-01 00:00:00 UTC. */
typedef stlInt64 stlTime;

#define STL_USEC_PER_SEC   STL_INT64_C( 1000000 )
#define STL_NSEC_PER_USEC  STL_INT64_C( 1000 )

/* A broken-down local or UTC time. */
typedef struct stlExpTime
{
    stlInt32 mMicroSecond;   /* 0 .. 999999 */
    stlInt32 mSecond;
    stlInt32 mMinute;
    stlInt32 mHour;
    stlInt32 mDay;           /* day of month, 1 .. 31 */
    stlInt32 mMonth;         /* 0 .. 11 */
    stlInt32 mYear;          /* years since 1900 */
    stlInt32 mWeekDay;       /* 0 = Sunday */
    stlInt32 mYearDay;       /* 0 .. 365 */
    stlInt32 mIsDst;         /* daylight-saving flag as the system reports it */
    stlInt64 mGMTOffset;     /* seconds east of UTC */
} stlExpTime;

/* "YYYY-MM-DD HH:MI:SS.FFFFFF" and its NUL */
#define STL_TIME_STRING_SIZE  27

typedef timer_t stlTimer;

stlTime  stlNow();
stlStatus stlPutAnsiTime( stlTime       * aTime,
                          stlInt64        aSeconds,
                          stlErrorStack * aErrorStack );
void     stlMakeExpTimeByLocalTz( stlExpTime * aExpTime, stlTime aTime );
void     stlMakeExpTimeByGMT( stlExpTime * aExpTime, stlTime aTime );
void     stlMakeTimeString( stlTime aTime, stlChar * aBuffer );
stlInt32 stlSleep( stlInt64 aMicroSeconds );
void     stlBusyWait();
stlUInt64 stlGetCpuTick();

stlStatus stlCreateTimer( stlInt32        aSignalNo,
                          stlInt64        aPeriodNanoSeconds,
                          stlTimer      * aTimer,
                          stlErrorStack * aErrorStack );
stlStatus stlDestroyTimer( stlTimer aTimer, stlErrorStack * aErrorStack );

#endif /* _STL_TIME_H_ */
