/*
 * stlFilePath.cpp: the public functions for file status, existence, names
 * and paths.
 */
#include <cstring>
#include <stlErrorCode.h>
#include <stlFile.h>
#include <stlStrings.h>
#include <stf.h>

namespace
{

/* Longest merged text a failure names (with its NUL). */
constexpr stlInt32 STL_MERGED_PATH_REPORT_SIZE = 2048;

}  // namespace

stlStatus stlGetFileStatByName( stlFileInfo   * aFileInfo,
                                const stlChar * aPath,
                                stlInt32        aWanted,
                                stlErrorStack * aErrorStack )
{
    return stfGetStat( aFileInfo, aPath, aWanted, aErrorStack );
}

stlStatus stlGetFileStatByHandle( stlFileInfo   * aFileInfo,
                                  stlInt32        aWanted,
                                  stlFile       * aFile,
                                  stlErrorStack * aErrorStack )
{
    return stfGetFileInfo( aFileInfo, aWanted, aFile, aErrorStack );
}

// The answer comes back through aExist, so the status only tells whether the question could be
// answered.
stlStatus stlExistFile( const stlChar * aPath, stlBool * aExist, stlErrorStack * aErrorStack )
{
    return stfExist( aPath, aExist, aErrorStack );
}

stlStatus stlValidatePath( const stlChar * aPath, stlErrorStack * aErrorStack )
{
    return stfExistPath( aPath, aErrorStack );
}

stlStatus stlRemoveFile( const stlChar * aPath, stlErrorStack * aErrorStack )
{
    return stfRemove( aPath, aErrorStack );
}

stlStatus stlMakeTempDir( stlChar * aTemplate, stlErrorStack * aErrorStack )
{
    return stfMakeTempDir( aTemplate, aErrorStack );
}

stlStatus stlRemoveDir( const stlChar * aPath, stlErrorStack * aErrorStack )
{
    return stfRemoveDir( aPath, aErrorStack );
}

stlStatus stlLinkFile( const stlChar * aFromPath, const stlChar * aToPath, stlErrorStack * aErrorStack )
{
    return stfLink( aFromPath, aToPath, aErrorStack );
}

stlStatus stlGetCurFilePath( stlChar * aBuffer, stlInt32 aSize, stlErrorStack * aErrorStack )
{
    return stfGetCurFilePath( aBuffer, aSize, aErrorStack );
}

// Joins aBaseDir and aPath with "/", unless aPath is absolute and is taken as it stands. The
// buffer must hold STL_MAX_FILE_PATH_LENGTH + 1 bytes, because that constant and not aSize bounds
// what is written. With base "/data" and path "log/a" the result is "/data/log/a" and the length 5
// + 1 + 5 = 11.
stlStatus stlMergeAbsFilePath( const stlChar * aBaseDir,
                               const stlChar * aPath,
                               stlChar       * aMergedPath,
                               stlInt32        aSize,
                               stlInt32      * aMergedLength,
                               stlErrorStack * aErrorStack )
{
    stlChar  sPath[STL_MAX_FILE_PATH_LENGTH];
    stlChar  sReport[STL_MERGED_PATH_REPORT_SIZE];
    stlSize  sLength;

    (void)aSize;

    // An absolute path is copied without the trimming that a relative one gets, and aBaseDir is
    // not looked at.
    if( aPath[0] == '/' )
    {
        sLength = strlen( aPath );
        *aMergedLength = (stlInt32)STL_MIN( sLength, (stlSize)STL_INT32_MAX );
        // The length has been stored before this test, so a caller that gets the failure still
        // learns how long the path was. The limit leaves room for the NUL that the copy below
        // takes along.
        STL_TRY_THROW( sLength <= STL_MAX_FILE_PATH_LENGTH, RAMP_ERR_MERGED_TOO_LONG );
        memcpy( aMergedPath, aPath, sLength + 1 );
        return STL_SUCCESS;
    }

    // sPath has STL_MAX_FILE_PATH_LENGTH bytes, so a relative path must be shorter than that to
    // fit with its NUL. strnlen stops at the limit and does not walk a very long string. This
    // failure leaves aMergedLength unset.
    STL_TRY_THROW( strnlen( aPath, STL_MAX_FILE_PATH_LENGTH ) < STL_MAX_FILE_PATH_LENGTH,
                   RAMP_ERR_PATH_TOO_LONG );

    stlStrncpy( sPath, aPath, sizeof( sPath ) );
    // Trimming works in place, which is why it is done on the local copy and not on the caller's
    // constant string.
    stlTrimString( sPath );

    /* the length is known before joining: the out length is due also when too long */
    sLength = strlen( aBaseDir ) + 1 + strlen( sPath );
    *aMergedLength = (stlInt32)STL_MIN( sLength, (stlSize)STL_INT32_MAX );
    STL_TRY_THROW( sLength <= STL_MAX_FILE_PATH_LENGTH, RAMP_ERR_MERGED_TOO_LONG );

    (void)stlSnprintf( aMergedPath, STL_MAX_FILE_PATH_LENGTH + 1, "%s/%s", aBaseDir, sPath );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PATH_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, aPath );
    }
    STL_CATCH( RAMP_ERR_MERGED_TOO_LONG )
    {
        // sPath is filled only for a relative path, so the absolute case must report aPath itself.
        if( aPath[0] == '/' )
        {
            stlStrncpy( sReport, aPath, sizeof( sReport ) );
        }
        else
        {
            (void)stlSnprintf( sReport, sizeof( sReport ), "%s/%s", aBaseDir, sPath );
        }
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, sReport );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Keeps everything up to and including the last "/": "/home/a" gives "/home/", and "/a" gives "/".
// An empty path gives an empty string.
stlStatus stlExtractPath( const stlChar * aPath, stlChar * aDirPath, stlErrorStack * aErrorStack )
{
    /* the out buffer holds STL_MAX_FILE_PATH_LENGTH bytes: a longer path is read up to that */
    stlInt32 sLength = (stlInt32)strnlen( aPath, STL_MAX_FILE_PATH_LENGTH - 1 );
    stlInt32 sEnd    = 1;

    (void)aErrorStack;

    if( sLength > 1 )
    {
        /* from the end down to the second character; without a "/" the first character stays */
        for( stlInt32 i = sLength - 1; i >= 1; i-- )
        {
            if( aPath[i] == '/' )
            {
                // One past the slash, so the slash itself is part of the result.
                sEnd = i + 1;
                break;
            }
        }
    }
    else
    {
        // The length is 0 or 1 here, and the whole path is the result.
        sEnd = sLength;
    }

    // sEnd is at most STL_MAX_FILE_PATH_LENGTH - 1, which leaves the last byte of the out buffer
    // for the NUL.
    memcpy( aDirPath, aPath, (stlSize)sEnd );
    aDirPath[sEnd] = '\0';

    return STL_SUCCESS;
}
