/*
 * dtlTimeZone.cpp: datetime values from a stlTime at the session's GMT
 * offset (or the system's), rendering for callers without a session, and
 * the zone-part scan of typed literals.
 */
#include <dtdDateTimeValue.h>

namespace
{

stlStatus dtlPushOverflow( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATETIME_FIELD_OVERFLOW, NULL, aErrorStack );
    return STL_FAILURE;
}

stlStatus dtlStoreInt64Image( dtlDataValue * aValue, stlInt64 aImage, stlErrorStack * aErrorStack )
{
    if( aValue->mBufferSize < (stlInt32)sizeof( aImage ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    dtdWriteInt64( aValue->mValue, aImage );
    aValue->mLength = sizeof( aImage );
    return STL_SUCCESS;
}

} // namespace

DTL_DECLARE_SET_FROM_STL_TIME( dtlDateSetValueFromStlTime )
{
    (void)aPrecision; (void)aScale; (void)aAvailableSize;
    return dtdDateSetValueFromStlTimeAndTimeZone( aStlTime, aVectorFunc->mGetGMTOffsetFunc( aVectorArg ),
                                                  aValue, aErrorStack );
}

DTL_DECLARE_SET_FROM_STL_TIME( dtlTimestampSetValueFromStlTime )
{
    stlInt64 sLocal;

    (void)aScale; (void)aAvailableSize;

    STL_TRY_THROW( (stlUInt64)aStlTime <= (stlUInt64)DTL_MAX_STL_TIME, RAMP_ERR_OVERFLOW );
    sLocal = aStlTime + DTL_EPOCH_TIMESTAMP + (stlInt64)aVectorFunc->mGetGMTOffsetFunc( aVectorArg ) * DTL_USECS_PER_SEC;
    STL_TRY( dtdAdjustTimestamp( &sLocal, (stlInt32)STL_MAX( STL_MIN( aPrecision, STL_INT32_MAX ), STL_INT32_MIN ),
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( (stlUInt64)( sLocal - DTL_EPOCH_TIMESTAMP ) <= (stlUInt64)DTL_MAX_STL_TIME, RAMP_ERR_OVERFLOW );

    return dtlStoreInt64Image( aValue, sLocal, aErrorStack );

    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        (void)dtlPushOverflow( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_STL_TIME( dtlTimeSetValueFromStlTime )
{
    stlInt64 sTime;
    stlInt32 sPrecision;

    (void)aScale; (void)aAvailableSize;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME, aPrecision, &sPrecision, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( (stlUInt64)aStlTime <= (stlUInt64)DTL_MAX_STL_TIME, RAMP_ERR_OVERFLOW );

    sTime = aStlTime % DTL_USECS_PER_DAY + (stlInt64)aVectorFunc->mGetGMTOffsetFunc( aVectorArg ) * DTL_USECS_PER_SEC;
    sTime = dtlTimestampTypeScale[sPrecision] *
            ( ( sTime + dtlTimestampTypeOffset[sPrecision] ) / dtlTimestampTypeScale[sPrecision] );
    /* a western offset makes it negative, an eastern one or the rounding may pass midnight */
    sTime %= DTL_USECS_PER_DAY;
    if( sTime < 0 )
    {
        sTime += DTL_USECS_PER_DAY;
    }

    return dtlStoreInt64Image( aValue, sTime, aErrorStack );

    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        (void)dtlPushOverflow( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_STL_TIME( dtlTimeTzSetValueFromStlTime )
{
    stlInt32 sPrecision;

    (void)aScale; (void)aAvailableSize;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    return dtdTimeTzSetValueFromStlTimeAndTimeZone( aStlTime, aVectorFunc->mGetGMTOffsetFunc( aVectorArg ),
                                                    sPrecision, aValue, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_STL_TIME( dtlTimestampTzSetValueFromStlTime )
{
    stlInt32 sPrecision;

    (void)aScale; (void)aAvailableSize;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    return dtdTimestampTzSetValueFromStlTimeAndTimeZone( aStlTime, aVectorFunc->mGetGMTOffsetFunc( aVectorArg ),
                                                         sPrecision, aValue, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/* At the offset of the system's local time zone at that instant; the vector is not used. */
DTL_DECLARE_SET_FROM_STL_TIME( dtlSysTimestampTzSetValueFromStlTime )
{
    stlExpTime sExpTime;
    stlInt32   sPrecision;

    (void)aScale; (void)aAvailableSize; (void)aVectorFunc; (void)aVectorArg;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    stlMakeExpTimeByLocalTz( &sExpTime, aStlTime );
    return dtdTimestampTzSetValueFromStlTimeAndTimeZone( aStlTime, (stlInt32)sExpTime.mGMTOffset, sPrecision,
                                                         aValue, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlFromTimestampToStlTime( const dtlTimestampType * aTimestamp,
                                     stlTime                * aStlTime,
                                     dtlFuncVector          * aVectorFunc,
                                     void                   * aVectorArg,
                                     stlErrorStack          * aErrorStack )
{
    return dtfFromTimestampToStlTime( aTimestamp, aStlTime, aVectorFunc, aVectorArg, aErrorStack );
}

stlStatus dtlGetToCharDateTime( dtlDataType             aDataType,
                                dtlExpTime            * aDtlExpTime,
                                stlInt32                aFractionalSecond,
                                stlInt32              * aTimeZone,
                                dtlDateTimeFormatInfo * aFormatInfo,
                                stlInt64                aAvailableSize,
                                stlChar               * aResult,
                                stlInt64              * aLength,
                                stlErrorStack         * aErrorStack )
{
    (void)aDataType;
    return dtfDateTimeToChar( aFormatInfo, aDtlExpTime, aFractionalSecond, aTimeZone, aAvailableSize, aResult,
                              aLength, NULL, NULL, aErrorStack );
}

stlBool dtlIsExistTimeZoneStr( const stlChar * aString, stlInt64 aStringLength, stlInt8 aHasDatePart )
{
    return dtfIsExistTimeZoneStr( aString, aStringLength, aHasDatePart );
}
