/*
 * stlIni.h
 */
#ifndef _STL_INI_H_
#define _STL_INI_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_INI_H_ */
