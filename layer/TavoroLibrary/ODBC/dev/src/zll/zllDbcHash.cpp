/*
 * zllDbcHash.cpp: the named-connection hash.
 */
#include <zlDef.h>
#include <zllDbcHash.h>

stlStaticHash * gDbcNameHash = NULL;
zllLock         gDbcNameCas = ZLL_LOCK_FREE;

// May be called repeatedly: the test for an existing hash and its creation both follow the guard
// on gDbcNameCas, so two threads cannot each create one. The two offsets tell the hash where a
// zlcDbc keeps its link and its key.
stlStatus zllInitializeDbcHash( stlErrorStack * aErrorStack )
{
    zllLockGuard sGuard( &gDbcNameCas );

    if( gDbcNameHash != NULL )
    {
        return STL_SUCCESS;
    }

    return stlCreateStaticHash( &gDbcNameHash,
                                ZLL_DBC_NAME_HASH_BUCKET_COUNT,
                                STL_OFFSETOF( zlcDbc, mNameHashLink ),
                                STL_OFFSETOF( zlcDbc, mConnName ),
                                STL_STATIC_HASH_MODE_BUCKETLOCK,
                                aErrorStack );
}

// A hash that was never created, or is already gone, counts as success.
stlStatus zllFinalizeDbcHash( stlErrorStack * aErrorStack )
{
    zllLockGuard sGuard( &gDbcNameCas );

    if( gDbcNameHash == NULL )
    {
        return STL_SUCCESS;
    }

    return stlDestroyStaticHash( &gDbcNameHash, aErrorStack );
}

// The key is dereferenced once to reach the text. A NULL name is replaced by a literal before
// hashing, and the remainder keeps the result below aBucketCount.
stlUInt32 zllHashDbcNameByValueFunc( void * aKey, stlUInt32 aBucketCount )
{
    const stlChar * sName = *(const stlChar **)aKey;

    return stlGetHashValueString( ( sName == NULL ) ? "" : sName ) % aBucketCount;
}

// Must give the same bucket as the by-value form, or a name inserted through one could not be
// found through the other.
stlUInt32 zllHashDbcNameByPtrFunc( void * aKey, stlUInt32 aBucketCount )
{
    return zllHashDbcNameByValueFunc( aKey, aBucketCount );
}

// Two NULL names are equal, and a single NULL gives 1 on whichever side it stands, so the result
// serves as a test for equality and not for order.
stlInt32 zllCompareDbcNameFunc( void * aKeyA, void * aKeyB )
{
    const stlChar * sNameA = *(const stlChar **)aKeyA;
    const stlChar * sNameB = *(const stlChar **)aKeyB;

    if( ( sNameA == NULL ) || ( sNameB == NULL ) )
    {
        return ( sNameA == sNameB ) ? 0 : 1;
    }

    return stlStrcmp( sNameA, sNameB );
}

// Keeps a heap copy, terminator included, so the caller's text need not outlive the call. The
// connection must not hold a name yet; zllReleaseDbcName frees the copy.
stlStatus zllSetDbcName( zlcDbc * aDbc, const stlChar * aName, stlErrorStack * aErrorStack )
{
    stlInt64  sLength = stlStrlen( aName );
    stlChar * sName = NULL;

    STL_TRY( stlAllocHeap( (void **)&sName, (stlInt32)( sLength + 1 ), aErrorStack ) == STL_SUCCESS );
    stlMemmove( sName, aName, sLength + 1 );

    STL_DASSERT( aDbc->mConnName == NULL );
    aDbc->mConnName = sName;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* One look and one insert under the bucket's lock: two opens of one name cannot both get in. */
stlStatus zllAddDbcToNameHash( zlcDbc * aDbc, stlBool * aIsDuplicate, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    return stlInsertUniqueStaticHash( gDbcNameHash,
                                      zllHashDbcNameByPtrFunc,
                                      zllCompareDbcNameFunc,
                                      aDbc,
                                      aIsDuplicate );
}

stlStatus zllRemoveDbcFromNameHash( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    return stlRemoveStaticHash( gDbcNameHash, zllHashDbcNameByPtrFunc, aDbc );
}

// The address of a local pointer is passed because the callbacks expect the address of a name
// pointer, as in a connection.
stlStatus zllFindDbcFromNameHash( zlcDbc ** aDbc, const stlChar * aName, stlErrorStack * aErrorStack )
{
    const stlChar * sKey = aName;

    (void)aErrorStack;

    return stlFindStaticHash( gDbcNameHash,
                              zllHashDbcNameByValueFunc,
                              zllCompareDbcNameFunc,
                              (void *)&sKey,
                              (void **)aDbc );
}

void zllReleaseDbcName( zlcDbc * aDbc )
{
    stlErrorStack sErrorStack;

    if( aDbc->mConnName == NULL )
    {
        return;
    }

    // The entry is removed while the name is still readable, since hashing and comparing follow
    // mConnName. The errors go to a local stack and are dropped; the text is freed in either case.
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( gDbcNameHash != NULL )
    {
        STL_IGNORE( zllRemoveDbcFromNameHash( aDbc, &sErrorStack ) );
    }

    stlFreeHeap( aDbc->mConnName );
    // Makes a second call return at the top, and lets zllSetDbcName give the connection a new
    // name.
    aDbc->mConnName = NULL;
}
