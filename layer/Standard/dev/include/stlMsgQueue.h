/*
 * stlMsgQueue.h
 */
#ifndef _STL_MSG_QUEUE_H_
#define _STL_MSG_QUEUE_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_MSG_QUEUE_H_ */
