/*
 * zli.h: result columns (description, binding, bound-buffer addressing),
 * the result-column announcement of the TargetType result, and the
 * parameter side of an execution.
 */
#ifndef _ZLI_H_
#define _ZLI_H_ 1

#include <zlDef.h>

/*
 * Columns
 */
stlStatus zliDescribeCol( zlsStmt       * aStmt,
                          SQLUSMALLINT    aColumnNumber,
                          SQLCHAR       * aColumnName,
                          SQLSMALLINT     aBufferLength,
                          SQLSMALLINT   * aNameLength,
                          SQLSMALLINT   * aDataType,
                          SQLULEN       * aColumnSize,
                          SQLSMALLINT   * aDecimalDigits,
                          SQLSMALLINT   * aNullable,
                          stlBool       * aTruncated,
                          stlErrorStack * aErrorStack );

stlStatus zliBindCol( zlsStmt       * aStmt,
                      SQLUSMALLINT    aColumnNumber,
                      SQLSMALLINT     aTargetType,
                      SQLPOINTER      aTargetValuePtr,
                      SQLLEN          aBufferLength,
                      SQLLEN        * aStrLenOrIndPtr,
                      stlErrorStack * aErrorStack );

/* The bound buffers of row aRow (from 1) of a record; null when unbound. */
void   * zliGetDataBuffer( zldDesc * aDesc, zldDescRec * aRec, stlInt64 aRow );
SQLLEN * zliGetIndicatorBuffer( zldDesc * aDesc, zldDescRec * aRec, stlInt64 aRow );

/* Whether a TargetType argument names a C type SQLBindCol and SQLGetData take. */
stlBool zliIsBindableCType( SQLSMALLINT aTargetType );

/*
 * Result columns announced by a TargetType (15) or TargetTypeWithName (39)
 * result, indexed by the connection's USE_TARGETTYPE_WITH_NAME value.
 */
typedef stlStatus (*zlciWriteTargetTypeFunc)( cmlHandle     * aHandle,
                                              stlInt8         aControl,
                                              stlInt64        aStatementId,
                                              stlErrorStack * aErrorStack );
typedef stlStatus (*zlciReadTargetTypeFunc)( cmlHandle          * aHandle,
                                             stlBool            * aIsSkipped,
                                             stlInt8            * aIsChanged,
                                             stlInt32           * aColumnCount,
                                             cmlTargetTypeInfo ** aTargetTypes,
                                             stlErrorStack      * aErrorStack );
typedef stlStatus (*zlciBuildTargetTypeFunc)( zlsStmt           * aStmt,
                                              stlInt32            aColumnCount,
                                              cmlTargetTypeInfo * aTargetTypes,
                                              stlErrorStack     * aErrorStack );

extern const zlciWriteTargetTypeFunc gZlciWriteTargetTypeCommand[2];
extern const zlciReadTargetTypeFunc  gZlciReadTargetTypeCommand[2];
extern const zlciBuildTargetTypeFunc gZlciBuildTargetType[2];

/* The table index of a connection: 0 for command 15, 1 for command 39. */
stlInt32 zlciTargetTypeIndex( zlcDbc * aDbc );

stlStatus zlciBuildTargetType( zlsStmt           * aStmt,
                               stlInt32            aColumnCount,
                               cmlTargetTypeInfo * aTargetTypes,
                               stlErrorStack     * aErrorStack );
stlStatus zlciBuildTargetTypeWithName( zlsStmt           * aStmt,
                                       stlInt32            aColumnCount,
                                       cmlTargetTypeInfo * aTargetTypes,
                                       stlErrorStack     * aErrorStack );

/* Gives back the long-value buffers of the result columns' blocks. */
void zlciFreeColumnBlocks( zlsStmt * aStmt );

/*
 * Parameters of an execution (BindType, BindData, GetOutBindData).
 */
stlStatus zlciInitParameterBlock( zlsStmt * aStmt, stlInt32 * aCount, stlErrorStack * aErrorStack );
stlStatus zlciExecuteParameterType( zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlciExecuteParameterBlock( zlsStmt * aStmt, stlInt32 * aInCount, stlErrorStack * aErrorStack );
stlStatus zlciExecuteOutParameterBlock( zlsStmt * aStmt, stlBool aLastFlag, stlErrorStack * aErrorStack );
stlStatus zlciGetOutParameterBlock( zlsStmt * aStmt, stlBool * aAllIgnored, stlErrorStack * aErrorStack );
stlStatus zlciSetParameterComplete( zlsStmt * aStmt );

/* Row aRow's input values into position 0 of the blocks; aStatus is 0, 5 or 6. */
stlStatus zliSetParamValueIN( zlsStmt       * aStmt,
                              stlInt64        aRow,
                              stlInt16      * aStatus,
                              stlErrorStack * aErrorStack );
/* The output values into the application's buffers; aStatus as above. */
stlStatus zliSetParamValueOUT( zlsStmt       * aStmt,
                               stlInt64        aRow,
                               stlInt16      * aStatus,
                               stlErrorStack * aErrorStack );

#endif /* _ZLI_H_ */
