/*
 * stlIni.cpp: reading ini files and finding the ODBC data-source files.
 *
 * Every line is read whole, however long, so that the tail of a long line
 * can never be taken for a line of its own: a line over the limit is
 * skipped when it is a comment.  Otherwise it, like a name or value that
 * does not fit its field, marks its section bad instead of being cut into a
 * different name or value; the section fails when it is read, so that one
 * data source's bad line does not stop the users of the others.
 */
#include <cstring>
#include <stlErrorCode.h>
#include <stlIni.h>
#include <stlFile.h>
#include <stlEnv.h>
#include <stlStrings.h>
#include <stlCtype.h>

namespace
{

/* Environment values and home directories are at most 4095 characters. */
constexpr stlInt32 STL_INI_ENV_VALUE_SIZE = 4096;
/* A directory of that size, "/" and a file name. */
constexpr stlInt32 STL_INI_FILE_PATH_SIZE = STL_INI_ENV_VALUE_SIZE + 64;
/* "%s:%d" of a path and a line number. */
constexpr stlInt32 STL_INI_DETAIL_SIZE    = STL_MAX_ERROR_DETAIL;

// Both characters start a comment, at the start of a line and also after an unquoted value.
bool stlIniIsComment( stlChar aChar )
{
    return ( aChar == '#' ) || ( aChar == ';' );
}

/* A [begin, end) range of a line, trimmed of white space at both ends. */
void stlIniTrimRange( const stlChar ** aBegin, const stlChar ** aEnd )
{
    while( ( *aBegin < *aEnd ) && stlIsAsciiBlank( **aBegin ) )
    {
        (*aBegin)++;
    }
    while( ( *aEnd > *aBegin ) && stlIsAsciiBlank( *( *aEnd - 1 ) ) )
    {
        (*aEnd)--;
    }
}

void stlIniPushFormatError( const stlChar * aFilePath, stlInt32 aLineNo, stlErrorStack * aErrorStack )
{
    stlChar sDetail[STL_INI_DETAIL_SIZE];

    (void)stlSnprintf( sDetail, sizeof( sDetail ), "%s:%d", aFilePath, aLineNo );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_INI_FILE_FORMAT, sDetail, aErrorStack );
}

/* Bytes read per call: an ini file is read in blocks, not a call per byte. */
constexpr stlSize STL_INI_READ_BLOCK_SIZE = 8192;

/* The file's lines and the block they are read through. */
typedef struct stlIniReader
{
    stlLineReader mLines;
    // Handed to stlInitLineReader together with mLines, so the two live in one object for the
    // whole parse.
    stlChar       mBlock[STL_INI_READ_BLOCK_SIZE];
} stlIniReader;

/* A line that filled aSize - 1 bytes without its newline goes on. */
bool stlIniIsCut( const stlChar * aLine, stlInt32 aLength, stlInt32 aSize )
{
    // aSize must be at least 2, or aLength - 1 could point before the line. A last line that fills
    // the buffer exactly also looks cut, as it has no newline; only another read can tell the two
    // apart.
    return ( aLength == aSize - 1 ) && ( aLine[aLength - 1] != '\n' );
}

/*
 * Reads one line up to and including its newline.  At most
 * STL_INI_MAX_LINE_LENGTH bytes are kept; the rest of a longer line is read
 * and dropped, and aIsTooLong set.  aIsEof: no byte was left.
 */
stlStatus stlIniReadLine( stlIniReader  * aReader,
                          stlChar       * aLine,
                          stlBool       * aIsEof,
                          stlBool       * aIsTooLong,
                          stlErrorStack * aErrorStack )
{
    stlChar  sRest[256];
    stlInt32 sLength = 0;

    *aIsEof     = STL_FALSE;
    *aIsTooLong = STL_FALSE;

    if( stlReadLine( &aReader->mLines, aLine, STL_INI_MAX_LINE_LENGTH + 1, &sLength, aErrorStack )
        != STL_SUCCESS )
    {
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF );
        (void)stlPopError( aErrorStack );
        *aIsEof = STL_TRUE;
        return STL_SUCCESS;
    }

    // The newline counts towards the limit. A line with exactly STL_INI_MAX_LINE_LENGTH bytes
    // before its newline leaves that newline for the next read, and so is too long.
    if( stlIniIsCut( aLine, sLength, STL_INI_MAX_LINE_LENGTH + 1 ) )
    {
        do
        {
            if( stlReadLine( &aReader->mLines, sRest, sizeof( sRest ), &sLength, aErrorStack )
                != STL_SUCCESS )
            {
                // The end of the file right after a full buffer means that nothing was dropped, so
                // the line stays valid and aIsTooLong keeps its value. The end is reported by the
                // next call, since this one did return a line.
                STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF );
                (void)stlPopError( aErrorStack );
                break;
            }
            *aIsTooLong = STL_TRUE;
        } while( stlIniIsCut( sRest, sLength, sizeof( sRest ) ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Appends a section at the end of the list, so the list keeps the order of the file and repeated
// names stay as separate sections. aFilePath is stored as a pointer and must live as long as aIni.
// The caller must have limited aNameLength to STL_INI_MAX_OBJECT_NAME, because the copy is not
// checked here.
stlStatus stlIniAppendObject( stlIni        * aIni,
                              const stlChar * aName,
                              stlSize         aNameLength,
                              const stlChar * aFilePath,
                              stlErrorStack * aErrorStack )
{
    stlIniObject * sObject = NULL;

    STL_TRY( stlAllocRegionMem( &aIni->mRegionMem,
                                (stlInt32)sizeof( stlIniObject ),
                                (void **)&sObject,
                                aErrorStack ) == STL_SUCCESS );

    // Zeroing empties the property list and the read cursor, and sets mBadLineNo to 0, which means
    // that no line was bad.
    memset( sObject, 0, sizeof( *sObject ) );
    memcpy( sObject->mName, aName, aNameLength );
    sObject->mName[aNameLength] = '\0';
    sObject->mFilePath = aFilePath;

    sObject->mPrev = aIni->mLastObject;
    if( aIni->mLastObject != NULL )
    {
        aIni->mLastObject->mNext = sObject;
    }
    else
    {
        aIni->mFirstObject = sObject;
    }
    aIni->mLastObject = sObject;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Adds to the section read last, so mLastObject must not be NULL; stlIniParseFile comes here only
// after a first section. Both lengths must already have been held against the field limits, as
// stlIniParseProperty does.
stlStatus stlIniAppendProperty( stlIni        * aIni,
                                const stlChar * aName,
                                stlSize         aNameLength,
                                const stlChar * aValue,
                                stlSize         aValueLength,
                                stlErrorStack * aErrorStack )
{
    stlIniObject   * sObject   = aIni->mLastObject;
    stlIniProperty * sProperty = NULL;

    STL_TRY( stlAllocRegionMem( &aIni->mRegionMem,
                                (stlInt32)sizeof( stlIniProperty ),
                                (void **)&sProperty,
                                aErrorStack ) == STL_SUCCESS );

    memset( sProperty, 0, sizeof( *sProperty ) );
    memcpy( sProperty->mName, aName, aNameLength );
    sProperty->mName[aNameLength] = '\0';
    memcpy( sProperty->mValue, aValue, aValueLength );
    sProperty->mValue[aValueLength] = '\0';

    sProperty->mPrev = sObject->mLastProperty;
    if( sObject->mLastProperty != NULL )
    {
        sObject->mLastProperty->mNext = sProperty;
    }
    else
    {
        sObject->mFirstProperty = sProperty;
    }
    sObject->mLastProperty = sProperty;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* A line that begins with "[" (after white space): a new section. */
stlStatus stlIniParseSection( stlIni        * aIni,
                              const stlChar * aLine,
                              const stlChar * aFilePath,
                              stlErrorStack * aErrorStack )
{
    const stlChar * sBegin = aLine + 1;
    const stlChar * sEnd   = sBegin;

    while( ( *sEnd != '\0' ) && ( *sEnd != ']' ) )
    {
        sEnd++;
    }
    // This limit is what keeps the copy in stlIniAppendObject inside mName. It is applied before
    // trimming, so white space inside the brackets counts as well.
    if( sEnd - sBegin > STL_INI_MAX_OBJECT_NAME )
    {
        sEnd = sBegin + STL_INI_MAX_OBJECT_NAME;
    }
    stlIniTrimRange( &sBegin, &sEnd );

    return stlIniAppendObject( aIni, sBegin, (stlSize)( sEnd - sBegin ), aFilePath, aErrorStack );
}

/* The first line that the current section could not hold. */
void stlIniMarkBadLine( stlIni * aIni, stlInt32 aLineNo )
{
    // Lines are counted from 1, so 0 is free to mean "none yet". Later bad lines do not replace
    // the first.
    if( aIni->mLastObject->mBadLineNo == 0 )
    {
        aIni->mLastObject->mBadLineNo = aLineNo;
    }
}

/* A line inside a section, leading white space skipped. */
stlStatus stlIniParseProperty( stlIni        * aIni,
                               const stlChar * aLine,
                               const stlChar * aFilePath,
                               stlInt32        aLineNo,
                               stlErrorStack * aErrorStack )
{
    const stlChar * sKeyBegin;
    const stlChar * sKeyEnd;
    const stlChar * sRestBegin;
    const stlChar * sRestEnd;
    const stlChar * sValueBegin;
    const stlChar * sValueEnd;

    if( ( *aLine == '\0' ) || stlIniIsComment( *aLine ) )
    {
        return STL_SUCCESS;
    }

    /* the key: the first run without "=", leading "=" passed over */
    sKeyBegin = aLine;
    // Skipped so that the search for the end of the key does not stop at once: "==a=b" has the key
    // "a".
    while( *sKeyBegin == '=' )
    {
        sKeyBegin++;
    }
    STL_TRY_THROW( *sKeyBegin != '\0', RAMP_ERR_FORMAT );

    sKeyEnd = sKeyBegin;
    while( ( *sKeyEnd != '\0' ) && ( *sKeyEnd != '=' ) )
    {
        sKeyEnd++;
    }

    // Without "=" the rest starts at the terminating NUL and is empty, which the test after
    // trimming turns into "defines nothing".
    sRestBegin = ( *sKeyEnd == '=' ) ? sKeyEnd + 1 : sKeyEnd;
    sRestEnd   = sRestBegin + strlen( sRestBegin );

    stlIniTrimRange( &sKeyBegin, &sKeyEnd );
    stlIniTrimRange( &sRestBegin, &sRestEnd );

    /* a key without "=" or without a value defines nothing */
    if( sRestBegin == sRestEnd )
    {
        return STL_SUCCESS;
    }

    // Both ends must be quotes. Comment characters between them belong to the value, so "a;b" in
    // quotes stays a;b, where the same text without quotes would end at the semicolon.
    if( ( *sRestBegin == '"' ) && ( *( sRestEnd - 1 ) == '"' ) )
    {
        /* kept as written; a lone quote is an empty value */
        sValueBegin = sRestBegin + 1;
        // For a lone quote the first and last characters are the same one. Taking sRestEnd - 1
        // would then put the end before the beginning, and the length would become a huge unsigned
        // number.
        sValueEnd   = ( sRestEnd - sRestBegin >= 2 ) ? sRestEnd - 1 : sValueBegin;
    }
    else
    {
        // A comment in place of the value defines nothing, while a pair of quotes with nothing
        // between them defines an empty value.
        if( stlIniIsComment( *sRestBegin ) )
        {
            return STL_SUCCESS;
        }

        sValueBegin = sRestBegin;
        sValueEnd   = sRestBegin;
        while( ( sValueEnd < sRestEnd ) && !stlIniIsComment( *sValueEnd ) )
        {
            sValueEnd++;
        }
        // Removes the white space between the value and a comment behind it: "db1 " becomes "db1".
        stlIniTrimRange( &sValueBegin, &sValueEnd );
    }

    // Checked after trimming, so only what would be stored counts. These limits protect the copies
    // in stlIniAppendProperty.
    if( ( sKeyEnd - sKeyBegin > STL_INI_MAX_PROPERTY_NAME ) ||
        ( sValueEnd - sValueBegin > STL_INI_MAX_PROPERTY_VALUE ) )
    {
        stlIniMarkBadLine( aIni, aLineNo );
        // Success lets the parse go on to the other sections; the mark makes this one fail when
        // stlIniCheckObject looks at it.
        return STL_SUCCESS;
    }

    return stlIniAppendProperty( aIni,
                                 sKeyBegin,
                                 (stlSize)( sKeyEnd - sKeyBegin ),
                                 sValueBegin,
                                 (stlSize)( sValueEnd - sValueBegin ),
                                 aErrorStack );

    STL_CATCH( RAMP_ERR_FORMAT )
    {
        stlIniPushFormatError( aFilePath, aLineNo, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Reads the file line by line and sends each line by its first character that is not white space:
// "[" opens a section, and anything else goes to the current section or, before the first one,
// must be blank or a comment. On failure the sections built so far stay in aIni for stlOpenIni to
// discard.
stlStatus stlIniParseFile( stlIni        * aIni,
                           stlFile       * aFile,
                           const stlChar * aFilePath,
                           stlErrorStack * aErrorStack )
{
    stlChar         sLine[STL_INI_MAX_LINE_LENGTH + 1];
    const stlChar * sText;
    const stlChar * sEnd;
    stlChar       * sStoredPath = NULL;
    stlSize         sPathSize  = strlen( aFilePath ) + 1;
    stlInt32        sLineNo    = 0;
    stlBool         sIsEof     = STL_FALSE;
    stlBool         sIsTooLong = STL_FALSE;
    stlIniReader    sReader;

    stlInitLineReader( &sReader.mLines, aFile, sReader.mBlock, sizeof( sReader.mBlock ) );

    /* the sections keep the path for the error of a bad line */
    STL_TRY( stlAllocRegionMem( &aIni->mRegionMem, (stlInt32)sPathSize, (void **)&sStoredPath, aErrorStack )
             == STL_SUCCESS );
    // The copy lives in the region with the sections that point to it, so the caller's string may
    // go away after the file has been opened.
    memcpy( sStoredPath, aFilePath, sPathSize );

    while( STL_TRUE )
    {
        STL_TRY( stlIniReadLine( &sReader, sLine, &sIsEof, &sIsTooLong, aErrorStack ) == STL_SUCCESS );
        if( sIsEof == STL_TRUE )
        {
            break;
        }
        // Blank lines and comments count too, and a long line counts once, so the number matches
        // what an editor shows.
        sLineNo++;

        sText = sLine;
        while( stlIsAsciiBlank( *sText ) )
        {
            sText++;
        }

        // A long line that opens a section goes on to the section branch; every other long line is
        // settled here.
        if( ( sIsTooLong == STL_TRUE ) && ( *sText != '[' ) )
        {
            /* a long comment says nothing; anything else would be read wrong */
            if( stlIniIsComment( *sText ) )
            {
                continue;
            }
            // Before the first section there is nothing to mark as bad, so the whole file fails.
            STL_TRY_THROW( aIni->mLastObject != NULL, RAMP_ERR_FORMAT );
            stlIniMarkBadLine( aIni, sLineNo );
            continue;
        }

        if( *sText == '[' )
        {
            /* the name lies within the part kept of a long line; the rest is ignored anyway */
            STL_TRY( stlIniParseSection( aIni, sText, sStoredPath, aErrorStack ) == STL_SUCCESS );
        }
        else if( aIni->mLastObject == NULL )
        {
            // The line may still end in white space or a newline, so its end is trimmed before
            // deciding that it is blank.
            sEnd = sText + strlen( sText );
            stlIniTrimRange( &sText, &sEnd );
            STL_TRY_THROW( ( sText == sEnd ) || stlIniIsComment( *sText ), RAMP_ERR_FORMAT );
        }
        else
        {
            STL_TRY( stlIniParseProperty( aIni, sText, sStoredPath, sLineNo, aErrorStack ) == STL_SUCCESS );
        }
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FORMAT )
    {
        stlIniPushFormatError( aFilePath, sLineNo, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* A section is read only when it held every line of it. */
stlStatus stlIniCheckObject( const stlIniObject * aObject, stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( aObject != NULL, RAMP_ERR_NO_OBJECT );

    if( aObject->mBadLineNo != 0 )
    {
        stlIniPushFormatError( aObject->mFilePath, aObject->mBadLineNo, aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_INI_FILE_FORMAT, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* Copies a property out into the caller's name and value buffers (either may be NULL). */
void stlIniCopyProperty( const stlIniProperty * aProperty, stlChar * aName, stlChar * aValue )
{
    if( aName != NULL )
    {
        stlStrncpy( aName, aProperty->mName, STL_INI_PROPERTY_NAME_SIZE );
    }
    if( aValue != NULL )
    {
        stlStrncpy( aValue, aProperty->mValue, STL_INI_PROPERTY_VALUE_SIZE );
    }
}

/*
 * The home directory of the process's real user.  A user unknown to the
 * user database has $HOME instead, and without it no home at all (empty):
 * a shared directory would let another user supply the data sources.
 */
stlStatus stlIniGetHomeDir( stlChar * aHomeDir, stlErrorStack * aErrorStack )
{
    stlChar   sUserName[STL_INI_ENV_VALUE_SIZE];
    stlUserID sUserID;
    stlBool   sIsFound = STL_FALSE;

    aHomeDir[0] = '\0';

    STL_TRY( stlGetCurrentUserID( &sUserID, NULL, NULL, NULL ) == STL_SUCCESS );

    // Two lookups lead to the directory, from id to name and from name to home. The second runs
    // only after the first succeeded, so whichever fails leaves its error for the check below.
    if( stlGetUserNameByUserID( sUserName, sizeof( sUserName ), sUserID, aErrorStack ) == STL_SUCCESS )
    {
        if( stlGetHomeDirByUserName( aHomeDir, STL_INI_ENV_VALUE_SIZE, sUserName, aErrorStack )
            == STL_SUCCESS )
        {
            return STL_SUCCESS;
        }
    }

    // Only "no such object" opens the way to $HOME. Another failure of the user database is
    // returned as it is, so that it is not mistaken for an unknown user.
    STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_NO_SUCH_OBJECT );
    (void)stlPopError( aErrorStack );

    STL_TRY( stlGetEnv( aHomeDir, STL_INI_ENV_VALUE_SIZE, "HOME", &sIsFound, aErrorStack ) == STL_SUCCESS );
    if( sIsFound == STL_FALSE )
    {
        // Makes "no home" an empty string whatever the lookup may have written; stlOpenOdbcIni
        // tests for exactly that.
        aHomeDir[0] = '\0';
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Parses aFilePath into aIni when the file exists. */
stlStatus stlIniOpenIfExists( stlIni        * aIni,
                              const stlChar * aFilePath,
                              stlBool       * aOpened,
                              stlErrorStack * aErrorStack )
{
    stlBool sExist = STL_FALSE;

    STL_TRY( stlExistFile( aFilePath, &sExist, aErrorStack ) == STL_SUCCESS );

    if( sExist == STL_TRUE )
    {
        STL_TRY( stlOpenIni( aIni, aFilePath, aErrorStack ) == STL_SUCCESS );
        *aOpened = STL_TRUE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

}  // namespace

// Opens the file, creates the region that will own everything parsed, parses, and closes the file
// again; the result stays in memory until stlCloseIni. After a failure the region is already gone
// and the lists are empty or were never set, so stlCloseIni must not be called.
stlStatus stlOpenIni( stlIni * aIni, const stlChar * aFilePath, stlErrorStack * aErrorStack )
{
    stlFile       sFile;
    stlErrorStack sCloseErrorStack;
    // How far the call has come: 1 is file open, 2 is region created as well, 3 is file close
    // already attempted. The cleanup at the end undoes just what its value covers.
    stlInt32      sState = 0;

    STL_INIT_ERROR_STACK( &sCloseErrorStack );

    STL_TRY( stlOpenFile( &sFile, aFilePath, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, aErrorStack )
             == STL_SUCCESS );
    sState = 1;

    aIni->mFirstObject = NULL;
    aIni->mLastObject  = NULL;
    STL_TRY( stlCreateRegionAllocator( &aIni->mRegionMem,
                                       STL_INI_REGION_CHUNK_SIZE,
                                       STL_INI_REGION_CHUNK_SIZE,
                                       aErrorStack ) == STL_SUCCESS );
    sState = 2;

    STL_TRY( stlIniParseFile( aIni, &sFile, aFilePath, aErrorStack ) == STL_SUCCESS );

    /* closed once, whatever it answers */
    sState = 3;
    STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    // State 3 belongs here as well: when closing the file fails, the parsed contents are given up
    // although they were complete.
    if( sState >= 2 )
    {
        (void)stlDestroyRegionAllocator( &aIni->mRegionMem );
        aIni->mFirstObject = NULL;
        aIni->mLastObject  = NULL;
    }
    // Closing reports into its own stack, so an error there does not cover the one that made the
    // call fail.
    if( ( sState == 1 ) || ( sState == 2 ) )
    {
        (void)stlCloseFile( &sFile, &sCloseErrorStack );
    }

    return STL_FAILURE;
}

// Sections, properties and the stored path all come from the one region, so this ends the life of
// every stlIniObject pointer obtained from aIni. Call it once for each successful stlOpenIni.
stlStatus stlCloseIni( stlIni * aIni, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    (void)stlDestroyRegionAllocator( &aIni->mRegionMem );
    aIni->mFirstObject = NULL;
    aIni->mLastObject  = NULL;

    return STL_SUCCESS;
}

// The comparison ignores case. Nothing found is a success with aObject NULL and aIsFound
// STL_FALSE. A section marked bad is found like any other and fails only when its properties are
// read.
stlStatus stlFindIniObject( stlIni          * aIni,
                            const stlChar   * aObjectName,
                            stlBool         * aIsFound,
                            stlIniObject   ** aObject,
                            stlErrorStack   * aErrorStack )
{
    stlIniObject * sFound = NULL;

    (void)aErrorStack;

    STL_ASSERT( aObject != NULL );

    // The scan runs through the whole list without stopping at a match, so the last of several
    // sections with one name wins. Their properties are not merged.
    for( stlIniObject * sObject = aIni->mFirstObject; sObject != NULL; sObject = sObject->mNext )
    {
        if( stlStrcasecmp( sObject->mName, aObjectName ) == 0 )
        {
            sFound = sObject;
        }
    }

    *aObject  = sFound;
    *aIsFound = ( sFound != NULL ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;
}

// Looks in one section, ignoring case. When a key is repeated the last one wins, as with sections:
// after "a=1" and "a=2" the value is 2. If the section is refused, aIsFound and aValue are not
// written.
stlStatus stlFindIniProperty( stlIniObject  * aObject,
                              const stlChar * aPropertyName,
                              stlChar       * aValue,
                              stlBool       * aIsFound,
                              stlErrorStack * aErrorStack )
{
    stlIniProperty * sFound = NULL;

    STL_TRY( stlIniCheckObject( aObject, aErrorStack ) == STL_SUCCESS );

    for( stlIniProperty * sProperty = aObject->mFirstProperty;
         sProperty != NULL;
         sProperty = sProperty->mNext )
    {
        if( stlStrncasecmp( sProperty->mName, aPropertyName, STL_INI_MAX_PROPERTY_NAME ) == 0 )
        {
            sFound = sProperty;
        }
    }

    *aIsFound = STL_FALSE;
    if( sFound != NULL )
    {
        // The name is not wanted, as the caller supplied it. aValue may be NULL to ask only
        // whether the property exists.
        stlIniCopyProperty( sFound, NULL, aValue );
        *aIsFound = STL_TRUE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Starts a walk over the sections in file order, which stlGetNextIniObject continues. Bad sections
// and repeated names are part of the walk.
stlStatus stlGetFirstIniObject( stlIni         * aIni,
                                stlIniObject  ** aObject,
                                stlBool        * aIsFound,
                                stlErrorStack  * aErrorStack )
{
    (void)aErrorStack;

    STL_ASSERT( aObject != NULL );

    *aObject  = aIni->mFirstObject;
    *aIsFound = ( *aObject != NULL ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;
}

// The position is the caller's own aCurObject, so several walks over one stlIni do not disturb
// each other.
stlStatus stlGetNextIniObject( stlIni         * aIni,
                               stlIniObject   * aCurObject,
                               stlIniObject  ** aNextObject,
                               stlBool        * aIsFound,
                               stlErrorStack  * aErrorStack )
{
    (void)aIni;
    (void)aErrorStack;

    STL_ASSERT( aCurObject != NULL );

    *aNextObject = aCurObject->mNext;
    *aIsFound    = ( *aNextObject != NULL ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;
}

// Starts a walk over the properties. The position is kept in the section itself, in mCurProperty,
// so a section supports one walk at a time and a second start resets the first. Repeated keys are
// all delivered, unlike in stlFindIniProperty.
stlStatus stlGetFirstIniProperty( stlIniObject  * aObject,
                                  stlChar       * aName,
                                  stlChar       * aValue,
                                  stlBool       * aIsFound,
                                  stlErrorStack * aErrorStack )
{
    STL_TRY( stlIniCheckObject( aObject, aErrorStack ) == STL_SUCCESS );

    aObject->mCurProperty = aObject->mFirstProperty;

    *aIsFound = STL_FALSE;
    if( aObject->mCurProperty != NULL )
    {
        stlIniCopyProperty( aObject->mCurProperty, aName, aValue );
        *aIsFound = STL_TRUE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stlGetNextIniProperty( stlIniObject  * aObject,
                                 stlChar       * aName,
                                 stlChar       * aValue,
                                 stlBool       * aIsFound,
                                 stlErrorStack * aErrorStack )
{
    STL_TRY( stlIniCheckObject( aObject, aErrorStack ) == STL_SUCCESS );

    // At the end the cursor stays NULL, so further calls keep answering "not found". The same
    // holds when no walk was started, since a new section has a zeroed cursor.
    if( aObject->mCurProperty != NULL )
    {
        aObject->mCurProperty = aObject->mCurProperty->mNext;
    }

    *aIsFound = STL_FALSE;
    if( aObject->mCurProperty != NULL )
    {
        stlIniCopyProperty( aObject->mCurProperty, aName, aValue );
        *aIsFound = STL_TRUE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Opens up to two files and tells through the flags which of them are open. Neither file existing
// is still a success, with both flags STL_FALSE. Pass the flags on to stlCloseOdbcIni, which
// relies on them.
stlStatus stlOpenOdbcIni( stlIni        * aUserIni,
                          stlBool       * aUserIniOpened,
                          stlIni        * aSystemIni,
                          stlBool       * aSystemIniOpened,
                          stlErrorStack * aErrorStack )
{
    stlChar sHomeDir[STL_INI_ENV_VALUE_SIZE];
    stlChar sEnvValue[STL_INI_ENV_VALUE_SIZE];
    stlChar sFilePath[STL_INI_FILE_PATH_SIZE];
    stlBool sIsFound = STL_FALSE;

    *aUserIniOpened   = STL_FALSE;
    *aSystemIniOpened = STL_FALSE;

    STL_TRY( stlIniGetHomeDir( sHomeDir, aErrorStack ) == STL_SUCCESS );

    /* the user's file */
    STL_TRY( stlGetEnv( sEnvValue, sizeof( sEnvValue ), "ODBCINI", &sIsFound, aErrorStack )
             == STL_SUCCESS );
    // ODBCINI names the file itself and replaces the one in the home directory. If it is set but
    // its file does not exist, the home directory is not tried and the user's file counts as not
    // opened.
    if( sIsFound == STL_TRUE )
    {
        STL_TRY( stlIniOpenIfExists( aUserIni, sEnvValue, aUserIniOpened, aErrorStack ) == STL_SUCCESS );
    }
    else if( sHomeDir[0] != '\0' )
    {
        (void)stlSnprintf( sFilePath, sizeof( sFilePath ), "%s/%s", sHomeDir, STL_ODBC_USER_INI_NAME );
        STL_TRY( stlIniOpenIfExists( aUserIni, sFilePath, aUserIniOpened, aErrorStack ) == STL_SUCCESS );
    }

    /* the system's file */
    STL_TRY( stlGetEnv( sEnvValue, sizeof( sEnvValue ), "ODBCSYSINI", &sIsFound, aErrorStack )
             == STL_SUCCESS );
    (void)stlSnprintf( sFilePath,
                       sizeof( sFilePath ),
                       "%s/%s",
                       ( sIsFound == STL_TRUE ) ? sEnvValue : STL_ODBC_SYSTEM_INI_DIR,
                       STL_ODBC_SYSTEM_INI_NAME );
    // This is the last step that can fail, so on failure the system file is never open and the
    // cleanup has only the user's file to close.
    STL_TRY( stlIniOpenIfExists( aSystemIni, sFilePath, aSystemIniOpened, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    /* nothing is left open for a caller that only sees the failure */
    if( *aUserIniOpened == STL_TRUE )
    {
        (void)stlCloseIni( aUserIni, aErrorStack );
        *aUserIniOpened = STL_FALSE;
    }

    return STL_FAILURE;
}

// The flags must be those set by stlOpenOdbcIni, since a stlIni that was not opened holds no
// region to destroy.
stlStatus stlCloseOdbcIni( stlIni        * aUserIni,
                           stlBool         aUserIniOpened,
                           stlIni        * aSystemIni,
                           stlBool         aSystemIniOpened,
                           stlErrorStack * aErrorStack )
{
    if( aUserIniOpened == STL_TRUE )
    {
        (void)stlCloseIni( aUserIni, aErrorStack );
    }
    if( aSystemIniOpened == STL_TRUE )
    {
        (void)stlCloseIni( aSystemIni, aErrorStack );
    }

    return STL_SUCCESS;
}

/*
 * Connection strings
 */

stlInt32 stlNextConnStringItem( stlChar ** aCursor, stlChar ** aKey, stlChar ** aValue )
{
    stlChar * sPos = *aCursor;
    stlChar * sRead;
    stlChar * sWrite;

    *aKey   = NULL;
    *aValue = NULL;

    // Empty items between semicolons are passed over, so ";;" is no error.
    while( *sPos == ';' )
    {
        sPos++;
    }
    *aCursor = sPos;
    if( *sPos == '\0' )
    {
        return STL_CONN_STRING_OK;
    }

    while( ( *sPos != '=' ) && ( *sPos != ';' ) && ( *sPos != '\0' ) )
    {
        sPos++;
    }
    if( *sPos != '=' )
    {
        // The cursor has moved to the start of the faulty item and the key is NULL, so the caller
        // can tell this from the end only by the return code.
        return STL_CONN_STRING_NO_EQUAL;
    }
    *aKey = *aCursor;
    *sPos = '\0';
    sPos++;

    if( *sPos == '{' )
    {
        // The value is moved one place to the left, over the opening brace. Writing starts one
        // behind reading and falls further back at each doubled brace, so no unread character is
        // overwritten.
        sRead   = sPos + 1;
        sWrite  = sPos;
        *aValue = sPos;
        while( STL_TRUE )
        {
            if( *sRead == '\0' )
            {
                *aValue = NULL;
                // The key stays set while the value is NULL, so the caller can name the item. The
                // "=" has already been replaced, so the same text cannot be scanned again.
                return STL_CONN_STRING_OPEN_BRACE;
            }
            if( *sRead == '}' )
            {
                // Two closing braces stand for one and do not end the value. The first is skipped
                // and the second copied, so {x;y}}z} becomes x;y}z, with its semicolon kept as an
                // ordinary character.
                if( sRead[1] != '}' )
                {
                    break;
                }
                sRead++;
            }
            *sWrite++ = *sRead++;
        }
        *sWrite = '\0';
        sRead++;
        /* only the item's end may follow the closing brace */
        if( ( *sRead != ';' ) && ( *sRead != '\0' ) )
        {
            *aValue = NULL;
            return STL_CONN_STRING_AFTER_BRACE;
        }
        // Past the semicolon, or on the final NUL so that the next call sees the end of the
        // string.
        sPos = ( *sRead == ';' ) ? sRead + 1 : sRead;
    }
    else
    {
        *aValue = sPos;
        // Without braces the value ends at the first semicolon, and "UID=;" gives an empty string,
        // not NULL.
        while( ( *sPos != ';' ) && ( *sPos != '\0' ) )
        {
            sPos++;
        }
        if( *sPos == ';' )
        {
            *sPos = '\0';
            sPos++;
        }
    }

    *aCursor = sPos;

    return STL_CONN_STRING_OK;
}
