/*
 * zlcx.h: the exchange of one execution with the server: its messages of
 * at most 1000 parameter rows, their results read back in order, the
 * first rows of the prefetch cache and the autocommit commit.
 */
#ifndef _ZLCX_H_
#define _ZLCX_H_ 1

#include <zlDef.h>

stlStatus zlcxExecDirect( zlcDbc        * aDbc,
                          zlsStmt       * aStmt,
                          stlChar       * aSql,
                          stlInt8       * aHasResultSet,
                          stlInt8       * aWithoutHold,
                          stlInt8       * aUpdatable,
                          stlInt32      * aSensitivity,
                          stlInt64      * aRowCount,
                          stlBool       * aWithInfo,
                          stlErrorStack * aErrorStack );
stlStatus zlcxExecute( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlInt8       * aHasResultSet,
                       stlInt64      * aRowCount,
                       stlBool       * aWithInfo,
                       stlErrorStack * aErrorStack );

stlStatus zlcxExecute4Imp( zlcDbc        * aDbc,
                           zlsStmt       * aStmt,
                           stlInt16        aValue16,
                           stlInt64        aValue64,
                           stlErrorStack * aErrorStack );

#endif /* _ZLCX_H_ */
