/*
 * zld.h: diagnostic areas and records, and the statement's implicit
 * descriptors with their records.
 */
#ifndef _ZLD_H_
#define _ZLD_H_ 1

#include <zlDef.h>

/*
 * Diagnostics
 */
zldDiag * zldDiagGetArea( SQLSMALLINT aHandleType, void * aHandle );

/* The handle arrives as an untyped pointer, so aHandleType alone says what it points to. The two
   must agree in each call that takes this pair, because the compiler accepts a mismatched one. */
stlStatus zldDiagInit( SQLSMALLINT aHandleType, void * aHandle, stlErrorStack * aErrorStack );
stlStatus zldDiagFini( SQLSMALLINT aHandleType, void * aHandle, stlErrorStack * aErrorStack );
stlStatus zldDiagClear( SQLSMALLINT aHandleType, void * aHandle, stlErrorStack * aErrorStack );
/* With no status and no error stack, this setter cannot tell its caller that anything failed. */
void      zldDiagSetRetCode( SQLSMALLINT aHandleType, void * aHandle, SQLRETURN aReturnCode );
/* Works on the area itself rather than on a handle, so a caller holding only a handle first gets
   the area from zldDiagGetArea. */
void      zldDiagSetRowCount( zldDiag * aDiag, stlInt64 aRowCount );
void      zldDiagSetCursorRowCount( zldDiag * aDiag, stlInt64 aCursorRowCount );
void      zldDiagSetDynamicFunctionCode( zldDiag * aDiag, stlInt32 aStatementKind );

/* No SQLSTATE or message is passed: the error details can come only from aErrorStack, and the row
   and column numbers add the position to them. */
stlStatus zldDiagAdds( SQLSMALLINT     aHandleType,
                       void          * aHandle,
                       stlInt64        aRowNumber,
                       stlInt32        aColumnNumber,
                       stlErrorStack * aErrorStack );

zldDiagRec * zldDiagFindRec( zldDiag * aDiag, stlInt32 aRecNumber );

/* An ODBC SQLSTATE has five characters, so a terminated one needs room for 6 SQLCHARs. No length
   is passed for aSqlState; aBufferLength belongs to the message text. */
stlStatus zldDiagGetRec( zldDiag     * aDiag,
                         SQLSMALLINT   aRecNumber,
                         SQLCHAR     * aSqlState,
                         SQLINTEGER  * aNativeError,
                         SQLCHAR     * aMessageText,
                         SQLSMALLINT   aBufferLength,
                         SQLSMALLINT * aTextLength );

/* aDiagIdentifier decides what aDiagInfoPtr must point to. In ODBC, SQL_DIAG_NUMBER needs a
   SQLINTEGER, SQL_DIAG_ROW_COUNT a SQLLEN and SQL_DIAG_SQLSTATE a character buffer. */
stlStatus zldDiagGetField( zldDiag     * aDiag,
                           SQLSMALLINT   aRecNumber,
                           SQLSMALLINT   aDiagIdentifier,
                           SQLPOINTER    aDiagInfoPtr,
                           SQLSMALLINT   aBufferLength,
                           SQLSMALLINT * aStringLength );

/* ODBC counts the buffer length in characters for SQLGetDiagRecW but in bytes for
   SQLGetDiagFieldW. With 2-byte SQLWCHARs, a 20-byte buffer is 10 in the first and 20 in the
   second, so keep the units apart when passing lengths on. */
stlStatus zldDiagGetRecW( zldDiag           * aDiag,
                          SQLSMALLINT         aRecNumber,
                          dtlCharacterSetID   aCharacterSet,
                          SQLWCHAR          * aSqlState,
                          SQLINTEGER        * aNativeError,
                          SQLWCHAR          * aMessageText,
                          SQLSMALLINT         aBufferLength,
                          SQLSMALLINT       * aTextLength,
                          stlErrorStack     * aErrorStack );
stlStatus zldDiagGetFieldW( zldDiag           * aDiag,
                            SQLSMALLINT         aRecNumber,
                            dtlCharacterSetID   aCharacterSet,
                            SQLSMALLINT         aDiagIdentifier,
                            SQLPOINTER          aDiagInfoPtr,
                            SQLSMALLINT         aBufferLength,
                            SQLSMALLINT       * aStringLength,
                            stlErrorStack     * aErrorStack );
/* The distinction matters because buffer and string lengths have meaning for text fields, while
   integer fields have a fixed size. */
stlBool   zldDiagIsTextField( SQLSMALLINT aDiagIdentifier );

/*
 * Descriptors
 */
void      zldDescInit( zlsStmt * aStmt, zldDesc * aDesc, stlInt16 aDescType );
stlStatus zldDescFindRec( zldDesc * aDesc, stlInt32 aPosition, zldDescRec ** aRec );
/* The record comes back through aRec, since the return value is taken by the status. */
stlStatus zldDescAllocRec( zldDesc        * aDesc,
                           stlInt32         aPosition,
                           zldDescRec    ** aRec,
                           stlErrorStack  * aErrorStack );
/* Takes a number of records, not the position of one as the two functions above do. */
stlStatus zldDescReallocRec( zldDesc * aDesc, stlInt32 aCount, stlErrorStack * aErrorStack );
/* Unlike zldDescFini, this can report a failure through its status and the error stack. */
stlStatus zldDescFreeRecs( zldDesc * aDesc, stlErrorStack * aErrorStack );
/* Frees the records and the spare ones: the descriptor is not used again. */
void      zldDescFini( zldDesc * aDesc );
/* Gives back the dynamic buffers of a parameter record's value blocks (long inputs, the output value). */
void      zldDescFreeLongInValues( zlsStmt * aStmt, zldDescRec * aRec );
void      zldDescFreeParamValues( zlsStmt * aStmt, zldDescRec * aRec );
void      zldDescResetConversions( zldDescRec * aRec );

/* aSubType matters for datetime and interval types, where the verbose type alone is ambiguous:
   ODBC describes a date as SQL_DATETIME with subtype SQL_CODE_DATE. */
stlStatus zldDescGetRec( zldDesc       * aDesc,
                         SQLSMALLINT     aRecNumber,
                         SQLCHAR       * aName,
                         SQLSMALLINT     aBufferLength,
                         SQLSMALLINT   * aStringLength,
                         SQLSMALLINT   * aType,
                         SQLSMALLINT   * aSubType,
                         SQLLEN        * aLength,
                         SQLSMALLINT   * aPrecision,
                         SQLSMALLINT   * aScale,
                         SQLSMALLINT   * aNullable,
                         stlErrorStack * aErrorStack );
/* aStringLength is an input here, unlike in zldDescGetRec. ODBC treats it, aDataPtr and aIndicator
   as deferred addresses, used at fetch or execute time, so the application's memory must outlive
   this call. */
stlStatus zldDescSetRec( zldDesc       * aDesc,
                         SQLSMALLINT     aRecNumber,
                         SQLSMALLINT     aType,
                         SQLSMALLINT     aSubType,
                         SQLLEN          aLength,
                         SQLSMALLINT     aPrecision,
                         SQLSMALLINT     aScale,
                         SQLPOINTER      aDataPtr,
                         SQLLEN        * aStringLength,
                         SQLLEN        * aIndicator,
                         stlErrorStack * aErrorStack );
/* Lengths are SQLINTEGER here but SQLSMALLINT in zldDiagGetField, so one length variable cannot
   serve both. */
stlStatus zldDescGetField( zldDesc       * aDesc,
                           SQLSMALLINT     aRecNumber,
                           SQLSMALLINT     aFieldIdentifier,
                           SQLPOINTER      aValuePtr,
                           SQLINTEGER      aBufferLength,
                           SQLINTEGER    * aStringLength,
                           stlErrorStack * aErrorStack );
/* By ODBC convention an integer field travels inside aValuePtr itself: a SQL_DESC_COUNT of 3
   arrives as the pointer value 3 and must not be dereferenced. */
stlStatus zldDescSetField( zldDesc       * aDesc,
                           SQLSMALLINT     aRecNumber,
                           SQLSMALLINT     aFieldIdentifier,
                           SQLPOINTER      aValuePtr,
                           SQLINTEGER      aBufferLength,
                           stlErrorStack * aErrorStack );
stlStatus zldDescCheckConsistency( zldDesc * aDesc, zldDescRec * aRec, stlErrorStack * aErrorStack );
/* In ODBC terms a date has type SQL_DATETIME (9), concise type SQL_TYPE_DATE (91) and code
   SQL_CODE_DATE (1), whereas for an integer both types are SQL_INTEGER (4). */
stlStatus zldDescGetSqlType( dtlDataType      aDataType,
                             stlInt64         aScale,
                             stlInt32         aIntervalIndicator,
                             stlInt16       * aType,
                             stlInt16       * aConciseType,
                             stlInt16       * aIntervalCode,
                             stlErrorStack  * aErrorStack );
/* Returns nothing, so an unsuitable C type cannot be reported from here. */
void      zldDescSetTargetType( zlsStmt     * aStmt,
                                zldDescRec  * aRec,
                                SQLSMALLINT   aCType,
                                SQLLEN        aBufferLength );
/* For a DECIMAL(10,2) parameter, ODBC passes 10 as the column size and 2 as the decimal digits. */
stlStatus zldDescSetParameterType( zldDescRec    * aIpdRec,
                                   SQLSMALLINT     aSqlType,
                                   SQLULEN         aColumnSize,
                                   SQLSMALLINT     aDecimalDigits,
                                   stlBool         aFixedLength,
                                   stlErrorStack * aErrorStack );
stlStatus zldDescBuildResult( zlsStmt * aStmt, stlBool aFlag, stlErrorStack * aErrorStack );

/* Where a field may be set: not on this descriptor type, yes, or nowhere. */
#define ZLD_SET_NO        0
#define ZLD_SET_YES       1
/* Also nonzero, so compare a class with ZLD_SET_YES rather than testing it as a boolean. */
#define ZLD_SET_READ_ONLY 2

/* The class depends on the descriptor's type as well as the field. aIsKnown separately reports
   whether the identifier is recognised, so read it before relying on the class. */
stlInt8 zldDescGetSetClass( zldDesc * aDesc, SQLSMALLINT aFieldIdentifier, stlBool * aIsKnown );
stlBool zldDescIsTextField( SQLSMALLINT aFieldIdentifier );
/* Header fields such as SQL_DESC_COUNT belong to the whole descriptor, so no record has to be
   found for them, while SQL_DESC_NAME needs one. */
stlBool zldDescIsHeaderField( SQLSMALLINT aFieldIdentifier );

#endif /* _ZLD_H_ */
