/*
 * ztqStartup.h: \startup, \cstartup, \shutdown and \cshutdown: a server or a
 * cluster started and stopped through the tool, and the parallel jobs that
 * reach the other members of a cluster from worker threads.
 */
#ifndef _ZTQ_STARTUP_H_
#define _ZTQ_STARTUP_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqLocation.h>

ZTQ_DECLARE_CMD_FUNC( ztqCmdStartup );
ZTQ_DECLARE_CMD_FUNC( ztqCmdShutdown );

/* However many members there are, never more worker threads than this. */
#define ZTQ_MAX_PARALLEL_JOBS       64
#define ZTQ_PARALLEL_STMT_SIZE      1024
#define ZTQ_OPEN_STATUS_TEXT_SIZE   128

/* What a worker does with its members. */
#define ZTQ_PARALLEL_PHASE_MOUNT     1
#define ZTQ_PARALLEL_PHASE_OPEN      2
#define ZTQ_PARALLEL_PHASE_SHUTDOWN  3
#define ZTQ_PARALLEL_PHASE_RECOVER   4

/* How far an instance is open (ztqGetOpenStatus). */
#define ZTQ_OPEN_STATUS_UNKNOWN      0
#define ZTQ_OPEN_STATUS_STARTED      1
#define ZTQ_OPEN_STATUS_MOUNTED      2
#define ZTQ_OPEN_STATUS_LOCAL_OPEN   3
#define ZTQ_OPEN_STATUS_OPEN         4

/* Where a member is: ids and name from the dictionary, port and DB_HOME from the location lookup. */
typedef struct ztqMemberAddress
{
    stlInt64  mGroupId;
    stlInt64  mMemberId;
    stlChar   mName[ZTQ_MEMBER_NAME_SIZE];
    stlChar   mHost[ZTQ_LOCATION_HOST_SIZE];
    stlUInt16 mPort;
    stlChar   mDbHome[ZTQ_DB_HOME_SIZE];
} ztqMemberAddress;

/* One member of the cluster topology, in query order. */
typedef struct ztqClusterNode
{
    ztqMemberAddress        mAddress;
    struct ztqClusterNode * mNext;
} ztqClusterNode;

/* The topology: nodes in the command's region allocator. */
typedef struct ztqClusterTopology
{
    ztqClusterNode * mFirst;
    ztqClusterNode * mLast;
    stlInt32         mCount;
} ztqClusterTopology;

/*
 * A member as a job carries it.  The main thread fills it before the
 * workers start; its worker alone writes the rest while it runs.  The
 * connection outlives a start-up phase, so that the next phase of the
 * same command does not log in again.
 */
typedef struct ztqParallelMember
{
    ztqMemberAddress           mAddress;
    stlUInt64                  mScn[2];                          /* start-up: read in the recover phase */
    stlChar                    mStmt[ZTQ_PARALLEL_STMT_SIZE];    /* shut-down: the statement to run */
    stlBool                    mReached;                         /* connected in the last phase run */
    SQLHDBC                    mDbc;
    stlBool                    mAllocated;
    stlBool                    mConnected;
    struct ztqParallelMember * mNext;
} ztqParallelMember;

/* One worker's job: its members, its errors, and the phase to run. */
typedef struct ztqParallelJob
{
    ztqParallelMember * mFirst;
    ztqParallelMember * mLast;
    stlInt32            mCount;
    stlErrorStack       mErrorStack;
    stlInt32            mPhase;
    stlBool             mKeepConnected;   /* a later phase follows on the same connections */
} ztqParallelJob;

/* The jobs of one cluster command; the k-th member added goes to job k modulo 64. */
typedef struct ztqParallelJobs
{
    ztqParallelJob mJob[ZTQ_MAX_PARALLEL_JOBS];
    stlInt32       mMemberCount;
} ztqParallelJobs;

/* Dictionary queries on a connection (the session's or a member's). */
stlStatus ztqIsCluster( SQLHDBC aDbc, stlRegionMem * aAllocator, stlBool * aIsCluster,
                        stlErrorStack * aErrorStack );
stlStatus ztqGetSelfNodeId( SQLHDBC aDbc, stlRegionMem * aAllocator, stlInt64 * aGroupId, stlInt64 * aMemberId,
                            stlErrorStack * aErrorStack );
stlStatus ztqGetClusterTopology( SQLHDBC aDbc, stlRegionMem * aAllocator, ztqClusterTopology * aTopology,
                                 stlErrorStack * aErrorStack );
stlStatus ztqGetMaxScn( SQLHDBC aDbc, stlRegionMem * aAllocator, stlUInt64 * aScn1, stlUInt64 * aScn2,
                        stlErrorStack * aErrorStack );
stlStatus ztqGetOpenStatus( SQLHDBC aDbc, stlRegionMem * aAllocator, stlInt32 * aStatus,
                            stlErrorStack * aErrorStack );
stlStatus ztqIsGlobalOpen( SQLHDBC aDbc, stlRegionMem * aAllocator, stlBool * aIsOpen,
                           stlErrorStack * aErrorStack );
/* The status text mapped, without regard to case. */
stlInt32  ztqOpenStatusOf( const stlChar * aStatusText );

/* Jobs */
void      ztqClearParallelJobs( ztqParallelJobs * aJobs, stlInt32 aPhase );
void      ztqInitParallelJob( const ztqClusterNode * aNode, ztqParallelMember * aMember );
void      ztqAddParallelMember( ztqParallelJobs * aJobs, ztqParallelMember * aMember );
stlInt32  ztqGetParallelJobCount( const ztqParallelJobs * aJobs );
stlStatus ztqExecuteParallelJob( stlInt32 aPhase, stlInt32 aCount, ztqParallelJob * aJobs,
                                 stlErrorStack * aErrorStack );
/* Ends the member connections the jobs still hold; before the session's environment goes. */
void      ztqReleaseParallelMembers( ztqParallelJobs * aJobs );
/* Fills the members' ports and DB_HOMEs, in order; the first that cannot be located fails the call. */
stlStatus ztqLocateMembers( ztqParallelMember ** aMembers,
                            stlInt32             aCount,
                            stlRegionMem       * aAllocator,
                            stlErrorStack      * aErrorStack );
/* Picks the member to open from: largest first SCN part, then within its group the largest second. */
ztqParallelMember * ztqChooseOpenMember( ztqParallelJobs * aJobs, stlInt64 aConnectedMemberId );
/* Warns (40062) of every member that the last phase did not reach; true when there was one. */
stlBool   ztqWarnUnreachedMembers( ztqParallelJobs * aJobs, stlErrorStack * aErrorStack );

/* A statement of the tool's own on the session: nothing printed on success. */
stlStatus ztqRunSessionStatement( const stlChar * aStatement, stlRegionMem * aAllocator,
                                  stlErrorStack * aErrorStack );

stlStatus ztqStartupCluster( stlRegionMem    * aAllocator,
                             stlInt32          aOpenScope,
                             stlInt32          aPhase,
                             ztqParallelJobs * aJobs,
                             stlBool         * aReconnected,
                             stlErrorStack   * aErrorStack );
stlStatus ztqMakeParallelShutdownArgs( stlRegionMem    * aAllocator,
                                       const stlChar   * aStatement,
                                       ztqParallelJobs * aJobs,
                                       stlInt32        * aCount,
                                       stlErrorStack   * aErrorStack );
stlStatus ztqShutdownCluster( ztqParallelJob * aJobs, stlInt32 aCount, stlErrorStack * aErrorStack );

#endif /* _ZTQ_STARTUP_H_ */
