/*
 * zli.h: result columns (description, binding, bound-buffer addressing)
 * and the values of a parameter row (the exchanges are zlci's).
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
