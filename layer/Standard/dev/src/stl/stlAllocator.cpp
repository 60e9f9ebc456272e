/*
 * stlAllocator.cpp: region allocator and array allocator.
 */
#include <cstring>

#include <stlDef.h>
#include <stlError.h>
#include <stlErrorCode.h>
#include <stlMemorys.h>
#include <stlStrings.h>
#include <stlSpinLock.h>
#include <stlAllocator.h>
#include <stz.h>

/*
 * Region allocator
 */

/*
 * Both sizes are rounded up to multiples of 8.  A first chunk must hold
 * its own header, and no chunk may reach 2 GiB (a mark keeps its
 * high-water mark in 32 bits).
 */
stlStatus stlCreateRegionAllocator( stlRegionMem  * aRegionMem,
                                    stlUInt64       aInitSize,
                                    stlUInt64       aNextSize,
                                    stlErrorStack * aErrorStack )
{
    stzChunkHeader * sChunkHeader = NULL;

    // The upper limits are tested before aInitSize is rounded, so the rounding cannot wrap. With
    // the 32-byte header, an aInitSize of 25 rounds to 32 and passes, leaving no room for data,
    // while 24 stays 24 and is refused.
    STL_TRY_THROW( ( aInitSize <= STL_REGION_MAX_CHUNK_SIZE ) &&
                   ( aNextSize <= STL_REGION_MAX_CHUNK_SIZE ) &&
                   ( STL_ALIGN_DEFAULT( aInitSize ) >= STL_REGION_CHUNK_HEADER_SIZE ),
                   RAMP_ERR_INVALID_ARGUMENT );

    aRegionMem->mInitSize        = STL_ALIGN_DEFAULT( aInitSize );
    aRegionMem->mNextSize        = STL_ALIGN_DEFAULT( aNextSize );
    aRegionMem->mUsedChunkCount  = 0;
    aRegionMem->mTotalChunkCount = 0;
    aRegionMem->mCurChunk        = NULL;
    aRegionMem->mHeadChunk       = NULL;
    aRegionMem->mTailChunk       = NULL;

    STL_TRY( stzAllocChunk( aRegionMem->mInitSize, &sChunkHeader, aErrorStack ) == STL_SUCCESS );

    aRegionMem->mCurChunk        = sChunkHeader;
    aRegionMem->mHeadChunk       = sChunkHeader;
    aRegionMem->mTailChunk       = sChunkHeader;
    // Used chunks run from the head up to the current one. The total also counts the empty chunks
    // that stlRestoreRegionMem may keep after it.
    aRegionMem->mUsedChunkCount  = 1;
    aRegionMem->mTotalChunkCount = 1;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "region chunk sizes must be 32 to 2147483640 bytes",
                      aErrorStack );
    }

    STL_FINISH;

    // Both kinds of failure end here. Zeroing the region leaves mHeadChunk NULL, so a later
    // stlDestroyRegionAllocator frees nothing.
    memset( aRegionMem, 0x00, sizeof( stlRegionMem ) );

    return STL_FAILURE;
}

/* Bump allocation; only a request that overflows the current chunk leaves this path. */
stlStatus stlAllocRegionMem( stlRegionMem  * aRegionMem,
                             stlInt32        aAllocSize,
                             void         ** aAddr,
                             stlErrorStack * aErrorStack )
{
    // mCurChunk is used without a NULL test, so the region must have been created and not
    // destroyed since.
    stzChunkHeader * sCurChunkHeader = (stzChunkHeader *)aRegionMem->mCurChunk;
    stlUInt64        sAllocSize;

    // The upper limit is the largest chunk less its header, 2147483640 - 32 = 2147483608. The sign
    // has to be tested before the cast to stlUInt64 below, which would turn -1 into a huge size.
    STL_TRY_THROW( ( aAllocSize >= 0 ) && ( aAllocSize <= STL_REGION_MAX_ALLOC_SIZE ),
                   RAMP_ERR_INVALID_ARGUMENT );

    // A 10-byte request takes 16: with the high-water mark at 32 it gets bytes 32 to 47 and the
    // mark moves to 48. A request of 0 moves nothing, so the next one from the same chunk gets the
    // same address.
    sAllocSize = STL_ALIGN_DEFAULT( (stlUInt64)aAllocSize );

    if( STL_EXPECT_FALSE( sCurChunkHeader->mAllocHwm + sAllocSize > sCurChunkHeader->mTotalSize ) )
    {
        // Replaces sCurChunkHeader, so the lines below carve from the chunk handed back. On
        // failure *aAddr is not set.
        STL_TRY( stzAdvanceChunk( aRegionMem,
                                  sAllocSize,
                                  &sCurChunkHeader,
                                  aErrorStack ) == STL_SUCCESS );
    }

    *aAddr = (stlChar *)sCurChunkHeader + sCurChunkHeader->mAllocHwm;
    sCurChunkHeader->mAllocHwm += sAllocSize;

    STL_ASSERT( sCurChunkHeader->mAllocHwm <= sCurChunkHeader->mTotalSize );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "region allocation size must be 0 to 2147483608 bytes",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Saves the current position for stlRestoreRegionMem and changes nothing in the region. The mark
// holds a raw chunk pointer, so it must not be restored once that chunk has been freed by an older
// mark's restore, a clear or a destroy.
stlStatus stlMarkRegionMem( stlRegionMem * aRegionMem, stlRegionMark * aMark )
{
    stzChunkHeader * sCurChunkHeader = (stzChunkHeader *)aRegionMem->mCurChunk;

    aMark->mChunk          = sCurChunkHeader;
    aMark->mUsedChunkCount = (stlInt64)aRegionMem->mUsedChunkCount;
    aMark->mAllocHwm       = (stlInt32)sCurChunkHeader->mAllocHwm;

    return STL_SUCCESS;
}

/*
 * Everything handed out before the mark lies in the chunks up to the
 * mark's chunk, below its high-water mark, and stays valid.  The chunks
 * after it are freed or kept empty for reuse.
 */
stlStatus stlRestoreRegionMem( stlRegionMem  * aRegionMem,
                               stlRegionMark * aMark,
                               stlBool         aFreeChunk )
{
    stzChunkHeader * sMarkChunkHeader = (stzChunkHeader *)aMark->mChunk;
    stzChunkHeader * sChunkHeader;

    aRegionMem->mCurChunk        = sMarkChunkHeader;
    sMarkChunkHeader->mAllocHwm  = (stlUInt64)aMark->mAllocHwm;
    aRegionMem->mUsedChunkCount  = (stlUInt64)aMark->mUsedChunkCount;

    if( aFreeChunk == STL_TRUE )
    {
        // With the later chunks gone, the tail has to move back to the mark's chunk and the total
        // has to equal the used count. For a mark taken in chunk 2 of 5, both counts become 2.
        stzFreeChunksAfter( sMarkChunkHeader );
        aRegionMem->mTailChunk       = sMarkChunkHeader;
        aRegionMem->mTotalChunkCount = (stlUInt64)aMark->mUsedChunkCount;
    }
    else
    {
        // The later chunks stay linked, so the tail and the total are left alone. Each high-water
        // mark goes back to just past the header; otherwise an empty chunk would still look partly
        // full.
        for( sChunkHeader = sMarkChunkHeader->mNext;
             sChunkHeader != NULL;
             sChunkHeader = sChunkHeader->mNext )
        {
            sChunkHeader->mAllocHwm = STL_REGION_CHUNK_HEADER_SIZE;
        }
    }

    return STL_SUCCESS;
}

// Brings the region back to its state after creation: one empty head chunk, which is kept rather
// than allocated again. Addresses and marks obtained earlier must no longer be used. The head must
// exist, as it is written to without a NULL test.
stlStatus stlClearRegionMem( stlRegionMem * aRegionMem )
{
    stzChunkHeader * sHeadChunkHeader = (stzChunkHeader *)aRegionMem->mHeadChunk;

    stzFreeChunksAfter( sHeadChunkHeader );

    sHeadChunkHeader->mAllocHwm  = STL_REGION_CHUNK_HEADER_SIZE;
    aRegionMem->mCurChunk        = sHeadChunkHeader;
    aRegionMem->mTailChunk       = sHeadChunkHeader;
    aRegionMem->mUsedChunkCount  = 1;
    aRegionMem->mTotalChunkCount = 1;

    return STL_SUCCESS;
}

/* Frees every chunk; the sizes stay so the region can be created again. */
stlStatus stlDestroyRegionAllocator( stlRegionMem * aRegionMem )
{
    stzChunkHeader * sHeadChunkHeader = (stzChunkHeader *)aRegionMem->mHeadChunk;

    // The head is NULL after a failed create or an earlier destroy, so destroying such a region
    // does no harm.
    if( sHeadChunkHeader != NULL )
    {
        // The head goes last because the rest of the list is reached through it.
        stzFreeChunksAfter( sHeadChunkHeader );
        stzFreeChunk( sHeadChunkHeader );
    }

    aRegionMem->mCurChunk        = NULL;
    aRegionMem->mHeadChunk       = NULL;
    aRegionMem->mTailChunk       = NULL;
    aRegionMem->mUsedChunkCount  = 0;
    aRegionMem->mTotalChunkCount = 0;

    return STL_SUCCESS;
}

/*
 * Array allocator
 */

#define STL_ARRAY_ELEMENT( aAllocator, aIndex )                               \
    ( (stlChar *)(aAllocator) + STL_ARRAY_ALLOCATOR_HEADER_SIZE +              \
      (stlUInt64)(aIndex) * (aAllocator)->mElementSize )

/*
 * Stride of an element of aBodySize: body + link rounded up to the
 * alignment (at least 8, so that every link is aligned).  Fails for a
 * negative size or an alignment that is not a power of two.
 */
static stlBool stlGetArrayElementStride( stlInt64   aBodySize,
                                         stlInt64   aAlignment,
                                         stlInt64 * aStride )
{
    // Alignments of 1, 2 and 4 are raised to 8. With an 8-byte link, a body of 20 at alignment 16
    // gives 28, rounded up to a stride of 32.
    stlInt64 sAlignment = STL_MAX( aAlignment, (stlInt64)8 );

    // The tests use aAlignment as passed, because the raised value would hide a 0 or a negative
    // number. The upper limits keep the 64-bit sum and rounding that follow from overflowing.
    if( ( aBodySize < 0 ) || ( aAlignment <= 0 ) ||
        ( ( aAlignment & ( aAlignment - 1 ) ) != 0 ) ||
        ( aBodySize > STL_INT32_MAX ) || ( sAlignment > STL_INT32_MAX ) )
    {
        return STL_FALSE;
    }

    *aStride = STL_ALIGN( aBodySize + STL_ARRAY_ELEMENT_LINK_SIZE, sAlignment );

    return STL_TRUE;
}

/* The pool's size is reported in 32 bits, so it must stay below 2 GiB. */
static stlBool stlGetArrayTotalSize( stlInt64   aStride,
                                     stlInt64   aElementCount,
                                     stlInt64 * aTotalSize )
{
    // Dividing the limit by the stride avoids a product that could overflow for a huge count. The
    // stride includes the link, so it is never 0 here.
    if( ( aElementCount < 0 ) ||
        ( aElementCount > ( STL_INT32_MAX - STL_ARRAY_ALLOCATOR_HEADER_SIZE ) / aStride ) )
    {
        return STL_FALSE;
    }

    *aTotalSize = aElementCount * aStride + STL_ARRAY_ALLOCATOR_HEADER_SIZE;

    return STL_TRUE;
}

/*
 * Zeroes every body and threads the free list so that the last element is
 * handed out first.
 */
static void stlLayoutArrayAllocator( stlArrayAllocator * aAllocator,
                                     stlInt64            aStride,
                                     stlInt64            aElementCount )
{
    // Writes the header and all the elements into memory the caller supplies. It runs without the
    // lock, so no other thread may use the pool until it has returned.
    stlInt64   i;
    stlChar  * sElement;
    // Element 0 gets this NULL as its link and so ends the free list. With three elements the list
    // runs 2, 1, 0; with none the head stays NULL and the first stlAllocElement fails.
    void     * sPrevElement = NULL;

    aAllocator->mElementSize       = (stlUInt64)aStride;
    // The body takes in the padding, so it can be larger than requested: a stride of 32 with an
    // 8-byte link gives 24 bytes for a requested 20.
    aAllocator->mElementBodySize   = (stlUInt64)aStride - STL_ARRAY_ELEMENT_LINK_SIZE;
    aAllocator->mElementCount      = aElementCount;
    aAllocator->mAllocElementCount = 0;
    aAllocator->mSpinStatistic     = 0;

    for( i = 0; i < aElementCount; i++ )
    {
        sElement = STL_ARRAY_ELEMENT( aAllocator, i );
        *(void **)sElement = sPrevElement;
        memset( sElement + STL_ARRAY_ELEMENT_LINK_SIZE, 0x00, aAllocator->mElementBodySize );
        sPrevElement = sElement;
    }

    aAllocator->mFreeElementHead = sPrevElement;

    stlInitSpinLock( &aAllocator->mSpinLock );
}

// Lays out a pool for a given number of elements and reports the bytes it covers. The size is
// reported only after the memory has been written, so the caller must already have supplied
// enough. Elements lie a whole number of strides apart, so they are aligned only if the first one
// is.
stlStatus stlInitializeArrayAllocator( stlArrayAllocator * aAllocator,
                                       stlInt64            aBodySize,
                                       stlInt64            aElementCount,
                                       stlInt64          * aTotalSize,
                                       stlInt64            aAlignment,
                                       stlErrorStack     * aErrorStack )
{
    stlInt64 sStride = 0;
    stlInt64 sTotalSize = 0;

    STL_TRY_THROW( stlGetArrayElementStride( aBodySize, aAlignment, &sStride ) == STL_TRUE,
                   RAMP_ERR_INVALID_ARGUMENT );
    STL_TRY_THROW( stlGetArrayTotalSize( sStride, aElementCount, &sTotalSize ) == STL_TRUE,
                   RAMP_ERR_INVALID_ARGUMENT );

    stlLayoutArrayAllocator( aAllocator, sStride, aElementCount );

    *aTotalSize = sTotalSize;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "array allocator size or alignment out of range",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// The counterpart of stlInitializeArrayAllocator for a buffer of fixed size: it works out how many
// elements fit and reports that count. A buffer with room for the header alone is accepted and
// gives an empty pool.
stlStatus stlInitializeArrayAllocatorByTotalSize( stlArrayAllocator * aAllocator,
                                                  stlInt64            aBodySize,
                                                  stlInt64            aTotalSize,
                                                  stlInt64          * aElementCount,
                                                  stlInt64            aAlignment,
                                                  stlErrorStack     * aErrorStack )
{
    stlInt64 sStride = 0;
    stlInt64 sElementCount;
    stlInt64 sTotalSize = 0;

    STL_TRY_THROW( stlGetArrayElementStride( aBodySize, aAlignment, &sStride ) == STL_TRUE,
                   RAMP_ERR_INVALID_ARGUMENT );
    // Needed before the division, which rounds toward zero: 20 bytes too few with a stride of 32
    // would give 0 elements, not an error, and the header would then be written past the buffer.
    STL_TRY_THROW( aTotalSize >= STL_ARRAY_ALLOCATOR_HEADER_SIZE, RAMP_ERR_INVALID_ARGUMENT );

    // A remainder is left unused: 100 bytes after the header with a stride of 32 hold 3 elements
    // and leave 4 bytes over.
    sElementCount = ( aTotalSize - STL_ARRAY_ALLOCATOR_HEADER_SIZE ) / sStride;

    // Called for its range check alone, so that this path keeps the same 32-bit size limit;
    // sTotalSize is not reported.
    STL_TRY_THROW( stlGetArrayTotalSize( sStride, sElementCount, &sTotalSize ) == STL_TRUE,
                   RAMP_ERR_INVALID_ARGUMENT );

    stlLayoutArrayAllocator( aAllocator, sStride, sElementCount );

    *aElementCount = sElementCount;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "array allocator size or alignment out of range",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Pops the head of the free list under the spin lock, so the element freed last is handed out
// first. The body is not cleared here: after a free and a new allocation it still holds what its
// former user left.
stlStatus stlAllocElement( stlArrayAllocator * aAllocator,
                           void             ** aElementBody,
                           stlErrorStack     * aErrorStack )
{
    void      * sElement;
    stlUInt64   sSpinCount = 0;

    stlAcquireSpinLock( &aAllocator->mSpinLock, &sSpinCount );

    // The lock is held here, so a plain addition is enough for the shared counter.
    aAllocator->mSpinStatistic += sSpinCount;
    sElement = aAllocator->mFreeElementHead;

    if( sElement != NULL )
    {
        // The link has to be read before it is cleared. A 0 link on an element outside the free
        // list is what stlGetArrayInfo counts as handed out.
        aAllocator->mFreeElementHead = *(void **)sElement;
        *(void **)sElement = NULL;
        aAllocator->mAllocElementCount += 1;
    }

    stlReleaseSpinLock( &aAllocator->mSpinLock );

    // sElement is a local copy, so the empty case can be tested after the lock has been released,
    // and the error is pushed without holding it.
    STL_TRY_THROW( sElement != NULL, RAMP_ERR_NOT_ENOUGH_MEMORY );

    *aElementBody = (stlChar *)sElement + STL_ARRAY_ELEMENT_LINK_SIZE;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_ENOUGH_MEMORY )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_NOT_ENOUGH_MEMORY,
                      NULL,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Steps back from the body to the link and pushes the element on the free list. Nothing is
// checked: the body must come from stlAllocElement on this same pool and be freed once. Freeing
// the current head again would link it to itself.
stlStatus stlFreeElement( stlArrayAllocator * aAllocator, void * aElementBody )
{
    void      * sElement = (stlChar *)aElementBody - STL_ARRAY_ELEMENT_LINK_SIZE;
    stlUInt64   sSpinCount = 0;

    stlAcquireSpinLock( &aAllocator->mSpinLock, &sSpinCount );

    aAllocator->mSpinStatistic += sSpinCount;
    *(void **)sElement = aAllocator->mFreeElementHead;
    aAllocator->mFreeElementHead = sElement;
    aAllocator->mAllocElementCount -= 1;

    stlReleaseSpinLock( &aAllocator->mSpinLock );

    return STL_SUCCESS;
}

// Overwrites the header with values no live pool has and ends the lock. No memory is released,
// since the pool lies in the caller's memory. No other thread may still be using it.
stlStatus stlFinalizeArrayAllocator( stlArrayAllocator * aAllocator )
{
    aAllocator->mFreeElementHead   = NULL;
    aAllocator->mElementSize       = (stlUInt64)-1;
    aAllocator->mElementCount      = -1;
    aAllocator->mAllocElementCount = -1;

    stlFinSpinLock( &aAllocator->mSpinLock );

    return STL_SUCCESS;
}

// Finds a body by position, whether the element is free or handed out. aIndex is not checked and
// must lie from 0 to mElementCount - 1.
void * stlGetArrayElementBody( stlArrayAllocator * aAllocator, stlInt64 aIndex )
{
    return STL_ARRAY_ELEMENT( aAllocator, aIndex ) + STL_ARRAY_ELEMENT_LINK_SIZE;
}

/*
 * Handed-out elements are those whose link is 0.  The last element of the
 * free list has a 0 link too, so it is discounted, but only when there is
 * a free list at all.
 */
stlStatus stlGetArrayInfo( stlArrayAllocator * aAllocator,
                           stlInt32          * aTotalSize,
                           stlInt32          * aElementCount,
                           stlInt32          * aAllocElementCount,
                           stlInt32          * aElementBodySize,
                           stlInt32          * aElementSize )
{
    // Each output pointer may be NULL to skip that value. No lock is taken, so the count of
    // handed-out elements is exact only while no other thread allocates or frees.
    stlInt64 i;
    stlInt64 sZeroLinkCount = 0;

    if( aTotalSize != NULL )
    {
        *aTotalSize = (stlInt32)( aAllocator->mElementCount * (stlInt64)aAllocator->mElementSize +
                                  STL_ARRAY_ALLOCATOR_HEADER_SIZE );
    }

    if( aElementCount != NULL )
    {
        *aElementCount = (stlInt32)aAllocator->mElementCount;
    }

    if( aAllocElementCount != NULL )
    {
        for( i = 0; i < aAllocator->mElementCount; i++ )
        {
            if( *(void **)STL_ARRAY_ELEMENT( aAllocator, i ) == NULL )
            {
                sZeroLinkCount += 1;
            }
        }

        // With 5 elements of which 4 and 3 are handed out, the free list is 2, 1, 0. The links of
        // 4, 3 and 0 are 0, and 3 - 1 gives 2. With all 5 handed out the head is NULL and the
        // count stays 5.
        if( aAllocator->mFreeElementHead != NULL )
        {
            sZeroLinkCount -= 1;
        }

        *aAllocElementCount = (stlInt32)sZeroLinkCount;
    }

    if( aElementBodySize != NULL )
    {
        *aElementBodySize = (stlInt32)( aAllocator->mElementSize - STL_ARRAY_ELEMENT_LINK_SIZE );
    }

    if( aElementSize != NULL )
    {
        *aElementSize = (stlInt32)aAllocator->mElementSize;
    }

    return STL_SUCCESS;
}

// Walks the pool by position, so the output is in address order, not free-list order. It takes no
// lock.
static void stlTestPrintArrayElements( stlArrayAllocator * aAllocator, stlBool aFreeElements )
{
    stlInt64   i;
    stlChar  * sElement;
    stlBool    sIsFree;

    for( i = 0; i < aAllocator->mElementCount; i++ )
    {
        sElement = STL_ARRAY_ELEMENT( aAllocator, i );
        sIsFree = ( *(void **)sElement != NULL ) ? STL_TRUE : STL_FALSE;

        if( sIsFree != aFreeElements )
        {
            continue;
        }

        stlPrintf( "        ===============================================================\n" );
        // The second body address is one past the last byte, which is also where the next element
        // starts.
        stlPrintf( "        ELEMENT [%p], BODY [%p~%p] \n",
                   sElement,
                   sElement + STL_ARRAY_ELEMENT_LINK_SIZE,
                   sElement + STL_ARRAY_ELEMENT_LINK_SIZE + aAllocator->mElementBodySize );
        stlPrintf( "        ===============================================================\n" );
    }
}

void stlTestPrintArrayFreeList( stlArrayAllocator * aAllocator )
{
    stlTestPrintArrayElements( aAllocator, STL_TRUE );
}

void stlTestPrintArrayAllocList( stlArrayAllocator * aAllocator )
{
    stlTestPrintArrayElements( aAllocator, STL_FALSE );
}
