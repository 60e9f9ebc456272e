/*
 * cmlStaticArea.cpp: loading and saving the 80-byte record that describes
 * a running server's shared memory area, kept in "conf/shmstatic_info"
 * under a data directory.
 */
#include <cmpProtocol.h>

// Keeps a fixed-size record in a file so that it can be written by one call and read back by
// another. Both directions first turn the caller's directory into the same full path, then open,
// transfer and close the file. A flag tells the failure path whether the file is still open, so
// that it is closed exactly once. The record itself is treated as plain bytes and its content is
// not examined.
#define CML_DIRECTORY_BUFFER_SIZE  1024
// Larger than the directory buffer, so that a directory of up to 1023 characters still leaves room
// for the slash, the file name and the terminator.
#define CML_FILE_PATH_BUFFER_SIZE  1152

/* The file's path from the caller's directory, relative ones under VELLUMBASE_DATA. */
static stlStatus cmlGetStaticAreaFilePath( const stlChar * aDirectory,
                                           stlChar       * aFilePath,
                                           stlErrorStack * aErrorStack )
{
    stlChar sDataDir[CML_DIRECTORY_BUFFER_SIZE];
    stlChar sDirectory[CML_DIRECTORY_BUFFER_SIZE];
    stlBool sIsFound = STL_FALSE;
    stlSize sLength;

    // A path that starts with a slash is taken as it is, and the environment variable is not even
    // looked up.
    if( ( aDirectory != NULL ) && ( aDirectory[0] == '/' ) )
    {
        stlStrncpy( sDirectory, aDirectory, CML_DIRECTORY_BUFFER_SIZE );
    }
    else
    {
        STL_TRY( stlGetEnv( sDataDir,
                            CML_DIRECTORY_BUFFER_SIZE,
                            CML_DATA_DIRECTORY_ENV,
                            &sIsFound,
                            aErrorStack ) == STL_SUCCESS );
        // Without the variable a relative, empty or null directory has nothing to start from, so
        // it is an error.
        STL_TRY_THROW( sIsFound == STL_TRUE, RAMP_ERR_DATA_DIRECTORY );

        // Null and empty both mean the data directory itself. With a data directory of "/data",
        // "db1" gives "/data/db1".
        if( ( aDirectory == NULL ) || ( aDirectory[0] == '\0' ) )
        {
            stlStrncpy( sDirectory, sDataDir, CML_DIRECTORY_BUFFER_SIZE );
        }
        else
        {
            stlSnprintf( sDirectory, CML_DIRECTORY_BUFFER_SIZE, "%s/%s", sDataDir, aDirectory );
        }
    }

    sLength = stlStrlen( sDirectory );
    // One trailing separator is dropped to avoid a double one in the path: "/data/" becomes
    // "/data", then "/data/conf/shmstatic_info". The length test keeps the index from going below
    // zero.
    if( ( sLength > 0 ) && ( ( sDirectory[sLength - 1] == '/' ) || ( sDirectory[sLength - 1] == '\\' ) ) )
    {
        sDirectory[sLength - 1] = '\0';
    }

    stlSnprintf( aFilePath, CML_FILE_PATH_BUFFER_SIZE, "%s/%s", sDirectory, CML_STATIC_AREA_FILE_NAME );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_DATA_DIRECTORY )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      CML_ERRCODE_INVALID_DATA_DIRECTORY,
                      NULL,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Fills aRecord, which must have room for CML_STATIC_AREA_INFO_SIZE bytes. Its content counts only
// on success, since a short read may already have changed part of it.
stlStatus cmlLoadStaticAreaInfo( const stlChar * aDirectory, void * aRecord, stlErrorStack * aErrorStack )
{
    stlChar sFilePath[CML_FILE_PATH_BUFFER_SIZE];
    stlFile sFile;
    stlBool sIsExist  = STL_FALSE;
    stlBool sIsOpened = STL_FALSE;
    stlSize sReadSize = 0;

    STL_TRY( cmlGetStaticAreaFilePath( aDirectory, sFilePath, aErrorStack ) == STL_SUCCESS );

    STL_TRY( stlExistFile( sFilePath, &sIsExist, aErrorStack ) == STL_SUCCESS );
    // A missing file gets the same attach error, with the path, as one that cannot be opened or
    // read.
    STL_TRY_THROW( sIsExist == STL_TRUE, RAMP_ERR_ACCESS );

    STL_TRY_THROW( stlOpenFile( &sFile,
                                sFilePath,
                                STL_FOPEN_READ,
                                STL_FPERM_OS_DEFAULT,
                                aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_ACCESS );
    sIsOpened = STL_TRUE;

    STL_TRY_THROW( stlReadFile( &sFile,
                                aRecord,
                                CML_STATIC_AREA_INFO_SIZE,
                                &sReadSize,
                                aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_ACCESS );
    /* a record cut short describes no area */
    STL_TRY_THROW( sReadSize == CML_STATIC_AREA_INFO_SIZE, RAMP_ERR_SHORT );

    // Cleared before the close, so that a failing close does not lead to a second one under
    // STL_FINISH.
    sIsOpened = STL_FALSE;
    STL_TRY_THROW( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS, RAMP_ERR_ACCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SHORT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      CML_ERRCODE_ATTACH_STATIC_AREA,
                      "the file holds fewer bytes than the record",
                      aErrorStack,
                      sFilePath );
    }

    STL_CATCH( RAMP_ERR_ACCESS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      CML_ERRCODE_ATTACH_STATIC_AREA,
                      NULL,
                      aErrorStack,
                      sFilePath );
    }

    STL_FINISH;

    if( sIsOpened == STL_TRUE )
    {
        STL_IGNORE( stlCloseFile( &sFile, aErrorStack ) );
    }

    return STL_FAILURE;
}

stlStatus cmlSaveStaticAreaInfo( const stlChar * aDirectory,
                                 const void    * aRecord,
                                 stlErrorStack * aErrorStack )
{
    stlChar sFilePath[CML_FILE_PATH_BUFFER_SIZE];
    stlFile sFile;
    stlBool sIsOpened = STL_FALSE;

    STL_TRY( cmlGetStaticAreaFilePath( aDirectory, sFilePath, aErrorStack ) == STL_SUCCESS );

    // Truncation removes what an earlier save left. If writing then fails the file can be short,
    // which the loader detects by its size check.
    STL_TRY( stlOpenFile( &sFile,
                          sFilePath,
                          STL_FOPEN_WRITE | STL_FOPEN_CREATE | STL_FOPEN_TRUNCATE,
                          STL_FPERM_OS_DEFAULT,
                          aErrorStack ) == STL_SUCCESS );
    sIsOpened = STL_TRUE;

    STL_TRY( stlWriteFile( &sFile, aRecord, CML_STATIC_AREA_INFO_SIZE, NULL, aErrorStack ) == STL_SUCCESS );
    // Synced before the close, so that success is reported only after the sync has succeeded.
    STL_TRY( stlSyncFile( &sFile, aErrorStack ) == STL_SUCCESS );

    sIsOpened = STL_FALSE;
    STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    if( sIsOpened == STL_TRUE )
    {
        STL_IGNORE( stlCloseFile( &sFile, aErrorStack ) );
    }

    return STL_FAILURE;
}
