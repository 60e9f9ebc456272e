/*
 * stlAllocator.h: the region allocator (bump allocation from chunks,
 * marks and restores) and the array allocator (a locked pool of equal
 * elements in a caller's block).
 */
#ifndef _STL_ALLOCATOR_H_
#define _STL_ALLOCATOR_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlSpinLock.h>

/*
 * Region allocator
 */

typedef struct stlRegionMem
{
    stlUInt64   mInitSize;         /* first chunk, multiple of 8 */
    stlUInt64   mNextSize;         /* every further chunk, multiple of 8 */
    stlUInt64   mUsedChunkCount;   /* chunks up to and including mCurChunk */
    stlUInt64   mTotalChunkCount;  /* chunks in the list */
    void      * mCurChunk;         /* allocation starts here */
    void      * mHeadChunk;        /* never freed before destroy */
    void      * mTailChunk;
} stlRegionMem;

typedef struct stlRegionMark
{
    void     * mChunk;
    stlInt64   mUsedChunkCount;
    stlInt32   mAllocHwm;
} stlRegionMark;

/* Bytes at the start of every chunk that are not handed out. */
#define STL_REGION_CHUNK_HEADER_SIZE  32

/*
 * The mark keeps a chunk's high-water mark in 32 bits, so every chunk stays
 * below 2 GiB: chunk sizes up to STL_REGION_MAX_CHUNK_SIZE and single
 * requests up to STL_REGION_MAX_ALLOC_SIZE are served, larger ones refused.
 */
#define STL_REGION_MAX_CHUNK_SIZE  ( (stlUInt64)STL_INT32_MAX - 7 )
#define STL_REGION_MAX_ALLOC_SIZE  \
    ( (stlInt32)( STL_REGION_MAX_CHUNK_SIZE - STL_REGION_CHUNK_HEADER_SIZE ) )

stlStatus stlCreateRegionAllocator( stlRegionMem  * aRegionMem,
                                    stlUInt64       aInitSize,
                                    stlUInt64       aNextSize,
                                    stlErrorStack * aErrorStack );

stlStatus stlAllocRegionMem( stlRegionMem  * aRegionMem,
                             stlInt32        aAllocSize,
                             void         ** aAddr,
                             stlErrorStack * aErrorStack );

stlStatus stlMarkRegionMem( stlRegionMem * aRegionMem, stlRegionMark * aMark );

stlStatus stlRestoreRegionMem( stlRegionMem  * aRegionMem,
                               stlRegionMark * aMark,
                               stlBool         aFreeChunk );

stlStatus stlClearRegionMem( stlRegionMem * aRegionMem );

stlStatus stlDestroyRegionAllocator( stlRegionMem * aRegionMem );

/* Marks a region on construction and restores it to that mark on every exit. */
class stlRegionMarkGuard
{
public:
    stlRegionMarkGuard( stlRegionMem * aRegionMem, stlBool aFreeChunk )
        : mRegionMem( aRegionMem ), mFreeChunk( aFreeChunk )
    {
        STL_IGNORE( stlMarkRegionMem( mRegionMem, &mMark ) );
    }

    ~stlRegionMarkGuard()
    {
        STL_IGNORE( stlRestoreRegionMem( mRegionMem, &mMark, mFreeChunk ) );
    }

    stlRegionMarkGuard( const stlRegionMarkGuard & ) = delete;
    stlRegionMarkGuard & operator=( const stlRegionMarkGuard & ) = delete;

private:
    stlRegionMem  * mRegionMem;
    stlRegionMark   mMark;
    stlBool         mFreeChunk;
};

/*
 * Array allocator: a 56-byte header at the start of the caller's block,
 * then the elements, each an 8-byte link followed by the body.
 */

typedef struct stlArrayAllocator
{
    stlUInt64     mElementSize;     /* stride: body + link, aligned */
    stlUInt64     mElementBodySize; /* stride - 8 */
    stlInt64      mElementCount;
    stlInt64      mAllocElementCount;
    void        * mFreeElementHead;
    stlSpinLock   mSpinLock;
    stlUInt64     mSpinStatistic;
} stlArrayAllocator;

static_assert( sizeof( stlArrayAllocator ) == 56 );
static_assert( offsetof( stlArrayAllocator, mSpinLock ) == 40 );

#define STL_ARRAY_ALLOCATOR_HEADER_SIZE  56
#define STL_ARRAY_ELEMENT_LINK_SIZE      8

stlStatus stlInitializeArrayAllocator( stlArrayAllocator * aAllocator,
                                       stlInt64            aBodySize,
                                       stlInt64            aElementCount,
                                       stlInt64          * aTotalSize,
                                       stlInt64            aAlignment,
                                       stlErrorStack     * aErrorStack );

stlStatus stlInitializeArrayAllocatorByTotalSize( stlArrayAllocator * aAllocator,
                                                  stlInt64            aBodySize,
                                                  stlInt64            aTotalSize,
                                                  stlInt64          * aElementCount,
                                                  stlInt64            aAlignment,
                                                  stlErrorStack     * aErrorStack );

stlStatus stlAllocElement( stlArrayAllocator * aAllocator,
                           void             ** aElementBody,
                           stlErrorStack     * aErrorStack );

stlStatus stlFreeElement( stlArrayAllocator * aAllocator, void * aElementBody );

stlStatus stlFinalizeArrayAllocator( stlArrayAllocator * aAllocator );

void * stlGetArrayElementBody( stlArrayAllocator * aAllocator, stlInt64 aIndex );

stlStatus stlGetArrayInfo( stlArrayAllocator * aAllocator,
                           stlInt32          * aTotalSize,
                           stlInt32          * aElementCount,
                           stlInt32          * aAllocElementCount,
                           stlInt32          * aElementBodySize,
                           stlInt32          * aElementSize );

void stlTestPrintArrayFreeList( stlArrayAllocator * aAllocator );
void stlTestPrintArrayAllocList( stlArrayAllocator * aAllocator );

#endif /* _STL_ALLOCATOR_H_ */
