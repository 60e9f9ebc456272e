/*
 * dtcFromTime.cpp: casts from TIME WITHOUT TIME ZONE.
 */
#include <dtc.h>

// Converts a time without zone to text, to a time of another precision, or to a time with zone.
// The first and last go through shared helpers. The function here adjusts a local copy to the
// target precision, so a failed adjustment leaves aResult unwritten.
static stlStatus dtcTimeToTime( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                                stlErrorStack * aErrorStack )
{
    dtlTimeType sTime;

    STL_TRY( dtcReadImage( aSource, DTL_TIME_SIZE, &sTime, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdAdjustTime( &sTime, (stlInt32)aAttr->mPrecision, aErrorStack ) == STL_SUCCESS );
    dtcWriteImage( &sTime, DTL_TIME_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTC_DEFINE_CAST( TimeToChar, DTC_DATETIME_TO_TEXT( DTL_TYPE_CHAR ) )
DTC_DEFINE_CAST( TimeToVarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_VARCHAR ) )
DTC_DEFINE_CAST( TimeToLongvarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_LONGVARCHAR ) )
DTC_DEFINE_CAST( TimeToTime,
                 dtcTimeToTime( sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimeToTimeTz,
                 dtcWriteZoned( DTC_STEP_ARGS ) )
