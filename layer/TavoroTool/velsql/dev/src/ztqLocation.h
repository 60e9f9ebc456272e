/*
 * ztqLocation.h: where the members of a cluster listen: the session's
 * location settings (a location ini file or the location service), and the
 * lookup of one member's port and DB_HOME.
 */
#ifndef _ZTQ_LOCATION_H_
#define _ZTQ_LOCATION_H_ 1

#include <ztqDef.h>
#include <cml.h>

#define ZTQ_LOCATION_FILE_SIZE      1024
#define ZTQ_LOCATION_HOST_SIZE      128
#define ZTQ_MEMBER_NAME_SIZE        128
#define ZTQ_DB_HOME_SIZE            1024
/* What the driver hands out as the location string, at most. */
#define ZTQ_LOCATION_STRING_SIZE    2048
#define ZTQ_LOCATION_DEFAULT_TIMEOUT  ( 5 * 1000 * 1000 )

#define ZTQ_MIN_MEMBER_PORT         1024
#define ZTQ_MAX_MEMBER_PORT         65535

/* The location settings of the session; filled by ztqGetLocationInfo. */
typedef struct ztqLocationMgr
{
    stlChar   mFile[ZTQ_LOCATION_FILE_SIZE];   /* location ini file; empty when none */
    stlChar   mHost[ZTQ_LOCATION_HOST_SIZE];   /* location service host */
    stlUInt16 mPort;                           /* location service port */
    stlInt64  mTimeout;                        /* microseconds; kept, not used by the exchange */
} ztqLocationMgr;

extern ztqLocationMgr gZtqLocationMgr;

/* One way to find a member: (name, out port, out DB_HOME of ZTQ_DB_HOME_SIZE). */
typedef stlStatus (*ztqLocationFunc)( const stlChar * aMemberName,
                                      stlUInt16     * aPort,
                                      stlChar       * aDbHome,
                                      stlErrorStack * aErrorStack );

#define ZTQ_LOCATION_BY_FILE     0
#define ZTQ_LOCATION_BY_LOCATOR  1
#define ZTQ_LOCATION_FUNC_COUNT  2

extern const ztqLocationFunc gZtqLocationModule[ZTQ_LOCATION_FUNC_COUNT];

/* Reads the connection's location string; *aValid when a file or a host and a port were given. */
stlStatus ztqGetLocationInfo( stlRegionMem  * aAllocator,
                              stlBool       * aValid,
                              stlErrorStack * aErrorStack );
/* Parses a location string ("KEY=VALUE;..."), as ztqGetLocationInfo does after reading it. */
stlStatus ztqParseLocationString( const stlChar * aText,
                                  stlBool       * aValid,
                                  stlErrorStack * aErrorStack );

stlStatus ztqGetLocationFromFile( const stlChar * aMemberName,
                                  stlUInt16     * aPort,
                                  stlChar       * aDbHome,
                                  stlErrorStack * aErrorStack );
stlStatus ztqGetLocationFromLocator( const stlChar * aMemberName,
                                     stlUInt16     * aPort,
                                     stlChar       * aDbHome,
                                     stlErrorStack * aErrorStack );
/*
 * A lookup through the location service in two halves, so that several
 * members can be asked before the first answer is read.  The answer's half
 * closes the client in every case; the asking half closes it when it fails.
 */
stlStatus ztqAskLocator( cmlLpClient * aClient, const stlChar * aMemberName, stlErrorStack * aErrorStack );
stlStatus ztqReadLocatorAnswer( cmlLpClient   * aClient,
                                stlUInt16     * aPort,
                                stlChar       * aDbHome,
                                stlErrorStack * aErrorStack );
ztqLocationFunc ztqGetLocationFunc( stlInt32 aIndex );
stlStatus ztqGetMemberLocation( const stlChar * aMemberName,
                                stlUInt16     * aPort,
                                stlChar       * aDbHome,
                                stlErrorStack * aErrorStack );

#endif /* _ZTQ_LOCATION_H_ */
