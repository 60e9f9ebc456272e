/*
 * stlAllocator.h
 */
#ifndef _STL_ALLOCATOR_H_
#define _STL_ALLOCATOR_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_ALLOCATOR_H_ */
