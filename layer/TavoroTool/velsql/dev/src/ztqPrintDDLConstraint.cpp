/*
 * ztqPrintDDLConstraint.cpp: NOT NULL, PRIMARY KEY and UNIQUE constraints as
 * ALTER TABLE statements, their comments, the options set on a table after
 * its creation, and the \ddl_constraint command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqDisplay.h>
#include <ztqPrintDDL.h>

// Reads constraints and table options from the dictionary and writes them as ALTER TABLE
// statements. The printers for a table, schema, owner or tablespace select constraint ids by a
// condition, and ztqPrintAddConstraint looks up the type of each id and passes it to the matching
// printer; types without a printer end up as comment lines. A statement printer binds its columns,
// fetches one row, doubles the quotes in the names, then starts, extends and finishes the buffer.
// Bound columns must follow the order of the select list, and names may be doubled only once,
// after the fetch.
#define ZTQ_DDL_CONSTRAINT_QUERY_SIZE  4096

/* The constraint types that have a printer, in the order a table's are printed. */
#define ZTQ_DDL_PRINTABLE_TYPES       "( 'NOT NULL', 'PRIMARY KEY', 'UNIQUE' )"
// ELSE stands for UNIQUE, since the queries using this also filter on ZTQ_DDL_PRINTABLE_TYPES. A
// type added to that list without a WHEN here would be sorted among the UNIQUE constraints.
#define ZTQ_DDL_PRINTABLE_TYPE_ORDER  \
    "CASE TCON.CONSTRAINT_TYPE WHEN 'NOT NULL' THEN 1 WHEN 'PRIMARY KEY' THEN 2 ELSE 3 END"

/* The names every constraint statement opens with. */
#define ZTQ_DDL_CONSTRAINT_NAMES                                                     \
    "AUTH.AUTHORIZATION_NAME, TSCH.SCHEMA_NAME, TAB.TABLE_NAME, CSCH.SCHEMA_NAME, "  \
    "TCON.CONSTRAINT_NAME"
// TSCH is the schema of the table and CSCH that of the constraint; the two can differ, so both are
// joined. AUTH is the owner of the constraint, not of the table.
#define ZTQ_DDL_CONSTRAINT_JOINS                                                                      \
    "FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL TCON "                                            \
    "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = TCON.TABLE_ID "                        \
    "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL TSCH ON TSCH.SCHEMA_ID = TCON.TABLE_SCHEMA_ID "            \
    "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL CSCH ON CSCH.SCHEMA_ID = TCON.CONSTRAINT_SCHEMA_ID "       \
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = TCON.CONSTRAINT_OWNER_ID "
// Turns the flags into text that ztqAppendDeferrable compares with YES. A NULL flag falls to ELSE
// and reads as NO.
#define ZTQ_DDL_DEFERRABLE_COLUMNS                                                                    \
    "CAST( CASE WHEN TCON.IS_DEFERRABLE = TRUE THEN 'YES' ELSE 'NO' END AS VARCHAR(3 OCTETS) ), "     \
    "CAST( CASE WHEN TCON.INITIALLY_DEFERRED = TRUE THEN 'YES' ELSE 'NO' END AS VARCHAR(3 OCTETS) )"

/* The five names of ZTQ_DDL_CONSTRAINT_NAMES, doubled after the fetch. */
typedef struct ztqDdlConstraintNames
{
    // The quoted size leaves room for doubling quotes in place.
    stlChar mOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar mTableSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar mTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar mSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar mName[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN  mIndicators[5];
} ztqDdlConstraintNames;

// Fills aColumns[0] to aColumns[4], so a caller's own columns begin at index 5. The columns point
// into aNames, which must therefore live until the fetch is done.
static void ztqBindConstraintNames( ztqDdlConstraintNames * aNames, ztqDictColumn * aColumns )
{
    stlChar * const sNames[] = { aNames->mOwner, aNames->mTableSchema, aNames->mTable, aNames->mSchema,
                                 aNames->mName };

    ztqBindDdlNames( sNames, 5, aColumns, aNames->mIndicators );
}

/* Starts the statement: authorization line and ALTER TABLE. */
static void ztqStartConstraint( ztqDdlBuffer * aBuffer, ztqDdlConstraintNames * aNames )
{
    stlChar * const sNames[] = { aNames->mOwner, aNames->mTableSchema, aNames->mTable, aNames->mSchema,
                                 aNames->mName };

    // Call this once for each fetched row: a second pass would turn a\"\"b, already doubled from
    // a\"b, into four quotes. Callers may print mSchema and mName afterwards without doubling them
    // again.
    ztqDoubleDdlNames( sNames, 5 );

    ztqDdlStart( aBuffer, aNames->mOwner );
    ztqDdlAppend( aBuffer, "\nALTER TABLE \"%s\".\"%s\" ", aNames->mTableSchema, aNames->mTable );
}

// Each flag is judged on its own, and a text other than YES gives the negative form. YES and NO,
// for example, give DEFERRABLE and INITIALLY IMMEDIATE.
static void ztqAppendDeferrable( ztqDdlBuffer * aBuffer, const stlChar * aDeferrable, const stlChar * aDeferred )
{
    ztqDdlAppend( aBuffer, ( stlStrcmp( aDeferrable, "YES" ) == 0 ) ? "\n    DEFERRABLE " : "\n    NOT DEFERRABLE " );
    ztqDdlAppend( aBuffer, ( stlStrcmp( aDeferred, "YES" ) == 0 ) ? "\n    INITIALLY DEFERRED "
                                                                 : "\n    INITIALLY IMMEDIATE " );
}

// Prints NOT NULL as a change to a column rather than as ADD CONSTRAINT, which is why it needs the
// column name besides the constraint's own names.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintNotNullConstraint )
{
    ztqDdlConstraintNames sNames;
    stlChar               sColumn[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar               sDeferrable[ZTQ_DICT_NAME_SIZE];
    stlChar               sDeferred[ZTQ_DICT_NAME_SIZE];
    SQLLEN                sIndicators[3];
    // Five shared names plus the column name and the two deferrable flags.
    ztqDictColumn         sColumns[8];
    stlChar               sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    ztqBindConstraintNames( &sNames, sColumns );
    sColumns[5] = ztqDictNameColumn( sColumn, &sIndicators[0] );
    sColumns[6] = ztqDictNameColumn( sDeferrable, &sIndicators[1] );
    sColumns[7] = ztqDictNameColumn( sDeferred, &sIndicators[2] );

    // A NOT NULL constraint has no column id of its own in TABLE_CONSTRAINTS, so its column is
    // reached through CHECK_COLUMN_USAGE.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT " ZTQ_DDL_CONSTRAINT_NAMES ", COL.COLUMN_NAME, " ZTQ_DDL_DEFERRABLE_COLUMNS " "
                 ZTQ_DDL_CONSTRAINT_JOINS
                 "JOIN DEFINITION_SCHEMA.CHECK_COLUMN_USAGE@LOCAL CCU ON CCU.CONSTRAINT_ID = TCON.CONSTRAINT_ID "
                 "JOIN DEFINITION_SCHEMA.COLUMNS@LOCAL COL ON COL.COLUMN_ID = CCU.COLUMN_ID "
                 "WHERE TCON.CONSTRAINT_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 8, aAllocator, aErrorStack ) == STL_SUCCESS );

    ztqStartConstraint( aBuffer, &sNames );
    // The column is not part of ztqDdlConstraintNames, so ztqStartConstraint has not doubled it.
    ztqDoubleQuotes( sColumn, sizeof( sColumn ), '"' );
    ztqDdlAppend( aBuffer, "\n    ALTER COLUMN \"%s\" ", sColumn );
    ztqDdlAppend( aBuffer, "\n    SET CONSTRAINT \"%s\".\"%s\" NOT NULL ", sNames.mSchema, sNames.mName );
    ztqAppendDeferrable( aBuffer, sDeferrable, sDeferred );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Serves both key types, whose statements differ only in the keyword. The key columns come from a
// second query on the index, and the physical attributes from the same helpers that the global
// secondary index uses.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintUniquePrimaryConstraint )
{
    ztqDdlConstraintNames sNames;
    ztqDdlIndexPhysical   sPhysical;
    stlChar               sType[ZTQ_DICT_NAME_SIZE];
    stlChar               sIndexSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar               sIndex[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar               sDeferrable[ZTQ_DICT_NAME_SIZE];
    stlChar               sDeferred[ZTQ_DICT_NAME_SIZE];
    stlInt64              sIndexId = 0;
    SQLLEN                sIndicators[6];
    // Nine columns come before the physical ones (five names, type, index schema, index name,
    // index id) and the two deferrable flags come after them. A column added to the query shifts
    // the fixed indexes 9 and 10 below.
    ztqDictColumn         sColumns[9 + ZTQ_DDL_INDEX_PHYSICAL_COUNT + 2];
    stlChar               sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    ztqBindConstraintNames( &sNames, sColumns );
    sColumns[5] = ztqDictNameColumn( sType, &sIndicators[0] );
    sColumns[6] = ztqDictNameColumn( sIndexSchema, &sIndicators[1] );
    sColumns[7] = ztqDictNameColumn( sIndex, &sIndicators[2] );
    // The id is fetched for ztqDdlAppendIndexKeys and does not appear in the statement itself.
    sColumns[8] = ztqDictBigintColumn( &sIndexId, &sIndicators[3] );
    ztqBindIndexPhysical( &sPhysical, &sColumns[9] );
    sColumns[9 + ZTQ_DDL_INDEX_PHYSICAL_COUNT] = ztqDictNameColumn( sDeferrable, &sIndicators[4] );
    sColumns[10 + ZTQ_DDL_INDEX_PHYSICAL_COUNT] = ztqDictNameColumn( sDeferred, &sIndicators[5] );

    // The inner join on ASSOCIATED_INDEX_ID means that a constraint without an index returns no
    // row. The physical figures are matched by schema and index name, not by id. The aliases SPC,
    // XSPC and PHY are the same in the global secondary index query, which shares the column list
    // macro.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT " ZTQ_DDL_CONSTRAINT_NAMES ", TCON.CONSTRAINT_TYPE, ISCH.SCHEMA_NAME, IDX.INDEX_NAME, "
                 "IDX.INDEX_ID, " ZTQ_DDL_INDEX_PHYSICAL_COLUMNS ", " ZTQ_DDL_DEFERRABLE_COLUMNS " "
                 ZTQ_DDL_CONSTRAINT_JOINS
                 "JOIN DEFINITION_SCHEMA.INDEXES@LOCAL IDX ON IDX.INDEX_ID = TCON.ASSOCIATED_INDEX_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL ISCH ON ISCH.SCHEMA_ID = IDX.SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.TABLESPACES@LOCAL SPC ON SPC.TABLESPACE_ID = IDX.TABLESPACE_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$TABLESPACE@LOCAL XSPC ON XSPC.ID = IDX.TABLESPACE_ID "
                 "JOIN " ZTQ_DDL_INDEX_PHYSICAL_TABLE " "
                 "ON PHY.SCHEMA_NAME = ISCH.SCHEMA_NAME AND PHY.INDEX_NAME = IDX.INDEX_NAME "
                 "WHERE TCON.CONSTRAINT_ID = %ld", aId );

    // Taking the count from the array keeps it right when ZTQ_DDL_INDEX_PHYSICAL_COUNT changes.
    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, STL_ARRAY_SIZE( sColumns ), aAllocator, aErrorStack )
             == STL_SUCCESS );

    ztqStartConstraint( aBuffer, &sNames );
    ztqDdlAppend( aBuffer, "\n    ADD CONSTRAINT \"%s\".\"%s\" ", sNames.mSchema, sNames.mName );
    // The dictionary's type text, such as PRIMARY KEY, is itself the SQL keyword and is printed
    // unchanged.
    ztqDdlAppend( aBuffer, "\n    %s ", sType );
    // Runs another query while the statement is half built. On failure the function returns before
    // ztqFinishPrintDDL, so the statement is not completed.
    STL_TRY( ztqDdlAppendIndexKeys( aBuffer, sIndexId, aAllocator, aErrorStack ) == STL_SUCCESS );
    ztqDoubleQuotes( sIndex, sizeof( sIndex ), '"' );
    ztqDdlAppend( aBuffer, "\n    INDEX \"%s\" ", sIndex );
    ztqDdlAppendIndexPhysical( aBuffer, &sPhysical );
    ztqAppendDeferrable( aBuffer, sDeferrable, sDeferred );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Chooses the printer for one constraint id. The type is read here in a query of its own because
// the two printers need different joins, and a caller holds nothing but the id.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintAddConstraint )
{
    stlChar       sType[ZTQ_DICT_NAME_SIZE];
    SQLLEN        sIndicator = 0;
    ztqDictColumn sColumn;
    stlChar       sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    sColumn = ztqDictNameColumn( sType, &sIndicator );
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT CONSTRAINT_TYPE FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL WHERE CONSTRAINT_ID = %ld",
                 aId );
    STL_TRY( ztqFetchDdlRow( sQuery, &sColumn, 1, aAllocator, aErrorStack ) == STL_SUCCESS );

    // These comparisons must cover the types in ZTQ_DDL_PRINTABLE_TYPES. A type listed there but
    // not handled here would make a whole table's output fail with an invalid object error.
    if( stlStrcmp( sType, "NOT NULL" ) == 0 )
    {
        STL_TRY( ztqPrintNotNullConstraint( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    }
    else if( ( stlStrcmp( sType, "PRIMARY KEY" ) == 0 ) || ( stlStrcmp( sType, "UNIQUE" ) == 0 ) )
    {
        STL_TRY( ztqPrintUniquePrimaryConstraint( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        // The listing queries filter by type, so this is reached when an id is given directly, for
        // example that of a CHECK or FOREIGN KEY constraint.
        STL_THROW( RAMP_ERR_INVALID_OBJECT );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Selects owner, schema, name and comment, in that order, for the shared comment printer. The
// query does not filter on COMMENTS, so the row is returned even when the comment is NULL.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentConstraint )
{
    stlChar sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, CSCH.SCHEMA_NAME, TCON.CONSTRAINT_NAME, TCON.COMMENTS "
                 "FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL TCON "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL CSCH ON CSCH.SCHEMA_ID = TCON.CONSTRAINT_SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = TCON.CONSTRAINT_OWNER_ID "
                 "WHERE TCON.CONSTRAINT_ID = %ld", aId );

    return ztqPrintCommentOn( sQuery, "CONSTRAINT", aBuffer, aAllocator, aErrorStack );
}

/* A constraint no printer writes: named in a comment line, so a script reader knows it is missing. */
typedef struct ztqDdlSkippedRow
{
    // The type is printed without quotes around it and is not doubled, so the plain name size is
    // enough.
    stlChar mType[ZTQ_DICT_NAME_SIZE];
    stlChar mSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar mName[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN  mIndicators[3];
} ztqDdlSkippedRow;

// Row callback that writes one comment line. It has no failure path of its own, so a skipped
// constraint does not end the query run early.
static stlStatus ztqPrintSkippedConstraint( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                            stlErrorStack * aErrorStack )
{
    ztqDdlSkippedRow * sRow = (ztqDdlSkippedRow *)aContext;
    stlChar            sType[ZTQ_DICT_SHOWN_NAME_SIZE];
    // Escaping can lengthen a name, so each target is four times the size of its source.
    stlChar            sSchema[4 * ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar            sName[4 * ZTQ_DICT_QUOTED_NAME_SIZE];

    (void)aFetchReturn;
    (void)aStop;
    (void)aErrorStack;

    // Quotes are doubled in the row first, and the escaped copies are then made from the doubled
    // text, so the line shows the names as they would be quoted in SQL.
    ztqDoubleQuotes( sRow->mSchema, sizeof( sRow->mSchema ), '"' );
    ztqDoubleQuotes( sRow->mName, sizeof( sRow->mName ), '"' );
    /* a line break in a name would end the comment and run the rest of the name as SQL */
    ztqEscapeDisplayName( sRow->mType, sType, sizeof( sType ) );
    ztqEscapeDisplayName( sRow->mSchema, sSchema, sizeof( sSchema ) );
    ztqEscapeDisplayName( sRow->mName, sName, sizeof( sName ) );
    // The line bypasses the DDL buffer and goes straight to the output, so the switch for printing
    // results has to be checked here.
    if( gZtqPrintResult == STL_TRUE )
    {
        STL_IGNORE( ztqPrintf( "\n-- %s constraint \"%s\".\"%s\" is not printed\n", sType, sSchema, sName ) );
    }

    return STL_SUCCESS;
}

// Reports the constraints that match aCondition but have no printer. aCondition is pasted into the
// WHERE clause as SQL text: it must refer to the alias TCON, and it needs its own parentheses if
// it contains OR, because an AND follows it.
stlStatus ztqPrintSkippedConstraints( const stlChar * aCondition,
                                      stlRegionMem  * aAllocator,
                                      stlErrorStack * aErrorStack )
{
    ztqDdlSkippedRow sSkipped;
    ztqDictColumn    sColumns[3];
    stlChar          sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    sColumns[0] = ztqDictNameColumn( sSkipped.mType, &sSkipped.mIndicators[0] );
    sColumns[1] = ztqDictNameColumn( sSkipped.mSchema, &sSkipped.mIndicators[1] );
    sColumns[2] = ztqDictNameColumn( sSkipped.mName, &sSkipped.mIndicators[2] );
    // NOT IN uses the same list that the printing queries use with IN, so a type added to the list
    // moves from the comment lines to the statements in one step.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TCON.CONSTRAINT_TYPE, CSCH.SCHEMA_NAME, TCON.CONSTRAINT_NAME "
                 "FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL TCON "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL CSCH ON CSCH.SCHEMA_ID = TCON.CONSTRAINT_SCHEMA_ID "
                 "WHERE %s AND TCON.CONSTRAINT_TYPE NOT IN " ZTQ_DDL_PRINTABLE_TYPES " "
                 "ORDER BY TCON.TABLE_SCHEMA_ID, TCON.TABLE_ID, TCON.CONSTRAINT_ID", aCondition );

    return ztqRunDictQuery( sQuery, NULL, 0, sColumns, 3, ztqPrintSkippedConstraint, &sSkipped, STL_FALSE,
                            aAllocator, aErrorStack );
}

// Prints one table's constraints as statements, then names the rest in comment lines.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableConstraint )
{
    stlChar sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];
    stlChar sCondition[64];

    // The type comes before the id in the sort. With UNIQUE as id 10, PRIMARY KEY as 12 and NOT
    // NULL as 15, the order printed is 15, 12, 10.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TCON.CONSTRAINT_ID FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL TCON "
                 "WHERE TCON.TABLE_ID = %ld AND TCON.CONSTRAINT_TYPE IN " ZTQ_DDL_PRINTABLE_TYPES " "
                 "ORDER BY " ZTQ_DDL_PRINTABLE_TYPE_ORDER ", TCON.CONSTRAINT_ID", aId );
    STL_TRY( ztqPrintEachId( sQuery, ztqPrintAddConstraint, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    // The same table filter as above, written with the alias TCON that ztqPrintSkippedConstraints
    // expects.
    stlSnprintf( sCondition, sizeof( sCondition ), "TCON.TABLE_ID = %ld", aId );
    STL_TRY( ztqPrintSkippedConstraints( sCondition, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The printable constraints of aCondition (on TCON) in table order, then a
 * comment line for each of the others.
 */
static stlStatus ztqPrintConstraintsWhere( const stlChar * aCondition,
                                           ztqDdlBuffer  * aBuffer,
                                           stlRegionMem  * aAllocator,
                                           stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    // Sorting by schema and table before the type keeps the statements of one table together, and
    // within a table the order matches ztqPrintTableConstraint.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TCON.CONSTRAINT_ID FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL TCON "
                 "WHERE %s AND TCON.CONSTRAINT_TYPE IN " ZTQ_DDL_PRINTABLE_TYPES " "
                 "ORDER BY TCON.TABLE_SCHEMA_ID, TCON.TABLE_ID, " ZTQ_DDL_PRINTABLE_TYPE_ORDER ", TCON.CONSTRAINT_ID",
                 aCondition );
    STL_TRY( ztqPrintEachId( sQuery, ztqPrintAddConstraint, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    // Runs after the statements, so the comment lines for all tables come together at the end and
    // not after each table.
    STL_TRY( ztqPrintSkippedConstraints( aCondition, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Goes by the schema of the table, so a constraint is printed with its table's schema even when
// its own name lies in another one.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaConstraint )
{
    stlChar sCondition[64];

    stlSnprintf( sCondition, sizeof( sCondition ), "TCON.TABLE_SCHEMA_ID = %ld", aId );
    return ztqPrintConstraintsWhere( sCondition, aBuffer, aAllocator, aErrorStack );
}

// Goes by the owner of the constraint, so constraints this owner holds on other owners' tables are
// included.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerConstraint )
{
    // The fixed text takes 27 characters and a 64-bit number at most 20, so 48 bytes with the
    // terminator would do.
    stlChar sCondition[64];

    stlSnprintf( sCondition, sizeof( sCondition ), "TCON.CONSTRAINT_OWNER_ID = %ld", aId );
    return ztqPrintConstraintsWhere( sCondition, aBuffer, aAllocator, aErrorStack );
}

/*
 * A constraint with an index lies where its index does; one without (NOT
 * NULL, FOREIGN KEY, CHECK) goes with its table, which this tablespace's
 * pass re-creates, so that the table comes back whole.
 */
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSpaceConstraint )
{
    stlChar sCondition[512];

    // The outer parentheses are needed because the callers' queries append AND to the condition.
    // AND binds tighter than OR, so without them the type filter would apply only to the second
    // branch. The tablespace id is passed twice, once for each subquery.
    stlSnprintf( sCondition, sizeof( sCondition ),
                 "( TCON.ASSOCIATED_INDEX_ID IN ( SELECT IDX.INDEX_ID FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                 "WHERE IDX.TABLESPACE_ID = %ld ) "
                 "OR ( TCON.ASSOCIATED_INDEX_ID IS NULL AND TCON.TABLE_ID IN ( SELECT TAB.TABLE_ID "
                 "FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB WHERE TAB.TABLESPACE_ID = %ld ) ) )", aId, aId );
    return ztqPrintConstraintsWhere( sCondition, aBuffer, aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ table options */

ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableIdentity )
{
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sColumn[ZTQ_DICT_QUOTED_NAME_SIZE];
    // Bound as the fifth column. It is printed only after its indicator has shown that the value
    // is not NULL.
    stlInt64      sRestart = 0;
    SQLLEN        sIndicators[5];
    ztqDictColumn sColumns[5];
    stlInt32      sRowKind = ZTQ_DICT_ROW_NONE;
    stlChar       sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    stlChar * const sNames[] = { sOwner, sSchema, sTable, sColumn };

    // Fills the first four columns; the restart value follows at index 4, as in the select list.
    ztqBindDdlNames( sNames, 4, sColumns, sIndicators );
    sColumns[4] = ztqDictBigintColumn( &sRestart, &sIndicators[4] );

    // The subquery takes the highest restart value over the active members: values of 101, 141 and
    // 121 give RESTART WITH 141. Inside it, rows are joined on CLUSTER_MEMBER_ID as well as on
    // ids, so that one member's ids are not paired with another's. Its result is then matched to
    // the local column by schema, table and column name.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, TAB.TABLE_NAME, COL.COLUMN_NAME, RST.RESTART_VALUE "
                 "FROM DEFINITION_SCHEMA.COLUMNS@LOCAL COL "
                 "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = COL.TABLE_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = TAB.SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = COL.OWNER_ID "
                 "JOIN ( SELECT GSCH.SCHEMA_NAME, GTAB.TABLE_NAME, GCOL.COLUMN_NAME, "
                 "MAX( XSEQ.RESTART_VALUE ) AS RESTART_VALUE "
                 "FROM DEFINITION_SCHEMA.COLUMNS@GLOBAL[IGNORE_INACTIVE_MEMBER] GCOL "
                 "JOIN DEFINITION_SCHEMA.TABLES@GLOBAL[IGNORE_INACTIVE_MEMBER] GTAB "
                 "ON GTAB.CLUSTER_MEMBER_ID = GCOL.CLUSTER_MEMBER_ID AND GTAB.TABLE_ID = GCOL.TABLE_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@GLOBAL[IGNORE_INACTIVE_MEMBER] GSCH "
                 "ON GSCH.CLUSTER_MEMBER_ID = GTAB.CLUSTER_MEMBER_ID AND GSCH.SCHEMA_ID = GTAB.SCHEMA_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$SEQUENCE@GLOBAL[IGNORE_INACTIVE_MEMBER] XSEQ "
                 "ON XSEQ.CLUSTER_MEMBER_ID = GCOL.CLUSTER_MEMBER_ID AND XSEQ.PHYSICAL_ID = GCOL.IDENTITY_PHYSICAL_ID "
                 "WHERE GCOL.IS_IDENTITY = TRUE "
                 "GROUP BY GSCH.SCHEMA_NAME, GTAB.TABLE_NAME, GCOL.COLUMN_NAME ) RST "
                 "ON RST.SCHEMA_NAME = SCH.SCHEMA_NAME AND RST.TABLE_NAME = TAB.TABLE_NAME "
                 "AND RST.COLUMN_NAME = COL.COLUMN_NAME "
                 "WHERE COL.TABLE_ID = %ld AND COL.IS_IDENTITY = TRUE", aId );

    STL_TRY( ztqFetchDictRow( sQuery, NULL, 0, sColumns, 5, &sRowKind, aAllocator, aErrorStack ) == STL_SUCCESS );
    // A table without an identity column returns no row, which is not an error, so nothing is
    // printed. The row kind is tested first because the indicators are not initialized and hold
    // nothing useful until a row has been fetched.
    STL_TRY_THROW( ( sRowKind == ZTQ_DICT_ROW_PLAIN ) && ( sIndicators[4] != SQL_NULL_DATA ), RAMP_FINISH );

    ztqDoubleDdlNames( sNames, 4 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nALTER TABLE \"%s\".\"%s\" ", sSchema, sTable );
    // RESTART WITH makes the re-created column go on from the value read here instead of from its
    // original start.
    ztqDdlAppend( aBuffer, "\n    ALTER COLUMN \"%s\" \n    RESTART WITH %ld ", sColumn, sRestart );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Prints the option only when it is set. The flag is tested in the WHERE clause, so a table
// without it returns no row and the function ends successfully with no output.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableSupplemental )
{
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN        sIndicators[3];
    ztqDictColumn sColumns[3];
    stlInt32      sRowKind = ZTQ_DICT_ROW_NONE;
    stlChar       sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    stlChar * const sNames[] = { sOwner, sSchema, sTable };

    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, TAB.TABLE_NAME "
                 "FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = TAB.SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = TAB.OWNER_ID "
                 "WHERE TAB.TABLE_ID = %ld AND TAB.IS_SET_SUPPLOG_PK = TRUE", aId );

    STL_TRY( ztqFetchDictRow( sQuery, NULL, 0, sColumns, 3, &sRowKind, aAllocator, aErrorStack ) == STL_SUCCESS );
    // Leaves before the name buffers are touched, since without a row they were never filled.
    STL_TRY_THROW( sRowKind == ZTQ_DICT_ROW_PLAIN, RAMP_FINISH );

    ztqDoubleDdlNames( sNames, 3 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nALTER TABLE \"%s\".\"%s\" ", sSchema, sTable );
    ztqDdlAppend( aBuffer, "\n    ADD SUPPLEMENTAL LOG DATA ( PRIMARY KEY ) COLUMNS " );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Prints the ALTER TABLE that adds a table's global secondary index. The statement gives the index
// no name, only the table and the physical attributes.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableGlobalSeconaryIndex )
{
    stlChar             sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar             sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar             sTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    ztqDdlIndexPhysical sPhysical;
    SQLLEN              sIndicators[3];
    ztqDictColumn       sColumns[3 + ZTQ_DDL_INDEX_PHYSICAL_COUNT];
    stlInt32            sRowKind = ZTQ_DICT_ROW_NONE;
    stlChar             sQuery[ZTQ_DDL_CONSTRAINT_QUERY_SIZE];

    stlChar * const sNames[] = { sOwner, sSchema, sTable };

    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );
    // The physical columns follow the three names, just as the column list macro follows them in
    // the query.
    ztqBindIndexPhysical( &sPhysical, &sColumns[3] );

    // The index's figures are read from each active member and reduced to one row for each table
    // by taking the maximum of every attribute: a PCTFREE of 10 on one member and 20 on another is
    // printed as 20. The aliases inside PHY carry the attribute names under which the outer query
    // reads them. The tablespace comes from the local table row.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, TAB.TABLE_NAME, "
                 ZTQ_DDL_INDEX_PHYSICAL_COLUMNS " "
                 "FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = TAB.SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = TAB.OWNER_ID "
                 "JOIN DEFINITION_SCHEMA.TABLESPACES@LOCAL SPC ON SPC.TABLESPACE_ID = TAB.GSI_TABLESPACE_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$TABLESPACE@LOCAL XSPC ON XSPC.ID = TAB.GSI_TABLESPACE_ID "
                 "JOIN ( SELECT GSCH.SCHEMA_NAME, GTAB.TABLE_NAME, MAX( XIH.PCTFREE ) AS PCTFREE, "
                 "MAX( XIH.INITRANS ) AS INITRANS, MAX( XIH.MAXTRANS ) AS MAXTRANS, "
                 "MAX( XIH.IS_LOGGING ) AS IS_LOGGING, MAX( XSEG.INITIAL_EXTENTS ) AS INITIAL_EXTENTS, "
                 "MAX( XSEG.NEXT_EXTENTS ) AS NEXT_EXTENTS, MAX( XSEG.MIN_EXTENTS ) AS MIN_EXTENTS, "
                 "MAX( XSEG.MAX_EXTENTS ) AS MAX_EXTENTS "
                 "FROM DEFINITION_SCHEMA.SCHEMATA@GLOBAL[IGNORE_INACTIVE_MEMBER] GSCH "
                 "JOIN DEFINITION_SCHEMA.TABLES@GLOBAL[IGNORE_INACTIVE_MEMBER] GTAB "
                 "ON GTAB.CLUSTER_MEMBER_ID = GSCH.CLUSTER_MEMBER_ID AND GTAB.SCHEMA_ID = GSCH.SCHEMA_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$INDEX_HEADER@GLOBAL[IGNORE_INACTIVE_MEMBER] XIH "
                 "ON XIH.CLUSTER_MEMBER_ID = GTAB.CLUSTER_MEMBER_ID AND XIH.PHYSICAL_ID = GTAB.GSI_PHYSICAL_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$SEGMENT@GLOBAL[IGNORE_INACTIVE_MEMBER] XSEG "
                 "ON XSEG.CLUSTER_MEMBER_ID = GTAB.CLUSTER_MEMBER_ID AND XSEG.PHYSICAL_ID = GTAB.GSI_PHYSICAL_ID "
                 "GROUP BY GSCH.SCHEMA_NAME, GTAB.TABLE_NAME ) PHY "
                 "ON PHY.SCHEMA_NAME = SCH.SCHEMA_NAME AND PHY.TABLE_NAME = TAB.TABLE_NAME "
                 "WHERE TAB.TABLE_ID = %ld AND TAB.HAS_GSI = TRUE", aId );

    STL_TRY( ztqFetchDictRow( sQuery, NULL, 0, sColumns, STL_ARRAY_SIZE( sColumns ), &sRowKind, aAllocator,
                              aErrorStack ) == STL_SUCCESS );
    // No row means that the table has no such index, which ends quietly. A row of another kind
    // than plain is reported as an invalid object, so the two tests must stay in this order.
    STL_TRY_THROW( sRowKind != ZTQ_DICT_ROW_NONE, RAMP_FINISH );
    STL_TRY_THROW( sRowKind == ZTQ_DICT_ROW_PLAIN, RAMP_ERR_INVALID_OBJECT );

    ztqDoubleDdlNames( sNames, 3 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nALTER TABLE \"%s\".\"%s\" ADD GLOBAL SECONDARY INDEX ", sSchema, sTable );
    // The same helper writes the attributes of PRIMARY KEY and UNIQUE indexes, so a change to it
    // affects both kinds of statement.
    ztqDdlAppendIndexPhysical( aBuffer, &sPhysical );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* ------------------------------------------------------------ \ddl_constraint */

#define ZTQ_DDL_KIND_CONSTRAINT_ALL      48
// ALTER selects the constraint statement and COMMENT its comment through the table below, while
// the value for ALL is passed to ztqRunDdlCommand separately.
#define ZTQ_DDL_KIND_CONSTRAINT_ALTER    49
#define ZTQ_DDL_KIND_CONSTRAINT_COMMENT  50

// Pairs each single kind with its printer. The constraint stands before its comment, because
// COMMENT ON needs a constraint that already exists.
static const ztqDdlPart gZtqDdlConstraintParts[] =
{
    { ZTQ_DDL_KIND_CONSTRAINT_ALTER,   ztqPrintAddConstraint },
    { ZTQ_DDL_KIND_CONSTRAINT_COMMENT, ztqPrintCommentConstraint },
};

// The shared command runner gets ztqGetConstraintID for finding the constraint and the parts table
// for printing it. A constraint of a type without a printer fails here with the error from
// ztqPrintAddConstraint instead of giving a comment line, because ztqPrintSkippedConstraints is
// not part of this path.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintConstraintDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetConstraintID, ZTQ_DDL_KIND_CONSTRAINT_ALL, gZtqDdlConstraintParts,
                             STL_ARRAY_SIZE( gZtqDdlConstraintParts ), aAllocator, aErrorStack );
}
