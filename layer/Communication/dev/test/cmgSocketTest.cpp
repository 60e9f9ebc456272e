/*
 * cmgSocketTest.cpp: receiving packets through the read-ahead buffer:
 * packets cut anywhere across reads, many packets in one read, short
 * packets with their filler, a link cut mid-packet, a bad length behind
 * good packets, and the socket buffers of a session connection.
 */
#include <random>

#include <sys/ioctl.h>

#include <cmlTestUtil.h>
#include <cmpProtocol.h>

using namespace cmltest;

namespace
{

/* One framed packet as the serving side writes it: header, payload, filler up to 32 bytes. */
Bytes Frame( const Bytes & aPayload, uint8_t aFlags, bool aBigEndian )
{
    Bytes sOut;
    PutOrdered( sOut, aPayload.size(), 4, aBigEndian );
    sOut.push_back( aFlags );
    sOut.insert( sOut.end(), 3, 0 );
    sOut.insert( sOut.end(), aPayload.begin(), aPayload.end() );
    while( sOut.size() < 32 )
    {
        sOut.push_back( 0xA5 );
    }
    return sOut;
}

/* A stream of packets with payloads of aLengths bytes, each payload filled with its index. */
struct Stream
{
    Bytes              mBytes;
    std::vector<Bytes> mPayloads;
    std::vector<bool>  mIsLast;
};

Stream MakeStream( const std::vector<size_t> & aLengths, bool aBigEndian )
{
    Stream sStream;
    for( size_t i = 0; i < aLengths.size(); i++ )
    {
        Bytes sPayload( aLengths[i] );
        for( size_t j = 0; j < sPayload.size(); j++ )
        {
            sPayload[j] = (uint8_t)( i * 7 + j );
        }
        /* every third packet ends a message */
        bool  sIsLast = ( i % 3 == 2 );
        Bytes sFrame  = Frame( sPayload, (uint8_t)( sIsLast ? 0x80 : 0 ), aBigEndian );
        sStream.mBytes.insert( sStream.mBytes.end(), sFrame.begin(), sFrame.end() );
        sStream.mPayloads.push_back( sPayload );
        sStream.mIsLast.push_back( sIsLast );
    }
    return sStream;
}

class SocketRecvTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
        ASSERT_TRUE( mPair.open( 1024, GetParam() ) );
    }

    bool big() const { return GetParam(); }

    /* Sends aBytes from the serving end now; the caller keeps it under the socket's buffer. */
    void sendNow( const Bytes & aBytes )
    {
        size_t sSent = 0;
        while( sSent < aBytes.size() )
        {
            ssize_t sCount = ::send( mPair.serverSocket(), aBytes.data() + sSent, aBytes.size() - sSent,
                                     MSG_NOSIGNAL );
            ASSERT_GT( sCount, 0 );
            sSent += (size_t)sCount;
        }
    }

    /* Sends aRest once the client has taken every byte already in its socket, so it lands in a later read. */
    void feedAfterDrained( const Bytes & aRest, bool aEnd = false )
    {
        int sClient = mPair.mContext.mSocket;
        mPair.joinFeeder();
        mFeeder = std::thread( [this, sClient, aRest, aEnd]()
        {
            int sQueued = 1;
            while( sQueued > 0 && ioctl( sClient, FIONREAD, &sQueued ) == 0 )
            {
                std::this_thread::yield();
            }
            size_t sSent = 0;
            while( sSent < aRest.size() )
            {
                ssize_t sCount = ::send( mPair.serverSocket(), aRest.data() + sSent, aRest.size() - sSent,
                                         MSG_NOSIGNAL );
                if( sCount <= 0 )
                {
                    break;
                }
                sSent += (size_t)sCount;
            }
            if( aEnd )
            {
                ::shutdown( mPair.serverSocket(), SHUT_WR );
            }
        } );
    }

    void TearDown() override
    {
        if( mFeeder.joinable() )
        {
            mFeeder.join();
        }
    }

    /* Receives packet aIndex of aStream and checks its payload and end bit. */
    void expectPacket( const Stream & aStream, size_t aIndex )
    {
        ASSERT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS ) << aIndex;
        const Bytes & sPayload = aStream.mPayloads[aIndex];
        ASSERT_EQ( mPair.mSentence.mReadEnd - mPair.mSentence.mReadPos, (stlInt64)sPayload.size() ) << aIndex;
        EXPECT_EQ( memcmp( mPair.mSentence.mReadPos, sPayload.data(), sPayload.size() ), 0 ) << aIndex;
        EXPECT_EQ( mPair.mSentence.mEndOfMessage != 0, (bool)aStream.mIsLast[aIndex] ) << aIndex;
    }

    WirePair    mPair;
    std::thread mFeeder;
};

TEST_P( SocketRecvTest, PacketCutAnywhereAcrossTwoReadsComesWhole )
{
    /* a short packet with filler, a full one, a middle-sized one */
    Stream sStream = MakeStream( { 3, 1016, 200 }, big() );
    size_t sFirst  = 32;
    size_t sSecond = 32 + 1024;
    const size_t CUTS[] = { 1,  4,  5,  8,  11, 31, sFirst, sFirst + 1, sFirst + 7, sFirst + 8, sFirst + 500,
                            sSecond - 1, sSecond, sSecond + 8, sStream.mBytes.size() - 1 };

    for( size_t sCut : CUTS )
    {
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        sendNow( Bytes( sStream.mBytes.begin(), sStream.mBytes.begin() + sCut ) );
        feedAfterDrained( Bytes( sStream.mBytes.begin() + sCut, sStream.mBytes.end() ) );
        for( size_t i = 0; i < sStream.mPayloads.size(); i++ )
        {
            expectPacket( sStream, i );
        }
        mFeeder.join();
        EXPECT_EQ( mPair.mHandle.mRecvSequence, 1 ) << sCut;
    }
}

TEST_P( SocketRecvTest, ManyPacketsInOneReadAreHandedOutInOrder )
{
    /* more than the read-ahead holds, so the unread tail moves to the buffer's front on the way */
    std::mt19937        sRandom( 33 );
    std::vector<size_t> sLengths;
    size_t              sTotal = 0;
    while( sTotal < 3 * CML_RECV_AHEAD_SIZE )
    {
        size_t sLength = ( sLengths.size() % 5 == 0 ) ? 1 + sRandom() % 24 : 1 + sRandom() % 1016;
        sLengths.push_back( sLength );
        sTotal += std::max<size_t>( 32, sLength + 8 );
    }
    Stream sStream = MakeStream( sLengths, big() );

    mPair.feed( sStream.mBytes );
    for( size_t i = 0; i < sStream.mPayloads.size(); i++ )
    {
        expectPacket( sStream, i );
    }
    EXPECT_EQ( mPair.mHandle.mRecvSequence, ( sLengths.size() / 3 ) & CML_SEQUENCE_MASK );
}

TEST_P( SocketRecvTest, ReadAheadTakesRunsOfPacketsInOneCall )
{
    /* sent before the first receive: the first call takes all of them, the rest need no socket */
    Stream sStream = MakeStream( { 10, 1016, 40, 1016, 5 }, big() );
    sendNow( sStream.mBytes );
    ::shutdown( mPair.serverSocket(), SHUT_WR );
    for( size_t i = 0; i < sStream.mPayloads.size(); i++ )
    {
        expectPacket( sStream, i );
    }
    EXPECT_EQ( mPair.mSentence.mAheadStart, mPair.mSentence.mAheadEnd );
    /* and then the closed link is reported, not a packet of stale bytes */
    EXPECT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mPair.mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );
}

TEST_P( SocketRecvTest, LinkCutMidPacketFailsThatPacketAfterTheWholeOnes )
{
    Stream sStream = MakeStream( { 100, 3, 600 }, big() );
    size_t sThird  = 108 + 32;
    struct CutCase
    {
        size_t mCut;
        size_t mWhole;   /* packets that still arrive whole */
    };
    const CutCase CASES[] = {
        { 0, 0 }, { 2, 0 }, { 8, 0 }, { 107, 0 }, { 108 + 5, 1 }, { 108 + 31, 1 }, { sThird + 4, 2 },
        { sThird + 8, 2 }, { sThird + 300, 2 }, { sStream.mBytes.size() - 1, 2 },
    };

    for( const CutCase & sCase : CASES )
    {
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        STL_INIT_ERROR_STACK( &mPair.mErrorStack );
        mPair.feed( Bytes( sStream.mBytes.begin(), sStream.mBytes.begin() + sCase.mCut ), true );
        for( size_t i = 0; i < sCase.mWhole; i++ )
        {
            expectPacket( sStream, i );
        }
        EXPECT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_FAILURE ) << sCase.mCut;
        EXPECT_EQ( stlGetLastErrorCode( &mPair.mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE )
            << sCase.mCut;
        EXPECT_TRUE( mPair.mHandle.mIsBroken ) << sCase.mCut;
        EXPECT_EQ( mPair.mSentence.mReadPos, mPair.mSentence.mReadEnd ) << sCase.mCut;
    }
}

TEST_P( SocketRecvTest, BadLengthBehindGoodPacketsInTheSameReadBreaksOnlyThere )
{
    Stream sStream = MakeStream( { 20, 300 }, big() );
    Bytes  sBad;
    PutOrdered( sBad, 1017, 4, big() );
    sBad.resize( 1100, 0x33 );
    sBad[4] = 0x80;
    Bytes sBytes = sStream.mBytes;
    sBytes.insert( sBytes.end(), sBad.begin(), sBad.end() );
    mPair.feed( sBytes );

    expectPacket( sStream, 0 );
    expectPacket( sStream, 1 );
    EXPECT_EQ( cmlRecvPacket( &mPair.mHandle, &mPair.mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mPair.mErrorStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
    EXPECT_TRUE( mPair.mHandle.mIsBroken );
}

TEST_P( SocketRecvTest, NewSessionDropsBytesReadAheadOfTheOldOne )
{
    Stream sOld = MakeStream( { 50, 60 }, big() );
    mPair.feed( sOld.mBytes );
    expectPacket( sOld, 0 );
    mPair.joinFeeder();

    /* the version exchange also sets the wire order back to the client's own */
    ASSERT_EQ( cmlWriteVersion( &mPair.mHandle, &mPair.mErrorStack ), STL_SUCCESS );
    Stream sNew = MakeStream( { 70 }, false );
    mPair.feed( sNew.mBytes );
    expectPacket( sNew, 0 );
}

INSTANTIATE_TEST_SUITE_P( ByteOrder, SocketRecvTest, ::testing::Values( false, true ),
                          []( const ::testing::TestParamInfo<bool> & aInfo )
                          { return aInfo.param ? std::string( "BigEndian" ) : std::string( "Native" ); } );

TEST( SessionSocketOptionTest, BuffersAreRaisedForAResultStreamAndNeverLowered )
{
    stlErrorStack sErrorStack;
    STL_INIT_ERROR_STACK( &sErrorStack );

    /* the system caps what a process may ask for; the raise is checked against that cap */
    long  sCap     = CML_SOCKET_BUFFER_SIZE;
    FILE * sMaxFile = fopen( "/proc/sys/net/core/rmem_max", "r" );
    if( sMaxFile != nullptr )
    {
        long sMax = 0;
        if( fscanf( sMaxFile, "%ld", &sMax ) == 1 && sMax < sCap )
        {
            sCap = sMax;
        }
        fclose( sMaxFile );
    }

    const int SIZES[] = { 4096, 4 * CML_SOCKET_BUFFER_SIZE };
    for( int sBefore : SIZES )
    {
        int sSockets[2];
        ASSERT_EQ( socketpair( AF_UNIX, SOCK_STREAM, 0, sSockets ), 0 );
        ASSERT_EQ( setsockopt( sSockets[0], SOL_SOCKET, SO_RCVBUF, &sBefore, sizeof( sBefore ) ), 0 );
        int       sSet    = 0;
        socklen_t sLength = sizeof( sSet );
        ASSERT_EQ( getsockopt( sSockets[0], SOL_SOCKET, SO_RCVBUF, &sSet, &sLength ), 0 );

        stlContext sContext;
        sContext.mSocket = sSockets[0];
        sContext.mIoKind = STL_IO_KIND_SOCKET;
        ASSERT_EQ( cmlInitSockOption( &sContext, NULL, &sErrorStack ), STL_SUCCESS );

        int sAfter = 0;
        ASSERT_EQ( getsockopt( sSockets[0], SOL_SOCKET, SO_RCVBUF, &sAfter, &sLength ), 0 );
        EXPECT_GE( sAfter, std::max<long>( sSet, sCap ) ) << sBefore;
        ::close( sSockets[0] );
        ::close( sSockets[1] );
    }
}

}  // namespace
