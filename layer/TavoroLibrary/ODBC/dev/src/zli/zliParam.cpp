/*
 * zliParam.cpp: moving a parameter row's values between the application's
 * buffers and the value blocks; refused, like the exchange, while a
 * statement has parameter records.
 */
#include <zlDef.h>
#include <zli.h>
#include <zlci.h>

stlStatus zliSetParamValueIN( zlsStmt       * aStmt,
                              stlInt64        aRow,
                              stlInt16      * aStatus,
                              stlErrorStack * aErrorStack )
{
    (void)aRow;

    *aStatus = SQL_PARAM_SUCCESS;

    return ( aStmt->mIpd.mCount == 0 ) ? STL_SUCCESS : zlciPushParametersNotBuilt( aErrorStack );
}

stlStatus zliSetParamValueOUT( zlsStmt       * aStmt,
                               stlInt64        aRow,
                               stlInt16      * aStatus,
                               stlErrorStack * aErrorStack )
{
    (void)aRow;

    *aStatus = SQL_PARAM_SUCCESS;

    return ( aStmt->mIpd.mCount == 0 ) ? STL_SUCCESS : zlciPushParametersNotBuilt( aErrorStack );
}
