/*
 * dtcFromReal.cpp: casts from NATIVE_REAL.
 */
#include <dtc.h>

/* Exponent text of at most 13 characters (fewer when the target is shorter), then the text setter. */
static stlStatus dtcRealToText( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                stlErrorStack * aErrorStack )
{
    stlChar    sText[DTD_REAL_STRING_SIZE];
    stlInt64   sSize = DTD_REAL_STRING_SIZE;
    stlInt64   sLength = 0;
    stlFloat64 sReal = 0;
    stlBool    sTruncated = STL_FALSE;

    STL_TRY( dtcReadReal( aSource, &sReal, aErrorStack ) == STL_SUCCESS );
    if( ( aTarget != DTL_TYPE_LONGVARCHAR ) && ( aAttr->mPrecision >= 0 ) && ( aAttr->mPrecision < sSize ) )
    {
        sSize = aAttr->mPrecision;
    }
    if( aTarget == DTL_TYPE_CHAR )
    {
        STL_TRY( dtdRealToNonTruncateExponentString( (stlFloat32)sReal, sSize, sText, &sLength, aVectorFunc,
                                                     aVectorArg, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( dtdRealToExponentString( (stlFloat32)sReal, sSize, sText, &sLength, aVectorFunc, aVectorArg,
                                          &sTruncated, aErrorStack ) == STL_SUCCESS );
    }
    return dtcSetFromText( aTarget, sText, sLength, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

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
                 dtcRealToText( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToVarchar,
                 dtcRealToText( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( RealToLongvarchar,
                 dtcRealToText( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
