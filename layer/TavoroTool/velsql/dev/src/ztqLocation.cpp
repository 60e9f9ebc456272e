/*
 * ztqLocation.cpp: the session's location settings and the lookup of a
 * cluster member's port and DB_HOME in the location file or through the
 * location service.
 */
#include <ztqDef.h>
#include <ztqLocation.h>
#include <ztqOdbcBridge.h>
#include <cml.h>

// Turns a location string of KEY=VALUE items into the settings held in gZtqLocationMgr, and uses
// them to find the port and DB_HOME of a named member. ztqGetLocationInfo fetches the string from
// the connection and ztqParseLocationString stores its items. ztqGetMemberLocation then picks the
// file lookup when a file name is set and the location service otherwise. Both lookups take their
// source from the global, not from a parameter, so the settings must be filled before a member is
// looked up.
ztqLocationMgr gZtqLocationMgr = { "", "", 0, ZTQ_LOCATION_DEFAULT_TIMEOUT };

// Indexed by ZTQ_LOCATION_BY_FILE (0) and ZTQ_LOCATION_BY_LOCATOR (1): the order of the entries
// must follow those values.
const ztqLocationFunc gZtqLocationModule[ZTQ_LOCATION_FUNC_COUNT] =
{
    ztqGetLocationFromFile,      /* ZTQ_LOCATION_BY_FILE */
    ztqGetLocationFromLocator,   /* ZTQ_LOCATION_BY_LOCATOR */
};

/* A whole text as a number; what follows the digits makes it no number. */
static stlStatus ztqScanWholeInt64( const stlChar * aText, stlInt64 * aValue, stlErrorStack * aErrorStack )
{
    stlChar * sEnd = NULL;

    STL_TRY( stlStrToInt64( aText, -1, &sEnd, 10, aValue, aErrorStack ) == STL_SUCCESS );
    // sEnd is where the conversion stopped. "5000" leaves it on the terminator and passes; "5000x"
    // leaves it on the x and is refused.
    STL_TRY_THROW( *sEnd == '\0', RAMP_ERR_NOT_NUMBER );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_NUMBER )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_STRING_IS_NOT_NUMBER, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* One KEY=VALUE item of the location string; unknown keys are left alone. */
static stlStatus ztqTakeLocationItem( const stlChar * aKey,
                                      const stlChar * aValue,
                                      stlBool       * aHasFile,
                                      stlBool       * aHasHost,
                                      stlBool       * aHasPort,
                                      stlErrorStack * aErrorStack )
{
    stlInt64  sPort;
    stlInt64  sSeconds;

    // Keys match in any letter case, but blanks are not trimmed, so " PORT" counts as an unknown
    // key.
    if( stlStrcasecmp( aKey, "FILE" ) == 0 )
    {
        // An empty FILE= leaves no file and clears the flag, even after an earlier FILE item. The
        // flag thus agrees with the test on mFile in ztqGetMemberLocation.
        stlStrncpy( gZtqLocationMgr.mFile, aValue, sizeof( gZtqLocationMgr.mFile ) );
        *aHasFile = ( aValue[0] != '\0' ) ? STL_TRUE : STL_FALSE;
    }
    else if( stlStrcasecmp( aKey, "HOST" ) == 0 )
    {
        stlStrncpy( gZtqLocationMgr.mHost, aValue, sizeof( gZtqLocationMgr.mHost ) );
        *aHasHost = STL_TRUE;
    }
    else if( stlStrcasecmp( aKey, "PORT" ) == 0 )
    {
        STL_TRY( ztqScanWholeInt64( aValue, &sPort, aErrorStack ) == STL_SUCCESS );
        // This is the service's own port, so values below ZTQ_MIN_MEMBER_PORT are allowed. The
        // check comes before the cast, which would otherwise wrap a large number.
        STL_TRY_THROW( ( sPort > 0 ) && ( sPort <= ZTQ_MAX_MEMBER_PORT ), RAMP_ERR_RANGE );
        gZtqLocationMgr.mPort = (stlUInt16)sPort;
        *aHasPort = STL_TRUE;
    }
    else if( stlStrcasecmp( aKey, "TIMEDOUT" ) == 0 )
    {
        STL_TRY( ztqScanWholeInt64( aValue, &sSeconds, aErrorStack ) == STL_SUCCESS );
        // The upper bound keeps the multiplication below from overflowing. TIMEDOUT=30 is stored
        // as 30000000 microseconds.
        STL_TRY_THROW( ( sSeconds >= 0 ) && ( sSeconds <= STL_INT64_MAX / 1000000 ), RAMP_ERR_RANGE );
        gZtqLocationMgr.mTimeout = sSeconds * 1000000;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OUT_OF_RANGE, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Replaces all settings with those of aText; of a repeated key the last item wins. When an item
// has a bad number, parsing stops with *aValid still false, and the items before it stay stored.
stlStatus ztqParseLocationString( const stlChar * aText, stlBool * aValid, stlErrorStack * aErrorStack )
{
    stlChar         sKey[STL_INI_PROPERTY_NAME_SIZE];
    stlChar         sValue[ZTQ_LOCATION_STRING_SIZE];
    const stlChar * sItem;
    const stlChar * sEnd;
    const stlChar * sEqual;
    stlInt64        sLength;
    stlBool         sHasFile = STL_FALSE;
    stlBool         sHasHost = STL_FALSE;
    stlBool         sHasPort = STL_FALSE;

    *aValid = STL_FALSE;

    // Without the wipe, a FILE from an earlier string would survive and keep sending lookups to
    // that file.
    stlMemset( &gZtqLocationMgr, 0, sizeof( gZtqLocationMgr ) );
    gZtqLocationMgr.mTimeout = ZTQ_LOCATION_DEFAULT_TIMEOUT;

    // Steps over the ';' to the next item, but stays on the terminator after the last one. In
    // "FILE=a;PORT=5000" the first item ends at offset 6 and the next starts at 7.
    for( sItem = aText; *sItem != '\0'; sItem = ( *sEnd == ';' ) ? sEnd + 1 : sEnd )
    {
        for( sEnd = sItem; ( *sEnd != '\0' ) && ( *sEnd != ';' ); sEnd++ )
        {
        }
        // Only the first '=' splits the item; later ones belong to the value, so "FILE=a=b" names
        // the file a=b.
        for( sEqual = sItem; ( sEqual < sEnd ) && ( *sEqual != '=' ); sEqual++ )
        {
        }
        // Items without '=' are skipped, including the empty ones that ";;" makes. The loop step
        // uses only sEnd, which is already set.
        if( sEqual == sEnd )
        {
            continue;
        }

        /* keys and values longer than the fields are cut */
        sLength = STL_MIN( (stlInt64)( sEqual - sItem ), (stlInt64)sizeof( sKey ) - 1 );
        stlMemmove( sKey, sItem, sLength );
        sKey[sLength] = '\0';
        // The extra 1 leaves out the '='. For "PORT=5000" the '=' is at offset 4 and the end at 9,
        // which gives a length of 4.
        sLength = STL_MIN( (stlInt64)( sEnd - sEqual - 1 ), (stlInt64)sizeof( sValue ) - 1 );
        stlMemmove( sValue, sEqual + 1, sLength );
        sValue[sLength] = '\0';

        STL_TRY( ztqTakeLocationItem( sKey, sValue, &sHasFile, &sHasHost, &sHasPort, aErrorStack )
                 == STL_SUCCESS );
    }

    *aValid = ( ( sHasFile == STL_TRUE ) || ( ( sHasHost == STL_TRUE ) && ( sHasPort == STL_TRUE ) ) ) ?
        STL_TRUE : STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Without a connection this succeeds with *aValid false and leaves the earlier settings as they
// were. Callers must therefore look at *aValid as well as at the status.
stlStatus ztqGetLocationInfo( stlRegionMem * aAllocator, stlBool * aValid, stlErrorStack * aErrorStack )
{
    stlChar    sText[ZTQ_LOCATION_STRING_SIZE];
    SQLINTEGER sLength = 0;

    (void)aAllocator;

    *aValid = STL_FALSE;

    if( gZtqConnectionEstablished == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    // If the driver writes nothing, the parser sees an empty string and reports no valid location.
    sText[0] = '\0';
    STL_TRY( ztqSQLGetConnectAttr( gZtqDbcHandle,
                                   SQL_ATTR_LOCATION_STRING,
                                   sText,
                                   sizeof( sText ),
                                   &sLength,
                                   aErrorStack ) == STL_SUCCESS );
    // The parser runs until it meets a terminator, so one is forced into the last byte in case the
    // text fills the buffer.
    sText[sizeof( sText ) - 1] = '\0';

    STL_TRY( ztqParseLocationString( sText, aValid, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The member's name selects an object of the ini file. PORT is required there and DB_HOME is
// optional: it comes back empty when absent. *aPort is written only after the range check.
stlStatus ztqGetLocationFromFile( const stlChar * aMemberName,
                                  stlUInt16     * aPort,
                                  stlChar       * aDbHome,
                                  stlErrorStack * aErrorStack )
{
    stlIni         sIni;
    stlIniObject * sObject = NULL;
    stlChar        sValue[STL_INI_PROPERTY_VALUE_SIZE];
    stlChar        sDetail[STL_INI_PROPERTY_VALUE_SIZE + 16];
    stlInt64       sPort   = 0;
    stlBool        sFound  = STL_FALSE;
    stlBool        sOpened = STL_FALSE;

    aDbHome[0] = '\0';

    STL_TRY( stlOpenIni( &sIni, gZtqLocationMgr.mFile, aErrorStack ) == STL_SUCCESS );
    // Tells the failure path that sIni needs closing; a failed open must not lead to a close.
    sOpened = STL_TRUE;

    STL_TRY( stlFindIniObject( &sIni, aMemberName, &sFound, &sObject, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sFound == STL_TRUE, RAMP_ERR_NO_MEMBER );

    STL_TRY( stlFindIniProperty( sObject, "PORT", sValue, &sFound, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sFound == STL_TRUE, RAMP_ERR_NO_PORT );
    STL_TRY( ztqScanWholeInt64( sValue, &sPort, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( sPort >= ZTQ_MIN_MEMBER_PORT ) && ( sPort <= ZTQ_MAX_MEMBER_PORT ), RAMP_ERR_BAD_PORT );
    *aPort = (stlUInt16)sPort;

    // sValue still holds the PORT text. Clearing it keeps that text from being copied as DB_HOME
    // when the property is absent, since sFound is not tested here.
    sValue[0] = '\0';
    STL_TRY( stlFindIniProperty( sObject, "DB_HOME", sValue, &sFound, aErrorStack ) == STL_SUCCESS );
    stlStrncpy( aDbHome, sValue, ZTQ_DB_HOME_SIZE );

    // Cleared before the close, so that a failing close is not tried a second time below.
    sOpened = STL_FALSE;
    STL_TRY( stlCloseIni( &sIni, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_MEMBER )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_MEMBER_NOT_IN_FILE, NULL, aErrorStack,
                      aMemberName, gZtqLocationMgr.mFile );
    }
    STL_CATCH( RAMP_ERR_NO_PORT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_LOCATOR_PROPERTY, NULL, aErrorStack,
                      "not exist property PORT" );
    }
    STL_CATCH( RAMP_ERR_BAD_PORT )
    {
        // The 16 spare bytes of sDetail hold the "PORT=" prefix beside a value of full size. A
        // port of 80 is reported as PORT=80.
        stlSnprintf( sDetail, sizeof( sDetail ), "PORT=%s", sValue );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_LOCATOR_PROPERTY, NULL, aErrorStack, sDetail );
    }
    STL_FINISH;

    if( sOpened == STL_TRUE )
    {
        STL_IGNORE( stlCloseIni( &sIni, aErrorStack ) );
    }

    return STL_FAILURE;
}

// On success the client stays open with the request sent, and the caller must pass it to
// ztqReadLocatorAnswer, which closes it.
stlStatus ztqAskLocator( cmlLpClient * aClient, const stlChar * aMemberName, stlErrorStack * aErrorStack )
{
    STL_TRY( cmlOpenLpClient( aClient, gZtqLocationMgr.mHost, gZtqLocationMgr.mPort, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlWriteMemberLocationRequest( &aClient->mHandle, aMemberName, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    STL_IGNORE( cmlCloseLpClient( aClient, aErrorStack ) );

    return STL_FAILURE;
}

// Reads the one answer to a request sent by ztqAskLocator. The name and host in it are read but
// not handed back, so a caller with several clients must remember which member each one was asked
// about.
stlStatus ztqReadLocatorAnswer( cmlLpClient   * aClient,
                                stlUInt16     * aPort,
                                stlChar       * aDbHome,
                                stlErrorStack * aErrorStack )
{
    stlChar  sName[ZTQ_MEMBER_NAME_SIZE];
    stlChar  sHost[ZTQ_LOCATION_HOST_SIZE];
    // Wider than the result, so that a bad port is noticed before it is narrowed: 70000 cast
    // straight to 16 bits would become 4464.
    stlInt32 sPort = 0;

    aDbHome[0] = '\0';

    STL_TRY( cmlReadMemberLocationResponse( &aClient->mHandle,
                                            sName, sizeof( sName ),
                                            sHost, sizeof( sHost ),
                                            &sPort,
                                            aDbHome, ZTQ_DB_HOME_SIZE,
                                            aErrorStack ) == STL_SUCCESS );
    /* the protocol carries an unsigned 16-bit port; anything else is not one */
    STL_TRY_THROW( ( sPort >= 0 ) && ( sPort <= ZTQ_MAX_MEMBER_PORT ), RAMP_ERR_RANGE );
    *aPort = (stlUInt16)sPort;

    STL_TRY( cmlCloseLpClient( aClient, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OUT_OF_RANGE, NULL, aErrorStack );
    }
    STL_FINISH;

    STL_IGNORE( cmlCloseLpClient( aClient, aErrorStack ) );
    // The answer may have filled DB_HOME before the port was refused; a failure hands back no half
    // answer.
    aDbHome[0] = '\0';

    return STL_FAILURE;
}

stlStatus ztqGetLocationFromLocator( const stlChar * aMemberName,
                                     stlUInt16     * aPort,
                                     stlChar       * aDbHome,
                                     stlErrorStack * aErrorStack )
{
    cmlLpClient sClient;

    // A failed ztqAskLocator never touches aDbHome, so it is emptied here first.
    aDbHome[0] = '\0';

    STL_TRY( ztqAskLocator( &sClient, aMemberName, aErrorStack ) == STL_SUCCESS );

    // The client is closed by this call whether it succeeds or fails, so nothing is left to undo
    // here.
    return ztqReadLocatorAnswer( &sClient, aPort, aDbHome, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

ztqLocationFunc ztqGetLocationFunc( stlInt32 aIndex )
{
    // The assertion is the only bounds check: aIndex must be one of the ZTQ_LOCATION_BY_ values.
    STL_ASSERT( ( aIndex >= 0 ) && ( aIndex < ZTQ_LOCATION_FUNC_COUNT ) );
    return gZtqLocationModule[aIndex];
}

// A file name takes precedence: with FILE, HOST and PORT all set, the service is not asked, even
// when the file lacks the member.
stlStatus ztqGetMemberLocation( const stlChar * aMemberName,
                                stlUInt16     * aPort,
                                stlChar       * aDbHome,
                                stlErrorStack * aErrorStack )
{
    ztqLocationFunc sFunc;

    sFunc = ztqGetLocationFunc( ( gZtqLocationMgr.mFile[0] != '\0' ) ? ZTQ_LOCATION_BY_FILE
                                                                     : ZTQ_LOCATION_BY_LOCATOR );

    return sFunc( aMemberName, aPort, aDbHome, aErrorStack );
}
