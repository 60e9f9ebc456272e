/*
 * ztqXa.cpp: the \xa commands.  Every call goes through the switch the
 * driver's SQLGetXaSwitch returns, as resource manager 0.  While an XA
 * session is open its connection is the session's connection.
 */
#include <ztqDef.h>
#include <ztqXa.h>
#include <ztqCmdParser.h>
#include <ztqDisplay.h>
#include <ztqExecute.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqSqlParser.h>

#define ZTQ_XA_RMID                 0
#define ZTQ_XA_XID_STRING_SIZE      320

ztqTargetColumn gZtqXaRecoverTargetColumn =
{
    "XID",                      /* mName */
    "%-*s",                     /* mFormat */
    ZTQ_XA_XID_STRING_SIZE,     /* mBufferSize */
    NULL,                       /* mValueBuf: set while printing */
    SQL_VARCHAR,                /* mSqlType */
    0,                          /* mIndicator */
    ZTQ_ALIGN_LEFT,             /* mAlign */
    ZTQ_DATETIME_KIND_NONE,     /* mDateTimeKind */
    0,                          /* mLeadingPrecision */
    0,                          /* mSecondPrecision */
    NULL,                       /* mFetchCells: not fetched */
    0,                          /* mFetchCellSize */
    NULL                        /* mFetchIndicators */
};

/* Set by a successful \xa open, cleared when the XA session ends. */
static stlBool gZtqXaSessionOpen = STL_FALSE;

/*
 * Return codes to the tool's errors.  The same code means different things
 * to different calls, so each row has a column per kind of call.
 */
#define ZTQ_XA_KIND_OPEN       0
#define ZTQ_XA_KIND_CLOSE      1
#define ZTQ_XA_KIND_BRANCH     2   /* commit, rollback, prepare, forget */
#define ZTQ_XA_KIND_START_END  3
#define ZTQ_XA_KIND_RECOVER    4
#define ZTQ_XA_KIND_COUNT      5

#define ZTQ_XA_UNKNOWN_ERROR   40038

typedef struct ztqXaErrorRow
{
    stlInt32 mXaCode;
    stlInt32 mError[ZTQ_XA_KIND_COUNT];   /* by ZTQ_XA_KIND_* */
} ztqXaErrorRow;

/* Positive codes come back from recover only as counts beyond the array, hence 40038 there. */
#define ZTQ_XA_ROW( aXaCode, aError )  { aXaCode, { aError, aError, aError, aError, ZTQ_XA_UNKNOWN_ERROR } }
#define ZTQ_XAER_ROW( aXaCode, aError ) { aXaCode, { aError, aError, aError, aError, aError } }

static const ztqXaErrorRow gZtqXaErrorTable[] =
{
    { XA_RBROLLBACK, { 40014, 40014, 40014, 40039, ZTQ_XA_UNKNOWN_ERROR } },
    ZTQ_XA_ROW( XA_RBCOMMFAIL,  40015 ),
    ZTQ_XA_ROW( XA_RBDEADLOCK,  40016 ),
    ZTQ_XA_ROW( XA_RBINTEGRITY, 40017 ),
    ZTQ_XA_ROW( XA_RBOTHER,     40018 ),
    ZTQ_XA_ROW( XA_RBPROTO,     40019 ),
    ZTQ_XA_ROW( XA_RBTIMEOUT,   40020 ),
    ZTQ_XA_ROW( XA_RBTRANSIENT, 40021 ),
    ZTQ_XA_ROW( XA_NOMIGRATE,   40023 ),
    ZTQ_XA_ROW( XA_HEURHAZ,     40024 ),
    ZTQ_XA_ROW( XA_HEURCOM,     40025 ),
    ZTQ_XA_ROW( XA_HEURRB,      40026 ),
    ZTQ_XA_ROW( XA_HEURMIX,     40027 ),
    ZTQ_XA_ROW( XA_RETRY,       40028 ),
    ZTQ_XA_ROW( XA_RDONLY,      40029 ),
    ZTQ_XAER_ROW( XAER_ASYNC,   40030 ),
    { XAER_RMERR, { 40040, 40041, 40031, 40031, 40031 } },
    ZTQ_XAER_ROW( XAER_NOTA,    40032 ),
    ZTQ_XAER_ROW( XAER_INVAL,   40033 ),
    ZTQ_XAER_ROW( XAER_PROTO,   40034 ),
    ZTQ_XAER_ROW( XAER_RMFAIL,  40035 ),
    ZTQ_XAER_ROW( XAER_DUPID,   40036 ),
    ZTQ_XAER_ROW( XAER_OUTSIDE, 40037 ),
};

static stlInt32 ztqXaKindOfCommand( stlInt32 aCmdType )
{
    switch( aCmdType )
    {
        case ZTQ_CMD_TYPE_XA_OPEN:
            return ZTQ_XA_KIND_OPEN;
        case ZTQ_CMD_TYPE_XA_CLOSE:
            return ZTQ_XA_KIND_CLOSE;
        case ZTQ_CMD_TYPE_XA_START:
        case ZTQ_CMD_TYPE_XA_END:
            return ZTQ_XA_KIND_START_END;
        case ZTQ_CMD_TYPE_XA_RECOVER:
            return ZTQ_XA_KIND_RECOVER;
        default:
            return ZTQ_XA_KIND_BRANCH;
    }
}

void ztqPushXaError( stlInt32 aXaReturn, stlInt32 aCmdType, stlErrorStack * aErrorStack )
{
    stlInt32 sKind = ztqXaKindOfCommand( aCmdType );
    stlInt32 sError = ZTQ_XA_UNKNOWN_ERROR;
    stlInt32 i;

    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZtqXaErrorTable ); i++ )
    {
        if( gZtqXaErrorTable[i].mXaCode == aXaReturn )
        {
            sError = gZtqXaErrorTable[i].mError[sKind];
            break;
        }
    }

    stlPushError( STL_ERROR_LEVEL_ABORT, sError, NULL, aErrorStack );
}

/*
 * Switch wrappers
 */

static stlStatus ztqGetXaSwitch( struct xa_switch_t ** aSwitch, stlErrorStack * aErrorStack )
{
    *aSwitch = NULL;

    STL_TRY_THROW( gZtqGetXaSwitchFunc != NULL, RAMP_ERR_NOT_SUPPORTED );
    *aSwitch = gZtqGetXaSwitchFunc();
    STL_TRY_THROW( *aSwitch != NULL, RAMP_ERR_NOT_SUPPORTED );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZTQ_ERRCODE_NOT_SUPPORTED_FUNCTION,
                      NULL,
                      aErrorStack,
                      "SQLGetXaSwitch" );
    }
    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus ztqCheckXaReturn( int aXaReturn, stlInt32 aCmdType, stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( aXaReturn == XA_OK, RAMP_ERR_XA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_XA )
    {
        ztqPushXaError( aXaReturn, aCmdType, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* The wrappers differ only in the switch entry, its first argument and the command it stands for. */
#define ZTQ_XA_WRAPPER( aName, aArgType, aEntry, aCmdType )                                  \
    stlStatus aName( aArgType aArg, stlInt64 aFlags, stlErrorStack * aErrorStack )           \
    {                                                                                        \
        struct xa_switch_t * sSwitch;                                                        \
                                                                                             \
        STL_TRY( ztqGetXaSwitch( &sSwitch, aErrorStack ) == STL_SUCCESS );                   \
                                                                                             \
        return ztqCheckXaReturn( sSwitch->aEntry( aArg, ZTQ_XA_RMID, aFlags ),               \
                                 aCmdType,                                                   \
                                 aErrorStack );                                              \
                                                                                             \
        STL_FINISH;                                                                          \
                                                                                             \
        return STL_FAILURE;                                                                  \
    }

ZTQ_XA_WRAPPER( ztqOpenXa,     stlChar *, xa_open_entry,     ZTQ_CMD_TYPE_XA_OPEN )
ZTQ_XA_WRAPPER( ztqCloseXa,    stlChar *, xa_close_entry,    ZTQ_CMD_TYPE_XA_CLOSE )
ZTQ_XA_WRAPPER( ztqStartXa,    XID *,     xa_start_entry,    ZTQ_CMD_TYPE_XA_START )
ZTQ_XA_WRAPPER( ztqEndXa,      XID *,     xa_end_entry,      ZTQ_CMD_TYPE_XA_END )
ZTQ_XA_WRAPPER( ztqCommitXa,   XID *,     xa_commit_entry,   ZTQ_CMD_TYPE_XA_COMMIT )
ZTQ_XA_WRAPPER( ztqRollbackXa, XID *,     xa_rollback_entry, ZTQ_CMD_TYPE_XA_ROLLBACK )
ZTQ_XA_WRAPPER( ztqPrepareXa,  XID *,     xa_prepare_entry,  ZTQ_CMD_TYPE_XA_PREPARE )
ZTQ_XA_WRAPPER( ztqForgetXa,   XID *,     xa_forget_entry,   ZTQ_CMD_TYPE_XA_FORGET )

stlStatus ztqRecoverXa( XID           * aXids,
                        stlInt64        aCount,
                        stlInt64        aFlags,
                        stlInt64      * aFound,
                        stlErrorStack * aErrorStack )
{
    struct xa_switch_t * sSwitch;
    int                  sResult;

    *aFound = 0;

    STL_TRY( ztqGetXaSwitch( &sSwitch, aErrorStack ) == STL_SUCCESS );

    sResult = sSwitch->xa_recover_entry( aXids, aCount, ZTQ_XA_RMID, aFlags );

    /* more than the array holds is no count: it must not index the array */
    STL_TRY_THROW( ( sResult >= 0 ) && ( sResult <= aCount ), RAMP_ERR_XA );
    *aFound = sResult;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_XA )
    {
        ztqPushXaError( sResult, ZTQ_CMD_TYPE_XA_RECOVER, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The recovered XIDs as a table of one column, a page of PAGESIZE rows at a
 * time, each page with its header.
 */
stlStatus ztqPrintXaRecover( XID           * aXids,
                             stlInt64        aCount,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    ztqTargetColumn * sColumn = &gZtqXaRecoverTargetColumn;
    ztqRowBuffer    * sRowBuffer = NULL;
    stlChar           sText[ZTQ_XA_XID_STRING_SIZE];
    stlInt32          sRows = 0;
    stlInt64          i;
    stlInt32          r;

    sColumn->mValueBuf = sText;

    STL_TRY( ztqAllocRowBuffer( &sRowBuffer, 1, gZtqPageSize, sColumn, aAllocator, aErrorStack )
             == STL_SUCCESS );

    for( i = 0; i < aCount; i++ )
    {
        STL_TRY( dtlXidToString( &aXids[i], STL_SIZEOF( sText ), sText, aErrorStack ) == STL_SUCCESS );
        sColumn->mIndicator = (SQLLEN)stlStrlen( sText );
        STL_TRY( ztqMakeRowString( sRowBuffer, sRows, sColumn, STL_TRUE, aErrorStack ) == STL_SUCCESS );
        sRows++;

        if( ( sRows == sRowBuffer->mRowCapacity ) || ( i == aCount - 1 ) )
        {
            ztqPrintTableHeader( sRowBuffer, sColumn );
            for( r = 0; r < sRows; r++ )
            {
                STL_TRY( ztqPrintRowString( sRowBuffer, sColumn, r, aAllocator, aErrorStack ) == STL_SUCCESS );
            }
            ztqSetInitRowStringLen( sRowBuffer, sColumn );
            sRows = 0;
            STL_IGNORE( ztqPrintf( "\n" ) );
        }
    }

    sColumn->mValueBuf = NULL;

    return STL_SUCCESS;

    STL_FINISH;

    sColumn->mValueBuf = NULL;

    return STL_FAILURE;
}

/*
 * The XA session
 */

stlBool ztqIsXaSessionOpen()
{
    return gZtqXaSessionOpen;
}

/*
 * After a failed xa_close the handle the session held may be freed all the
 * same (a code the server answered, a link lost on the way): it is dropped,
 * and only a connection the driver still holds for the resource manager is
 * taken again.  Without one the tool is not connected.
 */
static void ztqRetakeXaConnection()
{
    stlErrorStack sErrorStack;
    SQLHDBC       sDbc = NULL;

    gZtqConnectionEstablished = STL_FALSE;
    gZtqDbcHandle = NULL;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( ( ztqGetXaConnectionHandle( &sDbc, &sErrorStack ) == STL_SUCCESS ) && ( sDbc != NULL ) )
    {
        gZtqDbcHandle = sDbc;
        gZtqConnectionEstablished = STL_TRUE;
    }
}

stlStatus ztqLeaveXaSession( stlErrorStack * aErrorStack )
{
    stlChar sNoInfo[1] = { '\0' };

    gZtqXaSessionOpen = STL_FALSE;

    STL_TRY_THROW( ztqCloseXa( sNoInfo, TMNOFLAGS, aErrorStack ) == STL_SUCCESS, RAMP_ERR_CLOSE );

    /* xa_close disconnected and freed the connection */
    gZtqConnectionEstablished = STL_FALSE;
    gZtqDbcHandle = NULL;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CLOSE )
    {
        ztqRetakeXaConnection();
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* The ordinary session again, as it was opened; its own errors are not the command's. */
static void ztqReconnectOrdinarySession( stlRegionMem * aAllocator )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    STL_IGNORE( ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_FALSE, STL_FALSE,
                                 aAllocator, &sErrorStack ) );
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdXaOpen )
{
    ztqCmdXaInfoTree * sTree = (ztqCmdXaInfoTree *)aCmdTree;
    SQLHDBC            sDbc = NULL;
    stlBool            sXaOpened = STL_FALSE;
    stlErrorStack      sCloseStack;

    (void)aCmdStr;

    STL_TRY( ztqCloseDatabase( aErrorStack ) == STL_SUCCESS );

    if( gZtqEnvHandle == NULL )
    {
        if( ztqSQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, (SQLHANDLE *)&gZtqEnvHandle, aErrorStack )
            != STL_SUCCESS )
        {
            /* a handle of a failed allocation is not ours to free */
            gZtqEnvHandle = NULL;
            stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_SERVICE_NOT_AVAILABLE, NULL, aErrorStack );
            STL_THROW( RAMP_ERR_RECONNECT );
        }
    }

    STL_TRY_THROW( ztqSQLSetEnvAttr( gZtqEnvHandle,
                                     SQL_ATTR_ODBC_VERSION,
                                     (SQLPOINTER)(stlVarInt)gZtqOdbcVersion,
                                     0,
                                     aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_RECONNECT );

    STL_TRY_THROW( ztqOpenXa( sTree->mInfo, sTree->mFlags, aErrorStack ) == STL_SUCCESS, RAMP_ERR_RECONNECT );
    sXaOpened = STL_TRUE;

    STL_TRY_THROW( ztqGetXaConnectionHandle( &sDbc, aErrorStack ) == STL_SUCCESS, RAMP_ERR_RECONNECT );
    STL_TRY_THROW( sDbc != NULL, RAMP_ERR_NO_CONNECTION );

    gZtqDbcHandle = sDbc;
    gZtqConnectionEstablished = STL_TRUE;
    gZtqXaSessionOpen = STL_TRUE;

    STL_IGNORE( ztqPrintf( "XA Session opened\n" ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_CONNECTION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_CONNECTION_NOT_EXIST, NULL, aErrorStack );
        STL_THROW( RAMP_ERR_RECONNECT );
    }

    STL_CATCH( RAMP_ERR_RECONNECT )
    {
        /* a connection the driver opened but could not hand over is closed, not left behind */
        if( sXaOpened == STL_TRUE )
        {
            STL_INIT_ERROR_STACK( &sCloseStack );
            STL_IGNORE( ztqCloseXa( sTree->mInfo, TMNOFLAGS, &sCloseStack ) );
        }
        ztqReconnectOrdinarySession( aAllocator );
    }

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdXaClose )
{
    ztqCmdXaInfoTree * sTree = (ztqCmdXaInfoTree *)aCmdTree;
    stlStatus          sClosed;

    (void)aCmdStr;

    if( gZtqXaSessionOpen == STL_TRUE )
    {
        /* they live on the connection xa_close frees */
        STL_TRY( ztqDestSessionStmts( aErrorStack ) == STL_SUCCESS );
    }

    sClosed = ztqCloseXa( sTree->mInfo, sTree->mFlags, aErrorStack );
    if( ( sClosed != STL_SUCCESS ) && ( gZtqXaSessionOpen == STL_TRUE ) )
    {
        /* a refused close keeps the session; one that ended the connection ends it too */
        ztqRetakeXaConnection();
        gZtqXaSessionOpen = gZtqConnectionEstablished;
    }
    STL_TRY( sClosed == STL_SUCCESS );

    if( gZtqXaSessionOpen == STL_TRUE )
    {
        /* the handle was the XA session's, and xa_close has freed it */
        gZtqXaSessionOpen = STL_FALSE;
        gZtqConnectionEstablished = STL_FALSE;
        gZtqDbcHandle = NULL;
    }
    else
    {
        /* no XA session: the session's own connection is closed properly, never forgotten */
        STL_TRY( ztqCloseDatabase( aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_FALSE, STL_FALSE,
                              aAllocator, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( ztqPrintf( "XA Session closed\n" ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

typedef stlStatus (*ztqXaBranchFunc)( XID * aXid, stlInt64 aFlags, stlErrorStack * aErrorStack );

static stlStatus ztqRunXaBranchCommand( ztqCmdTree      * aCmdTree,
                                        ztqXaBranchFunc   aFunc,
                                        const stlChar   * aMessage,
                                        stlErrorStack   * aErrorStack )
{
    ztqCmdXaXidTree * sTree = (ztqCmdXaXidTree *)aCmdTree;

    STL_TRY( aFunc( &sTree->mXid, sTree->mFlags, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( ztqPrintf( "%s", aMessage ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

#define ZTQ_XA_BRANCH_COMMAND( aName, aFunc, aMessage )                                      \
    ZTQ_DECLARE_CMD_FUNC( aName )                                                            \
    {                                                                                        \
        (void)aCmdStr;                                                               \
        (void)aAllocator;                                                            \
        return ztqRunXaBranchCommand( aCmdTree, aFunc, aMessage, aErrorStack );              \
    }

ZTQ_XA_BRANCH_COMMAND( ztqCmdXaStart,    ztqStartXa,    "XA transaction started\n" )
ZTQ_XA_BRANCH_COMMAND( ztqCmdXaEnd,      ztqEndXa,      "XA transaction ended\n" )
ZTQ_XA_BRANCH_COMMAND( ztqCmdXaCommit,   ztqCommitXa,   "Commit completed\n" )
ZTQ_XA_BRANCH_COMMAND( ztqCmdXaRollback, ztqRollbackXa, "Rollback completed\n" )
ZTQ_XA_BRANCH_COMMAND( ztqCmdXaPrepare,  ztqPrepareXa,  "Prepare completed\n" )
ZTQ_XA_BRANCH_COMMAND( ztqCmdXaForget,   ztqForgetXa,   "Forget completed\n" )

/*
 * Up to aCount XIDs in pages of at most aPage, the array growing with what
 * comes back: a large count takes no room the server does not fill.  The
 * first page carries the start of the scan, the one that may be the last
 * its end; a scan to be ended that runs dry sooner is ended by an empty page.
 */
stlStatus ztqRecoverXaByPages( stlInt64        aCount,
                               stlInt64        aFlags,
                               stlInt64        aPage,
                               XID          ** aXids,
                               stlInt64      * aFound,
                               stlRegionMem  * aAllocator,
                               stlErrorStack * aErrorStack )
{
    XID      * sXids     = NULL;
    XID      * sGrown    = NULL;
    stlInt64   sCapacity = 0;
    stlInt64   sFound    = 0;
    stlInt64   sAsked;
    stlInt64   sGot;
    stlInt64   sFlags    = aFlags & ~TMENDRSCAN;
    stlBool    sEnded    = STL_FALSE;

    STL_ASSERT( aPage > 0 );

    *aXids  = NULL;
    *aFound = 0;

    while( STL_TRUE )
    {
        sAsked = STL_MIN( aCount - sFound, aPage );

        if( sFound + sAsked > sCapacity )
        {
            sCapacity = STL_MIN( aCount, STL_MAX( 2 * sCapacity, sFound + sAsked ) );
            STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sCapacity * STL_SIZEOF( XID ) ), (void **)&sGrown,
                                        aErrorStack ) == STL_SUCCESS );
            if( sFound > 0 )
            {
                stlMemmove( sGrown, sXids, sFound * STL_SIZEOF( XID ) );
            }
            sXids = sGrown;
        }

        if( sFound + sAsked == aCount )
        {
            sFlags |= ( aFlags & TMENDRSCAN );
            sEnded = STL_TRUE;
        }

        STL_TRY( ztqRecoverXa( sXids + sFound, sAsked, sFlags, &sGot, aErrorStack ) == STL_SUCCESS );
        sFound += sGot;

        if( ( sGot < sAsked ) || ( sFound == aCount ) )
        {
            break;
        }
        /* later pages go on with the scan */
        sFlags &= ~TMSTARTRSCAN;
    }

    if( ( ( aFlags & TMENDRSCAN ) != 0 ) && ( sEnded == STL_FALSE ) )
    {
        STL_TRY( ztqRecoverXa( sXids + sFound, 0, TMENDRSCAN, &sGot, aErrorStack ) == STL_SUCCESS );
    }

    *aXids  = sXids;
    *aFound = sFound;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdXaRecover )
{
    ztqCmdXaRecoverTree * sTree = (ztqCmdXaRecoverTree *)aCmdTree;
    XID                 * sXids = NULL;
    stlInt64              sFound = 0;

    (void)aCmdStr;

    STL_TRY( ztqRecoverXaByPages( sTree->mCount, sTree->mFlags, ZTQ_XA_RECOVER_PAGE, &sXids, &sFound,
                                  aAllocator, aErrorStack ) == STL_SUCCESS );

    if( sFound > 0 )
    {
        STL_TRY( ztqPrintXaRecover( sXids, sFound, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    ztqPrintAnswerMessage( ZTQ_STMT_QUERY, ZTQ_OBJECT_NONE, sFound, aErrorStack );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
