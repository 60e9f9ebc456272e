/*
 * dtlCharacterSetTest.cpp: character length, validation and counting per
 * character set, and the conversions the character values use.
 */
#include <cstring>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

struct VerifyCase
{
    dtlCharacterSetID mSet;
    std::string       mBytes;
    stlInt8           mLength;    /* 0: invalid (12121) */
};

const VerifyCase VERIFY_CASES[] =
{
    { DTL_UTF8, "\xC3\xA9", 2 },
    { DTL_UTF8, "a", 1 },
    { DTL_UTF8, "\xF0\x9F\x98\x80", 4 },
    { DTL_UTF8, "\xC0\x80", 0 },             /* overlong */
    { DTL_UTF8, "\xED\xA0\x80", 0 },         /* surrogate */
    { DTL_UTF8, "\xE4\xB8", 0 },             /* cut */
    { DTL_UTF8, "\xF4\x90\x80\x80", 0 },     /* above U+10FFFF */
    { DTL_UTF8, "\x80", 0 },
    { DTL_UTF8, "\xE0\x9F\x80", 0 },
    { DTL_UHC, "\xB0\xA1", 2 },
    { DTL_UHC, "\xB0\x30", 0 },
    { DTL_UHC, "\x80", 0 },
    { DTL_UHC, "\xFF", 0 },
    { DTL_UHC, "A", 1 },
    { DTL_GB18030, "\x81\x30\x81\x30", 4 },
    { DTL_GB18030, "\x81\x40", 2 },
    { DTL_GB18030, "\x81\x7F", 0 },
    { DTL_GB18030, "\x80\x40", 0 },
    { DTL_GB18030, "\x81\x30\x81", 0 },      /* cut: nothing past the end is read */
    { DTL_SQL_ASCII, "\xFF", 1 },
};

TEST( CharacterSetTest, OneCharacterIsValidatedWithinTheBytesLeft )
{
    for( const VerifyCase & sCase : VERIFY_CASES )
    {
        stlInt8 sLength = -1;
        Errors  sErrors;
        /* a copy of exactly the bytes given, so reading past them is caught */
        std::vector<char> sBytes( sCase.mBytes.begin(), sCase.mBytes.end() );

        stlStatus sStatus = dtlMbStrVerify( sCase.mSet, sBytes.data(), sBytes.size(), &sLength, &sErrors );
        if( sCase.mLength > 0 )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << sCase.mSet << " " << sCase.mBytes;
            EXPECT_EQ( sLength, sCase.mLength );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mSet << " " << sCase.mBytes;
            EXPECT_EQ( sErrors.Code(), 12121 );
            EXPECT_EQ( sLength, -1 );
        }
    }
}

TEST( CharacterSetTest, LengthsCountsAndLimits )
{
    dtlFuncVector sVector = MakeVector();
    Session       sSession;
    stlInt64      sCount = -1;
    stlInt8       sLength = -1;
    Errors        sErrors;

    EXPECT_EQ( dtlGetMbMaxLength( DTL_SQL_ASCII ), 1 );
    EXPECT_EQ( dtlGetMbMaxLength( DTL_UTF8 ), 4 );
    EXPECT_EQ( dtlGetMbMaxLength( DTL_UHC ), 2 );
    EXPECT_EQ( dtlGetMbMaxLength( DTL_GB18030 ), 4 );
    EXPECT_STREQ( gDtlCharacterSetString[DTL_GB18030], "GB18030" );

    /* a three-byte character cut after two bytes counts once */
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_UTF8, "a\xC3\xA9\xE4\xB8", 5, &sCount, &sVector, &sSession, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    EXPECT_EQ( dtlGetMbstrlenWithLen( DTL_UTF8, "a\x80", 2, &sCount, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_UHC, "\x80\xB0\xA1" "a", 4, &sCount, &sVector, &sSession, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_GB18030, "a\x81\x30\x81\x30\x81", 6, &sCount, &sVector, &sSession,
                                      &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_SQL_ASCII, "\xFF\xFE", 2, &sCount, &sVector, &sSession, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sCount, 2 );
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_UTF8, "abc", 0, &sCount, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sCount, 0 );

    ASSERT_EQ( dtlGetMbLength( DTL_GB18030, "\x81\x30\x81\x30", &sLength, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sLength, 4 );
    EXPECT_EQ( dtlGetMbLength( DTL_GB18030, "\x80", &sLength, &sErrors ), STL_FAILURE );
    EXPECT_EQ( dtlGetMbLength( DTL_UTF8, "\xBF", &sLength, &sErrors ), STL_FAILURE );
    ASSERT_EQ( dtlGetMbLength( DTL_UHC, "\xFF", &sLength, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sLength, 1 );

    EXPECT_EQ( dtlCheckCharacterSet( DTL_GB18030, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( dtlCheckCharacterSet( 4, &sErrors ), STL_FAILURE );
    EXPECT_EQ( dtlGetMbstrlenWithLen( 9, "a", 1, &sCount, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "invalid character set identifier" );
}

struct ConversionCase
{
    const char       * mWhat;
    dtlCharacterSetID  mSource;
    dtlCharacterSetID  mDest;
    std::string        mText;
    stlInt64           mRoom;
    std::string        mStored;
    stlInt64           mConsumed;
    stlInt64           mTotal;
};

const ConversionCase CONVERSION_CASES[] =
{
    { "UTF8 to ASCII with room left", DTL_UTF8, DTL_SQL_ASCII, "a\xC3\xA9\xE2\x82\xAC", 4, "a??", 6, 3 },
    { "ASCII to UTF8", DTL_SQL_ASCII, DTL_UTF8, std::string( "A\0\xC3", 3 ), 8, "A??", 3, 3 },
    { "destination exactly filled", DTL_SQL_ASCII, DTL_UTF8, "abc", 3, "abc", 2, 3 },
    { "characters that do not fit are counted", DTL_SQL_ASCII, DTL_UTF8, "abcdef", 4, "abcd", 3, 6 },
    { "GB18030 to ASCII", DTL_GB18030, DTL_SQL_ASCII, "a\x81\x30\x81\x30" "b", 8, "a?b", 6, 3 },
    { "UHC to ASCII", DTL_UHC, DTL_SQL_ASCII, "\xB0\xA1" "z", 8, "?z", 3, 2 },
};

TEST( CharacterSetTest, ConversionsStoreWholeCharactersAndCountThemAll )
{
    for( const ConversionCase & sCase : CONVERSION_CASES )
    {
        stlChar  sBuffer[16];
        stlInt64 sConsumed = -1;
        stlInt64 sTotal = -1;
        Errors   sErrors;

        SCOPED_TRACE( sCase.mWhat );
        memset( sBuffer, '#', sizeof( sBuffer ) );
        ASSERT_EQ( dtlMbConversion( sCase.mSource, sCase.mDest, sCase.mText.data(), sCase.mText.size(), sBuffer,
                                    sCase.mRoom, &sConsumed, &sTotal, &sErrors ), STL_SUCCESS ) << sErrors.Message();
        EXPECT_EQ( std::string( sBuffer, sCase.mStored.size() ), sCase.mStored );
        EXPECT_EQ( sBuffer[sCase.mStored.size()], '#' );
        EXPECT_EQ( sConsumed, sCase.mConsumed );
        EXPECT_EQ( sTotal, sCase.mTotal );
    }

    stlInt64 sConsumed = -1;
    stlInt64 sTotal = -1;
    Errors   sErrors;

    /* without a destination nothing is stored and the total is still counted */
    ASSERT_EQ( dtlMbConversion( DTL_UTF8, DTL_SQL_ASCII, "a\xC3\xA9", 3, NULL, 0, &sConsumed, &sTotal, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sConsumed, 0 );
    EXPECT_EQ( sTotal, 2 );

    EXPECT_EQ( dtlMbConversion( DTL_UHC, DTL_GB18030, "a", 1, NULL, 0, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "not implemented feature, in a function dtsConversionNotApplicable()" );
    EXPECT_EQ( dtlMbConversion( DTL_UTF8, DTL_UTF8, "a", 1, NULL, 0, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12001 );
}

TEST( CharacterSetTest, WideTextConvertsWholeUnitsOnly )
{
    const stlUInt16 sPair[] = { 0xD83D, 0xDE00 };
    const stlUInt16 sLoneLow[] = { 0xDE00 };
    const stlUInt16 sLoneHigh[] = { 'a', 0xD83D };
    const stlUInt32 sUtf32[] = { 'a', 'b' };
    stlChar         sBuffer[16];
    stlInt64        sConsumed;
    stlInt64        sTotal;
    Errors          sErrors;

    ASSERT_EQ( dtlUnicodeToMbConversion( DTL_UNICODE_UTF16, DTL_UTF8, sPair, 4, sBuffer, 16, &sConsumed, &sTotal,
                                         &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sTotal ), "\xF0\x9F\x98\x80" );
    EXPECT_EQ( dtlUnicodeToMbConversion( DTL_UNICODE_UTF16, DTL_UTF8, sLoneLow, 2, sBuffer, 16, &sConsumed, &sTotal,
                                         &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );
    ASSERT_EQ( dtlUnicodeToMbConversion( DTL_UNICODE_UTF16, DTL_SQL_ASCII, sLoneLow, 2, sBuffer, 16, &sConsumed,
                                         &sTotal, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sTotal ), "?" );
    EXPECT_EQ( dtlUnicodeToMbConversion( DTL_UNICODE_UTF16, DTL_UTF8, sLoneHigh, 4, sBuffer, 16, &sConsumed, &sTotal,
                                         &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );
    EXPECT_EQ( dtlUnicodeToMbConversion( DTL_UNICODE_UTF32, DTL_UTF8, sUtf32, 5, sBuffer, 16, &sConsumed, &sTotal,
                                         &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );
    EXPECT_EQ( dtlUnicodeToMbConversion( 0, DTL_UTF8, sUtf32, 8, sBuffer, 16, &sConsumed, &sTotal, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12176 );
}

} // namespace
