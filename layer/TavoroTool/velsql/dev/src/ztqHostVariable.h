/*
 * ztqHostVariable.h: host variables: \var, \print, \exec :v := ..., and
 * the values the execution pipeline binds and fills.
 */
#ifndef _ZTQ_HOST_VARIABLE_H_
#define _ZTQ_HOST_VARIABLE_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqCmdParser.h>
#include <ztqDisplay.h>

/* The system variable that receives each timed statement's elapsed time. */
#define ZTQ_ELAPSED_TIME_VAR  "VAR_ELAPSED_TIME__"

/* Declared variables in declaration order. */
extern ztqHostVariable * gZtqHostVarList;
extern ztqHostVariable * gZtqLastHostVar;

/* A name longer than a variable's record holds fails with 40066: it is never cut. */
stlStatus ztqCheckHostVarName( const stlChar * aName, stlInt64 aLength, stlErrorStack * aErrorStack );
stlStatus ztqCheckCommandHostVarName( const stlChar * aName, const stlChar * aCmdStr, stlErrorStack * aErrorStack );

/* Declared variables, as the execution pipeline and start-up use them. */
stlStatus ztqGetHostVariable( stlChar          * aName,
                              ztqHostVariable ** aHostVariable,
                              stlErrorStack    * aErrorStack );
stlStatus ztqFindHostVariable( stlChar * aName, ztqHostVariable ** aHostVariable );
stlStatus ztqDeclareHostVariable( stlChar        * aName,
                                  ztqHostVarType * aType,
                                  stlErrorStack  * aErrorStack );
stlStatus ztqAssignHostVariable( ztqCmdTree    * aCmdTree,
                                 stlChar       * aCmdStr,
                                 stlRegionMem  * aAllocator,
                                 stlErrorStack * aErrorStack );
stlStatus ztqPrintHostVariable( stlChar       * aName,
                                stlRegionMem  * aAllocator,
                                stlErrorStack * aErrorStack );
stlStatus ztqPrintAllHostVariable( stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack );
/*
 * Whether a value the server gave (text, its length or NULL in aIndicator)
 * fits the variable's declared type: an integer type's range, NUMERIC's
 * precision, a character type's length in its unit, a binary type's bytes
 * (two hex digits each).  A character or binary value the driver cut (a
 * length beyond its text) never fits.  Fails with 22003 or 22001; the
 * variable itself is not touched.
 */
stlStatus ztqCheckHostValue( const ztqHostVariable * aVariable,
                             const stlChar         * aValue,
                             stlInt64                aIndicator,
                             stlErrorStack         * aErrorStack );
stlStatus ztqAssignSysHostVariable( stlChar * aName, stlChar * aValue, stlErrorStack * aErrorStack );
stlStatus ztqCloneHostVarList( ztqHostVariable  * aFirst,
                               ztqHostVariable ** aFirstCopy,
                               stlErrorStack    * aErrorStack );
/* Frees a heap list of references, as ztqCloneHostVarList made it. */
void      ztqFreeHostVarList( ztqHostVariable * aFirst );
void      ztqSetHostVarColumn( ztqTargetColumn * aColumn, ztqHostVariable * aVariable );
stlStatus ztqAllocSysHostVariable( stlErrorStack * aErrorStack );
void      ztqDestHostVariables();

ZTQ_DECLARE_CMD_FUNC( ztqCmdExecAssign );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrint );
ZTQ_DECLARE_CMD_FUNC( ztqCmdVar );

#endif /* _ZTQ_HOST_VARIABLE_H_ */
