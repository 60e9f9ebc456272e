/*
 * ztqFallback.h: what start-up, the command loop and the connection call
 * in modules of the tool that a build may lack (host variables, named
 * statements and cursors, the command history).  Without them the tool
 * runs on the plain fallbacks of ztqFallback.cpp; a module's own
 * definitions take their place when it is linked.
 */
#ifndef _ZTQ_FALLBACK_H_
#define _ZTQ_FALLBACK_H_ 1

#include <ztqDef.h>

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
