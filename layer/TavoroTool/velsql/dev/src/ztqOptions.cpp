/*
 * ztqOptions.cpp: the session settings with their defaults, the command
 * line and the usage text.
 */
#include <ztqDef.h>
#include <ztqOptions.h>
#include <ztqRecognize.h>
#include <ztqDisplay.h>
#include <ztqSettingsFile.h>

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
// The subtraction drops the terminating null that sizeof counts. This length has to follow
// gZtqPrompt, so ztqParseOptions measures it again each time it writes the prompt.
stlInt32   gZtqPromptSize                = sizeof( ZTQ_DEFAULT_PROMPT ) - 1;
stlBool    gZtqDisplayPrompt             = STL_TRUE;
stlBool    gZtqEcho                      = STL_FALSE;
stlBool    gZtqSilent                    = STL_FALSE;
stlChar    gZtqDsn[ZTQ_MAX_DSN_SIZE]     = ZTQ_DEFAULT_DSN;
stlChar    gZtqDriver[ZTQ_MAX_DRIVER_PATH_SIZE];
stlChar    gZtqConnString[ZTQ_MAX_CONN_STRING_SIZE];
// Static storage starts zeroed, so this stays an empty string until --import fills it. Unlike the
// user name and the connection string, it is not cleared by ztqParseOptions.
stlChar    gZtqImportFile[ZTQ_MAX_IMPORT_PATH_SIZE];
stlChar    gZtqUserName[ZTQ_MAX_USER_NAME_SIZE];
stlChar    gZtqPassword[ZTQ_MAX_PASSWORD_SIZE];
stlBool    gZtqAdmin                     = STL_FALSE;
stlBool    gZtqSystemAdmin               = STL_FALSE;
stlInt64   gZtqOdbcVersion               = SQL_OV_ODBC3;
stlInt32   gZtqOperationMode             = ZTQ_OPERATION_MODE_CS;
// Holds no meaningful value until ztqParseOptions succeeds, since it is filled there as the last
// step.
dtlCharacterSetID gZtqCharacterSet;

// Argument 0 is the program itself, which leaves 0 free to mean that none was given.
stlInt32 gZtqUserNameArgPos = 0;
stlInt32 gZtqPasswordArgPos = 0;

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

// Walks the table up to its closing entry, whose id is 0, so that entry must stay last. An option
// with a NULL description and an unknown letter both give an empty string, so the result can go
// straight to a %s.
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

// Only the descriptions come from gZtqOptOption; the option names and their order are written out
// here. A new option therefore needs a line here as well as a table entry. The entries with a NULL
// description (mode, driver, odbc-version) are not listed.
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

// Works in a fixed order: defaults, positional arguments, options, banner, settings files,
// character set. STL_FAILURE does not always mean an error: --help, --version and a bad option
// value also return it, after printing their text and without pushing an error here.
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

    // An empty first byte marks a value as not given; the test before ztqFindIniAuthInfo relies on
    // this for the user name and password.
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
        // The first argument starting with a dash ends the positional part. For "velsql u p
        // --silent" the loop stores u at position 1 and p at position 2, then stops with i at 3.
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
    // Equals aArgc when there is no option, and then the whole option scan is skipped.
    sFirstOption = i;

    if( sFirstOption < aArgc )
    {
        STL_TRY( stlInitGetOption( &sState, aArgc, (const stlChar * const *)aArgv, aErrorStack ) == STL_SUCCESS );
        // Set after the initialisation so that scanning begins at the first option and not at the
        // user name.
        sState.mIndex = sFirstOption;

        while( STL_TRUE )
        {
            // A failure here has three meanings: an invalid argument leads to the usage text, the
            // end of the arguments ends the loop normally, and anything else fails with its error
            // kept.
            if( stlGetOptionLong( &sState, gZtqOptOption, &sLetter, &sArgument, aErrorStack ) != STL_SUCCESS )
            {
                STL_TRY_THROW( stlGetLastErrorCode( aErrorStack ) != STL_ERRCODE_INVALID_ARGUMENT,
                               RAMP_ERR_INVALID_OPTION );
                STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF );
                // The end-of-arguments error is expected, so it is removed and a successful parse
                // does not leave it on the stack.
                STL_IGNORE( stlPopError( aErrorStack ) );
                break;
            }

            switch( sLetter )
            {
                case 'v':
                    stlPrintf( "\n" );
                    ztqPrintBanner();
                    stlPrintf( "\n" );
                    // Ends at once, so options after this one are not read.
                    STL_THROW( RAMP_FINISH_SILENTLY );
                    break;
                case 'i':
                    stlStrncpy( gZtqImportFile, sArgument, sizeof( gZtqImportFile ) );
                    // Turning the prompt off also suppresses the banner, which is tested after the
                    // loop.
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
                        // A bad value is only noted here; the remaining options are still read,
                        // and the usage text is printed once after the loop.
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
                    // The copy must come before the masking, which works on the argument itself:
                    // the connection needs the password that the argument loses. The check then
                    // reads the copy, so the argument is already masked if the check fails.
                    stlStrncpy( gZtqConnString, sArgument, sizeof( gZtqConnString ) );
                    /* process listings show the string without its password, as they show no positional one */
                    ztqMaskPasswordValues( (stlChar *)sArgument, ' ' );
                    STL_TRY( ztqCheckConnString( gZtqConnString, aErrorStack ) == STL_SUCCESS );
                    break;
                case 'p':
                    // A ">" is added to the given text: "abc" becomes "abc>", of length 4. The
                    // length is measured on the stored text, so it is also right for a prompt cut
                    // to the buffer size.
                    stlSnprintf( gZtqPrompt, sizeof( gZtqPrompt ), "%s>", sArgument );
                    gZtqPromptSize = stlStrlen( gZtqPrompt );
                    break;
                case 'c':
                    ztqEnableColoredText();
                    break;
                case 'a':
                    // Both flags are set in either branch, so with a repeated --as the last valid
                    // value decides completely.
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
                    // Parsed into a local first, so gZtqOdbcVersion keeps its value when the text
                    // is not a number.
                    STL_TRY( stlStrToInt64( sArgument, -1, NULL, 10, &sVersion, aErrorStack ) == STL_SUCCESS );
                    gZtqOdbcVersion = sVersion;
                    break;
                // Reached by an option that is in the table but has no case here, so a new table
                // entry without a case ends in the usage text.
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

    // Tested only now because --no-prompt or --import may stand anywhere among the options.
    if( gZtqDisplayPrompt == STL_TRUE )
    {
        stlPrintf( "\n" );
        ztqPrintBanner();
        stlPrintf( "\n" );
    }

    // Has to wait for the options, since --dsn may have changed the name, and has to precede
    // ztqFindIniAuthInfo, which is not given a DSN.
    STL_TRY( ztqOpenIni( gZtqDsn, aErrorStack ) == STL_SUCCESS );

    // One missing value is enough for the lookup: "velsql u" enters it with the name u and an
    // empty password.
    if( ( gZtqUserName[0] == '\0' ) || ( gZtqPassword[0] == '\0' ) )
    {
        stlBool sFound = STL_FALSE;

        STL_TRY( ztqFindIniAuthInfo( gZtqUserName, gZtqPassword, &sFound, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( dtlGetSystemCharacterset( &gZtqCharacterSet, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OPTION )
    {
        // The error from the option scan is not popped here, so the caller still finds it beside
        // the usage text.
        ztqPrintUsage( aArgv[0] );
    }
    STL_CATCH( RAMP_FINISH_SILENTLY )
    {
        /* the text printed is the whole answer: nothing goes on the stack */
    }
    STL_FINISH;

    return STL_FAILURE;
}
