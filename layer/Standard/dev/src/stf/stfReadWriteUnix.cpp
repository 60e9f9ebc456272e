/*
 * stfReadWriteUnix.cpp: reads and writes on descriptors.
 */
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <stlErrorCode.h>
#include <stf.h>

namespace
{

stlStatus stfWriteAll( stlFile       * aFile,
                       const stlChar * aBuffer,
                       stlSize         aBytes,
                       stlSize       * aWrittenBytes,
                       const stlChar * aFunctionName,
                       stlErrorStack * aErrorStack )
{
    stlSize  sWritten = 0;
    stlSsize sResult;
    stlInt32 sErrNo = 0;

    while( sWritten < aBytes )
    {
        sResult = write( aFile->mFileDesc, aBuffer + sWritten, aBytes - sWritten );
        if( sResult < 0 )
        {
            if( errno == EINTR )
            {
                continue;
            }
            sErrNo = errno;
            STL_THROW( RAMP_ERR_WRITE );
        }
        sWritten += (stlSize)sResult;
    }

    if( aWrittenBytes != NULL )
    {
        *aWrittenBytes = sWritten;
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WRITE )
    {
        if( aWrittenBytes != NULL )
        {
            *aWrittenBytes = sWritten;
        }
        if( aErrorStack != NULL )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT,
                          ( sErrNo == ENOSPC ) ? STL_ERRCODE_DISK_FULL : STL_ERRCODE_WRITE_FILE,
                          NULL,
                          aErrorStack );
            steSetSystemError( sErrNo, aFunctionName, aErrorStack );
        }
    }
    STL_FINISH;
    return STL_FAILURE;
}

} /* namespace */

stlStatus stfWrite( stlFile       * aFile,
                    const void    * aBuffer,
                    stlSize         aBytes,
                    stlSize       * aWrittenBytes,
                    stlErrorStack * aErrorStack )
{
    return stfWriteAll( aFile, (const stlChar *)aBuffer, aBytes, aWrittenBytes, "stfWrite", aErrorStack );
}

stlStatus stfPutString( const stlChar * aString,
                        stlFile       * aFile,
                        stlErrorStack * aErrorStack )
{
    return stfWriteAll( aFile, aString, strlen( aString ), NULL, "stfPutString", aErrorStack );
}
