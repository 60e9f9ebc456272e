/*
 * dtcFromReal.cpp: casts from NATIVE_REAL.
 */
#include <dtc.h>

// Converts a 32-bit floating value to native numbers, NUMERIC or text. The cast to the same type
// copies the fixed-size image, and the other native targets go through dtcRealCast. Text targets
// go through dtcFloatingToText. NUMERIC has its own function here, which reads the value, works
// out the target precision and scale, and builds the number from the 32-bit value.
static stlStatus dtcRealToNumeric( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                   dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                   stlErrorStack * aErrorStack )
{
    stlFloat64 sReal = 0;
    stlInt64   sPrecision;
    stlInt64   sScale;
    stlBool    sWithInfo = STL_FALSE;

    STL_TRY( dtcReadReal( aSource, &sReal, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtcNumericTarget( dtcNumericType( aResult ), aAttr, &sPrecision, &sScale, aErrorStack ) == STL_SUCCESS );
    // The reader delivers a 64-bit value, and narrowing it back loses nothing because it began as
    // 32 bits. The width matters: 0.1 held in 32 bits and widened is about 0.10000000149.
    return dtdNumericSetValueFromFloat32( (stlFloat32)sReal, sPrecision, sScale, aAttr->mStringLengthUnit,
                                          aAttr->mIntervalIndicator, DTL_NUMERIC_MAX_SIZE, aResult, &sWithInfo,
                                          aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

DTC_DEFINE_CAST( RealToSmallInt,
                 dtcRealCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToInteger,
                 dtcRealCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToBigInt,
                 dtcRealCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToReal,
                 dtcCopyFixed( sSource, DTL_NATIVE_REAL_SIZE, aResult, aErrorStack ) )
DTC_DEFINE_CAST( RealToDouble,
                 dtcRealCast( DTL_TYPE_NATIVE_DOUBLE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToNumeric,
                 dtcRealToNumeric( DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToChar,
                 dtcFloatingToText( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToVarchar,
                 dtcFloatingToText( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToLongvarchar,
                 dtcFloatingToText( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
