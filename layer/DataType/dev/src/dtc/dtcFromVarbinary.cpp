/*
 * dtcFromVarbinary.cpp: casts from BINARY VARYING.
 */
#include <dtc.h>

// Casts a varying binary value to each binary type through the shared dtcBinaryToBinary, which is
// told the target type.
DTC_DEFINE_CAST( VarbinaryToBinary,
                 dtcBinaryToBinary( DTL_TYPE_BINARY, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarbinaryToVarbinary,
                 dtcBinaryToBinary( DTL_TYPE_VARBINARY, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarbinaryToLongvarbinary,
                 dtcBinaryToBinary( DTL_TYPE_LONGVARBINARY, DTC_STEP_ARGS ) )
