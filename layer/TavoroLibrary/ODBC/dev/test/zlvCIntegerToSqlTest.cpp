/*
 * zlvCIntegerToSqlTest.cpp: application integers, SQL_C_BIT and
 * SQL_C_BOOLEAN to server values.  Python is the oracle: struct packs the
 * integer images and refuses what a target cannot hold, decimal rounds
 * NUMERIC values, float() gives the DOUBLE and REAL images.
 */
#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <zlvTestSupport.h>

namespace
{

using zlvtest::Call;
using zlvtest::Hex;
using zlvtest::RunPython;
using zlvtest::SplitRows;

/* One C integer family and its members, by target. */
struct Family
{
    // FamilyNamed matches this against the family word of an oracle row, so it has to equal a key
    // of the script's families table. Letter case matters: "B" is the unsigned byte family and "b"
    // the signed one.
    const char  * mName;        /* as the oracle names it */
    // RunValue copies this many bytes out of a 64-bit value into mSource, so it may not exceed 8.
    int           mWidth;
    bool          mSigned;
    // All the members from here on share one pointer type and are filled by position. Swapping two
    // of them here without doing the same in ZLV_FAMILY still compiles, but sends a target's rows
    // to the wrong conversion.
    zlvCToSqlFunc mBit;
    zlvCToSqlFunc mBoolean;
    zlvCToSqlFunc mTinyInt;
    zlvCToSqlFunc mSmallInt;
    zlvCToSqlFunc mInteger;
    zlvCToSqlFunc mBigInt;
    zlvCToSqlFunc mDouble;
    zlvCToSqlFunc mReal;
    zlvCToSqlFunc mNumeric;
    zlvCToSqlFunc mVarChar;
};

// Token pasting builds the function names, so UTinyInt gives zlvCUTinyIntToSqlBit,
// zlvCUTinyIntToSqlBoolean and so on. The order of the initializers must stay the order of the
// fields in Family, and a family can be listed only if it has all ten conversions.
#define ZLV_FAMILY( aWord, aName, aWidth, aSigned )                                                     \
    { aName, aWidth, aSigned, zlvC##aWord##ToSqlBit, zlvC##aWord##ToSqlBoolean, zlvC##aWord##ToSqlTinyInt, \
      zlvC##aWord##ToSqlSmallInt, zlvC##aWord##ToSqlInteger, zlvC##aWord##ToSqlBigInt,                  \
      zlvC##aWord##ToSqlDouble, zlvC##aWord##ToSqlReal, zlvC##aWord##ToSqlNumeric,                      \
      zlvC##aWord##ToSqlVarChar }

// FamilyNamed searches this table by name, while the indicator test walks it from end to end, so a
// family added here is run against every indicator case at once. It gets range checks only after
// the oracle script prints rows for it.
const Family gFamilies[] = {
    ZLV_FAMILY( UTinyInt, "B", 1, false ),
    ZLV_FAMILY( STinyInt, "b", 1, true ),
    ZLV_FAMILY( UShort, "H", 2, false ),
    ZLV_FAMILY( SShort, "h", 2, true ),
    ZLV_FAMILY( ULong, "I", 4, false ),
    ZLV_FAMILY( SLong, "i", 4, true ),
    ZLV_FAMILY( UBigInt, "Q", 8, false ),
    ZLV_FAMILY( SBigInt, "q", 8, true ),
    ZLV_FAMILY( Bit, "BIT", 1, false ),
    ZLV_FAMILY( Boolean, "BOOLEAN", 1, false ),
};

// Carries every family's value as one stlUInt64, so a single table or oracle row format serves
// signed and unsigned sources of all widths. RunValue cuts the value down to the family's width
// just before the conversion.
class CIntegerToSql : public zlvtest::CToSqlFixture
{
protected:
    /* The family's value of aValue (the low bytes of its two's complement). */
    Call RunValue( const Family & aFamily, zlvCToSqlFunc aFunc, stlUInt64 aValue, SQLLEN * aIndicator = NULL )
    {
        // Clears what a wider value left behind, so the bytes past the family's width are zero on
        // every run.
        std::memset( mSource, 0x00, sizeof( mSource ) );
        // Taking the low bytes from the front relies on little-endian storage. For SSHORT -5 the
        // value is 0xFFFFFFFFFFFFFFFB, its first two bytes are FB FF, and read as a 16-bit integer
        // they are -5 again.
        std::memcpy( mSource, &aValue, aFamily.mWidth );
        return Run( aFunc, mSource, aIndicator );
    }

    // Looks the name up by exact comparison. An unknown name marks the test as failed but still
    // yields a valid reference, so the caller runs on with the first family and does not crash.
    const Family & FamilyNamed( const std::string & aName )
    {
        for( const Family & sFamily : gFamilies )
        {
            if( aName == sFamily.mName )
            {
                return sFamily;
            }
        }
        // The non-fatal macro is needed here: the ASSERT forms return without a value, which does
        // not compile in a function that returns a reference.
        ADD_FAILURE() << aName;
        return gFamilies[0];
    }

    // Eight bytes hold the widest families, "Q" and "q"; narrower ones use only the front of the
    // array.
    stlUInt8 mSource[8];
};

/*
 * family|target|value|expected: the value's image in hex, or E and the
 * SQLSTATE.  A BIT or BOOLEAN source byte above 1 is refused for every
 * target; SQL_C_ULONG to INTEGER is refused by the setter, not the member.
 */
const char * gRangeOracle = R"PY(
import struct
families = {'B': (0, 255), 'b': (-128, 127), 'H': (0, 2**16 - 1), 'h': (-2**15, 2**15 - 1),
            'I': (0, 2**32 - 1), 'i': (-2**31, 2**31 - 1), 'Q': (0, 2**64 - 1), 'q': (-2**63, 2**63 - 1),
            'BIT': (0, 255), 'BOOLEAN': (0, 255)}
targets = {'BIT': (0, 1, 'B'), 'BOOLEAN': (0, 1, 'B'), 'TINYINT': (-128, 127, 'h'),
           'SMALLINT': (-2**15, 2**15 - 1, 'h'), 'INTEGER': (-2**31, 2**31 - 1, 'i'),
           'BIGINT': (-2**63, 2**63 - 1, 'q')}
for fam, (lo, hi) in families.items():
    edges = {0, 1, 2, 7, lo, hi, lo + 1, hi - 1}
    for bits in (7, 8, 15, 16, 31, 32, 63, 64):
        edges |= {2**bits - 1, 2**bits, -2**bits, -2**bits - 1}
    for v in sorted(e for e in edges if lo <= e <= hi):
        for name, (tlo, thi, f) in targets.items():
            if fam in ('BIT', 'BOOLEAN') and v > 1:
                out = 'E22003'
            else:
                try:
                    if not (tlo <= v <= thi):
                        raise struct.error
                    out = struct.pack('<' + f, v).hex()
                except struct.error:
                    out = 'E22003'
            print(f'{fam}|{name}|{v}|{out}')
        flag = fam in ('BIT', 'BOOLEAN') and v > 1
        print(f'{fam}|DOUBLE|{v}|' + ('E22003' if flag else struct.pack('<d', float(v)).hex()))
        print(f'{fam}|REAL|{v}|' + ('E22003' if flag else struct.pack('<f', float(v)).hex()))
)PY";

// Each oracle row is one conversion. The script keeps the edges that the source family can hold
// and prints eight targets for each: "B" keeps 0, 1, 2, 7, 127, 128, 254 and 255, which makes 64
// rows. Acceptance and refusal are thus both tested right at the limits.
TEST_F( CIntegerToSql, IntegerTargetsAcceptExactlyTheirRange )
{
    auto sRows = SplitRows( RunPython( gRangeOracle ) );

    // Without this check an oracle that printed nothing would leave the loop empty and the test
    // would pass without converting a value.
    ASSERT_GT( sRows.size(), 500u ) << "python3 is needed for the oracle";
    for( const std::vector<std::string> & sRow : sRows )
    {
        ASSERT_EQ( sRow.size(), 4u );
        const Family      & sFamily = FamilyNamed( sRow[0] );
        const std::string & sTarget = sRow[1];
        /* the value's bits: negative values as their two's complement */
        stlUInt64           sValue = ( sRow[2][0] == '-' ) ? (stlUInt64)std::stoll( sRow[2] )
                                                           : std::stoull( sRow[2] );
        // The first character tells the two kinds of result apart. Python's hex() writes
        // lower-case digits, so a capital E can only start a refusal such as E22003.
        const std::string & sExpected = sRow[3];
        zlvCToSqlFunc       sFunc = NULL;
        SQLSMALLINT         sSqlType = 0;

        // Picks the conversion and the matching server type together, so that the two cannot
        // disagree. The last branch takes whatever is left as REAL; a new target in the oracle
        // needs its own branch before it, or its rows would be run as REAL.
        if( sTarget == "BIT" )           { sFunc = sFamily.mBit;      sSqlType = SQL_BIT; }
        else if( sTarget == "BOOLEAN" )  { sFunc = sFamily.mBoolean;  sSqlType = SQL_BOOLEAN; }
        else if( sTarget == "TINYINT" )  { sFunc = sFamily.mTinyInt;  sSqlType = SQL_TINYINT; }
        else if( sTarget == "SMALLINT" ) { sFunc = sFamily.mSmallInt; sSqlType = SQL_SMALLINT; }
        else if( sTarget == "INTEGER" )  { sFunc = sFamily.mInteger;  sSqlType = SQL_INTEGER; }
        else if( sTarget == "BIGINT" )   { sFunc = sFamily.mBigInt;   sSqlType = SQL_BIGINT; }
        else if( sTarget == "DOUBLE" )   { sFunc = sFamily.mDouble;   sSqlType = SQL_DOUBLE; }
        else                             { sFunc = sFamily.mReal;     sSqlType = SQL_REAL; }

        SCOPED_TRACE( sRow[0] + " " + sRow[2] + " to " + sTarget );
        SetIpd( sSqlType );
        Call sCall = RunValue( sFamily, sFunc, sValue );
        if( sExpected[0] == 'E' )
        {
            EXPECT_EQ( sCall.mStatus, STL_FAILURE );
            EXPECT_EQ( sCall.mState, sExpected.substr( 1 ) );
            /* the member's own test, except where the setter decides */
            if( ( sRow[0] != "I" ) || ( sTarget != "INTEGER" ) )
            {
                // The SQLSTATE alone does not show who refused the value. The error code and
                // detail do, and they tie the refusal to the range test in the conversion
                // function.
                EXPECT_EQ( sCall.mCode, ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE );
                EXPECT_EQ( sCall.mDetail, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED );
            }
            else
            {
                // For example, ULONG 2147483648 to INTEGER still ends in 22003, but with a
                // different error code. This line fails if the refusal starts to come from the
                // member's own range test.
                EXPECT_NE( sCall.mCode, ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE );
            }
        }
        else
        {
            // Stops the test here, since after a failed conversion the buffer holds no result
            // worth comparing.
            ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState << " " << sCall.mDetail;
            // Taking mOut.mLength bytes checks the width along with the content. The value 7 must
            // give "0700" for TINYINT, which the oracle packs in two bytes, and "07000000" for
            // INTEGER.
            EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), sExpected );
        }
    }
}

/* NUMERIC: the value at the IPD's precision and scale, rounded half up at a negative scale. */
TEST_F( CIntegerToSql, NumericTargetsRoundAsDecimalDoes )
{
    // quantize rounds to a multiple of 10^-s, and half up in decimal means away from zero: at
    // NUMERIC(5,-2) 12350 becomes 12400 and -12350 becomes -12400. The limit is p - s whole
    // digits, counted after rounding: at (1,-5) 99999 rounds to 100000, whose six digits just fit,
    // while at (4,1) 12345 has five against three and is refused. Zero is printed as a plain '0',
    // so -128 at (1,-5) does not expect "-0".
    const std::string sScript = R"PY(
from decimal import Decimal, ROUND_HALF_UP
for fam, v in (('q', 0), ('q', 12345), ('q', -12345), ('q', 12350), ('q', -12350), ('q', 99999), ('q', 100000),
               ('q', -9223372036854775808), ('q', 9223372036854775807), ('Q', 18446744073709551615),
               ('Q', 9223372036854775808), ('i', -2147483648), ('B', 255), ('b', -128), ('BIT', 1)):
    for p, s in ((20, 0), (5, 0), (5, -2), (4, 1), (38, 0), (1, -5)):
        q = Decimal(v).quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP)
        whole = q.adjusted() + 1 if q != 0 else 0
        text = format(q.normalize(), 'f') if q != 0 else '0'
        print(f'{fam}|{v}|{p}|{s}|' + ('E22003' if whole > p - s else text))
)PY";
    auto sRows = SplitRows( RunPython( sScript ) );

    // Fifteen values at six precision and scale pairs make 90 rows; a change to either list in the
    // script has to change this number.
    ASSERT_EQ( sRows.size(), 90u ) << "python3 is needed for the oracle";
    for( const std::vector<std::string> & sRow : sRows )
    {
        const Family & sFamily = FamilyNamed( sRow[0] );
        // Both parsers are needed: std::stoll would throw on 18446744073709551615, so only values
        // with a minus sign go through it. The cast keeps their two's complement bits for
        // RunValue.
        stlUInt64      sValue = ( sRow[1][0] == '-' ) ? (stlUInt64)std::stoll( sRow[1] ) : std::stoull( sRow[1] );

        SCOPED_TRACE( sRow[0] + " " + sRow[1] + " to NUMERIC(" + sRow[2] + "," + sRow[3] + ")" );
        SetIpd( SQL_NUMERIC, 0, (stlInt16)std::stoi( sRow[2] ), (stlInt16)std::stoi( sRow[3] ) );
        Call sCall = RunValue( sFamily, sFamily.mNumeric, sValue );
        if( sRow[4][0] == 'E' )
        {
            EXPECT_EQ( sCall.mState, sRow[4].substr( 1 ) );
        }
        else
        {
            ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState << " " << sCall.mDetail;
            EXPECT_EQ( Text(), sRow[4] );
        }
    }
}

/* Targets beyond the integers: text, intervals, the unsigned rule. */
TEST_F( CIntegerToSql, EdgeCasesOfTheOtherTargets )
{
    // Names its conversion directly, because Family has no members for CHAR, LONG VARCHAR or the
    // intervals.
    struct Case
    {
        const char  * mName;
        const char  * mFamily;
        zlvCToSqlFunc mFunc;
        SQLSMALLINT   mSqlType;
        // Declared length of a character target in characters; 0 in the rows where the target has
        // none.
        stlInt64      mLength;
        // Digits allowed in the leading interval field, so 2 admits 99 and refuses 100.
        stlInt32      mLeading;
        // Negative values are cast to their 64-bit two's complement; RunValue cuts them to the
        // family's width.
        stlUInt64     mValue;
        const char  * mState;   /* "" for success */
        const char  * mBytes;   /* the value's bytes as text, or NULL */
    };
    // Pairs of rows sit on both sides of a limit. The SBIGINT minimum has 19 digits and a sign, so
    // it needs 20 characters and fails with 22001 at 19. BOOLEAN text is a word, so TRUE fits
    // CHAR(4) and FALSE does not. For intervals 1000000 has seven digits against a leading
    // precision of 6, which gives 22015.
    const Case sCases[] = {
        { "SBIGINT minimum to VARCHAR(20)", "q", zlvCSBigIntToSqlVarChar, SQL_VARCHAR, 20, 0,
          (stlUInt64)STL_INT64_MIN, "", "-9223372036854775808" },
        { "SBIGINT minimum to VARCHAR(19)", "q", zlvCSBigIntToSqlVarChar, SQL_VARCHAR, 19, 0,
          (stlUInt64)STL_INT64_MIN, "22001", NULL },
        { "UBIGINT maximum to VARCHAR(20)", "Q", zlvCUBigIntToSqlVarChar, SQL_VARCHAR, 20, 0,
          STL_UINT64_MAX, "", "18446744073709551615" },
        { "UBIGINT maximum to CHAR(25), unpadded", "Q", zlvCUBigIntToSqlChar, SQL_CHAR, 25, 0,
          STL_UINT64_MAX, "", "18446744073709551615" },
        { "UBIGINT 2^63 to LONG VARCHAR", "Q", zlvCUBigIntToSqlLongVarChar, SQL_LONGVARCHAR, 0, 0,
          9223372036854775808ULL, "", "9223372036854775808" },
        { "SSHORT -5 to CHAR(2)", "h", zlvCSShortToSqlChar, SQL_CHAR, 2, 0, (stlUInt64)-5, "", "-5" },
        { "ULONG maximum to VARCHAR(9)", "I", zlvCULongToSqlVarChar, SQL_VARCHAR, 9, 0, 4294967295ULL, "22001",
          NULL },
        { "BIT 1 to VARCHAR(1)", "BIT", zlvCBitToSqlVarChar, SQL_VARCHAR, 1, 0, 1, "", "1" },
        { "BIT 2 to VARCHAR(10)", "BIT", zlvCBitToSqlVarChar, SQL_VARCHAR, 10, 0, 2, "22003", NULL },
        { "BIT 2 to TINYINT", "BIT", zlvCBitToSqlTinyInt, SQL_TINYINT, 0, 0, 2, "22003", NULL },
        { "BOOLEAN 0 to VARCHAR(10)", "BOOLEAN", zlvCBooleanToSqlVarChar, SQL_VARCHAR, 10, 0, 0, "", "FALSE" },
        { "BOOLEAN 1 to VARCHAR(10)", "BOOLEAN", zlvCBooleanToSqlVarChar, SQL_VARCHAR, 10, 0, 1, "", "TRUE" },
        { "BOOLEAN 1 to LONG VARCHAR", "BOOLEAN", zlvCBooleanToSqlLongVarChar, SQL_LONGVARCHAR, 0, 0, 1, "",
          "TRUE" },
        { "BOOLEAN 7 to VARCHAR(10)", "BOOLEAN", zlvCBooleanToSqlVarChar, SQL_VARCHAR, 10, 0, 7, "22003", NULL },
        { "BOOLEAN 1 to CHAR(4)", "BOOLEAN", zlvCBooleanToSqlChar, SQL_CHAR, 4, 0, 1, "", "TRUE" },
        { "BOOLEAN 0 to CHAR(4)", "BOOLEAN", zlvCBooleanToSqlChar, SQL_CHAR, 4, 0, 0, "22001", NULL },
        { "BOOLEAN 255 to DOUBLE", "BOOLEAN", zlvCBooleanToSqlDouble, SQL_DOUBLE, 0, 0, 255, "22003", NULL },
        { "SLONG 1000000 to INTERVAL DAY", "i", zlvCSLongToSqlIntervalDay, SQL_INTERVAL_DAY, 0, 6, 1000000,
          "22015", NULL },
        { "SLONG 100 to INTERVAL DAY(2)", "i", zlvCSLongToSqlIntervalDay, SQL_INTERVAL_DAY, 0, 2, 100, "22015",
          NULL },
        { "SLONG 99 to INTERVAL DAY(2)", "i", zlvCSLongToSqlIntervalDay, SQL_INTERVAL_DAY, 0, 2, 99, "", NULL },
        { "SLONG -99 to INTERVAL DAY(2)", "i", zlvCSLongToSqlIntervalDay, SQL_INTERVAL_DAY, 0, 2,
          (stlUInt64)-99, "", NULL },
        { "SSHORT 12 to INTERVAL MONTH(2)", "h", zlvCSShortToSqlIntervalMonth, SQL_INTERVAL_MONTH, 0, 2, 12, "",
          NULL },
        { "UBIGINT 2^63 to INTERVAL SECOND", "Q", zlvCUBigIntToSqlIntervalSecond, SQL_INTERVAL_SECOND, 0, 6,
          9223372036854775808ULL, "22015", NULL },
        { "UBIGINT maximum to BIGINT", "Q", zlvCUBigIntToSqlBigInt, SQL_BIGINT, 0, 0, STL_UINT64_MAX, "22003",
          NULL },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        SetIpd( sCase.mSqlType, sCase.mLength, 6, 0, sCase.mLeading );
        // The family supplies only the width here, so it has to fit the source type of mFunc. If
        // -5 were stored with the two-byte width and read as four bytes, the cleared upper bytes
        // would turn it into 65531.
        Call sCall = RunValue( FamilyNamed( sCase.mFamily ), sCase.mFunc, sCase.mValue );
        EXPECT_EQ( sCall.mState, sCase.mState ) << sCall.mDetail;
        EXPECT_EQ( sCall.mStatus, ( sCase.mState[0] == '\0' ) ? STL_SUCCESS : STL_FAILURE );
        // Besides the refused rows, the successful interval rows have no bytes to compare; for
        // them only status and SQLSTATE are checked.
        if( sCase.mBytes != NULL )
        {
            // Compares the exact bytes, which is what shows that the CHAR(25) result carries no
            // trailing blanks.
            EXPECT_EQ( Bytes(), sCase.mBytes );
        }
    }
}

/* Interval values read back through the data-type layer's text. */
TEST_F( CIntegerToSql, IntervalTargetsHoldTheSingleField )
{
    // The leading precision of 2 limits the value to two digits but does not shorten the text,
    // which still shows six day digits below.
    SetIpd( SQL_INTERVAL_DAY, 0, 0, 0, 2 );
    stlInt32 sDays = -99;
    ASSERT_EQ( Run( zlvCSLongToSqlIntervalDay, &sDays, NULL ).mStatus, STL_SUCCESS );
    // Has to be copied out before the next run, which puts its own result in the same output.
    std::string sNegative = Text();
    sDays = 99;
    ASSERT_EQ( Run( zlvCSLongToSqlIntervalDay, &sDays, NULL ).mStatus, STL_SUCCESS );
    std::string sPositive = Text();
    EXPECT_EQ( sPositive, "+000099 00:00:00" );
    EXPECT_EQ( sNegative, "-000099 00:00:00" );
}

/* UBIGINT 2^63 and above stay positive wherever they are taken. */
TEST_F( CIntegerToSql, LargeUnsignedValuesStayPositive )
{
    // The same 64 bits read as a signed integer are -9223372036854775808, so a conversion that
    // passes through a signed type shows up as a minus sign.
    stlUInt64 sValue = 9223372036854775808ULL;
    double    sDouble = 0.0;

    SetIpd( SQL_DOUBLE );
    ASSERT_EQ( Run( zlvCUBigIntToSqlDouble, &sValue, NULL ).mStatus, STL_SUCCESS );
    std::memcpy( &sDouble, mBuffer.data(), 8 );
    // An exact comparison is valid because 2^63 is a power of two and a double holds it without
    // rounding.
    EXPECT_EQ( sDouble, 9223372036854775808.0 );

    SetIpd( SQL_NUMERIC, 0, 20, 0 );
    ASSERT_EQ( Run( zlvCUBigIntToSqlNumeric, &sValue, NULL ).mStatus, STL_SUCCESS );
    EXPECT_EQ( Text(), "9223372036854775808" );

    SetIpd( SQL_FLOAT, 0, 126, 0 );
    ASSERT_EQ( Run( zlvCUBigIntToSqlFloat, &sValue, NULL ).mStatus, STL_SUCCESS );
    // Only the sign is tested for FLOAT, so the test does not depend on how its text writes the
    // digits.
    EXPECT_EQ( Text().find( '-' ), std::string::npos ) << Text();
}

/*
 * StrLen_or_Ind of a fixed-size value: null, or SQL_DEFAULT_PARAM, which
 * is not supported; a fixed-size value has no length, so every other
 * value, negative ones included, is ignored.
 */
TEST_F( CIntegerToSql, AFixedSizeValueReadsNoLengthFromItsIndicator )
{
    struct Case
    {
        SQLLEN       mIndicator;
        const char * mState;
    };
    // Mixes the named special values with plain numbers around them. SQL_LEN_DATA_AT_EXEC( 4 )
    // works out to -104, and -7 and -99 are arbitrary negatives; only SQL_NULL_DATA and
    // SQL_DEFAULT_PARAM may change the outcome.
    const Case sCases[] = {
        { 0, "" },
        { 4, "" },
        { 1000, "" },
        { SQL_NULL_DATA, "" },
        { SQL_NTS, "" },
        { SQL_DEFAULT_PARAM, "07S01" },
        { SQL_DATA_AT_EXEC, "" },
        { SQL_LEN_DATA_AT_EXEC( 4 ), "" },
        { SQL_NO_TOTAL, "" },
        { -7, "" },
        { -99, "" },
    };

    for( const Family & sFamily : gFamilies )
    {
        for( const Case & sCase : sCases )
        {
            SQLLEN sIndicator = sCase.mIndicator;

            SCOPED_TRACE( std::string( sFamily.mName ) + " with " + std::to_string( sCase.mIndicator ) );
            SetIpd( SQL_INTEGER );
            // A marker that a refused conversion must leave in place. It is set again for each
            // case because a successful one overwrites it with 01.
            mBuffer[0] = 0xEE;
            // The value 1 is legal for every family, BIT and BOOLEAN included, so any difference
            // in the outcome comes from the indicator.
            Call sCall = RunValue( sFamily, sFamily.mInteger, 1, &sIndicator );
            EXPECT_EQ( sCall.mState, sCase.mState );
            if( sCase.mIndicator == SQL_NULL_DATA )
            {
                // A null is a success with length 0; the buffer's content is left unchecked.
                EXPECT_EQ( mOut.mLength, 0 );
            }
            else if( sCase.mState[0] == '\0' )
            {
                EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), "01000000" );
            }
            else
            {
                EXPECT_EQ( mBuffer[0], 0xEE );
            }
        }
    }

    SQLLEN sIndicator = 0;
    // An indicator of 0 does not announce a null, so a missing value pointer is an error of its
    // own and not a null value.
    EXPECT_EQ( Run( zlvCSLongToSqlInteger, NULL, &sIndicator ).mState, "HY009" );
}

} // namespace
