/*
 * ztqDescIndex.cpp: IDESC, the key columns of an index the current user may
 * see, found by its qualified name or along the schema paths.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqOdbcBridge.h>
#include <ztqPrintDDL.h>
#include <ztqDesc.h>
#include <ztqDescListing.h>

// Resolves an index name to an index the current user may see and lists its key columns in key
// order. The command entry passes the parsed identifiers to a lookup that checks privileges in the
// same query and returns the schema and index names it found. Those names are turned into ids, and
// the index id drives a dictionary query whose rows go through a callback into the listing.
// Privileges are checked only in the name lookup, so it has to come before printing.
#define ZTQ_IDESC_QUERY_SIZE  4096

/* Who the current user is, as a grantee: PUBLIC or the user. */
#define ZTQ_IDESC_GRANTEES                                                              \
    "IN ( SELECT GAUTH.AUTH_ID FROM DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL GAUTH "      \
    "WHERE GAUTH.AUTHORIZATION_NAME IN ( 'PUBLIC', CURRENT_USER ) )"

/* The index's table is visible to the user through any privilege on it, its schema or any table. */
#define ZTQ_IDESC_VISIBLE                                                               \
    "( EXISTS ( SELECT 1 FROM DEFINITION_SCHEMA.COLUMN_PRIVILEGES@LOCAL CPRV "          \
    "WHERE CPRV.TABLE_ID = TAB.TABLE_ID AND CPRV.GRANTEE_ID " ZTQ_IDESC_GRANTEES " ) "  \
    "OR EXISTS ( SELECT 1 FROM DEFINITION_SCHEMA.TABLE_PRIVILEGES@LOCAL TPRV "          \
    "WHERE TPRV.TABLE_ID = TAB.TABLE_ID AND TPRV.GRANTEE_ID " ZTQ_IDESC_GRANTEES " ) "  \
    "OR EXISTS ( SELECT 1 FROM DEFINITION_SCHEMA.SCHEMA_PRIVILEGES@LOCAL SPRV "         \
    "WHERE SPRV.SCHEMA_ID = TAB.SCHEMA_ID AND SPRV.PRIVILEGE_TYPE IN ( 'CONTROL SCHEMA', " \
    "'ALTER TABLE', 'DROP TABLE', 'SELECT TABLE', 'INSERT TABLE', 'DELETE TABLE', "     \
    "'UPDATE TABLE', 'LOCK TABLE' ) AND SPRV.GRANTEE_ID " ZTQ_IDESC_GRANTEES " ) "      \
    "OR EXISTS ( SELECT 1 FROM DEFINITION_SCHEMA.DATABASE_PRIVILEGES@LOCAL DPRV "       \
    "WHERE DPRV.PRIVILEGE_TYPE IN ( 'ALTER ANY TABLE', 'DROP ANY TABLE', "              \
    "'SELECT ANY TABLE', 'INSERT ANY TABLE', 'DELETE ANY TABLE', 'UPDATE ANY TABLE', "  \
    "'LOCK ANY TABLE' ) AND DPRV.GRANTEE_ID " ZTQ_IDESC_GRANTEES " ) )"

// The order matters: entry 0 is filled by the row callback from the column id, and entries 1 to 3
// are bound by position to the same columns of the query in ztqPrintIndexDesc. Adding or moving an
// entry means changing that query and its binding loop too.
static const ztqDescListingColumn gZtqIdescListing[] =
{
    { "COLUMN_NAME",        ZTQ_DICT_SHOWN_NAME_SIZE, ZTQ_ALIGN_LEFT  },
    { "ORDINAL_POSITION",   ZTQ_DICT_SHOWN_NAME_SIZE, ZTQ_ALIGN_RIGHT },
    { "IS_ASCENDING_ORDER", ZTQ_DICT_SHOWN_NAME_SIZE, ZTQ_ALIGN_LEFT  },
    { "IS_NULLS_FIRST",     ZTQ_DICT_SHOWN_NAME_SIZE, ZTQ_ALIGN_LEFT  },
};

// A NULL aSchemaName selects the search along the schema paths; otherwise the schema has to match
// exactly. Both output buffers must hold ZTQ_DICT_NAME_SIZE bytes, the size bound for them below.
stlStatus ztqGetAccessableIndex( const stlChar * aSchemaName,
                                 const stlChar * aIndexName,
                                 stlChar       * aOutSchema,
                                 stlChar       * aOutIndex,
                                 stlRegionMem  * aAllocator,
                                 stlErrorStack * aErrorStack )
{
    stlChar   sQuery[ZTQ_IDESC_QUERY_SIZE];
    SQLHSTMT  sStmt  = NULL;
    SQLRETURN sRet   = SQL_ERROR;
    SQLLEN    sIndicators[2] = { 0, 0 };
    // 1 while the statement handle is allocated and the failure path has to free it.
    stlInt32  sState = 0;

    aOutSchema[0] = '\0';
    aOutIndex[0]  = '\0';

    if( aSchemaName != NULL )
    {
        stlSnprintf( sQuery, sizeof( sQuery ),
                     "SELECT SCH.SCHEMA_NAME, IDX.INDEX_NAME INTO ?, ? "
                     "FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                     "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = IDX.SCHEMA_ID "
                     "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = IDX.TABLE_ID "
                     "WHERE IDX.INDEX_NAME = ? AND SCH.SCHEMA_NAME = ? AND " ZTQ_IDESC_VISIBLE );
    }
    else
    {
        // Joining the path query limits the search to schemas on the path, and SEARCH_ORDER puts a
        // match from an earlier schema first. The privilege text is pasted into the format string
        // itself, so it must not contain a percent sign.
        stlSnprintf( sQuery, sizeof( sQuery ),
                     "SELECT SCH.SCHEMA_NAME, IDX.INDEX_NAME INTO ?, ? "
                     "FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                     "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = IDX.SCHEMA_ID "
                     "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = IDX.TABLE_ID "
                     "JOIN ( %s ) SPATH ON SPATH.SCHEMA_ID = IDX.SCHEMA_ID "
                     "WHERE IDX.INDEX_NAME = ? AND " ZTQ_IDESC_VISIBLE " ORDER BY SPATH.SEARCH_ORDER",
                     gZtqSchemaPathQuery );
    }

    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sStmt, aErrorStack )
             == STL_SUCCESS );
    sState = 1;

    // Parameters are numbered by the question marks in the text: the two after INTO are 1 and 2,
    // the index name is 3 and the schema name 4. The names arrive through these output parameters
    // on execution, so there is no fetch.
    STL_TRY( ztqSQLBindParameter( sStmt, 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, ZTQ_DICT_NAME_MAX, 0,
                                  aOutSchema, ZTQ_DICT_NAME_SIZE, &sIndicators[0], aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLBindParameter( sStmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, ZTQ_DICT_NAME_MAX, 0,
                                  aOutIndex, ZTQ_DICT_NAME_SIZE, &sIndicators[1], aErrorStack ) == STL_SUCCESS );
    // With no length indicator, ODBC takes the input as a null-terminated string.
    STL_TRY( ztqSQLBindParameter( sStmt, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, ZTQ_DICT_NAME_MAX, 0,
                                  (SQLPOINTER)aIndexName, ZTQ_DICT_NAME_SIZE, NULL, aErrorStack ) == STL_SUCCESS );
    if( aSchemaName != NULL )
    {
        // The fourth marker exists only in the query with a schema name, so it is bound under the
        // same condition that chose that text.
        STL_TRY( ztqSQLBindParameter( sStmt, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, ZTQ_DICT_NAME_MAX, 0,
                                      (SQLPOINTER)aSchemaName, ZTQ_DICT_NAME_SIZE, NULL, aErrorStack )
                 == STL_SUCCESS );
    }

    STL_TRY( ztqDescExecDirect( sStmt, (SQLCHAR *)sQuery, SQL_NTS, &sRet, aAllocator, aErrorStack )
             == STL_SUCCESS );
    // No row means either that no such index exists or that the user has no listed privilege on
    // its table; both give the same error.
    STL_TRY_THROW( sRet != SQL_NO_DATA, RAMP_ERR_NOT_EXIST );
    if( ( sRet != SQL_SUCCESS ) && ( sRet != SQL_SUCCESS_WITH_INFO ) )
    {
        // The diagnostics belong to the statement, so they are printed before the failure path
        // frees it.
        ztqPrintError( sStmt, SQL_HANDLE_STMT );
        STL_TRY( STL_FALSE );
    }
    aOutSchema[ZTQ_DICT_NAME_SIZE - 1] = '\0';
    aOutIndex[ZTQ_DICT_NAME_SIZE - 1]  = '\0';

    // Cleared before the free, so that a failing free does not lead to a second one on the failure
    // path.
    sState = 0;
    STL_TRY( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_EXIST )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INDEX_NOT_EXIST, NULL, aErrorStack, aIndexName );
    }
    STL_FINISH;

    if( sState == 1 )
    {
        STL_IGNORE( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) );
    }

    return STL_FAILURE;
}

/* One key column row: the listing's buffers are bound, the column id beside them. */
typedef struct ztqIdescRows
{
    ztqDescListing   mListing;
    // Overwritten by each fetched row and turned into a name by ztqAddIdescRow.
    stlInt64         mColumnId;
    SQLLEN           mIndicators[4];
    // Kept here because the callback's parameters include no allocator.
    stlRegionMem   * mAllocator;
} ztqIdescRows;

static stlStatus ztqAddIdescRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                 stlErrorStack * aErrorStack )
{
    ztqIdescRows * sRows  = (ztqIdescRows *)aContext;
    stlBool        sFound = STL_FALSE;

    (void)aFetchReturn;
    (void)aStop;

    // The name goes into the buffer of listing column 0, which the query leaves unbound. This must
    // happen before ztqAddDescRow, or the row would be added without its own column name.
    STL_TRY( ztqGetColumnName( sRows->mColumnId, sRows->mListing.mColumns[0].mValueBuf, &sFound,
                               sRows->mAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqAddDescRow( &sRows->mListing, sRows->mAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Works from the id alone and checks no privileges; the caller has to have done that.
stlStatus ztqPrintIndexDesc( stlInt64 aIndexId, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    ztqIdescRows  sRows;
    ztqDictColumn sColumns[4];
    stlChar       sQuery[ZTQ_IDESC_QUERY_SIZE];
    stlInt32      i;

    // Comes first because the bindings below take their buffer addresses from the listing.
    STL_TRY( ztqInitDescListing( &sRows.mListing, gZtqIdescListing, STL_ARRAY_SIZE( gZtqIdescListing ),
                                 STL_FALSE, aAllocator, aErrorStack ) == STL_SUCCESS );
    sRows.mAllocator = aAllocator;
    sColumns[0] = ztqDictBigintColumn( &sRows.mColumnId, &sRows.mIndicators[0] );
    // Starts at 1 because select column 0 is the id. For example, i = 1 binds ORDINAL_POSITION to
    // the second listing column, as text like the others.
    for( i = 1; i < 4; i++ )
    {
        sColumns[i] = ztqDictNameColumn( sRows.mListing.mColumns[i].mValueBuf, &sRows.mIndicators[i] );
    }

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT /*+ INDEX( IKCU, INDEX_KEY_COLUMN_USAGE_UNIQUE_INDEX_SCHEMA_ID_INDEX_ID_ORDINAL_POSITION_INDEX ) */ "
                 "IKCU.COLUMN_ID, IKCU.ORDINAL_POSITION, IKCU.IS_ASCENDING_ORDER, IKCU.IS_NULLS_FIRST "
                 "FROM DEFINITION_SCHEMA.INDEX_KEY_COLUMN_USAGE@LOCAL IKCU "
                 "WHERE IKCU.INDEX_ID = %ld ORDER BY IKCU.ORDINAL_POSITION", aIndexId );
    // The id is already written into the text, so no input parameters are passed.
    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 4, ztqAddIdescRow, &sRows, STL_FALSE, aAllocator,
                              aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqEndDescListing( &sRows.mListing, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqExecuteIndexDesc( ztqIdentifier * aList, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    // For s1.idx1 the list is s1 then idx1, so the second node names the index; for idx1 alone it
    // is the first. Reading mNext requires a list that is not empty.
    const ztqIdentifier * sIndexPart = ( aList->mNext != NULL ) ? aList->mNext : aList;
    stlChar               sSchema[ZTQ_DICT_NAME_SIZE];
    stlChar               sIndex[ZTQ_DICT_NAME_SIZE];
    stlChar               sOutSchema[ZTQ_DICT_NAME_SIZE];
    stlChar               sOutIndex[ZTQ_DICT_NAME_SIZE];
    stlInt64              sSchemaId = 0;
    stlInt64              sIndexId  = 0;
    stlBool               sFound    = STL_FALSE;
    stlBool               sQualified = STL_FALSE;

    STL_TRY( ztqGetQualifiedName( aList, sSchema, sIndex, &sQualified, aErrorStack ) == STL_SUCCESS );

    // A failure here has already been reported by the lookup, so it does not go through the catch
    // below, which would push the error again.
    STL_TRY( ztqGetAccessableIndex( ( sQualified == STL_TRUE ) ? sSchema : NULL, sIndex, sOutSchema, sOutIndex,
                                    aAllocator, aErrorStack ) == STL_SUCCESS );

    // Uses the schema name found, not the one typed, since an unqualified name gets its schema
    // only from the lookup. The schema id has to be known before the index id can be looked up.
    STL_TRY( ztqGetSchemaId( sOutSchema, &sSchemaId, &sFound, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sFound == STL_TRUE, RAMP_ERR_NOT_EXIST );
    STL_TRY( ztqGetIndexId( sOutIndex, sSchemaId, &sIndexId, &sFound, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sFound == STL_TRUE, RAMP_ERR_NOT_EXIST );

    STL_TRY( ztqPrintIndexDesc( sIndexId, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_EXIST )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INDEX_NOT_EXIST, NULL, aErrorStack,
                      sIndexPart->mIdentifier );
    }
    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdIdesc )
{
    (void)aCmdStr;

    // The cast relies on the command tree being a ztqCmdDescTree.
    return ztqExecuteIndexDesc( ( (ztqCmdDescTree *)aCmdTree )->mIdentifierList, aAllocator, aErrorStack );
}
