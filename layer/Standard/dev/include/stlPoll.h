/*
 * stlPoll.h
 */
#ifndef _STL_POLL_H_
#define _STL_POLL_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_POLL_H_ */
