/*
 * zlvCNumberToSqlTest.cpp: application DOUBLE, FLOAT and SQL_NUMERIC_STRUCT
 * values into server values.
 *
 * Oracles: Python's decimal for the exact values of NUMERIC structs, and
 * its "%.*G" formatting (which follows C's) for the floating texts.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <zlvCToSqlTestSupport.h>
#include <zlvCNumberToSql.h>

namespace
{

using zlvtest::RunPython;
using zlvtest::SplitRows;

const std::string WHOLE = ZLV_DETAIL_PARAM_WHOLE_TRUNCATED;
const std::string TRUNCATED = ZLV_DETAIL_PARAM_TRUNCATED;
const std::string BAD_STRUCT = ZLV_DETAIL_INVALID_NUMERIC_STRUCT;
const std::string LEADING = ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS;

// The conversions run through RunAs of the base fixture, which leaves the server value in mOut.
// The readers below look at that value, so call them straight after the run in question and after
// its status has been asserted: a further RunAs replaces what they see.
class CNumberToSqlTest : public zlvtest::TypedCToSqlFixture
{
protected:
    /* The stored integer image of 2, 4 or 8 bytes, as a signed number. */
    stlInt64 Integer() const
    {
        stlInt16 sShort;
        stlInt32 sLong;
        stlInt64 sLongLong;

        // The stored length picks the width, so one reader serves SMALLINT, INTEGER and BIGINT
        // targets. Any length other than 2 or 4 takes the eight byte branch, which is why the one
        // byte BOOLEAN image is compared through mBuffer and not through here.
        switch( mOut.mLength )
        {
            case 2:
                // Copied into a signed variable of the same width, so that the return widens it
                // with its sign: a two byte image of -128 comes back as -128, not 65408. The copy
                // also asks no alignment of mValue.
                std::memcpy( &sShort, mOut.mValue, 2 );
                return sShort;
            case 4:
                std::memcpy( &sLong, mOut.mValue, 4 );
                return sLong;
            default:
                std::memcpy( &sLongLong, mOut.mValue, 8 );
                return sLongLong;
        }
    }

    stlFloat64 Double() const
    {
        stlFloat64 sDouble;
        std::memcpy( &sDouble, mOut.mValue, 8 );
        return sDouble;
    }
};

/*
 * DOUBLE and FLOAT: the range tests on the value as given, the BIT rule,
 * the REAL test of a double.
 */
struct RealCase
{
    const char    * mName;
    zlvCToSqlFunc   mFunc;
    dtlDataType     mType;
    stlFloat64      mValue;     /* handed over as float for the FLOAT members */
    bool            mFromFloat;
    // The expected SQLSTATE. The empty string means the conversion must succeed; any other text
    // means it must fail with STL_FAILURE, and then mInteger is not looked at.
    const char    * mState;
    const char    * mDetail;    /* NULL: not compared */
    stlInt64        mInteger;   /* for integer and BIT targets */
};

// NaN compares false with every number, so a range test written as "below the minimum or above the
// maximum" would let it through. The rows that use it demand a refusal with 22003.
const stlFloat64 NOT_A_NUMBER = std::numeric_limits<stlFloat64>::quiet_NaN();
const stlFloat64 INFINITE = std::numeric_limits<stlFloat64>::infinity();

// The limits are tried on both sides. 127.4 is refused as a TINYINT although it would round to
// 127, while 126.5 is in range and then rounds to 127. As a float, 2147483647 becomes 2^31, and
// the next float above that is 2^31 + 256, so those two FLOAT rows are neighbouring values. In the
// same way 9223372036854775807 becomes 2^63 as a double. The rows refused by the setter leave the
// detail NULL and fix the SQLSTATE alone.
const RealCase gRealCases[] =
{
    { "1.0 is a BIT", zlvCDoubleToSqlBit, DTL_TYPE_BOOLEAN, 1.0, false, "", NULL, 1 },
    { "0.0 is a BOOLEAN", zlvCDoubleToSqlBoolean, DTL_TYPE_BOOLEAN, 0.0, false, "", NULL, 0 },
    { "0.5 is truncated as a BIT", zlvCDoubleToSqlBit, DTL_TYPE_BOOLEAN, 0.5, false, "22001", ZLV_DETAIL_PARAM_TRUNCATED, 0 },
    { "2.0 is out of BIT range", zlvCDoubleToSqlBit, DTL_TYPE_BOOLEAN, 2.0, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "-0.1 is out of BIT range", zlvCDoubleToSqlBit, DTL_TYPE_BOOLEAN, -0.1, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "NaN is out of BIT range", zlvCDoubleToSqlBit, DTL_TYPE_BOOLEAN, NOT_A_NUMBER, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "FLOAT 1.5 is truncated as a BIT", zlvCFloatToSqlBit, DTL_TYPE_BOOLEAN, 1.5, true, "22001", ZLV_DETAIL_PARAM_TRUNCATED, 0 },
    { "127.0 is a TINYINT", zlvCDoubleToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, 127.0, false, "", NULL, 127 },
    { "127.4 is tested before rounding", zlvCDoubleToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, 127.4, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "126.5 rounds half away from zero", zlvCDoubleToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, 126.5, false, "", NULL, 127 },
    { "-0.5 rounds half away from zero", zlvCDoubleToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, -0.5, false, "", NULL, -1 },
    { "-128.0 is a TINYINT", zlvCDoubleToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, -128.0, false, "", NULL, -128 },
    { "NaN is no SMALLINT", zlvCDoubleToSqlSmallInt, DTL_TYPE_NATIVE_SMALLINT, NOT_A_NUMBER, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "32767 is a SMALLINT", zlvCDoubleToSqlSmallInt, DTL_TYPE_NATIVE_SMALLINT, 32767.0, false, "", NULL, 32767 },
    { "32767.5 is not", zlvCDoubleToSqlSmallInt, DTL_TYPE_NATIVE_SMALLINT, 32767.5, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "-2147483648 is an INTEGER", zlvCDoubleToSqlInteger, DTL_TYPE_NATIVE_INTEGER, -2147483648.0, false, "", NULL, -2147483648LL },
    { "2147483647.5 is not", zlvCDoubleToSqlInteger, DTL_TYPE_NATIVE_INTEGER, 2147483647.5, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "FLOAT 2^31 passes the member and fails the setter", zlvCFloatToSqlInteger, DTL_TYPE_NATIVE_INTEGER, 2147483648.0, true, "22003", NULL, 0 },
    { "FLOAT 2^31 + 256 fails the member", zlvCFloatToSqlInteger, DTL_TYPE_NATIVE_INTEGER, 2147483904.0, true, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "2^63 passes the member and fails the setter", zlvCDoubleToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, 9223372036854775808.0, false, "22003", NULL, 0 },
    { "-2^63 is a BIGINT", zlvCDoubleToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, -9223372036854775808.0, false, "", NULL, STL_INT64_MIN },
    { "1e39 is no REAL", zlvCDoubleToSqlReal, DTL_TYPE_NATIVE_REAL, 1e39, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "NaN is no REAL", zlvCDoubleToSqlReal, DTL_TYPE_NATIVE_REAL, NOT_A_NUMBER, false, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, 0 },
    { "infinity is refused by the DOUBLE setter", zlvCDoubleToSqlDouble, DTL_TYPE_NATIVE_DOUBLE, INFINITE, false, "22003", NULL, 0 },
};

TEST_F( CNumberToSqlTest, FloatingRangeAndBitRules )
{
    for( const RealCase & sCase : gRealCases )
    {
        SCOPED_TRACE( sCase.mName );
        stlFloat64 sDouble = sCase.mValue;
        // The member gets an untyped pointer, so the object behind it must have the very C type
        // the member reads. mFromFloat therefore has to agree with mFunc in each row: a FLOAT
        // member given the address of the double would read half of its bytes as a float.
        stlFloat32 sFloat = (stlFloat32)sCase.mValue;

        zlvtest::Call sCall = RunAs( sCase.mFunc, sCase.mFromFloat ? (void *)&sFloat : (void *)&sDouble,
                                         sCase.mType );
        EXPECT_EQ( sCall.mState, sCase.mState );
        // Expected for the refused rows as well: a refused value shows in mStatus and mState,
        // while mReturn stays SQL_SUCCESS.
        EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
        if( sCase.mDetail != NULL )
        {
            EXPECT_EQ( sCall.mDetail, sCase.mDetail );
        }
        if( sCase.mState[0] != '\0' )
        {
            EXPECT_EQ( sCall.mStatus, STL_FAILURE );
            continue;
        }
        // ASSERT leaves the whole test, not just this row, so the rows after a failing one are not
        // run. EXPECT would go on to read an image that a failed conversion need not have written.
        ASSERT_EQ( sCall.mStatus, STL_SUCCESS );
        // A BOOLEAN is stored in one byte, a width that Integer() does not know, so its byte is
        // taken from the buffer directly.
        if( sCase.mType == DTL_TYPE_BOOLEAN )
        {
            ASSERT_EQ( mOut.mLength, 1 );
            EXPECT_EQ( (stlInt64)mBuffer[0], sCase.mInteger );
        }
        else
        {
            EXPECT_EQ( Integer(), sCase.mInteger );
        }
    }
}

/*
 * The texts: the C "%G" form with as many significant digits as read back
 * as the very value, at least the setter's fifteen (FLOAT: six, and read
 * back as a float).  Python checks the reading back and the digits
 * against repr, the shortest that do.
 */
struct RealTextCase
{
    zlvCToSqlFunc mFunc;
    stlFloat64    mValue;
    bool          mFromFloat;
    // The length given to the character target, in characters and in octets alike, since these
    // texts are plain ASCII. A text longer than this is refused with 22001, not cut: 1.25 needs 4
    // and fails at 3.
    SQLLEN        mLength;
    const char  * mState;
    const char  * mText;
};

// The digits decide the form as in C: the E form is used once the exponent reaches the number of
// significant digits. 1E+15 has exponent 15 against fifteen digits and takes it; 16777216 has
// exponent 7 against eight digits and stays plain. 16777217 has no float of its own and is already
// 16777216 when the member sees it. 0.30000000000000004 takes 19 characters, so length 18 is one
// short.
const RealTextCase gRealTextCases[] =
{
    { zlvCFloatToSqlVarChar, 1.5, true, 10, "", "1.5" },
    { zlvCFloatToSqlVarChar, 0.1, true, 10, "", "0.1" },
    { zlvCFloatToSqlVarChar, 123456789.0, true, 20, "", "1.2345679E+08" },
    { zlvCFloatToSqlVarChar, 16777217.0, true, 20, "", "16777216" },
    { zlvCFloatToSqlChar, -0.000123456789, true, 20, "", "-0.00012345679" },
    { zlvCFloatToSqlVarChar, 1.0 / 3.0, true, 20, "", "0.33333334" },
    { zlvCFloatToSqlVarChar, 1.4e-45, true, 20, "", "1E-45" },
    { zlvCFloatToSqlLongVarChar, 3.0e38, true, 20, "", "3E+38" },
    { zlvCFloatToSqlVarChar, 1.25, true, 3, "22001", NULL },
    { zlvCFloatToSqlVarChar, 1.25, true, 4, "", "1.25" },
    { zlvCDoubleToSqlVarChar, 0.1, false, 30, "", "0.1" },
    { zlvCDoubleToSqlVarChar, 0.1 + 0.2, false, 30, "", "0.30000000000000004" },
    { zlvCDoubleToSqlVarChar, 1.0 / 3.0, false, 30, "", "0.3333333333333333" },
    { zlvCDoubleToSqlVarChar, 1e20, false, 30, "", "1E+20" },
    { zlvCDoubleToSqlVarChar, 1e15, false, 30, "", "1E+15" },
    { zlvCDoubleToSqlVarChar, 123456789012345678.0, false, 30, "", "1.2345678901234568E+17" },
    { zlvCDoubleToSqlChar, -123456.789012345678, false, 30, "", "-123456.78901234567" },
    { zlvCDoubleToSqlLongVarChar, 2.5e-300, false, 30, "", "2.5E-300" },
    { zlvCDoubleToSqlVarChar, 4.9406564584124654e-324, false, 30, "", "5E-324" },
    { zlvCDoubleToSqlVarChar, 1.7976931348623157e308, false, 30, "", "1.7976931348623157E+308" },
    { zlvCDoubleToSqlVarChar, 12345.5, false, 7, "", "12345.5" },
    { zlvCDoubleToSqlVarChar, 12345.5, false, 6, "22001", NULL },
    { zlvCDoubleToSqlVarChar, 0.1 + 0.2, false, 18, "22001", NULL },
};

TEST_F( CNumberToSqlTest, FloatingTextReadsBackAsTheVeryValue )
{
    // single() rounds Python's double to a C float by packing it into four bytes. digits() drops
    // the exponent, sign, point and outer zeros, so that texts of different form compare by their
    // significant digits: "-0.00012345679" gives "12345679", and "1E+20" gives the same "1" as
    // repr's "1e+20".
    std::string sScript = "import struct\n"
                          "def single(x):\n"
                          "    return struct.unpack('f', struct.pack('f', x))[0]\n"
                          "def digits(t):\n"
                          "    return t.upper().split('E')[0].replace('-', '').replace('.', '').strip('0')\n"
                          "def reads_back(t, x, f):\n"
                          "    return (single(float(t)) == single(x)) if f else (float(t) == x)\n";
    // One script is built for the whole table, so Python starts once. For a FLOAT text of n digits
    // it tries each shorter form, 1 to n - 1 digits, and none may read back: "1.2345679E+08" has
    // eight digits, so p runs from 0 to 6. A DOUBLE needs no such search, because repr already
    // gives the shortest digits.
    for( const RealTextCase & sCase : gRealTextCases )
    {
        char sValue[64];
        // The hexadecimal form carries the double to Python bit for bit. A decimal text here would
        // bring in a rounding of its own and blur what is being tested.
        snprintf( sValue, sizeof( sValue ), "%a", sCase.mValue );
        if( sCase.mText == NULL )
        {
            // A refused row has no text to check but still prints one line, because the results
            // are matched to the table by index. Without it every later row would be compared with
            // its neighbour's answer.
            sScript += "print('-')\n";
            continue;
        }
        /* a FLOAT's digits: the shortest text that gives the float back; a DOUBLE's: repr's */
        sScript += std::string( "x = float.fromhex('" ) + sValue + "')\n" +
                   "t = '" + sCase.mText + "'\n" +
                   ( sCase.mFromFloat ? "print(reads_back(t, x, True) and not any(reads_back('%.*e' % (p, single(x)), "
                                        "x, True) for p in range(len(digits(t)) - 1)))\n"
                                      : "print(reads_back(t, x, False) and digits(t) == digits(repr(x)))\n" );
    }
    auto sRows = SplitRows( RunPython( sScript, true ) );
    ASSERT_EQ( sRows.size(), STL_ARRAY_SIZE( gRealTextCases ) );

    for( size_t i = 0; i < STL_ARRAY_SIZE( gRealTextCases ); i++ )
    {
        const RealTextCase & sCase = gRealTextCases[i];
        // Refused rows have no text, so their SQLSTATE names them in the trace instead of a NULL
        // pointer.
        SCOPED_TRACE( ( sCase.mText != NULL ) ? sCase.mText : sCase.mState );
        stlFloat64 sDouble = sCase.mValue;
        stlFloat32 sFloat = (stlFloat32)sCase.mValue;

        mIpd.mLength = sCase.mLength;
        mIpd.mOctetLength = sCase.mLength;
        zlvtest::Call sCall = RunAs( sCase.mFunc, sCase.mFromFloat ? (void *)&sFloat : (void *)&sDouble,
                                         DTL_TYPE_VARCHAR );
        EXPECT_EQ( sCall.mState, sCase.mState );
        if( sCase.mState[0] != '\0' )
        {
            continue;
        }
        ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
        // Two separate checks. This one holds the member's bytes against the table; the next one
        // holds the table's text against Python, so a wrong expectation in a new row is caught
        // even when the member happens to agree with it.
        EXPECT_EQ( Bytes(), sCase.mText );
        EXPECT_EQ( sRows[i][0], "True" ) << "Python: the text is not the shortest that reads back";
    }
}

/*
 * SQL_NUMERIC_STRUCT
 */
SQL_NUMERIC_STRUCT MakeNumeric( const std::string & aMagnitude, stlUInt8 aSign )
{
    SQL_NUMERIC_STRUCT sNumeric;
    // 128 bits match the sixteen bytes of val, so magnitudes up to 2^128 - 1 can be built, above
    // the 38 digits that the members accept. Anything larger wraps round, and characters other
    // than digits are not checked, so callers must pass plain digits.
    unsigned __int128  sValue = 0;

    std::memset( &sNumeric, 0x00, sizeof( sNumeric ) );
    for( char sDigit : aMagnitude )
    {
        sValue = sValue * 10 + (unsigned)( sDigit - '0' );
    }
    for( int i = 0; i < 16; i++ )
    {
        // The lowest byte goes first, whatever the byte order of the machine: 12345 is 0x3039, so
        // val[0] is 0x39 and val[1] is 0x30.
        sNumeric.val[i] = (SQLCHAR)( sValue >> ( 8 * i ) );
    }
    // 1 is positive and 0 is negative. The value is stored as given, so that a case can pass 2 and
    // see the struct refused.
    sNumeric.sign = aSign;
    sNumeric.precision = 38;   /* not read */
    sNumeric.scale = 99;       /* not read */
    return sNumeric;
}

// A row stands for the magnitude times ten to the power of minus mScale, with the sign applied:
// 12345 at scale 2 is 123.45 and at scale -3 is 12345000. mState and mDetail work as in RealCase.
struct NumericCase
{
    const char  * mName;
    zlvCToSqlFunc mFunc;
    dtlDataType   mType;
    const char  * mMagnitude;
    stlUInt8      mSign;
    stlInt16      mScale;          /* the APD's */
    SQLSMALLINT   mIpdPrecision;
    SQLSMALLINT   mIpdScale;
    // 0 is not a length but a mark for "no limit of interest"; the test puts 200 in its place.
    SQLLEN        mIpdLength;
    stlInt32      mLeadingPrecision;
    const char  * mState;
    const char  * mDetail;
    // NULL in a row that succeeds means that only the status is checked, as for the 36 months.
    const char  * mExpected;       /* integer, text bytes, or microseconds of an INTERVAL SECOND */
};

// Character targets get the digits and an exponent, not a plain decimal: 123.45 becomes
// "12345E-2", which fits 8 characters and not 7. The longest has a sign, 38 digits and "E+128", 44
// in all. Integer targets cut towards zero, so -1.9 gives -1, unlike the rounding of DOUBLE and
// FLOAT. The magnitude 2^63 is a BIGINT with sign 0 and out of range with sign 1. A scale of -40
// refuses 1 but lets zero through.
const NumericCase gNumericCases[] =
{
    { "sign 2 is no struct", zlvCNumericToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "1", 2, 0, 0, 0, 20, 6, "22003", ZLV_DETAIL_INVALID_NUMERIC_STRUCT, NULL },
    { "10^38 is no struct", zlvCNumericToSqlVarChar, DTL_TYPE_VARCHAR, "100000000000000000000000000000000000000", 1, 0, 0, 0, 60, 6, "22003", ZLV_DETAIL_INVALID_NUMERIC_STRUCT, NULL },
    { "APD scale 200 is no struct", zlvCNumericToSqlDouble, DTL_TYPE_NATIVE_DOUBLE, "1", 1, 200, 0, 0, 20, 6, "22003", ZLV_DETAIL_INVALID_NUMERIC_STRUCT, NULL },
    { "123.45 as BIGINT drops the fraction", zlvCNumericToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "12345", 1, 2, 0, 0, 20, 6, "", NULL, "123" },
    { "123.45 as VARCHAR(8)", zlvCNumericToSqlVarChar, DTL_TYPE_VARCHAR, "12345", 1, 2, 0, 0, 8, 6, "", NULL, "12345E-2" },
    { "123.45 does not fit VARCHAR(7)", zlvCNumericToSqlVarChar, DTL_TYPE_VARCHAR, "12345", 1, 2, 0, 0, 7, 6, "22001", ZLV_DETAIL_PARAM_TRUNCATED, NULL },
    { "12345000 as CHAR", zlvCNumericToSqlChar, DTL_TYPE_CHAR, "12345", 1, -3, 0, 0, 20, 6, "", NULL, "12345E+3" },
    { "negative zero as VARCHAR", zlvCNumericToSqlVarChar, DTL_TYPE_VARCHAR, "0", 0, 0, 0, 0, 20, 6, "", NULL, "-0E+0" },
    { "the longest text as LONG VARCHAR", zlvCNumericToSqlLongVarChar, DTL_TYPE_LONGVARCHAR, "99999999999999999999999999999999999999", 0, -128, 0, 0, 0, 6, "", NULL, "-99999999999999999999999999999999999999E+128" },
    { "0.5 as BIGINT is 0", zlvCNumericToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "5", 1, 1, 0, 0, 20, 6, "", NULL, "0" },
    { "-1.9 as INTEGER is -1", zlvCNumericToSqlInteger, DTL_TYPE_NATIVE_INTEGER, "19", 0, 1, 0, 0, 20, 6, "", NULL, "-1" },
    { "0.5 as BIT is truncated", zlvCNumericToSqlBit, DTL_TYPE_BOOLEAN, "5", 1, 1, 0, 0, 20, 6, "22001", ZLV_DETAIL_PARAM_TRUNCATED, NULL },
    { "10 with scale 1 as BOOLEAN is true", zlvCNumericToSqlBoolean, DTL_TYPE_BOOLEAN, "10", 1, 1, 0, 0, 20, 6, "", NULL, "1" },
    { "0.5 as INTERVAL DAY loses the fraction", zlvCNumericToSqlIntervalDay, DTL_TYPE_INTERVAL_DAY_TO_SECOND, "5", 1, 1, 0, 0, 20, 6, "22015", ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS, NULL },
    { "0.5 s at seconds precision 0", zlvCNumericToSqlIntervalSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, "5", 1, 1, 0, 0, 20, 6, "22015", ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS, NULL },
    { "0.5 s at seconds precision 1", zlvCNumericToSqlIntervalSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, "5", 1, 1, 1, 0, 20, 6, "", NULL, "500000" },
    { "scale -19 as BIGINT", zlvCNumericToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "1", 1, -19, 0, 0, 20, 6, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, NULL },
    { "scale -40 as BIGINT", zlvCNumericToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "1", 1, -40, 0, 0, 20, 6, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, NULL },
    { "zero at scale -40 as BIGINT is 0", zlvCNumericToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "0", 0, -40, 0, 0, 20, 6, "", NULL, "0" },
    { "-2^63 as BIGINT", zlvCNumericToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "9223372036854775808", 0, 0, 0, 0, 20, 6, "", NULL, "-9223372036854775808" },
    { "2^63 as BIGINT", zlvCNumericToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "9223372036854775808", 1, 0, 0, 0, 20, 6, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, NULL },
    { "-128 as TINYINT", zlvCNumericToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, "128", 0, 0, 0, 0, 20, 6, "", NULL, "-128" },
    { "128 as TINYINT", zlvCNumericToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, "128", 1, 0, 0, 0, 20, 6, "22003", ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, NULL },
    { "-32768 as SMALLINT from 32768", zlvCNumericToSqlSmallInt, DTL_TYPE_NATIVE_SMALLINT, "32768", 0, 0, 0, 0, 20, 6, "", NULL, "-32768" },
    { "99.999999 s at leading precision 2", zlvCNumericToSqlIntervalSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, "99999999", 1, 6, 6, 0, 20, 2, "", NULL, "99999999" },
    { "100 s at leading precision 2", zlvCNumericToSqlIntervalSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, "100", 1, 0, 6, 0, 20, 2, "22015", ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS, NULL },
    { "999999 s at leading precision 1", zlvCNumericToSqlIntervalSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, "999999", 0, 0, 6, 0, 20, 1, "", NULL, "-999999000000" },
    { "digits past the microsecond are dropped", zlvCNumericToSqlIntervalSecond, DTL_TYPE_INTERVAL_DAY_TO_SECOND, "1234567891", 1, 9, 6, 0, 20, 6, "", NULL, "1234567" },
    { "36 months at scale 0", zlvCNumericToSqlIntervalMonth, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, "36", 1, 0, 0, 0, 20, 6, "", NULL, NULL },
    { "scale -6 as INTERVAL YEAR", zlvCNumericToSqlIntervalYear, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, "1", 1, -6, 0, 0, 20, 6, "22015", ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS, NULL },
};

TEST_F( CNumberToSqlTest, NumericStructEdgeCases )
{
    for( const NumericCase & sCase : gNumericCases )
    {
        SCOPED_TRACE( sCase.mName );
        SQL_NUMERIC_STRUCT sNumeric = MakeNumeric( sCase.mMagnitude, sCase.mSign );

        // The descriptors belong to the fixture and live through the whole loop, so each row sets
        // every field it depends on. A field left out here would keep the value of the row before.
        mApd.mScale = sCase.mScale;
        mIpd.mPrecision = sCase.mIpdPrecision;
        mIpd.mScale = sCase.mIpdScale;
        mIpd.mLength = ( sCase.mIpdLength == 0 ) ? 200 : sCase.mIpdLength;
        mIpd.mOctetLength = ( sCase.mIpdLength == 0 ) ? 200 : sCase.mIpdLength;
        mIpd.mDatetimeIntervalPrecision = sCase.mLeadingPrecision;

        zlvtest::Call sCall = RunAs( sCase.mFunc, &sNumeric, sCase.mType );
        EXPECT_EQ( sCall.mState, sCase.mState );
        if( sCase.mDetail != NULL )
        {
            EXPECT_EQ( sCall.mDetail, sCase.mDetail );
        }
        if( sCase.mState[0] != '\0' )
        {
            EXPECT_EQ( sCall.mStatus, STL_FAILURE );
            continue;
        }
        ASSERT_EQ( sCall.mStatus, STL_SUCCESS );
        if( sCase.mExpected == NULL )
        {
            continue;
        }
        if( ( sCase.mType == DTL_TYPE_VARCHAR ) || ( sCase.mType == DTL_TYPE_CHAR ) ||
            ( sCase.mType == DTL_TYPE_LONGVARCHAR ) )
        {
            EXPECT_EQ( Bytes(), sCase.mExpected );
        }
        else if( sCase.mType == DTL_TYPE_BOOLEAN )
        {
            EXPECT_EQ( std::to_string( (int)mBuffer[0] ), sCase.mExpected );
        }
        else if( sCase.mType == DTL_TYPE_INTERVAL_DAY_TO_SECOND )
        {
            // Days and microseconds are added up, so the expected text does not depend on how the
            // value is divided between them. 999999 seconds, for instance, are 11 days and 49599
            // seconds, and either way come to 999999000000.
            dtlIntervalDayToSecondType sInterval;
            ASSERT_EQ( mOut.mLength, 16 );
            std::memcpy( &sInterval, mOut.mValue, 16 );
            EXPECT_EQ( sInterval.mIndicator, DTL_INTERVAL_INDICATOR_SECOND );
            EXPECT_EQ( std::to_string( (stlInt64)sInterval.mDay * 86400000000LL + sInterval.mTime ),
                       sCase.mExpected );
        }
        else
        {
            EXPECT_EQ( std::to_string( Integer() ), sCase.mExpected );
        }
    }
}

/*
 * A grid of magnitudes, scales and signs: BIGINT against Python's exact
 * truncation, DOUBLE against the exact value, NUMERIC(38, 10) against the
 * exact value rounded to the scale.
 */
TEST_F( CNumberToSqlTest, NumericStructGridAgainstPythonDecimal )
{
    // The values sit around the edges: 2^63 - 1 and 2^63 for the BIGINT range, 2^64 for a
    // magnitude that no longer fits 64 bits, and 38 nines as the largest one a struct may hold.
    const char * sMagnitudes[] = { "0", "1", "7", "19", "12345", "9223372036854775807", "9223372036854775808",
                                   "18446744073709551616", "10000000000000000000000000000000000007",
                                   "99999999999999999999999999999999999999" };
    const stlInt16 sScales[] = { -20, -3, 0, 1, 2, 5, 19, 37 };

    // Python's default of 28 digits would round the longer products and make quantize fail on
    // them. 200 leaves room for the widest value here, 38 digits moved up by 20 places and carried
    // to ten decimals.
    std::string sScript = "from decimal import Decimal, getcontext, ROUND_HALF_UP\ngetcontext().prec = 200\n";
    for( const char * sMagnitude : sMagnitudes )
    {
        for( stlInt16 sScale : sScales )
        {
            for( int sSign = 0; sSign < 2; sSign++ )
            {
                // Each line has three cells: the whole part, the nearest double, and the value
                // rounded to ten decimals, with 22003 where the first or last is out of range.
                // 12345 at scale 2 with sign 0 gives -123, -123.45 and -123.4500000000. The bound
                // of 10^28 is what NUMERIC(38, 10) leaves for whole digits.
                sScript += "v = Decimal(" + std::string( sMagnitude ) + ").scaleb(" + std::to_string( -sScale ) +
                           ") * (1 if " + std::to_string( sSign ) + " else -1)\n"
                           "i = int(v)\n"
                           "n = v.quantize(Decimal('1E-10'), rounding=ROUND_HALF_UP)\n"
                           "print('%s|%r|%s' % (i if -2**63 <= i < 2**63 else '22003', float(v),"
                           " n if abs(n) < Decimal(10) ** 28 else '22003'))\n";
            }
        }
    }
    auto sRows = SplitRows( RunPython( sScript, true ) );
    ASSERT_EQ( sRows.size(), STL_ARRAY_SIZE( sMagnitudes ) * STL_ARRAY_SIZE( sScales ) * 2 );

    // The answers carry no key, just their position. These three loops must therefore nest and run
    // in the same order as those that wrote the script; a change to one set needs the same change
    // in the other.
    size_t sRow = 0;
    for( const char * sMagnitude : sMagnitudes )
    {
        for( stlInt16 sScale : sScales )
        {
            for( int sSign = 0; sSign < 2; sSign++, sRow++ )
            {
                SCOPED_TRACE( std::string( sSign ? "" : "-" ) + sMagnitude + "E" + std::to_string( -sScale ) );
                SQL_NUMERIC_STRUCT sNumeric = MakeNumeric( sMagnitude, (stlUInt8)sSign );
                mApd.mScale = sScale;
                ASSERT_EQ( sRows[sRow].size(), 3u ) << sRows[sRow][0];

                /* a whole part beyond BIGINT, or any scale below -18 for a non-zero value */
                zlvtest::Call sCall = RunAs( zlvCNumericToSqlBigInt, &sNumeric, DTL_TYPE_NATIVE_BIGINT );
                // In this grid the second condition adds no row: -20 is the one scale below -18,
                // and even the magnitude 1 is then 10^20, which Python has already marked 22003.
                // Zero is the exception that must still convert.
                bool sRefused = ( sRows[sRow][0] == "22003" ) ||
                                ( ( sScale < -18 ) && ( std::string( sMagnitude ) != "0" ) );
                if( sRefused )
                {
                    EXPECT_EQ( sCall.mState, "22003" );
                }
                else
                {
                    ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
                    EXPECT_EQ( std::to_string( Integer() ), sRows[sRow][0] );
                }

                sCall = RunAs( zlvCNumericToSqlDouble, &sNumeric, DTL_TYPE_NATIVE_DOUBLE );
                ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
                stlFloat64 sExact = std::stod( sRows[sRow][1] );
                // The tolerance is relative and admits a difference of one unit in the last place,
                // as the scaling may round once more than Python does. For zero it shrinks to
                // nothing, so the result must be exactly zero.
                EXPECT_NEAR( Double(), sExact, std::fabs( sExact ) * 4e-16 );

                mIpd.mPrecision = 38;
                mIpd.mScale = 10;
                sCall = RunAs( zlvCNumericToSqlNumeric, &sNumeric, DTL_TYPE_NUMBER );
                if( sRows[sRow][2] == "22003" )
                {
                    EXPECT_EQ( sCall.mStatus, STL_FAILURE );
                }
                else
                {
                    ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
                    // Compared as doubles, so about fifteen digits are covered and "0E-10" from
                    // Python equals a stored zero. The exact bytes are the business of the next
                    // test, which compares images.
                    stlFloat64 sStored = std::stod( Text() );
                    stlFloat64 sRounded = std::stod( sRows[sRow][2] );
                    EXPECT_NEAR( sStored, sRounded, std::fabs( sRounded ) * 1e-15 ) << Text();
                }
            }
        }
    }
}

/*
 * NUMBER and FLOAT targets are built from the magnitude and the scale, not
 * from text: every image and every SQLSTATE must be what the struct's
 * decimal text gives through the SQL_C_CHAR member of the same target.
 */
TEST_F( CNumberToSqlTest, NumericStructToNumberMatchesItsDecimalText )
{
    // Both members of a row must aim at the same target, as one is the oracle for the other. mRoom
    // is the octet length given to the target.
    struct Target
    {
        zlvCToSqlFunc mFromNumeric;
        zlvCToSqlFunc mFromText;
        dtlDataType   mType;
        SQLSMALLINT   mPrecision;
        SQLSMALLINT   mScale;
        SQLLEN        mRoom;
    };
    // No row says whether its conversion succeeds. For precision 39 or 127, or a room of 4 octets,
    // it is enough that both ways agree, refusals and their SQLSTATEs included.
    const Target sTargets[] =
    {
        { zlvCNumericToSqlNumeric, zlvCCharToSqlNumeric, DTL_TYPE_NUMBER, 38, 10, DTL_NUMERIC_MAX_SIZE },
        { zlvCNumericToSqlNumeric, zlvCCharToSqlNumeric, DTL_TYPE_NUMBER, 38, 0, DTL_NUMERIC_MAX_SIZE },
        { zlvCNumericToSqlNumeric, zlvCCharToSqlNumeric, DTL_TYPE_NUMBER, 5, 2, DTL_NUMERIC_MAX_SIZE },
        { zlvCNumericToSqlNumeric, zlvCCharToSqlNumeric, DTL_TYPE_NUMBER, 10, -5, DTL_NUMERIC_MAX_SIZE },
        { zlvCNumericToSqlNumeric, zlvCCharToSqlNumeric, DTL_TYPE_NUMBER, 38, 127, DTL_NUMERIC_MAX_SIZE },
        { zlvCNumericToSqlNumeric, zlvCCharToSqlNumeric, DTL_TYPE_NUMBER, 39, 0, DTL_NUMERIC_MAX_SIZE },
        { zlvCNumericToSqlNumeric, zlvCCharToSqlNumeric, DTL_TYPE_NUMBER, 38, 0, 4 },
        { zlvCNumericToSqlFloat, zlvCCharToSqlFloat, DTL_TYPE_FLOAT, 126, 0, DTL_NUMERIC_MAX_SIZE },
        { zlvCNumericToSqlFloat, zlvCCharToSqlFloat, DTL_TYPE_FLOAT, 10, 0, DTL_NUMERIC_MAX_SIZE },
        { zlvCNumericToSqlFloat, zlvCCharToSqlFloat, DTL_TYPE_FLOAT, 127, 0, DTL_NUMERIC_MAX_SIZE },
    };
    const char * sMagnitudes[] = { "0", "5", "995", "12345", "18446744073709551616", "99999999999999999999999999999999999999" };
    // With ten targets, six magnitudes and two signs this makes 1080 pairs of conversions. The
    // scales run to both ends of the range, -128 and 127.
    const stlInt16 sScales[] = { -128, -40, -3, 0, 1, 3, 20, 38, 127 };

    for( const Target & sTarget : sTargets )
    {
        for( const char * sMagnitude : sMagnitudes )
        {
            for( stlInt16 sScale : sScales )
            {
                for( stlUInt8 sSign = 0; sSign < 2; sSign++ )
                {
                    SQL_NUMERIC_STRUCT sNumeric = MakeNumeric( sMagnitude, sSign );
                    // The longest text is 44 characters: a sign, 38 digits, the E, its sign and
                    // three digits. The length is handed on separately, so nothing here relies on
                    // a closing zero byte.
                    stlChar            sText[64];
                    stlInt64           sLength = 0;
                    SQLLEN             sTextLength;

                    mApd.mScale = sScale;
                    ASSERT_EQ( zlvSqlNumericStructToDecimalString( &sNumeric, sizeof( sText ), sText, &sLength,
                                                                   sScale ), 0 );
                    sTextLength = (SQLLEN)sLength;
                    SCOPED_TRACE( std::string( sText, (size_t)sLength ) + " into (" +
                                  std::to_string( sTarget.mPrecision ) + "," + std::to_string( sTarget.mScale ) +
                                  ") room " + std::to_string( sTarget.mRoom ) );
                    mIpd.mPrecision = sTarget.mPrecision;
                    mIpd.mScale = sTarget.mScale;
                    mIpd.mOctetLength = sTarget.mRoom;

                    zlvtest::Call sByText = RunAs( sTarget.mFromText, sText, sTarget.mType, &sTextLength );
                    // The image has to be saved before the second run, because Bytes() shows the
                    // latest result. Without the copy the numeric image would be compared with
                    // itself and the check would hold for any value.
                    std::string   sTextImage = ( sByText.mStatus == STL_SUCCESS ) ? Bytes() : "";
                    zlvtest::Call sByValue = RunAs( sTarget.mFromNumeric, &sNumeric, sTarget.mType );

                    EXPECT_EQ( sByValue.mStatus, sByText.mStatus );
                    EXPECT_EQ( sByValue.mState, sByText.mState );
                    EXPECT_EQ( sByValue.mCode, sByText.mCode );
                    if( sByValue.mStatus == STL_SUCCESS )
                    {
                        EXPECT_EQ( Bytes(), sTextImage );
                    }
                }
            }
        }
    }
}

/* The text helper alone: the limit counts the sign, the digits and the exponent. */
TEST_F( CNumberToSqlTest, DecimalTextFitsItsLimitOrIsRefused )
{
    // The limit is exact and keeps no place for a closing zero: "12345E-2" fits in 8 and is
    // refused at 7. The last row is 2^128 - 1, whose 39 digits and "E-127" fill 44. The members
    // refuse such a magnitude, but this helper writes it, so the check for 38 digits is not its
    // work.
    struct
    {
        const char * mMagnitude;
        stlUInt8     mSign;
        stlInt32     mScale;
        stlInt64     mLimit;
        const char * mText;   /* NULL: does not fit */
    } sCases[] =
    {
        { "12345", 1, 2, 8, "12345E-2" },
        { "12345", 1, 2, 7, NULL },
        { "12345", 0, -3, 9, "-12345E+3" },
        { "0", 1, 0, 4, "0E+0" },
        { "0", 1, 0, 3, NULL },
        { "340282366920938463463374607431768211455", 1, 127, 44, "340282366920938463463374607431768211455E-127" },
    };

    for( const auto & sCase : sCases )
    {
        SQL_NUMERIC_STRUCT sNumeric = MakeNumeric( sCase.mMagnitude, sCase.mSign );
        stlChar            sText[64];
        // Starts at -1, a value the helper does not leave behind, so that the check for 0 after a
        // refusal shows that the helper has set the length itself.
        stlInt64           sLength = -1;

        SCOPED_TRACE( sCase.mMagnitude );
        stlInt32 sResult = zlvSqlNumericStructToDecimalString( &sNumeric, sCase.mLimit, sText, &sLength,
                                                               sCase.mScale );
        if( sCase.mText == NULL )
        {
            EXPECT_EQ( sResult, 1 );
            EXPECT_EQ( sLength, 0 );
        }
        else
        {
            EXPECT_EQ( sResult, 0 );
            EXPECT_EQ( std::string( sText, (size_t)sLength ), sCase.mText );
        }
    }
}

/* Every family goes through the frame first: a null value reads nothing, no data pointer is HY009. */
TEST_F( CNumberToSqlTest, NullValuesAndMissingDataAcrossTheFamilies )
{
    const zlvCToSqlFunc sMembers[] =
    {
        zlvCDoubleToSqlVarChar, zlvCFloatToSqlInteger, zlvCNumericToSqlNumeric, zlvCBinaryToSqlInteger,
        zlvCLongVarBinaryToSqlVarChar, zlvCTimestampToSqlTimestamp, zlvCDateToSqlChar, zlvCTimeTzToSqlTimeTz,
        zlvCIntervalYearToSqlIntervalMonth, zlvCIntervalDayToSecondToSqlVarChar, zlvCIntervalSecondToSqlNumeric
    };

    for( zlvCToSqlFunc sMember : sMembers )
    {
        SQLLEN sIndicator = SQL_NULL_DATA;
        // VARCHAR serves as the type for all the members, though many have other targets, because
        // both runs are expected to end before any conversion. The two runs differ in the
        // indicator alone: the same NULL pointer is a good null value with SQL_NULL_DATA and an
        // error with 0.
        zlvtest::Call sCall = RunAs( sMember, NULL, DTL_TYPE_VARCHAR, &sIndicator );
        EXPECT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
        EXPECT_EQ( mOut.mLength, 0 );

        sIndicator = 0;
        sCall = RunAs( sMember, NULL, DTL_TYPE_VARCHAR, &sIndicator );
        EXPECT_EQ( sCall.mState, "HY009" );
    }

    /* a fixed-size structure ignores its length, SQL_NTS included */
    SQL_TIMESTAMP_STRUCT sStamp = { 2024, 2, 29, 1, 2, 3, 0 };
    // SQL_NTS is a negative number that asks for a zero-terminated string. Taken as a byte count,
    // or as an order to look for the end, it would make no sense for a struct, so the conversion
    // has to go by the C type alone.
    SQLLEN               sNts = SQL_NTS;
    mIpd.mPrecision = 6;
    zlvtest::Call sCall = RunAs( zlvCTimestampToSqlTimestamp, &sStamp, DTL_TYPE_TIMESTAMP, &sNts );
    EXPECT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
    EXPECT_EQ( mOut.mLength, 8 );
}

} // namespace
