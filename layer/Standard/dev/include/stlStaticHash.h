/*
 * stlStaticHash.h
 */
#ifndef _STL_STATIC_HASH_H_
#define _STL_STATIC_HASH_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_STATIC_HASH_H_ */
