/*
 * zlct.h: ending a connection's transaction on the server.
 */
#ifndef _ZLCT_H_
#define _ZLCT_H_ 1

#include <zlDef.h>

stlStatus zlctEndTran( zlcDbc * aDbc, SQLSMALLINT aCompletionType, stlErrorStack * aErrorStack );

#endif /* _ZLCT_H_ */
