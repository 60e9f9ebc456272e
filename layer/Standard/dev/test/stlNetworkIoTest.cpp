/*
 * stlNetworkIoTest.cpp: address text forms against the C library's
 * inet_ntop/inet_pton, and sockets on the loopback: TCP over IPv4 and IPv6,
 * UDP, refused and unanswered connects, closed peers, options.
 */
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include "stlNetTestUtil.h"

namespace
{

using AddressTextTest = NetTest;

/*
 * Address text
 */
struct Ipv6TextCase
{
    // Serves as both input and expected output: inet_pton turns it into bytes and the layer must
    // write exactly this text again. An entry therefore has to be in canonical form already;
    // "0:0::1" would come back as "::1" and fail.
    const char * mText;      /* the canonical text the bytes are written as */
};

// Takes the bytes from inet_pton rather than from the layer's own parser, so a mistake in that
// parser cannot hide one in the writer.
TEST_F( AddressTextTest, Ipv6BytesAreWrittenWithTheLongestFirstZeroRunAsDoubleColon )
{
    // The last entry shows why the position of ffff matters: its groups are 0,0,0,0,ffff,0,0,0, so
    // ffff is the fifth group and not the sixth. The address is no IPv4-mapped one and has no
    // dotted tail, and the leading run of four zeros wins over the trailing run of three.
    static const Ipv6TextCase sCases[] =
    {
        { "::1" }, { "fe80::1" }, { "1::" }, { "::" },
        { "2001:db8::1:0:0:1" },          /* two runs of two: the first */
        { "1:0:0:2::3" },                 /* the longer run */
        { "::10.1.2.3" },                 /* the first six groups zero */
        { "::ffff:10.1.2.3" },            /* five zero groups and ffff */
        { "::2" },                        /* seven zero groups: not dotted */
        { "0:1:0:1:0:1:0:1" },            /* single zero groups stay "0" */
        { "1:2:3:4:5:6:7:8" },
        { "abcd:ef01::" },
        { "::ffff:0:0:0" },
    };

    for( const Ipv6TextCase & sCase : sCases )
    {
        unsigned char sBytes[16];
        char          sText[STL_IPV6_TEXT_BUFFER_SIZE];
        char          sOracle[INET6_ADDRSTRLEN];

        SCOPED_TRACE( sCase.mText );
        // An ASSERT, because sBytes is uninitialised until inet_pton succeeds and the steps below
        // would work on garbage.
        ASSERT_EQ( inet_pton( AF_INET6, sCase.mText, sBytes ), 1 );
        ASSERT_EQ( stlGetStrAddrFromBin( AF_INET6, sBytes, sText, sizeof( sText ), &mErrorStack ), STL_SUCCESS );
        EXPECT_STREQ( sText, sCase.mText );
        ASSERT_NE( inet_ntop( AF_INET6, sBytes, sOracle, sizeof( sOracle ) ), nullptr );
        // Checks the table as well as the layer: a text in sCases that the C library would write
        // differently fails here even when the layer agrees with the table.
        EXPECT_STREQ( sText, sOracle );
    }
}

// Each round makes one IPv6 and one IPv4 address, writes both with the layer and the C library,
// and reads the written text back to the starting bytes. The IPv6 address is also read from a
// second, uncompressed spelling.
TEST_F( AddressTextTest, RandomAddressesRoundTripAsTheCLibraryWritesAndReadsThem )
{
    // The fixed seed gives the same addresses on each run with the same standard library, so a
    // failing round can be repeated.
    std::mt19937                            sRandom( 20240611 );
    std::uniform_int_distribution<unsigned> sByte( 0, 255 );
    // With evenly random bytes a group would be zero once in 65536 times and "::" would hardly be
    // exercised. At 0.45 about three or four of the eight groups are zero, which gives runs of
    // different lengths and places.
    std::bernoulli_distribution             sZeroWord( 0.45 );

    for( int sRound = 0; sRound < 20000; sRound++ )
    {
        unsigned char sBytes6[16];
        unsigned char sBytes4[4];
        unsigned char sBack[16];
        unsigned char sOracleBack[16];
        char          sText[STL_IPV6_TEXT_BUFFER_SIZE];
        char          sOracle[INET6_ADDRSTRLEN];

        for( int i = 0; i < 8; i++ )
        {
            // One draw decides for both bytes of a group, since only a group that is zero as a
            // whole can join a run. A group that is not forced to zero can still get a zero high
            // byte, which tests that leading zeros are dropped.
            bool sZero = sZeroWord( sRandom );
            sBytes6[2 * i]     = sZero ? 0 : (unsigned char)sByte( sRandom );
            sBytes6[2 * i + 1] = sZero ? 0 : (unsigned char)sByte( sRandom );
        }
        // Random groups would practically never form the ten zero bytes and FF FF of a mapped
        // address, so rounds 0, 7, 14 and so on force them. The last four bytes stay as drawn
        // above and become the dotted tail.
        if( sRound % 7 == 0 )
        {
            /* IPv4-mapped addresses */
            memset( sBytes6, 0, 10 );
            sBytes6[10] = 0xFF;
            sBytes6[11] = 0xFF;
        }
        for( unsigned char & sB : sBytes4 )
        {
            sB = (unsigned char)sByte( sRandom );
        }

        ASSERT_EQ( stlGetStrAddrFromBin( AF_INET6, sBytes6, sText, sizeof( sText ), &mErrorStack ), STL_SUCCESS );
        ASSERT_NE( inet_ntop( AF_INET6, sBytes6, sOracle, sizeof( sOracle ) ), nullptr );
        // ASSERT rather than EXPECT in this loop: the first mismatch ends the test instead of
        // repeating a fault over thousands of rounds.
        ASSERT_STREQ( sText, sOracle );
        // Reads the text the layer has just written, so the pair of functions must be inverse to
        // each other as well as agree with the C library.
        ASSERT_EQ( stlGetBinAddrFromStr( AF_INET6, sText, sBack, &mErrorStack ), STL_SUCCESS ) << sText;
        ASSERT_EQ( memcmp( sBack, sBytes6, 16 ), 0 ) << sText;

        /* the uncompressed, upper-case form reads the same */
        snprintf( sOracle, sizeof( sOracle ), "%X:%X:%X:%X:%X:%X:%X:%X",
                  sBytes6[0] << 8 | sBytes6[1], sBytes6[2] << 8 | sBytes6[3],
                  sBytes6[4] << 8 | sBytes6[5], sBytes6[6] << 8 | sBytes6[7],
                  sBytes6[8] << 8 | sBytes6[9], sBytes6[10] << 8 | sBytes6[11],
                  sBytes6[12] << 8 | sBytes6[13], sBytes6[14] << 8 | sBytes6[15] );
        // The text built above has at most eight groups of four digits and seven colons, 39
        // characters and a NUL, so it fits sOracle. Groups are not padded: 0x00FF is written as
        // "FF".
        ASSERT_EQ( stlGetBinAddrFromStr( AF_INET6, sOracle, sBack, &mErrorStack ), STL_SUCCESS ) << sOracle;
        ASSERT_EQ( inet_pton( AF_INET6, sOracle, sOracleBack ), 1 );
        // Compared with the C library's reading of the same text and not with sBytes6; the round
        // trip above has already tied the layer's reading to sBytes6.
        ASSERT_EQ( memcmp( sBack, sOracleBack, 16 ), 0 ) << sOracle;

        // sText and sBack are reused from the IPv6 half. An IPv4 address fills only the first four
        // bytes of sBack, so only those are compared below.
        ASSERT_EQ( stlGetStrAddrFromBin( AF_INET, sBytes4, sText, sizeof( sText ), &mErrorStack ), STL_SUCCESS );
        ASSERT_NE( inet_ntop( AF_INET, sBytes4, sOracle, sizeof( sOracle ) ), nullptr );
        ASSERT_STREQ( sText, sOracle );
        ASSERT_EQ( stlGetBinAddrFromStr( AF_INET, sText, sBack, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( memcmp( sBack, sBytes4, 4 ), 0 );
    }
    // None of the successful calls may have left an entry behind; a stray one from any round would
    // still be on the stack here.
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// One text with the verdict expected from both parsers, and for a refused text the place where the
// layer says it stopped.
struct ParseCase
{
    int          mFamily;
    const char * mText;
    // Held against inet_pton as well as against the layer, so the table cannot claim a verdict
    // that the C library does not share.
    bool         mValid;
    // The remainder of mText from the refused place on, put between the brackets of "invalid
    // address()". It is empty when the text simply ended too early, as with "10.1.2". It is not
    // used for valid texts.
    const char * mStopped;   /* the detail's text for an invalid one */
};

// Valid texts must give the C library's bytes. Refused ones must give the error code, the exact
// detail text and an untouched output.
TEST_F( AddressTextTest, TextsAreReadOrRefusedAsTheCLibraryDoes )
{
    static const ParseCase sCases[] =
    {
        { AF_INET,  "10.1.2.3",          true,  "" },
        { AF_INET,  "0.0.0.0",           true,  "" },
        { AF_INET,  "255.255.255.255",   true,  "" },
        { AF_INET,  "10.1.2",            false, "" },
        { AF_INET,  "10.1.2.3.",         false, "." },
        { AF_INET,  "256.1.2.3",         false, "6.1.2.3" },
        { AF_INET,  "",                  false, "" },
        { AF_INET,  "1..2.3",            false, ".2.3" },
        { AF_INET,  " 1.2.3.4",          false, " 1.2.3.4" },
        { AF_INET,  "1.2.3.4 ",          false, " " },
        { AF_INET,  "1.2.3.-4",          false, "-4" },
        { AF_INET,  "0x1.2.3.4",         false, "x1.2.3.4" },
        { AF_INET6, "::",                true,  "" },
        { AF_INET6, "::1",               true,  "" },
        { AF_INET6, "1::",               true,  "" },
        { AF_INET6, "FE80::ABCD",        true,  "" },
        { AF_INET6, "1:2:3:4:5:6:7:8",   true,  "" },
        { AF_INET6, "1:2:3:4:5:6:7::",   true,  "" },
        { AF_INET6, "::1:2:3:4:5:6:7",   true,  "" },
        { AF_INET6, "1:2:3:4:5:6:1.2.3.4", true, "" },
        { AF_INET6, "::ffff:10.1.2.3",   true,  "" },
        { AF_INET6, "0001:0002::0003",   true,  "" },
        { AF_INET6, ":1",                false, ":1" },
        { AF_INET6, "1:::2",             false, ":2" },
        { AF_INET6, "1::2::3",           false, ":3" },
        { AF_INET6, "",                  false, "" },
        { AF_INET6, "1:2:3:4:5:6:7",     false, "" },
        { AF_INET6, "1:2:3:4:5:6:7:8:9", false, "9" },
        { AF_INET6, "1:2:3:4::5:6:7:8",  false, "1:2:3:4::5:6:7:8" },
        { AF_INET6, "12345::",           false, "12345::" },
        { AF_INET6, "1:",                false, ":" },
        { AF_INET6, "g::",               false, "g::" },
        { AF_INET6, "1:2:3:4:5:6:7:1.2.3.4", false, "1.2.3.4" },
        { AF_INET6, "::1.2.3",           false, "" },
        { AF_INET6, "::1.2.3.4:5",       false, ":5" },
        { AF_INET6, "1.2.3.4",           false, "" },
    };

    for( const ParseCase & sCase : sCases )
    {
        unsigned char sBytes[16];
        unsigned char sOracle[16];
        std::string   sDetail = std::string( "invalid address(" ) + sCase.mStopped + ")";

        SCOPED_TRACE( sCase.mText );
        // A known fill makes a write to the buffer visible; the refused cases check below that
        // 0xAA is still there.
        memset( sBytes, 0xAA, sizeof( sBytes ) );
        // inet_pton returns 1 for a valid text and 0 for an invalid one; -1 is kept for unknown
        // families, which this table does not have.
        EXPECT_EQ( inet_pton( sCase.mFamily, sCase.mText, sOracle ), sCase.mValid ? 1 : 0 );
        if( sCase.mValid )
        {
            ASSERT_EQ( stlGetBinAddrFromStr( sCase.mFamily, sCase.mText, sBytes, &mErrorStack ), STL_SUCCESS );
            // For IPv4 only four bytes are compared: behind them sBytes still holds the fill and
            // sOracle is uninitialised.
            EXPECT_EQ( memcmp( sBytes, sOracle, sCase.mFamily == AF_INET ? 4 : 16 ), 0 );
        }
        else
        {
            ASSERT_EQ( stlGetBinAddrFromStr( sCase.mFamily, sCase.mText, sBytes, &mErrorStack ), STL_FAILURE );
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_NETWORK_ADDRESS );
            // The detail is compared in full, so a parser that refuses the right text at another
            // character fails too.
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), sDetail.c_str() );
            EXPECT_EQ( sBytes[0], 0xAA ) << "bytes are stored only for a valid text";
            (void)stlPopError( &mErrorStack );
        }
    }
}

// Kept apart from the table above because that table demands agreement with inet_pton, which this
// form cannot have.
TEST_F( AddressTextTest, LeadingZerosOfIpv4NumbersAreDecimal )
{
    unsigned char sBytes[16];
    // One array serves both checks: the whole of it is the mapped IPv6 address, and its last four
    // bytes, from offset 12, are the plain IPv4 address.
    unsigned char sExpected[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 1, 2, 3 };

    /* the C library refuses this form; the layer reads 010 as ten, also in an IPv6 tail */
    ASSERT_EQ( stlGetBinAddrFromStr( AF_INET, "010.1.2.3", sBytes, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( memcmp( sBytes, sExpected + 12, 4 ), 0 );
    ASSERT_EQ( stlGetBinAddrFromStr( AF_INET6, "::ffff:010.001.002.003", sBytes, &mErrorStack ), STL_SUCCESS );
    // A reading of 010 as octal would give 8 in byte 12 instead of 10.
    EXPECT_EQ( memcmp( sBytes, sExpected, 16 ), 0 );
}

// The size passed in, not the real size of sText, is what the calls must respect, so each limit is
// tried one byte below and exactly at it.
TEST_F( AddressTextTest, ShortBuffersAndOtherFamiliesAreRefused )
{
    unsigned char sV4[4]  = { 192, 168, 100, 200 };
    unsigned char sV6[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 1, 2, 3 };
    char          sText[64];

    /* an IPv4 text needs 16 bytes whatever its length */
    EXPECT_EQ( stlGetStrAddrFromBin( AF_INET, sV4, sText, 15, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_ENOUGH_SPACE, "too short address string buffer" );
    EXPECT_EQ( stlGetStrAddrFromBin( AF_INET, sV4, sText, 16, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sText, "192.168.100.200" );

    /* "::ffff:10.1.2.3" and its NUL take 16 */
    EXPECT_EQ( stlGetStrAddrFromBin( AF_INET6, sV6, sText, 15, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_ENOUGH_SPACE, "too short address string buffer" );
    EXPECT_EQ( stlGetStrAddrFromBin( AF_INET6, sV6, sText, 16, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sText, "::ffff:10.1.2.3" );

    // AF_UNIX is 1 on Linux, which is the number expected in the detail text.
    EXPECT_EQ( stlGetStrAddrFromBin( AF_UNIX, sV4, sText, sizeof( sText ), &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_SUPPORTED_FUNCTION, "not supported address format(1)" );
    // Here the text itself is a good IPv4 address, so the refusal can only come from the family.
    EXPECT_EQ( stlGetBinAddrFromStr( 99, "1.2.3.4", sV4, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_SUPPORTED_FUNCTION, "not supported address format(99)" );
}

/*
 * Socket addresses
 */
using SockAddrTest = NetTest;

// Goes from text and port to the stored structure and back. The stored fields are checked directly
// in between, so two mistakes that cancel each other out would still be seen.
TEST_F( SockAddrTest, InetAddressesSplitIntoTextAndHostOrderPort )
{
    stlSockAddr sAddr;
    char        sText[64];
    stlInt32    sPort = 0;

    // Needed because a port of 0 later keeps whatever the structure holds, and because parts that
    // the call does not set would otherwise be stack garbage.
    memset( &sAddr, 0, sizeof( sAddr ) );
    ASSERT_EQ( stlSetSockAddr( &sAddr, AF_INET, "127.0.0.1", 47213, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sAddr.mSa4.sin_family, AF_INET );
    // The structure holds the port in network order: 47213 is 0xB86D, stored as the bytes B8 6D.
    // stlGetSockAddr has to turn it back into host order.
    EXPECT_EQ( sAddr.mSa4.sin_port, htons( 47213 ) );
    EXPECT_EQ( sAddr.mSa4.sin_addr.s_addr, htonl( INADDR_LOOPBACK ) );

    /* port 0 leaves the port as it was */
    ASSERT_EQ( stlSetSockAddr( &sAddr, AF_INET, "10.0.0.1", 0, NULL, &mErrorStack ), STL_SUCCESS );
    // The path buffer is given as NULL with size 0, since an internet address has no path to
    // return.
    ASSERT_EQ( stlGetSockAddr( &sAddr, sText, sizeof( sText ), &sPort, NULL, 0, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sText, "10.0.0.1" );
    // The port comes from the first stlSetSockAddr call; the second one replaced only the address.
    EXPECT_EQ( sPort, 47213 );

    // Cleared again so that neither the IPv4 address nor its port shows through in the IPv6
    // checks.
    memset( &sAddr, 0, sizeof( sAddr ) );
    ASSERT_EQ( stlSetSockAddr( &sAddr, AF_INET6, "::1", 39406, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sAddr.mSa6.sin6_family, AF_INET6 );
    EXPECT_EQ( sAddr.mSa6.sin6_flowinfo, 0u );
    ASSERT_EQ( stlGetSockAddr( &sAddr, sText, sizeof( sText ), &sPort, NULL, 0, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sText, "::1" );
    EXPECT_EQ( sPort, 39406 );

    // "10.1.2" ends before the fourth number, so nothing is left to report and the brackets are
    // empty.
    EXPECT_EQ( stlSetSockAddr( &sAddr, AF_INET, "10.1.2", 1, NULL, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_INVALID_NETWORK_ADDRESS, "invalid address()" );
    // The wording is "address family" here and "address format" in the text conversions, so the
    // test also pins down which of the two layers refuses the value.
    EXPECT_EQ( stlSetSockAddr( &sAddr, 77, "10.1.2.3", 1, NULL, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_SUPPORTED_FUNCTION, "not supported address family(77)" );
}

TEST_F( SockAddrTest, MappedIpv6AddressesShowAsPlainIpv4 )
{
    stlSockAddr sAddr;
    char        sText[64];

    memset( &sAddr, 0, sizeof( sAddr ) );
    ASSERT_EQ( stlSetSockAddr( &sAddr, AF_INET6, "::ffff:10.1.2.3", 0, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetSockAddrIp( &sAddr, sText, sizeof( sText ), &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sText, "10.1.2.3" );

    // The counter-example: an IPv6 address without the mapped prefix must keep its IPv6 text.
    ASSERT_EQ( stlSetSockAddr( &sAddr, AF_INET6, "fe80::1", 0, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetSockAddrIp( &sAddr, sText, sizeof( sText ), &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sText, "fe80::1" );

    memset( &sAddr, 0, sizeof( sAddr ) );
    // The family is set by hand, as only the family matters for the refusal; the rest of the
    // structure stays zero.
    sAddr.mSa.sa_family = AF_UNIX;
    EXPECT_EQ( stlGetSockAddrIp( &sAddr, sText, sizeof( sText ), &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_SUPPORTED_FUNCTION, "not supported address family(1)" );
}

// Tries a path of exactly the allowed length and one a character longer, then reads a path back
// into a buffer that is too small for it.
TEST_F( SockAddrTest, UnixPathsTooLongForTheAddressAreRefusedNotCut )
{
    stlSockAddr sAddr;
    std::string sLongest( STL_MAX_UNIX_PATH_LEN, 'p' );
    std::string sTooLong( STL_MAX_UNIX_PATH_LEN + 1, 'p' );
    char        sPath[16];

    memset( &sAddr, 0, sizeof( sAddr ) );
    ASSERT_EQ( stlSetSockAddr( &sAddr, AF_UNIX, NULL, 0, sLongest.c_str(), &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sAddr.mSaUn.sun_family, AF_UNIX );
    // Building the string from sun_path reads up to a NUL, so this also needs a terminator behind
    // a path of the full permitted length.
    EXPECT_EQ( std::string( sAddr.mSaUn.sun_path ), sLongest );

    // Without this the first character would still be the 'p' of the accepted path and the check
    // for an untouched structure would mean nothing.
    memset( &sAddr, 0, sizeof( sAddr ) );
    EXPECT_EQ( stlSetSockAddr( &sAddr, AF_UNIX, NULL, 0, sTooLong.c_str(), &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NAME_TOO_LONG );
    EXPECT_EQ( sAddr.mSaUn.sun_path[0], '\0' ) << "nothing of a refused path is copied";
    (void)stlPopError( &mErrorStack );

    /* a caller's smaller buffer gets the path cut to fit with its NUL */
    ASSERT_EQ( stlSetSockAddr( &sAddr, AF_UNIX, NULL, 0, "/tmp/abcdefghijklmnopq", &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetSockAddr( &sAddr, NULL, 0, NULL, sPath, sizeof( sPath ), &mErrorStack ), STL_SUCCESS );
    // Sixteen bytes hold 15 characters and the NUL: "/tmp/" is five of them, and "abcdefghij" the
    // other ten. Reading cuts and succeeds, whereas setting a path that is too long fails.
    EXPECT_STREQ( sPath, "/tmp/abcdefghij" );
}

/*
 * Loopback TCP
 */
using TcpTest = NetTest;

// The parameter is the address family, so one body covers IPv4 and IPv6; the values are supplied
// by the instantiation below the test.
class TcpFamilyTest : public NetTest, public ::testing::WithParamInterface<int>
{
};

// Client and server live in one thread, which works because the kernel completes a connection to a
// listening socket before anyone accepts it.
TEST_P( TcpFamilyTest, ConnectSendReceiveAndAClosedPeerIsALinkFailure )
{
    int         sFamily = GetParam();
    const char * sHost  = ( sFamily == AF_INET ) ? "127.0.0.1" : "::1";
    stlInt32    sListen = -1;
    stlInt32    sClient = -1;
    stlInt32    sServer = -1;
    stlSockAddr sAddr;
    stlSize     sSize;
    char        sBuffer[64];

    // Checked before any socket is opened, because a skip returns from the test at once and
    // nothing would close them.
    if( ( sFamily == AF_INET6 ) && ( LoopbackIpv6Available() == false ) )
    {
        GTEST_SKIP() << "::1 is not available on this host";
    }

    // sAddr is filled in here and is the address the client connects to below.
    ASSERT_TRUE( OpenListener( sFamily, sHost, 8, &sListen, &sAddr ) );

    ASSERT_EQ( stlCreateSocket( &sClient, STL_IO_KIND_SOCKET, sFamily, SOCK_STREAM, 0, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlConnect( sClient, STL_IO_KIND_SOCKET, &sAddr, 2000000, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlAccept( sListen, STL_IO_KIND_SOCKET, &sServer, &mErrorStack ), STL_SUCCESS );

    /* new sockets do not survive an exec */
    EXPECT_NE( fcntl( sClient, F_GETFD ) & FD_CLOEXEC, 0 );
    EXPECT_NE( fcntl( sServer, F_GETFD ) & FD_CLOEXEC, 0 );
    /* connect left the descriptor blocking, as it was */
    EXPECT_EQ( fcntl( sClient, F_GETFL ) & O_NONBLOCK, 0 );

    // sSize goes in as the number of bytes to send and comes out as the number sent.
    sSize = 5;
    ASSERT_EQ( stlSend( sClient, STL_IO_KIND_SOCKET, "hello", &sSize, NULL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sSize, 5u );
    // For receiving, the same variable goes in as the room in the buffer and comes out as the
    // bytes received, so it has to be set again before each call.
    sSize = sizeof( sBuffer );
    ASSERT_EQ( stlRecv( sServer, STL_IO_KIND_SOCKET, sBuffer, &sSize, 0, NULL, &mErrorStack ),
               STL_SUCCESS );
    // The received bytes carry no NUL, so the string is built from the returned length.
    EXPECT_EQ( std::string( sBuffer, sSize ), "hello" );

    /* the peer's names agree */
    stlSockAddr sPeer;
    stlSockAddr sLocal;
    ASSERT_EQ( stlGetPeerName( sServer, STL_IO_KIND_SOCKET, &sPeer, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetSockName( sClient, STL_IO_KIND_SOCKET, &sLocal, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sPeer.mSa.sa_family, sFamily );
    // For IPv4 this is the whole 16-byte structure. For IPv6 the first 24 bytes are family, port,
    // flow label and address (2 + 2 + 4 + 16); the scope id behind them is left out.
    EXPECT_EQ( memcmp( &sPeer, &sLocal, sFamily == AF_INET ? 16 : 24 ), 0 );

    // Closing the client ends its half of the stream, so the server's next read finds the end of
    // the data; the layer must turn that zero-byte read into an error.
    ASSERT_EQ( stlCloseSocket( sClient, STL_IO_KIND_SOCKET, &mErrorStack ), STL_SUCCESS );
    sSize = sizeof( sBuffer );
    EXPECT_EQ( stlRecv( sServer, STL_IO_KIND_SOCKET, sBuffer, &sSize, 0, NULL, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );
    // 08S01 is the SQLSTATE for a communication link failure, kept beside the layer's own error
    // code.
    EXPECT_EQ( stlGetLastExternalErrorCode( &mErrorStack ), STL_MAKE_SQLSTATE( '0', '8', 'S', '0', '1' ) );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Communication link failure" );
    // The size is set to 0 on failure too, so a caller does not take the buffer's capacity for
    // received data.
    EXPECT_EQ( sSize, 0u );

    EXPECT_EQ( stlCloseSocket( sServer, STL_IO_KIND_SOCKET, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseSocket( sListen, STL_IO_KIND_SOCKET, &mErrorStack ), STL_SUCCESS );
}

// The lambda names the two runs Ipv4 and Ipv6 in the test report; without it they would be called
// 0 and 1.
INSTANTIATE_TEST_SUITE_P( Loopback, TcpFamilyTest, ::testing::Values( AF_INET, AF_INET6 ),
                          []( const ::testing::TestParamInfo<int> & aInfo )
                          { return std::string( aInfo.param == AF_INET ? "Ipv4" : "Ipv6" ); } );

// An ordinary write to a reset socket raises SIGPIPE, whose default action kills the process, so
// merely reaching the checks at the end is part of the test.
TEST_F( TcpTest, WritingToAResetConnectionIsALinkFailureNotASignal )
{
    stlInt32    sListen = -1;
    stlInt32    sClient = -1;
    stlInt32    sServer = -1;
    stlSockAddr sAddr;
    stlSize     sSize;
    char        sBuffer[4096];
    stlStatus   sStatus = STL_SUCCESS;
    // Linger switched on with a time of 0: close then drops the connection with a reset instead of
    // the usual orderly end.
    struct linger sAbort = { 1, 0 };

    memset( sBuffer, 'x', sizeof( sBuffer ) );
    ASSERT_TRUE( OpenListener( AF_INET, "127.0.0.1", 8, &sListen, &sAddr ) );
    ASSERT_EQ( stlCreateSocket( &sClient, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlConnect( sClient, STL_IO_KIND_SOCKET, &sAddr, -1, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlAccept( sListen, STL_IO_KIND_SOCKET, &sServer, &mErrorStack ), STL_SUCCESS );

    /* the server resets the connection; SIGPIPE would end this test */
    ASSERT_EQ( setsockopt( sServer, SOL_SOCKET, SO_LINGER, &sAbort, sizeof( sAbort ) ), 0 );
    close( sServer );

    // The first sends can still succeed if the reset has not been processed yet, so up to 100
    // blocks are tried and the loop ends with the first failure.
    for( int i = 0; ( i < 100 ) && ( sStatus == STL_SUCCESS ); i++ )
    {
        sSize   = sizeof( sBuffer );
        sStatus = stlSend( sClient, STL_IO_KIND_SOCKET, sBuffer, &sSize, NULL, &mErrorStack );
    }
    // If all 100 sends had succeeded, sStatus would still be STL_SUCCESS and the test would fail
    // here.
    EXPECT_EQ( sStatus, STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );

    close( sClient );
    close( sListen );
}

// Covers a connect that the other side answers with a refusal at once, so the time limit plays no
// part.
TEST_F( TcpTest, ARefusedPortFailsWithTheSystemErrorAndKeepsTheFlags )
{
    stlSockAddr sAddr;
    stlInt32    sClient = -1;
    int         sHolder = -1;
    char        sExpected[128];

    ASSERT_TRUE( ClosedLoopbackPort( &sAddr, &sHolder ) );
    ASSERT_EQ( stlCreateSocket( &sClient, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, &mErrorStack ),
               STL_SUCCESS );
    // Kept as the whole flag word, so a change to any status flag shows after the failed connect,
    // not just one to O_NONBLOCK.
    int sFlagsBefore = fcntl( sClient, F_GETFL );

    EXPECT_EQ( stlConnect( sClient, STL_IO_KIND_SOCKET, &sAddr, 2000000, &mErrorStack ), STL_FAILURE );
    // The number is formatted from ECONNREFUSED rather than written out, because errno values
    // differ between systems.
    snprintf( sExpected, sizeof( sExpected ), "connect() : stnConnect() returned errno(%d)", ECONNREFUSED );
    ExpectTopError( STL_ERRCODE_CONNECT, sExpected );
    EXPECT_EQ( fcntl( sClient, F_GETFL ), sFlagsBefore );
    close( sClient );
    close( sHolder );
}

// The opposite of the refused port: here no answer comes, so only the time limit given to
// stlConnect can end the call.
TEST_F( TcpTest, AnUnansweredConnectTimesOutAfterAboutTheAskedTime )
{
    FullListener sListener;
    stlInt32     sClient = -1;

    ASSERT_TRUE( sListener.Open() );
    ASSERT_EQ( stlCreateSocket( &sClient, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, &mErrorStack ),
               STL_SUCCESS );
    int     sFlagsBefore = fcntl( sClient, F_GETFL );
    // Taken right before the connect so that creating the sockets does not count towards the
    // measured time.
    stlTime sStart       = stlNow();

    EXPECT_EQ( stlConnect( sClient, STL_IO_KIND_SOCKET, &sListener.mAddr, 1000000, &mErrorStack ), STL_FAILURE );
    stlTime sElapsed = stlNow() - sStart;
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_OPERATION_TIMED_OUT );
    // The lower limit allows ten percent below the 1000000 asked for. The upper one, ten times as
    // much, leaves room for a busy machine and still fails if the time limit is ignored and the
    // system's own, far longer, one applies.
    EXPECT_GE( sElapsed, 900000 );
    EXPECT_LT( sElapsed, 10000000 );
    // The flags must be restored on the timeout path as well as on the refused and successful
    // ones.
    EXPECT_EQ( fcntl( sClient, F_GETFL ), sFlagsBefore );
    close( sClient );
}

// Works through three reads that return no data: would-block with a flag to report it, would-block
// without one, and a read of zero bytes.
TEST_F( TcpTest, AnEmptyNonBlockingSocketReportsWouldBlockByFlagOrError )
{
    stlInt32 sPair[2];
    stlBool  sWouldBlock = STL_FALSE;
    stlSize  sSize;
    stlInt64 sValue      = -1;
    char     sBuffer[8];

    // The second socket stays open and silent, so the first has neither data nor an end of stream
    // to report.
    ASSERT_EQ( stlSocketPair( AF_UNIX, SOCK_STREAM, 0, sPair, STL_IO_KIND_SOCKET, &mErrorStack ), STL_SUCCESS );
    EXPECT_NE( fcntl( sPair[0], F_GETFD ) & FD_CLOEXEC, 0 );
    // Without this the reads below would wait for ever, as nothing is ever written to the pair.
    ASSERT_EQ( stlSetSocketOption( sPair[0], STL_IO_KIND_SOCKET, STL_SOPT_SO_NONBLOCK, 1, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sPair[0], STL_IO_KIND_SOCKET, STL_SOPT_SO_NONBLOCK, &sValue, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sValue, 1 );

    sSize = sizeof( sBuffer );
    // With a place for the flag, having no data yet counts as success: the flag is set and the
    // size is 0.
    ASSERT_EQ( stlRecv( sPair[0], STL_IO_KIND_SOCKET, sBuffer, &sSize, 0, &sWouldBlock, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sWouldBlock, STL_TRUE );
    EXPECT_EQ( sSize, 0u );

    sSize = sizeof( sBuffer );
    // The same read with NULL for the flag has no other way to report the state, so it must fail
    // with the system's error.
    EXPECT_EQ( stlRecv( sPair[0], STL_IO_KIND_SOCKET, sBuffer, &sSize, 0, NULL, &mErrorStack ), STL_FAILURE );
    char sExpected[96];
    snprintf( sExpected, sizeof( sExpected ), "recv() : stnRecv() returned errno(%d)", EAGAIN );
    ExpectTopError( STL_ERRCODE_AGAIN, sExpected );

    /* asking for nothing is no sign of a closed peer */
    sSize = 0;
    // A read of zero bytes returns 0, just as a read from a closed peer does. The layer can tell
    // them apart only by the size asked for, and must not report a link failure here.
    EXPECT_EQ( stlRecv( sPair[0], STL_IO_KIND_SOCKET, sBuffer, &sSize, 0, NULL, &mErrorStack ), STL_SUCCESS );

    // Switched off again to show that the option clears the flag as well as setting it.
    ASSERT_EQ( stlSetSocketOption( sPair[0], STL_IO_KIND_SOCKET, STL_SOPT_SO_NONBLOCK, 0, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sPair[0], STL_IO_KIND_SOCKET, STL_SOPT_SO_NONBLOCK, &sValue, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sValue, 0 );

    close( sPair[0] );
    close( sPair[1] );

    /* the InfiniBand kind has no pairs */
    EXPECT_EQ( stlSocketPair( AF_UNIX, SOCK_STREAM, 0, sPair, STL_IO_KIND_IB, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_SUPPORTED_FUNCTION, "Infiniband Interfaces are not supported." );
}

/*
 * Loopback UDP
 */
using UdpTest = NetTest;

// Follows one pair of sockets through a normal datagram, an empty one, no datagram at all and an
// address without a family.
TEST_F( UdpTest, DatagramsCarryTheSenderAndAnEmptyOneIsAnErrorOnlyWhenAsked )
{
    stlInt32    sReceiver = -1;
    stlInt32    sSender   = -1;
    stlSockAddr sReceiverAddr;
    stlSockAddr sSenderAddr;
    stlSockAddr sFrom;
    stlSize     sSize;
    char        sBuffer[64];

    ASSERT_EQ( stlCreateSocket( &sReceiver, STL_IO_KIND_SOCKET, AF_INET, SOCK_DGRAM, 0, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlCreateSocket( &sSender, STL_IO_KIND_SOCKET, AF_INET, SOCK_DGRAM, 0, &mErrorStack ),
               STL_SUCCESS );
    // The zeroes matter here: port 0 in stlSetSockAddr keeps the stored port, and the stored port
    // has to be 0 for the system to choose a free one at bind.
    memset( &sReceiverAddr, 0, sizeof( sReceiverAddr ) );
    ASSERT_EQ( stlSetSockAddr( &sReceiverAddr, AF_INET, "127.0.0.1", 0, NULL, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlBind( sReceiver, STL_IO_KIND_SOCKET, &sReceiverAddr, &mErrorStack ), STL_SUCCESS );
    // Overwrites the address with the port the system chose; with the old port 0 the sender would
    // have no destination.
    ASSERT_EQ( stlGetSockName( sReceiver, STL_IO_KIND_SOCKET, &sReceiverAddr, &mErrorStack ), STL_SUCCESS );
    memset( &sSenderAddr, 0, sizeof( sSenderAddr ) );
    ASSERT_EQ( stlSetSockAddr( &sSenderAddr, AF_INET, "127.0.0.1", 0, NULL, &mErrorStack ), STL_SUCCESS );
    // The sender is bound explicitly so that its address is known and can be compared with the one
    // the receiver reports.
    ASSERT_EQ( stlBind( sSender, STL_IO_KIND_SOCKET, &sSenderAddr, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetSockName( sSender, STL_IO_KIND_SOCKET, &sSenderAddr, &mErrorStack ), STL_SUCCESS );

    /* binding twice is refused */
    EXPECT_EQ( stlBind( sSender, STL_IO_KIND_SOCKET, &sSenderAddr, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    (void)stlPopError( &mErrorStack );

    sSize = 7;
    ASSERT_EQ( stlSendTo( sSender, STL_IO_KIND_SOCKET, &sReceiverAddr, 0, "locator", &sSize, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sSize, 7u );
    sSize = sizeof( sBuffer );
    ASSERT_EQ( stlRecvFrom( sReceiver, STL_IO_KIND_SOCKET, &sFrom, 0, sBuffer, &sSize, STL_TRUE, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sSize ), "locator" );
    // 16 bytes are the whole IPv4 socket address: family, port, address and padding.
    EXPECT_EQ( memcmp( &sFrom, &sSenderAddr, 16 ), 0 );

    // An empty datagram is a legal message in UDP, unlike a zero-byte read in TCP, so the caller
    // chooses whether it counts as an error.
    for( stlBool sEmptyIsError : { STL_FALSE, STL_TRUE } )
    {
        sSize = 0;
        // A datagram is really sent even though it holds no bytes; otherwise the blocking receive
        // below would not return.
        ASSERT_EQ( stlSendTo( sSender, STL_IO_KIND_SOCKET, &sReceiverAddr, 0, "", &sSize, &mErrorStack ),
                   STL_SUCCESS );
        sSize = sizeof( sBuffer );
        EXPECT_EQ( stlRecvFrom( sReceiver, STL_IO_KIND_SOCKET, &sFrom, 0, sBuffer, &sSize, sEmptyIsError,
                                &mErrorStack ),
                   sEmptyIsError ? STL_FAILURE : STL_SUCCESS );
        EXPECT_EQ( sSize, 0u );
    }
    // Belongs to the second pass, the only one that fails; the first pass must have left nothing
    // on the stack, which the depth check at the end confirms.
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );
    (void)stlPopError( &mErrorStack );

    /* nothing waiting on a non-blocking socket */
    ASSERT_EQ( stlSetSocketOption( sReceiver, STL_IO_KIND_SOCKET, STL_SOPT_SO_NONBLOCK, 1, &mErrorStack ),
               STL_SUCCESS );
    sSize = sizeof( sBuffer );
    EXPECT_EQ( stlRecvFrom( sReceiver, STL_IO_KIND_SOCKET, &sFrom, 0, sBuffer, &sSize, STL_FALSE, &mErrorStack ),
               STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_AGAIN );
    (void)stlPopError( &mErrorStack );

    // A zeroed address has family 0, which names no kind of address to send to.
    memset( &sFrom, 0, sizeof( sFrom ) );
    sSize = 1;
    EXPECT_EQ( stlSendTo( sSender, STL_IO_KIND_SOCKET, &sFrom, 0, "x", &sSize, &mErrorStack ), STL_FAILURE );
    ExpectTopError( STL_ERRCODE_NOT_SUPPORTED_FUNCTION, "not supported address format(0)" );
    // The size went in as 1 and must come out as 0, so a caller that looks only at the size sees
    // that nothing was sent.
    EXPECT_EQ( sSize, 0u );

    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
    close( sReceiver );
    close( sSender );
}

/*
 * Options
 */
using SocketOptionTest = NetTest;

// Sets each option through the layer and reads it back through the layer. The buffer sizes are
// compared with getsockopt, because the system may keep another value than the one asked for.
TEST_F( SocketOptionTest, OptionsReadBackAsTheSystemHoldsThem )
{
    stlInt32  sSocket = -1;
    stlInt64  sValue  = -1;
    int       sSystem = 0;
    socklen_t sLength = sizeof( sSystem );

    ASSERT_EQ( stlCreateSocket( &sSocket, STL_IO_KIND_SOCKET, AF_INET, SOCK_STREAM, 0, &mErrorStack ),
               STL_SUCCESS );

    ASSERT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_RCVBUF, 65536, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_RCVBUF, &sValue, &mErrorStack ),
               STL_SUCCESS );
    // Linux doubles the requested size for its own bookkeeping and may cap it, so 65536 itself
    // would be the wrong expectation.
    ASSERT_EQ( getsockopt( sSocket, SOL_SOCKET, SO_RCVBUF, &sSystem, &sLength ), 0 );
    EXPECT_EQ( sValue, sSystem );

    // A size different from the receive buffer's, so that an option mapped to the wrong buffer
    // changes a visible number.
    ASSERT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_SNDBUF, 40960, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_SNDBUF, &sValue, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( getsockopt( sSocket, SOL_SOCKET, SO_SNDBUF, &sSystem, &sLength ), 0 );
    EXPECT_EQ( sValue, sSystem );
    EXPECT_NE( sValue, 65536 ) << "the send buffer is not the receive buffer";

    /* linger: on with 30 seconds; reading gives the time */
    ASSERT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_LINGER, 1, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_LINGER, &sValue, &mErrorStack ),
               STL_SUCCESS );
    // The option is set with a plain 1 and reads back as 30: the value going in is a switch, and
    // the one coming out is the time.
    EXPECT_EQ( sValue, 30 );
    ASSERT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_LINGER, 0, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_LINGER, &sValue, &mErrorStack ),
               STL_SUCCESS );
    // With linger off the time reads as 0, so one number tells both whether it is on and how long
    // it lasts.
    EXPECT_EQ( sValue, 0 );

    /* yes/no options store 1 for any non-zero value */
    ASSERT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_KEEPALIVE, 7, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_KEEPALIVE, &sValue, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sValue, 1 );

    // Unlike the yes/no options this one carries a number, which must pass through unchanged and
    // not be reduced to 1.
    ASSERT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_TCP_KEEPIDLE, 77, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_TCP_KEEPIDLE, &sValue, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sValue, 77 );
    ASSERT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_TCP_NODELAY, 1, &mErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_TCP_NODELAY, &sValue, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sValue, 1 );

    // Two kinds of refusal are told apart: option 1024 gives the code for a feature that is not
    // implemented, while 3 when setting and 32 when reading give the one for an invalid argument.
    EXPECT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, 1024, 1, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NOT_IMPLEMENTED_FEATURE );
    EXPECT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, 3, 1, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    EXPECT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, 32, &sValue, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );

    // sSocket keeps its number after the close, and no descriptor is opened before the calls
    // below, so they really meet a closed one.
    close( sSocket );

    /* a closed descriptor: the errors of the calls */
    EXPECT_EQ( stlSetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_DEBUG, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_SETSOCKOPT );
    EXPECT_EQ( stlGetSocketOption( sSocket, STL_IO_KIND_SOCKET, STL_SOPT_SO_NONBLOCK, &sValue, &mErrorStack ),
               STL_FAILURE );
    // The non-blocking state is read from the descriptor's flags and not with getsockopt, hence a
    // different error code from the one above.
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_FCNTL ) << "unreadable flags are an error";
}

// Either family is accepted, since which one results depends on whether the host supports IPv6.
TEST_F( SocketOptionTest, FamilyZeroGivesAnIpv6OrIpv4Socket )
{
    stlInt32  sSocket = -1;
    int       sDomain = 0;
    socklen_t sLength = sizeof( sDomain );

    ASSERT_EQ( stlCreateSocket( &sSocket, STL_IO_KIND_SOCKET, STL_AF_UNSPEC, SOCK_STREAM, 0, &mErrorStack ),
               STL_SUCCESS );
    // Asks the kernel which family the socket has, as the layer's result alone does not tell.
    ASSERT_EQ( getsockopt( sSocket, SOL_SOCKET, SO_DOMAIN, &sDomain, &sLength ), 0 );
    EXPECT_TRUE( ( sDomain == AF_INET6 ) || ( sDomain == AF_INET ) );
    close( sSocket );

    // A number that is no address family reaches the failure path of socket creation.
    EXPECT_EQ( stlCreateSocket( &sSocket, STL_IO_KIND_SOCKET, 12345, SOCK_STREAM, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_CREATE_SOCKET );
}

TEST_F( SocketOptionTest, HostNameIsTheSystemsAndATooSmallBufferIsLeftEmpty )
{
    char sName[256];
    char sOracle[256];
    // Filled with a visible character so that the check for an empty result cannot pass by chance.
    char sSmall[2] = { 'x', 'x' };

    ASSERT_EQ( stlGetHostName( sName, sizeof( sName ), &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( gethostname( sOracle, sizeof( sOracle ) ), 0 );
    EXPECT_STREQ( sName, sOracle );

    // Two bytes hold a name of one character and its NUL, so on a host with such a short name the
    // call would rightly succeed and the check is left out.
    if( strlen( sOracle ) >= sizeof( sSmall ) )
    {
        EXPECT_EQ( stlGetHostName( sSmall, sizeof( sSmall ), &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( sSmall[0], '\0' );
    }
}

}  // namespace
