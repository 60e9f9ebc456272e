/*
 * dtdSmallInt.cpp: NATIVE_SMALLINT values (host stlInt16).
 */
#include <dtdNativeInteger.h>

DTD_DEFINE_NATIVE_INTEGER_OPS( SmallInt, stlInt16 )
