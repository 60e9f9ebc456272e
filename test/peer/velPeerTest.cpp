// The C++ starter of the test peer: port learnt, first exchange answered,
// child stopped and reaped.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "velPeer.h"

namespace
{

int connectLoopback( int aPort )
{
    int sSock = socket( AF_INET, SOCK_STREAM, 0 );
    struct sockaddr_in sAddr;
    std::memset( &sAddr, 0, sizeof( sAddr ) );
    sAddr.sin_family = AF_INET;
    sAddr.sin_port = htons( static_cast<uint16_t>( aPort ) );
    sAddr.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    if( connect( sSock, reinterpret_cast<struct sockaddr *>( &sAddr ), sizeof( sAddr ) ) != 0 )
    {
        close( sSock );
        return -1;
    }
    return sSock;
}

bool recvAll( int aSock, uint8_t * aBuffer, size_t aLength )
{
    size_t sGot = 0;
    while( sGot < aLength )
    {
        ssize_t sRead = recv( aSock, aBuffer + sGot, aLength - sGot, 0 );
        if( sRead <= 0 )
        {
            return false;
        }
        sGot += static_cast<size_t>( sRead );
    }
    return true;
}

}  // namespace

TEST( velPeer, StartLearnsThePortAndThePeerAnswersThePreHandshake )
{
    velPeer sPeer;
    ASSERT_TRUE( sPeer.start( { "--byte-order", "big" } ) );
    ASSERT_GT( sPeer.port(), 0 );

    int sSock = connectLoopback( sPeer.port() );
    ASSERT_GE( sSock, 0 );
    // version 1.3.2, then PreHandshake with the default mode, padded to 32 bytes
    uint8_t sHello[38] = { 0x01, 0x00, 0x03, 0x00, 0x02, 0x00,
                           0x06, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00,
                           0x26, 0x03, 0x03, 0x00, 0x00, 0x00 };
    ASSERT_EQ( send( sSock, sHello, sizeof( sHello ), 0 ), static_cast<ssize_t>( sizeof( sHello ) ) );
    uint8_t sAnswer[32];
    ASSERT_TRUE( recvAll( sSock, sAnswer, sizeof( sAnswer ) ) );
    close( sSock );

    const uint8_t sExpected[11] = { 0x03, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x26, 0x00, 0x00 };
    EXPECT_EQ( std::memcmp( sAnswer, sExpected, sizeof( sExpected ) ), 0 );
}

TEST( velPeer, LocatorPortIsTheSecondLine )
{
    velPeer sPeer;
    ASSERT_TRUE( sPeer.start( {}, true ) );
    EXPECT_GT( sPeer.locatorPort(), 0 );
    EXPECT_NE( sPeer.locatorPort(), -1 );
}

TEST( velPeer, StopEndsAndReapsTheChild )
{
    pid_t sPid;
    {
        velPeer sPeer;
        ASSERT_TRUE( sPeer.start() );
        sPid = sPeer.pid();
        ASSERT_GT( sPid, 0 );
    }
    EXPECT_EQ( kill( sPid, 0 ), -1 );
    EXPECT_EQ( errno, ESRCH );
}

TEST( velPeer, BadOptionsMakeStartFail )
{
    velPeer sPeer;
    EXPECT_FALSE( sPeer.start( { "--packet-size", "8" }, false, 5000 ) );
    EXPECT_EQ( sPeer.pid(), -1 );
}
