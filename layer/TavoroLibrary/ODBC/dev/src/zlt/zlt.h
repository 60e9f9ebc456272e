/*
 * zlt.h: ending a connection's transaction.
 */
#ifndef _ZLT_H_
#define _ZLT_H_ 1

#include <zlDef.h>

stlStatus zltEndTran( zlcDbc * aDbc, SQLSMALLINT aCompletionType, stlErrorStack * aErrorStack );

#endif /* _ZLT_H_ */
