/*
 * cmlCodecTest.cpp: packets and field encodings over a socket pair, in
 * both wire byte orders: var-ints, statement ids, byte strings across
 * packets, packet headers, filler and sequence numbers.
 */
#include <cmlTestUtil.h>
#include <cmpProtocol.h>

using namespace cmltest;

namespace
{

// Fixture run once per wire byte order, with true meaning big-endian. The client calls work on
// mPair's handle, and the test plays the server on the other end. Packets are 1024 bytes with an
// 8-byte header, so 1016 bytes of payload is the limit that the sizes in these tests are built
// around.
class CodecTest : public ::testing::TestWithParam<bool>
{
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs on a pair that
    // did not open.
    void SetUp() override
    {
        ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
        ASSERT_TRUE( mPair.open( 1024, GetParam() ) );
    }

    bool big() const { return GetParam(); }

    /* Writes with aWrite into one message, sends it and returns the payloads that left. */
    template <typename F>
    std::vector<Bytes> sendMessage( F aWrite, std::vector<uint8_t> * aFlags = nullptr )
    {
        cmpCursor sCursor;
        cmpBeginWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
        // An ASSERT inside aWrite leaves only the lambda. The message is still ended and sent, and
        // the failure is reported by the framework.
        aWrite( &sCursor );
        cmpEndWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
        // This has to be EXPECT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ( cmlSendPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
        return mPair.payloads( mPair.drain(), aFlags );
    }

    /* Feeds a server message and begins reading it. */
    void receive( ReplyWriter & aWriter, cmpCursor * aCursor, bool aEnd = false )
    {
        // The 0 is the message's sequence number, so this helper fits only the first server
        // message of a session. A test that needs a second one builds it with message( 1 ) and
        // feeds it itself.
        mPair.feed( aWriter.message( 0 ), aEnd );
        ASSERT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
        cmpBeginReading( &mPair.mHandle, aCursor, &mPair.mErrorStack );
    }

    // Run this right after the call that failed, while its code is still on top of the error
    // stack.
    void expectBroken( stlInt32 aCode = CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL )
    {
        EXPECT_EQ( TopCode( &mPair.mErrorStack ), aCode );
        EXPECT_TRUE( mPair.mHandle.mIsBroken );
        /* the link stays unusable */
        STL_INIT_ERROR_STACK( &mPair.mErrorStack );
        // The stack was cleared just before, so the code checked next comes from this receive and
        // not from the first failure.
        EXPECT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_FAILURE );
        EXPECT_EQ( TopCode( &mPair.mErrorStack ), CML_ERRCODE_COMMUNICATION_LINK_FAILURE );
    }

    // The framework builds a new fixture for each test, so both sequence numbers start from zero
    // unless a test uses them. Tests that break the link in a loop reopen the pair themselves.
    WirePair mPair;
};

// A value and its exact encoding, used for writing in one test and for reading in the next.
struct VarIntCase
{
    stlInt64    mValue;
    const char* mHex;
};

// The values sit on both sides of each change of form. A lead byte of 82, 81 or 80 announces 2, 4
// or 8 value bytes, and any other byte is the value itself. Those three bytes would be -126, -127
// and -128, so the one-byte form runs from -125 to 127. That is why -126 is sent as 82 FF 82, and
// 128, too large for a signed byte, as 82 00 80.
const VarIntCase VARINT_CASES[] = {
    { 0, "00" }, { -1, "FF" }, { -125, "83" }, { 127, "7F" }, { -126, "82 FF 82" }, { 128, "82 00 80" },
    { -32768, "82 80 00" }, { 32767, "82 7F FF" }, { 32768, "81 00 00 80 00" }, { -32769, "81 FF FF 7F FF" },
    { STL_INT32_MAX, "81 7F FF FF FF" }, { STL_INT32_MIN, "81 80 00 00 00" },
    { STL_INT64_C( -2147483649 ), "80 FF FF FF FF 7F FF FF FF" },
    { STL_INT64_C( 2147483648 ), "80 00 00 00 00 80 00 00 00" },
    { STL_INT64_MAX, "80 7F FF FF FF FF FF FF FF" }, { STL_INT64_MIN, "80 80 00 00 00 00 00 00 00" },
};

// The expected bytes do not depend on big(): unlike fixed-width integers, var-ints ignore the wire
// order.
TEST_P( CodecTest, VarIntsTakeTheShortestFormBigEndianInEitherOrder )
{
    for( const VarIntCase & sCase : VARINT_CASES )
    {
        // Each value goes out in its own message, so the payload holds that one encoding and
        // nothing else.
        std::vector<Bytes> sPayloads = sendMessage( [&]( cmpCursor * aCursor )
        {
            ASSERT_EQ( cmpWriteVarInt( &mPair.mHandle, aCursor, sCase.mValue, &mPair.mErrorStack ), STL_SUCCESS );
        } );
        ASSERT_EQ( sPayloads.size(), 1u );
        EXPECT_EQ( ToHex( sPayloads[0] ), ToHex( HexBytes( sCase.mHex ) ) ) << sCase.mValue;
    }
}

// All encodings lie back to back in one packet. A read that takes one byte too many or too few
// spoils the values after it as well.
TEST_P( CodecTest, VarIntsReadBackSignExtendedIntoTheirField )
{
    ReplyWriter sWriter = mPair.writer();
    for( const VarIntCase & sCase : VARINT_CASES )
    {
        sWriter.varint( sCase.mValue );
    }
    /* 82 FF 38 read into a 32- or 64-bit field is -200 */
    sWriter.raw( HexBytes( "82 FF 38 82 FF 38" ) );

    cmpCursor sCursor;
    receive( sWriter, &sCursor );
    for( const VarIntCase & sCase : VARINT_CASES )
    {
        stlInt64 sValue = 0;
        ASSERT_EQ( cmpReadVarInt64( &mPair.mHandle, &sCursor, &sValue, &mPair.mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sValue, sCase.mValue );
    }
    // FF 38 is 65336 unsigned and -200 signed. The 32-bit read would give 65336 if the sign were
    // not carried into the upper half.
    stlInt32 sValue32 = 0;
    stlInt16 sValue16 = 0;
    ASSERT_EQ( cmpReadVarInt32( &mPair.mHandle, &sCursor, &sValue32, &mPair.mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( cmpReadVarInt16( &mPair.mHandle, &sCursor, &sValue16, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sValue32, -200 );
    EXPECT_EQ( sValue16, -200 );
}

// An encoding and the width in bits of the field that is asked to take it.
struct WiderFormCase
{
    const char * mHex;
    stlInt32     mWidth;
};

// The form decides, not the value. The 80 form here carries just 1, which would fit in 16 bits,
// yet it is refused for both the 16-bit and the 32-bit field.
TEST_P( CodecTest, VarIntFieldMeetingAWiderFormBreaksTheLink )
{
    const WiderFormCase sCases[] = {
        { "81 00 00 80 00", 16 }, { "80 00 00 00 00 00 00 00 01", 16 }, { "80 00 00 00 00 00 00 00 01", 32 },
    };
    for( const WiderFormCase & sCase : sCases )
    {
        // The case before this one left its link broken for good, so each case needs a new
        // session. The first pass closes the pair that SetUp opened.
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        ReplyWriter sWriter = mPair.writer();
        sWriter.raw( HexBytes( sCase.mHex ) );
        cmpCursor sCursor;
        receive( sWriter, &sCursor );
        // A value none of the cases encode, to show that a refused read leaves the caller's
        // variable untouched.
        stlInt64 sValue = 12345;
        EXPECT_EQ( cmpReadVarInt( &mPair.mHandle, &sCursor, sCase.mWidth, &sValue, &mPair.mErrorStack ),
                   STL_FAILURE ) << sCase.mHex;
        EXPECT_EQ( sValue, 12345 );
        expectBroken();
    }
}

// The stream pads this 2-byte payload to 32 bytes, so more bytes do follow in the buffer. The
// reader must stop at the payload's end and not take filler for the missing byte.
TEST_P( CodecTest, VarIntCutByThePacketEndIsRefusedNotOverRead )
{
    ReplyWriter sWriter = mPair.writer();
    /* the packet ends after the form byte and one of its two bytes */
    sWriter.raw( HexBytes( "82 01" ) );
    cmpCursor sCursor;
    receive( sWriter, &sCursor );
    stlInt64 sValue = 0;
    EXPECT_EQ( cmpReadVarInt64( &mPair.mHandle, &sCursor, &sValue, &mPair.mErrorStack ), STL_FAILURE );
    expectBroken();
}

// A statement id and its full spelling, shared by the write and read tests.
struct StatementIdCase
{
    stlInt64     mId;
    const char * mHex;
};

// An id is spelled as its top 16 bits, then its low 48 bits. Each part takes one byte up to FC.
// From FD on, a marker comes first: FD for 2 bytes, and in the low part FE for 4 or FF for 6. So
// 70000, which is 0x11170, becomes 00 for the top and FE 00 01 11 70 for the rest. The top part
// never needs FE or FF, which leaves them free as whole-id markers.
const StatementIdCase SID_CASES[] = {
    { 5, "00 05" }, { 0, "00 00" }, { 0xFC, "00 FC" }, { 0xFD, "00 FD 00 FD" }, { 70000, "00 FE 00 01 11 70" },
    { STL_INT64_C( 0x123456789ABC ), "00 FF 12 34 56 78 9A BC" },
    { STL_INT64_C( 0x0001000000000005 ), "01 05" },
    { (stlInt64)STL_UINT64_C( 0xFFFF000000000000 ), "FD FF FF 00" },
    { STL_INT64_C( -2 ), "FD FF FF FF FF FF FF FF FF FE" },
    { STL_INT64_MIN, "FD 80 00 00" },
};

// FE repeats the last id and FF stands for -1. The fourth write checks the third: had -1 replaced
// the remembered id, the id would be spelled in full again instead of as FE.
TEST_P( CodecTest, StatementIdsAreSpelledOncePerMessageThenRepeated )
{
    for( const StatementIdCase & sCase : SID_CASES )
    {
        std::vector<Bytes> sPayloads = sendMessage( [&]( cmpCursor * aCursor )
        {
            ASSERT_EQ( cmpWriteStatementId( &mPair.mHandle, aCursor, sCase.mId, &mPair.mErrorStack ), STL_SUCCESS );
            ASSERT_EQ( cmpWriteStatementId( &mPair.mHandle, aCursor, sCase.mId, &mPair.mErrorStack ), STL_SUCCESS );
            ASSERT_EQ( cmpWriteStatementId( &mPair.mHandle, aCursor, -1, &mPair.mErrorStack ), STL_SUCCESS );
            ASSERT_EQ( cmpWriteStatementId( &mPair.mHandle, aCursor, sCase.mId, &mPair.mErrorStack ), STL_SUCCESS );
        } );
        ASSERT_EQ( sPayloads.size(), 1u );
        /* -1 leaves the cached id alone; a new message spells it again */
        EXPECT_EQ( ToHex( sPayloads[0] ), std::string( sCase.mHex ) + " FE FF FE" ) << sCase.mId;
    }
}

// A flush closes the packet but not the message, so the id written before it is still remembered
// and the second packet needs only FE.
TEST_P( CodecTest, AFlushedPacketKeepsTheRepeatMarkerValid )
{
    std::vector<uint8_t> sFlags;
    cmpCursor sCursor;
    cmpBeginWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmpWriteStatementId( &mPair.mHandle, &sCursor, 9, &mPair.mErrorStack ), STL_SUCCESS );
    cmpEndWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmlFlushPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    cmpBeginWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmpWriteStatementId( &mPair.mHandle, &sCursor, 9, &mPair.mErrorStack ), STL_SUCCESS );
    cmpEndWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmlSendPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );

    // Nothing is drained between the flush and the send, so both packets are split out of one
    // stream, in order.
    std::vector<Bytes> sPayloads = mPair.payloads( mPair.drain(), &sFlags );
    ASSERT_EQ( sPayloads.size(), 2u );
    EXPECT_EQ( ToHex( sPayloads[0] ), "00 09" );
    EXPECT_EQ( ToHex( sPayloads[1] ), "FE" );
    /* one message: the same sequence number, the last bit only on the second */
    EXPECT_EQ( sFlags[0], 0x00 );
    // The low seven bits hold the sequence number, 0 for the first message, and the top bit marks
    // the last packet of a message.
    EXPECT_EQ( sFlags[1], 0x80 );
}

// The ids follow each other without separators, so the reader has to find the end of each from its
// own markers. An error in one shifts all that follow.
TEST_P( CodecTest, ResultStatementIdsReadInFullForm )
{
    ReplyWriter sWriter = mPair.writer();
    for( const StatementIdCase & sCase : SID_CASES )
    {
        sWriter.sid( sCase.mId );
    }
    cmpCursor sCursor;
    receive( sWriter, &sCursor );
    for( const StatementIdCase & sCase : SID_CASES )
    {
        stlInt64 sId = 0;
        ASSERT_EQ( cmpReadStatementId( &mPair.mHandle, &sCursor, &sId, &mPair.mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sId, sCase.mId );
    }
}

// FE and FF are valid when the client writes them but are refused when it reads a result. The last
// case is a well-formed full spelling whose value is -1, so it has to be refused by value and not
// by form.
TEST_P( CodecTest, ResultStatementIdInAShortFormOrTheUndefinedMarkerBreaksTheLink )
{
    /* the short forms, and -1 spelled out: no server hands out the marker of an unknown statement */
    for( const char * sHex : { "FE", "FF", "FD FF FF FF FF FF FF FF FF FF" } )
    {
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        ReplyWriter sWriter = mPair.writer();
        sWriter.raw( HexBytes( sHex ) );
        cmpCursor sCursor;
        receive( sWriter, &sCursor );
        stlInt64 sId = 0;
        EXPECT_EQ( cmpReadStatementId( &mPair.mHandle, &sCursor, &sId, &mPair.mErrorStack ), STL_FAILURE );
        // The caller's id stays as it was, also for the spelling that decodes fully.
        EXPECT_EQ( sId, 0 ) << sHex;
        expectBroken();
    }
}

// Lengths up to 253 take one byte, then FE leads 2 bytes and FF leads 4. The 2-byte length is
// signed, so 32767 is its last value and 32768 already moves to the FF form. For example, 40000 is
// 0x9C40 and goes out as 40 9C 00 00 or 00 00 9C 40.
TEST_P( CodecTest, ByteStringPrefixesFollowTheWireOrder )
{
    struct PrefixCase { size_t mLength; const char * mNative; const char * mBig; };
    const PrefixCase sCases[] = {
        { 0, "00", "00" }, { 253, "FD", "FD" }, { 254, "FE FE 00", "FE 00 FE" },
        { 32767, "FE FF 7F", "FE 7F FF" }, { 32768, "FF 00 80 00 00", "FF 00 00 80 00" },
        { 40000, "FF 40 9C 00 00", "FF 00 00 9C 40" },
    };
    for( const PrefixCase & sCase : sCases )
    {
        std::string sData( sCase.mLength, 'q' );
        std::vector<Bytes> sPayloads = sendMessage( [&]( cmpCursor * aCursor )
        {
            ASSERT_EQ( cmpWriteBytes( &mPair.mHandle, aCursor, sData.data(), sData.size(), &mPair.mErrorStack ),
                       STL_SUCCESS );
        } );
        // The longer strings run over many packets, so the payloads are joined before the prefix
        // and the total length are compared.
        Bytes sAll    = Concat( sPayloads );
        Bytes sPrefix = HexBytes( big() ? sCase.mBig : sCase.mNative );
        ASSERT_EQ( sAll.size(), sPrefix.size() + sCase.mLength );
        EXPECT_EQ( ToHex( Bytes( sAll.begin(), sAll.begin() + sPrefix.size() ) ), ToHex( sPrefix ) );
        /* the prefix always opens a packet's room whole */
        EXPECT_GE( sPayloads[0].size(), sPrefix.size() );
    }
}

TEST_P( CodecTest, ByteStringRunsAcrossPacketsAndIsReassembled )
{
    std::string sData( 5000, '\0' );
    // The pattern repeats every 256 bytes, which does not divide the 1016-byte payload. A packet
    // that is lost, doubled or swapped therefore shows up in the comparison.
    for( size_t i = 0; i < sData.size(); i++ )
    {
        sData[i] = (char)( i * 7 + 3 );
    }
    std::string sFiller( 1016 - 103, 'f' );

    std::vector<Bytes> sPayloads = sendMessage( [&]( cmpCursor * aCursor )
    {
        /* 103 bytes of room: the 3-byte prefix, then 100 bytes of content */
        ASSERT_EQ( cmpWriteNBytes( &mPair.mHandle, aCursor, sFiller.data(), sFiller.size(), &mPair.mErrorStack ),
                   STL_SUCCESS );
        ASSERT_EQ( cmpWriteBytes( &mPair.mHandle, aCursor, sData.data(), sData.size(), &mPair.mErrorStack ),
                   STL_SUCCESS );
    } );
    ASSERT_EQ( sPayloads.size(), 6u );
    for( size_t i = 0; i < 5; i++ )
    {
        EXPECT_EQ( sPayloads[i].size(), 1016u ) << i;
    }
    // The message holds 913 + 3 + 5000 = 5916 bytes. Five full payloads take 5080 of them and
    // leave 836.
    EXPECT_EQ( sPayloads[5].size(), 836u );

    /* the same run from the server, read back piece by piece */
    ReplyWriter sWriter = mPair.writer();
    // The filler puts the string at the same offset as in the sent message, so its first packet
    // again ends after 100 bytes of content. The byte behind the string shows whether the reader
    // stops exactly at its end.
    sWriter.raw( Bytes( sFiller.begin(), sFiller.end() ) ).bytes( sData.data(), sData.size() ).byte( 0x5A );
    cmpCursor sCursor;
    receive( sWriter, &sCursor );
    ASSERT_EQ( cmpSkipNBytes( &mPair.mHandle, &sCursor, sFiller.size(), &mPair.mErrorStack ), STL_SUCCESS );
    // One byte more than the string, because the read below is asked to add a terminator and that
    // takes room in the buffer.
    std::string sRead( sData.size() + 1, 'x' );
    stlInt64    sStored = 0;
    ASSERT_EQ( cmpReadBytesBounded( &mPair.mHandle, &sCursor, sRead.data(), sRead.size(), STL_TRUE, &sStored,
                                    NULL, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sStored, 5000 );
    EXPECT_EQ( sRead.substr( 0, 5000 ), sData );
    stlInt8 sTail = 0;
    ASSERT_EQ( cmpReadByte( &mPair.mHandle, &sCursor, &sTail, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sTail, 0x5A );
}

// Of the 300 bytes, 128 are stored, one place goes to the terminator, and the other 172 must still
// be consumed. If they were not, the next read would return an 'N' instead of 0x33.
TEST_P( CodecTest, ByteStringLongerThanItsBufferIsCutAndSteppedOver )
{
    ReplyWriter sWriter = mPair.writer();
    std::string sLong( 300, 'N' );
    sWriter.text( sLong ).byte( 0x33 );
    cmpCursor sCursor;
    receive( sWriter, &sCursor );
    char     sBuffer[129];
    stlInt64 sStored = 0;
    stlInt64 sFull   = 0;
    // With no zero in the buffer beforehand, the string comparison below works only if the read
    // itself wrote the terminator.
    memset( sBuffer, 0x7E, sizeof( sBuffer ) );
    ASSERT_EQ( cmpReadBytesBounded( &mPair.mHandle, &sCursor, sBuffer, sizeof( sBuffer ), STL_TRUE, &sStored,
                                    &sFull, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sStored, 128 );
    EXPECT_EQ( sFull, 300 );
    EXPECT_EQ( std::string( sBuffer ), std::string( 128, 'N' ) );
    stlInt8 sNext = 0;
    ASSERT_EQ( cmpReadByte( &mPair.mHandle, &sCursor, &sNext, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sNext, 0x33 );
}

TEST_P( CodecTest, NegativeOrCutByteStringLengthBreaksTheLink )
{
    // A 2-byte length of 0x8000 is -32768, spelled here in the wire order under test. The other
    // two cases end early: FF is followed by two of its four length bytes, and FE by one of its
    // two.
    const char * sNegative = big() ? "FE 80 00" : "FE 00 80";
    for( const char * sHex : { sNegative, "FF 00 00", "FE 01" } )
    {
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        ReplyWriter sWriter = mPair.writer();
        sWriter.raw( HexBytes( sHex ) );
        cmpCursor sCursor;
        receive( sWriter, &sCursor );
        stlInt64 sLength = 0;
        EXPECT_EQ( cmpReadBytesLength( &mPair.mHandle, &sCursor, &sLength, &mPair.mErrorStack ), STL_FAILURE )
            << sHex;
        expectBroken();
    }
}

// These integers always take their full width, here 2 + 4 + 8 = 14 bytes, however small the value.
// 4242 is 0x1092, so its four bytes are 00 00 10 92 or the reverse.
TEST_P( CodecTest, FixedWidthIntegersFollowTheWireOrder )
{
    std::vector<Bytes> sPayloads = sendMessage( [&]( cmpCursor * aCursor )
    {
        ASSERT_EQ( cmpWriteInt16( &mPair.mHandle, aCursor, 0x0102, &mPair.mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( cmpWriteInt32( &mPair.mHandle, aCursor, 4242, &mPair.mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( cmpWriteInt64( &mPair.mHandle, aCursor, -2, &mPair.mErrorStack ), STL_SUCCESS );
    } );
    EXPECT_EQ( ToHex( sPayloads[0] ),
               big() ? "01 02 00 00 10 92 FF FF FF FF FF FF FF FE"
                     : "02 01 92 10 00 00 FE FF FF FF FF FF FF FF" );

    ReplyWriter sWriter = mPair.writer();
    // The writer takes bit patterns, so 0xFFFE in two bytes has to come back as -2 in the signed
    // field.
    sWriter.fixed( 0xFFFE, 2 ).fixed( 32400, 4 ).fixed( (uint64_t)-5, 8 );
    cmpCursor sCursor;
    receive( sWriter, &sCursor );
    stlInt16 s16 = 0;
    stlInt32 s32 = 0;
    stlInt64 s64 = 0;
    ASSERT_EQ( cmpReadInt16( &mPair.mHandle, &sCursor, &s16, &mPair.mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( cmpReadInt32( &mPair.mHandle, &sCursor, &s32, &mPair.mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( cmpReadInt64( &mPair.mHandle, &sCursor, &s64, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( s16, -2 );
    EXPECT_EQ( s32, 32400 );
    EXPECT_EQ( s64, -5 );
}

TEST_P( CodecTest, PacketHeaderCarriesTheLengthInWireOrderAndTheLastBit )
{
    std::string sData( 298, 'h' );
    cmpCursor   sCursor;
    cmpBeginWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    /* 2 + 298 = 300 payload bytes */
    ASSERT_EQ( cmpWriteVarInt( &mPair.mHandle, &sCursor, 300, &mPair.mErrorStack ) == STL_SUCCESS
               && cmpWriteNBytes( &mPair.mHandle, &sCursor, sData.data(), 297, &mPair.mErrorStack ) == STL_SUCCESS,
               true );
    // 300 as a var-int takes three bytes, 82 01 2C, and with the 297 bytes behind it the payload
    // is exactly 300.
    cmpEndWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmlSendPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    Bytes sStream = mPair.drain();
    // 8 header bytes and 300 of payload. The packet is over 32 bytes, so no filler is added. The
    // length in the header, 0x12C, counts the payload alone.
    ASSERT_EQ( sStream.size(), 308u );
    EXPECT_EQ( ToHex( Bytes( sStream.begin(), sStream.begin() + 8 ) ),
               big() ? "00 00 01 2C 80 00 00 00" : "2C 01 00 00 80 00 00 00" );
}

// The rollback command is 3 bytes, which with the header makes 11. The other 21 bytes are filler,
// and the length field still says 3.
TEST_P( CodecTest, ShortPacketTakesThirtyTwoBytesOnTheStream )
{
    ASSERT_EQ( cmlWriteTransactionCommand( &mPair.mHandle, CML_CONTROL_ALONE, CML_TRANSACTION_ROLLBACK,
                                           &mPair.mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    Bytes sStream = mPair.drain();
    ASSERT_EQ( sStream.size(), 32u );
    EXPECT_EQ( ToHex( Bytes( sStream.begin(), sStream.begin() + 11 ) ),
               big() ? "00 00 00 03 80 00 00 00 09 03 01" : "03 00 00 00 80 00 00 00 09 03 01" );

    /* a 2-byte answer: the receive takes all 32 bytes and reads only the 2 */
    ReplyWriter sWriter = mPair.writer();
    sWriter.ok( CML_COMMAND_TRANSACTION );
    Bytes sReply = sWriter.message( 0 );
    ASSERT_EQ( sReply.size(), 32u );
    ReplyWriter sNext = mPair.writer();
    sNext.ok( CML_COMMAND_TRANSACTION );
    Bytes sSecond = sNext.message( 1 );
    // Both answers are fed in one piece, so the second header is found only if the filler of the
    // first was stepped over.
    sReply.insert( sReply.end(), sSecond.begin(), sSecond.end() );
    mPair.feed( sReply );
    ASSERT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( mPair.mSentence.mReadEnd - mPair.mSentence.mReadPos, 2 );
    EXPECT_EQ( cmlReadTransactionResult( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    // No receive stands between these two reads. The first answer is used up, so this call has to
    // fetch the second packet by itself.
    EXPECT_EQ( cmlReadTransactionResult( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( mPair.mHandle.mRecvSequence, 2 );
}

/*
 * A message of many packets is held until its end and leaves in one write:
 * the stream carries the same packets (full ones, then the last with its
 * flag) as when each left by itself, and a short packet is padded with
 * zeros to the stream's least packet.
 */
TEST_P( CodecTest, PacketsOfAMessageLeaveTogetherFramedAsAlone )
{
    Bytes     sData( 5000 );
    cmpCursor sCursor;

    for( size_t i = 0; i < sData.size(); i++ )
    {
        sData[i] = (uint8_t)( i * 7 + 3 );
    }
    cmpBeginWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmpWriteBytes( &mPair.mHandle, &sCursor, sData.data(), (stlInt64)sData.size(), &mPair.mErrorStack ),
               STL_SUCCESS );
    cmpEndWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    // The writer has filled four packets by now, and none of them may be on the stream yet.
    EXPECT_TRUE( mPair.drain().empty() ) << "full packets wait for the end of their message";
    ASSERT_EQ( cmlSendPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );

    std::vector<uint8_t> sFlags;
    std::vector<Bytes>   sPayloads = mPair.payloads( mPair.drain(), &sFlags );
    // A 3-byte prefix and 5000 bytes make 5003. Four full payloads carry 4064 of them and the
    // fifth the remaining 939.
    ASSERT_EQ( sPayloads.size(), 5u );
    for( size_t i = 0; i < sPayloads.size(); i++ )
    {
        EXPECT_EQ( sFlags[i], ( i + 1 == sPayloads.size() ) ? 0x80 : 0x00 ) << i;
        if( i + 1 < sPayloads.size() )
        {
            EXPECT_EQ( sPayloads[i].size(), 1024u - 8u ) << i;
        }
    }
    // 5000 lies between 254 and 32767, so the prefix is FE and a 2-byte length in wire order.
    Bytes sExpected = { 0xFE };
    PutOrdered( sExpected, sData.size(), 2, big() );
    sExpected.insert( sExpected.end(), sData.begin(), sData.end() );
    EXPECT_EQ( Concat( sPayloads ), sExpected );

    /* the next message starts at the head of the area again, and a short one is padded with zeros */
    cmpBeginWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmpWriteByte( &mPair.mHandle, &sCursor, 0x2A, &mPair.mErrorStack ), STL_SUCCESS );
    cmpEndWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmlSendPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    Bytes sStream = mPair.drain();
    ASSERT_EQ( sStream.size(), 32u );
    EXPECT_EQ( sStream[8], 0x2A );
    // 8 header bytes and 1 of payload leave 23 bytes of padding.
    EXPECT_EQ( Bytes( sStream.begin() + 9, sStream.end() ), Bytes( 23, 0x00 ) );
}

/* A message cut off by a new session must not reach the stream ahead of it. */
TEST_P( CodecTest, ANewSessionDropsThePacketsOfAnUnfinishedMessage )
{
    // Enough for two full packets and part of a third, so both finished and half-filled packets
    // are pending when the new session starts.
    Bytes     sData( 3000, 0x55 );
    cmpCursor sCursor;

    cmpBeginWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmpWriteBytes( &mPair.mHandle, &sCursor, sData.data(), (stlInt64)sData.size(), &mPair.mErrorStack ),
               STL_SUCCESS );
    cmpEndWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );

    ASSERT_EQ( cmlWriteVersion( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendVersion( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    // The version message is all that arrives. It is 6 bytes long, shorter than a packet header,
    // so it travels without the framing and padding of ordinary packets.
    EXPECT_EQ( mPair.drain().size(), 6u );
}

TEST_P( CodecTest, EmptyMessageSendsNothingAndKeepsTheSequence )
{
    cmpCursor sCursor;
    cmpBeginWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmpWriteStatementId( &mPair.mHandle, &sCursor, 11, &mPair.mErrorStack ), STL_SUCCESS );
    cmpEndWriting( &mPair.mHandle, &sCursor, &mPair.mErrorStack );
    ASSERT_EQ( cmlFlushPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    // Takes the flushed packet off the stream, so the next drain shows only what the send itself
    // adds.
    mPair.drain();

    ASSERT_EQ( cmlSendPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( mPair.drain().empty() );
    // The flushed packet carried no end bit and the send put nothing on the stream, so no message
    // was completed and the number does not advance.
    EXPECT_EQ( mPair.mHandle.mSendSequence, 0 );
    /* but the cached id is forgotten */
    EXPECT_EQ( mPair.mSentence.mLastStatementId, -1 );
}

TEST_P( CodecTest, SequenceNumberWrapsAfter128Messages )
{
    std::vector<uint8_t> sFlags;
    for( int i = 0; i < 130; i++ )
    {
        ASSERT_EQ( cmlWriteDisconnectCommand( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( cmlSendPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
        // payloads() appends to sFlags, so 130 rounds of one packet each leave 130 entries.
        mPair.payloads( mPair.drain(), &sFlags );
    }
    ASSERT_EQ( sFlags.size(), 130u );
    for( int i = 0; i < 130; i++ )
    {
        // Message 127 carries 0xFF and message 128 starts again at 0x80. After 130 messages the
        // next number is 130 - 128 = 2.
        EXPECT_EQ( sFlags[i], 0x80 | ( i & 0x7F ) ) << i;
    }
    EXPECT_EQ( mPair.mHandle.mSendSequence, 2 );
}

// 1017 is one byte over the limit, and the negative lengths must not be taken for huge unsigned
// ones.
TEST_P( CodecTest, ReceivedPacketLengthOutsideThePacketSizeBreaksTheLink )
{
    for( int32_t sLength : { 1017, 4096, -1, INT32_MIN } )
    {
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        Bytes sPacket;
        PutOrdered( sPacket, (uint32_t)sLength, 4, big() );
        sPacket.resize( 32, 0 );
        sPacket[4] = 0x80;
        // Only 32 bytes are fed and the link stays open, so the refusal has to come from the
        // header alone, not after waiting for a payload that never arrives.
        mPair.feed( sPacket );
        EXPECT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_FAILURE ) << sLength;
        expectBroken();
    }

    /* the largest packet the size allows is taken */
    mPair.close();
    ASSERT_TRUE( mPair.open( 1024, big() ) );
    ReplyWriter sWriter = mPair.writer();
    sWriter.raw( Bytes( 1016, 0x11 ) );
    mPair.feed( sWriter.message( 0 ) );
    ASSERT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    // 1016 + 8 fills the packet size of 1024 exactly, so the limit itself is still accepted.
    EXPECT_EQ( mPair.mSentence.mPayloadLength, 1016 );
}

TEST_P( CodecTest, PeerClosingMidPacketGivesTheLinkFailure )
{
    ReplyWriter sWriter = mPair.writer();
    sWriter.raw( Bytes( 500, 0x22 ) );
    Bytes sMessage = sWriter.message( 0 );
    // The header promises 500 bytes of payload, but the stream ends after 192 of them.
    sMessage.resize( 200 );
    mPair.feed( sMessage, true );
    EXPECT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_FAILURE );
    // The receive that meets the closed stream reports the STL code. The CML code that
    // expectBroken() looks for comes from a later receive on a link already marked broken.
    EXPECT_EQ( TopCode( &mPair.mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );
    EXPECT_TRUE( mPair.mHandle.mIsBroken );
}

// Runs each test twice, and the generator puts Native or BigEndian in the test name so that a
// failure shows its byte order.
INSTANTIATE_TEST_SUITE_P( ByteOrder, CodecTest, ::testing::Values( false, true ),
                          []( const ::testing::TestParamInfo<bool> & aInfo )
                          { return aInfo.param ? std::string( "BigEndian" ) : std::string( "Native" ); } );

}  // namespace
