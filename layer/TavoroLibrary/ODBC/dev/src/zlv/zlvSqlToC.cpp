/*
 * zlvSqlToC.cpp: the two lookups that choose a conversion for a pair of
 * types, with the complete matrices of the pairs that exist.  Every other
 * pair is 07006.  The choice is cached in the descriptor record by the
 * callers, so this runs once per column or parameter.
 */
#include <zlDef.h>
#include <zlvConvert.h>

/*
 * Server to application.  Each source row is a switch over the C type
 * code; the target groups below are the cells rows have in common.
 */
#define ZLV_CELL( aCType, aFunc )  case aCType: return aFunc;

// Despite the name, the group covers the two binary C types as well as the three character ones. A
// source row that takes it needs all five functions for its word. ROWID has no binary targets, so
// its row lists three cells by hand instead of using this group.
#define ZLV_TO_TEXT( aWord )                                                 \
    ZLV_CELL( SQL_C_CHAR,          zlvSql##aWord##ToCChar )                  \
    ZLV_CELL( SQL_C_WCHAR,         zlvSql##aWord##ToCWchar )                 \
    ZLV_CELL( SQL_C_LONGVARCHAR,   zlvSql##aWord##ToCLongVarChar )           \
    ZLV_CELL( SQL_C_BINARY,        zlvSql##aWord##ToCBinary )                \
    ZLV_CELL( SQL_C_LONGVARBINARY, zlvSql##aWord##ToCLongVarBinary )

// NUMERIC stands apart from the integers so that each row names it explicitly. The rows that take
// it are the numeric, BOOLEAN and character sources and the single-field intervals; multi-field
// intervals, dates, times and binary sources leave it out.
#define ZLV_TO_NUMERIC( aWord )                                              \
    ZLV_CELL( SQL_C_NUMERIC,       zlvSql##aWord##ToCNumeric )

// The C codes without a sign in their name share the signed function: SQL_C_LONG and SQL_C_SLONG
// both give the ToCSLong member, and likewise for SHORT and TINYINT. Each alias needs its own
// cell, because its code differs from the signed one and would otherwise fall to the default and
// be refused. zlvGetCRow pairs the same aliases for the other direction, so the two places have to
// agree.
#define ZLV_TO_INTEGER( aWord )                                              \
    ZLV_CELL( SQL_C_STINYINT,      zlvSql##aWord##ToCSTinyInt )              \
    ZLV_CELL( SQL_C_TINYINT,       zlvSql##aWord##ToCSTinyInt )              \
    ZLV_CELL( SQL_C_UTINYINT,      zlvSql##aWord##ToCUTinyInt )              \
    ZLV_CELL( SQL_C_SSHORT,        zlvSql##aWord##ToCSShort )                \
    ZLV_CELL( SQL_C_SHORT,         zlvSql##aWord##ToCSShort )                \
    ZLV_CELL( SQL_C_USHORT,        zlvSql##aWord##ToCUShort )                \
    ZLV_CELL( SQL_C_SLONG,         zlvSql##aWord##ToCSLong )                 \
    ZLV_CELL( SQL_C_LONG,          zlvSql##aWord##ToCSLong )                 \
    ZLV_CELL( SQL_C_ULONG,         zlvSql##aWord##ToCULong )                 \
    ZLV_CELL( SQL_C_SBIGINT,       zlvSql##aWord##ToCSBigInt )               \
    ZLV_CELL( SQL_C_UBIGINT,       zlvSql##aWord##ToCUBigInt )

// BIT is kept out of the integer group because the single-field interval rows take integers and
// NUMERIC but not BIT. Merging the two would make those rows refer to functions such as
// zlvSqlIntervalDayToCBit.
#define ZLV_TO_BIT( aWord )                                                  \
    ZLV_CELL( SQL_C_BIT,           zlvSql##aWord##ToCBit )

// Kept separate for the same reason as BIT: an INTERVAL DAY value can be fetched as an integer or
// NUMERIC, but not as FLOAT or DOUBLE.
#define ZLV_TO_FLOAT( aWord )                                                \
    ZLV_CELL( SQL_C_FLOAT,         zlvSql##aWord##ToCFloat )                 \
    ZLV_CELL( SQL_C_DOUBLE,        zlvSql##aWord##ToCDouble )

// Only the BOOLEAN row and the three character rows take this cell. A SMALLINT or NUMBER column
// fetched as SQL_C_BOOLEAN therefore finds no function, although SQL_C_BIT works for it.
#define ZLV_TO_BOOLEAN( aWord )                                              \
    ZLV_CELL( SQL_C_BOOLEAN,       zlvSql##aWord##ToCBoolean )

// DATE is apart from the time codes 92 to 95 because TIME and TIME WITH TIME ZONE sources reach
// all four of those but have no date to give. DATE, the two timestamp types and the character
// types take both groups.
#define ZLV_TO_DATE( aWord )                                                 \
    ZLV_CELL( SQL_C_TYPE_DATE,     zlvSql##aWord##ToCDate )

/* codes 92 to 95 */
#define ZLV_TO_TIMES( aWord )                                                \
    ZLV_CELL( SQL_C_TYPE_TIME,      zlvSql##aWord##ToCTime )                 \
    ZLV_CELL( SQL_C_TYPE_TIMESTAMP, zlvSql##aWord##ToCTimestamp )            \
    ZLV_CELL( SQL_C_TIME_TZ,        zlvSql##aWord##ToCTimeTz )               \
    ZLV_CELL( SQL_C_TIMESTAMP_TZ,   zlvSql##aWord##ToCTimestampTz )

/* codes 101 and 102 */
#define ZLV_TO_YEAR_MONTH_FIELD( aWord )                                     \
    ZLV_CELL( SQL_C_INTERVAL_YEAR,  zlvSql##aWord##ToCIntervalYear )         \
    ZLV_CELL( SQL_C_INTERVAL_MONTH, zlvSql##aWord##ToCIntervalMonth )

/* code 107 */
#define ZLV_TO_YEAR_TO_MONTH( aWord )                                        \
    ZLV_CELL( SQL_C_INTERVAL_YEAR_TO_MONTH, zlvSql##aWord##ToCIntervalYearToMonth )

/* codes 103 to 106 */
#define ZLV_TO_DAY_TIME_FIELD( aWord )                                       \
    ZLV_CELL( SQL_C_INTERVAL_DAY,    zlvSql##aWord##ToCIntervalDay )         \
    ZLV_CELL( SQL_C_INTERVAL_HOUR,   zlvSql##aWord##ToCIntervalHour )        \
    ZLV_CELL( SQL_C_INTERVAL_MINUTE, zlvSql##aWord##ToCIntervalMinute )      \
    ZLV_CELL( SQL_C_INTERVAL_SECOND, zlvSql##aWord##ToCIntervalSecond )

/* codes 108 to 113 */
#define ZLV_TO_DAY_TIME_FIELDS( aWord )                                                   \
    ZLV_CELL( SQL_C_INTERVAL_DAY_TO_HOUR,      zlvSql##aWord##ToCIntervalDayToHour )      \
    ZLV_CELL( SQL_C_INTERVAL_DAY_TO_MINUTE,    zlvSql##aWord##ToCIntervalDayToMinute )    \
    ZLV_CELL( SQL_C_INTERVAL_DAY_TO_SECOND,    zlvSql##aWord##ToCIntervalDayToSecond )    \
    ZLV_CELL( SQL_C_INTERVAL_HOUR_TO_MINUTE,   zlvSql##aWord##ToCIntervalHourToMinute )   \
    ZLV_CELL( SQL_C_INTERVAL_HOUR_TO_SECOND,   zlvSql##aWord##ToCIntervalHourToSecond )   \
    ZLV_CELL( SQL_C_INTERVAL_MINUTE_TO_SECOND, zlvSql##aWord##ToCIntervalMinuteToSecond )

/* all thirteen interval codes */
#define ZLV_TO_INTERVALS( aWord )                                            \
    ZLV_TO_YEAR_MONTH_FIELD( aWord )                                         \
    ZLV_TO_YEAR_TO_MONTH( aWord )                                            \
    ZLV_TO_DAY_TIME_FIELD( aWord )                                           \
    ZLV_TO_DAY_TIME_FIELDS( aWord )

/* the multi-field intervals 107 to 113 */
#define ZLV_TO_MULTI_FIELD_INTERVALS( aWord )                                \
    ZLV_TO_YEAR_TO_MONTH( aWord )                                            \
    ZLV_TO_DAY_TIME_FIELDS( aWord )

// Builds one row function: C type code in, conversion function out, NULL when the pair does not
// exist. The cells expand to case labels in a single switch, so the groups given to a row must not
// overlap; a repeated code is a compile error. An unknown code and a known but unsupported one
// both give NULL. SQL_C_DEFAULT has no cell in any row, so it is refused unless the caller has
// already replaced it with a concrete type.
#define ZLV_SOURCE_ROW( aRowName, aCells )                                   \
    static zlvSqlToCFunc aRowName( SQLSMALLINT aCType )                      \
    {                                                                        \
        switch( aCType )                                                     \
        {                                                                    \
            aCells                                                           \
            default:                                                         \
                break;                                                       \
        }                                                                    \
        return NULL;                                                         \
    }

// The word passed to each group becomes the middle of the function name. Here zlvRowBoolean(
// SQL_C_SLONG ) returns zlvSqlBooleanToCSLong, while zlvRowBoolean( SQL_C_TYPE_DATE ) matches no
// case and returns NULL. The rows below follow the same pattern, and the row name and the word may
// differ: zlvRowFloat and zlvRowNumber both use the word Numeric, and so return the same functions
// wherever both have a cell.
ZLV_SOURCE_ROW( zlvRowBoolean,
                ZLV_TO_TEXT( Boolean ) ZLV_TO_NUMERIC( Boolean ) ZLV_TO_INTEGER( Boolean )
                ZLV_TO_BIT( Boolean ) ZLV_TO_FLOAT( Boolean ) ZLV_TO_BOOLEAN( Boolean ) )

ZLV_SOURCE_ROW( zlvRowSmallInt,
                ZLV_TO_TEXT( SmallInt ) ZLV_TO_NUMERIC( SmallInt ) ZLV_TO_INTEGER( SmallInt )
                ZLV_TO_BIT( SmallInt ) ZLV_TO_FLOAT( SmallInt ) ZLV_TO_INTERVALS( SmallInt ) )

ZLV_SOURCE_ROW( zlvRowInteger,
                ZLV_TO_TEXT( Integer ) ZLV_TO_NUMERIC( Integer ) ZLV_TO_INTEGER( Integer )
                ZLV_TO_BIT( Integer ) ZLV_TO_FLOAT( Integer ) ZLV_TO_INTERVALS( Integer ) )

ZLV_SOURCE_ROW( zlvRowBigInt,
                ZLV_TO_TEXT( BigInt ) ZLV_TO_NUMERIC( BigInt ) ZLV_TO_INTEGER( BigInt )
                ZLV_TO_BIT( BigInt ) ZLV_TO_FLOAT( BigInt ) ZLV_TO_INTERVALS( BigInt ) )

ZLV_SOURCE_ROW( zlvRowReal,
                ZLV_TO_TEXT( Real ) ZLV_TO_NUMERIC( Real ) ZLV_TO_INTEGER( Real )
                ZLV_TO_BIT( Real ) ZLV_TO_FLOAT( Real ) ZLV_TO_MULTI_FIELD_INTERVALS( Real ) )

ZLV_SOURCE_ROW( zlvRowDouble,
                ZLV_TO_TEXT( Double ) ZLV_TO_NUMERIC( Double ) ZLV_TO_INTEGER( Double )
                ZLV_TO_BIT( Double ) ZLV_TO_FLOAT( Double ) ZLV_TO_MULTI_FIELD_INTERVALS( Double ) )

/* FLOAT goes through the NUMBER members, but reaches only the multi-field intervals */
ZLV_SOURCE_ROW( zlvRowFloat,
                ZLV_TO_TEXT( Numeric ) ZLV_TO_NUMERIC( Numeric ) ZLV_TO_INTEGER( Numeric )
                ZLV_TO_BIT( Numeric ) ZLV_TO_FLOAT( Numeric ) ZLV_TO_MULTI_FIELD_INTERVALS( Numeric ) )

ZLV_SOURCE_ROW( zlvRowNumber,
                ZLV_TO_TEXT( Numeric ) ZLV_TO_NUMERIC( Numeric ) ZLV_TO_INTEGER( Numeric )
                ZLV_TO_BIT( Numeric ) ZLV_TO_FLOAT( Numeric ) ZLV_TO_INTERVALS( Numeric ) )

#define ZLV_CHARACTER_ROW( aRowName, aWord )                                         \
    ZLV_SOURCE_ROW( aRowName,                                                        \
                    ZLV_TO_TEXT( aWord ) ZLV_TO_NUMERIC( aWord ) ZLV_TO_INTEGER( aWord ) \
                    ZLV_TO_BIT( aWord ) ZLV_TO_FLOAT( aWord ) ZLV_TO_BOOLEAN( aWord )    \
                    ZLV_TO_DATE( aWord ) ZLV_TO_TIMES( aWord ) ZLV_TO_INTERVALS( aWord ) )

ZLV_CHARACTER_ROW( zlvRowChar, Char )
ZLV_CHARACTER_ROW( zlvRowVarChar, VarChar )
ZLV_CHARACTER_ROW( zlvRowLongVarChar, LongVarChar )

ZLV_SOURCE_ROW( zlvRowBinary, ZLV_TO_TEXT( Binary ) )
ZLV_SOURCE_ROW( zlvRowVarBinary, ZLV_TO_TEXT( VarBinary ) )
ZLV_SOURCE_ROW( zlvRowLongVarBinary, ZLV_TO_TEXT( LongVarBinary ) )

ZLV_SOURCE_ROW( zlvRowDate, ZLV_TO_TEXT( Date ) ZLV_TO_DATE( Date ) ZLV_TO_TIMES( Date ) )
ZLV_SOURCE_ROW( zlvRowTime, ZLV_TO_TEXT( Time ) ZLV_TO_TIMES( Time ) )
ZLV_SOURCE_ROW( zlvRowTimestamp, ZLV_TO_TEXT( Timestamp ) ZLV_TO_DATE( Timestamp ) ZLV_TO_TIMES( Timestamp ) )
ZLV_SOURCE_ROW( zlvRowTimeTz, ZLV_TO_TEXT( TimeTz ) ZLV_TO_TIMES( TimeTz ) )
ZLV_SOURCE_ROW( zlvRowTimestampTz,
                ZLV_TO_TEXT( TimestampTz ) ZLV_TO_DATE( TimestampTz ) ZLV_TO_TIMES( TimestampTz ) )

#define ZLV_YEAR_MONTH_FIELD_ROW( aRowName, aWord )                                  \
    ZLV_SOURCE_ROW( aRowName,                                                        \
                    ZLV_TO_TEXT( aWord ) ZLV_TO_NUMERIC( aWord ) ZLV_TO_INTEGER( aWord ) \
                    ZLV_TO_YEAR_MONTH_FIELD( aWord ) ZLV_TO_YEAR_TO_MONTH( aWord ) )

ZLV_YEAR_MONTH_FIELD_ROW( zlvRowIntervalYear, IntervalYear )
ZLV_YEAR_MONTH_FIELD_ROW( zlvRowIntervalMonth, IntervalMonth )
ZLV_SOURCE_ROW( zlvRowIntervalYearToMonth,
                ZLV_TO_TEXT( IntervalYearToMonth ) ZLV_TO_YEAR_MONTH_FIELD( IntervalYearToMonth )
                ZLV_TO_YEAR_TO_MONTH( IntervalYearToMonth ) )

#define ZLV_DAY_TIME_FIELD_ROW( aRowName, aWord )                                    \
    ZLV_SOURCE_ROW( aRowName,                                                        \
                    ZLV_TO_TEXT( aWord ) ZLV_TO_NUMERIC( aWord ) ZLV_TO_INTEGER( aWord ) \
                    ZLV_TO_DAY_TIME_FIELD( aWord ) ZLV_TO_DAY_TIME_FIELDS( aWord ) )

#define ZLV_DAY_TIME_FIELDS_ROW( aRowName, aWord )                                   \
    ZLV_SOURCE_ROW( aRowName,                                                        \
                    ZLV_TO_TEXT( aWord ) ZLV_TO_DAY_TIME_FIELD( aWord )              \
                    ZLV_TO_DAY_TIME_FIELDS( aWord ) )

ZLV_DAY_TIME_FIELD_ROW( zlvRowIntervalDay, IntervalDay )
ZLV_DAY_TIME_FIELD_ROW( zlvRowIntervalHour, IntervalHour )
ZLV_DAY_TIME_FIELD_ROW( zlvRowIntervalMinute, IntervalMinute )
ZLV_DAY_TIME_FIELD_ROW( zlvRowIntervalSecond, IntervalSecond )
ZLV_DAY_TIME_FIELDS_ROW( zlvRowIntervalDayToHour, IntervalDayToHour )
ZLV_DAY_TIME_FIELDS_ROW( zlvRowIntervalDayToMinute, IntervalDayToMinute )
ZLV_DAY_TIME_FIELDS_ROW( zlvRowIntervalDayToSecond, IntervalDayToSecond )
ZLV_DAY_TIME_FIELDS_ROW( zlvRowIntervalHourToMinute, IntervalHourToMinute )
ZLV_DAY_TIME_FIELDS_ROW( zlvRowIntervalHourToSecond, IntervalHourToSecond )
ZLV_DAY_TIME_FIELDS_ROW( zlvRowIntervalMinuteToSecond, IntervalMinuteToSecond )

ZLV_SOURCE_ROW( zlvRowRowId,
                ZLV_CELL( SQL_C_CHAR, zlvSqlRowIdToCChar )
                ZLV_CELL( SQL_C_WCHAR, zlvSqlRowIdToCWchar )
                ZLV_CELL( SQL_C_LONGVARCHAR, zlvSqlRowIdToCLongVarChar ) )

typedef zlvSqlToCFunc (*zlvSourceRow)( SQLSMALLINT aCType );

/* Rows by type id; DECIMAL and the large objects have none. */
static const zlvSourceRow gZlvSourceRows[DTL_TYPE_MAX] =
{
    zlvRowBoolean,        /* 0  BOOLEAN */
    zlvRowSmallInt,       /* 1  NATIVE_SMALLINT */
    zlvRowInteger,        /* 2  NATIVE_INTEGER */
    zlvRowBigInt,         /* 3  NATIVE_BIGINT */
    zlvRowReal,           /* 4  NATIVE_REAL */
    zlvRowDouble,         /* 5  NATIVE_DOUBLE */
    zlvRowFloat,          /* 6  FLOAT */
    zlvRowNumber,         /* 7  NUMBER */
    NULL,                 /* 8  DECIMAL */
    zlvRowChar,           /* 9  CHARACTER */
    zlvRowVarChar,        /* 10 CHARACTER VARYING */
    zlvRowLongVarChar,    /* 11 CHARACTER LONG VARYING */
    NULL,                 /* 12 CHARACTER LARGE OBJECT */
    zlvRowBinary,         /* 13 BINARY */
    zlvRowVarBinary,      /* 14 BINARY VARYING */
    zlvRowLongVarBinary,  /* 15 BINARY LONG VARYING */
    NULL,                 /* 16 BINARY LARGE OBJECT */
    zlvRowDate,           /* 17 DATE */
    zlvRowTime,           /* 18 TIME */
    zlvRowTimestamp,      /* 19 TIMESTAMP */
    zlvRowTimeTz,         /* 20 TIME WITH TIME ZONE */
    zlvRowTimestampTz,    /* 21 TIMESTAMP WITH TIME ZONE */
    NULL,                 /* 22 INTERVAL YEAR TO MONTH: by its indicator */
    NULL,                 /* 23 INTERVAL DAY TO SECOND: by its indicator */
    zlvRowRowId           /* 24 ROWID */
};

/*
 * The interval types carry their fields in the value: the indicator picks
 * the row.  The indicator is read only from an image long enough to hold
 * it; a shorter one has no row.
 */
static zlvSourceRow zlvGetIntervalRow( const dtlDataValue * aDataValue )
{
    // Filled by a byte copy rather than read through a cast pointer, because nothing here
    // establishes that mValue is aligned for a 32-bit integer. The bytes are compared as they
    // stand, so the image must already be in host byte order.
    stlInt32 sIndicator;

    // Without a buffer or a usable length there is no indicator to look at. The NULL row then
    // makes zlvGetSqlToCFunc report the pair as not convertible, whatever C type was asked for.
    if( ( aDataValue->mValue == NULL ) || ( aDataValue->mLength < 0 ) )
    {
        return NULL;
    }

    // The caller passes only the two interval types, so anything that is not YEAR TO MONTH is
    // treated below as the day-time layout. Calling this with another type id would read an
    // unrelated value as if it held an indicator.
    if( aDataValue->mType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH )
    {
        /* {32-bit months, 32-bit indicator} */
        if( aDataValue->mLength < 8 )
        {
            // Eight bytes are the 4 of the months plus the 4 of the indicator. With a length of 7
            // the copy below, which covers bytes 4 to 7, would read one byte past the value.
            return NULL;
        }
        // Offset 4 skips the months. Their amount plays no part in choosing the row.
        stlMemmove( &sIndicator, (const stlChar *)aDataValue->mValue + 4, 4 );

        // The indicator holds the ODBC interval subcode, which is the concise interval code less
        // 100. An indicator of 7 is SQL_CODE_YEAR_TO_MONTH and picks zlvRowIntervalYearToMonth,
        // the source whose matching C type is code 107.
        switch( sIndicator )
        {
            case SQL_CODE_YEAR:          return zlvRowIntervalYear;
            case SQL_CODE_MONTH:         return zlvRowIntervalMonth;
            case SQL_CODE_YEAR_TO_MONTH: return zlvRowIntervalYearToMonth;
            // A day-time subcode such as SQL_CODE_DAY also lands here: it does not belong in a
            // year-month value, so the value gets no row rather than being converted with the
            // wrong layout.
            default:                     return NULL;
        }
    }

    /* {64-bit microseconds, 32-bit days, 32-bit indicator} */
    if( aDataValue->mLength < 16 )
    {
        // The image is 8 bytes of microseconds, 4 of days and 4 of indicator, 16 in all. An 8-byte
        // image that would do for the year-month type is too short here.
        return NULL;
    }
    // Offset 12 is past the 8 bytes of microseconds and the 4 bytes of days; the indicator fills
    // bytes 12 to 15.
    stlMemmove( &sIndicator, (const stlChar *)aDataValue->mValue + 12, 4 );

    // Ten subcodes are possible here, four for a single field and six for a range. The distinction
    // matters to the result: a value marked DAY can go to C integers and NUMERIC, while one marked
    // DAY TO SECOND reaches only text, binary and the day-time intervals.
    switch( sIndicator )
    {
        case SQL_CODE_DAY:              return zlvRowIntervalDay;
        case SQL_CODE_HOUR:             return zlvRowIntervalHour;
        case SQL_CODE_MINUTE:           return zlvRowIntervalMinute;
        case SQL_CODE_SECOND:           return zlvRowIntervalSecond;
        case SQL_CODE_DAY_TO_HOUR:      return zlvRowIntervalDayToHour;
        case SQL_CODE_DAY_TO_MINUTE:    return zlvRowIntervalDayToMinute;
        case SQL_CODE_DAY_TO_SECOND:    return zlvRowIntervalDayToSecond;
        case SQL_CODE_HOUR_TO_MINUTE:   return zlvRowIntervalHourToMinute;
        case SQL_CODE_HOUR_TO_SECOND:   return zlvRowIntervalHourToSecond;
        case SQL_CODE_MINUTE_TO_SECOND: return zlvRowIntervalMinuteToSecond;
        // Year-month subcodes and unknown numbers have no row in this layout, so the lookup fails
        // instead of falling back to a general day-time row.
        default:                        return NULL;
    }
}

// Finds the function that converts a server value to the application's C type, in two steps: the
// value's type picks a row, then the row's switch picks the cell. For most types only mType
// matters, but for the two interval types the value must already be present, since its indicator
// decides the row. aFuncPtr is written on success and on failure alike, so the caller never keeps
// an old pointer. For example, NUMBER (7) with SQL_C_DOUBLE gives zlvSqlNumericToCDouble.
stlStatus zlvGetSqlToCFunc( zlsStmt       * aStmt,
                            dtlDataValue  * aDataValue,
                            SQLSMALLINT     aCType,
                            zlvSqlToCFunc * aFuncPtr,
                            stlErrorStack * aErrorStack )
{
    // Stays NULL when the type id is out of range, which then takes the same path as a type that
    // has no row.
    zlvSourceRow  sRow = NULL;
    zlvSqlToCFunc sFunc = NULL;

    (void)aStmt;

    /* the type id comes from the server: checked before it indexes */
    if( aDataValue->mType < DTL_TYPE_MAX )
    {
        // The intervals are handled before the table is indexed because their slots, 22 and 23,
        // are NULL. Letting them through to the table would make every interval column
        // unconvertible.
        if( ( aDataValue->mType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) ||
            ( aDataValue->mType == DTL_TYPE_INTERVAL_DAY_TO_SECOND ) )
        {
            sRow = zlvGetIntervalRow( aDataValue );
        }
        else
        {
            // The table is positional, so its entries must keep the order of the type ids. DECIMAL
            // and the large objects yield NULL here. If DTL_TYPE_MAX grows without a new entry,
            // the added slots at the end are zero-initialised and also read as NULL, so the new
            // type is refused rather than called through a stray pointer.
            sRow = gZlvSourceRows[aDataValue->mType];
        }
    }

    // A missing row must not be called. Out-of-range ids, NULL slots and intervals with a short
    // image or an unknown indicator all skip the call and leave sFunc NULL.
    if( sRow != NULL )
    {
        sFunc = sRow( aCType );
    }

    // One test covers both kinds of failure, no row for the source type and no cell for the C
    // type. DATE (17) with SQL_C_SLONG is the second kind: zlvRowDate exists but has no integer
    // cells.
    STL_TRY_THROW( sFunc != NULL, RAMP_ERR_NOT_CONVERTIBLE );

    *aFuncPtr = sFunc;

    return STL_SUCCESS;

    // Reached only through the throw above, since the success path has already returned. The
    // output is set to zlvInvalidSqlToC rather than NULL, so a caller that stores the pointer
    // despite the failure still holds a callable function.
    STL_CATCH( RAMP_ERR_NOT_CONVERTIBLE )
    {
        *aFuncPtr = zlvInvalidSqlToC;
        // This is the 07006 error. The detail text names a column; zlvGetCToSqlFunc raises the
        // same error code with a parameter detail, which is how the two directions can be told
        // apart.
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION,
                      ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Application to server.  Each C type row is a switch over the SQL type
 * code; groups of SQL types shared by several rows below.
 */
#define ZLV_CELL_SQL( aSqlType, aFunc )  case aSqlType: return aFunc;

/* the three character SQL types */
#define ZLV_TO_SQL_TEXT( aWord )                                             \
    ZLV_CELL_SQL( SQL_LONGVARCHAR, zlvC##aWord##ToSqlLongVarChar )           \
    ZLV_CELL_SQL( SQL_CHAR,        zlvC##aWord##ToSqlChar )                  \
    ZLV_CELL_SQL( SQL_VARCHAR,     zlvC##aWord##ToSqlVarChar )

/* TINYINT, BIGINT, NUMERIC, INTEGER, SMALLINT */
#define ZLV_TO_SQL_EXACT( aWord )                                            \
    ZLV_CELL_SQL( SQL_TINYINT,     zlvC##aWord##ToSqlTinyInt )               \
    ZLV_CELL_SQL( SQL_BIGINT,      zlvC##aWord##ToSqlBigInt )                \
    ZLV_CELL_SQL( SQL_NUMERIC,     zlvC##aWord##ToSqlNumeric )               \
    ZLV_CELL_SQL( SQL_INTEGER,     zlvC##aWord##ToSqlInteger )               \
    ZLV_CELL_SQL( SQL_SMALLINT,    zlvC##aWord##ToSqlSmallInt )

/* the thirteen: BIT, exact and approximate numbers, text and BOOLEAN */
#define ZLV_TO_SQL_SCALAR( aWord )                                           \
    ZLV_CELL_SQL( SQL_BIT,         zlvC##aWord##ToSqlBit )                   \
    ZLV_TO_SQL_EXACT( aWord )                                                \
    ZLV_TO_SQL_TEXT( aWord )                                                 \
    ZLV_CELL_SQL( SQL_FLOAT,       zlvC##aWord##ToSqlFloat )                 \
    ZLV_CELL_SQL( SQL_REAL,        zlvC##aWord##ToSqlReal )                  \
    ZLV_CELL_SQL( SQL_DOUBLE,      zlvC##aWord##ToSqlDouble )                \
    ZLV_CELL_SQL( SQL_BOOLEAN,     zlvC##aWord##ToSqlBoolean )

// Only the character and binary C types are given these targets. A C integer bound to an
// SQL_BINARY parameter has no cell and is refused.
#define ZLV_TO_SQL_BINARY( aWord )                                           \
    ZLV_CELL_SQL( SQL_LONGVARBINARY, zlvC##aWord##ToSqlLongVarBinary )       \
    ZLV_CELL_SQL( SQL_VARBINARY,     zlvC##aWord##ToSqlVarBinary )           \
    ZLV_CELL_SQL( SQL_BINARY,        zlvC##aWord##ToSqlBinary )

// The five date and time targets have one macro each because the C rows need different subsets. A
// C DATE goes to DATE and both timestamp types, while a C TIME goes to everything except DATE.
#define ZLV_TO_SQL_DATE( aWord )                                             \
    ZLV_CELL_SQL( SQL_TYPE_DATE,      zlvC##aWord##ToSqlDate )
#define ZLV_TO_SQL_TIME( aWord )                                             \
    ZLV_CELL_SQL( SQL_TYPE_TIME,      zlvC##aWord##ToSqlTime )
// Every date and time C type can be sent as a timestamp, including the pure times, so both this
// group and the one with a time zone appear in all five of those rows.
#define ZLV_TO_SQL_TIMESTAMP( aWord )                                        \
    ZLV_CELL_SQL( SQL_TYPE_TIMESTAMP, zlvC##aWord##ToSqlTimestamp )
#define ZLV_TO_SQL_TIME_TZ( aWord )                                          \
    ZLV_CELL_SQL( SQL_TIME_TZ,        zlvC##aWord##ToSqlTimeTz )
#define ZLV_TO_SQL_TIMESTAMP_TZ( aWord )                                     \
    ZLV_CELL_SQL( SQL_TIMESTAMP_TZ,   zlvC##aWord##ToSqlTimestampTz )

// For the rows that reach all five: character, binary and the two timestamp C types. The others
// list their subset with the single macros, because adding this group beside one of them would
// repeat a case label.
#define ZLV_TO_SQL_DATETIMES( aWord )                                        \
    ZLV_TO_SQL_DATE( aWord ) ZLV_TO_SQL_TIME( aWord ) ZLV_TO_SQL_TIMESTAMP( aWord ) \
    ZLV_TO_SQL_TIME_TZ( aWord ) ZLV_TO_SQL_TIMESTAMP_TZ( aWord )

/* 101, 102 */
#define ZLV_TO_SQL_YEAR_MONTH_FIELD( aWord )                                 \
    ZLV_CELL_SQL( SQL_INTERVAL_YEAR,  zlvC##aWord##ToSqlIntervalYear )       \
    ZLV_CELL_SQL( SQL_INTERVAL_MONTH, zlvC##aWord##ToSqlIntervalMonth )

/* 107 */
#define ZLV_TO_SQL_YEAR_TO_MONTH( aWord )                                    \
    ZLV_CELL_SQL( SQL_INTERVAL_YEAR_TO_MONTH, zlvC##aWord##ToSqlIntervalYearToMonth )

/* 103 to 106 */
#define ZLV_TO_SQL_DAY_TIME_FIELD( aWord )                                   \
    ZLV_CELL_SQL( SQL_INTERVAL_DAY,    zlvC##aWord##ToSqlIntervalDay )       \
    ZLV_CELL_SQL( SQL_INTERVAL_HOUR,   zlvC##aWord##ToSqlIntervalHour )      \
    ZLV_CELL_SQL( SQL_INTERVAL_MINUTE, zlvC##aWord##ToSqlIntervalMinute )    \
    ZLV_CELL_SQL( SQL_INTERVAL_SECOND, zlvC##aWord##ToSqlIntervalSecond )

/* 108 to 113 */
#define ZLV_TO_SQL_DAY_TIME_FIELDS( aWord )                                                   \
    ZLV_CELL_SQL( SQL_INTERVAL_DAY_TO_HOUR,      zlvC##aWord##ToSqlIntervalDayToHour )        \
    ZLV_CELL_SQL( SQL_INTERVAL_DAY_TO_MINUTE,    zlvC##aWord##ToSqlIntervalDayToMinute )      \
    ZLV_CELL_SQL( SQL_INTERVAL_DAY_TO_SECOND,    zlvC##aWord##ToSqlIntervalDayToSecond )      \
    ZLV_CELL_SQL( SQL_INTERVAL_HOUR_TO_MINUTE,   zlvC##aWord##ToSqlIntervalHourToMinute )     \
    ZLV_CELL_SQL( SQL_INTERVAL_HOUR_TO_SECOND,   zlvC##aWord##ToSqlIntervalHourToSecond )     \
    ZLV_CELL_SQL( SQL_INTERVAL_MINUTE_TO_SECOND, zlvC##aWord##ToSqlIntervalMinuteToSecond )

// Whole year-month family, codes 101, 102 and 107. Interval rows stay within one family, so a C
// INTERVAL MONTH can be sent as YEAR TO MONTH but not as DAY. The integer and NUMERIC rows take
// only the single-field halves of both families.
#define ZLV_TO_SQL_YEAR_MONTH( aWord )                                       \
    ZLV_TO_SQL_YEAR_MONTH_FIELD( aWord ) ZLV_TO_SQL_YEAR_TO_MONTH( aWord )
#define ZLV_TO_SQL_DAY_TIME( aWord )                                         \
    ZLV_TO_SQL_DAY_TIME_FIELD( aWord ) ZLV_TO_SQL_DAY_TIME_FIELDS( aWord )

// The mirror of ZLV_SOURCE_ROW, with the same ban on overlapping groups and the same NULL for a
// missing pair. The two matrices are not symmetric, so a cell in one direction says nothing about
// the other: an INTEGER column reaches all thirteen C intervals, but a C integer reaches only the
// six single-field SQL ones. SQL_DECIMAL and the wide SQL character codes have no cell in any row,
// so they are refused unless the caller maps them beforehand.
#define ZLV_C_ROW( aRowName, aCells )                                        \
    static zlvCToSqlFunc aRowName( SQLSMALLINT aSqlType )                    \
    {                                                                        \
        switch( aSqlType )                                                   \
        {                                                                    \
            aCells                                                           \
            default:                                                         \
                break;                                                       \
        }                                                                    \
        return NULL;                                                         \
    }

/* the character C types reach every accepted SQL type */
#define ZLV_C_TEXT_ROW( aRowName, aWord )                                    \
    ZLV_C_ROW( aRowName,                                                     \
               ZLV_CELL_SQL( SQL_ROWID, zlvC##aWord##ToSqlRowId )            \
               ZLV_TO_SQL_SCALAR( aWord ) ZLV_TO_SQL_BINARY( aWord )         \
               ZLV_TO_SQL_DATETIMES( aWord ) ZLV_TO_SQL_YEAR_MONTH( aWord )  \
               ZLV_TO_SQL_DAY_TIME( aWord ) )

// The widest rows, with 35 targets each: ROWID, 13 scalars, 3 binary, 5 date and time types and 13
// intervals. They are also the only C rows that can supply a ROWID. A new SQL type meant to be
// accepted from text needs a function for each of the three words, Char, Wchar and LongVarChar.
ZLV_C_TEXT_ROW( zlvCRowChar, Char )
ZLV_C_TEXT_ROW( zlvCRowWchar, Wchar )
ZLV_C_TEXT_ROW( zlvCRowLongVarChar, LongVarChar )

#define ZLV_C_BINARY_ROW( aRowName, aWord )                                  \
    ZLV_C_ROW( aRowName,                                                     \
               ZLV_TO_SQL_SCALAR( aWord ) ZLV_TO_SQL_BINARY( aWord )         \
               ZLV_TO_SQL_DATETIMES( aWord ) )

ZLV_C_BINARY_ROW( zlvCRowBinary, Binary )
ZLV_C_BINARY_ROW( zlvCRowLongVarBinary, LongVarBinary )

/* integers and NUMERIC also reach the single-field intervals */
#define ZLV_C_EXACT_ROW( aRowName, aWord )                                   \
    ZLV_C_ROW( aRowName,                                                     \
               ZLV_TO_SQL_SCALAR( aWord ) ZLV_TO_SQL_YEAR_MONTH_FIELD( aWord ) \
               ZLV_TO_SQL_DAY_TIME_FIELD( aWord ) )

ZLV_C_EXACT_ROW( zlvCRowUTinyInt, UTinyInt )
ZLV_C_EXACT_ROW( zlvCRowUBigInt, UBigInt )
ZLV_C_EXACT_ROW( zlvCRowSTinyInt, STinyInt )
ZLV_C_EXACT_ROW( zlvCRowSBigInt, SBigInt )
ZLV_C_EXACT_ROW( zlvCRowULong, ULong )
ZLV_C_EXACT_ROW( zlvCRowUShort, UShort )
ZLV_C_EXACT_ROW( zlvCRowSLong, SLong )
ZLV_C_EXACT_ROW( zlvCRowSShort, SShort )
ZLV_C_EXACT_ROW( zlvCRowNumeric, Numeric )

ZLV_C_ROW( zlvCRowBit, ZLV_TO_SQL_SCALAR( Bit ) )
ZLV_C_ROW( zlvCRowBoolean, ZLV_TO_SQL_SCALAR( Boolean ) )
ZLV_C_ROW( zlvCRowFloat, ZLV_TO_SQL_SCALAR( Float ) )
ZLV_C_ROW( zlvCRowDouble, ZLV_TO_SQL_SCALAR( Double ) )

/* a C DATE is never sent as a time */
ZLV_C_ROW( zlvCRowDate,
           ZLV_TO_SQL_TEXT( Date ) ZLV_TO_SQL_DATE( Date ) ZLV_TO_SQL_TIMESTAMP( Date )
           ZLV_TO_SQL_TIMESTAMP_TZ( Date ) )
ZLV_C_ROW( zlvCRowTime,
           ZLV_TO_SQL_TEXT( Time ) ZLV_TO_SQL_TIME( Time ) ZLV_TO_SQL_TIMESTAMP( Time )
           ZLV_TO_SQL_TIME_TZ( Time ) ZLV_TO_SQL_TIMESTAMP_TZ( Time ) )
ZLV_C_ROW( zlvCRowTimestamp, ZLV_TO_SQL_TEXT( Timestamp ) ZLV_TO_SQL_DATETIMES( Timestamp ) )
ZLV_C_ROW( zlvCRowTimeTz,
           ZLV_TO_SQL_TEXT( TimeTz ) ZLV_TO_SQL_TIME( TimeTz ) ZLV_TO_SQL_TIMESTAMP( TimeTz )
           ZLV_TO_SQL_TIME_TZ( TimeTz ) ZLV_TO_SQL_TIMESTAMP_TZ( TimeTz ) )
ZLV_C_ROW( zlvCRowTimestampTz, ZLV_TO_SQL_TEXT( TimestampTz ) ZLV_TO_SQL_DATETIMES( TimestampTz ) )

/* single-field intervals reach the exact integer types but not BIT or the approximate ones */
#define ZLV_C_YEAR_MONTH_FIELD_ROW( aRowName, aWord )                        \
    ZLV_C_ROW( aRowName,                                                     \
               ZLV_TO_SQL_EXACT( aWord ) ZLV_TO_SQL_TEXT( aWord )            \
               ZLV_TO_SQL_YEAR_MONTH( aWord ) )

#define ZLV_C_DAY_TIME_FIELD_ROW( aRowName, aWord )                          \
    ZLV_C_ROW( aRowName,                                                     \
               ZLV_TO_SQL_EXACT( aWord ) ZLV_TO_SQL_TEXT( aWord )            \
               ZLV_TO_SQL_DAY_TIME( aWord ) )

#define ZLV_C_DAY_TIME_FIELDS_ROW( aRowName, aWord )                         \
    ZLV_C_ROW( aRowName, ZLV_TO_SQL_TEXT( aWord ) ZLV_TO_SQL_DAY_TIME( aWord ) )

ZLV_C_YEAR_MONTH_FIELD_ROW( zlvCRowIntervalYear, IntervalYear )
ZLV_C_YEAR_MONTH_FIELD_ROW( zlvCRowIntervalMonth, IntervalMonth )
ZLV_C_ROW( zlvCRowIntervalYearToMonth,
           ZLV_TO_SQL_TEXT( IntervalYearToMonth ) ZLV_TO_SQL_YEAR_MONTH( IntervalYearToMonth ) )
ZLV_C_DAY_TIME_FIELD_ROW( zlvCRowIntervalDay, IntervalDay )
ZLV_C_DAY_TIME_FIELD_ROW( zlvCRowIntervalHour, IntervalHour )
ZLV_C_DAY_TIME_FIELD_ROW( zlvCRowIntervalMinute, IntervalMinute )
ZLV_C_DAY_TIME_FIELD_ROW( zlvCRowIntervalSecond, IntervalSecond )
ZLV_C_DAY_TIME_FIELDS_ROW( zlvCRowIntervalDayToHour, IntervalDayToHour )
ZLV_C_DAY_TIME_FIELDS_ROW( zlvCRowIntervalDayToMinute, IntervalDayToMinute )
ZLV_C_DAY_TIME_FIELDS_ROW( zlvCRowIntervalDayToSecond, IntervalDayToSecond )
ZLV_C_DAY_TIME_FIELDS_ROW( zlvCRowIntervalHourToMinute, IntervalHourToMinute )
ZLV_C_DAY_TIME_FIELDS_ROW( zlvCRowIntervalHourToSecond, IntervalHourToSecond )
ZLV_C_DAY_TIME_FIELDS_ROW( zlvCRowIntervalMinuteToSecond, IntervalMinuteToSecond )

typedef zlvCToSqlFunc (*zlvCRow)( SQLSMALLINT aSqlType );

// Maps a C type code to its row function. It is a switch and not a table like gZlvSourceRows
// because ODBC C type codes are scattered and partly negative, so they cannot serve as an index. A
// new C type needs a case here for parameters and a cell in the source rows above for columns;
// doing one alone enables only that direction.
static zlvCRow zlvGetCRow( SQLSMALLINT aCType )
{
    switch( aCType )
    {
        case SQL_C_CHAR:                      return zlvCRowChar;
        case SQL_C_WCHAR:                     return zlvCRowWchar;
        case SQL_C_LONGVARCHAR:               return zlvCRowLongVarChar;
        case SQL_C_BINARY:                    return zlvCRowBinary;
        case SQL_C_LONGVARBINARY:             return zlvCRowLongVarBinary;
        case SQL_C_UTINYINT:                  return zlvCRowUTinyInt;
        case SQL_C_UBIGINT:                   return zlvCRowUBigInt;
        case SQL_C_STINYINT:                  return zlvCRowSTinyInt;
        // The plain code is treated as signed, as in ZLV_TO_INTEGER. The same holds for SQL_C_LONG
        // and SQL_C_SHORT below, so a bound buffer is read with the same signedness with which a
        // fetched one is written.
        case SQL_C_TINYINT:                   return zlvCRowSTinyInt;
        case SQL_C_SBIGINT:                   return zlvCRowSBigInt;
        case SQL_C_ULONG:                     return zlvCRowULong;
        case SQL_C_USHORT:                    return zlvCRowUShort;
        case SQL_C_SLONG:                     return zlvCRowSLong;
        case SQL_C_LONG:                      return zlvCRowSLong;
        case SQL_C_SSHORT:                    return zlvCRowSShort;
        case SQL_C_SHORT:                     return zlvCRowSShort;
        case SQL_C_NUMERIC:                   return zlvCRowNumeric;
        case SQL_C_BIT:                       return zlvCRowBit;
        case SQL_C_BOOLEAN:                   return zlvCRowBoolean;
        case SQL_C_FLOAT:                     return zlvCRowFloat;
        case SQL_C_DOUBLE:                    return zlvCRowDouble;
        case SQL_C_TYPE_DATE:                 return zlvCRowDate;
        case SQL_C_TYPE_TIME:                 return zlvCRowTime;
        case SQL_C_TYPE_TIMESTAMP:            return zlvCRowTimestamp;
        case SQL_C_TIME_TZ:                   return zlvCRowTimeTz;
        case SQL_C_TIMESTAMP_TZ:              return zlvCRowTimestampTz;
        case SQL_C_INTERVAL_YEAR:             return zlvCRowIntervalYear;
        case SQL_C_INTERVAL_MONTH:            return zlvCRowIntervalMonth;
        case SQL_C_INTERVAL_YEAR_TO_MONTH:    return zlvCRowIntervalYearToMonth;
        case SQL_C_INTERVAL_DAY:              return zlvCRowIntervalDay;
        case SQL_C_INTERVAL_HOUR:             return zlvCRowIntervalHour;
        case SQL_C_INTERVAL_MINUTE:           return zlvCRowIntervalMinute;
        case SQL_C_INTERVAL_SECOND:           return zlvCRowIntervalSecond;
        case SQL_C_INTERVAL_DAY_TO_HOUR:      return zlvCRowIntervalDayToHour;
        case SQL_C_INTERVAL_DAY_TO_MINUTE:    return zlvCRowIntervalDayToMinute;
        case SQL_C_INTERVAL_DAY_TO_SECOND:    return zlvCRowIntervalDayToSecond;
        case SQL_C_INTERVAL_HOUR_TO_MINUTE:   return zlvCRowIntervalHourToMinute;
        case SQL_C_INTERVAL_HOUR_TO_SECOND:   return zlvCRowIntervalHourToSecond;
        case SQL_C_INTERVAL_MINUTE_TO_SECOND: return zlvCRowIntervalMinuteToSecond;
        // Covers SQL_C_DEFAULT and any code the application made up. The caller tests for this
        // NULL before using the row.
        default:                              return NULL;
    }
}

// Finds the function that converts a bound parameter to its SQL type: the C type picks the row,
// the SQL type the cell. Unlike the column lookup it looks at no data, because the SQL code itself
// tells the interval kinds apart (101 to 113), so it can run before any parameter value exists.
// SQL_C_SLONG with SQL_INTERVAL_DAY gives zlvCSLongToSqlIntervalDay. As in the other lookup,
// aFuncPtr is set on both outcomes.
stlStatus zlvGetCToSqlFunc( zlsStmt       * aStmt,
                            SQLSMALLINT     aCType,
                            SQLSMALLINT     aSqlType,
                            zlvCToSqlFunc * aFuncPtr,
                            stlErrorStack * aErrorStack )
{
    zlvCRow       sRow = zlvGetCRow( aCType );
    zlvCToSqlFunc sFunc = NULL;

    (void)aStmt;

    // An unknown C type has no row to call. It leaves sFunc NULL and is reported exactly like a
    // known C type that cannot reach aSqlType.
    if( sRow != NULL )
    {
        sFunc = sRow( aSqlType );
    }

    // A C DATE bound to SQL_TYPE_TIME ends here: zlvGetCRow returns zlvCRowDate, whose switch has
    // no case for that code, so sFunc is NULL and control moves to the handler below.
    STL_TRY_THROW( sFunc != NULL, RAMP_ERR_NOT_CONVERTIBLE );

    *aFuncPtr = sFunc;

    return STL_SUCCESS;

    // Stores the placeholder function of this direction, whose type is zlvCToSqlFunc; the column
    // placeholder is not interchangeable with it. The failure return still tells the caller that
    // no conversion was found.
    STL_CATCH( RAMP_ERR_NOT_CONVERTIBLE )
    {
        *aFuncPtr = zlvInvalidCtoSql;
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION,
                      ZLV_DETAIL_PARAM_NOT_CONVERTIBLE,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
