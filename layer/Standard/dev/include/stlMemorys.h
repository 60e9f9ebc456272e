/*
 * stlMemorys.h
 */
#ifndef _STL_MEMORYS_H_
#define _STL_MEMORYS_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_MEMORYS_H_ */
