/*
 * ztqDesc.cpp: DESC, the columns of a table as the server describes a query
 * on it, with the table's indexes and constraints from the dictionary.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqDisplay.h>
#include <ztqOdbcBridge.h>
#include <ztqDictionary.h>
#include <ztqPrintDDL.h>
#include <ztqDesc.h>
#include <ztqDescListing.h>

#include <zllExtension.h>

// Describes a table in three listings: its columns, its indexes and its constraints. The columns
// come from a query prepared but not executed here, whose row descriptor also names the schema and
// table the server resolved. Those names lead to dictionary ids, and the ids to the index and
// constraint rows. The listings share one scheme: ztqInitDescListing sets up the buffers, values
// are written into the columns' buffers and taken by ztqAddDescRow, and ztqEndDescListing prints
// what is left. Listing memory comes from the caller's region and is not freed here. A dictionary
// read that finds nothing succeeds with a false flag.
#define ZTQ_DESC_QUERY_SIZE  1024

/* ------------------------------------------------------------ TYPE text */

/* The interval types: the format and whether it takes the fraction too. */
typedef struct ztqDescIntervalFormat
{
    SQLSMALLINT     mConciseType;
    const stlChar * mFormat;
    // Must agree with mFormat: STL_TRUE exactly when the format has a second %d, since the flag
    // decides whether one number or two are passed to it.
    stlBool         mWithFraction;
} ztqDescIntervalFormat;

// Searched by type code, so the order of the rows is free. The first %d takes the leading field's
// precision and the second the precision of the seconds: DAY TO SECOND with 2 and 6 gives INTERVAL
// DAY(2) TO SECOND(6).
static const ztqDescIntervalFormat gZtqDescIntervalFormats[] =
{
    { SQL_INTERVAL_YEAR,             "INTERVAL YEAR(%d)",                STL_FALSE },
    { SQL_INTERVAL_MONTH,            "INTERVAL MONTH(%d)",               STL_FALSE },
    { SQL_INTERVAL_DAY,              "INTERVAL DAY(%d)",                 STL_FALSE },
    { SQL_INTERVAL_HOUR,             "INTERVAL HOUR(%d)",                STL_FALSE },
    { SQL_INTERVAL_MINUTE,           "INTERVAL MINUTE(%d)",              STL_FALSE },
    { SQL_INTERVAL_SECOND,           "INTERVAL SECOND(%d,%d)",           STL_TRUE  },
    { SQL_INTERVAL_YEAR_TO_MONTH,    "INTERVAL YEAR(%d) TO MONTH",       STL_FALSE },
    { SQL_INTERVAL_DAY_TO_HOUR,      "INTERVAL DAY(%d) TO HOUR",         STL_FALSE },
    { SQL_INTERVAL_DAY_TO_MINUTE,    "INTERVAL DAY(%d) TO MINUTE",       STL_FALSE },
    { SQL_INTERVAL_DAY_TO_SECOND,    "INTERVAL DAY(%d) TO SECOND(%d)",   STL_TRUE  },
    { SQL_INTERVAL_HOUR_TO_MINUTE,   "INTERVAL HOUR(%d) TO MINUTE",      STL_FALSE },
    { SQL_INTERVAL_HOUR_TO_SECOND,   "INTERVAL HOUR(%d) TO SECOND(%d)",  STL_TRUE  },
    { SQL_INTERVAL_MINUTE_TO_SECOND, "INTERVAL MINUTE(%d) TO SECOND(%d)", STL_TRUE },
};

/* The time-zone types, which the ODBC headers do not name. */
#define ZTQ_DESC_TYPE_TIME_WITH_TIMEZONE       94
#define ZTQ_DESC_TYPE_TIMESTAMP_WITH_TIMEZONE  95

// Builds the TYPE text in two steps: the switch handles the types with their own wording, then the
// interval table is searched. A type known to neither is shown by the server's type name alone.
// Output is cut at aSize, so aText needs that many bytes.
void ztqMakeDescTypeText( const ztqDescTypeInfo * aInfo, stlChar * aText, stlSize aSize )
{
    // Precision and scale are taken as signed 16-bit numbers, the width ODBC gives these
    // descriptor fields, so a negative scale keeps its sign: NUMBER(5,-2) and not NUMBER(5,65534).
    stlInt32 sPrecision = (stlInt16)aInfo->mPrecision;
    stlInt32 sScale     = (stlInt16)aInfo->mScale;
    stlInt32 i;

    switch( aInfo->mConciseType )
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
            // A length counted in characters is marked, one counted otherwise is not: a VARCHAR of
            // length 10 shows as VARCHAR(10 CHAR) in the first case and as VARCHAR(10) in the
            // second.
            stlSnprintf( aText, aSize, ( aInfo->mLengthUnit == SQL_CLU_CHARACTERS ) ? "%s(%lu CHAR)" : "%s(%lu)",
                         aInfo->mTypeName, (stlUInt64)aInfo->mLength );
            return;
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_BINARY:
        case SQL_VARBINARY:
            // These types have no choice of length unit in the text, so the bare number is printed
            // and mLengthUnit is not looked at.
            stlSnprintf( aText, aSize, "%s(%lu)", aInfo->mTypeName, (stlUInt64)aInfo->mLength );
            return;
        case SQL_NUMERIC:
            // The word NUMBER is fixed here and mTypeName is not used, so a numeric column is
            // listed as NUMBER(10,2) whatever name the server gives the type.
            stlSnprintf( aText, aSize, "NUMBER(%d,%d)", sPrecision, sScale );
            return;
        case SQL_DECIMAL:
            // Only a decimal that the server reports with fixed precision and scale has numbers
            // worth showing; for the others the bare word is printed.
            if( aInfo->mFixedPrecScale == 1 )
            {
                stlSnprintf( aText, aSize, "DECIMAL(%d,%d)", sPrecision, sScale );
            }
            else
            {
                stlSnprintf( aText, aSize, "DECIMAL" );
            }
            return;
        case SQL_FLOAT:
            // Two kinds of column share the code SQL_FLOAT and only the type name separates them:
            // NUMBER is printed bare, while another name takes its precision, as in FLOAT(126).
            if( stlStrcmp( aInfo->mTypeName, "NUMBER" ) == 0 )
            {
                stlSnprintf( aText, aSize, "%s", aInfo->mTypeName );
            }
            else
            {
                stlSnprintf( aText, aSize, "%s(%d)", aInfo->mTypeName, sPrecision );
            }
            return;
        case SQL_TYPE_TIME:
            stlSnprintf( aText, aSize, "TIME(%d) WITHOUT TIME ZONE", sPrecision );
            return;
        case SQL_TYPE_TIMESTAMP:
            // A DATE column also arrives with the timestamp code, so the type name must be checked
            // before the timestamp wording is used; otherwise it would be listed as a TIMESTAMP
            // with a precision.
            if( stlStrcmp( aInfo->mTypeName, "DATE" ) == 0 )
            {
                stlSnprintf( aText, aSize, "DATE" );
            }
            else
            {
                stlSnprintf( aText, aSize, "TIMESTAMP(%d) WITHOUT TIME ZONE", sPrecision );
            }
            return;
        case ZTQ_DESC_TYPE_TIME_WITH_TIMEZONE:
            stlSnprintf( aText, aSize, "TIME(%d) WITH TIME ZONE", sPrecision );
            return;
        case ZTQ_DESC_TYPE_TIMESTAMP_WITH_TIMEZONE:
            stlSnprintf( aText, aSize, "TIMESTAMP(%d) WITH TIME ZONE", sPrecision );
            return;
        default:
            break;
    }

    // Reached only by codes the switch left with break, as the other cases return. The table's
    // formats are the only non-literal ones used here.
    for( i = 0; i < STL_ARRAY_SIZE( gZtqDescIntervalFormats ); i++ )
    {
        if( gZtqDescIntervalFormats[i].mConciseType == aInfo->mConciseType )
        {
            if( gZtqDescIntervalFormats[i].mWithFraction == STL_TRUE )
            {
                // The leading precision has a descriptor field of its own, whereas the fraction of
                // the seconds comes in the ordinary precision field; the order of the two
                // arguments follows the order of the %d marks.
                stlSnprintf( aText, aSize, gZtqDescIntervalFormats[i].mFormat,
                             (stlInt32)aInfo->mIntervalPrecision, sPrecision );
            }
            else
            {
                stlSnprintf( aText, aSize, gZtqDescIntervalFormats[i].mFormat,
                             (stlInt32)aInfo->mIntervalPrecision );
            }
            return;
        }
    }

    stlSnprintf( aText, aSize, "%s", aInfo->mTypeName );
}

/* ------------------------------------------------------------ small dictionary reads */

stlStatus ztqGetObjectName( const stlChar      * aQuery,
                            const ztqDictParam * aParams,
                            stlInt32             aParamCount,
                            stlChar            * aName,
                            stlBool            * aFound,
                            stlRegionMem       * aAllocator,
                            stlErrorStack      * aErrorStack )
{
    // One name column is bound to aName. A missing row and a NULL name both give an empty string,
    // but aFound tells them apart: it is true for the NULL name, because a row did come. When the
    // read itself fails, aFound is left untouched.
    ztqDictColumn sColumn;
    SQLLEN        sIndicator = 0;
    stlInt32      sRowKind   = ZTQ_DICT_ROW_NONE;

    sColumn = ztqDictNameColumn( aName, &sIndicator );
    STL_TRY( ztqFetchDictRow( aQuery, aParams, aParamCount, &sColumn, 1, &sRowKind, aAllocator, aErrorStack )
             == STL_SUCCESS );

    // The name is emptied here so that a caller that prints it without testing aFound gets an
    // empty field instead of what the buffer held before.
    if( ( sRowKind == ZTQ_DICT_ROW_NONE ) || ( sIndicator == SQL_NULL_DATA ) )
    {
        aName[0] = '\0';
    }
    *aFound = ( sRowKind != ZTQ_DICT_ROW_NONE ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqGetColumnName( stlInt64        aColumnId,
                            stlChar       * aName,
                            stlBool       * aFound,
                            stlRegionMem  * aAllocator,
                            stlErrorStack * aErrorStack )
{
    // The id is written into the query text, which is harmless for a number; names, which may hold
    // quotes, are passed as parameters by the other reads.
    stlChar sQuery[ZTQ_DESC_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT COLUMN_NAME FROM DEFINITION_SCHEMA.COLUMNS@LOCAL WHERE COLUMN_ID = %ld", aColumnId );

    return ztqGetObjectName( sQuery, NULL, 0, aName, aFound, aAllocator, aErrorStack );
}

stlStatus ztqGetTablespaceName( stlInt64        aSpaceId,
                                stlChar       * aName,
                                stlBool       * aFound,
                                stlRegionMem  * aAllocator,
                                stlErrorStack * aErrorStack )
{
    // The same read as for a column name, by tablespace id. ztqGetIndexInfo uses it to turn the id
    // stored with an index into the name it lists.
    stlChar sQuery[ZTQ_DESC_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TABLESPACE_NAME FROM DEFINITION_SCHEMA.TABLESPACES@LOCAL WHERE TABLESPACE_ID = %ld",
                 aSpaceId );

    return ztqGetObjectName( sQuery, NULL, 0, aName, aFound, aAllocator, aErrorStack );
}

/* The first id of a query, found when a row came. */
static stlStatus ztqGetFirstId( const stlChar      * aQuery,
                                const ztqDictParam * aParams,
                                stlInt32             aParamCount,
                                stlInt64           * aId,
                                stlBool            * aFound,
                                stlRegionMem       * aAllocator,
                                stlErrorStack      * aErrorStack )
{
    // The numeric counterpart of ztqGetObjectName, for reads that go from a name to an id. The
    // value in aId has a meaning only when aFound is true, so callers must test the flag before
    // they use the id.
    ztqDictColumn sColumn;
    SQLLEN        sIndicator = 0;
    stlInt32      sRowKind   = ZTQ_DICT_ROW_NONE;

    sColumn = ztqDictBigintColumn( aId, &sIndicator );
    STL_TRY( ztqFetchDictRow( aQuery, aParams, aParamCount, &sColumn, 1, &sRowKind, aAllocator, aErrorStack )
             == STL_SUCCESS );
    *aFound = ( sRowKind != ZTQ_DICT_ROW_NONE ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqGetSchemaId( const stlChar * aSchemaName,
                          stlInt64      * aId,
                          stlBool       * aFound,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack )
{
    // The name goes in through the parameter marker and is compared as it stands, with no case
    // folding and no quoting here. It must therefore be spelled as the dictionary stores it, which
    // holds for the names the descriptor returns.
    ztqDictParam sParam = ztqDictNameParam( aSchemaName );

    return ztqGetFirstId( "SELECT SCHEMA_ID FROM DEFINITION_SCHEMA.SCHEMATA@LOCAL WHERE SCHEMA_NAME = ?",
                          &sParam, 1, aId, aFound, aAllocator, aErrorStack );
}

stlStatus ztqGetTableId( const stlChar * aTableName,
                         stlInt64        aSchemaId,
                         stlInt64      * aId,
                         stlBool       * aFound,
                         stlRegionMem  * aAllocator,
                         stlErrorStack * aErrorStack )
{
    ztqDictParam sParam = ztqDictNameParam( aTableName );
    stlChar      sQuery[ZTQ_DESC_QUERY_SIZE];

    // A table name is looked up within one schema, so the schema's id has to be known first.
    // Sequences have rows in TABLES too; the type condition keeps a sequence from being taken for
    // a table.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL "
                 "WHERE TABLE_NAME = ? AND SCHEMA_ID = %ld AND TABLE_TYPE <> 'SEQUENCE'", aSchemaId );

    return ztqGetFirstId( sQuery, &sParam, 1, aId, aFound, aAllocator, aErrorStack );
}

stlStatus ztqGetIndexId( const stlChar * aIndexName,
                         stlInt64        aSchemaId,
                         stlInt64      * aId,
                         stlBool       * aFound,
                         stlRegionMem  * aAllocator,
                         stlErrorStack * aErrorStack )
{
    ztqDictParam sParam = ztqDictNameParam( aIndexName );
    stlChar      sQuery[ZTQ_DESC_QUERY_SIZE];

    // Looks in the schema of the index itself, given by SCHEMA_ID; the listing of a table's
    // indexes goes by TABLE_SCHEMA_ID instead, and the two need not be the same.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT INDEX_ID FROM DEFINITION_SCHEMA.INDEXES@LOCAL WHERE INDEX_NAME = ? AND SCHEMA_ID = %ld",
                 aSchemaId );

    return ztqGetFirstId( sQuery, &sParam, 1, aId, aFound, aAllocator, aErrorStack );
}

/* Joins the names of key column ids into aList (8192 bytes); names that do not fit are left out. */
static stlStatus ztqJoinColumnNames( const stlChar * aIdQuery,
                                     stlChar       * aList,
                                     stlRegionMem  * aAllocator,
                                     stlErrorStack * aErrorStack )
{
    // The ids are read in one go and each name is then fetched with a query of its own, so a key
    // of three columns costs four reads. The names keep the order in which aIdQuery returns the
    // ids; the query has to sort them if the order matters.
    stlInt64 * sIds    = NULL;
    stlInt32   sCount  = 0;
    stlInt64   sLength = 0;
    stlInt64   sNameLength;
    stlChar    sName[ZTQ_DICT_NAME_SIZE];
    stlChar    sShown[ZTQ_DICT_SHOWN_NAME_SIZE];
    stlBool    sFound  = STL_FALSE;
    stlInt32   i;

    // Emptied before the first read, so that a query with no ids gives an empty list and a failure
    // at the first step leaves a valid string.
    aList[0] = '\0';

    STL_TRY( ztqFetchDictIds( aIdQuery, NULL, 0, &sIds, &sCount, aAllocator, aErrorStack ) == STL_SUCCESS );

    for( i = 0; i < sCount; i++ )
    {
        STL_TRY( ztqGetColumnName( sIds[i], sName, &sFound, aAllocator, aErrorStack ) == STL_SUCCESS );
        /* measured as shown, so that the listing's escaping never cuts the list */
        ztqEscapeDisplayName( sName, sShown, sizeof( sShown ) );
        sNameLength = (stlInt64)stlStrlen( sShown );
        // The 2 makes room for the comma and leaves a byte to spare before the terminating NUL.
        // With 8192 bytes and 8000 used, a name of 189 bytes still fits, as 8000 + 189 + 2 is
        // 8191; one of 190 does not. The loop stops at the first name that fails this test, even
        // if a later one is shorter, so the list is always an unbroken beginning of the key.
        if( sLength + sNameLength + 2 > ZTQ_DESC_COLUMN_LIST_SIZE - 1 )
        {
            break;
        }
        // The comma goes before every name but the first, so there is none at the end. For C1 and
        // C2 the length runs 2, 3, 5 and the list reads C1,C2.
        if( i > 0 )
        {
            aList[sLength++] = ',';
        }
        stlMemmove( aList + sLength, sShown, sNameLength );
        sLength += sNameLength;
        // Terminated after each name, not once at the end, so the list is a complete string
        // wherever the loop stops.
        aList[sLength] = '\0';
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqGetIndexColumnNameList( stlInt64        aIndexId,
                                     stlChar       * aList,
                                     stlRegionMem  * aAllocator,
                                     stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DESC_QUERY_SIZE];

    // The sort by ordinal position is what makes the list show the key order: an index on (B, A)
    // is listed as B,A whatever order the table has its columns in.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT /*+ INDEX( IKCU, INDEX_KEY_COLUMN_USAGE_UNIQUE_INDEX_SCHEMA_ID_INDEX_ID_ORDINAL_POSITION_INDEX ) */ "
                 "IKCU.COLUMN_ID FROM DEFINITION_SCHEMA.INDEX_KEY_COLUMN_USAGE@LOCAL IKCU "
                 "WHERE IKCU.INDEX_ID = %ld ORDER BY IKCU.ORDINAL_POSITION", aIndexId );

    return ztqJoinColumnNames( sQuery, aList, aAllocator, aErrorStack );
}

stlStatus ztqGetKeyConstColumnNameList( stlInt64        aConstraintId,
                                        stlChar       * aList,
                                        stlRegionMem  * aAllocator,
                                        stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DESC_QUERY_SIZE];

    // Works for primary, unique and foreign keys, whose columns are recorded in KEY_COLUMN_USAGE
    // with a position. For a constraint of another kind use ztqGetCheckConstColumnNameList.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT /*+ INDEX( KCU, KEY_COLUMN_USAGE_UNIQUE_CONSTRAINT_SCHEMA_ID_CONSTRAINT_ID_ORDINAL_POSITION_INDEX ) */ "
                 "KCU.COLUMN_ID FROM DEFINITION_SCHEMA.KEY_COLUMN_USAGE@LOCAL KCU "
                 "WHERE KCU.CONSTRAINT_ID = %ld ORDER BY KCU.ORDINAL_POSITION", aConstraintId );

    return ztqJoinColumnNames( sQuery, aList, aAllocator, aErrorStack );
}

stlStatus ztqGetCheckConstColumnNameList( stlInt64        aConstraintId,
                                          stlChar       * aList,
                                          stlRegionMem  * aAllocator,
                                          stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DESC_QUERY_SIZE];

    // No position is asked for and the query has no ORDER BY, so the names come in whatever order
    // the server returns them.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT CCU.COLUMN_ID FROM DEFINITION_SCHEMA.CHECK_COLUMN_USAGE@LOCAL CCU "
                 "WHERE CCU.CONSTRAINT_ID = %ld", aConstraintId );

    return ztqJoinColumnNames( sQuery, aList, aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ listings */

stlStatus ztqInitDescListing( ztqDescListing            * aListing,
                              const ztqDescListingColumn * aDefs,
                              stlInt32                    aCount,
                              stlBool                     aNewlineAfterPartPage,
                              stlRegionMem              * aAllocator,
                              stlErrorStack             * aErrorStack )
{
    // Sets up a listing from its column definitions. It must run before rows are added, and the
    // region has to outlive the listing, since the columns, their value buffers and the row buffer
    // are all taken from it.
    void     * sAddr = NULL;
    stlInt32   i;

    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)STL_SIZEOF( ztqTargetColumn ) * aCount, &sAddr,
                                aErrorStack ) == STL_SUCCESS );
    aListing->mColumns = (ztqTargetColumn *)sAddr;
    // Fields that are not set in the loop below start at zero.
    stlMemset( sAddr, 0x00, STL_SIZEOF( ztqTargetColumn ) * aCount );

    for( i = 0; i < aCount; i++ )
    {
        ztqTargetColumn * sColumn = &aListing->mColumns[i];

        STL_IGNORE( stlStrncpy( sColumn->mName, aDefs[i].mName, STL_SIZEOF( sColumn->mName ) ) );
        // The star takes the width at print time; the minus sign pads on the right for a
        // left-aligned column, and without it the padding goes in front.
        STL_IGNORE( stlStrncpy( sColumn->mFormat, ( aDefs[i].mAlign == ZTQ_ALIGN_LEFT ) ? "%-*s" : "%*s",
                                STL_SIZEOF( sColumn->mFormat ) ) );
        sColumn->mAlign      = aDefs[i].mAlign;
        // Every value is handed over as finished text, type descriptions and TRUE or FALSE
        // included, so all columns are character columns to the row printer.
        sColumn->mSqlType    = SQL_CHAR;
        sColumn->mBufferSize = aDefs[i].mBufferSize;
        STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)aDefs[i].mBufferSize, &sAddr, aErrorStack )
                 == STL_SUCCESS );
        sColumn->mValueBuf = (stlChar *)sAddr;
        // An empty string to start with, so that a column nothing was written to can still be
        // measured and printed.
        sColumn->mValueBuf[0] = '\0';
    }

    aListing->mColumnCount          = aCount;
    aListing->mRows                 = 0;
    aListing->mNewlineAfterPartPage = aNewlineAfterPartPage;

    // Comes last because it is given the finished column array. The page size is read here once:
    // the listing's pages are as long as PAGESIZE is at this moment.
    STL_TRY( ztqAllocRowBuffer( &aListing->mRowBuffer, aCount, gZtqPageSize, aListing->mColumns, aAllocator,
                                aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus ztqPrintDescPage( ztqDescListing * aListing,
                                   stlBool          aNewline,
                                   stlRegionMem   * aAllocator,
                                   stlErrorStack  * aErrorStack )
{
    stlInt32 r;

    // Each page repeats the header, so a long listing stays readable page by page.
    ztqPrintTableHeader( aListing->mRowBuffer, aListing->mColumns );
    for( r = 0; r < aListing->mRows; r++ )
    {
        STL_TRY( ztqPrintRowString( aListing->mRowBuffer, aListing->mColumns, r, aAllocator, aErrorStack )
                 == STL_SUCCESS );
    }
    if( aNewline == STL_TRUE )
    {
        STL_IGNORE( ztqPrintf( "\n" ) );
    }
    ztqSetInitRowStringLen( aListing->mRowBuffer, aListing->mColumns );
    // The count is also the place of the next row in the row buffer, so it returns to zero only
    // after all the rows of the page have been printed. If printing a row fails, the count stays
    // as it was.
    aListing->mRows = 0;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Takes the values now in the columns' buffers as one row. The buffers are free again afterwards,
// so the caller fills the same ones for the next row; a page is printed as soon as it is full.
stlStatus ztqAddDescRow( ztqDescListing * aListing, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    stlChar  sShown[ZTQ_DESC_COLUMN_LIST_SIZE];
    stlInt32 i;

    for( i = 0; i < aListing->mColumnCount; i++ )
    {
        /* every value comes from the server; text already shown escaped holds no control character */
        ztqEscapeDisplayName( aListing->mColumns[i].mValueBuf, sShown,
                              (stlSize)STL_MIN( aListing->mColumns[i].mBufferSize, (stlInt64)sizeof( sShown ) ) );
        stlStrcpy( aListing->mColumns[i].mValueBuf, sShown );
        // The length is taken after escaping, because the escaped text is what the row is made of.
        aListing->mColumns[i].mIndicator = (SQLLEN)stlStrlen( aListing->mColumns[i].mValueBuf );
    }
    STL_TRY( ztqMakeRowString( aListing->mRowBuffer, aListing->mRows, aListing->mColumns, STL_TRUE, aErrorStack )
             == STL_SUCCESS );
    aListing->mRows++;

    // With a page of 20 rows, the 20th row prints the page and the 21st starts a new one. A
    // listing of 45 rows thus prints two pages here and leaves 5 rows for ztqEndDescListing.
    if( aListing->mRows == aListing->mRowBuffer->mRowCapacity )
    {
        STL_TRY( ztqPrintDescPage( aListing, STL_TRUE, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqEndDescListing( ztqDescListing * aListing, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    // Needed after the last row, or the rows of an unfilled page would never appear. When the
    // count is an exact multiple of the page size nothing is left, and no second header is
    // printed.
    if( aListing->mRows > 0 )
    {
        STL_TRY( ztqPrintDescPage( aListing, aListing->mNewlineAfterPartPage, aAllocator, aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* ------------------------------------------------------------ DESC */

static const ztqDescListingColumn gZtqDescColumnListing[] =
{
    { "COLUMN_NAME", ZTQ_DICT_SHOWN_NAME_SIZE, ZTQ_ALIGN_LEFT },
    { "TYPE",        ZTQ_DESC_TYPE_TEXT_SIZE,  ZTQ_ALIGN_LEFT },
    { "IS_NULLABLE", ZTQ_DICT_SHOWN_NAME_SIZE, ZTQ_ALIGN_LEFT },
};

// The order is fixed by ztqFillIndexRow, which writes the values by position; moving a line here
// means changing the numbers there.
static const ztqDescListingColumn gZtqDescIndexListing[] =
{
    { "INDEX_NAME",      ZTQ_DICT_SHOWN_NAME_SIZE,  ZTQ_ALIGN_LEFT },
    { "TABLESPACE_NAME", ZTQ_DICT_SHOWN_NAME_SIZE,  ZTQ_ALIGN_LEFT },
    { "INDEX_TYPE",      ZTQ_DICT_SHOWN_NAME_SIZE,  ZTQ_ALIGN_LEFT },
    { "IS_UNIQUE",       ZTQ_DICT_SHOWN_NAME_SIZE,  ZTQ_ALIGN_LEFT },
    { "COLUMNS",         ZTQ_DESC_COLUMN_LIST_SIZE, ZTQ_ALIGN_LEFT },
};

// Filled by position in ztqFillConstraintRow. COLUMNS has the size that ztqJoinColumnNames
// measures against, so a list it builds fits.
static const ztqDescListingColumn gZtqDescConstraintListing[] =
{
    { "CONSTRAINT_NAME",  ZTQ_DICT_SHOWN_NAME_SIZE,  ZTQ_ALIGN_LEFT },
    { "CONSTRAINT_TYPE",  ZTQ_DICT_SHOWN_NAME_SIZE,  ZTQ_ALIGN_LEFT },
    { "ASSOCIATED_INDEX", ZTQ_DICT_SHOWN_NAME_SIZE,  ZTQ_ALIGN_LEFT },
    { "COLUMNS",          ZTQ_DESC_COLUMN_LIST_SIZE, ZTQ_ALIGN_LEFT },
};

/* Reads one column's type fields from its implementation row descriptor record. */
static stlStatus ztqReadDescTypeInfo( SQLHDESC          aIrd,
                                      SQLSMALLINT       aRecord,
                                      ztqDescTypeInfo * aInfo,
                                      SQLSMALLINT     * aNullable,
                                      stlErrorStack   * aErrorStack )
{
    // The same record is reused for column after column. Clearing it keeps a value of the previous
    // column from showing through where the driver writes a field only in part or not at all.
    stlMemset( aInfo, 0x00, STL_SIZEOF( *aInfo ) );
    *aNullable = 0;

    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_CONCISE_TYPE, &aInfo->mConciseType, 0, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_TYPE_NAME, aInfo->mTypeName,
                                 STL_SIZEOF( aInfo->mTypeName ), NULL, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_FIXED_PREC_SCALE, &aInfo->mFixedPrecScale, 0, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_PRECISION, &aInfo->mPrecision, 0, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_SCALE, &aInfo->mScale, 0, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_LENGTH, &aInfo->mLength, 0, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_DATETIME_INTERVAL_PRECISION, &aInfo->mIntervalPrecision,
                                 0, NULL, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_NULLABLE, aNullable, 0, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( aIrd, aRecord, SQL_DESC_CHAR_LENGTH_UNITS, &aInfo->mLengthUnit, 0, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    // Ends the type name even if the driver filled the whole buffer, because it is compared and
    // printed as a string later.
    aInfo->mTypeName[STL_SIZEOF( aInfo->mTypeName ) - 1] = '\0';

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Lists the columns of the prepared statement's result. */
static stlStatus ztqPrintDescColumns( SQLHSTMT        aStmt,
                                      stlChar       * aOutSchema,
                                      stlChar       * aOutTable,
                                      stlRegionMem  * aAllocator,
                                      stlErrorStack * aErrorStack )
{
    // The statement has to be prepared already, as the column count and the row descriptor belong
    // to its result. aOutSchema and aOutTable need ZTQ_DICT_NAME_SIZE bytes each and are set
    // before the first row is listed.
    ztqDescListing  sListing;
    ztqDescTypeInfo sInfo;
    SQLHDESC        sIrd     = NULL;
    SQLSMALLINT     sCount   = 0;
    SQLSMALLINT     sNullable;
    SQLSMALLINT     i;

    STL_TRY( ztqInitDescListing( &sListing, gZtqDescColumnListing, STL_ARRAY_SIZE( gZtqDescColumnListing ),
                                 STL_TRUE, aAllocator, aErrorStack ) == STL_SUCCESS );

    STL_TRY( ztqSQLNumResultCols( aStmt, &sCount, aErrorStack ) == STL_SUCCESS );
    // The descriptor belongs to the statement and goes away with it, so it is not freed here and
    // must not be used after the statement is.
    STL_TRY( ztqSQLGetStmtAttr( aStmt, SQL_ATTR_IMP_ROW_DESC, &sIrd, 0, NULL, aErrorStack ) == STL_SUCCESS );
    // The first column is enough for the names, because the query selects all columns of a single
    // table. They tell which schema the server chose when the user gave none.
    STL_TRY( ztqSQLGetDescField( sIrd, 1, SQL_DESC_SCHEMA_NAME, aOutSchema, ZTQ_DICT_NAME_SIZE, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLGetDescField( sIrd, 1, SQL_DESC_TABLE_NAME, aOutTable, ZTQ_DICT_NAME_SIZE, NULL,
                                 aErrorStack ) == STL_SUCCESS );
    aOutSchema[ZTQ_DICT_NAME_SIZE - 1] = '\0';
    aOutTable[ZTQ_DICT_NAME_SIZE - 1]  = '\0';

    // Descriptor records of result columns are counted from 1; record 0 is the bookmark in ODBC.
    for( i = 1; i <= sCount; i++ )
    {
        // Only ZTQ_DICT_NAME_SIZE bytes are offered for the raw label, although the buffer has the
        // size for shown names: the rest is for the growth when ztqAddDescRow escapes it.
        STL_TRY( ztqSQLGetDescField( sIrd, i, SQL_DESC_LABEL, sListing.mColumns[0].mValueBuf, ZTQ_DICT_NAME_SIZE,
                                     NULL, aErrorStack ) == STL_SUCCESS );
        sListing.mColumns[0].mValueBuf[ZTQ_DICT_NAME_SIZE - 1] = '\0';
        STL_TRY( ztqReadDescTypeInfo( sIrd, i, &sInfo, &sNullable, aErrorStack ) == STL_SUCCESS );
        ztqMakeDescTypeText( &sInfo, sListing.mColumns[1].mValueBuf, ZTQ_DESC_TYPE_TEXT_SIZE );
        // Any value but 0 counts as nullable, so a column whose nullability the driver reports as
        // unknown is listed as TRUE as well.
        STL_IGNORE( stlStrncpy( sListing.mColumns[2].mValueBuf, ( sNullable != 0 ) ? "TRUE" : "FALSE",
                                ZTQ_DICT_NAME_SIZE ) );
        STL_TRY( ztqAddDescRow( &sListing, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( ztqEndDescListing( &sListing, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqPrintTableDesc( const stlChar * aSchemaName,
                             const stlChar * aTableName,
                             stlChar       * aOutSchema,
                             stlChar       * aOutTable,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    // The names are put between double quotes in the query, so a quote inside a name has to be
    // doubled: A"B becomes "A""B". The buffers are larger than a plain name to take the doubled
    // form.
    stlChar   sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar   sTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar   sQuery[ZTQ_DESC_QUERY_SIZE];
    SQLHSTMT  sStmt  = NULL;
    SQLRETURN sRet   = SQL_ERROR;
    stlInt32  sState = 0;

    // Set to empty strings at once, so that the caller has valid strings even when a later step
    // fails.
    aOutSchema[0] = '\0';
    aOutTable[0]  = '\0';

    STL_IGNORE( stlStrncpy( sTable, aTableName, ZTQ_DICT_NAME_SIZE ) );
    ztqDoubleQuotes( sTable, sizeof( sTable ), '"' );
    if( aSchemaName != NULL )
    {
        STL_IGNORE( stlStrncpy( sSchema, aSchemaName, ZTQ_DICT_NAME_SIZE ) );
        ztqDoubleQuotes( sSchema, sizeof( sSchema ), '"' );
        // The condition 1 = 0 is never true, so the query has a result with the table's columns
        // but no rows.
        stlSnprintf( sQuery, sizeof( sQuery ), "SELECT * FROM \"%s\".\"%s\"@LOCAL WHERE 1 = 0", sSchema, sTable );
    }
    else
    {
        // Without a schema the name is left to the server to resolve; the descriptor says
        // afterwards where the table was found.
        stlSnprintf( sQuery, sizeof( sQuery ), "SELECT * FROM \"%s\"@LOCAL WHERE 1 = 0", sTable );
    }

    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sStmt, aErrorStack )
             == STL_SUCCESS );
    // From here on the failure path has a statement handle to free.
    sState = 1;

    // Two results are checked: the call's own status for a failure in the tool, and sRet for the
    // server's answer to the query, which is printed from the statement before the handle is
    // freed.
    STL_TRY( ztqDescPrepare( sStmt, (SQLCHAR *)sQuery, SQL_NTS, &sRet, aAllocator, aErrorStack ) == STL_SUCCESS );
    if( sRet != SQL_SUCCESS )
    {
        /* the server's own words (no such table, no privilege) are the answer */
        ztqPrintError( sStmt, SQL_HANDLE_STMT );
        // Goes to the failure return with the handle still marked as open, so it is freed there.
        // No error is pushed here, as the message is already on the screen.
        STL_TRY( STL_FALSE );
    }

    STL_TRY( ztqPrintDescColumns( sStmt, aOutSchema, aOutTable, aAllocator, aErrorStack ) == STL_SUCCESS );

    // Cleared before the free and not after it: should the free fail, the failure path must not
    // free the same handle a second time.
    sState = 0;
    STL_TRY( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    if( sState == 1 )
    {
        STL_IGNORE( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) );
    }

    return STL_FAILURE;
}

stlStatus ztqGetIndexInfo( stlInt64        aIndexId,
                           stlChar       * aName,
                           stlChar       * aSpaceName,
                           stlChar       * aType,
                           stlChar       * aUnique,
                           stlBool       * aFound,
                           stlRegionMem  * aAllocator,
                           stlErrorStack * aErrorStack )
{
    ztqDictColumn sColumns[4];
    SQLLEN        sIndicators[4];
    stlInt64      sSpaceId   = 0;
    stlInt32      sRowKind   = ZTQ_DICT_ROW_NONE;
    stlBool       sSpaceFound = STL_FALSE;
    stlChar       sQuery[ZTQ_DESC_QUERY_SIZE];

    // Stays empty when the index is not found or its tablespace has no row.
    aSpaceName[0] = '\0';
    sColumns[0] = ztqDictNameColumn( aName, &sIndicators[0] );
    sColumns[1] = ztqDictBigintColumn( &sSpaceId, &sIndicators[1] );
    sColumns[2] = ztqDictNameColumn( aType, &sIndicators[2] );
    sColumns[3] = ztqDictNameColumn( aUnique, &sIndicators[3] );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT INDEX_NAME, TABLESPACE_ID, INDEX_TYPE, IS_UNIQUE "
                 "FROM DEFINITION_SCHEMA.INDEXES@LOCAL WHERE INDEX_ID = %ld", aIndexId );
    STL_TRY( ztqFetchDictRow( sQuery, NULL, 0, sColumns, 4, &sRowKind, aAllocator, aErrorStack ) == STL_SUCCESS );
    *aFound = ( sRowKind != ZTQ_DICT_ROW_NONE ) ? STL_TRUE : STL_FALSE;

    // The index row holds only the tablespace's id, so the name takes a second read, which makes
    // sense only if the first one brought a row.
    if( *aFound == STL_TRUE )
    {
        STL_TRY( ztqGetTablespaceName( sSpaceId, aSpaceName, &sSpaceFound, aAllocator, aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqGetConstraintInfo( stlInt64        aConstraintId,
                                stlChar       * aName,
                                stlChar       * aType,
                                stlBool       * aIsKey,
                                stlChar       * aIndexName,
                                stlBool       * aFound,
                                stlRegionMem  * aAllocator,
                                stlErrorStack * aErrorStack )
{
    ztqDictColumn sColumns[3];
    SQLLEN        sIndicators[3];
    stlInt64      sIndexId   = 0;
    stlInt32      sRowKind   = ZTQ_DICT_ROW_NONE;
    stlBool       sIndexFound = STL_FALSE;
    stlChar       sQuery[ZTQ_DESC_QUERY_SIZE];

    // The index name and the key flag get their defaults before the read, since a constraint
    // without an index, or one not found, leaves them at that.
    aIndexName[0] = '\0';
    *aIsKey = STL_FALSE;
    sColumns[0] = ztqDictNameColumn( aName, &sIndicators[0] );
    sColumns[1] = ztqDictNameColumn( aType, &sIndicators[1] );
    sColumns[2] = ztqDictBigintColumn( &sIndexId, &sIndicators[2] );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, ASSOCIATED_INDEX_ID "
                 "FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL WHERE CONSTRAINT_ID = %ld", aConstraintId );
    STL_TRY( ztqFetchDictRow( sQuery, NULL, 0, sColumns, 3, &sRowKind, aAllocator, aErrorStack ) == STL_SUCCESS );
    *aFound = ( sRowKind != ZTQ_DICT_ROW_NONE ) ? STL_TRUE : STL_FALSE;
    // Leaves with success when no row came. This has to stand before the type and the indicator
    // are looked at, because both are filled only by a row.
    STL_TRY_THROW( *aFound == STL_TRUE, RAMP_FINISH );

    *aIsKey = ( ( stlStrncmp( aType, "PRIMARY", 7 ) == 0 ) ||
                ( stlStrncmp( aType, "FOREIGN", 7 ) == 0 ) ||
                ( stlStrncmp( aType, "UNIQUE", 6 ) == 0 ) ) ? STL_TRUE : STL_FALSE;

    // A constraint need not have an index. The NULL shows only in the indicator, as sIndexId would
    // still be the 0 it started with, and looking that up could name the wrong index.
    if( sIndicators[2] != SQL_NULL_DATA )
    {
        stlSnprintf( sQuery, sizeof( sQuery ),
                     "SELECT INDEX_NAME FROM DEFINITION_SCHEMA.INDEXES@LOCAL WHERE INDEX_ID = %ld", sIndexId );
        STL_TRY( ztqGetObjectName( sQuery, NULL, 0, aIndexName, &sIndexFound, aAllocator, aErrorStack )
                 == STL_SUCCESS );
    }

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Fills the listing's value buffers with the row of one id. */
typedef stlStatus (*ztqDescRowFunc)( stlInt64         aId,
                                     ztqDescListing * aListing,
                                     stlRegionMem   * aAllocator,
                                     stlErrorStack  * aErrorStack );

/* Lists one row per id of aIdQuery; no id prints nothing. */
static stlStatus ztqListDescIds( const stlChar              * aIdQuery,
                                 const ztqDescListingColumn * aDefs,
                                 stlInt32                     aDefCount,
                                 stlBool                      aNewlineAfterPartPage,
                                 ztqDescRowFunc               aRowFunc,
                                 stlRegionMem               * aAllocator,
                                 stlErrorStack              * aErrorStack )
{
    ztqDescListing   sListing;
    stlInt64       * sIds   = NULL;
    stlInt32         sCount = 0;
    stlInt32         i;

    // All ids are collected before the first row is built, so the row functions can run their own
    // dictionary queries one after another.
    STL_TRY( ztqFetchDictIds( aIdQuery, NULL, 0, &sIds, &sCount, aAllocator, aErrorStack ) == STL_SUCCESS );
    // Jumps past the listing's setup, so a table without indexes, say, gets neither a header nor a
    // blank line.
    STL_TRY_THROW( sCount > 0, RAMP_FINISH );

    STL_TRY( ztqInitDescListing( &sListing, aDefs, aDefCount, aNewlineAfterPartPage, aAllocator, aErrorStack )
             == STL_SUCCESS );
    // Filling and adding alternate on the same value buffers: the row must be added before the
    // next id overwrites them.
    for( i = 0; i < sCount; i++ )
    {
        STL_TRY( aRowFunc( sIds[i], &sListing, aAllocator, aErrorStack ) == STL_SUCCESS );
        STL_TRY( ztqAddDescRow( &sListing, aAllocator, aErrorStack ) == STL_SUCCESS );
    }
    STL_TRY( ztqEndDescListing( &sListing, aAllocator, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus ztqFillIndexRow( stlInt64         aIndexId,
                                  ztqDescListing * aListing,
                                  stlRegionMem   * aAllocator,
                                  stlErrorStack  * aErrorStack )
{
    stlBool sFound = STL_FALSE;

    // The positions are those of gZtqDescIndexListing: name, tablespace, type, uniqueness. The
    // name list goes into position 4 with a separate read.
    STL_TRY( ztqGetIndexInfo( aIndexId, aListing->mColumns[0].mValueBuf, aListing->mColumns[1].mValueBuf,
                              aListing->mColumns[2].mValueBuf, aListing->mColumns[3].mValueBuf, &sFound,
                              aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqGetIndexColumnNameList( aIndexId, aListing->mColumns[4].mValueBuf, aAllocator, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus ztqFillConstraintRow( stlInt64         aConstraintId,
                                       ztqDescListing * aListing,
                                       stlRegionMem   * aAllocator,
                                       stlErrorStack  * aErrorStack )
{
    stlBool sFound = STL_FALSE;
    stlBool sIsKey = STL_FALSE;

    STL_TRY( ztqGetConstraintInfo( aConstraintId, aListing->mColumns[0].mValueBuf, aListing->mColumns[1].mValueBuf,
                                   &sIsKey, aListing->mColumns[2].mValueBuf, &sFound, aAllocator, aErrorStack )
             == STL_SUCCESS );
    // The two kinds keep their columns in different dictionary tables. A PRIMARY KEY is looked up
    // in KEY_COLUMN_USAGE, in key order, and a CHECK in CHECK_COLUMN_USAGE; asking the wrong one
    // would bring no columns of this constraint.
    if( sIsKey == STL_TRUE )
    {
        STL_TRY( ztqGetKeyConstColumnNameList( aConstraintId, aListing->mColumns[3].mValueBuf, aAllocator,
                                               aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( ztqGetCheckConstColumnNameList( aConstraintId, aListing->mColumns[3].mValueBuf, aAllocator,
                                                 aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqPrintIndexInfo( stlInt64        aSchemaId,
                             stlInt64        aTableId,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DESC_QUERY_SIZE];

    // Selects by the table's schema and id, so indexes that live in another schema than their
    // table are listed too. There is no ORDER BY; the rows appear as the server delivers them.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT /*+ INDEX( IDX, INDEXES_PRIMARY_KEY_INDEX ) */ IDX.INDEX_ID "
                 "FROM DEFINITION_SCHEMA.INDEXES@LOCAL IDX "
                 "WHERE IDX.TABLE_SCHEMA_ID = %ld AND IDX.TABLE_ID = %ld", aSchemaId, aTableId );

    return ztqListDescIds( sQuery, gZtqDescIndexListing, STL_ARRAY_SIZE( gZtqDescIndexListing ), STL_TRUE,
                           ztqFillIndexRow, aAllocator, aErrorStack );
}

stlStatus ztqPrintConstraintInfo( stlInt64        aSchemaId,
                                  stlInt64        aTableId,
                                  stlRegionMem  * aAllocator,
                                  stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DESC_QUERY_SIZE];

    // Takes the constraints through the ids of the table they are on, again without a fixed order.
    // The table's indexes are printed before this listing.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT /*+ INDEX( TCON, TABLE_CONSTRAINTS_PRIMARY_KEY_INDEX ) */ TCON.CONSTRAINT_ID "
                 "FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS@LOCAL TCON "
                 "WHERE TCON.TABLE_SCHEMA_ID = %ld AND TCON.TABLE_ID = %ld", aSchemaId, aTableId );

    /* a last page that is not full ends the command without a blank line */
    return ztqListDescIds( sQuery, gZtqDescConstraintListing, STL_ARRAY_SIZE( gZtqDescConstraintListing ),
                           STL_FALSE, ztqFillConstraintRow, aAllocator, aErrorStack );
}

stlStatus ztqExecuteTableDesc( ztqIdentifier * aList, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    // The list has one part, or two when a schema is given, and the table is the last. It is kept
    // for the error message, which names the table as it came from the command.
    const ztqIdentifier * sTablePart = ( aList->mNext != NULL ) ? aList->mNext : aList;
    stlChar               sSchema[ZTQ_DICT_NAME_SIZE];
    stlChar               sTable[ZTQ_DICT_NAME_SIZE];
    stlChar               sOutSchema[ZTQ_DICT_NAME_SIZE];
    stlChar               sOutTable[ZTQ_DICT_NAME_SIZE];
    stlInt64              sSchemaId = 0;
    stlInt64              sTableId  = 0;
    stlBool               sFound    = STL_FALSE;
    stlBool               sQualified = STL_FALSE;

    STL_TRY( ztqGetQualifiedName( aList, sSchema, sTable, &sQualified, aErrorStack ) == STL_SUCCESS );

    // NULL instead of a schema makes the query leave the schema out. This call prints the column
    // listing and brings back the resolved names, which the rest of the method uses in place of
    // sSchema and sTable.
    STL_TRY( ztqPrintTableDesc( ( sQualified == STL_TRUE ) ? sSchema : NULL, sTable, sOutSchema, sOutTable,
                                aAllocator, aErrorStack ) == STL_SUCCESS );

    // For these two schemas the command ends successfully after the columns, without a search for
    // indexes and constraints.
    STL_TRY_THROW( ( stlStrcmp( sOutSchema, "FIXED_TABLE_SCHEMA" ) != 0 ) &&
                   ( stlStrcmp( sOutSchema, "PERFORMANCE_VIEW_SCHEMA" ) != 0 ), RAMP_FINISH );

    // Goes by sOutSchema because sSchema holds a usable name only for a qualified table. The id is
    // needed first, as the table lookup is confined to one schema.
    STL_TRY( ztqGetSchemaId( sOutSchema, &sSchemaId, &sFound, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sFound == STL_TRUE, RAMP_ERR_NOT_EXIST );
    STL_TRY( ztqGetTableId( sOutTable, sSchemaId, &sTableId, &sFound, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sFound == STL_TRUE, RAMP_ERR_NOT_EXIST );

    STL_TRY( ztqPrintIndexInfo( sSchemaId, sTableId, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintConstraintInfo( sSchemaId, sTableId, aAllocator, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_EXIST )
    {
        // Reached when the server described the table but the dictionary has no row for its schema
        // or for the table in it. The column listing is already on the screen by then, and the
        // error follows it.
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_TABLE_NOT_EXIST, NULL, aErrorStack,
                      sTablePart->mIdentifier );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// The handler trusts the dispatcher to call it only with a tree of type ztqCmdDescTree; the cast
// is not checked. The command text is not needed, as the parsed identifiers hold all that is used.
ZTQ_DECLARE_CMD_FUNC( ztqCmdDesc )
{
    (void)aCmdStr;

    return ztqExecuteTableDesc( ( (ztqCmdDescTree *)aCmdTree )->mIdentifierList, aAllocator, aErrorStack );
}
