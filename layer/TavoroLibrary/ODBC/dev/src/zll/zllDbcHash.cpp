/*
 * zllDbcHash.cpp: the named-connection hash.
 */
#include <zlDef.h>
#include <zllDbcHash.h>

stlStaticHash * gDbcNameHash = NULL;
zllLock         gDbcNameCas = ZLL_LOCK_FREE;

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

stlStatus zllFinalizeDbcHash( stlErrorStack * aErrorStack )
{
    zllLockGuard sGuard( &gDbcNameCas );

    if( gDbcNameHash == NULL )
    {
        return STL_SUCCESS;
    }

    return stlDestroyStaticHash( &gDbcNameHash, aErrorStack );
}

stlUInt32 zllHashDbcNameByValueFunc( void * aKey, stlUInt32 aBucketCount )
{
    const stlChar * sName = *(const stlChar **)aKey;

    return stlGetHashValueString( ( sName == NULL ) ? "" : sName ) % aBucketCount;
}

stlUInt32 zllHashDbcNameByPtrFunc( void * aKey, stlUInt32 aBucketCount )
{
    return zllHashDbcNameByValueFunc( aKey, aBucketCount );
}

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
