/*
 * zlvCDateTimeToSqlTest.cpp: application DATE, TIME, TIMESTAMP and zoned
 * structures into server datetime and character values.
 *
 * Expected images come from Python's datetime: microseconds from Julian
 * day 0 (toordinal() + 1721425 days), UTC for the zoned types, whose zone
 * is stored as minus the offset in seconds.
 */
#include <cstring>
#include <string>
#include <vector>
#include <zlvCToSqlTestSupport.h>

namespace
{

using zlvtest::RunPython;
using zlvtest::SplitRows;

/* Any of the five structures, built from fields. */
union AnyDateTime
{
    SQL_DATE_STRUCT         mDate;
    SQL_TIME_STRUCT         mTime;
    SQL_TIMESTAMP_STRUCT    mTimestamp;
    SQL_TIME_TZ_STRUCT      mTimeTz;
    SQL_TIMESTAMP_TZ_STRUCT mTimestampTz;
};

// Macros and tests fill this by position, so the field order is part of the contract. The fields
// are wider than the ODBC members they feed, and Make narrows them with casts. Fields that do not
// apply to the chosen type are ignored.
struct Source
{
    // Selects the union member that Make fills.
    SQLSMALLINT mCType;
    stlInt32    mYear, mMonth, mDay, mHour, mMinute, mSecond;
    // Nanoseconds, as in the ODBC structures: 1000 is one microsecond, and 1000000000 is a full
    // second, which a few cases pass on purpose.
    stlUInt32   mFraction;
    // Hour and minute each carry their own sign, so -05:30 is normally -5 and -30, and -00:30 can
    // only be told by the minute.
    stlInt32    mZoneHour, mZoneMinute;
};

// Copies the fields without any range check, so month 13, hour 24 or zone hour 15 reach the
// conversion under test unchanged. The caller passes the union's address on, which is also the
// address of whichever member was filled.
AnyDateTime Make( const Source & aSource )
{
    AnyDateTime sAny;

    // Clears the whole union first, so the bytes beyond the member that gets filled are zero and
    // not leftover stack contents.
    std::memset( &sAny, 0x00, sizeof( sAny ) );
    switch( aSource.mCType )
    {
        case SQL_C_TYPE_DATE:
            sAny.mDate = { (SQLSMALLINT)aSource.mYear, (SQLUSMALLINT)aSource.mMonth, (SQLUSMALLINT)aSource.mDay };
            break;
        case SQL_C_TYPE_TIME:
            sAny.mTime = { (SQLUSMALLINT)aSource.mHour, (SQLUSMALLINT)aSource.mMinute,
                           (SQLUSMALLINT)aSource.mSecond };
            break;
        case SQL_C_TYPE_TIMESTAMP:
            sAny.mTimestamp = { (SQLSMALLINT)aSource.mYear, (SQLUSMALLINT)aSource.mMonth,
                                (SQLUSMALLINT)aSource.mDay, (SQLUSMALLINT)aSource.mHour,
                                (SQLUSMALLINT)aSource.mMinute, (SQLUSMALLINT)aSource.mSecond, aSource.mFraction };
            break;
        case SQL_C_TIME_TZ:
            sAny.mTimeTz.hour = (SQLUSMALLINT)aSource.mHour;
            sAny.mTimeTz.minute = (SQLUSMALLINT)aSource.mMinute;
            sAny.mTimeTz.second = (SQLUSMALLINT)aSource.mSecond;
            sAny.mTimeTz.fraction = aSource.mFraction;
            sAny.mTimeTz.timezone_hour = (SQLSMALLINT)aSource.mZoneHour;
            sAny.mTimeTz.timezone_minute = (SQLSMALLINT)aSource.mZoneMinute;
            break;
        // SQL_C_TIMESTAMP_TZ lands here, and so would any C type without a case of its own. A new
        // structure therefore needs its case added above.
        default:
            sAny.mTimestampTz = { (SQLSMALLINT)aSource.mYear, (SQLUSMALLINT)aSource.mMonth,
                                  (SQLUSMALLINT)aSource.mDay, (SQLUSMALLINT)aSource.mHour,
                                  (SQLUSMALLINT)aSource.mMinute, (SQLUSMALLINT)aSource.mSecond,
                                  aSource.mFraction, (SQLSMALLINT)aSource.mZoneHour,
                                  (SQLSMALLINT)aSource.mZoneMinute };
            break;
    }
    return sAny;
}

/*
 * One conversion.  mImage is a Python expression over stamp(), clock()
 * and today() giving the image's microseconds (and, for a zoned target,
 * ", zone"); mText the expected text of a character target; mState the
 * expected SQLSTATE ("" for success).
 */
struct Case
{
    const char    * mName;
    // Must match both the C type in mSource and the server type in mType; the table is the only
    // place where the three are paired.
    zlvCToSqlFunc   mFunc;
    dtlDataType     mType;
    Source          mSource;
    stlInt32        mSessionOffset;   /* seconds east of UTC */
    // The test copies this into both the octet length and the length of the parameter descriptor.
    SQLLEN          mOctetLength;
    const char    * mState;
    // A successful case sets either this or mText, and a refused case leaves both NULL. The test
    // looks at mText first, so an image given next to a text would not be compared.
    const char    * mImage;
    const char    * mText;
};

// Session offsets in seconds: 5 * 3600 + 30 * 60 = 19800, and -(3 * 3600 + 30 * 60) = -12600. The
// stored zone has the opposite sign, so a session at +05:30 gives -19800 in the image.
const stlInt32 PLUS_0530 = 19800;
const stlInt32 MINUS_0330 = -12600;

// These shorthands fill a Source by position and set the fields their type lacks to zero. TS has
// no zone arguments because an unzoned timestamp can only get a zone from the session.
#define TS( y, mo, d, h, mi, s, f )  { SQL_C_TYPE_TIMESTAMP, y, mo, d, h, mi, s, f, 0, 0 }
#define TSTZ( y, mo, d, h, mi, s, f, zh, zm )  { SQL_C_TIMESTAMP_TZ, y, mo, d, h, mi, s, f, zh, zm }
#define DT( y, mo, d )  { SQL_C_TYPE_DATE, y, mo, d, 0, 0, 0, 0, 0, 0 }
#define TM( h, mi, s )  { SQL_C_TYPE_TIME, 0, 0, 0, h, mi, s, 0, 0, 0 }
#define TMTZ( h, mi, s, f, zh, zm )  { SQL_C_TIME_TZ, 0, 0, 0, h, mi, s, f, zh, zm }

// Neighbouring rows often pin both sides of a limit. A zoned time without a fraction takes 15
// characters, "12:00:00 +09:00", but needs a room of 17: 17 succeeds and 16 gives 22001. Zone hour
// -128 makes 16 characters and still fits. With fraction 4294967295 the text grows to 8 + 11 + 1 +
// 7 = 27 characters, past the 26 allowed with a fraction, and the state is 22008 although 64
// octets are offered. The state for one bad value also depends on the target: month 13 is 22007 as
// a timestamp but 22008 as text.
const Case gCases[] =
{
    { "whole microsecond fraction is stored", zlvCTimestampToSqlTimestamp, DTL_TYPE_TIMESTAMP,
      TS( 2024, 2, 29, 13, 45, 7, 1000 ), 0, 64, "", "stamp(2024,2,29,13,45,7,1)", NULL },
    { "fraction below a microsecond is refused", zlvCTimestampToSqlTimestamp, DTL_TYPE_TIMESTAMP,
      TS( 2024, 2, 29, 13, 45, 7, 1500 ), 0, 64, "22008", NULL, NULL },
    { "text keeps all nine fraction digits", zlvCTimestampToSqlChar, DTL_TYPE_CHAR,
      TS( 2024, 2, 29, 13, 45, 7, 1500 ), 0, 64, "", NULL, "2024-02-29 13:45:07.000001500" },
    { "month 13 is an invalid timestamp", zlvCTimestampToSqlTimestamp, DTL_TYPE_TIMESTAMP,
      TS( 2024, 13, 1, 0, 0, 0, 0 ), 0, 64, "22007", NULL, NULL },
    { "month 13 as text overflows", zlvCTimestampToSqlVarChar, DTL_TYPE_VARCHAR,
      TS( 2024, 13, 1, 0, 0, 0, 0 ), 0, 64, "22008", NULL, NULL },
    { "a fraction cannot become a DATE", zlvCTimestampToSqlDate, DTL_TYPE_DATE,
      TS( 2024, 2, 29, 13, 45, 0, 1000 ), 0, 64, "22008", NULL, NULL },
    { "a DATE keeps the time of day", zlvCTimestampToSqlDate, DTL_TYPE_DATE,
      TS( 2024, 2, 29, 13, 45, 0, 0 ), 0, 64, "", "stamp(2024,2,29,13,45,0,0)", NULL },
    { "timestamp takes the session zone +05:30", zlvCTimestampToSqlTimestampTz, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      TS( 2024, 6, 1, 12, 0, 0, 0 ), PLUS_0530, 64, "", "stamp(2024,6,1,6,30,0,0), -19800", NULL },
    { "timestamp takes the session zone -03:30", zlvCTimestampToSqlTimestampTz, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      TS( 2024, 6, 1, 12, 0, 0, 0 ), MINUS_0330, 64, "", "stamp(2024,6,1,15,30,0,0), 12600", NULL },
    { "zone 00:00 is written with a plus", zlvCTimestampTzToSqlVarChar, DTL_TYPE_VARCHAR,
      TSTZ( 2024, 6, 1, 12, 0, 0, 0, 0, 0 ), 0, 64, "", NULL, "2024-06-01 12:00:00 +00:00" },
    { "zone -05:30 is written with a minus", zlvCTimestampTzToSqlVarChar, DTL_TYPE_VARCHAR,
      TSTZ( 2024, 6, 1, 12, 0, 0, 0, -5, -30 ), 0, 64, "", NULL, "2024-06-01 12:00:00 -05:30" },
    { "zone -00:30 takes its sign from the minute", zlvCTimestampTzToSqlChar, DTL_TYPE_CHAR,
      TSTZ( 2024, 6, 1, 12, 0, 0, 5, 0, -30 ), 0, 64, "", NULL, "2024-06-01 12:00:00.000000005 -00:30" },
    { "a DATE needs ten octets", zlvCDateToSqlVarChar, DTL_TYPE_VARCHAR,
      DT( 2024, 2, 29 ), 0, 9, "22001", NULL, NULL },
    { "ten octets hold a DATE", zlvCDateToSqlVarChar, DTL_TYPE_VARCHAR,
      DT( 2024, 2, 29 ), 0, 10, "", NULL, "2024-02-29" },
    { "February 30 is no DATE", zlvCDateToSqlDate, DTL_TYPE_DATE,
      DT( 2023, 2, 29 ), 0, 64, "22008", NULL, NULL },
    { "a DATE as a zoned timestamp gets the session zone", zlvCDateToSqlTimestampTz,
      DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DT( 2024, 2, 29 ), PLUS_0530, 64, "",
      "stamp(2024,2,28,18,30,0,0), -19800", NULL },
    { "zone hour 15 is refused as a TIME WITH TIME ZONE", zlvCTimeTzToSqlTimeTz, DTL_TYPE_TIME_WITH_TIME_ZONE,
      TMTZ( 12, 0, 0, 0, 15, 0 ), 0, 64, "22008", NULL, NULL },
    { "zone hour 15 is written unchanged as text", zlvCTimeTzToSqlChar, DTL_TYPE_CHAR,
      TMTZ( 12, 0, 0, 0, 15, 0 ), 0, 64, "", NULL, "12:00:00 +15:00" },
    { "a fraction of a second or more is written unchanged as text", zlvCTimeTzToSqlVarChar, DTL_TYPE_VARCHAR,
      TMTZ( 12, 0, 0, 1000000000, 9, 0 ), 0, 64, "", NULL, "12:00:00.1000000000 +09:00" },
    { "a negative zone hour writes its minute positive", zlvCTimeTzToSqlVarChar, DTL_TYPE_VARCHAR,
      TMTZ( 12, 0, 0, 0, -5, 30 ), 0, 17, "", NULL, "12:00:00 -05:30" },
    { "zone hour -128 fits the zoned time's room", zlvCTimeTzToSqlChar, DTL_TYPE_CHAR,
      TMTZ( 12, 0, 0, 0, -128, 0 ), 0, 17, "", NULL, "12:00:00 -128:00" },
    { "zone hour -128 with ten fraction digits outgrows it", zlvCTimeTzToSqlLongVarChar, DTL_TYPE_LONGVARCHAR,
      TMTZ( 12, 0, 0, 4294967295U, -128, 0 ), 0, 64, "22008", NULL, NULL },
    { "an hour of 24 is no time as text", zlvCTimeTzToSqlVarChar, DTL_TYPE_VARCHAR,
      TMTZ( 24, 0, 0, 0, 9, 0 ), 0, 64, "22008", NULL, NULL },
    { "a zoned time as text needs its table room", zlvCTimeTzToSqlVarChar, DTL_TYPE_VARCHAR,
      TMTZ( 12, 0, 0, 0, 9, 0 ), 0, 16, "22001", NULL, NULL },
    { "a zoned time as text fits its table room", zlvCTimeTzToSqlVarChar, DTL_TYPE_VARCHAR,
      TMTZ( 12, 0, 0, 0, 9, 0 ), 0, 17, "", NULL, "12:00:00 +09:00" },
    { "a zoned time with a fraction needs 26 octets", zlvCTimeTzToSqlChar, DTL_TYPE_CHAR,
      TMTZ( 12, 0, 0, 5, 9, 0 ), 0, 25, "22001", NULL, NULL },
    { "a zoned timestamp with a fraction needs 37 octets", zlvCTimestampTzToSqlVarChar, DTL_TYPE_VARCHAR,
      TSTZ( 2024, 6, 1, 12, 0, 0, 5, 9, 0 ), 0, 36, "22001", NULL, NULL },
    { "a zoned timestamp keeps its own zone", zlvCTimestampTzToSqlTimestampTz, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      TSTZ( 2024, 6, 1, 12, 0, 0, 0, 9, 0 ), PLUS_0530, 64, "", "stamp(2024,6,1,3,0,0,0), -32400", NULL },
    { "a zoned timestamp without zone is taken as written", zlvCTimestampTzToSqlTimestamp, DTL_TYPE_TIMESTAMP,
      TSTZ( 2024, 6, 1, 12, 0, 0, 0, 9, 0 ), 0, 64, "", "stamp(2024,6,1,12,0,0,0)", NULL },
    { "a zoned timestamp with an invalid zone", zlvCTimestampTzToSqlTimestampTz, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
      TSTZ( 2024, 6, 1, 12, 0, 0, 0, 15, 0 ), 0, 64, "22007", NULL, NULL },
    { "a TIME is stored as its time of day", zlvCTimeToSqlTime, DTL_TYPE_TIME,
      TM( 23, 59, 59 ), 0, 64, "", "clock(23,59,59,0)", NULL },
    { "second 60 is no TIME", zlvCTimeToSqlTime, DTL_TYPE_TIME,
      TM( 23, 59, 60 ), 0, 64, "22008", NULL, NULL },
    { "a TIME as TIMESTAMP takes today in the session zone", zlvCTimeToSqlTimestamp, DTL_TYPE_TIMESTAMP,
      TM( 10, 11, 12 ), PLUS_0530, 64, "", "today(19800,10,11,12)", NULL },
    { "a TIME as zoned TIMESTAMP takes today in the session zone", zlvCTimeToSqlTimestampTz,
      DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, TM( 10, 11, 12 ), MINUS_0330, 64, "",
      "today(-12600,10,11,12,-12600), 12600", NULL },
    { "a TIME as text", zlvCTimeToSqlLongVarChar, DTL_TYPE_LONGVARCHAR,
      TM( 7, 8, 9 ), 0, 64, "", NULL, "07:08:09" },
    { "a TIME needs eight octets", zlvCTimeToSqlChar, DTL_TYPE_CHAR,
      TM( 7, 8, 9 ), 0, 7, "22001", NULL, NULL },
    { "eight octets hold a TIME", zlvCTimeToSqlVarChar, DTL_TYPE_VARCHAR,
      TM( 7, 8, 9 ), 0, 8, "", NULL, "07:08:09" },
    { "a timestamp's time of day with its zone", zlvCTimestampToSqlTimeTz, DTL_TYPE_TIME_WITH_TIME_ZONE,
      TS( 2024, 6, 1, 12, 0, 0, 2000 ), PLUS_0530, 64, "", "clock(6,30,0,2), -19800", NULL },
};

// For 2024-02-29 13:45:07 and one microsecond, stamp takes day 738945 + 1721425 = 2460370 and
// second 49507 of that day, giving (2460370 * 86400 + 49507) * 1000000 + 1. today picks the
// current date as seen at the given offset, then subtracts shift to reach UTC. With offset and
// shift both -12600, 10:11:12 becomes 13:41:12. out joins its arguments with a bar, so a zoned
// image yields two cells.
const char * gScript = R"PY(
import datetime
def stamp(y, mo, d, h, mi, s, us):
    t = datetime.datetime(y, mo, d, h, mi, s, us)
    return ((t.date().toordinal() + 1721425) * 86400 + h * 3600 + mi * 60 + s) * 1000000 + us
def clock(h, mi, s, us):
    return (h * 3600 + mi * 60 + s) * 1000000 + us
def today(offset, h, mi, s, shift=0):
    d = datetime.datetime.now(datetime.timezone(datetime.timedelta(seconds=offset))).date()
    t = datetime.datetime(d.year, d.month, d.day, h, mi, s) - datetime.timedelta(seconds=shift)
    return stamp(t.year, t.month, t.day, t.hour, t.minute, t.second, 0)
def out(*x):
    print('|'.join(str(v) for v in x))
)PY";

// Adds a text helper to the inherited fixture. The tests set the session offset and the descriptor
// before each conversion, because both belong to the fixture and would otherwise carry over from
// the previous one.
class CDateTimeToSqlTest : public zlvtest::TypedCToSqlFixture
{
protected:
    /* A text member with aRoom octets of room and precision, in a session at UTC. */
    zlvtest::Call RunText( zlvCToSqlFunc aFunc, AnyDateTime * aSource, dtlDataType aType, SQLLEN aRoom )
    {
        // The texts checked through this helper are built from the structure's own fields, so one
        // fixed session offset serves them all.
        Statement()->mDbc->mGmtOffset = 0;
        mIpd.mOctetLength = aRoom;
        mIpd.mLength = aRoom;
        mIpd.mPrecision = 6;
        return RunAs( aFunc, aSource, aType );
    }
};

/*
 * The rooms a text target is tried with: the room the text needs, one
 * short of it, and plenty (LONG VARCHAR has no room to check).
 */
std::vector<SQLLEN> RoomsToTry( dtlDataType aType, SQLLEN aNeeded )
{
    // A single room is enough here. As 64 is above every limit the callers use, they never expect
    // 22001 for this type.
    if( aType == DTL_TYPE_LONGVARCHAR )
    {
        return { 64 };
    }
    // For a plain DATE this gives 10, 9 and 64. The last one shows that spare room changes neither
    // the text nor the state, and it has to stay larger than any aNeeded passed in.
    return { aNeeded, aNeeded - 1, 64 };
}

// Runs in two passes. All expected images are computed by one Python run, then each case is
// converted and compared with the row of the same index.
TEST_F( CDateTimeToSqlTest, TableOfCasesAgainstPythonDatetime )
{
    std::string sScript = gScript;
    for( const Case & sCase : gCases )
    {
        // Prints a row for every case, with a dash where there is no image, so that row i belongs
        // to case i. The image is pasted in as arguments: "clock(6,30,0,2), -19800" prints
        // 23400000002|-19800.
        sScript += std::string( "out(" ) + ( ( sCase.mImage != NULL ) ? sCase.mImage : "'-'" ) + ")\n";
    }
    auto sRows = SplitRows( RunPython( sScript, true ) );
    // Stops here if Python printed a different number of rows, since the loop below indexes sRows
    // by case number.
    ASSERT_EQ( sRows.size(), STL_ARRAY_SIZE( gCases ) );

    for( size_t i = 0; i < STL_ARRAY_SIZE( gCases ); i++ )
    {
        const Case & sCase = gCases[i];
        AnyDateTime  sSource = Make( sCase.mSource );

        SCOPED_TRACE( sCase.mName );
        // Set again for every case, as the previous one may have left another session zone behind.
        Statement()->mDbc->mGmtOffset = sCase.mSessionOffset;
        mIpd.mOctetLength = sCase.mOctetLength;
        mIpd.mLength = sCase.mOctetLength;
        mIpd.mPrecision = 6;

        zlvtest::Call sCall = RunAs( sCase.mFunc, &sSource, sCase.mType );
        EXPECT_EQ( sCall.mState, sCase.mState );
        EXPECT_EQ( sCall.mStatus, ( sCase.mState[0] == '\0' ) ? STL_SUCCESS : STL_FAILURE );
        // A refused conversion is also expected to return SQL_SUCCESS; the refusal shows in
        // mStatus and mState only.
        EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
        // There is no output to compare after a refusal.
        if( sCase.mState[0] != '\0' )
        {
            continue;
        }
        if( sCase.mText != NULL )
        {
            EXPECT_EQ( Bytes(), sCase.mText );
            continue;
        }
        stlInt64 sTime;
        // Checks the length before eight bytes are read as the microsecond count. memcpy is used
        // because the buffer is raw bytes with no promise of alignment for a 64-bit integer.
        ASSERT_GE( mOut.mLength, 8 );
        std::memcpy( &sTime, mBuffer.data(), 8 );
        ASSERT_FALSE( sRows[i].empty() );
        EXPECT_EQ( std::to_string( sTime ), sRows[i][0] );
        // A second cell marks a zoned target. Its image is exactly 12 octets: eight for the time,
        // then a four-byte zone at offset 8.
        if( sRows[i].size() > 1 )
        {
            stlInt32 sZone;
            ASSERT_EQ( mOut.mLength, 12 );
            std::memcpy( &sZone, mBuffer.data() + 8, 4 );
            EXPECT_EQ( std::to_string( sZone ), sRows[i][1] );
        }
    }
}


/*
 * Years beyond four characters as text: the DATE, TIMESTAMP and zoned
 * TIMESTAMP structures into the three character targets, with and without
 * a fraction.  The text is Python's printf form of the fields ("%04d"
 * gives a year before -999 a sign and four digits).  CHAR and VARCHAR need
 * the family's room, or the text's length where that is longer: DATE and
 * TIMESTAMP grow with the year, the zoned timestamp's room holds it.  A
 * year outside -4714..9999 (31 December) is no date.
 */
struct TextFamily
{
    const char    * mName;
    SQLSMALLINT     mCType;
    // The order must match gTextTypes, because one index picks both the function and the type.
    zlvCToSqlFunc   mFuncs[3];   /* CHAR, VARCHAR, LONG VARCHAR */
    // When it is not zero the text gains a point and nine digits, which is why the TIMESTAMP limit
    // goes from 19 to 29.
    stlUInt32       mFraction;
    SQLLEN          mLimit;      /* the family's room, fixed for a four-character year */
    const char    * mForm;       /* Python's printf form of y, and of f when there is a fraction */
};

// Each form spells out 31 December 23:59:58 and zone -05:30, the same values the test puts into
// the structure, so a change to one needs the other. The zoned limits leave slack: the text for a
// four-character year is 26 characters against 28, and 36 against 37 with a fraction. A year such
// as -1000 therefore still fits.
const TextFamily gTextFamilies[] =
{
    { "DATE", SQL_C_TYPE_DATE, { zlvCDateToSqlChar, zlvCDateToSqlVarChar, zlvCDateToSqlLongVarChar },
      0, 10, "'%04d-12-31' % y" },
    { "TIMESTAMP", SQL_C_TYPE_TIMESTAMP,
      { zlvCTimestampToSqlChar, zlvCTimestampToSqlVarChar, zlvCTimestampToSqlLongVarChar },
      0, 19, "'%04d-12-31 23:59:58' % y" },
    { "TIMESTAMP with a fraction", SQL_C_TYPE_TIMESTAMP,
      { zlvCTimestampToSqlChar, zlvCTimestampToSqlVarChar, zlvCTimestampToSqlLongVarChar },
      123456789, 29, "'%04d-12-31 23:59:58.%09u' % (y, f)" },
    { "TIMESTAMP WITH TIME ZONE", SQL_C_TIMESTAMP_TZ,
      { zlvCTimestampTzToSqlChar, zlvCTimestampTzToSqlVarChar, zlvCTimestampTzToSqlLongVarChar },
      0, 28, "'%04d-12-31 23:59:58 -05:30' % y" },
    { "TIMESTAMP WITH TIME ZONE with a fraction", SQL_C_TIMESTAMP_TZ,
      { zlvCTimestampTzToSqlChar, zlvCTimestampTzToSqlVarChar, zlvCTimestampTzToSqlLongVarChar },
      5, 37, "'%04d-12-31 23:59:58.%09u -05:30' % (y, f)" },
};

const dtlDataType gTextTypes[3] = { DTL_TYPE_CHAR, DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR };

// Values sit on both sides of each change: -4715 and -4714, 9999 and 10000 for validity, -1000 and
// -999 for the width, 999 and 1000 for zero padding, and the two ends of a 16-bit year.
const stlInt32 gTextYears[] = { -32768, -10000, -9999, -4715, -4714, -1000, -999, -100, -1, 0, 1,
                                999, 1000, 9999, 10000, 32767 };

// Tries every family with every year, in all three targets and each room from RoomsToTry. Python
// supplies the text, the room it needs and whether the year is valid.
TEST_F( CDateTimeToSqlTest, YearsOfEveryWidthAsTextAgainstPython )
{
    std::string sScript = "def out(*x):\n    print('|'.join(str(v) for v in x))\n";

    for( const TextFamily & sFamily : gTextFamilies )
    {
        for( stlInt32 sYear : gTextYears )
        {
            sScript += "y, f, L = " + std::to_string( sYear ) + ", " + std::to_string( sFamily.mFraction ) + ", " +
                       std::to_string( sFamily.mLimit ) + "\n";
            sScript += std::string( "t = " ) + sFamily.mForm + "\n";
            // The needed room is the larger of the limit and the text length. For a DATE in year
            // -1000 the text is "-1000-12-31", 11 characters, so 11 octets are accepted and 10 are
            // refused. Year -999 takes four characters and stays at 10.
            sScript += "out(t, max(L, len(t)), -4714 <= y <= 9999)\n";
        }
    }
    auto sRows = SplitRows( RunPython( sScript, true ) );
    // 5 families by 16 years make 80 rows.
    ASSERT_EQ( sRows.size(), STL_ARRAY_SIZE( gTextFamilies ) * STL_ARRAY_SIZE( gTextYears ) );

    size_t sRow = 0;
    for( const TextFamily & sFamily : gTextFamilies )
    {
        for( stlInt32 sYear : gTextYears )
        {
            // Rows are consumed by a running counter, so these loops must nest and iterate exactly
            // like the ones that wrote the script.
            const std::vector<std::string> & sExpected = sRows[sRow++];
            ASSERT_EQ( sExpected.size(), 3u );
            SQLLEN      sLimit = std::stoi( sExpected[1] );
            bool        sValid = ( sExpected[2] == "True" );
            // The zone is filled in for every family; Make drops it for the DATE and TIMESTAMP
            // structures, and the time of day for DATE.
            Source      sFields = { sFamily.mCType, sYear, 12, 31, 23, 59, 58, sFamily.mFraction, -5, -30 };
            AnyDateTime sSource = Make( sFields );

            for( int t = 0; t < 3; t++ )
            {
                SCOPED_TRACE( ::testing::Message() << sFamily.mName << ", year " << sYear << ", target " << t );
                for( SQLLEN sRoom : RoomsToTry( gTextTypes[t], sLimit ) )
                {
                    zlvtest::Call sCall = RunText( sFamily.mFuncs[t], &sSource, gTextTypes[t], sRoom );
                    // Validity is tested first: an invalid year is expected to give 22008 even
                    // when the room is also too small.
                    const char *  sState = !sValid ? "22008" : ( sRoom < sLimit ) ? "22001" : "";
                    EXPECT_EQ( sCall.mState, sState ) << "room " << sRoom;
                    if( sState[0] == '\0' )
                    {
                        EXPECT_EQ( sCall.mStatus, STL_SUCCESS );
                        EXPECT_EQ( Bytes(), sExpected[0] ) << "room " << sRoom;
                    }
                }
            }
        }
    }
}


/*
 * Zoned structures as text whatever they hold: every zone hour, zone
 * minute and fraction at the limits of its type, in the zoned TIME and
 * TIMESTAMP structures, into the three character targets.  Neither the
 * zone nor a zoned time's fraction is checked; the text is Python's
 * printf form of the fields, with the minus form for a negative hour (or
 * an hour of 0 and a negative minute) writing both positive.  It is
 * written when it fits the family's room (17 or 26 for a time, 28 or 37 for
 * a timestamp, without and with a fraction), CHAR and VARCHAR with less
 * room are refused with 22001, and a text longer than the room with 22008.
 * A zoned timestamp's fraction of a second or more is no timestamp.
 */
struct ZonedFamily
{
    const char    * mName;
    SQLSMALLINT     mCType;
    zlvCToSqlFunc   mFuncs[3];   /* CHAR, VARCHAR, LONG VARCHAR */
    stlInt32        mYear;
    // Indexed by whether the fraction is non-zero. Unlike the limit in the year test, this does
    // not grow with the text.
    SQLLEN          mRoom[2];    /* without and with a fraction */
    // Ends with a space so the time can follow directly; a TIME has an empty date part, and its
    // mYear is unused.
    const char    * mDate;       /* Python's printf form of the date, y */
    // Whole microseconds must stay below one second: 999999999 // 1000 is 999999 and passes, while
    // 1000000000 // 1000 is 1000000 and fails. A TIME accepts any fraction.
    const char    * mValid;      /* Python's test of the fields, f */
};

// Year -1000 takes one character more than 2024 and so uses up part of the slack. With zone hour
// -100 and minute 0 its text is 28 characters and just fits; a three-digit minute makes it 29 and
// too long.
const ZonedFamily gZonedFamilies[] =
{
    { "TIME WITH TIME ZONE", SQL_C_TIME_TZ,
      { zlvCTimeTzToSqlChar, zlvCTimeTzToSqlVarChar, zlvCTimeTzToSqlLongVarChar }, 0, { 17, 26 }, "''", "True" },
    { "TIMESTAMP WITH TIME ZONE", SQL_C_TIMESTAMP_TZ,
      { zlvCTimestampTzToSqlChar, zlvCTimestampTzToSqlVarChar, zlvCTimestampTzToSqlLongVarChar },
      2024, { 28, 37 }, "'%04d-12-31 ' % y", "f // 1000 < 1000000" },
    { "TIMESTAMP WITH TIME ZONE in year -1000", SQL_C_TIMESTAMP_TZ,
      { zlvCTimestampTzToSqlChar, zlvCTimestampTzToSqlVarChar, zlvCTimestampTzToSqlLongVarChar },
      -1000, { 28, 37 }, "'%04d-12-31 ' % y", "f // 1000 < 1000000" },
};

// Covers both ends of a 16-bit value, the steps between two and three digits, and zero, where the
// minute decides the sign.
const stlInt32  gZoneHours[] = { -32768, -32767, -129, -128, -100, -99, -15, -14, -1, 0, 1, 14, 15, 99, 100,
                                 32767 };
const stlInt32  gZoneMinutes[] = { -32768, -100, -99, -60, -30, -10, -9, -1, 0, 1, 9, 30, 59, 99, 100, 32767 };
// 999999999 is the last nine-digit fraction and 1000000000 the first with ten digits; the largest
// unsigned 32-bit value closes the range.
const stlUInt32 gFractions[] = { 0, 1, 999999999, 1000000000, 4294967295U };

// Crosses 3 families, 5 fractions, 16 zone hours and 16 zone minutes, 3840 structures in all, and
// converts each seven times: three rooms for CHAR, three for VARCHAR and one for LONG VARCHAR.
TEST_F( CDateTimeToSqlTest, ZonedStructuresHoldingAnyZoneAndFractionAsTextAgainstPython )
{
    // In zone, (-5, 30) and (-5, -30) both give -05:30, and (0, -30) gives -00:30. A positive hour
    // does not touch the minute's sign, so (1, -30) gives +01:-30. Python integers have no fixed
    // width, so negating -32768 yields 32768.
    std::string sScript = R"PY(
def out(*x):
    print('|'.join(str(v) for v in x))
def zone(zh, zm):
    if zh < 0:
        return '-%02d:%02d' % (-zh, abs(zm))
    if zh == 0 and zm < 0:
        return '-%02d:%02d' % (zh, -zm)
    return '+%02d:%02d' % (zh, zm)
def text(date, f, zh, zm):
    return date + '23:59:58' + ('.%09u' % f if f != 0 else '') + ' ' + zone(zh, zm)
)PY";

    for( const ZonedFamily & sFamily : gZonedFamilies )
    {
        for( stlUInt32 sFraction : gFractions )
        {
            sScript += "y, f = " + std::to_string( sFamily.mYear ) + ", " + std::to_string( sFraction ) + "\n";
            // The date form and the validity test are pasted as a pair, which works because the %
            // operator binds tighter than the comma. They are evaluated once for all zones that
            // follow.
            sScript += std::string( "d, v = " ) + sFamily.mDate + ", " + sFamily.mValid + "\n";
            for( stlInt32 sZoneHour : gZoneHours )
            {
                for( stlInt32 sZoneMinute : gZoneMinutes )
                {
                    sScript += "out(text(d, f, " + std::to_string( sZoneHour ) + ", " +
                               std::to_string( sZoneMinute ) + "), v)\n";
                }
            }
        }
    }
    auto sRows = SplitRows( RunPython( sScript, true ) );
    ASSERT_EQ( sRows.size(), STL_ARRAY_SIZE( gZonedFamilies ) * STL_ARRAY_SIZE( gFractions ) *
                             STL_ARRAY_SIZE( gZoneHours ) * STL_ARRAY_SIZE( gZoneMinutes ) );

    size_t sRow = 0;
    // Count structures that were expected to be written and those whose text is too long, so the
    // test can prove at its end that both outcomes occurred.
    size_t sWritten = 0;
    size_t sOutgrown = 0;
    for( const ZonedFamily & sFamily : gZonedFamilies )
    {
        for( stlUInt32 sFraction : gFractions )
        {
            SQLLEN sLimit = sFamily.mRoom[( sFraction != 0 ) ? 1 : 0];

            for( stlInt32 sZoneHour : gZoneHours )
            {
                for( stlInt32 sZoneMinute : gZoneMinutes )
                {
                    // Follows the order in which the script printed its rows: family, fraction,
                    // hour, minute.
                    const std::vector<std::string> & sExpected = sRows[sRow++];
                    ASSERT_EQ( sExpected.size(), 2u );
                    bool        sValid = ( sExpected[1] == "True" );
                    // Compared with the family's room and not with the room offered. "23:59:58
                    // -100:100" is 17 characters and fits; "23:59:58 -100:32767" is 19 and is
                    // refused even with 64 octets.
                    bool        sFits = ( (SQLLEN)sExpected[0].size() <= sLimit );
                    Source      sFields = { sFamily.mCType, sFamily.mYear, 12, 31, 23, 59, 58, sFraction,
                                            sZoneHour, sZoneMinute };
                    AnyDateTime sSource = Make( sFields );

                    // Counted once per structure, ahead of the loops over targets and rooms.
                    sWritten += ( sValid && sFits ) ? 1 : 0;
                    sOutgrown += ( sValid && !sFits ) ? 1 : 0;
                    for( int t = 0; t < 3; t++ )
                    {
                        for( SQLLEN sRoom : RoomsToTry( gTextTypes[t], sLimit ) )
                        {
                            zlvtest::Call sCall = RunText( sFamily.mFuncs[t], &sSource, gTextTypes[t], sRoom );
                            // The order of the checks matters when several apply: an invalid
                            // fraction gives 22008 in any room, then a short room gives 22001 even
                            // for a text that would be too long anyway, and only with enough room
                            // does the length give 22008.
                            const char *  sState = !sValid ? "22008"
                                                 : ( sRoom < sLimit ) ? "22001"
                                                 : !sFits ? "22008" : "";
                            // Asserts and does not merely expect, so the first mismatch ends the
                            // test instead of repeating itself over thousands of combinations.
                            ASSERT_EQ( sCall.mState, sState )
                                << sFamily.mName << ", fraction " << sFraction << ", zone " << sZoneHour << " "
                                << sZoneMinute << ", target " << t << ", room " << sRoom << ": " << sExpected[0];
                            if( sState[0] == '\0' )
                            {
                                ASSERT_EQ( sCall.mStatus, STL_SUCCESS );
                                ASSERT_EQ( Bytes(), sExpected[0] )
                                    << sFamily.mName << ", target " << t << ", room " << sRoom;
                            }
                        }
                    }
                }
            }
        }
    }
    /* both ends of the rule are reached: unchecked zones written, and texts too long for their room */
    EXPECT_GT( sWritten, 0u );
    EXPECT_GT( sOutgrown, 0u );
}

} // namespace
