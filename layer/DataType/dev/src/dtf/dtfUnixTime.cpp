/*
 * dtfUnixTime.cpp: TIMESTAMP values and stlTime.
 */
#include <dtfDateTime.h>

/* The TIMESTAMP is the session's local time; no range check. */
stlStatus dtfFromTimestampToStlTime( const dtlTimestampType * aTimestamp,
                                     stlTime                * aStlTime,
                                     dtlFuncVector          * aVectorFunc,
                                     void                   * aVectorArg,
                                     stlErrorStack          * aErrorStack )
{
    (void)aErrorStack;
    *aStlTime = (stlTime)( (stlUInt64)dtdReadInt64( aTimestamp ) - (stlUInt64)DTL_EPOCH_TIMESTAMP -
                           (stlUInt64)( (stlInt64)aVectorFunc->mGetGMTOffsetFunc( aVectorArg ) * DTL_USECS_PER_SEC ) );
    return STL_SUCCESS;
}
