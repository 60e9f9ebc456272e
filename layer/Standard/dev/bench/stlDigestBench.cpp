/*
 * stlDigestBench.cpp: SHA-1, SHA-256, SHA-512 and CRC-32 throughput, with
 * OpenSSL's SHA and zlib's crc32 in the same run as anchors when they are
 * linked in (see deps.cmake).
 */
#include <vector>
#include <benchmark/benchmark.h>
#include <stl.h>
#include <strDigest.h>

#ifdef STL_BENCH_HAVE_OPENSSL
#include <openssl/sha.h>
#endif
#ifdef STL_BENCH_HAVE_ZLIB
#include <zlib.h>
#endif

namespace
{

// Measures digest and CRC-32 throughput over one shared pseudo-random buffer of 1 MiB. The buffer
// is filled on the first call to Data and reused, so the competing implementations read the same
// bytes. Each benchmark takes its input size from range( 0 ), keeps its result alive with
// DoNotOptimize and reports bytes processed, which the library turns into a rate. No size may
// exceed the buffer, because nothing here checks it.
const std::vector<stlUInt8> & Data()
{
    static const std::vector<stlUInt8> sData = []()
    {
        std::vector<stlUInt8> sBytes( 1 << 20 );

        for( size_t i = 0; i < sBytes.size(); i++ )
        {
            // The multiplication binds before the shift, and the cast keeps the low eight bits: i
            // = 1 gives 2654435761 >> 13 = 324027, stored as 187.
            sBytes[i] = (stlUInt8)( i * 2654435761U >> 13 );
        }
        return sBytes;
    }();

    return sData;
}

// At 64 bytes the padding weighs most: SHA-1 and SHA-256 must then compress a second 64-byte
// block, while SHA-512 fits message and padding into one block of 128. The largest size is the
// whole buffer.
void DigestSizes( benchmark::internal::Benchmark * aBench )
{
    aBench->Arg( 64 )->Arg( 1024 )->Arg( 16384 )->Arg( 1 << 20 );
}

void CrcSizes( benchmark::internal::Benchmark * aBench )
{
    aBench->Arg( 16 )->Arg( 64 )->Arg( 256 )->Arg( 1024 )->Arg( 16384 )->Arg( 1 << 20 );
}

// Shared body of the three wrappers below, which exist because BENCHMARK registers a function
// taking only the state. The digest buffer has the maximum length so that it serves whichever
// algorithm is passed.
void StlDigest( benchmark::State & aState, stlInt32 aAlgorithm )
{
    // Fetched before the loop so that filling the buffer is not timed.
    const stlUInt8 * sData = Data().data();
    stlUInt64        sSize = (stlUInt64)aState.range( 0 );
    stlErrorStack    sStack;
    stlUInt8         sDigest[STL_DIGEST_MAX_LENGTH];
    stlInt32         sLength;

    STL_INIT_ERROR_STACK( &sStack );
    for( auto _ : aState )
    {
        (void)stlDigest( sData, sSize, aAlgorithm, sDigest, &sLength, &sStack );
        benchmark::DoNotOptimize( sDigest );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSize );
}

void BM_StlSha1( benchmark::State & aState )   { StlDigest( aState, STL_DIGEST_SHA1 ); }
void BM_StlSha256( benchmark::State & aState ) { StlDigest( aState, STL_DIGEST_SHA256 ); }
void BM_StlSha512( benchmark::State & aState ) { StlDigest( aState, STL_DIGEST_SHA512 ); }

BENCHMARK( BM_StlSha1 )->Apply( DigestSizes );
BENCHMARK( BM_StlSha256 )->Apply( DigestSizes );
BENCHMARK( BM_StlSha512 )->Apply( DigestSizes );

/* The portable compression alone, as on processors without the SHA
 * instructions. */
void BM_StlSha1Portable( benchmark::State & aState )
{
    stlUInt32 sState[5] = { 0x67452301U, 0xEFCDAB89U, 0x98BADCFEU, 0x10325476U, 0xC3D2E1F0U };
    // Only whole blocks are compressed, yet the byte count below uses the full range, so the size
    // must be a multiple of the block size or the rate comes out too high.
    stlUInt64 sBlocks   = (stlUInt64)aState.range( 0 ) / STR_SHA1_BLOCK_SIZE;

    for( auto _ : aState )
    {
        // The state is not reset, so each iteration continues from the last one's result; no
        // padding or final step is included.
        strSha1BlocksPortable( sState, Data().data(), sBlocks );
        benchmark::DoNotOptimize( sState );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * aState.range( 0 ) );
}

void BM_StlSha256Portable( benchmark::State & aState )
{
    // Zeros instead of SHA-256's own starting values: the result is no real digest, and it is
    // never compared with one.
    stlUInt32 sState[8] = { 0 };
    stlUInt64 sBlocks   = (stlUInt64)aState.range( 0 ) / STR_SHA256_BLOCK_SIZE;

    for( auto _ : aState )
    {
        strSha256BlocksPortable( sState, Data().data(), sBlocks );
        benchmark::DoNotOptimize( sState );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * aState.range( 0 ) );
}

// 16384 bytes are 256 blocks of 64, with no remainder for either algorithm.
BENCHMARK( BM_StlSha1Portable )->Arg( 16384 );
BENCHMARK( BM_StlSha256Portable )->Arg( 16384 );

#ifdef STL_BENCH_HAVE_OPENSSL

// The one-shot call covers setup, padding and the final step as well as compression, so it is to
// be read against BM_StlSha1, not the portable variant.
void BM_OpenSslSha1( benchmark::State & aState )
{
    size_t        sSize = (size_t)aState.range( 0 );
    unsigned char sDigest[SHA_DIGEST_LENGTH];

    for( auto _ : aState )
    {
        SHA1( Data().data(), sSize, sDigest );
        benchmark::DoNotOptimize( sDigest );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSize );
}

void BM_OpenSslSha256( benchmark::State & aState )
{
    size_t        sSize = (size_t)aState.range( 0 );
    unsigned char sDigest[SHA256_DIGEST_LENGTH];

    for( auto _ : aState )
    {
        SHA256( Data().data(), sSize, sDigest );
        benchmark::DoNotOptimize( sDigest );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSize );
}

void BM_OpenSslSha512( benchmark::State & aState )
{
    size_t        sSize = (size_t)aState.range( 0 );
    unsigned char sDigest[SHA512_DIGEST_LENGTH];

    for( auto _ : aState )
    {
        SHA512( Data().data(), sSize, sDigest );
        benchmark::DoNotOptimize( sDigest );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSize );
}

BENCHMARK( BM_OpenSslSha1 )->Apply( DigestSizes );
BENCHMARK( BM_OpenSslSha256 )->Apply( DigestSizes );
BENCHMARK( BM_OpenSslSha512 )->Apply( DigestSizes );

#endif

void BM_StlCrc32( benchmark::State & aState )
{
    stlInt32  sSize = (stlInt32)aState.range( 0 );
    // All ones is the usual starting register of CRC-32. The variable is set once, before the
    // loop, and the same address is passed in each iteration.
    stlUInt32 sCrc  = 0xFFFFFFFFU;

    for( auto _ : aState )
    {
        stlCrc32( Data().data(), sSize, &sCrc );
        benchmark::DoNotOptimize( sCrc );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * sSize );
}

/* One lookup per byte, as the checksum is defined. */
void BM_StlCrc32Bytewise( benchmark::State & aState )
{
    stlUInt64 sSize = (stlUInt64)aState.range( 0 );
    stlUInt32 sCrc  = 0xFFFFFFFFU;

    for( auto _ : aState )
    {
        // Feeding the result back in makes each iteration depend on the previous one, so the calls
        // cannot be merged or dropped.
        sCrc = strCrc32UpdateBytewise( sCrc, Data().data(), sSize );
        benchmark::DoNotOptimize( sCrc );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSize );
}

/* Sixteen bytes per step without the carry-less multiply. */
void BM_StlCrc32Portable( benchmark::State & aState )
{
    stlUInt64 sSize = (stlUInt64)aState.range( 0 );
    stlUInt32 sCrc  = 0xFFFFFFFFU;

    for( auto _ : aState )
    {
        sCrc = strCrc32UpdatePortable( sCrc, Data().data(), sSize );
        benchmark::DoNotOptimize( sCrc );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSize );
}

BENCHMARK( BM_StlCrc32 )->Apply( CrcSizes );
BENCHMARK( BM_StlCrc32Portable )->Apply( CrcSizes );
BENCHMARK( BM_StlCrc32Bytewise )->Arg( 16384 );

#ifdef STL_BENCH_HAVE_ZLIB

void BM_ZlibCrc32( benchmark::State & aState )
{
    uInt  sSize = (uInt)aState.range( 0 );
    // zlib starts from 0 because crc32 inverts the value on entry and exit itself; the register
    // inside still begins as all ones.
    uLong sCrc  = 0;

    for( auto _ : aState )
    {
        sCrc = crc32( sCrc, Data().data(), sSize );
        benchmark::DoNotOptimize( sCrc );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSize );
}

BENCHMARK( BM_ZlibCrc32 )->Apply( CrcSizes );

#endif

} /* namespace */
