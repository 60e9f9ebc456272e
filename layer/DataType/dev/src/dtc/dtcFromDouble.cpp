/*
 * dtcFromDouble.cpp: casts from NATIVE_DOUBLE.
 */
#include <dtc.h>

/* Exponent text of at most 23 characters (fewer when the target is shorter), then the text setter. */
static stlStatus dtcDoubleToText( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                stlErrorStack * aErrorStack )
{
    stlChar    sText[DTD_DOUBLE_STRING_SIZE];
    stlInt64   sSize = DTD_DOUBLE_STRING_SIZE;
    stlInt64   sLength = 0;
    stlFloat64 sReal = 0;
    stlBool    sTruncated = STL_FALSE;

    STL_TRY( dtcReadReal( aSource, &sReal, aErrorStack ) == STL_SUCCESS );
    if( ( aTarget != DTL_TYPE_LONGVARCHAR ) && ( aAttr->mPrecision >= 0 ) && ( aAttr->mPrecision < sSize ) )
    {
        sSize = aAttr->mPrecision;
    }
    if( aTarget != DTL_TYPE_VARCHAR )
    {
        STL_TRY( dtdDoubleToNonTruncateExponentString( sReal, sSize, sText, &sLength, aVectorFunc,
                                                     aVectorArg, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( dtdDoubleToExponentString( sReal, sSize, sText, &sLength, aVectorFunc, aVectorArg,
                                          &sTruncated, aErrorStack ) == STL_SUCCESS );
    }
    return dtcSetFromText( aTarget, sText, sLength, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

static stlStatus dtcDoubleToNumeric( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                     dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                     stlErrorStack * aErrorStack )
{
    stlFloat64 sReal = 0;
    stlInt64   sPrecision;
    stlInt64   sScale;

    STL_IGNORE( aVectorFunc );
    STL_IGNORE( aVectorArg );
    STL_TRY( dtcReadReal( aSource, &sReal, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtcNumericTarget( dtcNumericType( aResult ), aAttr, &sPrecision, &sScale, aErrorStack ) == STL_SUCCESS );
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
                 dtcDoubleToText( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToVarchar,
                 dtcDoubleToText( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( DoubleToLongvarchar,
                 dtcDoubleToText( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
