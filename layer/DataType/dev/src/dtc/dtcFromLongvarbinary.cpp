/*
 * dtcFromLongvarbinary.cpp: casts from BINARY LONG VARYING.
 */
#include <dtc.h>

// Casts a long binary value to each binary type by passing the target's type id to the shared
// dtcBinaryToBinary.
DTC_DEFINE_CAST( LongvarbinaryToBinary,
                 dtcBinaryToBinary( DTL_TYPE_BINARY, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarbinaryToVarbinary,
                 dtcBinaryToBinary( DTL_TYPE_VARBINARY, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarbinaryToLongvarbinary,
                 dtcBinaryToBinary( DTL_TYPE_LONGVARBINARY, DTC_STEP_ARGS ) )
