/*
 * stlUInt128.h
 */
#ifndef _STL_UINT_128_H_
#define _STL_UINT_128_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_UINT_128_H_ */
