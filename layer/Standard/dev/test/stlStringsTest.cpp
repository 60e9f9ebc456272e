/*
 * stlStringsTest.cpp: the printf engine against glibc where both agree,
 * against the engine's own rules where they differ, and the string functions.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <stl.h>
#include <velStdoutCapture.h>

namespace
{

/* Formats through a plain pointer so that the compiler does not vet the
 * format: several rows deliberately use letters glibc does not know. */
std::string StlFormat( const char * aFormat, ... )
{
    char    sBuffer[8192];
    va_list sArgs;

    va_start( sArgs, aFormat );
    int sLen = stlVsnprintf( sBuffer, sizeof( sBuffer ), aFormat, sArgs );
    va_end( sArgs );
    // The result must equal the stored length. strlen stops at the first NUL, so a format that
    // prints a NUL character cannot be checked through this helper.
    EXPECT_EQ( sLen, (int)strlen( sBuffer ) ) << aFormat;
    return std::string( sBuffer );
}

std::string GlibcFormat( const char * aFormat, ... )
{
    char    sBuffer[8192];
    va_list sArgs;

    va_start( sArgs, aFormat );
    vsnprintf( sBuffer, sizeof( sBuffer ), aFormat, sArgs );
    va_end( sArgs );
    return std::string( sBuffer );
}

int StlMeasure( const char * aFormat, ... )
{
    va_list sArgs;

    va_start( sArgs, aFormat );
    // No buffer is passed, so lengths far beyond the 8192 bytes of StlFormat can be checked
    // through this helper.
    int sLen = stlGetVprintfBufferSize( aFormat, sArgs );
    va_end( sArgs );
    return sLen;
}

/* ------------------------------------------------------------------ */
/* Where the engine and glibc agree                                    */
/* ------------------------------------------------------------------ */

TEST( StlSnprintfGlibc, Int32ConversionsMatchGlibc )
{
    // The list leaves out "0" together with "-" or a precision, and precision 0. The two engines
    // differ there, and IntegerRulesThatDifferFromGlibc covers those cases.
    const char * sFormats[] = {
        "%d", "%i", "%5d", "%-5d", "%05d", "%+d", "% d", "%+ d", "%+5d", "%-+6d", "% 05d",
        "%.3d", "%8.3d", "%-8.3d", "%+.4d", "%12.10d", "[%-12d]", "%u", "%10u", "%-10u",
        "%010u", "%.12u", "%x", "%X", "%#x", "%#X", "%8x", "%-8x", "%08x", "%#08x",
        "%#10.6x", "%#-10x", "%o", "%#o", "%#.5o", "%12o", "%#12o", "%-#12o", "%+u", "% x"
    };
    // INT_MIN has no positive counterpart in an int, so its digits cannot be had by simply
    // negating it. The 0 is there for "#", which adds no prefix to it.
    const int sValues[] = { 0, 1, -1, 7, 8, 42, -42, 255, 4096, 65535, -65536, 123456789,
                            INT_MAX, INT_MIN };

    for( const char * sFormat : sFormats )
    {
        for( int sValue : sValues )
        {
            EXPECT_EQ( StlFormat( sFormat, sValue ), GlibcFormat( sFormat, sValue ) )
                << sFormat << " of " << sValue;
        }
    }
}

TEST( StlSnprintfGlibc, LengthLetterLIs64BitAndHIs16Bit )
{
    const char * sLongFormats[] = {
        "%ld", "%li", "%lu", "%lx", "%lX", "%lo", "%20ld", "%-+22ld", "%#lx", "%.25ld",
        "%025ld", "%#24lo", "% ld"
    };
    // UINT32_MAX + 1 has 32 zero bits at the bottom, so an engine that read only half of the
    // argument would print 0.
    const long sLongValues[] = { 0, 1, -1, INT64_MIN, INT64_MAX, (long)UINT32_MAX + 1,
                                 -1000000000000000L, 0x123456789ABCDEFL };
    const char * sShortFormats[] = { "%hd", "%hu", "%hx", "%6hd", "%-7hu", "%#ho", "%+hd" };
    // The values straddle the 16-bit limits: 70000 keeps 70000 - 65536 = 4464, 32768 turns into
    // -32768 under "%hd", and -32769 into 32767.
    const int sShortValues[] = { 0, 1, -1, 70000, 32767, 32768, 65535, -32769, INT_MIN };

    for( const char * sFormat : sLongFormats )
    {
        for( long sValue : sLongValues )
        {
            EXPECT_EQ( StlFormat( sFormat, sValue ), GlibcFormat( sFormat, sValue ) )
                << sFormat << " of " << sValue;
        }
    }
    for( const char * sFormat : sShortFormats )
    {
        // The values go in as int, since a short is promoted to int when passed through "...". The
        // cut to 16 bits is the engine's work.
        for( int sValue : sShortValues )
        {
            EXPECT_EQ( StlFormat( sFormat, sValue ), GlibcFormat( sFormat, sValue ) )
                << sFormat << " of " << sValue;
        }
    }
}

TEST( StlSnprintfGlibc, CharacterStringAndPercentMatchGlibc )
{
    const char * sCharFormats[] = { "%c", "%3c", "%-3c", "[%c]" };
    const char * sStringFormats[] = { "%s", "%10s", "%-10s", "%.3s", "%10.3s", "%-10.3s",
                                      "%.0s", "%.10s", "<%s>" };
    const char * sStrings[] = { "", "abc", "hello world", "a longer string than twenty chars" };

    for( const char * sFormat : sCharFormats )
    {
        // NUL is left out because the length check in StlFormat could not handle it. The "%c" of a
        // NUL is tested through stlPrintf instead.
        for( int sChar : { 'a', 'Z', '~', ' ' } )
        {
            EXPECT_EQ( StlFormat( sFormat, sChar ), GlibcFormat( sFormat, sChar ) ) << sFormat;
        }
    }
    for( const char * sFormat : sStringFormats )
    {
        for( const char * sString : sStrings )
        {
            EXPECT_EQ( StlFormat( sFormat, sString ), GlibcFormat( sFormat, sString ) )
                << sFormat << " of " << sString;
        }
    }
    EXPECT_EQ( StlFormat( "100%% sure, %d%%", 5 ), GlibcFormat( "100%% sure, %d%%", 5 ) );
    EXPECT_EQ( StlFormat( "%s=%d, %s=%ld;", "a", 1, "b", 2L ),
               GlibcFormat( "%s=%d, %s=%ld;", "a", 1, "b", 2L ) );
}

TEST( StlSnprintfGlibc, StarWidthAndPrecisionMatchGlibc )
{
    // A negative width taken from an argument means left alignment, so -5 acts like "%-5".
    const int sWidths[] = { 0, 1, 5, 12, -5, -12 };
    // Precision starts at 1. In C a negative precision counts as not given, while this engine
    // takes it as 0, so such rows would not match.
    const int sPrecisions[] = { 1, 3, 8 };

    for( int sWidth : sWidths )
    {
        for( int sPrecision : sPrecisions )
        {
            // Width 12 with precision 8 gives "   -00000042": eight digits, the sign, then three
            // blanks in front.
            EXPECT_EQ( StlFormat( "%*.*d", sWidth, sPrecision, -42 ),
                       GlibcFormat( "%*.*d", sWidth, sPrecision, -42 ) );
            EXPECT_EQ( StlFormat( "%*.*s", sWidth, sPrecision, "abcdef" ),
                       GlibcFormat( "%*.*s", sWidth, sPrecision, "abcdef" ) );
            EXPECT_EQ( StlFormat( "%*.*f", sWidth, sPrecision, 3.14159 ),
                       GlibcFormat( "%*.*f", sWidth, sPrecision, 3.14159 ) );
        }
    }
}

/* Values chosen so that no precision below cuts an exact tie (the engine
 * rounds ties up, glibc to even) and none needs more than 328 digits. */
const double gGlibcDoubles[] = {
    1.0, -1.0, 0.1, -0.3, 1.0 / 3, 2.0 / 3, 3.14159265358979, -2.718281828459045, 123.456,
    1e-5, 1.5e-10, 6.02214076e23, 1e100, 9007199254740993.0, 12345678901234567890.0,
    0.000123456, 99.99999, 1e15 + 3, 1e22, 7.0e-3, 4.35, 1234.5678
};

TEST( StlSnprintfGlibc, FixedAndExponentFormsMatchGlibc )
{
    // The trailing "|" makes padding on the right visible in a failure message. With "#" the point
    // stays even at precision 0, so 1.0 prints as "1." under "%#.0f".
    const char * sFormats[] = {
        "%e", "%E", "%f", "%F", "%.0e", "%.1e", "%.2e", "%.3e", "%.10e", "%.14E", "%.15e",
        "%.16e", "%.17e", "%.20e", "%.30e", "%.45e", "%.100e", "%.300e", "%.0f", "%.1f",
        "%.2f", "%.3f", "%.10f", "%.17f", "%.20f", "%.30f", "%.45f", "%.100f", "%.300f",
        "%+e", "% f", "%-14.3f|", "%014.3f", "%+014.3e", "%#.0f", "%#.0e", "%#e", "%20.10E",
        "%-+20.5f|", "%+.3f"
    };

    for( const char * sFormat : sFormats )
    {
        for( double sValue : gGlibcDoubles )
        {
            EXPECT_EQ( StlFormat( sFormat, sValue ), GlibcFormat( sFormat, sValue ) )
                << sFormat << " of " << sValue;
        }
    }
}

TEST( StlSnprintfGlibc, ExtremeDoublesMatchGlibc )
{
    struct Case
    {
        const char * mFormat;
        double       mValue;
    };
    // Several rows test the carry: 9.96 becomes "10.0" and gains a digit, and 999.6 becomes
    // "1.00e+03" and raises the exponent. 0.49999999999999994 must stay "0", though adding 0.5 to
    // it in double arithmetic gives 1.
    const Case sCases[] = {
        { "%e", DBL_MAX }, { "%.16e", DBL_MAX }, { "%f", DBL_MAX }, { "%.300f", DBL_MAX },
        { "%e", DBL_MIN }, { "%.16e", DBL_MIN }, { "%.320f", DBL_MIN },
        { "%e", 4.9e-324 }, { "%.16e", 4.9e-324 }, { "%.327e", 4.9e-324 }, { "%.330f", 4.9e-324 },
        { "%.300f", 1e-300 }, { "%.300f", 1e300 }, { "%f", 0.0 }, { "%.3f", -0.0 },
        { "%e", -0.0 + 1e-320 }, { "%.0f", 0.49999999999999994 }, { "%.0f", 1e-7 },
        { "%.3f", 0.0004 }, { "%.3f", 0.0006 }, { "%.1f", 9.96 }, { "%.2e", 999.6 },
        { "%.0f", 999.5000001 }, { "%.400e", 0.1 }, { "%.500f", 0.1 }, { "%.0e", 9.5000001 }
    };

    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( StlFormat( sCase.mFormat, sCase.mValue ), GlibcFormat( sCase.mFormat, sCase.mValue ) )
            << sCase.mFormat << " of " << sCase.mValue;
    }
}

TEST( StlSnprintfGlibc, GeneralFormMatchesGlibcInPositionalRange )
{
    /* Positional values of at least 1 with no more integer digits than the
     * precision print alike; elsewhere the general form has its own text. */
    const char * sFormats[] = { "%g", "%G", "%.3g", "%.10g", "%12g", "%-12g|", "%+g", "%012g" };
    const double sValues[] = { 1.0, 3.14159265, 42.0, 123456.0, 100.0, 1.5, -2.25, 99.5001, 4.35 };

    for( const char * sFormat : sFormats )
    {
        for( double sValue : sValues )
        {
            // With three significant digits, a value with more than three integer digits is
            // positional here and exponential in glibc: 1234.5 gives "1230" against "1.23e+03".
            if( ( strcmp( sFormat, "%.3g" ) == 0 ) && ( fabs( sValue ) >= 1000 ) )
            {
                continue;
            }
            EXPECT_EQ( StlFormat( sFormat, sValue ), GlibcFormat( sFormat, sValue ) )
                << sFormat << " of " << sValue;
        }
    }
}

/* glibc's exact digits tell whether the cut falls on a tie (5 then zeros). */
bool IsExactTie( const char * aConversion, int aPrecision, double aValue )
{
    char   sFormat[32];
    char   sExact[4096];
    char * sDigits;

    // A double has at most 1074 decimals, so 1100 of them show its exact value. The precision
    // asked about must stay below 1100.
    snprintf( sFormat, sizeof( sFormat ), "%%.%d%s", 1100, aConversion );
    // The sign is dropped because it has no bearing on a tie. The buffer holds the 309 integer
    // digits of DBL_MAX along with the decimals.
    snprintf( sExact, sizeof( sExact ), sFormat, fabs( aValue ) );
    sDigits = strchr( sExact, '.' );
    if( sDigits == NULL )
    {
        return false;
    }
    /* Position of the first cut digit after the point. */
    sDigits += 1 + aPrecision;
    // For 0.125 at precision 2 the first cut digit is the 5, and the zeros after it make a tie.
    // Any other digit here decides the rounding by itself.
    if( *sDigits != '5' )
    {
        return false;
    }
    // The scan ends at the NUL of a fixed text or at the "e" of an exponent. One digit other than
    // 0 puts the value above the tie.
    for( sDigits++; ( *sDigits >= '0' ) && ( *sDigits <= '9' ); sDigits++ )
    {
        if( *sDigits != '0' )
        {
            return false;
        }
    }
    return true;
}

TEST( StlSnprintfGlibc, RandomIntegersMatchGlibc )
{
    // The fixed seed makes every run draw the same sequence, so a failure can be repeated.
    std::mt19937_64 sRandom( 20240601 );
    const char      sFlags[] = { '-', '+', ' ', '#', '0' };
    const char      sConversions[] = { 'd', 'i', 'u', 'x', 'X', 'o' };
    const char    * sLengths[] = { "", "l", "h" };
    int             sChecked = 0;

    for( int i = 0; i < 30000; i++ )
    {
        std::string sFormat = "%";
        bool        sZero = false;
        bool        sLeft = false;
        int         sPrecision = -1;

        for( char sFlag : sFlags )
        {
            if( sRandom() % 4 == 0 )
            {
                sFormat += sFlag;
                sZero |= ( sFlag == '0' );
                sLeft |= ( sFlag == '-' );
            }
        }
        if( sRandom() % 2 == 0 )
        {
            // A drawn width of 0 reads as a "0" flag with no width behind it. That pads nothing,
            // so sZero does not have to record it.
            sFormat += std::to_string( sRandom() % 30 );
        }
        if( sRandom() % 3 == 0 )
        {
            sPrecision = (int)( sRandom() % 25 );
            sFormat += "." + std::to_string( sPrecision );
        }
        const char * sLength = sLengths[sRandom() % 3];
        char sConversion = sConversions[sRandom() % 6];
        sFormat += sLength;
        sFormat += sConversion;

        /* Values of every magnitude. */
        int64_t sValue = (int64_t)( sRandom() >> ( sRandom() % 64 ) );
        // The shift by 0 to 63 bits spreads the sizes: a shift of 60 leaves 4 bits, a value from 0
        // to 15. Without it nearly all values would be close to the 64-bit limit.
        if( sRandom() % 2 == 0 )
        {
            sValue = -sValue;
        }

        /* The engine pads zeros also with a precision or "-", and prints
         * "0" for precision 0; glibc does neither. */
        if( ( sZero && ( sLeft || sPrecision >= 0 ) ) || ( sPrecision == 0 ) )
        {
            continue;
        }
        // The type passed must match what the engine will read: 64 bits for "l", an int for "h"
        // and for no letter.
        if( sLength[0] == 'l' )
        {
            ASSERT_EQ( StlFormat( sFormat.c_str(), sValue ), GlibcFormat( sFormat.c_str(), sValue ) )
                << sFormat << " of " << sValue;
        }
        else
        {
            ASSERT_EQ( StlFormat( sFormat.c_str(), (int)sValue ), GlibcFormat( sFormat.c_str(), (int)sValue ) )
                << sFormat << " of " << (int)sValue;
        }
        sChecked++;
    }
    // Rows were skipped above. This bound makes sure that enough of the 30000 draws were really
    // compared.
    EXPECT_GT( sChecked, 10000 );
}

TEST( StlSnprintfGlibc, RandomDoublesMatchGlibcExceptTies )
{
    std::mt19937_64 sRandom( 7 );
    const char    * sConversions[] = { "e", "E", "f" };
    int             sChecked = 0;
    int             sTies = 0;

    for( int i = 0; i < 20000; i++ )
    {
        double sValue;
        int    sPrecision;
        const char * sConversion = sConversions[sRandom() % 3];

        switch( sRandom() % 3 )
        {
            case 0:
            {
                /* Any finite bit pattern. */
                uint64_t sBits;
                // Infinities and NaN are drawn again, since the engine has its own texts for them
                // in a separate table.
                do
                {
                    sBits = sRandom();
                    memcpy( &sValue, &sBits, sizeof( sValue ) );
                } while( !std::isfinite( sValue ) );
                break;
            }
            case 1:
                /* Short decimals, as users type them. */
                sValue = (double)(int64_t)( sRandom() % 2000000001 - 1000000000 ) /
                         pow( 10.0, (double)( sRandom() % 12 ) );
                break;
            default:
                // Dropping 11 of 64 bits leaves 53, which a double holds exactly. The scale then
                // runs from 2^-120 to 2^79.
                sValue = ldexp( (double)( sRandom() >> 11 ), (int)( sRandom() % 200 ) - 120 );
                break;
        }

        if( sConversion[0] == 'f' )
        {
            /* Keep fixed texts within the 328 exact digits. */
            if( ( fabs( sValue ) > 1e200 ) || ( ( sValue != 0 ) && ( fabs( sValue ) < 1e-200 ) ) )
            {
                // Taking out the value's own binary exponent brings it to a magnitude from 1 up to
                // 2. The mantissa bits stay, so the digits are as varied as before.
                sValue = ldexp( sValue, -ilogb( sValue ) );
            }
            sPrecision = (int)( sRandom() % 40 );
        }
        else
        {
            sPrecision = (int)( sRandom() % 60 );
        }
        if( sValue == 0.0 && sConversion[0] != 'f' )
        {
            // Zero is left out of the exponent forms because the engine prints its exponent as
            // e-01 and glibc as e+00.
            continue;
        }

        char sFormat[32];
        snprintf( sFormat, sizeof( sFormat ), "%%.%d%s", sPrecision, sConversion );
        std::string sMine = StlFormat( sFormat, sValue );
        std::string sTheirs = GlibcFormat( sFormat, sValue );
        if( sMine != sTheirs )
        {
            // A difference is accepted when the cut is an exact tie, as with 2.5 under "%.0f",
            // which is "3" here and "2" in glibc. "E" shares the digits of "e", so one check
            // serves both.
            bool sTie = ( sConversion[0] == 'f' ) ? IsExactTie( "f", sPrecision, sValue )
                                                   : IsExactTie( "e", sPrecision, sValue );
            ASSERT_TRUE( sTie ) << sFormat << " of " << sValue << ": " << sMine << " vs " << sTheirs;
            sTies++;
            continue;
        }
        sChecked++;
    }
    EXPECT_GT( sChecked, 19000 );
    // Ties are rare among such values. A higher count would suggest that a rounding difference is
    // hiding behind them.
    EXPECT_LT( sTies, 500 );
}

/* ------------------------------------------------------------------ */
/* Where the engine has rules of its own                               */
/* ------------------------------------------------------------------ */

TEST( StlSnprintfOwnRules, IntegerRulesThatDifferFromGlibc )
{
    // glibc drops the "0" when "-" is given and would print "42" with three blanks.
    EXPECT_EQ( StlFormat( "%-05d", 42 ), "42000" );        /* "-" with "0" pads zeros on the right */
    // The minus takes the place of the "+" and stands before the zeros, inside the width of 5.
    EXPECT_EQ( StlFormat( "%+05d", -5 ), "-0005" );
    EXPECT_EQ( StlFormat( "%08.3d", 5 ), "00000005" );     /* "0" still pads with a precision */
    EXPECT_EQ( StlFormat( "%.0d", 0 ), "0" );              /* at least one digit */
    EXPECT_EQ( StlFormat( "%.d", 7 ), "7" );
    EXPECT_EQ( StlFormat( "%.3d", 7 ), "007" );
    EXPECT_EQ( StlFormat( "%#o", 8 ), "010" );
    // The zero that the precision adds already serves as the octal prefix, so "#" does not add a
    // second one.
    EXPECT_EQ( StlFormat( "%#.3o", 8 ), "010" );
    EXPECT_EQ( StlFormat( "%#x", 255 ), "0xff" );
    EXPECT_EQ( StlFormat( "%#x", 0 ), "0" );
    EXPECT_EQ( StlFormat( "%#08x", 255 ), "0x0000ff" );    /* "0x" stays in front of the zeros */
    EXPECT_EQ( StlFormat( "%.600d", 1 ), std::string( 510, '0' ) + "1" );  /* 511 digits at most */
    EXPECT_EQ( StlFormat( "%.*d", -3, 42 ), "42" );        /* negative precision becomes 0 */
    // Precision -1 becomes 0, which leaves no characters. Read the C way, as not given, it would
    // print "abc".
    EXPECT_EQ( StlFormat( "%.*s", -1, "abc" ), "" );
}

TEST( StlSnprintfOwnRules, LengthLettersAndUnknownConversions )
{
    /* One length letter only: the second "l" is the conversion letter. */
    EXPECT_EQ( StlFormat( "%lld", 5L ), "%ld" );
    // "z" is not a length letter here but an unknown conversion. It is printed back with its
    // percent sign, and the "u" follows as plain text.
    EXPECT_EQ( StlFormat( "%zu" ), "%zu" );
    EXPECT_EQ( StlFormat( "%q" ), "%q" );
    // In "%hhd" the first "h" is the length and the second the unknown conversion, so "%h" is
    // printed and "d" follows as text.
    EXPECT_EQ( StlFormat( "%jd|%Lf|%hhd" ), "%jd|%Lf|%hd" );
    // The echoed conversion is padded like a field: "%q" in a width of 5 gets three blanks in
    // front, and "%!" in a left-aligned width of 4 gets two behind.
    EXPECT_EQ( StlFormat( "%5q|%-4!|" ), "   %q|%!  |" );
    EXPECT_EQ( StlFormat( "%5%|%-3%|" ), "    %|%  |" );
    EXPECT_EQ( StlFormat( "%ld|%lu", INT64_MIN, UINT64_MAX ), "-9223372036854775808|18446744073709551615" );
    // Each value keeps its low 16 bits: 70000 - 65536 = 4464, -1 becomes 65535, and 0x12345 loses
    // its leading 1.
    EXPECT_EQ( StlFormat( "%hd|%hu|%hx", 70000, -1, 0x12345 ), "4464|65535|2345" );
    /* A format that ends inside a conversion ends the output. */
    EXPECT_EQ( StlFormat( "abc%" ), "abc" );
    // The unfinished flags, widths and length letters are dropped as well. Nothing of the
    // conversion is echoed, unlike an unknown letter.
    EXPECT_EQ( StlFormat( "abc%-+" ), "abc" );
    EXPECT_EQ( StlFormat( "abc%5.3" ), "abc" );
    EXPECT_EQ( StlFormat( "abc%l" ), "abc" );
}

TEST( StlSnprintfOwnRules, PointersStringsAndCounts )
{
    // Pointers are plain hexadecimal without "0x", and the case of the letter sets the case of the
    // digits. A null pointer is "0", where glibc writes "(nil)".
    EXPECT_EQ( StlFormat( "%p", (void *)0x1a2b ), "1a2b" );
    EXPECT_EQ( StlFormat( "%P", (void *)0x1a2b ), "1A2B" );
    EXPECT_EQ( StlFormat( "%p", (void *)NULL ), "0" );
    EXPECT_EQ( StlFormat( "%6p|%-6p|", (void *)0xab, (void *)0xab ), "    ab|ab    |" );
    EXPECT_EQ( StlFormat( "%s", (char *)NULL ), "(null)" );
    // The replacement text for a null string obeys the precision like any other string.
    EXPECT_EQ( StlFormat( "%.2s", (char *)NULL ), "(n" );
    EXPECT_EQ( StlFormat( "%.2s", "abc" ), "ab" );
    EXPECT_EQ( StlFormat( "%5s", "ab" ), "   ab" );
    // The "0" flag has no effect on text, which is padded with blanks.
    EXPECT_EQ( StlFormat( "%05s|%05c", "ab", 'x' ), "   ab|    x" );

    int32_t sCount32 = -1;
    int64_t sCount64 = -1;
    int16_t sCount16[2] = { -1, 0x5555 };
    // Each "n" stores the count reached so far, 3 after "abc" and 8 after "12345", and prints
    // nothing itself. The start values of -1 show that all three were written.
    EXPECT_EQ( StlFormat( "abc%n%ln12345%hn", &sCount32, &sCount64, &sCount16[0] ), "abc12345" );
    EXPECT_EQ( sCount32, 3 );
    EXPECT_EQ( sCount64, 3 );
    EXPECT_EQ( sCount16[0], 8 );
    EXPECT_EQ( sCount16[1], 0x5555 );   /* "h" stores 16 bits only */
}

TEST( StlSnprintfOwnRules, FloatingExamplesOfTheEngine )
{
    struct Case
    {
        const char * mFormat;
        double       mValue;
        const char * mExpected;
    };
    // The general-form rows fit a choice of the shorter text: "1.e+5" has 5 characters against 6
    // for "100000", while ".0001" is no longer than "1.e-4" and stays positional. The zero before
    // the point is dropped, and exponents are not padded to two digits.
    const Case sCases[] = {
        { "%0.5f", 1.5, "1.50000" },
        { "%.0f", 2.5, "3" },              /* ties round up */
        { "%.0f", -0.5, "-1" },
        { "%.2f", 0.125, "0.13" },
        { "%.0e", 2.5, "3e+00" },
        { "%.3f", 1e-7, "0.000" },
        { "%e", 123.456, "1.234560e+02" },
        { "%e", 0.0, "0.000000e-01" },     /* zero has the decimal exponent 0 */
        { "%.0e", 0.0, "0e-01" },
        { "%g", 123456, "123456" },
        { "%g", 1234567, "1234570" },
        { "%g", 100000, "1.e+5" },
        { "%g", 0.0001, ".0001" },
        { "%g", 0.5, ".5" },
        { "%g", -0.5, "-.5" },
        { "%g", 3.14159265, "3.14159" },
        { "%G", 1e-5, "1.E-5" },
        { "%g", 1.25e-7, "1.25e-7" },
        { "%g", 1e100, "1.e+100" },
        { "%g", 1.5e-300, "1.5e-300" },
        { "%#g", 100, "100." },
        { "%#g", 1e-5, "1.e-5" },
        { "%.3g", 1234.5, "1230" },
        { "%.0g", 42.0, "40" },
        { "%g", 0.0, "0" },
        { "%#g", 0.0, "0." },
        { "%10g|", 0.5, "        .5|" },
        { "%f", 1e-7, "0.000000" },
        { "%f", -INFINITY, "-inf" },       /* the sign of an infinity stays */
        { "%f", INFINITY, "inf" },
        { "%+E", INFINITY, "+inf" },
        { "%F", -INFINITY, "-inf" },
        { "%05f|", INFINITY, "  inf|" },
        { "%-6e|", INFINITY, "inf   |" },
        { "%f", NAN, "nan" },
        { "%E", -NAN, "nan" },
        { "%+G", NAN, "nan" },
        { "%g", INFINITY, "inf" },
        { "%G", -INFINITY, "-inf" }
    };

    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( StlFormat( sCase.mFormat, sCase.mValue ), sCase.mExpected )
            << sCase.mFormat << " of " << sCase.mValue;
    }
}

TEST( StlSnprintfOwnRules, HugePrecisionsPadWithZerosBeyondTheDigitBuffer )
{
    /* Digits stop at 328; the rest of the precision is zeros, never an overflow. */
    EXPECT_EQ( StlFormat( "%.1000f", 0.5 ), "0.5" + std::string( 999, '0' ) );
    // The point is followed by all 2000 digits asked for. The engine has to supply the zeros
    // without storing them as digits of the number.
    EXPECT_EQ( StlFormat( "%.2000e", 1.0 ), "1." + std::string( 2000, '0' ) + "e+00" );

    std::string sThird = StlFormat( "%.1000e", 1.0 / 3 );
    std::string sExact = GlibcFormat( "%.327e", 1.0 / 3 );
    // The length adds up as "3." with 2, the decimals with 1000 and "e-01" with 4.
    ASSERT_EQ( sThird.size(), 1006u );
    // 329 characters are the first digit, the point and 327 decimals, which makes 328 significant
    // digits.
    EXPECT_EQ( sThird.substr( 0, 329 ), sExact.substr( 0, 329 ) );
    EXPECT_EQ( sThird.substr( 329, 1000 - 327 ), std::string( 1000 - 327, '0' ) );
    // The exponent starts right after the 2 + 1000 characters of the number, so the zeros were put
    // in before it.
    EXPECT_EQ( sThird.substr( 1002 ), "e-01" );

    // The value is so small that "0." and 323 zeros precede its first significant digit. A fixed
    // precision of 1074 shows every decimal it has.
    std::string sTiny = StlFormat( "%.1074f", 4.9e-324 );
    std::string sTinyExact = GlibcFormat( "%.1074f", 4.9e-324 );
    ASSERT_EQ( sTiny.size(), sTinyExact.size() );
    /* 328 significant digits, rounded at the 329th, then zeros. */
    EXPECT_EQ( sTiny.substr( 0, 2 + 323 + 327 ), sTinyExact.substr( 0, 2 + 323 + 327 ) );
    // The 328th significant digit is 2 and the next is 7, so the engine's last kept digit must
    // round up to 3. The remaining 1074 - 323 - 328 = 423 places are zeros.
    EXPECT_EQ( sTinyExact.substr( 2 + 323 + 327, 2 ), "27" );
    EXPECT_EQ( sTiny.substr( 2 + 323 + 327 ), "3" + std::string( 1074 - 323 - 328, '0' ) );

    // "1." and 100000 decimals make 100002. The text is measured because it would not fit the
    // buffer of StlFormat.
    EXPECT_EQ( StlMeasure( "%.100000f", 1.0 ), 100002 );
    // More precision than 328 brings no further digits in the general form, which does not fill up
    // with zeros, so both lengths agree.
    EXPECT_EQ( StlMeasure( "%.100000g", DBL_MAX ), StlMeasure( "%.328g", DBL_MAX ) );
    /* 1/3 has 54 significant digits; trailing zeros go. */
    EXPECT_EQ( StlMeasure( "%.100000g", 1.0 / 3 ), (int)GlibcFormat( "%.100000g", 1.0 / 3 ).size() - 1 );
    EXPECT_EQ( StlMeasure( "%2000000000d", 1 ), 2000000000 );
    // A width too large for an int stops at INT_MAX instead of wrapping to a small or negative
    // number.
    EXPECT_EQ( StlMeasure( "%99999999999d", 1 ), INT_MAX );
}

/* ------------------------------------------------------------------ */
/* Bounded buffers                                                     */
/* ------------------------------------------------------------------ */

TEST( StlSnprintfBounds, CutTextReturnsSizeMinusOne )
{
    struct Case
    {
        size_t       mSize;
        const char * mFormat;
        const char * mExpected;
        int          mResult;
    };
    // Each row formats the 10 characters "abcdefghij". When the text is cut the result is the
    // number stored, size - 1, whereas the C snprintf would give the full length.
    const Case sCases[] = {
        { 8, "%s", "abcdefg", 7 },            /* "abcdefghij" cut */
        { 11, "%s", "abcdefghij", 10 },       /* fits exactly */
        { 10, "%s", "abcdefghi", 9 },
        { 1, "%s", "", 0 },
        { 2, "%s", "a", 1 },
        { 6, "%14s", "    a", 5 },            /* cut after the padding */
        { 4, "%14s", "   ", 3 },              /* cut inside the padding */
        { 6, "[%-12s]", "[abcd", 5 },
        { 5, "x%sy", "xabc", 4 },
    };
    for( const Case & sCase : sCases )
    {
        char sBuffer[32];
        memset( sBuffer, '#', sizeof( sBuffer ) );
        EXPECT_EQ( stlSnprintf( sBuffer, sCase.mSize, sCase.mFormat, "abcdefghij" ), sCase.mResult );
        EXPECT_STREQ( sBuffer, sCase.mExpected ) << sCase.mFormat << " into " << sCase.mSize;
        // The first byte behind the given size must still hold the fill. The array is larger than
        // every size in the table, so the index is valid.
        EXPECT_EQ( sBuffer[sCase.mSize], '#' ) << "wrote past the buffer";
    }

    char sBuffer[16];
    memset( sBuffer, '#', sizeof( sBuffer ) );
    // "-1234567" has 8 characters. Size 6 leaves room for 5 and the NUL, so a number is cut
    // between digits like any text.
    EXPECT_EQ( stlSnprintf( sBuffer, 6, "%d", -1234567 ), 5 );
    EXPECT_STREQ( sBuffer, "-1234" );
    EXPECT_EQ( stlSnprintf( sBuffer, 7, "%e", 123.456 ), 6 );
    EXPECT_STREQ( sBuffer, "1.2345" );
    EXPECT_EQ( stlSnprintf( sBuffer, 4, "%.1000f", 1.0 ), 3 );
    EXPECT_STREQ( sBuffer, "1.0" );
}

TEST( StlSnprintfBounds, EveryBufferSizeHoldsAPrefixOfTheText )
{
    /* Texts around the engine's 512-byte stack stage, cut at every size. */
    std::string sLong( 700, 'w' );
    struct Case
    {
        const char * mFormat;
        const char * mText;
        int          mNumber;
    };
    // The full lengths of the last three rows are 703, 606 and 600. In the last one the 512th
    // character falls inside the padding of the number.
    const Case sCases[] = {
        { "%s|%d", "abc", 12345 },
        { "%s|%d", sLong.c_str(), -7 },
        { "%-600s|%5d", "left", 42 },
        { "%.300s%300d", sLong.c_str(), 9 },
    };
    for( const Case & sCase : sCases )
    {
        std::string sFull = GlibcFormat( sCase.mFormat, sCase.mText, sCase.mNumber );
        ASSERT_EQ( StlFormat( sCase.mFormat, sCase.mText, sCase.mNumber ), sFull );
        // The spare bytes keep sBuffer[sSize] inside the vector even for the largest size tried,
        // the text length + 2.
        std::vector<char> sBuffer( sFull.size() + 8 );
        // The sizes run from room for the NUL alone, through the exact fit at length + 1, to one
        // byte more than needed.
        for( size_t sSize = 1; sSize <= sFull.size() + 2; sSize++ )
        {
            std::fill( sBuffer.begin(), sBuffer.end(), '#' );
            int sLen = stlSnprintf( sBuffer.data(), sSize, sCase.mFormat, sCase.mText, sCase.mNumber );
            size_t sWant = std::min( sSize - 1, sFull.size() );
            ASSERT_EQ( sLen, (int)sWant ) << sCase.mFormat << " into " << sSize;
            ASSERT_EQ( std::string( sBuffer.data() ), sFull.substr( 0, sWant ) ) << sSize;
            ASSERT_EQ( sBuffer[sSize], '#' ) << "wrote past " << sSize;
        }
    }
}

TEST( StlSnprintfBounds, SizeZeroWritesNothing )
{
    char sBuffer[4] = { '#', '#', '#', '#' };

    // The result is 0 here, since size - 1 would wrap around for an unsigned 0.
    EXPECT_EQ( stlSnprintf( sBuffer, 0, "%s", "abc" ), 0 );
    EXPECT_EQ( sBuffer[0], '#' );
    // With size 0 there is nothing to store, so the buffer may even be NULL.
    EXPECT_EQ( stlSnprintf( NULL, 0, "%d", 5 ), 0 );
}

TEST( StlSnprintfBounds, MeasuringCountsTheWholeText )
{
    // The text is "00042|x   |", 5 + 1 + 4 + 1 = 11 characters. The NUL is not counted, so a
    // caller has to allocate one byte more.
    EXPECT_EQ( stlGetPrintfBufferSize( "%05d|%-4s|", 42, "x" ), 11 );
    EXPECT_EQ( stlGetPrintfBufferSize( "%s", "" ), 0 );
    // The smallest 64-bit number has 19 digits and a sign.
    EXPECT_EQ( stlGetPrintfBufferSize( "%ld", INT64_MIN ), 20 );
    EXPECT_EQ( stlGetPrintfBufferSize( "%.20f", 1.0 ), 22 );

    std::string sLong( 5000, 'y' );
    EXPECT_EQ( stlGetPrintfBufferSize( "<%s>", sLong.c_str() ), 5002 );
}

/* ------------------------------------------------------------------ */
/* Arguments inside the destination                                    */
/* ------------------------------------------------------------------ */

TEST( StlSnprintfSelfReference, AppendingWithOwnBufferAsFirstArgument )
{
    char sBuffer[64] = "CREATE TABLE t";

    // The C standard leaves overlapping arguments undefined, but this engine has to support
    // appending this way. 14 characters and 7 more give 21.
    EXPECT_EQ( stlSnprintf( sBuffer, sizeof( sBuffer ), "%s%s", sBuffer, " (a INT" ), 21 );
    EXPECT_STREQ( sBuffer, "CREATE TABLE t (a INT" );
    EXPECT_EQ( stlSnprintf( sBuffer, sizeof( sBuffer ), "%s%s", sBuffer, ", b INT)" ), 29 );
    EXPECT_STREQ( sBuffer, "CREATE TABLE t (a INT, b INT)" );
}

TEST( StlSnprintfSelfReference, ArgumentsAreReadBeforeAnyWrite )
{
    char sBuffer[32];

    /* The write of "x" would clobber the "h" that is still to be read. */
    strcpy( sBuffer, "hello" );
    EXPECT_EQ( stlSnprintf( sBuffer, sizeof( sBuffer ), "x%s", sBuffer ), 6 );
    EXPECT_STREQ( sBuffer, "xhello" );

    strcpy( sBuffer, "hello" );
    // Both arguments name the text that is being overwritten. Written directly, the "-" would
    // replace the NUL that ends the second "hello".
    stlSnprintf( sBuffer, sizeof( sBuffer ), "%s-%s", sBuffer, sBuffer );
    EXPECT_STREQ( sBuffer, "hello-hello" );

    strcpy( sBuffer, "hello" );
    stlSnprintf( sBuffer, sizeof( sBuffer ), "[%8s]", sBuffer );
    EXPECT_STREQ( sBuffer, "[   hello]" );

    strcpy( sBuffer, "hello" );
    // Three different cuts of one source must all come from the old text, "hel", "hello" and "he",
    // although the output grows over it.
    stlSnprintf( sBuffer, sizeof( sBuffer ), "%.3s|%s and %.2s", sBuffer, sBuffer, sBuffer );
    EXPECT_STREQ( sBuffer, "hel|hello and he" );

    strcpy( sBuffer, "hello" );
    stlSnprintf( sBuffer, sizeof( sBuffer ), "%d:%s:%c", 42, sBuffer, 'z' );
    EXPECT_STREQ( sBuffer, "42:hello:z" );

    /* A precision that stops before the NUL reads no further. */
    strcpy( sBuffer, "abcdefgh" );
    // The full text is "abef", taken from offsets 0 and 4. Size 4 cuts it to "abe", which lands at
    // offset 2 behind the untouched "ab".
    stlSnprintf( sBuffer + 2, 4, "%.2s%.2s", sBuffer, sBuffer + 4 );
    EXPECT_STREQ( sBuffer, "ababe" );
}

TEST( StlSnprintfSelfReference, SourcesOverlappingTheDestinationFromAnySide )
{
    char sArea[64];

    /* A text that starts before the destination and runs into it. */
    strcpy( sArea, "0123456789" );
    // The destination starts on the "4" of the source, so the first character written would
    // replace a digit that has not been read yet.
    EXPECT_EQ( stlSnprintf( sArea + 4, 20, "<%s>", sArea ), 12 );
    EXPECT_STREQ( sArea, "0123<0123456789>" );

    /* A text that starts inside and runs past the destination's end. */
    strcpy( sArea, "abcdefghijklmnop" );
    // The source has 14 characters from the "c" on, of which 5 fit. The "!" is lost to the cut.
    EXPECT_EQ( stlSnprintf( sArea, 6, "%s!", sArea + 2 ), 5 );
    EXPECT_STREQ( sArea, "cdefg" );

    /* A cut text still reads its arguments first. */
    strcpy( sArea, "abcdef" );
    EXPECT_EQ( stlSnprintf( sArea, 5, "zz%s", sArea ), 4 );
    EXPECT_STREQ( sArea, "zzab" );

    /* The format itself inside the destination. */
    strcpy( sArea, "v=%d;" );
    const char * sFormat = sArea;
    // The five digits cover the rest of the format, including its ";". The engine must have taken
    // the format in before it stores them.
    EXPECT_EQ( stlSnprintf( sArea, sizeof( sArea ), sFormat, 12345 ), 8 );
    EXPECT_STREQ( sArea, "v=12345;" );
}

TEST( StlSnprintfSelfReference, LongTextsAreCopiedOffTheStackToo )
{
    std::vector<char> sBuffer( 8192 );
    std::string       sExpected;

    for( int i = 0; i < 300; i++ )
    {
        // The vector starts filled with zeros, so the first "%s" reads an empty string. Each later
        // pass reads everything that was appended so far.
        stlSnprintf( sBuffer.data(), sBuffer.size(), "%s%d,", sBuffer.data(), i );
        sExpected += std::to_string( i ) + ",";
    }
    EXPECT_STREQ( sBuffer.data(), sExpected.c_str() );
    // The numbers and commas add up to 10 * 2 + 90 * 3 + 200 * 4 = 1090 characters. This check
    // makes sure that the texts really grew long.
    ASSERT_GT( sExpected.size(), 1024u );

    stlSnprintf( sBuffer.data(), sBuffer.size(), "<%s>", sBuffer.data() );
    EXPECT_EQ( std::string( sBuffer.data() ), "<" + sExpected + ">" );
}

TEST( StlSnprintfSelfReference, LongOutputsReadTheirSourcesBeforeWriting )
{
    std::vector<char> sBuffer( 2048 );

    /* A short source, a long text: the source is copied aside on the stack. */
    strcpy( sBuffer.data(), "abc" );
    // The length is 1 + 3 + 700 = 704, well past the 512-byte stage, while the part that must be
    // saved is 3 characters long.
    EXPECT_EQ( stlSnprintf( sBuffer.data(), sBuffer.size(), "x%s%700d", sBuffer.data(), 5 ), 704 );
    EXPECT_EQ( std::string( sBuffer.data() ), "xabc" + std::string( 699, ' ' ) + "5" );

    /* The same, cut by the buffer. */
    strcpy( sBuffer.data(), "abc" );
    // 599 characters fit. After "xabc" that leaves 595 of the 699 blanks, and the "5" is cut off.
    EXPECT_EQ( stlSnprintf( sBuffer.data(), 600, "x%s%700d", sBuffer.data(), 5 ), 599 );
    EXPECT_EQ( std::string( sBuffer.data() ), "xabc" + std::string( 595, ' ' ) );

    /* The count of "%n" is the same whichever way the text was made. */
    int sCount = 0;
    strcpy( sBuffer.data(), "abc" );
    stlSnprintf( sBuffer.data(), sBuffer.size(), "%s%600d%n", sBuffer.data(), 1, &sCount );
    // The count is the 3 characters of the string and the 600 of the padded number.
    EXPECT_EQ( sCount, 603 );
}

/* ------------------------------------------------------------------ */
/* Standard output                                                     */
/* ------------------------------------------------------------------ */

TEST( StlPrintf, WritesEvery999CharactersAndTheRestAtTheEnd )
{
    std::string sText( 2500, 'a' );
    for( size_t i = 0; i < sText.size(); i++ )
    {
        // The repeating alphabet makes a lost or swapped piece visible: 999 is no multiple of 26,
        // so the second piece starts at "l", not at "a".
        sText[i] = (char)( 'a' + i % 26 );
    }

    // The capture has to exist before the call, since output written earlier would not reach it.
    veltest::StdoutCapture sCapture;
    ASSERT_TRUE( sCapture.Ready() );
    int sLen = stlPrintf( "%s", sText.c_str() );
    std::vector<std::string> sRecords = sCapture.Records();

    EXPECT_EQ( sLen, 2500 );
    ASSERT_EQ( sRecords.size(), 3u );
    EXPECT_EQ( sRecords[0].size(), 999u );
    EXPECT_EQ( sRecords[1].size(), 999u );
    // Two full pieces take 1998 of the 2500 characters, which leaves 502. One record stands for
    // one write.
    EXPECT_EQ( sRecords[2].size(), 502u );
    EXPECT_EQ( sRecords[0] + sRecords[1] + sRecords[2], sText );
}

TEST( StlPrintf, ExactMultiplesAndEmptyTexts )
{
    {
        // Each capture sits in its own block, so it ends before the next one begins.
        veltest::StdoutCapture sCapture;
        EXPECT_EQ( stlPrintf( "%999d", 7 ), 999 );
        std::vector<std::string> sRecords = sCapture.Records();
        // A text that fills the piece exactly must not be followed by an empty write.
        ASSERT_EQ( sRecords.size(), 1u );
        EXPECT_EQ( sRecords[0].size(), 999u );
    }
    {
        veltest::StdoutCapture sCapture;
        EXPECT_EQ( stlPrintf( "%1998d", 7 ), 1998 );
        std::vector<std::string> sRecords = sCapture.Records();
        ASSERT_EQ( sRecords.size(), 2u );
        EXPECT_EQ( sRecords[1].back(), '7' );
    }
    {
        veltest::StdoutCapture sCapture;
        EXPECT_EQ( stlPrintf( "%s", "" ), 0 );
        // Nothing at all is written for an empty text, not even a record of length 0.
        EXPECT_TRUE( sCapture.Records().empty() );
    }
    {
        /* A NUL character is output like any other. */
        veltest::StdoutCapture sCapture;
        EXPECT_EQ( stlPrintf( "a%cb", 0 ), 3 );
        // The length 3 is given because a string built from the literal alone would end at the
        // NUL.
        EXPECT_EQ( sCapture.Text(), std::string( "a\0b", 3 ) );
    }
}

TEST( StlPaintf, SequencesAndTextAreWrittenPieceByPiece )
{
    struct Case
    {
        stlPaintAttr             mAttr;
        std::vector<std::string> mRecords;
    };
    // The order of the writes is attribute, foreground, background, text, reset. A foreground of
    // -1 asks for no colour, while 0 is a colour of its own. With nothing set the reset is left
    // out too, yet the unknown colour 15 still gets one.
    const Case sCases[] = {
        { { 0, 2, 0 }, { "\033[22;31m", "x=5", "\033[0m" } },
        { { 0, -1, 0 }, { "x=5" } },
        { { 1, 4, 44 }, { "\033[1m", "\033[22;32m", "\033[44m", "x=5", "\033[0m" } },
        { { 4, -1, 0 }, { "\033[4m", "x=5", "\033[0m" } },
        { { 0, -1, 47 }, { "\033[47m", "x=5", "\033[0m" } },
        { { 0, 0, 0 }, { "\033[22;30m", "x=5", "\033[0m" } },
        { { 0, 13, 0 }, { "\033[22;36m", "x=5", "\033[0m" } },      /* 13 is not bold cyan */
        { { 0, 14, 0 }, { "\033[37m", "x=5", "\033[0m" } },
        { { 0, 15, 0 }, { "x=5", "\033[0m" } },                     /* unknown colour: no sequence */
    };
    for( const Case & sCase : sCases )
    {
        veltest::StdoutCapture sCapture;
        int sLen = stlPaintf( &sCase.mAttr, "x=%d", 5 );
        // The result counts the text "x=5" and leaves out the escape sequences around it.
        EXPECT_EQ( sLen, 3 );
        EXPECT_EQ( sCapture.Records(), sCase.mRecords ) << sCase.mAttr.mAttr << "/" << sCase.mAttr.mForeColor;
    }

    // The position in this list is the colour number. Up to 12 the plain and the bold shade
    // alternate, 13 repeats the sequence of 12, and 14 has no leading attribute.
    const char * sColors[] = { "\033[22;30m", "\033[01;30m", "\033[22;31m", "\033[01;31m", "\033[22;32m",
                               "\033[01;32m", "\033[22;33m", "\033[01;33m", "\033[22;34m", "\033[01;34m",
                               "\033[22;35m", "\033[01;35m", "\033[22;36m", "\033[22;36m", "\033[37m" };
    for( int i = 0; i < 15; i++ )
    {
        stlPaintAttr sAttr = { 0, i, 0 };
        veltest::StdoutCapture sCapture;
        stlPaintf( &sAttr, "t" );
        EXPECT_EQ( sCapture.Text(), std::string( sColors[i] ) + "t\033[0m" ) << i;
    }
}

/* ------------------------------------------------------------------ */
/* String functions                                                    */
/* ------------------------------------------------------------------ */

TEST( StlStrings, BoundedCopyAlwaysTerminates )
{
    struct Case
    {
        const char * mSource;
        size_t       mSize;
        const char * mExpected;
    };
    // The size includes the NUL, so 3 keeps two characters and 6 is the least that holds all of
    // "hello".
    const Case sCases[] = {
        { "hello", 3, "he" }, { "hello", 6, "hello" }, { "hello", 5, "hell" },
        { "hello", 100, "hello" }, { "hello", 1, "" }, { "", 4, "" },
    };
    for( const Case & sCase : sCases )
    {
        char sBuffer[16];
        memset( sBuffer, '#', sizeof( sBuffer ) );
        EXPECT_EQ( stlStrncpy( sBuffer, sCase.mSource, sCase.mSize ), sBuffer );
        EXPECT_STREQ( sBuffer, sCase.mExpected );
    }

    char sUntouched[4] = { '#', '#', '#', '#' };
    stlStrncpy( sUntouched, "abc", 0 );
    // With size 0 there is no room even for the NUL, so the buffer must stay as it was.
    EXPECT_EQ( sUntouched[0], '#' );
}

TEST( StlStrings, BoundedAppends )
{
    struct Case
    {
        const char * mDest;
        const char * mSource;
        size_t       mCount;
        const char * mExpected;
    };
    /* stlStrncat: the count bounds the appended part (count - 1), 0 is no bound. */
    const Case sNcat[] = {
        { "ab", "cdef", 3, "abcd" }, { "ab", "cdef", 1, "ab" }, { "ab", "cdef", 0, "abcdef" },
        { "ab", "cdef", 10, "abcdef" }, { "", "xyz", 2, "x" },
    };
    for( const Case & sCase : sNcat )
    {
        char sBuffer[32];
        strcpy( sBuffer, sCase.mDest );
        // A count of 3 adds two characters, so "ab" becomes "abcd". The destination needs room for
        // them, since this function is not told its size.
        EXPECT_EQ( stlStrncat( sBuffer, sCase.mSource, sCase.mCount ), sBuffer );
        EXPECT_STREQ( sBuffer, sCase.mExpected ) << sCase.mCount;
    }

    struct NnCase
    {
        const char * mDest;
        const char * mSource;
        size_t       mBufferSize;
        size_t       mCount;
        const char * mExpected;
    };
    /* stlStrnncat: count - 1 characters at most, and the buffer's size - 1 in all. */
    const NnCase sNncat[] = {
        { "ab", "cdefgh", 32, 3, "abcd" },      /* count bounds */
        { "ab", "cdefgh", 5, 100, "abcd" },     /* buffer bounds */
        { "ab", "cdefgh", 5, 2, "abc" },
        { "ab", "cdefgh", 32, 1, "ab" },        /* count 1: nothing */
        { "ab", "cdefgh", 32, 0, "ab" },
        { "abcd", "xy", 5, 10, "abcd" },        /* already full */
        { "", "xy", 32, 10, "xy" },
    };
    for( const NnCase & sCase : sNncat )
    {
        char sBuffer[32];
        memset( sBuffer, '#', sizeof( sBuffer ) );
        strcpy( sBuffer, sCase.mDest );
        // The tighter bound wins. Size 5 with 2 characters present leaves 5 - 1 - 2 = 2, so count
        // 100 adds two, while count 2 adds one.
        EXPECT_EQ( stlStrnncat( sBuffer, sCase.mSource, sCase.mBufferSize, sCase.mCount ), sBuffer );
        EXPECT_STREQ( sBuffer, sCase.mExpected ) << sCase.mBufferSize << "/" << sCase.mCount;
        // In the rows with size 32 the byte behind the buffer would lie outside the array, so the
        // check is limited to smaller sizes.
        if( sCase.mBufferSize < sizeof( sBuffer ) )
        {
            EXPECT_EQ( sBuffer[sCase.mBufferSize], '#' ) << "wrote past the buffer";
        }
    }
}

TEST( StlStrings, TrimRemovesAsciiWhiteSpaceAtBothEnds )
{
    struct Case
    {
        const char * mText;
        const char * mExpected;
    };
    const Case sCases[] = {
        { "  ab c \t", "ab c" }, { "abc", "abc" }, { "   ", "" }, { "", "" },
        { "\n\r\v\fx\t", "x" }, { " a", "a" }, { "a ", "a" },
        { "\xC3\xA0", "\xC3\xA0" },              /* 0xA0 ends a UTF-8 character, not a blank */
        { "\xA0x\xA0", "\xA0x\xA0" },
    };
    for( const Case & sCase : sCases )
    {
        char sBuffer[32];
        // The text is trimmed in place, so each literal is copied into writable memory first.
        strcpy( sBuffer, sCase.mText );
        stlTrimString( sBuffer );
        EXPECT_STREQ( sBuffer, sCase.mExpected );
    }
}

TEST( StlStrings, TokensSkipDelimitersAndKeepTheirCursor )
{
    // A writable array is used because tokens are cut out of the text in place, as strtok_r does.
    char   sText[] = "  a,,b ";
    char * sCursor = NULL;

    EXPECT_STREQ( stlStrtok( sText, " ,", &sCursor ), "a" );
    EXPECT_STREQ( stlStrtok( NULL, " ,", &sCursor ), "b" );
    EXPECT_EQ( stlStrtok( NULL, " ,", &sCursor ), nullptr );
    // Once the text is used up, further calls keep giving NULL, so a loop may ask again without
    // harm.
    EXPECT_EQ( stlStrtok( NULL, " ,", &sCursor ), nullptr );

    /* A token at the end leaves the cursor on the NUL. */
    char sTail[] = "x y";
    EXPECT_STREQ( stlStrtok( sTail, " ", &sCursor ), "x" );
    // The cursor steps over the delimiter that ended the token: the blank is at index 1, so it
    // moves on to index 2.
    EXPECT_EQ( sCursor, sTail + 2 );
    EXPECT_STREQ( stlStrtok( NULL, " ", &sCursor ), "y" );
    EXPECT_EQ( sCursor, sTail + 3 );
    EXPECT_EQ( *sCursor, '\0' );

    char sEmpty[] = ",,,";
    EXPECT_EQ( stlStrtok( sEmpty, ",", &sCursor ), nullptr );
}

TEST( StlStrings, CaseFoldingIsAsciiOnly )
{
    // All byte values are tried, so the letters above 0x7F of any single-byte character set have
    // to come back unchanged.
    for( int c = 0; c < 256; c++ )
    {
        int sLower = ( c >= 'A' && c <= 'Z' ) ? c + 32 : c;
        int sUpper = ( c >= 'a' && c <= 'z' ) ? c - 32 : c;
        EXPECT_EQ( stlTolower( c ), sLower ) << c;
        EXPECT_EQ( stlToupper( c ), sUpper ) << c;
    }

    char sBuffer[32];
    // The bytes \xC3\xA9 form one UTF-8 letter. Changing either byte would damage it, so both pass
    // through while the letters around them change.
    stlToupperString( "select \xC3\xA9t\xE9 1", sBuffer );
    EXPECT_STREQ( sBuffer, "SELECT \xC3\xA9T\xE9 1" );
    stlTolowerString( "DSN=MyDb;UID=X", sBuffer );
    EXPECT_STREQ( sBuffer, "dsn=mydb;uid=x" );

    /* In place. */
    strcpy( sBuffer, "Mixed Case" );
    // Each byte is replaced by exactly one byte, so source and destination may be the same buffer.
    stlToupperString( sBuffer, sBuffer );
    EXPECT_STREQ( sBuffer, "MIXED CASE" );
}

TEST( StlStrings, CaseInsensitiveComparesIgnoreAsciiCaseOnly )
{
    struct Case
    {
        const char * mLeft;
        const char * mRight;
        int          mSign;
    };
    // "[" and "{" differ by 32, just like a letter and its capital, so folding by that bit alone
    // would call them equal. 0xC9 sorts below 0xE9, which needs bytes compared as unsigned.
    const Case sCases[] = {
        { "SELECT", "select", 0 }, { "Dsn", "dSN", 0 }, { "abc", "abd", -1 }, { "abd", "ABC", 1 },
        { "ab", "abc", -1 }, { "", "", 0 }, { "\xC9", "\xE9", -1 },   /* no Latin-1 folding */
        { "I", "i", 0 }, { "[", "{", -1 },
    };
    for( const Case & sCase : sCases )
    {
        int sResult = stlStrcasecmp( sCase.mLeft, sCase.mRight );
        // The amount of the result is left open. This expression reduces it to -1, 0 or 1.
        EXPECT_EQ( ( sResult > 0 ) - ( sResult < 0 ), sCase.mSign ) << sCase.mLeft << " " << sCase.mRight;
    }
    EXPECT_EQ( stlStrncasecmp( "HOSTname", "hostNAME-x", 8 ), 0 );
    // The first four characters agree. The fifth compares the NUL of the shorter text with "X",
    // and the NUL is lower.
    EXPECT_LT( stlStrncasecmp( "HOST", "hostX", 5 ), 0 );
    EXPECT_EQ( stlStrncasecmp( "abc", "xyz", 0 ), 0 );
    // Both texts end at the third position, so the comparison stops there although the count
    // allows 10.
    EXPECT_EQ( stlStrncasecmp( "ab", "AB", 10 ), 0 );
}

TEST( StlStrings, BinaryToHexCutsAtSizeMinusOne )
{
    const unsigned char sBytes[] = { 0x01, 0xAB, 0xF0 };
    struct Case
    {
        int          mCount;
        int          mSize;
        const char * mExpected;
    };
    // Each byte takes two digits. Size 5 holds two bytes and the NUL, while size 4 cuts in the
    // middle of the second byte. A count of 0 or below gives an empty text.
    const Case sCases[] = {
        { 2, 4, "01A" }, { 2, 5, "01AB" }, { 3, 7, "01ABF0" }, { 3, 100, "01ABF0" },
        { 2, 2, "0" }, { 2, 1, "" }, { 0, 10, "" }, { -1, 10, "" },
    };
    for( const Case & sCase : sCases )
    {
        char sBuffer[128];
        memset( sBuffer, '#', sizeof( sBuffer ) );
        stlBinary2HexString( sBytes, sCase.mCount, sBuffer, sCase.mSize );
        EXPECT_STREQ( sBuffer, sCase.mExpected ) << sCase.mCount << "/" << sCase.mSize;
        // From the end of the text up to the given size each byte must be zero, not just the
        // terminator. With size 100 that covers the long unused rest too.
        for( int i = (int)strlen( sBuffer ); i < sCase.mSize; i++ )
        {
            EXPECT_EQ( sBuffer[i], '\0' ) << "the buffer is zeroed";
        }
    }
}

TEST( StlStrings, BinaryToCharShowsPrintableAsciiAndDotsOtherwise )
{
    // 0x7F sits just above "~", the last printable character, and 0x80 and 0xE9 are negative where
    // char is signed. All three have to become dots.
    const unsigned char sBytes[] = { 'A', ' ', '~', 0x7F, 0x00, '\n', 0x80, 0xE9, 'z' };
    char                sBuffer[32];

    stlBinary2CharString( sBytes, sizeof( sBytes ), sBuffer, sizeof( sBuffer ) );
    EXPECT_STREQ( sBuffer, "A ~.....z" );
    stlBinary2CharString( sBytes, sizeof( sBytes ), sBuffer, 4 );
    // Size 4 leaves room for three characters and the NUL.
    EXPECT_STREQ( sBuffer, "A ~" );
    // The buffer still holds "A ~" from the call before, so a count of 0 has to store the NUL to
    // empty it.
    stlBinary2CharString( sBytes, 0, sBuffer, 4 );
    EXPECT_STREQ( sBuffer, "" );
}

TEST( StlStrings, LibraryWrappersBehaveLikeTheCLibrary )
{
    char sBuffer[32];

    EXPECT_EQ( stlStrlen( "" ), 0u );
    EXPECT_EQ( stlStrlen( "abc" ), 3u );
    EXPECT_STREQ( stlStrcpy( sBuffer, "ab" ), "ab" );
    EXPECT_STREQ( stlStrcat( sBuffer, "cd" ), "abcd" );
    EXPECT_LT( stlStrcmp( "a", "b" ), 0 );
    // Bytes compare as unsigned, so 0xFF is above "a" even where char is signed.
    EXPECT_GT( stlStrcmp( "\xFF", "a" ), 0 );
    EXPECT_EQ( stlStrncmp( "abcx", "abcy", 3 ), 0 );
    const char * sPath = "/usr/lib/x.so";
    EXPECT_EQ( stlStrchr( sPath, '/' ), sPath );
    EXPECT_EQ( stlStrrchr( sPath, '/' ), sPath + 8 );
    // The terminator belongs to the text, so a search for it finds index 13, right behind the last
    // character.
    EXPECT_EQ( stlStrchr( sPath, '\0' ), sPath + 13 );
    EXPECT_EQ( stlStrstr( sPath, "lib" ), sPath + 5 );
    EXPECT_EQ( stlStrstr( sPath, "bin" ), nullptr );
    EXPECT_EQ( stlStrspn( "  \tx", " \t" ), 3u );
}

} /* namespace */
