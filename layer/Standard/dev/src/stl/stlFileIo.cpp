/*
 * stlFileIo.cpp: the public file functions for opening, reading, moving,
 * locking, copying and asynchronous writes; each enters the file module.
 */
#include <stlErrorCode.h>
#include <stlFile.h>
#include <stf.h>

// Puts the stf file functions behind stl names, passing arguments through and returning the stf
// status unchanged. Two places add something of their own. stlReadFile keeps a running total, so
// it can report how many bytes arrived even when it fails. stlCopyFile and stlAppendFile share
// stfTransferContents and differ in who chooses the target flags and the buffer. A stlFile is
// filled by the open, duplicate or pipe functions before the others can work on it.
stlStatus stlOpenFile( stlFile       * aFile,
                       const stlChar * aPath,
                       stlInt32        aFlags,
                       stlInt32        aPerms,
                       stlErrorStack * aErrorStack )
{
    return stfOpen( aFile, aPath, aFlags, aPerms, aErrorStack );
}

stlStatus stlCloseFile( stlFile * aFile, stlErrorStack * aErrorStack )
{
    return stfClose( aFile, aErrorStack );
}

stlStatus stlDuplicateFile( stlFile       * aNewFile,
                            stlFile       * aOldFile,
                            stlInt32        aKind,
                            stlErrorStack * aErrorStack )
{
    return stfDuplicate( aNewFile, aOldFile, aKind, aErrorStack );
}

stlStatus stlCreatePipe( stlFile * aReadFile, stlFile * aWriteFile, stlErrorStack * aErrorStack )
{
    return stfCreatePipe( aReadFile, aWriteFile, aErrorStack );
}

// Asks stfRead for the whole request and adds what arrived to sTotal. A request of zero bytes
// succeeds without touching the file. When stfRead fails before any byte has arrived, its error
// stays on the stack and the call fails, so a caller at the end of the file has to look at the
// error code to tell that case from a real fault.
stlStatus stlReadFile( stlFile       * aFile,
                       void          * aBuffer,
                       stlSize         aBytes,
                       stlSize       * aReadBytes,
                       stlErrorStack * aErrorStack )
{
    // The cast gives the buffer a type on which sBuffer + sTotal counts in bytes, which a void
    // pointer does not allow in C++.
    stlChar * sBuffer = (stlChar *)aBuffer;
    stlSize   sTotal  = 0;
    stlSize   sRead   = 0;

    /* a short read ends the loop: only the end of the file gives one */
    while( sTotal < aBytes )
    {
        if( stfRead( aFile, sBuffer + sTotal, aBytes - sTotal, &sRead, aErrorStack ) != STL_SUCCESS )
        {
            STL_TRY( ( sTotal > 0 ) && ( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF ) );
            (void)stlPopError( aErrorStack );
            break;
        }

        sTotal += sRead;
        // sTotal already includes sRead here, so taking sRead off again gives back the size this
        // call asked for. With aBytes 100 and 60 bytes read, sTotal is 60 and the test is 60 < 100
        // - 0, which ends the loop with 60 bytes reported and success.
        if( sRead < aBytes - ( sTotal - sRead ) )
        {
            break;
        }
    }

    // The count is optional: a caller that passes NULL cannot tell a short read from a full one,
    // since both return success.
    if( aReadBytes != NULL )
    {
        *aReadBytes = sTotal;
    }

    return STL_SUCCESS;

    STL_FINISH;

    // The count is stored on failure too, so the caller's variable holds a defined value on both
    // ways out.
    if( aReadBytes != NULL )
    {
        *aReadBytes = sTotal;
    }

    return STL_FAILURE;
}

stlStatus stlGetStringFile( stlChar       * aBuffer,
                            stlInt32        aSize,
                            stlFile       * aFile,
                            stlErrorStack * aErrorStack )
{
    return stfGetString( aBuffer, aSize, aFile, aErrorStack );
}

void stlInitLineReader( stlLineReader * aReader,
                        stlFile       * aFile,
                        stlChar       * aBlock,
                        stlSize         aBlockSize )
{
    stfInitLineReader( aReader, aFile, aBlock, aBlockSize );
}

// Works on a reader that stlInitLineReader has set up, and shares its state with
// stlGiveBackReadAhead. aSize is the size of aBuffer, and the length of the line comes back
// through aLength.
stlStatus stlReadLine( stlLineReader * aReader,
                       stlChar       * aBuffer,
                       stlInt32        aSize,
                       stlInt32      * aLength,
                       stlErrorStack * aErrorStack )
{
    return stfReadLine( aReader, aBuffer, aSize, aLength, aErrorStack );
}

stlStatus stlGiveBackReadAhead( stlLineReader * aReader, stlErrorStack * aErrorStack )
{
    return stfGiveBackReadAhead( aReader, aErrorStack );
}

stlStatus stlGetCharacterFile( stlChar       * aChar,
                               stlFile       * aFile,
                               stlSize       * aReadBytes,
                               stlErrorStack * aErrorStack )
{
    return stfGetCharacter( aChar, aFile, aReadBytes, aErrorStack );
}

stlStatus stlPutCharacterFile( stlChar aChar, stlFile * aFile, stlErrorStack * aErrorStack )
{
    return stfPutCharacter( aChar, aFile, aErrorStack );
}

stlStatus stlSeekFile( stlFile       * aFile,
                       stlInt32        aWhere,
                       stlInt64      * aOffset,
                       stlErrorStack * aErrorStack )
{
    return stfSeek( aFile, aWhere, aOffset, aErrorStack );
}

stlStatus stlTruncateFile( stlFile * aFile, stlInt64 aLength, stlErrorStack * aErrorStack )
{
    return stfTruncate( aFile, aLength, aErrorStack );
}

stlStatus stlSyncFile( stlFile * aFile, stlErrorStack * aErrorStack )
{
    return stfSync( aFile, aErrorStack );
}

stlStatus stlLockFile( stlFile * aFile, stlInt32 aLockType, stlErrorStack * aErrorStack )
{
    return stfLock( aFile, aLockType, aErrorStack );
}

stlStatus stlUnlockFile( stlFile * aFile, stlErrorStack * aErrorStack )
{
    return stfUnlock( aFile, aErrorStack );
}

// The caller decides how the target is opened and supplies the buffer for the transfer. The files
// are named by path, so no stlFile has to be open beforehand.
stlStatus stlCopyFile( const stlChar * aSourcePath,
                       const stlChar * aTargetPath,
                       stlInt32        aTargetFlags,
                       stlInt32        aTargetPerms,
                       stlChar       * aBuffer,
                       stlSize         aBufferSize,
                       stlErrorStack * aErrorStack )
{
    return stfTransferContents( aSourcePath,
                                aTargetPath,
                                aTargetFlags,
                                aTargetPerms,
                                aBuffer,
                                aBufferSize,
                                aErrorStack );
}

// Uses the same transfer as stlCopyFile with the open flags fixed: the target is created with
// aTargetPerms when it is missing, and otherwise grows at its end. The flags hold nothing that
// truncates, so adding such a flag here would lose the existing contents.
stlStatus stlAppendFile( const stlChar * aSourcePath,
                         const stlChar * aTargetPath,
                         stlInt32        aTargetPerms,
                         stlErrorStack * aErrorStack )
{
    // No buffer is offered to the transfer, hence the NULL with a size of 0; the two must be
    // changed together.
    return stfTransferContents( aSourcePath,
                                aTargetPath,
                                STL_FOPEN_WRITE | STL_FOPEN_CREATE | STL_FOPEN_APPEND,
                                aTargetPerms,
                                NULL,
                                0,
                                aErrorStack );
}

stlStatus stlAyncWriteFile( stlAioCb      * aAioCb,
                            stlFile       * aFile,
                            void          * aBuffer,
                            stlSize         aBytes,
                            stlInt64        aOffset,
                            stlErrorStack * aErrorStack )
{
    return stfAsyncWrite( aAioCb, aFile, aBuffer, aBytes, aOffset, aErrorStack );
}

// aRequestErrorStack and aErrorStack are separate arguments and must be handed on in this order;
// swapping them would still compile, because both have the same type.
stlStatus stlAsyncCompleteFile( stlAioCb      * aAioCbs,
                                stlInt32        aAioCbCount,
                                stlInt32        aWaitMode,
                                stlInt32      * aFailedIdx,
                                stlInt32      * aFailedCount,
                                stlErrorStack * aRequestErrorStack,
                                stlErrorStack * aErrorStack )
{
    return stfAsyncComplete( aAioCbs,
                             aAioCbCount,
                             aWaitMode,
                             aFailedIdx,
                             aFailedCount,
                             aRequestErrorStack,
                             aErrorStack );
}
