/*
 * zlvCToSqlCommon.cpp: what every application-to-server member shares:
 * the frame's test of the data pointer and StrLen_or_Ind, text lengths,
 * the room of the value buffer, and the writers that hand a native
 * number or text to the data-type layer's setter of the parameter's SQL
 * type with the IPD record's attributes.
 */
#include <array>
#include <sqlext.h>
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSql.h>

// Slow path of zlvBeginCToSql, reached with a negative StrLen_or_Ind or a null data pointer; an
// absent indicator arrives as 0. The order of the tests decides which error is reported when
// several apply: null value, default parameter, negative length, then null pointer. On STL_SUCCESS
// the caller must still look at *aConvert, because a null value succeeds with nothing left to
// convert.
stlStatus zlvBeginCToSqlOther( const void    * aParameterValuePtr,
                               SQLLEN          aIndicator,
                               stlBool         aReadsLength,
                               dtlDataValue  * aDataValue,
                               stlBool       * aConvert,
                               stlErrorStack * aErrorStack )
{
    // Set before any test, so every early exit, the failures included, leaves the caller told not
    // to read the data.
    SQLLEN sIndicator = aIndicator;

    *aConvert = STL_FALSE;

    // Comes before the pointer test because a null value needs no data: SQL_NULL_DATA with a null
    // pointer is valid input. It holds for fixed-size sources too.
    if( sIndicator == SQL_NULL_DATA )
    {
        // Length 0 is how the null is recorded in the value; the buffer itself is not touched.
        aDataValue->mLength = 0;
        return STL_SUCCESS;
    }

    // SQL_DEFAULT_PARAM is negative as well, so it has to be tested before the length: after it,
    // character and binary sources would report HY090 instead of 07S01.
    STL_TRY_THROW( sIndicator != SQL_DEFAULT_PARAM, RAMP_ERR_DEFAULT_PARAMETER );
    // For a source whose length is read, only SQL_NTS gets through among the negative values still
    // possible here. With aReadsLength STL_FALSE any remaining negative value passes, and only the
    // pointer is left to check.
    STL_TRY_THROW( ( aReadsLength == STL_FALSE ) || ( sIndicator >= 0 ) || ( sIndicator == SQL_NTS ),
                   RAMP_ERR_NEGATIVE_LENGTH );
    // Applies whatever the length, so a null pointer with an indicator of 0, or with no indicator,
    // is HY009 rather than an empty string.
    STL_TRY_THROW( aParameterValuePtr != NULL, RAMP_ERR_NULL_POINTER );

    *aConvert = STL_TRUE;

    return STL_SUCCESS;

    // The blocks from here on are reached only through a failed STL_TRY_THROW, since the normal
    // path has returned above. Each pushes its own diagnostic, and all of them end in the
    // STL_FAILURE at the bottom.
    STL_CATCH( RAMP_ERR_DEFAULT_PARAMETER )
    {
        zlvPushConvertError( ZLE_ERRCODE_INVALID_USE_OF_DEFAULT_PARAMETER, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NEGATIVE_LENGTH )
    {
        zlvPushConvertError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLV_DETAIL_NEGATIVE_LENGTH, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NULL_POINTER )
    {
        zlvPushConvertError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Success has two meanings here: either the text was verified, or the client and database sets
// differ and the check was left to the converter. A caller that needs proof of valid text in the
// second case can't take it from this result.
stlStatus zlvCheckClientText( zlsStmt       * aStmt,
                              const stlChar * aText,
                              stlInt64        aLength,
                              stlErrorStack * aErrorStack )
{
    zlcDbc * sDbc = aStmt->mDbc;

    // The sets are compared by their codes on the connection, so the answer is the same for every
    // parameter of a statement while these stay unchanged.
    if( sDbc->mClientCharset != sDbc->mDbCharset )
    {
        return STL_SUCCESS;
    }

    // The verifier pushes its own diagnostic on aErrorStack, so callers only pass the failure on
    // and must not add a second error.
    return dtlMbStrVerifyAll( sDbc->mClientCharset, aText, aLength, NULL, aErrorStack );
}

// Runs the same check with a throwaway error stack, so a negative answer leaves no diagnostic on
// the statement. As in zlvCheckClientText, differing character sets give STL_TRUE without the text
// being looked at.
stlBool zlvIsClientText( zlsStmt * aStmt, const stlChar * aText, stlInt64 aLength )
{
    stlErrorStack sIgnored;

    // The local stack must be initialised before the check, which may push an error onto it.
    STL_INIT_ERROR_STACK( &sIgnored );

    return ( zlvCheckClientText( aStmt, aText, aLength, &sIgnored ) == STL_SUCCESS ) ? STL_TRUE : STL_FALSE;
}

stlStatus zlvPushParamWholeTruncated( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED, aErrorStack );
    return STL_FAILURE;
}

stlStatus zlvPushParamInvalidLiteral( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST, ZLV_DETAIL_PARAM_INVALID_LITERAL, aErrorStack );
    return STL_FAILURE;
}

stlStatus zlvPushParamTruncated( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED, ZLV_DETAIL_PARAM_TRUNCATED, aErrorStack );
    return STL_FAILURE;
}

// 07006 for a SQL type that has no row in the setter family asked for. Returning STL_FAILURE lets
// a writer push the error and leave in a single return statement, as with the other push
// functions.
static stlStatus zlvPushParamNotConvertible( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION, ZLV_DETAIL_PARAM_NOT_CONVERTIBLE, aErrorStack );
    return STL_FAILURE;
}

/*
 * The setters' arguments by target
 */

/* Which IPD field becomes a setter's precision or scale. */
typedef enum zlvIpdField
{
    ZLV_IPD_NONE,         /* DTL_NOT_APPLICABLE */
    ZLV_IPD_LENGTH,       /* SQL_DESC_LENGTH */
    ZLV_IPD_PRECISION,    /* SQL_DESC_PRECISION */
    ZLV_IPD_SCALE,        /* SQL_DESC_SCALE */
    ZLV_IPD_LEADING       /* SQL_DESC_DATETIME_INTERVAL_PRECISION */
} zlvIpdField;

/* The length unit a setter receives. */
typedef enum zlvUnitRule
{
    ZLV_UNIT_NONE,        /* not a character target */
    ZLV_UNIT_CALLER,      /* CHAR and VARCHAR: the unit the member passes */
    ZLV_UNIT_OCTETS       /* LONG VARCHAR */
} zlvUnitRule;

/* One SQL target of one setter family. */
template <typename SETTER>
struct zlvTargetRow
{
    // Also the key of the compile-time index, so it must lie between SQL_ROWID and
    // SQL_INTERVAL_MINUTE_TO_SECOND and appear once in a table.
    SQLSMALLINT          mSqlType;
    // One function pointer for the number families, a narrow and wide pair (zlvTextSetters) for
    // text. That is why the lookup and unit helpers are templates over this type.
    SETTER               mSetter;
    // Source of the setter's precision argument, which is not always SQL_DESC_PRECISION: character
    // and binary rows send their length here, interval rows their leading-field precision.
    zlvIpdField          mPrecision;
    // Source of the setter's scale argument. Interval rows that end in seconds put
    // SQL_DESC_PRECISION here, because their precision argument is already taken by the leading
    // field.
    zlvIpdField          mScale;
    // Besides choosing the length unit, a value other than ZLV_UNIT_NONE marks a character target,
    // and zlvSetSqlFromString relies on that to decide whether to verify the text.
    zlvUnitRule          mUnit;
    // Tells apart intervals that share a setter: YEAR and MONTH use the same function and differ
    // only in this value.
    dtlIntervalIndicator mIndicator;
};

/* SQL type codes run from SQL_ROWID (-101) to SQL_INTERVAL_MINUTE_TO_SECOND (113). */
#define ZLV_SQL_TYPE_BASE   ( -SQL_ROWID )
// With the codes above, 113 + 101 + 1 = 215 slots: SQL_ROWID falls in slot 0 and
// SQL_INTERVAL_MINUTE_TO_SECOND in slot 214. A SQL type outside these ends needs the bounds moved
// before it can have a row.
#define ZLV_SQL_TYPE_SLOTS  ( SQL_INTERVAL_MINUTE_TO_SECOND + ZLV_SQL_TYPE_BASE + 1 )

/* Row of each SQL type code in a family's table, -1 for none; built at compile time. */
template <typename SETTER, size_t N>
constexpr std::array<stlInt8, ZLV_SQL_TYPE_SLOTS> zlvIndexTargets( const zlvTargetRow<SETTER> ( &aRows )[N] )
{
    // The braces zero the array, since a constant expression may not read uninitialised elements;
    // zero is a valid row number, though, so the fill below is what marks slots as empty.
    std::array<stlInt8, ZLV_SQL_TYPE_SLOTS> sIndex{};

    sIndex.fill( -1 );
    for( size_t i = 0; i < N; i++ )
    {
        // Row numbers are kept in a signed byte, which limits a table to 128 rows; the longest one
        // here, for text, has 28. If a type were listed twice, the later row would win. A type
        // outside the range would index past the array, which the compiler rejects because the
        // indexes are constexpr variables.
        sIndex[aRows[i].mSqlType + ZLV_SQL_TYPE_BASE] = (stlInt8)i;
    }
    return sIndex;
}

// Finds a row in constant time: type code to slot, slot to row number, row number to row. For
// SQL_BIGINT (-5) the slot is 96, which in the integer table holds row 5. The index must be the
// one built from the same table: all indexes have the same type, so the compiler does not notice a
// wrong pairing.
template <typename SETTER, size_t N>
static const zlvTargetRow<SETTER> * zlvFindTarget( const zlvTargetRow<SETTER> ( &aRows )[N],
                                                   const std::array<stlInt8, ZLV_SQL_TYPE_SLOTS> & aIndex,
                                                   SQLSMALLINT aSqlType )
{
    stlInt32 sSlot = (stlInt32)aSqlType + ZLV_SQL_TYPE_BASE;

    // The range tests must stand before the array read, as the type code may be any SQLSMALLINT. A
    // type in range but without a row holds -1 and also gives NULL, so callers see one kind of
    // miss.
    if( ( sSlot < 0 ) || ( sSlot >= ZLV_SQL_TYPE_SLOTS ) || ( aIndex[sSlot] < 0 ) )
    {
        return NULL;
    }
    return &aRows[aIndex[sSlot]];
}

// Turns a row's field choice into the number the setter receives. The fields are read at each
// call, so the IPD record's values at execution are the ones used.
static stlInt64 zlvGetIpdField( const zldDescRec * aIpdRec, zlvIpdField aField )
{
    switch( aField )
    {
        case ZLV_IPD_LENGTH:
            return aIpdRec->mLength;
        case ZLV_IPD_PRECISION:
            return aIpdRec->mPrecision;
        case ZLV_IPD_SCALE:
            return aIpdRec->mScale;
        case ZLV_IPD_LEADING:
            return aIpdRec->mDatetimeIntervalPrecision;
        // Covers ZLV_IPD_NONE: the setter still gets an argument, with the value that says the
        // attribute does not apply.
        default:
            return DTL_NOT_APPLICABLE;
    }
}

// Resolves the row's unit rule. aCharUnit counts only for ZLV_UNIT_CALLER rows; for LONG VARCHAR
// and for targets that are not character types it is ignored, so callers may pass it for any
// target.
template <typename SETTER>
static dtlStringLengthUnit zlvGetUnit( const zlvTargetRow<SETTER> * aRow, dtlStringLengthUnit aCharUnit )
{
    switch( aRow->mUnit )
    {
        case ZLV_UNIT_CALLER:
            return aCharUnit;
        case ZLV_UNIT_OCTETS:
            return DTL_STRING_LENGTH_UNIT_OCTETS;
        default:
            return DTL_STRING_LENGTH_UNIT_NA;
    }
}

// Each family's pointer type is taken from one of its setters. Every setter placed in that
// family's table must have exactly the same signature, or the table does not compile; this is what
// allows one call expression to serve all rows.
typedef decltype( &dtlIntegerSetValueFromInteger ) zlvFromIntegerSetter;
typedef decltype( &dtlNumericSetValueFromUInt64Integer ) zlvFromUInt64Setter;
typedef decltype( &dtlDoubleSetValueFromReal ) zlvFromRealSetter;
typedef decltype( &dtlVarcharSetValueFromString ) zlvFromStringSetter;
typedef decltype( &dtlVarcharSetValueFromWCharString ) zlvFromWideSetter;

/* Character targets of numbers always count octets: the text is ASCII digits. */
static constexpr zlvTargetRow<zlvFromIntegerSetter> gZlvIntegerTargets[] =
{
    { SQL_BIT,              dtlBooleanSetValueFromInteger,             ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_BOOLEAN,          dtlBooleanSetValueFromInteger,             ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    /* TINYINT is held by the server as NATIVE_SMALLINT */
    { SQL_TINYINT,          dtlSmallIntSetValueFromInteger,            ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_SMALLINT,         dtlSmallIntSetValueFromInteger,            ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_INTEGER,          dtlIntegerSetValueFromInteger,             ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_BIGINT,           dtlBigIntSetValueFromInteger,              ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_DOUBLE,           dtlDoubleSetValueFromInteger,              ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_REAL,             dtlRealSetValueFromInteger,                ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_NUMERIC,          dtlNumericSetValueFromInteger,             ZLV_IPD_PRECISION, ZLV_IPD_SCALE, ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_FLOAT,            dtlFloatSetValueFromInteger,               ZLV_IPD_PRECISION, ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_CHAR,             dtlCharSetValueFromIntegerWithoutPaddNull, ZLV_IPD_LENGTH,    ZLV_IPD_NONE,  ZLV_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { SQL_VARCHAR,          dtlVarcharSetValueFromInteger,             ZLV_IPD_LENGTH,    ZLV_IPD_NONE,  ZLV_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { SQL_LONGVARCHAR,      dtlLongvarcharSetValueFromInteger,         ZLV_IPD_LENGTH,    ZLV_IPD_NONE,  ZLV_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { SQL_INTERVAL_YEAR,    dtlIntervalYearToMonthSetValueFromInteger, ZLV_IPD_LEADING,   ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_YEAR },
    { SQL_INTERVAL_MONTH,   dtlIntervalYearToMonthSetValueFromInteger, ZLV_IPD_LEADING,   ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_MONTH },
    { SQL_INTERVAL_DAY,     dtlIntervalDayToSecondSetValueFromInteger, ZLV_IPD_LEADING,   ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_DAY },
    { SQL_INTERVAL_HOUR,    dtlIntervalDayToSecondSetValueFromInteger, ZLV_IPD_LEADING,   ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_HOUR },
    { SQL_INTERVAL_MINUTE,  dtlIntervalDayToSecondSetValueFromInteger, ZLV_IPD_LEADING,   ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_MINUTE },
    { SQL_INTERVAL_SECOND,  dtlIntervalDayToSecondSetValueFromInteger, ZLV_IPD_LEADING,   ZLV_IPD_PRECISION, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_SECOND }
};
// Must stay paired with gZlvIntegerTargets in every lookup. It is also used by zlvSetSqlFromUInt64
// to tell a value that is too large from a target integers can't reach.
static constexpr auto gZlvIntegerTargetIndex = zlvIndexTargets( gZlvIntegerTargets );

// Holds only the targets with a setter of their own for unsigned values. A type absent from here
// is not yet refused: zlvSetSqlFromUInt64 goes on to the signed or real setters.
static constexpr zlvTargetRow<zlvFromUInt64Setter> gZlvUInt64Targets[] =
{
    { SQL_NUMERIC,     dtlNumericSetValueFromUInt64Integer,             ZLV_IPD_PRECISION, ZLV_IPD_SCALE, ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_CHAR,        dtlCharSetValueFromUInt64IntegerWithoutPaddNull, ZLV_IPD_LENGTH,    ZLV_IPD_NONE,  ZLV_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { SQL_VARCHAR,     dtlVarcharSetValueFromUInt64Integer,             ZLV_IPD_LENGTH,    ZLV_IPD_NONE,  ZLV_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { SQL_LONGVARCHAR, dtlLongvarcharSetValueFromUInt64Integer,         ZLV_IPD_LENGTH,    ZLV_IPD_NONE,  ZLV_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA }
};
static constexpr auto gZlvUInt64TargetIndex = zlvIndexTargets( gZlvUInt64Targets );

// BIT, BOOLEAN, the intervals and the character types have no row, so zlvSetSqlFromReal answers
// 07006 for them. TINYINT shares the SMALLINT setter, as in the integer table.
static constexpr zlvTargetRow<zlvFromRealSetter> gZlvRealTargets[] =
{
    { SQL_TINYINT,     dtlSmallIntSetValueFromReal,             ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_SMALLINT,    dtlSmallIntSetValueFromReal,             ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_INTEGER,     dtlIntegerSetValueFromReal,              ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_BIGINT,      dtlBigIntSetValueFromReal,               ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_DOUBLE,      dtlDoubleSetValueFromReal,               ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_REAL,        dtlRealSetValueFromReal,                 ZLV_IPD_NONE,      ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    { SQL_NUMERIC,     dtlNumericSetValueFromReal,              ZLV_IPD_PRECISION, ZLV_IPD_SCALE, ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA },
    /* character targets take the value's round-trip text instead (zlvSetRealToSql) */
    { SQL_FLOAT,       dtlFloatSetValueFromReal,                ZLV_IPD_PRECISION, ZLV_IPD_NONE,  ZLV_UNIT_NONE,   DTL_INTERVAL_INDICATOR_NA }
};
static constexpr auto gZlvRealTargetIndex = zlvIndexTargets( gZlvRealTargets );

/* Targets whose setter parses text, narrow and wide. */
typedef struct zlvTextSetters
{
    // Takes text in the client character set, with a source and a destination vector.
    zlvFromStringSetter mNarrow;
    // Takes UTF-16 text, with the database-side vector alone.
    zlvFromWideSetter   mWide;
} zlvTextSetters;

// One row serves both forms of text, so narrow and wide input get the same attributes for a
// target. DOUBLE, REAL, the integers and BIT are absent: they are the types zlvIsNumberTextTarget
// names, and text for them has to go through zlvSetSqlFromNumberText. TIME and TIMESTAMP rows pass
// SQL_DESC_PRECISION, while DATE, BOOLEAN and ROWID need no attribute.
static constexpr zlvTargetRow<zlvTextSetters> gZlvTextTargets[] =
{
    { SQL_VARCHAR,       { dtlVarcharSetValueFromString, dtlVarcharSetValueFromWCharString },
      ZLV_IPD_LENGTH, ZLV_IPD_NONE, ZLV_UNIT_CALLER, DTL_INTERVAL_INDICATOR_NA },
    { SQL_CHAR,          { dtlCharSetValueFromStringWithoutPaddNull, dtlCharSetValueFromWCharStringWithoutPaddNull },
      ZLV_IPD_LENGTH, ZLV_IPD_NONE, ZLV_UNIT_CALLER, DTL_INTERVAL_INDICATOR_NA },
    { SQL_LONGVARCHAR,   { dtlLongvarcharSetValueFromString, dtlLongvarcharSetValueFromWCharString },
      ZLV_IPD_LENGTH, ZLV_IPD_NONE, ZLV_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { SQL_NUMERIC,       { dtlNumericSetValueFromString, dtlNumericSetValueFromWCharString },
      ZLV_IPD_PRECISION, ZLV_IPD_SCALE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_FLOAT,         { dtlFloatSetValueFromString, dtlFloatSetValueFromWCharString },
      ZLV_IPD_PRECISION, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_BOOLEAN,       { dtlBooleanSetValueFromString, dtlBooleanSetValueFromWCharString },
      ZLV_IPD_NONE, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_BINARY,        { dtlBinarySetValueFromStringWithoutPaddNull, dtlBinarySetValueFromWCharStringWithoutPaddNull },
      ZLV_IPD_LENGTH, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_VARBINARY,     { dtlVarbinarySetValueFromString, dtlVarbinarySetValueFromWCharString },
      ZLV_IPD_LENGTH, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_LONGVARBINARY, { dtlLongvarbinarySetValueFromString, dtlLongvarbinarySetValueFromWCharString },
      ZLV_IPD_LENGTH, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_TYPE_DATE,     { dtlDateSetValueFromString, dtlDateSetValueFromWCharString },
      ZLV_IPD_NONE, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_TYPE_TIME,     { dtlTimeSetValueFromString, dtlTimeSetValueFromWCharString },
      ZLV_IPD_PRECISION, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_TYPE_TIMESTAMP, { dtlTimestampSetValueFromString, dtlTimestampSetValueFromWCharString },
      ZLV_IPD_PRECISION, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_TIME_TZ,       { dtlTimeTzSetValueFromString, dtlTimeTzSetValueFromWCharString },
      ZLV_IPD_PRECISION, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_TIMESTAMP_TZ,  { dtlTimestampTzSetValueFromString, dtlTimestampTzSetValueFromWCharString },
      ZLV_IPD_PRECISION, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA },
    { SQL_INTERVAL_YEAR, { dtlIntervalYearToMonthSetValueFromString, dtlIntervalYearToMonthSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_YEAR },
    { SQL_INTERVAL_MONTH, { dtlIntervalYearToMonthSetValueFromString, dtlIntervalYearToMonthSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_MONTH },
    { SQL_INTERVAL_YEAR_TO_MONTH, { dtlIntervalYearToMonthSetValueFromString, dtlIntervalYearToMonthSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH },
    { SQL_INTERVAL_DAY,  { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_DAY },
    { SQL_INTERVAL_HOUR, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_HOUR },
    { SQL_INTERVAL_MINUTE, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_MINUTE },
    { SQL_INTERVAL_SECOND, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_PRECISION, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_SECOND },
    { SQL_INTERVAL_DAY_TO_HOUR, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR },
    { SQL_INTERVAL_DAY_TO_MINUTE, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE },
    { SQL_INTERVAL_DAY_TO_SECOND, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_PRECISION, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND },
    { SQL_INTERVAL_HOUR_TO_MINUTE, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE },
    { SQL_INTERVAL_HOUR_TO_SECOND, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_PRECISION, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND },
    { SQL_INTERVAL_MINUTE_TO_SECOND, { dtlIntervalDayToSecondSetValueFromString, dtlIntervalDayToSecondSetValueFromWCharString },
      ZLV_IPD_LEADING, ZLV_IPD_PRECISION, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND },
    { SQL_ROWID,         { dtlRowIdSetValueFromString, dtlRowIdSetValueFromWCharString },
      ZLV_IPD_NONE, ZLV_IPD_NONE, ZLV_UNIT_NONE, DTL_INTERVAL_INDICATOR_NA }
};
// Shared by zlvSetSqlFromString and zlvSetSqlFromWideString, so both accept the same set of SQL
// types.
static constexpr auto gZlvTextTargetIndex = zlvIndexTargets( gZlvTextTargets );

/*
 * The writers
 */

/* A setter taking one native number and one vector, with the row's IPD fields. */
template <typename SETTER, typename VALUE>
static stlStatus zlvSetFromNumber( const zlvTargetRow<SETTER> * aRow,
                                   VALUE                        aValue,
                                   zlsStmt                    * aStmt,
                                   zldDescRec                 * aIpdRec,
                                   dtlDataValue               * aDataValue,
                                   stlErrorStack              * aErrorStack )
{
    stlBool sWithInfo = STL_FALSE;

    // The callers hand over the result of zlvFindTarget untested, so this one test gives 07006 for
    // every number family and must precede any use of the row.
    if( aRow == NULL )
    {
        return zlvPushParamNotConvertible( aErrorStack );
    }

    // The row supplies all that differs between targets. For NUMERIC with precision 10 and scale 2
    // the setter gets 10, 2 and no length unit; for VARCHAR with length 20 it gets 20, no scale
    // and octets. The room is a separate limit: an octet length of 20 over a buffer of 16 gives
    // 16. The setter's status and diagnostics go back unchanged.
    return aRow->mSetter( aValue,
                          zlvGetIpdField( aIpdRec, aRow->mPrecision ),
                          zlvGetIpdField( aIpdRec, aRow->mScale ),
                          zlvGetUnit( aRow, DTL_STRING_LENGTH_UNIT_OCTETS ),
                          aRow->mIndicator,
                          zlvGetCToSqlRoom( aIpdRec, aDataValue ),
                          aDataValue,
                          &sWithInfo,
                          &aStmt->mDbc->mClientFuncVector,
                          aStmt,
                          aErrorStack );
}

stlStatus zlvSetSqlFromInteger( zlsStmt       * aStmt,
                                SQLSMALLINT     aSqlType,
                                stlInt64        aValue,
                                zldDescRec    * aIpdRec,
                                dtlDataValue  * aDataValue,
                                stlErrorStack * aErrorStack )
{
    return zlvSetFromNumber( zlvFindTarget( gZlvIntegerTargets, gZlvIntegerTargetIndex, aSqlType ),
                             aValue, aStmt, aIpdRec, aDataValue, aErrorStack );
}

stlStatus zlvSetSqlFromReal( zlsStmt       * aStmt,
                             SQLSMALLINT     aSqlType,
                             stlFloat64      aValue,
                             zldDescRec    * aIpdRec,
                             dtlDataValue  * aDataValue,
                             stlErrorStack * aErrorStack )
{
    // A double has no fallback family: a type missing from the real table ends in 07006 inside
    // zlvSetFromNumber.
    return zlvSetFromNumber( zlvFindTarget( gZlvRealTargets, gZlvRealTargetIndex, aSqlType ),
                             aValue, aStmt, aIpdRec, aDataValue, aErrorStack );
}

// Tries three roads in order: an unsigned setter, the signed setters while the value fits, and for
// larger values either a double or an error chosen by target. The order matters, because NUMERIC
// and the character types can hold the full unsigned range and must not reach the limit at 2^63 -
// 1.
stlStatus zlvSetSqlFromUInt64( zlsStmt       * aStmt,
                               SQLSMALLINT     aSqlType,
                               stlUInt64       aValue,
                               zldDescRec    * aIpdRec,
                               dtlDataValue  * aDataValue,
                               stlErrorStack * aErrorStack )
{
    const zlvTargetRow<zlvFromUInt64Setter> * sRow =
        zlvFindTarget( gZlvUInt64Targets, gZlvUInt64TargetIndex, aSqlType );

    if( sRow != NULL )
    {
        return zlvSetFromNumber( sRow, aValue, aStmt, aIpdRec, aDataValue, aErrorStack );
    }
    // 9223372036854775807 still goes to the signed setters, and the cast below keeps its value;
    // 9223372036854775808 does not. Types that integers can't reach get their 07006 from
    // zlvSetSqlFromInteger on this path.
    if( aValue <= (stlUInt64)STL_INT64_MAX )
    {
        return zlvSetSqlFromInteger( aStmt, aSqlType, (stlInt64)aValue, aIpdRec, aDataValue, aErrorStack );
    }

    /* 2^63 and above must never be read as a negative number */
    switch( aSqlType )
    {
        case SQL_DOUBLE:
        case SQL_REAL:
        case SQL_FLOAT:
            // The double is positive but may be rounded, as it carries 53 significant bits:
            // 18446744073709551615 becomes 18446744073709551616.
            return zlvSetSqlFromReal( aStmt, aSqlType, (stlFloat64)aValue, aIpdRec, aDataValue, aErrorStack );
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
        case SQL_INTERVAL_SECOND:
            // A leading field can't hold 2^63 or more, so the overflow is reported without calling
            // a setter. These are the single-field intervals, the only ones integers convert to.
            zlvPushConvertError( ZLE_ERRCODE_INTERVAL_FIELD_OVERFLOW, ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS, aErrorStack );
            return STL_FAILURE;
        default:
            break;
    }

    // Keeps the error for a target independent of the value. DATE is 07006 here just as it is for
    // a small number, while BIT, BOOLEAN, TINYINT, SMALLINT, INTEGER and BIGINT, which do have
    // rows, get 22003 below because the value is too large.
    if( zlvFindTarget( gZlvIntegerTargets, gZlvIntegerTargetIndex, aSqlType ) == NULL )
    {
        return zlvPushParamNotConvertible( aErrorStack );
    }
    return zlvPushParamWholeTruncated( aErrorStack );
}

stlStatus zlvSetSqlFromString( zlsStmt             * aStmt,
                               SQLSMALLINT           aSqlType,
                               const stlChar       * aText,
                               stlInt64              aLength,
                               dtlStringLengthUnit   aCharUnit,
                               zldDescRec          * aIpdRec,
                               dtlDataValue        * aDataValue,
                               stlErrorStack       * aErrorStack )
{
    const zlvTargetRow<zlvTextSetters> * sRow = zlvFindTarget( gZlvTextTargets, gZlvTextTargetIndex, aSqlType );
    zlcDbc                             * sDbc = aStmt->mDbc;
    stlBool                              sWithInfo = STL_FALSE;

    // Unlike the number writers, the text writers test the row themselves, as they read its unit
    // and setter pair directly.
    if( sRow == NULL )
    {
        return zlvPushParamNotConvertible( aErrorStack );
    }
    // True for CHAR, VARCHAR and LONG VARCHAR only. It runs before the setter, so text that fails
    // the check leaves the value buffer unwritten.
    if( sRow->mUnit != ZLV_UNIT_NONE )
    {
        // The check has already pushed the diagnostic, so a failure only jumps to the end and
        // returns STL_FAILURE.
        STL_TRY( zlvCheckClientText( aStmt, aText, aLength, aErrorStack ) == STL_SUCCESS );
    }

    // The two vectors are not interchangeable: the first describes the set aText is in, the second
    // the set the value is stored in. Each is followed by the statement as its own argument, which
    // is why aStmt appears twice.
    return sRow->mSetter.mNarrow( aText,
                                  aLength,
                                  zlvGetIpdField( aIpdRec, sRow->mPrecision ),
                                  zlvGetIpdField( aIpdRec, sRow->mScale ),
                                  zlvGetUnit( sRow, aCharUnit ),
                                  sRow->mIndicator,
                                  zlvGetCToSqlRoom( aIpdRec, aDataValue ),
                                  aDataValue,
                                  &sWithInfo,
                                  &sDbc->mClientFuncVector,
                                  aStmt,
                                  &sDbc->mDbFuncVector,
                                  aStmt,
                                  aErrorStack );

    // Reached only from the STL_TRY above; the setter's result has already been returned on the
    // other path.
    STL_FINISH;

    return STL_FAILURE;
}

// The wide twin of zlvSetSqlFromString, working from the same rows. It needs neither
// zlvCheckClientText nor the client-side vector, because the source is UTF-16 whatever the client
// character set is.
stlStatus zlvSetSqlFromWideString( zlsStmt             * aStmt,
                                   SQLSMALLINT           aSqlType,
                                   const SQLWCHAR      * aText,
                                   stlInt64              aLength,
                                   dtlStringLengthUnit   aCharUnit,
                                   zldDescRec          * aIpdRec,
                                   dtlDataValue        * aDataValue,
                                   stlErrorStack       * aErrorStack )
{
    const zlvTargetRow<zlvTextSetters> * sRow = zlvFindTarget( gZlvTextTargets, gZlvTextTargetIndex, aSqlType );
    stlBool                              sWithInfo = STL_FALSE;

    if( sRow == NULL )
    {
        return zlvPushParamNotConvertible( aErrorStack );
    }

    // aLength stays in bytes although aText points to 16-bit units: three characters of one unit
    // each are passed as 6, the measure zlvGetCToSqlTextLength returns for wide text.
    // DTL_UNICODE_UTF16 tells the setter the encoding, which the narrow call expresses through its
    // client vector.
    return sRow->mSetter.mWide( DTL_UNICODE_UTF16,
                                aText,
                                aLength,
                                zlvGetIpdField( aIpdRec, sRow->mPrecision ),
                                zlvGetIpdField( aIpdRec, sRow->mScale ),
                                zlvGetUnit( sRow, aCharUnit ),
                                sRow->mIndicator,
                                zlvGetCToSqlRoom( aIpdRec, aDataValue ),
                                aDataValue,
                                &sWithInfo,
                                &aStmt->mDbc->mDbFuncVector,
                                aStmt,
                                aErrorStack );
}
