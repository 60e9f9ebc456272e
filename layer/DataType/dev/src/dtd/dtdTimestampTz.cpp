/*
 * dtdTimestampTz.cpp: TIMESTAMP WITH TIME ZONE values: image size and byte order.  Text
 * conversions come with the datetime work.
 */
#include <dtd.h>

DTD_DECLARE_GET_LENGTH( dtdTimestampTzGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_TIMESTAMPTZ_SIZE;
    return STL_SUCCESS;
}

/* Each field reversed on its own: the UTC microseconds, then the zone. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdTimestampTzReverseByteOrder )
{
    stlUInt8 * sBytes = (stlUInt8 *)aValue;

    (void)aErrorStack;
    if( !aIsSameEndian )
    {
        dtdReverseByteOrder( sBytes + 0, 8, sBytes + 0 );
        dtdReverseByteOrder( sBytes + 8, 4, sBytes + 8 );
    }
    return STL_SUCCESS;
}
