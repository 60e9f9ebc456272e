/*
 * ztqStartupDictionary.cpp: what the cluster commands ask a server: whether
 * it is a cluster member, which member it is, the members of its cluster,
 * how far it is open and how far its log has come.
 */
#include <ztqDef.h>
#include <ztqDictionary.h>
#include <ztqStartup.h>

/* One row wanted: the callback counts, the caller checks. */
static stlStatus ztqCountRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop, stlErrorStack * aErrorStack )
{
    (void)aFetchReturn;
    (void)aStop;
    (void)aErrorStack;

    ( *(stlInt32 *)aContext )++;

    return STL_SUCCESS;
}

/* Runs a query whose first row is the answer; no row fails, naming the object asked. */
static stlStatus ztqQueryOneRow( SQLHDBC               aDbc,
                                 const stlChar       * aQuery,
                                 const stlChar       * aObject,
                                 const ztqDictColumn * aColumns,
                                 stlInt32              aColumnCount,
                                 stlRegionMem        * aAllocator,
                                 stlErrorStack       * aErrorStack )
{
    // Stays 0 unless ztqCountRow runs, which adds one for each fetched row. A successful query
    // without rows is therefore told apart from a failed one: the first throws RAMP_ERR_NO_ROW,
    // the second leaves with the errors that the query itself pushed.
    stlInt32 sRows = 0;

    STL_TRY( ztqRunDictQueryOn( aDbc, aQuery, NULL, 0, aColumns, aColumnCount, ztqCountRow, &sRows,
                                STL_FALSE, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sRows > 0, RAMP_ERR_NO_ROW );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_ROW )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_DICTIONARY_NO_ROW, NULL, aErrorStack, aObject );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Reads the IS_CLUSTER bit of the instance. A NULL counts as not clustered, and a failed query
// leaves *aIsCluster untouched, so callers must look at the returned status before they use the
// flag.
stlStatus ztqIsCluster( SQLHDBC aDbc, stlRegionMem * aAllocator, stlBool * aIsCluster, stlErrorStack * aErrorStack )
{
    SQLCHAR       sValue     = 0;
    SQLLEN        sIndicator = 0;
    ztqDictColumn sColumn    = { SQL_C_BIT, &sValue, sizeof( sValue ), &sIndicator };

    STL_TRY( ztqQueryOneRow( aDbc, "SELECT IS_CLUSTER FROM FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL", "X$INSTANCE",
                             &sColumn, 1, aAllocator, aErrorStack ) == STL_SUCCESS );

    *aIsCluster = ( ( sIndicator != SQL_NULL_DATA ) && ( sValue != 0 ) ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Asks the server behind aDbc for its own ids. ztqIsSelfNode later compares the pair with the
// topology nodes, so both sides have to treat NULL alike: here and in ztqKeepTopologyRow a NULL id
// becomes 0.
stlStatus ztqGetSelfNodeId( SQLHDBC         aDbc,
                            stlRegionMem  * aAllocator,
                            stlInt64      * aGroupId,
                            stlInt64      * aMemberId,
                            stlErrorStack * aErrorStack )
{
    SQLBIGINT     sIds[2]       = { 0, 0 };
    SQLLEN        sIndicator[2] = { 0, 0 };
    ztqDictColumn sColumns[2]   = { { SQL_C_SBIGINT, &sIds[0], 0, &sIndicator[0] },
                                    { SQL_C_SBIGINT, &sIds[1], 0, &sIndicator[1] } };

    STL_TRY( ztqQueryOneRow( aDbc, "SELECT LOCAL_GROUP_ID(), LOCAL_MEMBER_ID() FROM DUAL", "LOCAL_MEMBER_ID",
                             sColumns, STL_ARRAY_SIZE( sColumns ), aAllocator, aErrorStack ) == STL_SUCCESS );

    *aGroupId  = ( sIndicator[0] == SQL_NULL_DATA ) ? 0 : (stlInt64)sIds[0];
    *aMemberId = ( sIndicator[1] == SQL_NULL_DATA ) ? 0 : (stlInt64)sIds[1];

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The columns of a topology row, fetched into one place and copied to a node per row. */
typedef struct ztqTopologyRead
{
    // Every row is fetched into the same buffers below, so the callback must copy what it needs
    // before the next fetch overwrites them.
    ztqClusterTopology * mTopology;
    stlRegionMem       * mAllocator;
    SQLBIGINT            mGroupId;
    SQLBIGINT            mMemberId;
    stlChar              mName[ZTQ_MEMBER_NAME_SIZE];
    stlChar              mHost[ZTQ_LOCATION_HOST_SIZE];
    // Length or NULL indicators in select order: 0 group id, 1 member id, 2 name, 3 host.
    // ztqKeepTopologyRow relies on these positions, so a change to the select list has to be made
    // in both places.
    SQLLEN               mIndicator[4];
} ztqTopologyRead;

// Called once per fetched row: turns the shared buffers into a new node and appends it to the
// topology. A failed allocation returns STL_FAILURE, and the nodes linked so far stay in the
// caller's region.
static stlStatus ztqKeepTopologyRow( void          * aContext,
                                     SQLRETURN       aFetchReturn,
                                     stlBool       * aStop,
                                     stlErrorStack * aErrorStack )
{
    ztqTopologyRead * sRead = (ztqTopologyRead *)aContext;
    ztqClusterNode  * sNode = NULL;

    (void)aFetchReturn;
    (void)aStop;

    STL_TRY( stlAllocRegionMem( sRead->mAllocator, sizeof( ztqClusterNode ), (void **)&sNode, aErrorStack )
             == STL_SUCCESS );
    // The zeroes matter later: mNext is NULL, which ends the list at this node, and a NULL name or
    // host column is simply not copied and so stays an empty string.
    stlMemset( sNode, 0, sizeof( ztqClusterNode ) );

    sNode->mAddress.mGroupId  = ( sRead->mIndicator[0] == SQL_NULL_DATA ) ? 0 : (stlInt64)sRead->mGroupId;
    sNode->mAddress.mMemberId = ( sRead->mIndicator[1] == SQL_NULL_DATA ) ? 0 : (stlInt64)sRead->mMemberId;
    if( sRead->mIndicator[2] != SQL_NULL_DATA )
    {
        stlStrncpy( sNode->mAddress.mName, sRead->mName, sizeof( sNode->mAddress.mName ) );
    }
    if( sRead->mIndicator[3] != SQL_NULL_DATA )
    {
        stlStrncpy( sNode->mAddress.mHost, sRead->mHost, sizeof( sNode->mAddress.mHost ) );
    }

    // mLast is NULL only while the list is empty. Then the node becomes the head; otherwise it is
    // hung behind the old tail, which keeps the order of the query without walking the list.
    if( sRead->mTopology->mLast == NULL )
    {
        sRead->mTopology->mFirst = sNode;
    }
    else
    {
        sRead->mTopology->mLast->mNext = sNode;
    }
    sRead->mTopology->mLast = sNode;
    sRead->mTopology->mCount++;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqGetClusterTopology( SQLHDBC              aDbc,
                                 stlRegionMem       * aAllocator,
                                 ztqClusterTopology * aTopology,
                                 stlErrorStack      * aErrorStack )
{
    ztqTopologyRead sRead;

    stlMemset( &sRead, 0, sizeof( sRead ) );
    sRead.mTopology  = aTopology;
    sRead.mAllocator = aAllocator;

    // The caller's structure may be uninitialised, as the local ones in the cluster commands are.
    // It must be emptied before the query runs, because the callback decides by mLast whether the
    // list already has a head.
    aTopology->mFirst = NULL;
    aTopology->mLast  = NULL;
    aTopology->mCount = 0;

    ztqDictColumn sColumns[4] = { { SQL_C_SBIGINT, &sRead.mGroupId, 0, &sRead.mIndicator[0] },
                                  { SQL_C_SBIGINT, &sRead.mMemberId, 0, &sRead.mIndicator[1] },
                                  { SQL_C_CHAR, sRead.mName, sizeof( sRead.mName ), &sRead.mIndicator[2] },
                                  { SQL_C_CHAR, sRead.mHost, sizeof( sRead.mHost ), &sRead.mIndicator[3] } };

    // The join on MEMBER_NAME drops a member that has no row in X$CLUSTER_LOCATION, and members
    // without a name are filtered out. The result can therefore be empty, which is still a success
    // with mCount 0; ztqStartupCluster handles that case itself.
    STL_TRY( ztqRunDictQueryOn( aDbc,
                                "SELECT   CAST( xctrl.GROUP_ID AS NUMBER ), CAST( xctrl.MEMBER_ID AS NUMBER ), "
                                "xctrl.MEMBER_NAME, CAST( xloc.HOST AS VARCHAR(128 OCTETS) )"
                                "FROM   FIXED_TABLE_SCHEMA.X$CONTROLFILE_CLUSTER_MEMBER@LOCAL AS xctrl, "
                                "FIXED_TABLE_SCHEMA.X$CLUSTER_LOCATION@LOCAL AS xloc "
                                "WHERE xctrl.MEMBER_NAME IS NOT NULL   AND xctrl.MEMBER_NAME = xloc.MEMBER_NAME",
                                NULL, 0, sColumns, STL_ARRAY_SIZE( sColumns ), ztqKeepTopologyRow, &sRead,
                                STL_FALSE, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads the LOCAL_SCN value as text and splits it at the dots into two numbers. For a value
// '120.7' *aScn1 becomes 120 and *aScn2 becomes 7; a part that comes back as NULL becomes 0, the
// lowest rank in ztqChooseOpenMember.
stlStatus ztqGetMaxScn( SQLHDBC         aDbc,
                        stlRegionMem  * aAllocator,
                        stlUInt64     * aScn1,
                        stlUInt64     * aScn2,
                        stlErrorStack * aErrorStack )
{
    SQLUBIGINT    sScn[2]       = { 0, 0 };
    SQLLEN        sIndicator[2] = { 0, 0 };
    ztqDictColumn sColumns[2]   = { { SQL_C_UBIGINT, &sScn[0], 0, &sIndicator[0] },
                                    { SQL_C_UBIGINT, &sScn[1], 0, &sIndicator[1] } };

    STL_TRY( ztqQueryOneRow( aDbc,
                             "SELECT TO_NUMBER( SPLIT_PART( VALUE_STR, '.', 1 ) ),        "
                             "TO_NUMBER( SPLIT_PART( VALUE_STR, '.', 2 ) )    "
                             "FROM FIXED_TABLE_SCHEMA.X$SM_SYSTEM_INFO@LOCAL WHERE NAME = 'LOCAL_SCN'",
                             "X$SM_SYSTEM_INFO",
                             sColumns, STL_ARRAY_SIZE( sColumns ), aAllocator, aErrorStack ) == STL_SUCCESS );

    *aScn1 = ( sIndicator[0] == SQL_NULL_DATA ) ? 0 : (stlUInt64)sScn[0];
    *aScn2 = ( sIndicator[1] == SQL_NULL_DATA ) ? 0 : (stlUInt64)sScn[1];

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Instance status texts and how far each is open. */
static const struct
{
    const stlChar * mText;
    stlInt32        mStatus;
} gZtqOpenStatusMap[] =
{
    { "STARTED",    ZTQ_OPEN_STATUS_STARTED },
    { "MOUNTED",    ZTQ_OPEN_STATUS_MOUNTED },
    { "LOCAL OPEN", ZTQ_OPEN_STATUS_LOCAL_OPEN },
    { "OPEN",       ZTQ_OPEN_STATUS_OPEN },
};

// Goes through the table until a text matches, so 'mounted' and 'MOUNTED' both give 2. The result
// is an ordered number: the start-up phases compare it with '<', so a new status must get a value
// that fits its place in that order.
stlInt32 ztqOpenStatusOf( const stlChar * aStatusText )
{
    stlInt32 i;

    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZtqOpenStatusMap ); i++ )
    {
        if( stlStrcasecmp( aStatusText, gZtqOpenStatusMap[i].mText ) == 0 )
        {
            return gZtqOpenStatusMap[i].mStatus;
        }
    }

    // An unrecognised text gives 0, which is below every limit in the start-up phase table. Such a
    // member is treated as not yet mounted and gets the statement of the phase.
    return ZTQ_OPEN_STATUS_UNKNOWN;
}

stlStatus ztqGetOpenStatus( SQLHDBC aDbc, stlRegionMem * aAllocator, stlInt32 * aStatus, stlErrorStack * aErrorStack )
{
    stlChar       sText[ZTQ_OPEN_STATUS_TEXT_SIZE];
    SQLLEN        sIndicator = 0;
    ztqDictColumn sColumn    = { SQL_C_CHAR, sText, sizeof( sText ), &sIndicator };

    sText[0] = '\0';
    STL_TRY( ztqQueryOneRow( aDbc, "SELECT STATUS FROM FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL", "X$INSTANCE",
                             &sColumn, 1, aAllocator, aErrorStack ) == STL_SUCCESS );
    // Makes sure that the text ends inside the buffer before ztqOpenStatusOf compares it, even if
    // a longer value filled all of it.
    sText[sizeof( sText ) - 1] = '\0';

    *aStatus = ( sIndicator == SQL_NULL_DATA ) ? ZTQ_OPEN_STATUS_UNKNOWN : ztqOpenStatusOf( sText );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// True only for the status OPEN. LOCAL OPEN is a lower status and gives false, as does a NULL or
// unknown status; a failed query leaves *aIsOpen untouched.
stlStatus ztqIsGlobalOpen( SQLHDBC aDbc, stlRegionMem * aAllocator, stlBool * aIsOpen, stlErrorStack * aErrorStack )
{
    stlInt32 sStatus = ZTQ_OPEN_STATUS_UNKNOWN;

    STL_TRY( ztqGetOpenStatus( aDbc, aAllocator, &sStatus, aErrorStack ) == STL_SUCCESS );

    *aIsOpen = ( sStatus == ZTQ_OPEN_STATUS_OPEN ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
