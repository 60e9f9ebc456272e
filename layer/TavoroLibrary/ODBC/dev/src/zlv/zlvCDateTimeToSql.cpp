/*
 * zlvCDateTimeToSql.cpp: application DATE, TIME, TIMESTAMP and their
 * time-zone structures to server values.
 *
 * What a target needs and the source lacks is completed: today's date for
 * a time, the session's time zone for a value without one.  Today is taken
 * in the session's time zone, so that a time sent as a timestamp with the
 * session zone attached names the day the session sees.
 *
 * Text targets get the structure's own fields as written: a zoned
 * structure's zone, and a zoned time's fraction, are not checked, but no
 * text is ever longer than the room of its form.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSqlShared.h>

typedef enum zlvDateTimeSource
{
    ZLV_DT_DATE = 0,
    ZLV_DT_TIME,
    ZLV_DT_TIMESTAMP,
    ZLV_DT_TIME_TZ,
    ZLV_DT_TIMESTAMP_TZ
} zlvDateTimeSource;

/* The fields of any of the five structures; what a structure lacks is 0. */
typedef struct zlvDateTimeFields
{
    stlInt32  mYear;
    stlInt32  mMonth;
    stlInt32  mDay;
    stlInt32  mHour;
    stlInt32  mMinute;
    stlInt32  mSecond;
    stlUInt32 mFraction;   /* nanoseconds */
    stlInt32  mZoneHour;
    stlInt32  mZoneMinute;
} zlvDateTimeFields;

#define ZLV_NANOS_PER_SECOND  1000000000U

/*
 * The widest room a text may fill: a zoned timestamp with its fraction and
 * the widest year a structure holds ("-32768", two characters over the form's four).
 */
#define ZLV_DATETIME_TEXT_MAX  38

/* The time-of-day fields every structure with a time has. */
template <typename aStruct>
static void zlvReadClock( const aStruct * aTime, zlvDateTimeFields * aFields )
{
    aFields->mHour = aTime->hour;
    aFields->mMinute = aTime->minute;
    aFields->mSecond = aTime->second;
}

/* The fields of the two timestamp structures. */
template <typename aStruct>
static void zlvReadStamp( const aStruct * aStamp, zlvDateTimeFields * aFields )
{
    aFields->mYear = aStamp->year;
    aFields->mMonth = aStamp->month;
    aFields->mDay = aStamp->day;
    zlvReadClock( aStamp, aFields );
    aFields->mFraction = aStamp->fraction;
}

/* The fields of a copy of the structure: the application's need not be aligned. */
static void zlvReadDateTime( zlvDateTimeSource aSource, const void * aPtr, zlvDateTimeFields * aFields )
{
    SQL_DATE_STRUCT         sDate;
    SQL_TIME_STRUCT         sTime;
    SQL_TIMESTAMP_STRUCT    sStamp;
    SQL_TIME_TZ_STRUCT      sTimeTz;
    SQL_TIMESTAMP_TZ_STRUCT sStampTz;

    stlMemset( aFields, 0x00, STL_SIZEOF( zlvDateTimeFields ) );

    switch( aSource )
    {
        case ZLV_DT_DATE:
            stlMemmove( &sDate, aPtr, STL_SIZEOF( sDate ) );
            aFields->mYear = sDate.year;
            aFields->mMonth = sDate.month;
            aFields->mDay = sDate.day;
            break;
        case ZLV_DT_TIME:
            stlMemmove( &sTime, aPtr, STL_SIZEOF( sTime ) );
            zlvReadClock( &sTime, aFields );
            break;
        case ZLV_DT_TIMESTAMP:
            stlMemmove( &sStamp, aPtr, STL_SIZEOF( sStamp ) );
            zlvReadStamp( &sStamp, aFields );
            break;
        case ZLV_DT_TIME_TZ:
            stlMemmove( &sTimeTz, aPtr, STL_SIZEOF( sTimeTz ) );
            zlvReadClock( &sTimeTz, aFields );
            aFields->mFraction = sTimeTz.fraction;
            aFields->mZoneHour = sTimeTz.timezone_hour;
            aFields->mZoneMinute = sTimeTz.timezone_minute;
            break;
        default:
            stlMemmove( &sStampTz, aPtr, STL_SIZEOF( sStampTz ) );
            zlvReadStamp( &sStampTz, aFields );
            aFields->mZoneHour = sStampTz.timezone_hour;
            aFields->mZoneMinute = sStampTz.timezone_minute;
            break;
    }
}

static stlStatus zlvPushDatetimeOverflow( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_DATETIME_FIELD_OVERFLOW, ZLV_DETAIL_DATETIME_OVERFLOW, aErrorStack );
    return STL_FAILURE;
}

static stlStatus zlvPushInvalidDatetimeParam( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_INVALID_DATETIME_FORMAT, ZLV_DETAIL_INVALID_DATETIME_PARAM, aErrorStack );
    return STL_FAILURE;
}

static stlBool zlvIsWholeFraction( const zlvDateTimeFields * aFields )
{
    return ( ( aFields->mFraction % 1000 ) == 0 ) ? STL_TRUE : STL_FALSE;
}

static stlBool zlvIsValidDate( const zlvDateTimeFields * aFields )
{
    return dtlIsValidateDate( aFields->mYear, aFields->mMonth, aFields->mDay );
}

/* A time of day with a fraction below one second. */
static stlBool zlvIsValidTime( const zlvDateTimeFields * aFields )
{
    return ( ( dtlIsValidateTime( aFields->mHour, aFields->mMinute, aFields->mSecond ) == STL_TRUE ) &&
             ( aFields->mFraction < ZLV_NANOS_PER_SECOND ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool zlvIsValidTimestamp( const zlvDateTimeFields * aFields )
{
    return dtlIsValidateTimestamp( aFields->mYear, aFields->mMonth, aFields->mDay, aFields->mHour,
                                   aFields->mMinute, aFields->mSecond, (stlInt32)( aFields->mFraction / 1000 ) );
}

static stlBool zlvIsValidZone( const zlvDateTimeFields * aFields )
{
    return dtlIsValidateTimeZone( aFields->mZoneHour, aFields->mZoneMinute );
}

/* The session's time zone as hour and minute, both of the offset's sign. */
static void zlvGetSessionZone( zlsStmt * aStmt, stlInt32 * aZoneHour, stlInt32 * aZoneMinute )
{
    dtlFuncVector * sVector = &aStmt->mDbc->mClientFuncVector;
    stlInt32        sOffset = sVector->mGetGMTOffsetFunc( aStmt );

    *aZoneHour = sOffset / 3600;
    *aZoneMinute = ( sOffset % 3600 ) / 60;
}

/* Today's date in the session's time zone into the fields' date. */
static void zlvSetToday( zlsStmt * aStmt, zlvDateTimeFields * aFields )
{
    dtlFuncVector * sVector = &aStmt->mDbc->mClientFuncVector;
    stlInt64        sOffset = sVector->mGetGMTOffsetFunc( aStmt );
    stlExpTime      sExpTime;

    stlMakeExpTimeByGMT( &sExpTime, stlNow() + sOffset * STL_USEC_PER_SEC );
    aFields->mYear = sExpTime.mYear + 1900;
    aFields->mMonth = sExpTime.mMonth + 1;
    aFields->mDay = sExpTime.mDay;
}

/*
 * Text
 */

/* The Char and VarChar room of the source's text with a year of four characters. */
static stlInt64 zlvGetTextLimit( zlvDateTimeSource aSource, stlBool aWithFraction )
{
    switch( aSource )
    {
        case ZLV_DT_DATE:
            return 10;
        case ZLV_DT_TIME:
            return 8;
        case ZLV_DT_TIMESTAMP:
            return ( aWithFraction == STL_TRUE ) ? 29 : 19;
        case ZLV_DT_TIME_TZ:
            return ( aWithFraction == STL_TRUE ) ? 26 : 17;
        default:
            return ( aWithFraction == STL_TRUE ) ? 37 : 28;
    }
}

/* The length of each form's text with its fields in their ranges. */
static stlInt64 zlvGetTextForm( zlvDateTimeSource aSource, stlBool aWithFraction )
{
    switch( aSource )
    {
        case ZLV_DT_TIME_TZ:
            return ( aWithFraction == STL_TRUE ) ? 25 : 15;
        case ZLV_DT_TIMESTAMP_TZ:
            return ( aWithFraction == STL_TRUE ) ? 36 : 26;
        default:
            return zlvGetTextLimit( aSource, aWithFraction );
    }
}

/*
 * The characters a year's text takes beyond the forms' four: "%04d" gives
 * a year before -999 a sign and four digits, and the room grows with it.
 */
static stlInt64 zlvGetYearWidening( zlvDateTimeSource aSource, const zlvDateTimeFields * aFields )
{
    stlChar  sYear[16];
    stlInt64 sLength;

    if( ( aSource == ZLV_DT_TIME ) || ( aSource == ZLV_DT_TIME_TZ ) )
    {
        return 0;
    }

    sLength = stlSnprintf( sYear, STL_SIZEOF( sYear ), "%04d", aFields->mYear );

    return ( sLength > 4 ) ? sLength - 4 : 0;
}

/*
 * The room the fields' text may fill and Char and VarChar must offer: the
 * source's limit, or the form grown by the year where the limit is too
 * small for it.  The zoned forms have room to spare, which also holds an
 * unchecked zone hour of three characters or a fraction of ten digits.
 */
static stlInt64 zlvGetTextRoom( zlvDateTimeSource aSource, const zlvDateTimeFields * aFields )
{
    stlBool sWithFraction = ( aFields->mFraction != 0 ) ? STL_TRUE : STL_FALSE;

    return STL_MAX( zlvGetTextLimit( aSource, sWithFraction ),
                    zlvGetTextForm( aSource, sWithFraction ) + zlvGetYearWidening( aSource, aFields ) );
}

/*
 * The text of the fields; the zone sign follows the hour, or the minute
 * when the hour is 0.  The minus form writes hour and minute positive, the
 * plus form writes the minute as it is.  Fails when the text would be
 * longer than its room.
 */
static stlBool zlvFormatDateTime( zlvDateTimeSource         aSource,
                                  const zlvDateTimeFields * aFields,
                                  stlChar                 * aText,
                                  stlInt64                * aLength )
{
    stlChar  sTime[32];
    stlChar  sZone[16];
    stlChar  sSign = '+';
    stlInt32 sZoneHour = aFields->mZoneHour;
    stlInt32 sZoneMinute = aFields->mZoneMinute;
    stlBool  sWithFraction = ( aFields->mFraction != 0 ) ? STL_TRUE : STL_FALSE;
    stlInt64 sLength;
    stlChar  sBuffer[128];

    if( ( sZoneHour < 0 ) || ( ( sZoneHour == 0 ) && ( sZoneMinute < 0 ) ) )
    {
        sSign = '-';
        sZoneHour = -sZoneHour;
        sZoneMinute = ( sZoneMinute < 0 ) ? -sZoneMinute : sZoneMinute;
    }
    stlSnprintf( sZone, STL_SIZEOF( sZone ), " %c%02d:%02d", sSign, sZoneHour, sZoneMinute );

    if( ( aSource == ZLV_DT_DATE ) || ( aSource == ZLV_DT_TIME ) || ( sWithFraction == STL_FALSE ) )
    {
        stlSnprintf( sTime, STL_SIZEOF( sTime ), "%02u:%02u:%02u",
                     (stlUInt32)aFields->mHour, (stlUInt32)aFields->mMinute, (stlUInt32)aFields->mSecond );
    }
    else
    {
        stlSnprintf( sTime, STL_SIZEOF( sTime ), "%02u:%02u:%02u.%09u",
                     (stlUInt32)aFields->mHour, (stlUInt32)aFields->mMinute, (stlUInt32)aFields->mSecond,
                     aFields->mFraction );
    }

    switch( aSource )
    {
        case ZLV_DT_DATE:
            sLength = stlSnprintf( sBuffer, STL_SIZEOF( sBuffer ), "%04d-%02u-%02u",
                                   aFields->mYear, (stlUInt32)aFields->mMonth, (stlUInt32)aFields->mDay );
            break;
        case ZLV_DT_TIME:
            sLength = stlSnprintf( sBuffer, STL_SIZEOF( sBuffer ), "%s", sTime );
            break;
        case ZLV_DT_TIMESTAMP:
            sLength = stlSnprintf( sBuffer, STL_SIZEOF( sBuffer ), "%04d-%02u-%02u %s",
                                   aFields->mYear, (stlUInt32)aFields->mMonth, (stlUInt32)aFields->mDay, sTime );
            break;
        case ZLV_DT_TIME_TZ:
            sLength = stlSnprintf( sBuffer, STL_SIZEOF( sBuffer ), "%s%s", sTime, sZone );
            break;
        default:
            sLength = stlSnprintf( sBuffer, STL_SIZEOF( sBuffer ), "%04d-%02u-%02u %s%s",
                                   aFields->mYear, (stlUInt32)aFields->mMonth, (stlUInt32)aFields->mDay,
                                   sTime, sZone );
            break;
    }

    if( ( sLength < 0 ) || ( sLength > zlvGetTextRoom( aSource, aFields ) ) )
    {
        return STL_FALSE;
    }

    stlMemmove( aText, sBuffer, (stlSize)sLength );
    aText[sLength] = '\0';
    *aLength = sLength;
    return STL_TRUE;
}

static stlStatus zlvDateTimeToText( zlsStmt                 * aStmt,
                                    zlvDateTimeSource         aSource,
                                    const zlvDateTimeFields * aFields,
                                    SQLSMALLINT               aSqlType,
                                    zldDescRec              * aIpdRec,
                                    dtlDataValue            * aDataValue,
                                    stlErrorStack           * aErrorStack )
{
    stlChar  sText[ZLV_DATETIME_TEXT_MAX + 1];
    stlInt64 sLength = 0;
    stlBool  sValid;

    switch( aSource )
    {
        case ZLV_DT_DATE:
            sValid = zlvIsValidDate( aFields );
            break;
        case ZLV_DT_TIME:
            sValid = zlvIsValidTime( aFields );
            break;
        case ZLV_DT_TIMESTAMP:
            sValid = zlvIsValidTimestamp( aFields );
            break;
        case ZLV_DT_TIME_TZ:
            /* the zone and the fraction are written as they are */
            sValid = dtlIsValidateTime( aFields->mHour, aFields->mMinute, aFields->mSecond );
            break;
        default:
            /* the zone is written as it is */
            sValid = zlvIsValidTimestamp( aFields );
            break;
    }
    if( sValid == STL_FALSE )
    {
        return zlvPushDatetimeOverflow( aErrorStack );
    }

    if( ( aSqlType != SQL_LONGVARCHAR ) && ( aIpdRec->mOctetLength < zlvGetTextRoom( aSource, aFields ) ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }

    if( zlvFormatDateTime( aSource, aFields, sText, &sLength ) == STL_FALSE )
    {
        return zlvPushDatetimeOverflow( aErrorStack );
    }

    return zlvSetTextToSql( aStmt, aSqlType, sText, sLength, aIpdRec, aDataValue, aErrorStack );
}

/*
 * Server datetime targets
 */

/* The checks of a member with a datetime target, in their order. */
static stlStatus zlvCheckDateTime( zlvDateTimeSource         aSource,
                                   const zlvDateTimeFields * aFields,
                                   SQLSMALLINT               aSqlType,
                                   stlErrorStack           * aErrorStack )
{
    stlBool sValid;
    stlBool sWithZone = ( ( aSqlType == SQL_TIME_TZ ) || ( aSqlType == SQL_TIMESTAMP_TZ ) ) ? STL_TRUE : STL_FALSE;

    switch( aSource )
    {
        case ZLV_DT_DATE:
            STL_TRY_THROW( zlvIsValidDate( aFields ) == STL_TRUE, RAMP_ERR_OVERFLOW );
            break;
        case ZLV_DT_TIME:
            STL_TRY_THROW( zlvIsValidTime( aFields ) == STL_TRUE, RAMP_ERR_OVERFLOW );
            break;
        case ZLV_DT_TIME_TZ:
            STL_TRY_THROW( zlvIsWholeFraction( aFields ) == STL_TRUE, RAMP_ERR_OVERFLOW );
            STL_TRY_THROW( zlvIsValidTime( aFields ) == STL_TRUE, RAMP_ERR_OVERFLOW );
            if( sWithZone == STL_TRUE )
            {
                STL_TRY_THROW( zlvIsValidZone( aFields ) == STL_TRUE, RAMP_ERR_OVERFLOW );
            }
            break;
        default:
            /* a timestamp, zoned or not */
            if( aSqlType == SQL_TYPE_DATE )
            {
                STL_TRY_THROW( aFields->mFraction == 0, RAMP_ERR_OVERFLOW );
                sValid = ( ( zlvIsValidDate( aFields ) == STL_TRUE ) &&
                           ( zlvIsValidTime( aFields ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
            }
            else
            {
                STL_TRY_THROW( zlvIsWholeFraction( aFields ) == STL_TRUE, RAMP_ERR_OVERFLOW );
                if( ( aSqlType == SQL_TYPE_TIMESTAMP ) || ( aSqlType == SQL_TIMESTAMP_TZ ) )
                {
                    sValid = zlvIsValidTimestamp( aFields );
                }
                else
                {
                    sValid = zlvIsValidTime( aFields );
                }
            }
            if( ( aSource == ZLV_DT_TIMESTAMP_TZ ) && ( sWithZone == STL_TRUE ) && ( sValid == STL_TRUE ) )
            {
                sValid = zlvIsValidZone( aFields );
            }
            STL_TRY_THROW( sValid == STL_TRUE, RAMP_ERR_INVALID );
            break;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        (void)zlvPushDatetimeOverflow( aErrorStack );
    }

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)zlvPushInvalidDatetimeParam( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlvDateTimeToSql( zlsStmt           * aStmt,
                                   zlvDateTimeSource   aSource,
                                   const void        * aParameterValuePtr,
                                   SQLSMALLINT         aSqlType,
                                   zldDescRec        * aIpdRec,
                                   dtlDataValue      * aDataValue,
                                   stlErrorStack     * aErrorStack )
{
    zlvDateTimeFields   sFields;
    dtlFuncVector     * sVector = &aStmt->mDbc->mClientFuncVector;
    stlInt64            sPrecision = aIpdRec->mPrecision;
    stlInt64            sSize = zlvGetCToSqlRoom( aIpdRec, aDataValue );
    stlInt32            sMicro;

    zlvReadDateTime( aSource, aParameterValuePtr, &sFields );

    if( ( aSqlType == SQL_CHAR ) || ( aSqlType == SQL_VARCHAR ) || ( aSqlType == SQL_LONGVARCHAR ) )
    {
        return zlvDateTimeToText( aStmt, aSource, &sFields, aSqlType, aIpdRec, aDataValue, aErrorStack );
    }

    STL_TRY( zlvCheckDateTime( aSource, &sFields, aSqlType, aErrorStack ) == STL_SUCCESS );

    sMicro = (stlInt32)( sFields.mFraction / 1000 );
    if( aSource == ZLV_DT_TIME )
    {
        sPrecision = 0;
    }
    if( ( ( aSource == ZLV_DT_TIME ) || ( aSource == ZLV_DT_TIME_TZ ) ) &&
        ( ( aSqlType == SQL_TYPE_TIMESTAMP ) || ( aSqlType == SQL_TIMESTAMP_TZ ) ) )
    {
        zlvSetToday( aStmt, &sFields );
    }
    if( ( aSource != ZLV_DT_TIME_TZ ) && ( aSource != ZLV_DT_TIMESTAMP_TZ ) )
    {
        zlvGetSessionZone( aStmt, &sFields.mZoneHour, &sFields.mZoneMinute );
    }

    switch( aSqlType )
    {
        case SQL_TYPE_DATE:
            return dtlDateSetValueFromTimeInfo( sFields.mYear, sFields.mMonth, sFields.mDay, sFields.mHour,
                                                sFields.mMinute, sFields.mSecond, sSize, aDataValue,
                                                sVector, aStmt, aErrorStack );
        case SQL_TYPE_TIME:
            return dtlTimeSetValueFromTimeInfo( sFields.mHour, sFields.mMinute, sFields.mSecond, sMicro,
                                                sPrecision, sSize, aDataValue, sVector, aStmt, aErrorStack );
        case SQL_TIME_TZ:
            return dtlTimeTzSetValueFromTimeInfo( sFields.mHour, sFields.mMinute, sFields.mSecond, sMicro,
                                                  sFields.mZoneHour, sFields.mZoneMinute, sPrecision, sSize,
                                                  aDataValue, sVector, aStmt, aErrorStack );
        case SQL_TYPE_TIMESTAMP:
            return dtlTimestampSetValueFromTimeInfo( sFields.mYear, sFields.mMonth, sFields.mDay, sFields.mHour,
                                                     sFields.mMinute, sFields.mSecond, sMicro, sPrecision,
                                                     sSize, aDataValue, sVector, aStmt, aErrorStack );
        default:
            return dtlTimestampTzSetValueFromTimeInfo( sFields.mYear, sFields.mMonth, sFields.mDay,
                                                       sFields.mHour, sFields.mMinute, sFields.mSecond, sMicro,
                                                       sFields.mZoneHour, sFields.mZoneMinute, sPrecision,
                                                       sSize, aDataValue, sVector, aStmt, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

#define ZLV_DATETIME_MEMBER( aName, aSource, aSqlType )                                                  \
    ZLV_C_TO_SQL_MEMBER( aName, STL_FALSE, zlvDateTimeToSql( aStmt, aSource, aParameterValuePtr, aSqlType, \
                                                             aIpdRec, aDataValue, aErrorStack ) )

/* the character targets every family has */
#define ZLV_DATETIME_TEXT_MEMBERS( aWord, aSource )                                   \
    ZLV_DATETIME_MEMBER( zlvC##aWord##ToSqlChar, aSource, SQL_CHAR )                  \
    ZLV_DATETIME_MEMBER( zlvC##aWord##ToSqlVarChar, aSource, SQL_VARCHAR )            \
    ZLV_DATETIME_MEMBER( zlvC##aWord##ToSqlLongVarChar, aSource, SQL_LONGVARCHAR )

/* the date and timestamp targets every family has */
#define ZLV_DATETIME_STAMP_MEMBERS( aWord, aSource )                                  \
    ZLV_DATETIME_TEXT_MEMBERS( aWord, aSource )                                       \
    ZLV_DATETIME_MEMBER( zlvC##aWord##ToSqlTimestamp, aSource, SQL_TYPE_TIMESTAMP )   \
    ZLV_DATETIME_MEMBER( zlvC##aWord##ToSqlTimestampTz, aSource, SQL_TIMESTAMP_TZ )

/* and the time targets all but DATE have */
#define ZLV_DATETIME_TIME_MEMBERS( aWord, aSource )                                   \
    ZLV_DATETIME_STAMP_MEMBERS( aWord, aSource )                                      \
    ZLV_DATETIME_MEMBER( zlvC##aWord##ToSqlTime, aSource, SQL_TYPE_TIME )             \
    ZLV_DATETIME_MEMBER( zlvC##aWord##ToSqlTimeTz, aSource, SQL_TIME_TZ )

ZLV_DATETIME_STAMP_MEMBERS( Date, ZLV_DT_DATE )
ZLV_DATETIME_MEMBER( zlvCDateToSqlDate, ZLV_DT_DATE, SQL_TYPE_DATE )

ZLV_DATETIME_TIME_MEMBERS( Time, ZLV_DT_TIME )

ZLV_DATETIME_TIME_MEMBERS( Timestamp, ZLV_DT_TIMESTAMP )
ZLV_DATETIME_MEMBER( zlvCTimestampToSqlDate, ZLV_DT_TIMESTAMP, SQL_TYPE_DATE )

ZLV_DATETIME_TIME_MEMBERS( TimeTz, ZLV_DT_TIME_TZ )

ZLV_DATETIME_TIME_MEMBERS( TimestampTz, ZLV_DT_TIMESTAMP_TZ )
ZLV_DATETIME_MEMBER( zlvCTimestampTzToSqlDate, ZLV_DT_TIMESTAMP_TZ, SQL_TYPE_DATE )
