/*
 * dtdIntervalDayToSecond.cpp: INTERVAL DAY TO SECOND values: image size and byte order.  Text
 * conversions come with the datetime work.
 */
#include <dtd.h>

DTD_DECLARE_GET_LENGTH( dtdIntervalDayToSecondGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
    return STL_SUCCESS;
}

/* Each field reversed on its own: the microseconds, then the days and the indicator. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdIntervalDayToSecondReverseByteOrder )
{
    stlUInt8 * sBytes = (stlUInt8 *)aValue;

    (void)aErrorStack;
    if( !aIsSameEndian )
    {
        dtdReverseByteOrder( sBytes + 0, 8, sBytes + 0 );
        dtdReverseByteOrder( sBytes + 8, 4, sBytes + 8 );
        dtdReverseByteOrder( sBytes + 12, 4, sBytes + 12 );
    }
    return STL_SUCCESS;
}
