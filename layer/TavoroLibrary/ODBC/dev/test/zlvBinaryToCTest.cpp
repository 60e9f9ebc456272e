/*
 * zlvBinaryToCTest.cpp: server BINARY, BINARY VARYING, BINARY LONG VARYING
 * and ROWID values to C: piecewise delivery, hexadecimal text compared with
 * Python's bytes.hex(), OUT-parameter padding and the ROWID text.
 */
#include <cstring>
#include <string>
#include <gtest/gtest.h>
#include <zlvTestSupport.h>

namespace
{

using zlvtest::Call;
using zlvtest::Narrow;
using zlvtest::RunPython;

// Binary loads a value, and Run converts one piece of it through the function under test. mOffset
// carries the read position from one Run to the next, so repeated calls act like repeated
// SQLGetData calls until SQL_NO_DATA.
class BinaryToC : public zlvtest::ConvertFixture
{
protected:
    void SetUp() override
    {
        zlvtest::ConvertFixture::SetUp();
        memset( &mIpd, 0x00, sizeof( mIpd ) );
        mOffset = 0;
    }

    // Copies the bytes into mImage and rewinds mOffset, so the next Run starts at the first byte.
    // aLength must not exceed the 512 bytes of mImage; nothing checks it.
    void Binary( dtlDataType aType, const void * aBytes, stlInt64 aLength )
    {
        memcpy( mImage, aBytes, (size_t)aLength );
        mValue.mType = aType;
        mValue.mValue = mImage;
        mValue.mBufferSize = sizeof( mImage );
        mValue.mLength = aLength;
        mOffset = 0;
    }

    // aBufferLength is in bytes for wide targets too, and reaches the conversion through mArd.
    // Without aIpd the value is not shaped to a column size; mIpd has no effect unless it is
    // passed here.
    Call Run( zlvSqlToCFunc aFunc, void * aTarget, stlInt64 aBufferLength, zldDescRec * aIpd = NULL )
    {
        mArd.mOctetLength = aBufferLength;
        return zlvtest::RunSqlToC( aFunc, mStmt, NULL, &mValue, &mOffset, aTarget, &mArd, aIpd );
    }

    zldDescRec mIpd;
    // Counts bytes of the source value, not digits or bytes written to the target.
    stlInt64   mOffset;
    stlUInt8   mImage[512];
};

// Starts with a zero byte, which would end any copy that treated the data as a string, and has
// values above 0x7F, which would show a sign extension. The Python list in HexTextComesPiecewise
// has to stay the same as this one.
const stlUInt8 gTenBytes[10] = { 0x00, 0x01, 0x7F, 0x80, 0xAB, 0xCD, 0xEF, 0xFF, 0x10, 0x9A };

TEST_F( BinaryToC, RawBytesComePiecewise )
{
    const zlvSqlToCFunc sMembers[] = { zlvSqlBinaryToCBinary, zlvSqlVarBinaryToCBinary,
                                       zlvSqlLongVarBinaryToCBinary };
    const dtlDataType   sTypes[] = { DTL_TYPE_BINARY, DTL_TYPE_VARBINARY, DTL_TYPE_LONGVARBINARY };

    for( int k = 0; k < 3; k++ )
    {
        stlUInt8 sBuffer[4];
        Binary( sTypes[k], gTenBytes, 10 );

        // The indicator tells what was left before the call, not what was copied: 10, then 10 - 4
        // = 6, then 2. That last piece fits the 4-byte buffer, so it comes without 01004.
        const SQLLEN    sIndicators[] = { 10, 6, 2 };
        const SQLRETURN sReturns[] = { SQL_SUCCESS_WITH_INFO, SQL_SUCCESS_WITH_INFO, SQL_SUCCESS };
        for( int i = 0; i < 3; i++ )
        {
            memset( sBuffer, 0xEE, sizeof( sBuffer ) );
            Call sCall = Run( sMembers[k], sBuffer, 4 );
            EXPECT_EQ( sCall.mReturn, sReturns[i] );
            EXPECT_EQ( sCall.mState, ( i < 2 ) ? "01004" : "" );
            EXPECT_EQ( sCall.mIndicator, sIndicators[i] );
            EXPECT_EQ( memcmp( sBuffer, gTenBytes + 4 * i, ( i < 2 ) ? 4 : 2 ), 0 );
        }
        Call sCall = Run( sMembers[k], sBuffer, 4 );
        // Running out of data is an outcome, not a failure: the status stays STL_SUCCESS while the
        // return code says SQL_NO_DATA.
        EXPECT_EQ( sCall.mStatus, STL_SUCCESS );
        EXPECT_EQ( sCall.mReturn, SQL_NO_DATA );
        EXPECT_EQ( sCall.mIndicator, -999 );
    }

    /* long varying: the application's record gives length and pointer */
    stlUInt8                sBuffer[16];
    SQL_LONG_VARYING_BUFFER sVarying = { 16, (SQLCHAR *)sBuffer };
    Binary( DTL_TYPE_BINARY, gTenBytes, 10 );
    // The buffer length given to Run is 0, so the room for the 10 bytes can only come from the
    // record.
    Call sCall = Run( zlvSqlBinaryToCLongVarBinary, &sVarying, 0 );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 10 );
    EXPECT_EQ( memcmp( sBuffer, gTenBytes, 10 ), 0 );
}

TEST_F( BinaryToC, HexTextComesPiecewise )
{
    std::string sHex = RunPython( "print(bytes([0x00, 0x01, 0x7F, 0x80, 0xAB, 0xCD, 0xEF, 0xFF, 0x10, 0x9A]).hex().upper())" );
    // 20 digits plus the newline that print adds; the resize below drops it.
    ASSERT_EQ( sHex.size(), 21u ) << "python3 is needed for the oracle";
    sHex.resize( 20 );

    char sBuffer[9];
    Binary( DTL_TYPE_VARBINARY, gTenBytes, 10 );

    // Nine bytes hold eight digits and the terminator, thus four source bytes per call. The digits
    // still to come are 20, 12 and 4.
    Call sCall = Run( zlvSqlVarBinaryToCChar, sBuffer, 9 );
    EXPECT_EQ( sCall.mState, "01004" );
    EXPECT_EQ( sCall.mIndicator, 20 );
    EXPECT_EQ( std::string( sBuffer ), sHex.substr( 0, 8 ) );
    sCall = Run( zlvSqlVarBinaryToCChar, sBuffer, 9 );
    EXPECT_EQ( sCall.mIndicator, 12 );
    EXPECT_EQ( std::string( sBuffer ), sHex.substr( 8, 8 ) );
    sCall = Run( zlvSqlVarBinaryToCChar, sBuffer, 9 );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 4 );
    EXPECT_EQ( std::string( sBuffer ), sHex.substr( 16, 4 ) );
    EXPECT_EQ( Run( zlvSqlVarBinaryToCChar, sBuffer, 9 ).mReturn, SQL_NO_DATA );

    /* wide: four bytes of digits per source byte */
    SQLWCHAR sWide[9];
    Binary( DTL_TYPE_BINARY, gTenBytes, 10 );
    // 18 bytes are nine 2-byte characters, again eight digits and a terminator. The indicator is
    // in bytes: 10 source bytes * 2 digits * 2 = 40.
    sCall = Run( zlvSqlBinaryToCWchar, sWide, 18 );
    EXPECT_EQ( sCall.mState, "01004" );
    EXPECT_EQ( sCall.mIndicator, 40 );
    EXPECT_EQ( Narrow( sWide, 8 ), sHex.substr( 0, 8 ) );
    EXPECT_EQ( sWide[8], 0 );
    EXPECT_EQ( mOffset, 4 );

    /* a buffer of 0 bytes receives nothing and moves nothing */
    char sNothing = 'x';
    Binary( DTL_TYPE_BINARY, gTenBytes, 10 );
    sCall = Run( zlvSqlBinaryToCChar, &sNothing, 0 );
    EXPECT_EQ( sCall.mState, "01004" );
    EXPECT_EQ( sCall.mIndicator, 20 );
    EXPECT_EQ( sNothing, 'x' );
    EXPECT_EQ( mOffset, 0 );
}

TEST_F( BinaryToC, WholeValueMatchesPythonHex )
{
    stlUInt8 sBytes[256];
    for( int i = 0; i < 256; i++ )
    {
        // 37 is odd, so the 256 steps modulo 256 reach each byte value exactly once, and every
        // pair of digits gets tested.
        sBytes[i] = (stlUInt8)( ( i * 37 + 11 ) & 0xFF );
    }
    std::string sHex = RunPython( "print(bytes([(i * 37 + 11) & 0xFF for i in range(256)]).hex().upper(), end='')" );
    ASSERT_EQ( sHex.size(), 512u ) << "python3 is needed for the oracle";

    char sBuffer[600];
    Binary( DTL_TYPE_LONGVARBINARY, sBytes, 256 );
    // 600 bytes exceed the 512 digits and terminator, so the value arrives in a single call.
    Call sCall = Run( zlvSqlLongVarBinaryToCChar, sBuffer, sizeof( sBuffer ) );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 512 );
    EXPECT_EQ( std::string( sBuffer ), sHex );
}

TEST_F( BinaryToC, OutParameterOfFixedLengthIsPadded )
{
    const stlUInt8 sThree[3] = { 0xDE, 0xAD, 0x01 };

    // A fixed-length column of 8 bytes: the three-byte value is filled up with zero bytes before
    // it is delivered, and the indicators count the padded length.
    mIpd.mOutColumnSize = 8;
    mIpd.mFixedLength = 1;

    stlUInt8 sBuffer[16];
    memset( sBuffer, 0xEE, sizeof( sBuffer ) );
    Binary( DTL_TYPE_BINARY, sThree, 3 );
    Call sCall = Run( zlvSqlBinaryToCBinary, sBuffer, 16, &mIpd );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 8 );
    // The ninth byte must keep its 0xEE: padding ends at the column size, not at the 16 bytes of
    // the buffer.
    const stlUInt8 sPadded[9] = { 0xDE, 0xAD, 0x01, 0, 0, 0, 0, 0, 0xEE };
    EXPECT_EQ( memcmp( sBuffer, sPadded, 9 ), 0 );

    char sText[32];
    Binary( DTL_TYPE_BINARY, sThree, 3 );
    sCall = Run( zlvSqlBinaryToCChar, sText, 32, &mIpd );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 16 );
    // The padding is done in bytes, so five missing bytes become ten '0' digits after DEAD01.
    EXPECT_EQ( std::string( sText ), "DEAD010000000000" );

    SQLWCHAR sWide[40];
    Binary( DTL_TYPE_BINARY, sThree, 3 );
    sCall = Run( zlvSqlBinaryToCWchar, sWide, 80, &mIpd );
    EXPECT_EQ( sCall.mIndicator, 32 );
    EXPECT_EQ( Narrow( sWide, 16 ), "DEAD010000000000" );
    EXPECT_EQ( sWide[16], 0 );

    /* a value longer than the column size keeps the column's part and reports its whole length, with 01004 */
    mIpd.mFixedLength = 0;
    mIpd.mOutColumnSize = 2;
    Binary( DTL_TYPE_BINARY, sThree, 3 );
    sCall = Run( zlvSqlBinaryToCChar, sText, 32, &mIpd );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS_WITH_INFO );
    // Three source bytes would need six digits, although just the four of the two-byte column are
    // delivered. The wide form reports 12 bytes for the same reason.
    EXPECT_EQ( sCall.mIndicator, 6 );
    EXPECT_EQ( std::string( sText ), "DEAD" );

    Binary( DTL_TYPE_BINARY, sThree, 3 );
    sCall = Run( zlvSqlBinaryToCWchar, sWide, 80, &mIpd );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( sCall.mIndicator, 12 );
    EXPECT_EQ( Narrow( sWide, 4 ), "DEAD" );
    EXPECT_EQ( sWide[4], 0 );

    Binary( DTL_TYPE_BINARY, sThree, 3 );
    sCall = Run( zlvSqlBinaryToCBinary, sBuffer, 16, &mIpd );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( sCall.mIndicator, 3 );
    EXPECT_EQ( memcmp( sBuffer, sThree, 2 ), 0 );

    /* exactly the column size is whole */
    mIpd.mOutColumnSize = 3;
    Binary( DTL_TYPE_BINARY, sThree, 3 );
    sCall = Run( zlvSqlBinaryToCBinary, sBuffer, 16, &mIpd );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 3 );
}

TEST_F( BinaryToC, ImpossibleColumnSizeShapesNothing )
{
    const stlUInt8 sThree[3] = { 0xDE, 0xAD, 0x01 };

    /* a column size from the application that no buffer can have: neither cut nor padding */
    for( stlInt64 sSize : { (stlInt64)-1, STL_INT64_MIN, STL_INT64_MAX } )
    {
        // The first 8 bytes are a guard in front of the target, which starts at sText + 8. A
        // negative size used as a length or index could write there, and the check for eight 'x'
        // would notice.
        char     sText[8 + 16];
        SQLWCHAR sWide[16];
        stlUInt8 sBytes[8 + 16];

        mIpd.mOutColumnSize = sSize;
        // Fixed length is switched on so that padding would be due if the size were believed.
        mIpd.mFixedLength = 1;

        memset( sText, 'x', sizeof( sText ) );
        Binary( DTL_TYPE_BINARY, sThree, 3 );
        Call sCall = Run( zlvSqlBinaryToCChar, sText + 8, 16, &mIpd );
        EXPECT_EQ( sCall.mIndicator, 6 );
        EXPECT_EQ( std::string( sText + 8 ), "DEAD01" );
        EXPECT_EQ( std::string( sText, 8 ), "xxxxxxxx" );

        Binary( DTL_TYPE_BINARY, sThree, 3 );
        sCall = Run( zlvSqlBinaryToCWchar, sWide, sizeof( sWide ), &mIpd );
        EXPECT_EQ( sCall.mIndicator, 12 );
        EXPECT_EQ( sWide[6], 0 );

        memset( sBytes, 0xEE, sizeof( sBytes ) );
        Binary( DTL_TYPE_BINARY, sThree, 3 );
        sCall = Run( zlvSqlBinaryToCBinary, sBytes + 8, 16, &mIpd );
        EXPECT_EQ( sCall.mIndicator, 3 );
        EXPECT_EQ( sBytes[7], 0xEE );
        // Index 11 is the first byte after the three delivered at 8 to 10; it must not have been
        // padded.
        EXPECT_EQ( sBytes[11], 0xEE );
    }
}

TEST_F( BinaryToC, RowIdIsWholeText )
{
    stlErrorStack sStack;
    stlChar       sExpected[64];
    stlInt64      sLength = 0;

    STL_INIT_ERROR_STACK( &sStack );
    mValue.mType = DTL_TYPE_ROWID;
    mValue.mValue = mImage;
    mValue.mBufferSize = sizeof( mImage );
    ASSERT_EQ( dtlRowIdSetValueFromRowIdInfo( 123456789ULL, 7, 42, 3, &mValue ), STL_SUCCESS );
    // The expected text comes from the library's own string conversion, so the test pins that the
    // ODBC functions agree with it, not a literal.
    ASSERT_EQ( dtlToStringDataValue( &mValue, 0, 0, sizeof( sExpected ), sExpected, &sLength,
                                     &( (zlsStmt *)mStmt )->mDbc->mClientFuncVector, mStmt, &sStack ),
               STL_SUCCESS );
    ASSERT_EQ( sLength, 23 );
    sExpected[sLength] = '\0';

    char sBuffer[64];
    memset( sBuffer, 'x', sizeof( sBuffer ) );
    // One byte short of 23 characters and the terminator. Unlike binary data, a ROWID is not
    // handed out in pieces: the call answers 22003, writes nothing and leaves the offset alone, so
    // the next call with enough room gets the whole text.
    Call sCall = Run( zlvSqlRowIdToCChar, sBuffer, 23 );
    EXPECT_EQ( sCall.mState, "22003" );
    EXPECT_EQ( sBuffer[0], 'x' );
    EXPECT_EQ( mOffset, 0 );
    sCall = Run( zlvSqlRowIdToCChar, sBuffer, 24 );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 23 );
    EXPECT_STREQ( sBuffer, sExpected );
    EXPECT_EQ( mOffset, 16 );
    EXPECT_EQ( Run( zlvSqlRowIdToCChar, sBuffer, 24 ).mReturn, SQL_NO_DATA );

    SQLWCHAR sWide[32];
    // The narrow read consumed the value. Without this reset the wide call would answer
    // SQL_NO_DATA.
    mOffset = 0;
    // 24 characters of two bytes need 48, so 47 is refused.
    EXPECT_EQ( Run( zlvSqlRowIdToCWchar, sWide, 47 ).mState, "22003" );
    sCall = Run( zlvSqlRowIdToCWchar, sWide, 48 );
    EXPECT_EQ( sCall.mReturn, SQL_SUCCESS );
    EXPECT_EQ( sCall.mIndicator, 46 );
    EXPECT_EQ( Narrow( sWide, 23 ), std::string( sExpected ) );
    EXPECT_EQ( sWide[23], 0 );

    SQL_LONG_VARYING_BUFFER sVarying = { 24, (SQLCHAR *)sBuffer };
    mOffset = 0;
    sCall = Run( zlvSqlRowIdToCLongVarChar, &sVarying, 0 );
    EXPECT_EQ( sCall.mIndicator, 23 );
    EXPECT_STREQ( sBuffer, sExpected );

    /* an image that is no ROWID is refused, not read past */
    mOffset = 0;
    mValue.mLength = 3;
    EXPECT_EQ( Run( zlvSqlRowIdToCChar, sBuffer, 64 ).mStatus, STL_FAILURE );
}

} // namespace
