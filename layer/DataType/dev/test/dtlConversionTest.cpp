/*
 * dtlConversionTest.cpp: conversions between the character sets and
 * UTF-16/UTF-32: the whole UHC and GB18030 tables against the C library's
 * iconv, characters without a counterpart, piecewise conversion into small
 * buffers, invalid input, and the loading of the conversion libraries
 * (the stand-ins built under DTL_CVT_HOME).
 */
#include <cstring>
#include <iconv.h>
#include <thread>
#include <dtlTestSupport.h>
#include <dts.h>

using namespace dtltest;

namespace
{

static_assert( __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the iconv names below are the little-endian forms" );

const char * const CVT_HOME = DTL_CVT_HOME;
const std::string  CVT_BROKEN_HOME = std::string( DTL_CVT_HOME ) + "/broken";
const std::string  CVT_BAD_ENTRY_HOME = std::string( DTL_CVT_HOME ) + "/badentry";

using veltest::Iconv;

const char * IconvName( dtlCharacterSetID aSet )
{
    return ( aSet == DTL_UHC ) ? "UHC" : ( aSet == DTL_GB18030 ) ? "GB18030" : "UTF-8";
}

/* GB18030's first four-byte code of the supplementary planes (U+10000) and its last code (U+10FFFF). */
const std::string GB18030_SUPPLEMENTARY_FIRST = "\x90\x30\x81\x30";
const std::string GB18030_LAST = "\xE3\x32\x9A\x35";

bool IsGb18030Supplementary( dtlCharacterSetID aSet, const std::string & aCode )
{
    return ( aSet == DTL_GB18030 ) && ( aCode.size() == 4 ) && ( aCode >= GB18030_SUPPLEMENTARY_FIRST );
}

/*
 * What a conversion is to give: iconv's answer when it converts both ways
 * to each other, else "?".  GB18030's four-byte codes of the supplementary
 * planes take iconv's character even where that character goes back to a
 * two-byte code.
 */
class Expectation
{
public:
    explicit Expectation( dtlCharacterSetID aSet )
        : mSet( aSet ), mToUtf8( "UTF-8", IconvName( aSet ) ), mFromUtf8( IconvName( aSet ), "UTF-8" ) {}

    bool Usable() const { return mToUtf8.Usable() && mFromUtf8.Usable(); }

    /* a code of the set as UTF-8 */
    std::string ToUtf8( const std::string & aCode )
    {
        std::string sUtf8;
        std::string sBack;

        if( mToUtf8.Convert( aCode, &sUtf8 ) &&
            ( IsGb18030Supplementary( mSet, aCode ) || ( mFromUtf8.Convert( sUtf8, &sBack ) && ( sBack == aCode ) ) ) )
        {
            return sUtf8;
        }
        return "?";
    }

    /* one UTF-8 character as a code of the set */
    std::string FromUtf8( const std::string & aUtf8 )
    {
        std::string sCode;
        std::string sBack;

        if( mFromUtf8.Convert( aUtf8, &sCode ) && mToUtf8.Convert( sCode, &sBack ) && ( sBack == aUtf8 ) )
        {
            return sCode;
        }
        return "?";
    }

private:
    dtlCharacterSetID mSet;
    Iconv             mToUtf8;
    Iconv             mFromUtf8;
};

/* Every well-formed multibyte code of the set (GB18030's four-byte ones sampled but with the full sweeps). */
std::vector<std::string> AllCodes( dtlCharacterSetID aSet )
{
    std::vector<std::string> sCodes;

    for( stlInt32 a = 0x81; a <= 0xFE; a++ )
    {
        for( stlInt32 b = 0x40; b <= 0xFE; b++ )
        {
            std::string sCode{ (char)a, (char)b };
            stlInt8     sLength;
            Errors      sErrors;

            if( dtlMbStrVerify( aSet, sCode.data(), 2, &sLength, &sErrors ) == STL_SUCCESS )
            {
                sCodes.push_back( sCode );
            }
        }
    }
    if( aSet == DTL_GB18030 )
    {
        /*
         * Four-byte codes up to the last, all of them with the full sweeps;
         * otherwise the leads 81..84 (the Basic Multilingual Plane's), 90
         * and E3 (where the other planes begin and end) whole, the first
         * and last code of every run of trailing bytes, and every 97th code
         * between.  Those past the last are no characters.
         */
        bool     sFull = FullSweeps();
        stlInt64 sIndex = 0;

        for( stlInt32 a = 0x81; a <= 0xE3; a++ )
            for( stlInt32 b = 0x30; b <= 0x39; b++ )
                for( stlInt32 c = 0x81; c <= 0xFE; c++ )
                    for( stlInt32 d = 0x30; d <= 0x39; d++, sIndex++ )
                    {
                        std::string sCode{ (char)a, (char)b, (char)c, (char)d };

                        if( ( sCode <= GB18030_LAST ) &&
                            ( sFull || ( a <= 0x84 ) || ( a == 0x90 ) || ( a == 0xE3 ) ||
                              ( ( c == 0x81 || c == 0xFE ) && ( d == 0x30 || d == 0x39 ) ) || ( sIndex % 97 == 0 ) ) )
                        {
                            sCodes.push_back( sCode );
                        }
                    }
    }
    return sCodes;
}

/* Result of one conversion call. */
struct Converted
{
    stlStatus   mStatus = STL_FAILURE;
    std::string mStored;        /* the whole buffer, when a buffer was given */
    stlInt64    mConsumed = -1;
    stlInt64    mTotal = -1;
    stlInt32    mCode = 0;
    std::string mMessage;
    std::string mDetail;
};

/* Source and destination: a character set id, or UTF-16/UTF-32 as 100 + encoding (90 and up). */
#define AS_UNICODE( aEncoding )  ( 100 + (aEncoding) )
#define IS_UNICODE( aSide )      ( (aSide) >= 90 )

Converted Convert( stlUInt32 aFrom, stlUInt32 aTo, const std::string & aSource, stlInt64 aRoom,
                   bool aWithBuffer = true )
{
    std::vector<char> sSource( aSource.begin(), aSource.end() );     /* exactly the bytes given */
    std::vector<char> sBuffer( aRoom > 0 ? aRoom : 1, (char)0xEE );
    Converted         sResult;
    Errors            sErrors;
    char            * sDest = aWithBuffer ? sBuffer.data() : NULL;

    if( IS_UNICODE( aFrom ) )
    {
        sResult.mStatus = dtlUnicodeToMbConversion( aFrom - 100, aTo, sSource.data(), sSource.size(), sDest, aRoom,
                                                    &sResult.mConsumed, &sResult.mTotal, &sErrors );
    }
    else if( IS_UNICODE( aTo ) )
    {
        sResult.mStatus = dtlMbToUnicodeConversion( aFrom, aTo - 100, sSource.data(), sSource.size(), sDest, aRoom,
                                                    &sResult.mConsumed, &sResult.mTotal, &sErrors );
    }
    else
    {
        sResult.mStatus = dtlMbConversion( aFrom, aTo, sSource.data(), sSource.size(), sDest, aRoom,
                                           &sResult.mConsumed, &sResult.mTotal, &sErrors );
    }
    if( aWithBuffer )
    {
        sResult.mStored.assign( sBuffer.data(), aRoom > 0 ? aRoom : 0 );
    }
    if( sErrors.Depth() > 0 )
    {
        sResult.mCode = sErrors.Code();
        sResult.mMessage = sErrors.Message();
        sResult.mDetail = stlGetLastDetailErrorMessage( &sErrors.mStack ) != NULL
                          ? stlGetLastDetailErrorMessage( &sErrors.mStack ) : "";
    }
    return sResult;
}

/* The whole conversion, with room for all of it. */
std::string ConvertAll( stlUInt32 aFrom, stlUInt32 aTo, const std::string & aSource, Converted * aResult = NULL )
{
    Converted sResult = Convert( aFrom, aTo, aSource, aSource.size() * 4 + 8 );

    if( aResult != NULL )
    {
        *aResult = sResult;
    }
    if( sResult.mStatus != STL_SUCCESS )
    {
        return "<failed " + std::to_string( sResult.mCode ) + ">";
    }
    return sResult.mStored.substr( 0, sResult.mTotal );
}

std::string Utf16Of( const std::string & aUtf8 )
{
    Iconv       sIconv( "UTF-16LE", "UTF-8" );
    std::string sText;

    EXPECT_TRUE( sIconv.Convert( aUtf8, &sText ) );
    return sText;
}

std::string Utf32Of( const std::string & aUtf8 )
{
    Iconv       sIconv( "UTF-32LE", "UTF-8" );
    std::string sText;

    EXPECT_TRUE( sIconv.Convert( aUtf8, &sText ) );
    return sText;
}

class ConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv( "VELLUMBASE_HOME", CVT_HOME, 1 );
    }
};

/*
 * Whole texts: what is stored, consumed and counted
 */
struct TextCase
{
    const char * mWhat;
    stlUInt32    mFrom;
    stlUInt32    mTo;
    std::string  mSource;
    stlInt64     mRoom;
    std::string  mStored;
    stlInt64     mConsumed;
    stlInt64     mTotal;
};

const TextCase TEXT_CASES[] =
{
    { "UTF8 to ASCII with room left", DTL_UTF8, DTL_SQL_ASCII, "a\xC3\xA9\xE2\x82\xAC", 4, "a??", 6, 3 },
    { "ASCII to UTF8: NUL and high bytes", DTL_SQL_ASCII, DTL_UTF8, std::string( "A\0\xC3", 3 ), 8, "A??", 3, 3 },
    { "destination exactly filled: all consumed", DTL_SQL_ASCII, DTL_UTF8, "abc", 3, "abc", 3, 3 },
    { "characters that do not fit are counted", DTL_SQL_ASCII, DTL_UTF8, "abcdef", 4, "abcd", 4, 6 },
    { "GB18030 to ASCII", DTL_GB18030, DTL_SQL_ASCII, "a\x81\x30\x81\x30" "b", 8, "a?b", 6, 3 },
    { "GB18030 to ASCII, cut at the end", DTL_GB18030, DTL_SQL_ASCII, "a\x81\x30", 8, "a?", 3, 2 },
    { "UHC to ASCII", DTL_UHC, DTL_SQL_ASCII, "\xB0\xA1" "z", 8, "?z", 3, 2 },
    { "UTF8 to UTF-16 into 3 bytes", DTL_UTF8, AS_UNICODE( DTL_UNICODE_UTF16 ), "ab", 3,
      std::string( "a\0", 2 ), 1, 4 },
    { "ASCII to UTF-32", DTL_SQL_ASCII, AS_UNICODE( DTL_UNICODE_UTF32 ), "a\xC3", 8,
      std::string( "a\0\0\0?\0\0\0", 8 ), 2, 8 },
    { "UHC to UTF8", DTL_UHC, DTL_UTF8, "\xB0\xA1" "a", 4, "\xEA\xB0\x80" "a", 3, 4 },
    { "UTF8 to UHC", DTL_UTF8, DTL_UHC, "\xEA\xB0\x80" "a", 3, "\xB0\xA1" "a", 4, 3 },
    /* a character that does not fit ends the storing, later ones are only counted */
    { "no character after one that did not fit", DTL_UTF8, DTL_UHC, "\xEA\xB0\x80" "a", 1, "", 0, 3 },
    { "UTF8 to GB18030, four-byte code", DTL_UTF8, DTL_GB18030, "\xC2\x80", 4, "\x81\x30\x81\x30", 2, 4 },
    { "GB18030 two-byte code into the supplementary plane", DTL_GB18030, DTL_UTF8, "\xFE\x51", 4,
      "\xF0\xA0\x82\x87", 2, 4 },
    { "GB18030 first supplementary code", DTL_GB18030, DTL_UTF8, "\x90\x30\x81\x30" "a", 5,
      "\xF0\x90\x80\x80" "a", 5, 5 },
    { "GB18030 last code", DTL_GB18030, DTL_UTF8, "\xE3\x32\x9A\x35", 4, "\xF4\x8F\xBF\xBF", 4, 4 },
    { "UTF8 U+10FFFF to GB18030", DTL_UTF8, DTL_GB18030, "\xF4\x8F\xBF\xBF", 4, "\xE3\x32\x9A\x35", 4, 4 },
    { "GB18030 emoji to UTF-16 pair", DTL_GB18030, AS_UNICODE( DTL_UNICODE_UTF16 ), "\x94\x39\xFC\x36", 4,
      std::string( "\x3D\xD8\x00\xDE", 4 ), 4, 4 },
    { "UTF-16 pair to GB18030", AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_GB18030, std::string( "\x00\xD8\x00\xDC", 4 ),
      4, "\x90\x30\x81\x30", 4, 4 },
    { "UTF-16 pair into too little room", AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_GB18030,
      std::string( "\xFF\xDB\xFF\xDF", 4 ), 3, "", 0, 4 },
    { "GB18030 emoji to ASCII", DTL_GB18030, DTL_SQL_ASCII, "\x94\x39\xFC\x36" "b", 2, "?b", 5, 2 },
    { "UTF8 emoji to UHC", DTL_UTF8, DTL_UHC, "\xF0\x9F\x98\x80", 2, "?", 4, 1 },
    { "UTF-16 pair to UTF8", AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_UTF8, std::string( "\x3D\xD8\x00\xDE", 4 ), 4,
      "\xF0\x9F\x98\x80", 4, 4 },
    { "lone low surrogate to ASCII", AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_SQL_ASCII,
      std::string( "\x00\xDE", 2 ), 2, "?", 2, 1 },
    { "UTF-32 to UHC", AS_UNICODE( DTL_UNICODE_UTF32 ), DTL_UHC, std::string( "\x00\xAC\x00\x00" "a\0\0\0", 8 ), 3,
      "\xB0\xA1" "a", 8, 3 },
};

TEST_F( ConversionTest, StoredCharactersConsumedBytesAndTotal )
{
    for( const TextCase & sCase : TEXT_CASES )
    {
        Converted sResult = Convert( sCase.mFrom, sCase.mTo, sCase.mSource, sCase.mRoom );

        SCOPED_TRACE( sCase.mWhat );
        ASSERT_EQ( sResult.mStatus, STL_SUCCESS ) << sResult.mMessage;
        EXPECT_EQ( Hex( sResult.mStored.substr( 0, sCase.mStored.size() ) ), Hex( sCase.mStored ) );
        /* nothing written past the stored characters */
        EXPECT_EQ( sResult.mStored.substr( sCase.mStored.size() ),
                   std::string( sCase.mRoom - sCase.mStored.size(), (char)0xEE ) );
        EXPECT_EQ( sResult.mConsumed, sCase.mConsumed );
        EXPECT_EQ( sResult.mTotal, sCase.mTotal );

        /* without a destination nothing is stored, nothing consumed, the total the same */
        Converted sCount = Convert( sCase.mFrom, sCase.mTo, sCase.mSource, sCase.mRoom, false );
        ASSERT_EQ( sCount.mStatus, STL_SUCCESS );
        EXPECT_EQ( sCount.mConsumed, 0 );
        EXPECT_EQ( sCount.mTotal, sCase.mTotal );
    }
}

struct FailureCase
{
    const char * mWhat;
    stlUInt32    mFrom;
    stlUInt32    mTo;
    std::string  mSource;
    stlInt32     mCode;
    const char * mMessage;      /* NULL: not checked */
};

const FailureCase FAILURE_CASES[] =
{
    { "UHC to GB18030", DTL_UHC, DTL_GB18030, "a", 12001,
      "not implemented feature, in a function dtsConversionNotApplicable()" },
    { "UTF8 to UTF8", DTL_UTF8, DTL_UTF8, "a", 12001, NULL },
    { "ASCII to ASCII", DTL_SQL_ASCII, DTL_SQL_ASCII, "a", 12001, NULL },
    { "bad UTF-8 lead", DTL_UTF8, DTL_UHC, "a\x80", 12121, NULL },
    { "overlong UTF-8", DTL_UTF8, DTL_GB18030, "\xC0\x80", 12121, NULL },
    { "UTF-8 surrogate", DTL_UTF8, DTL_UHC, "\xED\xA0\x80", 12121, NULL },
    { "UTF-8 cut by the end", DTL_UTF8, AS_UNICODE( DTL_UNICODE_UTF16 ), "ab\xE4\xB8", 12121, NULL },
    { "UTF-8 bad lead to ASCII", DTL_UTF8, DTL_SQL_ASCII, "\xBF", 12121, NULL },
    { "UHC bad trail", DTL_UHC, DTL_UTF8, "\xB0\x30", 12121, NULL },
    { "UHC lone 0x80", DTL_UHC, DTL_UTF8, "\x80", 12121, NULL },
    { "UHC cut by the end", DTL_UHC, AS_UNICODE( DTL_UNICODE_UTF32 ), "a\xB0", 12121, NULL },
    { "GB18030 bad trail", DTL_GB18030, DTL_UTF8, "\x81\x7F", 12121, NULL },
    { "GB18030 cut four-byte code", DTL_GB18030, DTL_UTF8, "\x81\x30\x81", 12121, NULL },
    { "GB18030 bad trail to ASCII", DTL_GB18030, DTL_SQL_ASCII, "\x81\x7F", 12121, NULL },
    { "GB18030 just past the last code", DTL_GB18030, DTL_UTF8, "\xE3\x32\x9A\x36", 12121, NULL },
    { "GB18030 past the last code to UTF-16", DTL_GB18030, AS_UNICODE( DTL_UNICODE_UTF16 ), "\xFE\x39\xFE\x39",
      12121, NULL },
    { "GB18030 past the last code to ASCII", DTL_GB18030, DTL_SQL_ASCII, "a\xE3\x33\x81\x30", 12121, NULL },
    { "GB18030 cut where no code begins", DTL_GB18030, DTL_SQL_ASCII, "a\xE3\x32\x9B", 12121, NULL },
    { "lone low surrogate to UTF8", AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_UTF8, std::string( "\x00\xDE", 2 ), 12121,
      NULL },
    { "lone high surrogate at the end", AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_UHC,
      std::string( "a\0\x3D\xD8", 4 ), 12121, NULL },
    { "high surrogate without a low one", AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_SQL_ASCII,
      std::string( "\x3D\xD8" "a\0", 4 ), 12121, NULL },
    { "UTF-32 of 5 bytes", AS_UNICODE( DTL_UNICODE_UTF32 ), DTL_UTF8, std::string( "a\0\0\0b", 5 ), 12121, NULL },
    { "UTF-16 of 3 bytes", AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_SQL_ASCII, std::string( "a\0b", 3 ), 12121, NULL },
    { "UTF-32 above U+10FFFF", AS_UNICODE( DTL_UNICODE_UTF32 ), DTL_UTF8, std::string( "\x00\x00\x11\x00", 4 ),
      12121, NULL },
    /* 0x410000 has the low 21 bits of U+10000: it must not become that character */
    { "UTF-32 beyond 21 bits", AS_UNICODE( DTL_UNICODE_UTF32 ), DTL_UTF8, std::string( "\x00\x00\x41\x00", 4 ),
      12121, NULL },
    { "UTF-32 beyond 21 bits to GB18030", AS_UNICODE( DTL_UNICODE_UTF32 ), DTL_GB18030,
      std::string( "\x41\x00\x00\x80", 4 ), 12121, NULL },
    { "encoding 0 into a set", AS_UNICODE( 0 ), DTL_UTF8, "ab", 12001,
      "not implemented feature, in a function dtsUnicodeConversionNotApplicable()" },
    { "encoding 3 into a set", AS_UNICODE( 3 ), DTL_UHC, "abcd", 12176,
      "internal error, in a function dtsConversionUnicodeToUhc()" },
    { "encoding -1 into a set", AS_UNICODE( -1 ), DTL_SQL_ASCII, "abcd", 12176, NULL },
    { "encoding 0 from UTF8", DTL_UTF8, AS_UNICODE( 0 ), "ab", 12176,
      "internal error, in a function dtsConversionUtf8ToUnicode()" },
    { "encoding 3 from UHC", DTL_UHC, AS_UNICODE( 3 ), "ab", 12176,
      "internal error, in a function dtsConversionUhcToUnicode()" },
    { "source set 4", 4, DTL_UTF8, "ab", 12129, NULL },
    { "destination set 4", DTL_UTF8, 4, "ab", 12129, NULL },
    { "destination set 4 from UTF-16", AS_UNICODE( DTL_UNICODE_UTF16 ), 4, "ab", 12129, NULL },
    { "source set 9 into UTF-16", 9, AS_UNICODE( DTL_UNICODE_UTF16 ), "ab", 12129, NULL },
};

TEST_F( ConversionTest, InvalidInputFailsWithoutTouchingTheCounts )
{
    for( const FailureCase & sCase : FAILURE_CASES )
    {
        Converted sResult = Convert( sCase.mFrom, sCase.mTo, sCase.mSource, 16 );

        SCOPED_TRACE( sCase.mWhat );
        EXPECT_EQ( sResult.mStatus, STL_FAILURE );
        EXPECT_EQ( sResult.mCode, sCase.mCode ) << sResult.mMessage;
        if( sCase.mMessage != NULL )
        {
            EXPECT_EQ( sResult.mMessage, sCase.mMessage );
        }
        EXPECT_EQ( sResult.mConsumed, -1 );
        EXPECT_EQ( sResult.mTotal, -1 );

        /* the same where nothing is stored and the text is only counted */
        for( bool sWithBuffer : { true, false } )
        {
            Converted sCounted = Convert( sCase.mFrom, sCase.mTo, sCase.mSource, 0, sWithBuffer );
            EXPECT_EQ( sCounted.mStatus, STL_FAILURE ) << "counted, buffer " << sWithBuffer;
            EXPECT_EQ( sCounted.mCode, sCase.mCode ) << "counted, buffer " << sWithBuffer;
        }
    }
}

/*
 * UTF-8 into UTF-16 and UTF-32 with every room: what no longer fits is
 * only counted, and the count is the length of the whole conversion; the
 * stored characters are its start.  Text of one-, two-, three- and
 * four-byte characters, then a character cut and a byte that starts none.
 */
TEST_F( ConversionTest, CountedRestOfUtf8IsTheWholeConversionsLength )
{
    std::string sText;
    for( int i = 0; i < 40; i++ )
    {
        sText += ( i % 4 == 0 ) ? "a" : ( i % 4 == 1 ) ? "\xC3\xA9" : ( i % 4 == 2 ) ? "\xED\x95\x9C" : "\xF0\x9F\x98\x80";
    }

    for( dtlUnicodeEncoding sEncoding : { DTL_UNICODE_UTF16, DTL_UNICODE_UTF32 } )
    {
        Converted   sWhole;
        std::string sAll = ConvertAll( DTL_UTF8, AS_UNICODE( sEncoding ), sText, &sWhole );

        ASSERT_EQ( sWhole.mStatus, STL_SUCCESS );
        if( sEncoding == DTL_UNICODE_UTF16 )
        {
            EXPECT_EQ( Hex( sAll ), Hex( Utf16Of( sText ) ) );
        }
        for( stlInt64 sRoom = 0; sRoom <= (stlInt64)sAll.size() + 2; sRoom++ )
        {
            SCOPED_TRACE( ::testing::Message() << "encoding " << sEncoding << ", room " << sRoom );
            Converted sPart = Convert( DTL_UTF8, AS_UNICODE( sEncoding ), sText, sRoom );
            ASSERT_EQ( sPart.mStatus, STL_SUCCESS );
            EXPECT_EQ( sPart.mTotal, sWhole.mTotal );
            /* what was stored is the conversion of what was consumed, a start of the whole */
            std::string sStored = ConvertAll( DTL_UTF8, AS_UNICODE( sEncoding ), sText.substr( 0, sPart.mConsumed ) );
            EXPECT_LE( (stlInt64)sStored.size(), sRoom );
            EXPECT_EQ( Hex( sPart.mStored.substr( 0, sStored.size() ) ), Hex( sAll.substr( 0, sStored.size() ) ) );
            Converted sCounted = Convert( DTL_UTF8, AS_UNICODE( sEncoding ), sText, sRoom, false );
            EXPECT_EQ( sCounted.mTotal, sWhole.mTotal );

            for( const char * sBad : { "\xF0\x9F\x98", "\xBF" } )
            {
                Converted sFailed = Convert( DTL_UTF8, AS_UNICODE( sEncoding ), sText + sBad + "z", sRoom );
                EXPECT_EQ( sFailed.mStatus, STL_FAILURE );
                EXPECT_EQ( sFailed.mCode, 12121 );
            }
        }
    }
}

/*
 * Whole tables against iconv
 */
void CheckWholeSet( dtlCharacterSetID aSet )
{
    Expectation              sExpect( aSet );
    std::vector<std::string> sCodes = AllCodes( aSet );
    std::string              sText;
    std::string              sExpected;
    stlInt64                 sMapped = 0;
    stlInt32                 sFailures = 0;

    ASSERT_TRUE( sExpect.Usable() ) << "iconv has no " << IconvName( aSet );

    for( const std::string & sCode : sCodes )
    {
        std::string sUtf8 = sExpect.ToUtf8( sCode );
        std::string sOurs = ConvertAll( aSet, DTL_UTF8, sCode );

        sText += sCode;
        sExpected += sUtf8;
        if( sOurs != sUtf8 )
        {
            if( sFailures++ < 10 )
            {
                ADD_FAILURE() << Hex( sCode ) << " -> " << Hex( sOurs ) << " iconv: " << Hex( sUtf8 );
            }
            continue;
        }
        if( sUtf8 != "?" )
        {
            sMapped++;
            /* and back: the code itself, or the two-byte code iconv gives that character */
            std::string sBack = ConvertAll( DTL_UTF8, aSet, sUtf8 );
            std::string sExpectedBack = sExpect.FromUtf8( sUtf8 );
            if( ( sBack != sExpectedBack ) && ( sFailures++ < 10 ) )
            {
                ADD_FAILURE() << Hex( sUtf8 ) << " -> " << Hex( sBack ) << " expected " << Hex( sExpectedBack );
            }
        }
    }
    EXPECT_EQ( sFailures, 0 );
    EXPECT_GT( sMapped, ( aSet == DTL_UHC ) ? 17000 : 63000 );
    ::testing::Test::RecordProperty( "mapped", (int)sMapped );

    /* the same as one text, and through UTF-16 and UTF-32 */
    EXPECT_TRUE( ConvertAll( aSet, DTL_UTF8, sText ) == sExpected );
    EXPECT_TRUE( ConvertAll( aSet, AS_UNICODE( DTL_UNICODE_UTF16 ), sText ) == Utf16Of( sExpected ) );
    EXPECT_TRUE( ConvertAll( aSet, AS_UNICODE( DTL_UNICODE_UTF32 ), sText ) == Utf32Of( sExpected ) );
}

TEST_F( ConversionTest, EveryUhcCodeAgreesWithIconvBothWays )
{
    CheckWholeSet( DTL_UHC );
}

TEST_F( ConversionTest, EveryGb18030CodeAgreesWithIconvBothWays )
{
    CheckWholeSet( DTL_GB18030 );
}

/*
 * The code points of a sweep of U+0080..U+10FFFF: all of them with the
 * full sweeps; otherwise the whole Basic Multilingual Plane (every table
 * of the sets lies there), the first and last 256 of every other plane
 * and every 97th between. Surrogates are never among them.
 */
std::vector<stlUInt32> SweptCodePoints()
{
    std::vector<stlUInt32> sCodes;
    bool                   sFull = FullSweeps();

    for( stlUInt32 sUcs = 0x80; sUcs <= 0x10FFFF; sUcs++ )
    {
        stlUInt32 sInPlane = sUcs & 0xFFFF;

        if( ( sUcs >= 0xD800 ) && ( sUcs <= 0xDFFF ) )
        {
            continue;
        }
        if( sFull || ( sUcs <= 0xFFFF ) || ( sInPlane < 0x100 ) || ( sInPlane > 0xFEFF ) || ( sUcs % 97 == 0 ) )
        {
            sCodes.push_back( sUcs );
        }
    }
    return sCodes;
}

/*
 * Every code point U+0080..U+10FFFF into the set: iconv's code when it
 * has one in the tables, else "?" (never another character), from UTF-8,
 * UTF-16 and UTF-32 alike.
 */
void CheckEveryCodePoint( dtlCharacterSetID aSet )
{
    Expectation sExpect( aSet );
    std::string sText;
    std::string sExpected;
    stlInt64    sMapped = 0;
    stlInt32    sFailures = 0;

    ASSERT_TRUE( sExpect.Usable() );

    for( stlUInt32 sUcs : SweptCodePoints() )
    {
        std::string sUtf8 = Utf8Of( sUcs );
        std::string sCode = sExpect.FromUtf8( sUtf8 );
        std::string sOurs = ConvertAll( DTL_UTF8, aSet, sUtf8 );

        sText += sUtf8;
        sExpected += sCode;
        sMapped += ( sCode != "?" ) ? 1 : 0;
        if( ( sOurs != sCode ) && ( sFailures++ < 10 ) )
        {
            ADD_FAILURE() << "U+" << std::hex << sUcs << " -> " << Hex( sOurs ) << " iconv: " << Hex( sCode );
        }
    }
    EXPECT_EQ( sFailures, 0 );
    EXPECT_GT( sMapped, ( aSet == DTL_UHC ) ? 17000 : 63000 );

    EXPECT_TRUE( ConvertAll( AS_UNICODE( DTL_UNICODE_UTF16 ), aSet, Utf16Of( sText ) ) == sExpected );
    EXPECT_TRUE( ConvertAll( AS_UNICODE( DTL_UNICODE_UTF32 ), aSet, Utf32Of( sText ) ) == sExpected );
}

TEST_F( ConversionTest, EveryCodePointIntoUhcIsIconvsCodeOrReplacement )
{
    CheckEveryCodePoint( DTL_UHC );
}

TEST_F( ConversionTest, EveryCodePointIntoGb18030IsIconvsCodeOrReplacement )
{
    CheckEveryCodePoint( DTL_GB18030 );
}

/*
 * A whole conversion into aRoom bytes: twice the source is a roomy
 * destination (stored without counting the room), the result's own size
 * is not.
 */
void ExpectWhole( stlUInt32 aFrom, stlUInt32 aTo, const std::string & aSource, const std::string & aExpected,
                  size_t aRoom )
{
    Converted sResult = Convert( aFrom, aTo, aSource, aRoom );

    ASSERT_EQ( sResult.mStatus, STL_SUCCESS ) << sResult.mMessage;
    EXPECT_EQ( sResult.mConsumed, (stlInt64)aSource.size() );
    EXPECT_EQ( sResult.mTotal, (stlInt64)aExpected.size() );
    EXPECT_TRUE( sResult.mStored.compare( 0, aExpected.size(), aExpected ) == 0 );
}

/*
 * The supplementary planes whole, as one text each way: GB18030's
 * four-byte codes from 0x90308130 to the last are U+10000..U+10FFFF in
 * order.  iconv is the oracle through UTF-8, UTF-16 and UTF-32, Python's
 * codec the second one; where iconv gives a code point a two-byte code,
 * Python gives its four-byte one.
 */
TEST_F( ConversionTest, SupplementaryPlanesAgreeWithIconvBothWays )
{
    const size_t sCount = 0x100000;
    std::string  sCodes;
    std::string  sUtf32( 4 * sCount, '\0' );
    std::string  sUtf8;
    std::string  sUtf16;
    std::string  sIconvUtf32;
    std::string  sIconvCodes;

    sCodes.reserve( 4 * sCount );
    for( stlUInt32 a = 0x90; a <= 0xE3; a++ )
        for( stlUInt32 b = 0x30; b <= 0x39; b++ )
            for( stlUInt32 c = 0x81; c <= 0xFE; c++ )
                for( stlUInt32 d = 0x30; d <= 0x39; d++ )
                {
                    if( ( ( a << 24 ) | ( b << 16 ) | ( c << 8 ) | d ) <= 0xE3329A35 )
                    {
                        sCodes.append( { (char)a, (char)b, (char)c, (char)d } );
                    }
                }
    for( size_t i = 0; i < sCount; i++ )
    {
        stlUInt32 sUcs = 0x10000 + i;

        memcpy( &sUtf32[4 * i], &sUcs, 4 );
    }
    ASSERT_EQ( sCodes.size(), 4 * sCount );
    ASSERT_TRUE( Iconv( "UTF-8", "UTF-32LE" ).Convert( sUtf32, &sUtf8 ) );
    ASSERT_TRUE( Iconv( "UTF-16LE", "UTF-32LE" ).Convert( sUtf32, &sUtf16 ) );
    ASSERT_TRUE( Iconv( "UTF-32LE", "GB18030" ).Convert( sCodes, &sIconvUtf32 ) );
    ASSERT_TRUE( Iconv( "GB18030", "UTF-32LE" ).Convert( sUtf32, &sIconvCodes ) );
    ASSERT_TRUE( sIconvUtf32 == sUtf32 ) << "iconv does not read the codes as the code points in order";

    /* GB18030 out */
    ExpectWhole( DTL_GB18030, DTL_UTF8, sCodes, sUtf8, 2 * sCodes.size() );
    ExpectWhole( DTL_GB18030, DTL_UTF8, sCodes, sUtf8, sUtf8.size() );
    ExpectWhole( DTL_GB18030, AS_UNICODE( DTL_UNICODE_UTF16 ), sCodes, sUtf16, sUtf16.size() );
    ExpectWhole( DTL_GB18030, AS_UNICODE( DTL_UNICODE_UTF32 ), sCodes, sUtf32, sUtf32.size() );

    /* GB18030 in */
    ExpectWhole( DTL_UTF8, DTL_GB18030, sUtf8, sIconvCodes, 2 * sUtf8.size() );
    ExpectWhole( DTL_UTF8, DTL_GB18030, sUtf8, sIconvCodes, sIconvCodes.size() );
    ExpectWhole( AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_GB18030, sUtf16, sIconvCodes, sIconvCodes.size() );
    ExpectWhole( AS_UNICODE( DTL_UNICODE_UTF32 ), DTL_GB18030, sUtf32, sIconvCodes, sIconvCodes.size() );

    /* Python: the same codes; and iconv's two-byte codes are characters of those code points */
    std::string sPython = RunPython( "import sys\n"
                                     "sys.stdout.buffer.write(''.join(map(chr, range(0x10000, 0x110000)))"
                                     ".encode('gb18030'))\n" );
    ASSERT_TRUE( sPython == sCodes ) << "python3 did not answer, or reads the codes otherwise";

    size_t   sIconvPos = 0;
    stlInt32 sTwoByte = 0;
    for( size_t sPos = 0; ( sPos < sCodes.size() ) && ( sIconvPos < sIconvCodes.size() ); sPos += 4 )
    {
        if( sIconvCodes.compare( sIconvPos, 4, sCodes, sPos, 4 ) == 0 )
        {
            sIconvPos += 4;
            continue;
        }
        std::string sTwo = sIconvCodes.substr( sIconvPos, 2 );
        EXPECT_EQ( Hex( ConvertAll( DTL_GB18030, DTL_UTF8, sTwo ) ), Hex( sUtf8.substr( sPos, 4 ) ) ) << Hex( sTwo );
        sIconvPos += 2;
        sTwoByte++;
    }
    EXPECT_EQ( sIconvPos, sIconvCodes.size() );
    EXPECT_LT( sTwoByte, 16 );
    RecordProperty( "two_byte_codes", sTwoByte );
}

/*
 * A table stores no keys: a character whose key lands on another
 * character's entry must still become its own counterpart: "?" when it has
 * none, GB18030's four-byte code for a supplementary code point.
 */
TEST_F( ConversionTest, CharacterOnAnotherCharactersEntryNeverBecomesThatCharacter )
{
    struct Probe
    {
        dtlCharacterSetID mSet;
        bool              mFromUtf8;
        stlUInt32         mModulus;
        stlUInt32         mFirst;       /* where the search starts: a code point or a key */
    };
    const Probe sProbes[] =
    {
        { DTL_UHC, true, DTS_UTF8_UHC_MODULUS, 0x80 },
        { DTL_GB18030, true, DTS_UTF8_GB18030_MODULUS, 0x10000 },
        /* past the basic plane's four-byte codes, before the supplementary planes': none is a character */
        { DTL_GB18030, false, DTS_GB18030_UTF8_MODULUS, 0x8431A530 },
    };

    for( const Probe & sProbe : sProbes )
    {
        Expectation       sExpect( sProbe.mSet );
        const stlUInt32 * sTable;
        std::string       sFound;

        /* the first conversion loads the tables */
        ASSERT_EQ( ConvertAll( DTL_UTF8, sProbe.mSet, "a" ), "a" );
        sTable = sProbe.mFromUtf8 ? dtsUTF8MbConversionHashList[sProbe.mSet]
                                  : dtsMbUTF8ConversionHashList[sProbe.mSet];
        ASSERT_NE( sTable, nullptr );

        if( sProbe.mFromUtf8 )
        {
            /* a code point whose UTF-8 key hits the entry of another character */
            std::string sExpected;

            for( stlUInt32 sUcs = sProbe.mFirst; ( sUcs <= 0x10FFFF ) && sFound.empty(); sUcs++ )
            {
                std::string sUtf8 = Utf8Of( sUcs );
                stlUInt32   sKey = 0;
                stlUInt32   sExpectedKey = 0;

                if( ( sUcs >= 0xD800 ) && ( sUcs <= 0xDFFF ) )
                {
                    continue;
                }
                for( unsigned char sByte : sUtf8 )
                {
                    sKey = ( sKey << 8 ) | sByte;
                }
                if( sTable[sKey % sProbe.mModulus] == 0 )
                {
                    continue;
                }
                sExpected = sExpect.FromUtf8( sUtf8 );
                for( unsigned char sByte : sExpected )
                {
                    sExpectedKey = ( sExpectedKey << 8 ) | sByte;
                }
                if( sTable[sKey % sProbe.mModulus] != sExpectedKey )
                {
                    sFound = sUtf8;
                }
            }
            ASSERT_FALSE( sFound.empty() );
            EXPECT_EQ( Hex( ConvertAll( DTL_UTF8, sProbe.mSet, sFound ) ), Hex( sExpected ) ) << Hex( sFound );
            EXPECT_EQ( Hex( ConvertAll( AS_UNICODE( DTL_UNICODE_UTF32 ), sProbe.mSet, Utf32Of( sFound ) ) ),
                       Hex( sExpected ) );
        }
        else
        {
            /* a four-byte code on a used entry */
            for( stlUInt32 sKey = sProbe.mFirst; sFound.empty(); sKey++ )
            {
                std::string sCode{ (char)( sKey >> 24 ), (char)( sKey >> 16 ), (char)( sKey >> 8 ), (char)sKey };
                stlInt8     sLength;
                Errors      sErrors;

                if( ( dtlMbStrVerify( DTL_GB18030, sCode.data(), 4, &sLength, &sErrors ) == STL_SUCCESS ) &&
                    ( sTable[sKey % sProbe.mModulus] != 0 ) )
                {
                    sFound = sCode;
                }
            }
            ASSERT_LT( sFound, GB18030_SUPPLEMENTARY_FIRST );
            EXPECT_EQ( sExpect.ToUtf8( sFound ), "?" ) << Hex( sFound );
            EXPECT_EQ( ConvertAll( DTL_GB18030, DTL_UTF8, sFound ), "?" ) << Hex( sFound );
            EXPECT_EQ( ConvertAll( DTL_GB18030, AS_UNICODE( DTL_UNICODE_UTF16 ), sFound ), std::string( "?\0", 2 ) );
        }
    }

    /* a UHC code without a mapping becomes "?" in UTF8, UTF-16 and UTF-32 */
    Expectation sUhc( DTL_UHC );
    std::string sUnmapped;
    for( const std::string & sCode : AllCodes( DTL_UHC ) )
    {
        if( sUhc.ToUtf8( sCode ) == "?" )
        {
            sUnmapped = sCode;
            break;
        }
    }
    ASSERT_FALSE( sUnmapped.empty() );
    EXPECT_EQ( ConvertAll( DTL_UHC, DTL_UTF8, sUnmapped + "a" ), "?a" );
    EXPECT_EQ( ConvertAll( DTL_UHC, AS_UNICODE( DTL_UNICODE_UTF16 ), sUnmapped ), std::string( "?\0", 2 ) );
    EXPECT_EQ( ConvertAll( DTL_UHC, AS_UNICODE( DTL_UNICODE_UTF32 ), sUnmapped ), std::string( "?\0\0\0", 4 ) );
}

/*
 * Piecewise: a caller converts into a small buffer, keeps what was stored
 * and goes on from the consumed offset.  The pieces must add up to the
 * whole conversion: nothing sent twice, nothing skipped.
 */
struct PiecewiseCase
{
    stlUInt32 mFrom;
    stlUInt32 mTo;
    stlInt64  mMaxCharBytes;    /* the largest converted character */
};

const PiecewiseCase PIECEWISE_CASES[] =
{
    { DTL_UHC, DTL_UTF8, 3 },
    { DTL_UTF8, DTL_UHC, 2 },
    { DTL_GB18030, DTL_UTF8, 4 },
    { DTL_UTF8, DTL_GB18030, 4 },
    { DTL_UTF8, DTL_SQL_ASCII, 1 },
    { DTL_SQL_ASCII, DTL_UTF8, 1 },
    { DTL_UTF8, AS_UNICODE( DTL_UNICODE_UTF16 ), 4 },
    { DTL_UHC, AS_UNICODE( DTL_UNICODE_UTF32 ), 4 },
    { DTL_GB18030, AS_UNICODE( DTL_UNICODE_UTF16 ), 4 },
    { AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_GB18030, 4 },
    { AS_UNICODE( DTL_UNICODE_UTF32 ), DTL_UHC, 2 },
    { AS_UNICODE( DTL_UNICODE_UTF16 ), DTL_UTF8, 4 },
};

/* A text of the source form: ASCII, Hangul, Hanja, symbols, and what the set cannot hold. */
std::string PiecewiseSource( stlUInt32 aFrom )
{
    const std::string sUtf8 = "SELECT \xEA\xB0\x80\xEB\x82\x98 \xE4\xB8\xAD\xE6\x96\x87, \xC2\xA7 = \xE2\x82\xAC"
                              "\xF0\x9F\x98\x80\xC3\xA9!\xEF\xBC\xA1";

    switch( aFrom )
    {
        case DTL_UTF8:
            return sUtf8;
        case DTL_SQL_ASCII:
            return "SELECT 1 + \xFF, x";
        case AS_UNICODE( DTL_UNICODE_UTF16 ):
            return Utf16Of( sUtf8 );
        case AS_UNICODE( DTL_UNICODE_UTF32 ):
            return Utf32Of( sUtf8 );
        default:
            /* what the set has of it */
            return ConvertAll( DTL_UTF8, aFrom, sUtf8 );
    }
}

TEST_F( ConversionTest, PiecewiseConversionIntoSmallBuffersSendsEveryCharacterOnce )
{
    for( const PiecewiseCase & sCase : PIECEWISE_CASES )
    {
        std::string sSource = PiecewiseSource( sCase.mFrom );
        Converted   sWhole;
        std::string sExpected = ConvertAll( sCase.mFrom, sCase.mTo, sSource, &sWhole );

        SCOPED_TRACE( std::to_string( sCase.mFrom ) + " -> " + std::to_string( sCase.mTo ) );
        ASSERT_EQ( sWhole.mStatus, STL_SUCCESS ) << sWhole.mMessage;
        ASSERT_EQ( sWhole.mConsumed, (stlInt64)sSource.size() );

        for( stlInt64 sRoom = sCase.mMaxCharBytes; sRoom <= 9; sRoom++ )
        {
            std::string sJoined;
            size_t      sOffset = 0;
            stlInt32    sCalls = 0;

            while( sOffset < sSource.size() )
            {
                std::string sRest = sSource.substr( sOffset );
                Converted   sPiece = Convert( sCase.mFrom, sCase.mTo, sRest, sRoom );
                Converted   sStored;

                ASSERT_EQ( sPiece.mStatus, STL_SUCCESS ) << sPiece.mMessage;
                ASSERT_GT( sPiece.mConsumed, 0 ) << "no progress with room " << sRoom;
                /* what was stored is the conversion of the consumed bytes, and no more */
                std::string sPrefix = ConvertAll( sCase.mFrom, sCase.mTo, sRest.substr( 0, sPiece.mConsumed ),
                                                  &sStored );
                ASSERT_LE( (stlInt64)sPrefix.size(), sRoom );
                EXPECT_EQ( Hex( sPiece.mStored.substr( 0, sPrefix.size() ) ), Hex( sPrefix ) );
                EXPECT_EQ( sPiece.mStored.substr( sPrefix.size() ),
                           std::string( sRoom - sPrefix.size(), (char)0xEE ) );
                /* the stored part leaves less room than the next character needs, unless all went */
                EXPECT_EQ( sPiece.mTotal, (stlInt64)ConvertAll( sCase.mFrom, sCase.mTo, sRest ).size() );
                sJoined += sPrefix;
                sOffset += sPiece.mConsumed;
                sCalls++;
            }
            EXPECT_EQ( Hex( sJoined ), Hex( sExpected ) ) << "room " << sRoom;
            EXPECT_GE( sCalls, (stlInt32)( sExpected.size() / sRoom ) );
        }
    }
}

/*
 * One-character Unicode functions
 */
TEST( UnicodeCharacterTest, OneCharacterFunctionsReportConsumedAndNeeded )
{
    const stlUInt16 sPair[] = { 0xD83D, 0xDE00 };
    const stlUInt32 sWide = 0x1F600;
    stlUInt8        sOut[8];
    stlInt64        sConsumed;
    stlInt64        sNeeded;
    Errors          sErrors;

    /* UTF-8 to UTF-16: a pair needs 4 bytes; 3 bytes of room hold one unit only, so nothing */
    ASSERT_EQ( dtsUtf8ToUtf16( "\xF0\x9F\x98\x80", 4, sOut, 3, &sConsumed, &sNeeded, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sConsumed, 0 );
    EXPECT_EQ( sNeeded, 4 );
    ASSERT_EQ( dtsUtf8ToUtf16( "\xF0\x9F\x98\x80", 4, sOut, 4, &sConsumed, &sNeeded, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sConsumed, 4 );
    EXPECT_EQ( memcmp( sOut, sPair, 4 ), 0 );
    EXPECT_EQ( dtsUtf8ToUtf32( "\xF0\x9F\x98", 3, sOut, 8, &sConsumed, &sNeeded, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );

    /* UTF-16 to UTF-8: consumed whether or not the output fits */
    ASSERT_EQ( dtsUtf16ToUtf8( sPair, 4, sOut, 2, &sConsumed, &sNeeded, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sConsumed, 4 );
    EXPECT_EQ( sNeeded, 4 );
    EXPECT_EQ( dtsUtf16ToUtf8( sPair, 2, sOut, 8, &sConsumed, &sNeeded, &sErrors ), STL_FAILURE );

    /* UTF-32 to UTF-8: consumed only when stored */
    ASSERT_EQ( dtsUtf32ToUtf8( &sWide, 4, sOut, 3, &sConsumed, &sNeeded, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sConsumed, 0 );
    EXPECT_EQ( sNeeded, 4 );
    ASSERT_EQ( dtsUtf32ToUtf8( &sWide, 4, sOut, 4, &sConsumed, &sNeeded, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sConsumed, 4 );
    EXPECT_EQ( memcmp( sOut, "\xF0\x9F\x98\x80", 4 ), 0 );

    /* the slots without a function */
    EXPECT_EQ( dtsUnicodeConversionFuncList[1 * 3 + 2]( sPair, 4, sOut, 8, &sConsumed, &sNeeded, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "not implemented feature, in a function dtsUnicodeConversionNotApplicable()" );
    EXPECT_EQ( dtsUnicodeToMbConversionNotApplicable( DTL_UNICODE_UTF16, sPair, 4, (stlChar *)sOut, 8, &sConsumed,
                                                      &sNeeded, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "not implemented feature, in a function dtsUnicodeToMbConversionNotApplicable()" );
}

/*
 * Loading the libraries.  These run in a fresh process of their own
 * (the library slots are process-wide and are never emptied).
 */
int MissingLibraryScenario()
{
    const std::string sMissing = "/nonexistent-vellumbase-home";
    Converted         sResult;

    setenv( "VELLUMBASE_HOME", sMissing.c_str(), 1 );
    sResult = Convert( DTL_UHC, DTL_UTF8, "\xB0\xA1", 8 );
    if( ( sResult.mStatus != STL_FAILURE ) || ( sResult.mCode != 11087 ) ||
        ( sResult.mMessage != "failed to open library (" + sMissing + "/lib/libvellumbasecvtUHC_64.so)" ) ||
        ( sResult.mConsumed != -1 ) || ( sResult.mTotal != -1 ) )
    {
        fprintf( stderr, "missing home: %d %s\n", sResult.mCode, sResult.mMessage.c_str() );
        return 1;
    }
    /* the sets that need no table go on working */
    if( ConvertAll( DTL_UTF8, DTL_SQL_ASCII, "a\xC3\xA9" ) != "a?" )
    {
        fprintf( stderr, "UTF8 to ASCII failed\n" );
        return 2;
    }
    /* without the variable the loader's search path is tried */
    unsetenv( "VELLUMBASE_HOME" );
    sResult = Convert( DTL_UTF8, DTL_GB18030, "\xE4\xB8\xAD", 8 );
    if( ( sResult.mCode != 11087 ) || ( sResult.mMessage != "failed to open library (libvellumbasecvtGB18030_64.so)" ) )
    {
        fprintf( stderr, "no home: %d %s\n", sResult.mCode, sResult.mMessage.c_str() );
        return 3;
    }
    /* a home of 4096 characters does not fit */
    setenv( "VELLUMBASE_HOME", std::string( 4096, 'h' ).c_str(), 1 );
    if( Convert( DTL_UHC, DTL_UTF8, "\xB0\xA1", 8 ).mCode != 11027 )
    {
        fprintf( stderr, "long home not refused\n" );
        return 4;
    }
    /* libraries that load but lack a table, or whose tables are short */
    setenv( "VELLUMBASE_HOME", CVT_BROKEN_HOME.c_str(), 1 );
    sResult = Convert( DTL_UHC, DTL_UTF8, "\xB0\xA1", 8 );
    if( ( sResult.mCode != 11089 ) || ( sResult.mMessage != "failed to get symbol address (DTS_UHC_UTF8_HASH)" ) )
    {
        fprintf( stderr, "missing symbol: %d %s\n", sResult.mCode, sResult.mMessage.c_str() );
        return 5;
    }
    sResult = Convert( DTL_GB18030, DTL_UTF8, "\xB0\xA1", 8 );
    if( ( sResult.mCode != 12176 ) ||
        ( sResult.mMessage != "internal error, in a function dtsOpenConversionLibrary()" ) ||
        ( sResult.mDetail != "DTS_UTF8_GB18030_HASH has fewer than 202049 entries" ) )
    {
        fprintf( stderr, "short table: %d %s: %s\n", sResult.mCode, sResult.mMessage.c_str(),
                 sResult.mDetail.c_str() );
        return 6;
    }
    /* every entry is checked when the library is loaded */
    setenv( "VELLUMBASE_HOME", CVT_BAD_ENTRY_HOME.c_str(), 1 );
    sResult = Convert( DTL_UTF8, DTL_UHC, "a", 8 );
    if( ( sResult.mCode != 12176 ) || ( sResult.mDetail != "DTS_UHC_UTF8_HASH[2] = 0xFF is no character of UTF8" ) )
    {
        fprintf( stderr, "bad entry: %d %s: %s\n", sResult.mCode, sResult.mMessage.c_str(), sResult.mDetail.c_str() );
        return 9;
    }
    /* once the home is right, the next conversion loads them */
    setenv( "VELLUMBASE_HOME", CVT_HOME, 1 );
    if( ( ConvertAll( DTL_UHC, DTL_UTF8, "\xB0\xA1" ) != "\xEA\xB0\x80" ) ||
        ( ConvertAll( DTL_UTF8, DTL_GB18030, "\xE4\xB8\xAD" ) != "\xD6\xD0" ) )
    {
        fprintf( stderr, "not loaded after the home was set right\n" );
        return 7;
    }
    /* and keeps them */
    setenv( "VELLUMBASE_HOME", sMissing.c_str(), 1 );
    if( ConvertAll( DTL_UTF8, DTL_UHC, "\xEA\xB0\x80" ) != "\xB0\xA1" )
    {
        fprintf( stderr, "the loaded library was not kept\n" );
        return 8;
    }
    return 0;
}

TEST( ConversionLibraryDeathTest, MissingLibraryFailsUntilTheHomeIsRight )
{
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    EXPECT_EXIT( exit( MissingLibraryScenario() ), ::testing::ExitedWithCode( 0 ), "" );
}

/* Many threads meet the first use at once: each gets the whole tables. */
int FirstUseScenario()
{
    const std::string        sUtf8 = "\xEA\xB0\x80\xE4\xB8\xAD\xE6\x96\x87";
    std::vector<std::thread> sThreads;
    std::vector<std::string> sResults( 16 );
    std::string              sExpected[2];
    Iconv                    sToUhc( "UHC", "UTF-8" );
    Iconv                    sToGb18030( "GB18030", "UTF-8" );

    if( !sToUhc.Convert( sUtf8, &sExpected[0] ) || !sToGb18030.Convert( sUtf8, &sExpected[1] ) )
    {
        return 3;
    }
    setenv( "VELLUMBASE_HOME", CVT_HOME, 1 );
    for( size_t i = 0; i < sResults.size(); i++ )
    {
        sThreads.emplace_back( [i, &sUtf8, &sResults]()
        {
            dtlCharacterSetID sSet = ( i % 2 == 0 ) ? DTL_UHC : DTL_GB18030;
            sResults[i] = ConvertAll( DTL_UTF8, sSet, sUtf8 );
        } );
    }
    for( std::thread & sThread : sThreads )
    {
        sThread.join();
    }
    for( size_t i = 0; i < sResults.size(); i++ )
    {
        if( sResults[i] != sExpected[i % 2] )
        {
            fprintf( stderr, "thread %zu: %s\n", i, Hex( sResults[i] ).c_str() );
            return 1;
        }
    }
    return 0;
}

TEST( ConversionLibraryDeathTest, FirstUseFromManyThreadsLoadsOnce )
{
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    EXPECT_EXIT( exit( FirstUseScenario() ), ::testing::ExitedWithCode( 0 ), "" );
}

} // namespace
