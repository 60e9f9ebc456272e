/*
 * dtcFromTimestampTz.cpp: casts from TIMESTAMP WITH TIME ZONE.
 */
#include <dtc.h>

// Converts a timestamp with zone to text, or to a date, time or timestamp with or without zone.
// Text uses the shared datetime macro, and all the other casts meet in this one function, which
// reads the image once and then branches on the target type. Each branch converts into a local and
// writes it with the size of its own target, so nothing reaches aResult when a conversion fails.
static stlStatus dtcTimestampTzToOther( dtlDataType aTarget, const dtlDataValue * aSource,
                                        const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                                        stlErrorStack * aErrorStack )
{
    dtlTimestampTzType sTimestampTz;
    dtlTimeTzType      sTimeTz;
    // Shared by the DATE, TIME and TIMESTAMP branches, whose values are each a single number.
    // Targets with a zone need a structure instead.
    stlInt64           sValue;
    stlInt32           sPrecision = (stlInt32)aAttr->mPrecision;

    STL_TRY( dtcReadImage( aSource, DTL_TIMESTAMPTZ_SIZE, &sTimestampTz, aErrorStack ) == STL_SUCCESS );
    switch( aTarget )
    {
        // The one branch that does not pass sPrecision, as a date has no fractional seconds.
        case DTL_TYPE_DATE:
            STL_TRY( dtdTimestampTzToDate( &sTimestampTz, &sValue, aErrorStack ) == STL_SUCCESS );
            dtcWriteImage( &sValue, DTL_DATE_SIZE, aResult );
            break;
        case DTL_TYPE_TIME:
            STL_TRY( dtdTimestampTzToTime( &sTimestampTz, sPrecision, &sValue, aErrorStack ) == STL_SUCCESS );
            dtcWriteImage( &sValue, DTL_TIME_SIZE, aResult );
            break;
        case DTL_TYPE_TIMESTAMP:
            STL_TRY( dtdTimestampTzToTimestamp( &sTimestampTz, sPrecision, &sValue, aErrorStack ) == STL_SUCCESS );
            dtcWriteImage( &sValue, DTL_TIMESTAMP_SIZE, aResult );
            break;
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            STL_TRY( dtdTimestampTzToTimeTz( &sTimestampTz, sPrecision, &sTimeTz, aErrorStack ) == STL_SUCCESS );
            dtcWriteImage( &sTimeTz, DTL_TIMETZ_SIZE, aResult );
            break;
        // In this file only the cast to TIMESTAMP WITH TIME ZONE arrives here. A new target type
        // without its own case would also be written as a timestamp with zone, without an error.
        default:
            STL_TRY( dtdAdjustTimestampTz( &sTimestampTz, sPrecision, aErrorStack ) == STL_SUCCESS );
            dtcWriteImage( &sTimestampTz, DTL_TIMESTAMPTZ_SIZE, aResult );
            break;
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTC_DEFINE_CAST( TimestampTzToChar, DTC_DATETIME_TO_TEXT( DTL_TYPE_CHAR ) )
DTC_DEFINE_CAST( TimestampTzToVarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_VARCHAR ) )
DTC_DEFINE_CAST( TimestampTzToLongvarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_LONGVARCHAR ) )
DTC_DEFINE_CAST( TimestampTzToDate,
                 dtcTimestampTzToOther( DTL_TYPE_DATE, sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimestampTzToTime,
                 dtcTimestampTzToOther( DTL_TYPE_TIME, sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimestampTzToTimestamp,
                 dtcTimestampTzToOther( DTL_TYPE_TIMESTAMP, sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimestampTzToTimeTz,
                 dtcTimestampTzToOther( DTL_TYPE_TIME_WITH_TIME_ZONE, sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimestampTzToTimestampTz,
                 dtcTimestampTzToOther( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, sSource, sAttr, aResult, aErrorStack ) )
