/*
 * ztqMain.cpp: start-up and shutdown of velsql, its options and settings
 * files, the command loop and the login scripts.
 */
#include <ztq.h>

/*
 * Session settings and their defaults
 */
stlInt32   gZtqLineSize                  = ZTQ_DEFAULT_LINE_SIZE;
stlInt32   gZtqPageSize                  = ZTQ_DEFAULT_PAGE_SIZE;
stlInt32   gZtqColSize                   = ZTQ_DEFAULT_COL_SIZE;
stlInt32   gZtqNumSize                   = ZTQ_DEFAULT_NUM_SIZE;
stlInt32   gZtqDdlSize                   = ZTQ_DEFAULT_DDL_SIZE;
stlBool    gZtqVerticalColumnHeaderOrder = STL_FALSE;
stlBool    gZtqTime                      = STL_FALSE;
stlBool    gZtqTiming                    = STL_FALSE;
stlBool    gZtqAutocommit                = STL_FALSE;
stlInt16   gZtqAutotrace                 = ZTQ_AUTOTRACE_OFF;
stlBool    gZtqPrintResult               = STL_TRUE;
stlInt32   gZtqPrintErrorLevel           = ZTQ_PRINT_ERROR_MESSAGE;
stlBool    gZtqPrintServerOutput         = STL_FALSE;
stlBool    gZtqPrintCallstack            = STL_FALSE;
stlBool    gZtqVerbose                   = STL_FALSE;
stlInt32   gZtqHistorySize               = ZTQ_DEFAULT_HISTORY_SIZE;

stlChar    gZtqPrompt[ZTQ_MAX_PROMPT_SIZE] = ZTQ_DEFAULT_PROMPT;
stlInt32   gZtqPromptSize                = sizeof( ZTQ_DEFAULT_PROMPT ) - 1;
stlBool    gZtqDisplayPrompt             = STL_TRUE;
stlBool    gZtqEcho                      = STL_FALSE;
stlBool    gZtqSilent                    = STL_FALSE;
stlChar    gZtqDsn[ZTQ_MAX_DSN_SIZE]     = ZTQ_DEFAULT_DSN;
stlChar    gZtqDriver[ZTQ_MAX_DRIVER_PATH_SIZE];
stlChar    gZtqConnString[ZTQ_MAX_CONN_STRING_SIZE];
stlChar    gZtqImportFile[ZTQ_MAX_IMPORT_PATH_SIZE];
stlChar    gZtqUserName[ZTQ_MAX_USER_NAME_SIZE];
stlChar    gZtqPassword[ZTQ_MAX_PASSWORD_SIZE];
stlBool    gZtqAdmin                     = STL_FALSE;
stlBool    gZtqSystemAdmin               = STL_FALSE;
stlInt64   gZtqOdbcVersion               = SQL_OV_ODBC3;
stlInt32   gZtqOperationMode             = ZTQ_OPERATION_MODE_CS;
dtlCharacterSetID gZtqCharacterSet;

stlBool          gZtqExitProgram = STL_FALSE;
stlBool          gZtqFinish      = STL_FALSE;
volatile stlBool gZtqSigInt      = STL_FALSE;
stlBool          gIsProcedualSql = STL_FALSE;
stlInt32         gZtqLineNo      = 1;

stlInt32 gZtqUserNameArgPos = 0;
stlInt32 gZtqPasswordArgPos = 0;

stlSignalExFunc gZtqOldIntSignalHandler = NULL;

/*
 * Options
 */

const stlLongOption gZtqOptOption[] =
{
    { "version",      'v', 0, "print version information and exit" },
    { "import",       'i', 1, "import sql FILE" },
    { "no-prompt",    'n', 0, "suppresses the display of the banner and prompts" },
    { "mode",         'm', 1, NULL },
    { "dsn",          's', 1, "dsn string (default is VELLUMBASE)" },
    { "driver",       'd', 1, NULL },
    { "conn-string",  'r', 1, "connection string" },
    { "prompt",       'p', 1, "change prompt string" },
    { "enable-color", 'c', 0, "enable colored text" },
    { "as",           'a', 1, "privilege" },
    { "silent",       'l', 0, "suppresses the display of the result message and echoing of commands" },
    { "help",         'h', 0, "print help message" },
    { "odbc-version", 'o', 1, NULL },
    { NULL,           0,   0, NULL }
};

static const stlChar * ztqGetOptionHelp( stlInt32 aLetter )
{
    const stlLongOption * sOption;

    for( sOption = gZtqOptOption; sOption->mOptionId != 0; sOption++ )
    {
        if( sOption->mOptionId == aLetter )
        {
            return ( sOption->mDescription == NULL ) ? "" : sOption->mDescription;
        }
    }

    return "";
}

static void ztqPrintBanner()
{
    stlShowCopyright();
    stlShowVersionInfo();
}

static void ztqPrintUsage( const stlChar * aProgram )
{
    stlPrintf( "\n" );
    ztqPrintBanner();
    stlPrintf( "\nUsage \n\n    %s [user_name [password]] [options]\n\nArguments:\n\n"
               "    user_name       user name\n    password        password\n\nOptions:\n\n",
               aProgram );
    stlPrintf( "    --version                      %s\n", ztqGetOptionHelp( 'v' ) );
    stlPrintf( "    --import       FILE            %s\n", ztqGetOptionHelp( 'i' ) );
    stlPrintf( "    --no-prompt                    %s\n", ztqGetOptionHelp( 'n' ) );
    stlPrintf( "    --dsn          DSN             %s\n", ztqGetOptionHelp( 's' ) );
    stlPrintf( "    --conn-string  'CONN-STRING'   %s\n", ztqGetOptionHelp( 'r' ) );
    stlPrintf( "    --prompt       STRING          %s\n", ztqGetOptionHelp( 'p' ) );
    stlPrintf( "    --enable-color                 %s\n", ztqGetOptionHelp( 'c' ) );
    stlPrintf( "    --as           {SYSDBA|ADMIN}  %s\n", ztqGetOptionHelp( 'a' ) );
    stlPrintf( "    --silent                       %s\n", ztqGetOptionHelp( 'l' ) );
    stlPrintf( "    --help                         %s\n\n", ztqGetOptionHelp( 'h' ) );
    stlPrintf( "\n" );
}

stlStatus ztqParseOptions( stlInt32        aArgc,
                           stlChar       * aArgv[],
                           stlErrorStack * aErrorStack )
{
    stlGetOptionState sState;
    const stlChar   * sArgument = NULL;
    stlChar           sLetter   = 0;
    stlBool           sBadOption = STL_FALSE;
    stlInt64          sVersion;
    stlInt32          sFirstOption;
    stlInt32          i;

    gZtqDriver[0]     = '\0';
    gZtqConnString[0] = '\0';
    gZtqUserName[0]   = '\0';
    gZtqPassword[0]   = '\0';
    stlStrncpy( gZtqDsn, ZTQ_DEFAULT_DSN, sizeof( gZtqDsn ) );
    stlStrncpy( gZtqPrompt, ZTQ_DEFAULT_PROMPT, sizeof( gZtqPrompt ) );
    gZtqPromptSize = stlStrlen( gZtqPrompt );

    /* the user name and password come before the first option */
    for( i = 1; i < aArgc; i++ )
    {
        if( aArgv[i][0] == '-' )
        {
            break;
        }
        if( i == 1 )
        {
            stlStrncpy( gZtqUserName, aArgv[i], sizeof( gZtqUserName ) );
            gZtqUserNameArgPos = 1;
        }
        else if( i == 2 )
        {
            stlStrncpy( gZtqPassword, aArgv[i], sizeof( gZtqPassword ) );
            gZtqPasswordArgPos = 2;
        }
    }
    sFirstOption = i;

    if( sFirstOption < aArgc )
    {
        STL_TRY( stlInitGetOption( &sState, aArgc, (const stlChar * const *)aArgv, aErrorStack ) == STL_SUCCESS );
        sState.mIndex = sFirstOption;

        while( STL_TRUE )
        {
            if( stlGetOptionLong( &sState, gZtqOptOption, &sLetter, &sArgument, aErrorStack ) != STL_SUCCESS )
            {
                STL_TRY_THROW( stlGetLastErrorCode( aErrorStack ) != STL_ERRCODE_INVALID_ARGUMENT,
                               RAMP_ERR_INVALID_OPTION );
                STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF );
                STL_IGNORE( stlPopError( aErrorStack ) );
                break;
            }

            switch( sLetter )
            {
                case 'v':
                    stlPrintf( "\n" );
                    ztqPrintBanner();
                    stlPrintf( "\n" );
                    STL_THROW( RAMP_FINISH_SILENTLY );
                    break;
                case 'i':
                    stlStrncpy( gZtqImportFile, sArgument, sizeof( gZtqImportFile ) );
                    gZtqDisplayPrompt = STL_FALSE;
                    gZtqEcho          = STL_TRUE;
                    break;
                case 'n':
                    gZtqDisplayPrompt = STL_FALSE;
                    break;
                case 'm':
                    if( stlStrcasecmp( sArgument, "CS" ) == 0 )
                    {
                        gZtqOperationMode = ZTQ_OPERATION_MODE_CS;
                    }
                    else
                    {
                        sBadOption = STL_TRUE;
                    }
                    break;
                case 's':
                    stlStrncpy( gZtqDsn, sArgument, sizeof( gZtqDsn ) );
                    break;
                case 'd':
                    stlStrncpy( gZtqDriver, sArgument, sizeof( gZtqDriver ) );
                    break;
                case 'r':
                    stlStrncpy( gZtqConnString, sArgument, sizeof( gZtqConnString ) );
                    break;
                case 'p':
                    stlSnprintf( gZtqPrompt, sizeof( gZtqPrompt ), "%s>", sArgument );
                    gZtqPromptSize = stlStrlen( gZtqPrompt );
                    break;
                case 'c':
                    ztqEnableColoredText();
                    break;
                case 'a':
                    if( stlStrcasecmp( sArgument, "SYSDBA" ) == 0 )
                    {
                        gZtqAdmin       = STL_TRUE;
                        gZtqSystemAdmin = STL_FALSE;
                    }
                    else if( stlStrcasecmp( sArgument, "ADMIN" ) == 0 )
                    {
                        gZtqAdmin       = STL_TRUE;
                        gZtqSystemAdmin = STL_TRUE;
                    }
                    else
                    {
                        sBadOption = STL_TRUE;
                    }
                    break;
                case 'l':
                    gZtqSilent = STL_TRUE;
                    break;
                case 'h':
                    ztqPrintUsage( aArgv[0] );
                    STL_THROW( RAMP_FINISH_SILENTLY );
                    break;
                case 'o':
                    STL_TRY( stlStrToInt64( sArgument, -1, NULL, 10, &sVersion, aErrorStack ) == STL_SUCCESS );
                    gZtqOdbcVersion = sVersion;
                    break;
                default:
                    sBadOption = STL_TRUE;
                    break;
            }
        }
    }

    if( sBadOption == STL_TRUE )
    {
        ztqPrintUsage( aArgv[0] );
        STL_THROW( RAMP_FINISH_SILENTLY );
    }

    if( gZtqDisplayPrompt == STL_TRUE )
    {
        stlPrintf( "\n" );
        ztqPrintBanner();
        stlPrintf( "\n" );
    }

    STL_TRY( ztqOpenIni( gZtqDsn, aErrorStack ) == STL_SUCCESS );

    if( ( gZtqUserName[0] == '\0' ) || ( gZtqPassword[0] == '\0' ) )
    {
        stlBool sFound = STL_FALSE;

        STL_TRY( ztqFindIniAuthInfo( gZtqUserName, gZtqPassword, &sFound, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( dtlGetSystemCharacterset( &gZtqCharacterSet, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OPTION )
    {
        ztqPrintUsage( aArgv[0] );
    }
    STL_CATCH( RAMP_FINISH_SILENTLY )
    {
        /* the text printed is the whole answer: nothing goes on the stack */
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Per-user ini file
 */

#define ZTQ_INI_FILE_NAME  ".velsql.ini"

typedef struct ztqIniFlagKey
{
    const stlChar * mKey;
    stlBool       * mFlag;
} ztqIniFlagKey;

typedef struct ztqIniSizeKey
{
    const stlChar * mKey;
    stlInt32      * mValue;
    stlInt64        mMin;
    stlInt64        mMax;
} ztqIniSizeKey;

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

    sDepth = stlGetErrorStackDepth( aErrorStack );
    if( stlGetHomeDirByUserName( sHomeDir, sizeof( sHomeDir ), sUserName, aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_NO_SUCH_OBJECT );
        while( stlGetErrorStackDepth( aErrorStack ) > sDepth )
        {
            STL_IGNORE( stlPopError( aErrorStack ) );
        }
        return STL_SUCCESS;
    }

    stlSnprintf( sPath, sizeof( sPath ), "%s/%s", sHomeDir, ZTQ_INI_FILE_NAME );

    STL_TRY( stlExistFile( sPath, &sExist, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sExist == STL_TRUE, RAMP_FINISH );

    STL_TRY( stlOpenIni( &sIni, sPath, aErrorStack ) == STL_SUCCESS );
    sState = 1;

    STL_TRY( stlFindIniObject( &sIni, aDsn, &sFound, &sObject, aErrorStack ) == STL_SUCCESS );

    if( sFound == STL_TRUE )
    {
        for( i = 0; i < sizeof( sFlagKeys ) / sizeof( sFlagKeys[0] ); i++ )
        {
            STL_TRY( stlFindIniProperty( sObject, sFlagKeys[i].mKey, sValue, &sFound, aErrorStack )
                     == STL_SUCCESS );
            if( sFound == STL_TRUE )
            {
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
                STL_TRY( stlStrToInt64( sValue, -1, NULL, 10, &sNumber, aErrorStack ) == STL_SUCCESS );
                if( ( sNumber >= sSizeKeys[i].mMin ) && ( sNumber <= sSizeKeys[i].mMax ) )
                {
                    *sSizeKeys[i].mValue = (stlInt32)sNumber;
                }
            }
        }
    }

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

    stlMemset( sValue, 0, sizeof( sValue ) );

    return STL_SUCCESS;

    STL_FINISH;

    stlMemset( sValue, 0, sizeof( sValue ) );

    return STL_FAILURE;
}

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
    stlChar * sItem;
    stlChar * sNext;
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

    if( ( ( aUserName[0] == '\0' ) || ( aPassword[0] == '\0' ) ) && ( gZtqConnString[0] != '\0' ) )
    {
        stlStrncpy( sConnString, gZtqConnString, sizeof( sConnString ) );
        sFoundUser[0]     = '\0';
        sFoundPassword[0] = '\0';

        for( sItem = sConnString; sItem != NULL; sItem = sNext )
        {
            sNext = stlStrchr( sItem, ';' );
            if( sNext != NULL )
            {
                *sNext++ = '\0';
            }

            sEqual = stlStrchr( sItem, '=' );
            if( sEqual == NULL )
            {
                break;
            }
            *sEqual++ = '\0';

            if( stlStrcasecmp( sItem, "DSN" ) == 0 )
            {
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

/*
 * SIGINT: only a flag for the command loop, then the previous handler
 */
void ztqSignalHandler( stlInt32 aSignalNo, void * aSigInfo, void * aContext )
{
    gZtqSigInt = STL_TRUE;

    if( ( gZtqOldIntSignalHandler != NULL ) &&
        ( gZtqOldIntSignalHandler != STL_SIGNAL_EX_DEFAULT ) &&
        ( gZtqOldIntSignalHandler != STL_SIGNAL_EX_IGNORE ) )
    {
        gZtqOldIntSignalHandler( aSignalNo, aSigInfo, aContext );
    }
}

/*
 * Tool-command and PSM-block recognition
 */

static stlBool ztqIsBlank( stlChar aChar )
{
    return ( ( aChar == ' ' ) || ( aChar == '\t' ) || ( aChar == '\n' ) ||
             ( aChar == '\r' ) || ( aChar == '\v' ) || ( aChar == '\f' ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsLetter( stlChar aChar )
{
    return ( ( ( aChar >= 'a' ) && ( aChar <= 'z' ) ) ||
             ( ( aChar >= 'A' ) && ( aChar <= 'Z' ) ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsDigit( stlChar aChar )
{
    return ( ( aChar >= '0' ) && ( aChar <= '9' ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsWordChar( stlChar aChar )
{
    return ( ( ztqIsLetter( aChar ) == STL_TRUE ) || ( ztqIsDigit( aChar ) == STL_TRUE ) || ( aChar == '_' ) )
        ? STL_TRUE : STL_FALSE;
}

static void ztqMaskConnectText( stlChar * aText );

stlInt32 ztqGetToken( stlChar ** aCursor, stlChar * aToken )
{
    stlChar  * sCursor = *aCursor;
    stlChar  * sStart;
    stlInt64   sLength;
    stlInt64   i;

    aToken[0] = '\0';

    /* blanks and comments */
    while( STL_TRUE )
    {
        while( ztqIsBlank( *sCursor ) == STL_TRUE )
        {
            sCursor++;
        }

        if( ( sCursor[0] == '-' ) && ( sCursor[1] == '-' ) )
        {
            sCursor = stlStrchr( sCursor, '\n' );
            if( sCursor == NULL )
            {
                return 1;
            }
            sCursor++;
        }
        else if( ( sCursor[0] == '/' ) && ( sCursor[1] == '*' ) )
        {
            sCursor = stlStrstr( sCursor + 2, "*/" );
            if( sCursor == NULL )
            {
                return 1;
            }
            sCursor += 2;
        }
        else
        {
            break;
        }
    }

    if( *sCursor == '\0' )
    {
        return 1;
    }

    sStart = sCursor;

    if( ( ztqIsLetter( *sCursor ) == STL_TRUE ) || ( ztqIsDigit( *sCursor ) == STL_TRUE ) )
    {
        while( ztqIsWordChar( *sCursor ) == STL_TRUE )
        {
            sCursor++;
        }
    }
    else if( ( *sCursor == '_' ) || ( *sCursor == ':' ) )
    {
        sCursor++;
        while( ztqIsWordChar( *sCursor ) == STL_TRUE )
        {
            sCursor++;
        }
    }
    else if( *sCursor == ';' )
    {
        sCursor++;
    }
    else
    {
        while( ( *sCursor != '\0' ) &&
               ( ztqIsBlank( *sCursor ) == STL_FALSE ) &&
               ( ztqIsLetter( *sCursor ) == STL_FALSE ) &&
               ( *sCursor != '_' ) &&
               ( *sCursor != ';' ) )
        {
            sCursor++;
        }
    }

    sLength = STL_MIN( sCursor - sStart, ZTQ_MAX_TOKEN_SIZE - 1 );
    for( i = 0; i < sLength; i++ )
    {
        aToken[i] = ( ( sStart[i] >= 'a' ) && ( sStart[i] <= 'z' ) ) ? (stlChar)( sStart[i] - 'a' + 'A' )
                                                                       : sStart[i];
    }
    aToken[sLength] = '\0';

    *aCursor = sCursor;

    return 0;
}

/* Words that make a line a tool command whatever follows them. */
static const stlChar * const gZtqBareToolWords[] =
{
    "ALLOC", "CSHUTDOWN", "CSTARTUP", "DDL_AUTH", "DDL_DB", "DDL_CLUSTER", "DDL_CONSTRAINT",
    "DDL_INDEX", "DDL_PROCEDURE", "DDL_PROFILE", "DDL_PUBLIC_SYNONYM", "DDL_SCHEMA",
    "DDL_SEQUENCE", "DDL_SPACE", "DDL_SYNONYM", "DDL_TABLE", "DDL_TABLESPACE", "DDL_VIEW",
    "DESC", "DYNAMIC", "ED", "EDIT", "EXEC", "EXPLAIN", "FREE", "HELP", "HI", "HISTORY", "HO",
    "HOST", "IDESC", "IMPORT", "PRINT", "QUIT", "SHUTDOWN", "SPO", "SPOOL", "STARTUP", "USE",
    "VAR", "XA", NULL
};

/* Settings that make "SET word" a tool command. */
static const stlChar * const gZtqToolSetWords[] =
{
    "AUTOCOMMIT", "AUTOTRACE", "CALLSTACK", "COLOR", "COLSIZE", "DDLSIZE", "ERROR", "HISTORY",
    "LINESIZE", "NUMSIZE", "PAGESIZE", "RESULT", "SERVEROUTPUT", "TIMING", "VERBOSE", "VERTICAL",
    NULL
};

static stlBool ztqIsInWordList( const stlChar * aToken, const stlChar * const * aList )
{
    for( ; *aList != NULL; aList++ )
    {
        if( stlStrcmp( aToken, *aList ) == 0 )
        {
            return STL_TRUE;
        }
    }

    return STL_FALSE;
}

/* Moves the text from aPosition one place right and puts a backslash there. */
static void ztqInsertBackslash( stlChar * aPosition )
{
    stlMemmove( aPosition + 1, aPosition, stlStrlen( aPosition ) + 1 );
    *aPosition = '\\';
}

stlBool ztqIsVELSQLCommand( stlChar * aText )
{
    stlChar   sToken[ZTQ_MAX_TOKEN_SIZE];
    stlChar * sFirst  = aText;
    stlChar * sCursor = aText;
    stlBool   sIsTool = STL_FALSE;

    while( ( *sFirst != '\0' ) && ( ztqIsBlank( *sFirst ) == STL_TRUE ) )
    {
        sFirst++;
    }

    if( *sFirst == '\\' )
    {
        return STL_TRUE;
    }
    if( *sFirst == '!' )
    {
        ztqInsertBackslash( sFirst );
        return STL_TRUE;
    }

    if( ztqGetToken( &sCursor, sToken ) != 0 )
    {
        return STL_FALSE;
    }

    if( stlStrcmp( sToken, "CONNECT" ) == 0 )
    {
        /* a user name and a password, neither of them the ";" that ends the line */
        if( ( ztqGetToken( &sCursor, sToken ) == 0 ) && ( stlStrcmp( sToken, ";" ) != 0 ) &&
            ( ztqGetToken( &sCursor, sToken ) == 0 ) && ( stlStrcmp( sToken, ";" ) != 0 ) )
        {
            if( ( ztqGetToken( &sCursor, sToken ) != 0 ) ||
                ( stlStrcmp( sToken, ";" ) == 0 ) ||
                ( stlStrcmp( sToken, "AS" ) == 0 ) )
            {
                sIsTool = STL_TRUE;
            }
        }
    }
    else if( stlStrcmp( sToken, "EXECUTE" ) == 0 )
    {
        if( ( ztqGetToken( &sCursor, sToken ) != 0 ) ||
            ( stlStrcmp( sToken, "SQL" ) == 0 ) ||
            ( stlStrstr( sToken, ":=" ) != NULL ) )
        {
            sIsTool = STL_TRUE;
        }
    }
    else if( stlStrcmp( sToken, "PREPARE" ) == 0 )
    {
        if( ( ztqGetToken( &sCursor, sToken ) == 0 ) && ( stlStrcmp( sToken, "SQL" ) == 0 ) )
        {
            sIsTool = STL_TRUE;
        }
    }
    else if( stlStrcmp( sToken, "SET" ) == 0 )
    {
        if( ztqGetToken( &sCursor, sToken ) == 0 )
        {
            if( ztqIsInWordList( sToken, gZtqToolSetWords ) == STL_TRUE )
            {
                sIsTool = STL_TRUE;
            }
            else if( stlStrcmp( sToken, "TIME" ) == 0 )
            {
                if( ( ztqGetToken( &sCursor, sToken ) == 0 ) &&
                    ( ( stlStrcmp( sToken, "ON" ) == 0 ) || ( stlStrcmp( sToken, "OFF" ) == 0 ) ) )
                {
                    sIsTool = STL_TRUE;
                }
            }
        }
    }
    else if( ztqIsInWordList( sToken, gZtqBareToolWords ) == STL_TRUE )
    {
        sIsTool = STL_TRUE;
    }

    if( sIsTool == STL_TRUE )
    {
        ztqInsertBackslash( sFirst );
    }

    return sIsTool;
}

stlBool ztqIsProcedualSql( const stlChar * aText )
{
    stlChar   sToken[ZTQ_MAX_TOKEN_SIZE];
    stlChar * sCursor = (stlChar *)aText;

    if( ztqGetToken( &sCursor, sToken ) != 0 )
    {
        return STL_FALSE;
    }

    if( ( stlStrcmp( sToken, "<<" ) == 0 ) || ( stlStrcmp( sToken, "BEGIN" ) == 0 ) )
    {
        return STL_TRUE;
    }

    if( stlStrcmp( sToken, "DECLARE" ) == 0 )
    {
        if( ztqGetToken( &sCursor, sToken ) != 0 )
        {
            return STL_FALSE;
        }
        if( ( stlStrcmp( sToken, "CURSOR" ) == 0 ) || ( stlStrcmp( sToken, "TYPE" ) == 0 ) )
        {
            return STL_TRUE;
        }
        while( ztqGetToken( &sCursor, sToken ) == 0 )
        {
            if( stlStrcmp( sToken, ";" ) == 0 )
            {
                return STL_TRUE;
            }
            if( stlStrcmp( sToken, "CURSOR" ) == 0 )
            {
                return STL_FALSE;
            }
        }
        return STL_FALSE;
    }

    if( stlStrcmp( sToken, "CREATE" ) == 0 )
    {
        if( ztqGetToken( &sCursor, sToken ) != 0 )
        {
            return STL_FALSE;
        }
        if( stlStrcmp( sToken, "OR" ) == 0 )
        {
            if( ( ztqGetToken( &sCursor, sToken ) != 0 ) || ( stlStrcmp( sToken, "REPLACE" ) != 0 ) )
            {
                return STL_FALSE;
            }
            if( ztqGetToken( &sCursor, sToken ) != 0 )
            {
                return STL_FALSE;
            }
        }
        return ( ( stlStrcmp( sToken, "PROCEDURE" ) == 0 ) || ( stlStrcmp( sToken, "FUNCTION" ) == 0 ) )
            ? STL_TRUE : STL_FALSE;
    }

    return STL_FALSE;
}

stlBool ztqIsCommandAllowedWithoutConnection( stlInt32 aCommandId )
{
    return ztqHasCmdFlag( aCommandId, ZTQ_CMD_FLAG_NO_CONNECTION );
}

/* Trailing blanks, then one ";", then leading blanks (the text moves to the front). */
static void ztqTrimCommand( stlChar * aText )
{
    stlInt64  sLength = stlStrlen( aText );
    stlChar * sStart  = aText;

    while( ( sLength > 0 ) && ( ztqIsBlank( aText[sLength - 1] ) == STL_TRUE ) )
    {
        aText[--sLength] = '\0';
    }
    if( ( sLength > 0 ) && ( aText[sLength - 1] == ';' ) )
    {
        aText[--sLength] = '\0';
    }
    while( ( *sStart != '\0' ) && ( ztqIsBlank( *sStart ) == STL_TRUE ) )
    {
        sStart++;
    }
    if( sStart != aText )
    {
        stlMemmove( aText, sStart, stlStrlen( sStart ) + 1 );
    }
}

stlStatus ztqProcessCommand( stlChar       * aCmdStr,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    ztqCmdTree * sTree = NULL;
    stlInt32     sCommandId;

    ztqTrimCommand( aCmdStr );

    if( ztqCmdParseIt( aCmdStr, aAllocator, &sTree, aErrorStack ) != STL_SUCCESS )
    {
        /* the syntax error quotes the command: a connect's passwords stay hidden */
        if( stlGetErrorStackDepth( aErrorStack ) > 0 )
        {
            ztqMaskConnectText( stlGetLastErrorData( aErrorStack )->mDetailErrorMessage );
        }
        STL_TRY( 0 );
    }

    if( (void *)sTree == ZTQ_EMPTY_TREE )
    {
        return STL_SUCCESS;
    }
    STL_ASSERT( sTree != NULL );

    sCommandId = *(stlInt32 *)sTree;

    STL_TRY_THROW( ( gZtqConnectionEstablished == STL_TRUE ) ||
                   ( ztqIsCommandAllowedWithoutConnection( sCommandId ) == STL_TRUE ),
                   RAMP_ERR_NO_CONNECTION );

    STL_ASSERT( ( sCommandId >= 0 ) && ( sCommandId < ZTQ_CMD_FUNC_COUNT ) );
    STL_TRY_THROW( gZtqCmdFuncs[sCommandId] != NULL, RAMP_ERR_NOT_SUPPORTED );

    return gZtqCmdFuncs[sCommandId]( sTree, aCmdStr, aAllocator, aErrorStack );

    STL_CATCH( RAMP_ERR_NO_CONNECTION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_CONNECTION_NOT_EXIST, aCmdStr, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NOT_SUPPORTED_FEATURE, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqProcessSql( stlChar       * aSqlString,
                         stlRegionMem  * aAllocator,
                         stlBool         aPrint,
                         stlChar         aTerminator,
                         stlErrorStack * aErrorStack )
{
    ztqSqlTree * sTree = NULL;
    stlInt64     sEnd;
    stlInt32     sKind;

    sEnd = stlStrlen( aSqlString );
    while( ( sEnd > 0 ) && ( ztqIsBlank( aSqlString[sEnd - 1] ) == STL_TRUE ) )
    {
        sEnd--;
    }
    if( ( sEnd > 0 ) && ( aSqlString[sEnd - 1] == aTerminator ) )
    {
        aSqlString[sEnd - 1] = '\0';
    }

    STL_TRY( ztqSqlParseIt( aSqlString, aAllocator, &sTree, aErrorStack ) == STL_SUCCESS );

    if( (void *)sTree == ZTQ_EMPTY_TREE )
    {
        return STL_SUCCESS;
    }
    STL_ASSERT( sTree != NULL );

    STL_TRY_THROW( gZtqConnectionEstablished == STL_TRUE, RAMP_ERR_NO_CONNECTION );

    /* the classifier builds the execute kind; the transaction kind is never built */
    sKind = *(stlInt32 *)sTree;
    STL_ASSERT( ( sKind == ZTQ_SQL_KIND_EXECUTE ) || ( sKind == ZTQ_SQL_KIND_TRANSACTION ) );

    return ztqDirectExecuteSql( aSqlString, aAllocator, sTree, aPrint, aErrorStack );

    STL_CATCH( RAMP_ERR_NO_CONNECTION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_CONNECTION_NOT_EXIST, aSqlString, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Command loop
 */

/* Quote and comment states of the line scanner. */
#define ZTQ_SCAN_NORMAL         1
#define ZTQ_SCAN_SINGLE_QUOTE   2
#define ZTQ_SCAN_DOUBLE_QUOTE   3
#define ZTQ_SCAN_LINE_COMMENT   4
#define ZTQ_SCAN_BLOCK_COMMENT  5

typedef struct ztqScanState
{
    stlInt32 mQuote;       /* the state at the current character */
    stlInt32 mOpened;      /* the state last entered from the normal state */
    stlBool  mSemicolon;   /* a PSM line that counted ended a statement with ";" */
} ztqScanState;

static void ztqResetScanState( ztqScanState * aState )
{
    aState->mQuote     = ZTQ_SCAN_NORMAL;
    aState->mOpened    = ZTQ_SCAN_NORMAL;
    aState->mSemicolon = STL_FALSE;
}

/*
 * Scans one line; answers whether a ";" stood outside quotes and comments.
 * SQL stops at that ";"; a PSM line is scanned to its end so that a quote
 * opened after the ";" is tracked.
 */
static stlBool ztqScanLine( const stlChar * aLine, ztqScanState * aState, stlBool aToEnd )
{
    stlBool  sSemicolon = STL_FALSE;
    stlChar  sChar;
    stlChar  sNext;
    stlInt64 i;

    for( i = 0; aLine[i] != '\0'; i++ )
    {
        sChar = aLine[i];
        sNext = aLine[i + 1];

        switch( aState->mQuote )
        {
            case ZTQ_SCAN_NORMAL:
                if( sChar == ';' )
                {
                    sSemicolon = STL_TRUE;
                    if( aToEnd == STL_FALSE )
                    {
                        return STL_TRUE;
                    }
                }
                else if( sChar == '\'' )
                {
                    aState->mQuote = aState->mOpened = ZTQ_SCAN_SINGLE_QUOTE;
                }
                else if( sChar == '"' )
                {
                    aState->mQuote = aState->mOpened = ZTQ_SCAN_DOUBLE_QUOTE;
                }
                else if( ( sChar == '-' ) && ( sNext == '-' ) )
                {
                    aState->mQuote = aState->mOpened = ZTQ_SCAN_LINE_COMMENT;
                }
                else if( ( sChar == '/' ) && ( sNext == '*' ) )
                {
                    aState->mQuote = aState->mOpened = ZTQ_SCAN_BLOCK_COMMENT;
                }
                break;
            case ZTQ_SCAN_SINGLE_QUOTE:
                if( sChar == '\'' )
                {
                    aState->mQuote = ZTQ_SCAN_NORMAL;
                }
                break;
            case ZTQ_SCAN_DOUBLE_QUOTE:
                if( sChar == '"' )
                {
                    aState->mQuote = ZTQ_SCAN_NORMAL;
                }
                break;
            case ZTQ_SCAN_LINE_COMMENT:
                if( sChar == '\n' )
                {
                    aState->mQuote = ZTQ_SCAN_NORMAL;
                }
                break;
            default:
                if( ( sChar == '*' ) && ( sNext == '/' ) )
                {
                    aState->mQuote = ZTQ_SCAN_NORMAL;
                }
                break;
        }
    }

    return sSemicolon;
}

/* What a scanned line of a PSM block does to the "/" rule. */
static void ztqApplyPsmRules( ztqScanState * aState, stlBool aSemicolon, const stlChar * aLine )
{
    const stlChar * sCursor;

    if( aSemicolon == STL_TRUE )
    {
        aState->mSemicolon = STL_TRUE;
        /* a quote or comment left open after the ";" still counts */
        if( aState->mQuote == ZTQ_SCAN_NORMAL )
        {
            aState->mOpened = ZTQ_SCAN_NORMAL;
        }
    }
    else if( aState->mSemicolon == STL_TRUE )
    {
        if( aState->mOpened == ZTQ_SCAN_NORMAL )
        {
            for( sCursor = aLine; *sCursor != '\0'; sCursor++ )
            {
                if( ztqIsBlank( *sCursor ) == STL_FALSE )
                {
                    aState->mSemicolon = STL_FALSE;
                    break;
                }
            }
        }
        else if( aState->mQuote == ZTQ_SCAN_NORMAL )
        {
            aState->mOpened = ZTQ_SCAN_NORMAL;
        }
    }
    else if( ( aState->mOpened != ZTQ_SCAN_NORMAL ) && ( aState->mQuote == ZTQ_SCAN_NORMAL ) )
    {
        aState->mOpened = ZTQ_SCAN_NORMAL;
    }
}

/* A line of blanks, or of comments that close on it: shown and skipped. */
static stlBool ztqIsSkipLine( const stlChar * aLine )
{
    const stlChar * sCursor = aLine;

    while( ( *sCursor != '\0' ) && ( ztqIsBlank( *sCursor ) == STL_TRUE ) )
    {
        sCursor++;
    }
    if( *sCursor == '\0' )
    {
        return STL_TRUE;
    }

    sCursor = aLine;
    while( STL_TRUE )
    {
        while( ( *sCursor == ' ' ) || ( *sCursor == '\t' ) || ( *sCursor == '\v' ) || ( *sCursor == '\f' ) )
        {
            sCursor++;
        }

        if( ( *sCursor == '\n' ) || ( *sCursor == '\r' ) )
        {
            return STL_TRUE;
        }
        if( ( sCursor[0] == '-' ) && ( sCursor[1] == '-' ) )
        {
            return STL_TRUE;
        }
        if( ( sCursor[0] == '/' ) && ( sCursor[1] == '*' ) )
        {
            sCursor = stlStrstr( sCursor + 2, "*/" );
            if( sCursor == NULL )
            {
                return STL_FALSE;
            }
            sCursor += 2;
            continue;
        }

        return STL_FALSE;
    }
}

/* Is this word one that a connect command shows: AS, SYSDBA, ADMIN or ";"? */
static stlBool ztqIsShownConnectWord( const stlChar * aWord, stlInt64 aLength )
{
    stlInt64 sLength = aLength;

    if( ( sLength > 1 ) && ( aWord[sLength - 1] == ';' ) )
    {
        sLength--;
    }

    return ( ( ( sLength == 1 ) && ( aWord[0] == ';' ) ) ||
             ( ( sLength == 2 ) && ( stlStrncasecmp( aWord, "AS", 2 ) == 0 ) ) ||
             ( ( sLength == 5 ) && ( stlStrncasecmp( aWord, "ADMIN", 5 ) == 0 ) ) ||
             ( ( sLength == 6 ) && ( stlStrncasecmp( aWord, "SYSDBA", 6 ) == 0 ) ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * In every line of the text that is a connect command, the words after the
 * user name are overwritten with "*" of their own length, so that a text
 * pointing at a position (a syntax error's caret) still lines up.
 */
static void ztqMaskConnectText( stlChar * aText )
{
    stlChar  * sLine = aText;
    stlChar  * sCursor;
    stlChar  * sWord;
    stlInt32   sWordNo;

    while( *sLine != '\0' )
    {
        sCursor = sLine;
        while( ( *sCursor == ' ' ) || ( *sCursor == '\t' ) )
        {
            sCursor++;
        }
        if( *sCursor == '\\' )
        {
            sCursor++;
        }

        if( ( stlStrncasecmp( sCursor, "connect", 7 ) == 0 ) &&
            ( ( sCursor[7] == ' ' ) || ( sCursor[7] == '\t' ) ) )
        {
            sWordNo = 0;
            while( ( *sCursor != '\0' ) && ( *sCursor != '\n' ) )
            {
                if( ( *sCursor == ' ' ) || ( *sCursor == '\t' ) || ( *sCursor == '\r' ) )
                {
                    sCursor++;
                    continue;
                }
                sWord = sCursor;
                while( ( *sCursor != '\0' ) && ( ztqIsBlank( *sCursor ) == STL_FALSE ) )
                {
                    sCursor++;
                }
                sWordNo++;
                if( ( sWordNo > 2 ) && ( ztqIsShownConnectWord( sWord, sCursor - sWord ) == STL_FALSE ) )
                {
                    stlMemset( sWord, '*', sCursor - sWord );
                }
            }
        }

        sLine = stlStrchr( sLine, '\n' );
        if( sLine == NULL )
        {
            break;
        }
        sLine++;
    }
}

/* Echo of a line read: on the terminal with echo on, else only into the spool file. */
static void ztqShowLine( const stlChar * aLine, stlBool aEcho )
{
    stlChar sMasked[ZTQ_MAX_LINE_SIZE + 1];

    if( ( aEcho == STL_FALSE ) && ( gZtqSpoolOn == STL_FALSE ) )
    {
        return;
    }

    /* a connect command shows its user name, not its passwords */
    stlStrncpy( sMasked, aLine, sizeof( sMasked ) );
    ztqMaskConnectText( sMasked );

    if( aEcho == STL_TRUE )
    {
        ztqEchoPrintf( "%s", sMasked );
    }
    else
    {
        ztqWriteSpoolPrintf( "%s", sMasked );
    }
}

static void ztqPrintTimeOfDay()
{
    stlExpTime sTime;

    stlMakeExpTimeByLocalTz( &sTime, stlNow() );
    ztqEchoPrintf( "%02d:%02d:%02d ", sTime.mHour, sTime.mMinute, sTime.mSecond );
}

/* Appends a line, growing the buffer from the region when it would fill up. */
static stlStatus ztqAppendCommandLine( ztqCommandBuffer * aCommand,
                                       const stlChar    * aLine,
                                       stlRegionMem     * aAllocator,
                                       stlErrorStack    * aErrorStack )
{
    stlInt64   sLineLength = stlStrlen( aLine );
    stlInt64   sCapacity;
    stlChar  * sBuffer;

    STL_ASSERT( aCommand->mBuffer != NULL );

    if( aCommand->mLength + sLineLength >= aCommand->mCapacity )
    {
        if( aCommand->mLength == 0 )
        {
            sCapacity = STL_MAX( 16384, sLineLength + ZTQ_MAX_COMMAND_BUFFER_SIZE + 1 );
        }
        else
        {
            sCapacity = STL_MAX( 2 * (stlInt64)aCommand->mCapacity,
                                 (stlInt64)aCommand->mCapacity + sLineLength + 1 );
        }
        STL_TRY_THROW( sCapacity + 1 < STL_REGION_MAX_ALLOC_SIZE, RAMP_ERR_TOO_LONG );

        /* one spare byte for a backslash the recogniser may insert */
        STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sCapacity + 1 ), (void **)&sBuffer, aErrorStack )
                 == STL_SUCCESS );
        stlMemmove( sBuffer, aCommand->mBuffer, aCommand->mLength + 1 );

        aCommand->mBuffer   = sBuffer;
        aCommand->mCapacity = (stlInt32)sCapacity;
    }

    stlMemmove( aCommand->mBuffer + aCommand->mLength, aLine, sLineLength + 1 );
    aCommand->mLength += (stlInt32)sLineLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* Reads one line; end of file is reported through the flag, not as a failure. */
static stlStatus ztqReadLine( stlFile       * aInFile,
                              stlChar       * aLine,
                              stlBool       * aEndOfFile,
                              stlErrorStack * aErrorStack )
{
    stlMemset( aLine, 0, ZTQ_MAX_LINE_SIZE + 1 );
    *aEndOfFile = STL_FALSE;

    if( stlGetStringFile( aLine, ZTQ_MAX_LINE_SIZE, aInFile, aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF );
        STL_IGNORE( stlPopError( aErrorStack ) );
        *aEndOfFile = STL_TRUE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* A line that holds only "/" between blanks ends a PSM block. */
static stlBool ztqIsSlashLine( const stlChar * aLine )
{
    const stlChar * sCursor = aLine;

    while( ztqIsBlank( *sCursor ) == STL_TRUE )
    {
        sCursor++;
    }
    if( *sCursor != '/' )
    {
        return STL_FALSE;
    }
    sCursor++;
    while( ztqIsBlank( *sCursor ) == STL_TRUE )
    {
        sCursor++;
    }

    return ( *sCursor == '\0' ) ? STL_TRUE : STL_FALSE;
}

/* Tool commands that carry an SQL statement and are gathered like SQL. */
static stlBool ztqIsGatheredCommand( stlInt32 aCommandId )
{
    return ztqHasCmdFlag( aCommandId, ZTQ_CMD_FLAG_GATHERED );
}

stlStatus ztqProcessCommandStream( stlFile       * aInFile,
                                   stlBool         aShowPrompt,
                                   stlBool         aEcho,
                                   stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack )
{
    stlChar          sLine[ZTQ_MAX_LINE_SIZE + 1];
    stlChar          sOwnBuffer[ZTQ_MAX_COMMAND_BUFFER_SIZE + 1];
    ztqCommandBuffer sCommand;
    ztqScanState     sScan;
    stlRegionMark    sMark;
    ztqCmdTree     * sTree = NULL;
    stlChar          sTerminator;
    stlBool          sEndOfFile;
    stlBool          sSemicolon;
    stlBool          sComplete;
    stlBool          sDropped;
    stlStatus        sResult;
    stlInt32         sDepth;

    STL_TRY( stlMarkRegionMem( aAllocator, &sMark ) == STL_SUCCESS );

    gIsProcedualSql = STL_FALSE;
    ztqResetScanState( &sScan );

    while( STL_TRUE )
    {
        /* 1. a new command */
        sCommand.mBuffer    = sOwnBuffer;
        sCommand.mCapacity  = ZTQ_MAX_COMMAND_BUFFER_SIZE;
        sCommand.mLength    = 0;
        sOwnBuffer[0]       = '\0';
        gZtqLineNo          = 1;
        gZtqPrintTryCount   = 0;
        gZtqSigInt          = STL_FALSE;
        sTerminator         = ';';
        sComplete           = STL_FALSE;
        sDropped            = STL_FALSE;
        sResult             = STL_SUCCESS;

        /* 2. the prompt */
        if( aShowPrompt == STL_TRUE )
        {
            if( gZtqTime == STL_TRUE )
            {
                ztqPrintTimeOfDay();
            }
            ztqEchoPrintf( "%s ", gZtqPrompt );
        }

        /* 3. the first line */
        STL_TRY( ztqReadLine( aInFile, sLine, &sEndOfFile, aErrorStack ) == STL_SUCCESS );
        if( sEndOfFile == STL_TRUE )
        {
            STL_INIT_ERROR_STACK( aErrorStack );
            break;
        }

        /* 4. Ctrl-C: the line is dropped with the quote and comment state */
        if( gZtqSigInt == STL_TRUE )
        {
            ztqEchoPrintf( "\n" );
            ztqResetScanState( &sScan );
            sDropped = STL_TRUE;
        }
        /* 5. blank and comment lines between commands */
        else if( ztqIsSkipLine( sLine ) == STL_TRUE )
        {
            ztqShowLine( sLine, aEcho );
            sDropped = STL_TRUE;
        }
        else
        {
            /* 6. the line starts a command */
            STL_TRY( ztqAppendCommandLine( &sCommand, sLine, aAllocator, aErrorStack ) == STL_SUCCESS );
            ztqShowLine( sLine, aEcho );

            /* 7. a tool command is complete at once unless it carries SQL */
            if( ztqIsVELSQLCommand( sLine ) == STL_TRUE )
            {
                sDepth = stlGetErrorStackDepth( aErrorStack );
                sTree  = NULL;
                if( ( ztqCmdParseIt( sLine, aAllocator, &sTree, aErrorStack ) == STL_SUCCESS ) &&
                    ( sTree != NULL ) && ( (void *)sTree != ZTQ_EMPTY_TREE ) &&
                    ( ztqIsGatheredCommand( *(stlInt32 *)sTree ) == STL_TRUE ) )
                {
                    sComplete = STL_FALSE;
                }
                else
                {
                    sComplete = STL_TRUE;
                }
                while( stlGetErrorStackDepth( aErrorStack ) > sDepth )
                {
                    STL_IGNORE( stlPopError( aErrorStack ) );
                }
            }

            /* 8. and 9. gather up to ";" or, for a PSM block, a "/" line */
            while( sComplete == STL_FALSE )
            {
                if( gIsProcedualSql == STL_FALSE )
                {
                    gIsProcedualSql = ztqIsProcedualSql( sCommand.mBuffer );
                }

                sSemicolon = ztqScanLine( sLine, &sScan, gIsProcedualSql );

                if( gIsProcedualSql == STL_FALSE )
                {
                    if( sSemicolon == STL_TRUE )
                    {
                        break;
                    }
                }
                else
                {
                    ztqApplyPsmRules( &sScan, sSemicolon, sLine );
                }

                /* the next line of the command */
                gZtqLineNo++;
                if( aShowPrompt == STL_TRUE )
                {
                    if( gZtqTime == STL_TRUE )
                    {
                        ztqPrintTimeOfDay();
                    }
                    ztqEchoPrintf( "%*d ", gZtqPromptSize, gZtqLineNo );
                }

                STL_TRY( ztqReadLine( aInFile, sLine, &sEndOfFile, aErrorStack ) == STL_SUCCESS );
                if( sEndOfFile == STL_TRUE )
                {
                    /* a command cut short by the end of the input is not run */
                    STL_INIT_ERROR_STACK( aErrorStack );
                    STL_TRY( stlRestoreRegionMem( aAllocator, &sMark, STL_TRUE ) == STL_SUCCESS );
                    gIsProcedualSql = STL_FALSE;
                    return STL_SUCCESS;
                }
                if( gZtqSigInt == STL_TRUE )
                {
                    ztqEchoPrintf( "\n" );
                    ztqResetScanState( &sScan );
                    sDropped = STL_TRUE;
                    break;
                }

                ztqShowLine( sLine, aEcho );
                STL_TRY( ztqAppendCommandLine( &sCommand, sLine, aAllocator, aErrorStack ) == STL_SUCCESS );

                if( gIsProcedualSql == STL_TRUE )
                {
                    if( sScan.mOpened == ZTQ_SCAN_LINE_COMMENT )
                    {
                        sScan.mOpened = ZTQ_SCAN_NORMAL;
                    }
                    if( ( sScan.mSemicolon == STL_TRUE ) &&
                        ( sScan.mOpened == ZTQ_SCAN_NORMAL ) &&
                        ( sScan.mQuote == ZTQ_SCAN_NORMAL ) &&
                        ( ztqIsSlashLine( sLine ) == STL_TRUE ) )
                    {
                        sTerminator = '/';
                        break;
                    }
                }
            }

            /* 10. run it */
            if( sDropped == STL_FALSE )
            {
                if( ztqIsVELSQLCommand( sCommand.mBuffer ) == STL_TRUE )
                {
                    sResult = ztqProcessCommand( sCommand.mBuffer, aAllocator, aErrorStack );
                }
                else
                {
                    sResult = ztqProcessSql( sCommand.mBuffer, aAllocator, STL_TRUE, sTerminator, aErrorStack );
                    STL_TRY( ztqAddHistory( sCommand.mBuffer, aErrorStack ) == STL_SUCCESS );
                }

                /* 11. what failed, and the blank line after any output */
                if( ( sResult != STL_SUCCESS ) && ( stlGetErrorStackDepth( aErrorStack ) > 0 ) )
                {
                    ztqPrintErrorStack( aErrorStack );
                    if( gZtqPrintCallstack == STL_TRUE )
                    {
                        /* it prints the recorded call stack once per entry itself */
                        ztqPrintErrorCallstack( aErrorStack );
                    }
                }
                if( gZtqPrintTryCount > 0 )
                {
                    ztqPrintf( "\n" );
                }
                STL_INIT_ERROR_STACK( aErrorStack );
            }
        }

        /* 12. clean up after the command */
        STL_TRY( stlRestoreRegionMem( aAllocator, &sMark, STL_TRUE ) == STL_SUCCESS );
        STL_TRY( gZtqExitProgram == STL_FALSE );
        gIsProcedualSql = STL_FALSE;

        if( gZtqFinish == STL_TRUE )
        {
            STL_INIT_ERROR_STACK( aErrorStack );
            break;
        }
    }

    STL_TRY( stlRestoreRegionMem( aAllocator, &sMark, STL_TRUE ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    STL_IGNORE( stlRestoreRegionMem( aAllocator, &sMark, STL_TRUE ) );
    gIsProcedualSql = STL_FALSE;

    return STL_FAILURE;
}

/*
 * Login scripts
 */

#define ZTQ_LOGIN_SCRIPT        "login.sql"
#define ZTQ_DATA_LOGIN_SCRIPT   "conf/vellogin.sql"

/* Runs one script without prompts or echo; the output count carries across it. */
static stlStatus ztqRunScript( stlFile * aFile, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    stlInt32  sPrintCount = gZtqPrintTryCount;
    stlInt32  sLineNo     = gZtqLineNo;
    stlBool   sPsm        = gIsProcedualSql;
    stlStatus sStatus;

    sStatus = ztqProcessCommandStream( aFile, STL_FALSE, STL_FALSE, aAllocator, aErrorStack );

    gZtqPrintTryCount += sPrintCount;
    gZtqLineNo         = sLineNo;
    gIsProcedualSql    = sPsm;

    return sStatus;
}

/* Drops what was pushed since aDepth. */
static void ztqDropErrors( stlErrorStack * aErrorStack, stlInt32 aDepth )
{
    while( stlGetErrorStackDepth( aErrorStack ) > aDepth )
    {
        STL_IGNORE( stlPopError( aErrorStack ) );
    }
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

    if( stlGetFileStatByHandle( &sInfo, STL_FINFO_NORM, aFile, aErrorStack ) != STL_SUCCESS )
    {
        ztqDropErrors( aErrorStack, sDepth );
        return STL_FALSE;
    }
    STL_IGNORE( stlGetCurrentUserID( &sUserID, NULL, NULL, &sGroupID ) );

    return ( ( (stlUserID)sInfo.mUserID == sUserID ) &&
             ( sInfo.mFileType == STL_FTYPE_REG ) &&
             ( ( sInfo.mProtection & ( STL_FPERM_GWRITE | STL_FPERM_WWRITE ) ) == 0 ) ) ? STL_TRUE : STL_FALSE;
}

stlStatus ztqRunLoginScripts( stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    stlChar  sDataDir[ZTQ_MAX_IMPORT_PATH_SIZE];
    stlChar  sPath[ZTQ_MAX_IMPORT_PATH_SIZE * 2];
    stlFile  sFile;
    stlBool  sFound = STL_FALSE;
    stlInt32 sDepth;
    stlInt32 sState = 0;

    STL_TRY( stlGetEnv( sDataDir, sizeof( sDataDir ), "VELLUMBASE_DATA", &sFound, aErrorStack ) == STL_SUCCESS );

    if( sFound == STL_TRUE )
    {
        stlSnprintf( sPath, sizeof( sPath ), "%s%s%s", sDataDir, "/", ZTQ_DATA_LOGIN_SCRIPT );

        sDepth = stlGetErrorStackDepth( aErrorStack );
        if( stlOpenFile( &sFile, sPath, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, aErrorStack ) == STL_SUCCESS )
        {
            sState = 1;
            STL_TRY( ztqRunScript( &sFile, aAllocator, aErrorStack ) == STL_SUCCESS );
            sState = 0;
            STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );
        }
        else
        {
            ztqDropErrors( aErrorStack, sDepth );
        }
    }

    STL_INIT_ERROR_STACK( aErrorStack );

    if( stlOpenFile( &sFile, ZTQ_LOGIN_SCRIPT, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, aErrorStack ) != STL_SUCCESS )
    {
        STL_INIT_ERROR_STACK( aErrorStack );
        return STL_SUCCESS;
    }
    sState = 1;

    if( ztqIsTrustedScript( &sFile, aErrorStack ) == STL_TRUE )
    {
        STL_TRY( ztqRunScript( &sFile, aAllocator, aErrorStack ) == STL_SUCCESS );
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

/*
 * Start-up and shutdown
 */

/* Asks on standard output and reads the answer from the input stream. */
static stlStatus ztqReadUserName( stlFile * aInFile, stlErrorStack * aErrorStack )
{
    stlInt64 sLength;

    while( gZtqUserName[0] == '\0' )
    {
        stlPrintf( "Enter user-name: " );
        STL_TRY( stlGetStringFile( gZtqUserName, ZTQ_MAX_USER_NAME_SIZE, aInFile, aErrorStack ) == STL_SUCCESS );

        sLength = stlStrlen( gZtqUserName );
        while( ( sLength > 0 ) && ( ( gZtqUserName[sLength - 1] == '\n' ) || ( gZtqUserName[sLength - 1] == '\r' ) ) )
        {
            gZtqUserName[--sLength] = '\0';
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus ztqReadPassword( stlErrorStack * aErrorStack )
{
    while( gZtqPassword[0] == '\0' )
    {
        STL_TRY( stlGetPassword( "Enter password: ", STL_FALSE, gZtqPassword, ZTQ_MAX_PASSWORD_SIZE, aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    stlMemset( gZtqPassword, 0, sizeof( gZtqPassword ) );

    return STL_FAILURE;
}

/* Start-up states, newest last; a failure undoes them newest first. */
#define ZTQ_STATE_NONE         0
#define ZTQ_STATE_DTL          1
#define ZTQ_STATE_REGION       2
#define ZTQ_STATE_INPUT        3
#define ZTQ_STATE_DRIVER       4
#define ZTQ_STATE_CONNECTED    5
#define ZTQ_STATE_HISTORY      6

stlInt32 ztqMain( stlInt32 aArgc, stlChar * aArgv[] )
{
    stlErrorStack sErrorStack;
    stlRegionMem  sAllocator;
    stlFile       sInFile;
    stlDsoHandle  sLibrary = NULL;
    stlInt32      sState   = ZTQ_STATE_NONE;
    stlInt32      sExit    = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );

    STL_TRY( dtlInitialize() == STL_SUCCESS );
    sState = ZTQ_STATE_DTL;

    STL_TRY( stlCreateRegionAllocator( &sAllocator,
                                       ZTQ_REGION_INIT_SIZE,
                                       ZTQ_REGION_NEXT_SIZE,
                                       &sErrorStack ) == STL_SUCCESS );
    sState = ZTQ_STATE_REGION;

    ztqDisableColoredText();

    STL_TRY( ztqParseOptions( aArgc, aArgv, &sErrorStack ) == STL_SUCCESS );

    /* process listings no longer show what the command line gave */
    STL_TRY( stlHideArgument( aArgc, aArgv, &sErrorStack, 2, gZtqUserNameArgPos, gZtqPasswordArgPos )
             == STL_SUCCESS );

    if( gZtqImportFile[0] != '\0' )
    {
        STL_TRY( stlOpenFile( &sInFile, gZtqImportFile, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, &sErrorStack )
                 == STL_SUCCESS );
    }
    else
    {
        STL_TRY( stlOpenStdinFile( &sInFile, &sErrorStack ) == STL_SUCCESS );
    }
    sState = ZTQ_STATE_INPUT;

    STL_TRY( ztqOpenDriver( gZtqDriver, &sLibrary, &sErrorStack ) == STL_SUCCESS );
    sState = ZTQ_STATE_DRIVER;

    STL_TRY( ztqReadUserName( &sInFile, &sErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqReadPassword( &sErrorStack ) == STL_SUCCESS );

    STL_TRY( ztqOpenDatabase( gZtqDsn,
                              gZtqUserName,
                              gZtqPassword,
                              NULL,
                              STL_FALSE,
                              STL_TRUE,
                              &sAllocator,
                              &sErrorStack ) == STL_SUCCESS );
    sState = ZTQ_STATE_CONNECTED;

    /* a changed password is the one later reconnects use */
    stlStrncpy( gZtqPassword, ztqGetOpenedPassword(), sizeof( gZtqPassword ) );

    STL_TRY( stlSetSignalHandlerEx( SIGINT, ztqSignalHandler, &gZtqOldIntSignalHandler, &sErrorStack )
             == STL_SUCCESS );
    STL_TRY( stlClearRegionMem( &sAllocator ) == STL_SUCCESS );
    STL_TRY( ztqInitHistory( &sErrorStack ) == STL_SUCCESS );
    sState = ZTQ_STATE_HISTORY;

    STL_TRY( ztqAllocSysHostVariable( &sErrorStack ) == STL_SUCCESS );

    if( gZtqSilent == STL_TRUE )
    {
        gZtqEcho = STL_FALSE;
    }

    if( ztqProcessCommandStream( &sInFile, gZtqDisplayPrompt, gZtqEcho, &sAllocator, &sErrorStack )
        != STL_SUCCESS )
    {
        /* the loop failed: roll back quietly and end with status 1 */
        ztqPrintErrorStack( &sErrorStack );
        STL_INIT_ERROR_STACK( &sErrorStack );

        if( gZtqDbcHandle != NULL )
        {
            STL_IGNORE( ztqSQLEndTran( SQL_HANDLE_DBC, gZtqDbcHandle, SQL_ROLLBACK, STL_TRUE, &sErrorStack ) );
        }
        ztqDestAllNamedCursor();
        STL_IGNORE( ztqDestAllNamedStmt( &sErrorStack ) );
        STL_IGNORE( ztqDestPreparedStmt( &sErrorStack ) );
        ztqDestHostVariables();
        ztqDestHistory();
        STL_IGNORE( ztqCloseDatabase( &sErrorStack ) );
        STL_IGNORE( ztqCloseDriver( sLibrary, &sErrorStack ) );
        STL_IGNORE( stlCloseFile( &sInFile, &sErrorStack ) );
        STL_IGNORE( stlDestroyRegionAllocator( &sAllocator ) );
        STL_IGNORE( dtlTerminate() );

        return 1;
    }

    /* teardown: every step runs; a failure is printed and makes the status 1 */
    ztqDestHostVariables();
    ztqDestHistory();

    if( ztqCloseDatabase( &sErrorStack ) != STL_SUCCESS )
    {
        ztqPrintErrorStack( &sErrorStack );
        STL_INIT_ERROR_STACK( &sErrorStack );
        sExit = 1;
    }
    if( ztqCloseDriver( sLibrary, &sErrorStack ) != STL_SUCCESS )
    {
        ztqPrintErrorStack( &sErrorStack );
        STL_INIT_ERROR_STACK( &sErrorStack );
        sExit = 1;
    }
    if( stlCloseFile( &sInFile, &sErrorStack ) != STL_SUCCESS )
    {
        ztqPrintErrorStack( &sErrorStack );
        STL_INIT_ERROR_STACK( &sErrorStack );
        sExit = 1;
    }
    if( stlDestroyRegionAllocator( &sAllocator ) != STL_SUCCESS )
    {
        sExit = 1;
    }
    if( dtlTerminate() != STL_SUCCESS )
    {
        sExit = 1;
    }

    return sExit;

    STL_FINISH;

    ztqPrintErrorStack( &sErrorStack );
    STL_INIT_ERROR_STACK( &sErrorStack );

    switch( sState )
    {
        case ZTQ_STATE_HISTORY:
            ztqDestHistory();
            [[fallthrough]];
        case ZTQ_STATE_CONNECTED:
            STL_IGNORE( ztqCloseDatabase( &sErrorStack ) );
            [[fallthrough]];
        case ZTQ_STATE_DRIVER:
            STL_IGNORE( ztqCloseDriver( sLibrary, &sErrorStack ) );
            [[fallthrough]];
        case ZTQ_STATE_INPUT:
            STL_IGNORE( stlCloseFile( &sInFile, &sErrorStack ) );
            [[fallthrough]];
        case ZTQ_STATE_REGION:
            STL_IGNORE( stlDestroyRegionAllocator( &sAllocator ) );
            [[fallthrough]];
        case ZTQ_STATE_DTL:
            STL_IGNORE( dtlTerminate() );
            [[fallthrough]];
        default:
            break;
    }

    stlMemset( gZtqPassword, 0, sizeof( gZtqPassword ) );

    return 1;
}
