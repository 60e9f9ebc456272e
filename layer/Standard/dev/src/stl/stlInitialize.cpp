/*
 * stlInitialize.cpp: once-per-process set-up, the layers' initialised
 * flags, and process exit.
 *
 * Meant for start-up and shut-down on one thread: nothing here locks.
 */
#include <csignal>
#include <cstdlib>
#include <stlInitialize.h>
#include <ste.h>
#include <steFatal.h>

const stlChar * const gLayerString[STL_LAYER_MAX] =
{
    "NULL",
    "STANDARD",
    "DATATYPE",
    "COMMUNICAION",
    "KERNEL",
    "SERVER_COMMUNICATION",
    "STORAGE_MANAGER",
    "EXECUTION_LIBRARY",
    "CLUSTER",
    "QUERY_PROCESSOR",
    "PSM_PROCESSOR",
    "SESSION_MANAGER",
    "SERVER_LIBRARY",
    "TAVORO_LIBRARY",
    "TAVORO_TOOL",
    "VELLUMBASE_LIBRARY",
    "VELLUMBASE_TOOL",
};

stlInt32 gStlInitialized = 0;
stlBool  gStlProcessInitialized[STL_LAYER_MAX];

stlStatus stlInitialize()
{
    /* the reason of a failure is not reported: the stack stays here */
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( gStlInitialized != 0 )
    {
        return STL_SUCCESS;
    }

    if( gStlProcessInitialized[STL_LAYER_STANDARD] == STL_TRUE )
    {
        gStlInitialized = 1;
        return STL_SUCCESS;
    }

    gStlFatalHandler = steDefaultFatalHandler;

    /*
     * The locale is left alone: it belongs to the program, and a library
     * (the driver starts this layer with its first environment) must not
     * change it under the application's other threads.
     */

    STL_TRY( steInstallFatalSignalHandler( SIGABRT, &sErrorStack ) == STL_SUCCESS );
    STL_TRY( steInstallFatalSignalHandler( SIGSEGV, &sErrorStack ) == STL_SUCCESS );
    STL_TRY( steInstallFatalSignalHandler( SIGFPE, &sErrorStack ) == STL_SUCCESS );
    STL_TRY( steInstallFatalSignalHandler( SIGILL, &sErrorStack ) == STL_SUCCESS );
    STL_TRY( steInstallFatalSignalHandler( SIGBUS, &sErrorStack ) == STL_SUCCESS );

    STL_TRY( stlSetSignalHandler( SIGTSTP, STL_SIGNAL_IGNORE, NULL, &sErrorStack ) == STL_SUCCESS );
    STL_TRY( stlSetSignalHandler( SIGPIPE, STL_SIGNAL_IGNORE, NULL, &sErrorStack ) == STL_SUCCESS );

    /* only a complete set-up counts: a failed one is tried again by the next call */
    gStlProcessInitialized[STL_LAYER_STANDARD] = STL_TRUE;
    gStlInitialized = 1;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stlTerminate()
{
    if( gStlInitialized > 0 )
    {
        gStlInitialized--;
    }

    return STL_SUCCESS;
}

void stlSetProcessInitialized( stlInt32 aLayer )
{
    if( ( aLayer >= 0 ) && ( aLayer < STL_LAYER_MAX ) )
    {
        gStlProcessInitialized[aLayer] = STL_TRUE;
    }
}

stlBool stlGetProcessInitialized( stlInt32 aLayer )
{
    if( ( aLayer >= 0 ) && ( aLayer < STL_LAYER_MAX ) )
    {
        return gStlProcessInitialized[aLayer];
    }

    return STL_FALSE;
}

stlSignalExFunc stlGetOriginalSegvHandler()
{
    return steGetPreviousSignalHandler( SIGSEGV );
}

stlStatus stlAtExit( void (* aFunc)() )
{
    return ( atexit( aFunc ) == 0 ) ? STL_SUCCESS : STL_FAILURE;
}

void stlExit( stlInt32 aStatus )
{
    exit( aStatus );
}
