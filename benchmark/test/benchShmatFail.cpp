/* Stands in for shmat() and refuses every attach, as a denied one would. */

#include <cerrno>
#include <sys/shm.h>

extern "C" void * shmat( int aShmId, const void * aAddr, int aFlag ) noexcept
{
    (void)aShmId;
    (void)aAddr;
    (void)aFlag;
    errno = EACCES;
    return (void *)-1;
}
