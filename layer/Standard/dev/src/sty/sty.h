/*
 * sty.h: blocks and chunks of the dynamic allocator.
 *
 * A chunk is one heap block: a data area, then a trailer at its end.
 * Blocks are carved downwards from the trailer; the block list runs from
 * the highest block (first) to the lowest (last), and the part of the
 * data area below the lowest block is the chunk's open space.
 */
#ifndef _STY_H_
#define _STY_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlDynamicAllocator.h>

typedef struct styBlockHeader
{
    struct styBlockHeader * mBlockNext;  /* lower address */
    struct styBlockHeader * mBlockPrev;  /* higher address */
    struct styBlockHeader * mFreeNext;   /* the block itself while in use */
    struct styBlockHeader * mFreePrev;
    stlInt32                mSize;       /* caller's bytes, multiple of 8 */
    stlInt32                mIsUsed;
} styBlockHeader;

typedef struct styChunkTrailer
{
    styBlockHeader         * mBlockFirst;
    styBlockHeader         * mBlockLast;
    stlUInt64                mBlockLinkOffset;
    styBlockHeader         * mFreeFirst;
    styBlockHeader         * mFreeLast;
    stlUInt64                mFreeLinkOffset;
    struct styChunkTrailer * mChunkNext;  /* older chunk */
    struct styChunkTrailer * mChunkPrev;  /* newer chunk */
    stlUInt64                mDataSize;
    stlUInt64                mFreeSize;
    stlInt32                 mFreeBlockCount;
} styChunkTrailer;

static_assert( sizeof( styBlockHeader ) == STL_DYNAMIC_BLOCK_HEADER_SIZE );
static_assert( sizeof( styChunkTrailer ) == STL_DYNAMIC_CHUNK_TRAILER_SIZE );
static_assert( offsetof( styBlockHeader, mFreeNext ) == 16 );

#define STY_BLOCK_HEADER_SIZE   ( (stlInt64)STL_DYNAMIC_BLOCK_HEADER_SIZE )
#define STY_CHUNK_TRAILER_SIZE  ( (stlInt64)STL_DYNAMIC_CHUNK_TRAILER_SIZE )

/* Largest caller size: its block must fit a data area of the maximum. */
#define STY_MAX_ALLOC_SIZE  \
    ( (stlInt64)STL_DYNAMIC_MAX_DATA_SIZE - STY_BLOCK_HEADER_SIZE )

#define STY_BLOCK_BODY( aBlock )    ( (void *)( (stlChar *)(aBlock) + STY_BLOCK_HEADER_SIZE ) )
#define STY_BODY_BLOCK( aBody )     ( (styBlockHeader *)( (stlChar *)(aBody) - STY_BLOCK_HEADER_SIZE ) )
#define STY_CHUNK_DATA( aTrailer )  ( (stlChar *)(aTrailer) - (aTrailer)->mDataSize )

stlStatus styAllocChunk( stlDynamicAllocator * aAllocator,
                         stlUInt64             aDataSize,
                         styChunkTrailer    ** aTrailer,
                         stlErrorStack       * aErrorStack );

void styFreeChunk( stlDynamicAllocator * aAllocator, styChunkTrailer * aTrailer );

/* Bytes between the chunk's data start and its lowest block. */
inline stlInt64 styGetOpenSpace( styChunkTrailer * aTrailer )
{
    stlChar * sTop = ( aTrailer->mBlockLast != NULL ) ?
        (stlChar *)aTrailer->mBlockLast : (stlChar *)aTrailer;

    return sTop - STY_CHUNK_DATA( aTrailer );
}

/* Appends at the low end of the block list. */
inline void styAppendBlock( styChunkTrailer * aTrailer, styBlockHeader * aBlock )
{
    aBlock->mBlockNext = NULL;
    aBlock->mBlockPrev = aTrailer->mBlockLast;

    if( aTrailer->mBlockLast != NULL )
    {
        aTrailer->mBlockLast->mBlockNext = aBlock;
    }
    else
    {
        aTrailer->mBlockFirst = aBlock;
    }

    aTrailer->mBlockLast = aBlock;
}

/* Links aNewBlock right before (above) aBlock. */
inline void styInsertBlockBefore( styChunkTrailer * aTrailer,
                                  styBlockHeader  * aBlock,
                                  styBlockHeader  * aNewBlock )
{
    aNewBlock->mBlockNext = aBlock;
    aNewBlock->mBlockPrev = aBlock->mBlockPrev;

    if( aBlock->mBlockPrev != NULL )
    {
        aBlock->mBlockPrev->mBlockNext = aNewBlock;
    }
    else
    {
        aTrailer->mBlockFirst = aNewBlock;
    }

    aBlock->mBlockPrev = aNewBlock;
}

inline void styUnlinkBlock( styChunkTrailer * aTrailer, styBlockHeader * aBlock )
{
    if( aBlock->mBlockPrev != NULL )
    {
        aBlock->mBlockPrev->mBlockNext = aBlock->mBlockNext;
    }
    else
    {
        aTrailer->mBlockFirst = aBlock->mBlockNext;
    }

    if( aBlock->mBlockNext != NULL )
    {
        aBlock->mBlockNext->mBlockPrev = aBlock->mBlockPrev;
    }
    else
    {
        aTrailer->mBlockLast = aBlock->mBlockPrev;
    }
}

inline void styPushFreeBlock( styChunkTrailer * aTrailer, styBlockHeader * aBlock )
{
    aBlock->mFreePrev = NULL;
    aBlock->mFreeNext = aTrailer->mFreeFirst;

    if( aTrailer->mFreeFirst != NULL )
    {
        aTrailer->mFreeFirst->mFreePrev = aBlock;
    }
    else
    {
        aTrailer->mFreeLast = aBlock;
    }

    aTrailer->mFreeFirst = aBlock;
    aTrailer->mFreeBlockCount += 1;
    aTrailer->mFreeSize += (stlUInt64)aBlock->mSize;
}

inline void styUnlinkFreeBlock( styChunkTrailer * aTrailer, styBlockHeader * aBlock )
{
    if( aBlock->mFreePrev != NULL )
    {
        aBlock->mFreePrev->mFreeNext = aBlock->mFreeNext;
    }
    else
    {
        aTrailer->mFreeFirst = aBlock->mFreeNext;
    }

    if( aBlock->mFreeNext != NULL )
    {
        aBlock->mFreeNext->mFreePrev = aBlock->mFreePrev;
    }
    else
    {
        aTrailer->mFreeLast = aBlock->mFreePrev;
    }

    aTrailer->mFreeBlockCount -= 1;
    aTrailer->mFreeSize -= (stlUInt64)aBlock->mSize;
}

#endif /* _STY_H_ */
