/*
 * zlvDateTimeToC.cpp: server DATE, TIME, TIMESTAMP and their time-zone forms to C.
 *
 * Every member checks the server image first (its length, a time of day
 * within the day, a zone of whole minutes within +-14:00), so that nothing from the wire
 * reaches a field of the application's structure unchecked.  Fractions are
 * never rounded: digits beyond the application's precision are cut and
 * reported with 01S07, the same as everywhere else in the driver.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>
#include <dtl.h>

namespace
{

/* The value as the application sees it: local date and time and the GMT offset shown with it. */
typedef struct zlvDateTimeFields
{
    stlInt32 mYear;       /* historical numbering (1 BC is -1); 0 for the time types */
    stlInt32 mMonth;
    stlInt32 mDay;
    stlInt32 mHour;
    stlInt32 mMinute;
    stlInt32 mSecond;
    stlInt32 mFraction;   /* microseconds */
    stlInt32 mGmtOffset;  /* seconds east of Greenwich */
} zlvDateTimeFields;

/* 10^(6 - p): the unit of the last fraction digit kept at precision p. */
const stlInt32 ZLV_FRACTION_UNIT[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1] =
    { 1000000, 100000, 10000, 1000, 100, 10, 1 };

stlInt64 zlvDateTimeImageSize( dtlDataType aType )
{
    return ( ( aType == DTL_TYPE_TIME_WITH_TIME_ZONE ) || ( aType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ?
        DTL_TIMETZ_SIZE : DTL_DATE_SIZE;
}

dtlDateTimeFormatInfo * zlvGetFormatInfo( zlsStmt * aStmt, dtlDataType aType )
{
    dtlFuncVector * sVector = &aStmt->mDbc->mClientFuncVector;

    switch( aType )
    {
        case DTL_TYPE_DATE:
            return sVector->mGetDateFormatInfoFunc( aStmt );
        case DTL_TYPE_TIME:
            return sVector->mGetTimeFormatInfoFunc( aStmt );
        case DTL_TYPE_TIMESTAMP:
            return sVector->mGetTimestampFormatInfoFunc( aStmt );
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            return sVector->mGetTimeWithTimeZoneFormatInfoFunc( aStmt );
        default:
            return sVector->mGetTimestampWithTimeZoneFormatInfoFunc( aStmt );
    }
}

/*
 * The image as it came from the server: of the member's own type and of
 * that type's size, with a zone the zone fields can show (whole minutes,
 * within +-14:00) and a time of day inside the day.  The calendar range of DATE and TIMESTAMP values is the
 * breakdown's own check.
 */
stlStatus zlvCheckDateTimeImage( dtlDataType     aSourceType,
                                 dtlDataValue  * aDataValue,
                                 stlErrorStack * aErrorStack )
{
    stlInt64 sTime = 0;
    stlInt32 sZone = 0;

    STL_TRY_THROW( aDataValue->mType == aSourceType, RAMP_ERR_NOT_CONVERTIBLE );
    STL_TRY_THROW( ( aDataValue->mLength == zlvDateTimeImageSize( aSourceType ) ) &&
                   ( aDataValue->mValue != NULL ), RAMP_ERR_LENGTH );

    stlMemmove( &sTime, aDataValue->mValue, STL_SIZEOF( sTime ) );

    switch( aSourceType )
    {
        case DTL_TYPE_TIME:
            STL_TRY_THROW( ( sTime >= 0 ) && ( sTime <= DTL_TIME_MAX ), RAMP_ERR_OVERFLOW );
            break;
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            stlMemmove( &sZone, (stlChar *)aDataValue->mValue + STL_SIZEOF( sTime ), STL_SIZEOF( sZone ) );
            STL_TRY_THROW( ( sZone >= -DTL_TIME_ZONE_MAX_OFFSET ) && ( sZone <= DTL_TIME_ZONE_MAX_OFFSET ) &&
                           ( sZone % DTL_SECS_PER_MINUTE == 0 ), RAMP_ERR_ZONE );
            /* the local time of day: UTC plus the GMT offset (the negated zone) */
            STL_TRY_THROW( ( sTime >= -(stlInt64)DTL_TIME_ZONE_MAX_OFFSET * DTL_USECS_PER_SEC ) &&
                           ( sTime <= DTL_TIME_MAX + (stlInt64)DTL_TIME_ZONE_MAX_OFFSET * DTL_USECS_PER_SEC ),
                           RAMP_ERR_OVERFLOW );
            sTime -= (stlInt64)sZone * DTL_USECS_PER_SEC;
            STL_TRY_THROW( ( sTime >= 0 ) && ( sTime <= DTL_TIME_MAX ), RAMP_ERR_OVERFLOW );
            break;
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
            stlMemmove( &sZone, (stlChar *)aDataValue->mValue + STL_SIZEOF( sTime ), STL_SIZEOF( sZone ) );
            STL_TRY_THROW( ( sZone >= -DTL_TIME_ZONE_MAX_OFFSET ) && ( sZone <= DTL_TIME_ZONE_MAX_OFFSET ) &&
                           ( sZone % DTL_SECS_PER_MINUTE == 0 ), RAMP_ERR_ZONE );
            break;
        default:
            break;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_CONVERTIBLE )
    {
        zlvPushConvertError( ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION, ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE,
                             aErrorStack );
    }

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATETIME_FIELD_OVERFLOW, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_ZONE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_TIME_ZONE, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The checked image broken down.  Values without a zone are shown with the
 * connection's GMT offset, read anew on each call; the zoned ones with
 * their own, in their own local time.
 */
stlStatus zlvBreakDownDateTime( zlsStmt           * aStmt,
                                dtlDataValue      * aDataValue,
                                zlvDateTimeFields * aFields,
                                stlErrorStack     * aErrorStack )
{
    dtlFuncVector    * sVector = &aStmt->mDbc->mClientFuncVector;
    dtlTimestampType   sTimestamp;
    dtlTimeTzType      sTimeTz;
    dtlTimestampTzType sTimestampTz;
    stlInt32           sZoneSign = 1;
    stlInt32           sZoneHour = 0;
    stlInt32           sZoneMinute = 0;

    stlMemset( aFields, 0x00, STL_SIZEOF( zlvDateTimeFields ) );

    switch( aDataValue->mType )
    {
        case DTL_TYPE_DATE:
            stlMemmove( &sTimestamp, aDataValue->mValue, DTL_DATE_SIZE );
            STL_TRY( dtlGetTimeInfoFromDate( &sTimestamp, &aFields->mYear, &aFields->mMonth, &aFields->mDay,
                                             &aFields->mHour, &aFields->mMinute, &aFields->mSecond,
                                             aErrorStack ) == STL_SUCCESS );
            aFields->mGmtOffset = sVector->mGetGMTOffsetFunc( aStmt );
            break;
        case DTL_TYPE_TIME:
            stlMemmove( &sTimestamp, aDataValue->mValue, DTL_TIME_SIZE );
            STL_TRY( dtlGetTimeInfoFromTime( &sTimestamp, &aFields->mHour, &aFields->mMinute, &aFields->mSecond,
                                             &aFields->mFraction, aErrorStack ) == STL_SUCCESS );
            aFields->mGmtOffset = sVector->mGetGMTOffsetFunc( aStmt );
            break;
        case DTL_TYPE_TIMESTAMP:
            stlMemmove( &sTimestamp, aDataValue->mValue, DTL_TIMESTAMP_SIZE );
            STL_TRY( dtlGetTimeInfoFromTimestamp( &sTimestamp, &aFields->mYear, &aFields->mMonth, &aFields->mDay,
                                                  &aFields->mHour, &aFields->mMinute, &aFields->mSecond,
                                                  &aFields->mFraction, aErrorStack ) == STL_SUCCESS );
            aFields->mGmtOffset = sVector->mGetGMTOffsetFunc( aStmt );
            break;
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            stlMemmove( &sTimeTz, aDataValue->mValue, DTL_TIMETZ_SIZE );
            dtlGetTimeInfoFromTimeTz( &sTimeTz, &aFields->mHour, &aFields->mMinute, &aFields->mSecond,
                                      &aFields->mFraction, &sZoneSign, &sZoneHour, &sZoneMinute );
            aFields->mGmtOffset = -sTimeTz.mTimeZone;
            break;
        default:
            stlMemmove( &sTimestampTz, aDataValue->mValue, DTL_TIMESTAMPTZ_SIZE );
            STL_TRY( dtlGetTimeInfoFromTimestampTz( &sTimestampTz, &aFields->mYear, &aFields->mMonth, &aFields->mDay,
                                                    &aFields->mHour, &aFields->mMinute, &aFields->mSecond,
                                                    &aFields->mFraction, &sZoneSign, &sZoneHour, &sZoneMinute,
                                                    aErrorStack ) == STL_SUCCESS );
            aFields->mGmtOffset = -sTimestampTz.mTimeZone;
            break;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Both zone fields carry the sign of the GMT offset: -00:30 is 0 and -30. */
void zlvSplitGmtOffset( stlInt32 aGmtOffset, SQLSMALLINT * aHour, SQLSMALLINT * aMinute )
{
    stlInt32 sHour = aGmtOffset / DTL_SECS_PER_HOUR;

    *aHour   = (SQLSMALLINT)sHour;
    *aMinute = (SQLSMALLINT)( aGmtOffset / DTL_SECS_PER_MINUTE - sHour * 60 );
}

/*
 * Which source and target pairs keep only the fraction digits of the
 * ARD's SQL_DESC_PRECISION: a TIMESTAMP into a timestamp structure, and a
 * TIMESTAMP WITH TIME ZONE into any structure with a fraction.
 */
stlBool zlvCutsToPrecision( dtlDataType aSourceType, SQLSMALLINT aCType )
{
    if( aSourceType == DTL_TYPE_TIMESTAMP )
    {
        return ( aCType == SQL_C_TYPE_TIMESTAMP ) ? STL_TRUE : STL_FALSE;
    }

    if( aSourceType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE )
    {
        return ( ( aCType == SQL_C_TYPE_TIMESTAMP ) || ( aCType == SQL_C_TIME_TZ ) ||
                 ( aCType == SQL_C_TIMESTAMP_TZ ) ) ? STL_TRUE : STL_FALSE;
    }

    return STL_FALSE;
}

/*
 * A server datetime into one of the five datetime structures.  Everything
 * is worked out before the first field is written, so a failure leaves the
 * application's structure as it was.
 */
stlStatus zlvDateTimeToStruct( zlsStmt       * aStmt,
                               dtlDataType     aSourceType,
                               SQLSMALLINT     aCType,
                               dtlDataValue  * aDataValue,
                               stlInt64      * aOffset,
                               void          * aTargetValuePtr,
                               SQLLEN        * aIndicator,
                               zldDescRec    * aArdRec,
                               SQLRETURN     * aReturn,
                               stlErrorStack * aErrorStack )
{
    zlvDateTimeFields         sFields;
    stlInt32                  sFraction;
    stlInt32                  sPrecision = 0;
    stlBool                   sTruncated = STL_FALSE;
    SQLLEN                    sLength = 0;
    SQL_DATE_STRUCT         * sDate;
    SQL_TIME_STRUCT         * sTime;
    SQL_TIMESTAMP_STRUCT    * sTimestamp;
    SQL_TIME_TZ_STRUCT      * sTimeTz;
    SQL_TIMESTAMP_TZ_STRUCT * sTimestampTz;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    if( zlvCutsToPrecision( aSourceType, aCType ) == STL_TRUE )
    {
        STL_TRY_THROW( ( aArdRec->mPrecision >= 0 ) &&
                       ( aArdRec->mPrecision <= DTL_FRACTIONAL_SECOND_MAX_PRECISION ), RAMP_ERR_PRECISION );
        sPrecision = aArdRec->mPrecision;
    }

    STL_TRY( zlvCheckDateTimeImage( aSourceType, aDataValue, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlvBreakDownDateTime( aStmt, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    sFraction = sFields.mFraction;

    switch( aCType )
    {
        case SQL_C_TYPE_DATE:
            /* a DATE's time of day is part of no date; a timestamp's is lost */
            sTruncated = ( ( aSourceType != DTL_TYPE_DATE ) &&
                           ( ( sFields.mHour != 0 ) || ( sFields.mMinute != 0 ) ||
                             ( sFields.mSecond != 0 ) || ( sFields.mFraction != 0 ) ) ) ? STL_TRUE : STL_FALSE;
            break;
        case SQL_C_TYPE_TIME:
            sTruncated = ( sFields.mFraction != 0 ) ? STL_TRUE : STL_FALSE;
            break;
        default:
            if( zlvCutsToPrecision( aSourceType, aCType ) == STL_TRUE )
            {
                sFraction = ( sFraction / ZLV_FRACTION_UNIT[sPrecision] ) * ZLV_FRACTION_UNIT[sPrecision];
                sTruncated = ( sFraction != sFields.mFraction ) ? STL_TRUE : STL_FALSE;
            }
            break;
    }

    switch( aCType )
    {
        case SQL_C_TYPE_DATE:
            sDate = (SQL_DATE_STRUCT *)aTargetValuePtr;
            sDate->year  = (SQLSMALLINT)sFields.mYear;
            sDate->month = (SQLUSMALLINT)sFields.mMonth;
            sDate->day   = (SQLUSMALLINT)sFields.mDay;
            sLength = ZLV_LENGTH_DATE;
            break;
        case SQL_C_TYPE_TIME:
            sTime = (SQL_TIME_STRUCT *)aTargetValuePtr;
            sTime->hour   = (SQLUSMALLINT)sFields.mHour;
            sTime->minute = (SQLUSMALLINT)sFields.mMinute;
            sTime->second = (SQLUSMALLINT)sFields.mSecond;
            sLength = ZLV_LENGTH_TIME;
            break;
        case SQL_C_TYPE_TIMESTAMP:
            sTimestamp = (SQL_TIMESTAMP_STRUCT *)aTargetValuePtr;
            sTimestamp->year     = (SQLSMALLINT)sFields.mYear;
            sTimestamp->month    = (SQLUSMALLINT)sFields.mMonth;
            sTimestamp->day      = (SQLUSMALLINT)sFields.mDay;
            sTimestamp->hour     = (SQLUSMALLINT)sFields.mHour;
            sTimestamp->minute   = (SQLUSMALLINT)sFields.mMinute;
            sTimestamp->second   = (SQLUSMALLINT)sFields.mSecond;
            sTimestamp->fraction = (SQLUINTEGER)sFraction * 1000;
            sLength = ZLV_LENGTH_TIMESTAMP;
            break;
        case SQL_C_TIME_TZ:
            /* field by field: the padding after the seconds is the application's */
            sTimeTz = (SQL_TIME_TZ_STRUCT *)aTargetValuePtr;
            sTimeTz->hour     = (SQLUSMALLINT)sFields.mHour;
            sTimeTz->minute   = (SQLUSMALLINT)sFields.mMinute;
            sTimeTz->second   = (SQLUSMALLINT)sFields.mSecond;
            sTimeTz->fraction = (SQLUINTEGER)sFraction * 1000;
            zlvSplitGmtOffset( sFields.mGmtOffset, &sTimeTz->timezone_hour, &sTimeTz->timezone_minute );
            sLength = ZLV_LENGTH_TIME_TZ;
            break;
        default:
            sTimestampTz = (SQL_TIMESTAMP_TZ_STRUCT *)aTargetValuePtr;
            sTimestampTz->year     = (SQLSMALLINT)sFields.mYear;
            sTimestampTz->month    = (SQLUSMALLINT)sFields.mMonth;
            sTimestampTz->day      = (SQLUSMALLINT)sFields.mDay;
            sTimestampTz->hour     = (SQLUSMALLINT)sFields.mHour;
            sTimestampTz->minute   = (SQLUSMALLINT)sFields.mMinute;
            sTimestampTz->second   = (SQLUSMALLINT)sFields.mSecond;
            sTimestampTz->fraction = (SQLUINTEGER)sFraction * 1000;
            zlvSplitGmtOffset( sFields.mGmtOffset, &sTimestampTz->timezone_hour, &sTimestampTz->timezone_minute );
            sLength = ZLV_LENGTH_TIMESTAMP_TZ;
            break;
    }

    zlvEndFractionSqlToC( aDataValue, aOffset, aIndicator, sLength, sTruncated, aReturn, aErrorStack );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PRECISION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_FRACTIONAL_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[aSourceType], (stlInt64)aArdRec->mPrecision, (stlInt64)0,
                      (stlInt64)DTL_FRACTIONAL_SECOND_MAX_PRECISION );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Text in the connection's format for the type, whole or not at all: a
 * buffer shorter than the longest text the format can give is refused
 * even when this value's text would fit.
 */
stlStatus zlvDateTimeToText( zlsStmt       * aStmt,
                             dtlDataType     aSourceType,
                             SQLSMALLINT     aCType,
                             dtlDataValue  * aDataValue,
                             stlInt64      * aOffset,
                             void          * aTargetValuePtr,
                             SQLLEN        * aIndicator,
                             zldDescRec    * aArdRec,
                             SQLRETURN     * aReturn,
                             stlErrorStack * aErrorStack )
{
    dtlFuncVector         * sVector = &aStmt->mDbc->mClientFuncVector;
    dtlDateTimeFormatInfo * sFormatInfo;
    stlChar               * sBuffer = NULL;
    void                  * sTarget = NULL;
    stlInt64                sBufferLength = 0;
    stlInt64                sLength = 0;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvCheckDateTimeImage( aSourceType, aDataValue, aErrorStack ) == STL_SUCCESS );

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, ( aCType == SQL_C_LONGVARCHAR ) ? STL_TRUE : STL_FALSE,
                        &sTarget, &sBufferLength );
    sBuffer = (stlChar *)sTarget;

    switch( aCType )
    {
        case SQL_C_CHAR:
            STL_TRY( dtlToStringDataValue( aDataValue, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE,
                                           STL_MAX( sBufferLength - 1, 0 ), sBuffer, &sLength,
                                           sVector, aStmt, aErrorStack ) == STL_SUCCESS );
            sBuffer[sLength] = '\0';
            break;
        case SQL_C_LONGVARCHAR:
            sFormatInfo = zlvGetFormatInfo( aStmt, aSourceType );
            STL_TRY_THROW( ( sFormatInfo != NULL ) && ( sBufferLength > sFormatInfo->mMaxResultLength ),
                           RAMP_ERR_WHOLE_TRUNCATED );
            STL_TRY( dtlToStringDataValue( aDataValue, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE,
                                           sBufferLength - 1, sBuffer, &sLength,
                                           sVector, aStmt, aErrorStack ) == STL_SUCCESS );
            sBuffer[sLength] = '\0';
            break;
        default:
            /* SQL_C_WCHAR: the length is in bytes, the terminator one code unit */
            STL_TRY( dtlToWCharStringDataValue( DTL_UNICODE_UTF16, aDataValue, DTL_NOT_APPLICABLE,
                                                DTL_NOT_APPLICABLE, STL_MAX( sBufferLength - 2, 0 ), sBuffer,
                                                &sLength, sVector, aStmt, aErrorStack ) == STL_SUCCESS );
            sBuffer[sLength]     = '\0';
            sBuffer[sLength + 1] = '\0';
            break;
    }

    *aOffset = aDataValue->mLength;
    if( aIndicator != NULL )
    {
        *aIndicator = (SQLLEN)sLength;
    }
    *aReturn = SQL_SUCCESS;

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE_TRUNCATED )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The server image itself, 8 or 12 bytes, or nothing when it does not fit. */
stlStatus zlvDateTimeToBinary( dtlDataType     aSourceType,
                               SQLSMALLINT     aCType,
                               dtlDataValue  * aDataValue,
                               stlInt64      * aOffset,
                               void          * aTargetValuePtr,
                               SQLLEN        * aIndicator,
                               zldDescRec    * aArdRec,
                               SQLRETURN     * aReturn,
                               stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvCheckDateTimeImage( aSourceType, aDataValue, aErrorStack ) == STL_SUCCESS );

    STL_TRY( zlvImageToBinary( ( aCType == SQL_C_LONGVARBINARY ) ? STL_TRUE : STL_FALSE, aDataValue, aOffset,
                               aTargetValuePtr, aIndicator, aArdRec, aReturn, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

} // namespace

/*
 * The members: one worker per kind of target, told the source type and the
 * C type.
 */
#define ZLV_DATETIME_TEXT( aName, aSourceType, aCType )                     \
    ZLV_SQL_TO_C_WORKER( aName, zlvDateTimeToText( aStmt, aSourceType, aCType, aDataValue, aOffset,       \
                                                   aTargetValuePtr, aIndicator, aArdRec, aReturn,        \
                                                   aErrorStack ) )
#define ZLV_DATETIME_BINARY( aName, aSourceType, aCType )                   \
    ZLV_SQL_TO_C_WORKER( aName, zlvDateTimeToBinary( aSourceType, aCType, aDataValue, aOffset,            \
                                                     aTargetValuePtr, aIndicator, aArdRec, aReturn,      \
                                                     aErrorStack ) )
#define ZLV_DATETIME_STRUCT( aName, aSourceType, aCType )                   \
    ZLV_SQL_TO_C_WORKER( aName, zlvDateTimeToStruct( aStmt, aSourceType, aCType, aDataValue, aOffset,     \
                                                     aTargetValuePtr, aIndicator, aArdRec, aReturn,      \
                                                     aErrorStack ) )

/* The five text and binary members of a source word. */
#define ZLV_DATETIME_TEXT_MEMBERS( aWord, aSourceType )                                           \
    ZLV_DATETIME_TEXT( zlvSql##aWord##ToCChar, aSourceType, SQL_C_CHAR )                          \
    ZLV_DATETIME_TEXT( zlvSql##aWord##ToCWchar, aSourceType, SQL_C_WCHAR )                        \
    ZLV_DATETIME_TEXT( zlvSql##aWord##ToCLongVarChar, aSourceType, SQL_C_LONGVARCHAR )            \
    ZLV_DATETIME_BINARY( zlvSql##aWord##ToCBinary, aSourceType, SQL_C_BINARY )                    \
    ZLV_DATETIME_BINARY( zlvSql##aWord##ToCLongVarBinary, aSourceType, SQL_C_LONGVARBINARY )

/* The structure members every source has (the two TIME types have no date). */
#define ZLV_DATETIME_TIME_MEMBERS( aWord, aSourceType )                                           \
    ZLV_DATETIME_STRUCT( zlvSql##aWord##ToCTime, aSourceType, SQL_C_TYPE_TIME )                   \
    ZLV_DATETIME_STRUCT( zlvSql##aWord##ToCTimestamp, aSourceType, SQL_C_TYPE_TIMESTAMP )         \
    ZLV_DATETIME_STRUCT( zlvSql##aWord##ToCTimeTz, aSourceType, SQL_C_TIME_TZ )                   \
    ZLV_DATETIME_STRUCT( zlvSql##aWord##ToCTimestampTz, aSourceType, SQL_C_TIMESTAMP_TZ )

ZLV_DATETIME_TEXT_MEMBERS( Date, DTL_TYPE_DATE )
ZLV_DATETIME_STRUCT( zlvSqlDateToCDate, DTL_TYPE_DATE, SQL_C_TYPE_DATE )
ZLV_DATETIME_TIME_MEMBERS( Date, DTL_TYPE_DATE )

ZLV_DATETIME_TEXT_MEMBERS( Time, DTL_TYPE_TIME )
ZLV_DATETIME_TIME_MEMBERS( Time, DTL_TYPE_TIME )

ZLV_DATETIME_TEXT_MEMBERS( Timestamp, DTL_TYPE_TIMESTAMP )
ZLV_DATETIME_STRUCT( zlvSqlTimestampToCDate, DTL_TYPE_TIMESTAMP, SQL_C_TYPE_DATE )
ZLV_DATETIME_TIME_MEMBERS( Timestamp, DTL_TYPE_TIMESTAMP )

ZLV_DATETIME_TEXT_MEMBERS( TimeTz, DTL_TYPE_TIME_WITH_TIME_ZONE )
ZLV_DATETIME_TIME_MEMBERS( TimeTz, DTL_TYPE_TIME_WITH_TIME_ZONE )

ZLV_DATETIME_TEXT_MEMBERS( TimestampTz, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE )
ZLV_DATETIME_STRUCT( zlvSqlTimestampTzToCDate, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, SQL_C_TYPE_DATE )
ZLV_DATETIME_TIME_MEMBERS( TimestampTz, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE )
