/*
 * ztqOptions.h: the command line of velsql and its usage text; the session
 * settings themselves are declared in ztqDef.h.
 */
#ifndef _ZTQ_OPTIONS_H_
#define _ZTQ_OPTIONS_H_ 1

#include <ztqDef.h>

extern const stlLongOption gZtqOptOption[];
/* Positions of the user name and password among the arguments, 0 for none. */
extern stlInt32 gZtqUserNameArgPos;
extern stlInt32 gZtqPasswordArgPos;

/* Fills the settings from the command line and the settings files. */
stlStatus ztqParseOptions( stlInt32        aArgc,
                           stlChar       * aArgv[],
                           stlErrorStack * aErrorStack );

#endif /* _ZTQ_OPTIONS_H_ */
