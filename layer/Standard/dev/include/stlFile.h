/*
 * stlFile.h: files as handles around operating-system descriptors.  The
 * public functions enter the file module (stf).  For now: the standard
 * streams and writing, which the printf engine and the fatal path use.
 */
#ifndef _STL_FILE_H_
#define _STL_FILE_H_ 1

#include <stlDef.h>
#include <stlError.h>

typedef struct stlFile
{
    stlInt32 mFileDesc;
} stlFile;

#define STL_STDIN_FILENO   0
#define STL_STDOUT_FILENO  1
#define STL_STDERR_FILENO  2

/* Standard streams: fill the handle with 0, 1 or 2; never fail. */
stlStatus stlOpenStdinFile( stlFile * aFile, stlErrorStack * aErrorStack );
stlStatus stlOpenStdoutFile( stlFile * aFile, stlErrorStack * aErrorStack );
stlStatus stlOpenStderrFile( stlFile * aFile, stlErrorStack * aErrorStack );

/* Writes all bytes (short writes and interruptions continue); aWrittenBytes may be NULL. */
stlStatus stlWriteFile( stlFile       * aFile,
                        const void    * aBuffer,
                        stlSize         aBytes,
                        stlSize       * aWrittenBytes,
                        stlErrorStack * aErrorStack );

/* Writes a NUL-terminated text without its NUL. */
stlStatus stlPutStringFile( const stlChar * aString,
                            stlFile       * aFile,
                            stlErrorStack * aErrorStack );

#endif /* _STL_FILE_H_ */
