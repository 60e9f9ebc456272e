/*
 * stlThreadProc.h
 */
#ifndef _STL_THREAD_PROC_H_
#define _STL_THREAD_PROC_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_THREAD_PROC_H_ */
