/*
 * zllLock.cpp: the driver's spin locks.
 */
#include <zlDef.h>

// Waiters retry one atomic swap of the lock word from free to locked, yielding the thread between
// tries in zllAcquireLock and only pausing the CPU in zllAcquireBusyLock. The acquire order pairs
// with the release store, so a new holder sees the last one's writes. A holder that acquires again
// spins forever.
static stlBool zllTryLock( zllLock * aLock )
{
    // Set afresh for each try, since a failed exchange overwrites it with the value found.
    stlInt32 sExpected = ZLL_LOCK_FREE;

    return __atomic_compare_exchange_n( aLock,
                                        &sExpected,
                                        ZLL_LOCK_LOCKED,
                                        STL_FALSE,
                                        __ATOMIC_ACQUIRE,
                                        __ATOMIC_RELAXED ) ? STL_TRUE : STL_FALSE;
}

void zllAcquireLock( zllLock * aLock )
{
    while( zllTryLock( aLock ) == STL_FALSE )
    {
        stlYieldThread();
    }
}

void zllAcquireBusyLock( zllLock * aLock )
{
    while( zllTryLock( aLock ) == STL_FALSE )
    {
        __builtin_ia32_pause();
    }
}

void zllReleaseLock( zllLock * aLock )
{
    __atomic_store_n( aLock, ZLL_LOCK_FREE, __ATOMIC_RELEASE );
}
