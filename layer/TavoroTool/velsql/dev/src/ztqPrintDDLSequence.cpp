/*
 * ztqPrintDDLSequence.cpp: CREATE SEQUENCE, ALTER SEQUENCE ... RESTART and
 * COMMENT of sequences, and the \ddl_sequence command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

#define ZTQ_DDL_SEQUENCE_QUERY_SIZE  8192
// Holds CYCLE or NO CYCLE, the longer of which needs eight characters and a terminator.
#define ZTQ_DDL_CYCLE_SIZE           32

/* The sequence's row joined with its schema and owner, for a select list. */
#define ZTQ_DDL_SEQUENCE_FROM                                                                   \
    "FROM DEFINITION_SCHEMA.SEQUENCES@LOCAL SEQ "                                               \
    "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = SEQ.SCHEMA_ID "               \
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = SEQ.OWNER_ID "

// Reads the definition of one sequence and writes its options out in full, so the statement does
// not depend on the defaults of the server that runs it.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateSequence )
{
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sCycle[ZTQ_DDL_CYCLE_SIZE];
    stlInt64      sStart     = 0;
    stlInt64      sIncrement = 0;
    stlInt64      sMaximum   = 0;
    stlInt64      sMinimum   = 0;
    stlInt64      sCache     = 0;
    SQLLEN        sIndicators[9];
    ztqDictColumn sColumns[9];
    stlChar       sQuery[ZTQ_DDL_SEQUENCE_QUERY_SIZE];

    stlChar * const sNames[] = { sOwner, sSchema, sName };

    // Binds positions 0 to 2 along with their indicators; the remaining six are bound by hand
    // below.
    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );
    sColumns[3] = ztqDictBigintColumn( &sStart, &sIndicators[3] );
    sColumns[4] = ztqDictBigintColumn( &sIncrement, &sIndicators[4] );
    sColumns[5] = ztqDictBigintColumn( &sMaximum, &sIndicators[5] );
    sColumns[6] = ztqDictBigintColumn( &sMinimum, &sIndicators[6] );
    // The cycle text sits between the minimum and the cache size, as in the select list. Moving a
    // column means changing its position here and in the query together.
    sColumns[7] = ztqDictWholeTextColumn( sCycle, ZTQ_DDL_CYCLE_SIZE, &sIndicators[7] );
    sColumns[8] = ztqDictBigintColumn( &sCache, &sIndicators[8] );

    // The CASE turns the cycle option into the keywords themselves, so they can be printed as they
    // are. A null option falls into the ELSE branch and gives NO CYCLE.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, SEQ.SEQUENCE_NAME, SEQ.START_VALUE, "
                 "SEQ.INCREMENT, SEQ.MAXIMUM_VALUE, SEQ.MINIMUM_VALUE, "
                 "CAST( CASE WHEN SEQ.CYCLE_OPTION = TRUE THEN 'CYCLE' ELSE 'NO CYCLE' END AS VARCHAR(32 OCTETS) ), "
                 "SEQ.CACHE_SIZE " ZTQ_DDL_SEQUENCE_FROM "WHERE SEQ.SEQUENCE_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 9, aAllocator, aErrorStack ) == STL_SUCCESS );

    ztqDoubleDdlNames( sNames, 3 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nCREATE SEQUENCE \"%s\".\"%s\" ", sSchema, sName );
    // The four numbers must be passed in the order of their clauses: start, increment, maximum,
    // minimum. All are 64-bit values printed with %ld.
    ztqDdlAppend( aBuffer, "\n    START WITH %ld \n    INCREMENT BY %ld \n    MAXVALUE %ld \n    MINVALUE %ld \n    %s ",
                  sStart, sIncrement, sMaximum, sMinimum, sCycle );
    // A cache of one value is no cache at all, so 20 prints CACHE 20 while 0 and 1 both print NO
    // CACHE.
    if( sCache >= 2 )
    {
        ztqDdlAppend( aBuffer, "\n    CACHE %ld ", sCache );
    }
    else
    {
        ztqDdlAppend( aBuffer, "\n    NO CACHE " );
    }
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Prints the value at which the sequence goes on, which CREATE SEQUENCE does not carry: its START
// WITH is the defined start. The value is gathered from the active members of the cluster.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintRestartSequence )
{
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlInt64      sRestart = 0;
    SQLLEN        sIndicators[4];
    ztqDictColumn sColumns[4];
    stlChar       sQuery[ZTQ_DDL_SEQUENCE_QUERY_SIZE];
    // Tells the three outcomes of the fetch apart: no row, a plain row, and anything else.
    stlInt32      sRowKind = ZTQ_DICT_ROW_NONE;

    stlChar * const sNames[] = { sOwner, sSchema, sName };

    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );
    sColumns[3] = ztqDictBigintColumn( &sRestart, &sIndicators[3] );

    // The inner query joins the tables by ids within one member, then groups by schema and
    // sequence name to bring the members together. MAX keeps the largest value, so members at 101,
    // 141 and 121 give RESTART WITH 141. Inactive members are left out, and the outer row is
    // matched by the two names.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, SEQ.SEQUENCE_NAME, PHY.RESTART_VALUE "
                 ZTQ_DDL_SEQUENCE_FROM
                 "JOIN ( SELECT GSCH.SCHEMA_NAME, GSEQ.SEQUENCE_NAME, MAX( XSEQ.RESTART_VALUE ) AS RESTART_VALUE "
                 "FROM DEFINITION_SCHEMA.SCHEMATA@GLOBAL[IGNORE_INACTIVE_MEMBER] GSCH "
                 "JOIN DEFINITION_SCHEMA.SEQUENCES@GLOBAL[IGNORE_INACTIVE_MEMBER] GSEQ "
                 "ON GSEQ.CLUSTER_MEMBER_ID = GSCH.CLUSTER_MEMBER_ID AND GSEQ.SCHEMA_ID = GSCH.SCHEMA_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$SEQUENCE@GLOBAL[IGNORE_INACTIVE_MEMBER] XSEQ "
                 "ON XSEQ.CLUSTER_MEMBER_ID = GSEQ.CLUSTER_MEMBER_ID AND XSEQ.PHYSICAL_ID = GSEQ.PHYSICAL_ID "
                 "GROUP BY GSCH.SCHEMA_NAME, GSEQ.SEQUENCE_NAME ) PHY "
                 "ON PHY.SCHEMA_NAME = SCH.SCHEMA_NAME AND PHY.SEQUENCE_NAME = SEQ.SEQUENCE_NAME "
                 "WHERE SEQ.SEQUENCE_ID = %ld", aId );

    // ztqFetchDictRow is used here and not ztqFetchDdlRow, because the row kind is needed to let a
    // missing row pass as success.
    STL_TRY( ztqFetchDictRow( sQuery, NULL, 0, sColumns, 4, &sRowKind, aAllocator, aErrorStack )
             == STL_SUCCESS );

    /* a sequence no active member holds yet has no value to restart with; what follows it still prints */
    STL_TRY_THROW( sRowKind != ZTQ_DICT_ROW_NONE, RAMP_FINISH );
    // A row that is there but did not arrive as a plain one is reported as an invalid object.
    STL_TRY_THROW( sRowKind == ZTQ_DICT_ROW_PLAIN, RAMP_ERR_INVALID_OBJECT );

    ztqDoubleDdlNames( sNames, 3 );

    // Started only after the row checks, so the path without a row adds nothing to the buffer.
    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nALTER SEQUENCE \"%s\".\"%s\" ", sSchema, sName );
    ztqDdlAppend( aBuffer, "\n    RESTART WITH %ld ", sRestart );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    // Reached by the normal path and by the jump for a missing row; both return success.
    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// The owner, schema and name come first and the comment last, the same column order that the
// routine printer passes to ztqPrintCommentOn.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentSequence )
{
    stlChar sQuery[ZTQ_DDL_SEQUENCE_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, SEQ.SEQUENCE_NAME, SEQ.COMMENTS "
                 ZTQ_DDL_SEQUENCE_FROM "WHERE SEQ.SEQUENCE_ID = %ld", aId );

    return ztqPrintCommentOn( sQuery, "SEQUENCE", aBuffer, aAllocator, aErrorStack );
}

/* The sequences of one schema or one owner. */
static stlStatus ztqPrintEachSequenceWhere( const stlChar * aCondition,
                                            const stlChar * aOrder,
                                            stlInt64        aId,
                                            ztqDdlBuffer  * aBuffer,
                                            stlRegionMem  * aAllocator,
                                            stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DDL_SEQUENCE_QUERY_SIZE];

    // Builds the id list from a bare column name and a ready ORDER BY text, both constants of the
    // two callers. OWNER_ID with id 5 gives WHERE SEQ.OWNER_ID = 5. Only the id is a value.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT SEQ.SEQUENCE_ID FROM DEFINITION_SCHEMA.SEQUENCES@LOCAL SEQ "
                 "WHERE SEQ.%s = %ld ORDER BY %s", aCondition, aId, aOrder );

    // Prints the CREATE statement alone for each id; restart values and comments are not part of
    // these lists.
    return ztqPrintEachId( sQuery, ztqPrintCreateSequence, aBuffer, aAllocator, aErrorStack );
}

// The id is a schema's, so sorting by sequence id is enough.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateSequence )
{
    return ztqPrintEachSequenceWhere( "SCHEMA_ID", "SEQ.SEQUENCE_ID", aId, aBuffer, aAllocator, aErrorStack );
}

// The id is an owner's, whose sequences may be spread over schemas, hence the schema as the first
// sort key.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateSequence )
{
    return ztqPrintEachSequenceWhere( "OWNER_ID", "SEQ.SCHEMA_ID, SEQ.SEQUENCE_ID", aId, aBuffer, aAllocator,
                                      aErrorStack );
}

/* ------------------------------------------------------------ \ddl_sequence */

#define ZTQ_DDL_KIND_SEQUENCE_ALL      58
// From here on the numbers name single parts; the one for all parts is passed to ztqRunDdlCommand
// on its own.
#define ZTQ_DDL_KIND_SEQUENCE_CREATE   59
#define ZTQ_DDL_KIND_SEQUENCE_RESTART  60
#define ZTQ_DDL_KIND_SEQUENCE_GRANT    61
#define ZTQ_DDL_KIND_SEQUENCE_COMMENT  62

// The restart, the grants and the comment refer to a sequence that has to exist, so CREATE is the
// first row.
static const ztqDdlPart gZtqDdlSequenceParts[] =
{
    { ZTQ_DDL_KIND_SEQUENCE_CREATE,  ztqPrintCreateSequence },
    { ZTQ_DDL_KIND_SEQUENCE_RESTART, ztqPrintRestartSequence },
    { ZTQ_DDL_KIND_SEQUENCE_GRANT,   ztqPrintGrantSequence },
    { ZTQ_DDL_KIND_SEQUENCE_COMMENT, ztqPrintCommentSequence },
};

// The id found by ztqGetSequenceID goes to the chosen printers, each of which reads the dictionary
// again for its own columns.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSequenceDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetSequenceID, ZTQ_DDL_KIND_SEQUENCE_ALL, gZtqDdlSequenceParts,
                             STL_ARRAY_SIZE( gZtqDdlSequenceParts ), aAllocator, aErrorStack );
}
