/*
 * zlcd.h: reading a statement's result description from the server.
 */
#ifndef _ZLCD_H_
#define _ZLCD_H_ 1

#include <zlDef.h>

stlStatus zlcdDescBuildResult( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );

#endif /* _ZLCD_H_ */
