/*
 * stlFile.h: files as handles around operating-system descriptors.  The
 * public functions enter the file module (stf).  The printf engine and the
 * fatal path write through the standard-stream handles.
 */
#ifndef _STL_FILE_H_
#define _STL_FILE_H_ 1

#include <aio.h>
#include <stlDef.h>
#include <stlError.h>
#include <stlTime.h>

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

/*
 * Open flags.  Read and write together open for both; exclusive only
 * together with create; direct is the system's direct I/O with synchronous
 * writes.  Every descriptor this layer opens is close-on-exec, so programs
 * that the tool starts inherit none of them.
 */
#define STL_FOPEN_READ      0x1
#define STL_FOPEN_WRITE     0x2
#define STL_FOPEN_CREATE    0x4
#define STL_FOPEN_APPEND    0x8
#define STL_FOPEN_TRUNCATE  0x10
#define STL_FOPEN_EXCL      0x40
#define STL_FOPEN_DIRECT    0x80
/*
 * For a file someone else may swap under a known name: a symbolic link as
 * the last component is not followed, a FIFO or device does not hold the
 * open, and only a regular file is accepted; the descriptor then blocks as
 * usual.
 */
#define STL_FOPEN_NOFOLLOW_NONBLOCK  0x100

/* Permission bits; they map one for one onto the system's mode bits. */
#define STL_FPERM_USETID    0x8000
#define STL_FPERM_UREAD     0x0400
#define STL_FPERM_UWRITE    0x0200
#define STL_FPERM_UEXECUTE  0x0100
#define STL_FPERM_GSETID    0x4000
#define STL_FPERM_GREAD     0x0040
#define STL_FPERM_GWRITE    0x0020
#define STL_FPERM_GEXECUTE  0x0010
#define STL_FPERM_WSTICKY   0x2000
#define STL_FPERM_WREAD     0x0004
#define STL_FPERM_WWRITE    0x0002
#define STL_FPERM_WEXECUTE  0x0001
/* Creates files with mode 0600. */
#define STL_FPERM_OS_DEFAULT   0x0FFF
/* Copying: the target takes the source file's own permissions. */
#define STL_FPERM_FILE_SOURCE  0x1000

/* Whole-file locks: the low four bits 1 shared, anything else exclusive. */
#define STL_FLOCK_SHARED    0x1
#define STL_FLOCK_EXCLUSIVE 0x2
#define STL_FLOCK_TYPEMASK  0xF
#define STL_FLOCK_NONBLOCK  0x10

/* Seek origins */
#define STL_FSEEK_SET  0
#define STL_FSEEK_CUR  1
#define STL_FSEEK_END  2

/* Duplication kinds */
#define STL_FDUP_NEW     1   /* a new descriptor for the source */
#define STL_FDUP_TARGET  2   /* the target's descriptor becomes a copy of the source's */

/* File types of stlFileInfo */
#define STL_FTYPE_REG      1
#define STL_FTYPE_DIR      2
#define STL_FTYPE_CHR      3
#define STL_FTYPE_BLK      4
#define STL_FTYPE_PIPE     5
#define STL_FTYPE_LNK      6
#define STL_FTYPE_SOCK     7
#define STL_FTYPE_UNKFILE  127

/* Valid-mask bits of stlFileInfo; in a wanted mask 0x1 asks for a link itself. */
#define STL_FINFO_LINK    0x00000001
#define STL_FINFO_MTIME   0x00000010
#define STL_FINFO_CTIME   0x00000020
#define STL_FINFO_ATIME   0x00000040
#define STL_FINFO_SIZE    0x00000100
#define STL_FINFO_CSIZE   0x00000200
#define STL_FINFO_DEV     0x00001000
#define STL_FINFO_INODE   0x00002000
#define STL_FINFO_NLINK   0x00004000
#define STL_FINFO_TYPE    0x00008000
#define STL_FINFO_USER    0x00010000
#define STL_FINFO_GROUP   0x00020000
#define STL_FINFO_UPROT   0x00100000
#define STL_FINFO_GPROT   0x00200000
#define STL_FINFO_WPROT   0x00400000
#define STL_FINFO_PROT    ( STL_FINFO_UPROT | STL_FINFO_GPROT | STL_FINFO_WPROT )
/* What a filled stlFileInfo always holds. */
#define STL_FINFO_NORM    ( STL_FINFO_MTIME | STL_FINFO_CTIME | STL_FINFO_ATIME |  \
                            STL_FINFO_SIZE | STL_FINFO_CSIZE | STL_FINFO_DEV |     \
                            STL_FINFO_INODE | STL_FINFO_NLINK | STL_FINFO_TYPE |   \
                            STL_FINFO_USER | STL_FINFO_GROUP | STL_FINFO_PROT )

typedef struct stlFileInfo
{
    stlInt32 mValid;          /* STL_FINFO_... bits */
    stlInt32 mProtection;     /* STL_FPERM_... bits */
    stlInt32 mFileType;       /* STL_FTYPE_... */
    stlInt32 mUserID;
    stlInt32 mGroupID;
    stlInt64 mINode;
    stlInt64 mDevice;
    stlInt64 mLinks;
    stlInt64 mSize;
    stlInt64 mAllocatedSize;  /* 512 x the allocated blocks */
    stlTime  mAccessTime;     /* whole seconds from the system */
    stlTime  mModifyTime;
    stlTime  mChangeTime;
} stlFileInfo;

/* Longest path the path helpers take, and the size of their out buffers. */
#define STL_MAX_FILE_PATH_LENGTH  1024
#define STL_MAX_FILE_NAME_LENGTH  1024

/* Asynchronous writes: the caller owns each block until completion. */
typedef struct aiocb stlAioCb;

#define STL_AIO_MAX_BLOCKS     8
#define STL_AIO_WAIT_SUSPEND   2   /* any other wait mode polls */

/*
 * Opening and closing
 */
stlStatus stlOpenFile( stlFile       * aFile,
                       const stlChar * aPath,
                       stlInt32        aFlags,
                       stlInt32        aPerms,
                       stlErrorStack * aErrorStack );
stlStatus stlCloseFile( stlFile * aFile, stlErrorStack * aErrorStack );
stlStatus stlDuplicateFile( stlFile       * aNewFile,
                            stlFile       * aOldFile,
                            stlInt32        aKind,
                            stlErrorStack * aErrorStack );
stlStatus stlCreatePipe( stlFile       * aReadFile,
                         stlFile       * aWriteFile,
                         stlErrorStack * aErrorStack );

/*
 * Reading, moving and locking
 */
/* Reads aBytes, or fewer only at the end of the file; aReadBytes may be NULL. */
stlStatus stlReadFile( stlFile       * aFile,
                       void          * aBuffer,
                       stlSize         aBytes,
                       stlSize       * aReadBytes,
                       stlErrorStack * aErrorStack );
/* One line of at most aSize - 1 bytes, its newline kept, NUL-terminated. */
stlStatus stlGetStringFile( stlChar       * aBuffer,
                            stlInt32        aSize,
                            stlFile       * aFile,
                            stlErrorStack * aErrorStack );

/*
 * A line reader gives the lines of stlGetStringFile with a read(2) per
 * block instead of per byte.  The block is the caller's and holds what was
 * read ahead of the lines taken; those bytes are gone from the file for
 * anyone else who reads it (a child sharing the descriptor) until
 * stlGiveBackReadAhead moves the file back to the first of them, which
 * needs a file that can seek.  A block of one byte reads no further than
 * the line.
 */
typedef struct stlLineReader
{
    stlFile * mFile;       /* the caller's file, which it opens and closes */
    stlChar * mBlock;      /* the caller's memory, mBlockSize bytes */
    stlSize   mBlockSize;
    stlSize   mPos;        /* the first byte of the block not yet taken */
    stlSize   mEnd;        /* the end of what the last read put into the block */
} stlLineReader;

void      stlInitLineReader( stlLineReader * aReader,
                             stlFile       * aFile,
                             stlChar       * aBlock,
                             stlSize         aBlockSize );
/* As stlGetStringFile; aLength (may be NULL) counts the bytes kept, NUL bytes among them. */
stlStatus stlReadLine( stlLineReader * aReader,
                       stlChar       * aBuffer,
                       stlInt32        aSize,
                       stlInt32      * aLength,
                       stlErrorStack * aErrorStack );
/* Gives the bytes read ahead back to the file: its position becomes the reader's. */
stlStatus stlGiveBackReadAhead( stlLineReader * aReader, stlErrorStack * aErrorStack );

stlStatus stlGetCharacterFile( stlChar       * aChar,
                               stlFile       * aFile,
                               stlSize       * aReadBytes,
                               stlErrorStack * aErrorStack );
stlStatus stlPutCharacterFile( stlChar         aChar,
                               stlFile       * aFile,
                               stlErrorStack * aErrorStack );
/* aOffset in: the offset from aWhere; out: the new absolute offset. */
stlStatus stlSeekFile( stlFile       * aFile,
                       stlInt32        aWhere,
                       stlInt64      * aOffset,
                       stlErrorStack * aErrorStack );
stlStatus stlTruncateFile( stlFile * aFile, stlInt64 aLength, stlErrorStack * aErrorStack );
stlStatus stlSyncFile( stlFile * aFile, stlErrorStack * aErrorStack );
stlStatus stlLockFile( stlFile * aFile, stlInt32 aLockType, stlErrorStack * aErrorStack );
stlStatus stlUnlockFile( stlFile * aFile, stlErrorStack * aErrorStack );

/*
 * Copying and status
 */
/* aBuffer may be NULL: then a buffer of the layer's own is used. */
stlStatus stlCopyFile( const stlChar * aSourcePath,
                       const stlChar * aTargetPath,
                       stlInt32        aTargetFlags,
                       stlInt32        aTargetPerms,
                       stlChar       * aBuffer,
                       stlSize         aBufferSize,
                       stlErrorStack * aErrorStack );
stlStatus stlAppendFile( const stlChar * aSourcePath,
                         const stlChar * aTargetPath,
                         stlInt32        aTargetPerms,
                         stlErrorStack * aErrorStack );
stlStatus stlGetFileStatByName( stlFileInfo   * aFileInfo,
                                const stlChar * aPath,
                                stlInt32        aWanted,
                                stlErrorStack * aErrorStack );
stlStatus stlGetFileStatByHandle( stlFileInfo   * aFileInfo,
                                  stlInt32        aWanted,
                                  stlFile       * aFile,
                                  stlErrorStack * aErrorStack );
stlStatus stlExistFile( const stlChar * aPath, stlBool * aExist, stlErrorStack * aErrorStack );
stlStatus stlValidatePath( const stlChar * aPath, stlErrorStack * aErrorStack );
stlStatus stlRemoveFile( const stlChar * aPath, stlErrorStack * aErrorStack );
/*
 * Makes a new directory only its owner may enter (mode 0700) from a
 * template that ends in "XXXXXX", which the call replaces; nothing another
 * user made can stand in its place.
 */
stlStatus stlMakeTempDir( stlChar * aTemplate, stlErrorStack * aErrorStack );
/* Removes an empty directory. */
stlStatus stlRemoveDir( const stlChar * aPath, stlErrorStack * aErrorStack );
stlStatus stlLinkFile( const stlChar * aFromPath,
                       const stlChar * aToPath,
                       stlErrorStack * aErrorStack );

/*
 * Paths
 */
stlStatus stlGetCurFilePath( stlChar * aBuffer, stlInt32 aSize, stlErrorStack * aErrorStack );
/* aMergedPath holds at least STL_MAX_FILE_PATH_LENGTH + 1 bytes; aSize is not read. */
stlStatus stlMergeAbsFilePath( const stlChar * aBaseDir,
                               const stlChar * aPath,
                               stlChar       * aMergedPath,
                               stlInt32        aSize,
                               stlInt32      * aMergedLength,
                               stlErrorStack * aErrorStack );
/*
 * The directory part of aPath, up to and including its last "/"; aDirPath
 * holds at least STL_MAX_FILE_PATH_LENGTH bytes.  Always succeeds.
 */
stlStatus stlExtractPath( const stlChar * aPath, stlChar * aDirPath, stlErrorStack * aErrorStack );

/*
 * Asynchronous writes
 */
stlStatus stlAyncWriteFile( stlAioCb      * aAioCb,
                            stlFile       * aFile,
                            void          * aBuffer,
                            stlSize         aBytes,
                            stlInt64        aOffset,
                            stlErrorStack * aErrorStack );
/*
 * Waits for at most STL_AIO_MAX_BLOCKS blocks (a block without buffer is
 * skipped); the indexes of failed requests go to aFailedIdx and their
 * errors to aRequestErrorStack.  Succeeds also when requests failed.
 */
stlStatus stlAsyncCompleteFile( stlAioCb      * aAioCbs,
                                stlInt32        aAioCbCount,
                                stlInt32        aWaitMode,
                                stlInt32      * aFailedIdx,
                                stlInt32      * aFailedCount,
                                stlErrorStack * aRequestErrorStack,
                                stlErrorStack * aErrorStack );

#endif /* _STL_FILE_H_ */
