/*
 * zllXa.h: the XA switch's lookup of "my connection".
 */
#ifndef _ZLL_XA_H_
#define _ZLL_XA_H_ 1

#include <zlDef.h>

/* The connection xa_open made for the calling thread (and *aRmId unless it is NULL); NULL when none. */
stlStatus zllFindMyDbc( zlcDbc ** aDbc, const stlInt32 * aRmId, stlErrorStack * aErrorStack );

#endif /* _ZLL_XA_H_ */
