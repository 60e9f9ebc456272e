/*
 * zlvCToSqlShared.cpp: what the floating, NUMERIC, binary, datetime and
 * interval members to server values share beyond zlvCToSqlCommon.cpp.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSqlShared.h>

stlStatus zlvPushParamLeadingFieldLoss( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_INTERVAL_FIELD_OVERFLOW, ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS, aErrorStack );
    return STL_FAILURE;
}
