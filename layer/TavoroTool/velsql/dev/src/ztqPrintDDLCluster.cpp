/*
 * ztqPrintDDLCluster.cpp: COMMENT ON DATABASE, the cluster's groups and
 * members with their comments, and the \ddl_cluster command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

// Writes the SQL that rebuilds a cluster's layout and its comments from dictionary queries. The
// \ddl_cluster command allocates one buffer and hands it to three sections in turn: members, group
// comments, member comments. The member section binds its columns to a row struct, which the query
// runner fills and passes to a callback that prints one statement for each row. That struct also
// carries the last printed group id from row to row, so the result depends on the order of the
// query. The database comment is a section of its own that the command does not call.
ZTQ_DECLARE_DDL_SECTION( ztqPrintCommentDB )
{
    // COMMENT ON DATABASE names no object, so the query returns the comment text alone, without a
    // name column.
    return ztqPrintCommentOnGlobal( "SELECT CAT.COMMENTS FROM DEFINITION_SCHEMA.CATALOG_NAME@LOCAL CAT",
                                    ZTQ_DDL_COMMENT_UNNAMED, "DATABASE", aBuffer, aAllocator, aErrorStack );
}

/* One member of a cluster group with its location. */
typedef struct ztqDdlClusterMember
{
    stlInt64       mGroupId;
    // The names and the host are doubled in place after the fetch, so these buffers need room
    // beyond the plain name.
    stlChar        mGroup[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mMember[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mHost[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlInt64       mPort;
    // One indicator for each selected column, in the order of the select list.
    SQLLEN         mIndicators[5];
    stlInt64       mLastGroupId;    /* of the statement printed last, -1 before the first */
    ztqDdlBuffer * mBuffer;
} ztqDdlClusterMember;

// Rows arrive sorted by group, so a changed group id marks the first member of a group, which gets
// CREATE; later members get ALTER ... ADD. Rows (1,A), (1,B), (2,C) give CREATE, ALTER, CREATE.
static stlStatus ztqPrintClusterMemberRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                           stlErrorStack * aErrorStack )
{
    ztqDdlClusterMember * sRow = (ztqDdlClusterMember *)aContext;

    stlChar * const sNames[] = { sRow->mGroup, sRow->mMember };

    (void)aFetchReturn;
    (void)aStop;

    ztqDoubleDdlNames( sNames, 2 );
    // The host is printed as a string literal, so its single quotes are doubled, not the double
    // quotes as in the names.
    ztqDoubleQuotes( sRow->mHost, ZTQ_DICT_QUOTED_NAME_SIZE, '\'' );

    ztqDdlStart( sRow->mBuffer, NULL );
    ztqDdlAppend( sRow->mBuffer,
                  ( sRow->mGroupId != sRow->mLastGroupId )
                  ? "\nCREATE CLUSTER GROUP \"%s\" \n       CLUSTER MEMBER \"%s\" HOST '%s' PORT '%ld' "
                  : "\nALTER CLUSTER GROUP \"%s\" ADD \n      CLUSTER MEMBER \"%s\" HOST '%s' PORT '%ld' ",
                  sRow->mGroup, sRow->mMember, sRow->mHost, sRow->mPort );
    // Set only after the format has been chosen, because the choice compares against the previous
    // row's group.
    sRow->mLastGroupId = sRow->mGroupId;

    return ztqFinishPrintDDL( sRow->mBuffer, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintClusterDDL )
{
    ztqDdlClusterMember sRow;
    ztqDictColumn       sColumns[5];

    stlChar * const sNames[] = { sRow.mGroup, sRow.mMember, sRow.mHost };

    // The first row must differ from this value to get CREATE, so no real group may have the id
    // -1.
    sRow.mLastGroupId = -1;
    sRow.mBuffer      = aBuffer;
    sColumns[0] = ztqDictBigintColumn( &sRow.mGroupId, &sRow.mIndicators[0] );
    ztqBindDdlNames( sNames, 3, &sColumns[1], &sRow.mIndicators[1] );
    sColumns[4] = ztqDictBigintColumn( &sRow.mPort, &sRow.mIndicators[4] );

    // The inner joins drop members without a location, and a group without a located member yields
    // no statement. Sorting by GROUP_ID first is required: a group split over two runs of rows
    // would be created twice.
    return ztqRunDictQuery( "SELECT GRP.GROUP_ID, GRP.GROUP_NAME, MBR.MEMBER_NAME, LOC.HOST, LOC.PORT "
                            "FROM DEFINITION_SCHEMA.CLUSTER_GROUP@LOCAL GRP "
                            "JOIN DEFINITION_SCHEMA.CLUSTER_MEMBER@LOCAL MBR ON MBR.GROUP_ID = GRP.GROUP_ID "
                            "JOIN FIXED_TABLE_SCHEMA.X$CLUSTER_LOCATION@LOCAL LOC "
                            "ON LOC.MEMBER_NAME = MBR.MEMBER_NAME "
                            "WHERE MBR.MEMBER_NAME IS NOT NULL ORDER BY GRP.GROUP_ID, MBR.MEMBER_ID",
                            NULL, 0, sColumns, 5, ztqPrintClusterMemberRow, &sRow, STL_FALSE, aAllocator,
                            aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintCommentAllClusterGroup )
{
    return ztqPrintEachCommentOnGlobal( "SELECT GRP.GROUP_NAME, GRP.COMMENTS "
                                        "FROM DEFINITION_SCHEMA.CLUSTER_GROUP@LOCAL GRP "
                                        "WHERE GRP.COMMENTS IS NOT NULL ORDER BY GRP.GROUP_ID",
                                        "CLUSTER GROUP", aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintCommentAllClusterMember )
{
    /* a member not placed yet has no name that a COMMENT statement could give */
    return ztqPrintEachCommentOnGlobal( "SELECT MBR.MEMBER_NAME, MBR.COMMENTS "
                                        "FROM DEFINITION_SCHEMA.CLUSTER_MEMBER@LOCAL MBR "
                                        "WHERE MBR.COMMENTS IS NOT NULL AND MBR.MEMBER_NAME IS NOT NULL "
                                        "ORDER BY MBR.GROUP_ID, MBR.MEMBER_ID",
                                        "CLUSTER MEMBER", aBuffer, aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ \ddl_cluster */

#define ZTQ_DDL_KIND_CLUSTER_ALL  1

ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintClusterDDL )
{
    ztqDdlBuffer sBuffer;

    (void)aCmdStr;

    // Another kind jumps to RAMP_FINISH and returns success without printing.
    STL_TRY_THROW( ( (ztqCmdDDLTree *)aCmdTree )->mDDLKind == ZTQ_DDL_KIND_CLUSTER_ALL, RAMP_FINISH );

    STL_TRY( ztqAllocDdlBuffer( &sBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    // Groups and members have to exist before they can be commented on, so this section runs
    // first.
    STL_TRY( ztqPrintClusterDDL( &sBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintCommentAllClusterGroup( &sBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintCommentAllClusterMember( &sBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
