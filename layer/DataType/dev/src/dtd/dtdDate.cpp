/*
 * dtdDate.cpp: DATE values: image size, byte order and the text, wide-text and
 * typed-literal operations (through the session's compiled formats).
 */
#include <dtdDateTimeValue.h>

DTD_DECLARE_GET_LENGTH( dtdDateGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_DATE_SIZE;
    return STL_SUCCESS;
}

/* Each field reversed on its own: one 64-bit field. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdDateReverseByteOrder )
{
    stlUInt8 * sBytes = (stlUInt8 *)aValue;

    (void)aErrorStack;
    if( !aIsSameEndian )
    {
        dtdReverseByteOrder( sBytes + 0, 8, sBytes + 0 );
    }
    return STL_SUCCESS;
}

DTD_DEFINE_DATETIME_OPS( Date, DTL_TYPE_DATE )
