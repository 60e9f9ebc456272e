/*
 * zllXa.cpp: the X/Open XA switch.  Each entry works on "my connection":
 * the connection xa_open made for the calling thread and resource manager
 * id.  The entries make no diagnostic records; their errors stay on local
 * stacks and only the XA code goes back.
 */
#include <zlDef.h>
#include <zllDbcHash.h>
#include <zllXa.h>
#include <zlc.h>
#include <zln.h>
#include <zlo.h>
#include <zlx.h>

extern "C"
{
static int zllXaOpen( char * aXaInfo, int aRmId, long aFlags );
static int zllXaClose( char * aXaInfo, int aRmId, long aFlags );
static int zllXaStart( XID * aXid, int aRmId, long aFlags );
static int zllXaEnd( XID * aXid, int aRmId, long aFlags );
static int zllXaRollback( XID * aXid, int aRmId, long aFlags );
static int zllXaPrepare( XID * aXid, int aRmId, long aFlags );
static int zllXaCommit( XID * aXid, int aRmId, long aFlags );
static int zllXaRecover( XID * aXids, long aCount, int aRmId, long aFlags );
static int zllXaForget( XID * aXid, int aRmId, long aFlags );
}

struct xa_switch_t vellumbase_xa_switch =
{
    "VELLUMBASE",
    TMNOMIGRATE,
    0,
    zllXaOpen,
    zllXaClose,
    zllXaStart,
    zllXaEnd,
    zllXaRollback,
    zllXaPrepare,
    zllXaCommit,
    zllXaRecover,
    zllXaForget,
    NULL
};

/*
 * The XA connection of the calling thread (and of *aRmId when given), or
 * NULL.  Lock order: the environment list, then one environment's ring.
 */
stlStatus zllFindMyDbc( zlcDbc ** aDbc, const stlInt32 * aRmId, stlErrorStack * aErrorStack )
{
    stlThread   sSelf;
    zlnEnv    * sEnv;
    zlcDbc    * sDbc;

    *aDbc = NULL;

    /* an xa_open may be the process's first call: the start comes before the list is read */
    STL_TRY( zlnInitializeProcess( aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlThreadSelf( &sSelf, aErrorStack ) == STL_SUCCESS );

    {
        zllLockGuard sListGuard( &gZlnEnvList.mLock );

        ZLL_RING_FOREACH( &gZlnEnvList.mRing, zlnEnv, sEnv )
        {
            zllLockGuard sRingGuard( &sEnv->mDbcRingLock );

            ZLL_RING_FOREACH( &sEnv->mDbcRing, zlcDbc, sDbc )
            {
                if( ( sDbc->mIsXaDbc == STL_TRUE ) &&
                    ( stlIsEqualThread( &sDbc->mThread, &sSelf ) == STL_TRUE ) &&
                    ( ( aRmId == NULL ) || ( sDbc->mRmId == *aRmId ) ) )
                {
                    *aDbc = sDbc;
                    return STL_SUCCESS;
                }
            }
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * A connection on the XA environment: the one kept, else the process's
 * first, else one made here.  It is allocated under the list's lock, so
 * the environment cannot be freed between the choice and the allocation.
 */
static int zllXaAllocDbc( zlcDbc ** aDbc, stlErrorStack * aErrorStack )
{
    zlnEnv    * sNewEnv = NULL;
    stlStatus   sStatus = STL_FAILURE;

    {
        zllLockGuard sListGuard( &gZlnEnvList.mLock );

        if( gZlXaEnv == NULL )
        {
            gZlXaEnv = (zlnEnv *)zllRingGetFirst( &gZlnEnvList.mRing );
        }
        if( gZlXaEnv != NULL )
        {
            sStatus = zlcAlloc( gZlXaEnv, aDbc, aErrorStack );
            return ( sStatus == STL_SUCCESS ) ? XA_OK : XAER_RMERR;
        }
    }

    /* versioned before it is listed: another thread's open may use it at once */
    if( zlnAlloc( &sNewEnv, SQL_OV_ODBC3, aErrorStack ) != STL_SUCCESS )
    {
        return XAER_RMFAIL;
    }

    {
        zllLockGuard sListGuard( &gZlnEnvList.mLock );

        /* another thread's open may have taken this one as the process's first: it is kept all the same */
        if( ( gZlXaEnv == NULL ) || ( gZlXaEnv == sNewEnv ) )
        {
            gZlXaEnv = sNewEnv;
            sNewEnv = NULL;
        }
        sStatus = zlcAlloc( gZlXaEnv, aDbc, aErrorStack );
    }

    /* another thread's open made one first */
    if( sNewEnv != NULL )
    {
        STL_IGNORE( zlnFree( sNewEnv, aErrorStack ) );
    }

    return ( sStatus == STL_SUCCESS ) ? XA_OK : XAER_RMERR;
}

static int zllXaOpen( char * aXaInfo, int aRmId, long aFlags )
{
    stlErrorStack   sErrorStack;
    zlcDbc        * sDbc = NULL;
    zlcDbc        * sNamed = NULL;
    stlChar         sName[ZLC_XA_INFO_COPY_SIZE + 1];
    stlInt64        sNameLength = 0;
    stlBool         sWithInfo = STL_FALSE;
    stlBool         sNoData = STL_FALSE;
    stlBool         sIsDuplicate = STL_FALSE;
    stlInt32        sRmId = aRmId;
    stlStatus       sStatus;
    int             sResult;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( aFlags != TMNOFLAGS )
    {
        return XAER_INVAL;
    }
    if( aXaInfo == NULL )
    {
        return XAER_INVAL;
    }

    STL_TRY_THROW( zllFindMyDbc( &sDbc, &sRmId, &sErrorStack ) == STL_SUCCESS, RAMP_ERR_RMERR );
    if( sDbc != NULL )
    {
        return XA_OK;
    }

    sResult = zllXaAllocDbc( &sDbc, &sErrorStack );
    if( sResult != XA_OK )
    {
        return sResult;
    }

    STL_TRY_THROW( zlcGetConnName( aXaInfo, SQL_NTS, sName, &sNameLength, &sErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_FREE );
    if( sNameLength > 0 )
    {
        STL_TRY_THROW( zllFindDbcFromNameHash( &sNamed, sName, &sErrorStack ) == STL_SUCCESS, RAMP_ERR_FREE );
        STL_TRY_THROW( sNamed == NULL, RAMP_ERR_NAME_IN_USE );
    }

    {
        /* the connect's scratch lives in the connection's region; nothing of it outlives the call */
        stlRegionMarkGuard sMark( &sDbc->mRegionMem, STL_FALSE );

        sStatus = zlcDriverConnect( sDbc, NULL, (SQLCHAR *)aXaInfo, SQL_NTS, NULL, 0, NULL,
                                    SQL_DRIVER_NOPROMPT, &sWithInfo, &sNoData, &sErrorStack );
    }
    STL_TRY_THROW( sStatus == STL_SUCCESS, RAMP_ERR_FREE );

    {
        /* other threads' lookups walk the ring and read these under its lock */
        zllLockGuard sRingGuard( &sDbc->mEnv->mDbcRingLock );

        sDbc->mRmId = sRmId;
        sDbc->mIsXaDbc = STL_TRUE;
    }

    if( sNameLength > 0 )
    {
        STL_TRY_THROW( zllSetDbcName( sDbc, sName, &sErrorStack ) == STL_SUCCESS, RAMP_ERR_FREE );
        STL_TRY_THROW( zllAddDbcToNameHash( sDbc, &sIsDuplicate, &sErrorStack ) == STL_SUCCESS, RAMP_ERR_FREE );
        if( sIsDuplicate == STL_TRUE )
        {
            /* not in the hash: the name must not be taken out of it on the free */
            stlFreeHeap( sDbc->mConnName );
            sDbc->mConnName = NULL;
            STL_THROW( RAMP_ERR_NAME_IN_USE );
        }
    }

    return XA_OK;

    STL_CATCH( RAMP_ERR_RMERR )
    {
        return XAER_RMERR;
    }

    STL_CATCH( RAMP_ERR_NAME_IN_USE )
    {
        STL_IGNORE( zlcFree( sDbc, &sErrorStack ) );
        return XAER_INVAL;
    }

    STL_CATCH( RAMP_ERR_FREE )
    {
        STL_IGNORE( zlcFree( sDbc, &sErrorStack ) );
    }

    STL_FINISH;

    return XAER_RMERR;
}

/* Work of the connection's own that no commit or rollback ended yet (what a lost link took is gone already). */
static stlBool zllXaLocalWorkOpen( zlcDbc * aDbc )
{
    return ( ( aDbc->mState == ZLC_STATE_TRANSACTION ) || ( aDbc->mTransactionPending == STL_TRUE ) ) ?
        STL_TRUE : STL_FALSE;
}

static int zllXaClose( char * aXaInfo, int aRmId, long aFlags )
{
    stlErrorStack   sErrorStack;
    zlcDbc        * sDbc = NULL;
    stlInt32        sRmId = aRmId;
    stlInt32        sXaCode = XAER_RMERR;

    (void)aXaInfo;
    STL_INIT_ERROR_STACK( &sErrorStack );

    if( aFlags != TMNOFLAGS )
    {
        return XAER_INVAL;
    }

    if( zllFindMyDbc( &sDbc, &sRmId, &sErrorStack ) != STL_SUCCESS )
    {
        return XAER_RMERR;
    }
    if( sDbc == NULL )
    {
        return XA_OK;
    }
    /*
     * The thread still works in a branch: X/Open has it ended first.  Local
     * work open is no less the application's: as SQLDisconnect refuses to
     * drop it (25000), the close refuses.  Neither sends anything.
     */
    if( ( ( zloInBranch( sDbc ) == STL_TRUE ) || ( zllXaLocalWorkOpen( sDbc ) == STL_TRUE ) ) &&
        ( sDbc->mBroken == STL_FALSE ) && ( sDbc->mCmlHandle.mIsBroken == STL_FALSE ) )
    {
        return XAER_PROTO;
    }

    /*
     * A refused close keeps a sound connection and its name, so it can be
     * closed again; a connection whose link is lost can do nothing more,
     * and is released whatever the close answers, so that the next open
     * gives the thread one that works.
     */
    if( zloClose( sDbc, &sXaCode, &sErrorStack ) != STL_SUCCESS )
    {
        if( ( sDbc->mBroken == STL_FALSE ) && ( sDbc->mCmlHandle.mIsBroken == STL_FALSE ) &&
            ( zlxIsLinkFailure( &sErrorStack ) == STL_FALSE ) )
        {
            return sXaCode;
        }
        sDbc->mBroken = STL_TRUE;
    }
    else if( sXaCode == XA_OK )
    {
        /* the session closed as asked: its ended parts are no lost branches, the others end them */
        zloLeaveBranches( sDbc );
    }

    /* the free takes a named connection out of the name hash */
    if( zlcDisconnect( sDbc, &sErrorStack ) != STL_SUCCESS )
    {
        return XAER_RMERR;
    }
    if( zlcFree( sDbc, &sErrorStack ) != STL_SUCCESS )
    {
        return XAER_RMERR;
    }

    return sXaCode;
}

/*
 * The frame every branch entry shares: the flags, the XID, my
 * connection, then the operation; a lost link marks the connection.
 */
typedef ZLCO_XA_BRANCH_FUNC( ( *zllXaOperation ) );

static void zllXaAfterFailure( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    if( zlxIsLinkFailure( aErrorStack ) == STL_TRUE )
    {
        aDbc->mBroken = STL_TRUE;
        /* the server rolls back what the lost session held unprepared */
        zloLoseBranches( aDbc );
    }
    zlcCheckSessionAndCleanup( aDbc );
}

/* My connection for a branch entry: XAER_RMERR when the lookup fails, XAER_RMFAIL when there is none. */
static int zllXaMyDbc( zlcDbc ** aDbc, int aRmId, stlErrorStack * aErrorStack )
{
    stlInt32 sRmId = aRmId;

    if( zllFindMyDbc( aDbc, &sRmId, aErrorStack ) != STL_SUCCESS )
    {
        return XAER_RMERR;
    }

    return ( *aDbc == NULL ) ? XAER_RMFAIL : XA_OK;
}

static int zllXaBranch( XID            * aXid,
                        int              aRmId,
                        long             aFlags,
                        long             aAllowedFlags,
                        zllXaOperation   aOperation,
                        zlcDbc        ** aDbc )
{
    stlErrorStack   sErrorStack;
    XID             sXid;
    stlInt32        sXaCode = XAER_RMERR;
    int             sResult;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( ( aFlags & ~aAllowedFlags ) != 0 )
    {
        return XAER_INVAL;
    }
    if( ( aXid == NULL ) || ( dtlValidateXid( aXid ) == STL_FALSE ) )
    {
        return XAER_INVAL;
    }

    sResult = zllXaMyDbc( aDbc, aRmId, &sErrorStack );
    if( sResult != XA_OK )
    {
        return sResult;
    }

    stlMemmove( &sXid, aXid, STL_SIZEOF( XID ) );

    if( aOperation( *aDbc, &sXid, aRmId, aFlags, &sXaCode, &sErrorStack ) != STL_SUCCESS )
    {
        zllXaAfterFailure( *aDbc, &sErrorStack );
    }

    return sXaCode;
}

static int zllXaStart( XID * aXid, int aRmId, long aFlags )
{
    zlcDbc * sDbc = NULL;

    return zllXaBranch( aXid, aRmId, aFlags, TMJOIN | TMRESUME | TMNOWAIT, zloStart, &sDbc );
}

static int zllXaEnd( XID * aXid, int aRmId, long aFlags )
{
    zlcDbc * sDbc = NULL;
    int      sResult;

    sResult = zllXaBranch( aXid, aRmId, aFlags, TMSUSPEND | TMSUCCESS | TMFAIL | TMMIGRATE, zloEnd, &sDbc );

    if( sResult == XA_OK )
    {
        sDbc->mState = ( zllRingIsEmpty( &sDbc->mStmtRing ) == STL_TRUE ) ?
            ZLC_STATE_CONNECTED : ZLC_STATE_STATEMENT;
    }

    return sResult;
}

static int zllXaPrepare( XID * aXid, int aRmId, long aFlags )
{
    zlcDbc * sDbc = NULL;

    return zllXaBranch( aXid, aRmId, aFlags, TMNOFLAGS, zloPrepare, &sDbc );
}

static int zllXaCommit( XID * aXid, int aRmId, long aFlags )
{
    zlcDbc * sDbc = NULL;

    return zllXaBranch( aXid, aRmId, aFlags, TMONEPHASE | TMNOWAIT, zloCommit, &sDbc );
}

static int zllXaRollback( XID * aXid, int aRmId, long aFlags )
{
    zlcDbc * sDbc = NULL;

    return zllXaBranch( aXid, aRmId, aFlags, TMNOFLAGS, zloRollback, &sDbc );
}

static int zllXaForget( XID * aXid, int aRmId, long aFlags )
{
    zlcDbc * sDbc = NULL;

    return zllXaBranch( aXid, aRmId, aFlags, TMNOFLAGS, zloForget, &sDbc );
}

/* Beyond this a count is no array a caller could hold; it also keeps the byte size in range. */
#define ZLL_XA_RECOVER_MAX_COUNT  ( STL_INT32_MAX / (stlInt64)STL_SIZEOF( XID ) )

static int zllXaRecover( XID * aXids, long aCount, int aRmId, long aFlags )
{
    stlErrorStack   sErrorStack;
    zlcDbc        * sDbc = NULL;
    XID           * sXids = NULL;
    stlInt64        sFound = 0;
    stlInt32        sXaCode = XAER_RMERR;
    int             sResult;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( ( aFlags & ~( TMSTARTRSCAN | TMENDRSCAN ) ) != 0 )
    {
        return XAER_INVAL;
    }
    if( ( aCount < 0 ) || ( aCount > ZLL_XA_RECOVER_MAX_COUNT ) || ( ( aXids == NULL ) && ( aCount > 0 ) ) )
    {
        return XAER_INVAL;
    }

    sResult = zllXaMyDbc( &sDbc, aRmId, &sErrorStack );
    if( sResult != XA_OK )
    {
        return sResult;
    }

    if( stlAllocHeap( (void **)&sXids,
                      (stlInt32)( STL_MAX( aCount, 1 ) * STL_SIZEOF( XID ) ),
                      &sErrorStack ) != STL_SUCCESS )
    {
        return XAER_RMERR;
    }
    /* the caller gets whole records, never heap bytes beyond an XID's data */
    stlMemset( sXids, 0, STL_MAX( aCount, 1 ) * STL_SIZEOF( XID ) );

    if( zloRecover( sDbc, sXids, aCount, aRmId, aFlags, &sFound, &sXaCode, &sErrorStack ) != STL_SUCCESS )
    {
        zllXaAfterFailure( sDbc, &sErrorStack );
    }
    else if( sXaCode == XA_OK )
    {
        stlMemmove( aXids, sXids, sFound * STL_SIZEOF( XID ) );
        sXaCode = (stlInt32)sFound;
    }
    else if( sXaCode > XA_OK )
    {
        /* the result of recover is a count: a positive code would read as XIDs never copied */
        sXaCode = XAER_RMERR;
    }

    stlFreeHeap( sXids );

    return sXaCode;
}

/*
 * Entry points
 */
extern "C" struct xa_switch_t * SQL_API SQLGetXaSwitch( void )
{
    return &vellumbase_xa_switch;
}

extern "C" SQLHDBC SQL_API SQLGetXaConnectionHandle( SQLINTEGER * aRmId )
{
    stlErrorStack   sErrorStack;
    zlcDbc        * sDbc = NULL;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( zllFindMyDbc( &sDbc, aRmId, &sErrorStack ) != STL_SUCCESS )
    {
        return NULL;
    }

    return (SQLHDBC)sDbc;
}
