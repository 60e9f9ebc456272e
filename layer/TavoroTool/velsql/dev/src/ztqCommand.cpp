/*
 * ztqCommand.cpp: the dispatch table of the tool commands, the SET
 * commands and \quit, \help, \import, \host and \spool.
 */
#include <cstdio>
#include <unistd.h>
#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqCmdParser.h>
#include <ztqCommandLoop.h>
#include <ztqDesc.h>
#include <ztqDisplay.h>
#include <ztqEditCommand.h>
#include <ztqExecute.h>
#include <ztqHostVariable.h>
#include <ztqNamedStmt.h>
#include <ztqPrintDDL.h>
#include <ztqQueryHistory.h>
#include <ztqSession.h>
#include <ztqSqlParser.h>
#include <ztqStartup.h>
#include <ztqXa.h>

// Counts the imports now running. It is raised only while ztqProcessCommandFile runs, so an import
// started from inside a file sees the level of the files around it.
stlInt32 gZtqImportDepth = 0;

/*
 * The command table.  A row is gathered like SQL, runs without a
 * connection, or (ZTQ_CONNECTED) neither: it needs one and runs at once.
 */
#define ZTQ_GATHERED       ZTQ_CMD_FLAG_GATHERED
#define ZTQ_NO_CONNECTION  ZTQ_CMD_FLAG_NO_CONNECTION
// Needing a connection is the absence of ZTQ_CMD_FLAG_NO_CONNECTION, not a flag of its own, so
// code must ask ztqHasCmdFlag for the other flag and negate the answer.
#define ZTQ_CONNECTED      ZTQ_CMD_FLAG_NONE

// The first two rows only fill ids 0 and 1 and have no handler, so they must not be called. The
// table is constexpr so that its order can be tested while compiling. A new command needs its row
// at the index equal to its id.
constexpr ztqCmdFuncEntry gZtqCmdFuncs[ZTQ_CMD_TYPE_MAX] =
{
    { 0,                                   NULL,                        ZTQ_CONNECTED },
    { 1,                                   NULL,                        ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_EXEC_SQL,               ztqCmdExecSql,               ZTQ_GATHERED },
    { ZTQ_CMD_TYPE_PREPARE_SQL,            ztqCmdPrepareSql,            ZTQ_GATHERED },
    { ZTQ_CMD_TYPE_DYNAMIC_SQL,            ztqCmdDynamicSql,            ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_EXEC_PREPARED,          ztqCmdExecPrepared,          ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_EXEC_HISTORY,           ztqCmdExecHistory,           ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_EXEC_ASSIGN,            ztqCmdExecAssign,            ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_SET_CALLSTACK,          ztqCmdSetCallstack,          ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_SET_VERTICAL,           ztqCmdSetVertical,           ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_TIME,               ztqCmdSetTime,               ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_TIMING,             ztqCmdSetTiming,             ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_VERBOSE,            ztqCmdSetVerbose,            ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_LINESIZE,           ztqCmdSetLinesize,           ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_PAGESIZE,           ztqCmdSetPagesize,           ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_COLSIZE,            ztqCmdSetColsize,            ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_NUMSIZE,            ztqCmdSetNumsize,            ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_DDLSIZE,            ztqCmdSetDdlsize,            ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_AUTOCOMMIT,         ztqCmdSetAutocommit,         ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_SET_AUTOTRACE,          ztqCmdSetAutotrace,          ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_SET_RESULT,             ztqCmdSetResult,             ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_SERVEROUTPUT,       ztqCmdSetServerOutput,       ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_SET_HISTORY,            ztqCmdSetHistory,            ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_COLOR,              ztqCmdSetColor,              ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SET_ERROR,              ztqCmdSetError,              ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_QUIT,                   ztqCmdQuit,                  ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_HELP,                   ztqCmdHelp,                  ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_PRINT,                  ztqCmdPrint,                 ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_DESC,                   ztqCmdDesc,                  ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_IDESC,                  ztqCmdIdesc,                 ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_VAR,                    ztqCmdVar,                   ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_IMPORT,                 ztqCmdImport,                ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_PRINT_HISTORY,          ztqCmdPrintHistory,          ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_EXPLAIN_PLAN,           ztqCmdExplainPlan,           ZTQ_GATHERED },
    { ZTQ_CMD_TYPE_ALLOC_STMT,             ztqCmdAllocStmt,             ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_FREE_STMT,              ztqCmdFreeStmt,              ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_USE_STMT_EXEC_SQL,      ztqCmdUseStmtExecSql,        ZTQ_GATHERED },
    { ZTQ_CMD_TYPE_USE_STMT_PREPARE_SQL,   ztqCmdUseStmtPrepareSql,     ZTQ_GATHERED },
    { ZTQ_CMD_TYPE_USE_STMT_EXEC_PREPARED, ztqCmdUseStmtExecPrepared,   ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_STARTUP,                ztqCmdStartup,               ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_SHUTDOWN,               ztqCmdShutdown,              ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_CONNECT,                ztqCmdConnect,               ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_XA_OPEN,                ztqCmdXaOpen,                ZTQ_NO_CONNECTION },
    { ZTQ_CMD_TYPE_XA_CLOSE,               ztqCmdXaClose,               ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_XA_START,               ztqCmdXaStart,               ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_XA_END,                 ztqCmdXaEnd,                 ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_XA_COMMIT,              ztqCmdXaCommit,              ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_XA_ROLLBACK,            ztqCmdXaRollback,            ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_XA_PREPARE,             ztqCmdXaPrepare,             ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_XA_RECOVER,             ztqCmdXaRecover,             ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_XA_FORGET,              ztqCmdXaForget,              ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_CLUSTER,            ztqCmdPrintClusterDDL,       ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_DB,                 ztqCmdPrintDatabaseDDL,      ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,         ztqCmdPrintSpaceDDL,         ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_PROFILE,            ztqCmdPrintProfileDDL,       ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_AUTH,               ztqCmdPrintAuthDDL,          ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,             ztqCmdPrintSchemaDDL,        ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_PUBLIC_SYNONYM,     ztqCmdPrintPublicSynonymDDL, ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_TABLE,              ztqCmdPrintTableDDL,         ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_VIEW,               ztqCmdPrintViewDDL,          ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_SEQUENCE,           ztqCmdPrintSequenceDDL,      ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_INDEX,              ztqCmdPrintIndexDDL,         ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_CONSTRAINT,         ztqCmdPrintConstraintDDL,    ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_SYNONYM,            ztqCmdPrintSynonymDDL,       ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_DDL_PROCEDURE,          ztqCmdPrintProcedureDDL,     ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_EDIT,                   ztqCmdEdit,                  ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_SPOOL,                  ztqCmdSpool,                 ZTQ_CONNECTED },
    { ZTQ_CMD_TYPE_HOST,                   ztqCmdHost,                  ZTQ_NO_CONNECTION }
};

/* Row i is the row of command id i: the table is indexed, never searched. */
static constexpr stlBool ztqCmdRowsFollowIds()
{
    // Also finds a missing row: the array has a fixed size, so a row left out makes the last
    // element all zeros, and its id 0 does not equal its index.
    for( stlInt32 i = 0; i < STL_ARRAY_SIZE( gZtqCmdFuncs ); i++ )
    {
        if( gZtqCmdFuncs[i].mCmdType != i )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

// Without this test two swapped rows would still compile, and each command would run the other's
// handler.
static_assert( ztqCmdRowsFollowIds() == STL_TRUE, "a command table row is out of command-id order" );

stlBool ztqHasCmdFlag( stlInt32 aCmdType, stlInt32 aFlag )
{
    // The id is used as an index, so both ends are tested first. An id outside the table simply
    // has no flags.
    if( ( aCmdType < 0 ) || ( aCmdType >= STL_ARRAY_SIZE( gZtqCmdFuncs ) ) )
    {
        return STL_FALSE;
    }
    // When aFlag holds several bits, one of them in the row is enough for STL_TRUE.
    return ( ( gZtqCmdFuncs[aCmdType].mFlags & aFlag ) != 0 ) ? STL_TRUE : STL_FALSE;
}

/*
 * ON/OFF settings
 */
static stlBool ztqOnOff( ztqCmdTree * aCmdTree )
{
    // Turns any value other than STL_TRUE into STL_FALSE. The cast is right only for trees that
    // ztqMakeCmdOnOffTree built.
    return ( ((ztqCmdOnOffTree *)aCmdTree)->mOn == STL_TRUE ) ? STL_TRUE : STL_FALSE;
}

/*
 * ON/OFF settings that only store the value: one row each over one body
 */
typedef struct ztqFlagSetting
{
    stlInt32  mCmdType;
    // Points at the global variable itself, so the handler can write it without knowing its name.
    stlBool * mSetting;
} ztqFlagSetting;

// A new plain ON/OFF setting needs a row here, a ZTQ_FLAG_SETTING_CMD_FUNC line and a row in the
// command table. Settings that do more than store an stlBool have handlers of their own.
static const ztqFlagSetting gZtqFlagSettings[] =
{
    { ZTQ_CMD_TYPE_SET_VERTICAL, &gZtqVerticalColumnHeaderOrder },
    { ZTQ_CMD_TYPE_SET_TIME,     &gZtqTime },
    { ZTQ_CMD_TYPE_SET_TIMING,   &gZtqTiming },
    { ZTQ_CMD_TYPE_SET_VERBOSE,  &gZtqVerbose },
    { ZTQ_CMD_TYPE_SET_RESULT,   &gZtqPrintResult }
};

static void ztqSetFlag( stlInt32 aCmdType, ztqCmdTree * aCmdTree )
{
    stlInt32 i;

    for( i = 0; i < STL_ARRAY_SIZE( gZtqFlagSettings ); i++ )
    {
        if( gZtqFlagSettings[i].mCmdType == aCmdType )
        {
            *gZtqFlagSettings[i].mSetting = ztqOnOff( aCmdTree );
            return;
        }
    }
    // Reached only when a handler was defined for an id that has no row in gZtqFlagSettings, which
    // is a mistake in the program and not in the user's input.
    STL_ASSERT( STL_FALSE );
}

// Fixes the command id for each handler, because the shared body needs it to find its row. These
// handlers only set a variable, so they cannot fail.
#define ZTQ_FLAG_SETTING_CMD_FUNC( aName, aCmdType )        \
    ZTQ_DECLARE_CMD_FUNC( aName )                           \
    {                                                       \
        (void)aCmdStr;                              \
        (void)aAllocator;                           \
        (void)aErrorStack;                          \
        ztqSetFlag( aCmdType, aCmdTree );                   \
        return STL_SUCCESS;                                 \
    }

ZTQ_FLAG_SETTING_CMD_FUNC( ztqCmdSetVertical, ZTQ_CMD_TYPE_SET_VERTICAL )
ZTQ_FLAG_SETTING_CMD_FUNC( ztqCmdSetTime,     ZTQ_CMD_TYPE_SET_TIME )
ZTQ_FLAG_SETTING_CMD_FUNC( ztqCmdSetTiming,   ZTQ_CMD_TYPE_SET_TIMING )
ZTQ_FLAG_SETTING_CMD_FUNC( ztqCmdSetVerbose,  ZTQ_CMD_TYPE_SET_VERBOSE )
ZTQ_FLAG_SETTING_CMD_FUNC( ztqCmdSetResult,   ZTQ_CMD_TYPE_SET_RESULT )

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetError )
{
    (void)aCmdStr;
    (void)aAllocator;
    (void)aErrorStack;

    // The setting is a level and not an stlBool, so it cannot be a row of gZtqFlagSettings; ON and
    // OFF are mapped to two of its values.
    gZtqPrintErrorLevel = ( ztqOnOff( aCmdTree ) == STL_TRUE ) ? ZTQ_PRINT_ERROR_MESSAGE : ZTQ_PRINT_ERROR_NONE;
    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetColor )
{
    (void)aCmdStr;
    (void)aAllocator;
    (void)aErrorStack;

    // Colour is switched through functions instead of a variable, which is why this command has
    // its own body.
    if( ztqOnOff( aCmdTree ) == STL_TRUE )
    {
        ztqEnableColoredText();
    }
    else
    {
        ztqDisableColoredText();
    }
    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetAutotrace )
{
    (void)aCmdStr;
    (void)aAllocator;
    (void)aErrorStack;

    // The tree holds 32 bits and the variable 16, so the modes the grammar passes must fit 16
    // bits.
    gZtqAutotrace = (stlInt16)((ztqCmdAutotraceTree *)aCmdTree)->mMode;
    return STL_SUCCESS;
}

/* The flag changes first; a failing server statement leaves it changed. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetCallstack )
{
    // The longer statement has 38 characters, so with its terminator it takes 39 of the 64 bytes.
    // A longer text put here must still fit, or it would be cut.
    stlChar      sStatement[64];
    ztqSqlTree * sSqlTree = NULL;

    (void)aCmdStr;

    gZtqPrintCallstack = ztqOnOff( aCmdTree );

    stlStrncpy( sStatement,
                ( gZtqPrintCallstack == STL_TRUE ) ?
                "ALTER SESSION SET SHOW_CALLSTACK = ON" : "ALTER SESSION SET SHOW_CALLSTACK = OFF",
                sizeof( sStatement ) );

    // The statement is parsed first because the execution takes both the text and its tree. The
    // tree comes from aAllocator, so nothing is freed here on either path.
    STL_TRY( ztqSqlParseIt( sStatement, aAllocator, &sSqlTree, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrepareExecuteSql( sStatement, aAllocator, sSqlTree, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetServerOutput )
{
    (void)aCmdStr;

    // As with the call stack setting, the variable changes before the server is asked, so it keeps
    // the new value even when the call below fails.
    gZtqPrintServerOutput = ztqOnOff( aCmdTree );

    return ztqExecuteServerOutput( gZtqPrintServerOutput, aAllocator, aErrorStack );
}

/* Only the open connection changes; the next connect applies the start-up setting again. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetAutocommit )
{
    (void)aCmdStr;
    (void)aAllocator;

    return ztqExecuteAutocommit( ztqOnOff( aCmdTree ), aErrorStack );
}

/*
 * Size settings: one row each over one body.  The 64-bit value is
 * tested, so 0, negatives and values past 32 bits are refused; a refused
 * value changes nothing.
 */
typedef struct ztqSizeSetting
{
    stlInt32   mCmdType;
    stlInt32 * mSetting;
    // Both limits belong to the accepted range.
    stlInt32   mMin;
    stlInt32   mMax;
    stlInt32   mErrorCode;     /* its message takes the minimum and the maximum */
} ztqSizeSetting;

static const ztqSizeSetting gZtqSizeSettings[] =
{
    { ZTQ_CMD_TYPE_SET_LINESIZE, &gZtqLineSize, ZTQ_MIN_LINE_SIZE, ZTQ_MAX_LINE_SIZE_SETTING,
      ZTQ_ERRCODE_INVALID_LINESIZE },
    { ZTQ_CMD_TYPE_SET_PAGESIZE, &gZtqPageSize, ZTQ_MIN_PAGE_SIZE, ZTQ_MAX_PAGE_SIZE,
      ZTQ_ERRCODE_INVALID_PAGESIZE },
    { ZTQ_CMD_TYPE_SET_COLSIZE,  &gZtqColSize,  ZTQ_MIN_COL_SIZE,  ZTQ_MAX_COL_SIZE,
      ZTQ_ERRCODE_INVALID_COLSIZE },
    { ZTQ_CMD_TYPE_SET_NUMSIZE,  &gZtqNumSize,  ZTQ_MIN_NUM_SIZE,  ZTQ_MAX_NUM_SIZE,
      ZTQ_ERRCODE_INVALID_NUMSIZE },
    { ZTQ_CMD_TYPE_SET_DDLSIZE,  &gZtqDdlSize,  ZTQ_MIN_DDL_SIZE,  ZTQ_MAX_DDL_SIZE,
      ZTQ_ERRCODE_INVALID_DDLSIZE }
};

static stlStatus ztqSetSize( stlInt32 aCmdType, ztqCmdTree * aCmdTree, stlErrorStack * aErrorStack )
{
    const ztqSizeSetting * sRow   = NULL;
    // The value stays 64 bits wide until it has been tested. Narrowed first, 4294967376 would turn
    // into 80 (it is 2 to the 32nd plus 80) and could pass as a valid size.
    stlInt64               sValue = ((ztqCmdNumberTree *)aCmdTree)->mNumber;
    stlInt32               i;

    for( i = 0; i < STL_ARRAY_SIZE( gZtqSizeSettings ); i++ )
    {
        if( gZtqSizeSettings[i].mCmdType == aCmdType )
        {
            sRow = &gZtqSizeSettings[i];
            break;
        }
    }
    // The row is used right below without another test, so each ZTQ_SIZE_SETTING_CMD_FUNC line
    // needs its row in gZtqSizeSettings.
    STL_ASSERT( sRow != NULL );

    STL_TRY_THROW( ( sValue >= sRow->mMin ) && ( sValue <= sRow->mMax ), RAMP_ERR_RANGE );

    *sRow->mSetting = (stlInt32)sValue;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, sRow->mErrorCode, NULL, aErrorStack, sRow->mMin, sRow->mMax );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Unlike the flag handlers these can fail, so the result of ztqSetSize is passed on.
#define ZTQ_SIZE_SETTING_CMD_FUNC( aName, aCmdType )                \
    ZTQ_DECLARE_CMD_FUNC( aName )                                   \
    {                                                               \
        (void)aCmdStr;                                      \
        (void)aAllocator;                                   \
        return ztqSetSize( aCmdType, aCmdTree, aErrorStack );       \
    }

ZTQ_SIZE_SETTING_CMD_FUNC( ztqCmdSetLinesize, ZTQ_CMD_TYPE_SET_LINESIZE )
ZTQ_SIZE_SETTING_CMD_FUNC( ztqCmdSetPagesize, ZTQ_CMD_TYPE_SET_PAGESIZE )
ZTQ_SIZE_SETTING_CMD_FUNC( ztqCmdSetColsize,  ZTQ_CMD_TYPE_SET_COLSIZE )
ZTQ_SIZE_SETTING_CMD_FUNC( ztqCmdSetNumsize,  ZTQ_CMD_TYPE_SET_NUMSIZE )
ZTQ_SIZE_SETTING_CMD_FUNC( ztqCmdSetDdlsize,  ZTQ_CMD_TYPE_SET_DDLSIZE )

/*
 * Session commands
 */

/* The loops stop after this command; spooling ends as \spool OFF does. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdQuit )
{
    (void)aCmdTree;
    (void)aCmdStr;
    (void)aAllocator;

    // Set before the spool is closed, so the tool still ends when closing the spool fails.
    gZtqFinish = STL_TRUE;

    STL_TRY( ztqSpoolEnd( NULL, ZTQ_SPOOL_MODE_OFF, aErrorStack ) == STL_SUCCESS );
    ztqFreeSpoolBuffer();

    return STL_SUCCESS;

    STL_FINISH;

    // The buffer is released on the failing path too, again only after ztqSpoolEnd is done.
    ztqFreeSpoolBuffer();

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdHelp )
{
    (void)aCmdTree;
    (void)aCmdStr;
    (void)aAllocator;
    (void)aErrorStack;

    ztqPrintCommandHelp();

    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSpool )
{
    ztqCmdSpoolTree * sTree = (ztqCmdSpoolTree *)aCmdTree;

    (void)aCmdStr;
    (void)aAllocator;

    return ztqSpoolCommand( sTree->mFileName, sTree->mSpoolMode, aErrorStack );
}

/*
 * Runs a file through the command loop without prompts, echoing its lines.
 * Files may import files; a file that imports itself, directly or through
 * others, stops at ZTQ_MAX_IMPORT_DEPTH levels instead of running out of
 * stack and descriptors.
 */
ZTQ_DECLARE_CMD_FUNC( ztqCmdImport )
{
    ztqCmdImportTree * sTree   = (ztqCmdImportTree *)aCmdTree;
    stlFile            sFile;
    stlLineReader      sReader;
    // Tells the failing path whether sFile holds an open file. It stays false when the depth test
    // or the open itself fails, since there is nothing to close then.
    stlBool            sOpened = STL_FALSE;
    stlStatus          sStatus;
    // The 64 bytes beyond the name hold the message around it: its words, the two quotes and the
    // terminator take 40 bytes, which leaves 24 for the number.
    stlChar            sDetail[ZTQ_MAX_CMD_FILE_SIZE + 64];

    (void)aCmdStr;

    // Tested before the file is opened, so a refused import takes no descriptor. Commands typed by
    // the user see depth 0; with a limit of N, the import that finds N files already running is
    // refused.
    STL_TRY_THROW( gZtqImportDepth < ZTQ_MAX_IMPORT_DEPTH, RAMP_ERR_TOO_DEEP );

    STL_TRY( stlOpenFile( &sFile, sTree->mFileName, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, aErrorStack )
             == STL_SUCCESS );
    sOpened = STL_TRUE;

    STL_TRY( ztqInitInputReader( &sReader, &sFile, aAllocator, aErrorStack ) == STL_SUCCESS );

    gZtqImportDepth++;
    // The status is kept instead of leaving at once, because the depth must go down and the file
    // be closed whatever happened inside. An early exit here would leave the counter too high for
    // the rest of the run.
    sStatus = ztqProcessCommandFile( &sReader, sTree->mFileName, STL_TRUE, aAllocator, aErrorStack );
    gZtqImportDepth--;

    // Cleared before the close, so that a failing close does not lead to a second one on the
    // failing path.
    sOpened = STL_FALSE;
    STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );

    // The import reports how its commands went; a failing close above takes precedence and returns
    // STL_FAILURE.
    return sStatus;

    STL_CATCH( RAMP_ERR_TOO_DEEP )
    {
        stlSnprintf( sDetail, sizeof( sDetail ),
                     "\\import nested deeper than %d files at '%s'",
                     ZTQ_MAX_IMPORT_DEPTH, sTree->mFileName );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, sDetail, aErrorStack );
    }

    STL_FINISH;

    if( sOpened == STL_TRUE )
    {
        // The result is ignored because the command has already failed; this close only gives the
        // descriptor back.
        STL_IGNORE( stlCloseFile( &sFile, aErrorStack ) );
    }

    return STL_FAILURE;
}

stlStatus ztqRunShellCommand( stlChar       * aCommand,
                              stlChar       * aArgument,
                              stlInt32      * aExitStatus,
                              stlErrorStack * aErrorStack )
{
    stlChar   sShell[ZTQ_MAX_SHELL_PATH_SIZE];
    stlChar   sDashC[] = "-c";
    stlChar * sArgv[6];
    stlBool   sFound   = STL_FALSE;
    stlBool   sIsChild = STL_FALSE;
    stlProc   sProc;

    STL_TRY( stlGetEnv( sShell, sizeof( sShell ), "SHELL", &sFound, aErrorStack ) == STL_SUCCESS );
    // An empty SHELL variable is treated like a missing one, since an empty path could not be
    // executed.
    if( ( sFound == STL_FALSE ) || ( sShell[0] == '\0' ) )
    {
        stlStrncpy( sShell, ZTQ_DEFAULT_SHELL, sizeof( sShell ) );
    }

    sArgv[0] = sShell;
    sArgv[1] = sDashC;
    /* without a command the shell runs itself: an interactive shell */
    sArgv[2] = ( aCommand != NULL ) ? aCommand : sShell;
    /* the argument is the command's $1 ($0 is the shell's name) */
    sArgv[3] = ( aArgument != NULL ) ? sShell : NULL;
    // Without an argument slot 3 is already NULL and ends the list, so slots 4 and 5 are not
    // looked at. With one, slot 5 is the end.
    sArgv[4] = aArgument;
    sArgv[5] = NULL;

    /* the child shares standard input: it starts where the tool stopped reading */
    STL_TRY( ztqGiveBackStdinReadAhead( aErrorStack ) == STL_SUCCESS );

    /* the child must not write the parent's pending output a second time */
    ztqFlushOutput();
    STL_IGNORE( fflush( stdout ) );
    STL_IGNORE( fflush( stderr ) );

    STL_TRY( stlForkProc( &sProc, &sIsChild, aErrorStack ) == STL_SUCCESS );

    if( sIsChild == STL_TRUE )
    {
        // A successful exec does not come back, so the rest of this branch runs only when the
        // shell could not be started.
        STL_IGNORE( stlExecuteProc( sShell, sArgv, aErrorStack ) );
        if( stlGetErrorStackDepth( aErrorStack ) > 0 )
        {
            ztqPrintErrorStack( aErrorStack );
        }
        // Needed because _exit does not flush the stdio buffers; the error printed above could
        // otherwise be lost.
        STL_IGNORE( fflush( stdout ) );
        // The child must end here. If it returned, a second copy of the tool would go on reading
        // the same commands; _exit also skips the exit handlers inherited from the parent.
        _exit( STL_PROC_EXEC_FAILURE_STATUS );
    }

    /* a command killed by a signal is a command that failed, not a failed wait */
    if( stlWaitProc( &sProc, aExitStatus, aErrorStack ) != STL_SUCCESS )
    {
        // Only this one error code is tolerated; with any other the wait itself has failed and so
        // does the call.
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_WAIT_PROCESS );
        // Removed from the stack because the function returns success, and a leftover entry would
        // look like an error of this or a later command.
        STL_IGNORE( stlPopError( aErrorStack ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The shell's own exit status is the user's business. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdHost )
{
    ztqCmdHostTree * sTree = (ztqCmdHostTree *)aCmdTree;
    // Filled because ztqRunShellCommand wants a place for it, but not looked at: a command that
    // ends with status 1 still counts as a successful \host.
    stlInt32         sExitStatus;

    (void)aCmdStr;
    (void)aAllocator;

    STL_TRY( ztqRunShellCommand( sTree->mCommand, NULL, &sExitStatus, aErrorStack ) == STL_SUCCESS );

    // Printed only after the shell has run; when it could not be run, the error is reported
    // without the blank line.
    ztqEchoPrintf( "\n" );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
