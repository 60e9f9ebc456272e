/*
 * benchstop: asks a running TPC-C benchmark driver to shut down by raising
 * the flag the driver watches in its System V shared-memory segment.
 * Arguments are ignored.
 */

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/ipc.h>
#include <sys/shm.h>

#define BENCH_SHM_KEY           ( (key_t)1234 )
/* Readable and writable by all: the driver may run under another user. */
#define BENCH_SHM_MODE          0666
#define BENCH_SHUTDOWN_REQUEST  1

/* The driver's segment; only the shutdown flag is ours to touch. */
typedef struct BenchShmArea
{
    char         mDriverHead[8];
    std::int32_t mShutdownFlag;
    char         mDriverTail[64];
} BenchShmArea;

static_assert( sizeof( BenchShmArea ) == 76 );
static_assert( offsetof( BenchShmArea, mShutdownFlag ) == 8 );

static const char * const BENCH_BANNER =
    "*******************************\n"
    "*** set shutdown flag => ok ***\n"
    "*******************************\n";

int main( int aArgc, char * aArgv[] )
{
    int            sShmId;
    void         * sAddr;
    BenchShmArea * sArea;

    (void)aArgc;
    (void)aArgv;

    /* With no driver running this creates a zero-filled segment, so the
     * flag stays raised for the next driver to find. */
    sShmId = shmget( BENCH_SHM_KEY, sizeof( BenchShmArea ), IPC_CREAT | BENCH_SHM_MODE );
    if( sShmId == -1 )
    {
        fputs( "shmget error\n", stderr );
        return 1;
    }

    sAddr = shmat( sShmId, NULL, 0 );
    if( sAddr == (void *)-1 )
    {
        fputs( "shmat error\n", stderr );
        return 1;
    }

    /* The driver polls the flag from another process while we write it. */
    sArea = static_cast<BenchShmArea *>( sAddr );
    std::atomic_ref<std::int32_t>( sArea->mShutdownFlag ).store( BENCH_SHUTDOWN_REQUEST );

    /* The flag is set either way; a failed detach changes nothing. */
    (void)shmdt( sAddr );

    fputs( BENCH_BANNER, stdout );

    return 0;
}
