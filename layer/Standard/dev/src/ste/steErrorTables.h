/*
 * steErrorTables.h: the per-layer message tables and the safe row lookup.
 *
 * gLayerErrorTables (stlError.h) finds a layer's table; each table is an
 * array of rows in code order closed by the end row {0, NULL}.
 */
#ifndef _STE_ERROR_TABLES_H_
#define _STE_ERROR_TABLES_H_ 1

#include <stlError.h>

/* Layers whose codes this system pushes itself. */
extern const stlErrorRecord gSteStandardErrorTable[];          /* 11 */
extern const stlErrorRecord gSteDataTypeErrorTable[];          /* 12 */
extern const stlErrorRecord gSteOdbcErrorTable[];              /* 19 */
extern const stlErrorRecord gSteCommunicationErrorTable[];     /* 24 */
extern const stlErrorRecord gSteVelSqlErrorTable[];            /* 40 */

/* Layers whose codes arrive only inside entries sent by peers. */
extern const stlErrorRecord gSteKernelErrorTable[];            /* 13 */
extern const stlErrorRecord gSteStorageManagerErrorTable[];    /* 14 */
extern const stlErrorRecord gSteExecutionLibraryErrorTable[];  /* 15 */
extern const stlErrorRecord gSteSqlProcessorErrorTable[];      /* 16 */
extern const stlErrorRecord gStePsmProcessorErrorTable[];      /* 17 */
extern const stlErrorRecord gSteSessionErrorTable[];           /* 18 */
extern const stlErrorRecord gSteJdbcErrorTable[];              /* 21 */
extern const stlErrorRecord gSteEmbededSqlErrorTable[];        /* 23 */
extern const stlErrorRecord gSteServerLibraryErrorTable[];     /* 25 */
extern const stlErrorRecord gSteVelPecErrorTable[];            /* 41 */
extern const stlErrorRecord gSteVelLoaderErrorTable[];         /* 42 */
extern const stlErrorRecord gSteVelMasterErrorTable[];         /* 44 */
extern const stlErrorRecord gSteVelListenerErrorTable[];       /* 45 */
extern const stlErrorRecord gSteSiroccoErrorTable[];           /* 46 */
extern const stlErrorRecord gSteLogShadowErrorTable[];         /* 47 */
extern const stlErrorRecord gSteSirmonErrorTable[];            /* 48 */
extern const stlErrorRecord gSteVelServerErrorTable[];         /* 49 */
extern const stlErrorRecord gSteVelDispatcherErrorTable[];     /* 50 */
extern const stlErrorRecord gSteVelBalancerErrorTable[];       /* 51 */
extern const stlErrorRecord gSteServerCommunicationErrorTable[]; /* 52 */
extern const stlErrorRecord gSteVelSyncherErrorTable[];        /* 53 */
extern const stlErrorRecord gSteClusterErrorTable[];           /* 56 */
extern const stlErrorRecord gSteCServerErrorTable[];           /* 57 */
extern const stlErrorRecord gSteCDispatcherErrorTable[];       /* 58 */
extern const stlErrorRecord gSteVelLoggerErrorTable[];         /* 59 */
extern const stlErrorRecord gSteVelLocatorErrorTable[];        /* 60 */
extern const stlErrorRecord gSteVelLoctlErrorTable[];          /* 61 */
extern const stlErrorRecord gSteVelMonErrorTable[];            /* 62 */
extern const stlErrorRecord gSteVelAgentErrorTable[];          /* 63 */

/*
 * Number of rows before the end row of a layer's table; 0 for a layer
 * outside 10..63 or without a table.
 */
stlInt32 steGetErrorTableRowCount( stlInt32 aLayer );

/*
 * The row of an internal code, or NULL when the code has none (10000,
 * a layer outside 10..63, a layer without a table, a row past the end).
 * Codes that peers send are checked here before they index a table.
 */
const stlErrorRecord * steGetErrorRecord( stlInt32 aErrorCode );

#endif /* _STE_ERROR_TABLES_H_ */
