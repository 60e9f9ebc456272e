/*
 * dtcFromTimestamp.cpp: casts from TIMESTAMP WITHOUT TIME ZONE.
 */
#include <dtc.h>

// Converts a timestamp without zone to text, a date, a time, a timestamp of another precision or a
// timestamp with zone. Each function here reads the image into a local, changes that local and
// then writes the result, so a failed read or adjustment leaves aResult unwritten by it.
static stlStatus dtcTimestampToDate( const dtlDataValue * aSource, dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlTimestampType sValue;

    STL_TRY( dtcReadImage( aSource, DTL_TIMESTAMP_SIZE, &sValue, aErrorStack ) == STL_SUCCESS );
    // The date is formed in place in the timestamp variable, and DTL_DATE_SIZE bytes of that
    // variable become the result.
    STL_TRY( dtdAdjustDate( &sValue, aErrorStack ) == STL_SUCCESS );
    dtcWriteImage( &sValue, DTL_DATE_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Passes the full timestamp, date part included, to dtcWriteTimeOfDay, the same helper that
// receives times past midnight from dtcTimeTzToTime.
static stlStatus dtcTimestampToTime( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                     dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlTimestampType sValue;

    STL_TRY( dtcReadImage( aSource, DTL_TIMESTAMP_SIZE, &sValue, aErrorStack ) == STL_SUCCESS );
    return dtcWriteTimeOfDay( sValue, aAttr, aResult, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// No date or zone is involved here; the value is just brought to the target's precision.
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
                 dtcWriteZoned( DTC_STEP_ARGS ) )
