/*
 * zloXa.cpp: the XA operations of a connection, and the branches of the
 * process that sessions hold unprepared.  A transaction manager may end a
 * branch through any XA connection of the process, from any thread, so
 * what a branch became is kept here, keyed by resource manager and XID,
 * under a lock of its own (taken alone, never around another).  The
 * server rolls an unprepared branch back when a session that worked in it
 * is lost; the driver then answers for it itself.  A branch whose command
 * a cut took has an outcome the driver cannot know: it forgets it, and the
 * server answers the next command of it.
 */
#include <zlDef.h>
#include <zlo.h>
#include <zlco.h>
#include <zlc.h>

typedef struct zloBranch
{
    struct zloBranch * mNext;
    XID                mXid;
    stlInt32           mRmId;
    /* went with a lost session: only told from now on, nothing of it sent */
    stlBool            mLost;
    /* the connections whose sessions hold work of it; NULL slots are free */
    zlcDbc           * mRunners[ZLO_BRANCH_RUNNERS];
    /* the runner of the same slot works in it now (started, not ended) */
    stlBool            mAssociated[ZLO_BRANCH_RUNNERS];
} zloBranch;

static zllLock     gZloBranchLock = ZLL_LOCK_FREE;
static zloBranch * gZloBranches = NULL;

/* Under gZloBranchLock: the link that points at the branch, or at the list's end. */
static zloBranch ** zloFindLink( stlInt32 aRmId, const XID * aXid )
{
    zloBranch ** sLink = &gZloBranches;

    while( ( *sLink != NULL ) &&
           ( ( (*sLink)->mRmId != aRmId ) || ( dtlIsEqualXid( &(*sLink)->mXid, aXid ) == STL_FALSE ) ) )
    {
        sLink = &(*sLink)->mNext;
    }
    return sLink;
}

/* Under gZloBranchLock. */
static void zloUnlink( zloBranch ** aLink )
{
    zloBranch * sBranch = *aLink;

    *aLink = sBranch->mNext;
    stlFreeHeap( sBranch );
}

/* Under gZloBranchLock: the runner's slot aDbc holds, else the first free one, else -1. */
static stlInt32 zloRunnerSlot( const zloBranch * aBranch, const zlcDbc * aDbc )
{
    stlInt32 sFree = -1;

    for( stlInt32 i = 0; i < ZLO_BRANCH_RUNNERS; i++ )
    {
        if( aBranch->mRunners[i] == aDbc )
        {
            return i;
        }
        if( ( aBranch->mRunners[i] == NULL ) && ( sFree < 0 ) )
        {
            sFree = i;
        }
    }
    return sFree;
}

/* Under gZloBranchLock: aDbc works in the branch from now on, when it has, or could take, a runner's slot. */
static void zloAddRunner( zloBranch * aBranch, zlcDbc * aDbc )
{
    stlInt32 sSlot = zloRunnerSlot( aBranch, aDbc );

    if( sSlot >= 0 )
    {
        aBranch->mRunners[sSlot] = aDbc;
        aBranch->mAssociated[sSlot] = STL_TRUE;
    }
}

/*
 * Whether a connection of the process works in the branch now: X/Open
 * has a branch ended (xa_end) by every thread that works in it before it
 * is prepared, committed or rolled back.
 */
static stlBool zloIsWorkedIn( zlcDbc * aDbc, stlInt32 aRmId, const XID * aXid )
{
    if( ( aDbc->mXaAssociation != ZLC_XA_NONE ) && ( aDbc->mRmId == aRmId ) &&
        ( dtlIsEqualXid( &aDbc->mXaActiveXid, aXid ) == STL_TRUE ) )
    {
        return STL_TRUE;
    }

    zllLockGuard      sGuard( &gZloBranchLock );
    const zloBranch * sBranch = *zloFindLink( aRmId, aXid );

    for( stlInt32 i = 0; ( sBranch != NULL ) && ( i < ZLO_BRANCH_RUNNERS ); i++ )
    {
        if( sBranch->mAssociated[i] == STL_TRUE )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

/* The branch is over or its fate is the server's to tell: the driver follows it no more. */
static void zloDrop( stlInt32 aRmId, const XID * aXid )
{
    zllLockGuard sGuard( &gZloBranchLock );
    zloBranch ** sLink = zloFindLink( aRmId, aXid );

    if( *sLink != NULL )
    {
        zloUnlink( sLink );
    }
}

static stlBool zloIsLost( stlInt32 aRmId, const XID * aXid )
{
    zllLockGuard sGuard( &gZloBranchLock );
    zloBranch  * sBranch = *zloFindLink( aRmId, aXid );

    return ( ( sBranch != NULL ) && ( sBranch->mLost == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
}

stlBool zloInBranch( zlcDbc * aDbc )
{
    return ( aDbc->mXaAssociation == ZLC_XA_ACTIVE ) ? STL_TRUE : STL_FALSE;
}

stlBool zloInLostBranch( zlcDbc * aDbc )
{
    return ( aDbc->mXaAssociation == ZLC_XA_LOST_ACTIVE ) ? STL_TRUE : STL_FALSE;
}

void zloLoseBranches( zlcDbc * aDbc )
{
    {
        zllLockGuard sGuard( &gZloBranchLock );
        zloBranch  * sBranch;

        for( sBranch = gZloBranches; sBranch != NULL; sBranch = sBranch->mNext )
        {
            for( stlInt32 i = 0; i < ZLO_BRANCH_RUNNERS; i++ )
            {
                if( sBranch->mRunners[i] == aDbc )
                {
                    sBranch->mRunners[i] = NULL;
                    sBranch->mAssociated[i] = STL_FALSE;
                    sBranch->mLost = STL_TRUE;
                }
            }
        }
    }

    if( aDbc->mXaAssociation == ZLC_XA_ACTIVE )
    {
        aDbc->mXaAssociation = ZLC_XA_LOST_ACTIVE;
    }
}

/*
 * Under gZloBranchLock: aDbc holds no part of the branch at *aLink any
 * more.  A branch no session of the process holds, and none lost, is
 * the server's alone to tell of: it is followed no longer.  Whether the
 * link still holds a branch after it is the answer.
 */
static stlBool zloRemoveRunner( zloBranch ** aLink, zlcDbc * aDbc )
{
    zloBranch * sBranch = *aLink;
    stlBool     sHeld = STL_FALSE;

    for( stlInt32 i = 0; i < ZLO_BRANCH_RUNNERS; i++ )
    {
        if( sBranch->mRunners[i] == aDbc )
        {
            sBranch->mRunners[i] = NULL;
            sBranch->mAssociated[i] = STL_FALSE;
        }
        sHeld = ( sBranch->mRunners[i] != NULL ) ? STL_TRUE : sHeld;
    }
    if( ( sHeld == STL_FALSE ) && ( sBranch->mLost == STL_FALSE ) )
    {
        zloUnlink( aLink );
        return STL_FALSE;
    }
    return STL_TRUE;
}

void zloLeaveBranches( zlcDbc * aDbc )
{
    zllLockGuard sGuard( &gZloBranchLock );
    zloBranch ** sLink = &gZloBranches;

    while( *sLink != NULL )
    {
        if( zloRemoveRunner( sLink, aDbc ) == STL_TRUE )
        {
            sLink = &(*sLink)->mNext;
        }
    }
}

stlInt64 zloBranchCount( void )
{
    zllLockGuard sGuard( &gZloBranchLock );
    stlInt64     sCount = 0;

    for( zloBranch * sBranch = gZloBranches; sBranch != NULL; sBranch = sBranch->mNext )
    {
        sCount++;
    }
    return sCount;
}

static stlBool zloIsRollbackCode( stlInt32 aXaCode )
{
    return ( ( aXaCode >= XA_RBBASE ) && ( aXaCode <= XA_RBEND ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * The association ends: what the connection runs from now on is local
 * work, and the branch's work is no open transaction of the connection.
 */
static void zloEndAssociation( zlcDbc * aDbc )
{
    {
        zllLockGuard sGuard( &gZloBranchLock );
        zloBranch  * sBranch = *zloFindLink( aDbc->mRmId, &aDbc->mXaActiveXid );
        stlInt32     sSlot = ( sBranch != NULL ) ? zloRunnerSlot( sBranch, aDbc ) : -1;

        if( ( sSlot >= 0 ) && ( sBranch->mRunners[sSlot] == aDbc ) )
        {
            sBranch->mAssociated[sSlot] = STL_FALSE;
        }
    }

    aDbc->mXaAssociation = ZLC_XA_NONE;
    aDbc->mTransactionPending = STL_FALSE;
    if( aDbc->mState == ZLC_STATE_TRANSACTION )
    {
        aDbc->mState = ZLC_STATE_STATEMENT;
    }
}

/*
 * What the start may do before anything is sent: XA_OK to go on, else the
 * answer.  Local work open (or of unknown outcome, or lost and not yet
 * told) would become part of the branch: X/Open calls that XAER_OUTSIDE.
 */
static stlInt32 zloCheckStart( zlcDbc * aDbc, const XID * aXid, stlInt32 aRmId, stlBool aJoin )
{
    /*
     * A thread works in one branch at a time (X/Open): its statements could
     * not say which one they serve; a start of the one it works in is the
     * server's to answer.  A branch lost with the session is told at its
     * end first: nothing of the next may be refused for it.
     */
    if( ( aDbc->mXaAssociation == ZLC_XA_LOST_ACTIVE ) ||
        ( ( aDbc->mXaAssociation == ZLC_XA_ACTIVE ) &&
          ( dtlIsEqualXid( &aDbc->mXaActiveXid, aXid ) == STL_FALSE ) ) )
    {
        return XAER_PROTO;
    }
    if( ( aDbc->mXaAssociation == ZLC_XA_NONE ) &&
        ( ( aDbc->mTransactionPending == STL_TRUE ) || ( aDbc->mTransactionUnknown == STL_TRUE ) ||
          ( aDbc->mTransactionLost == STL_TRUE ) ) )
    {
        return XAER_OUTSIDE;
    }

    {
        zllLockGuard sGuard( &gZloBranchLock );
        zloBranch ** sLink = zloFindLink( aRmId, aXid );
        zloBranch  * sBranch = *sLink;

        if( ( sBranch != NULL ) && ( sBranch->mLost == STL_TRUE ) )
        {
            if( aJoin == STL_TRUE )
            {
                /* its work went with the lost session: joining it on a new one would start it afresh */
                return XA_RBCOMMFAIL;
            }
            /* a new branch of the same id: the lost one was told */
            zloUnlink( sLink );
            sBranch = NULL;
        }
        if( ( sBranch != NULL ) && ( zloRunnerSlot( sBranch, aDbc ) < 0 ) )
        {
            /* a session the driver could not follow could not be told lost: nothing is sent */
            return XAER_RMERR;
        }
    }

    return XA_OK;
}

ZLCO_XA_BRANCH_FUNC( zloStart )
{
    zloBranch * sNew = NULL;
    stlBool     sJoin = ( ( aFlags & ( TMJOIN | TMRESUME ) ) != 0 ) ? STL_TRUE : STL_FALSE;
    stlInt8     sAutocommit = aDbc->mAutocommit;
    stlStatus   sStatus = STL_FAILURE;

    *aXaCode = zloCheckStart( aDbc, aXid, aRmId, sJoin );
    if( *aXaCode != XA_OK )
    {
        return STL_SUCCESS;
    }

    /* room to follow the branch before it exists: a start the driver could not follow is not sent */
    *aXaCode = XAER_RMERR;
    STL_TRY( stlAllocHeap( (void **)&sNew, STL_SIZEOF( zloBranch ), aErrorStack ) == STL_SUCCESS );
    stlMemset( sNew, 0, STL_SIZEOF( zloBranch ) );
    stlMemmove( &sNew->mXid, aXid, STL_SIZEOF( XID ) );
    sNew->mRmId = aRmId;

    STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0, aErrorStack )
             == STL_SUCCESS );

    STL_TRY( zlcoStart( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack ) == STL_SUCCESS );
    if( *aXaCode == XA_OK )
    {
        zllLockGuard sGuard( &gZloBranchLock );
        zloBranch ** sLink = zloFindLink( aRmId, aXid );

        if( *sLink == NULL )
        {
            *sLink = sNew;
            sNew = NULL;
        }
        /* another connection took the last slot meanwhile: its sessions stay followed, this one is not */
        zloAddRunner( *sLink, aDbc );
        stlMemmove( &aDbc->mXaActiveXid, aXid, STL_SIZEOF( XID ) );
        aDbc->mXaAssociation = ZLC_XA_ACTIVE;
    }
    sStatus = STL_SUCCESS;

    STL_FINISH;

    /* a start that did not take the connection into the branch leaves the application's mode (the switch sent nothing) */
    if( aDbc->mXaAssociation == ZLC_XA_NONE )
    {
        aDbc->mAutocommit = sAutocommit;
    }

    /* not taken into the list: the server refused the start, or another connection's entry was there */
    if( sNew != NULL )
    {
        stlFreeHeap( sNew );
    }

    return sStatus;
}

/*
 * After an xa_end the thread no longer works in the branch (X/Open),
 * whatever the answer, but for one about the call's arguments and one
 * that may come of a command never written: the server holds the
 * association on as the driver does.  A refusal (XAER_PROTO: the session
 * is not associated; XAER_NOTA: the branch is gone) says the server holds
 * none, so neither may the driver.
 */
static stlBool zloEndKeepsAssociation( stlInt32 aXaCode )
{
    return ( ( aXaCode == XAER_INVAL ) || ( aXaCode == XAER_RMERR ) || ( aXaCode == XAER_ASYNC ) ) ?
        STL_TRUE : STL_FALSE;
}

ZLCO_XA_BRANCH_FUNC( zloEnd )
{
    stlBool sMine = ( ( aDbc->mXaAssociation != ZLC_XA_NONE ) &&
                      ( dtlIsEqualXid( &aDbc->mXaActiveXid, aXid ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
    stlBool sLost;

    /* the branch went with this connection's session: the association ends here, and so does its mark */
    if( ( sMine == STL_TRUE ) && ( aDbc->mXaAssociation == ZLC_XA_LOST_ACTIVE ) )
    {
        zloEndAssociation( aDbc );
        aDbc->mTransactionLost = STL_FALSE;
        *aXaCode = XA_RBCOMMFAIL;
        return STL_SUCCESS;
    }

    sLost = zloIsLost( aRmId, aXid );
    if( ( sLost == STL_TRUE ) && ( sMine == STL_FALSE ) )
    {
        /* no session of ours works in it: the end of a lost branch is told without the server */
        *aXaCode = XA_RBCOMMFAIL;
        return STL_SUCCESS;
    }

    if( zlcoEnd( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack ) != STL_SUCCESS )
    {
        if( *aXaCode == XAER_NOTA )
        {
            /* the server knows the branch no more: over for every connection */
            zloDrop( aRmId, aXid );
        }
        else if( ( sMine == STL_TRUE ) && ( *aXaCode == XAER_PROTO ) )
        {
            /* the session holds no part of it (a branch of the same id another started anew) */
            zllLockGuard sGuard( &gZloBranchLock );
            zloBranch ** sLink = zloFindLink( aRmId, aXid );

            if( *sLink != NULL )
            {
                STL_IGNORE( zloRemoveRunner( sLink, aDbc ) );
            }
        }
        /*
         * Unheard, the end leaves no association: the session that held it
         * is gone with the link; nor does a branch the server no longer
         * knows (another thread rolled it back) hold one.
         */
        if( ( sMine == STL_TRUE ) && ( zloEndKeepsAssociation( *aXaCode ) == STL_FALSE ) )
        {
            zloEndAssociation( aDbc );
        }
        return STL_FAILURE;
    }
    if( ( sMine == STL_TRUE ) && ( zloEndKeepsAssociation( *aXaCode ) == STL_FALSE ) )
    {
        zloEndAssociation( aDbc );
    }
    /* another connection's session took it: this session's part is no branch the server can still commit */
    if( ( sLost == STL_TRUE ) && ( ( *aXaCode == XA_OK ) || ( *aXaCode == XAER_NOTA ) ) )
    {
        *aXaCode = XA_RBCOMMFAIL;
    }

    return STL_SUCCESS;
}

ZLCO_XA_BRANCH_FUNC( zloPrepare )
{
    if( zloIsWorkedIn( aDbc, aRmId, aXid ) == STL_TRUE )
    {
        *aXaCode = XAER_PROTO;
        return STL_SUCCESS;
    }

    /* the branch stays known until its commit or rollback tells its loss the last time */
    if( zloIsLost( aRmId, aXid ) == STL_TRUE )
    {
        *aXaCode = XA_RBCOMMFAIL;
        return STL_SUCCESS;
    }

    if( zlcoPrepare( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack ) != STL_SUCCESS )
    {
        /* prepared or gone, nobody can tell: the server answers its next command; one it knows no more is over */
        if( ( *aXaCode == XAER_RMFAIL ) || ( *aXaCode == XAER_NOTA ) )
        {
            zloDrop( aRmId, aXid );
        }
        return STL_FAILURE;
    }
    /* a prepared branch outlives its sessions; a read-only or rolled-back one is over */
    if( ( *aXaCode == XA_OK ) || ( *aXaCode == XA_RDONLY ) || ( *aXaCode == XAER_NOTA ) ||
        ( zloIsRollbackCode( *aXaCode ) == STL_TRUE ) )
    {
        zloDrop( aRmId, aXid );
    }

    return STL_SUCCESS;
}

typedef ZLCO_XA_BRANCH_FUNC( ( *zloBranchCommand ) );

/*
 * Commit and rollback end a branch alike: a lost one is answered here with
 * aLostCode and forgotten, nothing sent; else every answer of the server
 * but a retry, or an error about the call itself, ends it.  A cut one is
 * forgotten too: whether it ended only the server can say; and so is one
 * the server knows no more (XAER_NOTA, which comes as a refusal).
 */
static stlStatus zloFinishBranch( zlcDbc           * aDbc,
                                  const XID        * aXid,
                                  stlInt32           aRmId,
                                  stlInt64           aFlags,
                                  stlInt32         * aXaCode,
                                  stlErrorStack    * aErrorStack,
                                  zloBranchCommand   aCommand,
                                  stlInt32           aLostCode )
{
    if( zloIsWorkedIn( aDbc, aRmId, aXid ) == STL_TRUE )
    {
        *aXaCode = XAER_PROTO;
        return STL_SUCCESS;
    }

    {
        zllLockGuard sGuard( &gZloBranchLock );
        zloBranch ** sLink = zloFindLink( aRmId, aXid );

        if( ( *sLink != NULL ) && ( (*sLink)->mLost == STL_TRUE ) )
        {
            zloUnlink( sLink );
            *aXaCode = aLostCode;
            return STL_SUCCESS;
        }
    }

    if( aCommand( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack ) != STL_SUCCESS )
    {
        if( ( *aXaCode == XAER_RMFAIL ) || ( *aXaCode == XAER_NOTA ) )
        {
            zloDrop( aRmId, aXid );
        }
        return STL_FAILURE;
    }
    if( ( ( *aXaCode >= XA_OK ) && ( *aXaCode != XA_RETRY ) ) || ( *aXaCode == XAER_NOTA ) )
    {
        zloDrop( aRmId, aXid );
    }

    return STL_SUCCESS;
}

/* A lost branch was rolled back with its session: its commit says so, once. */
ZLCO_XA_BRANCH_FUNC( zloCommit )
{
    return zloFinishBranch( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack, zlcoCommit, XA_RBCOMMFAIL );
}

/* A lost branch is rolled back already: its rollback succeeds. */
ZLCO_XA_BRANCH_FUNC( zloRollback )
{
    return zloFinishBranch( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack, zlcoRollback, XA_OK );
}

ZLCO_XA_BRANCH_FUNC( zloForget )
{
    return zlcoForget( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack );
}

stlStatus zloRecover( zlcDbc        * aDbc,
                      XID           * aXids,
                      stlInt64        aCount,
                      stlInt32        aRmId,
                      stlInt64        aFlags,
                      stlInt64      * aFound,
                      stlInt32      * aXaCode,
                      stlErrorStack * aErrorStack )
{
    return zlcoRecover( aDbc, aXids, aCount, aRmId, aFlags, aFound, aXaCode, aErrorStack );
}

stlStatus zloClose( zlcDbc * aDbc, stlInt32 * aXaCode, stlErrorStack * aErrorStack )
{
    return zlcoClose( aDbc, aXaCode, aErrorStack );
}
