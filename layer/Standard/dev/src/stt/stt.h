/*
 * stt.h: time module (clock, broken-down times, sleeps, timers).
 */
#ifndef _STT_H_
#define _STT_H_ 1

#include <stl.h>

/* Reads the clock, converts microsecond times to broken-down or printed form, pauses the calling
   thread and runs periodic signal timers. A timer goes from sttCreateTimer to sttDestroyTimer by
   its id; the other functions keep no state between calls. */
stlTime   sttNow();
stlStatus sttPutAnsiTime( stlTime * aTime, stlInt64 aSeconds, stlErrorStack * aErrorStack );
void      sttMakeExpTimeByLocalTz( stlExpTime * aExpTime, stlTime aTime );
void      sttMakeExpTimeByGMT( stlExpTime * aExpTime, stlTime aTime );
void      sttMakeTimeString( stlTime aTime, stlChar * aBuffer );
stlInt32  sttSleep( stlInt64 aMicroSeconds );
void      sttBusyWait();
stlUInt64 sttGetCpuTick();
stlStatus sttCreateTimer( stlInt32        aSignalNo,
                          stlInt64        aPeriodNanoSeconds,
                          stlTimer      * aTimer,
                          stlErrorStack * aErrorStack );
stlStatus sttDestroyTimer( stlTimer aTimer, stlErrorStack * aErrorStack );

#endif /* _STT_H_ */
