/*
 * stlGetOpt.h
 */
#ifndef _STL_GET_OPT_H_
#define _STL_GET_OPT_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_GET_OPT_H_ */
