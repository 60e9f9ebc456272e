/*
 * ztqEditCommand.cpp: \edit: a history entry, or a named file, goes to the
 * user's editor; what the editor leaves becomes the newest history entry.
 */
#include <ztqDef.h>
#include <ztqRecognize.h>
#include <ztqEditCommand.h>
#include <ztqCmdParser.h>
#include <ztqCommand.h>
#include <ztqDisplay.h>
#include <ztqQueryHistory.h>

#define ZTQ_MAX_EDITOR_SIZE        1024
#define ZTQ_DEFAULT_EDITOR         "vi"
#define ZTQ_DEFAULT_TEMP_DIR       "/tmp"
#define ZTQ_EDIT_DIR_TEMPLATE      "velsql-XXXXXX"
#define ZTQ_EDIT_BUFFER_FILE       "velsqledt.buf"

/*
 * The edit buffer of an entry: a new directory only the user may enter,
 * holding one file, so no name planted beforehand (a link to another
 * file) can take the entry's text or hand the editor another file.
 */
typedef struct ztqEditBuffer
{
    stlChar mDir[STL_MAX_FILE_PATH_LENGTH];
    stlChar mPath[STL_MAX_FILE_PATH_LENGTH];
    stlBool mDirMade;
    stlBool mFileMade;
} ztqEditBuffer;

/* Cuts trailing white space (space, tab, line feed, vertical tab, form feed, carriage return) in place. */
void ztqRemoveTrailingSpace( stlChar * aText )
{
    stlInt64 sLength = stlStrlen( aText );

    while( ( sLength > 0 ) && ( stlIsAsciiBlank( aText[sLength - 1] ) == STL_TRUE ) )
    {
        sLength--;
    }
    aText[sLength] = '\0';
}

/* Writes aText to a new file at aPath, readable and writable by the user only. */
stlStatus ztqMakeEditBuferFile( const stlChar * aPath, const stlChar * aText, stlErrorStack * aErrorStack )
{
    stlFile sFile;
    stlBool sOpened = STL_FALSE;

    STL_TRY( stlOpenFile( &sFile, aPath, STL_FOPEN_WRITE | STL_FOPEN_CREATE | STL_FOPEN_EXCL,
                          STL_FPERM_UREAD | STL_FPERM_UWRITE, aErrorStack ) == STL_SUCCESS );
    sOpened = STL_TRUE;
    if( aText != NULL )
    {
        STL_TRY( stlWriteFile( &sFile, aText, stlStrlen( aText ), NULL, aErrorStack ) == STL_SUCCESS );
    }
    sOpened = STL_FALSE;
    STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    if( sOpened == STL_TRUE )
    {
        STL_IGNORE( stlCloseFile( &sFile, aErrorStack ) );
    }
    return STL_FAILURE;
}

/* Reads the whole file into a heap buffer of its size + 1; ztqReleaseEditedSql frees it. */
stlStatus ztqGetEditedSql( const stlChar * aPath, stlChar ** aText, stlErrorStack * aErrorStack )
{
    stlFile      sFile;
    stlFileInfo  sInfo;
    stlChar    * sText   = NULL;
    stlSize      sRead   = 0;
    stlBool      sOpened = STL_FALSE;

    *aText = NULL;

    STL_TRY( stlOpenFile( &sFile, aPath, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, aErrorStack ) == STL_SUCCESS );
    sOpened = STL_TRUE;
    STL_TRY( stlGetFileStatByHandle( &sInfo, STL_FINFO_SIZE, &sFile, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlAllocHeap( (void **)&sText, sInfo.mSize + 1, aErrorStack ) == STL_SUCCESS );
    if( sInfo.mSize > 0 )
    {
        STL_TRY( stlReadFile( &sFile, sText, (stlSize)sInfo.mSize, &sRead, aErrorStack ) == STL_SUCCESS );
    }
    sText[sRead] = '\0';
    sOpened = STL_FALSE;
    STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );

    *aText = sText;
    return STL_SUCCESS;

    STL_FINISH;
    if( sText != NULL )
    {
        stlFreeHeap( sText );
    }
    if( sOpened == STL_TRUE )
    {
        STL_IGNORE( stlCloseFile( &sFile, aErrorStack ) );
    }
    return STL_FAILURE;
}

void ztqReleaseEditedSql( stlChar * aText )
{
    if( aText != NULL )
    {
        stlFreeHeap( aText );
    }
}

/* The private directory (under TMPDIR, else /tmp) and in it the buffer holding aText. */
static stlStatus ztqMakeEditBuffer( ztqEditBuffer * aBuffer, const stlChar * aText, stlErrorStack * aErrorStack )
{
    stlChar sTempDir[STL_MAX_FILE_PATH_LENGTH];
    stlBool sFound = STL_FALSE;

    if( ( stlGetEnv( sTempDir, STL_SIZEOF( sTempDir ), "TMPDIR", &sFound, aErrorStack ) != STL_SUCCESS ) ||
        ( sFound == STL_FALSE ) || ( sTempDir[0] == '\0' ) )
    {
        stlPopErrorsToDepth( aErrorStack, 0 );
        stlStrncpy( sTempDir, ZTQ_DEFAULT_TEMP_DIR, STL_SIZEOF( sTempDir ) );
    }

    STL_TRY_THROW( stlSnprintf( aBuffer->mDir, STL_SIZEOF( aBuffer->mDir ), "%s/%s", sTempDir,
                                ZTQ_EDIT_DIR_TEMPLATE ) < (stlInt32)STL_SIZEOF( aBuffer->mDir ),
                   RAMP_ERR_TOO_LONG );
    STL_TRY( stlMakeTempDir( aBuffer->mDir, aErrorStack ) == STL_SUCCESS );
    aBuffer->mDirMade = STL_TRUE;

    STL_TRY_THROW( stlSnprintf( aBuffer->mPath, STL_SIZEOF( aBuffer->mPath ), "%s/%s", aBuffer->mDir,
                                ZTQ_EDIT_BUFFER_FILE ) < (stlInt32)STL_SIZEOF( aBuffer->mPath ),
                   RAMP_ERR_TOO_LONG );
    STL_TRY( ztqMakeEditBuferFile( aBuffer->mPath, aText, aErrorStack ) == STL_SUCCESS );
    aBuffer->mFileMade = STL_TRUE;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, sTempDir );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* Removes what ztqMakeEditBuffer made; an editor's leftovers in the directory make it fail. */
static stlStatus ztqRemoveEditBuffer( ztqEditBuffer * aBuffer, stlErrorStack * aErrorStack )
{
    stlStatus sStatus = STL_SUCCESS;

    if( aBuffer->mFileMade == STL_TRUE )
    {
        aBuffer->mFileMade = STL_FALSE;
        if( stlRemoveFile( aBuffer->mPath, aErrorStack ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
    }
    if( aBuffer->mDirMade == STL_TRUE )
    {
        aBuffer->mDirMade = STL_FALSE;
        if( stlRemoveDir( aBuffer->mDir, aErrorStack ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
    }
    return sStatus;
}

/* Reads back what the editor left, adds it to the history and shows it. */
static stlStatus ztqTakeEditedSql( const stlChar * aPath, stlErrorStack * aErrorStack )
{
    stlChar * sText = NULL;

    STL_TRY( ztqGetEditedSql( aPath, &sText, aErrorStack ) == STL_SUCCESS );
    ztqRemoveTrailingSpace( sText );
    STL_TRY( ztqAddHistory( sText, aErrorStack ) == STL_SUCCESS );
    /* shown as its echo would be: a connect without its passwords */
    ztqMaskConnectCommand( sText );
    STL_IGNORE( ztqPrintf( "%s", sText ) );
    ztqReleaseEditedSql( sText );
    return STL_SUCCESS;

    STL_FINISH;
    ztqReleaseEditedSql( sText );
    return STL_FAILURE;
}

/*
 * The edit cycle.  The editor runs as the user's own command line with the
 * file as its argument; an editor that fails changes nothing.  The edited
 * text is not run.
 */
stlStatus ztqEditCommand( stlChar       * aEditor,
                          stlChar       * aFileName,
                          stlInt64        aNum,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack )
{
    ztqEditBuffer   sBuffer;
    stlChar       * sEntry = NULL;
    stlChar       * sPath  = aFileName;
    stlInt32        sExitStatus = 0;

    (void)aAllocator;

    sBuffer.mDirMade  = STL_FALSE;
    sBuffer.mFileMade = STL_FALSE;

    if( aFileName == NULL )
    {
        ztqGetCommandFromHistoryByNum( aNum, &sEntry );
        STL_TRY( ztqMakeEditBuffer( &sBuffer, sEntry, aErrorStack ) == STL_SUCCESS );
        sPath = sBuffer.mPath;
    }

    STL_TRY( ztqRunShellCommand( aEditor, sPath, &sExitStatus, aErrorStack ) == STL_SUCCESS );
    if( sExitStatus == 0 )
    {
        STL_TRY( ztqTakeEditedSql( sPath, aErrorStack ) == STL_SUCCESS );
    }

    return ztqRemoveEditBuffer( &sBuffer, aErrorStack );

    STL_FINISH;
    STL_IGNORE( ztqRemoveEditBuffer( &sBuffer, aErrorStack ) );
    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdEdit )
{
    ztqCmdEditTree * sTree = (ztqCmdEditTree *)aCmdTree;
    stlChar          sEditor[ZTQ_MAX_EDITOR_SIZE];
    stlChar          sCommand[ZTQ_MAX_EDITOR_SIZE + 8];
    stlBool          sFound = STL_FALSE;

    (void)aCmdStr;

    STL_TRY( stlGetEnv( sEditor, STL_SIZEOF( sEditor ), "EDITOR", &sFound, aErrorStack ) == STL_SUCCESS );
    if( ( sFound == STL_FALSE ) || ( sEditor[0] == '\0' ) )
    {
        stlStrncpy( sEditor, ZTQ_DEFAULT_EDITOR, STL_SIZEOF( sEditor ) );
    }

    /* EDITOR may carry its own options; the file follows them as one word */
    STL_IGNORE( stlSnprintf( sCommand, STL_SIZEOF( sCommand ), "%s \"$1\"", sEditor ) );

    return ztqEditCommand( sCommand, sTree->mFileName, sTree->mHistoryNum, aAllocator, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}
