/*
 * Region allocator, array allocator and fenced blocks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <stl.h>
#include <stz.h>

namespace
{

// A chunk pointer in the region is the address of the chunk's own header, so the cast alone gives
// access to size, high-water mark and next link. The header takes the first 32 bytes, which is why
// an empty chunk has a mark of 32 and its first allocation lies at chunk + 32.
stzChunkHeader * chunkOf( void * aChunk )
{
    return (stzChunkHeader *)aChunk;
}

class RegionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    // GoogleTest calls this after a fatal assertion in the test body too, so the chunks of a
    // half-finished test are still freed. A test that destroys mRegion itself must reset mCreated
    // first, or the region would be destroyed twice.
    void TearDown() override
    {
        if( mCreated )
        {
            EXPECT_EQ( stlDestroyRegionAllocator( &mRegion ), STL_SUCCESS );
        }
    }

    // ASSERT_EQ in a helper returns from the helper and not from the calling test. On failure
    // mCreated therefore stays false and TearDown leaves mRegion alone, but the test body goes on
    // unless it checks for itself.
    void create( stlUInt64 aInitSize, stlUInt64 aNextSize )
    {
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, aInitSize, aNextSize, &mErrorStack ),
                   STL_SUCCESS );
        mCreated = true;
    }

    /* Allocates and writes every byte, so that ASan sees any overrun. */
    void * alloc( stlInt32 aSize )
    {
        // Starting from NULL lets a failed call be recognised below, so the fill is skipped and
        // the caller gets NULL.
        void * sAddr = NULL;

        EXPECT_EQ( stlAllocRegionMem( &mRegion, aSize, &sAddr, &mErrorStack ), STL_SUCCESS );
        if( sAddr != NULL )
        {
            // The fill covers the requested size, not the size rounded up to 8. For aSize 0 it
            // writes nothing, which matters when the returned address is the very end of a full
            // chunk.
            memset( sAddr, 0xA5, aSize );
        }
        return sAddr;
    }

    stzChunkHeader * head() { return chunkOf( mRegion.mHeadChunk ); }
    stzChunkHeader * cur()  { return chunkOf( mRegion.mCurChunk ); }
    stzChunkHeader * tail() { return chunkOf( mRegion.mTailChunk ); }

    // Holds no usable values until create() has succeeded; head(), cur() and tail() must not be
    // called before that.
    stlRegionMem  mRegion;
    stlErrorStack mErrorStack;
    // True while mRegion owns chunks that TearDown has to free.
    bool          mCreated = false;
};

/*
 * Creation
 */

struct RegionSizeCase
{
    stlUInt64 mInitSize;
    stlUInt64 mNextSize;
    stlUInt64 mExpectInitSize;
    stlUInt64 mExpectNextSize;
    // Bytes left for allocations in the fresh first chunk: the rounded size less the 32-byte
    // header, so 33 rounds to 40 and leaves 8.
    stlUInt64 mExpectUsable;
};

// An init size of 25 is accepted because rounding comes before the check for header room: 25
// becomes 32, which holds the header and nothing else. A next size of 0 is accepted as well. The
// test uses a region of its own for each case, so mCreated stays false and TearDown has nothing to
// free.
TEST_F( RegionTest, CreateRoundsBothSizesUpTo8AndFirstChunkGivesSizeLess32 )
{
    const RegionSizeCase sCases[] = {
        { 1048576, 8192,  1048576, 8192,  1048544 },
        { 1048576, 1048576, 1048576, 1048576, 1048544 },
        { 1000,    1001,  1000,    1008,  968 },
        { 33,      0,     40,      0,     8 },
        { 25,      1,     32,      8,     0 },
        { 32,      STL_REGION_MAX_CHUNK_SIZE, 32, STL_REGION_MAX_CHUNK_SIZE, 0 },
    };

    for( const RegionSizeCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mInitSize );
        stlRegionMem sRegion;

        ASSERT_EQ( stlCreateRegionAllocator( &sRegion, sCase.mInitSize, sCase.mNextSize, &mErrorStack ),
                   STL_SUCCESS );
        EXPECT_EQ( sRegion.mInitSize, sCase.mExpectInitSize );
        EXPECT_EQ( sRegion.mNextSize, sCase.mExpectNextSize );
        EXPECT_EQ( sRegion.mUsedChunkCount, 1u );
        EXPECT_EQ( sRegion.mTotalChunkCount, 1u );
        EXPECT_EQ( sRegion.mCurChunk, sRegion.mHeadChunk );
        EXPECT_EQ( sRegion.mTailChunk, sRegion.mHeadChunk );
        EXPECT_EQ( (stlVarUInt)sRegion.mHeadChunk % 8, 0u );
        EXPECT_EQ( chunkOf( sRegion.mHeadChunk )->mTotalSize, sCase.mExpectInitSize );
        EXPECT_EQ( chunkOf( sRegion.mHeadChunk )->mAllocHwm, 32u );
        EXPECT_EQ( chunkOf( sRegion.mHeadChunk )->mTotalSize - chunkOf( sRegion.mHeadChunk )->mAllocHwm,
                   sCase.mExpectUsable );
        EXPECT_EQ( chunkOf( sRegion.mHeadChunk )->mNext, nullptr );
        EXPECT_EQ( stlDestroyRegionAllocator( &sRegion ), STL_SUCCESS );
    }
}

// The sizes are judged after rounding up to 8, and the rounding itself must not wrap:
// STL_UINT64_MAX plus 7 would overflow to a small number and look like a tiny chunk. 24 is a
// multiple of 8 already but falls short of the 32-byte header.
TEST_F( RegionTest, CreateRefusesChunksWithoutRoomForHeaderOrOf2GiBAndZeroesRegion )
{
    const stlUInt64 sCases[][2] = {
        { 0,                                      8192 },
        { 24,                                     8192 },
        { (stlUInt64)1 << 31,                     8192 },
        { STL_REGION_MAX_CHUNK_SIZE + 1,          8192 },  /* rounds up to 2 GiB */
        { STL_UINT64_MAX,                         8192 },
        { 8192,                                   (stlUInt64)1 << 31 },
        { 8192,                                   STL_UINT64_MAX },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase[0] );
        SCOPED_TRACE( sCase[1] );
        stlRegionMem sRegion;

        // Filled with garbage first, so the zeros expected below can come only from the failing
        // create call.
        memset( &sRegion, 0xEE, sizeof( sRegion ) );
        // Each case needs an empty stack, because the depth of 1 checked below would otherwise
        // count the errors of earlier cases.
        STL_INIT_ERROR_STACK( &mErrorStack );

        EXPECT_EQ( stlCreateRegionAllocator( &sRegion, sCase[0], sCase[1], &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
        EXPECT_EQ( sRegion.mInitSize, 0u );
        EXPECT_EQ( sRegion.mNextSize, 0u );
        EXPECT_EQ( sRegion.mUsedChunkCount, 0u );
        EXPECT_EQ( sRegion.mTotalChunkCount, 0u );
        EXPECT_EQ( sRegion.mHeadChunk, nullptr );
        EXPECT_EQ( sRegion.mCurChunk, nullptr );
        EXPECT_EQ( sRegion.mTailChunk, nullptr );
    }
}

/*
 * Allocation
 */

TEST_F( RegionTest, AllocationRoundsSizeUpTo8AndBumpsHighWaterMark )
{
    const stlInt32 sCases[][2] = {
        /* size, high-water advance */
        { 0, 0 }, { 1, 8 }, { 5, 8 }, { 7, 8 }, { 8, 8 }, { 9, 16 }, { 100, 104 }, { 4096, 4096 },
    };

    // The first chunk is large enough for the whole table: the advances add up to 4248 bytes, so
    // cur() stays the same chunk throughout and the marks can be compared from case to case.
    create( 1048576, 8192 );

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase[0] );
        // The mark must be read before the allocation, since the old mark is the offset at which
        // the new block has to start.
        stlUInt64   sHwm = cur()->mAllocHwm;
        void      * sAddr = alloc( sCase[0] );

        EXPECT_EQ( sAddr, (stlChar *)cur() + sHwm );
        EXPECT_EQ( (stlVarUInt)sAddr % 8, 0u );
        EXPECT_EQ( cur()->mAllocHwm, sHwm + sCase[1] );
    }

    EXPECT_EQ( mRegion.mTotalChunkCount, 1u );
}

// A chunk of 64 bytes has 32 usable. Once they are taken, the address for zero bytes is one past
// the chunk's end, so it may be compared but not written to. A request for nothing must not append
// a chunk either.
TEST_F( RegionTest, ZeroBytesGiveTheHighWaterAddressAndChangeNothingEvenInAFullChunk )
{
    void * sAddr;

    create( 64, 8192 );

    sAddr = alloc( 0 );
    EXPECT_EQ( sAddr, (stlChar *)head() + 32 );
    EXPECT_EQ( head()->mAllocHwm, 32u );

    alloc( 32 );                      /* fills the first chunk exactly */
    EXPECT_EQ( head()->mAllocHwm, 64u );

    sAddr = alloc( 0 );
    EXPECT_EQ( sAddr, (stlChar *)head() + 64 );
    EXPECT_EQ( head()->mAllocHwm, 64u );
    EXPECT_EQ( mRegion.mTotalChunkCount, 1u );
    EXPECT_EQ( mRegion.mCurChunk, mRegion.mHeadChunk );
}

// A new chunk is as large as the bigger of next size and request plus header. For 2000 bytes that
// is 8192, as 2032 is smaller; for 10000 it is 10032, which the request fills to the last byte.
// The space left behind in earlier chunks is not used by the later requests here.
TEST_F( RegionTest, RequestThatDoesNotFitAppendsNextSizeChunkAndLargeRequestGetsOwnChunk )
{
    create( 1024, 8192 );

    alloc( 2000 );                    /* the first chunk gives only 992 bytes */
    EXPECT_EQ( mRegion.mTotalChunkCount, 2u );
    EXPECT_EQ( mRegion.mUsedChunkCount, 2u );
    EXPECT_EQ( cur()->mTotalSize, 8192u );
    EXPECT_EQ( cur()->mAllocHwm, 32u + 2000u );
    EXPECT_EQ( head()->mAllocHwm, 32u );  /* left as it was */
    EXPECT_EQ( head()->mNext, cur() );

    alloc( 10000 );                   /* larger than next size - 32 */
    EXPECT_EQ( mRegion.mTotalChunkCount, 3u );
    EXPECT_EQ( cur()->mTotalSize, 10032u );
    EXPECT_EQ( cur()->mAllocHwm, 10032u );
    EXPECT_EQ( tail(), cur() );

    alloc( 8 );                       /* the own chunk is full: a next-size chunk follows */
    EXPECT_EQ( mRegion.mTotalChunkCount, 4u );
    EXPECT_EQ( cur()->mTotalSize, 8192u );
}

// With an init size of 32 the first chunk has no usable byte, so even 24 bytes need a second
// chunk. The next size of 0 gives no minimum, which leaves 24 + 32 = 56.
TEST_F( RegionTest, NextSizeSmallerThanRequestStillFitsRequestExactly )
{
    create( 32, 0 );

    void * sAddr = alloc( 24 );

    EXPECT_EQ( mRegion.mTotalChunkCount, 2u );
    EXPECT_EQ( cur()->mTotalSize, 56u );
    EXPECT_EQ( sAddr, (stlChar *)cur() + 32 );
}

TEST_F( RegionTest, NegativeAndTooLargeSizesAreRefusedAndRegionStaysAsItWas )
{
    // The upper cases start one byte above the limit and run to the largest 32-bit value, where
    // rounding up to 8 in 32-bit arithmetic would overflow.
    const stlInt32 sCases[] = {
        -1, -8, STL_INT32_MIN, STL_REGION_MAX_ALLOC_SIZE + 1, STL_INT32_MAX - 7, STL_INT32_MAX,
    };

    create( 1024, 8192 );
    alloc( 100 );

    for( stlInt32 sSize : sCases )
    {
        SCOPED_TRACE( sSize );
        // The variable's own address serves as a known value that is not NULL, so a failing call
        // that wrote anything to the out parameter would be noticed.
        void * sAddr = (void *)&sAddr;

        STL_INIT_ERROR_STACK( &mErrorStack );
        // Called directly and not through alloc(), which expects success.
        EXPECT_EQ( stlAllocRegionMem( &mRegion, sSize, &sAddr, &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
        EXPECT_EQ( sAddr, (void *)&sAddr );
        EXPECT_EQ( head()->mAllocHwm, 32u + 104u );
        EXPECT_EQ( mRegion.mTotalChunkCount, 1u );
    }

    // The limit is 2 GiB less 40: the largest chunk is 2 GiB less 8, and its header takes another
    // 32.
    EXPECT_EQ( STL_REGION_MAX_ALLOC_SIZE, 2147483608 );
}

/*
 * Marks, restores, clear, destroy
 */

TEST_F( RegionTest, RestoreWithoutFreeingKeepsEmptiedChunksForTheSameAllocationsAgain )
{
    // The same mark is restored twice below, once keeping the chunks and once freeing them;
    // restoring does not use it up.
    stlRegionMark    sMark;
    stzChunkHeader * sSecond;
    stzChunkHeader * sThird;

    create( 1024, 8192 );
    alloc( 100 );
    ASSERT_EQ( stlMarkRegionMem( &mRegion, &sMark ), STL_SUCCESS );

    // The first chunk has 1024 - 136 = 888 bytes left, too few for 5000. The second chunk then
    // stands at 5032 of 8192, so the next 5000 bytes need a third.
    alloc( 5000 );
    alloc( 5000 );                    /* two new chunks */
    ASSERT_EQ( mRegion.mTotalChunkCount, 3u );
    sSecond = head()->mNext;
    sThird  = sSecond->mNext;

    // With STL_FALSE the chunks after the mark stay linked but are emptied: their high-water marks
    // go back to 32 and mUsedChunkCount drops to 1, while mTotalChunkCount and the tail still
    // include them.
    ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sMark, STL_FALSE ), STL_SUCCESS );
    EXPECT_EQ( mRegion.mTotalChunkCount, 3u );
    EXPECT_EQ( mRegion.mUsedChunkCount, 1u );
    EXPECT_EQ( cur(), head() );
    EXPECT_EQ( head()->mAllocHwm, 32u + 104u );
    EXPECT_EQ( sSecond->mAllocHwm, 32u );
    EXPECT_EQ( sThird->mAllocHwm, 32u );
    EXPECT_EQ( tail(), sThird );

    /* the same work again: served from the kept chunks, nothing new */
    void * sFirstAddr = alloc( 5000 );
    void * sSecondAddr = alloc( 5000 );
    EXPECT_EQ( sFirstAddr, (stlChar *)sSecond + 32 );
    EXPECT_EQ( sSecondAddr, (stlChar *)sThird + 32 );
    EXPECT_EQ( mRegion.mTotalChunkCount, 3u );
    EXPECT_EQ( mRegion.mUsedChunkCount, 3u );
    EXPECT_EQ( tail(), sThird );

    // With STL_TRUE the chunks after the mark are freed, so sSecond and sThird dangle from here on
    // and must not be read.
    ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sMark, STL_TRUE ), STL_SUCCESS );
    EXPECT_EQ( mRegion.mTotalChunkCount, 1u );
    EXPECT_EQ( mRegion.mUsedChunkCount, 1u );
    EXPECT_EQ( tail(), head() );
    EXPECT_EQ( head()->mNext, nullptr );
    EXPECT_EQ( head()->mAllocHwm, 32u + 104u );
}

// A kept chunk that is in use again must count as used, or a mark taken in it would be restored
// wrongly and hand out sKeep's bytes a second time. The two restores cover both sides: the outer
// one empties the second chunk, the inner one must leave its first 2000 bytes alone.
TEST_F( RegionTest, MarkInAKeptChunkProtectsMemoryAllocatedBeforeIt )
{
    stlRegionMark sOuter;
    stlRegionMark sInner;

    create( 1024, 8192 );
    ASSERT_EQ( stlMarkRegionMem( &mRegion, &sOuter ), STL_SUCCESS );
    alloc( 3000 );
    ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sOuter, STL_FALSE ), STL_SUCCESS );
    ASSERT_EQ( mRegion.mTotalChunkCount, 2u );

    /* does not fit the first chunk: moves into the kept chunk */
    stlChar * sKeep = (stlChar *)alloc( 2000 );
    EXPECT_EQ( cur(), head()->mNext );
    EXPECT_EQ( mRegion.mUsedChunkCount, 2u );
    memset( sKeep, 'k', 2000 );

    ASSERT_EQ( stlMarkRegionMem( &mRegion, &sInner ), STL_SUCCESS );
    // A mark records the current chunk, the number of used chunks and the high-water mark within
    // that chunk.
    EXPECT_EQ( sInner.mChunk, mRegion.mCurChunk );
    EXPECT_EQ( sInner.mUsedChunkCount, 2 );
    EXPECT_EQ( sInner.mAllocHwm, 32 + 2000 );

    // 2032 + 4000 = 6032 still fits the 8192-byte chunk, so this block lies right behind sKeep.
    // The 9000 bytes that follow need a third chunk, which the restore has to free.
    stlChar * sLater = (stlChar *)alloc( 4000 );
    memset( sLater, 'x', 4000 );
    alloc( 9000 );

    ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sInner, STL_TRUE ), STL_SUCCESS );
    EXPECT_EQ( std::string( sKeep, 2000 ), std::string( 2000, 'k' ) );
    EXPECT_EQ( cur()->mAllocHwm, 32u + 2000u );
    EXPECT_EQ( mRegion.mTotalChunkCount, 2u );

    /* the next allocation starts right after the kept memory */
    EXPECT_EQ( alloc( 8 ), sKeep + 2000 );
}

// The outer mark stands at 48 in the first chunk. The first 200 bytes still fit, up to 248 of 256,
// and the inner mark is taken there; the next two blocks need a chunk each. Restoring the outer
// mark skips the inner one, which must not be used afterwards.
TEST_F( RegionTest, RestoreToOuterMarkUndoesInnerMarks )
{
    stlRegionMark sOuter;
    stlRegionMark sInner;

    create( 256, 256 );
    alloc( 16 );
    ASSERT_EQ( stlMarkRegionMem( &mRegion, &sOuter ), STL_SUCCESS );
    alloc( 200 );
    ASSERT_EQ( stlMarkRegionMem( &mRegion, &sInner ), STL_SUCCESS );
    alloc( 200 );
    alloc( 200 );
    ASSERT_EQ( mRegion.mTotalChunkCount, 3u );

    ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sOuter, STL_TRUE ), STL_SUCCESS );
    EXPECT_EQ( mRegion.mTotalChunkCount, 1u );
    EXPECT_EQ( head()->mAllocHwm, 48u );
    EXPECT_EQ( alloc( 8 ), (stlChar *)head() + 48 );
}

TEST_F( RegionTest, ClearLeavesOnlyTheEmptyFirstChunk )
{
    create( 1024, 1024 );
    // 700 rounds up to 704 and a chunk has 992 usable bytes, so two blocks do not share a chunk
    // and the loop ends with ten chunks.
    for( stlInt32 i = 0; i < 10; i++ )
    {
        alloc( 700 );
    }
    ASSERT_GT( mRegion.mTotalChunkCount, 5u );

    ASSERT_EQ( stlClearRegionMem( &mRegion ), STL_SUCCESS );
    EXPECT_EQ( mRegion.mTotalChunkCount, 1u );
    EXPECT_EQ( mRegion.mUsedChunkCount, 1u );
    EXPECT_EQ( cur(), head() );
    EXPECT_EQ( tail(), head() );
    EXPECT_EQ( head()->mNext, nullptr );
    EXPECT_EQ( head()->mAllocHwm, 32u );
}

// The 5000 bytes get a chunk of their own size and the 500 bytes a further one, so destroy has a
// list of three to free. The pointers and counts are cleared, which leaves the struct ready for
// another create.
TEST_F( RegionTest, DestroyFreesEverythingKeepsSizesAndAllowsCreatingAgain )
{
    create( 1024, 2048 );
    alloc( 5000 );
    alloc( 500 );

    ASSERT_EQ( stlDestroyRegionAllocator( &mRegion ), STL_SUCCESS );
    EXPECT_EQ( mRegion.mHeadChunk, nullptr );
    EXPECT_EQ( mRegion.mCurChunk, nullptr );
    EXPECT_EQ( mRegion.mTailChunk, nullptr );
    EXPECT_EQ( mRegion.mUsedChunkCount, 0u );
    EXPECT_EQ( mRegion.mTotalChunkCount, 0u );
    EXPECT_EQ( mRegion.mInitSize, 1024u );
    EXPECT_EQ( mRegion.mNextSize, 2048u );

    // The region holds no chunks now, so TearDown must not destroy it if the create below fails.
    // On success create() sets the flag again.
    mCreated = false;
    create( 64, 64 );
    EXPECT_NE( alloc( 16 ), nullptr );
}

// The guard takes its mark when it is constructed and restores it in its destructor. At 72 the
// first 900 bytes, rounded to 904, still fit up to 976 of 1024; the second 900 open another chunk,
// which STL_TRUE has freed when the scope ends.
TEST_F( RegionTest, MarkGuardRestoresOnEveryExitOfItsScope )
{
    create( 1024, 1024 );
    alloc( 40 );

    {
        stlRegionMarkGuard sGuard( &mRegion, STL_TRUE );
        alloc( 900 );
        alloc( 900 );
        EXPECT_EQ( mRegion.mTotalChunkCount, 2u );
    }

    EXPECT_EQ( mRegion.mTotalChunkCount, 1u );
    EXPECT_EQ( head()->mAllocHwm, 72u );
}

// All blocks of a round are written before any is checked, so a block that overlaps an earlier one
// would have overwritten its pattern. The pattern is the index cut to one byte and repeats after
// 256 blocks.
TEST_F( RegionTest, ManyMixedAllocationsStayDisjointAndInsideTheirChunks )
{
    std::vector<std::pair<stlChar *, stlInt32>> sBlocks;
    stlRegionMark sMark;

    create( 4096, 4096 );

    for( stlInt32 sRound = 0; sRound < 3; sRound++ )
    {
        // The mark is taken afresh in each round, before the first block, so every round starts
        // from the same high-water mark.
        ASSERT_EQ( stlMarkRegionMem( &mRegion, &sMark ), STL_SUCCESS );
        sBlocks.clear();

        for( stlInt32 i = 0; i < 500; i++ )
        {
            // Sizes run from 0 to 699 and are mostly not multiples of 8. Every 50th block is 5000
            // bytes larger and so exceeds the 4096-byte next size, which mixes oversized chunks in
            // among the ordinary ones.
            stlInt32 sSize = ( i * 37 ) % 700 + ( ( i % 50 == 0 ) ? 5000 : 0 );
            stlChar * sAddr = (stlChar *)alloc( sSize );
            memset( sAddr, (stlChar)i, sSize );
            sBlocks.emplace_back( sAddr, sSize );
        }

        for( stlInt32 i = 0; i < (stlInt32)sBlocks.size(); i++ )
        {
            for( stlInt32 j = 0; j < sBlocks[i].second; j++ )
            {
                ASSERT_EQ( sBlocks[i].first[j], (stlChar)i );
            }
        }

        // Round 0 keeps its chunks, so round 1 works in recycled ones; round 1 frees them, so
        // round 2 has to build the list again. What round 2 keeps is left for TearDown.
        ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sMark, ( sRound == 1 ) ? STL_TRUE : STL_FALSE ),
                   STL_SUCCESS );
    }
}

/*
 * Array allocator
 */

struct ArrayStrideCase
{
    stlInt64 mBodySize;
    stlInt64 mAlignment;
    // Distance from one element to the next: body plus 8-byte link, rounded up to the alignment
    // but to no less than 8.
    stlInt32 mExpectStride;
    // Body size after rounding, which is the stride less the 8-byte link. The padding belongs to
    // the body, so a request for 20 gets 24.
    stlInt32 mExpectBodySize;
};

// A pool takes a 56-byte header plus count times stride. For a body of 9 aligned to 16, 9 + 8 = 17
// rounds to 32, leaving a body of 24; four of those need 4 * 32 + 56 = 184 bytes.
TEST( ArrayAllocator, StrideIsBodyPlusLinkRoundedToAlignment )
{
    const ArrayStrideCase sCases[] = {
        { 20,  8,  32,  24 },
        { 0,   8,  8,   0 },
        { 8,   16, 16,  8 },
        { 9,   16, 32,  24 },
        { 20,  64, 64,  56 },
        { 100, 8,  112, 104 },
        { 20,  4,  32,  24 },   /* links stay 8-aligned */
    };
    // Aligned to 64 for the strictest case in the table. The largest pool is 4 * 112 + 56 = 504
    // bytes, and the same block is initialised anew for each case.
    alignas( 64 ) stlChar sBlock[4096];
    stlArrayAllocator * sAllocator = (stlArrayAllocator *)sBlock;
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    for( const ArrayStrideCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mBodySize );
        SCOPED_TRACE( sCase.mAlignment );
        stlInt64 sTotalSize = 0;
        stlInt32 sTotal32 = 0;
        stlInt32 sCount = 0;
        stlInt32 sBodySize = 0;
        stlInt32 sStride = 0;

        ASSERT_EQ( stlInitializeArrayAllocator( sAllocator, sCase.mBodySize, 4, &sTotalSize,
                                                sCase.mAlignment, &sErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sTotalSize, 4 * sCase.mExpectStride + 56 );
        EXPECT_EQ( stlGetArrayInfo( sAllocator, &sTotal32, &sCount, NULL, &sBodySize, &sStride ),
                   STL_SUCCESS );
        EXPECT_EQ( sTotal32, 4 * sCase.mExpectStride + 56 );
        EXPECT_EQ( sCount, 4 );
        EXPECT_EQ( sBodySize, sCase.mExpectBodySize );
        EXPECT_EQ( sStride, sCase.mExpectStride );
        EXPECT_EQ( stlFinalizeArrayAllocator( sAllocator ), STL_SUCCESS );
    }
}

// The free elements form a stack threaded through their links, with the last element on top at
// first. An element given back goes on top, so element 1 is the next one handed out although it
// lies in the middle of the pool.
TEST( ArrayAllocator, FreshPoolHandsOutLastToFirstThenFailsAndReturnedElementComesBackFirst )
{
    alignas( 8 ) stlChar sBlock[56 + 3 * 32];
    stlArrayAllocator * sAllocator = (stlArrayAllocator *)sBlock;
    stlErrorStack sErrorStack;
    stlInt64 sTotalSize = 0;
    void * sBody[4] = { NULL, NULL, NULL, NULL };
    // An impossible count, so that a call that leaves the out parameter unwritten shows up.
    stlInt32 sAllocated = -5;

    STL_INIT_ERROR_STACK( &sErrorStack );
    // Dirty memory beforehand makes the zero check on the bodies below meaningful.
    memset( sBlock, 0x5A, sizeof( sBlock ) );

    ASSERT_EQ( stlInitializeArrayAllocator( sAllocator, 20, 3, &sTotalSize, 8, &sErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( sTotalSize, (stlInt64)sizeof( sBlock ) );

    for( stlInt32 i = 0; i < 3; i++ )
    {
        stlChar * sBodyBytes = (stlChar *)stlGetArrayElementBody( sAllocator, i );
        EXPECT_EQ( std::string( sBodyBytes, 24 ), std::string( 24, '\0' ) ) << "bodies are zeroed";
        // Element i starts at 56 + i * 32 with its link, and the body follows 8 bytes later:
        // offsets 64, 96 and 128.
        EXPECT_EQ( sBodyBytes, sBlock + 56 + i * 32 + 8 );
    }

    for( stlInt32 i = 0; i < 3; i++ )
    {
        ASSERT_EQ( stlAllocElement( sAllocator, &sBody[i], &sErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sBody[i], stlGetArrayElementBody( sAllocator, 2 - i ) );
    }
    EXPECT_EQ( sAllocator->mAllocElementCount, 3 );

    EXPECT_EQ( stlAllocElement( sAllocator, &sBody[3], &sErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), STL_ERRCODE_NOT_ENOUGH_MEMORY );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &sErrorStack ), "" );
    EXPECT_EQ( sBody[3], nullptr );

    /* every element handed out: the count is exact, not one short */
    EXPECT_EQ( stlGetArrayInfo( sAllocator, NULL, NULL, &sAllocated, NULL, NULL ), STL_SUCCESS );
    EXPECT_EQ( sAllocated, 3 );

    EXPECT_EQ( stlFreeElement( sAllocator, stlGetArrayElementBody( sAllocator, 1 ) ), STL_SUCCESS );
    EXPECT_EQ( stlGetArrayInfo( sAllocator, NULL, NULL, &sAllocated, NULL, NULL ), STL_SUCCESS );
    EXPECT_EQ( sAllocated, 2 );

    ASSERT_EQ( stlAllocElement( sAllocator, &sBody[3], &sErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sBody[3], stlGetArrayElementBody( sAllocator, 1 ) );

    // All three elements are out at this point, element 1 having been taken again, so each is
    // given back exactly once.
    for( stlInt32 i = 0; i < 3; i++ )
    {
        EXPECT_EQ( stlFreeElement( sAllocator, stlGetArrayElementBody( sAllocator, i ) ), STL_SUCCESS );
    }
    EXPECT_EQ( stlGetArrayInfo( sAllocator, NULL, NULL, &sAllocated, NULL, NULL ), STL_SUCCESS );
    EXPECT_EQ( sAllocated, 0 );
    EXPECT_EQ( sAllocator->mAllocElementCount, 0 );

    // Finalizing gives the memory back to nobody, as the block belongs to the caller. It resets
    // the header to values that no live pool has, so the header can still be read here.
    EXPECT_EQ( stlFinalizeArrayAllocator( sAllocator ), STL_SUCCESS );
    EXPECT_EQ( sAllocator->mFreeElementHead, nullptr );
    EXPECT_EQ( sAllocator->mElementSize, (stlUInt64)-1 );
    EXPECT_EQ( sAllocator->mElementCount, -1 );
    EXPECT_EQ( sAllocator->mAllocElementCount, -1 );
}

// The count is (total - 56) / stride, rounded down. A body of 100 has a stride of 112, so 1000
// bytes give 944 / 112 = 8 elements, 167 bytes miss the first by one byte and 168 just hold it. A
// block with room for the header alone is a valid pool of zero elements.
TEST( ArrayAllocator, ByTotalSizeFitsAsManyElementsAsTheBlockHolds )
{
    const stlInt64 sCases[][4] = {
        /* total, body, alignment, expected count */
        { 1000, 100, 8, 8 },
        { 56,   100, 8, 0 },
        { 167,  100, 8, 0 },
        { 168,  100, 8, 1 },
        { 1000, 20,  8, 29 },
    };
    alignas( 8 ) stlChar sBlock[1000];
    stlArrayAllocator * sAllocator = (stlArrayAllocator *)sBlock;
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase[0] );
        stlInt64 sCount = -1;
        void * sBody = NULL;

        ASSERT_EQ( stlInitializeArrayAllocatorByTotalSize( sAllocator, sCase[1], sCase[0], &sCount,
                                                           sCase[2], &sErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sCount, sCase[3] );
        EXPECT_EQ( stlAllocElement( sAllocator, &sBody, &sErrorStack ),
                   ( sCase[3] > 0 ) ? STL_SUCCESS : STL_FAILURE );
    }
}

// The block is exactly the header, so the code that counts the elements handed out has no element
// behind it to look at.
TEST( ArrayAllocator, EmptyPoolReportsNoElementsHandedOut )
{
    alignas( 8 ) stlChar sBlock[56];
    stlArrayAllocator * sAllocator = (stlArrayAllocator *)sBlock;
    stlErrorStack sErrorStack;
    stlInt64 sTotalSize = 0;
    stlInt32 sAllocated = -5;

    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( stlInitializeArrayAllocator( sAllocator, 16, 0, &sTotalSize, 8, &sErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sTotalSize, 56 );
    EXPECT_EQ( stlGetArrayInfo( sAllocator, NULL, NULL, &sAllocated, NULL, NULL ), STL_SUCCESS );
    EXPECT_EQ( sAllocated, 0 );
}

TEST( ArrayAllocator, RefusesNegativeOverflowingAndBadlyAlignedSizes )
{
    struct Case
    {
        const stlChar * mName;
        stlInt64        mBodySize;
        // Element count, or total size in bytes when mByTotal is true.
        stlInt64        mCountOrTotal;
        stlInt64        mAlignment;
        // Chooses which of the two initialisers gets the case.
        bool            mByTotal;
    };
    // With a body of 16 the stride is 24, so STL_INT64_MAX / 8 elements overflow 64 bits. A body
    // of 24 gives a stride of 32, and 2 GiB / 32 such elements reach 2 GiB before the header is
    // added. The huge body overflows as soon as the link is added to it.
    const Case sCases[] = {
        { "negative body",            -1,  4,  8, false },
        { "negative count",           16, -1,  8, false },
        { "alignment zero",           16,  4,  0, false },
        { "alignment not power of 2", 16,  4, 24, false },
        { "negative alignment",       16,  4, -8, false },
        { "count overflows",          16, STL_INT64_MAX / 8, 8, false },
        { "pool of 2 GiB",            24, ( (stlInt64)1 << 31 ) / 32, 8, false },
        { "huge body",                STL_INT64_MAX - 4, 1, 8, false },
        { "total below header",       16, 55, 8, true },
        { "negative total",           16, -1000, 8, true },
    };
    alignas( 8 ) stlChar sBlock[256];
    stlArrayAllocator * sAllocator = (stlArrayAllocator *)sBlock;
    stlErrorStack sErrorStack;

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        stlInt64 sOut = 12345;

        STL_INIT_ERROR_STACK( &sErrorStack );
        // Most of the pools asked for are far larger than these 256 bytes, so the sizes have to be
        // refused before anything is written. The fill makes a write to the first byte visible.
        memset( sBlock, 0x5A, sizeof( sBlock ) );

        if( sCase.mByTotal )
        {
            EXPECT_EQ( stlInitializeArrayAllocatorByTotalSize( sAllocator, sCase.mBodySize,
                                                               sCase.mCountOrTotal, &sOut,
                                                               sCase.mAlignment, &sErrorStack ),
                       STL_FAILURE );
        }
        else
        {
            EXPECT_EQ( stlInitializeArrayAllocator( sAllocator, sCase.mBodySize, sCase.mCountOrTotal,
                                                    &sOut, sCase.mAlignment, &sErrorStack ),
                       STL_FAILURE );
        }
        EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
        EXPECT_EQ( sOut, 12345 );
        EXPECT_EQ( sBlock[0], 0x5A ) << "the block is not touched";
    }
}

TEST( ArrayAllocator, ThreadsTakeAndReturnElementsWithoutSharingOne )
{
    const stlInt32 sThreadCount = 8;
    const stlInt32 sRounds = 20000;
    const stlInt64 sElementCount = 16;
    // A body of 8 plus the link gives a stride of 16. The 8 extra bytes leave room to move the
    // start up to an aligned address, since a vector of stlChar does not promise one by its type.
    std::vector<stlChar> sBlock( 56 + sElementCount * 16 + 8 );
    stlArrayAllocator * sAllocator =
        (stlArrayAllocator *)STL_ALIGN_DEFAULT( (stlVarUInt)sBlock.data() );
    stlErrorStack sErrorStack;
    stlInt64 sTotalSize = 0;
    std::vector<std::thread> sThreads;
    // Each thread writes its own slot and the main thread reads them after joining, so the
    // counters need no lock.
    std::vector<stlInt32> sFailures( sThreadCount, 0 );

    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( stlInitializeArrayAllocator( sAllocator, 8, sElementCount, &sTotalSize, 8, &sErrorStack ),
               STL_SUCCESS );

    for( stlInt32 t = 0; t < sThreadCount; t++ )
    {
        // t is captured by value because the loop changes it while the threads are running. The
        // other variables are captured by reference and must outlive the threads.
        sThreads.emplace_back( [&, t]()
        {
            // One stack per thread: a shared one would be written by several threads at once when
            // allocations fail.
            stlErrorStack sThreadStack;
            STL_INIT_ERROR_STACK( &sThreadStack );

            for( stlInt32 i = 0; i < sRounds; i++ )
            {
                void * sBody = NULL;
                if( stlAllocElement( sAllocator, &sBody, &sThreadStack ) != STL_SUCCESS )
                {
                    sFailures[t] += 1;
                    continue;
                }
                /* the body is ours alone until we give it back */
                *(volatile stlInt64 *)sBody = t;
                for( stlInt32 j = 0; j < 10; j++ )
                {
                    // The volatile access makes the compiler read memory again each time, where it
                    // could otherwise assume its own stored value. Another thread holding the same
                    // element would store a different t here.
                    if( *(volatile stlInt64 *)sBody != t )
                    {
                        // Far above the 20000 failed allocations a thread can count at most, so
                        // the total tells a shared element from an empty pool.
                        sFailures[t] += 1000000;
                    }
                }
                STL_IGNORE( stlFreeElement( sAllocator, sBody ) );
            }
        } );
    }

    // Joining must come before the checks: the counters are final only then, and the threads still
    // refer to local variables of this test.
    for( std::thread & sThread : sThreads )
    {
        sThread.join();
    }

    for( stlInt32 t = 0; t < sThreadCount; t++ )
    {
        EXPECT_EQ( sFailures[t], 0 );  /* 16 elements for 8 threads never run out */
    }
    EXPECT_EQ( sAllocator->mAllocElementCount, 0 );

    stlInt32 sAllocated = -1;
    EXPECT_EQ( stlGetArrayInfo( sAllocator, NULL, NULL, &sAllocated, NULL, NULL ), STL_SUCCESS );
    EXPECT_EQ( sAllocated, 0 );
    EXPECT_EQ( stlFinalizeArrayAllocator( sAllocator ), STL_SUCCESS );
}

// Both printers tell the two kinds of element apart by the link alone. Element 1 links to element
// 0 and is the one shown as free; element 2 is handed out and has a zero link, and so has element
// 0 as the last in the free list. The two lists therefore show 2 + 1 = 3 elements.
TEST( ArrayAllocator, PrintListsShowFreeAndHandedOutElements )
{
    alignas( 8 ) stlChar sBlock[56 + 3 * 32];
    stlArrayAllocator * sAllocator = (stlArrayAllocator *)sBlock;
    stlErrorStack sErrorStack;
    stlInt64 sTotalSize = 0;
    void * sBody = NULL;
    const std::string sSeparator =
        "        ===============================================================\n";

    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( stlInitializeArrayAllocator( sAllocator, 20, 3, &sTotalSize, 8, &sErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( stlAllocElement( sAllocator, &sBody, &sErrorStack ), STL_SUCCESS );
    /* element 2 is handed out; 1 and 0 are free, element 0 being the list's end */

    auto sCount = []( const std::string & aText, const std::string & aWord )
    {
        stlInt32 sFound = 0;
        for( size_t sPos = aText.find( aWord ); sPos != std::string::npos;
             sPos = aText.find( aWord, sPos + 1 ) )
        {
            sFound++;
        }
        return sFound;
    };

    // GoogleTest allows one stdout capture at a time, so the first must be fetched, which also
    // ends it, before the second starts.
    testing::internal::CaptureStdout();
    stlTestPrintArrayAllocList( sAllocator );
    std::string sAllocText = testing::internal::GetCapturedStdout();

    testing::internal::CaptureStdout();
    stlTestPrintArrayFreeList( sAllocator );
    std::string sFreeText = testing::internal::GetCapturedStdout();

    /* a zero link marks a handed-out element, so the free list's end shows there too */
    EXPECT_EQ( sCount( sAllocText, "ELEMENT [" ), 2 );
    EXPECT_EQ( sCount( sFreeText, "ELEMENT [" ), 1 );
    EXPECT_EQ( sCount( sAllocText, sSeparator ), 4 );
    EXPECT_EQ( sFreeText.substr( 0, sSeparator.size() ), sSeparator );
    EXPECT_NE( sFreeText.find( "        ELEMENT [" ), std::string::npos );
    EXPECT_NE( sFreeText.find( "~" ), std::string::npos );
    EXPECT_NE( sFreeText.find( "] \n" ), std::string::npos );
    // Addresses are printed without the 0x prefix.
    EXPECT_EQ( sFreeText.find( "0x" ), std::string::npos );
}

/*
 * Fenced blocks
 */

TEST( FenceBlock, FreshBodyIsFilledWithDDBetweenTwoIntactFences )
{
    const stlUInt64 sLengths[] = { 0, 1, 13, 64 };

    for( stlUInt64 sLength : sLengths )
    {
        SCOPED_TRACE( sLength );
        // Whole 8-byte words, rounded up, give the header the alignment it needs and still hold a
        // block whose length is not a multiple of 8.
        std::vector<stlUInt64> sStorage( ( STZ_FENCE_BLOCK_SIZE( sLength ) + 7 ) / 8 );
        stzFenceHeader * sHeader = (stzFenceHeader *)sStorage.data();
        stlUInt8 * sBody = (stlUInt8 *)stzInitFenceBlock( sStorage.data(), sLength );
        stlUInt64 sBackFence = 0;

        EXPECT_EQ( (stlChar *)sBody, (stlChar *)sStorage.data() + 152 );
        EXPECT_EQ( sHeader->mBodyLength, sLength );
        EXPECT_EQ( sHeader->mFrontFence, STL_UINT64_C( 0xDEADBEEFDEADBEEF ) );
        EXPECT_GT( sHeader->mFrameCount, 0 );
        // The header has room for at most 16 stack frames, and at least one must have been
        // captured.
        EXPECT_LE( sHeader->mFrameCount, 16 );
        for( stlUInt64 i = 0; i < sLength; i++ )
        {
            EXPECT_EQ( sBody[i], 0xDD );
        }
        // The back fence follows the body without padding, so for lengths 1 and 13 it lies at an
        // unaligned address and has to be copied out bytewise.
        memcpy( &sBackFence, sBody + sLength, 8 );
        EXPECT_EQ( sBackFence, STL_UINT64_C( 0xDEADBEEFDEADBEEF ) );

        memset( sBody, 0x11, sLength );  /* writing the whole body is fine */
        // Returning at all is the check here: a damaged fence would end the process.
        stzValidateFenceBlock( sStorage.data() );
    }
}

// Each statement runs in a child process, so the abort does not end the test run, and the pattern
// is matched against the child's stderr. GoogleTest runs suites whose names end in DeathTest
// before the others; keep that ending when renaming.
TEST( FenceBlockDeathTest, OverwriteOfEitherFenceEndsTheProcess )
{
    // The threadsafe style starts the test binary afresh for the child instead of going on from a
    // bare fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );

    // With 13 bytes there is no padding between body and fence, so an overrun of a single byte
    // hits the fence. No byte of the fence pattern is zero, so writing 0 is sure to change it.
    EXPECT_DEATH(
        {
            std::vector<stlUInt64> sStorage( ( STZ_FENCE_BLOCK_SIZE( 13 ) + 7 ) / 8 );
            stlChar * sBody = (stlChar *)stzInitFenceBlock( sStorage.data(), 13 );
            sBody[13] = 0;                /* one byte past the body */
            stzValidateFenceBlock( sStorage.data() );
        },
        "ASSERT\\(0\\)" );

    // The front fence ends right where the body starts, so the byte at -1 is the fence's last one.
    EXPECT_DEATH(
        {
            std::vector<stlUInt64> sStorage( ( STZ_FENCE_BLOCK_SIZE( 16 ) + 7 ) / 8 );
            stlChar * sBody = (stlChar *)stzInitFenceBlock( sStorage.data(), 16 );
            sBody[-1] = 0;                /* one byte before the body */
            stzValidateFenceBlock( sStorage.data() );
        },
        "ASSERT\\(0\\)" );
}

} // namespace
