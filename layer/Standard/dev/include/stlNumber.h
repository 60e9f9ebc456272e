/*
 * stlNumber.h
 */
#ifndef _STL_NUMBER_H_
#define _STL_NUMBER_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_NUMBER_H_ */
