/*
 * stlDynamicAllocator.h: chunked first-fit allocator whose blocks are
 * freed one by one, with splitting and coalescing.
 */
#ifndef _STL_DYNAMIC_ALLOCATOR_H_
#define _STL_DYNAMIC_ALLOCATOR_H_ 1

#include <stlDef.h>
#include <stlError.h>

typedef struct stlDynamicAllocator
{
    void      * mChunkFirst;       /* newest chunk (its trailer) */
    void      * mChunkLast;        /* oldest chunk */
    stlUInt64   mChunkLinkOffset;  /* chunk-list link inside a trailer */
    stlUInt64   mInitSize;         /* data area of the first chunk */
    stlUInt64   mNextSize;         /* later data areas are multiples of it */
    stlUInt64   mTotalSize;        /* bytes taken from the heap */
} stlDynamicAllocator;

/* Per-block header and per-chunk trailer sizes. */
#define STL_DYNAMIC_BLOCK_HEADER_SIZE   40
#define STL_DYNAMIC_CHUNK_TRAILER_SIZE  88

/*
 * A block's size is kept in 32 bits, so a chunk's data area is at most
 * 2 GiB; requests that would need a larger one are refused.
 */
#define STL_DYNAMIC_MAX_DATA_SIZE  ( (stlUInt64)1 << 31 )

stlStatus stlCreateDynamicAllocator( stlDynamicAllocator * aAllocator,
                                     stlUInt64             aInitSize,
                                     stlUInt64             aNextSize,
                                     stlErrorStack       * aErrorStack );

stlStatus stlAllocDynamicMem( stlDynamicAllocator * aAllocator,
                              stlInt32              aAllocSize,
                              void               ** aAddr,
                              stlErrorStack       * aErrorStack );

stlStatus stlFreeDynamicMem( stlDynamicAllocator * aAllocator, void * aAddr );

stlStatus stlDestroyDynamicAllocator( stlDynamicAllocator * aAllocator,
                                      stlErrorStack       * aErrorStack );

#endif /* _STL_DYNAMIC_ALLOCATOR_H_ */
