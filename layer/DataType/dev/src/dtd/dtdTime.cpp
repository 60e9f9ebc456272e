/*
 * dtdTime.cpp: TIME WITHOUT TIME ZONE values: image size and byte order.  Text
 * conversions come with the datetime work.
 */
#include <dtd.h>

DTD_DECLARE_GET_LENGTH( dtdTimeGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_TIME_SIZE;
    return STL_SUCCESS;
}

/* Each field reversed on its own: one 64-bit field. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdTimeReverseByteOrder )
{
    stlUInt8 * sBytes = (stlUInt8 *)aValue;

    (void)aErrorStack;
    if( !aIsSameEndian )
    {
        dtdReverseByteOrder( sBytes + 0, 8, sBytes + 0 );
    }
    return STL_SUCCESS;
}
