/*
 * zlr.h: closing cursors.
 */
#ifndef _ZLR_H_
#define _ZLR_H_ 1

#include <zlDef.h>

stlStatus zlrClose( zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlcrClose( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlrCloseWithoutHold( zlcDbc * aDbc, stlErrorStack * aErrorStack );

#endif /* _ZLR_H_ */
