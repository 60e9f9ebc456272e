/*
 * stlNetworkIo.h
 */
#ifndef _STL_NETWORK_IO_H_
#define _STL_NETWORK_IO_H_ 1

#include <stlDef.h>
#include <stlError.h>

#endif /* _STL_NETWORK_IO_H_ */
