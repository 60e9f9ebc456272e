/*
 * sts.h: resource limits and the processor count.  No public entry: the
 * layer's own modules call these directly.
 */
#ifndef _STS_H_
#define _STS_H_ 1

#include <stl.h>

stlStatus stsGetResourceLimit( stlInt32           aResource,
                               stlResourceLimit * aLimit,
                               stlErrorStack    * aErrorStack );
stlStatus stsSetResourceLimit( stlInt32                 aResource,
                               const stlResourceLimit * aLimit,
                               stlErrorStack          * aErrorStack );
stlStatus stsGetCpuInfo( stlInt64 * aCpuCount, stlErrorStack * aErrorStack );

#endif /* _STS_H_ */
