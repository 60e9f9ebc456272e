/*
 * zlvCCharToSqlTest.cpp: application text (SQL_C_CHAR, SQL_C_LONGVARCHAR,
 * SQL_C_WCHAR) to server values.  The number targets are checked against
 * Python: struct packs the expected image and refuses what the target
 * cannot hold; float() reads the literals the DOUBLE and REAL targets take.
 */
#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <zlc.h>
#include <zlvCToSql.h>
#include <zlvTestSupport.h>

namespace
{

using zlvtest::Call;
using zlvtest::Hex;
using zlvtest::RunPython;
using zlvtest::SplitRows;

/* One text family: its members for the targets that parse numbers, and how it passes text. */
enum class Source
{
    // The order is part of the contract: the tests cast a Source to int and use it as the index
    // into the member arrays, Char 0, LongVarChar 1, Wchar 2. Reordering the names would hand a
    // text to the converter of another family.
    Char,
    LongVarChar,
    Wchar
};

// Lets one test text go through three families. RunText builds the form each family expects and
// keeps it in the members, whose addresses are passed to the converter. Calls must not be
// interleaved, as each one overwrites the text of the one before.
class CCharToSql : public zlvtest::CToSqlFixture
{
protected:
    /* Runs aFunc on aText given as the family passes text; aIndicator in characters, SQL_NTS by default. */
    Call RunText( Source aSource, zlvCToSqlFunc aFunc, const std::string & aText, SQLLEN aIndicator = SQL_NTS )
    {
        // A local copy, because the converter gets the indicator by address and the wide family
        // has to scale it.
        SQLLEN sIndicator = aIndicator;

        mNarrow = aText;
        // One byte becomes one code unit, without decoding. That is right for ASCII only, so texts
        // with other characters are built as SQLWCHAR arrays by their own tests.
        mWide.assign( aText.begin(), aText.end() );
        // A vector has no terminator of its own, and SQL_NTS needs one. The narrow string already
        // ends in a zero byte.
        mWide.push_back( 0 );
        switch( aSource )
        {
            case Source::Char:
                return Run( aFunc, mNarrow.data(), &sIndicator );
            case Source::LongVarChar:
                /* the structure's own length is never read: a wrong one shows */
                mLongVarying.len = 3;
                // Points into mNarrow, so it has to be set again after the assignment above.
                mLongVarying.arr = (SQLCHAR *)mNarrow.data();
                return Run( aFunc, &mLongVarying, &sIndicator );
            default:
                // Wide lengths are given in bytes, so 3 characters become 6. Negative values are
                // codes and pass unchanged: doubling would turn SQL_NTS, -3, into -6, and would
                // overflow on STL_INT64_MIN.
                if( sIndicator >= 0 )
                {
                    sIndicator *= 2;
                }
                return Run( aFunc, mWide.data(), &sIndicator );
        }
    }

    std::string                mNarrow;
    std::vector<SQLWCHAR>      mWide;
    SQL_LONG_VARYING_BUFFER    mLongVarying;
};

/* The members of each family for the targets whose text the driver parses. */
struct NumberTarget
{
    const char  * mName;       /* as the oracle names it */
    SQLSMALLINT   mSqlType;
    zlvCToSqlFunc mMembers[3]; /* Char, LongVarChar, Wchar */
};

// The names are the link to the oracle, which prints one row per name for each text. A new target
// needs a row here and a matching line in the script, or the row count and the lookup by name
// fail.
const NumberTarget gNumberTargets[] = {
    { "BIGINT", SQL_BIGINT, { zlvCCharToSqlBigInt, zlvCLongVarCharToSqlBigInt, zlvCWcharToSqlBigInt } },
    { "INTEGER", SQL_INTEGER, { zlvCCharToSqlInteger, zlvCLongVarCharToSqlInteger, zlvCWcharToSqlInteger } },
    { "SMALLINT", SQL_SMALLINT, { zlvCCharToSqlSmallInt, zlvCLongVarCharToSqlSmallInt, zlvCWcharToSqlSmallInt } },
    { "TINYINT", SQL_TINYINT, { zlvCCharToSqlTinyInt, zlvCLongVarCharToSqlTinyInt, zlvCWcharToSqlTinyInt } },
    { "BIT", SQL_BIT, { zlvCCharToSqlBit, zlvCLongVarCharToSqlBit, zlvCWcharToSqlBit } },
    { "DOUBLE", SQL_DOUBLE, { zlvCCharToSqlDouble, zlvCLongVarCharToSqlDouble, zlvCWcharToSqlDouble } },
    { "REAL", SQL_REAL, { zlvCCharToSqlReal, zlvCLongVarCharToSqlReal, zlvCWcharToSqlReal } },
};

/*
 * Expected outcome of every text for every number target: the image's
 * bytes in hex, or E and the SQLSTATE.  Integers: leading white space
 * and a sign, digits, blanks only after them (else 22018); out of range
 * 22001 (BIT 22003).
 * DOUBLE and REAL: a literal followed by blanks only, read to the nearest
 * double (Python's float) and the nearest single (rounded here from the
 * exact fraction), every digit counting.
 */
const char * gNumberOracle = R"PY(
import math, re, struct
from decimal import Decimal, InvalidOperation
from fractions import Fraction
texts = ['0', '1', '-1', '2', ' 42', '\t42', '42 ', '+7', '007', '-128', '127', '128', '-129',
         '32767', '32768', '-32768', '-32769', '2147483647', '2147483648', '-2147483648', '-2147483649',
         '9223372036854775807', '9223372036854775808', '-9223372036854775808', '99999999999999999999',
         'abc', '', ' ', '12abc', '1x', '3.5', '3.5xyz', '3.5   ', '0x10', '1e400', '-1e400', '-0.0', '1e-5',
         '123456', '1.5e10', '-2.5E-3 ', 'inf', 'nan', '3.4e38', '3.5e38', '0.1', '12 34',
         '0.3', '1234567', '16777217', '1.7976931348623157e308', '3.4028235e38', '4.9406564584124654e-324']
ints = {'BIGINT': (-2**63, 2**63 - 1, 'q'), 'INTEGER': (-2**31, 2**31 - 1, 'i'),
        'SMALLINT': (-2**15, 2**15 - 1, 'h'), 'TINYINT': (-128, 127, 'h'), 'BIT': (0, 1, 'B')}
def exact(t, name):
    lo, hi, f = ints[name]
    m = re.match(r'[ \t\n\v\f\r]*([+-]?[0-9]+)', t)
    if not m:
        return 'E22018'
    v = int(m.group(1))
    trailing = t[m.end():].strip(' ') != ''
    if not (-2**63 <= v < 2**63):
        return 'E22003' if name == 'BIT' else 'E22001'
    if trailing:
        return 'E22018'
    if v < lo or v > hi:
        return 'E22003' if name == 'BIT' else 'E22001'
    return struct.pack('<' + f, v).hex()
def nearest_single(x):
    sign, x = (-1 if x < 0 else 1), abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    step = Fraction(2) ** (max(e, -126) - 23)
    n, rest = divmod(x, step)
    if rest > step / 2 or (rest == step / 2 and n % 2 == 1):
        n += 1
    v = n * step
    return math.inf if v > (2**24 - 1) * 2**104 else sign * float(v)
def approx(t, f):
    s = t.lstrip(' \t\n\v\f\r').rstrip(' ')
    if s == '' or s != s.strip() or '_' in s:
        return 'E22018'
    try:
        d = Decimal(s)
    except InvalidOperation:
        return 'E22018'
    if not d.is_finite():
        return 'E22003'
    if d.is_zero():
        v = -0.0 if d.is_signed() else 0.0
    elif float(d) == 0.0:
        return 'E22003'
    else:
        v = float(d) if f == 'd' else nearest_single(Fraction(d))
    if math.isinf(v):
        return 'E22003'
    return struct.pack('<' + f, v).hex()
for i, t in enumerate(texts):
    for name in ints:
        print(f'{i}|{name}|{exact(t, name)}|{t!r}')
    print(f'{i}|DOUBLE|{approx(t, "d")}|{t!r}')
    print(f'{i}|REAL|{approx(t, "f")}|{t!r}')
)PY";

// Runs 53 texts against 7 targets in 3 families. The oracle decides the order of the checks too:
// for an integer target a number outside 64 bits is out of range before trailing characters are
// looked at, while 12abc is 22018 because its number is in range. 128 is 22001 for TINYINT but
// 22003 for BIT. The smallest double, 4.9406564584124654e-324, is kept by DOUBLE and rounds to
// zero for REAL, whereas 1e400 is refused by both.
TEST_F( CCharToSql, NumberTargetsFollowPythonInEveryTextFamily )
{
    // A row holds the text's index, the target's name, the outcome and the text in Python's
    // notation. The last field is for people: it is quoted and escaped, so the test takes the text
    // from sInputs by index. Both lists must therefore agree in order and spelling, which the
    // count below cannot prove.
    auto sRows = SplitRows( RunPython( gNumberOracle ) );
    /* the oracle's texts, by index */
    const std::vector<std::string> sInputs = {
        "0", "1", "-1", "2", " 42", "\t42", "42 ", "+7", "007", "-128", "127", "128", "-129",
        "32767", "32768", "-32768", "-32769", "2147483647", "2147483648", "-2147483648", "-2147483649",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "99999999999999999999",
        "abc", "", " ", "12abc", "1x", "3.5", "3.5xyz", "3.5   ", "0x10", "1e400", "-1e400", "-0.0", "1e-5",
        "123456", "1.5e10", "-2.5E-3 ", "inf", "nan", "3.4e38", "3.5e38", "0.1", "12 34",
        "0.3", "1234567", "16777217", "1.7976931348623157e308", "3.4028235e38", "4.9406564584124654e-324" };

    // 53 texts by 7 targets are 371 rows. Besides a missing interpreter, this catches a text added
    // to one list and not to the other.
    ASSERT_EQ( sRows.size(), sInputs.size() * STL_ARRAY_SIZE( gNumberTargets ) )
        << "python3 is needed for the oracle";

    for( const std::vector<std::string> & sRow : sRows )
    {
        // The index, the name and the outcome are read below without further checks.
        ASSERT_GE( sRow.size(), 3u );
        const std::string & sText = sInputs.at( std::stoul( sRow[0] ) );
        const std::string & sExpected = sRow[2];
        const NumberTarget * sTarget = NULL;

        for( const NumberTarget & sCandidate : gNumberTargets )
        {
            if( sRow[1] == sCandidate.mName )
            {
                sTarget = &sCandidate;
            }
        }
        // Ends the test when the script prints a name the table lacks, before the pointer is used.
        ASSERT_NE( sTarget, nullptr ) << sRow[1];

        for( Source sSource : { Source::Char, Source::LongVarChar, Source::Wchar } )
        {
            SCOPED_TRACE( "'" + sText + "' to " + sTarget->mName + " from family " +
                          std::to_string( (int)sSource ) );
            SetIpd( sTarget->mSqlType );
            // The length is passed explicitly, so the empty text arrives as a length of 0 and not
            // by its terminator. RunText turns it into bytes for the wide family.
            Call sCall = RunText( sSource, sTarget->mMembers[(int)sSource], sText, (SQLLEN)sText.size() );

            // Images are printed in lower-case hexadecimal, so a capital E at the front can only
            // mark a refusal. E22018 stands for SQLSTATE 22018.
            if( sExpected[0] == 'E' )
            {
                EXPECT_EQ( sCall.mStatus, STL_FAILURE );
                EXPECT_EQ( sCall.mState, sExpected.substr( 1 ) );
            }
            else
            {
                // Stops before the image is compared, because after a refusal mOut.mLength need
                // not describe a value.
                ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState << " " << sCall.mDetail;
                /* BIT is held as BOOLEAN, TINYINT as SMALLINT */
                EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), sExpected );
            }
            // Holds for refused texts as well: the refusal is reported through the status and the
            // error stack, and this code stays SQL_SUCCESS. A text that is accepted after rounding
            // must not turn it into a warning either.
            EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
        }
    }
}

/* The driver's own refusals carry their detail texts and codes. */
TEST_F( CCharToSql, NumberRefusalsCarryTheParameterDetails )
{
    struct Case
    {
        zlvCToSqlFunc mFunc;
        SQLSMALLINT   mSqlType;
        const char  * mText;
        stlInt32      mCode;
        const char  * mDetail;
    };
    // Pins code and detail together, which the SQLSTATE alone would not tell apart. The same
    // excess gets different answers by target: 99999999999999999999 is 19023 for BIGINT and 19032
    // for BIT. Bad literals give 19034 whether the text is empty, starts wrongly or has a tail
    // such as 42x.
    const Case sCases[] = {
        { zlvCCharToSqlInteger, SQL_INTEGER, "abc", 19034, ZLV_DETAIL_PARAM_INVALID_LITERAL },
        { zlvCCharToSqlInteger, SQL_INTEGER, "42x", 19034, ZLV_DETAIL_PARAM_INVALID_LITERAL },
        { zlvCCharToSqlInteger, SQL_INTEGER, "99999999999", 19023, ZLV_DETAIL_PARAM_TRUNCATED },
        { zlvCCharToSqlBigInt, SQL_BIGINT, "99999999999999999999", 19023, ZLV_DETAIL_PARAM_TRUNCATED },
        { zlvCCharToSqlDouble, SQL_DOUBLE, "1e400", 19032, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED },
        { zlvCCharToSqlDouble, SQL_DOUBLE, "3.5xyz", 19034, ZLV_DETAIL_PARAM_INVALID_LITERAL },
        { zlvCCharToSqlDouble, SQL_DOUBLE, "", 19034, ZLV_DETAIL_PARAM_INVALID_LITERAL },
        { zlvCCharToSqlReal, SQL_REAL, "12abc", 19034, ZLV_DETAIL_PARAM_INVALID_LITERAL },
        { zlvCCharToSqlBit, SQL_BIT, "2", 19032, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED },
        { zlvCCharToSqlBit, SQL_BIT, "-1", 19032, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED },
        { zlvCCharToSqlBit, SQL_BIT, "1x", 19034, ZLV_DETAIL_PARAM_INVALID_LITERAL },
        { zlvCCharToSqlBit, SQL_BIT, "99999999999999999999", 19032, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED },
        { zlvCCharToSqlBinary, SQL_BINARY, "FF0011", 19023, ZLV_DETAIL_PARAM_TRUNCATED },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( std::string( "'" ) + sCase.mText + "' to " + std::to_string( sCase.mSqlType ) );
        // The length of 2 is there for the BINARY row, where FF0011 stands for three bytes.
        SetIpd( sCase.mSqlType, 2 );
        Call sCall = RunText( Source::Char, sCase.mFunc, sCase.mText );
        EXPECT_EQ( sCall.mStatus, STL_FAILURE );
        EXPECT_EQ( sCall.mCode, sCase.mCode );
        EXPECT_EQ( sCall.mDetail, sCase.mDetail );
    }
}

/*
 * Targets the data-type layer parses: the member picks the setter and the
 * IPD fields it gets.  Every case runs in the three text families.
 */
struct SetterCase
{
    const char  * mName;
    SQLSMALLINT   mSqlType;
    // Used by the character and binary targets. Rows for numbers, dates and intervals leave it at
    // 0, and must not be measured against it.
    stlInt64      mLength;
    stlInt16      mPrecision;
    stlInt16      mScale;
    // The leading precision of an interval, in digits: with 2, an interval of 99 days is accepted
    // and 100 is refused with 22015.
    stlInt32      mLeading;
    const char  * mText;
    SQLLEN        mIndicator;   /* characters, or SQL_NTS */
    const char  * mState;       /* "" for success */
    // Given where the stored bytes are plain to read, as for text, binary and BOOLEAN. Numbers,
    // dates and intervals use mAsText instead, so their internal image is not fixed here. A
    // successful row with both NULL checks the outcome alone.
    const char  * mHex;         /* the value's bytes, or NULL */
    const char  * mAsText;      /* the value as the server's text, or NULL */
    zlvCToSqlFunc mMembers[3];
};

// Pastes the target's word into three function names, in the order of Source. ZLV_TEXT_MEMBERS(
// Date ) yields zlvCCharToSqlDate, zlvCLongVarCharToSqlDate and zlvCWcharToSqlDate. The braces
// make it usable as an array initializer and not as an expression.
#define ZLV_TEXT_MEMBERS( aWord ) { zlvCCharToSql##aWord, zlvCLongVarCharToSql##aWord, zlvCWcharToSql##aWord }

// The rows show which field reaches which setter. Scale 2 turns 123.456 into 123.46, precision 3
// cuts the fraction .123456 to .123000 and rounds .5678 to .568000, and FLOAT(10) keeps 3.14159 as
// 3.142, since its precision counts binary digits. For binary targets the length is tested before
// the digits: ZZZZZZ into BINARY(2) is 22001, too long, while GG, which would fit, is 22003, not
// hexadecimal.
const SetterCase gSetterCases[] = {
    { "NTS takes the text to its terminator", SQL_VARCHAR, 10, 0, 0, 0, "hello", SQL_NTS, "", "68656c6c6f", NULL,
      ZLV_TEXT_MEMBERS( VarChar ) },
    { "a length takes that many characters", SQL_VARCHAR, 10, 0, 0, 0, "hello", 3, "", "68656c", NULL,
      ZLV_TEXT_MEMBERS( VarChar ) },
    { "a length of 0 is the empty text", SQL_VARCHAR, 10, 0, 0, 0, "hello", 0, "", "", NULL,
      ZLV_TEXT_MEMBERS( VarChar ) },
    { "text longer than the column", SQL_VARCHAR, 3, 0, 0, 0, "abcd", SQL_NTS, "22001", NULL, NULL,
      ZLV_TEXT_MEMBERS( VarChar ) },
    { "CHAR is sent unpadded", SQL_CHAR, 5, 0, 0, 0, "ab", SQL_NTS, "", "6162", NULL, ZLV_TEXT_MEMBERS( Char ) },
    { "CHAR longer than the column", SQL_CHAR, 2, 0, 0, 0, "abc", SQL_NTS, "22001", NULL, NULL,
      ZLV_TEXT_MEMBERS( Char ) },
    { "LONG VARCHAR", SQL_LONGVARCHAR, 0, 0, 0, 0, "long text", SQL_NTS, "", "6c6f6e672074657874", NULL,
      ZLV_TEXT_MEMBERS( LongVarChar ) },
    { "hex text to BINARY(2)", SQL_BINARY, 2, 0, 0, 0, "FF00", SQL_NTS, "", "ff00", NULL,
      ZLV_TEXT_MEMBERS( Binary ) },
    { "three bytes of hex to BINARY(2) before decoding", SQL_BINARY, 2, 0, 0, 0, "FF0011", SQL_NTS, "22001", NULL,
      NULL, ZLV_TEXT_MEMBERS( Binary ) },
    { "three bytes of bad hex to BINARY(2) is still too long", SQL_BINARY, 2, 0, 0, 0, "ZZZZZZ", SQL_NTS, "22001",
      NULL, NULL, ZLV_TEXT_MEMBERS( Binary ) },
    { "hex text to VARBINARY(4)", SQL_VARBINARY, 4, 0, 0, 0, "0a0B0c", SQL_NTS, "", "0a0b0c", NULL,
      ZLV_TEXT_MEMBERS( VarBinary ) },
    { "hex text to VARBINARY(2)", SQL_VARBINARY, 2, 0, 0, 0, "0a0B0c", SQL_NTS, "22001", NULL, NULL,
      ZLV_TEXT_MEMBERS( VarBinary ) },
    { "not hex", SQL_VARBINARY, 4, 0, 0, 0, "GG", SQL_NTS, "22003", NULL, NULL, ZLV_TEXT_MEMBERS( VarBinary ) },
    { "blanks around TRUE", SQL_BOOLEAN, 0, 0, 0, 0, " true ", SQL_NTS, "", "01", NULL,
      ZLV_TEXT_MEMBERS( Boolean ) },
    { "FALSE", SQL_BOOLEAN, 0, 0, 0, 0, "FALSE", SQL_NTS, "", "00", NULL, ZLV_TEXT_MEMBERS( Boolean ) },
    { "yes is no BOOLEAN", SQL_BOOLEAN, 0, 0, 0, 0, "yes", SQL_NTS, "22018", NULL, NULL,
      ZLV_TEXT_MEMBERS( Boolean ) },
    { "NUMERIC rounds to its scale", SQL_NUMERIC, 0, 5, 2, 0, "123.456", SQL_NTS, "", NULL, "123.46",
      ZLV_TEXT_MEMBERS( Numeric ) },
    { "NUMERIC with too many whole digits", SQL_NUMERIC, 0, 3, 0, 0, "1234", SQL_NTS, "22003", NULL, NULL,
      ZLV_TEXT_MEMBERS( Numeric ) },
    { "no NUMERIC literal", SQL_NUMERIC, 0, 5, 2, 0, "1.2.3", SQL_NTS, "22018", NULL, NULL,
      ZLV_TEXT_MEMBERS( Numeric ) },
    { "a DATE in the connection's default model", SQL_TYPE_DATE, 0, 0, 0, 0, "2024-02-29 00:00:00", SQL_NTS, "",
      NULL, "2024-02-29 00:00:00", ZLV_TEXT_MEMBERS( Date ) },
    { "a day that does not exist (the format engine says so)", SQL_TYPE_DATE, 0, 0, 0, 0, "2023-02-29 00:00:00", SQL_NTS, "HY000", NULL,
      NULL, ZLV_TEXT_MEMBERS( Date ) },
    { "TIMESTAMP(3) rounds the fraction", SQL_TYPE_TIMESTAMP, 0, 3, 0, 0, "2024-01-02 03:04:05.123456", SQL_NTS,
      "", NULL, "2024-01-02 03:04:05.123000", ZLV_TEXT_MEMBERS( Timestamp ) },
    { "TIME(6)", SQL_TYPE_TIME, 0, 6, 0, 0, "23:59:59.000001", SQL_NTS, "", NULL, "23:59:59.000001",
      ZLV_TEXT_MEMBERS( Time ) },
    { "TIMESTAMP WITH TIME ZONE", SQL_TIMESTAMP_TZ, 0, 6, 0, 0, "2024-01-02 03:04:05.000000 -05:30", SQL_NTS, "",
      NULL, "2024-01-02 03:04:05.000000 -05:30", ZLV_TEXT_MEMBERS( TimestampTz ) },
    { "FLOAT(10) keeps its decimal digits", SQL_FLOAT, 0, 10, 0, 0, "3.14159", SQL_NTS, "", NULL, "3.142",
      ZLV_TEXT_MEMBERS( Float ) },
    { "LONG VARBINARY", SQL_LONGVARBINARY, 0, 0, 0, 0, "ff01", SQL_NTS, "", "ff01", NULL,
      ZLV_TEXT_MEMBERS( LongVarBinary ) },
    { "no ROWID", SQL_ROWID, 0, 0, 0, 0, "garbage", SQL_NTS, "HY000", NULL, NULL, ZLV_TEXT_MEMBERS( RowId ) },
    { "interval day to second rounds its seconds", SQL_INTERVAL_DAY_TO_SECOND, 0, 3, 0, 2, "1 02:03:04.5678",
      SQL_NTS, "", NULL, "+000001 02:03:04.568000", ZLV_TEXT_MEMBERS( IntervalDayToSecond ) },
    { "interval year to month", SQL_INTERVAL_YEAR_TO_MONTH, 0, 0, 0, 3, "-12-11", SQL_NTS, "", NULL, "-000012-11",
      ZLV_TEXT_MEMBERS( IntervalYearToMonth ) },
    { "interval day within its leading precision", SQL_INTERVAL_DAY, 0, 0, 0, 2, "99", SQL_NTS, "", NULL, NULL,
      ZLV_TEXT_MEMBERS( IntervalDay ) },
    { "interval day past its leading precision", SQL_INTERVAL_DAY, 0, 0, 0, 2, "100", SQL_NTS, "22015", NULL,
      NULL, ZLV_TEXT_MEMBERS( IntervalDay ) },
};

TEST_F( CCharToSql, SettersReceiveTheIpdFieldsOfTheirTarget )
{
    for( const SetterCase & sCase : gSetterCases )
    {
        for( Source sSource : { Source::Char, Source::LongVarChar, Source::Wchar } )
        {
            SCOPED_TRACE( std::string( sCase.mName ) + " from family " + std::to_string( (int)sSource ) );
            // Fills the descriptor anew for each family, so no run depends on what the run before
            // it left there.
            SetIpd( sCase.mSqlType, sCase.mLength, sCase.mPrecision, sCase.mScale, sCase.mLeading );
            // The indicator counts characters in the table. For "hello" with 3 the narrow families
            // get 3 and the wide one 6, and the three must store the same 68656c.
            Call sCall = RunText( sSource, sCase.mMembers[(int)sSource], sCase.mText, sCase.mIndicator );

            EXPECT_EQ( sCall.mState, sCase.mState ) << sCall.mDetail;
            // After a refusal there is no value to compare, so the row ends here for this family.
            if( sCase.mState[0] != '\0' )
            {
                EXPECT_EQ( sCall.mStatus, STL_FAILURE );
                continue;
            }
            ASSERT_EQ( sCall.mStatus, STL_SUCCESS );
            if( sCase.mHex != NULL )
            {
                EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), sCase.mHex );
            }
            // Text() reads the stored value back as the server would print it, so this checks the
            // converted value and its meaning, not merely that bytes were written.
            if( sCase.mAsText != NULL )
            {
                EXPECT_EQ( Text(), sCase.mAsText );
            }
        }
    }
}

/* Wide text: the character sets meet only in the setters, and no code unit is narrowed. */
TEST_F( CCharToSql, WideTextIsNeverCutToItsLowBytes )
{
    struct Case
    {
        const char            * mName;
        zlvCToSqlFunc           mFunc;
        SQLSMALLINT             mSqlType;
        std::vector<SQLWCHAR>   mText;
        const char            * mState;
        const char            * mHex;
    };
    // Code units whose low bytes look like digits must not be taken for them: U+0132 ends in 0x32,
    // so narrowing would turn the third row into 42. Full-width digits are digits to a reader but
    // not to the number parsers. In the VARCHAR rows 0x00E9 becomes the two bytes c3a9, and the
    // pair D83D DE00 joins to U+1F600, four bytes f09f9880, where converting the halves separately
    // would give no valid UTF-8.
    const Case sCases[] = {
        /* U+0131 has the low byte of '1' */
        { "U+0131 to BIT", zlvCWcharToSqlBit, SQL_BIT, { 0x0131 }, "22018", NULL },
        { "full-width 42 to INTEGER", zlvCWcharToSqlInteger, SQL_INTEGER, { 0xFF14, 0xFF12 }, "22018", NULL },
        { "4 and U+0132 to INTEGER", zlvCWcharToSqlInteger, SQL_INTEGER, { '4', 0x0132 }, "22018", NULL },
        { "U+0135 to DOUBLE", zlvCWcharToSqlDouble, SQL_DOUBLE, { 0x0135 }, "22018", NULL },
        { "Latin-1 e acute stays one character", zlvCWcharToSqlVarChar, SQL_VARCHAR, { 'h', 0x00E9 }, "",
          "68c3a9" },
        { "a surrogate pair is one character", zlvCWcharToSqlVarChar, SQL_VARCHAR, { 0xD83D, 0xDE00 }, "",
          "f09f9880" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // The table is constant and its texts carry no terminator, so a copy gets the zero that
        // SQL_NTS looks for.
        std::vector<SQLWCHAR> sText = sCase.mText;
        SQLLEN                sIndicator = SQL_NTS;

        sText.push_back( 0 );
        // Ten is more than any of these texts needs, so a refusal comes from the characters and
        // not from the length.
        SetIpd( sCase.mSqlType, 10 );
        Call sCall = Run( sCase.mFunc, sText.data(), &sIndicator );
        EXPECT_EQ( sCall.mState, sCase.mState );
        if( sCase.mHex != NULL )
        {
            ASSERT_EQ( sCall.mStatus, STL_SUCCESS );
            EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), sCase.mHex );
        }
    }
}

/* Wide text to CHAR and VARCHAR is measured in the IPD's length unit; an unset unit counts characters. */
TEST_F( CCharToSql, WideTextIsMeasuredInTheIpdUnit )
{
    struct Case
    {
        SQLSMALLINT  mSqlType;
        stlInt32     mUnit;
        stlInt64     mLength;
        const char * mState;
    };
    // The text is two characters and three bytes in UTF-8. A length of 2 is therefore enough when
    // characters are counted and too short when octets are, and 3 octets are exactly enough. The
    // unit SQL_CLU_NONE has to behave like characters for CHAR and VARCHAR alike.
    const Case sCases[] = {
        { SQL_VARCHAR, SQL_CLU_CHARACTERS, 2, "" },
        { SQL_VARCHAR, SQL_CLU_NONE, 2, "" },
        { SQL_VARCHAR, SQL_CLU_OCTETS, 2, "22001" },
        { SQL_VARCHAR, SQL_CLU_OCTETS, 3, "" },
        { SQL_CHAR, SQL_CLU_NONE, 2, "" },
        { SQL_CHAR, SQL_CLU_OCTETS, 2, "22001" },
    };
    /* e acute is two bytes of UTF-8 */
    SQLWCHAR sText[] = { 'h', 0x00E9, 0 };

    for( const Case & sCase : sCases )
    {
        SQLLEN sIndicator = SQL_NTS;

        SCOPED_TRACE( std::to_string( sCase.mSqlType ) + " unit " + std::to_string( sCase.mUnit ) + " length " +
                      std::to_string( sCase.mLength ) );
        SetIpd( sCase.mSqlType, sCase.mLength );
        // Set after SetIpd, which prepares the descriptor for the target and is not given a unit.
        mIpd.mCharLengthUnits = sCase.mUnit;
        Call sCall = Run( ( sCase.mSqlType == SQL_CHAR ) ? zlvCWcharToSqlChar : zlvCWcharToSqlVarChar, sText,
                          &sIndicator );
        EXPECT_EQ( sCall.mState, sCase.mState ) << sCall.mDetail;
        if( sCase.mState[0] == '\0' )
        {
            // The unit affects the measuring alone: accepted rows store the same three bytes
            // whichever unit was used.
            EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), "68c3a9" );
        }
    }
}

/* Wide text to binary counts four bytes of text a byte. */
TEST_F( CCharToSql, WideHexCountsFourBytesAByte )
{
    // Carries no terminator, so the converter must stop where the indicator says. Two digits of
    // two bytes each make one stored byte: 12 / 4 = 3 does not fit BINARY(2).
    std::vector<SQLWCHAR> sText = { 'F', 'F', '0', '0', '1', '1' };
    SQLLEN                sIndicator = 12;

    SetIpd( SQL_BINARY, 2 );
    EXPECT_EQ( Run( zlvCWcharToSqlBinary, sText.data(), &sIndicator ).mState, "22001" );
    // 8 / 4 = 2 fits. The same array is used, so the last two digits lie beyond the length and
    // must be ignored, leaving ff00.
    sIndicator = 8;
    ASSERT_EQ( Run( zlvCWcharToSqlBinary, sText.data(), &sIndicator ).mStatus, STL_SUCCESS );
    EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), "ff00" );
}

/*
 * The frame: StrLen_or_Ind values other than a length, SQL_NTS and
 * SQL_NULL_DATA never reach a parser or a copy.
 */
TEST_F( CCharToSql, NegativeLengthsAreRefusedBeforeAnyConversion )
{
    struct Case
    {
        SQLLEN       mIndicator;
        const char * mState;    /* "" for success */
        bool         mNull;     /* the value became null */
    };
    // In ODBC these names are small negative numbers, and SQL_LEN_DATA_AT_EXEC( n ) is -100 - n,
    // so 0 and 10 give -100 and -110. Together with -4 and -7 the rows cover -1 to -7 without a
    // gap. STL_INT64_MIN is the value that cannot be negated, which would trip code that takes a
    // length from a code by changing its sign.
    const Case sCases[] = {
        { SQL_NTS, "", false },
        { SQL_NULL_DATA, "", true },
        { SQL_DEFAULT_PARAM, "07S01", false },
        { SQL_DATA_AT_EXEC, "HY090", false },
        { SQL_LEN_DATA_AT_EXEC( 0 ), "HY090", false },
        { SQL_LEN_DATA_AT_EXEC( 10 ), "HY090", false },
        { SQL_COLUMN_IGNORE, "HY090", false },
        { -4, "HY090", false },
        { -7, "HY090", false },
        { STL_INT64_MIN, "HY090", false },
    };
    const zlvCToSqlFunc sMembers[3] = ZLV_TEXT_MEMBERS( VarChar );

    for( const Case & sCase : sCases )
    {
        for( Source sSource : { Source::Char, Source::LongVarChar, Source::Wchar } )
        {
            SCOPED_TRACE( std::to_string( sCase.mIndicator ) + " from family " + std::to_string( (int)sSource ) );
            SetIpd( SQL_VARCHAR, 10 );
            // A marker in the first byte of the value. Any copy of "abc" would replace it with
            // 0x61.
            mBuffer[0] = 0xEE;
            // Negative indicators are not scaled by RunText, so the wide family receives the same
            // code as the other two.
            Call sCall = RunText( sSource, sMembers[(int)sSource], "abc", sCase.mIndicator );
            EXPECT_EQ( sCall.mState, sCase.mState );
            EXPECT_EQ( sCall.mStatus, ( sCase.mState[0] == '\0' ) ? STL_SUCCESS : STL_FAILURE );
            if( sCase.mNull )
            {
                // A null value is a success with length 0, the same length an empty text has.
                EXPECT_EQ( mOut.mLength, 0 );
            }
            if( sCase.mState[0] != '\0' )
            {
                EXPECT_EQ( mBuffer[0], 0xEE ) << "nothing was written";
            }
        }
    }
}

// The data pointer is tested after the indicator: a length with no data is HY009, while
// SQL_NULL_DATA succeeds with the same null pointer. Testing the pointer first would make it
// impossible to bind a null without a buffer.
TEST_F( CCharToSql, ANullDataPointerIsRefused )
{
    SQLLEN                  sIndicator = 3;
    // For the long family the structure is present and its arr is null, so the check has to look
    // inside the structure and not merely at the pointer that was bound.
    SQL_LONG_VARYING_BUFFER sLongVarying = { 3, NULL };

    EXPECT_EQ( Run( zlvCCharToSqlVarChar, NULL, &sIndicator ).mState, "HY009" );
    EXPECT_EQ( Run( zlvCWcharToSqlVarChar, NULL, &sIndicator ).mState, "HY009" );
    EXPECT_EQ( Run( zlvCLongVarCharToSqlVarChar, &sLongVarying, &sIndicator ).mState, "HY009" );
    /* a null value needs no data */
    sIndicator = SQL_NULL_DATA;
    EXPECT_EQ( Run( zlvCCharToSqlVarChar, NULL, &sIndicator ).mStatus, STL_SUCCESS );
    EXPECT_EQ( mOut.mLength, 0 );
}

/* No indicator pointer reads the text to its terminator. */
TEST_F( CCharToSql, NoIndicatorMeansATerminatedText )
{
    // 12345 is 0x3039 and is stored as 39300000, lowest byte first. The wide text 67 is 0x43 and
    // gives 43000000. Its terminator is a whole zero code unit: a search for a single zero byte
    // would stop inside the first character.
    char     sText[] = "12345";
    SQLWCHAR sWide[] = { '6', '7', 0 };

    SetIpd( SQL_INTEGER );
    ASSERT_EQ( Run( zlvCCharToSqlInteger, sText, NULL ).mStatus, STL_SUCCESS );
    EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), "39300000" );
    ASSERT_EQ( Run( zlvCWcharToSqlInteger, sWide, NULL ).mStatus, STL_SUCCESS );
    EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), "43000000" );
}

/* The value buffer, not an IPD octet length set afterwards, bounds what a setter writes. */
TEST_F( CCharToSql, TheValueBufferBoundsTheSetter )
{
    std::string sText( 64, 'x' );
    SQLLEN      sIndicator = SQL_NTS;

    SetIpd( SQL_VARCHAR, 1000 );
    // Both descriptor lengths allow far more than the 64 characters given, so the buffer size of
    // 16 is the one limit left to refuse the text. These two lines follow SetIpd because they
    // override the state it prepares.
    mIpd.mOctetLength = 1000000;
    mOut.mBufferSize = 16;
    EXPECT_EQ( Run( zlvCCharToSqlVarChar, sText.data(), &sIndicator ).mState, "22001" );
    // The first byte past the announced buffer. The real array goes on beyond it, so a setter that
    // wrote too much would show up as a changed marker and not as damage elsewhere.
    EXPECT_EQ( mBuffer[16], 0xEE );
}

/*
 * CHAR and VARCHAR text from the SQL_C_CHAR and long-varchar families:
 * the members take a short way when the client and the database share a
 * character set; every outcome must be the setter's (the general road
 * through zlvSetSqlFromString), bytes and SQLSTATE alike, with the sets
 * agreeing and differing.
 */
class CharacterTextRoads : public CCharToSql
{
protected:
    // Changes the two sides of the connection the statement belongs to, so it has to run before
    // the conversions it is meant for. The setting stays until the next call.
    void UseCharacterSets( dtlCharacterSetID aClient, dtlCharacterSetID aDb )
    {
        zlcDbc * sDbc = Statement()->mDbc;

        sDbc->mClientCharset = aClient;
        // Follows the assignment, because the function is given the connection alone and has to
        // find the client's set there.
        zlcSetClientFuncVector( sDbc );
        zltest::MarkConnected( mDbc, aDb );
    }

    zlsStmt * Statement()
    {
        return (zlsStmt *)mStmt;
    }

    /* The CHAR or VARCHAR member of a narrow family. */
    static zlvCToSqlFunc Member( SQLSMALLINT aSqlType, Source aSource )
    {
        // Every type but SQL_CHAR is treated as VARCHAR and every source but Char as the long
        // family, so Source::Wchar must not be passed: it would get a member that expects a
        // different structure.
        if( aSqlType == SQL_CHAR )
        {
            return ( aSource == Source::Char ) ? zlvCCharToSqlChar : zlvCLongVarCharToSqlChar;
        }
        return ( aSource == Source::Char ) ? zlvCCharToSqlVarChar : zlvCLongVarCharToSqlVarChar;
    }

    /* The setter's outcome for the same text, straight through zlvSetSqlFromString. */
    Call RunGeneralRoad( SQLSMALLINT aSqlType, const std::string & aText, SQLLEN aIndicator )
    {
        stlErrorStack sStack;
        Call          sCall;
        // The setter takes a plain length, so SQL_NTS is resolved here, up to the first zero byte.
        // An explicit length is used as it stands and may include zero bytes. Other negative codes
        // are not translated, so callers must pass a length or SQL_NTS.
        stlInt64      sLength = ( aIndicator == SQL_NTS ) ? (stlInt64)strlen( aText.c_str() ) : aIndicator;

        STL_INIT_ERROR_STACK( &sStack );
        // A value no conversion yields, so a length the setter did not write can be recognized.
        mOut.mLength = -7;
        sCall.mStatus = zlvSetSqlFromString( Statement(), aSqlType, aText.data(), sLength,
                                             DTL_STRING_LENGTH_UNIT_CHARACTERS, &mIpd, &mOut, &sStack );
        // Status and state are filled in and nothing else, so the result must not be compared by
        // code or detail.
        sCall.mState = zlvtest::TopSqlState( &sStack );
        return sCall;
    }
};

// Each text is converted twice under the same settings, first by the setter and then by the
// member, and the two outcomes are compared. The setter serves as the reference, so the rows need
// no expected values for the pairs of sets that differ. With UTF-8 on both sides the outcome is
// also checked against the table, which would catch both roads being wrong in the same way.
TEST_F( CharacterTextRoads, TheShortWayGivesWhatTheSetterGives )
{
    struct Case
    {
        const char  * mName;
        SQLSMALLINT   mSqlType;
        stlInt64      mColumnLength;  /* SQL_DESC_LENGTH */
        stlInt64      mOctetLength;   /* SQL_DESC_OCTET_LENGTH, -1: the value buffer's size */
        stlInt32      mBufferSize;    /* the value's buffer, -1: the fixture's */
        // A std::string with the s suffix in the table keeps the zero inside "a\0b"; a char
        // pointer would end there and lose the third byte.
        std::string   mText;
        SQLLEN        mIndicator;
        const char  * mUtf8State;     /* with both sides in UTF-8 */
    };
    using namespace std::string_literals;
    // Three e acute are 6 bytes but 3 characters, so they fit a column of 3 although a comparison
    // of bytes would refuse them, and fail in one of 2. Ill-formed text is 22021 even when it is
    // also too long, as with C0 AF into a column of 1. The long runs put the critical byte at
    // various places for code that scans eight bytes at a time: in abcdefg followed by C3 the lead
    // is the eighth byte, and its missing continuation lies in the next step.
    const Case sCases[] = {
        { "ASCII within the column", SQL_VARCHAR, 10, -1, -1, "hello", SQL_NTS, "" },
        { "a length shorter than the text", SQL_VARCHAR, 10, -1, -1, "hello", 3, "" },
        { "the empty text by SQL_NTS", SQL_VARCHAR, 10, -1, -1, "", SQL_NTS, "" },
        { "the empty text by a length of 0 into a column of 0", SQL_VARCHAR, 0, -1, -1, "abc", 0, "" },
        { "one character into a column of 0", SQL_VARCHAR, 0, -1, -1, "a", SQL_NTS, "22001" },
        { "exactly the column's length", SQL_VARCHAR, 5, -1, -1, "hello", SQL_NTS, "" },
        { "one byte past the column", SQL_VARCHAR, 4, -1, -1, "hello", SQL_NTS, "22001" },
        { "trailing blanks are kept", SQL_VARCHAR, 10, -1, -1, "ab   ", SQL_NTS, "" },
        { "trailing blanks past the column are too long", SQL_VARCHAR, 3, -1, -1, "ab   ", SQL_NTS, "22001" },
        { "a zero byte within the length is data", SQL_VARCHAR, 10, -1, -1, "a\0b"s, 3, "" },
        { "more bytes than the column, as many characters", SQL_VARCHAR, 3, -1, -1, "\xC3\xA9\xC3\xA9\xC3\xA9",
          SQL_NTS, "" },
        { "more characters than the column", SQL_VARCHAR, 2, -1, -1, "\xC3\xA9\xC3\xA9\xC3\xA9", SQL_NTS,
          "22001" },
        { "a length that ends inside a character", SQL_VARCHAR, 10, -1, -1, "\xC3\xA9", 1, "22021" },
        { "a sequence cut by the terminator", SQL_VARCHAR, 10, -1, -1, "ab\xC3", SQL_NTS, "22021" },
        { "a sequence cut by a plain byte", SQL_VARCHAR, 10, -1, -1, "\xE2\x82x", SQL_NTS, "22021" },
        { "a lone continuation byte", SQL_VARCHAR, 10, -1, -1, "\x80x", SQL_NTS, "22021" },
        { "an overlong slash", SQL_VARCHAR, 10, -1, -1, "\xC0\xAF", SQL_NTS, "22021" },
        { "an overlong of three bytes", SQL_VARCHAR, 10, -1, -1, "\xE0\x80\xAF", SQL_NTS, "22021" },
        { "an overlong of four bytes", SQL_VARCHAR, 10, -1, -1, "\xF0\x80\x80\xAF", SQL_NTS, "22021" },
        { "a surrogate", SQL_VARCHAR, 10, -1, -1, "\xED\xA0\x80", SQL_NTS, "22021" },
        { "above U+10FFFF", SQL_VARCHAR, 10, -1, -1, "\xF4\x90\x80\x80", SQL_NTS, "22021" },
        { "a byte UTF-8 never uses", SQL_VARCHAR, 10, -1, -1, "a\xFE", SQL_NTS, "22021" },
        { "the last code point", SQL_VARCHAR, 10, -1, -1, "\xF4\x8F\xBF\xBF", SQL_NTS, "" },
        { "the character before the surrogates", SQL_VARCHAR, 10, -1, -1, "\xED\x9F\xBF", SQL_NTS, "" },
        { "a bad byte after a long plain run", SQL_VARCHAR, 40, -1, -1, "abcdefghijklmnopqrstuvwxyz\xFF", SQL_NTS,
          "22021" },
        { "a character after a long plain run", SQL_VARCHAR, 40, -1, -1, "abcdefghijklmnopq\xE2\x82\xAC", SQL_NTS,
          "" },
        { "a two-byte run across eight-byte steps", SQL_VARCHAR, 40, -1, -1,
          "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", SQL_NTS, "" },
        { "a lead at a step's end before plain bytes", SQL_VARCHAR, 40, -1, -1, "abcdefg\xC3hijklmnop", SQL_NTS,
          "22021" },
        { "a surrogate after a two-byte run", SQL_VARCHAR, 40, -1, -1, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xED\xA0\x80",
          SQL_NTS, "22021" },
        { "an overlong after a two-byte run", SQL_VARCHAR, 40, -1, -1, "\xC2\x80\xC2\x80\xC2\x80\xC2\x80\xC1\xBF",
          SQL_NTS, "22021" },
        { "an overlong past the column's bytes", SQL_VARCHAR, 1, -1, -1, "\xC0\xAF", SQL_NTS, "22021" },
        { "a surrogate past the column's bytes", SQL_VARCHAR, 1, -1, -1, "\xED\xA0\x80", SQL_NTS, "22021" },
        { "CHAR with a surrogate", SQL_CHAR, 10, -1, -1, "\xED\xBF\xBF", SQL_NTS, "22021" },
        { "the value buffer bounds the copy", SQL_VARCHAR, 100, -1, 4, "hello", SQL_NTS, "22001" },
        { "the value buffer holds the text exactly", SQL_VARCHAR, 100, -1, 5, "hello", SQL_NTS, "" },
        { "an IPD octet length below the buffer bounds it", SQL_VARCHAR, 100, 3, -1, "hello", SQL_NTS, "22001" },
        { "an IPD octet length above the buffer does not widen it", SQL_VARCHAR, 100, 100000, 4, "hello",
          SQL_NTS, "22001" },
        { "CHAR is sent without padding", SQL_CHAR, 10, -1, -1, "ab", SQL_NTS, "" },
        { "CHAR of exactly its length", SQL_CHAR, 2, -1, -1, "ab", SQL_NTS, "" },
        { "CHAR one byte past", SQL_CHAR, 2, -1, -1, "abc", SQL_NTS, "22001" },
        { "CHAR counts characters", SQL_CHAR, 1, -1, -1, "\xC3\xA9", SQL_NTS, "" },
    };
    // The pairs are chosen so that the member meets agreeing and differing sets. Two agree, which
    // allows the short way, and three differ, which must lead to a conversion.
    struct Sets
    {
        const char        * mName;
        dtlCharacterSetID   mClient;
        dtlCharacterSetID   mDb;
    };
    /* ASCII to UTF-8 makes every byte above 0x7F a '?', UTF-8 to ASCII every character of two bytes or more */
    const Sets sSets[] = {
        { "both UTF-8", DTL_UTF8, DTL_UTF8 },
        { "both SQL_ASCII", DTL_SQL_ASCII, DTL_SQL_ASCII },
        { "client SQL_ASCII, database UTF-8", DTL_SQL_ASCII, DTL_UTF8 },
        { "client UTF-8, database SQL_ASCII", DTL_UTF8, DTL_SQL_ASCII },
        { "client UHC, database UTF-8", DTL_UHC, DTL_UTF8 },
    };
    // Both roads start from the same filled buffer, so bytes that neither should touch compare
    // equal, and a stray write by one of them does not.
    const std::vector<stlUInt8> sFresh( mBuffer.size(), 0xEE );

    for( const Sets & sSet : sSets )
    {
        // This pair needs a separate conversion library. Where it cannot be used the pair is
        // passed over and the others still run.
        if( ( sSet.mClient == DTL_UHC ) && !zltest::UseConversionLibraries( "libvellumbasecvtUHC_64.so" ) )
        {
            continue;
        }
        UseCharacterSets( sSet.mClient, sSet.mDb );
        for( const Case & sCase : sCases )
        {
            for( Source sSource : { Source::Char, Source::LongVarChar } )
            {
                SCOPED_TRACE( std::string( sCase.mName ) + ", " + sSet.mName + ", family " +
                              std::to_string( (int)sSource ) );
                zlvCToSqlFunc sMember = Member( sCase.mSqlType, sSource );

                SetIpd( sCase.mSqlType, sCase.mColumnLength );
                // A negative entry keeps what SetIpd prepared. The overrides come after SetIpd and
                // apply to both roads, since neither call sets these fields again. The smaller
                // limit counts: "hello" fails with an octet length of 3, and with a buffer of 4
                // even if the octet length is 100000.
                if( sCase.mOctetLength >= 0 )
                {
                    mIpd.mOctetLength = sCase.mOctetLength;
                }
                if( sCase.mBufferSize >= 0 )
                {
                    mOut.mBufferSize = sCase.mBufferSize;
                }

                mBuffer = sFresh;
                Call sGeneral = RunGeneralRoad( sCase.mSqlType, sCase.mText, sCase.mIndicator );
                // The buffer and mOut are shared by the two roads, so the setter's result is saved
                // before the member overwrites it.
                std::vector<stlUInt8> sGeneralBuffer = mBuffer;
                stlInt64 sGeneralLength = mOut.mLength;

                mBuffer = sFresh;
                Call sMemberCall = RunText( sSource, sMember, sCase.mText, sCase.mIndicator );

                EXPECT_EQ( sMemberCall.mStatus, sGeneral.mStatus );
                EXPECT_EQ( sMemberCall.mState, sGeneral.mState ) << sMemberCall.mDetail;
                // Compared for refusals too: a member that sets a length before it fails would
                // differ from the setter here.
                EXPECT_EQ( mOut.mLength, sGeneralLength );
                // The whole buffer is compared and not just the value, so writing past the value's
                // end, or writing part of a text that is then refused, counts as a difference.
                EXPECT_EQ( Hex( mBuffer.data(), mBuffer.size() ), Hex( sGeneralBuffer.data(), sGeneralBuffer.size() ) );
                if( ( sSet.mClient == DTL_UTF8 ) && ( sSet.mDb == DTL_UTF8 ) )
                {
                    EXPECT_EQ( sMemberCall.mState, sCase.mUtf8State );
                    if( sCase.mUtf8State[0] == '\0' )
                    {
                        stlInt64 sLength =
                            ( sCase.mIndicator == SQL_NTS ) ? (stlInt64)strlen( sCase.mText.c_str() ) : sCase.mIndicator;
                        // With equal sets the bytes are stored as given, without padding or
                        // trimming, so the input itself is the expected value. For "hello" with a
                        // length of 3 that is 68656c.
                        EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), Hex( sCase.mText.data(), sLength ) );
                    }
                }
            }
        }
    }
}

/*
 * Differing sets keep the converter even when the text fits: ASCII bytes
 * above 0x7F become '?', UHC's first syllable is three bytes of UTF-8.
 */
TEST_F( CharacterTextRoads, DifferingSetsAreConverted )
{
    struct Case
    {
        dtlCharacterSetID   mClient;
        dtlCharacterSetID   mDb;
        const char        * mText;
        SQLSMALLINT         mSqlType;
        stlInt64            mColumnLength;
        const char        * mState;
        const char        * mHex;
    };
    // The texts would fit as they are, so copying them unconverted would succeed with the wrong
    // bytes. From SQL_ASCII, C3 and A9 count as two characters and become two question marks,
    // 613f3f; from UTF-8 they are one character and become one, 613f. The UHC syllable B0 A1 is
    // one character and three bytes eab080 in UTF-8: it fits a column of 1, although it is longer
    // in bytes, and is refused by one of 0.
    const Case sCases[] = {
        { DTL_SQL_ASCII, DTL_UTF8, "a\xC3\xA9", SQL_VARCHAR, 3, "", "613f3f" },
        { DTL_SQL_ASCII, DTL_UTF8, "a\xC3\xA9", SQL_CHAR, 3, "", "613f3f" },
        { DTL_UTF8, DTL_SQL_ASCII, "a\xC3\xA9", SQL_VARCHAR, 3, "", "613f" },
        { DTL_UHC, DTL_UTF8, "\xB0\xA1", SQL_VARCHAR, 1, "", "eab080" },
        { DTL_UHC, DTL_UTF8, "\xB0\xA1", SQL_CHAR, 1, "", "eab080" },
        { DTL_UHC, DTL_UTF8, "\xB0\xA1", SQL_VARCHAR, 0, "22001", NULL },
    };

    for( const Case & sCase : sCases )
    {
        // Passes over the UHC rows where their library is not usable; the rows between SQL_ASCII
        // and UTF-8 need no such check.
        if( ( sCase.mClient == DTL_UHC ) && !zltest::UseConversionLibraries( "libvellumbasecvtUHC_64.so" ) )
        {
            continue;
        }
        UseCharacterSets( sCase.mClient, sCase.mDb );
        for( Source sSource : { Source::Char, Source::LongVarChar } )
        {
            // The refused row has no mHex, and a std::string must not be built from NULL, so it is
            // traced with an empty name.
            SCOPED_TRACE( std::string( sCase.mHex == NULL ? "" : sCase.mHex ) + " as " +
                          std::to_string( sCase.mSqlType ) + " of " + std::to_string( sCase.mColumnLength ) +
                          ", family " + std::to_string( (int)sSource ) );
            SetIpd( sCase.mSqlType, sCase.mColumnLength );
            // No length is given, so the text is read to its terminator, which is safe for these
            // rows because none contains a zero byte.
            Call sCall = RunText( sSource, Member( sCase.mSqlType, sSource ), sCase.mText );
            EXPECT_EQ( sCall.mState, sCase.mState ) << sCall.mDetail;
            if( sCase.mHex != NULL )
            {
                ASSERT_EQ( sCall.mStatus, STL_SUCCESS );
                EXPECT_EQ( Hex( mBuffer.data(), mOut.mLength ), sCase.mHex );
            }
        }
    }
}

} // namespace
