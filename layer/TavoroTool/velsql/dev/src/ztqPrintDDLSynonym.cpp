/*
 * ztqPrintDDLSynonym.cpp: CREATE SYNONYM of a synonym, of a schema's and
 * an owner's, CREATE PUBLIC SYNONYM, and the \ddl_synonym and
 * \ddl_public_synonym commands.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

// Limit handed to stlSnprintf for the query texts built here; a longer text would be cut short, so
// raise it before a query outgrows it.
#define ZTQ_DDL_SYNONYM_QUERY_SIZE  8192

// Fetches the synonym's row by id into five name buffers, doubles the quotes in them, then builds
// the statement. A failed fetch leaves aBuffer untouched, since ztqDdlStart comes after it.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateSynonym )
{
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSynonym[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sObjectSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sObject[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN        sIndicators[5];
    ztqDictColumn sColumns[5];
    stlChar       sQuery[ZTQ_DDL_SYNONYM_QUERY_SIZE];

    // Same order as the SELECT list below: ztqBindDdlNames takes the buffers by position, so a
    // swap here would put an owner's name where a schema's belongs.
    stlChar * const sNames[] = { sOwner, sSchema, sSynonym, sObjectSchema, sObject };

    ztqBindDdlNames( sNames, 5, sColumns, sIndicators );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, SYN.SYNONYM_NAME, "
                 "SYN.OBJECT_SCHEMA_NAME, SYN.OBJECT_NAME "
                 "FROM DEFINITION_SCHEMA.SYNONYMS@LOCAL SYN "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = SYN.SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = SYN.OWNER_ID "
                 "WHERE SYN.SYNONYM_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 5, aAllocator, aErrorStack ) == STL_SUCCESS );

    // Has to come after the fetch that fills the names and before they go between quotes: a"b must
    // be written as "a""b" to stay one identifier.
    ztqDoubleDdlNames( sNames, 5 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nCREATE SYNONYM \"%s\".\"%s\" FOR \"%s\".\"%s\"",
                  sSchema, sSynonym, sObjectSchema, sObject );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The synonyms of one schema or one owner. */
static stlStatus ztqPrintEachSynonymWhere( const stlChar * aCondition,
                                           const stlChar * aOrder,
                                           stlInt64        aId,
                                           ztqDdlBuffer  * aBuffer,
                                           stlRegionMem  * aAllocator,
                                           stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DDL_SYNONYM_QUERY_SIZE];

    // aCondition is a column name and aOrder a sort list, both put into the text as SQL, so
    // callers pass literals. With SCHEMA_ID and id 7 the filter reads SYN.SCHEMA_ID = 7.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT SYN.SYNONYM_ID FROM DEFINITION_SCHEMA.SYNONYMS@LOCAL SYN "
                 "WHERE SYN.%s = %ld ORDER BY %s", aCondition, aId, aOrder );

    return ztqPrintEachId( sQuery, ztqPrintCreateSynonym, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateSynonym )
{
    return ztqPrintEachSynonymWhere( "SCHEMA_ID", "SYN.SYNONYM_ID", aId, aBuffer, aAllocator, aErrorStack );
}

// An owner's synonyms can lie in several schemas, so the schema id leads the sort; the schema
// printer stays within one schema and sorts by synonym id alone.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateSynonym )
{
    return ztqPrintEachSynonymWhere( "OWNER_ID", "SYN.SCHEMA_ID, SYN.SYNONYM_ID", aId, aBuffer, aAllocator,
                                     aErrorStack );
}

// Works as ztqPrintCreateSynonym does, with three names instead of five: the statement names
// neither an owner nor a schema for the synonym itself, so no join is needed.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreatePublicSynonym )
{
    stlChar       sSynonym[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sObjectSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sObject[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN        sIndicators[3];
    ztqDictColumn sColumns[3];
    stlChar       sQuery[ZTQ_DDL_SYNONYM_QUERY_SIZE];

    stlChar * const sNames[] = { sSynonym, sObjectSchema, sObject };

    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT PSYN.SYNONYM_NAME, PSYN.OBJECT_SCHEMA_NAME, PSYN.OBJECT_NAME "
                 "FROM DEFINITION_SCHEMA.PUBLIC_SYNONYMS@LOCAL PSYN WHERE PSYN.SYNONYM_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 3, aAllocator, aErrorStack ) == STL_SUCCESS );

    ztqDoubleDdlNames( sNames, 3 );

    // No owner was fetched, so none is handed over.
    ztqDdlStart( aBuffer, NULL );
    ztqDdlAppend( aBuffer, "\nCREATE PUBLIC SYNONYM \"%s\" FOR \"%s\".\"%s\"", sSynonym, sObjectSchema, sObject );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Built-in public synonyms are filtered out by this query, not by ztqPrintCreatePublicSynonym,
// which would print one if given its id.
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllPublicSynonymDDL )
{
    return ztqPrintEachId( "SELECT PSYN.SYNONYM_ID FROM DEFINITION_SCHEMA.PUBLIC_SYNONYMS@LOCAL PSYN "
                           "WHERE PSYN.IS_BUILTIN = FALSE ORDER BY PSYN.SYNONYM_ID",
                           ztqPrintCreatePublicSynonym, aBuffer, aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ \ddl_synonym */

#define ZTQ_DDL_KIND_SYNONYM_ALL     63
#define ZTQ_DDL_KIND_SYNONYM_CREATE  64

// Pairs a DDL kind with its printer. The ALL kind has no row, being handed to ztqRunDdlCommand on
// its own.
static const ztqDdlPart gZtqDdlSynonymParts[] =
{
    { ZTQ_DDL_KIND_SYNONYM_CREATE, ztqPrintCreateSynonym },
};

ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSynonymDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetSynonymID, ZTQ_DDL_KIND_SYNONYM_ALL, gZtqDdlSynonymParts,
                             STL_ARRAY_SIZE( gZtqDdlSynonymParts ), aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ \ddl_public_synonym */

#define ZTQ_DDL_KIND_PUBLIC_SYNONYM_ALL     38
#define ZTQ_DDL_KIND_PUBLIC_SYNONYM_CREATE  39

static const ztqDdlPart gZtqDdlPublicSynonymParts[] =
{
    { ZTQ_DDL_KIND_PUBLIC_SYNONYM_CREATE, ztqPrintCreatePublicSynonym },
};

// The id must come from ztqGetPublicSynonymID, because the printer looks it up in PUBLIC_SYNONYMS
// and not in SYNONYMS.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintPublicSynonymDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetPublicSynonymID, ZTQ_DDL_KIND_PUBLIC_SYNONYM_ALL,
                             gZtqDdlPublicSynonymParts, STL_ARRAY_SIZE( gZtqDdlPublicSynonymParts ),
                             aAllocator, aErrorStack );
}
