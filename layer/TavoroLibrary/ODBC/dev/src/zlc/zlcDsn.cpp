/*
 * zlcDsn.cpp: connection settings from the ODBC data-source files and
 * from connection strings, the locator data source, the alternate-server
 * list, and SQLDriverConnect's completed connection string.
 *
 * A connection-string value may be written in braces ("PWD={a;b}"), inside
 * which ";" belongs to the value and "}}" stands for "}", so that no value
 * can add keys of its own; unbraced values run to the next ";".
 */
#include <zlDef.h>
#include <zlc.h>
#include <zln.h>
#include <zld.h>

#define ZLC_DETAIL_DSN_NOT_FOUND \
    "The data source name(%s) specified in the argument ServerName was not found in the system information, nor was there a default driver specification."
#define ZLC_DETAIL_VERSION_NOT_SUPPORTED \
    "The driver does not support the version of ODBC behavior that the application requested."
#define ZLC_DETAIL_WINDOW_HANDLE_NULL \
    "WindowHandle was a null pointer, and DriverCompletion was not SQL_DRIVER_NO_PROMPT."
#define ZLC_DETAIL_NO_USER_OR_PASSWORD  "there is no user name or password"

#define ZLC_DETAIL_BUFFER_SIZE  ( STL_MAX_ERROR_DETAIL )

/* What a data source or connection string hands to the connect. */
typedef struct zlcConnectInfo
{
    stlChar  mHost[ZLC_DSN_VALUE_SIZE];
    stlInt32 mPort;
    stlChar  mLocatorHost[ZLC_DSN_VALUE_SIZE];
    stlInt32 mLocatorPort;
    stlChar  mLocatorService[ZLC_DSN_VALUE_SIZE];
    stlChar  mUid[ZLC_DSN_VALUE_SIZE];
    stlChar  mPwd[ZLC_DSN_VALUE_SIZE];
    stlChar  mCsMode[ZLC_DSN_VALUE_SIZE];
    stlChar  mDbHome[ZLC_DSN_VALUE_SIZE];
} zlcConnectInfo;

/* Where a key may appear, and what it sets. */
typedef enum zlcKeyId
{
    ZLC_KEY_DSN,
    ZLC_KEY_HOST,
    ZLC_KEY_PORT,
    ZLC_KEY_UID,
    ZLC_KEY_PWD,
    ZLC_KEY_DB_HOME,
    ZLC_KEY_CS_MODE,
    ZLC_KEY_PROTOCOL,
    ZLC_KEY_LOCATOR_HOST,
    ZLC_KEY_LOCATOR_PORT,
    ZLC_KEY_LOCATOR_SERVICE,
    ZLC_KEY_LOCATOR_DSN,
    ZLC_KEY_MAX_ROWS,
    ZLC_KEY_PREFETCH_ROWS,
    ZLC_KEY_CHAR_LENGTH_UNITS,
    ZLC_KEY_CHARSET,
    ZLC_KEY_DATE_FORMAT,
    ZLC_KEY_TIME_FORMAT,
    ZLC_KEY_TIME_WITH_TIME_ZONE_FORMAT,
    ZLC_KEY_TIMESTAMP_FORMAT,
    ZLC_KEY_TIMESTAMP_WITH_TIME_ZONE_FORMAT,
    ZLC_KEY_ALTERNATE_SERVERS,
    ZLC_KEY_CONNECTION_RETRY_COUNT,
    ZLC_KEY_CONNECTION_RETRY_DELAY,
    ZLC_KEY_FAILOVER_TYPE,
    ZLC_KEY_FAILOVER_GRANULARITY,
    ZLC_KEY_KEEPALIVE_IDLE_TIME,
    ZLC_KEY_KEEPALIVE_COUNT,
    ZLC_KEY_KEEPALIVE_INTERVAL,
    ZLC_KEY_TCP_NODELAY,
    ZLC_KEY_ENABLE_SQLDESCRIBEPARAM,
    ZLC_KEY_ENABLE_SQLBINDPARAMETER_CONSISTENCY_CHECK,
    ZLC_KEY_USE_TARGETTYPE_WITH_NAME,
    ZLC_KEY_IGNORED
} zlcKeyId;

typedef struct zlcKey
{
    const stlChar * mName;
    zlcKeyId        mId;
    stlBool         mInDsn;     /* read from a data-source section */
} zlcKey;

/* Data-source keys are read in this order; the connection-string-only keys follow. */
static const zlcKey gZlcKeys[] =
{
    { "HOST",                                      ZLC_KEY_HOST,                      STL_TRUE },
    { "PORT",                                      ZLC_KEY_PORT,                      STL_TRUE },
    { "UID",                                       ZLC_KEY_UID,                       STL_TRUE },
    { "PWD",                                       ZLC_KEY_PWD,                       STL_TRUE },
    { "DB_HOME",                                   ZLC_KEY_DB_HOME,                   STL_TRUE },
    { "CS_MODE",                                   ZLC_KEY_CS_MODE,                   STL_TRUE },
    { "MAX_ROWS",                                  ZLC_KEY_MAX_ROWS,                  STL_TRUE },
    { "PREFETCH_ROWS",                             ZLC_KEY_PREFETCH_ROWS,             STL_TRUE },
    { "CHAR_LENGTH_UNITS",                         ZLC_KEY_CHAR_LENGTH_UNITS,         STL_TRUE },
    { "CHARSET",                                   ZLC_KEY_CHARSET,                   STL_TRUE },
    { "DATE_FORMAT",                               ZLC_KEY_DATE_FORMAT,               STL_TRUE },
    { "TIME_FORMAT",                               ZLC_KEY_TIME_FORMAT,               STL_TRUE },
    { "TIME_WITH_TIME_ZONE_FORMAT",                ZLC_KEY_TIME_WITH_TIME_ZONE_FORMAT, STL_TRUE },
    { "TIMESTAMP_FORMAT",                          ZLC_KEY_TIMESTAMP_FORMAT,          STL_TRUE },
    { "TIMESTAMP_WITH_TIME_ZONE_FORMAT",           ZLC_KEY_TIMESTAMP_WITH_TIME_ZONE_FORMAT, STL_TRUE },
    { "ALTERNATE_SERVERS",                         ZLC_KEY_ALTERNATE_SERVERS,         STL_TRUE },
    { "CONNECTION_RETRY_COUNT",                    ZLC_KEY_CONNECTION_RETRY_COUNT,    STL_TRUE },
    { "CONNECTION_RETRY_DELAY",                    ZLC_KEY_CONNECTION_RETRY_DELAY,    STL_TRUE },
    { "FAILOVER_TYPE",                             ZLC_KEY_FAILOVER_TYPE,             STL_TRUE },
    { "FAILOVER_GRANULARITY",                      ZLC_KEY_FAILOVER_GRANULARITY,      STL_TRUE },
    { "KEEPALIVE_IDLE_TIME",                       ZLC_KEY_KEEPALIVE_IDLE_TIME,       STL_TRUE },
    { "KEEPALIVE_COUNT",                           ZLC_KEY_KEEPALIVE_COUNT,           STL_TRUE },
    { "KEEPALIVE_INTERVAL",                        ZLC_KEY_KEEPALIVE_INTERVAL,        STL_TRUE },
    { "LOCATOR_DSN",                               ZLC_KEY_LOCATOR_DSN,               STL_TRUE },
    { "TCP_NODELAY",                               ZLC_KEY_TCP_NODELAY,               STL_TRUE },
    { "ENABLE_SQLDESCRIBEPARAM",                   ZLC_KEY_ENABLE_SQLDESCRIBEPARAM,   STL_TRUE },
    { "ENABLE_SQLBINDPARAMETER_CONSISTENCY_CHECK", ZLC_KEY_ENABLE_SQLBINDPARAMETER_CONSISTENCY_CHECK, STL_TRUE },
    { "USE_TARGETTYPE_WITH_NAME",                  ZLC_KEY_USE_TARGETTYPE_WITH_NAME,  STL_TRUE },
    { "DSN",                                       ZLC_KEY_DSN,                       STL_FALSE },
    { "PROTOCOL",                                  ZLC_KEY_IGNORED,                   STL_FALSE },
    { "LOCATOR_HOST",                              ZLC_KEY_LOCATOR_HOST,              STL_FALSE },
    { "LOCATOR_PORT",                              ZLC_KEY_LOCATOR_PORT,              STL_FALSE },
    { "LOCATOR_SERVICE",                           ZLC_KEY_LOCATOR_SERVICE,           STL_FALSE },
    { "CONN_NAME",                                 ZLC_KEY_IGNORED,                   STL_FALSE },
    { "FILEDSN",                                   ZLC_KEY_IGNORED,                   STL_FALSE },
    { "DRIVER",                                    ZLC_KEY_IGNORED,                   STL_FALSE },
    { "SAVEFILE",                                  ZLC_KEY_IGNORED,                   STL_FALSE }
};

static const zlcKey * zlcFindKey( const stlChar * aName )
{
    for( const zlcKey & sKey : gZlcKeys )
    {
        if( stlStrcasecmp( sKey.mName, aName ) == 0 )
        {
            return &sKey;
        }
    }

    return NULL;
}

static stlStatus zlcPushInvalidProperty( const stlChar * aName, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_INVALID_ODBC_INI_SPECIFICATION,
                  NULL,
                  aErrorStack,
                  aName );
    return STL_FAILURE;
}

static stlStatus zlcPushInvalidValue( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_INVALID_ATTRIBUTE_VALUE,
                  NULL,
                  aErrorStack );
    return STL_FAILURE;
}

/* A value into one of the connect's buffers; one that does not fit is refused. */
static stlStatus zlcCopyValue( stlChar       * aTarget,
                               const stlChar * aValue,
                               const stlChar * aKeyName,
                               stlErrorStack * aErrorStack )
{
    STL_TRY( ( stlStrlen( aValue ) < ZLC_DSN_VALUE_SIZE ) ||
             ( zlcPushInvalidProperty( aKeyName, aErrorStack ) == STL_SUCCESS ) );

    stlStrcpy( aTarget, aValue );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlcParseInteger( const stlChar * aValue, stlInt64 * aResult, stlErrorStack * aErrorStack )
{
    stlChar * sEnd = NULL;

    return stlStrToInt64( aValue, SQL_NTS, &sEnd, 10, aResult, aErrorStack );
}

static stlStatus zlcParseInt32( const stlChar * aValue,
                                stlInt32      * aResult,
                                const stlChar * aKeyName,
                                stlErrorStack * aErrorStack )
{
    stlInt64 sValue = 0;

    STL_TRY( zlcParseInteger( aValue, &sValue, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ( ( sValue >= STL_INT32_MIN ) && ( sValue <= STL_INT32_MAX ) ) ||
             ( zlcPushInvalidProperty( aKeyName, aErrorStack ) == STL_SUCCESS ) );

    *aResult = (stlInt32)sValue;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlcParseSwitch( const stlChar * aValue, stlInt8 * aResult, stlErrorStack * aErrorStack )
{
    stlInt64 sValue = 0;

    STL_TRY( zlcParseInteger( aValue, &sValue, aErrorStack ) == STL_SUCCESS );

    *aResult = ( sValue != 0 ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Finds a data source's section: the user file first, the system file when it has none. */
static stlStatus zlcFindSection( stlChar        * aName,
                                 stlIniObject  ** aSection,
                                 stlErrorStack  * aErrorStack )
{
    stlBool sFound = STL_FALSE;

    *aSection = NULL;

    if( gZlnExistUserDsn == STL_TRUE )
    {
        STL_TRY( stlFindIniObject( &gZlnUserDsn, aName, &sFound, aSection, aErrorStack ) == STL_SUCCESS );
    }
    if( ( sFound == STL_FALSE ) && ( gZlnExistSystemDsn == STL_TRUE ) )
    {
        STL_TRY( stlFindIniObject( &gZlnSystemDsn, aName, &sFound, aSection, aErrorStack ) == STL_SUCCESS );
    }
    if( sFound == STL_FALSE )
    {
        *aSection = NULL;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlcApplyKey( zlcDbc         * aDbc,
                              const zlcKey   * aKey,
                              stlChar        * aValue,
                              zlcConnectInfo * aInfo,
                              stlErrorStack  * aErrorStack );

stlStatus zlcGetInfoFromDSN( zlcDbc        * aDbc,
                             stlChar       * aDsn,
                             stlChar       * aHost,
                             stlInt32      * aPort,
                             stlChar       * aLocatorHost,
                             stlInt32      * aLocatorPort,
                             stlChar       * aLocatorService,
                             stlChar       * aUid,
                             stlChar       * aPwd,
                             stlChar       * aCsMode,
                             stlChar       * aDbHome,
                             stlBool         aIsDsnRequired,
                             stlErrorStack * aErrorStack )
{
    zlcConnectInfo * sInfo = NULL;
    stlIniObject   * sSection = NULL;
    stlChar          sValue[STL_INI_PROPERTY_VALUE_SIZE];
    stlChar          sDetail[ZLC_DETAIL_BUFFER_SIZE];
    stlBool          sFound = STL_FALSE;
    stlStatus        sStatus = STL_SUCCESS;

    STL_TRY( stlAllocHeap( (void **)&sInfo, STL_SIZEOF( zlcConnectInfo ), aErrorStack ) == STL_SUCCESS );

    /* a DSN drops the server and locator given before it */
    aHost[0] = '\0';
    *aPort = 0;
    aLocatorHost[0] = '\0';
    *aLocatorPort = 0;
    aLocatorService[0] = '\0';

    stlMemmove( sInfo->mHost, aHost, ZLC_DSN_VALUE_SIZE );
    sInfo->mPort = 0;
    stlMemmove( sInfo->mLocatorHost, aLocatorHost, ZLC_DSN_VALUE_SIZE );
    sInfo->mLocatorPort = 0;
    stlMemmove( sInfo->mLocatorService, aLocatorService, ZLC_DSN_VALUE_SIZE );
    stlMemmove( sInfo->mUid, aUid, ZLC_DSN_VALUE_SIZE );
    stlMemmove( sInfo->mPwd, aPwd, ZLC_DSN_VALUE_SIZE );
    stlMemmove( sInfo->mCsMode, aCsMode, ZLC_DSN_VALUE_SIZE );
    stlMemmove( sInfo->mDbHome, aDbHome, ZLC_DSN_VALUE_SIZE );

    sStatus = zlcFindSection( aDsn, &sSection, aErrorStack );

    if( ( sStatus == STL_SUCCESS ) && ( sSection != NULL ) )
    {
        for( const zlcKey & sKey : gZlcKeys )
        {
            if( sKey.mInDsn == STL_FALSE )
            {
                continue;
            }

            sFound = STL_FALSE;
            sStatus = stlFindIniProperty( sSection, sKey.mName, sValue, &sFound, aErrorStack );
            if( ( sStatus == STL_SUCCESS ) && ( sFound == STL_TRUE ) )
            {
                sStatus = zlcApplyKey( aDbc, &sKey, sValue, sInfo, aErrorStack );
            }
            if( sStatus != STL_SUCCESS )
            {
                break;
            }
        }
    }

    /* keys applied before a failing one stay applied */
    stlStrcpy( aHost, sInfo->mHost );
    *aPort = sInfo->mPort;
    stlStrcpy( aLocatorHost, sInfo->mLocatorHost );
    *aLocatorPort = sInfo->mLocatorPort;
    stlStrcpy( aLocatorService, sInfo->mLocatorService );
    stlStrcpy( aUid, sInfo->mUid );
    stlStrcpy( aPwd, sInfo->mPwd );
    stlStrcpy( aCsMode, sInfo->mCsMode );
    stlStrcpy( aDbHome, sInfo->mDbHome );

    stlFreeHeap( sInfo );
    sInfo = NULL;

    STL_TRY( sStatus == STL_SUCCESS );

    if( ( aIsDsnRequired == STL_TRUE ) && ( sSection == NULL ) )
    {
        stlSnprintf( sDetail, STL_SIZEOF( sDetail ), ZLC_DETAIL_DSN_NOT_FOUND, aDsn );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_DATA_SOURCE_NOT_FOUND, sDetail, aErrorStack );
        STL_TRY( STL_FALSE );
    }

    if( aDbc->mDsnName != NULL )
    {
        stlFreeHeap( aDbc->mDsnName );
        aDbc->mDsnName = NULL;
    }
    if( sSection != NULL )
    {
        STL_TRY( zlcReplaceText( &aDbc->mDsnName, aDsn, SQL_NTS, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    if( sInfo != NULL )
    {
        stlFreeHeap( sInfo );
    }

    return STL_FAILURE;
}

stlStatus zlcSetLocationInfo( zlcDbc        * aDbc,
                              stlChar       * aLocatorDsn,
                              stlChar       * aLocatorHost,
                              stlInt32      * aLocatorPort,
                              stlChar       * aLocatorService,
                              stlErrorStack * aErrorStack )
{
    static const stlChar * const sKeys[] = { "HOST", "PORT", "SERVICE", "FILE", "CONNECTION_TIMEOUT" };

    stlIniObject * sSection = NULL;
    stlChar        sValues[STL_ARRAY_SIZE( sKeys )][STL_INI_PROPERTY_VALUE_SIZE];
    stlChar        sLocation[STL_ARRAY_SIZE( sKeys ) * ( STL_INI_PROPERTY_VALUE_SIZE + 24 )];
    stlInt64       sLength = 0;
    stlBool        sFound;
    stlInt32       i;

    for( i = 0; i < STL_ARRAY_SIZE( sKeys ); i++ )
    {
        sValues[i][0] = '\0';
    }

    STL_TRY( zlcFindSection( aLocatorDsn, &sSection, aErrorStack ) == STL_SUCCESS );

    if( sSection != NULL )
    {
        for( i = 0; i < STL_ARRAY_SIZE( sKeys ); i++ )
        {
            STL_TRY( stlFindIniProperty( sSection, sKeys[i], sValues[i], &sFound, aErrorStack ) == STL_SUCCESS );
        }

        STL_TRY( zlcCopyValue( aLocatorHost, sValues[0], "HOST", aErrorStack ) == STL_SUCCESS );
        if( sValues[1][0] != '\0' )
        {
            STL_TRY( zlcParseInt32( sValues[1], aLocatorPort, "PORT", aErrorStack ) == STL_SUCCESS );
        }
        STL_TRY( zlcCopyValue( aLocatorService, sValues[2], "SERVICE", aErrorStack ) == STL_SUCCESS );
    }

    sLocation[0] = '\0';
    for( i = 0; i < STL_ARRAY_SIZE( sKeys ); i++ )
    {
        if( sValues[i][0] != '\0' )
        {
            sLength += stlSnprintf( sLocation + sLength, STL_SIZEOF( sLocation ) - sLength,
                                    "%s=%s;", sKeys[i], sValues[i] );
        }
    }

    if( aDbc->mLocationString != NULL )
    {
        stlFreeHeap( aDbc->mLocationString );
        aDbc->mLocationString = NULL;
    }
    if( sLength > 0 )
    {
        /* without the last ";" */
        STL_TRY( zlcReplaceText( &aDbc->mLocationString, sLocation, sLength - 1, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Alternate servers
 */
void zlcFreeAlternateServer( zlcDbc * aDbc, zlcAlternateServer * aServer )
{
    zllRingUnlink( &aDbc->mAltServerRing, aServer );
    if( aServer->mHost != NULL )
    {
        stlFreeHeap( aServer->mHost );
    }
    if( aServer->mHome != NULL )
    {
        stlFreeHeap( aServer->mHome );
    }
    if( aDbc->mCurAltServer == aServer )
    {
        aDbc->mCurAltServer = NULL;
    }
    stlFreeHeap( aServer );
}

void zlcFreeAlternateServers( zlcDbc * aDbc )
{
    zlcAlternateServer * sServer;

    while( ( sServer = (zlcAlternateServer *)zllRingGetFirst( &aDbc->mAltServerRing ) ) != NULL )
    {
        zlcFreeAlternateServer( aDbc, sServer );
    }

    /* the server in use went with the list */
    aDbc->mCurAltServer = NULL;
}

static stlStatus zlcAddAlternateServer( zlcDbc        * aDbc,
                                        stlChar       * aEntry,
                                        const stlChar * aText,
                                        stlErrorStack * aErrorStack )
{
    zlcAlternateServer * sServer = NULL;
    stlChar            * sCursor = NULL;
    stlChar            * sItem;
    stlChar            * sEqual;
    stlChar            * sHost = NULL;
    stlInt64             sPort = 0;

    for( sItem = stlStrtok( aEntry, ":", &sCursor ); sItem != NULL; sItem = stlStrtok( NULL, ":", &sCursor ) )
    {
        sEqual = stlStrchr( sItem, '=' );
        STL_TRY( ( sEqual != NULL ) || ( zlcPushInvalidProperty( aText, aErrorStack ) == STL_SUCCESS ) );
        *sEqual = '\0';

        if( stlStrcasecmp( sItem, "HOST" ) == 0 )
        {
            sHost = sEqual + 1;
        }
        else if( stlStrcasecmp( sItem, "PORT" ) == 0 )
        {
            STL_TRY( zlcParseInteger( sEqual + 1, &sPort, aErrorStack ) == STL_SUCCESS );
        }
        else if( stlStrcasecmp( sItem, "DB_HOME" ) != 0 )
        {
            STL_TRY( zlcPushInvalidProperty( aText, aErrorStack ) == STL_SUCCESS );
        }
    }

    STL_TRY( ( ( sHost != NULL ) && ( sHost[0] != '\0' ) && ( sPort != 0 ) &&
               ( sPort >= STL_INT32_MIN ) && ( sPort <= STL_INT32_MAX ) ) ||
             ( zlcPushInvalidProperty( aText, aErrorStack ) == STL_SUCCESS ) );

    STL_TRY( stlAllocHeap( (void **)&sServer, STL_SIZEOF( zlcAlternateServer ), aErrorStack ) == STL_SUCCESS );
    stlMemset( sServer, 0, STL_SIZEOF( zlcAlternateServer ) );

    if( zlcReplaceText( &sServer->mHost, sHost, SQL_NTS, aErrorStack ) != STL_SUCCESS )
    {
        stlFreeHeap( sServer );
        STL_TRY( STL_FALSE );
    }
    sServer->mHostSize = (stlInt32)stlStrlen( sHost ) + 1;
    sServer->mPort = (stlInt32)sPort;

    zllRingAddLast( &aDbc->mAltServerRing, sServer );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlcSetAlternateServers( zlcDbc * aDbc, stlChar * aText, stlErrorStack * aErrorStack )
{
    stlChar  * sCopy = NULL;
    stlChar  * sList;
    stlChar  * sCursor = NULL;
    stlChar  * sEntry;
    stlInt64   sLength;

    zlcFreeAlternateServers( aDbc );

    if( ( aText == NULL ) || ( aText[0] == '\0' ) )
    {
        return STL_SUCCESS;
    }

    STL_TRY( zlcReplaceText( &sCopy, aText, SQL_NTS, aErrorStack ) == STL_SUCCESS );
    sList = sCopy;
    sLength = stlStrlen( sList );

    if( sList[0] == '(' )
    {
        STL_TRY( ( sList[sLength - 1] == ')' ) || ( zlcPushInvalidProperty( aText, aErrorStack ) == STL_SUCCESS ) );
        sList[sLength - 1] = '\0';
        sList++;
    }

    for( sEntry = stlStrtok( sList, ",", &sCursor ); sEntry != NULL; sEntry = stlStrtok( NULL, ",", &sCursor ) )
    {
        STL_TRY( zlcAddAlternateServer( aDbc, sEntry, aText, aErrorStack ) == STL_SUCCESS );
    }

    stlFreeHeap( sCopy );

    return STL_SUCCESS;

    STL_FINISH;

    if( sCopy != NULL )
    {
        stlFreeHeap( sCopy );
    }

    return STL_FAILURE;
}

/*
 * One key of a data source or a connection string.
 */
static stlStatus zlcApplyKey( zlcDbc         * aDbc,
                              const zlcKey   * aKey,
                              stlChar        * aValue,
                              zlcConnectInfo * aInfo,
                              stlErrorStack  * aErrorStack )
{
    stlInt64 sValue = 0;

    switch( aKey->mId )
    {
        case ZLC_KEY_DSN:
            STL_TRY( zlcGetInfoFromDSN( aDbc, aValue, aInfo->mHost, &aInfo->mPort,
                                        aInfo->mLocatorHost, &aInfo->mLocatorPort, aInfo->mLocatorService,
                                        aInfo->mUid, aInfo->mPwd, aInfo->mCsMode, aInfo->mDbHome,
                                        STL_TRUE, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_HOST:
            STL_TRY( zlcCopyValue( aInfo->mHost, aValue, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_PORT:
            STL_TRY( zlcParseInt32( aValue, &aInfo->mPort, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_UID:
            STL_TRY( zlcCopyValue( aInfo->mUid, aValue, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_PWD:
            STL_TRY( zlcCopyValue( aInfo->mPwd, aValue, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_DB_HOME:
            STL_TRY( zlcCopyValue( aInfo->mDbHome, aValue, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_CS_MODE:
            STL_TRY( zlcCopyValue( aInfo->mCsMode, aValue, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_LOCATOR_HOST:
            STL_TRY( zlcCopyValue( aInfo->mLocatorHost, aValue, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_LOCATOR_PORT:
            STL_TRY( zlcParseInt32( aValue, &aInfo->mLocatorPort, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_LOCATOR_SERVICE:
            STL_TRY( zlcCopyValue( aInfo->mLocatorService, aValue, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_LOCATOR_DSN:
            STL_TRY( zlcSetLocationInfo( aDbc, aValue, aInfo->mLocatorHost, &aInfo->mLocatorPort,
                                         aInfo->mLocatorService, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_MAX_ROWS:
            STL_TRY( zlcParseInteger( aValue, &aDbc->mMaxRows, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_PREFETCH_ROWS:
            /* it sizes every result column's block of values */
            STL_TRY( zlcParseInteger( aValue, &sValue, aErrorStack ) == STL_SUCCESS );
            STL_TRY( ( ( sValue > 0 ) && ( sValue <= STL_INT32_MAX ) ) ||
                     ( zlcPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            aDbc->mPrefetchRows = (stlInt32)sValue;
            break;
        case ZLC_KEY_CHAR_LENGTH_UNITS:
            if( ( stlStrcasecmp( aValue, "BYTE" ) == 0 ) || ( stlStrcasecmp( aValue, "OCTETS" ) == 0 ) )
            {
                aDbc->mLengthUnit = DTL_STRING_LENGTH_UNIT_OCTETS;
            }
            else if( ( stlStrcasecmp( aValue, "CHAR" ) == 0 ) || ( stlStrcasecmp( aValue, "CHARACTERS" ) == 0 ) )
            {
                aDbc->mLengthUnit = DTL_STRING_LENGTH_UNIT_CHARACTERS;
            }
            else
            {
                STL_TRY( zlcPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            }
            break;
        case ZLC_KEY_CHARSET:
            STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_CHARACTER_SET, aValue, SQL_NTS, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_DATE_FORMAT:
            STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_DATE_FORMAT, aValue, SQL_NTS, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_TIME_FORMAT:
            STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_TIME_FORMAT, aValue, SQL_NTS, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_TIME_WITH_TIME_ZONE_FORMAT:
            STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT, aValue, SQL_NTS, aErrorStack )
                     == STL_SUCCESS );
            break;
        case ZLC_KEY_TIMESTAMP_FORMAT:
            STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_TIMESTAMP_FORMAT, aValue, SQL_NTS, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_TIMESTAMP_WITH_TIME_ZONE_FORMAT:
            STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT, aValue, SQL_NTS, aErrorStack )
                     == STL_SUCCESS );
            break;
        case ZLC_KEY_ALTERNATE_SERVERS:
            STL_TRY( zlcSetAlternateServers( aDbc, aValue, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_CONNECTION_RETRY_COUNT:
            STL_TRY( zlcParseInt32( aValue, &aDbc->mRetryCount, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_CONNECTION_RETRY_DELAY:
            STL_TRY( zlcParseInt32( aValue, &aDbc->mRetryDelay, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_FAILOVER_TYPE:
            if( stlStrcasecmp( aValue, "CONNECTION" ) == 0 )
            {
                aDbc->mFailoverType = ZLC_FAILOVER_TYPE_CONNECTION;
            }
            else if( stlStrcasecmp( aValue, "SESSION" ) == 0 )
            {
                aDbc->mFailoverType = ZLC_FAILOVER_TYPE_SESSION;
            }
            else if( stlStrcasecmp( aValue, "SELECT" ) == 0 )
            {
                aDbc->mFailoverType = ZLC_FAILOVER_TYPE_SELECT;
            }
            else
            {
                STL_TRY( zlcPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            }
            break;
        case ZLC_KEY_FAILOVER_GRANULARITY:
            STL_TRY( zlcParseInteger( aValue, &sValue, aErrorStack ) == STL_SUCCESS );
            STL_TRY( ( ( sValue >= 0 ) && ( sValue <= 2 ) ) || ( zlcPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            aDbc->mFailoverGranularity = (stlInt8)sValue;
            break;
        case ZLC_KEY_KEEPALIVE_IDLE_TIME:
            STL_TRY( zlcParseInt32( aValue, &aDbc->mKeepAliveIdle, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_KEEPALIVE_COUNT:
            STL_TRY( zlcParseInt32( aValue, &aDbc->mKeepAliveCount, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_KEEPALIVE_INTERVAL:
            STL_TRY( zlcParseInt32( aValue, &aDbc->mKeepAliveInterval, aKey->mName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_TCP_NODELAY:
            STL_TRY( zlcParseSwitch( aValue, &aDbc->mTcpNoDelay, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_ENABLE_SQLDESCRIBEPARAM:
            STL_TRY( zlcParseSwitch( aValue, &aDbc->mEnableDescribeParam, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_ENABLE_SQLBINDPARAMETER_CONSISTENCY_CHECK:
            STL_TRY( zlcParseSwitch( aValue, &aDbc->mEnableBindParamCheck, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_USE_TARGETTYPE_WITH_NAME:
            STL_TRY( zlcParseSwitch( aValue, &aDbc->mUseTargetTypeWithName, aErrorStack ) == STL_SUCCESS );
            break;
        case ZLC_KEY_PROTOCOL:
        case ZLC_KEY_IGNORED:
            break;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Connection strings
 */
static stlStatus zlcPushKeywordSyntax( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_DRIVER_KEYWORD_SYNTAX_ERROR,
                  NULL,
                  aErrorStack );
    return STL_FAILURE;
}

/* The next "KEY=VALUE" item from *aCursor, read by the shared reader; *aKey is NULL when none is left. */
static stlStatus zlcNextItem( stlChar       ** aCursor,
                              stlChar       ** aKey,
                              stlChar       ** aValue,
                              stlErrorStack  * aErrorStack )
{
    STL_TRY( ( stlNextConnStringItem( aCursor, aKey, aValue ) == STL_CONN_STRING_OK ) ||
             ( zlcPushKeywordSyntax( aErrorStack ) == STL_SUCCESS ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The completed connection string, written as far as the buffer allows. */
typedef struct zlcOutString
{
    stlChar  * mBuffer;
    stlInt64   mSize;
    stlInt64   mLength;     /* full length of everything appended */
} zlcOutString;

static void zlcOutAppend( zlcOutString * aOut, const stlChar * aText, stlInt64 aLength )
{
    stlInt64 sRoom;

    if( ( aOut->mBuffer != NULL ) && ( aOut->mSize > 0 ) && ( aOut->mLength < aOut->mSize - 1 ) )
    {
        sRoom = STL_MIN( aLength, aOut->mSize - 1 - aOut->mLength );
        stlMemmove( aOut->mBuffer + aOut->mLength, aText, sRoom );
        aOut->mBuffer[aOut->mLength + sRoom] = '\0';
    }
    aOut->mLength += aLength;
}

static void zlcOutText( zlcOutString * aOut, const stlChar * aText )
{
    zlcOutAppend( aOut, aText, stlStrlen( aText ) );
}

/* A value that would read as more than one value is written in braces. */
static void zlcOutValue( zlcOutString * aOut, const stlChar * aValue )
{
    const stlChar * sPos;

    if( ( stlStrchr( aValue, ';' ) == NULL ) && ( aValue[0] != '{' ) )
    {
        zlcOutText( aOut, aValue );
        return;
    }

    zlcOutAppend( aOut, "{", 1 );
    for( sPos = aValue; *sPos != '\0'; sPos++ )
    {
        zlcOutAppend( aOut, sPos, 1 );
        if( *sPos == '}' )
        {
            zlcOutAppend( aOut, "}", 1 );
        }
    }
    zlcOutAppend( aOut, "}", 1 );
}

static void zlcOutFormat( zlcOutString * aOut, const stlChar * aFormat, stlInt32 aValue )
{
    stlChar sText[64];

    stlSnprintf( sText, STL_SIZEOF( sText ), aFormat, aValue );
    zlcOutText( aOut, sText );
}

static void zlcBuildOutString( zlcDbc * aDbc, zlcConnectInfo * aInfo, zlcOutString * aOut )
{
    static const stlChar * const sFailoverTypes[] =
    {
        "FAILOVER_TYPE=CONNECTION;", "FAILOVER_TYPE=SESSION;", "FAILOVER_TYPE=SELECT;"
    };

    zlcAlternateServer * sServer;
    stlBool              sFirst = STL_TRUE;
    const stlChar      * sHost = aInfo->mHost;
    stlInt32             sPort = aInfo->mPort;

    if( aDbc->mDsnName != NULL )
    {
        zlcOutText( aOut, "DSN=" );
        zlcOutValue( aOut, aDbc->mDsnName );
        zlcOutText( aOut, ";" );
    }

    /* after a locator answer, the server it named first */
    if( ( aDbc->mPrimaryServer.mHost != NULL ) && ( aDbc->mPrimaryServer.mHost[0] != '\0' ) )
    {
        sHost = aDbc->mPrimaryServer.mHost;
        sPort = aDbc->mPrimaryServer.mPort;
    }

    zlcOutText( aOut, "HOST=" );
    zlcOutValue( aOut, sHost );
    zlcOutFormat( aOut, ";PORT=%d;", sPort );

    /* the password is never handed back */
    zlcOutText( aOut, "UID=" );
    zlcOutValue( aOut, aInfo->mUid );
    zlcOutText( aOut, ";" );

    if( zllRingIsEmpty( &aDbc->mAltServerRing ) == STL_FALSE )
    {
        zlcOutText( aOut, "ALTERNATE_SERVERS=(" );
        ZLL_RING_FOREACH( &aDbc->mAltServerRing, zlcAlternateServer, sServer )
        {
            if( sFirst == STL_FALSE )
            {
                zlcOutText( aOut, "," );
            }
            sFirst = STL_FALSE;
            zlcOutText( aOut, "HOST=" );
            zlcOutText( aOut, sServer->mHost );
            zlcOutFormat( aOut, ":PORT=%d", sServer->mPort );
        }
        zlcOutText( aOut, ");" );
    }

    zlcOutFormat( aOut, "CONNECTION_RETRY_COUNT=%d;", aDbc->mRetryCount );
    zlcOutFormat( aOut, "CONNECTION_RETRY_DELAY=%d;", aDbc->mRetryDelay );
    zlcOutFormat( aOut, "KEEPALIVE_IDLE_TIME=%d;", aDbc->mKeepAliveIdle );
    zlcOutFormat( aOut, "KEEPALIVE_COUNT=%d;", aDbc->mKeepAliveCount );
    zlcOutFormat( aOut, "KEEPALIVE_INTERVAL=%d;", aDbc->mKeepAliveInterval );
    zlcOutText( aOut, sFailoverTypes[( aDbc->mFailoverType >= 0 ) && ( aDbc->mFailoverType <= 2 ) ?
                                     aDbc->mFailoverType : 0] );
    zlcOutFormat( aOut, "FAILOVER_GRANULARITY=%d;", aDbc->mFailoverGranularity );
}

stlStatus zlcDriverConnect( zlcDbc        * aDbc,
                            SQLHWND         aWindowHandle,
                            SQLCHAR       * aInConnectionString,
                            SQLSMALLINT     aStringLength1,
                            SQLCHAR       * aOutConnectionString,
                            SQLSMALLINT     aBufferLength,
                            SQLSMALLINT   * aStringLength2,
                            SQLUSMALLINT    aDriverCompletion,
                            stlBool       * aWithInfo,
                            stlBool       * aNoData,
                            stlErrorStack * aErrorStack )
{
    zlcConnectInfo * sInfo = NULL;
    stlChar        * sText = NULL;
    stlChar        * sCursor;
    stlChar        * sKeyName;
    stlChar        * sValue;
    const zlcKey   * sKey;
    stlErrorStack    sDefaultStack;
    zlcOutString     sOut;
    stlInt64         sLength;
    stlBool          sHasItem = STL_FALSE;

    *aWithInfo = STL_FALSE;
    *aNoData = STL_FALSE;

    sLength = zllTextLength( aInConnectionString, aStringLength1 );

    STL_TRY( stlAllocRegionMem( &aDbc->mRegionMem, (stlInt32)( sLength + 1 ), (void **)&sText, aErrorStack )
             == STL_SUCCESS );
    stlMemmove( sText, aInConnectionString, sLength );
    sText[sLength] = '\0';

    STL_TRY( stlAllocRegionMem( &aDbc->mRegionMem, STL_SIZEOF( zlcConnectInfo ), (void **)&sInfo, aErrorStack )
             == STL_SUCCESS );
    stlMemset( sInfo, 0, STL_SIZEOF( zlcConnectInfo ) );

    /* the default data source first; whatever it lacks is no error */
    STL_INIT_ERROR_STACK( &sDefaultStack );
    STL_IGNORE( zlcGetInfoFromDSN( aDbc, (stlChar *)ZLC_DEFAULT_DSN, sInfo->mHost, &sInfo->mPort,
                                   sInfo->mLocatorHost, &sInfo->mLocatorPort, sInfo->mLocatorService,
                                   sInfo->mUid, sInfo->mPwd, sInfo->mCsMode, sInfo->mDbHome,
                                   STL_FALSE, &sDefaultStack ) );

    sCursor = sText;
    while( STL_TRUE )
    {
        STL_TRY( zlcNextItem( &sCursor, &sKeyName, &sValue, aErrorStack ) == STL_SUCCESS );
        if( sKeyName == NULL )
        {
            break;
        }
        sHasItem = STL_TRUE;

        sKey = zlcFindKey( sKeyName );
        STL_TRY( ( sKey != NULL ) || ( zlcPushKeywordSyntax( aErrorStack ) == STL_SUCCESS ) );
        STL_TRY( zlcApplyKey( aDbc, sKey, sValue, sInfo, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( ( sHasItem == STL_TRUE ) || ( zlcPushKeywordSyntax( aErrorStack ) == STL_SUCCESS ) );

    if( ( aDriverCompletion == SQL_DRIVER_COMPLETE ) ||
        ( aDriverCompletion == SQL_DRIVER_PROMPT ) ||
        ( aDriverCompletion == SQL_DRIVER_COMPLETE_REQUIRED ) )
    {
        if( ( sInfo->mHost[0] == '\0' ) || ( sInfo->mPort == 0 ) ||
            ( sInfo->mUid[0] == '\0' ) || ( sInfo->mPwd[0] == '\0' ) )
        {
            if( aWindowHandle != NULL )
            {
                stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED,
                              ZLC_DETAIL_VERSION_NOT_SUPPORTED, aErrorStack );
            }
            else
            {
                stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                              ZLC_DETAIL_WINDOW_HANDLE_NULL, aErrorStack );
            }
            STL_TRY( STL_FALSE );
        }
    }

    STL_TRY_THROW( ( sInfo->mUid[0] != '\0' ) && ( sInfo->mPwd[0] != '\0' ), RAMP_ERR_NO_USER_OR_PASSWORD );

    STL_TRY( zlcConnect( aDbc, sInfo->mHost, sInfo->mPort, sInfo->mLocatorHost, sInfo->mLocatorPort,
                         sInfo->mLocatorService, STL_TRUE, sInfo->mCsMode, sInfo->mDbHome,
                         sInfo->mUid, stlStrlen( sInfo->mUid ), sInfo->mPwd, stlStrlen( sInfo->mPwd ),
                         aWithInfo, aErrorStack ) == STL_SUCCESS );

    sOut.mBuffer = (stlChar *)aOutConnectionString;
    sOut.mSize = ( aOutConnectionString == NULL ) ? 0 : aBufferLength;
    sOut.mLength = 0;
    if( ( sOut.mBuffer != NULL ) && ( sOut.mSize > 0 ) )
    {
        sOut.mBuffer[0] = '\0';
    }
    zlcBuildOutString( aDbc, sInfo, &sOut );

    if( aStringLength2 != NULL )
    {
        *aStringLength2 = (SQLSMALLINT)STL_MIN( sOut.mLength, STL_INT16_MAX );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_USER_OR_PASSWORD )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_AUTHORIZATION_SPECIFICATION,
                      ZLC_DETAIL_NO_USER_OR_PASSWORD,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * CONN_NAME of an xa_info text (the last one wins).  Only the name is
 * looked for here: the connect reads the same text as a connection string
 * and judges the rest of it.
 */
stlStatus zlcGetConnName( const stlChar * aText,
                          stlInt64        aLength,
                          stlChar       * aName,
                          stlInt64      * aNameLength,
                          stlErrorStack * aErrorStack )
{
    stlChar   sText[ZLC_XA_INFO_COPY_SIZE + 1];
    stlChar * sItem;
    stlChar * sNext;
    stlChar * sEqual;
    stlInt64  sLength = STL_MIN( zllTextLength( aText, aLength ), ZLC_XA_INFO_COPY_SIZE );
    stlBool   sHasItem = STL_FALSE;

    *aNameLength = 0;
    aName[0] = '\0';

    stlMemmove( sText, aText, sLength );
    sText[sLength] = '\0';

    for( sItem = sText; sItem != NULL; sItem = sNext )
    {
        sNext = stlStrchr( sItem, ';' );
        if( sNext != NULL )
        {
            *sNext = '\0';
            sNext++;
        }
        if( sItem[0] == '\0' )
        {
            continue;
        }
        sHasItem = STL_TRUE;

        sEqual = stlStrchr( sItem, '=' );
        if( sEqual == NULL )
        {
            continue;
        }
        *sEqual = '\0';
        if( stlStrcasecmp( sItem, "CONN_NAME" ) == 0 )
        {
            *aNameLength = stlStrlen( sEqual + 1 );
            stlMemmove( aName, sEqual + 1, *aNameLength + 1 );
        }
    }

    STL_TRY( ( sHasItem == STL_TRUE ) || ( zlcPushKeywordSyntax( aErrorStack ) == STL_SUCCESS ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
