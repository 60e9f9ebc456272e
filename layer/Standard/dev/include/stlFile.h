/*
 * stlFile.h
 */
#ifndef _STL_FILE_H_
#define _STL_FILE_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_FILE_H_ */
