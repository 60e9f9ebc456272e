/*
 * stsResource.cpp: resource limits and the processor count.
 */
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#include <sts.h>

namespace
{

/* Maps a failed getrlimit/setrlimit to the layer's codes. */
void stsPushLimitError( stlInt32        aErrNo,
                        const stlChar * aFunction,
                        const stlChar * aSystemCall,
                        stlErrorStack * aErrorStack )
{
    // The longest text formed here is the default one for a name such as stsGetResourceLimit, 65
    // characters and the terminator, so 128 bytes leave room for longer function names.
    stlChar sDetail[128];

    switch( aErrNo )
    {
        case EINVAL:
            stlSnprintf( sDetail, sizeof( sDetail ), "%s : invalid argument", aFunction );
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, sDetail, aErrorStack );
            break;
        case EPERM:
            stlSnprintf( sDetail, sizeof( sDetail ), "%s : Permission denied", aFunction );
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_ACCESS, sDetail, aErrorStack, aSystemCall );
            break;
        // EFAULT and whatever else is not matched above land here. The text is the same for all of
        // them, so the errno is recorded as well to keep them apart.
        default:
            stlSnprintf( sDetail,
                         sizeof( sDetail ),
                         "%s : points outside the accessible address space",
                         aFunction );
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, sDetail, aErrorStack );
            steSetSystemError( aErrNo, aFunction, aErrorStack );
            break;
    }
}

}  // namespace

// Reads both limits of one resource into aLimit, which stays untouched when the call fails.
stlStatus stsGetResourceLimit( stlInt32           aResource,
                               stlResourceLimit * aLimit,
                               stlErrorStack    * aErrorStack )
{
    struct rlimit sLimit;

    // The cast is needed because the C library declares the resource as an enumeration in C++, and
    // an integer does not convert to that by itself. An unknown number comes back as EINVAL.
    if( getrlimit( (__rlimit_resource_t)aResource, &sLimit ) != 0 )
    {
        stsPushLimitError( errno, "stsGetResourceLimit", "getrlimit", aErrorStack );
        return STL_FAILURE;
    }

    // RLIM_INFINITY has all bits set and passes through as the largest 64-bit value;
    // stsSetResourceLimit turns it back into "no limit".
    aLimit->mCurrent = (stlUInt64)sLimit.rlim_cur;
    aLimit->mMax     = (stlUInt64)sLimit.rlim_max;

    return STL_SUCCESS;
}

// Replaces the current and the maximum limit together, so a caller who wants to change one of them
// reads the pair with stsGetResourceLimit first. A current limit above the maximum fails with
// EINVAL, and raising the maximum without privilege with EPERM.
stlStatus stsSetResourceLimit( stlInt32                 aResource,
                               const stlResourceLimit * aLimit,
                               stlErrorStack          * aErrorStack )
{
    struct rlimit sLimit;

    sLimit.rlim_cur = (rlim_t)aLimit->mCurrent;
    sLimit.rlim_max = (rlim_t)aLimit->mMax;

    if( setrlimit( (__rlimit_resource_t)aResource, &sLimit ) != 0 )
    {
        stsPushLimitError( errno, "stsSetResourceLimit", "setrlimit", aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

stlStatus stsGetCpuInfo( stlInt64 * aCpuCount, stlErrorStack * aErrorStack )
{
    // Counts the processors that are online now, not those configured or those this process is
    // bound to.
    long sCount = sysconf( _SC_NPROCESSORS_ONLN );

    if( sCount < 0 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "stsGetCpuInfo : a queried option is not available",
                      aErrorStack );
        return STL_FAILURE;
    }

    *aCpuCount = sCount;

    return STL_SUCCESS;
}
