/*
 * zllFrame.h: what every entry point shares (the entry frames below and
 * the end of a call into the handle's diagnostics) and the zll functions
 * that check an entry point's arguments and states before the handle's
 * module does the work; the ANSI and wide entry points of one function
 * share its zll function.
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

/*
 * The API lock of a connection, held for the guard's scope; an environment
 * (no connection) has none.
 */
class zllApiLockGuard
{
public:
    explicit zllApiLockGuard( zlcDbc * aDbc ) : mDbc( aDbc )
    {
        if( mDbc != NULL )
        {
            zllAcquireLock( &mDbc->mApiLock );
        }
    }
    ~zllApiLockGuard()
    {
        if( mDbc != NULL )
        {
            zllReleaseLock( &mDbc->mApiLock );
        }
    }
    zllApiLockGuard( const zllApiLockGuard & ) = delete;
    zllApiLockGuard & operator=( const zllApiLockGuard & ) = delete;
private:
    zlcDbc * mDbc;
};

/*
 * The entry frame
 *
 * Every entry point runs its body inside one of these frames:
 *   zllLockedCall      handle check, the connection's API lock taken, the
 *                      call's region marked, body, region restored, then
 *                      zllFinish, then the lock released;
 *   zllSerializedCall  the same without the mark: scratch memory of such a
 *                      call outlives it;
 *   zllMarkedCall      handle check, region marked, body, zllFinish, with
 *                      no lock: connecting, when no other thread may use
 *                      the connection;
 *   zllDirectCall      handle check, body, zllFinish: no mark and no lock
 *                      (environments, connecting).
 * Applications may share a connection between threads, so everything that
 * reads or changes a connection, its statements or descriptors or their
 * diagnostics, the region mark included, runs under the API lock.
 * A null handle or one of another kind gives SQL_INVALID_HANDLE with nothing
 * recorded.  The body gets the checked handle and the call's error stack and
 * returns an ODBC return code.
 */

/* What the frame needs of each kind of handle. */
inline SQLSMALLINT zllHandleTypeOf( const zlnEnv * ) { return SQL_HANDLE_ENV; }
inline SQLSMALLINT zllHandleTypeOf( const zlcDbc * ) { return SQL_HANDLE_DBC; }
inline SQLSMALLINT zllHandleTypeOf( const zlsStmt * ) { return SQL_HANDLE_STMT; }
inline SQLSMALLINT zllHandleTypeOf( const zldDesc * ) { return SQL_HANDLE_DESC; }

/* The connection whose API lock serialises calls on the handle; none for an environment. */
inline zlcDbc * zllHandleDbc( zlnEnv * ) { return NULL; }
inline zlcDbc * zllHandleDbc( zlcDbc * aDbc ) { return aDbc; }
inline zlcDbc * zllHandleDbc( zlsStmt * aStmt ) { return aStmt->mDbc; }
inline zlcDbc * zllHandleDbc( zldDesc * aDesc ) { return aDesc->mStmt->mDbc; }

/* The region of the call's scratch memory: a descriptor borrows its statement's. */
inline stlRegionMem * zllHandleRegion( zlcDbc * aDbc ) { return &aDbc->mRegionMem; }
inline stlRegionMem * zllHandleRegion( zlsStmt * aStmt ) { return &aStmt->mRegionMem; }
inline stlRegionMem * zllHandleRegion( zldDesc * aDesc ) { return &aDesc->mStmt->mRegionMem; }

/*
 * A failover the call's own exchange ran is told by the call itself: what
 * it noted for the call's statement is not kept for its next call.  What
 * it noted for other statements waits for theirs.
 */
inline stlInt32 zllFailoverNoteOf( zlsStmt * aStmt ) { return aStmt->mReports.mFailoverCode; }
template< typename tHandle > inline stlInt32 zllFailoverNoteOf( tHandle * ) { return 0; }
inline void zllForgetOwnFailoverNote( zlsStmt * aStmt, stlInt32 aNoteBefore )
{
    if( aNoteBefore == 0 )
    {
        aStmt->mReports.mFailoverCode = 0;
    }
}
template< typename tHandle > inline void zllForgetOwnFailoverNote( tHandle *, stlInt32 ) {}

static_assert( SQL_HANDLE_ENV == ZLL_HANDLE_TYPE_ENV );
static_assert( SQL_HANDLE_DBC == ZLL_HANDLE_TYPE_DBC );
static_assert( SQL_HANDLE_STMT == ZLL_HANDLE_TYPE_STMT );
static_assert( SQL_HANDLE_DESC == ZLL_HANDLE_TYPE_DESC );

/* The frames without a mark; with tLocked the API lock is held from the check to the end. */
template< typename tHandle, bool tLocked, typename tBody >
inline SQLRETURN zllFrameCall( void * aHandle, tBody && aBody )
{
    stlErrorStack   sErrorStack;
    tHandle       * sHandle = (tHandle *)aHandle;
    SQLRETURN       sReturn;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( zllIsHandle( sHandle, zllHandleTypeOf( sHandle ) ) == STL_FALSE )
    {
        return SQL_INVALID_HANDLE;
    }

    zllApiLockGuard sLock( tLocked ? zllHandleDbc( sHandle ) : NULL );
    stlInt32        sNoteBefore = zllFailoverNoteOf( sHandle );

    sReturn = aBody( sHandle, &sErrorStack );
    zllForgetOwnFailoverNote( sHandle, sNoteBefore );

    return zllFinish( zllHandleTypeOf( sHandle ), sHandle, zllHandleDbc( sHandle ), sReturn, &sErrorStack );
}

template< typename tHandle, typename tBody >
inline SQLRETURN zllDirectCall( void * aHandle, tBody && aBody )
{
    return zllFrameCall< tHandle, false >( aHandle, aBody );
}

template< typename tHandle, typename tBody >
inline SQLRETURN zllMarkedCall( void * aHandle, tBody && aBody )
{
    return zllDirectCall< tHandle >( aHandle,
                                     [&]( tHandle * aChecked, stlErrorStack * aErrorStack ) -> SQLRETURN
                                     {
                                         stlRegionMarkGuard sMark( zllHandleRegion( aChecked ), STL_TRUE );

                                         return aBody( aChecked, aErrorStack );
                                     } );
}

template< typename tHandle, typename tBody >
inline SQLRETURN zllSerializedCall( void * aHandle, tBody && aBody )
{
    return zllFrameCall< tHandle, true >( aHandle, aBody );
}

template< typename tHandle, typename tBody >
inline SQLRETURN zllLockedCall( void * aHandle, tBody && aBody )
{
    return zllSerializedCall< tHandle >( aHandle,
                                         [&]( tHandle * aChecked, stlErrorStack * aErrorStack ) -> SQLRETURN
                                         {
                                             stlRegionMarkGuard sMark( zllHandleRegion( aChecked ), STL_TRUE );

                                             return aBody( aChecked, aErrorStack );
                                         } );
}

#endif /* _ZLL_FRAME_H_ */
