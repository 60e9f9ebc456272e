/*
 * dtcFromDate.cpp: casts from DATE.
 */
#include <dtc.h>

// Extends a date to a timestamp with or without time zone, copies it unchanged, or formats it as
// text. Both timestamp helpers keep one order: read the source image into a local, convert into a
// second local, then write the result. A failed read or conversion therefore leaves through
// STL_FINISH before dtcWriteImage touches aResult.
static stlStatus dtcDateToTimestamp( const dtlDataValue * aSource, dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlDateType      sDate;
    dtlTimestampType sTimestamp;

    STL_TRY( dtcReadImage( aSource, DTL_DATE_SIZE, &sDate, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdDateToTimestamp( sDate, &sTimestamp ) == STL_SUCCESS );
    dtcWriteImage( &sTimestamp, DTL_TIMESTAMP_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Follows the same path as the plain timestamp helper, but the conversion also takes aVectorFunc
// and aVectorArg, so the cast entry has to pass both along.
static stlStatus dtcDateToTimestampTz( const dtlDataValue * aSource, dtlDataValue * aResult,
                                       dtlFuncVector * aVectorFunc, void * aVectorArg, stlErrorStack * aErrorStack )
{
    dtlDateType        sDate;
    dtlTimestampTzType sTimestampTz;

    STL_TRY( dtcReadImage( aSource, DTL_DATE_SIZE, &sDate, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdDateToTimestampTz( sDate, &sTimestampTz, aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );
    dtcWriteImage( &sTimestampTz, DTL_TIMESTAMPTZ_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// The three text targets differ only in the type code given to the macro.
DTC_DEFINE_CAST( DateToChar, DTC_DATETIME_TO_TEXT( DTL_TYPE_CHAR ) )
DTC_DEFINE_CAST( DateToVarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_VARCHAR ) )
DTC_DEFINE_CAST( DateToLongvarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_LONGVARCHAR ) )
DTC_DEFINE_CAST( DateToDate,
                 dtcCopyFixed( sSource, DTL_DATE_SIZE, aResult, aErrorStack ) )
DTC_DEFINE_CAST( DateToTimestamp,
                 dtcDateToTimestamp( sSource, aResult, aErrorStack ) )
DTC_DEFINE_CAST( DateToTimestampTz,
                 dtcDateToTimestampTz( sSource, aResult, aVectorFunc, aVectorArg, aErrorStack ) )
