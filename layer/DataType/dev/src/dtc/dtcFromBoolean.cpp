/*
 * dtcFromBoolean.cpp: casts from BOOLEAN.
 */
#include <dtc.h>

// Copies a boolean as it is or turns it into one of three character types. The text casts share
// one helper that picks the word and its length, and leaves storing it under the target type and
// attributes to dtcSetFromText.
static stlStatus dtcBooleanToText( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                   dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                   stlErrorStack * aErrorStack )
{
    // The length check comes before mValue is dereferenced, so an image that fails it is never
    // read as a boolean.
    STL_TRY( dtdCheckImageLength( aSource, DTL_BOOLEAN_SIZE, aErrorStack ) == STL_SUCCESS );
    if( *(const dtlBooleanType *)aSource->mValue == DTL_BOOLEAN_TRUE )
    {
        return dtcSetFromText( aTarget, "TRUE", 4, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );
    }
    // Every value other than DTL_BOOLEAN_TRUE ends up here. The 5 counts the letters without the
    // terminator, as 4 does for TRUE.
    return dtcSetFromText( aTarget, "FALSE", 5, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

DTC_DEFINE_CAST( BooleanToBoolean,
                 dtcCopyFixed( sSource, DTL_BOOLEAN_SIZE, aResult, aErrorStack ) )
DTC_DEFINE_CAST( BooleanToChar,
                 dtcBooleanToText( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BooleanToVarchar,
                 dtcBooleanToText( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BooleanToLongvarchar,
                 dtcBooleanToText( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
