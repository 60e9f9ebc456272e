/*
 * stlCommMgr.h
 */
#ifndef _STL_COMM_MGR_H_
#define _STL_COMM_MGR_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_COMM_MGR_H_ */
