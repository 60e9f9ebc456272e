/*
 * stlTime.h
 */
#ifndef _STL_TIME_H_
#define _STL_TIME_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_TIME_H_ */
