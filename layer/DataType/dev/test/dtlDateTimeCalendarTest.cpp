/*
 * dtlDateTimeCalendarTest.cpp: Julian days, ISO weeks, assembling and
 * exploding images, rounding, conversions and values from stlTime.
 */
#include <dtlDateTimeTestSupport.h>

using namespace dtltest;

namespace
{

struct Ymd
{
    // Counts through a year 0, which is a leap year, so the year before 1 is 0 and the one before
    // that is -1.
    stlInt32 mYear;
    stlInt32 mMonth;
    stlInt32 mDay;
};

/* A day of the range and its date, counted one day at a time from day 0. */
struct SweptDay
{
    // The number of days since -4713-11-24, which is day 0.
    stlInt32 mJulian;
    Ymd      mDate;
};

/*
 * The days a sweep of the whole range checks: every one with the full
 * sweeps; otherwise the first and last thousand, the first and last day of
 * every month of every year (year ends and leap days among them) and every
 * 53rd day between.
 */
std::vector<SweptDay> SweptJulianDays()
{
    std::vector<SweptDay> sDays;
    // Day 0 of the range; the landmarks test checks the same pair against the conversion
    // functions.
    Ymd                   sDate = { -4713, 11, 24 };
    bool                  sFull = FullSweeps();

    // Steps through all days even when only some are kept, because each date is made from the one
    // before. The dates thus come from counting, using dtlDayTab and DTL_IS_LEAP, and not from the
    // conversions under test.
    for( stlInt32 sJulian = 0; sJulian <= DTL_MAX_JULIAN_DAY; sJulian++ )
    {
        // The length of the current month, with the first index choosing the leap year row. It is
        // taken before the date moves on, as both the selection and the carry below need it.
        stlInt32 sLast = dtlDayTab[DTL_IS_LEAP( sDate.mYear ) ? 1 : 0][sDate.mMonth - 1];

        // The first two limits keep days 0 to 999 and the last 1000 up to DTL_MAX_JULIAN_DAY, so
        // the final day of the range is in the result with or without the full sweeps.
        if( sFull || ( sJulian < 1000 ) || ( sJulian > DTL_MAX_JULIAN_DAY - 1000 ) || ( sDate.mDay == 1 ) ||
            ( sDate.mDay == sLast ) || ( sJulian % 53 == 0 ) )
        {
            sDays.push_back( { sJulian, sDate } );
        }
        // Carries day into month and month into year: 2024-02-29 becomes 2024-03-01, and -1-12-31
        // becomes 0-01-01 with no year left out.
        if( ++sDate.mDay > sLast )
        {
            sDate.mDay = 1;
            if( ++sDate.mMonth > 12 )
            {
                sDate.mMonth = 1;
                sDate.mYear++;
            }
        }
    }
    return sDays;
}

/* Every day of the range converts to a date and back to the same day, and dates advance one day at a time. */
TEST( DateTimeCalendarTest, EveryJulianDayOfTheRangeRoundTrips )
{
    // Holds the last date converted; after the loop it must be the end of the range.
    Ymd sLastDate = { 0, 0, 0 };

    for( const SweptDay & sDay : SweptJulianDays() )
    {
        stlInt32 sJulian = sDay.mJulian;
        Ymd      sDate;
        ASSERT_EQ( dtdJulianDate2Date( sJulian, &sDate.mYear, &sDate.mMonth, &sDate.mDay, NULL ), STL_SUCCESS );
        // The inverse has to give back the same day number, which rules out two days sharing a
        // date.
        ASSERT_EQ( dtdDate2JulianDate( sDate.mYear, sDate.mMonth, sDate.mDay ), sJulian ) << sJulian;
        // Compares with the counted date. A round trip alone would also pass if both conversions
        // were off in the same way.
        ASSERT_TRUE( sDate.mYear == sDay.mDate.mYear && sDate.mMonth == sDay.mDate.mMonth &&
                     sDate.mDay == sDay.mDate.mDay )
            << sJulian << ": " << sDate.mYear << "-" << sDate.mMonth << "-" << sDate.mDay;

        /* the next day of the previous date */
        Ymd sPrev = { -4713, 11, 23 };
        // Day 0 has no day before it in the range, so sPrev keeps the hand-written 23 November and
        // the function is not asked for day -1.
        if( sJulian > 0 )
        {
            ASSERT_EQ( dtdJulianDate2Date( sJulian - 1, &sPrev.mYear, &sPrev.mMonth, &sPrev.mDay, NULL ),
                       STL_SUCCESS );
        }
        // The leap rule is that of the previous date's year, since it is that date's month which
        // may be ending.
        stlInt32 sLeap = DTL_IS_LEAP( sPrev.mYear ) ? 1 : 0;
        Ymd sNext = sPrev;
        // Steps the converted date of the day before and must arrive at this one, so neighbouring
        // days are checked even where the sweep skipped the earlier of them.
        if( ++sNext.mDay > dtlDayTab[sLeap][sNext.mMonth - 1] )
        {
            sNext.mDay = 1;
            if( ++sNext.mMonth > 12 )
            {
                sNext.mMonth = 1;
                sNext.mYear++;
            }
        }
        ASSERT_TRUE( sDate.mYear == sNext.mYear && sDate.mMonth == sNext.mMonth && sDate.mDay == sNext.mDay )
            << sJulian << ": " << sDate.mYear << "-" << sDate.mMonth << "-" << sDate.mDay;
        // The sweep ends with the last day of the range in both modes, so the checks below hold
        // for either.
        sLastDate = sDate;
    }
    EXPECT_EQ( sLastDate.mYear, 9999 );
    EXPECT_EQ( sLastDate.mMonth, 12 );
    EXPECT_EQ( sLastDate.mDay, 31 );
}

/*
 * Dates, weekdays and ISO weeks against Python's datetime.  Python stops
 * at year 1; earlier days are compared 4800 years later, which is a whole
 * number of 400-year cycles (and so of weeks).
 */
TEST( DateTimeCalendarTest, DatesAndIsoWeeksAgreeWithPythonOverTheWholeRange )
{
    // 400 years have 146097 days, which is 20871 whole weeks, so the shift of 12 cycles changes
    // neither weekday nor ISO week, and 4800 is taken off both years when printing. Python counts
    // 0001-01-01 as 1 and its Julian day is 1721426, hence the 1721425. The days are every 151st,
    // both ends of the range, and 50 days around 1 January and 1 December of chosen years. The
    // weekday is turned from Monday as 0 to Sunday as 0.
    const std::string sScript =
        "import datetime, sys\n"
        "SHIFT = 12 * 146097\n"
        "days = list(range(0, 5373485, 151)) + list(range(0, 800)) + list(range(5372700, 5373485))\n"
        "for y in (-4713, -4001, -101, -100, -4, -1, 0, 1, 1582, 1900, 2000, 2020, 2021, 9999):\n"
        "    for m in (1, 12):\n"
        "        base = datetime.date(y + 4800 if y < 1 else y, m, 1).toordinal() + 1721425 - (SHIFT if y < 1 else 0)\n"
        "        days += [d for d in range(base - 10, base + 40) if 0 <= d <= 5373484]\n"
        "for jd in sorted(set(days)):\n"
        "    shifted = jd < 1721426\n"
        "    d = datetime.date.fromordinal(jd - 1721425 + (SHIFT if shifted else 0))\n"
        "    iy, iw, iwd = d.isocalendar()\n"
        "    k = 4800 if shifted else 0\n"
        "    print(jd, d.year - k, d.month, d.day, (d.weekday() + 1) % 7, iw, iy - k)\n";
    std::string sOutput = RunPython( sScript );
    int         sChecked = 0;

    // Without this, an absent interpreter would leave the loop empty and only the count at the end
    // would fail, with a less helpful message.
    ASSERT_FALSE( sOutput.empty() ) << "python3 gave no output";

    for( const auto & sLine : SplitLines( sOutput ) )
    {
        long sJd, sYear, sMonth, sDay, sWeekDay, sWeek, sIsoYear;
        // The order of the fields is that of the print in the script: day number, year, month,
        // day, weekday, week, ISO year.
        if( sscanf( sLine[0].c_str(), "%ld %ld %ld %ld %ld %ld %ld", &sJd, &sYear, &sMonth, &sDay, &sWeekDay, &sWeek,
                    &sIsoYear ) != 7 )
        {
            // Lines that are not seven numbers are passed over; the count after the loop guards
            // against passing over too many.
            continue;
        }
        Ymd      sDate;
        stlInt32 sMyWeek;
        stlInt32 sMyIsoYear;

        dtdJulianDate2Date( (stlInt32)sJd, &sDate.mYear, &sDate.mMonth, &sDate.mDay, NULL );
        ASSERT_EQ( sDate.mYear, sYear ) << sJd;
        ASSERT_EQ( sDate.mMonth, sMonth ) << sJd;
        ASSERT_EQ( sDate.mDay, sDay ) << sJd;
        ASSERT_EQ( dtdDate2JulianDate( (stlInt32)sYear, (stlInt32)sMonth, (stlInt32)sDay ), sJd );
        // Sunday is 0 and Saturday 6.
        ASSERT_EQ( dtdJulianDateToWeekDay( (stlInt32)sJd ), sWeekDay ) << sJd;

        // Week and ISO year come from two functions and are both compared, because around New Year
        // the ISO year can differ from the calendar year.
        dtdDate2ISOWeek( (stlInt32)sYear, (stlInt32)sMonth, (stlInt32)sDay, &sMyWeek );
        dtdDate2ISOYear( (stlInt32)sYear, (stlInt32)sMonth, (stlInt32)sDay, &sMyIsoYear );
        ASSERT_EQ( sMyWeek, sWeek ) << sYear << "-" << sMonth << "-" << sDay;
        ASSERT_EQ( sMyIsoYear, sIsoYear ) << sYear << "-" << sMonth << "-" << sDay;
        sChecked++;
    }
    // The step of 151 alone gives 35586 days, so the limit is missed if a noticeable part of the
    // output is absent.
    EXPECT_GT( sChecked, 35000 );
}

/* The loop-free breakdown against the one it replaced, which divided by 1461 and 146097 step by step. */
Ymd FormerJulianBreakdown( stlInt32 aJulian )
{
    // Followed here for 1970-01-01: 2440588 + 32044 = 2472632. The sum is unsigned and positive
    // for the whole range, since day 0 gives 32044.
    stlUInt32 sJulian = (stlUInt32)aJulian + 32044;
    // Whole 400-year cycles: 2472632 / 146097 = 16, with 135080 days left over.
    stlUInt32 sQuad   = sJulian / 146097;
    // Four times the rest plus 3, so that dividing by 146097 gives the century within the cycle:
    // 540323 / 146097 = 3.
    stlUInt32 sExtra  = ( sJulian - sQuad * 146097 ) * 4 + 3;
    stlInt32  sYear;
    Ymd       sDate;

    // Adds back the leap days that centuries leave out, three per cycle and one per further
    // century, so that from here on each four years have 1461 days: 60 + 48 + 3 gives 2472743.
    sJulian += 60 + sQuad * 3 + sExtra / 146097;
    // Four-year groups: 2472743 / 1461 = 1692, and the next line leaves 731 days.
    sQuad   = sJulian / 1461;
    sJulian -= sQuad * 1461;
    // The year within the group, 0 to 3: 731 * 4 / 1461 = 2. Year 0 is the leap year and covers
    // days 0 to 365.
    sYear   = (stlInt32)( sJulian * 4 / 1461 );
    // Turns the year round so that it starts on 1 March, which puts the leap day at its end; 1
    // March becomes 123. In the example (731 + 305) % 365 + 123 = 429.
    sJulian = ( ( sYear != 0 ) ? ( ( sJulian + 305 ) % 365 ) : ( ( sJulian + 306 ) % 366 ) ) + 123;
    sYear   += (stlInt32)( sQuad * 4 );
    // 1692 * 4 + 2 = 6770, and less 4800 that is 1970.
    sDate.mYear  = sYear - 4800;
    // Reuses sQuad for the month: 429 * 2141 / 65536 = 14. The day is then 429 - 7834 * 14 / 256 =
    // 1 and the month (14 + 10) % 12 + 1 = 1.
    sQuad   = sJulian * 2141 / 65536;
    sDate.mDay   = (stlInt32)( sJulian - 7834 * sQuad / 256 );
    sDate.mMonth = (stlInt32)( ( sQuad + 10 ) % 12 + 1 );
    return sDate;
}

// Sets two separate calculations side by side, so it needs no Python and can go through each day
// when the full sweeps run.
TEST( DateTimeCalendarTest, EveryJulianDayBreaksDownAsTheFormerArithmeticDid )
{
    for( const SweptDay & sDay : SweptJulianDays() )
    {
        stlInt32 sJulian = sDay.mJulian;
        Ymd      sDate;
        Ymd      sFormer = FormerJulianBreakdown( sJulian );
        dtdJulianDate2Date( sJulian, &sDate.mYear, &sDate.mMonth, &sDate.mDay, NULL );
        ASSERT_TRUE( sDate.mYear == sFormer.mYear && sDate.mMonth == sFormer.mMonth && sDate.mDay == sFormer.mDay )
            << sJulian << ": " << sDate.mYear << "-" << sDate.mMonth << "-" << sDate.mDay;
    }
}

/*
 * The first and last day of every month from year 1 to 9999 against
 * Python's datetime. Unless the full sweeps run, the years are the first
 * and last 400, those around every century and every 13th between (so
 * each leap rule and every place in the four-year cycle).
 */
TEST( DateTimeCalendarTest, MonthEdgesOfEveryYearAgreeWithPython )
{
    std::string sYears;
    long        sYearCount = 0;
    bool        sFull = FullSweeps();

    for( stlInt32 sYear = 1; sYear <= 9999; sYear++ )
    {
        // The upper block is 9600 to 9999. The remainders 99, 0 and 1 take the years on both sides
        // of each century along with the century itself.
        if( sFull || ( sYear <= 400 ) || ( sYear > 9599 ) || ( sYear % 100 <= 1 ) || ( sYear % 100 == 99 ) ||
            ( sYear % 13 == 0 ) )
        {
            // The comma after each year also stands after the last one, which Python allows in a
            // tuple.
            sYears += std::to_string( sYear ) + ",";
            sYearCount++;
        }
    }
    // The last day of a month is found by going back one day from the first of the next. December
    // is written out because the day after 9999-12-31 does not exist in Python's datetime.
    const std::string sScript =
        "import datetime\n"
        "out = []\n"
        "for y in (" + sYears + "):\n"
        "    for m in range(1, 13):\n"
        "        first = datetime.date(y, m, 1)\n"
        "        last = datetime.date(y, 12, 31) if m == 12 else datetime.date(y, m + 1, 1) - datetime.timedelta(1)\n"
        "        for d in (first, last):\n"
        "            out.append('%d %d %d %d' % (d.toordinal() + 1721425, d.year, d.month, d.day))\n"
        "print('\\n'.join(out))\n";
    std::string sOutput = RunPython( sScript );
    long        sChecked = 0;

    ASSERT_FALSE( sOutput.empty() ) << "python3 gave no output";

    for( const auto & sLine : SplitLines( sOutput ) )
    {
        long sJd, sYear, sMonth, sDay;
        // Here each line has to parse, unlike in the test above, because the count at the end is
        // exact.
        ASSERT_EQ( sscanf( sLine[0].c_str(), "%ld %ld %ld %ld", &sJd, &sYear, &sMonth, &sDay ), 4 );
        Ymd sDate;
        dtdJulianDate2Date( (stlInt32)sJd, &sDate.mYear, &sDate.mMonth, &sDate.mDay, NULL );
        ASSERT_TRUE( sDate.mYear == sYear && sDate.mMonth == sMonth && sDate.mDay == sDay )
            << sJd << ": " << sDate.mYear << "-" << sDate.mMonth << "-" << sDate.mDay;
        sChecked++;
    }
    // Two days for each of twelve months per year, 239976 lines for a full sweep. Output that was
    // cut short fails here.
    EXPECT_EQ( sChecked, sYearCount * 12 * 2 );
}

TEST( DateTimeCalendarTest, JulianDayLandmarks )
{
    struct Case { stlInt32 mYear, mMonth, mDay, mJulian; };
    // Fixed pairs that need neither Python nor a sweep: both ends of the range, 1970-01-01, the
    // leap day of year 0 and the first day of year 1.
    const Case sCases[] =
    {
        { 1970, 1, 1, 2440588 }, { -4713, 11, 24, 0 }, { 9999, 12, 31, 5373484 }, { 2000, 1, 3, 2451547 },
        { 2024, 3, 5, 2460375 }, { 0, 2, 29, 1721119 }, { 1, 1, 1, 1721426 },
    };

    for( const Case & sCase : sCases )
    {
        Ymd sDate;
        EXPECT_EQ( dtdDate2JulianDate( sCase.mYear, sCase.mMonth, sCase.mDay ), sCase.mJulian );
        dtdJulianDate2Date( sCase.mJulian, &sDate.mYear, &sDate.mMonth, &sDate.mDay, NULL );
        EXPECT_EQ( sDate.mYear, sCase.mYear );
        EXPECT_EQ( sDate.mMonth, sCase.mMonth );
        EXPECT_EQ( sDate.mDay, sCase.mDay );
    }
    // 7 * 350221 = 2451547. Day numbers divisible by 7 are thus Mondays, which is what a weekday
    // calculation from the day number rests on.
    EXPECT_EQ( 2451547 % 7, 0 ) << "2000-01-03 is a Monday";
}

TEST( DateTimeCalendarTest, IsoWeeksAtYearEdgesAndBack )
{
    struct Case { stlInt32 mYear, mMonth, mDay, mWeek, mIsoYear; };
    // In the first three rows the ISO year is not the calendar year: 3 January 2021 is the Sunday
    // of week 53 of 2020, while 31 December 2018 and 30 December 2024 are Mondays that open week 1
    // of the following year.
    const Case sCases[] =
    {
        { 2021, 1, 3, 53, 2020 }, { 2018, 12, 31, 1, 2019 }, { 2024, 12, 30, 1, 2025 }, { 2020, 12, 31, 53, 2020 },
        { 2024, 3, 5, 10, 2024 },
    };

    for( const Case & sCase : sCases )
    {
        stlInt32 sWeek;
        stlInt32 sIsoYear;
        dtdDate2ISOWeek( sCase.mYear, sCase.mMonth, sCase.mDay, &sWeek );
        dtdDate2ISOYear( sCase.mYear, sCase.mMonth, sCase.mDay, &sIsoYear );
        EXPECT_EQ( sWeek, sCase.mWeek ) << sCase.mYear << "-" << sCase.mMonth << "-" << sCase.mDay;
        EXPECT_EQ( sIsoYear, sCase.mIsoYear );
    }

    Errors   sErrors;
    stlInt32 sYear = 2018, sMonth = 12, sDay = 0;
    // The result is the Monday that opens week 1 of ISO year 2019. Week 1 of 2018 opens on
    // 2018-01-01, so a December date with week 1 is taken as belonging to the next ISO year.
    ASSERT_EQ( dtdISOWeek2Date( 1, &sYear, &sMonth, &sDay, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sYear, 2018 );
    EXPECT_EQ( sMonth, 12 );
    EXPECT_EQ( sDay, 31 );

    // The last ISO week of 9999 is 52 and starts on 27 December. Week 53 would start on 3 January
    // 10000, outside the range.
    sYear = 9999; sMonth = 6;
    EXPECT_EQ( dtdISOWeek2Date( 53, &sYear, &sMonth, &sDay, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12042 );
}

/* Assembling: the Julian range test, rounding to a precision, the type's maximum. */
TEST( DateTimeCalendarTest, AssemblingChecksTheRangeAndRoundsHalfUp )
{
    struct Case
    {
        // Selects the function to call; DATE takes neither the fraction nor the precision.
        dtlDataType mType;
        stlInt32    mYear, mMonth, mDay, mHour, mMinute, mSecond, mFraction, mPrecision;
        stlInt32    mCode = 0;      /* 0: assembled */
        // Microseconds: Julian day times the length of a day plus the time of day for DATE and
        // TIMESTAMP, the time of day alone for TIME.
        stlInt64    mImage = 0;
    };
    const stlInt64 sNoon = STL_INT64_C( 43200000000 );
    // Midnight of 2024-03-05, the day the rounding rows use.
    const stlInt64 sDay0 = (stlInt64)2460375 * DTL_USECS_PER_DAY;
    // At precision 5 the largest timestamp rounds up to the first moment of year 10000 and fails,
    // while at 6 it is kept. At precision 0 a fraction of 500000 adds a second and 499999 is
    // dropped. A TIME of 23:59:59.7 rounds to 24:00:00 and wraps to 0 without an error, since it
    // has no day to carry into. DATE keeps its hours, minutes and seconds.
    const Case sCases[] =
    {
        { .mType = DTL_TYPE_TIMESTAMP, .mYear = 9999, .mMonth = 12, .mDay = 31, .mHour = 23, .mMinute = 59, .mSecond = 59,
          .mFraction = 999999, .mPrecision = 6, .mImage = STL_INT64_C( 464269103999999999 ) },
        { .mType = DTL_TYPE_TIMESTAMP, .mYear = 9999, .mMonth = 12, .mDay = 31, .mHour = 23, .mMinute = 59, .mSecond = 59,
          .mFraction = 999999, .mPrecision = 5, .mCode = 12126 },
        { .mType = DTL_TYPE_TIMESTAMP, .mYear = 2024, .mMonth = 3, .mDay = 5, .mHour = 12, .mMinute = 0, .mSecond = 0,
          .mFraction = 500000, .mPrecision = 0, .mImage = sDay0 + sNoon + 1000000 },
        { .mType = DTL_TYPE_TIMESTAMP, .mYear = 2024, .mMonth = 3, .mDay = 5, .mHour = 12, .mMinute = 0, .mSecond = 0,
          .mFraction = 499999, .mPrecision = 0, .mImage = sDay0 + sNoon },
        { .mType = DTL_TYPE_TIMESTAMP, .mYear = 2024, .mMonth = 3, .mDay = 5, .mHour = 12, .mMinute = 0, .mSecond = 0,
          .mFraction = 499999, .mPrecision = 6, .mImage = sDay0 + sNoon + 499999 },
        { .mType = DTL_TYPE_TIMESTAMP, .mYear = 2024, .mMonth = 3, .mDay = 5, .mHour = 12, .mMinute = 0, .mSecond = 0,
          .mFraction = 123456, .mPrecision = 3, .mImage = sDay0 + sNoon + 123000 },
        { .mType = DTL_TYPE_TIME, .mYear = 0, .mMonth = 0, .mDay = 0, .mHour = 23, .mMinute = 59, .mSecond = 59,
          .mFraction = 700000, .mPrecision = 0, .mImage = 0 },
        { .mType = DTL_TYPE_TIME, .mYear = 0, .mMonth = 0, .mDay = 0, .mHour = 12, .mMinute = 0, .mSecond = 0,
          .mFraction = 500000, .mPrecision = 0, .mImage = sNoon + 1000000 },
        { .mType = DTL_TYPE_DATE, .mYear = 2024, .mMonth = 2, .mDay = 29, .mHour = 13, .mMinute = 45, .mSecond = 59,
          .mFraction = 0, .mPrecision = 0,
          .mImage = (stlInt64)2460370 * DTL_USECS_PER_DAY + ( 13 * 3600 + 45 * 60 + 59 ) * DTL_USECS_PER_SEC },
        { .mType = DTL_TYPE_DATE, .mYear = -4713, .mMonth = 11, .mDay = 23, .mHour = 0, .mMinute = 0, .mSecond = 0,
          .mFraction = 0, .mPrecision = 0, .mCode = 12126 },
        { .mType = DTL_TYPE_DATE, .mYear = -4713, .mMonth = 11, .mDay = 24, .mHour = 0, .mMinute = 0, .mSecond = 0,
          .mFraction = 0, .mPrecision = 0, .mImage = 0 },
        { .mType = DTL_TYPE_DATE, .mYear = -4714, .mMonth = 12, .mDay = 31, .mHour = 0, .mMinute = 0, .mSecond = 0,
          .mFraction = 0, .mPrecision = 0, .mCode = 12126 },
        { .mType = DTL_TYPE_DATE, .mYear = 10000, .mMonth = 1, .mDay = 1, .mHour = 0, .mMinute = 0, .mSecond = 0,
          .mFraction = 0, .mPrecision = 0, .mCode = 12126 },
        /* fields far out of range fail instead of wrapping */
        { .mType = DTL_TYPE_TIMESTAMP, .mYear = 2024, .mMonth = 1, .mDay = 2147483647, .mHour = 0, .mMinute = 0, .mSecond = 0,
          .mFraction = 0, .mPrecision = 6, .mCode = 12126 },
        { .mType = DTL_TYPE_TIMESTAMP, .mYear = 2024, .mMonth = 1, .mDay = 1, .mHour = 2147483647, .mMinute = 2147483647, .mSecond = 2147483647,
          .mFraction = 2147483647, .mPrecision = 6, .mCode = 12126 },
    };

    for( const Case & sCase : sCases )
    {
        // Starts as zeros, so fields the cases do not name have a defined value.
        dtlExpTime sExpTime = {};
        // Not an image any row expects, so a call that succeeds without storing its result is
        // caught.
        stlInt64   sImage = -1;
        Errors     sErrors;
        stlStatus  sStatus;

        sExpTime.mYear = sCase.mYear; sExpTime.mMonth = sCase.mMonth; sExpTime.mDay = sCase.mDay;
        sExpTime.mHour = sCase.mHour; sExpTime.mMinute = sCase.mMinute; sExpTime.mSecond = sCase.mSecond;

        switch( sCase.mType )
        {
            case DTL_TYPE_DATE:
                sStatus = dtdDtlExpTime2Date( &sExpTime, &sImage, &sErrors );
                break;
            case DTL_TYPE_TIME:
                sStatus = dtdDtlExpTime2Time( &sExpTime, sCase.mFraction, sCase.mPrecision, &sImage, &sErrors );
                break;
            // The remaining rows are all TIMESTAMP; a row of another type would need its own case
            // here.
            default:
                sStatus = dtdDtlExpTime2Timestamp( &sExpTime, sCase.mFraction, sCase.mPrecision, &sImage, &sErrors );
                break;
        }
        if( sCase.mCode == 0 )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << sCase.mYear << " " << sErrors.Message();
            EXPECT_EQ( sImage, sCase.mImage ) << sCase.mYear << "-" << sCase.mMonth << "-" << sCase.mDay;
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mCode );
            EXPECT_EQ( sErrors.Message(), "datetime field overflow" );
        }
    }
}

/* Exploding: images outside the range or a negative time of day are refused with the type's code. */
TEST( DateTimeCalendarTest, ExplodingRefusesImagesOutsideTheRange )
{
    // The fraction is returned beside the broken-down time and not within it, and for zone types
    // the zone is too.
    dtlExpTime sExpTime = {};
    stlInt32   sFraction;
    stlInt32   sZone;
    Errors     sErrors;

    // The largest image, one microsecond before year 10000.
    ASSERT_EQ( dtdTimestamp2dtlExpTime( STL_INT64_C( 464269103999999999 ), &sExpTime, &sFraction, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sExpTime.mYear, 9999 );
    EXPECT_EQ( sExpTime.mSecond, 59 );
    EXPECT_EQ( sFraction, 999999 );

    // The very next microsecond: 5373485 days of 86400000000, which is one day number too many.
    EXPECT_EQ( dtdTimestamp2dtlExpTime( STL_INT64_C( 464269104000000000 ), &sExpTime, &sFraction, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12046 );
    // One second before day 0. DATE reports 12042 where TIMESTAMP reports 12046.
    EXPECT_EQ( dtdDate2dtlExpTime( -1000000, &sExpTime, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12042 );
    EXPECT_EQ( sErrors.Message(), "data value does not contain a valid date" );

    /* UTC 0 one hour west: local time before day 0 */
    EXPECT_EQ( dtdTimestampTz2dtlExpTime( 0, 3600, &sZone, &sExpTime, &sFraction, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12046 );
    /* a server image near the int64 limits does not overflow on the way */
    EXPECT_EQ( dtdTimestampTz2dtlExpTime( STL_INT64_MAX, -50400, &sZone, &sExpTime, &sFraction, &sErrors ),
               STL_FAILURE );
    // Local time is the stored time minus the zone. Here 14 hours would be taken from the smallest
    // int64, and above they would be added to the largest.
    EXPECT_EQ( dtdTimestampTz2dtlExpTime( STL_INT64_MIN, 50400, &sZone, &sExpTime, &sFraction, &sErrors ),
               STL_FAILURE );
}

TEST( DateTimeCalendarTest, RoundingInPlaceStoresOrKeepsAsSpecified )
{
    Errors   sErrors;
    // The largest timestamp; rounding it to 5 digits carries into year 10000.
    stlInt64 sValue = STL_INT64_C( 464269103999999999 );

    /* the rounded timestamp stays stored even when it overflows */
    EXPECT_EQ( dtdAdjustTimestamp( &sValue, 5, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12126 );
    // A caller that needs the old value after a failure has to keep a copy itself.
    EXPECT_EQ( sValue, STL_INT64_C( 464269104000000000 ) );

    // 23:59:59.7, which rounds up to 24:00:00 and is stored as 0, with success.
    sValue = STL_INT64_C( 86399700000 );
    EXPECT_EQ( dtdAdjustTime( &sValue, 0, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sValue, 0 );

    // DATE cuts the fraction off and does not round: 1.500123 seconds become 1, not 2.
    sValue = STL_INT64_C( 1500123 );
    EXPECT_EQ( dtdAdjustDate( &sValue, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sValue, 1000000 );

    /* the zone types keep the value when the rounded local time overflows */
    dtlTimestampTzType sTz = { STL_INT64_C( 464269103999999999 ) - 3600 * DTL_USECS_PER_SEC, -3600 };
    // The stored time is UTC and the zone is negative to the east, so the local time is the stored
    // one plus an hour, exactly the largest timestamp. Rounding to whole seconds then goes over
    // the end.
    dtlTimestampTzType sBefore = sTz;
    EXPECT_EQ( dtdAdjustTimestampTz( &sTz, 0, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sTz.mTimestamp, sBefore.mTimestamp );

    // Local time 23:59:59.6 at zone 18000, stored as UTC by adding five hours and therefore above
    // 24 hours.
    dtlTimeTzType sTimeTz = { STL_INT64_C( 86399600000 ) + 18000 * DTL_USECS_PER_SEC, 18000 };
    EXPECT_EQ( dtdAdjustTimeTz( &sTimeTz, 0, &sErrors ), STL_SUCCESS );
    // The local time rounds to 24:00:00 and wraps to 0; adding the zone again gives 18000 seconds.
    // The wrap is made on the local time, not on the stored one.
    EXPECT_EQ( sTimeTz.mTime, 18000 * DTL_USECS_PER_SEC );

    /* a precision that cannot index the rounding tables is refused */
    EXPECT_EQ( dtdAdjustTimestamp( &sValue, 7, &sErrors ), STL_FAILURE );
    // The same code that the description check gives for a fractional second precision above 6.
    EXPECT_EQ( sErrors.Code(), 12182 );
}

TEST( DateTimeCalendarTest, ConversionsOutOfTimestampWithTimeZone )
{
    /* 2024-03-05 14:07:09.123456 at +09:00 */
    const stlInt64     sLocal = (stlInt64)2460375 * DTL_USECS_PER_DAY +
                                ( 14 * 3600 + 7 * 60 + 9 ) * DTL_USECS_PER_SEC + 123456;
    // +09:00 is held as -32400, and the stored time is nine hours behind the local one.
    dtlTimestampTzType sTz = { sLocal - 32400 * DTL_USECS_PER_SEC, -32400 };
    dtlTimeTzType      sTimeTz;
    stlInt64           sOut;
    Errors             sErrors;

    ASSERT_EQ( dtlTimestampTzToDate( &sTz, &sOut, &sErrors ), STL_SUCCESS );
    // The result is local time with the fraction cut off.
    EXPECT_EQ( sOut, sLocal - 123456 );
    ASSERT_EQ( dtlTimestampTzToTimestamp( &sTz, 3, &sOut, &sErrors ), STL_SUCCESS );
    // Rounding .123456 to three digits gives .123000, so 456 microseconds are lost.
    EXPECT_EQ( sOut, sLocal - 456 );
    ASSERT_EQ( dtlTimestampTzToTime( &sTz, 0, &sOut, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sOut, ( 14 * 3600 + 7 * 60 + 9 ) * DTL_USECS_PER_SEC );
    ASSERT_EQ( dtlTimestampTzToTimeTz( &sTz, 6, &sTimeTz, &sErrors ), STL_SUCCESS );
    // The zone is carried over and the time stays in UTC: 14:07:09 less nine hours is 05:07:09,
    // with the fraction kept at precision 6.
    EXPECT_EQ( sTimeTz.mTimeZone, -32400 );
    EXPECT_EQ( sTimeTz.mTime, ( 14 * 3600 + 7 * 60 + 9 - 32400 ) * DTL_USECS_PER_SEC + 123456 );

    DateTimeSession    sSession;
    dtlFuncVector      sVector = MakeDateTimeVector();
    dtlTimestampTzType sFromDate;
    // The session's offset has the usual sign, here -04:30, and the value's zone has the opposite
    // one, 16200.
    sSession.mGmtOffset = -16200;
    ASSERT_EQ( dtdDateToTimestampTz( sLocal - 123456, &sFromDate, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sFromDate.mTimeZone, 16200 );
    // The DATE is read as local time in the session's zone, so UTC is 16200 seconds later.
    EXPECT_EQ( sFromDate.mTimestamp, sLocal - 123456 + 16200 * DTL_USECS_PER_SEC );
    // Adding the zone to the largest int64 would overflow; the image is refused with 12031
    // instead.
    EXPECT_EQ( dtdDateToTimestampTz( STL_INT64_MAX, &sFromDate, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12031 );
}

/* stlTime at a GMT offset: the local date and time, refusing times before 1970 and after 9999. */
TEST( DateTimeCalendarTest, ValuesFromStlTime )
{
    DateTimeSession sSession;
    dtlFuncVector   sVector = MakeDateTimeVector();
    Errors          sErrors;

    struct Case { dtlDataType mType; stlTime mTime; stlInt32 mOffset; stlInt32 mCode; std::string mText; };
    // The offset is in seconds east of GMT. A time of -1 is refused although its local time at
    // +09:00 is after 1970, and 0 at -01:00 is refused because its local time is before.
    // 253402300800000000 is the start of year 10000. DATE drops the 0.7 seconds. The time types
    // have no day, so 02:00 at -05:00 gives 21:00 and 23:00 at +02:00 gives 01:00.
    const Case sCases[] =
    {
        { DTL_TYPE_DATE, 700000, 32400, 0, "1970-01-01 09:00:00" },
        { DTL_TYPE_DATE, -1, 32400, 12126, "" },
        { DTL_TYPE_DATE, STL_INT64_C( 253402300800000000 ), 0, 12126, "" },
        { DTL_TYPE_TIMESTAMP, 0, 32400, 0, "1970-01-01 09:00:00.000000" },
        { DTL_TYPE_TIMESTAMP, -1, 32400, 12126, "" },
        { DTL_TYPE_TIMESTAMP, 0, -3600, 12126, "" },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, UtcTime( 2024, 3, 5, 5, 7, 9 ) + 123456, 32400, 0,
          "2024-03-05 14:07:09.123456 +09:00" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, UtcTime( 2024, 3, 5, 2 ), -18000, 0, "21:00:00.000000 -05:00" },
        { DTL_TYPE_TIME, UtcTime( 2024, 3, 5, 2 ), -18000, 0, "21:00:00.000000" },
        { DTL_TYPE_TIME, UtcTime( 2024, 3, 5, 23 ), 7200, 0, "01:00:00.000000" },
    };

    for( const Case & sCase : sCases )
    {
        // Built anew for each case, so text from an earlier row cannot pass for the result.
        DateTimeValue sValue( sCase.mType );
        stlStatus     sStatus = STL_FAILURE;

        // Has to be set before the call, since the setters are given the offset through the
        // session and not as an argument.
        sSession.mGmtOffset = sCase.mOffset;
        switch( sCase.mType )
        {
            case DTL_TYPE_DATE:
                sStatus = dtlDateSetValueFromStlTime( sCase.mTime, 6, 0, 16, &sValue, &sVector, &sSession, &sErrors );
                break;
            case DTL_TYPE_TIME:
                sStatus = dtlTimeSetValueFromStlTime( sCase.mTime, 6, 0, 16, &sValue, &sVector, &sSession, &sErrors );
                break;
            case DTL_TYPE_TIMESTAMP:
                sStatus = dtlTimestampSetValueFromStlTime( sCase.mTime, 6, 0, 16, &sValue, &sVector, &sSession,
                                                           &sErrors );
                break;
            case DTL_TYPE_TIME_WITH_TIME_ZONE:
                sStatus = dtlTimeTzSetValueFromStlTime( sCase.mTime, 6, 0, 16, &sValue, &sVector, &sSession,
                                                        &sErrors );
                break;
            default:
                sStatus = dtlTimestampTzSetValueFromStlTime( sCase.mTime, 6, 0, 16, &sValue, &sVector, &sSession,
                                                             &sErrors );
                break;
        }
        if( sCase.mCode == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mText << ": " << sErrors.Message();
            // Compares the text form, which covers the stored image, the fraction digits and the
            // sign of the zone in one go.
            EXPECT_EQ( ToText( sValue, sSession ), sCase.mText );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mType << " " << sCase.mTime;
            EXPECT_EQ( sErrors.Code(), sCase.mCode );
        }
    }

    /* the TIME WITH TIME ZONE of 02:00 UTC at -05:00 holds 21:00 local with zone 18000 */
    DateTimeValue sTimeTz( DTL_TYPE_TIME_WITH_TIME_ZONE );
    sSession.mGmtOffset = -18000;
    ASSERT_EQ( dtlTimeTzSetValueFromStlTime( UtcTime( 2024, 3, 5, 2 ), 6, 0, 16, &sTimeTz, &sVector, &sSession,
                                             &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sTimeTz.Zone(), 18000 );
    // Eight bytes for the time and four for the zone.
    EXPECT_EQ( sTimeTz.mValue.mLength, 12 );
    // The stored time is 26 hours, 21 plus the 5 of the zone; it is not reduced to 02:00. Code
    // that reads it has to subtract the zone before treating it as a time of day.
    EXPECT_EQ( sTimeTz.Int64() - 18000 * DTL_USECS_PER_SEC, 21 * DTL_USECS_PER_HOUR );

    /* and back from TIMESTAMP to stlTime through the session's offset */
    DateTimeValue sTimestamp( DTL_TYPE_TIMESTAMP );
    stlTime       sBack;
    sSession.mGmtOffset = 32400;
    // 123.456789 seconds after the start of 1970, in microseconds; precision 6 loses none of it,
    // so the way back can be exact.
    ASSERT_EQ( dtlTimestampSetValueFromStlTime( 123456789, 6, 0, 16, &sTimestamp, &sVector, &sSession, &sErrors ),
               STL_SUCCESS );
    stlInt64 sImage = sTimestamp.Int64();
    // Uses the same session offset as the setter, which the round trip depends on: the TIMESTAMP
    // holds local time and no zone.
    ASSERT_EQ( dtlFromTimestampToStlTime( &sImage, &sBack, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sBack, 123456789 );
}

} // namespace
