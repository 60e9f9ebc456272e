/*
 * stlInitialize.h
 */
#ifndef _STL_INITIALIZE_H_
#define _STL_INITIALIZE_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_INITIALIZE_H_ */
