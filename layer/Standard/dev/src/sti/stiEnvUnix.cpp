/*
 * stiEnvUnix.cpp: environment variables.
 *
 * Reading while another thread sets a variable is the caller's concern.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sti.h>

// Wraps getenv and setenv so that the outcome comes back as a status, with details on the error
// stack. Both work on the process environment, so a value set by stiSetEnv is what a later
// stiGetEnv copies out. An unset name counts as success with *aIsFound false, so callers must test
// both results.
stlStatus stiGetEnv( stlChar       * aValue,
                     stlInt32        aValueSize,
                     const stlChar * aName,
                     stlBool       * aIsFound,
                     stlErrorStack * aErrorStack )
{
    const stlChar * sValue  = NULL;
    stlSize         sLength = 0;

    *aIsFound = STL_FALSE;

    sValue = getenv( aName );
    if( sValue == NULL )
    {
        return STL_SUCCESS;
    }

    sLength = strlen( sValue );
    // The terminator needs room too: a 7-character value needs aValueSize 8. Testing the sign
    // first keeps a negative size from being cast to a huge stlSize.
    STL_TRY_THROW( ( aValueSize > 0 ) && ( sLength < (stlSize)aValueSize ),
                   RAMP_ERR_TRUNCATION );

    memcpy( aValue, sValue, sLength + 1 );
    *aIsFound = STL_TRUE;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TRUNCATION )
    {
        // Keeps the first aValueSize - 1 characters, terminated, while *aIsFound stays false.
        if( aValueSize > 0 )
        {
            memcpy( aValue, sValue, (stlSize)aValueSize - 1 );
            aValue[aValueSize - 1] = '\0';
        }
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_TRUNCATION, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stiSetEnv( const stlChar * aName,
                     const stlChar * aValue,
                     stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo = 0;

    // The last argument makes setenv replace an existing value.
    if( setenv( aName, aValue, 1 ) != 0 )
    {
        // Saved at once, since later calls may change errno.
        sErrNo = errno;
        STL_TRY_THROW( sErrNo != ENOMEM, RAMP_ERR_NOMEM );
        STL_THROW( RAMP_ERR_INVALID );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOMEM )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stiSetEnv", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stiSetEnv", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stiDelEnv( const stlChar * aName, stlErrorStack * aErrorStack )
{
    (void)aName;
    (void)aErrorStack;

    STL_ASSERT( !"removing an environment variable is not supported" );

    return STL_FAILURE;
}
