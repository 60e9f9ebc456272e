/*
 * dtdFloat.cpp: FLOAT values: image size (the binary precision mapped to
 * decimal digits).  FLOAT shares NUMBER's image and byte order.
 */
#include <dtd.h>

DTD_DECLARE_GET_LENGTH( dtdFloatGetLength )
{
    stlInt64 sPrecision;

    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    STL_TRY( dtdNumericSizeOfPrecision( DTL_TYPE_FLOAT, aPrecision, DTL_FLOAT_MAX_PRECISION,
                                        &sPrecision, aErrorStack ) == STL_SUCCESS );
    *aBufferSize = 1 + dtlNumericDigitSize[sPrecision];
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}
