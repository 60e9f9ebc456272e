/*
 * ztqMain.h: start-up and shutdown of velsql, and its SIGINT handler.
 */
#ifndef _ZTQ_MAIN_H_
#define _ZTQ_MAIN_H_ 1

#include <ztqDef.h>

/* The whole run of velsql; the result is the process exit status. */
stlInt32 ztqMain( stlInt32 aArgc, stlChar * aArgv[] );

/* Only sets gZtqSigInt for the command loop, then calls the previous handler. */
void ztqSignalHandler( stlInt32 aSignalNo, void * aSigInfo, void * aContext );

#endif /* _ZTQ_MAIN_H_ */
