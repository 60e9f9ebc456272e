/*
 * cmlTestUtil.h: a protocol handle on one end of a socket pair, and a
 * server-side message builder written apart from the codec under test, so
 * that the tests compare two readings of the encodings.
 */
#ifndef _CML_TEST_UTIL_H_
#define _CML_TEST_UTIL_H_ 1

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>
#include <fcntl.h>

#include <gtest/gtest.h>

#include <cml.h>

namespace cmltest
{

typedef std::vector<uint8_t> Bytes;

// Only hexadecimal digits count and every other character is skipped, so "0A FF" and "0aff" both
// give two bytes. The pending digit survives a skipped character, so "1 2" is one byte, 0x12. A
// last digit without a partner is dropped. A "0x" prefix is not understood: its 0 would be taken
// as a digit.
inline Bytes HexBytes( const char * aHex )
{
    Bytes sOut;
    // -1 means no high digit is waiting; 0 cannot serve, being a digit itself.
    int   sNibble = -1;

    for( const char * p = aHex; *p != '\0'; p++ )
    {
        int sValue;
        if( *p >= '0' && *p <= '9' )      sValue = *p - '0';
        else if( *p >= 'A' && *p <= 'F' ) sValue = *p - 'A' + 10;
        else if( *p >= 'a' && *p <= 'f' ) sValue = *p - 'a' + 10;
        else continue;
        if( sNibble < 0 )
        {
            sNibble = sValue;
        }
        else
        {
            sOut.push_back( (uint8_t)( sNibble * 16 + sValue ) );
            sNibble = -1;
        }
    }
    return sOut;
}

// Upper-case pairs with one space between them and none at the ends, a form HexBytes reads back to
// the same bytes.
inline std::string ToHex( const Bytes & aBytes )
{
    static const char sDigits[] = "0123456789ABCDEF";
    std::string sOut;
    for( size_t i = 0; i < aBytes.size(); i++ )
    {
        if( i > 0 )
        {
            sOut.push_back( ' ' );
        }
        sOut.push_back( sDigits[aBytes[i] >> 4] );
        sOut.push_back( sDigits[aBytes[i] & 15] );
    }
    return sOut;
}

// Appends the low aWidth bytes of aValue; higher bytes are cut off, which is how negative values
// cast to uint64_t keep their two's complement form. For 0x0102 at width 2, big-endian appends 01
// 02 and the other order 02 01. aWidth must not exceed 8, or the shift would reach 64.
inline void PutOrdered( Bytes & aOut, uint64_t aValue, int aWidth, bool aBigEndian )
{
    for( int i = 0; i < aWidth; i++ )
    {
        int sShift = aBigEndian ? ( aWidth - 1 - i ) * 8 : i * 8;
        aOut.push_back( (uint8_t)( aValue >> sShift ) );
    }
}

/*
 * The serving side's message builder: the room rules (9 bytes before a
 * type or a var-int, 10 before a statement id, 5 before a length prefix,
 * the width before a fixed-width integer) and packet framing.
 */
class ReplyWriter
{
public:
    ReplyWriter( size_t aPacketSize, bool aBigEndian )
        : mPacketSize( aPacketSize ), mBigEndian( aBigEndian ) {}

    // The 8 is the packet header that message() puts before each payload. The subtraction is
    // unsigned, so mCurrent must never outgrow mPacketSize - 8.
    size_t room() const { return mPacketSize - 8 - mCurrent.size(); }

    // Starts a new packet when aSize bytes do not fit, which keeps an item from being split.
    // Callers pass the reserve for the item's widest form, not its actual width, so a packet may
    // close with a few bytes unused.
    void need( size_t aSize )
    {
        if( room() < aSize )
        {
            flush();
        }
    }

    void flush()
    {
        // An empty payload is not stored, so repeated flushes, or a need() on a fresh packet, add
        // no empty packets.
        if( !mCurrent.empty() )
        {
            mPackets.push_back( mCurrent );
            mCurrent.clear();
        }
    }

    ReplyWriter & byte( uint8_t aValue ) { need( 1 ); mCurrent.push_back( aValue ); return *this; }

    // Values from -125 to 127 are their own single byte. The bytes 0x80, 0x81 and 0x82 would be
    // -128, -127 and -126, so they are free to mark 8, 4 and 2 following bytes. 127 becomes 7F,
    // 128 becomes 82 00 80 and -126 becomes 82 FF 82. The following bytes are big-endian whatever
    // mBigEndian says.
    ReplyWriter & varint( int64_t aValue )
    {
        need( 9 );
        if( aValue >= -125 && aValue <= 127 )
        {
            mCurrent.push_back( (uint8_t)aValue );
        }
        else if( aValue >= INT16_MIN && aValue <= INT16_MAX )
        {
            mCurrent.push_back( 0x82 );
            PutOrdered( mCurrent, (uint64_t)aValue, 2, true );
        }
        else if( aValue >= INT32_MIN && aValue <= INT32_MAX )
        {
            mCurrent.push_back( 0x81 );
            PutOrdered( mCurrent, (uint64_t)aValue, 4, true );
        }
        else
        {
            mCurrent.push_back( 0x80 );
            PutOrdered( mCurrent, (uint64_t)aValue, 8, true );
        }
        return *this;
    }

    ReplyWriter & type( int aCode ) { return varint( aCode ); }

    // The id goes out as two numbers, its top 16 bits and its low 48, each in one byte up to 0xFC
    // or behind a marker for 2, 4 or 6 big-endian bytes. 0x0001000000000100 becomes 01, then FD 01
    // 00. The widest form takes 3 + 7 bytes, hence the reserve of 10.
    ReplyWriter & sid( int64_t aId )
    {
        need( 10 );
        uint64_t sUnsigned = (uint64_t)aId;
        uint64_t sHigh     = sUnsigned >> 48;
        uint64_t sLow      = sUnsigned & 0xFFFFFFFFFFFFull;
        if( sHigh <= 0xFC ) { mCurrent.push_back( (uint8_t)sHigh ); }
        else { mCurrent.push_back( 0xFD ); PutOrdered( mCurrent, sHigh, 2, true ); }
        if( sLow <= 0xFC ) { mCurrent.push_back( (uint8_t)sLow ); }
        else if( sLow <= 0xFFFF ) { mCurrent.push_back( 0xFD ); PutOrdered( mCurrent, sLow, 2, true ); }
        else if( sLow <= 0xFFFFFFFFull ) { mCurrent.push_back( 0xFE ); PutOrdered( mCurrent, sLow, 4, true ); }
        else { mCurrent.push_back( 0xFF ); PutOrdered( mCurrent, sLow, 6, true ); }
        return *this;
    }

    // Unlike varint() and sid(), this follows the writer's own byte order.
    ReplyWriter & fixed( uint64_t aValue, int aWidth )
    {
        need( aWidth );
        PutOrdered( mCurrent, aValue, aWidth, mBigEndian );
        return *this;
    }

    // Appends with no room check and no split, so that a test can place exact bytes. The caller
    // has to keep within room().
    ReplyWriter & raw( const Bytes & aBytes ) { mCurrent.insert( mCurrent.end(), aBytes.begin(), aBytes.end() ); return *this; }

    // The prefix stays in one packet, but the data may run over several. Lengths up to 253 take
    // one byte, because 0xFE and 0xFF mark a 2-byte and a 4-byte length in the writer's byte
    // order: 300 is FE 01 2C in big-endian.
    ReplyWriter & bytes( const void * aData, size_t aLength )
    {
        need( 5 );
        if( aLength <= 253 )
        {
            mCurrent.push_back( (uint8_t)aLength );
        }
        else if( aLength <= 32767 )
        {
            mCurrent.push_back( 0xFE );
            PutOrdered( mCurrent, aLength, 2, mBigEndian );
        }
        else
        {
            mCurrent.push_back( 0xFF );
            PutOrdered( mCurrent, aLength, 4, mBigEndian );
        }
        const uint8_t * sData = (const uint8_t *)aData;
        size_t          sLeft = aLength;
        while( sLeft > 0 )
        {
            // A full packet is closed first, so each pass copies at least one byte. With a packet
            // size of 32 the room is 24, so a 30-byte text puts its prefix and 23 bytes in a fresh
            // packet and 7 bytes in the next.
            if( room() == 0 )
            {
                flush();
            }
            size_t sTake = std::min( sLeft, room() );
            mCurrent.insert( mCurrent.end(), sData, sData + sTake );
            sData += sTake;
            sLeft -= sTake;
        }
        return *this;
    }

    ReplyWriter & text( const std::string & aText ) { return bytes( aText.data(), aText.size() ); }

    /* status 0 error result */
    ReplyWriter & ok( int aCode ) { return type( aCode ).byte( 0 ); }

    // One error entry: packed state, code, message, detail. aSqlState must have at least five
    // characters.
    ReplyWriter & record( const char * aSqlState, int32_t aCode, const std::string & aMessage,
                          const std::string & aDetail = "" )
    {
        uint32_t sPacked = 0;
        for( int i = 0; i < 5; i++ )
        {
            // Six bits a character, the first one lowest, each counted from '0'. "42000" gives 4 +
            // (2 << 6) = 132. Letters fit too, 'Z' being 42.
            sPacked |= (uint32_t)( aSqlState[i] - '0' ) << ( 6 * i );
        }
        fixed( sPacked, 4 );
        fixed( (uint32_t)aCode, 4 );
        text( aMessage );
        text( aDetail );
        return *this;
    }

    /* The packets of one message, framed, filler up to 32 bytes each. */
    Bytes message( uint8_t aSequence )
    {
        flush();
        Bytes sOut;
        for( size_t i = 0; i < mPackets.size(); i++ )
        {
            const Bytes & sPayload = mPackets[i];
            size_t        sStart   = sOut.size();
            // The length counts the payload alone, without header or filler, so a reader can tell
            // where the filler begins.
            PutOrdered( sOut, sPayload.size(), 4, mBigEndian );
            // All packets of a message share the sequence, and the top bit marks the last one.
            // aSequence must therefore stay below 0x80.
            sOut.push_back( (uint8_t)( aSequence | ( i + 1 == mPackets.size() ? 0x80 : 0 ) ) );
            sOut.push_back( 0 );
            sOut.push_back( 0 );
            sOut.push_back( 0 );
            sOut.insert( sOut.end(), sPayload.begin(), sPayload.end() );
            // Measured from this packet's start: a 3-byte payload makes 11 bytes with its header
            // and gets 21 of filler.
            while( sOut.size() - sStart < 32 )
            {
                sOut.push_back( 0xA5 );
            }
        }
        // Emptied so that the same writer can build the next message.
        mPackets.clear();
        return sOut;
    }

    // Counts the packet still being filled, so a test can ask before message(), which resets the
    // count to 0.
    size_t packetCount() const { return mPackets.size() + ( mCurrent.empty() ? 0 : 1 ); }

private:
    size_t             mPacketSize;
    bool               mBigEndian;
    Bytes              mCurrent;
    std::vector<Bytes> mPackets;
};

/*
 * A protocol handle on one end of a socket pair; the test plays the server
 * on the other end.
 */
class WirePair
{
public:
    WirePair() = default;
    // The object owns two descriptors and a thread; a copy would close the same descriptors again.
    WirePair( const WirePair & ) = delete;
    WirePair & operator=( const WirePair & ) = delete;

    ~WirePair() { close(); }

    // Call once, before anything else. On failure the sockets already made stay in mSockets, and
    // close() releases them.
    bool open( stlInt64 aPacketSize, bool aBigEndian )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        if( socketpair( AF_UNIX, SOCK_STREAM, 0, mSockets ) != 0 )
        {
            return false;
        }
        mContext.mIoKind = STL_IO_KIND_SOCKET;
        mContext.mSocket = mSockets[0];
        mBigEndian       = aBigEndian;
        mPacketSize      = aPacketSize;
        if( cmlInitializeMemoryManager( &mManager, aPacketSize, CML_DEFAULT_OPERATION_MEM_SIZE, &mErrorStack )
            != STL_SUCCESS )
        {
            return false;
        }
        // Set only once the memory manager exists, so close() finalizes nothing that was not
        // initialized.
        mManagerReady = true;
        cmlInitializeHandle( &mHandle,
                             &mContext,
                             aBigEndian ? CML_WIRE_BYTE_ORDER_BIG_ENDIAN : CML_WIRE_BYTE_ORDER_NATIVE,
                             0, 0, 0,
                             &mErrorStack );
        cmlInitializeProtocolSentence( &mHandle, &mSentence, &mManager, &mErrorStack );
        return true;
    }

    void close()
    {
        // The feeder must end before its socket is closed under it. A feed larger than the socket
        // buffer ends only once the client has read enough of it.
        joinFeeder();
        if( mManagerReady )
        {
            cmlFinalizeHandle( &mHandle, &mErrorStack );
            cmlFinalizeProtocolSentence( &mSentence, &mErrorStack );
            // The manager goes last because the sentence was initialized on it.
            cmlFinalizeMemoryManager( &mManager, &mErrorStack );
            mManagerReady = false;
        }
        for( int & sSocket : mSockets )
        {
            if( sSocket >= 0 )
            {
                ::close( sSocket );
                // -1 marks the slot as closed, which makes a second close(), such as the
                // destructor's, harmless.
                sSocket = -1;
            }
        }
    }

    // Valid after open(), since the packet size is 0 until then.
    ReplyWriter writer() const { return ReplyWriter( (size_t)mPacketSize, mBigEndian ); }

    /* Sends aBytes from the server's end on a thread of its own; with aEnd the server's end then closes for writing. */
    void feed( const Bytes & aBytes, bool aEnd = false )
    {
        // Waiting for the previous feed keeps the bytes in call order; assigning over a running
        // std::thread would also terminate the program.
        joinFeeder();
        int sSocket = mSockets[1];
        // The bytes are captured by copy, so the caller's buffer may go at once. A separate thread
        // lets the test go on to read when the data exceeds what the socket buffers.
        mFeeder = std::thread( [sSocket, aBytes, aEnd]()
        {
            size_t sSent = 0;
            while( sSent < aBytes.size() )
            {
                // send() may take only part, hence the loop. MSG_NOSIGNAL turns a closed peer into
                // an error return instead of a SIGPIPE that would kill the test run.
                ssize_t sCount = ::send( sSocket, aBytes.data() + sSent, aBytes.size() - sSent, MSG_NOSIGNAL );
                if( sCount < 0 && errno == EINTR )
                {
                    continue;
                }
                if( sCount <= 0 )
                {
                    break;
                }
                sSent += (size_t)sCount;
            }
            // Only the writing direction closes: the client reads end of stream after the data,
            // while drain() can still receive.
            if( aEnd )
            {
                ::shutdown( sSocket, SHUT_WR );
            }
        } );
    }

    void joinFeeder()
    {
        if( mFeeder.joinable() )
        {
            mFeeder.join();
        }
    }

    /* Everything the client has sent so far. */
    Bytes drain()
    {
        Bytes   sOut;
        uint8_t sBuffer[65536];
        while( true )
        {
            // Does not wait: an empty socket ends the loop just as end of stream does. Call it
            // after the client's send has returned.
            ssize_t sCount = ::recv( mSockets[1], sBuffer, sizeof( sBuffer ), MSG_DONTWAIT );
            if( sCount < 0 && errno == EINTR )
            {
                continue;
            }
            if( sCount <= 0 )
            {
                break;
            }
            sOut.insert( sOut.end(), sBuffer, sBuffer + sCount );
        }
        return sOut;
    }

    /* The payloads of the packets in aStream (framed as the client frames them). */
    std::vector<Bytes> payloads( const Bytes & aStream, std::vector<uint8_t> * aFlags = nullptr ) const
    {
        std::vector<Bytes> sOut;
        size_t             sPos = 0;
        while( sPos + 8 <= aStream.size() )
        {
            uint64_t sLength = 0;
            for( int i = 0; i < 4; i++ )
            {
                int sShift = mBigEndian ? ( 3 - i ) * 8 : i * 8;
                sLength |= (uint64_t)aStream[sPos + i] << sShift;
            }
            if( aFlags != nullptr )
            {
                aFlags->push_back( aStream[sPos + 4] );
            }
            sOut.push_back( Bytes( aStream.begin() + sPos + 8, aStream.begin() + sPos + 8 + sLength ) );
            // Steps over the filler too: a 3-byte payload advances 32 bytes, a 100-byte one 108.
            sPos += std::max<size_t>( 32, sLength + 8 );
        }
        return sOut;
    }

    // The descriptor still belongs to this object; callers must not close it.
    int serverSocket() const { return mSockets[1]; }

    stlErrorStack       mErrorStack;
    stlContext          mContext;
    cmlMemoryManager    mManager;
    cmlHandle           mHandle;
    cmlProtocolSentence mSentence;
    bool                mBigEndian = false;
    stlInt64            mPacketSize = 0;

private:
    int         mSockets[2] = { -1, -1 };
    bool        mManagerReady = false;
    std::thread mFeeder;
};

// Joins parts in order, so several messages can go out in one feed().
inline Bytes Concat( const std::vector<Bytes> & aParts )
{
    Bytes sOut;
    for( const Bytes & sPart : aParts )
    {
        sOut.insert( sOut.end(), sPart.begin(), sPart.end() );
    }
    return sOut;
}

inline stlInt32 TopCode( const stlErrorStack * aErrorStack )
{
    return stlGetLastErrorCode( aErrorStack );
}

}  // namespace cmltest

#endif /* _CML_TEST_UTIL_H_ */
