/*
 * ztqOdbcBridge.cpp: the ODBC entry-point table and its binding, the
 * wrappers of every ODBC call the tool makes, and the session connection.
 */
#include <ztq.h>

ztqDriverMapEntry gZtqDriverMap[ZTQ_DRIVER_MAP_COUNT];

stlBool gZtqTavoro        = STL_FALSE;
stlBool gZtqUnicodeDriver = STL_FALSE;

SQLHENV gZtqEnvHandle             = NULL;
SQLHDBC gZtqDbcHandle             = NULL;
stlBool gZtqConnectionEstablished = STL_FALSE;

dtlDateTimeFormatInfo * gZtqNLSDateFormatInfo                  = NULL;
dtlDateTimeFormatInfo * gZtqNLSTimeFormatInfo                  = NULL;
dtlDateTimeFormatInfo * gZtqNLSTimeWithTimeZoneFormatInfo      = NULL;
dtlDateTimeFormatInfo * gZtqNLSTimestampFormatInfo             = NULL;
dtlDateTimeFormatInfo * gZtqNLSTimestampWithTimeZoneFormatInfo = NULL;

ztqGetXaSwitchFuncType           gZtqGetXaSwitchFunc           = NULL;
ztqGetXaConnectionHandleFuncType gZtqGetXaConnectionHandleFunc = NULL;
