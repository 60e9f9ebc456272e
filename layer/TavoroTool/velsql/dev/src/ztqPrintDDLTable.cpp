/*
 * ztqPrintDDLTable.cpp: CREATE TABLE of a base table, with its columns,
 * sharding clause and physical attributes, and the \ddl_table command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqDisplay.h>
#include <ztqPrintDDL.h>

#include <dtlDataType.h>
#include <dtlErrorCode.h>

// Limit for the query texts built here. ztqBuildCreateTable has the longest, so check that one
// first when adding columns or joins: stlSnprintf stops at this size, and a cut query would not
// parse.
#define ZTQ_DDL_TABLE_QUERY_SIZE  4096

/* How CREATE TABLE spells a column type, by data-type id. */
typedef enum ztqDdlTypeShape
{
    // Must stay zero: a type id with no row in gZtqDdlTypeFormats gets a zero-filled entry, which
    // then reads as unprintable instead of passing for a type that has a spelling.
    ZTQ_DDL_TYPE_UNPRINTABLE = 0,
    ZTQ_DDL_TYPE_NAME,              /* the name alone */
    ZTQ_DDL_TYPE_FLOAT,             /* name( precision ) */
    ZTQ_DDL_TYPE_NUMBER,            /* name, or name( precision, scale ) */
    ZTQ_DDL_TYPE_STRING,            /* name( length unit ) */
    ZTQ_DDL_TYPE_BINARY,            /* name( length ) */
    ZTQ_DDL_TYPE_DATETIME,          /* its format with the fractional-second precision */
    ZTQ_DDL_TYPE_INTERVAL           /* by interval kind */
} ztqDdlTypeShape;

// How one type is spelled; mFormat matters for ZTQ_DDL_TYPE_DATETIME alone and is NULL for the
// other shapes.
typedef struct ztqDdlTypeFormat
{
    ztqDdlTypeShape   mShape;
    const stlChar   * mFormat;      /* the datetime types' format */
} ztqDdlTypeFormat;

// Indexed straight by type id, so the rows must stand in the numeric order of the DTL_TYPE_
// constants; a row in the wrong place would shift the shapes of the types after it. Each datetime
// format holds one %ld for the fractional-second precision: 6 gives TIMESTAMP( 6 ) WITHOUT TIME
// ZONE.
static const ztqDdlTypeFormat gZtqDdlTypeFormats[DTL_TYPE_MAX] =
{
    /* DTL_TYPE_BOOLEAN */                  { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_NATIVE_SMALLINT */          { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_NATIVE_INTEGER */           { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_NATIVE_BIGINT */            { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_NATIVE_REAL */              { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_NATIVE_DOUBLE */            { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_FLOAT */                    { ZTQ_DDL_TYPE_FLOAT,       NULL },
    /* DTL_TYPE_NUMBER */                   { ZTQ_DDL_TYPE_NUMBER,      NULL },
    /* DTL_TYPE_DECIMAL */                  { ZTQ_DDL_TYPE_UNPRINTABLE, NULL },
    /* DTL_TYPE_CHAR */                     { ZTQ_DDL_TYPE_STRING,      NULL },
    /* DTL_TYPE_VARCHAR */                  { ZTQ_DDL_TYPE_STRING,      NULL },
    /* DTL_TYPE_LONGVARCHAR */              { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_CLOB */                     { ZTQ_DDL_TYPE_UNPRINTABLE, NULL },
    /* DTL_TYPE_BINARY */                   { ZTQ_DDL_TYPE_BINARY,      NULL },
    /* DTL_TYPE_VARBINARY */                { ZTQ_DDL_TYPE_BINARY,      NULL },
    /* DTL_TYPE_LONGVARBINARY */            { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_BLOB */                     { ZTQ_DDL_TYPE_UNPRINTABLE, NULL },
    /* DTL_TYPE_DATE */                     { ZTQ_DDL_TYPE_NAME,        NULL },
    /* DTL_TYPE_TIME */                     { ZTQ_DDL_TYPE_DATETIME,    " TIME( %ld ) WITHOUT TIME ZONE" },
    /* DTL_TYPE_TIMESTAMP */                { ZTQ_DDL_TYPE_DATETIME,    " TIMESTAMP( %ld ) WITHOUT TIME ZONE" },
    /* DTL_TYPE_TIME_WITH_TIME_ZONE */      { ZTQ_DDL_TYPE_DATETIME,    " TIME( %ld ) WITH TIME ZONE" },
    /* DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE */ { ZTQ_DDL_TYPE_DATETIME,    " TIMESTAMP( %ld ) WITH TIME ZONE" },
    /* DTL_TYPE_INTERVAL_YEAR_TO_MONTH */   { ZTQ_DDL_TYPE_INTERVAL,    NULL },
    /* DTL_TYPE_INTERVAL_DAY_TO_SECOND */   { ZTQ_DDL_TYPE_INTERVAL,    NULL },
    /* DTL_TYPE_ROWID */                    { ZTQ_DDL_TYPE_NAME,        NULL },
};

/* Interval kinds 1..13: the format and whether it takes the fractional-second precision. */
typedef struct ztqDdlIntervalFormat
{
    const stlChar * mFormat;
    // Must agree with the count of %ld in mFormat: true for two, false for one. With two and a
    // false flag, the append would read an argument that was not passed.
    stlBool         mWithFraction;
} ztqDdlIntervalFormat;

// Row n holds kind n + 1. Kind 6 with leading precision 2 and fraction 6 takes row 5 and gives
// INTERVAL SECOND( 2, 6 ); kind 7 takes row 6 and gives INTERVAL YEAR( 2 ) TO MONTH, its fraction
// unused.
static const ztqDdlIntervalFormat gZtqDdlIntervalFormats[] =
{
    { " INTERVAL YEAR( %ld )",                      STL_FALSE },
    { " INTERVAL MONTH( %ld )",                     STL_FALSE },
    { " INTERVAL DAY( %ld )",                       STL_FALSE },
    { " INTERVAL HOUR( %ld )",                      STL_FALSE },
    { " INTERVAL MINUTE( %ld )",                    STL_FALSE },
    { " INTERVAL SECOND( %ld, %ld )",               STL_TRUE  },
    { " INTERVAL YEAR( %ld ) TO MONTH",             STL_FALSE },
    { " INTERVAL DAY( %ld ) TO HOUR",               STL_FALSE },
    { " INTERVAL DAY( %ld ) TO MINUTE",             STL_FALSE },
    { " INTERVAL DAY( %ld ) TO SECOND( %ld )",      STL_TRUE  },
    { " INTERVAL HOUR( %ld ) TO MINUTE",            STL_FALSE },
    { " INTERVAL HOUR( %ld ) TO SECOND( %ld )",     STL_TRUE  },
    { " INTERVAL MINUTE( %ld ) TO SECOND( %ld )",   STL_TRUE  },
};

/* NUMBER without precision and scale keeps this scale in the dictionary. */
#define ZTQ_DDL_NUMBER_NO_SCALE  ( -2147483647L - 1 )

/*
 * A table CREATE TABLE cannot spell: its names and the first column whose
 * type has no spelling, the names doubled.
 */
typedef struct ztqDdlUnspellable
{
    // The caller clears this before the build; ztqAppendColumnRow sets it together with mColumn
    // and mTypeId, which hold nothing useful until then. mSchema and mTable are filled earlier,
    // once the table's row is fetched.
    stlBool  mFound;
    stlChar  mSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar  mTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar  mColumn[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlInt64 mTypeId;
} ztqDdlUnspellable;

/* The values of one column row. */
typedef struct ztqDdlColumnRow
{
    // Doubled in place by the row callback, hence the size for a quoted name.
    stlChar   mName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlInt64  mTypeId;
    // From here to mLeading, the type's shape decides which values count: unit and length for
    // strings, length for binaries, precision for FLOAT, precision and scale for NUMBER, fraction
    // for datetimes, and kind, leading precision and sometimes fraction for intervals.
    stlInt64  mLengthUnit;
    stlInt64  mLength;
    stlInt64  mPrecision;
    stlInt64  mScale;
    stlInt64  mFraction;
    stlInt64  mIntervalKind;
    stlInt64  mLeading;
    stlChar * mDefault;             /* the long-text buffer */
    stlChar   mIdentity[ZTQ_DICT_NAME_SIZE];
    stlChar   mGeneration[ZTQ_DICT_NAME_SIZE];
    stlInt64  mStart;
    stlInt64  mIncrement;
    stlInt64  mMaximum;
    stlInt64  mMinimum;
    stlChar   mCycle[ZTQ_DICT_NAME_SIZE];
    stlInt64  mCache;
    // One per SELECT column, in the same order. The callback reads just the one of the default;
    // for the type and identity values, the shape and mIdentity decide what is used.
    SQLLEN    mIndicators[18];
    stlInt32  mCount;               /* columns printed so far */
    ztqDdlBuffer      * mBuffer;
    // Shared with the caller, which decides what a column without a spelling means for the table.
    ztqDdlUnspellable * mUnspellable;
} ztqDdlColumnRow;

// Position of COLUMN_DEFAULT in the SELECT list of ztqAppendTableColumns and in its sColumns; a
// column added ahead of it there must move this number too.
#define ZTQ_DDL_DEFAULT_INDICATOR  9

/* The name of a type id as the errors and comments show it: the number when it has no name. */
static void ztqGetDdlTypeText( stlInt64 aTypeId, stlChar * aText, stlSize aSize )
{
    // The id indexes dtlDataTypeName, so both ends are checked first; an id of -1 comes out as the
    // text -1.
    if( ( aTypeId >= 0 ) && ( aTypeId < DTL_TYPE_MAX ) )
    {
        stlSnprintf( aText, aSize, "%s", dtlDataTypeName[aTypeId] );
    }
    else
    {
        stlSnprintf( aText, aSize, "%ld", aTypeId );
    }
}

// Picks the spelling by the type's shape and appends it with a leading blank, right behind the
// quoted column name. On failure this call has appended nothing, because the unit and interval
// checks come ahead of their appends, and it pushes one error naming the column and the type.
// ztqPrintPassCreateTable counts on there being one.
stlStatus ztqAppendColumnType( ztqDdlBuffer  * aBuffer,
                               const stlChar * aColumnName,
                               stlInt64        aTypeId,
                               stlInt64        aLengthUnit,
                               stlInt64        aLength,
                               stlInt64        aPrecision,
                               stlInt64        aScale,
                               stlInt64        aFraction,
                               stlInt64        aIntervalKind,
                               stlInt64        aLeading,
                               stlErrorStack * aErrorStack )
{
    const ztqDdlIntervalFormat * sInterval = NULL;
    // Stays unprintable for an id outside the table, which sends it to the default branch of the
    // switch.
    ztqDdlTypeShape              sShape    = ZTQ_DDL_TYPE_UNPRINTABLE;
    stlChar                      sTypeText[64];
    // Room for a name that escaping makes up to four times as long. sColumnText adds 16 for the
    // word column, a blank, two quotes and the end mark, which take 10.
    stlChar                      sShown[4 * ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar                      sColumnText[4 * ZTQ_DICT_QUOTED_NAME_SIZE + 16];

    if( ( aTypeId >= 0 ) && ( aTypeId < DTL_TYPE_MAX ) )
    {
        sShape = gZtqDdlTypeFormats[aTypeId].mShape;
    }

    switch( sShape )
    {
        case ZTQ_DDL_TYPE_NAME:
            ztqDdlAppend( aBuffer, " %s", dtlDataTypeName[aTypeId] );
            break;
        case ZTQ_DDL_TYPE_FLOAT:
        case ZTQ_DDL_TYPE_BINARY:
            // The two shapes share the one-number form but not the number: FLOAT takes the
            // precision, a binary its length, so a VARBINARY of length 20 gets ( 20 ).
            ztqDdlAppend( aBuffer, " %s( %ld )", dtlDataTypeName[aTypeId],
                          ( sShape == ZTQ_DDL_TYPE_FLOAT ) ? aPrecision : aLength );
            break;
        case ZTQ_DDL_TYPE_NUMBER:
            // A scale of -2147483648 stands for NUMBER with neither precision nor scale, so the
            // bare name is printed; precision 10 and scale 2 print as ( 10, 2 ).
            if( aScale == ZTQ_DDL_NUMBER_NO_SCALE )
            {
                ztqDdlAppend( aBuffer, " %s", dtlDataTypeName[aTypeId] );
            }
            else
            {
                ztqDdlAppend( aBuffer, " %s( %ld, %ld )", dtlDataTypeName[aTypeId], aPrecision, aScale );
            }
            break;
        case ZTQ_DDL_TYPE_STRING:
            // The unit indexes gDtlLengthUnitString, so a value outside it is refused before the
            // lookup.
            STL_TRY_THROW( ( aLengthUnit >= 0 ) && ( aLengthUnit < DTL_STRING_LENGTH_UNIT_MAX ),
                           RAMP_ERR_UNPRINTABLE );
            ztqDdlAppend( aBuffer, " %s( %ld %s )", dtlDataTypeName[aTypeId], aLength,
                          gDtlLengthUnitString[aLengthUnit] );
            break;
        case ZTQ_DDL_TYPE_DATETIME:
            // The format comes from the type table and is given one number, so a datetime row
            // there may have neither a NULL format nor a second %ld.
            ztqDdlAppend( aBuffer, gZtqDdlTypeFormats[aTypeId].mFormat, aFraction );
            break;
        case ZTQ_DDL_TYPE_INTERVAL:
            // Kinds count from 1 and the array from 0: 1 to 13 pass and become 0 to 12. The cast
            // keeps the comparison signed.
            STL_TRY_THROW( ( aIntervalKind >= 1 ) &&
                           ( aIntervalKind <= (stlInt64)STL_ARRAY_SIZE( gZtqDdlIntervalFormats ) ),
                           RAMP_ERR_UNPRINTABLE );
            sInterval = &gZtqDdlIntervalFormats[aIntervalKind - 1];
            if( sInterval->mWithFraction == STL_TRUE )
            {
                ztqDdlAppend( aBuffer, sInterval->mFormat, aLeading, aFraction );
            }
            else
            {
                ztqDdlAppend( aBuffer, sInterval->mFormat, aLeading );
            }
            break;
        default:
            STL_THROW( RAMP_ERR_UNPRINTABLE );
            break;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_UNPRINTABLE )
    {
        /* say which column stops the statement, not that the table is unknown */
        ztqGetDdlTypeText( aTypeId, sTypeText, sizeof( sTypeText ) );
        // The name comes from ztqAppendColumnRow with its quotes doubled; escaping works on a
        // copy, so the caller's name stays as it was.
        ztqEscapeDisplayName( aColumnName, sShown, sizeof( sShown ) );
        stlSnprintf( sColumnText, sizeof( sColumnText ), "column \"%s\"", sShown );
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_SUPPORTED_TYPE, sColumnText, aErrorStack, sTypeText );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Row callback of ztqAppendTableColumns: writes one column as name, type, default and identity
// clause into the DDL buffer. It can fail in two ways: a type with no spelling fills mUnspellable,
// a cut default does not, and ztqPrintPassCreateTable passes over a table for the first kind only.
static stlStatus ztqAppendColumnRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                     stlErrorStack * aErrorStack )
{
    ztqDdlColumnRow * sRow    = (ztqDdlColumnRow *)aContext;
    ztqDdlBuffer    * sBuffer = sRow->mBuffer;

    (void)aStop;

    // A return other than SQL_SUCCESS can mean that a value was cut to fit its buffer. The default
    // is the one long text in the row, so its indicator is the one put to the check.
    if( aFetchReturn != SQL_SUCCESS )
    {
        STL_TRY( ztqDdlLongTextCut( sRow->mIndicators[ZTQ_DDL_DEFAULT_INDICATOR], aErrorStack ) == STL_SUCCESS );
    }

    // Done before any use: the name in the statement, the one in the error and the one kept in
    // mUnspellable all have the doubled form.
    ztqDoubleQuotes( sRow->mName, sizeof( sRow->mName ), '"' );
    // The first column follows the opening bracket and later ones start with a comma, so none
    // trails after the last.
    ztqDdlAppend( sBuffer, ( sRow->mCount == 0 ) ? "\n        \"%s\"" : "\n      , \"%s\"", sRow->mName );
    STL_TRY_THROW( ztqAppendColumnType( sBuffer, sRow->mName, sRow->mTypeId, sRow->mLengthUnit, sRow->mLength,
                                        sRow->mPrecision, sRow->mScale, sRow->mFraction, sRow->mIntervalKind,
                                        sRow->mLeading, aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_UNSPELLABLE );

    // NULL means the column has no default, and the buffer is then not to be read.
    if( sRow->mIndicators[ZTQ_DDL_DEFAULT_INDICATOR] != SQL_NULL_DATA )
    {
        ztqDdlAppend( sBuffer, "\n            %s ", sRow->mDefault );
    }

    // The query turns IS_IDENTITY into YES or NO, so the identity values are used only for a
    // column that has them.
    if( stlStrcmp( sRow->mIdentity, "YES" ) == 0 )
    {
        ztqDdlAppend( sBuffer,
                      "\n            GENERATED %s AS IDENTITY \n            ( \n                START WITH %ld "
                      "\n                INCREMENT BY %ld \n                MAXVALUE %ld \n                MINVALUE %ld ",
                      sRow->mGeneration, sRow->mStart, sRow->mIncrement, sRow->mMaximum, sRow->mMinimum );
        ztqDdlAppend( sBuffer, ( sRow->mCycle[0] == 'Y' ) ? "\n                CYCLE " : "\n                NO CYCLE " );
        // A cache size below 2 is written as NO CACHE; 20 gives CACHE 20. Both branches close the
        // bracket opened after AS IDENTITY.
        if( sRow->mCache >= 2 )
        {
            ztqDdlAppend( sBuffer, "\n                CACHE %ld \n            ) ", sRow->mCache );
        }
        else
        {
            ztqDdlAppend( sBuffer, "\n                NO CACHE \n            ) " );
        }
    }

    // Raised last, as the choice between bracket and comma above needs the number of columns
    // before this one.
    sRow->mCount++;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_UNSPELLABLE )
    {
        // Records what stopped the table before the failure reaches the caller; the name is
        // already doubled, as mSchema and mTable are.
        sRow->mUnspellable->mFound  = STL_TRUE;
        sRow->mUnspellable->mTypeId = sRow->mTypeId;
        stlStrncpy( sRow->mUnspellable->mColumn, sRow->mName, sizeof( sRow->mUnspellable->mColumn ) );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* Appends every column of the table, the long-text buffer taken from the region for the defaults. */
static stlStatus ztqAppendTableColumns( stlInt64            aTableId,
                                        ztqDdlBuffer      * aBuffer,
                                        ztqDdlUnspellable * aUnspellable,
                                        stlRegionMem      * aAllocator,
                                        stlErrorStack     * aErrorStack )
{
    // Set on the region before the long-text buffer is taken from it; keep it ahead of
    // stlAllocRegionMem.
    stlRegionMarkGuard sGuard( aAllocator, STL_FALSE );
    ztqDdlColumnRow    sRow;
    ztqDictColumn      sColumns[18];
    stlChar            sQuery[ZTQ_DDL_TABLE_QUERY_SIZE];
    void             * sAddr = NULL;

    // gZtqDdlSize is both the size taken here and the size bound for column 9. The two must stay
    // equal: a larger bound would let the fetch write past the buffer.
    STL_TRY( stlAllocRegionMem( aAllocator, gZtqDdlSize, &sAddr, aErrorStack ) == STL_SUCCESS );
    sRow.mDefault = (stlChar *)sAddr;
    sRow.mCount   = 0;
    sRow.mBuffer  = aBuffer;
    sRow.mUnspellable = aUnspellable;

    // The bindings follow the SELECT list by position, from 0 for COLUMN_NAME to 17 for
    // IDENTITY_CACHE_SIZE. A new column needs its place in both, larger sColumns and mIndicators
    // arrays, and a higher count in the ztqRunDictQuery call.
    sColumns[0]  = ztqDictNameColumn( sRow.mName, &sRow.mIndicators[0] );
    sColumns[1]  = ztqDictBigintColumn( &sRow.mTypeId, &sRow.mIndicators[1] );
    sColumns[2]  = ztqDictBigintColumn( &sRow.mLengthUnit, &sRow.mIndicators[2] );
    sColumns[3]  = ztqDictBigintColumn( &sRow.mLength, &sRow.mIndicators[3] );
    sColumns[4]  = ztqDictBigintColumn( &sRow.mPrecision, &sRow.mIndicators[4] );
    sColumns[5]  = ztqDictBigintColumn( &sRow.mScale, &sRow.mIndicators[5] );
    sColumns[6]  = ztqDictBigintColumn( &sRow.mFraction, &sRow.mIndicators[6] );
    sColumns[7]  = ztqDictBigintColumn( &sRow.mIntervalKind, &sRow.mIndicators[7] );
    sColumns[8]  = ztqDictBigintColumn( &sRow.mLeading, &sRow.mIndicators[8] );
    sColumns[9]  = ztqDictTextColumn( sRow.mDefault, gZtqDdlSize, &sRow.mIndicators[9] );
    sColumns[10] = ztqDictNameColumn( sRow.mIdentity, &sRow.mIndicators[10] );
    sColumns[11] = ztqDictNameColumn( sRow.mGeneration, &sRow.mIndicators[11] );
    sColumns[12] = ztqDictBigintColumn( &sRow.mStart, &sRow.mIndicators[12] );
    sColumns[13] = ztqDictBigintColumn( &sRow.mIncrement, &sRow.mIndicators[13] );
    sColumns[14] = ztqDictBigintColumn( &sRow.mMaximum, &sRow.mIndicators[14] );
    sColumns[15] = ztqDictBigintColumn( &sRow.mMinimum, &sRow.mIndicators[15] );
    sColumns[16] = ztqDictNameColumn( sRow.mCycle, &sRow.mIndicators[16] );
    sColumns[17] = ztqDictBigintColumn( &sRow.mCache, &sRow.mIndicators[17] );

    // Columns marked unused are left out and the rest come in physical order, which is the order
    // they are printed in. The CASE expressions turn booleans into short text for the callback to
    // compare, with an unknown value falling to NO or N.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT COL.COLUMN_NAME, DTD.DATA_TYPE_ID, DTD.STRING_LENGTH_UNIT_ID, "
                 "DTD.CHARACTER_MAXIMUM_LENGTH, DTD.NUMERIC_PRECISION, DTD.NUMERIC_SCALE, "
                 "DTD.DATETIME_PRECISION, DTD.INTERVAL_TYPE_ID, DTD.INTERVAL_PRECISION, "
                 "RTRIM( COL.COLUMN_DEFAULT ), "
                 "CAST( CASE WHEN COL.IS_IDENTITY = TRUE THEN 'YES' ELSE 'NO' END AS VARCHAR(3 OCTETS) ), "
                 "COL.IDENTITY_GENERATION, COL.IDENTITY_START, COL.IDENTITY_INCREMENT, "
                 "COL.IDENTITY_MAXIMUM, COL.IDENTITY_MINIMUM, "
                 "CAST( CASE WHEN COL.IDENTITY_CYCLE = TRUE THEN 'Y' ELSE 'N' END AS VARCHAR(1 OCTETS) ), "
                 "COL.IDENTITY_CACHE_SIZE "
                 "FROM DEFINITION_SCHEMA.COLUMNS@LOCAL COL "
                 "JOIN DEFINITION_SCHEMA.DATA_TYPE_DESCRIPTOR@LOCAL DTD ON DTD.DTD_IDENTIFIER = COL.DTD_IDENTIFIER "
                 "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = COL.TABLE_ID "
                 "WHERE COL.TABLE_ID = %ld AND COL.IS_UNUSED = FALSE "
                 "ORDER BY COL.PHYSICAL_ORDINAL_POSITION", aTableId );

    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 18, ztqAppendColumnRow, &sRow, STL_FALSE, aAllocator,
                              aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* ------------------------------------------------------------ sharding */

typedef struct ztqDdlShardRows
{
    ztqDdlBuffer * mBuffer;
    stlChar        mPlacement[ZTQ_DICT_NAME_SIZE];
    // Holds a key column's name while the SHARDING BY list is read, and a shard's name afterwards.
    stlChar        mShardName[ZTQ_DICT_QUOTED_NAME_SIZE];
    // Set by ztqPrintShardValues, as mValueWords is; ztqPrintShardGroups leaves both unset, so its
    // callbacks must not read them.
    stlChar      * mValue;          /* long text */
    stlChar        mGroupName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlInt64       mShardCount;
    stlInt64       mGroupId;
    // Reused from index 0 by each query in turn; in the shard query, index 2 belongs to the value
    // string.
    SQLLEN         mIndicators[4];
    // Rows printed in the current list. It is set to 0 before each query so that the first row
    // opens the clause and later ones start with a comma.
    stlInt32       mCount;
    stlBool        mDone;           /* AT CLUSTER WIDE ends the placement */
    // Compared as text too: HASH adds the shard count and brings in the key list of
    // ztqPrintShardGroups, CLONED adds its own keyword.
    const stlChar * mKind;          /* LIST, RANGE or HASH; CLONED for a cloned table */
    const stlChar * mValueWords;    /* VALUES IN or VALUES LESS THAN */
} ztqDdlShardRows;

// Leaves the bracket open after each key; ztqAppendShardKeys closes it once the rows are through.
// Keys C1 and C2 of a hash table with 24 shards end up as SHARDING BY HASH ( "C1" , "C2" ) SHARD
// COUNT 24.
static stlStatus ztqAppendShardKey( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                    stlErrorStack * aErrorStack )
{
    ztqDdlShardRows * sRows = (ztqDdlShardRows *)aContext;

    (void)aFetchReturn;
    (void)aStop;
    (void)aErrorStack;

    ztqDoubleQuotes( sRows->mShardName, sizeof( sRows->mShardName ), '"' );
    if( sRows->mCount == 0 )
    {
        ztqDdlAppend( sRows->mBuffer, "\n    SHARDING BY %s \n    ( \n        \"%s\" ", sRows->mKind,
                      sRows->mShardName );
    }
    else
    {
        ztqDdlAppend( sRows->mBuffer, "\n      , \"%s\" ", sRows->mShardName );
    }
    sRows->mCount++;

    return STL_SUCCESS;
}

/* The SHARDING BY key list; the hash printer adds SHARD COUNT. */
static stlStatus ztqAppendShardKeys( stlInt64          aTableId,
                                     ztqDdlShardRows * aRows,
                                     stlRegionMem    * aAllocator,
                                     stlErrorStack   * aErrorStack )
{
    ztqDictColumn sColumns[2];
    stlChar       sQuery[ZTQ_DDL_TABLE_QUERY_SIZE];
    // Three places hang on this flag and must agree: the extra SELECT column, the number of bound
    // columns and the SHARD COUNT line.
    stlBool       sHash = ( stlStrcmp( aRows->mKind, "HASH" ) == 0 ) ? STL_TRUE : STL_FALSE;

    aRows->mCount = 0;
    aRows->mShardCount = 0;
    sColumns[0] = ztqDictNameColumn( aRows->mShardName, &aRows->mIndicators[0] );
    sColumns[1] = ztqDictBigintColumn( &aRows->mShardCount, &aRows->mIndicators[1] );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT COL.COLUMN_NAME%s "
                 "FROM DEFINITION_SCHEMA.SHARD_KEY_COLUMN_USAGE@LOCAL SKCU "
                 "JOIN DEFINITION_SCHEMA.TABLES@LOCAL TAB ON TAB.TABLE_ID = SKCU.TABLE_ID "
                 "JOIN DEFINITION_SCHEMA.COLUMNS@LOCAL COL ON COL.COLUMN_ID = SKCU.COLUMN_ID "
                 "WHERE SKCU.TABLE_ID = %ld ORDER BY SKCU.ORDINAL_POSITION",
                 ( sHash == STL_TRUE ) ? ", TAB.SHARD_COUNT" : "", aTableId );
    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, ( sHash == STL_TRUE ) ? 2 : 1, ztqAppendShardKey, aRows,
                              STL_FALSE, aAllocator, aErrorStack ) == STL_SUCCESS );

    // Without key rows the bracket was not opened, so nothing is closed either.
    if( aRows->mCount > 0 )
    {
        if( sHash == STL_TRUE )
        {
            // The count is the table's and the same in each key row, so the value left from the
            // last row serves.
            ztqDdlAppend( aRows->mBuffer, "\n    ) \n    SHARD COUNT %ld ", aRows->mShardCount );
        }
        else
        {
            ztqDdlAppend( aRows->mBuffer, "\n    ) " );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Row callback for list and range shards. The placement is the table's and repeats in each row:
// cluster wide, it is written once ahead of the first shard and the groups are left out; otherwise
// each shard names its own, as in SHARD "S1" VALUES LESS THAN ( 10 ) AT CLUSTER GROUP "G1" for a
// value string of ( 10 ).
static stlStatus ztqAppendValueShard( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                      stlErrorStack * aErrorStack )
{
    ztqDdlShardRows * sRows = (ztqDdlShardRows *)aContext;

    (void)aStop;

    if( aFetchReturn != SQL_SUCCESS )
    {
        // Index 2 is VALUE_STRING, the one long text of this query; a shortened value list would
        // no longer describe the shard.
        STL_TRY( ztqDdlLongTextCut( sRows->mIndicators[2], aErrorStack ) == STL_SUCCESS );
    }

    // The two names are doubled but the value string is not: it goes out as SQL text, and doubling
    // quotes in it would change its meaning.
    ztqDoubleQuotes( sRows->mShardName, sizeof( sRows->mShardName ), '"' );
    ztqDoubleQuotes( sRows->mGroupName, sizeof( sRows->mGroupName ), '"' );
    if( stlStrcmp( sRows->mPlacement, "AT CLUSTER WIDE" ) == 0 )
    {
        ztqDdlAppend( sRows->mBuffer,
                      ( sRows->mCount == 0 ) ? "\n    AT CLUSTER WIDE \n        SHARD \"%s\" %s %s "
                                             : "\n      , SHARD \"%s\" %s %s ",
                      sRows->mShardName, sRows->mValueWords, sRows->mValue );
    }
    else
    {
        ztqDdlAppend( sRows->mBuffer,
                      ( sRows->mCount == 0 ) ? "\n        SHARD \"%s\" %s %s AT CLUSTER GROUP \"%s\" "
                                             : "\n      , SHARD \"%s\" %s %s AT CLUSTER GROUP \"%s\" ",
                      sRows->mShardName, sRows->mValueWords, sRows->mValue, sRows->mGroupName );
    }
    sRows->mCount++;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The list and range printers: key columns, then each shard with its values. */
static stlStatus ztqPrintShardValues( stlInt64        aTableId,
                                      const stlChar * aKind,
                                      const stlChar * aShardTable,
                                      const stlChar * aValueWords,
                                      ztqDdlBuffer  * aBuffer,
                                      stlRegionMem  * aAllocator,
                                      stlErrorStack * aErrorStack )
{
    stlRegionMarkGuard sGuard( aAllocator, STL_FALSE );
    ztqDdlShardRows    sRows;
    ztqDictColumn      sColumns[4];
    stlChar            sQuery[ZTQ_DDL_TABLE_QUERY_SIZE];
    void             * sAddr = NULL;

    // mKind has to be set before ztqAppendShardKeys, which prints it and compares it with HASH.
    sRows.mBuffer     = aBuffer;
    sRows.mKind       = aKind;
    sRows.mValueWords = aValueWords;
    STL_TRY( ztqAppendShardKeys( aTableId, &sRows, aAllocator, aErrorStack ) == STL_SUCCESS );

    STL_TRY( stlAllocRegionMem( aAllocator, gZtqDdlSize, &sAddr, aErrorStack ) == STL_SUCCESS );
    sRows.mValue = (stlChar *)sAddr;
    // Two key columns leave the count at 2; without this reset the first shard would start with a
    // comma and, cluster wide, the placement line would be missing.
    sRows.mCount = 0;
    sColumns[0] = ztqDictNameColumn( sRows.mPlacement, &sRows.mIndicators[0] );
    sColumns[1] = ztqDictNameColumn( sRows.mShardName, &sRows.mIndicators[1] );
    sColumns[2] = ztqDictTextColumn( sRows.mValue, gZtqDdlSize, &sRows.mIndicators[2] );
    sColumns[3] = ztqDictNameColumn( sRows.mGroupName, &sRows.mIndicators[3] );

    // aShardTable becomes a table name in the SQL, so callers pass a literal: SHARD_RANGE or
    // SHARD_LIST. The shards are printed in SHARD_NO order.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TAB.SHARD_PLACEMENT, SHD.SHARD_NAME, SHD.VALUE_STRING, CGRP.GROUP_NAME "
                 "FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                 "JOIN DEFINITION_SCHEMA.%s@LOCAL SHD ON SHD.TABLE_ID = TAB.TABLE_ID "
                 "JOIN DEFINITION_SCHEMA.CLUSTER_GROUP@LOCAL CGRP ON CGRP.GROUP_ID = SHD.GROUP_ID "
                 "WHERE TAB.TABLE_ID = %ld ORDER BY SHD.SHARD_NO", aShardTable, aTableId );
    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 4, ztqAppendValueShard, &sRows, STL_FALSE, aAllocator,
                              aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Row callback for the cluster groups of hash and cloned tables. Cluster wide, the first row says
// it all and aStop is set, as further rows would repeat the line. Otherwise the rows make a list:
// groups G1 and G2 of a cloned table give CLONED AT CLUSTER GROUP "G1" , "G2".
static stlStatus ztqAppendGroupPlacement( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                          stlErrorStack * aErrorStack )
{
    ztqDdlShardRows * sRows   = (ztqDdlShardRows *)aContext;
    stlBool           sCloned = ( stlStrcmp( sRows->mKind, "CLONED" ) == 0 ) ? STL_TRUE : STL_FALSE;

    (void)aFetchReturn;
    (void)aErrorStack;

    if( stlStrcmp( sRows->mPlacement, "AT CLUSTER WIDE" ) == 0 )
    {
        ztqDdlAppend( sRows->mBuffer, ( sCloned == STL_TRUE ) ? "\n    CLONED \n    AT CLUSTER WIDE "
                                                              : "\n    AT CLUSTER WIDE " );
        *aStop = STL_TRUE;
    }
    else
    {
        ztqDoubleQuotes( sRows->mGroupName, sizeof( sRows->mGroupName ), '"' );
        if( sRows->mCount == 0 )
        {
            ztqDdlAppend( sRows->mBuffer, ( sCloned == STL_TRUE ) ? "\n    CLONED \n    AT CLUSTER GROUP \n        \"%s\" "
                                                                  : "\n    AT CLUSTER GROUP \n        \"%s\" ",
                          sRows->mGroupName );
        }
        else
        {
            ztqDdlAppend( sRows->mBuffer, "\n      , \"%s\" ", sRows->mGroupName );
        }
    }
    sRows->mCount++;

    return STL_SUCCESS;
}

/* The hash and cloned printers: (hash) key columns, then the cluster groups. */
static stlStatus ztqPrintShardGroups( stlInt64        aTableId,
                                      const stlChar * aKind,
                                      const stlChar * aMapTable,
                                      ztqDdlBuffer  * aBuffer,
                                      stlRegionMem  * aAllocator,
                                      stlErrorStack * aErrorStack )
{
    ztqDdlShardRows sRows;
    ztqDictColumn   sColumns[3];
    stlChar         sQuery[ZTQ_DDL_TABLE_QUERY_SIZE];

    sRows.mBuffer = aBuffer;
    sRows.mKind   = aKind;
    // A cloned table has no shard keys to print, so it goes straight to the groups.
    if( stlStrcmp( aKind, "HASH" ) == 0 )
    {
        STL_TRY( ztqAppendShardKeys( aTableId, &sRows, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    // For hash this drops the count of key columns; for a cloned table, which skipped
    // ztqAppendShardKeys, it is the first value the count gets.
    sRows.mCount = 0;
    sColumns[0] = ztqDictNameColumn( sRows.mPlacement, &sRows.mIndicators[0] );
    sColumns[1] = ztqDictBigintColumn( &sRows.mGroupId, &sRows.mIndicators[1] );
    sColumns[2] = ztqDictNameColumn( sRows.mGroupName, &sRows.mIndicators[2] );

    // Several map rows can lead to the same group; DISTINCT makes them one, so that no group is
    // listed twice. GROUP_ID is selected for the sort, since with DISTINCT the sort column has to
    // be in the list. The callback does not print it.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT DISTINCT TAB.SHARD_PLACEMENT, CGRP.GROUP_ID, CGRP.GROUP_NAME "
                 "FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                 "JOIN DEFINITION_SCHEMA.%s@LOCAL MAP ON MAP.TABLE_ID = TAB.TABLE_ID "
                 "JOIN DEFINITION_SCHEMA.CLUSTER_GROUP@LOCAL CGRP ON CGRP.GROUP_ID = MAP.GROUP_ID "
                 "WHERE TAB.TABLE_ID = %ld ORDER BY CGRP.GROUP_ID", aMapTable, aTableId );
    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 3, ztqAppendGroupPlacement, &sRows, STL_FALSE,
                              aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintShardClone )
{
    return ztqPrintShardGroups( aId, "CLONED", "TABLE_MEMBER_MAP", aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintShardHash )
{
    return ztqPrintShardGroups( aId, "HASH", "SHARD_HASH", aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintShardRange )
{
    return ztqPrintShardValues( aId, "RANGE", "SHARD_RANGE", "VALUES LESS THAN", aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintShardList )
{
    return ztqPrintShardValues( aId, "LIST", "SHARD_LIST", "VALUES IN", aBuffer, aAllocator, aErrorStack );
}

// mStrategy is the full text found in SHARDING_STRATEGY, not the shorter word the printer puts in
// the statement: HASH SHARDING here, HASH there.
typedef struct ztqDdlShardPrinter
{
    const stlChar * mStrategy;
    ztqDdlPrinterFunc mPrinter;
} ztqDdlShardPrinter;

// Compared for an exact match, and the texts differ, so at most one printer runs for a table. A
// new strategy needs a row here.
static const ztqDdlShardPrinter gZtqDdlShardPrinters[] =
{
    { "CLONED",         ztqPrintShardClone },
    { "HASH SHARDING",  ztqPrintShardHash  },
    { "RANGE SHARDING", ztqPrintShardRange },
    { "LIST SHARDING",  ztqPrintShardList  },
};

/* ------------------------------------------------------------ CREATE TABLE */

/* CREATE TABLE of aId; a column type it cannot spell fails it, with aUnspellable telling which. */
static stlStatus ztqBuildCreateTable( stlInt64            aId,
                                      ztqDdlBuffer      * aBuffer,
                                      ztqDdlUnspellable * aUnspellable,
                                      stlRegionMem      * aAllocator,
                                      stlErrorStack     * aErrorStack )
{
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sTable[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSpace[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sStrategy[ZTQ_DICT_NAME_SIZE];
    stlChar       sPhysicalType[ZTQ_DICT_NAME_SIZE];
    // 0 to 3 are PCTFREE, PCTUSED, INITRANS and MAXTRANS; 4 to 7 are the initial, next, minimum
    // and maximum storage sizes.
    stlInt64      sNumbers[8];
    SQLLEN        sIndicators[14];
    ztqDictColumn sColumns[14];
    stlChar       sQuery[ZTQ_DDL_TABLE_QUERY_SIZE];
    stlBool       sSharded;
    stlInt32      i;

    stlChar * const sNames[] = { sOwner, sSchema, sTable, sSpace };

    // Fills places 0 to 3; strategy and physical type take 4 and 5, and the loop puts the eight
    // numbers in 6 to 13, which makes up the 14 columns of the SELECT list.
    ztqBindDdlNames( sNames, 4, sColumns, sIndicators );
    sColumns[4] = ztqDictNameColumn( sStrategy, &sIndicators[4] );
    sColumns[5] = ztqDictNameColumn( sPhysicalType, &sIndicators[5] );
    for( i = 0; i < 8; i++ )
    {
        sColumns[6 + i] = ztqDictBigintColumn( &sNumbers[i], &sIndicators[6 + i] );
    }

    // The strategy comes out as NULL for built-in schemas other than PUBLIC, which keeps the
    // sharding clause off their tables. Physical attributes are read across the cluster: ids are
    // joined within one member, then the rows are grouped by schema and table name with MAX, so
    // several members yield one PHY row per table, which is joined by name as well. Extent counts
    // are multiplied by the tablespace's extent size: 4 extents of 65536 print as INITIAL 262144.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, TAB.TABLE_NAME, SPC.TABLESPACE_NAME, "
                 "CASE WHEN SCH.IS_BUILTIN = FALSE OR SCH.SCHEMA_NAME = 'PUBLIC' "
                 "THEN TAB.SHARDING_STRATEGY ELSE NULL END, "
                 "PHY.TABLE_TYPE, PHY.PCTFREE, PHY.PCTUSED, PHY.INITRANS, PHY.MAXTRANS, "
                 "PHY.INITIAL_EXTENTS * XSPC.EXTSIZE, PHY.NEXT_EXTENTS * XSPC.EXTSIZE, "
                 "PHY.MIN_EXTENTS * XSPC.EXTSIZE, PHY.MAX_EXTENTS * XSPC.EXTSIZE "
                 "FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = TAB.SCHEMA_ID "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = TAB.OWNER_ID "
                 "JOIN DEFINITION_SCHEMA.TABLESPACES@LOCAL SPC ON SPC.TABLESPACE_ID = TAB.TABLESPACE_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$TABLESPACE@LOCAL XSPC ON XSPC.ID = TAB.TABLESPACE_ID "
                 "JOIN ( SELECT GSCH.SCHEMA_NAME, GTAB.TABLE_NAME, MAX( XTC.TABLE_TYPE ) AS TABLE_TYPE, "
                 "MAX( XTC.PCTFREE ) AS PCTFREE, MAX( XTC.PCTUSED ) AS PCTUSED, "
                 "MAX( XTC.INITRANS ) AS INITRANS, MAX( XTC.MAXTRANS ) AS MAXTRANS, "
                 "MAX( XSEG.INITIAL_EXTENTS ) AS INITIAL_EXTENTS, MAX( XSEG.NEXT_EXTENTS ) AS NEXT_EXTENTS, "
                 "MAX( XSEG.MIN_EXTENTS ) AS MIN_EXTENTS, MAX( XSEG.MAX_EXTENTS ) AS MAX_EXTENTS "
                 "FROM DEFINITION_SCHEMA.SCHEMATA@GLOBAL[IGNORE_INACTIVE_MEMBER] GSCH "
                 "JOIN DEFINITION_SCHEMA.TABLES@GLOBAL[IGNORE_INACTIVE_MEMBER] GTAB "
                 "ON GTAB.CLUSTER_MEMBER_ID = GSCH.CLUSTER_MEMBER_ID AND GTAB.SCHEMA_ID = GSCH.SCHEMA_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$TABLE_CACHE@GLOBAL[IGNORE_INACTIVE_MEMBER] XTC "
                 "ON XTC.CLUSTER_MEMBER_ID = GTAB.CLUSTER_MEMBER_ID AND XTC.PHYSICAL_ID = GTAB.PHYSICAL_ID "
                 "JOIN FIXED_TABLE_SCHEMA.X$SEGMENT@GLOBAL[IGNORE_INACTIVE_MEMBER] XSEG "
                 "ON XSEG.CLUSTER_MEMBER_ID = GTAB.CLUSTER_MEMBER_ID AND XSEG.PHYSICAL_ID = GTAB.PHYSICAL_ID "
                 "GROUP BY GSCH.SCHEMA_NAME, GTAB.TABLE_NAME ) PHY "
                 "ON PHY.SCHEMA_NAME = SCH.SCHEMA_NAME AND PHY.TABLE_NAME = TAB.TABLE_NAME "
                 "WHERE TAB.TABLE_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 14, aAllocator, aErrorStack ) == STL_SUCCESS );

    ztqDoubleDdlNames( sNames, 4 );
    // Copied before the columns are printed, since a failure there returns at once and
    // ztqPrintPassCreateTable still has to name the table.
    stlStrncpy( aUnspellable->mSchema, sSchema, sizeof( aUnspellable->mSchema ) );
    stlStrncpy( aUnspellable->mTable, sTable, sizeof( aUnspellable->mTable ) );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nCREATE TABLE \"%s\".\"%s\" \n    ( ", sSchema, sTable );

    // On failure the statement is left half built in the buffer, and ztqFinishPrintDDL is not
    // reached for it.
    STL_TRY( ztqAppendTableColumns( aId, aBuffer, aUnspellable, aAllocator, aErrorStack ) == STL_SUCCESS );
    ztqDdlAppend( aBuffer, "\n    ) " );

    // The indicator is asked, not sStrategy, whose content says nothing when the value is NULL.
    sSharded = ( sIndicators[4] != SQL_NULL_DATA ) ? STL_TRUE : STL_FALSE;
    if( sSharded == STL_TRUE )
    {
        for( i = 0; i < STL_ARRAY_SIZE( gZtqDdlShardPrinters ); i++ )
        {
            if( stlStrcmp( sStrategy, gZtqDdlShardPrinters[i].mStrategy ) == 0 )
            {
                STL_TRY( gZtqDdlShardPrinters[i].mPrinter( aId, aBuffer, aAllocator, aErrorStack )
                         == STL_SUCCESS );
                break;
            }
        }
    }

    // A columnar table gets its own option in place of the lines from PCTFREE to MAXTRANS; the
    // storage clause and the tablespace follow in both cases.
    if( stlStrcmp( sPhysicalType, "HEAP_COLUMNAR" ) == 0 )
    {
        ztqDdlAppend( aBuffer, "\n    WITH COLUMNAR OPTIONS " );
    }
    else
    {
        ztqDdlAppend( aBuffer, "\n    PCTFREE  %ld \n    PCTUSED  %ld \n    INITRANS %ld \n    MAXTRANS %ld ",
                      sNumbers[0], sNumbers[1], sNumbers[2], sNumbers[3] );
    }
    ztqDdlAppend( aBuffer,
                  "\n    STORAGE \n    ( \n        INITIAL %ld \n        NEXT    %ld \n        MINSIZE %ld "
                  "\n        MAXSIZE %ld \n    ) ",
                  sNumbers[4], sNumbers[5], sNumbers[6], sNumbers[7] );
    ztqDdlAppend( aBuffer, "\n    TABLESPACE \"%s\" ", sSpace );
    // Goes to cloned tables as well, as their strategy is not NULL either. In \ddl_table the
    // global secondary index has a printer of its own, under the INDEX keyword.
    if( sSharded == STL_TRUE )
    {
        ztqDdlAppend( aBuffer, "\n    WITHOUT GLOBAL SECONDARY INDEX " );
    }

    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// For a table printed on its own: a column type without a spelling fails the call with its error
// left on the stack, and the details in sUnspellable are dropped.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateTable )
{
    ztqDdlUnspellable sUnspellable;

    sUnspellable.mFound = STL_FALSE;

    return ztqBuildCreateTable( aId, aBuffer, &sUnspellable, aAllocator, aErrorStack );
}

// For runs over many tables: a table with a column type that has no spelling is reported as an SQL
// comment and returned as success, so that the run can go on to the next one. The buffer remembers
// that something was left out.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintPassCreateTable )
{
    ztqDdlUnspellable sUnspellable;
    // Taken before the build, to tell afterwards how many errors it added: from a depth of 2, a
    // depth of 3 is the one that lets the table be passed over.
    stlInt32          sDepth = stlGetErrorStackDepth( aErrorStack );
    stlChar           sSchema[4 * ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar           sTable[4 * ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar           sColumn[4 * ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar           sType[64];

    sUnspellable.mFound = STL_FALSE;
    // The test is turned round: a build that succeeds jumps to RAMP_FINISH past the reporting, and
    // one that fails carries on below.
    STL_TRY_THROW( ztqBuildCreateTable( aId, aBuffer, &sUnspellable, aAllocator, aErrorStack ) != STL_SUCCESS,
                   RAMP_FINISH );

    /* only the type's own error leaves the table out; any other failure ends the pass */
    STL_TRY( ( sUnspellable.mFound == STL_TRUE ) && ( stlGetErrorStackDepth( aErrorStack ) == sDepth + 1 ) );

    // The first left-out table's error is the one kept; later ones leave it as it is.
    if( aBuffer->mLeftOut == STL_FALSE )
    {
        // Copied by value, and before the pop below takes the entry off the stack.
        aBuffer->mLeftOutError = *stlGetLastErrorData( aErrorStack );
        aBuffer->mLeftOut = STL_TRUE;
    }
    // Brings the stack back to sDepth, so that no error is left behind a successful return and the
    // next table's depth check starts from the same level.
    STL_IGNORE( stlPopError( aErrorStack ) );

    /* a line break in a name would end the comment and run the rest of the name as SQL */
    ztqEscapeDisplayName( sUnspellable.mSchema, sSchema, sizeof( sSchema ) );
    ztqEscapeDisplayName( sUnspellable.mTable, sTable, sizeof( sTable ) );
    ztqEscapeDisplayName( sUnspellable.mColumn, sColumn, sizeof( sColumn ) );
    // The type is shown by name, or as a number for an id that dtlDataTypeName does not cover.
    ztqGetDdlTypeText( sUnspellable.mTypeId, sType, sizeof( sType ) );
    // Just the message hangs on this flag; the table is recorded as left out either way.
    if( gZtqPrintResult == STL_TRUE )
    {
        STL_IGNORE( ztqPrintf( "\n-- table \"%s\".\"%s\" is not printed: column \"%s\" has type %s\n",
                               sSchema, sTable, sColumn, sType ) );
    }

    // Printed and passed-over tables meet here and both return success.
    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The base tables of aCondition in aOrder, CREATE TABLE for each. */
static stlStatus ztqPrintTablesWhere( const stlChar * aCondition,
                                      const stlChar * aOrder,
                                      stlInt64        aId,
                                      ztqDdlBuffer  * aBuffer,
                                      stlRegionMem  * aAllocator,
                                      stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DDL_TABLE_QUERY_SIZE];

    // aCondition is a column of TABLES and aOrder a sort list, both put in as SQL from the
    // callers' literals. The table type filter keeps out anything that is not a base table,
    // whichever caller asks.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT TAB.TABLE_ID FROM DEFINITION_SCHEMA.TABLES@LOCAL TAB "
                 "WHERE TAB.TABLE_TYPE = 'BASE TABLE' AND TAB.%s = %ld ORDER BY %s", aCondition, aId, aOrder );

    // Takes ztqPrintPassCreateTable, not ztqPrintCreateTable, so that one table with an
    // unspellable column does not end the run.
    return ztqPrintEachId( sQuery, ztqPrintPassCreateTable, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateTable )
{
    return ztqPrintTablesWhere( "SCHEMA_ID", "TAB.TABLE_ID", aId, aBuffer, aAllocator, aErrorStack );
}

// An owner's tables can lie in several schemas, so the schema id leads the sort and keeps each
// schema's tables together; the tablespace printer sorts the same way.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateTable )
{
    return ztqPrintTablesWhere( "OWNER_ID", "TAB.SCHEMA_ID, TAB.TABLE_ID", aId, aBuffer, aAllocator, aErrorStack );
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintSpaceCreateTable )
{
    return ztqPrintTablesWhere( "TABLESPACE_ID", "TAB.SCHEMA_ID, TAB.TABLE_ID", aId, aBuffer, aAllocator,
                                aErrorStack );
}

/* ------------------------------------------------------------ \ddl_table */

/* DDL kinds of \ddl_table: all, then one per keyword. */
#define ZTQ_DDL_KIND_TABLE_ALL           40
// The kinds from here to 47 have rows in gZtqDdlTableParts; 40 has none and is handed to
// ztqRunDdlCommand apart.
#define ZTQ_DDL_KIND_TABLE_CREATE        41
#define ZTQ_DDL_KIND_TABLE_CONSTRAINT    42
#define ZTQ_DDL_KIND_TABLE_INDEX         43
#define ZTQ_DDL_KIND_TABLE_IDENTITY      44
#define ZTQ_DDL_KIND_TABLE_SUPPLEMENTAL  45
#define ZTQ_DDL_KIND_TABLE_GRANT         46
#define ZTQ_DDL_KIND_TABLE_COMMENT       47

/* The printers of \ddl_table in the order "all" runs them; two share the INDEX keyword. */
static const ztqDdlPart gZtqDdlTableParts[] =
{
    { ZTQ_DDL_KIND_TABLE_CREATE,       ztqPrintCreateTable },
    { ZTQ_DDL_KIND_TABLE_CONSTRAINT,   ztqPrintTableConstraint },
    { ZTQ_DDL_KIND_TABLE_INDEX,        ztqPrintTableGlobalSeconaryIndex },
    { ZTQ_DDL_KIND_TABLE_INDEX,        ztqPrintTableCreateIndex },
    { ZTQ_DDL_KIND_TABLE_IDENTITY,     ztqPrintTableIdentity },
    { ZTQ_DDL_KIND_TABLE_SUPPLEMENTAL, ztqPrintTableSupplemental },
    { ZTQ_DDL_KIND_TABLE_GRANT,        ztqPrintGrantRelation },
    { ZTQ_DDL_KIND_TABLE_COMMENT,      ztqPrintCommentRelation },
};

// CREATE runs through ztqPrintCreateTable here, so an unspellable column type is an error of the
// command, unlike in the schema, owner and tablespace runs. The count is taken from the array, so
// a new row there needs no change here.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintTableDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetTableID, ZTQ_DDL_KIND_TABLE_ALL, gZtqDdlTableParts,
                             STL_ARRAY_SIZE( gZtqDdlTableParts ), aAllocator, aErrorStack );
}
