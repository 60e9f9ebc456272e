/*
 * Dynamic allocator: carving, first fit, splitting, coalescing, trimming
 * and the return of empty chunks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include <stl.h>
#include <sty.h>

namespace
{

// Owns one allocator and inspects its chunks directly. The helpers work with block headers instead
// of body addresses, so the tests can follow the links. In a chunk the trailer sits above the data
// area and blocks are carved downwards, so mBlockNext leads to a lower address and mBlockPrev to a
// higher one.
class DynamicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    void TearDown() override
    {
        // A test that destroys the allocator itself must clear mCreated, or it would be destroyed
        // a second time here.
        if( mCreated )
        {
            EXPECT_EQ( stlDestroyDynamicAllocator( &mAllocator, &mErrorStack ), STL_SUCCESS );
            EXPECT_EQ( mAllocator.mTotalSize, 0u );
            EXPECT_EQ( mAllocator.mChunkFirst, nullptr );
            EXPECT_EQ( mAllocator.mChunkLast, nullptr );
        }
    }

    void create( stlUInt64 aInitSize, stlUInt64 aNextSize )
    {
        // A failed ASSERT leaves only this helper, not the calling test; mCreated then stays false
        // and TearDown has nothing to destroy.
        ASSERT_EQ( stlCreateDynamicAllocator( &mAllocator, aInitSize, aNextSize, &mErrorStack ),
                   STL_SUCCESS );
        mCreated = true;
    }

    styBlockHeader * alloc( stlInt32 aSize )
    {
        void * sAddr = NULL;

        EXPECT_EQ( stlAllocDynamicMem( &mAllocator, aSize, &sAddr, &mErrorStack ), STL_SUCCESS );
        if( sAddr == NULL )
        {
            return NULL;
        }
        // Fills all the bytes asked for, so a block that is too short would spoil the header above
        // it and show up in checkInvariants().
        memset( sAddr, 0xA5, aSize );
        return STY_BODY_BLOCK( sAddr );
    }

    void release( styBlockHeader * aBlock )
    {
        EXPECT_EQ( stlFreeDynamicMem( &mAllocator, STY_BLOCK_BODY( aBlock ) ), STL_SUCCESS );
    }

    // New chunks are put at the front of the list, so the first is the newest and mChunkNext leads
    // to older ones.
    styChunkTrailer * newest() { return (styChunkTrailer *)mAllocator.mChunkFirst; }

    stlInt32 chunkCount()
    {
        stlInt32 sCount = 0;
        for( styChunkTrailer * sTrailer = newest(); sTrailer != NULL; sTrailer = sTrailer->mChunkNext )
        {
            sCount++;
        }
        return sCount;
    }

    std::vector<styBlockHeader *> freeList( styChunkTrailer * aTrailer )
    {
        std::vector<styBlockHeader *> sBlocks;
        for( styBlockHeader * sBlock = aTrailer->mFreeFirst; sBlock != NULL; sBlock = sBlock->mFreeNext )
        {
            sBlocks.push_back( sBlock );
        }
        return sBlocks;
    }

    /*
     * Walks every chunk and checks the layout: blocks tile the data area
     * from the trailer down without gaps, no two free blocks touch, the
     * lowest block is in use, the free list holds exactly the free blocks,
     * and the totals add up.
     */
    void checkInvariants()
    {
        stlUInt64 sTotalSize = 0;

        for( styChunkTrailer * sTrailer = newest(); sTrailer != NULL; sTrailer = sTrailer->mChunkNext )
        {
            // The address at which the next block must end. It starts at the trailer and moves
            // down to each block's header in turn, so a gap or an overlap fails the first check in
            // the loop.
            stlChar   * sExpectTop = (stlChar *)sTrailer;
            stlInt32    sFreeCount = 0;
            stlUInt64   sFreeSize = 0;
            styBlockHeader * sPrev = NULL;

            // 88 is the size of the trailer, which counts towards the total: a chunk with 4096
            // data bytes adds 4184.
            sTotalSize += sTrailer->mDataSize + 88;
            ASSERT_EQ( sTrailer->mBlockLinkOffset, 0u );
            ASSERT_EQ( sTrailer->mFreeLinkOffset, 16u );

            for( styBlockHeader * sBlock = sTrailer->mBlockFirst; sBlock != NULL; sBlock = sBlock->mBlockNext )
            {
                // A block is a 40-byte header followed by its body, so one with mSize 104 covers
                // 144 bytes.
                ASSERT_EQ( (stlChar *)sBlock + 40 + sBlock->mSize, sExpectTop );
                ASSERT_EQ( sBlock->mSize % 8, 0 );
                ASSERT_EQ( sBlock->mBlockPrev, sPrev );
                ASSERT_GE( (stlChar *)sBlock, STY_CHUNK_DATA( sTrailer ) );
                if( sBlock->mIsUsed == STL_FALSE )
                {
                    sFreeCount++;
                    sFreeSize += sBlock->mSize;
                    // sPrev is the neighbour just above. Looking one way is enough because the
                    // walk visits each adjacent pair once.
                    ASSERT_TRUE( ( sPrev == NULL ) || ( sPrev->mIsUsed == STL_TRUE ) ) << "adjacent free blocks";
                }
                else
                {
                    // A block in use is on no free list, and its free links point back to itself.
                    ASSERT_EQ( sBlock->mFreeNext, sBlock );
                    ASSERT_EQ( sBlock->mFreePrev, sBlock );
                }
                sExpectTop = (stlChar *)sBlock;
                sPrev = sBlock;
            }
            ASSERT_EQ( sTrailer->mBlockLast, sPrev );
            // A chunk without blocks is valid: its whole data area is open space.
            if( sPrev != NULL )
            {
                ASSERT_EQ( sPrev->mIsUsed, STL_TRUE ) << "a free lowest block belongs to the open space";
            }

            std::vector<styBlockHeader *> sFree = freeList( sTrailer );
            ASSERT_EQ( (stlInt32)sFree.size(), sFreeCount );
            ASSERT_EQ( sTrailer->mFreeBlockCount, sFreeCount );
            // The count and the size kept in the trailer are compared with values recomputed by
            // the walk. mFreeSize adds up bodies only, without their 40-byte headers.
            ASSERT_EQ( sTrailer->mFreeSize, sFreeSize );
            for( styBlockHeader * sBlock : sFree )
            {
                ASSERT_EQ( sBlock->mIsUsed, STL_FALSE );
            }
            if( !sFree.empty() )
            {
                ASSERT_EQ( sTrailer->mFreeLast, sFree.back() );
            }
        }

        ASSERT_EQ( mAllocator.mTotalSize, sTotalSize );
    }

    stlDynamicAllocator mAllocator;
    stlErrorStack       mErrorStack;
    bool                mCreated = false;
};

TEST_F( DynamicTest, CreateTakesFirstChunkOfInitialSizeWithTrailer )
{
    create( 4096, 4096 );

    EXPECT_EQ( chunkCount(), 1 );
    EXPECT_EQ( newest()->mDataSize, 4096u );
    EXPECT_EQ( mAllocator.mInitSize, 4096u );
    EXPECT_EQ( mAllocator.mNextSize, 4096u );
    EXPECT_EQ( mAllocator.mTotalSize, 4096u + 88u );
    EXPECT_EQ( mAllocator.mChunkLinkOffset, 48u );
    // The trailer lies outside the data area, so all 4096 bytes can be handed out.
    EXPECT_EQ( styGetOpenSpace( newest() ), 4096 );
}

TEST_F( DynamicTest, BlocksAreCarvedDownwardsFromTheTrailer )
{
    create( 4096, 4096 );

    // 100 is rounded up to a multiple of 8, giving 104; with the 40-byte header the block starts
    // 144 bytes below the trailer.
    styBlockHeader * sFirst = alloc( 100 );
    EXPECT_EQ( sFirst->mSize, 104 );
    EXPECT_EQ( (stlChar *)newest() - (stlChar *)sFirst, 144 );
    EXPECT_EQ( sFirst->mIsUsed, STL_TRUE );
    EXPECT_EQ( (stlVarUInt)STY_BLOCK_BODY( sFirst ) % 8, 0u );

    // The smallest non-zero body is 8 bytes, so this block takes 48 and lies directly below the
    // first.
    styBlockHeader * sSecond = alloc( 1 );
    EXPECT_EQ( sSecond->mSize, 8 );
    EXPECT_EQ( (stlChar *)sFirst - (stlChar *)sSecond, 48 );
    EXPECT_EQ( newest()->mBlockFirst, sFirst );
    EXPECT_EQ( newest()->mBlockLast, sSecond );
    EXPECT_EQ( styGetOpenSpace( newest() ), 4096 - 144 - 48 );
    checkInvariants();
}

TEST_F( DynamicTest, FreeingTheLowestBlockReturnsItToTheOpenSpace )
{
    create( 4096, 4096 );
    styBlockHeader * sFirst = alloc( 100 );
    styBlockHeader * sSecond = alloc( 200 );

    // The lowest block borders the open space, so freeing it unlinks it and moves the border up by
    // 240 bytes instead of putting it on the free list.
    release( sSecond );
    EXPECT_EQ( newest()->mFreeFirst, nullptr );
    EXPECT_EQ( newest()->mFreeBlockCount, 0 );
    EXPECT_EQ( newest()->mBlockLast, sFirst );
    EXPECT_EQ( styGetOpenSpace( newest() ), 4096 - 144 );

    release( sFirst );
    EXPECT_EQ( newest()->mBlockFirst, nullptr );
    EXPECT_EQ( styGetOpenSpace( newest() ), 4096 );
    EXPECT_EQ( chunkCount(), 1 ) << "the newest chunk stays even when empty";
    checkInvariants();
}

TEST_F( DynamicTest, FreedMiddleBlockIsReusedOnlyForExactSizeOrFortyMore )
{
    create( 4096, 4096 );
    alloc( 100 );
    styBlockHeader * sMiddle = alloc( 104 );
    // This block lies below sMiddle, so freeing sMiddle leaves a hole for the free list instead of
    // widening the open space.
    alloc( 16 );

    release( sMiddle );
    ASSERT_EQ( freeList( newest() ), std::vector<styBlockHeader *>{ sMiddle } );
    checkInvariants();

    /* 8 bytes smaller: neither exact nor 40 smaller, so it comes from the open space */
    styBlockHeader * sSmaller = alloc( 96 );
    // Taking 96 out of 104 would leave 8 bytes, too few for the 40-byte header a remainder needs,
    // so the hole is passed over.
    EXPECT_NE( sSmaller, sMiddle );
    EXPECT_EQ( newest()->mBlockLast, sSmaller );
    EXPECT_EQ( freeList( newest() ).size(), 1u );

    styBlockHeader * sSame = alloc( 104 );
    EXPECT_EQ( sSame, sMiddle );
    EXPECT_EQ( sSame->mSize, 104 );
    EXPECT_EQ( newest()->mFreeFirst, nullptr );
    checkInvariants();
}

// One request against a single free block. If mTaken is false, the request has to come from the
// open space and the free block stays as it is.
struct FitCase
{
    stlInt32 mFreeSize;    /* size of the free block in the middle */
    stlInt32 mRequest;
    bool     mTaken;
    stlInt32 mRestSize;    /* -1: no split */
};

TEST_F( DynamicTest, FirstFitSplitsTheUpperPartIntoANewFreeBlock )
{
    // The rest is the free size less the rounded request and one 40-byte header: 200 - 64 - 40 =
    // 96. A request of 1 rounds to 8 and leaves 152; a request of 0 stays 0 and leaves 160. With
    // 104 free, a request of 72 leaves only 32 bytes, less than a header, so the block is not
    // used.
    const FitCase sCases[] = {
        { 104, 104, true,  -1 },
        { 104, 96,  false, -1 },
        { 104, 72,  false, -1 },
        { 104, 64,  true,   0 },   /* exactly 40 more: a free block of size 0 */
        { 200, 64,  true,  96 },
        { 200, 1,   true,  152 },
        { 200, 0,   true,  160 },
    };

    for( const FitCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mFreeSize );
        SCOPED_TRACE( sCase.mRequest );

        // Each case gets its own allocator, destroyed at the end of the loop body, so the free
        // block under test is the only one.
        create( 4096, 4096 );
        styBlockHeader * sAbove = alloc( 8 );
        // The used blocks on both sides keep this one from merging with a neighbour or with the
        // open space when it is freed.
        styBlockHeader * sMiddle = alloc( sCase.mFreeSize );
        styBlockHeader * sBelow = alloc( 8 );
        release( sMiddle );

        styBlockHeader * sBlock = alloc( sCase.mRequest );
        if( sCase.mTaken )
        {
            // The request keeps the low end of the block with its header. The rest gets a new
            // header above it: for 200 and 64 that is 40 + 64 = 104 bytes higher up.
            EXPECT_EQ( sBlock, sMiddle );
            EXPECT_EQ( sBlock->mSize, STL_ALIGN_DEFAULT( sCase.mRequest ) );
            if( sCase.mRestSize >= 0 )
            {
                // The rest lies at a higher address, so it is linked before sBlock, between it and
                // sAbove.
                styBlockHeader * sRest = sBlock->mBlockPrev;
                EXPECT_EQ( (stlChar *)sRest, (stlChar *)sBlock + 40 + sBlock->mSize );
                EXPECT_EQ( sRest->mSize, sCase.mRestSize );
                EXPECT_EQ( sRest->mIsUsed, STL_FALSE );
                EXPECT_EQ( sRest->mBlockPrev, sAbove );
                EXPECT_EQ( newest()->mFreeFirst, sRest );
            }
            else
            {
                EXPECT_EQ( sBlock->mBlockPrev, sAbove );
                EXPECT_EQ( newest()->mFreeFirst, nullptr );
            }
        }
        else
        {
            // Carved from the open space, the new block is the lowest of the chunk and therefore
            // the last in the list.
            EXPECT_EQ( sBlock->mBlockNext, nullptr );
            EXPECT_EQ( sBlock->mBlockPrev, sBelow );
            EXPECT_EQ( newest()->mFreeFirst, sMiddle );
        }
        checkInvariants();

        EXPECT_EQ( stlDestroyDynamicAllocator( &mAllocator, &mErrorStack ), STL_SUCCESS );
        mCreated = false;
    }
}

TEST_F( DynamicTest, FreedNeighboursMergeIntoTheLowerBlock )
{
    create( 4096, 4096 );
    styBlockHeader * sA = alloc( 16 );
    styBlockHeader * sB = alloc( 24 );
    styBlockHeader * sC = alloc( 32 );
    styBlockHeader * sD = alloc( 40 );
    alloc( 8 );                       /* keeps the others off the open space */

    /* free the lower one first, then the upper: the upper joins the lower */
    release( sC );
    // The lower neighbour sC is already free, so sB is absorbed and its header becomes body space:
    // 32 + 40 + 24 = 96.
    release( sB );
    EXPECT_EQ( freeList( newest() ), std::vector<styBlockHeader *>{ sC } );
    EXPECT_EQ( sC->mSize, 32 + 40 + 24 );
    EXPECT_EQ( sC->mBlockPrev, sA );
    checkInvariants();

    /* free the upper one first, then the lower: the block above joins it */
    release( sA );                    /* lower neighbour sC is free: sA joins it */
    EXPECT_EQ( sC->mSize, 32 + 40 + 24 + 40 + 16 );
    // sA was the topmost block. When it disappears into sC, the head of the block list has to move
    // as well.
    EXPECT_EQ( newest()->mBlockFirst, sC );
    checkInvariants();

    // Here the free block is above the one being freed, so sD takes it in: 40 + 40 + 152 = 232.
    // The surviving header is again the lower one, and the free list must now name sD instead of
    // sC.
    release( sD );
    EXPECT_EQ( sD->mSize, 40 + 40 + 32 + 40 + 24 + 40 + 16 );
    EXPECT_EQ( freeList( newest() ), std::vector<styBlockHeader *>{ sD } );
    EXPECT_EQ( newest()->mBlockFirst, sD );
    checkInvariants();
}

TEST_F( DynamicTest, UpperFreeNeighbourIsAbsorbedByTheBlockBeingFreed )
{
    create( 4096, 4096 );
    alloc( 8 );
    styBlockHeader * sUpper = alloc( 48 );
    styBlockHeader * sLower = alloc( 56 );
    alloc( 8 );

    // The reverse order to the start of the previous test: the upper block is already on the free
    // list when the lower is freed, and the lower has to take its place there. The size becomes 56
    // + 40 + 48 = 144.
    release( sUpper );
    release( sLower );
    EXPECT_EQ( freeList( newest() ), std::vector<styBlockHeader *>{ sLower } );
    EXPECT_EQ( sLower->mSize, 56 + 40 + 48 );
    checkInvariants();
}

TEST_F( DynamicTest, LargeRequestAddsChunkRoundedToNextSize )
{
    create( 4096, 4096 );

    // With its header the request needs 10040 bytes, more than the first chunk has, and the next
    // multiple of 4096 is 12288.
    styBlockHeader * sBlock = alloc( 10000 );
    EXPECT_EQ( chunkCount(), 2 );
    EXPECT_EQ( newest()->mDataSize, 12288u );
    EXPECT_EQ( (stlChar *)newest() - (stlChar *)sBlock, 10040 );
    EXPECT_EQ( mAllocator.mTotalSize, 4096u + 88u + 12288u + 88u );
    checkInvariants();
}

TEST_F( DynamicTest, ChunksAreSearchedNewestFirst )
{
    create( 4096, 4096 );
    styBlockHeader * sOld = alloc( 8 );
    alloc( 5000 );                    /* new chunk of 8192 */
    ASSERT_EQ( chunkCount(), 2 );

    styBlockHeader * sBlock = alloc( 8 );
    // The address tells which chunk served the request. The older chunk had room too, so only the
    // search order can explain the result.
    EXPECT_GT( (stlChar *)sBlock, STY_CHUNK_DATA( newest() ) );
    EXPECT_LT( (stlChar *)sBlock, (stlChar *)newest() );

    /* the newest cannot hold it: the older chunk can */
    styBlockHeader * sOlderFit = alloc( 3200 );
    // The newest chunk has 8192 - 5040 - 48 = 3104 bytes open and the request needs 3240. The
    // older one still has 4048, so no third chunk is added and the block lands right below sOld.
    EXPECT_EQ( sOlderFit->mBlockPrev, sOld );
    checkInvariants();
}

TEST_F( DynamicTest, EmptiedOlderChunkGoesBackToTheHeapNewestStays )
{
    create( 4096, 4096 );
    styBlockHeader * sOld1 = alloc( 1000 );
    styBlockHeader * sOld2 = alloc( 1000 );
    styBlockHeader * sNew = alloc( 5000 );
    styChunkTrailer * sNewest = newest();
    ASSERT_EQ( chunkCount(), 2 );

    release( sOld2 );
    EXPECT_EQ( chunkCount(), 2 );
    // This empties the older chunk, which is taken off the list and out of mTotalSize. It was also
    // the last chunk, so mChunkLast has to move to the newest.
    release( sOld1 );
    EXPECT_EQ( chunkCount(), 1 );
    EXPECT_EQ( newest(), sNewest );
    EXPECT_EQ( mAllocator.mChunkLast, sNewest );
    EXPECT_EQ( mAllocator.mTotalSize, 8192u + 88u );

    // The last chunk left is also the newest, so it stays although it is empty now.
    release( sNew );
    EXPECT_EQ( chunkCount(), 1 );
    EXPECT_EQ( newest()->mBlockFirst, nullptr );
    checkInvariants();
}

TEST_F( DynamicTest, RandomWorkloadKeepsLayoutAndContents )
{
    std::mt19937 sRandom( 12345 );
    // Maps the address of each live block to its size and fill byte, which is what the content
    // check needs later.
    std::map<stlChar *, std::pair<stlInt32, stlUInt8>> sLive;

    create( 16384, 4096 );

    for( stlInt32 i = 0; i < 20000; i++ )
    {
        // Allocates when nothing is live; otherwise about 55 times in 100, and not at all while
        // 400 blocks are live, which forces frees and keeps the heap bounded.
        bool sDoAlloc = sLive.empty() || ( sRandom() % 100 < 55 && sLive.size() < 400 );

        if( sDoAlloc )
        {
            // One request in ten may reach 8999 bytes, beyond the 4096 next size, so chunks of
            // several units come and go. Sizes of 0 occur as well.
            stlInt32 sSize = ( sRandom() % 10 == 0 ) ? (stlInt32)( sRandom() % 9000 )
                                                      : (stlInt32)( sRandom() % 300 );
            void * sAddr = NULL;
            ASSERT_EQ( stlAllocDynamicMem( &mAllocator, sSize, &sAddr, &mErrorStack ), STL_SUCCESS );
            ASSERT_EQ( (stlVarUInt)sAddr % 8, 0u );
            stlUInt8 sTag = (stlUInt8)( i & 0xFF );
            memset( sAddr, sTag, sSize );
            sLive[(stlChar *)sAddr] = { sSize, sTag };
        }
        else
        {
            auto sIt = sLive.begin();
            std::advance( sIt, sRandom() % sLive.size() );
            // Reads the block back just before freeing it, so damage done by a neighbour or by the
            // allocator's own bookkeeping since the allocation is noticed.
            for( stlInt32 j = 0; j < sIt->second.first; j++ )
            {
                ASSERT_EQ( (stlUInt8)sIt->first[j], sIt->second.second ) << "block overwritten";
            }
            ASSERT_EQ( stlFreeDynamicMem( &mAllocator, sIt->first ), STL_SUCCESS );
            sLive.erase( sIt );
        }

        if( i % 500 == 0 )
        {
            // The asserts inside checkInvariants() leave only that function; the wrapper is what
            // stops the workload at the first broken layout.
            ASSERT_NO_FATAL_FAILURE( checkInvariants() );
        }
    }

    for( auto & sEntry : sLive )
    {
        ASSERT_EQ( stlFreeDynamicMem( &mAllocator, sEntry.first ), STL_SUCCESS );
    }
    ASSERT_NO_FATAL_FAILURE( checkInvariants() );
    // With nothing live, a chunk that remains must be entirely open space: the merges have to have
    // joined all the free pieces again.
    for( styChunkTrailer * sTrailer = newest(); sTrailer != NULL; sTrailer = sTrailer->mChunkNext )
    {
        EXPECT_EQ( sTrailer->mBlockFirst, nullptr );
        EXPECT_EQ( styGetOpenSpace( sTrailer ), (stlInt64)sTrailer->mDataSize );
    }
}

TEST_F( DynamicTest, NegativeAndTooLargeSizesAreRefused )
{
    // Covers both ends of the range and the first size above the limit. Rounding STL_INT32_MAX up
    // to a multiple of 8 would not fit in 32 bits.
    const stlInt32 sCases[] = {
        -1, -8, STL_INT32_MIN, STL_INT32_MAX, (stlInt32)STY_MAX_ALLOC_SIZE + 1,
    };

    create( 4096, 4096 );
    alloc( 8 );

    for( stlInt32 sSize : sCases )
    {
        SCOPED_TRACE( sSize );
        // The variable's own address serves as a marker that no allocation can return, so the
        // check below shows that a refused request leaves the caller's pointer alone.
        void * sAddr = (void *)&sAddr;

        // Emptied for each case, so the code read below comes from this call and not from an
        // earlier one.
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( stlAllocDynamicMem( &mAllocator, sSize, &sAddr, &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
        EXPECT_EQ( sAddr, (void *)&sAddr );
    }

    EXPECT_EQ( chunkCount(), 1 );
    checkInvariants();
}

TEST_F( DynamicTest, RequestWhoseChunkWouldPass2GiBIsRefused )
{
    /* with a 1.5 GiB next size, a 1.5 GiB request would need a 3 GiB data area */
    const stlInt32 sOneAndHalfGiB = 1610612736;
    void * sAddr = NULL;

    create( 4096, (stlUInt64)sOneAndHalfGiB );
    // The limit is 2^31 - 40, the largest body that still fits in 2 GiB with its header. The
    // request below is under it, so the refusal comes from the chunk size: 1610612736 + 40 rounds
    // up to 3221225472.
    EXPECT_EQ( STY_MAX_ALLOC_SIZE, 2147483608 );
    EXPECT_EQ( stlAllocDynamicMem( &mAllocator, sOneAndHalfGiB, &sAddr, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    EXPECT_EQ( chunkCount(), 1 );
    EXPECT_EQ( mAllocator.mTotalSize, 4096u + 88u );
}

TEST_F( DynamicTest, CreateRefusesZeroNextSizeAndAreasOver2GiB )
{
    // The third case is there for overflow: rounding STL_UINT64_MAX up to a multiple of 8 wraps to
    // 0, so a limit tested only after rounding would let it through.
    const stlUInt64 sCases[][2] = {
        { 4096,                         0 },
        { ( (stlUInt64)1 << 31 ) + 1,   4096 },
        { STL_UINT64_MAX,               4096 },
        { 4096,                         ( (stlUInt64)1 << 31 ) + 8 },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase[0] );
        SCOPED_TRACE( sCase[1] );
        stlDynamicAllocator sAllocator;

        // Filled with a non-zero pattern so that the zeros checked below must have been written by
        // the failed call.
        memset( &sAllocator, 0xEE, sizeof( sAllocator ) );
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( stlCreateDynamicAllocator( &sAllocator, sCase[0], sCase[1], &mErrorStack ),
                   STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
        EXPECT_EQ( sAllocator.mInitSize, 0u );
        EXPECT_EQ( sAllocator.mNextSize, 0u );
        EXPECT_EQ( sAllocator.mTotalSize, 0u );
        EXPECT_EQ( sAllocator.mChunkFirst, nullptr );
    }
}

TEST_F( DynamicTest, InitialSizeIsRoundedUpTo8SoBlocksStayAligned )
{
    create( 1001, 4096 );

    // Blocks are measured down from the trailer, so the trailer itself has to be on a multiple of
    // 8: 1001 becomes 1008.
    EXPECT_EQ( newest()->mDataSize, 1008u );
    styBlockHeader * sBlock = alloc( 8 );
    EXPECT_EQ( (stlVarUInt)sBlock % 8, 0u );
    checkInvariants();
}

TEST_F( DynamicTest, EmptyFirstChunkSendsEveryRequestToANewChunk )
{
    create( 0, 4096 );

    EXPECT_EQ( newest()->mDataSize, 0u );
    alloc( 8 );
    // The first chunk has no room even for a header, so a second is added; the empty one stays in
    // the list.
    EXPECT_EQ( chunkCount(), 2 );
    EXPECT_EQ( newest()->mDataSize, 4096u );
    checkInvariants();
}

TEST_F( DynamicTest, DestroyReturnsEveryChunk )
{
    create( 4096, 4096 );
    alloc( 5000 );
    // Needs 9040 bytes, while the chunks have 3152 and 4096 open, so a third chunk is added.
    // Destroying then has to return chunks that hold live blocks as well as an empty one.
    alloc( 9000 );
    ASSERT_EQ( chunkCount(), 3 );

    EXPECT_EQ( stlDestroyDynamicAllocator( &mAllocator, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( mAllocator.mTotalSize, 0u );
    EXPECT_EQ( mAllocator.mChunkFirst, nullptr );
    mCreated = false;
}

} // namespace
