/*
 * ztqDef.h: the types and session globals that the tool's modules share;
 * types that only one module needs stay in that module's header.
 */
#ifndef _ZTQ_DEF_H_
#define _ZTQ_DEF_H_ 1

#include <stl.h>
#include <dtl.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <zllExtension.h>

/*
 * Sizes of the session's text settings (each includes the terminating NUL)
 */
#define ZTQ_MAX_USER_NAME_SIZE      128
#define ZTQ_MAX_PASSWORD_SIZE       128
#define ZTQ_MAX_DSN_SIZE            128
#define ZTQ_MAX_PROMPT_SIZE         32
#define ZTQ_MAX_DRIVER_PATH_SIZE    1024
#define ZTQ_MAX_CONN_STRING_SIZE    1024
#define ZTQ_MAX_IMPORT_PATH_SIZE    1024

/* A line read holds at most 8191 bytes, its newline included. */
#define ZTQ_MAX_LINE_SIZE           8192
#define ZTQ_READ_BLOCK_SIZE         16384   /* bytes per read of a script that is a regular file */
/* The command buffer's first size; one spare byte takes an inserted backslash. */
#define ZTQ_MAX_COMMAND_BUFFER_SIZE 8192
/* Token buffer of the word reader. */
#define ZTQ_MAX_TOKEN_SIZE          8192

/* The region allocator of the tool: first chunk and further chunks. */
#define ZTQ_REGION_INIT_SIZE        ( 1024 * 1024 )
#define ZTQ_REGION_NEXT_SIZE        ( 8 * 1024 )

#define ZTQ_DEFAULT_DSN             "VELLUMBASE"
#define ZTQ_DEFAULT_PROMPT          "velSQL>"

/* Client-server mode, the only connect mode. */
#define ZTQ_OPERATION_MODE_CS       1

/*
 * Session settings: defaults and ranges
 */
#define ZTQ_DEFAULT_LINE_SIZE       80
#define ZTQ_DEFAULT_PAGE_SIZE       20
#define ZTQ_DEFAULT_COL_SIZE        8192
#define ZTQ_DEFAULT_NUM_SIZE        20
#define ZTQ_DEFAULT_DDL_SIZE        10000
#define ZTQ_DEFAULT_HISTORY_SIZE    128

#define ZTQ_MIN_LINE_SIZE           1
#define ZTQ_MAX_LINE_SIZE_SETTING   10000
#define ZTQ_MIN_PAGE_SIZE           1
#define ZTQ_MAX_PAGE_SIZE           10000
#define ZTQ_MIN_COL_SIZE            1
#define ZTQ_MAX_COL_SIZE            104857600
#define ZTQ_MIN_NUM_SIZE            1
#define ZTQ_MAX_NUM_SIZE            50
#define ZTQ_MIN_DDL_SIZE            1
#define ZTQ_MAX_DDL_SIZE            10485760

#define ZTQ_AUTOTRACE_OFF           0
#define ZTQ_AUTOTRACE_ON            1
#define ZTQ_AUTOTRACE_VERBOSE       2
#define ZTQ_AUTOTRACE_TRACEONLY     3

/* SET ERROR: ON prints the messages, OFF only SQLSTATE and code. */
#define ZTQ_PRINT_ERROR_MESSAGE     2
#define ZTQ_PRINT_ERROR_NONE        0

/*
 * The tool's own errors (40000 + row of its message table)
 */
#define ZTQ_ERRCODE_SYNTAX                      40000
#define ZTQ_ERRCODE_NOT_SUPPORTED_FEATURE       40001
#define ZTQ_ERRCODE_HOST_VAR_NOT_DECLARED       40002
#define ZTQ_ERRCODE_TABLE_NOT_EXIST             40003
#define ZTQ_ERRCODE_INDEX_NOT_EXIST             40004
#define ZTQ_ERRCODE_SERVICE_NOT_AVAILABLE       40005
#define ZTQ_ERRCODE_STMT_NOT_PREPARED           40006
#define ZTQ_ERRCODE_DUPLICATE_STMT              40007
#define ZTQ_ERRCODE_STMT_NOT_EXIST              40008
#define ZTQ_ERRCODE_NAMED_STMT_NOT_PREPARED     40009
#define ZTQ_ERRCODE_INSUFFICIENT_PRIVILEGES     40010
#define ZTQ_ERRCODE_NOT_SUPPORTED_FUNCTION      40011
#define ZTQ_ERRCODE_NOT_SUPPORTED_CONNECT_MODE  40013
#define ZTQ_ERRCODE_EMPTY_SQL                   40042
#define ZTQ_ERRCODE_INVALID_HOST_VAR_TYPE       40043
#define ZTQ_ERRCODE_CONNECTION_NOT_EXIST        40044
#define ZTQ_ERRCODE_INVALID_NUMSIZE             40045
#define ZTQ_ERRCODE_INVALID_PAGESIZE            40046
#define ZTQ_ERRCODE_INVALID_LINESIZE            40047
#define ZTQ_ERRCODE_INVALID_COLSIZE             40048
#define ZTQ_ERRCODE_INVALID_HISTORY             40049
#define ZTQ_ERRCODE_INVALID_DDLSIZE             40050
#define ZTQ_ERRCODE_INVALID_OBJECT_ID           40051
#define ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE          40052
#define ZTQ_ERRCODE_PASSWORD_MISMATCH           40053
#define ZTQ_ERRCODE_INVALID_LOCATOR_PROPERTY    40054
#define ZTQ_ERRCODE_MEMBER_NOT_IN_FILE          40055
#define ZTQ_ERRCODE_STARTUP_NODES_FAILED        40056
#define ZTQ_ERRCODE_INVALID_LOCATION            40057
#define ZTQ_ERRCODE_SHUTDOWN_NODES_FAILED       40058
#define ZTQ_ERRCODE_RECONNECT_ORIGINAL_FAILED   40059
#define ZTQ_ERRCODE_CONNECTED_NODE_INACTIVE     40061
#define ZTQ_ERRCODE_MEMBER_NOT_REACHED          40062
#define ZTQ_ERRCODE_DICTIONARY_NO_ROW           40063
#define ZTQ_ERRCODE_TOOL_LINE_TOO_LONG          40064
#define ZTQ_ERRCODE_INVALID_CONN_STRING         40065
#define ZTQ_ERRCODE_HOST_VAR_NAME_TOO_LONG      40066
#define ZTQ_ERRCODE_DDL_PASSWORD_TOO_LONG       40067
#define ZTQ_ERRCODE_NUL_IN_LINE                 40068
#define ZTQ_ERRCODE_UNTERMINATED_COMMENT        40069
#define ZTQ_ERRCODE_INVALID_XA_RECOVER_COUNT    40070
#define ZTQ_ERRCODE_UNTERMINATED_COMMAND        40071

/*
 * Types whose records belong to other modules; they are defined in the
 * module headers.
 */
typedef struct ztqCmdTree       ztqCmdTree;
typedef struct ztqIdentifier    ztqIdentifier;
typedef struct ztqHostVariable  ztqHostVariable;
typedef struct ztqSqlTree       ztqSqlTree;
typedef struct ztqSqlStmt       ztqSqlStmt;

/* A parser's result that means: nothing to run. */
#define ZTQ_EMPTY_TREE  ( (void *)(stlVarInt)1 )

/* Kinds of an SQL classification: a plain COMMIT or ROLLBACK ends the transaction through the driver. */
#define ZTQ_SQL_KIND_EXECUTE      1
#define ZTQ_SQL_KIND_TRANSACTION  0

/* A command handler of the dispatch table. */
typedef stlStatus (*ztqCmdFunc)( ztqCmdTree    * aCmdTree,
                                 stlChar       * aCmdStr,
                                 stlRegionMem  * aAllocator,
                                 stlErrorStack * aErrorStack );

/*
 * The command being gathered by the command loop
 */
typedef struct ztqCommandBuffer
{
    stlChar  * mBuffer;     /* NUL-terminated text */
    stlInt32   mCapacity;
    stlInt32   mLength;
} ztqCommandBuffer;

/*
 * ODBC entry-point table
 */
#define ZTQ_DRIVER_MAP_COUNT  35

/* Rows of gZtqDriverMap */
#define ZTQ_FUNC_ALLOC_HANDLE          0
#define ZTQ_FUNC_ALLOC_ENV             1
#define ZTQ_FUNC_ALLOC_CONNECT         2
#define ZTQ_FUNC_ALLOC_STMT            3
#define ZTQ_FUNC_CONNECT               4
#define ZTQ_FUNC_DRIVER_CONNECT        5
#define ZTQ_FUNC_SET_ENV_ATTR          6
#define ZTQ_FUNC_PREPARE               7
#define ZTQ_FUNC_EXECUTE               8
#define ZTQ_FUNC_FETCH                 9
#define ZTQ_FUNC_NUM_RESULT_COLS       10
#define ZTQ_FUNC_BIND_COL              11
#define ZTQ_FUNC_DESCRIBE_COL          12
#define ZTQ_FUNC_GET_DIAG_REC          13
#define ZTQ_FUNC_ERROR                 14
#define ZTQ_FUNC_EXEC_DIRECT           15
#define ZTQ_FUNC_END_TRAN              16
#define ZTQ_FUNC_TRANSACT              17
#define ZTQ_FUNC_ROW_COUNT             18
#define ZTQ_FUNC_FREE_HANDLE           19
#define ZTQ_FUNC_FREE_ENV              20
#define ZTQ_FUNC_FREE_CONNECT          21
#define ZTQ_FUNC_FREE_STMT             22
#define ZTQ_FUNC_BIND_PARAMETER        23
#define ZTQ_FUNC_SET_CONNECT_ATTR      24
#define ZTQ_FUNC_GET_CONNECT_ATTR      25
#define ZTQ_FUNC_SET_CONNECT_OPTION    26
#define ZTQ_FUNC_DISCONNECT            27
#define ZTQ_FUNC_CLOSE_CURSOR          28
#define ZTQ_FUNC_SET_STMT_ATTR         29
#define ZTQ_FUNC_GET_STMT_ATTR         30
#define ZTQ_FUNC_GET_DESC_FIELD        31
#define ZTQ_FUNC_SET_DESC_FIELD        32
#define ZTQ_FUNC_COL_ATTRIBUTE         33
#define ZTQ_FUNC_GET_DIAG_FIELD        34

/* Functions of the table are kept untyped; a call casts its row to the shape ztqOdbcBridge.cpp gives it. */
typedef void (*ztqDriverFunc)( void );

typedef struct ztqDriverMapEntry
{
    ztqDriverFunc   mFunc;        /* in use; NULL when the driver lacks it */
    ztqDriverFunc   mLinkedFunc;  /* the linked driver's function */
    const stlChar * mAnsiName;
    const stlChar * mWideName;
} ztqDriverMapEntry;

extern ztqDriverMapEntry gZtqDriverMap[ZTQ_DRIVER_MAP_COUNT];

/* The driver is the product's own (the linked one or vidiradivirovid.so). */
extern stlBool gZtqTavoro;
/* A loaded library used through its wide entry points. */
extern stlBool gZtqUnicodeDriver;

/*
 * Session settings.  Each starts at its default in ztqOptions.cpp; the
 * comment names what changes it: the command line (ztqParseOptions), the
 * DSN's section of the per-user ini file (ztqOpenIni) or a \set command.
 * The texts are the globals' own arrays.
 */
/* LINESIZE: the columns of a printed row line; ini, \set */
extern stlInt32   gZtqLineSize;
/* PAGESIZE: the rows fetched and printed a page; ini, \set */
extern stlInt32   gZtqPageSize;
/* COLSIZE: the display size of a column whose size the driver does not give; ini, \set */
extern stlInt32   gZtqColSize;
/* NUMSIZE: the characters a number is printed in; ini, \set */
extern stlInt32   gZtqNumSize;
/* DDLSIZE: the bytes of a DDL text buffer and of a dictionary text read for it; ini, \set */
extern stlInt32   gZtqDdlSize;
/* VERTICAL: a result printed one column a line; ini, \set */
extern stlBool    gZtqVerticalColumnHeaderOrder;
/* TIME: the time of day before each prompt; ini, \set */
extern stlBool    gZtqTime;
/* TIMING: the elapsed time after each statement; ini, \set */
extern stlBool    gZtqTiming;
/* AUTOCOMMIT: the mode every connect sets; ini (\set autocommit changes the connection only) */
extern stlBool    gZtqAutocommit;
/* ZTQ_AUTOTRACE_*: plan and statistics with each statement; ini, \set, EXPLAIN PLAN for one */
extern stlInt16   gZtqAutotrace;
/* RESULT: result rows and DDL texts printed; \set */
extern stlBool    gZtqPrintResult;
/* ZTQ_PRINT_ERROR_*: a driver message printed after its SQLSTATE and code; \set error */
extern stlInt32   gZtqPrintErrorLevel;
/* SERVEROUTPUT: the server's output printed after each statement; \set */
extern stlBool    gZtqPrintServerOutput;
/* CALLSTACK: a failed command's recorded call stack printed; \set */
extern stlBool    gZtqPrintCallstack;
/* VERBOSE: TIMING adds the prepare, execute, bind and fetch times; \set */
extern stlBool    gZtqVerbose;
/* the entries the command history keeps; \set history */
extern stlInt32   gZtqHistorySize;

/* the prompt, ">" ended; --prompt */
extern stlChar    gZtqPrompt[ZTQ_MAX_PROMPT_SIZE];
/* the prompt's length, the width of a continuation line's number */
extern stlInt32   gZtqPromptSize;
/* prompts shown; off with --import and --no-prompt */
extern stlBool    gZtqDisplayPrompt;
/* each command read echoed; on with --import, off again with --silent */
extern stlBool    gZtqEcho;
/* nothing printed to the terminal; --silent */
extern stlBool    gZtqSilent;
/* the data source, and the ini file's section; --dsn */
extern stlChar    gZtqDsn[ZTQ_MAX_DSN_SIZE];
/* the driver library loaded by path, "" for the linked driver; --driver */
extern stlChar    gZtqDriver[ZTQ_MAX_DRIVER_PATH_SIZE];
/* the connection string every connect starts from (UID and PWD added), checked when parsed; --conn-string */
extern stlChar    gZtqConnString[ZTQ_MAX_CONN_STRING_SIZE];
/* the script read instead of standard input, "" for none; --import */
extern stlChar    gZtqImportFile[ZTQ_MAX_IMPORT_PATH_SIZE];
/* the user of every connect: the command line's, the ini file's, the one asked for, or \connect's */
extern stlChar    gZtqUserName[ZTQ_MAX_USER_NAME_SIZE];
/* that user's password, found the same ways; a password changed at connect replaces it */
extern stlChar    gZtqPassword[ZTQ_MAX_PASSWORD_SIZE];
/* connected AS SYSDBA or AS ADMIN; --as, \connect */
extern stlBool    gZtqAdmin;
/* AS ADMIN rather than AS SYSDBA; --as, \connect */
extern stlBool    gZtqSystemAdmin;
/* SQL_ATTR_ODBC_VERSION of the tool's environments; --odbc-version */
extern stlInt64   gZtqOdbcVersion;
/* ZTQ_OPERATION_MODE_*; --mode accepts CS alone */
extern stlInt32   gZtqOperationMode;
/* the client's character set, read once at start */
extern dtlCharacterSetID gZtqCharacterSet;

/*
 * Session state
 */
extern SQLHENV    gZtqEnvHandle;
extern SQLHDBC    gZtqDbcHandle;
extern stlBool    gZtqConnectionEstablished;

/* Set when a diagnostic says the connection is lost; the loop stops. */
extern stlBool    gZtqExitProgram;
/* Set by \quit. */
extern stlBool    gZtqFinish;
/* Set by the SIGINT handler, cleared by the command loop. */
extern volatile stlBool gZtqSigInt;

/* The command being gathered is a PSM block. */
extern stlBool    gIsProcedualSql;
/* Line number of the current command's line being read, 1 for its first. */
extern stlInt32   gZtqLineNo;

/* The five datetime display formats, compiled. */
extern dtlDateTimeFormatInfo * gZtqNLSDateFormatInfo;
extern dtlDateTimeFormatInfo * gZtqNLSTimeFormatInfo;
extern dtlDateTimeFormatInfo * gZtqNLSTimeWithTimeZoneFormatInfo;
extern dtlDateTimeFormatInfo * gZtqNLSTimestampFormatInfo;
extern dtlDateTimeFormatInfo * gZtqNLSTimestampWithTimeZoneFormatInfo;

#endif /* _ZTQ_DEF_H_ */
