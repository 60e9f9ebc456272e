/*
 * dtdIntervalYearToMonth.cpp: INTERVAL YEAR TO MONTH values: image size and byte order.  Text
 * conversions come with the datetime work.
 */
#include <dtd.h>

DTD_DECLARE_GET_LENGTH( dtdIntervalYearToMonthGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
    return STL_SUCCESS;
}

/* Each field reversed on its own: the months, then the indicator. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdIntervalYearToMonthReverseByteOrder )
{
    stlUInt8 * sBytes = (stlUInt8 *)aValue;

    (void)aErrorStack;
    if( !aIsSameEndian )
    {
        dtdReverseByteOrder( sBytes + 0, 4, sBytes + 0 );
        dtdReverseByteOrder( sBytes + 4, 4, sBytes + 4 );
    }
    return STL_SUCCESS;
}
