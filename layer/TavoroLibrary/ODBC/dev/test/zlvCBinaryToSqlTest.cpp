/*
 * zlvCBinaryToSqlTest.cpp: application binary data into server values:
 * bytes, hexadecimal text, and value images of exact width.
 *
 * The images are packed by Python's struct; what the data-type layer reads
 * back from them must be the packed number.
 */
#include <cstring>
#include <string>
#include <zlvCToSqlTestSupport.h>

namespace
{

using zlvtest::FromHex;
using zlvtest::Hex;
using zlvtest::RunPython;
using zlvtest::SplitRows;

// Binds application bytes to the converters in two forms. The members hold the data, the indicator
// and the long-varying structure because a converter is handed nothing but pointers to them, so
// they must outlive the call.
class CBinaryToSqlTest : public zlvtest::TypedCToSqlFixture
{
protected:
    /* the hexadecimal text is made in the IPD record's region */
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the region inside mIpd exists
        // only while the base is in place.
        TypedCToSqlFixture::SetUp();
        stlErrorStack sErrors;
        STL_INIT_ERROR_STACK( &sErrors );
        ASSERT_EQ( stlCreateRegionAllocator( &mIpd.mRegionMem, 4096, 4096, &sErrors ), STL_SUCCESS );
    }

    void TearDown() override
    {
        (void)stlDestroyRegionAllocator( &mIpd.mRegionMem );
        TypedCToSqlFixture::TearDown();
    }

    /* Binds the bytes as SQL_C_BINARY, or through a SQL_LONG_VARYING_BUFFER. */
    zlvtest::Call RunBytes( zlvCToSqlFunc aFunc, dtlDataType aType, const std::string & aBytes,
                                  SQLLEN aIndicator, bool aLongVarying )
    {
        // The bytes are copied before mLong.arr is taken, since assigning to mData can move its
        // storage.
        mData = aBytes;
        mIndicatorValue = aIndicator;
        // The length comes from the indicator. A converter that used this negative value instead
        // would not store the expected bytes.
        mLong.len = -77;   /* not read */
        mLong.arr = (SQLCHAR *)mData.data();
        // Both forms travel as void pointers, so the compiler cannot check them: aLongVarying must
        // be true exactly when aFunc belongs to the LongVar family, or the structure itself would
        // be read as data.
        return RunAs( aFunc, aLongVarying ? (void *)&mLong : (void *)mData.data(), aType, &mIndicatorValue );
    }

    std::string             mData;
    SQLLEN                  mIndicatorValue = 0;
    SQL_LONG_VARYING_BUFFER mLong;
};

/* Images of the fixed-width targets: the packed bytes come back as the packed value. */
struct ImageCase
{
    // Takes the bytes directly; mLongFunc takes the structure that points to them. The test runs
    // both on the same image.
    zlvCToSqlFunc mFunc;
    zlvCToSqlFunc mLongFunc;
    // The type the stored value is read back as, which can be wider than the image: the TINYINT
    // row packs one byte but is held as SMALLINT, so 0xFF has to be sign-extended to read as -1
    // and not 255.
    dtlDataType   mType;
    const char  * mPack;       /* Python struct.pack expression */
    const char  * mValue;      /* the value packed, as Python prints it */
};

// The '=' in the pack expressions means the host's byte order, standard sizes and no padding,
// which gives widths of 4, 2, 8, 1, 8 and 4 bytes in row order. 0.25 and -1.5 are exact in binary,
// so they can be compared for equality.
const ImageCase gImageCases[] =
{
    { zlvCBinaryToSqlInteger, zlvCLongVarBinaryToSqlInteger, DTL_TYPE_NATIVE_INTEGER, "struct.pack('=i', -123456)", "-123456" },
    { zlvCBinaryToSqlSmallInt, zlvCLongVarBinaryToSqlSmallInt, DTL_TYPE_NATIVE_SMALLINT, "struct.pack('=h', 32767)", "32767" },
    { zlvCBinaryToSqlBigInt, zlvCLongVarBinaryToSqlBigInt, DTL_TYPE_NATIVE_BIGINT, "struct.pack('=q', -9223372036854775807)", "-9223372036854775807" },
    { zlvCBinaryToSqlTinyInt, zlvCLongVarBinaryToSqlTinyInt, DTL_TYPE_NATIVE_SMALLINT, "struct.pack('=b', -1)", "-1" },
    { zlvCBinaryToSqlDouble, zlvCLongVarBinaryToSqlDouble, DTL_TYPE_NATIVE_DOUBLE, "struct.pack('=d', 0.25)", "0.25" },
    { zlvCBinaryToSqlReal, zlvCLongVarBinaryToSqlReal, DTL_TYPE_NATIVE_REAL, "struct.pack('=f', -1.5)", "-1.5" },
};

TEST_F( CBinaryToSqlTest, ImagesAgainstPythonStruct )
{
    std::string sScript = "import struct\n";
    // One print per case in table order makes output row i the image of case i. On a little-endian
    // host the first row is c01dfeff, the four bytes of -123456.
    for( const ImageCase & sCase : gImageCases )
    {
        sScript += std::string( "print(" ) + sCase.mPack + ".hex())\n";
    }
    auto sRows = SplitRows( RunPython( sScript, true ) );
    // Guards the indexing by i below; a script that failed or printed too little stops the test
    // here.
    ASSERT_EQ( sRows.size(), STL_ARRAY_SIZE( gImageCases ) );

    for( size_t i = 0; i < STL_ARRAY_SIZE( gImageCases ); i++ )
    {
        const ImageCase & sCase = gImageCases[i];
        std::string       sBytes = FromHex( sRows[i][0] );
        SCOPED_TRACE( sCase.mPack );

        for( bool sLong : { false, true } )
        {
            zlvtest::Call sCall = RunBytes( sLong ? sCase.mLongFunc : sCase.mFunc, sCase.mType, sBytes,
                                                  (SQLLEN)sBytes.size(), sLong );
            ASSERT_EQ( sCall.mStatus, STL_SUCCESS ) << sCall.mState;
            // Comparing numbers and not strings keeps the check independent of how the server
            // spells a DOUBLE or REAL.
            EXPECT_EQ( std::stod( Text() ), std::stod( sCase.mValue ) ) << Text();

            /* one byte more or less is an image of the wrong width */
            sCall = RunBytes( sLong ? sCase.mLongFunc : sCase.mFunc, sCase.mType, sBytes + "x",
                              (SQLLEN)sBytes.size() + 1, sLong );
            EXPECT_EQ( sCall.mState, "22003" );
            EXPECT_EQ( sCall.mDetail, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED );
            // For the one-byte TINYINT image this leaves no bytes and an indicator of 0, which
            // must be refused as well and not taken for an empty value.
            sCall = RunBytes( sLong ? sCase.mLongFunc : sCase.mFunc, sCase.mType, sBytes.substr( 1 ),
                              (SQLLEN)sBytes.size() - 1, sLong );
            EXPECT_EQ( sCall.mState, "22003" );
        }
    }
}

struct BytesCase
{
    const char  * mName;
    zlvCToSqlFunc mFunc;
    dtlDataType   mType;
    const char  * mHex;          /* the application's bytes */
    // SQL_NULL_DATA is also -1 in ODBC, so a null value cannot be written as a row of this table.
    SQLLEN        mIndicator;    /* -1: the byte count */
    SQLLEN        mColumnLength;
    SQLSMALLINT   mPrecision;
    bool          mLongVarying;
    // The empty string means success. A row with a state must be refused, and its mStored stays
    // NULL.
    const char  * mState;
    const char  * mStored;       /* hexadecimal of the stored bytes, or the stored text */
};

// The refusals fall into two groups: 22001 when well-formed bytes are too long for the column,
// 22003 when the bytes are no valid image of the target. Hexadecimal text doubles the length, so
// 0a0bff fails in a column of 5 and fits in one of 6. The same twelve bytes are accepted as
// TIMESTAMP WITH TIME ZONE and refused as DATE, because the width belongs to the target.
const BytesCase gBytesCases[] =
{
    { "0x80 is the NUMBER zero", zlvCBinaryToSqlNumeric, DTL_TYPE_NUMBER, "80", -1, 20, 10, false, "", "80" },
    { "C1 05 is a positive NUMBER", zlvCBinaryToSqlNumeric, DTL_TYPE_NUMBER, "c105", -1, 20, 10, false, "", "c105" },
    { "C1 00 has a digit byte out of range", zlvCBinaryToSqlNumeric, DTL_TYPE_NUMBER, "c100", -1, 20, 10, false, "22003", NULL },
    { "a negative digit byte of 1 is out of range", zlvCBinaryToSqlNumeric, DTL_TYPE_NUMBER, "3e01", -1, 20, 10, false, "22003", NULL },
    { "0x81 alone is no zero", zlvCBinaryToSqlNumeric, DTL_TYPE_NUMBER, "81", -1, 20, 10, false, "22003", NULL },
    { "more digit bytes than the precision needs", zlvCBinaryToSqlNumeric, DTL_TYPE_NUMBER, "c1020202", -1, 20, 2, false, "22003", NULL },
    { "a FLOAT image at binary precision 126", zlvCBinaryToSqlFloat, DTL_TYPE_FLOAT, "c10202", -1, 20, 126, false, "", "c10202" },
    { "twenty bytes at precision 38 through a long buffer", zlvCLongVarBinaryToSqlNumeric, DTL_TYPE_NUMBER,
      "d40102030405060708090a0b0c0d0e0f10111213", -1, 20, 38, true, "", "d40102030405060708090a0b0c0d0e0f10111213" },
    { "three bytes need six hex digits", zlvCBinaryToSqlVarChar, DTL_TYPE_VARCHAR, "0a0bff", -1, 5, 0, false, "22001", NULL },
    { "three bytes as six hex digits", zlvCBinaryToSqlVarChar, DTL_TYPE_VARCHAR, "0a0bff", -1, 6, 0, false, "", "text:0A0BFF" },
    { "hex text into a CHAR", zlvCLongVarBinaryToSqlChar, DTL_TYPE_CHAR, "00ff", -1, 4, 0, true, "", "text:00FF" },
    { "hex text into a LONG VARCHAR is not tested against the column", zlvCBinaryToSqlLongVarChar, DTL_TYPE_LONGVARCHAR, "0102", -1, 1, 0, false, "", "text:0102" },
    { "SQL_NTS ends at the first zero byte", zlvCBinaryToSqlVarBinary, DTL_TYPE_VARBINARY, "0102000304", SQL_NTS, 10, 0, false, "", "0102" },
    { "SQL_NTS on a leading zero byte is empty", zlvCBinaryToSqlBinary, DTL_TYPE_BINARY, "000102", SQL_NTS, 10, 0, false, "", "" },
    { "longer than the column", zlvCBinaryToSqlBinary, DTL_TYPE_BINARY, "010203", -1, 2, 0, false, "22001", NULL },
    { "as long as the column", zlvCLongVarBinaryToSqlVarBinary, DTL_TYPE_VARBINARY, "010203", -1, 3, 0, true, "", "010203" },
    { "one byte is a BOOLEAN image", zlvCBinaryToSqlBoolean, DTL_TYPE_BOOLEAN, "01", -1, 1, 0, false, "", "01" },
    { "two bytes are no BIT image", zlvCBinaryToSqlBit, DTL_TYPE_BOOLEAN, "0100", -1, 1, 0, false, "22003", NULL },
    { "a TIMESTAMP WITH TIME ZONE image is twelve bytes", zlvCBinaryToSqlTimestampTz, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "0102030405060708090a0b0c", -1, 12, 0, false, "", "0102030405060708090a0b0c" },
    { "a DATE image is eight bytes", zlvCBinaryToSqlDate, DTL_TYPE_DATE, "0102030405060708090a0b0c", -1, 12, 0, false, "22003", NULL },
};

TEST_F( CBinaryToSqlTest, BytesTextAndNumberImages )
{
    for( const BytesCase & sCase : gBytesCases )
    {
        SCOPED_TRACE( sCase.mName );
        std::string sBytes = FromHex( sCase.mHex );

        mIpd.mLength = sCase.mColumnLength;
        // Larger than what any row stores, the longest being twenty bytes, so the column length,
        // the precision or the image decides the outcome and not the octet length.
        mIpd.mOctetLength = 64;
        mIpd.mPrecision = sCase.mPrecision;
        zlvtest::Call sCall = RunBytes( sCase.mFunc, sCase.mType, sBytes,
                                              ( sCase.mIndicator == -1 ) ? (SQLLEN)sBytes.size() : sCase.mIndicator,
                                              sCase.mLongVarying );
        EXPECT_EQ( sCall.mState, sCase.mState );
        // A refused row must leave the loop here: building sExpected from its NULL mStored would
        // be undefined behaviour.
        if( sCase.mState[0] != '\0' )
        {
            EXPECT_EQ( sCall.mStatus, STL_FAILURE );
            continue;
        }
        ASSERT_EQ( sCall.mStatus, STL_SUCCESS );
        std::string sExpected = sCase.mStored;
        // rfind from position 0 can match only at the start, so this tests for the prefix without
        // searching the rest.
        if( sExpected.rfind( "text:", 0 ) == 0 )
        {
            std::string sText = Bytes();
            for( char & c : sText )
            {
                // The case of the hexadecimal digits is left open by folding them to capitals. The
                // cast matters because toupper is undefined for negative char values.
                c = (char)toupper( (unsigned char)c );
            }
            EXPECT_EQ( sText, sExpected.substr( 5 ) );
        }
        else
        {
            // A stored length of 0 gives an empty string, which is what the row with a leading
            // zero byte expects.
            EXPECT_EQ( Hex( mOut.mValue, (size_t)mOut.mLength ), sExpected );
        }
    }
}

TEST_F( CBinaryToSqlTest, LongBinaryGrowsTheValueAndStopsAtItsLimit )
{
    /* a long value starts with the initial buffer from the statement's memory, as the parameter block gives it */
    void *        sInitial = NULL;
    stlErrorStack sErrors;
    STL_INIT_ERROR_STACK( &sErrors );
    ASSERT_EQ( stlAllocDynamicMem( &Statement()->mDynamicMem, DTL_LONGVARYING_INIT_STRING_SIZE, &sInitial,
                                   &sErrors ), STL_SUCCESS );

    // A small value, one of exactly the initial size, and a larger one, run in this order on one
    // buffer that is passed from round to round.
    for( size_t sSize : { (size_t)100, (size_t)DTL_LONGVARYING_INIT_STRING_SIZE, (size_t)20000 } )
    {
        SCOPED_TRACE( sSize );
        std::string sBytes( sSize, '\x07' );
        // A different last byte makes a copy that loses or repeats the end visible.
        sBytes[sSize - 1] = '\x09';
        mData = sBytes;
        mIndicatorValue = (SQLLEN)sSize;
        mLong.arr = (SQLCHAR *)mData.data();
        mOut.mType = DTL_TYPE_LONGVARBINARY;
        mOut.mValue = sInitial;
        mOut.mBufferSize = DTL_LONGVARYING_INIT_STRING_SIZE;
        // An impossible length, so the check below proves that the converter set it.
        mOut.mLength = -1;
        stlBool sWithInfo = STL_FALSE;
        STL_INIT_ERROR_STACK( &sErrors );
        ASSERT_EQ( zlvCLongVarBinaryToSqlLongVarBinary( Statement(), &mLong, &mIndicatorValue, &mApd, &mIpd,
                                                        &mOut, &sWithInfo, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( mOut.mLength, (stlInt64)sSize );
        EXPECT_GE( mOut.mBufferSize, (stlInt32)sSize );
        EXPECT_EQ( std::string( (const char *)mOut.mValue, (size_t)mOut.mLength ), sBytes );
        // The converter may have replaced the buffer while growing it, so the current pointer is
        // kept for the next round and for the final free. The old one must not be used again.
        sInitial = mOut.mValue;
    }
    (void)stlFreeDynamicMem( &Statement()->mDynamicMem, sInitial );

    /* the length alone decides: nothing is read */
    zlvtest::Call sCall = RunBytes( zlvCBinaryToSqlLongVarBinary, DTL_TYPE_LONGVARBINARY, "ab", 104857601,
                                          false );
    // Two bytes are bound while the indicator claims 104857601, one more than 100 MiB. A converter
    // that copied before testing the length would run far past the end of the data.
    EXPECT_EQ( sCall.mState, "22001" );
    EXPECT_EQ( sCall.mDetail, ZLV_DETAIL_PARAM_TRUNCATED );
}

} // namespace
