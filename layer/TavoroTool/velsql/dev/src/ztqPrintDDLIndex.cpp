/*
 * ztqPrintDDLIndex.cpp: CREATE INDEX and COMMENT ON INDEX of indexes made
 * directly (not by a constraint), the pieces an index's statement shares
 * with a constraint's, and the \ddl_index command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqDisplay.h>
#include <ztqPrintDDL.h>

// Turns dictionary rows into CREATE INDEX and COMMENT ON INDEX text. A statement printer takes an
// index id, fetches one row into local buffers, doubles the quotes in the names, appends its
// clauses to the caller's ztqDdlBuffer and closes the statement with ztqFinishPrintDDL. Above
// these, ztqPrintEachId and ztqPrintEachIdParts run a query of ids and call one printer, or a list
// of them, per row. The table, schema, owner and tablespace printers only choose that id query.
// Columns are bound by position throughout, so a select list and its bindings must change
// together.
#define ZTQ_DDL_INDEX_QUERY_SIZE  4096

// Fills nine consecutive entries starting at aColumns[0], so the caller must leave room for them,
// as ztqPrintCreateIndex does by passing &sColumns[6]. The order here must be that of the physical
// columns in the caller's select list. The entries point into aPhysical, which therefore has to
// stay in place until the fetch is done.
void ztqBindIndexPhysical( ztqDdlIndexPhysical * aPhysical, ztqDictColumn * aColumns )
{
    aColumns[0] = ztqDictBigintColumn( &aPhysical->mPctFree, &aPhysical->mIndicators[0] );
    aColumns[1] = ztqDictBigintColumn( &aPhysical->mIniTrans, &aPhysical->mIndicators[1] );
    aColumns[2] = ztqDictBigintColumn( &aPhysical->mMaxTrans, &aPhysical->mIndicators[2] );
    aColumns[3] = ztqDictBigintColumn( &aPhysical->mInitial, &aPhysical->mIndicators[3] );
    aColumns[4] = ztqDictBigintColumn( &aPhysical->mNext, &aPhysical->mIndicators[4] );
    aColumns[5] = ztqDictBigintColumn( &aPhysical->mMinSize, &aPhysical->mIndicators[5] );
    aColumns[6] = ztqDictBigintColumn( &aPhysical->mMaxSize, &aPhysical->mIndicators[6] );
    aColumns[7] = ztqDictNameColumn( aPhysical->mLogging, &aPhysical->mIndicators[7] );
    aColumns[8] = ztqDictNameColumn( aPhysical->mTablespace, &aPhysical->mIndicators[8] );
}

// Expects aPhysical to be filled by a fetch already. It changes the structure, because the
// tablespace name is quoted in place, so call it once per fetched row: a name a"b becomes a""b the
// first time and would become a""""b the second.
void ztqDdlAppendIndexPhysical( ztqDdlBuffer * aBuffer, ztqDdlIndexPhysical * aPhysical )
{
    ztqDoubleQuotes( aPhysical->mTablespace, sizeof( aPhysical->mTablespace ), '"' );

    ztqDdlAppend( aBuffer, "\n    PCTFREE  %ld \n    INITRANS %ld \n    MAXTRANS %ld ",
                  aPhysical->mPctFree, aPhysical->mIniTrans, aPhysical->mMaxTrans );
    ztqDdlAppend( aBuffer,
                  "\n    STORAGE \n    ( \n        INITIAL %ld \n        NEXT    %ld \n        MINSIZE %ld "
                  "\n        MAXSIZE %ld \n    ) ",
                  aPhysical->mInitial, aPhysical->mNext, aPhysical->mMinSize, aPhysical->mMaxSize );
    // A value other than exactly YES prints NOLOGGING.
    ztqDdlAppend( aBuffer, ( stlStrcmp( aPhysical->mLogging, "YES" ) == 0 ) ? "\n    LOGGING " : "\n    NOLOGGING " );
    ztqDdlAppend( aBuffer, "\n    TABLESPACE \"%s\" ", aPhysical->mTablespace );
}

// State carried from row to row while a key list is written. The name buffer has the quoted size
// because its quotes are doubled in place; the order and nulls texts are keywords produced by the
// query and are printed without quotes.
typedef struct ztqDdlKeyRows
{
    ztqDdlBuffer * mBuffer;
    stlChar        mName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mOrder[ZTQ_DICT_NAME_SIZE];
    stlChar        mNulls[ZTQ_DICT_NAME_SIZE];
    SQLLEN         mIndicators[3];
    // Keys written so far; zero marks the first key, which takes no comma.
    stlInt32       mCount;
} ztqDdlKeyRows;

// Row callback of ztqDdlAppendIndexKeys. With two keys the calls append "C1" ASC NULLS LAST at
// count 0, then a comma and "C2" DESC NULLS FIRST at count 1. aStop is left alone because every
// key column belongs in the list.
static stlStatus ztqAppendKeyRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                  stlErrorStack * aErrorStack )
{
    ztqDdlKeyRows * sRows = (ztqDdlKeyRows *)aContext;

    (void)aFetchReturn;
    (void)aStop;
    (void)aErrorStack;

    // Doubling in the row buffer works here because the next fetch writes a new name over it.
    ztqDoubleQuotes( sRows->mName, sizeof( sRows->mName ), '"' );
    ztqDdlAppend( sRows->mBuffer, ( sRows->mCount == 0 ) ? "\n        \"%s\" %s %s" : "\n      , \"%s\" %s %s",
                  sRows->mName, sRows->mOrder, sRows->mNulls );
    sRows->mCount++;

    return STL_SUCCESS;
}

// Writes the parenthesised key list of one index by running a query whose rows go through
// ztqAppendKeyRow. If the query fails, the buffer keeps the opening parenthesis and the keys
// written so far, so a caller must give up the statement, as ztqPrintCreateIndex does by returning
// before ztqFinishPrintDDL.
stlStatus ztqDdlAppendIndexKeys( ztqDdlBuffer  * aBuffer,
                                 stlInt64        aIndexId,
                                 stlRegionMem  * aAllocator,
                                 stlErrorStack * aErrorStack )
{
    ztqDdlKeyRows sRows;
    ztqDictColumn sColumns[3];
    stlChar       sQuery[ZTQ_DDL_INDEX_QUERY_SIZE];

    // Both fields must be set before the query runs, since the first callback already reads them.
    sRows.mBuffer = aBuffer;
    sRows.mCount  = 0;
    sColumns[0] = ztqDictNameColumn( sRows.mName, &sRows.mIndicators[0] );
    sColumns[1] = ztqDictNameColumn( sRows.mOrder, &sRows.mIndicators[1] );
    sColumns[2] = ztqDictNameColumn( sRows.mNulls, &sRows.mIndicators[2] );

    // The sort by ORDINAL_POSITION is essential, because the order of the columns is part of the
    // index definition. The casts fit the longest keyword of each pair: DESC takes 4 octets and
    // NULLS FIRST takes 11. A flag that is not TRUE falls to the ELSE branch, giving DESC or NULLS
    // LAST.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT COL.COLUMN_NAME, "
                 "CAST( CASE WHEN IKCU.IS_ASCENDING_ORDER = TRUE THEN 'ASC' ELSE 'DESC' END AS VARCHAR(4 OCTETS) ), "
                 "CAST( CASE WHEN IKCU.IS_NULLS_FIRST = TRUE THEN 'NULLS FIRST' ELSE 'NULLS LAST' END "
                 "AS VARCHAR(11 OCTETS) ) "
                 "FROM DEFINITION_SCHEMA.INDEX_KEY_COLUMN_USAGE@LOCAL IKCU "
                 "JOIN DEFINITION_SCHEMA.INDEXES@LOCAL IDX ON IDX.INDEX_ID = IKCU.INDEX_ID "
                 "JOIN DEFINITION_SCHEMA.COLUMNS@LOCAL COL ON COL.COLUMN_ID = IKCU.COLUMN_ID "
                 "WHERE IKCU.INDEX_ID = %ld ORDER BY IKCU.ORDINAL_POSITION", aIndexId );

    ztqDdlAppend( aBuffer, "\n    ( " );
    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 3, ztqAppendKeyRow, &sRows, STL_FALSE, aAllocator,
                              aErrorStack ) == STL_SUCCESS );
    ztqDdlAppend( aBuffer, "\n    ) " );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Prints one COMMENT ON statement for an object that lives in a schema. aQuery must select owner,
// schema, name and comment in that order, and aOnWhat is the object keyword, put into the text
// unchanged. An object whose comment is null prints nothing and still returns success.
stlStatus ztqPrintCommentOn( const stlChar * aQuery,
                             const stlChar * aOnWhat,
                             ztqDdlBuffer  * aBuffer,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    stlRegionMarkGuard sMark( aAllocator, STL_FALSE );
    stlChar            sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar            sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar            sName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar          * sComment = NULL;
    SQLLEN             sIndicators[4];
    ztqDictColumn      sColumns[4];

    stlChar * const sNames[] = { sOwner, sSchema, sName };

    // The comment text comes from the region allocator rather than the stack, as its size depends
    // on gZtqDdlSize.
    STL_TRY( ztqAllocDdlText( aAllocator, &sComment, aErrorStack ) == STL_SUCCESS );
    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );
    sColumns[3] = ztqDictTextColumn( sComment, gZtqDdlSize, &sIndicators[3] );

    STL_TRY( ztqFetchDdlLongRow( aQuery, sColumns, 4, &sIndicators[3], 1, aAllocator, aErrorStack )
             == STL_SUCCESS );
    // A null comment is a normal case, so it jumps to the success exit before anything has been
    // appended.
    STL_TRY_THROW( sIndicators[3] != SQL_NULL_DATA, RAMP_FINISH );

    ztqDoubleDdlNames( sNames, 3 );
    // The comment becomes a string literal, so here the single quote is doubled: it's becomes
    // it''s. A text made only of quotes grows to twice its length, hence a limit of twice the
    // fetch size, which the buffer from ztqAllocDdlText must be able to hold.
    ztqDoubleQuotes( sComment, 2 * (stlSize)gZtqDdlSize, '\'' );

    // The owner is passed after its quotes were doubled, like the names in the statement itself.
    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nCOMMENT \n    ON %s \"%s\".\"%s\" ", aOnWhat, sSchema, sName );
    ztqDdlAppend( aBuffer, "\n    IS '%s' ", sComment );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    // Reached both after a printed statement and by the jump for a null comment.
    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Prints the full statement of the index aId: heading, table, key list, then physical attributes.
// The first query supplies everything except the keys, which ztqDdlAppendIndexKeys reads with a
// query of its own because there is one row per key column.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateIndex )
{
    stlChar             sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar             sUnique[ZTQ_DICT_NAME_SIZE];
    stlChar             sIndexSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar             sIndex[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar             sTableSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar             sTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    ztqDdlIndexPhysical sPhysical;
    SQLLEN              sIndicators[6];
    // Entries 0 to 4 are the names, 5 is the unique flag, and the physical attributes start at 6.
    ztqDictColumn       sColumns[6 + ZTQ_DDL_INDEX_PHYSICAL_COUNT];
    stlChar             sQuery[ZTQ_DDL_INDEX_QUERY_SIZE];

    // The order matches the first five columns of the select list. The unique flag stays out,
    // since it is only compared and never printed.
    stlChar * const sNames[] = { sOwner, sIndexSchema, sIndex, sTableSchema, sTable };

    ztqBindDdlNames( sNames, 5, sColumns, sIndicators );
    sColumns[5] = ztqDictNameColumn( sUnique, &sIndicators[5] );
    ztqBindIndexPhysical( &sPhysical, &sColumns[6] );

    // The schema of the index and that of its table are joined separately because the two may
    // differ. PHY is matched by schema and index name together, as an index name alone need not be
    // unique. All joins are inner, so an index lacking a partner in one of these tables yields no
    // row.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, ISCH.SCHEMA_NAME, IDX.INDEX_NAME, TSCH.SCHEMA_NAME, TAB.TABLE_NAME, "
                 "CAST( CASE WHEN IDX.IS_UNIQUE = TRUE THEN 'YES' ELSE 'NO' END AS VARCHAR(3 OCTETS) ), "
                 ZTQ_DDL_INDEX_PHYSICAL_COLUMNS " "
                 "FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                 "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = IDX.TABLE_ID "
                 "JOIN DEFINITION_SCHEMA.TABLESPACES@LOCAL SPC ON SPC.TABLESPACE_ID = IDX.TABLESPACE_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$TABLESPACE@LOCAL XSPC ON XSPC.ID = IDX.TABLESPACE_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL ISCH ON ISCH.SCHEMA_ID = IDX.SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL TSCH ON TSCH.SCHEMA_ID = IDX.TABLE_SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = IDX.OWNER_ID "
                 "JOIN " ZTQ_DDL_INDEX_PHYSICAL_TABLE " "
                 "ON PHY.SCHEMA_NAME = ISCH.SCHEMA_NAME AND PHY.INDEX_NAME = IDX.INDEX_NAME "
                 "WHERE IDX.INDEX_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, STL_ARRAY_SIZE( sColumns ), aAllocator, aErrorStack )
             == STL_SUCCESS );

    ztqDoubleDdlNames( sNames, 5 );

    ztqDdlStart( aBuffer, sOwner );
    // Both formats take the same two arguments, so only the keyword differs.
    ztqDdlAppend( aBuffer, ( stlStrcmp( sUnique, "YES" ) == 0 ) ? "\nCREATE UNIQUE INDEX \"%s\".\"%s\" "
                                                               : "\nCREATE INDEX \"%s\".\"%s\" ",
                  sIndexSchema, sIndex );
    ztqDdlAppend( aBuffer, "\n    ON \"%s\".\"%s\" ", sTableSchema, sTable );
    STL_TRY( ztqDdlAppendIndexKeys( aBuffer, aId, aAllocator, aErrorStack ) == STL_SUCCESS );
    // The tablespace name is not among sNames because this call doubles its quotes itself.
    ztqDdlAppendIndexPhysical( aBuffer, &sPhysical );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Only builds the query; its four columns follow the order ztqPrintCommentOn binds. An index
// without a comment prints nothing.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentIndex )
{
    stlChar sQuery[ZTQ_DDL_INDEX_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, ISCH.SCHEMA_NAME, IDX.INDEX_NAME, IDX.COMMENTS "
                 "FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL ISCH ON ISCH.SCHEMA_ID = IDX.SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = IDX.OWNER_ID "
                 "WHERE IDX.INDEX_ID = %ld", aId );

    return ztqPrintCommentOn( sQuery, "INDEX", aBuffer, aAllocator, aErrorStack );
}

/* Runs a printer per id of a query's rows while the query's cursor stays open. */
typedef struct ztqDdlIdRows
{
    // Bound as the fetch target, so it holds the id of the current row during each callback.
    stlInt64        mId;
    SQLLEN          mIndicator;
    ztqDdlPrinterFunc mPrinter;
    ztqDdlBuffer  * mBuffer;
    stlRegionMem  * mAllocator;
} ztqDdlIdRows;

// Hands the current id to the printer and returns the printer's status as the status of the row,
// so a failed statement is reported to ztqRunDictQuery.
static stlStatus ztqPrintIdRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                stlErrorStack * aErrorStack )
{
    ztqDdlIdRows * sRows = (ztqDdlIdRows *)aContext;

    (void)aFetchReturn;
    (void)aStop;

    return sRows->mPrinter( sRows->mId, sRows->mBuffer, sRows->mAllocator, aErrorStack );
}

// aQuery must select a single bigint column, and its ORDER BY decides the order of the printed
// statements. The row state lives on this stack frame, which is enough because the query is run to
// its end before returning.
stlStatus ztqPrintEachId( const stlChar * aQuery,
                          ztqDdlPrinterFunc aPrinter,
                          ztqDdlBuffer  * aBuffer,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack )
{
    ztqDdlIdRows  sRows;
    ztqDictColumn sColumn;

    sRows.mPrinter   = aPrinter;
    sRows.mBuffer    = aBuffer;
    sRows.mAllocator = aAllocator;
    sColumn = ztqDictBigintColumn( &sRows.mId, &sRows.mIndicator );

    return ztqRunDictQuery( aQuery, NULL, 0, &sColumn, 1, ztqPrintIdRow, &sRows, STL_FALSE, aAllocator,
                            aErrorStack );
}

/* The parts of a whole-database pass run per row, bound once for every fetch. */
typedef struct ztqDdlPassRows
{
    stlInt64               mId;
    // Text of the second column; YES marks a builtin object.
    stlChar                mBuiltin[ZTQ_DICT_NAME_SIZE];
    SQLLEN                 mIndicators[2];
    // Refers to the caller's array, which must stay valid for the whole run.
    const ztqDdlPassPart * mParts;
    stlInt32               mPartCount;
    ztqDdlBuffer         * mBuffer;
    stlRegionMem         * mAllocator;
} ztqDdlPassRows;

// Runs all parts for one id before the next row is fetched, so the statements of an object stay
// together. The first part that fails ends the row, and later parts for that id are not run.
static stlStatus ztqPrintPassRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                  stlErrorStack * aErrorStack )
{
    ztqDdlPassRows * sRows    = (ztqDdlPassRows *)aContext;
    stlBool          sBuiltin = ( stlStrcmp( sRows->mBuiltin, "YES" ) == 0 ) ? STL_TRUE : STL_FALSE;
    stlInt32         i;

    (void)aFetchReturn;
    (void)aStop;

    for( i = 0; i < sRows->mPartCount; i++ )
    {
        // A part is left out only if the object is builtin and the part has mSkipBuiltin set. Of
        // three parts with the flag on the second, a builtin row runs the first and third, and
        // other rows run all three.
        if( ( sBuiltin == STL_FALSE ) || ( sRows->mParts[i].mSkipBuiltin == STL_FALSE ) )
        {
            STL_TRY( sRows->mParts[i].mPrinter( sRows->mId, sRows->mBuffer, sRows->mAllocator, aErrorStack )
                     == STL_SUCCESS );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Variant of ztqPrintEachId for several printers per id. aQuery must select the id first and the
// builtin text second.
stlStatus ztqPrintEachIdParts( const stlChar        * aQuery,
                               const ztqDdlPassPart * aParts,
                               stlInt32               aPartCount,
                               ztqDdlBuffer         * aBuffer,
                               stlRegionMem         * aAllocator,
                               stlErrorStack        * aErrorStack )
{
    ztqDdlPassRows sRows;
    ztqDictColumn  sColumns[2];

    sRows.mParts     = aParts;
    sRows.mPartCount = aPartCount;
    sRows.mBuffer    = aBuffer;
    sRows.mAllocator = aAllocator;
    sColumns[0] = ztqDictBigintColumn( &sRows.mId, &sRows.mIndicators[0] );
    sColumns[1] = ztqDictNameColumn( sRows.mBuiltin, &sRows.mIndicators[1] );

    return ztqRunDictQuery( aQuery, NULL, 0, sColumns, 2, ztqPrintPassRow, &sRows, STL_FALSE, aAllocator,
                            aErrorStack );
}

// Prints the directly made indexes of the table aId. Unlike ztqPrintIndexPasses it does not print
// global secondary indexes.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableCreateIndex )
{
    stlChar sQuery[ZTQ_DDL_INDEX_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT IDX.INDEX_ID FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                 "WHERE IDX.TABLE_ID = %ld AND IDX.BY_CONSTRAINT = FALSE ORDER BY IDX.INDEX_ID", aId );

    return ztqPrintEachId( sQuery, ztqPrintCreateIndex, aBuffer, aAllocator, aErrorStack );
}

/*
 * The global secondary indexes of the tables of aTableCondition, then the
 * indexes of aIndexCondition, both with the scope's id.
 */
static stlStatus ztqPrintIndexPasses( const stlChar * aTableCondition,
                                      const stlChar * aIndexCondition,
                                      stlInt64        aId,
                                      ztqDdlBuffer  * aBuffer,
                                      stlRegionMem  * aAllocator,
                                      stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DDL_INDEX_QUERY_SIZE];

    // The condition is a bare column name, completed here with the alias and the id:
    // GSI_TABLESPACE_ID with id 7 gives TAB.GSI_TABLESPACE_ID = 7. It is pasted in as SQL text, so
    // it has to be a fixed column name such as the callers below pass.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TAB.TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                 "WHERE TAB.HAS_GSI = TRUE AND TAB.%s = %ld ORDER BY TAB.SCHEMA_ID, TAB.TABLE_ID",
                 aTableCondition, aId );
    // A failure here returns before the second pass starts.
    STL_TRY( ztqPrintEachId( sQuery, ztqPrintTableGlobalSeconaryIndex, aBuffer, aAllocator, aErrorStack )
             == STL_SUCCESS );

    // The query buffer can be reused because the first pass has finished with it. Sorting by table
    // schema and table keeps the indexes of one table next to each other.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT IDX.INDEX_ID FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                 "WHERE IDX.BY_CONSTRAINT = FALSE AND IDX.%s = %ld "
                 "ORDER BY IDX.TABLE_SCHEMA_ID, IDX.TABLE_ID, IDX.INDEX_ID", aIndexCondition, aId );
    STL_TRY( ztqPrintEachId( sQuery, ztqPrintCreateIndex, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The second condition tests the schema of the index, not of its table, so an index kept here on a
// table of another schema is printed too.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateIndex )
{
    return ztqPrintIndexPasses( "SCHEMA_ID", "SCHEMA_ID", aId, aBuffer, aAllocator, aErrorStack );
}

// Ownership is tested on the table for global secondary indexes and on the index itself for the
// others.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateIndex )
{
    return ztqPrintIndexPasses( "OWNER_ID", "OWNER_ID", aId, aBuffer, aAllocator, aErrorStack );
}

// The two columns differ because a table records the tablespace of its global secondary indexes
// apart from its own. Indexes are selected by where they are stored, wherever their table is.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSpaceCreateIndex )
{
    return ztqPrintIndexPasses( "GSI_TABLESPACE_ID", "TABLESPACE_ID", aId, aBuffer, aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ \ddl_index */

#define ZTQ_DDL_KIND_INDEX_ALL      51
// These values tie a command to a row of gZtqDdlIndexParts. The ALL kind has no row there and is
// passed to ztqRunDdlCommand separately.
#define ZTQ_DDL_KIND_INDEX_CREATE   52
#define ZTQ_DDL_KIND_INDEX_COMMENT  53

// Creation stands before the comment because COMMENT ON INDEX needs an index that exists.
static const ztqDdlPart gZtqDdlIndexParts[] =
{
    { ZTQ_DDL_KIND_INDEX_CREATE,  ztqPrintCreateIndex },
    { ZTQ_DDL_KIND_INDEX_COMMENT, ztqPrintCommentIndex },
};

// The name is resolved by ztqGetIndexID, which finds only indexes not made by a constraint; naming
// a constraint's index ends in the invalid object error.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintIndexDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetIndexID, ZTQ_DDL_KIND_INDEX_ALL, gZtqDdlIndexParts,
                             STL_ARRAY_SIZE( gZtqDdlIndexParts ), aAllocator, aErrorStack );
}
