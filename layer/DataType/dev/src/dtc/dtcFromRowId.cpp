/*
 * dtcFromRowId.cpp: casts from ROWID.
 */
#include <dtc.h>

// Renders a row id as character text or copies it unchanged. The text casts pass
// DTL_ROWID_TO_STRING_LENGTH as the text size, and mark precision and scale as not applicable
// because a row id has neither. The copy to the same type moves exactly DTL_ROWID_SIZE bytes.
DTC_DEFINE_CAST( RowIdToChar,
                 dtcValueToText( sSource, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, DTL_ROWID_TO_STRING_LENGTH,
                                 DTL_TYPE_CHAR, sAttr, aResult, aVectorFunc, aVectorArg, aErrorStack ) )
DTC_DEFINE_CAST( RowIdToVarchar,
                 dtcValueToText( sSource, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, DTL_ROWID_TO_STRING_LENGTH,
                                 DTL_TYPE_VARCHAR, sAttr, aResult, aVectorFunc, aVectorArg, aErrorStack ) )
DTC_DEFINE_CAST( RowIdToLongvarchar,
                 dtcValueToText( sSource, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, DTL_ROWID_TO_STRING_LENGTH,
                                 DTL_TYPE_LONGVARCHAR, sAttr, aResult, aVectorFunc, aVectorArg, aErrorStack ) )
DTC_DEFINE_CAST( RowIdToRowId,
                 dtcCopyFixed( sSource, DTL_ROWID_SIZE, aResult, aErrorStack ) )
