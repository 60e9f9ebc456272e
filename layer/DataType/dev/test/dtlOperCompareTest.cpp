/*
 * dtlOperCompareTest.cpp: the comparison built-ins through their table:
 * the rule of each type pair, the exact NUMERIC-to-native comparisons, and
 * the table's filled slots.
 */
#include <cmath>
#include <cstring>
#include <set>
#include <vector>
#include <dtlNumericTestSupport.h>
#include <dtlDataType.h>
#include <dtlDateTime.h>
#include <dtlOperCompare.h>

using namespace dtltest;

namespace
{

/* A value of any type, held as its bytes. */
struct Value
{
    // Selects the row or column of the function table. It is not checked against the bytes, so
    // whoever builds a Value must make the two agree.
    dtlDataType mType;
    // Raw storage bytes, which may include zeros. The string's size becomes the length of the data
    // value.
    std::string mBytes;

    // Copies the object representation of aValue, so T has to be the storage type of aType. This
    // is why callers cast: a plain 0 for a BOOLEAN would store the four bytes of an int instead of
    // one.
    template <typename T> static Value Of( dtlDataType aType, T aValue )
    {
        return Value{ aType, std::string( (const char *)&aValue, sizeof( T ) ) };
    }
    static Value Bytes( dtlDataType aType, const std::string & aBytes ) { return Value{ aType, aBytes }; }
    // Encodes decimal text through NumericFromText and keeps just the bytes in use. Passing
    // DTL_TYPE_FLOAT labels the same encoding as FLOAT, which reaches the FLOAT slots of the
    // table.
    static Value Num( const char * aText, dtlDataType aType = DTL_TYPE_NUMBER )
    {
        Numeric sValue = NumericFromText( aText );
        return Value{ aType, std::string( (const char *)sValue.mBytes, (size_t)sValue.mValue.mLength ) };
    }
    // Takes the encoded bytes directly, so a case can fix the exact encoding without relying on
    // the text conversion.
    static Value NumHex( const char * aHex ) { return Value{ DTL_TYPE_NUMBER, FromHex( aHex ) }; }
};

// This and the next four helpers fix the parameter type, so a literal is converted to the right
// width before its bytes are taken.
Value SmallInt( stlInt16 aValue ) { return Value::Of( DTL_TYPE_NATIVE_SMALLINT, aValue ); }
Value Integer( stlInt32 aValue ) { return Value::Of( DTL_TYPE_NATIVE_INTEGER, aValue ); }
Value BigInt( stlInt64 aValue ) { return Value::Of( DTL_TYPE_NATIVE_BIGINT, aValue ); }
Value Real( stlFloat32 aValue ) { return Value::Of( DTL_TYPE_NATIVE_REAL, aValue ); }
Value Double( stlFloat64 aValue ) { return Value::Of( DTL_TYPE_NATIVE_DOUBLE, aValue ); }

/*
 * The six answers of left op right as a string over = <> < <= > >=, e.g.
 * "100101" for equal; every member writes one byte and length 1.
 */
std::string Compare( const Value & aLeft, const Value & aRight )
{
    std::string   sLeftBytes = aLeft.mBytes;
    std::string   sRightBytes = aRight.mBytes;
    dtlDataValue  sLeft;
    dtlDataValue  sRight;
    dtlDataValue  sResult;
    dtlDataValue *sArgs[2] = { &sLeft, &sRight };
    // The second byte is a guard that shows whether a function writes past its one-byte answer.
    stlUInt8      sBytes[2];
    Errors        sErrors;
    std::string   sAnswer;

    dtlInitDataValue( aLeft.mType, (stlInt32)sLeftBytes.size(), &sLeft );
    dtlInitDataValue( aRight.mType, (stlInt32)sRightBytes.size(), &sRight );
    dtlInitDataValue( DTL_TYPE_BOOLEAN, 1, &sResult );
    sLeft.mValue = sLeftBytes.data();
    sLeft.mLength = (stlInt64)sLeftBytes.size();
    sRight.mValue = sRightBytes.data();
    sRight.mLength = (stlInt64)sRightBytes.size();
    // The operator number is also the position in the answer string, so EQ, LT, GT, UNORDERED and
    // Mirror all depend on this order.
    for( int sOp = 0; sOp < DTL_COMP_OPER_COUNT; sOp++ )
    {
        dtlBuiltInFunc sFunc = dtlCompOperArg2FuncList[aLeft.mType][aRight.mType][sOp];
        if( sFunc == NULL )
        {
            // This text equals none of the expected answers, so a missing function shows up as an
            // ordinary mismatch instead of a call through NULL.
            return "no function";
        }
        // Both bytes are reset for each operator. 0x77 is neither 0 nor 1, so an answer left over
        // from the previous function cannot pass for a new one.
        sBytes[0] = 0x77;
        sBytes[1] = 0x77;
        sResult.mValue = sBytes;
        // Starts at 0, so the length of 1 checked below has to come from the function.
        sResult.mLength = 0;
        EXPECT_EQ( STL_SUCCESS, sFunc( 2, sArgs, &sResult, NULL, NULL, NULL, &sErrors ) );
        EXPECT_EQ( 1, sResult.mLength );
        EXPECT_EQ( 0x77, sBytes[1] );
        EXPECT_TRUE( sBytes[0] == 0 || sBytes[0] == 1 );
        sAnswer += sBytes[0] ? '1' : '0';
    }
    // The stack is shared by the six calls, so one check at the end shows that none of them pushed
    // an error.
    EXPECT_EQ( 0, sErrors.Depth() );
    return sAnswer;
}

// Equal makes =, <= and >= true, at positions 0, 3 and 5.
const std::string EQ = "100101";
// Less makes <>, < and <= true.
const std::string LT = "011100";
// Greater makes <>, > and >= true.
const std::string GT = "010011";
// With a NaN on either side only <> holds, so <= and >= cannot be computed as the negation of >
// and <.
const std::string UNORDERED = "010000";

struct CompareCase
{
    // Printed when a case fails. The numeric test leaves it empty and prints the encoded bytes
    // instead.
    const char * mName;
    Value        mLeft;
    Value        mRight;
    // The answer for left op right, in the operator order of Compare.
    std::string  mAnswer;
};

std::string Blanks( const std::string & aText, int aCount ) { return aText + std::string( (size_t)aCount, ' ' ); }

// The instant is given in UTC and the zone is stored beside it, so two values with the same aUtc
// are the same instant whatever their zones.
Value TimestampTz( stlInt64 aUtc, stlInt32 aZone )
{
    dtlTimestampTzType sValue = { aUtc, aZone };
    return Value::Of( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, sValue );
}

Value TimeTz( stlInt64 aUtc, stlInt32 aZone )
{
    dtlTimeTzType sValue = { aUtc, aZone };
    return Value::Of( DTL_TYPE_TIME_WITH_TIME_ZONE, sValue );
}

// The parameters put days first, but the structure starts with the microseconds. The initializer
// swaps them, and reversing it by mistake would still compile for small constants.
Value DayToSecond( stlInt32 aDays, stlInt64 aMicroseconds, dtlIntervalIndicator aIndicator )
{
    dtlIntervalDayToSecondType sValue = { aMicroseconds, aDays, aIndicator };
    return Value::Of( DTL_TYPE_INTERVAL_DAY_TO_SECOND, sValue );
}

// The indicator is stored with the month count, which lets a case vary it and show that it does
// not affect the comparison.
Value YearToMonth( stlInt32 aMonths, dtlIntervalIndicator aIndicator )
{
    dtlIntervalYearToMonthType sValue = { aMonths, aIndicator };
    return Value::Of( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, sValue );
}

// One table covers the kinds of pairs: widened integers, floating point, NUMBER, padded and
// unpadded strings, date and time values, intervals and row ids. The cases sit mostly at the edge
// of a rule, where a nearby wrong rule would give a different answer.
TEST( OperCompareTest, EachPairFollowsTheRuleOfItsKind )
{
    const std::string sRowIdLow( 16, '\x01' );
    std::string sRowIdHigh = sRowIdLow;
    // The two row ids differ only in their last byte. Read as signed, 0x80 would be -128 and sort
    // below 0x01, so the expected LT holds only for an unsigned comparison over all 16 bytes.
    sRowIdHigh[15] = '\x80';

    // INTEGER 16777217 is 2^24 + 1, which REAL cannot hold: it rounds to 16777216 and compares
    // equal, while DOUBLE holds it and gives GT. CHAR with CHAR pads with blanks, so "ab" beats
    // "ab" plus a tab, as a blank is 0x20 and a tab 0x09. One VARCHAR side turns padding off.
    // INT32_MAX days is about 1.9E20 microseconds, beyond 64 bits, so intervals cannot be compared
    // by a plain 64-bit total.
    const CompareCase sCases[] =
    {
        { "false < true", Value::Of( DTL_TYPE_BOOLEAN, (stlInt8)0 ), Value::Of( DTL_TYPE_BOOLEAN, (stlInt8)1 ), LT },
        { "smallint widened", SmallInt( -1 ), BigInt( -1 ), EQ },
        { "bigint above int", BigInt( 4294967296LL ), Integer( 0 ), GT },
        { "integer minimum", Integer( INT32_MIN ), SmallInt( -32768 ), LT },
        { "INTEGER 16777217 = REAL 16777216", Integer( 16777217 ), Real( 16777216.0f ), EQ },
        { "REAL 16777216 = INTEGER 16777217", Real( 16777216.0f ), Integer( 16777217 ), EQ },
        { "BIGINT 2^53+1 = DOUBLE 2^53", BigInt( 9007199254740993LL ), Double( 9007199254740992.0 ), EQ },
        { "INTEGER 16777217 > DOUBLE 16777216", Integer( 16777217 ), Double( 16777216.0 ), GT },
        { "REAL 0.1 widened exactly", Real( 0.1f ), Double( 0.1 ), GT },
        { "NaN is unordered", Double( std::nan( "" ) ), Double( std::nan( "" ) ), UNORDERED },
        { "NaN against an integer", Real( std::nanf( "" ) ), SmallInt( 0 ), UNORDERED },
        { "NUMBER -1 < -0.5", Value::NumHex( "3E64" ), Value::NumHex( "3F33" ), LT },
        { "NUMBER 1 < 1.5", Value::NumHex( "C102" ), Value::NumHex( "C10233" ), LT },
        { "NUMBER -1 > -1.5", Value::NumHex( "3E64" ), Value::NumHex( "3E6433" ), GT },
        { "NUMBER 0 < tiny positive", Value::NumHex( "80" ), Value::NumHex( "8002" ), LT },
        { "FLOAT with NUMBER", Value::Num( "2.5", DTL_TYPE_FLOAT ), Value::Num( "2.5" ), EQ },
        { "CHAR a = a and three blanks", Value::Bytes( DTL_TYPE_CHAR, "a" ),
          Value::Bytes( DTL_TYPE_CHAR, Blanks( "a", 3 ) ), EQ },
        { "CHAR ab > ab and a tab", Value::Bytes( DTL_TYPE_CHAR, "ab" ), Value::Bytes( DTL_TYPE_CHAR, "ab\t" ), GT },
        { "CHAR ab < ab and an x", Value::Bytes( DTL_TYPE_CHAR, "ab" ), Value::Bytes( DTL_TYPE_CHAR, "ab x" ), LT },
        { "empty CHAR = blanks", Value::Bytes( DTL_TYPE_CHAR, "" ), Value::Bytes( DTL_TYPE_CHAR, "  " ), EQ },
        { "CHAR bytes are unsigned", Value::Bytes( DTL_TYPE_CHAR, "\xC3" ), Value::Bytes( DTL_TYPE_CHAR, "a" ), GT },
        { "VARCHAR a < a and three blanks", Value::Bytes( DTL_TYPE_VARCHAR, "a" ),
          Value::Bytes( DTL_TYPE_VARCHAR, Blanks( "a", 3 ) ), LT },
        { "CHAR a < VARCHAR a and a blank", Value::Bytes( DTL_TYPE_CHAR, "a" ),
          Value::Bytes( DTL_TYPE_VARCHAR, "a " ), LT },
        { "empty VARCHARs", Value::Bytes( DTL_TYPE_VARCHAR, "" ), Value::Bytes( DTL_TYPE_VARCHAR, "" ), EQ },
        { "LONG VARCHAR unpadded", Value::Bytes( DTL_TYPE_LONGVARCHAR, "b" ),
          Value::Bytes( DTL_TYPE_CHAR, "ab" ), GT },
        { "BINARY 01 = 0100", Value::Bytes( DTL_TYPE_BINARY, "\x01" ),
          Value::Bytes( DTL_TYPE_BINARY, std::string( "\x01\x00", 2 ) ), EQ },
        { "BINARY 01 < 0101", Value::Bytes( DTL_TYPE_BINARY, "\x01" ), Value::Bytes( DTL_TYPE_BINARY, "\x01\x01" ),
          LT },
        { "VARBINARY 01 < 0100", Value::Bytes( DTL_TYPE_VARBINARY, "\x01" ),
          Value::Bytes( DTL_TYPE_VARBINARY, std::string( "\x01\x00", 2 ) ), LT },
        { "LONG VARBINARY unpadded", Value::Bytes( DTL_TYPE_LONGVARBINARY, std::string( "\x01\x00", 2 ) ),
          Value::Bytes( DTL_TYPE_BINARY, "\x01" ), GT },
        { "DATE with TIMESTAMP", Value::Of( DTL_TYPE_DATE, (stlInt64)86400000000LL ),
          Value::Of( DTL_TYPE_TIMESTAMP, (stlInt64)86400000001LL ), LT },
        { "TIME", Value::Of( DTL_TYPE_TIME, (stlInt64)-5 ), Value::Of( DTL_TYPE_TIME, (stlInt64)5 ), LT },
        { "same instant, two zones", TimestampTz( 1000, 3600 ), TimestampTz( 1000, -7200 ), EQ },
        { "zone never decides", TimestampTz( 999, -50000 ), TimestampTz( 1000, 50000 ), LT },
        { "TIME WITH TIME ZONE by UTC", TimeTz( 5, 0 ), TimeTz( 5, 3600 ), EQ },
        { "months, indicator ignored", YearToMonth( 12, 1 ), YearToMonth( 12, 2 ), EQ },
        { "negative months", YearToMonth( -1, 1 ), YearToMonth( 0, 1 ), LT },
        { "1 day = 86,400 s", DayToSecond( 1, 0, 3 ), DayToSecond( 0, 86400000000LL, 4 ), EQ },
        { "1 day > 86,399.999999 s", DayToSecond( 1, 0, 3 ), DayToSecond( 0, 86399999999LL, 3 ), GT },
        { "negative days", DayToSecond( -1, 86400000000LL - 1, 3 ), DayToSecond( 0, 0, 3 ), LT },
        { "days far out of range", DayToSecond( INT32_MAX, 0, 3 ), DayToSecond( INT32_MIN, 0, 3 ), GT },
        { "ROWID bytes unsigned", Value::Bytes( DTL_TYPE_ROWID, sRowIdLow ),
          Value::Bytes( DTL_TYPE_ROWID, sRowIdHigh ), LT },
    };

    for( const CompareCase & sCase : sCases )
    {
        // The check is non-fatal, so the remaining cases still run after a mismatch, and the name
        // tells which one failed.
        EXPECT_EQ( sCase.mAnswer, Compare( sCase.mLeft, sCase.mRight ) ) << sCase.mName;
    }
}

/* The answer with its operands swapped: each exact case runs in both operand orders. */
std::string Mirror( const std::string & aAnswer )
{
    // Swapping operands leaves = and <> alone and exchanges < with > and <= with >=. LT "011100"
    // becomes "010011", which is GT, while EQ and UNORDERED map to themselves.
    return std::string{ aAnswer[0], aAnswer[1], aAnswer[4], aAnswer[5], aAnswer[2], aAnswer[3] };
}

// The NUMBER or FLOAT operand is on the left in each case, and the swapped run below covers the
// functions with the native type on the left.
TEST( OperCompareTest, NumericAgainstNativeNumbersIsExact )
{
    // Integers are compared without rounding: 9223372036854775807.5 is above INT64_MAX, and -2.5
    // lies between -3 and -2. For floating point the answers match a native value taken to 15
    // significant digits for DOUBLE and 6 for REAL. So DOUBLE 123456789012345.4 equals
    // 123456789012345, and REAL -389113.71875 equals -389114. NUMBER
    // 0.1000000000000000055511151231257827 is above DOUBLE 0.1 because the native side counts as
    // 0.1.
    const CompareCase sCases[] =
    {
        { "", Value::Num( "999999999999999999" ), BigInt( 999999999999999999LL ), EQ },
        { "", Value::Num( "9999999999999999" ), BigInt( 9999999999999999LL ), EQ },
        { "", Value::Num( "-999999999999999999" ), BigInt( -999999999999999999LL ), EQ },
        { "", Value::Num( "9223372036854775807" ), BigInt( INT64_MAX ), EQ },
        { "", Value::Num( "9223372036854775806" ), BigInt( INT64_MAX ), LT },
        { "", Value::Num( "-9223372036854775808" ), BigInt( INT64_MIN ), EQ },
        { "", Value::Num( "-9223372036854775807" ), BigInt( INT64_MIN ), GT },
        { "", Value::Num( "9223372036854775808" ), BigInt( INT64_MAX ), GT },
        { "", Value::Num( "-9223372036854775809" ), BigInt( INT64_MIN ), LT },
        { "", Value::Num( "10000000000000000000" ), BigInt( INT64_MAX ), GT },
        { "", Value::Num( "-10000000000000000000" ), BigInt( INT64_MIN ), LT },
        { "", Value::Num( "9223372036854775807.5" ), BigInt( INT64_MAX ), GT },
        { "", Value::Num( "1E40" ), BigInt( INT64_MAX ), GT },
        { "", Value::Num( "1E-40" ), BigInt( 1 ), LT },
        { "", Value::Num( "2.5" ), Integer( 2 ), GT },
        { "", Value::Num( "2.5" ), Integer( 3 ), LT },
        { "", Value::Num( "-2.5" ), Integer( -2 ), LT },
        { "", Value::Num( "-2.5" ), Integer( -3 ), GT },
        { "", Value::Num( "0.5" ), SmallInt( 0 ), GT },
        { "", Value::Num( "-0.5" ), SmallInt( -1 ), GT },
        { "", Value::Num( "100" ), SmallInt( 100 ), EQ },
        { "", Value::Num( "1000000" ), SmallInt( 32767 ), GT },
        { "", Value::Num( "-1000000" ), SmallInt( -32768 ), LT },
        { "", Value::Num( "0" ), SmallInt( 0 ), EQ },
        { "", Value::Num( "0" ), BigInt( -1 ), GT },
        { "", Value::Num( "2147483648", DTL_TYPE_FLOAT ), Integer( INT32_MAX ), GT },
        { "", Value::Num( "0.01" ), Double( 0.01 ), EQ },
        { "", Value::Num( "0.0001" ), Double( 0.0001 ), EQ },
        { "", Value::Num( "1E-10" ), Double( 1E-10 ), EQ },
        { "", Value::Num( "-0.01" ), Double( -0.01 ), EQ },
        { "", Value::Num( "-389114" ), Real( -389113.71875f ), EQ },
        { "", Value::Num( "758554.1249999999999999241445875" ), Real( 758554.125f ), GT },
        { "", Value::Num( "0.1" ), Double( 0.1 ), EQ },
        { "", Value::Num( "0.1000000000000000055511151231257827" ), Double( 0.1 ), GT },
        { "", Value::Num( "0" ), Double( 0.0 ), EQ },
        { "", Value::Num( "0" ), Real( 0.0f ), EQ },
        { "", Value::Num( "0" ), Double( 1E-300 ), LT },
        { "", Value::Num( "0" ), Real( -1E-30f ), GT },
        { "", Value::Num( "123456789012345" ), Double( 123456789012345.4 ), EQ },
        { "", Value::Num( "123456789012346" ), Double( 123456789012345.5 ), EQ },
        { "", Value::Num( "-5" ), Double( 5 ), LT },
        { "", Value::Num( "1E100" ), Double( 1E99 ), GT },
        { "", Value::Num( "1E-100" ), Double( 1E-99 ), LT },
        { "", Value::Num( "1E-100" ), Double( 1E-100 ), EQ },
    };

    for( const CompareCase & sCase : sCases )
    {
        // The names are empty here, so a failure is identified by the hex form of the encoded left
        // operand.
        const std::string sWhat = sCase.mLeft.mBytes.size() > 0 ? Hex( (const stlUInt8 *)sCase.mLeft.mBytes.data(),
                                                                       sCase.mLeft.mBytes.size() ) : "";
        EXPECT_EQ( sCase.mAnswer, Compare( sCase.mLeft, sCase.mRight ) ) << sWhat;
        // Derives the expected answer from the same case, so the two operand orders cannot drift
        // apart in the table.
        EXPECT_EQ( Mirror( sCase.mAnswer ), Compare( sCase.mRight, sCase.mLeft ) ) << sWhat;
    }
}

/* Python's exact integers as the oracle for NUMERIC against every native integer type. */
TEST( OperCompareTest, NumericAgainstIntegersAgreesWithPython )
{
    // The seed is fixed, so a failure can be repeated. The integer is clamped to the chosen width,
    // which turns the edge 2**31 - 1 into 32767 at 15 bits. The number is then equal to it, within
    // one of it with a fraction, unrelated, or the same digits shifted by a power of ten. The
    // second kind gives near misses: n - 1 + 0.99 is just below n. Each output row holds the
    // width, the number, the integer and their order.
    const std::string sOutput = RunPython( R"PY(
import random
from decimal import Decimal
random.seed(8103)
edges = [0, 1, -1, 99, 100, 101, 32767, -32768, 2**31 - 1, -2**31, 2**63 - 1, -2**63, 10**18, -10**18]
for i in range(4000):
    bits = random.choice([15, 31, 63])
    lo, hi = -2 ** bits, 2 ** bits - 1
    n = random.choice(edges + [random.randint(lo, hi)] * 6)
    n = max(lo, min(hi, n))
    kind = random.randint(0, 3)
    if kind == 0:
        v = Decimal(n)
    elif kind == 1:
        v = Decimal(n + random.choice([-1, 1])) + Decimal(random.randint(1, 99)) / 100
    elif kind == 2:
        v = Decimal(random.randint(-10**20, 10**20)) * Decimal(10) ** random.randint(-25, 5)
    else:
        v = Decimal(n) * Decimal(10) ** random.randint(-3, 3)
    if v.adjusted() > 120:
        continue
    order = (v > n) - (v < n)
    print('%d\t%s\t%d\t%d' % (bits, v, n, order))
)PY" );
    const auto sRows = SplitLines( sOutput );
    // Ordered to match -1, 0 and 1 from the script after adding 1.
    const std::string sAnswers[] = { LT, EQ, GT };

    // Without this, empty or cut-off script output would let the loop pass with little or nothing
    // compared. The limit is below 4000 because the script may skip values.
    ASSERT_GT( sRows.size(), 3000u );
    for( const auto & sRow : sRows )
    {
        // The text is Python's own form of the Decimal, so it may carry an exponent, which
        // NumericFromText has to accept.
        const Value sNumber = Value::Num( sRow[1].c_str() );
        const stlInt64 sN = std::stoll( sRow[2] );
        // The width column picks the native type. The casts lose nothing, because the script has
        // already limited the integer to that width.
        const Value sNative = ( sRow[0] == "15" ) ? SmallInt( (stlInt16)sN ) :
                              ( sRow[0] == "31" ) ? Integer( (stlInt32)sN ) : BigInt( sN );
        const std::string & sAnswer = sAnswers[std::stoi( sRow[3] ) + 1];

        EXPECT_EQ( sAnswer, Compare( sNumber, sNative ) ) << sRow[1] << " vs " << sRow[2];
        EXPECT_EQ( Mirror( sAnswer ), Compare( sNative, sNumber ) ) << sRow[2] << " vs " << sRow[1];
    }
}

/* Exactly the 78 type pairs have all six members; every other slot is empty. */
TEST( OperCompareTest, ExactlyTheListedTypePairsHaveFunctions )
{
    const dtlDataType sInts[] = { DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_BIGINT };
    const dtlDataType sFloats[] = { DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_DOUBLE };
    const dtlDataType sNumerics[] = { DTL_TYPE_FLOAT, DTL_TYPE_NUMBER };
    // A set, so a pair inserted twice counts once and the size check below stays meaningful.
    std::set<std::pair<int, int>> sPairs;
    // Adds each combination of the two lists as an ordered pair. The reverse order is not implied
    // and takes a call of its own when the lists differ.
    auto sAll = []( std::set<std::pair<int, int>> & aSet, std::vector<dtlDataType> aLeft,
                    std::vector<dtlDataType> aRight ) {
        for( dtlDataType sL : aLeft )
        {
            for( dtlDataType sR : aRight )
            {
                aSet.insert( { sL, sR } );
            }
        }
    };
    std::vector<dtlDataType> sNative( std::begin( sInts ), std::end( sInts ) );
    sNative.insert( sNative.end(), std::begin( sFloats ), std::end( sFloats ) );
    std::vector<dtlDataType> sNum( std::begin( sNumerics ), std::end( sNumerics ) );

    sPairs.insert( { DTL_TYPE_BOOLEAN, DTL_TYPE_BOOLEAN } );
    sAll( sPairs, sNative, sNative );
    // Native with numeric and numeric with native are separate table areas, hence the two calls
    // with swapped lists.
    sAll( sPairs, sNative, sNum );
    sAll( sPairs, sNum, sNative );
    sAll( sPairs, sNum, sNum );
    sAll( sPairs, { DTL_TYPE_CHAR, DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR },
          { DTL_TYPE_CHAR, DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR } );
    sAll( sPairs, { DTL_TYPE_BINARY, DTL_TYPE_VARBINARY, DTL_TYPE_LONGVARBINARY },
          { DTL_TYPE_BINARY, DTL_TYPE_VARBINARY, DTL_TYPE_LONGVARBINARY } );
    // DATE and TIMESTAMP compare with each other directly, unlike the types below, which have
    // functions only for their own type.
    sAll( sPairs, { DTL_TYPE_DATE, DTL_TYPE_TIMESTAMP }, { DTL_TYPE_DATE, DTL_TYPE_TIMESTAMP } );
    for( dtlDataType sType : { DTL_TYPE_TIME, DTL_TYPE_TIME_WITH_TIME_ZONE, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
                               DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_ROWID } )
    {
        sPairs.insert( { sType, sType } );
    }
    // Checks the list itself before it is used: 1 + 25 + 10 + 10 + 4 + 9 + 9 + 4 + 6 = 78. Adding
    // a type pair changes this number and the two totals further down.
    ASSERT_EQ( 78u, sPairs.size() );

    std::set<void *> sDistinct;
    size_t           sFilled = 0;
    for( int sLeft = 0; sLeft < DTL_TYPE_MAX; sLeft++ )
    {
        for( int sRight = 0; sRight < DTL_TYPE_MAX; sRight++ )
        {
            const bool sListed = sPairs.count( { sLeft, sRight } ) > 0;
            for( int sOp = 0; sOp < DTL_COMP_OPER_COUNT; sOp++ )
            {
                dtlBuiltInFunc sFunc = dtlCompOperArg2FuncList[sLeft][sRight][sOp];
                // Compares two truth values, so it fails both for a listed pair without a function
                // and for an unlisted pair with one.
                EXPECT_EQ( sListed, sFunc != NULL ) << sLeft << " " << sRight << " " << sOp;
                if( sFunc != NULL )
                {
                    sFilled++;
                    // Collects addresses to find out how many different functions fill the slots.
                    sDistinct.insert( (void *)sFunc );
                }
            }
        }
    }
    // 78 pairs times 6 operators.
    EXPECT_EQ( 468u, sFilled );
    // Fewer than the filled slots, because some pairs share functions: 366 is 61 sets of six.
    // Giving a pair its own functions, or letting it reuse others, changes this number while the
    // 468 stays.
    EXPECT_EQ( 366u, sDistinct.size() );

    /* members by name sit in their slots */
    EXPECT_EQ( (void *)dtlOperIsLessThanSmallIntToBigInt,
               (void *)dtlCompOperArg2FuncList[DTL_TYPE_NATIVE_SMALLINT][DTL_TYPE_NATIVE_BIGINT]
                                              [DTL_COMP_OPER_LESS_THAN] );
    // The FLOAT slot holds a function named for NUMERIC, one of the places where a function is
    // found under a type other than the one in its name.
    EXPECT_EQ( (void *)dtlOperIsNotEqualNumericToReal,
               (void *)dtlCompOperArg2FuncList[DTL_TYPE_FLOAT][DTL_TYPE_NATIVE_REAL][DTL_COMP_OPER_NOT_EQUAL] );
    // The operand types differ and the operator is the last one, so a swapped row and column or a
    // shifted operator order would show here.
    EXPECT_EQ( (void *)dtlOperIsGreaterThanEqualLongvarcharAndVarchar,
               (void *)dtlCompOperArg2FuncList[DTL_TYPE_LONGVARCHAR][DTL_TYPE_VARCHAR]
                                              [DTL_COMP_OPER_GREATER_THAN_EQUAL] );
    EXPECT_EQ( (void *)dtlOperIsEqualIntervalYearToMonth,
               (void *)dtlCompOperArg2FuncList[DTL_TYPE_INTERVAL_YEAR_TO_MONTH][DTL_TYPE_INTERVAL_YEAR_TO_MONTH]
                                              [DTL_COMP_OPER_EQUAL] );
}

} // namespace
