/*
 * ztqMain.h: start-up and shutdown, options and settings files, the
 * command loop, recognition of tool commands and PSM blocks, login scripts.
 */
#ifndef _ZTQ_MAIN_H_
#define _ZTQ_MAIN_H_ 1

#include <ztqDef.h>

/* The whole run of velsql; the result is the process exit status. */
stlInt32 ztqMain( stlInt32 aArgc, stlChar * aArgv[] );

void ztqSignalHandler( stlInt32 aSignalNo, void * aSigInfo, void * aContext );

/*
 * Options and settings files
 */
extern const stlLongOption gZtqOptOption[];
/* Positions of the user name and password among the arguments, 0 for none. */
extern stlInt32 gZtqUserNameArgPos;
extern stlInt32 gZtqPasswordArgPos;

stlStatus ztqParseOptions( stlInt32        aArgc,
                           stlChar       * aArgv[],
                           stlErrorStack * aErrorStack );
stlStatus ztqOpenIni( const stlChar * aDsn, stlErrorStack * aErrorStack );
stlStatus ztqFindIniAuthInfo( stlChar       * aUserName,
                              stlChar       * aPassword,
                              stlBool       * aFound,
                              stlErrorStack * aErrorStack );

/*
 * Command loop
 */
stlStatus ztqProcessCommandStream( stlFile       * aInFile,
                                   stlBool         aShowPrompt,
                                   stlBool         aEcho,
                                   stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack );

/*
 * Recognition of tool commands and PSM blocks, and the two runners
 */
stlInt32  ztqGetToken( stlChar ** aCursor, stlChar * aToken );
stlBool   ztqIsVELSQLCommand( stlChar * aText );
stlBool   ztqIsProcedualSql( const stlChar * aText );
stlBool   ztqIsCommandAllowedWithoutConnection( stlInt32 aCommandId );
stlStatus ztqProcessCommand( stlChar       * aCmdStr,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack );
stlStatus ztqProcessSql( stlChar       * aSqlString,
                         stlRegionMem  * aAllocator,
                         stlBool         aPrint,
                         stlChar         aTerminator,
                         stlErrorStack * aErrorStack );

/*
 * Login scripts, run after every successful connection
 */
stlStatus ztqRunLoginScripts( stlRegionMem * aAllocator, stlErrorStack * aErrorStack );

#endif /* _ZTQ_MAIN_H_ */
