/*
 * zls.h: statement handles: allocation, release, closing and resetting,
 * and statement attributes.
 */
#ifndef _ZLS_H_
#define _ZLS_H_ 1

#include <zlDef.h>

stlStatus zlsAlloc( zlcDbc * aDbc, zlsStmt ** aStmt, stlErrorStack * aErrorStack );
stlStatus zlsFree( zlsStmt * aStmt, stlBool aSkipServer, stlErrorStack * aErrorStack );
stlStatus zlsClear( zlsStmt * aStmt, SQLUSMALLINT aOption, stlErrorStack * aErrorStack );

stlStatus zlsSetAttr( zlsStmt       * aStmt,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aStringLength,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack );
stlStatus zlsGetAttr( zlsStmt       * aStmt,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aBufferLength,
                      SQLINTEGER    * aStringLength,
                      stlErrorStack * aErrorStack );

stlStatus zlsGetAttrW( zlsStmt       * aStmt,
                       SQLINTEGER      aAttribute,
                       SQLPOINTER      aValue,
                       SQLINTEGER      aBufferLength,
                       SQLINTEGER    * aStringLength,
                       stlErrorStack * aErrorStack );

/* Re-establishes a statement on the session a failover has just opened. */
stlStatus zlsFailover( zlsStmt * aStmt, stlErrorStack * aErrorStack );

/* Whether any statement of the connection has an open cursor (states 5 to 7). */
stlBool zlsHasOpenCursor( zlcDbc * aDbc );

#endif /* _ZLS_H_ */
