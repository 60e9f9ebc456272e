/*
 * stz.cpp: chunk management of the region allocator and fenced blocks.
 */
#include <execinfo.h>
#include <cstring>

#include <stlDef.h>
#include <stlError.h>
#include <stlErrorCode.h>
#include <stlMemorys.h>
#include <stz.h>

/*
 * Takes a chunk of aChunkSize bytes (a multiple of 8, header included)
 * from the heap.  The heap block is 8 bytes longer so that the chunk can
 * start at a multiple of 8 whatever the heap's own alignment.
 */
stlStatus stzAllocChunk( stlUInt64         aChunkSize,
                         stzChunkHeader ** aChunkHeader,
                         stlErrorStack   * aErrorStack )
{
    void           * sHeapAddr = NULL;
    stzChunkHeader * sChunkHeader;

    STL_TRY( stlAllocHeap( &sHeapAddr, aChunkSize + 8, aErrorStack ) == STL_SUCCESS );

    sChunkHeader = (stzChunkHeader *)STL_ALIGN_DEFAULT( (stlVarUInt)sHeapAddr );
    sChunkHeader->mTotalSize = aChunkSize;
    sChunkHeader->mAllocHwm  = STL_REGION_CHUNK_HEADER_SIZE;
    sChunkHeader->mHeapAddr  = sHeapAddr;
    sChunkHeader->mNext      = NULL;

    *aChunkHeader = sChunkHeader;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

void stzFreeChunk( stzChunkHeader * aChunkHeader )
{
    stlFreeHeap( aChunkHeader->mHeapAddr );
}

/* Gives back every chunk that follows aChunkHeader and ends the list there. */
void stzFreeChunksAfter( stzChunkHeader * aChunkHeader )
{
    stzChunkHeader * sChunkHeader = aChunkHeader->mNext;
    stzChunkHeader * sNextChunkHeader;

    while( sChunkHeader != NULL )
    {
        sNextChunkHeader = sChunkHeader->mNext;
        stzFreeChunk( sChunkHeader );
        sChunkHeader = sNextChunkHeader;
    }

    aChunkHeader->mNext = NULL;
}

/*
 * The current chunk cannot hold aAllocSize bytes: move into the kept chunks
 * that follow it, or append a new chunk after the last one.  On failure the
 * region is left as it was on entry.
 */
stlStatus stzAdvanceChunk( stlRegionMem    * aRegionMem,
                           stlUInt64         aAllocSize,
                           stzChunkHeader ** aChunkHeader,
                           stlErrorStack   * aErrorStack )
{
    stzChunkHeader * sCurChunkHeader = (stzChunkHeader *)aRegionMem->mCurChunk;
    stzChunkHeader * sNewChunkHeader = NULL;
    void           * sSavedCurChunk = aRegionMem->mCurChunk;
    stlUInt64        sSavedUsedChunkCount = aRegionMem->mUsedChunkCount;
    stlUInt64        sChunkSize;

    while( sCurChunkHeader->mAllocHwm + aAllocSize > sCurChunkHeader->mTotalSize )
    {
        if( sCurChunkHeader->mNext != NULL )
        {
            /* a chunk kept by a restore: empty, reuse it */
            sCurChunkHeader = sCurChunkHeader->mNext;
        }
        else
        {
            sChunkSize = STL_MAX( aRegionMem->mNextSize,
                                  aAllocSize + STL_REGION_CHUNK_HEADER_SIZE );

            STL_TRY( stzAllocChunk( sChunkSize, &sNewChunkHeader, aErrorStack ) == STL_SUCCESS );

            sCurChunkHeader->mNext = sNewChunkHeader;
            aRegionMem->mTailChunk = sNewChunkHeader;
            aRegionMem->mTotalChunkCount += 1;
            sCurChunkHeader = sNewChunkHeader;
        }

        aRegionMem->mCurChunk = sCurChunkHeader;
        aRegionMem->mUsedChunkCount += 1;
    }

    *aChunkHeader = sCurChunkHeader;

    return STL_SUCCESS;

    STL_FINISH;

    aRegionMem->mCurChunk       = sSavedCurChunk;
    aRegionMem->mUsedChunkCount = sSavedUsedChunkCount;

    return STL_FAILURE;
}

/*
 * Lays out a fenced block in aBlock (STZ_FENCE_BLOCK_SIZE bytes) and gives
 * back its body.  The back fence may be unaligned, hence the byte copies.
 */
void * stzInitFenceBlock( void * aBlock, stlUInt64 aBodyLength )
{
    stzFenceHeader * sHeader = (stzFenceHeader *)aBlock;
    stlChar        * sBody = (stlChar *)aBlock + sizeof( stzFenceHeader );
    stlUInt64        sFence = STZ_FENCE_PATTERN;

    sHeader->mFrameCount  = backtrace( sHeader->mFrame, STZ_FENCE_MAX_FRAMES );
    sHeader->mBodyLength  = aBodyLength;
    sHeader->mFrontFence  = STZ_FENCE_PATTERN;

    memset( sBody, STZ_FENCE_BODY_BYTE, aBodyLength );
    memcpy( sBody + aBodyLength, &sFence, sizeof( sFence ) );

    return sBody;
}

/* Ends the process when either fence of the block has been overwritten. */
void stzValidateFenceBlock( void * aBlock )
{
    stzFenceHeader * sHeader = (stzFenceHeader *)aBlock;
    stlChar        * sBody = (stlChar *)aBlock + sizeof( stzFenceHeader );
    stlUInt64        sBackFence;

    memcpy( &sBackFence, sBody + sHeader->mBodyLength, sizeof( sBackFence ) );

    if( ( sHeader->mFrontFence != STZ_FENCE_PATTERN ) ||
        ( sBackFence != STZ_FENCE_PATTERN ) )
    {
        STL_ASSERT( 0 );
    }
}
