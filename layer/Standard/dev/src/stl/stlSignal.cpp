/*
 * stlSignal.cpp: public entries of the process module (signals).
 */
#include <stl.h>
#include <stx.h>

// Forwards the signal calls of the public interface to the stx functions, which do the work and
// whose status is returned. The calls cover installing handlers, blocking and unblocking signals,
// finding the process a signal came from, and aborting. Nothing is remembered here, so a caller
// who wants to restore a handler must keep the old one it was given.
stlStatus stlSetSignalHandler( stlInt32        aSignalNo,
                               stlSignalFunc   aNewFunc,
                               stlSignalFunc * aOldFunc,
                               stlErrorStack * aErrorStack )
{
    return stxSetSignalHandler( aSignalNo, aNewFunc, aOldFunc, aErrorStack );
}

// Uses a different handler type from stlSetSignalHandler, so a handler saved from this call has to
// be restored through this call too.
stlStatus stlSetSignalHandlerEx( stlInt32          aSignalNo,
                                 stlSignalExFunc   aNewFunc,
                                 stlSignalExFunc * aOldFunc,
                                 stlErrorStack   * aErrorStack )
{
    return stxSetSignalHandlerEx( aSignalNo, aNewFunc, aOldFunc, aErrorStack );
}

stlStatus stlBlockSignal( stlInt32 aSignalNo, stlErrorStack * aErrorStack )
{
    return stxBlockSignal( aSignalNo, aErrorStack );
}

stlStatus stlUnblockSignal( stlInt32 aSignalNo, stlErrorStack * aErrorStack )
{
    return stxUnblockSignal( aSignalNo, aErrorStack );
}

stlStatus stlBlockControllableSignals( stlInt32 aExceptSignalNo, stlErrorStack * aErrorStack )
{
    return stxBlockControllableSignals( aExceptSignalNo, aErrorStack );
}

stlStatus stlUnblockControllableSignals( stlInt32 aExceptSignalNo, stlErrorStack * aErrorStack )
{
    return stxUnblockControllableSignals( aExceptSignalNo, aErrorStack );
}

// Takes an array with its count, where stlBlockSignal takes one number by value.
stlStatus stlBlockThreadSignals( const stlInt32 * aSignalNo,
                                 stlInt32         aSignalCount,
                                 stlErrorStack  * aErrorStack )
{
    return stxBlockThreadSignals( aSignalNo, aSignalCount, aErrorStack );
}

stlStatus stlUnblockThreadSignals( const stlInt32 * aSignalNo,
                                   stlInt32         aSignalCount,
                                   stlErrorStack  * aErrorStack )
{
    return stxUnblockThreadSignals( aSignalNo, aSignalCount, aErrorStack );
}

// Unlike stlBlockControllableSignals, this has no parameter for a signal to leave out.
stlStatus stlBlockControllableThreadSignals( stlErrorStack * aErrorStack )
{
    return stxBlockControllableThreadSignals( aErrorStack );
}

stlStatus stlUnblockControllableThreadSignals( stlErrorStack * aErrorStack )
{
    return stxUnblockControllableThreadSignals( aErrorStack );
}

stlStatus stlBlockRealtimeThreadSignals( stlErrorStack * aErrorStack )
{
    return stxBlockRealtimeThreadSignals( aErrorStack );
}

stlStatus stlUnblockRealtimeThreadSignals( stlErrorStack * aErrorStack )
{
    return stxUnblockRealtimeThreadSignals( aErrorStack );
}

stlStatus stlGetSignalOriginProcess( void          * aSigInfo,
                                     stlInt32      * aProcID,
                                     stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // This stx call yields no status, so the function reports STL_SUCCESS whatever aSigInfo holds,
    // and the error stack is never written.
    stxGetSignalOriginProcess( aSigInfo, aProcID );

    return STL_SUCCESS;
}

void stlAbort()
{
    stxAbort();
}
