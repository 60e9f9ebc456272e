/*
 * stlSpinLock.h
 */
#ifndef _STL_SPIN_LOCK_H_
#define _STL_SPIN_LOCK_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_SPIN_LOCK_H_ */
