/*
 * zlc.h: the connection handle: allocation and release, the session
 * callback vectors, attributes, session checks, connecting and
 * disconnecting, data sources and connection strings.
 */
#ifndef _ZLC_H_
#define _ZLC_H_ 1

#include <zlDef.h>

/* Sizes of the texts a data source or connection string hands to the connect. */
#define ZLC_DSN_VALUE_SIZE          1024
#define ZLC_DSN_NAME_SIZE           128
#define ZLC_MAX_ROLE_LENGTH         128
#define ZLC_MAX_USER_LENGTH         128
#define ZLC_ATTR_TEXT_BUFFER_SIZE   257
#define ZLC_TIMEZONE_STRING_SIZE    10

#define ZLC_DETAIL_INVALID_ATTRIBUTE_VALUE \
    "Given the specified Attribute value, an invalid value was specified in ValuePtr."

/*
 * Allocation and release
 */
stlStatus zlcAlloc( zlnEnv * aEnv, zlcDbc ** aDbc, stlErrorStack * aErrorStack );
stlStatus zlcFree( zlcDbc * aDbc, stlErrorStack * aErrorStack );

/*
 * Session callback vectors and the conversion slots
 */
void      zlcSetClientFuncVector( zlcDbc * aDbc );
stlStatus zlcSetNlsDTFuncVector( zlcDbc * aDbc );
void      zlcChooseConvertFuncVector( zlcDbc * aDbc );

dtlCharacterSetID       zlcGetCharSetIDFunc( void * aArgs );
dtlCharacterSetID       zlcGetNlsCharSetIDFunc( void * aArgs );
stlInt32                zlcGetGMTOffsetFunc( void * aArgs );
stlStatus               zlcReallocLongVaryingMemFunc( void          * aArgs,
                                                      stlInt32        aAllocSize,
                                                      void         ** aAddr,
                                                      stlErrorStack * aErrorStack );
stlStatus               zlcReallocAndMoveLongVaryingMemFunc( void          * aArgs,
                                                             dtlDataValue  * aDataValue,
                                                             stlInt32        aAllocSize,
                                                             stlErrorStack * aErrorStack );
stlChar               * zlcGetDateFormatStringFunc( void * aArgs );
dtlDateTimeFormatInfo * zlcGetDateFormatInfoFunc( void * aArgs );
stlChar               * zlcGetTimeFormatStringFunc( void * aArgs );
dtlDateTimeFormatInfo * zlcGetTimeFormatInfoFunc( void * aArgs );
stlChar               * zlcGetTimeWithTimeZoneFormatStringFunc( void * aArgs );
dtlDateTimeFormatInfo * zlcGetTimeWithTimeZoneFormatInfoFunc( void * aArgs );
stlChar               * zlcGetTimestampFormatStringFunc( void * aArgs );
dtlDateTimeFormatInfo * zlcGetTimestampFormatInfoFunc( void * aArgs );
stlChar               * zlcGetTimestampWithTimeZoneFormatStringFunc( void * aArgs );
dtlDateTimeFormatInfo * zlcGetTimestampWithTimeZoneFormatInfoFunc( void * aArgs );

/* The connection of a callback's argument, which is a statement. */
zlcDbc * zlcGetDbcOfArgs( void * aArgs );

/*
 * Attributes
 */
stlStatus zlcSetAttr( zlcDbc        * aDbc,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aStringLength,
                      stlErrorStack * aErrorStack );
stlStatus zlcGetAttr( zlcDbc        * aDbc,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aBufferLength,
                      SQLINTEGER    * aStringLength,
                      stlErrorStack * aErrorStack );
void      zlcGetTimezoneString( zlcDbc * aDbc, stlChar * aBuffer, stlInt32 * aLength );

/*
 * Sessions
 */
stlStatus zlcCheckSession( zlcDbc * aDbc, stlErrorStack * aErrorStack );

/*
 * Whether work of earlier calls is open on the session: a transaction the
 * server reported, or the XA branch the connection works in.  Every road
 * that decides what a lost session took asks this.
 */
stlBool   zlcTransactionOpen( zlcDbc * aDbc );
void      zlcCheckSessionAndCleanup( zlcDbc * aDbc );

stlStatus zlcConnect( zlcDbc        * aDbc,
                      stlChar       * aHost,
                      stlInt32        aPort,
                      stlChar       * aLocatorHost,
                      stlInt32        aLocatorPort,
                      stlChar       * aLocatorService,
                      stlBool         aIsDsnRequired,
                      stlChar       * aCsMode,
                      stlChar       * aDbHome,
                      stlChar       * aUserName,
                      stlInt64        aUserNameLength,
                      stlChar       * aPassword,
                      stlInt64        aPasswordLength,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack );
stlStatus zlcDisconnect( zlcDbc * aDbc, stlErrorStack * aErrorStack );
stlStatus zlcFailover( zlcDbc * aDbc, stlErrorStack * aErrorStack );

/* A server that takes every reconnect but fails the command each time must not hold the caller for ever. */
#define ZLC_EXCHANGE_FAILOVERS  1

stlBool zlcRetryAfterFailover( zlcDbc * aDbc, stlInt32 * aFailovers, stlErrorStack * aErrorStack );

stlChar * zlcCheckAS( stlChar  * aPassword,
                      stlInt64   aLength,
                      stlInt64 * aPasswordLength,
                      stlBool  * aWithStartup );

/*
 * Data sources and connection strings
 */
stlStatus zlcGetInfoFromDSN( zlcDbc        * aDbc,
                             stlChar       * aDsn,
                             stlChar       * aHost,
                             stlInt32      * aPort,
                             stlChar       * aLocatorHost,
                             stlInt32      * aLocatorPort,
                             stlChar       * aLocatorService,
                             stlChar       * aUid,
                             stlChar       * aPwd,
                             stlChar       * aCsMode,
                             stlChar       * aDbHome,
                             stlBool         aIsDsnRequired,
                             stlErrorStack * aErrorStack );
stlStatus zlcSetLocationInfo( zlcDbc        * aDbc,
                              stlChar       * aLocatorDsn,
                              stlChar       * aLocatorHost,
                              stlInt32      * aLocatorPort,
                              stlChar       * aLocatorService,
                              stlErrorStack * aErrorStack );
stlStatus zlcSetAlternateServers( zlcDbc * aDbc, stlChar * aText, stlErrorStack * aErrorStack );
void      zlcFreeAlternateServers( zlcDbc * aDbc );
void      zlcFreeAlternateServer( zlcDbc * aDbc, zlcAlternateServer * aServer );
stlStatus zlcDriverConnect( zlcDbc        * aDbc,
                            SQLHWND         aWindowHandle,
                            SQLCHAR       * aInConnectionString,
                            SQLSMALLINT     aStringLength1,
                            SQLCHAR       * aOutConnectionString,
                            SQLSMALLINT     aBufferLength,
                            SQLSMALLINT   * aStringLength2,
                            SQLUSMALLINT    aDriverCompletion,
                            stlBool       * aWithInfo,
                            stlBool       * aNoData,
                            stlErrorStack * aErrorStack );

/* An xa_info text is looked at up to this many bytes; aName of zlcGetConnName holds one more. */
#define ZLC_XA_INFO_COPY_SIZE       263

stlStatus zlcGetConnName( const stlChar * aText,
                          stlInt64        aLength,
                          stlChar       * aName,
                          stlInt64      * aNameLength,
                          stlErrorStack * aErrorStack );

/* Replaces a heap text with a terminated copy of aLength bytes of aText (SQL_NTS: up to its end). */
stlStatus zlcReplaceText( stlChar       ** aTarget,
                          const stlChar  * aText,
                          stlInt64         aLength,
                          stlErrorStack  * aErrorStack );

#endif /* _ZLC_H_ */
