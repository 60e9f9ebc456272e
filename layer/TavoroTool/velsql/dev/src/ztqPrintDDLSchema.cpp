/*
 * ztqPrintDDLSchema.cpp: CREATE SCHEMA and COMMENT ON SCHEMA, the schemas
 * of an owner and of the database, and the \ddl_schema command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

// Bounds each query formatted in this file, including the joined owner and the id.
#define ZTQ_DDL_SCHEMA_QUERY_SIZE  2048

/* The schema's row joined with its owner, for a select list. */
#define ZTQ_DDL_SCHEMA_FROM                                                                     \
    "FROM DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH "                                                \
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = SCH.OWNER_ID "

// Prints CREATE SCHEMA with its owner in the AUTHORIZATION clause. The select list starts with the
// schema, unlike that of the comment printer, which starts with the owner.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateSchema )
{
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN        sIndicators[2];
    ztqDictColumn sColumns[2];
    stlChar       sQuery[ZTQ_DDL_SCHEMA_QUERY_SIZE];

    // Schema first and owner second, as in the select list; swapping them on one side only would
    // exchange the two names in the statement.
    stlChar * const sNames[] = { sSchema, sOwner };

    // Both columns are names, so this one call binds the whole row.
    ztqBindDdlNames( sNames, 2, sColumns, sIndicators );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT SCH.SCHEMA_NAME, AUTH.AUTHORIZATION_NAME " ZTQ_DDL_SCHEMA_FROM
                 "WHERE SCH.SCHEMA_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 2, aAllocator, aErrorStack ) == STL_SUCCESS );

    // Done after the fetch and before printing: a schema named a"b has to appear as "a""b".
    ztqDoubleDdlNames( sNames, 2 );

    // No owner is passed here, whereas the sequence and routine printers pass theirs; the owner is
    // named by the statement itself.
    ztqDdlStart( aBuffer, NULL );
    ztqDdlAppend( aBuffer, "\nCREATE SCHEMA \"%s\" ", sSchema );
    ztqDdlAppend( aBuffer, "\n    AUTHORIZATION \"%s\" ", sOwner );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// ZTQ_DDL_COMMENT_OWNED goes with a select list that has the owner in front of the name and the
// comment. The profile and tablespace printers use the other form, without an owner column.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentSchema )
{
    stlChar sQuery[ZTQ_DDL_SCHEMA_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, SCH.COMMENTS " ZTQ_DDL_SCHEMA_FROM
                 "WHERE SCH.SCHEMA_ID = %ld", aId );

    return ztqPrintCommentOnGlobal( sQuery, ZTQ_DDL_COMMENT_OWNED, "SCHEMA", aBuffer, aAllocator, aErrorStack );
}

// Takes an owner's id and prints just the CREATE statement for each of that owner's schemas, in
// the order of their ids.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateSchema )
{
    stlChar sQuery[ZTQ_DDL_SCHEMA_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT SCH.SCHEMA_ID FROM DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH "
                 "WHERE SCH.OWNER_ID = %ld ORDER BY SCH.SCHEMA_ID", aId );

    return ztqPrintEachId( sQuery, ztqPrintCreateSchema, aBuffer, aAllocator, aErrorStack );
}

// CREATE stands ahead of COMMENT because a comment needs its schema to exist. Both are marked to
// be left out for a built-in schema, in line with the query below, which returns none.
static const ztqDdlPassPart gZtqDdlSchemaPass[] =
{
    { ztqPrintCreateSchema,  STL_TRUE },
    { ztqPrintCommentSchema, STL_TRUE },
};

// Covers the schemas of the whole database, so it takes no id. The query still selects the
// built-in text as its second column, the same shape as the profile and tablespace sections use.
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSchemaDDL )
{
    /* PUBLIC is built in and exists in every database */
    return ztqPrintEachIdParts( "SELECT SCH.SCHEMA_ID, "
                                ZTQ_DDL_BUILTIN_TEXT( "SCH" ) " "
                                "FROM DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH "
                                "WHERE SCH.IS_BUILTIN = FALSE ORDER BY SCH.SCHEMA_ID",
                                gZtqDdlSchemaPass, STL_ARRAY_SIZE( gZtqDdlSchemaPass ), aBuffer, aAllocator,
                                aErrorStack );
}

/* ------------------------------------------------------------ \ddl_schema */

#define ZTQ_DDL_KIND_SCHEMA_ALL         27
// The numbers from here on pick single parts of the table below; the one for all parts has no row
// there.
#define ZTQ_DDL_KIND_SCHEMA_CREATE      28
#define ZTQ_DDL_KIND_SCHEMA_TABLE       29
#define ZTQ_DDL_KIND_SCHEMA_CONSTRAINT  30
#define ZTQ_DDL_KIND_SCHEMA_INDEX       31
#define ZTQ_DDL_KIND_SCHEMA_VIEW        32
#define ZTQ_DDL_KIND_SCHEMA_SEQUENCE    33
#define ZTQ_DDL_KIND_SCHEMA_SYNONYM     34
#define ZTQ_DDL_KIND_SCHEMA_PROCEDURE   35
#define ZTQ_DDL_KIND_SCHEMA_GRANT       36
#define ZTQ_DDL_KIND_SCHEMA_COMMENT     37

// Listed so that objects come after what they rest on: the schema first, then its tables, then the
// constraints and indexes on those tables. A new part needs both a kind number and a row here.
static const ztqDdlPart gZtqDdlSchemaParts[] =
{
    { ZTQ_DDL_KIND_SCHEMA_CREATE,     ztqPrintCreateSchema },
    { ZTQ_DDL_KIND_SCHEMA_TABLE,      ztqPrintSchemaCreateTable },
    { ZTQ_DDL_KIND_SCHEMA_CONSTRAINT, ztqPrintSchemaConstraint },
    { ZTQ_DDL_KIND_SCHEMA_INDEX,      ztqPrintSchemaCreateIndex },
    { ZTQ_DDL_KIND_SCHEMA_VIEW,       ztqPrintSchemaCreateView },
    { ZTQ_DDL_KIND_SCHEMA_SEQUENCE,   ztqPrintSchemaCreateSequence },
    { ZTQ_DDL_KIND_SCHEMA_SYNONYM,    ztqPrintSchemaCreateSynonym },
    { ZTQ_DDL_KIND_SCHEMA_PROCEDURE,  ztqPrintSchemaCreateProcedure },
    { ZTQ_DDL_KIND_SCHEMA_GRANT,      ztqPrintGrantSchema },
    { ZTQ_DDL_KIND_SCHEMA_COMMENT,    ztqPrintCommentSchema },
};

// Each printer in the table receives the id found by ztqGetSchemaID, which is why the parts for
// tables, views and the like are the variants that take a schema's id.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSchemaDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetSchemaID, ZTQ_DDL_KIND_SCHEMA_ALL, gZtqDdlSchemaParts,
                             STL_ARRAY_SIZE( gZtqDdlSchemaParts ), aAllocator, aErrorStack );
}
