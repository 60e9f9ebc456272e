/*
 * ztqSession.h: the session's one connection: opening, reopening after
 * STARTUP, closing, \connect, the display formats, the login scripts.
 */
#ifndef _ZTQ_SESSION_H_
#define _ZTQ_SESSION_H_ 1

#include <ztqDef.h>

stlStatus ztqOpenDatabase( const stlChar * aDsn,
                           const stlChar * aUserName,
                           const stlChar * aPassword,
                           const stlChar * aNewPassword,
                           stlBool         aStartUp,
                           stlBool         aAnnounce,
                           stlRegionMem  * aAllocator,
                           stlErrorStack * aErrorStack );
stlStatus ztqReopenDatabase( const stlChar * aDbHome,
                             const stlChar * aHost,
                             stlUInt16       aPort,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack );
/* The named cursors and statements and the prepared statement, which live on the session's connection. */
stlStatus ztqDestSessionStmts( stlErrorStack * aErrorStack );
stlStatus ztqCloseDatabase( stlErrorStack * aErrorStack );
/*
 * The connection string of a cluster member, AS SYSDBA with the session's
 * user name and password (and WITH STARTUP on request); values that could
 * add or override a key travel in braces.
 */
stlStatus ztqMakeMemberConnString( stlChar       * aConnString,
                                   stlInt32        aSize,
                                   const stlChar * aDbHome,
                                   const stlChar * aHost,
                                   stlUInt16       aPort,
                                   stlBool         aStartUp,
                                   stlErrorStack * aErrorStack );
stlStatus ztqCmdConnect( ztqCmdTree    * aCmdTree,
                         stlChar       * aCmdStr,
                         stlRegionMem  * aAllocator,
                         stlErrorStack * aErrorStack );
/* The password the last successful opening used: the new one after a change. */
const stlChar * ztqGetOpenedPassword();
stlStatus ztqExecuteAutocommit( stlBool aOn, stlErrorStack * aErrorStack );
stlStatus ztqBuildNLSToCharFormatInfo( stlRegionMem * aAllocator, stlErrorStack * aErrorStack );

/* Appends ";KEY=value", in braces when the value could add keys of its own. */
stlStatus ztqAppendConnStringValue( stlChar       * aConnString,
                                    stlInt32        aSize,
                                    const stlChar * aKey,
                                    const stlChar * aValue,
                                    stlErrorStack * aErrorStack );

/*
 * Runs vellogin.sql of VELLUMBASE_DATA and a trusted login.sql of the current
 * directory; an opening made while they run (a connect in a script) runs
 * nothing.
 */
stlStatus ztqRunLoginScripts( stlRegionMem * aAllocator, stlErrorStack * aErrorStack );

#endif /* _ZTQ_SESSION_H_ */
