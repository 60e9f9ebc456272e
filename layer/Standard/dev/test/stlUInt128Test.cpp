/*
 * stlUInt128Test.cpp: 128-bit arithmetic, decimal scaling and 256-bit
 * products and quotients, checked by tables and against Python's integers.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <velTestSupport.h>

namespace
{

// A word with every bit set. As the low word it makes adding one carry into the high word, and as
// both words it gives the largest value, 2^128 - 1.
const stlUInt64 MAX64 = STL_UINT64_MAX;

// Takes the high word first, the same order in which the Python rows list their words, so W128 can
// pass two neighbouring fields straight through.
stlUInt128 U( stlUInt64 aHigh, stlUInt64 aLow )
{
    return stlUInt128{ aHigh, aLow };
}

stlUInt128 Small( stlUInt64 aLow )
{
    return stlUInt128{ 0, aLow };
}

/* Parses a decimal literal of up to 39 digits. */
stlUInt128 Dec( const char * aText )
{
    // The value is built in the compiler's own 128-bit type, so the expected numbers do not depend
    // on the functions under test. Nothing checks the text: a character that is not a digit would
    // be taken as one, and a literal above 340282366920938463463374607431768211455 would wrap
    // modulo 2^128.
    unsigned __int128 sValue = 0;

    for( ; *aText != '\0'; aText++ )
    {
        sValue = sValue * 10 + (unsigned)( *aText - '0' );
    }
    return stlUInt128{ (stlUInt64)( sValue >> 64 ), (stlUInt64)sValue };
}

std::string Str( stlUInt128 aValue )
{
    // The cast must come before the shift, because shifting a 64-bit value by 64 is undefined in
    // C++.
    unsigned __int128 sValue = ( (unsigned __int128)aValue.mHighDigit << 64 ) | aValue.mLowDigit;
    std::string       sText;

    // The body runs at least once, so zero gives "0" and not an empty string.
    do
    {
        // Digits come out lowest first, so each new one goes in front: 120 gives "0", then "20",
        // then "120".
        sText.insert( sText.begin(), (char)( '0' + (int)( sValue % 10 ) ) );
        sValue /= 10;
    } while( sValue != 0 );
    return sText;
}

using veltest::RunPython;

/*
 * Edge cases given as rules
 */

TEST( UInt128Arithmetic, AddSubMulReportOverflowInsteadOfWrapping )
{
    stlUInt128 sZ;

    // The low word overflows and the carry makes the high word 1. When both words are already full
    // the carry has nowhere to go, and the call must return false.
    ASSERT_TRUE( stlAddUInt128( U( 0, MAX64 ), U( 0, 1 ), &sZ ) );
    EXPECT_TRUE( stlIsEqUInt128( sZ, U( 1, 0 ) ) );
    EXPECT_FALSE( stlAddUInt128( U( MAX64, MAX64 ), U( 0, 1 ), &sZ ) );

    // The mirror case: 2^64 - 1 has to borrow from the high word, while 1 - 2 would be negative
    // and is refused.
    ASSERT_TRUE( stlSubUInt128( U( 1, 0 ), U( 0, 1 ), &sZ ) );
    EXPECT_TRUE( stlIsEqUInt128( sZ, U( 0, MAX64 ) ) );
    EXPECT_FALSE( stlSubUInt128( U( 0, 1 ), U( 0, 2 ), &sZ ) );

    // 2^64 * 2^64 is 2^128, one more than the largest value. 2^32 * 2^32 on the next line is 2^64,
    // the smallest product that reaches the high word.
    EXPECT_FALSE( stlMulUInt128( U( 1, 0 ), U( 1, 0 ), &sZ ) );
    ASSERT_TRUE( stlMulUInt128( U( 0, STL_UINT64_C( 1 ) << 32 ), U( 0, STL_UINT64_C( 1 ) << 32 ), &sZ ) );
    EXPECT_TRUE( stlIsEqUInt128( sZ, U( 1, 0 ) ) );
    /* One high word set, product still fits. */
    ASSERT_TRUE( stlMulUInt128( U( 1, 0 ), Small( 3 ), &sZ ) );
    EXPECT_TRUE( stlIsEqUInt128( sZ, U( 3, 0 ) ) );
    EXPECT_FALSE( stlMulUInt128( U( STL_UINT64_C( 1 ) << 63, 0 ), Small( 2 ), &sZ ) );

    /* Results may be written over an input. */
    sZ = U( 0, MAX64 );
    // Twice 2^64 - 1 is 2^65 - 2, which is high word 1 and low word MAX64 - 1. A carry worked out
    // from an operand that had already been overwritten could go wrong here.
    ASSERT_TRUE( stlAddUInt128( sZ, sZ, &sZ ) );
    EXPECT_TRUE( stlIsEqUInt128( sZ, U( 1, MAX64 - 1 ) ) );
}

TEST( UInt128Arithmetic, DivisionGivesQuotientAndRemainderAndRefusesZero )
{
    stlUInt128 sQ;
    stlUInt128 sR;
    stlUInt128 sQ32;
    stlUInt32  sR32;

    // 10^30 leaves remainder 1 because 10^6 leaves 1 when divided by 7, and 10^30 is its fifth
    // power. The dividend needs both words, so the remainder of the high word must be carried down
    // into the low one.
    ASSERT_TRUE( stlDivRemUInt128( Dec( "1000000000000000000000000000000" ), Small( 7 ), &sQ, &sR ) );
    EXPECT_EQ( Str( sQ ), "142857142857142857142857142857" );
    EXPECT_EQ( Str( sR ), "1" );
    EXPECT_FALSE( stlDivRemUInt128( Small( 5 ), Small( 0 ), &sQ, &sR ) );
    EXPECT_FALSE( stlDivUInt128( Small( 5 ), Small( 0 ), &sQ ) );
    EXPECT_FALSE( stlRemUInt128( Small( 5 ), Small( 0 ), &sR ) );

    // The value is 123 * 2^64 + 456 = 2268949521066274849224, so dividing by ten drops the final 4
    // into the remainder. This function takes the dividend by address, which is why it is put in a
    // variable first.
    sQ = U( 123, 456 );
    ASSERT_TRUE( stlDivisionUInt128By32( &sQ, 10, &sQ32, &sR32 ) );
    EXPECT_EQ( Str( sQ32 ), "226894952106627484922" );
    EXPECT_EQ( sR32, 4U );
    EXPECT_FALSE( stlDivisionUInt128By32( &sQ, 0, &sQ32, &sR32 ) );
}

TEST( UInt128Arithmetic, IncDecStopAtTheEndsAndLeaveTheValue )
{
    stlUInt128 sX = U( 0, MAX64 );

    ASSERT_TRUE( stlIncUInt128( &sX ) );
    EXPECT_TRUE( stlIsEqUInt128( sX, U( 1, 0 ) ) );
    ASSERT_TRUE( stlDecUInt128( &sX ) );
    EXPECT_TRUE( stlIsEqUInt128( sX, U( 0, MAX64 ) ) );

    // At either end the call must return false and also leave the operand as it was. Checking only
    // the return value would miss a wrap from 0 to 2^128 - 1.
    sX = U( 0, 0 );
    EXPECT_FALSE( stlDecUInt128( &sX ) );
    EXPECT_TRUE( stlIsEqUInt128( sX, U( 0, 0 ) ) );

    sX = U( MAX64, MAX64 );
    EXPECT_FALSE( stlIncUInt128( &sX ) );
    EXPECT_TRUE( stlIsEqUInt128( sX, U( MAX64, MAX64 ) ) );
}

TEST( UInt128Compare, OrderAndLeadingZeroBits )
{
    // The high word decides first: 1:0 is greater than 0:MAX64 although its low word is smaller.
    // The low words count only when the high words are equal.
    EXPECT_EQ( stlCmpUInt128( U( 1, 0 ), U( 0, MAX64 ) ), 1 );
    EXPECT_EQ( stlCmpUInt128( U( 0, 1 ), U( 0, 2 ) ), -1 );
    EXPECT_EQ( stlCmpUInt128( U( 7, 7 ), U( 7, 7 ) ), 0 );

    // The result is the number of zero bits above the highest set bit, so 1 gives 127 and 2^127
    // gives 0.
    EXPECT_EQ( stlGetFirstBitPosUInt128( U( 0, 1 ) ), 127 );
    EXPECT_EQ( stlGetFirstBitPosUInt128( U( 0, STL_UINT64_C( 1 ) << 63 ) ), 64 );
    EXPECT_EQ( stlGetFirstBitPosUInt128( U( 1, 0 ) ), 63 );
    EXPECT_EQ( stlGetFirstBitPosUInt128( U( STL_UINT64_C( 1 ) << 63, 0 ) ), 0 );
    // Zero has no set bit and also gives 0, the same answer as for a value with its top bit set. A
    // caller that must tell them apart has to test for zero itself.
    EXPECT_EQ( stlGetFirstBitPosUInt128( U( 0, 0 ) ), 0 );
}

TEST( UInt128Conversion, IntegersRefuseWhatDoesNotFit )
{
    stlUInt128 sX;
    stlInt64   sInt;
    stlUInt64  sUInt;

    EXPECT_FALSE( stlSetToUInt128FromInt64( -1, &sX ) );
    ASSERT_TRUE( stlSetToUInt128FromInt64( STL_INT64_MAX, &sX ) );
    EXPECT_TRUE( stlIsEqUInt128( sX, U( 0, (stlUInt64)STL_INT64_MAX ) ) );

    ASSERT_TRUE( stlGetToInt64FromUInt128( U( 0, (stlUInt64)STL_INT64_MAX ), &sInt ) );
    EXPECT_EQ( sInt, STL_INT64_MAX );
    // 2^63 fits the low word but is one above the largest signed value, so a check of the high
    // word alone would let it through.
    EXPECT_FALSE( stlGetToInt64FromUInt128( U( 0, (stlUInt64)STL_INT64_MAX + 1 ), &sInt ) );
    EXPECT_FALSE( stlGetToInt64FromUInt128( U( 1, 0 ), &sInt ) );

    ASSERT_TRUE( stlGetToUInt64FromUInt128( U( 0, MAX64 ), &sUInt ) );
    EXPECT_EQ( sUInt, MAX64 );
    EXPECT_FALSE( stlGetToUInt64FromUInt128( U( 1, 0 ), &sUInt ) );
}

TEST( UInt128Conversion, ToFloatingPointIsHighTimesTwoToThe64PlusLow )
{
    stlFloat64 sDouble;
    stlFloat32 sReal;

    // 2^64 is a power of two and converts exactly, so plain equality is a valid check.
    ASSERT_TRUE( stlGetToDoubleFromUInt128( U( 1, 0 ), &sDouble ) );
    EXPECT_EQ( sDouble, 18446744073709551616.0 );
    // A double has 53 significant bits, so 2^128 - 1 rounds up to 2^128. In the same way 2^64 - 1
    // becomes 2^64 below.
    ASSERT_TRUE( stlGetToDoubleFromUInt128( U( MAX64, MAX64 ), &sDouble ) );
    EXPECT_EQ( sDouble, 340282366920938463463374607431768211456.0 );
    ASSERT_TRUE( stlGetToDoubleFromUInt128( U( 0, MAX64 ), &sDouble ) );
    EXPECT_EQ( sDouble, 18446744073709551616.0 );
    ASSERT_TRUE( stlGetToRealFromUInt128( U( 2, 0 ), &sReal ) );
    EXPECT_EQ( sReal, 36893488147419103232.0f );
}

/* Doubles keep 15 significant digits (reals 6), the rest become zeros;
 * the fraction rounds half up. */
TEST( UInt128Conversion, FromFloatingPointKeepsSignificantDigitsAndRefusesTheRest )
{
    struct Case
    {
        double      mValue;
        const char* mExpected;   /* NULL: false */
    };
    // For example, 1234567890123456 has 16 digits, so the last one is rounded away:
    // 123456789012346 followed by one zero. 1e38 is refused although it is below 2^128, so the
    // limit of the conversion is lower than that of the type.
    const Case sCases[] =
    {
        { 123.456,                 "123" },
        { 0.5,                     "1" },
        { 0.4,                     "0" },
        { 0.05,                    "0" },
        { 0.1,                     "0" },
        { 0.0,                     "0" },
        { 2.5,                     "3" },
        { 999999999999999.0,       "999999999999999" },
        { 1234567890123456.0,      "1234567890123460" },
        { 1e30,                    "1000000000000000000000000000000" },
        { 1.2345678901234567e37,   "12345678901234600000000000000000000000" },
        { 18446744073709551615.0,  "18446744073709600000" },   /* 2^64: above 2^64 - 1 once rounded */
        { 12345678901234567890.0,  "12345678901234600000" },
        { 1e38,                    NULL },
        { 1e40,                    NULL },
        { -1.0,                    NULL },
        { NAN,                     NULL },
        { INFINITY,                NULL },
        { -INFINITY,               NULL },
    };
    stlErrorStack sStack;
    stlUInt128    sX;

    // The stack is set up once and shared by all the calls. Its depth must still be 0 at the end,
    // which shows that a refused value is reported by the return value alone and leaves no entry
    // behind.
    STL_INIT_ERROR_STACK( &sStack );
    for( const Case & sCase : sCases )
    {
        // Names the input in any failure message, since all the cases share the same lines.
        SCOPED_TRACE( sCase.mValue );
        if( sCase.mExpected == NULL )
        {
            EXPECT_FALSE( stlSetToUInt128FromDouble( &sX, &sStack, sCase.mValue ) );
        }
        else
        {
            ASSERT_TRUE( stlSetToUInt128FromDouble( &sX, &sStack, sCase.mValue ) );
            EXPECT_EQ( Str( sX ), sCase.mExpected );
        }
    }
    EXPECT_EQ( stlGetErrorStackDepth( &sStack ), 0 );

    // 1234567 is below 2^24, so the float holds it exactly and the change to 1234570 comes from
    // the six-digit rule.
    ASSERT_TRUE( stlSetToUInt128FromReal( &sX, &sStack, 1234567.0f ) );
    EXPECT_EQ( Str( sX ), "1234570" );
    ASSERT_TRUE( stlSetToUInt128FromReal( &sX, &sStack, 0.5f ) );
    EXPECT_EQ( Str( sX ), "1" );
    // The float nearest to 1e30 is not 10^30 itself. Keeping six digits and filling with zeros
    // brings back the round number.
    ASSERT_TRUE( stlSetToUInt128FromReal( &sX, &sStack, 1e30f ) );
    EXPECT_EQ( Str( sX ), "1000000000000000000000000000000" );
    EXPECT_FALSE( stlSetToUInt128FromReal( &sX, &sStack, 3e38f ) );
    EXPECT_FALSE( stlSetToUInt128FromReal( &sX, &sStack, -0.5f ) );
    EXPECT_EQ( stlGetErrorStackDepth( &sStack ), 0 );
}

/*
 * Decimal scaling: scale -k works on the k lowest digits.
 */

struct ScaleCase
{
    // Values are decimal text because C++ has no 128-bit integer literals. Dec turns them into
    // operands, and Str turns results back for comparison.
    const char * mValue;
    // A scale of 0 or more leaves the value as it is, since an integer has no digits after the
    // point to drop.
    stlInt32     mScale;
    const char * mTrunc;   /* NULL: false */
    const char * mRound;
    const char * mCeil;
};

TEST( UInt128Scaling, TruncRoundAndCeilAtNegativeScales )
{
    // For 1250 at scale -2 the unit is 100 and the dropped part is 50: truncation gives 1200, and
    // half a unit is enough to round up to 1300. For 2^128 - 1 at scale -38 the ceiling would be 4
    // * 10^38, which is out of range. The scale -2147483647 - 1 is the smallest 32-bit integer,
    // whose negation does not fit in 32 bits.
    const ScaleCase sCases[] =
    {
        { "1250",  -2, "1200", "1300", "1300" },
        { "1249",  -2, "1200", "1200", "1300" },
        { "1299",  -2, "1200", "1300", "1300" },
        { "1200",  -2, "1200", "1200", "1200" },
        /* A ceiling rounds up for any dropped digit, not only the highest. */
        { "1201",  -2, "1200", "1200", "1300" },
        { "1001",  -2, "1000", "1000", "1100" },
        { "1210",  -2, "1200", "1200", "1300" },
        { "5",     -1, "0",    "10",   "10" },
        { "4",     -1, "0",    "0",    "10" },
        { "0",     -5, "0",    "0",    "0" },
        { "0",    -45, "0",    "0",    "0" },
        { "77",     0, "77",   "77",   "77" },
        { "77",     3, "77",   "77",   "77" },
        /* Small values at scales of 20 digits and more. */
        { "18446744073709551615", -20, "0", "0", "100000000000000000000" },
        { "5",    -21, "0",    "0",    "1000000000000000000000" },
        /* At 38 digits a value of 5 * 10^37 or more rounds to 10^38. */
        { "50000000000000000000000000000000000000", -38, "0",
          "100000000000000000000000000000000000000",
          "100000000000000000000000000000000000000" },
        { "49999999999999999999999999999999999999", -38, "0", "0",
          "100000000000000000000000000000000000000" },
        { "340282366920938463463374607431768211455", -38,
          "300000000000000000000000000000000000000",
          "300000000000000000000000000000000000000",
          NULL },
        /* 10^39 exceeds every value: the ceiling cannot be represented. */
        { "1",    -39, "0",    "0",    NULL },
        { "1",    -2147483647 - 1, "0", "0", NULL },
        /* Rounding up past 2^128 - 1. */
        { "340282366920938463463374607431768211455", -1,
          "340282366920938463463374607431768211450", NULL, NULL },
    };
    stlUInt128 sZ;

    for( const ScaleCase & sCase : sCases )
    {
        SCOPED_TRACE( std::string( sCase.mValue ) + " scale " + std::to_string( sCase.mScale ) );

        // One comparison covers both outcomes: the call must succeed exactly when the table has a
        // result. sZ is shared by the three operations, so it is read only after the call that has
        // just filled it succeeded.
        ASSERT_EQ( stlTruncUInt128( Dec( sCase.mValue ), sCase.mScale, &sZ ) == STL_TRUE, sCase.mTrunc != NULL );
        if( sCase.mTrunc != NULL )
        {
            EXPECT_EQ( Str( sZ ), sCase.mTrunc );
        }
        ASSERT_EQ( stlRoundUInt128( Dec( sCase.mValue ), sCase.mScale, &sZ ) == STL_TRUE, sCase.mRound != NULL );
        if( sCase.mRound != NULL )
        {
            EXPECT_EQ( Str( sZ ), sCase.mRound );
        }
        ASSERT_EQ( stlCeilUInt128( Dec( sCase.mValue ), sCase.mScale, &sZ ) == STL_TRUE, sCase.mCeil != NULL );
        if( sCase.mCeil != NULL )
        {
            EXPECT_EQ( Str( sZ ), sCase.mCeil );
        }
    }
}

TEST( UInt128NumberTheory, GcfAndLcmRefuseZeroAndOverflow )
{
    stlUInt128 sZ;

    ASSERT_TRUE( stlGcfUInt128( Small( 12 ), Small( 18 ), &sZ ) );
    EXPECT_EQ( Str( sZ ), "6" );
    ASSERT_TRUE( stlLcmUInt128( Small( 4 ), Small( 6 ), &sZ ) );
    EXPECT_EQ( Str( sZ ), "12" );
    EXPECT_FALSE( stlGcfUInt128( Small( 0 ), Small( 6 ), &sZ ) );
    EXPECT_FALSE( stlLcmUInt128( Small( 4 ), Small( 0 ), &sZ ) );
    // The operands are 2^64 + 1 and 2^64 + 3. Both are odd and they differ by 2, so they share no
    // factor, and their least common multiple is the full product, which is above 2^128.
    EXPECT_FALSE( stlLcmUInt128( U( 1, 1 ), U( 1, 3 ), &sZ ) );
}

/*
 * Multiply-then-divide: round( x * y / z ) half up, scaled by ten when the
 * quotient has more than 38 digits.
 */

struct DivCase
{
    const char * mX;
    const char * mY;
    const char * mZ;
    const char * mResult;   /* NULL: false */
    // 1 means the result is the quotient divided by ten, so its true size is ten times what is
    // returned. It is compared only when the call succeeds.
    stlInt32     mScaled;
};

TEST( UInt128MulDiv, DivUInt256RoundsHalfUpAndScalesLongQuotients )
{
    // 20 / 3 is 6.67 and gives 7, and 5 / 2 is exactly half and gives 3. (2^128 - 1) * 5 is too
    // long, and a tenth of it is 2^127 - 0.5, which rounds to 2^127. With 15 as the factor even
    // the tenth is about 1.5 * 2^128, so the call fails. For (2^127 - 1) / (2^128 - 1), twice the
    // remainder is 2^128 - 2, one short of the divisor, so the result is 0.
    const DivCase sCases[] =
    {
        { "10", "10", "3", "33", 0 },
        { "20", "1",  "3", "7",  0 },
        { "5",  "1",  "2", "3",  0 },
        { "7",  "1",  "0", NULL, 0 },
        /* A 39-digit quotient keeps 38 digits, rounded (not cut). */
        { "123456789012345678901234567890123456789", "1", "1",
          "12345678901234567890123456789012345679", 1 },
        { "123456789012345678901234567890123456784", "1", "1",
          "12345678901234567890123456789012345678", 1 },
        /* Quotient of more than 128 bits. */
        { "340282366920938463463374607431768211455", "5", "1",
          "170141183460469231731687303715884105728", 1 },
        { "340282366920938463463374607431768211455", "15", "1", NULL, 0 },
        { "340282366920938463463374607431768211455", "340282366920938463463374607431768211455", "1",
          NULL, 0 },
        /* The remainder's next digit needs 2R >= z without overflow:
         * 2^127 / (2^128 - 1) is just above one half. */
        { "170141183460469231731687303715884105728", "1", "340282366920938463463374607431768211455",
          "1", 0 },
        { "170141183460469231731687303715884105727", "1", "340282366920938463463374607431768211455",
          "0", 0 },
    };
    stlUInt128 sResult;
    stlInt32   sScaled;

    for( const DivCase & sCase : sCases )
    {
        SCOPED_TRACE( std::string( sCase.mX ) + " * " + sCase.mY + " / " + sCase.mZ );
        // Neither expected value is -1, so a successful call that fails to set the flag is caught,
        // even right after a case that did set it.
        sScaled = -1;
        ASSERT_EQ( stlDivUInt256( Dec( sCase.mX ), Dec( sCase.mY ), Dec( sCase.mZ ), &sResult, &sScaled ) == STL_TRUE,
                   sCase.mResult != NULL );
        if( sCase.mResult != NULL )
        {
            EXPECT_EQ( Str( sResult ), sCase.mResult );
            EXPECT_EQ( sScaled, sCase.mScaled );
        }
    }
}

TEST( UInt128MulDiv, PowerTablesHoldTheExactPowersOfTen )
{
    // The expected power is text that grows by one zero per step, so no multiplication can hide an
    // error in the tables.
    std::string sPower = "1";

    // The loop indexes the table up to this limit, so a wrong limit must stop the test first.
    // 10^38 is the largest power of ten below 2^128.
    ASSERT_EQ( gPreDefinedPowMaxUInt128, 38 );
    for( stlInt32 i = 0; i <= gPreDefinedPowMaxUInt128; i++ )
    {
        EXPECT_EQ( Str( gPreDefinedPowUInt128[i] ), sPower ) << i;
        // The two limits differ in kind: this one is a count, so the index stays below it, while
        // the 128-bit limit is itself the last valid index.
        if( i < STL_PRE_DEFINED_POW_COUNT )
        {
            EXPECT_EQ( std::to_string( gPreDefinedPow[i] ), sPower ) << i;
        }
        sPower += "0";
    }
}

/*
 * Python's integers as the oracle: one generated table of random and
 * boundary operands per operation, with the expected results.
 */

const char * const ORACLE_PROGRAM = R"PY(
import math, random
random.seed(20261214)
M64 = (1 << 64) - 1
M128 = (1 << 128) - 1
M256 = (1 << 256) - 1
SPECIAL = [0, 1, 2, 3, 9, 10, (1 << 32) - 1, 1 << 32, (1 << 32) + 1, M64, 1 << 64,
           (1 << 64) + 1, 1 << 127, (1 << 127) - 1, M128, M128 - 1, 10 ** 19,
           10 ** 38, 10 ** 38 - 1, 5 * 10 ** 37, 3 * 10 ** 38]
def r(bits_max=128):
    c = random.random()
    if c < 0.12:
        return random.choice([v for v in SPECIAL if v.bit_length() <= bits_max])
    if c < 0.2:
        # near a power of two: exercises carries and normalisation
        b = random.randint(1, bits_max)
        return max(0, min((1 << bits_max) - 1, (1 << b) + random.randint(-3, 3)))
    return random.getrandbits(random.randint(1, bits_max))
def h(v, words):
    return " ".join("%x" % ((v >> (64 * i)) & M64) for i in reversed(range(words)))
N = 700
for _ in range(N):
    x, y = r(), r()
    s = x + y
    print("add", h(x, 2), h(y, 2), int(s <= M128), h(s & M128, 2))
    print("sub", h(x, 2), h(y, 2), int(y <= x), h((x - y) & M128, 2))
    p = x * y
    print("mul", h(x, 2), h(y, 2), int(p <= M128), h(p & M128, 2))
    print("mul256", h(x, 2), h(y, 2), h(p, 4))
    a, b = r(64), r(64)
    print("mul64", h(a, 1), h(b, 1), h(a * b, 2))
    if y:
        print("divrem", h(x, 2), h(y, 2), 1, h(x // y, 2), h(x % y, 2))
    else:
        print("divrem", h(x, 2), h(y, 2), 0, h(0, 2), h(0, 2))
    d = random.choice([0, 1, 2, 7, 10, (1 << 32) - 1, random.getrandbits(32)])
    print("div32", h(x, 2), h(d, 1), int(d != 0), h(x // d if d else 0, 2), h(x % d if d else 0, 1))
    ok = x != 0 and y != 0
    g = math.gcd(x, y) if ok else 0
    l = x // g * y if ok else 0
    print("gcf", h(x, 2), h(y, 2), int(ok), h(g, 2))
    print("lcm", h(x, 2), h(y, 2), int(ok and l <= M128), h(l & M128, 2))
    print("cmp", h(x, 2), h(y, 2), (x > y) - (x < y))
    print("clz", h(x, 2), "%x" % (128 - x.bit_length() if x else 0))
    k = random.choice([random.randint(1, 40), random.randint(1, 20), random.randint(36, 40)])
    pw = 10 ** k
    t = x - x % pw
    rd = t + pw if 2 * (x % pw) >= pw else t
    cl = t + pw if x % pw else t
    print("scale", h(x, 2), "%x" % k, h(t, 2), int(rd <= M128), h(rd & M128, 2), int(cl <= M128), h(cl & M128, 2))
    n = r(256) if random.random() < 0.8 else r(128)
    dv = random.choice([r(), r(64), r(32), r()])
    if dv:
        print("div256", h(n, 4), h(dv, 2), 1, h(n // dv, 4), h(n % dv, 2))
    else:
        print("div256", h(n, 4), h(dv, 2), 0, h(0, 4), h(0, 2))
    d = random.choice([1, 3, 10, (1 << 32) - 1, random.getrandbits(32) | 1])
    print("div256by32", h(n, 4), h(d, 1), h(n // d, 4), h(n % d, 1))
    z = random.choice([r(), r(64), r(32), 0])
    if z == 0:
        print("divround", h(x, 2), h(y, 2), h(z, 2), 0, h(0, 2), 0)
    else:
        q = p // z
        if q >= 10 ** 38:
            v = (2 * p + 10 * z) // (20 * z)
            print("divround", h(x, 2), h(y, 2), h(z, 2), int(v <= M128), h(v & M128, 2), 1)
        else:
            v = (2 * p + z) // (2 * z)
            print("divround", h(x, 2), h(y, 2), h(z, 2), 1, h(v, 2), 0)
)PY";

// Runs the Python program once for all the tests of this class and keeps its rows by operation
// name. Each of the 700 rounds prints one row per operation, so every table should have 700 rows.
// Tests fetch a table with Cases, call the function on the operands in a row and compare with the
// remaining fields. The random seed is fixed, so runs with the same Python produce the same
// operands.
class UInt128Oracle : public ::testing::Test
{
protected:
    // The fields of one line after the operation name, one 64-bit word each. Flags, scales and
    // counts take one word too, so the positions depend on the operation.
    typedef std::vector<stlUInt64> Row;

    static void SetUpTestSuite()
    {
        std::istringstream sLines( RunPython( ORACLE_PROGRAM ) );
        std::string        sLine;

        // Must happen before any call of Cases. GoogleTest guarantees this by calling
        // SetUpTestSuite before the first test of the class.
        gCases = new std::map<std::string, std::vector<Row>>();
        while( std::getline( sLines, sLine ) )
        {
            std::istringstream sFields( sLine );
            std::string        sOp;
            std::string        sField;
            Row                sRow;

            sFields >> sOp;
            while( sFields >> sField )
            {
                // All fields are read as hexadecimal, including the flags, for which 0 and 1 look
                // the same in both bases. The -1 that "cmp" rows can hold comes back as a word
                // with all bits set.
                sRow.push_back( strtoull( sField.c_str(), NULL, 16 ) );
            }
            ( *gCases )[sOp].push_back( sRow );
        }
    }

    static void TearDownTestSuite()
    {
        delete gCases;
        gCases = NULL;
    }

    // Looks up with find, so asking for an unknown name adds nothing to the map. Such a name gives
    // an empty table, which lives in a static so that the returned reference stays valid.
    const std::vector<Row> & Cases( const char * aOp )
    {
        static const std::vector<Row> sNone;
        auto sFound = gCases->find( aOp );

        return ( sFound == gCases->end() ) ? sNone : sFound->second;
    }

    // Static because GoogleTest creates a new fixture object for each test, while the rows must
    // outlive them all.
    static std::map<std::string, std::vector<Row>> * gCases;
};

std::map<std::string, std::vector<UInt128Oracle::Row>> * UInt128Oracle::gCases = NULL;

/* Hex words of a row: 128-bit values are two words, high first. */
#define W128( aRow, aAt )  U( (aRow)[aAt], (aRow)[(aAt) + 1] )

// "add", "sub" and "mul" rows hold x at 0, y at 2, a success flag at 4 and the result at 5. When
// the flag is 0 the result field holds only the value modulo 2^128, so it is not compared.
TEST_F( UInt128Oracle, AddSubMulAgreeWithPython )
{
    stlUInt128 sZ;
    stlUInt128 sHigh;
    stlUInt128 sLow;
    size_t     sCount = 0;

    for( const Row & sRow : Cases( "add" ) )
    {
        ASSERT_EQ( stlAddUInt128( W128( sRow, 0 ), W128( sRow, 2 ), &sZ ), (stlBool)sRow[4] );
        if( sRow[4] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 5 ) ) ) << Str( W128( sRow, 0 ) );
        }
        sCount++;
    }
    for( const Row & sRow : Cases( "sub" ) )
    {
        ASSERT_EQ( stlSubUInt128( W128( sRow, 0 ), W128( sRow, 2 ), &sZ ), (stlBool)sRow[4] );
        if( sRow[4] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 5 ) ) ) << Str( W128( sRow, 0 ) );
        }
    }
    for( const Row & sRow : Cases( "mul" ) )
    {
        ASSERT_EQ( stlMulUInt128( W128( sRow, 0 ), W128( sRow, 2 ), &sZ ), (stlBool)sRow[4] )
            << Str( W128( sRow, 0 ) ) << " * " << Str( W128( sRow, 2 ) );
        if( sRow[4] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 5 ) ) );
        }
    }
    for( const Row & sRow : Cases( "mul256" ) )
    {
        // The full product has four words and fits for any operands, so these rows have no flag:
        // the high half is at 4 and the low half at 6.
        ASSERT_TRUE( stlMultiplicationOfUInt128( W128( sRow, 0 ), W128( sRow, 2 ), &sHigh, &sLow ) );
        ASSERT_TRUE( stlIsEqUInt128( sHigh, W128( sRow, 4 ) ) ) << Str( W128( sRow, 0 ) ) << " * " << Str( W128( sRow, 2 ) );
        ASSERT_TRUE( stlIsEqUInt128( sLow, W128( sRow, 6 ) ) );
    }
    for( const Row & sRow : Cases( "mul64" ) )
    {
        // Here the operands are single words, at 0 and 1, and the product starts at 2.
        ASSERT_TRUE( stlMulUInt64( sRow[0], sRow[1], &sZ ) );
        ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 2 ) ) );
    }
    // A loop over an empty table would pass without checking anything. The count proves that the
    // oracle's output was there and was parsed.
    EXPECT_GT( sCount, 500U );
}

TEST_F( UInt128Oracle, DivisionsAgreeWithPython )
{
    stlUInt128 sQ;
    stlUInt128 sR;
    stlUInt128 sQHigh;
    stlUInt128 sQLow;
    stlUInt128 sX;
    stlUInt128 sHigh;
    stlUInt128 sLow;
    stlUInt32  sR32;
    size_t     sCount = 0;

    for( const Row & sRow : Cases( "divrem" ) )
    {
        // Quotient at 5 and remainder at 7. A zero divisor has flag 0, and the zeros printed after
        // it are only filler.
        ASSERT_EQ( stlDivRemUInt128( W128( sRow, 0 ), W128( sRow, 2 ), &sQ, &sR ), (stlBool)sRow[4] );
        if( sRow[4] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sQ, W128( sRow, 5 ) ) ) << Str( W128( sRow, 0 ) ) << " / " << Str( W128( sRow, 2 ) );
            ASSERT_TRUE( stlIsEqUInt128( sR, W128( sRow, 7 ) ) );
        }
        sCount++;
    }
    for( const Row & sRow : Cases( "div32" ) )
    {
        sX = W128( sRow, 0 );
        ASSERT_EQ( stlDivisionUInt128By32( &sX, (stlUInt32)sRow[2], &sQ, &sR32 ), (stlBool)sRow[3] );
        if( sRow[3] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sQ, W128( sRow, 4 ) ) ) << Str( sX ) << " / " << sRow[2];
            ASSERT_EQ( sR32, sRow[6] );
        }
    }
    for( const Row & sRow : Cases( "div256" ) )
    {
        sHigh = W128( sRow, 0 );
        sLow  = W128( sRow, 2 );
        // The dividend takes words 0 to 3 and the divisor 4 and 5. After the flag at 6 come four
        // words of quotient, which can itself be longer than 128 bits, and the remainder at 11.
        ASSERT_EQ( stlDivisionUInt256By128( &sHigh, &sLow, W128( sRow, 4 ), &sQHigh, &sQLow, &sR ), (stlBool)sRow[6] );
        if( sRow[6] )
        {
            // The message prints the two halves of the dividend as separate decimal numbers joined
            // by a colon, not as one 256-bit number.
            ASSERT_TRUE( stlIsEqUInt128( sQHigh, W128( sRow, 7 ) ) )
                << Str( sHigh ) << ":" << Str( sLow ) << " / " << Str( W128( sRow, 4 ) );
            ASSERT_TRUE( stlIsEqUInt128( sQLow, W128( sRow, 9 ) ) )
                << Str( sHigh ) << ":" << Str( sLow ) << " / " << Str( W128( sRow, 4 ) );
            ASSERT_TRUE( stlIsEqUInt128( sR, W128( sRow, 11 ) ) );
        }
    }
    for( const Row & sRow : Cases( "div256by32" ) )
    {
        sHigh = W128( sRow, 0 );
        sLow  = W128( sRow, 2 );
        // The script picks only nonzero divisors for this operation, so the call must succeed and
        // the row has no flag.
        ASSERT_TRUE( stlDivisionUInt256By32( &sHigh, &sLow, (stlUInt32)sRow[4], &sQHigh, &sQLow, &sR32 ) );
        ASSERT_TRUE( stlIsEqUInt128( sQHigh, W128( sRow, 5 ) ) );
        ASSERT_TRUE( stlIsEqUInt128( sQLow, W128( sRow, 7 ) ) );
        ASSERT_EQ( sR32, sRow[9] );
    }
    EXPECT_GT( sCount, 500U );
}

TEST_F( UInt128Oracle, ScalingNumberTheoryAndComparisonAgreeWithPython )
{
    stlUInt128 sZ;
    size_t     sCount = 0;

    for( const Row & sRow : Cases( "scale" ) )
    {
        stlUInt128 sX     = W128( sRow, 0 );
        // The script prints the number of dropped digits as a positive count from 1 to 40, and the
        // functions expect it as a negative scale.
        stlInt32   sScale = -(stlInt32)sRow[2];

        // Truncation cannot exceed its operand, so it has no flag. Rounding and ceiling can pass
        // 2^128 - 1, and each has its own flag, at 5 and 8, because one may fit while the other
        // does not.
        ASSERT_TRUE( stlTruncUInt128( sX, sScale, &sZ ) );
        ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 3 ) ) ) << Str( sX ) << " trunc " << sScale;
        ASSERT_EQ( stlRoundUInt128( sX, sScale, &sZ ), (stlBool)sRow[5] ) << Str( sX ) << " round " << sScale;
        if( sRow[5] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 6 ) ) ) << Str( sX ) << " round " << sScale;
        }
        ASSERT_EQ( stlCeilUInt128( sX, sScale, &sZ ), (stlBool)sRow[8] ) << Str( sX ) << " ceil " << sScale;
        if( sRow[8] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 9 ) ) ) << Str( sX ) << " ceil " << sScale;
        }
        sCount++;
    }
    for( const Row & sRow : Cases( "gcf" ) )
    {
        ASSERT_EQ( stlGcfUInt128( W128( sRow, 0 ), W128( sRow, 2 ), &sZ ), (stlBool)sRow[4] );
        if( sRow[4] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 5 ) ) );
        }
    }
    for( const Row & sRow : Cases( "lcm" ) )
    {
        // The flag is 0 for two reasons here: a zero operand, or a multiple above 2^128 - 1.
        ASSERT_EQ( stlLcmUInt128( W128( sRow, 0 ), W128( sRow, 2 ), &sZ ), (stlBool)sRow[4] );
        if( sRow[4] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sZ, W128( sRow, 5 ) ) );
        }
    }
    for( const Row & sRow : Cases( "cmp" ) )
    {
        // The -1 was stored as an unsigned word with all bits set. The casts bring it back to -1
        // before the comparison.
        ASSERT_EQ( stlCmpUInt128( W128( sRow, 0 ), W128( sRow, 2 ) ), (stlInt32)(stlInt64)sRow[4] );
        // The same rows also check equality, which must hold exactly when the comparison gives 0.
        ASSERT_EQ( stlIsEqUInt128( W128( sRow, 0 ), W128( sRow, 2 ) ), (stlBool)( sRow[4] == 0 ) );
    }
    for( const Row & sRow : Cases( "clz" ) )
    {
        ASSERT_EQ( stlGetFirstBitPosUInt128( W128( sRow, 0 ) ), (stlInt32)sRow[2] );
    }
    EXPECT_GT( sCount, 500U );
}

// The script computes the expected value from exact integers: (2p + z) // (2z), where p is x * y,
// so 100 / 3 gives 203 // 6 = 33. When the quotient before rounding is 10^38 or more it uses (2p +
// 10z) // (20z), which divides by ten and rounds in a single step. Rounding first and then again
// after the division by ten could give a different last digit.
TEST_F( UInt128Oracle, MultiplyThenDivideRoundsLikePython )
{
    stlUInt128 sResult;
    stlInt32   sScaled;
    size_t     sCount = 0;

    for( const Row & sRow : Cases( "divround" ) )
    {
        // The divisor is at 4, the success flag at 6, the result at 7 and the scaled flag at 9.
        // The success flag is 0 for a zero divisor and also when even the tenth of the quotient
        // does not fit in 128 bits.
        ASSERT_EQ( stlDivUInt256( W128( sRow, 0 ), W128( sRow, 2 ), W128( sRow, 4 ), &sResult, &sScaled ),
                   (stlBool)sRow[6] )
            << Str( W128( sRow, 0 ) ) << " * " << Str( W128( sRow, 2 ) ) << " / " << Str( W128( sRow, 4 ) );
        if( sRow[6] )
        {
            ASSERT_TRUE( stlIsEqUInt128( sResult, W128( sRow, 7 ) ) )
                << Str( W128( sRow, 0 ) ) << " * " << Str( W128( sRow, 2 ) ) << " / " << Str( W128( sRow, 4 ) );
            ASSERT_EQ( sScaled, (stlInt32)sRow[9] );
        }
        sCount++;
    }
    EXPECT_GT( sCount, 500U );
}

} /* namespace */
