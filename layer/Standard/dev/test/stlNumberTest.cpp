/*
 * stlNumberTest.cpp: text-to-number parsers (against glibc's strtoll,
 * strtoull, strtod and strtof where the rules agree), their length bound,
 * the password prompt through a pseudo-terminal and the locale codeset.
 */
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <clocale>
#include <langinfo.h>
#include <locale.h>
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

// Owns one error stack for the length of a test or a parse and can be handed to the layer as if it
// were the plain structure.
class ErrorStack
{
public:
    ErrorStack()
    {
        // The layer's calls expect an initialised stack; doing it in the constructor means no test
        // can forget it.
        STL_INIT_ERROR_STACK( &mStack );
    }

    // Overloaded so that &sStack gives the layer the pointer type it wants. It also means that the
    // address of the wrapper itself is not to be had with a plain ampersand.
    stlErrorStack * operator&()
    {
        return &mStack;
    }

    /* The code of the only error, or 0 when the stack is empty; a second
     * entry is a fault of its own. */
    stlInt32 Code()
    {
        // EXPECT only records the failure, so the code below is still returned and the caller can
        // go on comparing.
        EXPECT_LE( stlGetErrorStackDepth( &mStack ), 1 );
        return ( stlGetErrorStackDepth( &mStack ) == 0 ) ? 0 : stlGetLastErrorCode( &mStack );
    }

    // Public because the child in PromptThroughTerminal works on it directly: it reads the code
    // without the depth check of Code, whose failure report would be lost in the child.
    stlErrorStack mStack;
};

/* The text placed at the very end of an exact-size heap block, without a
 * NUL: a read past the given length is a heap overflow under ASan. */
class TailCopy
{
public:
    TailCopy( const char * aText, size_t aLength )
    {
        // One byte is allocated for an empty text, since malloc( 0 ) may return NULL.
        mBlock = (char *)malloc( aLength == 0 ? 1 : aLength );
        // For an empty text the pointer stands just behind that single byte, so that even reading
        // the first character is out of bounds.
        mText  = ( aLength == 0 ) ? mBlock + 1 : mBlock;
        memcpy( mText, aText, aLength );
    }

    ~TailCopy()
    {
        // Frees the block and not mText, which for an empty text does not point to the start of
        // the allocation.
        free( mBlock );
    }

    // Valid only as long as this object lives. The text has no NUL, so it may be used only
    // together with its length.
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
    // On failure this is the sentinel that was put in before the call, which makes two failed
    // parses comparable as well.
    tValue   mValue;
    // Characters consumed from the start of the text, leading white space and sign included; -1
    // when the parser did not store an end.
    stlInt64 mEnd;
};

/* The outputs keep these on failure. */
const stlInt64 SENTINEL_VALUE = 777;
// Only its address is used: no parsed text contains it, so an end pointer still equal to it has
// not been written.
char           gSentinelChar;

// The single entry to both integer parsers; the signedness of tValue chooses the function. Besides
// returning the result it checks on each call that a failure leaves the outputs alone.
template <typename tValue>
Parsed<tValue> ParseInteger( const char * aText, stlInt64 aLength, stlInt32 aBase )
{
    ErrorStack     sStack;
    tValue         sValue = (tValue)SENTINEL_VALUE;
    stlChar      * sEnd   = &gSentinelChar;
    stlStatus      sStatus;
    Parsed<tValue> sParsed;

    // Has to be if constexpr: with a plain if both calls would be compiled for each type, and the
    // pointer to sValue fits only one of them.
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
    // The end is turned into an offset so that results from different buffers, here and in the C
    // library, can be compared.
    sParsed.mEnd   = ( sEnd == &gSentinelChar ) ? -1 : sEnd - aText;

    // The returned status and the error stack must tell the same story: success with an empty
    // stack, or failure with an entry.
    EXPECT_EQ( sStatus == STL_SUCCESS, sParsed.mCode == 0 );
    if( sStatus != STL_SUCCESS )
    {
        // EXPECT is used throughout, since the fatal ASSERT macros do not compile in a function
        // that returns a value.
        EXPECT_EQ( sValue, (tValue)SENTINEL_VALUE ) << "value written on failure";
        EXPECT_EQ( sEnd, &gSentinelChar ) << "end written on failure";
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &sStack ), "" );
    }
    return sParsed;
}

// The counterpart of ParseInteger for the floating point parsers, chosen by the size of tValue. It
// makes the same checks on status and untouched outputs, but does not look at the detail text.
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
    // A comparison with == would not do: NaN is unequal to itself, and -0 is equal to +0.
    return memcmp( &aLeft, &aRight, sizeof( tValue ) ) == 0;
}

// Short names that keep the tables below readable; 0 matches what ErrorStack::Code returns for an
// empty stack.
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
    // How many characters the parser may look at; -1 means up to the NUL.
    stlInt64     mLength;
    stlInt32     mBase;
    stlInt32     mCode;
    // Signed even for the unsigned table, where the largest value is stored by a cast and cast
    // back before comparing. Like mEnd it is looked at only when mCode is OK.
    long long    mValue;
    stlInt64     mEnd;
};

// Covers the rules by hand-picked texts; agreement with the C library on arbitrary ones is tested
// further down.
TEST( StrToInt64, SignBasePrefixAndLimits )
{
    // Some rows traced: "  -42xyz" ends at 5, after two blanks, the sign and two digits. "101102"
    // in base 2 stops at the digit 2, so 10110 gives 22 and the end is 5. A magnitude of 2^63 is
    // accepted only behind a minus sign.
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
        // An ASSERT, so that value and end are not compared when the parser has already given the
        // wrong code; the trace names the row.
        ASSERT_EQ( sParsed.mCode, sCase.mCode );
        if( sCase.mCode == OK )
        {
            EXPECT_EQ( sParsed.mValue, sCase.mValue );
            EXPECT_EQ( sParsed.mEnd, sCase.mEnd );
        }
    }
}

// The signed rules again, with two differences: any minus sign is out of range, even one with no
// digit behind it, and the limit is 2^64 - 1.
TEST( StrToUInt64, SignBasePrefixAndLimits )
{
    // 27000000000000000000 catches a weak overflow test. The step before it is
    // 2700000000000000000; ten times that wraps around to 8553255926290448384, which is larger
    // than before, so checking whether the value shrank would miss it. In "09" the leading 0
    // selects base 8, which has no digit 9, so the result is 0 with the end at 1.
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
            // Undoes the cast made in the table: the largest unsigned value is held there as -1.
            EXPECT_EQ( sParsed.mValue, (stlUInt64)sCase.mValue );
            EXPECT_EQ( sParsed.mEnd, sCase.mEnd );
        }
    }
}

// A caller may want only the verdict. The four parsers are called with NULL for both the end and
// the value and must still succeed.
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

    // The cast to unsigned char is required, since isspace is undefined for negative values other
    // than EOF and char may be signed.
    while( ( sPos < aText.size() ) && isspace( (unsigned char)aText[sPos] ) )
    {
        sPos++;
    }
    if( ( sPos < aText.size() ) && ( ( aText[sPos] == '+' ) || ( aText[sPos] == '-' ) ) )
    {
        // Decided at the sign alone, before any digit is looked at: the unsigned parser refuses
        // "-" and "-5" alike.
        if( aUnsigned && ( aText[sPos] == '-' ) )
        {
            return true;
        }
        sPos++;
    }
    // Only bases 0 and 16 know the prefix; in base 36 the x is an ordinary digit worth 33. The
    // compare is valid even with sPos at the end of the text, where it simply finds no match.
    if( ( ( aBase == 0 ) || ( aBase == 16 ) ) &&
        ( aText.compare( sPos, 2, "0x" ) == 0 || aText.compare( sPos, 2, "0X" ) == 0 ) )
    {
        // The prefix alone is no difference. Only a missing hexadecimal digit behind it is, as in
        // "0x" or "0xg".
        return ( sPos + 2 >= aText.size() ) || !isxdigit( (unsigned char)aText[sPos + 2] );
    }
    return false;
}

// Parses one text with the layer, then derives the expected outcome from what strtoll or strtoull
// did with the same characters: bad base, no number, out of range, or a value with its end.
template <typename tValue>
void CheckIntegerAgainstLibc( const std::string & aText, stlInt64 aLength, stlInt32 aBase )
{
    const bool     sUnsigned = !std::is_signed<tValue>::value;
    // The C library's functions take no length, so the characters the layer may see are cut out
    // into a string of their own.
    std::string    sPrefix   = ( aLength < 0 ) ? aText : aText.substr( 0, (size_t)aLength );
    // Holds the whole text and not just the prefix: characters beyond aLength are really there,
    // and a parser that ran past the length would take them in and return another value or end.
    TailCopy       sTail( aText.data(), aText.size() );
    char         * sLibcEnd;
    tValue         sLibcValue;
    int            sLibcErrno;
    Parsed<tValue> sParsed;

    SCOPED_TRACE( "\"" + aText + "\" length " + std::to_string( aLength ) + " base " + std::to_string( aBase ) );

    /* The whole text sits at the end of its block: with a length the parse
     * must not read beyond it, without one it stops at the NUL of aText. */
    sParsed = ParseInteger<tValue>( ( aLength < 0 ) ? aText.c_str() : sTail.Text(), aLength, aBase );

    // Handled before the C library is asked, as its answer would be wrong for these texts by the
    // layer's rules.
    if( DiffersFromLibc( sPrefix, aBase, sUnsigned ) )
    {
        // Only a failure is demanded, because the code depends on the case: a bare prefix is not a
        // number, and a minus sign is out of range.
        EXPECT_NE( sParsed.mCode, OK );
        return;
    }

    // strtoll and strtoull set errno on an error but do not clear it on success, so an old ERANGE
    // would be taken for theirs.
    errno = 0;
    if constexpr( std::is_signed<tValue>::value )
    {
        sLibcValue = strtoll( sPrefix.c_str(), &sLibcEnd, aBase );
    }
    else
    {
        sLibcValue = strtoull( sPrefix.c_str(), &sLibcEnd, aBase );
    }
    // Saved at once, before a later library call can change errno.
    sLibcErrno = errno;

    // The base is judged before sLibcEnd is used, because the C library need not set the end
    // pointer for a base it rejects.
    if( ( aBase != 0 ) && ( ( aBase < 2 ) || ( aBase > 36 ) ) )
    {
        EXPECT_EQ( sParsed.mCode, BAD_BASE );
    }
    else if( sLibcEnd == sPrefix.c_str() )
    {
        // An end pointer still at the start is how the C library says that it found no number; it
        // returns 0 there, which would otherwise look like a valid value.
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
        // Each end is measured from its own text, as the two parsers may have read different
        // buffers.
        EXPECT_EQ( sParsed.mEnd, sLibcEnd - sPrefix.c_str() );
    }
}

// Runs each text through both parsers in each base, so a text takes on different meanings: "1e5"
// is 1 with a rest in base 10 and 0x1e5 in base 16, and "abc" is a number only in bases 16 and 36.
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

// Builds a text from white space, sign, prefix and digits, then mostly cuts it at a random length,
// so that a cut can fall within any of these parts.
TEST( StrToInt64, AgreesWithStrtollOnRandomTextCutAnywhere )
{
    std::mt19937 sRandom( 20261214 );
    const char   sAlphabet[] = "0123456789abcdefxyzABCDEFXYZ";
    // Repeated entries in this and the next tables act as weights: the common case is drawn more
    // often than the special ones.
    const char * sSpaces[]   = { "", "", " ", "  ", "\t", "\n " };
    const char * sSigns[]    = { "", "", "+", "-" };
    const char * sPrefixes[] = { "", "", "", "0", "0x", "0X" };
    // 1 and 37 lie just outside the valid bases 2 to 36, so the rejection of a base is also
    // exercised with arbitrary texts.
    const stlInt32 sBases[]  = { 0, 0, 2, 8, 10, 10, 16, 16, 36, 1, 37 };

    for( int i = 0; i < 20000; i++ )
    {
        std::string sText = std::string( sSpaces[sRandom() % 6] ) + sSigns[sRandom() % 4] + sPrefixes[sRandom() % 6];
        // In about a third of the rounds the base is any from 2 to 36; in the others it comes from
        // the weighted list.
        stlInt32    sBase = ( sRandom() % 3 == 0 ) ? (stlInt32)( 2 + sRandom() % 35 ) : sBases[sRandom() % 11];
        // Up to 23 digits, a few more than the 20 of the largest unsigned 64-bit value, so that
        // overflow occurs regularly.
        size_t      sDigits = sRandom() % 24;
        // Half of the texts use decimal digits only. From the mixed alphabet most texts would hit
        // an invalid character early and seldom reach the limits.
        bool        sDecimalOnly = ( sRandom() % 2 ) == 0;

        for( size_t j = 0; j < sDigits; j++ )
        {
            // One less than the array size leaves out the NUL that ends the alphabet.
            sText += sDecimalOnly ? (char)( '0' + sRandom() % 10 ) : sAlphabet[sRandom() % ( sizeof( sAlphabet ) - 1 )];
        }

        /* Length: up to the NUL, or cut anywhere (also mid-prefix). */
        stlInt64 sLength = ( sRandom() % 3 == 0 ) ? -1 : (stlInt64)( sRandom() % ( sText.size() + 1 ) );

        CheckIntegerAgainstLibc<stlInt64>( sText, sLength, sBase );
        CheckIntegerAgainstLibc<stlUInt64>( sText, sLength, sBase );
        // The ASSERT in the helper returns only from the helper, so the loop has to look for
        // failures itself; it stops at the first bad text and its trace is not buried under
        // others.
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
    // Each text is there for the places at which it can be cut: after white space, after the sign,
    // inside the prefix and between digits.
    const char * sIntegers[] =
    {
        "", " ", "   ", "+", "-", "0", "0x", "0X", "0x1F", " -0x1F", "  +42", "12345", "-9223372036854775808",
        "18446744073709551616", "z", "0777", "\t\n-",
    };
    // Chosen for tails where a parser likes to look ahead: an exponent marker without digits, the
    // longer form of "inf", and the bracket behind "nan".
    const char * sFloats[] =
    {
        "", " ", "-", ".", "1.", ".5", "  -1.5e-3", "1e", "1e+", "1e+30", "inf", "-INFINITY", "infin",
        "nan", "nan(", "nan(abc)", "NaN(x)y", "123456789012345678", "0.000000123456789123456",
        "1e309", "1e-400", "0x1p3",
    };
    const stlInt32 sBases[] = { 0, 10, 16 };

    for( const char * sText : sIntegers )
    {
        // Runs from 0 up to and including the full length, so the empty text and the uncut one are
        // covered too.
        for( size_t n = 0; n <= strlen( sText ); n++ )
        {
            std::string sPrefix( sText, n );
            // The block ends after exactly n characters, whereas sPrefix holds the same characters
            // with a NUL that stops a parser on its own.
            TailCopy    sTail( sText, n );

            SCOPED_TRACE( "\"" + std::string( sText ) + "\" cut at " + std::to_string( n ) );
            for( stlInt32 sBase : sBases )
            {
                Parsed<stlInt64>  sSigned   = ParseInteger<stlInt64>( sTail.Text(), (stlInt64)n, sBase );
                Parsed<stlInt64>  sSigned0  = ParseInteger<stlInt64>( sPrefix.c_str(), -1, sBase );
                Parsed<stlUInt64> sUnsigned = ParseInteger<stlUInt64>( sTail.Text(), (stlInt64)n, sBase );
                Parsed<stlUInt64> sUnsigned0 = ParseInteger<stlUInt64>( sPrefix.c_str(), -1, sBase );

                EXPECT_EQ( sSigned.mCode, sSigned0.mCode );
                // Also holds when both parses fail: ParseInteger then returns the sentinel value
                // and -1 as the end for either of them.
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
            // Compared by bits, since some of the prefixes read as NaN.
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
    // Underflow and overflow share the code for out of range, so the table does not tell them
    // apart.
    stlInt32     mCode;
    // Meaningful only for rows with mCode OK; the sign of a zero counts, as it is compared by
    // bits.
    double       mValue;
    stlInt64     mEnd;
};

/* 2^1024 - 2^970: halfway between the largest double and the next power of two. */
const char * const DOUBLE_OVERFLOW_HALFWAY =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286"
    "416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571"
    "366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792";

// Shows two rules that differ from strtod: an exponent marker without digits is taken into the
// number, so "1e" ends at 2 and not 1, and a value too small for the smallest subnormal is an
// error. "1.5e3" cut to three characters is 1.5, because the marker is then out of reach.
TEST( StrToFloat64, NearestDoubleSpecialWordsAndLimits )
{
    /* The expected values are C++ literals, which the compiler rounds to
     * the nearest double. */
    const FloatCase sCases[] =
    {
        { "1.5e3",              -1, OK,      1500.0,                 5 },
        { "1.5e3",              3,  OK,      1.5,                    3 },
        { "-0.000123",          -1, OK,      -0.000123,              9 },
        { "0.3",                -1, OK,      0.3,                    3 },
        { "0.1",                -1, OK,      0.1,                    3 },
        { "  +.5",              -1, OK,      0.5,                    5 },
        { "5.",                 -1, OK,      5.0,                    2 },
        { "007.25",             -1, OK,      7.25,                   6 },
        /* every digit counts */
        { "12345678901234567890", -1, OK,    12345678901234567890.0, 20 },
        { "1234567890123454999",  -1, OK,    1234567890123454999.0,  19 },
        { "0.1234567890123456789", -1, OK,   0.1234567890123456789,  21 },
        { "9007199254740993",   -1, OK,      9007199254740992.0,     16 },   /* halfway: to even */
        { "9007199254740995",   -1, OK,      9007199254740996.0,     16 },
        { "0.30000000000000004", -1, OK,     0.30000000000000004,    19 },
        /* An exponent marker takes its digits, or none. */
        { "1e",                 -1, OK,      1.0,                    2 },
        { "2E+",                -1, OK,      2.0,                    3 },
        { "3e-2x",              -1, OK,      0.03,                   4 },
        /* hexadecimal text is not read: the number is the 0 before the x */
        { "0x1p3",              -1, OK,      0.0,                    1 },
        { ".",                  -1, NOT_NUM, 0,                      0 },
        { "",                   -1, NOT_NUM, 0,                      0 },
        { "-",                  -1, NOT_NUM, 0,                      0 },
        { "e5",                 -1, NOT_NUM, 0,                      0 },
        { "in",                 -1, NOT_NUM, 0,                      0 },
        /* the largest double, and texts up to half a step above it */
        { "1.7976931348623157e308", -1, OK,  DBL_MAX,                22 },
        { "-1.7976931348623157e308", -1, OK, -DBL_MAX,               23 },
        { "1.7976931348623158e308", -1, OK,  DBL_MAX,                22 },
        { "1.7976931348623159e308", -1, RANGE, 0,                    0 },
        { "1e309",              -1, RANGE,   0,                      0 },
        { "1e99999999999999999999", -1, RANGE, 0,                    0 },
        /* the normal and subnormal limits, and underflow to zero */
        { "2.2250738585072014e-308", -1, OK, DBL_MIN,                23 },
        { "4.9406564584124654e-324", -1, OK, DBL_TRUE_MIN,           23 },
        { "3e-324",             -1, OK,      DBL_TRUE_MIN,           6 },
        { "2.4703282292062328e-324", -1, OK, DBL_TRUE_MIN,           23 },
        { "2.4703282292062327e-324", -1, RANGE, 0,                   0 },
        { "1e-400",             -1, RANGE,   0,                      0 },
        { "1e-99999999999999999999", -1, RANGE, 0,                   0 },
        { "1e-320",             -1, OK,      1e-320,                 6 },
        { "123456789012345e-320", -1, OK,    123456789012345e-320,   20 },
        { "98765e-312",         -1, OK,      98765e-312,             10 },
        { "1e-330",             -1, RANGE,   0,                      0 },
        /* Zero at any exponent is zero. */
        { "0e999",              -1, OK,      0.0,                    5 },
        { "-0.0e-400",          -1, OK,      -0.0,                   9 },
        { "-inf",               -1, OK,      -HUGE_VAL,              4 },
        { "INFINITY",           -1, OK,      HUGE_VAL,               8 },
        { "infinit",            -1, OK,      HUGE_VAL,               3 },
        { "+Inf",               -1, OK,      HUGE_VAL,               4 },
        { DOUBLE_OVERFLOW_HALFWAY, -1, RANGE, 0,                     0 },
    };

    for( const FloatCase & sCase : sCases )
    {
        SCOPED_TRACE( std::string( "\"" ) + sCase.mText + "\" length " + std::to_string( sCase.mLength ) );
        Parsed<stlFloat64> sParsed = ParseFloat<stlFloat64>( sCase.mText, sCase.mLength );
        // Checked first and fatally, as value and end hold only the sentinels after a failed
        // parse.
        ASSERT_EQ( sParsed.mCode, sCase.mCode );
        if( sCase.mCode == OK )
        {
            EXPECT_TRUE( SameBits( sParsed.mValue, sCase.mValue ) ) << sParsed.mValue << " != " << sCase.mValue;
            EXPECT_EQ( sParsed.mEnd, sCase.mEnd );
        }
    }
}

/* Digits beyond the ones the parser keeps still decide a tie: 1 + 2^-53 is
 * halfway between 1 and the next double. */
TEST( StrToFloat64, DigitsFarBehindTheFirstStillBreakATie )
{
    // The exact decimal form of 1 + 2^-53. As it stands it is a tie and goes to the even neighbour
    // 1.0; a single 1 placed anywhere behind it tips it to 1.0000000000000002.
    const std::string sHalfway = "1.00000000000000011102230246251565404236316680908203125";
    const struct
    {
        // A std::string and not a pointer, since the texts are put together at run time with up to
        // 2000 filler zeros.
        std::string mText;
        double      mValue;
    } sCases[] =
    {
        { sHalfway,                                    1.0 },
        { sHalfway + std::string( 900, '0' ),          1.0 },
        { sHalfway + std::string( 900, '0' ) + "1",    1.0000000000000002 },
        { sHalfway + std::string( 2000, '0' ) + "1e0", 1.0000000000000002 },
        { "0." + std::string( 1000, '0' ) + "1e1001",  1.0 },
        { std::string( 1000, '0' ) + "3",              3.0 },
        { "1" + std::string( 1000, '0' ) + "e-1000",   1.0 },
    };

    for( const auto & sCase : sCases )
    {
        // Only the first 60 characters and the size go into the trace, which would otherwise be
        // thousands of characters long.
        SCOPED_TRACE( sCase.mText.substr( 0, 60 ) + "... of " + std::to_string( sCase.mText.size() ) );
        TailCopy           sTail( sCase.mText.data(), sCase.mText.size() );
        Parsed<stlFloat64> sParsed = ParseFloat<stlFloat64>( sTail.Text(), (stlInt64)sCase.mText.size() );

        ASSERT_EQ( sParsed.mCode, OK );
        EXPECT_TRUE( SameBits( sParsed.mValue, sCase.mValue ) ) << sParsed.mValue;
        // Checks the expected values in the table against the C library as well, since they were
        // worked out by hand.
        EXPECT_TRUE( SameBits( sParsed.mValue, strtod( sCase.mText.c_str(), NULL ) ) );
        // The filler zeros must be consumed to the last one, even where they cannot change the
        // value.
        EXPECT_EQ( sParsed.mEnd, (stlInt64)sCase.mText.size() );
    }
}

// Both parsers are run on each text, as the end offset must be the same for float and double while
// the bit pattern differs in width.
TEST( StrToFloat64, NaNHasTheQuietPatternAndSkipsItsParentheses )
{
    const struct
    {
        const char * mText;
        // The bracket is skipped even when it is never closed: "nan(" ends at 4 and "nan(abc" at
        // 7. When it is closed the end lies behind the closing bracket, so "nan(abc)x" gives 8.
        stlInt64     mEnd;
    } sCases[] =
    {
        { "nan(abc)x", 8 },
        { "-NaN",      4 },
        { "nan(",      4 },
        { "nan(abc",   7 },
        { "nanx",      3 },
    };
    // The exponent bits are all set, with the top mantissa bit marking a quiet NaN and the sign
    // bit clear. "-NaN" must give the same pattern, so its sign is read and dropped.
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
        // The bits are copied out as an integer, since a NaN cannot be checked by comparing
        // floating point values.
        memcpy( &sGotDouble, &sDouble.mValue, sizeof( sGotDouble ) );
        memcpy( &sGotFloat, &sFloat.mValue, sizeof( sGotFloat ) );
        EXPECT_EQ( sGotDouble, sDoubleBits );
        EXPECT_EQ( sGotFloat, sFloatBits );
        EXPECT_EQ( sDouble.mEnd, sCase.mEnd );
        EXPECT_EQ( sFloat.mEnd, sCase.mEnd );
    }
}

// Has no length field: these texts are read up to their NUL, the length limit being covered by the
// other tests.
struct Float32Case
{
    const char * mText;
    stlInt32     mCode;
    float        mValue;
    stlInt64     mEnd;
};

// The range rule differs from the double's: too large is an error, but too small is a successful
// zero that keeps its sign. So "1e-400" is 0 here and out of range for stlStrToFloat64.
TEST( StrToFloat32, NearestFloatAndSinglePrecisionRange )
{
    // "1.00000005960464477539062501" lies a trace above 1 + 2^-24, the middle between two floats.
    // Rounded to a double first it becomes exactly that middle and would then go down to 1.0; the
    // direct way gives 1 + 2^-23. The two 39-digit integers lie just below and exactly at 2^128 -
    // 2^103, where rounding up would leave the float's range.
    const Float32Case sCases[] =
    {
        { "1234567",  OK,    1234567.0f,  7 },
        { "1234564",  OK,    1234564.0f,  7 },
        { "16777217", OK,    16777216.0f, 8 },    /* halfway: to even */
        { "16777219", OK,    16777220.0f, 8 },
        { "0.1",      OK,    0.1f,        3 },
        { "0.5",      OK,    0.5f,        3 },
        { "-2.5e-3",  OK,    -2.5e-3f,    7 },
        /* straight to the float: no detour through a double rounded first */
        { "1.00000005960464477539062501", OK, 1.00000011920928955078125f, 28 },
        { "3.4e39",   RANGE, 0,           0 },
        { "1e309",    RANGE, 0,           0 },
        { "3.4e38",   OK,    3.4e38f,     6 },
        /* the largest float, and texts up to half a step above it */
        { "3.4028235e38",  OK, FLT_MAX,   12 },
        { "-3.4028235e38", OK, -FLT_MAX,  13 },
        { "3.40282356e38", OK, FLT_MAX,   13 },
        { "340282356779733661637539395458142568447", OK, FLT_MAX, 39 },
        { "340282356779733661637539395458142568448", RANGE, 0, 0 },
        { "3.4028236e38", RANGE, 0,       0 },
        /* subnormals, and below them zero, however small: too small for a double is no overflow */
        { "1.17549435e-38", OK,  FLT_MIN,      14 },
        { "1.4e-45",        OK,  FLT_TRUE_MIN, 7 },
        { "7.1e-46",        OK,  FLT_TRUE_MIN, 7 },
        { "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46",
                            OK,  0.0f,         110 },
        { "7e-46",          OK,  0.0f,         5 },
        { "1e-50",          OK,  0.0f,         5 },
        { "-1e-50",         OK,  -0.0f,        6 },
        { "1e-320",         OK,  0.0f,         6 },
        { "1e-400",         OK,  0.0f,         6 },
        { "-1e-99999999999", OK, -0.0f,        15 },
        { "0.0000001e-399",  OK, 0.0f,         14 },
        { "-inf",           OK,  -HUGE_VALF,   4 },
    };

    for( const Float32Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        Parsed<stlFloat32> sParsed = ParseFloat<stlFloat32>( sCase.mText, -1 );
        ASSERT_EQ( sParsed.mCode, sCase.mCode );
        if( sCase.mCode == OK )
        {
            // A comparison by bits is what tells the expected -0.0f of "-1e-50" from a plain zero.
            EXPECT_TRUE( SameBits( sParsed.mValue, sCase.mValue ) ) << sParsed.mValue;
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
    // The value is aDigits read as an integer times ten to aPower; the random choices in this
    // function change only the spelling.
    static const char * sSpaces[] = { "", "", " ", "\t" };
    static const char * sSigns[]  = { "", "", "+", "-" };
    size_t      sPoint = aRandom() % ( aDigits.size() + 1 );   /* digits after the point */
    std::string sText  = std::string( sSpaces[aRandom() % 4] ) + sSigns[aRandom() % 4];
    // Each digit moved behind the point divides by ten, and the exponent makes up for it. Digits
    // "1234" with power 2 and three digits behind the point become "1.234e5", which is 1234 *
    // 10^2.
    int         sExponent = aPower + (int)sPoint;

    sText += std::string( aRandom() % 3, '0' );
    // Nothing is added when all digits go behind the point; the text then starts with the point,
    // as in ".1234".
    sText += aDigits.substr( 0, aDigits.size() - sPoint );
    // The point is required when digits follow it. Otherwise it is added now and then, to test a
    // trailing point as in "1234.".
    if( ( sPoint > 0 ) || ( aRandom() % 4 == 0 ) )
    {
        sText += "." + aDigits.substr( aDigits.size() - sPoint );
    }
    // An exponent of 0 may be left out or written as "e0"; any other has to be there, or the value
    // would change.
    if( ( sExponent != 0 ) || ( aRandom() % 2 == 0 ) )
    {
        sText += ( aRandom() % 2 ) ? "e" : "E";
        sText += std::to_string( sExponent );
    }
    if( aRandom() % 2 )
    {
        // Junk behind the number, so that the end offset is tested. It must not begin with a
        // digit, a point or an e, which would become part of the number.
        sText += "xyz";
    }
    return sText;
}

// The first digit is never 0, so aCount is the number of significant digits and the value is not
// zero.
std::string RandomDigits( std::mt19937 & aRandom, size_t aCount )
{
    std::string sDigits( 1, (char)( '1' + aRandom() % 9 ) );

    while( sDigits.size() < aCount )
    {
        sDigits += (char)( '0' + aRandom() % 10 );
    }
    return sDigits;
}

// Compares bits and end offset over a wide range of ordinary values; the limits of the range have
// their own cases in the table and in the million texts.
TEST( StrToFloat64, AgreesWithStrtod )
{
    std::mt19937 sRandom( 7 );

    for( int i = 0; i < 30000; i++ )
    {
        int         sKind   = i % 3;
        // Kinds 0 and 1 have at most 15 digits, which a double holds exactly. Kind 2 has 16 to 25,
        // where the digits alone already need rounding.
        size_t      sCount  = ( sKind == 2 ) ? 16 + sRandom() % 10 : 1 + sRandom() % 15;
        std::string sDigits = RandomDigits( sRandom, sCount );
        /* Kind 0: an integer times an exact power (10^0 .. 10^22); kinds 1
         * and 2: any power in the normal range.  All of them exactly strtod's. */
        int         sPower  = ( sKind == 0 ) ? (int)( sRandom() % 23 ) : (int)( sRandom() % 580 ) - 290;
        std::string sText   = MakeDecimalText( sRandom, sDigits, sPower );
        char      * sLibcEnd;
        double      sLibc;

        SCOPED_TRACE( sText );
        errno = 0;
        sLibc = strtod( sText.c_str(), &sLibcEnd );
        // The values near and beyond the limits are skipped, because the rules for underflow
        // differ from strtod's there.
        if( ( errno == ERANGE ) || ( std::fabs( sLibc ) < 1e-290 ) || ( std::fabs( sLibc ) > 1e300 ) )
        {
            continue;
        }

        // The layer gets a copy without a NUL and its length, whereas strtod above read the
        // original, which has one.
        TailCopy           sTail( sText.data(), sText.size() );
        Parsed<stlFloat64> sParsed = ParseFloat<stlFloat64>( sTail.Text(), (stlInt64)sText.size() );

        ASSERT_EQ( sParsed.mCode, OK );
        ASSERT_EQ( sParsed.mEnd, sLibcEnd - sText.c_str() );
        ASSERT_TRUE( SameBits( sParsed.mValue, sLibc ) ) << sParsed.mValue << " vs " << sLibc;
    }
}

// The same comparison for single precision, with up to six digits, which a float holds exactly.
TEST( StrToFloat32, AgreesWithStrtof )
{
    std::mt19937 sRandom( 11 );

    for( int i = 0; i < 20000; i++ )
    {
        bool        sExact  = ( i % 2 ) == 0;
        std::string sDigits = RandomDigits( sRandom, 1 + sRandom() % 6 );
        // Even rounds use powers 0 to 9 and odd ones -35 to 34, so one half stays among large
        // whole numbers and the other spreads over most of the float's range.
        int         sPower  = sExact ? (int)( sRandom() % 10 ) : (int)( sRandom() % 70 ) - 35;
        std::string sText   = MakeDecimalText( sRandom, sDigits, sPower );
        char      * sLibcEnd;
        float       sLibc;

        SCOPED_TRACE( sText );
        errno = 0;
        sLibc = strtof( sText.c_str(), &sLibcEnd );
        // strtof reports an underflow as ERANGE where the layer returns a zero or subnormal with
        // success, so such texts are left to the table.
        if( ( errno == ERANGE ) || ( std::fabs( sLibc ) < 1e-35f ) )
        {
            continue;
        }

        TailCopy           sTail( sText.data(), sText.size() );
        Parsed<stlFloat32> sParsed = ParseFloat<stlFloat32>( sTail.Text(), (stlInt64)sText.size() );

        ASSERT_EQ( sParsed.mCode, OK );
        ASSERT_EQ( sParsed.mEnd, sLibcEnd - sText.c_str() );
        ASSERT_TRUE( SameBits( sParsed.mValue, sLibc ) ) << sParsed.mValue << " vs " << sLibc;
    }
}

/* xorshift64*: cheap enough for a million texts in an unoptimised test. */
class FastRandom
{
public:
    // The seed must not be 0: shifts and exclusive ors keep a zero state at zero, and each number
    // would then be 0.
    explicit FastRandom( uint64_t aSeed ) : mState( aSeed ) {}

    uint64_t Next()
    {
        // Only the three shift steps change the state. The multiplication below mixes the returned
        // number and is not fed back.
        mState ^= mState >> 12;
        mState ^= mState << 25;
        mState ^= mState >> 27;
        // Unsigned multiplication wraps modulo 2^64 by definition, so the overflow is intended and
        // well defined.
        return mState * UINT64_C( 2685821657736338717 );
    }

    /* 0 .. aBound - 1 */
    int Below( int aBound )
    {
        // The bound must be positive. The slight unevenness of the remainder does not matter, with
        // 2^64 far larger than any bound used here.
        return (int)( Next() % (uint64_t)aBound );
    }

private:
    uint64_t mState;
};

/* Decimal digits and the power of ten of the first one: 0.<digits> * 10^exponent. */
struct DecimalDigits
{
    // Digit characters without a NUL; mCount says how many are valid.
    char   mDigits[1024];
    size_t mCount;
    // For "15" with exponent 4 the value is 0.15 * 10^4 = 1500.
    int    mExponent;
};

/* glibc prints the exact binary value when asked for enough digits; a
 * midpoint between two doubles has at most 767 significant ones. */
void MakeExactDecimal( long double aValue, DecimalDigits * aDecimal )
{
    // The value must be positive: a minus sign would land in the place of the first digit. 801
    // digits, the point and the exponent fit well within 1024 characters.
    char         sText[1024];
    const char * sMark;

    // One digit before the point and 800 behind it, more than the 767 needed, so nothing is
    // rounded away.
    snprintf( sText, sizeof( sText ), "%.800Le", aValue );
    sMark = strchr( sText, 'e' );
    aDecimal->mDigits[0] = sText[0];
    // The characters before the e include the decimal point, which is not a digit.
    aDecimal->mCount     = (size_t)( sMark - sText ) - 1;
    // Continues behind the first digit and the point, which take up the first two characters of
    // the text.
    memcpy( aDecimal->mDigits + 1, sText + 2, aDecimal->mCount - 1 );
    // printf puts the point behind the first digit, while this structure has it in front, so the
    // exponent is one higher: 1.5e+03 becomes "15" with exponent 4.
    aDecimal->mExponent = atoi( sMark + 1 ) + 1;
    // Trailing zeros are stripped so that the last digit is a significant one, which
    // NudgeLastDigit relies on. At least one digit is kept.
    while( ( aDecimal->mCount > 1 ) && ( aDecimal->mDigits[aDecimal->mCount - 1] == '0' ) )
    {
        aDecimal->mCount--;
    }
}

/* The limits of both types and the points halfway past them. */
std::vector<DecimalDigits> MakeLimitDecimals()
{
    // In powers of two: DBL_MAX + 2^970 is halfway to 2^1024, 2^-1075 is half the smallest double,
    // and 3 * 2^-1075 lies midway between the first two subnormals. The float entries follow the
    // same pattern with 2^128 - 2^103, 2^-150 and 3 * 2^-150. Such midpoints need one bit more
    // than a double has, hence long double.
    const long double sLimits[] =
    {
        DBL_MAX, (long double)DBL_MAX + ldexpl( 1.0L, 970 ), DBL_MIN, DBL_MIN - ldexpl( 1.0L, -1075 ),
        DBL_TRUE_MIN, ldexpl( 1.0L, -1075 ), ldexpl( 3.0L, -1075 ), FLT_MAX, ldexpl( 1.0L, 128 ) - ldexpl( 1.0L, 103 ),
        FLT_MIN, FLT_TRUE_MIN, ldexpl( 1.0L, -150 ), ldexpl( 3.0L, -150 ), 1.0L + ldexpl( 1.0L, -53 ),
        ldexpl( 1.0L, 53 ) + 1.0L, 16777217.0L, 0.1L,
    };
    // Created at full size so that each entry can be filled in place, without copying the large
    // structures.
    std::vector<DecimalDigits> sDecimals( STL_ARRAY_SIZE( sLimits ) );

    for( size_t i = 0; i < STL_ARRAY_SIZE( sLimits ); i++ )
    {
        MakeExactDecimal( sLimits[i], &sDecimals[i] );
    }
    return sDecimals;
}

/* Adds or removes one unit of the last digit, when that keeps the length;
 * or appends zeros and a 1. */
void NudgeLastDigit( FastRandom & aRandom, DecimalDigits * aDecimal )
{
    // Needs at least one digit. The reference is used only by the two cases that change the last
    // digit in place.
    char & sLast = aDecimal->mDigits[aDecimal->mCount - 1];

    switch( aRandom.Below( 3 ) )
    {
        case 0:
            // A 9 stays as it is, since adding one would carry into the digits before it.
            sLast = ( sLast < '9' ) ? (char)( sLast + 1 ) : sLast;
            break;
        case 1:
            // A single digit is not lowered, because 1 would become 0 and the text would no longer
            // have the non-zero digit on which the underflow check relies.
            sLast = ( ( sLast > '0' ) && ( aDecimal->mCount > 1 ) ) ? (char)( sLast - 1 ) : sLast;
            break;
        default:
            // Appends up to 29 zeros and then a 1, which moves the value up by a very small amount
            // far behind the other digits. The limit of 900 keeps the digits within their array
            // and the finished text within its buffer.
            for( int i = aRandom.Below( 30 ); ( i > 0 ) && ( aDecimal->mCount < 900 ); i-- )
            {
                aDecimal->mDigits[aDecimal->mCount++] = '0';
            }
            aDecimal->mDigits[aDecimal->mCount++] = '1';
            break;
    }
}

/*
 * Writes "<blanks><sign><zeros><digits with a point>e<exponent>" for the
 * value of the digits; returns its length.
 */
size_t WriteDecimalText( FastRandom & aRandom, const DecimalDigits & aDecimal, char * aText )
{
    // The digits keep their order and value; the place of the point is random and the exponent is
    // adjusted to it. Digits "1234" with exponent 2, which is 12.34, and three digits before the
    // point give "123.4e-1".
    static const char * sSpaces[] = { "", "", "", "", " ", "\t", "  " };
    static const char * sSigns[]  = { "", "", "+", "-" };
    size_t sLength   = 0;
    size_t sPoint    = (size_t)aRandom.Below( (int)aDecimal.mCount + 1 );   /* digits before the point */
    int    sExponent = aDecimal.mExponent;

    for( const char * sPos = sSpaces[aRandom.Below( 7 )]; *sPos != '\0'; sPos++ )
    {
        aText[sLength++] = *sPos;
    }
    for( const char * sPos = sSigns[aRandom.Below( 4 )]; *sPos != '\0'; sPos++ )
    {
        aText[sLength++] = *sPos;
    }
    // Positive only for the two highest of eight draws, so a quarter of the texts get one or two
    // leading zeros.
    for( int i = aRandom.Below( 8 ) - 5; i > 0; i-- )
    {
        aText[sLength++] = '0';
    }
    memcpy( aText + sLength, aDecimal.mDigits, sPoint );
    sLength += sPoint;
    // Without digits left the point is optional and is written in a quarter of such texts.
    if( ( sPoint < aDecimal.mCount ) || ( aRandom.Below( 4 ) == 0 ) )
    {
        aText[sLength++] = '.';
        // Zeros may be slipped in behind the point only when no digit stands before it. Each moves
        // the digits one place down and the exponent goes up by one to match: ".5" becomes
        // ".05e1".
        if( sPoint == 0 )
        {
            for( int i = aRandom.Below( 6 ) - 3; i > 0; i--, sExponent++ )
            {
                aText[sLength++] = '0';
            }
        }
        memcpy( aText + sLength, aDecimal.mDigits + sPoint, aDecimal.mCount - sPoint );
        sLength += aDecimal.mCount - sPoint;
    }
    // The stored exponent belongs to a point in front of the first digit; each digit written
    // before the point lowers it by one.
    sExponent -= (int)sPoint;
    if( ( sExponent != 0 ) || ( aRandom.Below( 2 ) == 0 ) )
    {
        // snprintf returns the characters written without the NUL. A marker, a sign and the few
        // digits of these exponents stay well below 16.
        sLength += (size_t)snprintf( aText + sLength, 16, "%c%d", aRandom.Below( 2 ) ? 'e' : 'E', sExponent );
    }
    // The NUL is for strtod and strtof; the layer's parsers get the length instead.
    aText[sLength] = '\0';
    return sLength;
}

/* The parse of the text bounded by its length against the C library's parse
 * of the NUL-terminated text: out of range when aOutOfRange, else the same
 * bits and end. */
template <typename tValue>
void CheckOneType( const char    * aText,
                   const char    * aBounded,
                   size_t          aLength,
                   tValue          aLibc,
                   const char    * aLibcEnd,
                   bool            aOutOfRange,
                   stlErrorStack * aStack )
{
    // The parser is called directly and not through ParseFloat, which keeps the work for each text
    // small and lets one error stack be reused.
    tValue    sParsed = 0;
    stlChar * sEnd = NULL;
    stlStatus sStatus;

    if constexpr( sizeof( tValue ) == sizeof( stlFloat64 ) )
    {
        sStatus = stlStrToFloat64( aBounded, (stlInt64)aLength, &sEnd, &sParsed, aStack );
    }
    else
    {
        sStatus = stlStrToFloat32( aBounded, (stlInt64)aLength, &sEnd, &sParsed, aStack );
    }

    if( aOutOfRange )
    {
        ASSERT_EQ( sStatus, STL_FAILURE ) << aText;
        ASSERT_EQ( stlGetLastErrorCode( aStack ), RANGE ) << aText;
        // The stack is shared by all the texts of the run, so the expected error has to be removed
        // before the next parse.
        STL_INIT_ERROR_STACK( aStack );
        return;
    }
    ASSERT_EQ( sStatus, STL_SUCCESS ) << aText;
    ASSERT_TRUE( SameBits( sParsed, aLibc ) ) << aText << ": " << sParsed << " vs " << aLibc;
    // aBounded and aText are separate buffers with the same content, so the offsets are compared
    // and not the pointers.
    ASSERT_EQ( sEnd - aBounded, aLibcEnd - aText ) << aText;
}

/* Both parsers on the text followed by junk digits beyond its length.  Out
 * of range exactly when the library gives infinity, or, for a double, zero
 * from this non-zero text: a float takes any underflow as its zero. */
void CheckAgainstLibc( const char * aText, size_t aLength, char * aBounded, stlErrorStack * aStack )
{
    // aText must end with a NUL and contain a non-zero digit, and aBounded must have room for
    // aLength + 4 characters.
    char * sDoubleEnd;
    char * sFloatEnd;
    double sDouble = strtod( aText, &sDoubleEnd );
    float  sFloat  = strtof( aText, &sFloatEnd );

    memcpy( aBounded, aText, aLength );
    // Copied without a NUL. A parser that ignored its length would read on: a text ending in "e5"
    // would get the exponent 59876, and the value or the end would be wrong.
    memcpy( aBounded + aLength, "9876", 4 );

    // For this non-zero text a 0.0 from strtod can only be an underflow, which the double parser
    // must report as out of range.
    CheckOneType<stlFloat64>( aText, aBounded, aLength, sDouble, sDoubleEnd,
                              std::isinf( sDouble ) || ( sDouble == 0.0 ), aStack );
    // The condition lacks the check for zero, because the float parser accepts an underflow and
    // returns zero.
    CheckOneType<stlFloat32>( aText, aBounded, aLength, sFloat, sFloatEnd, std::isinf( sFloat ), aStack );
}

/*
 * A million texts: 1 to 17 and 18 to 40 random digits at any power from
 * below the subnormals to above the largest double (and, for half of them,
 * around the float's range); the limits of both types and the points
 * halfway past them, cut anywhere and nudged by one unit; and the exact
 * midpoints between random adjacent doubles and floats.  Every text has a
 * non-zero digit, so the library's zero is an underflow.  The text is made
 * in place: this code runs unoptimised under the sanitizers.
 */
TEST( StrToFloat, AMillionRandomTextsRoundAsStrtodAndStrtof )
{
    const int                        sCount = 1000000;
    const std::vector<DecimalDigits> sLimits = MakeLimitDecimals();
    FastRandom                       sRandom( UINT64_C( 0x5EED0F10A7 ) );
    DecimalDigits                    sDecimal;
    // Allocated once and reused for each text. At most about 900 digits with blanks, sign, zeros
    // and exponent fit easily, with room for the four junk digits.
    std::vector<char>                sText( 2048 );
    std::vector<char>                sBounded( 2048 );
    ErrorStack                       sStack;
    size_t                           sLength;

    // strtod and strtof take their decimal point from the locale; with a comma there they would
    // stop at the point and the comparison would be worthless.
    ASSERT_STREQ( setlocale( LC_NUMERIC, NULL ), "C" );

    for( int i = 0; i < sCount; i++ )
    {
        // Of a hundred draws, 0 to 49 give short digit strings, 50 to 79 long ones, 80 to 98 the
        // limits and 99 an exact midpoint, which is the costliest to make.
        int sKind = sRandom.Below( 100 );

        if( sKind < 80 )
        {
            size_t sDigitCount = ( sKind < 50 ) ? 1 + (size_t)sRandom.Below( 17 ) : 18 + (size_t)sRandom.Below( 23 );

            // The first digit is 1 to 9, so the number is never zero.
            sDecimal.mDigits[0] = (char)( '1' + sRandom.Below( 9 ) );
            // The digit count itself is the loop counter and ends up equal to sDigitCount.
            for( sDecimal.mCount = 1; sDecimal.mCount < sDigitCount; sDecimal.mCount++ )
            {
                sDecimal.mDigits[sDecimal.mCount] = (char)( '0' + sRandom.Below( 10 ) );
            }
            // Even draws take exponents -345 to 314, from below half the smallest double to above
            // the largest. Odd ones take -48 to 43, which does the same for the float.
            sDecimal.mExponent = ( sKind % 2 == 0 ) ? sRandom.Below( 660 ) - 345 : sRandom.Below( 92 ) - 48;
        }
        else if( sKind < 99 )
        {
            sDecimal = sLimits[(size_t)sRandom.Below( (int)sLimits.size() )];
            // Three times out of four only the first 1 to 40 digits are kept, giving a text near
            // the limit instead of the exact limit.
            if( sRandom.Below( 4 ) != 0 )
            {
                sDecimal.mCount = STL_MIN( sDecimal.mCount, 1 + (size_t)sRandom.Below( 40 ) );
            }
            if( sRandom.Below( 4 ) != 0 )
            {
                NudgeLastDigit( sRandom, &sDecimal );
            }
        }
        else
        {
            /* the exact midpoint of two adjacent doubles or floats, then maybe nudged */
            uint64_t    sBits = sRandom.Next() & ~( UINT64_C( 1 ) << 63 );
            // The sign bits are cleared in both patterns, since MakeExactDecimal needs a positive
            // value and the sign is added when the text is written.
            uint32_t    sBits32 = (uint32_t)sBits & UINT32_C( 0x7FFFFFFF );
            double      sValue;
            float       sValue32;
            long double sLow;
            long double sHigh;

            memcpy( &sValue, &sBits, sizeof( sValue ) );
            memcpy( &sValue32, &sBits32, sizeof( sValue32 ) );
            // A random pattern can be an infinity or NaN, which has no midpoint. The round is then
            // given up, so slightly fewer than a million texts are checked.
            if( !std::isfinite( sValue ) || !std::isfinite( sValue32 ) )
            {
                continue;
            }
            // The lowest bit decides between double and float. It is also the lowest mantissa bit
            // of the chosen value, so a chosen double is odd and its tie rounds up to the even
            // neighbour, while a chosen float is even and its tie rounds down.
            sLow  = ( sBits & 1 ) ? (long double)sValue : (long double)sValue32;
            sHigh = ( sBits & 1 ) ? (long double)nextafter( sValue, HUGE_VAL )
                                  : (long double)nextafterf( sValue32, HUGE_VALF );
            // Calculated in long double, whose extra mantissa bits hold the midpoint exactly; in
            // double it would be rounded back to one of its neighbours.
            MakeExactDecimal( sLow + ( sHigh - sLow ) / 2, &sDecimal );
            if( sRandom.Below( 3 ) == 0 )
            {
                NudgeLastDigit( sRandom, &sDecimal );
            }
        }

        sLength = WriteDecimalText( sRandom, sDecimal, sText.data() );
        CheckAgainstLibc( sText.data(), sLength, sBounded.data(), &sStack );
        // An ASSERT in the helpers leaves only the helper, so the test has to stop itself or a
        // single fault could be reported up to a million times.
        if( ::testing::Test::HasFatalFailure() )
        {
            return;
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
    // Asked in the child right after the call, while the terminal is still open.
    bool      mEchoRestored;
    // Also the upper limit for aBufferSize, as the child lets stlGetPassword write straight into
    // it.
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
    // With NULL the layer shows its own prompt, and that is the text to wait for.
    std::string  sExpect = ( aPrompt == NULL ) ? "Enter password: " : aPrompt;
    bool         sTyped  = false;

    memset( &sResult, 0, sizeof( sResult ) );
    // Remains in place on each path where no complete result arrives from the child, so the
    // caller's check of the status fails.
    sResult.mStatus = -1;
    // The result takes a pipe of its own, because anything written to the terminal would mix with
    // what the prompt shows.
    if( pipe( sPipe ) != 0 )
    {
        return sResult;
    }

    // The child gets the new terminal as its standard input, output and error and as its
    // controlling terminal; the parent holds the master side and plays the person at the keyboard.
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
        // _exit and not exit: the child is a copy of the test process and must not run its exit
        // handlers or flush its buffered output a second time.
        _exit( 0 );
    }

    // With the parent's copy of the write end closed, the read at the end returns if the child
    // dies without a result, instead of waiting for ever.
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

        // Waits at most 10 seconds for more output, so that a child that hangs cannot hang the
        // test.
        if( poll( &sPoll, 1, 10000 ) <= 0 )
        {
            break;
        }
        sRead = read( sMaster, sBuffer, sizeof( sBuffer ) );
        // On Linux a read from the master side fails once the child's side is closed, so an error
        // here is the normal end and is treated like an end of file.
        if( sRead <= 0 )
        {
            break;
        }
        aShown->append( sBuffer, (size_t)sRead );
        // The prompt may arrive in pieces, so everything shown so far is searched. sTyped keeps
        // the line from being sent again when more output follows.
        if( !sTyped && ( aShown->find( sExpect ) != std::string::npos ) )
        {
            (void)!write( sMaster, aLine, strlen( aLine ) );
            sTyped = true;
        }
    }

    /* Closing the terminal also ends a child still waiting for input. */
    close( sMaster );
    // Blocks until the child has written its result or is gone; a short read means that there is
    // no usable result.
    if( read( sPipe[0], &sResult, sizeof( sResult ) ) != (ssize_t)sizeof( sResult ) )
    {
        sResult.mStatus = -1;
    }
    close( sPipe[0] );
    // Collects the finished child so that no zombie stays behind. It comes after closing the
    // terminal, which releases a child still waiting for a line.
    waitpid( sPid, NULL, 0 );
    return sResult;
}

bool HasPseudoTerminals()
{
    // O_NOCTTY keeps this trial from making the terminal the controlling one of the test process.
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
        // A skip in SetUp also keeps the test body from running, so the tests need no check of
        // their own; in some containers there are no such terminals.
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

    // A failure with a code of its own, so that a caller can tell an ended input from someone who
    // just pressed Enter.
    EXPECT_EQ( sResult.mStatus, STL_FAILURE );
    EXPECT_EQ( sResult.mCode, STL_ERRCODE_EOF );
    EXPECT_STREQ( sResult.mPassword, "" );
    EXPECT_TRUE( sResult.mEchoRestored );

    /* an empty line is still an empty password */
    sShown.clear();
    // Only the typed line differs from the first call: the newline completes a line, although one
    // without characters.
    sResult = PromptThroughTerminal( NULL, 64, "\n", &sShown );
    EXPECT_EQ( sResult.mStatus, STL_SUCCESS );
    EXPECT_STREQ( sResult.mPassword, "" );
}

// The terminal's whole output is captured, so the test can show both that the prompt appeared and
// that the typed characters did not.
TEST_F( GetPassword, ReadsALineFromTheTerminalWithoutEcho )
{
    std::string  sShown;
    PromptResult sResult = PromptThroughTerminal( NULL, 64, "s3cret-Pw\n", &sShown );

    ASSERT_EQ( sResult.mStatus, STL_SUCCESS );
    EXPECT_STREQ( sResult.mPassword, "s3cret-Pw" );
    EXPECT_NE( sShown.find( "Enter password: " ), std::string::npos );
    // Looks for a part of the password only, so that even an incomplete echo is found.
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
    // The given prompt must replace the default one and not be added to it.
    EXPECT_EQ( sShown.find( "Enter password" ), std::string::npos );
}

// Twenty characters are typed for a buffer of 16: the first 15, a to o, are kept with a NUL, and
// the call reports the truncation instead of passing off a shortened password as the whole.
TEST_F( GetPassword, APasswordThatDoesNotFitKeepsSizeMinusOneCharactersAndFails )
{
    std::string  sShown;
    PromptResult sResult = PromptThroughTerminal( NULL, 16, "abcdefghijklmnopqrst\n", &sShown );

    EXPECT_EQ( sResult.mStatus, STL_FAILURE );
    EXPECT_EQ( sResult.mCode, STL_ERRCODE_TRUNCATION );
    EXPECT_STREQ( sResult.mPassword, "abcdefghijklmno" );
    EXPECT_EQ( sShown.find( "abcdef" ), std::string::npos );
    // The terminal must be put back on the failing path too, or the user's shell would be left
    // without echo.
    EXPECT_TRUE( sResult.mEchoRestored );

    /* Exactly size - 1 characters fit. */
    sShown.clear();
    sResult = PromptThroughTerminal( NULL, 16, "abcdefghijklmno\n", &sShown );
    // The newline that ends the input does not count towards the size.
    EXPECT_EQ( sResult.mStatus, STL_SUCCESS );
    EXPECT_STREQ( sResult.mPassword, "abcdefghijklmno" );
}

/*
 * Locale codeset
 *
 * The codeset is looked up once per process, so every case runs in a child
 * of its own: it sets LC_ALL, keeps the process's locale at "C", asks, and
 * writes back what it got, what the C library answers when the locale is
 * really set from the environment (the oracle), and the process's LC_CTYPE
 * as the lookup left it.
 */

struct CodesetAnswer
{
    std::string mCodeset;
    std::string mOracle;
    // Must still be "C", which shows that the lookup did not leave the process with another
    // locale.
    std::string mLocaleAfter;
    // The answer to a second call made after LC_ALL was changed; it must equal the first.
    std::string mSecondCodeset;
};

// aLocale is in force for the first answer and for the oracle, aLaterLocale only for the second
// answer. The child sends four lines, which the parent sorts into the fields of CodesetAnswer.
static CodesetAnswer CodesetInChild( const char * aLocale, const char * aLaterLocale )
{
    CodesetAnswer sAnswer;
    int           sPipe[2];
    int           sStatus = 0;
    pid_t         sPid;
    std::string   sText;
    char          sBuffer[256];
    ssize_t       sRead;

    if( pipe( sPipe ) != 0 )
    {
        ADD_FAILURE() << "pipe";
        return sAnswer;
    }

    // The parent must not ask for the codeset itself before this point, since a child would
    // inherit the remembered answer and ignore its own environment.
    sPid = fork();
    if( sPid == 0 )
    {
        std::string sOut;

        close( sPipe[0] );
        setenv( "LC_ALL", aLocale, 1 );
        // Puts the child in a known state: the variable is set, but the process's locale does not
        // follow it.
        setlocale( LC_ALL, "C" );
        sOut += stlGetDefaultCharacterSet();
        sOut += '\n';
        // With NULL setlocale only reports the current locale. It has to be asked here, before the
        // oracle below really changes it.
        sOut += setlocale( LC_CTYPE, NULL );
        sOut += '\n';
        /* asked again under another environment: the first answer stays */
        setenv( "LC_ALL", aLaterLocale, 1 );
        sOut += stlGetDefaultCharacterSet();
        sOut += '\n';
        // Restores the first environment, since the oracle must answer for the same locale as the
        // first lookup.
        setenv( "LC_ALL", aLocale, 1 );
        // Comes last because it changes the child's locale; any earlier and the answers above
        // would no longer show what the layer does on its own.
        if( setlocale( LC_CTYPE, "" ) != NULL )
        {
            const char * sCodeset = nl_langinfo( CODESET );
            sOut += ( ( sCodeset != NULL ) && ( sCodeset[0] != '\0' ) ) ? sCodeset : "ANSI_X3.4-1968";
        }
        else
        {
            // setlocale returns NULL for a locale the system does not have. The expected answer is
            // then the C library's name for plain ASCII, the same as in the "C" locale.
            sOut += "ANSI_X3.4-1968";
        }
        sOut += '\n';
        // A short write gives exit status 2, which the parent's check of the status reports.
        if( write( sPipe[1], sOut.data(), sOut.size() ) != (ssize_t)sOut.size() )
        {
            _exit( 2 );
        }
        _exit( 0 );
    }

    // As long as the parent held a write end itself, the read loop below would never see the end
    // of the data.
    close( sPipe[1] );
    while( ( sRead = read( sPipe[0], sBuffer, sizeof( sBuffer ) ) ) > 0 )
    {
        sText.append( sBuffer, sRead );
    }
    close( sPipe[0] );
    EXPECT_EQ( waitpid( sPid, &sStatus, 0 ), sPid );
    // Also fails when the child was ended by a signal, for instance by a crash in the lookup.
    EXPECT_TRUE( WIFEXITED( sStatus ) && ( WEXITSTATUS( sStatus ) == 0 ) );

    std::vector<std::string> sLines;
    size_t                   sPos = 0;
    size_t                   sEnd;

    // Takes only lines that end in a newline; the child ends each of its four answers with one, so
    // an answer cut short is not counted.
    while( ( sEnd = sText.find( '\n', sPos ) ) != std::string::npos )
    {
        sLines.push_back( sText.substr( sPos, sEnd - sPos ) );
        sPos = sEnd + 1;
    }
    // Any other number of lines means that the answers cannot be matched to the fields; they then
    // stay empty and the text received is reported.
    if( sLines.size() == 4 )
    {
        sAnswer.mCodeset       = sLines[0];
        sAnswer.mLocaleAfter   = sLines[1];
        sAnswer.mSecondCodeset = sLines[2];
        sAnswer.mOracle        = sLines[3];
    }
    else
    {
        ADD_FAILURE() << "child wrote: " << sText;
    }

    return sAnswer;
}

// Checks each locale against the oracle, and where the name is fixed also against that name, so
// that layer and oracle cannot both be wrong unnoticed.
TEST( DefaultCharacterSet, FollowsTheEnvironmentLeavesTheLocaleAndFallsBackToAscii )
{
    struct Case
    {
        const char * mLocale;
        const char * mExpected;   /* NULL: only the oracle knows */
    };
    const Case sCases[] =
    {
        { "C",                     "ANSI_X3.4-1968" },
        { "POSIX",                 "ANSI_X3.4-1968" },
        { "xx_YY.no-such-codeset", "ANSI_X3.4-1968" },
        { "C.UTF-8",               NULL },
        { "",                      NULL },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mLocale );
        // The later locale is one that does not exist, so a second lookup that was really made
        // would fall back to ASCII and differ from the first wherever the first was something
        // else.
        CodesetAnswer sAnswer = CodesetInChild( sCase.mLocale, "xx_YY.no-such-codeset" );

        EXPECT_EQ( sAnswer.mCodeset, sAnswer.mOracle );
        if( sCase.mExpected != NULL )
        {
            EXPECT_EQ( sAnswer.mCodeset, sCase.mExpected );
        }
        EXPECT_EQ( sAnswer.mLocaleAfter, "C" );
        EXPECT_EQ( sAnswer.mSecondCodeset, sAnswer.mCodeset );
    }

    /* where the C library has the locale, the name is its own */
    locale_t sUtf8 = newlocale( LC_CTYPE_MASK, "C.UTF-8", (locale_t)0 );
    // newlocale tries the locale without touching the process's own one. The object is only proof
    // that the locale exists and is freed at once.
    if( sUtf8 != (locale_t)0 )
    {
        freelocale( sUtf8 );
        // Requires the exact spelling "UTF-8", which the comparison with the oracle alone would
        // not pin down.
        EXPECT_EQ( CodesetInChild( "C.UTF-8", "C" ).mCodeset, "UTF-8" );
    }
}

} /* namespace */
