/*
 * Spin lock: mutual exclusion, try, spin accounting, tuning and misuse.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <stl.h>

namespace
{

/* Puts the process-wide tuning back after a test changed it. */
class SpinLockTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The tuning outlives the test that set it. A round size of 7 left behind would break
        // TuningChangesTheRoundSize, which expects to find 1000 when it starts.
        stlSetMaxSpinCount( STL_SPINLOCK_DEFAULT_MAX_SPIN_COUNT );
        stlSetMaxBusyWaitCount( STL_SPINLOCK_DEFAULT_MAX_BUSY_WAIT_COUNT );
    }
};

TEST_F( SpinLockTest, EightThreadsCountExactlyUnderTheLock )
{
    const stlInt32 sThreadCount = 8;
    const stlInt64 sIncrements = 100000;
    stlSpinLock    sLock;
    stlInt64       sCounter = 0;   /* plain memory: only the lock orders it */
    std::vector<std::thread> sThreads;

    stlInitSpinLock( &sLock );

    for( stlInt32 t = 0; t < sThreadCount; t++ )
    {
        sThreads.emplace_back( [&]()
        {
            for( stlInt64 i = 0; i < sIncrements; i++ )
            {
                stlAcquireSpinLock( &sLock, NULL );
                // Load and store are separate steps. Two threads inside together would both write
                // the same value, and the total would fall below 8 * 100000 = 800000.
                sCounter = sCounter + 1;
                stlReleaseSpinLock( &sLock );
            }
        } );
    }

    for( std::thread & sThread : sThreads )
    {
        sThread.join();
    }

    EXPECT_EQ( sCounter, sThreadCount * sIncrements );
    // The joins come first, so no thread can still hold the lock. It has to read as free here
    // because stlFinSpinLock asserts that state.
    EXPECT_EQ( sLock, STL_SPINLOCK_STATUS_INIT );
    stlFinSpinLock( &sLock );
}

TEST_F( SpinLockTest, TryLockSucceedsOnFreeLockAndFailsAtOnceOnHeldLock )
{
    stlSpinLock sLock;
    stlBool     sAcquired = STL_FALSE;
    // 99 is a value no call below should give, so an unwritten count shows up.
    stlUInt64   sSpinCount = 99;

    stlInitSpinLock( &sLock );
    EXPECT_EQ( sLock, STL_SPINLOCK_STATUS_INIT );

    stlTrySpinLock( &sLock, &sAcquired, &sSpinCount );
    EXPECT_EQ( sAcquired, STL_TRUE );
    EXPECT_EQ( sSpinCount, 0u );
    EXPECT_EQ( sLock, STL_SPINLOCK_STATUS_LOCKED );

    stlTrySpinLock( &sLock, &sAcquired, &sSpinCount );
    EXPECT_EQ( sAcquired, STL_FALSE );
    // One failed try is charged as one spin, and the lock word keeps its value.
    EXPECT_EQ( sSpinCount, 1u );
    EXPECT_EQ( sLock, STL_SPINLOCK_STATUS_LOCKED );

    stlTrySpinLock( &sLock, &sAcquired, NULL );
    EXPECT_EQ( sAcquired, STL_FALSE );

    stlReleaseSpinLock( &sLock );
    EXPECT_EQ( sLock, STL_SPINLOCK_STATUS_INIT );
}

TEST_F( SpinLockTest, UncontendedAcquireReportsZeroSpins )
{
    stlSpinLock sLock;
    stlUInt64   sSpinCount = 99;

    stlInitSpinLock( &sLock );
    stlAcquireSpinLock( &sLock, &sSpinCount );
    EXPECT_EQ( sSpinCount, 0u );
    stlReleaseSpinLock( &sLock );
}

/* Holds the lock while another thread waits for it; gives that thread's spin count. */
stlUInt64 spinCountWhileHeld( std::chrono::milliseconds aHold )
{
    stlSpinLock       sLock;
    stlUInt64         sSpinCount = 0;
    std::atomic<bool> sStarted( false );

    stlInitSpinLock( &sLock );
    stlAcquireSpinLock( &sLock, NULL );

    std::thread sWaiter( [&]()
    {
        // The flag goes up just before the acquire. The holder's sleep covers the short gap until
        // the waiter is really spinning.
        sStarted = true;
        stlAcquireSpinLock( &sLock, &sSpinCount );
        stlReleaseSpinLock( &sLock );
    } );

    // Without this wait a slow thread start could use up the hold time. The waiter would then find
    // the lock free and report 0 spins.
    while( !sStarted )
    {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for( aHold );
    stlReleaseSpinLock( &sLock );
    // The join orders the waiter's write of sSpinCount before the read below, and keeps the locals
    // it captured by reference alive until it is done.
    sWaiter.join();

    return sSpinCount;
}

TEST_F( SpinLockTest, WaitingChargesWholeRoundsOfTheMaximumSpinCount )
{
    stlUInt64 sSpinCount = spinCountWhileHeld( std::chrono::milliseconds( 50 ) );

    EXPECT_GT( sSpinCount, 0u );
    EXPECT_EQ( sSpinCount % 1000, 0u );
}

TEST_F( SpinLockTest, TuningChangesTheRoundSize )
{
    EXPECT_EQ( stlGetMaxSpinCount(), 1000 );

    stlSetMaxSpinCount( 7 );
    stlSetMaxBusyWaitCount( 0 );     /* yield at every round */
    EXPECT_EQ( stlGetMaxSpinCount(), 7 );

    stlUInt64 sSpinCount = spinCountWhileHeld( std::chrono::milliseconds( 20 ) );
    EXPECT_GT( sSpinCount, 0u );
    // 1000 leaves 6 when divided by 7, so a single round of the default size would not pass here.
    EXPECT_EQ( sSpinCount % 7, 0u );
}

TEST_F( SpinLockTest, MaximumSpinCountBelowOneIsTakenAsOne )
{
    // Each pair is the value set and the value read back.
    const stlInt32 sCases[][2] = { { 0, 1 }, { -5, 1 }, { 1, 1 }, { 2, 2 } };

    for( const auto & sCase : sCases )
    {
        stlSetMaxSpinCount( sCase[0] );
        EXPECT_EQ( stlGetMaxSpinCount(), sCase[1] );
    }

    /* with rounds of one try the waiter still gets the lock */
    stlSetMaxSpinCount( 0 );
    EXPECT_GT( spinCountWhileHeld( std::chrono::milliseconds( 5 ) ), 0u );
}

TEST_F( SpinLockTest, GuardReleasesAtTheEndOfItsScope )
{
    stlSpinLock sLock;

    stlInitSpinLock( &sLock );
    {
        // The inner block makes the guard's destructor run before the last check.
        stlSpinLockGuard sGuard( &sLock );
        EXPECT_EQ( sLock, STL_SPINLOCK_STATUS_LOCKED );
    }
    EXPECT_EQ( sLock, STL_SPINLOCK_STATUS_INIT );
}

TEST( SpinLockDeathTest, ReleasingAFreeLockEndsTheProcess )
{
    GTEST_FLAG_SET( death_test_style, "threadsafe" );

    // The expected text is a regular expression, so the parentheses of the assertion message are
    // escaped.
    EXPECT_DEATH(
        {
            stlSpinLock sLock;
            stlInitSpinLock( &sLock );
            stlReleaseSpinLock( &sLock );
        },
        "ASSERT\\(sRetVal == STL_SPINLOCK_STATUS_LOCKED\\)" );
}

TEST( SpinLockDeathTest, FinalisingAHeldLockEndsTheProcess )
{
    GTEST_FLAG_SET( death_test_style, "threadsafe" );

    EXPECT_DEATH(
        {
            stlSpinLock sLock;
            stlInitSpinLock( &sLock );
            stlAcquireSpinLock( &sLock, NULL );
            stlFinSpinLock( &sLock );
        },
        "ASSERT\\(\\*aSpinLock == STL_SPINLOCK_STATUS_INIT\\)" );
}

} // namespace
