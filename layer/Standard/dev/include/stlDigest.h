/*
 * stlDigest.h
 */
#ifndef _STL_DIGEST_H_
#define _STL_DIGEST_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_DIGEST_H_ */
