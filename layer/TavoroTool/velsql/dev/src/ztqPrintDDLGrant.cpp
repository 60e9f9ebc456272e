/*
 * ztqPrintDDLGrant.cpp: GRANT statements of routines, sequences, tables,
 * views and their columns, schemas, tablespaces and the database, each
 * grant printed after a grant that gave its grantor the privilege.
 */
#include <ztqDef.h>
#include <ztqPrintDDL.h>

// Size of the stack buffers that the per-object printers format their queries into. A join or
// filter added to one of those queries has to fit in it together with the expanded macros and the
// id.
#define ZTQ_GRANT_QUERY_SIZE  8192
// The flags are cast to VARCHAR(3 OCTETS), so the longest value, YES, needs four bytes with its
// terminator.
#define ZTQ_GRANT_FLAG_SIZE   8
// Must agree with three things at once: the select list of each grant query, the sColumns entries
// filled in ztqPrintGrantQuery, and the indicator array.
#define ZTQ_GRANT_COLUMNS     13

/* ------------------------------------------------------------ ordering */

void ztqInitPrivOrder( ztqPrivOrder * aList )
{
    // Only forgets the pointers; the items and the index belong to the region and are released
    // there. The zero slot count makes the first ztqAddPrivItem allocate the index.
    aList->mCount        = 0;
    aList->mHead         = NULL;
    aList->mTail         = NULL;
    aList->mOrderHead    = NULL;
    aList->mOrderTail    = NULL;
    aList->mGrantors     = NULL;
    aList->mGrantorSlots = 0;
    aList->mGrantorCount = 0;
}

// Looks up a grantor in an open-addressing table and returns either the slot holding that
// grantor's first item or the empty slot where it belongs. The caller tells the two apart by
// testing the slot for NULL. The slot count must be a power of two and at least one slot must be
// empty, otherwise the search for an absent grantor would not end.
static stlInt32 ztqGrantorSlot( ztqPrivItem * const * aSlots, stlInt32 aSlotCount, stlInt64 aGrantorId )
{
    // The product is taken modulo 2^64 and its upper half is kept, so ids that follow one another
    // closely do not simply land in neighbouring slots.
    stlUInt32 sSlot = (stlUInt32)( ( (stlUInt64)aGrantorId * 0x9E3779B97F4A7C15ULL ) >> 32 );

    // Works as a remainder only because the slot count is a power of two: with 16 slots the mask
    // is 15, giving slots 0 to 15.
    sSlot &= (stlUInt32)( aSlotCount - 1 );
    while( ( aSlots[sSlot] != NULL ) && ( aSlots[sSlot]->mGrantorId != aGrantorId ) )
    {
        // Steps to the next slot and wraps at the end: with 16 slots, slot 15 is followed by ( 15
        // + 1 ) & 15 = 0.
        sSlot = ( sSlot + 1 ) & (stlUInt32)( aSlotCount - 1 );
    }

    return (stlInt32)sSlot;
}

/* Keeps the grantor index at most half full; the old slots stay in the region until the printer's restore. */
static stlStatus ztqGrowGrantors( ztqPrivOrder * aList, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    ztqPrivItem ** sSlots     = NULL;
    // Starts at 16 and doubles, giving 16, 32, 64 and so on, which keeps the power of two that
    // ztqGrantorSlot depends on.
    stlInt32       sSlotCount = ( aList->mGrantorSlots == 0 ) ? 16 : 2 * aList->mGrantorSlots;
    stlInt32       i;

    STL_TRY( stlAllocRegionMem( aAllocator,
                                sSlotCount * (stlInt32)STL_SIZEOF( ztqPrivItem * ),
                                (void **)&sSlots,
                                aErrorStack ) == STL_SUCCESS );
    // Empty slots are recognised by NULL, so the fresh memory has to be cleared before the first
    // lookup in it.
    stlMemset( sSlots, 0x00, sSlotCount * STL_SIZEOF( ztqPrivItem * ) );

    for( i = 0; i < aList->mGrantorSlots; i++ )
    {
        if( aList->mGrantors[i] != NULL )
        {
            // A grantor's slot depends on the table size, so each one is looked up anew and not
            // copied by position. Only the first item of each grantor is stored; the rest of its
            // chain hangs from that item and moves along with it.
            sSlots[ztqGrantorSlot( sSlots, sSlotCount, aList->mGrantors[i]->mGrantorId )] = aList->mGrantors[i];
        }
    }

    // The list is switched over only after the new table is complete, so a failed allocation
    // leaves the old index in place.
    aList->mGrantors     = sSlots;
    aList->mGrantorSlots = sSlotCount;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Enters one grant into two structures: the list in arrival order from mHead, and the chain of
// grants made by the same grantor, found through the index. The printing order is not touched
// here; ztqBuildPrivOrder makes it once the group is complete.
stlStatus ztqAddPrivItem( ztqPrivOrder  * aList,
                          stlInt64        aGrantorId,
                          const stlChar * aGrantorName,
                          stlInt64        aGranteeId,
                          const stlChar * aGranteeName,
                          const stlChar * aSkip,
                          const stlChar * aGrantable,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack )
{
    ztqPrivItem * sItem  = NULL;
    ztqPrivItem * sFirst = NULL;
    stlInt32      sSlot;

    // Tested before it is known whether the grantor is new, so the index can grow slightly early.
    // An empty list has 2 * 1 > 0 and gets 16 slots; with 7 grantors 16 > 16 is false, and with 8
    // the test 18 > 16 doubles the table to 32. Half the slots thus stay empty, which ends the
    // probing in ztqGrantorSlot.
    if( 2 * ( aList->mGrantorCount + 1 ) > aList->mGrantorSlots )
    {
        STL_TRY( ztqGrowGrantors( aList, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)STL_SIZEOF( ztqPrivItem ), (void **)&sItem, aErrorStack )
             == STL_SUCCESS );

    sItem->mGrantorId = aGrantorId;
    sItem->mGranteeId = aGranteeId;
    // The names are copied because the caller passes the buffers of the bound row, which the next
    // fetch overwrites.
    stlStrncpy( sItem->mGrantorName, aGrantorName, ZTQ_DICT_NAME_SIZE );
    stlStrncpy( sItem->mGranteeName, aGranteeName, ZTQ_DICT_NAME_SIZE );
    // Only the exact text YES sets a flag; anything else counts as no.
    sItem->mSkip          = ( stlStrcmp( aSkip, "YES" ) == 0 ) ? STL_TRUE : STL_FALSE;
    sItem->mGrantable     = ( stlStrcmp( aGrantable, "YES" ) == 0 ) ? STL_TRUE : STL_FALSE;
    sItem->mNext          = NULL;
    // A negative order means not yet placed in the printing order. ztqBuildPrivOrder relies on it
    // to find the grants its walk did not reach.
    sItem->mOrder         = -1;
    sItem->mNextOrder     = NULL;
    sItem->mNextOfGrantor = NULL;
    // Kept up to date only in the first item of a grantor's chain. Each item starts as its own
    // last one, so it is already correct if it turns out to be the first.
    sItem->mLastOfGrantor = sItem;
    sItem->mWalked        = STL_FALSE;

    if( aList->mTail == NULL )
    {
        aList->mHead = sItem;
    }
    else
    {
        aList->mTail->mNext = sItem;
    }
    aList->mTail = sItem;
    aList->mCount++;

    // The slot has to be computed after the possible growth above, since growing replaces the
    // array and moves the grantors.
    sSlot  = ztqGrantorSlot( aList->mGrantors, aList->mGrantorSlots, aGrantorId );
    sFirst = aList->mGrantors[sSlot];
    if( sFirst == NULL )
    {
        aList->mGrantors[sSlot] = sItem;
        aList->mGrantorCount++;
    }
    else
    {
        // The first item remembers the end of its chain, so adding needs no walk along it, and the
        // chain keeps the order in which the rows arrived. The link must be set before
        // mLastOfGrantor moves on.
        sFirst->mLastOfGrantor->mNextOfGrantor = sItem;
        sFirst->mLastOfGrantor = sItem;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Puts an item at the end of the printing order and numbers it from 0 upward. The number also
// marks the item as placed, so an item must be passed here only while its order is negative.
static void ztqAppendPrivOrder( ztqPrivOrder * aList, ztqPrivItem * aItem, stlInt32 * aNextOrder )
{
    aItem->mOrder = *aNextOrder;
    (*aNextOrder)++;

    if( aList->mOrderTail == NULL )
    {
        aList->mOrderHead = aItem;
    }
    else
    {
        aList->mOrderTail->mNextOrder = aItem;
    }
    aList->mOrderTail = aItem;
}

/* Orders the grants made by aGrantorId, once per grantor however often it is reached. */
static void ztqOrderGrantsOf( ztqPrivOrder * aList, stlInt64 aGrantorId, stlInt32 * aNextOrder )
{
    // Needs an index with slots, which exists as soon as one grant was added; ztqBuildPrivOrder
    // returns early for an empty list for this reason.
    ztqPrivItem * sItem = aList->mGrantors[ztqGrantorSlot( aList->mGrantors, aList->mGrantorSlots, aGrantorId )];

    // NULL means this authorization granted nothing. The walked mark is read and set on the first
    // item of the chain only, and it stands for the whole chain.
    if( ( sItem == NULL ) || ( sItem->mWalked == STL_TRUE ) )
    {
        return;
    }
    sItem->mWalked = STL_TRUE;

    for( ; sItem != NULL; sItem = sItem->mNextOfGrantor )
    {
        if( sItem->mOrder < 0 )
        {
            ztqAppendPrivOrder( aList, sItem, aNextOrder );
        }
    }
}

// Walks the grants breadth first from the owner, so a grant is placed after one that gave its
// grantor the privilege. Say owner 5 granted to 2, and 2 granted to 3. Sorted by grantor the rows
// arrive as 2 to 3, then 5 to 2. The walk takes the grants of 5 first, then those of its grantee
// 2, and the order becomes 5 to 2, 2 to 3.
void ztqBuildPrivOrder( ztqPrivOrder * aList, stlInt64 aOwnerId )
{
    ztqPrivItem * sItem      = NULL;
    stlInt32      sNextOrder = 0;

    // With no grants there is no grantor index either, and the slot lookup would have no array to
    // read.
    if( aList->mCount == 0 )
    {
        return;
    }

    ztqOrderGrantsOf( aList, aOwnerId, &sNextOrder );

    /* the printing order is the walk's queue: each grantee's grants join its end */
    for( sItem = aList->mOrderHead; sItem != NULL; sItem = sItem->mNextOrder )
    {
        ztqOrderGrantsOf( aList, sItem->mGranteeId, &sNextOrder );
    }

    // Grants that cannot be reached from the owner are still kept: they follow the others in
    // arrival order, so no row of the group drops out of the printing order.
    for( sItem = aList->mHead; sItem != NULL; sItem = sItem->mNext )
    {
        if( sItem->mOrder < 0 )
        {
            ztqAppendPrivOrder( aList, sItem, &sNextOrder );
        }
    }
}

/* ------------------------------------------------------------ printing */

stlStatus ztqPrintGrantByPrivOrder( ztqDdlBuffer  * aBuffer,
                                    ztqPrivOrder  * aList,
                                    ztqGrantKind    aKind,
                                    const stlChar * aPrivilege,
                                    const stlChar * aFirstName,
                                    const stlChar * aSecondName,
                                    const stlChar * aColumnName,
                                    stlErrorStack * aErrorStack )
{
    ztqPrivItem * sItem = NULL;
    stlChar       sGrantor[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sGrantee[ZTQ_DICT_QUOTED_NAME_SIZE];

    for( sItem = aList->mOrderHead; sItem != NULL; sItem = sItem->mNextOrder )
    {
        // A skipped grant is left out only here, after the ordering. It still takes part in the
        // walk, so grants that depend on it are placed as if it had been printed.
        if( sItem->mSkip == STL_TRUE )
        {
            continue;
        }

        // The copies are needed because quotes are doubled in place, and the item's own name is
        // still compared in its raw form below. The larger buffers leave room for the added
        // quotes: a\"b becomes a\"\"b.
        stlStrncpy( sGrantor, sItem->mGrantorName, ZTQ_DICT_NAME_SIZE );
        stlStrncpy( sGrantee, sItem->mGranteeName, ZTQ_DICT_NAME_SIZE );
        ztqDoubleQuotes( sGrantor, sizeof( sGrantor ), '"' );
        ztqDoubleQuotes( sGrantee, sizeof( sGrantee ), '"' );

        /* the system's own grants are made again by SYS */
        ztqDdlStart( aBuffer, ( stlStrcmp( sItem->mGrantorName, "_SYSTEM" ) == 0 ) ? NULL : sGrantor );

        // The object and column names are put between quotes as they come, so the caller must have
        // doubled their inner quotes already; ztqGatherGrantRow does that when a group opens.
        switch( aKind )
        {
            case ZTQ_GRANT_KIND_DATABASE:
                ztqDdlAppend( aBuffer, "\nGRANT \n    %s ON DATABASE \n    TO \"%s\" ", aPrivilege, sGrantee );
                break;
            case ZTQ_GRANT_KIND_SPACE:
                ztqDdlAppend( aBuffer, "\nGRANT \n    %s ON TABLESPACE \"%s\" \n    TO \"%s\" ",
                              aPrivilege, aFirstName, sGrantee );
                break;
            case ZTQ_GRANT_KIND_SCHEMA:
                ztqDdlAppend( aBuffer, "\nGRANT \n    %s ON SCHEMA \"%s\" \n    TO \"%s\" ",
                              aPrivilege, aFirstName, sGrantee );
                break;
            case ZTQ_GRANT_KIND_TABLE:
                ztqDdlAppend( aBuffer, "\nGRANT \n    %s ON TABLE \"%s\".\"%s\" \n    TO \"%s\" ",
                              aPrivilege, aFirstName, aSecondName, sGrantee );
                break;
            case ZTQ_GRANT_KIND_COLUMN:
                ztqDdlAppend( aBuffer, "\nGRANT \n    %s ( \"%s\" ) ON TABLE \"%s\".\"%s\" \n    TO \"%s\" ",
                              aPrivilege, aColumnName, aFirstName, aSecondName, sGrantee );
                break;
            // The privilege word is fixed for sequences, and likewise for procedures below. Their
            // queries select only a placeholder as privilege text, so aPrivilege must not be
            // printed in these cases.
            case ZTQ_GRANT_KIND_SEQUENCE:
                ztqDdlAppend( aBuffer, "\nGRANT \n    USAGE ON SEQUENCE \"%s\".\"%s\" \n    TO \"%s\" ",
                              aFirstName, aSecondName, sGrantee );
                break;
            case ZTQ_GRANT_KIND_PROCEDURE:
                ztqDdlAppend( aBuffer, "\nGRANT \n    EXECUTE ON PROCEDURE \"%s\".\"%s\" \n    TO \"%s\" ",
                              aFirstName, aSecondName, sGrantee );
                break;
        }

        // Has to come after the switch and before the finishing call, because the clause closes
        // the statement that is still in the buffer.
        if( sItem->mGrantable == STL_TRUE )
        {
            ztqDdlAppend( aBuffer, "\n    WITH GRANT OPTION " );
        }

        // Each grant is finished as a statement of its own, so the buffer is free for the next
        // item. A failure stops the remaining grants of the group.
        STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* ------------------------------------------------------------ gathering */

/*
 * Every grant query selects the same row: owner id, grantor id and name,
 * grantee id and name, skip flag, the object's two names, privilege id and
 * text, column id and name, grantable flag.  The rows come grouped by
 * (column id, privilege id); each group is one list.
 */
#define ZTQ_GRANT_YES_NO( aCondition ) \
    "CAST( CASE WHEN " aCondition " THEN 'YES' ELSE 'NO' END AS VARCHAR(3 OCTETS) )"

// Fills result columns 1 to 4, counted from 0, and so must directly follow the owner id in each
// query.
#define ZTQ_GRANT_AUTH_COLUMNS \
    "GTOR.AUTH_ID, GTOR.AUTHORIZATION_NAME, GTEE.AUTH_ID, GTEE.AUTHORIZATION_NAME, "

// The privilege table must carry the alias PRIV. These are inner joins, so a grant whose grantor
// or grantee has no row in AUTHORIZATIONS does not appear in the result.
#define ZTQ_GRANT_AUTH_JOINS                                                                    \
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL GTOR ON GTOR.AUTH_ID = PRIV.GRANTOR_ID "       \
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL GTEE ON GTEE.AUTH_ID = PRIV.GRANTEE_ID "

/* An object's grants made by users, to PUBLIC and to authorizations created after it. */
#define ZTQ_GRANT_BY_USERS                                                                      \
    "AND GTOR.AUTHORIZATION_NAME <> '_SYSTEM' "                                                 \
    "AND GTEE.AUTH_ID >= ( SELECT PUB.AUTH_ID FROM DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL PUB " \
    "WHERE PUB.AUTHORIZATION_NAME = 'PUBLIC' ) "

// Stands in the owner column for schemas, tablespaces and the database, so the walk in
// ztqBuildPrivOrder begins with the grants made by _SYSTEM.
#define ZTQ_GRANT_SYSTEM_ID                                                                     \
    "( SELECT SYSA.AUTH_ID FROM DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL SYSA "                   \
    "WHERE SYSA.AUTHORIZATION_NAME = '_SYSTEM' ), "

// Fills an id column that a kind of object has no value for. Being constant, it never opens a new
// group: a procedure query has it for both privilege and column, so all its rows form one group.
#define ZTQ_GRANT_NONE_ID    "CAST( 0 AS NATIVE_BIGINT ), "
// Keeps the column count and type in step for queries without such a name. The statement built for
// that kind does not print it.
#define ZTQ_GRANT_NONE_NAME  "CAST( '-' AS VARCHAR(128 OCTETS) ), "
#define ZTQ_GRANT_NOT_SKIPPED "CAST( 'NO' AS VARCHAR(3 OCTETS) ), "

// Context shared by ztqPrintGrantQuery, which binds the first part as fetch targets, and
// ztqGatherGrantRow, which reads it after each fetch. The group part has to be a copy: by the time
// a change of key shows that a group is over, the bound part already holds the first row of the
// next one.
typedef struct ztqGrantRows
{
    /* the bound row */
    stlInt64         mOwnerId;
    stlInt64         mGrantorId;
    stlChar          mGrantorName[ZTQ_DICT_NAME_SIZE];
    stlInt64         mGranteeId;
    stlChar          mGranteeName[ZTQ_DICT_NAME_SIZE];
    stlChar          mSkip[ZTQ_GRANT_FLAG_SIZE];
    stlChar          mFirstName[ZTQ_DICT_NAME_SIZE];
    stlChar          mSecondName[ZTQ_DICT_NAME_SIZE];
    stlInt64         mPrivilegeId;
    stlChar          mPrivilege[ZTQ_DICT_NAME_SIZE];
    stlInt64         mColumnId;
    stlChar          mColumnName[ZTQ_DICT_NAME_SIZE];
    stlChar          mGrantable[ZTQ_GRANT_FLAG_SIZE];
    // One length indicator per result column, in the order of the select list.
    SQLLEN           mIndicators[ZTQ_GRANT_COLUMNS];

    /* the group being gathered: its key and texts, copied from its first row */
    stlBool          mInGroup;
    stlInt64         mGroupOwnerId;
    stlInt64         mGroupPrivilegeId;
    stlInt64         mGroupColumnId;
    stlChar          mGroupPrivilege[ZTQ_DICT_NAME_SIZE];
    // The group names are stored with their quotes doubled, ready for printing, and so need the
    // larger size, unlike the raw names of the bound row.
    stlChar          mGroupFirstName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar          mGroupSecondName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar          mGroupColumnName[ZTQ_DICT_QUOTED_NAME_SIZE];
    ztqPrivOrder     mList;

    ztqGrantKind     mKind;
    ztqDdlBuffer   * mBuffer;
    stlRegionMem   * mAllocator;
    stlRegionMark    mMark;            /* the lists live above it */
} ztqGrantRows;

// Ordering has to come first, since the printer follows only the order links and would find none
// in a list that was merely gathered.
static stlStatus ztqPrintGrantGroup( ztqGrantRows * aRows, stlErrorStack * aErrorStack )
{
    ztqBuildPrivOrder( &aRows->mList, aRows->mGroupOwnerId );

    return ztqPrintGrantByPrivOrder( aRows->mBuffer, &aRows->mList, aRows->mKind, aRows->mGroupPrivilege,
                                     aRows->mGroupFirstName, aRows->mGroupSecondName, aRows->mGroupColumnName,
                                     aErrorStack );
}

// The target must hold ZTQ_DICT_QUOTED_NAME_SIZE characters, because that size is given to the
// doubling and cannot be checked here.
static void ztqCopyDoubled( stlChar * aTo, const stlChar * aFrom )
{
    stlStrncpy( aTo, aFrom, ZTQ_DICT_NAME_SIZE );
    ztqDoubleQuotes( aTo, ZTQ_DICT_QUOTED_NAME_SIZE, '"' );
}

// Called for each fetched row. A row with a new key first prints and drops the finished group,
// then opens its own; in either case the row is then added to the current list. The last group is
// left for ztqPrintGrantQuery to print.
static stlStatus ztqGatherGrantRow( void          * aContext,
                                    SQLRETURN       aFetchReturn,
                                    stlBool       * aStop,
                                    stlErrorStack * aErrorStack )
{
    ztqGrantRows * sRows = (ztqGrantRows *)aContext;

    (void)aFetchReturn;
    (void)aStop;

    // Compares only with the current group, so equal keys must arrive next to each other, which
    // the ORDER BY of each query provides. The owner is not part of the key because one query
    // covers one object.
    if( ( sRows->mInGroup == STL_FALSE ) ||
        ( sRows->mGroupPrivilegeId != sRows->mPrivilegeId ) ||
        ( sRows->mGroupColumnId != sRows->mColumnId ) )
    {
        if( sRows->mInGroup == STL_TRUE )
        {
            // Printing must come before the restore, as the items being printed live in the region
            // above the mark.
            STL_TRY( ztqPrintGrantGroup( sRows, aErrorStack ) == STL_SUCCESS );
            STL_TRY( stlRestoreRegionMem( sRows->mAllocator, &sRows->mMark, STL_FALSE ) == STL_SUCCESS );
            STL_TRY( stlMarkRegionMem( sRows->mAllocator, &sRows->mMark ) == STL_SUCCESS );
        }

        // The old list still points at the items and index of the previous group, so it must be
        // emptied before the next item is added.
        ztqInitPrivOrder( &sRows->mList );
        sRows->mInGroup          = STL_TRUE;
        sRows->mGroupOwnerId     = sRows->mOwnerId;
        sRows->mGroupPrivilegeId = sRows->mPrivilegeId;
        sRows->mGroupColumnId    = sRows->mColumnId;
        stlStrncpy( sRows->mGroupPrivilege, sRows->mPrivilege, ZTQ_DICT_NAME_SIZE );
        ztqCopyDoubled( sRows->mGroupFirstName, sRows->mFirstName );
        ztqCopyDoubled( sRows->mGroupSecondName, sRows->mSecondName );
        ztqCopyDoubled( sRows->mGroupColumnName, sRows->mColumnName );
    }

    // Runs for the row that opened a group as well as for later ones, so the first row is not
    // lost.
    STL_TRY( ztqAddPrivItem( &sRows->mList,
                             sRows->mGrantorId,
                             sRows->mGrantorName,
                             sRows->mGranteeId,
                             sRows->mGranteeName,
                             sRows->mSkip,
                             sRows->mGrantable,
                             sRows->mAllocator,
                             aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Runs one grant query and prints its groups; nothing gathered survives the call. */
static stlStatus ztqPrintGrantQuery( const stlChar * aQuery,
                                     ztqGrantKind    aKind,
                                     ztqDdlBuffer  * aBuffer,
                                     stlRegionMem  * aAllocator,
                                     stlErrorStack * aErrorStack )
{
    // Restores the region when the function is left, on the failure path as well as on success.
    stlRegionMarkGuard sGuard( aAllocator, STL_FALSE );
    ztqGrantRows       sRows;
    ztqDictColumn      sColumns[ZTQ_GRANT_COLUMNS];
    SQLLEN           * sInd = sRows.mIndicators;

    // The position in this array is the position in the select list. Adding or moving a column
    // means changing every grant query, these entries and ZTQ_GRANT_COLUMNS together.
    sColumns[0]  = ztqDictBigintColumn( &sRows.mOwnerId, &sInd[0] );
    sColumns[1]  = ztqDictBigintColumn( &sRows.mGrantorId, &sInd[1] );
    sColumns[2]  = ztqDictNameColumn( sRows.mGrantorName, &sInd[2] );
    sColumns[3]  = ztqDictBigintColumn( &sRows.mGranteeId, &sInd[3] );
    sColumns[4]  = ztqDictNameColumn( sRows.mGranteeName, &sInd[4] );
    sColumns[5]  = ztqDictWholeTextColumn( sRows.mSkip, ZTQ_GRANT_FLAG_SIZE, &sInd[5] );
    sColumns[6]  = ztqDictNameColumn( sRows.mFirstName, &sInd[6] );
    sColumns[7]  = ztqDictNameColumn( sRows.mSecondName, &sInd[7] );
    sColumns[8]  = ztqDictBigintColumn( &sRows.mPrivilegeId, &sInd[8] );
    sColumns[9]  = ztqDictNameColumn( sRows.mPrivilege, &sInd[9] );
    sColumns[10] = ztqDictBigintColumn( &sRows.mColumnId, &sInd[10] );
    sColumns[11] = ztqDictNameColumn( sRows.mColumnName, &sInd[11] );
    sColumns[12] = ztqDictWholeTextColumn( sRows.mGrantable, ZTQ_GRANT_FLAG_SIZE, &sInd[12] );

    // Has to be false before the first fetch: the group key is not initialised, and this flag
    // keeps ztqGatherGrantRow from comparing with it or printing a group that never began.
    sRows.mInGroup   = STL_FALSE;
    sRows.mKind      = aKind;
    sRows.mBuffer    = aBuffer;
    sRows.mAllocator = aAllocator;
    ztqInitPrivOrder( &sRows.mList );
    STL_TRY( stlMarkRegionMem( aAllocator, &sRows.mMark ) == STL_SUCCESS );

    STL_TRY( ztqRunDictQuery( aQuery, NULL, 0, sColumns, ZTQ_GRANT_COLUMNS, ztqGatherGrantRow, &sRows,
                              STL_FALSE, aAllocator, aErrorStack ) == STL_SUCCESS );

    // A group is otherwise printed only when a row of the next one arrives, so the last group
    // needs this step. Without any rows the flag is still false and nothing is printed.
    if( sRows.mInGroup == STL_TRUE )
    {
        STL_TRY( ztqPrintGrantGroup( &sRows, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* ------------------------------------------------------------ per object */

ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantProcedure )
{
    stlChar sQuery[ZTQ_GRANT_QUERY_SIZE];

    // Privilege and column are both placeholders, so the grants on one routine make a single list
    // that is walked from the routine's owner. The id goes in as a number through %ld, and the
    // names come back from the dictionary.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT RTN.SPECIFIC_OWNER_ID, " ZTQ_GRANT_AUTH_COLUMNS ZTQ_GRANT_NOT_SKIPPED
                 "SCH.SCHEMA_NAME, RTN.SPECIFIC_NAME, " ZTQ_GRANT_NONE_ID ZTQ_GRANT_NONE_NAME
                 ZTQ_GRANT_NONE_ID ZTQ_GRANT_NONE_NAME ZTQ_GRANT_YES_NO( "PRIV.IS_GRANTABLE = TRUE" ) " "
                 "FROM DEFINITION_SCHEMA.ROUTINE_PRIVILEGES@LOCAL PRIV "
                 "JOIN DEFINITION_SCHEMA.ROUTINES@LOCAL RTN ON RTN.SPECIFIC_ID = PRIV.SPECIFIC_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = RTN.SPECIFIC_SCHEMA_ID "
                 ZTQ_GRANT_AUTH_JOINS
                 "WHERE PRIV.SPECIFIC_ID = %ld " ZTQ_GRANT_BY_USERS
                 "ORDER BY GTOR.AUTH_ID, GTEE.AUTH_ID", aId );

    return ztqPrintGrantQuery( sQuery, ZTQ_GRANT_KIND_PROCEDURE, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantSequence )
{
    stlChar sQuery[ZTQ_GRANT_QUERY_SIZE];

    // Built like the routine query, with the sequence matched through OBJECT_ID. The join to
    // SEQUENCES also supplies the owner from whom the walk starts.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT SEQ.OWNER_ID, " ZTQ_GRANT_AUTH_COLUMNS ZTQ_GRANT_NOT_SKIPPED
                 "SCH.SCHEMA_NAME, SEQ.SEQUENCE_NAME, " ZTQ_GRANT_NONE_ID ZTQ_GRANT_NONE_NAME
                 ZTQ_GRANT_NONE_ID ZTQ_GRANT_NONE_NAME ZTQ_GRANT_YES_NO( "PRIV.IS_GRANTABLE = TRUE" ) " "
                 "FROM DEFINITION_SCHEMA.USAGE_PRIVILEGES@LOCAL PRIV "
                 "JOIN DEFINITION_SCHEMA.SEQUENCES@LOCAL SEQ ON SEQ.SEQUENCE_ID = PRIV.OBJECT_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = SEQ.SCHEMA_ID "
                 ZTQ_GRANT_AUTH_JOINS
                 "WHERE PRIV.OBJECT_ID = %ld " ZTQ_GRANT_BY_USERS
                 "ORDER BY GTOR.AUTH_ID, GTEE.AUTH_ID", aId );

    return ztqPrintGrantQuery( sQuery, ZTQ_GRANT_KIND_SEQUENCE, aBuffer, aAllocator, aErrorStack );
}

// Serves base tables and views alike. Grants on the relation as a whole are printed first,
// followed by those on single columns.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantRelation )
{
    stlChar sQuery[ZTQ_GRANT_QUERY_SIZE];

    // The privilege id leads the ORDER BY because it is the group key: the SELECT grants form one
    // list and the INSERT grants another, each with its own walk from the owner.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TAB.OWNER_ID, " ZTQ_GRANT_AUTH_COLUMNS ZTQ_GRANT_NOT_SKIPPED
                 "SCH.SCHEMA_NAME, TAB.TABLE_NAME, PRIV.PRIVILEGE_TYPE_ID, PRIV.PRIVILEGE_TYPE, "
                 ZTQ_GRANT_NONE_ID ZTQ_GRANT_NONE_NAME ZTQ_GRANT_YES_NO( "PRIV.IS_GRANTABLE = TRUE" ) " "
                 "FROM DEFINITION_SCHEMA.TABLE_PRIVILEGES@LOCAL PRIV "
                 "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = PRIV.TABLE_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = TAB.SCHEMA_ID "
                 ZTQ_GRANT_AUTH_JOINS
                 "WHERE PRIV.TABLE_ID = %ld " ZTQ_GRANT_BY_USERS
                 "ORDER BY PRIV.PRIVILEGE_TYPE_ID, GTOR.AUTH_ID, GTEE.AUTH_ID", aId );

    STL_TRY( ztqPrintGrantQuery( sQuery, ZTQ_GRANT_KIND_TABLE, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    /*
     * A column grant that only repeats a table grant (same grantee, grantor,
     * privilege and grant option) is not printed again; one held by someone
     * else says nothing about it.
     */
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TAB.OWNER_ID, " ZTQ_GRANT_AUTH_COLUMNS ZTQ_GRANT_NOT_SKIPPED
                 "SCH.SCHEMA_NAME, TAB.TABLE_NAME, PRIV.PRIVILEGE_TYPE_ID, PRIV.PRIVILEGE_TYPE, "
                 "PRIV.COLUMN_ID, COL.COLUMN_NAME, " ZTQ_GRANT_YES_NO( "PRIV.IS_GRANTABLE = TRUE" ) " "
                 "FROM DEFINITION_SCHEMA.COLUMN_PRIVILEGES@LOCAL PRIV "
                 "JOIN DEFINITION_SCHEMA.COLUMNS@LOCAL COL ON COL.COLUMN_ID = PRIV.COLUMN_ID "
                 "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = PRIV.TABLE_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = TAB.SCHEMA_ID "
                 ZTQ_GRANT_AUTH_JOINS
                 "WHERE PRIV.TABLE_ID = %ld " ZTQ_GRANT_BY_USERS
                 "AND NOT EXISTS ( SELECT 1 FROM DEFINITION_SCHEMA.TABLE_PRIVILEGES@LOCAL TPRV "
                 "WHERE TPRV.TABLE_ID = PRIV.TABLE_ID AND TPRV.GRANTEE_ID = PRIV.GRANTEE_ID "
                 "AND TPRV.GRANTOR_ID = PRIV.GRANTOR_ID AND TPRV.PRIVILEGE_TYPE = PRIV.PRIVILEGE_TYPE "
                 "AND TPRV.IS_GRANTABLE = PRIV.IS_GRANTABLE ) "
                 "ORDER BY PRIV.COLUMN_ID, PRIV.PRIVILEGE_TYPE_ID, GTOR.AUTH_ID, GTEE.AUTH_ID", aId );

    // The same buffer held the first query, which has finished by now. Rows come by column and
    // then privilege, so two privileges on one column, or one privilege on two columns, give
    // separate lists.
    STL_TRY( ztqPrintGrantQuery( sQuery, ZTQ_GRANT_KIND_COLUMN, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantSchema )
{
    stlChar sQuery[ZTQ_GRANT_QUERY_SIZE];

    // There is no filter on who granted, so built-in grants are fetched too and flagged to be
    // skipped. They stay in the list because the walk begins at _SYSTEM and may need them to reach
    // the users' grants.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT " ZTQ_GRANT_SYSTEM_ID ZTQ_GRANT_AUTH_COLUMNS
                 ZTQ_GRANT_YES_NO( "PRIV.IS_BUILTIN = TRUE" ) ", "
                 "SCH.SCHEMA_NAME, " ZTQ_GRANT_NONE_NAME "PRIV.PRIVILEGE_TYPE_ID, PRIV.PRIVILEGE_TYPE, "
                 ZTQ_GRANT_NONE_ID ZTQ_GRANT_NONE_NAME ZTQ_GRANT_YES_NO( "PRIV.IS_GRANTABLE = TRUE" ) " "
                 "FROM DEFINITION_SCHEMA.SCHEMA_PRIVILEGES@LOCAL PRIV "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = PRIV.SCHEMA_ID "
                 ZTQ_GRANT_AUTH_JOINS
                 "WHERE PRIV.SCHEMA_ID = %ld "
                 "ORDER BY PRIV.PRIVILEGE_TYPE_ID, GTOR.AUTH_ID, GTEE.AUTH_ID", aId );

    return ztqPrintGrantQuery( sQuery, ZTQ_GRANT_KIND_SCHEMA, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantSpace )
{
    stlChar sQuery[ZTQ_GRANT_QUERY_SIZE];

    // Grants to SYS are flagged to be skipped along with the built-in ones, yet they remain in the
    // walk. If _SYSTEM granted to SYS and SYS granted to a user, the first is not printed but
    // still leads to the second.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT " ZTQ_GRANT_SYSTEM_ID ZTQ_GRANT_AUTH_COLUMNS
                 ZTQ_GRANT_YES_NO( "PRIV.IS_BUILTIN = TRUE OR GTEE.AUTHORIZATION_NAME = 'SYS'" ) ", "
                 "SPC.TABLESPACE_NAME, " ZTQ_GRANT_NONE_NAME "PRIV.PRIVILEGE_TYPE_ID, PRIV.PRIVILEGE_TYPE, "
                 ZTQ_GRANT_NONE_ID ZTQ_GRANT_NONE_NAME ZTQ_GRANT_YES_NO( "PRIV.IS_GRANTABLE = TRUE" ) " "
                 "FROM DEFINITION_SCHEMA.TABLESPACE_PRIVILEGES@LOCAL PRIV "
                 "JOIN DEFINITION_SCHEMA.TABLESPACES@LOCAL SPC ON SPC.TABLESPACE_ID = PRIV.TABLESPACE_ID "
                 ZTQ_GRANT_AUTH_JOINS
                 "WHERE PRIV.TABLESPACE_ID = %ld "
                 "ORDER BY PRIV.PRIVILEGE_TYPE_ID, GTOR.AUTH_ID, GTEE.AUTH_ID", aId );

    return ztqPrintGrantQuery( sQuery, ZTQ_GRANT_KIND_SPACE, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintGrantDB )
{
    // There is one database, so no id is needed and the query is a fixed text without formatting.
    // That also makes this a section, which \ddl_db can call directly. Both object names are
    // placeholders, as the database form of GRANT prints neither.
    return ztqPrintGrantQuery( "SELECT " ZTQ_GRANT_SYSTEM_ID ZTQ_GRANT_AUTH_COLUMNS
                               ZTQ_GRANT_YES_NO( "PRIV.IS_BUILTIN = TRUE" ) ", "
                               ZTQ_GRANT_NONE_NAME ZTQ_GRANT_NONE_NAME
                               "PRIV.PRIVILEGE_TYPE_ID, PRIV.PRIVILEGE_TYPE, "
                               ZTQ_GRANT_NONE_ID ZTQ_GRANT_NONE_NAME
                               ZTQ_GRANT_YES_NO( "PRIV.IS_GRANTABLE = TRUE" ) " "
                               "FROM DEFINITION_SCHEMA.DATABASE_PRIVILEGES@LOCAL PRIV "
                               ZTQ_GRANT_AUTH_JOINS
                               "ORDER BY PRIV.PRIVILEGE_TYPE_ID, GTOR.AUTH_ID, GTEE.AUTH_ID",
                               ZTQ_GRANT_KIND_DATABASE, aBuffer, aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ whole database */

/* Objects of schemas that are not built in, or of PUBLIC. */
#define ZTQ_GRANT_USER_SCHEMA( aSchemaId )                                                      \
    "AND " aSchemaId " IN ( SELECT USCH.SCHEMA_ID FROM DEFINITION_SCHEMA.SCHEMATA@LOCAL USCH "  \
    "WHERE USCH.IS_BUILTIN = FALSE OR USCH.SCHEMA_NAME = 'PUBLIC' ) "

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllProcedureGRANT )
{
    // Selects the same routines in the same order as the pass that creates them, so the grants
    // refer to objects the script has already made.
    return ztqPrintEachId( "SELECT RTN.SPECIFIC_ID FROM DEFINITION_SCHEMA.ROUTINES@LOCAL RTN "
                           "WHERE RTN.IS_BUILTIN = FALSE " ZTQ_GRANT_USER_SCHEMA( "RTN.SPECIFIC_SCHEMA_ID" )
                           "ORDER BY RTN.SPECIFIC_SCHEMA_ID, RTN.SPECIFIC_ID",
                           ztqPrintGrantProcedure, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSequenceGRANT )
{
    return ztqPrintEachId( "SELECT SEQ.SEQUENCE_ID FROM DEFINITION_SCHEMA.SEQUENCES@LOCAL SEQ "
                           "WHERE SEQ.IS_BUILTIN = FALSE " ZTQ_GRANT_USER_SCHEMA( "SEQ.SCHEMA_ID" )
                           "ORDER BY SEQ.SCHEMA_ID, SEQ.SEQUENCE_ID",
                           ztqPrintGrantSequence, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllViewGRANT )
{
    // Shares ztqPrintGrantRelation with the tables, and only TABLE_TYPE tells the two sections
    // apart. The split lets the script print table grants before the views are created and view
    // grants after.
    return ztqPrintEachId( "SELECT TAB.TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                           "WHERE TAB.TABLE_TYPE = 'VIEW' AND TAB.IS_BUILTIN = FALSE "
                           ZTQ_GRANT_USER_SCHEMA( "TAB.SCHEMA_ID" )
                           "ORDER BY TAB.SCHEMA_ID, TAB.TABLE_ID",
                           ztqPrintGrantRelation, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllTableGRANT )
{
    return ztqPrintEachId( "SELECT TAB.TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                           "WHERE TAB.TABLE_TYPE = 'BASE TABLE' AND TAB.IS_BUILTIN = FALSE "
                           ZTQ_GRANT_USER_SCHEMA( "TAB.SCHEMA_ID" )
                           "ORDER BY TAB.SCHEMA_ID, TAB.TABLE_ID",
                           ztqPrintGrantRelation, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSchemaGRANT )
{
    // The schema PUBLIC is named explicitly so that it is included whatever its IS_BUILTIN value
    // is. Built-in grants on it are still held back by the skip flag.
    return ztqPrintEachId( "SELECT SCH.SCHEMA_ID FROM DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH "
                           "WHERE SCH.IS_BUILTIN = FALSE OR SCH.SCHEMA_NAME = 'PUBLIC' "
                           "ORDER BY SCH.SCHEMA_ID",
                           ztqPrintGrantSchema, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSpaceGRANT )
{
    // No filter at all: built-in tablespaces are visited too, because users may have been given
    // privileges on them. The skip flag in ztqPrintGrantSpace decides which of their grants are
    // printed.
    return ztqPrintEachId( "SELECT SPC.TABLESPACE_ID FROM DEFINITION_SCHEMA.TABLESPACES@LOCAL SPC "
                           "ORDER BY SPC.TABLESPACE_ID",
                           ztqPrintGrantSpace, aBuffer, aAllocator, aErrorStack );
}
