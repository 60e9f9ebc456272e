/*
 * ztqFallback.h: what start-up, the command loop and the connection call
 * in the tool's other modules.  A build that lacks one of those modules
 * runs on the plain fallbacks of ztqFallback.cpp; the modules' own
 * definitions take their place when they are linked.
 */
#ifndef _ZTQ_FALLBACK_H_
#define _ZTQ_FALLBACK_H_ 1

#include <ztqDef.h>

/* Output */
extern stlInt32     gZtqPrintTryCount;
extern stlBool      gZtqSpoolOn;
extern stlPaintAttr gZtqErrorPaintAttr;

stlInt32 ztqPrintf( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
stlInt32 ztqPaintf( const stlPaintAttr * aPaintAttr,
                    const stlChar      * aFormat,
                    ... ) STL_PRINTF_FORMAT( 2, 3 );
stlInt32 ztqEchoPrintf( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
stlInt32 ztqWriteSpoolPrintf( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
void     ztqPrintErrorStack( stlErrorStack * aErrorStack );
void     ztqPrintErrorCallstack( stlErrorStack * aErrorStack );
void     ztqEnableColoredText();
void     ztqDisableColoredText();

/* Command parser and dispatch */
extern ztqCmdFunc gZtqCmdFuncs[ZTQ_CMD_FUNC_COUNT];

stlStatus ztqCmdParseIt( stlChar        * aCmdStr,
                         stlRegionMem   * aAllocator,
                         ztqCmdTree    ** aCmdTree,
                         stlErrorStack  * aErrorStack );

/* SQL classifier and execution */
stlStatus ztqSqlParseIt( stlChar       * aText,
                         stlRegionMem  * aRegionMem,
                         ztqSqlTree   ** aSqlTree,
                         stlErrorStack * aErrorStack );
stlStatus ztqDirectExecuteSql( stlChar       * aSqlString,
                               stlRegionMem  * aAllocator,
                               ztqSqlTree    * aSqlTree,
                               stlBool         aPrint,
                               stlErrorStack * aErrorStack );
stlStatus ztqDestPreparedStmt( stlErrorStack * aErrorStack );

/* Named statements and cursors */
stlStatus ztqDestAllNamedStmt( stlErrorStack * aErrorStack );
void      ztqDestAllNamedCursor();

/* Host variables */
stlStatus ztqAllocSysHostVariable( stlErrorStack * aErrorStack );
void      ztqDestHostVariables();

/* History */
stlStatus ztqInitHistory( stlErrorStack * aErrorStack );
stlStatus ztqAddHistory( stlChar * aCommand, stlErrorStack * aErrorStack );
void      ztqDestHistory();

#endif /* _ZTQ_FALLBACK_H_ */
