/*
 * ztqMain.cpp: start-up and shutdown of velsql, and its SIGINT handler.
 */
#include <clocale>
#include <ztqDef.h>
#include <ztqMain.h>
#include <ztqCommandLoop.h>
#include <ztqDisplay.h>
#include <ztqExecute.h>
#include <ztqHostVariable.h>
#include <ztqNamedCursor.h>
#include <ztqNamedStmt.h>
#include <ztqOdbcBridge.h>
#include <ztqOptions.h>
#include <ztqQueryHistory.h>
#include <ztqSession.h>

// Carries velsql from its start to its exit status. ztqMain brings up the library, memory, input,
// driver, connection and history in that order, noting its progress in sState, then hands the
// input to ztqProcessCommandStream. A failed start-up step is undone from sState by a fall-through
// switch; a failed loop and a normal end each have a teardown sequence of their own. The user name
// and password are globals, which the prompts fill only when they are still empty. The SIGINT
// handler shares nothing with this flow but a flag and the saved handler.
volatile stlBool gZtqSigInt              = STL_FALSE;
// NULL until ztqMain installs ztqSignalHandler, which then receives the replaced handler here.
stlSignalExFunc  gZtqOldIntSignalHandler = NULL;

/*
 * SIGINT: only a flag for the command loop, then the previous handler
 */
void ztqSignalHandler( stlInt32 aSignalNo, void * aSigInfo, void * aContext )
{
    gZtqSigInt = STL_TRUE;

    // The default and ignore values are markers, not functions, so they must not be called.
    if( ( gZtqOldIntSignalHandler != NULL ) &&
        ( gZtqOldIntSignalHandler != STL_SIGNAL_EX_DEFAULT ) &&
        ( gZtqOldIntSignalHandler != STL_SIGNAL_EX_IGNORE ) )
    {
        gZtqOldIntSignalHandler( aSignalNo, aSigInfo, aContext );
    }
}

/*
 * Start-up and shutdown
 */

/* Asks on standard output and reads the answer from the input stream. */
static stlStatus ztqReadUserName( stlFile * aInFile, stlErrorStack * aErrorStack )
{
    stlInt64 sLength;

    // Skipped when a name is already set; an empty line asks again.
    while( gZtqUserName[0] == '\0' )
    {
        stlPrintf( "Enter user-name: " );
        // With an import file, the name is taken from the first lines of that file, ahead of its
        // commands.
        STL_TRY( stlGetStringFile( gZtqUserName, ZTQ_MAX_USER_NAME_SIZE, aInFile, aErrorStack ) == STL_SUCCESS );

        sLength = stlStrlen( gZtqUserName );
        // Takes off every trailing line-end character, so "admin\r\n" becomes "admin". A bare line
        // end becomes empty and repeats the prompt.
        while( ( sLength > 0 ) && ( ( gZtqUserName[sLength - 1] == '\n' ) || ( gZtqUserName[sLength - 1] == '\r' ) ) )
        {
            gZtqUserName[--sLength] = '\0';
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Unlike the user name, the password is not read from the input file. An empty answer asks again,
// so an empty password cannot be entered here.
static stlStatus ztqReadPassword( stlErrorStack * aErrorStack )
{
    while( gZtqPassword[0] == '\0' )
    {
        STL_TRY( stlGetPassword( "Enter password: ", STL_FALSE, gZtqPassword, ZTQ_MAX_PASSWORD_SIZE, aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    // Leaves no partly read password in memory.
    stlMemset( gZtqPassword, 0, sizeof( gZtqPassword ) );

    return STL_FAILURE;
}

/* Start-up states, newest last; a failure undoes them newest first. */
#define ZTQ_STATE_NONE         0
// Each state names the last step that succeeded. A new one also needs a case in the switch at the
// end of ztqMain, where the cases stand in reverse order.
#define ZTQ_STATE_DTL          1
#define ZTQ_STATE_REGION       2
#define ZTQ_STATE_INPUT        3
#define ZTQ_STATE_DRIVER       4
#define ZTQ_STATE_CONNECTED    5
#define ZTQ_STATE_HISTORY      6

// Returns 0 after a clean run and 1 after any failure. The reader, input file and region are
// locals that live for the whole session, so gZtqStdinReader, which may point at sReader, is reset
// before either return that follows the loop.
stlInt32 ztqMain( stlInt32 aArgc, stlChar * aArgv[] )
{
    stlErrorStack sErrorStack;
    stlRegionMem  sAllocator;
    stlFile       sInFile;
    stlLineReader sReader;
    stlDsoHandle  sLibrary = NULL;
    stlInt32      sState   = ZTQ_STATE_NONE;
    stlInt32      sExit    = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );

    /* the program's locale, from the environment, while it has one thread */
    (void)setlocale( LC_ALL, "" );

    STL_TRY( dtlInitialize() == STL_SUCCESS );
    sState = ZTQ_STATE_DTL;

    STL_TRY( stlCreateRegionAllocator( &sAllocator,
                                       ZTQ_REGION_INIT_SIZE,
                                       ZTQ_REGION_NEXT_SIZE,
                                       &sErrorStack ) == STL_SUCCESS );
    sState = ZTQ_STATE_REGION;

    ztqDisableColoredText();

    // Must come before the next steps: they use the argument positions, import file and driver
    // name.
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

    // Opened before the prompts, so a driver that cannot be loaded is reported before the user
    // types anything.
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

    // Installed only once connected: an interrupt during the prompts or the connect still gets the
    // previous handling.
    STL_TRY( stlSetSignalHandlerEx( SIGINT, ztqSignalHandler, &gZtqOldIntSignalHandler, &sErrorStack )
             == STL_SUCCESS );
    // Gives up what the connect step took from the region, so no pointer into it may be kept past
    // this line.
    STL_TRY( stlClearRegionMem( &sAllocator ) == STL_SUCCESS );
    STL_TRY( ztqInitHistory( &sErrorStack ) == STL_SUCCESS );
    sState = ZTQ_STATE_HISTORY;

    STL_TRY( ztqAllocSysHostVariable( &sErrorStack ) == STL_SUCCESS );

    // Silent mode overrides the echo setting.
    if( gZtqSilent == STL_TRUE )
    {
        gZtqEcho = STL_FALSE;
    }

    /* the user name was read a byte at a time: the reader starts where that left off */
    STL_TRY( ztqInitInputReader( &sReader, &sInFile, &sAllocator, &sErrorStack ) == STL_SUCCESS );
    // Only standard input read in blocks larger than one byte can hold read-ahead that has to be
    // given back; an import file needs none of this.
    if( ( gZtqImportFile[0] == '\0' ) && ( sReader.mBlockSize > 1 ) )
    {
        gZtqStdinReader = &sReader;
    }

    if( ztqProcessCommandStream( &sReader, gZtqDisplayPrompt, gZtqEcho, &sAllocator, &sErrorStack )
        != STL_SUCCESS )
    {
        /* the loop failed: roll back quietly and end with status 1 */
        ztqPrintErrorStack( &sErrorStack );
        // The stack is emptied after printing, so the steps that follow start without the old
        // error.
        STL_INIT_ERROR_STACK( &sErrorStack );
        // Comes before the reader pointer is cleared, while the reader is still registered.
        STL_IGNORE( ztqGiveBackStdinReadAhead( &sErrorStack ) );
        STL_INIT_ERROR_STACK( &sErrorStack );
        gZtqStdinReader = NULL;

        // The session may have ended without a connection, and then there is nothing to roll back.
        if( gZtqDbcHandle != NULL )
        {
            STL_IGNORE( ztqSQLEndTran( SQL_HANDLE_DBC, gZtqDbcHandle, SQL_ROLLBACK, STL_TRUE, &sErrorStack ) );
        }
        // Cursors and statements are released while the connection is still open; after that the
        // order is the reverse of start-up.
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

    /* whatever reads the same standard input next starts where the tool stopped */
    if( ztqGiveBackStdinReadAhead( &sErrorStack ) != STL_SUCCESS )
    {
        ztqPrintErrorStack( &sErrorStack );
        STL_INIT_ERROR_STACK( &sErrorStack );
        sExit = 1;
    }
    gZtqStdinReader = NULL;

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
    // Neither this call nor dtlTerminate takes the error stack, so their failures show only in the
    // exit status.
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

    // The start-up error is printed before the undo steps reuse the stack; their own errors are
    // dropped.
    ztqPrintErrorStack( &sErrorStack );
    STL_INIT_ERROR_STACK( &sErrorStack );

    // Enters at the last state reached and falls through to the older ones. If the password prompt
    // fails, the state is ZTQ_STATE_DRIVER: the driver, input, region and library are undone, and
    // the database is left alone.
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
        // ZTQ_STATE_NONE lands here, when dtlInitialize itself failed and nothing is held.
        default:
            break;
    }

    // Stands after the switch so that it runs for every state, whether the password came from the
    // command line or the prompt.
    stlMemset( gZtqPassword, 0, sizeof( gZtqPassword ) );

    return 1;
}
