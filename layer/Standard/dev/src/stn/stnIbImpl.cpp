/*
 * stnIbImpl.cpp: binding of the InfiniBand shim library into the
 * process-wide function table.
 *
 * The table is filled on the first use of the InfiniBand kind and never
 * emptied; the library is never closed.  A binding that fails leaves the
 * slots it filled and is tried again, from the first name, by the next
 * operation that finds its slot empty.
 */
#include <pthread.h>
#include <stnIb.h>

void * gIbCallback[STN_IB_SLOT_COUNT];

const stlChar * gStnIbLibraryName = STN_IB_LIBRARY_NAME;

namespace
{

#define STN_IB_SYMBOL_BUFFER_SIZE  32

#define STN_IB_SLOT_NAME( aName )  #aName,
constexpr const stlChar * STN_IB_SLOT_NAMES[STN_IB_SLOT_COUNT] =
{
    STN_IB_SLOTS( STN_IB_SLOT_NAME )
};
#undef STN_IB_SLOT_NAME

/* The three send names are looked up before the two read names. */
constexpr stlInt32 STN_IB_LOOKUP_ORDER_SWAP_FIRST = STN_IB_SLOT_stnRRead;

stlInt32 stnIbLookupSlot( stlInt32 aStep )
{
    if( ( aStep >= STN_IB_LOOKUP_ORDER_SWAP_FIRST ) && ( aStep < STN_IB_LOOKUP_ORDER_SWAP_FIRST + 3 ) )
    {
        return aStep + 2;    /* stnRSend, stnRSendTo, stnRSendMsg */
    }
    if( ( aStep >= STN_IB_LOOKUP_ORDER_SWAP_FIRST + 3 ) && ( aStep < STN_IB_LOOKUP_ORDER_SWAP_FIRST + 5 ) )
    {
        return aStep - 3;    /* stnRRead, stnRReadV */
    }
    return aStep;
}

/* Two threads that need the table at once bind it one after the other. */
pthread_mutex_t gStnIbBindLock = PTHREAD_MUTEX_INITIALIZER;

}  // namespace

stlStatus stnIbInitCallback( stlErrorStack * aErrorStack )
{
    stlDsoHandle    sLibrary = NULL;
    stlDsoSymHandle sSymbol  = NULL;
    stlChar         sName[STN_IB_SYMBOL_BUFFER_SIZE];
    stlInt32        sStep;
    stlInt32        sSlot;
    stlBool         sLocked  = STL_FALSE;

    (void)pthread_mutex_lock( &gStnIbBindLock );
    sLocked = STL_TRUE;

    STL_TRY( stlOpenLibrary( gStnIbLibraryName, &sLibrary, aErrorStack ) == STL_SUCCESS );

    for( sStep = 0; sStep < STN_IB_SLOT_COUNT; sStep++ )
    {
        sSlot = stnIbLookupSlot( sStep );
        (void)stlSnprintf( sName, sizeof( sName ), "%s", STN_IB_SLOT_NAMES[sSlot] );
        STL_TRY( stlGetSymbol( sLibrary, sName, &sSymbol, aErrorStack ) == STL_SUCCESS );
        __atomic_store_n( &gIbCallback[sSlot], sSymbol, __ATOMIC_RELEASE );
    }

    sLocked = STL_FALSE;
    (void)pthread_mutex_unlock( &gStnIbBindLock );

    return STL_SUCCESS;

    STL_FINISH;

    if( sLocked == STL_TRUE )
    {
        (void)pthread_mutex_unlock( &gStnIbBindLock );
    }

    return STL_FAILURE;
}

stlStatus stnIbGetFunc( stnIbSlot aSlot, void ** aFunc, stlErrorStack * aErrorStack )
{
    void * sFunc = __atomic_load_n( &gIbCallback[aSlot], __ATOMIC_ACQUIRE );

    if( sFunc == NULL )
    {
        STL_TRY( stnIbInitCallback( aErrorStack ) == STL_SUCCESS );
        sFunc = __atomic_load_n( &gIbCallback[aSlot], __ATOMIC_ACQUIRE );
    }

    *aFunc = sFunc;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
