/*
 * cmlLocatorProtocolTest.cpp: the locator datagrams on 127.0.0.1, byte for
 * byte, against a serving side built here from the datagram layout: 27-byte
 * header, chunks of 32,741 payload bytes, no item across a chunk, in both
 * byte orders.
 */
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include <cmlTestUtil.h>

using namespace cmltest;

namespace
{

// The header is 1 byte-order flag, three 2-byte version numbers, a 2-byte type, a 2-byte payload
// length, an 8-byte session and an 8-byte word of last bit, fragment and sequence: 1 + 6 + 2 + 2 +
// 8 + 8 = 27. The tests read fields at the offsets that follow from this: type at 7, length at 9,
// sequence word at 19, payload at 27.
const int kHeader = 27;
// With the 27-byte header a full chunk makes a datagram of exactly 32,768 bytes. LpPayload cuts by
// this number, so the expected fragment sizes in the tests depend on it.
const int kChunk = 32741;

/* A message payload cut into chunks by the room rule, as the location service writes it. */
class LpPayload
{
public:
    // Starts with one empty chunk, so mChunks.back() is valid from the first item on and an empty
    // message still has a chunk 0 to send.
    explicit LpPayload( bool aBig ) : mBig( aBig ), mChunks( 1 ) {}

    // Appends bytes that must stay together. If the open chunk has too little room left, a new
    // chunk is started and the rest of the old one stays unused. An item that fits exactly is
    // still added, and an empty item never opens a chunk. An item longer than kChunk would not be
    // cut, so callers keep items below that.
    LpPayload & item( const Bytes & aBytes )
    {
        // The subtraction is done in size_t, and the cast to int lets the comparison run on signed
        // numbers. With 2 bytes left and an 8-byte item, 2 < 8 opens the next chunk.
        if( (int)( kChunk - mChunks.back().size() ) < (int)aBytes.size() )
        {
            mChunks.emplace_back();
        }
        mChunks.back().insert( mChunks.back().end(), aBytes.begin(), aBytes.end() );
        return *this;
    }
    // Each integer is an item of its own, so its bytes never straddle two chunks. The width is in
    // bytes, and the byte order is the one given to the constructor.
    LpPayload & integer( uint64_t aValue, int aWidth )
    {
        Bytes sOut;
        PutOrdered( sOut, aValue, aWidth, mBig );
        return item( sOut );
    }
    // The 2-byte length and the characters are two separate items. The length can therefore be the
    // last thing in one chunk while the characters open the next, which a reader has to cope with.
    LpPayload & text( const std::string & aText )
    {
        integer( aText.size(), 2 );
        return item( Bytes( aText.begin(), aText.end() ) );
    }
    // Writes one member as the replies carry it: name, host, port, home. That is seven items, so a
    // chunk boundary may fall inside a member. The member count in front of the members is written
    // by the caller, which lets tests state a false one.
    LpPayload & member( const std::string & aName, const std::string & aHost, uint16_t aPort,
                        const std::string & aHome )
    {
        return text( aName ).text( aHost ).integer( aPort, 2 ).text( aHome );
    }

    // Must match the aBig given to MakeDatagram for the same payload, because the flag byte in the
    // header tells the reader how to decode these integers.
    bool               mBig;
    std::vector<Bytes> mChunks;
};

// Header fields a test may vary. The defaults describe a GET_SERVICE reply of version 1.1.1 that
// is complete in one fragment, so a test sets only what it is about, and in practice at least the
// sequence.
struct Datagram
{
    uint64_t mSequence = 0;
    // Fragments are numbered from 1. The number has 15 bits in the header, so 0x7FFF is the
    // highest; a larger value would run into the last-fragment bit.
    uint16_t mFragment = 1;
    bool     mLast = true;
    int16_t  mType = 13;
    int16_t  mPatch = 1;
    // Stays 99 in every reply built here, whatever session id the request carried, so the replies
    // that tests expect to be accepted are accepted with it.
    int64_t  mSession = 99;
};

// Lays out one datagram byte by byte, independently of the layer's own writer, so that an error
// shared by the layer's writer and reader would still show up. The length field counts the payload
// alone, without header or padding.
Bytes MakeDatagram( bool aBig, const Datagram & aHead, const Bytes & aPayload )
{
    Bytes sOut;
    // The flag is a single byte and so can be read before the byte order is known: 0x00 announces
    // big-endian fields, 0xFF little-endian ones.
    sOut.push_back( aBig ? 0x00 : 0xFF );
    PutOrdered( sOut, 1, 2, aBig );
    PutOrdered( sOut, 1, 2, aBig );
    // The signed fields are cast to their unsigned type of the same width first, so that a
    // negative value is not sign-extended to 64 bits on its way into PutOrdered.
    PutOrdered( sOut, (uint16_t)aHead.mPatch, 2, aBig );
    PutOrdered( sOut, (uint16_t)aHead.mType, 2, aBig );
    PutOrdered( sOut, aPayload.size(), 2, aBig );
    PutOrdered( sOut, (uint64_t)aHead.mSession, 8, aBig );
    // Bit 63 marks the last fragment, bits 48 to 62 hold the fragment number and the low 48 bits
    // the sequence. Last fragment 1 of sequence 5 gives 0x8001000000000005. The mask keeps a
    // sequence that went below zero or beyond 48 bits out of the upper fields.
    PutOrdered( sOut, ( (uint64_t)( aHead.mLast ? 1 : 0 ) << 63 ) | ( (uint64_t)aHead.mFragment << 48 )
                | ( aHead.mSequence & 0xFFFFFFFFFFFFULL ), 8, aBig );
    sOut.insert( sOut.end(), aPayload.begin(), aPayload.end() );
    // No datagram is shorter than 32 bytes. An empty message has 27 and gets 5 zero bytes, which
    // the length field does not count, so a reader must stop at the stated length and not at the
    // datagram's end.
    while( sOut.size() < 32 )
    {
        sOut.push_back( 0 );
    }
    return sOut;
}

/* One datagram of a reply: chunk 0 of the payload, or no payload at all. */
struct FragmentStep
{
    uint16_t mFragment;
    bool     mLast;
    // True sends a header with payload length 0, padded to 32 bytes. The fragment still has its
    // number and has to be counted by the reassembly.
    bool     mEmpty;
};

// Counterpart of PutOrdered for checking captured datagrams. Bytes 01 02 read as width 2 give
// 0x0102 when aBig is set and 0x0201 otherwise. The caller makes sure that aOffset + aWidth bytes
// are there, which is why the tests assert the size first.
uint64_t GetOrdered( const Bytes & aData, size_t aOffset, int aWidth, bool aBig )
{
    uint64_t sValue = 0;
    for( int i = 0; i < aWidth; i++ )
    {
        int sShift = aBig ? ( aWidth - 1 - i ) * 8 : i * 8;
        // The byte is widened before the shift because shifts go up to 56 bits, more than an int
        // can hold.
        sValue |= (uint64_t)aData[aOffset + i] << sShift;
    }
    return sValue;
}

// Opens a UDP socket on a loopback port chosen by the kernel and reports the address through
// aAddr, with the port in network byte order. Letting the kernel choose allows several tests to
// run side by side without agreeing on ports. The caller closes the descriptor.
int OpenUdp( sockaddr_in * aAddr )
{
    int sFd = socket( AF_INET, SOCK_DGRAM, 0 );
    sockaddr_in sAddr{};
    socklen_t   sLength = sizeof( sAddr );

    sAddr.sin_family = AF_INET;
    sAddr.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    // The port in sAddr is still 0 from the initialisation, which asks for any free one; only
    // getsockname afterwards tells which it became.
    bind( sFd, (sockaddr *)&sAddr, sizeof( sAddr ) );
    getsockname( sFd, (sockaddr *)aAddr, &sLength );
    // A receive gives up after 5 seconds, so a request that never arrives makes a test fail
    // instead of hanging it.
    timeval sWait{ 5, 0 };
    setsockopt( sFd, SOL_SOCKET, SO_RCVTIMEO, &sWait, sizeof( sWait ) );
    return sFd;
}

/* Another socket of 127.0.0.1: whatever it sends is not the service's. */
int OpenStranger()
{
    sockaddr_in sAddr;

    // The address is dropped because nobody sends to this socket. The kernel gives it a port of
    // its own, and that port is what sets it apart from the service.
    return OpenUdp( &sAddr );
}

/* A client endpoint and a location service on two UDP sockets of 127.0.0.1. */
class LocatorTest : public ::testing::TestWithParam<bool>
{
protected:
    // Builds from the bottom up: error stack, allocator, context, handle on top of both, then the
    // service socket whose address the handle needs as its peer. A failed ASSERT leaves SetUp and
    // the test body is skipped, but googletest still runs TearDown.
    void SetUp() override
    {
        ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateDynamicAllocator( &mAllocator, 1 << 20, 8 << 10, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( stlInitializeContext( &mContext, STL_IO_KIND_SOCKET, STL_AF_INET, STL_SOCK_DGRAM, 0,
                                         STL_FALSE, 0, "127.0.0.1", 0, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( cmlInitializeLpHandle( &mHandle, &mContext, &mAllocator, 1, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( stlSetSocketOption( mContext.mSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_NONBLOCK, 1,
                                       &mErrorStack ), STL_SUCCESS );
        /* room for a whole burst of fragments, as the service sends them at once */
        ASSERT_EQ( stlSetSocketOption( mContext.mSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_RCVBUF, 1 << 20,
                                       &mErrorStack ), STL_SUCCESS );
        // The context was opened with port 0, so the client's real port has to be asked for.
        // reply() sends to this address, as the test's service does not take it from the incoming
        // datagram.
        socklen_t sLength = sizeof( mClientAddr );
        getsockname( mContext.mSocket, (sockaddr *)&mClientAddr, &sLength );

        mService = OpenUdp( &mServiceAddr );
        stlSockAddr sPeer;
        // getsockname leaves the port in network byte order, while the number passed along with
        // the address text is in host order, hence ntohs.
        ASSERT_EQ( stlSetSockAddr( &sPeer, STL_AF_INET, "127.0.0.1", ntohs( mServiceAddr.sin_port ), NULL,
                                   &mErrorStack ), STL_SUCCESS );
        cmlSetLpPeerAddr( &mHandle, &sPeer );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1 << 16, 1 << 16, &mErrorStack ), STL_SUCCESS );
    }

    // Takes things down in the reverse of their dependence: the handle goes first, while the
    // context and allocator it was initialised with still exist. EXPECT instead of ASSERT lets the
    // remaining resources be released even if the handle reports an error.
    void TearDown() override
    {
        EXPECT_EQ( cmlFinalizeLpHandle( &mHandle, &mErrorStack ), STL_SUCCESS );
        stlFinalizeContext( &mContext, &mErrorStack );
        stlDestroyDynamicAllocator( &mAllocator, &mErrorStack );
        stlDestroyRegionAllocator( &mRegion );
        close( mService );
    }

    // The test parameter: true when the replies are big-endian. It governs only what the test's
    // service sends; requests are checked against the flag 0xFF in both runs.
    bool big() const { return GetParam(); }

    // Takes the next datagram at the service's socket. The buffer is larger than any UDP datagram
    // over IPv4, so nothing is cut off. A timeout or error yields an empty vector, which the size
    // checks of the callers then report.
    Bytes serviceReceive()
    {
        Bytes   sData( 65536 );
        ssize_t sCount = recv( mService, sData.data(), sData.size(), 0 );
        sData.resize( sCount < 0 ? 0 : sCount );
        return sData;
    }

    // Sends to the client from the service's socket, or from another descriptor when aFrom is not
    // negative. The sender's address is all that distinguishes a forged answer from a real one
    // here.
    void reply( const Bytes & aDatagram, int aFrom = -1 )
    {
        sendto( aFrom < 0 ? mService : aFrom, aDatagram.data(), aDatagram.size(), 0,
                (sockaddr *)&mClientAddr, sizeof( mClientAddr ) );
    }

    /* The datagrams of a whole reply to the request last sent. */
    std::vector<Bytes> replyDatagrams( const LpPayload & aPayload, int16_t aType )
    {
        std::vector<Bytes> sOut;
        Datagram           sHead;
        sHead.mType = aType;
        // A reply carries the request's sequence plus one. The handle's sequence moves on when a
        // request is sent, so this must run after the request was written; otherwise the datagrams
        // would answer the previous one.
        sHead.mSequence = mHandle.mCommandSequence + 1;
        // Builds the datagrams without sending them, so a test can reorder, repeat or drop them.
        // All fragments share one sequence; only the number and the last bit differ.
        for( size_t i = 0; i < aPayload.mChunks.size(); i++ )
        {
            sHead.mFragment = (uint16_t)( i + 1 );
            sHead.mLast = ( i + 1 == aPayload.mChunks.size() );
            sOut.push_back( MakeDatagram( big(), sHead, aPayload.mChunks[i] ) );
        }
        return sOut;
    }

    int64_t lastCode() { return stlGetLastErrorCode( &mErrorStack ); }

    /* The datagrams aSteps name, answering the request last sent. */
    void replyFragments( const std::vector<FragmentStep> & aSteps, int16_t aType, const LpPayload & aPayload )
    {
        for( const FragmentStep & sStep : aSteps )
        {
            Datagram sHead;
            sHead.mType = aType;
            // Every step answers the same request, so the steps differ only in fragment number,
            // last bit and whether chunk 0 is attached. Only chunk 0 is ever sent, so payloads
            // used here must fit one chunk.
            sHead.mSequence = mHandle.mCommandSequence + 1;
            sHead.mFragment = sStep.mFragment;
            sHead.mLast = sStep.mLast;
            reply( MakeDatagram( big(), sHead, sStep.mEmpty ? Bytes() : aPayload.mChunks[0] ) );
        }
    }

    /* Points the readers at a payload of one chunk that the test holds, as the serving side places a request. */
    void placePayload( LpPayload & aPayload )
    {
        Bytes & sChunk = aPayload.mChunks[0];
        // The stream is described by its start, its capacity and the end of the valid bytes. The
        // bytes are not handed over: aPayload has to outlive the reads, and the tests set
        // mPayloadBuffer back to null before it goes out of scope.
        cmlSetLpPayloadStream( &mHandle, (stlChar *)sChunk.data(), sChunk.size(),
                               (stlChar *)sChunk.data() + sChunk.size() );
        // The payload alone does not tell its byte order. Normally the header's flag byte does,
        // and as no header is read here it has to be set by hand.
        cmlSetLpReadEndian( &mHandle, big() ? 0x00 : 0xFF );
    }

    /* Reads the error result that aPayload holds onto a fresh aStack. */
    stlStatus readErrorResult( LpPayload & aPayload, stlErrorStack * aStack, cmpCursor * aCursor )
    {
        placePayload( aPayload );
        STL_INIT_ERROR_STACK( aStack );
        cmpBeginReadLp( &mHandle, aCursor );
        return cmpReadLpErrorResult( &mHandle, aCursor, aStack );
    }

    /* A GET_SERVICE request for SVC, taken in by the service; the stack is fresh for the answer. */
    void askForService()
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( cmlWriteGetServiceRequest( &mHandle, "SVC", &mErrorStack ), STL_SUCCESS );
        // The request is only drained. Left in the socket, it would be what the next
        // serviceReceive() returns.
        serviceReceive();
    }

    /* What the GET_SERVICE reader hands out. */
    struct ServiceAnswer
    {
        // Starting from zero and null lets tests of refused replies see that the reader handed out
        // nothing. On success the arrays come from the region given to the reader and have
        // fixed-width rows: 128 bytes for a name or host, 1024 for a home. Member i's home is at
        // mHomes + i * 1024.
        stlInt64    mCount = 0;
        stlChar   * mNames = nullptr;
        stlChar   * mHosts = nullptr;
        stlUInt16 * mPorts = nullptr;
        stlChar   * mHomes = nullptr;
    };

    // Gathers the fragments of the reply and decodes them in one call. The replies are already
    // queued on the client's socket when it runs, so the order of the reply() calls is the order
    // in which the reader meets them.
    stlStatus readServiceAnswer( ServiceAnswer & aAnswer )
    {
        return cmlReadGetServiceResponse( &mHandle, &mRegion, &aAnswer.mCount, &aAnswer.mNames, &aAnswer.mHosts,
                                          &aAnswer.mPorts, &aAnswer.mHomes, &mErrorStack );
    }

    stlErrorStack       mErrorStack;
    stlDynamicAllocator mAllocator;
    stlContext          mContext;
    cmlLpHandle         mHandle;
    stlRegionMem        mRegion;
    sockaddr_in         mClientAddr{};
    sockaddr_in         mServiceAddr{};
    int                 mService = -1;
};

// Runs every TEST_P of the fixture twice, with little-endian and with big-endian replies, and
// names the runs, as a plain true or false suffix would say little in a test report.
INSTANTIATE_TEST_SUITE_P( ByteOrder, LocatorTest, ::testing::Values( false, true ),
                          []( const ::testing::TestParamInfo<bool> & aInfo )
                          { return std::string( aInfo.param ? "BigEndianReplies" : "NativeReplies" ); } );

// Sends one message per case and compares the captured bytes with a header put together here.
// Sizes follow from header + 2-byte length + text: 27 + 2 + 3 = 32 for SVC, 27 + 2 + 10 = 39 for
// member-one. The empty message has 27 bytes and is padded to 32.
TEST_P( LocatorTest, RequestsLeaveAsOneDatagramWithTheirExactHeader )
{
    struct Case
    {
        const char * mName;
        int16_t      mType;
        const char * mText;   /* null: an empty message */
        size_t       mSize;
    };
    const Case sCases[] = {
        { "GET_SERVICE", 13, "SVC", 32 },
        { "MEMBER_LOCATION", 1, "member-one", 39 },
        { "empty message", 14, nullptr, 32 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        int64_t sBefore = cmlGetLpCommandSequence( &mHandle );
        if( sCase.mType == 13 )
        {
            ASSERT_EQ( cmlWriteGetServiceRequest( &mHandle, sCase.mText, &mErrorStack ), STL_SUCCESS );
        }
        else if( sCase.mType == 1 )
        {
            ASSERT_EQ( cmlWriteMemberLocationRequest( &mHandle, sCase.mText, &mErrorStack ), STL_SUCCESS );
        }
        else
        {
            // No request writer is used here: with only the command type set and no payload
            // written, the send itself has to produce a valid datagram.
            mHandle.mCommandType = sCase.mType;
            ASSERT_EQ( cmgSendToLp( &mHandle, &mErrorStack ), STL_SUCCESS );
        }
        Bytes sData = serviceReceive();
        ASSERT_EQ( sData.size(), sCase.mSize );
        // Each message sent takes the next sequence number, and the header must carry the number
        // after the step, sBefore + 1.
        EXPECT_EQ( cmlGetLpCommandSequence( &mHandle ), sBefore + 1 );

        // The flag for little-endian, then version 1, 1, 1, each low byte first.
        Bytes sExpected = HexBytes( "FF 0100 0100 0100" );
        PutOrdered( sExpected, (uint16_t)sCase.mType, 2, false );
        size_t sLength = sCase.mText == nullptr ? 0 : 2 + strlen( sCase.mText );
        PutOrdered( sExpected, sLength, 2, false );
        PutOrdered( sExpected, (uint64_t)mHandle.mSessionId, 8, false );
        // Bit 63 and fragment number 1: a message that fits one datagram is at the same time its
        // first and its last fragment.
        PutOrdered( sExpected, ( 1ULL << 63 ) | ( 1ULL << 48 ) | (uint64_t)( sBefore + 1 ), 8, false );
        if( sCase.mText != nullptr )
        {
            PutOrdered( sExpected, strlen( sCase.mText ), 2, false );
            sExpected.insert( sExpected.end(), sCase.mText, sCase.mText + strlen( sCase.mText ) );
        }
        // Only as many bytes as were expected are compared. For the empty message that leaves out
        // the 5 padding bytes, whose presence the size check has already covered.
        EXPECT_EQ( ToHex( Bytes( sData.begin(), sData.begin() + sExpected.size() ) ), ToHex( sExpected ) );
    }
}

TEST_P( LocatorTest, FirstSequenceIsNotAFixedNumber )
{
    cmlLpHandle sOther;
    // The second handle is put on the same context and allocator as the first. It is finalized in
    // the test itself, before TearDown takes both away.
    ASSERT_EQ( cmlInitializeLpHandle( &sOther, &mContext, &mAllocator, 0, &mErrorStack ), STL_SUCCESS );
    /* two handles drawing the same 47-bit start is a one in 10^14 event */
    EXPECT_NE( cmlGetLpCommandSequence( &sOther ), cmlGetLpCommandSequence( &mHandle ) );
    EXPECT_EQ( cmlFinalizeLpHandle( &sOther, &mErrorStack ), STL_SUCCESS );
}

/* 40,000 bytes of int64 items after a 3-byte lead: the item that would start 5 bytes before a
 * chunk's end starts the next datagram, which alone carries the last-fragment bit. */
TEST_P( LocatorTest, LongMessageIsCutIntoFragmentsWithoutSplittingAnItem )
{
    cmpCursor sCursor;
    const int sItems = 5000;

    // The type is set on the handle, not written to the payload; the header of each datagram is
    // made from it.
    mHandle.mCommandType = 2;
    cmpBeginWriteLp( &mHandle, &sCursor );
    // The 2-byte and 1-byte items shift the int64 items off any multiple of 8, so the chunk cannot
    // be filled exactly and the room rule has to act.
    ASSERT_EQ( cmpWriteLpInt16( &mHandle, &sCursor, 0x0102, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( cmpWriteLpInt8( &mHandle, &sCursor, 7, &mErrorStack ), STL_SUCCESS );
    for( int i = 0; i < sItems; i++ )
    {
        ASSERT_EQ( cmpWriteLpInt64( &mHandle, &sCursor, 0x1122334455667700LL + i, &mErrorStack ), STL_SUCCESS );
    }
    cmpEndWriteLp( &mHandle, &sCursor );
    ASSERT_EQ( cmgSendToLp( &mHandle, &mErrorStack ), STL_SUCCESS );

    Bytes sFirst = serviceReceive();
    Bytes sSecond = serviceReceive();
    /* (32741 - 3) / 8 = 4092 items fit, leaving 2 bytes; 32741 - 2 = 32739 carried */
    ASSERT_EQ( sFirst.size(), (size_t)( kHeader + 32739 ) );
    // 5000 - 4092 = 908 items remain for the second datagram: 27 + 908 * 8 = 7291 bytes.
    ASSERT_EQ( sSecond.size(), (size_t)( kHeader + ( sItems - 4092 ) * 8 ) );
    uint64_t sWord1 = GetOrdered( sFirst, 19, 8, false );
    uint64_t sWord2 = GetOrdered( sSecond, 19, 8, false );
    EXPECT_EQ( sWord1 >> 63, 0u );
    EXPECT_EQ( ( sWord1 >> 48 ) & 0x7FFF, 1u );
    EXPECT_EQ( sWord2 >> 63, 1u );
    EXPECT_EQ( ( sWord2 >> 48 ) & 0x7FFF, 2u );
    // The sequence belongs to the message, not to the datagram. This is what lets a receiver tell
    // which fragments belong together.
    EXPECT_EQ( sWord1 & 0xFFFFFFFFFFFFULL, sWord2 & 0xFFFFFFFFFFFFULL );
    EXPECT_EQ( GetOrdered( sFirst, 9, 2, false ), 32739u );
    // Item 4092, counted from 0, opens the second payload whole. A split item would put other
    // bytes here.
    EXPECT_EQ( GetOrdered( sSecond, kHeader, 8, false ), 0x1122334455667700ULL + 4092 );
    // After the last fragment the count must be back at 0, or the next message on this handle
    // would go on with this one's numbering.
    EXPECT_EQ( mHandle.mFragmentCount, 0 );
}

TEST_P( LocatorTest, GetServiceReplyAcrossTwoFragmentsReadsEveryMemberAndUnsignedPorts )
{
    LpPayload sPayload( big() );
    // The count says how many members follow, across all chunks. With homes of 1,000 bytes the
    // payload has 8 + 10 * 1012 + 30 * 1014 = 40,548 bytes, which needs two chunks.
    sPayload.integer( 40, 8 );
    for( int i = 0; i < 40; i++ )
    {
        sPayload.member( "M" + std::to_string( i ), "h" + std::to_string( i ), (uint16_t)( 40000 + i ),
                         "/" + std::string( 999, 'd' ) );
    }
    ASSERT_EQ( sPayload.mChunks.size(), 2u );

    ASSERT_EQ( cmlWriteGetServiceRequest( &mHandle, "BIG", &mErrorStack ), STL_SUCCESS );
    serviceReceive();
    std::vector<Bytes> sDatagrams = replyDatagrams( sPayload, 13 );
    /* out of order and the first one twice */
    reply( sDatagrams[1] );
    reply( sDatagrams[0] );
    reply( sDatagrams[0] );

    ServiceAnswer sAnswer;
    ASSERT_EQ( readServiceAnswer( sAnswer ), STL_SUCCESS ) << stlGetLastErrorMessage( &mErrorStack );
    ASSERT_EQ( sAnswer.mCount, 40 );
    EXPECT_STREQ( sAnswer.mNames + 39 * 128, "M39" );
    EXPECT_STREQ( sAnswer.mHosts + 20 * 128, "h20" );
    // Ports from 40000 up exceed the signed 16-bit range; read as signed, 40039 would come back as
    // -25497.
    EXPECT_EQ( sAnswer.mPorts[39], 40039 );
    EXPECT_EQ( strlen( sAnswer.mHomes + 39 * 1024 ), 1000u );
}

/*
 * A GET_SERVICE reply is the service's answer whatever sequence it carries;
 * a stranger's datagram is not, even one with the awaited sequence.
 */
TEST_P( LocatorTest, GetServiceReplyIsTakenWhateverItsSequenceButOnlyFromTheService )
{
    struct Case
    {
        const char * mName;
        // An offset of -1 is the request's own sequence, since the base already includes the + 1.
        int64_t      mSequenceOffset;   /* to the request's + 1 */
        bool         mStrangerFirst;    /* a forged answer from another socket comes first */
    };
    const Case sCases[] = {
        { "the request's + 1", 0, false },
        { "the request's own", -1, false },
        { "far ahead", 1000, false },
        { "far behind", -1000, false },
        { "stranger with the awaited sequence first", 0, true },
        { "stranger first, service echoes the request's", -1, true },
    };
    int sStrangerFd = OpenStranger();

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        askForService();
        Datagram sHead;
        if( sCase.mStrangerFirst == true )
        {
            // The forged answer is well formed and differs in host and port, so the checks at the
            // end show whose answer was taken and not merely that one was.
            LpPayload sForged( big() );
            sForged.integer( 1, 8 ).member( "M1", "forged", 1, "" );
            sHead.mSequence = mHandle.mCommandSequence + 1;
            reply( MakeDatagram( big(), sHead, sForged.mChunks[0] ), sStrangerFd );
        }
        LpPayload sPayload( big() );
        sPayload.integer( 1, 8 ).member( "M1", "127.0.0.1", 40001, "/db" );
        // The mask wraps the result into the 48-bit range. Without it, a sequence that started
        // below 1000 would go negative in the far-behind case.
        sHead.mSequence = ( mHandle.mCommandSequence + 1 + sCase.mSequenceOffset ) & 0xFFFFFFFFFFFFLL;
        reply( MakeDatagram( big(), sHead, sPayload.mChunks[0] ) );

        ServiceAnswer sAnswer;
        ASSERT_EQ( readServiceAnswer( sAnswer ), STL_SUCCESS ) << stlGetLastErrorMessage( &mErrorStack );
        ASSERT_EQ( sAnswer.mCount, 1 );
        EXPECT_STREQ( sAnswer.mHosts, "127.0.0.1" );
        EXPECT_EQ( sAnswer.mPorts[0], 40001 );
    }
    close( sStrangerFd );
}

/* Replies to GET_SERVICE that must not be taken, each with the error it gives. */
TEST_P( LocatorTest, BadRepliesAreRefusedWithTheirError )
{
    struct Case
    {
        const char * mName;
        int          mSequenceOffset;   /* to the request's + 1 */
        int16_t      mPatch;
        int64_t      mCount;
        std::string  mHost;
        int          mExpected;
    };
    // Each case breaks one thing only. 24001 stands for the wrong version, 24006 for lengths and
    // counts. A host of 128 bytes leaves no room for the NUL in a 128-byte row. The last count,
    // 2^62, times 128 bytes a row is 2^69, which is 0 in 64 bits, so a check made on the product
    // would let it through.
    const Case sCases[] = {
        { "version 1.1.2", 0, 2, 1, "h", 24001 },
        { "host of 128 bytes", 0, 1, 1, std::string( 128, 'h' ), 24006 },
        { "count beyond the message", 0, 1, 1000000, "h", 24006 },
        { "count that overflows a size", 0, 1, INT64_C( 0x4000000000000000 ), "h", 24006 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        askForService();
        LpPayload sPayload( big() );
        sPayload.integer( (uint64_t)sCase.mCount, 8 ).member( "M", sCase.mHost, 1, "" );
        Datagram sHead;
        sHead.mSequence = mHandle.mCommandSequence + 1 + sCase.mSequenceOffset;
        sHead.mPatch = sCase.mPatch;
        reply( MakeDatagram( big(), sHead, sPayload.mChunks[0] ) );

        ServiceAnswer sAnswer;
        EXPECT_EQ( readServiceAnswer( sAnswer ), STL_FAILURE );
        EXPECT_EQ( lastCode(), sCase.mExpected );
    }
}

/* Datagrams around a two-fragment GET_SERVICE reply that the reassembly must see through. */
TEST_P( LocatorTest, ReassemblyIgnoresStrangersStaleAndBadFragments )
{
    struct Step
    {
        int      mSequenceOffset;   /* to the request's + 1 */
        uint16_t mFragment;
        bool     mLast;
        // -1 sends ten bytes of 7F instead of a chunk. Taken as the start of the reply, they would
        // give a member count of 0x7F7F7F7F7F7F7F7F in either byte order, so a test cannot pass
        // with garbage accepted.
        int      mChunk;            /* which chunk of the reply, -1: garbage */
        bool     mFromStranger;
    };
    struct Case
    {
        const char *      mName;
        std::vector<Step> mSteps;
    };
    // Each case still delivers both real fragments, and the read has to succeed. The garbage
    // carries something that disqualifies it: an older sequence, fragment number 0, a number past
    // the known last fragment, or a foreign sender. Number 65 is beyond the cap but belongs to an
    // older message, so it must be ignored and not end the read.
    const Case sCases[] = {
        { "in order", { { 0, 1, false, 0, false }, { 0, 2, true, 1, false } } },
        { "reversed and duplicated", { { 0, 2, true, 1, false }, { 0, 2, true, 1, false }, { 0, 1, false, 0, false } } },
        { "stale sequence inside the reassembly",
          { { 0, 1, false, 0, false }, { -1, 2, true, -1, false }, { 0, 2, true, 1, false } } },
        { "newer sequence starts over", { { -1, 1, false, -1, false }, { 0, 1, false, 0, false }, { 0, 2, true, 1, false } } },
        { "fragment 0", { { 0, 0, false, -1, false }, { 0, 1, false, 0, false }, { 0, 2, true, 1, false } } },
        { "an older message's fragment beyond the cap",
          { { 0, 1, false, 0, false }, { -1, 65, false, -1, false }, { 0, 2, true, 1, false } } },
        { "same port on another socket is a stranger",
          { { 0, 1, false, -1, true }, { 0, 1, false, 0, false }, { 0, 2, true, 1, false } } },
        { "fragment beyond the last one", { { 0, 2, true, 1, false }, { 0, 3, false, -1, false }, { 0, 1, false, 0, false } } },
    };

    LpPayload sPayload( big() );
    // 42 members: M1 in the first chunk, M2 in the second, 40 alike in between. After the count
    // and M1, 31,714 bytes are free; 31 members of 1,010 bytes leave 404. Member 32 then puts its
    // name, host, port and home length into the first chunk and its 1,000 home bytes into the
    // second, so the reader must cross the boundary inside a member.
    sPayload.integer( 42, 8 ).member( "M1", "127.0.0.1", 47113, std::string( 1000, 'a' ) );
    for( int i = 0; i < 40; i++ )
    {
        sPayload.member( "N", "h", 1, std::string( 1000, 'b' ) );
    }
    sPayload.member( "M2", "127.0.0.2", 65535, "/last" );
    ASSERT_EQ( sPayload.mChunks.size(), 2u );
    int sStrangerFd = OpenStranger();

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        askForService();
        for( const Step & sStep : sCase.mSteps )
        {
            Datagram sHead;
            sHead.mSequence = mHandle.mCommandSequence + 1 + sStep.mSequenceOffset;
            sHead.mFragment = sStep.mFragment;
            sHead.mLast = sStep.mLast;
            Bytes sGarbage = HexBytes( "7F7F7F7F7F7F7F7F 7F7F" );
            // The stranger has the service's IP address and a different port, so the sender check
            // must compare both.
            reply( MakeDatagram( big(), sHead, sStep.mChunk < 0 ? sGarbage : sPayload.mChunks[sStep.mChunk] ),
                   sStep.mFromStranger ? sStrangerFd : -1 );
        }
        ServiceAnswer sAnswer;
        ASSERT_EQ( readServiceAnswer( sAnswer ), STL_SUCCESS ) << stlGetLastErrorMessage( &mErrorStack );
        ASSERT_EQ( sAnswer.mCount, 42 );
        // Rows 0, 40 and 41 are looked at because they come from both chunks; fragments joined in
        // the wrong order could not give all three.
        EXPECT_STREQ( sAnswer.mNames, "M1" );
        EXPECT_EQ( sAnswer.mPorts[0], 47113 );
        EXPECT_STREQ( sAnswer.mHomes + 40 * 1024, std::string( 1000, 'b' ).c_str() );
        EXPECT_STREQ( sAnswer.mNames + 41 * 128, "M2" );
        EXPECT_STREQ( sAnswer.mHosts + 41 * 128, "127.0.0.2" );
        EXPECT_EQ( sAnswer.mPorts[41], 65535 );
    }
    close( sStrangerFd );
}

/* A lost fragment is never made up for by duplicates of the others: the wait runs out. */
TEST_P( LocatorTest, DroppedFragmentWithDuplicatesNeverCompletes )
{
    LpPayload sPayload( big() );
    sPayload.integer( 1, 8 ).member( "M1", "h", 1, std::string( 1000, 'a' ) );
    for( int i = 0; i < 40; i++ )
    {
        sPayload.member( "N", "h", 1, std::string( 1000, 'b' ) );
    }
    ASSERT_EQ( sPayload.mChunks.size(), 2u );
    askForService();
    std::vector<Bytes> sDatagrams = replyDatagrams( sPayload, 13 );
    // The last fragment arrives three times and fragment 1 never. A reader that counted datagrams
    // would think two fragments complete; it has to keep track of the distinct numbers.
    reply( sDatagrams[1] );
    reply( sDatagrams[1] );
    reply( sDatagrams[1] );

    // This test waits out the whole timeout in both runs, so it is shorter than the 2000000 used
    // where the timeout is only a fallback.
    cmlSetLpTimeout( &mHandle, 300000 );
    ServiceAnswer sAnswer;
    EXPECT_EQ( readServiceAnswer( sAnswer ), STL_FAILURE );
    EXPECT_EQ( lastCode(), 24000 );
}

/*
 * A fragment number above what the client takes (64) from the reply being
 * gathered is refused with 24001 when it arrives, not waited out.
 */
TEST_P( LocatorTest, ReplyBeyondTheFragmentCapIsRefusedAtOnce )
{
    struct Case
    {
        const char *              mName;
        std::vector<FragmentStep> mSteps;
    };
    // 65 is the first number beyond the cap, and 0x7FFF the largest that fits the 15-bit field.
    // The refusal must come with the first such fragment, whether or not others came before it and
    // whether or not it is the last.
    const Case sCases[] = {
        { "first datagram beyond the cap", { { 65, false, false } } },
        { "after fragment 1", { { 1, false, false }, { 65, false, false } } },
        { "the last fragment beyond the cap", { { 1, false, false }, { 65, true, false } } },
        { "the highest fragment number", { { 0x7FFF, true, false } } },
    };

    /* a failure to refuse ends in 24000, soon */
    cmlSetLpTimeout( &mHandle, 2000000 );
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        askForService();
        LpPayload sPayload( big() );
        sPayload.integer( 1, 8 ).member( "M1", "h", 1, "/d" );
        replyFragments( sCase.mSteps, 13, sPayload );
        ServiceAnswer sAnswer;
        EXPECT_EQ( readServiceAnswer( sAnswer ), STL_FAILURE );
        // 24001 and not 24000 is the point: the reader recognised the reply as too long and did
        // not just run out of time.
        EXPECT_EQ( lastCode(), 24001 );
        EXPECT_EQ( sAnswer.mCount, 0 );
    }
}

/*
 * A member location followed by empty fragments (the service flushed its
 * datagram before the last one) is one reply: every fragment is gathered,
 * in any order, duplicates once.
 */
TEST_P( LocatorTest, MemberLocationReplyWithEmptyFragmentsIsReassembled )
{
    struct Case
    {
        const char *              mName;
        std::vector<FragmentStep> mSteps;
    };
    // Only fragment 1 carries the location. The reader may not stop at it, as its last bit is not
    // set, nor at an empty last fragment that comes first. In the case with every fragment twice
    // the reply is complete at the third datagram, so the fourth may still be queued when the next
    // case starts; there it belongs to an older sequence.
    const Case sCases[] = {
        { "empty last fragment", { { 1, false, false }, { 2, true, true } } },
        { "empty last fragment first", { { 2, true, true }, { 1, false, false } } },
        { "every fragment twice", { { 1, false, false }, { 1, false, false }, { 2, true, true }, { 2, true, true } } },
        { "two empty fragments, out of order", { { 3, true, true }, { 1, false, false }, { 2, false, true } } },
    };
    // 1,023 bytes, the longest home that fits the 1024-byte buffer with its NUL.
    const std::string sHome = "/" + std::string( 1022, 'k' );

    cmlSetLpTimeout( &mHandle, 2000000 );
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( cmlWriteMemberLocationRequest( &mHandle, "M7", &mErrorStack ), STL_SUCCESS );
        serviceReceive();

        LpPayload sPayload( big() );
        sPayload.member( "M7", "127.0.0.7", 61000, sHome );
        replyFragments( sCase.mSteps, 1, sPayload );

        stlChar  sName[128];
        stlChar  sHost[128];
        stlChar  sHomeOut[1024];
        stlInt32 sPort = 0;
        ASSERT_EQ( cmlReadMemberLocationResponse( &mHandle, sName, 128, sHost, 128, &sPort, sHomeOut, 1024,
                                                  &mErrorStack ), STL_SUCCESS )
            << stlGetLastErrorMessage( &mErrorStack );
        EXPECT_STREQ( sName, "M7" );
        EXPECT_STREQ( sHost, "127.0.0.7" );
        // The port is handed out as a 32-bit integer here, so 61000 must come back positive.
        EXPECT_EQ( sPort, 61000 );
        EXPECT_EQ( std::string( sHomeOut ), sHome );
    }
}

/* No count of a reply is below zero: such a reply is a protocol error, not an empty answer. */
TEST_P( LocatorTest, NegativeMemberCountIsAProtocolError )
{
    const int64_t sCounts[] = { -1, INT64_MIN, -42 };

    for( int64_t sCount : sCounts )
    {
        SCOPED_TRACE( sCount );
        askForService();
        LpPayload sPayload( big() );
        sPayload.integer( (uint64_t)sCount, 8 ).member( "M1", "h", 1, "/d" );
        Datagram sHead;
        sHead.mSequence = mHandle.mCommandSequence + 1;
        reply( MakeDatagram( big(), sHead, sPayload.mChunks[0] ) );

        ServiceAnswer sAnswer;
        EXPECT_EQ( readServiceAnswer( sAnswer ), STL_FAILURE );
        // A negative count gives 24001, unlike a count too large for the message, which gives
        // 24006 in BadRepliesAreRefusedWithTheirError.
        EXPECT_EQ( lastCode(), 24001 );
        EXPECT_EQ( sAnswer.mCount, 0 );
        EXPECT_EQ( sAnswer.mNames, nullptr );
    }
}

/*
 * The status and count of an error result: 0 and 2 with a count of records;
 * a negative one would hide the service's errors, so it fails the read.
 */
TEST_P( LocatorTest, ErrorResultStatusAndCountAreChecked )
{
    struct Case
    {
        const char * mName;
        int8_t       mStatus;
        int8_t       mCount;     /* written when the status is positive */
        int          mExpected;  /* 0: success */
        int          mDepth;     /* records pushed on success */
    };
    // The result starts with a status byte, and a count byte follows only if the status is
    // positive. A count of 0 after status 2 is allowed and leaves the stack empty.
    const Case sCases[] = {
        { "no errors", 0, 0, 0, 0 },
        { "errors, one record", 2, 1, 0, 1 },
        { "errors, no record", 2, 0, 0, 0 },
        { "negative count", 2, -1, 24001, 0 },
        { "most negative count", 2, INT8_MIN, 24001, 0 },
        { "negative status", -2, 0, 24001, 0 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        LpPayload sPayload( big() );
        sPayload.integer( (uint8_t)sCase.mStatus, 1 );
        if( sCase.mStatus > 0 )
        {
            sPayload.integer( (uint8_t)sCase.mCount, 1 );
        }
        for( int i = 0; i < sCase.mCount; i++ )
        {
            // One record: a 4-byte value these tests do not check, the error code, the message
            // with a 4-byte length, and the detail with a 4-byte length, here 0. These lengths
            // have 4 bytes, unlike the 2-byte ones that text() writes. For a negative count the
            // loop adds no record.
            sPayload.integer( 0x12345, 4 ).integer( 24006, 4 ).integer( 2, 4 ).item( Bytes{ 'n', 'o' } );
            sPayload.integer( 0, 4 );
        }
        stlErrorStack sStack;
        cmpCursor     sCursor;
        stlStatus     sStatus = readErrorResult( sPayload, &sStack, &sCursor );
        if( sCase.mExpected == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS );
            EXPECT_EQ( stlGetErrorStackDepth( &sStack ), sCase.mDepth );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            // The refusal pushes exactly one error of its own, so nothing from the rejected result
            // may have reached the stack.
            EXPECT_EQ( stlGetErrorStackDepth( &sStack ), 1 );
            EXPECT_EQ( stlGetLastErrorCode( &sStack ), sCase.mExpected );
        }
        // sPayload ends with this iteration, so the handle must not keep pointing at its bytes.
        mHandle.mPayloadBuffer = nullptr;
    }
}

/* The data length of a failover query record must be one the message holds. */
TEST_P( LocatorTest, FailoverDataLengthIsCheckedAgainstTheMessage )
{
    struct Case
    {
        const char * mName;
        int32_t      mLength;
        int          mExpected;  /* 0: success */
    };
    const Case sCases[] = {
        { "the data's own length", 4, 0 },
        { "no data", 0, 0 },
        { "negative", -1, 24006 },
        { "most negative", INT32_MIN, 24006 },
        { "past the message", 5000, 24006 },
        { "more than a chunk", 40000, 24006 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        LpPayload sPayload( big() );
        // The length of the data stands early in the record, while the data itself comes only
        // after the remaining numbers and the node name. The reader has to remember the length
        // until then and check it against what is left.
        sPayload.integer( 88, 8 ).integer( 99, 2 ).integer( 1, 4 ).integer( 2, 4 );
        sPayload.integer( (uint32_t)sCase.mLength, 4 ).integer( 3, 4 ).integer( 4, 4 );
        sPayload.integer( 5, 8 ).integer( 6, 8 ).integer( 7, 8 ).text( "node" );
        // Bad lengths are paired with 4 real bytes of data, since a vector cannot be built with
        // the false size. The two integers after the data show whether the reader moved on by the
        // right amount.
        sPayload.item( Bytes( sCase.mExpected == 0 ? sCase.mLength : 4, 'z' ) ).integer( 8, 4 ).integer( 9, 4 );
        sPayload.integer( 0, 1 );
        placePayload( sPayload );

        stlInt64          s64 = 0;
        stlInt16          s16 = 0;
        cmlLpFailoverInfo sInfo{};
        STL_INIT_ERROR_STACK( &mErrorStack );
        stlStatus sStatus = cmlReadFailoverQueryResponse( &mHandle, &mRegion, &s64, &s16, &sInfo, &mErrorStack );
        if( sCase.mExpected == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << stlGetLastErrorMessage( &mErrorStack );
            // Comparing as a C string needs a NUL behind the data, also when the length is 0.
            EXPECT_EQ( std::string( sInfo.mData ), std::string( sCase.mLength, 'z' ) );
            // The last field of the record. It is 9 only if every field before it was read with
            // its proper width.
            EXPECT_EQ( sInfo.mInt32F, 9 );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( lastCode(), sCase.mExpected );
        }
        mHandle.mPayloadBuffer = nullptr;
    }
}

TEST_P( LocatorTest, MemberLocationReadsIntoTheCallersBuffers )
{
    struct Case
    {
        const char * mName;
        std::string  mHome;
        int          mSequenceOffset;
        int          mExpected;   /* 0: success */
    };
    // A home may have 1,023 bytes plus NUL in the 1024-byte buffer; one more gives 24006. A reply
    // with the request's own sequence gives 24007 here, whereas a GET_SERVICE reply is taken with
    // any sequence.
    const Case sCases[] = {
        { "home of 1023 bytes", std::string( 1023, 'x' ), 0, 0 },
        { "home of 1024 bytes", std::string( 1024, 'x' ), 0, 24006 },
        { "reply with the request's own sequence", "/db", -1, 24007 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( cmlWriteMemberLocationRequest( &mHandle, "M1", &mErrorStack ), STL_SUCCESS );
        Bytes sRequest = serviceReceive();
        // Offset 7 is the type field, 1 for MEMBER_LOCATION. It is read little-endian in both runs
        // because the parameter concerns replies only.
        EXPECT_EQ( GetOrdered( sRequest, 7, 2, false ), 1u );

        LpPayload sPayload( big() );
        sPayload.member( "M1", "127.0.0.1", 41203, sCase.mHome );
        Datagram sHead;
        sHead.mType = 1;
        sHead.mSequence = mHandle.mCommandSequence + 1 + sCase.mSequenceOffset;
        reply( MakeDatagram( big(), sHead, sPayload.mChunks[0] ) );

        stlChar  sName[128];
        stlChar  sHost[128];
        stlChar  sHome[1024];
        stlInt32 sPort = 0;
        stlStatus sStatus = cmlReadMemberLocationResponse( &mHandle, sName, 128, sHost, 128, &sPort, sHome, 1024,
                                                           &mErrorStack );
        if( sCase.mExpected == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << stlGetLastErrorMessage( &mErrorStack );
            EXPECT_STREQ( sName, "M1" );
            EXPECT_STREQ( sHost, "127.0.0.1" );
            EXPECT_EQ( sPort, 41203 );
            EXPECT_EQ( std::string( sHome ), sCase.mHome );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( lastCode(), sCase.mExpected );
        }
    }
}

/* An error result with two records comes back as two abort-level entries, oldest first;
 * a record whose length runs past the message is refused instead of trusted. */
TEST_P( LocatorTest, ErrorResultRoundTripsAndRefusesLengthsPastTheMessage )
{
    struct Case
    {
        const char * mName;
        uint32_t     mMessageLength;   /* 0: the text's own */
        int          mExpected;
    };
    // 5000 is more than the message holds, and 0xFFFFFFF0 is -16 as a signed 32-bit number.
    // Together they need a check at both ends of the range.
    const Case sCases[] = {
        { "two records", 0, 0 },
        { "message length past the end", 5000, 24006 },
        { "negative message length", 0xFFFFFFF0u, 24006 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        LpPayload sPayload( big() );
        // Status 2, then a count of 2 records. Only the first record's message length is varied,
        // so the bad cases fail before the second record is reached.
        sPayload.integer( 2, 1 ).integer( 2, 1 );
        sPayload.integer( 0x12345, 4 ).integer( 24006, 4 ).integer( sCase.mMessageLength ? sCase.mMessageLength : 5, 4 );
        sPayload.item( Bytes{ 'f', 'i', 'r', 's', 't' } ).integer( 0, 4 );
        sPayload.integer( 0x54321, 4 ).integer( 24007, 4 ).integer( 6, 4 );
        sPayload.item( Bytes{ 's', 'e', 'c', 'o', 'n', 'd' } ).integer( 3, 4 ).item( Bytes{ 'd', 'e', 't' } );
        stlErrorStack sStack;
        cmpCursor     sCursor;
        stlStatus     sStatus = readErrorResult( sPayload, &sStack, &sCursor );
        if( sCase.mExpected == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS );
            ASSERT_EQ( stlGetErrorStackDepth( &sStack ), 2 );
            stlInt16 sIterator = 0;
            stlErrorData * sFirst = stlGetFirstErrorData( &sStack, &sIterator );
            EXPECT_EQ( sFirst->mErrorLevel, STL_ERROR_LEVEL_ABORT );
            EXPECT_EQ( sFirst->mErrorCode, 24006 );
            EXPECT_STREQ( sFirst->mErrorMessage, "first" );
            stlErrorData * sSecond = stlGetNextErrorData( &sStack, &sIterator );
            EXPECT_STREQ( sSecond->mErrorMessage, "second" );
            EXPECT_STREQ( sSecond->mDetailErrorMessage, "det" );
            // Nothing may be left behind the last record, which shows that every length was
            // stepped over exactly.
            EXPECT_FALSE( cmpIsReadable( &mHandle, &sCursor ) );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( stlGetLastErrorCode( &sStack ), sCase.mExpected );
        }
        /* the reassembly buffer is the handle's again */
        mHandle.mPayloadBuffer = nullptr;
    }
}

TEST_P( LocatorTest, WrittenErrorResultReadsBack )
{
    stlErrorStack sOwn;
    STL_INIT_ERROR_STACK( &sOwn );
    // One error with a detail text and one without, so the writer has to handle the null detail as
    // well.
    stlPushError( STL_ERROR_LEVEL_ABORT, 24006, "detail one", &sOwn );
    stlPushError( STL_ERROR_LEVEL_ABORT, 24007, NULL, &sOwn );

    cmpCursor sCursor;
    mHandle.mCommandType = 4;
    cmpBeginWriteLp( &mHandle, &sCursor );
    ASSERT_EQ( cmpWriteLpErrorResult( &mHandle, &sCursor, &sOwn ), STL_SUCCESS );
    cmpEndWriteLp( &mHandle, &sCursor );
    ASSERT_EQ( cmgSendToLp( &mHandle, &mErrorStack ), STL_SUCCESS );
    Bytes sData = serviceReceive();
    ASSERT_GE( sData.size(), (size_t)kHeader + 2 );
    // Payload byte 0 is the status, byte 1 the number of records.
    EXPECT_EQ( sData[kHeader], 2 );
    EXPECT_EQ( sData[kHeader + 1], 2 );

    // Cuts the payload by the header's length field at offset 9 and not by the datagram's size, so
    // padding could not be read as part of the result.
    Bytes sPayload( sData.begin() + kHeader, sData.begin() + kHeader + GetOrdered( sData, 9, 2, false ) );
    cmlSetLpPayloadStream( &mHandle, (stlChar *)sPayload.data(), sPayload.size(),
                           (stlChar *)sPayload.data() + sPayload.size() );
    // The bytes come from the layer's own writer, so the flag is 0xFF in both runs, whatever the
    // parameter says.
    cmlSetLpReadEndian( &mHandle, 0xFF );
    stlErrorStack sRead;
    STL_INIT_ERROR_STACK( &sRead );
    cmpBeginReadLp( &mHandle, &sCursor );
    ASSERT_EQ( cmpReadLpErrorResult( &mHandle, &sCursor, &sRead ), STL_SUCCESS );
    ASSERT_EQ( stlGetErrorStackDepth( &sRead ), 2 );
    stlInt16 sIterator = 0;
    stlErrorData * sFirst = stlGetFirstErrorData( &sRead, &sIterator );
    EXPECT_EQ( sFirst->mErrorCode, 24006 );
    EXPECT_STREQ( sFirst->mDetailErrorMessage, "detail one" );
    // The message text was not given to stlPushError. It belongs to code 24006 and travels in the
    // record along with the code.
    EXPECT_STREQ( sFirst->mErrorMessage, "Invalid string length or buffer length" );
    mHandle.mPayloadBuffer = nullptr;
}

/* The most a socket may be granted as receive buffer; 0 when it cannot be told. */
int64_t KernelReceiveBufferMax()
{
    FILE *    sFile = fopen( "/proc/sys/net/core/rmem_max", "r" );
    long long sValue = 0;

    if( sFile == nullptr )
    {
        return 0;
    }
    if( fscanf( sFile, "%lld", &sValue ) != 1 )
    {
        sValue = 0;
    }
    fclose( sFile );
    return sValue;
}

/*
 * The client endpoint as the driver and the tool open it, against a
 * service socket of the test that sends a whole reply before the client
 * reads any of it, as a service on another machine would.
 */
class LocatorClientBurst : public ::testing::Test
{
protected:
    // The service socket is opened first, because the client needs its port. Unlike LocatorTest,
    // context, handle and socket options are left to cmlOpenLpClient, as these tests are about
    // what it sets up.
    void SetUp() override
    {
        ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        mService = OpenUdp( &mServiceAddr );
        ASSERT_EQ( cmlOpenLpClient( &mClient, "127.0.0.1", ntohs( mServiceAddr.sin_port ), &mErrorStack ),
                   STL_SUCCESS );
        /* a reply that is lost ends the read soon */
        cmlSetLpTimeout( &mClient.mHandle, 2000000 );
        // The region gets 1 << 22 where LocatorTest passes 1 << 16, because the answers are large:
        // 600 members take 600 * (128 + 128 + 2 + 1024) = 769,200 bytes of rows.
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1 << 16, 1 << 22, &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        EXPECT_EQ( cmlCloseLpClient( &mClient, &mErrorStack ), STL_SUCCESS );
        stlDestroyRegionAllocator( &mRegion );
        close( mService );
    }

    // Asks the kernel and not the client, so it shows what was granted. Linux reports twice the
    // size that was set, as it counts its own bookkeeping.
    int64_t grantedReceiveBuffer()
    {
        int       sValue = 0;
        socklen_t sLength = sizeof( sValue );
        getsockopt( mClient.mContext.mSocket, SOL_SOCKET, SO_RCVBUF, &sValue, &sLength );
        return sValue;
    }

    stlErrorStack mErrorStack;
    cmlLpClient   mClient;
    stlRegionMem  mRegion;
    sockaddr_in   mServiceAddr{};
    int           mService = -1;
};

/* The kernel grants up to its maximum, and this endpoint asks for the longest reply it takes. */
TEST_F( LocatorClientBurst, ReceiveBufferIsAskedForTheLongestReply )
{
    int64_t sMax = KernelReceiveBufferMax();
    if( sMax <= 0 )
    {
        GTEST_SKIP() << "the kernel's receive buffer maximum cannot be read here";
    }
    // Checks the constants against each other: raising the fragment cap or the datagram size
    // without the buffer size would fail here, whatever the kernel allows.
    EXPECT_GE( CML_LP_RECV_BUFFER_SIZE, CML_LP_MAX_REPLY_FRAGMENTS * CML_LP_DATAGRAM_SIZE );
    // The kernel silently caps a request at its maximum, so the smaller of the two is all that can
    // be demanded.
    EXPECT_GE( grantedReceiveBuffer(), std::min<int64_t>( CML_LP_RECV_BUFFER_SIZE, sMax ) );
}

/*
 * GET_SERVICE replies of many full datagrams, every one of them queued
 * before the client reads the first: each member arrives.
 */
TEST_F( LocatorClientBurst, ReplyOfManyFullDatagramsArrivesWhole )
{
    struct Case
    {
        const char * mName;
        int          mMembers;   /* 0: as many as the longest reply the client takes holds */
    };
    const Case sCases[] = {
        { "80 members with homes of 1,000 bytes", 80 },
        { "600 members with homes of 1,000 bytes", 600 },
        { "the longest reply the client takes", 0 },
    };
    const std::string sHome = "/" + std::string( 999, 'h' );
    /* what the kernel charges for one full datagram, with room to spare */
    const int64_t sCharge = CML_LP_DATAGRAM_SIZE + 2048;

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        int sMembers = sCase.mMembers;
        if( sMembers == 0 )
        {
            /* members are added until one spills into a chunk too many; it is left out */
            LpPayload sProbe( false );
            // Only widths matter for the probe: the count 0 and the port 1 take as much room as
            // the real values, so the probe fills its chunks exactly as the real payload will.
            sProbe.integer( 0, 8 );
            while( sProbe.mChunks.size() <= CML_LP_MAX_REPLY_FRAGMENTS )
            {
                sProbe.member( "M" + std::to_string( sMembers ), "10.1.2.3", 1, sHome );
                sMembers++;
            }
            // The loop ends after the member that opened the surplus chunk was counted, so taking
            // one off gives the largest number that fits.
            sMembers--;
        }
        LpPayload sPayload( false );
        sPayload.integer( sMembers, 8 );
        for( int i = 0; i < sMembers; i++ )
        {
            sPayload.member( "M" + std::to_string( i ), "10.1.2.3", (uint16_t)( 20000 + i ), sHome );
        }
        // The factor 2 mirrors the kernel, which doubles the size set and charges whole packets
        // against it. With 32,768-byte datagrams, the 80-member reply has 3 of them and is charged
        // 3 * 34,816 = 104,448 bytes. A case over the limit is passed over, as the kernel would
        // drop datagrams and the result would say nothing about the client.
        if( (int64_t)sPayload.mChunks.size() * sCharge > 2 * std::min<int64_t>( CML_LP_RECV_BUFFER_SIZE,
                                                                                 KernelReceiveBufferMax() ) )
        {
            /* beyond what this kernel may grant; such a reply can still be lost here */
            continue;
        }

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( cmlWriteGetServiceRequest( &mClient.mHandle, "WIDE", &mErrorStack ), STL_SUCCESS );
        sockaddr_in sClient{};
        socklen_t   sLength = sizeof( sClient );
        Bytes       sRequest( 65536 );
        // cmlOpenLpClient chose the client's port, so the service learns it from the request's
        // sender, as a real one does.
        ASSERT_GT( recvfrom( mService, sRequest.data(), sRequest.size(), 0, (sockaddr *)&sClient, &sLength ), 0 );

        Datagram sHead;
        sHead.mSequence = mClient.mHandle.mCommandSequence + 1;
        for( size_t i = 0; i < sPayload.mChunks.size(); i++ )
        {
            sHead.mFragment = (uint16_t)( i + 1 );
            sHead.mLast = ( i + 1 == sPayload.mChunks.size() );
            Bytes sData = MakeDatagram( false, sHead, sPayload.mChunks[i] );
            // The whole reply is sent before the client reads, so all of it has to wait in the
            // client's receive buffer. A short or failed send is ruled out here, which leaves a
            // later failure to the receiving side.
            ASSERT_EQ( sendto( mService, sData.data(), sData.size(), 0, (sockaddr *)&sClient, sizeof( sClient ) ),
                       (ssize_t)sData.size() );
        }

        stlInt64    sCount = 0;
        stlChar   * sNames = nullptr;
        stlChar   * sHosts = nullptr;
        stlUInt16 * sPorts = nullptr;
        stlChar   * sHomes = nullptr;
        ASSERT_EQ( cmlReadGetServiceResponse( &mClient.mHandle, &mRegion, &sCount, &sNames, &sHosts, &sPorts, &sHomes,
                                              &mErrorStack ), STL_SUCCESS )
            << sPayload.mChunks.size() << " datagrams: " << stlGetLastErrorMessage( &mErrorStack );
        ASSERT_EQ( sCount, sMembers );
        // Looks at about eight members spread over the reply: 80 / 7 = 11 gives 0, 11, up to 77.
        // The max keeps the step above 0 for fewer than seven members, and the last member is
        // checked on its own below.
        for( int i = 0; i < sMembers; i += std::max( 1, sMembers / 7 ) )
        {
            EXPECT_EQ( std::string( sNames + i * 128 ), "M" + std::to_string( i ) );
            EXPECT_EQ( sPorts[i], 20000 + i );
            EXPECT_EQ( std::string( sHomes + i * 1024 ), sHome );
        }
        EXPECT_EQ( std::string( sNames + ( sMembers - 1 ) * 128 ), "M" + std::to_string( sMembers - 1 ) );
        // Gives back the rows before the next, larger case. The arrays of this case may not be
        // used after it.
        STL_IGNORE( stlClearRegionMem( &mRegion ) );
    }
}

TEST( LocatorCommandNames, TableHasFifteenRowsAndNullOutside )
{
    // Covers both ends of the table: 14 is the last row, 15 and -1 lie outside, and 0 is inside
    // but has no name. The lookup has to answer null and not read past the table.
    const struct { int mType; const char * mName; } sCases[] = {
        { 0, nullptr }, { 1, "MEMBER_LOCATION" }, { 13, "GET_SERVICE" }, { 14, "LIST_SERVICE" },
        { 15, nullptr }, { -1, nullptr },
    };
    for( const auto & sCase : sCases )
    {
        const char * sName = cmlGetLpCommandString( sCase.mType );
        if( sCase.mName == nullptr )
        {
            EXPECT_EQ( sName, nullptr ) << sCase.mType;
        }
        else
        {
            EXPECT_STREQ( sName, sCase.mName ) << sCase.mType;
        }
    }
}

}  // namespace

namespace
{

/*
 * A client endpoint and a serving endpoint of this layer on 127.0.0.1: the
 * request goes through cmlRecvFromLp and the request reader, the answer
 * through the response writer and the client's reader.
 */
class LocatorRoundTrip : public ::testing::Test
{
protected:
    // Two contexts and two handles share one allocator, one region and one error stack. Only the
    // client gets a peer address here; the server's is set by Serve() from the sender of each
    // request.
    void SetUp() override
    {
        ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrors );
        ASSERT_EQ( stlCreateDynamicAllocator( &mAllocator, 1 << 20, 8 << 10, &mErrors ), STL_SUCCESS );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1 << 16, 1 << 16, &mErrors ), STL_SUCCESS );
        for( int i = 0; i < 2; i++ )
        {
            ASSERT_EQ( stlInitializeContext( &mContexts[i], STL_IO_KIND_SOCKET, STL_AF_INET, STL_SOCK_DGRAM, 0,
                                             STL_FALSE, 0, "127.0.0.1", 0, &mErrors ), STL_SUCCESS );
        }
        ASSERT_EQ( cmlInitializeLpHandle( &mClient, &mContexts[0], &mAllocator, 1, &mErrors ), STL_SUCCESS );
        ASSERT_EQ( cmlInitializeLpHandle( &mServer, &mContexts[1], &mAllocator, 0, &mErrors ), STL_SUCCESS );
        sockaddr_in sAddr{};
        socklen_t   sLength = sizeof( sAddr );
        getsockname( mContexts[1].mSocket, (sockaddr *)&sAddr, &sLength );
        stlSockAddr sPeer;
        ASSERT_EQ( stlSetSockAddr( &sPeer, STL_AF_INET, "127.0.0.1", ntohs( sAddr.sin_port ), NULL, &mErrors ),
                   STL_SUCCESS );
        cmlSetLpPeerAddr( &mClient, &sPeer );
        cmlSetLpTimeout( &mClient, 5000000 );
    }

    // Both handles go before the contexts and the allocator they were initialised with, the
    // allocator last.
    void TearDown() override
    {
        EXPECT_EQ( cmlFinalizeLpHandle( &mClient, &mErrors ), STL_SUCCESS );
        EXPECT_EQ( cmlFinalizeLpHandle( &mServer, &mErrors ), STL_SUCCESS );
        for( int i = 0; i < 2; i++ )
        {
            stlFinalizeContext( &mContexts[i], &mErrors );
        }
        stlDestroyRegionAllocator( &mRegion );
        stlDestroyDynamicAllocator( &mAllocator, &mErrors );
    }

    /* The serving side takes one request datagram and is set to answer it. */
    void Serve( int16_t aExpectedType )
    {
        stlSockAddr sSender;
        cmlLpHeader sHeader;
        ASSERT_EQ( cmlRecvFromLp( &mServer, mRequest, &sSender, &sHeader, &mErrors ), STL_SUCCESS );
        ASSERT_EQ( sHeader.mCmdType, aExpectedType );
        // The readers work directly on mRequest, so its content must stay until the request is
        // read; the next Serve() overwrites it. The end is taken from the header's payload length,
        // which leaves padding out.
        cmlSetLpPayloadStream( &mServer, mRequest + CML_LP_HEADER_SIZE, CML_LP_CHUNK_SIZE,
                               mRequest + CML_LP_HEADER_SIZE + sHeader.mPayloadLength );
        cmlSetLpReadEndian( &mServer, sHeader.mEndian );
        cmlSetLpReadCmdType( &mServer, sHeader.mCmdType );
        // The server goes on from the request's sequence. Sending moves it on by one, so the
        // response carries the request's sequence plus one, as the client expects.
        cmlSetLpCmdSeq( &mServer, sHeader.mSequence );
        // Replies go back to whoever sent the request, since the server has no fixed peer.
        cmlSetLpPeerAddr( &mServer, &sSender );
    }

    // Points a reader at the fixture's own members, each with its capacity. Every read through
    // these buffers overwrites the one before, so results are checked before the next read.
    cmlLpMemberBuffers Buffers()
    {
        return { mName, 128, mHost, 128, &mPort, mHome, 1024, &mValue };
    }

    stlErrorStack       mErrors;
    stlDynamicAllocator mAllocator;
    stlRegionMem        mRegion;
    stlContext          mContexts[2];
    cmlLpHandle         mClient;
    cmlLpHandle         mServer;
    stlChar             mRequest[CML_LP_DATAGRAM_SIZE];
    stlChar             mName[128];
    stlChar             mHost[128];
    stlChar             mHome[1024];
    stlUInt16           mPort = 0;
    stlInt16            mValue = 0;
};

/* Requests answered by an error result: the service's errors land on the client's stack, the read succeeds. */
TEST_F( LocatorRoundTrip, ErrorResultResponsesCarryTheServicesErrors )
{
    struct Case
    {
        const char * mName;
        int16_t      mType;
        int          mErrorCount;
    };
    const Case sCases[] = {
        { "ADD_MEMBER_LOCATION", CML_LP_CMD_ADD_MEMBER_LOCATION, 2 },
        { "DROP_MEMBER_LOCATION", CML_LP_CMD_DROP_MEMBER_LOCATION, 0 },
        { "DROP_SERVICE", CML_LP_CMD_DROP_SERVICE, 1 },
        { "ADD_SERVICE", CML_LP_CMD_ADD_SERVICE, 2 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // The service's errors end up on mErrors, so it is emptied for each case; otherwise the
        // depth check would count those of the case before.
        STL_INIT_ERROR_STACK( &mErrors );
        cmlLpMemberBuffers sOut = Buffers();
        stlInt64           sCount = 0;
        stlChar          * sRead = nullptr;
        // The first switch carries the request from client to server and checks its fields. The
        // second, further down, sends the response back. The response can only be written once
        // Serve() has set the server's peer and sequence.
        switch( sCase.mType )
        {
            case CML_LP_CMD_ADD_MEMBER_LOCATION:
                ASSERT_EQ( cmlWriteAddMemberRequest( &mClient, "M9", "10.0.0.9", 65000, "/home/m9", -7, &mErrors ),
                           STL_SUCCESS );
                Serve( sCase.mType );
                ASSERT_EQ( cmlReadAddMemberRequest( &mServer, &sOut, &mErrors ), STL_SUCCESS );
                EXPECT_STREQ( mName, "M9" );
                EXPECT_STREQ( mHost, "10.0.0.9" );
                EXPECT_EQ( mPort, 65000 );
                EXPECT_STREQ( mHome, "/home/m9" );
                EXPECT_EQ( mValue, -7 );
                break;
            case CML_LP_CMD_DROP_MEMBER_LOCATION:
                ASSERT_EQ( cmlWriteDropMemberRequest( &mClient, "M9", &mErrors ), STL_SUCCESS );
                Serve( sCase.mType );
                ASSERT_EQ( cmlReadDropMemberRequest( &mServer, mName, 128, &mErrors ), STL_SUCCESS );
                EXPECT_STREQ( mName, "M9" );
                break;
            case CML_LP_CMD_DROP_SERVICE:
                ASSERT_EQ( cmlWriteDropServiceRequest( &mClient, "SVC", &mErrors ), STL_SUCCESS );
                Serve( sCase.mType );
                ASSERT_EQ( cmlReadDropServiceRequest( &mServer, mName, 128, &mErrors ), STL_SUCCESS );
                EXPECT_STREQ( mName, "SVC" );
                break;
            default:
            {
                // Names are passed as rows of 128 bytes without separators. The third has 127
                // characters, the longest that fits with its NUL, and fills its row to the last
                // byte.
                stlChar sThree[3 * 128] = {};
                strcpy( sThree, "ALPHA" );
                strcpy( sThree + 128, "BETA" );
                strcpy( sThree + 256, std::string( 127, 'g' ).c_str() );
                ASSERT_EQ( cmlWriteAddServiceRequest( &mClient, "SVC", 3, sThree, &mErrors ), STL_SUCCESS );
                Serve( sCase.mType );
                ASSERT_EQ( cmlReadAddServiceRequest( &mServer, &mRegion, mName, 128, &sCount, &sRead, &mErrors ),
                           STL_SUCCESS );
                EXPECT_STREQ( mName, "SVC" );
                ASSERT_EQ( sCount, 3 );
                EXPECT_STREQ( sRead + 128, "BETA" );
                EXPECT_EQ( strlen( sRead + 256 ), 127u );
                break;
            }
        }

        stlErrorStack sServiceErrors;
        STL_INIT_ERROR_STACK( &sServiceErrors );
        for( int i = 0; i < sCase.mErrorCount; i++ )
        {
            // Codes count up from 24006 so that the order can be checked on the client's side as
            // well as the number.
            stlPushError( STL_ERROR_LEVEL_ABORT, 24006 + i, "d", &sServiceErrors );
        }
        switch( sCase.mType )
        {
            case CML_LP_CMD_ADD_MEMBER_LOCATION:
                ASSERT_EQ( cmlWriteAddMemberResponse( &mServer, &sServiceErrors ), STL_SUCCESS );
                ASSERT_EQ( cmlReadAddMemberResponse( &mClient, &mErrors ), STL_SUCCESS );
                break;
            case CML_LP_CMD_DROP_MEMBER_LOCATION:
                ASSERT_EQ( cmlWriteDropMemberResponse( &mServer, &sServiceErrors ), STL_SUCCESS );
                ASSERT_EQ( cmlReadDropMemberResponse( &mClient, &mErrors ), STL_SUCCESS );
                break;
            case CML_LP_CMD_DROP_SERVICE:
                ASSERT_EQ( cmlWriteDropServiceResponse( &mServer, &sServiceErrors ), STL_SUCCESS );
                ASSERT_EQ( cmlReadDropServiceResponse( &mClient, &mErrors ), STL_SUCCESS );
                break;
            default:
                ASSERT_EQ( cmlWriteAddServiceResponse( &mServer, &sServiceErrors ), STL_SUCCESS );
                ASSERT_EQ( cmlReadAddServiceResponse( &mClient, &mErrors ), STL_SUCCESS );
                break;
        }
        // The read returns success even when the service reports errors; a caller has to look at
        // the stack to learn of them. With no errors the stack stays empty.
        ASSERT_EQ( stlGetErrorStackDepth( &mErrors ), sCase.mErrorCount );
        stlInt16 sIterator = 0;
        stlErrorData * sData = stlGetFirstErrorData( &mErrors, &sIterator );
        for( int i = 0; i < sCase.mErrorCount; i++, sData = stlGetNextErrorData( &mErrors, &sIterator ) )
        {
            EXPECT_EQ( sData->mErrorCode, 24006 + i );
            EXPECT_EQ( sData->mErrorLevel, STL_ERROR_LEVEL_ABORT );
        }
    }
}

/* Record messages: one call per record, then more = 0; an empty message reads as more = 0 at once. */
TEST_F( LocatorRoundTrip, RecordMessagesReadOneRecordPerCall )
{
    for( int sRecords : { 2, 0 } )
    {
        SCOPED_TRACE( sRecords );
        STL_INIT_ERROR_STACK( &mErrors );
        cmlLpMemberBuffers sOut = Buffers();
        stlInt8            sMore = 0;

        /* import: the client's request holds the records */
        for( int i = 0; i < sRecords; i++ )
        {
            // The 1 says that a record is given. Nothing is read on the serving side until the
            // closing call with 0 has been made, so all records travel in one message.
            ASSERT_EQ( cmlWriteFileImportRequest( &mClient, i == 0 ? "A" : "B", "h", (stlUInt16)( 40000 + i ), "/d",
                                                  (stlInt16)i, 1, &mErrors ), STL_SUCCESS );
        }
        ASSERT_EQ( cmlWriteFileImportRequest( &mClient, NULL, NULL, 0, NULL, 0, 0, &mErrors ), STL_SUCCESS );
        Serve( CML_LP_CMD_IMPORT_LOCATION_FILE );
        for( int i = 0; i < sRecords; i++ )
        {
            ASSERT_EQ( cmlReadFileImportRequest( &mServer, &sOut, &sMore, &mErrors ), STL_SUCCESS );
            EXPECT_EQ( sMore, 1 );
            EXPECT_STREQ( mName, i == 0 ? "A" : "B" );
            EXPECT_EQ( mPort, 40000 + i );
        }
        // The end of the records is found by one more read, which succeeds with sMore at 0. The
        // reader cannot know beforehand how many records there are.
        ASSERT_EQ( cmlReadFileImportRequest( &mServer, &sOut, &sMore, &mErrors ), STL_SUCCESS );
        EXPECT_EQ( sMore, 0 );
        ASSERT_EQ( cmlWriteFileImportResponse( &mServer, &mErrors ), STL_SUCCESS );
        ASSERT_EQ( cmlReadFileImportResponse( &mClient, &mErrors ), STL_SUCCESS );

        /* export: the service's response holds them */
        ASSERT_EQ( cmlWriteFileExportRequest( &mClient, &mErrors ), STL_SUCCESS );
        Serve( CML_LP_CMD_EXPORT_LOCATION_FILE );
        ASSERT_EQ( cmlReadFileExportRequest( &mServer, &mErrors ), STL_SUCCESS );
        for( int i = 0; i < sRecords; i++ )
        {
            ASSERT_EQ( cmlWriteFileExportResponse( &mServer, "E", "h", 1, "/e", (stlInt16)( 10 + i ), 1, &mErrors ),
                       STL_SUCCESS );
        }
        ASSERT_EQ( cmlWriteFileExportResponse( &mServer, NULL, NULL, 0, NULL, 0, 0, &mErrors ), STL_SUCCESS );
        for( int i = 0; i < sRecords; i++ )
        {
            // The flag is 1 on the first call for a response and 0 on the following ones, which
            // continue in the same message.
            ASSERT_EQ( cmlReadFileExportResponse( &mClient, i == 0 ? 1 : 0, &sOut, &sMore, &mErrors ), STL_SUCCESS );
            EXPECT_EQ( sMore, 1 );
            EXPECT_EQ( mValue, 10 + i );
        }
        // Without records the closing read is also the first one, so it has to pass 1.
        ASSERT_EQ( cmlReadFileExportResponse( &mClient, sRecords == 0 ? 1 : 0, &sOut, &sMore, &mErrors ),
                   STL_SUCCESS );
        EXPECT_EQ( sMore, 0 );

        /* service list */
        ASSERT_EQ( cmlWriteListServiceRequest( &mClient, &mErrors ), STL_SUCCESS );
        Serve( CML_LP_CMD_LIST_SERVICE );
        ASSERT_EQ( cmlReadListServiceRequest( &mServer, &mErrors ), STL_SUCCESS );
        stlChar sTwo[2 * 128] = {};
        strcpy( sTwo, "M1" );
        strcpy( sTwo + 128, "M2" );
        for( int i = 0; i < sRecords; i++ )
        {
            ASSERT_EQ( cmlWriteListServiceResponse( &mServer, i == 0 ? "S1" : "S2", 2, sTwo, 1, &mErrors ),
                       STL_SUCCESS );
        }
        ASSERT_EQ( cmlWriteListServiceResponse( &mServer, NULL, 0, NULL, 0, &mErrors ), STL_SUCCESS );
        stlInt64  sCount = 0;
        stlChar * sNames = nullptr;
        for( int i = 0; i < sRecords; i++ )
        {
            // Each call returns one service with its own member array from the region. The member
            // names lie in 128-byte rows, so the second is at sNames + 128.
            ASSERT_EQ( cmlReadListServiceResponse( &mClient, &mRegion, i == 0 ? 1 : 0, mName, 128, &sCount, &sNames,
                                                   &sMore, &mErrors ), STL_SUCCESS );
            EXPECT_EQ( sMore, 1 );
            EXPECT_STREQ( mName, i == 0 ? "S1" : "S2" );
            ASSERT_EQ( sCount, 2 );
            EXPECT_STREQ( sNames + 128, "M2" );
        }
        ASSERT_EQ( cmlReadListServiceResponse( &mClient, &mRegion, sRecords == 0 ? 1 : 0, mName, 128, &sCount,
                                               &sNames, &sMore, &mErrors ), STL_SUCCESS );
        EXPECT_EQ( sMore, 0 );
    }
}

/* The failover exchange is carried field for field; the query record comes back in memory order. */
TEST_F( LocatorRoundTrip, FailoverMessagesCarryTheirFields )
{
    stlInt16 s16 = 0;
    stlInt8  s8 = 0;
    stlInt64 sA = 0;
    stlInt64 sB = 0;
    stlInt64 sC = 0;
    stlChar  sText1[16];
    stlChar  sText2[16];

    // Negative numbers and INT64_MAX show that the sign and the full width survive the trip.
    ASSERT_EQ( cmlWriteFailoverRequest( &mClient, -2, "one", "two", 1, -2, INT64_MAX, &mErrors ), STL_SUCCESS );
    Serve( CML_LP_CMD_FAILOVER );
    ASSERT_EQ( cmlReadFailoverRequest( &mServer, &s16, sText1, 16, sText2, 16, &sA, &sB, &sC, &mErrors ),
               STL_SUCCESS );
    EXPECT_EQ( std::make_tuple( s16, std::string( sText1 ), std::string( sText2 ), sA, sB, sC ),
               std::make_tuple( (stlInt16)-2, std::string( "one" ), std::string( "two" ), (stlInt64)1,
                                (stlInt64)-2, (stlInt64)INT64_MAX ) );

    /* a string the caller's buffer cannot hold with its NUL */
    ASSERT_EQ( cmlWriteFailoverRequest( &mClient, 0, "0123456789abcdef", "", 0, 0, 0, &mErrors ), STL_SUCCESS );
    Serve( CML_LP_CMD_FAILOVER );
    EXPECT_EQ( cmlReadFailoverRequest( &mServer, &s16, sText1, 16, sText2, 16, &sA, &sB, &sC, &mErrors ),
               STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrors ), 24006 );
    // The expected failure left an error behind, so the stack is emptied before the exchange goes
    // on.
    STL_INIT_ERROR_STACK( &mErrors );

    ASSERT_EQ( cmlWriteFailoverResultRequest( &mClient, 3, 4, 5, 6, &mErrors ), STL_SUCCESS );
    Serve( CML_LP_CMD_FAILOVER_RESULT );
    ASSERT_EQ( cmlReadFailoverResultRequest( &mServer, &s8, &sA, &sB, &sC, &mErrors ), STL_SUCCESS );
    EXPECT_EQ( std::make_tuple( s8, sA, sB, sC ), std::make_tuple( (stlInt8)3, (stlInt64)4, (stlInt64)5, (stlInt64)6 ) );

    ASSERT_EQ( cmlWriteFailoverResultBroadcastRequest( &mClient, -1, &mErrors ), STL_SUCCESS );
    Serve( CML_LP_CMD_FAILOVER_RESULT_BROADCAST );
    ASSERT_EQ( cmlReadFailoverResultBroadcastRequest( &mServer, &s8, &mErrors ), STL_SUCCESS );
    EXPECT_EQ( s8, -1 );

    cmlLpMemberBuffers sOut = Buffers();
    ASSERT_EQ( cmlWriteNotifySelfLocation( &mClient, "SELF", "127.0.0.1", 33000, "/self", 12, 1, &mErrors ),
               STL_SUCCESS );
    Serve( CML_LP_CMD_NOTIFY_SELF_LOCATION );
    ASSERT_EQ( cmlReadNotifySelfLocation( &mServer, &sOut, &s8, &mErrors ), STL_SUCCESS );
    EXPECT_EQ( std::make_tuple( std::string( mName ), mPort, mValue, s8 ),
               std::make_tuple( std::string( "SELF" ), (stlUInt16)33000, (stlInt16)12, (stlInt8)1 ) );

    ASSERT_EQ( cmlWriteFailoverQueryRequest( &mClient, 77, &mErrors ), STL_SUCCESS );
    Serve( CML_LP_CMD_FAILOVER_QUERY );
    ASSERT_EQ( cmlReadFailoverQueryRequest( &mServer, &sA, &mErrors ), STL_SUCCESS );
    EXPECT_EQ( sA, 77 );
    stlChar           sData[] = "payload";
    // The data length 7 leaves out the NUL of the literal. The values follow the struct's order,
    // in which the name comes second; on the wire it comes after the numbers up to mInt64C.
    cmlLpFailoverInfo sInfo = { 1, "node", 2, 7, sData, 3, 4, 5, 6, 7, 8, 9 };
    ASSERT_EQ( cmlWriteFailoverQueryResponse( &mServer, 88, 99, &sInfo, &mErrors ), STL_SUCCESS );
    // The response has to be received first. cmlReadFailoverQueryResponse only decodes what the
    // handle already holds, which is also why LocatorTest can run it on a payload placed by hand.
    ASSERT_EQ( cmgRecvFromLpResult( &mClient, &mErrors ), STL_SUCCESS );
    cmlLpFailoverInfo sRead{};
    ASSERT_EQ( cmlReadFailoverQueryResponse( &mClient, &mRegion, &sA, &s16, &sRead, &mErrors ), STL_SUCCESS );
    EXPECT_EQ( std::make_tuple( sA, s16, sRead.mInt32A, sRead.mInt32B, sRead.mDataLength, sRead.mInt32C, sRead.mInt32D,
                                sRead.mInt64A, sRead.mInt64B, sRead.mInt64C, sRead.mInt32E, sRead.mInt32F ),
               std::make_tuple( (stlInt64)88, (stlInt16)99, 1, 2, 7, 3, 4, (stlInt64)5, (stlInt64)6, (stlInt64)7, 8,
                                9 ) );
    EXPECT_STREQ( sRead.mName, "node" );
    EXPECT_STREQ( sRead.mData, "payload" );
}

/* A list count the rest of the message cannot hold is refused before it sizes the array. */
TEST_F( LocatorRoundTrip, ServiceListCountBeyondTheMessageIsRefused )
{
    struct Case
    {
        int64_t mCount;
        int     mExpected;
    };
    // Negative counts give 24001, counts too large 24006. 1000 names cannot fit in the 4 bytes
    // left after the count. 2^56 names of 128 bytes make 2^63, more than a signed 64-bit size
    // holds, so the count has to be checked before it is multiplied.
    const Case sCases[] = {
        { -1, 24001 },
        { INT64_MIN, 24001 },
        { 1000, 24006 },
        { INT64_C( 0x0100000000000000 ), 24006 },
    };

    for( const Case & sCase : sCases )
    {
        int64_t sBad = sCase.mCount;
        SCOPED_TRACE( sBad );
        STL_INIT_ERROR_STACK( &mErrors );
        stlChar sOne[128] = "M1";
        ASSERT_EQ( cmlWriteAddServiceRequest( &mClient, "SVC", 1, sOne, &mErrors ), STL_SUCCESS );
        Serve( CML_LP_CMD_ADD_SERVICE );
        /* the count sits after the service name: 2 + 3 bytes in */
        stlInt64 sCount = sBad;
        // The writer would not produce such a count, so a valid request is sent and altered in
        // mRequest between Serve() and the read. The 8 bytes are copied in the machine's own
        // order, the same the client wrote the request in.
        memcpy( mRequest + CML_LP_HEADER_SIZE + 5, &sCount, 8 );
        stlChar * sNames = nullptr;
        EXPECT_EQ( cmlReadAddServiceRequest( &mServer, &mRegion, mName, 128, &sCount, &sNames, &mErrors ),
                   STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrors ), sCase.mExpected );
    }
}

}  // namespace
