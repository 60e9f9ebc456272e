/*
 * zlvCToSqlShared.cpp: pieces the application-to-server families share.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSqlShared.h>

stlStatus zlvPushParamTruncated( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED, ZLV_DETAIL_PARAM_TRUNCATED, aErrorStack );
    return STL_FAILURE;
}

stlStatus zlvPushParamWholeTruncated( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, aErrorStack );
    return STL_FAILURE;
}

stlStatus zlvPushParamLeadingFieldLoss( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_INTERVAL_FIELD_OVERFLOW, ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS, aErrorStack );
    return STL_FAILURE;
}

stlStatus zlvSetTextToSql( zlsStmt       * aStmt,
                           SQLSMALLINT     aSqlType,
                           const stlChar * aText,
                           stlInt64        aLength,
                           zldDescRec    * aIpdRec,
                           dtlDataValue  * aDataValue,
                           stlErrorStack * aErrorStack )
{
    stlBool sWithInfo = STL_FALSE;
    stlStatus (*sSetter)( const stlChar *, stlInt64, stlInt64, stlInt64, dtlStringLengthUnit,
                          dtlIntervalIndicator, stlInt64, dtlDataValue *, stlBool *, dtlFuncVector *,
                          void *, dtlFuncVector *, void *, stlErrorStack * );

    switch( aSqlType )
    {
        case SQL_CHAR:
            sSetter = dtlCharSetValueFromStringWithoutPaddNull;
            break;
        case SQL_VARCHAR:
            sSetter = dtlVarcharSetValueFromString;
            break;
        default:
            sSetter = dtlLongvarcharSetValueFromString;
            break;
    }

    return sSetter( aText,
                    aLength,
                    aIpdRec->mLength,
                    DTL_NOT_APPLICABLE,
                    DTL_STRING_LENGTH_UNIT_OCTETS,
                    DTL_INTERVAL_INDICATOR_NA,
                    aIpdRec->mOctetLength,
                    aDataValue,
                    &sWithInfo,
                    &aStmt->mDbc->mClientFuncVector,
                    aStmt,
                    &aStmt->mDbc->mDbFuncVector,
                    aStmt,
                    aErrorStack );
}
