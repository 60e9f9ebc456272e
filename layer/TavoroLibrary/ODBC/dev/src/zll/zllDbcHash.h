/*
 * zllDbcHash.h: the process-wide hash of named connections (XA opens with
 * a CONN_NAME), created with the first environment, destroyed with the last.
 */
#ifndef _ZLL_DBC_HASH_H_
#define _ZLL_DBC_HASH_H_ 1

#include <zlDef.h>

#define ZLL_DBC_NAME_HASH_BUCKET_COUNT  127

extern stlStaticHash * gDbcNameHash;
extern zllLock         gDbcNameCas;

stlStatus zllInitializeDbcHash( stlErrorStack * aErrorStack );
stlStatus zllFinalizeDbcHash( stlErrorStack * aErrorStack );

/*
 * A connection is in the hash exactly while mConnName is set: the name is
 * set only by a named xa_open, and zllReleaseDbcName (disconnect, free)
 * takes it out before the text goes back.
 */
stlStatus zllSetDbcName( zlcDbc * aDbc, const stlChar * aName, stlErrorStack * aErrorStack );
/* *aIsDuplicate: another connection holds the name; the name is not added then. */
stlStatus zllAddDbcToNameHash( zlcDbc * aDbc, stlBool * aIsDuplicate, stlErrorStack * aErrorStack );
stlStatus zllRemoveDbcFromNameHash( zlcDbc * aDbc, stlErrorStack * aErrorStack );
stlStatus zllFindDbcFromNameHash( zlcDbc ** aDbc, const stlChar * aName, stlErrorStack * aErrorStack );
void      zllReleaseDbcName( zlcDbc * aDbc );

/* Hash callbacks: a key is the address of a connection's name pointer. */
stlUInt32 zllHashDbcNameByValueFunc( void * aKey, stlUInt32 aBucketCount );
stlUInt32 zllHashDbcNameByPtrFunc( void * aKey, stlUInt32 aBucketCount );
stlInt32  zllCompareDbcNameFunc( void * aKeyA, void * aKeyB );

#endif /* _ZLL_DBC_HASH_H_ */
