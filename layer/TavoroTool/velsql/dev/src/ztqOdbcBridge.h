/*
 * ztqOdbcBridge.h: the ODBC entry-point table and its binding, and the ODBC
 * call wrappers with diagnostics printing.
 *
 * A wrapper prints the driver's diagnostics where a call fails and returns
 * failure without pushing anything; the error stack carries only the
 * tool's own errors.
 */
#ifndef _ZTQ_ODBC_BRIDGE_H_
#define _ZTQ_ODBC_BRIDGE_H_ 1

#include <ztqDef.h>

/* The product's own client library, recognised by its file name. */
#define ZTQ_TAVORO_DRIVER_NAME      "vidiradivirovid.so"

/* Driver-specific attribute and field identifiers start here. */
#define ZTQ_DRIVER_SPECIFIC_ID      16384

/* Native codes tested after a failed connect. */
#define ZTQ_NATIVE_PASSWORD_EXPIRED 16312
/* An integer to compare with a native error, not a SQLSTATE, although it too has five digits;
   SQLSTATEs are handled as text. */
#define ZTQ_NATIVE_SERVER_NOT_RUNNING 25001
#define ZTQ_NATIVE_SHM_ATTACH       11031
#define ZTQ_NATIVE_SHM_ATTACH_COMM  24005
/* The standard layer's "failed to open library (%s)". */
#define ZTQ_NATIVE_OPEN_LIBRARY     11087

/* SQLSTATEs are five characters of text, so this must be compared as a string and not with ==.
   With its terminator it fills the 6 bytes of ZTQ_SQLSTATE_SIZE exactly. */
#define ZTQ_SQLSTATE_LINK_FAILURE   "08S01"

/* One diagnostic record as the tool reads it. */
#define ZTQ_SQLSTATE_SIZE           6
/* Counts bytes including the terminator, so at most 1023 bytes of text fit and a longer message is
   cut. The size is passed to ODBC as an SQLSMALLINT and must stay within 32767. */
#define ZTQ_MAX_DIAG_MESSAGE_SIZE   1024

/* Extra room for " AS SYSDBA WITH STARTUP" after a password. */
#define ZTQ_PRIVILEGE_SUFFIX_ROOM   24

/* The driver's XA getters. */
typedef struct xa_switch_t * (*ztqGetXaSwitchFuncType)( void );
/* The symbol comes from a library opened at run time, so the compiler can't check this signature
   against the driver's; a mismatch would be undefined behaviour. */
typedef SQLHDBC (*ztqGetXaConnectionHandleFuncType)( stlInt32 * aRmId );

/* One pair of pointers serves the whole program, not one per connection. Calling through either
   while it is null, or after its library has been unloaded, is undefined. */
extern ztqGetXaSwitchFuncType           gZtqGetXaSwitchFunc;
extern ztqGetXaConnectionHandleFuncType gZtqGetXaConnectionHandleFunc;

/*
 * Binding
 */
stlStatus ztqOpenDriver( const stlChar * aDriverPath,
                         stlDsoHandle  * aLibraryHandle,
                         stlErrorStack * aErrorStack );
/* Release statements, connections and the environment first, because freeing them needs the
   driver's code. The library handle is passed by value, so the caller's copy keeps its old value
   afterwards. */
stlStatus ztqCloseDriver( stlDsoHandle aLibraryHandle, stlErrorStack * aErrorStack );
stlStatus ztqGetXaConnectionHandle( SQLHDBC * aDbcHandle, stlErrorStack * aErrorStack );

/*
 * Diagnostics
 */
void      ztqPrintError( SQLHANDLE aHandle, SQLSMALLINT aHandleType );
/* Only the records about rowset row aRow (from 1) and those about no row. */
void      ztqPrintRowError( SQLHSTMT aStmt, SQLLEN aRow );
/* In the calling thread, diagnostics are pushed on aErrorStack instead of printed (NULL: printed again). */
void      ztqSetDiagCollector( stlErrorStack * aErrorStack );
/* Two results come back: the wrapper's own status, and in aReturn the driver's code. Records count
   from 1, and SQL_NO_DATA marks the end. aTextLength is the full message length: 1500 bytes read
   into a 1024-byte buffer reports 1500 with 1023 stored. Read the records before making another
   ODBC call on the handle, since that call discards them. */
stlStatus ztqSQLGetDiagRec( SQLSMALLINT     aHandleType,
                            SQLHANDLE       aHandle,
                            SQLSMALLINT     aRecNumber,
                            SQLCHAR       * aSqlState,
                            SQLINTEGER    * aNativeError,
                            SQLCHAR       * aMessageText,
                            SQLSMALLINT     aBufferLength,
                            SQLSMALLINT   * aTextLength,
                            SQLRETURN     * aReturn,
                            stlErrorStack * aErrorStack );
SQLINTEGER ztqGetNativeErrorByRecNumber( SQLHANDLE   aHandle,
                                         SQLSMALLINT aHandleType,
                                         SQLSMALLINT aRecNumber );
SQLINTEGER ztqGetNativeTopError( SQLHANDLE aHandle, SQLSMALLINT aHandleType );
/* The native error of the last record, 0 when there is none. */
SQLINTEGER ztqGetNativeLastError( SQLHANDLE aHandle, SQLSMALLINT aHandleType );

/*
 * Wrappers
 */
stlStatus ztqSQLAllocHandle( SQLSMALLINT     aHandleType,
                             SQLHANDLE       aInputHandle,
                             SQLHANDLE     * aOutputHandle,
                             stlErrorStack * aErrorStack );
/* Children go before parents: statements, then the connection after its disconnect, then the
   environment. A freed handle can't be asked for diagnostics, but if the free fails it is still
   valid and its records can be read. */
stlStatus ztqSQLFreeHandle( SQLSMALLINT aHandleType, SQLHANDLE aHandle, stlErrorStack * aErrorStack );
stlStatus ztqSQLFreeStmtHandle( SQLHSTMT aStmt, stlErrorStack * aErrorStack );
/* With SQL_CLOSE, SQL_UNBIND or SQL_RESET_PARAMS the statement handle survives and can be used
   again, unlike after ztqSQLFreeStmtHandle. */
stlStatus ztqSQLFreeStmt( SQLHSTMT aStmt, SQLUSMALLINT aOption, stlErrorStack * aErrorStack );
/* Each length is a byte count or SQL_NTS. A password with the privilege suffix appended must have
   it counted too: the suffix is 23 characters, and the terminator makes up the 24 of
   ZTQ_PRIVILEGE_SUFFIX_ROOM. After a failure the connection handle still exists, so read its
   native error before freeing it. */
stlStatus ztqSQLConnect( SQLHDBC         aDbc,
                         SQLCHAR       * aDsn,
                         SQLSMALLINT     aDsnLength,
                         SQLCHAR       * aUserName,
                         SQLSMALLINT     aUserNameLength,
                         SQLCHAR       * aPassword,
                         SQLSMALLINT     aPasswordLength,
                         stlErrorStack * aErrorStack );
stlStatus ztqSQLDriverConnect( SQLHDBC         aDbc,
                               SQLCHAR       * aConnString,
                               SQLSMALLINT     aConnStringLength,
                               stlErrorStack * aErrorStack );
/* ODBC requires SQL_ATTR_ODBC_VERSION to be set before a connection is allocated from the
   environment. Integer attributes travel as the value cast to a pointer, not as an address. */
stlStatus ztqSQLSetEnvAttr( SQLHENV         aEnv,
                            SQLINTEGER      aAttribute,
                            SQLPOINTER      aValue,
                            SQLINTEGER      aStringLength,
                            stlErrorStack * aErrorStack );
stlStatus ztqSQLSetConnectAttr( SQLHDBC         aDbc,
                                SQLINTEGER      aAttribute,
                                SQLPOINTER      aValue,
                                SQLINTEGER      aStringLength,
                                stlErrorStack * aErrorStack );
stlStatus ztqSQLGetConnectAttr( SQLHDBC         aDbc,
                                SQLINTEGER      aAttribute,
                                SQLPOINTER      aValue,
                                SQLINTEGER      aBufferLength,
                                SQLINTEGER    * aStringLength,
                                stlErrorStack * aErrorStack );
/* The value is an SQLLEN with no length beside it, which suits integer attributes; a pointer
   attribute such as SQL_ATTR_ROWS_FETCHED_PTR has to be cast. */
stlStatus ztqSQLSetStmtAttr( SQLHSTMT        aStmt,
                             SQLINTEGER      aAttribute,
                             SQLLEN          aValue,
                             stlErrorStack * aErrorStack );
/* Many integer statement attributes are written as a full SQLULEN, 8 bytes on 64-bit platforms, so
   a 4-byte variable passed as aValue would be overrun. */
stlStatus ztqSQLGetStmtAttr( SQLHSTMT        aStmt,
                             SQLINTEGER      aAttribute,
                             SQLPOINTER      aValue,
                             SQLINTEGER      aBufferLength,
                             SQLINTEGER    * aStringLength,
                             stlErrorStack * aErrorStack );
/* Column records start at 1, and header fields ignore the record number. Numeric fields differ in
   width (SQL_DESC_TYPE is an SQLSMALLINT, SQL_DESC_OCTET_LENGTH an SQLLEN), so aValue must point
   to the type the field calls for. */
stlStatus ztqSQLGetDescField( SQLHDESC        aDesc,
                              SQLSMALLINT     aRecNumber,
                              SQLSMALLINT     aFieldIdentifier,
                              SQLPOINTER      aValue,
                              SQLINTEGER      aBufferLength,
                              SQLINTEGER    * aStringLength,
                              stlErrorStack * aErrorStack );
/* Set SQL_DESC_DATA_PTR last: setting a field other than the deferred pointers afterwards clears
   it and unbinds the record. */
stlStatus ztqSQLSetDescField( SQLHDESC        aDesc,
                              SQLSMALLINT     aRecNumber,
                              SQLSMALLINT     aFieldIdentifier,
                              SQLPOINTER      aValue,
                              SQLINTEGER      aBufferLength,
                              stlErrorStack * aErrorStack );
/* The field decides which output is filled: text goes to aCharacterAttribute, with its length in
   aStringLength, and numbers go to aNumericAttribute. */
stlStatus ztqSQLColAttribute( SQLHSTMT        aStmt,
                              SQLUSMALLINT    aColumnNumber,
                              SQLUSMALLINT    aFieldIdentifier,
                              SQLPOINTER      aCharacterAttribute,
                              SQLSMALLINT     aBufferLength,
                              SQLSMALLINT   * aStringLength,
                              SQLLEN        * aNumericAttribute,
                              stlErrorStack * aErrorStack );
stlStatus ztqSQLDescribeCol( SQLHSTMT        aStmt,
                             SQLUSMALLINT    aColumnNumber,
                             SQLCHAR       * aColumnName,
                             SQLSMALLINT     aBufferLength,
                             SQLSMALLINT   * aNameLength,
                             SQLSMALLINT   * aDataType,
                             SQLULEN       * aColumnSize,
                             SQLSMALLINT   * aDecimalDigits,
                             SQLSMALLINT   * aNullable,
                             stlErrorStack * aErrorStack );
stlStatus ztqSQLPrepare( SQLHSTMT        aStmt,
                         SQLCHAR       * aText,
                         SQLINTEGER      aTextLength,
                         stlRegionMem  * aAllocator,
                         stlErrorStack * aErrorStack );
/* aReturn lets the caller tell apart outcomes a plain status would merge, such as SQL_NO_DATA when
   a searched update or delete touched no row. Bound parameter buffers are read during this call,
   so they must still be alive and filled. */
stlStatus ztqSQLExecute( SQLHSTMT        aStmt,
                         SQLRETURN     * aReturn,
                         stlErrorStack * aErrorStack );
stlStatus ztqSQLExecDirect( SQLHSTMT        aStmt,
                            SQLCHAR       * aText,
                            SQLINTEGER      aTextLength,
                            SQLRETURN     * aReturn,
                            stlRegionMem  * aAllocator,
                            stlErrorStack * aErrorStack );
stlStatus ztqSQLFetch( SQLHSTMT aStmt, SQLRETURN * aReturn, stlErrorStack * aErrorStack );
/*
 * Unlike the other wrappers these two print nothing: a rowset's failure is
 * printed by the caller for the row that failed (ztqPrintRowError), and an
 * attribute the driver refuses may only mean another way must be taken.
 */
stlStatus ztqSQLFetchRowset( SQLHSTMT aStmt, SQLRETURN * aReturn, stlErrorStack * aErrorStack );
/* SQL_SUCCESS_WITH_INFO can mean the driver substituted another value, so read the attribute back
   with ztqSQLGetStmtAttr where the exact setting matters. */
SQLRETURN ztqSQLTrySetStmtAttr( SQLHSTMT aStmt, SQLINTEGER aAttribute, SQLLEN aValue );
stlStatus ztqSQLNumResultCols( SQLHSTMT        aStmt,
                               SQLSMALLINT   * aColumnCount,
                               stlErrorStack * aErrorStack );
/* The driver keeps these addresses and writes to them at each later fetch, so the buffers must
   outlive the binding; a null aTargetValue removes it. In a column-wise rowset, aBufferLength is
   also the step between rows: with 33 bytes, row 3 starts at offset 66 and 100 rows need 3300
   bytes. NULL is reported through aIndicator as SQL_NULL_DATA. */
stlStatus ztqSQLBindCol( SQLHSTMT        aStmt,
                         SQLUSMALLINT    aColumnNumber,
                         SQLSMALLINT     aTargetType,
                         SQLPOINTER      aTargetValue,
                         SQLLEN          aBufferLength,
                         SQLLEN        * aIndicator,
                         stlErrorStack * aErrorStack );
/* The count can be -1 when the driver has none to give, and for a query its meaning depends on the
   driver. */
stlStatus ztqSQLRowCount( SQLHSTMT aStmt, SQLLEN * aRowCount, stlErrorStack * aErrorStack );
/* Value and indicator are read at execution, not here, so one binding can serve repeated
   executions with new contents. SQL_NULL_DATA in the indicator sends NULL. */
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
                               stlErrorStack * aErrorStack );
/* ODBC reports an error here if no cursor is open, whereas ztqSQLFreeStmt with SQL_CLOSE accepts
   that case. */
stlStatus ztqSQLCloseCursor( SQLHSTMT aStmt, stlErrorStack * aErrorStack );
/* With autocommit off, an open transaction makes the disconnect fail, so finish it with
   ztqSQLEndTran first. The connection handle stays allocated, but its statements are gone. */
stlStatus ztqSQLDisconnect( SQLHDBC aDbc, stlErrorStack * aErrorStack );
/* The handle type sets the scope: a connection handle ends that connection's transaction, an
   environment handle those of its active connections. */
stlStatus ztqSQLEndTran( SQLSMALLINT     aHandleType,
                         SQLHANDLE       aHandle,
                         SQLSMALLINT     aCompletionType,
                         stlBool         aQuiet,
                         stlErrorStack * aErrorStack );

/*
 * Calls that print nothing and hand back the driver's code
 */
stlStatus ztqDescExecDirect( SQLHSTMT        aStmt,
                             SQLCHAR       * aText,
                             SQLINTEGER      aTextLength,
                             SQLRETURN     * aReturn,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack );
stlStatus ztqDescPrepare( SQLHSTMT        aStmt,
                          SQLCHAR       * aText,
                          SQLINTEGER      aTextLength,
                          SQLRETURN     * aReturn,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack );
/* The driver's code of a bind or a fetch; SQL_ERROR when the library lacks it. */
SQLRETURN ztqDescBindCol( SQLHSTMT        aStmt,
                          SQLUSMALLINT    aColumnNumber,
                          SQLSMALLINT     aTargetType,
                          SQLPOINTER      aTargetValue,
                          SQLLEN          aBufferLength,
                          SQLLEN        * aIndicator );
/* There is no status or error stack, so a missing entry point and a failed fetch both give
   SQL_ERROR; in the first case no driver call was made to leave diagnostics. */
SQLRETURN ztqDescFetch( SQLHSTMT aStmt );
/* Takes a connection rather than a statement, and no length, so the extent of aText has to be
   found from the text itself. */
stlStatus ztqRemoteExecDirect( SQLHDBC         aDbc,
                               stlRegionMem  * aAllocator,
                               stlChar       * aText,
                               stlErrorStack * aErrorStack );

#endif /* _ZTQ_ODBC_BRIDGE_H_ */
