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

// The common body of stfWrite, stfPutString and stfPutCharacter; aFunctionName puts the right
// caller in the error. It succeeds only when all the bytes are written, and a length of 0 succeeds
// without a system call.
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
        // write() may take fewer bytes than asked, on a pipe or a nearly full disk for instance.
        // If it takes 4 of 10 bytes, the next turn starts at aBuffer + 4 and asks for 6.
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
        // The count is given on failure too, so the caller can tell how much of the buffer went
        // out before the error.
        if( aWrittenBytes != NULL )
        {
            *aWrittenBytes = sWritten;
        }
        // With no error stack the failure shows only in the return value and in the written count.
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

/* One read(2), repeated after an interruption; -1 leaves the error in aErrNo. */
stlSsize stfReadOnce( stlFile * aFile, void * aBuffer, stlSize aBytes, stlInt32 * aErrNo )
{
    stlSsize sResult;

    do
    {
        sResult = read( aFile->mFileDesc, aBuffer, aBytes );
    } while( ( sResult < 0 ) && ( errno == EINTR ) );

    if( sResult < 0 )
    {
        *aErrNo = errno;
    }

    return sResult;
}

// Used for stfRead and stfReadLine alike, so the function name recorded is "stfRead" in both
// cases.
void stfPushReadError( stlInt32 aErrNo, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ( aErrNo == EBADF ) ? STL_ERRCODE_INVALID_FILE_DESCRIPTOR : STL_ERRCODE_READ_FILE,
                  NULL,
                  aErrorStack );
    steSetSystemError( aErrNo, "stfRead", aErrorStack );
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

// The terminating NUL is not written, and no newline is added.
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

// Reads until aBytes have come, the file ends or an error occurs. With 30 bytes left and 100 asked
// for, it succeeds with 30 in aReadBytes, and the next call fails with STL_ERRCODE_EOF. A caller
// that passes NULL for aReadBytes cannot notice a short read.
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
        sResult = stfReadOnce( aFile, sBuffer + sRead, aBytes - sRead, &sErrNo );
        if( sResult < 0 )
        {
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
        stfPushReadError( sErrNo, aErrorStack );
    }
    STL_FINISH;

    // Both errors are raised only while sRead is still 0, so 0 is the true count here.
    if( aReadBytes != NULL )
    {
        *aReadBytes = 0;
    }

    return STL_FAILURE;
}

// At the end of the file this fails with STL_ERRCODE_EOF, as stfRead does when nothing was read.
stlStatus stfGetCharacter( stlChar       * aChar,
                           stlFile       * aFile,
                           stlSize       * aReadBytes,
                           stlErrorStack * aErrorStack )
{
    return stfRead( aFile, aChar, 1, aReadBytes, aErrorStack );
}

// The reader keeps only pointers, so aFile and aBlock must outlive it. The unread bytes are those
// from mPos up to mEnd; equal values mean an empty block, which makes the first stfReadLine read.
void stfInitLineReader( stlLineReader * aReader,
                        stlFile       * aFile,
                        stlChar       * aBlock,
                        stlSize         aBlockSize )
{
    aReader->mFile      = aFile;
    aReader->mBlock     = aBlock;
    aReader->mBlockSize = aBlockSize;
    aReader->mPos       = 0;
    aReader->mEnd       = 0;
}

// Returns the line with its newline, always NUL-terminated when aSize is above 0. A longer line
// comes in pieces: with aSize 5, "abcdefg\n" gives "abcd" and then "efg\n", so a result without a
// newline is either a piece or the last line of the file. While a reader holds bytes, the file's
// own offset is ahead of the last line returned.
stlStatus stfReadLine( stlLineReader * aReader,
                       stlChar       * aBuffer,
                       stlInt32        aSize,
                       stlInt32      * aLength,
                       stlErrorStack * aErrorStack )
{
    stlInt32        sLength = 0;
    stlSsize        sResult;
    stlInt32        sErrNo  = 0;
    const stlChar * sStart;
    const stlChar * sNewLine;
    stlSize         sCount;

    // With no room even for the NUL, aBuffer is left alone and nothing is read.
    if( aSize <= 0 )
    {
        if( aLength != NULL )
        {
            *aLength = 0;
        }
        return STL_SUCCESS;
    }

    STL_ASSERT( ( aReader->mBlock != NULL ) && ( aReader->mBlockSize > 0 ) );

    // One place is kept for the NUL. An aSize of 1 never enters the loop and gives an empty string
    // with success.
    while( sLength < aSize - 1 )
    {
        /* a read only when the line needs more: a block of one byte never reads ahead */
        if( aReader->mPos == aReader->mEnd )
        {
            // The block is marked empty before the read, so after an error or the end of the file
            // the reader is still in a valid state and a later call simply reads again.
            aReader->mPos = 0;
            aReader->mEnd = 0;
            sResult = stfReadOnce( aReader->mFile, aReader->mBlock, aReader->mBlockSize, &sErrNo );
            STL_TRY_THROW( sResult >= 0, RAMP_ERR_READ );
            if( sResult == 0 )
            {
                /* the end of the file ends a line that has begun */
                STL_TRY_THROW( sLength > 0, RAMP_ERR_EOF );
                break;
            }
            aReader->mEnd = (stlSize)sResult;
        }

        sStart   = aReader->mBlock + aReader->mPos;
        // Limits the search to what the block holds and what the buffer can still take, so a
        // newline beyond the buffer's room is left for the next call.
        sCount   = STL_MIN( aReader->mEnd - aReader->mPos, (stlSize)( aSize - 1 - sLength ) );
        sNewLine = (const stlChar *)memchr( sStart, '\n', sCount );
        if( sNewLine != NULL )
        {
            // The 1 takes the newline along, so that it is consumed and does not start the next
            // line.
            sCount = (stlSize)( sNewLine - sStart ) + 1;
        }
        memcpy( aBuffer + sLength, sStart, sCount );
        sLength       += (stlInt32)sCount;
        aReader->mPos += sCount;

        if( sNewLine != NULL )
        {
            break;
        }
    }

    aBuffer[sLength] = '\0';
    if( aLength != NULL )
    {
        *aLength = sLength;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_EOF )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_READ )
    {
        stfPushReadError( sErrNo, aErrorStack );
    }
    STL_FINISH;

    // After a read error the part of the line that had arrived is still delivered, ended and
    // counted, though the status is STL_FAILURE. At the end of the file this gives an empty
    // string.
    aBuffer[sLength] = '\0';
    if( aLength != NULL )
    {
        *aLength = sLength;
    }

    return STL_FAILURE;
}

// Needed before the file is used other than through the reader, since its offset stands after the
// whole block. With mEnd 4096 and mPos 100 it moves back 3996 bytes, to just after the last byte
// handed out.
stlStatus stfGiveBackReadAhead( stlLineReader * aReader, stlErrorStack * aErrorStack )
{
    stlInt64 sOffset = -(stlInt64)( aReader->mEnd - aReader->mPos );

    // With nothing read ahead there is no seek, so a pipe works in that case; otherwise its seek
    // fails and the reader keeps its unread bytes.
    if( sOffset != 0 )
    {
        STL_TRY( stfSeek( aReader->mFile, STL_FSEEK_CUR, &sOffset, aErrorStack ) == STL_SUCCESS );
    }
    aReader->mPos = 0;
    aReader->mEnd = 0;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Each byte costs a system call, but the file can be mixed freely with stfRead and the other
// calls. For long input a stlLineReader with a larger block is cheaper.
stlStatus stfGetString( stlChar       * aBuffer,
                        stlInt32        aSize,
                        stlFile       * aFile,
                        stlErrorStack * aErrorStack )
{
    stlLineReader sReader;
    stlChar       sByte;

    /* a byte per read: nothing past the line leaves the file */
    stfInitLineReader( &sReader, aFile, &sByte, 1 );

    return stfReadLine( &sReader, aBuffer, aSize, NULL, aErrorStack );
}

// aOffset goes both ways: it brings the distance to move and, on success, takes the new position
// from the start of the file. Passing 0 with STL_FSEEK_CUR thus asks for the current position. On
// failure it keeps its value.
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

// Sets the length and then moves to the new end. A length beyond the present end extends the file
// with zero bytes.
stlStatus stfTruncate( stlFile * aFile, stlInt64 aLength, stlErrorStack * aErrorStack )
{
    // A copy, because stfSeek writes the resulting position through the pointer it is given.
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

    // ftruncate() does not move the offset. Left at 100 after cutting to 10 bytes, the next write
    // would leave a gap of zeros from 10 to 99. If this seek fails, the call fails although the
    // file has already been cut.
    return stfSeek( aFile, STL_FSEEK_SET, &sOffset, aErrorStack );
}

// A finished stfWrite only means that the system has taken the bytes; fsync() waits until the
// file's data and metadata are handed to the storage device.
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
