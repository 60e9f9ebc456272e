/*
 * stlSpinLock.cpp: compare-and-swap spin lock with naps and yields.
 */
#include <stlDef.h>
#include <stlError.h>
#include <stlTime.h>
#include <stlThreadProc.h>
#include <stlSpinLock.h>

/* Process-wide tuning, read by every waiter. */
static stlInt32 gStlMaxSpinCount     = STL_SPINLOCK_DEFAULT_MAX_SPIN_COUNT;
static stlInt32 gStlMaxBusyWaitCount = STL_SPINLOCK_DEFAULT_MAX_BUSY_WAIT_COUNT;

/* Full-barrier compare-and-swap; gives back the word's previous value. */
static inline stlInt32 stlCasSpinLock( stlSpinLock * aSpinLock, stlInt32 aOld, stlInt32 aNew )
{
    return __sync_val_compare_and_swap( aSpinLock, aOld, aNew );
}

void stlInitSpinLock( stlSpinLock * aSpinLock )
{
    __atomic_store_n( aSpinLock, STL_SPINLOCK_STATUS_INIT, __ATOMIC_SEQ_CST );
}

/*
 * Tries the word up to the maximum spin count times, then naps; after the
 * maximum busy-wait count of naps it yields the thread instead.  Each round
 * of failed tries charges the maximum spin count to the caller's count.
 */
void stlAcquireSpinLock( stlSpinLock * aSpinLock, stlUInt64 * aSpinCount )
{
    stlUInt64 sSpinCount = 0;
    stlInt32  sMaxSpinCount;
    stlInt32  sMaxBusyWaitCount;
    stlInt32  sSpin;
    stlInt32  sBusyWait;

    if( STL_EXPECT_TRUE( stlCasSpinLock( aSpinLock,
                                         STL_SPINLOCK_STATUS_INIT,
                                         STL_SPINLOCK_STATUS_LOCKED ) == STL_SPINLOCK_STATUS_INIT ) )
    {
        if( aSpinCount != NULL )
        {
            *aSpinCount = 0;
        }
        return;
    }

    sMaxSpinCount     = __atomic_load_n( &gStlMaxSpinCount, __ATOMIC_RELAXED );
    sMaxBusyWaitCount = __atomic_load_n( &gStlMaxBusyWaitCount, __ATOMIC_RELAXED );
    sSpin             = sMaxSpinCount;
    sBusyWait         = sMaxBusyWaitCount;

    while( 1 )
    {
        /* the first failed try was the fast path above */
        if( sSpin <= 1 )
        {
            sSpinCount += (stlUInt64)sMaxSpinCount;

            if( sBusyWait > 0 )
            {
                stlBusyWait();
                sBusyWait -= 1;
            }
            else
            {
                stlYieldThread();
                sBusyWait = sMaxBusyWaitCount;
            }

            sSpin = sMaxSpinCount;
        }
        else
        {
            sSpin -= 1;
            __builtin_ia32_pause();
        }

        /* read before the swap so that waiters do not bounce the line */
        if( ( __atomic_load_n( aSpinLock, __ATOMIC_RELAXED ) == STL_SPINLOCK_STATUS_INIT ) &&
            ( stlCasSpinLock( aSpinLock,
                              STL_SPINLOCK_STATUS_INIT,
                              STL_SPINLOCK_STATUS_LOCKED ) == STL_SPINLOCK_STATUS_INIT ) )
        {
            break;
        }
    }

    if( aSpinCount != NULL )
    {
        *aSpinCount = sSpinCount;
    }
}

void stlTrySpinLock( stlSpinLock * aSpinLock, stlBool * aIsAcquired, stlUInt64 * aSpinCount )
{
    if( stlCasSpinLock( aSpinLock,
                        STL_SPINLOCK_STATUS_INIT,
                        STL_SPINLOCK_STATUS_LOCKED ) == STL_SPINLOCK_STATUS_INIT )
    {
        *aIsAcquired = STL_TRUE;
        if( aSpinCount != NULL )
        {
            *aSpinCount = 0;
        }
    }
    else
    {
        *aIsAcquired = STL_FALSE;
        if( aSpinCount != NULL )
        {
            *aSpinCount = 1;
        }
    }
}

void stlReleaseSpinLock( stlSpinLock * aSpinLock )
{
    stlInt32 sRetVal;

    sRetVal = stlCasSpinLock( aSpinLock, STL_SPINLOCK_STATUS_LOCKED, STL_SPINLOCK_STATUS_INIT );

    STL_ASSERT( sRetVal == STL_SPINLOCK_STATUS_LOCKED );
}

void stlFinSpinLock( stlSpinLock * aSpinLock )
{
    STL_ASSERT( *aSpinLock == STL_SPINLOCK_STATUS_INIT );
}

/* A count below 1 would never reach a nap; it is taken as 1. */
void stlSetMaxSpinCount( stlInt32 aMaxSpinCount )
{
    __atomic_store_n( &gStlMaxSpinCount, STL_MAX( aMaxSpinCount, 1 ), __ATOMIC_RELAXED );
}

stlInt32 stlGetMaxSpinCount( void )
{
    return __atomic_load_n( &gStlMaxSpinCount, __ATOMIC_RELAXED );
}

void stlSetMaxBusyWaitCount( stlInt32 aMaxBusyWaitCount )
{
    __atomic_store_n( &gStlMaxBusyWaitCount, aMaxBusyWaitCount, __ATOMIC_RELAXED );
}
