/*
 * stlSpinLock.h: the layer's only lock, a 32-bit word taken by
 * compare-and-swap, with a bounded busy phase, naps and yields.
 */
#ifndef _STL_SPIN_LOCK_H_
#define _STL_SPIN_LOCK_H_ 1

#include <stlDef.h>
#include <stlError.h>

typedef stlInt32 stlSpinLock;

#define STL_SPINLOCK_STATUS_INIT    0
#define STL_SPINLOCK_STATUS_LOCKED  1

/* Process-wide tuning defaults: tries between naps, naps between yields. */
#define STL_SPINLOCK_DEFAULT_MAX_SPIN_COUNT       1000
#define STL_SPINLOCK_DEFAULT_MAX_BUSY_WAIT_COUNT  50

void stlInitSpinLock( stlSpinLock * aSpinLock );

/* aSpinCount (may be NULL) receives the spins charged while waiting. */
void stlAcquireSpinLock( stlSpinLock * aSpinLock, stlUInt64 * aSpinCount );

/* One attempt; on failure *aIsAcquired is false and the spin count 1. */
void stlTrySpinLock( stlSpinLock * aSpinLock, stlBool * aIsAcquired, stlUInt64 * aSpinCount );

void stlReleaseSpinLock( stlSpinLock * aSpinLock );

void stlFinSpinLock( stlSpinLock * aSpinLock );

void     stlSetMaxSpinCount( stlInt32 aMaxSpinCount );
stlInt32 stlGetMaxSpinCount( void );
void     stlSetMaxBusyWaitCount( stlInt32 aMaxBusyWaitCount );

/* Holds a spin lock for the lifetime of a scope, so every exit releases it. */
class stlSpinLockGuard
{
public:
    explicit stlSpinLockGuard( stlSpinLock * aSpinLock, stlUInt64 * aSpinCount = NULL )
        : mSpinLock( aSpinLock )
    {
        stlAcquireSpinLock( mSpinLock, aSpinCount );
    }

    ~stlSpinLockGuard()
    {
        stlReleaseSpinLock( mSpinLock );
    }

    stlSpinLockGuard( const stlSpinLockGuard & ) = delete;
    stlSpinLockGuard & operator=( const stlSpinLockGuard & ) = delete;

private:
    stlSpinLock * mSpinLock;
};

#endif /* _STL_SPIN_LOCK_H_ */
