/*
 * zlvCIntervalToSql.cpp: application interval structures to server values.
 *
 * An interval target refuses a value its fields cannot hold exactly (the
 * source's leading field may be finer than the target's last field when
 * it is a whole multiple of it); the data-type layer folds the fields and
 * checks the precisions.  No field beyond the 32-bit signed range reaches
 * a setter, so a value is never stored wrapped.
 *
 * A literal for a character or NUMERIC target is written only from fields
 * within their ranges (hours below 24, minutes and seconds below 60,
 * months below 12, fraction below a second): a wrong literal never goes
 * out as a value.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSqlShared.h>

/* Field positions: year and month, or day, hour, minute, second and the fraction. */
#define ZLV_FIELD_YEAR      0
#define ZLV_FIELD_MONTH     1
// Day-time fields reuse the positions of the year-month ones: 0 is year or day, 1 is month or
// hour. A position therefore means nothing without the shape's mYearMonth, and the two kinds must
// not be mixed in one array.
#define ZLV_FIELD_DAY       0
#define ZLV_FIELD_HOUR      1
#define ZLV_FIELD_MINUTE    2
#define ZLV_FIELD_SECOND    3
// The fraction lies one past SECOND, and no shape names it as its last field. Loops up to mLast
// therefore never reach it, and code that needs it tests for a shape ending in SECOND.
#define ZLV_FIELD_FRACTION  4
#define ZLV_FIELD_COUNT     5

// The fraction is counted in nanoseconds. The unsigned suffix keeps comparisons with the 32-bit
// unsigned fields free of sign conversion.
#define ZLV_NANOS_PER_SECOND  1000000000U

/* The fields of an interval type: year-month or day-time, leading and last field. */
typedef struct zlvIntervalShape
{
    // Selects the union member to read as well as the unit and limit tables to use.
    stlBool  mYearMonth;
    // Leading and last are inclusive positions with leading not above last; equal values mean a
    // single-field interval.
    stlInt32 mLeading;
    stlInt32 mLast;
} zlvIntervalShape;

/* By SQLINTERVAL code (SQL_IS_YEAR = 1 .. SQL_IS_MINUTE_TO_SECOND = 13). */
static const zlvIntervalShape gZlvIntervalShapes[] =
{
    { STL_FALSE, 0, 0 },                                  /* unused */
    { STL_TRUE,  ZLV_FIELD_YEAR,   ZLV_FIELD_YEAR },      /* YEAR */
    { STL_TRUE,  ZLV_FIELD_MONTH,  ZLV_FIELD_MONTH },     /* MONTH */
    { STL_FALSE, ZLV_FIELD_DAY,    ZLV_FIELD_DAY },       /* DAY */
    { STL_FALSE, ZLV_FIELD_HOUR,   ZLV_FIELD_HOUR },      /* HOUR */
    { STL_FALSE, ZLV_FIELD_MINUTE, ZLV_FIELD_MINUTE },    /* MINUTE */
    { STL_FALSE, ZLV_FIELD_SECOND, ZLV_FIELD_SECOND },    /* SECOND */
    { STL_TRUE,  ZLV_FIELD_YEAR,   ZLV_FIELD_MONTH },     /* YEAR TO MONTH */
    { STL_FALSE, ZLV_FIELD_DAY,    ZLV_FIELD_HOUR },      /* DAY TO HOUR */
    { STL_FALSE, ZLV_FIELD_DAY,    ZLV_FIELD_MINUTE },    /* DAY TO MINUTE */
    { STL_FALSE, ZLV_FIELD_DAY,    ZLV_FIELD_SECOND },    /* DAY TO SECOND */
    { STL_FALSE, ZLV_FIELD_HOUR,   ZLV_FIELD_MINUTE },    /* HOUR TO MINUTE */
    { STL_FALSE, ZLV_FIELD_HOUR,   ZLV_FIELD_SECOND },    /* HOUR TO SECOND */
    { STL_FALSE, ZLV_FIELD_MINUTE, ZLV_FIELD_SECOND }     /* MINUTE TO SECOND */
};

// The code itself is the index, so the order of the rows matters as much as their number. The
// assertion catches a missing or extra row, 14 being expected, but not two rows that have changed
// places.
static_assert( STL_ARRAY_SIZE( gZlvIntervalShapes ) == SQL_IS_MINUTE_TO_SECOND + 1 );

/* How many of a field make one of the next coarser field. */
static const stlUInt32 gZlvYearMonthUnits[] = { 1, 12 };
// Entry j tells how many of field j make one of field j - 1: 24 hours a day, 60 minutes an hour,
// 60 seconds a minute. Entry 0 has no coarser field and is only a filler. The fraction has no
// entry because zlvIsHeldExactly tests it apart from the loop.
static const stlUInt32 gZlvDayTimeUnits[] = { 1, 24, 60, 60 };

/* The upper limit of a non-leading field in a literal. */
static const stlUInt32 gZlvYearMonthLimits[] = { 0, 12 };
// The limits are exclusive: 23 hours pass and 24 do not. Entry 0 is never compared, since position
// 0 can only be a leading field and the check starts one past the leading field.
static const stlUInt32 gZlvDayTimeLimits[] = { 0, 24, 60, 60, ZLV_NANOS_PER_SECOND };

/* The source's own fields; the others stay 0. */
static void zlvReadInterval( SQLINTERVAL                 aSource,
                             const SQL_INTERVAL_STRUCT * aInterval,
                             stlUInt32                 * aFields )
{
    // The source code comes from the member that was called, not from the structure's own
    // interval_type, which is not consulted. It indexes the table unchecked, so it must be one of
    // the SQL_IS_ codes.
    const zlvIntervalShape * sShape = &gZlvIntervalShapes[aSource];
    stlUInt32                sAll[ZLV_FIELD_COUNT];
    stlInt32                 i;

    // The structure holds a union, so only the half that matches the shape is read. For a
    // year-month source the positions from 2 upward in sAll stay unset; the loop below copies
    // nothing beyond mLast, which is at most 1 there.
    if( sShape->mYearMonth == STL_TRUE )
    {
        sAll[ZLV_FIELD_YEAR] = aInterval->intval.year_month.year;
        sAll[ZLV_FIELD_MONTH] = aInterval->intval.year_month.month;
    }
    else
    {
        sAll[ZLV_FIELD_DAY] = aInterval->intval.day_second.day;
        sAll[ZLV_FIELD_HOUR] = aInterval->intval.day_second.hour;
        sAll[ZLV_FIELD_MINUTE] = aInterval->intval.day_second.minute;
        sAll[ZLV_FIELD_SECOND] = aInterval->intval.day_second.second;
        sAll[ZLV_FIELD_FRACTION] = aInterval->intval.day_second.fraction;
    }

    for( i = 0; i < ZLV_FIELD_COUNT; i++ )
    {
        // Fields outside the source's type may hold leftovers from the application. For HOUR TO
        // MINUTE, whatever stands in day or second is replaced by 0 and cannot alter the result.
        aFields[i] = 0;
        if( ( i >= sShape->mLeading ) && ( i <= sShape->mLast ) )
        {
            aFields[i] = sAll[i];
        }
    }
    // The fraction belongs to the seconds, so it is taken only when the shape ends there. It is
    // copied as given; a value of a whole second or more is left to the later checks.
    if( ( sShape->mYearMonth == STL_FALSE ) && ( sShape->mLast == ZLV_FIELD_SECOND ) )
    {
        aFields[ZLV_FIELD_FRACTION] = sAll[ZLV_FIELD_FRACTION];
    }
}

/*
 * Interval targets
 */

/* Whether the target's fields hold the source's value exactly. */
static stlBool zlvIsHeldExactly( SQLINTERVAL aSource, SQLINTERVAL aTarget, const stlUInt32 * aFields )
{
    const zlvIntervalShape * sSource = &gZlvIntervalShapes[aSource];
    const zlvIntervalShape * sTarget = &gZlvIntervalShapes[aTarget];
    // The units follow the source alone, which works because the member macros pair year-month
    // sources only with year-month targets and day-time sources only with day-time targets.
    const stlUInt32        * sUnits = ( sSource->mYearMonth == STL_TRUE ) ? gZlvYearMonthUnits : gZlvDayTimeUnits;
    stlUInt64                sUnit;
    stlInt32                 i;
    stlInt32                 j;

    for( i = sSource->mLeading; i <= sSource->mLast; i++ )
    {
        // A field no finer than the target's last one loses nothing. This also passes a field
        // coarser than the target's leading one, such as days into HOUR, whose folding happens in
        // the setter.
        if( i <= sTarget->mLast )
        {
            continue;
        }
        if( i == sSource->mLeading )
        {
            /* a finer leading field: a whole number of the target's last field */
            sUnit = 1;
            // The unit is the product of the steps from the target's last field down to this one.
            // For MINUTE into DAY it is 24 * 60 = 1440: 2880 minutes divide evenly and are held,
            // while 1500 leave 60 and are refused. The largest product, SECOND into DAY, is 86400.
            for( j = sTarget->mLast + 1; j <= i; j++ )
            {
                sUnit *= sUnits[j];
            }
            if( ( aFields[i] % sUnit ) != 0 )
            {
                return STL_FALSE;
            }
        }
        else if( aFields[i] != 0 )
        {
            // A finer field that is not leading must be zero, with no test for whole multiples.
            // One day and 24 hours is refused for a DAY target although it amounts to two days.
            return STL_FALSE;
        }
    }

    // The loop stops at SECOND, so the fraction still has to be judged here.
    if( ( sSource->mYearMonth == STL_FALSE ) && ( sSource->mLast == ZLV_FIELD_SECOND ) )
    {
        if( sTarget->mLast == ZLV_FIELD_SECOND )
        {
            // The setter takes microseconds, so a nanosecond remainder would be lost: 500000000
            // passes, 1500 leaves 500 and is refused.
            return ( ( aFields[ZLV_FIELD_FRACTION] % 1000 ) == 0 ) ? STL_TRUE : STL_FALSE;
        }
        // A target without seconds has no place for a fraction, so anything but zero is refused.
        return ( aFields[ZLV_FIELD_FRACTION] == 0 ) ? STL_TRUE : STL_FALSE;
    }

    return STL_TRUE;
}

// Both tests run before either setter is called, so a refused value leaves aDataValue untouched by
// this function. The setters receive all fields of their kind, those outside the source's type
// being zero.
static stlStatus zlvIntervalToInterval( SQLINTERVAL                 aSource,
                                        const SQL_INTERVAL_STRUCT * aInterval,
                                        const stlUInt32           * aFields,
                                        SQLSMALLINT                 aSqlType,
                                        zldDescRec                * aIpdRec,
                                        dtlDataValue              * aDataValue,
                                        stlErrorStack             * aErrorStack )
{
    // ODBC numbers its interval data types 100 above the matching SQLINTERVAL codes:
    // SQL_INTERVAL_DAY_TO_SECOND is 110 and SQL_IS_DAY_TO_SECOND is 10. The result indexes the
    // shape table and is also handed to the setter as the indicator.
    SQLINTERVAL sTarget = (SQLINTERVAL)( aSqlType - 100 );
    // Only a low byte of exactly 1 makes the interval negative here; 2 or 256 counts as positive.
    stlBool     sNegative = ( ( aInterval->interval_sign & 0xFF ) == 1 ) ? STL_TRUE : STL_FALSE;
    stlBool     sWithInfo = STL_FALSE;
    stlInt32    i;

    for( i = 0; i < ZLV_FIELD_COUNT; i++ )
    {
        // The casts to signed 32 bits below depend on this test. It looks at the fields as given,
        // not as folded: 2592000000 seconds are refused for DAY although they make exactly 30000
        // days.
        if( aFields[i] > (stlUInt32)STL_INT32_MAX )
        {
            return zlvPushParamLeadingFieldLoss( aErrorStack );
        }
    }
    if( zlvIsHeldExactly( aSource, sTarget, aFields ) == STL_FALSE )
    {
        return zlvPushParamLeadingFieldLoss( aErrorStack );
    }

    if( gZlvIntervalShapes[sTarget].mYearMonth == STL_TRUE )
    {
        return dtlIntervalYearToMonthSetValueFromTimeInfo( (stlInt32)aFields[ZLV_FIELD_YEAR],
                                                           (stlInt32)aFields[ZLV_FIELD_MONTH],
                                                           sNegative,
                                                           aIpdRec->mDatetimeIntervalPrecision,
                                                           (dtlIntervalIndicator)sTarget,
                                                           zlvGetCToSqlRoom( aIpdRec, aDataValue ),
                                                           aDataValue,
                                                           &sWithInfo,
                                                           aErrorStack );
    }

    // Dividing by 1000 turns nanoseconds into microseconds and is exact, since zlvIsHeldExactly
    // has refused any remainder. The fractional precision is passed only for targets that end in
    // SECOND; for the others it is marked as not applicable.
    return dtlIntervalDayToSecondSetValueFromTimeInfo( (stlInt32)aFields[ZLV_FIELD_DAY],
                                                       (stlInt32)aFields[ZLV_FIELD_HOUR],
                                                       (stlInt32)aFields[ZLV_FIELD_MINUTE],
                                                       (stlInt32)aFields[ZLV_FIELD_SECOND],
                                                       (stlInt32)( aFields[ZLV_FIELD_FRACTION] / 1000 ),
                                                       sNegative,
                                                       aIpdRec->mDatetimeIntervalPrecision,
                                                       ( gZlvIntervalShapes[sTarget].mLast == ZLV_FIELD_SECOND ) ?
                                                       (stlInt64)aIpdRec->mPrecision : DTL_NOT_APPLICABLE,
                                                       (dtlIntervalIndicator)sTarget,
                                                       zlvGetCToSqlRoom( aIpdRec, aDataValue ),
                                                       aDataValue,
                                                       &sWithInfo,
                                                       aErrorStack );
}

/*
 * Literals
 */

/* The longest literal: sign, ten leading digits, " hh:mm:ss.fffffffff". */
#define ZLV_INTERVAL_LITERAL_MAX  30

/* The literal of a multi-field or SECOND interval; 22015 when a non-leading field is out of its range. */
static stlStatus zlvFormatIntervalLiteral( SQLINTERVAL         aSource,
                                           const stlUInt32   * aFields,
                                           stlBool             aNegative,
                                           stlChar           * aText,
                                           stlInt64          * aLength,
                                           stlErrorStack     * aErrorStack )
{
    const zlvIntervalShape * sShape = &gZlvIntervalShapes[aSource];
    const stlUInt32        * sLimits = ( sShape->mYearMonth == STL_TRUE ) ? gZlvYearMonthLimits : gZlvDayTimeLimits;
    stlChar                  sSign = ( aNegative == STL_TRUE ) ? '-' : '+';
    // One more than the longest literal, for the terminator. The count is 1 for the sign, 10 for
    // the leading digits and 19 for the rest, 30 in all; it holds only because the limit checks
    // below keep the other fields to two digits and the fraction to nine.
    stlInt32                 sSize = ZLV_INTERVAL_LITERAL_MAX + 1;
    stlInt32                 i;
    stlInt32                 sLength;

    // The leading field has no limit and may use its full 32 bits, so 30 hours and 5 minutes is
    // accepted while 1 hour and 60 minutes is refused. A refusal leaves aText and aLength as they
    // were.
    for( i = sShape->mLeading + 1; i <= sShape->mLast; i++ )
    {
        if( aFields[i] >= sLimits[i] )
        {
            return zlvPushParamLeadingFieldLoss( aErrorStack );
        }
    }
    // The loop ends at SECOND, so the fraction needs its own test. 1000000000 would print ten
    // digits under %09u and read as a tenth of a second instead of a whole one.
    if( ( sShape->mYearMonth == STL_FALSE ) && ( sShape->mLast == ZLV_FIELD_SECOND ) &&
        ( aFields[ZLV_FIELD_FRACTION] >= ZLV_NANOS_PER_SECOND ) )
    {
        return zlvPushParamLeadingFieldLoss( aErrorStack );
    }

    // Single fields other than SECOND never come here, because both callers handle them as
    // integers first. That leaves MINUTE TO SECOND for the default case.
    switch( aSource )
    {
        // This form also serves NUMERIC targets, so it has to read as a plain number: minus 5
        // seconds and 250000000 nanoseconds gives -5.250000000.
        case SQL_IS_SECOND:
            /* no plus sign */
            sLength = stlSnprintf( aText, sSize, ( aNegative == STL_TRUE ) ? "-%u.%09u" : "%u.%09u",
                                   aFields[ZLV_FIELD_SECOND], aFields[ZLV_FIELD_FRACTION] );
            break;
        // Two years and three months gives +2-03; the leading field is not padded, the month is
        // padded to two digits.
        case SQL_IS_YEAR_TO_MONTH:
            sLength = stlSnprintf( aText, sSize, "%c%u-%02u", sSign,
                                   aFields[ZLV_FIELD_YEAR], aFields[ZLV_FIELD_MONTH] );
            break;
        // Minutes and seconds the source does not have are written as zeros, so the time part is
        // complete: 3 days and 4 hours gives +3 04:00:00.
        case SQL_IS_DAY_TO_HOUR:
            sLength = stlSnprintf( aText, sSize, "%c%u %02u:00:00", sSign,
                                   aFields[ZLV_FIELD_DAY], aFields[ZLV_FIELD_HOUR] );
            break;
        case SQL_IS_DAY_TO_MINUTE:
            sLength = stlSnprintf( aText, sSize, "%c%u %02u:%02u:00", sSign,
                                   aFields[ZLV_FIELD_DAY], aFields[ZLV_FIELD_HOUR], aFields[ZLV_FIELD_MINUTE] );
            break;
        case SQL_IS_DAY_TO_SECOND:
            sLength = stlSnprintf( aText, sSize, "%c%u %02u:%02u:%02u.%09u", sSign,
                                   aFields[ZLV_FIELD_DAY], aFields[ZLV_FIELD_HOUR], aFields[ZLV_FIELD_MINUTE],
                                   aFields[ZLV_FIELD_SECOND], aFields[ZLV_FIELD_FRACTION] );
            break;
        // The seconds are again filled in as zeros, so that 30 hours and 5 minutes gives +30:05:00
        // and cannot be taken for minutes and seconds.
        case SQL_IS_HOUR_TO_MINUTE:
            sLength = stlSnprintf( aText, sSize, "%c%u:%02u:00", sSign,
                                   aFields[ZLV_FIELD_HOUR], aFields[ZLV_FIELD_MINUTE] );
            break;
        case SQL_IS_HOUR_TO_SECOND:
            sLength = stlSnprintf( aText, sSize, "%c%u:%02u:%02u.%09u", sSign,
                                   aFields[ZLV_FIELD_HOUR], aFields[ZLV_FIELD_MINUTE],
                                   aFields[ZLV_FIELD_SECOND], aFields[ZLV_FIELD_FRACTION] );
            break;
        // MINUTE TO SECOND: 90 minutes and 5 seconds gives +90:05.000000000, with the minutes not
        // carried over into hours.
        default:
            sLength = stlSnprintf( aText, sSize, "%c%u:%02u.%09u", sSign,
                                   aFields[ZLV_FIELD_MINUTE], aFields[ZLV_FIELD_SECOND],
                                   aFields[ZLV_FIELD_FRACTION] );
            break;
    }

    *aLength = sLength;
    return STL_SUCCESS;
}

/*
 * Number and character targets
 */

static stlStatus zlvIntervalToNumber( zlsStmt           * aStmt,
                                      SQLINTERVAL         aSource,
                                      const stlUInt32   * aFields,
                                      stlBool             aNegative,
                                      SQLSMALLINT         aSqlType,
                                      zldDescRec        * aIpdRec,
                                      dtlDataValue      * aDataValue,
                                      stlErrorStack     * aErrorStack )
{
    // The number members exist only for single-field sources, so the leading field is the whole
    // value apart from the fraction of SECOND.
    stlUInt32 sField = aFields[gZlvIntervalShapes[aSource].mLeading];
    // The field is widened before it is negated. Negating the unsigned 32-bit value 5 directly
    // would give 4294967291.
    stlInt64  sValue = ( aNegative == STL_TRUE ) ? -(stlInt64)sField : (stlInt64)sField;
    stlChar   sText[ZLV_INTERVAL_LITERAL_MAX + 1];
    stlInt64  sLength = 0;

    // An integer cannot carry the fraction, so SECOND goes to NUMERIC as a decimal literal. The
    // formatter also refuses a fraction of a whole second or more.
    if( ( aSqlType == SQL_NUMERIC ) && ( aSource == SQL_IS_SECOND ) )
    {
        /* the seconds keep their fraction */
        STL_TRY( zlvFormatIntervalLiteral( aSource, aFields, aNegative, sText, &sLength,
                                           aErrorStack ) == STL_SUCCESS );
        return zlvSetTextToSql( aStmt, aSqlType, sText, sLength, aIpdRec, aDataValue, aErrorStack );
    }

    if( aSqlType != SQL_NUMERIC )
    {
        /* the magnitude is tested before the sign applies; TINYINT is held as SMALLINT */
        STL_TRY_THROW( aFields[ZLV_FIELD_FRACTION] == 0, RAMP_ERR_WHOLE_TRUNCATED );
        // Because the magnitude is compared, the accepted range is symmetric: 127 and -127 pass,
        // while 128 is refused with either sign.
        STL_TRY_THROW( ( aSqlType != SQL_TINYINT ) || ( sField <= 127 ), RAMP_ERR_WHOLE_TRUNCATED );
        STL_TRY_THROW( ( aSqlType != SQL_SMALLINT ) || ( sField <= 32767 ), RAMP_ERR_WHOLE_TRUNCATED );
        // BIGINT has no test of its own, as any 32-bit magnitude fits it with either sign.
        STL_TRY_THROW( ( aSqlType != SQL_INTEGER ) || ( sField <= (stlUInt32)STL_INT32_MAX ),
                       RAMP_ERR_WHOLE_TRUNCATED );
    }

    // NUMERIC from a single field other than SECOND also ends here. It has passed no range test,
    // so whether the number fits the column is for the setter to decide.
    return zlvSetSqlFromInteger( aStmt, aSqlType, sValue, aIpdRec, aDataValue, aErrorStack );

    // The three size tests and the fraction test share this one error. The push result is ignored
    // because failure is returned below in any case.
    STL_CATCH( RAMP_ERR_WHOLE_TRUNCATED )
    {
        (void)zlvPushParamWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlvIntervalToText( zlsStmt           * aStmt,
                                    SQLINTERVAL         aSource,
                                    const stlUInt32   * aFields,
                                    stlBool             aNegative,
                                    SQLSMALLINT         aSqlType,
                                    zldDescRec        * aIpdRec,
                                    dtlDataValue      * aDataValue,
                                    stlErrorStack     * aErrorStack )
{
    stlUInt32 sField = aFields[gZlvIntervalShapes[aSource].mLeading];
    stlChar   sText[ZLV_INTERVAL_LITERAL_MAX + 1];
    stlInt64  sLength = 0;

    // SECOND is also a single field but carries a fraction, so it takes the literal path. The
    // integers here skip the length test further down, and the setter receives the descriptor
    // along with them.
    if( ( aSource != SQL_IS_SECOND ) &&
        ( gZlvIntervalShapes[aSource].mLeading == gZlvIntervalShapes[aSource].mLast ) )
    {
        /* a single field is sent as its signed decimal integer */
        return zlvSetSqlFromInteger( aStmt, aSqlType, ( aNegative == STL_TRUE ) ? -(stlInt64)sField : (stlInt64)sField,
                                     aIpdRec, aDataValue, aErrorStack );
    }

    STL_TRY( zlvFormatIntervalLiteral( aSource, aFields, aNegative, sText, &sLength,
                                       aErrorStack ) == STL_SUCCESS );
    // The literal is never cut to fit. Its zeros count too: +3 04:00:00 has 11 characters and is
    // refused for a column of 10 octets. SQL_LONGVARCHAR is not compared with the descriptor's
    // length.
    if( ( aSqlType != SQL_LONGVARCHAR ) && ( sLength > aIpdRec->mOctetLength ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }

    return zlvSetTextToSql( aStmt, aSqlType, sText, sLength, aIpdRec, aDataValue, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

// All the members generated below come through here. The structure is reduced to its relevant
// fields once, and the target type then picks the interval, text or number path.
static stlStatus zlvIntervalToSql( zlsStmt       * aStmt,
                                   SQLINTERVAL     aSource,
                                   const void    * aParameterValuePtr,
                                   SQLSMALLINT     aSqlType,
                                   zldDescRec    * aIpdRec,
                                   dtlDataValue  * aDataValue,
                                   stlErrorStack * aErrorStack )
{
    SQL_INTERVAL_STRUCT sInterval;
    stlUInt32           sFields[ZLV_FIELD_COUNT];
    stlBool             sNegative;

    // Copying into a local gives an aligned structure even if the application's buffer is not
    // aligned, and leaves that buffer unchanged.
    stlMemmove( &sInterval, aParameterValuePtr, STL_SIZEOF( sInterval ) );
    zlvReadInterval( aSource, &sInterval, sFields );

    // The ODBC interval types are consecutive, 101 to 113, so two comparisons cover them all.
    if( ( aSqlType >= SQL_INTERVAL_YEAR ) && ( aSqlType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
    {
        // The structure goes along only for its sign, which the interval path reads by its own
        // rule; the field values come from sFields.
        return zlvIntervalToInterval( aSource, &sInterval, sFields, aSqlType, aIpdRec, aDataValue, aErrorStack );
    }

    // For text and number targets any non-zero sign means negative.
    sNegative = ( sInterval.interval_sign != 0 ) ? STL_TRUE : STL_FALSE;
    if( ( aSqlType == SQL_CHAR ) || ( aSqlType == SQL_VARCHAR ) || ( aSqlType == SQL_LONGVARCHAR ) )
    {
        return zlvIntervalToText( aStmt, aSource, sFields, sNegative, aSqlType, aIpdRec, aDataValue, aErrorStack );
    }

    // Whatever is left is a number target, because the macros below create members for no other
    // types. A new kind of target needs its own branch before this line.
    return zlvIntervalToNumber( aStmt, aSource, sFields, sNegative, aSqlType, aIpdRec, aDataValue, aErrorStack );
}

// The expression uses aStmt, aParameterValuePtr and the other names as parameters of the function
// being generated, so it only makes sense inside ZLV_C_TO_SQL_MEMBER.
#define ZLV_INTERVAL_MEMBER( aName, aSource, aSqlType )                                                  \
    ZLV_C_TO_SQL_MEMBER( aName, STL_FALSE, zlvIntervalToSql( aStmt, aSource, aParameterValuePtr, aSqlType, \
                                                             aIpdRec, aDataValue, aErrorStack ) )

// Used for single-field and multi-field sources alike, as zlvIntervalToText has a form for each of
// them.
#define ZLV_INTERVAL_TEXT_MEMBERS( aWord, aSource )                                                       \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlChar, aSource, SQL_CHAR )                                      \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlVarChar, aSource, SQL_VARCHAR )                                \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlLongVarChar, aSource, SQL_LONGVARCHAR )

// To be expanded for single-field sources only. zlvIntervalToNumber reads just the leading field,
// so 1 year and 6 months would be stored as 1.
#define ZLV_INTERVAL_NUMBER_MEMBERS( aWord, aSource )                                                     \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlTinyInt, aSource, SQL_TINYINT )                                \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlSmallInt, aSource, SQL_SMALLINT )                              \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlInteger, aSource, SQL_INTEGER )                                \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlBigInt, aSource, SQL_BIGINT )                                  \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlNumeric, aSource, SQL_NUMERIC )

// The targets stay within the year-month kind. A day-time target would apply the wrong units and
// read month as hour, since the positions overlap.
#define ZLV_INTERVAL_YEAR_MONTH_MEMBERS( aWord, aSource )                                                 \
    ZLV_INTERVAL_TEXT_MEMBERS( aWord, aSource )                                                           \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalYear, aSource, SQL_INTERVAL_YEAR )                     \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalMonth, aSource, SQL_INTERVAL_MONTH )                   \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalYearToMonth, aSource, SQL_INTERVAL_YEAR_TO_MONTH )

// The targets stay within the day-time kind for the same reason; each day-time source gets all ten
// of them, finer or coarser than itself, and zlvIsHeldExactly decides value by value.
#define ZLV_INTERVAL_DAY_TIME_MEMBERS( aWord, aSource )                                                   \
    ZLV_INTERVAL_TEXT_MEMBERS( aWord, aSource )                                                           \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalDay, aSource, SQL_INTERVAL_DAY )                       \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalHour, aSource, SQL_INTERVAL_HOUR )                     \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalMinute, aSource, SQL_INTERVAL_MINUTE )                 \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalSecond, aSource, SQL_INTERVAL_SECOND )                 \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalDayToHour, aSource, SQL_INTERVAL_DAY_TO_HOUR )         \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalDayToMinute, aSource, SQL_INTERVAL_DAY_TO_MINUTE )     \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalDayToSecond, aSource, SQL_INTERVAL_DAY_TO_SECOND )     \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalHourToMinute, aSource, SQL_INTERVAL_HOUR_TO_MINUTE )   \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalHourToSecond, aSource, SQL_INTERVAL_HOUR_TO_SECOND )   \
    ZLV_INTERVAL_MEMBER( zlvC##aWord##ToSqlIntervalMinuteToSecond, aSource, SQL_INTERVAL_MINUTE_TO_SECOND )

// The word becomes part of the function name and the code selects the shape, so the two must agree
// on each line. YEAR TO MONTH and the multi-field day-time sources have no number line, which
// leaves them without number members.
ZLV_INTERVAL_YEAR_MONTH_MEMBERS( IntervalYear, SQL_IS_YEAR )
ZLV_INTERVAL_NUMBER_MEMBERS( IntervalYear, SQL_IS_YEAR )
ZLV_INTERVAL_YEAR_MONTH_MEMBERS( IntervalMonth, SQL_IS_MONTH )
ZLV_INTERVAL_NUMBER_MEMBERS( IntervalMonth, SQL_IS_MONTH )
ZLV_INTERVAL_YEAR_MONTH_MEMBERS( IntervalYearToMonth, SQL_IS_YEAR_TO_MONTH )

ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalDay, SQL_IS_DAY )
ZLV_INTERVAL_NUMBER_MEMBERS( IntervalDay, SQL_IS_DAY )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalHour, SQL_IS_HOUR )
ZLV_INTERVAL_NUMBER_MEMBERS( IntervalHour, SQL_IS_HOUR )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalMinute, SQL_IS_MINUTE )
ZLV_INTERVAL_NUMBER_MEMBERS( IntervalMinute, SQL_IS_MINUTE )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalSecond, SQL_IS_SECOND )
ZLV_INTERVAL_NUMBER_MEMBERS( IntervalSecond, SQL_IS_SECOND )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalDayToHour, SQL_IS_DAY_TO_HOUR )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalDayToMinute, SQL_IS_DAY_TO_MINUTE )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalDayToSecond, SQL_IS_DAY_TO_SECOND )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalHourToMinute, SQL_IS_HOUR_TO_MINUTE )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalHourToSecond, SQL_IS_HOUR_TO_SECOND )
ZLV_INTERVAL_DAY_TIME_MEMBERS( IntervalMinuteToSecond, SQL_IS_MINUTE_TO_SECOND )
