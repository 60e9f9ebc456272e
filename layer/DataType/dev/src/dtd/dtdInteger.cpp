/*
 * dtdInteger.cpp: NATIVE_INTEGER values (host stlInt32).
 */
#include <dtdNativeInteger.h>

DTD_DEFINE_NATIVE_INTEGER_OPS( Integer, stlInt32 )
