/*
 * ztqSession.cpp: the session's connection: opening, reopening after
 * STARTUP, closing, \connect, the display formats read from the server,
 * the change of an expired password, and the login scripts.
 */
#include <ztqDef.h>
#include <ztqSession.h>
#include <ztqCmdParser.h>
#include <ztqCommandLoop.h>
#include <ztqDictionary.h>
#include <ztqDisplay.h>
#include <ztqExecute.h>
#include <ztqNamedCursor.h>
#include <ztqNamedStmt.h>
#include <ztqOdbcBridge.h>
#include <ztqXa.h>

/*
 * The session connection
 */

SQLHENV gZtqEnvHandle             = NULL;
// NULL exactly when no connection handle is held: ztqAllocSessionHandles allocates only on NULL,
// and the code that frees the handle sets it back. A handle alone does not mean a session, since
// an idle server leaves one that is not connected.
SQLHDBC gZtqDbcHandle             = NULL;
// Raised by ztqSetUpSession and lowered at the start of an opening, after a failure and on
// closing. ztqCloseDatabase commits and disconnects only while it is set, so it has to stay
// STL_FALSE for an idle server.
stlBool gZtqConnectionEstablished = STL_FALSE;

/* The compiled display formats live in buffers of their own. */
alignas( 8 ) static stlChar gZtqNLSFormatBuffer[5][DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];

// These five stay NULL until the first ztqBuildNLSToCharFormatInfo, then point into
// gZtqNLSFormatBuffer. A later connect compiles into the same buffers, so the pointers keep their
// values while the formats behind them change.
dtlDateTimeFormatInfo * gZtqNLSDateFormatInfo                  = NULL;
dtlDateTimeFormatInfo * gZtqNLSTimeFormatInfo                  = NULL;
dtlDateTimeFormatInfo * gZtqNLSTimeWithTimeZoneFormatInfo      = NULL;
dtlDateTimeFormatInfo * gZtqNLSTimestampFormatInfo             = NULL;
dtlDateTimeFormatInfo * gZtqNLSTimestampWithTimeZoneFormatInfo = NULL;

/* The password the last successful opening used: the new one after a change. */
static stlChar gZtqOpenedPassword[ZTQ_MAX_PASSWORD_SIZE];

// Counts the terminating NUL, so a format text has at most 80 characters. The bound column, the
// copies of the default and the callers' buffers must all use this one size.
#define ZTQ_NLS_FORMAT_VALUE_SIZE  81
#define ZTQ_NLS_QUERY_SIZE         256

// One row ties a datetime type to the property that holds its format, the text used when the
// server gives none, and the global pointer to set after compiling.
typedef struct ztqNLSFormatDef
{
    dtlDataType              mType;
    const stlChar          * mProperty;
    const stlChar          * mDefault;
    dtlDateTimeFormatInfo ** mInfo;
} ztqNLSFormatDef;

// A row's index also picks its buffer in gZtqNLSFormatBuffer. A new row needs the 5 raised here,
// in that buffer array and in the loop of ztqBuildNLSToCharFormatInfo.
static const ztqNLSFormatDef gZtqNLSFormatDefs[5] =
{
    { DTL_TYPE_DATE, "NLS_DATE_FORMAT", "YYYY-MM-DD", &gZtqNLSDateFormatInfo },
    { DTL_TYPE_TIME, "NLS_TIME_FORMAT", "HH24:MI:SS.FF6", &gZtqNLSTimeFormatInfo },
    { DTL_TYPE_TIME_WITH_TIME_ZONE, "NLS_TIME_WITH_TIME_ZONE_FORMAT", "HH24:MI:SS.FF6 TZH:TZM",
      &gZtqNLSTimeWithTimeZoneFormatInfo },
    { DTL_TYPE_TIMESTAMP, "NLS_TIMESTAMP_FORMAT", "YYYY-MM-DD HH24:MI:SS.FF6", &gZtqNLSTimestampFormatInfo },
    { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "NLS_TIMESTAMP_WITH_TIME_ZONE_FORMAT",
      "YYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM", &gZtqNLSTimestampWithTimeZoneFormatInfo },
};

/* A value that could end its item or open a quoted one travels in braces. */
static stlBool ztqNeedsBraces( const stlChar * aValue )
{
    const stlChar * sCursor;

    // Only a leading blank forces braces; one inside the value does not. " ab" and "a;b" are
    // braced, "a b" is not.
    if( ( aValue[0] == ' ' ) || ( aValue[0] == '\t' ) )
    {
        return STL_TRUE;
    }
    for( sCursor = aValue; *sCursor != '\0'; sCursor++ )
    {
        if( ( *sCursor == ';' ) || ( *sCursor == '{' ) || ( *sCursor == '}' ) )
        {
            return STL_TRUE;
        }
    }

    return STL_FALSE;
}

// Appends one item to the NUL-terminated text in aConnString, where aSize is the size of the whole
// buffer. With "DSN=x" in it, key PWD and value "a;b}" give "DSN=x;PWD={a;b}}}": the value's own
// brace is doubled and the last one closes the item.
stlStatus ztqAppendConnStringValue( stlChar       * aConnString,
                                    stlInt32        aSize,
                                    const stlChar * aKey,
                                    const stlChar * aValue,
                                    stlErrorStack * aErrorStack )
{
    const stlChar * sCursor;
    stlInt64        sLength;
    stlBool         sBraces;

    (void)aErrorStack;

    sLength = stlStrlen( aConnString );
    sBraces = ztqNeedsBraces( aValue );

    // An empty string starts with the key, and a text that already ends in ";" gets no second one,
    // so a user's string may be written either way.
    if( ( sLength > 0 ) && ( aConnString[sLength - 1] != ';' ) && ( sLength + 1 < aSize ) )
    {
        aConnString[sLength++] = ';';
    }

    /* KEY=value or KEY={value} with a "}" of the value doubled; what does not fit is cut */
    for( sCursor = aKey; ( *sCursor != '\0' ) && ( sLength + 1 < aSize ); sCursor++ )
    {
        aConnString[sLength++] = *sCursor;
    }
    if( sLength + 1 < aSize )
    {
        aConnString[sLength++] = '=';
    }
    if( ( sBraces == STL_TRUE ) && ( sLength + 1 < aSize ) )
    {
        aConnString[sLength++] = '{';
    }
    for( sCursor = aValue; ( *sCursor != '\0' ) && ( sLength + 1 < aSize ); sCursor++ )
    {
        if( *sCursor == '}' )
        {
            // A doubled brace is written whole or not at all, because half a pair would read as
            // the end of the value. With aSize 10 and sLength 8 there is room for one byte and the
            // NUL, so the loop stops; with sLength 7 both braces fit.
            if( sLength + 2 >= aSize )
            {
                break;
            }
            aConnString[sLength++] = '}';
        }
        aConnString[sLength++] = *sCursor;
    }
    if( ( sBraces == STL_TRUE ) && ( sLength + 1 < aSize ) )
    {
        aConnString[sLength++] = '}';
    }
    // Each write above left at least one byte free, so the terminator has its place even when the
    // text was cut.
    aConnString[sLength] = '\0';

    return STL_SUCCESS;
}

// Leaves gZtqAutocommit as it is, so ztqSetUpSession can switch the mode for its own queries and
// then bring the user's setting back. ODBC takes this integer attribute in the pointer argument
// itself, hence the double cast.
stlStatus ztqExecuteAutocommit( stlBool aOn, stlErrorStack * aErrorStack )
{
    return ztqSQLSetConnectAttr( gZtqDbcHandle,
                                 SQL_ATTR_AUTOCOMMIT,
                                 (SQLPOINTER)(stlVarUInt)( ( aOn == STL_TRUE ) ? SQL_AUTOCOMMIT_ON
                                                                               : SQL_AUTOCOMMIT_OFF ),
                                 SQL_IS_UINTEGER,
                                 aErrorStack );
}

/* What the two property queries of one display format fill. */
typedef struct ztqNLSFormatRead
{
    const ztqNLSFormatDef * mDef;
    // The caller's own buffer, bound directly as the column of the value query: the fetched text
    // lands in it without a further copy.
    stlChar               * mFormat;      /* ZTQ_NLS_FORMAT_VALUE_SIZE bytes */
    SQLSMALLINT             mPropertyId;
    // Shared by both queries, so it describes the last fetch only; the id's answer is kept in
    // mFound before the value query overwrites it.
    SQLLEN                  mIndicator;
    stlBool                 mFound;       /* the property has an id */
} ztqNLSFormatRead;

// Called for a fetched row of the id query. The values arrive in the bound fields of the context,
// so the fetch result in the arguments is not needed.
static stlStatus ztqKeepNLSPropertyId( void          * aContext,
                                       SQLRETURN       aFetchReturn,
                                       stlBool       * aStop,
                                       stlErrorStack * aErrorStack )
{
    ztqNLSFormatRead * sRead = (ztqNLSFormatRead *)aContext;

    (void)aFetchReturn;
    (void)aStop;
    (void)aErrorStack;

    // A row whose id is NULL counts as no property, and the default format stays.
    sRead->mFound = ( sRead->mIndicator != SQL_NULL_DATA ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;
}

static stlStatus ztqKeepNLSFormatValue( void          * aContext,
                                        SQLRETURN       aFetchReturn,
                                        stlBool       * aStop,
                                        stlErrorStack * aErrorStack )
{
    ztqNLSFormatRead * sRead = (ztqNLSFormatRead *)aContext;

    (void)aFetchReturn;
    (void)aStop;
    (void)aErrorStack;

    // A NULL value means the default. It is copied again here so that the result does not depend
    // on what the fetch left in the buffer.
    if( sRead->mIndicator == SQL_NULL_DATA )
    {
        stlStrncpy( sRead->mFormat, sRead->mDef->mDefault, ZTQ_NLS_FORMAT_VALUE_SIZE );
    }
    // Covers a default that fills the whole buffer: index 80 is the last of the 81 bytes.
    sRead->mFormat[ZTQ_NLS_FORMAT_VALUE_SIZE - 1] = '\0';

    return STL_SUCCESS;
}

/*
 * Reads one format text from the server; no id (or no row) keeps the
 * default.  The id is probed quietly: a server without the property table
 * is no error.
 */
static stlStatus ztqReadNLSFormat( const ztqNLSFormatDef * aDef,
                                   stlChar               * aFormat,
                                   stlRegionMem          * aAllocator,
                                   stlErrorStack         * aErrorStack )
{
    ztqNLSFormatRead sRead;
    ztqDictColumn    sIdColumn;
    ztqDictColumn    sValueColumn;
    stlChar          sQuery[ZTQ_NLS_QUERY_SIZE];

    // The default goes in before any query, so the buffer already holds a usable format if the
    // property is not found or no row comes back.
    stlStrncpy( aFormat, aDef->mDefault, ZTQ_NLS_FORMAT_VALUE_SIZE );

    sRead.mDef        = aDef;
    sRead.mFormat     = aFormat;
    sRead.mPropertyId = 0;
    sRead.mIndicator  = 0;
    sRead.mFound      = STL_FALSE;

    // The binding points into sRead, so sRead must live until the query has run. The short integer
    // has a fixed length, which is why its size is given as 0.
    sIdColumn = { SQL_C_SSHORT, &sRead.mPropertyId, 0, &sRead.mIndicator };
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT PROPERTY_ID   FROM X$PROPERTY@LOCAL WHERE PROPERTY_NAME = '%s'",
                 aDef->mProperty );
    // The STL_TRUE near the end is what differs from the value query below: not finding the
    // property table is expected here, while a failure after an id was found is a real error.
    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, &sIdColumn, 1, ztqKeepNLSPropertyId, &sRead,
                              STL_TRUE, aAllocator, aErrorStack ) == STL_SUCCESS );

    // The value is read by the id just found, through the same indicator. Without an id the second
    // query is left out and the default copied above is the answer.
    if( sRead.mFound == STL_TRUE )
    {
        sValueColumn = { SQL_C_CHAR, aFormat, ZTQ_NLS_FORMAT_VALUE_SIZE, &sRead.mIndicator };
        stlSnprintf( sQuery, sizeof( sQuery ),
                     "SELECT VALUE   FROM X$PROPERTY@LOCAL WHERE PROPERTY_ID = %d",
                     (stlInt32)sRead.mPropertyId );
        STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, &sValueColumn, 1, ztqKeepNLSFormatValue, &sRead,
                                  STL_FALSE, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Needs an open connection, since every format text is queried from the server. Each row is read,
// compiled into its own buffer and only then published through mInfo. If row 2 fails, the pointers
// of rows 2 to 4 keep their former values while rows 0 and 1 already have the new formats.
stlStatus ztqBuildNLSToCharFormatInfo( stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    stlChar  sFormat[ZTQ_NLS_FORMAT_VALUE_SIZE];
    stlInt32 i;

    for( i = 0; i < 5; i++ )
    {
        STL_TRY( ztqReadNLSFormat( &gZtqNLSFormatDefs[i], sFormat, aAllocator, aErrorStack ) == STL_SUCCESS );

        // The compiled format is laid out directly in the static buffer, so nothing has to be
        // freed when a later connect replaces it.
        STL_TRY( dtlGetDateTimeFormatInfoForToChar( gZtqNLSFormatDefs[i].mType,
                                                    sFormat,
                                                    stlStrlen( sFormat ),
                                                    gZtqNLSFormatBuffer[i],
                                                    DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE,
                                                    NULL,
                                                    NULL,
                                                    aErrorStack ) == STL_SUCCESS );

        *gZtqNLSFormatDefs[i].mInfo = (dtlDateTimeFormatInfo *)gZtqNLSFormatBuffer[i];
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Connecting with a privilege: the password carries " AS SYSDBA" or
 * " AS ADMIN" (and " WITH STARTUP"); an idle server is no failure.
 */
static stlStatus ztqConnectWithPrivilege( const stlChar * aDsn,
                                          const stlChar * aUserName,
                                          const stlChar * aPassword,
                                          stlBool         aStartUp,
                                          stlBool       * aEstablished,
                                          stlErrorStack * aErrorStack )
{
    stlChar    sLocal[ZTQ_MAX_PASSWORD_SIZE];
    // Points to the local array unless the password with its suffix needs more room; sState 1 says
    // that the text is on the heap and has to be freed.
    stlChar  * sText = sLocal;
    stlInt64   sSize = sizeof( sLocal );
    stlInt64   sPasswordLength;
    SQLINTEGER sNative;
    stlInt32   sState = 0;

    sPasswordLength = ( aPassword == NULL ) ? 0 : stlStrlen( aPassword );
    if( sPasswordLength + ZTQ_PRIVILEGE_SUFFIX_ROOM > (stlInt64)sizeof( sLocal ) )
    {
        sSize = sPasswordLength + ZTQ_PRIVILEGE_SUFFIX_ROOM;
        STL_TRY( stlAllocHeap( (void **)&sText, sSize, aErrorStack ) == STL_SUCCESS );
        sState = 1;
    }

    // Password "pw" with a startup gives "pw AS SYSDBA WITH STARTUP". Without a password the
    // separating blank goes too, and the text is just "AS SYSDBA".
    stlSnprintf( sText, sSize, "%s%s%s%s",
                 ( sPasswordLength > 0 ) ? aPassword : "",
                 ( sPasswordLength > 0 ) ? " " : "",
                 ( gZtqSystemAdmin == STL_TRUE ) ? "AS ADMIN" : "AS SYSDBA",
                 ( aStartUp == STL_TRUE ) ? " WITH STARTUP" : "" );

    *aEstablished = STL_TRUE;

    if( ztqSQLConnect( gZtqDbcHandle,
                       (SQLCHAR *)aDsn, SQL_NTS,
                       (SQLCHAR *)aUserName, SQL_NTS,
                       (SQLCHAR *)sText, SQL_NTS,
                       aErrorStack ) != STL_SUCCESS )
    {
        // An error already on the stack explains the failure and is passed up unchanged. Only with
        // an empty stack is the native code read from the handle, so callers must come in with an
        // empty stack for an idle server to be recognized.
        STL_TRY( stlGetErrorStackDepth( aErrorStack ) == 0 );

        sNative = ztqGetNativeLastError( gZtqDbcHandle, SQL_HANDLE_DBC );

        // The function still returns success here, with the handle unconnected. ztqOpenDatabase
        // sees aEstablished and leaves out the session set-up.
        if( sNative == ZTQ_NATIVE_SERVER_NOT_RUNNING )
        {
            *aEstablished = STL_FALSE;
        }
        else if( ( sNative == ZTQ_NATIVE_SHM_ATTACH ) || ( sNative == ZTQ_NATIVE_SHM_ATTACH_COMM ) )
        {
            // Both shared-memory codes are reported as a connect mode that is not supported, in
            // place of the driver's own message.
            STL_THROW( RAMP_ERR_CONNECT_MODE );
        }
        else
        {
            // The driver's messages are shown now, while the handle still exists: the caller frees
            // it after a failure. Nothing is pushed, so the failure goes up with an empty stack.
            ztqPrintError( gZtqDbcHandle, SQL_HANDLE_DBC );
            STL_TRY( 0 );
        }
    }

    // The text holds the password in the clear, so it is overwritten before the heap block is
    // given back.
    stlMemset( sText, 0, sSize );
    if( sState == 1 )
    {
        stlFreeHeap( sText );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CONNECT_MODE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZTQ_ERRCODE_NOT_SUPPORTED_CONNECT_MODE,
                      NULL,
                      aErrorStack,
                      "DA" );
    }
    STL_FINISH;

    stlMemset( sText, 0, sSize );
    if( sState == 1 )
    {
        stlFreeHeap( sText );
    }

    return STL_FAILURE;
}

/* The user's own connection string, then UID and PWD as brace-quoted values. */
static stlStatus ztqConnectWithConnString( const stlChar * aUserName,
                                           const stlChar * aPassword,
                                           stlErrorStack * aErrorStack )
{
    stlChar   sConnString[ZTQ_MAX_CONN_STRING_SIZE];
    stlStatus sStatus;

    // Works on a copy: UID and PWD appended to gZtqConnString itself would pile up with each
    // connect and keep the password in the global.
    stlStrncpy( sConnString, gZtqConnString, sizeof( sConnString ) );

    // An empty or NULL user name or password adds no key, so what the user's own string says about
    // it is left alone.
    if( ( aUserName != NULL ) && ( aUserName[0] != '\0' ) )
    {
        STL_IGNORE( ztqAppendConnStringValue( sConnString, sizeof( sConnString ), "UID", aUserName,
                                              aErrorStack ) );
    }
    if( ( aPassword != NULL ) && ( aPassword[0] != '\0' ) )
    {
        STL_IGNORE( ztqAppendConnStringValue( sConnString, sizeof( sConnString ), "PWD", aPassword,
                                              aErrorStack ) );
    }

    sStatus = ztqSQLDriverConnect( gZtqDbcHandle, (SQLCHAR *)sConnString, SQL_NTS, aErrorStack );

    // The status is taken first so that the string with the password is wiped after a success and
    // a failure alike.
    stlMemset( sConnString, 0, sizeof( sConnString ) );

    return sStatus;
}

/* Reads a new password twice from the terminal; 40053 when they differ. */
static stlStatus ztqAskNewPassword( stlChar * aNewPassword, stlErrorStack * aErrorStack )
{
    // aNewPassword must have ZTQ_MAX_PASSWORD_SIZE bytes and is left for the caller to wipe; the
    // repeated entry is wiped here on both ways out.
    stlChar sConfirm[ZTQ_MAX_PASSWORD_SIZE];

    /* without a terminal the answers come from standard input, past what the tool has taken */
    STL_TRY( ztqGiveBackStdinReadAhead( aErrorStack ) == STL_SUCCESS );

    STL_TRY( stlGetPassword( "New password: ", STL_TRUE, aNewPassword, ZTQ_MAX_PASSWORD_SIZE, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stlGetPassword( "Retype new password: ", STL_TRUE, sConfirm, ZTQ_MAX_PASSWORD_SIZE, aErrorStack )
             == STL_SUCCESS );

    // A mismatch is not asked again: it fails this call, and with it the whole connect.
    STL_TRY_THROW( stlStrcmp( aNewPassword, sConfirm ) == 0, RAMP_ERR_MISMATCH );

    stlMemset( sConfirm, 0, sizeof( sConfirm ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_MISMATCH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_PASSWORD_MISMATCH, NULL, aErrorStack );
    }
    STL_FINISH;

    stlMemset( sConfirm, 0, sizeof( sConfirm ) );

    return STL_FAILURE;
}

/*
 * Connecting by data source; an expired password is changed: attribute
 * 16394 takes the new password and the connect is repeated with the
 * refused one.  The same new password refused again gets one retry.
 */
static stlStatus ztqConnectWithDsn( const stlChar * aDsn,
                                    const stlChar * aUserName,
                                    const stlChar * aPassword,
                                    const stlChar * aNewPassword,
                                    stlErrorStack * aErrorStack )
{
    stlChar  sNewPassword[ZTQ_MAX_PASSWORD_SIZE];
    stlChar  sLastPassword[ZTQ_MAX_PASSWORD_SIZE];
    // Stops a new password that the server keeps refusing. With a given "n1", the first refusal
    // stores it with the count at 0, the second raises the count to 1 and tries once more, and the
    // third makes it 2 and ends the connect.
    stlInt32 sSameCount = 0;

    sLastPassword[0] = '\0';
    // Holds the password that will be right if the next attempt succeeds: the given one at first,
    // the new one once the change attribute has taken it. When the loop ends, the buffer matches
    // the session.
    stlStrncpy( gZtqOpenedPassword, aPassword, sizeof( gZtqOpenedPassword ) );

    while( ztqSQLConnect( gZtqDbcHandle,
                          (SQLCHAR *)aDsn, SQL_NTS,
                          (SQLCHAR *)aUserName, SQL_NTS,
                          (SQLCHAR *)aPassword, SQL_NTS,
                          aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( stlGetErrorStackDepth( aErrorStack ) == 0 );
        // Only an expired password goes round the loop; any other refusal ends the connect.
        STL_TRY( ztqGetNativeLastError( gZtqDbcHandle, SQL_HANDLE_DBC ) == ZTQ_NATIVE_PASSWORD_EXPIRED );

        ztqPrintf( "\n\nChanging password for %s\n", aUserName );

        if( ( aNewPassword != NULL ) && ( aNewPassword[0] != '\0' ) )
        {
            stlStrncpy( sNewPassword, aNewPassword, sizeof( sNewPassword ) );
        }
        else
        {
            STL_TRY( ztqAskNewPassword( sNewPassword, aErrorStack ) == STL_SUCCESS );
        }

        // On the first pass sLastPassword is empty and there is nothing to compare. A different
        // password typed at the prompt starts the count again.
        if( ( sLastPassword[0] != '\0' ) && ( stlStrcmp( sLastPassword, sNewPassword ) == 0 ) )
        {
            sSameCount++;
            STL_TRY( sSameCount < 2 );
        }
        else
        {
            sSameCount = 0;
        }
        stlStrncpy( sLastPassword, sNewPassword, sizeof( sLastPassword ) );

        STL_TRY( ztqSQLSetConnectAttr( gZtqDbcHandle,
                                       SQL_ATTR_CHANGE_PASSWORD,
                                       (SQLPOINTER)sNewPassword,
                                       SQL_NTS,
                                       aErrorStack ) == STL_SUCCESS );

        // Recorded only after the attribute call succeeded; ztqCmdConnect later takes the password
        // for reconnects from here.
        stlStrncpy( gZtqOpenedPassword, sNewPassword, sizeof( gZtqOpenedPassword ) );
    }

    stlMemset( sNewPassword, 0, sizeof( sNewPassword ) );
    stlMemset( sLastPassword, 0, sizeof( sLastPassword ) );

    return STL_SUCCESS;

    STL_FINISH;

    stlMemset( sNewPassword, 0, sizeof( sNewPassword ) );
    stlMemset( sLastPassword, 0, sizeof( sLastPassword ) );

    return STL_FAILURE;
}

/* After a connect: autocommit on while the formats are read, then the setting. */
static stlStatus ztqSetUpSession( stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    // The flag comes down again if a step below fails, but the connection itself is still open
    // then. The callers remember that in their own sConnected and have ztqFreeSessionHandles end
    // it.
    gZtqConnectionEstablished = STL_TRUE;

    // The format queries run with autocommit on so that they leave no transaction open in a
    // session whose user has it off. The user's setting must therefore come last.
    STL_TRY( ztqExecuteAutocommit( STL_TRUE, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqBuildNLSToCharFormatInfo( aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqExecuteAutocommit( gZtqAutocommit, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    gZtqConnectionEstablished = STL_FALSE;

    return STL_FAILURE;
}

/* After a failed opening; a connection that was made is ended first. */
static void ztqFreeSessionHandles( stlBool aConnected )
{
    // Errors of the clean-up go to a stack of their own, so the caller's stack keeps the error
    // that made the opening fail.
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    gZtqConnectionEstablished = STL_FALSE;

    // The caller has to say whether a connection was made, because a failed ztqSetUpSession has
    // already lowered the global flag.
    if( ( aConnected == STL_TRUE ) && ( gZtqDbcHandle != NULL ) )
    {
        STL_IGNORE( ztqSQLDisconnect( gZtqDbcHandle, &sErrorStack ) );
    }

    if( gZtqDbcHandle != NULL )
    {
        // ODBC wants this order: disconnect, then the connection handle, then its environment.
        // Setting each to NULL lets the next opening allocate afresh and a later ztqCloseDatabase
        // pass over them.
        STL_IGNORE( ztqSQLFreeHandle( SQL_HANDLE_DBC, gZtqDbcHandle, &sErrorStack ) );
        gZtqDbcHandle = NULL;
    }
    if( gZtqEnvHandle != NULL )
    {
        STL_IGNORE( ztqSQLFreeHandle( SQL_HANDLE_ENV, gZtqEnvHandle, &sErrorStack ) );
        gZtqEnvHandle = NULL;
    }
}

/*
 * Why the environment could not be made.  A driver that left a handle
 * tells on it; the product's driver records nothing there, and the one
 * thing its environment reads is the data-source files, so their reader's
 * error is the cause to show.
 */
static void ztqExplainEnvFailure( SQLHENV aEnv, stlErrorStack * aErrorStack )
{
    stlIni  sUserIni;
    stlIni  sSystemIni;
    stlBool sUserOpened   = STL_FALSE;
    stlBool sSystemOpened = STL_FALSE;

    if( aEnv != SQL_NULL_HENV )
    {
        ztqPrintError( aEnv, SQL_HANDLE_ENV );
        return;
    }

    // The files are opened only for the error their reader pushes when it fails. If they open well
    // they are closed at once and add no cause.
    if( ( gZtqTavoro == STL_TRUE ) &&
        ( stlOpenOdbcIni( &sUserIni, &sUserOpened, &sSystemIni, &sSystemOpened, aErrorStack ) == STL_SUCCESS ) )
    {
        STL_IGNORE( stlCloseOdbcIni( &sUserIni, sUserOpened, &sSystemIni, sSystemOpened, aErrorStack ) );
    }
}

/* Environment with the ODBC version, and a connection handle. */
static stlStatus ztqAllocSessionHandles( stlErrorStack * aErrorStack )
{
    // Handles that already exist are used again. If a step after this one fails, what was
    // allocated stays in the globals for the caller to free through ztqFreeSessionHandles.
    if( gZtqEnvHandle == NULL )
    {
        STL_TRY_THROW( ztqSQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, (SQLHANDLE *)&gZtqEnvHandle,
                                          aErrorStack ) == STL_SUCCESS,
                       RAMP_ERR_SERVICE );
    }

    // ODBC requires the version to be set on the environment before a connection handle is
    // allocated from it.
    STL_TRY( ztqSQLSetEnvAttr( gZtqEnvHandle,
                               SQL_ATTR_ODBC_VERSION,
                               (SQLPOINTER)(stlVarInt)gZtqOdbcVersion,
                               0,
                               aErrorStack ) == STL_SUCCESS );

    if( gZtqDbcHandle == NULL )
    {
        STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_DBC, gZtqEnvHandle, (SQLHANDLE *)&gZtqDbcHandle, aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SERVICE )
    {
        /* a handle of a failed allocation is not ours to free */
        ztqExplainEnvFailure( gZtqEnvHandle, aErrorStack );
        gZtqEnvHandle = NULL;
        // Pushed after ztqExplainEnvFailure, so a cause found in the data-source files is already
        // on the stack before this general error.
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_SERVICE_NOT_AVAILABLE, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// A privilege goes before the user's connection string, and that before the data source. aStartUp
// matters only to the first way and aNewPassword only to the last. Success does not promise a
// session: with an idle server the handles are kept and gZtqConnectionEstablished is STL_FALSE.
// After a failure both handles are gone. aPassword must not be NULL, as it is copied
// unconditionally.
stlStatus ztqOpenDatabase( const stlChar * aDsn,
                           const stlChar * aUserName,
                           const stlChar * aPassword,
                           const stlChar * aNewPassword,
                           stlBool         aStartUp,
                           stlBool         aAnnounce,
                           stlRegionMem  * aAllocator,
                           stlErrorStack * aErrorStack )
{
    stlBool sEstablished = STL_TRUE;
    stlBool sConnected   = STL_FALSE;

    gZtqConnectionEstablished = STL_FALSE;

    STL_TRY( ztqAllocSessionHandles( aErrorStack ) == STL_SUCCESS );

    // Kept without the privilege suffix; ztqMakeMemberConnString adds its own to the password
    // saved from here.
    stlStrncpy( gZtqOpenedPassword, aPassword, sizeof( gZtqOpenedPassword ) );

    if( gZtqAdmin == STL_TRUE )
    {
        STL_TRY( ztqConnectWithPrivilege( aDsn, aUserName, aPassword, aStartUp, &sEstablished, aErrorStack )
                 == STL_SUCCESS );
    }
    else if( gZtqConnString[0] != '\0' )
    {
        STL_TRY( ztqConnectWithConnString( aUserName, aPassword, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( ztqConnectWithDsn( aDsn, aUserName, aPassword, aNewPassword, aErrorStack ) == STL_SUCCESS );
    }

    // An idle server has no session whose autocommit or formats could be set.
    if( sEstablished == STL_TRUE )
    {
        sConnected = STL_TRUE;
        STL_TRY( ztqSetUpSession( aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    if( ( aAnnounce == STL_TRUE ) && ( gZtqDisplayPrompt == STL_TRUE ) )
    {
        ztqPrintf( ( gZtqConnectionEstablished == STL_TRUE ) ?
                   "Connected to VELLUMBASE Database.\n" : "Connected to an idle instance.\n" );
        ztqPrintf( "\n" );
    }

    // Also reached on an idle server. A script that fails makes the whole opening fail, and the
    // connection just made is ended.
    STL_TRY( ztqRunLoginScripts( aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    ztqFreeSessionHandles( sConnected );

    return STL_FAILURE;
}

// Host "db1", port 1234, user U and password "p" give "HOST=db1;PORT=1234;UID=U;PWD=p AS SYSDBA;".
// With an empty password the value starts with a blank and is braced: "PWD={ AS SYSDBA}". The
// result holds the password in the clear, so the caller has to wipe it, as ztqReopenDatabase does.
stlStatus ztqMakeMemberConnString( stlChar       * aConnString,
                                   stlInt32        aSize,
                                   const stlChar * aDbHome,
                                   const stlChar * aHost,
                                   stlUInt16       aPort,
                                   stlBool         aStartUp,
                                   stlErrorStack * aErrorStack )
{
    stlChar sPassword[ZTQ_MAX_PASSWORD_SIZE + ZTQ_PRIVILEGE_SUFFIX_ROOM];
    stlChar sPort[16];

    aConnString[0] = '\0';
    stlSnprintf( sPort, sizeof( sPort ), "%u", (stlUInt32)aPort );
    stlSnprintf( sPassword, sizeof( sPassword ), "%s AS SYSDBA%s", gZtqPassword,
                 ( aStartUp == STL_TRUE ) ? " WITH STARTUP" : "" );

    /* every value in braces where it could add a key: a host must not set the password */
    STL_IGNORE( ztqAppendConnStringValue( aConnString, aSize, "HOST", aHost, aErrorStack ) );
    STL_IGNORE( ztqAppendConnStringValue( aConnString, aSize, "PORT", sPort, aErrorStack ) );
    if( ( aDbHome != NULL ) && ( aDbHome[0] != '\0' ) )
    {
        STL_IGNORE( ztqAppendConnStringValue( aConnString, aSize, "DB_HOME", aDbHome, aErrorStack ) );
    }
    STL_IGNORE( ztqAppendConnStringValue( aConnString, aSize, "UID", gZtqUserName, aErrorStack ) );
    STL_IGNORE( ztqAppendConnStringValue( aConnString, aSize, "PWD", sPassword, aErrorStack ) );
    stlStrncat( aConnString, ";", aSize );

    stlMemset( sPassword, 0, sizeof( sPassword ) );

    return STL_SUCCESS;
}

// Connects with gZtqUserName and gZtqPassword, which ztqCmdConnect keeps up to date, and always as
// SYSDBA without a startup. Unlike ztqOpenDatabase it announces nothing, runs no login scripts and
// does not touch gZtqOpenedPassword.
stlStatus ztqReopenDatabase( const stlChar * aDbHome,
                             const stlChar * aHost,
                             stlUInt16       aPort,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    stlChar   sConnString[ZTQ_MAX_CONN_STRING_SIZE];
    stlStatus sStatus;
    stlBool   sConnected = STL_FALSE;

    gZtqConnectionEstablished = STL_FALSE;

    STL_TRY( ztqAllocSessionHandles( aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( ztqMakeMemberConnString( sConnString, sizeof( sConnString ), aDbHome, aHost, aPort, STL_FALSE,
                                         aErrorStack ) );

    sStatus = ztqSQLDriverConnect( gZtqDbcHandle, (SQLCHAR *)sConnString, SQL_NTS, aErrorStack );

    // Done before the status is tested, so the password is wiped whichever way the function is
    // left.
    stlMemset( sConnString, 0, sizeof( sConnString ) );

    STL_TRY( sStatus == STL_SUCCESS );
    // From here on a failure has to disconnect before the handles are freed.
    sConnected = STL_TRUE;
    STL_TRY( ztqSetUpSession( aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    ztqFreeSessionHandles( sConnected );

    return STL_FAILURE;
}

// Belongs before the disconnect, while the statements' connection still exists. Only the prepared
// statement's result is returned; a failure among the named statements does not stop the closing.
stlStatus ztqDestSessionStmts( stlErrorStack * aErrorStack )
{
    ztqDestAllNamedCursor();
    STL_IGNORE( ztqDestAllNamedStmt( aErrorStack ) );

    return ztqDestPreparedStmt( aErrorStack );
}

// No step returns early: a failure is noted in sStatus and the rest still runs, so both handle
// globals are NULL afterwards whatever the result. On an idle server the commit and the disconnect
// are passed over and only the handles are freed.
stlStatus ztqCloseDatabase( stlErrorStack * aErrorStack )
{
    stlStatus sStatus = STL_SUCCESS;
    // Asked once at the start, so the commit and the leaving of the XA session are decided by the
    // same answer.
    stlBool   sXaSession = ztqIsXaSessionOpen();

    /*
     * Work of a global transaction is its transaction manager's to end, not a
     * local commit's.  The commit prints no message of its own, but a failed
     * one loses the work: it is shown and fails the closing.
     */
    if( ( gZtqConnectionEstablished == STL_TRUE ) && ( sXaSession == STL_FALSE ) )
    {
        // The commit comes before the statements are destroyed and the connection ends: closing
        // keeps the user's uncommitted work.
        if( ztqSQLEndTran( SQL_HANDLE_DBC, gZtqDbcHandle, SQL_COMMIT, STL_FALSE, aErrorStack ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
    }

    if( ztqDestSessionStmts( aErrorStack ) != STL_SUCCESS )
    {
        sStatus = STL_FAILURE;
    }

    /* an XA session's connection is the driver's: xa_close ends it; one it leaves behind is freed below */
    if( ( sXaSession == STL_TRUE ) && ( ztqLeaveXaSession( aErrorStack ) != STL_SUCCESS ) )
    {
        sStatus = STL_FAILURE;
    }

    /* a failed step fails the closing; the handles are given back all the same */
    if( gZtqConnectionEstablished == STL_TRUE )
    {
        if( ztqSQLDisconnect( gZtqDbcHandle, aErrorStack ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
        // Lowered even when the disconnect failed, since the handle is freed next and no later
        // command may take the session for open.
        gZtqConnectionEstablished = STL_FALSE;
    }

    if( gZtqDbcHandle != NULL )
    {
        if( ztqSQLFreeHandle( SQL_HANDLE_DBC, gZtqDbcHandle, aErrorStack ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
        gZtqDbcHandle = NULL;
    }
    if( gZtqEnvHandle != NULL )
    {
        if( ztqSQLFreeHandle( SQL_HANDLE_ENV, gZtqEnvHandle, aErrorStack ) != STL_SUCCESS )
        {
            sStatus = STL_FAILURE;
        }
        gZtqEnvHandle = NULL;
    }

    return sStatus;
}

/* The password the last successful opening ended up with. */
const stlChar * ztqGetOpenedPassword()
{
    // Points to the static buffer, which a later ztqOpenDatabase overwrites even if its connect
    // then fails. A caller that needs the password longer must copy it, as ztqCmdConnect does.
    return gZtqOpenedPassword;
}

/* Connect commands that succeeded, a login script's among them. */
static stlInt64 gZtqConnectsMade = 0;

// The old session is closed before the new one is tried, so a refused connect leaves the user
// without a session. If the closing fails, for example at its commit, the new connect is not tried
// at all.
stlStatus ztqCmdConnect( ztqCmdTree    * aCmdTree,
                         stlChar       * aCmdStr,
                         stlRegionMem  * aAllocator,
                         stlErrorStack * aErrorStack )
{
    ztqCmdConnectTree * sTree = (ztqCmdConnectTree *)aCmdTree;
    stlChar             sUserName[ZTQ_MAX_USER_NAME_SIZE];
    // Shows after the opening whether a login script connected in between. With the count at 0, a
    // script's connect finds it unchanged, keeps its own user and makes it 1; the outer connect
    // then sees 1 against its 0 and leaves that user in place.
    stlInt64            sConnectsBefore = gZtqConnectsMade;

    (void)aCmdStr;

    STL_TRY( ztqCloseDatabase( aErrorStack ) == STL_SUCCESS );

    // Both flags are set before the opening, which reads them to choose the way to connect and the
    // suffix. The default branch clears them, so an earlier privileged connect does not carry
    // over.
    switch( sTree->mConnectMode )
    {
        case ZTQ_CONNECT_MODE_SYSDBA:
            gZtqAdmin       = STL_TRUE;
            gZtqSystemAdmin = STL_FALSE;
            break;
        case ZTQ_CONNECT_MODE_ADMIN:
            gZtqAdmin       = STL_TRUE;
            gZtqSystemAdmin = STL_TRUE;
            break;
        default:
            gZtqAdmin       = STL_FALSE;
            gZtqSystemAdmin = STL_FALSE;
            break;
    }

    STL_TRY( ztqOpenDatabase( gZtqDsn,
                              sTree->mUserName,
                              sTree->mPassword,
                              ( sTree->mNewPassword[0] != '\0' ) ? sTree->mNewPassword : NULL,
                              STL_FALSE,
                              STL_FALSE,
                              aAllocator,
                              aErrorStack ) == STL_SUCCESS );

    /*
     * Kept for the reconnects of STARTUP and \xa close.  A login script
     * that connected has kept its own user and password: the session is
     * its, and the reconnect needs a user with that user's own password.
     */
    if( gZtqConnectsMade == sConnectsBefore )
    {
        // The name is kept in upper case, and the password comes from the opening, not from the
        // command: after an expired password was changed, the typed one would be refused at the
        // next reconnect.
        stlToupperString( sTree->mUserName, sUserName );
        stlStrncpy( gZtqUserName, sUserName, sizeof( gZtqUserName ) );
        stlStrncpy( gZtqPassword, ztqGetOpenedPassword(), sizeof( gZtqPassword ) );
    }
    gZtqConnectsMade++;

    // The command tree's passwords are wiped on success and failure alike; the copy needed for
    // reconnects lives in gZtqPassword.
    stlMemset( sTree->mPassword, 0, sizeof( sTree->mPassword ) );
    stlMemset( sTree->mNewPassword, 0, sizeof( sTree->mNewPassword ) );

    return STL_SUCCESS;

    STL_FINISH;

    stlMemset( sTree->mPassword, 0, sizeof( sTree->mPassword ) );
    stlMemset( sTree->mNewPassword, 0, sizeof( sTree->mNewPassword ) );

    return STL_FAILURE;
}

/*
 * Login scripts
 */

#define ZTQ_LOGIN_SCRIPT        "login.sql"
// Relative to the directory named by VELLUMBASE_DATA, unlike login.sql, which is looked up in the
// current directory.
#define ZTQ_DATA_LOGIN_SCRIPT   "conf/vellogin.sql"

/* A script runs without prompts or echo; the loop keeps the caller's output count. */
static stlStatus ztqRunScript( stlFile       * aFile,
                               const stlChar * aName,
                               stlRegionMem  * aAllocator,
                               stlErrorStack * aErrorStack )
{
    // The reader lives only for this run, and the file stays the caller's to close, after a
    // failure too.
    stlLineReader sReader;

    STL_TRY( ztqInitInputReader( &sReader, aFile, aAllocator, aErrorStack ) == STL_SUCCESS );

    return ztqProcessCommandFile( &sReader, aName, STL_FALSE, aAllocator, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * A login.sql in the current directory runs only when it belongs to the
 * user and nobody else may write it: a shared directory must not hand its
 * statements to whoever starts the tool there.
 */
static stlBool ztqIsTrustedScript( stlFile * aFile, stlErrorStack * aErrorStack )
{
    stlFileInfo sInfo;
    stlUserID   sUserID;
    stlGroupID  sGroupID;
    stlInt32    sDepth = stlGetErrorStackDepth( aErrorStack );

    // The open handle is examined, not the path, so the file checked is the one that will be read
    // even if the name is given to another file meanwhile. A failed query counts as a refusal, and
    // its errors are taken off the stack.
    if( stlGetFileStatByHandle( &sInfo, STL_FINFO_NORM, aFile, aErrorStack ) != STL_SUCCESS )
    {
        stlPopErrorsToDepth( aErrorStack, sDepth );
        return STL_FALSE;
    }
    STL_IGNORE( stlGetCurrentUserID( &sUserID, NULL, NULL, &sGroupID ) );

    // Being readable by others does no harm: a user's own regular file with mode 0644 passes,
    // while 0664 fails on the group's write bit.
    return ( ( (stlUserID)sInfo.mUserID == sUserID ) &&
             ( sInfo.mFileType == STL_FTYPE_REG ) &&
             ( ( sInfo.mProtection & ( STL_FPERM_GWRITE | STL_FPERM_WWRITE ) ) == 0 ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * Set while the login scripts run.  A connect in a script opens the
 * session again, and an opening runs the scripts: run again from there
 * they would connect again, without end.  The connect's session simply
 * goes on with the rest of the script.
 */
static stlBool gZtqInLoginScripts = STL_FALSE;

static stlStatus ztqRunLoginScriptFiles( stlRegionMem * aAllocator, stlErrorStack * aErrorStack );

stlStatus ztqRunLoginScripts( stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    stlStatus sStatus;

    // Success is returned so that the opening made by a script's connect completes normally.
    if( gZtqInLoginScripts == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    // The work sits in a function of its own so that its many ways out all come back here and the
    // flag is lowered. Left set after a failure, it would keep later connects from running the
    // scripts.
    gZtqInLoginScripts = STL_TRUE;
    sStatus = ztqRunLoginScriptFiles( aAllocator, aErrorStack );
    gZtqInLoginScripts = STL_FALSE;

    return sStatus;
}

// Runs the script of the data directory first and login.sql second, so the latter can override
// settings of the former. If the first fails, the second is not run.
static stlStatus ztqRunLoginScriptFiles( stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    stlChar     sDataDir[ZTQ_MAX_IMPORT_PATH_SIZE];
    stlChar     sPath[ZTQ_MAX_IMPORT_PATH_SIZE * 2];
    stlFile     sFile;
    stlBool     sFound = STL_FALSE;
    stlInt32    sDepth;
    // 1 while sFile is open and the clean-up has to close it. It goes back to 0 before each close,
    // so a close that fails is not tried a second time.
    stlInt32    sState = 0;

    STL_TRY( stlGetEnv( sDataDir, sizeof( sDataDir ), "VELLUMBASE_DATA", &sFound, aErrorStack ) == STL_SUCCESS );

    if( sFound == STL_TRUE )
    {
        stlSnprintf( sPath, sizeof( sPath ), "%s%s%s", sDataDir, "/", ZTQ_DATA_LOGIN_SCRIPT );

        sDepth = stlGetErrorStackDepth( aErrorStack );
        if( stlOpenFile( &sFile, sPath, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, aErrorStack ) == STL_SUCCESS )
        {
            sState = 1;
            STL_TRY( ztqRunScript( &sFile, sPath, aAllocator, aErrorStack ) == STL_SUCCESS );
            sState = 0;
            STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );
        }
        else
        {
            // A script that cannot be opened is simply not there: only the errors of this open are
            // removed, and the start goes on.
            stlPopErrorsToDepth( aErrorStack, sDepth );
        }
    }

    // login.sql starts with an empty stack. The connect functions above look at a refusal's native
    // code only when the stack is empty, and a connect may stand in the script.
    STL_INIT_ERROR_STACK( aErrorStack );

    /*
     * A symbolic link could point the script anywhere, and a FIFO swapped in
     * would hold the start-up for ever: the open takes only a regular file.
     */
    if( stlOpenFile( &sFile,
                     ZTQ_LOGIN_SCRIPT,
                     STL_FOPEN_READ | STL_FOPEN_NOFOLLOW_NONBLOCK,
                     STL_FPERM_OS_DEFAULT,
                     aErrorStack ) != STL_SUCCESS )
    {
        // Any reason for not opening login.sql, the usual one being that there is none, ends the
        // function with success and a clean stack.
        STL_INIT_ERROR_STACK( aErrorStack );
        return STL_SUCCESS;
    }
    sState = 1;

    // A file that does not pass is closed without a message, and the opening still succeeds.
    if( ztqIsTrustedScript( &sFile, aErrorStack ) == STL_TRUE )
    {
        STL_TRY( ztqRunScript( &sFile, ZTQ_LOGIN_SCRIPT, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    sState = 0;
    STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );

    STL_INIT_ERROR_STACK( aErrorStack );

    return STL_SUCCESS;

    STL_FINISH;

    if( sState == 1 )
    {
        STL_IGNORE( stlCloseFile( &sFile, aErrorStack ) );
    }

    return STL_FAILURE;
}
