/*
 * zll.h: the ODBC driver's public interface: the ODBC 3.52 entry points
 * (declared by the ODBC headers) and the driver's own extensions.
 */
#ifndef _ZLL_H_
#define _ZLL_H_ 1

#include <zllExtension.h>

#endif /* _ZLL_H_ */
