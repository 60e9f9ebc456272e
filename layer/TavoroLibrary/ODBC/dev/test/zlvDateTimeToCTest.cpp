/*
 * zlvDateTimeToCTest.cpp: server DATE, TIME, TIMESTAMP and their time-zone
 * forms into the application's text, binary and datetime structures.
 *
 * Images and expected fields were worked out with Python's datetime
 * (proleptic Gregorian calendar; Julian day number = toordinal() + 1721425,
 * an image = microseconds from Julian day 0, UTC for the zoned types).
 */
#include <cstring>
#include <string>
#include <zlvTestSupport.h>
#include <dtl.h>

namespace
{

/* The fields the five structures can hold (-1: not given); a case compares those its C type has. */
struct Fields
{
    // The initialisers let a case list just its leading fields: { 2024, 2, 29 } leaves the hour
    // and what follows at -1. The marker can also be a real value, since a date in 1 BC has year
    // -1. ReadBack overwrites the year for the C types that have one, so the comparison still
    // holds there.
    stlInt32 mYear = -1;
    stlInt32 mMonth = -1;
    stlInt32 mDay = -1;
    stlInt32 mHour = -1;
    stlInt32 mMinute = -1;
    stlInt32 mSecond = -1;
    // The structures hold the fraction in nanoseconds, while the server images count microseconds.
    // Half a second is 500000000 here and 500000 in an image.
    stlInt64 mFraction = -1;   /* nanoseconds */
    stlInt32 mZoneHour = -1;
    stlInt32 mZoneMinute = -1;
};

using zlvtest::TopSqlState;

/*
 * A connected statement whose client zone is +09:00, an ARD record and the
 * outputs of one conversion.
 */
class DateTimeToCTest : public zlvtest::ConvertFixture
{
protected:
    // Seconds east of UTC, so +09:00 is positive. The zone stored in a server image has the
    // opposite sign: the same +09:00 is -32400 there. Keep the two conventions apart when adding
    // cases.
    static const stlInt32 CLIENT_GMT_OFFSET = 32400;

    void SetUp() override
    {
        // The base set-up has to run first, because the next lines take mStmt and follow it to its
        // connection.
        ConvertFixture::SetUp();
        mStatement = (zlsStmt *)mStmt;
        // The offset is set on the connection before each test, so a test may change it without
        // restoring it.
        mStatement->mDbc->mGmtOffset = CLIENT_GMT_OFFSET;
        std::memset( mImage, 0x00, sizeof( mImage ) );
        STL_INIT_ERROR_STACK( &mErrors );
    }

    /* A value record over an 8-byte image, or a 12-byte one with a zone. */
    dtlDataValue * Value( dtlDataType aType, stlInt64 aTime, stlInt32 aZone = 0 )
    {
        // Bytes 0 to 7 take the time and bytes 8 to 11 the zone, also for types without a zone.
        // For those, mLength is 8 and marks the zone bytes as outside the value, which lets a test
        // notice a converter that reads too far.
        std::memcpy( mImage, &aTime, 8 );
        std::memcpy( mImage + 8, &aZone, 4 );
        mValue.mType = aType;
        mValue.mBufferSize = sizeof( mImage );
        // A converter that delivers the whole value moves mOffset to this length, and the tests
        // compare the two. ImpossibleServerImagesAreRefused overwrites it after calling this
        // method to get images of the wrong size.
        mValue.mLength = ( ( aType == DTL_TYPE_TIME_WITH_TIME_ZONE ) ||
                           ( aType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ? 12 : 8;
        mValue.mValue = mImage;
        // The result points at the fixture's one record, which in turn points at mImage. The next
        // call overwrites both, so two values can't be held at once.
        return &mValue;
    }

    // Runs one conversion as a first call on a fresh value. The caller usually builds aValue with
    // Value() in the argument list, so the image is complete before this body starts. The outputs
    // stay in the fixture's members for the caller to check.
    stlStatus Convert( zlvSqlToCFunc   aFunc,
                       dtlDataValue  * aValue,
                       void          * aTarget,
                       SQLLEN          aBufferLength,
                       SQLSMALLINT     aPrecision = 6 )
    {
        // Room in bytes for text and binary targets. The structure tests pass 0 and still expect
        // success, and the long-varying targets carry their room in their own len field.
        mArd.mOctetLength = aBufferLength;
        mArd.mPrecision = aPrecision;
        // A marker no conversion here produces. A test that still finds -12345 afterwards knows
        // that the indicator was not written.
        mIndicator = -12345;
        // Offset 0 means that nothing of the value has been delivered yet.
        // SecondCallAfterTheWholeValueIsNoData has to call the converters directly, because this
        // reset would turn its second call into another first one.
        mOffset = 0;
        STL_INIT_ERROR_STACK( &mErrors );
        return aFunc( mStatement, NULL, aValue, &mOffset, aTarget, &mIndicator, &mArd, NULL, &mReturn, &mErrors );
    }

    zlsStmt       * mStatement = NULL;
    stlChar         mImage[16];
    stlErrorStack   mErrors;
    // Passed by address and kept between calls: 0 before the first one, the image length (8 or 12)
    // once the value is delivered, and still 0 after a refused conversion.
    stlInt64        mOffset = 0;
    SQLLEN          mIndicator = 0;
    SQLRETURN       mReturn = 0;
};

/* The structure of a C type, filled with a marker byte so that unwritten fields show. */
union AnyStruct
{
    SQL_DATE_STRUCT         mDate;
    SQL_TIME_STRUCT         mTime;
    SQL_TIMESTAMP_STRUCT    mTimestamp;
    SQL_TIME_TZ_STRUCT      mTimeTz;
    SQL_TIMESTAMP_TZ_STRUCT mTimestampTz;
    // Gives the tests byte access to whichever structure was written. They look at byte 0 to see
    // whether a refused conversion stored anything, and at bytes 6 and 7 for the padding of the
    // time-with-zone structure.
    stlChar                 mBytes[32];
};

/* The fields the C type has, read back as Fields (absent ones left at -1). */
Fields ReadBack( SQLSMALLINT aCType, const AnyStruct & aStruct )
{
    // Starts with nothing given, so the cases below need to set just the fields their structure
    // has.
    Fields sFields = { -1, -1, -1, -1, -1, -1, -1, -1, -1 };

    switch( aCType )
    {
        case SQL_C_TYPE_DATE:
            sFields.mYear = aStruct.mDate.year;
            sFields.mMonth = aStruct.mDate.month;
            sFields.mDay = aStruct.mDate.day;
            break;
        case SQL_C_TYPE_TIME:
            sFields.mHour = aStruct.mTime.hour;
            sFields.mMinute = aStruct.mTime.minute;
            sFields.mSecond = aStruct.mTime.second;
            break;
        case SQL_C_TYPE_TIMESTAMP:
            sFields = { aStruct.mTimestamp.year, aStruct.mTimestamp.month, aStruct.mTimestamp.day,
                        aStruct.mTimestamp.hour, aStruct.mTimestamp.minute, aStruct.mTimestamp.second,
                        aStruct.mTimestamp.fraction, -1, -1 };
            break;
        case SQL_C_TIME_TZ:
            sFields.mHour = aStruct.mTimeTz.hour;
            sFields.mMinute = aStruct.mTimeTz.minute;
            sFields.mSecond = aStruct.mTimeTz.second;
            sFields.mFraction = aStruct.mTimeTz.fraction;
            sFields.mZoneHour = aStruct.mTimeTz.timezone_hour;
            sFields.mZoneMinute = aStruct.mTimeTz.timezone_minute;
            break;
        // Stands for SQL_C_TIMESTAMP_TZ. Any other C type would also be read as that structure, so
        // callers must pass one of the five datetime types.
        default:
            sFields = { aStruct.mTimestampTz.year, aStruct.mTimestampTz.month, aStruct.mTimestampTz.day,
                        aStruct.mTimestampTz.hour, aStruct.mTimestampTz.minute, aStruct.mTimestampTz.second,
                        aStruct.mTimestampTz.fraction, aStruct.mTimestampTz.timezone_hour,
                        aStruct.mTimestampTz.timezone_minute };
            break;
    }
    return sFields;
}

/* The expected fields cut down to those the C type has. */
Fields Project( SQLSMALLINT aCType, const Fields & aAll )
{
    // Begins with a full copy. The date and time cases replace it, the next two blank out what
    // their structure lacks, and the zoned timestamp keeps it whole.
    Fields sFields = aAll;

    switch( aCType )
    {
        case SQL_C_TYPE_DATE:
            sFields = { aAll.mYear, aAll.mMonth, aAll.mDay, -1, -1, -1, -1, -1, -1 };
            break;
        case SQL_C_TYPE_TIME:
            sFields = { -1, -1, -1, aAll.mHour, aAll.mMinute, aAll.mSecond, -1, -1, -1 };
            break;
        case SQL_C_TYPE_TIMESTAMP:
            // A plain timestamp has the date, the time and the fraction, so the zone is the one
            // part to remove.
            sFields.mZoneHour = -1;
            sFields.mZoneMinute = -1;
            break;
        case SQL_C_TIME_TZ:
            sFields.mYear = -1;
            sFields.mMonth = -1;
            sFields.mDay = -1;
            break;
        default:
            break;
    }
    return sFields;
}

bool operator==( const Fields & aLeft, const Fields & aRight )
{
    // Comparing raw bytes works because the structure has no padding: six 4-byte fields end at
    // byte 24, the 8-byte fraction is aligned there, and two more 4-byte fields bring the size to
    // 40. A new field that opens a gap would let unset bytes decide the result.
    return std::memcmp( &aLeft, &aRight, sizeof( Fields ) ) == 0;
}

// GoogleTest uses this operator to print both sides when a comparison of Fields fails; without it
// the message would show raw bytes.
std::ostream & operator<<( std::ostream & aStream, const Fields & aFields )
{
    return aStream << aFields.mYear << "-" << aFields.mMonth << "-" << aFields.mDay << " " << aFields.mHour << ":"
                   << aFields.mMinute << ":" << aFields.mSecond << "." << aFields.mFraction << " "
                   << aFields.mZoneHour << ":" << aFields.mZoneMinute;
}

/*
 * Structures
 */
struct StructCase
{
    const char    * mName;
    dtlDataType     mType;
    // Microseconds from Julian day 0, or from midnight for the TIME types. 212576017510000000
    // divided by 86400000000 gives day 2460370, which is 2024-02-29, and leaves 49510000000, which
    // is 49510 seconds or 13:45:10.
    stlInt64        mImage;
    // Seconds to subtract from the UTC image to get local time. 3600500000 with -32400 is
    // 01:00:00.5 plus nine hours, so 10:00:00.5 at +09:00. A UTC time may pass 24 hours:
    // 88199600000 with 1800 is 88199.6 - 1800 = 86399.6 seconds, the valid local time 23:59:59.6.
    stlInt32        mZone;
    zlvSqlToCFunc   mFunc;
    SQLSMALLINT     mCType;
    // Fraction digits to keep, by cutting: .1235 at precision 3 becomes 123000000 nanoseconds, not
    // 124000000. Its effect depends on the source. TIMESTAMP into a zoned structure keeps .123456
    // even at precision 3 or 0, while TIMESTAMP WITH TIME ZONE into the time-with-zone structure
    // is cut to .654 at 3.
    SQLSMALLINT     mPrecision;
    // For sources without a zone, the zone fields come from the client offset and the hour is not
    // shifted. A TIME source has no date, so its timestamp targets expect 0-0-0, which differs
    // from the -1 of a field that is not given.
    Fields          mExpected;
    const char    * mSqlState;   /* "" or the warning */
    // The expected indicator is the sum of the field sizes: 6 for a date or a time, 16 for a
    // timestamp, 14 and 20 for the zoned forms. The 14 leaves out the two padding bytes, so it is
    // smaller than sizeof of that structure.
    SQLLEN          mLength;
};

/* Client zone +09:00 throughout: the sources without a zone are shown with 9 and 0. */
const StructCase STRUCT_CASES[] = {
    /* DATE 2024-02-29 13:45:10 */
    { "date keeps its date, time of day dropped silently", DTL_TYPE_DATE, 212576017510000000LL, 0,
      zlvSqlDateToCDate, SQL_C_TYPE_DATE, 6, { 2024, 2, 29 }, "", 6 },
    { "date into time gives its time of day", DTL_TYPE_DATE, 212576017510000000LL, 0,
      zlvSqlDateToCTime, SQL_C_TYPE_TIME, 6, { -1, -1, -1, 13, 45, 10 }, "", 6 },
    { "date into timestamp has fraction 0", DTL_TYPE_DATE, 212576017510000000LL, 0,
      zlvSqlDateToCTimestamp, SQL_C_TYPE_TIMESTAMP, 6, { 2024, 2, 29, 13, 45, 10, 0 }, "", 16 },
    { "date into time tz takes the client offset, length 14", DTL_TYPE_DATE, 212576017510000000LL, 0,
      zlvSqlDateToCTimeTz, SQL_C_TIME_TZ, 6, { -1, -1, -1, 13, 45, 10, 0, 9, 0 }, "", 14 },
    { "date into timestamp tz takes the client offset", DTL_TYPE_DATE, 212576017510000000LL, 0,
      zlvSqlDateToCTimestampTz, SQL_C_TIMESTAMP_TZ, 6, { 2024, 2, 29, 13, 45, 10, 0, 9, 0 }, "", 20 },
    /* 0000-03-01 proleptic: 306 days before 0001-01-01 (Julian day 1721426) */
    { "a date in 1 BC has year -1", DTL_TYPE_DATE, 148704768000000000LL, 0,
      zlvSqlDateToCDate, SQL_C_TYPE_DATE, 6, { -1, 3, 1 }, "", 6 },

    /* TIME 10:00:00.5 and 08:15:00 */
    { "time into time cuts the fraction with 01S07", DTL_TYPE_TIME, 36000500000LL, 0,
      zlvSqlTimeToCTime, SQL_C_TYPE_TIME, 0, { -1, -1, -1, 10, 0, 0 }, "01S07", 6 },
    { "time into timestamp has date 0-0-0", DTL_TYPE_TIME, 36000500000LL, 0,
      zlvSqlTimeToCTimestamp, SQL_C_TYPE_TIMESTAMP, 6, { 0, 0, 0, 10, 0, 0, 500000000 }, "", 16 },
    { "time into time tz is paired with the client offset, not shifted", DTL_TYPE_TIME, 36000500000LL, 0,
      zlvSqlTimeToCTimeTz, SQL_C_TIME_TZ, 6, { -1, -1, -1, 10, 0, 0, 500000000, 9, 0 }, "", 14 },
    { "time into timestamp tz", DTL_TYPE_TIME, 29700000000LL, 0,
      zlvSqlTimeToCTimestampTz, SQL_C_TIMESTAMP_TZ, 6, { 0, 0, 0, 8, 15, 0, 0, 9, 0 }, "", 20 },

    /* TIMESTAMP 2024-02-29 13:45:10.123456 */
    { "timestamp into date loses its time: 01S07", DTL_TYPE_TIMESTAMP, 212576017510123456LL, 0,
      zlvSqlTimestampToCDate, SQL_C_TYPE_DATE, 6, { 2024, 2, 29 }, "01S07", 6 },
    { "timestamp at midnight into date: no warning", DTL_TYPE_TIMESTAMP, 212575968000000000LL, 0,
      zlvSqlTimestampToCDate, SQL_C_TYPE_DATE, 6, { 2024, 2, 29 }, "", 6 },
    { "timestamp into time loses its fraction: 01S07", DTL_TYPE_TIMESTAMP, 212576017510123456LL, 0,
      zlvSqlTimestampToCTime, SQL_C_TYPE_TIME, 6, { -1, -1, -1, 13, 45, 10 }, "01S07", 6 },
    { "timestamp precision 3 cuts the fraction with 01S07", DTL_TYPE_TIMESTAMP, 212576017510123456LL, 0,
      zlvSqlTimestampToCTimestamp, SQL_C_TYPE_TIMESTAMP, 3, { 2024, 2, 29, 13, 45, 10, 123000000 }, "01S07", 16 },
    { "timestamp precision 3 cuts .1235 down, never rounds up", DTL_TYPE_TIMESTAMP, 212576017510123500LL, 0,
      zlvSqlTimestampToCTimestamp, SQL_C_TYPE_TIMESTAMP, 3, { 2024, 2, 29, 13, 45, 10, 123000000 }, "01S07", 16 },
    { "timestamp precision 6 keeps every digit", DTL_TYPE_TIMESTAMP, 212576017510123456LL, 0,
      zlvSqlTimestampToCTimestamp, SQL_C_TYPE_TIMESTAMP, 6, { 2024, 2, 29, 13, 45, 10, 123456000 }, "", 16 },
    { "the last timestamp at precision 0 is cut, never overflows", DTL_TYPE_TIMESTAMP, 464269103999999999LL, 0,
      zlvSqlTimestampToCTimestamp, SQL_C_TYPE_TIMESTAMP, 0, { 9999, 12, 31, 23, 59, 59, 0 }, "01S07", 16 },
    { "timestamp into time tz keeps the fraction whatever the precision", DTL_TYPE_TIMESTAMP,
      212576017510123456LL, 0, zlvSqlTimestampToCTimeTz, SQL_C_TIME_TZ, 3,
      { -1, -1, -1, 13, 45, 10, 123456000, 9, 0 }, "", 14 },
    { "timestamp into timestamp tz", DTL_TYPE_TIMESTAMP, 212576017510123456LL, 0,
      zlvSqlTimestampToCTimestampTz, SQL_C_TIMESTAMP_TZ, 0, { 2024, 2, 29, 13, 45, 10, 123456000, 9, 0 }, "", 20 },

    /* TIME WITH TIME ZONE 10:00:00.5 +09:00 (UTC 01:00:00.5) and 23:59:59.6 -00:30 */
    { "time tz into time shows the local time, fraction cut", DTL_TYPE_TIME_WITH_TIME_ZONE, 3600500000LL, -32400,
      zlvSqlTimeTzToCTime, SQL_C_TYPE_TIME, 0, { -1, -1, -1, 10, 0, 0 }, "01S07", 6 },
    { "time tz into timestamp: local, zone dropped", DTL_TYPE_TIME_WITH_TIME_ZONE, 3600500000LL, -32400,
      zlvSqlTimeTzToCTimestamp, SQL_C_TYPE_TIMESTAMP, 6, { 0, 0, 0, 10, 0, 0, 500000000 }, "", 16 },
    { "time tz into time tz keeps its own offset", DTL_TYPE_TIME_WITH_TIME_ZONE, 3600500000LL, -32400,
      zlvSqlTimeTzToCTimeTz, SQL_C_TIME_TZ, 6, { -1, -1, -1, 10, 0, 0, 500000000, 9, 0 }, "", 14 },
    { "time tz into timestamp tz", DTL_TYPE_TIME_WITH_TIME_ZONE, 3600500000LL, -32400,
      zlvSqlTimeTzToCTimestampTz, SQL_C_TIMESTAMP_TZ, 6, { 0, 0, 0, 10, 0, 0, 500000000, 9, 0 }, "", 20 },
    { "offset -00:30 gives zone hour 0 and minute -30", DTL_TYPE_TIME_WITH_TIME_ZONE, 88199600000LL, 1800,
      zlvSqlTimeTzToCTimeTz, SQL_C_TIME_TZ, 6, { -1, -1, -1, 23, 59, 59, 600000000, 0, -30 }, "", 14 },

    /* TIMESTAMP WITH TIME ZONE */
    { "timestamp tz shows its local time (UTC is the day before)", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212570839800000000LL, -32400, zlvSqlTimestampTzToCTimestamp, SQL_C_TYPE_TIMESTAMP, 6,
      { 2024, 1, 1, 0, 30, 0, 0 }, "", 16 },
    { "timestamp tz into date: local date, time lost", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212570839800000000LL, -32400, zlvSqlTimestampTzToCDate, SQL_C_TYPE_DATE, 6, { 2024, 1, 1 }, "01S07", 6 },
    { "offset -03:30: both zone fields negative", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212570884800000000LL, 12600, zlvSqlTimestampTzToCTimestampTz, SQL_C_TIMESTAMP_TZ, 6,
      { 2024, 1, 1, 0, 30, 0, 0, -3, -30 }, "", 20 },
    { "local midnight into date: no warning", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212576850000000000LL, 18000, zlvSqlTimestampTzToCDate, SQL_C_TYPE_DATE, 6, { 2024, 3, 10 }, "", 6 },
    { "local midnight into time", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212576850000000000LL, 18000, zlvSqlTimestampTzToCTime, SQL_C_TYPE_TIME, 6, { -1, -1, -1, 0, 0, 0 }, "", 6 },
    { "timestamp tz into time tz at precision 3", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212576877330654321LL, -20700, zlvSqlTimestampTzToCTimeTz, SQL_C_TIME_TZ, 3,
      { -1, -1, -1, 18, 20, 30, 654000000, 5, 45 }, "01S07", 14 },
    { "timestamp tz into timestamp tz at precision 6", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212576877330654321LL, -20700, zlvSqlTimestampTzToCTimestampTz, SQL_C_TIMESTAMP_TZ, 6,
      { 2024, 3, 10, 18, 20, 30, 654321000, 5, 45 }, "", 20 },
    { "timestamp tz into timestamp at precision 1", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212576877330654321LL, -20700, zlvSqlTimestampTzToCTimestamp, SQL_C_TYPE_TIMESTAMP, 1,
      { 2024, 3, 10, 18, 20, 30, 600000000 }, "01S07", 16 },
    { "timestamp tz into time loses the fraction", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212576877330654321LL, -20700, zlvSqlTimestampTzToCTime, SQL_C_TYPE_TIME, 6,
      { -1, -1, -1, 18, 20, 30 }, "01S07", 6 },
};

// Drives each row of STRUCT_CASES through its converter and checks the fields, the warning, the
// return code, the indicator and the offset together.
TEST_F( DateTimeToCTest, StructuresTakeLocalFieldsCutFractionsAndTheRightZone )
{
    for( const StructCase & sCase : STRUCT_CASES )
    {
        AnyStruct sStruct;

        SCOPED_TRACE( sCase.mName );
        std::memset( &sStruct, 0x5A, sizeof( sStruct ) );

        // A cut fraction still returns STL_SUCCESS; the warning shows in the error stack and in
        // mReturn. The assertion ends the test on a failure, because the fields read next would be
        // just the marker bytes.
        ASSERT_EQ( Convert( sCase.mFunc, Value( sCase.mType, sCase.mImage, sCase.mZone ), &sStruct, 0,
                            sCase.mPrecision ), STL_SUCCESS ) << TopSqlState( &mErrors );
        // Both sides are reduced to the fields of the C type, so the fields it lacks are -1 on
        // each side and can't cause a difference.
        EXPECT_EQ( ReadBack( sCase.mCType, sStruct ), Project( sCase.mCType, sCase.mExpected ) );
        EXPECT_EQ( TopSqlState( &mErrors ), sCase.mSqlState );
        // An empty expected state means plain success. A row with 01S07 must come back as
        // SQL_SUCCESS_WITH_INFO.
        EXPECT_EQ( mReturn, ( sCase.mSqlState[0] == '\0' ) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( mIndicator, sCase.mLength );
        // The whole image counts as consumed even when the target took part of it, as when a
        // timestamp goes into a date.
        EXPECT_EQ( mOffset, mValue.mLength );
    }
}

TEST_F( DateTimeToCTest, TimeTzStructurePaddingIsNeverWritten )
{
    AnyStruct sStruct;

    std::memset( &sStruct, 0x5A, sizeof( sStruct ) );
    ASSERT_EQ( Convert( zlvSqlTimeTzToCTimeTz, Value( DTL_TYPE_TIME_WITH_TIME_ZONE, 3600500000LL, -32400 ),
                        &sStruct, 0 ), STL_SUCCESS );
    // Hour, minute and second take two bytes each and end at byte 6, while the 4-byte fraction is
    // aligned to byte 8. Bytes 6 and 7 belong to no field, so the marker must survive there, which
    // rules out copying a complete structure over the target.
    EXPECT_EQ( (stlUInt8)sStruct.mBytes[6], 0x5A );
    EXPECT_EQ( (stlUInt8)sStruct.mBytes[7], 0x5A );
    // 6 bytes of time, 4 of fraction and 4 of zone.
    EXPECT_EQ( mIndicator, 14 );
}

/* Random values in random quarter-hour zones, worked out by Python's datetime. */
struct RandomCase
{
    stlInt64    mUtc;
    // Has the opposite sign to the two zone fields below. 31500 seconds is 8 hours and 2700
    // seconds, so the row expects -8 and -45: the sign goes on the hour and on the minute.
    stlInt32    mZone;
    // The last element is in microseconds, as in the image; the test multiplies it by 1000 before
    // comparing it with the structure's fraction.
    stlInt32    mLocal[7];   /* year, month, day, hour, minute, second, microseconds */
    stlInt32    mZoneHour;
    stlInt32    mZoneMinute;
    // The part before the zone must be 26 characters long, with the year padded to four digits as
    // in 0724, because the test cuts the text there to compare it with the plain TIMESTAMP text.
    const char * mText;      /* the default TIMESTAMP WITH TIME ZONE text */
};

// The rows reach from year 724 to 9941 and from offset -13:15 to +14:00, the latter being the
// largest offset the converters accept.
const RandomCase RANDOM_CASES[] = {
    { 196298768462250155LL, 31500, { 1508, 5, 11, 2, 56, 2, 250155 }, -8, -45, "1508-05-11 02:56:02.250155 -08:45" },
    { 190809325121575188LL, 47700, { 1334, 5, 27, 17, 3, 41, 575188 }, -13, -15, "1334-05-27 17:03:41.575188 -13:15" },
    { 209545778818599718LL, 46800, { 1928, 2, 20, 19, 46, 58, 599718 }, -13, 0, "1928-02-20 19:46:58.599718 -13:00" },
    { 416318801106196060LL, 47700, { 8480, 7, 6, 2, 10, 6, 196060 }, -13, -15, "8480-07-06 02:10:06.196060 -13:15" },
    { 418885086432595671LL, -22500, { 8561, 11, 2, 6, 42, 12, 595671 }, 6, 15, "8561-11-02 06:42:12.595671 +06:15" },
    { 205768890587225486LL, -48600, { 1808, 6, 15, 22, 39, 47, 225486 }, 13, 30, "1808-06-15 22:39:47.225486 +13:30" },
    { 244691380699910266LL, 7200, { 3041, 11, 10, 1, 58, 19, 910266 }, -2, 0, "3041-11-10 01:58:19.910266 -02:00" },
    { 256116138699182085LL, 30600, { 3403, 11, 23, 19, 21, 39, 182085 }, -8, -30, "3403-11-23 19:21:39.182085 -08:30" },
    { 252300373845796892LL, -40500, { 3282, 12, 23, 16, 25, 45, 796892 }, 11, 15, "3282-12-23 16:25:45.796892 +11:15" },
    { 213034469963366942LL, -19800, { 2038, 9, 9, 23, 9, 23, 366942 }, 5, 30, "2038-09-09 23:09:23.366942 +05:30" },
    { 178674106474355842LL, 30600, { 949, 11, 7, 23, 44, 34, 355842 }, -8, -30, "0949-11-07 23:44:34.355842 -08:30" },
    { 336142769432340112LL, 9000, { 5939, 11, 3, 5, 0, 32, 340112 }, -2, -30, "5939-11-03 05:00:32.340112 -02:30" },
    { 285114033614316479LL, -35100, { 4322, 10, 21, 8, 25, 14, 316479 }, 9, 45, "4322-10-21 08:25:14.316479 +09:45" },
    { 451908855322976395LL, -23400, { 9608, 4, 26, 20, 5, 22, 976395 }, 6, 30, "9608-04-26 20:05:22.976395 +06:30" },
    { 462418355296418967LL, -45900, { 9941, 5, 9, 19, 53, 16, 418967 }, 12, 45, "9941-05-09 19:53:16.418967 +12:45" },
    { 362180237849450248LL, 23400, { 6764, 12, 6, 15, 7, 29, 450248 }, -6, -30, "6764-12-06 15:07:29.450248 -06:30" },
    { 171559795644164892LL, 32400, { 724, 5, 30, 9, 47, 24, 164892 }, -9, 0, "0724-05-30 09:47:24.164892 -09:00" },
    { 291672043716634980LL, 19800, { 4530, 8, 13, 14, 38, 36, 634980 }, -5, -30, "4530-08-13 14:38:36.634980 -05:30" },
    { 305738429067962668LL, -50400, { 4976, 5, 12, 19, 24, 27, 962668 }, 14, 0, "4976-05-12 19:24:27.962668 +14:00" },
    { 212111629930569053LL, 31500, { 2009, 6, 12, 8, 27, 10, 569053 }, -8, -45, "2009-06-12 08:27:10.569053 -08:45" },
    { 274747800703192474LL, -27000, { 3994, 4, 23, 17, 1, 43, 192474 }, 7, 30, "3994-04-23 17:01:43.192474 +07:30" },
    { 276357399493505578LL, 24300, { 4045, 4, 24, 17, 33, 13, 505578 }, -6, -45, "4045-04-24 17:33:13.505578 -06:45" },
    { 246568012950347422LL, 18900, { 3101, 4, 30, 5, 27, 30, 347422 }, -5, -15, "3101-04-30 05:27:30.347422 -05:15" },
    { 425067274292805653LL, 21600, { 8757, 9, 28, 20, 51, 32, 805653 }, -6, 0, "8757-09-28 20:51:32.805653 -06:00" },
};

TEST_F( DateTimeToCTest, TimestampTzFieldsAndTextAgreeWithPython )
{
    for( const RandomCase & sCase : RANDOM_CASES )
    {
        SQL_TIMESTAMP_TZ_STRUCT sStruct;
        stlChar                 sText[64];
        // Builds the nine fields in the order in which Fields declares them. 250155 microseconds
        // become 250155000 nanoseconds.
        Fields                  sExpected = { sCase.mLocal[0], sCase.mLocal[1], sCase.mLocal[2], sCase.mLocal[3],
                                              sCase.mLocal[4], sCase.mLocal[5], sCase.mLocal[6] * 1000LL,
                                              sCase.mZoneHour, sCase.mZoneMinute };

        SCOPED_TRACE( sCase.mText );
        ASSERT_EQ( Convert( zlvSqlTimestampTzToCTimestampTz,
                            Value( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, sCase.mUtc, sCase.mZone ), &sStruct, 0 ),
                   STL_SUCCESS ) << TopSqlState( &mErrors );
        EXPECT_EQ( ReadBack( SQL_C_TIMESTAMP_TZ, *(AnyStruct *)&sStruct ), sExpected );

        // Converts the same image again, this time into text. Value() is called anew and Convert()
        // resets the offset, so the structure conversion before it has no influence.
        ASSERT_EQ( Convert( zlvSqlTimestampTzToCChar,
                            Value( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, sCase.mUtc, sCase.mZone ), sText,
                            sizeof( sText ) ), STL_SUCCESS ) << TopSqlState( &mErrors );
        EXPECT_STREQ( sText, sCase.mText );
        // The indicator gives the length of the text without its terminator.
        EXPECT_EQ( mIndicator, (SQLLEN)std::strlen( sCase.mText ) );

        /* the same local time as a TIMESTAMP without zone */
        ASSERT_EQ( Convert( zlvSqlTimestampToCChar,
                            Value( DTL_TYPE_TIMESTAMP, sCase.mUtc - (stlInt64)sCase.mZone * 1000000, 0 ), sText,
                            sizeof( sText ) ), STL_SUCCESS ) << TopSqlState( &mErrors );
        // Subtracting the zone from the UTC image gives the local time as an image without a zone.
        // The factor 1000000 needs 64-bit arithmetic: 31500 seconds are already 31500000000
        // microseconds. The first 26 characters run up to the last fraction digit, so both types
        // must format the local time alike.
        EXPECT_EQ( std::string( sText ), std::string( sCase.mText, 26 ) );
    }
}

TEST_F( DateTimeToCTest, ClientOffsetIsReadOnEveryCall )
{
    SQL_TIME_TZ_STRUCT sStruct;

    // SetUp stored +09:00, so a converter that had remembered the earlier offset would return 9
    // and 0. This field counts seconds east of UTC, hence a negative number for -03:30.
    mStatement->mDbc->mGmtOffset = -12600;
    ASSERT_EQ( Convert( zlvSqlTimeToCTimeTz, Value( DTL_TYPE_TIME, 29700000000LL ), &sStruct, 0 ), STL_SUCCESS );
    EXPECT_EQ( sStruct.timezone_hour, -3 );
    // -12600 seconds are -3 hours and -1800 seconds, which gives -30 minutes with the sign kept.
    EXPECT_EQ( sStruct.timezone_minute, -30 );
    // 29700 seconds are 08:15:00. The hour stays 8 because the offset is attached to the client's
    // time and not added to it.
    EXPECT_EQ( sStruct.hour, 8 );
}

TEST_F( DateTimeToCTest, PrecisionOutsideZeroToSixFailsBeforeWriting )
{
    AnyStruct sStruct;

    std::memset( &sStruct, 0x5A, sizeof( sStruct ) );
    // 7 is the first value above the accepted range. The image itself is valid, so the precision
    // is the one reason for the refusal.
    EXPECT_EQ( Convert( zlvSqlTimestampToCTimestamp, Value( DTL_TYPE_TIMESTAMP, 212576017510123456LL ), &sStruct, 0,
                        7 ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "HY000" );
    EXPECT_EQ( mReturn, SQL_ERROR );
    // The untouched indicator, offset and first target byte together show that the precision is
    // checked before any output is stored.
    EXPECT_EQ( mIndicator, -12345 );
    EXPECT_EQ( mOffset, 0 );
    EXPECT_EQ( (stlUInt8)sStruct.mBytes[0], 0x5A );
}

/*
 * Text in the session's default formats
 */
struct TextCase
{
    const char    * mName;
    dtlDataType     mType;
    stlInt64        mImage;
    stlInt32        mZone;
    zlvSqlToCFunc   mChar;
    zlvSqlToCFunc   mWchar;
    zlvSqlToCFunc   mLongVarChar;
    // Counted in characters without the terminator. For DATE it is 20: one for the sign, 10 for
    // the date, a blank and 8 for the time. Six fraction digits with their point add 7, and a zone
    // with its blank adds 7 more, which gives 34 for the longest format.
    stlInt64        mFormatMax;   /* the longest text of the default format */
    const char    * mText;
};

// The texts and lengths depend on the session's default formats and must change with them. The 1
// BC date and both TIME rows fill their format completely. The rows with year 2024 are one
// character shorter, because a positive year is written without a sign or a blank.
const TextCase TEXT_CASES[] = {
    { "DATE: SYYYY-MM-DD HH24:MI:SS", DTL_TYPE_DATE, 212576017510000000LL, 0,
      zlvSqlDateToCChar, zlvSqlDateToCWchar, zlvSqlDateToCLongVarChar, 20, "2024-02-29 13:45:10" },
    { "DATE in 1 BC", DTL_TYPE_DATE, 148704768000000000LL, 0,
      zlvSqlDateToCChar, zlvSqlDateToCWchar, zlvSqlDateToCLongVarChar, 20, "-0001-03-01 00:00:00" },
    { "TIME: HH24:MI:SS.FF6", DTL_TYPE_TIME, 36000500000LL, 0,
      zlvSqlTimeToCChar, zlvSqlTimeToCWchar, zlvSqlTimeToCLongVarChar, 15, "10:00:00.500000" },
    { "TIMESTAMP: SYYYY-MM-DD HH24:MI:SS.FF6", DTL_TYPE_TIMESTAMP, 212576017510123456LL, 0,
      zlvSqlTimestampToCChar, zlvSqlTimestampToCWchar, zlvSqlTimestampToCLongVarChar, 27,
      "2024-02-29 13:45:10.123456" },
    { "TIME WITH TIME ZONE: HH24:MI:SS.FF6 TZH:TZM", DTL_TYPE_TIME_WITH_TIME_ZONE, 88199600000LL, 1800,
      zlvSqlTimeTzToCChar, zlvSqlTimeTzToCWchar, zlvSqlTimeTzToCLongVarChar, 22, "23:59:59.600000 -00:30" },
    { "TIMESTAMP WITH TIME ZONE: SYYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      212570839800000000LL, -32400, zlvSqlTimestampTzToCChar, zlvSqlTimestampTzToCWchar,
      zlvSqlTimestampTzToCLongVarChar, 34, "2024-01-01 00:30:00.000000 +09:00" },
};

TEST_F( DateTimeToCTest, CharNeedsRoomForTheFormatsLongestTextPlusTerminator )
{
    for( const TextCase & sCase : TEXT_CASES )
    {
        stlChar sText[64];

        SCOPED_TRACE( sCase.mName );
        std::memset( sText, 'x', sizeof( sText ) );
        // The smallest room that is accepted: the longest text of the format and one byte for the
        // terminator.
        ASSERT_EQ( Convert( sCase.mChar, Value( sCase.mType, sCase.mImage, sCase.mZone ), sText,
                            sCase.mFormatMax + 1 ), STL_SUCCESS ) << TopSqlState( &mErrors );
        EXPECT_STREQ( sText, sCase.mText );
        EXPECT_EQ( mIndicator, (SQLLEN)std::strlen( sCase.mText ) );
        EXPECT_EQ( mReturn, SQL_SUCCESS );
        EXPECT_EQ( mOffset, mValue.mLength );

        /* one byte less is refused although this value's text would fit */
        std::memset( sText, 'x', sizeof( sText ) );
        // The room is judged by the format and not by the value. The 2024 date needs 19 characters
        // and a terminator, which is 20 bytes, but a buffer of 20 is refused because the format
        // may need 21.
        EXPECT_EQ( Convert( sCase.mChar, Value( sCase.mType, sCase.mImage, sCase.mZone ), sText,
                            sCase.mFormatMax ), STL_FAILURE );
        EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
        // This code belongs to the plain character target. The long-varying target reports the
        // same lack of room with a different error code, as the next test shows.
        EXPECT_EQ( stlGetLastErrorCode( &mErrors ), DTL_ERRCODE_DATETIME_RESULT_TOO_LONG );
        EXPECT_EQ( mReturn, SQL_ERROR );
        EXPECT_EQ( mIndicator, -12345 );
        EXPECT_EQ( mOffset, 0 );
        EXPECT_EQ( sText[0], 'x' );
    }
}

TEST_F( DateTimeToCTest, LongVarCharNeedsMoreThanTheFormatsLongestText )
{
    for( const TextCase & sCase : TEXT_CASES )
    {
        stlChar                 sText[64];
        // The room comes from len in this structure, so the buffer length given to Convert() is 0.
        SQL_LONG_VARYING_BUFFER sLong = { (SQLLEN)( sCase.mFormatMax + 1 ), (SQLCHAR *)sText };

        SCOPED_TRACE( sCase.mName );
        ASSERT_EQ( Convert( sCase.mLongVarChar, Value( sCase.mType, sCase.mImage, sCase.mZone ), &sLong, 0 ),
                   STL_SUCCESS ) << TopSqlState( &mErrors );
        EXPECT_STREQ( sText, sCase.mText );
        EXPECT_EQ( mIndicator, (SQLLEN)std::strlen( sCase.mText ) );

        // The limit is the same as for the plain character target: room equal to the longest text
        // is one byte short, because the terminator needs its own.
        sLong.len = sCase.mFormatMax;
        EXPECT_EQ( Convert( sCase.mLongVarChar, Value( sCase.mType, sCase.mImage, sCase.mZone ), &sLong, 0 ),
                   STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrors ), ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE );
        // The detail message is checked as well, because the error code alone is also used by the
        // binary conversions.
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrors ), ZLV_DETAIL_WHOLE_TRUNCATED );
    }
}

TEST_F( DateTimeToCTest, WcharIsTheSameTextInUtf16WithLengthInBytes )
{
    for( const TextCase & sCase : TEXT_CASES )
    {
        SQLWCHAR    sText[64];
        std::string sNarrow;
        // Two bytes for each character, which holds because the texts are plain ASCII. The
        // terminator is not counted.
        stlInt64    sBytes = 2 * (stlInt64)std::strlen( sCase.mText );

        SCOPED_TRACE( sCase.mName );
        // Here the room is judged by the actual text, unlike for the narrow targets. The 2024 date
        // has 19 characters and passes with 38 + 2 = 40 bytes, although the longest text of its
        // format would need 42.
        ASSERT_EQ( Convert( sCase.mWchar, Value( sCase.mType, sCase.mImage, sCase.mZone ), sText, sBytes + 2 ),
                   STL_SUCCESS ) << TopSqlState( &mErrors );
        for( stlInt64 i = 0; sText[i] != 0; i++ )
        {
            // Narrowing loses nothing, because the texts consist of digits, signs and ASCII
            // punctuation.
            sNarrow.push_back( (char)sText[i] );
        }
        EXPECT_EQ( sNarrow, sCase.mText );
        EXPECT_EQ( mIndicator, sBytes );

        /* no room for the terminator */
        EXPECT_EQ( Convert( sCase.mWchar, Value( sCase.mType, sCase.mImage, sCase.mZone ), sText, sBytes + 1 ),
                   STL_FAILURE );
        EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
    }
}

TEST_F( DateTimeToCTest, BinaryIsTheImageWhenItFits )
{
    const struct
    {
        dtlDataType   mType;
        zlvSqlToCFunc mBinary;
        zlvSqlToCFunc mLongVarBinary;
        // The full size of the image: 8 bytes, and 4 more for the types with a zone.
        stlInt64      mSize;
    } sCases[] = {
        { DTL_TYPE_DATE, zlvSqlDateToCBinary, zlvSqlDateToCLongVarBinary, 8 },
        { DTL_TYPE_TIME, zlvSqlTimeToCBinary, zlvSqlTimeToCLongVarBinary, 8 },
        { DTL_TYPE_TIMESTAMP, zlvSqlTimestampToCBinary, zlvSqlTimestampToCLongVarBinary, 8 },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, zlvSqlTimeTzToCBinary, zlvSqlTimeTzToCLongVarBinary, 12 },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, zlvSqlTimestampTzToCBinary, zlvSqlTimestampTzToCLongVarBinary, 12 },
    };

    for( const auto & sCase : sCases )
    {
        stlChar                 sBytes[16];
        // Binary data has no terminator, so room for exactly the image is enough.
        SQL_LONG_VARYING_BUFFER sLong = { (SQLLEN)sCase.mSize, (SQLCHAR *)sBytes };
        // Picks an image that suits the type: 10:00:00.5 as local time for both TIME types, and a
        // moment on 2024-02-29 for the others.
        stlInt64                sImage = ( sCase.mType == DTL_TYPE_TIME_WITH_TIME_ZONE ) ? 3600500000LL :
                                         ( sCase.mType == DTL_TYPE_TIME ) ? 36000500000LL : 212576017510000000LL;

        SCOPED_TRACE( sCase.mType );
        std::memset( sBytes, 'x', sizeof( sBytes ) );
        ASSERT_EQ( Convert( sCase.mBinary, Value( sCase.mType, sImage, -32400 ), sBytes, sCase.mSize ),
                   STL_SUCCESS ) << TopSqlState( &mErrors );
        EXPECT_EQ( std::memcmp( sBytes, mImage, sCase.mSize ), 0 );
        // The zone -32400 also lies behind the 8-byte images. A converter that copied 12 bytes for
        // a type without a zone would overwrite this marker.
        EXPECT_EQ( sBytes[sCase.mSize], 'x' );
        EXPECT_EQ( mIndicator, sCase.mSize );

        std::memset( sBytes, 'x', sizeof( sBytes ) );
        ASSERT_EQ( Convert( sCase.mLongVarBinary, Value( sCase.mType, sImage, -32400 ), &sLong, 0 ), STL_SUCCESS );
        EXPECT_EQ( std::memcmp( sBytes, mImage, sCase.mSize ), 0 );
        EXPECT_EQ( mIndicator, sCase.mSize );

        std::memset( sBytes, 'x', sizeof( sBytes ) );
        EXPECT_EQ( Convert( sCase.mBinary, Value( sCase.mType, sImage, -32400 ), sBytes, sCase.mSize - 1 ),
                   STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrors ), ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE );
        // With one byte too few the value is refused as a whole; no leading part of it is
        // delivered.
        EXPECT_EQ( sBytes[0], 'x' );

        sLong.len = sCase.mSize - 1;
        EXPECT_EQ( Convert( sCase.mLongVarBinary, Value( sCase.mType, sImage, -32400 ), &sLong, 0 ),
                   STL_FAILURE );
        EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
    }
}

TEST_F( DateTimeToCTest, SecondCallAfterTheWholeValueIsNoData )
{
    SQL_TIMESTAMP_STRUCT sStruct;
    stlChar              sText[64];

    ASSERT_EQ( Convert( zlvSqlTimestampToCTimestamp, Value( DTL_TYPE_TIMESTAMP, 212576017510123456LL ), &sStruct,
                        0 ), STL_SUCCESS );
    ASSERT_EQ( mOffset, 8 );
    // The first call stored the length 16 here, so the marker is put back to show that the second
    // call leaves the indicator alone.
    mIndicator = -12345;
    // Calls the converter directly to keep mOffset at 8. With the offset at the end of the image
    // there is nothing left to deliver: the status is STL_SUCCESS and SQL_NO_DATA appears in
    // mReturn.
    EXPECT_EQ( zlvSqlTimestampToCTimestamp( mStatement, NULL, &mValue, &mOffset, &sStruct, &mIndicator, &mArd,
                                            NULL, &mReturn, &mErrors ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_NO_DATA );
    EXPECT_EQ( mIndicator, -12345 );

    ASSERT_EQ( Convert( zlvSqlTimeTzToCChar, Value( DTL_TYPE_TIME_WITH_TIME_ZONE, 3600500000LL, -32400 ), sText,
                        sizeof( sText ) ), STL_SUCCESS );
    ASSERT_EQ( mOffset, 12 );
    std::memset( sText, 'x', sizeof( sText ) );
    // The same rule for a text target and a 12-byte image. The refilled buffer shows that not even
    // a terminator is written.
    EXPECT_EQ( zlvSqlTimeTzToCChar( mStatement, NULL, &mValue, &mOffset, sText, &mIndicator, &mArd, NULL, &mReturn,
                                    &mErrors ), STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_NO_DATA );
    EXPECT_EQ( sText[0], 'x' );
}

/*
 * Images no server should send are errors, never fields out of range
 */
TEST_F( DateTimeToCTest, ImpossibleServerImagesAreRefused )
{
    const struct
    {
        const char    * mName;
        dtlDataType     mType;
        // A time of day must lie from 0 to 86399999999, and for a zoned type this applies to the
        // local time: 86000 seconds with zone -3600 give 89600, which is past the day. Dates run
        // from Julian day 0 to the last microsecond of 9999-12-31; 464269104000000000 is one
        // microsecond later.
        stlInt64        mImage;
        // The limit is 14 hours, or 50400 seconds, in both directions, and the zone must be whole
        // minutes. 50460 is one minute too far, and -30 is half a minute.
        stlInt32        mZone;
        // Given per row because the length is itself under test: 7 bytes for a date and 12 for a
        // timestamp without a zone must both fail.
        stlInt64        mLength;
        zlvSqlToCFunc   mFunc;
        // 22008 stands for a time outside the day, 22009 for a bad zone, 22007 for a date outside
        // the calendar and 22003 for an image of the wrong length.
        const char    * mSqlState;
    } sCases[] = {
        { "time before midnight", DTL_TYPE_TIME, -1, 0, 8, zlvSqlTimeToCTime, "22008" },
        { "time of 24:00:00", DTL_TYPE_TIME, 86400000000LL, 0, 8, zlvSqlTimeToCTimestamp, "22008" },
        { "time as text, 25 hours", DTL_TYPE_TIME, 90000000000LL, 0, 8, zlvSqlTimeToCChar, "22008" },
        { "zone beyond 14 hours", DTL_TYPE_TIME_WITH_TIME_ZONE, 3600000000LL, 50460, 12, zlvSqlTimeTzToCTimeTz,
          "22009" },
        { "zone beyond -14 hours", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, 212570839800000000LL, -50460, 12,
          zlvSqlTimestampTzToCTimestampTz, "22009" },
        { "zone of 30 seconds", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, 212570839800000000LL, -30, 12,
          zlvSqlTimestampTzToCChar, "22009" },
        { "local time before midnight", DTL_TYPE_TIME_WITH_TIME_ZONE, 0, 3600, 12, zlvSqlTimeTzToCTime, "22008" },
        { "local time past the day", DTL_TYPE_TIME_WITH_TIME_ZONE, 86000000000LL, -3600, 12,
          zlvSqlTimeTzToCChar, "22008" },
        { "short date image", DTL_TYPE_DATE, 212576017510000000LL, 0, 7, zlvSqlDateToCDate, "22003" },
        { "long timestamp image", DTL_TYPE_TIMESTAMP, 212576017510000000LL, 0, 12, zlvSqlTimestampToCBinary,
          "22003" },
        { "date before the calendar", DTL_TYPE_DATE, -86400000000LL, 0, 8, zlvSqlDateToCDate, "22007" },
        { "timestamp after the calendar", DTL_TYPE_TIMESTAMP, 464269104000000000LL, 0, 8,
          zlvSqlTimestampToCTimestamp, "22007" },
    };

    for( const auto & sCase : sCases )
    {
        AnyStruct sStruct;

        SCOPED_TRACE( sCase.mName );
        std::memset( &sStruct, 0x5A, sizeof( sStruct ) );
        Value( sCase.mType, sCase.mImage, sCase.mZone );
        // Has to follow Value(), which sets the length that fits the type.
        mValue.mLength = sCase.mLength;
        // The 32 bytes offered are fewer than the 35 that zoned timestamp text asks for, yet that
        // row expects 22009 and not 22003, so the zone must be checked before the room.
        EXPECT_EQ( Convert( sCase.mFunc, &mValue, &sStruct, sizeof( sStruct ) ), STL_FAILURE );
        EXPECT_EQ( TopSqlState( &mErrors ), sCase.mSqlState );
        EXPECT_EQ( mReturn, SQL_ERROR );
        EXPECT_EQ( mIndicator, -12345 );
        EXPECT_EQ( (stlUInt8)sStruct.mBytes[0], 0x5A );
    }
}

/* The lookup hands out exactly these members for the datetime sources. */
TEST_F( DateTimeToCTest, LookupChoosesTheseMembers )
{
    const struct
    {
        dtlDataType   mType;
        SQLSMALLINT   mCType;
        zlvSqlToCFunc mFunc;
    } sCases[] = {
        { DTL_TYPE_DATE, SQL_C_CHAR, zlvSqlDateToCChar },
        { DTL_TYPE_DATE, SQL_C_TYPE_DATE, zlvSqlDateToCDate },
        { DTL_TYPE_DATE, SQL_C_TIME_TZ, zlvSqlDateToCTimeTz },
        { DTL_TYPE_TIME, SQL_C_WCHAR, zlvSqlTimeToCWchar },
        { DTL_TYPE_TIME, SQL_C_TIMESTAMP_TZ, zlvSqlTimeToCTimestampTz },
        { DTL_TYPE_TIMESTAMP, SQL_C_LONGVARBINARY, zlvSqlTimestampToCLongVarBinary },
        { DTL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, zlvSqlTimestampToCTimestamp },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, SQL_C_TYPE_TIME, zlvSqlTimeTzToCTime },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, SQL_C_TYPE_DATE, zlvSqlTimestampTzToCDate },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, SQL_C_LONGVARCHAR, zlvSqlTimestampTzToCLongVarChar },
    };

    for( const auto & sCase : sCases )
    {
        // Declared inside the loop, so a lookup that leaves it unset can't pass with the function
        // of the previous row.
        zlvSqlToCFunc sFunc = NULL;

        SCOPED_TRACE( sCase.mCType );
        // Nothing is converted here; the image 0 merely completes the record that the lookup
        // receives.
        EXPECT_EQ( zlvGetSqlToCFunc( mStatement, Value( sCase.mType, 0 ), sCase.mCType, &sFunc, &mErrors ),
                   STL_SUCCESS );
        EXPECT_EQ( sFunc, sCase.mFunc );
    }

    /* the two TIME types have no date */
    zlvSqlToCFunc sFunc = NULL;
    EXPECT_EQ( zlvGetSqlToCFunc( mStatement, Value( DTL_TYPE_TIME_WITH_TIME_ZONE, 0 ), SQL_C_TYPE_DATE, &sFunc,
                                 &mErrors ), STL_FAILURE );
    // Convert() is not used in this test, so the error stack has not been reset since SetUp, and
    // the lookups in the loop must leave no error on it.
    EXPECT_EQ( TopSqlState( &mErrors ), "07006" );
}

} // namespace
