/*
 * zliParam.cpp: parameter records: binding (APD and IPD records and the
 * change detection that decides whether BindType goes out again), the
 * value block of each parameter, and moving one parameter row's values
 * between the application's buffers and the value blocks.
 */
#include <cmath>
#include <cstring>
#include <zlDef.h>
#include <zli.h>
#include <zld.h>
#include <zlv.h>
#include <zlvConvert.h>
#include <zlvCToSql.h>
#include <zlci.h>

#define ZLI_DETAIL_TEXT_LENGTH_NEGATIVE \
    "A parameter value, set with SQLBindParameter, was not a null pointer; the C data type was SQL_C_BINARY or SQL_C_CHAR; and the parameter length value was less than 0 but was not SQL_NTS, SQL_NULL_DATA, SQL_DEFAULT_PARAM, or SQL_DATA_AT_EXEC, or less than or equal to SQL_LEN_DATA_AT_EXEC_OFFSET."
// Serves two cases in zliSetOneParamIN: a null buffer whose length is not allowed, and a null
// buffer with no length pointer at all.
#define ZLI_DETAIL_NULL_VALUE_LENGTH \
    "A parameter value, set with SQLBindParameter, was a null pointer, and the parameter length value was not 0, SQL_NULL_DATA, SQL_DATA_AT_EXEC, SQL_DEFAULT_PARAM, or less than or equal to SQL_LEN_DATA_AT_EXEC_OFFSET."
#define ZLI_DETAIL_PARAMS_UNBOUND \
    "The number of parameters specified in SQLBindParameter was less than the number of parameters in the SQL statement."
#define ZLI_DETAIL_UNKNOWN_SQL_TYPE \
    "The value specified for the argument ParameterType was neither a valid ODBC SQL data type identifier nor a driver-specific SQL data type identifier supported by the driver."

/* What a parameter's length/indicator asks for, before any conversion looks at the value. */
typedef enum
{
    ZLI_LENGTH_VALUE,        /* a length or SQL_NTS; a fixed-size C type ignores it */
    ZLI_LENGTH_NULL,         /* SQL_NULL_DATA */
    ZLI_LENGTH_DATA_AT_EXEC, /* SQL_DATA_AT_EXEC or SQL_LEN_DATA_AT_EXEC(n) */
    ZLI_LENGTH_DEFAULT,      /* SQL_DEFAULT_PARAM: not supported */
    ZLI_LENGTH_INVALID       /* any other negative value */
} zliLengthKind;

/* Default C type of SQL_C_DEFAULT, by SQL type. */
static SQLSMALLINT zliDefaultCType( SQLSMALLINT aSqlType )
{
    // SQL_NUMERIC goes to text like the character types, so an application that leaves the C type
    // open must supply digits as a string, not an SQL_NUMERIC_STRUCT.
    switch( aSqlType )
    {
        case SQL_ROWID:
        case SQL_LONGVARCHAR:
        case SQL_CHAR:
        case SQL_NUMERIC:
        case SQL_VARCHAR:
            return SQL_C_CHAR;
        case SQL_BIT:
            return SQL_C_BIT;
        case SQL_TINYINT:
            return SQL_C_STINYINT;
        case SQL_BIGINT:
            return SQL_C_SBIGINT;
        case SQL_LONGVARBINARY:
        case SQL_VARBINARY:
        case SQL_BINARY:
            return SQL_C_BINARY;
        case SQL_INTEGER:
            return SQL_C_SLONG;
        case SQL_SMALLINT:
            return SQL_C_SSHORT;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return SQL_C_DOUBLE;
        case SQL_REAL:
            return SQL_C_FLOAT;
        default:
            break;
    }

    // The code is returned unchanged because ODBC gives the date/time and interval types one value
    // for both the C and the SQL identifier.
    if( ( aSqlType == SQL_BOOLEAN ) ||
        ( ( aSqlType >= SQL_TYPE_DATE ) && ( aSqlType <= SQL_TIMESTAMP_TZ ) ) ||
        ( ( aSqlType >= SQL_INTERVAL_YEAR ) && ( aSqlType <= SQL_INTERVAL_MINUTE_TO_SECOND ) ) )
    {
        return aSqlType;
    }

    // Without a default of its own the type stays SQL_C_DEFAULT, and zldDescSetTargetType receives
    // it as it is.
    return SQL_C_DEFAULT;
}

static stlBool zliIsTextOrBinarySqlType( SQLSMALLINT aSqlType )
{
    // Groups the types that zliIsSameBinding compares by length alone. The long types are left
    // out: zliGetDtlDataArgs sends a fixed maximum for them, so a changed size means nothing to
    // the server.
    switch( aSqlType )
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
            return STL_TRUE;
        default:
            return STL_FALSE;
    }
}

/* The column size and digits a disabled consistency check lets through, clamped to what the server takes. */
static void zliClampParamSize( SQLSMALLINT aSqlType, SQLULEN * aColumnSize, SQLSMALLINT * aDecimalDigits )
{
    // Changes the caller's copies in place. A VARCHAR of size 0 becomes 1 and one of 9000 becomes
    // 4000; a NUMERIC of 50 digits becomes 38. Fractional seconds are held within 0 to 6. Types
    // not named here keep what the application gave.
    switch( aSqlType )
    {
        case SQL_CHAR:
            *aColumnSize = STL_MIN( STL_MAX( *aColumnSize, 1 ), 2000 );
            break;
        case SQL_VARCHAR:
            *aColumnSize = STL_MIN( STL_MAX( *aColumnSize, 1 ), 4000 );
            break;
        case SQL_NUMERIC:
            *aDecimalDigits = STL_MIN( STL_MAX( *aDecimalDigits, -84 ), 127 );
            *aColumnSize = STL_MIN( STL_MAX( *aColumnSize, 1 ), 38 );
            break;
        case SQL_FLOAT:
            *aColumnSize = STL_MIN( STL_MAX( *aColumnSize, 1 ), 126 );
            break;
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIME_TZ:
        case SQL_TIMESTAMP_TZ:
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            *aDecimalDigits = STL_MIN( STL_MAX( *aDecimalDigits, 0 ), 6 );
            break;
        default:
            break;
    }
}

/* Whether the statement's direction flags already cover a direction. */
static stlBool zliDirectionCovered( zlsStmt * aStmt, SQLSMALLINT aInputOutputType )
{
    // An INPUT_OUTPUT parameter needs both flags, so a statement that has had input parameters
    // alone does not cover it. An unknown direction is never covered, which makes zliIsSameBinding
    // answer that the binding differs.
    switch( aInputOutputType )
    {
        case SQL_PARAM_INPUT:
            return ( aStmt->mHasInParams == STL_TRUE ) ? STL_TRUE : STL_FALSE;
        case SQL_PARAM_INPUT_OUTPUT:
            return ( ( aStmt->mHasInParams == STL_TRUE ) && ( aStmt->mHasOutParams == STL_TRUE ) ) ?
                STL_TRUE : STL_FALSE;
        case SQL_PARAM_OUTPUT:
            return ( aStmt->mHasOutParams == STL_TRUE ) ? STL_TRUE : STL_FALSE;
        default:
            return STL_FALSE;
    }
}

/*
 * Whether a rebinding leaves the server's view of the parameter as it
 * was, so that no BindType needs to go out again.  An output size is
 * kept for the conversions even when it does not count.
 */
static stlBool zliIsSameBinding( zlsStmt     * aStmt,
                                 zldDescRec  * aIpdRec,
                                 SQLSMALLINT   aInputOutputType,
                                 SQLSMALLINT   aSqlType,
                                 SQLULEN       aColumnSize,
                                 SQLSMALLINT   aDecimalDigits,
                                 stlBool       aFixedLength )
{
    // A record still marked mChanged has a pending change, so even an identical rebinding must not
    // be taken for one the server already knows. A new direction for the statement counts as a
    // change as well.
    if( ( aIpdRec->mChanged == STL_TRUE ) ||
        ( aIpdRec->mConciseType != aSqlType ) ||
        ( aIpdRec->mParameterType != aInputOutputType ) ||
        ( zliDirectionCovered( aStmt, aInputOutputType ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }

    if( zliIsTextOrBinarySqlType( aSqlType ) == STL_TRUE )
    {
        // An input size is part of what the server was told and must match exactly: VARCHAR(100)
        // bound again as VARCHAR(200) is a change.
        if( aInputOutputType == SQL_PARAM_INPUT )
        {
            return ( aIpdRec->mLength == (stlInt64)aColumnSize ) ? STL_TRUE : STL_FALSE;
        }
        // For the output directions the same step from 100 to 200 is no change, but this call may
        // be the last to see the new size, so it is stored here. The test therefore has a side
        // effect and cannot be called just to look.
        aIpdRec->mOutColumnSize = (stlInt64)aColumnSize;
        aIpdRec->mFixedLength = aFixedLength;
        return STL_TRUE;
    }

    // Compares just the attributes that zliGetDtlDataArgs sends for the type, so an argument the
    // type ignores, such as the digits of a FLOAT, does not cause another BindType.
    switch( aSqlType )
    {
        case SQL_NUMERIC:
            return ( ( aIpdRec->mPrecision == (stlInt64)aColumnSize ) && ( aIpdRec->mScale == aDecimalDigits ) ) ?
                STL_TRUE : STL_FALSE;
        case SQL_FLOAT:
            return ( aIpdRec->mPrecision == (stlInt64)aColumnSize ) ? STL_TRUE : STL_FALSE;
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIME_TZ:
        case SQL_TIMESTAMP_TZ:
            return ( aIpdRec->mPrecision == aDecimalDigits ) ? STL_TRUE : STL_FALSE;
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            // ODBC's default leading precision for an interval is 2, and SQLBindParameter has no
            // argument for another. A record that holds a different value therefore has to be set
            // up again to get back to the default.
            return ( ( aIpdRec->mPrecision == aDecimalDigits ) && ( aIpdRec->mDatetimeIntervalPrecision == 2 ) ) ?
                STL_TRUE : STL_FALSE;
        default:
            break;
    }

    // The intervals without a seconds field have no fractional precision to compare, so the
    // leading precision alone decides.
    if( ( aSqlType >= SQL_INTERVAL_YEAR ) && ( aSqlType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
    {
        return ( aIpdRec->mDatetimeIntervalPrecision == 2 ) ? STL_TRUE : STL_FALSE;
    }

    // What is left, such as SQL_INTEGER or SQL_TYPE_DATE, has no size of its own: the same type
    // and direction are enough.
    return STL_TRUE;
}

/*
 * Whether the value block already counts the column in the unit the new
 * C type asks for: a C type alone can change it (text in characters,
 * numbers in bytes), and then the server and the block must hear of it.
 */
static stlBool zliKeepsValueUnit( zlsStmt * aStmt, zldDescRec * aIpdRec, SQLSMALLINT aCType )
{
    // With no value block built yet there is no unit to disagree with; the block will be made with
    // the new C type's unit.
    if( ( aIpdRec->mInValueBlock == NULL ) || ( aIpdRec->mInValueBlock->mBlock == NULL ) )
    {
        return STL_TRUE;
    }

    // A VARCHAR input bound with SQL_C_CHAR counts in characters. Bound again with SQL_C_SLONG it
    // counts in bytes, so the units differ and zliBindParameter takes the full path although type
    // and size are the same.
    return ( aIpdRec->mInValueBlock->mBlock->mLengthUnit == (stlInt32)zliGetDtlDataUnit( aStmt, aIpdRec, aCType ) ) ?
        STL_TRUE : STL_FALSE;
}

// Rewrites the application's record (APD) on every call, and the server's record (IPD) just when
// its type, size, direction or unit changes. An application that merely moves its buffers between
// executions thus causes no new BindType. No parameter value is read here: the addresses are
// stored and followed at execution.
stlStatus zliBindParameter( zlsStmt       * aStmt,
                            SQLUSMALLINT    aParameterNumber,
                            SQLSMALLINT     aInputOutputType,
                            SQLSMALLINT     aValueType,
                            SQLSMALLINT     aParameterType,
                            SQLULEN         aColumnSize,
                            SQLSMALLINT     aDecimalDigits,
                            SQLPOINTER      aParameterValuePtr,
                            SQLLEN          aBufferLength,
                            SQLLEN        * aStrLenOrIndPtr,
                            stlErrorStack * aErrorStack )
{
    zldDesc     * sApd = &aStmt->mApd;
    zldDesc     * sIpd = &aStmt->mIpd;
    zldDescRec  * sApdRec = NULL;
    zldDescRec  * sIpdRec = NULL;
    // Working copies: the C type, SQL type, size and digits may each be replaced below before they
    // are compared with the record or stored in it.
    SQLSMALLINT   sCType = aValueType;
    SQLSMALLINT   sSqlType = aParameterType;
    SQLULEN       sColumnSize = aColumnSize;
    SQLSMALLINT   sDigits = aDecimalDigits;
    stlBool       sFixedLength = STL_FALSE;
    stlBool       sNewIpdRec = STL_FALSE;

    if( sCType == SQL_C_DEFAULT )
    {
        sCType = zliDefaultCType( aParameterType );
    }

    /* application side */
    if( sApd->mCount < aParameterNumber )
    {
        // A descriptor that grows means a parameter the server has not been told of, so both the
        // statement and the APD are marked as changed.
        STL_TRY( zldDescAllocRec( sApd, aParameterNumber, NULL, aErrorStack ) == STL_SUCCESS );
        aStmt->mParamsChanged = STL_TRUE;
        sApd->mChanged = STL_TRUE;
    }
    STL_TRY( zldDescFindRec( sApd, aParameterNumber, &sApdRec ) == STL_SUCCESS );

    zldDescSetTargetType( aStmt, sApdRec, sCType, aBufferLength );
    sApdRec->mOctetLength = aBufferLength;
    // A conversion member cached for the former C type must not see the new buffer. It is looked
    // up again when it is next needed.
    zldDescResetConversions( sApdRec );
    sApdRec->mCharLengthUnits = SQL_CLU_NONE;
    sApdRec->mDataPtr = aParameterValuePtr;
    // The one StrLen_or_Ind address fills both descriptor fields; the input and output paths below
    // read it through mIndicatorPtr.
    sApdRec->mIndicatorPtr = aStrLenOrIndPtr;
    sApdRec->mOctetLengthPtr = aStrLenOrIndPtr;
    STL_TRY( zldDescCheckConsistency( sApd, sApdRec, aErrorStack ) == STL_SUCCESS );

    /* server side */
    if( aStmt->mDbc->mEnableBindParamCheck == 0 )
    {
        zliClampParamSize( sSqlType, &sColumnSize, &sDigits );
    }

    // An output CHAR(10) is recorded as VARCHAR with sFixedLength set. This has to come before
    // zliIsSameBinding: the record holds the replaced type, and comparing it with SQL_CHAR would
    // find a change each time.
    if( aInputOutputType != SQL_PARAM_INPUT )
    {
        /* output values come back padded to the declared size by the conversions */
        if( sSqlType == SQL_BINARY )
        {
            sSqlType = SQL_VARBINARY;
            sFixedLength = STL_TRUE;
        }
        else if( sSqlType == SQL_CHAR )
        {
            sSqlType = SQL_VARCHAR;
            sFixedLength = STL_TRUE;
        }
    }

    // A record allocated just now holds no earlier binding, so sNewIpdRec keeps it from being
    // compared with the arguments.
    if( sIpd->mCount < aParameterNumber )
    {
        STL_TRY( zldDescAllocRec( sIpd, aParameterNumber, NULL, aErrorStack ) == STL_SUCCESS );
        sNewIpdRec = STL_TRUE;
    }
    STL_TRY( zldDescFindRec( sIpd, aParameterNumber, &sIpdRec ) == STL_SUCCESS );

    // The new buffer addresses are already in the APD record at this point, so returning early
    // loses nothing: the next execution reads from the new place with the types the server already
    // has.
    if( ( sNewIpdRec == STL_FALSE ) &&
        ( zliIsSameBinding( aStmt, sIpdRec, aInputOutputType, sSqlType, sColumnSize, sDigits,
                            sFixedLength ) == STL_TRUE ) &&
        ( zliKeepsValueUnit( aStmt, sIpdRec, sCType ) == STL_TRUE ) )
    {
        return STL_SUCCESS;
    }

    // Marked before the steps that can fail, so a record left half set by a failure is not
    // mistaken for an unchanged one by the next binding.
    aStmt->mParamsChanged = STL_TRUE;
    sIpdRec->mChanged = STL_TRUE;
    sIpdRec->mParameterType = aInputOutputType;
    STL_TRY( zldDescSetParameterType( sIpdRec, sSqlType, sColumnSize, sDigits, sFixedLength,
                                      aErrorStack ) == STL_SUCCESS );
    // A unit already set on the record is kept; otherwise the statement's unit is taken.
    if( sIpdRec->mCharLengthUnits == SQL_CLU_NONE )
    {
        sIpdRec->mCharLengthUnits = aStmt->mLengthUnit;
    }
    // zliGetDtlDataUnit casts this value straight to dtlStringLengthUnit, so it must lie within
    // the range of unit codes.
    STL_ASSERT( sIpdRec->mCharLengthUnits <= SQL_CLU_OCTETS );
    STL_TRY( zldDescCheckConsistency( sIpd, sIpdRec, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The four values of the BindType command, from the IPD record
 */
stlStatus zliGetDtlDataType( zldDescRec    * aIpdRec,
                             dtlDataType   * aDataType,
                             stlErrorStack * aErrorStack )
{
    // Several SQL types share one server type: SQL_TINYINT travels as a native smallint and
    // SQL_BIT as a boolean. The thirteen interval types fall into two families; which member of
    // the family is meant travels separately, through zliGetDtlDataIndicator.
    switch( aIpdRec->mConciseType )
    {
        case SQL_CHAR:           *aDataType = DTL_TYPE_CHAR; break;
        case SQL_VARCHAR:        *aDataType = DTL_TYPE_VARCHAR; break;
        case SQL_LONGVARCHAR:    *aDataType = DTL_TYPE_LONGVARCHAR; break;
        case SQL_BINARY:         *aDataType = DTL_TYPE_BINARY; break;
        case SQL_VARBINARY:      *aDataType = DTL_TYPE_VARBINARY; break;
        case SQL_LONGVARBINARY:  *aDataType = DTL_TYPE_LONGVARBINARY; break;
        case SQL_NUMERIC:
        case SQL_DECIMAL:        *aDataType = DTL_TYPE_NUMBER; break;
        case SQL_FLOAT:          *aDataType = DTL_TYPE_FLOAT; break;
        case SQL_INTEGER:        *aDataType = DTL_TYPE_NATIVE_INTEGER; break;
        case SQL_SMALLINT:
        case SQL_TINYINT:        *aDataType = DTL_TYPE_NATIVE_SMALLINT; break;
        case SQL_BIGINT:         *aDataType = DTL_TYPE_NATIVE_BIGINT; break;
        case SQL_REAL:           *aDataType = DTL_TYPE_NATIVE_REAL; break;
        case SQL_DOUBLE:         *aDataType = DTL_TYPE_NATIVE_DOUBLE; break;
        case SQL_BOOLEAN:
        case SQL_BIT:            *aDataType = DTL_TYPE_BOOLEAN; break;
        case SQL_TYPE_DATE:      *aDataType = DTL_TYPE_DATE; break;
        case SQL_TYPE_TIME:      *aDataType = DTL_TYPE_TIME; break;
        case SQL_TYPE_TIMESTAMP: *aDataType = DTL_TYPE_TIMESTAMP; break;
        case SQL_TIME_TZ:        *aDataType = DTL_TYPE_TIME_WITH_TIME_ZONE; break;
        case SQL_TIMESTAMP_TZ:   *aDataType = DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE; break;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_YEAR_TO_MONTH:
            *aDataType = DTL_TYPE_INTERVAL_YEAR_TO_MONTH;
            break;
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
            *aDataType = DTL_TYPE_INTERVAL_DAY_TO_SECOND;
            break;
        case SQL_ROWID:          *aDataType = DTL_TYPE_ROWID; break;
        default:
            // A type without a server counterpart is an error, not a default. zliInitParamBlock
            // gets here before it gives up the old value block.
            stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_SQL_DATA_TYPE,
                          ZLI_DETAIL_UNKNOWN_SQL_TYPE, aErrorStack );
            return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// The two arguments depend on the type: a length, a precision with or without a scale, or, for
// intervals, the leading precision followed by the fractional seconds. NUMERIC(10,2) gives 10 and
// 2; a day to second interval with leading precision 2 and 6 fractional digits gives 2 and 6. A
// type without arguments, such as SQL_INTEGER, keeps DTL_NOT_APPLICABLE in both.
void zliGetDtlDataArgs( zldDescRec * aIpdRec, stlInt64 * aArg1, stlInt64 * aArg2 )
{
    SQLSMALLINT sType = aIpdRec->mConciseType;

    *aArg1 = DTL_NOT_APPLICABLE;
    *aArg2 = DTL_NOT_APPLICABLE;

    switch( sType )
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_BINARY:
        case SQL_VARBINARY:
            *aArg1 = aIpdRec->mLength;
            break;
        // The long types take a fixed maximum whatever size was bound, so their mLength is not
        // looked at.
        case SQL_LONGVARCHAR:
        case SQL_LONGVARBINARY:
            *aArg1 = DTL_LONGVARYING_MAX_PRECISION;
            break;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            *aArg1 = aIpdRec->mPrecision;
            *aArg2 = aIpdRec->mScale;
            break;
        case SQL_FLOAT:
            *aArg1 = aIpdRec->mPrecision;
            break;
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIME_TZ:
        case SQL_TIMESTAMP_TZ:
            *aArg1 = aIpdRec->mPrecision;
            break;
        // The order differs from that of the other time types: their fractional precision is the
        // first argument, but here the leading precision comes first and the fraction second.
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            *aArg1 = aIpdRec->mDatetimeIntervalPrecision;
            *aArg2 = aIpdRec->mPrecision;
            break;
        default:
            // Intervals without a seconds field have a leading precision alone, so the second
            // argument stays not applicable.
            if( ( sType >= SQL_INTERVAL_YEAR ) && ( sType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
            {
                *aArg1 = aIpdRec->mDatetimeIntervalPrecision;
            }
            break;
    }
}

// The C type counts as much as the SQL type: the same VARCHAR column is measured in characters for
// text and in bytes for other C types. zliKeepsValueUnit calls this with the C type of a new
// binding to find such a change.
dtlStringLengthUnit zliGetDtlDataUnit( zlsStmt * aStmt, zldDescRec * aIpdRec, SQLSMALLINT aCType )
{
    switch( aIpdRec->mConciseType )
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
            /* text counts the column in characters, wide text too; numbers and hexadecimal in bytes */
            if( ( aCType != SQL_C_CHAR ) && ( aCType != SQL_C_LONGVARCHAR ) && ( aCType != SQL_C_WCHAR ) )
            {
                return DTL_STRING_LENGTH_UNIT_OCTETS;
            }
            // Text input is counted in characters even when the record holds another unit; the
            // record's own unit matters for the output directions.
            if( aIpdRec->mParameterType == SQL_PARAM_INPUT )
            {
                return DTL_STRING_LENGTH_UNIT_CHARACTERS;
            }
            // Fills in the missing unit on the record itself, so a call that looks like a query
            // may change the descriptor.
            if( aIpdRec->mCharLengthUnits == SQL_CLU_NONE )
            {
                aIpdRec->mCharLengthUnits = aStmt->mLengthUnit;
            }
            STL_ASSERT( aIpdRec->mCharLengthUnits <= SQL_CLU_OCTETS );
            // The cast relies on the SQL_CLU codes and the dtlStringLengthUnit values being
            // numbered alike.
            return (dtlStringLengthUnit)aIpdRec->mCharLengthUnits;
        case SQL_LONGVARCHAR:
            return DTL_STRING_LENGTH_UNIT_OCTETS;
        default:
            return DTL_STRING_LENGTH_UNIT_NA;
    }
}

dtlIntervalIndicator zliGetDtlDataIndicator( zldDescRec * aIpdRec )
{
    SQLSMALLINT sType = aIpdRec->mConciseType;

    if( ( sType >= SQL_INTERVAL_YEAR ) && ( sType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
    {
        // ODBC's interval codes run from 101 to 113, so the indicator runs from 1 to 13:
        // SQL_INTERVAL_YEAR gives 1 and SQL_INTERVAL_DAY_TO_SECOND, code 110, gives 10. The
        // enumeration must keep ODBC's order for this to hold.
        return (dtlIntervalIndicator)( sType - 100 );
    }

    return DTL_INTERVAL_INDICATOR_NA;
}

/*
 * The value an OUT or INPUT_OUTPUT parameter receives has a block of its
 * own: the server may answer in another type and at another length than
 * the parameter was bound with, and its answer must neither change the
 * input values nor outgrow their buffers.  Its buffer always comes from
 * the statement's dynamic memory and grows with the answer.
 */
static stlStatus zliBuildOutValueBlock( zldDescRec * aIpdRec, stlErrorStack * aErrorStack )
{
    // The input block is the template, so it must already be built and hold at least one value;
    // zliInitParamBlock ensures this by asking for no fewer than one row.
    zlcValueBlock     * sIn = aIpdRec->mInValueBlock->mBlock;
    zlcValueBlockNode * sNode = NULL;
    zlcValueBlock     * sBlock = NULL;
    dtlDataValue      * sValue = NULL;

    // The node, the block and the value all live in the record's region. They are not freed one by
    // one but go when zliInitParamBlock clears that region for the next build.
    STL_TRY( stlAllocRegionMem( &aIpdRec->mRegionMem, STL_SIZEOF( zlcValueBlockNode ), (void **)&sNode,
                                aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlAllocRegionMem( &aIpdRec->mRegionMem, STL_SIZEOF( zlcValueBlock ), (void **)&sBlock,
                                aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlAllocRegionMem( &aIpdRec->mRegionMem, STL_SIZEOF( dtlDataValue ), (void **)&sValue,
                                aErrorStack ) == STL_SUCCESS );

    *sBlock = *sIn;
    // These fields must not keep what the structure copy brought along. One value is enough
    // because zliSetOneParamOUT reads the first, and a row count of 0 means that no answer has
    // arrived, which makes zliSetParamValueOUT pass the parameter over.
    sBlock->mValueCount = 1;
    sBlock->mRowCount = 0;
    sBlock->mStartIndex = 0;
    // Without this the copied pointer would still lead to the input values, and an answer would
    // overwrite them.
    sBlock->mValues = sValue;
    sValue->mType = sIn->mValues[0].mType;
    // No buffer exists until an answer needs one, so capacity, length and address all start empty.
    sValue->mBufferSize = 0;
    sValue->mLength = 0;
    sValue->mValue = NULL;
    sNode->mBlock = sBlock;
    sNode->mNext = NULL;
    // Attached to the record as the last step, so a failed allocation leaves mOutValueBlock null
    // instead of pointing to a partly filled node.
    aIpdRec->mOutValueBlock = sNode;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Works in three stages: the type values are derived from the records and validated, the former
// blocks are released, and new ones are built in the cleared region. Any plan made by
// zliPlanParamValueIN before this call points into the old blocks and must be made again.
stlStatus zliInitParamBlock( zlsStmt              * aStmt,
                             zldDescRec           * aApdRec,
                             zldDescRec           * aIpdRec,
                             dtlDataType          * aDataType,
                             stlInt64             * aArg1,
                             stlInt64             * aArg2,
                             dtlStringLengthUnit  * aUnit,
                             dtlIntervalIndicator * aIndicator,
                             stlErrorStack        * aErrorStack )
{
    // An array size of 0 still needs room for one row.
    stlInt64            sRows = STL_MAX( aStmt->mIpd.mArraySize, 1 );
    cmlTargetTypeInfo   sInfo;
    zlcValueBlockNode * sNode = NULL;
    stlStatus           sStatus;

    STL_TRY( zliGetDtlDataType( aIpdRec, aDataType, aErrorStack ) == STL_SUCCESS );
    zliGetDtlDataArgs( aIpdRec, aArg1, aArg2 );
    *aUnit = zliGetDtlDataUnit( aStmt, aIpdRec, aApdRec->mConciseType );
    *aIndicator = zliGetDtlDataIndicator( aIpdRec );

    // Derivation and validation come before anything is freed, so a type that is refused here
    // leaves the record's earlier blocks as they were.
    STL_TRY( dtlVaildateDataTypeInfo( *aDataType, *aArg1, *aArg2, *aUnit, *aIndicator,
                                      aErrorStack ) == STL_SUCCESS );
    // The row count is narrowed to 32 bits for zlciBuildValueBlock below; a larger array would be
    // cut to a wrong number of values.
    STL_TRY_THROW( sRows <= STL_INT32_MAX, RAMP_ERR_SIZE );

    // The values are released first, because the blocks that lead to them lie in the region
    // cleared three lines below. The pointers are set to null in between, so a failure while
    // clearing leaves no pointer into released memory.
    zldDescFreeParamValues( aStmt, aIpdRec );
    aIpdRec->mInValueBlock = NULL;
    aIpdRec->mOutValueBlock = NULL;
    STL_TRY( stlClearRegionMem( &aIpdRec->mRegionMem ) == STL_SUCCESS );

    // Zeroed as a whole, so that members not assigned below do not carry stack contents into the
    // block.
    stlMemset( &sInfo, 0, STL_SIZEOF( sInfo ) );
    sInfo.mDataType = (stlUInt8)*aDataType;
    sInfo.mLengthUnit = (stlUInt8)*aUnit;
    sInfo.mIntervalIndicator = (stlUInt8)*aIndicator;
    sInfo.mPrecision = *aArg1;
    sInfo.mScale = *aArg2;

    // The status is kept instead of being tested at once, because the node has to be attached to
    // the record on the failure path too.
    sStatus = zlciBuildValueBlock( aStmt, &aIpdRec->mRegionMem, &sInfo, (stlInt32)sRows, &sNode, aErrorStack );
    /* even a half-built block is the record's, so that its long buffers are given back */
    aIpdRec->mInValueBlock = sNode;
    STL_TRY( sStatus == STL_SUCCESS );
    // The record's octet length becomes the size the block gives a value, in place of anything
    // derived from the declared column size.
    aIpdRec->mOctetLength = sNode->mBlock->mValueSize;

    // A pure output parameter has both blocks as well: the input block serves as the template for
    // the output one.
    if( ( aIpdRec->mParameterType == SQL_PARAM_INPUT_OUTPUT ) || ( aIpdRec->mParameterType == SQL_PARAM_OUTPUT ) )
    {
        STL_TRY( zliBuildOutValueBlock( aIpdRec, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SIZE )
    {
        // Too many rows are reported as a memory error, since no block of that size can be made.
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_MEMORY_ALLOCATION_ERROR, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * One parameter row's values
 */

/* The C types whose value SQLPutData builds from pieces, none for an empty one. */
static stlBool zliIsTextCType( SQLSMALLINT aCType )
{
    return ( ( aCType == SQL_C_CHAR ) || ( aCType == SQL_C_WCHAR ) || ( aCType == SQL_C_BINARY ) ) ?
        STL_TRUE : STL_FALSE;
}

/* The C types whose value is as long as its length/indicator says: character and binary data. */
static stlBool zliIsVariableCType( SQLSMALLINT aCType )
{
    return ( ( zliIsTextCType( aCType ) == STL_TRUE ) || ( aCType == SQL_C_LONGVARCHAR ) ||
             ( aCType == SQL_C_LONGVARBINARY ) ) ? STL_TRUE : STL_FALSE;
}

/* A fixed-size C type with a buffer reads no length: only the indicator values mean anything to it. */
static zliLengthKind zliClassifyLength( SQLLEN aLength, stlBool aHasData, SQLSMALLINT aCType )
{
    // Tested before the switch because SQL_LEN_DATA_AT_EXEC(n) is an open range, not one value:
    // the offset is -100, so n = 50 arrives as -150. Left to the later tests, it would look like
    // an invalid negative length.
    if( ( aLength == SQL_DATA_AT_EXEC ) || ( aLength <= SQL_LEN_DATA_AT_EXEC_OFFSET ) )
    {
        return ZLI_LENGTH_DATA_AT_EXEC;
    }

    // The two indicators are recognized whether or not there is a buffer and whatever the C type
    // is, so SQL_NULL_DATA works with a null data pointer.
    switch( aLength )
    {
        case SQL_NULL_DATA:
            return ZLI_LENGTH_NULL;
        case SQL_DEFAULT_PARAM:
            return ZLI_LENGTH_DEFAULT;
        default:
            break;
    }

    if( aHasData == STL_FALSE )
    {
        /* a null buffer can only stand for an empty value */
        return ( aLength == 0 ) ? ZLI_LENGTH_VALUE : ZLI_LENGTH_INVALID;
    }

    // For a type such as SQL_C_SLONG a leftover value like -7 is accepted, because its size is
    // known without a length. The same -7 for SQL_C_CHAR is ZLI_LENGTH_INVALID.
    if( zliIsVariableCType( aCType ) == STL_FALSE )
    {
        return ZLI_LENGTH_VALUE;
    }

    /* text ends at its terminator */
    return ( ( aLength >= 0 ) || ( aLength == SQL_NTS ) ) ? ZLI_LENGTH_VALUE : ZLI_LENGTH_INVALID;
}

/* Where a row's values sit in the value blocks: one per row in atomic execution, else the first. */
static stlInt64 zliValuePosition( zlsStmt * aStmt, stlInt64 aRow )
{
    // In atomic execution row 3 goes to position 2. Otherwise each row writes position 0, so a
    // row's values must have been used before the next row is set.
    return ( aStmt->mIpd.mArraySize > 1 ) ? aRow - 1 : 0;
}

/* A conversion's errors and warnings go to the statement's records with their row and parameter. */
static void zliMoveToDiag( zlsStmt * aStmt, stlInt64 aRow, stlInt32 aParam, stlErrorStack * aErrorStack )
{
    // The result of recording is ignored on purpose: a diagnostic that cannot be kept must not
    // turn into a failure of the execution. Emptying the stack afterwards keeps the same errors
    // from being reported again with the next parameter.
    STL_IGNORE( zldDiagAdds( SQL_HANDLE_STMT, aStmt, aRow, aParam, aErrorStack ) );
    STL_INIT_ERROR_STACK( aErrorStack );
}

/*
 * The commonest cells without their member: a C long for INTEGER and a C
 * double for DOUBLE are the application's bytes as they stand, when they
 * fit the value's room and the double is finite; DATE text of the default
 * model's plain shapes is read straight into the value.  Whatever else,
 * failures included, is left to the member.
 */
static stlBool zliSetDirectIN( zliInRoad          aRoad,
                               const zldDescRec * aIpdRec,
                               const void       * aData,
                               const SQLLEN     * aIndicator,
                               dtlDataValue     * aValue )
{
    // The room is worked out for every value, because a copy must never exceed what the value's
    // buffer can take; with too little room the cell is declined and the member decides.
    stlInt64   sRoom = zlvGetCToSqlRoom( aIpdRec, aValue );
    stlFloat64 sReal;

    switch( aRoad )
    {
        case ZLI_IN_ROAD_INTEGER:
            if( sRoom >= DTL_NATIVE_INTEGER_SIZE )
            {
                memcpy( aValue->mValue, aData, DTL_NATIVE_INTEGER_SIZE );
                aValue->mLength = DTL_NATIVE_INTEGER_SIZE;
                return STL_TRUE;
            }
            break;
        case ZLI_IN_ROAD_DOUBLE:
            // Copied bytewise into a local first, since a row-wise array may place the double at
            // an address that is not aligned for it.
            memcpy( &sReal, aData, DTL_NATIVE_DOUBLE_SIZE );
            // An infinity or a NaN is declined, so the member decides what becomes of it.
            if( ( sRoom >= DTL_NATIVE_DOUBLE_SIZE ) && std::isfinite( sReal ) )
            {
                memcpy( aValue->mValue, &sReal, DTL_NATIVE_DOUBLE_SIZE );
                aValue->mLength = DTL_NATIVE_DOUBLE_SIZE;
                return STL_TRUE;
            }
            break;
        case ZLI_IN_ROAD_DATE_TEXT:
            // Takes the text's length from the indicator helper, as a length or SQL_NTS may have
            // been given. STL_FALSE means the shape is not one of the plain ones, and the text is
            // then read again by the member.
            return dtlDateSetValueFromDefaultText( (const stlChar *)aData,
                                                   zlvGetCToSqlTextLength( aData, aIndicator, STL_FALSE ),
                                                   sRoom, aValue );
        default:
            break;
    }

    return STL_FALSE;
}

/*
 * The road of one input column for this execution.  The member is looked
 * up here for the choice only: a pair with no member is reported by the
 * first row that needs it, as before.
 */
static zliInRoad zliChooseInRoad( zlsStmt * aStmt, zldDescRec * aApdRec, zldDescRec * aIpdRec, dtlDataType aType )
{
    stlErrorStack sIgnored;

    // The member found is stored in the record, so the rows do not search for it again. If none is
    // found the error is dropped here, and zliSetOneParamIN repeats the lookup with the caller's
    // stack.
    if( aApdRec->mCToSqlFunc == zlvInvalidCtoSql )
    {
        STL_INIT_ERROR_STACK( &sIgnored );
        (void)zlvGetCToSqlFunc( aStmt, aApdRec->mConciseType, aIpdRec->mConciseType, &aApdRec->mCToSqlFunc,
                                &sIgnored );
    }

    // Both halves are needed: the member tells which C and SQL types meet, and aType tells that
    // the block really holds a native integer, whose bytes can be taken as they are.
    if( ( aApdRec->mCToSqlFunc == zlvCSLongToSqlInteger ) && ( aType == DTL_TYPE_NATIVE_INTEGER ) )
    {
        return ZLI_IN_ROAD_INTEGER;
    }
    if( ( aApdRec->mCToSqlFunc == zlvCDoubleToSqlDouble ) && ( aType == DTL_TYPE_NATIVE_DOUBLE ) )
    {
        return ZLI_IN_ROAD_DOUBLE;
    }
    /* the member reads DATE text by the model the client's vector gives; the session cannot change it mid-execution */
    if( ( aApdRec->mCToSqlFunc == zlvCCharToSqlDate ) && ( aType == DTL_TYPE_DATE ) &&
        ( dtlIsDefaultDateFormat( aStmt->mDbc->mClientFuncVector.mGetDateFormatInfoFunc( aStmt ) ) == STL_TRUE ) )
    {
        return ZLI_IN_ROAD_DATE_TEXT;
    }

    return ZLI_IN_ROAD_MEMBER;
}

/* The value of one input parameter of one row; STL_FAILURE fails the whole execution. */
static stlStatus zliSetOneParamIN( zlsStmt       * aStmt,
                                   zldDescRec    * aApdRec,
                                   zldDescRec    * aIpdRec,
                                   zliInRoad       aRoad,
                                   stlInt64        aRow,
                                   void          * aData,
                                   SQLLEN        * aIndicator,
                                   dtlDataValue  * aValue,
                                   stlBool       * aRowError,
                                   stlBool       * aWarning,
                                   stlErrorStack * aErrorStack )
{
    // A shared block of zeros that stands for an empty value, so the conversion gets a valid
    // address when the application gave none. It has to stay unchanged.
    static stlChar  sEmpty[32] = { 0 };
    void          * sData = aData;
    SQLLEN        * sIndicator = aIndicator;
    SQLLEN          sLength = 0;
    stlErrorStack   sRowStack;
    stlBool         sWarning = STL_FALSE;
    /* the application's own buffer and length, not data at execution */
    stlBool         sPlain = STL_FALSE;

    *aRowError = STL_FALSE;
    *aWarning = STL_FALSE;

    if( sIndicator != NULL )
    {
        /* read once, bytewise: a row-wise array packs its indicators where the values leave them */
        stlCopy8Bytes( &sLength, aIndicator );
        // From here on the pointer leads to the local copy. The data-at-execution case can
        // therefore put the gathered length in its place without touching the application's
        // memory.
        sIndicator = &sLength;
        switch( zliClassifyLength( sLength, ( sData != NULL ) ? STL_TRUE : STL_FALSE, aApdRec->mConciseType ) )
        {
            case ZLI_LENGTH_NULL:
                // A length of 0 is how a value block says NULL; the value's buffer is left as it
                // is. The output path reads NULL by the same rule.
                aValue->mLength = 0;
                return STL_SUCCESS;
            case ZLI_LENGTH_DEFAULT:
                STL_THROW( RAMP_ERR_DEFAULT_PARAM );
                break;
            case ZLI_LENGTH_INVALID:
                STL_THROW( RAMP_ERR_LENGTH );
                break;
            case ZLI_LENGTH_DATA_AT_EXEC:
                /* the pieces SQLPutData gathered are the value */
                if( ( aApdRec->mPutDataLengths == NULL ) || ( aRow > aStmt->mApd.mPutDataRowCount ) ||
                    ( aApdRec->mPutDataLengths[aRow - 1] < 0 ) ||
                    ( ( aApdRec->mPutDataPieces[aRow - 1] == NULL ) &&
                      ( zliIsTextCType( aApdRec->mConciseType ) == STL_FALSE ) ) )
                {
                    aValue->mLength = 0;
                    return STL_SUCCESS;
                }
                sData = ( aApdRec->mPutDataPieces[aRow - 1] != NULL ) ? aApdRec->mPutDataPieces[aRow - 1] : sEmpty;
                // Overwrites the data-at-execution indicator with the number of bytes gathered,
                // and the conversion sees this through sIndicator.
                sLength = (SQLLEN)aApdRec->mPutDataLengths[aRow - 1];
                break;
            default:
                if( sData == NULL )
                {
                    sData = sEmpty;
                }
                sPlain = STL_TRUE;
                break;
        }
    }
    else
    {
        // Without an indicator nothing could mark the value as NULL or empty, so a null buffer is
        // an error here.
        STL_TRY_THROW( sData != NULL, RAMP_ERR_NULL_VALUE );
        sPlain = STL_TRUE;
    }

    // The planning step usually found the member already. The lookup is done here when it did not,
    // and then its failure is reported and ends the execution. A row that was NULL has returned
    // before this point and needs no conversion.
    if( aApdRec->mCToSqlFunc == zlvInvalidCtoSql )
    {
        STL_TRY( zlvGetCToSqlFunc( aStmt, aApdRec->mConciseType, aIpdRec->mConciseType,
                                   &aApdRec->mCToSqlFunc, aErrorStack ) == STL_SUCCESS );
    }

    // The direct roads read the application's own buffer, so values gathered by SQLPutData go to
    // the member. A declined value falls through to the member too, with nothing reported yet.
    if( ( sPlain == STL_TRUE ) && ( aRoad != ZLI_IN_ROAD_MEMBER ) &&
        ( zliSetDirectIN( aRoad, aIpdRec, sData, sIndicator, aValue ) == STL_TRUE ) )
    {
        return STL_SUCCESS;
    }

    // The conversion gets a stack of its own, because its failure belongs to this row and not to
    // the execution.
    STL_INIT_ERROR_STACK( &sRowStack );
    if( aApdRec->mCToSqlFunc( aStmt, sData, sIndicator, aApdRec, aIpdRec, aValue, &sWarning,
                              &sRowStack ) != STL_SUCCESS )
    {
        stlAppendErrors( aErrorStack, &sRowStack );
        *aRowError = STL_TRUE;
        // Returns success although the conversion failed: aRowError carries the bad news, and the
        // caller can go on with other rows. STL_FAILURE is kept for faults that end the execution.
        return STL_SUCCESS;
    }
    /* most values leave nothing to pass on */
    if( stlGetErrorStackDepth( &sRowStack ) > 0 )
    {
        stlAppendErrors( aErrorStack, &sRowStack );
    }
    *aWarning = sWarning;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_DEFAULT_PARAM )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_USE_OF_DEFAULT_PARAMETER, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                      ( sData != NULL ) ? ZLI_DETAIL_TEXT_LENGTH_NEGATIVE : ZLI_DETAIL_NULL_VALUE_LENGTH,
                      aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NULL_VALUE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                      ZLI_DETAIL_NULL_VALUE_LENGTH, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Walks the two record lists side by side and keeps, for each input parameter, the address of row
// 1 and the step to the next row. It must run after zliInitParamBlock, whose blocks it points
// into, and the plan is good for one execution alone: later changes to offset, binding or blocks
// do not reach it.
stlStatus zliPlanParamValueIN( zlsStmt * aStmt, zliParamPlan * aPlan, stlErrorStack * aErrorStack )
{
    zldDesc    * sApd = &aStmt->mApd;
    zldDescRec * sIpdRec;
    zldDescRec * sApdRec = (zldDescRec *)zllRingGetFirst( &sApd->mRecRing );
    zliParamIn * sIn;
    // Read once and added to the data and the indicator addresses alike, as the ODBC bind offset
    // applies to both.
    stlInt64     sOffset = ( sApd->mBindOffsetPtr == NULL ) ? 0 : *sApd->mBindOffsetPtr;
    stlInt32     sParam = 0;
    stlInt32     sCount = 0;

    // Cleared first, so that a statement without parameters and a failed plan both leave an empty
    // one.
    aPlan->mIn = NULL;
    aPlan->mInCount = 0;

    // Counts every record, output ones and unused ones too. That is more than may be needed, but
    // it is an upper bound that allows a single allocation.
    ZLL_RING_FOREACH( &aStmt->mIpd.mRecRing, zldDescRec, sIpdRec )
    {
        sCount++;
    }
    STL_TRY_THROW( sCount > 0, RAMP_SUCCESS );
    STL_TRY( stlAllocRegionMem( &aStmt->mRegionMem, (stlInt32)( sCount * STL_SIZEOF( zliParamIn ) ),
                                (void **)&aPlan->mIn, aErrorStack ) == STL_SUCCESS );

    ZLL_RING_FOREACH( &aStmt->mIpd.mRecRing, zldDescRec, sIpdRec )
    {
        sParam++;
        // The records stand in number order, so once one is beyond the parameters in use the rest
        // are as well, and the walk can stop. It also stops when the application's list is the
        // shorter one.
        if( ( sApdRec == NULL ) || ( zliIsParamUsed( aStmt, sParam ) == STL_FALSE ) )
        {
            break;
        }

        if( ( ( sIpdRec->mParameterType == SQL_PARAM_INPUT ) ||
              ( sIpdRec->mParameterType == SQL_PARAM_INPUT_OUTPUT ) ) &&
            ( sIpdRec->mInValueBlock != NULL ) )
        {
            // The entries are packed without gaps, so the position in the plan is not the
            // parameter's number. mNumber keeps the real one for diagnostics.
            sIn = &aPlan->mIn[aPlan->mInCount];
            sIn->mApdRec = sApdRec;
            sIn->mIpdRec = sIpdRec;
            sIn->mNumber = sParam;
            // An unbound buffer stays null even with an offset, so zliSetOneParamIN can still
            // recognize it.
            sIn->mData = ( sApdRec->mDataPtr == NULL ) ? NULL : (stlChar *)sApdRec->mDataPtr + sOffset;
            sIn->mDataStep = ( sApd->mBindType != SQL_BIND_BY_COLUMN ) ? (stlInt64)sApd->mBindType
                                                                       : zliGetElementSize( sApdRec );
            /* a buffer bound without a length (SQLSetParam) tells where no second row lies */
            STL_TRY_THROW( ( sIn->mDataStep >= 0 ) || ( sApd->mArraySize <= 1 ), RAMP_ERR_NO_ROW_LENGTH );
            sIn->mIndicator = ( sApdRec->mIndicatorPtr == NULL ) ? NULL
                                                                 : (stlChar *)sApdRec->mIndicatorPtr + sOffset;
            sIn->mIndicatorStep = ( sApd->mBindType != SQL_BIND_BY_COLUMN ) ? (stlInt64)sApd->mBindType
                                                                            : STL_SIZEOF( SQLLEN );
            sIn->mValues = sIpdRec->mInValueBlock->mBlock->mValues;
            sIn->mValueCount = sIpdRec->mInValueBlock->mBlock->mValueCount;
            // The type is read from the first value, so a block without values goes to the member
            // road instead of being indexed.
            sIn->mRoad = ( sIn->mValueCount > 0 ) ? zliChooseInRoad( aStmt, sApdRec, sIpdRec, sIn->mValues[0].mType )
                                                  : ZLI_IN_ROAD_MEMBER;
            aPlan->mInCount++;
        }

        // Advances for output parameters as well, since skipping one would pair the later records
        // with the wrong buffers.
        sApdRec = (zldDescRec *)zllRingGetNext( &sApd->mRecRing, sApdRec );
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_ROW_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Fills one row by going through the plan, one value per input parameter. The return value and
// aStatus tell different things: STL_FAILURE ends the whole execution, while a value that cannot
// be converted gives STL_SUCCESS with SQL_PARAM_ERROR for this row.
stlStatus zliSetParamValueIN( zlsStmt            * aStmt,
                              const zliParamPlan * aPlan,
                              stlInt64             aRow,
                              stlInt16           * aStatus,
                              stlErrorStack      * aErrorStack )
{
    const zliParamIn * sIn;
    stlInt64           sPosition = zliValuePosition( aStmt, aRow );
    stlBool            sRowError = STL_FALSE;
    stlBool            sWarning = STL_FALSE;
    stlBool            sAnyWarning = STL_FALSE;
    stlInt32           i;

    *aStatus = SQL_PARAM_SUCCESS;

    for( i = 0; i < aPlan->mInCount; i++ )
    {
        sIn = &aPlan->mIn[i];
        // A block with fewer values than the array has rows is skipped, so nothing is written past
        // its end.
        if( sPosition >= sIn->mValueCount )
        {
            continue;
        }

        // Row addresses come from the plan: with a data step of 4, row 3 reads 8 bytes after row
        // 1. A null address is passed on as null, not as null plus a distance.
        STL_TRY( zliSetOneParamIN( aStmt, sIn->mApdRec, sIn->mIpdRec, sIn->mRoad, aRow,
                                   ( sIn->mData == NULL ) ? NULL : sIn->mData + ( aRow - 1 ) * sIn->mDataStep,
                                   ( sIn->mIndicator == NULL ) ? NULL
                                       : (SQLLEN *)( sIn->mIndicator + ( aRow - 1 ) * sIn->mIndicatorStep ),
                                   &sIn->mValues[sPosition], &sRowError, &sWarning, aErrorStack ) == STL_SUCCESS );
        // Moved after each parameter, while its number is still at hand; the stack is then empty
        // for the next one.
        if( ( sRowError == STL_TRUE ) || ( sWarning == STL_TRUE ) )
        {
            zliMoveToDiag( aStmt, aRow, sIn->mNumber, aErrorStack );
        }
        // The first failing value settles the row. The parameters after it are not converted, so
        // their places in the blocks keep what they held before, and the row's values must not be
        // used.
        if( sRowError == STL_TRUE )
        {
            *aStatus = SQL_PARAM_ERROR;
            return STL_SUCCESS;
        }
        // Once set it stays set, so a clean value after one with a warning does not hide the
        // warning.
        sAnyWarning = ( sWarning == STL_TRUE ) ? STL_TRUE : sAnyWarning;
    }

    if( sAnyWarning == STL_TRUE )
    {
        *aStatus = SQL_PARAM_SUCCESS_WITH_INFO;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* One output value into the application's buffers; a failure is the row's. */
static stlStatus zliSetOneParamOUT( zlsStmt       * aStmt,
                                    zldDescRec    * aApdRec,
                                    zldDescRec    * aIpdRec,
                                    stlInt64        aRow,
                                    SQLRETURN     * aReturn,
                                    stlErrorStack * aErrorStack )
{
    // The answer is always the first value of the output block, whatever aRow is; aRow merely
    // selects where in the application's arrays it goes.
    dtlDataValue * sValue = &aIpdRec->mOutValueBlock->mBlock->mValues[0];
    // The addresses are computed at this call, with the bind offset as it is now, not taken from
    // the input plan.
    void         * sData = zliGetDataBuffer( &aStmt->mApd, aApdRec, aRow );
    SQLLEN       * sIndicator = zliGetIndicatorBuffer( &aStmt->mApd, aApdRec, aRow );
    stlInt64       sOffset = 0;
    zlvSqlToCFunc  sSqlToC = zlvInvalidSqlToC;

    *aReturn = SQL_SUCCESS;

    // A length of 0 stands for NULL here too. The data buffer is left untouched and the indicator
    // alone is written.
    if( sValue->mLength == 0 )
    {
        /* a NULL needs somewhere to say so: the buffer alone would read as a value */
        STL_TRY_THROW( sIndicator != NULL, RAMP_ERR_INDICATOR );
        *sIndicator = SQL_NULL_DATA;
        return STL_SUCCESS;
    }

    /* chosen for each answer: the type is the server's, and the next answer may bring another */
    STL_TRY( zlvGetSqlToCFunc( aStmt, sValue, aApdRec->mConciseType, &sSqlToC, aErrorStack ) == STL_SUCCESS );

    STL_TRY( sSqlToC( aStmt, aIpdRec->mOutValueBlock, sValue, &sOffset, sData, sIndicator,
                      aApdRec, aIpdRec, aReturn, aErrorStack ) == STL_SUCCESS );
    // A conversion may succeed as a call and still report something other than success for the
    // value; this is treated as a failure as well.
    STL_TRY( ( *aReturn == SQL_SUCCESS ) || ( *aReturn == SQL_SUCCESS_WITH_INFO ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INDICATOR )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INDICATOR_VARIABLE_REQUIRED, NULL, aErrorStack );
    }

    STL_FINISH;

    *aReturn = SQL_ERROR;

    return STL_FAILURE;
}

// Uses the same side-by-side walk as the input plan, but handles the output directions. A failed
// value is recorded in the statement's diagnostics and in aStatus, and the function still returns
// success, because the statement has already run on the server.
stlStatus zliSetParamValueOUT( zlsStmt       * aStmt,
                               stlInt64        aRow,
                               stlInt16      * aStatus,
                               stlErrorStack * aErrorStack )
{
    zldDescRec    * sIpdRec;
    zldDescRec    * sApdRec = (zldDescRec *)zllRingGetFirst( &aStmt->mApd.mRecRing );
    stlInt32        sParam = 0;
    SQLRETURN       sReturn;
    stlErrorStack   sRowStack;

    *aStatus = SQL_PARAM_SUCCESS;

    ZLL_RING_FOREACH( &aStmt->mIpd.mRecRing, zldDescRec, sIpdRec )
    {
        sParam++;
        // Stops at the first parameter beyond those in use: a binding left over from another
        // statement text may point to a buffer that no longer exists.
        if( ( sApdRec == NULL ) || ( zliIsParamUsed( aStmt, sParam ) == STL_FALSE ) )
        {
            break;
        }

        /*
         * SQLSetParam gives no buffer length: the buffer is known to hold
         * the value the application put there, nothing more, so nothing
         * is written back into it or its indicator.
         */
        if( ( ( sIpdRec->mParameterType == SQL_PARAM_INPUT_OUTPUT ) ||
              ( sIpdRec->mParameterType == SQL_PARAM_OUTPUT ) ) &&
            ( sApdRec->mDataPtr != NULL ) &&
            ( sApdRec->mOctetLength != SQL_SETPARAM_VALUE_MAX ) &&
            ( sIpdRec->mOutValueBlock != NULL ) &&
            ( sIpdRec->mOutValueBlock->mBlock->mRowCount > 0 ) )
        {
            // Started anew for each parameter, so its messages are recorded under the right
            // number.
            STL_INIT_ERROR_STACK( &sRowStack );
            if( zliSetOneParamOUT( aStmt, sApdRec, sIpdRec, aRow, &sReturn, &sRowStack ) != STL_SUCCESS )
            {
                // The first failure ends the copying for this row. Earlier output values are
                // already in the application's buffers; later ones are not written.
                zliMoveToDiag( aStmt, aRow, sParam, &sRowStack );
                *aStatus = SQL_PARAM_ERROR;
                return STL_SUCCESS;
            }
            // Success with information is noted and the walk goes on; a later failure still
            // replaces it with SQL_PARAM_ERROR.
            if( sReturn == SQL_SUCCESS_WITH_INFO )
            {
                zliMoveToDiag( aStmt, aRow, sParam, &sRowStack );
                *aStatus = SQL_PARAM_SUCCESS_WITH_INFO;
            }
        }

        // Moves on for skipped parameters too, which keeps both lists at the same number.
        sApdRec = (zldDescRec *)zllRingGetNext( &aStmt->mApd.mRecRing, sApdRec );
    }

    (void)aErrorStack;

    return STL_SUCCESS;
}

/*
 * The parameters an execution uses
 */

void zliUseParams( zlsStmt * aStmt, stlInt32 aCount )
{
    // An unchanged count leaves the flags alone, so executing the same statement again does not
    // resend its types. Going from 2 parameters to 3, or from every binding (-1) to 2, marks the
    // statement and the APD as changed.
    if( aStmt->mUsedParamCount != aCount )
    {
        /* the server holds the types of another set of parameters, or of none */
        aStmt->mUsedParamCount = aCount;
        aStmt->mParamsChanged = STL_TRUE;
        aStmt->mApd.mChanged = STL_TRUE;
    }
}

stlBool zliIsParamUsed( const zlsStmt * aStmt, stlInt32 aNumber )
{
    // A negative count means that every binding is used. With a count of 2, parameters 1 and 2 are
    // used and 3 is not; a count of 0 uses none.
    return ( ( aStmt->mUsedParamCount < 0 ) || ( aNumber <= aStmt->mUsedParamCount ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * A value for every one of aCount markers: each has a binding with its
 * direction, or the execution would run with a value missing.  An unknown
 * count (-1) is not checked.
 */
stlStatus zliCheckParamsBound( zlsStmt * aStmt, stlInt32 aCount, stlErrorStack * aErrorStack )
{
    zldDescRec * sIpdRec = (zldDescRec *)zllRingGetFirst( &aStmt->mIpd.mRecRing );
    zldDescRec * sApdRec = (zldDescRec *)zllRingGetFirst( &aStmt->mApd.mRecRing );
    stlInt32     sNumber;

    // With -1 or 0 the loop body does not run and the check passes. Bindings beyond aCount are not
    // looked at, so extra ones are no error.
    for( sNumber = 1; sNumber <= aCount; sNumber++ )
    {
        // The null tests come first because either list may end before aCount is reached. A record
        // that exists but has none of the three directions counts as unbound.
        STL_TRY_THROW( ( sIpdRec != NULL ) && ( sApdRec != NULL ) &&
                       ( ( sIpdRec->mParameterType == SQL_PARAM_INPUT ) ||
                         ( sIpdRec->mParameterType == SQL_PARAM_INPUT_OUTPUT ) ||
                         ( sIpdRec->mParameterType == SQL_PARAM_OUTPUT ) ), RAMP_ERR_UNBOUND );
        sIpdRec = (zldDescRec *)zllRingGetNext( &aStmt->mIpd.mRecRing, sIpdRec );
        sApdRec = (zldDescRec *)zllRingGetNext( &aStmt->mApd.mRecRing, sApdRec );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_UNBOUND )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_COUNT_FIELD_INCORRECT, ZLI_DETAIL_PARAMS_UNBOUND,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Describing parameters
 */
stlStatus zliNumParams( zlsStmt * aStmt, stlInt16 * aCount, stlErrorStack * aErrorStack )
{
    return zlciNumParams( aStmt->mDbc, aStmt, aCount, aErrorStack );
}

void zliDescribeParam( SQLSMALLINT * aDataType,
                       SQLULEN     * aParameterSize,
                       SQLSMALLINT * aDecimalDigits,
                       SQLSMALLINT * aNullable )
{
    /* the server describes no parameter: every one reads as a nullable VARCHAR(4000) */
    if( aDataType != NULL )
    {
        *aDataType = SQL_VARCHAR;
    }
    // The same 4000 that zliClampParamSize sets as the upper limit of a VARCHAR, so a parameter
    // bound as described here passes through the clamp unchanged.
    if( aParameterSize != NULL )
    {
        *aParameterSize = 4000;
    }
    if( aDecimalDigits != NULL )
    {
        *aDecimalDigits = 0;
    }
    if( aNullable != NULL )
    {
        *aNullable = SQL_NULLABLE;
    }
}

stlStatus zliExtendedDescribeParam( zlsStmt       * aStmt,
                                    SQLUSMALLINT    aParameterNumber,
                                    SQLSMALLINT   * aInputOutputType,
                                    SQLSMALLINT   * aDataType,
                                    SQLULEN       * aParameterSize,
                                    SQLSMALLINT   * aDecimalDigits,
                                    SQLSMALLINT   * aNullable,
                                    stlErrorStack * aErrorStack )
{
    stlInt16 sInputOutputType = 0;

    // Asked first, so a failed exchange returns before any of the application's output arguments
    // is written.
    STL_TRY( zlciGetParameterType( aStmt->mDbc, aStmt, aParameterNumber, &sInputOutputType,
                                   aErrorStack ) == STL_SUCCESS );

    if( aInputOutputType != NULL )
    {
        *aInputOutputType = sInputOutputType;
    }
    // The direction alone comes from the server. The other values are the fixed ones, the same for
    // each parameter number.
    zliDescribeParam( aDataType, aParameterSize, aDecimalDigits, aNullable );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
