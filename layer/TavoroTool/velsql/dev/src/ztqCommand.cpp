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
#include <ztqDisplay.h>
#include <ztqExecute.h>
#include <ztqSession.h>
#include <ztqSqlParser.h>

#define ZTQ_WEAK  __attribute__(( weak ))

static_assert( ZTQ_CMD_TYPE_MAX == ZTQ_CMD_FUNC_COUNT );

stlInt32 gZtqImportDepth = 0;

/*
 * Handlers whose modules are not built yet
 */
/*
 * The detail names the command by its first word only: the rest of the
 * text may hold an open string or a password.
 */
static stlStatus ztqNotBuiltCommand( const stlChar * aCmdStr, stlErrorStack * aErrorStack )
{
    stlChar  sWord[64];
    stlInt32 sStart = 0;
    stlInt32 sLength = 0;

    while( ( aCmdStr != NULL ) && ( ( aCmdStr[sStart] == ' ' ) || ( aCmdStr[sStart] == '\t' ) ||
                                    ( aCmdStr[sStart] == '\n' ) ) )
    {
        sStart++;
    }
    while( ( aCmdStr != NULL ) && ( aCmdStr[sStart + sLength] != '\0' ) &&
           ( aCmdStr[sStart + sLength] != ' ' ) && ( aCmdStr[sStart + sLength] != '\t' ) &&
           ( aCmdStr[sStart + sLength] != '\n' ) && ( aCmdStr[sStart + sLength] != ';' ) &&
           ( sLength < (stlInt32)STL_SIZEOF( sWord ) - 1 ) )
    {
        sWord[sLength] = aCmdStr[sStart + sLength];
        sLength++;
    }
    sWord[sLength] = '\0';

    stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NOT_SUPPORTED_FEATURE, sWord, aErrorStack );

    return STL_FAILURE;
}

#define ZTQ_NOT_BUILT_CMD_FUNC( aName )                                             \
    ZTQ_WEAK ZTQ_DECLARE_CMD_FUNC( aName )                                          \
    {                                                                               \
        STL_IGNORE( aCmdTree );                                                     \
        STL_IGNORE( aAllocator );                                                   \
        return ztqNotBuiltCommand( aCmdStr, aErrorStack );                          \
    }

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdExecSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrepareSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdDynamicSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdExecPrepared )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdExecHistory )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdExecAssign )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdSetHistory )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrint )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdDesc )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdIdesc )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdVar )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintHistory )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdAllocStmt )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdFreeStmt )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdUseStmtExecSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdUseStmtPrepareSql )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdUseStmtExecPrepared )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdStartup )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdShutdown )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaOpen )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaClose )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaStart )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaEnd )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaCommit )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaRollback )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaPrepare )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaRecover )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaForget )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintClusterDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintDatabaseDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintSpaceDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintProfileDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintAuthDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintSchemaDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintPublicSynonymDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintTableDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintViewDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintSequenceDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintIndexDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintConstraintDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintSynonymDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintProcedureDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdEdit )

/*
 * The dispatch table, indexed by command id
 */
ztqCmdFunc gZtqCmdFuncs[ZTQ_CMD_FUNC_COUNT] =
{
    NULL,                           /*  0 */
    NULL,                           /*  1 */
    ztqCmdExecSql,                  /*  2 */
    ztqCmdPrepareSql,               /*  3 */
    ztqCmdDynamicSql,               /*  4 */
    ztqCmdExecPrepared,             /*  5 */
    ztqCmdExecHistory,              /*  6 */
    ztqCmdExecAssign,               /*  7 */
    ztqCmdSetCallstack,             /*  8 */
    ztqCmdSetVertical,              /*  9 */
    ztqCmdSetTime,                  /* 10 */
    ztqCmdSetTiming,                /* 11 */
    ztqCmdSetVerbose,               /* 12 */
    ztqCmdSetLinesize,              /* 13 */
    ztqCmdSetPagesize,              /* 14 */
    ztqCmdSetColsize,               /* 15 */
    ztqCmdSetNumsize,               /* 16 */
    ztqCmdSetDdlsize,               /* 17 */
    ztqCmdSetAutocommit,            /* 18 */
    ztqCmdSetAutotrace,             /* 19 */
    ztqCmdSetResult,                /* 20 */
    ztqCmdSetServerOutput,          /* 21 */
    ztqCmdSetHistory,               /* 22 */
    ztqCmdSetColor,                 /* 23 */
    ztqCmdSetError,                 /* 24 */
    ztqCmdQuit,                     /* 25 */
    ztqCmdHelp,                     /* 26 */
    ztqCmdPrint,                    /* 27 */
    ztqCmdDesc,                     /* 28 */
    ztqCmdIdesc,                    /* 29 */
    ztqCmdVar,                      /* 30 */
    ztqCmdImport,                   /* 31 */
    ztqCmdPrintHistory,             /* 32 */
    ztqCmdExplainPlan,              /* 33 */
    ztqCmdAllocStmt,                /* 34 */
    ztqCmdFreeStmt,                 /* 35 */
    ztqCmdUseStmtExecSql,           /* 36 */
    ztqCmdUseStmtPrepareSql,        /* 37 */
    ztqCmdUseStmtExecPrepared,      /* 38 */
    ztqCmdStartup,                  /* 39 */
    ztqCmdShutdown,                 /* 40 */
    ztqCmdConnect,                  /* 41 */
    ztqCmdXaOpen,                   /* 42 */
    ztqCmdXaClose,                  /* 43 */
    ztqCmdXaStart,                  /* 44 */
    ztqCmdXaEnd,                    /* 45 */
    ztqCmdXaCommit,                 /* 46 */
    ztqCmdXaRollback,               /* 47 */
    ztqCmdXaPrepare,                /* 48 */
    ztqCmdXaRecover,                /* 49 */
    ztqCmdXaForget,                 /* 50 */
    ztqCmdPrintClusterDDL,          /* 51 */
    ztqCmdPrintDatabaseDDL,         /* 52 */
    ztqCmdPrintSpaceDDL,            /* 53 */
    ztqCmdPrintProfileDDL,          /* 54 */
    ztqCmdPrintAuthDDL,             /* 55 */
    ztqCmdPrintSchemaDDL,           /* 56 */
    ztqCmdPrintPublicSynonymDDL,    /* 57 */
    ztqCmdPrintTableDDL,            /* 58 */
    ztqCmdPrintViewDDL,             /* 59 */
    ztqCmdPrintSequenceDDL,         /* 60 */
    ztqCmdPrintIndexDDL,            /* 61 */
    ztqCmdPrintConstraintDDL,       /* 62 */
    ztqCmdPrintSynonymDDL,          /* 63 */
    ztqCmdPrintProcedureDDL,        /* 64 */
    ztqCmdEdit,                     /* 65 */
    ztqCmdSpool,                    /* 66 */
    ztqCmdHost                      /* 67 */
};

/*
 * ON/OFF settings
 */
static stlBool ztqOnOff( ztqCmdTree * aCmdTree )
{
    return ( ((ztqCmdOnOffTree *)aCmdTree)->mOn == STL_TRUE ) ? STL_TRUE : STL_FALSE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetVertical )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

    gZtqVerticalColumnHeaderOrder = ztqOnOff( aCmdTree );
    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetTime )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

    gZtqTime = ztqOnOff( aCmdTree );
    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetTiming )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

    gZtqTiming = ztqOnOff( aCmdTree );
    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetVerbose )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

    gZtqVerbose = ztqOnOff( aCmdTree );
    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetResult )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

    gZtqPrintResult = ztqOnOff( aCmdTree );
    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetError )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

    gZtqPrintErrorLevel = ( ztqOnOff( aCmdTree ) == STL_TRUE ) ? ZTQ_PRINT_ERROR_MESSAGE : ZTQ_PRINT_ERROR_NONE;
    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetColor )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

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
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

    gZtqAutotrace = (stlInt16)((ztqCmdAutotraceTree *)aCmdTree)->mMode;
    return STL_SUCCESS;
}

/* The flag changes first; a failing server statement leaves it changed. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetCallstack )
{
    stlChar      sStatement[64];
    ztqSqlTree * sSqlTree = NULL;

    STL_IGNORE( aCmdStr );

    gZtqPrintCallstack = ztqOnOff( aCmdTree );

    stlStrncpy( sStatement,
                ( gZtqPrintCallstack == STL_TRUE ) ?
                "ALTER SESSION SET SHOW_CALLSTACK = ON" : "ALTER SESSION SET SHOW_CALLSTACK = OFF",
                sizeof( sStatement ) );

    STL_TRY( ztqSqlParseIt( sStatement, aAllocator, &sSqlTree, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrepareExecuteSql( sStatement, aAllocator, sSqlTree, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetServerOutput )
{
    STL_IGNORE( aCmdStr );

    gZtqPrintServerOutput = ztqOnOff( aCmdTree );

    return ztqExecuteServerOutput( gZtqPrintServerOutput, aAllocator, aErrorStack );
}

/* Only the open connection changes; the next connect applies the start-up setting again. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetAutocommit )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

    return ztqExecuteAutocommit( ztqOnOff( aCmdTree ), aErrorStack );
}

/*
 * Size settings: the 64-bit value is tested, so 0, negatives and values
 * past 32 bits are refused; a refused value changes nothing.
 */
static stlStatus ztqSetSize( ztqCmdTree    * aCmdTree,
                             stlInt32      * aSetting,
                             stlInt32        aMin,
                             stlInt32        aMax,
                             stlInt32        aErrorCode,
                             stlErrorStack * aErrorStack )
{
    stlInt64 sValue = ((ztqCmdNumberTree *)aCmdTree)->mNumber;

    STL_TRY_THROW( ( sValue >= aMin ) && ( sValue <= aMax ), RAMP_ERR_RANGE );

    *aSetting = (stlInt32)sValue;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack, aMin, aMax );
    }

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetLinesize )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

    return ztqSetSize( aCmdTree, &gZtqLineSize, ZTQ_MIN_LINE_SIZE, ZTQ_MAX_LINE_SIZE_SETTING,
                       ZTQ_ERRCODE_INVALID_LINESIZE, aErrorStack );
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetPagesize )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

    return ztqSetSize( aCmdTree, &gZtqPageSize, ZTQ_MIN_PAGE_SIZE, ZTQ_MAX_PAGE_SIZE,
                       ZTQ_ERRCODE_INVALID_PAGESIZE, aErrorStack );
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetColsize )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

    return ztqSetSize( aCmdTree, &gZtqColSize, ZTQ_MIN_COL_SIZE, ZTQ_MAX_COL_SIZE,
                       ZTQ_ERRCODE_INVALID_COLSIZE, aErrorStack );
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetNumsize )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

    return ztqSetSize( aCmdTree, &gZtqNumSize, ZTQ_MIN_NUM_SIZE, ZTQ_MAX_NUM_SIZE,
                       ZTQ_ERRCODE_INVALID_NUMSIZE, aErrorStack );
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSetDdlsize )
{
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

    return ztqSetSize( aCmdTree, &gZtqDdlSize, ZTQ_MIN_DDL_SIZE, ZTQ_MAX_DDL_SIZE,
                       ZTQ_ERRCODE_INVALID_DDLSIZE, aErrorStack );
}

/*
 * Session commands
 */

/* The loops stop after this command; spooling ends as \spool OFF does. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdQuit )
{
    STL_IGNORE( aCmdTree );
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

    gZtqFinish = STL_TRUE;

    STL_TRY( ztqSpoolEnd( NULL, ZTQ_SPOOL_MODE_OFF, aErrorStack ) == STL_SUCCESS );
    ztqFreeSpoolBuffer();

    return STL_SUCCESS;

    STL_FINISH;

    ztqFreeSpoolBuffer();

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdHelp )
{
    STL_IGNORE( aCmdTree );
    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );
    STL_IGNORE( aErrorStack );

    ztqPrintCommandHelp();

    return STL_SUCCESS;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdSpool )
{
    ztqCmdSpoolTree * sTree = (ztqCmdSpoolTree *)aCmdTree;

    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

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
    stlBool            sOpened = STL_FALSE;
    stlStatus          sStatus;
    stlChar            sDetail[ZTQ_MAX_CMD_FILE_SIZE + 64];

    STL_IGNORE( aCmdStr );

    STL_TRY_THROW( gZtqImportDepth < ZTQ_MAX_IMPORT_DEPTH, RAMP_ERR_TOO_DEEP );

    STL_TRY( stlOpenFile( &sFile, sTree->mFileName, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, aErrorStack )
             == STL_SUCCESS );
    sOpened = STL_TRUE;

    gZtqImportDepth++;
    sStatus = ztqProcessCommandStream( &sFile, STL_FALSE, STL_TRUE, aAllocator, aErrorStack );
    gZtqImportDepth--;

    sOpened = STL_FALSE;
    STL_TRY( stlCloseFile( &sFile, aErrorStack ) == STL_SUCCESS );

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
        STL_IGNORE( stlCloseFile( &sFile, aErrorStack ) );
    }

    return STL_FAILURE;
}

/*
 * Runs the user's command with the user's shell: SHELL (else /bin/sh)
 * with "-c" and the command, or the shell alone for an interactive one.
 */
ZTQ_DECLARE_CMD_FUNC( ztqCmdHost )
{
    ztqCmdHostTree * sTree  = (ztqCmdHostTree *)aCmdTree;
    stlChar          sShell[ZTQ_MAX_SHELL_PATH_SIZE];
    stlChar          sDashC[] = "-c";
    stlChar        * sArgv[4];
    stlBool          sFound   = STL_FALSE;
    stlBool          sIsChild = STL_FALSE;
    stlProc          sProc;
    stlInt32         sExitStatus;

    STL_IGNORE( aCmdStr );
    STL_IGNORE( aAllocator );

    STL_TRY( stlGetEnv( sShell, sizeof( sShell ), "SHELL", &sFound, aErrorStack ) == STL_SUCCESS );
    if( ( sFound == STL_FALSE ) || ( sShell[0] == '\0' ) )
    {
        stlStrncpy( sShell, ZTQ_DEFAULT_SHELL, sizeof( sShell ) );
    }

    sArgv[0] = sShell;
    sArgv[1] = sDashC;
    /* without a command the shell runs itself: an interactive shell */
    sArgv[2] = ( sTree->mCommand != NULL ) ? sTree->mCommand : sShell;
    sArgv[3] = NULL;

    /* the child must not write the parent's pending output a second time */
    STL_IGNORE( fflush( stdout ) );
    STL_IGNORE( fflush( stderr ) );

    STL_TRY( stlForkProc( &sProc, &sIsChild, aErrorStack ) == STL_SUCCESS );

    if( sIsChild == STL_TRUE )
    {
        STL_IGNORE( stlExecuteProc( sShell, sArgv, aErrorStack ) );
        if( stlGetErrorStackDepth( aErrorStack ) > 0 )
        {
            ztqPrintErrorStack( aErrorStack );
        }
        STL_IGNORE( fflush( stdout ) );
        _exit( STL_PROC_EXEC_FAILURE_STATUS );
    }

    /* the shell's own exit status is the user's business */
    if( stlWaitProc( &sProc, &sExitStatus, aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_WAIT_PROCESS );
        STL_IGNORE( stlPopError( aErrorStack ) );
    }

    ztqEchoPrintf( "\n" );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
