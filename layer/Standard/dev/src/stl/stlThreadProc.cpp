/*
 * stlThreadProc.cpp: public entries of the process module (processes and
 * threads).
 */
#include <stl.h>
#include <stx.h>

/*
 * Processes
 */
stlStatus stlForkProc( stlProc * aProc, stlBool * aIsChild, stlErrorStack * aErrorStack )
{
    // The status and the error stack go through unchanged, as in the other entries here that
    // return the result of their stx call directly.
    return stxForkProc( aProc, aIsChild, aErrorStack );
}

stlStatus stlExecuteProc( const stlChar * aPath,
                          stlChar * const aArgv[],
                          stlErrorStack * aErrorStack )
{
    return stxExecuteProc( aPath, aArgv, aErrorStack );
}

stlStatus stlCreateProc( const stlChar * aPath,
                         stlChar * const aArgv[],
                         stlInt32      * aExitStatus,
                         stlErrorStack * aErrorStack )
{
    // This layer keeps no record of the process. The path, the argument vector and the status
    // pointer are passed on as given.
    return stxCreateProc( aPath, aArgv, aExitStatus, aErrorStack );
}

stlStatus stlWaitProc( stlProc * aProc, stlInt32 * aExitStatus, stlErrorStack * aErrorStack )
{
    return stxWaitProc( aProc, aExitStatus, aErrorStack );
}

stlStatus stlWaitAnyProc( stlInt32 * aExitStatus, stlErrorStack * aErrorStack )
{
    return stxWaitAnyProc( aExitStatus, aErrorStack );
}

stlBool stlIsActiveProc( stlProc aProc )
{
    return stxIsActiveProc( aProc );
}

stlBool stlIsEqualProc( stlProc aLeft, stlProc aRight )
{
    // Decided here without a call to stx: only mProcID counts, whatever else the structures hold.
    // Since systems reuse process IDs, equal values taken at different times need not mean the
    // same process.
    return ( aLeft.mProcID == aRight.mProcID ) ? STL_TRUE : STL_FALSE;
}

stlStatus stlGetCurrentProc( stlProc * aProc, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // This call hands no status back to this entry, so success is returned in every case and the
    // error stack stays untouched. stlGetParentProc and stlThreadSelf follow the same pattern.
    stxGetCurrentProc( aProc );

    return STL_SUCCESS;
}

stlStatus stlGetParentProc( stlProc * aProc, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    stxGetParentProc( aProc );

    return STL_SUCCESS;
}

void stlExitProc( stlInt32 aStatus )
{
    stxExitProc( aStatus );
}

stlStatus stlGetProcName( stlProc         aProc,
                          stlChar       * aName,
                          stlInt32        aNameSize,
                          stlErrorStack * aErrorStack )
{
    return stxGetProcName( aProc, aName, aNameSize, aErrorStack );
}

// The error stack stands before aCount because the variable arguments must follow the last named
// parameter. aCount has to match the number of arguments passed after it, as a variadic function
// cannot find that out itself.
stlStatus stlHideArgument( stlInt32        aArgc,
                           stlChar       * aArgv[],
                           stlErrorStack * aErrorStack,
                           stlInt32        aCount,
                           ... )
{
    va_list sIndexes;

    (void)aErrorStack;

    va_start( sIndexes, aCount );
    // The list is handed over whole and not read here. After the callee has taken values from it,
    // its state is unspecified, so va_end is the only use left.
    stxHideArgument( aArgc, aArgv, aCount, sIndexes );
    va_end( sIndexes );

    return STL_SUCCESS;
}

stlStatus stlKillProc( stlProc aProc, stlInt32 aSignalNo, stlErrorStack * aErrorStack )
{
    return stxKillProc( aProc, aSignalNo, aErrorStack );
}

/*
 * Threads
 */
stlStatus stlInitThreadAttr( stlThreadAttr * aAttr, stlErrorStack * aErrorStack )
{
    return stxInitThreadAttr( aAttr, aErrorStack );
}

// Works on attributes already set up by stlInitThreadAttr, and has to come before the
// stlCreateThread call that should use the size.
stlStatus stlSetThreadAttrStackSize( stlThreadAttr * aAttr,
                                     stlSize         aStackSize,
                                     stlErrorStack * aErrorStack )
{
    return stxSetThreadAttrStackSize( aAttr, aStackSize, aErrorStack );
}

stlStatus stlCreateThread( stlThread     * aThread,
                           stlThreadAttr * aAttr,
                           stlThreadFunc   aThreadFunc,
                           void          * aArgs,
                           stlErrorStack * aErrorStack )
{
    // aArgs is passed as a bare pointer and nothing is copied at this level, so an argument on the
    // creator's stack must not go out of scope while the new thread may still read it.
    return stxCreateThread( aThread, aAttr, aThreadFunc, aArgs, aErrorStack );
}

stlStatus stlJoinThread( stlThread * aThread, stlInt32 * aExitStatus, stlErrorStack * aErrorStack )
{
    return stxJoinThread( aThread, aExitStatus, aErrorStack );
}

void stlExitThread( stlThread * aThread, stlInt32 aStatus )
{
    stxExitThread( aThread, aStatus );
}

// Unlike stlExitThread, this takes neither a thread object nor a status, so there is no exit value
// to pass on.
void stlNativeExitThread()
{
    stxNativeExitThread();
}

void stlCancelThread( stlThread * aThread, stlInt32 aStatus )
{
    stxCancelThread( aThread, aStatus );
}

// Takes the bare handle instead of an stlThread. This is the type stlThreadSelfHandle returns, so
// a thread can name itself without having its thread object.
stlStatus stlDetachThread( stlThreadHandle aHandle, stlErrorStack * aErrorStack )
{
    return stxDetachThread( aHandle, aErrorStack );
}

stlStatus stlThreadSelf( stlThread * aThread, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    stxThreadSelf( aThread );

    return STL_SUCCESS;
}

stlBool stlIsEqualThread( const stlThread * aLeft, const stlThread * aRight )
{
    // The comparison is left to stx, in contrast to stlIsEqualProc, which compares a field itself.
    return stxIsEqualThread( aLeft, aRight );
}

stlThreadHandle stlThreadSelfHandle()
{
    return stxThreadSelfHandle();
}

stlBool stlIsEqualThreadHandle( stlThreadHandle aLeft, stlThreadHandle aRight )
{
    return stxIsEqualThreadHandle( aLeft, aRight );
}

void stlYieldThread()
{
    stxYieldThread();
}

// Prepares the control object and has to run before stlSetThreadOnce gets it. The object must be
// shared by all threads that are to agree on the one run, so a local copy per thread would not do.
void stlInitThreadOnce( stlThreadOnce * aOnce )
{
    stxInitThreadOnce( aOnce );
}

stlStatus stlSetThreadOnce( stlThreadOnce * aOnce,
                            void         (* aFunc)(),
                            stlErrorStack * aErrorStack )
{
    // aFunc takes no argument and returns nothing, so it can only reach its data and leave its
    // result through variables with a wider scope.
    return stxSetThreadOnce( aOnce, aFunc, aErrorStack );
}

stlStatus stlSetThreadAffinity( stlThreadHandle   aHandle,
                                stlSize           aCpuSetSize,
                                const stlCpuSet * aCpuSet,
                                stlErrorStack   * aErrorStack )
{
    // The set is passed by pointer together with its size, and the two must describe the same
    // object, since nothing here checks one against the other.
    return stxSetThreadAffinity( aHandle, aCpuSetSize, aCpuSet, aErrorStack );
}
