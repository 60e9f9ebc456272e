/*
 * sty.cpp: chunks of the dynamic allocator.
 */
#include <stlDef.h>
#include <stlError.h>
#include <stlMemorys.h>
#include <stlDynamicAllocator.h>
#include <sty.h>

/*
 * Takes a chunk with a data area of aDataSize bytes (a multiple of 8) from
 * the heap and puts it at the head of the chunk list.
 */
stlStatus styAllocChunk( stlDynamicAllocator * aAllocator,
                         stlUInt64             aDataSize,
                         styChunkTrailer    ** aTrailer,
                         stlErrorStack       * aErrorStack )
{
    void            * sHeapAddr = NULL;
    styChunkTrailer * sTrailer;
    styChunkTrailer * sFirst = (styChunkTrailer *)aAllocator->mChunkFirst;

    STL_TRY( stlAllocHeap( &sHeapAddr,
                           aDataSize + STY_CHUNK_TRAILER_SIZE,
                           aErrorStack ) == STL_SUCCESS );

    sTrailer = (styChunkTrailer *)( (stlChar *)sHeapAddr + aDataSize );

    sTrailer->mBlockFirst      = NULL;
    sTrailer->mBlockLast       = NULL;
    sTrailer->mBlockLinkOffset = STL_OFFSETOF( styBlockHeader, mBlockNext );
    sTrailer->mFreeFirst       = NULL;
    sTrailer->mFreeLast        = NULL;
    sTrailer->mFreeLinkOffset  = STL_OFFSETOF( styBlockHeader, mFreeNext );
    sTrailer->mDataSize        = aDataSize;
    sTrailer->mFreeSize        = 0;
    sTrailer->mFreeBlockCount  = 0;

    sTrailer->mChunkPrev = NULL;
    sTrailer->mChunkNext = sFirst;

    if( sFirst != NULL )
    {
        sFirst->mChunkPrev = sTrailer;
    }
    else
    {
        aAllocator->mChunkLast = sTrailer;
    }

    aAllocator->mChunkFirst = sTrailer;
    aAllocator->mTotalSize += aDataSize + STY_CHUNK_TRAILER_SIZE;

    *aTrailer = sTrailer;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Unlinks the chunk from the chunk list and gives it back to the heap. */
void styFreeChunk( stlDynamicAllocator * aAllocator, styChunkTrailer * aTrailer )
{
    if( aTrailer->mChunkPrev != NULL )
    {
        aTrailer->mChunkPrev->mChunkNext = aTrailer->mChunkNext;
    }
    else
    {
        aAllocator->mChunkFirst = aTrailer->mChunkNext;
    }

    if( aTrailer->mChunkNext != NULL )
    {
        aTrailer->mChunkNext->mChunkPrev = aTrailer->mChunkPrev;
    }
    else
    {
        aAllocator->mChunkLast = aTrailer->mChunkPrev;
    }

    aAllocator->mTotalSize -= aTrailer->mDataSize + STY_CHUNK_TRAILER_SIZE;

    stlFreeHeap( STY_CHUNK_DATA( aTrailer ) );
}
