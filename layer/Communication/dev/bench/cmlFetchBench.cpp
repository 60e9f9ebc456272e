/*
 * cmlFetchBench.cpp: decoding fetched rows.  A recorded Fetch result of
 * 1000 rows of three columns (NATIVE_INTEGER, VARCHAR, NATIVE_DOUBLE)
 * lies in the receive buffer as one packet; each iteration reads it again
 * into the value blocks, so the figure is the reader's own, without the
 * socket.  Reported as rows per second, in both wire byte orders.
 */
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <cml.h>

namespace
{

const stlInt32 ROWS_PER_FETCH = 1000;
// ROWS_PER_FETCH must stay a multiple of this: each block announces exactly ROWS_PER_BLOCK rows,
// so a shorter last block would promise rows that do not follow.
const stlInt32 ROWS_PER_BLOCK = 100;
const stlInt32 COLUMN_COUNT   = 3;
// Must hold the whole recording as one packet; the rows encoded below come to 22,920 bytes with
// the header.
const stlInt64 PACKET_SIZE    = 65536;

class Encoder
{
public:
    explicit Encoder( bool aBigEndian ) : mBigEndian( aBigEndian ) {}

    void byte( uint8_t aValue ) { mOut.push_back( (char)aValue ); }

    // Appends the low aWidth bytes of aValue. 1000 (0x03E8) in two bytes goes out as 03 E8
    // big-endian and E8 03 otherwise, so the native case presumes a little-endian host.
    void ordered( uint64_t aValue, int aWidth, bool aBigEndian )
    {
        for( int i = 0; i < aWidth; i++ )
        {
            int sShift = aBigEndian ? ( aWidth - 1 - i ) * 8 : i * 8;
            mOut.push_back( (char)( aValue >> sShift ) );
        }
    }

    // Values from -125 to 127 take one byte; 0x80, 0x81 and 0x82, which would be -128 to -126, are
    // left free to mark an 8, 4 or 2 byte integer. That integer is big-endian whatever mBigEndian
    // says: 1000 becomes 82 03 E8.
    void varint( int64_t aValue )
    {
        if( aValue >= -125 && aValue <= 127 ) { byte( (uint8_t)aValue ); }
        else if( aValue >= INT16_MIN && aValue <= INT16_MAX ) { byte( 0x82 ); ordered( (uint64_t)aValue, 2, true ); }
        else if( aValue >= INT32_MIN && aValue <= INT32_MAX ) { byte( 0x81 ); ordered( (uint64_t)aValue, 4, true ); }
        else { byte( 0x80 ); ordered( (uint64_t)aValue, 8, true ); }
    }

    // The length goes out as a single byte, so aLength must not exceed 255.
    void bytes( const void * aData, size_t aLength )
    {
        byte( (uint8_t)aLength );
        mOut.append( (const char *)aData, aLength );
    }

    // Within the payload, only these images change with the wire byte order.
    void fixedImage( uint64_t aValue, int aWidth )
    {
        byte( (uint8_t)aWidth );
        ordered( aValue, aWidth, mBigEndian );
    }

    std::string mOut;
    bool        mBigEndian;
};

/* The packet: header and the Fetch result's payload. */
std::string RecordedFetch( bool aBigEndian )
{
    // The payload is built first because the packet header starts with its size.
    Encoder sPayload( aBigEndian );

    sPayload.varint( CML_COMMAND_FETCH );
    sPayload.byte( 0 );
    sPayload.varint( 0 );
    sPayload.varint( 1 );
    for( stlInt32 sRow = 0; sRow < ROWS_PER_FETCH; sRow++ )
    {
        // Opens a block before rows 0, 100, ... 900, ten in all.
        if( sRow % ROWS_PER_BLOCK == 0 )
        {
            sPayload.varint( ROWS_PER_BLOCK );
        }
        sPayload.byte( CML_ROW_STATUS_SUCCESS );
        sPayload.fixedImage( (uint32_t)( sRow + 1 ), 4 );
        std::string sName = "row-" + std::to_string( sRow + 1 );
        sPayload.bytes( sName.data(), sName.size() );
        double   sDouble = ( sRow + 1 ) * 0.5;
        uint64_t sBits;
        // The bits are copied into an integer because ordered() works by shifting.
        memcpy( &sBits, &sDouble, 8 );
        sPayload.fixedImage( sBits, 8 );
    }
    sPayload.varint( 0 );
    sPayload.varint( ROWS_PER_FETCH );
    sPayload.byte( 0 );

    Encoder sPacket( aBigEndian );
    // The length counts the payload alone, without this 8-byte header.
    sPacket.ordered( sPayload.mOut.size(), 4, aBigEndian );
    sPacket.byte( CML_PACKET_LAST );
    sPacket.byte( 0 );
    sPacket.byte( 0 );
    sPacket.byte( 0 );
    return sPacket.mOut + sPayload.mOut;
}

// Sets up a handle without a connection and keeps one recorded packet in its receive buffer, so
// that read() can decode it any number of times.
class FetchReader
{
public:
    explicit FetchReader( bool aBigEndian )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        STL_IGNORE( cmlInitialize() );
        STL_IGNORE( cmlInitializeMemoryManager( &mManager, PACKET_SIZE, CML_DEFAULT_OPERATION_MEM_SIZE,
                                                &mErrorStack ) );
        mContext.mIoKind = STL_IO_KIND_SOCKET;
        mContext.mSocket = -1;
        STL_IGNORE( cmlInitializeHandle( &mHandle,
                                         &mContext,
                                         aBigEndian ? CML_WIRE_BYTE_ORDER_BIG_ENDIAN : CML_WIRE_BYTE_ORDER_NATIVE,
                                         0, 0, 0, &mErrorStack ) );
        STL_IGNORE( cmlInitializeProtocolSentence( &mHandle, &mSentence, &mManager, &mErrorStack ) );

        mPacket = RecordedFetch( aBigEndian );
        // Has to follow cmlInitializeProtocolSentence, which gives the sentence its receive
        // buffer.
        memcpy( mSentence.mRecvBuffer, mPacket.data(), mPacket.size() );

        const dtlDataType sTypes[COLUMN_COUNT] = { DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_VARCHAR,
                                                   DTL_TYPE_NATIVE_DOUBLE };
        const stlInt32    sSizes[COLUMN_COUNT] = { 8, 40, 8 };
        mRowStatus.resize( ROWS_PER_FETCH );
        for( stlInt32 c = 0; c < COLUMN_COUNT; c++ )
        {
            mBuffers[c].resize( (size_t)sSizes[c] * ROWS_PER_FETCH );
            mValues[c].resize( ROWS_PER_FETCH );
            for( stlInt32 r = 0; r < ROWS_PER_FETCH; r++ )
            {
                // Each record points at its own slot of the column's buffer: VARCHAR row 2 starts
                // at byte 80.
                mValues[c][r] = { sTypes[c], sSizes[c], 0, &mBuffers[c][(size_t)r * sSizes[c]] };
            }
            mBlocks[c]             = {};
            mBlocks[c].mIsArray    = 1;
            mBlocks[c].mValueCount = ROWS_PER_FETCH;
            mBlocks[c].mValueSize  = sSizes[c];
            mBlocks[c].mValues     = mValues[c].data();
            mNodes[c].mBlock       = &mBlocks[c];
            mNodes[c].mNext        = ( c + 1 < COLUMN_COUNT ) ? &mNodes[c + 1] : NULL;
        }
    }

    ~FetchReader()
    {
        // The handle goes first, since the memory manager owns the packet buffers it reads from.
        STL_IGNORE( cmlFinalizeHandle( &mHandle, &mErrorStack ) );
        STL_IGNORE( cmlFinalizeMemoryManager( &mManager, &mErrorStack ) );
    }

    /* One Fetch result, read from the start of the recorded packet. */
    bool read()
    {
        stlBool  sSkipped;
        stlInt64 sFirst;
        stlInt64 sLast;
        stlInt8  sClosed;

        // Rewinds by hand, past the header, because no receive call runs to set these positions.
        mSentence.mReadPos    = mSentence.mRecvBuffer + CML_PACKET_HEADER_SIZE;
        mSentence.mReadEnd    = mSentence.mRecvBuffer + mPacket.size();
        // Rows are stored from the first block's mRowCount onwards; without this reset the second
        // read would start at row 1000, past the last record.
        mBlocks[0].mRowCount  = 0;

        // Success alone is not enough: a result with fewer rows also counts as failed.
        return ( cmlReadFetchResult( &mHandle, &sSkipped, mNodes, &sFirst, &sLast, mRowStatus.data(), &sClosed,
                                     NULL, NULL, &mErrorStack ) == STL_SUCCESS ) &&
               ( mBlocks[0].mRowCount == ROWS_PER_FETCH );
    }

    stlErrorStack             mErrorStack;
    stlContext                mContext;
    cmlMemoryManager          mManager;
    cmlHandle                 mHandle;
    cmlProtocolSentence       mSentence;
    std::string               mPacket;
    // mValues points into these buffers, mBlocks into mValues and mNodes into mBlocks, so the
    // vectors must not be resized after construction, nor the object copied.
    std::vector<char>         mBuffers[COLUMN_COUNT];
    std::vector<dtlDataValue> mValues[COLUMN_COUNT];
    zlcValueBlock             mBlocks[COLUMN_COUNT];
    zlcValueBlockNode         mNodes[COLUMN_COUNT];
    std::vector<stlInt8>      mRowStatus;
};

void BM_DecodeFetchedRows( benchmark::State & aState )
{
    FetchReader sReader( aState.range( 0 ) != 0 );

    // An untimed trial read, so that a recording the reader rejects reports an error instead of a
    // speed.
    if( sReader.read() == false )
    {
        aState.SkipWithError( "the recorded Fetch result did not read" );
        return;
    }

    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( sReader.read() );
        // Makes the compiler treat the decoded rows as used, so their stores stay in the timed
        // loop.
        benchmark::ClobberMemory();
    }

    aState.SetItemsProcessed( aState.iterations() * ROWS_PER_FETCH );
    aState.SetLabel( aState.range( 0 ) != 0 ? "big-endian wire" : "native wire" );
}

/* 1000 iterations of 1000 rows: a million rows per measured run */
BENCHMARK( BM_DecodeFetchedRows )->Arg( 0 )->Arg( 1 )->Iterations( 1000 )->Repetitions( 5 )
    ->ReportAggregatesOnly( true );

}  // namespace
