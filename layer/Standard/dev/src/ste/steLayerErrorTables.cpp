/*
 * steLayerErrorTables.cpp: the table of tables and the bounded row lookup.
 */
#include <array>
#include <stlError.h>
#include <steErrorTables.h>

/*
 * Slot = layer - 10.  Layer 10 (no error) and layer 20 (user-defined
 * errors) have no table.  Each table is defined in a file of its own.
 */
const stlErrorRecord * const gLayerErrorTables[STL_ERROR_LAYER_COUNT] =
{
    NULL,                               /* 10 no error */
    gSteStandardErrorTable,             /* 11 */
    gSteDataTypeErrorTable,             /* 12 */
    gSteKernelErrorTable,               /* 13 */
    gSteStorageManagerErrorTable,       /* 14 */
    gSteExecutionLibraryErrorTable,     /* 15 */
    gSteSqlProcessorErrorTable,         /* 16 */
    gStePsmProcessorErrorTable,         /* 17 */
    gSteSessionErrorTable,              /* 18 */
    gSteOdbcErrorTable,                 /* 19 */
    NULL,                               /* 20 user-defined */
    gSteJdbcErrorTable,                 /* 21 */
    NULL,                               /* 22 */
    gSteEmbededSqlErrorTable,           /* 23 */
    gSteCommunicationErrorTable,        /* 24 */
    gSteServerLibraryErrorTable,        /* 25 */
    NULL,                               /* 26 */
    NULL,                               /* 27 */
    NULL,                               /* 28 */
    NULL,                               /* 29 */
    NULL,                               /* 30 */
    NULL,                               /* 31 */
    NULL,                               /* 32 */
    NULL,                               /* 33 */
    NULL,                               /* 34 */
    NULL,                               /* 35 */
    NULL,                               /* 36 */
    NULL,                               /* 37 */
    NULL,                               /* 38 */
    NULL,                               /* 39 */
    gSteVelSqlErrorTable,               /* 40 */
    gSteVelPecErrorTable,               /* 41 */
    gSteVelLoaderErrorTable,            /* 42 */
    NULL,                               /* 43 */
    gSteVelMasterErrorTable,            /* 44 */
    gSteVelListenerErrorTable,          /* 45 */
    gSteSiroccoErrorTable,              /* 46 */
    gSteLogShadowErrorTable,            /* 47 */
    gSteSirmonErrorTable,               /* 48 */
    gSteVelServerErrorTable,            /* 49 */
    gSteVelDispatcherErrorTable,        /* 50 */
    gSteVelBalancerErrorTable,          /* 51 */
    gSteServerCommunicationErrorTable,  /* 52 */
    gSteVelSyncherErrorTable,           /* 53 */
    NULL,                               /* 54 */
    NULL,                               /* 55 */
    gSteClusterErrorTable,              /* 56 */
    gSteCServerErrorTable,              /* 57 */
    gSteCDispatcherErrorTable,          /* 58 */
    gSteVelLoggerErrorTable,            /* 59 */
    gSteVelLocatorErrorTable,           /* 60 */
    gSteVelLoctlErrorTable,             /* 61 */
    gSteVelMonErrorTable,               /* 62 */
    gSteVelAgentErrorTable              /* 63 */
};

/*
 * A table ends at the first row with packed SQLSTATE 0 (the end row);
 * stopping at a NULL message as well keeps a miswritten row from sending
 * the count past the end row.
 */
static stlInt32 steCountRows( const stlErrorRecord * aTable )
{
    // This is both the row index and the running total. When the loop stops it is the index of the
    // closing row, which equals the number of usable rows before it.
    stlInt32 sCount = 0;

    // A layer without a table has a NULL slot and counts as 0 rows, so the lookup below rejects
    // each of its codes without touching the pointer.
    if( aTable != NULL )
    {
        // An empty message "" is not NULL, so rows that carry only a SQLSTATE are still counted. A
        // table holding just the end row, such as the one of layer 49, gives 0.
        while( ( aTable[sCount].mExternalErrorCode != 0 ) &&
               ( aTable[sCount].mErrorMessage != NULL ) )
        {
            sCount++;
        }
    }

    return sCount;
}

// The counts are built by the lambda on the first call and kept for the life of the process. C++
// makes that first initialisation run once even when several threads arrive together, so no lock
// is needed here.
stlInt32 steGetErrorTableRowCount( stlInt32 aLayer )
{
    /* counted once; the tables never change */
    static const std::array<stlInt32, STL_ERROR_LAYER_COUNT> sRowCounts = []()
    {
        std::array<stlInt32, STL_ERROR_LAYER_COUNT> sCounts{};
        for( stlInt32 i = 0; i < STL_ERROR_LAYER_COUNT; i++ )
        {
            // Index i is the slot, not the layer: slot 9 holds the count of layer 19, which is 72.
            sCounts[i] = steCountRows( gLayerErrorTables[i] );
        }
        return sCounts;
    }();

    // The check must come before the subtraction, because layer 9 would give index -1 and layer 64
    // index 54, both outside the slots 0..53.
    if( ( aLayer < STL_ERROR_LAYER_FIRST ) || ( aLayer > STL_ERROR_LAYER_LAST ) )
    {
        return 0;
    }

    return sRowCounts[aLayer - STL_ERROR_LAYER_FIRST];
}

const stlErrorRecord * steGetErrorRecord( stlInt32 aErrorCode )
{
    stlInt32 sLayer;
    stlInt32 sRow;

    /* also keeps negative codes away from the division below */
    if( ( aErrorCode < STL_ERROR_LAYER_FIRST * 1000 ) ||
        ( aErrorCode >= ( STL_ERROR_LAYER_LAST + 1 ) * 1000 ) )
    {
        // Only 10000..63999 pass this check. Passing does not mean that a row exists: 10000 goes
        // on and is rejected by the row count.
        return NULL;
    }

    // A code is layer * 1000 + row, so 19071 splits into layer 19 and row 71.
    sLayer = aErrorCode / 1000;
    sRow   = aErrorCode % 1000;

    // This one comparison covers both a row past the end and a missing table. Row 71 of layer 19
    // is below 72 and is found, while 19072 is not; 20000 has row 0 against a count of 0 and is
    // refused, which keeps the NULL slot from being indexed below.
    if( sRow >= steGetErrorTableRowCount( sLayer ) )
    {
        return NULL;
    }

    // The result points into the constant table itself, so the caller must not free it, and it
    // stays valid while the process runs. Its message may be an empty string.
    return &gLayerErrorTables[sLayer - STL_ERROR_LAYER_FIRST][sRow];
}
