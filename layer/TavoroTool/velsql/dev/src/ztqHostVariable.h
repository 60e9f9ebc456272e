/*
 * ztqHostVariable.h: host variables: \var, \print, \exec :v := ..., and
 * the values the execution pipeline binds and fills.
 */
#ifndef _ZTQ_HOST_VARIABLE_H_
#define _ZTQ_HOST_VARIABLE_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

/* Declared variables, as the execution pipeline and start-up use them. */
stlStatus ztqGetHostVariable( stlChar          * aName,
                              ztqHostVariable ** aHostVariable,
                              stlErrorStack    * aErrorStack );
stlStatus ztqAssignSysHostVariable( stlChar * aName, stlChar * aValue, stlErrorStack * aErrorStack );
stlStatus ztqCloneHostVarList( ztqHostVariable  * aFirst,
                               ztqHostVariable ** aFirstCopy,
                               stlErrorStack    * aErrorStack );
stlStatus ztqAllocSysHostVariable( stlErrorStack * aErrorStack );
void      ztqDestHostVariables();

ZTQ_DECLARE_CMD_FUNC( ztqCmdExecAssign );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrint );
ZTQ_DECLARE_CMD_FUNC( ztqCmdVar );

#endif /* _ZTQ_HOST_VARIABLE_H_ */
