/*
 * zlnEnv.cpp: environment handles, the process-wide list of them and the
 * state the first one sets up.
 */
#include <zlDef.h>
#include <zln.h>
#include <zld.h>
#include <zllDbcHash.h>

// Creates, configures and frees ODBC environments, keeping the live ones in a ring guarded by one
// list lock. zlnAlloc first runs the once-per-process start under gZlnCas, which is released again
// before the list lock is taken, so the two are not nested here. The environment that finds the
// ring empty opens the data-source files and the connection hash, and the one whose removal
// empties the ring closes them. The attribute calls touch only the ODBC version of the environment
// and take no lock.
zllLock    gZlnCas = ZLL_LOCK_FREE;
// The ring head carries the offset of mEnvLink, so the generic ring calls can find the link inside
// a zlnEnv.
zlnEnvList gZlnEnvList = { { NULL, NULL, STL_OFFSETOF( zlnEnv, mEnvLink ) }, ZLL_LOCK_FREE };
stlInt32   gZlcClientTimezone = 0;
zlnEnv *   gZlXaEnv = NULL;

stlIni     gZlnUserDsn;
stlIni     gZlnSystemDsn;
stlBool    gZlnExistUserDsn = STL_FALSE;
stlBool    gZlnExistSystemDsn = STL_FALSE;

#define ZLN_DETAIL_INVALID_ATTRIBUTE \
    "The value specified for the argument Attribute was not valid for the version of ODBC supported by the driver."

// Exact match only: 2, 3 and 380 pass, while 0 or 4 gives STL_FALSE.
stlBool zlnIsValidOdbcVersion( stlInt32 aOdbcVersion )
{
    return ( ( aOdbcVersion == SQL_OV_ODBC2 ) ||
             ( aOdbcVersion == SQL_OV_ODBC3 ) ||
             ( aOdbcVersion == SQL_OV_ODBC3_80 ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * Once per process: the layers below and the client's time zone, taken
 * now and kept for the life of the process.  The environment list is
 * ready from the program's start (static): another thread may hold its
 * lock and walk it while this runs, so nothing here writes it.
 */
stlStatus zlnInitializeProcess( stlErrorStack * aErrorStack )
{
    stlExpTime sExpTime;

    (void)aErrorStack;

    zllAcquireLock( &gZlnCas );

    // Tested with the lock held, so a second thread arriving during the start waits and then finds
    // the work done.
    if( stlGetProcessInitialized( STL_LAYER_TAVORO_LIBRARY ) == STL_FALSE )
    {
        /* the protocol client's start runs the data-type layer's, which runs the standard layer's */
        STL_TRY( cmlInitialize() == STL_SUCCESS );

        stlMakeExpTimeByLocalTz( &sExpTime, stlNow() );
        gZlcClientTimezone = (stlInt32)sExpTime.mGMTOffset;

        // Set last: when cmlInitialize fails the mark stays clear, and the next zlnAlloc tries the
        // start again.
        stlSetProcessInitialized( STL_LAYER_TAVORO_LIBRARY );
    }

    zllReleaseLock( &gZlnCas );

    return STL_SUCCESS;

    STL_FINISH;

    // A failed step arrives here with the lock still held; without this release the next zlnAlloc
    // would wait forever.
    zllReleaseLock( &gZlnCas );

    return STL_FAILURE;
}

stlStatus zlnAlloc( zlnEnv ** aEnv, stlInt32 aOdbcVersion, stlErrorStack * aErrorStack )
{
    zlnEnv  * sEnv = NULL;
    // Records how far the allocation got, so that the failure path undoes just that much, newest
    // first. If zldDiagInit fails it is 1 and only the memory is freed; if zllInitializeDbcHash
    // fails it is 4 and the files, the lock, the diagnostics and the memory are all undone.
    stlInt32  sState = 0;

    STL_TRY( zlnInitializeProcess( aErrorStack ) == STL_SUCCESS );

    STL_TRY( stlAllocHeap( (void **)&sEnv, STL_SIZEOF( zlnEnv ), aErrorStack ) == STL_SUCCESS );
    stlMemset( sEnv, 0, STL_SIZEOF( zlnEnv ) );
    sState = 1;

    STL_TRY( zldDiagInit( SQL_HANDLE_ENV, sEnv, aErrorStack ) == STL_SUCCESS );
    sState = 2;

    zllRingInit( &sEnv->mDbcRing, STL_OFFSETOF( zlcDbc, mDbcLink ) );
    // Linked to itself, the environment is a ring of one until it is added to the list.
    sEnv->mEnvLink.mNext = sEnv;
    sEnv->mEnvLink.mPrev = sEnv;
    /* whole before it is listed: another thread's xa_open may take it and lock its ring at once */
    sEnv->mDbcRingLock = ZLL_LOCK_FREE;
    sEnv->mOdbcVersion = aOdbcVersion;
    sEnv->mHandleType = ZLL_HANDLE_TYPE_ENV;

    zllAcquireLock( &gZlnEnvList.mLock );
    sState = 3;

    // Checked under the list lock, so two threads allocating at once cannot both act as the first.
    if( zllRingIsEmpty( &gZlnEnvList.mRing ) == STL_TRUE )
    {
        STL_TRY( stlOpenOdbcIni( &gZlnUserDsn,
                                 &gZlnExistUserDsn,
                                 &gZlnSystemDsn,
                                 &gZlnExistSystemDsn,
                                 aErrorStack ) == STL_SUCCESS );
        sState = 4;

        STL_TRY( zllInitializeDbcHash( aErrorStack ) == STL_SUCCESS );
    }

    // Nothing after this can fail, which is why the failure path has no step that unlinks the
    // environment.
    zllRingAddLast( &gZlnEnvList.mRing, sEnv );

    zllReleaseLock( &gZlnEnvList.mLock );

    *aEnv = sEnv;

    return STL_SUCCESS;

    STL_FINISH;

    switch( sState )
    {
        case 4:
            STL_IGNORE( stlCloseOdbcIni( &gZlnUserDsn,
                                         gZlnExistUserDsn,
                                         &gZlnSystemDsn,
                                         gZlnExistSystemDsn,
                                         aErrorStack ) );
            gZlnExistUserDsn = STL_FALSE;
            gZlnExistSystemDsn = STL_FALSE;
            /* fall through */
        case 3:
            zllReleaseLock( &gZlnEnvList.mLock );
            /* fall through */
        case 2:
            STL_IGNORE( zldDiagFini( SQL_HANDLE_ENV, sEnv, aErrorStack ) );
            /* fall through */
        case 1:
            stlFreeHeap( sEnv );
            break;
        default:
            break;
    }

    return STL_FAILURE;
}

// Unlinks the environment under the list lock before destroying it, so no thread walking the list
// can reach it half torn down. The result is STL_SUCCESS whatever the cleanup steps return, and
// mDbcRing is not looked at, so emptying it is up to the caller.
stlStatus zlnFree( zlnEnv * aEnv, stlErrorStack * aErrorStack )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    zllAcquireLock( &gZlnEnvList.mLock );

    zllRingUnlink( &gZlnEnvList.mRing, aEnv );

    /* the next xa_open must not allocate on freed memory */
    if( gZlXaEnv == aEnv )
    {
        gZlXaEnv = NULL;
    }

    if( zllRingIsEmpty( &gZlnEnvList.mRing ) == STL_TRUE )
    {
        // Errors from closing the shared state go to the local stack and do not reach the
        // caller's. The hash goes before the files, the reverse of zlnAlloc.
        STL_IGNORE( zllFinalizeDbcHash( &sErrorStack ) );

        if( stlCloseOdbcIni( &gZlnUserDsn,
                             gZlnExistUserDsn,
                             &gZlnSystemDsn,
                             gZlnExistSystemDsn,
                             &sErrorStack ) == STL_SUCCESS )
        {
            // Cleared only after a successful close; otherwise both flags keep their values.
            gZlnExistUserDsn = STL_FALSE;
            gZlnExistSystemDsn = STL_FALSE;
        }
    }

    zllReleaseLock( &gZlnEnvList.mLock );

    STL_IGNORE( zldDiagFini( SQL_HANDLE_ENV, aEnv, aErrorStack ) );

    stlMemset( aEnv, 0, STL_SIZEOF( zlnEnv ) );
    stlFreeHeap( aEnv );

    return STL_SUCCESS;
}

stlStatus zlnSetAttr( zlnEnv        * aEnv,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aStringLength,
                      stlErrorStack * aErrorStack )
{
    (void)aStringLength;

    STL_TRY_THROW( aAttribute == SQL_ATTR_ODBC_VERSION, RAMP_ERR_INVALID_ATTRIBUTE );

    // ODBC passes an integer attribute in the pointer argument itself, so aValue is converted and
    // not dereferenced: (SQLPOINTER)3 stores 3. The number is stored as given;
    // zlnIsValidOdbcVersion is a separate test.
    aEnv->mOdbcVersion = (stlInt32)(stlVarInt)aValue;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ATTRIBUTE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                      ZLN_DETAIL_INVALID_ATTRIBUTE,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlnGetAttr( zlnEnv        * aEnv,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aBufferLength,
                      SQLINTEGER    * aStringLength,
                      stlErrorStack * aErrorStack )
{
    (void)aBufferLength;
    (void)aStringLength;

    STL_TRY_THROW( aAttribute == SQL_ATTR_ODBC_VERSION, RAMP_ERR_INVALID_ATTRIBUTE );

    // A NULL aValue is accepted: the call succeeds and writes nothing. The attribute is checked
    // first, so an unsupported one fails even then.
    if( aValue != NULL )
    {
        *(SQLINTEGER *)aValue = aEnv->mOdbcVersion;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ATTRIBUTE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                      ZLN_DETAIL_INVALID_ATTRIBUTE,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
