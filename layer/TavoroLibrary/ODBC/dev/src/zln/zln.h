/*
 * zln.h: the environment handle and the driver's process-wide state.
 */
#ifndef _ZLN_H_
#define _ZLN_H_ 1

#include <zlDef.h>

/* The list of every environment of the process, with its lock. */
typedef struct zlnEnvList
{
    zllRingHead mRing;
    zllLock     mLock;
} zlnEnvList;

extern zllLock    gZlnCas;
extern zlnEnvList gZlnEnvList;
extern stlInt32   gZlcClientTimezone;

/*
 * The environment XA connections are allocated on: set by the first
 * xa_open under the list's lock, cleared by zlnFree of that environment.
 */
extern zlnEnv *   gZlXaEnv;

/* The ODBC data-source files, open while at least one environment exists. */
extern stlIni     gZlnUserDsn;
extern stlIni     gZlnSystemDsn;
extern stlBool    gZlnExistUserDsn;
extern stlBool    gZlnExistSystemDsn;

/* The process's one start of the driver and the layers below, under gZlnCas; before any use of the list. */
stlStatus zlnInitializeProcess( stlErrorStack * aErrorStack );
stlStatus zlnAlloc( zlnEnv ** aEnv, stlInt32 aOdbcVersion, stlErrorStack * aErrorStack );
stlStatus zlnFree( zlnEnv * aEnv, stlErrorStack * aErrorStack );
stlStatus zlnSetAttr( zlnEnv        * aEnv,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aStringLength,
                      stlErrorStack * aErrorStack );
stlStatus zlnGetAttr( zlnEnv        * aEnv,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aBufferLength,
                      SQLINTEGER    * aStringLength,
                      stlErrorStack * aErrorStack );

/* Whether an environment's ODBC version lets connections be allocated. */
stlBool zlnIsValidOdbcVersion( stlInt32 aOdbcVersion );

#endif /* _ZLN_H_ */
