/*
 * dtcFromBinary.cpp: casts from BINARY.
 */
#include <dtc.h>

// Sends the three binary targets to one shared routine, dtcBinaryToBinary, and tells them apart
// only by the target type code.
DTC_DEFINE_CAST( BinaryToBinary,
                 dtcBinaryToBinary( DTL_TYPE_BINARY, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BinaryToVarbinary,
                 dtcBinaryToBinary( DTL_TYPE_VARBINARY, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BinaryToLongvarbinary,
                 dtcBinaryToBinary( DTL_TYPE_LONGVARBINARY, DTC_STEP_ARGS ) )
