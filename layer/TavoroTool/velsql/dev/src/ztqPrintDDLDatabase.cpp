/*
 * ztqPrintDDLDatabase.cpp: the whole-database script (every printable
 * object in sections, each opened by a comment header), the whole-database
 * passes over tables, constraints, indexes, views, sequences, synonyms and
 * routines, and the \ddl_db command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

/* Objects that are not built in, of schemas that are not built in or of PUBLIC. */
#define ZTQ_DDL_USER_OBJECT( aAlias, aSchemaId )                                                \
    aAlias ".IS_BUILTIN = FALSE AND " aSchemaId " IN ( SELECT USCH.SCHEMA_ID "                  \
    "FROM DEFINITION_SCHEMA.SCHEMATA@LOCAL USCH "                                               \
    "WHERE USCH.IS_BUILTIN = FALSE OR USCH.SCHEMA_NAME = 'PUBLIC' ) "

// Two passes run this text, the table section and the later option section, so both visit the same
// tables in the same order. The filter macro ends with a space, which is why ORDER BY can follow
// it directly.
#define ZTQ_DDL_ALL_TABLES_QUERY                                                                \
    "SELECT TAB.TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "                              \
    "WHERE TAB.TABLE_TYPE = 'BASE TABLE' AND " ZTQ_DDL_USER_OBJECT( "TAB", "TAB.SCHEMA_ID" )    \
    "ORDER BY TAB.SCHEMA_ID, TAB.TABLE_ID"

// Ordered by id alone, across schemas, where the table list groups by schema first. The create,
// recompile and comment passes over views share this text, so a view selected for one pass is
// selected for the others by the same rule.
#define ZTQ_DDL_ALL_VIEWS_QUERY                                                                 \
    "SELECT TAB.TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "                              \
    "WHERE TAB.TABLE_TYPE = 'VIEW' AND " ZTQ_DDL_USER_OBJECT( "TAB", "TAB.SCHEMA_ID" )          \
    "ORDER BY TAB.TABLE_ID"

// Lists routines by SPECIFIC_ID, the id that the three routine printers receive, grouped by
// schema.
#define ZTQ_DDL_ALL_ROUTINES_QUERY                                                              \
    "SELECT RTN.SPECIFIC_ID FROM DEFINITION_SCHEMA.ROUTINES@LOCAL RTN "                         \
    "WHERE " ZTQ_DDL_USER_OBJECT( "RTN", "RTN.SPECIFIC_SCHEMA_ID" )                             \
    "ORDER BY RTN.SPECIFIC_SCHEMA_ID, RTN.SPECIFIC_ID"

/*
 * Per base table: CREATE TABLE, then the comments of the table and its
 * columns.  A table left out keeps its comments (and its constraints,
 * indexes and grants in their sections): they are whole once the table is
 * made by hand.
 */
static ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableAndComments )
{
    // The table's statement has to come first, because a COMMENT on a table or column can only run
    // once that table exists. If it fails, the comments are not tried and the failure goes up to
    // the caller.
    STL_TRY( ztqPrintPassCreateTable( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintCommentRelation( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllTableDDL )
{
    // The section only pairs a query with a printer: ztqPrintEachId takes the ids from the query
    // and the printer writes one table into the shared buffer.
    return ztqPrintEachId( ZTQ_DDL_ALL_TABLES_QUERY, ztqPrintTableAndComments, aBuffer, aAllocator, aErrorStack );
}

// Identity and supplemental settings are kept out of ztqPrintTableAndComments because the script
// places them after the mark for uploading data, while CREATE TABLE stands before it.
static ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableOptions )
{
    STL_TRY( ztqPrintTableIdentity( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintTableSupplemental( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllTableOptionDDL )
{
    return ztqPrintEachId( ZTQ_DDL_ALL_TABLES_QUERY, ztqPrintTableOptions, aBuffer, aAllocator, aErrorStack );
}

static ZTQ_DECLARE_DDL_PRINTER( ztqPrintConstraintAndComment )
{
    // The comment names the constraint, so the statement that adds the constraint must be printed
    // before it.
    STL_TRY( ztqPrintAddConstraint( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintCommentConstraint( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The filter is bound to the alias TCON, so any query that takes it must give that alias to its
// constraint table. It is also handed to ztqPrintSkippedConstraints as text, so a change here
// affects both uses.
#define ZTQ_DDL_USER_CONSTRAINT  ZTQ_DDL_USER_OBJECT( "TCON", "TCON.CONSTRAINT_SCHEMA_ID" )

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllConstraintDDL )
{
    // Only these three constraint types are turned into statements. Sorting by table schema and
    // table keeps the constraints of one table next to each other in the script.
    STL_TRY( ztqPrintEachId( "SELECT TCON.CONSTRAINT_ID FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL TCON "
                             "WHERE TCON.CONSTRAINT_TYPE IN ( 'NOT NULL', 'PRIMARY KEY', 'UNIQUE' ) AND "
                             ZTQ_DDL_USER_CONSTRAINT
                             "ORDER BY TCON.TABLE_SCHEMA_ID, TCON.TABLE_ID",
                             ztqPrintConstraintAndComment, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    // Takes the same user filter as the query above but no DDL buffer, unlike the printers. It
    // runs after the constraints have been printed, and its failure fails the section too.
    STL_TRY( ztqPrintSkippedConstraints( ZTQ_DDL_USER_CONSTRAINT, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static ZTQ_DECLARE_DDL_PRINTER( ztqPrintIndexAndComment )
{
    // Create before comment, as with tables: the COMMENT statement refers to an index that must
    // already exist.
    STL_TRY( ztqPrintCreateIndex( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintCommentIndex( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllIndexDDL )
{
    // This pass goes over tables, not indexes: it hands the id of each table with HAS_GSI set to
    // the printer. The schema condition is written out because ZTQ_DDL_USER_OBJECT would also add
    // an IS_BUILTIN test on the table itself.
    STL_TRY( ztqPrintEachId( "SELECT TAB.TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                             "WHERE TAB.HAS_GSI = TRUE AND TAB.SCHEMA_ID IN ( SELECT USCH.SCHEMA_ID "
                             "FROM DEFINITION_SCHEMA.SCHEMATA@LOCAL USCH "
                             "WHERE USCH.IS_BUILTIN = FALSE OR USCH.SCHEMA_NAME = 'PUBLIC' ) "
                             "ORDER BY TAB.SCHEMA_ID, TAB.TABLE_ID",
                             ztqPrintTableGlobalSeconaryIndex, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    /* a constraint's index comes with its constraint */
    STL_TRY( ztqPrintEachId( "SELECT IDX.INDEX_ID FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                             "WHERE IDX.BY_CONSTRAINT = FALSE AND " ZTQ_DDL_USER_OBJECT( "IDX", "IDX.SCHEMA_ID" )
                             "ORDER BY IDX.TABLE_SCHEMA_ID, IDX.TABLE_ID, IDX.INDEX_ID",
                             ztqPrintIndexAndComment, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Views compile in a pass of their own, after every view exists. */
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllViewDDL )
{
    // The query runs three times, once per pass, instead of one combined printer per view. Merging
    // the passes would put a view's recompile ahead of the CREATE of views with higher ids, which
    // it may refer to.
    STL_TRY( ztqPrintEachId( ZTQ_DDL_ALL_VIEWS_QUERY, ztqPrintCreateView, aBuffer, aAllocator, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( ztqPrintEachId( ZTQ_DDL_ALL_VIEWS_QUERY, ztqPrintViewRecompile, aBuffer, aAllocator, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( ztqPrintEachId( ZTQ_DDL_ALL_VIEWS_QUERY, ztqPrintCommentRelation, aBuffer, aAllocator, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static ZTQ_DECLARE_DDL_PRINTER( ztqPrintSequenceWhole )
{
    STL_TRY( ztqPrintCreateSequence( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintCommentSequence( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    // Restart works on an existing sequence, so it has to follow the CREATE printed two steps
    // earlier.
    STL_TRY( ztqPrintRestartSequence( aId, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSequenceDDL )
{
    return ztqPrintEachId( "SELECT SEQ.SEQUENCE_ID FROM DEFINITION_SCHEMA.SEQUENCES@LOCAL SEQ "
                           "WHERE " ZTQ_DDL_USER_OBJECT( "SEQ", "SEQ.SCHEMA_ID" )
                           "ORDER BY SEQ.SCHEMA_ID, SEQ.SEQUENCE_ID",
                           ztqPrintSequenceWhole, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSynonymDDL )
{
    // Covers synonyms that belong to a schema. Public synonyms have their own section, which the
    // script runs earlier, before the tables.
    return ztqPrintEachId( "SELECT SYN.SYNONYM_ID FROM DEFINITION_SCHEMA.SYNONYMS@LOCAL SYN "
                           "WHERE " ZTQ_DDL_USER_OBJECT( "SYN", "SYN.SCHEMA_ID" )
                           "ORDER BY SYN.SCHEMA_ID, SYN.SYNONYM_ID",
                           ztqPrintCreateSynonym, aBuffer, aAllocator, aErrorStack );
}

/* Routines compile in a pass of their own, after every routine exists. */
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllProcedureDDL )
{
    // Three separate runs as for views: all CREATE statements, then all recompiles, then all
    // comments. Routines that call each other therefore all exist before the first recompile.
    STL_TRY( ztqPrintEachId( ZTQ_DDL_ALL_ROUTINES_QUERY, ztqPrintCreateProcedure, aBuffer, aAllocator, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( ztqPrintEachId( ZTQ_DDL_ALL_ROUTINES_QUERY, ztqPrintProcedureRecompile, aBuffer, aAllocator,
                             aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintEachId( ZTQ_DDL_ALL_ROUTINES_QUERY, ztqPrintCommentProcedure, aBuffer, aAllocator,
                             aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* ------------------------------------------------------------ the script */

typedef stlStatus (*ztqDdlSectionFunc)( ztqDdlBuffer *, stlRegionMem *, stlErrorStack * );

/* A section of the script: its header's title and what prints it (nothing for a mark in the script). */
typedef struct ztqDdlSection
{
    // Inserted into the comment header through %s, so it is plain text and not a format.
    const stlChar        * mTitle;
    ztqDdlSectionFunc   mPrinter;
} ztqDdlSection;

// Row order is script order, so moving a row changes what the script can rely on. Objects stand
// before the grants on them, and users and schemas before the objects they hold. Tables are row 11
// and the upload mark row 13, while constraints and indexes are rows 15 and 16, so data goes in
// before those are built. Views and procedures follow the tables they may use.
static const ztqDdlSection gZtqDdlSections[] =
{
    { "Database DDL",                          ztqPrintCommentDB },
    { "Tablespace DDL",                        ztqPrintAllSpaceDDL },
    { "Profile DDL",                           ztqPrintAllProfileDDL },
    { "Authorization DDL",                     ztqPrintAllUserDDL },
    { "Schema DDL",                            ztqPrintAllSchemaDDL },
    { "Authorization Schema Path DDL",         ztqPrintAllUserSchemaPathDDL },
    { "Database Privilege DDL",                ztqPrintGrantDB },
    { "Tablespace Privilege DDL",              ztqPrintAllSpaceGRANT },
    { "Schema Privilege DDL",                  ztqPrintAllSchemaGRANT },
    { "Public Synonym DDL",                    ztqPrintAllPublicSynonymDDL },
    { "Table DDL",                             ztqPrintAllTableDDL },
    { "Table Privilege DDL",                   ztqPrintAllTableGRANT },
    { "appropriate point for uploading data",  NULL },
    { "Table Option DDL",                      ztqPrintAllTableOptionDDL },
    { "Constraint DDL",                        ztqPrintAllConstraintDDL },
    { "Index DDL",                             ztqPrintAllIndexDDL },
    { "View DDL",                              ztqPrintAllViewDDL },
    { "View Privilege DDL",                    ztqPrintAllViewGRANT },
    { "Sequence DDL",                          ztqPrintAllSequenceDDL },
    { "Sequence Privilege DDL",                ztqPrintAllSequenceGRANT },
    { "Synonym DDL",                           ztqPrintAllSynonymDDL },
    { "Procedure DDL",                         ztqPrintAllProcedureDDL },
    { "Procedure Privilege DDL",               ztqPrintAllProcedureGRANT },
};

static stlStatus ztqPrintSectionHeader( ztqDdlBuffer * aBuffer, const stlChar * aTitle, stlErrorStack * aErrorStack )
{
    // Length and text are reset together, so the header starts at the front of the buffer and
    // nothing from an earlier statement is carried into it.
    aBuffer->mLength  = 0;
    aBuffer->mText[0] = '\0';
    ztqDdlAppend( aBuffer,
                  "\n--##################################################### "
                  "\n--# %s "
                  "\n--##################################################### ",
                  aTitle );

    // Finished as a comment and not through ztqFinishPrintDDL, since the header holds no statement
    // to run.
    return ztqFinishPrintComment( aBuffer, aErrorStack );
}

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllDDL )
{
    stlInt32 i;

    for( i = 0; i < STL_ARRAY_SIZE( gZtqDdlSections ); i++ )
    {
        // The header is printed before the printer is checked, which is how a row without a
        // printer still leaves its title in the script.
        STL_TRY( ztqPrintSectionHeader( aBuffer, gZtqDdlSections[i].mTitle, aErrorStack ) == STL_SUCCESS );
        if( gZtqDdlSections[i].mPrinter != NULL )
        {
            // The first section that fails ends the script: later headers and sections are not
            // printed, and the caller gets the failure.
            STL_TRY( gZtqDdlSections[i].mPrinter( aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* ------------------------------------------------------------ \ddl_db */

#define ZTQ_DDL_KIND_DB_ALL      1
// Selects the grants on the database itself, not the grants of the objects inside it, which only
// the whole script prints.
#define ZTQ_DDL_KIND_DB_GRANT    2
#define ZTQ_DDL_KIND_DB_COMMENT  3

// Maps the kind of a parsed command to the function that serves it. A new kind needs a row here,
// and each kind should appear once because the lookup does not stop at a match.
static const struct
{
    stlInt32             mKind;
    ztqDdlSectionFunc mPrinter;
} gZtqDdlDatabaseParts[] =
{
    { ZTQ_DDL_KIND_DB_ALL,     ztqPrintAllDDL },
    { ZTQ_DDL_KIND_DB_GRANT,   ztqPrintGrantDB },
    { ZTQ_DDL_KIND_DB_COMMENT, ztqPrintCommentDB },
};

ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintDatabaseDDL )
{
    // The cast relies on this command being reached only with a ztqCmdDDLTree, since the kind is
    // read from it without a check.
    stlInt32     sKind = ( (ztqCmdDDLTree *)aCmdTree )->mDDLKind;
    ztqDdlBuffer sBuffer;
    stlInt32     i;

    (void)aCmdStr;

    // One buffer serves the entire command; every section and printer below reuses it statement
    // after statement.
    STL_TRY( ztqAllocDdlBuffer( &sBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    // The loop runs through all rows without a break. A kind that is not in the table matches
    // nothing, so no DDL is printed and the command goes on to its finishing step.
    for( i = 0; i < STL_ARRAY_SIZE( gZtqDdlDatabaseParts ); i++ )
    {
        if( gZtqDdlDatabaseParts[i].mKind == sKind )
        {
            STL_TRY( gZtqDdlDatabaseParts[i].mPrinter( &sBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
        }
    }
    // Reached only when the chosen printer succeeded; a failure leaves before this step.
    STL_TRY( ztqFinishDdlCommand( &sBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
