/*
 * ztqOdbcBridge.cpp: the ODBC entry-point table and its binding, and the
 * wrappers of every ODBC call the tool makes, with diagnostics printing.
 */
#include <dlfcn.h>
#include <ztqDef.h>
#include <ztqOdbcBridge.h>
#include <ztqDisplay.h>
#include <ztqWideText.h>

/*
 * The linked driver's functions are weak references: a build whose driver
 * lacks one leaves that row empty, as a loaded library without the symbol
 * would.  SQLGetDiagField, added for rowset fetches, is a plain reference:
 * the linked driver has it, and only a loaded library may lack it.
 */
#pragma weak SQLAllocHandle
#pragma weak SQLAllocEnv
#pragma weak SQLAllocConnect
#pragma weak SQLAllocStmt
#pragma weak SQLConnect
#pragma weak SQLDriverConnect
#pragma weak SQLSetEnvAttr
#pragma weak SQLPrepare
#pragma weak SQLExecute
#pragma weak SQLFetch
#pragma weak SQLNumResultCols
#pragma weak SQLBindCol
#pragma weak SQLDescribeCol
#pragma weak SQLGetDiagRec
#pragma weak SQLError
#pragma weak SQLExecDirect
#pragma weak SQLEndTran
#pragma weak SQLTransact
#pragma weak SQLRowCount
#pragma weak SQLFreeHandle
#pragma weak SQLFreeEnv
#pragma weak SQLFreeConnect
#pragma weak SQLFreeStmt
#pragma weak SQLBindParameter
#pragma weak SQLSetConnectAttr
#pragma weak SQLGetConnectAttr
#pragma weak SQLSetConnectOption
#pragma weak SQLDisconnect
#pragma weak SQLCloseCursor
#pragma weak SQLSetStmtAttr
#pragma weak SQLGetStmtAttr
#pragma weak SQLGetDescField
#pragma weak SQLSetDescField
#pragma weak SQLColAttribute

#define ZTQ_LINKED( aFunc )  ( (ztqDriverFunc)(void *)( aFunc ) )

// Each driver call goes through a row of this table, picked by a ZTQ_FUNC_ constant, so the rows
// must stand in the order of those constants. ztqOpenDriver fills mFunc, either from the linked
// function or by looking up one of the two names in a loaded library, and ztqCloseDriver empties
// it again. The wrappers below test mFunc, call it through the shape declared for its row, and
// hand the return code to a common check that prints the handle's diagnostics. A row without text
// arguments repeats its plain name as the wide name.
ztqDriverMapEntry gZtqDriverMap[ZTQ_DRIVER_MAP_COUNT] =
{
    { NULL, ZTQ_LINKED( SQLAllocHandle ),      "SQLAllocHandle",      "SQLAllocHandle" },
    { NULL, ZTQ_LINKED( SQLAllocEnv ),         "SQLAllocEnv",         "SQLAllocEnv" },
    { NULL, ZTQ_LINKED( SQLAllocConnect ),     "SQLAllocConnect",     "SQLAllocConnect" },
    { NULL, ZTQ_LINKED( SQLAllocStmt ),        "SQLAllocStmt",        "SQLAllocStmt" },
    { NULL, ZTQ_LINKED( SQLConnect ),          "SQLConnect",          "SQLConnectW" },
    { NULL, ZTQ_LINKED( SQLDriverConnect ),    "SQLDriverConnect",    "SQLDriverConnectW" },
    { NULL, ZTQ_LINKED( SQLSetEnvAttr ),       "SQLSetEnvAttr",       "SQLSetEnvAttr" },
    { NULL, ZTQ_LINKED( SQLPrepare ),          "SQLPrepare",          "SQLPrepareW" },
    { NULL, ZTQ_LINKED( SQLExecute ),          "SQLExecute",          "SQLExecute" },
    { NULL, ZTQ_LINKED( SQLFetch ),            "SQLFetch",            "SQLFetch" },
    { NULL, ZTQ_LINKED( SQLNumResultCols ),    "SQLNumResultCols",    "SQLNumResultCols" },
    { NULL, ZTQ_LINKED( SQLBindCol ),          "SQLBindCol",          "SQLBindCol" },
    { NULL, ZTQ_LINKED( SQLDescribeCol ),      "SQLDescribeCol",      "SQLDescribeColW" },
    { NULL, ZTQ_LINKED( SQLGetDiagRec ),       "SQLGetDiagRec",       "SQLGetDiagRecW" },
    { NULL, ZTQ_LINKED( SQLError ),            "SQLError",            "SQLErrorW" },
    { NULL, ZTQ_LINKED( SQLExecDirect ),       "SQLExecDirect",       "SQLExecDirectW" },
    { NULL, ZTQ_LINKED( SQLEndTran ),          "SQLEndTran",          "SQLEndTran" },
    { NULL, ZTQ_LINKED( SQLTransact ),         "SQLTransact",         "SQLTransact" },
    { NULL, ZTQ_LINKED( SQLRowCount ),         "SQLRowCount",         "SQLRowCount" },
    { NULL, ZTQ_LINKED( SQLFreeHandle ),       "SQLFreeHandle",       "SQLFreeHandle" },
    { NULL, ZTQ_LINKED( SQLFreeEnv ),          "SQLFreeEnv",          "SQLFreeEnv" },
    { NULL, ZTQ_LINKED( SQLFreeConnect ),      "SQLFreeConnect",      "SQLFreeConnect" },
    { NULL, ZTQ_LINKED( SQLFreeStmt ),         "SQLFreeStmt",         "SQLFreeStmt" },
    { NULL, ZTQ_LINKED( SQLBindParameter ),    "SQLBindParameter",    "SQLBindParameter" },
    { NULL, ZTQ_LINKED( SQLSetConnectAttr ),   "SQLSetConnectAttr",   "SQLSetConnectAttrW" },
    { NULL, ZTQ_LINKED( SQLGetConnectAttr ),   "SQLGetConnectAttr",   "SQLGetConnectAttrW" },
    { NULL, ZTQ_LINKED( SQLSetConnectOption ), "SQLSetConnectOption", "SQLSetConnectOptionW" },
    { NULL, ZTQ_LINKED( SQLDisconnect ),       "SQLDisconnect",       "SQLDisconnect" },
    { NULL, ZTQ_LINKED( SQLCloseCursor ),      "SQLCloseCursor",      "SQLCloseCursor" },
    { NULL, ZTQ_LINKED( SQLSetStmtAttr ),      "SQLSetStmtAttr",      "SQLSetStmtAttrW" },
    { NULL, ZTQ_LINKED( SQLGetStmtAttr ),      "SQLGetStmtAttr",      "SQLGetStmtAttrW" },
    { NULL, ZTQ_LINKED( SQLGetDescField ),     "SQLGetDescField",     "SQLGetDescFieldW" },
    { NULL, ZTQ_LINKED( SQLSetDescField ),     "SQLSetDescField",     "SQLSetDescFieldW" },
    { NULL, ZTQ_LINKED( SQLColAttribute ),     "SQLColAttribute",     "SQLColAttributeW" },
    { NULL, ZTQ_LINKED( SQLGetDiagField ),     "SQLGetDiagField",     "SQLGetDiagFieldW" },
};

// True for the linked driver, and for a loaded library whose file name equals
// ZTQ_TAVORO_DRIVER_NAME. It decides how diagnostics are laid out and whether their prefix is cut.
stlBool gZtqTavoro        = STL_FALSE;
// True when the bound functions are the wide ones. The wrappers then convert texts on the way in
// and out; calling a wide function through an ANSI text shape would hand it the wrong character
// width.
stlBool gZtqUnicodeDriver = STL_FALSE;

// Both XA entry points stay outside the table because they have types of their own. They are NULL
// before the driver is opened and after it is closed, and also when a loaded library does not
// export them.
ztqGetXaSwitchFuncType           gZtqGetXaSwitchFunc           = NULL;
ztqGetXaConnectionHandleFuncType gZtqGetXaConnectionHandleFunc = NULL;

/*
 * Shapes of the entry points, ANSI and wide
 */
typedef SQLRETURN (SQL_API *ztqAllocHandleFunc)( SQLSMALLINT, SQLHANDLE, SQLHANDLE * );
// The older allocation calls, one for each handle type, serve as the fallback for a driver without
// SQLAllocHandle.
typedef SQLRETURN (SQL_API *ztqAllocEnvFunc)( SQLHENV * );
typedef SQLRETURN (SQL_API *ztqAllocConnectFunc)( SQLHENV, SQLHDBC * );
typedef SQLRETURN (SQL_API *ztqAllocStmtFunc)( SQLHDBC, SQLHSTMT * );
typedef SQLRETURN (SQL_API *ztqConnectFunc)( SQLHDBC, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT,
                                             SQLCHAR *, SQLSMALLINT );
// The wide shapes take the same arguments in the same order as the ANSI ones; only the text
// pointers change type.
typedef SQLRETURN (SQL_API *ztqConnectWFunc)( SQLHDBC, SQLWCHAR *, SQLSMALLINT, SQLWCHAR *, SQLSMALLINT,
                                              SQLWCHAR *, SQLSMALLINT );
typedef SQLRETURN (SQL_API *ztqDriverConnectFunc)( SQLHDBC, SQLHWND, SQLCHAR *, SQLSMALLINT, SQLCHAR *,
                                                   SQLSMALLINT, SQLSMALLINT *, SQLUSMALLINT );
typedef SQLRETURN (SQL_API *ztqDriverConnectWFunc)( SQLHDBC, SQLHWND, SQLWCHAR *, SQLSMALLINT, SQLWCHAR *,
                                                    SQLSMALLINT, SQLSMALLINT *, SQLUSMALLINT );
typedef SQLRETURN (SQL_API *ztqSetEnvAttrFunc)( SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER );
typedef SQLRETURN (SQL_API *ztqPrepareFunc)( SQLHSTMT, SQLCHAR *, SQLINTEGER );
typedef SQLRETURN (SQL_API *ztqPrepareWFunc)( SQLHSTMT, SQLWCHAR *, SQLINTEGER );
// Shared by the functions whose sole argument is the statement: execute, fetch and close cursor.
typedef SQLRETURN (SQL_API *ztqStmtFunc)( SQLHSTMT );
typedef SQLRETURN (SQL_API *ztqNumResultColsFunc)( SQLHSTMT, SQLSMALLINT * );
typedef SQLRETURN (SQL_API *ztqBindColFunc)( SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN,
                                             SQLLEN * );
typedef SQLRETURN (SQL_API *ztqDescribeColFunc)( SQLHSTMT, SQLUSMALLINT, SQLCHAR *, SQLSMALLINT,
                                                 SQLSMALLINT *, SQLSMALLINT *, SQLULEN *, SQLSMALLINT *,
                                                 SQLSMALLINT * );
typedef SQLRETURN (SQL_API *ztqDescribeColWFunc)( SQLHSTMT, SQLUSMALLINT, SQLWCHAR *, SQLSMALLINT,
                                                  SQLSMALLINT *, SQLSMALLINT *, SQLULEN *, SQLSMALLINT *,
                                                  SQLSMALLINT * );
typedef SQLRETURN (SQL_API *ztqGetDiagRecFunc)( SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR *, SQLINTEGER *,
                                                SQLCHAR *, SQLSMALLINT, SQLSMALLINT * );
typedef SQLRETURN (SQL_API *ztqGetDiagRecWFunc)( SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR *,
                                                 SQLINTEGER *, SQLWCHAR *, SQLSMALLINT, SQLSMALLINT * );
// SQLError has no record number argument and takes all three handles at once, so ztqSQLGetDiagRec
// has to work out which of them to fill in.
typedef SQLRETURN (SQL_API *ztqErrorFunc)( SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR *, SQLINTEGER *, SQLCHAR *,
                                           SQLSMALLINT, SQLSMALLINT * );
typedef SQLRETURN (SQL_API *ztqErrorWFunc)( SQLHENV, SQLHDBC, SQLHSTMT, SQLWCHAR *, SQLINTEGER *, SQLWCHAR *,
                                            SQLSMALLINT, SQLSMALLINT * );
typedef SQLRETURN (SQL_API *ztqEndTranFunc)( SQLSMALLINT, SQLHANDLE, SQLSMALLINT );
typedef SQLRETURN (SQL_API *ztqTransactFunc)( SQLHENV, SQLHDBC, SQLUSMALLINT );
typedef SQLRETURN (SQL_API *ztqRowCountFunc)( SQLHSTMT, SQLLEN * );
typedef SQLRETURN (SQL_API *ztqFreeHandleFunc)( SQLSMALLINT, SQLHANDLE );
// Frees either an environment or a connection; both handles are passed as a plain SQLHANDLE.
typedef SQLRETURN (SQL_API *ztqFreeOneFunc)( SQLHANDLE );
typedef SQLRETURN (SQL_API *ztqFreeStmtFunc)( SQLHSTMT, SQLUSMALLINT );
typedef SQLRETURN (SQL_API *ztqBindParameterFunc)( SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT,
                                                   SQLSMALLINT, SQLULEN, SQLSMALLINT, SQLPOINTER, SQLLEN,
                                                   SQLLEN * );
// Used for connection and statement attributes alike. The value travels as a pointer even when it
// is an integer, so there is no separate wide shape.
typedef SQLRETURN (SQL_API *ztqSetAttrFunc)( SQLHANDLE, SQLINTEGER, SQLPOINTER, SQLINTEGER );
typedef SQLRETURN (SQL_API *ztqGetAttrFunc)( SQLHANDLE, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER * );
// The older option call takes a 16-bit option and an integer value, with no length, unlike the
// attribute call it stands in for.
typedef SQLRETURN (SQL_API *ztqSetConnectOptionFunc)( SQLHDBC, SQLUSMALLINT, SQLULEN );
typedef SQLRETURN (SQL_API *ztqDisconnectFunc)( SQLHDBC );
typedef SQLRETURN (SQL_API *ztqGetDescFieldFunc)( SQLHDESC, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLINTEGER,
                                                  SQLINTEGER * );
typedef SQLRETURN (SQL_API *ztqSetDescFieldFunc)( SQLHDESC, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLINTEGER );
// The text buffer is an untyped pointer here, so the ANSI and the wide function share this shape
// although they write characters of different width.
typedef SQLRETURN (SQL_API *ztqColAttributeFunc)( SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER,
                                                  SQLSMALLINT, SQLSMALLINT *, SQLLEN * );
// The value pointer is untyped as well: a numeric field is written the same way by both variants.
typedef SQLRETURN (SQL_API *ztqGetDiagFieldFunc)( SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLSMALLINT, SQLPOINTER,
                                                  SQLSMALLINT, SQLSMALLINT * );

/*
 * The shape of each row's function, ANSI and wide (a function without text
 * has one), keyed by the row: a call names only its row, so that no row is
 * called through another row's shape.
 */
template <stlInt32 ROW> struct ztqRowShape;

// Specialises the template for one row. The general template has no body, so a call that names a
// row without a shape does not compile.
#define ZTQ_ROW_SHAPE( aRow, aAnsi, aWide )  \
    template <> struct ztqRowShape<aRow> { typedef aAnsi Ansi; typedef aWide Wide; }

// The second and third arguments are equal where the function has no typed text argument, which
// lets the wrappers call such a row through ztqAnsi whichever driver is bound.
ZTQ_ROW_SHAPE( ZTQ_FUNC_ALLOC_HANDLE,       ztqAllocHandleFunc,      ztqAllocHandleFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_ALLOC_ENV,          ztqAllocEnvFunc,         ztqAllocEnvFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_ALLOC_CONNECT,      ztqAllocConnectFunc,     ztqAllocConnectFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_ALLOC_STMT,         ztqAllocStmtFunc,        ztqAllocStmtFunc );
// This row really differs between the two variants, so ztqSQLConnect must look at
// gZtqUnicodeDriver before it chooses the shape.
ZTQ_ROW_SHAPE( ZTQ_FUNC_CONNECT,            ztqConnectFunc,          ztqConnectWFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_DRIVER_CONNECT,     ztqDriverConnectFunc,    ztqDriverConnectWFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_SET_ENV_ATTR,       ztqSetEnvAttrFunc,       ztqSetEnvAttrFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_PREPARE,            ztqPrepareFunc,          ztqPrepareWFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_EXECUTE,            ztqStmtFunc,             ztqStmtFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_FETCH,              ztqStmtFunc,             ztqStmtFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_NUM_RESULT_COLS,    ztqNumResultColsFunc,    ztqNumResultColsFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_BIND_COL,           ztqBindColFunc,          ztqBindColFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_DESCRIBE_COL,       ztqDescribeColFunc,      ztqDescribeColWFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_GET_DIAG_REC,       ztqGetDiagRecFunc,       ztqGetDiagRecWFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_ERROR,              ztqErrorFunc,            ztqErrorWFunc );
// Direct execution takes a statement, a text and a length just as prepare does, and so borrows its
// shapes; ztqCallWithText relies on this to serve both rows.
ZTQ_ROW_SHAPE( ZTQ_FUNC_EXEC_DIRECT,        ztqPrepareFunc,          ztqPrepareWFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_END_TRAN,           ztqEndTranFunc,          ztqEndTranFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_TRANSACT,           ztqTransactFunc,         ztqTransactFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_ROW_COUNT,          ztqRowCountFunc,         ztqRowCountFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_FREE_HANDLE,        ztqFreeHandleFunc,       ztqFreeHandleFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_FREE_ENV,           ztqFreeOneFunc,          ztqFreeOneFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_FREE_CONNECT,       ztqFreeOneFunc,          ztqFreeOneFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_FREE_STMT,          ztqFreeStmtFunc,         ztqFreeStmtFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_BIND_PARAMETER,     ztqBindParameterFunc,    ztqBindParameterFunc );
// Connection and statement attributes are bound to a W function on a wide driver, yet one shape is
// enough because the value is an untyped pointer.
ZTQ_ROW_SHAPE( ZTQ_FUNC_SET_CONNECT_ATTR,   ztqSetAttrFunc,          ztqSetAttrFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_GET_CONNECT_ATTR,   ztqGetAttrFunc,          ztqGetAttrFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_SET_CONNECT_OPTION, ztqSetConnectOptionFunc, ztqSetConnectOptionFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_DISCONNECT,         ztqDisconnectFunc,       ztqDisconnectFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_CLOSE_CURSOR,       ztqStmtFunc,             ztqStmtFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_SET_STMT_ATTR,      ztqSetAttrFunc,          ztqSetAttrFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_GET_STMT_ATTR,      ztqGetAttrFunc,          ztqGetAttrFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_GET_DESC_FIELD,     ztqGetDescFieldFunc,     ztqGetDescFieldFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_SET_DESC_FIELD,     ztqSetDescFieldFunc,     ztqSetDescFieldFunc );
// One shape for both variants, so ztqSQLColAttribute calls through ztqAnsi even when the function
// behind it writes wide characters.
ZTQ_ROW_SHAPE( ZTQ_FUNC_COL_ATTRIBUTE,      ztqColAttributeFunc,     ztqColAttributeFunc );
ZTQ_ROW_SHAPE( ZTQ_FUNC_GET_DIAG_FIELD,     ztqGetDiagFieldFunc,     ztqGetDiagFieldFunc );

// The 35 is the number of shapes listed above. Adding a table row changes ZTQ_DRIVER_MAP_COUNT and
// stops the build here until a shape is added and this number is raised to match.
static_assert( ZTQ_DRIVER_MAP_COUNT == 35, "a row of gZtqDriverMap without its shape" );

/* The row's function in its ANSI or its wide shape; NULL when the driver lacks it. */
template <stlInt32 ROW> static inline typename ztqRowShape<ROW>::Ansi ztqAnsi()
{
    // The table stores one generic function type, so the pointer must be cast back to the row's
    // true shape before it is called. The result is NULL for an empty row; callers test for that
    // first.
    return (typename ztqRowShape<ROW>::Ansi)(void *)gZtqDriverMap[ROW].mFunc;
}

template <stlInt32 ROW> static inline typename ztqRowShape<ROW>::Wide ztqWide()
{
    // Meant for use when gZtqUnicodeDriver is true. The pointer is the same as in ztqAnsi, only
    // its type differs, so the choice between the two has to follow that flag.
    return (typename ztqRowShape<ROW>::Wide)(void *)gZtqDriverMap[ROW].mFunc;
}

// The argument is evaluated twice, so pass a variable that holds the return code, not the driver
// call itself. SQL_NO_DATA does not count as success here.
#define ZTQ_IS_SUCCESS( aRet )  ( ( (aRet) == SQL_SUCCESS ) || ( (aRet) == SQL_SUCCESS_WITH_INFO ) )

/* A loaded driver's own calls resolve inside it, never to the linked driver. */
#if defined( __SANITIZE_ADDRESS__ ) || defined( __SANITIZE_THREAD__ )
/* the address and thread sanitizers' runtimes refuse RTLD_DEEPBIND */
#define ZTQ_DLOPEN_FLAGS  ( RTLD_LAZY | RTLD_LOCAL )
#else
// Lazy binding leaves a function unresolved until it is first called, and local scope keeps the
// library's symbols from serving libraries that are loaded later.
#define ZTQ_DLOPEN_FLAGS  ( RTLD_LAZY | RTLD_LOCAL | RTLD_DEEPBIND )
#endif

/*
 * Binding
 */

stlStatus ztqOpenDriver( const stlChar * aDriverPath,
                         stlDsoHandle  * aLibraryHandle,
                         stlErrorStack * aErrorStack )
{
    // Binds the table in one of two ways. Without a path the linked functions are used and no
    // library handle is returned; with a path the library is loaded and each name is looked up in
    // it. The wrappers depend on this having run, since it is what fills mFunc.
    const stlChar * sFileName = NULL;
    void          * sLibrary  = NULL;
    stlInt32        i;

    *aLibraryHandle = NULL;

    // A NULL path and an empty path mean the same: use the driver linked into the program.
    if( ( aDriverPath == NULL ) || ( aDriverPath[0] == '\0' ) )
    {
        for( i = 0; i < ZTQ_DRIVER_MAP_COUNT; i++ )
        {
            // A weak reference that the linker could not resolve is NULL, so the row ends up empty
            // and its wrapper takes the route for a missing function.
            gZtqDriverMap[i].mFunc = gZtqDriverMap[i].mLinkedFunc;
        }
        gZtqGetXaSwitchFunc           = SQLGetXaSwitch;
        gZtqGetXaConnectionHandleFunc = SQLGetXaConnectionHandle;
        gZtqTavoro                    = STL_TRUE;
        // The linked driver is called through its ANSI names, so texts pass to it unconverted.
        gZtqUnicodeDriver             = STL_FALSE;

        return STL_SUCCESS;
    }

    sLibrary = dlopen( aDriverPath, ZTQ_DLOPEN_FLAGS );
    // A failed load leaves before the table and the two flags are touched, so they keep their
    // former values.
    STL_TRY_THROW( sLibrary != NULL, RAMP_ERR_OPEN );

    // Only the last path component is compared. With "/opt/lib/libx.so" the search finds the last
    // slash and sFileName becomes "libx.so"; a path without a slash is compared whole.
    sFileName = stlStrrchr( aDriverPath, '/' );
    sFileName = ( sFileName == NULL ) ? aDriverPath : sFileName + 1;
    gZtqTavoro = ( stlStrcmp( sFileName, ZTQ_TAVORO_DRIVER_NAME ) == 0 ) ? STL_TRUE : STL_FALSE;

    /* a library without the ANSI connect is used through its wide names */
    gZtqUnicodeDriver = ( dlsym( sLibrary, "SQLConnect" ) == NULL ) ? STL_TRUE : STL_FALSE;

    // The flag chosen above picks one name column for all the rows, so a library is not used half
    // through ANSI and half through wide names. A name that is not found leaves NULL in its row
    // and does not make the open fail.
    for( i = 0; i < ZTQ_DRIVER_MAP_COUNT; i++ )
    {
        gZtqDriverMap[i].mFunc =
            (ztqDriverFunc)dlsym( sLibrary,
                                  ( gZtqUnicodeDriver == STL_TRUE ) ?
                                  gZtqDriverMap[i].mWideName : gZtqDriverMap[i].mAnsiName );
    }

    // These two have a single name each, whichever kind of driver was loaded. A missing one is
    // reported only when it is needed, as ztqGetXaConnectionHandle does.
    gZtqGetXaSwitchFunc =
        (ztqGetXaSwitchFuncType)dlsym( sLibrary, "SQLGetXaSwitch" );
    gZtqGetXaConnectionHandleFunc =
        (ztqGetXaConnectionHandleFuncType)dlsym( sLibrary, "SQLGetXaConnectionHandle" );

    *aLibraryHandle = sLibrary;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OPEN )
    {
        // dlerror describes the most recent failure of the dl functions, so no other dl call may
        // come between the failed dlopen and this line.
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_OPEN_LIBRARY,
                      dlerror(),
                      aErrorStack,
                      aDriverPath );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Empties the table before the library is unloaded. Pointers left in place would lead into
// unmapped code, whereas an empty row sends a late call down the wrapper's route for a missing
// function.
stlStatus ztqCloseDriver( stlDsoHandle aLibraryHandle, stlErrorStack * aErrorStack )
{
    stlInt32 i;

    for( i = 0; i < ZTQ_DRIVER_MAP_COUNT; i++ )
    {
        gZtqDriverMap[i].mFunc = NULL;
    }
    gZtqGetXaSwitchFunc           = NULL;
    gZtqGetXaConnectionHandleFunc = NULL;

    // The handle is NULL when the linked driver was in use, and then there is nothing to unload.
    if( aLibraryHandle != NULL )
    {
        STL_TRY( stlCloseLibrary( aLibraryHandle, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Asks the driver for the connection handle of its XA side instead of allocating one. When the
// entry point is missing, the error names that function and *aDbcHandle is not written.
stlStatus ztqGetXaConnectionHandle( SQLHDBC * aDbcHandle, stlErrorStack * aErrorStack )
{
    // The driver takes the resource manager number by address; this tool asks with the number 0.
    stlInt32 sRmId = 0;

    STL_TRY_THROW( gZtqGetXaConnectionHandleFunc != NULL, RAMP_ERR_NOT_SUPPORTED );

    *aDbcHandle = gZtqGetXaConnectionHandleFunc( &sRmId );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZTQ_ERRCODE_NOT_SUPPORTED_FUNCTION,
                      NULL,
                      aErrorStack,
                      "SQLGetXaConnectionHandle" );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Diagnostics
 */

stlStatus ztqSQLGetDiagRec( SQLSMALLINT     aHandleType,
                            SQLHANDLE       aHandle,
                            SQLSMALLINT     aRecNumber,
                            SQLCHAR       * aSqlState,
                            SQLINTEGER    * aNativeError,
                            SQLCHAR       * aMessageText,
                            SQLSMALLINT     aBufferLength,
                            SQLSMALLINT   * aTextLength,
                            SQLRETURN     * aReturn,
                            stlErrorStack * aErrorStack )
{
    // A wide driver writes into these two buffers first, and the texts are converted into the
    // caller's buffers afterwards. An ANSI driver writes straight into the caller's buffers.
    SQLWCHAR    sWideState[ZTQ_SQLSTATE_SIZE];
    SQLWCHAR    sWideMessage[ZTQ_MAX_DIAG_MESSAGE_SIZE];
    SQLHENV     sEnv  = NULL;
    SQLHDBC     sDbc  = NULL;
    SQLHSTMT    sStmt = NULL;
    SQLSMALLINT sLength = 0;
    SQLRETURN   sRet = SQL_ERROR;

    (void)aErrorStack;

    // SQLGetDiagRec is preferred because it can be asked for a given record; SQLError is the
    // fallback for drivers that lack it.
    if( gZtqDriverMap[ZTQ_FUNC_GET_DIAG_REC].mFunc != NULL )
    {
        if( gZtqUnicodeDriver == STL_TRUE )
        {
            // The size given is that of the local wide buffer in characters, not the caller's
            // aBufferLength, which applies only to the conversion later on.
            sRet = ztqWide<ZTQ_FUNC_GET_DIAG_REC>()( aHandleType,
                                                     aHandle,
                                                     aRecNumber,
                                                     sWideState,
                                                     aNativeError,
                                                     sWideMessage,
                                                     ZTQ_MAX_DIAG_MESSAGE_SIZE,
                                                     &sLength );
        }
        else
        {
            sRet = ztqAnsi<ZTQ_FUNC_GET_DIAG_REC>()( aHandleType,
                                                     aHandle,
                                                     aRecNumber,
                                                     aSqlState,
                                                     aNativeError,
                                                     aMessageText,
                                                     aBufferLength,
                                                     &sLength );
        }
    }
    else if( gZtqDriverMap[ZTQ_FUNC_ERROR].mFunc != NULL )
    {
        // SQLError reports on the lowest handle that is not NULL, so the handles below the wanted
        // level are left NULL. The record number is not passed on: by the ODBC rules each call
        // hands out the next record and removes it.
        switch( aHandleType )
        {
            case SQL_HANDLE_ENV:
                sEnv = (SQLHENV)aHandle;
                break;
            case SQL_HANDLE_DBC:
                sEnv = gZtqEnvHandle;
                sDbc = gZtqDbcHandle;
                break;
            case SQL_HANDLE_STMT:
                sEnv  = gZtqEnvHandle;
                sDbc  = gZtqDbcHandle;
                sStmt = (SQLHSTMT)aHandle;
                break;
            // SQLError has no place for another kind of handle, such as a descriptor.
            default:
                STL_ASSERT( 0 );
                break;
        }

        if( gZtqUnicodeDriver == STL_TRUE )
        {
            sRet = ztqWide<ZTQ_FUNC_ERROR>()( sEnv,
                                              sDbc,
                                              sStmt,
                                              sWideState,
                                              aNativeError,
                                              sWideMessage,
                                              ZTQ_MAX_DIAG_MESSAGE_SIZE,
                                              &sLength );
        }
        else
        {
            sRet = ztqAnsi<ZTQ_FUNC_ERROR>()( sEnv,
                                              sDbc,
                                              sStmt,
                                              aSqlState,
                                              aNativeError,
                                              aMessageText,
                                              aBufferLength,
                                              &sLength );
        }
    }
    else
    {
        *aReturn = SQL_ERROR;
        // With neither function the driver cannot be asked at all. This is the one case where the
        // function itself fails; the text buffers are left untouched.
        return STL_FAILURE;
    }

    // Conversion happens only after a success, because on SQL_NO_DATA or an error the wide buffers
    // may hold nothing that the driver wrote.
    if( ( gZtqUnicodeDriver == STL_TRUE ) && ZTQ_IS_SUCCESS( sRet ) )
    {
        /* the driver's lengths are not trusted: the texts end at the buffers */
        sWideState[ZTQ_SQLSTATE_SIZE - 1]          = 0;
        sWideMessage[ZTQ_MAX_DIAG_MESSAGE_SIZE - 1] = 0;
        ztqConvertWcharToChar( sWideState, SQL_NTS, (stlChar *)aSqlState, ZTQ_SQLSTATE_SIZE );
        ztqConvertWcharToChar( sWideMessage, SQL_NTS, (stlChar *)aMessageText, aBufferLength );
        // The driver counted wide characters, but the caller holds converted bytes, so the length
        // is measured again. It is also right when the conversion had to cut the text to
        // aBufferLength.
        sLength = (SQLSMALLINT)stlStrlen( (stlChar *)aMessageText );
    }

    if( aTextLength != NULL )
    {
        *aTextLength = sLength;
    }
    *aReturn = sRet;

    // Success here means only that the driver was asked. Its own answer, including SQL_NO_DATA
    // after the last record, is in *aReturn, so callers have to check both.
    return STL_SUCCESS;
}

// Reads one record and keeps only its native code; the state and the message are fetched because
// the driver call fills them, then dropped. Nothing is printed.
SQLINTEGER ztqGetNativeErrorByRecNumber( SQLHANDLE   aHandle,
                                         SQLSMALLINT aHandleType,
                                         SQLSMALLINT aRecNumber )
{
    SQLCHAR       sSqlState[ZTQ_SQLSTATE_SIZE];
    SQLCHAR       sMessage[ZTQ_MAX_DIAG_MESSAGE_SIZE];
    SQLINTEGER    sNativeError = 0;
    SQLSMALLINT   sLength      = 0;
    SQLRETURN     sRet         = SQL_ERROR;
    // A stack of its own, so that looking up a code cannot add to the errors of the caller.
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( ztqSQLGetDiagRec( aHandleType,
                          aHandle,
                          aRecNumber,
                          sSqlState,
                          &sNativeError,
                          sMessage,
                          ZTQ_MAX_DIAG_MESSAGE_SIZE,
                          &sLength,
                          &sRet,
                          &sErrorStack ) != STL_SUCCESS )
    {
        return 0;
    }

    // 0 stands for a missing record and a failed call, and a record whose native code is 0 looks
    // the same to the caller.
    return ZTQ_IS_SUCCESS( sRet ) ? sNativeError : 0;
}

// Diagnostic records are numbered from 1, so record 1 is the top one.
SQLINTEGER ztqGetNativeTopError( SQLHANDLE aHandle, SQLSMALLINT aHandleType )
{
    return ztqGetNativeErrorByRecNumber( aHandle, aHandleType, 1 );
}

/* The native error of the last record, 0 when there is none. */
SQLINTEGER ztqGetNativeLastError( SQLHANDLE aHandle, SQLSMALLINT aHandleType )
{
    SQLINTEGER  sNativeError = 0;
    SQLINTEGER  sLast        = 0;
    SQLSMALLINT sRecNumber;

    /* the driver holds few records; the bound keeps a broken one from looping */
    for( sRecNumber = 1; sRecNumber < 1024; sRecNumber++ )
    {
        // Walks upward from record 1 and stops at the first 0. With native codes 100, 200 and then
        // no record, sLast goes from 100 to 200 and 200 is returned.
        sNativeError = ztqGetNativeErrorByRecNumber( aHandle, aHandleType, sRecNumber );
        if( sNativeError == 0 )
        {
            break;
        }
        sLast = sNativeError;
    }

    return sLast;
}

/* The text after "[ODBC]" and the following "[VELLUMBASE]", blanks skipped. */
static const stlChar * ztqSkipDriverPrefix( const stlChar * aMessage )
{
    const stlChar * sCursor;

    // Both tags must be present, and in this order; otherwise the message is returned whole, from
    // its first character.
    sCursor = stlStrstr( aMessage, "[ODBC]" );
    if( sCursor == NULL )
    {
        return aMessage;
    }
    sCursor += stlStrlen( "[ODBC]" );

    // The search goes on from the end of the first tag, so anything that stands between the two
    // tags is skipped with them.
    sCursor = stlStrstr( sCursor, "[VELLUMBASE]" );
    if( sCursor == NULL )
    {
        return aMessage;
    }
    // The result points into the message that was passed in, so it lives only as long as that
    // buffer.
    sCursor += stlStrlen( "[VELLUMBASE]" );

    while( ( *sCursor == ' ' ) || ( *sCursor == '\t' ) )
    {
        sCursor++;
    }

    return sCursor;
}

/*
 * A worker thread's diagnostics go to its own error stack: the output
 * buffer is the main thread's, and a member's lost link is not the session's.
 */
static thread_local stlErrorStack * tZtqDiagCollector = NULL;

// Affects the calling thread alone, since the variable is thread-local. From then on
// ztqPrintDiagRecords pushes records onto this stack instead of printing them; passing NULL
// returns the thread to printing. The stack must stay alive until the collector is changed.
void ztqSetDiagCollector( stlErrorStack * aErrorStack )
{
    tZtqDiagCollector = aErrorStack;
}

static void ztqCollectDiagRecord( const SQLCHAR * aSqlState, SQLINTEGER aNativeError, const stlChar * aMessage )
{
    stlErrorData sData;

    // Fields that are not set below must not carry leftover stack contents into the error stack.
    stlMemset( &sData, 0, sizeof( sData ) );
    sData.mErrorLevel         = STL_ERROR_LEVEL_ABORT;
    // The five characters of the state are packed into one external code; the driver's native code
    // is kept separately beside it.
    sData.mExternalErrorCode  = STL_MAKE_SQLSTATE( aSqlState[0], aSqlState[1], aSqlState[2],
                                                   aSqlState[3], aSqlState[4] );
    sData.mErrorCode          = (stlInt32)aNativeError;
    stlStrncpy( sData.mErrorMessage, aMessage, sizeof( sData.mErrorMessage ) );

    // The caller has already checked that the collector is not NULL.
    stlPushErrorData( &sData, tZtqDiagCollector );
}

/*
 * The rowset row a statement's diagnostic record is about; 0 when it is
 * about no row or the driver cannot tell.  A numeric field: the ANSI and
 * the wide entry points take the same arguments.
 */
static SQLLEN ztqGetDiagRowNumber( SQLHSTMT aStmt, SQLSMALLINT aRecNumber )
{
    SQLLEN    sRow = 0;
    SQLRETURN sRet;

    // SQLGetDiagField is optional in a loaded library. Without it no record can be tied to a row,
    // and ztqPrintDiagRecords then shows them all.
    if( gZtqDriverMap[ZTQ_FUNC_GET_DIAG_FIELD].mFunc == NULL )
    {
        return 0;
    }
    // For a numeric field the driver needs neither a buffer length nor a place for a text length,
    // hence the 0 and the NULL.
    sRet = ztqAnsi<ZTQ_FUNC_GET_DIAG_FIELD>()( SQL_HANDLE_STMT, aStmt, aRecNumber,
                                               SQL_DIAG_ROW_NUMBER, &sRow, 0, NULL );
    // ODBC uses -1 for a record that belongs to no row and -2 for an unknown row. Both become 0,
    // so the caller has a single value to test; row 3 comes back as 3.
    return ( ZTQ_IS_SUCCESS( sRet ) && ( sRow > 0 ) ) ? sRow : 0;
}

/* Every record, or with aRow above 0 only those about that rowset row or about no row. */
static void ztqPrintDiagRecords( SQLHANDLE aHandle, SQLSMALLINT aHandleType, SQLLEN aRow )
{
    SQLLEN        sRecordRow;
    SQLCHAR       sSqlState[ZTQ_SQLSTATE_SIZE];
    SQLCHAR       sMessage[ZTQ_MAX_DIAG_MESSAGE_SIZE];
    SQLINTEGER    sNativeError;
    SQLSMALLINT   sLength;
    SQLSMALLINT   sRecNumber;
    SQLRETURN     sRet;
    stlInt64      sEnd;
    stlErrorStack sErrorStack;

    // Collects nothing that is shown: the records themselves go to the screen or to the thread's
    // collector.
    STL_INIT_ERROR_STACK( &sErrorStack );

    // The record number is a 16-bit value; stopping below its maximum keeps the counter from
    // overflowing if a driver keeps answering.
    for( sRecNumber = 1; sRecNumber < STL_INT16_MAX; sRecNumber++ )
    {
        // Cleared for each record, so a driver that leaves a field unwritten gives an empty text
        // or a 0 and not the values of the record before.
        stlMemset( sSqlState, 0, sizeof( sSqlState ) );
        stlMemset( sMessage, 0, sizeof( sMessage ) );
        sNativeError = 0;
        sLength      = 0;

        if( ztqSQLGetDiagRec( aHandleType,
                              aHandle,
                              sRecNumber,
                              sSqlState,
                              &sNativeError,
                              sMessage,
                              ZTQ_MAX_DIAG_MESSAGE_SIZE,
                              &sLength,
                              &sRet,
                              &sErrorStack ) != STL_SUCCESS )
        {
            break;
        }
        // SQL_NO_DATA is the normal way out, once the records are used up. Other failures end the
        // loop as well, without a message of their own.
        if( !ZTQ_IS_SUCCESS( sRet ) )
        {
            break;
        }
        // For aRow 3, records about row 3 and records tied to no row go on to be shown, while one
        // about row 5 is skipped. The cast holds because only ztqPrintRowError asks with a row,
        // and it passes a statement.
        if( aRow > 0 )
        {
            sRecordRow = ztqGetDiagRowNumber( (SQLHSTMT)aHandle, sRecNumber );
            if( ( sRecordRow > 0 ) && ( sRecordRow != aRow ) )
            {
                continue;
            }
        }

        // Termination is forced at the last byte before the texts are measured, because a driver
        // may have filled the buffer to its end.
        sSqlState[ZTQ_SQLSTATE_SIZE - 1]        = '\0';
        sMessage[ZTQ_MAX_DIAG_MESSAGE_SIZE - 1] = '\0';

        sEnd = stlStrlen( (stlChar *)sMessage );
        // The print formats end the line themselves, so trailing blanks and line ends are cut: "no
        // table \r\n" becomes "no table". A message of blanks alone shrinks to an empty string,
        // where sEnd reaches 0.
        while( ( sEnd > 0 ) &&
               ( ( sMessage[sEnd - 1] == ' ' ) || ( sMessage[sEnd - 1] == '\t' ) ||
                 ( sMessage[sEnd - 1] == '\n' ) || ( sMessage[sEnd - 1] == '\r' ) ) )
        {
            sMessage[--sEnd] = '\0';
        }

        // This comes before the printing and before the check for a lost link, so a thread that
        // collects neither writes to the output nor ends the program.
        if( tZtqDiagCollector != NULL )
        {
            ztqCollectDiagRecord( sSqlState,
                                  sNativeError,
                                  ( gZtqTavoro == STL_TRUE ) ? ztqSkipDriverPrefix( (stlChar *)sMessage )
                                                             : (stlChar *)sMessage );
            continue;
        }

        // Once the program is set to end, further records are read but no longer shown.
        if( gZtqExitProgram == STL_FALSE )
        {
            if( gZtqTavoro == STL_TRUE )
            {
                // At any other print level the message is left out and just the state and the
                // native code are shown.
                if( gZtqPrintErrorLevel == ZTQ_PRINT_ERROR_MESSAGE )
                {
                    ztqPaintf( &gZtqErrorPaintAttr,
                               "ERR-%s(%d): %s\n",
                               (stlChar *)sSqlState,
                               (stlInt32)sNativeError,
                               ztqSkipDriverPrefix( (stlChar *)sMessage ) );
                }
                else
                {
                    ztqPaintf( &gZtqErrorPaintAttr,
                               "ERR-%s(%d)\n",
                               (stlChar *)sSqlState,
                               (stlInt32)sNativeError );
                }
            }
            else
            {
                // Another driver's message is shown in full, with whatever prefix it has, and
                // without its native code.
                ztqPrintf( "ERR-%s: %s\n", (stlChar *)sSqlState, (stlChar *)sMessage );
            }
        }

        // Done after the printing, so the record that reports the lost link is still shown while
        // the records after it are held back. A native code of ZTQ_NATIVE_OPEN_LIBRARY has the
        // same effect.
        if( ( stlStrcasecmp( (stlChar *)sSqlState, ZTQ_SQLSTATE_LINK_FAILURE ) == 0 ) ||
            ( sNativeError == ZTQ_NATIVE_OPEN_LIBRARY ) )
        {
            gZtqExitProgram = STL_TRUE;
        }
    }
}

// Row 0 switches the row filter off. The records belong to the last call made on the handle, so
// this must run before another driver call on the same handle replaces them.
void ztqPrintError( SQLHANDLE aHandle, SQLSMALLINT aHandleType )
{
    ztqPrintDiagRecords( aHandle, aHandleType, 0 );
}

// The row is counted from 1 within the rowset. With 0 the filter is off and every record is
// printed.
void ztqPrintRowError( SQLHSTMT aStmt, SQLLEN aRow )
{
    ztqPrintDiagRecords( aStmt, SQL_HANDLE_STMT, aRow );
}

/*
 * Wrappers
 */

stlStatus ztqSQLAllocHandle( SQLSMALLINT     aHandleType,
                             SQLHANDLE       aInputHandle,
                             SQLHANDLE     * aOutputHandle,
                             stlErrorStack * aErrorStack )
{
    // Starts as an error, so no path can report success without a driver call having set it.
    SQLRETURN sRet = SQL_ERROR;

    (void)aErrorStack;

    // The single allocation function is tried first; the three older ones are used only when the
    // driver lacks it.
    if( gZtqDriverMap[ZTQ_FUNC_ALLOC_HANDLE].mFunc != NULL )
    {
        sRet = ztqAnsi<ZTQ_FUNC_ALLOC_HANDLE>()( aHandleType, aInputHandle, aOutputHandle );
    }
    else
    {
        switch( aHandleType )
        {
            case SQL_HANDLE_ENV:
                // A driver with neither function makes the call fail with nothing printed, as
                // there is no diagnostic record to read.
                STL_TRY( gZtqDriverMap[ZTQ_FUNC_ALLOC_ENV].mFunc != NULL );
                sRet = ztqAnsi<ZTQ_FUNC_ALLOC_ENV>()( (SQLHENV *)aOutputHandle );
                break;
            case SQL_HANDLE_DBC:
                STL_TRY( gZtqDriverMap[ZTQ_FUNC_ALLOC_CONNECT].mFunc != NULL );
                STL_ASSERT( aInputHandle != NULL );
                sRet = ztqAnsi<ZTQ_FUNC_ALLOC_CONNECT>()( (SQLHENV)aInputHandle,
                                                          (SQLHDBC *)aOutputHandle );
                break;
            case SQL_HANDLE_STMT:
                STL_TRY( gZtqDriverMap[ZTQ_FUNC_ALLOC_STMT].mFunc != NULL );
                // The older call needs its parent handle: an environment for a connection, a
                // connection for a statement.
                STL_ASSERT( aInputHandle != NULL );
                sRet = ztqAnsi<ZTQ_FUNC_ALLOC_STMT>()( (SQLHDBC)aInputHandle,
                                                       (SQLHSTMT *)aOutputHandle );
                break;
            default:
                // Other handle types have no older allocation call, so the request simply fails.
                STL_TRY( 0 );
                break;
        }
    }

    STL_TRY_THROW( ZTQ_IS_SUCCESS( sRet ), RAMP_ERR_ODBC );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ODBC )
    {
        // The new handle does not exist after a failure, so the records are read from its parent.
        // For a failed environment there is no parent and nothing is printed.
        if( aHandleType == SQL_HANDLE_DBC )
        {
            ztqPrintError( aInputHandle, SQL_HANDLE_ENV );
        }
        else if( aHandleType == SQL_HANDLE_STMT )
        {
            ztqPrintError( aInputHandle, SQL_HANDLE_DBC );
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Mirrors ztqSQLAllocHandle: the general function first, then the older one for the handle type.
// It does not clear the caller's variable, which must not be used after a success.
stlStatus ztqSQLFreeHandle( SQLSMALLINT aHandleType, SQLHANDLE aHandle, stlErrorStack * aErrorStack )
{
    SQLRETURN sRet = SQL_ERROR;

    (void)aErrorStack;

    if( gZtqDriverMap[ZTQ_FUNC_FREE_HANDLE].mFunc != NULL )
    {
        sRet = ztqAnsi<ZTQ_FUNC_FREE_HANDLE>()( aHandleType, aHandle );
    }
    else
    {
        switch( aHandleType )
        {
            case SQL_HANDLE_ENV:
                STL_TRY( gZtqDriverMap[ZTQ_FUNC_FREE_ENV].mFunc != NULL );
                sRet = ztqAnsi<ZTQ_FUNC_FREE_ENV>()( aHandle );
                break;
            case SQL_HANDLE_DBC:
                STL_TRY( gZtqDriverMap[ZTQ_FUNC_FREE_CONNECT].mFunc != NULL );
                sRet = ztqAnsi<ZTQ_FUNC_FREE_CONNECT>()( aHandle );
                break;
            case SQL_HANDLE_STMT:
                STL_TRY( gZtqDriverMap[ZTQ_FUNC_FREE_STMT].mFunc != NULL );
                // SQL_DROP makes the older call release the statement itself; the other options of
                // SQLFreeStmt keep the handle.
                sRet = ztqAnsi<ZTQ_FUNC_FREE_STMT>()( (SQLHSTMT)aHandle, SQL_DROP );
                break;
            default:
                STL_TRY( 0 );
                break;
        }
    }

    STL_TRY_THROW( ZTQ_IS_SUCCESS( sRet ), RAMP_ERR_ODBC );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ODBC )
    {
        // Unlike a failed allocation, a failed release leaves the handle in place, so the records
        // can be read from it directly.
        ztqPrintError( aHandle, aHandleType );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Saves the callers the handle type; a failure is printed by ztqSQLFreeHandle.
stlStatus ztqSQLFreeStmtHandle( SQLHSTMT aStmt, stlErrorStack * aErrorStack )
{
    return ztqSQLFreeHandle( SQL_HANDLE_STMT, aStmt, aErrorStack );
}

/* The common rule: success or success with information, else print and fail. */
static stlStatus ztqCheckReturn( SQLRETURN aRet, SQLHANDLE aHandle, SQLSMALLINT aHandleType )
{
    // A success with information passes silently here. Wrappers that want the warnings seen print
    // them before they come to this point. SQL_NO_DATA is a failure by this rule, so those for
    // which it is normal sort it out first.
    if( ZTQ_IS_SUCCESS( aRet ) )
    {
        return STL_SUCCESS;
    }

    ztqPrintError( aHandle, aHandleType );

    return STL_FAILURE;
}

/* The row's function called in its ANSI shape; SQL_ERROR when the driver lacks it. */
template <stlInt32 ROW, typename... ARGS>
static SQLRETURN ztqCall( ARGS... aArgs )
{
    // The argument types are taken from the call and then converted to those of the shape, so
    // callers pass typed variables or casts; a bare NULL could be deduced as an integer that does
    // not convert to a pointer.
    typename ztqRowShape<ROW>::Ansi sFunc = ztqAnsi<ROW>();

    return ( sFunc == NULL ) ? SQL_ERROR : sFunc( aArgs... );
}

/*
 * The wrappers' common road: failure with nothing printed when the driver
 * lacks the row's function, else the common rule on what it returns.
 */
template <stlInt32 ROW, typename... ARGS>
static stlStatus ztqCallAndCheck( SQLHANDLE aHandle, SQLSMALLINT aHandleType, ARGS... aArgs )
{
    // Tested here although ztqCall tests it too: ztqCall would answer SQL_ERROR, and the common
    // rule would then print records that have nothing to do with this call.
    if( gZtqDriverMap[ROW].mFunc == NULL )
    {
        return STL_FAILURE;
    }

    return ztqCheckReturn( ztqCall<ROW>( aArgs... ), aHandle, aHandleType );
}

stlStatus ztqSQLFreeStmt( SQLHSTMT aStmt, SQLUSMALLINT aOption, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // The statement appears twice: first as the handle whose diagnostics are printed, then as the
    // first argument of the driver's function. aOption says what is dropped, for instance
    // SQL_UNBIND or SQL_RESET_PARAMS, while the handle stays.
    return ztqCallAndCheck<ZTQ_FUNC_FREE_STMT>( aStmt, SQL_HANDLE_STMT, aStmt, aOption );
}

stlStatus ztqSQLConnect( SQLHDBC         aDbc,
                         SQLCHAR       * aDsn,
                         SQLSMALLINT     aDsnLength,
                         SQLCHAR       * aUserName,
                         SQLSMALLINT     aUserNameLength,
                         SQLCHAR       * aPassword,
                         SQLSMALLINT     aPasswordLength,
                         stlErrorStack * aErrorStack )
{
    // Each buffer has one element more than the limit given to the conversion.
    SQLWCHAR  sDsn[ZTQ_MAX_CONN_STRING_SIZE + 1];
    SQLWCHAR  sUserName[ZTQ_MAX_CONN_STRING_SIZE + 1];
    SQLWCHAR  sPassword[ZTQ_MAX_CONN_STRING_SIZE + 1];
    SQLRETURN sRet;

    // Without a connect function the call fails with nothing printed and nothing pushed on the
    // error stack.
    STL_TRY( gZtqDriverMap[ZTQ_FUNC_CONNECT].mFunc != NULL );

    if( gZtqUnicodeDriver == STL_TRUE )
    {
        // A text that cannot be converted stops the call before the driver is reached; the reason
        // is left to the conversion function.
        STL_TRY( ztqMakeShortWideText( aDsn, aDsnLength, sDsn, ZTQ_MAX_CONN_STRING_SIZE, aErrorStack )
                 == STL_SUCCESS );
        STL_TRY( ztqMakeShortWideText( aUserName, aUserNameLength, sUserName, ZTQ_MAX_CONN_STRING_SIZE,
                                       aErrorStack ) == STL_SUCCESS );
        STL_TRY( ztqMakeShortWideText( aPassword, aPasswordLength, sPassword, ZTQ_MAX_CONN_STRING_SIZE,
                                       aErrorStack ) == STL_SUCCESS );

        // The caller's lengths count the units of the original text and would be wrong for the
        // wide copies, so the driver is told to look for the terminator.
        sRet = ztqWide<ZTQ_FUNC_CONNECT>()( aDbc,
                                            sDsn, SQL_NTS,
                                            sUserName, SQL_NTS,
                                            sPassword, SQL_NTS );
        // The wide copy of the password is overwritten once the driver has had it; the caller's
        // own buffer is left alone.
        stlMemset( sPassword, 0, sizeof( sPassword ) );
    }
    else
    {
        sRet = ztqAnsi<ZTQ_FUNC_CONNECT>()( aDbc,
                                            aDsn, aDsnLength,
                                            aUserName, aUserNameLength,
                                            aPassword, aPasswordLength );
    }

    // Warnings of a connect that worked are shown in every case, while the records of a failed one
    // depend on gZtqAdmin below.
    if( sRet == SQL_SUCCESS_WITH_INFO )
    {
        ztqPrintError( aDbc, SQL_HANDLE_DBC );
    }

    STL_TRY_THROW( ZTQ_IS_SUCCESS( sRet ), RAMP_ERR_ODBC );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ODBC )
    {
        /* with a privilege the caller looks at the records itself */
        if( gZtqAdmin == STL_FALSE )
        {
            ztqPrintError( aDbc, SQL_HANDLE_DBC );
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLDriverConnect( SQLHDBC         aDbc,
                               SQLCHAR       * aConnString,
                               SQLSMALLINT     aConnStringLength,
                               stlErrorStack * aErrorStack )
{
    SQLWCHAR  sConnString[ZTQ_MAX_CONN_STRING_SIZE + 1];
    SQLRETURN sRet;

    // A missing function pushes an error that names it, which differs from ztqSQLConnect, where
    // the call just fails.
    STL_TRY_THROW( gZtqDriverMap[ZTQ_FUNC_DRIVER_CONNECT].mFunc != NULL, RAMP_ERR_NOT_SUPPORTED );

    if( gZtqUnicodeDriver == STL_TRUE )
    {
        STL_TRY( ztqMakeShortWideText( aConnString, aConnStringLength, sConnString, ZTQ_MAX_CONN_STRING_SIZE,
                                       aErrorStack ) == STL_SUCCESS );
        // No window is given and prompting is off, so the connection string has to be complete.
        // The finished string is not asked for, hence the NULL and 0 for the output buffer.
        sRet = ztqWide<ZTQ_FUNC_DRIVER_CONNECT>()( aDbc,
                                                   NULL,
                                                   sConnString,
                                                   SQL_NTS,
                                                   NULL,
                                                   0,
                                                   NULL,
                                                   SQL_DRIVER_NOPROMPT );
        // A connection string can contain a password, so the wide copy is overwritten after the
        // call.
        stlMemset( sConnString, 0, sizeof( sConnString ) );
    }
    else
    {
        sRet = ztqAnsi<ZTQ_FUNC_DRIVER_CONNECT>()( aDbc,
                                                   NULL,
                                                   aConnString,
                                                   aConnStringLength,
                                                   NULL,
                                                   0,
                                                   NULL,
                                                   SQL_DRIVER_NOPROMPT );
    }

    // A success with information is accepted here without printing it, unlike in ztqSQLConnect.
    STL_TRY_THROW( ZTQ_IS_SUCCESS( sRet ), RAMP_ERR_ODBC );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZTQ_ERRCODE_NOT_SUPPORTED_FUNCTION,
                      NULL,
                      aErrorStack,
                      "SQLDriverConnect" );
    }
    STL_CATCH( RAMP_ERR_ODBC )
    {
        // The same rule as in ztqSQLConnect: when gZtqAdmin is set, the records stay on the
        // connection for the caller to read.
        if( gZtqAdmin == STL_FALSE )
        {
            ztqPrintError( aDbc, SQL_HANDLE_DBC );
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLSetEnvAttr( SQLHENV         aEnv,
                            SQLINTEGER      aAttribute,
                            SQLPOINTER      aValue,
                            SQLINTEGER      aStringLength,
                            stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // A driver without this function has no environment attributes to set, so the request counts
    // as done and start-up can go on.
    if( gZtqDriverMap[ZTQ_FUNC_SET_ENV_ATTR].mFunc == NULL )
    {
        return STL_SUCCESS;
    }

    return ztqCheckReturn( ztqAnsi<ZTQ_FUNC_SET_ENV_ATTR>()( aEnv,
                                                             aAttribute,
                                                             aValue,
                                                             aStringLength ),
                           aEnv,
                           SQL_HANDLE_ENV );
}

stlStatus ztqSQLSetConnectAttr( SQLHDBC         aDbc,
                                SQLINTEGER      aAttribute,
                                SQLPOINTER      aValue,
                                SQLINTEGER      aStringLength,
                                stlErrorStack * aErrorStack )
{
    SQLRETURN sRet;

    (void)aErrorStack;

    // The attribute call is preferred. The older option call takes a 16-bit number and an integer
    // value, so the attribute is narrowed and the length is dropped on that path.
    if( gZtqDriverMap[ZTQ_FUNC_SET_CONNECT_ATTR].mFunc != NULL )
    {
        sRet = ztqAnsi<ZTQ_FUNC_SET_CONNECT_ATTR>()( aDbc, aAttribute, aValue, aStringLength );
    }
    else
    {
        // With neither function the attribute cannot be set, and the call fails without a message.
        STL_TRY( gZtqDriverMap[ZTQ_FUNC_SET_CONNECT_OPTION].mFunc != NULL );
        sRet = ztqAnsi<ZTQ_FUNC_SET_CONNECT_OPTION>()( aDbc,
                                                       (SQLUSMALLINT)aAttribute,
                                                       (SQLULEN)aValue );
    }

    return ztqCheckReturn( sRet, aDbc, SQL_HANDLE_DBC );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLGetConnectAttr( SQLHDBC         aDbc,
                                SQLINTEGER      aAttribute,
                                SQLPOINTER      aValue,
                                SQLINTEGER      aBufferLength,
                                SQLINTEGER    * aStringLength,
                                stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // The value comes back as the driver wrote it; this wrapper does no text conversion, even for
    // a wide driver.
    return ztqCallAndCheck<ZTQ_FUNC_GET_CONNECT_ATTR>( aDbc, SQL_HANDLE_DBC,
                                                       aDbc, aAttribute, aValue, aBufferLength, aStringLength );
}

stlStatus ztqSQLSetStmtAttr( SQLHSTMT        aStmt,
                             SQLINTEGER      aAttribute,
                             SQLLEN          aValue,
                             stlErrorStack * aErrorStack )
{
    SQLRETURN sRet;

    (void)aErrorStack;

    STL_TRY( gZtqDriverMap[ZTQ_FUNC_SET_STMT_ATTR].mFunc != NULL );

    // The integer value is carried in the pointer argument, as ODBC expects for numeric
    // attributes, and the length of 0 has no meaning for them.
    sRet = ztqAnsi<ZTQ_FUNC_SET_STMT_ATTR>()( aStmt, aAttribute, (SQLPOINTER)aValue, 0 );

    /* a driver that does not know a driver-specific attribute is no error here */
    if( aAttribute >= ZTQ_DRIVER_SPECIFIC_ID )
    {
        // The return code is dropped for these attributes, so the caller cannot tell from the
        // result whether the driver took the value. ztqSQLTrySetStmtAttr gives the code itself.
        return STL_SUCCESS;
    }

    return ztqCheckReturn( sRet, aStmt, SQL_HANDLE_STMT );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLGetStmtAttr( SQLHSTMT        aStmt,
                             SQLINTEGER      aAttribute,
                             SQLPOINTER      aValue,
                             SQLINTEGER      aBufferLength,
                             SQLINTEGER    * aStringLength,
                             stlErrorStack * aErrorStack )
{
    SQLRETURN sRet;

    (void)aErrorStack;

    STL_TRY( gZtqDriverMap[ZTQ_FUNC_GET_STMT_ATTR].mFunc != NULL );

    sRet = ztqAnsi<ZTQ_FUNC_GET_STMT_ATTR>()( aStmt,
                                              aAttribute,
                                              aValue,
                                              aBufferLength,
                                              aStringLength );

    // When the driver refuses a driver-specific attribute, the call still succeeds, with a length
    // of 0. *aValue is not set here, so the caller should give it a default before the call.
    if( ( aAttribute >= ZTQ_DRIVER_SPECIFIC_ID ) && !ZTQ_IS_SUCCESS( sRet ) )
    {
        if( aStringLength != NULL )
        {
            *aStringLength = 0;
        }
        return STL_SUCCESS;
    }

    // Standard attributes follow the common rule, and a refusal is printed from the statement.
    return ztqCheckReturn( sRet, aStmt, SQL_HANDLE_STMT );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLGetDescField( SQLHDESC        aDesc,
                              SQLSMALLINT     aRecNumber,
                              SQLSMALLINT     aFieldIdentifier,
                              SQLPOINTER      aValue,
                              SQLINTEGER      aBufferLength,
                              SQLINTEGER    * aStringLength,
                              stlErrorStack * aErrorStack )
{
    SQLRETURN sRet;

    (void)aErrorStack;

    STL_TRY( gZtqDriverMap[ZTQ_FUNC_GET_DESC_FIELD].mFunc != NULL );

    sRet = ztqAnsi<ZTQ_FUNC_GET_DESC_FIELD>()( aDesc,
                                               aRecNumber,
                                               aFieldIdentifier,
                                               aValue,
                                               aBufferLength,
                                               aStringLength );

    // The same tolerance as for statement attributes: a refused driver-specific field gives length
    // 0 and success, and *aValue stays as the driver left it.
    if( ( aFieldIdentifier >= ZTQ_DRIVER_SPECIFIC_ID ) && !ZTQ_IS_SUCCESS( sRet ) )
    {
        if( aStringLength != NULL )
        {
            *aStringLength = 0;
        }
        return STL_SUCCESS;
    }

    // The records are read from the descriptor itself, not from the statement it belongs to.
    return ztqCheckReturn( sRet, aDesc, SQL_HANDLE_DESC );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLSetDescField( SQLHDESC        aDesc,
                              SQLSMALLINT     aRecNumber,
                              SQLSMALLINT     aFieldIdentifier,
                              SQLPOINTER      aValue,
                              SQLINTEGER      aBufferLength,
                              stlErrorStack * aErrorStack )
{
    SQLRETURN sRet;

    (void)aErrorStack;

    STL_TRY( gZtqDriverMap[ZTQ_FUNC_SET_DESC_FIELD].mFunc != NULL );

    sRet = ztqAnsi<ZTQ_FUNC_SET_DESC_FIELD>()( aDesc,
                                               aRecNumber,
                                               aFieldIdentifier,
                                               aValue,
                                               aBufferLength );

    // Success whatever the driver answered, so a driver that does not know the field does not stop
    // the caller.
    if( aFieldIdentifier >= ZTQ_DRIVER_SPECIFIC_ID )
    {
        return STL_SUCCESS;
    }

    return ztqCheckReturn( sRet, aDesc, SQL_HANDLE_DESC );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLColAttribute( SQLHSTMT        aStmt,
                              SQLUSMALLINT    aColumnNumber,
                              SQLUSMALLINT    aFieldIdentifier,
                              SQLPOINTER      aCharacterAttribute,
                              SQLSMALLINT     aBufferLength,
                              SQLSMALLINT   * aStringLength,
                              SQLLEN        * aNumericAttribute,
                              stlErrorStack * aErrorStack )
{
    SQLWCHAR  sWideText[ZTQ_MAX_DIAG_MESSAGE_SIZE];
    SQLRETURN sRet;

    (void)aErrorStack;

    STL_TRY( gZtqDriverMap[ZTQ_FUNC_COL_ATTRIBUTE].mFunc != NULL );

    // Conversion is needed only if the caller gave a buffer for text. A request for a number alone
    // passes NULL and goes to the driver directly, even when the driver is wide.
    if( ( gZtqUnicodeDriver == STL_TRUE ) && ( aCharacterAttribute != NULL ) && ( aBufferLength > 0 ) )
    {
        /* a text field comes back in UTF-16: the caller gets it as UTF-8 */
        stlMemset( sWideText, 0, sizeof( sWideText ) );
        // The size is given in bytes and leaves out the last element, which the clearing above set
        // to 0; the text therefore ends inside the buffer even when the driver fills all it was
        // offered.
        sRet = ztqAnsi<ZTQ_FUNC_COL_ATTRIBUTE>()( aStmt,
                                                  aColumnNumber,
                                                  aFieldIdentifier,
                                                  sWideText,
                                                  (SQLSMALLINT)( sizeof( sWideText ) -
                                                                                       sizeof( SQLWCHAR ) ),
                                                                        aStringLength,
                                                                        aNumericAttribute );
        // An empty wide buffer means that the driver wrote no text, as for a numeric field. The
        // caller's buffer and *aStringLength then stay as the driver call left them.
        if( ZTQ_IS_SUCCESS( sRet ) && ( sWideText[0] != 0 ) )
        {
            ztqConvertWcharToChar( sWideText, SQL_NTS, (stlChar *)aCharacterAttribute, aBufferLength );
            // The driver's length is that of the wide text, so it is replaced by the byte length
            // of the converted one.
            if( aStringLength != NULL )
            {
                *aStringLength = (SQLSMALLINT)stlStrlen( (stlChar *)aCharacterAttribute );
            }
        }
    }
    else
    {
        sRet = ztqAnsi<ZTQ_FUNC_COL_ATTRIBUTE>()( aStmt,
                                                  aColumnNumber,
                                                  aFieldIdentifier,
                                                  aCharacterAttribute,
                                                  aBufferLength,
                                                  aStringLength,
                                                  aNumericAttribute );
    }

    // For a refused driver-specific field both outputs become 0, so the caller reads a defined
    // number and length. The text buffer is not cleared.
    if( ( aFieldIdentifier >= ZTQ_DRIVER_SPECIFIC_ID ) && !ZTQ_IS_SUCCESS( sRet ) )
    {
        if( aStringLength != NULL )
        {
            *aStringLength = 0;
        }
        if( aNumericAttribute != NULL )
        {
            *aNumericAttribute = 0;
        }
        return STL_SUCCESS;
    }

    return ztqCheckReturn( sRet, aStmt, SQL_HANDLE_STMT );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLDescribeCol( SQLHSTMT        aStmt,
                             SQLUSMALLINT    aColumnNumber,
                             SQLCHAR       * aColumnName,
                             SQLSMALLINT     aBufferLength,
                             SQLSMALLINT   * aNameLength,
                             SQLSMALLINT   * aDataType,
                             SQLULEN       * aColumnSize,
                             SQLSMALLINT   * aDecimalDigits,
                             SQLSMALLINT   * aNullable,
                             stlErrorStack * aErrorStack )
{
    // Receives the name from a wide driver. It has a fixed size of its own, so the caller's
    // aBufferLength limits only the converted name.
    SQLWCHAR  sWideName[ZTQ_MAX_DIAG_MESSAGE_SIZE];
    SQLRETURN sRet;

    (void)aErrorStack;

    // A driver without this function makes the call fail before any output argument is written.
    STL_TRY( gZtqDriverMap[ZTQ_FUNC_DESCRIBE_COL].mFunc != NULL );

    if( gZtqUnicodeDriver == STL_TRUE )
    {
        // Makes the name an empty string in case the driver succeeds without writing one.
        sWideName[0] = 0;
        // The buffer size is given in characters here, whereas ztqSQLColAttribute gives its size
        // in bytes: the two ODBC functions count differently. The type, size, digits and nullable
        // outputs need no conversion and go straight to the caller.
        sRet = ztqWide<ZTQ_FUNC_DESCRIBE_COL>()( aStmt,
                                                 aColumnNumber,
                                                 sWideName,
                                                 ZTQ_MAX_DIAG_MESSAGE_SIZE,
                                                 aNameLength,
                                                 aDataType,
                                                 aColumnSize,
                                                 aDecimalDigits,
                                                 aNullable );
        // The caller may pass NULL when the name is not wanted; *aNameLength then keeps the
        // driver's count of wide characters.
        if( ZTQ_IS_SUCCESS( sRet ) && ( aColumnName != NULL ) )
        {
            sWideName[ZTQ_MAX_DIAG_MESSAGE_SIZE - 1] = 0;
            ztqConvertWcharToChar( sWideName, SQL_NTS, (stlChar *)aColumnName, aBufferLength );
            // Measured again after the conversion, because one wide character can become several
            // bytes.
            if( aNameLength != NULL )
            {
                *aNameLength = (SQLSMALLINT)stlStrlen( (stlChar *)aColumnName );
            }
        }
    }
    else
    {
        sRet = ztqAnsi<ZTQ_FUNC_DESCRIBE_COL>()( aStmt,
                                                 aColumnNumber,
                                                 aColumnName,
                                                 aBufferLength,
                                                 aNameLength,
                                                 aDataType,
                                                 aColumnSize,
                                                 aDecimalDigits,
                                                 aNullable );
    }

    return ztqCheckReturn( sRet, aStmt, SQL_HANDLE_STMT );

    STL_FINISH;

    return STL_FAILURE;
}

/* Prepare or ExecDirect with the text converted for a wide driver; the driver's code out. */
template <stlInt32 ROW>
static stlStatus ztqCallWithText( SQLHSTMT        aStmt,
                                  SQLCHAR       * aText,
                                  SQLINTEGER      aTextLength,
                                  SQLRETURN     * aReturn,
                                  stlRegionMem  * aAllocator,
                                  stlErrorStack * aErrorStack )
{
    // Lives in the region allocator, since a statement text has no fixed upper size, unlike the
    // connection strings above.
    SQLWCHAR    * sWide = NULL;
    stlRegionMark sMark;
    stlInt32      sState = 0;

    // A missing function ends in the common exit below, which sets *aReturn to SQL_ERROR.
    STL_TRY( gZtqDriverMap[ROW].mFunc != NULL );

    if( gZtqUnicodeDriver == STL_TRUE )
    {
        // The region is marked before the conversion so that the wide copy can be given back as
        // soon as the driver has read it. Without this, a long run of statements in one region
        // would pile up copies.
        STL_TRY( stlMarkRegionMem( aAllocator, &sMark ) == STL_SUCCESS );
        // State 1 means that the mark is set and still has to be restored if a later step fails.
        sState = 1;

        STL_TRY( ztqMakeWideText( aText, aTextLength, &sWide, aAllocator, aErrorStack ) == STL_SUCCESS );
        *aReturn = ztqWide<ROW>()( aStmt, sWide, SQL_NTS );

        // Cleared before the restore, so a restore that fails is not tried a second time at the
        // exit.
        sState = 0;
        STL_TRY( stlRestoreRegionMem( aAllocator, &sMark, STL_FALSE ) == STL_SUCCESS );
    }
    else
    {
        *aReturn = ztqAnsi<ROW>()( aStmt, aText, aTextLength );
    }

    // As with ztqSQLGetDiagRec, success says that the driver was called; whether the statement
    // worked is in *aReturn. Nothing has been printed so far, which leaves that choice to the
    // callers.
    return STL_SUCCESS;

    STL_FINISH;

    // Reached with state 1 when the conversion failed: the region goes back to its mark, and the
    // failure being reported is the first one.
    if( sState == 1 )
    {
        STL_IGNORE( stlRestoreRegionMem( aAllocator, &sMark, STL_FALSE ) );
    }

    *aReturn = SQL_ERROR;

    return STL_FAILURE;
}

// Runs the text through ztqCallWithText and then judges the driver's code. The allocator is used
// only for the temporary copy that a wide driver needs.
stlStatus ztqSQLPrepare( SQLHSTMT        aStmt,
                         SQLCHAR       * aText,
                         SQLINTEGER      aTextLength,
                         stlRegionMem  * aAllocator,
                         stlErrorStack * aErrorStack )
{
    SQLRETURN sRet = SQL_ERROR;

    STL_TRY( ztqCallWithText<ZTQ_FUNC_PREPARE>( aStmt, aText, aTextLength, &sRet, aAllocator, aErrorStack )
             == STL_SUCCESS );

    // The common rule would drop the warnings, so they are printed here before success is
    // returned.
    if( sRet == SQL_SUCCESS_WITH_INFO )
    {
        ztqPrintError( aStmt, SQL_HANDLE_STMT );
        return STL_SUCCESS;
    }

    return ztqCheckReturn( sRet, aStmt, SQL_HANDLE_STMT );

    STL_FINISH;

    return STL_FAILURE;
}

/* Execute and ExecDirect: warnings are printed; no data is success. */
static stlStatus ztqCheckExecuteReturn( SQLRETURN aRet, SQLHSTMT aStmt )
{
    // Printed before the return because the next call on the statement replaces its records.
    if( aRet == SQL_SUCCESS_WITH_INFO )
    {
        ztqPrintError( aStmt, SQL_HANDLE_STMT );
        return STL_SUCCESS;
    }
    // ODBC answers so when, for example, an UPDATE or DELETE finds no row to change. The code
    // stays visible to the caller through *aReturn.
    if( aRet == SQL_NO_DATA )
    {
        return STL_SUCCESS;
    }

    return ztqCheckReturn( aRet, aStmt, SQL_HANDLE_STMT );
}

// The statement must have been prepared. The result says whether to go on, while *aReturn keeps
// the exact code, so a caller can still tell SQL_NO_DATA from a plain success.
stlStatus ztqSQLExecute( SQLHSTMT aStmt, SQLRETURN * aReturn, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    *aReturn = SQL_ERROR;

    // *aReturn was set to SQL_ERROR first, so it is defined even when the function is missing.
    STL_TRY( gZtqDriverMap[ZTQ_FUNC_EXECUTE].mFunc != NULL );

    *aReturn = ztqAnsi<ZTQ_FUNC_EXECUTE>()( aStmt );

    return ztqCheckExecuteReturn( *aReturn, aStmt );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLExecDirect( SQLHSTMT        aStmt,
                            SQLCHAR       * aText,
                            SQLINTEGER      aTextLength,
                            SQLRETURN     * aReturn,
                            stlRegionMem  * aAllocator,
                            stlErrorStack * aErrorStack )
{
    // On this failure *aReturn has already been set to SQL_ERROR by ztqCallWithText, and no driver
    // records are printed.
    STL_TRY( ztqCallWithText<ZTQ_FUNC_EXEC_DIRECT>( aStmt, aText, aTextLength, aReturn, aAllocator, aErrorStack )
             == STL_SUCCESS );

    return ztqCheckExecuteReturn( *aReturn, aStmt );

    STL_FINISH;

    return STL_FAILURE;
}

// Moves to the next row or rowset and fills the bound buffers. The end of the data is a success,
// so a fetch loop has to end on *aReturn and not on the status.
stlStatus ztqSQLFetch( SQLHSTMT aStmt, SQLRETURN * aReturn, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    *aReturn = SQL_ERROR;

    STL_TRY( gZtqDriverMap[ZTQ_FUNC_FETCH].mFunc != NULL );

    *aReturn = ztqAnsi<ZTQ_FUNC_FETCH>()( aStmt );

    // Taken out before the common rule, which would treat the end of the data as an error and
    // print it.
    if( *aReturn == SQL_NO_DATA )
    {
        return STL_SUCCESS;
    }

    return ztqCheckReturn( *aReturn, aStmt, SQL_HANDLE_STMT );

    STL_FINISH;

    return STL_FAILURE;
}

// Fetches like ztqSQLFetch but prints nothing on failure. The records stay on the statement, so
// ztqPrintRowError can show the ones that concern a given row.
stlStatus ztqSQLFetchRowset( SQLHSTMT aStmt, SQLRETURN * aReturn, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    *aReturn = SQL_ERROR;

    STL_TRY( gZtqDriverMap[ZTQ_FUNC_FETCH].mFunc != NULL );

    *aReturn = ztqAnsi<ZTQ_FUNC_FETCH>()( aStmt );

    // A success with information also passes silently; *aReturn lets the caller notice it and look
    // at single rows.
    STL_TRY( ZTQ_IS_SUCCESS( *aReturn ) || ( *aReturn == SQL_NO_DATA ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Hands back the driver's raw code and prints nothing, so a caller can try an attribute and fall
// back when it is refused. A missing function looks like a refusal, since ztqCall gives SQL_ERROR.
SQLRETURN ztqSQLTrySetStmtAttr( SQLHSTMT aStmt, SQLINTEGER aAttribute, SQLLEN aValue )
{
    // The casts give the argument list exact types, as it is deduced from what is written here.
    return ztqCall<ZTQ_FUNC_SET_STMT_ATTR>( aStmt, aAttribute, (SQLPOINTER)aValue, (SQLINTEGER)0 );
}

stlStatus ztqSQLNumResultCols( SQLHSTMT        aStmt,
                               SQLSMALLINT   * aColumnCount,
                               stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // A count of 0 is how ODBC describes a statement without a result set.
    return ztqCallAndCheck<ZTQ_FUNC_NUM_RESULT_COLS>( aStmt, SQL_HANDLE_STMT, aStmt, aColumnCount );
}

stlStatus ztqSQLBindCol( SQLHSTMT        aStmt,
                         SQLUSMALLINT    aColumnNumber,
                         SQLSMALLINT     aTargetType,
                         SQLPOINTER      aTargetValue,
                         SQLLEN          aBufferLength,
                         SQLLEN        * aIndicator,
                         stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // The driver keeps both addresses and writes to them on later fetches, so the value buffer and
    // the indicator must stay in place until the column is unbound or bound again.
    return ztqCallAndCheck<ZTQ_FUNC_BIND_COL>( aStmt, SQL_HANDLE_STMT,
                                               aStmt, aColumnNumber, aTargetType, aTargetValue, aBufferLength,
                                               aIndicator );
}

stlStatus ztqSQLRowCount( SQLHSTMT aStmt, SQLLEN * aRowCount, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // The common rule applies, so a failure here is printed from the statement even though the
    // statement itself may have run well.
    return ztqCallAndCheck<ZTQ_FUNC_ROW_COUNT>( aStmt, SQL_HANDLE_STMT, aStmt, aRowCount );
}

stlStatus ztqSQLBindParameter( SQLHSTMT        aStmt,
                               SQLUSMALLINT    aParameterNumber,
                               SQLSMALLINT     aInputOutputType,
                               SQLSMALLINT     aValueType,
                               SQLSMALLINT     aParameterType,
                               SQLULEN         aColumnSize,
                               SQLSMALLINT     aDecimalDigits,
                               SQLPOINTER      aParameterValue,
                               SQLLEN          aBufferLength,
                               SQLLEN        * aIndicator,
                               stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // ODBC reads input values when the statement is executed, not at this call, so aParameterValue
    // and aIndicator must still be valid then. For an output parameter the driver writes to them
    // as well.
    return ztqCallAndCheck<ZTQ_FUNC_BIND_PARAMETER>( aStmt, SQL_HANDLE_STMT,
                                                     aStmt, aParameterNumber, aInputOutputType, aValueType,
                                                     aParameterType, aColumnSize, aDecimalDigits, aParameterValue,
                                                     aBufferLength, aIndicator );
}

stlStatus ztqSQLCloseCursor( SQLHSTMT aStmt, stlErrorStack * aErrorStack )
{
    SQLRETURN sRet;

    (void)aErrorStack;

    // Closes the cursor and keeps the statement for another use. Where SQLCloseCursor is missing,
    // SQL_CLOSE does the same through the older call.
    if( gZtqDriverMap[ZTQ_FUNC_CLOSE_CURSOR].mFunc != NULL )
    {
        sRet = ztqAnsi<ZTQ_FUNC_CLOSE_CURSOR>()( aStmt );
    }
    else
    {
        STL_TRY( gZtqDriverMap[ZTQ_FUNC_FREE_STMT].mFunc != NULL );
        // The two routes differ in one case: with no cursor open, SQLCloseCursor reports an error,
        // while SQL_CLOSE does nothing and succeeds.
        sRet = ztqAnsi<ZTQ_FUNC_FREE_STMT>()( aStmt, SQL_CLOSE );
    }

    return ztqCheckReturn( sRet, aStmt, SQL_HANDLE_STMT );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqSQLDisconnect( SQLHDBC aDbc, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    // A failure is read from the connection handle, which still exists after a disconnect and has
    // to be released separately.
    return ztqCallAndCheck<ZTQ_FUNC_DISCONNECT>( aDbc, SQL_HANDLE_DBC, aDbc );
}

// Commits or rolls back, as aCompletionType says. With aQuiet true the outcome is neither printed
// nor returned, so it suits callers that would go on in any case.
stlStatus ztqSQLEndTran( SQLSMALLINT     aHandleType,
                         SQLHANDLE       aHandle,
                         SQLSMALLINT     aCompletionType,
                         stlBool         aQuiet,
                         stlErrorStack * aErrorStack )
{
    SQLRETURN sRet;

    (void)aErrorStack;

    if( gZtqDriverMap[ZTQ_FUNC_END_TRAN].mFunc != NULL )
    {
        sRet = ztqAnsi<ZTQ_FUNC_END_TRAN>()( aHandleType, aHandle, aCompletionType );
    }
    else
    {
        // The older call takes an environment and a connection together. The session's global
        // handles are given, and aHandle serves only for the diagnostics below.
        STL_TRY( gZtqDriverMap[ZTQ_FUNC_TRANSACT].mFunc != NULL );
        sRet = ztqAnsi<ZTQ_FUNC_TRANSACT>()( gZtqEnvHandle,
                                             gZtqDbcHandle,
                                             (SQLUSMALLINT)aCompletionType );
    }

    // Returns before the common rule, which would print the records of a failure.
    if( aQuiet == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    return ztqCheckReturn( sRet, aHandle, aHandleType );

    STL_FINISH;

    // Reached when the driver has no function to end a transaction; a quiet caller gets success
    // here too.
    return ( aQuiet == STL_TRUE ) ? STL_SUCCESS : STL_FAILURE;
}

/*
 * Calls that print nothing
 */

stlStatus ztqDescExecDirect( SQLHSTMT        aStmt,
                             SQLCHAR       * aText,
                             SQLINTEGER      aTextLength,
                             SQLRETURN     * aReturn,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    *aReturn = SQL_ERROR;

    // A missing function still gives STL_SUCCESS, with SQL_ERROR in *aReturn: the status reports
    // trouble in the tool itself, such as a failed conversion, and the driver's verdict is in the
    // code.
    if( gZtqDriverMap[ZTQ_FUNC_EXEC_DIRECT].mFunc == NULL )
    {
        return STL_SUCCESS;
    }

    // No check follows, so the driver's records are left on the statement unprinted, unlike in
    // ztqSQLExecDirect.
    return ztqCallWithText<ZTQ_FUNC_EXEC_DIRECT>( aStmt, aText, aTextLength, aReturn, aAllocator, aErrorStack );
}

stlStatus ztqDescPrepare( SQLHSTMT        aStmt,
                          SQLCHAR       * aText,
                          SQLINTEGER      aTextLength,
                          SQLRETURN     * aReturn,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack )
{
    *aReturn = SQL_ERROR;

    // The same split as in ztqDescExecDirect: a driver that cannot prepare is reported through
    // *aReturn and not through the status.
    if( gZtqDriverMap[ZTQ_FUNC_PREPARE].mFunc == NULL )
    {
        return STL_SUCCESS;
    }

    return ztqCallWithText<ZTQ_FUNC_PREPARE>( aStmt, aText, aTextLength, aReturn, aAllocator, aErrorStack );
}

// Binds without printing; the caller judges the raw code. The buffers must outlive the fetches, as
// with ztqSQLBindCol.
SQLRETURN ztqDescBindCol( SQLHSTMT        aStmt,
                          SQLUSMALLINT    aColumnNumber,
                          SQLSMALLINT     aTargetType,
                          SQLPOINTER      aTargetValue,
                          SQLLEN          aBufferLength,
                          SQLLEN        * aIndicator )
{
    return ztqCall<ZTQ_FUNC_BIND_COL>( aStmt, aColumnNumber, aTargetType, aTargetValue, aBufferLength, aIndicator );
}

// The raw code makes no difference between an error of the driver and a missing function: both are
// SQL_ERROR. SQL_NO_DATA marks the end of the data.
SQLRETURN ztqDescFetch( SQLHSTMT aStmt )
{
    return ztqCall<ZTQ_FUNC_FETCH>( aStmt );
}

// Runs one text on the connection given, using a statement that exists only for this call. Results
// are not fetched, and a cursor that the text opened goes away with the statement.
stlStatus ztqRemoteExecDirect( SQLHDBC         aDbc,
                               stlRegionMem  * aAllocator,
                               stlChar       * aText,
                               stlErrorStack * aErrorStack )
{
    SQLHSTMT  sStmt = NULL;
    SQLRETURN sRet  = SQL_ERROR;
    stlStatus sExecStatus;

    /* the wrappers' rules: failures shown (or collected in a worker), no data is success */
    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, aDbc, (SQLHANDLE *)&sStmt, aErrorStack ) == STL_SUCCESS );

    // The status is kept and not acted on yet, because leaving at this point would skip the
    // release of the statement.
    sExecStatus = ztqSQLExecDirect( sStmt, (SQLCHAR *)aText, SQL_NTS, &sRet, aAllocator, aErrorStack );

    // Released whether the execution worked or not. The diagnostics of a failed execution were
    // already read inside ztqSQLExecDirect, so nothing is lost with the handle.
    STL_TRY( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) == STL_SUCCESS );
    // Looked at last, so the whole call succeeds only when both the execution and the release did.
    STL_TRY( sExecStatus == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
