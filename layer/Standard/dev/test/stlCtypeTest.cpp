#include <gtest/gtest.h>

#include <clocale>
#include <cctype>

#include <stl.h>

// Every byte is classified as the C library classifies it in the "C" locale,
// and no byte above 0x7F belongs to any class.
TEST( stlCtype, MatchesTheCLibraryInTheCLocale )
{
    ASSERT_NE( setlocale( LC_CTYPE, "C" ), nullptr );

    for( stlInt32 i = 0; i < 256; i++ )
    {
        SCOPED_TRACE( i );
        EXPECT_EQ( stlIsAsciiDigit( i ), isdigit( i ) != 0 );
        EXPECT_EQ( stlIsAsciiLetter( i ), isalpha( i ) != 0 );
        EXPECT_EQ( stlIsAsciiUpper( i ), isupper( i ) != 0 );
        EXPECT_EQ( stlIsAsciiLower( i ), islower( i ) != 0 );
        EXPECT_EQ( stlIsAsciiBlank( i ), isspace( i ) != 0 );
        EXPECT_EQ( stlIsAsciiXDigit( i ), isxdigit( i ) != 0 );
        EXPECT_EQ( stlIsAsciiAlnum( i ), isalnum( i ) != 0 );
    }
}

// A plain char holding a byte of a multibyte character is negative; it must
// be read as that byte, never as an index before the table.
TEST( stlCtype, NegativeCharsAreHighBytes )
{
    const stlChar sText[] = "\xed\x95\x9c" "9";

    EXPECT_FALSE( stlIsAsciiLetter( sText[0] ) );
    EXPECT_FALSE( stlIsAsciiDigit( sText[1] ) );
    EXPECT_FALSE( stlIsAsciiBlank( sText[2] ) );
    EXPECT_TRUE( stlIsAsciiDigit( sText[3] ) );
}

TEST( stlCtype, ArraySizeCountsElements )
{
    static const stlInt32 sRows[] = { 4, 5, 6 };
    static const stlChar * const sNames[] = { "a", "b" };

    EXPECT_EQ( STL_ARRAY_SIZE( sRows ), 3 );
    EXPECT_EQ( STL_ARRAY_SIZE( sNames ), 2 );
}

// UTF-16 and UTF-32 code units are classified whole: a unit whose low byte is
// an ASCII digit or blank is neither.
TEST( stlCtype, WideUnitsDoNotAliasTheirLowByte )
{
    static const struct
    {
        stlUInt32 mUnit;
        stlBool   mDigit;
        stlBool   mBlank;
        stlBool   mLetter;
    } sCases[] = {
        { .mUnit = '7',        .mDigit = STL_TRUE,  .mBlank = STL_FALSE, .mLetter = STL_FALSE },
        { .mUnit = 0x0137,     .mDigit = STL_FALSE, .mBlank = STL_FALSE, .mLetter = STL_FALSE },
        { .mUnit = 0x3000,     .mDigit = STL_FALSE, .mBlank = STL_FALSE, .mLetter = STL_FALSE },
        { .mUnit = 0x0120,     .mDigit = STL_FALSE, .mBlank = STL_FALSE, .mLetter = STL_FALSE },
        { .mUnit = 0x10009,    .mDigit = STL_FALSE, .mBlank = STL_FALSE, .mLetter = STL_FALSE },
        { .mUnit = 0x0141,     .mDigit = STL_FALSE, .mBlank = STL_FALSE, .mLetter = STL_FALSE },
        { .mUnit = 0xFFFFFF41, .mDigit = STL_FALSE, .mBlank = STL_FALSE, .mLetter = STL_FALSE },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mUnit );
        EXPECT_EQ( stlIsAsciiDigit( (stlInt32)sCase.mUnit ), sCase.mDigit );
        EXPECT_EQ( stlIsAsciiBlank( (stlInt32)sCase.mUnit ), sCase.mBlank );
        EXPECT_EQ( stlIsAsciiLetter( (stlInt32)sCase.mUnit ), sCase.mLetter );
    }
}
