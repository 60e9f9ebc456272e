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

stlInt32 ztqMain( stlInt32 aArgc, stlChar * aArgv[] )
{
    stlErrorStack sErrorStack;
    stlRegionMem  sAllocator;
    stlInt32      sState = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );

    STL_TRY( dtlInitialize() == STL_SUCCESS );
    sState = 1;

    STL_TRY( stlCreateRegionAllocator( &sAllocator,
                                       ZTQ_REGION_INIT_SIZE,
                                       ZTQ_REGION_NEXT_SIZE,
                                       &sErrorStack ) == STL_SUCCESS );
    sState = 2;

    STL_IGNORE( aArgc );
    STL_IGNORE( aArgv );

    sState = 1;
    STL_TRY( stlDestroyRegionAllocator( &sAllocator ) == STL_SUCCESS );
    sState = 0;
    STL_TRY( dtlTerminate() == STL_SUCCESS );

    return 0;

    STL_FINISH;

    switch( sState )
    {
        case 2:
            STL_IGNORE( stlDestroyRegionAllocator( &sAllocator ) );
            [[fallthrough]];
        case 1:
            STL_IGNORE( dtlTerminate() );
            [[fallthrough]];
        default:
            break;
    }

    return 1;
}
