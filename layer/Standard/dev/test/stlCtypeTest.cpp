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
