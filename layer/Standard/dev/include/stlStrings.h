/*
 * stlStrings.h
 */
#ifndef _STL_STRINGS_H_
#define _STL_STRINGS_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_STRINGS_H_ */
