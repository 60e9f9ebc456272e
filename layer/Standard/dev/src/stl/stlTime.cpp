/*
 * stlTime.cpp: public entries of the time module.
 */
#include <stl.h>
#include <stt.h>

stlTime stlNow()
{
    return sttNow();
}

stlStatus stlPutAnsiTime( stlTime * aTime, stlInt64 aSeconds, stlErrorStack * aErrorStack )
{
    return sttPutAnsiTime( aTime, aSeconds, aErrorStack );
}

void stlMakeExpTimeByLocalTz( stlExpTime * aExpTime, stlTime aTime )
{
    sttMakeExpTimeByLocalTz( aExpTime, aTime );
}

void stlMakeExpTimeByGMT( stlExpTime * aExpTime, stlTime aTime )
{
    sttMakeExpTimeByGMT( aExpTime, aTime );
}

void stlMakeTimeString( stlTime aTime, stlChar * aBuffer )
{
    sttMakeTimeString( aTime, aBuffer );
}

stlInt32 stlSleep( stlInt64 aMicroSeconds )
{
    return sttSleep( aMicroSeconds );
}

void stlBusyWait()
{
    sttBusyWait();
}

stlUInt64 stlGetCpuTick()
{
    return sttGetCpuTick();
}

stlStatus stlCreateTimer( stlInt32        aSignalNo,
                          stlInt64        aPeriodNanoSeconds,
                          stlTimer      * aTimer,
                          stlErrorStack * aErrorStack )
{
    return sttCreateTimer( aSignalNo, aPeriodNanoSeconds, aTimer, aErrorStack );
}

stlStatus stlDestroyTimer( stlTimer aTimer, stlErrorStack * aErrorStack )
{
    return sttDestroyTimer( aTimer, aErrorStack );
}
