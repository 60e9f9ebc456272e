/*
 * dtcFromTimeTz.cpp: casts from TIME WITH TIME ZONE.
 */
#include <dtc.h>

// Converts a time with zone to text, to a plain time, or to the same type at another precision.
// The plain time is the local one, found by subtracting mTimeZone, which is in seconds. An mTime
// of 23:00 with an mTimeZone of -32400 gives 32:00, which is past midnight and is handed to
// dtcWriteTimeOfDay in that form.
static stlStatus dtcTimeTzToTime( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                                  stlErrorStack * aErrorStack )
{
    dtlTimeTzType sTimeTz;

    STL_TRY( dtcReadImage( aSource, DTL_TIMETZ_SIZE, &sTimeTz, aErrorStack ) == STL_SUCCESS );
    /* the local time of day: a zone can carry it across midnight */
    return dtcWriteTimeOfDay( sTimeTz.mTime - (stlInt64)sTimeTz.mTimeZone * DTL_USECS_PER_SEC, aAttr, aResult,
                              aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Adjusts the precision on a local copy and writes the whole image, so the result keeps a zone,
// unlike dtcTimeTzToTime.
static stlStatus dtcTimeTzToTimeTz( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                    dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtlTimeTzType sTimeTz;

    STL_TRY( dtcReadImage( aSource, DTL_TIMETZ_SIZE, &sTimeTz, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdAdjustTimeTz( &sTimeTz, (stlInt32)aAttr->mPrecision, aErrorStack ) == STL_SUCCESS );
    dtcWriteImage( &sTimeTz, DTL_TIMETZ_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTC_DEFINE_CAST( TimeTzToChar, DTC_DATETIME_TO_TEXT( DTL_TYPE_CHAR ) )
DTC_DEFINE_CAST( TimeTzToVarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_VARCHAR ) )
DTC_DEFINE_CAST( TimeTzToLongvarchar, DTC_DATETIME_TO_TEXT( DTL_TYPE_LONGVARCHAR ) )
DTC_DEFINE_CAST( TimeTzToTime,
                 dtcTimeTzToTime( sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( TimeTzToTimeTz,
                 dtcTimeTzToTimeTz( sSource, sAttr, aResult, aErrorStack ) )
