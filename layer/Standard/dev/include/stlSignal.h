/*
 * stlSignal.h
 */
#ifndef _STL_SIGNAL_H_
#define _STL_SIGNAL_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_SIGNAL_H_ */
