/*
 * ztqDictNameTest.cpp: dictionary names as listings and messages show them
 * (control characters escaped) and the room their fields leave.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqDictionary.h>

namespace
{

TEST( DictNameTest, ControlCharactersAreShownEscapedAndOtherBytesAsTheyAre )
{
    struct Case
    {
        const char * mName;
        const char * mShown;
    };
    const Case sCases[] = {
        { "",                        "" },
        { "ITEMS",                   "ITEMS" },
        { "a\x1b[31mb",              "a\\x1b[31mb" },
        { "\x07",                    "\\x07" },
        { "\x01\x1f",                "\\x01\\x1f" },
        { "del\x7f",                 "del\\x7f" },
        { "\t\n\r",                  "\\x09\\x0a\\x0d" },
        /* ordinary UTF-8 stays, the C1 controls U+0080..U+009F do not */
        { "caf\xc3\xa9",             "caf\xc3\xa9" },
        { "\xc2\xa0x",               "\xc2\xa0x" },
        { "\xc2\x80\xc2\x9b[2J",     "\\xc2\\x80\\xc2\\x9b[2J" },
        { "\xc2\x9f",                "\\xc2\\x9f" },
        /* a lone lead byte is no C1 control */
        { "\xc2",                    "\xc2" },
        { "\xc2\x7f",                "\xc2\\x7f" },
        { "\xe2\x82\xac",            "\xe2\x82\xac" },
        /* a backslash is an ordinary byte */
        { "a\\x1b",                  "a\\x1b" },
        { "q\"t",                    "q\"t" },
    };

    for( const Case & sCase : sCases )
    {
        char sShown[ZTQ_DICT_SHOWN_NAME_SIZE];
        char sAgain[ZTQ_DICT_SHOWN_NAME_SIZE];

        ztqEscapeDisplayName( sCase.mName, sShown, sizeof( sShown ) );
        EXPECT_STREQ( sShown, sCase.mShown ) << sCase.mName;

        /* shown text holds no control character: showing it again changes nothing */
        ztqEscapeDisplayName( sShown, sAgain, sizeof( sAgain ) );
        EXPECT_STREQ( sAgain, sShown ) << sCase.mName;
    }
}

/* C2 80..C2 9F spell a C1 control only in UTF-8; in UHC and GB18030 they are a character. */
TEST( DictNameTest, TwoByteCharactersOfUhcAndGb18030AreShownAsTheyAre )
{
    struct Case
    {
        dtlCharacterSetID mCharSet;
        const char *      mName;
        const char *      mShown;
    };
    const Case sCases[] = {
        { DTL_UTF8,      "\xc2\x81",        "\\xc2\\x81" },
        { DTL_SQL_ASCII, "\xc2\x9b",        "\\xc2\\x9b" },
        { DTL_UHC,       "\xc2\x81",        "\xc2\x81" },
        { DTL_UHC,       "\xc2\x9f\x1b",    "\xc2\x9f\\x1b" },
        { DTL_GB18030,   "\xc2\x80" "a",     "\xc2\x80" "a" },
        { DTL_GB18030,   "\x81\xc2\x80\x7f", "\x81\xc2\x80\\x7f" },
    };
    const dtlCharacterSetID sSaved = gZtqCharacterSet;

    for( const Case & sCase : sCases )
    {
        char sShown[ZTQ_DICT_SHOWN_NAME_SIZE];

        gZtqCharacterSet = sCase.mCharSet;
        ztqEscapeDisplayName( sCase.mName, sShown, sizeof( sShown ) );
        EXPECT_STREQ( sShown, sCase.mShown ) << sCase.mName << " in set " << sCase.mCharSet;
    }
    gZtqCharacterSet = sSaved;
}

TEST( DictNameTest, ShownNameIsCutBeforeWhatDoesNotFitNeverInsideAnEscape )
{
    struct Case
    {
        const char * mName;
        stlSize      mSize;
        const char * mShown;
    };
    const Case sCases[] = {
        { "abc",          1, "" },
        { "abc",          3, "ab" },
        { "abc",          4, "abc" },
        { "ab\x1b" "cd",  5, "ab" },
        { "ab\x1b" "cd",  6, "ab" },
        { "ab\x1b" "cd",  7, "ab\\x1b" },
        { "ab\x1b" "cd",  8, "ab\\x1bc" },
        { "\xc2\x9b",     8, "" },
        { "\xc2\x9b",     9, "\\xc2\\x9b" },
        /* a character the room cuts is left out whole */
        { "a\xed\x95\x9c", 4, "a" },
        { "a\xed\x95\x9c", 5, "a\xed\x95\x9c" },
        { "\x1b\xed\x95\x9c", 7, "\\x1b" },
    };

    const dtlCharacterSetID sSaved = gZtqCharacterSet;

    gZtqCharacterSet = DTL_UTF8;
    for( const Case & sCase : sCases )
    {
        char sShown[16];

        memset( sShown, '#', sizeof( sShown ) );
        ztqEscapeDisplayName( sCase.mName, sShown, sCase.mSize );
        EXPECT_STREQ( sShown, sCase.mShown ) << sCase.mName << " in " << sCase.mSize;
        /* nothing is written past the given size */
        for( stlSize i = sCase.mSize; i < sizeof( sShown ); i++ )
        {
            EXPECT_EQ( sShown[i], '#' ) << sCase.mName << " in " << sCase.mSize;
        }
    }
    gZtqCharacterSet = sSaved;
}

TEST( DictNameTest, FieldsHoldTheDictionarysLongestNameInEveryForm )
{
    const std::string sLongest( ZTQ_DICT_NAME_MAX, '\x1b' );
    const std::string sQuotes( ZTQ_DICT_NAME_MAX, '"' );
    char              sQuoted[ZTQ_DICT_QUOTED_NAME_SIZE];
    char              sShown[ZTQ_DICT_SHOWN_NAME_SIZE];

    EXPECT_EQ( ZTQ_DICT_NAME_MAX, 128 );
    EXPECT_GT( ZTQ_DICT_NAME_SIZE, ZTQ_DICT_NAME_MAX );

    /* every byte a quote: doubled, it still fits its field */
    stlStrncpy( sQuoted, sQuotes.c_str(), ZTQ_DICT_NAME_SIZE );
    ztqDoubleQuotes( sQuoted, sizeof( sQuoted ), '"' );
    EXPECT_EQ( std::string( sQuoted ), std::string( 2 * ZTQ_DICT_NAME_MAX, '"' ) );

    /* every byte a control character: escaped, it is shown whole */
    ztqEscapeDisplayName( sLongest.c_str(), sShown, sizeof( sShown ) );
    std::string sExpected;
    for( int i = 0; i < ZTQ_DICT_NAME_MAX; i++ )
    {
        sExpected += "\\x1b";
    }
    EXPECT_EQ( std::string( sShown ), sExpected );
}

} // namespace
