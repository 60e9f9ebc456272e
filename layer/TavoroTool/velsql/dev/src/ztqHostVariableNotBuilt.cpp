/*
 * ztqHostVariableNotBuilt.cpp: the stand-ins of ztqHostVariable until the
 * module lands; it deletes this file. Each has the module's own name and
 * signature, so a slip in either fails to link.
 */
#include <ztqHostVariable.h>
#include <ztqSqlParser.h>
#include <ztqExecute.h>

/*
 * No variable is ever declared: a reference to one answers 40002, and
 * the values the pipeline would keep have nowhere to go.
 */
stlStatus ztqGetHostVariable( stlChar          * aName,
                              ztqHostVariable ** aHostVariable,
                              stlErrorStack    * aErrorStack )
{
    STL_IGNORE( aHostVariable );

    stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_HOST_VAR_NOT_DECLARED, NULL, aErrorStack, aName );

    return STL_FAILURE;
}

stlStatus ztqAssignSysHostVariable( stlChar * aName, stlChar * aValue, stlErrorStack * aErrorStack )
{
    STL_IGNORE( aName );
    STL_IGNORE( aValue );
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

stlStatus ztqCloneHostVarList( ztqHostVariable  * aFirst,
                               ztqHostVariable ** aFirstCopy,
                               stlErrorStack    * aErrorStack )
{
    *aFirstCopy = NULL;

    if( aFirst == NULL )
    {
        return STL_SUCCESS;
    }

    stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_HOST_VAR_NOT_DECLARED, NULL, aErrorStack, aFirst->mName );

    return STL_FAILURE;
}

stlStatus ztqAllocSysHostVariable( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

void ztqDestHostVariables()
{
}

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdExecAssign )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrint )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdVar )
