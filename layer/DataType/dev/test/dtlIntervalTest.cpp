/*
 * dtlIntervalTest.cpp: interval literals, their canonical text, the
 * truncation and leading-field checks, rounding, and the setters and
 * splitters of the ODBC conversions.
 */
#include <dtlDateTimeTestSupport.h>

using namespace dtltest;

namespace
{

const stlInt64 NA = DTL_NOT_APPLICABLE;

// Joins a data value to the storage it points at. Because mValue holds the address of this
// object's own mImage, a copied object would still point into the original, so each test case
// builds its own in place.
struct IntervalValue
{
    // 16 bytes hold the larger, day-to-second image; the year-to-month image uses the first 8. The
    // alignment suits its 64-bit time field.
    alignas( 8 ) stlChar mImage[16] = {};
    dtlDataValue mValue;

    // The length starts at 0, which lets a test check that a failed setter left it alone.
    explicit IntervalValue( dtlDataType aType ) { mValue = { aType, 16, 0, mImage }; }
    // Returns a copy taken with memcpy, which avoids reading the character array through a pointer
    // of another type.
    dtlIntervalYearToMonthType YearMonth() const
    {
        dtlIntervalYearToMonthType sImage;
        memcpy( &sImage, mImage, 8 );
        return sImage;
    }
    dtlIntervalDayToSecondType DaySecond() const
    {
        dtlIntervalDayToSecondType sImage;
        memcpy( &sImage, mImage, 16 );
        return sImage;
    }
};

// Turns a failure into "ERR " plus the code, so that one string comparison covers both outcomes.
// aSize is the room reported to the layer, not the real size of the buffer, so it must not be more
// than 64.
std::string Render( IntervalValue & aValue, stlInt64 aPrecision, stlInt64 aScale, stlInt64 aSize = 64 )
{
    stlChar  sBuffer[64];
    stlInt64 sLength;
    Errors   sErrors;

    if( dtlToStringDataValue( &aValue.mValue, aPrecision, aScale, aSize, sBuffer, &sLength, NULL, NULL,
                              &sErrors ) != STL_SUCCESS )
    {
        return "ERR " + std::to_string( sErrors.Code() );
    }
    return std::string( sBuffer, sLength );
}

TEST( IntervalTest, YearToMonthLiteralsAndText )
{
    struct Case
    {
        std::string          mText;
        dtlIntervalIndicator mIndicator;
        // Digits allowed in the leading field, and also its width in the text: 5 years print as
        // "+05-00" with 2 and as "+000005-00" with 6.
        stlInt64             mPrecision;
        stlInt32             mCode;
        // The whole interval as one signed count of months: "-1-2" is -(1 x 12 + 2) = -14.
        stlInt32             mMonths;
        std::string          mRendered;
    };
    // "1-12" fails as YEAR TO MONTH because months stop at 11, but as YEAR it is folded to 24
    // months, exactly 2 years. "1-6" as YEAR is 18 months, and the half year would be lost, hence
    // 12018. Code 12019 marks bad text and 12050 a leading field that is too wide. Leading zeros
    // do not count towards the nine readable digits. 999999999 years and 11 months make
    // 11999999999 months, more than 32 bits hold, and must still end in 12050.
    const Case sCases[] =
    {
        { "1-2", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 0, 14, "+01-02" },
        { "1-12", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 12019, 0, "" },
        { "1", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 12019, 0, "" },
        { "5", DTL_INTERVAL_INDICATOR_MONTH, 2, 0, 5, "+00-05" },
        { "5", DTL_INTERVAL_INDICATOR_YEAR, 2, 0, 60, "+05-00" },
        { "1-6", DTL_INTERVAL_INDICATOR_YEAR, 2, 12018, 0, "" },
        { "1-12", DTL_INTERVAL_INDICATOR_YEAR, 2, 0, 24, "+02-00" },
        { "-1-2", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 0, -14, "-01-02" },
        { " + 0001 - 02 ", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 0, 14, "+01-02" },
        { "100-0", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 12050, 0, "" },
        { "100-0", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 3, 0, 1200, "+100-00" },
        { "999999-11", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 6, 0, 11999999, "+999999-11" },
        { "1000000-0", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 6, 12050, 0, "" },
        /* nine digits of years are read; the fold does not wrap */
        { "999999999-11", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 6, 12050, 0, "" },
        { "999999999", DTL_INTERVAL_INDICATOR_MONTH, 6, 12050, 0, "" },
        { "1234567890", DTL_INTERVAL_INDICATOR_YEAR, 6, 12019, 0, "" },
        { "0000000000000005", DTL_INTERVAL_INDICATOR_YEAR, 6, 0, 60, "+000005-00" },
        { "1-2x", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 12019, 0, "" },
        { "", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 12019, 0, "" },
        { "1-2", DTL_INTERVAL_INDICATOR_DAY, 2, 12176, 0, "" },
    };

    for( const Case & sCase : sCases )
    {
        IntervalValue sValue( DTL_TYPE_INTERVAL_YEAR_TO_MONTH );
        stlBool       sWithInfo = STL_TRUE;
        Errors        sErrors;
        // The scale is not applicable because this type has no seconds. The room of 8 is the size
        // of the year-to-month image.
        stlStatus     sStatus = dtlIntervalYearToMonthSetValueFromString( sCase.mText.data(),
                                                                          (stlInt64)sCase.mText.size(),
                                                                          sCase.mPrecision, NA, 0, sCase.mIndicator,
                                                                          8, &sValue.mValue, &sWithInfo, NULL, NULL,
                                                                          NULL, NULL, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mText;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mText << ": " << sErrors.Message();
            // The image may not count as filled after a refused literal.
            EXPECT_EQ( sValue.mValue.mLength, 0 );
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mText << ": " << sErrors.Message();
        EXPECT_EQ( sWithInfo, STL_FALSE );
        EXPECT_EQ( sValue.YearMonth().mMonth, sCase.mMonths ) << sCase.mText;
        // The qualifier is stored with the months, since the number alone does not tell whether
        // YEAR or MONTH was asked for.
        EXPECT_EQ( sValue.YearMonth().mIndicator, sCase.mIndicator );
        EXPECT_EQ( Render( sValue, sCase.mPrecision, NA ), sCase.mRendered ) << sCase.mText;
    }

    Errors sErrors;
    IntervalValue sValue( DTL_TYPE_INTERVAL_YEAR_TO_MONTH );
    stlBool sWithInfo;
    // Repeats the last row of the table to compare the message: a day qualifier cannot describe a
    // year-to-month value.
    EXPECT_EQ( dtlIntervalYearToMonthSetValueFromString( "1-2", 3, 2, NA, 0, DTL_INTERVAL_INDICATOR_DAY, 8,
                                                         &sValue.mValue, &sWithInfo, NULL, NULL, NULL, NULL,
                                                         &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "internal error, in a function dtdParsetIntervalYearToMonth()" );
}

TEST( IntervalTest, DayToSecondLiteralsAndText )
{
    struct Case
    {
        std::string          mText;
        dtlIntervalIndicator mIndicator;
        // The limit applies to the first field of the qualifier after rounding, not to the days
        // that are stored. "99:59:59.5" with scale 0 rounds to 100 hours, so it fails with 2
        // digits and passes with 3.
        stlInt64             mPrecision;
        stlInt64             mScale;
        stlInt32             mCode;
        stlInt32             mDays;
        // Microseconds within the day, with the same sign as the days: "-1 02:03:04.5" has both
        // parts negative.
        stlInt64             mMicro;
        // Tells of digits lost to the requested scale. "1.25" at scale 1 becomes 1.3 and sets it;
        // "1.9999996" at scale 6 becomes 2 and does not, so digits beyond the sixth vanish
        // unreported.
        stlBool              mWithInfo;
        std::string          mRendered;
    };
    const stlInt64 H = DTL_USECS_PER_HOUR, M = DTL_USECS_PER_MINUTE, S = DTL_USECS_PER_SEC;
    // The qualifier decides what a text means: "04:05" is hours and minutes, or minutes and
    // seconds. A single field may exceed its usual limit, so 90 minutes become 01:30:00, while
    // "0:90" is refused because minutes are not the leading field. Parts below the qualifier must
    // fold away completely: "48:00" as DAY is 2 days, but "36:00" gives 12018. 100 hours are
    // stored as 4 days and 4 hours. 999999 minutes are 694 days, which take 999360, and the
    // remaining 639 minutes are 10:39.
    const Case sCases[] =
    {
        { "3 04:05:06.789", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 2, 6, 0, 3, 14706789000, STL_FALSE,
          "+03 04:05:06.789000" },
        { "04:05", DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, 2, 6, 0, 0, 4 * H + 5 * M, STL_FALSE, "+00 04:05:00" },
        { "04:05", DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND, 2, 6, 0, 0, 4 * M + 5 * S, STL_FALSE,
          "+00 00:04:05.000000" },
        { "04:05.5", DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND, 2, 6, 0, 0, 4 * M + 5 * S + 500000, STL_FALSE,
          "+00 00:04:05.500000" },
        { "3 24:00:00", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 2, 6, 12019, 0, 0, STL_FALSE, "" },
        { "5", DTL_INTERVAL_INDICATOR_SECOND, 2, 0, 0, 0, 5 * S, STL_FALSE, "+00 00:00:05" },
        { "1.9999996", DTL_INTERVAL_INDICATOR_SECOND, 2, 6, 0, 0, 2 * S, STL_FALSE, "+00 00:00:02.000000" },
        { "1.25", DTL_INTERVAL_INDICATOR_SECOND, 2, 1, 0, 0, 1300000, STL_TRUE, "+00 00:00:01.3" },
        { "90", DTL_INTERVAL_INDICATOR_MINUTE, 2, 6, 0, 0, 90 * M, STL_FALSE, "+00 01:30:00" },
        { "0:90", DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, 2, 6, 12019, 0, 0, STL_FALSE, "" },
        { "48:00", DTL_INTERVAL_INDICATOR_DAY, 2, 6, 0, 2, 0, STL_FALSE, "+02 00:00:00" },
        { "36:00", DTL_INTERVAL_INDICATOR_DAY, 2, 6, 12018, 0, 0, STL_FALSE, "" },
        { "1 12", DTL_INTERVAL_INDICATOR_DAY, 2, 6, 12018, 0, 0, STL_FALSE, "" },
        { "5.5", DTL_INTERVAL_INDICATOR_MINUTE, 2, 6, 12018, 0, 0, STL_FALSE, "" },
        { "3", DTL_INTERVAL_INDICATOR_DAY, 2, 6, 0, 3, 0, STL_FALSE, "+03 00:00:00" },
        { "3", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 2, 6, 12019, 0, 0, STL_FALSE, "" },
        { "-1 02:03:04.5", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 2, 6, 0, -1, -( 2 * H + 3 * M + 4 * S + 500000 ),
          STL_FALSE, "-01 02:03:04.500000" },
        { "100 00:00:00", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 2, 6, 12054, 0, 0, STL_FALSE, "" },
        { "100 00:00:00", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 3, 6, 0, 100, 0, STL_FALSE, "+100 00:00:00.000000" },
        { "99:59:59.5", DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND, 2, 0, 12054, 0, 0, STL_FALSE, "" },
        { "99:59:59.5", DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND, 3, 0, 0, 4, 4 * H, STL_TRUE, "+004 04:00:00" },
        { "99:59:59.4", DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND, 3, 0, 0, 4, 3 * H + 59 * M + 59 * S, STL_TRUE,
          "+004 03:59:59" },
        { "5", DTL_INTERVAL_INDICATOR_SECOND, 2, NA, 12052, 0, 0, STL_FALSE, "" },
        { "", DTL_INTERVAL_INDICATOR_SECOND, 2, 6, 12019, 0, 0, STL_FALSE, "" },
        { "1 2 3", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 2, 6, 12019, 0, 0, STL_FALSE, "" },
        /* a rounding carry to a whole day moves into the days */
        { "0 23:59:59.9999996", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 2, 6, 0, 1, 0, STL_FALSE,
          "+01 00:00:00.000000" },
        { "23:59:59.6", DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND, 2, 0, 0, 1, 0, STL_TRUE, "+01 00:00:00" },
        { "-23:59:59.6", DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND, 2, 0, 0, -1, 0, STL_TRUE, "-01 00:00:00" },
        /* nine digits of minutes fold without wrapping and fail the leading field */
        { "999999999", DTL_INTERVAL_INDICATOR_MINUTE, 6, 6, 12054, 0, 0, STL_FALSE, "" },
        { "999999", DTL_INTERVAL_INDICATOR_MINUTE, 6, 6, 0, 694, 10 * H + 39 * M, STL_FALSE, "+000694 10:39:00" },
    };

    for( const Case & sCase : sCases )
    {
        IntervalValue sValue( DTL_TYPE_INTERVAL_DAY_TO_SECOND );
        stlBool       sWithInfo = STL_TRUE;
        Errors        sErrors;
        stlStatus     sStatus = dtlIntervalDayToSecondSetValueFromString( sCase.mText.data(),
                                                                          (stlInt64)sCase.mText.size(),
                                                                          sCase.mPrecision, sCase.mScale, 0,
                                                                          sCase.mIndicator, 16, &sValue.mValue,
                                                                          &sWithInfo, NULL, NULL, NULL, NULL,
                                                                          &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mText;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mText << ": " << sErrors.Message();
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mText << ": " << sErrors.Message();
        EXPECT_EQ( sValue.DaySecond().mDay, sCase.mDays ) << sCase.mText;
        EXPECT_EQ( sValue.DaySecond().mTime, sCase.mMicro ) << sCase.mText;
        EXPECT_EQ( sWithInfo, sCase.mWithInfo ) << sCase.mText;
        // Uses the precision and scale of the literal, because the text has to be accepted again
        // below under the same limits.
        std::string sRendered = Render( sValue, sCase.mPrecision, sCase.mScale );
        EXPECT_EQ( sRendered, sCase.mRendered ) << sCase.mText;

        /* the canonical text reads back to the same value */
        IntervalValue sBack( DTL_TYPE_INTERVAL_DAY_TO_SECOND );
        // The canonical text names the days even if the qualifier has none: an HOUR TO MINUTE
        // value prints as "+00 04:05:00". The parser therefore has to take the full form under
        // every qualifier in the table.
        ASSERT_EQ( dtlIntervalDayToSecondSetValueFromString( sRendered.data(), (stlInt64)sRendered.size(),
                                                             sCase.mPrecision, sCase.mScale, 0, sCase.mIndicator, 16,
                                                             &sBack.mValue, &sWithInfo, NULL, NULL, NULL, NULL,
                                                             &sErrors ), STL_SUCCESS )
            << sRendered << ": " << sErrors.Message();
        EXPECT_EQ( sBack.DaySecond().mDay, sCase.mDays ) << sRendered;
        EXPECT_EQ( sBack.DaySecond().mTime, sCase.mMicro ) << sRendered;
    }
}

TEST( IntervalTest, RenderingWidthsAndBuffers )
{
    IntervalValue sValue( DTL_TYPE_INTERVAL_DAY_TO_SECOND );
    stlBool       sWithInfo;
    Errors        sErrors;
    stlChar       sBuffer[64];
    stlInt64      sLength;

    ASSERT_EQ( dtlIntervalDayToSecondSetValueFromString( "3", 1, 2, 6, 0, DTL_INTERVAL_INDICATOR_DAY, 16,
                                                         &sValue.mValue, &sWithInfo, NULL, NULL, NULL, NULL,
                                                         &sErrors ), STL_SUCCESS );
    // There is no fraction although the scale is 6, because the DAY qualifier does not reach down
    // to seconds.
    EXPECT_EQ( Render( sValue, 2, 6 ), "+03 00:00:00" );

    /* a day count wider than the leading precision */
    ASSERT_EQ( dtlIntervalDayToSecondSetValueFromString( "123", 3, 3, 6, 0, DTL_INTERVAL_INDICATOR_DAY, 16,
                                                         &sValue.mValue, &sWithInfo, NULL, NULL, NULL, NULL,
                                                         &sErrors ), STL_SUCCESS );
    // The three digits of 123 do not fit a width of 2, and the renderer fails instead of dropping
    // one.
    EXPECT_EQ( Render( sValue, 2, 6 ), "ERR 12078" );
    // Without a given precision the days are padded to six digits.
    EXPECT_EQ( Render( sValue, NA, NA ), "+000123 00:00:00" );

    /* SECOND with fractional precision not given: six digits */
    ASSERT_EQ( dtlIntervalDayToSecondSetValueFromString( "7.25", 4, 2, 6, 0, DTL_INTERVAL_INDICATOR_SECOND, 16,
                                                         &sValue.mValue, &sWithInfo, NULL, NULL, NULL, NULL,
                                                         &sErrors ), STL_SUCCESS );
    EXPECT_EQ( Render( sValue, 2, NA ), "+00 00:00:07.250000" );
    // The same value follows the scale asked for at output, here two digits, and not the scale it
    // was stored with.
    EXPECT_EQ( Render( sValue, 2, 2 ), "+00 00:00:07.25" );

    /* ToString refuses a buffer below the text instead of writing past it */
    EXPECT_EQ( Render( sValue, 2, 2, 14 ), "ERR 12078" );
    // Forty leading digits cannot go into 20 bytes. The call above is the closer limit: the text
    // has 15 characters and the room was 14.
    EXPECT_EQ( Render( sValue, 40, 2, 20 ), "ERR 12078" );
    /* for an available size the text is cut */
    ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue.mValue, 2, 2, 6, sBuffer, &sLength, NULL, NULL,
                                                     &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "+00 00" );

    /* wide text */
    char16_t sUtf16[32];
    // The room and the returned length are in bytes, so the length is halved for UTF-16 and
    // divided by 4 for UTF-32 before it is used as a character count.
    ASSERT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF16, &sValue.mValue, 2, 2, sizeof( sUtf16 ), sUtf16,
                                          &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::u16string( sUtf16, sLength / 2 ), u"+00 00:00:07.25" );
    char32_t sUtf32[32];
    IntervalValue sYm( DTL_TYPE_INTERVAL_YEAR_TO_MONTH );
    ASSERT_EQ( dtlIntervalYearToMonthSetValueFromString( "-3-4", 4, 2, NA, 0, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 8,
                                                         &sYm.mValue, &sWithInfo, NULL, NULL, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    ASSERT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF32, &sYm.mValue, 2, NA, sizeof( sUtf32 ), sUtf32, &sLength,
                                          NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::u32string( sUtf32, sLength / 4 ), U"-03-04" );
    // The six characters of "-03-04" need 24 bytes in UTF-32; a room of 20 has to fail instead of
    // returning a shorter text.
    EXPECT_EQ( dtlToWCharStringDataValue( DTL_UNICODE_UTF32, &sYm.mValue, 2, NA, 20, sUtf32, &sLength, NULL, NULL,
                                          &sErrors ), STL_FAILURE );

    /* wide literals read like narrow ones */
    std::u16string sText = u"1 02:03:04";
    // The input length is in bytes as well, two for each UTF-16 unit of this text.
    ASSERT_EQ( dtlIntervalDayToSecondSetValueFromWCharString( DTL_UNICODE_UTF16, sText.data(),
                                                              (stlInt64)sText.size() * 2, 2, 0, 0,
                                                              DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 16,
                                                              &sValue.mValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( Render( sValue, 2, 0 ), "+01 02:03:04" );
}

TEST( IntervalTest, IntegerSetters )
{
    struct Case { dtlDataType mType; stlInt64 mInteger; dtlIntervalIndicator mIndicator; stlInt32 mCode;
                  std::string mRendered; };
    // The integer counts units of the qualifier, so a qualifier with two fields is refused with
    // 12184. The leading precision is 2 in all rows, and it is checked against the integer itself:
    // 100 hours fail with 12054 instead of turning into 4 days and 4 hours. Smaller counts are
    // folded, so 14 months print as "+01-02". For -5 seconds the minus must survive in front of a
    // day field of zero.
    const Case sCases[] =
    {
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 1000000, DTL_INTERVAL_INDICATOR_DAY, 12054, "" },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 3, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR, 12184, "" },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 90, DTL_INTERVAL_INDICATOR_MINUTE, 0, "+00 01:30:00" },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 100, DTL_INTERVAL_INDICATOR_HOUR, 12054, "" },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, -5, DTL_INTERVAL_INDICATOR_SECOND, 0, "-00 00:00:05" },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 7, DTL_INTERVAL_INDICATOR_YEAR, 0, "+07-00" },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 14, DTL_INTERVAL_INDICATOR_MONTH, 0, "+01-02" },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 1000000, DTL_INTERVAL_INDICATOR_YEAR, 12050, "" },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 7, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 12184, "" },
    };

    for( const Case & sCase : sCases )
    {
        IntervalValue sValue( sCase.mType );
        stlBool       sWithInfo = STL_TRUE;
        Errors        sErrors;
        stlStatus     sStatus = dtlSetValueFromInteger( sCase.mType, sCase.mInteger, 2, 0, 0, sCase.mIndicator, 16,
                                                        &sValue.mValue, &sWithInfo, NULL, NULL, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mInteger;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mInteger << ": " << sErrors.Message();
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
        EXPECT_EQ( sWithInfo, STL_FALSE );
        EXPECT_EQ( Render( sValue, 2, 0 ), sCase.mRendered );
    }

    Errors        sErrors;
    // Runs the DAY TO HOUR row again for its message, which quotes the number of the rejected
    // qualifier.
    IntervalValue sValue( DTL_TYPE_INTERVAL_DAY_TO_SECOND );
    stlBool       sWithInfo;
    EXPECT_EQ( dtlSetValueFromInteger( DTL_TYPE_INTERVAL_DAY_TO_SECOND, 3, 2, 0, 0,
                                       DTL_INTERVAL_INDICATOR_DAY_TO_HOUR, 16, &sValue.mValue, &sWithInfo, NULL, NULL,
                                       &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(),
               "interval indicator specifier is out of range( type : INTERVAL, indicator : 8, range : 1 to 13 )" );
}

/* Application interval fields in and out, with the 64-bit folds at the int32 limits. */
TEST( IntervalTest, ApplicationFieldsInAndOut )
{
    IntervalValue sValue( DTL_TYPE_INTERVAL_DAY_TO_SECOND );
    stlBool       sWithInfo = STL_FALSE;
    Errors        sErrors;
    stlInt32      sDay, sHour, sMinute, sSecond, sFraction, sYear, sMonth;
    stlBool       sNegative;

    // The fields are passed as magnitudes, with the sign as a separate flag. The fraction is in
    // microseconds, and scale 3 rounds 567891 to 568000.
    ASSERT_EQ( dtlIntervalDayToSecondSetValueFromTimeInfo( 1, 2, 3, 4, 567891, STL_TRUE, 2, 3,
                                                           DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 16, &sValue.mValue,
                                                           &sWithInfo, &sErrors ), STL_SUCCESS );
    /* -1 02:03:04.567891 rounds to -1 02:03:04.568, a smaller value */
    EXPECT_EQ( sWithInfo, STL_TRUE );
    dtlIntervalDayToSecondType sImage = sValue.DaySecond();
    // Splitting mirrors the setter: all fields come back without a sign, and the flag alone says
    // the interval is negative.
    dtlGetTimeInfoFromDaySecondInterval( &sImage, &sDay, &sHour, &sMinute, &sSecond, &sFraction, &sNegative );
    EXPECT_EQ( sNegative, STL_TRUE );
    EXPECT_EQ( sDay, 1 );
    EXPECT_EQ( sHour, 2 );
    EXPECT_EQ( sMinute, 3 );
    EXPECT_EQ( sSecond, 4 );
    EXPECT_EQ( sFraction, 568000 );

    /* int32 extremes from an application fail with the range error, never wrap */
    EXPECT_EQ( dtlIntervalDayToSecondSetValueFromTimeInfo( STL_INT32_MAX, 0, 0, 0, 0, STL_TRUE, 6, 6,
                                                           DTL_INTERVAL_INDICATOR_DAY, 16, &sValue.mValue,
                                                           &sWithInfo, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12054 );
    EXPECT_EQ( dtlIntervalDayToSecondSetValueFromTimeInfo( 0, 0, STL_INT32_MAX, 0, 0, STL_FALSE, 6, 6,
                                                           DTL_INTERVAL_INDICATOR_MINUTE, 16, &sValue.mValue,
                                                           &sWithInfo, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12054 );
    // One day and 12 hours under DAY would lose the hours, and the setter refuses that just as the
    // literal "1 12" is refused.
    EXPECT_EQ( dtlIntervalDayToSecondSetValueFromTimeInfo( 1, 12, 0, 0, 0, STL_FALSE, 6, 6,
                                                           DTL_INTERVAL_INDICATOR_DAY, 16, &sValue.mValue,
                                                           &sWithInfo, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12018 );

    IntervalValue sYm( DTL_TYPE_INTERVAL_YEAR_TO_MONTH );
    ASSERT_EQ( dtlIntervalYearToMonthSetValueFromTimeInfo( 3, 4, STL_TRUE, 2, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH,
                                                           8, &sYm.mValue, &sWithInfo, &sErrors ), STL_SUCCESS );
    // 3 x 12 + 4 = 40 months, negated by the flag. The split below has to turn it back into 3 and
    // 4.
    EXPECT_EQ( sYm.YearMonth().mMonth, -40 );
    dtlIntervalYearToMonthType sYmImage = sYm.YearMonth();
    dtlGetTimeInfoFromYearMonthInterval( &sYmImage, &sYear, &sMonth, &sNegative );
    EXPECT_EQ( sYear, 3 );
    EXPECT_EQ( sMonth, 4 );
    EXPECT_EQ( sNegative, STL_TRUE );
    EXPECT_EQ( dtlIntervalYearToMonthSetValueFromTimeInfo( STL_INT32_MAX, 0, STL_FALSE, 6,
                                                           DTL_INTERVAL_INDICATOR_YEAR, 8, &sYm.mValue, &sWithInfo,
                                                           &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12050 );
    // STL_INT32_MIN has no positive counterpart in 32 bits, so applying the negative flag to it
    // needs a wider type.
    EXPECT_EQ( dtlIntervalYearToMonthSetValueFromTimeInfo( STL_INT32_MIN, 0, STL_TRUE, 6,
                                                           DTL_INTERVAL_INDICATOR_YEAR, 8, &sYm.mValue, &sWithInfo,
                                                           &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12050 );

    /* images from a server at the int32 limits split without overflowing */
    dtlIntervalDayToSecondType sExtreme = { STL_INT64_MIN, STL_INT32_MIN, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND };
    dtlGetTimeInfoFromDaySecondInterval( &sExtreme, &sDay, &sHour, &sMinute, &sSecond, &sFraction, &sNegative );
    EXPECT_EQ( sNegative, STL_TRUE );
    dtlIntervalYearToMonthType sMinYm = { STL_INT32_MIN, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH };
    dtlGetTimeInfoFromYearMonthInterval( &sMinYm, &sYear, &sMonth, &sNegative );
    // The magnitude is 2147483648 months: 178956970 years take 2147483640 of them and 8 remain.
    EXPECT_EQ( sYear, 178956970 );
    EXPECT_EQ( sMonth, 8 );
}

// These functions fit fields that are already split to a target qualifier. Unlike the setters,
// which refuse lost fields with 12018, they succeed and raise the truncation flag; a leading field
// that is too wide is still an error.
TEST( IntervalTest, TargetQualifierChecks )
{
    stlBool  sTruncated;
    stlInt32 sFraction;
    Errors   sErrors;

    // The arguments after the precision are 5 years and 3 months. A YEAR target has no place for
    // the months, so they are reported as truncated.
    EXPECT_EQ( dtlAdjustIntervalYearToMonth( DTL_INTERVAL_INDICATOR_YEAR, 2, 5, 3, &sTruncated, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sTruncated, STL_TRUE );
    EXPECT_EQ( dtlAdjustIntervalYearToMonth( DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 2, 100, 0, &sTruncated,
                                             &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12050 );

    // The fraction goes in and comes out through the same variable, so it is set again before each
    // case. Scale 3 keeps 123000 of 123456.
    sFraction = 123456;
    ASSERT_EQ( dtlAdjustIntervalDayToSecond( DTL_INTERVAL_INDICATOR_SECOND, 2, 3, 0, 0, 0, 5, &sFraction, &sTruncated,
                                             &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sFraction, 123000 );
    EXPECT_EQ( sTruncated, STL_TRUE );

    // The fraction is 0 here, so the flag can come only from the 30 minutes that an HOUR target
    // drops.
    sFraction = 0;
    ASSERT_EQ( dtlAdjustIntervalDayToSecond( DTL_INTERVAL_INDICATOR_HOUR, 2, 6, 0, 5, 30, 0, &sFraction, &sTruncated,
                                             &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sTruncated, STL_TRUE );
    // A target with seconds needs a fractional precision; leaving it out is an error here, not a
    // request for a default as it is when rendering.
    EXPECT_EQ( dtlAdjustIntervalDayToSecond( DTL_INTERVAL_INDICATOR_SECOND, 2, NA, 0, 0, 0, 5, &sFraction,
                                             &sTruncated, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12052 );
}

TEST( IntervalTest, SecondsFromNumeric )
{
    struct Case
    {
        // The number of bytes listed becomes the length of the value, so the empty row tests a
        // NUMBER of length 0, which must fail with 12029.
        std::vector<stlUInt8> mImage;
        stlInt32 mCode;
        stlInt32 mSecond;
        stlInt32 mFraction;
        stlBool  mNegative;
    };
    // Seconds are limited to six digits: 990000 passes, and 1000000 fails with 12050. Extra
    // fraction digits are cut and not rounded, since 0.12345678 gives 123456 where rounding would
    // give 123457. For -5.5 both parts come back positive and the sign is in the flag.
    const Case sCases[] =
    {
        { { 0x80 }, 0, 0, 0, STL_FALSE },
        { { 0xC1, 6 }, 0, 5, 0, STL_FALSE },                         /* 5 */
        { { 0xC1, 6, 51 }, 0, 5, 500000, STL_FALSE },                /* 5.5 */
        { { 0x3E, 96, 51 }, 0, 5, 500000, STL_TRUE },                /* -5.5 */
        { { 0xC3, 100 }, 0, 990000, 0, STL_FALSE },                  /* 990000 */
        { { 0xC4, 2 }, 12050, 0, 0, STL_FALSE },                     /* 1000000 */
        { { 0xC0, 13, 35, 57, 79 }, 0, 0, 123456, STL_FALSE },       /* 0.12345678 */
        { {}, 12029, 0, 0, STL_FALSE },
    };

    for( const Case & sCase : sCases )
    {
        stlUInt8     sBytes[21] = {};
        dtlDataValue sValue = { DTL_TYPE_NUMBER, 21, (stlInt64)sCase.mImage.size(), sBytes };
        // -1 is not a possible result, so a function that reports success without writing these
        // outputs is noticed.
        stlInt32     sSecond = -1, sFraction = -1;
        stlBool      sNegative, sTruncated;
        Errors       sErrors;

        // data() of an empty vector may be null, and memcpy must not be given a null pointer even
        // for zero bytes.
        if( !sCase.mImage.empty() )
        {
            memcpy( sBytes, sCase.mImage.data(), sCase.mImage.size() );
        }
        stlStatus sStatus = dtlGetIntervalSecondInfoFromDtlNumericValue( &sValue, DTL_INTERVAL_INDICATOR_SECOND, 6, 6,
                                                                         &sSecond, &sFraction, &sNegative,
                                                                         &sTruncated, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mCode );
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
        EXPECT_EQ( sSecond, sCase.mSecond );
        EXPECT_EQ( sFraction, sCase.mFraction );
        EXPECT_EQ( sNegative, sCase.mNegative );
    }
}

} // namespace
