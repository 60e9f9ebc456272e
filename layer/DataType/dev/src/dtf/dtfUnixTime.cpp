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

/*
 * A NUMBER of microseconds since 1970-01-01 00:00:00 UTC as the session's
 * local TIMESTAMP.  The integer part is rounded half up by the first
 * base-100 digit after it; the image is read only within its length.
 */
DTL_DECLARE_BUILT_IN( dtfFromUnixTime )
{
    const dtlDataValue * sNumber = aArguments[0];
    const stlUInt8     * sBytes = (const stlUInt8 *)sNumber->mValue;
    stlUInt64            sTime = 0;
    stlBool              sDropped;
    stlInt32             sExponent;
    stlInt64             sFirstFraction;

    (void)aArgumentCount; (void)aArgumentAttrs;

    STL_TRY_THROW( ( sNumber->mLength >= 1 ) && ( sNumber->mLength <= 21 ) &&
                   ( sNumber->mLength <= sNumber->mBufferSize ), RAMP_ERR_LENGTH );
    STL_TRY_THROW( sBytes[0] >= 0x80, RAMP_ERR_RANGE );

    if( !( ( sNumber->mLength == 1 ) && ( sBytes[0] == 0x80 ) ) )
    {
        STL_TRY( dtlNumericToUInt64( sNumber, &sTime, &sDropped, aErrorStack ) == STL_SUCCESS );

        /* the digit byte whose place is 100^-1 */
        sExponent      = (stlInt32)( sBytes[0] & 0x7F ) - 65;
        sFirstFraction = (stlInt64)sExponent + 2;
        if( ( sFirstFraction >= 1 ) && ( sFirstFraction < sNumber->mLength ) &&
            ( sBytes[sFirstFraction] >= 51 ) )
        {
            STL_TRY_THROW( sTime != STL_UINT64_MAX, RAMP_ERR_RANGE );
            sTime++;
        }
    }
    STL_TRY_THROW( sTime <= (stlUInt64)DTL_MAX_STL_TIME, RAMP_ERR_RANGE );

    return dtlTimestampSetValueFromStlTime( (stlTime)sTime, DTL_FRACTIONAL_SECOND_MAX_PRECISION, 0,
                                            DTL_TIMESTAMP_SIZE, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
