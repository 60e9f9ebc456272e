/*
 * stz.h: chunks of the region allocator and fenced debug blocks.
 */
#ifndef _STZ_H_
#define _STZ_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlAllocator.h>

/* Header at the start of every region chunk; the chunk hands out the rest. */
typedef struct stzChunkHeader
{
    stlUInt64               mTotalSize;  /* chunk size, header included */
    stlUInt64               mAllocHwm;   /* offset of the first free byte */
    void                  * mHeapAddr;   /* what goes back to the heap */
    struct stzChunkHeader * mNext;
} stzChunkHeader;

static_assert( sizeof( stzChunkHeader ) == STL_REGION_CHUNK_HEADER_SIZE );

stlStatus stzAllocChunk( stlUInt64         aChunkSize,
                         stzChunkHeader ** aChunkHeader,
                         stlErrorStack   * aErrorStack );

void stzFreeChunk( stzChunkHeader * aChunkHeader );

void stzFreeChunksAfter( stzChunkHeader * aChunkHeader );

stlStatus stzAdvanceChunk( stlRegionMem    * aRegionMem,
                           stlUInt64         aAllocSize,
                           stzChunkHeader ** aChunkHeader,
                           stlErrorStack   * aErrorStack );

/*
 * Fenced block: call stack of its creation, length, and two fences around
 * the body that catch overwrites.
 */
#define STZ_FENCE_MAX_FRAMES  16
#define STZ_FENCE_PATTERN     STL_UINT64_C( 0xDEADBEEFDEADBEEF )
#define STZ_FENCE_BODY_BYTE   0xDD

typedef struct stzFenceHeader
{
    void      * mFrame[STZ_FENCE_MAX_FRAMES];
    stlInt32    mFrameCount;
    stlUInt64   mBodyLength;
    stlUInt64   mFrontFence;
} stzFenceHeader;

static_assert( sizeof( stzFenceHeader ) == 152 );

/* Bytes a fenced block of aBodyLength needs. */
#define STZ_FENCE_BLOCK_SIZE( aBodyLength )  \
    ( sizeof( stzFenceHeader ) + (aBodyLength) + sizeof( stlUInt64 ) )

void * stzInitFenceBlock( void * aBlock, stlUInt64 aBodyLength );

void stzValidateFenceBlock( void * aBlock );

#endif /* _STZ_H_ */
