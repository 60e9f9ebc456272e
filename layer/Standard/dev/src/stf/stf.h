/*
 * stf.h: the file module behind the public stl...File functions.
 */
#ifndef _STF_H_
#define _STF_H_ 1

#include <sys/types.h>
#include <stlDef.h>
#include <stlError.h>
#include <stlFile.h>

/*
 * Writes all aBytes, going on after short writes and interruptions.
 * A NULL error stack reports nothing: the printing path writes that way
 * so that it needs no stack of its own.
 */
stlStatus stfWrite( stlFile       * aFile,
                    const void    * aBuffer,
                    stlSize         aBytes,
                    stlSize       * aWrittenBytes,
                    stlErrorStack * aErrorStack );

stlStatus stfPutString( const stlChar * aString,
                        stlFile       * aFile,
                        stlErrorStack * aErrorStack );

/*
 * Opening, closing, duplication and pipes (stfOpenUnix.cpp).  Every
 * descriptor the module opens carries close-on-exec.
 */
stlStatus stfOpen( stlFile       * aFile,
                   const stlChar * aPath,
                   stlInt32        aFlags,
                   stlInt32        aPerms,
                   stlErrorStack * aErrorStack );
stlStatus stfClose( stlFile * aFile, stlErrorStack * aErrorStack );
stlStatus stfDuplicate( stlFile       * aNewFile,
                        stlFile       * aOldFile,
                        stlInt32        aKind,
                        stlErrorStack * aErrorStack );
stlStatus stfCreatePipe( stlFile       * aReadFile,
                         stlFile       * aWriteFile,
                         stlErrorStack * aErrorStack );

/* Permission bits to and from the system's mode bits, one for one. */
mode_t   stfUnixPerms2Mode( stlInt32 aPerms );
stlInt32 stfUnixMode2Perms( mode_t aMode );

/*
 * Reading, positioning and locking (stfReadWriteUnix.cpp, stfLockUnix.cpp)
 */
/* Reads until aBytes or the end of the file; 11003 when nothing was left. */
stlStatus stfRead( stlFile       * aFile,
                   void          * aBuffer,
                   stlSize         aBytes,
                   stlSize       * aReadBytes,
                   stlErrorStack * aErrorStack );
stlStatus stfGetString( stlChar       * aBuffer,
                        stlInt32        aSize,
                        stlFile       * aFile,
                        stlErrorStack * aErrorStack );
/* Lines through a reader's block (stfGetString reads through a block of one byte). */
void      stfInitLineReader( stlLineReader * aReader,
                             stlFile       * aFile,
                             stlChar       * aBlock,
                             stlSize         aBlockSize );
stlStatus stfReadLine( stlLineReader * aReader,
                       stlChar       * aBuffer,
                       stlInt32        aSize,
                       stlInt32      * aLength,
                       stlErrorStack * aErrorStack );
stlStatus stfGiveBackReadAhead( stlLineReader * aReader, stlErrorStack * aErrorStack );
stlStatus stfGetCharacter( stlChar       * aChar,
                           stlFile       * aFile,
                           stlSize       * aReadBytes,
                           stlErrorStack * aErrorStack );
stlStatus stfPutCharacter( stlChar aChar, stlFile * aFile, stlErrorStack * aErrorStack );
stlStatus stfSeek( stlFile       * aFile,
                   stlInt32        aWhere,
                   stlInt64      * aOffset,
                   stlErrorStack * aErrorStack );
stlStatus stfTruncate( stlFile * aFile, stlInt64 aLength, stlErrorStack * aErrorStack );
stlStatus stfSync( stlFile * aFile, stlErrorStack * aErrorStack );
stlStatus stfLock( stlFile * aFile, stlInt32 aLockType, stlErrorStack * aErrorStack );
stlStatus stfUnlock( stlFile * aFile, stlErrorStack * aErrorStack );

/*
 * Status, existence and names (stfFileInfoUnix.cpp)
 */
stlStatus stfGetStat( stlFileInfo   * aFileInfo,
                      const stlChar * aPath,
                      stlInt32        aWanted,
                      stlErrorStack * aErrorStack );
stlStatus stfGetFileInfo( stlFileInfo   * aFileInfo,
                          stlInt32        aWanted,
                          stlFile       * aFile,
                          stlErrorStack * aErrorStack );
stlStatus stfExist( const stlChar * aPath, stlBool * aExist, stlErrorStack * aErrorStack );
stlStatus stfExistPath( const stlChar * aPath, stlErrorStack * aErrorStack );
stlStatus stfRemove( const stlChar * aPath, stlErrorStack * aErrorStack );
stlStatus stfMakeTempDir( stlChar * aTemplate, stlErrorStack * aErrorStack );
stlStatus stfRemoveDir( const stlChar * aPath, stlErrorStack * aErrorStack );
stlStatus stfLink( const stlChar * aFromPath, const stlChar * aToPath, stlErrorStack * aErrorStack );
stlStatus stfGetCurFilePath( stlChar * aBuffer, stlInt32 aSize, stlErrorStack * aErrorStack );

/*
 * Copying (stfCopyUnix.cpp) and asynchronous writes (stfAsyncUnix.cpp)
 */
stlStatus stfTransferContents( const stlChar * aSourcePath,
                               const stlChar * aTargetPath,
                               stlInt32        aTargetFlags,
                               stlInt32        aTargetPerms,
                               stlChar       * aBuffer,
                               stlSize         aBufferSize,
                               stlErrorStack * aErrorStack );
stlStatus stfAsyncWrite( stlAioCb      * aAioCb,
                         stlFile       * aFile,
                         void          * aBuffer,
                         stlSize         aBytes,
                         stlInt64        aOffset,
                         stlErrorStack * aErrorStack );
stlStatus stfAsyncComplete( stlAioCb      * aAioCbs,
                            stlInt32        aAioCbCount,
                            stlInt32        aWaitMode,
                            stlInt32      * aFailedIdx,
                            stlInt32      * aFailedCount,
                            stlErrorStack * aRequestErrorStack,
                            stlErrorStack * aErrorStack );

#endif /* _STF_H_ */
