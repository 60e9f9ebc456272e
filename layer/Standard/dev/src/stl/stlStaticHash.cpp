/*
 * stlStaticHash.cpp: fixed-bucket hash table over caller-linked elements,
 * and the string hash used with it.
 */
#include <cstring>

#include <stlDef.h>
#include <stlError.h>
#include <stlErrorCode.h>
#include <stlMemorys.h>
#include <stlSpinLock.h>
#include <stlStaticHash.h>

// Keeps caller-owned elements in a fixed number of buckets, each a doubly linked list whose links
// lie inside the elements, so inserting allocates nothing. The header, the buckets and the spin
// locks share one heap block, and the offsets given at creation lead from an element to its link
// and its key. An operation hashes the key to a bucket, takes the lock that the table's mode
// assigns to it, works on the list and lets the lock go. Walking uses a bucket index and a current
// element held by the caller, with no lock kept between steps. The string hash stands apart: it
// returns a full 32-bit value that still has to be reduced to a bucket index.
#define STL_STATIC_HASH_BUCKETS( aHash )  ( (stlStaticHashBucket *)( (aHash) + 1 ) )

// The link is embedded in the element at mLinkOffset bytes from its start. One element can
// therefore sit in several tables at once, provided that each table uses a different link field.
#define STL_STATIC_HASH_LINK( aHash, aElement )                                 \
    ( (stlStaticHashLink *)( (stlChar *)(aElement) + (aHash)->mLinkOffset ) )

// Yields the address of the key field, not its content. A key that is itself a pointer reaches the
// hash and compare functions as a pointer to that pointer.
#define STL_STATIC_HASH_KEY( aHash, aElement )                                  \
    ( (void *)( (stlChar *)(aElement) + (aHash)->mKeyOffset ) )

/* The lock that guards aBucket in the table's mode, NULL when none. */
static inline stlSpinLock * stlGetStaticHashLock( stlStaticHash       * aHash,
                                                  stlStaticHashBucket * aBucket )
{
    // Mode and lock pointers are set at creation and not changed afterwards in this code, so the
    // lock and unlock helpers can each look the lock up and get the same one.
    switch( aHash->mLockMode )
    {
        case STL_STATIC_HASH_MODE_HASHLOCK:
            return aHash->mTableLock;
        case STL_STATIC_HASH_MODE_BUCKETLOCK:
            return aBucket->mLock;
        // Without a lock the callers have to keep threads apart themselves.
        default:
            return NULL;
    }
}

// Must be paired with stlUnlockStaticHashBucket on the same bucket. In table-lock mode every
// bucket maps to the same lock, so a thread must not lock a second bucket while it holds one.
static inline void stlLockStaticHashBucket( stlStaticHash * aHash, stlStaticHashBucket * aBucket )
{
    stlSpinLock * sLock = stlGetStaticHashLock( aHash, aBucket );

    if( sLock != NULL )
    {
        stlAcquireSpinLock( sLock, NULL );
    }
}

static inline void stlUnlockStaticHashBucket( stlStaticHash * aHash, stlStaticHashBucket * aBucket )
{
    stlSpinLock * sLock = stlGetStaticHashLock( aHash, aBucket );

    if( sLock != NULL )
    {
        stlReleaseSpinLock( sLock );
    }
}

/* The bucket of aKey; the caller's hash function must stay below the count. */
static inline stlStaticHashBucket * stlGetStaticHashBucket( stlStaticHash            * aHash,
                                                            stlStaticHashHashingFunc   aHashFunc,
                                                            void                     * aKey )
{
    // Runs before any lock is taken. That works because the bucket count is fixed for the life of
    // the table and the bucket array does not move.
    stlUInt32 sBucketIdx = aHashFunc( aKey, aHash->mBucketCount );

    // With locks in the block, an index equal to the count would land on the lock words that
    // follow the buckets, and a list update there would overwrite them.
    STL_ASSERT( sBucketIdx < aHash->mBucketCount );

    return &STL_STATIC_HASH_BUCKETS( aHash )[sBucketIdx];
}

/* First element of the bucket whose key equals aKey, NULL when none. */
static inline void * stlFindInBucket( stlStaticHash            * aHash,
                                      stlStaticHashBucket      * aBucket,
                                      stlStaticHashCompareFunc   aCompareFunc,
                                      void                     * aKey )
{
    void * sElement;

    // The list is followed through the links inside the elements, so the caller must hold the
    // bucket's lock, if there is one, for the whole loop. If no key matches, the loop leaves
    // sElement at NULL, which is the result.
    for( sElement = aBucket->mFirst;
         sElement != NULL;
         sElement = STL_STATIC_HASH_LINK( aHash, sElement )->mNext )
    {
        // The stored key is the first argument and the searched key the second. Only a result of 0
        // counts, so the compare function need not define an order.
        if( aCompareFunc( STL_STATIC_HASH_KEY( aHash, sElement ), aKey ) == 0 )
        {
            break;
        }
    }

    return sElement;
}

// Adds at the tail, so elements with equal keys stay in insertion order and stlFindInBucket meets
// the oldest first. The caller holds the lock. The element must not be linked in this table
// already, because its old links are overwritten without being undone.
static inline void stlAppendToBucket( stlStaticHash       * aHash,
                                      stlStaticHashBucket * aBucket,
                                      void                * aElement )
{
    stlStaticHashLink * sLink = STL_STATIC_HASH_LINK( aHash, aElement );

    // Both links are set before the element becomes reachable from the list. In an empty bucket
    // mLast is NULL, so the new element gets NULL on both sides.
    sLink->mPrev = aBucket->mLast;
    sLink->mNext = NULL;

    if( aBucket->mLast != NULL )
    {
        STL_STATIC_HASH_LINK( aHash, aBucket->mLast )->mNext = aElement;
    }
    else
    {
        // An empty bucket has mFirst and mLast both NULL. Head and tail must change together here,
        // or later searches would not see the element.
        aBucket->mFirst = aElement;
    }

    aBucket->mLast = aElement;
}

/*
 * One heap block: the header, the buckets, then the lock words that the
 * mode asks for.  A table without buckets could hash nothing.
 */
stlStatus stlCreateStaticHash( stlStaticHash ** aHash,
                               stlUInt16        aBucketCount,
                               stlUInt16        aLinkOffset,
                               stlUInt16        aKeyOffset,
                               stlUInt8         aLockMode,
                               stlErrorStack  * aErrorStack )
{
    stlStaticHash       * sHash = NULL;
    stlStaticHashBucket * sBuckets;
    stlSpinLock         * sLocks;
    stlUInt64             sLockCount = 0;
    stlUInt64             sSize;
    stlUInt32             i;

    // Checked before the allocation, so a rejected call has nothing to release.
    STL_TRY_THROW( ( aBucketCount > 0 ) && ( aLockMode <= STL_STATIC_HASH_MODE_BUCKETLOCK ),
                   RAMP_ERR_INVALID_ARGUMENT );

    // One lock word for the table mode, one per bucket for the bucket mode, none otherwise. With
    // 100 buckets this gives 1, 100 or 0 lock words at the end of the block.
    if( aLockMode == STL_STATIC_HASH_MODE_HASHLOCK )
    {
        sLockCount = 1;
    }
    else if( aLockMode == STL_STATIC_HASH_MODE_BUCKETLOCK )
    {
        sLockCount = aBucketCount;
    }

    // The casts make the sum 64 bits wide. The bucket count is at most 65535, so the products
    // cannot overflow.
    sSize = sizeof( stlStaticHash ) +
        (stlUInt64)aBucketCount * sizeof( stlStaticHashBucket ) +
        sLockCount * sizeof( stlSpinLock );

    STL_TRY( stlAllocHeap( (void **)&sHash, sSize, aErrorStack ) == STL_SUCCESS );

    sBuckets = STL_STATIC_HASH_BUCKETS( sHash );
    // The lock words begin right after the last bucket. This must match the order of the terms in
    // sSize. With no locks sLocks points at the end of the block and is not dereferenced.
    sLocks   = (stlSpinLock *)( sBuckets + aBucketCount );

    sHash->mBucketCount = aBucketCount;
    sHash->mLockMode    = aLockMode;
    sHash->mLinkOffset  = aLinkOffset;
    sHash->mKeyOffset   = aKeyOffset;
    // Only one of mTableLock and a bucket's mLock is set, depending on the mode, and neither is
    // set in the mode without locks.
    sHash->mTableLock   = ( aLockMode == STL_STATIC_HASH_MODE_HASHLOCK ) ? &sLocks[0] : NULL;

    for( i = 0; i < aBucketCount; i++ )
    {
        sBuckets[i].mFirst      = NULL;
        sBuckets[i].mLast       = NULL;
        sBuckets[i].mLinkOffset = aLinkOffset;
        sBuckets[i].mLock       = ( aLockMode == STL_STATIC_HASH_MODE_BUCKETLOCK ) ? &sLocks[i] : NULL;
    }

    // Every lock word must be initialised before the table is handed out, since the first
    // operation may acquire it. The caller's pointer is assigned only after this loop.
    for( i = 0; i < sLockCount; i++ )
    {
        stlInitSpinLock( &sLocks[i] );
    }

    *aHash = sHash;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "static hash needs at least one bucket and a lock mode of 0 to 2",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Frees the single block, and with it the buckets and locks. The elements belong to the caller and
// are not touched, so their links keep stale values. No other thread may be using the table,
// because the lock it would wait on disappears too.
stlStatus stlDestroyStaticHash( stlStaticHash ** aHash, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    stlFreeHeap( *aHash );
    *aHash = NULL;

    return STL_SUCCESS;
}

// Adds without looking for an equal key, so duplicates are allowed. The key must be filled in
// before the call and stay unchanged while the element is linked, because removal hashes it again
// to find the bucket.
stlStatus stlInsertStaticHash( stlStaticHash            * aHash,
                               stlStaticHashHashingFunc   aHashFunc,
                               void                     * aElement )
{
    stlStaticHashBucket * sBucket;

    sBucket = stlGetStaticHashBucket( aHash, aHashFunc, STL_STATIC_HASH_KEY( aHash, aElement ) );

    stlLockStaticHashBucket( aHash, sBucket );
    stlAppendToBucket( aHash, sBucket, aElement );
    stlUnlockStaticHashBucket( aHash, sBucket );

    return STL_SUCCESS;
}

/* The look-up and the insertion happen under one hold of the lock. */
stlStatus stlInsertUniqueStaticHash( stlStaticHash            * aHash,
                                     stlStaticHashHashingFunc   aHashFunc,
                                     stlStaticHashCompareFunc   aCompareFunc,
                                     void                     * aElement,
                                     stlBool                  * aIsDuplicate )
{
    stlStaticHashBucket * sBucket;
    void                * sKey = STL_STATIC_HASH_KEY( aHash, aElement );

    sBucket = stlGetStaticHashBucket( aHash, aHashFunc, sKey );

    stlLockStaticHashBucket( aHash, sBucket );

    // If two threads insert the same key, the second one waits for the lock and then finds the
    // first one's element. On a duplicate the new element is left unlinked and its links are not
    // written. The status is success in both cases, so only aIsDuplicate tells them apart.
    if( stlFindInBucket( aHash, sBucket, aCompareFunc, sKey ) != NULL )
    {
        *aIsDuplicate = STL_TRUE;
    }
    else
    {
        stlAppendToBucket( aHash, sBucket, aElement );
        *aIsDuplicate = STL_FALSE;
    }

    stlUnlockStaticHashBucket( aHash, sBucket );

    return STL_SUCCESS;
}

// A missing key is not an error: the status is success and the element comes back as NULL. The
// lock is released before the return, so the caller must make sure by other means that the element
// found is not removed and freed while in use.
stlStatus stlFindStaticHash( stlStaticHash            * aHash,
                             stlStaticHashHashingFunc   aHashFunc,
                             stlStaticHashCompareFunc   aCompareFunc,
                             void                     * aKey,
                             void                    ** aElement )
{
    stlStaticHashBucket * sBucket;

    sBucket = stlGetStaticHashBucket( aHash, aHashFunc, aKey );

    stlLockStaticHashBucket( aHash, sBucket );
    *aElement = stlFindInBucket( aHash, sBucket, aCompareFunc, aKey );
    stlUnlockStaticHashBucket( aHash, sBucket );

    return STL_SUCCESS;
}

/* A removed element points both links at itself. */
stlStatus stlRemoveStaticHash( stlStaticHash            * aHash,
                               stlStaticHashHashingFunc   aHashFunc,
                               void                     * aElement )
{
    stlStaticHashBucket * sBucket;
    stlStaticHashLink   * sLink = STL_STATIC_HASH_LINK( aHash, aElement );

    // The bucket is needed even though the links are at hand, since its lock guards them and its
    // head or tail may have to change. The element must belong to this table, and its key must be
    // the one it was inserted with.
    sBucket = stlGetStaticHashBucket( aHash, aHashFunc, STL_STATIC_HASH_KEY( aHash, aElement ) );

    stlLockStaticHashBucket( aHash, sBucket );

    // No predecessor means the element is the head. Removing B from A, B, C sets A's next to C and
    // C's previous to B's old neighbour A. Removing a lone element sets both mFirst and mLast to
    // NULL.
    if( sLink->mPrev != NULL )
    {
        STL_STATIC_HASH_LINK( aHash, sLink->mPrev )->mNext = sLink->mNext;
    }
    else
    {
        sBucket->mFirst = sLink->mNext;
    }

    if( sLink->mNext != NULL )
    {
        STL_STATIC_HASH_LINK( aHash, sLink->mNext )->mPrev = sLink->mPrev;
    }
    else
    {
        sBucket->mLast = sLink->mPrev;
    }

    // This comes last because the neighbours are joined through the old values. Self-links are
    // what stlGetNextStaticHashItem recognises, and they also make a repeated removal harmless to
    // the list: it would only write the element's own links again.
    sLink->mNext = aElement;
    sLink->mPrev = aElement;

    stlUnlockStaticHashBucket( aHash, sBucket );

    return STL_SUCCESS;
}

/* From bucket aStartIdx on, the first non-empty bucket's head; NULL and the count at the end. */
static void stlSeekStaticHashItem( stlStaticHash  * aHash,
                                   stlUInt32        aStartIdx,
                                   stlUInt32      * aBucketIdx,
                                   void          ** aElement )
{
    stlStaticHashBucket * sBucket;
    void                * sElement = NULL;
    stlUInt32             sBucketIdx;

    // At most one bucket is locked at a time, so a walk is no snapshot: elements added to buckets
    // already passed are missed. A start index equal to the count skips the loop and reports the
    // end.
    for( sBucketIdx = aStartIdx; sBucketIdx < aHash->mBucketCount; sBucketIdx++ )
    {
        sBucket = &STL_STATIC_HASH_BUCKETS( aHash )[sBucketIdx];

        stlLockStaticHashBucket( aHash, sBucket );
        sElement = sBucket->mFirst;
        stlUnlockStaticHashBucket( aHash, sBucket );

        if( sElement != NULL )
        {
            break;
        }
    }

    *aBucketIdx = sBucketIdx;
    *aElement    = sElement;
}

// Starts a walk. The index and element written here are the whole state of it, and the caller
// passes both unchanged to stlGetNextStaticHashItem for each further step.
stlStatus stlGetFirstStaticHashItem( stlStaticHash  * aHash,
                                     stlUInt32      * aBucketIdx,
                                     void          ** aElement )
{
    stlSeekStaticHashItem( aHash, 0, aBucketIdx, aElement );

    return STL_SUCCESS;
}

/*
 * The element after the current one.  When the current element has been
 * removed since the last step (its links point at itself) the walk starts
 * again at its bucket's head, so that it cannot stall on that element.
 */
stlStatus stlGetNextStaticHashItem( stlStaticHash  * aHash,
                                    stlUInt32      * aBucketIdx,
                                    void          ** aElement )
{
    stlStaticHashBucket * sBucket;
    void                * sElement = *aElement;
    void                * sNext;

    // Covers an empty table and calls made after the end. The state stays at the end, so stepping
    // again is harmless.
    if( ( sElement == NULL ) || ( *aBucketIdx >= aHash->mBucketCount ) )
    {
        *aBucketIdx = aHash->mBucketCount;
        *aElement   = NULL;
        return STL_SUCCESS;
    }

    sBucket = &STL_STATIC_HASH_BUCKETS( aHash )[*aBucketIdx];

    stlLockStaticHashBucket( aHash, sBucket );
    // The current element is read here even if it has been removed, so its memory must still be
    // valid. A caller that frees elements during a walk has to step on first.
    sNext = STL_STATIC_HASH_LINK( aHash, sElement )->mNext;
    if( sNext == sElement )
    {
        // With A, B, C in the bucket and B removed while current, the next step returns A, so A is
        // seen twice. If the caller removes every element it is given, the head is always a fresh
        // one and nothing repeats.
        sNext = sBucket->mFirst;
    }
    stlUnlockStaticHashBucket( aHash, sBucket );

    if( sNext != NULL )
    {
        *aElement = sNext;
    }
    else
    {
        // The bucket is used up, so the search goes on behind it. The start index is passed by
        // value, so aBucketIdx can be both source and target.
        stlSeekStaticHashItem( aHash, *aBucketIdx + 1, aBucketIdx, aElement );
    }

    return STL_SUCCESS;
}

// aBits must be 1 to 31, because shifting a 32-bit value by 32 is undefined. Rotating 0x80000001
// by 4 gives 0x00000018: the top four bits return at the bottom.
static inline stlUInt32 stlRotateLeft32( stlUInt32 aValue, stlInt32 aBits )
{
    return ( aValue << aBits ) | ( aValue >> ( 32 - aBits ) );
}

/*
 * Bytes are taken unsigned, so the shifts are defined for every byte;
 * ASCII text hashes the same either way.  No mixing happens between the
 * 12-byte blocks, only once at the end.
 */
stlUInt32 stlGetHashValueString( const stlChar * aString )
{
    const stlUInt8 * sKey = (const stlUInt8 *)aString;
    stlUInt64        sLength = strlen( aString );
    stlUInt64        sRemain = sLength;
    stlUInt32        a;
    stlUInt32        b;
    stlUInt32        c;

    // The length goes into all three words, so strings that differ only in length start from
    // different states. For "abc" each word starts as 0x9E735653.
    a = b = c = (stlUInt32)sLength + 0x9E735650U;

    while( sRemain >= 12 )
    {
        // Bytes are joined by shifts with the first one highest, so the result does not depend on
        // the machine's byte order or on the string's alignment. Sums wrap modulo 2 to the power
        // 32.
        a += ( (stlUInt32)sKey[0] << 24 ) + ( (stlUInt32)sKey[1] << 16 ) +
             ( (stlUInt32)sKey[2] << 8 ) + (stlUInt32)sKey[3];
        b += ( (stlUInt32)sKey[4] << 24 ) + ( (stlUInt32)sKey[5] << 16 ) +
             ( (stlUInt32)sKey[6] << 8 ) + (stlUInt32)sKey[7];
        c += ( (stlUInt32)sKey[8] << 24 ) + ( (stlUInt32)sKey[9] << 16 ) +
             ( (stlUInt32)sKey[10] << 8 ) + (stlUInt32)sKey[11];
        sKey += 12;
        sRemain -= 12;
    }

    /* in the tail the fifth byte goes to a, not to b */
    switch( sRemain )
    {
        // Each case adds one byte and falls into the next, so the entry point is the number of
        // bytes left. For "abc" the cases 3, 2 and 1 add 0x61626300 to a, which becomes
        // 0xFFD5B953. With nothing left the words stay as they are.
        case 11: c += (stlUInt32)sKey[10] << 8;   [[fallthrough]];
        case 10: c += (stlUInt32)sKey[9] << 16;   [[fallthrough]];
        case 9:  c += (stlUInt32)sKey[8] << 24;   [[fallthrough]];
        case 8:  b += (stlUInt32)sKey[7];         [[fallthrough]];
        case 7:  b += (stlUInt32)sKey[6] << 8;    [[fallthrough]];
        case 6:  b += (stlUInt32)sKey[5] << 16;   [[fallthrough]];
        case 5:  a += (stlUInt32)sKey[4] << 24;   [[fallthrough]];
        case 4:  a += (stlUInt32)sKey[3];         [[fallthrough]];
        case 3:  a += (stlUInt32)sKey[2] << 8;    [[fallthrough]];
        case 2:  a += (stlUInt32)sKey[1] << 16;   [[fallthrough]];
        case 1:  a += (stlUInt32)sKey[0] << 24;   break;
        default: break;
    }

    // The order of these steps is part of the hash value, since each uses the word changed just
    // before it. Changing a step or a rotation count changes every hash, which matters wherever
    // values are kept or compared between builds.
    c ^= b; c -= stlRotateLeft32( b, 14 );
    a ^= c; a -= stlRotateLeft32( c, 11 );
    b ^= a; b -= stlRotateLeft32( a, 25 );
    c ^= b; c -= stlRotateLeft32( b, 16 );
    a ^= c; a -= stlRotateLeft32( c, 4 );
    b ^= a; b -= stlRotateLeft32( a, 14 );
    c ^= b; c -= stlRotateLeft32( b, 24 );

    return c;
}
