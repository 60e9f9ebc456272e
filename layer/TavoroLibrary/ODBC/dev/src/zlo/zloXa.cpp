/*
 * zloXa.cpp: the XA operations of a connection, and the branches its
 * session holds unprepared.  The server rolls such a branch back when the
 * session is lost; after a failover the driver answers for it itself: its
 * statements and its end say it is gone, and nothing of it runs on the
 * new session.
 */
#include <zlDef.h>
#include <zlo.h>
#include <zlco.h>
#include <zlc.h>

/* The slot of aXid, or NULL. */
static zlcXaBranch * zloFindBranch( zlcDbc * aDbc, const XID * aXid )
{
    for( stlInt32 i = 0; i < ZLC_XA_BRANCH_COUNT; i++ )
    {
        if( ( aDbc->mXaBranches[i].mState != ZLC_XA_BRANCH_FREE ) &&
            ( dtlIsEqualXid( &aDbc->mXaBranches[i].mXid, aXid ) == STL_TRUE ) )
        {
            return &aDbc->mXaBranches[i];
        }
    }
    return NULL;
}

/* A slot for a new branch: a free one, else one whose loss was already told; NULL when every one is in use. */
static zlcXaBranch * zloNewBranch( zlcDbc * aDbc )
{
    for( stlInt32 sPass = 0; sPass < 2; sPass++ )
    {
        for( stlInt32 i = 0; i < ZLC_XA_BRANCH_COUNT; i++ )
        {
            if( aDbc->mXaBranches[i].mState == ( ( sPass == 0 ) ? ZLC_XA_BRANCH_FREE : ZLC_XA_BRANCH_LOST ) )
            {
                return &aDbc->mXaBranches[i];
            }
        }
    }
    return NULL;
}

static stlBool zloAnyBranch( zlcDbc * aDbc, stlInt8 aState1, stlInt8 aState2 )
{
    for( stlInt32 i = 0; i < ZLC_XA_BRANCH_COUNT; i++ )
    {
        if( ( aDbc->mXaBranches[i].mState == aState1 ) || ( aDbc->mXaBranches[i].mState == aState2 ) )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

stlBool zloHoldsBranch( zlcDbc * aDbc )
{
    return zloAnyBranch( aDbc, ZLC_XA_BRANCH_ACTIVE, ZLC_XA_BRANCH_IDLE );
}

stlBool zloInBranch( zlcDbc * aDbc )
{
    return zloAnyBranch( aDbc, ZLC_XA_BRANCH_ACTIVE, ZLC_XA_BRANCH_ACTIVE );
}

stlBool zloInLostBranch( zlcDbc * aDbc )
{
    return zloAnyBranch( aDbc, ZLC_XA_BRANCH_LOST_ACTIVE, ZLC_XA_BRANCH_LOST_ACTIVE );
}

void zloLoseBranches( zlcDbc * aDbc )
{
    for( stlInt32 i = 0; i < ZLC_XA_BRANCH_COUNT; i++ )
    {
        if( aDbc->mXaBranches[i].mState == ZLC_XA_BRANCH_ACTIVE )
        {
            aDbc->mXaBranches[i].mState = ZLC_XA_BRANCH_LOST_ACTIVE;
        }
        else if( aDbc->mXaBranches[i].mState == ZLC_XA_BRANCH_IDLE )
        {
            aDbc->mXaBranches[i].mState = ZLC_XA_BRANCH_LOST;
        }
    }
}

static stlBool zloIsLost( const zlcXaBranch * aBranch )
{
    return ( ( aBranch != NULL ) &&
             ( ( aBranch->mState == ZLC_XA_BRANCH_LOST ) || ( aBranch->mState == ZLC_XA_BRANCH_LOST_ACTIVE ) ) ) ?
        STL_TRUE : STL_FALSE;
}

static stlBool zloIsRollbackCode( stlInt32 aXaCode )
{
    return ( ( aXaCode >= XA_RBBASE ) && ( aXaCode <= XA_RBEND ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * A branch left the session (prepared, committed, rolled back): the
 * session's work in it is over, and with no other branch held no
 * transaction is open on the session.
 */
static void zloForgetBranch( zlcDbc * aDbc, zlcXaBranch * aBranch )
{
    if( aBranch != NULL )
    {
        aBranch->mState = ZLC_XA_BRANCH_FREE;
    }
    if( zloHoldsBranch( aDbc ) == STL_FALSE )
    {
        aDbc->mTransactionPending = STL_FALSE;
        if( aDbc->mState == ZLC_STATE_TRANSACTION )
        {
            aDbc->mState = ZLC_STATE_STATEMENT;
        }
    }
}

ZLCO_XA_BRANCH_FUNC( zloStart )
{
    zlcXaBranch * sBranch = zloFindBranch( aDbc, aXid );
    stlBool       sJoin = ( ( aFlags & ( TMJOIN | TMRESUME ) ) != 0 ) ? STL_TRUE : STL_FALSE;

    if( zloIsLost( sBranch ) == STL_TRUE )
    {
        if( sJoin == STL_TRUE )
        {
            /* its work went with the lost session: joining it on the new one would start it afresh */
            *aXaCode = XA_RBCOMMFAIL;
            return STL_SUCCESS;
        }
        /* a new branch of the same id: the lost one was told */
        sBranch->mState = ZLC_XA_BRANCH_FREE;
        sBranch = NULL;
    }
    if( sBranch == NULL )
    {
        sBranch = zloNewBranch( aDbc );
        STL_TRY_THROW( sBranch != NULL, RAMP_ERR_TOO_MANY );
    }

    *aXaCode = XAER_RMERR;
    STL_TRY( zlcSetAttr( aDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0, aErrorStack )
             == STL_SUCCESS );

    STL_TRY( zlcoStart( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack ) == STL_SUCCESS );
    if( *aXaCode == XA_OK )
    {
        stlMemmove( &sBranch->mXid, aXid, STL_SIZEOF( XID ) );
        sBranch->mState = ZLC_XA_BRANCH_ACTIVE;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_MANY )
    {
        /* a branch the driver could not follow could not be told lost: nothing is sent */
        *aXaCode = XAER_RMERR;
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The end or prepare of a lost branch, answered without the server: the
 * association ends here, and the branch stays known until its commit or
 * rollback tells its loss the last time.
 */
static stlBool zloAnswerLost( zlcXaBranch * aBranch, stlInt32 * aXaCode )
{
    if( zloIsLost( aBranch ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    aBranch->mState = ZLC_XA_BRANCH_LOST;
    *aXaCode = XA_RBCOMMFAIL;
    return STL_TRUE;
}

ZLCO_XA_BRANCH_FUNC( zloEnd )
{
    zlcXaBranch * sBranch = zloFindBranch( aDbc, aXid );

    if( zloAnswerLost( sBranch, aXaCode ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    STL_TRY( zlcoEnd( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack ) == STL_SUCCESS );
    if( ( sBranch != NULL ) && ( ( *aXaCode == XA_OK ) || ( zloIsRollbackCode( *aXaCode ) == STL_TRUE ) ) )
    {
        sBranch->mState = ZLC_XA_BRANCH_IDLE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZLCO_XA_BRANCH_FUNC( zloPrepare )
{
    zlcXaBranch * sBranch = zloFindBranch( aDbc, aXid );

    if( zloAnswerLost( sBranch, aXaCode ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    STL_TRY( zlcoPrepare( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack ) == STL_SUCCESS );
    /* a prepared branch outlives its session; a read-only or rolled-back one is over */
    if( ( *aXaCode == XA_OK ) || ( *aXaCode == XA_RDONLY ) || ( zloIsRollbackCode( *aXaCode ) == STL_TRUE ) )
    {
        zloForgetBranch( aDbc, sBranch );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

typedef ZLCO_XA_BRANCH_FUNC( ( *zloBranchCommand ) );

/*
 * Commit and rollback end a branch alike: a lost one is answered here with
 * aLostCode and forgotten, nothing sent; else every answer of the server
 * but a retry, or an error about the call itself, ends it.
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
    zlcXaBranch * sBranch = zloFindBranch( aDbc, aXid );

    if( zloIsLost( sBranch ) == STL_TRUE )
    {
        zloForgetBranch( aDbc, sBranch );
        *aXaCode = aLostCode;
        return STL_SUCCESS;
    }

    STL_TRY( aCommand( aDbc, aXid, aRmId, aFlags, aXaCode, aErrorStack ) == STL_SUCCESS );
    if( ( ( *aXaCode >= XA_OK ) && ( *aXaCode != XA_RETRY ) ) || ( *aXaCode == XAER_NOTA ) )
    {
        zloForgetBranch( aDbc, sBranch );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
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
