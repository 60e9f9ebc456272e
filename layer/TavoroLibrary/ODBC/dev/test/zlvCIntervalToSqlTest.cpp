/*
 * zlvCIntervalToSqlTest.cpp: application interval structures into server
 * intervals, numbers and text.
 *
 * Day-time results are checked against Python's timedelta (total
 * microseconds); year-month results as month counts.
 */
#include <cstring>
#include <string>
#include <zlvCToSqlTestSupport.h>

namespace
{

using zlvtest::RunPython;
using zlvtest::SplitRows;

// One conversion with its descriptor settings and its outcome. A row gives either a SQLSTATE or an
// expected value, and the prefix of mExpected selects how the output is read back.
struct Case
{
    const char  * mName;
    zlvCToSqlFunc mFunc;
    // The data type RunAs is told to produce. TINYINT rows name the native SMALLINT here.
    dtlDataType   mType;
    stlUInt32     mFields[5];       /* year, month, or day, hour, minute, second, fraction */
    // Selects which arm of the interval union is filled. The YM and DS macros set it, so rows do
    // not spell it out.
    bool          mYearMonth;
    // 0 is positive and 1 negative, while the field values themselves stay unsigned. One row uses
    // 0x0101 to pin down how a value with more than the low byte set is taken.
    SQLSMALLINT   mSign;
    // Digits allowed in the leading field of the result, not of the source: 5 days become 120
    // hours and fail at precision 2.
    stlInt32      mLeadingPrecision;
    SQLSMALLINT   mPrecision;       /* seconds precision, or NUMERIC precision */
    SQLSMALLINT   mScale;
    // Goes into both length fields of the IPD; it decides the outcome only in the rows that test a
    // text limit.
    SQLLEN        mLength;
    // Empty for success; otherwise the SQLSTATE, and mExpected is then NULL.
    const char  * mState;
    const char  * mExpected;        /* "months=N", "td=<timedelta args>", "int=N", "text=..." or "num=..." */
};

// Expands to two initializers, the field array and the flag after it, so mFields and mYearMonth
// have to stay next to each other in Case.
#define YM( y, m )  { y, m, 0, 0, 0 }, true
// Takes the fields in the order in which the test copies them into day_second; the fraction is in
// nanoseconds, so 250000000 is a quarter of a second.
#define DS( d, h, mi, s, f )  { d, h, mi, s, f }, false

// Limits are approached from both sides. Year results are counted in months, so 99 years are 1188.
// 4294967295 years times 12 would wrap to -12 in 32 bits, and 200000000 years would give
// 2400000000, past the signed range; both must be refused. In the text rows "+3 04:05:00" takes 11
// characters and so fails at 10, and the longest DAY TO SECOND literal fills its length of 30
// exactly.
const Case gCases[] =
{
    /* year-month */
    { "5 years as months", zlvCIntervalYearToSqlIntervalMonth, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 5, 0 ), 0, 6, 6, 0, 30, "", "months=60" },
    { "100 years at leading precision 2", zlvCIntervalYearToSqlIntervalYear, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 100, 0 ), 0, 2, 6, 0, 30, "22015", NULL },
    { "99 years at leading precision 2", zlvCIntervalYearToSqlIntervalYear, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 99, 0 ), 0, 2, 6, 0, 30, "", "months=1188" },
    { "30 months are no whole year", zlvCIntervalMonthToSqlIntervalYear, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 0, 30 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "36 months are 3 years", zlvCIntervalMonthToSqlIntervalYear, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 0, 36 ), 0, 6, 6, 0, 30, "", "months=36" },
    { "1-6 as months", zlvCIntervalYearToMonthToSqlIntervalMonth, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 1, 6 ), 0, 6, 6, 0, 30, "", "months=18" },
    { "1-6 as years", zlvCIntervalYearToMonthToSqlIntervalYear, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 1, 6 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "-1-6 as year to month", zlvCIntervalYearToMonthToSqlIntervalYearToMonth, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 1, 6 ), 1, 6, 6, 0, 30, "", "months=-18" },
    { "1-6 as VARCHAR(10)", zlvCIntervalYearToMonthToSqlVarChar, DTL_TYPE_VARCHAR, YM( 1, 6 ), 0, 6, 6, 0, 10, "", "text=+1-06" },
    { "-1-6 as CHAR", zlvCIntervalYearToMonthToSqlChar, DTL_TYPE_CHAR, YM( 1, 6 ), 1, 6, 6, 0, 10, "", "text=-1-06" },
    { "1-6 as VARCHAR(4)", zlvCIntervalYearToMonthToSqlVarChar, DTL_TYPE_VARCHAR, YM( 1, 6 ), 0, 6, 6, 0, 4, "22001", NULL },
    { "month 15 makes no literal", zlvCIntervalYearToMonthToSqlLongVarChar, DTL_TYPE_LONGVARCHAR, YM( 1, 15 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "128 years as TINYINT", zlvCIntervalYearToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, YM( 128, 0 ), 0, 6, 6, 0, 30, "22003", NULL },
    { "-127 years as TINYINT", zlvCIntervalYearToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, YM( 127, 0 ), 1, 6, 6, 0, 30, "", "int=-127" },
    { "-128 years is tested as 128", zlvCIntervalYearToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, YM( 128, 0 ), 1, 6, 6, 0, 30, "22003", NULL },
    { "-7 months as VARCHAR", zlvCIntervalMonthToSqlVarChar, DTL_TYPE_VARCHAR, YM( 0, 7 ), 1, 6, 6, 0, 30, "", "text=-7" },
    { "2^31 months as INTEGER", zlvCIntervalMonthToSqlInteger, DTL_TYPE_NATIVE_INTEGER, YM( 0, 2147483648U ), 0, 6, 6, 0, 30, "22003", NULL },
    { "4294967295 months as BIGINT", zlvCIntervalMonthToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, YM( 0, 4294967295U ), 1, 6, 6, 0, 30, "", "int=-4294967295" },
    { "12 years as NUMERIC", zlvCIntervalYearToSqlNumeric, DTL_TYPE_NUMBER, YM( 12, 0 ), 0, 6, 10, 2, 30, "", "num=12" },
    { "a year past the 32-bit range is never wrapped", zlvCIntervalYearToSqlIntervalMonth, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 4294967295U, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "years times 12 past the 32-bit range", zlvCIntervalYearToSqlIntervalMonth, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, YM( 200000000, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    /* day-time */
    { "26:30:00 as day to minute", zlvCIntervalHourToSecondToSqlIntervalDayToMinute, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 26, 30, 0, 0 ), 0, 6, 6, 0, 30, "", "td=hours=26,minutes=30" },
    { "26:30:00 as hours", zlvCIntervalHourToSecondToSqlIntervalHour, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 26, 30, 0, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "48:00:00 as days", zlvCIntervalHourToSecondToSqlIntervalDay, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 48, 0, 0, 0 ), 0, 6, 6, 0, 30, "", "td=days=2" },
    { "1500 ns is no whole microsecond", zlvCIntervalDayToSecondToSqlIntervalDayToSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 1, 0, 0, 0, 1500 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "fraction rounded to precision 3", zlvCIntervalDayToSecondToSqlIntervalDayToSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 1, 2, 3, 4, 123456000 ), 0, 6, 3, 0, 30, "", "td=days=1,hours=2,minutes=3,seconds=4,milliseconds=123" },
    { "5.6 s at precision 0 rounds to 6", zlvCIntervalDayToSecondToSqlIntervalDayToSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 0, 5, 600000000 ), 1, 6, 0, 0, 30, "", "td=seconds=-6" },
    { "90 s are no whole minute", zlvCIntervalSecondToSqlIntervalMinute, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 0, 90, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "120 s are 2 minutes", zlvCIntervalSecondToSqlIntervalMinute, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 0, 120, 0 ), 0, 6, 6, 0, 30, "", "td=minutes=2" },
    { "7200 s as day to hour", zlvCIntervalSecondToSqlIntervalDayToHour, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 0, 7200, 0 ), 0, 6, 6, 0, 30, "", "td=hours=2" },
    { "5.25 s as INTEGER", zlvCIntervalSecondToSqlInteger, DTL_TYPE_NATIVE_INTEGER, DS( 0, 0, 0, 5, 250000000 ), 0, 6, 6, 0, 30, "22003", NULL },
    { "5.25 s as BIGINT", zlvCIntervalSecondToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, DS( 0, 0, 0, 5, 250000000 ), 0, 6, 6, 0, 30, "22003", NULL },
    { "5.25 s as NUMERIC(10,2)", zlvCIntervalSecondToSqlNumeric, DTL_TYPE_NUMBER, DS( 0, 0, 0, 5, 250000000 ), 0, 6, 10, 2, 30, "", "num=5.25" },
    { "5.25 s as VARCHAR(20)", zlvCIntervalSecondToSqlVarChar, DTL_TYPE_VARCHAR, DS( 0, 0, 0, 5, 250000000 ), 0, 6, 6, 0, 20, "", "text=5.250000000" },
    { "-5.25 s as VARCHAR(20)", zlvCIntervalSecondToSqlVarChar, DTL_TYPE_VARCHAR, DS( 0, 0, 0, 5, 250000000 ), 1, 6, 6, 0, 20, "", "text=-5.250000000" },
    { "a second's worth of nanoseconds makes no literal", zlvCIntervalSecondToSqlChar, DTL_TYPE_CHAR, DS( 0, 0, 0, 5, 1000000000 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "nor a NUMERIC", zlvCIntervalSecondToSqlNumeric, DTL_TYPE_NUMBER, DS( 0, 0, 0, 5, 1000000000 ), 0, 6, 10, 2, 30, "22015", NULL },
    { "90 minutes are no whole hour", zlvCIntervalMinuteToSqlIntervalHour, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 90, 0, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "120 minutes are 2 hours", zlvCIntervalMinuteToSqlIntervalHour, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 120, 0, 0 ), 0, 6, 6, 0, 30, "", "td=hours=2" },
    { "40000 minutes as SMALLINT", zlvCIntervalMinuteToSqlSmallInt, DTL_TYPE_NATIVE_SMALLINT, DS( 0, 0, 40000, 0, 0 ), 0, 6, 6, 0, 30, "22003", NULL },
    { "3 04:05 as CHAR(11)", zlvCIntervalDayToMinuteToSqlChar, DTL_TYPE_CHAR, DS( 3, 4, 5, 0, 0 ), 0, 6, 6, 0, 11, "", "text=+3 04:05:00" },
    { "3 04:05 as CHAR(10)", zlvCIntervalDayToMinuteToSqlChar, DTL_TYPE_CHAR, DS( 3, 4, 5, 0, 0 ), 0, 6, 6, 0, 10, "22001", NULL },
    { "100 days at leading precision 2", zlvCIntervalDayToSqlIntervalDay, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 100, 0, 0, 0, 0 ), 0, 2, 6, 0, 30, "22015", NULL },
    { "99 days at leading precision 2", zlvCIntervalDayToSqlIntervalDay, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 99, 0, 0, 0, 0 ), 0, 2, 6, 0, 30, "", "td=days=99" },
    { "5 days are 120 hours, past precision 2", zlvCIntervalDayToSqlIntervalHour, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 5, 0, 0, 0, 0 ), 0, 2, 6, 0, 30, "22015", NULL },
    { "seconds precision 7", zlvCIntervalSecondToSqlIntervalSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 0, 1, 0 ), 0, 6, 7, 0, 30, "22015", NULL },
    { "the longest SECOND literal", zlvCIntervalSecondToSqlLongVarChar, DTL_TYPE_LONGVARCHAR, DS( 0, 0, 0, 4294967295U, 999999999 ), 1, 6, 6, 0, 30, "", "text=-4294967295.999999999" },
    { "50 hours as day to hour", zlvCIntervalHourToSqlIntervalDayToHour, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 50, 0, 0, 0 ), 0, 6, 6, 0, 30, "", "td=hours=50" },
    { "minute 75 makes no literal", zlvCIntervalHourToMinuteToSqlVarChar, DTL_TYPE_VARCHAR, DS( 0, 1, 75, 0, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "hour 24 makes no literal", zlvCIntervalDayToHourToSqlVarChar, DTL_TYPE_VARCHAR, DS( 1, 24, 0, 0, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "second 60 makes no literal", zlvCIntervalDayToSecondToSqlChar, DTL_TYPE_CHAR, DS( 1, 2, 3, 60, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "the longest DAY TO SECOND literal", zlvCIntervalDayToSecondToSqlVarChar, DTL_TYPE_VARCHAR, DS( 4294967295U, 23, 59, 59, 999999999 ), 1, 6, 6, 0, 30, "", "text=-4294967295 23:59:59.999999999" },
    { "minute to second literal", zlvCIntervalMinuteToSecondToSqlVarChar, DTL_TYPE_VARCHAR, DS( 0, 0, 61, 2, 3 ), 0, 6, 6, 0, 30, "", "text=+61:02.000000003" },
    { "hour to second literal", zlvCIntervalHourToSecondToSqlVarChar, DTL_TYPE_VARCHAR, DS( 0, 25, 0, 9, 0 ), 0, 6, 6, 0, 30, "", "text=+25:00:09.000000000" },
    { "an hour past the 32-bit range is never wrapped", zlvCIntervalDayToSecondToSqlIntervalDayToSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 4294967295U, 0, 0, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
    { "sign 1 in the low byte is negative for intervals", zlvCIntervalDayToSqlIntervalDay, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 3, 0, 0, 0, 0 ), 0x0101, 6, 6, 0, 30, "", "td=days=-3" },
    { "minute to second as days", zlvCIntervalMinuteToSecondToSqlIntervalDay, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 2880, 0, 0 ), 0, 6, 6, 0, 30, "", "td=days=2" },
    { "minute to second with seconds as days", zlvCIntervalMinuteToSecondToSqlIntervalDay, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DS( 0, 0, 2880, 1, 0 ), 0, 6, 6, 0, 30, "22015", NULL },
};

// Adds nothing to the typed fixture, but gives these tests a suite name of their own.
class CIntervalToSqlTest : public zlvtest::TypedCToSqlFixture
{
};

// Works in two passes over gCases. The first builds one Python script that prints a line for every
// case, so the interpreter is started once; the second runs the conversions and takes the line
// with the same index.
TEST_F( CIntervalToSqlTest, TableOfCasesAgainstPythonTimedelta )
{
    std::string sScript = "import datetime\n";
    for( const Case & sCase : gCases )
    {
        std::string sExpected = ( sCase.mExpected != NULL ) ? sCase.mExpected : "-";
        // rfind with position 0 can match only at the start, so this is a prefix test; the same
        // form is used for the other prefixes below.
        if( sExpected.rfind( "td=", 0 ) == 0 )
        {
            // timedelta keeps its seconds non-negative and puts the sign in the days: -6 seconds
            // are -1 day and 86394 seconds. Adding the parts up gives -6000000 microseconds, a
            // total that does not depend on that split.
            sScript += "d = datetime.timedelta(" + sExpected.substr( 3 ) + ")\n"
                       "print((d.days * 86400 + d.seconds) * 1000000 + d.microseconds)\n";
        }
        else
        {
            // Cases without a timedelta still print a line; otherwise every later row would be
            // compared with another case's result.
            sScript += "print('-')\n";
        }
    }
    auto sRows = SplitRows( RunPython( sScript, true ) );
    // Guards the sRows[i] access below and also catches a script that stopped part of the way.
    ASSERT_EQ( sRows.size(), STL_ARRAY_SIZE( gCases ) );

    for( size_t i = 0; i < STL_ARRAY_SIZE( gCases ); i++ )
    {
        const Case &        sCase = gCases[i];
        SQL_INTERVAL_STRUCT sInterval;

        SCOPED_TRACE( sCase.mName );
        // Fields that a case does not set have to be zero, since the structure is a local variable
        // and starts with undefined content.
        std::memset( &sInterval, 0x00, sizeof( sInterval ) );
        /* the type field is not read: a DAY says nothing to a YEAR member */
        sInterval.interval_type = SQL_IS_DAY;
        sInterval.interval_sign = sCase.mSign;
        // The two arms share storage, so only one of them may be written; filling the other as
        // well would overwrite the values.
        if( sCase.mYearMonth )
        {
            sInterval.intval.year_month.year = sCase.mFields[0];
            sInterval.intval.year_month.month = sCase.mFields[1];
        }
        else
        {
            // All five fields are filled even for a single-field source such as SECOND; the table
            // gives 0 for those that the type does not have.
            sInterval.intval.day_second.day = sCase.mFields[0];
            sInterval.intval.day_second.hour = sCase.mFields[1];
            sInterval.intval.day_second.minute = sCase.mFields[2];
            sInterval.intval.day_second.second = sCase.mFields[3];
            sInterval.intval.day_second.fraction = sCase.mFields[4];
        }
        // Every descriptor field that the table controls is set again in each round, so nothing
        // carries over from the case before.
        mIpd.mDatetimeIntervalPrecision = sCase.mLeadingPrecision;
        // One column serves two meanings: 3 rounds a fraction of .123456 to .123 in an interval,
        // while 10 with scale 2 describes NUMERIC(10,2).
        mIpd.mPrecision = sCase.mPrecision;
        mIpd.mScale = sCase.mScale;
        mIpd.mLength = sCase.mLength;
        mIpd.mOctetLength = sCase.mLength;

        zlvtest::Call sCall = RunAs( sCase.mFunc, &sInterval, sCase.mType );
        EXPECT_EQ( sCall.mState, sCase.mState );
        // Holds for refused values too: a failed conversion is reported through mStatus and
        // mState, while mReturn stays SQL_SUCCESS.
        EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
        if( sCase.mState[0] != '\0' )
        {
            EXPECT_EQ( sCall.mStatus, STL_FAILURE );
            // Leaving the round here also keeps a NULL mExpected away from the std::string below,
            // which may not be built from a null pointer.
            continue;
        }
        ASSERT_EQ( sCall.mStatus, STL_SUCCESS );

        std::string sExpected = sCase.mExpected;
        if( sExpected.rfind( "months=", 0 ) == 0 )
        {
            dtlIntervalYearToMonthType sValue;
            // Copying into a local of the right type avoids reading the output through a pointer
            // that may not be aligned for it.
            std::memcpy( &sValue, mOut.mValue, sizeof( sValue ) );
            // The month count carries the sign, so -1-6 is compared as "-18".
            EXPECT_EQ( std::to_string( sValue.mMonth ), sExpected.substr( 7 ) );
        }
        else if( sExpected.rfind( "td=", 0 ) == 0 )
        {
            dtlIntervalDayToSecondType sValue;
            // Checked before the copy, so that the day and the time are not read from a shorter
            // result.
            ASSERT_EQ( mOut.mLength, 16 );
            std::memcpy( &sValue, mOut.mValue, sizeof( sValue ) );
            // Compares totals, so it does not matter how day and time share the sign: 0 days with
            // -6000000 and -1 day with 86394000000 are the same interval. The cast comes before
            // the multiplication because even one day, 86400000000 microseconds, exceeds 32 bits.
            EXPECT_EQ( std::to_string( (stlInt64)sValue.mDay * 86400000000LL + sValue.mTime ), sRows[i][0] );
        }
        else if( sExpected.rfind( "text=", 0 ) == 0 )
        {
            // Compares the raw characters, so the sign, the padding of the fields and the nine
            // fraction digits all count.
            EXPECT_EQ( Bytes(), sExpected.substr( 5 ) );
        }
        else if( sExpected.rfind( "num=", 0 ) == 0 )
        {
            // Compared as numbers, so "12" and "12.00" are equal; the values used, 12 and 5.25,
            // are exact in binary.
            EXPECT_EQ( std::stod( Text() ), std::stod( sExpected.substr( 4 ) ) );
        }
        else
        {
            // Reached by the "int=" rows, whose prefix is four characters long; a new kind of
            // expectation needs its own branch before this one.
            EXPECT_EQ( Text(), sExpected.substr( 4 ) );
        }
    }
}

} // namespace
