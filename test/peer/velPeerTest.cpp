// The C++ starter of the test peer: port learnt, first exchange answered,
// child stopped and reaped.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "velPeer.h"

namespace
{

// Gives a connected TCP socket that the caller must close, or -1 when the connection is refused or
// fails. The port is taken in host byte order and swapped here.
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

// A stream may deliver one answer in pieces, so this keeps reading at the offset reached: 20 bytes
// and then 12 fill a 32-byte request. A close by the peer (0) or an error (negative) before the
// last byte gives false, with the buffer partly written.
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

    // Just these 11 leading bytes are compared; the other 21 of the answer must arrive but may
    // hold anything.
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
        // The inner scope matters: no stop() is called, so the destructor at its end has to end
        // the child. The pid is copied out because the object is gone by the time of the check.
        velPeer sPeer;
        ASSERT_TRUE( sPeer.start() );
        sPid = sPeer.pid();
        ASSERT_GT( sPid, 0 );
    }
    // Signal 0 delivers nothing and just probes the pid. A child that has exited but was not
    // reaped would still be found, so ESRCH shows that it was reaped too.
    EXPECT_EQ( kill( sPid, 0 ), -1 );
    EXPECT_EQ( errno, ESRCH );
}

TEST( velPeer, WaitGivesUpOnAPeerThatDoesNotEnd )
{
    velPeer sPeer;
    ASSERT_TRUE( sPeer.start() );
    pid_t sPid = sPeer.pid();
    // Nothing has asked the peer to end, so the wait runs out. The checks after it require that
    // giving up also kills and reaps the child and resets pid() to -1, which is why the pid is
    // saved first.
    EXPECT_EQ( sPeer.wait( 300 ), -1 );
    EXPECT_EQ( sPeer.pid(), -1 );
    EXPECT_EQ( kill( sPid, 0 ), -1 );
    EXPECT_EQ( errno, ESRCH );
}

TEST( velPeer, BadOptionsMakeStartFail )
{
    velPeer sPeer;
    EXPECT_FALSE( sPeer.start( { "--packet-size", "8" }, false, 5000 ) );
    EXPECT_EQ( sPeer.pid(), -1 );
}

namespace
{

// The parent process id of aPid, from /proc; -1 when unknown.
pid_t parentOf( pid_t aPid )
{
    std::string sPath = "/proc/" + std::to_string( aPid ) + "/stat";
    FILE * sFile = fopen( sPath.c_str(), "r" );
    if( sFile == nullptr )
    {
        return -1;
    }
    char sLine[512] = { 0 };
    // One byte less than the buffer is read, leaving room for the terminator that the string
    // functions below need.
    size_t sGot = fread( sLine, 1, sizeof( sLine ) - 1, sFile );
    fclose( sFile );
    sLine[sGot] = '\0';
    // pid (comm) state ppid: the name may hold blanks, so read after its last ')'
    const char * sEnd = strrchr( sLine, ')' );
    // The state letter is skipped by %*c, which sscanf does not count, so success is 1 and not 2.
    // From "123 (my peer) S 45" the scan starts at " S 45" and gives 45.
    int sParent = -1;
    if( sEnd == nullptr || sscanf( sEnd + 1, " %*c %d", &sParent ) != 1 )
    {
        return -1;
    }
    return sParent;
}

// True once a full 32-byte answer arrives; its content is not compared. Each call opens and closes
// its own connection, so one peer can be asked repeatedly.
bool answersPreHandshake( int aPort )
{
    int sSock = connectLoopback( aPort );
    if( sSock < 0 )
    {
        return false;
    }
    // The 20 listed bytes are followed by 18 zeros from the initialiser: 6 for the version plus a
    // 32-byte packet.
    uint8_t sHello[38] = { 0x01, 0x00, 0x03, 0x00, 0x02, 0x00,
                           0x06, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00,
                           0x26, 0x03, 0x03, 0x00, 0x00, 0x00 };
    uint8_t sAnswer[32];
    bool sOk = send( sSock, sHello, sizeof( sHello ), 0 ) == static_cast<ssize_t>( sizeof( sHello ) ) &&
               recvAll( sSock, sAnswer, sizeof( sAnswer ) );
    close( sSock );
    return sOk;
}

}  // namespace

TEST( velPeer, PeersAtOnceAreProcessesOfTheirOwn )
{
    velPeer sFirst;
    velPeer sSecond;
    ASSERT_TRUE( sFirst.start() );
    ASSERT_TRUE( sSecond.start( { "--byte-order", "big" } ) );
    EXPECT_NE( sFirst.pid(), sSecond.pid() );
    EXPECT_NE( sFirst.port(), sSecond.port() );
    EXPECT_TRUE( answersPreHandshake( sFirst.port() ) );
    EXPECT_TRUE( answersPreHandshake( sSecond.port() ) );

    // one stopped, the other serves on
    pid_t sPid = sFirst.pid();
    sFirst.stop();
    EXPECT_EQ( kill( sPid, 0 ), -1 );
    EXPECT_TRUE( answersPreHandshake( sSecond.port() ) );

    // and a start after a stop is a fresh one
    ASSERT_TRUE( sFirst.start() );
    EXPECT_NE( sFirst.pid(), sPid );
    EXPECT_TRUE( answersPreHandshake( sFirst.port() ) );
}

TEST( velPeer, PeersAreForkedUnlessTheEnvironmentNamesAnInterpreter )
{
    const char * sOuter = getenv( "VEL_PEER_PYTHON" );
    // The value is copied before the environment changes, since the pointer from getenv may not
    // outlive that. Later sOuter serves only to tell an unset variable from an empty one.
    std::string  sSaved = ( sOuter != nullptr ) ? sOuter : "";
    unsetenv( "VEL_PEER_PYTHON" );

    velPeer sForked;
    ASSERT_TRUE( sForked.start() );
    pid_t sForker = parentOf( sForked.pid() );
    EXPECT_GT( sForker, 0 );
    // A forked peer is a child of a separate forker process, not of this test program.
    EXPECT_NE( sForker, getpid() );

    // one forker serves every peer of the program
    velPeer sAnother;
    ASSERT_TRUE( sAnother.start() );
    EXPECT_EQ( parentOf( sAnother.pid() ), sForker );
    sAnother.stop();

    ASSERT_EQ( setenv( "VEL_PEER_PYTHON", VEL_PEER_PYTHON, 1 ), 0 );
    velPeer sStarted;
    // The result is kept and asserted only after the variable is restored: a failing ASSERT leaves
    // the test at once and would pass the changed environment on to later tests.
    bool    sOk = sStarted.start();
    unsetenv( "VEL_PEER_PYTHON" );
    if( sOuter != nullptr )
    {
        setenv( "VEL_PEER_PYTHON", sSaved.c_str(), 1 );
    }
    ASSERT_TRUE( sOk );
    // With an interpreter named, the peer is a direct child of the test program, with no forker
    // between.
    EXPECT_EQ( parentOf( sStarted.pid() ), getpid() );
    EXPECT_TRUE( answersPreHandshake( sStarted.port() ) );
    pid_t sPid = sStarted.pid();
    sStarted.stop();
    EXPECT_EQ( kill( sPid, 0 ), -1 );
    EXPECT_EQ( errno, ESRCH );
}
