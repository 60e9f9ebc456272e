/*
 * dtcFromDouble.cpp: casts from NATIVE_DOUBLE.
 */
#include <dtc.h>

// Casts a double to other numbers and to text. Integer and real targets go through dtcRealCast and
// text targets through dtcFloatingToText, each told the target type, while the same-type cast is a
// fixed-size copy. The numeric cast has its own helper, which reads the value, works out a
// precision and scale, and converts directly from the floating value into aResult.
static stlStatus dtcDoubleToNumeric( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                     dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                     stlErrorStack * aErrorStack )
{
    stlFloat64 sReal = 0;
    stlInt64   sPrecision;
    stlInt64   sScale;

    (void)aVectorFunc;
    (void)aVectorArg;
    STL_TRY( dtcReadReal( aSource, &sReal, aErrorStack ) == STL_SUCCESS );
    // Has to run before the conversion, because sPrecision and sScale have no initial value and
    // are filled in only here, from the result's numeric type and the attributes.
    STL_TRY( dtcNumericTarget( dtcNumericType( aResult ), aAttr, &sPrecision, &sScale, aErrorStack ) == STL_SUCCESS );
    // The status of the conversion is returned as it is, without passing through STL_FINISH.
    return dtdToNumericFromFloat64( sReal, sPrecision, sScale, aResult, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

DTC_DEFINE_CAST( DoubleToSmallInt,
                 dtcRealCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToInteger,
                 dtcRealCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToBigInt,
                 dtcRealCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToReal,
                 dtcRealCast( DTL_TYPE_NATIVE_REAL, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToDouble,
                 dtcCopyFixed( sSource, DTL_NATIVE_DOUBLE_SIZE, aResult, aErrorStack ) )
DTC_DEFINE_CAST( DoubleToNumeric,
                 dtcDoubleToNumeric( DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToChar,
                 dtcFloatingToText( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToVarchar,
                 dtcFloatingToText( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToLongvarchar,
                 dtcFloatingToText( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
