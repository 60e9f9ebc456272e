/*
 * dtdTimeTz.cpp: TIME WITH TIME ZONE values: image size, byte order and the text, wide-text and
 * typed-literal operations (through the session's compiled formats).
 */
#include <dtdDateTimeValue.h>

DTD_DECLARE_GET_LENGTH( dtdTimeTzGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_TIMETZ_SIZE;
    return STL_SUCCESS;
}

/* Each field reversed on its own: the UTC microseconds of the day, then the zone. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdTimeTzReverseByteOrder )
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

DTD_DEFINE_DATETIME_OPS( TimeTz, DTL_TYPE_TIME_WITH_TIME_ZONE )
