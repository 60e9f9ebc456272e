/*
 * zllFrame.h: what every entry point shares (ending a call into the
 * handle's diagnostics) and the zll functions that check an entry point's
 * arguments and states before the handle's module does the work.
 */
#ifndef _ZLL_FRAME_H_
#define _ZLL_FRAME_H_ 1

#include <zlDef.h>

/*
 * Ends a call on a handle: SQL_SUCCESS and SQL_SUCCESS_WITH_INFO and
 * SQL_ERROR set the area's return code, the latter two also turn the
 * call's error stack into records and clean up a broken session; any
 * other value leaves the area as it is.
 */
SQLRETURN zllFinish( SQLSMALLINT     aHandleType,
                     void          * aHandle,
                     zlcDbc        * aDbc,
                     SQLRETURN       aReturn,
                     stlErrorStack * aErrorStack );

/* Pushes an error of the driver's table (level abort) and gives SQL_ERROR. */
SQLRETURN zllError( stlInt32 aErrorCode, const stlChar * aDetail, stlErrorStack * aErrorStack );

/* The environment's SQL_ATTR_ODBC_VERSION as seen from any handle. */
stlInt32 zllGetOdbcVersion( SQLSMALLINT aHandleType, void * aHandle );

/* The connection whose API lock serialises calls on a handle. */
zlcDbc * zllGetDbc( SQLSMALLINT aHandleType, void * aHandle );

/*
 * Connection attributes
 */
SQLRETURN zllSetConnectAttr( zlcDbc        * aDbc,
                             SQLINTEGER      aAttribute,
                             SQLPOINTER      aValue,
                             SQLINTEGER      aStringLength,
                             stlErrorStack * aErrorStack );
SQLRETURN zllGetConnectAttr( zlcDbc        * aDbc,
                             SQLINTEGER      aAttribute,
                             SQLPOINTER      aValue,
                             SQLINTEGER      aBufferLength,
                             SQLINTEGER    * aStringLength,
                             stlErrorStack * aErrorStack );
stlBool zllIsTextConnectAttr( SQLINTEGER aAttribute );

/*
 * Connecting
 */
SQLRETURN zllConnect( zlcDbc        * aDbc,
                      SQLCHAR       * aServerName,
                      SQLSMALLINT     aNameLength1,
                      SQLCHAR       * aUserName,
                      SQLSMALLINT     aNameLength2,
                      SQLCHAR       * aAuthentication,
                      SQLSMALLINT     aNameLength3,
                      stlErrorStack * aErrorStack );
SQLRETURN zllDriverConnect( zlcDbc        * aDbc,
                            SQLHWND         aWindowHandle,
                            SQLCHAR       * aInConnectionString,
                            SQLSMALLINT     aStringLength1,
                            SQLCHAR       * aOutConnectionString,
                            SQLSMALLINT     aBufferLength,
                            SQLSMALLINT   * aStringLength2,
                            SQLUSMALLINT    aDriverCompletion,
                            stlErrorStack * aErrorStack );

/*
 * Statement attributes
 */
SQLRETURN zllSetStmtAttr( zlsStmt       * aStmt,
                          SQLINTEGER      aAttribute,
                          SQLPOINTER      aValue,
                          SQLINTEGER      aStringLength,
                          stlErrorStack * aErrorStack );

/*
 * Descriptors
 */
SQLRETURN zllGetDescField( zldDesc       * aDesc,
                           SQLSMALLINT     aRecNumber,
                           SQLSMALLINT     aFieldIdentifier,
                           SQLPOINTER      aValuePtr,
                           SQLINTEGER      aBufferLength,
                           SQLINTEGER    * aStringLength,
                           stlErrorStack * aErrorStack );
SQLRETURN zllSetDescField( zldDesc       * aDesc,
                           SQLSMALLINT     aRecNumber,
                           SQLSMALLINT     aFieldIdentifier,
                           SQLPOINTER      aValuePtr,
                           SQLINTEGER      aBufferLength,
                           stlErrorStack * aErrorStack );
SQLRETURN zllGetDescRec( zldDesc       * aDesc,
                         SQLSMALLINT     aRecNumber,
                         SQLCHAR       * aName,
                         SQLSMALLINT     aBufferLength,
                         SQLSMALLINT   * aStringLength,
                         SQLSMALLINT   * aType,
                         SQLSMALLINT   * aSubType,
                         SQLLEN        * aLength,
                         SQLSMALLINT   * aPrecision,
                         SQLSMALLINT   * aScale,
                         SQLSMALLINT   * aNullable,
                         stlErrorStack * aErrorStack );

/* Entry points of the same family call each other's logic through these. */
class zllApiLockGuard
{
public:
    explicit zllApiLockGuard( zlcDbc * aDbc ) : mDbc( aDbc ) { zllAcquireLock( &mDbc->mApiLock ); }
    ~zllApiLockGuard() { zllReleaseLock( &mDbc->mApiLock ); }
    zllApiLockGuard( const zllApiLockGuard & ) = delete;
    zllApiLockGuard & operator=( const zllApiLockGuard & ) = delete;
private:
    zlcDbc * mDbc;
};

#endif /* _ZLL_FRAME_H_ */
