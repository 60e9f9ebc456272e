/*
 * zlvIntegerToCTest.cpp: server SMALLINT, INTEGER, BIGINT and BOOLEAN
 * values to C.  Range checks are compared with Python's struct, which
 * refuses to pack a value its format cannot hold.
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

// Feeds integer and boolean images to the server-to-C converters and checks the outcome, the bytes
// written, the indicator and the read offset. A test first calls Value, which lays the integer out
// in mImage and points mValue at it, then sets limits such as length, scale or precision in mArd,
// and then calls Run, which hands all of this to one converter and returns the results as a Call.
// mValue and mArd keep their contents between calls, so several checks reuse the value or limit
// set just before them. The expected results are literals, or rows printed by a Python script that
// the test runs and splits.
class IntegerToC : public zlvtest::ConvertFixture
{
protected:
    /* A value image of the given type. */
    dtlDataValue * Value( dtlDataType aType, stlInt64 aInteger )
    {
        // Both narrowed copies are made whatever the type, but only the one matching aType is
        // used. A caller must pass an integer that fits the type, or the image silently holds a
        // different number.
        stlInt16 sShort = (stlInt16)aInteger;
        stlInt32 sLong = (stlInt32)aInteger;

        // Clears bytes left by an earlier, wider value, so those past the new length are zero.
        memset( mImage, 0x00, sizeof( mImage ) );
        mValue.mType = aType;
        mValue.mValue = mImage;
        // The capacity is the full 16 bytes, while mLength below holds the bytes that belong to
        // the value.
        mValue.mBufferSize = sizeof( mImage );
        switch( aType )
        {
            case DTL_TYPE_BOOLEAN:
                // The raw byte is kept as given and not reduced to 0 or 1, so a test can store a
                // 2.
                mImage[0] = (stlUInt8)aInteger;
                mValue.mLength = 1;
                break;
            case DTL_TYPE_NATIVE_SMALLINT:
                // The image is in host byte order. The hexadecimal texts expected below are
                // little-endian, so they match on a little-endian host.
                memcpy( mImage, &sShort, 2 );
                mValue.mLength = 2;
                break;
            case DTL_TYPE_NATIVE_INTEGER:
                memcpy( mImage, &sLong, 4 );
                mValue.mLength = 4;
                break;
            // Any type not named above, BIGINT among them, gets the 8-byte image.
            default:
                memcpy( mImage, &aInteger, 8 );
                mValue.mLength = 8;
                break;
        }
        return &mValue;
    }

    // aOffset is a by-value copy whose address goes to the converter, so the caller's variable
    // never changes. The advanced offset is read from the returned Call and passed to the next Run
    // to continue on the same value.
    Call Run( zlvSqlToCFunc aFunc, void * aTarget, stlInt64 aOffset = 0 )
    {
        return zlvtest::RunSqlToC( aFunc, mStmt, NULL, &mValue, &aOffset, aTarget, &mArd, NULL );
    }

    // mValue points into this array, so it has to be a member that outlives Value. It is twice the
    // widest image built here, which leaves room for a test that claims a length of 16.
    stlUInt8 mImage[16];
};

/*
 * Integer targets at the boundaries of every C integer type, from every
 * integer source.
 */
struct Family
{
    dtlDataType   mType;
    // The text of a Python pair, pasted into the script and unpacked there as lo and hi.
    const char  * mPyRange;        /* the source's range in Python */
    // The order must match gFormats and gWidths, because one index selects from all three arrays.
    zlvSqlToCFunc mTargets[9];     /* B b H h I i Q q and BIT */
};

// The struct format letters, where upper case is unsigned, plus BIT, which the script handles by
// itself. Each name the script prints must appear here, since the lookup loop has no other end.
const char * gFormats[9] = { "B", "b", "H", "h", "I", "i", "Q", "q", "BIT" };
// Target widths in bytes, used both as the number of bytes to compare and as the expected
// indicator.
const int    gWidths[9] = { 1, 1, 2, 2, 4, 4, 8, 8, 1 };

const Family gFamilies[] = {
    { DTL_TYPE_NATIVE_SMALLINT, "(-2**15, 2**15 - 1)",
      { zlvSqlSmallIntToCUTinyInt, zlvSqlSmallIntToCSTinyInt, zlvSqlSmallIntToCUShort, zlvSqlSmallIntToCSShort,
        zlvSqlSmallIntToCULong, zlvSqlSmallIntToCSLong, zlvSqlSmallIntToCUBigInt, zlvSqlSmallIntToCSBigInt,
        zlvSqlSmallIntToCBit } },
    { DTL_TYPE_NATIVE_INTEGER, "(-2**31, 2**31 - 1)",
      { zlvSqlIntegerToCUTinyInt, zlvSqlIntegerToCSTinyInt, zlvSqlIntegerToCUShort, zlvSqlIntegerToCSShort,
        zlvSqlIntegerToCULong, zlvSqlIntegerToCSLong, zlvSqlIntegerToCUBigInt, zlvSqlIntegerToCSBigInt,
        zlvSqlIntegerToCBit } },
    { DTL_TYPE_NATIVE_BIGINT, "(-2**63, 2**63 - 1)",
      { zlvSqlBigIntToCUTinyInt, zlvSqlBigIntToCSTinyInt, zlvSqlBigIntToCUShort, zlvSqlBigIntToCSShort,
        zlvSqlBigIntToCULong, zlvSqlBigIntToCSLong, zlvSqlBigIntToCUBigInt, zlvSqlBigIntToCSBigInt,
        zlvSqlBigIntToCBit } },
};

TEST_F( IntegerToC, EveryIntegerTargetAcceptsExactlyItsRange )
{
    for( const Family & sFamily : gFamilies )
    {
        /* value|format|packed hex or ERR, for each boundary value within the source's range */
        std::string sScript = std::string( "import struct\nlo, hi = " ) + sFamily.mPyRange + "\n" + R"PY(
edges = set([0, 1, -1, 2, lo, hi, lo + 1, hi - 1])
for bits in (8, 16, 32, 64):
    for v in (2**bits - 1, 2**bits, 2**(bits - 1) - 1, 2**(bits - 1), -2**(bits - 1), -2**(bits - 1) - 1):
        edges.add(v)
for v in sorted(e for e in edges if lo <= e <= hi):
    for f in 'BbHhIiQq':
        try:
            print(f'{v}|{f}|' + struct.pack('<' + f, v).hex())
        except struct.error:
            print(f'{v}|{f}|ERR')
    print(f'{v}|BIT|' + (struct.pack('<B', v).hex() if v in (0, 1) else 'ERR'))
)PY";
        auto sRows = SplitRows( RunPython( sScript ) );

        for( const std::vector<std::string> & sRow : sRows )
        {
            // Stops the test before the three fields are indexed when a line of output has another
            // shape.
            ASSERT_EQ( sRow.size(), 3u );
            stlInt64            sInteger = std::stoll( sRow[0] );
            const std::string & sFormat = sRow[1];
            const std::string & sExpected = sRow[2];
            int                 sIndex = 0;

            while( sFormat != gFormats[sIndex] )
            {
                sIndex++;
            }

            stlUInt8 sTarget[8];
            // The 0xEE fill makes a write visible: a refused conversion must leave all eight bytes
            // as they were.
            memset( sTarget, 0xEE, sizeof( sTarget ) );
            Value( sFamily.mType, sInteger );
            Call sCall = Run( sFamily.mTargets[sIndex], sTarget );

            SCOPED_TRACE( "type " + std::to_string( sFamily.mType ) + " value " + std::to_string( sInteger ) +
                          " to " + sFormat );
            // For example, SMALLINT 256 is ERR for B, whose largest value is 255, but packs as
            // 0001 for H.
            if( sExpected == "ERR" )
            {
                EXPECT_EQ( sCall.mStatus, STL_FAILURE );
                EXPECT_EQ( sCall.mState, "22003" );
                EXPECT_EQ( sCall.mReturn, SQL_ERROR );
                EXPECT_EQ( sCall.mIndicator, -999 );
                // A refused value is not consumed, so the offset stays at 0.
                EXPECT_EQ( sCall.mOffset, 0 );
                EXPECT_EQ( Hex( sTarget, 8 ), "eeeeeeeeeeeeeeee" );
            }
            else
            {
                ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
                EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
                EXPECT_EQ( Hex( sTarget, gWidths[sIndex] ), sExpected );
                EXPECT_EQ( sCall.mIndicator, gWidths[sIndex] );
                // The offset advances by the width of the source and not of the target: a SMALLINT
                // converted to a 64-bit integer has indicator 8 but offset 2.
                EXPECT_EQ( sCall.mOffset, mValue.mLength );
            }
        }
        // Guards against a loop that passes because it had no rows. The smallest family, SMALLINT,
        // has 14 distinct edges with 9 targets each, which makes 126 rows.
        EXPECT_GT( sRows.size(), 100u ) << "python3 is needed for the oracle";
    }
}

TEST_F( IntegerToC, FloatTargetsHoldOnlyExactSingles )
{
    // The value is packed as a single, unpacked and compared as an exact Python integer. 16777217
    // is 2^24 + 1 and comes back as 16777216, so it is ERR, while 2^24 + 2 and 2^40 survive
    // unchanged.
    const std::string sScript = R"PY(
import struct
for v in (0, 1, -1, 16777216, 16777217, -16777217, 2**24 + 2, 2**40, 2**40 + 1, 2**63 - 1, -2**63, 2**53 + 1, 123456789):
    f = struct.unpack('<f', struct.pack('<f', float(v)))[0]
    single = struct.pack('<f', float(v)).hex() if int(f) == v else 'ERR'
    print(f'{v}|{single}|' + struct.pack('<d', float(v)).hex())
)PY";
    auto sRows = SplitRows( RunPython( sScript ) );

    for( const std::vector<std::string> & sRow : sRows )
    {
        ASSERT_EQ( sRow.size(), 3u );
        stlInt64            sInteger = std::stoll( sRow[0] );
        const std::string & sSingle = sRow[1];
        const std::string & sDouble = sRow[2];
        stlUInt8            sTarget[8];

        SCOPED_TRACE( sInteger );
        Value( DTL_TYPE_NATIVE_BIGINT, sInteger );
        Call sCall = Run( zlvSqlBigIntToCFloat, sTarget );
        if( sSingle == "ERR" )
        {
            EXPECT_EQ( sCall.mState, "22003" );
        }
        else
        {
            EXPECT_EQ( sCall.mStatus, STL_SUCCESS );
            EXPECT_EQ( Hex( sTarget, 4 ), sSingle );
            EXPECT_EQ( sCall.mIndicator, 4 );
        }

        /* a double never fails: above 2^53 it is the nearest one */
        sCall = Run( zlvSqlBigIntToCDouble, sTarget );
        EXPECT_EQ( sCall.mStatus, STL_SUCCESS );
        // The nearest double can differ from the integer: for 2^63 - 1 the expected bytes are
        // those of 2^63.
        EXPECT_EQ( Hex( sTarget, 8 ), sDouble );
        EXPECT_EQ( sCall.mIndicator, 8 );

        // Values outside 32 bits must be skipped, because Value would cut them: 2^40 + 1 would
        // become 1 and convert exactly, although its row says ERR.
        if( ( sInteger >= STL_INT32_MIN ) && ( sInteger <= STL_INT32_MAX ) )
        {
            Value( DTL_TYPE_NATIVE_INTEGER, sInteger );
            sCall = Run( zlvSqlIntegerToCFloat, sTarget );
            EXPECT_EQ( sCall.mStatus, ( sSingle == "ERR" ) ? STL_FAILURE : STL_SUCCESS );
        }
    }
    // One row for each value in the script's list, so an empty or shortened output fails here.
    EXPECT_EQ( sRows.size(), 13u );
}

/*
 * Text targets: the whole text or 22003, never a cut text.
 */
TEST_F( IntegerToC, TextIsWholeOrRefused )
{
    struct Case
    {
        dtlDataType  mType;
        stlInt64     mValue;
        const char * mText;
    };
    // The extremes give the longest texts, up to 20 characters for the smallest BIGINT, which sets
    // the least size of the buffers below.
    const Case sCases[] = {
        { DTL_TYPE_NATIVE_INTEGER, -12345, "-12345" },
        { DTL_TYPE_NATIVE_SMALLINT, -32768, "-32768" },
        { DTL_TYPE_NATIVE_SMALLINT, 0, "0" },
        { DTL_TYPE_NATIVE_BIGINT, STL_INT64_MIN, "-9223372036854775808" },
        { DTL_TYPE_NATIVE_BIGINT, STL_INT64_MAX, "9223372036854775807" },
    };

    for( const Case & sCase : sCases )
    {
        // The three selections send any type other than SMALLINT and INTEGER to the BIGINT
        // converter, so a new source type needs its own branch in each.
        zlvSqlToCFunc sChar = ( sCase.mType == DTL_TYPE_NATIVE_SMALLINT ) ? zlvSqlSmallIntToCChar :
                              ( sCase.mType == DTL_TYPE_NATIVE_INTEGER ) ? zlvSqlIntegerToCChar : zlvSqlBigIntToCChar;
        zlvSqlToCFunc sWchar = ( sCase.mType == DTL_TYPE_NATIVE_SMALLINT ) ? zlvSqlSmallIntToCWchar :
                               ( sCase.mType == DTL_TYPE_NATIVE_INTEGER ) ? zlvSqlIntegerToCWchar : zlvSqlBigIntToCWchar;
        zlvSqlToCFunc sLong = ( sCase.mType == DTL_TYPE_NATIVE_SMALLINT ) ? zlvSqlSmallIntToCLongVarChar :
                              ( sCase.mType == DTL_TYPE_NATIVE_INTEGER ) ? zlvSqlIntegerToCLongVarChar :
                              zlvSqlBigIntToCLongVarChar;
        SQLLEN sLength = (SQLLEN)strlen( sCase.mText );
        char   sBuffer[64];

        SCOPED_TRACE( sCase.mText );
        Value( sCase.mType, sCase.mValue );

        memset( sBuffer, 'x', sizeof( sBuffer ) );
        // The length must cover the terminator: "-12345" has 6 characters and needs 7 bytes. The
        // indicator still reports 6.
        mArd.mOctetLength = sLength + 1;
        Call sCall = Run( sChar, sBuffer );
        EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
        EXPECT_STREQ( sBuffer, sCase.mText );
        EXPECT_EQ( sCall.mIndicator, sLength );

        memset( sBuffer, 'x', sizeof( sBuffer ) );
        // Room for the characters but not for the terminator is already too little, and nothing
        // may be written.
        mArd.mOctetLength = sLength;
        sCall = Run( sChar, sBuffer );
        EXPECT_EQ( sCall.mState, "22003" );
        EXPECT_EQ( sBuffer[0], 'x' );
        EXPECT_EQ( sCall.mIndicator, -999 );

        /* wide: n + 1 code units */
        SQLWCHAR sWide[32];
        memset( sWide, 0xFF, sizeof( sWide ) );
        // The length is in bytes and not in code units: "-12345" needs 2 * 7 = 14, and the
        // indicator is 12. The 13 bytes tried further down are refused.
        mArd.mOctetLength = 2 * ( sLength + 1 );
        sCall = Run( sWchar, sWide );
        EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
        EXPECT_EQ( sCall.mIndicator, 2 * sLength );
        for( SQLLEN i = 0; i < sLength; i++ )
        {
            EXPECT_EQ( sWide[i], (SQLWCHAR)sCase.mText[i] );
        }
        // The buffer was filled with 0xFF, so this zero can only come from the converter.
        EXPECT_EQ( sWide[sLength], 0 );
        mArd.mOctetLength = 2 * ( sLength + 1 ) - 1;
        EXPECT_EQ( Run( sWchar, sWide ).mState, "22003" );

        /* long varying: the length and the data pointer come from the application's record */
        SQL_LONG_VARYING_BUFFER sVarying = { sLength + 1, (SQLCHAR *)sBuffer };
        // With the record's length at 0, success shows that the limit is taken from sVarying.len.
        mArd.mOctetLength = 0;
        memset( sBuffer, 'x', sizeof( sBuffer ) );
        sCall = Run( sLong, &sVarying );
        EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
        EXPECT_STREQ( sBuffer, sCase.mText );
        // The same rule as for plain text: a len without room for the terminator is refused.
        sVarying.len = sLength;
        EXPECT_EQ( Run( sLong, &sVarying ).mState, "22003" );
    }
}

TEST_F( IntegerToC, BooleanText )
{
    char sBuffer[16];

    Value( DTL_TYPE_BOOLEAN, 1 );
    // Exactly "TRUE" and its terminator.
    mArd.mOctetLength = 5;
    Call sCall = Run( zlvSqlBooleanToCChar, sBuffer );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_STREQ( sBuffer, "TRUE" );
    EXPECT_EQ( sCall.mIndicator, 4 );

    Value( DTL_TYPE_BOOLEAN, 0 );
    // The length is still 5, one byte short of "FALSE" with its terminator.
    EXPECT_EQ( Run( zlvSqlBooleanToCChar, sBuffer ).mState, "22003" );
    mArd.mOctetLength = 6;
    sCall = Run( zlvSqlBooleanToCChar, sBuffer );
    EXPECT_STREQ( sBuffer, "FALSE" );
    EXPECT_EQ( sCall.mIndicator, 5 );

    SQLWCHAR sWide[8];
    // The value is still FALSE, which takes 6 code units or 12 bytes, so 11 is one byte short.
    mArd.mOctetLength = 11;
    EXPECT_EQ( Run( zlvSqlBooleanToCWchar, sWide ).mState, "22003" );
    mArd.mOctetLength = 12;
    sCall = Run( zlvSqlBooleanToCWchar, sWide );
    EXPECT_EQ( sCall.mIndicator, 10 );
    EXPECT_EQ( sWide[0], (SQLWCHAR)'F' );
    EXPECT_EQ( sWide[5], 0 );
}

TEST_F( IntegerToC, BooleanOtherTargetsSeeZeroOrOne )
{
    // The starting values are neither 0 nor 1, so the first pass shows whether each type of target
    // was written at all.
    stlUInt8   sByte = 0xEE;
    stlInt64   sBig = -1;
    stlFloat64 sDouble = -1.0;

    for( stlInt64 sRaw : { 0, 1, 2 } )
    {
        /* the server's byte 1 is TRUE; any other byte reads as FALSE everywhere */
        stlInt64 sTruth = ( sRaw == 1 ) ? 1 : 0;

        Value( DTL_TYPE_BOOLEAN, sRaw );
        EXPECT_EQ( Run( zlvSqlBooleanToCBit, &sByte ).mIndicator, 1 );
        EXPECT_EQ( sByte, sTruth );
        EXPECT_EQ( Run( zlvSqlBooleanToCBoolean, &sByte ).mIndicator, 1 );
        EXPECT_EQ( sByte, sTruth );
        EXPECT_EQ( Run( zlvSqlBooleanToCSBigInt, &sBig ).mIndicator, 8 );
        EXPECT_EQ( sBig, sTruth );
        EXPECT_EQ( Run( zlvSqlBooleanToCDouble, &sDouble ).mIndicator, 8 );
        EXPECT_EQ( sDouble, (stlFloat64)sTruth );
    }

    SQL_NUMERIC_STRUCT sNumeric;
    Value( DTL_TYPE_BOOLEAN, 1 );
    // The scale multiplies the stored integer: 1 at scale 2 is held as 100, while the precision
    // stays 1.
    mArd.mScale = 2;
    Call sCall = Run( zlvSqlBooleanToCNumeric, &sNumeric );
    // The size of the whole structure: three single bytes and the 16-byte val.
    EXPECT_EQ( sCall.mIndicator, 19 );
    EXPECT_EQ( sNumeric.precision, 1 );
    EXPECT_EQ( sNumeric.scale, 2 );
    EXPECT_EQ( sNumeric.sign, 1 );
    EXPECT_EQ( sNumeric.val[0], 100 );

    // The image of a BOOLEAN is one byte, so a length of 0 cannot hold it.
    mArd.mOctetLength = 0;
    EXPECT_EQ( Run( zlvSqlBooleanToCBinary, &sByte ).mState, "22003" );
    mArd.mOctetLength = 1;
    sCall = Run( zlvSqlBooleanToCBinary, &sByte );
    EXPECT_EQ( sCall.mIndicator, 1 );
    EXPECT_EQ( sByte, 1 );
}

TEST_F( IntegerToC, BinaryTargetsCopyTheImage )
{
    stlUInt8 sBuffer[16];

    // Eight different bytes, so a swapped or shifted copy would not compare equal.
    Value( DTL_TYPE_NATIVE_BIGINT, 0x0102030405060708LL );
    // Binary data is not cut either: 7 bytes are refused for an 8-byte image.
    mArd.mOctetLength = 7;
    EXPECT_EQ( Run( zlvSqlBigIntToCBinary, sBuffer ).mState, "22003" );
    mArd.mOctetLength = 8;
    Call sCall = Run( zlvSqlBigIntToCBinary, sBuffer );
    EXPECT_EQ( sCall.mIndicator, 8 );
    // Comparing with mImage itself keeps this check independent of the host's byte order.
    EXPECT_EQ( memcmp( sBuffer, mImage, 8 ), 0 );

    // A len of 2 is enough for a SMALLINT, because binary data carries no terminator.
    SQL_LONG_VARYING_BUFFER sVarying = { 2, (SQLCHAR *)sBuffer };
    Value( DTL_TYPE_NATIVE_SMALLINT, -2 );
    sCall = Run( zlvSqlSmallIntToCLongVarBinary, &sVarying );
    EXPECT_EQ( sCall.mIndicator, 2 );
    EXPECT_EQ( Hex( sBuffer, 2 ), "feff" );
}

TEST_F( IntegerToC, NumericCarriesTheArdScale )
{
    SQL_NUMERIC_STRUCT sNumeric;

    Value( DTL_TYPE_NATIVE_SMALLINT, -5 );
    mArd.mScale = 2;
    Call sCall = Run( zlvSqlSmallIntToCNumeric, &sNumeric );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 19 );
    // The precision follows the source type, 5 for SMALLINT and 19 for BIGINT, and not the digits
    // of the value.
    EXPECT_EQ( sNumeric.precision, 5 );
    EXPECT_EQ( sNumeric.scale, 2 );
    // In this structure 0 marks a negative number and 1 a positive one, and val holds the
    // magnitude.
    EXPECT_EQ( sNumeric.sign, 0 );
    // 5 at scale 2 is 500, or 0x01F4, stored with the lowest byte first.
    EXPECT_EQ( Hex( sNumeric.val, 16 ), "f4010000000000000000000000000000" );

    /* the most negative BIGINT has the magnitude 2^63 */
    Value( DTL_TYPE_NATIVE_BIGINT, STL_INT64_MIN );
    mArd.mScale = 0;
    sCall = Run( zlvSqlBigIntToCNumeric, &sNumeric );
    EXPECT_EQ( sNumeric.precision, 19 );
    EXPECT_EQ( sNumeric.sign, 0 );
    EXPECT_EQ( Hex( sNumeric.val, 16 ), "00000000000000800000000000000000" );

    Value( DTL_TYPE_NATIVE_INTEGER, 12300 );
    // A negative scale divides, and the division must be exact: 12300 / 1000 leaves a remainder
    // and is refused, while 12300 / 100 gives 123.
    mArd.mScale = -3;
    EXPECT_EQ( Run( zlvSqlIntegerToCNumeric, &sNumeric ).mState, "22003" );
    mArd.mScale = -2;
    EXPECT_EQ( Run( zlvSqlIntegerToCNumeric, &sNumeric ).mReturn, SQL_SUCCESS );
    EXPECT_EQ( sNumeric.val[0], 123 );
    EXPECT_EQ( sNumeric.scale, -2 );

    /* a scale the structure cannot carry; after a conversion the read offset answers first */
    Value( DTL_TYPE_NATIVE_INTEGER, 123 );
    mArd.mScale = 200;
    EXPECT_EQ( Run( zlvSqlIntegerToCNumeric, &sNumeric ).mState, "22003" );
    // Offset 4 is the full width of an INTEGER, so the value counts as already read and the scale
    // of 200 no longer matters.
    sCall = Run( zlvSqlIntegerToCNumeric, &sNumeric, 4 );
    EXPECT_EQ( sCall.mStatus, STL_SUCCESS );
    EXPECT_EQ( sCall.mReturn, SQL_NO_DATA );
}

TEST_F( IntegerToC, SingleFieldIntervalsCheckTheLeadingPrecision )
{
    SQL_INTERVAL_STRUCT sInterval;

    Value( DTL_TYPE_NATIVE_SMALLINT, -5 );
    // The precision is the number of decimal digits allowed in the leading field, so 2 permits
    // values up to 99.
    mArd.mDatetimeIntervalPrecision = 2;
    Call sCall = Run( zlvSqlSmallIntToCIntervalDay, &sInterval );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    // The size of the whole interval structure and not of the one field that is filled.
    EXPECT_EQ( sCall.mIndicator, 28 );
    EXPECT_EQ( sInterval.interval_type, SQL_IS_DAY );
    EXPECT_EQ( sInterval.interval_sign, SQL_TRUE );
    // The field is unsigned and holds the magnitude; the minus sign is carried by interval_sign
    // alone.
    EXPECT_EQ( sInterval.intval.day_second.day, 5u );

    memset( &sInterval, 0xEE, sizeof( sInterval ) );
    // Three digits against the precision of 2 still in force.
    Value( DTL_TYPE_NATIVE_INTEGER, 100 );
    sCall = Run( zlvSqlIntegerToCIntervalHour, &sInterval );
    EXPECT_EQ( sCall.mState, "22015" );
    EXPECT_EQ( Hex( &sInterval, 4 ), "eeeeeeee" );

    Value( DTL_TYPE_NATIVE_INTEGER, STL_INT32_MIN );
    // The magnitude of the smallest INTEGER, 2147483648, has ten digits, so 9 refuses it and 10
    // accepts it.
    mArd.mDatetimeIntervalPrecision = 9;
    EXPECT_EQ( Run( zlvSqlIntegerToCIntervalYear, &sInterval ).mState, "22015" );
    mArd.mDatetimeIntervalPrecision = 10;
    sCall = Run( zlvSqlIntegerToCIntervalYear, &sInterval );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    // One more than the largest signed 32-bit integer, so the magnitude has to be formed in a
    // wider or unsigned type.
    EXPECT_EQ( sInterval.intval.year_month.year, 2147483648u );
    EXPECT_EQ( sInterval.interval_sign, SQL_TRUE );

    /* beyond the struct's 32-bit field whatever the precision */
    Value( DTL_TYPE_NATIVE_BIGINT, 5000000000LL );
    // 18 digits would allow this ten-digit number, but the field ends at 4294967295.
    mArd.mDatetimeIntervalPrecision = 18;
    EXPECT_EQ( Run( zlvSqlBigIntToCIntervalMinute, &sInterval ).mState, "22015" );

    Value( DTL_TYPE_NATIVE_INTEGER, 7 );
    mArd.mDatetimeIntervalPrecision = 2;
    sCall = Run( zlvSqlIntegerToCIntervalSecond, &sInterval );
    EXPECT_EQ( sInterval.interval_type, SQL_IS_SECOND );
    EXPECT_EQ( sInterval.intval.day_second.second, 7u );
    // An integer has no fractional seconds, so the fraction must be set to 0 and not left as it
    // was.
    EXPECT_EQ( sInterval.intval.day_second.fraction, 0u );
    EXPECT_EQ( sInterval.interval_sign, SQL_FALSE );
}

TEST_F( IntegerToC, MultiFieldIntervalsHaveNoRepresentation )
{
    const struct
    {
        zlvSqlToCFunc mMember;
        dtlDataType   mType;
    } sCases[] = {
        { zlvSqlBigIntToCIntervalDayToHour, DTL_TYPE_NATIVE_BIGINT },
        { zlvSqlSmallIntToCIntervalYearToMonth, DTL_TYPE_NATIVE_SMALLINT },
        { zlvSqlIntegerToCIntervalMinuteToSecond, DTL_TYPE_NATIVE_INTEGER },
        { zlvSqlIntegerToCIntervalDayToSecond, DTL_TYPE_NATIVE_INTEGER },
    };
    SQL_INTERVAL_STRUCT sInterval;

    for( const auto & sCase : sCases )
    {
        memset( &sInterval, 0xEE, sizeof( sInterval ) );
        // Even the value 1 is refused, so the refusal depends on the target type and not on the
        // size of the number.
        Value( sCase.mType, 1 );
        Call sCall = Run( sCase.mMember, &sInterval );
        EXPECT_EQ( sCall.mState, "22015" );
        EXPECT_EQ( sCall.mReturn, SQL_ERROR );
        EXPECT_EQ( sCall.mIndicator, -999 );
        EXPECT_EQ( sCall.mOffset, 0 );
        // The first four bytes are interval_type, so not even the type may be set on a refusal.
        EXPECT_EQ( Hex( &sInterval, 4 ), "eeeeeeee" );
    }
}

TEST_F( IntegerToC, SecondCallOnAConvertedValueIsNoData )
{
    stlInt32 sLong = 0;

    Value( DTL_TYPE_NATIVE_INTEGER, 42 );
    Call sCall = Run( zlvSqlIntegerToCSLong, &sLong );
    EXPECT_EQ( sCall.mOffset, 4 );
    // Cleared so that a second write of 42 would show.
    sLong = 0;
    sCall = Run( zlvSqlIntegerToCSLong, &sLong, sCall.mOffset );
    // The status stays STL_SUCCESS: having no data left is reported only through mReturn, so a
    // caller must look at both.
    EXPECT_EQ( sCall.mStatus, STL_SUCCESS );
    EXPECT_EQ( sCall.mReturn, SQL_NO_DATA );
    EXPECT_EQ( sLong, 0 );
    EXPECT_EQ( sCall.mIndicator, -999 );
}

TEST_F( IntegerToC, ImageOfTheWrongWidthIsRefused )
{
    stlInt64 sBig = 0;

    /* a SMALLINT claiming 1 byte would otherwise be read past its end */
    Value( DTL_TYPE_NATIVE_SMALLINT, 1 );
    // Must come after Value, which sets the length to 2.
    mValue.mLength = 1;
    Call sCall = Run( zlvSqlSmallIntToCSBigInt, &sBig );
    EXPECT_EQ( sCall.mStatus, STL_FAILURE );
    EXPECT_EQ( sCall.mReturn, SQL_ERROR );

    Value( DTL_TYPE_NATIVE_BIGINT, 1 );
    // Too long is refused as well as too short. The claimed 16 bytes still lie within mImage.
    mValue.mLength = 16;
    EXPECT_EQ( Run( zlvSqlBigIntToCBinary, &sBig ).mStatus, STL_FAILURE );
}

} // namespace
