/*
 * stfReadWriteUnix.cpp: reads, writes, lines, positioning and flushing on
 * descriptors.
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

stlStatus stfPutCharacter( stlChar aChar, stlFile * aFile, stlErrorStack * aErrorStack )
{
    return stfWriteAll( aFile, &aChar, 1, NULL, "stfPutCharacter", aErrorStack );
}

stlStatus stfRead( stlFile       * aFile,
                   void          * aBuffer,
                   stlSize         aBytes,
                   stlSize       * aReadBytes,
                   stlErrorStack * aErrorStack )
{
    stlChar * sBuffer = (stlChar *)aBuffer;
    stlSize   sRead   = 0;
    stlSsize  sResult;
    stlInt32  sErrNo  = 0;

    while( sRead < aBytes )
    {
        sResult = read( aFile->mFileDesc, sBuffer + sRead, aBytes - sRead );
        if( sResult < 0 )
        {
            if( errno == EINTR )
            {
                continue;
            }
            sErrNo = errno;
            /* what came before the error is a good partial read */
            STL_TRY_THROW( sRead > 0, RAMP_ERR_READ );
            break;
        }
        if( sResult == 0 )
        {
            STL_TRY_THROW( ( sRead > 0 ) || ( aBytes == 0 ), RAMP_ERR_EOF );
            break;
        }
        sRead += (stlSize)sResult;
    }

    if( aReadBytes != NULL )
    {
        *aReadBytes = sRead;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_EOF )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_READ )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ( sErrNo == EBADF ) ? STL_ERRCODE_INVALID_FILE_DESCRIPTOR : STL_ERRCODE_READ_FILE,
                      NULL,
                      aErrorStack );
        steSetSystemError( sErrNo, "stfRead", aErrorStack );
    }
    STL_FINISH;

    if( aReadBytes != NULL )
    {
        *aReadBytes = 0;
    }

    return STL_FAILURE;
}

stlStatus stfGetCharacter( stlChar       * aChar,
                           stlFile       * aFile,
                           stlSize       * aReadBytes,
                           stlErrorStack * aErrorStack )
{
    return stfRead( aFile, aChar, 1, aReadBytes, aErrorStack );
}

stlStatus stfGetString( stlChar       * aBuffer,
                        stlInt32        aSize,
                        stlFile       * aFile,
                        stlErrorStack * aErrorStack )
{
    stlInt32 sLength = 0;
    stlChar  sChar   = 0;

    if( aSize <= 0 )
    {
        return STL_SUCCESS;
    }

    while( sLength < aSize - 1 )
    {
        if( stfRead( aFile, &sChar, 1, NULL, aErrorStack ) != STL_SUCCESS )
        {
            /* the end of the file ends a line that has begun */
            STL_TRY( ( sLength > 0 ) && ( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF ) );
            (void)stlPopError( aErrorStack );
            break;
        }

        aBuffer[sLength++] = sChar;
        if( sChar == '\n' )
        {
            break;
        }
    }

    aBuffer[sLength] = '\0';

    return STL_SUCCESS;

    STL_FINISH;

    aBuffer[sLength] = '\0';

    return STL_FAILURE;
}

stlStatus stfSeek( stlFile       * aFile,
                   stlInt32        aWhere,
                   stlInt64      * aOffset,
                   stlErrorStack * aErrorStack )
{
    off_t    sOffset;
    stlInt32 sWhence;
    stlInt32 sErrNo;

    switch( aWhere )
    {
        case STL_FSEEK_SET: sWhence = SEEK_SET; break;
        case STL_FSEEK_CUR: sWhence = SEEK_CUR; break;
        case STL_FSEEK_END: sWhence = SEEK_END; break;
        default:            sWhence = -1;       break;   /* the system refuses it */
    }

    sOffset = lseek( aFile->mFileDesc, (off_t)*aOffset, sWhence );
    if( sOffset < 0 )
    {
        sErrNo = errno;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SEEK_FILE, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfSeek", aErrorStack );
        return STL_FAILURE;
    }

    *aOffset = (stlInt64)sOffset;

    return STL_SUCCESS;
}

stlStatus stfTruncate( stlFile * aFile, stlInt64 aLength, stlErrorStack * aErrorStack )
{
    stlInt64 sOffset = aLength;
    stlInt32 sResult;
    stlInt32 sErrNo;

    do
    {
        sResult = ftruncate( aFile->mFileDesc, (off_t)aLength );
    } while( ( sResult != 0 ) && ( errno == EINTR ) );

    if( sResult != 0 )
    {
        sErrNo = errno;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_TRUNCATE_FILE, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfTruncate", aErrorStack );
        return STL_FAILURE;
    }

    return stfSeek( aFile, STL_FSEEK_SET, &sOffset, aErrorStack );
}

stlStatus stfSync( stlFile * aFile, stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;

    if( fsync( aFile->mFileDesc ) != 0 )
    {
        sErrNo = errno;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_SYNC_FILE, NULL, aErrorStack );
        steSetSystemError( sErrNo, "stfSync", aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}
