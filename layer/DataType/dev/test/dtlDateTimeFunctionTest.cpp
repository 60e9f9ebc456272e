/*
 * dtlDateTimeFunctionTest.cpp: the format-argument built-ins and their
 * resolution, Unix time and adding days to a stlTime.
 */
#include <dtfNumeric.h>
#include <dtlDateTimeTestSupport.h>

using namespace dtltest;

namespace
{

/* A NUMBER value from text. */
struct Number
{
    // The image that mValue points to. Both live in the same object, so a copied Number would
    // still point into the one it was copied from.
    dtlNumericValue mImage;
    dtlDataValue    mValue;

    explicit Number( const char * aText )
    {
        Errors sErrors;
        // The initializer sets type, buffer size, length and data pointer. The length starts at 0
        // and the conversion below has to fill it in.
        mValue = { DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, 0, &mImage };
        // A text that does not parse is reported together with that text, but the test carries on
        // because this is an EXPECT.
        EXPECT_EQ( dtlGetNumericFromString( aText, (stlInt64)strlen( aText ), DTL_NUMERIC_MAX_PRECISION,
                                            DTL_NOT_APPLICABLE, &mValue, &sErrors ), STL_SUCCESS ) << aText;
    }
};

struct Text
{
    std::string  mText;
    dtlDataValue mValue;

    explicit Text( const std::string & aText ) : mText( aText )
    {
        // The pointer goes into the member copy mText, not into aText, so a temporary string may
        // be passed in. Buffer size and length are both the character count, without the
        // terminator. Changing mText afterwards could leave mValue pointing at freed memory.
        mValue = { DTL_TYPE_VARCHAR, (stlInt32)mText.size(), (stlInt64)mText.size(), mText.data() };
    }
};

TEST( DateTimeFunctionTest, ToCharFormatsCompileTheModelOrCopyTheSessions )
{
    DateTimeSession sSession;
    dtlFuncVector   sVector = MakeDateTimeVector();
    // One spare byte lets the result start at an odd address and still have the full format size
    // behind it.
    alignas( 8 ) stlChar sResultBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE + 1];
    dtlDataValue    sResult = { DTL_TYPE_VARBINARY, DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE, 0, sResultBuffer + 1 };
    Text            sModel( "DD.MM.YYYY" );
    dtlDataValue  * sArgs[2] = { &sModel.mValue, NULL };
    Errors          sErrors;

    /* compiled into an unaligned result buffer, usable once copied out */
    ASSERT_EQ( dtlDateToCharFormat( 1, sArgs, &sResult, NULL, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    // The result starts one byte past an 8-byte boundary, so its fields must not be read in place.
    // Copying the mLength bytes into an aligned buffer makes the cast valid.
    alignas( 8 ) stlChar sCopy[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
    memcpy( sCopy, sResult.mValue, sResult.mLength );
    dtlDateTimeFormatInfo * sInfo = (dtlDateTimeFormatInfo *)sCopy;
    // The length reported to the caller has to agree with the size the format records about
    // itself.
    EXPECT_EQ( sResult.mLength, sInfo->mUsedSize );
    // Two digits, a dot, two digits, a dot and four digits: 2 + 1 + 2 + 1 + 4 = 10 characters at
    // most.
    EXPECT_EQ( sInfo->mMaxResultLength, 10 );
    EXPECT_STREQ( dtlGetDateTimeFormatString( sInfo ), "DD.MM.YYYY" );

    /* a TIME model with a date keyword */
    Text sBad( "YYYY" );
    sArgs[0] = &sBad.mValue;
    EXPECT_EQ( dtlTimeToCharFormat( 1, sArgs, &sResult, NULL, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12133 );

    /* without a model: the session's format, byte for byte */
    ASSERT_EQ( dtlTimestampWithTimeZoneToCharFormat( 0, sArgs, &sResult, NULL, &sVector, &sSession, &sErrors ),
               STL_SUCCESS );
    // The count is 0 here while sArgs[0] still holds the refused "YYYY" model. Success therefore
    // also shows that the count, not the pointer array, decides whether a model is used.
    EXPECT_EQ( sResult.mLength, gDtlNLSTimestampWithTimeZoneFormatInfoForODBC->mUsedSize );
    EXPECT_EQ( memcmp( sResult.mValue, gDtlNLSTimestampWithTimeZoneFormatInfoForODBC, sResult.mLength ), 0 );

    /* a result buffer smaller than the compiled format is refused, not overrun */
    sResult.mBufferSize = 100;
    // The size check also covers the path that only copies the session's format, as this call
    // passes no model.
    EXPECT_EQ( dtlTimestampToCharFormat( 0, sArgs, &sResult, NULL, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12151 );
}

TEST( DateTimeFunctionTest, ToDateTimeFormatTakesTheTypeFromItsFirstArgument )
{
    DateTimeSession sSession;
    dtlFuncVector   sVector = MakeDateTimeVector();
    alignas( 8 ) stlChar sResultBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
    dtlDataValue    sResult = { DTL_TYPE_VARBINARY, sizeof( sResultBuffer ), 0, sResultBuffer };
    // The type is passed as a numeric type id, which is why these arguments are Number values and
    // not datetime values.
    Number          sTimestamp( "19" );
    Number          sDate( "17" );
    Number          sInteger( "2" );
    Text            sModel( "YYYY-MM-DD HH24" );
    dtlDataValue  * sArgs[2] = { &sTimestamp.mValue, &sModel.mValue };
    Errors          sErrors;

    ASSERT_EQ( dtlToDateTimeFormat( 2, sArgs, &sResult, NULL, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    // sInfo looks straight into sResultBuffer, so a later successful call replaces what it shows.
    dtlDateTimeFormatInfo * sInfo = (dtlDateTimeFormatInfo *)sResultBuffer;
    EXPECT_EQ( sInfo->mHasHour, 1 );
    // In the to-char test the same field is 10 for a ten-character model. A format compiled only
    // for parsing leaves it at 0.
    EXPECT_EQ( sInfo->mMaxResultLength, 0 ) << "compiled for parsing only";

    sArgs[0] = &sDate.mValue;
    // With a count of 1 the model still sitting in sArgs[1] is ignored, and the type id alone
    // selects the session's DATE format.
    ASSERT_EQ( dtlToDateTimeFormat( 1, sArgs, &sResult, NULL, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( memcmp( sResultBuffer, gDtlNLSDateFormatInfoForODBC, gDtlNLSDateFormatInfoForODBC->mUsedSize ), 0 );

    /* a type id that is no datetime type has no session format */
    sArgs[0] = &sInteger.mValue;
    // Without a model the type id has to select a session format, so an id outside the datetime
    // types fails with 12133. The call below has no arguments at all and fails with a different
    // code, 12117.
    EXPECT_EQ( dtlToDateTimeFormat( 1, sArgs, &sResult, NULL, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12133 );
    EXPECT_EQ( dtlToDateTimeFormat( 0, sArgs, &sResult, NULL, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12117 );
}

TEST( DateTimeFunctionTest, NumberFormatBuiltInsHandOverOrWriteTheEmptyFormat )
{
    alignas( 8 ) stlChar sResultBuffer[128];
    dtlDataValue sResult = { DTL_TYPE_VARBINARY, sizeof( sResultBuffer ), 0, sResultBuffer };
    Text         sModel( "999.99" );
    dtlDataValue * sArgs[1] = { &sModel.mValue };
    Errors       sErrors;

    // Filling the buffer with a non-zero pattern proves that the zeros checked below were written
    // by the call and were not there beforehand.
    stlMemset( sResultBuffer, 0x77, sizeof( sResultBuffer ) );
    // The number formats need neither vector nor session, so both are NULL. Without a model the
    // result is an empty format: length 0, no flags and no conversion function.
    ASSERT_EQ( dtlRealToCharFormat( 0, sArgs, &sResult, NULL, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sResult.mLength, 112 );
    dtfNumberFormatInfo * sInfo = (dtfNumberFormatInfo *)sResultBuffer;
    EXPECT_EQ( sInfo->mFormatLen, 0 );
    EXPECT_EQ( sInfo->mFlags, 0u );
    EXPECT_EQ( sInfo->mToCharFunc, nullptr );
    EXPECT_EQ( sInfo->mIsUpper, STL_TRUE );

    ASSERT_EQ( dtlNumericToCharFormat( 1, sArgs, &sResult, NULL, NULL, NULL, &sErrors ), STL_SUCCESS )
        << sErrors.Message();
    // The size is fixed: the empty format and the six characters of "999.99" both take 112 bytes.
    EXPECT_EQ( sResult.mLength, 112 );
    EXPECT_EQ( sInfo->mFormatLen, 6 );
    EXPECT_NE( sInfo->mToCharFunc, nullptr );

    ASSERT_EQ( dtlToNumberFormat( 1, sArgs, &sResult, NULL, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sResult.mLength, 112 );

    // A model of 65 characters is refused with 12165, even though each character in it is a plain
    // 9.
    Text sTooLong( std::string( 65, '9' ) );
    sArgs[0] = &sTooLong.mValue;
    EXPECT_EQ( dtlDoubleToCharFormat( 1, sArgs, &sResult, NULL, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12165 );

    // 100 bytes is less than the 112 a format takes, so even the empty format is refused.
    sResult.mBufferSize = 100;
    EXPECT_EQ( dtlRealToCharFormat( 0, sArgs, &sResult, NULL, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12151 );
}

TEST( DateTimeFunctionTest, ResolversPassTheFormatArgumentsFlagOn )
{
    // sInfo holds pointers to these arrays. Changing an element later in the test is enough to
    // alter the next call's input.
    dtlFuncArgInfo     sArgs[2] = {};
    dtlFuncConvArgInfo sConv[2] = {};
    dtlFuncInfo        sInfo = {};
    Errors             sErrors;

    sArgs[0].mType = DTL_TYPE_VARCHAR;
    // The flag set on the argument has to come out as mResultFlag on the result.
    sArgs[0].mPropagate = 1;
    sInfo.mArgCount = 1;
    sInfo.mArgs = sArgs;
    sInfo.mConvArgs = sConv;
    ASSERT_EQ( dtlGetFuncInfoToCharFormat( &sInfo, NULL, NULL, &sErrors ), STL_SUCCESS ) << sErrors.Message();
    EXPECT_EQ( sInfo.mResultType, DTL_TYPE_VARBINARY );
    EXPECT_EQ( sInfo.mResultFlag, 1 );
    ASSERT_EQ( dtlGetFuncInfoToNumberFormat( &sInfo, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sInfo.mResultFlag, 1 );

    sArgs[0].mType = DTL_TYPE_NUMBER;
    // The flag moves from the first argument to the second. The result flag must still be 1, so
    // the model argument's flag counts even when the type argument's is 0.
    sArgs[0].mPropagate = 0;
    sArgs[1].mType = DTL_TYPE_LONGVARCHAR;
    sArgs[1].mPropagate = 1;
    sInfo.mArgCount = 2;
    ASSERT_EQ( dtlGetFuncInfoToDateTimeFormat( &sInfo, NULL, NULL, &sErrors ), STL_SUCCESS ) << sErrors.Message();
    EXPECT_EQ( sInfo.mFuncId, 1 );
    EXPECT_EQ( sInfo.mResultFlag, 1 );
    EXPECT_EQ( sInfo.mResultType, DTL_TYPE_VARBINARY );

    // A binary model matches no signature, so the resolver fails with 12118 instead of converting
    // it.
    sArgs[1].mType = DTL_TYPE_VARBINARY;
    EXPECT_EQ( dtlGetFuncInfoToDateTimeFormat( &sInfo, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12118 );
}

TEST( DateTimeFunctionTest, UnixTimeCountsMicrosecondsAsTheSessionsLocalTime )
{
    DateTimeSession sSession;
    dtlFuncVector   sVector = MakeDateTimeVector();
    struct Case { const char * mNumber; stlInt32 mCode; std::string mText; };
    // The number counts microseconds from 1970 and is rounded to a whole one, halves upwards: 1.5
    // gives 2, 1.49 gives 1 and 0.5 gives 1. The last two rows sit on the upper limit.
    // 253402300799999999 is the last microsecond of year 9999 in UTC and is accepted as input, but
    // nine more hours leave the year range, hence 12126. One microsecond more is refused as input
    // with 12060, as is -1.
    const Case sCases[] =
    {
        { "0", 0, "1970-01-01 09:00:00.000000" },
        { "1.5", 0, "1970-01-01 09:00:00.000002" },
        { "1.49", 0, "1970-01-01 09:00:00.000001" },
        { "0.5", 0, "1970-01-01 09:00:00.000001" },
        { "0.004", 0, "1970-01-01 09:00:00.000000" },
        { "1709647629123456", 0, "2024-03-05 23:07:09.123456" },
        { "-1", 12060, "" },
        { "253402300799999999", 12126, "" },
        { "253402300800000000", 12060, "" },
    };

    // 32400 seconds is nine hours east, so a count of 0 reads 09:00:00.
    sSession.mGmtOffset = 32400;
    for( const Case & sCase : sCases )
    {
        Number         sNumber( sCase.mNumber );
        DateTimeValue  sValue( DTL_TYPE_TIMESTAMP );
        dtlDataValue * sArgs[1] = { &sNumber.mValue };
        Errors         sErrors;

        // DateTimeValue offers 16 bytes. Narrowing the buffer to 8 checks that exactly the size of
        // a TIMESTAMP image is enough.
        sValue.mValue.mBufferSize = 8;
        stlStatus sStatus = dtfFromUnixTime( 1, sArgs, &sValue.mValue, NULL, &sVector, &sSession, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mNumber;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mNumber;
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mNumber << ": " << sErrors.Message();
        EXPECT_EQ( sValue.mValue.mLength, 8 );
        EXPECT_EQ( ToText( sValue, sSession ), sCase.mText ) << sCase.mNumber;
    }
}

TEST( DateTimeFunctionTest, AddingDaysToAStlTime )
{
    struct Case { const char * mDays; stlInt32 mCode; stlInt64 mAdded; };
    // A day is 86400000000 microseconds, so 1.5 days add 129600000000. Fractions of a microsecond
    // are cut, not rounded: 0.00000000001157 days is about 0.9996 and adds 0, while
    // 0.0000000000116 days is about 1.002 and adds 1. A tiny negative number that cuts to 0 is
    // accepted, whereas -1 is refused. 1e20 days is far more than 64 bits of microseconds can hold
    // and gives 12075.
    const Case sCases[] =
    {
        { "0", 0, 0 },
        { "1.5", 0, 129600000000 },
        { "-1", 12075, 0 },
        { "0.0000000000001", 0, 0 },
        { "-0.0000000000001", 0, 0 },
        { "0.00000000001157", 0, 0 },
        { "0.0000000000116", 0, 1 },
        { "100000", 0, 8640000000000000 },
        { "1e20", 12075, 0 },
    };

    for( const Case & sCase : sCases )
    {
        Number  sDays( sCase.mDays );
        // Starting from -1 means that an untouched result cannot pass for an expected one, as the
        // smallest expected value is 1000.
        stlTime sResult = -1;
        Errors  sErrors;

        // The base of 1000 is not zero, so a result holding only the converted days, without the
        // sum, would fail.
        stlStatus sStatus = dtlFuncStlTimeAddNumber( 1000, &sDays.mValue, &sResult, NULL, NULL, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mDays;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mDays;
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mDays << ": " << sErrors.Message();
        EXPECT_EQ( sResult, 1000 + sCase.mAdded ) << sCase.mDays;
    }
}

} // namespace
