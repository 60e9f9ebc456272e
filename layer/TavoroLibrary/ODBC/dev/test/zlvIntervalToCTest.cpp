/*
 * zlvIntervalToCTest.cpp: server INTERVAL YEAR TO MONTH and INTERVAL DAY
 * TO SECOND values into the application's text, binary, integer,
 * SQL_NUMERIC_STRUCT and SQL_INTERVAL_STRUCT buffers.
 *
 * The expected texts, counts and structure fields of the samples were
 * worked out with Python's timedelta and decimal.
 */
#include <cstring>
#include <string>
#include <vector>
#include <zlvTestSupport.h>
#include <dtl.h>

namespace
{

using zlvtest::Narrow;
using zlvtest::TopSqlState;

/* The C types by group, as the lookup accepts them. */
const SQLSMALLINT TEXT_TYPES[] = { SQL_C_CHAR, SQL_C_WCHAR, SQL_C_LONGVARCHAR, SQL_C_BINARY, SQL_C_LONGVARBINARY };
// These targets are tried just for single-field intervals. A type added here also needs a case in
// IntegerShape, because an unlisted type is taken there for an 8-byte signed integer.
const SQLSMALLINT INTEGER_TYPES[] = { SQL_C_UTINYINT, SQL_C_STINYINT, SQL_C_TINYINT, SQL_C_USHORT, SQL_C_SSHORT,
                                      SQL_C_SHORT, SQL_C_ULONG, SQL_C_SLONG, SQL_C_LONG, SQL_C_UBIGINT,
                                      SQL_C_SBIGINT };
// The position in this array is the index into YearMonthSample::mFields, so reordering it means
// reordering the three field sets of each sample as well. The static_assert after the samples
// compares lengths, not order.
const SQLSMALLINT YEAR_MONTH_TYPES[] = { SQL_C_INTERVAL_YEAR, SQL_C_INTERVAL_MONTH, SQL_C_INTERVAL_YEAR_TO_MONTH };
// Same rule as for the year-month list: entry i is the target whose expected fields stand at
// mFields[i] of a DayTimeSample. For example entry 1 is HOUR, so a 3-day sample has 72 hours at
// index 1.
const SQLSMALLINT DAY_TIME_TYPES[] = { SQL_C_INTERVAL_DAY, SQL_C_INTERVAL_HOUR, SQL_C_INTERVAL_MINUTE,
                                       SQL_C_INTERVAL_SECOND, SQL_C_INTERVAL_DAY_TO_HOUR,
                                       SQL_C_INTERVAL_DAY_TO_MINUTE, SQL_C_INTERVAL_DAY_TO_SECOND,
                                       SQL_C_INTERVAL_HOUR_TO_MINUTE, SQL_C_INTERVAL_HOUR_TO_SECOND,
                                       SQL_C_INTERVAL_MINUTE_TO_SECOND };

// Tells whether an interval has one field and so can be delivered as a plain number. YEAR TO
// MONTH, DAY TO HOUR and the other ranges give false, and the sample loops then leave out the
// integer and SQL_NUMERIC_STRUCT targets.
bool IsSingleField( stlInt32 aIndicator )
{
    // The second half relies on the day, hour, minute and second indicators being consecutive
    // numbers; the day-time samples write them as 3, 4, 5 and 6.
    return ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR ) || ( aIndicator == DTL_INTERVAL_INDICATOR_MONTH ) ||
           ( ( aIndicator >= DTL_INTERVAL_INDICATOR_DAY ) && ( aIndicator <= DTL_INTERVAL_INDICATOR_SECOND ) );
}

/* Size of an integer C type and whether it is unsigned. */
void IntegerShape( SQLSMALLINT aCType, stlInt64 * aSize, bool * aUnsigned )
{
    // Has to agree with INTEGER_TYPES. CheckPlainTarget derives the accepted range and the
    // expected length indicator from the two results, so a wrong size here makes the test expect
    // the wrong outcome.
    switch( aCType )
    {
        case SQL_C_UTINYINT: *aSize = 1; *aUnsigned = true; break;
        // The C types without a sign in their name count as signed, here and in the 2-byte and
        // 4-byte cases below.
        case SQL_C_STINYINT:
        case SQL_C_TINYINT:  *aSize = 1; *aUnsigned = false; break;
        case SQL_C_USHORT:   *aSize = 2; *aUnsigned = true; break;
        case SQL_C_SSHORT:
        case SQL_C_SHORT:    *aSize = 2; *aUnsigned = false; break;
        case SQL_C_ULONG:    *aSize = 4; *aUnsigned = true; break;
        case SQL_C_SLONG:
        case SQL_C_LONG:     *aSize = 4; *aUnsigned = false; break;
        case SQL_C_UBIGINT:  *aSize = 8; *aUnsigned = true; break;
        // SQL_C_SBIGINT has no case of its own and ends here.
        default:             *aSize = 8; *aUnsigned = false; break;
    }
}

/* An integer target read back with its sign. */
stlInt64 ReadInteger( const void * aBuffer, stlInt64 aSize, bool aUnsigned )
{
    // The width and the signedness must match what the conversion wrote. The single byte 0xFB
    // reads as 251 when unsigned and as -5 when signed, so a sign mistake in a conversion shows up
    // as a different number.
    switch( aSize )
    {
        case 1: return aUnsigned ? (stlInt64)*(const stlUInt8 *)aBuffer : (stlInt64)*(const stlInt8 *)aBuffer;
        case 2: return aUnsigned ? (stlInt64)*(const stlUInt16 *)aBuffer : (stlInt64)*(const stlInt16 *)aBuffer;
        case 4: return aUnsigned ? (stlInt64)*(const stlUInt32 *)aBuffer : (stlInt64)*(const stlInt32 *)aBuffer;
        // The unsigned flag makes no difference for 8 bytes, since the result is a signed 64-bit
        // number anyway. The unsigned 8-byte counts expected in these tests lie far below 2^63,
        // where both readings agree.
        default: return *(const stlInt64 *)aBuffer;
    }
}

/* The magnitude bytes of a SQL_NUMERIC_STRUCT as a number (the tests keep below 2^64). */
stlUInt64 NumericMagnitude( const SQL_NUMERIC_STRUCT & aNumeric )
{
    // Reads the lower 8 of the 16 magnitude bytes and leaves out sign and scale, which the callers
    // check on their own.
    stlUInt64 sValue = 0;

    // val holds the least significant byte first, so the loop starts at the high end and shifts
    // down. For 90500 (0x016184) val begins 0x84, 0x61, 0x01, and the last three rounds build
    // 0x01, 0x0161 and 0x016184.
    for( stlInt32 i = 7; i >= 0; i-- )
    {
        sValue = ( sValue << 8 ) | aNumeric.val[i];
    }
    return sValue;
}

/* Everything one sample should give: text, count, SQL_NUMERIC_STRUCT and the interval structures. */
struct Expected
{
    // The text without its terminator. The tests take the expected length indicator from its
    // strlen, doubled for wide text.
    const char * mText;
    // Samples of more than one field carry 0 here and in mMagnitude. Those zeros are placeholders,
    // because no number target is tried for such samples.
    stlInt64     mCount;          /* signed count in the family's unit (single-field families) */
    // Applies to the integer targets and to SQL_NUMERIC_STRUCT at scale 0 alike. 3725.25 seconds
    // gives the count 3725 with this flag set.
    bool         mCountCut;       /* fraction seconds cut from the count: 01S07 */
    stlUInt64    mMagnitude;      /* SQL_NUMERIC_STRUCT at requested scale 0: the count itself */
    // Scale and precision are compared with what the conversion writes into the structure, not
    // with what the application asked for.
    stlInt32     mNumericScale;
    stlInt32     mNumericPrecision;
};


/*
 * A connected statement, an ARD record, the column's value block and the
 * outputs of one conversion.
 */
class IntervalToCTest : public zlvtest::ConvertFixture
{
protected:
    // The base set-up has to come first, because mStmt is read straight after it.
    void SetUp() override
    {
        ConvertFixture::SetUp();
        mStatement = (zlsStmt *)mStmt;
        // The value builders overwrite the front of the image; clearing it first keeps the bytes
        // behind an 8-byte year-month value defined.
        std::memset( mImage, 0x00, sizeof( mImage ) );
        STL_INIT_ERROR_STACK( &mErrors );
    }

    /* An INTERVAL YEAR TO MONTH value of a column with leading precision aPrecision. */
    dtlDataValue * YearMonth( stlInt32 aIndicator, stlInt32 aMonths, stlInt64 aPrecision = 2 )
    {
        // The server image is the signed total of months in bytes 0 to 3 and the indicator in
        // bytes 4 to 7. Minus five years is stored as -60 with the YEAR indicator.
        std::memcpy( mImage, &aMonths, 4 );
        std::memcpy( mImage + 4, &aIndicator, 4 );
        // The value's length is 8 although mImage holds 16 bytes. mValue points into mImage, so
        // the fixture has one current value at a time and the next call of YearMonth or DayTime
        // replaces it.
        mValue = { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, (stlInt32)sizeof( mImage ), 8, mImage };
        mBlock.mPrecision = aPrecision;
        // A year-month interval has no seconds, hence no fractional precision. Setting it here
        // also removes the scale left by an earlier DayTime call in the same test.
        mBlock.mScale = DTL_NOT_APPLICABLE;
        return &mValue;
    }

    /* An INTERVAL DAY TO SECOND value of a column with precisions aPrecision and aScale. */
    dtlDataValue * DayTime( stlInt32 aIndicator, stlInt32 aDays, stlInt64 aTime, stlInt64 aPrecision = 2,
                            stlInt64 aScale = 6 )
    {
        // The image is the time of day in microseconds (bytes 0 to 7), the days (8 to 11) and the
        // indicator (12 to 15). Days and time carry the same sign: -50 hours is -2 days and
        // -7200000000 microseconds. The builder doesn't check this, which lets a test build
        // impossible values.
        std::memcpy( mImage, &aTime, 8 );
        std::memcpy( mImage + 8, &aDays, 4 );
        std::memcpy( mImage + 12, &aIndicator, 4 );
        mValue = { DTL_TYPE_INTERVAL_DAY_TO_SECOND, (stlInt32)sizeof( mImage ), 16, mImage };
        // These are the column's own precisions, as opposed to the application's precisions that
        // Convert puts into the ARD record.
        mBlock.mPrecision = aPrecision;
        mBlock.mScale = aScale;
        return &mValue;
    }

    /* Runs aFunc on the current value with the ARD fields given. */
    stlStatus Convert( zlvSqlToCFunc aFunc, void * aTarget, SQLLEN aBufferLength, SQLSMALLINT aScale = 0,
                       stlInt32 aLeadingPrecision = 2, SQLSMALLINT aPrecision = 6 )
    {
        // The buffer length reaches the conversion through the ARD record and not as an argument.
        // For the long types the capacity that counts is the len of the SQL_LONG_VARYING_BUFFER,
        // so the tests may pass 0 here for them.
        mArd.mOctetLength = aBufferLength;
        mArd.mScale = aScale;
        // The digits the application allows for the leading field of a SQL_INTERVAL_STRUCT. The
        // default of 2 is too small for many samples, so the structure loops pass 6.
        mArd.mDatetimeIntervalPrecision = aLeadingPrecision;
        mArd.mPrecision = aPrecision;
        // A marker no conversion would deliver as a length. Failure cases compare against it to
        // prove that the indicator was left alone.
        mIndicator = -12345;
        // Each call through Convert starts at the beginning of the value. A test of a follow-up
        // call on the same value has to call the conversion directly, or the offset would go back
        // to 0 and the value would be delivered again.
        mOffset = 0;
        // Without the reset, a warning such as 01S07 from the previous target would still be on
        // the stack and would be read as the state of this one.
        STL_INIT_ERROR_STACK( &mErrors );
        return aFunc( mStatement, &mNode, &mValue, &mOffset, aTarget, &mIndicator, &mArd, NULL, &mReturn, &mErrors );
    }

    /* The member the lookup chooses for the current value, or NULL with 07006 on the stack. */
    zlvSqlToCFunc Lookup( SQLSMALLINT aCType )
    {
        // The choice depends on the current value as well as on aCType, so YearMonth or DayTime
        // has to run first. The same SQL_C_SLONG is expected to be found for a MONTH value and
        // refused for a YEAR TO MONTH value.
        zlvSqlToCFunc sFunc = NULL;

        // Leaves the stack empty after a successful lookup, and after a refusal it holds that
        // refusal alone.
        STL_INIT_ERROR_STACK( &mErrors );
        if( zlvGetSqlToCFunc( mStatement, &mValue, aCType, &sFunc, &mErrors ) != STL_SUCCESS )
        {
            return NULL;
        }
        return sFunc;
    }

    /*
     * One text, binary, integer or SQL_NUMERIC_STRUCT target of the current
     * value against what the sample expects.
     */
    void CheckPlainTarget( SQLSMALLINT aCType, const Expected & aExpected, bool aNegative )
    {
        // Looks up the conversion for the C type, runs it on the value the caller has set, and
        // checks target, length indicator, SQLSTATE and offset. Going through Lookup means the
        // table of conversions is tested along with the conversion itself.
        zlvSqlToCFunc           sFunc = Lookup( aCType );
        // Room for 64 narrow or 32 wide characters, more than the longest sample text with its
        // terminator. Shortage of space is left to the separate text tests.
        stlChar                 sBytes[64];
        // The two long types take a pointer to this structure, which holds capacity and data
        // pointer, instead of a pointer to the bytes. Both kinds of target end up in sBytes, so
        // the checks afterwards are shared.
        SQL_LONG_VARYING_BUFFER sLong = { (SQLLEN)sizeof( sBytes ), (SQLCHAR *)sBytes };
        SQL_NUMERIC_STRUCT      sNumeric;
        stlInt64                sSize = 0;
        bool                    sUnsigned = false;

        SCOPED_TRACE( aCType );
        // A failing ASSERT leaves this helper but not the calling test, so the loop goes on with
        // the next C type. The trace above names the type that failed.
        ASSERT_NE( sFunc, (zlvSqlToCFunc)NULL ) << TopSqlState( &mErrors );
        // The filler makes writes visible: a refused conversion must leave the first byte as 'x',
        // and a binary one must leave the byte after the value as 'x'.
        std::memset( sBytes, 'x', sizeof( sBytes ) );

        switch( aCType )
        {
            case SQL_C_CHAR:
            case SQL_C_LONGVARCHAR:
                ASSERT_EQ( Convert( sFunc, ( aCType == SQL_C_CHAR ) ? (void *)sBytes : (void *)&sLong,
                                    sizeof( sBytes ) ), STL_SUCCESS ) << TopSqlState( &mErrors );
                EXPECT_STREQ( sBytes, aExpected.mText );
                // The length leaves out the terminator: \"+07-00\" reports 6.
                EXPECT_EQ( mIndicator, (SQLLEN)std::strlen( aExpected.mText ) );
                break;
            case SQL_C_WCHAR:
                ASSERT_EQ( Convert( sFunc, sBytes, sizeof( sBytes ) ), STL_SUCCESS ) << TopSqlState( &mErrors );
                EXPECT_EQ( Narrow( (SQLWCHAR *)sBytes ), aExpected.mText );
                // Wide lengths are in bytes, two for a character, so \"+07-00\" reports 12.
                EXPECT_EQ( mIndicator, 2 * (SQLLEN)std::strlen( aExpected.mText ) );
                break;
            case SQL_C_BINARY:
            case SQL_C_LONGVARBINARY:
                ASSERT_EQ( Convert( sFunc, ( aCType == SQL_C_BINARY ) ? (void *)sBytes : (void *)&sLong,
                                    sizeof( sBytes ) ), STL_SUCCESS ) << TopSqlState( &mErrors );
                // Binary targets receive the server image unchanged, indicator field included.
                EXPECT_EQ( std::memcmp( sBytes, mImage, mValue.mLength ), 0 );
                // Checks that no terminator is added and nothing is written behind the value.
                EXPECT_EQ( sBytes[mValue.mLength], 'x' );
                EXPECT_EQ( mIndicator, mValue.mLength );
                break;
            case SQL_C_NUMERIC:
                // The scale is left at Convert's default of 0, so SECOND samples lose their
                // fraction here and must report 01S07.
                ASSERT_EQ( Convert( sFunc, &sNumeric, sizeof( sNumeric ) ), STL_SUCCESS ) << TopSqlState( &mErrors );
                EXPECT_EQ( NumericMagnitude( sNumeric ), aExpected.mMagnitude );
                // The cast reads the scale field as a signed number before the comparison.
                EXPECT_EQ( (stlInt32)(SQLSCHAR)sNumeric.scale, aExpected.mNumericScale );
                EXPECT_EQ( (stlInt32)sNumeric.precision, aExpected.mNumericPrecision );
                /* a zero is positive, whatever the interval's sign */
                EXPECT_EQ( sNumeric.sign, ( aNegative && ( aExpected.mMagnitude != 0 ) ) ? 0 : 1 );
                // The size of the structure: one byte each for precision, scale and sign, and 16
                // magnitude bytes.
                EXPECT_EQ( mIndicator, 19 );
                // TopSqlState is expected to be empty when nothing was cut, so an unexpected
                // warning fails the test too.
                EXPECT_EQ( TopSqlState( &mErrors ), aExpected.mCountCut ? "01S07" : "" );
                break;
            default:
                // Size and signedness are needed before the conversion runs, because they decide
                // whether success or 22003 is the right result.
                IntegerShape( aCType, &sSize, &sUnsigned );
                // Works out whether the count fits the type. One signed byte takes -128 to 127 and
                // one unsigned byte 0 to 255, so 150 months must be refused as SQL_C_STINYINT and
                // accepted as SQL_C_UTINYINT. Eight-byte types take the last branch, since
                // shifting 1LL by 64 is undefined; there a negative count for an unsigned type is
                // the one thing that can't fit.
                if( ( sSize < 8 ) ?
                    ( ( aExpected.mCount < ( sUnsigned ? 0 : -( 1LL << ( sSize * 8 - 1 ) ) ) ) ||
                      ( aExpected.mCount > ( 1LL << ( sSize * 8 - ( sUnsigned ? 0 : 1 ) ) ) - 1 ) ) :
                    ( sUnsigned && ( aExpected.mCount < 0 ) ) )
                {
                    /* out of the type's range; a negative interval has no value in an unsigned type */
                    EXPECT_EQ( Convert( sFunc, sBytes, sizeof( sBytes ) ), STL_FAILURE );
                    // The range check uses the count after the fraction is cut. -0.5 seconds has
                    // the count 0 and is therefore not expected here, even for unsigned types.
                    EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
                    EXPECT_EQ( sBytes[0], 'x' );
                    // Leaves before the offset check at the end, which holds for delivered values.
                    return;
                }
                ASSERT_EQ( Convert( sFunc, sBytes, sizeof( sBytes ) ), STL_SUCCESS ) << TopSqlState( &mErrors );
                // The count keeps its sign here, whereas SQL_NUMERIC_STRUCT and
                // SQL_INTERVAL_STRUCT hold the magnitude and the sign apart.
                EXPECT_EQ( ReadInteger( sBytes, sSize, sUnsigned ), aExpected.mCount );
                // The indicator is the width of the C type, not the 64 bytes passed as buffer
                // length.
                EXPECT_EQ( mIndicator, sSize );
                EXPECT_EQ( TopSqlState( &mErrors ), aExpected.mCountCut ? "01S07" : "" );
                break;
        }
        // A delivered value counts as read to its end, 8 bytes for year-month and 16 for day-time.
        // The offset is in bytes of the server image and doesn't depend on the length of the
        // target.
        EXPECT_EQ( mOffset, mValue.mLength );
    }

    zlsStmt           * mStatement = NULL;
    // Sized for the larger of the two images, the 16 bytes of a day-time value.
    stlChar             mImage[16];
    stlErrorStack       mErrors;
    // In and out for the conversions: how much of the value has been delivered. It carries over
    // between direct calls, which is how the binary tests reach SQL_NO_DATA.
    stlInt64            mOffset = 0;
    SQLLEN              mIndicator = 0;
    SQLRETURN           mReturn = 0;
};


/*
 * INTERVAL YEAR TO MONTH
 */
/* What one interval C type should hold (a field left out is 0); mTruncated: 01S07 was raised. */
struct YearMonthFields
{
    // The fields are magnitudes; the sign of the interval is checked separately against
    // interval_sign. -60 months is therefore listed as 5 years.
    stlUInt32 mYear = 0;
    stlUInt32 mMonth = 0;
    // Set where the target has no field for a nonzero rest. 14 months as YEAR is 1 with the flag
    // set, while 84 months as YEAR is 7 without it.
    bool      mTruncated = false;
};

// One server value together with the results expected for all its targets. The indicator and
// months go into the image, the precision into the column's block.
struct YearMonthSample
{
    const char    * mName;
    stlInt32        mIndicator;
    stlInt32        mMonths;
    // Sets the number of year digits in the text: 14 months is \"+01-02\" at precision 2 and would
    // be \"+001-02\" at precision 3. It doesn't limit the structures, which follow the
    // application's precision.
    stlInt64        mPrecision;     /* the column's leading precision */
    Expected        mExpected;
    YearMonthFields mFields[3];     /* in YEAR_MONTH_TYPES order */
};

// The text has the form years-months for each indicator, even for a MONTH column: -14 months is 1
// * 12 + 2 and reads \"-001-02\" at precision 3. The count stays in the column's own unit, -14 for
// MONTH and months / 12 for YEAR. With no leading precision the years take six digits, so -25
// months reads \"-000002-01\".
const YearMonthSample YEAR_MONTH_SAMPLES[] = {
    { .mName = "YEAR(2) 7 years", .mIndicator = DTL_INTERVAL_INDICATOR_YEAR,
      .mMonths = 84, .mPrecision = 2,
      .mExpected = { .mText = "+07-00", .mCount = 7, .mCountCut = false,
                     .mMagnitude = 7, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mYear = 7 }, { .mMonth = 84 }, { .mYear = 7 } } },
    { .mName = "YEAR(2) -5 years", .mIndicator = DTL_INTERVAL_INDICATOR_YEAR,
      .mMonths = -60, .mPrecision = 2,
      .mExpected = { .mText = "-05-00", .mCount = -5, .mCountCut = false,
                     .mMagnitude = 5, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mYear = 5 }, { .mMonth = 60 }, { .mYear = 5 } } },
    { .mName = "MONTH(3) -14 months", .mIndicator = DTL_INTERVAL_INDICATOR_MONTH,
      .mMonths = -14, .mPrecision = 3,
      .mExpected = { .mText = "-001-02", .mCount = -14, .mCountCut = false,
                     .mMagnitude = 14, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mYear = 1, .mTruncated = true }, { .mMonth = 14 }, { .mYear = 1, .mMonth = 2 } } },
    { .mName = "MONTH(3) 150 months", .mIndicator = DTL_INTERVAL_INDICATOR_MONTH,
      .mMonths = 150, .mPrecision = 3,
      .mExpected = { .mText = "+012-06", .mCount = 150, .mCountCut = false,
                     .mMagnitude = 150, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mYear = 12, .mTruncated = true }, { .mMonth = 150 }, { .mYear = 12, .mMonth = 6 } } },
    { .mName = "YEAR(2) TO MONTH 1-2", .mIndicator = DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH,
      .mMonths = 14, .mPrecision = 2,
      .mExpected = { .mText = "+01-02", .mCount = 0, .mCountCut = false,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 0 },
      .mFields = { { .mYear = 1, .mTruncated = true }, { .mMonth = 14 }, { .mYear = 1, .mMonth = 2 } } },
    { .mName = "YEAR TO MONTH without leading precision", .mIndicator = DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH,
      .mMonths = -25, .mPrecision = DTL_NOT_APPLICABLE,
      .mExpected = { .mText = "-000002-01", .mCount = 0, .mCountCut = false,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 0 },
      .mFields = { { .mYear = 2, .mTruncated = true }, { .mMonth = 25 }, { .mYear = 2, .mMonth = 1 } } },
};
// Catches a C type added to the list without room for its expected fields. It can't catch
// initialisers left out of a sample, because those become zeros.
static_assert( STL_ARRAY_SIZE( YEAR_MONTH_SAMPLES[0].mFields ) == STL_ARRAY_SIZE( YEAR_MONTH_TYPES ) );

// Runs each sample through the text, binary and interval structure targets, and through the number
// targets if it has one field. The interval part has its own loop, since its expected values
// differ by target.
TEST_F( IntervalToCTest, YearMonthEveryIndicatorToEveryAcceptedCType )
{
    for( const YearMonthSample & sSample : YEAR_MONTH_SAMPLES )
    {
        bool sNegative = ( sSample.mMonths < 0 );

        SCOPED_TRACE( sSample.mName );
        // Sets the value the rest of this round works on. The lookups and conversions below don't
        // alter it, so it is built once for each sample.
        YearMonth( sSample.mIndicator, sSample.mMonths, sSample.mPrecision );

        for( SQLSMALLINT sCType : TEXT_TYPES )
        {
            CheckPlainTarget( sCType, sSample.mExpected, sNegative );
        }
        // YEAR TO MONTH has no single unit to count in; that its number targets are refused is
        // checked in the lookup test.
        if( IsSingleField( sSample.mIndicator ) )
        {
            CheckPlainTarget( SQL_C_NUMERIC, sSample.mExpected, sNegative );
            for( SQLSMALLINT sCType : INTEGER_TYPES )
            {
                CheckPlainTarget( sCType, sSample.mExpected, sNegative );
            }
        }
        for( stlInt32 i = 0; i < STL_ARRAY_SIZE( YEAR_MONTH_TYPES ); i++ )
        {
            zlvSqlToCFunc       sFunc = Lookup( YEAR_MONTH_TYPES[i] );
            SQL_INTERVAL_STRUCT sInterval;

            SCOPED_TRACE( YEAR_MONTH_TYPES[i] );
            // Without this check a missing conversion would be called through a null pointer.
            ASSERT_NE( sFunc, (zlvSqlToCFunc)NULL );
            // A leading precision of 6 is wide enough for the largest leading field here, 150
            // months. The default of 2 would be expected to fail with 22015.
            ASSERT_EQ( Convert( sFunc, &sInterval, sizeof( sInterval ), 0, 6 ), STL_SUCCESS )
                << TopSqlState( &mErrors );
            // ODBC numbers the interval C types as 100 plus the interval code, so the structure's
            // type is the C type less 100.
            EXPECT_EQ( (stlInt32)sInterval.interval_type, YEAR_MONTH_TYPES[i] - 100 );
            EXPECT_EQ( sInterval.interval_sign, sNegative ? SQL_TRUE : SQL_FALSE );
            // Both members are checked for each target, so a YEAR target must also leave month at
            // 0.
            EXPECT_EQ( sInterval.intval.year_month.year, sSample.mFields[i].mYear );
            EXPECT_EQ( sInterval.intval.year_month.month, sSample.mFields[i].mMonth );
            EXPECT_EQ( TopSqlState( &mErrors ), sSample.mFields[i].mTruncated ? "01S07" : "" );
            // Cutting a field is a success with information, not an error: the status is
            // STL_SUCCESS while the ODBC return code changes.
            EXPECT_EQ( mReturn, sSample.mFields[i].mTruncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS );
            // The size of SQL_INTERVAL_STRUCT: 4 bytes for the type, 4 for the sign with its
            // padding, and 20 for the day-time member of the union. It is the same for year-month
            // targets because the union is as large as its largest member.
            EXPECT_EQ( mIndicator, 28 );
        }
    }
}

// The two interval families don't mix: a year-month value has no conversion to a day-time
// structure, as months have no fixed number of days. The test also covers a value whose indicator
// contradicts its type.
TEST_F( IntervalToCTest, YearMonthLookupRefusesOtherCTypesAndIndicators )
{
    const SQLSMALLINT sRefused[] = { SQL_C_BIT, SQL_C_BOOLEAN, SQL_C_FLOAT, SQL_C_DOUBLE, SQL_C_TYPE_DATE,
                                     SQL_C_TYPE_TIMESTAMP, SQL_C_INTERVAL_DAY, SQL_C_INTERVAL_DAY_TO_SECOND };

    for( stlInt32 sIndicator : { DTL_INTERVAL_INDICATOR_YEAR, DTL_INTERVAL_INDICATOR_MONTH,
                                 DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH } )
    {
        YearMonth( sIndicator, 14 );
        for( SQLSMALLINT sCType : sRefused )
        {
            // The refusal has to leave sFunc at NULL and put 07006 on the stack. The streamed
            // values name the failing pair.
            EXPECT_EQ( Lookup( sCType ), (zlvSqlToCFunc)NULL ) << sIndicator << " " << sCType;
            EXPECT_EQ( TopSqlState( &mErrors ), "07006" );
        }
    }

    /* YEAR TO MONTH has no number targets */
    YearMonth( DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 14 );
    // The same 14 months would be accepted for these targets with the MONTH indicator, so it is
    // the indicator that decides.
    EXPECT_EQ( Lookup( SQL_C_SLONG ), (zlvSqlToCFunc)NULL );
    EXPECT_EQ( Lookup( SQL_C_NUMERIC ), (zlvSqlToCFunc)NULL );

    /* a day-time indicator in a year-month image */
    YearMonth( DTL_INTERVAL_INDICATOR_DAY, 14 );
    // SQL_C_CHAR is accepted for the valid year-month indicators, so this refusal comes from the
    // indicator and not from the C type.
    EXPECT_EQ( Lookup( SQL_C_CHAR ), (zlvSqlToCFunc)NULL );
    EXPECT_EQ( TopSqlState( &mErrors ), "07006" );
}

// Year-month text has no part that may be cut, so a buffer that is too small fails instead of
// giving a shortened text. The cases sit on both sides of the limit: \"-05-00\" is 6 characters
// and needs 7 bytes with the terminator, or 14 as wide text.
TEST_F( IntervalToCTest, YearMonthTextIsWholeOrRefused )
{
    const struct
    {
        const char    * mName;
        stlInt32        mIndicator;
        stlInt32        mMonths;
        // Decides the space needed. Without a leading precision the text is a sign, six year
        // digits, a dash and two month digits: 10 characters, hence 11 bytes or 22 for wide text.
        stlInt64        mPrecision;
        zlvSqlToCFunc   mFunc;
        // In bytes for wide text too, which is why the odd lengths 13 and 21 are tried. The
        // negative length must be refused like a buffer that is too small.
        SQLLEN          mBufferLength;
        const char    * mText;        /* NULL: 22003 and the buffer untouched */
    } sCases[] = {
        { "7 bytes hold -05-00", DTL_INTERVAL_INDICATOR_YEAR, -60, 2, zlvSqlIntervalYearToCChar, 7, "-05-00" },
        { "6 bytes leave no room for the terminator", DTL_INTERVAL_INDICATOR_YEAR, -60, 2,
          zlvSqlIntervalYearToCChar, 6, NULL },
        { "wide text needs 14 bytes", DTL_INTERVAL_INDICATOR_YEAR, -60, 2, zlvSqlIntervalYearToCWchar, 14,
          "-05-00" },
        { "13 bytes of wide text are refused", DTL_INTERVAL_INDICATOR_YEAR, -60, 2, zlvSqlIntervalYearToCWchar, 13,
          NULL },
        { "no leading precision: 11 bytes", DTL_INTERVAL_INDICATOR_MONTH, 14, DTL_NOT_APPLICABLE,
          zlvSqlIntervalMonthToCChar, 11, "+000001-02" },
        { "no leading precision: 10 bytes refused", DTL_INTERVAL_INDICATOR_MONTH, 14, DTL_NOT_APPLICABLE,
          zlvSqlIntervalMonthToCChar, 10, NULL },
        { "no leading precision: 22 bytes of wide text", DTL_INTERVAL_INDICATOR_MONTH, 14, DTL_NOT_APPLICABLE,
          zlvSqlIntervalMonthToCWchar, 22, "+000001-02" },
        { "no leading precision: 21 bytes of wide text refused", DTL_INTERVAL_INDICATOR_MONTH, 14,
          DTL_NOT_APPLICABLE, zlvSqlIntervalMonthToCWchar, 21, NULL },
        { "a negative buffer length", DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 14, 2,
          zlvSqlIntervalYearToMonthToCChar, -5, NULL },
    };

    for( const auto & sCase : sCases )
    {
        stlChar sBytes[64];

        SCOPED_TRACE( sCase.mName );
        YearMonth( sCase.mIndicator, sCase.mMonths, sCase.mPrecision );
        std::memset( sBytes, 'x', sizeof( sBytes ) );
        // NULL marks a refused case. The checks show that nothing leaks out of a failed
        // conversion: buffer, indicator and offset keep the values set before the call.
        if( sCase.mText == NULL )
        {
            EXPECT_EQ( Convert( sCase.mFunc, sBytes, sCase.mBufferLength ), STL_FAILURE );
            // The error code is compared, not just the SQLSTATE, because the case after the loop
            // reports the same 22003 for a different cause.
            EXPECT_EQ( stlGetLastErrorCode( &mErrors ), ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE );
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrors ), ZLV_DETAIL_WHOLE_TRUNCATED );
            EXPECT_EQ( mIndicator, -12345 );
            EXPECT_EQ( mOffset, 0 );
            EXPECT_EQ( sBytes[0], 'x' );
            continue;
        }
        ASSERT_EQ( Convert( sCase.mFunc, sBytes, sCase.mBufferLength ), STL_SUCCESS ) << TopSqlState( &mErrors );
        // The row doesn't say whether its text is wide, so this is told from the function. A row
        // with another wide conversion has to be added to this condition, or its buffer will be
        // compared as narrow text.
        if( sCase.mFunc == zlvSqlIntervalYearToCWchar || sCase.mFunc == zlvSqlIntervalMonthToCWchar )
        {
            EXPECT_EQ( Narrow( (SQLWCHAR *)sBytes ), sCase.mText );
            EXPECT_EQ( mIndicator, 2 * (SQLLEN)std::strlen( sCase.mText ) );
        }
        else
        {
            EXPECT_STREQ( sBytes, sCase.mText );
            EXPECT_EQ( mIndicator, (SQLLEN)std::strlen( sCase.mText ) );
        }
        EXPECT_EQ( mReturn, SQL_SUCCESS );
    }

    /* a year count with more digits than the column's leading precision */
    stlChar sBytes[64];
    // 1800 months is 150 years, three digits for a column of precision 2. The 64-byte buffer is
    // ample, so the failure comes from the value not fitting its column.
    YearMonth( DTL_INTERVAL_INDICATOR_YEAR, 1800, 2 );
    EXPECT_EQ( Convert( zlvSqlIntervalYearToCChar, sBytes, sizeof( sBytes ) ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
    // Tells this failure apart from a short application buffer, which gives
    // ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE above.
    EXPECT_EQ( stlGetLastErrorCode( &mErrors ), DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER );
}

// Calls the typed conversions directly at the edges of their ranges, which the samples don't
// reach. YEAR values are written as a product with 12 because the image holds months: -128 * 12 is
// stored as -1536 and must come out as -128.
TEST_F( IntervalToCTest, YearMonthIntegersKeepTheirRangeAndNegativesStaySigned )
{
    const struct
    {
        stlInt32      mIndicator;
        stlInt32      mMonths;
        zlvSqlToCFunc mFunc;
        stlInt64      mSize;
        bool          mUnsigned;
        // Refused rows carry 0 here, which isn't compared.
        stlInt64      mValue;       /* when accepted */
        // A negative interval is refused by the unsigned types rather than losing its sign or
        // wrapping: -60 months is -5 as SLONG and fails as ULONG.
        bool          mAccepted;
    } sCases[] = {
        { DTL_INTERVAL_INDICATOR_YEAR, -128 * 12, zlvSqlIntervalYearToCSTinyInt, 1, false, -128, true },
        { DTL_INTERVAL_INDICATOR_YEAR, 128 * 12, zlvSqlIntervalYearToCSTinyInt, 1, false, 0, false },
        { DTL_INTERVAL_INDICATOR_YEAR, 255 * 12, zlvSqlIntervalYearToCUTinyInt, 1, true, 255, true },
        { DTL_INTERVAL_INDICATOR_YEAR, 256 * 12, zlvSqlIntervalYearToCUTinyInt, 1, true, 0, false },
        { DTL_INTERVAL_INDICATOR_YEAR, -60, zlvSqlIntervalYearToCSLong, 4, false, -5, true },
        { DTL_INTERVAL_INDICATOR_YEAR, -60, zlvSqlIntervalYearToCULong, 4, true, 0, false },
        { DTL_INTERVAL_INDICATOR_MONTH, -14, zlvSqlIntervalMonthToCSShort, 2, false, -14, true },
        { DTL_INTERVAL_INDICATOR_MONTH, -14, zlvSqlIntervalMonthToCUBigInt, 8, true, 0, false },
        { DTL_INTERVAL_INDICATOR_MONTH, 65535, zlvSqlIntervalMonthToCUShort, 2, true, 65535, true },
        { DTL_INTERVAL_INDICATOR_MONTH, 65536, zlvSqlIntervalMonthToCUShort, 2, true, 0, false },
        { DTL_INTERVAL_INDICATOR_MONTH, -32769, zlvSqlIntervalMonthToCSShort, 2, false, 0, false },
        { DTL_INTERVAL_INDICATOR_MONTH, STL_INT32_MIN, zlvSqlIntervalMonthToCSLong, 4, false, STL_INT32_MIN, true },
        { DTL_INTERVAL_INDICATOR_MONTH, STL_INT32_MIN, zlvSqlIntervalMonthToCSBigInt, 8, false, STL_INT32_MIN,
          true },
    };

    for( const auto & sCase : sCases )
    {
        stlChar sBytes[8];

        SCOPED_TRACE( sCase.mMonths );
        // The leading precision is 6 throughout, yet the row with the smallest 32-bit month count
        // is expected to succeed. For integers it is the range of the C type that matters, not the
        // digits of the column.
        YearMonth( sCase.mIndicator, sCase.mMonths, 6 );
        std::memset( sBytes, 'x', sizeof( sBytes ) );
        if( sCase.mAccepted == false )
        {
            // The length passed is 8 whatever the type, so a failure can't be blamed on a short
            // buffer.
            EXPECT_EQ( Convert( sCase.mFunc, sBytes, 8 ), STL_FAILURE );
            EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrors ), ZLV_DETAIL_WHOLE_TRUNCATED );
            // The target must stay untouched on overflow; a wrapped value in the buffer would be
            // taken for a result.
            EXPECT_EQ( sBytes[0], 'x' );
            EXPECT_EQ( mIndicator, -12345 );
            continue;
        }
        ASSERT_EQ( Convert( sCase.mFunc, sBytes, 8 ), STL_SUCCESS );
        EXPECT_EQ( ReadInteger( sBytes, sCase.mSize, sCase.mUnsigned ), sCase.mValue );
        // Must be the width of the type: with 8 bytes passed, an SSHORT still reports 2.
        EXPECT_EQ( mIndicator, sCase.mSize );
        EXPECT_EQ( mReturn, SQL_SUCCESS );
    }
}

// -14 months converts without trouble at scale 0, so the requested scale of 200 is the one thing
// that can make this call fail.
TEST_F( IntervalToCTest, YearMonthNumericScaleOutOfRangeFailsFirst )
{
    SQL_NUMERIC_STRUCT sNumeric;

    YearMonth( DTL_INTERVAL_INDICATOR_MONTH, -14, 3 );
    EXPECT_EQ( Convert( zlvSqlIntervalMonthToCNumeric, &sNumeric, sizeof( sNumeric ), 200 ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
    // An overflowing value also gives 22003. The detail message shows that the scale was the
    // cause.
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrors ), ZLV_DETAIL_SCALE_OUT_OF_RANGE );
}

// 150 months goes to different structures with different leading precisions. The limit applies to
// the leading field of the target, not of the column: 150 needs three digits as MONTH, while as
// YEAR or YEAR TO MONTH the leading field is 12 and two are enough.
TEST_F( IntervalToCTest, YearMonthLeadingFieldAgainstTheApplicationsPrecision )
{
    const struct
    {
        zlvSqlToCFunc mFunc;
        // Goes into the ARD record through Convert. The column's own precision stays 3 in all
        // rows.
        stlInt32      mLeadingPrecision;
        stlUInt32     mYear;
        stlUInt32     mMonth;
        // An empty text means success with no warning. 12 years drops 6 months and gives 01S07,
        // whereas 12 years 6 months keeps everything.
        const char  * mSqlState;
    } sCases[] = {
        { zlvSqlIntervalMonthToCIntervalMonth, 2, 0, 0, "22015" },
        { zlvSqlIntervalMonthToCIntervalMonth, 3, 0, 150, "" },
        { zlvSqlIntervalMonthToCIntervalYear, 2, 12, 0, "01S07" },
        { zlvSqlIntervalMonthToCIntervalYearToMonth, 2, 12, 6, "" },
        { zlvSqlIntervalMonthToCIntervalYearToMonth, 1, 12, 6, "" },   /* 1 counts as 6 */
    };

    for( const auto & sCase : sCases )
    {
        SQL_INTERVAL_STRUCT sInterval;

        SCOPED_TRACE( sCase.mLeadingPrecision );
        YearMonth( DTL_INTERVAL_INDICATOR_MONTH, 150, 3 );
        // The nonzero filler shows that the zeros found after a failure were written by the
        // conversion.
        std::memset( &sInterval, 0x5A, sizeof( sInterval ) );
        if( std::string( sCase.mSqlState ) == "22015" )
        {
            EXPECT_EQ( Convert( sCase.mFunc, &sInterval, sizeof( sInterval ), 0, sCase.mLeadingPrecision ),
                       STL_FAILURE );
            EXPECT_EQ( TopSqlState( &mErrors ), "22015" );
            // A structure target is cleared on failure, unlike text and integer buffers, which
            // keep their old bytes.
            EXPECT_EQ( sInterval.interval_type, 0 );
            EXPECT_EQ( sInterval.intval.year_month.month, 0u );
            // Although the structure is cleared, the length indicator is not written.
            EXPECT_EQ( mIndicator, -12345 );
            continue;
        }
        ASSERT_EQ( Convert( sCase.mFunc, &sInterval, sizeof( sInterval ), 0, sCase.mLeadingPrecision ),
                   STL_SUCCESS ) << TopSqlState( &mErrors );
        EXPECT_EQ( sInterval.intval.year_month.year, sCase.mYear );
        EXPECT_EQ( sInterval.intval.year_month.month, sCase.mMonth );
        EXPECT_EQ( TopSqlState( &mErrors ), sCase.mSqlState );
    }
}

// Binary is delivered whole or not at all: the image is 8 bytes, so 7 must fail without a partial
// copy.
TEST_F( IntervalToCTest, YearMonthBinaryNeedsEightBytes )
{
    stlChar sBytes[16];

    YearMonth( DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, -25 );
    std::memset( sBytes, 'x', sizeof( sBytes ) );
    EXPECT_EQ( Convert( zlvSqlIntervalYearToMonthToCBinary, sBytes, 7 ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
    EXPECT_EQ( sBytes[0], 'x' );
    ASSERT_EQ( Convert( zlvSqlIntervalYearToMonthToCBinary, sBytes, 8 ), STL_SUCCESS );
    EXPECT_EQ( std::memcmp( sBytes, mImage, 8 ), 0 );
    EXPECT_EQ( mIndicator, 8 );

    /* the whole value is delivered: a second call has nothing left */
    EXPECT_EQ( zlvSqlIntervalYearToMonthToCBinary( mStatement, &mNode, &mValue, &mOffset, sBytes, &mIndicator,
                                                   &mArd, NULL, &mReturn, &mErrors ), STL_SUCCESS );
    // The end of the data is told through the ODBC return code; the function's own status stays
    // STL_SUCCESS.
    EXPECT_EQ( mReturn, SQL_NO_DATA );
}

// Calls conversions with values they could not have been looked up for, or that break the rules of
// their own indicator. Lookup is left out on purpose, since the point is that the conversion
// checks the image again.
TEST_F( IntervalToCTest, YearMonthImpossibleServerValuesAreRefused )
{
    stlChar sBytes[64];

    /* a member cached for YEAR meets a MONTH value */
    YearMonth( DTL_INTERVAL_INDICATOR_MONTH, 14 );
    // The function was picked for YEAR while the image now says MONTH. Reading 14 months as a YEAR
    // value would give a wrong text, so the same 07006 as in the lookup is expected.
    EXPECT_EQ( Convert( zlvSqlIntervalYearToCChar, sBytes, sizeof( sBytes ) ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "07006" );

    /* a YEAR value with months */
    YearMonth( DTL_INTERVAL_INDICATOR_YEAR, 14 );
    // A YEAR value must be a multiple of 12 months; 14 leaves 2 months over.
    EXPECT_EQ( Convert( zlvSqlIntervalYearToCSLong, sBytes, sizeof( sBytes ) ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "22015" );

    /* a leading precision no column has: it would size the text */
    YearMonth( DTL_INTERVAL_INDICATOR_MONTH, 14, 40 );
    // The 64-byte buffer could hold 40 year digits, so it is the precision itself that is refused,
    // with HY000 rather than 22003.
    EXPECT_EQ( Convert( zlvSqlIntervalMonthToCChar, sBytes, sizeof( sBytes ) ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "HY000" );

    /* a short image */
    YearMonth( DTL_INTERVAL_INDICATOR_MONTH, 14 );
    // Done after YearMonth, which sets the length to 8. Four bytes cover the months but not the
    // indicator that follows them.
    mValue.mLength = 4;
    EXPECT_EQ( Convert( zlvSqlIntervalMonthToCBinary, sBytes, sizeof( sBytes ) ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
    // The one place in this test where the ODBC return code is checked.
    EXPECT_EQ( mReturn, SQL_ERROR );
}

/*
 * INTERVAL DAY TO SECOND
 */
struct DayTimeFields
{
    // The leading field of the target takes in the larger units, and the fields outside the target
    // stay 0. 1 day 2 hours is 26 in mHour for an HOUR target, with mDay 0, but 1 and 2 for DAY TO
    // HOUR.
    stlUInt32 mDay = 0;
    stlUInt32 mHour = 0;
    stlUInt32 mMinute = 0;
    stlUInt32 mSecond = 0;
    // In billionths of a second, as ODBC defines it, while the image counts microseconds. A
    // quarter second is 250000000 and 7 microseconds is 7000.
    stlUInt32 mFraction = 0;
    // True when a nonzero smaller unit is lost. 1501 minutes as HOUR is 25 with the flag set; 50
    // hours as HOUR TO MINUTE loses nothing.
    bool      mTruncated = false;
};

// The day-time counterpart of YearMonthSample. The value is split into days and a time of day even
// for a column of one field, so a MINUTE value of 1501 is stored as 1 day and 3660000000
// microseconds.
struct DayTimeSample
{
    const char    * mName;
    // The samples give the indicators as numbers: 3 to 6 are DAY, HOUR, MINUTE and SECOND, and 8
    // to 13 are the ranges from DAY TO HOUR to MINUTE TO SECOND.
    stlInt32        mIndicator;
    // Microseconds within one day, with the sign of the interval. The size stays below
    // 86400000000, as a whole day belongs in mDays.
    stlInt64        mTime;
    stlInt32        mDays;
    stlInt64        mPrecision;   /* the column's leading precision */
    stlInt64        mScale;       /* the column's fractional precision */
    Expected        mExpected;
    // Ten sets, one for each structure type. An empty looking set such as { .mTruncated = true }
    // means that all fields are 0, as for half a second delivered as DAY.
    DayTimeFields   mFields[10];  /* in DAY_TIME_TYPES order */
};

/* ARD leading precision 6 and fractional precision 6 for the structures. */
const DayTimeSample DAY_TIME_SAMPLES[] = {
    { .mName = "DAY 3 days", .mIndicator = 3,
      .mTime = 0LL, .mDays = 3, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "+03 00:00:00", .mCount = 3LL, .mCountCut = false,
                     .mMagnitude = 3, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mDay = 3 },
                   { .mHour = 72 },
                   { .mMinute = 4320 },
                   { .mSecond = 259200 },
                   { .mDay = 3 },
                   { .mDay = 3 },
                   { .mDay = 3 },
                   { .mHour = 72 },
                   { .mHour = 72 },
                   { .mMinute = 4320 } } },
    { .mName = "HOUR -50 hours", .mIndicator = 4,
      .mTime = -7200000000LL, .mDays = -2, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "-02 02:00:00", .mCount = -50LL, .mCountCut = false,
                     .mMagnitude = 50, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mDay = 2, .mTruncated = true },
                   { .mHour = 50 },
                   { .mMinute = 3000 },
                   { .mSecond = 180000 },
                   { .mDay = 2, .mHour = 2 },
                   { .mDay = 2, .mHour = 2 },
                   { .mDay = 2, .mHour = 2 },
                   { .mHour = 50 },
                   { .mHour = 50 },
                   { .mMinute = 3000 } } },
    { .mName = "MINUTE 1501 minutes", .mIndicator = 5,
      .mTime = 3660000000LL, .mDays = 1, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "+01 01:01:00", .mCount = 1501LL, .mCountCut = false,
                     .mMagnitude = 1501, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mDay = 1, .mTruncated = true },
                   { .mHour = 25, .mTruncated = true },
                   { .mMinute = 1501 },
                   { .mSecond = 90060 },
                   { .mDay = 1, .mHour = 1, .mTruncated = true },
                   { .mDay = 1, .mHour = 1, .mMinute = 1 },
                   { .mDay = 1, .mHour = 1, .mMinute = 1 },
                   { .mHour = 25, .mMinute = 1 },
                   { .mHour = 25, .mMinute = 1 },
                   { .mMinute = 1501 } } },
    { .mName = "SECOND 3725.25 seconds", .mIndicator = 6,
      .mTime = 3725250000LL, .mDays = 0, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "+00 01:02:05.250000", .mCount = 3725LL, .mCountCut = true,
                     .mMagnitude = 3725, .mNumericScale = 0, .mNumericPrecision = 12 },
      .mFields = { { .mTruncated = true },
                   { .mHour = 1, .mTruncated = true },
                   { .mMinute = 62, .mTruncated = true },
                   { .mSecond = 3725, .mFraction = 250000000 },
                   { .mHour = 1, .mTruncated = true },
                   { .mHour = 1, .mMinute = 2, .mTruncated = true },
                   { .mHour = 1, .mMinute = 2, .mSecond = 5, .mFraction = 250000000 },
                   { .mHour = 1, .mMinute = 2, .mTruncated = true },
                   { .mHour = 1, .mMinute = 2, .mSecond = 5, .mFraction = 250000000 },
                   { .mMinute = 62, .mSecond = 5, .mFraction = 250000000 } } },
    { .mName = "SECOND -0.5 seconds", .mIndicator = 6,
      .mTime = -500000LL, .mDays = 0, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "-00 00:00:00.500000", .mCount = 0LL, .mCountCut = true,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 12 },
      .mFields = { { .mTruncated = true },
                   { .mTruncated = true },
                   { .mTruncated = true },
                   { .mFraction = 500000000 },
                   { .mTruncated = true },
                   { .mTruncated = true },
                   { .mFraction = 500000000 },
                   { .mTruncated = true },
                   { .mFraction = 500000000 },
                   { .mFraction = 500000000 } } },
    { .mName = "DAY TO HOUR 1 day 5 hours", .mIndicator = 8,
      .mTime = 18000000000LL, .mDays = 1, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "+01 05:00:00", .mCount = 0LL, .mCountCut = false,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mDay = 1, .mTruncated = true },
                   { .mHour = 29 },
                   { .mMinute = 1740 },
                   { .mSecond = 104400 },
                   { .mDay = 1, .mHour = 5 },
                   { .mDay = 1, .mHour = 5 },
                   { .mDay = 1, .mHour = 5 },
                   { .mHour = 29 },
                   { .mHour = 29 },
                   { .mMinute = 1740 } } },
    { .mName = "DAY TO MINUTE -1 day 5:07", .mIndicator = 9,
      .mTime = -18420000000LL, .mDays = -1, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "-01 05:07:00", .mCount = 0LL, .mCountCut = false,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mDay = 1, .mTruncated = true },
                   { .mHour = 29, .mTruncated = true },
                   { .mMinute = 1747 },
                   { .mSecond = 104820 },
                   { .mDay = 1, .mHour = 5, .mTruncated = true },
                   { .mDay = 1, .mHour = 5, .mMinute = 7 },
                   { .mDay = 1, .mHour = 5, .mMinute = 7 },
                   { .mHour = 29, .mMinute = 7 },
                   { .mHour = 29, .mMinute = 7 },
                   { .mMinute = 1747 } } },
    { .mName = "DAY TO SECOND 1 day 02:03:04.5", .mIndicator = 10,
      .mTime = 7384500000LL, .mDays = 1, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "+01 02:03:04.500000", .mCount = 0LL, .mCountCut = false,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mDay = 1, .mTruncated = true },
                   { .mHour = 26, .mTruncated = true },
                   { .mMinute = 1563, .mTruncated = true },
                   { .mSecond = 93784, .mFraction = 500000000 },
                   { .mDay = 1, .mHour = 2, .mTruncated = true },
                   { .mDay = 1, .mHour = 2, .mMinute = 3, .mTruncated = true },
                   { .mDay = 1, .mHour = 2, .mMinute = 3, .mSecond = 4, .mFraction = 500000000 },
                   { .mHour = 26, .mMinute = 3, .mTruncated = true },
                   { .mHour = 26, .mMinute = 3, .mSecond = 4, .mFraction = 500000000 },
                   { .mMinute = 1563, .mSecond = 4, .mFraction = 500000000 } } },
    { .mName = "HOUR TO MINUTE 29:30", .mIndicator = 11,
      .mTime = 19800000000LL, .mDays = 1, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "+01 05:30:00", .mCount = 0LL, .mCountCut = false,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mDay = 1, .mTruncated = true },
                   { .mHour = 29, .mTruncated = true },
                   { .mMinute = 1770 },
                   { .mSecond = 106200 },
                   { .mDay = 1, .mHour = 5, .mTruncated = true },
                   { .mDay = 1, .mHour = 5, .mMinute = 30 },
                   { .mDay = 1, .mHour = 5, .mMinute = 30 },
                   { .mHour = 29, .mMinute = 30 },
                   { .mHour = 29, .mMinute = 30 },
                   { .mMinute = 1770 } } },
    { .mName = "HOUR TO SECOND -26:01:02.000007", .mIndicator = 12,
      .mTime = -7262000007LL, .mDays = -1, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "-01 02:01:02.000007", .mCount = 0LL, .mCountCut = false,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mDay = 1, .mTruncated = true },
                   { .mHour = 26, .mTruncated = true },
                   { .mMinute = 1561, .mTruncated = true },
                   { .mSecond = 93662, .mFraction = 7000 },
                   { .mDay = 1, .mHour = 2, .mTruncated = true },
                   { .mDay = 1, .mHour = 2, .mMinute = 1, .mTruncated = true },
                   { .mDay = 1, .mHour = 2, .mMinute = 1, .mSecond = 2, .mFraction = 7000 },
                   { .mHour = 26, .mMinute = 1, .mTruncated = true },
                   { .mHour = 26, .mMinute = 1, .mSecond = 2, .mFraction = 7000 },
                   { .mMinute = 1561, .mSecond = 2, .mFraction = 7000 } } },
    { .mName = "MINUTE TO SECOND 61:05.5", .mIndicator = 13,
      .mTime = 3665500000LL, .mDays = 0, .mPrecision = 2, .mScale = 6,
      .mExpected = { .mText = "+00 01:01:05.500000", .mCount = 0LL, .mCountCut = false,
                     .mMagnitude = 0, .mNumericScale = 0, .mNumericPrecision = 6 },
      .mFields = { { .mTruncated = true },
                   { .mHour = 1, .mTruncated = true },
                   { .mMinute = 61, .mTruncated = true },
                   { .mSecond = 3665, .mFraction = 500000000 },
                   { .mHour = 1, .mTruncated = true },
                   { .mHour = 1, .mMinute = 1, .mTruncated = true },
                   { .mHour = 1, .mMinute = 1, .mSecond = 5, .mFraction = 500000000 },
                   { .mHour = 1, .mMinute = 1, .mTruncated = true },
                   { .mHour = 1, .mMinute = 1, .mSecond = 5, .mFraction = 500000000 },
                   { .mMinute = 61, .mSecond = 5, .mFraction = 500000000 } } },
};
// Guards the index shared between DAY_TIME_TYPES and mFields. It compares the counts; the order
// has to be kept by hand.
static_assert( STL_ARRAY_SIZE( DAY_TIME_SAMPLES[0].mFields ) == STL_ARRAY_SIZE( DAY_TIME_TYPES ) );

// The day-time version of the sample run. Besides the accepted targets it checks that intervals of
// several fields have no number conversion.
TEST_F( IntervalToCTest, DayTimeEveryIndicatorToEveryAcceptedCType )
{
    for( const DayTimeSample & sSample : DAY_TIME_SAMPLES )
    {
        // Both parts have to be looked at, because either can be 0: -0.5 seconds has 0 days and a
        // negative time. Its text is \"-00 00:00:00.500000\", so the sign must survive although
        // the day field is zero.
        bool sNegative = ( sSample.mDays < 0 ) || ( sSample.mTime < 0 );

        SCOPED_TRACE( sSample.mName );
        DayTime( sSample.mIndicator, sSample.mDays, sSample.mTime, sSample.mPrecision, sSample.mScale );

        for( SQLSMALLINT sCType : TEXT_TYPES )
        {
            CheckPlainTarget( sCType, sSample.mExpected, sNegative );
        }
        if( IsSingleField( sSample.mIndicator ) )
        {
            CheckPlainTarget( SQL_C_NUMERIC, sSample.mExpected, sNegative );
            for( SQLSMALLINT sCType : INTEGER_TYPES )
            {
                CheckPlainTarget( sCType, sSample.mExpected, sNegative );
            }
        }
        else
        {
            // One numeric and one integer type stand for the group here.
            EXPECT_EQ( Lookup( SQL_C_NUMERIC ), (zlvSqlToCFunc)NULL );
            EXPECT_EQ( Lookup( SQL_C_SBIGINT ), (zlvSqlToCFunc)NULL );
        }

        for( stlInt32 i = 0; i < STL_ARRAY_SIZE( DAY_TIME_TYPES ); i++ )
        {
            zlvSqlToCFunc         sFunc = Lookup( DAY_TIME_TYPES[i] );
            SQL_INTERVAL_STRUCT   sInterval;
            // Refers to the expected fields of target i, so the order of DAY_TIME_TYPES matters
            // here.
            const DayTimeFields & sWant = sSample.mFields[i];

            SCOPED_TRACE( DAY_TIME_TYPES[i] );
            ASSERT_NE( sFunc, (zlvSqlToCFunc)NULL );
            // Leading precision 6 is just enough: 3 days as SECOND is 259200, six digits.
            // Fractional precision 6 keeps the microseconds, so a 01S07 can only come from a field
            // the target lacks.
            ASSERT_EQ( Convert( sFunc, &sInterval, sizeof( sInterval ), 0, 6, 6 ), STL_SUCCESS )
                << TopSqlState( &mErrors );
            EXPECT_EQ( (stlInt32)sInterval.interval_type, DAY_TIME_TYPES[i] - 100 );
            EXPECT_EQ( sInterval.interval_sign, sNegative ? SQL_TRUE : SQL_FALSE );
            // All five members are compared for each target, also those outside its range, so a
            // conversion must clear what it doesn't fill. 1 day 02:03:04.5 as MINUTE TO SECOND is
            // 24 * 60 + 2 * 60 + 3 = 1563 minutes and 4 seconds, with day and hour 0.
            EXPECT_EQ( sInterval.intval.day_second.day, sWant.mDay );
            EXPECT_EQ( sInterval.intval.day_second.hour, sWant.mHour );
            EXPECT_EQ( sInterval.intval.day_second.minute, sWant.mMinute );
            EXPECT_EQ( sInterval.intval.day_second.second, sWant.mSecond );
            EXPECT_EQ( sInterval.intval.day_second.fraction, sWant.mFraction );
            // The sign has no part in the cut: for -0.5 seconds as HOUR the fields are 0,
            // interval_sign is SQL_TRUE and 01S07 is raised.
            EXPECT_EQ( TopSqlState( &mErrors ), sWant.mTruncated ? "01S07" : "" );
            EXPECT_EQ( mIndicator, 28 );
        }
    }
}

// The counterpart of the year-month lookup test. It walks through the day-time indicators by
// number instead of naming them.
TEST_F( IntervalToCTest, DayTimeLookupRefusesOtherCTypesAndIndicators )
{
    const SQLSMALLINT sRefused[] = { SQL_C_BIT, SQL_C_BOOLEAN, SQL_C_FLOAT, SQL_C_DOUBLE, SQL_C_TYPE_DATE,
                                     SQL_C_TYPE_TIME, SQL_C_TIMESTAMP_TZ, SQL_C_INTERVAL_YEAR,
                                     SQL_C_INTERVAL_MONTH, SQL_C_INTERVAL_YEAR_TO_MONTH };

    for( stlInt32 sIndicator = DTL_INTERVAL_INDICATOR_DAY; sIndicator <= DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND;
         sIndicator++ )
    {
        // The YEAR TO MONTH indicator lies inside the numeric range of the day-time ones and has
        // to be stepped over. It is tested as a refused indicator in the second loop.
        if( sIndicator == DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH )
        {
            continue;
        }
        DayTime( sIndicator, 1, 0 );
        for( SQLSMALLINT sCType : sRefused )
        {
            EXPECT_EQ( Lookup( sCType ), (zlvSqlToCFunc)NULL ) << sIndicator << " " << sCType;
            EXPECT_EQ( TopSqlState( &mErrors ), "07006" );
        }
    }

    // Indicators of the other family and numbers outside the known range, below as well as above.
    // SQL_C_CHAR is used because it is accepted for the valid indicators.
    for( stlInt32 sIndicator : { 0, DTL_INTERVAL_INDICATOR_YEAR, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 14, -1 } )
    {
        DayTime( sIndicator, 1, 0 );
        EXPECT_EQ( Lookup( SQL_C_CHAR ), (zlvSqlToCFunc)NULL ) << sIndicator;
        EXPECT_EQ( TopSqlState( &mErrors ), "07006" );
    }
}

// Day-time text has two parts with different rules. The part up to the seconds must fit with its
// terminator, or the call fails with 22003; the fraction digits may be cut, which gives 01004.
// \"+01 02:03:04\" is 12 characters, so 13 bytes succeed and 12 are refused.
TEST_F( IntervalToCTest, DayTimeTextKeepsTheWholePartAndCutsOnlyFractionDigits )
{
    // The time of day alone, 7384500000 microseconds; the one day is given in mDays.
    const stlInt64 ONE_DAY_02_03_04_5 = ( ( 2 * 60 + 3 ) * 60 + 4 ) * 1000000LL + 500000;
    const struct
    {
        const char    * mName;
        stlInt32        mIndicator;
        stlInt32        mDays;
        stlInt64        mTime;
        // Sets the number of day digits: three for -5 minutes give \"-000 00:05:00\". Without a
        // precision six digits are used, so 3 days reads \"+000003 00:00:00\" and needs 17 bytes.
        stlInt64        mPrecision;
        // Sets the fraction digits of the full text. Digits beyond the column's scale are dropped
        // without rounding and without a warning: .567890 at scale 3 is \".567\". At scale 0 the
        // point goes as well.
        stlInt64        mScale;
        zlvSqlToCFunc   mFunc;
        SQLLEN          mBufferLength;
        const char    * mText;        /* NULL: 22003 */
        // The length of the full text in bytes, also when the buffer took less. A 13-byte buffer
        // still reports 19, and wide text of the same value 38, so the application can see how
        // much it is missing.
        SQLLEN          mLength;
        bool            mCut;         /* 01004 */
    } sCases[] = {
        { "20 bytes: whole text", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1, ONE_DAY_02_03_04_5, 2, 6,
          zlvSqlIntervalDayToSecondToCChar, 20, "+01 02:03:04.500000", 19, false },
        { "19 bytes: last digit cut", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1, ONE_DAY_02_03_04_5, 2, 6,
          zlvSqlIntervalDayToSecondToCChar, 19, "+01 02:03:04.50000", 19, true },
        { "13 bytes: the whole part only", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1, ONE_DAY_02_03_04_5, 2, 6,
          zlvSqlIntervalDayToSecondToCChar, 13, "+01 02:03:04", 19, true },
        { "12 bytes: refused", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1, ONE_DAY_02_03_04_5, 2, 6,
          zlvSqlIntervalDayToSecondToCChar, 12, NULL, 0, false },
        { "wide, 26 bytes: twelve characters", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1, ONE_DAY_02_03_04_5, 2, 6,
          zlvSqlIntervalDayToSecondToCWchar, 26, "+01 02:03:04", 38, true },
        { "wide, 25 bytes: refused", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1, ONE_DAY_02_03_04_5, 2, 6,
          zlvSqlIntervalDayToSecondToCWchar, 25, NULL, 0, false },
        { "long text, 13 bytes", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1, ONE_DAY_02_03_04_5, 2, 6,
          zlvSqlIntervalDayToSecondToCLongVarChar, 13, "+01 02:03:04", 19, true },
        { "fraction cut to the column's 3 digits, not rounded", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1,
          ( ( 2 * 60 + 3 ) * 60 + 4 ) * 1000000LL + 567890, 2, 3, zlvSqlIntervalDayToSecondToCChar, 64,
          "+01 02:03:04.567", 16, false },
        { "no fraction digits", DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND, 0, 3723500000LL, 2, 0,
          zlvSqlIntervalHourToSecondToCChar, 13, "+00 01:02:03", 12, false },
        { "50 hours read as 2 days 2 hours", DTL_INTERVAL_INDICATOR_HOUR, 2, 7200000000LL, 2, 6,
          zlvSqlIntervalHourToCChar, 13, "+02 02:00:00", 12, false },
        { "-5 minutes over three day digits", DTL_INTERVAL_INDICATOR_MINUTE, 0, -300000000LL, 3, 6,
          zlvSqlIntervalMinuteToCChar, 14, "-000 00:05:00", 13, false },
        { "DAY(2) needs 13 bytes", DTL_INTERVAL_INDICATOR_DAY, 3, 0, 2, 6, zlvSqlIntervalDayToCChar, 12, NULL, 0,
          false },
        { "no leading precision: 17 bytes", DTL_INTERVAL_INDICATOR_DAY, 3, 0, DTL_NOT_APPLICABLE,
          DTL_NOT_APPLICABLE, zlvSqlIntervalDayToCChar, 17, "+000003 00:00:00", 16, false },
        { "no leading precision: 16 bytes refused", DTL_INTERVAL_INDICATOR_DAY, 3, 0, DTL_NOT_APPLICABLE,
          DTL_NOT_APPLICABLE, zlvSqlIntervalDayToCChar, 16, NULL, 0, false },
        { "no precisions: wide text needs 34 bytes", DTL_INTERVAL_INDICATOR_SECOND, 0, 1500000LL,
          DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, zlvSqlIntervalSecondToCWchar, 33, NULL, 0, false },
        { "no precisions: 34 bytes of wide text", DTL_INTERVAL_INDICATOR_SECOND, 0, 1500000LL,
          DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, zlvSqlIntervalSecondToCWchar, 34, "+000000 00:00:01", 46, true },
        { "a negative buffer length", DTL_INTERVAL_INDICATOR_SECOND, 0, 1500000LL, 2, 6,
          zlvSqlIntervalSecondToCWchar, -2, NULL, 0, false },
    };

    for( const auto & sCase : sCases )
    {
        stlChar sBytes[64];
        // Rows don't state their kind of text, so it is told from the function. A new wide
        // conversion in the table has to be added here.
        bool    sWide = ( sCase.mFunc == zlvSqlIntervalDayToSecondToCWchar ) ||
                        ( sCase.mFunc == zlvSqlIntervalSecondToCWchar );
        bool    sLong = ( sCase.mFunc == zlvSqlIntervalDayToSecondToCLongVarChar );
        // Its capacity comes from the row, since a long target is limited by this len and not by
        // the ARD length.
        SQL_LONG_VARYING_BUFFER sLongBuffer = { sCase.mBufferLength, (SQLCHAR *)sBytes };

        SCOPED_TRACE( sCase.mName );
        DayTime( sCase.mIndicator, sCase.mDays, sCase.mTime, sCase.mPrecision, sCase.mScale );
        std::memset( sBytes, 'x', sizeof( sBytes ) );
        if( sCase.mText == NULL )
        {
            // Passes sBytes itself, which suits the refused rows as none of them uses the long
            // text function. Such a row would have to pass &sLongBuffer, as the call further down
            // does.
            EXPECT_EQ( Convert( sCase.mFunc, sBytes, sCase.mBufferLength ), STL_FAILURE );
            EXPECT_EQ( stlGetLastErrorCode( &mErrors ), ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE );
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrors ), ZLV_DETAIL_WHOLE_TRUNCATED );
            EXPECT_EQ( sBytes[0], 'x' );
            EXPECT_EQ( mIndicator, -12345 );
            EXPECT_EQ( mOffset, 0 );
            continue;
        }
        // Convert gets the row's length for the long target too, although the structure already
        // carries it.
        ASSERT_EQ( Convert( sCase.mFunc, sLong ? (void *)&sLongBuffer : (void *)sBytes, sCase.mBufferLength ),
                   STL_SUCCESS ) << TopSqlState( &mErrors );
        if( sWide )
        {
            EXPECT_EQ( Narrow( (SQLWCHAR *)sBytes ), sCase.mText );
        }
        else
        {
            EXPECT_STREQ( sBytes, sCase.mText );
        }
        // Compared with the full length from the row and not with the strlen of the buffer,
        // because the two differ when digits were cut.
        EXPECT_EQ( mIndicator, sCase.mLength );
        // A cut text gives 01004, in contrast to the 01S07 of a cut number or structure.
        EXPECT_EQ( TopSqlState( &mErrors ), sCase.mCut ? "01004" : "" );
        EXPECT_EQ( mReturn, sCase.mCut ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS );
        // A cut text uses up the value as well: the offset goes to the full 16 bytes, so the
        // missing digits aren't held back for a second call.
        EXPECT_EQ( mOffset, 16 );
        // Uncut rows are left out because one of them uses the full 64 bytes, where the index
        // would lie outside sBytes. In a narrow cut row the buffer length is the index of the
        // first byte that must be untouched.
        if( sCase.mCut && !sWide )
        {
            /* nothing written past the buffer */
            EXPECT_EQ( sBytes[sCase.mBufferLength], 'x' );
        }
    }

    /* a day count with more digits than the column's leading precision */
    stlChar sBytes[64];
    // 150 days has three digits and the column allows two. With 64 bytes available the failure
    // can't come from the buffer.
    DayTime( DTL_INTERVAL_INDICATOR_DAY, 150, 0, 2, 6 );
    EXPECT_EQ( Convert( zlvSqlIntervalDayToCChar, sBytes, sizeof( sBytes ) ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
    // The same split as for year-month text: this code for a value too wide for its column, the
    // other one for a short buffer.
    EXPECT_EQ( stlGetLastErrorCode( &mErrors ), DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER );
}

// The order matters. The fraction is cut towards zero first and the rest is checked against the
// type: -0.5 seconds becomes 0 and fits ULONG with 01S07, while -1.5 becomes -1 and is refused
// with 22003.
TEST_F( IntervalToCTest, DayTimeIntegersCutTheFractionThenCheckTheRange )
{
    const struct
    {
        const char    * mName;
        stlInt32        mIndicator;
        stlInt32        mDays;
        // Together with mDays gives the count in the column's unit. 49711 days is 49711 * 86400 =
        // 4295030400 seconds, just over the 4294967295 of an unsigned 4-byte integer. Wrapped
        // round it would be 63104, a believable but wrong number, hence the refusal.
        stlInt64        mTime;
        zlvSqlToCFunc   mFunc;
        stlInt64        mSize;
        bool            mUnsigned;
        // For the largest day count the sum is 2147483647 * 24 + 23 hours, so the calculation has
        // to run in 64 bits.
        stlInt64        mValue;
        const char    * mSqlState;
    } sCases[] = {
        { "-90 minutes as SSHORT", DTL_INTERVAL_INDICATOR_MINUTE, 0, -5400000000LL, zlvSqlIntervalMinuteToCSShort,
          2, false, -90, "" },
        { "-90 minutes as USHORT", DTL_INTERVAL_INDICATOR_MINUTE, 0, -5400000000LL, zlvSqlIntervalMinuteToCUShort,
          2, true, 0, "22003" },
        { "-128 days as STINYINT", DTL_INTERVAL_INDICATOR_DAY, -128, 0, zlvSqlIntervalDayToCSTinyInt, 1, false,
          -128, "" },
        { "128 days as STINYINT", DTL_INTERVAL_INDICATOR_DAY, 128, 0, zlvSqlIntervalDayToCSTinyInt, 1, false, 0,
          "22003" },
        { "255 days as UTINYINT", DTL_INTERVAL_INDICATOR_DAY, 255, 0, zlvSqlIntervalDayToCUTinyInt, 1, true, 255,
          "" },
        { "256 days as UTINYINT", DTL_INTERVAL_INDICATOR_DAY, 256, 0, zlvSqlIntervalDayToCUTinyInt, 1, true, 0,
          "22003" },
        { "12.5 seconds as SLONG", DTL_INTERVAL_INDICATOR_SECOND, 0, 12500000LL, zlvSqlIntervalSecondToCSLong, 4,
          false, 12, "01S07" },
        { "-0.5 seconds cut to 0 fits ULONG", DTL_INTERVAL_INDICATOR_SECOND, 0, -500000LL,
          zlvSqlIntervalSecondToCULong, 4, true, 0, "01S07" },
        { "-1.5 seconds as UBIGINT", DTL_INTERVAL_INDICATOR_SECOND, 0, -1500000LL, zlvSqlIntervalSecondToCUBigInt,
          8, true, 0, "22003" },
        { "49711 days of seconds overflow ULONG, never wrap", DTL_INTERVAL_INDICATOR_SECOND, 49711, 0,
          zlvSqlIntervalSecondToCULong, 4, true, 0, "22003" },
        { "49711 days of seconds overflow SLONG", DTL_INTERVAL_INDICATOR_SECOND, 49711, 0,
          zlvSqlIntervalSecondToCSLong, 4, false, 0, "22003" },
        { "49711 days of seconds fit SBIGINT", DTL_INTERVAL_INDICATOR_SECOND, 49711, 0,
          zlvSqlIntervalSecondToCSBigInt, 8, false, 4295030400LL, "" },
        { "the largest day count in hours", DTL_INTERVAL_INDICATOR_HOUR, STL_INT32_MAX, 23 * 3600000000LL,
          zlvSqlIntervalHourToCSBigInt, 8, false, STL_INT32_MAX * 24LL + 23, "" },
    };

    for( const auto & sCase : sCases )
    {
        stlChar sBytes[8];

        SCOPED_TRACE( sCase.mName );
        // Precision 6 is kept even for day counts with more digits, which are expected to succeed:
        // the column's leading precision doesn't limit integers.
        DayTime( sCase.mIndicator, sCase.mDays, sCase.mTime, 6, 6 );
        std::memset( sBytes, 'x', sizeof( sBytes ) );
        // The state decides between the two sets of checks; an empty one and 01S07 both mean that
        // a value was delivered.
        if( std::string( sCase.mSqlState ) == "22003" )
        {
            EXPECT_EQ( Convert( sCase.mFunc, sBytes, 8 ), STL_FAILURE );
            EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
            EXPECT_EQ( sBytes[0], 'x' );
            // A refused count leaves the marker in place, so neither the value nor its length
            // reaches the application.
            EXPECT_EQ( mIndicator, -12345 );
            continue;
        }
        ASSERT_EQ( Convert( sCase.mFunc, sBytes, 8 ), STL_SUCCESS ) << TopSqlState( &mErrors );
        EXPECT_EQ( ReadInteger( sBytes, sCase.mSize, sCase.mUnsigned ), sCase.mValue );
        EXPECT_EQ( TopSqlState( &mErrors ), sCase.mSqlState );
        EXPECT_EQ( mIndicator, sCase.mSize );
    }
}

// One value, 90.5 seconds, at three requested scales: one out of range, one that keeps the
// fraction and one that cuts it.
TEST_F( IntervalToCTest, DayTimeNumericTakesTheRequestedScale )
{
    SQL_NUMERIC_STRUCT sNumeric;

    DayTime( DTL_INTERVAL_INDICATOR_SECOND, 0, 90500000LL );
    EXPECT_EQ( Convert( zlvSqlIntervalSecondToCNumeric, &sNumeric, sizeof( sNumeric ), 200 ), STL_FAILURE );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrors ), ZLV_DETAIL_SCALE_OUT_OF_RANGE );

    // The magnitude is the number times 10 to the scale. 90.5 at scale 3 is 90500, and as no digit
    // is lost the call is a plain success.
    ASSERT_EQ( Convert( zlvSqlIntervalSecondToCNumeric, &sNumeric, sizeof( sNumeric ), 3 ), STL_SUCCESS );
    EXPECT_EQ( NumericMagnitude( sNumeric ), 90500u );
    EXPECT_EQ( sNumeric.scale, 3 );
    EXPECT_EQ( mReturn, SQL_SUCCESS );

    // At scale 0 the half second is dropped and not rounded up, so the magnitude is 90. The loss
    // is reported as 01S07.
    ASSERT_EQ( Convert( zlvSqlIntervalSecondToCNumeric, &sNumeric, sizeof( sNumeric ), 0 ), STL_SUCCESS );
    EXPECT_EQ( NumericMagnitude( sNumeric ), 90u );
    EXPECT_EQ( sNumeric.scale, 0 );
    EXPECT_EQ( TopSqlState( &mErrors ), "01S07" );
    EXPECT_EQ( mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( mIndicator, 19 );
}

// Covers two limits of the application. The leading precision holds for the leading field as the
// target counts it, and the fractional precision holds for targets with seconds. The fraction is
// cut and never rounded: 99.999999 seconds at fractional precision 0 stays 99 and fits two digits,
// where rounding would give 100.
TEST_F( IntervalToCTest, DayTimeStructuresCheckTheLeadingFieldAfterCuttingTheFraction )
{
    // The 5 hours 30 minutes left of 29:30 once the whole day is taken into mDays, in
    // microseconds.
    const stlInt64 H29M30 = ( 5 * 60 + 30 ) * 60000000LL;
    const struct
    {
        const char    * mName;
        stlInt32        mIndicator;
        stlInt32        mDays;
        stlInt64        mTime;
        zlvSqlToCFunc   mFunc;
        // 29:30 as MINUTE is 29 * 60 + 30 = 1770, so four digits pass and two fail. As HOUR the
        // leading field is 29 and two are enough.
        stlInt32        mLeadingPrecision;
        // Values of 0, 3 and 6 keep that many fraction digits and 7 is refused with 22015. For a
        // MINUTE target 9 does no harm, since that target has no fraction.
        SQLSMALLINT     mPrecision;
        // Entries not given are 0, so { 0, 29 } is 29 hours with minute, second and fraction 0. In
        // the rows with 22015 the array isn't compared.
        stlUInt32       mWant[5];      /* day, hour, minute, second, fraction */
        const char    * mSqlState;
    } sCases[] = {
        { "150 days with leading precision 2", DTL_INTERVAL_INDICATOR_DAY, 150, 0, zlvSqlIntervalDayToCIntervalDay,
          2, 6, { 0 }, "22015" },
        { "150 days with leading precision 3", DTL_INTERVAL_INDICATOR_DAY, 150, 0, zlvSqlIntervalDayToCIntervalDay,
          3, 6, { 150 }, "" },
        { "29:30 as DAY", DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, 1, H29M30, zlvSqlIntervalHourToMinuteToCIntervalDay,
          2, 6, { 1 }, "01S07" },
        { "29:30 as HOUR", DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, 1, H29M30,
          zlvSqlIntervalHourToMinuteToCIntervalHour, 2, 6, { 0, 29 }, "01S07" },
        { "29:30 as HOUR TO MINUTE", DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, 1, H29M30,
          zlvSqlIntervalHourToMinuteToCIntervalHourToMinute, 2, 6, { 0, 29, 30 }, "" },
        { "29:30 as MINUTE, leading precision 4", DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, 1, H29M30,
          zlvSqlIntervalHourToMinuteToCIntervalMinute, 4, 6, { 0, 0, 1770 }, "" },
        { "29:30 as MINUTE, leading precision 2", DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, 1, H29M30,
          zlvSqlIntervalHourToMinuteToCIntervalMinute, 2, 6, { 0 }, "22015" },
        { "29:30 as DAY TO SECOND", DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, 1, H29M30,
          zlvSqlIntervalHourToMinuteToCIntervalDayToSecond, 2, 6, { 1, 5, 30, 0, 0 }, "" },
        { "12.345678 s, precision 6", DTL_INTERVAL_INDICATOR_SECOND, 0, 12345678LL,
          zlvSqlIntervalSecondToCIntervalSecond, 2, 6, { 0, 0, 0, 12, 345678000 }, "" },
        { "12.345678 s, precision 3: cut", DTL_INTERVAL_INDICATOR_SECOND, 0, 12345678LL,
          zlvSqlIntervalSecondToCIntervalSecond, 2, 3, { 0, 0, 0, 12, 345000000 }, "01S07" },
        { "12.345678 s, precision 0", DTL_INTERVAL_INDICATOR_SECOND, 0, 12345678LL,
          zlvSqlIntervalSecondToCIntervalSecond, 2, 0, { 0, 0, 0, 12, 0 }, "01S07" },
        { "12.345678 s, precision 7", DTL_INTERVAL_INDICATOR_SECOND, 0, 12345678LL,
          zlvSqlIntervalSecondToCIntervalSecond, 2, 7, { 0 }, "22015" },
        { "12.345678 s as MINUTE, whatever the precision", DTL_INTERVAL_INDICATOR_SECOND, 0, 12345678LL,
          zlvSqlIntervalSecondToCIntervalMinute, 2, 9, { 0 }, "01S07" },
        { "99.9999996 s at precision 6 stays below 100", DTL_INTERVAL_INDICATOR_SECOND, 0, 99999999LL,
          zlvSqlIntervalSecondToCIntervalSecond, 2, 0, { 0, 0, 0, 99, 0 }, "01S07" },
        { "-1 day 2 hours as DAY TO HOUR", DTL_INTERVAL_INDICATOR_DAY_TO_HOUR, -1, -7200000000LL,
          zlvSqlIntervalDayToHourToCIntervalDayToHour, 2, 6, { 1, 2 }, "" },
        { "-1 day 2 hours as HOUR", DTL_INTERVAL_INDICATOR_DAY_TO_HOUR, -1, -7200000000LL,
          zlvSqlIntervalDayToHourToCIntervalHour, 2, 6, { 0, 26 }, "" },
        { "49711 days as SECOND", DTL_INTERVAL_INDICATOR_DAY, 49711, 0, zlvSqlIntervalDayToCIntervalSecond, 9, 6,
          { 0 }, "22015" },
        { "99 minutes, leading precision 2", DTL_INTERVAL_INDICATOR_MINUTE, 0, 99 * 60000000LL,
          zlvSqlIntervalMinuteToCIntervalMinute, 2, 6, { 0, 0, 99 }, "" },
        { "100 minutes, leading precision 2", DTL_INTERVAL_INDICATOR_MINUTE, 0, 100 * 60000000LL,
          zlvSqlIntervalMinuteToCIntervalMinute, 2, 6, { 0 }, "22015" },
    };

    for( const auto & sCase : sCases )
    {
        SQL_INTERVAL_STRUCT sInterval;

        SCOPED_TRACE( sCase.mName );
        // The column's precision of 6 stays the same in all rows, so the differences come from the
        // application's settings.
        DayTime( sCase.mIndicator, sCase.mDays, sCase.mTime, 6, 6 );
        // A nonzero filler, so that members the conversion doesn't set would show.
        std::memset( &sInterval, 0x5A, sizeof( sInterval ) );
        if( std::string( sCase.mSqlState ) == "22015" )
        {
            SQL_INTERVAL_STRUCT sZero;

            // memset also clears the padding, which a member by member initialisation need not do.
            // The memcmp below depends on that.
            std::memset( &sZero, 0x00, sizeof( sZero ) );
            EXPECT_EQ( Convert( sCase.mFunc, &sInterval, sizeof( sInterval ), 0, sCase.mLeadingPrecision,
                                sCase.mPrecision ), STL_FAILURE );
            EXPECT_EQ( TopSqlState( &mErrors ), "22015" );
            // The whole structure must be zero after a failure, padding included. The row of 49711
            // days as SECOND shows the case: 4295030400 has ten digits against a leading precision
            // of 9.
            EXPECT_EQ( std::memcmp( &sInterval, &sZero, sizeof( sZero ) ), 0 );
            EXPECT_EQ( mIndicator, -12345 );
            EXPECT_EQ( mOffset, 0 );
            continue;
        }
        ASSERT_EQ( Convert( sCase.mFunc, &sInterval, sizeof( sInterval ), 0, sCase.mLeadingPrecision,
                            sCase.mPrecision ), STL_SUCCESS ) << TopSqlState( &mErrors );
        EXPECT_EQ( sInterval.intval.day_second.day, sCase.mWant[0] );
        EXPECT_EQ( sInterval.intval.day_second.hour, sCase.mWant[1] );
        EXPECT_EQ( sInterval.intval.day_second.minute, sCase.mWant[2] );
        EXPECT_EQ( sInterval.intval.day_second.second, sCase.mWant[3] );
        EXPECT_EQ( sInterval.intval.day_second.fraction, sCase.mWant[4] );
        // Taken from the input, as the fields hold magnitudes: -1 day 2 hours as HOUR is 26 with
        // the sign set.
        EXPECT_EQ( sInterval.interval_sign, ( sCase.mDays < 0 || sCase.mTime < 0 ) ? SQL_TRUE : SQL_FALSE );
        EXPECT_EQ( TopSqlState( &mErrors ), sCase.mSqlState );
    }
}

// Checks the 16-byte limit for a plain and a long binary target, which take their capacity from
// different places.
TEST_F( IntervalToCTest, DayTimeBinaryNeedsSixteenBytes )
{
    stlChar                 sBytes[32];
    // The capacity starts one byte short of the image and is raised to 16 further down.
    SQL_LONG_VARYING_BUFFER sLong = { 15, (SQLCHAR *)sBytes };

    // Minus 61 minutes and 1.000001 seconds. The value itself is valid, so the refusals below come
    // from the space.
    DayTime( DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND, 0, -3661000001LL );
    std::memset( sBytes, 'x', sizeof( sBytes ) );
    EXPECT_EQ( Convert( zlvSqlIntervalMinuteToSecondToCBinary, sBytes, 15 ), STL_FAILURE );
    EXPECT_EQ( TopSqlState( &mErrors ), "22003" );
    // The ARD length is 0 both here and in the successful call below, which shows that the len in
    // the structure decides for long targets.
    EXPECT_EQ( Convert( zlvSqlIntervalMinuteToSecondToCLongVarBinary, &sLong, 0 ), STL_FAILURE );
    EXPECT_EQ( sBytes[0], 'x' );

    sLong.len = 16;
    ASSERT_EQ( Convert( zlvSqlIntervalMinuteToSecondToCLongVarBinary, &sLong, 0 ), STL_SUCCESS );
    EXPECT_EQ( std::memcmp( sBytes, mImage, 16 ), 0 );
    EXPECT_EQ( sBytes[16], 'x' );
    EXPECT_EQ( mIndicator, 16 );

    // A direct call again, to keep the offset of 16 that the previous conversion left. Nothing
    // remains to be delivered, and this is reported as SQL_NO_DATA.
    EXPECT_EQ( zlvSqlIntervalMinuteToSecondToCLongVarBinary( mStatement, &mNode, &mValue, &mOffset, &sLong,
                                                             &mIndicator, &mArd, NULL, &mReturn, &mErrors ),
               STL_SUCCESS );
    EXPECT_EQ( mReturn, SQL_NO_DATA );
}

// Values that no column could hold, handed straight to the conversions. The image has to be
// checked before any arithmetic: the smallest 32-bit day count, for instance, has no positive
// counterpart in 32 bits.
TEST_F( IntervalToCTest, DayTimeImpossibleServerValuesAreRefused )
{
    const struct
    {
        const char    * mName;
        stlInt32        mIndicator;
        stlInt32        mDays;
        // Must be less than a day, have the sign of the days and be a multiple of the column's
        // smallest unit. The first rows break one rule at a time: 86400000000 is a whole day, 1
        // day with -1 microsecond mixes signs, and a MINUTE value of 61 seconds leaves 1 second
        // over.
        stlInt64        mTime;
        // A leading precision of 30 or -4 is refused with HY000, although the buffer has 64 bytes.
        // It sets the number of day digits, so it must be checked before the text is laid out.
        stlInt64        mPrecision;
        stlInt64        mScale;
        // The normal length is 16. The row with 12 ends just before the indicator, so the image
        // can't be identified and 22003 is expected.
        stlInt64        mLength;
        zlvSqlToCFunc   mFunc;
        const char    * mSqlState;
    } sCases[] = {
        { "a time part of a whole day", DTL_INTERVAL_INDICATOR_SECOND, 0, 86400000000LL, 2, 6, 16,
          zlvSqlIntervalSecondToCSLong, "22015" },
        { "days and time of opposite signs", DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 1, -1, 2, 6, 16,
          zlvSqlIntervalDayToSecondToCChar, "22015" },
        { "a DAY value with hours", DTL_INTERVAL_INDICATOR_DAY, 1, 3600000000LL, 2, 6, 16,
          zlvSqlIntervalDayToCSLong, "22015" },
        { "a MINUTE value with seconds", DTL_INTERVAL_INDICATOR_MINUTE, 0, 61000000LL, 2, 6, 16,
          zlvSqlIntervalMinuteToCIntervalMinute, "22015" },
        { "the day count that has no magnitude", DTL_INTERVAL_INDICATOR_DAY, STL_INT32_MIN, 0, 2, 6, 16,
          zlvSqlIntervalDayToCSBigInt, "22015" },
        { "a member cached for DAY meets an HOUR value", DTL_INTERVAL_INDICATOR_HOUR, 0, 3600000000LL, 2, 6, 16,
          zlvSqlIntervalDayToCChar, "07006" },
        { "an indicator out of range", 99, 0, 0, 2, 6, 16, zlvSqlIntervalSecondToCIntervalSecond, "07006" },
        { "a leading precision that would size the text", DTL_INTERVAL_INDICATOR_DAY, 1, 0, 30, 6, 16,
          zlvSqlIntervalDayToCChar, "HY000" },
        { "a negative leading precision", DTL_INTERVAL_INDICATOR_DAY, 1, 0, -4, 6, 16, zlvSqlIntervalDayToCWchar,
          "HY000" },
        { "a fractional precision that would size the text", DTL_INTERVAL_INDICATOR_SECOND, 0, 1, 2, 12, 16,
          zlvSqlIntervalSecondToCChar, "HY000" },
        { "a short image", DTL_INTERVAL_INDICATOR_DAY, 1, 0, 2, 6, 12, zlvSqlIntervalDayToCBinary, "22003" },
    };

    for( const auto & sCase : sCases )
    {
        stlChar sBytes[64];

        SCOPED_TRACE( sCase.mName );
        DayTime( sCase.mIndicator, sCase.mDays, sCase.mTime, sCase.mPrecision, sCase.mScale );
        // Has to follow DayTime, which sets the length to 16 itself.
        mValue.mLength = sCase.mLength;
        std::memset( sBytes, 'x', sizeof( sBytes ) );
        EXPECT_EQ( Convert( sCase.mFunc, sBytes, sizeof( sBytes ) ), STL_FAILURE );
        EXPECT_EQ( TopSqlState( &mErrors ), sCase.mSqlState );
        // All rows fail the same way: an error as the ODBC return code, with the indicator and the
        // offset as they were before the call.
        EXPECT_EQ( mReturn, SQL_ERROR );
        EXPECT_EQ( mIndicator, -12345 );
        EXPECT_EQ( mOffset, 0 );
    }
}

} // namespace
