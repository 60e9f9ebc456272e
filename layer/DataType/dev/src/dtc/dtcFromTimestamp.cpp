/*
 * dtcFromTimestamp.cpp: casts from TIMESTAMP WITHOUT TIME ZONE.
 */
#include <dtc.h>

static stlStatus dtcTimestampToDate( const dtlDataValue * aSource, dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlTimestampType sValue;

    STL_TRY( dtcReadImage( aSource, DTL_TIMESTAMP_SIZE, &sValue, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdAdjustDate( &sValue, aErrorStack ) == STL_SUCCESS );
    dtcWriteImage( &sValue, DTL_DATE_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

static stlStatus dtcTimestampToTime( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                     dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlTimestampType sValue;
    dtlTimeType      sTime;

    STL_TRY( dtcReadImage( aSource, DTL_TIMESTAMP_SIZE, &sValue, aErrorStack ) == STL_SUCCESS );
    sTime = sValue % DTL_USECS_PER_DAY;
    if( sTime < 0 )
    {
        sTime += DTL_USECS_PER_DAY;
    }
    STL_TRY( dtdAdjustTime( &sTime, (stlInt32)aAttr->mPrecision, aErrorStack ) == STL_SUCCESS );
    dtcWriteImage( &sTime, DTL_TIME_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

static stlStatus dtcTimestampToTimestamp( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                          dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlTimestampType sValue;

    STL_TRY( dtcReadImage( aSource, DTL_TIMESTAMP_SIZE, &sValue, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdAdjustTimestamp( &sValue, (stlInt32)aAttr->mPrecision, aErrorStack ) == STL_SUCCESS );
    dtcWriteImage( &sValue, DTL_TIMESTAMP_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

static stlStatus dtcTimestampToTimestampTz( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                            dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                            stlErrorStack * aErrorStack )
{
    dtlTimestampType   sValue;
    dtlTimestampTzType sTimestampTz;
    stlInt64           sUtc;

    STL_TRY( dtcReadImage( aSource, DTL_TIMESTAMP_SIZE, &sValue, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdAdjustTimestamp( &sValue, (stlInt32)aAttr->mPrecision, aErrorStack ) == STL_SUCCESS );
    sTimestampTz.mTimeZone = dtcSessionZone( aVectorFunc, aVectorArg );
    dtdTimestamp2Utc( sValue, sTimestampTz.mTimeZone, &sUtc );
    sTimestampTz.mTimestamp = sUtc;
    dtcWriteImage( &sTimestampTz, DTL_TIMESTAMPTZ_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTC_DEFINE_CAST( TimestampToChar, DTC_DATETIME_TO_TEXT( DTL_TYPE_CHAR ) )
DTC_DEFINE_CAST( TimestampToVarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_VARCHAR ) )
DTC_DEFINE_CAST( TimestampToLongvarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_LONGVARCHAR ) )
DTC_DEFINE_CAST( TimestampToDate,
                 dtcTimestampToDate( sSource, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimestampToTime,
                 dtcTimestampToTime( sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimestampToTimestamp,
                 dtcTimestampToTimestamp( sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimestampToTimestampTz,
                 dtcTimestampToTimestampTz( DTC_STEP_ARGS ) )
