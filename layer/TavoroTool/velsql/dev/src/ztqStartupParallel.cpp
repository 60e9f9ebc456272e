/*
 * ztqStartupParallel.cpp: the parallel jobs of \cstartup and \cshutdown:
 * worker threads that connect to the other members of the cluster and run
 * the start-up or shut-down statements there, and the cluster start-up and
 * shut-down built on them.  These are the only threads of the tool.
 */
#include <ztqDef.h>
#include <ztqStartup.h>
#include <ztqCommandLoop.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>

/* A worker's own region allocator. */
#define ZTQ_WORKER_REGION_SIZE  ( 1024 * 1024 )

/*
 * What the statement of each start-up phase is, up to which open status a
 * member takes it, and whether a later phase follows on the same
 * connections (a login costs the member more than the phase's statements).
 */
static const struct
{
    // The key of the row. ztqKeepsConnected and ztqRunStartupPhase both search by it, so the order
    // of the rows has no effect; the order in which phases run is set by ztqStartupCluster, which
    // calls mount, recover and open.
    stlInt32        mPhase;
    const stlChar * mStatement;
    stlInt32        mBelowStatus;   /* run where the member's status is below this */
    stlBool         mKeepConnected;
} gZtqStartupPhaseMap[] =
{
    { ZTQ_PARALLEL_PHASE_MOUNT,   "ALTER SYSTEM MOUNT DATABASE",      ZTQ_OPEN_STATUS_MOUNTED,    STL_TRUE },
    { ZTQ_PARALLEL_PHASE_OPEN,    "ALTER SYSTEM OPEN LOCAL DATABASE", ZTQ_OPEN_STATUS_LOCAL_OPEN, STL_FALSE },
    { ZTQ_PARALLEL_PHASE_RECOVER, "ALTER DATABASE RECOVER",           ZTQ_OPEN_STATUS_LOCAL_OPEN, STL_TRUE },
};

/*
 * Jobs
 */

void ztqClearParallelJobs( ztqParallelJobs * aJobs, stlInt32 aPhase )
{
    // All 64 jobs are reset, not just those in use, because members are added later and may reach
    // a job that no earlier phase ran. Only the links are dropped here: connections that members
    // still hold must have been released before.
    stlInt32 i;

    for( i = 0; i < ZTQ_MAX_PARALLEL_JOBS; i++ )
    {
        aJobs->mJob[i].mFirst = NULL;
        aJobs->mJob[i].mLast  = NULL;
        aJobs->mJob[i].mCount = 0;
        aJobs->mJob[i].mPhase = aPhase;
        aJobs->mJob[i].mKeepConnected = STL_FALSE;
        STL_INIT_ERROR_STACK( &aJobs->mJob[i].mErrorStack );
    }
    aJobs->mMemberCount = 0;
}

void ztqInitParallelJob( const ztqClusterNode * aNode, ztqParallelMember * aMember )
{
    // Zeroing gives the state that the workers start from: no handle allocated, not connected, not
    // reached, and both SCN parts 0. Only the address is then taken over from the node, whose port
    // and DB_HOME are still to be filled by ztqLocateMembers.
    stlMemset( aMember, 0, sizeof( ztqParallelMember ) );

    aMember->mAddress = aNode->mAddress;
}

void ztqAddParallelMember( ztqParallelJobs * aJobs, ztqParallelMember * aMember )
{
    // Deals the members out in turn. With 70 members, numbers 0 to 63 go to jobs 0 to 63 and
    // numbers 64 to 69 to jobs 0 to 5, so no job is ever more than one member longer than another.
    ztqParallelJob * sJob = &aJobs->mJob[aJobs->mMemberCount % ZTQ_MAX_PARALLEL_JOBS];

    aMember->mNext = NULL;
    if( sJob->mLast == NULL )
    {
        sJob->mFirst = aMember;
    }
    else
    {
        sJob->mLast->mNext = aMember;
    }
    sJob->mLast = aMember;
    sJob->mCount++;
    aJobs->mMemberCount++;
}

stlInt32 ztqGetParallelJobCount( const ztqParallelJobs * aJobs )
{
    // Because members are dealt out from job 0 upwards, the jobs in use are the first ones without
    // a gap: 3 members give 3 jobs, 70 give 64. Loops over the jobs can stop at this count without
    // missing a member.
    return STL_MIN( aJobs->mMemberCount, ZTQ_MAX_PARALLEL_JOBS );
}

/*
 * Workers
 */

/* Connects a member; a member that cannot be connected is left out of the phase, not failed. */
static void ztqConnectMember( ztqParallelMember * aMember, stlBool aStartUp, stlErrorStack * aErrorStack )
{
    stlChar  sConnString[ZTQ_MAX_CONN_STRING_SIZE];
    // Remembers how many errors were there before the first try, so that only those of the
    // connection tries are popped afterwards and earlier ones survive.
    stlInt32 sDepth = stlGetErrorStackDepth( aErrorStack );
    stlInt32 sTry;

    // Start-up makes up to two tries and shut-down one. The second differs from the first in the
    // flag ( sTry == 1 ) given to ztqMakeMemberConnString, and a successful first try ends the
    // loop through mConnected.
    for( sTry = 0; ( sTry < ( ( aStartUp == STL_TRUE ) ? 2 : 1 ) ) && ( aMember->mConnected == STL_FALSE ); sTry++ )
    {
        STL_IGNORE( ztqMakeMemberConnString( sConnString, sizeof( sConnString ), aMember->mAddress.mDbHome,
                                             aMember->mAddress.mHost, aMember->mAddress.mPort, ( sTry == 1 ),
                                             aErrorStack ) );
        if( ztqSQLDriverConnect( aMember->mDbc, (SQLCHAR *)sConnString, SQL_NTS, aErrorStack ) == STL_SUCCESS )
        {
            aMember->mConnected = STL_TRUE;
        }
        // The string is cleared after each try, whether or not the login worked, so that its
        // contents do not stay on the stack.
        stlMemset( sConnString, 0, sizeof( sConnString ) );
    }

    /* why a member was not reached is not the command's error: it is warned of by name */
    stlPopErrorsToDepth( aErrorStack, sDepth );
}

/* Ends a member's connection and gives its handle back. */
static void ztqReleaseMember( ztqParallelMember * aMember, stlErrorStack * aErrorStack )
{
    // Disconnecting has to come before freeing, as ODBC refuses to free a connection handle that
    // is still connected. Each flag is cleared with its step, so a second call for the same member
    // does nothing; the clean-up paths depend on that, as a failing worker and then
    // ztqStartupCluster may both release it.
    if( aMember->mConnected == STL_TRUE )
    {
        STL_IGNORE( ztqSQLDisconnect( aMember->mDbc, aErrorStack ) );
        aMember->mConnected = STL_FALSE;
    }
    if( aMember->mAllocated == STL_TRUE )
    {
        STL_IGNORE( ztqSQLFreeHandle( SQL_HANDLE_DBC, aMember->mDbc, aErrorStack ) );
        aMember->mAllocated = STL_FALSE;
        aMember->mDbc       = NULL;
    }
}

/* Whether the phase's workers leave their members connected for the next phase. */
static stlBool ztqKeepsConnected( stlInt32 aPhase )
{
    stlInt32 i;

    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZtqStartupPhaseMap ); i++ )
    {
        if( gZtqStartupPhaseMap[i].mPhase == aPhase )
        {
            return gZtqStartupPhaseMap[i].mKeepConnected;
        }
    }

    // A phase outside the table, such as shut-down, keeps nothing.
    return STL_FALSE;
}

/* The member's start-up statement of the phase, where its status calls for it. */
static stlStatus ztqRunStartupPhase( stlInt32            aPhase,
                                     ztqParallelMember * aMember,
                                     stlInt32            aOpenStatus,
                                     stlRegionMem      * aAllocator,
                                     stlErrorStack     * aErrorStack )
{
    stlChar  sStatement[ZTQ_PARALLEL_STMT_SIZE];
    stlInt32 i;

    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZtqStartupPhaseMap ); i++ )
    {
        // A member reported as MOUNTED has status 2. The mount phase skips it since 2 < 2 is
        // false, while recover and open run their statements since 2 < 3. A member that is already
        // LOCAL OPEN (3) gets no statement in any phase, which lets a start-up be repeated on a
        // partly started cluster.
        if( ( gZtqStartupPhaseMap[i].mPhase == aPhase ) &&
            ( aOpenStatus < gZtqStartupPhaseMap[i].mBelowStatus ) )
        {
            stlStrncpy( sStatement, gZtqStartupPhaseMap[i].mStatement, sizeof( sStatement ) );
            STL_TRY( ztqRemoteExecDirect( aMember->mDbc, aAllocator, sStatement, aErrorStack ) == STL_SUCCESS );
        }
    }

    // The SCN is read after the recover statement, so it shows the state that recovery left. It is
    // also read when the status made the statement unnecessary, because ztqChooseOpenMember
    // compares all members.
    if( aPhase == ZTQ_PARALLEL_PHASE_RECOVER )
    {
        STL_TRY( ztqGetMaxScn( aMember->mDbc, aAllocator, &aMember->mScn[0], &aMember->mScn[1], aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Runs the job's members: connect each (unless an earlier phase left it
 * connected), then its work.  Disconnects and frees unless the phase hands
 * the connections on; a failure always does.
 */
static stlInt32 ztqRunWorker( ztqParallelJob * aJob, stlBool aStartUp, stlErrorStack * aErrorStack )
{
    stlRegionMem        sAllocator;
    // One status per member of the job, indexed by its position in the list. Both loops below
    // advance i together with sMember, also for members they skip, so that a status is never
    // applied to the wrong member.
    stlInt32          * sOpenStatus = NULL;
    ztqParallelMember * sMember = NULL;
    stlInt32            sResult = 1;
    stlInt32            sState  = 0;
    stlInt32            i;

    STL_TRY( stlCreateRegionAllocator( &sAllocator, ZTQ_WORKER_REGION_SIZE, ZTQ_WORKER_REGION_SIZE, aErrorStack )
             == STL_SUCCESS );
    sState = 1;

    STL_TRY( stlAllocRegionMem( &sAllocator, (stlInt32)( sizeof( stlInt32 ) * aJob->mCount ),
                                (void **)&sOpenStatus, aErrorStack ) == STL_SUCCESS );
    stlMemset( sOpenStatus, 0, sizeof( stlInt32 ) * aJob->mCount );

    for( sMember = aJob->mFirst; sMember != NULL; sMember = sMember->mNext )
    {
        // Handles are allocated on the session's environment, which must therefore outlive them. A
        // member that kept its handle from an earlier phase is passed over; one that was released
        // in between gets a new handle here.
        if( sMember->mAllocated == STL_FALSE )
        {
            STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_DBC, gZtqEnvHandle, (SQLHANDLE *)&sMember->mDbc, aErrorStack )
                     == STL_SUCCESS );
            sMember->mAllocated = STL_TRUE;
        }
    }

    // Connects and reads the status of every member in the job before the second loop runs any
    // statement. A failed connection only leaves the member out, but a failed status query ends
    // the whole job.
    for( sMember = aJob->mFirst, i = 0; sMember != NULL; sMember = sMember->mNext, i++ )
    {
        if( sMember->mConnected == STL_FALSE )
        {
            ztqConnectMember( sMember, aStartUp, aErrorStack );
        }
        // Kept apart from mConnected because releasing the member clears that flag. mReached still
        // tells ztqWarnUnreachedMembers afterwards whether the connection had been made.
        sMember->mReached = sMember->mConnected;
        if( ( aStartUp == STL_TRUE ) && ( sMember->mConnected == STL_TRUE ) )
        {
            STL_TRY( ztqGetOpenStatus( sMember->mDbc, &sAllocator, &sOpenStatus[i], aErrorStack ) == STL_SUCCESS );
        }
    }

    // Members of one job are handled one after the other, and the first failing statement ends the
    // loop: the members behind it do not get theirs. Other jobs run on, as each has its own
    // thread.
    for( sMember = aJob->mFirst, i = 0; sMember != NULL; sMember = sMember->mNext, i++ )
    {
        if( sMember->mConnected == STL_FALSE )
        {
            continue;
        }
        if( aStartUp == STL_TRUE )
        {
            STL_TRY( ztqRunStartupPhase( aJob->mPhase, sMember, sOpenStatus[i], &sAllocator, aErrorStack )
                     == STL_SUCCESS );
        }
        else
        {
            STL_TRY( ztqRemoteExecDirect( sMember->mDbc, &sAllocator, sMember->mStmt, aErrorStack )
                     == STL_SUCCESS );
        }
    }

    sResult = 0;
    sMember = NULL;

    // Success passes through here as well, so sResult and not the position decides what follows.
    // After a jump out of a loop sMember still points at the member that failed; it is NULL if the
    // allocator or the status array could not be had.
    STL_FINISH;

    /* the member's errors say which member they are */
    if( ( sResult != 0 ) && ( sMember != NULL ) && ( stlGetErrorStackDepth( aErrorStack ) > 0 ) )
    {
        // The fixed text around the name takes 9 characters, so the 16 extra bytes leave room for
        // it and the terminator. The detail has to be set before the members are released, since a
        // failing disconnect could push a newer error and take the detail instead.
        stlChar sDetail[ZTQ_MEMBER_NAME_SIZE + 16];

        stlSnprintf( sDetail, sizeof( sDetail ), "member '%s'", sMember->mAddress.mName );
        stlSetLastDetailErrorMessage( aErrorStack, sDetail );
    }

    // Connections survive only a successful start-up phase that hands them on. On failure all
    // members of this job are released, also those that worked; the other jobs keep theirs until
    // ztqReleaseParallelMembers runs.
    if( ( sResult != 0 ) || ( aStartUp == STL_FALSE ) || ( aJob->mKeepConnected == STL_FALSE ) )
    {
        for( sMember = aJob->mFirst; sMember != NULL; sMember = sMember->mNext )
        {
            ztqReleaseMember( sMember, aErrorStack );
        }
    }
    if( sState >= 1 )
    {
        STL_IGNORE( stlDestroyRegionAllocator( &sAllocator ) );
    }

    return sResult;
}

/* The worker keeps its errors to itself; the job gets them when it failed. */
static void * ztqRunJobThread( stlThread * aThread, ztqParallelJob * aJob, stlBool aStartUp )
{
    stlErrorStack sErrorStack;
    stlInt32      sResult;

    // The stack is local to the thread function, so the diagnostics collector that points at it
    // must be taken back before the thread ends.
    STL_INIT_ERROR_STACK( &sErrorStack );
    ztqSetDiagCollector( &sErrorStack );

    sResult = ztqRunWorker( aJob, aStartUp, &sErrorStack );
    if( sResult != 0 )
    {
        // The job's stack is written here by the worker and read by the main thread only after a
        // successful join, so the two never use it at the same time and no lock is needed.
        stlAppendErrors( &aJob->mErrorStack, &sErrorStack );
    }

    ztqSetDiagCollector( NULL );
    // The result becomes the thread's exit code, which ztqRunParallelJobs receives as sExit from
    // the join. Nothing may follow this call, so all clean-up has to stand above it.
    stlExitThread( aThread, sResult );
}

static void * ztqParallelStartupThread( stlThread * aThread, void * aArg )
{
    return ztqRunJobThread( aThread, (ztqParallelJob *)aArg, STL_TRUE );
}

static void * ztqParallelShutdownThread( stlThread * aThread, void * aArg )
{
    return ztqRunJobThread( aThread, (ztqParallelJob *)aArg, STL_FALSE );
}

/* One thread per job, joined in order; the errors of the failed jobs follow the caller's. */
static stlStatus ztqRunParallelJobs( stlThreadFunc    aFunc,
                                     stlInt32         aCount,
                                     ztqParallelJob * aJobs,
                                     stlErrorStack  * aErrorStack )
{
    stlThread sThreads[ZTQ_MAX_PARALLEL_JOBS];
    stlInt32  sStarted = 0;
    stlInt32  sExit    = 0;
    stlBool   sFailed  = STL_FALSE;
    stlInt32  i;

    STL_ASSERT( aCount <= ZTQ_MAX_PARALLEL_JOBS );

    for( i = 0; i < aCount; i++ )
    {
        // The same jobs run through several phases; without this reset the errors of an earlier
        // phase could be reported again.
        STL_INIT_ERROR_STACK( &aJobs[i].mErrorStack );
    }

    for( sStarted = 0; sStarted < aCount; sStarted++ )
    {
        // When a thread cannot be created, no further ones are started, but the function must not
        // return yet: sStarted is then the number of threads that are running and have to be
        // joined.
        if( stlCreateThread( &sThreads[sStarted], NULL, aFunc, &aJobs[sStarted], aErrorStack ) != STL_SUCCESS )
        {
            sFailed = STL_TRUE;
            break;
        }
    }

    // Every started thread is joined even after a failure, because the workers use the caller's
    // jobs and this function's sThreads. Joining by index also gives the errors in job order,
    // whichever worker finishes first.
    for( i = 0; i < sStarted; i++ )
    {
        if( stlJoinThread( &sThreads[i], &sExit, aErrorStack ) != STL_SUCCESS )
        {
            sFailed = STL_TRUE;
            // Without a successful join the worker may still be writing to its job, so its error
            // stack is left alone.
            continue;
        }
        if( sExit != 0 )
        {
            stlAppendErrors( aErrorStack, &aJobs[i].mErrorStack );
            sFailed = STL_TRUE;
        }
    }

    return ( sFailed == STL_TRUE ) ? STL_FAILURE : STL_SUCCESS;
}

stlStatus ztqExecuteParallelJob( stlInt32 aPhase, stlInt32 aCount, ztqParallelJob * aJobs, stlErrorStack * aErrorStack )
{
    stlInt32 i;

    for( i = 0; i < aCount; i++ )
    {
        // Set before any thread is created, as the workers read both fields. They are set anew for
        // each phase because the same job array is used for all of them.
        aJobs[i].mPhase         = aPhase;
        aJobs[i].mKeepConnected = ztqKeepsConnected( aPhase );
    }

    return ztqRunParallelJobs( ztqParallelStartupThread, aCount, aJobs, aErrorStack );
}

void ztqReleaseParallelMembers( ztqParallelJobs * aJobs )
{
    ztqParallelMember * sMember;
    stlErrorStack       sErrorStack;
    stlInt32            i;

    /* leaving a member is not the command's outcome: nothing of it is shown */
    STL_INIT_ERROR_STACK( &sErrorStack );
    ztqSetDiagCollector( &sErrorStack );

    // Walks all members, connected or not; ztqReleaseMember checks the flags itself, so the call
    // is harmless for jobs that are empty or already released.
    for( i = 0; i < ztqGetParallelJobCount( aJobs ); i++ )
    {
        for( sMember = aJobs->mJob[i].mFirst; sMember != NULL; sMember = sMember->mNext )
        {
            ztqReleaseMember( sMember, &sErrorStack );
        }
    }

    ztqSetDiagCollector( NULL );
}

stlStatus ztqShutdownCluster( ztqParallelJob * aJobs, stlInt32 aCount, stlErrorStack * aErrorStack )
{
    STL_TRY( ztqRunParallelJobs( ztqParallelShutdownThread, aCount, aJobs, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    // Pushed after the errors of the single members, so the general message that the shut-down of
    // the nodes failed follows their details.
    stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_SHUTDOWN_NODES_FAILED, NULL, aErrorStack );

    return STL_FAILURE;
}

stlBool ztqWarnUnreachedMembers( ztqParallelJobs * aJobs, stlErrorStack * aErrorStack )
{
    ztqParallelMember * sMember;
    stlBool             sWarned = STL_FALSE;
    stlInt32            i;

    for( i = 0; i < ztqGetParallelJobCount( aJobs ); i++ )
    {
        for( sMember = aJobs->mJob[i].mFirst; sMember != NULL; sMember = sMember->mNext )
        {
            if( sMember->mReached == STL_FALSE )
            {
                stlPushError( STL_ERROR_LEVEL_WARNING, ZTQ_ERRCODE_MEMBER_NOT_REACHED, NULL, aErrorStack,
                              sMember->mAddress.mName );
                sWarned = STL_TRUE;
            }
        }
    }

    return sWarned;
}

/*
 * The member to open from
 */

/* Is aCandidate better than aBest for SCN part aPart?  Ties go to the connected server's member. */
static stlBool ztqIsBetterScn( const ztqParallelMember * aCandidate,
                               const ztqParallelMember * aBest,
                               stlInt32                  aPart,
                               stlInt64                  aConnectedMemberId )
{
    // The first candidate wins whatever its SCN, even 0, so a search over at least one member
    // always yields one.
    if( aBest == NULL )
    {
        return STL_TRUE;
    }
    if( aCandidate->mScn[aPart] != aBest->mScn[aPart] )
    {
        return ( aCandidate->mScn[aPart] > aBest->mScn[aPart] ) ? STL_TRUE : STL_FALSE;
    }

    // With equal parts the candidate replaces the best only if it is the connected member and the
    // best is not. Otherwise the one found first stays, which keeps the choice stable and avoids
    // moving the session without need.
    return ( ( aCandidate->mAddress.mMemberId == aConnectedMemberId ) &&
             ( aBest->mAddress.mMemberId != aConnectedMemberId ) ) ? STL_TRUE : STL_FALSE;
}

// Two passes over all jobs. With members A (group 1, SCN 10.3), B (group 2, 12.1) and C (group 2,
// 12.4), the first pass stops at B, whose 12 is the largest first part, unless C is the connected
// member. The second looks only at group 2 and takes C, as 4 is larger than 1. Members that were
// never reached take part with SCN 0.0.
ztqParallelMember * ztqChooseOpenMember( ztqParallelJobs * aJobs, stlInt64 aConnectedMemberId )
{
    ztqParallelMember * sBest  = NULL;
    ztqParallelMember * sGroup = NULL;
    ztqParallelMember * sMember;
    stlInt32            i;

    for( i = 0; i < ztqGetParallelJobCount( aJobs ); i++ )
    {
        for( sMember = aJobs->mJob[i].mFirst; sMember != NULL; sMember = sMember->mNext )
        {
            if( ztqIsBetterScn( sMember, sGroup, 0, aConnectedMemberId ) == STL_TRUE )
            {
                sGroup = sMember;
            }
        }
    }
    // Only jobs without any member lead here; the caller has to be ready for NULL.
    if( sGroup == NULL )
    {
        return NULL;
    }

    for( i = 0; i < ztqGetParallelJobCount( aJobs ); i++ )
    {
        for( sMember = aJobs->mJob[i].mFirst; sMember != NULL; sMember = sMember->mNext )
        {
            if( ( sMember->mAddress.mGroupId == sGroup->mAddress.mGroupId ) &&
                ( ztqIsBetterScn( sMember, sBest, 1, aConnectedMemberId ) == STL_TRUE ) )
            {
                sBest = sMember;
            }
        }
    }

    return sBest;
}

/*
 * Cluster start-up and shut-down
 */

stlStatus ztqRunSessionStatement( const stlChar * aStatement, stlRegionMem * aAllocator,
                                         stlErrorStack * aErrorStack )
{
    stlChar sText[ZTQ_PARALLEL_STMT_SIZE];

    stlStrncpy( sText, aStatement, sizeof( sText ) );

    return ztqProcessSql( sText, aAllocator, STL_FALSE, ';', aErrorStack );
}

/* A node's member record, not located yet; aStatement is the shut-down's. */
static stlStatus ztqMakeMember( const ztqClusterNode * aNode,
                                const stlChar        * aStatement,
                                stlRegionMem         * aAllocator,
                                ztqParallelMember   ** aMember,
                                stlErrorStack        * aErrorStack )
{
    // The record lives in the command's region and is not freed singly, so the jobs can point to
    // it through all phases.
    STL_TRY( stlAllocRegionMem( aAllocator, sizeof( ztqParallelMember ), (void **)aMember, aErrorStack )
             == STL_SUCCESS );
    ztqInitParallelJob( aNode, *aMember );
    if( aStatement != NULL )
    {
        stlStrncpy( ( *aMember )->mStmt, aStatement, sizeof( ( *aMember )->mStmt ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Looks up the members' ports and DB_HOMEs in order.  Through the location
 * service a window of members is asked before the first answer is read, so
 * the window costs one wait rather than one per member; the first member
 * that fails, in order, fails the call with its own errors, as asking one
 * by one would.
 */
stlStatus ztqLocateMembers( ztqParallelMember ** aMembers,
                            stlInt32             aCount,
                            stlRegionMem       * aAllocator,
                            stlErrorStack      * aErrorStack )
{
    cmlLpClient   * sClients = NULL;
    stlErrorStack   sAskErrors;
    stlErrorStack   sIgnored;
    stlInt32        sWindow;
    stlInt32        sAsked = 0;
    stlInt32        sRead = 0;
    stlInt32        sStart;
    stlInt32        i;

    STL_INIT_ERROR_STACK( &sAskErrors );
    STL_INIT_ERROR_STACK( &sIgnored );

    // With a location file set, each lookup is answered from ztqGetMemberLocation in turn, and
    // neither the clients nor the windows below are needed.
    if( gZtqLocationMgr.mFile[0] != '\0' )
    {
        for( i = 0; i < aCount; i++ )
        {
            STL_TRY( ztqGetMemberLocation( aMembers[i]->mAddress.mName, &aMembers[i]->mAddress.mPort,
                                           aMembers[i]->mAddress.mDbHome, aErrorStack ) == STL_SUCCESS );
        }
        return STL_SUCCESS;
    }

    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sizeof( cmlLpClient ) * ZTQ_MAX_PARALLEL_JOBS ),
                                (void **)&sClients, aErrorStack ) == STL_SUCCESS );

    // With 150 members the windows are 64, 64 and 22, starting at 0, 64 and 128. The client array
    // is used again for each window, so all answers of one window must be read before the next is
    // asked.
    for( sStart = 0; sStart < aCount; sStart += sWindow )
    {
        sWindow = STL_MIN( aCount - sStart, ZTQ_MAX_PARALLEL_JOBS );

        /* a member that cannot be asked stops the asking; its errors count only if no earlier one fails */
        for( sAsked = 0; sAsked < sWindow; sAsked++ )
        {
            if( ztqAskLocator( &sClients[sAsked], aMembers[sStart + sAsked]->mAddress.mName, &sAskErrors )
                != STL_SUCCESS )
            {
                break;
            }
        }

        for( sRead = 0; sRead < sAsked; sRead++ )
        {
            STL_TRY( ztqReadLocatorAnswer( &sClients[sRead], &aMembers[sStart + sRead]->mAddress.mPort,
                                           aMembers[sStart + sRead]->mAddress.mDbHome, aErrorStack )
                     == STL_SUCCESS );
        }

        // Reached only when all members asked in this window have answered. The member that could
        // not be asked is now the first failure in order, so its held-back errors are the ones to
        // report.
        if( sAsked < sWindow )
        {
            stlAppendErrors( aErrorStack, &sAskErrors );
            STL_TRY( STL_FALSE );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    /* the answers not read are dropped with their clients */
    for( i = sRead + 1; i < sAsked; i++ )
    {
        STL_IGNORE( cmlCloseLpClient( &sClients[i], &sIgnored ) );
    }

    return STL_FAILURE;
}

/* The self node is the one with the session server's group and member id. */
static stlBool ztqIsSelfNode( const ztqClusterNode * aNode, stlInt64 aSelfGroupId, stlInt64 aSelfMemberId )
{
    return ( ( aNode->mAddress.mGroupId == aSelfGroupId ) && ( aNode->mAddress.mMemberId == aSelfMemberId ) ) ?
        STL_TRUE : STL_FALSE;
}

/*
 * Every node but the self node (aSelf false), or the self node alone (aSelf
 * true), joins the jobs in topology order once all of them are located.
 */
static stlStatus ztqAddMembers( ztqClusterTopology * aTopology,
                                stlInt64             aSelfGroupId,
                                stlInt64             aSelfMemberId,
                                stlBool              aSelf,
                                const stlChar      * aStatement,
                                ztqParallelJobs    * aJobs,
                                stlRegionMem       * aAllocator,
                                stlErrorStack      * aErrorStack )
{
    ztqParallelMember ** sMembers = NULL;
    ztqClusterNode     * sNode;
    stlInt32             sCount = 0;
    stlInt32             i;

    // An empty topology is a success that adds no member, and it avoids an allocation of size 0.
    STL_TRY_THROW( aTopology->mCount > 0, RAMP_DONE );
    // Sized for the whole topology, which is the upper limit: the filter below takes either one
    // side or the other of it, and only the first sCount entries are filled.
    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sizeof( ztqParallelMember * ) * aTopology->mCount ),
                                (void **)&sMembers, aErrorStack ) == STL_SUCCESS );

    for( sNode = aTopology->mFirst; sNode != NULL; sNode = sNode->mNext )
    {
        // ztqIsSelfNode gives exactly STL_TRUE or STL_FALSE, so comparing it with aSelf selects
        // the self node or all the others with one test.
        if( ztqIsSelfNode( sNode, aSelfGroupId, aSelfMemberId ) == aSelf )
        {
            STL_TRY( ztqMakeMember( sNode, aStatement, aAllocator, &sMembers[sCount], aErrorStack )
                     == STL_SUCCESS );
            sCount++;
        }
    }

    STL_TRY( ztqLocateMembers( sMembers, sCount, aAllocator, aErrorStack ) == STL_SUCCESS );

    // Members join the jobs only after the lookup of all has succeeded, so a failure leaves the
    // jobs as they were.
    for( i = 0; i < sCount; i++ )
    {
        ztqAddParallelMember( aJobs, sMembers[i] );
    }

    STL_RAMP( RAMP_DONE );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqStartupCluster( stlRegionMem    * aAllocator,
                             stlInt32          aOpenScope,
                             stlInt32          aPhase,
                             ztqParallelJobs * aJobs,
                             stlBool         * aReconnected,
                             stlErrorStack   * aErrorStack )
{
    ztqClusterTopology  sTopology;
    ztqParallelMember * sChosen    = NULL;
    stlInt64            sGroupId   = 0;
    stlInt64            sMemberId  = 0;
    stlBool             sValid     = STL_FALSE;
    stlBool             sIsCluster = STL_FALSE;
    stlBool             sNodesFailed = STL_FALSE;
    stlInt32            sJobCount;

    *aReconnected = STL_FALSE;
    // Must come before anything that can fail, because the failure path at the end walks the jobs
    // to release their members.
    ztqClearParallelJobs( aJobs, 0 );

    if( ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_TRUE, STL_FALSE, aAllocator,
                         aErrorStack ) != STL_SUCCESS )
    {
        // The result of this second open is ignored: the start-up counts as failed in either case,
        // and the next line goes to the failure path.
        STL_IGNORE( ztqOpenDatabase( gZtqDsn, gZtqUserName, gZtqPassword, NULL, STL_FALSE, STL_FALSE,
                                     aAllocator, aErrorStack ) );
        STL_TRY( 0 );
    }

    if( ( aOpenScope == ZTQ_STARTUP_OPEN_GLOBAL ) || ( aPhase != ZTQ_STARTUP_PHASE_NOMOUNT ) )
    {
        STL_TRY( ztqRunSessionStatement( "ALTER SYSTEM MOUNT DATABASE", aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    // A local scope that stops before the open phase ends here with success, after the mount at
    // most. Everything below concerns the opening and the other members.
    STL_TRY_THROW( ( aOpenScope != ZTQ_STARTUP_OPEN_LOCAL ) || ( aPhase >= ZTQ_STARTUP_PHASE_OPEN ),
                   RAMP_DONE );

    STL_TRY( ztqGetLocationInfo( aAllocator, &sValid, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sValid == STL_TRUE, RAMP_ERR_LOCATION );

    STL_TRY( ztqIsCluster( gZtqDbcHandle, aAllocator, &sIsCluster, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sIsCluster == STL_TRUE, RAMP_DONE );

    STL_TRY( ztqGetSelfNodeId( gZtqDbcHandle, aAllocator, &sGroupId, &sMemberId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqGetClusterTopology( gZtqDbcHandle, aAllocator, &sTopology, aErrorStack ) == STL_SUCCESS );

    // Without any topology row there is nobody to coordinate with, so the session's own server is
    // opened locally through the session and no jobs are made.
    if( sTopology.mCount == 0 )
    {
        STL_TRY( ztqRunSessionStatement( "ALTER SYSTEM OPEN LOCAL DATABASE", aAllocator, aErrorStack )
                 == STL_SUCCESS );
        STL_THROW( RAMP_DONE );
    }

    // The self node is left out at first because the session has already mounted its server; the
    // mount phase is for the others.
    STL_TRY( ztqAddMembers( &sTopology, sGroupId, sMemberId, STL_FALSE, NULL, aJobs, aAllocator, aErrorStack )
             == STL_SUCCESS );

    // While this flag is set, a failure comes from the members' jobs and the path at the end adds
    // the general error about failed nodes. It is cleared around steps on the session or the
    // location service, whose own errors are enough.
    sNodesFailed = STL_TRUE;
    STL_TRY( ztqExecuteParallelJob( ZTQ_PARALLEL_PHASE_MOUNT, ztqGetParallelJobCount( aJobs ), aJobs->mJob,
                                    aErrorStack ) == STL_SUCCESS );

    sNodesFailed = STL_FALSE;
    // From here on the self node takes part like any other member, with a connection of its own,
    // so that its log is recovered and its SCN can be compared.
    STL_TRY( ztqAddMembers( &sTopology, sGroupId, sMemberId, STL_TRUE, NULL, aJobs, aAllocator, aErrorStack )
             == STL_SUCCESS );

    sNodesFailed = STL_TRUE;
    // Counted again because the self node may have added a job: with 3 other members the mount ran
    // 3 jobs, while recover and open run 4. With 70 others it stays at 64 and the self node joins
    // job 70 % 64 = 6.
    sJobCount    = ztqGetParallelJobCount( aJobs );
    STL_TRY( ztqExecuteParallelJob( ZTQ_PARALLEL_PHASE_RECOVER, sJobCount, aJobs->mJob, aErrorStack )
             == STL_SUCCESS );
    sNodesFailed = STL_FALSE;

    sChosen = ztqChooseOpenMember( aJobs, sMemberId );
    // The session moves only when another member is ahead. sChosen lies in the command's region
    // and not in the session, so its address can still be read after the close.
    if( ( sChosen != NULL ) && ( sChosen->mAddress.mMemberId != sMemberId ) )
    {
        /* the member connections live on the session's environment, which the closing frees */
        ztqReleaseParallelMembers( aJobs );
        STL_TRY( ztqCloseDatabase( aErrorStack ) == STL_SUCCESS );
        *aReconnected = STL_TRUE;
        STL_TRY( ztqReopenDatabase( sChosen->mAddress.mDbHome, sChosen->mAddress.mHost, sChosen->mAddress.mPort,
                                    aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    sNodesFailed = STL_TRUE;
    // If the session moved, the members were released and the workers log in again on the new
    // environment; otherwise they go on with the connections of the recover phase. This phase does
    // not keep them, so each worker releases its members at the end.
    STL_TRY( ztqExecuteParallelJob( ZTQ_PARALLEL_PHASE_OPEN, sJobCount, aJobs->mJob, aErrorStack ) == STL_SUCCESS );
    sNodesFailed = STL_FALSE;

    STL_RAMP( RAMP_DONE );

    // Nothing is left to release here: the early exits happen before any member connects, and the
    // open phase gives its connections back itself.
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LOCATION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_LOCATION, NULL, aErrorStack );
    }
    STL_FINISH;

    // A failed worker releases only its own members. Those of the jobs that succeeded may still be
    // connected from the mount or recover phase and are released here.
    ztqReleaseParallelMembers( aJobs );

    if( sNodesFailed == STL_TRUE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_STARTUP_NODES_FAILED, NULL, aErrorStack );
    }

    return STL_FAILURE;
}

stlStatus ztqMakeParallelShutdownArgs( stlRegionMem    * aAllocator,
                                       const stlChar   * aStatement,
                                       ztqParallelJobs * aJobs,
                                       stlInt32        * aCount,
                                       stlErrorStack   * aErrorStack )
{
    ztqClusterTopology sTopology;
    stlInt64           sGroupId   = 0;
    stlInt64           sMemberId  = 0;
    stlBool            sIsCluster = STL_FALSE;

    *aCount = 0;
    ztqClearParallelJobs( aJobs, ZTQ_PARALLEL_PHASE_SHUTDOWN );

    STL_TRY( ztqIsCluster( gZtqDbcHandle, aAllocator, &sIsCluster, aErrorStack ) == STL_SUCCESS );
    // A server outside a cluster has no other members to stop, so the jobs stay empty and the call
    // succeeds.
    STL_TRY_THROW( sIsCluster == STL_TRUE, RAMP_DONE );

    STL_TRY( ztqGetSelfNodeId( gZtqDbcHandle, aAllocator, &sGroupId, &sMemberId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqGetClusterTopology( gZtqDbcHandle, aAllocator, &sTopology, aErrorStack ) == STL_SUCCESS );

    // Gives each member but the self node its own copy of the statement in mStmt, for the
    // shut-down workers to run. The server of the session is left out of these jobs.
    STL_TRY( ztqAddMembers( &sTopology, sGroupId, sMemberId, STL_FALSE, aStatement, aJobs, aAllocator,
                            aErrorStack ) == STL_SUCCESS );
    *aCount = aJobs->mMemberCount;

    STL_RAMP( RAMP_DONE );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
