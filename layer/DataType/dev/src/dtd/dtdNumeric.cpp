/*
 * dtdNumeric.cpp: NUMBER values: image size and byte order (the image has
 * none).  Text and number conversions come with the NUMERIC image work.
 */
#include <dtd.h>

/* Precision is checked before it indexes the digit-size table. */
stlStatus dtdNumericSizeOfPrecision( dtlDataType     aType,
                                     stlInt64        aPrecision,
                                     stlInt64        aMaxPrecision,
                                     stlInt64      * aDecimalPrecision,
                                     stlErrorStack * aErrorStack )
{
    if( ( aPrecision < 0 ) || ( aPrecision > aMaxPrecision ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[aType], aPrecision,
                      gDataTypeInfoDomain[aType].mMinInfo.mArgNum1,
                      gDataTypeInfoDomain[aType].mMaxInfo.mArgNum1 );
        return STL_FAILURE;
    }
    *aDecimalPrecision = ( aType == DTL_TYPE_FLOAT ) ? dtlBinaryToDecimalPrecision[aPrecision] : aPrecision;
    return STL_SUCCESS;
}

DTD_DECLARE_GET_LENGTH( dtdNumericGetLength )
{
    stlInt64 sPrecision;

    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    STL_TRY( dtdNumericSizeOfPrecision( DTL_TYPE_NUMBER, aPrecision, DTL_NUMERIC_MAX_PRECISION,
                                        &sPrecision, aErrorStack ) == STL_SUCCESS );
    *aBufferSize = 1 + dtlNumericDigitSize[sPrecision];
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_REVERSE_BYTE_ORDER( dtdNumericReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}
