/*
 * dtdFloat.cpp: FLOAT values: every operation maps the binary precision to
 * decimal digits and then does what NUMBER does (FLOAT shares NUMBER's
 * image, byte order and text).
 */
#include <dtdNumeric.h>

// Computes the storage size of FLOAT values and sets them from text, wide text, integers and
// binary reals. The functions with a dtd prefix drop the arguments that FLOAT has no use for and
// hand the rest to shared NUMBER routines, most of them with DTL_TYPE_FLOAT so that the routine
// can tell a FLOAT precision from a NUMBER one. The dtl setters at the end forward to the dtd
// setters, except the wide-character one, which checks the encoding and then picks its setter from
// a table. No state is kept between calls.
DTD_DECLARE_GET_LENGTH( dtdFloatGetLength )
{
    stlInt64 sPrecision;

    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    // sPrecision receives the decimal digit count for the FLOAT precision, and the size table
    // below is indexed by it, so this conversion has to succeed first. When it fails, aBufferSize
    // keeps its old value.
    STL_TRY( dtdNumericSizeOfPrecision( DTL_TYPE_FLOAT, aPrecision, DTL_FLOAT_MAX_PRECISION,
                                        &sPrecision, aErrorStack ) == STL_SUCCESS );
    *aBufferSize = 1 + dtlNumericDigitSize[sPrecision];
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// The text and the scale go along with the precision here, unlike the integer and real variants,
// which size by type and precision alone.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdFloatGetLengthFromString )
{
    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeGetLengthFromString( DTL_TYPE_FLOAT, aPrecision, aScale, aString, aStringLength,
                                              aBufferSize, aErrorStack );
}

// The integer is not looked at, so the answer is the same for each integer of a given FLOAT
// precision.
DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdFloatGetLengthFromInteger )
{
    (void)aScale; (void)aInteger;
    return dtdNumericTypeGetLength( DTL_TYPE_FLOAT, aPrecision, aBufferSize, aErrorStack );
}

DTD_DECLARE_GET_LENGTH_FROM_REAL( dtdFloatGetLengthFromReal )
{
    (void)aScale; (void)aReal;
    return dtdNumericTypeGetLength( DTL_TYPE_FLOAT, aPrecision, aBufferSize, aErrorStack );
}

// The string unit, the interval indicator and the vector arguments belong to the common setter
// signature and have no effect on a FLOAT.
DTL_DECLARE_SET_FROM_STRING( dtdFloatSetValueFromString )
{
    (void)aStringUnit; (void)aIntervalIndicator;
    (void)aSourceVectorFunc; (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    return dtdNumericTypeSetValueFromString( DTL_TYPE_FLOAT, aString, aStringLength, aPrecision, aScale,
                                             aAvailableSize, aValue, aSuccessWithInfo, aErrorStack );
}

// The encoding is a constant here, so a caller chooses the encoding by choosing the function.
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdFloatSetValueFromUtf16WCharString )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromWCharString( DTL_TYPE_FLOAT, DTL_UNICODE_UTF16, aString, aStringLength,
                                                  aPrecision, aScale, aAvailableSize, aValue,
                                                  aSuccessWithInfo, aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdFloatSetValueFromUtf32WCharString )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromWCharString( DTL_TYPE_FLOAT, DTL_UNICODE_UTF32, aString, aStringLength,
                                                  aPrecision, aScale, aAvailableSize, aValue,
                                                  aSuccessWithInfo, aErrorStack );
}

DTL_DECLARE_SET_FROM_INTEGER( dtdFloatSetValueFromInteger )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromInteger( DTL_TYPE_FLOAT, aInteger, aPrecision, aScale, aAvailableSize,
                                              aValue, aSuccessWithInfo, aErrorStack );
}

// Takes the same Float64 route as dtdFloatSetValueFromFloat64, so both give the same result for
// the same real.
DTL_DECLARE_SET_FROM_REAL( dtdFloatSetValueFromReal )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromFloat64( DTL_TYPE_FLOAT, aReal, aPrecision, aScale, aAvailableSize,
                                              aValue, aSuccessWithInfo, aErrorStack );
}

DTL_DECLARE_SET_FROM_REAL( dtdFloatSetValueFromFloat64 )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromFloat64( DTL_TYPE_FLOAT, aReal, aPrecision, aScale, aAvailableSize,
                                              aValue, aSuccessWithInfo, aErrorStack );
}

// A single-precision source goes to a routine of its own. Widened to a double, 0.1 would read
// 0.100000001490116, with digits the source never carried.
DTD_DECLARE_SET_FROM_FLOAT32( dtdFloatSetValueFromFloat32 )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromFloat32( DTL_TYPE_FLOAT, aReal, aPrecision, aScale, aAvailableSize,
                                              aValue, aSuccessWithInfo, aErrorStack );
}

/*
 * One-call setters
 */
DTL_DECLARE_SET_FROM_STRING( dtlFloatSetValueFromString )
{
    return dtdFloatSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit,
                                       aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                       aSourceVectorFunc, aSourceVectorArg, aDestVectorFunc, aDestVectorArg,
                                       aErrorStack );
}

DTL_DECLARE_SET_FROM_INTEGER( dtlFloatSetValueFromInteger )
{
    return dtdFloatSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                                        aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg,
                                        aErrorStack );
}

DTL_DECLARE_SET_FROM_REAL( dtlFloatSetValueFromReal )
{
    return dtdFloatSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                                     aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg,
                                     aErrorStack );
}

DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlFloatSetValueFromWCharString )
{
    // The encoding is part of the table index below, so it must lie in 0 .. DTL_UNICODE_MAX - 1
    // before the lookup. Otherwise the call would go through a pointer from a wrong slot.
    if( ( aEncoding < 0 ) || ( aEncoding >= DTL_UNICODE_MAX ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack, "dtlFloatSetValueFromWCharString()" );
        return STL_FAILURE;
    }
    // The slot depends on type and encoding together. Any result other than STL_SUCCESS is folded
    // into STL_FAILURE, so the caller sees just two outcomes.
    return ( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_FLOAT, aEncoding )](
                 aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize,
                 aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS ) ?
        STL_SUCCESS : STL_FAILURE;
}
