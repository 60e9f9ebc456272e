/*
 * stoDso.cpp: loading shared libraries and finding their symbols.
 *
 * The loader's own error text becomes the detail of the pushed entry; the
 * loader keeps that text per thread, so the calls may run on any thread.
 */
#include <dlfcn.h>
#include <sto.h>

stlStatus stoOpenLibrary( const stlChar * aLibraryPath,
                          stlDsoHandle  * aLibraryHandle,
                          stlErrorStack * aErrorStack )
{
    /* a null handle after a failure lets a later call try again */
    *aLibraryHandle = dlopen( aLibraryPath, RTLD_LAZY );

    STL_TRY_THROW( *aLibraryHandle != NULL, RAMP_ERR_OPEN );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OPEN )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_OPEN_LIBRARY,
                      dlerror(),
                      aErrorStack,
                      aLibraryPath );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stoGetSymbol( stlDsoHandle      aLibraryHandle,
                        const stlChar   * aSymbolName,
                        stlDsoSymHandle * aSymbolAddr,
                        stlErrorStack   * aErrorStack )
{
    /* clear a stale text so that a null symbol value reads as no detail */
    (void)dlerror();

    *aSymbolAddr = dlsym( aLibraryHandle, aSymbolName );

    STL_TRY_THROW( *aSymbolAddr != NULL, RAMP_ERR_SYMBOL );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SYMBOL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_GET_SYMBOL_ADDRESS,
                      dlerror(),
                      aErrorStack,
                      aSymbolName );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stoCloseLibrary( stlDsoHandle aLibraryHandle, stlErrorStack * aErrorStack )
{
    /* the loader crashes on a null handle (the one a failed open leaves) */
    STL_TRY_THROW( aLibraryHandle != NULL, RAMP_ERR_NULL_HANDLE );

    STL_TRY_THROW( dlclose( aLibraryHandle ) == 0, RAMP_ERR_CLOSE );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NULL_HANDLE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_CLOSE_LIBRARY,
                      NULL,
                      aErrorStack );
    }
    STL_CATCH( RAMP_ERR_CLOSE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_CLOSE_LIBRARY,
                      dlerror(),
                      aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
