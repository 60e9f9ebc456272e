/*
 * dtdBigInt.cpp: NATIVE_BIGINT values (host stlInt64).
 */
#include <dtdNativeInteger.h>

DTD_DEFINE_NATIVE_INTEGER_OPS( BigInt, stlInt64 )
