/*
 * stlEnv.h
 */
#ifndef _STL_ENV_H_
#define _STL_ENV_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_ENV_H_ */
