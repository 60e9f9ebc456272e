/*
 * stxThread.cpp: threads, their attributes, once-only code and affinity.
 *
 * A thread's exit status lives in its stlThread record, written by the
 * thread itself (stlExitThread) or by its canceller, and read by the joiner.
 */
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <stx.h>

#if defined( __SANITIZE_ADDRESS__ )
#include <sanitizer/asan_interface.h>
#endif

namespace
{

#if defined( __SANITIZE_ADDRESS__ )
/*
 * A thread that is cancelled or calls pthread_exit leaves by unwinding, which
 * does not clear the address sanitizer's marks on the frames it drops; the
 * thread's own teardown then runs over those addresses and is reported.
 * Clearing the dead part of the stack when the thread function is left keeps
 * the report for real faults only.
 */
class stxStackUnpoisoner
{
public:
    // Being a destructor, it runs both when the thread function returns and when pthread_exit or a
    // cancellation unwinds the stack.
    ~stxStackUnpoisoner()
    {
        pthread_attr_t sAttr;
        void         * sBottom = NULL;
        size_t         sSize   = 0;

        // If the stack bounds cannot be had, the marks simply stay; this is no reason to fail the
        // thread.
        if( pthread_getattr_np( pthread_self(), &sAttr ) != 0 )
        {
            return;
        }
        if( pthread_attr_getstack( &sAttr, &sBottom, &sSize ) == 0 )
        {
            // The stack grows downwards, so everything from its bottom up to this frame is no
            // longer in use. With the bottom at 0x1000 and the frame at 0x5000, 0x4000 bytes are
            // cleared; frames above keep their marks.
            stlChar * sFrame = (stlChar *)__builtin_frame_address( 0 );
            __asan_unpoison_memory_region( sBottom, (size_t)( sFrame - (stlChar *)sBottom ) );
        }
        (void)pthread_attr_destroy( &sAttr );
    }
};
#endif

// Start routine of the threads made by stxCreateThread. The thread function's own return value is
// dropped: one that returns 5 without calling stxExitThread is joined with status 0.
void * stxThreadMain( void * aArg )
{
    stlThread * sThread = (stlThread *)aArg;

#if defined( __SANITIZE_ADDRESS__ )
    // Declared before the thread function is called, so that it is still alive to be destroyed
    // when that function is left.
    stxStackUnpoisoner sUnpoisoner;
#endif

    (void)sThread->mThreadFunc( sThread, sThread->mArgs );

    return NULL;
}

}  // namespace

stlStatus stxInitThreadAttr( stlThreadAttr * aAttr, stlErrorStack * aErrorStack )
{
    // The pthread calls return their error number instead of setting errno, hence sRc is what gets
    // reported throughout.
    stlInt32 sRc = pthread_attr_init( &aAttr->mAttr );

    STL_TRY_THROW( sRc == 0, RAMP_ERR_ATTR );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ATTR )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SET_THREAD_ATTRIBUTE, NULL, aErrorStack );
        steSetSystemError( sRc, "stxInitThreadAttr", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// aAttr must have been through stxInitThreadAttr. Sizes below the system's minimum are refused,
// and the setting affects only threads created with aAttr afterwards.
stlStatus stxSetThreadAttrStackSize( stlThreadAttr * aAttr,
                                     stlSize         aStackSize,
                                     stlErrorStack * aErrorStack )
{
    stlInt32 sRc = pthread_attr_setstacksize( &aAttr->mAttr, aStackSize );

    STL_TRY_THROW( sRc == 0, RAMP_ERR_ATTR );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ATTR )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SET_THREAD_ATTRIBUTE, NULL, aErrorStack );
        steSetSystemError( sRc, "stxSetThreadAttrStackSize", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// The new thread works on aThread itself, not on a copy, so the record must stay valid until the
// thread has been joined or no longer uses it.
stlStatus stxCreateThread( stlThread     * aThread,
                           stlThreadAttr * aAttr,
                           stlThreadFunc   aThreadFunc,
                           void          * aArgs,
                           stlErrorStack * aErrorStack )
{
    stlInt32 sRc;

    /* everything the new thread reads is in place before it starts */
    aThread->mThreadFunc = aThreadFunc;
    aThread->mArgs       = aArgs;
    // This is the status a joiner sees if neither stxExitThread nor stxCancelThread stores
    // another.
    aThread->mExitStatus = 0;
    aThread->mProcID     = (stlInt32)getpid();

    // The handle is stored by this call while the new thread may already be running, so that
    // thread should get its own handle from stxThreadSelfHandle, not from the record.
    sRc = pthread_create( &aThread->mHandle,
                          ( aAttr == NULL ) ? NULL : &aAttr->mAttr,
                          stxThreadMain,
                          aThread );

    // Tested before the general check, which would also catch EAGAIN and report a lack of threads
    // or memory as a plain creation error.
    STL_TRY_THROW( sRc != EAGAIN, RAMP_ERR_RESOURCE );
    STL_TRY_THROW( sRc == 0, RAMP_ERR_CREATE );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_RESOURCE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INSUFFICIENT_RESOURCE, NULL, aErrorStack );
        steSetSystemError( sRc, "stxCreateThread", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_CREATE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_CREATE_THREAD, NULL, aErrorStack );
        steSetSystemError( sRc, "stxCreateThread", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Waits for the thread to end and only then reads the status from the record, so what the thread
// stored last is visible. On failure aExitStatus is not written. A thread may be joined once, and
// not after stxDetachThread.
stlStatus stxJoinThread( stlThread * aThread, stlInt32 * aExitStatus, stlErrorStack * aErrorStack )
{
    void   * sResult = NULL;
    stlInt32 sRc     = pthread_join( aThread->mHandle, &sResult );

    STL_TRY_THROW( sRc == 0, RAMP_ERR_JOIN );

    *aExitStatus = aThread->mExitStatus;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_JOIN )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_JOIN_THREAD, NULL, aErrorStack );
        steSetSystemError( sRc, "stxJoinThread", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

void stxExitThread( stlThread * aThread, stlInt32 aStatus )
{
    // Stored before the exit because a joiner may read it as soon as the thread has ended. aThread
    // has to be the caller's own record: the calling thread is the one that ends.
    aThread->mExitStatus = aStatus;

    pthread_exit( NULL );
}

void stxNativeExitThread()
{
    pthread_exit( NULL );
}

// Only asks for the cancellation and does not wait; by default the target ends at its next
// cancellation point. If it reaches stxExitThread first, its own status replaces aStatus.
void stxCancelThread( stlThread * aThread, stlInt32 aStatus )
{
    aThread->mExitStatus = aStatus;

    (void)pthread_cancel( aThread->mHandle );
}

stlStatus stxDetachThread( stlThreadHandle aHandle, stlErrorStack * aErrorStack )
{
    stlInt32 sRc = pthread_detach( aHandle );

    STL_TRY_THROW( sRc == 0, RAMP_ERR_DETACH );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_DETACH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_DETACH_THREAD, NULL, aErrorStack );
        steSetSystemError( sRc, "stxDetachThread", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Fills just the two fields that stxIsEqualThread compares; the function, argument and exit status
// are left as they were.
void stxThreadSelf( stlThread * aThread )
{
    aThread->mHandle = pthread_self();
    aThread->mProcID = (stlInt32)getpid();
}

stlBool stxIsEqualThread( const stlThread * aLeft, const stlThread * aRight )
{
    // Handles identify threads only within one process, and a forked child can hold the same
    // handle value as its parent. Equal handles with process ids 100 and 200 are therefore
    // different threads.
    return ( ( pthread_equal( aLeft->mHandle, aRight->mHandle ) != 0 ) &&
             ( aLeft->mProcID == aRight->mProcID ) ) ? STL_TRUE : STL_FALSE;
}

stlThreadHandle stxThreadSelfHandle()
{
    return pthread_self();
}

stlBool stxIsEqualThreadHandle( stlThreadHandle aLeft, stlThreadHandle aRight )
{
    return ( pthread_equal( aLeft, aRight ) != 0 ) ? STL_TRUE : STL_FALSE;
}

void stxYieldThread()
{
    (void)sched_yield();
}

// To be done once, before any thread uses aOnce; resetting it later would let the function run
// again.
void stxInitThreadOnce( stlThreadOnce * aOnce )
{
    *aOnce = PTHREAD_ONCE_INIT;
}

stlStatus stxSetThreadOnce( stlThreadOnce * aOnce,
                            void         (* aFunc)(),
                            stlErrorStack * aErrorStack )
{
    // Of several threads arriving together one runs aFunc, and the others wait until it has
    // finished. aFunc takes and returns nothing, so a failure inside it has to be passed on
    // through shared data.
    stlInt32 sRc = pthread_once( aOnce, aFunc );

    STL_TRY_THROW( sRc == 0, RAMP_ERR_ONCE );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ONCE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_THREAD_ONCE, NULL, aErrorStack );
        steSetSystemError( sRc, "stxSetThreadOnce", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stxSetThreadAffinity( stlThreadHandle   aHandle,
                                stlSize           aCpuSetSize,
                                const stlCpuSet * aCpuSet,
                                stlErrorStack   * aErrorStack )
{
    stlInt32 sRc = pthread_setaffinity_np( aHandle, aCpuSetSize, aCpuSet );

    // Separated from other errors because it points to the caller's set, for instance one without
    // a CPU the thread may use.
    STL_TRY_THROW( sRc != EINVAL, RAMP_ERR_INVALID );
    STL_TRY_THROW( sRc == 0, RAMP_ERR_AFFINITY );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
        steSetSystemError( sRc, "stxSetThreadAffinity", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_AFFINITY )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SET_THREAD_AFFINITY, NULL, aErrorStack );
        steSetSystemError( sRc, "stxSetThreadAffinity", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
