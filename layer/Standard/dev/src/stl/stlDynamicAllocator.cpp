/*
 * stlDynamicAllocator.cpp: first-fit allocation over per-chunk free lists,
 * with splitting, coalescing and trimming into the open space.
 */
#include <stlDef.h>
#include <stlError.h>
#include <stlErrorCode.h>
#include <stlDynamicAllocator.h>
#include <sty.h>

/*
 * The first chunk has a data area of the initial size; later chunks are
 * multiples of the next size.  Sizes are rounded up to 8 so that every
 * block and trailer stays aligned, and no data area may pass 2 GiB
 * (block sizes are 32-bit).
 */
stlStatus stlCreateDynamicAllocator( stlDynamicAllocator * aAllocator,
                                     stlUInt64             aInitSize,
                                     stlUInt64             aNextSize,
                                     stlErrorStack       * aErrorStack )
{
    styChunkTrailer * sTrailer = NULL;

    aAllocator->mChunkFirst      = NULL;
    aAllocator->mChunkLast       = NULL;
    aAllocator->mChunkLinkOffset = STL_OFFSETOF( styChunkTrailer, mChunkNext );
    aAllocator->mInitSize        = 0;
    aAllocator->mNextSize        = 0;
    aAllocator->mTotalSize       = 0;

    STL_TRY_THROW( ( aInitSize <= STL_DYNAMIC_MAX_DATA_SIZE ) &&
                   ( aNextSize > 0 ) &&
                   ( aNextSize <= STL_DYNAMIC_MAX_DATA_SIZE ),
                   RAMP_ERR_INVALID_ARGUMENT );

    aAllocator->mInitSize = STL_ALIGN_DEFAULT( aInitSize );
    aAllocator->mNextSize = aNextSize;

    STL_TRY( styAllocChunk( aAllocator,
                            aAllocator->mInitSize,
                            &sTrailer,
                            aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "dynamic chunk sizes must be at most 2147483648 bytes, the next size not 0",
                      aErrorStack );
    }

    STL_FINISH;

    aAllocator->mInitSize = 0;
    aAllocator->mNextSize = 0;

    return STL_FAILURE;
}

/* Takes a free block of at least aSize bytes, splitting off what is left over. */
static inline void stlTakeFreeBlock( styChunkTrailer * aTrailer,
                                     styBlockHeader  * aBlock,
                                     stlInt64          aSize )
{
    styBlockHeader * sRestBlock;

    styUnlinkFreeBlock( aTrailer, aBlock );

    if( aBlock->mSize != aSize )
    {
        /* the upper part becomes a free block of its own */
        sRestBlock = (styBlockHeader *)( (stlChar *)aBlock + STY_BLOCK_HEADER_SIZE + aSize );
        sRestBlock->mSize   = (stlInt32)( aBlock->mSize - aSize - STY_BLOCK_HEADER_SIZE );
        sRestBlock->mIsUsed = STL_FALSE;
        aBlock->mSize       = (stlInt32)aSize;

        styInsertBlockBefore( aTrailer, aBlock, sRestBlock );
        styPushFreeBlock( aTrailer, sRestBlock );
    }
}

/* Carves a block of aSize bytes from the top of the chunk's open space. */
static inline styBlockHeader * stlCarveBlock( styChunkTrailer * aTrailer, stlInt64 aSize )
{
    stlChar        * sTop = ( aTrailer->mBlockLast != NULL ) ?
        (stlChar *)aTrailer->mBlockLast : (stlChar *)aTrailer;
    styBlockHeader * sBlock = (styBlockHeader *)( sTop - aSize - STY_BLOCK_HEADER_SIZE );

    sBlock->mSize = (stlInt32)aSize;
    styAppendBlock( aTrailer, sBlock );

    return sBlock;
}

/* First fit in the chunk: a free block of exactly aSize or aSize + 40 and more, else open space. */
static inline styBlockHeader * stlAllocFromChunk( styChunkTrailer * aTrailer, stlInt64 aSize )
{
    styBlockHeader * sBlockHeader;

    if( aTrailer->mFreeBlockCount > 0 )
    {
        for( sBlockHeader = aTrailer->mFreeFirst;
             sBlockHeader != NULL;
             sBlockHeader = sBlockHeader->mFreeNext )
        {
            STL_ASSERT( sBlockHeader->mIsUsed == STL_FALSE );

            if( ( sBlockHeader->mSize == aSize ) ||
                ( sBlockHeader->mSize >= aSize + STY_BLOCK_HEADER_SIZE ) )
            {
                stlTakeFreeBlock( aTrailer, sBlockHeader, aSize );
                return sBlockHeader;
            }
        }
    }

    if( styGetOpenSpace( aTrailer ) >= aSize + STY_BLOCK_HEADER_SIZE )
    {
        return stlCarveBlock( aTrailer, aSize );
    }

    return NULL;
}

stlStatus stlAllocDynamicMem( stlDynamicAllocator * aAllocator,
                              stlInt32              aAllocSize,
                              void               ** aAddr,
                              stlErrorStack       * aErrorStack )
{
    styChunkTrailer * sTrailer;
    styBlockHeader  * sBlock = NULL;
    stlInt64          sSize;
    stlUInt64         sDataSize;

    STL_TRY_THROW( ( aAllocSize >= 0 ) && ( aAllocSize <= STY_MAX_ALLOC_SIZE ),
                   RAMP_ERR_INVALID_ARGUMENT );

    sSize = STL_ALIGN_DEFAULT( (stlInt64)aAllocSize );

    for( sTrailer = (styChunkTrailer *)aAllocator->mChunkFirst;
         sTrailer != NULL;
         sTrailer = sTrailer->mChunkNext )
    {
        sBlock = stlAllocFromChunk( sTrailer, sSize );

        if( sBlock != NULL )
        {
            break;
        }
    }

    if( STL_EXPECT_FALSE( sBlock == NULL ) )
    {
        /* n + 40 rounded up to the next size, then to 8 */
        sDataSize = (stlUInt64)( sSize + STY_BLOCK_HEADER_SIZE );
        sDataSize = ( ( sDataSize + aAllocator->mNextSize - 1 ) / aAllocator->mNextSize ) *
            aAllocator->mNextSize;
        sDataSize = STL_ALIGN_DEFAULT( sDataSize );

        STL_TRY_THROW( sDataSize <= STL_DYNAMIC_MAX_DATA_SIZE, RAMP_ERR_INVALID_ARGUMENT );

        STL_TRY( styAllocChunk( aAllocator, sDataSize, &sTrailer, aErrorStack ) == STL_SUCCESS );

        sBlock = stlCarveBlock( sTrailer, sSize );
    }

    sBlock->mIsUsed   = STL_TRUE;
    sBlock->mFreeNext = sBlock;
    sBlock->mFreePrev = sBlock;

    *aAddr = STY_BLOCK_BODY( sBlock );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "dynamic allocation size out of range",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Frees the block, merges it with free neighbours, returns trailing free
 * blocks to the open space and gives an emptied older chunk back to the
 * heap.  The newest chunk is kept even when empty.
 *
 * The outcome is that of: push the block at the free list's head; let a
 * free block above join it; let it join a free block below; give free
 * blocks at the bottom back to the open space.  Each case goes straight to
 * that outcome instead of linking and unlinking in turn.
 */
stlStatus stlFreeDynamicMem( stlDynamicAllocator * aAllocator, void * aAddr )
{
    styBlockHeader  * sBlock = STY_BODY_BLOCK( aAddr );
    styBlockHeader  * sAbove;
    styBlockHeader  * sBelow;
    styChunkTrailer * sTrailer;

    for( sTrailer = (styChunkTrailer *)aAllocator->mChunkFirst;
         sTrailer != NULL;
         sTrailer = sTrailer->mChunkNext )
    {
        if( ( (stlChar *)sBlock >= STY_CHUNK_DATA( sTrailer ) ) &&
            ( (stlChar *)sBlock < (stlChar *)sTrailer ) )
        {
            break;
        }
    }

    STL_ASSERT( sTrailer != NULL );

    sBlock->mIsUsed = STL_FALSE;
    sAbove = sBlock->mBlockPrev;
    sBelow = sBlock->mBlockNext;

    if( ( sAbove != NULL ) && ( sAbove->mIsUsed == STL_FALSE ) )
    {
        /* the block above joins this one */
        styUnlinkBlock( sTrailer, sAbove );
        styUnlinkFreeBlock( sTrailer, sAbove );
        sBlock->mSize += sAbove->mSize + STY_BLOCK_HEADER_SIZE;
    }

    if( sBelow == NULL )
    {
        /* the lowest block: its space goes back to the open space */
        styUnlinkBlock( sTrailer, sBlock );
    }
    else if( sBelow->mIsUsed == STL_FALSE )
    {
        /* this block joins the one below, which keeps its place in the free list */
        styUnlinkBlock( sTrailer, sBlock );
        sBelow->mSize += sBlock->mSize + STY_BLOCK_HEADER_SIZE;
        sTrailer->mFreeSize += (stlUInt64)( sBlock->mSize + STY_BLOCK_HEADER_SIZE );
    }
    else
    {
        styPushFreeBlock( sTrailer, sBlock );
    }

    /* free blocks at the bottom go back to the open space */
    while( ( sTrailer->mBlockLast != NULL ) && ( sTrailer->mBlockLast->mIsUsed == STL_FALSE ) )
    {
        sBelow = sTrailer->mBlockLast;
        styUnlinkBlock( sTrailer, sBelow );
        styUnlinkFreeBlock( sTrailer, sBelow );
    }

    if( ( sTrailer->mBlockFirst == NULL ) &&
        ( sTrailer != (styChunkTrailer *)aAllocator->mChunkFirst ) )
    {
        styFreeChunk( aAllocator, sTrailer );
    }

    return STL_SUCCESS;
}

stlStatus stlDestroyDynamicAllocator( stlDynamicAllocator * aAllocator,
                                      stlErrorStack       * aErrorStack )
{
    (void)aErrorStack;

    while( aAllocator->mChunkFirst != NULL )
    {
        styFreeChunk( aAllocator, (styChunkTrailer *)aAllocator->mChunkFirst );
    }

    return STL_SUCCESS;
}
