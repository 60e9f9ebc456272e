/*
 * zlciParam.cpp: the parameter side of an execution's exchange.  Statements without
 * parameter records exchange nothing; the value exchange of bound
 * parameters (BindType, BindData, GetOutBindData) is not built yet, and
 * a statement that has parameter records is refused before anything is
 * written.
 */
#include <zlDef.h>
#include <zlci.h>

#define ZLCI_DETAIL_PARAMETERS_NOT_BUILT \
    "Sending parameter values to the server is not available in this driver yet."

stlStatus zlciPushParametersNotBuilt( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION,
                  ZLCI_DETAIL_PARAMETERS_NOT_BUILT,
                  aErrorStack );

    return STL_FAILURE;
}

stlStatus zlciInitParameterBlock( zlsStmt * aStmt, stlInt32 * aCount, stlErrorStack * aErrorStack )
{
    *aCount = 0;

    if( aStmt->mIpd.mCount == 0 )
    {
        aStmt->mHasInParams = STL_FALSE;
        aStmt->mHasOutParams = STL_FALSE;
        return STL_SUCCESS;
    }

    return zlciPushParametersNotBuilt( aErrorStack );
}

stlStatus zlciExecuteParameterType( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    aStmt->mOutParamCount = 0;

    return ( aStmt->mIpd.mCount == 0 ) ? STL_SUCCESS : zlciPushParametersNotBuilt( aErrorStack );
}

stlStatus zlciExecuteParameterBlock( zlsStmt * aStmt, stlInt32 * aInCount, stlErrorStack * aErrorStack )
{
    *aInCount = 0;

    return ( aStmt->mIpd.mCount == 0 ) ? STL_SUCCESS : zlciPushParametersNotBuilt( aErrorStack );
}

stlStatus zlciExecuteOutParameterBlock( zlsStmt * aStmt, stlBool aLastFlag, stlErrorStack * aErrorStack )
{
    (void)aLastFlag;

    return ( aStmt->mIpd.mCount == 0 ) ? STL_SUCCESS : zlciPushParametersNotBuilt( aErrorStack );
}

stlStatus zlciGetOutParameterBlock( zlsStmt * aStmt, stlBool * aAllIgnored, stlErrorStack * aErrorStack )
{
    *aAllIgnored = STL_TRUE;

    return ( aStmt->mIpd.mCount == 0 ) ? STL_SUCCESS : zlciPushParametersNotBuilt( aErrorStack );
}

stlStatus zlciSetParameterComplete( zlsStmt * aStmt )
{
    zldDescRec * sRec;

    ZLL_RING_FOREACH( &aStmt->mIpd.mRecRing, zldDescRec, sRec )
    {
        sRec->mChanged = STL_FALSE;
    }
    aStmt->mApd.mChanged = STL_FALSE;

    return STL_SUCCESS;
}
