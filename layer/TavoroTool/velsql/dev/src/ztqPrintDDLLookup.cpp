/*
 * ztqPrintDDLLookup.cpp: the dictionary id of an object named by a DDL
 * command, in its schema or along the schema paths.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

// Resolves the name given to a DDL command into a dictionary id. Objects that live in a schema go
// through ztqLookupObject, driven by a small ztqObjectLookup record per kind, and use either the
// given schema or the schema paths. Objects with a one-part name go through ztqLookupGlobal, which
// can also report a yes-or-no property. Table and column names are pasted into the query from
// constants, while the user's names are passed as parameters. Both paths raise the same invalid
// object error when no usable row comes back.
#define ZTQ_LOOKUP_QUERY_SIZE  2048

/*
 * The candidate schemas of an unqualified name: the current user's path,
 * then PUBLIC's, numbered after every entry of the user's own path.
 */
const stlChar gZtqSchemaPathQuery[] =
    "SELECT USP.SCHEMA_ID, USP.SEARCH_ORDER "
    "FROM DEFINITION_SCHEMA.USER_SCHEMA_PATH@LOCAL USP "
    "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL USCH ON USCH.SCHEMA_ID = USP.SCHEMA_ID "
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL UAUTH ON UAUTH.AUTH_ID = USP.AUTH_ID "
    "WHERE UAUTH.AUTHORIZATION_NAME = CURRENT_USER "
    "UNION ALL "
    "SELECT PSP.SCHEMA_ID, PSP.SEARCH_ORDER + ( SELECT COUNT(*) FROM DEFINITION_SCHEMA.USER_SCHEMA_PATH@LOCAL CNT "
    "WHERE CNT.AUTH_ID = USER_ID() ) "
    "FROM DEFINITION_SCHEMA.USER_SCHEMA_PATH@LOCAL PSP "
    "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL PSCH ON PSCH.SCHEMA_ID = PSP.SCHEMA_ID "
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL PAUTH ON PAUTH.AUTH_ID = PSP.AUTH_ID "
    "WHERE PAUTH.AUTHORIZATION_NAME = 'PUBLIC'";

/* Where the objects of one kind are found by [schema.]name. */
typedef struct ztqObjectLookup
{
    // The table and column names below become part of the SQL text, since a parameter marker can
    // stand only for a value, so they must be constants.
    const stlChar * mTable;
    const stlChar * mIdColumn;
    const stlChar * mSchemaColumn;
    const stlChar * mNameColumn;
    // Placed directly after a parameter marker, so a condition has to begin with a space and AND.
    const stlChar * mCondition;     /* further condition on OBJ, "" for none */
} ztqObjectLookup;

// TABLES holds views as well as base tables, and the type condition keeps a view's name from
// matching here.
static const ztqObjectLookup gZtqTableLookup =
    { "TABLES", "TABLE_ID", "SCHEMA_ID", "TABLE_NAME", " AND OBJ.TABLE_TYPE = 'BASE TABLE'" };
// Leaves out indexes that belong to a constraint.
static const ztqObjectLookup gZtqIndexLookup =
    { "INDEXES", "INDEX_ID", "SCHEMA_ID", "INDEX_NAME", " AND OBJ.BY_CONSTRAINT = FALSE" };
// The schema column has its own name in this table, which is why the record carries mSchemaColumn.
static const ztqObjectLookup gZtqConstraintLookup =
    { "TABLE_CONSTRAINTS", "CONSTRAINT_ID", "CONSTRAINT_SCHEMA_ID", "CONSTRAINT_NAME", "" };
// Same table and columns as gZtqTableLookup, but with the opposite type.
static const ztqObjectLookup gZtqViewLookup =
    { "TABLES", "TABLE_ID", "SCHEMA_ID", "TABLE_NAME", " AND OBJ.TABLE_TYPE = 'VIEW'" };
static const ztqObjectLookup gZtqSequenceLookup =
    { "SEQUENCES", "SEQUENCE_ID", "SCHEMA_ID", "SEQUENCE_NAME", "" };
static const ztqObjectLookup gZtqSynonymLookup =
    { "SYNONYMS", "SYNONYM_ID", "SCHEMA_ID", "SYNONYM_NAME", "" };
// Matches on the SPECIFIC_ columns of ROUTINES, with no condition on the type of routine.
static const ztqObjectLookup gZtqProcedureLookup =
    { "ROUTINES", "SPECIFIC_ID", "SPECIFIC_SCHEMA_ID", "SPECIFIC_NAME", "" };

// Builds one of two queries, depending on whether the name has a schema, and fetches the id
// straight into *aId. That output is set to 0 at the start, so a name that cannot be parsed leaves
// 0 behind.
static stlStatus ztqLookupObject( const ztqObjectLookup * aLookup,
                                  ztqIdentifier         * aList,
                                  stlRegionMem          * aAllocator,
                                  stlInt64              * aId,
                                  stlErrorStack         * aErrorStack )
{
    stlChar       sSchema[ZTQ_DICT_NAME_SIZE];
    stlChar       sName[ZTQ_DICT_NAME_SIZE];
    stlChar       sQuery[ZTQ_LOOKUP_QUERY_SIZE];
    ztqDictParam  sParams[2];
    ztqDictColumn sColumn;
    SQLLEN        sIndicator = 0;
    stlInt32      sRowKind   = ZTQ_DICT_ROW_NONE;
    stlInt32      sParamCount;
    stlBool       sQualified = STL_FALSE;

    *aId = 0;

    // sSchema is used only if sQualified comes back true.
    STL_TRY( ztqGetQualifiedName( aList, sSchema, sName, &sQualified, aErrorStack ) == STL_SUCCESS );

    if( sQualified == STL_TRUE )
    {
        // For a table S.T this selects OBJ.TABLE_ID from TABLES where TABLE_NAME is T and
        // SCHEMA_NAME is S. The name marker comes before the schema marker, so the parameters
        // below must be filled in that order.
        stlSnprintf( sQuery, sizeof( sQuery ),
                     "SELECT OBJ.%s FROM DEFINITION_SCHEMA.%s@LOCAL OBJ "
                     "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = OBJ.%s "
                     "WHERE OBJ.%s = ? AND SCH.SCHEMA_NAME = ?%s",
                     aLookup->mIdColumn, aLookup->mTable, aLookup->mSchemaColumn,
                     aLookup->mNameColumn, aLookup->mCondition );
        sParams[0]  = ztqDictNameParam( sName );
        sParams[1]  = ztqDictNameParam( sSchema );
        sParamCount = 2;
    }
    else
    {
        // The path query joins in each schema the name may come from, and the sort puts the match
        // from the earliest searched schema first. PUBLIC's entries are shifted by the length of
        // the user's path: with two user entries, a PUBLIC entry of order 1 becomes 3. A schema on
        // both paths gives the object twice, with the user's entry ahead. mSchemaColumn is needed
        // twice, once for each join.
        stlSnprintf( sQuery, sizeof( sQuery ),
                     "SELECT OBJ.%s FROM DEFINITION_SCHEMA.%s@LOCAL OBJ "
                     "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = OBJ.%s "
                     "JOIN ( %s ) SPATH ON SPATH.SCHEMA_ID = OBJ.%s "
                     "WHERE OBJ.%s = ?%s ORDER BY SPATH.SEARCH_ORDER",
                     aLookup->mIdColumn, aLookup->mTable, aLookup->mSchemaColumn,
                     gZtqSchemaPathQuery, aLookup->mSchemaColumn,
                     aLookup->mNameColumn, aLookup->mCondition );
        sParams[0]  = ztqDictNameParam( sName );
        // gZtqSchemaPathQuery contains no markers, so the object name remains the only parameter.
        sParamCount = 1;
    }

    sColumn = ztqDictBigintColumn( aId, &sIndicator );
    STL_TRY( ztqFetchDictRow( sQuery, sParams, sParamCount, &sColumn, 1, &sRowKind, aAllocator, aErrorStack )
             == STL_SUCCESS );
    // A successful query is not enough: sRowKind starts as ZTQ_DICT_ROW_NONE, and every kind
    // except a plain row counts as not found.
    STL_TRY_THROW( sRowKind == ZTQ_DICT_ROW_PLAIN, RAMP_ERR_NOT_FOUND );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_FOUND )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Finds base tables only; the name of a view is not found here but by ztqGetViewID.
stlStatus ztqGetTableID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                         stlErrorStack * aErrorStack )
{
    return ztqLookupObject( &gZtqTableLookup, aList, aAllocator, aId, aErrorStack );
}

// An index made by a constraint is reported as not found; such a constraint is looked up by its
// own name with ztqGetConstraintID.
stlStatus ztqGetIndexID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                         stlErrorStack * aErrorStack )
{
    return ztqLookupObject( &gZtqIndexLookup, aList, aAllocator, aId, aErrorStack );
}

stlStatus ztqGetConstraintID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                              stlErrorStack * aErrorStack )
{
    return ztqLookupObject( &gZtqConstraintLookup, aList, aAllocator, aId, aErrorStack );
}

// Counterpart of ztqGetTableID, limited to rows of type VIEW.
stlStatus ztqGetViewID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                        stlErrorStack * aErrorStack )
{
    return ztqLookupObject( &gZtqViewLookup, aList, aAllocator, aId, aErrorStack );
}

stlStatus ztqGetSequenceID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                            stlErrorStack * aErrorStack )
{
    return ztqLookupObject( &gZtqSequenceLookup, aList, aAllocator, aId, aErrorStack );
}

// Covers synonyms kept in a schema. Public ones are in another table and are found by
// ztqGetPublicSynonymID.
stlStatus ztqGetSynonymID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                           stlErrorStack * aErrorStack )
{
    return ztqLookupObject( &gZtqSynonymLookup, aList, aAllocator, aId, aErrorStack );
}

stlStatus ztqGetProcedureID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                             stlErrorStack * aErrorStack )
{
    return ztqLookupObject( &gZtqProcedureLookup, aList, aAllocator, aId, aErrorStack );
}

/*
 * A database-level object by its one-part name: its id and, when aFlagColumn
 * is given, whether that column's text equals aFlagValue.
 */
static stlStatus ztqLookupGlobal( const stlChar * aTable,
                                  const stlChar * aIdColumn,
                                  const stlChar * aNameColumn,
                                  const stlChar * aFlagColumn,
                                  const stlChar * aFlagValue,
                                  ztqIdentifier * aList,
                                  stlRegionMem  * aAllocator,
                                  stlInt64      * aId,
                                  stlBool       * aFlag,
                                  stlErrorStack * aErrorStack )
{
    stlChar       sName[ZTQ_DICT_NAME_SIZE];
    stlChar       sFlag[ZTQ_DICT_NAME_SIZE];
    stlChar       sQuery[ZTQ_LOOKUP_QUERY_SIZE];
    ztqDictParam  sParam;
    ztqDictColumn sColumns[2];
    SQLLEN        sIndicators[2] = { 0, 0 };
    stlInt32      sRowKind = ZTQ_DICT_ROW_NONE;

    *aId = 0;

    // Takes a single name part, because these objects do not belong to a schema.
    STL_TRY( ztqGetNamePart( aList, sName, aErrorStack ) == STL_SUCCESS );

    // The query keeps two columns even without a flag, by selecting a literal NULL, so the
    // bindings stay the same. aFlagColumn is inserted as a whole expression and must bring its own
    // OBJ prefix, whereas the other column names get the prefix from the format.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT OBJ.%s, %s FROM DEFINITION_SCHEMA.%s@LOCAL OBJ WHERE OBJ.%s = ? ORDER BY OBJ.%s",
                 aIdColumn, ( aFlagColumn == NULL ) ? "NULL" : aFlagColumn, aTable, aNameColumn, aIdColumn );

    sParam      = ztqDictNameParam( sName );
    sColumns[0] = ztqDictBigintColumn( aId, &sIndicators[0] );
    sColumns[1] = ztqDictNameColumn( sFlag, &sIndicators[1] );
    STL_TRY( ztqFetchDictRow( sQuery, &sParam, 1, sColumns, 2, &sRowKind, aAllocator, aErrorStack )
             == STL_SUCCESS );
    STL_TRY_THROW( sRowKind == ZTQ_DICT_ROW_PLAIN, RAMP_ERR_NOT_FOUND );

    // The indicator is tested before the text because a null column leaves sFlag unfilled. A
    // caller passing aFlag must also pass aFlagValue, which is compared exactly; a null flag
    // counts as false.
    if( aFlag != NULL )
    {
        *aFlag = ( ( sIndicators[1] != SQL_NULL_DATA ) && ( stlStrcmp( sFlag, aFlagValue ) == 0 ) )
                 ? STL_TRUE : STL_FALSE;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_FOUND )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Needs no flag, so the flag column, its value and the output are all NULL; the schema and profile
// lookups do the same.
stlStatus ztqGetPublicSynonymID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                                 stlErrorStack * aErrorStack )
{
    return ztqLookupGlobal( "PUBLIC_SYNONYMS", "SYNONYM_ID", "SYNONYM_NAME", NULL, NULL,
                            aList, aAllocator, aId, NULL, aErrorStack );
}

stlStatus ztqGetSchemaID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                          stlErrorStack * aErrorStack )
{
    return ztqLookupGlobal( "SCHEMATA", "SCHEMA_ID", "SCHEMA_NAME", NULL, NULL,
                            aList, aAllocator, aId, NULL, aErrorStack );
}

stlStatus ztqGetProfileID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                           stlErrorStack * aErrorStack )
{
    return ztqLookupGlobal( "PROFILES", "PROFILE_ID", "PROFILE_NAME", NULL, NULL,
                            aList, aAllocator, aId, NULL, aErrorStack );
}

// *aIsUser becomes true only when AUTHORIZATION_TYPE is exactly USER, so the caller can tell users
// from other authorizations sharing this table. It is set only when the name is found.
stlStatus ztqGetAuthID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId, stlBool * aIsUser,
                        stlErrorStack * aErrorStack )
{
    return ztqLookupGlobal( "AUTHORIZATIONS", "AUTH_ID", "AUTHORIZATION_NAME", "OBJ.AUTHORIZATION_TYPE", "USER",
                            aList, aAllocator, aId, aIsUser, aErrorStack );
}

// The builtin expression is built for the alias OBJ, which must stay the alias used in
// ztqLookupGlobal's query. A result of YES sets *aIsBuiltin to true.
stlStatus ztqGetSpaceID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId, stlBool * aIsBuiltin,
                         stlErrorStack * aErrorStack )
{
    return ztqLookupGlobal( "TABLESPACES", "TABLESPACE_ID", "TABLESPACE_NAME",
                            ZTQ_DDL_BUILTIN_TEXT( "OBJ" ),
                            "YES", aList, aAllocator, aId, aIsBuiltin, aErrorStack );
}
