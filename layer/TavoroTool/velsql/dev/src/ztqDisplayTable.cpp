/*
 * ztqDisplayTable.cpp: result columns, the page of formatted rows and the
 * table printer that lays a page out within LINESIZE.
 */
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqOdbcBridge.h>

/* ------------------------------------------------------------- the columns */

stlInt32 ztqGetCellSize( stlInt16 aSqlType, stlInt64 aBufferSize )
{
    // Gives the bytes of one formatted cell, the terminating zero included. Types whose text the
    // tool makes have fixed sizes that do not depend on the fetch buffer.
    switch( aSqlType )
    {
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
        case SQL_BIGINT:
            // Numbers are resized to at most NUMSIZE characters, whose upper limit in the help
            // text is 50, so 51 bytes leave room for the zero.
            return ZTQ_NUMBER_CELL_SIZE;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIME_TZ:
        case SQL_TIMESTAMP_TZ:
            // One byte more than ZTQ_DATETIME_STRING_SIZE, the limit given to the datetime
            // formatter.
            return ZTQ_DATETIME_CELL_SIZE;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_YEAR_TO_MONTH:
            return ZTQ_YEAR_MONTH_CELL_SIZE;
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_DAY_TO_HOUR:
        case SQL_INTERVAL_DAY_TO_MINUTE:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_MINUTE:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            return ZTQ_DAY_SECOND_CELL_SIZE;
        default:
            break;
    }
    // The sum is made and capped in 64 bits before it is narrowed, so a very large buffer size
    // can't turn into a negative cell size.
    return (stlInt32)STL_MIN( aBufferSize + 1, (stlInt64)STL_INT32_MAX );
}

static stlBool ztqIsNumberType( stlInt16 aSqlType )
{
    // Relies on the ODBC codes from SQL_NUMERIC to SQL_DOUBLE running from 2 to 8 without a gap.
    // SQL_BIGINT is -5, far from that range, and has to be named separately.
    return ( ( ( aSqlType >= SQL_NUMERIC ) && ( aSqlType <= SQL_DOUBLE ) ) ||
             ( aSqlType == SQL_BIGINT ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsDateTimeType( stlInt16 aSqlType )
{
    // A range test again: the date, time, timestamp and the two zoned types have to keep
    // neighbouring codes for it to hold.
    return ( ( aSqlType >= SQL_TYPE_DATE ) && ( aSqlType <= SQL_TIMESTAMP_TZ ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsIntervalType( stlInt16 aSqlType )
{
    // The ODBC interval types take the codes 101 to 113, so the first and the last are enough to
    // recognise them.
    return ( ( aSqlType >= SQL_INTERVAL_YEAR ) && ( aSqlType <= SQL_INTERVAL_MINUTE_TO_SECOND ) ) ?
        STL_TRUE : STL_FALSE;
}

static stlBool ztqIsYearMonthType( stlInt16 aSqlType )
{
    // Named one by one because their codes are not neighbours: year is 101, month 102, and year to
    // month 107, with day and time types in between.
    return ( ( aSqlType == SQL_INTERVAL_YEAR ) ||
             ( aSqlType == SQL_INTERVAL_MONTH ) ||
             ( aSqlType == SQL_INTERVAL_YEAR_TO_MONTH ) ) ? STL_TRUE : STL_FALSE;
}

/* Text, datetimes, intervals and binaries read left to right; numbers align right. */
void ztqSetColumnAlign( ztqTargetColumn * aColumn )
{
    // The two ranges at the end of the test work on negative ODBC codes, in rising order: -10 to
    // -8 for the wide character types, and -4 to -1 for the binaries and long text.
    stlInt16 sType = aColumn->mSqlType;

    if( ( sType == SQL_CHAR ) ||
        ( sType == SQL_VARCHAR ) ||
        ( sType == SQL_BOOLEAN ) ||
        ( ztqIsDateTimeType( sType ) == STL_TRUE ) ||
        ( ztqIsIntervalType( sType ) == STL_TRUE ) ||
        ( ( sType >= SQL_WLONGVARCHAR ) && ( sType <= SQL_WCHAR ) ) ||
        ( ( sType >= SQL_LONGVARBINARY ) && ( sType <= SQL_LONGVARCHAR ) ) )
    {
        aColumn->mAlign = ZTQ_ALIGN_LEFT;
        STL_IGNORE( stlStrncpy( aColumn->mFormat, "%-*s", STL_SIZEOF( aColumn->mFormat ) ) );
    }
    else
    {
        // Also the branch for a type that the list above doesn't name. The alignment matters later
        // for more than padding: ztqPrintRowString splits left-aligned cells at their newlines but
        // treats a right-aligned one as a single line.
        aColumn->mAlign = ZTQ_ALIGN_RIGHT;
        STL_IGNORE( stlStrncpy( aColumn->mFormat, "%*s", STL_SIZEOF( aColumn->mFormat ) ) );
    }
}

/* Text whose size a driver may count in characters. */
static stlBool ztqIsCharacterType( stlInt16 aSqlType )
{
    return ( ( aSqlType == SQL_CHAR ) ||
             ( aSqlType == SQL_VARCHAR ) ||
             ( aSqlType == SQL_LONGVARCHAR ) ||
             ( aSqlType == SQL_WCHAR ) ||
             ( aSqlType == SQL_WVARCHAR ) ||
             ( aSqlType == SQL_WLONGVARCHAR ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * Fetch-buffer size of a column.  COLSIZE stands in only for a size the
 * driver does not know (SQL_NO_TOTAL, 0 or less, or beyond COLSIZE's own
 * maximum); a known size is the column's, however small COLSIZE is.  A
 * size in characters takes room for the client set's longest character.
 * Datetimes and intervals are fetched into structs of a fixed size.
 */
stlInt64 ztqGetColumnBufferSize( ztqTargetColumn * aColumn,
                                 stlInt64          aDisplaySize,
                                 stlInt16          aLengthUnit,
                                 const stlChar   * aTypeName )
{
    stlBool  sKnown = ( ( aDisplaySize > 0 ) && ( aDisplaySize <= ZTQ_MAX_COL_SIZE ) ) ? STL_TRUE : STL_FALSE;
    stlInt64 sSize;

    // Set first, so that columns other than dates and timestamps carry the neutral kind.
    aColumn->mDateTimeKind = ZTQ_DATETIME_KIND_NONE;

    switch( aColumn->mSqlType )
    {
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
            // A column may arrive as SQL_TYPE_TIMESTAMP although its type is named DATE. The name
            // decides here, and ztqMakeColFormatString then uses the session's DATE format for
            // such a column instead of the TIMESTAMP format.
            aColumn->mDateTimeKind = ( stlStrcmp( aTypeName, "DATE" ) == 0 ) ?
                ZTQ_DATETIME_KIND_DATE : ZTQ_DATETIME_KIND_TIMESTAMP;
            // The fixed sizes of datetimes and intervals do not set the distance between fetched
            // rows; ztqGetFetchCellSize takes that from the struct itself.
            sSize = 17;
            break;
        case SQL_TYPE_TIME:
        case SQL_TIME_TZ:
            sSize = 17;
            break;
        case SQL_TIMESTAMP_TZ:
            sSize = 21;
            break;
        default:
            if( ztqIsIntervalType( aColumn->mSqlType ) == STL_TRUE )
            {
                sSize = 29;
            }
            else if( sKnown == STL_FALSE )
            {
                // The extra byte is for the terminating zero that a driver writes after character
                // data. A COLSIZE of 20 gives 21.
                sSize = (stlInt64)gZtqColSize + 1;
            }
            else if( ( ztqIsCharacterType( aColumn->mSqlType ) == STL_TRUE ) &&
                     ( aLengthUnit == SQL_CLU_CHARACTERS ) )
            {
                // A column of 10 characters in a set whose longest character has 4 bytes needs 10
                // * 4 + 1 = 41 bytes.
                sSize = aDisplaySize * dtlGetMbMaxLength( (dtlCharacterSetID)gZtqCharacterSet ) + 1;
            }
            else
            {
                sSize = aDisplaySize + 1;
            }
            break;
    }

    /* Room for "null". */
    if( sSize < ZTQ_NULL_STRING_LENGTH )
    {
        // A one-byte column would have 2 bytes and is raised to 5. A size of exactly 4 may stay,
        // because ztqGetCellSize adds one more byte to the cell in which "null" is written.
        sSize = ZTQ_NULL_STRING_LENGTH + 1;
    }
    return sSize;
}

/*
 * C type a column is fetched in.  The time-zone structs (C types 94, 95)
 * belong to the product's own driver; a foreign driver gets standard
 * ODBC: TIME as SQL_C_TYPE_TIME and anything it does not know as text.
 */
static SQLSMALLINT ztqGetColumnCType( stlInt16 aSqlType )
{
    switch( aSqlType )
    {
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
            return SQL_C_TYPE_TIMESTAMP;
        case SQL_TYPE_TIME:
            return ( gZtqTavoro == STL_TRUE ) ? SQL_C_TIME_TZ : SQL_C_TYPE_TIME;
        case SQL_TIME_TZ:
            return ( gZtqTavoro == STL_TRUE ) ? SQL_C_TIME_TZ : SQL_C_CHAR;
        case SQL_TIMESTAMP_TZ:
            return ( gZtqTavoro == STL_TRUE ) ? SQL_C_TIMESTAMP_TZ : SQL_C_CHAR;
        default:
            break;
    }
    // The many interval types are fetched in two struct forms, so the formatter has to read just
    // the year_month and the day_second member.
    if( ztqIsIntervalType( aSqlType ) == STL_TRUE )
    {
        return ( ztqIsYearMonthType( aSqlType ) == STL_TRUE ) ?
            SQL_C_INTERVAL_YEAR_TO_MONTH : SQL_C_INTERVAL_DAY_TO_SECOND;
    }
    return SQL_C_CHAR;
}

/* Bytes from one row's cell to the next: a struct's own size, or the text buffer. */
static stlInt64 ztqGetFetchCellSize( SQLSMALLINT aCType, stlInt64 aBufferSize )
{
    // Rows of a struct type have to lie exactly one struct apart, or the second and later rows
    // would be read from the wrong place. Text rows lie one buffer size apart.
    switch( aCType )
    {
        case SQL_C_TYPE_TIMESTAMP:
            return STL_SIZEOF( SQL_TIMESTAMP_STRUCT );
        case SQL_C_TYPE_TIME:
            return STL_SIZEOF( SQL_TIME_STRUCT );
        case SQL_C_TIME_TZ:
            return STL_SIZEOF( SQL_TIME_TZ_STRUCT );
        case SQL_C_TIMESTAMP_TZ:
            return STL_SIZEOF( SQL_TIMESTAMP_TZ_STRUCT );
        case SQL_C_INTERVAL_YEAR_TO_MONTH:
        case SQL_C_INTERVAL_DAY_TO_SECOND:
            return STL_SIZEOF( SQL_INTERVAL_STRUCT );
        default:
            break;
    }
    return aBufferSize;
}

/* Rows of a rowset: as many as ZTQ_FETCH_BUFFER_SIZE holds, at least one, at most aMaxRows. */
static stlInt32 ztqGetFetchRows( ztqTargetColumn * aColumns, stlInt32 aColumnCount, stlInt32 aMaxRows )
{
    stlInt64 sRowSize = 0;
    stlInt64 sRows;
    stlInt32 i;

    for( i = 0; i < aColumnCount; i++ )
    {
        // The length indicators count towards the limit too, as a rowset needs one of them per row
        // and column.
        sRowSize += aColumns[i].mFetchCellSize + STL_SIZEOF( SQLLEN );
    }
    // The limit is 524288 bytes. A row of 1024 bytes allows 512 rows, which aMaxRows may lower to,
    // say, 100. A row larger than the limit divides to 0, and the lower bound below turns that
    // into 1.
    sRows = ( sRowSize > 0 ) ? ( ZTQ_FETCH_BUFFER_SIZE / sRowSize ) : 1;
    return (stlInt32)STL_MAX( 1, STL_MIN( sRows, (stlInt64)aMaxRows ) );
}

// Points the columns at one row of the fetched rowset; aRow counts from 0 and must be below the
// rowset's row count. The value is not copied, so it lasts until the next fetch writes over the
// cells.
void ztqSetFetchedRow( ztqTargetColumn * aColumns, stlInt32 aColumnCount, stlInt32 aRow )
{
    stlInt32 i;

    for( i = 0; i < aColumnCount; i++ )
    {
        // With cells of 21 bytes, row 2 starts at byte 42.
        aColumns[i].mValueBuf = aColumns[i].mFetchCells + aRow * aColumns[i].mFetchCellSize;
        aColumns[i].mIndicator = aColumns[i].mFetchIndicators[aRow];
    }
}

// Works in two passes. The first describes the columns and works out their sizes; the row count
// depends on the sum of them, so allocating and binding wait for the second. The driver keeps the
// addresses of cells and indicators taken from aRegionMem, so that region must outlive the
// fetches. *aColumns is set at the end, so on failure the caller finds NULL there.
stlStatus ztqBuildTargetColumns( SQLHSTMT           aStmt,
                                 stlInt32           aColumnCount,
                                 stlInt32           aMaxRows,
                                 stlInt32         * aFetchRows,
                                 ztqTargetColumn ** aColumns,
                                 stlRegionMem     * aRegionMem,
                                 stlErrorStack    * aErrorStack )
{
    ztqTargetColumn * sColumns = NULL;
    ztqTargetColumn * sColumn;
    SQLHDESC          sIrd = NULL;
    SQLHDESC          sArd = NULL;
    SQLSMALLINT       sNameLength;
    SQLSMALLINT       sSqlType;
    SQLULEN           sColumnSize;
    SQLSMALLINT       sDigits;
    SQLSMALLINT       sNullable;
    SQLLEN            sDisplaySize;
    SQLLEN            sNumeric;
    SQLSMALLINT       sTypeNameLength;
    stlChar           sTypeName[128];
    stlChar           sShownName[ZTQ_MAX_COLUMN_NAME];
    SQLSMALLINT       sLengthUnit;
    SQLSMALLINT       sPrecision;
    SQLINTEGER        sLeadingPrecision;
    SQLSMALLINT       sCType;
    stlInt32          sRows = 1;
    void            * sAddr;
    stlInt32          i;

    *aColumns = NULL;
    *aFetchRows = 1;
    // A statement without result columns is no error: the caller gets success, a NULL array and a
    // row count of 1.
    STL_TRY_THROW( aColumnCount > 0, RAMP_FINISH );

    STL_TRY( stlAllocRegionMem( aRegionMem,
                                (stlInt32)STL_SIZEOF( ztqTargetColumn ) * aColumnCount,
                                &sAddr,
                                aErrorStack ) == STL_SUCCESS );
    sColumns = (ztqTargetColumn *)sAddr;
    // Region memory is cleared here, so fields that a column's type does not use, such as the
    // interval precisions, read as 0.
    stlMemset( sColumns, 0x00, STL_SIZEOF( ztqTargetColumn ) * aColumnCount );

    // The implementation row descriptor holds what the driver knows about the columns; the length
    // unit and the interval precisions are read from it further down.
    STL_TRY( ztqSQLGetStmtAttr( aStmt, SQL_ATTR_IMP_ROW_DESC, &sIrd, 0, NULL, aErrorStack ) == STL_SUCCESS );

    for( i = 0; i < aColumnCount; i++ )
    {
        sColumn = &sColumns[i];

        STL_TRY( ztqSQLDescribeCol( aStmt,
                                    (SQLUSMALLINT)( i + 1 ),
                                    (SQLCHAR *)sColumn->mName,
                                    STL_SIZEOF( sColumn->mName ),
                                    &sNameLength,
                                    &sSqlType,
                                    &sColumnSize,
                                    &sDigits,
                                    &sNullable,
                                    aErrorStack ) == STL_SUCCESS );
        // Has to be stored before the sizing and alignment calls at the end of this pass, which
        // take the type from the column.
        sColumn->mSqlType = sSqlType;

        /* a label is a name from the server: its control characters must not reach the terminal */
        ztqEscapeDisplayName( sColumn->mName, sShownName, STL_SIZEOF( sShownName ) );
        // The escaping can't work in place, as its result may be longer than its source, hence the
        // second buffer. Both have ZTQ_MAX_COLUMN_NAME bytes, so the copy back fits.
        stlStrcpy( sColumn->mName, sShownName );

        sDisplaySize = 0;
        STL_TRY( ztqSQLColAttribute( aStmt,
                                     (SQLUSMALLINT)( i + 1 ),
                                     SQL_DESC_DISPLAY_SIZE,
                                     NULL,
                                     0,
                                     NULL,
                                     &sDisplaySize,
                                     aErrorStack ) == STL_SUCCESS );
        // Emptied before the call, and its last byte is zeroed after it, so the comparison with
        // "DATE" works on a terminated string.
        sTypeName[0] = '\0';
        sTypeNameLength = 0;
        STL_TRY( ztqSQLColAttribute( aStmt,
                                     (SQLUSMALLINT)( i + 1 ),
                                     SQL_DESC_TYPE_NAME,
                                     sTypeName,
                                     STL_SIZEOF( sTypeName ),
                                     &sTypeNameLength,
                                     &sNumeric,
                                     aErrorStack ) == STL_SUCCESS );
        sTypeName[STL_SIZEOF( sTypeName ) - 1] = '\0';

        /*
         * Only the product's own driver knows the length-unit field (a
         * numeric field: no length comes back with it); a foreign driver's
         * size of text counts characters, as ODBC defines column sizes.
         */
        sLengthUnit = SQL_CLU_CHARACTERS;
        if( gZtqTavoro == STL_TRUE )
        {
            sLengthUnit = SQL_CLU_NONE;
            STL_TRY( ztqSQLGetDescField( sIrd,
                                         (SQLSMALLINT)( i + 1 ),
                                         SQL_DESC_CHAR_LENGTH_UNITS,
                                         &sLengthUnit,
                                         STL_SIZEOF( sLengthUnit ),
                                         NULL,
                                         aErrorStack ) == STL_SUCCESS );
            // Whatever is not counted in characters is treated as bytes, including SQL_CLU_NONE
            // when the driver left the value as it was.
            if( sLengthUnit != SQL_CLU_CHARACTERS )
            {
                sLengthUnit = SQL_CLU_OCTETS;
            }
        }

        // The buffer size comes first because a text column's cell size is taken from it.
        sColumn->mBufferSize = ztqGetColumnBufferSize( sColumn, sDisplaySize, sLengthUnit, sTypeName );
        sColumn->mFetchCellSize = ztqGetFetchCellSize( ztqGetColumnCType( sColumn->mSqlType ),
                                                       sColumn->mBufferSize );
        ztqSetColumnAlign( sColumn );
    }

    // Needs the cell size of the last column too, which is why it stands between the two passes.
    sRows = ztqGetFetchRows( sColumns, aColumnCount, aMaxRows );

    for( i = 0; i < aColumnCount; i++ )
    {
        sColumn = &sColumns[i];
        // The same function gave the type for the cell size above, so the type bound here and the
        // distance between the rows agree.
        sCType = ztqGetColumnCType( sColumn->mSqlType );

        /* the last row keeps the buffer size + 1 a single row has always had */
        STL_TRY( stlAllocRegionMem( aRegionMem,
                                    (stlInt32)( ( sRows - 1 ) * sColumn->mFetchCellSize + sColumn->mBufferSize + 1 ),
                                    &sAddr,
                                    aErrorStack ) == STL_SUCCESS );
        sColumn->mFetchCells = (stlChar *)sAddr;
        // Zeroed in its full length, so a cell the driver leaves alone reads as empty text. For 3
        // rows of 21 bytes the block has 2 * 21 + 21 + 1 = 64 bytes.
        stlMemset( sColumn->mFetchCells, 0x00,
                   ( sRows - 1 ) * sColumn->mFetchCellSize + sColumn->mBufferSize + 1 );
        STL_TRY( stlAllocRegionMem( aRegionMem,
                                    (stlInt32)( STL_SIZEOF( SQLLEN ) * sRows ),
                                    &sAddr,
                                    aErrorStack ) == STL_SUCCESS );
        sColumn->mFetchIndicators = (SQLLEN *)sAddr;
        stlMemset( sColumn->mFetchIndicators, 0x00, STL_SIZEOF( SQLLEN ) * sRows );
        // Gives mValueBuf and mIndicator a defined start at row 0. The indicator is a copy, so
        // ztqSetFetchedRow has to be called again once a fetch has filled in the real lengths.
        ztqSetFetchedRow( sColumn, 1, 0 );

        /*
         * A struct is bound with its own size, so that a driver stepping
         * through the rows by the bound length and one stepping by the
         * struct's size find the same cells.
         */
        STL_TRY( ztqSQLBindCol( aStmt,
                                (SQLUSMALLINT)( i + 1 ),
                                sCType,
                                sColumn->mFetchCells,
                                (SQLLEN)( ( sCType == SQL_C_CHAR ) ? sColumn->mBufferSize : sColumn->mFetchCellSize ),
                                sColumn->mFetchIndicators,
                                aErrorStack ) == STL_SUCCESS );

        // Runs after the bind, because it changes the application descriptor record that the bind
        // has just filled.
        if( ztqIsIntervalType( sColumn->mSqlType ) == STL_TRUE )
        {
            /* The interval is converted with the column's own leading precision. */
            sPrecision = 0;
            sLeadingPrecision = 0;
            STL_TRY( ztqSQLGetDescField( sIrd, (SQLSMALLINT)( i + 1 ), SQL_DESC_PRECISION,
                                         &sPrecision, 0, NULL, aErrorStack ) == STL_SUCCESS );
            STL_TRY( ztqSQLGetDescField( sIrd, (SQLSMALLINT)( i + 1 ), SQL_DESC_DATETIME_INTERVAL_PRECISION,
                                         &sLeadingPrecision, 0, NULL, aErrorStack ) == STL_SUCCESS );
            // Kept in the column because ztqMakeColFormatString passes both precisions to the
            // interval formatter for every value.
            sColumn->mSecondPrecision = sPrecision;
            sColumn->mLeadingPrecision = sLeadingPrecision;

            // The application row descriptor belongs to the statement, not to a column, so it is
            // fetched at the first interval column and reused for the later ones.
            if( sArd == NULL )
            {
                STL_TRY( ztqSQLGetStmtAttr( aStmt, SQL_ATTR_APP_ROW_DESC, &sArd, 0, NULL,
                                            aErrorStack ) == STL_SUCCESS );
            }
            STL_TRY( ztqSQLSetDescField( sArd, (SQLSMALLINT)( i + 1 ), SQL_DESC_DATETIME_INTERVAL_PRECISION,
                                         (SQLPOINTER)(SQLLEN)sLeadingPrecision, 0, aErrorStack ) == STL_SUCCESS );
            // In ODBC, changing another field of a bound record unbinds it by clearing its data
            // pointer. Setting the pointer again, after the precision, restores the binding; in
            // the opposite order the column would not be fetched.
            STL_TRY( ztqSQLSetDescField( sArd, (SQLSMALLINT)( i + 1 ), SQL_DESC_DATA_PTR,
                                         sColumn->mFetchCells, 0, aErrorStack ) == STL_SUCCESS );
        }
    }

    *aColumns = sColumns;
    *aFetchRows = sRows;

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* ------------------------------------------------------------ the row page */

static stlInt32 ztqMeasureName( const stlChar * aName, stlErrorStack * aErrorStack );

// Builds one page: for each column an array of aRowCapacity cell pointers, and a separate block
// per cell. The columns must already have their name, type and buffer size, as cell sizes and name
// widths are worked out here. Everything comes from aRegionMem and is released with it. Row slots
// run from 0 to aRowCapacity - 1.
stlStatus ztqAllocRowBuffer( ztqRowBuffer    ** aRowBuffer,
                             stlInt32           aColumnCount,
                             stlInt32           aRowCapacity,
                             ztqTargetColumn  * aColumns,
                             stlRegionMem     * aRegionMem,
                             stlErrorStack    * aErrorStack )
{
    ztqRowBuffer       * sRowBuffer;
    ztqRowBufferColumn * sEntry;
    void               * sAddr;
    stlInt32             i;
    stlInt32             j;

    STL_TRY( stlAllocRegionMem( aRegionMem, STL_SIZEOF( ztqRowBuffer ), &sAddr, aErrorStack ) == STL_SUCCESS );
    sRowBuffer = (ztqRowBuffer *)sAddr;
    sRowBuffer->mColumnCount = aColumnCount;
    sRowBuffer->mRowCapacity = aRowCapacity;
    sRowBuffer->mColumns = NULL;

    if( aColumnCount > 0 )
    {
        STL_TRY( stlAllocRegionMem( aRegionMem,
                                    (stlInt32)STL_SIZEOF( ztqRowBufferColumn ) * aColumnCount,
                                    &sAddr,
                                    aErrorStack ) == STL_SUCCESS );
        sRowBuffer->mColumns = (ztqRowBufferColumn *)sAddr;
    }

    for( i = 0; i < aColumnCount; i++ )
    {
        sEntry = &sRowBuffer->mColumns[i];
        sEntry->mTargetColumn = &aColumns[i];
        sEntry->mCellSize = ztqGetCellSize( aColumns[i].mSqlType, aColumns[i].mBufferSize );
        sEntry->mNameWidth = ztqMeasureName( aColumns[i].mName, aErrorStack );
        // The width starts at that of the name, so a column is at least as wide as its header.
        // ztqMakeColString then widens it for longer values.
        sEntry->mDisplayWidth = sEntry->mNameWidth;
        // Starts at 1 rather than 0, because ztqPrintRowString takes this as the size of its line
        // table and uses at least the first entry.
        sEntry->mPageLines = 1;
        sEntry->mRowLines = 0;

        STL_TRY( stlAllocRegionMem( aRegionMem,
                                    (stlInt32)STL_SIZEOF( stlChar * ) * aRowCapacity,
                                    &sAddr,
                                    aErrorStack ) == STL_SUCCESS );
        sEntry->mCells = (stlChar **)sAddr;
        for( j = 0; j < aRowCapacity; j++ )
        {
            STL_TRY( stlAllocRegionMem( aRegionMem, sEntry->mCellSize, &sAddr, aErrorStack ) == STL_SUCCESS );
            sEntry->mCells[j] = (stlChar *)sAddr;
            // A slot printed before it was filled shows as empty text.
            sEntry->mCells[j][0] = '\0';
        }
    }

    *aRowBuffer = sRowBuffer;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

void ztqSetInitRowStringLen( ztqRowBuffer * aRowBuffer, ztqTargetColumn * aColumns )
{
    stlInt32 i;

    /* the names were measured when the row buffer was made for these columns */
    STL_IGNORE( aColumns );
    for( i = 0; i < aRowBuffer->mColumnCount; i++ )
    {
        // Drops the widening caused by values, so rows formatted afterwards are measured afresh.
        // mPageLines keeps its largest value, which merely leaves the line tables roomier than
        // needed.
        aRowBuffer->mColumns[i].mDisplayWidth = aRowBuffer->mColumns[i].mNameWidth;
    }
}

stlStatus ztqResizeNumberString( ztqTargetColumn * aColumn,
                                 stlInt64          aWidth,
                                 stlChar         * aBuffer,
                                 stlInt64        * aLength,
                                 stlErrorStack   * aErrorStack )
{
    // The indicator is not a plain length in every case: ODBC uses a negative value for an unknown
    // total, and after a cut it gives the length before the cut.
    stlInt64 sLength = aColumn->mIndicator;

    if( ( sLength < 0 ) || ( sLength > aColumn->mBufferSize ) )
    {
        sLength = aColumn->mBufferSize;
    }
    // Finds the real end of the text within the bound. With a buffer of 21 bytes and an indicator
    // of 40, the bound is 21 and the terminated text in it has 20 characters.
    sLength = (stlInt64)strnlen( aColumn->mValueBuf, (size_t)sLength );

    // Takes the driver's number as text and rewrites it for aWidth characters. ztqMakeColString
    // tells a number that does not fit from a real error by whether the error stack has grown.
    STL_TRY( dtlResizeNumberStringToString( aColumn->mValueBuf,
                                            sLength,
                                            aWidth,
                                            aBuffer,
                                            aLength,
                                            aErrorStack ) == STL_SUCCESS );
    // aBuffer needs a byte beyond the resulting length for this zero.
    aBuffer[*aLength] = '\0';
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* The session's display format of a type; the layer's default before the session has read its own. */
static dtlDateTimeFormatInfo * ztqGetDisplayFormat( dtlDataType aType )
{
    switch( aType )
    {
        case DTL_TYPE_DATE:
            return ( gZtqNLSDateFormatInfo != NULL ) ? gZtqNLSDateFormatInfo : gDtlNLSDateFormatInfoForODBC;
        case DTL_TYPE_TIME:
            return ( gZtqNLSTimeFormatInfo != NULL ) ? gZtqNLSTimeFormatInfo : gDtlNLSTimeFormatInfoForODBC;
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            return ( gZtqNLSTimeWithTimeZoneFormatInfo != NULL ) ?
                gZtqNLSTimeWithTimeZoneFormatInfo : gDtlNLSTimeWithTimeZoneFormatInfoForODBC;
        case DTL_TYPE_TIMESTAMP:
            return ( gZtqNLSTimestampFormatInfo != NULL ) ?
                gZtqNLSTimestampFormatInfo : gDtlNLSTimestampFormatInfoForODBC;
        // Takes the remaining type of the callers, the timestamp with time zone.
        default:
            return ( gZtqNLSTimestampWithTimeZoneFormatInfo != NULL ) ?
                gZtqNLSTimestampWithTimeZoneFormatInfo : gDtlNLSTimestampWithTimeZoneFormatInfoForODBC;
    }
}

/* Zone of a time-zone struct in seconds, as the data-type layer takes it (the negated offset). */
static stlInt32 ztqZoneSeconds( SQLSMALLINT aZoneHour, SQLSMALLINT aZoneMinute )
{
    // An offset of +9:30 gives -32400 - 1800 = -34200. The minutes are expected to carry the same
    // sign as the hours: -5 and -30 give 18000 + 1800 = 19800.
    return -( (stlInt32)aZoneHour * 3600 ) - (stlInt32)aZoneMinute * 60;
}

// Turns the struct in mValueBuf into text by copying its fields to a dtlExpTime and handing that
// to the data-type layer. The cast has to match the C type chosen by ztqGetColumnCType, so a
// column fetched as text must not come here, nor a NULL value; ztqMakeColString sorts out both
// before the call. aBuffer needs ZTQ_DATETIME_STRING_SIZE bytes.
stlStatus ztqMakeColFormatString( ztqTargetColumn * aColumn,
                                  stlChar         * aBuffer,
                                  stlInt64        * aLength,
                                  stlErrorStack   * aErrorStack )
{
    dtlExpTime                  sExpTime;
    stlInt32                    sZone = 0;
    stlInt32                    sFraction = 0;
    SQL_TIMESTAMP_STRUCT      * sTimestamp;
    SQL_TIME_STRUCT           * sTime;
    SQL_TIME_TZ_STRUCT        * sTimeTz;
    SQL_TIMESTAMP_TZ_STRUCT   * sTimestampTz;
    SQL_INTERVAL_STRUCT       * sInterval;
    stlInt32                    sSign;

    // Fields that a type does not have, such as the date of a time value, keep what this sets.
    DTL_INIT_DTLEXPTIME( sExpTime );
    *aLength = 0;
    aBuffer[0] = '\0';

    switch( aColumn->mSqlType )
    {
        case SQL_TYPE_TIME:
            // The same flag chose the struct at bind time, so the two tests must stay in step.
            if( gZtqTavoro == STL_TRUE )
            {
                sTimeTz = (SQL_TIME_TZ_STRUCT *)aColumn->mValueBuf;
                sExpTime.mHour = sTimeTz->hour;
                sExpTime.mMinute = sTimeTz->minute;
                sExpTime.mSecond = sTimeTz->second;
                // From the struct's nanoseconds to the layer's microseconds: 123456789 becomes
                // 123456.
                sFraction = (stlInt32)( sTimeTz->fraction / 1000 );
            }
            else
            {
                // The standard ODBC time struct has no fraction, so sFraction stays 0.
                sTime = (SQL_TIME_STRUCT *)aColumn->mValueBuf;
                sExpTime.mHour = sTime->hour;
                sExpTime.mMinute = sTime->minute;
                sExpTime.mSecond = sTime->second;
            }
            STL_TRY( dtlGetToCharDateTime( DTL_TYPE_TIME, &sExpTime, sFraction, NULL,
                                           ztqGetDisplayFormat( DTL_TYPE_TIME ), ZTQ_DATETIME_STRING_SIZE,
                                           aBuffer, aLength, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
            sTimestamp = (SQL_TIMESTAMP_STRUCT *)aColumn->mValueBuf;
            // Negative years move up by one: -1 becomes 0 and -44 becomes -43, while positive
            // years stay. This closes the gap of a count that goes from -1 straight to 1.
            sExpTime.mYear = ( sTimestamp->year < 0 ) ? sTimestamp->year + 1 : sTimestamp->year;
            sExpTime.mMonth = sTimestamp->month;
            sExpTime.mDay = sTimestamp->day;
            sExpTime.mHour = sTimestamp->hour;
            sExpTime.mMinute = sTimestamp->minute;
            sExpTime.mSecond = sTimestamp->second;
            // Both tests must hold for the TIMESTAMP format. A timestamp whose type name is DATE
            // takes the other branch, which prints without a fraction.
            if( ( aColumn->mSqlType == SQL_TYPE_TIMESTAMP ) &&
                ( aColumn->mDateTimeKind == ZTQ_DATETIME_KIND_TIMESTAMP ) )
            {
                STL_TRY( dtlGetToCharDateTime( DTL_TYPE_TIMESTAMP, &sExpTime,
                                               (stlInt32)( sTimestamp->fraction / 1000 ), NULL,
                                               ztqGetDisplayFormat( DTL_TYPE_TIMESTAMP ), ZTQ_DATETIME_STRING_SIZE,
                                               aBuffer, aLength, aErrorStack ) == STL_SUCCESS );
            }
            else
            {
                STL_TRY( dtlGetToCharDateTime( DTL_TYPE_DATE, &sExpTime, 0, NULL,
                                               ztqGetDisplayFormat( DTL_TYPE_DATE ), ZTQ_DATETIME_STRING_SIZE,
                                               aBuffer, aLength, aErrorStack ) == STL_SUCCESS );
            }
            break;
        case SQL_TIME_TZ:
            sTimeTz = (SQL_TIME_TZ_STRUCT *)aColumn->mValueBuf;
            sExpTime.mHour = sTimeTz->hour;
            sExpTime.mMinute = sTimeTz->minute;
            sExpTime.mSecond = sTimeTz->second;
            // Types with a zone pass it by address; the calls for types without one pass NULL in
            // that place.
            sZone = ztqZoneSeconds( sTimeTz->timezone_hour, sTimeTz->timezone_minute );
            STL_TRY( dtlGetToCharDateTime( DTL_TYPE_TIME_WITH_TIME_ZONE, &sExpTime,
                                           (stlInt32)( sTimeTz->fraction / 1000 ), &sZone,
                                           ztqGetDisplayFormat( DTL_TYPE_TIME_WITH_TIME_ZONE ), ZTQ_DATETIME_STRING_SIZE,
                                           aBuffer, aLength, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_TIMESTAMP_TZ:
            sTimestampTz = (SQL_TIMESTAMP_TZ_STRUCT *)aColumn->mValueBuf;
            sExpTime.mYear = ( sTimestampTz->year < 0 ) ? sTimestampTz->year + 1 : sTimestampTz->year;
            sExpTime.mMonth = sTimestampTz->month;
            sExpTime.mDay = sTimestampTz->day;
            sExpTime.mHour = sTimestampTz->hour;
            sExpTime.mMinute = sTimestampTz->minute;
            sExpTime.mSecond = sTimestampTz->second;
            sZone = ztqZoneSeconds( sTimestampTz->timezone_hour, sTimestampTz->timezone_minute );
            STL_TRY( dtlGetToCharDateTime( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, &sExpTime,
                                           (stlInt32)( sTimestampTz->fraction / 1000 ), &sZone,
                                           ztqGetDisplayFormat( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ), ZTQ_DATETIME_STRING_SIZE,
                                           aBuffer, aLength, aErrorStack ) == STL_SUCCESS );
            break;
        default:
            sInterval = (SQL_INTERVAL_STRUCT *)aColumn->mValueBuf;
            // The interval struct keeps its numbers unsigned and the sign apart, so the sign is
            // applied to each field. Minus 1 day 2 hours becomes mDay -1 and mHour -2.
            sSign = ( sInterval->interval_sign == SQL_TRUE ) ? -1 : 1;
            if( ztqIsYearMonthType( aColumn->mSqlType ) == STL_TRUE )
            {
                // A struct that does not carry this interval form, such as one still zeroed, is
                // left unformatted, and the result is the empty text prepared at the top. The
                // day-time branch below works the same way.
                if( sInterval->interval_type == SQL_IS_YEAR_TO_MONTH )
                {
                    sExpTime.mYear = sSign * (stlInt32)sInterval->intval.year_month.year;
                    sExpTime.mMonth = sSign * (stlInt32)sInterval->intval.year_month.month;
                    STL_TRY( dtlIntervalYearToMonthToFormatString( &sExpTime,
                                                                   aColumn->mLeadingPrecision,
                                                                   aBuffer,
                                                                   aLength,
                                                                   aErrorStack ) == STL_SUCCESS );
                }
            }
            else if( ztqIsIntervalType( aColumn->mSqlType ) == STL_TRUE )
            {
                if( sInterval->interval_type == SQL_IS_DAY_TO_SECOND )
                {
                    sExpTime.mDay = sSign * (stlInt32)sInterval->intval.day_second.day;
                    sExpTime.mHour = sSign * (stlInt32)sInterval->intval.day_second.hour;
                    sExpTime.mMinute = sSign * (stlInt32)sInterval->intval.day_second.minute;
                    sExpTime.mSecond = sSign * (stlInt32)sInterval->intval.day_second.second;
                    /* the struct holds nanoseconds, the layer takes microseconds */
                    sFraction = sSign * (stlInt32)( sInterval->intval.day_second.fraction / 1000 );
                    // The ODBC interval types are 100 plus the interval code, so day to second,
                    // 110, is passed as 10. This tells the layer which fields the column has,
                    // although the value was fetched as day to second in any case.
                    STL_TRY( dtlIntervalDayToSecondToFormatString( aColumn->mSqlType - 100,
                                                                   &sExpTime,
                                                                   sFraction,
                                                                   aColumn->mLeadingPrecision,
                                                                   aColumn->mSecondPrecision,
                                                                   aBuffer,
                                                                   aLength,
                                                                   aErrorStack ) == STL_SUCCESS );
                }
            }
            break;
    }

    // The length is used as an index for the terminating zero, so one outside the buffer is turned
    // into an empty text first.
    if( ( *aLength < 0 ) || ( *aLength >= ZTQ_DATETIME_STRING_SIZE ) )
    {
        *aLength = 0;
    }
    aBuffer[*aLength] = '\0';
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Printable ASCII is one byte and one column in every character set the
 * tool takes; only the other bytes need the set's own rules.  An unknown
 * set keeps the slow path, which reports it.
 */
static inline stlBool ztqIsPlainAscii( stlChar aByte )
{
    // The cast matters where char is signed, since bytes from 0x80 up would compare as negative.
    // Tab, newline and DEL are left out on purpose of the range: the first two need their own
    // treatment in the measuring and printing loops.
    return ( ( (stlUInt8)aByte >= 0x20 ) && ( (stlUInt8)aByte < 0x7F ) ) ? STL_TRUE : STL_FALSE;
}

static inline stlBool ztqHasAsciiFastPath( dtlCharacterSetID aCharSet )
{
    return ( aCharSet < DTL_CHARACTERSET_MAX ) ? STL_TRUE : STL_FALSE;
}

/* Length of the run of printable ASCII starting at aText, at most aLength. */
static inline stlInt64 ztqPlainAsciiRun( const stlChar * aText, stlInt64 aLength )
{
    stlInt64 sRun = 0;

    // Returns 0 when the first byte is already something else, which the callers take as the sign
    // to use the slower path.
    while( ( sRun < aLength ) && ( ztqIsPlainAscii( aText[sRun] ) == STL_TRUE ) )
    {
        sRun++;
    }
    return sRun;
}

/*
 * Measures a text: the widest of its lines (a tab counts 4 cells) and the
 * number of lines.
 */
static stlStatus ztqMeasureText( const stlChar * aText,
                                 stlInt64        aLength,
                                 stlInt32      * aWidth,
                                 stlInt32      * aLines,
                                 stlErrorStack * aErrorStack )
{
    dtlCharacterSetID sCharSet = (dtlCharacterSetID)gZtqCharacterSet;
    stlInt64          sPos = 0;
    stlInt32          sLineWidth = 0;
    stlInt32          sMaxWidth = 0;
    stlInt32          sLines = 1;
    stlInt8           sCharLength;
    stlBool           sFast = ztqHasAsciiFastPath( sCharSet );
    stlInt64          sRun;

    // Walks the text once with the width of the current line and the largest so far. For "ab", a
    // tab, "c", a newline and "xy", the first line counts 2 + 4 + 1 = 7 and the second 2, so the
    // result is width 7 and 2 lines.
    while( sPos < aLength )
    {
        if( sFast == STL_TRUE )
        {
            sRun = ztqPlainAsciiRun( aText + sPos, aLength - sPos );
            if( sRun > 0 )
            {
                sLineWidth += (stlInt32)sRun;
                sPos += sRun;
                continue;
            }
        }

        if( aText[sPos] == '\n' )
        {
            // The line ends here, so its width is compared before the count starts again at 0. A
            // text that ends in a newline has one more, empty, line: "a" with a newline counts 2.
            sMaxWidth = STL_MAX( sMaxWidth, sLineWidth );
            sLineWidth = 0;
            sLines++;
            sPos++;
            continue;
        }

        STL_TRY( dtlGetMbLength( sCharSet, aText + sPos, &sCharLength, aErrorStack ) == STL_SUCCESS );
        if( aText[sPos] == '\t' )
        {
            sLineWidth += dtlGetMbDisplayLength( sCharSet, aText + sPos ) + 3;
        }
        else
        {
            sLineWidth += dtlGetMbDisplayLength( sCharSet, aText + sPos );
        }
        // Moves on by at least one byte, as a character length of 0 would otherwise keep the loop
        // at the same place for good.
        sPos += ( sCharLength > 0 ) ? sCharLength : 1;
    }
    // The last line has no newline to close it, so it's compared here.
    sMaxWidth = STL_MAX( sMaxWidth, sLineWidth );

    *aWidth = sMaxWidth;
    *aLines = sLines;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Returns a length and leaves the text alone; the callers write the zero. It walks from the start
// because in a multi-byte set the last bytes alone do not show where a character begins: the
// second byte of a UHC character may look like an ASCII letter.
stlInt64 ztqTrimPartialCharacter( const stlChar * aText, stlInt64 aLength, stlErrorStack * aErrorStack )
{
    dtlCharacterSetID sCharSet = (dtlCharacterSetID)gZtqCharacterSet;
    stlInt64          sPos = 0;
    stlInt8           sCharLength;
    stlInt64          sCount;
    stlBool           sFast = ztqHasAsciiFastPath( sCharSet );

    while( sPos < aLength )
    {
        if( ( sFast == STL_TRUE ) && ( ztqIsPlainAscii( aText[sPos] ) == STL_TRUE ) )
        {
            sPos += ztqPlainAsciiRun( aText + sPos, aLength - sPos );
            continue;
        }
        if( dtlGetMbLength( sCharSet, aText + sPos, &sCharLength, aErrorStack ) != STL_SUCCESS )
        {
            // A cut character is an expected case here, so its error is taken off the caller's
            // stack again.
            STL_IGNORE( stlPopError( aErrorStack ) );
            /* GB18030's length stops where the text ends: a character the end cuts counts once within it */
            if( ( aLength - sPos < dtlGetMbMaxLength( sCharSet ) ) &&
                ( dtlGetMbstrlenWithLen( sCharSet, aText + sPos, aLength - sPos, &sCount, NULL, NULL,
                                         aErrorStack ) == STL_SUCCESS ) )
            {
                // The position where the incomplete character begins, so none of its bytes are
                // kept.
                return sPos;
            }
            /* not a character of the set: the measuring reports it */
            STL_IGNORE( stlPopError( aErrorStack ) );
            break;
        }
        // The character is recognised but reaches past the end. With 3 ASCII bytes followed by 2
        // bytes of a 3-byte character, aLength is 5 and sPos 3; 3 + 3 is more than 5, and 3 is
        // returned.
        if( sPos + STL_MAX( sCharLength, 1 ) > aLength )
        {
            return sPos;
        }
        sPos += STL_MAX( sCharLength, 1 );
    }
    // Reached when the text ends on a whole character, and also after the break above, where the
    // rest of the text is kept as it is.
    return aLength;
}

// Formats one fetched value into the cell of a row slot and widens the column's page-wide measures
// to hold it. aColumn has to point at the wanted row, which ztqSetFetchedRow does. The steps build
// on each other: make the text, cut it to the cell, drop a character split by the cut, and then
// measure what is left.
stlStatus ztqMakeColString( ztqRowBufferColumn * aBufferColumn,
                            stlInt32             aRowSlot,
                            ztqTargetColumn    * aColumn,
                            stlErrorStack      * aErrorStack )
{
    stlChar        * sCell = aBufferColumn->mCells[aRowSlot];
    // Holds the text of numbers, datetimes and intervals. Other values are not copied here, as
    // they may be much longer; sValue then points straight at the fetched bytes.
    stlChar          sText[ZTQ_DATETIME_STRING_SIZE + 1];
    const stlChar  * sValue = sText;
    stlInt64         sLength = 0;
    stlInt32         sWidth = 0;
    stlInt32         sLines = 1;
    stlInt32         sErrorDepth;

    sCell[0] = '\0';

    // Tested before anything else, since the bytes of a NULL value say nothing and the indicator
    // is not a length.
    if( aColumn->mIndicator == SQL_NULL_DATA )
    {
        STL_IGNORE( stlStrncpy( sCell, ZTQ_NULL_STRING, (stlSize)aBufferColumn->mCellSize ) );
        sWidth = ZTQ_NULL_STRING_LENGTH;
    }
    else
    {
        if( ztqIsNumberType( aColumn->mSqlType ) == STL_TRUE )
        {
            // Remembered so that a failure which adds an error can be told from one that does not.
            sErrorDepth = stlGetErrorStackDepth( aErrorStack );
            if( ztqResizeNumberString( aColumn, gZtqNumSize, sText, &sLength, aErrorStack ) != STL_SUCCESS )
            {
                /* Failing without an error means the number does not fit NUMSIZE. */
                STL_TRY( stlGetErrorStackDepth( aErrorStack ) == sErrorDepth );
                // A number that can't be shown in the width is replaced by marks rather than cut,
                // as missing digits would read as a different number. With NUMSIZE 5 the cell
                // shows five # signs.
                stlMemset( sText, '#', gZtqNumSize );
                sLength = gZtqNumSize;
                sText[sLength] = '\0';
            }
        }
        else if( ( ztqIsDateTimeType( aColumn->mSqlType ) == STL_TRUE ) ||
                 ( ztqIsIntervalType( aColumn->mSqlType ) == STL_TRUE ) )
        {
            // Must be asked before the struct formatter is used, because that one would read the
            // text as if it were a struct.
            if( ztqGetColumnCType( aColumn->mSqlType ) == SQL_C_CHAR )
            {
                /* A foreign driver's time-zone types come as text. */
                sValue = aColumn->mValueBuf;
                // When a value was cut by the fetch, the indicator may exceed the buffer, and it
                // may be negative when the length is unknown. The buffer size then serves as the
                // bound, and strnlen finds the end within it.
                sLength = ( ( aColumn->mIndicator < 0 ) || ( aColumn->mIndicator > aColumn->mBufferSize ) ) ?
                    aColumn->mBufferSize : aColumn->mIndicator;
                sLength = (stlInt64)strnlen( sValue, (size_t)sLength );
            }
            else
            {
                STL_TRY( ztqMakeColFormatString( aColumn, sText, &sLength, aErrorStack ) == STL_SUCCESS );
            }
        }
        else
        {
            sValue = aColumn->mValueBuf;
            sLength = ( ( aColumn->mIndicator < 0 ) || ( aColumn->mIndicator > aColumn->mBufferSize ) ) ?
                aColumn->mBufferSize : aColumn->mIndicator;
            sLength = (stlInt64)strnlen( sValue, (size_t)sLength );
        }

        // Leaves one byte of the cell for the zero: a cell of 51 bytes takes 50 bytes of text at
        // most.
        sLength = STL_MIN( sLength, (stlInt64)aBufferColumn->mCellSize - 1 );
        stlMemmove( sCell, sValue, sLength );
        sCell[sLength] = '\0';

        // Decides with one scan whether the steps in the other branch can be skipped; sLines keeps
        // its starting value of 1.
        if( ( ztqHasAsciiFastPath( (dtlCharacterSetID)gZtqCharacterSet ) == STL_TRUE ) &&
            ( ztqPlainAsciiRun( sCell, sLength ) == sLength ) )
        {
            /* printable ASCII only: no character to cut, one line, a cell per byte */
            sWidth = (stlInt32)sLength;
        }
        else
        {
            // Has to come before the measuring, which would fail on a character cut in half and
            // with it the whole row.
            sLength = ztqTrimPartialCharacter( sCell, sLength, aErrorStack );
            sCell[sLength] = '\0';

            STL_TRY( ztqMeasureText( sCell, sLength, &sWidth, &sLines, aErrorStack ) == STL_SUCCESS );
        }
    }

    // The maxima run over the rows of the page, so the final width of a column is known once the
    // last of them has been formatted. Printing a header or row earlier would give columns that do
    // not line up.
    aBufferColumn->mDisplayWidth = STL_MAX( aBufferColumn->mDisplayWidth, sWidth );
    aBufferColumn->mPageLines = STL_MAX( aBufferColumn->mPageLines, sLines );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus ztqMakeRowString( ztqRowBuffer    * aRowBuffer,
                            stlInt32          aRowSlot,
                            ztqTargetColumn * aColumns,
                            stlBool           aPrint,
                            stlErrorStack   * aErrorStack )
{
    stlInt32 i;

    // When either switch is off, nothing is formatted and the call succeeds; the cells of the slot
    // keep their former text and the widths do not change.
    if( ( aPrint == STL_TRUE ) && ( gZtqPrintResult == STL_TRUE ) )
    {
        for( i = 0; i < aRowBuffer->mColumnCount; i++ )
        {
            STL_TRY( ztqMakeColString( &aRowBuffer->mColumns[i],
                                       aRowSlot,
                                       &aColumns[i],
                                       aErrorStack ) == STL_SUCCESS );
        }
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* ---------------------------------------------------------- table printing */

/*
 * Output of the table printer is gathered here and handed to the output
 * buffer in pieces; each piece is painted as a whole.
 */
#define ZTQ_LINE_BUFFER_SIZE  4096

// Users set mPaintAttr and mLength themselves before the first put, and flush at the end, since
// text still held is lost with the struct. mText may hold several output lines at once, and its
// extra byte is for the zero that ztqFlushLine adds.
typedef struct ztqLineBuffer
{
    const stlPaintAttr * mPaintAttr;
    stlInt32             mLength;
    stlChar              mText[ZTQ_LINE_BUFFER_SIZE + 1];
} ztqLineBuffer;

// An empty buffer is not handed on, because ztqPaintText would still write its sequences and count
// it as output.
static void ztqFlushLine( ztqLineBuffer * aLine )
{
    if( aLine->mLength > 0 )
    {
        aLine->mText[aLine->mLength] = '\0';
        ztqPaintText( aLine->mPaintAttr, aLine->mText );
        aLine->mLength = 0;
    }
}

// Splits its input over as many buffers as it needs. With 4000 bytes held and 200 coming, 96 fill
// the buffer, which is flushed, and 104 begin the next one.
static void ztqPutBytes( ztqLineBuffer * aLine, const stlChar * aBytes, stlInt32 aCount )
{
    stlInt32 sPiece;

    while( aCount > 0 )
    {
        if( aLine->mLength == ZTQ_LINE_BUFFER_SIZE )
        {
            ztqFlushLine( aLine );
        }
        sPiece = STL_MIN( aCount, ZTQ_LINE_BUFFER_SIZE - aLine->mLength );
        stlMemmove( aLine->mText + aLine->mLength, aBytes, sPiece );
        aLine->mLength += sPiece;
        aBytes += sPiece;
        aCount -= sPiece;
    }
}

// A count of 0 or less writes nothing. The callers rely on this when they pass a difference of two
// widths without testing its sign.
static void ztqPutBlanks( ztqLineBuffer * aLine, stlInt64 aCount )
{
    stlInt32 sPiece;

    while( aCount > 0 )
    {
        if( aLine->mLength == ZTQ_LINE_BUFFER_SIZE )
        {
            ztqFlushLine( aLine );
        }
        sPiece = (stlInt32)STL_MIN( aCount, (stlInt64)( ZTQ_LINE_BUFFER_SIZE - aLine->mLength ) );
        stlMemset( aLine->mText + aLine->mLength, ' ', sPiece );
        aLine->mLength += sPiece;
        aCount -= sPiece;
    }
}

/* Last column of the group that starts at aFirst: widths plus separators within LINESIZE. */
static stlInt32 ztqGetGroupEnd( ztqRowBuffer * aRowBuffer, stlInt32 aFirst )
{
    // The first column is taken without a test, so a column wider than LINESIZE forms a group of
    // its own and the callers' loops still move on.
    stlInt64 sWidth = aRowBuffer->mColumns[aFirst].mDisplayWidth;
    stlInt32 sLast = aFirst;

    while( ( sLast + 1 ) < aRowBuffer->mColumnCount )
    {
        // The 1 is the blank between two columns. With LINESIZE 80 and widths 30, 40 and 20, the
        // first two need 71; the third would make it 92, so the group ends after the second.
        if( sWidth + 1 + aRowBuffer->mColumns[sLast + 1].mDisplayWidth > gZtqLineSize )
        {
            break;
        }
        sWidth += 1 + aRowBuffer->mColumns[sLast + 1].mDisplayWidth;
        sLast++;
    }
    return sLast;
}

/*
 * The cells a column name takes on the screen, so that a header pads like
 * the values under it.  A name the client character set cannot measure
 * counts a cell a byte: its header still prints.
 */
static stlInt32 ztqMeasureName( const stlChar * aName, stlErrorStack * aErrorStack )
{
    stlInt64 sLength = (stlInt64)stlStrlen( aName );
    stlInt32 sDepth = stlGetErrorStackDepth( aErrorStack );
    stlInt32 sWidth = 0;
    stlInt32 sLines;

    if( ztqMeasureText( aName, sLength, &sWidth, &sLines, aErrorStack ) != STL_SUCCESS )
    {
        // Removes just the errors that this measuring has added and leaves older ones to the
        // caller.
        stlPopErrorsToDepth( aErrorStack, sDepth );
        sWidth = (stlInt32)sLength;
    }
    return sWidth;
}

void ztqPrintTableHeader( ztqRowBuffer * aRowBuffer, ztqTargetColumn * aColumns )
{
    ztqLineBuffer sLine;
    stlInt32      sFirst;
    stlInt32      sLast;
    stlInt32      sWidth;
    stlInt64      sPadding;
    stlInt32      i;
    stlInt32      j;

    // In this mode ztqPrintRowString prints the names next to the values, so there is no header.
    if( gZtqVerticalColumnHeaderOrder == STL_TRUE )
    {
        return;
    }

    sLine.mPaintAttr = &gZtqHeaderPaintAttr;
    sLine.mLength = 0;

    // Prints a line of names and a line of dashes per group, the groups one below the other.
    // ztqPrintRowString forms its groups with the same function, so the display widths must not
    // change between the header and the rows of a page.
    for( sFirst = 0; sFirst < aRowBuffer->mColumnCount; sFirst = sLast + 1 )
    {
        sLast = ztqGetGroupEnd( aRowBuffer, sFirst );

        for( i = sFirst; i <= sLast; i++ )
        {
            // A wider column wraps its values at LINESIZE, so the header is padded to that width
            // and not to the full one.
            sWidth = STL_MIN( aRowBuffer->mColumns[i].mDisplayWidth, gZtqLineSize );
            if( i > sFirst )
            {
                ztqPutBlanks( &sLine, 1 );
            }
            /* padded in cells; a name wider than LINESIZE is printed whole */
            sPadding = sWidth - aRowBuffer->mColumns[i].mNameWidth;
            if( aColumns[i].mAlign == ZTQ_ALIGN_RIGHT )
            {
                ztqPutBlanks( &sLine, sPadding );
            }
            ztqPutBytes( &sLine, aColumns[i].mName, (stlInt32)stlStrlen( aColumns[i].mName ) );
            if( aColumns[i].mAlign != ZTQ_ALIGN_RIGHT )
            {
                ztqPutBlanks( &sLine, sPadding );
            }
        }
        ztqPutBytes( &sLine, "\n", 1 );

        for( i = sFirst; i <= sLast; i++ )
        {
            // The same limit as in the line of names, so that the dashes end where the padded name
            // does.
            sWidth = STL_MIN( aRowBuffer->mColumns[i].mDisplayWidth, gZtqLineSize );
            if( i > sFirst )
            {
                ztqPutBlanks( &sLine, 1 );
            }
            for( j = 0; j < sWidth; j++ )
            {
                ztqPutBytes( &sLine, "-", 1 );
            }
        }
        ztqPutBytes( &sLine, "\n", 1 );
    }
    // The line buffer is a local variable, so what it still holds has to go out before the return.
    ztqFlushLine( &sLine );
}

/* Line starts and lengths of one column's cell in the row being printed. */
typedef struct ztqCellLine
{
    // Points into the cell itself. The line is not zero-terminated there, as a newline or more
    // text may follow, so mLength has to be used with it.
    const stlChar * mStart;
    stlInt32        mLength;
} ztqCellLine;

/* Prints one line of a column, wrapping a too-wide value at LINESIZE. */
static stlStatus ztqPrintCellLine( ztqLineBuffer      * aLine,
                                   ztqRowBufferColumn * aEntry,
                                   ztqTargetColumn    * aColumn,
                                   ztqCellLine        * aCellLine,
                                   stlErrorStack      * aErrorStack )
{
    // Two counts run side by side: sOffset is the position in bytes within the value, sPos the
    // cells used on the current screen line. They part as soon as a character takes more bytes
    // than cells, and sPos starts again at each wrap.
    dtlCharacterSetID sCharSet = (dtlCharacterSetID)gZtqCharacterSet;
    stlInt64          sPos = 0;
    stlInt32          sOffset = 0;
    stlInt32          sCharWidth;
    stlInt8           sCharLength;
    stlInt32          sFirstPart;
    stlBool           sFast = ztqHasAsciiFastPath( sCharSet );
    stlInt64          sRun;

    if( aColumn->mAlign == ZTQ_ALIGN_RIGHT )
    {
        // The whole padding goes in front: a width of 10 and the text "123" give 7 blanks.
        ztqPutBlanks( aLine, (stlInt64)aEntry->mDisplayWidth - aCellLine->mLength );
    }

    while( sOffset < aCellLine->mLength )
    {
        if( sFast == STL_TRUE )
        {
            sRun = ztqPlainAsciiRun( aCellLine->mStart + sOffset, aCellLine->mLength - sOffset );
            if( aEntry->mDisplayWidth > gZtqLineSize )
            {
                /* a wrapped value: the run ends where the line does */
                sRun = STL_MIN( sRun, STL_MAX( (stlInt64)gZtqLineSize - sPos, 0 ) );
            }
            if( sRun > 0 )
            {
                ztqPutBytes( aLine, aCellLine->mStart + sOffset, (stlInt32)sRun );
                sPos += sRun;
                sOffset += (stlInt32)sRun;
                continue;
            }
        }

        STL_TRY( dtlGetMbLength( sCharSet, aCellLine->mStart + sOffset, &sCharLength, aErrorStack )
                 == STL_SUCCESS );
        // A character of unknown length, or one reaching past the end of the line, is printed as a
        // single byte. The loop thus moves on and does not read into the text behind the line.
        if( ( sCharLength <= 0 ) || ( sOffset + sCharLength > aCellLine->mLength ) )
        {
            sCharLength = (stlInt8)STL_MIN( 1, aCellLine->mLength - sOffset );
        }
        sCharWidth = dtlGetMbDisplayLength( sCharSet, aCellLine->mStart + sOffset );

        if( aCellLine->mStart[sOffset] == '\t' )
        {
            // Makes the tab as wide here as ztqMeasureText counted it, or the padding after the
            // value would be wrong.
            sCharWidth += 3;
            if( sPos + sCharWidth <= gZtqLineSize )
            {
                ztqPutBlanks( aLine, sCharWidth );
                sPos += sCharWidth;
            }
            else
            {
                /* Blanks to the end of the line, the rest of the tab on the next. */
                sFirstPart = (stlInt32)( gZtqLineSize - sPos );
                // With LINESIZE 80 and sPos 78, a tab of 4 cells puts 2 blanks at the end of this
                // line and 2 on the next, where sPos goes on from 2.
                ztqPutBlanks( aLine, sFirstPart );
                ztqPutBytes( aLine, "\n", 1 );
                ztqPutBlanks( aLine, sCharWidth - sFirstPart );
                sPos = sCharWidth - sFirstPart;
            }
        }
        else
        {
            // The line is broken just for a column wider than LINESIZE. Such a column stands alone
            // in its group, so the newline can't tear apart columns printed beside it. The test
            // comes before the character, so a two-cell character that has one cell left moves to
            // the next line whole.
            if( ( aEntry->mDisplayWidth > gZtqLineSize ) && ( sPos + sCharWidth > gZtqLineSize ) )
            {
                ztqPutBytes( aLine, "\n", 1 );
                sPos = 0;
            }
            ztqPutBytes( aLine, aCellLine->mStart + sOffset, sCharLength );
            sPos += sCharWidth;
        }
        sOffset += sCharLength;
    }

    if( aColumn->mAlign != ZTQ_ALIGN_RIGHT )
    {
        // Fills up to the column's width, so that the next column starts at the same place in each
        // line. For a wrapped value sPos is the position on its last line, and the padding ends at
        // LINESIZE.
        ztqPutBlanks( aLine, (stlInt64)STL_MIN( aEntry->mDisplayWidth, gZtqLineSize ) - sPos );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

static stlStatus ztqPrintColumnLines( ztqRowBuffer     * aRowBuffer,
                                      ztqTargetColumn  * aColumns,
                                      stlInt32           aRowSlot,
                                      ztqCellLine     ** aLineTable,
                                      stlInt32           aFirstColumn,
                                      stlInt32           aLastColumn,
                                      stlErrorStack    * aErrorStack )
{
    ztqLineBuffer        sLine;
    ztqRowBufferColumn * sEntry;
    stlInt32             sLineCount = 0;
    stlInt32             l;
    stlInt32             i;

    // Follows the slot within the page, so the alternation of the paint starts again with slot 0.
    sLine.mPaintAttr = &gZtqRowPaintAttr[aRowSlot % 2];
    sLine.mLength = 0;

    for( i = aFirstColumn; i <= aLastColumn; i++ )
    {
        // Takes the tallest cell of this group alone, so a long text in one group does not add
        // empty lines to the others.
        sLineCount = STL_MAX( sLineCount, aRowBuffer->mColumns[i].mRowLines );
    }

    for( l = 0; l < sLineCount; l++ )
    {
        for( i = aFirstColumn; i <= aLastColumn; i++ )
        {
            sEntry = &aRowBuffer->mColumns[i];
            if( i > aFirstColumn )
            {
                ztqPutBlanks( &sLine, 1 );
            }
            // A column with fewer lines than its neighbours is filled with blanks in the other
            // branch, which keeps the columns to its right in place.
            if( l < sEntry->mRowLines )
            {
                STL_TRY( ztqPrintCellLine( &sLine, sEntry, &aColumns[i], &aLineTable[i][l], aErrorStack )
                         == STL_SUCCESS );
            }
            else
            {
                ztqPutBlanks( &sLine, sEntry->mDisplayWidth );
            }
        }
        ztqPutBytes( &sLine, "\n", 1 );
    }
    ztqFlushLine( &sLine );
    return STL_SUCCESS;

    STL_FINISH;
    // What was gathered before the failure is still handed on, so the output shows how far the row
    // came.
    ztqFlushLine( &sLine );
    return STL_FAILURE;
}

// Prints one formatted row, either as name and value pairs or as a table row. For the table it
// first splits the cells into lines and then prints group by group below LINESIZE. The slot must
// have been filled by ztqMakeRowString, and the other rows of the page too, since widths and line
// counts are taken over the page.
stlStatus ztqPrintRowString( ztqRowBuffer    * aRowBuffer,
                             ztqTargetColumn * aColumns,
                             stlInt32          aRowSlot,
                             stlRegionMem    * aRegionMem,
                             stlErrorStack   * aErrorStack )
{
    /* The line tables live only while this row prints. */
    stlRegionMarkGuard   sGuard( aRegionMem, STL_FALSE );
    ztqCellLine       ** sLineTable;
    ztqRowBufferColumn * sEntry;
    const stlChar      * sCell;
    const stlChar      * sNewLine;
    stlInt32             sFirst;
    stlInt32             sLast;
    void               * sAddr;
    stlInt32             i;

    // Asks for at least one pointer, so a row without columns doesn't lead to a request for 0
    // bytes.
    STL_TRY( stlAllocRegionMem( aRegionMem,
                                (stlInt32)STL_SIZEOF( ztqCellLine * ) * STL_MAX( aRowBuffer->mColumnCount, 1 ),
                                &sAddr,
                                aErrorStack ) == STL_SUCCESS );
    sLineTable = (ztqCellLine **)sAddr;

    for( i = 0; i < aRowBuffer->mColumnCount; i++ )
    {
        // mPageLines is the largest number of lines in the column so far, so the table is long
        // enough for this row whichever slot it is.
        STL_TRY( stlAllocRegionMem( aRegionMem,
                                    (stlInt32)STL_SIZEOF( ztqCellLine ) * aRowBuffer->mColumns[i].mPageLines,
                                    &sAddr,
                                    aErrorStack ) == STL_SUCCESS );
        sLineTable[i] = (ztqCellLine *)sAddr;
    }

    if( gZtqVerticalColumnHeaderOrder == STL_TRUE )
    {
        // A name of 2 cells gets 22 blanks in front to reach the width of 24; one of 24 cells or
        // more gets none, and its value starts further right. The values are printed whole,
        // without wrapping at LINESIZE and with their own newlines.
        for( i = 0; i < aRowBuffer->mColumnCount; i++ )
        {
            /* right-aligned in cells, so that every " # " stands in one place */
            STL_IGNORE( ztqPaintf( &gZtqRowPaintAttr[aRowSlot % 2],
                                   "%*s%s # ",
                                   STL_MAX( ZTQ_VERTICAL_NAME_WIDTH - aRowBuffer->mColumns[i].mNameWidth, 0 ),
                                   "",
                                   aColumns[i].mName ) );
            STL_IGNORE( ztqPaintf( &gZtqRowPaintAttr[aRowSlot % 2],
                                   "%s\n",
                                   aRowBuffer->mColumns[i].mCells[aRowSlot] ) );
        }
        // An empty line sets one row's block of names and values apart from the next.
        STL_IGNORE( ztqPrintf( "\n" ) );
        return STL_SUCCESS;
    }

    for( i = 0; i < aRowBuffer->mColumnCount; i++ )
    {
        sEntry = &aRowBuffer->mColumns[i];
        sCell = sEntry->mCells[aRowSlot];

        if( aColumns[i].mAlign == ZTQ_ALIGN_RIGHT )
        {
            // A right-aligned cell is taken as one line up to its terminating zero, without
            // looking for newlines.
            sLineTable[i][0].mStart = sCell;
            sLineTable[i][0].mLength = (stlInt32)stlStrlen( sCell );
            sEntry->mRowLines = 1;
            continue;
        }

        /* An empty text is one empty line, so that the row still shows. */
        sEntry->mRowLines = 0;
        // Bounded by the size of the line table as well as by the text, so the entries written
        // below stay inside it.
        while( sEntry->mRowLines < sEntry->mPageLines )
        {
            sNewLine = stlStrchr( sCell, '\n' );
            // For "ab", a newline and "cd", the first entry starts at byte 0 with length 2. The
            // second starts at byte 3, behind the newline, which belongs to neither line.
            sLineTable[i][sEntry->mRowLines].mStart = sCell;
            sLineTable[i][sEntry->mRowLines].mLength =
                (stlInt32)( ( sNewLine != NULL ) ? ( sNewLine - sCell ) : (stlInt64)stlStrlen( sCell ) );
            sEntry->mRowLines++;
            // No newline left means that the line just stored was the last one.
            if( sNewLine == NULL )
            {
                break;
            }
            sCell = sNewLine + 1;
        }
    }

    // Prints all lines of one group before the next group starts, in the same grouping as the
    // header.
    for( sFirst = 0; sFirst < aRowBuffer->mColumnCount; sFirst = sLast + 1 )
    {
        sLast = ztqGetGroupEnd( aRowBuffer, sFirst );
        STL_TRY( ztqPrintColumnLines( aRowBuffer, aColumns, aRowSlot, sLineTable, sFirst, sLast, aErrorStack )
                 == STL_SUCCESS );
    }
    return STL_SUCCESS;

    STL_FINISH;
    /* the caller may report and stop: what was printed goes out first */
    ztqFlushOutput();
    return STL_FAILURE;
}
