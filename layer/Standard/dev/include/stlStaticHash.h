/*
 * stlStaticHash.h: hash table with a fixed number of buckets whose
 * elements carry their own links; the table allocates nothing per element.
 */
#ifndef _STL_STATIC_HASH_H_
#define _STL_STATIC_HASH_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlSpinLock.h>

#define STL_STATIC_HASH_MODE_NOLOCK      0  /* no locking */
#define STL_STATIC_HASH_MODE_HASHLOCK    1  /* one lock for the table */
#define STL_STATIC_HASH_MODE_BUCKETLOCK  2  /* one lock per bucket */

/* The link an element embeds; both point at elements, NULL ends the list. */
typedef struct stlStaticHashLink
{
    void * mNext;
    void * mPrev;
} stlStaticHashLink;

typedef struct stlStaticHashBucket
{
    void        * mFirst;
    void        * mLast;
    stlUInt16     mLinkOffset;
    stlSpinLock * mLock;
} stlStaticHashBucket;

/* Header of the table's block; the buckets and then the lock words follow. */
typedef struct stlStaticHash
{
    stlUInt16     mBucketCount;
    stlUInt8      mLockMode;
    stlUInt16     mLinkOffset;
    stlUInt16     mKeyOffset;
    stlSpinLock * mTableLock;
} stlStaticHash;

/* Bucket index below aBucketCount for the key at aKey. */
typedef stlUInt32 (*stlStaticHashHashingFunc)( void * aKey, stlUInt32 aBucketCount );

/* 0 when the two keys are equal. */
typedef stlInt32 (*stlStaticHashCompareFunc)( void * aKeyA, void * aKeyB );

stlStatus stlCreateStaticHash( stlStaticHash ** aHash,
                               stlUInt16        aBucketCount,
                               stlUInt16        aLinkOffset,
                               stlUInt16        aKeyOffset,
                               stlUInt8         aLockMode,
                               stlErrorStack  * aErrorStack );

stlStatus stlDestroyStaticHash( stlStaticHash ** aHash, stlErrorStack * aErrorStack );

stlStatus stlInsertStaticHash( stlStaticHash            * aHash,
                               stlStaticHashHashingFunc   aHashFunc,
                               void                     * aElement );

stlStatus stlInsertUniqueStaticHash( stlStaticHash            * aHash,
                                     stlStaticHashHashingFunc   aHashFunc,
                                     stlStaticHashCompareFunc   aCompareFunc,
                                     void                     * aElement,
                                     stlBool                  * aIsDuplicate );

stlStatus stlFindStaticHash( stlStaticHash            * aHash,
                             stlStaticHashHashingFunc   aHashFunc,
                             stlStaticHashCompareFunc   aCompareFunc,
                             void                     * aKey,
                             void                    ** aElement );

stlStatus stlRemoveStaticHash( stlStaticHash            * aHash,
                               stlStaticHashHashingFunc   aHashFunc,
                               void                     * aElement );

stlStatus stlGetFirstStaticHashItem( stlStaticHash  * aHash,
                                     stlUInt32      * aBucketIdx,
                                     void          ** aElement );

stlStatus stlGetNextStaticHashItem( stlStaticHash  * aHash,
                                    stlUInt32      * aBucketIdx,
                                    void          ** aElement );

stlUInt32 stlGetHashValueString( const stlChar * aString );

#endif /* _STL_STATIC_HASH_H_ */
