/*
 * ztqSettingsFile.h: the per-user ini file, and the user name and password
 * kept in the ODBC data-source files or the connection string.
 */
#ifndef _ZTQ_SETTINGS_FILE_H_
#define _ZTQ_SETTINGS_FILE_H_ 1

#include <ztqDef.h>

/* Reads the ini section named aDsn into the session settings. */
stlStatus ztqOpenIni( const stlChar * aDsn, stlErrorStack * aErrorStack );

/* Fills whichever of the two 128-byte buffers is empty; found when both are filled. */
stlStatus ztqFindIniAuthInfo( stlChar       * aUserName,
                              stlChar       * aPassword,
                              stlBool       * aFound,
                              stlErrorStack * aErrorStack );

/* 40065 with what is wrong when an item of the connection string is malformed. */
stlStatus ztqCheckConnString( const stlChar * aConnString, stlErrorStack * aErrorStack );

#endif /* _ZTQ_SETTINGS_FILE_H_ */
