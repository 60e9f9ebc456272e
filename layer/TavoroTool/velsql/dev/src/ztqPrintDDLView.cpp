/*
 * ztqPrintDDLView.cpp: CREATE OR REPLACE FORCE VIEW and ALTER VIEW ...
 * COMPILE of views, the comments of views and base tables, and the
 * \ddl_view command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

// Builds view DDL by reading dictionary rows selected by a numeric id and appending statement text
// to the caller's ztqDdlBuffer. Each statement follows the same path: bind, fetch, double the
// quotes, start with the owner, append, finish. The printers share one signature, so they can be
// rows of the \ddl_view part table or callbacks run for each id of a schema or an owner. Quotes
// must be doubled after the fetch and before anything is appended, because the doubling is done in
// place in the fetched buffers.
#define ZTQ_DDL_VIEW_QUERY_SIZE  8192

/* The relation's row joined with its schema and owner, for a select list. */
#define ZTQ_DDL_RELATION_FROM                                                                   \
    "FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "                                                  \
    "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = TAB.SCHEMA_ID "               \
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = TAB.OWNER_ID "

// Finds the text between the first unquoted '(' and the next unquoted ')'. On success *aStart
// points into aText, so it lives only as long as aText and is not terminated at *aLength; on
// STL_FALSE neither output is written. For V ("A)", B) the parentheses that count are at offsets 2
// and 10, so the length is 10 - 2 - 1 = 7 and the list is "A)", B.
stlBool ztqFindViewColumnList( const stlChar * aText, const stlChar ** aStart, stlInt32 * aLength )
{
    const stlChar * sOpen   = NULL;
    stlBool         sQuoted = STL_FALSE;
    const stlChar * sAt;

    /* a quoted column name may hold parentheses: only those outside quotes count */
    for( sAt = aText; *sAt != '\0'; sAt++ )
    {
        if( *sAt == '"' )
        {
            // A doubled quote inside a quoted name flips the state twice, so the scan is still
            // inside the name after it.
            sQuoted = ( sQuoted == STL_TRUE ) ? STL_FALSE : STL_TRUE;
        }
        else if( sQuoted == STL_FALSE )
        {
            if( ( sOpen == NULL ) && ( *sAt == '(' ) )
            {
                sOpen = sAt;
            }
            else if( ( sOpen != NULL ) && ( *sAt == ')' ) )
            {
                *aStart  = sOpen + 1;
                *aLength = (stlInt32)( sAt - sOpen - 1 );
                return STL_TRUE;
            }
        }
    }

    // Reached when there is no unquoted '(' or it is never closed; ztqPrintCreateView then writes
    // the view without a column list.
    return STL_FALSE;
}

// Fetches the names and two long texts in one row, then writes the statement from them. The column
// list is optional, while the AS part is always written.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateView )
{
    stlRegionMarkGuard sMark( aAllocator, STL_FALSE );
    stlChar            sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar            sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar            sName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar          * sColumnText = NULL;
    stlChar          * sDefinition = NULL;
    const stlChar    * sList       = NULL;
    stlInt32           sListLength = 0;
    SQLLEN             sIndicators[5];
    ztqDictColumn      sColumns[5];
    stlChar            sQuery[ZTQ_DDL_VIEW_QUERY_SIZE];

    // The order must match the first three columns of the select list, since the names are bound
    // by position.
    stlChar * const sNames[] = { sOwner, sSchema, sName };

    STL_TRY( ztqAllocDdlText( aAllocator, &sColumnText, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqAllocDdlText( aAllocator, &sDefinition, aErrorStack ) == STL_SUCCESS );
    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );
    // Positions 3 and 4 follow the three names, and their indicators sit side by side so that the
    // fetch can take both as one run of two.
    sColumns[3] = ztqDictTextColumn( sColumnText, gZtqDdlSize, &sIndicators[3] );
    sColumns[4] = ztqDictTextColumn( sDefinition, gZtqDdlSize, &sIndicators[4] );

    /* the column list is cut out here and not by the query, which cannot see quoted names */
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, TAB.TABLE_NAME, VIW.VIEW_COLUMNS, "
                 "VIW.VIEW_DEFINITION " ZTQ_DDL_RELATION_FROM
                 "JOIN DEFINITION_SCHEMA.VIEWS@LOCAL VIW ON VIW.TABLE_ID = TAB.TABLE_ID "
                 "WHERE TAB.TABLE_ID = %ld", aId );

    STL_TRY( ztqFetchDdlLongRow( sQuery, sColumns, 5, &sIndicators[3], 2, aAllocator, aErrorStack )
             == STL_SUCCESS );

    ztqDoubleDdlNames( sNames, 3 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nCREATE OR REPLACE FORCE VIEW \"%s\".\"%s\" ", sSchema, sName );
    // The indicator is tested first because a NULL column leaves no text in the buffer to scan.
    if( ( sIndicators[3] != SQL_NULL_DATA ) &&
        ( ztqFindViewColumnList( sColumnText, &sList, &sListLength ) == STL_TRUE ) )
    {
        // The precision is needed because sList points into sColumnText, where the closing
        // parenthesis and any later text still follow the list.
        ztqDdlAppend( aBuffer, "\n    (%.*s) ", sListLength, sList );
    }
    ztqDdlAppend( aBuffer, "\n    AS %s", sDefinition );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Needs only the three names, so it binds no long text and uses the plain row fetch.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintViewRecompile )
{
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sName[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN        sIndicators[3];
    ztqDictColumn sColumns[3];
    stlChar       sQuery[ZTQ_DDL_VIEW_QUERY_SIZE];

    stlChar * const sNames[] = { sOwner, sSchema, sName };

    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, TAB.TABLE_NAME " ZTQ_DDL_RELATION_FROM
                 "WHERE TAB.TABLE_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 3, aAllocator, aErrorStack ) == STL_SUCCESS );

    ztqDoubleDdlNames( sNames, 3 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nALTER VIEW \"%s\".\"%s\" COMPILE", sSchema, sName );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* One column row of a relation's comments, bound once for every fetch. */
typedef struct ztqDdlColumnComment
{
    stlChar        mOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mColumn[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar      * mComment;        /* DDLSIZE bytes bound, twice that taken */
    // Entries 0 to 3 belong to the names in field order, entry 4 to mComment.
    SQLLEN         mIndicators[5];
    // Carried here because the row callback gets nothing but its context; the buffer belongs to
    // the caller of the printer.
    ztqDdlBuffer * mBuffer;
} ztqDdlColumnComment;

// Called by ztqRunDictQuery for a fetched row, whose values are already in the bound fields of
// aContext. Writes one complete statement per row, with its own start and finish.
static stlStatus ztqPrintColumnCommentRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                           stlErrorStack * aErrorStack )
{
    ztqDdlColumnComment * sRow = (ztqDdlColumnComment *)aContext;

    stlChar * const sNames[] = { sRow->mOwner, sRow->mSchema, sRow->mTable, sRow->mColumn };

    (void)aStop;

    // A truncated value makes the fetch return SQL_SUCCESS_WITH_INFO, so a plain SQL_SUCCESS needs
    // no check of the comment's length.
    if( aFetchReturn != SQL_SUCCESS )
    {
        STL_TRY( ztqDdlLongTextCut( sRow->mIndicators[4], aErrorStack ) == STL_SUCCESS );
    }

    ztqDoubleDdlNames( sNames, 4 );
    // The worst case is a comment made only of quotes: with a DDLSIZE of 100, 99 quotes become
    // 198, and the terminator makes 199 of the 200 bytes.
    ztqDoubleQuotes( sRow->mComment, 2 * (stlSize)gZtqDdlSize, '\'' );

    ztqDdlStart( sRow->mBuffer, sRow->mOwner );
    ztqDdlAppend( sRow->mBuffer, "\nCOMMENT \n    ON COLUMN \"%s\".\"%s\".\"%s\" ",
                  sRow->mSchema, sRow->mTable, sRow->mColumn );
    ztqDdlAppend( sRow->mBuffer, "\n    IS '%s' ", sRow->mComment );
    STL_TRY( ztqFinishPrintDDL( sRow->mBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Runs two queries in turn through the same sQuery: the relation's own comment first, then one row
// for each commented column.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentRelation )
{
    stlRegionMarkGuard  sMark( aAllocator, STL_FALSE );
    ztqDdlColumnComment sRow;
    ztqDictColumn       sColumns[5];
    stlChar             sQuery[ZTQ_DDL_VIEW_QUERY_SIZE];

    stlChar * const sNames[] = { sRow.mOwner, sRow.mSchema, sRow.mTable, sRow.mColumn };

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, TAB.TABLE_NAME, TAB.COMMENTS "
                 ZTQ_DDL_RELATION_FROM "WHERE TAB.TABLE_ID = %ld", aId );

    /* the word TABLE serves views too */
    STL_TRY( ztqPrintCommentOn( sQuery, "TABLE", aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    STL_TRY( ztqAllocDdlText( aAllocator, &sRow.mComment, aErrorStack ) == STL_SUCCESS );
    sRow.mBuffer = aBuffer;
    // The bindings hold addresses inside sRow, so it must stay in place until the query below has
    // finished.
    ztqBindDdlNames( sNames, 4, sColumns, sRow.mIndicators );
    sColumns[4] = ztqDictTextColumn( sRow.mComment, gZtqDdlSize, &sRow.mIndicators[4] );

    // Columns without a comment are filtered out here, so the row callback needs no NULL test
    // before it doubles the quotes.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, TAB.TABLE_NAME, COL.COLUMN_NAME, COL.COMMENTS "
                 ZTQ_DDL_RELATION_FROM
                 "JOIN DEFINITION_SCHEMA.COLUMNS@LOCAL COL ON COL.TABLE_ID = TAB.TABLE_ID "
                 "WHERE TAB.TABLE_ID = %ld AND COL.COMMENTS IS NOT NULL "
                 "ORDER BY COL.PHYSICAL_ORDINAL_POSITION", aId );

    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 5, ztqPrintColumnCommentRow, &sRow, STL_FALSE,
                              aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The views of aCondition in aOrder: a CREATE pass, then a COMPILE pass once every view exists. */
static stlStatus ztqPrintViewPasses( const stlChar * aCondition,
                                     const stlChar * aOrder,
                                     stlInt64        aId,
                                     ztqDdlBuffer  * aBuffer,
                                     stlRegionMem  * aAllocator,
                                     stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DDL_VIEW_QUERY_SIZE];

    // aCondition is a bare column name and aOrder a full sort list, both pasted in as they are.
    // SCHEMA_ID with id 7 gives TAB.SCHEMA_ID = 7.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TAB.TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                 "WHERE TAB.TABLE_TYPE = 'VIEW' AND TAB.%s = %ld ORDER BY %s", aCondition, aId, aOrder );

    STL_TRY( ztqPrintEachId( sQuery, ztqPrintCreateView, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    // Runs the same query again, so the views are compiled in the order they were created; a
    // failure in the first pass skips this one.
    STL_TRY( ztqPrintEachId( sQuery, ztqPrintViewRecompile, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateView )
{
    return ztqPrintViewPasses( "SCHEMA_ID", "TAB.TABLE_ID", aId, aBuffer, aAllocator, aErrorStack );
}

// An owner's views may lie in several schemas, so they are sorted by schema first and then by id.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateView )
{
    return ztqPrintViewPasses( "OWNER_ID", "TAB.SCHEMA_ID, TAB.TABLE_ID", aId, aBuffer, aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ \ddl_view */

#define ZTQ_DDL_KIND_VIEW_ALL      54
#define ZTQ_DDL_KIND_VIEW_CREATE   55
#define ZTQ_DDL_KIND_VIEW_GRANT    56
#define ZTQ_DDL_KIND_VIEW_COMMENT  57

// Pairs each part's kind with its printer. ZTQ_DDL_KIND_VIEW_ALL has no row, as it is passed to
// ztqRunDdlCommand separately, and the recompile printer is not a part of this command.
static const ztqDdlPart gZtqDdlViewParts[] =
{
    { ZTQ_DDL_KIND_VIEW_CREATE,  ztqPrintCreateView },
    { ZTQ_DDL_KIND_VIEW_GRANT,   ztqPrintGrantRelation },
    { ZTQ_DDL_KIND_VIEW_COMMENT, ztqPrintCommentRelation },
};

// Prints nothing itself: it hands ztqRunDdlCommand the parsed command, the view id function and
// the part table. The row count comes from the array, so a new row needs no change here.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintViewDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetViewID, ZTQ_DDL_KIND_VIEW_ALL, gZtqDdlViewParts,
                             STL_ARRAY_SIZE( gZtqDdlViewParts ), aAllocator, aErrorStack );
}
