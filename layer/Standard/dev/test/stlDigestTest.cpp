/*
 * stlDigestTest.cpp: SHA digests against Python's hashlib, CRC-32 against
 * zlib, and the password digest.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <velTestSupport.h>
#include <strDigest.h>

namespace
{

// Writes two lowercase digits per byte, high half first, which is the form hexdigest() prints, so
// results compare as plain strings. A length of 0 gives an empty string.
std::string Hex( const stlUInt8 * aBytes, size_t aLength )
{
    static const char sDigits[] = "0123456789abcdef";
    std::string       sText;

    for( size_t i = 0; i < aLength; i++ )
    {
        sText += sDigits[aBytes[i] >> 4];
        sText += sDigits[aBytes[i] & 0x0F];
    }
    return sText;
}

/* The test message of a given length: the same bytes the Python side
 * builds. */
std::vector<stlUInt8> Message( size_t aLength )
{
    std::vector<stlUInt8> sBytes( aLength );

    for( size_t i = 0; i < aLength; i++ )
    {
        // Must stay in step with message() in HASHLIB_PROGRAM; the cast does what "& 0xFF" does
        // there. Without the shifted term the bytes would repeat every 256: byte 0 is 0x07, while
        // byte 256 is (0x8307 ^ 1) cut to 0x06.
        sBytes[i] = (stlUInt8)( ( i * 131 + 7 ) ^ ( i >> 8 ) );
    }
    return sBytes;
}

using veltest::RunPython;

// The lengths sit around the points where padding needs another block. SHA-1, SHA-224 and SHA-256
// append one byte and an 8-byte length to 64-byte blocks, so 55 bytes fill one block and 56 need
// two. SHA-384 and SHA-512 append one byte and a 16-byte length to 128-byte blocks, so the step is
// from 111 to 112. 65536 + 17 has to stay in the list because the piecewise test looks up its
// digest.
const size_t MESSAGE_LENGTHS[] =
{
    0, 1, 2, 3, 55, 56, 57, 63, 64, 65, 111, 112, 113, 119, 120, 127, 128, 129,
    191, 192, 255, 256, 1000, 4103, 65536 + 17, 1000003,
};

// These are the numbers stlDigest takes, and they must equal the keys of the names table in
// HASHLIB_PROGRAM, since both sides use them to form the lookup key.
const stlInt32 ALGORITHMS[] = { 1, 224, 256, 384, 512 };

// Prints three blank-separated words per digest: algorithm or "pw", length or password in hex,
// then the digest. The empty password is printed as "-" because an empty word would vanish when
// the line is split and shift the words after it. LENGTHS is not defined here; SetUpTestSuite
// inserts it.
const char * const HASHLIB_PROGRAM = R"PY(
import hashlib
names = {1: "sha1", 224: "sha224", 256: "sha256", 384: "sha384", 512: "sha512"}
def message(n):
    return bytes(((i * 131 + 7) ^ (i >> 8)) & 0xFF for i in range(n))
for n in LENGTHS:
    m = message(n)
    for a, name in names.items():
        print(a, n, hashlib.new(name, m).hexdigest())
for pw in [b"", b"lumen", b"p@ss word", b"\x00\xff\x00", "비밀번호".encode("utf-8"), bytes(range(256)) * 4]:
    print("pw", pw.hex() or "-", hashlib.sha1(pw).hexdigest())
)PY";

// Runs Python once for the whole suite and keeps its answers in a map keyed by the first two words
// of each line, such as "256 1000" or "pw 6c756d656e". The tests only read the map.
class DigestOracle : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string sLengths = "LENGTHS = [";
        std::string sProgram = HASHLIB_PROGRAM;

        for( size_t sLength : MESSAGE_LENGTHS )
        {
            sLengths += std::to_string( sLength ) + ",";
        }
        sLengths += "]\n";
        // The first "for n in" is the top-level loop over LENGTHS, so the assignment lands just
        // before its first use. If that text is changed, find() returns npos and insert() throws.
        sProgram.insert( sProgram.find( "for n in" ), sLengths );

        std::istringstream sLines( RunPython( sProgram ) );
        std::string        sKey;
        std::string        sArg;
        std::string        sDigest;

        gExpected = new std::map<std::string, std::string>();
        // Reading stops at the first incomplete group of three, so output that is missing or cut
        // short leaves a smaller map instead of an error here. The lookups then report the gap.
        while( sLines >> sKey >> sArg >> sDigest )
        {
            ( *gExpected )[sKey + " " + sArg] = sDigest;
        }
    }

    static void TearDownTestSuite()
    {
        delete gExpected;
        gExpected = NULL;
    }

    // A missing entry yields text that no digest can equal, so the comparison fails with a
    // readable message instead of dereferencing end().
    static std::string Expected( stlInt32 aAlgorithm, size_t aLength )
    {
        auto sFound = gExpected->find( std::to_string( aAlgorithm ) + " " + std::to_string( aLength ) );

        return ( sFound == gExpected->end() ) ? "(python gave nothing)" : sFound->second;
    }

    static std::map<std::string, std::string> * gExpected;
};

std::map<std::string, std::string> * DigestOracle::gExpected = NULL;

TEST_F( DigestOracle, EveryAlgorithmMatchesHashlibAtBlockBoundaries )
{
    stlErrorStack sStack;
    stlUInt8      sDigest[STL_DIGEST_MAX_LENGTH];
    stlInt32      sLength;

    STL_INIT_ERROR_STACK( &sStack );
    for( size_t sSize : MESSAGE_LENGTHS )
    {
        std::vector<stlUInt8> sMessage = Message( sSize );

        for( stlInt32 sAlgorithm : ALGORITHMS )
        {
            SCOPED_TRACE( "SHA-" + std::to_string( sAlgorithm ) + " of " + std::to_string( sSize ) + " bytes" );
            // Reset to a value that no digest length has, so a length left over from the previous
            // algorithm cannot satisfy the check below.
            sLength = -1;
            ASSERT_EQ( stlDigest( sMessage.data(), sSize, sAlgorithm, sDigest, &sLength, &sStack ), STL_SUCCESS );
            // Except for 1, which selects SHA-1 and its 20 bytes, the algorithm number is the
            // digest width in bits: 384 / 8 = 48 bytes.
            EXPECT_EQ( sLength, ( sAlgorithm == 1 ) ? 20 : sAlgorithm / 8 );
            EXPECT_EQ( Hex( sDigest, (size_t)sLength ), Expected( sAlgorithm, sSize ) );
        }
    }
    EXPECT_EQ( stlGetErrorStackDepth( &sStack ), 0 );
}

/* Feeding the same bytes in random pieces gives the one-shot digest. */
TEST_F( DigestOracle, UpdatesInAnyPiecesGiveTheSameDigest )
{
    // The fixed seed gives the same cuts on every run, so a failure can be repeated.
    std::mt19937          sRandom( 99 );
    const size_t          sSize    = 65536 + 17;
    std::vector<stlUInt8> sMessage = Message( sSize );
    stlErrorStack         sStack;
    stlUInt8              sDigest[STL_DIGEST_MAX_LENGTH];

    STL_INIT_ERROR_STACK( &sStack );
    for( int sRound = 0; sRound < 20; sRound++ )
    {
        // The five contexts live side by side and take the same pieces. SHA-224 shares its context
        // type with SHA-256, and SHA-384 with SHA-512; the Init call makes the difference, so it
        // must match the Update and Final calls used later.
        strSha1Context   sSha1;
        strSha256Context sSha224;
        strSha256Context sSha256;
        strSha512Context sSha384;
        strSha512Context sSha512;
        size_t           sDone = 0;

        ASSERT_EQ( strSha1Init( &sSha1, &sStack ), STL_SUCCESS );
        strSha224Init( &sSha224 );
        strSha256Init( &sSha256 );
        strSha384Init( &sSha384 );
        strSha512Init( &sSha512 );

        while( sDone < sSize )
        {
            /* Mostly small pieces, sometimes several blocks at once. */
            size_t sPiece = ( sRandom() % 4 == 0 ) ? sRandom() % 700 : sRandom() % 70;

            // Caps the last piece so that the total ends exactly at sSize. The random length can
            // be 0, so empty updates in mid-message are covered too.
            sPiece = std::min( sPiece, sSize - sDone );
            ASSERT_EQ( strSha1Update( &sSha1, sMessage.data() + sDone, sPiece, &sStack ), STL_SUCCESS );
            strSha224Update( &sSha224, sMessage.data() + sDone, sPiece );
            strSha256Update( &sSha256, sMessage.data() + sDone, sPiece );
            strSha384Update( &sSha384, sMessage.data() + sDone, sPiece );
            strSha512Update( &sSha512, sMessage.data() + sDone, sPiece );
            sDone += sPiece;
        }

        ASSERT_EQ( strSha1Final( &sSha1, sDigest, &sStack ), STL_SUCCESS );
        // The Final functions report no length, so it is given here. sDigest is reused, which
        // means each result has to be compared before the next Final overwrites it.
        EXPECT_EQ( Hex( sDigest, 20 ), Expected( 1, sSize ) );
        strSha224Final( &sSha224, sDigest );
        EXPECT_EQ( Hex( sDigest, 28 ), Expected( 224, sSize ) );
        strSha256Final( &sSha256, sDigest );
        EXPECT_EQ( Hex( sDigest, 32 ), Expected( 256, sSize ) );
        strSha384Final( &sSha384, sDigest );
        EXPECT_EQ( Hex( sDigest, 48 ), Expected( 384, sSize ) );
        strSha512Final( &sSha512, sDigest );
        EXPECT_EQ( Hex( sDigest, 64 ), Expected( 512, sSize ) );
    }
}

TEST_F( DigestOracle, EncryptedPasswordIsTheLowercaseHexSha1OfExactlyTheGivenBytes )
{
    // These must be the same bytes as the passwords in HASHLIB_PROGRAM, because the expected
    // digest is looked up by their hex form. The explicit length 3 keeps the zero bytes, where a
    // plain literal would end at the first one.
    const std::string sPasswords[] =
    {
        std::string(),
        "lumen",
        "p@ss word",
        std::string( "\x00\xff\x00", 3 ),
        "\xeb\xb9\x84\xeb\xb0\x80\xeb\xb2\x88\xed\x98\xb8",
    };
    std::string sAllBytes;
    char        sBuffer[128];
    stlErrorStack sStack;

    // Builds the counterpart of bytes(range(256)) * 4: all byte values including zero, 1024 bytes
    // long, so the password spans many hash blocks.
    for( int i = 0; i < 1024; i++ )
    {
        sAllBytes += (char)( i & 0xFF );
    }

    STL_INIT_ERROR_STACK( &sStack );
    std::vector<std::string> sAll( std::begin( sPasswords ), std::end( sPasswords ) );
    sAll.push_back( sAllBytes );
    for( const std::string & sPassword : sAll )
    {
        std::string sKey = Hex( (const stlUInt8 *)sPassword.data(), sPassword.size() );
        auto        sFound = gExpected->find( "pw " + ( sKey.empty() ? std::string( "-" ) : sKey ) );

        ASSERT_NE( sFound, gExpected->end() );
        // The result takes indexes 0 to 39 for the digits and 40 for the terminator, so index 41
        // still holds '#' unless the call writes too far.
        memset( sBuffer, '#', sizeof( sBuffer ) );
        ASSERT_EQ( stlMakeEncryptedPassword( sPassword.data(), (stlInt32)sPassword.size(),
                                             sBuffer, sizeof( sBuffer ), &sStack ), STL_SUCCESS );
        EXPECT_EQ( std::string( sBuffer ), sFound->second );
        EXPECT_EQ( sBuffer[41], '#' ) << "wrote past the 41 bytes";
    }
    EXPECT_EQ( stlGetErrorStackDepth( &sStack ), 0 );
}

/*
 * Rules of stlDigest
 */

TEST( Digest, UnknownAlgorithmNumberFailsWithItsDetail )
{
    // Near misses as well as plainly wrong numbers: 2 and 257 lie next to the accepted 1 and 256,
    // and 160 is the digest width of SHA-1, which is selected by 1 instead.
    const stlInt32 sNumbers[] = { 160, 0, 2, -1, 257, 1024 };
    stlUInt8       sDigest[STL_DIGEST_MAX_LENGTH];
    stlInt32       sLength;

    for( stlInt32 sNumber : sNumbers )
    {
        stlErrorStack sStack;
        std::string   sDetail = "Unsupported SHA Bit Number(" + std::to_string( sNumber ) + ")";

        STL_INIT_ERROR_STACK( &sStack );
        // The marker must survive the call: a failed digest leaves the caller's length alone.
        sLength = -7;
        EXPECT_EQ( stlDigest( (const stlUInt8 *)"abc", 3, sNumber, sDigest, &sLength, &sStack ), STL_FAILURE );
        ASSERT_EQ( stlGetErrorStackDepth( &sStack ), 1 );
        EXPECT_EQ( stlGetLastErrorCode( &sStack ), STL_ERRCODE_INVALID_ARGUMENT );
        EXPECT_STREQ( stlGetLastErrorMessage( &sStack ), "Invalid argument" );
        EXPECT_EQ( std::string( stlGetLastDetailErrorMessage( &sStack ) ), sDetail );
        EXPECT_EQ( sLength, -7 );
    }
}

/* The processor's SHA extensions are found as the kernel reports them. */
TEST( Digest, ShaExtensionsAreFoundAsTheKernelSeesThem )
{
    std::ifstream sCpuInfo( "/proc/cpuinfo" );
    std::string   sLine;
    std::string   sFlags;

    while( std::getline( sCpuInfo, sLine ) )
    {
        // rfind() with position 0 matches only at the start of the line. The first processor's
        // line is enough, and the loop stops there.
        if( sLine.rfind( "flags", 0 ) == 0 )
        {
            // Blanks at both ends let the first and last flag be found as whole words like the
            // others, so a longer flag name that merely contains one of these does not count.
            sFlags = " " + sLine.substr( sLine.find( ':' ) + 1 ) + " ";
            break;
        }
    }
    // Reached when the file cannot be read or, as on processors that are not x86, has no "flags"
    // line; there is then nothing to compare with.
    if( sFlags.empty() )
    {
        GTEST_SKIP() << "no processor flags in /proc/cpuinfo";
    }

    // All three flags have to be present; a processor with sha_ni but without one of the others is
    // expected to give STL_FALSE.
    bool sExpected = true;
    for( const char * sFlag : { " sha_ni ", " sse4_1 ", " ssse3 " } )
    {
        sExpected = sExpected && ( sFlags.find( sFlag ) != std::string::npos );
    }
    EXPECT_EQ( strHasShaExtensions() == STL_TRUE, sExpected ) << sFlags;
}

/* The portable block functions and the processor's SHA instructions give
 * the same chaining values, so the portable path is checked on machines
 * that would never run it. */
TEST( Digest, PortableAndHardwareCompressionAgree )
{
    std::mt19937          sRandom( 5 );
    std::vector<stlUInt8> sData( 64 * 37 );

    // This has to come before any ShaNi call, which would run instructions the processor does not
    // have.
    if( strHasShaExtensions() == STL_FALSE )
    {
        GTEST_SKIP() << "no SHA extensions on this processor";
    }

    for( int sRound = 0; sRound < 50; sRound++ )
    {
        stlUInt32 sState1a[5];
        stlUInt32 sState1b[5];
        stlUInt32 sState2a[8];
        stlUInt32 sState2b[8];
        // Between 1 and 37 blocks, which matches the size of sData, so the carry of the state from
        // block to block is covered as well as the single block.
        size_t    sBlocks = 1 + sRandom() % 37;

        for( stlUInt8 & sByte : sData )
        {
            sByte = (stlUInt8)sRandom();
        }
        for( int i = 0; i < 5; i++ )
        {
            // Both copies start from the same random state instead of the standard initial values,
            // so agreement does not depend on one starting point.
            sState1a[i] = sState1b[i] = (stlUInt32)sRandom();
        }
        for( int i = 0; i < 8; i++ )
        {
            sState2a[i] = sState2b[i] = (stlUInt32)sRandom();
        }

        strSha1BlocksPortable( sState1a, sData.data(), sBlocks );
        strSha1BlocksShaNi( sState1b, sData.data(), sBlocks );
        ASSERT_EQ( memcmp( sState1a, sState1b, sizeof( sState1a ) ), 0 );

        strSha256BlocksPortable( sState2a, sData.data(), sBlocks );
        strSha256BlocksShaNi( sState2b, sData.data(), sBlocks );
        ASSERT_EQ( memcmp( sState2a, sState2b, sizeof( sState2a ) ), 0 );
    }
}

// There is nothing to assert: the test passes if the calls return without touching memory through
// the null pointer.
TEST( Digest, ContextInitGivenNoContextDoesNothing )
{
    strSha224Init( NULL );
    strSha256Init( NULL );
    strSha384Init( NULL );
    strSha512Init( NULL );
}

/*
 * Password digest
 */

TEST( EncryptedPassword, ASmallBufferOrNegativeLengthFailsAndWritesNothing )
{
    char          sBuffer[64];
    stlErrorStack sStack;

    STL_INIT_ERROR_STACK( &sStack );
    memset( sBuffer, '#', sizeof( sBuffer ) );
    // One byte short: 40 hex digits and the terminator need 41. The call must refuse the buffer
    // instead of cutting the text.
    EXPECT_EQ( stlMakeEncryptedPassword( "lumen", 5, sBuffer, 40, &sStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &sStack ), STL_ERRCODE_INVALID_ARGUMENT );
    EXPECT_EQ( sBuffer[0], '#' );

    EXPECT_EQ( stlMakeEncryptedPassword( "lumen", -1, sBuffer, sizeof( sBuffer ), &sStack ), STL_FAILURE );
    EXPECT_EQ( sBuffer[0], '#' );

    /* Neither the password nor a digest of it is put on the stack. */
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &sStack ), "" );

    // The smallest size that works. The errors of the two calls above are still on the stack, so
    // only the return value and the buffer are checked.
    EXPECT_EQ( stlMakeEncryptedPassword( "lumen", 5, sBuffer, 41, &sStack ), STL_SUCCESS );
    EXPECT_EQ( strlen( sBuffer ), 40U );
    EXPECT_EQ( sBuffer[41], '#' );
}

/*
 * CRC-32: zlib as the oracle.  zlib inverts the value on entry and exit,
 * stlCrc32 does neither, so zlib's crc32(c, data) == ~stlCrc32(~c, data).
 */

typedef unsigned long (*ZlibCrc32Func)( unsigned long aCrc, const unsigned char * aData, unsigned int aLength );

// Loads zlib at run time, so a machine without it skips these tests instead of failing to build or
// start them.
class Crc32Oracle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLibrary = dlopen( "libz.so.1", RTLD_NOW | RTLD_LOCAL );
        if( mLibrary == NULL )
        {
            // Leaves SetUp and skips the test body, but TearDown still runs, which is why it
            // checks mLibrary before closing it.
            GTEST_SKIP() << "zlib not found";
        }
        mZlibCrc32 = (ZlibCrc32Func)dlsym( mLibrary, "crc32" );
        ASSERT_NE( mZlibCrc32, nullptr );
    }

    void TearDown() override
    {
        if( mLibrary != NULL )
        {
            dlclose( mLibrary );
        }
    }

    stlUInt32 Zlib( stlUInt32 aCrc, const stlUInt8 * aData, size_t aLength )
    {
        return (stlUInt32)mZlibCrc32( aCrc, aData, (unsigned int)aLength );
    }

    void        * mLibrary   = NULL;
    ZlibCrc32Func mZlibCrc32 = NULL;
};

TEST_F( Crc32Oracle, CheckValueOfTheDigitsOneToNine )
{
    // This is ~0, the counterpart of starting zlib at 0; inverting the result at the end completes
    // the conversion.
    stlUInt32 sCrc = 0xFFFFFFFFU;

    stlCrc32( "123456789", 9, &sCrc );
    EXPECT_EQ( ~sCrc, 0xCBF43926U );
    EXPECT_EQ( Zlib( 0, (const stlUInt8 *)"123456789", 9 ), 0xCBF43926U );
}

TEST_F( Crc32Oracle, AgreesWithZlibOnRandomDataAtAnyLengthAndAlignment )
{
    std::mt19937          sRandom( 3 );
    std::vector<stlUInt8> sData( 70000 );

    for( stlUInt8 & sByte : sData )
    {
        sByte = (stlUInt8)sRandom();
    }

    for( int i = 0; i < 3000; i++ )
    {
        size_t    sOffset = sRandom() % 64;
        // The first 600 rounds take the lengths 0 to 599 in turn, which covers the short inputs
        // and odd tails. Later lengths are random and stay below the bytes left after the offset,
        // so the read ends inside sData.
        size_t    sLength = ( i < 600 ) ? (size_t)i : sRandom() % ( sData.size() - sOffset );
        // Odd rounds start a fresh checksum and even rounds continue from an arbitrary earlier
        // one.
        stlUInt32 sStart  = ( i % 2 ) ? 0U : (stlUInt32)sRandom();
        stlUInt32 sCrc    = ~sStart;

        SCOPED_TRACE( "length " + std::to_string( sLength ) + " offset " + std::to_string( sOffset ) );
        stlCrc32( sData.data() + sOffset, (stlInt32)sLength, &sCrc );
        ASSERT_EQ( ~sCrc, Zlib( sStart, sData.data() + sOffset, sLength ) );
    }
}

TEST_F( Crc32Oracle, AValueCarriedAcrossCallsContinuesTheChecksum )
{
    std::mt19937          sRandom( 4 );
    std::vector<stlUInt8> sData( 20000 );

    for( stlUInt8 & sByte : sData )
    {
        sByte = (stlUInt8)sRandom();
    }

    for( int i = 0; i < 200; i++ )
    {
        stlUInt32 sCrc  = 0xFFFFFFFFU;
        size_t    sDone = 0;

        while( sDone < sData.size() )
        {
            // A piece can be 0 bytes long; that round makes no progress and must leave the value
            // as it was.
            size_t sPiece = std::min( (size_t)( sRandom() % 3000 ), sData.size() - sDone );

            stlCrc32( sData.data() + sDone, (stlInt32)sPiece, &sCrc );
            sDone += sPiece;
        }
        ASSERT_EQ( ~sCrc, Zlib( 0, sData.data(), sData.size() ) );
    }
}

TEST( Crc32, ALengthOfZeroOrLessLeavesTheValue )
{
    stlUInt32 sCrc = 0x12345678U;

    stlCrc32( "abc", 0, &sCrc );
    EXPECT_EQ( sCrc, 0x12345678U );
    stlCrc32( "abc", -5, &sCrc );
    EXPECT_EQ( sCrc, 0x12345678U );
}

/* The sixteen-bytes-per-step form, the folding form and the one-lookup-
 * per-byte reference agree, and the byte table is the reflected
 * 0xEDB88320 table. */
TEST( Crc32, EveryFormAgreesWithTheBytewiseReference )
{
    std::mt19937          sRandom( 8 );
    std::vector<stlUInt8> sData( 5000 );

    for( stlUInt8 & sByte : sData )
    {
        sByte = (stlUInt8)sRandom();
    }

    EXPECT_EQ( gStrCrc32Tables.mTable[0][0], 0x00000000U );
    // Entry n is n after eight steps of shifting right and, when a 1 drops out, xoring the
    // polynomial. For 128 the first seven steps only move the bit down to 1 and the eighth leaves
    // the polynomial itself, hence 0xEDB88320.
    EXPECT_EQ( gStrCrc32Tables.mTable[0][1], 0x77073096U );
    EXPECT_EQ( gStrCrc32Tables.mTable[0][128], 0xEDB88320U );
    EXPECT_EQ( gStrCrc32Tables.mTable[0][255], 0x2D02EF8DU );

    // Steps by 1 up to length 8 and then by growing amounts (8, 10, 12, 14, 16, 19), dense where
    // tails matter and sparse later. The length stays at or below 4999, so with the one-byte
    // offset the read still ends inside the 5000 bytes.
    for( size_t sLength = 0; sLength < sData.size(); sLength += 1 + sLength / 8 )
    {
        stlUInt32 sStart     = (stlUInt32)sRandom();
        stlUInt32 sReference = strCrc32UpdateBytewise( sStart, sData.data() + 1, sLength );

        ASSERT_EQ( strCrc32UpdatePortable( sStart, sData.data() + 1, sLength ), sReference ) << sLength;
        ASSERT_EQ( strCrc32Update( sStart, sData.data() + 1, sLength ), sReference ) << sLength;
    }
}

} /* namespace */
