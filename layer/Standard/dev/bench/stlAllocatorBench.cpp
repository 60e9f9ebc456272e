/*
 * Region and dynamic allocators against malloc/free, on the same sizes and
 * the same orders of allocation and release.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include <stl.h>

namespace
{

constexpr stlInt32 BATCH = 1024;

/* Small request sizes, the kind a command's scratch memory asks for. */
const std::vector<stlInt32> & smallSizes()
{
    static const std::vector<stlInt32> sSizes = []()
    {
        std::vector<stlInt32> sResult( BATCH );
        std::mt19937 sRandom( 7 );
        for( stlInt32 & sSize : sResult )
        {
            sSize = 8 + (stlInt32)( sRandom() % 121 );   /* 8 to 128 bytes */
        }
        return sResult;
    }();
    return sSizes;
}

/* Mixed sizes for blocks that are freed one by one: 16 to 1024 bytes. */
const std::vector<stlInt32> & mixedSizes()
{
    static const std::vector<stlInt32> sSizes = []()
    {
        std::vector<stlInt32> sResult( BATCH );
        std::mt19937 sRandom( 11 );
        for( stlInt32 & sSize : sResult )
        {
            sSize = 16 + (stlInt32)( sRandom() % 1009 );
        }
        return sResult;
    }();
    return sSizes;
}

/* A fixed shuffled order of release for a batch. */
const std::vector<stlInt32> & shuffledOrder( stlInt32 aCount )
{
    static std::vector<stlInt32> sOrder;
    if( (stlInt32)sOrder.size() != aCount )
    {
        sOrder.resize( aCount );
        for( stlInt32 i = 0; i < aCount; i++ )
        {
            sOrder[i] = i;
        }
        std::shuffle( sOrder.begin(), sOrder.end(), std::mt19937( 13 ) );
    }
    return sOrder;
}

/*
 * The caller's array of block addresses, at a chosen offset in a page.
 * Stores into it can stall later loads of allocator data that share their low
 * 12 address bits (4K aliasing), and which offsets collide depends on the
 * layout of the process; the short batches therefore run at two offsets,
 * so that neither side is flattered or wronged by where the heap happened
 * to put the array.  Both sides of a comparison use the same array.
 */
class PointerArray
{
public:
    PointerArray( stlInt32 aCount, stlInt32 aPageOffset )
        : mStorage( (stlChar *)aligned_alloc( 4096, 4096 + STL_ALIGN( aCount * 8, 4096 ) ) )
    {
        mPointers = (void **)( mStorage + aPageOffset );
    }

    ~PointerArray()
    {
        free( mStorage );
    }

    void *& operator[]( stlInt32 aIndex ) { return mPointers[aIndex]; }

private:
    stlChar  * mStorage;
    void    ** mPointers;
};

/*
 * Region: a batch of small blocks, then a restore to the mark taken before
 * it (what a command does), against malloc of the batch and free of each.
 */
void BM_RegionSmallBatch( benchmark::State & aState )
{
    const std::vector<stlInt32> & sSizes = smallSizes();
    stlRegionMem  sRegion;
    stlRegionMark sMark;
    stlErrorStack sErrorStack;
    void        * sAddr;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( stlCreateRegionAllocator( &sRegion, 1048576, 8192, &sErrorStack ) != STL_SUCCESS )
    {
        aState.SkipWithError( "region creation failed" );
        return;
    }

    for( auto _ : aState )
    {
        STL_IGNORE( stlMarkRegionMem( &sRegion, &sMark ) );
        for( stlInt32 sSize : sSizes )
        {
            STL_IGNORE( stlAllocRegionMem( &sRegion, sSize, &sAddr, &sErrorStack ) );
            benchmark::DoNotOptimize( sAddr );
        }
        STL_IGNORE( stlRestoreRegionMem( &sRegion, &sMark, STL_FALSE ) );
        benchmark::ClobberMemory();
    }

    aState.SetItemsProcessed( aState.iterations() * (stlInt64)sSizes.size() );
    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
}
BENCHMARK( BM_RegionSmallBatch );

void BM_MallocSmallBatch( benchmark::State & aState )
{
    const std::vector<stlInt32> & sSizes = smallSizes();
    std::vector<void *> sBlocks( sSizes.size() );

    for( auto _ : aState )
    {
        for( size_t i = 0; i < sSizes.size(); i++ )
        {
            sBlocks[i] = malloc( sSizes[i] );
            benchmark::DoNotOptimize( sBlocks[i] );
        }
        for( void * sBlock : sBlocks )
        {
            free( sBlock );
        }
        benchmark::ClobberMemory();
    }

    aState.SetItemsProcessed( aState.iterations() * (stlInt64)sSizes.size() );
}
BENCHMARK( BM_MallocSmallBatch );

/*
 * Dynamic allocator against malloc/free, in three patterns: a block freed
 * right after it is taken, a batch freed in the order of allocation, and a
 * batch freed in a shuffled order.
 */
stlStatus createDynamic( stlDynamicAllocator * aAllocator, stlErrorStack * aErrorStack )
{
    return stlCreateDynamicAllocator( aAllocator, 1048576, 8192, aErrorStack );
}

void BM_DynamicAllocFree( benchmark::State & aState )
{
    const std::vector<stlInt32> & sSizes = mixedSizes();
    stlDynamicAllocator sAllocator;
    stlErrorStack sErrorStack;
    void * sAddr;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( createDynamic( &sAllocator, &sErrorStack ) != STL_SUCCESS )
    {
        aState.SkipWithError( "allocator creation failed" );
        return;
    }

    for( auto _ : aState )
    {
        for( stlInt32 sSize : sSizes )
        {
            STL_IGNORE( stlAllocDynamicMem( &sAllocator, sSize, &sAddr, &sErrorStack ) );
            benchmark::DoNotOptimize( sAddr );
            STL_IGNORE( stlFreeDynamicMem( &sAllocator, sAddr ) );
        }
    }

    aState.SetItemsProcessed( aState.iterations() * (stlInt64)sSizes.size() );
    STL_IGNORE( stlDestroyDynamicAllocator( &sAllocator, &sErrorStack ) );
}
BENCHMARK( BM_DynamicAllocFree );

void BM_MallocAllocFree( benchmark::State & aState )
{
    const std::vector<stlInt32> & sSizes = mixedSizes();
    void * sAddr;

    for( auto _ : aState )
    {
        for( stlInt32 sSize : sSizes )
        {
            sAddr = malloc( sSize );
            benchmark::DoNotOptimize( sAddr );
            free( sAddr );
        }
    }

    aState.SetItemsProcessed( aState.iterations() * (stlInt64)sSizes.size() );
}
BENCHMARK( BM_MallocAllocFree );

template <bool SHUFFLED>
void BM_DynamicBatch( benchmark::State & aState )
{
    const std::vector<stlInt32> & sSizes = mixedSizes();
    const stlInt32 sCount = (stlInt32)aState.range( 0 );
    const std::vector<stlInt32> & sOrder = shuffledOrder( sCount );
    PointerArray sBlocks( sCount, (stlInt32)aState.range( 1 ) );
    stlDynamicAllocator sAllocator;
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( createDynamic( &sAllocator, &sErrorStack ) != STL_SUCCESS )
    {
        aState.SkipWithError( "allocator creation failed" );
        return;
    }

    for( auto _ : aState )
    {
        for( stlInt32 i = 0; i < sCount; i++ )
        {
            STL_IGNORE( stlAllocDynamicMem( &sAllocator, sSizes[i], &sBlocks[i], &sErrorStack ) );
            benchmark::DoNotOptimize( sBlocks[i] );
        }
        for( stlInt32 i = 0; i < sCount; i++ )
        {
            STL_IGNORE( stlFreeDynamicMem( &sAllocator, sBlocks[SHUFFLED ? sOrder[i] : i] ) );
        }
        benchmark::ClobberMemory();
    }

    aState.SetItemsProcessed( aState.iterations() * sCount );
    STL_IGNORE( stlDestroyDynamicAllocator( &sAllocator, &sErrorStack ) );
}

template <bool SHUFFLED>
void BM_MallocBatch( benchmark::State & aState )
{
    const std::vector<stlInt32> & sSizes = mixedSizes();
    const stlInt32 sCount = (stlInt32)aState.range( 0 );
    const std::vector<stlInt32> & sOrder = shuffledOrder( sCount );
    PointerArray sBlocks( sCount, (stlInt32)aState.range( 1 ) );

    for( auto _ : aState )
    {
        for( stlInt32 i = 0; i < sCount; i++ )
        {
            sBlocks[i] = malloc( sSizes[i] );
            benchmark::DoNotOptimize( sBlocks[i] );
        }
        for( stlInt32 i = 0; i < sCount; i++ )
        {
            free( sBlocks[SHUFFLED ? sOrder[i] : i] );
        }
        benchmark::ClobberMemory();
    }

    aState.SetItemsProcessed( aState.iterations() * sCount );
}

/* batch size, page offset of the address array */
#define BATCH_ARGS  Args( { 64, 2048 } )->Args( { 64, 0 } )->Args( { 1024, 2048 } )

BENCHMARK_TEMPLATE( BM_DynamicBatch, false )->BATCH_ARGS;
BENCHMARK_TEMPLATE( BM_MallocBatch, false )->BATCH_ARGS;
BENCHMARK_TEMPLATE( BM_DynamicBatch, true )->BATCH_ARGS;
BENCHMARK_TEMPLATE( BM_MallocBatch, true )->BATCH_ARGS;

/*
 * Steady churn: a working set of live blocks in which each step frees one
 * block chosen at random and takes a new one of another size in its place.
 */
constexpr stlInt32 CHURN_LIVE = 256;

const std::vector<stlInt32> & churnSlots()
{
    static const std::vector<stlInt32> sSlots = []()
    {
        std::vector<stlInt32> sResult( BATCH );
        std::mt19937 sRandom( 17 );
        for( stlInt32 & sSlot : sResult )
        {
            sSlot = (stlInt32)( sRandom() % CHURN_LIVE );
        }
        return sResult;
    }();
    return sSlots;
}

void BM_DynamicChurn( benchmark::State & aState )
{
    const std::vector<stlInt32> & sSizes = mixedSizes();
    const std::vector<stlInt32> & sSlots = churnSlots();
    PointerArray sLive( CHURN_LIVE, 2048 );
    stlDynamicAllocator sAllocator;
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( createDynamic( &sAllocator, &sErrorStack ) != STL_SUCCESS )
    {
        aState.SkipWithError( "allocator creation failed" );
        return;
    }
    for( stlInt32 i = 0; i < CHURN_LIVE; i++ )
    {
        STL_IGNORE( stlAllocDynamicMem( &sAllocator, sSizes[i], &sLive[i], &sErrorStack ) );
    }

    for( auto _ : aState )
    {
        for( stlInt32 i = 0; i < BATCH; i++ )
        {
            stlInt32 sSlot = sSlots[i];
            STL_IGNORE( stlFreeDynamicMem( &sAllocator, sLive[sSlot] ) );
            STL_IGNORE( stlAllocDynamicMem( &sAllocator, sSizes[i], &sLive[sSlot], &sErrorStack ) );
            benchmark::DoNotOptimize( sLive[sSlot] );
        }
    }

    aState.SetItemsProcessed( aState.iterations() * BATCH );
    STL_IGNORE( stlDestroyDynamicAllocator( &sAllocator, &sErrorStack ) );
}
BENCHMARK( BM_DynamicChurn );

void BM_MallocChurn( benchmark::State & aState )
{
    const std::vector<stlInt32> & sSizes = mixedSizes();
    const std::vector<stlInt32> & sSlots = churnSlots();
    PointerArray sLive( CHURN_LIVE, 2048 );

    for( stlInt32 i = 0; i < CHURN_LIVE; i++ )
    {
        sLive[i] = malloc( sSizes[i] );
    }

    for( auto _ : aState )
    {
        for( stlInt32 i = 0; i < BATCH; i++ )
        {
            stlInt32 sSlot = sSlots[i];
            free( sLive[sSlot] );
            sLive[sSlot] = malloc( sSizes[i] );
            benchmark::DoNotOptimize( sLive[sSlot] );
        }
    }

    aState.SetItemsProcessed( aState.iterations() * BATCH );
    for( stlInt32 i = 0; i < CHURN_LIVE; i++ )
    {
        free( sLive[i] );
    }
}
BENCHMARK( BM_MallocChurn );

} // namespace
