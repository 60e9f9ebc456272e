/*
 * dtlDateTimeTypeTest.cpp: the datetime value operations (text, wide
 * text, available size, byte order), the ODBC field entry points, typed
 * literals and the zone-part scan.
 */
#include <dtlDateTimeTestSupport.h>

using namespace dtltest;

namespace
{

TEST( DateTimeTypeTest, SettersRoundToThePrecisionAndReplaceAssemblingErrors )
{
    DateTimeSession sSession;
    // mCode is 0 for success. mExpect is the value rendered again through the session's format,
    // and it is compared only then.
    struct Case { dtlDataType mType; std::string mText; stlInt64 mPrecision; stlInt32 mCode; std::string mExpect; };
    // Rounding works on the value and may carry: .5 at precision 0 turns second 09 into 10, and
    // .25 at precision 1 becomes .3. A TIME that carries past 23:59:59 wraps to 00:00:00 and keeps
    // its zone, but a TIMESTAMP at the end of year 9999 has nowhere to go and fails with 12013.
    // Seven fraction digits already fail in parsing with 12138, whatever the precision, and so
    // does any fraction on a DATE. Precision 7 is refused with 12182 even when the text has no
    // fraction.
    const Case sCases[] =
    {
        { DTL_TYPE_TIMESTAMP, "2024-03-05 14:07:09.1234567", 6, 12138, "" },
        { DTL_TYPE_TIMESTAMP, "2024-03-05 14:07:09.123456", 3, 0, "2024-03-05 14:07:09.123000" },
        { DTL_TYPE_TIMESTAMP, "2024-03-05 14:07:09.5", 0, 0, "2024-03-05 14:07:10.000000" },
        { DTL_TYPE_TIMESTAMP, "9999-12-31 23:59:59.999999", 5, 12013, "" },
        { DTL_TYPE_TIMESTAMP, "2024-03-05", DTL_NOT_APPLICABLE, 0, "2024-03-05 00:00:00.000000" },
        { DTL_TYPE_TIMESTAMP, "2024-03-05", 7, 12182, "" },
        { DTL_TYPE_DATE, "2024-02-30", 6, 12163, "" },
        { DTL_TYPE_DATE, "2024-03-05 14:07:09", 6, 0, "2024-03-05 14:07:09" },
        { DTL_TYPE_DATE, "2024-03-05 14:07:09.9", 6, 12138, "" },
        { DTL_TYPE_TIME, "24:00:00", 6, 12152, "" },
        { DTL_TYPE_TIME, "23:59:59.9999999", 6, 12138, "" },
        { DTL_TYPE_TIME, "23:59:59.6", 0, 0, "00:00:00.000000" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "23:59:59.6 +09:00", 0, 0, "00:00:00.000000 +09:00" },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "2024-03-05 14:07:09.25 -04:30", 1, 0,
          "2024-03-05 14:07:09.300000 -04:30" },
    };

    for( const Case & sCase : sCases )
    {
        // A fresh value for each case starts with length 0, which the failure branch below relies
        // on.
        DateTimeValue sValue( sCase.mType );
        stlInt32      sCode = SetFromText( sCase.mType, sCase.mText, sCase.mPrecision, sValue, sSession );

        EXPECT_EQ( sCode, sCase.mCode ) << sCase.mText;
        if( sCase.mCode == 0 )
        {
            EXPECT_EQ( ToText( sValue, sSession ), sCase.mExpect ) << sCase.mText;
        }
        else
        {
            EXPECT_EQ( sValue.mValue.mLength, 0 ) << "length is set only on success";
        }
    }
}

TEST( DateTimeTypeTest, RenderingThroughTheOperationTables )
{
    DateTimeSession sSession;
    dtlFuncVector   sVector = MakeDateTimeVector();
    DateTimeValue   sValue( DTL_TYPE_TIMESTAMP );
    stlChar         sBuffer[64];
    stlInt64        sLength;
    Errors          sErrors;

    // This value renders as 26 characters. The buffer sizes chosen below are relative to that.
    ASSERT_EQ( SetFromText( DTL_TYPE_TIMESTAMP, "2024-03-05 14:07:09.123456", 6, sValue, sSession ), 0 );

    /* cut, not refused */
    ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue.mValue, 6, 0, 10, sBuffer, &sLength, &sVector, &sSession,
                                                     &sErrors ), STL_SUCCESS );
    // The available size of 10 keeps the first ten characters, which here is exactly the date.
    EXPECT_EQ( std::string( sBuffer, sLength ), "2024-03-05" );

    /* ToString needs the model's widest text */
    EXPECT_EQ( dtlToStringDataValue( &sValue.mValue, 6, 0, 26, sBuffer, &sLength, &sVector, &sSession, &sErrors ),
               STL_FAILURE );
    // 26 bytes would hold this value's 26 characters, yet the call fails because the check does
    // not look at the value. The same model can produce 27 characters, as for "-0001-03-05
    // 14:07:10.000000" with its signed year.
    EXPECT_EQ( sErrors.Code(), 12088 );

    /* wide text: UTF-16 and UTF-32 code units of the same characters, lengths in bytes */
    char16_t sUtf16[32];
    // 32 units leave room for the 26 characters. The sizes passed below are in bytes, hence sizeof
    // and not the element count.
    char32_t sUtf32[32];
    ASSERT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF16, &sValue.mValue, 6, 0, sizeof( sUtf16 ), sUtf16,
                                          &sLength, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    // sLength is in bytes, 52 for 26 UTF-16 units, so it is divided by the unit size before the
    // string is built. The UTF-32 check divides by 4 for the same reason.
    EXPECT_EQ( std::u16string( sUtf16, sLength / 2 ), u"2024-03-05 14:07:09.123456" );
    ASSERT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF32, &sValue.mValue, 6, 0, sizeof( sUtf32 ), sUtf32,
                                          &sLength, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::u32string( sUtf32, sLength / 4 ), U"2024-03-05 14:07:09.123456" );
    // 30 bytes hold only 15 UTF-16 units, too few for 26 characters.
    EXPECT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF16, &sValue.mValue, 6, 0, 30, sUtf16, &sLength, &sVector,
                                          &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12088 );

    /* an image of the wrong length is refused before it is read */
    sValue.mValue.mLength = 12;
    EXPECT_EQ( dtlToStringDataValue( &sValue.mValue, 6, 0, 64, sBuffer, &sLength, &sVector, &sSession, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12029 );

    /* the byte order of the zone types: the count, then the zone */
    stlUInt8 sImage[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    ASSERT_EQ( dtlReverseByteOrderValue( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, sImage, STL_FALSE, &sErrors ),
               STL_SUCCESS );
    // The first eight bytes and the last four are reversed separately. Reversing all twelve as one
    // block would move the zone in front of the count.
    const stlUInt8 sReversed[12] = { 8, 7, 6, 5, 4, 3, 2, 1, 12, 11, 10, 9 };
    EXPECT_EQ( memcmp( sImage, sReversed, 12 ), 0 );

    /* the built-in vector renders with the default formats */
    ASSERT_EQ( dtlToStringDataValue( &sValue.mValue, 6, 0, 64, sBuffer, &sLength, &gDtlNoNLSVector, NULL, &sErrors ),
               STL_FAILURE );
    // The call above failed because the length was still 12 from the earlier check. A TIMESTAMP
    // image is 8 bytes, and the refused calls have left its contents alone, so restoring the
    // length is enough to render it.
    sValue.mValue.mLength = 8;
    ASSERT_EQ( dtlToStringDataValue( &sValue.mValue, 6, 0, 64, sBuffer, &sLength, &gDtlNoNLSVector, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "2024-03-05 14:07:09.123456" );
}

/* Wide text goes through the session's character set: a quoted literal may hold any character. */
TEST( DateTimeTypeTest, WideTextConvertsThroughTheSessionsCharacterSet )
{
    DateTimeSession sSession;
    CompiledFormat  sFormat;
    dtlFuncVector   sVector = MakeDateTimeVector();
    DateTimeValue   sValue( DTL_TYPE_DATE );
    stlBool         sWithInfo;
    stlInt64        sLength;
    Errors          sErrors;

    // The bytes C3 A9 are the UTF-8 form of U+00E9, matching the session's default character set.
    // Compile prepares the model for rendering and then for parsing in the same buffer, as this
    // test needs both directions.
    ASSERT_EQ( sFormat.Compile( DTL_TYPE_DATE, "\"\xC3\xA9t\xC3\xA9 \"YYYY" ), 0 );
    // The session only borrows the compiled buffer, so sFormat must outlive its use. sVector can
    // be made earlier because its callbacks read mFormat when they are called.
    sSession.mFormat[0] = sFormat.Info();

    // Eight UTF-16 units, passed on as 16 bytes. The two accented letters take two bytes each in
    // UTF-8, so the converted text has a different length from the wide one.
    std::u16string sText = u"\u00e9t\u00e9 2024";
    ASSERT_EQ( dtlDateSetValueFromWCharString( DTL_UNICODE_UTF16, sText.data(), (stlInt64)sText.size() * 2, 6,
                                               DTL_NOT_APPLICABLE, 0, 0, 16, &sValue.mValue, &sWithInfo, &sVector,
                                               &sSession, &sErrors ), STL_SUCCESS ) << sErrors.Message();

    char16_t sUtf16[32];
    ASSERT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF16, &sValue.mValue, 0, 0, sizeof( sUtf16 ), sUtf16, &sLength,
                                          &sVector, &sSession, &sErrors ), STL_SUCCESS ) << sErrors.Message();
    // Parsing and rendering through the same model must give back the same wide text, accented
    // letters included.
    EXPECT_EQ( std::u16string( sUtf16, sLength / 2 ), sText );

    /* wide text longer than the parser's scratch once converted */
    std::u32string sLong( 8001, U' ' );
    EXPECT_EQ( dtlDateSetValueFromWCharString( DTL_UNICODE_UTF32, sLong.data(), (stlInt64)sLong.size() * 4, 6,
                                               DTL_NOT_APPLICABLE, 0, 0, 16, &sValue.mValue, &sWithInfo, &sVector,
                                               &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12176 );
    // The message carries the name of the internal function, so renaming that function means
    // changing this text too.
    EXPECT_EQ( sErrors.Message(), "internal error, in a function dtfToDateTimeFromWCharString()" );
}

/* The built-in vector takes a missing zone as nine hours east. */
TEST( DateTimeTypeTest, NoSessionVectorGivesTheZoneOfNineHoursEast )
{
    DateTimeValue sValue( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE );
    stlBool       sWithInfo;
    Errors        sErrors;
    stlChar       sBuffer[64];
    stlInt64      sLength;

    // The other tests get this call from the DateTimeSession constructor. There is no session
    // here, so the test has to initialize the library itself.
    ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
    ASSERT_EQ( dtlTimestampTzSetValueFromString( "2024-03-05 14:07:09", 19, 6, DTL_NOT_APPLICABLE, 0, 0, 16,
                                                 &sValue.mValue, &sWithInfo, &gDtlNoNLSVector, NULL,
                                                 &gDtlNoNLSVector, NULL, &sErrors ), STL_SUCCESS );
    // The stored zone has the opposite sign of the written one: +09:00 is -( 9 * 3600 ) = -32400
    // seconds. Adding the stored zone to local time gives UTC.
    EXPECT_EQ( sValue.Zone(), -32400 );
    ASSERT_EQ( dtlToStringDataValue( &sValue.mValue, 6, 0, 64, sBuffer, &sLength, &gDtlNoNLSVector, NULL, &sErrors ),
               STL_SUCCESS );
    // Rendering turns the sign round again and applies the zone, so the local time comes back as
    // it was entered.
    EXPECT_EQ( std::string( sBuffer, sLength ), "2024-03-05 14:07:09.000000 +09:00" );
}

TEST( DateTimeTypeTest, FieldChecksUseTheAstronomicalYear )
{
    struct Case { stlInt32 mYear, mMonth, mDay; stlBool mValid; };
    // A negative year y stands for the astronomical year y + 1, and the leap year rule is applied
    // to that: -4 becomes -3, not a leap year, while -5 becomes -4, which is one. Year 9999 is the
    // last accepted. At the lower end the whole date decides, not the year alone, so 24 November
    // of -4714 passes and the day before does not.
    const Case sDates[] =
    {
        { 2023, 2, 29, STL_FALSE }, { 2024, 2, 29, STL_TRUE }, { 10000, 1, 1, STL_FALSE }, { 9999, 12, 31, STL_TRUE },
        { 2024, 4, 31, STL_FALSE }, { 2024, 13, 1, STL_FALSE }, { 2024, 0, 1, STL_FALSE }, { 2024, 1, 0, STL_FALSE },
        /* -1 and 0 are 1 BC, a leap year; -4 is 4 BC, which is not */
        { -1, 2, 29, STL_TRUE }, { 0, 2, 29, STL_TRUE }, { -4, 2, 29, STL_FALSE }, { -5, 2, 29, STL_TRUE },
        /* Julian day 0 is 24 November 4714 BC */
        { -4714, 11, 24, STL_TRUE }, { -4714, 11, 23, STL_FALSE }, { -4713, 11, 23, STL_TRUE },
        { -4715, 12, 31, STL_FALSE },
    };
    for( const Case & sCase : sDates )
    {
        EXPECT_EQ( dtlIsValidateDate( sCase.mYear, sCase.mMonth, sCase.mDay ), sCase.mValid )
            << sCase.mYear << "-" << sCase.mMonth << "-" << sCase.mDay;
    }

    EXPECT_TRUE( dtlIsValidateTime( 23, 59, 59 ) );
    EXPECT_FALSE( dtlIsValidateTime( 24, 0, 0 ) );
    EXPECT_FALSE( dtlIsValidateTime( 0, -1, 0 ) );
    // The fraction is in microseconds, so 999999 is the largest value and 1000000 would already be
    // another second.
    EXPECT_TRUE( dtlIsValidateTimestamp( 2024, 3, 5, 1, 2, 3, 999999 ) );
    EXPECT_FALSE( dtlIsValidateTimestamp( 2024, 3, 5, 1, 2, 3, 1000000 ) );
    EXPECT_FALSE( dtlIsValidateTimestamp( 2024, 3, 5, 1, 2, 3, -1 ) );

    struct Zone { stlInt32 mHour, mMinute; stlBool mValid; };
    // Hour and minute must not have opposite signs, and an hour of 0 leaves the sign to the
    // minute. The limit is on the total: 14:00 passes in both directions and 14:01 fails, while 1
    // hour and 120 minutes passes as three hours. The largest 32-bit hour must also be refused,
    // although turning it into minutes or seconds does not fit in 32 bits.
    const Zone sZones[] =
    {
        { 9, 30, STL_TRUE }, { -4, -30, STL_TRUE }, { -4, 30, STL_FALSE }, { 0, -30, STL_TRUE }, { 14, 1, STL_FALSE },
        { 1, 120, STL_TRUE }, { 14, 0, STL_TRUE }, { -14, 0, STL_TRUE }, { 2147483647, 0, STL_FALSE },
    };
    for( const Zone & sZone : sZones )
    {
        EXPECT_EQ( dtlIsValidateTimeZone( sZone.mHour, sZone.mMinute ), sZone.mValid )
            << sZone.mHour << ":" << sZone.mMinute;
    }
}

TEST( DateTimeTypeTest, TimeInfoInAndOut )
{
    Errors          sErrors;
    DateTimeValue   sValue( DTL_TYPE_TIMESTAMP );
    DateTimeSession sSession;
    stlInt32        sYear, sMonth, sDay, sHour, sMinute, sSecond, sFraction, sSign, sZoneHour, sZoneMinute;

    /* year -1 is 1 BC, stored as the astronomical year 0 */
    ASSERT_EQ( dtlTimestampSetValueFromTimeInfo( -1, 3, 5, 14, 7, 9, 500000, 0, 16, &sValue, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    // The half second given with precision 0 rounds up, so second 9 is rendered as 10.
    EXPECT_EQ( ToText( sValue, sSession ), "-0001-03-05 14:07:10.000000" );
    // Int64 copies the image into a variable of its own, because the function reads the count
    // through a typed pointer.
    stlInt64 sImage = sValue.Int64();
    ASSERT_EQ( dtlGetTimeInfoFromTimestamp( &sImage, &sYear, &sMonth, &sDay, &sHour, &sMinute, &sSecond, &sFraction,
                                            &sErrors ), STL_SUCCESS );
    // The year comes back in the form it was passed in, -1 and not the stored 0.
    EXPECT_EQ( sYear, -1 );
    EXPECT_EQ( sSecond, 10 );

    DateTimeValue sDate( DTL_TYPE_DATE );
    ASSERT_EQ( dtlDateSetValueFromTimeInfo( 2024, 2, 29, 13, 45, 59, 16, &sDate, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    // A DATE keeps its time of day, so all six fields must survive.
    EXPECT_EQ( ToText( sDate, sSession ), "2024-02-29 13:45:59" );
    EXPECT_EQ( dtlDateSetValueFromTimeInfo( -4715, 1, 1, 0, 0, 0, 16, &sDate, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12126 );

    DateTimeValue sTz( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE );
    ASSERT_EQ( dtlTimestampTzSetValueFromTimeInfo( 2024, 3, 5, 14, 7, 9, 0, 5, 30, 6, 16, &sTz, NULL, NULL,
                                                   &sErrors ), STL_SUCCESS );
    // 5:30 east is 5 * 3600 + 30 * 60 = 19800 seconds, stored with the sign turned round.
    EXPECT_EQ( sTz.Zone(), -19800 );
    dtlTimestampTzType sTzImage;
    // The image is 12 bytes: the 8-byte UTC count followed by the 4-byte zone.
    memcpy( &sTzImage, sTz.mImage, 12 );
    ASSERT_EQ( dtlGetTimeInfoFromTimestampTz( &sTzImage, &sYear, &sMonth, &sDay, &sHour, &sMinute, &sSecond,
                                              &sFraction, &sSign, &sZoneHour, &sZoneMinute, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sHour, 14 );
    // Sign 1 means east of UTC. Hour and minute are returned as magnitudes, so the sign must be
    // read along with them.
    EXPECT_EQ( sSign, 1 );
    EXPECT_EQ( sZoneHour, 5 );
    EXPECT_EQ( sZoneMinute, 30 );

    // Moves the same wall clock time to -04:30, which is stored as +16200.
    sTzImage.mTimeZone = 16200;
    // The count is UTC, so changing only the zone would change the local time. Going from +05:30
    // to -04:30 moves UTC by 16200 + 19800 = 36000 seconds, ten hours: 08:37:09 becomes 18:37:09,
    // and less 4:30 that is 14:07:09 again.
    sTzImage.mTimestamp += ( 16200 + 19800 ) * DTL_USECS_PER_SEC;
    ASSERT_EQ( dtlGetTimeInfoFromTimestampTz( &sTzImage, &sYear, &sMonth, &sDay, &sHour, &sMinute, &sSecond,
                                              &sFraction, &sSign, &sZoneHour, &sZoneMinute, &sErrors ), STL_SUCCESS );
    // Sign 0 means west, with 4 and 30 still positive.
    EXPECT_EQ( sSign, 0 );
    EXPECT_EQ( sZoneHour, 4 );
    EXPECT_EQ( sZoneMinute, 30 );
    EXPECT_EQ( sHour, 14 );

    DateTimeValue sTimeTz( DTL_TYPE_TIME_WITH_TIME_ZONE );
    ASSERT_EQ( dtlTimeTzSetValueFromTimeInfo( 23, 59, 59, 999999, -4, -30, 0, 16, &sTimeTz, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    dtlTimeTzType sTimeTzImage;
    memcpy( &sTimeTzImage, sTimeTz.mImage, 12 );
    dtlGetTimeInfoFromTimeTz( &sTimeTzImage, &sHour, &sMinute, &sSecond, &sFraction, &sSign, &sZoneHour,
                              &sZoneMinute );
    // 23:59:59.999999 at precision 0 rounds to 24:00:00, which a time of day stores as 00:00:00.
    // The zone is not touched by the carry.
    EXPECT_EQ( sHour, 0 );
    EXPECT_EQ( sSecond, 0 );
    EXPECT_EQ( sSign, 0 );
    EXPECT_EQ( sZoneHour, 4 );
    EXPECT_EQ( sZoneMinute, 30 );

    /* a buffer too small for the image is refused, not overrun */
    stlChar      sSmall[8];
    // A zone type needs 12 bytes and this value offers 8. The call below still passes 16 as its
    // size argument, so the refusal has to come from the value's own buffer size.
    dtlDataValue sSmallValue = { DTL_TYPE_TIME_WITH_TIME_ZONE, 8, 0, sSmall };
    EXPECT_EQ( dtlTimeTzSetValueFromTimeInfo( 1, 2, 3, 0, 0, 0, 6, 16, &sSmallValue, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
}

/*
 * Typed literals
 */
TEST( DateTimeLiteralTest, LiteralsOfEachType )
{
    // Used only to render the results. The literal call itself gets neither vector nor session, so
    // the session's formats have no influence on what it accepts.
    DateTimeSession sSession;
    // mExpect has two uses: the rendered value when mCode is 0, otherwise the error message. An
    // empty message is not compared.
    struct Case { dtlDataType mType; std::string mText; stlInt32 mCode; std::string mExpect; };
    // Blanks around date fields and a signed year are accepted, but a five-digit year, a
    // three-digit hour or a seventh fraction digit does not match the literal. A bare point after
    // the seconds counts as a zero fraction. "-4714-11-23" has valid fields but lies one day
    // before the first storable date, hence 12013. A zone needs its sign. +15:00 fails on the hour
    // and +09:60 on the minute, whereas +14:30 has two valid fields and fails on their total, with
    // 12116.
    const Case sCases[] =
    {
        { DTL_TYPE_DATE, "2024-03-05", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, " 2024 - 3 - 5 ", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "+2024-03-05", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "-44-03-15", 0, "-0044-03-15 00:00:00" },
        { DTL_TYPE_DATE, "0-01-01", 12139, "year must be between 4714 BC and 9999 AD, and not be 0" },
        { DTL_TYPE_DATE, "12345-01-01", 12136, "literal does not match format string" },
        { DTL_TYPE_DATE, "2023-02-29", 12163, "date not valid for month specified" },
        { DTL_TYPE_DATE, "-1-02-29", 0, "-0001-02-29 00:00:00" },
        { DTL_TYPE_DATE, "-4-02-29", 12163, "" },
        { DTL_TYPE_DATE, "2024-13-01", 12141, "not a valid month" },
        { DTL_TYPE_DATE, "2024-12-00", 12143, "" },
        { DTL_TYPE_DATE, "2024-03-05 10:00", 12136, "" },
        { DTL_TYPE_DATE, "-4714-11-23", 12013, "data value is not a valid date literal or timestamp literal" },
        { DTL_TYPE_DATE, "", 12136, "" },
        { DTL_TYPE_DATE, "-", 12136, "" },
        { DTL_TYPE_TIME, "14:07:09", 0, "14:07:09.000000" },
        { DTL_TYPE_TIME, "14:07:09.5", 0, "14:07:09.500000" },
        { DTL_TYPE_TIME, "14:07:09.", 0, "14:07:09.000000" },
        { DTL_TYPE_TIME, "14:07", 12136, "" },
        { DTL_TYPE_TIME, "24:00:00", 12152, "hour must be between 0 and 23" },
        { DTL_TYPE_TIME, "14:60:00", 12153, "minute must be between 0 and 59" },
        { DTL_TYPE_TIME, "14:07:60", 12154, "second must be between 0 and 59" },
        { DTL_TYPE_TIME, "14:07:09.1234567", 12136, "" },
        { DTL_TYPE_TIME, "014:07:09", 12136, "" },
        { DTL_TYPE_TIMESTAMP, "2024-03-05 14:07:09.000001", 0, "2024-03-05 14:07:09.000001" },
        { DTL_TYPE_TIMESTAMP, "2024-03-05", 12136, "" },
        { DTL_TYPE_TIMESTAMP, "2024-03-0514:07:09", 12136, "" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "14:07:09 +09:00", 0, "14:07:09.000000 +09:00" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "14:07:09+09:00", 0, "14:07:09.000000 +09:00" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "14:07:09 09:00", 12116, "invalid time zone displacement value" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "14:07:09 +15:00", 12156, "" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "14:07:09 +14:30", 12116, "" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "14:07:09 +09:60", 12157, "" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "14:07:09 +09:00 x", 12136, "" },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "2024-03-05 14:07:09 -04:30", 0, "2024-03-05 14:07:09.000000 -04:30" },
    };

    for( const Case & sCase : sCases )
    {
        DateTimeValue sValue( sCase.mType );
        Errors        sErrors;
        // The text is passed with its length, and the empty literal is a case of its own: it fails
        // as a mismatch.
        stlStatus     sStatus = dtlSetDateTimeValueFromTypedLiteral( sCase.mType, sCase.mText.data(),
                                                                     (stlInt64)sCase.mText.size(), 0, &sValue.mValue,
                                                                     NULL, NULL, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mText;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mText << ": " << sErrors.Message();
            if( !sCase.mExpect.empty() )
            {
                EXPECT_EQ( sErrors.Message(), sCase.mExpect );
            }
            // A refused literal leaves nothing to render, so the loop goes on to the next case.
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mText << ": " << sErrors.Message();
        EXPECT_EQ( ToText( sValue, sSession ), sCase.mExpect ) << sCase.mText;
    }

    /* the zone literal stores UTC: 14:07:09 at -04:30 is 18:37:09 UTC */
    DateTimeValue sValue( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE );
    Errors        sErrors;
    ASSERT_EQ( dtlSetDateTimeValueFromTypedLiteral( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "2024-03-05 14:07:09 -04:30",
                                                    26, 0, &sValue.mValue, NULL, NULL, &sErrors ), STL_SUCCESS );
    // -04:30 is stored as 4 * 3600 + 30 * 60 = 16200, positive because the stored sign is the
    // opposite of the written one.
    EXPECT_EQ( sValue.Zone(), 16200 );
    // The remainder by one day drops the date and leaves the UTC time of day, 67029 seconds for
    // 18:37:09.
    EXPECT_EQ( sValue.Int64() % DTL_USECS_PER_DAY, ( 18 * 3600 + 37 * 60 + 9 ) * DTL_USECS_PER_SEC );
}

TEST( DateTimeLiteralTest, ZonePartScan )
{
    // mDatePart is 1 when the text begins with a date and 0 when it holds only a time. The scan is
    // told this and does not have to find out.
    struct Case { std::string mText; stlInt8 mDatePart; stlBool mHasZone; };
    // A zone counts only when it is complete: "+09" without minutes is not one. The minus signs
    // inside a date, or in front of a negative year, must not be taken for the sign of a zone.
    // Text without seconds and empty text simply have no zone, since the function answers yes or
    // no and reports no error.
    const Case sCases[] =
    {
        { "2024-03-05 14:07:09 -04:30", 1, STL_TRUE }, { "2024-03-05 14:07:09", 1, STL_FALSE },
        { "2024-03-05 14:07", 1, STL_FALSE }, { "14:07:09 +09:00", 0, STL_TRUE }, { "14:07:09+09", 0, STL_FALSE },
        { "", 0, STL_FALSE }, { "-44-03-15 10:00:00 +01:00", 1, STL_TRUE },
    };

    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( dtlIsExistTimeZoneStr( sCase.mText.data(), (stlInt64)sCase.mText.size(), sCase.mDatePart ),
                   sCase.mHasZone ) << sCase.mText;
    }
}

} // namespace
