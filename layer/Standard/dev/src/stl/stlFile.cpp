/*
 * stlFile.cpp: the public file functions; each enters the file module.
 */
#include <stlFile.h>
#include <stf.h>

// Ties a stlFile to one of the three standard streams by storing its descriptor number, and hands
// writes and strings on to the stf functions. The three stream functions only set mFileDesc, so
// they have no failure path and leave the error stack alone.
stlStatus stlOpenStdinFile( stlFile * aFile, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    aFile->mFileDesc = STL_STDIN_FILENO;
    return STL_SUCCESS;
}

stlStatus stlOpenStdoutFile( stlFile * aFile, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    aFile->mFileDesc = STL_STDOUT_FILENO;
    return STL_SUCCESS;
}

stlStatus stlOpenStderrFile( stlFile * aFile, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    aFile->mFileDesc = STL_STDERR_FILENO;
    return STL_SUCCESS;
}

// The status comes straight from stfWrite; a short write is not retried at this level.
stlStatus stlWriteFile( stlFile       * aFile,
                        const void    * aBuffer,
                        stlSize         aBytes,
                        stlSize       * aWrittenBytes,
                        stlErrorStack * aErrorStack )
{
    return stfWrite( aFile, aBuffer, aBytes, aWrittenBytes, aErrorStack );
}

stlStatus stlPutStringFile( const stlChar * aString,
                            stlFile       * aFile,
                            stlErrorStack * aErrorStack )
{
    return stfPutString( aString, aFile, aErrorStack );
}
