/*
 * ztqSettingsFile.cpp: the per-user ini file and the user name and password
 * kept in the ODBC data-source files or the connection string.
 */
#include <ztqDef.h>
#include <ztqSettingsFile.h>

/*
 * Per-user ini file
 */

#define ZTQ_INI_FILE_NAME  ".velsql.ini"

// One row of a table that ties an ini key to the session flag it overwrites. ztqOpenIni walks the
// rows in a loop, so a further on/off setting needs a row and no new code.
typedef struct ztqIniFlagKey
{
    const stlChar * mKey;
    stlBool       * mFlag;
} ztqIniFlagKey;

// One row for a numeric setting: the ini key, the session variable it overwrites and the accepted
// range, both ends included. The limits are 64-bit so that the parsed number is compared before it
// is narrowed to 32 bits.
typedef struct ztqIniSizeKey
{
    const stlChar * mKey;
    stlInt32      * mValue;
    stlInt64        mMin;
    stlInt64        mMax;
} ztqIniSizeKey;

// Overwrites the settings one key at a time, so those whose key is absent keep the value they had.
// A user without a home directory, a missing file and a missing section all count as success with
// nothing changed. A failure in the middle leaves the keys already read in force.
stlStatus ztqOpenIni( const stlChar * aDsn, stlErrorStack * aErrorStack )
{
    const ztqIniFlagKey sFlagKeys[] =
    {
        { "VERTICAL",   &gZtqVerticalColumnHeaderOrder },
        { "TIME",       &gZtqTime },
        { "TIMING",     &gZtqTiming },
        { "AUTOCOMMIT", &gZtqAutocommit },
    };
    const ztqIniSizeKey sSizeKeys[] =
    {
        { "LINESIZE", &gZtqLineSize, ZTQ_MIN_LINE_SIZE, ZTQ_MAX_LINE_SIZE_SETTING },
        { "PAGESIZE", &gZtqPageSize, ZTQ_MIN_PAGE_SIZE, ZTQ_MAX_PAGE_SIZE },
        { "COLSIZE",  &gZtqColSize,  ZTQ_MIN_COL_SIZE,  ZTQ_MAX_COL_SIZE },
        { "NUMSIZE",  &gZtqNumSize,  ZTQ_MIN_NUM_SIZE,  ZTQ_MAX_NUM_SIZE },
        { "DDLSIZE",  &gZtqDdlSize,  ZTQ_MIN_DDL_SIZE,  ZTQ_MAX_DDL_SIZE },
    };
    // The position of a word is the value stored in gZtqAutotrace: OFF is 0, ON 1, VERBOSE 2 and
    // TRACEONLY 3. Changing the order would change what the setting means to its readers.
    const stlChar * sAutotraceWords[] = { "OFF", "ON", "VERBOSE", "TRACEONLY" };

    stlUserID      sUserID;
    stlGroupID     sGroupID;
    stlChar        sUserName[STL_USER_LOOKUP_BUFFER_SIZE];
    stlChar        sHomeDir[STL_MAX_FILE_PATH_LENGTH];
    stlChar        sPath[STL_MAX_FILE_PATH_LENGTH];
    stlChar        sValue[STL_INI_PROPERTY_VALUE_SIZE];
    stlIni         sIni;
    stlIniObject * sObject = NULL;
    stlBool        sExist  = STL_FALSE;
    stlBool        sFound  = STL_FALSE;
    stlInt64       sNumber;
    stlInt32       sState  = 0;
    stlInt32       sDepth;
    stlUInt32      i;

    STL_TRY( stlGetCurrentUserID( &sUserID, NULL, NULL, &sGroupID ) == STL_SUCCESS );
    STL_TRY( stlGetUserNameByUserID( sUserName, sizeof( sUserName ), sUserID, aErrorStack ) == STL_SUCCESS );

    // The depth is noted first so that a tolerated lookup error can be taken off again without
    // losing errors that were on the stack before this call.
    sDepth = stlGetErrorStackDepth( aErrorStack );
    if( stlGetHomeDirByUserName( sHomeDir, sizeof( sHomeDir ), sUserName, aErrorStack ) != STL_SUCCESS )
    {
        // Only "no such object" is forgiven; another error of the home directory lookup fails the
        // call and stays on the stack.
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_NO_SUCH_OBJECT );
        stlPopErrorsToDepth( aErrorStack, sDepth );
        return STL_SUCCESS;
    }

    stlSnprintf( sPath, sizeof( sPath ), "%s/%s", sHomeDir, ZTQ_INI_FILE_NAME );

    STL_TRY( stlExistFile( sPath, &sExist, aErrorStack ) == STL_SUCCESS );
    // The jump lands after the close below, which is right because the ini has not been opened at
    // this point.
    STL_TRY_THROW( sExist == STL_TRUE, RAMP_FINISH );

    STL_TRY( stlOpenIni( &sIni, sPath, aErrorStack ) == STL_SUCCESS );
    sState = 1;

    STL_TRY( stlFindIniObject( &sIni, aDsn, &sFound, &sObject, aErrorStack ) == STL_SUCCESS );

    // sFound answers for the section here and is then reused for each property, so the section
    // test has to come before the loops.
    if( sFound == STL_TRUE )
    {
        for( i = 0; i < sizeof( sFlagKeys ) / sizeof( sFlagKeys[0] ); i++ )
        {
            STL_TRY( stlFindIniProperty( sObject, sFlagKeys[i].mKey, sValue, &sFound, aErrorStack )
                     == STL_SUCCESS );
            if( sFound == STL_TRUE )
            {
                // The comparison ignores case. A value that is neither ON nor OFF changes nothing
                // and raises no error.
                if( stlStrcasecmp( sValue, "ON" ) == 0 )
                {
                    *sFlagKeys[i].mFlag = STL_TRUE;
                }
                else if( stlStrcasecmp( sValue, "OFF" ) == 0 )
                {
                    *sFlagKeys[i].mFlag = STL_FALSE;
                }
            }
        }

        STL_TRY( stlFindIniProperty( sObject, "AUTOTRACE", sValue, &sFound, aErrorStack ) == STL_SUCCESS );
        if( sFound == STL_TRUE )
        {
            for( i = 0; i < sizeof( sAutotraceWords ) / sizeof( sAutotraceWords[0] ); i++ )
            {
                if( stlStrcasecmp( sValue, sAutotraceWords[i] ) == 0 )
                {
                    gZtqAutotrace = (stlInt16)i;
                }
            }
        }

        for( i = 0; i < sizeof( sSizeKeys ) / sizeof( sSizeKeys[0] ); i++ )
        {
            STL_TRY( stlFindIniProperty( sObject, sSizeKeys[i].mKey, sValue, &sFound, aErrorStack )
                     == STL_SUCCESS );
            if( sFound == STL_TRUE )
            {
                // Text that the conversion refuses fails the whole call, while a number that
                // converts but lies outside the row's range is skipped and the old setting stays.
                STL_TRY( stlStrToInt64( sValue, -1, NULL, 10, &sNumber, aErrorStack ) == STL_SUCCESS );
                if( ( sNumber >= sSizeKeys[i].mMin ) && ( sNumber <= sSizeKeys[i].mMax ) )
                {
                    *sSizeKeys[i].mValue = (stlInt32)sNumber;
                }
            }
        }
    }

    // Cleared before the close, so that a failing close does not reach the cleanup below and close
    // the same ini twice.
    sState = 0;
    STL_TRY( stlCloseIni( &sIni, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    if( sState == 1 )
    {
        STL_IGNORE( stlCloseIni( &sIni, aErrorStack ) );
    }

    return STL_FAILURE;
}

/* UID and PWD of one data-source section, for what is still empty. */
static stlStatus ztqReadIniAuth( stlIni        * aIni,
                                 const stlChar * aDsn,
                                 stlChar       * aUserName,
                                 stlChar       * aPassword,
                                 stlErrorStack * aErrorStack )
{
    stlChar        sValue[STL_INI_PROPERTY_VALUE_SIZE];
    stlIniObject * sObject = NULL;
    stlBool        sFound  = STL_FALSE;

    STL_TRY( stlFindIniObject( aIni, aDsn, &sFound, &sObject, aErrorStack ) == STL_SUCCESS );

    if( sFound == STL_TRUE )
    {
        // A field that already has a value is left alone, which gives the sources their priority:
        // the first one read that has the key wins. User name and password are decided separately
        // and may come from different sections.
        if( aUserName[0] == '\0' )
        {
            STL_TRY( stlFindIniProperty( sObject, "UID", sValue, &sFound, aErrorStack ) == STL_SUCCESS );
            if( sFound == STL_TRUE )
            {
                stlStrncpy( aUserName, sValue, ZTQ_MAX_USER_NAME_SIZE );
            }
        }
        if( aPassword[0] == '\0' )
        {
            STL_TRY( stlFindIniProperty( sObject, "PWD", sValue, &sFound, aErrorStack ) == STL_SUCCESS );
            if( sFound == STL_TRUE )
            {
                stlStrncpy( aPassword, sValue, ZTQ_MAX_PASSWORD_SIZE );
            }
        }
    }

    // The buffer may have held the password, so it is wiped here and again on the failure path.
    stlMemset( sValue, 0, sizeof( sValue ) );

    return STL_SUCCESS;

    STL_FINISH;

    stlMemset( sValue, 0, sizeof( sValue ) );

    return STL_FAILURE;
}

// Looks in three places in turn: the session's data source in the user's file, the same section in
// the system file, then the connection string. A value the caller passes in is kept. Finding too
// little is not an error; *aFound tells whether both fields ended up filled.
stlStatus ztqFindIniAuthInfo( stlChar       * aUserName,
                              stlChar       * aPassword,
                              stlBool       * aFound,
                              stlErrorStack * aErrorStack )
{
    stlIni    sUserIni;
    stlIni    sSystemIni;
    stlBool   sUserOpened   = STL_FALSE;
    stlBool   sSystemOpened = STL_FALSE;
    stlChar   sConnString[ZTQ_MAX_CONN_STRING_SIZE];
    stlChar   sFoundUser[ZTQ_MAX_USER_NAME_SIZE];
    stlChar   sFoundPassword[ZTQ_MAX_PASSWORD_SIZE];
    stlChar   sSectionUser[ZTQ_MAX_USER_NAME_SIZE];
    stlChar   sSectionPassword[ZTQ_MAX_PASSWORD_SIZE];
    stlChar * sCursor;
    stlChar * sItem;
    stlChar * sEqual;
    stlInt32  sState = 0;

    *aFound = STL_FALSE;

    STL_TRY( stlOpenOdbcIni( &sUserIni, &sUserOpened, &sSystemIni, &sSystemOpened, aErrorStack ) == STL_SUCCESS );
    sState = 1;

    if( sUserOpened == STL_TRUE )
    {
        STL_TRY( ztqReadIniAuth( &sUserIni, gZtqDsn, aUserName, aPassword, aErrorStack ) == STL_SUCCESS );
    }
    if( sSystemOpened == STL_TRUE )
    {
        STL_TRY( ztqReadIniAuth( &sSystemIni, gZtqDsn, aUserName, aPassword, aErrorStack ) == STL_SUCCESS );
    }

    // The connection string is consulted only while a field is still empty, so the sections of
    // gZtqDsn outrank it.
    if( ( ( aUserName[0] == '\0' ) || ( aPassword[0] == '\0' ) ) && ( gZtqConnString[0] != '\0' ) )
    {
        stlStrncpy( sConnString, gZtqConnString, sizeof( sConnString ) );
        sFoundUser[0]     = '\0';
        sFoundPassword[0] = '\0';

        /* the driver's reading: braced values unwrapped; a malformed item ends it */
        sCursor = sConnString;
        while( ( stlNextConnStringItem( &sCursor, &sItem, &sEqual ) == STL_CONN_STRING_OK ) && ( sItem != NULL ) )
        {
            if( stlStrcasecmp( sItem, "DSN" ) == 0 )
            {
                // The section buffers are emptied for each DSN item, or ztqReadIniAuth would keep
                // the values of an earlier DSN. What the section gives then replaces what was
                // found so far, so the later item wins: with a section whose UID is b,
                // "UID=a;DSN=x" gives b and "DSN=x;UID=a" gives a.
                sSectionUser[0]     = '\0';
                sSectionPassword[0] = '\0';
                if( sUserOpened == STL_TRUE )
                {
                    STL_TRY( ztqReadIniAuth( &sUserIni, sEqual, sSectionUser, sSectionPassword, aErrorStack )
                             == STL_SUCCESS );
                }
                if( sSystemOpened == STL_TRUE )
                {
                    STL_TRY( ztqReadIniAuth( &sSystemIni, sEqual, sSectionUser, sSectionPassword, aErrorStack )
                             == STL_SUCCESS );
                }
                if( sSectionUser[0] != '\0' )
                {
                    stlStrncpy( sFoundUser, sSectionUser, sizeof( sFoundUser ) );
                }
                if( sSectionPassword[0] != '\0' )
                {
                    stlStrncpy( sFoundPassword, sSectionPassword, sizeof( sFoundPassword ) );
                }
            }
            else if( stlStrcasecmp( sItem, "UID" ) == 0 )
            {
                stlStrncpy( sFoundUser, sEqual, sizeof( sFoundUser ) );
            }
            else if( stlStrcasecmp( sItem, "PWD" ) == 0 )
            {
                stlStrncpy( sFoundPassword, sEqual, sizeof( sFoundPassword ) );
            }
        }

        // Each field is tested again because the block is entered when either is empty, and the
        // one that is already filled must survive.
        if( aUserName[0] == '\0' )
        {
            stlStrncpy( aUserName, sFoundUser, ZTQ_MAX_USER_NAME_SIZE );
        }
        if( aPassword[0] == '\0' )
        {
            stlStrncpy( aPassword, sFoundPassword, ZTQ_MAX_PASSWORD_SIZE );
        }

        stlMemset( sConnString, 0, sizeof( sConnString ) );
        stlMemset( sFoundPassword, 0, sizeof( sFoundPassword ) );
        stlMemset( sSectionPassword, 0, sizeof( sSectionPassword ) );
    }

    // From here the close is done by the next line, so a failure in it must not make the cleanup
    // path close the files again.
    sState = 0;
    STL_TRY( stlCloseOdbcIni( &sUserIni, sUserOpened, &sSystemIni, sSystemOpened, aErrorStack ) == STL_SUCCESS );

    *aFound = ( ( aUserName[0] != '\0' ) && ( aPassword[0] != '\0' ) ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    if( sState == 1 )
    {
        STL_IGNORE( stlCloseOdbcIni( &sUserIni, sUserOpened, &sSystemIni, sSystemOpened, aErrorStack ) );
    }

    return STL_FAILURE;
}

// Walks the items without using them, on a private copy, so the caller's string is untouched. The
// walk ends well when the reader reports success with no key left; an empty string therefore
// depends on the reader alone and gets no test of its own.
stlStatus ztqCheckConnString( const stlChar * aConnString, stlErrorStack * aErrorStack )
{
    stlChar    sText[ZTQ_MAX_CONN_STRING_SIZE];
    stlChar    sReason[STL_MAX_ERROR_MESSAGE];
    stlChar  * sCursor = sText;
    stlChar  * sKey    = NULL;
    stlChar  * sValue  = NULL;
    stlInt32   sResult;

    stlStrncpy( sText, aConnString, sizeof( sText ) );

    // sKey and sValue are overwritten in each round, so after a failure sKey belongs to the item
    // that stopped the loop and can be named in the message.
    do
    {
        sResult = stlNextConnStringItem( &sCursor, &sKey, &sValue );
    } while( ( sResult == STL_CONN_STRING_OK ) && ( sKey != NULL ) );

    STL_TRY_THROW( sResult == STL_CONN_STRING_OK, RAMP_ERR_MALFORMED );

    stlMemset( sText, 0, sizeof( sText ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_MALFORMED )
    {
        /* the key is named, never a value */
        switch( sResult )
        {
            case STL_CONN_STRING_NO_EQUAL:
                stlSnprintf( sReason, sizeof( sReason ), "an item has no '='" );
                break;
            case STL_CONN_STRING_OPEN_BRACE:
                stlSnprintf( sReason, sizeof( sReason ), "the braced value of %s has no closing brace", sKey );
                break;
            default:
                stlSnprintf( sReason, sizeof( sReason ), "the braced value of %s is followed by more than ';'",
                             sKey );
                break;
        }
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_CONN_STRING, NULL, aErrorStack, sReason );
    }
    STL_FINISH;

    // The copy is wiped after the message has been built, because sKey is a pointer handed out by
    // the reader and is still needed there.
    stlMemset( sText, 0, sizeof( sText ) );

    return STL_FAILURE;
}
