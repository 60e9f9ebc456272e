/*
 * stlNumberTest.cpp: text-to-number parsers (against glibc's strtoll,
 * strtoull, strtod and strtof where the rules agree), their length bound,
 * the password prompt through a pseudo-terminal and the locale codeset.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <clocale>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>

namespace
{

class ErrorStack
{
public:
    ErrorStack()
    {
        STL_INIT_ERROR_STACK( &mStack );
    }

    stlErrorStack * operator&()
    {
        return &mStack;
    }

    /* The code of the only error, or 0 when the stack is empty; a second
     * entry is a fault of its own. */
    stlInt32 Code()
    {
        EXPECT_LE( stlGetErrorStackDepth( &mStack ), 1 );
        return ( stlGetErrorStackDepth( &mStack ) == 0 ) ? 0 : stlGetLastErrorCode( &mStack );
    }

    stlErrorStack mStack;
};

/* The text placed at the very end of an exact-size heap block, without a
 * NUL: a read past the given length is a heap overflow under ASan. */
class TailCopy
{
public:
    TailCopy( const char * aText, size_t aLength )
    {
        mBlock = (char *)malloc( aLength == 0 ? 1 : aLength );
        mText  = ( aLength == 0 ) ? mBlock + 1 : mBlock;
        memcpy( mText, aText, aLength );
    }

    ~TailCopy()
    {
        free( mBlock );
    }

    const char * Text() const
    {
        return mText;
    }

private:
    char * mBlock;
    char * mText;
};

/* One parse: the error code (0 on success), the value and the end offset. */
template <typename tValue>
struct Parsed
{
    stlInt32 mCode;
    tValue   mValue;
    stlInt64 mEnd;
};

/* The outputs keep these on failure. */
const stlInt64 SENTINEL_VALUE = 777;
char           gSentinelChar;

template <typename tValue>
Parsed<tValue> ParseInteger( const char * aText, stlInt64 aLength, stlInt32 aBase )
{
    ErrorStack     sStack;
    tValue         sValue = (tValue)SENTINEL_VALUE;
    stlChar      * sEnd   = &gSentinelChar;
    stlStatus      sStatus;
    Parsed<tValue> sParsed;

    if constexpr( std::is_signed<tValue>::value )
    {
        sStatus = stlStrToInt64( aText, aLength, &sEnd, aBase, &sValue, &sStack );
    }
    else
    {
        sStatus = stlStrToUInt64( aText, aLength, &sEnd, aBase, &sValue, &sStack );
    }

    sParsed.mCode  = sStack.Code();
    sParsed.mValue = sValue;
    sParsed.mEnd   = ( sEnd == &gSentinelChar ) ? -1 : sEnd - aText;

    EXPECT_EQ( sStatus == STL_SUCCESS, sParsed.mCode == 0 );
    if( sStatus != STL_SUCCESS )
    {
        EXPECT_EQ( sValue, (tValue)SENTINEL_VALUE ) << "value written on failure";
        EXPECT_EQ( sEnd, &gSentinelChar ) << "end written on failure";
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &sStack ), "" );
    }
    return sParsed;
}

template <typename tValue>
Parsed<tValue> ParseFloat( const char * aText, stlInt64 aLength )
{
    ErrorStack     sStack;
    tValue         sValue = (tValue)SENTINEL_VALUE;
    stlChar      * sEnd   = &gSentinelChar;
    stlStatus      sStatus;
    Parsed<tValue> sParsed;

    if constexpr( sizeof( tValue ) == sizeof( stlFloat64 ) )
    {
        sStatus = stlStrToFloat64( aText, aLength, &sEnd, &sValue, &sStack );
    }
    else
    {
        sStatus = stlStrToFloat32( aText, aLength, &sEnd, &sValue, &sStack );
    }

    sParsed.mCode  = sStack.Code();
    sParsed.mValue = sValue;
    sParsed.mEnd   = ( sEnd == &gSentinelChar ) ? -1 : sEnd - aText;

    EXPECT_EQ( sStatus == STL_SUCCESS, sParsed.mCode == 0 );
    if( sStatus != STL_SUCCESS )
    {
        EXPECT_EQ( sValue, (tValue)SENTINEL_VALUE ) << "value written on failure";
        EXPECT_EQ( sEnd, &gSentinelChar ) << "end written on failure";
    }
    return sParsed;
}

/* Bit-identical, so that NaN, -0 and infinities compare too. */
template <typename tValue>
bool SameBits( tValue aLeft, tValue aRight )
{
    return memcmp( &aLeft, &aRight, sizeof( tValue ) ) == 0;
}

/* Distance in units in the last place between two finite values of one sign. */
int64_t UlpDistance( double aLeft, double aRight )
{
    int64_t sLeft;
    int64_t sRight;

    memcpy( &sLeft, &aLeft, sizeof( sLeft ) );
    memcpy( &sRight, &aRight, sizeof( sRight ) );
    return std::llabs( sLeft - sRight );
}

int32_t UlpDistance( float aLeft, float aRight )
{
    int32_t sLeft;
    int32_t sRight;

    memcpy( &sLeft, &aLeft, sizeof( sLeft ) );
    memcpy( &sRight, &aRight, sizeof( sRight ) );
    return std::abs( sLeft - sRight );
}

const stlInt32 OK        = 0;
const stlInt32 NOT_NUM   = STL_ERRCODE_STRING_IS_NOT_NUMBER;
const stlInt32 RANGE     = STL_ERRCODE_OUT_OF_RANGE;
const stlInt32 BAD_BASE  = STL_ERRCODE_INVALID_ARGUMENT;

/*
 * Integers: rules
 */

struct IntCase
{
    const char * mText;
    stlInt64     mLength;
    stlInt32     mBase;
    stlInt32     mCode;
    long long    mValue;
    stlInt64     mEnd;
};

TEST( StrToInt64, SignBasePrefixAndLimits )
{
    const IntCase sCases[] =
    {
        { "  -42xyz",              -1, 10, OK,       -42,                 5 },
        { "+7",                    -1, 10, OK,       7,                   2 },
        { "-9223372036854775808",  -1, 10, OK,       STL_INT64_MIN,       20 },
        { "9223372036854775807",   -1, 10, OK,       STL_INT64_MAX,       19 },
        { "9223372036854775808",   -1, 10, RANGE,    0,                   0 },
        { "-9223372036854775809",  -1, 10, RANGE,    0,                   0 },
        { "99999999999999999999999", -1, 10, RANGE,  0,                   0 },
        { "-0x8000000000000000",   -1, 16, OK,       STL_INT64_MIN,       19 },
        { "0X7fffffffffffffff",    -1, 0,  OK,       STL_INT64_MAX,       18 },
        { "-0x8000000000000001",   -1, 16, RANGE,    0,                   0 },
        { "-017",                  -1, 0,  OK,       -15,                 4 },
        { "-",                     -1, 10, NOT_NUM,  0,                   0 },
        { "+",                     -1, 10, NOT_NUM,  0,                   0 },
        { "+-1",                   -1, 10, NOT_NUM,  0,                   0 },
        { "",                      -1, 10, NOT_NUM,  0,                   0 },
        { " \t\n",                 -1, 10, NOT_NUM,  0,                   0 },
        { "- 1",                   -1, 10, NOT_NUM,  0,                   0 },
        { "1",                     -1, 1,  BAD_BASE, 0,                   0 },
        { "1",                     -1, 37, BAD_BASE, 0,                   0 },
        { "1",                     -1, -1, BAD_BASE, 0,                   0 },
        { "Zz",                    -1, 36, OK,       35 * 36 + 35,        2 },
        { "101102",                -1, 2,  OK,       22,                  5 },
        /* The length bounds white space, sign and digits alike. */
        { "-123",                  1,  10, NOT_NUM,  0,                   0 },
        { "-123",                  3,  10, OK,       -12,                 3 },
        { "   5",                  3,  10, NOT_NUM,  0,                   0 },
    };

    for( const IntCase & sCase : sCases )
    {
        SCOPED_TRACE( std::string( "\"" ) + sCase.mText + "\" length " + std::to_string( sCase.mLength )
                      + " base " + std::to_string( sCase.mBase ) );
        Parsed<stlInt64> sParsed = ParseInteger<stlInt64>( sCase.mText, sCase.mLength, sCase.mBase );
        ASSERT_EQ( sParsed.mCode, sCase.mCode );
        if( sCase.mCode == OK )
        {
            EXPECT_EQ( sParsed.mValue, sCase.mValue );
            EXPECT_EQ( sParsed.mEnd, sCase.mEnd );
        }
    }
}

TEST( StrToUInt64, SignBasePrefixAndLimits )
{
    const IntCase sCases[] =
    {
        { "0x1F",                   -1, 0,  OK,       31,     4 },
        { "0x",                     -1, 0,  NOT_NUM,  0,      0 },
        { "0xg",                    -1, 16, NOT_NUM,  0,      0 },
        { "017",                    -1, 0,  OK,       15,     3 },
        { "09",                     -1, 0,  OK,       0,      1 },
        { "-1",                     -1, 10, RANGE,    0,      0 },
        { "-",                      -1, 10, RANGE,    0,      0 },
        { "+1",                     -1, 10, OK,       1,      2 },
        { "z",                      -1, 36, OK,       35,     1 },
        { "1",                      -1, 1,  BAD_BASE, 0,      0 },
        { "12345",                  3,  10, OK,       123,    3 },
        { "   5",                   2,  10, NOT_NUM,  0,      0 },
        { "18446744073709551615",   -1, 10, OK,       (long long)STL_UINT64_MAX, 20 },
        { "18446744073709551616",   -1, 10, RANGE,    0,      0 },
        { "27000000000000000000",   -1, 10, RANGE,    0,      0 },
        { "0xFFFFFFFFFFFFFFFF",     -1, 16, OK,       (long long)STL_UINT64_MAX, 18 },
        { "0x10000000000000000",    -1, 16, RANGE,    0,      0 },
        /* A cut through the prefix: "0", "0x" and "0x1". */
        { "0x1F",                   1,  16, OK,       0,      1 },
        { "0x1F",                   2,  16, NOT_NUM,  0,      0 },
        { "0x1F",                   3,  16, OK,       1,      3 },
        { "0x1F",                   0,  16, NOT_NUM,  0,      0 },
        { "12abc",                  -1, 16, OK,       0x12abc, 5 },
    };

    for( const IntCase & sCase : sCases )
    {
        SCOPED_TRACE( std::string( "\"" ) + sCase.mText + "\" length " + std::to_string( sCase.mLength )
                      + " base " + std::to_string( sCase.mBase ) );
        Parsed<stlUInt64> sParsed = ParseInteger<stlUInt64>( sCase.mText, sCase.mLength, sCase.mBase );
        ASSERT_EQ( sParsed.mCode, sCase.mCode );
        if( sCase.mCode == OK )
        {
            EXPECT_EQ( sParsed.mValue, (stlUInt64)sCase.mValue );
            EXPECT_EQ( sParsed.mEnd, sCase.mEnd );
        }
    }
}

TEST( StrToInt64, NullOutputsAreAllowed )
{
    ErrorStack sStack;

    EXPECT_EQ( stlStrToInt64( "12", -1, NULL, 10, NULL, &sStack ), STL_SUCCESS );
    EXPECT_EQ( stlStrToUInt64( "12", -1, NULL, 10, NULL, &sStack ), STL_SUCCESS );
    EXPECT_EQ( stlStrToFloat64( "1.5", -1, NULL, NULL, &sStack ), STL_SUCCESS );
    EXPECT_EQ( stlStrToFloat32( "1.5", -1, NULL, NULL, &sStack ), STL_SUCCESS );
    EXPECT_EQ( sStack.Code(), 0 );
}

/*
 * Integers: glibc's strtoll and strtoull as the oracle
 */

/* Where the rules differ from the C library on purpose: a "0x" prefix with
 * no hexadecimal digit after it (not a number here, "0" there), and a minus
 * sign for the unsigned parser (out of range here, negated there). */
bool DiffersFromLibc( const std::string & aText, stlInt32 aBase, bool aUnsigned )
{
    size_t sPos = 0;

    while( ( sPos < aText.size() ) && isspace( (unsigned char)aText[sPos] ) )
    {
        sPos++;
    }
    if( ( sPos < aText.size() ) && ( ( aText[sPos] == '+' ) || ( aText[sPos] == '-' ) ) )
    {
        if( aUnsigned && ( aText[sPos] == '-' ) )
        {
            return true;
        }
        sPos++;
    }
    if( ( ( aBase == 0 ) || ( aBase == 16 ) ) &&
        ( aText.compare( sPos, 2, "0x" ) == 0 || aText.compare( sPos, 2, "0X" ) == 0 ) )
    {
        return ( sPos + 2 >= aText.size() ) || !isxdigit( (unsigned char)aText[sPos + 2] );
    }
    return false;
}

template <typename tValue>
void CheckIntegerAgainstLibc( const std::string & aText, stlInt64 aLength, stlInt32 aBase )
{
    const bool     sUnsigned = !std::is_signed<tValue>::value;
    std::string    sPrefix   = ( aLength < 0 ) ? aText : aText.substr( 0, (size_t)aLength );
    TailCopy       sTail( aText.data(), aText.size() );
    char         * sLibcEnd;
    tValue         sLibcValue;
    int            sLibcErrno;
    Parsed<tValue> sParsed;

    SCOPED_TRACE( "\"" + aText + "\" length " + std::to_string( aLength ) + " base " + std::to_string( aBase ) );

    /* The whole text sits at the end of its block: with a length the parse
     * must not read beyond it, without one it stops at the NUL of aText. */
    sParsed = ParseInteger<tValue>( ( aLength < 0 ) ? aText.c_str() : sTail.Text(), aLength, aBase );

    if( DiffersFromLibc( sPrefix, aBase, sUnsigned ) )
    {
        EXPECT_NE( sParsed.mCode, OK );
        return;
    }

    errno = 0;
    if constexpr( std::is_signed<tValue>::value )
    {
        sLibcValue = strtoll( sPrefix.c_str(), &sLibcEnd, aBase );
    }
    else
    {
        sLibcValue = strtoull( sPrefix.c_str(), &sLibcEnd, aBase );
    }
    sLibcErrno = errno;

    if( ( aBase != 0 ) && ( ( aBase < 2 ) || ( aBase > 36 ) ) )
    {
        EXPECT_EQ( sParsed.mCode, BAD_BASE );
    }
    else if( sLibcEnd == sPrefix.c_str() )
    {
        EXPECT_EQ( sParsed.mCode, NOT_NUM );
    }
    else if( sLibcErrno == ERANGE )
    {
        EXPECT_EQ( sParsed.mCode, RANGE );
    }
    else
    {
        ASSERT_EQ( sParsed.mCode, OK );
        EXPECT_EQ( sParsed.mValue, sLibcValue );
        EXPECT_EQ( sParsed.mEnd, sLibcEnd - sPrefix.c_str() );
    }
}

TEST( StrToInt64, AgreesWithStrtollOnATable )
{
    const char * sTexts[] =
    {
        "0", "-0", "+0", "42", "  42  ", "\t-42", "\n\v\f\r 7", "007", "0x10", "0X1a", "-0x1A",
        "123abc", "abc", "1e5", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "18446744073709551615", "18446744073709551616", "00000000000000000000000001",
        "777777777777777777777", "1777777777777777777777", "0777", "0x", "0xg", "0x 1", "1-", "--1",
    };
    const stlInt32 sBases[] = { 0, 2, 8, 10, 16, 36 };

    for( const char * sText : sTexts )
    {
        for( stlInt32 sBase : sBases )
        {
            CheckIntegerAgainstLibc<stlInt64>( sText, -1, sBase );
            CheckIntegerAgainstLibc<stlUInt64>( sText, -1, sBase );
        }
    }
}

TEST( StrToInt64, AgreesWithStrtollOnRandomTextCutAnywhere )
{
    std::mt19937 sRandom( 20261214 );
    const char   sAlphabet[] = "0123456789abcdefxyzABCDEFXYZ";
    const char * sSpaces[]   = { "", "", " ", "  ", "\t", "\n " };
    const char * sSigns[]    = { "", "", "+", "-" };
    const char * sPrefixes[] = { "", "", "", "0", "0x", "0X" };
    const stlInt32 sBases[]  = { 0, 0, 2, 8, 10, 10, 16, 16, 36, 1, 37 };

    for( int i = 0; i < 20000; i++ )
    {
        std::string sText = std::string( sSpaces[sRandom() % 6] ) + sSigns[sRandom() % 4] + sPrefixes[sRandom() % 6];
        stlInt32    sBase = ( sRandom() % 3 == 0 ) ? (stlInt32)( 2 + sRandom() % 35 ) : sBases[sRandom() % 11];
        size_t      sDigits = sRandom() % 24;
        bool        sDecimalOnly = ( sRandom() % 2 ) == 0;

        for( size_t j = 0; j < sDigits; j++ )
        {
            sText += sDecimalOnly ? (char)( '0' + sRandom() % 10 ) : sAlphabet[sRandom() % ( sizeof( sAlphabet ) - 1 )];
        }

        /* Length: up to the NUL, or cut anywhere (also mid-prefix). */
        stlInt64 sLength = ( sRandom() % 3 == 0 ) ? -1 : (stlInt64)( sRandom() % ( sText.size() + 1 ) );

        CheckIntegerAgainstLibc<stlInt64>( sText, sLength, sBase );
        CheckIntegerAgainstLibc<stlUInt64>( sText, sLength, sBase );
        if( HasFatalFailure() || HasNonfatalFailure() )
        {
            break;
        }
    }
}

/* A parse of the first n characters equals the parse of those n characters
 * as a NUL-terminated text, for every n; the bounded text ends its heap
 * block, so ASan reports any read past n. */
TEST( StrToNumbers, NeverReadPastTheLength )
{
    const char * sIntegers[] =
    {
        "", " ", "   ", "+", "-", "0", "0x", "0X", "0x1F", " -0x1F", "  +42", "12345", "-9223372036854775808",
        "18446744073709551616", "z", "0777", "\t\n-",
    };
    const char * sFloats[] =
    {
        "", " ", "-", ".", "1.", ".5", "  -1.5e-3", "1e", "1e+", "1e+30", "inf", "-INFINITY", "infin",
        "nan", "nan(", "nan(abc)", "NaN(x)y", "123456789012345678", "0.000000123456789123456",
        "1e309", "1e-400", "0x1p3",
    };
    const stlInt32 sBases[] = { 0, 10, 16 };

    for( const char * sText : sIntegers )
    {
        for( size_t n = 0; n <= strlen( sText ); n++ )
        {
            std::string sPrefix( sText, n );
            TailCopy    sTail( sText, n );

            SCOPED_TRACE( "\"" + std::string( sText ) + "\" cut at " + std::to_string( n ) );
            for( stlInt32 sBase : sBases )
            {
                Parsed<stlInt64>  sSigned   = ParseInteger<stlInt64>( sTail.Text(), (stlInt64)n, sBase );
                Parsed<stlInt64>  sSigned0  = ParseInteger<stlInt64>( sPrefix.c_str(), -1, sBase );
                Parsed<stlUInt64> sUnsigned = ParseInteger<stlUInt64>( sTail.Text(), (stlInt64)n, sBase );
                Parsed<stlUInt64> sUnsigned0 = ParseInteger<stlUInt64>( sPrefix.c_str(), -1, sBase );

                EXPECT_EQ( sSigned.mCode, sSigned0.mCode );
                EXPECT_EQ( sSigned.mValue, sSigned0.mValue );
                EXPECT_EQ( sSigned.mEnd, sSigned0.mEnd );
                EXPECT_EQ( sUnsigned.mCode, sUnsigned0.mCode );
                EXPECT_EQ( sUnsigned.mValue, sUnsigned0.mValue );
                EXPECT_EQ( sUnsigned.mEnd, sUnsigned0.mEnd );
            }
        }
    }

    for( const char * sText : sFloats )
    {
        for( size_t n = 0; n <= strlen( sText ); n++ )
        {
            std::string sPrefix( sText, n );
            TailCopy    sTail( sText, n );

            SCOPED_TRACE( "\"" + std::string( sText ) + "\" cut at " + std::to_string( n ) );
            Parsed<stlFloat64> sDouble  = ParseFloat<stlFloat64>( sTail.Text(), (stlInt64)n );
            Parsed<stlFloat64> sDouble0 = ParseFloat<stlFloat64>( sPrefix.c_str(), -1 );
            Parsed<stlFloat32> sFloat   = ParseFloat<stlFloat32>( sTail.Text(), (stlInt64)n );
            Parsed<stlFloat32> sFloat0  = ParseFloat<stlFloat32>( sPrefix.c_str(), -1 );

            EXPECT_EQ( sDouble.mCode, sDouble0.mCode );
            EXPECT_TRUE( SameBits( sDouble.mValue, sDouble0.mValue ) );
            EXPECT_EQ( sDouble.mEnd, sDouble0.mEnd );
            EXPECT_EQ( sFloat.mCode, sFloat0.mCode );
            EXPECT_TRUE( SameBits( sFloat.mValue, sFloat0.mValue ) );
            EXPECT_EQ( sFloat.mEnd, sFloat0.mEnd );
        }
    }
}

/*
 * Floating point: rules
 */

struct FloatCase
{
    const char * mText;
    stlInt64     mLength;
    stlInt32     mCode;
    double       mValue;
    stlInt64     mEnd;
};

TEST( StrToFloat64, FifteenDigitsSpecialWordsAndLimits )
{
    const FloatCase sCases[] =
    {
        { "1.5e3",              -1, OK,      1500.0,                 5 },
        { "1.5e3",              3,  OK,      1.5,                    3 },
        /* 123 * 10^-6 in double: one step below the double nearest to
         * 0.000123; the mantissa is exact and the power is the table's. */
        { "-0.000123",          -1, OK,      -( 123.0 * 1e-6 ),      9 },
        { "  +.5",              -1, OK,      0.5,                    5 },
        { "5.",                 -1, OK,      5.0,                    2 },
        { "007.25",             -1, OK,      7.25,                   6 },
        /* The 16th significant digit rounds, later ones are dropped. */
        { "12345678901234567890", -1, OK,    123456789012346.0 * 1e5, 20 },
        { "1234567890123454999",  -1, OK,    123456789012345.0 * 1e4, 19 },
        { "0.1234567890123456789", -1, OK,   123456789012346.0 * 1e-15, 21 },
        /* An exponent marker takes its digits, or none. */
        { "1e",                 -1, OK,      1.0,                    2 },
        { "2E+",                -1, OK,      2.0,                    3 },
        { "3e-2x",              -1, OK,      3.0 * 1e-2,             4 },
        { ".",                  -1, NOT_NUM, 0,                      0 },
        { "",                   -1, NOT_NUM, 0,                      0 },
        { "-",                  -1, NOT_NUM, 0,                      0 },
        { "e5",                 -1, NOT_NUM, 0,                      0 },
        { "in",                 -1, NOT_NUM, 0,                      0 },
        { "1e309",              -1, RANGE,   0,                      0 },
        { "1e-400",             -1, RANGE,   0,                      0 },
        { "1e99999999999999999999", -1, RANGE, 0,                    0 },
        /* Zero at any exponent is zero. */
        { "0e999",              -1, OK,      0.0,                    5 },
        { "-0.0e-400",          -1, OK,      -0.0,                   9 },
        /* Powers below 10^-308 keep the mantissa's digits (the C
         * library's power there is subnormal); checked against strtod. */
        { "123456789012345e-320", -1, OK,    0,                      20 },
        { "98765e-312",         -1, OK,      0,                      10 },
        { "1e-320",             -1, OK,      0,                      6 },
        { "1e-330",             -1, RANGE,   0,                      0 },
        { "-inf",               -1, OK,      -HUGE_VAL,              4 },
        { "INFINITY",           -1, OK,      HUGE_VAL,               8 },
        { "infinit",            -1, OK,      HUGE_VAL,               3 },
        { "+Inf",               -1, OK,      HUGE_VAL,               4 },
    };

    for( const FloatCase & sCase : sCases )
    {
        SCOPED_TRACE( std::string( "\"" ) + sCase.mText + "\" length " + std::to_string( sCase.mLength ) );
        Parsed<stlFloat64> sParsed = ParseFloat<stlFloat64>( sCase.mText, sCase.mLength );
        ASSERT_EQ( sParsed.mCode, sCase.mCode );
        if( sCase.mCode == OK )
        {
            if( strstr( sCase.mText, "e-3" ) != NULL )
            {
                EXPECT_LE( UlpDistance( sParsed.mValue, strtod( sCase.mText, NULL ) ), 2 );
            }
            else
            {
                EXPECT_TRUE( SameBits( sParsed.mValue, sCase.mValue ) )
                    << sParsed.mValue << " != " << sCase.mValue;
            }
            EXPECT_EQ( sParsed.mEnd, sCase.mEnd );
        }
    }

    /* The result is one step from the double nearest to -0.000123. */
    EXPECT_EQ( nextafter( -0.000123, 0.0 ), -( 123.0 * 1e-6 ) );
}

TEST( StrToFloat64, NaNHasTheQuietPatternAndSkipsItsParentheses )
{
    const struct
    {
        const char * mText;
        stlInt64     mEnd;
    } sCases[] =
    {
        { "nan(abc)x", 8 },
        { "-NaN",      4 },
        { "nan(",      4 },
        { "nan(abc",   7 },
        { "nanx",      3 },
    };
    const uint64_t sDoubleBits = STL_UINT64_C( 0x7FF8000000000000 );
    const uint32_t sFloatBits  = UINT32_C( 0x7FC00000 );

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        Parsed<stlFloat64> sDouble = ParseFloat<stlFloat64>( sCase.mText, -1 );
        Parsed<stlFloat32> sFloat  = ParseFloat<stlFloat32>( sCase.mText, -1 );
        uint64_t           sGotDouble;
        uint32_t           sGotFloat;

        ASSERT_EQ( sDouble.mCode, OK );
        ASSERT_EQ( sFloat.mCode, OK );
        memcpy( &sGotDouble, &sDouble.mValue, sizeof( sGotDouble ) );
        memcpy( &sGotFloat, &sFloat.mValue, sizeof( sGotFloat ) );
        EXPECT_EQ( sGotDouble, sDoubleBits );
        EXPECT_EQ( sGotFloat, sFloatBits );
        EXPECT_EQ( sDouble.mEnd, sCase.mEnd );
        EXPECT_EQ( sFloat.mEnd, sCase.mEnd );
    }
}

TEST( StrToFloat32, SixDigitsAndSinglePrecisionRange )
{
    const FloatCase sCases[] =
    {
        { "1234567",  -1, OK,    1234570.0,  7 },
        { "1234564",  -1, OK,    1234560.0,  7 },
        { "0.5",      -1, OK,    0.5,        3 },
        { "-2.5e-3",  -1, OK,    (double)(float)( -( 25.0 * 1e-4 ) ), 7 },
        { "3.4e39",   -1, RANGE, 0,          0 },
        { "1e309",    -1, RANGE, 0,          0 },
        { "3.4e38",   -1, OK,    (double)3.4e38f, 6 },
        { "-inf",     -1, OK,    -HUGE_VAL,  4 },
    };

    for( const FloatCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        Parsed<stlFloat32> sParsed = ParseFloat<stlFloat32>( sCase.mText, sCase.mLength );
        ASSERT_EQ( sParsed.mCode, sCase.mCode );
        if( sCase.mCode == OK )
        {
            EXPECT_TRUE( SameBits( sParsed.mValue, (float)sCase.mValue ) ) << sParsed.mValue;
            EXPECT_EQ( sParsed.mEnd, sCase.mEnd );
        }
    }
}

/*
 * Floating point: glibc's strtod and strtof as the oracle
 */

/* A decimal text for mantissa digits and a power of ten, written with the
 * point at a random place, random leading zeros, white space and sign. */
std::string MakeDecimalText( std::mt19937 & aRandom, const std::string & aDigits, int aPower )
{
    static const char * sSpaces[] = { "", "", " ", "\t" };
    static const char * sSigns[]  = { "", "", "+", "-" };
    size_t      sPoint = aRandom() % ( aDigits.size() + 1 );   /* digits after the point */
    std::string sText  = std::string( sSpaces[aRandom() % 4] ) + sSigns[aRandom() % 4];
    int         sExponent = aPower + (int)sPoint;

    sText += std::string( aRandom() % 3, '0' );
    sText += aDigits.substr( 0, aDigits.size() - sPoint );
    if( ( sPoint > 0 ) || ( aRandom() % 4 == 0 ) )
    {
        sText += "." + aDigits.substr( aDigits.size() - sPoint );
    }
    if( ( sExponent != 0 ) || ( aRandom() % 2 == 0 ) )
    {
        sText += ( aRandom() % 2 ) ? "e" : "E";
        sText += std::to_string( sExponent );
    }
    if( aRandom() % 2 )
    {
        sText += "xyz";
    }
    return sText;
}

std::string RandomDigits( std::mt19937 & aRandom, size_t aCount )
{
    std::string sDigits( 1, (char)( '1' + aRandom() % 9 ) );

    while( sDigits.size() < aCount )
    {
        sDigits += (char)( '0' + aRandom() % 10 );
    }
    return sDigits;
}

TEST( StrToFloat64, AgreesWithStrtod )
{
    std::mt19937 sRandom( 7 );

    for( int i = 0; i < 30000; i++ )
    {
        int         sKind   = i % 3;
        size_t      sCount  = ( sKind == 2 ) ? 16 + sRandom() % 10 : 1 + sRandom() % 15;
        std::string sDigits = RandomDigits( sRandom, sCount );
        /* Kind 0: the value is an integer times an exact power (10^0 ..
         * 10^22): one rounding, so exactly strtod's result.  Kinds 1 and 2:
         * any power in the normal range. */
        int         sPower  = ( sKind == 0 ) ? (int)( sRandom() % 23 ) : (int)( sRandom() % 580 ) - 290;
        std::string sText   = MakeDecimalText( sRandom, sDigits, sPower );
        char      * sLibcEnd;
        double      sLibc;

        SCOPED_TRACE( sText );
        errno = 0;
        sLibc = strtod( sText.c_str(), &sLibcEnd );
        if( ( errno == ERANGE ) || ( std::fabs( sLibc ) < 1e-290 ) || ( std::fabs( sLibc ) > 1e300 ) )
        {
            continue;
        }

        TailCopy           sTail( sText.data(), sText.size() );
        Parsed<stlFloat64> sParsed = ParseFloat<stlFloat64>( sTail.Text(), (stlInt64)sText.size() );

        ASSERT_EQ( sParsed.mCode, OK );
        ASSERT_EQ( sParsed.mEnd, sLibcEnd - sText.c_str() );
        if( sKind == 0 )
        {
            ASSERT_TRUE( SameBits( sParsed.mValue, sLibc ) ) << sParsed.mValue << " vs " << sLibc;
        }
        else if( sKind == 1 )
        {
            /* The mantissa is exact; the power and the product round once each. */
            ASSERT_LE( UlpDistance( sParsed.mValue, sLibc ), 2 ) << sParsed.mValue << " vs " << sLibc;
        }
        else
        {
            /* 15 significant digits kept, the 16th rounding. */
            ASSERT_LE( std::fabs( sParsed.mValue - sLibc ), std::fabs( sLibc ) * 1e-14 )
                << sParsed.mValue << " vs " << sLibc;
        }
    }
}

TEST( StrToFloat32, AgreesWithStrtof )
{
    std::mt19937 sRandom( 11 );

    for( int i = 0; i < 20000; i++ )
    {
        bool        sExact  = ( i % 2 ) == 0;
        std::string sDigits = RandomDigits( sRandom, 1 + sRandom() % 6 );
        int         sPower  = sExact ? (int)( sRandom() % 10 ) : (int)( sRandom() % 70 ) - 35;
        std::string sText   = MakeDecimalText( sRandom, sDigits, sPower );
        char      * sLibcEnd;
        float       sLibc;

        SCOPED_TRACE( sText );
        errno = 0;
        sLibc = strtof( sText.c_str(), &sLibcEnd );
        if( ( errno == ERANGE ) || ( std::fabs( sLibc ) < 1e-35f ) )
        {
            continue;
        }

        TailCopy           sTail( sText.data(), sText.size() );
        Parsed<stlFloat32> sParsed = ParseFloat<stlFloat32>( sTail.Text(), (stlInt64)sText.size() );

        ASSERT_EQ( sParsed.mCode, OK );
        ASSERT_EQ( sParsed.mEnd, sLibcEnd - sText.c_str() );
        if( sExact )
        {
            ASSERT_TRUE( SameBits( sParsed.mValue, sLibc ) ) << sParsed.mValue << " vs " << sLibc;
        }
        else
        {
            ASSERT_LE( UlpDistance( sParsed.mValue, sLibc ), 1 ) << sParsed.mValue << " vs " << sLibc;
        }
    }
}

/*
 * Password prompt, through a pseudo-terminal
 */

struct PromptResult
{
    stlStatus mStatus;
    stlInt32  mCode;
    bool      mEchoRestored;
    char      mPassword[64];
};

/* Runs stlGetPassword in a child whose controlling terminal is a new
 * pseudo-terminal; types aLine once the prompt has appeared, and returns
 * the child's result and everything the terminal showed. */
PromptResult PromptThroughTerminal( const char  * aPrompt,
                                    stlInt32      aBufferSize,
                                    const char  * aLine,
                                    std::string * aShown )
{
    PromptResult sResult;
    int          sPipe[2];
    int          sMaster;
    pid_t        sPid;
    char         sBuffer[256];
    std::string  sExpect = ( aPrompt == NULL ) ? "Enter password: " : aPrompt;
    bool         sTyped  = false;

    memset( &sResult, 0, sizeof( sResult ) );
    sResult.mStatus = -1;
    if( pipe( sPipe ) != 0 )
    {
        return sResult;
    }

    sPid = forkpty( &sMaster, NULL, NULL, NULL );
    if( sPid == 0 )
    {
        ErrorStack     sStack;
        PromptResult   sChild;
        struct termios sMode;

        close( sPipe[0] );
        memset( &sChild, 0, sizeof( sChild ) );
        sChild.mStatus = stlGetPassword( aPrompt, STL_TRUE, sChild.mPassword, aBufferSize, &sStack );
        sChild.mCode   = ( stlGetErrorStackDepth( &sStack.mStack ) == 0 ) ? 0 : stlGetLastErrorCode( &sStack.mStack );
        sChild.mEchoRestored = ( tcgetattr( STDIN_FILENO, &sMode ) == 0 ) && ( sMode.c_lflag & ECHO );
        (void)!write( sPipe[1], &sChild, sizeof( sChild ) );
        _exit( 0 );
    }

    close( sPipe[1] );
    if( sPid < 0 )
    {
        close( sPipe[0] );
        return sResult;
    }

    /* Read what the terminal shows until the child is gone. */
    while( true )
    {
        struct pollfd sPoll = { sMaster, POLLIN, 0 };
        ssize_t       sRead;

        if( poll( &sPoll, 1, 10000 ) <= 0 )
        {
            break;
        }
        sRead = read( sMaster, sBuffer, sizeof( sBuffer ) );
        if( sRead <= 0 )
        {
            break;
        }
        aShown->append( sBuffer, (size_t)sRead );
        if( !sTyped && ( aShown->find( sExpect ) != std::string::npos ) )
        {
            (void)!write( sMaster, aLine, strlen( aLine ) );
            sTyped = true;
        }
    }

    /* Closing the terminal also ends a child still waiting for input. */
    close( sMaster );
    if( read( sPipe[0], &sResult, sizeof( sResult ) ) != (ssize_t)sizeof( sResult ) )
    {
        sResult.mStatus = -1;
    }
    close( sPipe[0] );
    waitpid( sPid, NULL, 0 );
    return sResult;
}

bool HasPseudoTerminals()
{
    int sFd = posix_openpt( O_RDWR | O_NOCTTY );

    if( sFd < 0 )
    {
        return false;
    }
    close( sFd );
    return true;
}

class GetPassword : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if( !HasPseudoTerminals() )
        {
            GTEST_SKIP() << "no pseudo-terminals here";
        }
    }
};

TEST_F( GetPassword, AnInputThatEndsBeforeAnyCharacterFailsWithEndOfFile )
{
    std::string  sShown;
    /* Ctrl-D at the start of a line: the terminal reports the end of the input */
    PromptResult sResult = PromptThroughTerminal( NULL, 64, "\x04", &sShown );

    EXPECT_EQ( sResult.mStatus, STL_FAILURE );
    EXPECT_EQ( sResult.mCode, STL_ERRCODE_EOF );
    EXPECT_STREQ( sResult.mPassword, "" );
    EXPECT_TRUE( sResult.mEchoRestored );

    /* an empty line is still an empty password */
    sShown.clear();
    sResult = PromptThroughTerminal( NULL, 64, "\n", &sShown );
    EXPECT_EQ( sResult.mStatus, STL_SUCCESS );
    EXPECT_STREQ( sResult.mPassword, "" );
}

TEST_F( GetPassword, ReadsALineFromTheTerminalWithoutEcho )
{
    std::string  sShown;
    PromptResult sResult = PromptThroughTerminal( NULL, 64, "s3cret-Pw\n", &sShown );

    ASSERT_EQ( sResult.mStatus, STL_SUCCESS );
    EXPECT_STREQ( sResult.mPassword, "s3cret-Pw" );
    EXPECT_NE( sShown.find( "Enter password: " ), std::string::npos );
    EXPECT_EQ( sShown.find( "s3cret" ), std::string::npos ) << "echoed: " << sShown;
    EXPECT_TRUE( sResult.mEchoRestored );
}

TEST_F( GetPassword, ShowsTheGivenPromptAndAcceptsAnEmptyLine )
{
    std::string  sShown;
    PromptResult sResult = PromptThroughTerminal( "PIN> ", 16, "\n", &sShown );

    ASSERT_EQ( sResult.mStatus, STL_SUCCESS );
    EXPECT_STREQ( sResult.mPassword, "" );
    EXPECT_NE( sShown.find( "PIN> " ), std::string::npos );
    EXPECT_EQ( sShown.find( "Enter password" ), std::string::npos );
}

TEST_F( GetPassword, APasswordThatDoesNotFitKeepsSizeMinusOneCharactersAndFails )
{
    std::string  sShown;
    PromptResult sResult = PromptThroughTerminal( NULL, 16, "abcdefghijklmnopqrst\n", &sShown );

    EXPECT_EQ( sResult.mStatus, STL_FAILURE );
    EXPECT_EQ( sResult.mCode, STL_ERRCODE_TRUNCATION );
    EXPECT_STREQ( sResult.mPassword, "abcdefghijklmno" );
    EXPECT_EQ( sShown.find( "abcdef" ), std::string::npos );
    EXPECT_TRUE( sResult.mEchoRestored );

    /* Exactly size - 1 characters fit. */
    sShown.clear();
    sResult = PromptThroughTerminal( NULL, 16, "abcdefghijklmno\n", &sShown );
    EXPECT_EQ( sResult.mStatus, STL_SUCCESS );
    EXPECT_STREQ( sResult.mPassword, "abcdefghijklmno" );
}

/*
 * Locale codeset
 */

class DefaultCharacterSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char * sValue = getenv( "LC_ALL" );

        mHadLcAll = ( sValue != NULL );
        mLcAll    = mHadLcAll ? sValue : "";
    }

    void TearDown() override
    {
        if( mHadLcAll )
        {
            setenv( "LC_ALL", mLcAll.c_str(), 1 );
        }
        else
        {
            unsetenv( "LC_ALL" );
        }
        setlocale( LC_CTYPE, "C" );
    }

    std::string CodesetUnder( const char * aLocale )
    {
        setenv( "LC_ALL", aLocale, 1 );
        return stlGetDefaultCharacterSet();
    }

    bool        mHadLcAll;
    std::string mLcAll;
};

TEST_F( DefaultCharacterSet, FollowsTheEnvironmentAndFallsBackToAscii )
{
    EXPECT_EQ( CodesetUnder( "C" ), "ANSI_X3.4-1968" );
    EXPECT_EQ( CodesetUnder( "xx_YY.no-such-codeset" ), "ANSI_X3.4-1968" );
    if( setlocale( LC_CTYPE, "C.UTF-8" ) != NULL )
    {
        EXPECT_EQ( CodesetUnder( "C.UTF-8" ), "UTF-8" );
    }
}

} /* namespace */
